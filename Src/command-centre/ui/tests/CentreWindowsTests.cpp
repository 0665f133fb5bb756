// The command centre's windows on Qt's offscreen platform, around a headless centre: its log in
// "Command Center Core", the context menu, which window shows when, the display state, the
// language change, and the manual-control window driven by clicks against the test stand.

#include "CentreRig.h"

#include "command-centre/ui/CommandCenterManualControl.h"
#include "command-centre/ui/CommandCenterSettingsWnd.h"
#include "command-centre/ui/MeasureCourseDisplay.h"

#include "FacettaTestSupport.h"

#include "module-framework/CommandNames.h"

#include "Bellcove/SeaBase.h"

#include "platform/testing/Waiting.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Menu.h"
#include "platform/ui/TreeCtrl.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using pluvettest::CentreRig;
using M = CCommandCenterManualControl;
using S = CCommandCenterSettingsWnd;
using Window = CCommandCenter;

using facettatest::ControlEnabled;

void CentreClick(CWnd& window, int id) { ASSERT_TRUE(facettatest::ClickControl(window, id)) << id; }

void CentrePicture(CWnd& window, char const* name) {
    EXPECT_GT(facettatest::RenderPicture(window, name), 2000u) << name;
}

bool CentreChecked(CWnd& window, int id) { return window.IsDlgButtonChecked(id) == BST_CHECKED; }

// The window's posted refresh and the centre's receipts.
void CentrePump(CentreRig& rig) {
    ASSERT_TRUE(rig.Settle());
    platform::ui::PumpPending();
}

void ForgetDisplayState() {
    for (wchar_t const* key : {L"CommandCentre.DisplayState", L"CommandCentre-MiniDialog"})
        CSeaBase::PreferenceSea()->Delete(key);
    CSeaBase::ApplicationSea()->Delete(L"CurrentUserLevel");
    CSeaBase::MessagesSea()->Delete(wpWavPlaybackRunning);
    CSeaBase::MessagesSea()->Delete(wpWavPlaybackBlockSpsCommands);
}

// The items of the step tree, depth first, with " (bold)" after a bold one and " (sel)" after
// the selected one.
std::vector<std::wstring> TreeItems(CTreeCtrl& tree) {
    std::vector<std::wstring> items;
    for (HTREEITEM item = tree.GetRootItem(); item != nullptr; item = tree.GetNextSiblingItem(item)) {
        std::wstring text = tree.GetItemText(item).GetString();
        if (tree.GetItemState(item, TVIS_BOLD) & TVIS_BOLD)
            text += L" (bold)";
        if (tree.GetSelectedItem() == item)
            text += L" (sel)";
        items.push_back(text);
    }
    return items;
}

HTREEITEM TreeItem(CTreeCtrl& tree, int index) {
    HTREEITEM item = tree.GetRootItem();
    while (item != nullptr && index-- > 0)
        item = tree.GetNextSiblingItem(item);
    return item;
}

// A real mouse click on a tree item.
void ClickTreeItem(CTreeCtrl& tree, int index) {
    HTREEITEM item = TreeItem(tree, index);
    ASSERT_NE(item, nullptr) << index;
    CRect rect;
    ASSERT_TRUE(tree.GetItemRect(item, &rect, TRUE));
    platform::ui::SendClick(tree.GetSafeHwnd(), rect.left + 2, rect.CenterPoint().y);
    platform::ui::PumpPending();
}

class PluvetCentreWindows : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        ForgetDisplayState();
    }
    void TearDown() override { ForgetDisplayState(); }
};

using Entries = std::vector<std::pair<std::wstring, UINT>>;

// The menu's entries: text, and the id twice over plus 1 when checked.
Entries CentreMenu(CCommandCenter& centre, int& added) {
    CMenu menu;
    EXPECT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 600, L"placeholder");
    added = centre.BuildContextMenu(&menu);
    Entries entries;
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        CString text;
        menu.GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
        bool const checked = (menu.GetMenuState(static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED) != 0;
        entries.emplace_back(text.GetString(), menu.GetMenuItemID(i) * 2 + (checked ? 1u : 0u));
    }
    menu.DestroyMenu();
    return entries;
}

