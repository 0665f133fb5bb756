/*
 * Builds a folder name that no other live TempFolder shares, clears what an earlier run left there
 * and creates it; the destructor makes the content deletable and removes it.
 */
#include "platform/testing/TempFolder.h"

#include "platform/core/FileSystem.h"

#include <gtest/gtest.h>

#include <atomic>
#include <unistd.h>

namespace platform::testing {

namespace fs = std::filesystem;

TempFolder::TempFolder(const std::string& prefix) : TempFolder(prefix, fs::temp_directory_path()) {}

TempFolder::TempFolder(const std::string& prefix, const fs::path& base) {
    // The process id separates programs running at once, the counter the folders of one process:
    // prefix "a" in test S.T of process 42 gives "a-S-T-42-0", then "a-S-T-42-1".
    static std::atomic<int> counter{0};
    std::string name = prefix + "-";
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
        name += std::string(info->test_suite_name()) + "-" + info->name() + "-";
    name += std::to_string(getpid()) + "-" + std::to_string(counter++);
    // Names of parameterized tests contain slashes, which would make nested folders.
    for (char& c : name) {
        if (c == '/')
            c = '_';
    }
    m_path = base / name;
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
    if (!fs::create_directories(m_path, ignored))
        ADD_FAILURE() << "cannot make the test folder " << m_path;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // Deleting an item needs write and search rights on its folder, so these come back first, from
    // the top down: each folder is opened up before the iterator enters it.
    fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (const auto& item : fs::recursive_directory_iterator(m_path, ignored))
        fs::permissions(item.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(m_path, ignored);
}

CString TempFolder::WidePath() const { return platform::FromNativePath(m_path.string()); }

CString TempFolder::File(const char* name) const { return platform::FromNativePath((m_path / name).string()); }

}  // namespace platform::testing
