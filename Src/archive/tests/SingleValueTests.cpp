#include "CairnelTestSupport.h"
#include "ChunkStoreTestSupport.h"
#include "SeaTestSupport.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "Dunmere/Lake.h"
#include "Dunmere/QtParamInstance.h"
#include "evaluation/QEvValueStore.h"
#include "evaluation/ResultShop.h"
#include "module-framework/TestRunState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace cairnel_test;

namespace {

// A parameter database of two test steps, one instrument parameter and two defect definitions;
// the default value store and result shop.
class StoreFillTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto lake = TempPath("fill.lake");
        WriteBytes(lake, Bytes("\xEF\xBB\xBF<DbDesign.CacheVersion>: 215\n<DbDesign.CacheMinorVersion>: 1\n"
                               "<TMode>: {\n\t1 Drive\n\t2 Coast\n}\n"
                               "<TInstrumentParam>: {\n\t150 1001 RMS 2 0 0\n\t151 1001 Max 2 0 0\n}\n"
                               "<TErrorCode>: {\n\t17 170 \"Zu laut\" 5 2 0\n\t18 180 \"Klappern\" 9 2 0\n}\n"));
        CParameterLake::Lake().clear();
        ASSERT_TRUE(CParameterLake::Lake().read(CString(lake.c_str())));
        ASSERT_TRUE(m_instance.ReadTablesFromCandidateLake());
        static_cast<CResultShop_SequencerInterface&>(m_shop).OnInsertCandidate();
        CEvStoreServer<CQEvValueStore>::Object().RegisterDefault(nullptr, &m_values);
        CEvStoreServer<CResultShop>::Object().RegisterDefault(nullptr, &m_shop);
        m_strategy = McGetSpeicherstrategie();
        McSetSpeicherstrategie(1);
        ChunkFillTables();
    }
    void TearDown() override {
        McSetSpeicherstrategie(m_strategy);
        CEvStoreServer<CQEvValueStore>::Object().Release(-1);
        CEvStoreServer<CResultShop>::Object().Release(-1);
        m_instance.PurgeTables();
        CParameterLake::Lake().clear();
    }

    static std::vector<uint8_t> Bytes(std::string const& text) { return {text.begin(), text.end()}; }
    void ChunkFillTables() { m_tree.main->MessungDatenSetzen(1700000000, L"Typ", L"Basis", L"P1", L"SN-1"); }
    // A quantity whose storage mask is `mask`.
    void Value(QClavis const& key, float value, float limit, int mask, CMeasuringUnit const& unit) {
        auto& storage = const_cast<CQUniqueTable<QClavis, QVIpParamAndStore>&>(m_instance.IpParamAndStore());
        QVIpParamAndStore row;
        row.StoreMask = mask;
        storage.insert({key, row});
        m_values.InsertSValue(key, QEvStoreSValue(value, 100.0f, QVInstrumentParam::evalNone, limit, 0.5f), unit, 1);
    }
    void History(QClavis const& key, int sequence, float value) {
        auto& history = const_cast<SValueHistoryTable&>(m_values.SingleValueMapSectionHistory());
        QIdx7 index(key.part[0], key.part[1], key.part[2], key.part[3], key.part[4], key.part[5], sequence);
        history.insert({index, QEvStoreSValue(value, 0.0f, QVInstrumentParam::evalNone, 0.0f, 0.0f)});
    }

    seatest::ReportRecorder m_reports;
    seatest::ScopedSeas m_seas;
    CQtParamInstance m_instance;
    CQEvValueStore m_values;
    CResultShop m_shop;
    ChunkTree m_tree;
    unsigned m_strategy = 0;
};

CEzakeweStore::CEintrag SingleRecord(int mode, int channel, int sensor) {
    CEzakeweStore::CEintrag entry;
    entry.mode = mode;
    entry.instrument = 0;
    entry.channel = channel;
    entry.location = 0;
    entry.parameter = 0;
    entry.sensor = sensor;
    return entry;
}

}  // namespace

