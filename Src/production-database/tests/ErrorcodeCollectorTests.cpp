/*
 * Sends paths of code files through a small module tree and checks the tables, the log and the
 * answer that result. A path leaves the Files wire at the root and enters the collector, which
 * imports the file into the database of the settings module above it and sends a result and the
 * path back to the root, where OutcomeProbe takes them. The wires meet through the shared names
 * CodeFiles and CodeOutcome. The parsing of keys is tested by itself, without tree or database.
 */
#include "HolletTestSupport.h"

#include "production-database/DatabaseSettingsModule.h"
#include "production-database/ErrorcodeCollector.h"

#include "Bellcove/ResourceSea.h"
#include "module-framework/ModuleTreeManager.h"
#include "module-framework/RawDataWires.h"
#include "platform/core/CodePage.h"

#include <functional>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

using namespace holletest;
namespace fs = std::filesystem;

namespace {

// The whole key must be the number: a sign and leading zeros are accepted, but a space or a
// trailing letter makes it no code. The bounds are those of a 32-bit int; the lowest is written as
// -2147483647 - 1 because 2147483648 does not fit an int.
TEST(ErrorCodeFileKeys, OnlyAWholeDecimalNumberInRangeIsACode) {
    struct Case {
        const wchar_t* key;
        std::optional<int> code;
    } const cases[] = {
        {L"12", 12},
        {L"0012", 12},
        {L"+5", 5},
        {L"-7", -7},
        {L"2147483647", 2147483647},
        {L"-2147483648", -2147483647 - 1},
        {L"2147483648", std::nullopt},
        {L"99999999999", std::nullopt},
        {L"-2147483649", std::nullopt},
        {L"12a", std::nullopt},
        {L"x", std::nullopt},
        {L"", std::nullopt},
        {L"-", std::nullopt},
        {L" 12", std::nullopt},
        {L"1 2", std::nullopt},
        {L"\u0661", std::nullopt},  // an Arabic-Indic one is no decimal digit here
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::WideToUtf8(c.key));
        EXPECT_EQ(CErrorCodeFile::ParseKey(c.key), c.code);
    }
    EXPECT_EQ(CErrorCodeFile::ParseKey(nullptr), std::nullopt);
}

// Takes what the collector sends on its output wire.
class OutcomeProbe : public CCommandDispatcherClient {
public:
    long OnOutcome(unsigned long number, void const*, wchar_t const* text, void const*) {
        // The hook runs before the fields change and while the sender is still inside its call, so
        // a test can look at the state during the import.
        if (onOutcome)
            onOutcome();
        ++count;
        result = static_cast<long>(number);
        path = text != nullptr ? text : L"";
        return 1;
    }
    int count = 0;
    // Tells "nothing received" from the collector's 0 for failure and 1 for success.
    long result = -1;
    std::wstring path;
    std::function<void()> onOutcome;
};

// A settings module with the collector below it; a wire at the root sends file paths to the
// collector, another takes its outcome.
class ErrorcodeCollectorTree : public HolletTest {
protected:
    void SetUp() override {
        HolletTest::SetUp();
        // The lists describe the tree and must be complete before m_manager.Create builds it. A
        // module's children stand in the list called after it: Db.Modules holds the collector, and
        // Codes.Modules holds the collector's two wires.
        m_sea.Create();
        m_sea.AddListLine(L"Root.Modules", L"CDatabaseSettingsModule Db Db");
        m_sea.AddListLine(L"Root.Modules", L"CModuleOutputWire Files CodeFiles 21");
        m_sea.AddListLine(L"Root.Modules", L"CModuleInputWire Outcome CodeOutcome 17");
        m_sea.AddListLine(L"Db.Modules", L"CErrorcodeCollector Codes Codes");
        m_sea.AddListLine(L"Codes.Modules", L"CModuleInputWire In CodeFiles 17");
        m_sea.AddListLine(L"Codes.Modules", L"CModuleOutputWire Out CodeOutcome 21");
        m_manager.Create(&m_sea, L"Root.Modules");
        auto* db = dynamic_cast<CDatabaseSettingsModule*>(m_manager.FindModule(L"Db"));
        ASSERT_NE(db, nullptr);
        // The collector works with the settings of the Db module, not with m_settings, so these
        // need pointing at the test database before a path is sent.
        PointAt(db->GetSettings(), m_database);
        auto* outcome = dynamic_cast<CModuleInputWire*>(m_manager.FindModule(L"Outcome"));
        ASSERT_NE(outcome, nullptr);
        outcome->Connect(&m_probe, AsCommandHandler(&OutcomeProbe::OnOutcome), L"probe", nullptr);
        m_files = dynamic_cast<CModuleOutputWire*>(m_manager.FindModule(L"Files"));
        ASSERT_NE(m_files, nullptr);
    }
    // Members are destroyed in reverse order, m_probe before m_manager. Deleting the modules here
    // removes the wire connected to the probe while the probe still exists.
    void TearDown() override { m_manager.DeleteModules(); }

