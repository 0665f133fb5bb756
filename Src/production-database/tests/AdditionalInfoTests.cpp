/*
 * Stores additional-info triples and measurement modes through their tables on SQLite and
 * PostgreSQL, and compares what arrived with rows fetched by plain SQL. Both fixtures take the
 * settings and the Rows helper from HolletTest, and their Stored methods turn ids back into texts
 * so that expectations can be written as readable lines. The triple tests add rows singly, from an
 * info store or for a whole set of measurements held in a temporary table. The mode tests first
 * file an archive and a protocol row, because FillModes derives its entries from what is already
 * stored for the measurement.
 */
#include "HolletTestSupport.h"

#include "production-database/AdditionalInfoTable.h"
#include "production-database/ArchiveDataTable.h"
#include "production-database/DatabaseReader.h"
#include "production-database/ModesPerMeasurementTable.h"
#include "production-database/TemporaryTable.h"

#include "archive/CurveStore.h"
#include "archive/GtrInfoStore.h"

#include "module-framework/Module.h"

#include <algorithm>

using namespace holletest;

namespace {

class AdditionalInfo : public HolletTest {
protected:
    // The stored triples as ident, key text and value text, sorted.
    std::vector<std::wstring> Stored() {
        // The inner joins drop a triple whose key or value id has no text row, so a dangling id
        // shows up as a missing line. Ordering by all three columns makes the result comparable as
        // a vector.
        return Rows(
            L"SELECT i.\"FkIdent\", k.\"Name\", v.\"Name\" FROM \"AdditionalInfo\" i JOIN \"AdditionalKeys\" k "
            L"ON k.\"ID\" = i.\"KeyId\" JOIN \"AdditionalValues\" v ON v.\"ID\" = i.\"ValueId\" ORDER BY 1, 2, 3");
    }
    // Makes inserts of the value id 999 fail on the server.
    void RefuseValue999() {
        // The servers need different triggers: SQLite raises the error in the trigger body, while
        // PostgreSQL can only call a function from a trigger.
        if (GetParam() == Backend::Sqlite) {
            Rows(L"CREATE TRIGGER refuse BEFORE INSERT ON \"AdditionalInfo\" WHEN NEW.\"ValueId\" = 999 BEGIN SELECT "
                 L"RAISE(ABORT, 'refused'); END");
        } else {
            // The function has to exist before the trigger that names it is created.
            Rows(L"CREATE FUNCTION refuse() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$ LANGUAGE "
                 L"plpgsql");
            Rows(L"CREATE TRIGGER refuse BEFORE INSERT ON \"AdditionalInfo\" FOR EACH ROW WHEN (NEW.\"ValueId\" = 999) "
                 L"EXECUTE FUNCTION refuse()");
        }
    }
};

TEST_P(AdditionalInfo, ATripleIsStoredOnceAndApostrophesBecomePrimes) {
    CAdditionalInfoTable table(m_settings);
    table.AddNewRow(5, L"Operator", L"O'Brien");
    table.AddNewRow(5, L"Operator", L"O'Brien");
    table.AddNewRow(5, L"Shift", L"B");
    table.AddNewRow(6, L"Shift", L"B");
    // Four calls leave three rows, as the repeated Operator triple is not stored again.
    // Measurement 6 still gets its own row for the pair it shares with 5.
    EXPECT_EQ(Stored(), (std::vector<std::wstring>{L"5|Operator|O\u2032Brien", L"5|Shift|B", L"6|Shift|B"}));
    // The value comes back with the prime (U+2032), not with the apostrophe that was passed in.
    EXPECT_EQ(table.GetValue(5, L"Operator"), CString(L"O\u2032Brien"));
    EXPECT_EQ(table.GetValue(6, L"Operator"), CString());
}

TEST_P(AdditionalInfo, LongTextsAreCutToTheirColumns) {
    CAdditionalInfoTable table(m_settings);
    const CString key(L'k', 300), value(L'v', 300);
    table.AddNewRow(5, key, value);
    // Key and value are both cut from 300 to 255 characters, and neither raises an error.
    EXPECT_EQ(Stored(), (std::vector<std::wstring>{L"5|" + std::wstring(255, L'k') + L"|" + std::wstring(255, L'v')}));
    // Readers meet the cut key.
    EXPECT_EQ(table.GetValue(5, key), CString(L'v', 255));
}

TEST_P(AdditionalInfo, AnUnknownKeyReadsEmptyAndIsNotEntered) {
    CAdditionalInfoTable table(m_settings);
    EXPECT_EQ(table.GetValue(5, L"Never"), CString());
    // A lookup must not add the key it asks for, or reading would fill the key table with names no
    // measurement uses.
    EXPECT_TRUE(Rows(L"SELECT \"Name\" FROM \"AdditionalKeys\"").empty());
}

TEST_P(AdditionalInfo, AnInfoStoreWritesEachPairAndAnEmptyOneNothing) {
    CAdditionalInfoTable table(m_settings);
    CGtrInfoStore store;
    table.AddNewRows(3, &store);
    table.AddNewRows(3, nullptr);
    EXPECT_TRUE(Stored().empty());
    store.ZusatzInfos()->SetAt(L"Line", L"L2");
    store.ZusatzInfos()->SetAt(L"Shift", L"N");
    table.AddNewRows(3, &store);
    EXPECT_EQ(Stored(), (std::vector<std::wstring>{L"3|Line|L2", L"3|Shift|N"}));
}

TEST_P(AdditionalInfo, ReadInfosWalksTheTriplesOfASet) {
    CAdditionalInfoTable table(m_settings);
    table.AddNewRow(1, L"Line", L"L1");
    table.AddNewRow(2, L"Line", L"L2");
    table.AddNewRow(2, L"Shift", L"N");
    CTemporaryTable set(m_settings, L"Infos");
    set.AddNewRow(7);
    // Measurement 7 has no triples, so a set that is not empty can still give an empty reader.
    EXPECT_TRUE(table.ReadInfos(set.TableName())->Empty());
    set.AddNewRow(2);
    std::vector<std::wstring> rows;
    CDatabaseReader reader = table.ReadInfos(set.TableName());
    // An opened reader already stands on its first row, so the loop asks Empty first and MoveNext
    // afterwards. The getters belong to the table and follow the reader's current row, so they are
    // read before moving on.
    for (bool more = !reader->Empty(); more; more = reader->MoveNext())
        rows.push_back(std::to_wstring(table.GetIdent()) + L"|" + table.GetKey().GetString() + L"|" +
                       table.GetValue().GetString());
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::wstring>{L"2|Line|L2", L"2|Shift|N"}));
}

