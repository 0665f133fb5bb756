/*
 * Runs CRecentFileList against a registry store kept in a temporary folder, covering order,
 * capacity, persistence, opening entries and menu texts. The fixture points SONVARA_REGISTRY_DIR
 * at the folder before a test and restores the variable afterwards, so lists written here land in
 * the folder. What WriteList stored is checked in two ways: Stored reads the raw values through
 * the registry calls, and a second list reads them back with ReadList. The menu text test has no
 * fixture because it neither reads nor writes the store.
 */
#include "platform/core/RecentFileList.h"
#include "platform/core/Errors.h"
#include "platform/core/Registry.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr wchar_t const* kAppKey = L"Software\\Maker\\Program";

// The registry store in a fresh folder for each test.
class RecentFileListTest : public ::testing::Test {
protected:
    // setenv may invalidate the pointer that getenv returned, so the old text is copied into
    // m_previous before the variable is replaced.
    void SetUp() override {
        const char* previous = std::getenv("SONVARA_REGISTRY_DIR");
        m_hadPrevious = previous != nullptr;
        m_previous = m_hadPrevious ? previous : "";
        setenv("SONVARA_REGISTRY_DIR", m_folder.Path().c_str(), 1);
    }
    void TearDown() override {
        if (m_hadPrevious)
            setenv("SONVARA_REGISTRY_DIR", m_previous.c_str(), 1);
        else
            unsetenv("SONVARA_REGISTRY_DIR");
    }
    // The string value of the list's section, "<missing>" when there is none.
    static std::wstring Stored(const wchar_t* name) {
        HKEY key = nullptr;
        if (RegOpenKeyEx(HKEY_CURRENT_USER, L"Software\\Maker\\Program\\Recent File List", 0, KEY_READ, &key) !=
            ERROR_SUCCESS)
            return L"<missing>";
        DWORD type = 0;
        DWORD size = 0;
        std::wstring text = L"<missing>";
        // The first query has no buffer and only fetches type and size. A value that is not REG_SZ
        // is reported as "<missing>" too.
        if (RegQueryValueEx(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ) {
            text.assign(size / sizeof(wchar_t), L'\0');
            RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size);
            // The size in bytes includes the terminator: "/p/one.bse" arrives as 11 characters and
            // is cut to 10. The check for empty keeps a value of zero bytes from wrapping the
            // length around.
            text.resize(text.empty() ? 0 : text.size() - 1);
        }
        RegCloseKey(key);
        return text;
    }

    // Built before SetUp and destroyed after TearDown, so the folder exists for as long as the
    // variable names it.
    platform::testing::TempFolder m_folder;
    // Tells a variable that was unset from one that was set to an empty string; m_previous is
    // empty in both cases.
    bool m_hadPrevious = false;
    std::string m_previous;
};

using Names = std::vector<CString>;

TEST_F(RecentFileListTest, NewestFirstAFileAddedAgainMovesUpAndTheOldestFallsOff) {
    CRecentFileList list(57616, L"Recent File List", L"File%d", 3);
    EXPECT_EQ(list.GetSize(), 3);
    EXPECT_EQ(list.GetCount(), 0);
    list.Add(L"/p/a.bse");
    list.Add(L"/p/b.bse");
    list.Add(L"/p/c.bse");
    EXPECT_EQ(list.Names(), (Names{L"/p/c.bse", L"/p/b.bse", L"/p/a.bse"}));
    list.Add(L"/p/a.bse");
    EXPECT_EQ(list.Names(), (Names{L"/p/a.bse", L"/p/c.bse", L"/p/b.bse"})) << "moved to the top, not twice";
    list.Add(L"/p/d.bse");
    EXPECT_EQ(list.Names(), (Names{L"/p/d.bse", L"/p/a.bse", L"/p/c.bse"})) << "the oldest fell off";
    // The list d, a, c becomes A, d, a: the new spelling counts as a new entry and pushes c out.
    list.Add(L"/p/A.bse");
    EXPECT_EQ(list[0], CString(L"/p/A.bse")) << "another case is another file";
    EXPECT_EQ(list.GetCount(), 3);
    list.Add(L"");
    list.Add(nullptr);
    EXPECT_EQ(list[0], CString(L"/p/A.bse")) << "no name, no entry";

    // Removal by name respects case as well, so /p/A.bse stays at the top and a second attempt
    // finds nothing.
    EXPECT_TRUE(list.Remove(L"/p/a.bse"));
    EXPECT_FALSE(list.Remove(L"/p/a.bse"));
    // Indexes 5 and -1 are out of range and change nothing; index 0 then removes /p/A.bse, which
    // leaves /p/d.bse alone.
    list.Remove(5);
    list.Remove(-1);
    list.Remove(0);
    EXPECT_EQ(list.Names(), (Names{L"/p/d.bse"}));
}

