#include "Dunmere/DynTables.h"
#include "Dunmere/QTableManager.h"
#include "Dunmere/QtRecords.h"

#include "DunmereTestSupport.h"

#include "Dunmere/QParamTable.h"
#include "platform/core/File.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace dunmeretest;

namespace {

// Writes with `write`, then reads the file back with `read`.
template <typename Write, typename Read>
void RoundTrip(const TempFolder& folder, Write write, Read read) {
    const std::wstring path = (folder / "table.bin").wstring();
    {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        write(file);
    }
    CFile file(path.c_str(), CFile::modeRead);
    read(file);
}

struct Record {
    int32_t id = 0;
    float value = 0.0f;
    wchar_t name[200] = {};
};

}  // namespace

TEST(TableManager, RegistrationAndPasses) {
    CQTableManager manager;
    CQParamSeaTypedTable<CDbUniqueMap<QIdx1, QVRefIdx>> a(L"<A>", nullptr), b(L"<B>", nullptr);
    EXPECT_EQ(manager.RegisterTable(a), 1u);
    EXPECT_EQ(manager.RegisterTable(b), 2u);
    EXPECT_EQ(manager.Table(0), &a);
    EXPECT_EQ(manager.Table(2), nullptr);
    a.insert({QIdx1(1), QVRefIdx()});
    b.insert({QIdx1(2), QVRefIdx()});
    OutputCapture output;
    manager.DumpTables(-1);
    EXPECT_EQ(output.reports().size(), 6u);
    EXPECT_EQ(output.reports()[3].text, L"<-\t<B>\n");
    manager.PurgeTables();
    EXPECT_TRUE(a.empty() && b.empty());
}

TEST(DynTables, HeaderRoundTripsAndOldHeadersHaveNoLayoutVersions) {
    TempFolder folder;
    DynTables::QtTableHeader written;
    DynTables::FillHeader(written, 2, 3, 4, 5);
    RoundTrip(
        folder, [&](CFile& f) { DynTables::WriteToFile(f, written); },
        [&](CFile& f) {
            EXPECT_EQ(f.GetLength(), 28u);
            DynTables::QtTableHeader read;
            ASSERT_TRUE(DynTables::ReadFromFile(f, read));
            EXPECT_EQ(read.headerSize, 28u);
            EXPECT_EQ(std::memcmp(read.magic, "++++++++", 8), 0);
            EXPECT_EQ(read.formatVersion, 2u);
            EXPECT_EQ(read.keyLayoutVersion, 3u);
            EXPECT_EQ(read.valueLayoutVersion, 4u);
            EXPECT_EQ(read.recordCount, 5u);
        });
    EXPECT_EQ(ReadBytes(folder / "table.bin"),
              std::string("\x1C\0\0\0++++++++\x02\0\0\0\x03\0\0\0\x04\0\0\0\x05\0\0\0", 28));

    WriteBytes(folder / "old.bin", std::string("\x14\0\0\0++++++++\x01\0\0\0\x07\0\0\0", 20));
    CFile old(folder.File("old.bin"), CFile::modeRead);
    DynTables::QtTableHeader read;
    ASSERT_TRUE(DynTables::ReadFromFile(old, read));
    EXPECT_EQ(read.keyLayoutVersion, 1u);
    EXPECT_EQ(read.valueLayoutVersion, 1u);
    EXPECT_EQ(read.recordCount, 7u);

    for (size_t byte = 4; byte < 12; ++byte) {
        std::string bad = ReadBytes(folder / "table.bin");
        bad[byte] = '-';
        WriteBytes(folder / "bad.bin", bad);
        CFile file(folder.File("bad.bin"), CFile::modeRead);
        EXPECT_FALSE(DynTables::ReadFromFile(file, read)) << byte;
    }
    WriteBytes(folder / "short.bin", std::string("\x1C\0\0\0++++++++\x02\0", 14));
    CFile shortFile(folder.File("short.bin"), CFile::modeRead);
    EXPECT_FALSE(DynTables::ReadFromFile(shortFile, read));
}

TEST(DynTables, RecordsStoreTextsAsUtf16) {
    TempFolder folder;
    Record out;
    out.id = -2;
    out.value = 1.5f;
    std::wcscpy(out.name, L"\u00E4b\U0001F600");
    const int sizes[] = {4, 4, -200};
    const void* outFields[] = {&out.id, &out.value, out.name};
    Record in;
    void* inFields[] = {&in.id, &in.value, in.name};
    RoundTrip(
        folder, [&](CFile& f) { DynTables::WriteToFile(f, sizes, outFields, 3); },
        [&](CFile& f) { EXPECT_TRUE(DynTables::ReadFromFile(f, sizes, inFields, 3)); });
    EXPECT_EQ(in.id, -2);
    EXPECT_EQ(in.value, 1.5f);
    EXPECT_EQ(std::wstring(in.name), L"\u00E4b\U0001F600");
    const std::string bytes = ReadBytes(folder / "table.bin");
    ASSERT_EQ(bytes.size(), 4u + 4u + 4u + 400u);  // two bytes per code unit
    EXPECT_EQ(bytes.substr(8, 4), std::string("\xC8\0\0\0", 4));
    EXPECT_EQ(bytes.substr(12, 10), std::string("\xE4\0b\0\x3D\xD8\x00\xDE\0\0", 10));
}

TEST(DynTables, TextCountsAreChecked) {
    const struct {
        uint32_t stored;
        int size;
        bool ok;
    } cases[] = {{200, -200, true}, {201, -201, false}, {10, -200, false}, {5, -5, true}};
    TempFolder folder;
    for (const auto& c : cases) {
        std::string bytes(4, '\0');
        bytes[0] = static_cast<char>(c.stored & 0xFF);
        bytes += std::string(2 * size_t(-c.size), 'a');
        WriteBytes(folder / "text.bin", bytes);
        std::vector<wchar_t> text(size_t(-c.size));
        void* fields[] = {text.data()};
        CFile file(folder.File("text.bin"), CFile::modeRead);
        EXPECT_EQ(DynTables::ReadFromFile(file, &c.size, fields, 1), c.ok) << c.stored << " " << c.size;
    }
}
