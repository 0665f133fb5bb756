// The processing-module base: test-run edges per train, tables read at a test-step change, the
// message server, wires, statistics, the insert hook and the generic parameter list.

#include "TessilTestSupport.h"

#include "processing-modules/ProcModuleBaseDialog.h"

#include "module-framework/CommandNames.h"
#include "module-framework/ThreadHead.h"

#include "Dunmere/Lake.h"
#include "Dunmere/QtParamInstance.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/SeaBase.h"

#include <gtest/gtest.h>

namespace {

using namespace tessiltest;
using Flags = CTessilProbe::Flags;

std::vector<std::pair<std::wstring, std::wstring>> ProbeTree() {
    return {
        {L"Root.Modules", L"CTessilSource Source Source"},
        {L"Root.Modules", L"CTessilProbe Probe Probe"},
        {L"Source.Modules", L"CtOutputWire Out Data 21"},
        {L"Probe.Modules", L"CtInputWire Input Data 17"},
    };
}

class ProcModuleBaseTest : public ::testing::Test {
protected:
    void TearDown() override {
        tree.Destroy();
        CSeaBase::ApplicationSea()->PurgeDataBase();
    }

    CTessilProbe& Probe() { return *dynamic_cast<CTessilProbe*>(tree.Find(L"Probe")); }