TEST_F(RecentFileListTest, TheListIsKeptInTheRegistryUnderTheApplicationsKey) {
    {
        CRecentFileList list(57616, L"Recent File List", L"File%d", 4);
        list.Add(L"/p/one.bse");
        list.Add(L"/p/two.bse");
        list.Add(L"/p/three.bse");
        // WriteList gets the application's key and puts the section name from the constructor
        // below it. Value numbers start at 1 with the newest entry, so index 0 is stored as File1.
        ASSERT_TRUE(list.WriteList(kAppKey));
    }
    EXPECT_EQ(Stored(L"File1"), L"/p/three.bse");
    EXPECT_EQ(Stored(L"File2"), L"/p/two.bse");
    EXPECT_EQ(Stored(L"File3"), L"/p/one.bse");
    EXPECT_EQ(Stored(L"File4"), L"<missing>");

    CRecentFileList again(57616, L"Recent File List", L"File%d", 4);
    again.ReadList(kAppKey);
    EXPECT_EQ(again.Names(), (Names{L"/p/three.bse", L"/p/two.bse", L"/p/one.bse"}));

    // A shorter list leaves no stale entries behind.
    again.Remove(0);
    // Only /p/one.bse remains. WriteList therefore has to delete the old File2 and File3 as well
    // as rewrite File1; otherwise the next ReadList would bring removed entries back.
    again.Remove(0);
    ASSERT_TRUE(again.WriteList(kAppKey));
    EXPECT_EQ(Stored(L"File1"), L"/p/one.bse");
    EXPECT_EQ(Stored(L"File2"), L"<missing>");

    // A smaller list takes only what fits; a program without a stored list starts empty.
    CRecentFileList small(57616, L"Recent File List", L"File%d", 1);
    small.ReadList(kAppKey);
    EXPECT_EQ(small.Names(), (Names{L"/p/one.bse"}));
    CRecentFileList other(57616, L"Recent File List", L"File%d", 4);
    other.ReadList(L"Software\\Maker\\Other");
    EXPECT_EQ(other.GetCount(), 0);
}

// An entry opened: the opener gets its name (and may move it up); one that does not open leaves
// the list, which is then stored; an index out of range calls nothing.
TEST_F(RecentFileListTest, AnEntryThatDoesNotOpenLeavesTheListWhichIsStored) {
    CRecentFileList list(57616, L"Recent File List", L"File%d", 4);
    for (const wchar_t* name : {L"/p/one.bse", L"/p/two.bse", L"/p/three.bse"})
        list.Add(name);
    std::vector<CString> asked;
    int stores = 0;
    const auto store = [&] {
        ++stores;
        list.WriteList(kAppKey);
    };
    // The opener adds what it opened, as programs do: the entry moves to the top.
    EXPECT_TRUE(list.OpenEntry(
        2,
        [&](CString const& name) {
            asked.push_back(name);
            list.Add(name);
            return true;
        },
        store));
    EXPECT_EQ(asked, (Names{L"/p/one.bse"}));
    EXPECT_EQ(list.Names(), (Names{L"/p/one.bse", L"/p/three.bse", L"/p/two.bse"}));
    // A successful open does not call store; saving the new order is left to the caller.
    EXPECT_EQ(stores, 0);
    // After the move, index 1 is /p/three.bse. The opener refuses it, so it is dropped and store
    // runs once.
    EXPECT_FALSE(list.OpenEntry(
        1,
        [&](CString const& name) {
            asked.push_back(name);
            return false;
        },
        store));
    EXPECT_EQ(asked, (Names{L"/p/one.bse", L"/p/three.bse"}));
    EXPECT_EQ(list.Names(), (Names{L"/p/one.bse", L"/p/two.bse"}));
    EXPECT_EQ(stores, 1);
    // The stored values already lack the dropped entry, which shows that store is called after the
    // removal and not before it.
    EXPECT_EQ(Stored(L"File2"), L"/p/two.bse");
    EXPECT_EQ(Stored(L"File3"), L"<missing>");
    // Two entries are left, so 2 is the first index past the end.
    for (int index : {-1, 2})
        EXPECT_FALSE(list.OpenEntry(
            index,
            [&](CString const& name) {
                asked.push_back(name);
                return true;
            },
            store));
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(stores, 1);
}

