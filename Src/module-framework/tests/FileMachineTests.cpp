// File names from their parts, the family's wildcard pattern, the running number and the
// clean-up of old files.

#include "NodaraTestSupport.h"

#include "module-framework/FileMachine.h"
#include "module-framework/TestRunState.h"

#include "Bellcove/SeaBase.h"

#include "platform/core/FileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <fnmatch.h>

namespace {

using FileIO::CFileMachine;
using FileIO::CFileNameBuilder;

std::bitset<9> Mask(std::initializer_list<int> bits) {
    std::bitset<9> mask;
    for (int bit : bits)
        mask.set(static_cast<size_t>(bit));
    return mask;
}

TEST(FileNameBuilder, PartsJoinIntoNameAndPattern) {
    struct Case {
        std::bitset<9> mask;
        wchar_t const* serial;
        unsigned int count;
        unsigned int maximum;
        wchar_t const* name;
        wchar_t const* pattern;
    } const cases[] = {
        {Mask({0, 3, 5}), L"4711", 7, 100, L"Res_4711_007.txt", L"Res_*_???.txt"},
        {Mask({}), L"4711", 7, 100, L"X.txt", L"X.txt"},
        {Mask({5}), L"", 1234, 0, L"1234.txt", L"????.txt"},
        {Mask({0, 1, 2, 6, 7, 8}), L"", 0, 0, L"Res_B1_T2_BT_R_S.txt", L"Res_*_*_*_*_*.txt"},
        {Mask({0, 3}), L"a/b:c", 0, 0, L"Res_a-b-c.txt", L"Res_*.txt"},
    };
    for (Case const& c : cases) {
        CFileNameBuilder builder(c.mask, L".txt", L"Res", L"B1", L"BT", L"T2", c.serial, L"R", L"S", c.count,
                                 c.maximum);
        builder.process();
        EXPECT_EQ(std::wstring(builder.name().GetString()), c.name);
        EXPECT_EQ(std::wstring(builder.pattern().GetString()), c.pattern);
        std::string const name = platform::NativePath(builder.name());
        std::string const pattern = platform::NativePath(builder.pattern());
        EXPECT_EQ(fnmatch(pattern.c_str(), name.c_str(), 0), 0) << name;
    }
}

TEST(FileNameBuilder, RunningNumberWrapsAtItsMaximumOnlyWhenSelected) {
    CFileNameBuilder builder(Mask({5}), L"", L"", L"", L"", L"", L"", L"", L"", 98, 99);
    std::vector<std::wstring> names;
    for (int i = 0; i < 3; ++i) {
        ++builder;
        builder.process();
        names.push_back(builder.name().GetString());
    }
    EXPECT_EQ(names, (std::vector<std::wstring>{L"99", L"01", L"02"}));

    CFileNameBuilder unselected(Mask({0}), L"", L"A", L"", L"", L"", L"", L"", L"", 5, 9);
    EXPECT_EQ(++unselected, 5u);
}

TEST(FileNameBuilder, TimeStampIsTheInsertTimeAndItsPatternKeepsTheDots) {
    McSetInsertCandidateTime(CTime(2024, 3, 7, 14, 5, 9));
    CFileNameBuilder builder(Mask({0, 4}), L".dat", L"W", L"", L"", L"", L"", L"", L"", 0, 0);
    builder.process();
    EXPECT_EQ(builder.pattern(), L"W_??????????.????????.dat");
    EXPECT_EQ(builder.timestamp(), L"2024-03-07.14:05:09");
    CSeaBase::MessagesSea()->PurgeDataBase();
}

TEST(FileMachine, WrittenBytesStartANewFileBeyondTheMaximum) {
    CFileMachine machine(L"", Mask({0}), L"", L"F", L"", L"", L"", L"", L"", L"", 0, 0, 0, 1000);
    EXPECT_TRUE(machine.wrote(600));
    EXPECT_TRUE(machine.wrote(300));
    EXPECT_FALSE(machine.wrote(200));
    EXPECT_TRUE(machine.wrote(100));
    CFileMachine unlimited(L"", Mask({0}), L"", L"F", L"", L"", L"", L"", L"", L"", 0, 0, 0, 0);
    EXPECT_TRUE(unlimited.wrote(4000000000u));
}

TEST(FileMachine, NextFileKeepsTheFamilyWithinItsCount) {
    seatest::TempFolder folder;
    CFileMachine machine(folder.File(""), Mask({0, 5}), L".bin", L"Rec", L"", L"", L"", L"", L"", L"", 0, 3, 0, 0);
    for (int i = 0; i < 5; ++i) {
        ++machine;
        std::filesystem::path const file = platform::NativePath(machine.name());
        std::ofstream(file) << "x";
        std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now() + std::chrono::seconds(i));
    }
    EXPECT_EQ(machine.name(), folder.File("Rec_2.bin"));
    EXPECT_EQ(machine.pattern(), folder.File("Rec_?.bin"));
    std::vector<std::string> left;
    for (auto const& entry : std::filesystem::directory_iterator(folder.Path()))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    // Before each new file the oldest go, so that it finds room among three.
    EXPECT_EQ(left, (std::vector<std::string>{"Rec_1.bin", "Rec_2.bin", "Rec_3.bin"}));
}

TEST(FileMachine, NextFileKeepsTheFamilyWithinItsTotalSizeToTheByte) {
    seatest::TempFolder folder;
    // Oldest first; 1 350 000 bytes in all, 1316 whole KiB.
    std::pair<char const*, size_t> const files[] = {
        {"Rec_6.bin", 300000}, {"Rec_7.bin", 100000}, {"Rec_8.bin", 500000}, {"Rec_9.bin", 450000}};
    auto const now = std::filesystem::file_time_type::clock::now();
    int age = 10;
    for (auto const& [name, size] : files) {
        std::filesystem::path const file = platform::NativePath(folder.File(name));
        std::ofstream(file) << std::string(size, 'x');
        std::filesystem::last_write_time(file, now - std::chrono::seconds(age--));
    }
    CFileMachine machine(folder.File(""), Mask({0, 5}), L".bin", L"Rec", L"", L"", L"", L"", L"", L"", 0, 0, 1000000,
                         0);
    ++machine;
    EXPECT_EQ(machine.name(), folder.File("Rec_1.bin"));
    std::vector<std::string> left;
    for (auto const& entry : std::filesystem::directory_iterator(folder.Path()))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    // 1 050 000 bytes after the oldest is still above the limit; 950 000 after the next is not.
    EXPECT_EQ(left, (std::vector<std::string>{"Rec_8.bin", "Rec_9.bin"}));
}

TEST(MassStorage, ConfiguredPathOrTheRootAndTheProjectFolderBelowIt) {
    CResourceSea* application = CSeaBase::ApplicationSea();
    application->Delete(L"MassStorage");
    EXPECT_EQ(FileIO::GetLocalMassStoragePath(), L"/");
    application->LookupSetString(L"MassStorage", L"/data/");
    EXPECT_EQ(FileIO::GetLocalMassStoragePath(), L"/data/");
    CSeaBase::SetProjectName(L"Bench 7");
    EXPECT_EQ(FileIO::GetProjectMassStoragePath(L"Results", nullptr), L"/data/Results\\Bench 7\\");
    EXPECT_EQ(FileIO::GetProjectMassStoragePath(L"Results/", L"/base"), L"/base\\Results/Bench 7\\");
    application->Delete(L"MassStorage");
    CSeaBase::SetProjectName(L"");
}

}  // namespace
