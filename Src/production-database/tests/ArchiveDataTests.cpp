/*
 * Files trees of modules as rows of the archive table on SQLite and PostgreSQL, then reads them
 * back by SQL and through the table's own lookups and readers. A tree is built from plain modules
 * and from stores that carry a chosen start position and a flag for received data. Registration
 * adds one row for the whole archive, if asked to, and one for each store that received data. A
 * store's offset is the archive's position in the target plus the store's start, less the position
 * of the main chunk in the source. The remaining tests cover replacing, rolling back and querying
 * these rows.
 */
#include "HolletTestSupport.h"

#include "production-database/ArchiveDataTable.h"
#include "production-database/TemporaryTable.h"

#include "archive/CurveStore.h"

#include "module-framework/Module.h"

#include <algorithm>
#include <cstdint>

using namespace holletest;

namespace {

// A curve chunk as the reader leaves it: its position in the source file and whether its data
// arrived.
class PlacedStore : public CCurveStore {
public:
    // The key is spread over the store's own fields, from which registration has to put the
    // quinter together again. The last two arguments stand in for what reading a real file would
    // have left behind.
    PlacedStore(const wchar_t* name, const CQuinterMFC& key, uint64_t start, bool received) {
        SetName(name);
        SetMode(key.Mode());
        SetChan(key.Channel());
        SetLocation(key.Location());
        SetInstrument(key.Instrument());
        SetParameter(key.Parameter());
        SetSensor(key.Sensor());
        m_startInFile = start;
        DatenErhaltenIntern() = received;
    }
};

// The caller owns the returned module: the tests either hold it in a unique_ptr or hand it to a
// parent through AddModule.
CModule* Plain(const wchar_t* name) {
    auto* module = new CModule;
    module->SetName(name);
    return module;
}

const CQuinterMFC kRunA(L"Run", L"Ch1", L"Loc", L"Spectrum", L"Max", L"");
// Shares its mode with kRunA but differs in channel, which lets the tests tell quinters from
// modes. Its sensor is stored together with the channel, as "Ch2,S7".
const CQuinterMFC kRunB(L"Run", L"Ch2", L"", L"Order", L"Rms", L"S7");
const CQuinterMFC kIdle(L"Idle", L"Ch1", L"Loc", L"Spectrum", L"Max", L"");
const CQuinterMFC kNoMode(L"", L"Ch3", L"", L"Level", L"", L"");

class ArchiveData : public HolletTest {
protected:
    // The rows of the ident as module name, quinter's mode/channel, file and offset, sorted.
    std::vector<std::wstring> Filed(long ident) {
        // The whole-archive row refers to no store module and no quinter. The left joins keep it
        // in the result, and COALESCE shows the missing texts as "-".
        return Rows(L"SELECT COALESCE(s.\"Name\", '-'), COALESCE(q.\"Mode\", '-') || '/' || COALESCE(q.\"Channel\", "
                    L"'-'), f.\"Name\", a.\"Offset\" FROM \"ArchiveData\" a JOIN \"Files\" f ON f.\"ID\" = "
                    L"a.\"FkFilename\" LEFT JOIN \"StoreModules\" s ON s.\"ID\" = a.\"FkStoreModule\" LEFT JOIN "
                    L"\"Quinters\" q ON q.\"Id\" = a.\"FkQuinter\" WHERE a.\"FkIdent\" = " +
                    std::to_wstring(ident) + L" ORDER BY 1, 2, 4");
    }