TEST_F(RecentFileListTest, GapsAndValuesOfOtherTypesAreSkippedWhenRead) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, L"Software\\Maker\\Program\\Recent File List", 0, nullptr,
                             REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    std::wstring const second = L"/p/second.bse";
    DWORD const number = 7;
    // File1 has the wrong type, File2 does not exist and File3 is usable. Reading must go on past
    // both and close the gap, so the File3 text ends up at index 0.
    RegSetValueEx(key, L"File1", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
    RegSetValueEx(key, L"File3", 0, REG_SZ, reinterpret_cast<const BYTE*>(second.c_str()),
                  static_cast<DWORD>((second.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    CRecentFileList list(57616, L"Recent File List", L"File%d", 4);
    list.ReadList(kAppKey);
    EXPECT_EQ(list.Names(), (Names{L"/p/second.bse"}));
}

TEST(RecentFileListMenu, EntriesShowTheirNamesNumberedAndLongPathsCutInTheMiddle) {
    std::error_code error;
    // Read at run time, because a file in the current directory is shown by its name alone and the
    // expected result depends on where the tests run.
    CString const here = platform::FromUtf8(std::filesystem::current_path(error).string());
    ASSERT_FALSE(error);
    struct Case {
        CString path;
        CString shown;
    } const cases[] = {
        {L"C:\\Brenlo\\A&B.bse", L"C:\\Brenlo\\A&B.bse"},
        {L"/home/u/Projekte/Revoraraduzo.bse", L"/.../Projekte/Revoraraduzo.bse"},
        {L"/home/user/a/b/c/Projekt/Basis.bse", L"/.../a/b/c/Projekt/Basis.bse"},
        {L"C:\\Brenlo\\Analysis\\Presentations\\P1\\Basis.bse", L"C:\\...\\P1\\Basis.bse"},
        {L"/data/" + CString(L'n', 40) + L".bse", CString(L'n', 40) + L".bse"},
        {here + L"/Basis.bse", L"Basis.bse"},
        {L"Basis.bse", L"Basis.bse"},
    };
    // Leading folders give way to "..." until the text is short enough. The second path has 33
    // characters; its shown form has 30, while keeping "u/" would make 32. A file name that is too
    // long by itself is shown whole, without any folder.
    for (Case const& c : cases) {
        SCOPED_TRACE(platform::ToUtf8(c.path));
        CRecentFileList list(57616, L"Recent File List", L"File%d", 7);
        list.Add(c.path);
        EXPECT_EQ(list.GetDisplayName(0), c.shown);
    }
    CRecentFileList list(57616, L"Recent File List", L"File%d", 7);
    list.Add(L"/p/first.bse");
    list.Add(L"/p/A&B.bse");
    // The single & marks the digit as the menu's access key, so an & in the path is doubled to
    // appear as itself. GetDisplayName leaves it single, as the first case above shows.
    EXPECT_EQ(list.GetMenuText(0), CString(L"&1 /p/A&&B.bse"));
    EXPECT_EQ(list.GetMenuText(1), CString(L"&2 /p/first.bse"));
    EXPECT_TRUE(list.GetMenuText(2).IsEmpty());
}

}  // namespace