TEST_F(PluvetCentreWindows, LogAndSettingsWindow) {
    CentreRig rig(false);
    CCommandCenter& centre = *rig.centre;
    rig.broadcasts.calls.clear();
    for (int i = 0; i < 130; ++i) {
        CString line;
        line.Format(L"event %d", i);
        centre.AddLogLine(line);
    }
    ASSERT_EQ(centre.TsoLog().size(), 121u);

    // The menu: the duration check in place of the placeholder, "Verbose" and "TSO-Debug".
    int added = 0;
    EXPECT_EQ(CentreMenu(centre, added),
              (Entries{{L"Test Duration Check", 601u * 2}, {L"Verbose", 602u * 2}, {L"TSO-Debug", 603u * 2}}));
    EXPECT_EQ(added, 1);
    centre.ProcessContextMenu(2);
    EXPECT_EQ(centre.VerboseSetting(0), 1);
    EXPECT_EQ(CentreMenu(centre, added)[1], (std::pair<std::wstring, UINT>{L"Verbose", 602u * 2 + 1}));
    centre.ProcessContextMenu(2);
    EXPECT_EQ(centre.VerboseSetting(0), 0);

    // "TSO-Debug" opens the settings window with the log, newest last.
    centre.ProcessContextMenu(3);
    CCommandCenterSettingsWnd* settings = CentreSettingsWindow(centre);
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(settings->IsWindow());
    CString title;
    settings->GetWindowText(title);
    EXPECT_EQ(title, CString(L"Command centre-Settings"));
    auto* list = static_cast<CListBox*>(settings->GetDlgItem(S::IdLog));
    ASSERT_EQ(list->GetCount(), 121);
    CString text;
    list->GetText(0, text);
    EXPECT_EQ(text, CString(L"event 9"));
    list->GetText(120, text);
    EXPECT_EQ(text, CString(L"event 129"));
    // New lines while open: the list keeps the limit.
    centre.AddLogLine(L"event 130");
    centre.AddLogLine(L"event 131");
    EXPECT_EQ(list->GetCount(), 121);
    list->GetText(0, text);
    EXPECT_EQ(text, CString(L"event 11"));
    list->GetText(120, text);
    EXPECT_EQ(text, CString(L"event 131"));
    EXPECT_EQ(centre.TsoLog().front(), CString(L"event 11"));
    EXPECT_TRUE(CentreChecked(*settings, S::IdDoubleInsertCancel));
    CentrePicture(*settings, "command-center-core.png");

    // "Anwenden" hands the values over and keeps the window; OK closes it.
    CentreClick(*settings, S::IdDoubleInsertIgnore);
    CentreClick(*settings, S::IdVerbose);
    CentreClick(*settings, S::IdNilEntry);
    CentreClick(*settings, S::IdApply);
    EXPECT_EQ(centre.DoubleInsertOption(), CCommandCenter::DoubleInsertIgnore);
    EXPECT_EQ(centre.VerboseSetting(0), 1);
    EXPECT_EQ(centre.Options(), 1);
    EXPECT_TRUE(settings->IsWindow());
    CentreClick(*settings, S::IdDoubleInsertError);
    CentreClick(*settings, S::IdDebugOutput);
    CentreClick(*settings, IDOK);
    platform::ui::PumpPending();
    EXPECT_EQ(centre.DoubleInsertOption(), CCommandCenter::DoubleInsertError);
    EXPECT_EQ(centre.VerboseSetting(1), 1);
    EXPECT_FALSE(settings->IsWindow());
    // Closed, the log goes on; opened again it shows it.
    centre.AddLogLine(L"event 132");
    centre.ShowSettings();
    ASSERT_TRUE(settings->IsWindow());
    list = static_cast<CListBox*>(settings->GetDlgItem(S::IdLog));
    EXPECT_EQ(list->GetCount(), 121);
    list->GetText(120, text);
    EXPECT_EQ(text, CString(L"event 132"));
    settings->SendMessage(WM_CLOSE, 0, 0);
    platform::ui::PumpPending();
}

