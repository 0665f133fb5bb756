/*
 * Writes measurement archives through the main chunk store and checks them from both sides: read
 * back with the same store, and listed by an external tool that parses and produces the format on
 * its own. The tests share one path: fill a tree, write it to a temporary file, then read that
 * file into a fresh tree so that nothing can survive in memory. Reading reports 1 for success, and
 * the helpers turn a storage exception into -1 so that quiet and throwing modes can be compared.
 * The later tests patch raw bytes at computed offsets, so they depend on the exact header and
 * field layout. The code page is state shared by all chunk stores, which is why one test changes
 * it between writing and reading.
 */
#include "CairnelTestSupport.h"

#include "archive/GtrChunkInfo.h"
#include "archive/MainChunkStore.h"

#include "platform/core/ByteOrder.h"
#include "platform/core/CodePage.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

using namespace cairnel_test;

namespace {

// The values set here are repeated as literals in the round trip, the tool listing, the catalogue
// test and the table count test; change them together.
void MainTestFill(ArchiveTree& tree) {
    CGtrChunkStore& main = *tree.main;
    // After the time come four texts in the order type name, base type, bench, serial number. A
    // swap would still compile and would show only in the getters.
    main.MessungDatenSetzen(1700000123, L"Getriebe-Typ äöü", L"Basis", L"Prüfstand 3", L"SN-0815");
    main.SetPrueflinie(L"Linie Süd");
    main.BewertungSetzen(1);
    main.SetPruefZaehler(7);
    main.MessungArtSetzen(3);
    main.TestPropsSetzen(0x15);
    // Asking for an unknown name enters it, and ids count up from 0 in order of entry: Drive gets
    // 0 and Coast gets 1. The expected ids and the count of 2 modes rest on these two calls.
    main.QuinTabStore()->FindModeId(L"Drive");
    main.QuinTabStore()->FindModeId(L"Coast");
    main.QuinTabStore()->FindInstrumentId(L"Spektrum");
    main.QuinTabStore()->FindEinheitId(L"m/s²");
    tree.info->SetSerialNumber(L"SN-0815");
    tree.info->ZusatzInfoSetzen(L"Comment", L"abc");
    // Pads the value with blanks when it is stored: "abc" comes back as 3 characters plus 77
    // blanks, 80 in all.
    tree.info->SetReservedWidth(L"Comment", 80);
    // The offset is in minutes with the sign opposite to the UTC notation: -330 becomes "-330 (UTC
    // +5½h)".
    tree.info->ZusatzInfoSetzen(L"{LocalTimeZone}", CGtrInfoStore::TimeZoneText(-330));
}

// The file object closes when the function returns, so the caller can reopen the path at once. An
// existing file of the same name is truncated, which lets loops reuse one name.
std::filesystem::path MainTestWrite(ArchiveTree& tree, char const* name) {
    const auto path = TempPath(name);
    CFile file(CString(path.c_str()), CFile::modeCreate | CFile::modeWrite);
    WriteTree(tree, file);
    return path;
}

// Gives the result of ReadChunk, or -1 when it throws a CStorageException. The code is written
// only in that case, so callers preset it to 0. Other exception types pass through and fail the
// test.
int MainTestRead(ArchiveTree& tree, std::filesystem::path const& path, bool exceptions, int* code = nullptr) {
    CFile file(CString(path.c_str()), CFile::modeRead);
    tree.main->ExceptionsWerfen(exceptions);
    try {
        return tree.main->ReadChunk(file);
    } catch (CStorageException const& error) {
        if (code)
            *code = error.m_code;
        return -1;
    }
}

// Compares whole lines, not substrings: a search for "serialbytes=8" would otherwise be satisfied
// by "serialbytes=80".
bool MainTestHasLine(std::string const& output, std::string const& line) {
    std::istringstream lines(output);
    for (std::string each; std::getline(lines, each);)
        if (each == line)
            return true;
    return false;
}

}  // namespace

