/*
 * Checks that the nested chunks survive a round trip, that old versions can be read, and that
 * damaged or newer data is refused. The helpers fill trees with known entries and write them into
 * one file, which is then read both by the C++ classes and by the Python tool. The failure tests
 * use archives from the tool or cut a good one short, and look at the return value of ReadChunk,
 * the exception code and the file position. Many of them run with the throw switch off and on,
 * because the same damage shows up differently in the two cases.
 */
#include "CairnelTestSupport.h"
#include "ChunkStoreTestSupport.h"
#include "SeaTestSupport.h"

#include "archive/GtrChunkInfo.h"
#include "archive/ProtocolItem.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/ByteOrder.h"
#include "platform/core/CodePage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace cairnel_test;

namespace {

// The order of the calls fixes the ids used by the entry helpers: Drive becomes mode 0 and Coast
// mode 1, while the other tables hold a single name with id 0. Adding a name before these would
// silently change the meaning of the entries.
void ChunkFillTables(CGtrChunkStore& main) {
    main.MessungDatenSetzen(1700000000, L"Getriebe", L"Basis", L"P1", L"SN-1");
    CQuinTabBaseStore& tables = *main.QuinTabStore();
    tables.FindModeId(L"Drive");
    tables.FindModeId(L"Coast");
    tables.FindInstrumentId(L"Spektrum");
    tables.FindChannelId(L"Mic");
    tables.FindLocationId(L"Gear");
    tables.FindParameterId(L"RMS");
    tables.FindSensorId(L"S1");
    tables.FindEinheitId(L"m/s²");
}

// The fixed zeros refer to the first names made by ChunkFillTables, so that function must have run
// on the same tree. A sensor of -1 means that the entry has none.
CEzakeweStore::CEintrag ChunkValue(int mode, int sensor, uint32_t history, float value, float mean) {
    CEzakeweStore::CEintrag entry;
    entry.mode = mode;
    entry.instrument = 0;
    entry.channel = 0;
    entry.location = 0;
    entry.parameter = 0;
    entry.sensor = sensor;
    entry.history = history;
    entry.value = value;
    entry.limit = 2.5f;
    entry.position = 1200;
    entry.learnedMean = mean;
    entry.unit = 0;
    entry.state = 3;
    return entry;
}

// The definition is derived from the code, so code 17 gives 170, which lets a test tell the two
// fields apart.
CReportStore::CEintrag ChunkDefect(int code, CString const& text, int unit) {
    CReportStore::CEintrag entry;
    entry.code = code;
    entry.definition = code * 10;
    entry.mode = 1;
    entry.instrument = 0;
    entry.channel = 0;
    entry.location = 0;
    entry.parameter = 0;
    // A unit of -1 removes the sensor as well, so one argument yields an entry with both optional
    // ids missing.
    entry.sensor = unit == -1 ? -1 : 0;
    entry.value = 5.25f;
    entry.limit = 4;
    entry.position = 99;
    entry.learnedMean = 3.5f;
    entry.text = text;
    entry.unit = unit;
    return entry;
}

// Covers the optional cases side by side: entries with and without sensor or unit, umlauts, empty
// names, double blanks and a line break. The name tables are filled first because the value and
// report entries carry ids, whereas the protocol takes its names as text.
void ChunkFill(ChunkTree& tree) {
    ChunkFillTables(*tree.main);
    tree.values->EintragEintragen(ChunkValue(0, 0, 0, 1.5f, 1.25f));
    tree.values->EintragEintragen(ChunkValue(1, -1, 2, -0.5f, 0));
    tree.report->EintragEintragen(ChunkDefect(17, L"Zu laut äöü", 0));
    tree.report->EintragEintragen(ChunkDefect(23, L"Defect code 23 undefined.", -1));
    tree.protocol->ProtokollEintragEintragen(CQuinterMFC(L"Drive", L"Mic", L"Gear", L"Spektrum", L"RMS", L"S1"), 1, 2,
                                             3, L"Pa", L"Spez ä");
    tree.protocol->ProtokollEintragEintragen(CQuinterMFC(L"Coast", L"Mic", L"", L"Spektrum", L"Max", L""), 4, 5, 6, L"",
                                             L"");
    tree.defects->BerichtEintragen(L"Typ 4711: Serie  12\r\nZeile zwei", 0);
}

// Puts the trees one behind the other in a single file, in the order of the list. EndChunk
// completes each main chunk before the next one starts, which is what lets ChunkReadAll find the
// following test.
std::filesystem::path ChunkWrite(std::vector<ChunkTree*> const& trees, char const* name) {
    const auto path = TempPath(name);
    CFile file(CString(path.c_str()), CFile::modeCreate | CFile::modeWrite);
    for (ChunkTree* tree : trees) {
        tree->main->WriteChunk(file, 1);
        tree->main->CStoreModule::EndChunk(file);
    }
    return path;
}

}  // namespace

