// The report window module in a headless tree over the report fixture: the report against the
// model's golden file, the result names, the published texts, the commands of a test run,
// automatic printing, the line store and the settings with their bad values.
#include "ReportWindowTestSupport.h"

#include "evaluation/ReportTexts.h"
#include "platform/testing/FileBytes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace verdantest {

namespace {

std::string Utf8(CString const& text) { return std::string(CStringA(text)); }

// The golden file's cases: name -> the case's text from its "== case" line to its "== end" line.
std::map<std::string, std::string> GoldenCases() {
    std::map<std::string, std::string> cases;
    std::string const text = platform::testing::ReadBytes(Fixture("report_golden.txt"));
    size_t at = 0;
    while ((at = text.find("== case ", at)) != std::string::npos) {
        size_t const name = at + 8;
        size_t const nameEnd = text.find('\n', name);
        size_t const end = text.find("== end\n", nameEnd) + 7;
        cases[text.substr(name, nameEnd - name)] = text.substr(at, end - at);
        at = end;
    }
    return cases;
}

std::string Lines(CReportWindowModule const& module) {
    std::string out;
    for (verdan::ReportLine const* line : module.ReportTable()) {
        CString text;
        if (line->stepLine)
            text.Format(L"S|%s|%d\n", static_cast<wchar_t const*>(line->text), line->colour);
        else
            text.Format(L"D|%s|%s|%.2f|%.2f|%.2f|%.2f|%s|%d\n", static_cast<wchar_t const*>(line->code),
                        static_cast<wchar_t const*>(line->text), line->value, line->limit, line->mean, line->position,
                        static_cast<wchar_t const*>(line->specification), line->colour);
        out += Utf8(text);
    }
    return out;
}

struct ReportCase {
    char const* name;
    verdan::ReportOptions options;
    bool functionFirst = true;
    wchar_t const* serial = L"SN0815";
    int without = -1;
};

verdan::ReportOptions With(void (*change)(verdan::ReportOptions&)) {
    verdan::ReportOptions options;
    change(options);
    return options;
}

}  // namespace

TEST_F(ReportWindowTest, ReportMatchesTheModelForEveryOption) {
    std::vector<ReportCase> const cases = {
        {"default", {}},
        {"nofunction", {}, false},
        {"priority", With([](verdan::ReportOptions& o) { o.byPriority = 1; })},
        {"allsteps", With([](verdan::ReportOptions& o) { o.allSteps = 1; })},
        {"sensor", With([](verdan::ReportOptions& o) { o.sensor = 1; })},
        {"internal", With([](verdan::ReportOptions& o) { o.internalCodes = 1; })},
        {"severity", With([](verdan::ReportOptions& o) { o.severity = 1; })},
        {"max0", With([](verdan::ReportOptions& o) { o.maximum = 0; })},
        {"max3", With([](verdan::ReportOptions& o) { o.maximum = 3; })},
        {"priority_max3", With([](verdan::ReportOptions& o) {
             o.byPriority = 1;
             o.maximum = 3;
         })},
        {"noserial", {}, true, L""},
        {"groups", With([](verdan::ReportOptions& o) {
             o.severity = 1;
             o.allSteps = 1;
         }),
         true, L"SN0815", 99},
    };
    std::map<std::string, std::string> const golden = GoldenCases();
    ASSERT_EQ(golden.size(), cases.size());
    for (ReportCase const& c : cases) {
        SCOPED_TRACE(c.name);
        m_shop.DismissErrors();
        FillShop(c.without);
        static_cast<CResultShop_SequencerInterface&>(m_shop).FunctionModesFirst(c.functionFirst);
        McSetSerial(c.serial);
        if (!m_report)
            Build();
        ASSERT_TRUE(m_report->SetOptions(c.options));
        Send(mcRefreshReport, 0);
        std::string const text = "== case " + std::string(c.name) + "\n" + Utf8(m_report->HeaderText()) +
                                 Utf8(m_report->BodyText()) + "== lines\n" + Lines(*m_report) + "== end\n";
        ASSERT_EQ(golden.count(c.name), 1u);
        EXPECT_EQ(text, golden.at(c.name));
    }
}

