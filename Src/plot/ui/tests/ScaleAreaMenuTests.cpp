// The context menu of a scale area on Qt's offscreen platform: entries prepared for the scope's
// state and the menu commands with their effects, messages
// and the spreadsheet export's file handling.

#include "ScopeHost.h"
#include "plot/tests/ScopeTestItem.h"
#include "plot/ui/ScaleArea.h"
#include "plot/ui/Scope.h"
#include "plot/ui/KurvenInfoDialog.h"
#include "plot/ui/ScopePropertySheet.h"

#include "file-services/UnicodeFile.h"

#include "platform/core/MessageBox.h"
#include "platform/ui/Clipboard.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

using A = CnScaleArea;

// Re-exports HatStatischeKurven as public, so that a test can switch this state by hand instead of
// bringing the scope into it through curves.
class MenuTestScope : public CnScope {
public:
    using CnScope::HatStatischeKurven;
};

// Snapshot of one popup entry. It stays valid after the menu is destroyed; a default-constructed
// one stands for an entry that is not in the menu.
struct Entry {
    UINT State = 0;
    CString Text;
    bool Present = false;
};

// GetMenuState answers an unknown id with -1, a value with all bits set. It has to be sorted out
// before any flag is tested, or a missing entry would read as checked and greyed at once.
Entry Read(CMenu& popup, UINT id) {
    Entry e;
    const UINT state = popup.GetMenuState(id, MF_BYCOMMAND);
    if (state == static_cast<UINT>(-1))
        return e;
    e.Present = true;
    e.State = state;
    popup.GetMenuString(id, e.Text, MF_BYCOMMAND);
    return e;
}

// Sends the command as a menu choice does (high word and lParam zero) but without opening a popup.
// SendMessage returns after the handler has run, so its effects can be checked on the next line.
void Command(CnScaleArea& area, UINT id) { ::SendMessage(area.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(id, 0), 0); }

// Message boxes and save dialogs answered by the test.
struct Dialogs {
    // Both hooks capture this, so the object has to stay in place while they are installed. The
    // hooks found before are kept for the destructor.
    Dialogs() {
        previousBox = platform::SetMessageBoxHook([this](const CString& text, const CString&, UINT type) {
            boxes.emplace_back(text, type);
            return IDOK;
        });
        previousSave = platform::SetSaveFileHook([this](const platform::SaveFileRequest& request, CString& path) {
            // The proposed name is noted before the answer is looked at, so it is known for a
            // cancelled dialog too. An empty answer returns false, which means cancelled.
            proposed = request.fileName;
            path = answer;
            return !answer.IsEmpty();
        });
    }
    // Puts the earlier hooks back; otherwise the next message box or save dialog would call into a
    // destroyed object.
    ~Dialogs() {
        platform::SetMessageBoxHook(previousBox);
        platform::SetSaveFileHook(previousSave);
    }
    // Text and type flags of each box, in the order shown. Tests compare the running size to see
    // whether a command raised another one.
    std::vector<std::pair<CString, UINT>> boxes;
    // The save hook writes proposed and reads answer; a test sets answer before it sends the
    // command.
    CString proposed, answer;
    platform::MessageBoxHook previousBox;
    platform::SaveFileHook previousSave;
};

}  // namespace

