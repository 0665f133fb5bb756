// The sequencer source's dialog on Qt's offscreen platform, driven through its controls, before
// and during a run on loopback buses with the components' clock standing still: the source's
// fields shown, "One shot" and "Options" doing nothing before the first measurement, the
// regular action switched by Apply at once, OK storing the resolution in the source's entry,
// Cancel dropping the changes, a resolution the source refuses. Pictured before and during a run.

#include "KorvidTestSupport.h"

#include "can-modules/engine/CanObdSources.h"
#include "can-modules/ui/CanSequencerDlg.h"
#include "can-modules/ui/KorvidUiLibrary.h"

#include "can-libraries/components/ApplicationContext.h"
#include "can-libraries/components/ComponentTimer.h"
#include "can-libraries/components/Sequencer.h"

#include "FacettaTestSupport.h"

#include "platform/can/CanLib.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <thread>

namespace korvidtest {
namespace {

using Brenlo::ZorCanLib::ComponentClock;
using SQ = CCanSequencerDlg;

// The frames of one identifier a raw handle on bus 1 has read.
class BusCount {
public:
    BusCount() : m_handle(canOpenChannel(1, canOPEN_ACCEPT_VIRTUAL)) { EXPECT_EQ(canBusOn(m_handle), canOK); }
    ~BusCount() { canClose(m_handle); }
    BusCount(BusCount const&) = delete;
    BusCount& operator=(BusCount const&) = delete;
    size_t Of(int32_t id) {
        ZorCanDriverKvaser::CanMessage m;
        while (canRead(m_handle, &m.id, m.data, &m.dlc, &m.flags, &m.time) == canOK)
            m_ids.push_back(m.id);
        return static_cast<size_t>(std::count(m_ids.begin(), m_ids.end(), id));
    }
    bool WaitFor(int32_t id, size_t count) {
        return platform::testing::Eventually([&] { return Of(id) >= count; });
    }

private:
    CanHandle m_handle;
    std::vector<int32_t> m_ids;
};

bool Checked(CWnd& dlg, int id) { return dlg.SendDlgItemMessage(id, BM_GETCHECK, 0, 0) == BST_CHECKED; }
void Check(CWnd& dlg, int id, bool on) { dlg.SendDlgItemMessage(id, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0); }
void Settle() { std::this_thread::sleep_for(std::chrono::milliseconds(30)); }

class CanSequencerDialog : public ::testing::Test {
protected:
    static void SetUpTestSuite() { platform::ui::StartForTests(); }
    void SetUp() override {
        Brenlo::Project::ApplicationFile::SeaDict().Replace({});
        Brenlo::Project::ApplicationFile::SeaDict().Set(L"OBDTester-Seq.Sequencer.Single", L"0,301,1,11");
        Brenlo::Project::ApplicationFile::SeaDict().Set(L"OBDTester-Seq.Sequencer.Regular", L"0,302,1,22");
        Brenlo::ZorCanLib::Sequencer::SequencerController::SetDialogHook([this](auto&) { return ++options, true; });
        ComponentClock::UseManual(0);
        rig = std::make_unique<ModuleRig>(std::vector<std::wstring>{L"Seq 1 1 2"});
        rig->Lay(64, 1.0f / 51200);
        probe = dynamic_cast<CCanObdProbe*>(rig->Named(L"Seq"));
        ASSERT_NE(probe, nullptr);
    }
    void TearDown() override {
        rig.reset();
        Brenlo::ZorCanLib::Sequencer::SequencerController::SetDialogHook({});
        ComponentClock::UseReal();
    }
    SQ& Open() {
        probe->open_settings();
        platform::ui::PumpPending();
        return CanSequencerDialogOf(*probe);
    }
    CString Entry() {
        CString line;
        CSeaBase::ApplicationSea()->GetLine(L"Seq", line);
        return line;
    }

