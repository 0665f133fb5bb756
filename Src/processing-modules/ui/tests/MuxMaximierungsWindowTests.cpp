// The maximum module's window on the offscreen platform: its controls show the module's settings,
// Apply hands the edits over at the next train, Cancel does not.

#include "TessilTestSupport.h"

#include "processing-modules/ui/MuxMaximierungsDialogWindow.h"
#include "processing-modules/ui/TessilUiLibrary.h"

#include "Dunmere/Lake.h"
#include "Dunmere/QtParamInstance.h"

#include "Bellcove/SeaBase.h"

#include "FacettaTestSupport.h"

#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

namespace {

using namespace tessiltest;

// Builds a small tree with a source and a maximum module, opens the module's window and compares
// the controls with the module's settings before and after edits. SetUp fills the process-wide
// lake and sea before the tree is built, and TearDown empties them again. The test types into the
// controls, clicks by real mouse positions and sends trains through the source, then reads the
// outcome from Settings().
class MaximierungsWindow : public ::testing::Test {
protected:
    using W = CMuxMaximierungsDialogWindow;

    void SetUp() override {
        platform::ui::StartForTests();
        CParameterLake::Lake().clear();
        ASSERT_TRUE(
            CParameterLake::Lake().read(CString((TestData() + "/../../Dunmere/testdata/complete.lake").c_str())));
        ASSERT_TRUE(params.ReadTablesFromCandidateLake());
        // The window later shows the first two numbers, 2 as the skip count and 1000 as the time
        // constant; the 3 of the next line comes back as average_modes.
        CSeaBase::ApplicationSea()->SetLine(L"Max-Maximierung", L"2 1000 2100 40 0");
        CSeaBase::ApplicationSea()->SetLine(L"Max-MittelwertStattMaximum", L"3");
        tree.Build({
            {L"Root.Modules", L"CTessilSource Source Source"},
            {L"Root.Modules", L"CMuxMaximierungsModul Max Max"},
            {L"Source.Modules", L"CtOutputWire Out Spectra 21"},
            {L"Max.Modules", L"CtInputWire Input Spectra 17"},
            {L"Max.Modules", L"CtOutputWire Output Results 21"},
        });
        module = dynamic_cast<CMuxMaximierungsModul*>(tree.Find(L"Max"));
        ASSERT_NE(module, nullptr);
    }
    void TearDown() override {
        // The tree goes first, while the sea, the parameter tables and the lake its modules were
        // built on still exist.
        tree.Destroy();
        CSeaBase::ApplicationSea()->PurgeDataBase();
        params.PurgeTables();
        CParameterLake::Lake().clear();
        platform::ui::PumpPending();
    }
    W* Window() { return dynamic_cast<W*>(tessilui::WindowOf(&module->Dialog())); }
    std::wstring Text(int id) {
        CString text;
        Window()->GetDlgItem(id)->GetWindowText(text);
        return text.GetString();
    }
    // Clicks the middle of the button and pumps, so the handlers have run on return. The assertion
    // leaves only this helper, not the calling test.
    void Click(int id) {
        CWnd* button = Window()->GetDlgItem(id);
        ASSERT_NE(button, nullptr);
        CRect rect;
        button->GetClientRect(&rect);
        platform::ui::SendClick(button->m_hWnd, rect.Width() / 2, rect.Height() / 2);
        platform::ui::PumpPending();
    }
    void SendBlock() {
        CSignalieee32 signal = MakeSignal(std::vector<float>(16, 1.0f), 16, 10.0f, CMeasuringUnit::muHertz);
        tree.Source().Send(MakeTrain({&signal, nullptr, nullptr}));
    }

    seatest::ReportRecorder reports;
    CQtParamInstance params{nullptr};
    Tree tree;
    CMuxMaximierungsModul* module = nullptr;
};

TEST_F(MaximierungsWindow, ShowsTheSettingsAndAppliesOnlyOnApply) {
    // Sent before the window opens, so that the list of received signals has one line to show.
    SendBlock();
    module->OnPopupDialog();
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(Text(W::IdSkip), L"2");
    EXPECT_EQ(Text(W::IdTimeConstant), L"1000");
    EXPECT_EQ(static_cast<CButton*>(Window()->GetDlgItem(W::IdFollowDatabase))->GetCheck(), BST_UNCHECKED);
    EXPECT_GT(Window()->AverageModesControl().GetItemCount(), 0) << "the test steps of the parameter data";
    auto* received = static_cast<CListBox*>(Window()->GetDlgItem(W::IdReceived));
    EXPECT_EQ(received->GetCount(), 1);
    EXPECT_TRUE(platform::ui::RenderToPng(*Window(), facettatest::PicturePath("tessil-maximum.png")));

    Window()->GetDlgItem(W::IdSkip)->SetWindowText(L"3");
    Window()->GetDlgItem(W::IdTimeConstant)->SetWindowText(L"500");
    Click(W::IdApply);
    SendBlock();
    EXPECT_EQ(module->Settings().skip_count, 3);
    EXPECT_EQ(module->Settings().time_constant, 500);
    // Not edited here: Apply hands over the modes unchanged, still the 3 from the sea.
    EXPECT_EQ(module->Settings().average_modes, std::set<int>{3});

    Window()->GetDlgItem(W::IdSkip)->SetWindowText(L"9");
    Click(IDCANCEL);
    EXPECT_FALSE(Window()->IsWindow());
    // Without another train the check below would prove nothing, because a 9 handed over by
    // mistake would still be waiting.
    SendBlock();
    EXPECT_EQ(module->Settings().skip_count, 3) << "Cancel hands nothing over";
}

}  // namespace