TEST_P(AdditionalInfo, SetAdditionalValuesReplacesTheKeyForTheSetInOneTransaction) {
    CAdditionalInfoTable table(m_settings);
    table.AddNewRow(1, L"Line", L"L1");
    table.AddNewRow(2, L"Line", L"L1");
    table.AddNewRow(2, L"Shift", L"N");
    table.AddNewRow(3, L"Line", L"L1");
    long key = 0, value = 0;
    // The last argument decides whether a missing text is entered: Line must exist already, while
    // L9 is new and gets its id here.
    ASSERT_TRUE(table.Keys().GetID(L"Line", key, false));
    ASSERT_TRUE(table.Values().GetID(L"L9", value, true));
    CTemporaryTable set(m_settings, L"Infos");
    // The set is still empty, so this call must leave all four triples alone.
    table.SetAdditionalValues(set, key, value);
    const std::vector<std::wstring> before = Stored();
    EXPECT_EQ(before.size(), 4u);
    set.AddNewRow(2);
    set.AddNewRow(3);
    set.AddNewRow(4);
    table.SetAdditionalValues(set, key, value);
    // Measurements 2 and 3 change from L1 to L9, and 4 gains the key it never had. Measurement 1
    // is outside the set, and the Shift of 2 belongs to another key.
    EXPECT_EQ(Stored(),
              (std::vector<std::wstring>{L"1|Line|L1", L"2|Line|L9", L"2|Shift|N", L"3|Line|L9", L"4|Line|L9"}));
    // A failing insert keeps the values the delete would have taken.
    RefuseValue999();
    const std::vector<std::wstring> kept = Stored();
    // The trigger refuses the insert after the old Line values were deleted, so the rows survive
    // only if both steps share a transaction that is rolled back.
    EXPECT_THROW(table.SetAdditionalValues(set, key, 999), CDatabaseAccessorException);
    EXPECT_EQ(Stored(), kept);
}

