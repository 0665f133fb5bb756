// The modulation spectrogram module's window on the offscreen platform: the captured input and
// the lengths that fit it, the switches of DC and modulation index, and the checks of Apply and OK
// with their error boxes.

#include "TessilTestSupport.h"

#include "processing-modules/ui/ModulationsspektrogrammDialogWindow.h"
#include "processing-modules/ui/TessilUiLibrary.h"

#include "Bellcove/SeaBase.h"

#include "FacettaTestSupport.h"

#include "platform/core/MessageBox.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

namespace {

using namespace tessiltest;

// Checks how a dialog derives its choices from the last block received and how it refuses lengths
// that do not fit together. A hook catches the message boxes, so a failed check leaves its text in
// a list instead of waiting for a user. Each test sends a signal first and opens the dialog
// afterwards, because the offered lengths and the resolution text depend on that signal. Edits go
// into the controls directly, while Apply and OK are clicked; the module's settings are then read
// after a further block.
class ModulationsspektrogrammWindow : public ::testing::Test {
protected:
    using W = CModulationsspktgDialogWindow;

    void SetUp() override {
        platform::ui::StartForTests();
        // The lambda holds this fixture's address, so the hook must not stay installed beyond
        // TearDown. Answering IDOK lets the calling code run on at once.
        m_previousHook = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT) {
            boxes.push_back(text.GetString());
            return IDOK;
        });
        // The first test finds 64 as the selected FFT length and 2 as the selected windowing.
        CSeaBase::ApplicationSea()->SetLine(L"Mod-FftParameter", L"64 32 2 1 0 0.002");
        tree.Build({
            {L"Root.Modules", L"CTessilSource Source Source"},
            {L"Root.Modules", L"CModulationsspektrogramm Mod Mod"},
            {L"Source.Modules", L"CtOutputWire Out Spectra 21"},
            {L"Mod.Modules", L"CtInputWire Input Spectra 17"},
            {L"Mod.Modules", L"CtOutputWire Output Modulation 21"},
        });
        module = dynamic_cast<CModulationsspektrogramm*>(tree.Find(L"Mod"));
        ASSERT_NE(module, nullptr);
    }
    void TearDown() override {
        tree.Destroy();
        CSeaBase::ApplicationSea()->PurgeDataBase();
        // Put back after the tree is destroyed, so a box raised during its destruction would still
        // be caught.
        platform::SetMessageBoxHook(m_previousHook);
        platform::ui::PumpPending();
    }
    void SendBlock() {
        // 256 steps of 10 ms with four values each: 1024 ones spanning 2.56 s.
        CSignalieee32 signal = MakeSignal(std::vector<float>(256 * 4, 1.0f), 256, 0.01f, CMeasuringUnit::muSecond, 4);
        tree.Source().Send(MakeTrain({&signal, nullptr, nullptr}));
    }
    W* Window() { return dynamic_cast<W*>(tessilui::WindowOf(&module->Dialog())); }
    // The cast is unchecked, so the id must belong to a combo box.
    CComboBox* Combo(int id) { return static_cast<CComboBox*>(Window()->GetDlgItem(id)); }
    CButton* Check(int id) { return static_cast<CButton*>(Window()->GetDlgItem(id)); }
    std::wstring Text(int id) {
        CString text;
        Window()->GetDlgItem(id)->GetWindowText(text);
        return text.GetString();
    }
    void Click(int id) {
        CWnd* button = Window()->GetDlgItem(id);
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_NE(button, nullptr);
        CRect rect;
        button->GetClientRect(&rect);
        platform::ui::SendClick(button->m_hWnd, rect.Width() / 2, rect.Height() / 2);
        platform::ui::PumpPending();
    }
    // Selects the combo item whose text begins with the value.
    void Choose(int id, wchar_t const* value) {
        // Item texts are padded to three places, so the value needs its leading blank: " 32" finds
        // " 32 (320ms)", "32" finds nothing. Without a match the selection stays as it was, and
        // with several the last one wins. SetCurSel sends no change notice to the window.
        for (int i = 0; i < Combo(id)->GetCount(); ++i) {
            CString text;
            Combo(id)->GetLBText(i, text);
            if (std::wstring(text.GetString()).rfind(value, 0) == 0)
                Combo(id)->SetCurSel(i);
        }
    }

    std::vector<std::wstring> boxes;
    seatest::ReportRecorder reports;
    Tree tree;
    CModulationsspektrogramm* module = nullptr;

private:
    platform::MessageBoxHook m_previousHook;
};

