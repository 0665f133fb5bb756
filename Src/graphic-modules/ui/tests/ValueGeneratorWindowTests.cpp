// The value generator's window offscreen: registered by its class name, made by a dialog module
// below a page; the slider and "Apply" write the value into the receivers the application sea
// names, up to the first name that names nothing; typed limits count only after "Apply"; a
// receiver deleted while the window is open is not called again.

#include "graphic-modules/GColoredBar.h"
#include "graphic-modules/GTextBox.h"
#include "graphic-modules/ui/MurelViewValueGen.h"

#include "PageRendering.h"

#include "SeaTestSupport.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/SeaBase.h"
#include "module-framework/ui/DialogModule.h"
#include "module-framework/ModuleMaker.h"
#include "module-framework/RawDataWires.h"

#include "platform/ui/SliderCtrl.h"
#include "platform/ui/UiTesting.h"
#include "platform/testing/PictureFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using VG = CMurelViewValueGen;

// Tests that drive the generator's dialog by messages and read the result from a coloured bar "B"
// and a text box "T" on the page. Open writes the receivers' names, builds the module with its
// wires and opens the window; Slide, Limits and Apply then act on the controls. The value is the
// slider's position from 0 to 100 carried over to the limits last applied. Open has to come first,
// and TearDown closes the window before the page goes.
class ValueGeneratorWindow : public ::testing::Test {
protected:
    void SetUp() override {
        page = orbelleuitest::TenCentimetrePage(sea, folder.Path());
        frame = std::make_unique<orbelleuitest::MainFrameAndBoxes>();
        bar = dynamic_cast<CGColoredBar*>(page->CreateSubModule(L"CGColoredBar", L"B", L"B", 12));
        box = dynamic_cast<CGTextBox*>(page->CreateSubModule(L"CGTextBox", L"T", L"T", 12));
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(box, nullptr);
    }
    void TearDown() override {
        // The module is null in the test that never calls Open. The window is closed and the
        // waiting messages are handled while the page and its modules still exist.
        if (module != nullptr && module->Dialog() != nullptr)
            module->Dialog()->CloseWindow();
        platform::ui::PumpPending();
        page->PreDestroy();
        page.reset();
        // The list lies in the application sea, not in the fixture's own, and Open only appends to
        // it, so it is removed for the next test.
        CSeaBase::ApplicationSea()->Delete(L"MurelView-ValueReceivers");
        frame.reset();
    }
    // The receivers' names in the application sea, the dialog module "Gen" with its two wires
    // below the page, and its window open.
    VG& Open(std::vector<wchar_t const*> const& receivers) {
        // The names are written before the module is made, and their order counts, because an
        // unknown name cuts off those after it.
        CResourceList list(CSeaBase::ApplicationSea(), L"MurelView-ValueReceivers");
        for (wchar_t const* name : receivers)
            list.AddLineTail()->SetSeaLine(name);
        // The dialog's class stands before the equals sign, the module's name after it.
        CModule* made = CModuleMaker::CreateModule(L"CDialogModule", L"CMurelViewValueGen=Gen", L"Generator", nullptr,
                                                   12, page.get(), nullptr);
        EXPECT_NE(made, nullptr);
        page->AddModule(made);
        module = dynamic_cast<CDialogModule*>(made);
        // Both wires are added before PostCreate; the dialog is expected to find them as its
        // FloatWire and DoubleWire.
        for (wchar_t const* wire : {L"floatOut", L"doubleOut"}) {
            auto* out = new CModuleOutputWire;
            out->Create(wire, module);
            module->AddModule(out);
        }
        module->PostCreate();
        auto* dialog = dynamic_cast<VG*>(module->Dialog());
        EXPECT_NE(dialog, nullptr);
        dialog->OpenDialog();
        EXPECT_TRUE(dialog->IsOpen());
        return *dialog;
    }
    static void Slide(VG& dialog, int position) {
        auto* slider = static_cast<CSliderCtrl*>(dialog.GetDlgItem(VG::IdSlider));
        ASSERT_NE(slider, nullptr);
        slider->SetPos(position);
        // SetPos does not tell the parent, so the message a trackbar sends at the end of a drag is
        // sent here, with the slider's handle in lParam.
        dialog.SendMessage(WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(slider->m_hWnd));
    }
    static void Limits(VG& dialog, wchar_t const* min, wchar_t const* max) {
        dialog.SetDlgItemText(VG::IdMin, min);
        dialog.SetDlgItemText(VG::IdMax, max);
    }
    static void Apply(VG& dialog) { dialog.SendMessage(WM_COMMAND, MAKEWPARAM(VG::IdApply, BN_CLICKED), 0); }