    // Root "Archive" with a plain container holding two stores, one store without data and a
    // third store directly below the root: the chunks start at 5000, 6000, 7000 and 9000.
    static CModule* Tree() {
        // Stores sit at two depths, so registration has to walk into the container as well as look
        // directly below the root.
        CModule* root = Plain(L"Archive");
        CModule* container = Plain(L"Curves");
        container->AddModule(new PlacedStore(L"CurveA", kRunA, 5000, true));
        container->AddModule(new PlacedStore(L"CurveB", kRunB, 6000, true));
        container->AddModule(new PlacedStore(L"Unread", kIdle, 7000, false));
        root->AddModule(container);
        root->AddModule(new PlacedStore(L"CurveC", kIdle, 9000, true));
        return root;
    }
};

TEST_P(ArchiveData, AnArchiveIsFiledWithItsWholeRowAndOneRowPerStoreThatReceivedData) {
    std::unique_ptr<CModule> root(Tree());
    CArchiveDataTable table(m_settings);
    // Archive written at 1000 into the target; its main chunk stood at 200 in the source.
    table.ArchivVerzeigern(root.get(), L"2026/bench1.mzq", 7, 1000, 200, true);
    // CurveA started at 5000 in the source, so it is filed at 1000 + 5000 - 200 = 5800; CurveB and
    // CurveC follow with 6800 and 9800. The archive's own row holds the plain 1000, and Unread has
    // no row.
    EXPECT_EQ(Filed(7), (std::vector<std::wstring>{
                            L"-|-/-|2026/bench1.mzq|1000", L"CurveA|Run/Ch1|2026/bench1.mzq|5800",
                            L"CurveB|Run/Ch2,S7|2026/bench1.mzq|6800", L"CurveC|Idle/Ch1|2026/bench1.mzq|9800"}));
}

TEST_P(ArchiveData, OffsetsPastFourGibibytesAreStoredWhole) {
    std::unique_ptr<CModule> root(Plain(L"Archive"));
    root->AddModule(new PlacedStore(L"CurveA", kRunA, 5000, true));
    CArchiveDataTable table(m_settings);
    // This is 5368709132, beyond the 4294967295 that 32 bits can hold. Cut to 32 bits it would
    // become 1073741836, so a narrowing anywhere on the way to the column or back changes the
    // result.
    const uint64_t at = (uint64_t{5} << 30) + 12;
    table.ArchivVerzeigern(root.get(), L"big.mzq", 3, at, 200, true);
    EXPECT_EQ(Filed(3), (std::vector<std::wstring>{L"-|-/-|big.mzq|" + std::to_wstring(at),
                                                   L"CurveA|Run/Ch1|big.mzq|" + std::to_wstring(at + 4800)}));
    std::pair<CString, uint64_t> found;
    ASSERT_TRUE(table.GetArchiveAndOffset(found, 3, kRunA, L"CurveA"));
    EXPECT_EQ(found.second, at + 4800);
}

TEST_P(ArchiveData, ARegistrationReplacesTheIdentsRowsAndWithoutWholeKeepsTheArchiveRow) {
    CArchiveDataTable table(m_settings);
    std::unique_ptr<CModule> first(Tree());
    table.ArchivVerzeigern(first.get(), L"a.mzq", 7, 1000, 200, true);
    table.ArchivVerzeigern(first.get(), L"a.mzq", 8, 0, 0, true);
    std::unique_ptr<CModule> second(Plain(L"Archive"));
    second->AddModule(new PlacedStore(L"CurveD", kRunA, 300, true));
    // With false as the last argument the earlier whole-archive row stays, still naming a.mzq,
    // while the store rows are replaced. CurveD lands at 50 + 300 - 100 = 250.
    table.ArchivVerzeigern(second.get(), L"b.mzq", 7, 50, 100, false);
    EXPECT_EQ(Filed(7), (std::vector<std::wstring>{L"-|-/-|a.mzq|1000", L"CurveD|Run/Ch1|b.mzq|250"}));
    table.ArchivVerzeigern(second.get(), L"b.mzq", 7, 50, 100, true);
    // With true the archive row is replaced too, so nothing of a.mzq remains for this measurement.
    EXPECT_EQ(Filed(7), (std::vector<std::wstring>{L"-|-/-|b.mzq|50", L"CurveD|Run/Ch1|b.mzq|250"}));
    // The other measurement is untouched.
    EXPECT_EQ(Filed(8).size(), 4u);
}

TEST_P(ArchiveData, ATreeWithoutStoresThatReceivedDataGivesOnlyTheArchiveRow) {
    std::unique_ptr<CModule> root(Plain(L"Archive"));
    root->AddModule(new PlacedStore(L"Unread", kRunA, 5000, false));
    CArchiveDataTable table(m_settings);
    table.ArchivVerzeigern(root.get(), L"a.mzq", 4, 10, 0, true);
    EXPECT_EQ(Filed(4), (std::vector<std::wstring>{L"-|-/-|a.mzq|10"}));
}

TEST_P(ArchiveData, AFailingRegistrationLeavesTheEarlierRows) {
    CArchiveDataTable table(m_settings);
    std::unique_ptr<CModule> first(Tree());
    table.ArchivVerzeigern(first.get(), L"a.mzq", 7, 1000, 200, true);
    const std::vector<std::wstring> before = Filed(7);
    // The second store's name cannot be entered: its table is away.
    std::unique_ptr<CModule> bad(Plain(L"Archive"));
    bad->AddModule(new PlacedStore(L"CurveA", kRunA, 5000, true));
    bad->AddModule(new PlacedStore(L"CurveE", kRunB, 5000, true));
    // CurveA is known from the first registration, but CurveE is new and needs the table that is
    // now renamed.
    table.ExecuteSqlCommand(L"ALTER TABLE [StoreModules] RENAME TO [Away]");
    EXPECT_THROW(table.ArchivVerzeigern(bad.get(), L"b.mzq", 7, 0, 0, true), CDatabaseAccessorException);
    // The name has to be restored before the check, because Filed joins StoreModules.
    table.ExecuteSqlCommand(L"ALTER TABLE [Away] RENAME TO [StoreModules]");
    EXPECT_EQ(Filed(7), before);
    // An archive name the Files column cannot hold is refused before anything is written.
    std::unique_ptr<CModule> plain(Plain(L"Archive"));
    EXPECT_THROW(table.ArchivVerzeigern(plain.get(), CString(L'f', 256), 7, 0, 0, true), CDatabaseAccessorException);
    EXPECT_EQ(Filed(7), before);
    // The table works on afterwards.
    table.ArchivVerzeigern(plain.get(), L"c.mzq", 7, 5, 0, true);
    EXPECT_EQ(Filed(7), (std::vector<std::wstring>{L"-|-/-|c.mzq|5"}));
}

TEST_P(ArchiveData, LookupsAnswerTheFiledRowsAndFalseForWhatIsUnknown) {
    std::unique_ptr<CModule> root(Tree());
    CArchiveDataTable table(m_settings);
    table.ArchivVerzeigern(root.get(), L"a.mzq", 7, 1000, 200, true);
    // Filled with other values beforehand, so that a lookup which answers true without setting the
    // result is noticed.
    std::pair<CString, uint64_t> found{L"old", 1};
    ASSERT_TRUE(table.GetArchiveAndOffset(found, 7, kRunB, L"CurveB"));
    // The offset is 1000 + 6000 - 200 = 6800.
    EXPECT_EQ(found, (std::pair<CString, uint64_t>{L"a.mzq", 6800}));
    // Both the module and the quinter are filed for measurement 7, but in different rows; a hit
    // needs them in the same one.
    EXPECT_FALSE(table.GetArchiveAndOffset(found, 7, kRunB, L"CurveA"));    // module and quinter apart
    EXPECT_FALSE(table.GetArchiveAndOffset(found, 7, kNoMode, L"CurveB"));  // unknown quinter
    EXPECT_FALSE(table.GetArchiveAndOffset(found, 7, kRunB, L"Nowhere"));   // unknown module
    EXPECT_FALSE(table.GetArchiveAndOffset(found, 99, kRunB, L"CurveB"));   // unknown measurement
    // The failed lookups left the result of the last successful one in place.
    EXPECT_EQ(found, (std::pair<CString, uint64_t>{L"a.mzq", 6800}));

    EXPECT_TRUE(table.HasStoreModule(L"CurveC"));
    // A store without data does not get its name entered.
    EXPECT_FALSE(table.HasStoreModule(L"Unread"));
    const long id = table.AddStoreModule(L"Extra");
    EXPECT_GT(id, 0);
    // Adding a known name returns the existing id instead of making a second row.
    EXPECT_EQ(table.AddStoreModule(L"Extra"), id);

    // Quinters are appended; a measurement without rows leaves the list.
    std::list<CQuinterMFC> quinters{kNoMode};
    // The return value is the size of the list, counting what it held before the call, and not the
    // number of quinters added.
    EXPECT_EQ(table.GetQuinterList(quinters, 99), 1u);
    // The whole-archive row's number 0 names no quinter: the list is emptied.
    EXPECT_EQ(table.GetQuinterList(quinters, 7), 0u);
    EXPECT_TRUE(quinters.empty());
    table.ArchivVerzeigern(root.get(), L"a.mzq", 7, 1000, 200, false);
    // Registering with false kept the earlier whole-archive row, which has store module number 0.
    // Once it is deleted, the three store rows remain and each gives one quinter.
    table.ExecuteSqlCommand(L"DELETE FROM [ArchiveData] WHERE [FkStoreModule] = 0");
    EXPECT_EQ(table.GetQuinterList(quinters, 7), 3u);
    std::vector<CQuinterMFC> sorted(quinters.begin(), quinters.end());
    // Both sides are sorted, so the test does not depend on the order in which the quinters
    // arrive.
    std::sort(sorted.begin(), sorted.end());
    std::vector<CQuinterMFC> expected{kRunA, kRunB, kIdle};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sorted, expected);
}