// The menu is built anew after each change of state, as an existing one does not show what changed
// later.
TEST(ScaleAreaMenu, EntriesFollowTheScopesState) {
    ScopeHost host;
    MenuTestScope scope;
    ASSERT_TRUE(scope.Create(host.parent, CRect(0, 0, 500, 340)));
    CnScaleArea& x = *scope.ScaleArea(0);
    {
        CMenu menu;
        // BuildContextMenu puts the entries into a popup below the menu, so ids are looked up in
        // submenu 0.
        ASSERT_TRUE(x.BuildContextMenu(menu));
        CMenu& popup = *menu.GetSubMenu(0);
        EXPECT_FALSE(Read(popup, A::CmdOwner).Present);  // no owner function
        const Entry abs = Read(popup, A::CmdAbsX);
        EXPECT_EQ(CString(L"Absolute x axis"), abs.Text);
        EXPECT_EQ(0u, abs.State & (MF_CHECKED | MF_GRAYED));
        EXPECT_EQ(0u, Read(popup, A::CmdPrint).State & MF_GRAYED);  // a view hosts the scope
        EXPECT_EQ(0u, Read(popup, A::CmdSteps).State & MF_CHECKED);
        EXPECT_EQ(CString(L"Excel table"), Read(popup, A::CmdExcel).Text);
    }
    // Permission and value are independent: a forbidden absolute axis that is switched on must
    // read greyed and checked together.
    scope.BesitzerAbsXAchseMoeglich(false);
    scope.AbsoluteXAchse = true;
    {
        CMenu menu;
        ASSERT_TRUE(x.BuildContextMenu(menu));
        const Entry abs = Read(*menu.GetSubMenu(0), A::CmdAbsX);
        EXPECT_NE(0u, abs.State & MF_GRAYED);
        EXPECT_NE(0u, abs.State & MF_CHECKED);
    }
    // One command id serves several functions: SetzePopupMenueFunktion selects which text and
    // which scope flag CmdAbsX shows. Both flags listed here are on in a new scope, hence the
    // check marks.
    struct Case {
        int Function;
        const wchar_t* Text;
        bool Checked;
    } const functions[] = {{1, L"Centered y zoom", true}, {2, L"Global y axis", true}};
    for (const Case& c : functions) {
        scope.SetzePopupMenueFunktion(c.Function);
        CMenu menu;
        ASSERT_TRUE(x.BuildContextMenu(menu));
        const Entry e = Read(*menu.GetSubMenu(0), A::CmdAbsX);
        EXPECT_EQ(CString(c.Text), e.Text);
        EXPECT_EQ(c.Checked, (e.State & MF_CHECKED) != 0);
        EXPECT_EQ(0u, e.State & MF_GRAYED);  // the owner's ban concerns the x axis only
    }
    // The function may be empty here, since only the entry's presence and text are tested;
    // CommandsActOnTheScope calls one.
    scope.BesitzerMenuepunktSetzen([] {}, L"Back to the list");
    scope.TreppenDarstellung(true);
    scope.MausPositionMarkieren(true);
    scope.YDauerAutoscale = true;
    scope.HatStatischeKurven(true);
    CMenu menu;
    ASSERT_TRUE(x.BuildContextMenu(menu));
    CMenu& popup = *menu.GetSubMenu(0);
    EXPECT_EQ(CString(L"Back to the list"), Read(popup, A::CmdOwner).Text);
    EXPECT_NE(0u, Read(popup, A::CmdSteps).State & MF_CHECKED);
    EXPECT_NE(0u, Read(popup, A::CmdMouse).State & MF_CHECKED);
    const Entry duration = Read(popup, A::CmdDurationY);
    EXPECT_NE(0u, duration.State & MF_CHECKED);
    EXPECT_NE(0u, duration.State & MF_GRAYED);
}

// ScopeHost(false) supplies a parent without a view. The y area is asked here, while the enabled
// print entry above was read from the x area.
TEST(ScaleAreaMenu, PrintingIsGreyedWithoutAView) {
    ScopeHost host(false);
    MenuTestScope scope;
    ASSERT_TRUE(scope.Create(host.parent, CRect(0, 0, 500, 340)));
    CMenu menu;
    ASSERT_TRUE(scope.ScaleArea(1)->BuildContextMenu(menu));
    EXPECT_NE(0u, Read(*menu.GetSubMenu(0), A::CmdPrint).State & MF_GRAYED);
}

// No menu is built here: the handlers work from the scope's state at the moment the command
// arrives.
TEST(ScaleAreaMenu, CommandsActOnTheScope) {
    ScopeHost host;
    MenuTestScope scope;
    ASSERT_TRUE(scope.Create(host.parent, CRect(0, 0, 500, 340)));
    CnScaleArea& x = *scope.ScaleArea(0);
    CnScopePropertySheet& sheet = *scope.Options();
    // Taken as a baseline, because creating the scope may already have refreshed the sheet; only
    // differences are compared.
    const unsigned refreshes = sheet.RefreshCount();
    Command(x, A::CmdAbsX);
    EXPECT_TRUE(scope.AbsoluteXAchse);
    EXPECT_EQ(refreshes + 1, sheet.RefreshCount());
    // The same id now acts on the centred zoom. The absolute axis set before must keep its value,
    // which shows that the command changed just the selected flag.
    scope.SetzePopupMenueFunktion(1);
    Command(x, A::CmdAbsX);
    EXPECT_FALSE(scope.YZoomZentriert);
    EXPECT_TRUE(scope.AbsoluteXAchse);
    scope.SetzePopupMenueFunktion(2);
    Command(x, A::CmdAbsX);
    EXPECT_FALSE(scope.GlobaleYAchse);
    Command(x, A::CmdDurationY);
    EXPECT_TRUE(scope.YDauerAutoscale);
    // One refresh for each of the four commands so far: absolute axis, centred zoom, global y axis
    // and duration autoscale.
    EXPECT_EQ(refreshes + 4, sheet.RefreshCount());
    Command(x, A::CmdMouse);
    EXPECT_TRUE(scope.MausPositionZeigen);
    // Sent twice to show that the command toggles: Treppen goes from 0 to 1 and back to 0.
    Command(x, A::CmdSteps);
    EXPECT_EQ(1, scope.Treppen);
    Command(x, A::CmdSteps);
    EXPECT_EQ(0, scope.Treppen);
    Command(x, A::CmdOptions);
    EXPECT_TRUE(sheet.IstSichtbar());
    EXPECT_EQ(CnScopePropertySheet::PageScaling, sheet.ActivePage());
    int called = 0;
    scope.BesitzerMenuepunktSetzen([&] { ++called; }, L"Mine");
    Command(x, A::CmdOwner);
    EXPECT_EQ(1, called);
    // Reading the messages also empties the list, so the comparison below sees nothing but what
    // the print command sends.
    host.Messages();
    Command(x, A::CmdPrint);
    const std::vector<ScopeMessage> print = {{33268, 0, 0}};
    EXPECT_EQ(print, host.Messages());
}