    seatest::ScopedSeas seas;
    seatest::TempFolder folder;
    CResourceSea sea;
    std::unique_ptr<CLayoutViewContainer> page;
    std::unique_ptr<orbelleuitest::MainFrameAndBoxes> frame;
    CGColoredBar* bar = nullptr;
    CGTextBox* box = nullptr;
    CDialogModule* module = nullptr;
};

TEST_F(ValueGeneratorWindow, IsRegisteredByItsClassName) {
    EXPECT_EQ(CModuleRegister().SearchModule(L"CMurelViewValueGen"), RUNTIME_CLASS(CMurelViewValueGen));
}

TEST_F(ValueGeneratorWindow, AppliedLimitsAndTheSliderGiveTheValueToEveryReceiver) {
    VG& dialog = Open({L"B", L"T"});
    EXPECT_NE(dialog.Values().FloatWire(), nullptr);
    EXPECT_NE(dialog.Values().DoubleWire(), nullptr);
    ASSERT_EQ(dialog.Values().Receivers().size(), 2U);
    CString caption;
    dialog.GetWindowText(caption);
    EXPECT_EQ(caption, CString(L"Generator")) << "a module dialog shows its module's name";
    EXPECT_TRUE(platform::ui::RenderToPng(
        dialog, (platform::testing::PictureFolder("orbelle") / "value-generator.png").wstring().c_str()));

    // Moved without a message, so it is Apply that reads the position: 10 + 50 / 100 * (20 - 10) =
    // 15.
    static_cast<CSliderCtrl*>(dialog.GetDlgItem(VG::IdSlider))->SetPos(50);
    Limits(dialog, L"10", L"20");
    Apply(dialog);
    EXPECT_DOUBLE_EQ(bar->BarValue(), 15.0);
    EXPECT_EQ(box->GetTextStr(), CString(L"15.0"));

    // A typed maximum counts only after "Apply".
    Limits(dialog, L"10", L"110");
    // The limits in force are still 10 and 20, so the end of the slider gives 20.0; Apply then
    // gives 110.0 at the same position.
    Slide(dialog, 100);
    EXPECT_EQ(box->GetTextStr(), CString(L"20.0"));
    Apply(dialog);
    EXPECT_EQ(box->GetTextStr(), CString(L"110.0"));

    // A minimum above the maximum runs the value downwards.
    Limits(dialog, L"100", L"0");
    Apply(dialog);
    Slide(dialog, 25);
    // 100 + 25 / 100 * (0 - 100) = 75.
    EXPECT_EQ(box->GetTextStr(), CString(L"75.0"));
    EXPECT_DOUBLE_EQ(bar->BarValue(), 75.0);
}

TEST_F(ValueGeneratorWindow, ANameThatNamesNothingEndsTheReceivers) {
    VG& dialog = Open({L"B", L"Nope", L"T"});
    // Set after Open, so any value reaching the box would replace it. "T" exists but stands behind
    // the unknown name.
    box->SetTextStr(L"unchanged");
    Slide(dialog, 40);
    EXPECT_DOUBLE_EQ(bar->BarValue(), 40.0);
    EXPECT_EQ(box->GetTextStr(), CString(L"unchanged"));
}

TEST_F(ValueGeneratorWindow, AReceiverDeletedWhileOpenIsNotCalledAgain) {
    VG& dialog = Open({L"B", L"T"});
    // Shows that the generator writes to its receivers before one is deleted.
    Slide(dialog, 30);
    EXPECT_EQ(box->GetTextStr(), CString(L"30.0"));
    page->SubmodulLoeschen(bar, true);
    bar = nullptr;
    platform::ui::PumpPending();
    // Unlike an unknown name, a deleted receiver drops out alone: "T" stood behind it and still
    // gets its values.
    ASSERT_EQ(dialog.Values().Receivers().size(), 1U);
    Slide(dialog, 60);
    EXPECT_EQ(box->GetTextStr(), CString(L"60.0"));
}

TEST_F(ValueGeneratorWindow, LimitsThatAreNoFiniteNumbersAreRefused) {
    VG& dialog = Open({L"T"});
    // 1e400 is beyond the range of a double, so it yields no finite number. Apply shows one
    // message and takes neither limit.
    Limits(dialog, L"0", L"1e400");
    Apply(dialog);
    EXPECT_EQ(frame->boxes.size(), 1U);
    Slide(dialog, 50);
    EXPECT_EQ(box->GetTextStr(), CString(L"50.0")) << "the limits stay 0 and 100";
}

}  // namespace