    seatest::ReportRecorder reports;
    Tree tree;
};

// The parameter tables of a lake whose test step 6 has no flag bit 0; 5 has no entry at all.
class ModeTables {
public:
    ModeTables() {
        CParameterLake::Lake().clear();
        EXPECT_TRUE(
            CParameterLake::Lake().read(CString((TestData() + "/../../Dunmere/testdata/complete.lake").c_str())));
        EXPECT_TRUE(m_instance.ReadTablesFromCandidateLake());
    }
    ~ModeTables() {
        m_instance.PurgeTables();
        CParameterLake::Lake().clear();
    }

private:
    CQtParamInstance m_instance{nullptr};
};

TEST_F(ProcModuleBaseTest, EdgesHoldForExactlyTheTrainThatCarriesTheirKey) {
    ModeTables tables;
    tree.Build(ProbeTree());
    States states;
    auto flags = [](std::initializer_list<int> values, std::vector<int> read = {}) {
        auto it = values.begin();
        Flags f;
        f.tso = *it++;
        f.inserting = *it++;
        f.inserted = *it++;
        f.endOfTest = *it++;
        f.mode = *it++;
        f.vmode = *it++;
        f.modeChanged = *it++;
        f.started = *it++;
        f.measuring = *it++;
        f.stopped = *it++;
        f.tables = std::move(read);
        return f;
    };
    struct Step {
        wchar_t const* command;
        long arg;
        Flags withKey;
        Flags after;  // the next train, without a key
    } const steps[] = {
        //                                   tso ins ind eot mode vm  mch sta mea sto
        {L"InsertCandidate", 0, flags({1, 1, 1, 0, -1, -1, 0, 0, 0, 0}), flags({0, 0, 1, 0, -1, -1, 0, 0, 0, 0})},
        {L"BeginMode", 3, flags({1, 0, 1, 0, 3, 3, 1, 0, 0, 0}, {3}), flags({0, 0, 1, 0, 3, 3, 0, 0, 0, 0})},
        {L"StartAcousticMeasurement", 0, flags({1, 0, 1, 0, 3, 3, 0, 1, 1, 0}), flags({0, 0, 1, 0, 3, 3, 0, 0, 1, 0})},
        {L"StopAcousticMeasurement", 0, flags({1, 0, 1, 0, 3, 3, 0, 0, 0, 1}), flags({0, 0, 1, 0, 3, 3, 0, 0, 0, 0})},
        {L"ManualStartMeasurement", 0, flags({1, 0, 1, 0, 3, 3, 0, 0, 0, 0}), flags({0, 0, 1, 0, 3, 3, 0, 0, 0, 0})},
        {L"StartAcousticMeasurement", 0, flags({1, 0, 1, 0, 3, 3, 0, 1, 1, 0}), flags({0, 0, 1, 0, 3, 3, 0, 0, 1, 0})},
        {L"ManualStopMeasurement", 0, flags({1, 0, 1, 0, 3, 3, 0, 0, 0, 0}), flags({0, 0, 1, 0, 3, 3, 0, 0, 0, 0})},
        {L"BeginMode", 6, flags({1, 0, 1, 0, 6, 6, 1, 0, 0, 0}), flags({0, 0, 1, 0, 6, 6, 0, 0, 0, 0})},
        {L"BeginMode", 5 + 2048, flags({1, 0, 1, 0, 5, 5 + 2048, 1, 0, 0, 0}, {5}),
         flags({0, 0, 1, 0, 5, 5 + 2048, 0, 0, 0, 0})},
        {L"EndMode", 0, flags({1, 0, 1, 0, -1, -1, 1, 0, 0, 0}), flags({0, 0, 1, 0, -1, -1, 0, 0, 0, 0})},
        {L"BeginMode", 1, flags({1, 0, 1, 0, 1, 1, 1, 0, 0, 0}, {1}), flags({0, 0, 1, 0, 1, 1, 0, 0, 0, 0})},
        {L"Milestone", 0, flags({1, 1, 1, 0, -1, -1, 0, 0, 0, 0}), flags({0, 0, 1, 0, -1, -1, 0, 0, 0, 0})},
        {L"EndOfTest", 0, flags({1, 0, 0, 1, -1, -1, 0, 0, 0, 0}), flags({0, 0, 0, 0, -1, -1, 0, 0, 0, 0})},
        {L"RemoveCandidate", 0, flags({1, 0, 0, 0, -1, -1, 0, 0, 0, 0}), flags({0, 0, 0, 0, -1, -1, 0, 0, 0, 0})},
    };
    CSignalieee32 signal = MakeSignal({1.0f, 2.0f}, 2, 1.0f, CMeasuringUnit::muSecond);
    for (Step const& step : steps) {
        CThreadSynch::Key key = states.Command(step.command, step.arg);
        tree.Source().Send(MakeTrain({&signal, nullptr, &key}));
        tree.Source().Send(MakeTrain({&signal, nullptr, nullptr}));
        auto const recorded = Probe().Recorded();
        ASSERT_GE(recorded.size(), 2u);
        std::string const what = platform::ToUtf8(CString(step.command)) + " " + std::to_string(step.arg);
        EXPECT_EQ(recorded[recorded.size() - 2], step.withKey) << what;
        EXPECT_EQ(recorded.back(), step.after) << what;
    }
}

TEST_F(ProcModuleBaseTest, ModuleWithoutAServerWarnsOnceAndMakesItsOwn) {
    tree.Build(ProbeTree());
    auto const warnings = reports.Containing(L"*keinen* Thread Message Server gefunden!");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].text, L"Probe: *keinen* Thread Message Server gefunden!\n");
    EXPECT_EQ(warnings[0].category, PrWin::CatDebugging);
    EXPECT_EQ(warnings[0].style, PrWin::StyleWarning);
    EXPECT_FALSE(Probe().HasThreadMessageServer());
    ASSERT_NE(Probe().ThreadMessageServer(), nullptr);
    EXPECT_EQ(Probe().BuildContextMenu(nullptr), 0);

    Probe().ProcessContextMenu(1);
    auto const lines = reports.Containing(L"nrIn");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, L"Main --> Worker: nrIn = 0, nrOut = 0, fill 0 = 0%\n");
    EXPECT_EQ(lines[1].text, L"Worker --> Main: nrIn = 0, nrOut = 0, fill 0 = 0%\n");
    EXPECT_EQ(reports.Containing(L"Probe Thread Messages:\n").size(), 1u);
    Probe().ProcessContextMenu(2);
    EXPECT_TRUE(reports.Containing(L"Wire").empty()) << "kabelage 0: missing wires are not reported";
}

TEST_F(ProcModuleBaseTest, ModuleBelowAThreadHeadUsesTheHeadsServer) {
    tree.Build({
        {L"Root.Modules", L"CThreadHead Head Head"},
        {L"Head.Modules", L"CTessilProbe Probe Probe"},
    });
    auto* head = dynamic_cast<CThreadHead*>(tree.Find(L"Head"));
    ASSERT_NE(head, nullptr);
    EXPECT_TRUE(Probe().HasThreadMessageServer());
    EXPECT_EQ(Probe().ThreadMessageServer(), static_cast<CThreadMessageServer*>(head));
    EXPECT_TRUE(reports.Containing(L"Thread Message Server").empty());
    Probe().ProcessContextMenu(1);
    EXPECT_TRUE(reports.Containing(L"nrIn").empty()) << "no own server, no statistics";
}

TEST_F(ProcModuleBaseTest, MandatoryStandardWiresThatAreMissingAreReported) {
    tree.Build({{L"Root.Modules", L"CMuxFftModul Fft Fft"}});
    auto const alarms = reports.Containing(L"Input");
    EXPECT_FALSE(alarms.empty());
    EXPECT_FALSE(reports.Containing(L"Output").empty());
}