TEST(MainChunk, RoundTripOfATestWithItsInformation) {
    ArchiveTree written;
    MainTestFill(written);
    const auto path = MainTestWrite(written, "round-trip.mzq");
    const std::vector<uint8_t> bytes = ReadBytes(path);
    // The version word below occupies bytes 17 to 20, so at least 21 bytes must exist before it is
    // read.
    ASSERT_GT(bytes.size(), 21u);
    // The chunk header takes 16 bytes; behind it stand the one-byte deletion marker, here 0, and
    // then the version, which is therefore not aligned to four bytes.
    EXPECT_EQ(bytes[16], 0);
    EXPECT_EQ(platform::le::GetU32(bytes.data() + 17), 3u);
    EXPECT_EQ(platform::le::GetU32(bytes.data() + 8), 886221u);
    EXPECT_EQ(CStoreModule::CodePage(), 65001u);

    ArchiveTree read;
    // Writing left the shared code page at 65001. Setting it to 1252 first proves that the reader
    // takes it from the archive; otherwise the check after reading would pass on the leftover
    // value.
    CStoreModule::CodePage() = 1252;
    ASSERT_EQ(MainTestRead(read, path, true), 1);
    EXPECT_EQ(CStoreModule::CodePage(), 65001u);
    CGtrChunkStore const& main = *read.main;
    EXPECT_EQ(main.Version(), 3u);
    EXPECT_EQ(main.TeilName(), L"Getriebe-Typ äöü");
    EXPECT_EQ(main.Zeitpunkt(), 1700000123);
    EXPECT_EQ(main.SerienNr(), L"SN-0815");
    EXPECT_EQ(main.Pruefstand(), L"Prüfstand 3");
    EXPECT_EQ(main.Prueflinie(), L"Linie Süd");
    EXPECT_EQ(main.Basistyp(), L"Basis");
    EXPECT_EQ(main.Bewertung(), 1u);
    EXPECT_EQ(main.BewertungText(), L"OK");
    EXPECT_EQ(main.PruefZaehler(), 7u);
    EXPECT_EQ(main.MessungArt(), 3u);
    EXPECT_EQ(main.TestProperties(), 0x15u);
    EXPECT_EQ(main.DataLayout(), 2u);
    EXPECT_EQ(read.main->QuinTabStore()->ModeId(L"Coast"), 1);
    EXPECT_EQ(read.main->QuinTabStore()->EinheitName(0), L"m/s²");
    EXPECT_FALSE(read.main->IstGeloescht());
    EXPECT_EQ(read.info->ZusatzInfo(L"Comment"), CString(L"abc") + CString(std::wstring(77, L' ').c_str()));
    EXPECT_EQ(read.info->ReservedWidth(L"Comment"), 80u);
    EXPECT_EQ(read.info->ZusatzInfo(L"{LocalTimeZone}"), L"-330 (UTC +5½h)");
    // An unknown key yields "-" instead of an empty text.
    EXPECT_EQ(read.info->ZusatzInfo(L"missing"), L"-");
}

TEST(MainChunk, IndependentReaderWalksWrittenArchives) {
    ArchiveTree first;
    MainTestFill(first);
    ArchiveTree second;
    // 90 characters exceed the 80-byte serial field, so the tool must report "serialbytes=0" and
    // yet find the whole number in the text block.
    second.main->MessungDatenSetzen(5, L"Zweiter", L"", L"", std::wstring(90, L's').c_str());
    second.main->BewertungSetzen(0);
    const auto path = TempPath("two-tests.mzq");
    {
        // The inner scope closes the file before the tool opens it. Both trees go through the same
        // file object, so the second test follows directly behind the first.
        CFile file(CString(path.c_str()), CFile::modeCreate | CFile::modeWrite);
        WriteTree(first, file);
        WriteTree(second, file);
    }
    int exitCode = -1;
    const std::string output = RunTool("check '" + path.string() + "'", &exitCode);
    ASSERT_EQ(exitCode, 0) << output;
    // The output covers both tests, and a match does not tell which one it came from.
    // "properties=21" is 0x15 in decimal, and "serialbytes=8" is the 7 characters of SN-0815 plus
    // a terminator.
    for (char const* line : {"test@0",
                             "version=3",
                             "typename=Getriebe-Typ äöü",
                             "time=1700000123",
                             "serial20=SN-0815",
                             "bench20=Prüfstand 3",
                             "verdict=1",
                             "layout=2",
                             "counter=7",
                             "kind=3",
                             "properties=21",
                             "serialbytes=8",
                             "text.line=Linie Süd",
                             "modes.0=Drive",
                             "modes.1=Coast",
                             "instruments.0=Spektrum",
                             "units.0=m/s²",
                             "chunk=GtIS@28109",
                             "info.serial=SN-0815",
                             "typename=Zweiter",
                             "serialbytes=0",
                             "verdict=0"})
        EXPECT_TRUE(MainTestHasLine(output, line)) << line << "\n" << output;
    // A substring search is needed here, because the stored comment is padded with blanks and the
    // line does not end after "abc".
    EXPECT_NE(output.find("info.item.Comment=abc"), std::string::npos);
    EXPECT_TRUE(MainTestHasLine(output, "text.serial=" + std::string(90, 's')));
}

