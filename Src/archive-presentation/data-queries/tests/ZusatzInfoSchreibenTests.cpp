// The additional-info writes on SQLite and PostgreSQL, checked through the servers' own clients:
// a text's identifier is the row the server holds (entered once, letter case counting), a text
// longer than its column is refused before anything is written on both servers (the boundary
// taken), and setting a key's value replaces it for exactly the selection's measurements in one
// transaction, a failure leaving every link as it was.

#include "archive-presentation/data-queries/ZusatzInfoSchreiben.h"

#include "production-database/TemporaryTable.h"

#include "archive-presentation/data-queries/tests/AusfallTrigger.h"
#include "archive-presentation/database/tests/MessungenAuswahl.h"

#include "HolletTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using holletest::Backend;

// Runs each test on a fresh set of six measurements that carry the same key and value, so a write
// that touches too many or too few links shows up in Links().
class ZusatzSchreibenTest : public holletest::HolletTest {
protected:
    // The base class comes first because Rows() needs the database it sets up. A fatal failure
    // there ends this function, since ASSERT only leaves the function it stands in.
    void SetUp() override {
        HolletTest::SetUp();
        if (HasFatalFailure())
            return;
        // Only the names are given for keys and values: the server assigns their identifiers, so
        // the tests look them up with Id() instead of assuming numbers.
        Rows(L"INSERT INTO \"TypeId\" (\"ID\", \"Name\") VALUES (1, 'G-100'); INSERT INTO \"BenchId\" (\"ID\", "
             L"\"Name\") "
             L"VALUES (1, 'EOL 1'); INSERT INTO \"AdditionalKeys\" (\"Name\") VALUES ('Farbe'); INSERT INTO "
             L"\"AdditionalValues\" (\"Name\") VALUES ('rot'); INSERT INTO \"AdditionalValues\" (\"Name\") VALUES "
             L"('blau');");
        // The cross join yields one link per measurement, as there is one key and the WHERE keeps
        // one value. The ident is also the last digit of the minute, 07:01 to 07:06, so the loop
        // must stay below 10 to form valid times.
        for (int ident = 1; ident <= 6; ++ident)
            Rows(L"INSERT INTO \"MainData\" (\"PkIdent\", \"Serial\", \"Type\", \"TestBench\", \"Time\", \"Result\") "
                 L"VALUES (" +
                 std::to_wstring(ident) + L", 'S" + std::to_wstring(ident) + L"', 1, 1, '2026-03-02 07:0" +
                 std::to_wstring(ident) + L":00', 1); INSERT INTO \"AdditionalInfo\" SELECT " + std::to_wstring(ident) +
                 L", k.\"ID\", v.\"ID\" FROM \"AdditionalKeys\" k, \"AdditionalValues\" v WHERE v.\"Name\" = 'rot'");
    }
    // Gives -1 unless exactly one row has the name, so a missing text and one entered twice both
    // fail the comparison with a real identifier.
    long Id(wchar_t const* tabelle, std::wstring const& name) {
        const auto rows =
            Rows(L"SELECT \"ID\" FROM \"" + std::wstring(tabelle) + L"\" WHERE \"Name\" = '" + name + L"'");
        return rows.size() == 1 ? std::stol(rows[0]) : -1;
    }
    // One string per link in the client's form, such as "2|blau", ordered by measurement. The
    // order is definite only while each measurement has a single link.
    std::vector<std::wstring> Links() {
        return Rows(
            L"SELECT i.\"FkIdent\", v.\"Name\" FROM \"AdditionalInfo\" i JOIN \"AdditionalValues\" v ON v.\"ID\" = "
            L"i.\"ValueId\" ORDER BY 1");
    }
};

