/*
 * Checks how the music and documents folders are looked up from environment variables, against
 * real folders made in a temporary place. Each case sets the XDG variable and HOME for its own
 * scope, asks for the folder and compares the path. The XDG folder wins if it exists, then a
 * folder derived from HOME, and otherwise the result is empty.
 */
#include "platform/core/UserFolders.h"
#include "platform/testing/Environment.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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
    // This home exists but has no Music folder in it, so the last case has nothing to fall back
    // on.
    std::string const bare = (root / "xdg").string();
    {
        UserFoldersEnv music("XDG_MUSIC_DIR", xdg.c_str());
        UserFoldersEnv homeEnv("HOME", home.c_str());
        EXPECT_EQ(std::wstring(platform::UserMusicFolder().GetString()), (root / "xdg").wstring());
    }
    {
        // The variable is set but names no existing folder, so the lookup goes on to Music under
        // HOME.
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

TEST(UserFolders, DocumentsFolderFromXdgThenHomeElseEmpty) {
    platform::testing::TempFolder temp;
    std::filesystem::path const root = temp.Path();
    std::filesystem::create_directories(root / "docs");
    std::filesystem::create_directories(root / "home");
    // A plain file, to show that an XDG path which exists but is not a folder is passed over.
    std::filesystem::path const file = root / "file";
    { std::ofstream(file) << "x"; }
    struct Fall {
        std::filesystem::path xdg;  // empty: unset
        std::filesystem::path home;
        std::wstring expected;
    };
    // Here the fallback is HOME itself, with no subfolder added, and a HOME that does not exist
    // gives an empty result.
    Fall const faelle[] = {
        {root / "docs", root / "home", (root / "docs").wstring()},
        {root / "missing", root / "home", (root / "home").wstring()},
        {file, root / "home", (root / "home").wstring()},
        {{}, root / "home", (root / "home").wstring()},
        {{}, root / "missing", L""},
    };
    for (Fall const& fall : faelle) {
        // An empty path is passed as nullptr, which unsets the variable, and not as an empty
        // string.
        UserFoldersEnv documents("XDG_DOCUMENTS_DIR", fall.xdg.empty() ? nullptr : fall.xdg.string().c_str());
        UserFoldersEnv homeEnv("HOME", fall.home.string().c_str());
        EXPECT_EQ(std::wstring(platform::UserDocumentsFolder().GetString()), fall.expected)
            << fall.xdg << " " << fall.home;
    }
}

}  // namespace
