// Saving seas under faults: killed writers, a full disc, read-only and protected files, and
// processes saving one file at once.

#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"

#include "SeaTestSupport.h"
#include "platform/core/FileSystem.h"
#include "platform/testing/WriteFaults.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

using platform::testing::FilesIn;
using seatest::ReadBytes;
using seatest::SeaLines;
using seatest::SeaText;
using seatest::WriteBytes;

int IntOf(CResourceSea& sea, const wchar_t* name) {
    CResourceEntry* entry = sea.FindEntry(name);
    return entry != nullptr ? entry->GetInt(0) : -1;
}

// The file's values, read by a sea of its own; a section sea when a section is named.
std::vector<int> ValuesIn(const CString& path, const std::vector<const wchar_t*>& names,
                          const wchar_t* section = nullptr) {
    CResourceSea sea;
    if (section != nullptr) {
        sea.SetSeaName(section);
        sea.SetFileSection(true);
    }
    std::vector<int> values;
    if (!sea.Create(path))
        return values;
    for (const wchar_t* name : names)
        values.push_back(IntOf(sea, name));
    return values;
}

class SeaSaveTest : public ::testing::Test {
protected:
    CString Write(const char* name, const std::vector<std::string>& lines) {
        const CString path = folder.File(name);
        WriteBytes(path, SeaText(lines));
        return path;
    }

    seatest::TempFolder folder;
    seatest::ReportRecorder reports;
};