    std::unique_ptr<ModuleRig> rig;
    CCanObdProbe* probe = nullptr;
    int options = 0;
};

TEST_F(CanSequencerDialog, BeforeTheFirstMeasurementOneShotAndOptionsDoNothing) {
    BusCount bus;
    SQ& dlg = Open();
    ASSERT_TRUE(dlg.opened());
    EXPECT_EQ(facettatest::ControlText(dlg, SQ::IdResolution), L"10");
    EXPECT_FALSE(Checked(dlg, SQ::IdActive));
    EXPECT_FALSE(Checked(dlg, SQ::IdExecuteAtStart));
    EXPECT_EQ(facettatest::ControlText(dlg, SQ::IdOneShot), L"One shot");
    EXPECT_GT(facettatest::RenderPicture(dlg, "korvid-can-sequencer-before.png"), 1500u);
    ASSERT_TRUE(facettatest::ClickControl(dlg, SQ::IdOneShot));
    ASSERT_TRUE(facettatest::ClickControl(dlg, SQ::IdOptions));
    Settle();
    EXPECT_EQ(bus.Of(0x301), 0u);
    EXPECT_EQ(options, 0);
    EXPECT_FALSE(probe->holder().exists());
    probe->open_settings();  // brought forward, not made again
    EXPECT_EQ(&CanSequencerDialogOf(*probe), &dlg);
    ASSERT_TRUE(facettatest::ClickControl(dlg, IDCANCEL));
    EXPECT_FALSE(dlg.opened());
}

TEST_F(CanSequencerDialog, DuringARunApplySwitchesTheRegularActionAtOnce) {
    BusCount bus;
    ASSERT_TRUE(rig->module->start());
    SQ& dlg = Open();
    Check(dlg, SQ::IdActive, true);
    ASSERT_TRUE(facettatest::ClickControl(dlg, SQ::IdApply));
    EXPECT_TRUE(probe->holder().timer_enabled());
    ComponentClock::Advance(10);
    ASSERT_TRUE(bus.WaitFor(0x302, 1));
    EXPECT_GT(facettatest::RenderPicture(dlg, "korvid-can-sequencer-running.png"), 1500u);
    Check(dlg, SQ::IdActive, false);
    ASSERT_TRUE(facettatest::ClickControl(dlg, SQ::IdApply));
    EXPECT_FALSE(probe->holder().timer_enabled());
    ComponentClock::Advance(50);
    Settle();
    EXPECT_EQ(bus.Of(0x302), 1u);
    Check(dlg, SQ::IdActive, true);
    ASSERT_TRUE(facettatest::ClickControl(dlg, SQ::IdApply));
    ComponentClock::Advance(10);
    ASSERT_TRUE(bus.WaitFor(0x302, 2));
    ASSERT_TRUE(facettatest::ClickControl(dlg, SQ::IdOneShot));
    ASSERT_TRUE(bus.WaitFor(0x301, 1));
    ASSERT_TRUE(facettatest::ClickControl(dlg, SQ::IdOptions));
    EXPECT_EQ(options, 1);
    EXPECT_EQ(Entry(), L"10 1 0");
    ASSERT_TRUE(rig->module->stop());
}

TEST_F(CanSequencerDialog, OkStoresTheResolutionAndTheNextOpenShowsIt) {
    SQ& dlg = Open();
    dlg.SetDlgItemText(SQ::IdResolution, L"250");
    Check(dlg, SQ::IdExecuteAtStart, true);
    ASSERT_TRUE(facettatest::ClickControl(dlg, IDOK));
    EXPECT_FALSE(dlg.opened());
    EXPECT_EQ(Entry(), L"250 0 1");
    EXPECT_EQ(probe->settings(), (korvid::SequencerFields{true, false, 250}));
    SQ& again = Open();
    EXPECT_EQ(facettatest::ControlText(again, SQ::IdResolution), L"250");
    EXPECT_TRUE(Checked(again, SQ::IdExecuteAtStart));
    // Cancel drops what the controls hold.
    again.SetDlgItemText(SQ::IdResolution, L"77");
    Check(again, SQ::IdActive, true);
    ASSERT_TRUE(facettatest::ClickControl(again, IDCANCEL));
    EXPECT_EQ(Entry(), L"250 0 1");
    SQ& third = Open();
    EXPECT_EQ(facettatest::ControlText(third, SQ::IdResolution), L"250");
    EXPECT_FALSE(Checked(third, SQ::IdActive));
    // Refused by the source: the window stays with the entry unchanged.
    third.SetDlgItemText(SQ::IdResolution, L"0");
    ASSERT_TRUE(facettatest::ClickControl(third, IDOK));
    EXPECT_TRUE(third.opened());
    EXPECT_EQ(Entry(), L"250 0 1");
    EXPECT_EQ(rig->reports.Containing(L"a timer resolution of 0 ms is refused").size(), 1u);
    ASSERT_TRUE(facettatest::ClickControl(third, IDCANCEL));
}

}  // namespace
}  // namespace korvidtest