TEST_F(PluvetCentreWindows, WhichWindowShowsAndDisplayState) {
    CentreRig rig(false);
    CCommandCenter& centre = *rig.centre;
    centre.ShowManualControl();
    platform::ui::PumpPending();
    CCommandCenterManualControl* manual = CentreManualControl(centre);
    ASSERT_NE(manual, nullptr);
    ASSERT_TRUE(manual->Shown());
    CString title;
    manual->GetWindowText(title);
    EXPECT_EQ(title, CString(L"Command centre"));
    EXPECT_EQ(manual->SmallDisplayTooltip(), CString(L"Switch to small display"));

    // "Ø": the small display instead, titled with the name between blanks.
    CentreClick(*manual, M::IdSmallDisplay);
    platform::ui::PumpPending();
    CMeasureCourseDisplay* course = CentreCourseDisplay(centre);
    ASSERT_NE(course, nullptr);
    EXPECT_FALSE(manual->Shown());
    ASSERT_TRUE(course->Opened());
    course->GetWindowText(title);
    EXPECT_EQ(title, CString(L" Command centre "));
    // With the small display shown the open action only refreshes.
    centre.OnPopupDialog();
    platform::ui::PumpPending();
    EXPECT_FALSE(manual->Shown());

    // Saved, closed, restored: both entries true show both windows.
    centre.OnPrefsChange(false);
    EXPECT_FALSE(CSeaBase::PreferenceSea()->LookupGetBool(L"CommandCentre.DisplayState", 0, true));
    EXPECT_TRUE(CSeaBase::PreferenceSea()->LookupGetBool(L"CommandCentre-MiniDialog", 0, false));
    CSeaBase::PreferenceSea()->LookupSetBool(L"CommandCentre.DisplayState", true, 0);
    centre.OnPrefsChange(true);
    platform::ui::PumpPending();
    EXPECT_TRUE(manual->Shown());
    EXPECT_TRUE(course->Opened());
    // False entries close what is shown.
    CSeaBase::PreferenceSea()->LookupSetBool(L"CommandCentre.DisplayState", false, 0);
    CSeaBase::PreferenceSea()->LookupSetBool(L"CommandCentre-MiniDialog", false, 0);
    rig.dispatcher.ProcessCommand(L"PreferencesChanging", 1, nullptr, nullptr);
    EXPECT_FALSE(manual->Shown());
    EXPECT_FALSE(course->Opened());

    // The small display's button brings the manual-control window back.
    centre.ShowMiniDialog();
    ASSERT_TRUE(course->Opened());
    CentreClick(*course, CMeasureCourseDisplay::IdNormalDisplay);
    platform::ui::PumpPending();
    EXPECT_FALSE(course->Opened());
    EXPECT_TRUE(manual->Shown());

    // A language change rebuilds a shown window and shows nothing that was hidden.
    HWND const before = manual->GetSafeHwnd();
    rig.dispatcher.ProcessCommand(mcDisplayLanguageChanged, 1, nullptr, nullptr);
    EXPECT_FALSE(manual->Shown());
    EXPECT_TRUE(platform::testing::PumpUntil([&] { return manual->Shown(); }));
    EXPECT_NE(manual->GetSafeHwnd(), before);
    manual->SendMessage(WM_CLOSE, 0, 0);
    platform::ui::PumpPending();
    EXPECT_FALSE(manual->Shown());
    rig.dispatcher.ProcessCommand(mcDisplayLanguageChanged, 1, nullptr, nullptr);
    platform::testing::PumpUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_FALSE(manual->Shown());
}