// Two processes at once, one saving the sea at the start of the file and one the section after
// it, each reloading, changing and saving 40 times; a third reads all the while. Nothing is lost
// and no value goes backwards.
TEST_F(SeaSaveTest, ProcessesSavingOneFileAtOnceLoseNoUpdate) {
    const CString path = Write("shared.sea", {"A: 0", "::::: Preference", "P: 0"});
    constexpr int kRounds = 40;
    const std::vector<int> codes = platform::testing::RunInChildrenAtOnce(3, [&](int index) {
        if (index == 2) {
            int lastA = 0;
            int lastP = 0;
            for (int i = 0; i < 200; ++i) {
                const std::vector<int> a = ValuesIn(path, {L"A"});
                const std::vector<int> p = ValuesIn(path, {L"P"}, L"Preference");
                if (a.size() != 1 || p.size() != 1 || a[0] < lastA || p[0] < lastP)
                    return 3;
                lastA = a[0];
                lastP = p[0];
            }
            return 0;
        }
        CResourceSea sea;
        if (index == 1) {
            sea.SetSeaName(L"Preference");
            sea.SetFileSection(true);
        }
        if (!sea.Create(path))
            return 1;
        const wchar_t* name = index == 0 ? L"A" : L"P";
        for (int round = 1; round <= kRounds; ++round) {
            sea.FindEntry(name)->SetInt(round, 0);
            if (!sea.UpdateFile())
                return 2;
        }
        return 0;
    });
    EXPECT_EQ(codes, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(SeaLines(ReadBytes(path)), (std::vector<std::string>{"A:\t40 ", "::::: Preference", "P:\t40 "}));
}

// A save takes in what another process saved meanwhile, keeps its own changes and deletions.
TEST_F(SeaSaveTest, ASaveTakesInTheChangesOfOthersAndKeepsItsOwn) {
    const CString path = Write("both.sea", {"A: 1", "B: 1", "C: 1"});
    CResourceSea mine;
    ASSERT_TRUE(mine.Create(path));
    mine.FindEntry(L"A")->SetInt(2, 0);
    mine.Delete(L"C");
    const int code = platform::testing::RunInChild([&] {
        CResourceSea other;
        if (!other.Create(path))
            return 1;
        other.FindEntry(L"B")->SetInt(3, 0);
        other.SetLine(L"D", L"4");
        return other.UpdateFile() ? 0 : 2;
    });
    ASSERT_EQ(code, 0);
    ASSERT_TRUE(mine.UpdateFile());
    EXPECT_EQ(ValuesIn(path, {L"A", L"B", L"C", L"D"}), (std::vector<int>{2, 3, -1, 4}));
    EXPECT_FALSE(mine.Modified());
}

// A change that is saved is no longer this sea's own: what another process saves over it later
// survives this sea's next save.
TEST_F(SeaSaveTest, ASavedChangeGivesWayToALaterOneOfAnotherProcess) {
    const CString path = Write("later.sea", {"A: 1", "B: 1"});
    CResourceSea mine;
    ASSERT_TRUE(mine.Create(path));
    mine.FindEntry(L"A")->SetInt(2, 0);
    ASSERT_TRUE(mine.UpdateFile());
    const int code = platform::testing::RunInChild([&] {
        CResourceSea other;
        if (!other.Create(path))
            return 1;
        other.FindEntry(L"A")->SetInt(3, 0);
        return other.UpdateFile() ? 0 : 2;
    });
    ASSERT_EQ(code, 0);
    mine.FindEntry(L"B")->SetInt(5, 0);
    ASSERT_TRUE(mine.UpdateFile());
    EXPECT_EQ(ValuesIn(path, {L"A", L"B"}), (std::vector<int>{3, 5}));
    EXPECT_EQ(IntOf(mine, L"A"), 3);
}

// A change inside a list is the list's own, as one of a plain value is: the sea counts as changed,
// and a save after another process saved the file keeps it. Once saved it gives way to a later
// change of the other process.
TEST_F(SeaSaveTest, ListChangesAreTheSeasOwnUntilSaved) {
    const auto otherSets = [&](const CString& path, const wchar_t* line) {
        return platform::testing::RunInChild([&] {
            CResourceSea other;
            if (!other.Create(path))
                return 1;
            other.FindEntry(L"B")->SetInt(3, 0);
            if (line != nullptr) {
                CResourceList list(&other, L"L");
                list.RemoveAll();
                list.AddLineTail()->SetText(line, 0);
            }
            return other.UpdateFile() ? 0 : 2;
        });
    };
    const struct {
        const char* change;
        void (*make)(CResourceList&);
        std::vector<std::string> lines;
    } cases[] = {
        {"a line's value", [](CResourceList& list) { list.GetCurrentLine()->SetText(L"x", 0); }, {"	x ", "	b"}},
        {"every line removed", [](CResourceList& list) { list.RemoveAll(); }, {}},
        {"one line removed", [](CResourceList& list) { list.RemoveCurrent(); }, {"	b"}},
        {"a line added", [](CResourceList& list) { list.AddLineTail()->SetText(L"c", 0); }, {"	a", "	b", "	c "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        const CString path = Write("list.sea", {"B: 1", "L: {", "	a", "	b", "} 	;-- L"});
        CResourceSea mine;
        ASSERT_TRUE(mine.Create(path));
        {
            CResourceList list(&mine, L"L");
            ASSERT_TRUE(list.GotoHead());
            c.make(list);
        }
        EXPECT_TRUE(mine.Modified());
        ASSERT_EQ(otherSets(path, nullptr), 0);
        ASSERT_TRUE(mine.UpdateFile());
        EXPECT_FALSE(mine.Modified());
        std::vector<std::string> expected = {"B:\t3 ", "L: {"};
        expected.insert(expected.end(), c.lines.begin(), c.lines.end());
        expected.push_back("} \t;-- L");
        EXPECT_EQ(SeaLines(ReadBytes(path)), expected);

        ASSERT_EQ(otherSets(path, L"later"), 0);
        mine.FindEntry(L"B")->SetInt(5, 0);
        ASSERT_TRUE(mine.UpdateFile());
        EXPECT_EQ(SeaLines(ReadBytes(path)), (std::vector<std::string>{"B:\t5 ", "L: {", "\tlater ", "} \t;-- L"}));
    }
}

// A writer killed anywhere in its saves leaves one whole generation of the file; the next save
// removes what it left.
TEST_F(SeaSaveTest, AKilledWriterNeverTearsTheFile) {
    std::vector<std::string> lines;
    std::vector<std::wstring> names;
    for (int i = 0; i < 1500; ++i) {
        lines.push_back("Entry" + std::to_string(i) + ": 0 " + std::string(60, 'x'));
        names.push_back(L"Entry" + std::to_wstring(i));
    }
    const CString path = Write("big.sea", lines);
    for (unsigned round = 0; round < 10; ++round) {
        platform::testing::KillInMidWrite(
            [&] {
                CResourceSea sea;
                sea.Create(path);
                const int next = IntOf(sea, L"Entry0") + 1;
                for (const std::wstring& name : names)
                    sea.FindEntry(name.c_str())->SetInt(next, 0);
                sea.UpdateFile();
            },
            std::chrono::milliseconds(80), round);
        CResourceSea sea;
        ASSERT_TRUE(sea.Create(path));
        ASSERT_FALSE(sea.IsIncomplete());
        ASSERT_EQ(sea.NrEntries(), 1500) << "round " << round;
        const int generation = IntOf(sea, L"Entry0");
        for (const std::wstring& name : names)
            ASSERT_EQ(IntOf(sea, name.c_str()), generation) << "round " << round;
    }
    CResourceSea sea;
    ASSERT_TRUE(sea.Create(path));
    sea.FindEntry(L"Entry0")->SetInt(-5, 0);
    ASSERT_TRUE(sea.UpdateFile());
    EXPECT_EQ(FilesIn(folder.Path().string()), (std::vector<std::string>{"big.sea", "big.sea.lock"}));
}

TEST_F(SeaSaveTest, AFullDiscFailsTheSaveAndKeepsTheFile) {
    platform::testing::SmallDisc disc(64 * 1024);
    const CString path = platform::FromNativePath(disc.Folder() + "/full.sea");
    WriteBytes(path, SeaText({"A: 1", "::::: Preference", "P: 1"}));
    const std::string before = ReadBytes(path);
    CResourceSea sea;
    ASSERT_TRUE(sea.Create(path));
    for (int i = 0; i < 2000; ++i)
        sea.SetLine((L"Long" + std::to_wstring(i)).c_str(), std::wstring(100, L'v').c_str());
    EXPECT_FALSE(sea.UpdateFile());
    EXPECT_EQ(reports.Containing(L"Unable to write back sea file").size(), 1u);
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(FilesIn(disc.Folder()), (std::vector<std::string>{"full.sea", "full.sea.lock"}));
    EXPECT_TRUE(sea.Modified()) << "the changes stay unsaved";
}

TEST_F(SeaSaveTest, ASaveKeepsTheFilesProtection) {
    for (const mode_t mode : {0600, 0640, 0664}) {
        const CString path = Write("mode.sea", {"A: 1"});
        const std::string native = platform::NativePath(path);
        ASSERT_EQ(chmod(native.c_str(), mode), 0);
        CResourceSea sea;
        ASSERT_TRUE(sea.Create(path));
        sea.FindEntry(L"A")->SetInt(2, 0);
        ASSERT_TRUE(sea.UpdateFile());
        struct stat st {};
        ASSERT_EQ(stat(native.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode);
    }
}

}  // namespace
