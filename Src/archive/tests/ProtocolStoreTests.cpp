/*
 * Fills protocol and defect report chunks, writes them to files, reads them back and compares them
 * with literal texts and with the lines a tool prints. A ChunkTree holds a main chunk and its
 * stores; small helpers build keys, write a tree and turn a store's temporary list into strings.
 * Protocol records refer to names by id, so several tests are about ids that are kept, run out or
 * change on reading. The later tests cover single defect reports, their folder of fixed size and
 * the message boxes, which a hook records.
 */
#include "CairnelTestSupport.h"
#include "ChunkStoreTestSupport.h"
#include "SeaTestSupport.h"

#include "archive/GtrChunkInfo.h"
#include "archive/ProtocolItem.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/ByteOrder.h"
#include "platform/core/MessageBox.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <set>

using namespace cairnel_test;

namespace {

// Location and instrument are fixed, so keys made here differ only in mode, channel and parameter.
// The order of arguments matters: the third is the location, the fourth the instrument.
CQuinterMFC ProtocolKey(wchar_t const* mode, wchar_t const* channel, wchar_t const* parameter) {
    return CQuinterMFC(mode, channel, L"Gear", L"Spektrum", parameter, L"");
}

std::filesystem::path ProtocolWrite(ChunkTree& tree, char const* name) {
    const auto path = TempPath(name);
    // modeCreate empties a file of the same name, so nothing of an earlier run is left behind the
    // new chunk.
    CFile file(CString(path.c_str()), CFile::modeCreate | CFile::modeWrite);
    tree.main->WriteChunk(file, 1);
    // The call names the base class and so runs that version directly, past any override. The file
    // is closed when `file` leaves the scope, so a caller can open the returned path at once.
    tree.main->CStoreModule::EndChunk(file);
    return path;
}

std::vector<std::wstring> ProtocolItems(CGtrProtocolStore& store, CString const& mode, CString const& channel) {
    CObList list;
    store.BildeTempProtListe(mode, channel, list);
    std::vector<std::wstring> out;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        auto const* item = static_cast<CProtocolItem const*>(list.GetNext(pos));
        CString line;
        line.Format(L"%s/%s/%s=%g", item->Quinter().Mode(), item->Quinter().Channel(), item->Quinter().Parameter(),
                    double(item->Value()));
        out.push_back(line.GetString());
    }
    // The items go back to the store's pool here and may be reused, so their contents are copied
    // into strings before.
    store.LeereTempProtListe(list);
    return out;
}

}  // namespace

