/*
 * Checks when changed balances reach the encrypted file on disk. The fixture connects a world to
 * the storage of its data folder and has that storage written once per frame, while a component
 * changes the balance from inside a frame or as its object is destroyed. The tests then compare
 * the file's raw content, or open a second storage on the same folder, so they see what is on disk
 * and not what is only in memory.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "client/economy/coin_manager.h"
#include "client/frame/storage_writes.h"
#include "engine/atomic_file.h"
#include "engine/game_object.h"
#include "engine/world.h"
#include "support/test_data_dir.h"

namespace {

using EasyTool::EasyInt;

// Changes a balance from a frame callback, as a match pays its rewards.
class Payer : public engine::Component {
public:
    std::function<void()> onUpdate;
    std::function<void()> onDestroy;

protected:
    void Update() override {
        if (onUpdate) onUpdate();
    }
    void OnDestroy() override {
        if (onDestroy) onDestroy();
    }
};

class CurrencyWritesTest : public testsupport::DataDirTest {
protected:
    void SetUp() override {
        DataDirTest::SetUp();
        ProvideStorage(world);
        WriteStorageOncePerFrame(world, *storage);
        gold = testsupport::AuthoredContent().coins.front();
        gold.Load(storage->Encrypted(), "1");
        // Set before any frame has run, so the 5 is still waiting to be written when a test body
        // starts.
        gold.SetValue(EasyInt(5));
    }
    std::optional<std::string> SealedFile() { return engine::ReadWholeFile(dir / "secure.dat"); }
    // The balance a restarted game would read.
    int StoredBalance() {
        // A second storage on the same folder knows only what was written. The default of -1 tells
        // a balance that was never written from one of 0.
        engine::Storage restarted(dir);
        return restarted.Encrypted().GetInt(gold.StorageKey(), -1);
    }
    Payer& AddPayer() { return world.CreateObject("payer").AddComponent<Payer>(); }

    engine::World world;
    CoinData gold;
};

TEST_F(CurrencyWritesTest, TenChangesInOneFrameAreWrittenTogetherWhenItEnds) {
    world.Frame(0.016f);  // writes the balance set before the first frame
    ASSERT_EQ(StoredBalance(), 5);
    // Taken after the first frame, so the pending 5 is already in the file and cannot cause the
    // difference expected at the end.
    const auto before = SealedFile();
    std::optional<std::string> duringFrame;
    AddPayer().onUpdate = [&] {
        // Five rounds of +10 and -3 add 35 to the 5, which gives 40.
        for (int i = 0; i < 5; ++i) {
            gold.Increase(EasyInt(10));
            gold.Decrease(EasyInt(3));
        }
        // Read after the tenth change but before the frame ends: a change that was written on its
        // own would already show here.
        duringFrame = SealedFile();
    };
    world.Frame(0.016f);
    EXPECT_EQ(gold.value.GetValue(), 40);
    EXPECT_EQ(duringFrame, before);
    EXPECT_NE(SealedFile(), before);
    EXPECT_EQ(StoredBalance(), 40);
}

TEST_F(CurrencyWritesTest, AFrameWithoutChangesWritesNothing) {
    // The first frame writes the starting balance, so the file is only expected to stay the same
    // from here on.
    world.Frame(0.016f);
    const auto written = SealedFile();
    for (int i = 0; i < 3; ++i) {
        world.Frame(0.016f);
    }
    EXPECT_EQ(SealedFile(), written);
}

TEST_F(CurrencyWritesTest, WhatASceneChangeAndTheEndOfTheGamePayIsKept) {
    world.RegisterScene("first", 0, [this](engine::World&) {
        AddPayer().onDestroy = [this] { gold.Increase(EasyInt(7)); };
    });
    world.RegisterScene("second", 1, [](engine::World&) {});
    ASSERT_TRUE(world.LoadSceneNow(0));
    world.Frame(0.016f);
    // The change of scene happens in the next frame. The 7 paid during destruction must be in the
    // file when that same frame ends (5 + 7 = 12), so the write has to come after the objects go.
    world.LoadScene("second");
    world.Frame(0.016f);  // the first scene's objects go, paying as they go
    EXPECT_EQ(StoredBalance(), 12);

    gold.Increase(EasyInt(30));  // after the last frame, before the game closes
    // No frame follows the last increase, so only reopening the storage can carry the 30 over: 12
    // + 30 = 42.
    ReopenStorage();
    EXPECT_EQ(Encrypted().GetInt(gold.StorageKey()), 42);
}

}  // namespace