TEST(MainChunk, ReadsWhatTheIndependentWriterWrites) {
    const auto folder = TempPath("fixtures");
    std::filesystem::create_directories(folder);
    int exitCode = -1;
    RunTool("fixtures '" + folder.string() + "'", &exitCode);
    ASSERT_EQ(exitCode, 0);
    struct Case {
        char const* file;
        uint32_t version;
        wchar_t const* type;
        wchar_t const* serial;
        wchar_t const* bench;
        wchar_t const* line;
        wchar_t const* baseType;
        uint32_t verdict, counter, kind, properties;
        bool deleted;
    };
    const Case cases[] = {
        {"v0.mzq", 0, L"Getriebe Ä", L"S0", L"P1", L"Linie 1", L"", 1, 0, 1, 0, false},
        {"v1.mzq", 1, L"Typ1", L"SerienNummer-Lang-22", L"P1", L"L", L"Basis", 0, 4, 2, 0, false},
        {"v2_1252.mzq", 2, L"Größe", L"Nr-ß", L"Prüfstand", L"Straße", L"Bäsis", 2, 9, 1, 3, false},
        {"v3.mzq", 3, L"Typ-lang", L"S3", L"B3", L"L3", L"BT", 1, 7, 1, 0, false},
        {"deleted.mzq", 3, L"Typ", L"S", L"B", L"L", L"", 1, 0, 1, 0, true},
    };
    for (Case const& c : cases) {
        ArchiveTree tree;
        tree.main->SetAnsiCodepage(1252);
        // An assertion leaves the whole test, so the first unreadable fixture also skips the ones
        // behind it.
        ASSERT_EQ(MainTestRead(tree, folder / c.file, true), 1) << c.file;
        CGtrChunkStore const& main = *tree.main;
        EXPECT_EQ(main.Version(), c.version) << c.file;
        EXPECT_EQ(main.TeilName(), c.type) << c.file;
        EXPECT_EQ(main.SerienNr(), c.serial) << c.file;
        EXPECT_EQ(main.Pruefstand(), c.bench) << c.file;
        EXPECT_EQ(main.Prueflinie(), c.line) << c.file;
        EXPECT_EQ(main.Basistyp(), c.baseType) << c.file;
        EXPECT_EQ(main.Bewertung(), c.verdict) << c.file;
        EXPECT_EQ(main.PruefZaehler(), c.counter) << c.file;
        EXPECT_EQ(main.MessungArt(), c.kind) << c.file;
        EXPECT_EQ(main.TestProperties(), c.properties) << c.file;
        // The deletion state is separate from the type name: the deleted fixture still reads as
        // plain "Typ". The comparison with 0 turns the numeric state into a bool for the check.
        EXPECT_EQ(main.IstGeloescht() != 0, c.deleted) << c.file;
        EXPECT_EQ(main.Zeitpunkt(), 1700000000) << c.file;
    }
    ArchiveTree v2;
    ASSERT_EQ(MainTestRead(v2, folder / "v2_1252.mzq", false), 1);
    EXPECT_EQ(v2.main->QuinTabStore()->ModeName(2), L"Coast");
    EXPECT_EQ(v2.main->QuinTabStore()->EinheitName(0), L"m/s²");
    EXPECT_TRUE(v2.main->QuinTabStore()->ContainsData());
    ArchiveTree v3;
    ASSERT_EQ(MainTestRead(v3, folder / "v3.mzq", false), 1);
    EXPECT_EQ(v3.info->ZusatzInfo(L"Comment").GetLength(), 80);
    EXPECT_EQ(v3.info->ZusatzInfo(L"{LocalTimeZone}"), L"-60 (UTC +1h)");
    // An unknown version throws even with exceptions switched off, unlike a damaged table count,
    // which then only gives 0.
    for (bool exceptions : {false, true}) {
        ArchiveTree v4;
        int code = 0;
        EXPECT_EQ(MainTestRead(v4, folder / "v4.mzq", exceptions, &code), -1);
        EXPECT_EQ(code, CStorageException::UnknownVersion);
    }
}

