// Measurement list files: written files checked by xmllint and read back by Python's XML
// parser, files written by Python read by the library, and the rules of loading.

#include "HolletTestSupport.h"

#include "production-database/MeasurementListFile.h"
#include "production-database/TemporaryTable.h"
#include "production-database/DatabaseReader.h"

#include "platform/core/CodePage.h"
#include "platform/testing/Processes.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace holletest;
using platform::testing::ShellQuoted;

namespace {

// Splitting at the separator leaves one piece after the last '§', so the first assert skips it and
// demands that the others hold text. A failed assert ends the script with a nonzero exit code,
// which PythonRead turns into a test failure. The tokens are sorted as text, not as numbers: 5, 17
// and 4711 come out as "17,4711,5".
const char* const kPythonReader = R"(
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
child = root.find('PkIdents')
text = child.text or ''
assert all(t for t in text.split('\u00a7')[:-1]), 'empty token'
assert text == '' or text.endswith('\u00a7'), 'no closing separator'
print(root.tag, child.get('Anzahl'), ','.join(sorted(t for t in text.split('\u00a7') if t)))
)";

// The file carries decoys around the text under test: an Other element with ident 1, a second
// PkIdents with ident 9, and a count of 77 that matches none of the cases. A reader that trusted
// the count or gathered idents from more than the first PkIdents would give other results than the
// tests expect.
const char* const kPythonWriter = R"(
import sys
with open(sys.argv[1], 'w', encoding='utf-8') as f:
    f.write('<?xml version="1.0" encoding="UTF-8"?>\n<MessungenListe><Other>1\u00a7</Other>'
            '<PkIdents Anzahl="77">' + sys.argv[2].replace('S', '\u00a7') + '</PkIdents>'
            '<PkIdents>9\u00a7</PkIdents></MessungenListe>\n')
)";

class ListFile : public HolletTest {
protected:
    // Loading drops idents that have no row in MainData, so the idents a test wants back must lie
    // within these rows. The cases below use 20000 and 30000 as idents without a measurement.
    void SetUp() override {
        HolletTest::SetUp();
        // Measurements 1 to 10 000.
        Rows(L"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) INSERT INTO "
             L"\"MainData\" (\"PkIdent\", \"Serial\", \"Type\", \"TestBench\", \"Time\", \"Result\") SELECT i, 'S', "
             L"1, 1, '2026-01-01 08:00:00', 1 FROM n");
    }
    std::string PathOf(const char* name) const { return (m_database.Folder().Path() / name).string(); }
    CString FileOf(const char* name) const { return CString(platform::Utf8ToWide(PathOf(name)).c_str()); }

    // An ident is put into the set whether or not it has a measurement, which lets a test begin
    // with a stale one such as 30000. The batch is flushed before the set is handed out.
    std::unique_ptr<CTemporaryTable> SetOf(const std::vector<long>& idents) {
        auto set = std::make_unique<CTemporaryTable>(m_settings, L"List");
        auto inserter = set->GetBatchInserter();
        for (long ident : idents)
            set->AddNewRow(ident);
        inserter.Flush();
        return set;
    }
    // The reader fills the bound column, so the value is taken before MoveNext replaces it. The
    // order of the rows is not part of what is tested, hence the sort; an ident stored twice would
    // still show up twice.
    static std::vector<long> IdentsOf(const CTemporaryTable& set) {
        CDatabaseColumnLong ident(set.m_ident.ColumnName());
        CDatabaseReader reader = set.GetTableReader(CString(), {&ident});
        std::vector<long> idents;
        for (bool more = !reader->Empty(); more; more = reader->MoveNext())
            idents.push_back(ident.m_value);
        std::sort(idents.begin(), idents.end());
        return idents;
    }
    // Python's reading of a list file: "root count idents".
    std::string PythonRead(const std::string& path) {
        std::string output;
        EXPECT_EQ(platform::testing::RunPythonScript(kPythonReader, {path}, output), 0) << output;
        return output.substr(0, output.find('\n'));
    }
    // A file written by Python whose first PkIdents holds the text ('S' for the separator).
    void PythonWrite(const std::string& path, const std::string& text) {
        std::string output;
        ASSERT_EQ(platform::testing::RunPythonScript(kPythonWriter, {path, text}, output), 0) << output;
    }
};

