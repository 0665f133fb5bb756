// The readers of a set's measurements, walked side by side as a viewer does, against a Python
// merge of the exported tables; the mode groups; the column descriptions; the archive
// locations.

#include "SearchTestSupport.h"

#include "production-database/MainDataQueries.h"
#include "production-database/TemporaryTable.h"

#include "platform/core/CodePage.h"

#include <algorithm>

using namespace holletest;

namespace {

// Walk relies on what these tests prove one by one: the readers of one set deliver their rows in
// the same order, and a reader may have no row for a measurement.
class MeasurementReaders : public SearchTest {
protected:
    // The set of the idents.
    std::unique_ptr<CTemporaryTable> SetOf(const std::vector<long>& idents, const wchar_t* prefix = L"Readers") {
        auto set = std::make_unique<CTemporaryTable>(m_settings, prefix);
        auto inserter = set->GetBatchInserter();
        for (long ident : idents)
            set->AddNewRow(ident);
        inserter.Flush();
        return set;
    }

    // One line per measurement as search_fixture.py's "walk" gives it.
    std::vector<std::wstring> Walk(CMainDataTable& table, CTemporaryTable& set) {
        // This reader leads and has a row for each measurement. The ones below follow it and move
        // on only when their current ident is the leader's, so a missing or differently ordered
        // row in the leader would leave them stuck.
        auto [reader, columns] = table.GetMeasurementReader(set);
        CMainDataTable::CAdditionalReader keys[] = {
            table.GetAdditionalColumn(set, CIdNamePair(1, L"Operator", CMember::ADDITIONAL_KEY)),
            table.GetAdditionalColumn(set, CIdNamePair(2, L"Shift", CMember::ADDITIONAL_KEY))};
        auto modes = table.GetModeColumn(set);
        // Tells for each key reader whether its current row is still valid.
        bool keyMore[2] = {!keys[0].first->Empty(), !keys[1].first->Empty()};
        // For the modes, Empty() means that no group follows the loaded one. A set with a single
        // group is therefore Empty() from the start, and only its nonzero ident shows that there
        // is something to deliver.
        bool modesMore = !modes->Empty() || modes->m_ident != 0;
        std::vector<std::wstring> lines;
        for (bool more = !reader->Empty(); more; more = reader->MoveNext()) {
            const long ident = columns->m_ident.m_value;
            std::wstring line = std::to_wstring(ident) + L"|" + columns->m_serial.m_value.GetString() + L"|" +
                                CDatabaseColumnTime::SqlText(columns->m_time.m_value).GetString();
            for (const CDatabaseColumnString* name :
                 {&columns->m_typeName, &columns->m_baseTypeName, &columns->m_benchName, &columns->m_factoryName,
                  &columns->m_resultName, &columns->m_testKindName, &columns->m_ordinal})
                line += L"|" + std::wstring(name->m_value.GetString());
            line += L"|" + std::wstring(columns->m_thisLastText.m_value.GetString());
            for (int k = 0; k < 2; ++k) {
                std::wstring values;
                // One measurement may have several values of a key, and they are joined with
                // commas. The flag is tested first because the ident column says nothing once the
                // reader has ended.
                while (keyMore[k] && keys[k].second->m_ident.m_value == ident) {
                    values += (values.empty() ? L"" : L",") + std::wstring(keys[k].second->m_value.m_value.GetString());
                    keyMore[k] = keys[k].first->MoveNext();
                }
                line += L"|" + values;
            }
            std::wstring group;
            if (modesMore && modes->m_ident == ident) {
                // The text is copied before MoveNext loads the next group over it.
                group = modes->m_modes.GetString();
                // Empty() has to be asked before the step. With groups for 5 and 7, it is false at
                // 5, so the walk goes on and MoveNext loads 7; at 7 it is true and this group is
                // the last. Asked after the step, it would already be true at 5 and the group of 7
                // would be lost.
                modesMore = !modes->Empty() || modes->m_ident != ident;
                modes->MoveNext();
            }
            line += L"|" + group;
            lines.push_back(line);
        }
        return lines;
    }
};

TEST_P(MeasurementReaders, WalkedSideBySideTheyEqualAMergeOnTimeAndIdent) {
    // A measurement whose type, bench and result have no rows in their id tables is delivered
    // with empty names, so that the readers beside it do not stall on its ident.
    Rows(L"UPDATE \"MainData\" SET \"Type\" = 99, \"TestBench\" = 98, \"Result\" = 97 WHERE \"PkIdent\" = 42");
    std::vector<long> idents;
    // Takes every third ident: 1, 4, 7 and so on. 42 is not among them, so adding it below makes
    // no duplicate.
    for (long ident = 1; ident <= kMeasurements; ident += 3)
        idents.push_back(ident);
    idents.push_back(42);
    auto set = SetOf(idents);
    CMainDataTable table(m_settings);
    std::vector<std::wstring> walked;
    // Caught here so that the failure shows the database's own message.
    try {
        walked = Walk(table, *set);
    } catch (const CDatabaseAccessorException& failure) {
        FAIL() << Narrow(failure.ErrorMessage());
    }
    const auto expected = Walked(idents);
    ASSERT_EQ(walked.size(), idents.size());
    EXPECT_EQ(walked, expected);
    const auto odd =
        std::find_if(walked.begin(), walked.end(), [](const std::wstring& line) { return line.starts_with(L"42|"); });
    // Guards the dereference in the next line.
    ASSERT_NE(odd, walked.end());
    // The type name is the field before the base type name, so an empty one leaves two bars
    // directly before "Base".
    EXPECT_NE(odd->find(L"||Base"), std::wstring::npos) << platform::WideToUtf8(*odd);
}

TEST_P(MeasurementReaders, AnEmptySetGivesReadersEmptyAtOnce) {
    auto set = SetOf({});
    CMainDataTable table(m_settings);
    EXPECT_TRUE(table.GetMeasurementReader(*set).first->Empty());
    EXPECT_TRUE(table.GetAdditionalColumn(*set, CIdNamePair(1, L"", CMember::ADDITIONAL_KEY)).first->Empty());
    auto modes = table.GetModeColumn(*set);
    EXPECT_TRUE(modes->Empty());
    // Ident 0 stands for no group; Walk depends on this to tell an empty set from a single group.
    EXPECT_EQ(modes->m_ident, 0);
    EXPECT_EQ(modes->m_modes, CString());
    // The mode column's MoveNext answers true at the end, the reverse of the measurement reader's,
    // where true means that there is another row.
    EXPECT_TRUE(modes->MoveNext());
}

TEST_P(MeasurementReaders, ModeGroupsJoinTheModesOfOneMeasurement) {
    // Clears the modes these two measurements may have from the test data, so that only the rows
    // inserted next count.
    Rows(L"DELETE FROM \"ModesPerMeasurement\" WHERE \"FkIdent\" IN (5, 7)");
    Rows(L"INSERT INTO \"ModesPerMeasurement\" (\"FkIdent\", \"FkMode\") VALUES (5, 1), (5, 2), (7, 1)");
    auto set = SetOf({5, 7});
    CMainDataTable table(m_settings);
    auto modes = table.GetModeColumn(*set);
    EXPECT_EQ(modes->m_ident, 5);
    // Mode 1 is Run-up, as the group of ident 7 shows, so the names are not joined in the order of
    // the mode numbers.
    EXPECT_EQ(modes->m_modes, CString(L"Coast,Run-up"));
    // The group of ident 7 is still to come.
    EXPECT_FALSE(modes->Empty());
    // The last group loads and already answers the end; a further step keeps it.
    EXPECT_TRUE(modes->MoveNext());
    EXPECT_EQ(modes->m_ident, 7);
    EXPECT_EQ(modes->m_modes, CString(L"Run-up"));
    // A step past the end is allowed: it answers the end again and leaves the last group loaded.
    EXPECT_TRUE(modes->MoveNext());
    EXPECT_EQ(modes->m_ident, 7);
    EXPECT_EQ(modes->m_modes, CString(L"Run-up"));
}

TEST_P(MeasurementReaders, WithoutTheModesTableTheArchiveRowsGiveTheModesAndEmptyOnesAreLeftOut) {
    Rows(L"DROP TABLE \"ModesPerMeasurement\"");
    Rows(L"DELETE FROM \"ArchiveData\" WHERE \"FkIdent\" IN (5, 7)");
    // Quinter 3 has the empty mode; two rows of quinter 1 give one mode.
    Rows(L"INSERT INTO \"ArchiveData\" (\"FkIdent\", \"FkStoreModule\", \"FkQuinter\", \"FkFilename\", \"Offset\") "
         L"VALUES (5, 1, 4, 1, 0), (5, 1, 1, 1, 0), (5, 2, 1, 1, 0), (5, 1, 3, 1, 0), (7, 1, 3, 1, 0)");
    auto set = SetOf({5, 7});
    CMainDataTable table(m_settings);
    auto modes = table.GetModeColumn(*set);
    EXPECT_EQ(modes->m_ident, 5);
    // Ident 5 has four archive rows: quinters 4 and 1 give the two names, the second row of
    // quinter 1 adds nothing, and quinter 3 has no mode name to add.
    EXPECT_EQ(modes->m_modes, CString(L"O'Drive,Run-up"));
    // The only row of ident 7 has the empty mode, so 7 forms no group and that of 5 is already the
    // last.
    EXPECT_TRUE(modes->Empty());
}

TEST_P(MeasurementReaders, GetMeasurementsListsTheWholeArchiveRowsOfKnownKeysOnly) {
    // Three of the six measurements are made unfit: 12 points to an unknown bench, 13 to an
    // unknown factory, and 14 has no archive rows. That leaves 10, 11 and 15. The measurement
    // reader treats an unknown key differently and delivers the row with an empty name.
    Rows(L"UPDATE \"MainData\" SET \"TestBench\" = 98 WHERE \"PkIdent\" = 12");
    Rows(L"UPDATE \"MainData\" SET \"Factory\" = 96 WHERE \"PkIdent\" = 13");
    Rows(L"DELETE FROM \"ArchiveData\" WHERE \"FkIdent\" = 14");
    auto set = SetOf({10, 11, 12, 13, 14, 15});
    CMainDataTable table(m_settings);
    std::list<CMeasurementRef> refs;
    // An entry already in the list must survive, since found measurements are added behind it.
    refs.emplace_back(1, L"kept", 0, L"", CTime(0), CIdNamePair(0, L"", CMember::TYPE),
                      CIdNamePair(0, L"", CMember::BASE_TYPE), CIdNamePair(0, L"", CMember::BENCH),
                      CIdNamePair(0, L"", CMember::FACTORY));
    // The result counts only the added entries, so it is 3 while the list then holds 4.
    EXPECT_EQ(table.GetMeasurements(refs, *set), 3);
    ASSERT_EQ(refs.size(), 4u);
    EXPECT_EQ(refs.front().Archive(), CString(L"kept"));
    refs.pop_front();
    std::vector<std::wstring> got;
    for (const CMeasurementRef& ref : refs)
        got.push_back(std::to_wstring(ref.Ident()) + L"|" + ref.Archive().GetString() + L"|" +
                      std::to_wstring(ref.Offset()) + L"|" + ref.Serial().GetString() + L"|" +
                      CDatabaseColumnTime::SqlText(ref.Time()).GetString() + L"|" + ref.Type().Name().GetString() +
                      L"|" + ref.BaseType().Name().GetString() + L"|" + ref.Bench().Name().GetString() + L"|" +
                      ref.Factory().Name().GetString());
    // Sorts as text where the query sorts by number. The two agree because the idents all have two
    // digits.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got,
              Rows(L"SELECT m.\"PkIdent\", f.\"Name\", a.\"Offset\", m.\"Serial\", m.\"Time\", t.\"Name\", "
                   L"b.\"Text\", n.\"Name\", y.\"Text\" FROM \"MainData\" m JOIN \"ArchiveData\" a ON a.\"FkIdent\" "
                   L"= m.\"PkIdent\" AND a.\"FkStoreModule\" = 0 JOIN \"Files\" f ON f.\"ID\" = a.\"FkFilename\" "
                   L"JOIN \"TypeId\" t ON t.\"ID\" = m.\"Type\" JOIN \"BaseTypeId\" b ON b.\"ID\" = m.\"BaseType\" "
                   L"JOIN \"BenchId\" n ON n.\"ID\" = m.\"TestBench\" JOIN \"FactoryID\" y ON y.\"ID\" = "
                   L"m.\"Factory\" WHERE m.\"PkIdent\" IN (10, 11, 15) ORDER BY 1"));
    // The comparison above covers names only, so the kind of each pair is checked separately.
    for (const CMeasurementRef& ref : refs) {
        EXPECT_EQ(ref.Type().Member(), CMember::TYPE);
        EXPECT_EQ(ref.Factory().Member(), CMember::FACTORY);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, MeasurementReaders, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return info.param == Backend::Sqlite ? "Sqlite" : "Postgres"; });