TEST_F(StoreFillTest, SingleValuesOfTheStoredQuantitiesWithTheirHistory) {
    const QClavis drive(1, 1001, 3, 4, 150, -1);
    Value(drive, 2.5f, 3.0f, 1, CMeasuringUnit(CMeasuringUnit::muPascal));
    Value(QClavis(2, 1001, 3, 4, 151, 6), 1.0f, std::numeric_limits<float>::quiet_NaN(), 3, CMeasuringUnit());
    // Not stored under strategy 1.
    Value(QClavis(2, 1001, 3, 4, 150, -1), 9.0f, 1.0f, 2, CMeasuringUnit());
    for (int sequence : {4, 5, 6})
        History(drive, sequence, float(sequence));

    CEzakeweStore& store = *m_tree.values;
    store.FillDataContent(nullptr, 2);
    ASSERT_EQ(store.Anzahl(), 4u);
    EXPECT_TRUE(store.HasData());
    EXPECT_EQ(store.EintragMode(0), L"Drive");
    EXPECT_EQ(store.EintragParameter(0), L"RMS");
    EXPECT_EQ(store.Eintrag(0).instrument, 1001);
    EXPECT_EQ(store.Eintrag(0).channel, 3);
    EXPECT_EQ(store.Eintrag(0).sensor, -1);
    EXPECT_FLOAT_EQ(store.EintragWert(0), 2.5f);
    EXPECT_FLOAT_EQ(store.EintragGrenze(0), 3.0f);
    EXPECT_FLOAT_EQ(store.EintragPosition(0), 100.0f);
    EXPECT_FLOAT_EQ(store.EintragLernmittel(0), 0.5f);
    EXPECT_EQ(store.EintragEinheit(0), CMeasuringUnit(CMeasuringUnit::muPascal).prefixunit(false));
    EXPECT_EQ(store.EintragMode(1), L"Coast");
    EXPECT_EQ(store.EintragParameter(1), L"Max");
    EXPECT_EQ(store.Eintrag(1).sensor, 6);
    // The NaN limit is stored as 0 and reported once, naming the quantity.
    EXPECT_FLOAT_EQ(store.EintragGrenze(1), 0.0f);
    const auto illegal = m_reports.Containing(L"has illegal values");
    ASSERT_EQ(illegal.size(), 1u);
    EXPECT_NE(illegal[0].text.find(L"Coast"), std::wstring::npos) << illegal[0].text;
    EXPECT_EQ(illegal[0].category, PrWin::CatDebugging);
    // The newest earlier value first.
    EXPECT_EQ(store.EintragMode(2), L"Drive [1]");
    EXPECT_EQ(store.Eintrag(2).history, 1u);
    EXPECT_FLOAT_EQ(store.EintragWert(2), 6.0f);
    EXPECT_EQ(store.EintragMode(3), L"Drive [2]");
    EXPECT_FLOAT_EQ(store.EintragWert(3), 5.0f);

    store.FillDataContent(nullptr, 0);
    EXPECT_EQ(store.Anzahl(), 2u);
    CEvStoreServer<CQEvValueStore>::Object().Release(-1);
    store.FillDataContent(nullptr, 2);
    EXPECT_EQ(store.Anzahl(), 0u);
    EXPECT_FALSE(store.HasData());
}

TEST_F(StoreFillTest, DefectEntriesOfTheResultShopWithTheirReport) {
    const QClavis first(1, 1001, 3, 4, 150, -1);
    const QClavis second(2, 1001, 3, 4, 151, -1);
    const QClavis third(2, 1001, 3, 4, 150, -1);
    Value(first, 2.5f, 3.0f, 1, CMeasuringUnit(CMeasuringUnit::muPascal));
    m_shop.AddErrorEntry(first, 17, 2.5f, 3.0f, 0.5f, 100.0f);
    m_shop.AddErrorEntry(second, 99, 1.0f, 0.5f, 0.25f, 7.0f);
    m_shop.AddErrorEntry(third, 18, 4.0f, 2.0f, 1.0f, 8.0f);

    CReportStore& store = *m_tree.report;
    store.FillDataContent();
    ASSERT_EQ(store.Anzahl(), 3u);
    EXPECT_EQ(store.EintragCode(0), 17);
    EXPECT_EQ(store.EintragText(0), L"Zu laut");
    EXPECT_EQ(store.Eintrag(0).definition, 170);
    EXPECT_EQ(store.EintragMode(0), L"Drive");
    EXPECT_EQ(store.EintragParameter(0), L"RMS");
    EXPECT_FLOAT_EQ(store.EintragLernmittel(0), 0.5f);
    EXPECT_FLOAT_EQ(store.EintragPosition(0), 100.0f);
    EXPECT_EQ(store.EintragEinheit(0), CMeasuringUnit(CMeasuringUnit::muPascal).prefixunit(false));
    std::vector<int> codes;
    for (unsigned i = 0; i < store.Anzahl(); ++i)
        codes.push_back(store.EintragCode(i));
    // The result shop's order by test step.
    EXPECT_EQ(codes, (std::vector<int>{17, 18, 99}));
    const unsigned undefined = unsigned(std::find(codes.begin(), codes.end(), 99) - codes.begin());
    EXPECT_EQ(store.EintragText(undefined), L"Defect code 99 undefined.");
    EXPECT_EQ(store.Eintrag(undefined).definition, 99);
    // The report: the heading, then one line per entry.
    const CString heading =
        m_tree.main->ZeitText() + L" P1 Typ [Basis] SN-1 >> " + m_tree.main->BewertungText() + L"\r\n";
    EXPECT_EQ(store.Berichtstext().Left(heading.GetLength()), heading);
    EXPECT_NE(store.Berichtstext().Find(L"  17 Drive Zu laut"), -1) << store.Berichtstext().GetString();

    // By priority: definition 18 (priority 9) before 17 (priority 5).
    CSeaBase::MessagesSea()->LookupSetBool(L"SortDefectsByPriority", true);
    store.FillDataContent();
    ASSERT_EQ(store.Anzahl(), 3u);
    EXPECT_EQ(store.EintragCode(0), 18);
    EXPECT_EQ(store.EintragCode(1), 17);
    EXPECT_EQ(store.EintragCode(2), 99);

    m_shop.DismissErrors();
    store.FillDataContent();
    EXPECT_EQ(store.Anzahl(), 0u);
    EXPECT_FALSE(store.HasData());
    EXPECT_EQ(store.Berichtstext(), heading);
    CString lines;
    store.FehlerberichtErstellen(lines);
    EXPECT_EQ(lines, L"No defect reports (test OK).");
}