INSTANTIATE_TEST_SUITE_P(Backends, AdditionalInfo, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         platform::db::testing::BackendName);

// ---- Modes per measurement ----

class ModeStore : public CCurveStore {
public:
    ModeStore(const wchar_t* name, const wchar_t* mode) {
        SetName(name);
        SetMode(mode);
        SetChan(name);
        // The call returns a reference, and setting it marks the store as having received data.
        // Without the mark, filing the archive would give this store no row and its mode would not
        // be found.
        DatenErhaltenIntern() = true;
    }
};

class ModesPerMeasurement : public HolletTest {
protected:
    std::vector<std::wstring> Stored() {
        return Rows(L"SELECT m.\"FkIdent\", t.\"Text\" FROM \"ModesPerMeasurement\" m JOIN \"ModeId\" t ON t.\"ID\" = "
                    L"m.\"FkMode\" ORDER BY 1, 2");
    }
    // Files an archive with the modes ".Setup", "Run" and "Coast" (twice), and a protocol row of
    // the mode "Idle".
    void File(long ident) {
        CModule root;
        root.SetName(L"Archive");
        root.AddModule(new ModeStore(L"A", L".Setup"));
        root.AddModule(new ModeStore(L"B", L"Run"));
        root.AddModule(new ModeStore(L"C", L"Coast"));
        root.AddModule(new ModeStore(L"D", L"Coast"));
        CArchiveDataTable archive(m_settings);
        archive.ArchivVerzeigern(&root, L"a.mzq", ident, 0, 0, true);
        CIdTextTable modes(m_settings, L"ModeId", true);
        long idle = 0;
        // Idle is used by the protocol row alone, so finding it later proves that FillModes reads
        // the protocol as well as the archive.
        ASSERT_TRUE(modes.GetID(L"Idle", idle, true));
        CProtocolTable protocol(m_settings);
        protocol.AddNewRow(ident, idle, 1, 1, 1, 1, 1.0f, 2.0f, 0.0f, 0.0f, 1, 1);
    }
};

TEST_P(ModesPerMeasurement, FillModesEntersEachModeOnceAndSkipsDotModes) {
    File(4);
    File(5);
    CModesPerMeasurementTable table(m_settings);
    table.FillModes(4);
    const std::vector<std::wstring> once = Stored();
    // Coast stands in two stores but is entered once, and .Setup is left out because of its
    // leading dot.
    EXPECT_EQ(once, (std::vector<std::wstring>{L"4|Coast", L"4|Idle", L"4|Run"}));
    table.FillModes(4);
    EXPECT_EQ(Stored(), once);
    CIdTextTable modeIds(m_settings, L"ModeId", true);
    long run = 0;
    ASSERT_TRUE(modeIds.GetID(L"Run", run, false));
    EXPECT_TRUE(table.HasMode(4, run));
    // Measurement 5 was filed with the same modes, but FillModes was not called for it.
    EXPECT_FALSE(table.HasMode(5, run));
    // The skipped mode must not reach the text table either.
    EXPECT_FALSE(modeIds.GetID(L".Setup", run, false));
    CIdNamePairList modes;
    table.GetModes(modes, false);
    std::vector<CString> names;
    for (const CIdNamePair& pair : modes)
        names.push_back(pair.Name());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<CString>{L"Coast", L"Idle", L"Run"}));
}

TEST_P(ModesPerMeasurement, WithoutTheTableFillModesChangesNothing) {
    File(4);
    Rows(L"DROP TABLE \"ModesPerMeasurement\"");
    CModesPerMeasurementTable table(m_settings);
    // The texts are compared before and after, so modes entered ahead of finding the table gone
    // would be noticed.
    const std::vector<std::wstring> modes = Rows(L"SELECT \"Text\" FROM \"ModeId\" ORDER BY 1");
    EXPECT_NO_THROW(table.FillModes(4));
    EXPECT_EQ(Rows(L"SELECT \"Text\" FROM \"ModeId\" ORDER BY 1"), modes);
}

INSTANTIATE_TEST_SUITE_P(Backends, ModesPerMeasurement, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         platform::db::testing::BackendName);

}  // namespace