TEST_F(PluvetCentreWindows, ManualControlDrivesARun) {
    CentreRig rig(false);
    CCommandCenter& centre = *rig.centre;
    centre.SetOptions(1);
    centre.ShowManualControl();
    CentrePump(rig);
    CCommandCenterManualControl& manual = *CentreManualControl(centre);
    auto& tree = *static_cast<CTreeCtrl*>(manual.GetDlgItem(M::IdSteps));
    // The stand commands; the operator's buttons wait for manual operation.
    EXPECT_TRUE(CentreChecked(manual, M::IdTestStand));
    EXPECT_FALSE(CentreChecked(manual, M::IdManual));
    EXPECT_FALSE(ControlEnabled(manual, M::IdInserted));
    EXPECT_FALSE(ControlEnabled(manual, M::IdType));

    // Arbitration: at least one of the two stays on.
    CentreClick(manual, M::IdManual);
    EXPECT_EQ(centre.ManualOperation(), 1);
    EXPECT_EQ(centre.AcceptAll(), 1);
    CentreClick(manual, M::IdTestStand);
    EXPECT_EQ(centre.AcceptAll(), 0);
    EXPECT_EQ(CSeaBase::ApplicationSea()->LookupGetInt(L"ControlMode", 0, -1), 1);
    CentreClick(manual, M::IdManual);
    EXPECT_TRUE(CentreChecked(manual, M::IdTestStand)) << "clearing Manual brings the stand back";
    EXPECT_EQ(centre.AcceptAll(), 1);
    EXPECT_EQ(centre.ManualOperation(), 0);
    // Both on: clearing Manual leaves the stand on, clearing the stand then brings Manual back.
    CentreClick(manual, M::IdManual);
    ASSERT_TRUE(CentreChecked(manual, M::IdTestStand));
    CentreClick(manual, M::IdManual);
    EXPECT_TRUE(CentreChecked(manual, M::IdTestStand));
    EXPECT_FALSE(CentreChecked(manual, M::IdManual));
    CentreClick(manual, M::IdTestStand);
    EXPECT_TRUE(CentreChecked(manual, M::IdManual));
    EXPECT_FALSE(CentreChecked(manual, M::IdTestStand));
    EXPECT_EQ(centre.ManualOperation(), 1);
    EXPECT_EQ(centre.AcceptAll(), 0);
    // With the stand off its commands are refused; the window's are not.
    EXPECT_EQ(rig.Flow(6), 0);

    // Insert by hand: the type from the box, the steps of the type in the tree.
    EXPECT_TRUE(ControlEnabled(manual, M::IdInserted));
    manual.SetDlgItemText(M::IdType, L"GBX-400");
    CentreClick(manual, M::IdInserted);
    CentrePump(rig);
    ASSERT_TRUE(centre.Inserted());
    EXPECT_EQ(centre.TypeName(), CString(L"GBX-400"));
    EXPECT_FALSE(ControlEnabled(manual, M::IdType));
    // The final receipt of the insert refreshed the window: the button is usable again.
    EXPECT_TRUE(ControlEnabled(manual, M::IdInserted));
    EXPECT_FALSE(ControlEnabled(manual, M::IdMeasuring)) << "no test step yet";
    // Run2 is hidden, Idle lacks the listing bit; Sweep sits on level 2, Coast on level 1; the
    // "— N —" entry ends the step and marks the empty state.
    EXPECT_EQ(TreeItems(tree), (std::vector<std::wstring>{L"Run1", L"\u2026\u2026\u2026 Sweep", L"\u2026\u2026 Coast",
                                                          L"\u2014 N \u2014 \u25c4 (bold) (sel)"}));

    // A step chosen by a click; the measurement started and stopped.
    ClickTreeItem(tree, 1);
    CentrePump(rig);
    EXPECT_EQ(centre.CurrentMode(), 4);
    EXPECT_TRUE(ControlEnabled(manual, M::IdInserted));
    EXPECT_EQ(TreeItems(tree)[1], L"\u2026\u2026\u2026 Sweep \u25c4 (bold) (sel)");
    ASSERT_TRUE(ControlEnabled(manual, M::IdMeasuring));
    CentreClick(manual, M::IdMeasuring);
    CentrePump(rig);
    EXPECT_TRUE(centre.Measuring());
    EXPECT_TRUE(CentreChecked(manual, M::IdMeasuring));
    CentrePicture(manual, "manual-control-measuring.png");
    CentreClick(manual, M::IdMeasuring);
    CentrePump(rig);
    EXPECT_FALSE(centre.Measuring());

    // A step the tree does not list is added, marked.
    ASSERT_EQ(centre.ExecuteFlowControlCommand(3, nullptr, L"Idle"), 1);
    CentrePump(rig);
    EXPECT_EQ(TreeItems(tree).back(), L"Idle \u25c4 (bold) (sel)");

    // Outside manual operation the tree only shows: a click selects nothing.
    CentreClick(manual, M::IdTestStand);
    CentreClick(manual, M::IdManual);
    ASSERT_EQ(centre.ManualOperation(), 0);
    EXPECT_TRUE(ControlEnabled(manual, M::IdSteps));
    ClickTreeItem(tree, 0);
    CentrePump(rig);
    EXPECT_EQ(centre.CurrentMode(), 3);
    // Measuring clicked outside manual operation: the flags go back.
    CentreClick(manual, M::IdMeasuring);
    EXPECT_FALSE(CentreChecked(manual, M::IdMeasuring));
    EXPECT_FALSE(centre.Measuring());

    // A wave playback that blocks the stand: its controls off, Manual, V and Ø usable.
    CSeaBase::MessagesSea()->LookupSetBool(wpWavPlaybackRunning, true, 0);
    CSeaBase::MessagesSea()->LookupSetBool(wpWavPlaybackBlockSpsCommands, true, 0);
    CentreClick(manual, M::IdManual);
    centre.RefreshDisplays(0);
    CentrePump(rig);
    EXPECT_TRUE(manual.PlaybackBlocks());
    for (int id : {M::IdTestStand, M::IdInserted, M::IdType, M::IdSteps, M::IdMeasuring})
        EXPECT_FALSE(ControlEnabled(manual, id)) << id;
    for (int id : {M::IdManual, M::IdVerbose, M::IdSmallDisplay})
        EXPECT_TRUE(ControlEnabled(manual, id)) << id;
    CentrePicture(manual, "manual-control-blocked.png");
    CSeaBase::MessagesSea()->Delete(wpWavPlaybackRunning);
    centre.RefreshDisplays(0);
    CentrePump(rig);
    EXPECT_FALSE(manual.PlaybackBlocks());

    // Remove by hand.
    ASSERT_EQ(centre.ManualOperation(), 1);
    CentreClick(manual, M::IdInserted);
    CentrePump(rig);
    EXPECT_FALSE(centre.Inserted());
    EXPECT_TRUE(ControlEnabled(manual, M::IdType));

    // The box's drop-down lists the types of the parameter tables.
    auto& types = *static_cast<CComboBox*>(manual.GetDlgItem(M::IdType));
    types.ResetContent();
    manual.SendMessage(WM_COMMAND, MAKEWPARAM(M::IdType, CBN_DROPDOWN), reinterpret_cast<LPARAM>(types.GetSafeHwnd()));
    EXPECT_NE(types.FindStringExact(-1, L"GBX-400"), CB_ERR);

    // "V" sets the centre's activity lines.
    CentreClick(manual, M::IdVerbose);
    EXPECT_EQ(centre.VerboseSetting(0), 1);

    // At user level 0 the stand cannot be cleared.
    CSeaBase::ApplicationSea()->LookupSetInt(L"CurrentUserLevel", 0, 0);
    CentreClick(manual, M::IdTestStand);
    EXPECT_TRUE(CentreChecked(manual, M::IdTestStand));
    EXPECT_EQ(centre.AcceptAll(), 1);
    manual.SendMessage(WM_CLOSE, 0, 0);
    platform::ui::PumpPending();
}

}  // namespace