TEST(ProtocolStore, LinesKeptOncePerNameWithIdsInEntryOrder) {
    ChunkTree tree;
    CGtrProtocolStore& store = *tree.protocol;
    for (int i = 0; i < 50; ++i) {
        CString parameter;
        parameter.Format(L"P%d", i % 10);
        // i % 10 and i % 2 have the same parity: P0, P2 to P8 come only with Drive, P1, P3 to P9
        // only with Coast. Fifty calls therefore make ten keys, each entered five times.
        store.ProtokollEintragEintragen(ProtocolKey(i % 2 ? L"Coast" : L"Drive", L"Mic", parameter), float(i), 1, 2,
                                        L"Pa", L"");
    }
    // Ten parameters in two modes; each later line replaced the earlier one of its names.
    ASSERT_EQ(store.Anzahl(), 10u);
    EXPECT_TRUE(store.KomprimiertesFormat());
    EXPECT_TRUE(store.HasData());
    auto const& names = store.Namen();
    // The first argument chooses the table, 0 for modes and 4 for parameters. Ids count from 1 in
    // the order of entry: Drive came with i = 0, Coast with i = 1.
    EXPECT_EQ(names.Name(0, 1), L"Drive");
    EXPECT_EQ(names.Name(0, 2), L"Coast");
    EXPECT_EQ(names.ids[4].size(), 10u);
    for (int id = 1; id <= 10; ++id) {
        CString parameter;
        parameter.Format(L"P%d", id - 1);
        EXPECT_EQ(names.Name(4, id), parameter);
    }
    // Ids 1 to 10 are given. One past the end and id 0, which no name gets, both yield an empty
    // text.
    EXPECT_EQ(names.Name(4, 11), L"");
    EXPECT_EQ(names.Name(4, 0), L"");
    // The value is the last i entered for the key: P0 came with 0, 10, 20 and 30 before it ended
    // at 40.
    EXPECT_EQ(ProtocolItems(store, L"Drive", L"Mic"),
              (std::vector<std::wstring>{L"Drive/Mic/P0=40", L"Drive/Mic/P2=42", L"Drive/Mic/P4=44", L"Drive/Mic/P6=46",
                                         L"Drive/Mic/P8=48"}));
    EXPECT_TRUE(ProtocolItems(store, L"Unknown", L"Mic").empty());
    CStringList modes;
    EXPECT_EQ(store.NenneAlleModes(modes), 2);
    CStringList channels;
    EXPECT_EQ(store.NenneAlleKanaele(channels), 1);

    // A label without a unit: unit id 0, an empty unit when read back.
    CProtocolItem labelled;
    labelled.Quinter(ProtocolKey(L"Drive", L"Acc", L"Max"));
    labelled.Label(L"Etikett");
    // The channel Acc and the parameter Max are new, so this adds an eleventh record and replaces
    // none.
    store.ProtokollEintragEintragen(&labelled);
    const auto path = ProtocolWrite(tree, "protocol.mzq");
    auto read = ChunkReadAll(path, true);
    ASSERT_EQ(read.size(), 1u);
    CGtrProtocolStore& back = *read[0]->protocol;
    ASSERT_EQ(back.Anzahl(), 11u);
    CProtocolItem probe;
    probe.Quinter(ProtocolKey(L"Drive", L"Acc", L"Max"));
    // The probe brings only the key; a hit fills in value, unit and label from the record.
    ASSERT_TRUE(back.FindeProtokollEintrag(&probe));
    EXPECT_EQ(probe.Unit(), L"");
    EXPECT_EQ(probe.Label(), L"Etikett");
    probe.Quinter(ProtocolKey(L"Coast", L"Mic", L"P9"));
    ASSERT_TRUE(back.FindeProtokollEintrag(&probe));
    EXPECT_FLOAT_EQ(probe.Value(), 49);
    EXPECT_EQ(probe.Unit(), L"Pa");
    probe.Quinter(ProtocolKey(L"Coast", L"Mic", L"P8"));
    // Coast and P8 both have ids but were never entered together, so known names alone must not
    // produce a hit.
    EXPECT_FALSE(back.FindeProtokollEintrag(&probe));

    CGtrDataChunkInfo info;
    back.ChunkInfoSetzen(&info);
    EXPECT_EQ(info.m_kind, CGtrDataChunkInfo::Protocol);
    EXPECT_EQ(info.m_content, 1);
    EXPECT_EQ(info.m_startInFile, back.StartImFile());
    EXPECT_EQ(info.m_location, L"ProtokollStore");
    EXPECT_EQ(info.m_instrument, L"ProtokollStore");
    EXPECT_EQ(info.m_parameter, L"-");
    EXPECT_TRUE(info.m_mode.IsEmpty());
}

TEST(ProtocolStore, ALineWithANameNoIdIsLeftForIsNotStoredAndNamed) {
    ChunkTree tree;
    CGtrProtocolStore& store = *tree.protocol;
    seatest::ReportRecorder reports;
    CProtocolItem item;
    item.Quinter(ProtocolKey(L"Drive", L"Mic", L"RMS"));
    // Ids are stored in 16 bits: 32767 labels take them all.
    for (int i = 1; i <= 32767; ++i) {
        CString label;
        label.Format(L"L%d", i);
        item.Label(label);
        // The key stays the same, so each pass replaces the one record while the label table grows
        // by a name.
        store.ProtokollEintragEintragen(&item);
    }
    EXPECT_TRUE(reports.Containing(L"not stored").empty());
    item.Label(L"one more");
    // The 7 tells the refused line from the stored one, which must keep its value 0 and the label
    // L32767.
    item.SetValues(7, 0, 0, 0, true);
    store.ProtokollEintragEintragen(&item);
    const auto refused = reports.Containing(L"not stored");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].text, L"Single value V/Drive/Spektrum/Mic/Gear/RMS not stored: the protocol holds 32767 label "
                               L"names already, no id is left for 'one more'\n");
    EXPECT_EQ(refused[0].style, PrWin::StyleWarning);
    // The refused name has left no entry in the table.
    EXPECT_EQ(store.Namen().ids[6].size(), 32767u);
    CProtocolItem probe;
    probe.Quinter(ProtocolKey(L"Drive", L"Mic", L"RMS"));
    ASSERT_TRUE(store.FindeProtokollEintrag(&probe));
    EXPECT_FLOAT_EQ(probe.Value(), 0);
    EXPECT_EQ(probe.Label(), L"L32767");
    // Names that have ids still enter.
    item.Label(L"L1");
    // L1 already has an id, so the full table does not matter. The item still holds 7, which now
    // replaces the 0.
    store.ProtokollEintragEintragen(&item);
    ASSERT_TRUE(store.FindeProtokollEintrag(&probe));
    EXPECT_FLOAT_EQ(probe.Value(), 7);
    EXPECT_EQ(probe.Label(), L"L1");
}