TEST_F(ReportWindowTest, ResultNamesComeSwappedFromTheApplicationSea) {
    CResourceSea* application = CSeaBase::ApplicationSea();
    application->LookupSetString(L"LongResultNames", L"Passed", 0);
    application->LookupSetString(L"LongResultNames", L"Failed", 1);
    Build();
    CResourceSea* messages = CSeaBase::MessagesSea();
    EXPECT_EQ(messages->LookupGetString(L"LongResultNames", 0, CString()), CString(L"Failed"));
    EXPECT_EQ(messages->LookupGetString(L"LongResultNames", 1, CString()), CString(L"Passed"));
    EXPECT_EQ(messages->LookupGetString(L"LongResultNames", 2, CString()), CString(L"no evaluation"));
    EXPECT_EQ(messages->LookupGetString(L"LongResultNames", 3, CString()), CString(L"System error"));
    EXPECT_EQ(m_report->ResultName(5), CString(L"Result code?"));
    EXPECT_EQ(m_report->ResultName(-1), CString(L"Result code?"));
    FillShop();
    Send(mcRefreshReport, 0);
    EXPECT_EQ(m_report->VerdictText(), CString(L"Failed"));
}

TEST_F(ReportWindowTest, AVerdictTextOfADashBecomesTheResultName) {
    FillShop(99);
    // Severity 3 is the largest left: its group's text stands for the verdict.
    wcscpy(m_instance.SeverityProperty().find(QIdx1(3))->second.ResultText, L"-");
    Build();
    Send(mcRefreshReport, 0);
    EXPECT_EQ(m_report->ResultCode(), 0);
    EXPECT_EQ(m_report->VerdictText(), CString(L"Test n.O.K."));
    EXPECT_EQ(m_report->ResultColour(), 5);
}

TEST_F(ReportWindowTest, WithoutAResultShopTheVerdictIsNoEvaluation) {
    CEvStoreServer<CResultShop>::Object().Release(-1);
    Build();
    Send(mcRefreshReport, 0);
    EXPECT_EQ(m_report->ResultCode(), 2);
    EXPECT_EQ(m_report->HeaderText(), CString(L"2026-03-14 09:26:53 VB-7 GX400 [GX4] SN0815 >> no evaluation\n"
                                              L"----------------------------------------------------------\n"));
    EXPECT_EQ(m_report->BodyText(), CString(L"\n"));
    EXPECT_TRUE(m_report->ReportTable().empty());
}

TEST_F(ReportWindowTest, TheTextsAreReadByHandleUntilTheModuleGoes) {
    FillShop();
    Build();
    Send(mcRefreshReport, 0);
    unsigned result = 0;
    unsigned defects = 0;
    ASSERT_TRUE(report_texts::Published(result, defects));
    EXPECT_EQ(result, m_report->ResultHandle());
    EXPECT_EQ(defects, m_report->DefectsHandle());
    CString header;
    CString body;
    ASSERT_TRUE(report_texts::Get(result, header));
    ASSERT_TRUE(report_texts::Get(defects, body));
    EXPECT_EQ(header, m_report->HeaderText());
    EXPECT_EQ(body, m_report->BodyText());
    EXPECT_NE(body.Find(L"Level far too high"), -1);
    m_dispatcher.ProcessCommand(mcSetSpecialMode, 3, nullptr, mcShutdown);
    m_root.reset();
    EXPECT_FALSE(report_texts::Get(result, header));
    EXPECT_FALSE(report_texts::Get(defects, body));
}

TEST_F(ReportWindowTest, TheEndOfTestCommandBuildsNothing) {
    FillShop();
    Build();
    OutputCapture output;
    Send(mcEndOfTest, 26);
    EXPECT_TRUE(m_report->HeaderText().IsEmpty());
    EXPECT_TRUE(m_report->ReportTable().empty());
    EXPECT_EQ(output.text(), L"");
}

TEST_F(ReportWindowTest, ACancelledRunWritesTheHeaderAndTheCancelNote) {
    // The command centre cancels a run without a text; other senders may give a reason.
    FillShop();
    Build();
    m_report->SetOptions(With([](verdan::ReportOptions& o) { o.printAutomatically = 1; }));
    m_windows.open = true;
    for (wchar_t const* reason : {static_cast<wchar_t const*>(nullptr), L"", L"Operator stop"}) {
        OutputCapture output;
        Send(mcAbortTestRun, 7, reason);
        std::wstring const header = L"2026-03-14 09:26:53 VB-7 GX400 [GX4] SN0815\n"
                                    L"----------------------------------------------------------\n";
        EXPECT_EQ(std::wstring(m_report->HeaderText()), header);
        auto const reports = output.reports();
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].category, PrWin::CatTestResults);
        EXPECT_EQ(reports[0].text, L"\n" + header + L"Test cycle cancelled\n\n");
        EXPECT_TRUE(m_windows.printedHeaders.empty());
        EXPECT_TRUE(m_report->ReportTable().empty());
    }
}

