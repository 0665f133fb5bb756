#include "platform/core/UserFolders.h"
#include "platform/testing/Environment.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using UserFoldersEnv = platform::testing::ScopedEnv;

TEST(UserFolders, MusicFolderFromXdgThenHomeElseEmpty) {
    platform::testing::TempFolder temp;
    std::filesystem::path const root = temp.Path();
    std::filesystem::create_directories(root / "xdg");
    std::filesystem::create_directories(root / "home" / "Music");
    std::string const xdg = (root / "xdg").string();
    std::string const home = (root / "home").string();
    std::string const bare = (root / "xdg").string();
    {
        UserFoldersEnv music("XDG_MUSIC_DIR", xdg.c_str());
        UserFoldersEnv homeEnv("HOME", home.c_str());
        EXPECT_EQ(std::wstring(platform::UserMusicFolder().GetString()), (root / "xdg").wstring());
    }
    {
        UserFoldersEnv music("XDG_MUSIC_DIR", (root / "missing").string().c_str());
        UserFoldersEnv homeEnv("HOME", home.c_str());
        EXPECT_EQ(std::wstring(platform::UserMusicFolder().GetString()), (root / "home" / "Music").wstring());
    }
    {
        UserFoldersEnv music("XDG_MUSIC_DIR", nullptr);
        UserFoldersEnv homeEnv("HOME", bare.c_str());
        EXPECT_TRUE(platform::UserMusicFolder().IsEmpty());
    }
}

}  // namespace