TEST(MainChunk, SerialNumbersOfEveryLength) {
    struct Case {
        // Number of characters in the serial number; it equals the UTF-8 byte count for the digit
        // 7, while the euro sign takes three bytes each.
        size_t bytes;
        // Expected size of the serial field including its terminator: 19 characters give 20 and 79
        // give 80, while 80 characters would need 81 and give 0. The 18-character case is checked
        // against 19 separately and does not use this value.
        uint32_t s;
        wchar_t character = L'7';
        char const* serial20 = nullptr;
    };
    // 30 euro signs need 90 UTF-8 bytes: too long for the 80-byte field even though a cut one would fit.
    const Case cases[] = {{18, 0}, {19, 20}, {79, 80},
                          {80, 0}, {300, 0}, {30, 0, L'\u20ac', "\u20ac\u20ac\u20ac\u20ac\u20ac\u20ac"}};
    for (Case const& c : cases) {
        ArchiveTree tree;
        const std::wstring serial(c.bytes, c.character);
        tree.main->MessungDatenSetzen(1, L"T", L"", L"", serial.c_str());
        const auto path = MainTestWrite(tree, "serial.mzq");
        const std::string output = RunTool("check '" + path.string() + "'");
        if (c.bytes == 18)
            EXPECT_TRUE(MainTestHasLine(output, "serialbytes=19")) << output;
        else
            EXPECT_TRUE(MainTestHasLine(output, "serialbytes=" + std::to_string(c.s))) << c.bytes << output;
        // The short field holds 19 bytes of text plus a terminator and is cut at whole characters:
        // six euro signs take 18 bytes, a seventh would need 21.
        const std::string serial20 = c.serial20 ? c.serial20 : std::string(std::min<size_t>(c.bytes, 19), '7');
        EXPECT_TRUE(MainTestHasLine(output, "serial20=" + serial20)) << output;
        ArchiveTree read;
        ASSERT_EQ(MainTestRead(read, path, true), 1);
        // Whatever the fixed fields could hold, the full number comes back, even at 300
        // characters.
        EXPECT_EQ(read.main->SerienNr(), serial.c_str()) << c.bytes;
    }
}

TEST(MainChunk, TypeNamesInTheFortyByteFieldAndDeletedMarks) {
    ArchiveTree tree;
    const std::wstring name39(39, L'n');
    // 39 characters and a terminator fill the 40-byte field exactly. The tool shows that cut name,
    // whereas the store reads all 45 characters from the text block.
    tree.main->MessungDatenSetzen(1, (name39 + L"longer").c_str(), L"", L"", L"S");
    const auto path = MainTestWrite(tree, "names.mzq");
    EXPECT_TRUE(MainTestHasLine(RunTool("check '" + path.string() + "'"), "typename=" + std::string(39, 'n')));
    ArchiveTree read;
    ASSERT_EQ(MainTestRead(read, path, true), 1);
    EXPECT_EQ(read.main->TeilName(), (name39 + L"longer").c_str());

    // 400 euro signs need 1,200 UTF-8 bytes: the block's text stays empty, the 40-byte field keeps 13 of them.
    tree.main->MessungDatenSetzen(1, std::wstring(400, L'\u20ac').c_str(), L"", L"", L"S");
    const auto longPath = MainTestWrite(tree, "longname.mzq");
    const std::string output = RunTool("check '" + longPath.string() + "'");
    EXPECT_TRUE(MainTestHasLine(output, "text.type=")) << output;
    EXPECT_TRUE(MainTestHasLine(output, "text.serial=S")) << output;
    ArchiveTree readLong;
    ASSERT_EQ(MainTestRead(readLong, longPath, true), 1);
    // With the block's text empty, the reader falls back to the fixed field: 13 euro signs are 39
    // bytes, and the terminator makes 40.
    EXPECT_EQ(readLong.main->TeilName(), std::wstring(13, L'\u20ac').c_str());

    tree.main->MessungDatenSetzen(1, L"Typ-A", L"", L"", L"S");
    tree.main->SetzeGeloescht();
    // Marking in memory puts a prefix in front of the name, and taking the mark back must restore
    // the name exactly.
    EXPECT_EQ(tree.main->TeilName(), L"@@@ GELOESCHT @@@ Typ-A");
    EXPECT_TRUE(tree.main->IstGeloescht());
    tree.main->GeloeschtZurueck();
    EXPECT_EQ(tree.main->TeilName(), L"Typ-A");
    EXPECT_FALSE(tree.main->IstGeloescht());
}