TEST_P(ListFile, AWrittenListIsValidXmlThatPythonReadsBack) {
    const auto set = SetOf({17, 4711, 5});
    ASSERT_TRUE(CMeasurementListFile::Write(FileOf("three.ml"), *set));
    std::string output;
    EXPECT_EQ(platform::testing::RunCommand("xmllint --noout " + ShellQuoted(PathOf("three.ml")) + " 2>&1", output), 0)
        << output;
    // The order is that of Python's text sort, in which "4711" comes before "5".
    EXPECT_EQ(PythonRead(PathOf("three.ml")), "MessungenListe 3 17,4711,5");
    const auto back = SetOf({});
    // The start value differs from the expected 0, so the check below proves that Read has set it.
    long removed = -1;
    EXPECT_EQ(CMeasurementListFile::Read(*back, FileOf("three.ml"), &removed), 3);
    EXPECT_EQ(removed, 0);
    EXPECT_EQ(IdentsOf(*back), (std::vector<long>{5, 17, 4711}));
}

TEST_P(ListFile, AnEmptySetWritesCountZeroAndReadsAsNothing) {
    const auto set = SetOf({});
    ASSERT_TRUE(CMeasurementListFile::Write(FileOf("empty.ml"), *set));
    EXPECT_EQ(PythonRead(PathOf("empty.ml")), "MessungenListe 0 ");
    // Read replaces what the set held, so loading an empty list must remove the 3. The call also
    // shows that the count of removed idents may be left out by passing null.
    const auto back = SetOf({3});
    EXPECT_EQ(CMeasurementListFile::Read(*back, FileOf("empty.ml"), nullptr), 0);
    EXPECT_TRUE(IdentsOf(*back).empty());
}

TEST_P(ListFile, TenThousandIdentsAreWrittenWhole) {
    std::vector<long> idents;
    for (long ident = 1; ident <= 10000; ++ident)
        idents.push_back(ident);
    const auto set = SetOf(idents);
    ASSERT_TRUE(CMeasurementListFile::Write(FileOf("many.ml"), *set));
    const std::string read = PythonRead(PathOf("many.ml"));
    // The root name with its blank takes 15 characters and "10000 " another 6, which makes 21.
    EXPECT_EQ(read.substr(0, 21), "MessungenListe 10000 ");
    EXPECT_EQ(std::count(read.begin(), read.end(), ','), 9999);
    const auto back = SetOf({});
    EXPECT_EQ(CMeasurementListFile::Read(*back, FileOf("many.ml"), nullptr), 10000);
    EXPECT_EQ(IdentsOf(*back), idents);
}

TEST_P(ListFile, ListsWrittenByPythonAreReadByTheirFirstIdentsElement) {
    // `before` fills the set ahead of the call, `add` chooses ReadAdd over Read, `result` is the
    // returned count and `after` is the sorted content of the set.
    struct Case {
        std::string text;
        std::vector<long> before;
        bool add;
        int result;
        long removed;
        std::vector<long> after;
    };
    // In each row the result is the number of listed idents less the removed ones: 12, 20000, 13
    // gives 3 - 1 = 2. A repeated ident counts each time but is held once, so 12, 12, 13 gives 3
    // and leaves two. "x7" parses to 0, which has no measurement and counts as removed. A last
    // token without its closing separator is still taken.
    const Case cases[] = {
        {"5SS6S", {}, false, 2, 0, {5, 6}},
        {"12S12S13S", {}, false, 3, 0, {12, 13}},
        // 20 000 has left the database (or never was in it).
        {"12S20000S13S", {}, false, 2, 1, {12, 13}},
        // Adding: an ident held already is counted, not added again; a held ident whose
        // measurement is gone is removed and counted too.
        {"12S13S", {12, 30000}, true, 1, 1, {12, 13}},
        {"12S13S", {12, 30000}, false, 2, 0, {12, 13}},
        {"", {4}, true, 0, 0, {4}},
        {"x7S", {}, false, 0, 1, {}},
        {"8", {}, false, 1, 0, {8}},
    };
    for (const Case& c : cases) {
        PythonWrite(PathOf("python.ml"), c.text);
        const auto set = SetOf(c.before);
        long removed = -1;
        const int result = c.add ? CMeasurementListFile::ReadAdd(*set, FileOf("python.ml"), &removed)
                                 : CMeasurementListFile::Read(*set, FileOf("python.ml"), &removed);
        EXPECT_EQ(result, c.result) << c.text;
        EXPECT_EQ(removed, c.removed) << c.text;
        EXPECT_EQ(IdentsOf(*set), c.after) << c.text;
    }
}

