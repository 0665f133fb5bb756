// The modulation spectrum module's window on the offscreen platform: its controls show the
// module's settings, Apply hands edits over, Cancel does not, and it lists the received signals.

#include "TessilTestSupport.h"

#include "processing-modules/ui/ModulationsSpektrumDialogWindow.h"
#include "processing-modules/ui/TessilUiLibrary.h"

#include "Dunmere/Lake.h"
#include "Dunmere/QtParamInstance.h"

#include "Bellcove/SeaBase.h"

#include "FacettaTestSupport.h"

#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

namespace {

using namespace tessiltest;

// Drives a module's dialog through its real controls and checks what reaches the module's
// settings. SetUp fills the global parameter lake, the tables and the application sea before it
// builds a small tree in which a source is wired to the module. The test sends a train through the
// source, opens the dialog, edits controls and clicks buttons, then reads the module's settings.
// Lake and sea are shared by the whole process, so TearDown empties them for the next test.
class ModulationsSpektrumWindow : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        CParameterLake::Lake().clear();
        ASSERT_TRUE(
            CParameterLake::Lake().read(CString((TestData() + "/../../Dunmere/testdata/complete.lake").c_str())));
        ASSERT_TRUE(params.ReadTablesFromCandidateLake());
        // Must stand in the sea before the module is put to work; the test finds 100 and 400 in
        // the edit fields and the final 1 as the checked Outside button.
        CSeaBase::ApplicationSea()->SetLine(L"Spek-Parameter", L"100 400 1");
        tree.Build({
            {L"Root.Modules", L"CTessilSource Source Source"},
            {L"Root.Modules", L"CModulationsSpektrum Spek Spek"},
            {L"Source.Modules", L"CtOutputWire Out Modulation 21"},
            {L"Spek.Modules", L"CtInputWire Input Modulation 17"},
            {L"Spek.Modules", L"CtOutputWire Output Spectrum 21"},
        });
        module = dynamic_cast<CModulationsSpektrum*>(tree.Find(L"Spek"));
        ASSERT_NE(module, nullptr);
    }
    void TearDown() override {
        // The tree goes first, so its modules never outlive the sea lines and tables they were set
        // up with.
        tree.Destroy();
        CSeaBase::ApplicationSea()->PurgeDataBase();
        params.PurgeTables();
        CParameterLake::Lake().clear();
        platform::ui::PumpPending();
    }
    // Looked up anew on each call; the cast yields null when the dialog has no window of this
    // type.
    CModulationsSpektrumDlgWindow* Window() {
        return dynamic_cast<CModulationsSpektrumDlgWindow*>(tessilui::WindowOf(&module->Dialog()));
    }
    void Click(int id) {
        CWnd* button = Window()->GetDlgItem(id);
        ASSERT_NE(button, nullptr);
        CRect rect;
        button->GetClientRect(&rect);
        // Client coordinates start at 0, so half the width and height hit the middle of the
        // button.
        platform::ui::SendClick(button->m_hWnd, rect.Width() / 2, rect.Height() / 2);
        platform::ui::PumpPending();
    }
    std::wstring Text(int id) {
        CString text;
        Window()->GetDlgItem(id)->GetWindowText(text);
        return text.GetString();
    }

    seatest::ReportRecorder reports;
    CQtParamInstance params{nullptr};
    Tree tree;
    CModulationsSpektrum* module = nullptr;
};

TEST_F(ModulationsSpektrumWindow, ShowsTheSettingsAndAppliesOnlyOnApply) {
    using W = CModulationsSpektrumDlgWindow;
    CSignalieee32 signal = MakeSignal(std::vector<float>(8 * 4, 1.0f), 8, 1.0f, CMeasuringUnit::muHertz, 4);
    signal.clavis().Location(5);
    signal.clavis().Channel(2);
    signal.clavis().Sensor(20);
    tree.Source().Send(MakeTrain({&signal, nullptr, nullptr}));
    module->OnPopupDialog();
    ASSERT_NE(Window(), nullptr);
    ASSERT_TRUE(Window()->IsWindow());
    EXPECT_EQ(std::stof(Text(W::IdLower)), 100.0f);
    EXPECT_EQ(std::stof(Text(W::IdUpper)), 400.0f);
    EXPECT_EQ(static_cast<CButton*>(Window()->GetDlgItem(W::IdOutside))->GetCheck(), BST_CHECKED);
    auto* received = static_cast<CListBox*>(Window()->GetDlgItem(W::IdReceived));
    ASSERT_EQ(received->GetCount(), 1);
    CString line;
    received->GetText(0, line);
    EXPECT_EQ(line, module->Dialog().ReceivedLines()[0]);
    EXPECT_TRUE(platform::ui::RenderToPng(*Window(), facettatest::PicturePath("tessil-modulation-spectrum.png")));

    Window()->GetDlgItem(W::IdUpper)->SetWindowText(L"250");
    // SetCheck changes just the one button, so both of the pair are set by hand.
    static_cast<CButton*>(Window()->GetDlgItem(W::IdOutside))->SetCheck(BST_UNCHECKED);
    static_cast<CButton*>(Window()->GetDlgItem(W::IdInside))->SetCheck(BST_CHECKED);
    Click(W::IdApply);
    // The settings are read after another train, so the check does not depend on Apply taking
    // effect at once.
    tree.Source().Send(MakeTrain({&signal, nullptr, nullptr}));
    EXPECT_EQ(module->Settings().upper, 250.0f);
    EXPECT_FALSE(module->Settings().exclude);

    Window()->GetDlgItem(W::IdLower)->SetWindowText(L"5");
    Click(IDCANCEL);
    // The window object is still found after Cancel; only its native window is gone.
    EXPECT_FALSE(Window()->IsWindow());
    tree.Source().Send(MakeTrain({&signal, nullptr, nullptr}));
    EXPECT_EQ(module->Settings().lower, 100.0f) << "Cancel hands nothing over";
}

}  // namespace