    std::wstring WriteFile(const char* name, const std::string& text) {
        const fs::path path = m_folder.Path() / name;
        // The temporary stream closes at the end of the statement, so the file is complete before
        // its path is sent.
        std::ofstream(path) << text;
        return platform::Utf8ToWide(path.string());
    }
    // The 1 means that the path was delivered, not that the import worked: it is expected for a
    // missing file too. The outcome has arrived when SendData returns, and the tests read the
    // probe straight afterwards.
    void Send(const std::wstring& path) { ASSERT_EQ(m_files->SendData(nullptr, 0, path.c_str()), 1); }

    std::vector<std::wstring> Codes() {
        return Rows(L"SELECT \"PkInternCode\", \"Text\" FROM \"ErrorCodes\" ORDER BY 1");
    }
    std::vector<std::wstring> Categories() {
        return Rows(L"SELECT \"ID\", \"Text\" FROM \"ErrorCategoryCodes\" ORDER BY 1");
    }
    std::vector<std::wstring> Mapping() {
        return Rows(L"SELECT \"FkInternCode\", \"FkCategoryCode\" FROM \"ErrorCategoryMapping\" ORDER BY 1");
    }
    // Counts over the whole test, so after several imports the number is their sum.
    size_t Reported(const wchar_t* fragment) { return m_reports.Containing(fragment).size(); }

    platform::testing::TempFolder m_folder{"hollet-codes"};
    CResourceSea m_sea;
    CModuleTreeManager m_manager;
    OutcomeProbe m_probe;
    CModuleOutputWire* m_files = nullptr;
};

// A code line holds key, category and text. Four keys are no codes: "12a", "x", the number too
// large for an int, and "Title". "0040" counts as 40. The category list names 3 but not 5, which
// leaves 5 without a text.
const char kCatalogue[] = "12: 3 \"Gear's noise\"\n"
                          "12a: 3 \"ignored\"\n"
                          "x: 3 \"ignored\"\n"
                          "99999999999: 3 \"out of range\"\n"
                          "0040: 5 \"Bearing\"\n"
                          "Title: \"not a code\"\n"
                          "ErrorCategories: {\n"
                          "\t3 \"Acoustics\"\n"
                          "}\n";

TEST_P(ErrorcodeCollectorTree, CodesAndCategoriesAreImportedAndTheOutcomeSent) {
    const std::wstring path = WriteFile("codes.sea", kCatalogue);
    Send(path);
    EXPECT_EQ(Codes(), (std::vector<std::wstring>{L"12|Gear\u2032s noise", L"40|Bearing"}));
    // Unknown categories are made first with an empty text, then mapped to; the list names 3.
    EXPECT_EQ(Categories(), (std::vector<std::wstring>{L"3|Acoustics", L"5|"}));
    EXPECT_EQ(Mapping(), (std::vector<std::wstring>{L"12|3", L"40|5"}));
    EXPECT_EQ(m_probe.count, 1);
    EXPECT_EQ(m_probe.result, 1);
    EXPECT_EQ(m_probe.path, path);
    EXPECT_EQ(Reported(L"Code 40, External Code 5, Text \"Bearing\""), 1u);
}