TEST(ProtocolStore, ReadingIntoAStoreWithOtherNamesRenumbers) {
    ChunkTree written;
    written.protocol->ProtokollEintragEintragen(ProtocolKey(L"Drive", L"Mic", L"RMS"), 1, 0, 0, L"Pa", L"a");
    written.protocol->ProtokollEintragEintragen(ProtocolKey(L"Coast", L"Acc", L"Max"), 2, 0, 0, L"dB", L"b");
    const auto path = ProtocolWrite(written, "protocol-renumber.mzq");

    // The reading store knows other names first: every name of the file gets another id.
    ChunkTree reading;
    CGtrProtocolStore& store = *reading.protocol;
    store.ProtokollEintragEintragen(ProtocolKey(L"Zulu", L"Yankee", L"X-Ray"), 9, 0, 0, L"V", L"w");
    // Drops the record but keeps the names, so Zulu stays mode 1. Drive, which is 1 in the file,
    // then becomes 2 here, and Coast becomes 3.
    store.ResetContent();
    EXPECT_EQ(store.Anzahl(), 0u);
    CFile file(CString(path.c_str()), CFile::modeRead);
    ASSERT_EQ(reading.main->ReadChunk(file), 1);
    ASSERT_EQ(store.Anzahl(), 2u);
    EXPECT_EQ(store.Namen().Name(0, 1), L"Zulu");
    EXPECT_EQ(ProtocolItems(store, L"Drive", L"Mic"), (std::vector<std::wstring>{L"Drive/Mic/RMS=1"}));
    EXPECT_EQ(ProtocolItems(store, L"Coast", L"Acc"), (std::vector<std::wstring>{L"Coast/Acc/Max=2"}));
    // The records stay sorted under their new ids: a line of known names replaces its record.
    store.ProtokollEintragEintragen(ProtocolKey(L"Drive", L"Mic", L"RMS"), 5, 0, 0, L"Pa", L"a");
    store.ProtokollEintragEintragen(ProtocolKey(L"Coast", L"Acc", L"Max"), 6, 0, 0, L"dB", L"b");
    EXPECT_EQ(store.Anzahl(), 2u);
    for (unsigned i = 1; i < store.Anzahl(); ++i) {
        auto const& a = store.Record(i - 1);
        auto const& b = store.Record(i);
        // The strict comparison of the five ids proves the order and also that no key occurs
        // twice.
        EXPECT_TRUE(std::tie(a.mode, a.channel, a.location, a.instrument, a.parameter) <
                    std::tie(b.mode, b.channel, b.location, b.instrument, b.parameter));
    }
    EXPECT_EQ(ProtocolItems(store, L"Drive", L"Mic"), (std::vector<std::wstring>{L"Drive/Mic/RMS=5"}));

    // A store that knows the file's second mode first: the new ids turn the file's order round,
    // and the records are sorted again, so that lines of known names still find them.
    ChunkTree other;
    CGtrProtocolStore& second = *other.protocol;
    second.ProtokollEintragEintragen(ProtocolKey(L"Coast", L"Acc", L"Max"), 9, 0, 0, L"dB", L"b");
    second.ResetContent();
    CFile again(CString(path.c_str()), CFile::modeRead);
    ASSERT_EQ(other.main->ReadChunk(again), 1);
    ASSERT_EQ(second.Anzahl(), 2u);
    // Coast already has id 1 in this store and Drive gets 2, while Drive came first in the file.
    // Taking over the file's order would leave the records unsorted.
    EXPECT_EQ(second.Namen().Name(0, second.Record(0).mode), L"Coast");
    EXPECT_EQ(second.Namen().Name(0, second.Record(1).mode), L"Drive");
    second.ProtokollEintragEintragen(ProtocolKey(L"Drive", L"Mic", L"RMS"), 5, 0, 0, L"Pa", L"a");
    second.ProtokollEintragEintragen(ProtocolKey(L"Coast", L"Acc", L"Max"), 6, 0, 0, L"dB", L"b");
    EXPECT_EQ(second.Anzahl(), 2u);
    EXPECT_EQ(ProtocolItems(second, L"Coast", L"Acc"), (std::vector<std::wstring>{L"Coast/Acc/Max=6"}));
}

