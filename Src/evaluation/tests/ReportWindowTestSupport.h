#pragma once
// The report window module's fixture: the module "Report" in a headless tree over the type of
// testdata/report.lake, the default result shop filled with the defects of the report model
// (tests/model/report_model.py), and a stand-in for the window library that records what the
// view was handed and printed.
#include "evaluation/QEvStoreServer.h"
#include "evaluation/QEvValueStore.h"
#include "evaluation/ReportWindowModule.h"
#include "evaluation/ResultShop.h"

#include "VerdanTestSupport.h"
#include "SeaTestSupport.h"

#include "module-framework/CommandNames.h"
#include "module-framework/ModuleMaker.h"
#include "module-framework/TestRunState.h"

#include "Bellcove/SeaBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace verdantest {

class ReportWindowsStandIn : public verdan::ReportWindows {
public:
    bool Open(CReportWindowModule&) override {
        ++opened;
        open = canOpen;
        return canOpen;
    }
    bool IsOpen(CReportWindowModule const&) const override { return open; }
    void BringToFront(CReportWindowModule&) override { ++broughtToFront; }
    // The frame goes and tells the module while its view is still there.
    void Close(CReportWindowModule& module) override {
        ++closed;
        module.BeiFrameAbleben();
        open = false;
    }
    void Show(CReportWindowModule& module) override {
        ++shown;
        shownHeader = module.HeaderText();
        shownVerdict = module.VerdictText();
        shownLines = module.ReportTable().size();
    }
    void ApplyFont(CReportWindowModule& module) override {
        ++fontsApplied;
        viewFontSize = module.Options().fontSize;
    }
    void ReloadTexts(CReportWindowModule&) override { ++reloaded; }
    int ViewFontSize(CReportWindowModule const&) const override { return open ? viewFontSize : -1; }
    bool Print(CReportWindowModule& module, bool blackAndWhite) override {
        printedHeaders.push_back(module.HeaderText());
        printedBlackAndWhite = blackAndWhite;
        return canPrint;
    }
    void ShowOptions(CReportWindowModule&) override { ++optionsShown; }
    void SavePosition(CReportWindowModule&) override { ++saved; }
    void LoadPosition(CReportWindowModule&) override { ++loaded; }
    void SetCheck(CCmdUI*, bool checked) override { lastCheck = checked; }
    bool NowExit() const override { return exiting; }
    void Forget(CReportWindowModule const&) override { ++forgotten; }

    bool canOpen = true;
    bool canPrint = true;
    bool open = false;
    bool exiting = false;
    bool lastCheck = false;
    bool printedBlackAndWhite = false;
    int viewFontSize = 10;
    int opened = 0, closed = 0, broughtToFront = 0, shown = 0, fontsApplied = 0, reloaded = 0;
    int optionsShown = 0, saved = 0, loaded = 0, forgotten = 0;
    CString shownHeader, shownVerdict;
    size_t shownLines = 0;
    std::vector<CString> printedHeaders;
};

// One defect of the model's fixture.
struct ReportDefect {
    QClavis key;
    int code;
    float value, limit, mean, position;
};

inline std::vector<ReportDefect> const& ReportModelDefects() {
    static std::vector<ReportDefect> const defects = {
        {QClavis(1, 1001, 1, 1, 150, 7), 12, 11.5f, 10, 5, 1200},
        {QClavis(1, 1001, 1, 1, 151, 7), 13, 20.25f, 12, 6, 1300},
        {QClavis(1, 1002, 1, 1, 160, 7), 21, 3.5f, 3, 1, 0},
        {QClavis(1, 1001, 2, 2, 150, 8), 0, 0, 0, 0, 0},
        {QClavis(2, 1001, 1, 1, 150, 7), 12, 14, 10, 5, 2500},
        {QClavis(2, 1001, 2, 2, 150, 8), 12, 12, 10, 5, 2600},
        {QClavis(2, 3001, 2, 2, 170, 8), 99, -3.25f, -6, -10, 1800},
        {QClavis(2, 1002, 1, 1, 160, 7), 21, 4, 3, 1, 900},
        {QClavis(3, 1001, 1, 1, 150, 7), 13, 25, 12, 6, 800},
        {QClavis(3, 1001, 1, 1, 151, 7), 12, 10.5f, 10, 5, 700},
        {QClavis(3, 1002, 1, 1, 160, 7), 21, 3.75f, 3, 1, 600},
        {QClavis(3, 3001, 2, 2, 170, 8), 12, 1.5f, 1, 0.5f, 500},
    };
    return defects;
}