TEST_F(ProcModuleBaseTest, InsertCommandReachesTheHookWithItsText) {
    tree.Build(ProbeTree());
    tree.Manager().DoCommand(mcInsertCandidate, 0, nullptr, L"Type A;4711");
    EXPECT_EQ(Probe().Inserts(), std::vector<std::wstring>{L"Type A;4711"});
}

TEST_F(ProcModuleBaseTest, GenericListIsReadWrittenAndAppliedAfterTheModulesHook) {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    sea->AddListLine(L"Probe-ParamList", L"Gain");
    sea->AddListLine(L"Probe-ParamList", L"Offset");
    sea->SetLine(L"Probe%Gain", L"2.5");
    tree.Build(ProbeTree());
    CProcModuleBaseDialog& dialog = *Probe().BaseDialog();
    EXPECT_EQ(std::wstring(dialog.DialogTitle().GetString()), L"Probe Parameter");
    Probe().OnPopupDialog();
    ASSERT_TRUE(dialog.IsShown());
    ASSERT_EQ(dialog.RowCount(), 2);
    EXPECT_EQ(std::wstring(dialog.Rows()[0].value.GetString()), L"2.5");
    EXPECT_TRUE(dialog.Rows()[1].value.IsEmpty()) << "a missing value line reads empty";

    dialog.OnNeu();
    EXPECT_TRUE(dialog.DataChanged());
    dialog.DatenZuEintragSetzen(1, L"Offset", L"-3", false);
    dialog.OnOK();
    EXPECT_EQ(Probe().DialogApplies(), 1);
    EXPECT_FALSE(dialog.DataChanged());
    EXPECT_FALSE(dialog.IsShown());
    CString value;
    sea->GetLine(L"Probe%Offset", value);
    EXPECT_EQ(std::wstring(value.GetString()), L"-3");
    sea->GetLine(L"Probe%(Name)", value);
    EXPECT_EQ(std::wstring(value.GetString()), L"(Wert)");
    CResourceList list(sea, L"Probe-ParamList");
    EXPECT_EQ(list.NrElements(), 3u);
}

TEST_F(ProcModuleBaseTest, RemovedRowKeepsItsValueUntilApplyAndCancelBringsItBack) {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    sea->AddListLine(L"Probe-ParamList", L"Gain");
    sea->SetLine(L"Probe%Gain", L"2.5");
    tree.Build(ProbeTree());
    CProcModuleBaseDialog& dialog = *Probe().BaseDialog();
    dialog.AufDenSchirm();
    dialog.OnEntfernen(0);
    EXPECT_EQ(dialog.RowCount(), 0);
    EXPECT_TRUE(sea->HasEntry(L"Probe%Gain")) << "nothing is deleted before apply";
    dialog.OnCancel();
    dialog.AufDenSchirm();
    ASSERT_EQ(dialog.RowCount(), 1) << "cancel keeps the row and its value";
    EXPECT_EQ(std::wstring(dialog.Rows()[0].value.GetString()), L"2.5");

    dialog.OnEntfernen(0);
    dialog.OnBnClickedApply();
    EXPECT_FALSE(sea->HasEntry(L"Probe%Gain"));
    EXPECT_TRUE(sea->IsListEntry(L"Probe-ParamList")) << "the emptied list stays";
    EXPECT_EQ(CResourceList(sea, L"Probe-ParamList").NrElements(), 0u);
}

TEST_F(ProcModuleBaseTest, ApplyWithoutRowsOrListWritesNothingAndTooLongNamesAreRefused) {
    tree.Build(ProbeTree());
    CResourceSea* sea = CSeaBase::ApplicationSea();
    CProcModuleBaseDialog& dialog = *Probe().BaseDialog();
    dialog.AufDenSchirm();
    dialog.OnUpdateListItemDelegate(0, 0);
    dialog.OnBnClickedApply();
    EXPECT_FALSE(sea->HasEntry(L"Probe-ParamList"));

    std::wstring const longName(400, L'x');
    dialog.DatenZuEintragSetzen(0, longName.c_str(), L"1", true);
    dialog.OnUpdateListItemDelegate(0, 1);
    dialog.OnBnClickedApply();
    EXPECT_FALSE(sea->HasEntry((L"Probe%" + longName).c_str()));
    EXPECT_EQ(reports.Containing(L"is too long for its key").size(), 1u);
}

}  // namespace