TEST(ProtocolStore, ItemsComeFromThePoolAndGoBack) {
    ChunkTree tree;
    CGtrProtocolStore& store = *tree.protocol;
    store.ProtokollEintragEintragen(ProtocolKey(L"Drive", L"Mic", L"RMS"), 1, 2, 3, L"Pa", L"s");
    store.ProtokollEintragEintragen(ProtocolKey(L"Drive", L"Mic", L"Max"), 4, 5, 6, L"", L"");
    CObList first;
    ASSERT_EQ(store.BildeTempProtListe(&first), 2);
    // Addresses are collected, not contents, because the check further down is about the identity
    // of the objects.
    std::set<CObject*> made;
    for (POSITION pos = first.GetHeadPosition(); pos;)
        made.insert(first.GetNext(pos));
    auto* item = static_cast<CProtocolItem*>(first.GetHead());
    item->DefCode(77);
    store.LeereTempProtListe(first);
    EXPECT_TRUE(first.IsEmpty());
    // The store's own list when no list is given; the items are the same objects again.
    ASSERT_EQ(store.BildeTempProtListe(nullptr), 2);
    std::set<CObject*> again;
    for (POSITION pos = store.Protokolle()->GetHeadPosition(); pos;)
        again.insert(store.Protokolle()->GetNext(pos));
    EXPECT_EQ(again, made);
    // A reused item keeps what the records do not set.
    bool kept = false;
    // The item with the 77 may come out of the pool in either place, so the whole list is
    // searched.
    for (CObject* each : again)
        kept = kept || static_cast<CProtocolItem*>(each)->DefCode() == 77;
    EXPECT_TRUE(kept);
    // A null pointer means the store's own list here too, and its items have to be given back in
    // the same way.
    store.LeereTempProtListe(nullptr);
    EXPECT_TRUE(store.Protokolle()->IsEmpty());
}

TEST(ProtocolStore, EmptyVersionZeroChunkStaysVersionZero) {
    // Hand-made: a main chunk with a version-0 protocol chunk of count 0.
    ChunkTree tree;
    // Nothing was entered, so the store is written with count 0 and comes back as version 0.
    const auto path = ProtocolWrite(tree, "protocol-v0.mzq");
    auto read = ChunkReadAll(path, true);
    ASSERT_EQ(read.size(), 1u);
    CGtrProtocolStore& store = *read[0]->protocol;
    EXPECT_EQ(store.Version(), 0u);
    EXPECT_FALSE(store.HasData());
    EXPECT_EQ(store.Anzahl(), 0u);
    // Writing the tree that was just read shows that the version survives a second pass. The tool
    // prints version and count on neighbouring lines, so one search covers both.
    const std::string output = RunTool("check '" + ProtocolWrite(*read[0], "protocol-v0-again.mzq").string() + "'");
    EXPECT_NE(output.find("gtps.version=0\ngtps.count=0\n"), std::string::npos) << output;
}

TEST(DefectReportChunk, PackedTextsOfOlderVersions) {
    // One letter, a blank with the count 4, another letter, the end.
    const char packed[] = {'a', ' ', 4, 'b', 0, '-', 1, ' ', -3, 'c', 0};
    std::string text;
    // The returned pointer stands behind the closing 0, so the next call can go on from there
    // without knowing how long the first text was.
    char const* behind = CGtrReportStore::TextDekomprimieren(text, packed, packed + 5);
    EXPECT_EQ(text, "a    b");
    EXPECT_EQ(behind, packed + 5);
    behind = CGtrReportStore::TextDekomprimieren(text, behind, packed + sizeof packed);
    EXPECT_EQ(text, "- c");
    // A run cut off by the end stops there.
    EXPECT_EQ(CGtrReportStore::TextDekomprimieren(text, packed, packed + 2), packed + 2);
    EXPECT_EQ(text, "a ");
}

TEST(DefectReportChunk, TextArrayHelpers) {
    CStringArray texts;
    // An empty array already counts 2. Lengths are in characters: the word with the umlaut adds 4,
    // although it takes 5 bytes in UTF-8.
    EXPECT_EQ(CGtrReportStore::CountCompleteLength(&texts), 2);
    texts.Add(L"abc");
    texts.Add(L"");
    texts.Add(L"\u00fcber");
    EXPECT_EQ(CGtrReportStore::CountCompleteLength(&texts), 2 + 3 + 0 + 4);
    char out[] = "kept?";
    CGtrReportStore::ConcatenateTextArray(&texts, out);
    EXPECT_STREQ(out, "");
}

