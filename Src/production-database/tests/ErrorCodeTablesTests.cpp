/*
 * Runs the code table, the category mapping and the category texts against SQLite and PostgreSQL
 * and compares the rows they leave with expected lists. The expectations read the tables through
 * the fixture's plain SQL, which goes to the backend's own client and not through the classes
 * under test. Each row comes back as one string with its columns joined by '|'. The last two tests
 * alter the schema before they make a CErrorCodeTable.
 */
#include "HolletTestSupport.h"

#include "production-database/ErrorCodeTables.h"

using namespace holletest;

namespace {

class ErrorCodes : public HolletTest {
protected:
    std::vector<std::wstring> Codes() {
        return Rows(
            L"SELECT \"PkInternCode\", \"ExternCode\", \"ErrorGroup\", \"Text\" FROM \"ErrorCodes\" ORDER BY 1");
    }
    std::vector<std::wstring> Mapping() {
        return Rows(L"SELECT \"FkInternCode\", \"FkCategoryCode\" FROM \"ErrorCategoryMapping\" ORDER BY 1");
    }
    // Counts over the whole test, since nothing clears the recorded reports between steps; each
    // matching text adds 1 to the count.
    size_t ChangeReports() {
        size_t count = 0;
        for (const std::wstring& text : Logged())
            count += text.find(L"hat sich geändert") != std::wstring::npos;
        return count;
    }
};

TEST_P(ErrorCodes, ACodeIsEnteredOnceWithPrimesAndAChangedTextIsReportedAndOverwritten) {
    CErrorCodeTable table(m_settings);
    table.Store(12, L"Gear's noise");
    // The apostrophe is stored as U+2032, so the given text differs from the stored one; the
    // repeat must still count as unchanged and add neither a row nor a report.
    table.Store(12, L"Gear's noise");
    EXPECT_EQ(Codes(), (std::vector<std::wstring>{L"12|0|0|Gear\u2032s noise"}));
    EXPECT_EQ(ChangeReports(), 0u);
    table.Store(12, L"Bearing");
    EXPECT_EQ(Codes(), (std::vector<std::wstring>{L"12|0|0|Bearing"}));
    EXPECT_EQ(ChangeReports(), 1u);
    CString text;
    EXPECT_TRUE(table.GetText(12, text));
    EXPECT_EQ(text, CString(L"Bearing"));
    EXPECT_FALSE(table.GetText(13, text));
}

TEST_P(ErrorCodes, ALongTextIsStoredWholeAndNotReportedAgain) {
    CErrorCodeTable table(m_settings);
    // A text cut on the way in or on reading back would no longer equal the given one, and the
    // second Store would report a change.
    const CString text(L'y', 600);
    table.Store(7, text);
    table.Store(7, text);
    EXPECT_EQ(Codes(), (std::vector<std::wstring>{L"7|0|0|" + std::wstring(600, L'y')}));
    EXPECT_EQ(ChangeReports(), 0u);
    table.Store(8, CString(L'z', 2000));
    // The rows are ordered by code, so back() is code 8; its 2000 characters are cut to kMaxText.
    EXPECT_EQ(Codes().back(), L"8|0|0|" + std::wstring(CErrorCodeTable::kMaxText, L'z'));
}

TEST_P(ErrorCodes, ACodeMapsOnlyToAKnownCategoryAndLosesItsOldMapping) {
    CErrorCodeTable table(m_settings);
    CErrorCategoryMapping& mapping = table.Mapping();
    table.Store(5, L"Noise");
    EXPECT_TRUE(Mapping().empty());  // category 0 is unknown
    mapping.Categories().SetText(3, L"Acoustics");
    EXPECT_TRUE(mapping.SetCategory(5, 3));
    long category = 0;
    EXPECT_TRUE(mapping.GetCategory(5, category));
    EXPECT_EQ(category, 3);
    // The refused call still has an effect: category 4 is unknown, and the mapping of code 5 to 3
    // is gone afterwards.
    EXPECT_FALSE(mapping.SetCategory(5, 4));
    EXPECT_TRUE(Mapping().empty());
    EXPECT_FALSE(mapping.GetCategory(5, category));
    // With category 0 known, a new code maps to it.
    mapping.Categories().SetText(0, L"");
    table.Store(6, L"Vibration");
    // Code 5 was stored before category 0 was known and is not mapped afterwards.
    EXPECT_EQ(Mapping(), (std::vector<std::wstring>{L"6|0"}));
}

TEST_P(ErrorCodes, ACategoryIsInsertedThenUpdatedWhenItsTextDiffers) {
    CErrorCategoryCodes categories(m_settings);
    // An empty text is enough to make the row; the next call fills it in, and the third finds it
    // equal.
    categories.SetText(2, L"");
    categories.SetText(2, L"Mechanics");
    categories.SetText(2, L"Mechanics");
    CString text;
    EXPECT_TRUE(categories.GetText(2, text));
    EXPECT_EQ(text, CString(L"Mechanics"));
    EXPECT_EQ(Rows(L"SELECT \"ID\", \"Text\" FROM \"ErrorCategoryCodes\""),
              (std::vector<std::wstring>{L"2|Mechanics"}));
    EXPECT_FALSE(categories.GetText(9, text));
}

TEST_P(ErrorCodes, ACatalogueWithoutExternalColumnsGetsCodeAndText) {
    Rows(L"DROP TABLE \"ErrorCodes\"");
    // Codes() cannot be used in this test, as it selects the two columns left out here.
    Rows(L"CREATE TABLE \"ErrorCodes\" (\"PkInternCode\" INTEGER PRIMARY KEY, \"Text\" VARCHAR(1000))");
    CErrorCodeTable table(m_settings);
    table.Store(4, L"Noise");
    EXPECT_EQ(Rows(L"SELECT \"PkInternCode\", \"Text\" FROM \"ErrorCodes\""), (std::vector<std::wstring>{L"4|Noise"}));
}

TEST_P(ErrorCodes, WithoutAMappingTableNoMappingIsWritten) {
    Rows(L"DROP TABLE \"ErrorCategoryMapping\"");
    CErrorCodeTable table(m_settings);
    // Category 0 is made known first, so that the refusal below comes from the absent table and
    // not from an unknown category.
    table.Mapping().Categories().SetText(0, L"");
    table.Store(4, L"Noise");
    EXPECT_FALSE(table.Mapping().SetCategory(4, 0));
    EXPECT_EQ(Codes(), (std::vector<std::wstring>{L"4|0|0|Noise"}));
}

INSTANTIATE_TEST_SUITE_P(Backends, ErrorCodes, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         platform::db::testing::BackendName);

}  // namespace