TEST_F(ReportWindowTest, AFailedRunPrintsOnceWhenTheWindowIsOpen) {
    FillShop();
    Build();
    m_report->SetOptions(With([](verdan::ReportOptions& o) {
        o.printAutomatically = 1;
        o.blackAndWhite = 1;
    }));
    ASSERT_TRUE(m_report->BerichtsfensterOeffnen());
    OutputCapture output;
    Send(mcRemoveCandidate, 2);
    ASSERT_EQ(m_windows.printedHeaders.size(), 1u);
    EXPECT_NE(m_windows.printedHeaders[0].Find(L">> Test n.O.K."), -1);
    EXPECT_TRUE(m_windows.printedBlackAndWhite);
    std::vector<std::wstring> results;
    for (dunmeretest::Report const& report : output.reports())
        if (report.category == PrWin::CatTestResults)
            results.push_back(report.text);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], L"\n" + std::wstring(m_report->HeaderText()) + std::wstring(m_report->BodyText()));
}

// A failed run that is to be printed while the window is closed is not printed, and one warning
// says so: the operator relies on the printout of every failed run.
TEST_F(ReportWindowTest, AutomaticPrintingWithTheWindowClosedPrintsNothingAndWarnsOnce) {
    FillShop();
    Build();
    m_report->SetOptions(With([](verdan::ReportOptions& o) { o.printAutomatically = 1; }));
    OutputCapture output;
    Send(mcRemoveCandidate, 2);
    EXPECT_TRUE(m_windows.printedHeaders.empty());
    std::vector<std::wstring> warnings;
    for (dunmeretest::Report const& report : output.reports())
        if (report.style == PrWin::StyleWarning)
            warnings.push_back(report.text);
    ASSERT_EQ(warnings.size(), 1u) << output.text();
    EXPECT_NE(warnings[0].find(L"was not printed: the report window is closed"), std::wstring::npos) << warnings[0];
}

TEST_F(ReportWindowTest, AFailedPrintIsReported) {
    FillShop();
    Build();
    m_report->SetOptions(With([](verdan::ReportOptions& o) { o.printAutomatically = 1; }));
    m_windows.open = true;
    m_windows.canPrint = false;
    OutputCapture output;
    Send(mcRemoveCandidate, 2);
    EXPECT_EQ(m_windows.printedHeaders.size(), 1u);
    EXPECT_NE(output.text().find(L"could not be printed"), std::wstring::npos);
}

TEST_F(ReportWindowTest, AGoodRunIsNotPrintedAFailedOneAtTheProgramsEndIs) {
    Build();
    m_report->SetOptions(With([](verdan::ReportOptions& o) { o.printAutomatically = 1; }));
    m_windows.open = true;
    auto& states = static_cast<CResultShop_SequencerInterface&>(m_shop).ModeStateMap();
    states[4] = QEval::measure_done;
    m_values.SingleValueMap()[QClavis(4, 1001, 1, 1, 150, 7)] =
        QEvStoreSValue(1.0f, 0.0f, QVInstrumentParam::evalUpper, 2.0f, 0.5f);
    Send(mcRemoveCandidate, 2);
    EXPECT_EQ(m_report->ResultCode(), 1);
    FillShop();
    OutputCapture output;
    EXPECT_TRUE(m_windows.printedHeaders.empty()) << "a good run";
    Send(mcAbortTestRun, 7, mcShutdown);
    EXPECT_EQ(m_report->ResultCode(), 0);
    ASSERT_EQ(m_windows.printedHeaders.size(), 1u) << "the report of a run ended by the program's end";
    EXPECT_NE(m_windows.printedHeaders[0].Find(L">> Test n.O.K."), -1);
    EXPECT_NE(output.text().find(L"Level far too high"), std::wstring::npos);
}

TEST_F(ReportWindowTest, DefectCodeZeroIsReportedToTheOutputWindow) {
    FillShop();
    Build();
    OutputCapture output;
    Send(mcRefreshReport, 0);
    auto const reports = output.reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].category, PrWin::CatParameterDataBase);
    EXPECT_EQ(reports[0].text, L"Defect code 0 emerged! (Idle Level Rotor B)\n");
}