TEST(DefectReportChunk, ReportsEnteredMergedAndWrittenAsTheNewestVersion) {
    seatest::ReportRecorder reports;
    seatest::ScopedSeas seas;
    ChunkTree tree;
    CGtrReportStore& store = *tree.defects;
    // The second argument chooses the report: 0 is the short one, 1 the long one.
    store.BerichtEintragen(L"Typ A: Teil 1 i.O.\r\nZeile 2", 0);
    store.BerichtEintragen(L"langer Text", 1);
    EXPECT_STREQ(store.LangBericht(), "-");
    int created = -1;
    // The variable starts at -1 and the lookup is readonly, so the 1 and the 0 show that the store
    // has made this entry itself. While it is 0, the long text is not taken and "-" stands in its
    // place.
    EXPECT_EQ(CSeaBase::ApplicationSea()->LookupInt(lookup::readonly, L"ArchiveStoreLongReportText", created), 1);
    EXPECT_EQ(created, 0);
    CSeaBase::ApplicationSea()->LookupSetInt(L"ArchiveStoreLongReportText", 1);
    store.BerichtEintragen(L"Lang: Größe 1\r\nmehr", 1);
    // The report is held in single bytes, F6 and DF for the two letters outside ASCII. The literal
    // is split because the following e is a hex digit and would be read as part of the escape.
    EXPECT_STREQ(store.LangBericht(), "Lang: Gr\xF6\xDF"
                                      "e 1\r\nmehr");

    ChunkTree other;
    other.defects->BerichtEintragen(L"Typ B: Teil 2 n.i.O.\r\nDefekt", 0);
    // The store keeps its own text before the colon, "Typ A", and takes what follows from the
    // other one, including the second line.
    store.BerichteManipulieren(other.defects);
    EXPECT_STREQ(store.KurzBericht(), "Typ A: Teil 2 n.i.O.\r\nDefekt");
    // Without a colon before the first line feed the text stays.
    other.defects->BerichtEintragen(L"kein Doppelpunkt\r\n", 0);
    store.BerichteManipulieren(other.defects);
    EXPECT_STREQ(store.KurzBericht(), "Typ A: Teil 2 n.i.O.\r\nDefekt");

    const auto path = ProtocolWrite(tree, "defects.mzq");
    const std::string output = RunTool("check '" + path.string() + "'");
    EXPECT_NE(output.find("gtrs.version=5\n"), std::string::npos) << output;
    // The tool prints a line break as the visible characters \r\n so that a report stays on one
    // line; hence the doubled backslashes.
    EXPECT_NE(output.find("gtrs.short=Typ A: Teil 2 n.i.O.\\r\\nDefekt\n"), std::string::npos) << output;
    EXPECT_NE(output.find("gtrs.long=Lang: Größe 1\\r\\nmehr\n"), std::string::npos) << output;
}

TEST(DefectReportChunk, StoreReadFromAnOlderVersionIsWrittenWhole) {
    auto old = ChunkReadAll(ChunkFixtures() / "chunks-old.mzq", true);
    // The third tree is used below, so too short a file has to end the test here.
    ASSERT_GE(old.size(), 3u);
    // Version 2: numbers and places, no defect texts.
    ChunkTree& v2 = *old[2];
    ASSERT_EQ(v2.defects->Version(), 2u);
    // A tree that was read reports the version found in the file, 2 here. Writing it raises the
    // chunk to 5, as reading it again shows.
    const auto path = ProtocolWrite(v2, "defects-v2-again.mzq");
    auto again = ChunkReadAll(path, true);
    ASSERT_EQ(again.size(), 1u);
    CGtrReportStore const& store = *again[0]->defects;
    EXPECT_EQ(store.Version(), 5u);
    ASSERT_EQ(store.FehlerAnzahl(), 3u);
    EXPECT_STREQ(store.FehlerOrt(0), L"Gear");
    EXPECT_FLOAT_EQ(store.FehlerPosition(0), 1200);
    // What version 2 does not hold comes back empty, both here and in the last places of the
    // tool's line.
    EXPECT_STREQ(store.FehlerText(0), L"");
    const std::string output = RunTool("check '" + path.string() + "'");
    EXPECT_NE(output.find("gtrs.count=3\n"), std::string::npos) << output;
    // Entries are numbered from 0, so with a count of 3 this is the last one.
    EXPECT_NE(output.find("gtrs.2=23|230|1|0.25|0.5|99|Coast|Mic|Gear||||\n"), std::string::npos) << output;

    CGtrDataChunkInfo info;
    store.ChunkInfoSetzen(&info);
    EXPECT_EQ(info.m_kind, CGtrDataChunkInfo::DefectReport);
    EXPECT_EQ(info.m_location, L"BerichtsStore");
}