TEST(MainChunk, VerdictTexts) {
    EXPECT_EQ(CGtrChunkStore::BewertungTextFuer(0), L"n.OK");
    EXPECT_EQ(CGtrChunkStore::BewertungTextFuer(2), L"n.eval.");
    EXPECT_EQ(CGtrChunkStore::BewertungTextFuer(3), L"System error");
    EXPECT_EQ(CGtrChunkStore::BewertungTextFuer(4), L"¿Result code 4?");

    // A new main chunk is not evaluated and has no verdict text yet.
    CGtrChunkStore fresh;
    fresh.Create(L"MainChunkStore", nullptr);
    EXPECT_EQ(fresh.Bewertung(), 2u);
    EXPECT_EQ(fresh.BewertungText(), L"-");
    EXPECT_EQ(fresh.SerienNr(), L"xxx");
    // The verdict is already 2, but its text is made only by the setter, so setting the same value
    // still changes "-" to "n.eval.".
    fresh.BewertungSetzen(2);
    EXPECT_EQ(fresh.BewertungText(), L"n.eval.");
}

TEST(MainChunk, MainDataTakenFromACatalogueEntry) {
    struct Case {
        wchar_t const* type;
        wchar_t const* serial;
        int32_t verdict;
        int32_t kind;
        uint32_t properties;
        wchar_t const* verdictText;
    };
    const Case cases[] = {
        {L"Getriebe B", L"SN-2", 0, 2, 0x5, L"n.OK"},
        {L"Größe C", L"SN-ß-mit-langer-Nummer-über-zwanzig", 4, 0, 0, L"¿Result code 4?"},
    };
    for (Case const& c : cases) {
        ArchiveTree tree;
        // Filling the tree first makes sure that the entry replaces existing values instead of
        // landing in an empty store.
        MainTestFill(tree);
        CGtrChunkInfo entry;
        entry.m_time = 1700000456;
        entry.m_typeName = c.type;
        entry.m_baseType = L"Bäsis";
        entry.m_serial = c.serial;
        entry.m_bench = L"Stand-9";
        entry.m_line = L"Linie Nord";
        entry.m_verdict = c.verdict;
        entry.m_kind = c.kind;
        entry.m_testProperties = c.properties;
        tree.main->MessungDatenSetzen(&entry);
        EXPECT_EQ(tree.main->Zeitpunkt(), 1700000456);
        EXPECT_EQ(tree.main->Typ(), c.type);
        EXPECT_EQ(tree.main->SerienNr(), c.serial);
        EXPECT_EQ(tree.main->Basistyp(), L"Bäsis");
        EXPECT_EQ(tree.main->Pruefstand(), L"Stand-9");
        EXPECT_EQ(tree.main->Prueflinie(), L"Linie Nord");
        EXPECT_EQ(tree.main->Bewertung(), uint32_t(c.verdict));
        EXPECT_EQ(tree.main->BewertungText(), c.verdictText);
        EXPECT_EQ(tree.main->MessungArt(), uint32_t(c.kind));
        EXPECT_EQ(tree.main->TestProperties(), c.properties);
        // The test counter is no field of an entry: it stays.
        EXPECT_EQ(tree.main->PruefZaehler(), 7u);
        // A null entry is accepted and leaves the type name as it was.
        tree.main->MessungDatenSetzen(nullptr);
        EXPECT_EQ(tree.main->Typ(), c.type);

        // Written, the independent reader lists the entry's fields.
        const auto path = MainTestWrite(tree, "from-entry.mzq");
        const auto listed = ToolCatalogue(path.string());
        ASSERT_EQ(listed.size(), 1u);
        // The order follows the tool's listing, with the offset of the test in the file first and
        // the time last.
        const std::vector<std::string> expected = {"entry@0",
                                                   platform::WideToUtf8(c.type),
                                                   "Bäsis",
                                                   platform::WideToUtf8(c.serial),
                                                   "Stand-9",
                                                   "Linie Nord",
                                                   std::to_string(c.verdict),
                                                   std::to_string(c.kind),
                                                   std::to_string(c.properties),
                                                   "1700000456"};
        EXPECT_EQ(listed.front(), expected);
    }
}

TEST(MainChunk, ZeitTextSetsLocalTime) {
    ArchiveTree tree;
    tree.main->ZeitText(L"14:30, 2.3.24");
    // The text is read day first with a two-digit year, so "2.3.24" is 2 March 2024. An empty text
    // sets noon on 1 January 1980 and does not keep the previous time.
    const CTime expected(2024, 3, 2, 14, 30, 0);
    EXPECT_EQ(tree.main->Zeitpunkt(), expected.GetTime());
    tree.main->ZeitText(L"");
    EXPECT_EQ(tree.main->Zeitpunkt(), CTime(1980, 1, 1, 12, 0, 0).GetTime());
}