// The second tree holds a single value and no other entries, so the test also covers empty nested
// chunks and a second main chunk that does not start at offset 0.
TEST(ChunkStores, WrittenChunksReadBackAndTheIndependentReaderAgreesFieldForField) {
    ChunkTree first;
    ChunkFill(first);
    ChunkTree second;
    ChunkFillTables(*second.main);
    second.values->EintragEintragen(ChunkValue(0, -1, 1, 7, 6));
    const auto path = ChunkWrite({&first, &second}, "chunks-written.mzq");

    auto read = ChunkReadAll(path, true);
    // The sizes are asserted rather than expected, since the code below indexes both lists and
    // would run past their ends after a short read.
    ASSERT_EQ(read.size(), 2u);
    int exitCode = -1;
    const std::string output = RunTool("check '" + path.string() + "'", &exitCode);
    ASSERT_EQ(exitCode, 0) << output;
    const auto tool = ToolChunkLines(output);
    ASSERT_EQ(tool.size(), 2u);
    for (size_t t = 0; t < 2; ++t)
        EXPECT_EQ(ChunkLines(*read[t]), tool[t]) << output;

    // What the tool saw is what was written.
    CEzakeweStore const& values = *read[0]->values;
    // Agreement with the tool does not prove that the entries are right, as both sides could read
    // the same wrong bytes. These checks go back to the values set in ChunkFill.
    ASSERT_EQ(values.Anzahl(), 2u);
    EXPECT_EQ(values.EintragMode(0), L"Drive");
    EXPECT_EQ(values.EintragSensor(0), L"S1");
    EXPECT_EQ(values.EintragEinheit(0), L"m/s²");
    EXPECT_FLOAT_EQ(values.EintragLernmittel(0), 1.25f);
    EXPECT_EQ(values.Eintrag(1).history, 2u);
    EXPECT_EQ(values.Eintrag(1).sensor, -1);
    CReportStore const& report = *read[0]->report;
    ASSERT_EQ(report.Anzahl(), 2u);
    EXPECT_EQ(report.EintragText(0), L"Zu laut äöü");
    EXPECT_EQ(report.EintragEinheit(1), L"");
    EXPECT_EQ(report.Eintrag(0).definition, 170);
    EXPECT_EQ(read[0]->protocol->Anzahl(), 2u);
    EXPECT_STREQ(read[0]->defects->KurzBericht(), platform::WideToCp1252(L"Typ 4711: Serie  12\r\nZeile zwei").c_str());
    EXPECT_TRUE(read[0]->defects->HasData());
    EXPECT_EQ(read[1]->values->Anzahl(), 1u);
    // The report and protocol of the second test are empty, and nothing from the first test may
    // show up in them.
    EXPECT_EQ(read[1]->report->Anzahl(), 0u);
    EXPECT_EQ(read[1]->protocol->Anzahl(), 0u);
}

