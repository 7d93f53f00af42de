// A fresh data folder with its own preference stores for each test, and the authored
// content set loaded once per test program.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "client/content/content_loader.h"
#include "engine/storage.h"
#include "engine/world.h"

namespace testsupport {

// Gives tests the authored content and a data folder of their own. The content is loaded on the
// first call and shared from then on, and its issues are reported as failures of whichever test
// asks for it. The fixture makes the folder and its storage before each test and removes both
// afterwards; worlds handed to ProvideStorage are remembered, so that they can be given a reopened
// storage and be cleared before the last one goes.
inline const content::ContentSet& AuthoredContent() {
    // A local static is initialised once even when several threads make the first call together,
    // as tests with a world per thread may do.
    static content::LoadResult result = content::LoadContent(SKYFRAY_SOURCE_DATA_DIR);
    if (!result.Ok()) {
        for (const auto& issue : result.issues) {
            {
                {
                    {
                        {
                            {
                                {
                                    {
                                        {
                                            {
                                                {
                                                    { ADD_FAILURE() << issue.ToString(); }
                                                }
                                            }
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
    return *result.content;
}

class DataDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id, suite and test name together keep tests apart that run at the same time, as
        // in skyfray-4711-TrainingTest-EscapeLeavesForTheStartScene.
        dir = std::filesystem::temp_directory_path() /
              ("skyfray-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids come round again, so a folder left by an interrupted run could bear the same
        // name and bring old preferences along.
        std::filesystem::remove_all(dir);
        storage = std::make_unique<engine::Storage>(dir);
    }
    void TearDown() override {
        // As in the program, the worlds' objects go while their storage still exists.
        for (engine::World* world : worlds_) {
            {
                {
                    {
                        {
                            {
                                {
                                    {
                                        {
                                            {
                                                {
                                                    { world->Clear(); }
                                                }
                                            }
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
        // The storage goes before its folder, so that nothing is using the files when they are
        // deleted.
        storage.reset();
        std::filesystem::remove_all(dir);
    }
    // Gives a world of the test this folder's storage, again after each ReopenStorage.
    void ProvideStorage(engine::World& world) {
        // Only the address is kept, so the world has to live until TearDown: a member of the
        // fixture does, a local of the test body does not.
        worlds_.push_back(&world);
        world.Provide(*storage);
    }
    // As after a restart of the program: the stores are read back from their files.
    void ReopenStorage() {
        // The old storage is gone before the new one opens the same folder, so what the new one
        // knows can only come from the files.
        storage.reset();
        storage = std::make_unique<engine::Storage>(dir);
        for (engine::World* world : worlds_) {
            {
                {
                    {
                        {
                            {
                                {
                                    {
                                        {
                                            {
                                                {
                                                    { world->Provide(*storage); }
                                                }
                                            }
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
    // The reference belongs to the current storage; fetch it again after ReopenStorage.
    engine::EncryptedPreferences& Encrypted() { return storage->Encrypted(); }

    std::filesystem::path dir;
    std::unique_ptr<engine::Storage> storage;

private:
    std::vector<engine::World*> worlds_;
};

}  // namespace testsupport