// Every cut of a written test and every flipped header field: a failure or an exception of the
// framework, never a read past the chunk or a success with garbage.
TEST(MainChunk, TruncatedAndFlippedArchivesFail) {
    ArchiveTree written;
    MainTestFill(written);
    const std::vector<uint8_t> whole = ReadBytes(MainTestWrite(written, "whole.mzq"));
    // Which of these codes appears depends on where the cut falls; an exception with another code
    // fails the test.
    const std::set<int> allowed = {CStorageException::UnexpectedEnd, CStorageException::FileError,
                                   CStorageException::ShortSubchunk, CStorageException::TypeMismatch};
    const auto path = TempPath("cut.mzq");
    for (size_t length = 0; length < whole.size(); ++length) {
        WriteBytes(path, std::vector<uint8_t>(whole.begin(), whole.begin() + long(length)));
        for (bool exceptions : {false, true}) {
            ArchiveTree tree;
            int code = 0;
            const int result = MainTestRead(tree, path, exceptions, &code);
            EXPECT_NE(result, 1) << length;
            if (result == -1) {
                // In quiet mode an exception is itself a failure, because the first operand is
                // then false whatever the code.
                EXPECT_TRUE(exceptions && allowed.count(code)) << length << " code " << code;
            }
        }
    }
    // The second header word gives the start of the nested information chunk. The main chunk
    // begins at file offset 0, so the value serves directly as an index into the bytes.
    const size_t infoStart = platform::le::GetU32(whole.data() + 4);
    // An unsound nested header fails the test as well: the nested reading accepts none.
    struct Flip {
        size_t offset;
        uint32_t value;
    };
    // Offsets 0 to 12 hit the four header words of the main chunk; those from infoStart hit the
    // nested chunk, first its header and then the data behind its 16 bytes. Each entry overwrites
    // four bytes in little-endian order, aligned or not.
    const Flip flips[] = {
        {0, 0},
        {0, 0xFFFFFFFF},
        {4, uint32_t(whole.size())},
        {8, 384},
        {12, 0x00417441},
        {infoStart, 0xFFFFFF},
        {infoStart, 8},
        {infoStart + 4, 0xFFFF},
        {infoStart + 8, 384},
        {infoStart + 16, 0x4000},
        {infoStart + 16, 0x3FFF},
        {infoStart + 16 + 4 + 7, 0xFFFFFF},
    };
    for (Flip const& flip : flips) {
        // A fresh copy for each entry keeps the damages from adding up, so a failure belongs to
        // one changed word.
        std::vector<uint8_t> bytes = whole;
        platform::le::PutU32(bytes.data() + flip.offset, flip.value);
        WriteBytes(path, bytes);
        for (bool exceptions : {false, true}) {
            ArchiveTree tree;
            EXPECT_NE(MainTestRead(tree, path, exceptions), 1) << flip.offset << " " << flip.value << " " << exceptions;
        }
    }
}

TEST(MainChunk, BaseTableCountsBeyondTheChunkFail) {
    ArchiveTree written;
    MainTestFill(written);
    std::vector<uint8_t> bytes = ReadBytes(MainTestWrite(written, "tables.mzq"));
    // The modes table's count stands behind marker, version, name, time, data length, block and
    // block version and its reserved word.
    const uint32_t blockLength = platform::le::GetU32(bytes.data() + 16 + 49);
    const size_t count = 16 + 53 + blockLength + 4 + 4;
    // Two modes were entered, so reading 2 here confirms the computed offset before anything is
    // overwritten. If the layout changes, the test stops here instead of damaging some other
    // field.
    ASSERT_EQ(platform::le::GetU16(bytes.data() + count), 2u);
    platform::le::PutU16(bytes.data() + count, 0xFFFF);
    const auto path = TempPath("tables-bad.mzq");
    WriteBytes(path, bytes);
    ArchiveTree tree;
    // The same damage is read twice: quiet mode returns 0, and throwing mode must name the
    // unexpected end, since 65535 entries cannot fit in the chunk.
    EXPECT_EQ(MainTestRead(tree, path, false), 0);
    int code = 0;
    ArchiveTree loud;
    EXPECT_EQ(MainTestRead(loud, path, true, &code), -1);
    EXPECT_EQ(code, CStorageException::UnexpectedEnd);
}