// The report type, the default stores and the test object of the model.
class ReportFixture : public ::testing::Test {
protected:
    void SetUp() override {
        CParameterLake::Lake().clear();
        ASSERT_TRUE(CParameterLake::Lake().read(CString(Fixture("report.lake").wstring().c_str())));
        ASSERT_TRUE(m_instance.ReadTablesFromCandidateLake());
        CEvStoreServer<CQEvValueStore>::Object().RegisterDefault(nullptr, &m_values);
        CEvStoreServer<CResultShop>::Object().RegisterDefault(nullptr, &m_shop);
        CSeaBase::ApplicationSea()->LookupSetString(L"PlatformName", L"VB-7", 0);
        CSeaBase::MessagesSea()->LookupSetString(L"InsertCandidateTime", L"2026-03-14 09:26:53", 0);
        McSetType(L"GX400");
        McSetBaseType(L"GX4");
        McSetSerial(L"SN0815");
    }
    void TearDown() override {
        CEvStoreServer<CResultShop>::Object().Release(-1);
        CEvStoreServer<CQEvValueStore>::Object().Release(-1);
        m_instance.PurgeTables();
        CParameterLake::Lake().clear();
    }

    // The model's defects (without those of code `without`), steps 1 to 4 measured, a value
    // stored in step 4.
    void FillShop(int without = -1) {
        for (ReportDefect const& d : ReportModelDefects())
            if (d.code != without)
                m_shop.AddErrorEntry(d.key, d.code, d.value, d.limit, d.mean, d.position);
        auto& states = static_cast<CResultShop_SequencerInterface&>(m_shop).ModeStateMap();
        for (int step = 1; step <= 4; ++step)
            states[step] = QEval::measure_done;
        m_values.SingleValueMap()[QClavis(4, 1001, 1, 1, 150, 7)] =
            QEvStoreSValue(1.0f, 0.0f, QVInstrumentParam::evalUpper, 2.0f, 0.5f);
    }

    seatest::ScopedSeas m_seas;
    CQtParamInstance m_instance;
    CQEvValueStore m_values;
    CResultShop m_shop;
};

class ReportWindowTest : public ReportFixture {
protected:
    void SetUp() override {
        ReportFixture::SetUp();
        verdan::RegisterReportWindows(&m_windows);
    }
    void TearDown() override {
        if (m_root) {
            m_dispatcher.ProcessCommand(mcSetSpecialMode, 3, nullptr, mcShutdown);
            m_root.reset();
        }
        verdan::RegisterReportWindows(nullptr);
        ReportFixture::TearDown();
    }

    // The module "Report" in a created tree; settings written to the seas before.
    void Build() {
        m_root = std::make_unique<CModule>();
        m_root->ConnectCommandDispatcher(&m_dispatcher);
        m_root->Create(L"Root", nullptr);
        m_report = new CReportWindowModule;
        m_report->SetUserIfName(L"Report");
        m_report->Create(L"Report", m_root.get());
        m_root->AddModule(m_report);
        m_dispatcher.ProcessCommand(mcSetSpecialMode, 1, nullptr, mcCreate);
        m_root->PostCreate();
        m_dispatcher.ProcessCommand(mcSetSpecialMode, 2, nullptr, mcPostCreate);
    }
    void SetDisplay(unsigned index, int value) {
        CSeaBase::ApplicationSea()->LookupInt(lookup::write, L"Report-Darstellung", value, index);
    }
    long Send(wchar_t const* command, unsigned long number, wchar_t const* text = nullptr) {
        return m_dispatcher.ProcessCommand(command, number, nullptr, text);
    }

    ReportWindowsStandIn m_windows;
    CCommandDispatcher m_dispatcher;
    std::unique_ptr<CModule> m_root;
    CReportWindowModule* m_report = nullptr;
};

}  // namespace verdantest