// The old archive holds five tests, and the index of a test equals the version of its defect
// report, 0 to 4. The other chunks have their own version numbers, so test 0 carries a report
// store of version 1.
TEST(ChunkStores, IndependentlyWrittenChunksOfEveryVersionRead) {
    auto current = ChunkReadAll(ChunkFixtures() / "chunks-current.mzq", true);
    auto old = ChunkReadAll(ChunkFixtures() / "chunks-old.mzq", true);
    ASSERT_EQ(current.size(), 1u);
    ASSERT_EQ(old.size(), 5u);
    for (auto const& [file, trees] : {std::pair{"chunks-current.mzq", &current}, std::pair{"chunks-old.mzq", &old}}) {
        const std::string output = RunTool("check '" + (ChunkFixtures() / file).string() + "'");
        const auto tool = ToolChunkLines(output);
        ASSERT_EQ(tool.size(), trees->size());
        for (size_t t = 0; t < tool.size(); ++t) {
            // The full protocol records of version 0 are condensed while read: checked below.
            std::vector<std::string> expected;
            // For the old archive the tool's protocol lines are dropped in all five tests. The C++
            // side drops them just for test 0, so tests 1 to 4 match only if the C++ objects print
            // no protocol line at all.
            for (std::string const& line : tool[t])
                if (line.rfind("gtps.", 0) != 0)
                    expected.push_back(line);
            std::vector<std::string> lines;
            for (std::string const& line : ChunkLines(*(*trees)[t]))
                if (line.rfind("gtps.", 0) != 0 || t > 0 || trees == &current)
                    lines.push_back(line);
            // The current archive is compared in full, so the filtered list is replaced by the
            // tool's complete lines.
            if (trees == &current)
                expected = tool[t];
            EXPECT_EQ(lines, expected) << file << " test " << t;
        }
    }
    // Version 1 of the report store: value, limit and position from the second to fourth number.
    CReportStore const& v1 = *old[0]->report;
    ASSERT_EQ(v1.Anzahl(), 1u);
    EXPECT_FLOAT_EQ(v1.EintragWert(0), 5);
    EXPECT_FLOAT_EQ(v1.EintragGrenze(0), 7);
    EXPECT_FLOAT_EQ(v1.EintragPosition(0), 1200);
    EXPECT_FLOAT_EQ(v1.EintragLernmittel(0), 0);
    EXPECT_EQ(v1.Eintrag(0).unit, -1);
    EXPECT_NE(v1.Berichtstext().Find(L"  17 Drive Alt "), -1) << v1.Berichtstext().GetString();
    // Version 2: entries without unit, lines without the unit column.
    CReportStore const& v2 = *old[1]->report;
    ASSERT_EQ(v2.Anzahl(), 2u);
    EXPECT_EQ(v2.EintragEinheit(0), L"");
    // The line break directly after S1 is part of the search text, which proves that no unit
    // column follows the sensor.
    EXPECT_NE(v2.Berichtstext().Find(L"[  4.50] @1200.0 Mic Gear Spektrum RMS S1\r\n"), -1)
        << v2.Berichtstext().GetString();
    // Single values of version 1 have no learned mean.
    EXPECT_FLOAT_EQ(old[0]->values->EintragLernmittel(0), 0);
    EXPECT_EQ(old[0]->values->Eintrag(0).state, 3u);
    EXPECT_EQ(old[0]->values->Eintrag(0).unit, 1);

    // Two full protocol records of the same five names are one condensed line with the second's data.
    CGtrProtocolStore& protocol = *old[0]->protocol;
    // The store reports version 1 although the file holds version 0, because the records were
    // condensed into the newer form while being read.
    EXPECT_EQ(protocol.Version(), 1u);
    ASSERT_EQ(protocol.Anzahl(), 2u);
    CObList items;
    // The count is asserted first, as GetHead needs a list that is not empty. The list is cleared
    // with LeereTempProtListe before it is filled again, and item is then fetched anew.
    ASSERT_EQ(protocol.BildeTempProtListe(L"Drive", L"Mic", items), 1);
    auto const* item = static_cast<CProtocolItem const*>(items.GetHead());
    EXPECT_FLOAT_EQ(item->Value(), 7);
    EXPECT_FLOAT_EQ(item->Position(), 9);
    EXPECT_EQ(item->Unit(), L"dB");
    EXPECT_EQ(item->Specification(), L"Spez2");
    protocol.LeereTempProtListe(items);
    // The part after the comma selects the sensor: "Mic,S1" finds the record with channel Mic and
    // sensor S1, as the two checks below show.
    ASSERT_EQ(protocol.BildeTempProtListe(L"Coast", L"Mic,S1", items), 1);
    item = static_cast<CProtocolItem const*>(items.GetHead());
    EXPECT_EQ(item->Quinter().Channel(), L"Mic");
    EXPECT_EQ(item->Quinter().Sensor(), L"S1");
    protocol.LeereTempProtListe(items);

    // Defect reports of every version: packed texts unpacked, sections as far as the version has them.
    for (size_t t = 0; t < 5; ++t) {
        CGtrReportStore const& defects = *old[t]->defects;
        EXPECT_EQ(defects.Version(), t) << t;
        EXPECT_STREQ(defects.KurzBericht(), "Typ 4711: Serie 12  ---- n.i.O.\r\nZeile zwei  mit   Blanks") << t;
        EXPECT_STREQ(defects.LangBericht(), "Langer Bericht: A  B\r\n-- Ende --") << t;
        // The contents grow with the version: test 0 has no fault entries, tests 1 and 2 have
        // three without texts, test 3 adds the texts and test 4 the names.
        EXPECT_EQ(defects.FehlerAnzahl(), t == 0 ? 0u : 3u);
        EXPECT_EQ(defects.HatFehlerTexte(), t > 2);
        EXPECT_EQ(defects.HatQuinter(), t > 3);
    }
    EXPECT_STREQ(old[3]->defects->FehlerText(2), L"Klappern");
    // Version 3 has no instrument names, so the accessor must give an empty string for a fault
    // that does exist.
    EXPECT_STREQ(old[3]->defects->FehlerInstrument(0), L"");
    EXPECT_STREQ(current[0]->defects->FehlerEinheit(2), L"dB");
    EXPECT_EQ(current[0]->defects->KurzBerichtGroesse(), 200u);
}

