// The box dialog of the USB interface module on Qt's offscreen platform, opened the way the
// module opens it, over a module on simulated boxes, driven by real clicks and pictured.

#include "LinkwellTestSupport.h"

#include "usb-interface/UsbInterfaceModule.h"
#include "usb-interface/ui/LinkwellUiLibrary.h"
#include "usb-interface/ui/UsbInterfaceModuleDlg.h"

#include "FacettaTestSupport.h"

#include "Bellcove/SeaBase.h"

#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

namespace {

using D = CUsbInterfaceModuleDlg;
using linkwelltest::S;
using linkwelltest::U;

class UsbInterfaceDialog : public ::testing::Test {
protected:
    static void SetUpTestSuite() { platform::ui::StartForTests(); }
    void TearDown() override { tree.Destroy(); }

    void Build(CString const& serial = L"") {
        CSeaBase::ApplicationSea()->SetLine(L"Usb-Serial", serial);
        tree.Build({{L"Root.Modules", L"CThreadHead Head Head"}, {L"Head.Modules", L"CUsbInterfaceModule Usb Usb"}});
        module = dynamic_cast<CUsbInterfaceModule*>(tree.Find(L"Usb"));
        ASSERT_NE(module, nullptr);
    }
    D& Open() {
        module->OnPopupDialog();
        D* dialog = FindUsbInterfaceModuleDlg(*module);
        EXPECT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->IsOpen());
        return *dialog;
    }
    CComboBox& Combo(D& dialog) { return *static_cast<CComboBox*>(dialog.GetDlgItem(D::IdBoxCombo)); }
    std::vector<std::wstring> Entries(D& dialog) {
        std::vector<std::wstring> entries;
        for (int i = 0; i < Combo(dialog).GetCount(); ++i) {
            CString text;
            Combo(dialog).GetLBText(i, text);
            entries.emplace_back(text.GetString());
        }
        return entries;
    }
    bool OnBusChecked(D& dialog) { return dialog.IsDlgButtonChecked(D::IdOnBus) == BST_CHECKED; }

    seatest::ScopedSeas seas;
    seatest::ReportRecorder reports;
    boxsim::ScopedSimulatedBus bus;
    linkwelltest::Tree tree;
    CUsbInterfaceModule* module = nullptr;
};

TEST_F(UsbInterfaceDialog, WithoutBoxesOnlyTheDashIsThereAndChosenForAnEmptySerial) {
    Build();
    D& dialog = Open();
    EXPECT_EQ(Entries(dialog), std::vector<std::wstring>{L"\u2014"});
    EXPECT_EQ(Combo(dialog).GetCurSel(), 0);
    EXPECT_FALSE(OnBusChecked(dialog));
    EXPECT_FALSE(facettatest::ControlEnabled(dialog, D::IdOnBus));
    EXPECT_EQ(facettatest::ControlText(dialog, D::IdOnBus), L"On Bus");
    CString title;
    dialog.GetWindowText(title);
    EXPECT_EQ(title, L"Usb");
}

TEST_F(UsbInterfaceDialog, ConfiguredSerialNotPluggedIsNotChosen) {
    Build(S(L"MISSING"));
    D& dialog = Open();
    EXPECT_EQ(Entries(dialog), std::vector<std::wstring>{L"\u2014"});
    EXPECT_EQ(Combo(dialog).GetCurSel(), -1);
}

TEST_F(UsbInterfaceDialog, ShowsTheBoxesAndTheConnectedOne) {
    bus->Plug(U(L"S2"));
    bus->Plug(U(L"S1"));
    Build();
    ASSERT_TRUE(module->open_usb_device());
    module->SetDedicatedBox(true);
    D& dialog = Open();
    EXPECT_EQ(Entries(dialog), (std::vector<std::wstring>{L"\u2014", S(L"S1").GetString(), S(L"S2").GetString()}));
    EXPECT_EQ(Combo(dialog).GetCurSel(), 1);
    EXPECT_TRUE(OnBusChecked(dialog));
    EXPECT_TRUE(facettatest::ControlEnabled(dialog, D::IdOnBus));
    EXPECT_EQ(dialog.IsDlgButtonChecked(D::IdDedicatedBox), BST_CHECKED);
    EXPECT_GT(facettatest::RenderPicture(dialog, "linkwell-box-dialog.png"), 1000u);
    // Apply with the connected serial changes nothing.
    EXPECT_TRUE(facettatest::ClickControl(dialog, D::IdApply));
    EXPECT_TRUE(module->Connected());
    EXPECT_EQ(module->serial(), S(L"S1"));
}

TEST_F(UsbInterfaceDialog, ApplyingTheDashLetsTheBoxGo) {
    bus->Plug(U(L"S1"));
    Build();
    ASSERT_TRUE(module->open_usb_device());
    D& dialog = Open();
    Combo(dialog).SetCurSel(0);
    ASSERT_TRUE(facettatest::ClickControl(dialog, D::IdApply));
    EXPECT_FALSE(module->Connected());
    EXPECT_EQ(module->serial(), L"");
    EXPECT_FALSE(OnBusChecked(dialog));
    EXPECT_FALSE(facettatest::ControlEnabled(dialog, D::IdOnBus));
}

TEST_F(UsbInterfaceDialog, OnBusLetsTheBoxGoAtOnce) {
    bus->Plug(U(L"S1"));
    Build();
    ASSERT_TRUE(module->open_usb_device());
    module->start_io();
    D& dialog = Open();
    ASSERT_TRUE(facettatest::ClickControl(dialog, D::IdOnBus));
    EXPECT_FALSE(module->Connected());
    EXPECT_FALSE(module->UsbIo()->Running());
    EXPECT_FALSE(OnBusChecked(dialog));
    EXPECT_EQ(module->serial(), S(L"S1"));
}

TEST_F(UsbInterfaceDialog, OkWithABoxGoneKeepsTheDialogOpen) {
    bus->Plug(U(L"S1"));
    std::shared_ptr<boxsim::SimulatedBox> second = bus->Plug(U(L"S2"));
    Build();
    D& dialog = Open();
    Combo(dialog).SetCurSel(2);
    // S2 leaves; the dialog still offers it.
    bus->Unplug(second);
    module->Window().Refresh();
    EXPECT_EQ(Entries(dialog).size(), 3u);
    ASSERT_TRUE(facettatest::ClickControl(dialog, IDOK));
    EXPECT_TRUE(dialog.IsOpen());
    ASSERT_TRUE(facettatest::ClickControl(dialog, IDCANCEL));
    EXPECT_FALSE(dialog.IsOpen());
}

}  // namespace
