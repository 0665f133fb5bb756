// The box system module's window on Qt's offscreen platform over the headless tree on the
// simulated box: the box row, the mode and code lists from the parameter instance, "Run" arming
// and following the module, Apply storing the choices, and a second pop-up doing nothing.

#include "VyrSystemSupport.h"

#include "acquisition-box/ui/VyrSystemDialog.h"

#include "module-framework/CommandNames.h"

#include "Dunmere/QtParamInstance.h"

#include "FacettaTestSupport.h"

#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <cwchar>

namespace {

using D = CVyrSystemDialog;
using fenwicktest::ModuleFixture;

// Opens the system module's window over a simulated box and compares the controls with the
// module's state in both directions: choices made in the window must reach the module, and changes
// in the module must show in the window. The constructor fills the mode and error code tables
// before a test opens the window, because the lists are built from them. Click imitates a button
// press, and tests that need a converting box call Activate first.
class SystemDialog : public ::testing::Test {
protected:
    static void SetUpTestSuite() { platform::ui::StartForTests(); }
    // The tables are filled through a local instance that is gone when the constructor ends, yet
    // the dialog finds them, so they do not belong to that object. Purging first removes entries
    // of earlier tests.
    SystemDialog() {
        CQtParamInstance instance;
        instance.PurgeTables();
        // Mode() gives read-only access, so the cast is what lets the test add its own modes.
        auto& modes = const_cast<CQtParamInstance::IdNameMapType&>(instance.Mode());
        modes.insert({QIdx1(3), QIdxName(L"Run up")});
        modes.insert({QIdx1(4), QIdxName(L"Coast")});
        // Codes 12 and 13 match the module's choices for overflow and data flow. Code 11, its
        // choice for missing data, is left out on purpose for the case of a stored code without an
        // entry.
        for (auto [code, text] : {std::pair{12, L"Overflow"}, std::pair{13, L"No data"}}) {
            QVErrorCode record;
            std::wcscpy(record.ErrorText, text);
            instance.ErrorCode().insert({QIdx1(code), record});
        }
    }
    // Close comes before the fixture member is destroyed, as the dialog is reached through its
    // module.
    ~SystemDialog() override {
        if (fixture.module->Dialog() != nullptr)
            fixture.module->Dialog()->Close();
        platform::ui::PumpPending();
        CQtParamInstance().PurgeTables();
    }
    D& Open() {
        fixture.module->OnPopupDialog();
        platform::ui::PumpPending();
        auto* dialog = dynamic_cast<D*>(fixture.module->Dialog());
        EXPECT_NE(dialog, nullptr);
        return *dialog;
    }
    // Sends the notification a button would send to its parent, and the handler has run when this
    // returns. It does not switch a check box, so tests set the check state first.
    static void Click(CWnd& window, int id) {
        window.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                           reinterpret_cast<LPARAM>(window.GetDlgItem(id)->m_hWnd));
    }
    static bool Checked(CWnd& window, int id) { return window.IsDlgButtonChecked(id) == BST_CHECKED; }

    ModuleFixture fixture;
};

TEST_F(SystemDialog, ListsTheBoxTheModesAndTheCodesWithTheModulesChoicesSelected) {
    D& dialog = Open();
    ASSERT_TRUE(dialog.Shown());
    CString caption;
    dialog.GetWindowText(caption);
    EXPECT_EQ(caption, L"VYR System");
    ASSERT_EQ(dialog.Boxes().GetItemCount(), 1);
    EXPECT_EQ(dialog.Boxes().GetItemText(0, 0), L"A");
    EXPECT_EQ(dialog.Boxes().GetItemDataPtr(0), fixture.module->Container());
    EXPECT_EQ(facettatest::ControlText(dialog, D::IdFirmwareLog), fixture.module->FirmwareLogPath());
    EXPECT_TRUE(Checked(dialog, D::IdCheck));
    EXPECT_FALSE(Checked(dialog, D::IdRun)) << "nothing converts yet";
    ASSERT_EQ(dialog.Modes().GetCount(), 2);
    EXPECT_EQ(facettatest::SelectedComboText(dialog, D::IdMode), L"3: Run up");
    // Two codes from the table plus the entry for -1, which stands for no code.
    ASSERT_EQ(dialog.MissingCodes().GetCount(), 3);
    CString first;
    dialog.MissingCodes().GetLBText(0, first);
    EXPECT_EQ(first, L"-1: \u2014");
    EXPECT_EQ(dialog.MissingCodes().GetCurSel(), -1) << "code 11 is not in the table";
    EXPECT_EQ(facettatest::SelectedComboText(dialog, D::IdOverflowCode), L"12: Overflow");
    EXPECT_EQ(facettatest::SelectedComboText(dialog, D::IdDataFlowCode), L"13: No data");
    EXPECT_GT(facettatest::RenderPicture(dialog, "vyr-system.png"), 0u);

    fixture.module->OnPopupDialog();
    platform::ui::PumpPending();
    EXPECT_EQ(dialog.Boxes().GetItemCount(), 1) << "a second pop-up does nothing";
}