TEST_P(ErrorcodeCollectorTree, TheWaitCursorShowsForTheWholeImport) {
    // Made after SetUp, it sees only the waits of the imports sent below.
    WaitCursorProbe cursor;
    int onAtOutcome = 0;
    // Each outcome overwrites the value, so the check below sees that of the second import, the
    // one with the missing file.
    m_probe.onOutcome = [&] { onAtOutcome = cursor.on; };
    Send(WriteFile("codes.sea", kCatalogue));
    // A file that cannot be read is waited for alike.
    Send(platform::Utf8ToWide((m_folder.Path() / "missing.sea").string()));
    EXPECT_EQ(m_probe.count, 2);
    EXPECT_EQ(onAtOutcome, 1);
    // One wait for each path sent; the zero below shows that both have ended.
    EXPECT_EQ(cursor.begun, 2);
    EXPECT_EQ(cursor.on, 0);
}

TEST_P(ErrorcodeCollectorTree, AnUnchangedCatalogueImportedAgainReportsNoChangeAndMapsAll) {
    const std::wstring path = WriteFile("codes.sea", kCatalogue);
    Send(path);
    Send(path);
    // Covers the first import too: filling in the text of category 3, which is first made empty,
    // is not reported as a change. The converted apostrophe must not look like one on the second
    // run either.
    EXPECT_EQ(Reported(L"hat sich geändert"), 0u);
    EXPECT_EQ(Codes(), (std::vector<std::wstring>{L"12|Gear\u2032s noise", L"40|Bearing"}));
    EXPECT_EQ(Categories(), (std::vector<std::wstring>{L"3|Acoustics", L"5|"}));
    EXPECT_EQ(Mapping(), (std::vector<std::wstring>{L"12|3", L"40|5"}));
    EXPECT_EQ(m_probe.result, 1);
    Send(WriteFile("changed.sea", "12: 3 \"Gear whine\"\n"));
    EXPECT_EQ(Reported(L"hat sich geändert"), 1u);
    EXPECT_EQ(Codes().front(), L"12|Gear whine");
}

TEST_P(ErrorcodeCollectorTree, AFileThatCannotBeReadLeavesTheDatabaseAloneAndSendsZero) {
    const std::wstring path = platform::Utf8ToWide((m_folder.Path() / "missing.sea").string());
    Send(path);
    EXPECT_EQ(Reported(L"ungültig, in CResourceSea::Create()."), 1u);
    EXPECT_TRUE(Codes().empty());
    EXPECT_EQ(m_probe.count, 1);
    EXPECT_EQ(m_probe.result, 0);
    EXPECT_EQ(m_probe.path, path);
    // Trying to read a missing file must not create it.
    EXPECT_FALSE(fs::exists(m_folder.Path() / "missing.sea"));
}

TEST_P(ErrorcodeCollectorTree, ADatabaseFailureIsLoggedAndSendsZero) {
    auto* db = dynamic_cast<CDatabaseSettingsModule*>(m_manager.FindModule(L"Db"));
    // The tree already exists at this point, so the import has to use the settings as they are
    // when the path arrives.
    PointAtMissing(db->GetSettings(), m_database);
    Send(WriteFile("codes.sea", kCatalogue));
    EXPECT_EQ(m_probe.result, 0);
    // At least one, as the number of messages is left open here.
    EXPECT_GE(Reported(L"Codes"), 1u);
    PointAt(db->GetSettings(), m_database);
    // Codes() reads through m_database and would find rows written in spite of the failure.
    EXPECT_TRUE(Codes().empty());
}

TEST_P(ErrorcodeCollectorTree, ALongTextIsCutAtTheFilesLimit) {
    Send(WriteFile("long.sea", "7: 0 \"" + std::string(1500, 'q') + "\"\n"));
    // The limit here is that of CErrorCodeFile, applied while reading, not the one CErrorCodeTable
    // has for storing.
    EXPECT_EQ(Codes(), (std::vector<std::wstring>{L"7|" + std::wstring(CErrorCodeFile::kMaxText, L'q')}));
}

INSTANTIATE_TEST_SUITE_P(Backends, ErrorcodeCollectorTree, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         platform::db::testing::BackendName);

}  // namespace