TEST_F(StoreFillTest, DefectEntriesWrittenWithNumbersAndTextsTheFieldsHold) {
    CReportStore& store = *m_tree.report;
    CReportStore::CEintrag entry;
    entry.code = 5;
    entry.value = std::numeric_limits<float>::quiet_NaN();
    entry.limit = 2;
    entry.text = CString(std::wstring(100, L'x').c_str());
    store.EintragEintragen(entry);
    entry.text = CString(std::wstring(60, L'ä').c_str());
    store.EintragEintragen(entry);
    EXPECT_EQ(store.EintragText(0).GetLength(), 79);
    const auto path = TempPath("report-nan.mzq");
    {
        CFile file(CString(path.c_str()), CFile::modeCreate | CFile::modeWrite);
        m_tree.main->WriteChunk(file, 1);
        m_tree.main->CStoreModule::EndChunk(file);
    }
    EXPECT_EQ(m_reports.Containing(L"has illegal numbers").size(), 2u);
    EXPECT_FLOAT_EQ(store.EintragWert(0), 0.0f);
    auto read = ChunkReadAll(path, true);
    ASSERT_EQ(read.size(), 1u);
    CReportStore const& back = *read[0]->report;
    ASSERT_EQ(back.Anzahl(), 2u);
    EXPECT_FLOAT_EQ(back.EintragWert(0), 0.0f);
    EXPECT_FLOAT_EQ(back.EintragGrenze(0), 2.0f);
    EXPECT_EQ(back.EintragText(0), CString(std::wstring(79, L'x').c_str()));
    // Two bytes a character: 39 of them fit the 79 bytes.
    EXPECT_EQ(back.EintragText(1), CString(std::wstring(39, L'ä').c_str()));
    EXPECT_EQ(back.EintragEinheit(0), L"");
}

TEST(SingleValues, SortedByTheCallersIdsOfTheirNames) {
    ChunkTree tree;
    CQuinTabBaseStore& tables = *tree.main->QuinTabStore();
    tables.FindModeId(L"A");
    tables.FindModeId(L"B");
    tables.FindChannelId(L"Mic");
    tables.FindChannelId(L"Acc");
    tables.FindSensorId(L"S1");
    CEzakeweStore& store = *tree.values;
    store.EintragEintragen(SingleRecord(0, 0, 0));
    store.EintragEintragen(SingleRecord(1, 1, -1));
    store.EintragEintragen(SingleRecord(0, 1, -1));
    store.EintragEintragen(SingleRecord(1, 0, -1));
    EXPECT_STREQ(store.EintragChanPlusSensor(0u), L"Mic,S1");
    EXPECT_STREQ(store.EintragChanPlusSensor(1u), L"Acc");
    EXPECT_EQ(store.EintragSortierVergleich(&store.Eintrag(0), &store.Eintrag(1)), 0) << "no maps: all equal";

    CIdNameDoubleMap maps[5];
    maps[0].insert(1, L"A");
    maps[0].insert(0, L"B");
    maps[1].insert(0, L"Acc");
    maps[1].insert(1, L"Mic");
    maps[1].insert(2, L"Mic,S1");
    store.EintraegeSortieren(maps);
    std::vector<std::wstring> order;
    for (unsigned i = 0; i < store.Anzahl(); ++i)
        order.push_back(std::wstring(store.EintragMode(i).GetString()) + L"/" + store.EintragChanPlusSensor(i));
    EXPECT_EQ(order, (std::vector<std::wstring>{L"B/Acc", L"B/Mic", L"A/Acc", L"A/Mic,S1"}));
    EXPECT_STREQ(store.DumpEintragRDb(&store.Eintrag(0)), L"[0] [0] [-1] [-1] [-1] = B / Acc /  /  / ");
    EXPECT_STREQ(store.DumpEintrag(&store.Eintrag(3)), L"A [0]  [0] Mic [0]  [0]  [0] S1 [0]");
}

TEST(SingleValues, ContentDumpShowsAtMostFiftyRecords) {
    seatest::ReportRecorder reports;
    ChunkTree tree;
    tree.main->QuinTabStore()->FindModeId(L"Drive");
    for (int i = 0; i < 70; ++i)
        tree.values->EintragEintragen(SingleRecord(0, -1, -1));
    tree.values->DumpContent(false);
    const auto lines = reports.Reports();
    ASSERT_EQ(lines.size(), 52u);
    EXPECT_EQ(lines.front().text, L"Einzahlkennwert-Store (Auszug): -----------------------\n");
    EXPECT_EQ(lines.back().text, L"----------------------------------------\n");
    EXPECT_EQ(lines[1].text.rfind(L"Drive [0]", 0), 0u) << lines[1].text;
}