TEST_P(ZusatzSchreibenTest, ATextsIdentifierIsTheServersRowEnteredOnce) {
    auto auswahl = auswahltest::Auswahl(m_settings, {2, 3});
    CZusatzInfoSchreiber schreiber(*auswahl);
    EXPECT_EQ(schreiber.ElementId(CMember::ADDITIONAL_KEY, L"Farbe"), Id(L"AdditionalKeys", L"Farbe"));
    EXPECT_EQ(schreiber.ElementId(CMember::ADDITIONAL_VALUE, L"blau"), Id(L"AdditionalValues", L"blau"));
    // Differs from the existing key in its first letter's case only, so it must get a row of its
    // own.
    const long neu = schreiber.ElementId(CMember::ADDITIONAL_KEY, L"farbe");
    EXPECT_EQ(neu, Id(L"AdditionalKeys", L"farbe"));
    EXPECT_NE(neu, Id(L"AdditionalKeys", L"Farbe"));
    EXPECT_EQ(schreiber.ElementId(CMember::ADDITIONAL_KEY, L"farbe"), neu);
    // Three requests for keys have been made by now, but only "Farbe" and "farbe" may exist.
    EXPECT_EQ(Rows(L"SELECT COUNT(*) FROM \"AdditionalKeys\""), std::vector<std::wstring>{L"2"});
    // Blanks are kept as typed.
    const long blank = schreiber.ElementId(CMember::ADDITIONAL_VALUE, L" rot ");
    // The angle brackets make leading and trailing blanks visible in the client's output.
    EXPECT_EQ(Rows(L"SELECT '<' || \"Name\" || '>' FROM \"AdditionalValues\" WHERE \"ID\" = " + std::to_wstring(blank)),
              std::vector<std::wstring>{L"< rot >"});
}

TEST_P(ZusatzSchreibenTest, ATextLongerThanItsColumnIsRefusedBeforeAnythingIsWritten) {
    auto auswahl = auswahltest::Auswahl(m_settings, {1});
    CZusatzInfoSchreiber schreiber(*auswahl);
    for (CMember member : {CMember::ADDITIONAL_KEY, CMember::ADDITIONAL_VALUE}) {
        const wchar_t* tabelle = member == CMember::ADDITIONAL_KEY ? L"AdditionalKeys" : L"AdditionalValues";
        const auto vorher = Rows(L"SELECT COUNT(*) FROM \"" + std::wstring(tabelle) + L"\"");
        // A non-ASCII letter tells characters from bytes: 255 of them take 510 bytes in UTF-8 and
        // must still fit, while 256 must not.
        EXPECT_THROW(schreiber.ElementId(member, CString(std::wstring(256, L'\u00fc').c_str())),
                     CDatabaseAccessorOverflowException);
        EXPECT_EQ(Rows(L"SELECT COUNT(*) FROM \"" + std::wstring(tabelle) + L"\""), vorher);
        const long id = schreiber.ElementId(member, CString(std::wstring(255, L'\u00fc').c_str()));
        // The stored length shows that the longest permitted text arrives whole and is not cut.
        EXPECT_EQ(Rows(L"SELECT LENGTH(\"Name\") FROM \"" + std::wstring(tabelle) + L"\" WHERE \"ID\" = " +
                       std::to_wstring(id)),
                  std::vector<std::wstring>{L"255"});
    }
}

// The selection has gaps, so neighbours 1, 3 and 6 reveal a write that goes by range or touches
// the whole table.
TEST_P(ZusatzSchreibenTest, AValueReplacesTheKeysValueOfExactlyTheSelectionOrNothingAtAll) {
    auto auswahl = auswahltest::Auswahl(m_settings, {2, 4, 5});
    CZusatzInfoSchreiber schreiber(*auswahl);
    const long key = Id(L"AdditionalKeys", L"Farbe"), blau = Id(L"AdditionalValues", L"blau");
    schreiber.WertEintragen(key, blau);
    EXPECT_EQ(Links(), (std::vector<std::wstring>{L"1|rot", L"2|blau", L"3|rot", L"4|blau", L"5|blau", L"6|rot"}));
    // The insert fails for one of them after the deletes: every link stays.
    Rows(ausfalltest::Anlegen(m_database.Kind(), L"AdditionalInfo", 5));
    // Without the rollback, 2, 4 and 5 would have lost "blau" to the deletes, or some would
    // already read "rot".
    EXPECT_THROW(schreiber.WertEintragen(key, Id(L"AdditionalValues", L"rot")), CDatabaseAccessorException);
    EXPECT_EQ(Links(), (std::vector<std::wstring>{L"1|rot", L"2|blau", L"3|rot", L"4|blau", L"5|blau", L"6|rot"}));
}

INSTANTIATE_TEST_SUITE_P(Backends, ZusatzSchreibenTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                             // The name becomes the end of the test's name, where GoogleTest wants
                             // letters, digits and underscores only.
                             return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
                         });

}  // namespace