TEST(ChunkStores, NewerVersionsAreRefusedWhateverTheThrowSwitch) {
    // The second string is the class name, a blank and the chunk name. It serves both to find the
    // error report and to pick the chunk that is read directly below.
    const std::pair<char const*, wchar_t const*> cases[] = {{"chunk-ezkw-v3.mzq", L"CEzakeweStore EzakeweStore"},
                                                            {"chunk-rpst-v5.mzq", L"CReportStore ReportStore"},
                                                            {"chunk-gtps-v2.mzq", L"CGtrProtocolStore ProtokollStore"},
                                                            {"chunk-gtrs-v6.mzq", L"CGtrReportStore BerichtsStore"}};
    for (auto const& [name, origin] : cases)
        for (bool exceptions : {false, true}) {
            // The test is not read, and the message names the chunk.
            seatest::ReportRecorder reports;
            ChunkTree tree;
            tree.main->ExceptionsWerfen(exceptions);
            CFile file(CString((ChunkFixtures() / name).c_str()), CFile::modeRead);
            // Even with exceptions switched on, the main chunk returns 0 here instead of throwing.
            // Data that ends too early behaves differently and does throw in that case, as the
            // tests further down show.
            EXPECT_EQ(tree.main->ReadChunk(file), 0) << name;
            EXPECT_EQ(reports.Containing(origin).size(), 1u) << name;
            // The chunk itself raises code 7 even with the switch off.
            CStoreModule* chunks[] = {tree.values, tree.report, tree.protocol, tree.defects};
            for (CStoreModule* chunk : chunks) {
                // Comparing with the leading blank matches the chunk name as a whole word: for
                // "CReportStore ReportStore" the last 12 characters are " ReportStore". The other
                // three chunks are skipped.
                if (CString(origin).Right(chunk->Name().GetLength() + 1) != L" " + chunk->Name())
                    continue;
                // Reading the main chunk has moved the file position, so the file goes back to the
                // first nested chunk before that chunk is read on its own.
                file.Seek(LONGLONG(tree.main->SubchunkOffset()), CFile::begin);
                try {
                    chunk->ReadChunk(file);
                    ADD_FAILURE() << name;
                } catch (CStorageException const& error) {
                    EXPECT_EQ(error.m_code, CStorageException::UnknownVersion) << name;
                    EXPECT_EQ(error.m_message, L"Unbekannte Daten-Version");
                }
            }
        }
}

// Here the number of entries stored in a nested chunk is larger than its data can hold. The first
// block runs without setting the throw switch and expects a return of 0, the second turns it on
// and expects UnexpectedEnd.
TEST(ChunkStores, CountsBeyondTheChunkAreRefusedWithoutReadingPastIt) {
    for (char const* name :
         {"chunk-ezkw-count.mzq", "chunk-rpst-count.mzq", "chunk-gtps-count.mzq", "chunk-gtrs-count.mzq"}) {
        const auto path = ChunkFixtures() / name;
        {
            ChunkTree tree;
            CFile file(CString(path.c_str()), CFile::modeRead);
            EXPECT_EQ(tree.main->ReadChunk(file), 0) << name;
            // A refused main chunk still leaves the file at its end, so the reader neither stops
            // halfway nor runs beyond it.
            EXPECT_EQ(file.GetPosition(), file.GetLength()) << name;
            // Counts cannot be negative, so a sum of zero proves that none of the four chunks kept
            // entries from the failed read.
            EXPECT_EQ(tree.values->Anzahl() + tree.report->Anzahl() + tree.protocol->Anzahl() +
                          tree.defects->FehlerAnzahl(),
                      0u)
                << name;
        }
        ChunkTree tree;
        tree.main->ExceptionsWerfen(true);
        CFile file(CString(path.c_str()), CFile::modeRead);
        try {
            tree.main->ReadChunk(file);
            ADD_FAILURE() << name;
        } catch (CStorageException const& error) {
            EXPECT_EQ(error.m_code, CStorageException::UnexpectedEnd) << name;
        }
    }
}