TEST_F(ReportWindowTest, ASecondBuildMakesNoLineAndLeavesNoStaleFigures) {
    FillShop();
    Build();
    m_report->SetOptions(With([](verdan::ReportOptions& o) { o.byPriority = 1; }));
    Send(mcRefreshReport, 0);
    size_t const made = m_report->LinesMade();
    EXPECT_EQ(made, 12u);
    // The test-step lines now take the places of defect lines.
    m_report->SetOptions(With([](verdan::ReportOptions& o) { o.allSteps = 1; }));
    Send(mcRefreshReport, 0);
    EXPECT_EQ(m_report->LinesMade(), 16u);
    Send(mcRefreshReport, 0);
    EXPECT_EQ(m_report->LinesMade(), 16u);
    for (verdan::ReportLine const* line : m_report->ReportTable()) {
        if (!line->stepLine)
            continue;
        EXPECT_TRUE(line->code.IsEmpty());
        EXPECT_TRUE(line->specification.IsEmpty());
        EXPECT_EQ(line->value, 0.0f);
        EXPECT_EQ(line->limit, 0.0f);
        EXPECT_EQ(line->mean, 0.0f);
        EXPECT_EQ(line->position, 0.0f);
    }
}

TEST_F(ReportWindowTest, InsertRenewsTheHeaderWithoutVerdictAndTheViewFollowsOnTheTick) {
    FillShop();
    Build();
    m_windows.open = true;
    McSetSerial(L"");
    Send(mcInsertCandidate, 0);
    EXPECT_EQ(m_report->HeaderText(), CString(L"2026-03-14 09:26:53 VB-7 GX400 [GX4] -x-\n"
                                              L"----------------------------------------------------------\n"));
    EXPECT_TRUE(m_report->VerdictText().IsEmpty());
    EXPECT_EQ(m_report->PendingUpdates(), 1);
    EXPECT_EQ(m_windows.shown, 0);
    Send(mcRefreshReport, 0);
    EXPECT_EQ(m_report->PendingUpdates(), 2);
    m_report->ZyklischAktualisieren();
    EXPECT_EQ(m_windows.shown, 1);
    EXPECT_EQ(m_windows.shownVerdict, CString(L"Test n.O.K."));
    m_report->ZyklischAktualisieren();
    EXPECT_EQ(m_windows.shown, 1);
}

TEST_F(ReportWindowTest, SettingsAreReadWithTheirRulesAndBadFontSizesAreRefused) {
    struct Case {
        int stored;
        int expected;
        bool refused;
    };
    Case const cases[] = {{2, 8, false}, {12, 12, false}, {0, 10, true}, {-5, 10, true}, {100, 10, true}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.stored);
        int size = c.stored;
        CSeaBase::PreferenceSea()->LookupInt(lookup::write, L"Report-Darstellung", size, 0);
        CReportWindowModule module;
        module.SetUserIfName(L"Report");
        module.Create(L"Report", nullptr);
        OutputCapture output;
        module.Lookup(lookup::read);
        EXPECT_EQ(module.Options().fontSize, c.expected);
        EXPECT_EQ(output.reports().size(), c.refused ? 1u : 0u) << output.text();
        // The changed preferences read the size by the same rules.
        CReportWindowModule changed;
        changed.SetUserIfName(L"Report");
        changed.Create(L"Report", nullptr);
        OutputCapture changedOutput;
        changed.OnPreferencesChanging(1, nullptr, nullptr, nullptr);
        EXPECT_EQ(changed.Options().fontSize, c.expected);
        EXPECT_EQ(changedOutput.reports().size(), c.refused ? 1u : 0u) << changedOutput.text();
    }
    for (unsigned index = 0; index < 5; ++index)
        SetDisplay(index, index == 4 ? -5 : index == 0 ? 1 : 0);
    CReportWindowModule module;
    module.Create(L"Report", nullptr);
    OutputCapture output;
    module.Lookup(lookup::read);
    // A maximum of 0 or less lists every defect: a stored -5 is a setting, not a fault.
    EXPECT_EQ(module.Options().maximum, -5);
    EXPECT_EQ(module.Options().byPriority, 1);
    EXPECT_EQ(output.text().find(L"maximum number of defects"), std::wstring::npos) << output.text();
    EXPECT_TRUE(CSeaBase::MessagesSea()->LookupGetBool(L"SortDefectsByPriority", 0, false));
    verdan::ReportOptions bad = module.Options();
    bad.maximum = -7;
    EXPECT_TRUE(module.SetOptions(bad));
    EXPECT_EQ(module.Options().maximum, -7);
    bad = module.Options();
    bad.fontSize = 25;
    EXPECT_FALSE(module.SetOptions(bad));
    EXPECT_EQ(module.Options().fontSize, 10);
}

