// The data directory: the XDG data folder unless the player names one, created when missing.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/DataDirectory.h"
#include "engine/platform/PreferenceStore.h"
#include "tests/engine/platform/PlatformTest.h"

namespace qf::testing {
namespace {

namespace fs = std::filesystem;

struct DefaultCase {
    const char* name;
    // Unset and empty are separate cases here, and both have to lead to the folder under home.
    const char* xdgDataHome;  // null: unset
    const char* home;
    const char* expected;
};

class DefaultDataDirectory : public PlatformTest, public ::testing::WithParamInterface<DefaultCase> {};

TEST_P(DefaultDataDirectory, FollowsTheXdgRules) {
    // Both variables are set for the case, so the environment of the machine running the test has
    // no influence on the result.
    ScopedEnv xdg("XDG_DATA_HOME", GetParam().xdgDataHome);
    ScopedEnv home("HOME", GetParam().home);
    EXPECT_EQ(DataDirectory::Default(), fs::path(GetParam().expected));
}

// An absolute XDG folder is used directly. When it is unset, empty or relative, the path is built
// from the home folder with .local/share. In both cases the game's own folder name is added at the
// end.
INSTANTIATE_TEST_SUITE_P(
    , DefaultDataDirectory,
    ::testing::Values(DefaultCase{"XdgDataHome", "/data/xdg", "/home/ana", "/data/xdg/quiverfall"},
                      DefaultCase{"NoXdgDataHome", nullptr, "/home/ana", "/home/ana/.local/share/quiverfall"},
                      DefaultCase{"EmptyXdgDataHome", "", "/home/ana", "/home/ana/.local/share/quiverfall"},
                      DefaultCase{"RelativeXdgDataHomeIsIgnored", "data", "/home/ana",
                                  "/home/ana/.local/share/quiverfall"}),
    [](const auto& info) { return info.param.name; });

using DataDirectoryTest = PlatformTest;

TEST_F(DataDirectoryTest, ANamedFolderIsCreatedAndBecomesCurrent) {
    // Two levels are missing and one has a space in its name, so parent folders have to be created
    // as well.
    fs::path wanted = dir.Path() / "saves" / "slot one";
    EXPECT_TRUE(DataDirectory::Use(wanted));
    EXPECT_TRUE(fs::is_directory(wanted));
    EXPECT_EQ(DataDirectory::Current(), wanted);

    PreferenceStore store(DataDirectory::Current());
    EXPECT_EQ(store.FilePath(), wanted / "prefs.db");
}

TEST_F(DataDirectoryTest, TheDefaultIsUsedWhenNoFolderIsNamed) {
    // Pointing the variable into the test's own folder keeps the test from creating anything in
    // the real data folder of the user.
    ScopedEnv xdg("XDG_DATA_HOME", (dir.Path() / "xdg").c_str());
    EXPECT_TRUE(DataDirectory::Use());
    EXPECT_EQ(DataDirectory::Current(), dir.Path() / "xdg" / "quiverfall");
    EXPECT_TRUE(fs::is_directory(DataDirectory::Current()));
}

TEST_F(DataDirectoryTest, AFolderThatCannotBeMadeIsNamedInAnErrorAndTheStoreFallsBackToMemory) {
    // The temporary stream is closed at the end of this statement, so the file exists before the
    // folder is asked for. A folder cannot be made beneath a regular file, whatever the user's
    // permissions.
    std::ofstream(dir.Path() / "taken") << "a file, not a folder";
    fs::path wanted = dir.Path() / "taken" / "quiverfall";
    EXPECT_FALSE(DataDirectory::Use(wanted));
    // The folder becomes the current one even though it could not be made, so callers have to look
    // at the result of Use and not at the path.
    EXPECT_EQ(DataDirectory::Current(), wanted);
    EXPECT_TRUE(PlatformLog::Contains(wanted.string()));

    PreferenceStore store(DataDirectory::Current());
    EXPECT_FALSE(store.IsPersistent());
    // The store still accepts and returns values, but they last only as long as the store itself.
    store.SetInt("TotalCoins", 3);
    EXPECT_EQ(store.GetInt("TotalCoins"), 3);
}

}  // namespace
}  // namespace qf::testing