TEST_P(ListFile, AFileThatCannotBeReadLeavesTheSetAsItWas) {
    { std::ofstream(PathOf("broken.ml")) << "<MessungenListe><PkIdents>5\xc2\xa7"; }
    // The broken file holds a complete token, 5, but its elements are not closed; that token must
    // not reach the set.
    for (const char* name : {"broken.ml", "missing.ml"}) {
        const auto set = SetOf({3, 4});
        long removed = -1;
        EXPECT_EQ(CMeasurementListFile::Read(*set, FileOf(name), &removed), 0);
        EXPECT_EQ(CMeasurementListFile::ReadAdd(*set, FileOf(name), &removed), 0);
        // A failed load returns 0, just as an empty list does. Only the untouched count of removed
        // idents tells the two apart.
        EXPECT_EQ(removed, -1);
        EXPECT_EQ(IdentsOf(*set), (std::vector<long>{3, 4})) << name;
    }
}

TEST_P(ListFile, AFailedWriteIsReportedAndLeavesTheFileAsItWas) {
    const auto set = SetOf({1, 2});
    ASSERT_TRUE(CMeasurementListFile::Write(FileOf("kept.ml"), *set));
    // With only the read bit left the next Write is refused while Python can still open the file.
    // Root is not held back by permission bits, so this test needs an ordinary user.
    std::filesystem::permissions(PathOf("kept.ml"), std::filesystem::perms::owner_read);
    const auto other = SetOf({7});
    EXPECT_FALSE(CMeasurementListFile::Write(FileOf("kept.ml"), *other));
    // Here the folder itself does not exist, so there is no file to open or create.
    EXPECT_FALSE(CMeasurementListFile::Write(FileOf("none/list.ml"), *other));
    EXPECT_EQ(PythonRead(PathOf("kept.ml")), "MessungenListe 2 1,2");
    // One report for each of the two refused writes.
    EXPECT_EQ(m_reports.Containing(L"The measurement list '").size(), 2u);
    std::filesystem::permissions(PathOf("kept.ml"), std::filesystem::perms::owner_all);
}

INSTANTIATE_TEST_SUITE_P(Backends, ListFile, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return info.param == Backend::Sqlite ? "Sqlite" : "Postgres"; });

TEST(ListFileText, TokensAreTheirLeadingDigits) {
    // Empty pieces vanish, whereas a piece that does not begin with a number becomes 0. A sign is
    // accepted, a leading blank is not skipped. The upper limit is 2147483647 even where long is
    // wider: one more gives 0, not a clipped value.
    const std::pair<const wchar_t*, std::vector<long>> cases[] = {
        {L"5\u00a7\u00a76\u00a7", {5, 6}},
        {L"17\u00a74711\u00a75\u00a7", {17, 4711, 5}},
        {L"", {}},
        {L"\u00a7\u00a7", {}},
        {L"12abc\u00a7x\u00a7", {12, 0}},
        {L"-3\u00a7+4\u00a7", {-3, 4}},
        {L"2147483647\u00a7", {2147483647}},
        {L"2147483648\u00a799999999999999999999\u00a7", {0, 0}},
        {L"7", {7}},
        {L" 8\u00a7", {0}}};
    for (const auto& [text, idents] : cases)
        EXPECT_EQ(CMeasurementListFile::ParseIdents(text), idents) << platform::WideToUtf8(text);
}

TEST(ListFileText, TheFileDialogFilter) {
    // The filter is made of pairs of description and pattern, parted by '|' and closed by '||'.
    EXPECT_EQ(CMeasurementListFile::FileDialogFilter(),
              CString(L"Measurement List Files (*.ml)|*.ml|All Files (*)|*||"));
}

}  // namespace