TEST_F(ReportWindowTest, ALongModuleNameKeepsItsOwnSettings) {
    std::wstring const name(100, L'R');
    for (unsigned index = 0; index < 5; ++index) {
        int value = index == 4 ? 3 : 0;
        CSeaBase::ApplicationSea()->LookupInt(lookup::write, (name + L"-Darstellung").c_str(), value, index);
    }
    m_root = std::make_unique<CModule>();
    m_root->ConnectCommandDispatcher(&m_dispatcher);
    m_root->Create(L"Root", nullptr);
    m_report = new CReportWindowModule;
    m_report->Create(name.c_str(), m_root.get());
    m_root->AddModule(m_report);
    m_dispatcher.ProcessCommand(mcSetSpecialMode, 1, nullptr, mcCreate);
    EXPECT_EQ(m_report->Options().maximum, 3);
    FillShop();
    Send(mcRefreshReport, 0);
    EXPECT_FALSE(m_report->BodyText().IsEmpty());
}

TEST_F(ReportWindowTest, TheWindowStateFollowsThePreferences) {
    CSeaBase::PreferenceSea()->LookupSetBool(L"Report-ViewOffen", true, 0);
    Build();
    EXPECT_EQ(m_windows.opened, 1);
    EXPECT_TRUE(m_windows.open);
    m_windows.viewFontSize = 14;
    Send(mcPreferencesChanging, 0);
    EXPECT_EQ(m_windows.saved, 1);
    EXPECT_TRUE(CSeaBase::PreferenceSea()->LookupGetBool(L"Report-ViewOffen", 0, false));
    // The user closes it: it stays closed at the next start, and the dialog keeps the view's size.
    m_report->OnUserIfCommand(0);
    EXPECT_FALSE(m_windows.open);
    EXPECT_FALSE(CSeaBase::PreferenceSea()->LookupGetBool(L"Report-ViewOffen", 0, true));
    EXPECT_EQ(m_report->Options().fontSize, 14);
    CSeaBase::PreferenceSea()->LookupSetBool(L"Report-ViewOffen", true, 0);
    Send(mcPreferencesChanging, 1);
    EXPECT_TRUE(m_windows.open);
    m_windows.exiting = true;
    m_windows.Close(*m_report);
    EXPECT_TRUE(CSeaBase::PreferenceSea()->LookupGetBool(L"Report-ViewOffen", 0, false));
}

TEST_F(ReportWindowTest, TheFrameMenuAndTheContextMenuShowTheOptions) {
    Build();
    m_report->MenueKommando(0);
    EXPECT_EQ(m_windows.optionsShown, 0);
    m_report->MenueKommando(-1);
    m_report->MenueKommando(1);
    m_report->ProcessContextMenu(CReportWindowModule::menuOptions);
    EXPECT_EQ(m_windows.optionsShown, 3);
    m_report->ProcessContextMenu(CReportWindowModule::menuWindow);
    EXPECT_TRUE(m_windows.open);
    m_windows.canOpen = false;
    m_windows.open = false;
    EXPECT_FALSE(m_report->BerichtsfensterOeffnen());
}

TEST_F(ReportWindowTest, ApplyingTheOptionsPublishesTheSortingAndRebuildsAnOpenWindow) {
    FillShop();
    Build();
    m_windows.open = true;
    m_report->SetOptions(With([](verdan::ReportOptions& o) {
        o.byPriority = 1;
        o.fontSize = 16;
    }));
    m_report->OptionenUebernehmen();
    EXPECT_EQ(m_windows.viewFontSize, 16);
    EXPECT_EQ(m_windows.shown, 1);
    EXPECT_EQ(m_windows.shownLines, 12u);
    EXPECT_TRUE(CSeaBase::MessagesSea()->LookupGetBool(L"SortDefectsByPriority", 0, false));
}

}  // namespace verdantest