TEST(DefectReportChunk, DefectReportTextListsEntriesUpToItsRoom) {
    auto current = ChunkReadAll(ChunkFixtures() / "chunks-current.mzq", true);
    ASSERT_EQ(current.size(), 1u);
    CGtrReportStore& store = *current[0]->defects;
    // Builds the text that FehlerBericht returns afterwards, so this call has to come first.
    store.FehlerBerichtErstellen();
    // The entry of code 0 is left out.
    EXPECT_STREQ(store.FehlerBericht(), " 3 defect reports:\r\n"
                                        " 17 (170): Drive   Mic Spektrum  Gear   RMS\r\n"
                                        "            5.50/ 4.00  [1200]: Zu laut\r\n"
                                        " 23 (230): Coast   Mic Spektrum  Gear   Max\r\n"
                                        "            0.25/ 0.50  [  99]: Klappern\r\n");

    auto many = ChunkReadAll(ChunkFixtures() / "chunk-gtrs-many.mzq", true);
    ASSERT_EQ(many.size(), 1u);
    many[0]->defects->FehlerBerichtErstellen();
    const std::string text = many[0]->defects->FehlerBericht();
    // The text almost fills the buffer but stays below its size, which leaves room for the
    // terminating null. The closing "..." tells that entries were left out.
    EXPECT_GT(text.size(), 5890u);
    EXPECT_LT(text.size(), size_t(CGtrReportStore::kDefectTextBuffer));
    EXPECT_EQ(text.substr(text.size() - 5), "...\r\n");
    EXPECT_EQ(text.find(" 99 ("), std::string::npos) << "the list ended before";

    ChunkTree empty;
    empty.defects->FehlerBerichtErstellen();
    EXPECT_STREQ(empty.defects->FehlerBericht(), "No defect reports (test OK).");
}

TEST(DefectReports, LinesByType) {
    struct Case {
        int type;
        wchar_t const* line;
        // Appears as 1200 in the line of type 5, so a position is rounded and not cut off.
        float position = 1199.6f;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {4, L"  7  Zu laut                               Drive  12.0/ 10.0 Pa (20.0%) Mic"},
        {5, L"  7  Zu laut                               Drive  12.0/ 10.0 Pa  ->  1200 Gear (Mic)"},
        // A position no integer holds is shown at the nearest end of the range; one that is no
        // number as 0.
        {5, L"  7  Zu laut                               Drive  12.0/ 10.0 Pa  ->2147483647 Gear (Mic)", 3e9f},
        {7, L"  7  Zu laut                               Drive  12.0/ 10.0 Pa  ->-2147483648 RMS (Gear (Mic))", -1e12f},
        {7, L"  7  Zu laut                               Drive  12.0/ 10.0 Pa  ->     0 RMS (Gear (Mic))", nan},
        {6, L"  7  Zu laut                               Drive Gear (Mic)"},
        {2, L"  7  Zu laut                               Drive  12.0/ 10.0/  9.0 Pa  Spektrum RMS Gear (Mic)"},
        {0, L"  7  Zu laut                               Drive  12.0/ 10.0"},
        {100, L"3 Berichte insgesamt."},
    };
    for (Case const& c : cases) {
        CDefectReport report;
        // Code 3, values 12 and 10, average 9. Type 4 derives its percentage from them, (12 - 10)
        // / 10 = 20%, type 2 adds the average as a third value, and type 100 shows the code as a
        // count.
        report.Fillin(CQuinterMFC(L"Drive", L"Mic", L"Gear", L"Spektrum", L"RMS", L""), 3, c.type, 12, 10, c.position,
                      9, L"Pa");
        // The first column of the line is this number, not the code. The report further down is
        // never given one and shows 0.
        report.Extern(7);
        // Fehlertext gives access to the report's own buffer. The text must be there before
        // FormatReport builds the line.
        std::wcscpy(report.Fehlertext(), L"Zu laut");
        report.FormatReport();
        EXPECT_STREQ(report.Berichtstext(), c.line) << c.type;
    }
    CDefectReport report;
    report.Fillin(CQuinterMFC(L"Drive", L"Mic", L"", L"Spektrum", L"RMS", L""), 3, 6, 1, 2, 3, 4,
                  L"a-unit-longer-than-eleven");
    // The unit keeps 11 characters; a longer one is cut, not refused.
    EXPECT_STREQ(report.Unit(), L"a-unit-long");
    report.FormatReport();
    // With an empty location type 6 shows the channel without brackets: "Drive Mic" against "Drive
    // Gear (Mic)" above.
    EXPECT_STREQ(report.Berichtstext(), L"  0                                        Drive Mic");
    wchar_t buffer[CDefectReport::kLineChars];
    EXPECT_STREQ(report.FormatSimple(buffer), L"Drive Mic  Spektrum RMS  1.00/ 2.00");

    CProtocolItem item;
    report.Prioritaet(4);
    report.Gruppe(2);
    // Only the entry number comes from the argument. The rest is taken from the report: the 3 and
    // 4 near the end of Fillin arrive as position and average.
    report.InProtokollWandeln(&item, 12);
    EXPECT_EQ(item.Type(), CProtocolItem::TypeDefect);
    EXPECT_EQ(item.EntryNumber(), 12);
    EXPECT_EQ(item.DefCode(), 3);
    EXPECT_EQ(item.DefGroup(), 2);
    EXPECT_EQ(item.Priority(), 4);
    EXPECT_FLOAT_EQ(item.Average(), 4);
    EXPECT_FLOAT_EQ(item.Position(), 3);
    EXPECT_EQ(item.Unit(), L"a-unit-long");
    EXPECT_TRUE(item.IsMeasured());
    EXPECT_EQ(item.Quinter().Instrument(), L"Spektrum");
}