TEST(ChunkStores, CutArchivesFailAtEveryLength) {
    ChunkTree tree;
    ChunkFill(tree);
    const auto path = ChunkWrite({&tree}, "chunks-cut.mzq");
    const std::vector<uint8_t> whole = ReadBytes(path);
    const auto cutPath = TempPath("chunks-cut-short.mzq");
    // The step of 7 saves time and still varies the alignment: lengths 1, 8, 15 and 22 leave the
    // remainders 1, 0, 3 and 2 when divided by 4, so cuts fall at different places within
    // four-byte fields. The full length is left out, as that archive would read correctly.
    for (size_t length = 1; length < whole.size(); length += 7) {
        std::vector<uint8_t> cut(whole.begin(), whole.begin() + std::ptrdiff_t(length));
        // The main chunk claims the whole length, its last nested chunk ends short.
        WriteBytes(cutPath, cut);
        ChunkTree read;
        CFile file(CString(cutPath.c_str()), CFile::modeRead);
        EXPECT_NE(read.main->ReadChunk(file), 1) << length;
    }
}

TEST(ChunkStores, OwnDataCutShortInsideASoundChunkIsRefused) {
    // Each nested chunk of a test keeps a sound header whose length takes the cut into account;
    // only its own data ends early.
    const std::vector<uint8_t> whole = ReadBytes(ChunkFixtures() / "chunks-current.mzq");
    ASSERT_GT(whole.size(), 16u);
    // The main chunk's header holds its total length at byte 0 and the offset of the first nested
    // chunk at byte 4.
    const uint32_t subchunks = platform::le::GetU32(whole.data() + 4);
    const auto cutPath = TempPath("chunks-cut-inside.mzq");
    // Walks over the nested chunks. Each header takes 16 bytes, with the chunk's length at its
    // start and the four type characters in bytes 12 to 15, so the loop ends when no whole header
    // fits any more.
    for (size_t at = subchunks; at + 16 <= whole.size();) {
        const uint32_t length = platform::le::GetU32(whole.data() + at);
        const std::string type(whole.begin() + std::ptrdiff_t(at + 12), whole.begin() + std::ptrdiff_t(at + 16));
        // At least one byte of the chunk's own data remains: a length of 20 gives cuts of 1, 2 and
        // 3. A chunk that is nothing but its header gives none.
        for (uint32_t cut = 1; cut < length - 16; ++cut) {
            // Takes the bytes out of the end of this chunk and keeps what follows. With a chunk at
            // 100, length 40 and a cut of 5, bytes 0 to 134 stay, 135 to 139 go, and the rest
            // moves up.
            std::vector<uint8_t> bytes(whole.begin(), whole.begin() + std::ptrdiff_t(at + length - cut));
            bytes.insert(bytes.end(), whole.begin() + std::ptrdiff_t(at + length), whole.end());
            // Both lengths must shrink with the data, that of the main chunk and that of the
            // nested one. Otherwise the read would fail because of the headers and not reach the
            // case tested here.
            platform::le::PutU32(bytes.data(), uint32_t(bytes.size()));
            platform::le::PutU32(bytes.data() + at, length - cut);
            WriteBytes(cutPath, bytes);
            for (bool exceptions : {false, true}) {
                ChunkTree tree;
                tree.main->ExceptionsWerfen(exceptions);
                CFile file(CString(cutPath.c_str()), CFile::modeRead);
                int result = -1;
                try {
                    result = tree.main->ReadChunk(file);
                } catch (CStorageException const& error) {
                    // An exception is acceptable just with the switch on. With it off, the same
                    // damage has to come back as a result of 0, which the start value of -1 cannot
                    // imitate.
                    EXPECT_TRUE(exceptions) << type << " cut " << cut;
                    EXPECT_EQ(error.m_code, CStorageException::UnexpectedEnd) << type << " cut " << cut;
                }
                if (!exceptions) {
                    EXPECT_EQ(result, 0) << type << " cut " << cut;
                }
            }
        }
        // The step uses the uncut length, because the cuts were made in copies and the original
        // bytes are unchanged.
        at += length;
    }
}