// The number of boxes is carried through the whole test: one for missing data, a second for the
// failed file, and no more after a cancel or a successful export.
TEST(ScaleAreaMenu, SpreadsheetExportAsksForAFileAndRefusesWithoutData) {
    ScopeHost host;
    MenuTestScope scope;
    ASSERT_TRUE(scope.Create(host.parent, CRect(0, 0, 500, 340)));
    CnScaleArea& x = *scope.ScaleArea(0);
    Dialogs dialogs;
    Command(x, A::CmdExcel);
    ASSERT_EQ(1u, dialogs.boxes.size());
    EXPECT_EQ(CString(L"No data present."), dialogs.boxes[0].first);
    // The mask 0xF0 cuts the icon out of the type flags, so buttons and other bits do not matter.
    EXPECT_EQ(static_cast<UINT>(MB_ICONINFORMATION), dialogs.boxes[0].second & 0xF0);
    EXPECT_TRUE(dialogs.proposed.IsEmpty());  // no file asked for

    // From here on the scope has a curve, so the command gets past the data check and asks for a
    // file.
    CTestItem item(0, 100, 0, 12);
    scope.NeueKurveAnmelden(&item, false, 2, 0, 0);
    scope.TitelSetzen(L"Rig 3");
    platform::testing::TempFolder temp;
    // Only a path so far. Neither this folder nor "missing" below it exists, so the check after
    // the export also shows that no folder was created on the way.
    const std::filesystem::path folder = temp / "scale-area-menu";
    // A folder that does not exist: the file service reports it, nothing is written.
    dialogs.answer = (folder / "missing" / "table.htm").wstring().c_str();
    Command(x, A::CmdExcel);
    // The proposal is the scope's title with the extension added.
    EXPECT_EQ(CString(L"Rig 3.htm"), dialogs.proposed);
    EXPECT_EQ(2u, dialogs.boxes.size());
    EXPECT_FALSE(std::filesystem::exists(folder));
    // Cancelled: nothing happens.
    dialogs.answer.Empty();
    Command(x, A::CmdExcel);
    EXPECT_EQ(2u, dialogs.boxes.size());
    // A folder that exists: the table of the curve, from its head to its end.
    std::filesystem::create_directories(folder);
    // Same dialog and same curve as before; only the existing folder makes the difference between
    // error and success.
    dialogs.answer = (folder / "table.htm").wstring().c_str();
    Command(x, A::CmdExcel);
    EXPECT_EQ(2u, dialogs.boxes.size());
    CUnicodeFile file;
    ASSERT_TRUE(file.OpenForRead((folder / "table.htm").wstring().c_str(), false));
    CString text, line;
    // Lines are joined without separators, so a tag is found wherever the line breaks fall.
    while (file.ReadNextLine(line))
        text += line;
    // Find returns -1 for a text that is missing, so 0 or more means found. The end of the table
    // has to come after its first row.
    EXPECT_GE(text.Find(L"<table"), 0);
    EXPECT_GT(text.Find(L"</table>"), text.Find(L"<tr"));
    EXPECT_GE(text.Find(L"</html>"), 0);
}

// Runs three cases on one scope: a file that can be written, one that cannot, and the clipboard.
// The box count stays at one after the second.
TEST(ScaleAreaMenu, GraphicsGoToAFileOrTheClipboard) {
    ScopeHost host;
    MenuTestScope scope;
    ASSERT_TRUE(scope.Create(host.parent, CRect(0, 0, 500, 340)));
    CnScaleArea& x = *scope.ScaleArea(0);
    CTestItem item(0, 100, 0, 12);
    scope.NeueKurveAnmelden(&item, false, 2, 0, 0);
    scope.GrafikFormat = 1;
    platform::testing::TempFolder folder;
    Dialogs dialogs;
    dialogs.answer = (folder / "scope.png").wstring().c_str();
    Command(x, A::CmdGraphicFile);
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_GT(std::filesystem::file_size(folder / "scope.png"), 0u);
    // Unwritable: the error text in a box, no file.
    const std::filesystem::path bad = folder / "missing" / "scope.png";
    dialogs.answer = bad.wstring().c_str();
    Command(x, A::CmdGraphicFile);
    ASSERT_EQ(1u, dialogs.boxes.size());
    EXPECT_EQ(static_cast<UINT>(MB_ICONEXCLAMATION), dialogs.boxes[0].second & 0xF0);
    EXPECT_FALSE(std::filesystem::exists(bad));

    // Clears what an earlier test or program left, so that a PNG found later must come from this
    // command. The clipboard is closed again at once because only one window can hold it open.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    Command(x, A::CmdGraphicClipboard);
    EXPECT_EQ(1u, dialogs.boxes.size());
    ASSERT_TRUE(OpenClipboard(nullptr));
    // Registering a name that is already known returns its existing number, so this finds the
    // format under which the scope stored the picture.
    EXPECT_NE(GetClipboardData(RegisterClipboardFormatW(L"PNG")), nullptr);
    CloseClipboard();
}