TEST_P(ArchiveData, TheModeReaderGivesEachNonEmptyModeOnce) {
    std::unique_ptr<CModule> root(Tree());
    root->AddModule(new PlacedStore(L"Level", kNoMode, 9500, true));
    CArchiveDataTable table(m_settings);
    table.ArchivVerzeigern(root.get(), L"a.mzq", 7, 0, 0, true);
    auto reader = table.GetModeReader(7);
    std::vector<CString> modes;
    for (bool more = !reader->Empty(); more; more = reader->MoveNext())
        modes.push_back(reader->Mode());
    std::sort(modes.begin(), modes.end());
    // Run belongs to two stores but is given once, and the store with kNoMode adds nothing
    // although it has a row.
    EXPECT_EQ(modes, (std::vector<CString>{L"Idle", L"Run"}));
    // The count still holds after the reader has been walked to its end.
    EXPECT_EQ(reader->Rows(), 2);

    std::unique_ptr<CModule> blank(Plain(L"Archive"));
    blank->AddModule(new PlacedStore(L"Level", kNoMode, 10, true));
    table.ArchivVerzeigern(blank.get(), L"a.mzq", 8, 0, 0, true);
    // Measurement 8 has rows, but none with a mode to give.
    EXPECT_TRUE(table.GetModeReader(8)->Empty());
    EXPECT_EQ(table.GetModeReader(8)->Rows(), 0);
}