TEST_F(ModulationsspektrogrammWindow, ShowsTheInputAndTheLengthsThatFitIt) {
    SendBlock();
    module->OnPopupDialog();
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(Text(W::IdInfo1), L"Blocklänge: 256 Spektren, ");
    EXPECT_EQ(Combo(W::IdFftLength)->GetCount(), 5) << "(maximum), 32, 64, 128, 256";
    CString item;
    Combo(W::IdFftLength)->GetLBText(Combo(W::IdFftLength)->GetCurSel(), item);
    // 64 steps of 10 ms last 640 ms.
    EXPECT_EQ(std::wstring(item.GetString()), L" 64 (640ms)");
    // The upper limit is 0.5 / 0.01 s = 50 Hz, the line spacing 1 / (64 * 0.01 s) = 1.5625 Hz,
    // shown as 1.6.
    EXPECT_EQ(Text(W::IdResolution), L"  50 /  1.6 Hz (mod)");
    EXPECT_EQ(Combo(W::IdWindowing)->GetCurSel(), 2);
    ASSERT_EQ(module->Dialog().ReceivedLines().size(), 1u);
    EXPECT_EQ(std::wstring(module->Dialog().ReceivedLines()[0].GetString()).substr(0, 4), L"0001");

    EXPECT_FALSE(Window()->GetDlgItem(W::IdOffset)->IsWindowVisible());
    Check(W::IdModulationIndex)->SetCheck(BST_CHECKED);
    // SetCheck sends no click, so the handler is called by hand. Zero DC and modulation index
    // exclude each other, and the offset field shows only with the modulation index.
    Window()->OnSwitch(W::IdModulationIndex);
    EXPECT_EQ(Check(W::IdZeroDc)->GetCheck(), BST_UNCHECKED);
    EXPECT_TRUE(Window()->GetDlgItem(W::IdOffset)->IsWindowVisible());
    Check(W::IdZeroDc)->SetCheck(BST_CHECKED);
    Window()->OnSwitch(W::IdZeroDc);
    EXPECT_EQ(Check(W::IdModulationIndex)->GetCheck(), BST_UNCHECKED);
    EXPECT_FALSE(Window()->GetDlgItem(W::IdOffset)->IsWindowVisible());
    EXPECT_TRUE(platform::ui::RenderToPng(*Window(), facettatest::PicturePath("tessil-modulation-spectrogram.png")));
}

TEST_F(ModulationsspektrogrammWindow, AngleInputShowsDegreesAndModulationOrders) {
    CSignalieee32 signal =
        MakeSignal(std::vector<float>(360 * 4, 1.0f), 360, 1.0f / 360.0f, CMeasuringUnit::muRevolution, 4);
    tree.Source().Send(MakeTrain({&signal, nullptr, nullptr}));
    module->OnPopupDialog();
    ASSERT_NE(Window(), nullptr);
    CString item;
    Combo(W::IdFftLength)->GetLBText(Combo(W::IdFftLength)->GetCurSel(), item);
    EXPECT_EQ(std::wstring(item.GetString()), L" 64 ( 64\u00b0)");
    // 0.5 / d0 and 1 / (64 d0), then the order unit's text right behind "(mod)".
    const CString order = CMeasuringUnit(CMeasuringUnit::muOrder, 0, 1, 1.0f, 0).prefixunit();
    // An empty unit text would let the comparison below pass without any unit shown.
    ASSERT_FALSE(order.IsEmpty());
    // 0.5 * 360 = 180 and 360 / 64 = 5.625, shown as 5.6.
    EXPECT_EQ(Text(W::IdResolution), std::wstring(L" 180 /  5.6 (mod)") + order.GetString());
}

TEST_F(ModulationsspektrogrammWindow, ApplyAndOkRefuseLengthsThatDoNotFit) {
    SendBlock();
    module->OnPopupDialog();
    ASSERT_NE(Window(), nullptr);
    Choose(W::IdFftLength, L" 32");
    // 48 breaks both rules: 256 / 48 is not whole, and 48 exceeds 32. Only the box about the block
    // length appears, so that check comes first and ends the hand-over.
    Choose(W::IdAdvance, L" 48");
    Click(W::IdApply);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], L"Advance must be an integral part of block lenght.");
    // 64 goes into 256 four times but is still longer than the segment of 32, which leads to the
    // second message.
    Choose(W::IdAdvance, L" 64");
    Click(IDOK);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1], L"Advance may not be larger than segment length.");
    EXPECT_TRUE(Window()->IsWindow()) << "a failed check keeps the window open";
    SendBlock();
    EXPECT_EQ(module->Settings().fft_length, 64u) << "nothing changed";

    // Now 64 divides 256 and does not exceed 128, so OK raises no further box and closes the
    // window.
    Choose(W::IdFftLength, L"128");
    Click(IDOK);
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_FALSE(Window()->IsWindow());
    SendBlock();
    EXPECT_EQ(module->Settings().fft_length, 128u);
    EXPECT_EQ(module->Settings().advance, 64u);
}

}  // namespace