TEST(DefectReports, FolderCountsSortsAndRemoves) {
    CDefectReportOrdner folder(4);
    const wchar_t* modes[] = {L"Drive1", L"Drive2", L"Coast", L"Drive1"};
    for (int i = 0; i < 4; ++i) {
        CDefectReport* report = folder.Naechster();
        ASSERT_NE(report, nullptr);
        // The codes 1 to 4 identify the reports after they have moved. Their priorities become 0,
        // 1, 9 and 3, their groups 0, 1, 0 and 1.
        report->Fillin(CQuinterMFC(modes[i], L"Mic", L"", L"", L"", L""), i + 1, 0, 0, 0, 0, 0, nullptr);
        report->Prioritaet(i == 2 ? 9 : i);
        report->Gruppe(i % 2);
    }
    // The folder does not grow: with its four places used it returns null, which a caller has to
    // check.
    EXPECT_EQ(folder.Naechster(), nullptr);
    EXPECT_EQ(folder.Anzahl(), 4);
    // A mode is counted by its beginning, so Drive finds Drive1 twice and Drive2 once. nullptr
    // counts without regard to the mode.
    EXPECT_EQ(folder.Anzahl(L"Drive"), 3);
    EXPECT_EQ(folder.Anzahl(L""), 0);
    EXPECT_EQ(folder.Anzahl(nullptr), 4);
    // Sorts the view that G reads, highest priority first: code 3 with 9, then code 4 with 3. The
    // array behind operator[] keeps its order.
    folder.Ordnen();
    EXPECT_EQ(folder.G(0)->Code(), 3);
    EXPECT_EQ(folder.G(1)->Code(), 4);

    // Codes 1 and 4 go, and the others close up: code 2 moves from place 1 to 0. A pointer
    // obtained from Naechster may therefore show another report after a deletion.
    EXPECT_EQ(folder.ModeLoeschen(L"Drive1"), 2);
    ASSERT_EQ(folder.Anzahl(), 2);
    EXPECT_EQ(folder[0].Code(), 2);
    EXPECT_EQ(folder[1].Code(), 3);
    EXPECT_EQ(folder[2].Code(), 0) << "freed places are cleared";
    // The sorted view held places that moved or were freed: it is back in array order.
    EXPECT_EQ(folder.G(0)->Code(), 2);
    EXPECT_EQ(folder.G(1)->Code(), 3);
    // Code 2 was entered with group 1 and goes; code 3 has group 0 and stays.
    EXPECT_EQ(folder.GruppeLoeschen(1), 1);
    EXPECT_EQ(folder.Anzahl(), 1);
    // A key without names does not restrict the deletion, so the remaining Coast report goes too.
    EXPECT_EQ(folder.BerichteLoeschen(CQuinterMFC()), 1);
    EXPECT_EQ(folder.Anzahl(), 0);
    EXPECT_NE(folder.Naechster(), nullptr);
    folder.BerichtOffen(false);
    // Empties the folder and also sets it back to open, which the line before had switched off.
    folder.Neu();
    EXPECT_EQ(folder.Anzahl(), 0);
    EXPECT_TRUE(folder.BerichtOffen());
}