TEST_P(ArchiveData, ThePartReaderDeliversEveryRowOfTheSetsMeasurements) {
    std::unique_ptr<CModule> root(Tree());
    CArchiveDataTable table(m_settings);
    table.ArchivVerzeigern(root.get(), L"a.mzq", 7, 1000, 200, true);
    table.ArchivVerzeigern(root.get(), L"b.mzq", 8, 0, 0, true);
    table.ArchivVerzeigern(root.get(), L"c.mzq", 9, 0, 0, true);
    CTemporaryTable set(m_settings, L"Parts");
    {
        // This reader ends with its block, before the set is filled; the filled set is read by a
        // new one.
        CMeasurementPartReader reader(set, table);
        EXPECT_TRUE(reader.Empty());
        EXPECT_EQ(reader.Rows(), 0);
    }
    set.AddNewRow(7);
    set.AddNewRow(9);
    CMeasurementPartReader reader(set, table);
    std::vector<std::wstring> rows;
    for (bool more = !reader.Empty(); more; more = reader.MoveNext()) {
        // For a whole-archive row the quinter comes back with an empty mode and the store module
        // is empty too, which gives lines such as "7|||1000".
        const CQuinterMFC quinter = reader.Quinter();
        rows.push_back(std::to_wstring(reader.Ident()) + L"|" + reader.StoreModule().GetString() + L"|" +
                       quinter.Mode().GetString() + L"|" + std::to_wstring(reader.Offset()));
    }
    // Measurement 8 is filed but not in the set, so its rows are missing here. The offsets of 9
    // equal the start positions, since both of its base positions were 0.
    std::vector<std::wstring> expected{L"7|||1000", L"7|CurveA|Run|5800", L"7|CurveB|Run|6800", L"7|CurveC|Idle|9800",
                                       L"9|||0",    L"9|CurveA|Run|5000", L"9|CurveB|Run|6000", L"9|CurveC|Idle|9000"};
    std::sort(rows.begin(), rows.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(rows, expected);
}

INSTANTIATE_TEST_SUITE_P(Backends, ArchiveData, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         platform::db::testing::BackendName);

}  // namespace
