/*
 * Exercises the two preference stores of Storage on real files: prefs.json for the plain one,
 * secure.dat with secure.key for the encrypted one. Opening a Storage loads the files, so a
 * restart is imitated by opening another on the same folder. Changes reach disk in the setter or,
 * in deferred mode, at Flush, at the return to immediate mode or at destruction. A plain value
 * read through the encrypted store moves there, sealed file first. The file helpers for atomic
 * writes and bounded reads are tested directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/atomic_file.h"
#include "engine/storage.h"
#include "log_capture.h"
#include "read_only_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Members are public because the damage functions in a case table reach them through a plain
// StorageTest&, which protected access would refuse.
class StorageTest : public ::testing::Test {
public:
    void SetUp() override {
        // Process id and test name keep tests that run at the same time out of each other's
        // folder. The folder is not created here: a test that writes files before opening a
        // Storage must create it first.
        dir = fs::temp_directory_path() /
              ("skyfray-storage-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // A missing file and an empty one both read as "", so a test that relies on content has to
    // check for it.
    std::string ReadFile(const std::string& name) { return ReadWholeFile(dir / name).value_or(""); }
    void WriteFile(const std::string& name, const std::string& bytes) {
        // The stream is a temporary, closed at the end of this statement, so the bytes are in the
        // file before the function returns.
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    // Counts the copies set aside for one file, recognised by ".broken-" after its name; whatever
    // follows is left open. The folder must exist, or the iterator throws.
    size_t CountAside(const std::string& prefix) {
        size_t n = 0;
        for (auto& e : fs::directory_iterator(dir)) {
            if (e.path().filename().string().starts_with(prefix + ".broken-")) ++n;
        }
        return n;
    }

    fs::path dir;
};

TEST_F(StorageTest, EveryTypeSurvivesARestartInBothStores) {
    {
        Storage storage(dir);
        // The casts give both pointers the common base type, without which the braced list has no
        // single element type.
        for (PreferenceStore* store : {static_cast<PreferenceStore*>(&storage.Plain()),
                                       static_cast<PreferenceStore*>(&storage.Encrypted())}) {
            store->SetInt("int", -42);
            store->SetFloat("float", 2.5f);
            // Quotes and a non-ASCII letter check that text is escaped and restored unchanged.
            store->SetString("text", "café \"quoted\"");
            store->SetBool("flag", true);
            store->SetInt("gone", 1);
            store->DeleteKey("gone");
        }
    }
    Storage storage(dir);
    for (PreferenceStore* store : {static_cast<PreferenceStore*>(&storage.Plain()),
                                   static_cast<PreferenceStore*>(&storage.Encrypted())}) {
        EXPECT_EQ(store->GetInt("int"), -42);
        EXPECT_EQ(store->GetFloat("float"), 2.5f);
        EXPECT_EQ(store->GetString("text"), "café \"quoted\"");
        EXPECT_TRUE(store->GetBool("flag"));
        EXPECT_FALSE(store->HasKey("gone"));
        // Another type than stored reads as the fallback.
        EXPECT_EQ(store->GetInt("text", 9), 9);
        EXPECT_EQ(store->GetString("missing", "none"), "none");
    }
}

TEST_F(StorageTest, PlainPreferencesAreAReadableJsonObject) {
    fs::create_directories(dir);
    // Written by hand rather than by a store, so the test pins the format itself: keys at the top
    // level, with plain JSON numbers and strings as values.
    WriteFile("prefs.json", R"({"result_gdpr": 1, "volume": 0.5, "name": "Ana", "list": [1]})");
    Storage storage(dir);
    EXPECT_EQ(storage.Plain().GetInt("result_gdpr"), 1);
    EXPECT_EQ(storage.Plain().GetFloat("volume"), 0.5f);
    EXPECT_EQ(storage.Plain().GetString("name"), "Ana");
    EXPECT_FALSE(storage.Plain().HasKey("list"));  // no usable type: ignored
}

TEST_F(StorageTest, APlainValueMovesIntoTheEncryptedStoreOnItsFirstRead) {
    {
        Storage storage(dir);
        storage.Plain().SetString("userName", "Goku-like");
        // The encrypted store has no such key yet, so it takes the value over, and the plain store
        // loses it at once.
        EXPECT_EQ(storage.Encrypted().GetString("userName"), "Goku-like");
        EXPECT_FALSE(storage.Plain().HasKey("userName"));
    }
    // The plain file must have been rewritten as well, or the name would stay readable on disk
    // after the move.
    EXPECT_EQ(ReadFile("prefs.json").find("userName"), std::string::npos);
    Storage storage(dir);
    EXPECT_EQ(storage.Encrypted().GetString("userName"), "Goku-like");
}

TEST_F(StorageTest, TheEncryptedStoreShowsNoKeyOrValueAndItsKeyIsPrivate) {
    {
        Storage storage(dir);
        storage.Encrypted().SetString("currentCharacter", "character-zero");
        storage.Encrypted().SetInt("exp", 987654);
    }
    std::string sealed = ReadFile("secure.dat");
    ASSERT_FALSE(sealed.empty());
    // Key names are searched for as well as values: neither may be readable in the sealed file.
    for (const char* visible : {"currentCharacter", "character-zero", "exp", "987654"}) {
        EXPECT_EQ(sealed.find(visible), std::string::npos) << visible;
    }
    auto perms = fs::status(dir / "secure.key").permissions();
    // Looks only at the bits for group and others; what the owner may do is left open.
    EXPECT_EQ(perms & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
}

TEST_F(StorageTest, ABrokenStoreIsKeptAsideAndTheGameStartsEmpty) {
    struct Case {
        const char* name;
        // Runs while no Storage is open, so the next one to open meets the damage when it loads.
        std::function<void(StorageTest&)> damage;
        // The file expected to be set aside. With the key lost that is secure.dat, which is itself
        // undamaged but can no longer be opened.
        const char* keptPrefix;
    };
    std::vector<Case> cases = {
        {"flipped byte",
         [](StorageTest& t) {
             std::string s = t.ReadFile("secure.dat");
             // A XOR with a nonzero mask changes the byte whatever its value was, so the damage is
             // certain.
             s[s.size() - 1] ^= 0x40;
             t.WriteFile("secure.dat", s);
         },
         "secure.dat"},
        {"truncated", [](StorageTest& t) { t.WriteFile("secure.dat", "SKYSEC01abc"); },
         "secure.dat"},
        {"lost key", [](StorageTest& t) { fs::remove(t.dir / "secure.key"); }, "secure.dat"},
        {"plain file garbage", [](StorageTest& t) { t.WriteFile("prefs.json", "{not json"); },
         "prefs.json"},
        {"plain file over the size limit",
         [](StorageTest& t) {
             // This is well-formed JSON with a usable "Idioma", so size alone is the reason to
             // refuse it.
             t.WriteFile("prefs.json", R"({"Idioma": 1, "pad": ")" +
                                           std::string(PreferenceStore::kMaxFileBytes, 'x') +
                                           "\"}");
         },
         "prefs.json"},
        {"sealed file over the size limit",
         [](StorageTest& t) {
             // The original bytes stay in front and the padding alone already equals the limit, so
             // the file is sure to exceed it.
             t.WriteFile("secure.dat", t.ReadFile("secure.dat") +
                                           std::string(PreferenceStore::kMaxFileBytes, '\0'));
         },
         "secure.dat"},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty folder; copies set aside by an earlier case would
        // otherwise spoil the count.
        fs::remove_all(dir);
        {
            Storage storage(dir);
            storage.Encrypted().SetInt("exp", 5);
            storage.Plain().SetInt("Idioma", 1);
        }
        c.damage(*this);
        const std::string kept = c.keptPrefix;
        // Read before the next Storage opens, because opening moves the file away; the copy set
        // aside must hold exactly these bytes.
        std::string damaged = ReadFile(kept);
        Storage storage(dir);
        ASSERT_EQ(CountAside(kept), 1u) << c.name;
        for (auto& e : fs::directory_iterator(dir)) {
            if (e.path().filename().string().starts_with(kept + ".broken-")) {
                EXPECT_EQ(ReadWholeFile(e.path()).value_or("?"), damaged) << c.name;
            }
        }
        // Damage to one store must leave the other as it was, so each branch checks both: the
        // broken one is empty, its neighbour keeps its value.
        if (kept == "prefs.json") {
            EXPECT_FALSE(storage.Plain().HasKey("Idioma")) << c.name;
            EXPECT_EQ(storage.Encrypted().GetInt("exp"), 5) << c.name;
        } else {
            EXPECT_FALSE(storage.Encrypted().HasKey("exp")) << c.name;
            EXPECT_EQ(storage.Plain().GetInt("Idioma"), 1) << c.name;
        }
        // The fresh store works and persists again.
        storage.Encrypted().SetInt("exp", 6);
        EXPECT_TRUE(storage.Encrypted().LastWriteSucceeded());
    }
}

TEST_F(StorageTest, AFailedWriteLeavesThePreviousFileIntact) {
    fs::create_directories(dir);
    fs::path file = dir / "data.bin";
    ASSERT_TRUE(WriteFileAtomically(file, "first version"));
    // The hook makes the write give up just before the rename. The target still has its old
    // content then, and the temporary file must be cleaned up.
    EXPECT_FALSE(
        WriteFileAtomically(file, "second", {.mode = 0644, .beforeRename = [] { return false; }}));
    EXPECT_EQ(ReadWholeFile(file).value_or(""), "first version");
    EXPECT_FALSE(fs::exists(dir / "data.bin.tmp"));
    ASSERT_TRUE(WriteFileAtomically(file, "second"));
    EXPECT_EQ(ReadWholeFile(file).value_or(""), "second");
}

TEST_F(StorageTest, ALeftoverTemporaryFileFromACrashIsIgnored) {
    {
        Storage storage(dir);
        storage.Encrypted().SetInt("exp", 10);
    }
    WriteFile("secure.dat.tmp", "half written");
    Storage storage(dir);
    EXPECT_EQ(storage.Encrypted().GetInt("exp"), 10);
    // The stale temporary file occupies the name this write needs, and the write must succeed all
    // the same.
    storage.Encrypted().SetInt("exp", 11);
    // Opened while the first Storage is still alive, so the 11 it reads was put on disk by the
    // setter, not by a destructor.
    Storage reopened(dir);
    EXPECT_EQ(reopened.Encrypted().GetInt("exp"), 11);
}

// A plain value asked of the encrypted store must survive every way the move can fail.
class PlainToSealedMoveTest : public StorageTest {
public:
    // A fresh folder whose plain store holds "exp".
    void StartWithPlainExp() {
        fs::remove_all(dir);
        Storage storage(dir);
        storage.Plain().SetInt("exp", 4321);
    }
    // A directory where the temporary file of a write must go makes that write fail.
    void BlockWritesOf(const std::string& name) { fs::create_directories(dir / (name + ".tmp")); }
    void UnblockWritesOf(const std::string& name) { fs::remove_all(dir / (name + ".tmp")); }
    // Searches with the quotes included, so that a longer name containing these letters does not
    // count.
    bool PlainFileHasExp() { return ReadFile("prefs.json").find("\"exp\"") != std::string::npos; }
};

TEST_F(PlainToSealedMoveTest, AnUnwritableSealedStoreLeavesThePlainValueInPlace) {
    // The modes fail at different moments: an immediate write during the read that starts the
    // move, a deferred one at Flush. The outcome must be the same.
    for (WriteMode mode : {WriteMode::Immediate, WriteMode::Deferred}) {
        SCOPED_TRACE(mode == WriteMode::Immediate ? "immediate" : "deferred");
        StartWithPlainExp();
        // Has to follow StartWithPlainExp, which empties the folder and would remove the obstacle.
        BlockWritesOf("secure.dat");
        {
            Storage storage(dir);
            storage.SetWriteMode(mode);
            // The caller gets the value even though it cannot be stored in its new place.
            EXPECT_EQ(storage.Encrypted().GetInt("exp"), 4321);
            storage.Flush();
            EXPECT_FALSE(storage.Encrypted().LastWriteSucceeded());
            // The plain copy may go only once the sealed write has succeeded; dropped earlier, the
            // value would be lost at the next start.
            EXPECT_EQ(storage.Plain().GetInt("exp"), 4321);
        }
        EXPECT_TRUE(PlainFileHasExp());

        UnblockWritesOf("secure.dat");
        {
            Storage storage(dir);
            storage.SetWriteMode(mode);
            // With the obstacle gone the same read tries the move again, and this time it
            // completes.
            EXPECT_EQ(storage.Encrypted().GetInt("exp"), 4321);
            storage.Flush();
            EXPECT_TRUE(storage.Encrypted().LastWriteSucceeded());
        }
        EXPECT_FALSE(PlainFileHasExp());
        // A third start looks at what the files hold, independent of the memory of the Storage
        // that made the move.
        Storage storage(dir);
        EXPECT_FALSE(storage.Plain().HasKey("exp"));
        EXPECT_EQ(storage.Encrypted().GetInt("exp"), 4321);
    }
}

TEST_F(PlainToSealedMoveTest, AMoveCutShortBetweenItsTwoWritesKeepsTheSealedValue) {
    for (WriteMode mode : {WriteMode::Immediate, WriteMode::Deferred}) {
        SCOPED_TRACE(mode == WriteMode::Immediate ? "immediate" : "deferred");
        StartWithPlainExp();
        // The plain file cannot be rewritten, so the files stay as a crash right after the
        // sealed write would leave them.
        BlockWritesOf("prefs.json");
        {
            Storage storage(dir);
            storage.SetWriteMode(mode);
            EXPECT_EQ(storage.Encrypted().GetInt("exp"), 4321);
            storage.Flush();
            // The sealed file is written first, so a failure at the plain one leaves the value in
            // both files rather than in neither.
            EXPECT_TRUE(storage.Encrypted().LastWriteSucceeded());
            EXPECT_FALSE(storage.Plain().LastWriteSucceeded());
        }
        EXPECT_TRUE(PlainFileHasExp());

        UnblockWritesOf("prefs.json");
        Storage storage(dir);
        EXPECT_EQ(storage.Encrypted().GetInt("exp"), 4321);
        // The leftover plain copy is shadowed: a change made sealed is what is read back.
        storage.Encrypted().SetInt("exp", 5000);
        Storage reopened(dir);
        // Reading 4321 here would mean that the old plain copy had been taken over again.
        EXPECT_EQ(reopened.Encrypted().GetInt("exp"), 5000);
    }
}

TEST_F(StorageTest, ABoundedReadHoldsNoMoreThanItsLimit) {
    fs::create_directories(dir);
    WriteFile("exact", std::string(100, 'a'));
    WriteFile("over", std::string(101, 'a'));
    WriteFile("empty", "");
    fs::create_directories(dir / "folder");
    struct Case {
        const char* name;
        ReadOutcome outcome;
        size_t bytes;
    };
    // The limit of 100 is inclusive: 100 bytes are read whole, while 101 yield TooLarge and no
    // bytes at all, not a shortened prefix.
    for (Case c : {Case{"exact", ReadOutcome::Read, 100}, Case{"over", ReadOutcome::TooLarge, 0},
                   Case{"empty", ReadOutcome::Read, 0}, Case{"missing", ReadOutcome::Missing, 0},
                   Case{"folder", ReadOutcome::Failed, 0}}) {
        BoundedRead read = ReadFileUpTo(dir / c.name, 100);
        EXPECT_EQ(read.outcome, c.outcome) << c.name;
        EXPECT_EQ(read.bytes.size(), c.bytes) << c.name;
        // An error text goes with Failed alone; a missing or oversized file is told by its outcome
        // and leaves the text empty.
        EXPECT_EQ(read.error.empty(), c.outcome != ReadOutcome::Failed) << c.name;
    }
}

TEST_F(StorageTest, AChangeThatWouldOutgrowTheLimitIsNotWritten) {
    {
        Storage storage(dir);
        storage.Encrypted().SetInt("exp", 1);
        // The value alone is as long as the limit, so together with its key the file would have to
        // exceed it.
        storage.Encrypted().SetString("huge", std::string(PreferenceStore::kMaxFileBytes, 'x'));
        EXPECT_FALSE(storage.Encrypted().LastWriteSucceeded());
    }
    Storage storage(dir);
    // The refused write left the previous file in place, so the earlier value survives the
    // restart.
    EXPECT_EQ(storage.Encrypted().GetInt("exp"), 1);
    EXPECT_FALSE(storage.Encrypted().HasKey("huge"));
    // An oversized file on disk would have been set aside as broken at this start; none was,
    // because it was never written.
    EXPECT_EQ(CountAside("secure.dat"), 0u);
}

TEST_F(StorageTest, ABrokenStoreThatCannotBeMovedAsideIsReportedAsNotMoved) {
    fs::create_directories(dir);
    WriteFile("prefs.json", "{not json");
    // Created after the broken file, since the folder takes no new entries from here on. It is
    // destroyed when the test body ends, before TearDown has to delete the folder.
    testsupport::ReadOnlyFolder readOnly(dir);
    if (!readOnly.Effective()) GTEST_SKIP() << "this folder cannot be made read-only here";
    // Must exist before the Storage, which reports the broken file while it is being constructed.
    LogCapture log;
    Storage storage(dir);
    const std::string path = (dir / "prefs.json").string();
    EXPECT_TRUE(log.Contains(path + " is not a JSON object and could not be moved aside"));
    EXPECT_FALSE(log.Contains("kept as " + path));
    EXPECT_EQ(ReadFile("prefs.json"), "{not json");
}

TEST_F(StorageTest, ChangesAreReadAtOnceAndReachTheFilesOnlyAtFlush) {
    Storage storage(dir);
    // These two writes happen in immediate mode, so both files exist and serve as the baseline for
    // the comparisons below.
    storage.Encrypted().SetInt("exp", 1);
    storage.Plain().SetInt("volume", 1);
    const std::string sealedBefore = ReadFile("secure.dat");
    const std::string plainBefore = ReadFile("prefs.json");
    ASSERT_FALSE(sealedBefore.empty() || plainBefore.empty());

    storage.SetWriteMode(WriteMode::Deferred);
    for (int i = 2; i <= 10; ++i) {
        storage.Encrypted().SetInt("exp", i);
        storage.Plain().SetInt("volume", i);
    }
    EXPECT_EQ(storage.Encrypted().GetInt("exp"), 10);
    EXPECT_EQ(storage.Plain().GetInt("volume"), 10);
    // Nine changes to each store have been made by now, and neither file has moved by a byte,
    // while the getters already return the last value.
    EXPECT_EQ(ReadFile("secure.dat"), sealedBefore);
    EXPECT_EQ(ReadFile("prefs.json"), plainBefore);
    EXPECT_TRUE(storage.Encrypted().HasUnwrittenChanges());

    storage.Flush();
    EXPECT_FALSE(storage.Encrypted().HasUnwrittenChanges());
    EXPECT_FALSE(storage.Plain().HasUnwrittenChanges());
    const std::string sealedAfter = ReadFile("secure.dat");
    EXPECT_NE(sealedAfter, sealedBefore);
    {
        // Opened while the first Storage still lives, so the values come from the Flush and not
        // from a destructor.
        Storage restarted(dir);
        EXPECT_EQ(restarted.Encrypted().GetInt("exp"), 10);
        EXPECT_EQ(restarted.Plain().GetInt("volume"), 10);
    }
    // Nothing changed since: a flush writes nothing (a new write would draw a new nonce).
    storage.Flush();
    EXPECT_EQ(ReadFile("secure.dat"), sealedAfter);
}

TEST_F(StorageTest, WhatWaitsIsWrittenWhenDeferralEnds) {
    struct Case {
        const char* name;
        bool destroy;  // else back to immediate writes
    };
    for (Case c : {Case{"destruction", true}, Case{"immediate mode again", false}}) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        {
            auto storage = std::make_unique<Storage>(dir);
            storage->SetWriteMode(WriteMode::Deferred);
            storage->Encrypted().SetString("currentCharacter", "07");
            storage->Plain().SetBool("muted", true);
            if (!c.destroy) {
                // The switch itself writes what was waiting, before another setter is called.
                storage->SetWriteMode(WriteMode::Immediate);
                EXPECT_FALSE(storage->Encrypted().HasUnwrittenChanges());
                // From now on each change is on disk before its setter returns.
                storage->Encrypted().SetString("currentCharacter", "08");
                Storage reader(dir);
                EXPECT_EQ(reader.Encrypted().GetString("currentCharacter"), "08");
                // Leaves the loop pass here, since this case now holds "08" and the check for "07"
                // below belongs to destruction. The unique_ptr still frees the Storage on the way
                // out.
                continue;
            }
        }
        // The Storage was destroyed at the end of the block without a Flush, so these values can
        // have been written only by its destruction.
        Storage restarted(dir);
        EXPECT_EQ(restarted.Encrypted().GetString("currentCharacter"), "07");
        EXPECT_TRUE(restarted.Plain().GetBool("muted"));
    }
}

TEST_F(StorageTest, AValueTakenFromThePlainStoreSurvivesInTheEncryptedOne) {
    {
        Storage storage(dir);
        storage.Plain().SetInt("key", 123);
    }
    {
        Storage storage(dir);
        storage.SetWriteMode(WriteMode::Deferred);
        // In deferred mode the read starts the move in memory; the Flush then carries both halves
        // to disk, the sealed value and the removal from the plain file.
        EXPECT_EQ(storage.Encrypted().GetInt("key"), 123);
        storage.Flush();
    }
    Storage restarted(dir);
    EXPECT_FALSE(restarted.Plain().HasKey("key"));
    EXPECT_EQ(restarted.Encrypted().GetInt("key"), 123);
}

}  // namespace
}  // namespace engine