TEST(MeasurementReaderColumns, TenColumnsAreDescribedInTheirOrder) {
    // The list is in display order, which is not the order of the ids: id 6 stands third and id 8
    // last.
    const CIdNamePairList descriptions = CMainDataTable::CMeasurementReaderColumns::GetColumnDescriptions();
    std::vector<long> ids;
    std::vector<std::wstring> texts;
    for (const CIdNamePair& pair : descriptions) {
        ids.push_back(pair.ID());
        texts.push_back(pair.Name().GetString());
        EXPECT_EQ(pair.Member(), CMember::ANY);
    }
    EXPECT_EQ(ids, (std::vector<long>{0, 1, 6, 2, 7, 3, 9, 4, 5, 8}));
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"Serial Number", L"Time", L"Currentness of measurement", L"Type",
                                                L"Base type", L"Test Bench", L"Line/Project", L"Result", L"Test Kind",
                                                L"Repetition"}));
    CMainDataTable::CMeasurementReaderColumns columns;
    // The argument is an id, not a position. Position 6, counted from 0, would be "Line/Project",
    // which has id 9.
    EXPECT_EQ(CMainDataTable::CMeasurementReaderColumns::GetColumnName(6), CString(L"Currentness of measurement"));
    // Id 1 leads to the text form of the time, not to the time column that Walk reads.
    EXPECT_EQ(columns.GetColumnAddress(1), &columns.m_timeText);
    EXPECT_EQ(columns.GetColumnAddress(8), &columns.m_ordinal);
    EXPECT_EQ(columns.GetColumnAddress(0), &columns.m_serial);
    EXPECT_EQ(columns.GetColumnAddress(9), &columns.m_factoryName);
}

}  // namespace