namespace {

// Records the message boxes and answers each with `answer`.
struct ChunkBoxes {
    // The hook keeps `this`, so the object must stay in place until the destructor has run; a copy
    // would restore the former hook a second time. Members are built before this body, so `shown`
    // is ready for the first box.
    explicit ChunkBoxes(int answer) {
        previous = platform::SetMessageBoxHook([this, answer](CString const& text, CString const&, UINT type) {
            shown.push_back({text.GetString(), type});
            return answer;
        });
    }
    // The former hook is back before `shown` is destroyed, as members go only after this body.
    ~ChunkBoxes() { platform::SetMessageBoxHook(previous); }
    std::vector<std::pair<std::wstring, UINT>> shown;
    platform::MessageBoxHook previous;
};

}  // namespace

TEST(ChunkInformationBoxes, EachChunkShowsWhatItHolds) {
    ChunkTree tree;
    tree.main->QuinTabStore()->FindModeId(L"Drive");
    tree.values->EintragEintragen(CEzakeweStore::CEintrag());
    tree.protocol->ProtokollEintragEintragen(ProtocolKey(L"Drive", L"Mic", L"RMS"), 1.5f, 2.5f, 0, L"", L"");
    tree.defects->BerichtEintragen(L"Kurz", 0);
    seatest::ReportRecorder reports;
    ChunkBoxes boxes(IDYES);
    // The order of these four calls fixes the indexes into boxes.shown. Each box is answered with
    // IDYES, although only the protocol's is checked for a yes and no question.
    tree.values->OnPopupDialog();
    tree.report->OnPopupDialog();
    tree.protocol->OnPopupDialog();
    tree.defects->OnPopupDialog();
    ASSERT_EQ(boxes.shown.size(), 4u);
    EXPECT_NE(boxes.shown[0].first.find(L"  1 Einträge"), std::wstring::npos) << boxes.shown[0].first;
    // rfind with position 0 can match only at the start, so this checks how the text begins.
    // Length and start are 0 because the tree was neither written nor read.
    EXPECT_EQ(boxes.shown[1].first.rfind(L"ReportStore Info:\nChunklänge: 0, Start im File: 0\n\n", 0), 0u);
    EXPECT_EQ(boxes.shown[2].first, L"ProtokollStore Info:\nChunklänge: 0, Start im File: 0\n\n1 Einträge geladen.\n"
                                    L"In Stdout ausgeben?");
    EXPECT_EQ(boxes.shown[2].second & MB_YESNO, UINT(MB_YESNO));
    // The lengths include the terminating null: 4 + 1 for "Kurz" and 1 + 1 for the "-" that stands
    // for a missing long report.
    EXPECT_EQ(boxes.shown[3].first, L"Berichtstexte:\n5 Zeichen kurzer Bericht,\n2 Zeichen langer Bericht.\n"
                                    L"No defect reports (test OK).\n\nKurz");
    // Answered yes: the lines of the protocol in the output window.
    ASSERT_EQ(reports.Reports().size(), 3u);
    EXPECT_EQ(reports.Reports()[0].text, L"ProtokollStore Inhalt:\n");
    // The key appears as mode, channel, location, instrument and parameter, followed by the first
    // two values with two decimals.
    EXPECT_EQ(reports.Reports()[1].text, L"Drive   Mic      Gear  Spektrum       RMS \t 1.50  2.50\n");

    // A chunk that stands under no main chunk has no base tables to name its records by.
    CEzakeweStore alone;
    alone.Create(L"EzakeweStore", nullptr);
    CReportStore lonely;
    lonely.Create(L"ReportStore", nullptr);
    // Four boxes from before and one from each Create.
    ASSERT_EQ(boxes.shown.size(), 6u);
    EXPECT_EQ(boxes.shown[4].first, L"EzakeweStore: MainChunk::QuinTabStore nicht gefunden!");
    EXPECT_EQ(boxes.shown[5].first, L"ReportStore: MainChunk::QuinTabStore nicht gefunden!");
    // The chunk can still be used as an object after the message, so a caller has to expect null
    // here.
    EXPECT_EQ(alone.BaseTables(), nullptr);
}