TEST_F(SystemDialog, RunArmsAndDisarmsAndFollowsTheModule) {
    fixture.Activate();
    D& dialog = Open();
    dialog.CheckDlgButton(D::IdRun, BST_CHECKED);
    Click(dialog, D::IdRun);
    EXPECT_FALSE(fixture.module->Disarmed());
    EXPECT_TRUE(fixture.box.Box().Running());
    dialog.CheckDlgButton(D::IdRun, BST_UNCHECKED);
    Click(dialog, D::IdRun);
    EXPECT_TRUE(fixture.module->Disarmed());
    EXPECT_FALSE(fixture.box.Box().Running());

    // From here on nothing is clicked: the check box has to follow the module's own arming and
    // disarming.
    fixture.Send(&CVyrSystemModule::OnInsertCandidate);
    EXPECT_TRUE(Checked(dialog, D::IdRun)) << "armed at insert";
    fixture.Send(&CVyrSystemModule::OnRemoveCandidate);
    EXPECT_FALSE(Checked(dialog, D::IdRun)) << "disarmed at remove";
}

TEST_F(SystemDialog, ResetWritesTheSettingsAgainAndADoubleClickOpensTheBoxSettings) {
    fixture.Activate();
    D& dialog = Open();
    fixture.box.Box().ClearLog();
    Click(dialog, D::IdReset);
    EXPECT_FALSE(fixture.box.Box().Log().empty()) << "the box is reset and set up again";
    // The settings sheet already exists before the double click, so visibility is what tells
    // whether it was opened.
    ASSERT_NE(fixture.module->Container()->Sheet(), nullptr);
    EXPECT_FALSE(fixture.module->Container()->Sheet()->Visible());
    NMITEMACTIVATE outside{};
    outside.hdr.idFrom = D::IdBoxes;
    outside.hdr.code = NM_DBLCLK;
    // A list reports -1 as the row for a double click beside its items.
    outside.iItem = -1;
    dialog.SendMessage(WM_NOTIFY, D::IdBoxes, reinterpret_cast<LPARAM>(&outside));
    EXPECT_FALSE(fixture.module->Container()->Sheet()->Visible()) << "outside the rows nothing happens";
    // Copies the notification, so the row number is the only difference between the two double
    // clicks.
    NMITEMACTIVATE row = outside;
    row.iItem = 0;
    dialog.SendMessage(WM_NOTIFY, D::IdBoxes, reinterpret_cast<LPARAM>(&row));
    platform::ui::PumpPending();
    EXPECT_TRUE(fixture.module->Container()->Sheet()->Visible());
    // The fixture's destructor closes only the system dialog, so the sheet is closed here.
    fixture.module->Container()->Sheet()->Close();
}

TEST_F(SystemDialog, ApplyStoresTheChoicesAndOkCloses) {
    D& dialog = Open();
    dialog.CheckDlgButton(D::IdCheck, BST_UNCHECKED);
    // Selects by the stored id and not by position: 4 is the mode "Coast", the second entry.
    dialog.Modes().SelectItemData(4);
    dialog.DataFlowCodes().SelectItemData(-1);
    dialog.SetDlgItemText(D::IdFirmwareLog, L"/tmp/elsewhere.log");
    Click(dialog, D::IdApply);
    EXPECT_EQ(fixture.module->ConfigurationCheck(), 0);
    EXPECT_EQ(fixture.module->ReportMode(), 4);
    // The list had no selection because code 11 has no entry, and Apply stores that as -1, the
    // same value as the explicit choice of no code below.
    EXPECT_EQ(fixture.module->MissingCode(), -1) << "nothing was selected";
    EXPECT_EQ(fixture.module->OverflowCode(), 12);
    EXPECT_EQ(fixture.module->DataFlowCode(), -1);
    EXPECT_EQ(fixture.module->FirmwareLogPath(), L"/tmp/elsewhere.log");
    std::vector<int> codes;
    // One key holds four numbers, in the order missing code, report mode, overflow code, data flow
    // code. The start value 0 is none of the expected ones, so an entry that was not delivered
    // shows up in the comparison.
    for (unsigned i = 0; i < 4; ++i) {
        int code = 0;
        CSeaBase::ApplicationSea()->LookupInt(1, L"VyrMissingError", code, i);
        codes.push_back(code);
    }
    EXPECT_EQ(codes, (std::vector<int>{-1, 4, 12, -1}));
    bool ok = false;
    // Applying also leaves the module's OK message in the message sea, before the OK button is
    // used at all.
    CSeaBase::MessagesSea()->LookupBool(1, mcVyrSystemOK, ok);
    EXPECT_TRUE(ok);

    Click(dialog, IDOK);
    platform::ui::PumpPending();
    EXPECT_FALSE(dialog.Shown());
    EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
}

}  // namespace
