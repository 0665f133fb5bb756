// The toolbar customisation dialog (CMFCToolBarsCustomizeDialog) and its pages.

#include "platform/ui/ToolBarsCustomizeDialog.h"

#include "platform/core/LibraryStrings.h"
#include "platform/core/Resources.h"
#include "platform/ui/PlatformUiTextIds.h"
#include "platform/ui/Button.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Icons.h"
#include "platform/ui/MFCMenuBar.h"
#include "platform/ui/Menu.h"

#include <algorithm>

namespace {

// The label of the toolbar name dialog.
constexpr UINT kNameLabel = 1302;

// Filled by Create and emptied by the destructor. The vector is allocated once and not freed, so a
// dialog destroyed during program exit still finds a valid list to take itself out of.
std::vector<CMFCToolBarsCustomizeDialog*>& OpenCustomizeDialogs() {
    static auto* dialogs = new std::vector<CMFCToolBarsCustomizeDialog*>;
    return *dialogs;
}

// Positions and sizes are in dialog units. Captions are passed as string ids through
// MAKEINTRESOURCEW, and labels that no code addresses use the id -1. Neither list box has
// LBS_SORT: the page maps a row number straight to an index in its own vectors, so sorted rows
// would pick the wrong category or command.
const DialogTemplate& CommandsPageTemplate() {
    static const DialogTemplate layout{
        WS_CHILD,
        0,
        0,
        0,
        230,
        160,
        MAKEINTRESOURCEW(platform_ui_text::CommandsPage),
        nullptr,
        0,
        {
            {WC_STATIC, static_cast<UINT>(-1), MAKEINTRESOURCEW(platform_ui_text::CategoriesLabel), WS_VISIBLE, 7, 7,
             90, 8},
            {WC_LISTBOX, CMFCToolBarsCommandsPropertyPage::kCategories, L"",
             LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_BORDER | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 7, 18, 85, 110},
            {WC_STATIC, static_cast<UINT>(-1), MAKEINTRESOURCEW(platform_ui_text::CommandsLabel), WS_VISIBLE, 100, 7,
             120, 8},
            {WC_LISTBOX, CMFCToolBarsCommandsPropertyPage::kCommands, L"",
             LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_BORDER | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 100, 18, 123, 110},
            {WC_STATIC, CMFCToolBarsCommandsPropertyPage::kDescription,
             MAKEINTRESOURCEW(platform_ui_text::DragCommandHint), WS_VISIBLE, 7, 134, 216, 20},
        }};
    return layout;
}

// The list must stay single-selection and unsorted, because Selected() takes one row number as an
// index into m_bars. New, Rename and Delete can be hidden by UpdateButtons, while Reset is shown
// in every case.
const DialogTemplate& ToolbarsPageTemplate() {
    static const DialogTemplate layout{
        WS_CHILD,
        0,
        0,
        0,
        230,
        160,
        MAKEINTRESOURCEW(platform_ui_text::ToolbarsPage),
        nullptr,
        0,
        {
            {WC_STATIC, static_cast<UINT>(-1), MAKEINTRESOURCEW(platform_ui_text::ToolbarsLabel), WS_VISIBLE, 7, 7, 150,
             8},
            {L"SysListView32", CMFCToolBarsToolbarsPropertyPage::kToolbars, L"",
             LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP | WS_VISIBLE,
             7, 18, 150, 135},
            {WC_BUTTON, CMFCToolBarsToolbarsPropertyPage::kNew, MAKEINTRESOURCEW(platform_ui_text::NewToolbarButton),
             BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 165, 18, 58, 14},
            {WC_BUTTON, CMFCToolBarsToolbarsPropertyPage::kRename,
             MAKEINTRESOURCEW(platform_ui_text::RenameToolbarButton), BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 165, 36,
             58, 14},
            {WC_BUTTON, CMFCToolBarsToolbarsPropertyPage::kDelete,
             MAKEINTRESOURCEW(platform_ui_text::DeleteToolbarButton), BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 165, 54,
             58, 14},
            {WC_BUTTON, CMFCToolBarsToolbarsPropertyPage::kReset,
             MAKEINTRESOURCEW(platform_ui_text::ResetToolbarButton), BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 165, 72,
             58, 14},
        }};
    return layout;
}

// The page this describes is added to the sheet only when the menu bar has basic commands.
const DialogTemplate& OptionsPageTemplate() {
    static const DialogTemplate layout{
        WS_CHILD,
        0,
        0,
        0,
        230,
        160,
        MAKEINTRESOURCEW(platform_ui_text::OptionsPage),
        nullptr,
        0,
        {
            {WC_STATIC, CMFCToolBarsOptionsPropertyPage::kExplanation,
             MAKEINTRESOURCEW(platform_ui_text::ShortenedMenusHint), WS_VISIBLE, 7, 7, 216, 40},
            {WC_BUTTON, CMFCToolBarsOptionsPropertyPage::kResetUsage,
             MAKEINTRESOURCEW(platform_ui_text::ResetUsageButton), BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 7, 52, 110,
             14},
        }};
    return layout;
}

// Builds the layout by value, since the caption differs between the callers. The caption pointer
// must stay valid while the dialog is open, so it points into the static list and not at the
// argument.
DialogTemplate ToolbarNameTemplate(const CString& caption) {
    static std::vector<CString> captions;  // the templates keep pointers to their captions
    // Stores each distinct caption once, so opening the dialog again with the same caption does
    // not make the list grow.
    if (std::find(captions.begin(), captions.end(), caption) == captions.end())
        captions.push_back(caption);
    const CString& kept = *std::find(captions.begin(), captions.end(), caption);
    return DialogTemplate{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                          0,
                          0,
                          0,
                          180,
                          60,
                          static_cast<LPCWSTR>(kept),
                          nullptr,
                          0,
                          {
                              {WC_STATIC, kNameLabel, L"", WS_VISIBLE, 7, 7, 166, 8},
                              {WC_EDIT, CMFCToolBarsToolbarsPropertyPage::kNameEdit, L"",
                               ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 7, 18, 166, 13},
                              {WC_BUTTON, IDOK, L"", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 62, 39, 54, 14},
                              {WC_BUTTON, IDCANCEL, L"", BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 119, 39, 54, 14},
                          }};
}

// Asks for a toolbar name: OK takes only a name that is not blank.
class ToolbarNameDialog : public CDialog {
public:
    // InitModalIndirect gets the address of the member m_template, not of a temporary, so the
    // layout is still there when DoModal builds the window.
    ToolbarNameDialog(const CString& caption, const CString& name, CWnd* parent)
        : m_template(ToolbarNameTemplate(caption)), m_name(name) {
        InitModalIndirect(&m_template, parent);
    }
    CString Name() const { return m_name; }

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        // The template is a copy on the stack: its texts come from the table here.
        SetDlgItemText(kNameLabel, platform::LoadLibraryString(platform_ui_text::ToolbarNameLabel));
        SetDlgItemText(IDOK, platform::LoadLibraryString(platform_ui_text::OkButton));
        SetDlgItemText(IDCANCEL, platform::LoadLibraryString(platform_ui_text::CancelButton));
        SetDlgItemText(CMFCToolBarsToolbarsPropertyPage::kNameEdit, m_name);
        // Gives the OK button its first state: a dialog opened with a blank name starts with OK
        // disabled.
        OnNameChange();
        return TRUE;
    }
    // Tests for a blank name again, whatever the state of the OK button. Returning without the
    // base call keeps the dialog open and leaves m_name as it was. The trimmed text is stored, so
    // "  Tools " is returned as "Tools".
    void OnOK() override {
        CString name;
        GetDlgItemText(CMFCToolBarsToolbarsPropertyPage::kNameEdit, name);
        name.Trim();
        if (name.IsEmpty())
            return;
        m_name = name;
        CDialog::OnOK();
    }
    // Uses the same trimmed test as OnOK, so a name of spaces alone leaves the button disabled.
    void OnNameChange() {
        CString name;
        GetDlgItemText(CMFCToolBarsToolbarsPropertyPage::kNameEdit, name);
        name.Trim();
        if (CWnd* ok = GetDlgItem(IDOK))
            ok->EnableWindow(!name.IsEmpty());
    }
    DECLARE_MESSAGE_MAP()

private:
    DialogTemplate m_template;
    CString m_name;
};

BEGIN_MESSAGE_MAP(ToolbarNameDialog, CDialog)
ON_EN_CHANGE(CMFCToolBarsToolbarsPropertyPage::kNameEdit, OnNameChange)
END_MESSAGE_MAP()

// A menu text as the lists show it: no '&' marks, no accelerator after a tab.
CString PlainMenuText(CString text) {
    // Cuts the accelerator first: "&Open\tCtrl+O" becomes "&Open", and the loop below then makes
    // it "Open".
    const int tab = text.Find(L'\t');
    if (tab >= 0)
        text = text.Left(tab);
    CString plain;
    for (int i = 0; i < text.GetLength(); ++i) {
        // The increment in the condition steps over the mark, so the character after it is copied
        // without being tested as a mark itself. "Save && &Close" gives "Save & Close", and a lone
        // '&' at the end of the text stops the loop.
        if (text[i] == L'&' && ++i >= text.GetLength())
            break;
        plain += text[i];  // "&&" stands for one '&'
    }
    return plain;
}

// Walks the menu depth first and flattens submenus, so commands come out in the order a user reads
// them. The commands list is free of duplicates within one call tree, while texts is shared by all
// categories of a scan and gathers one text for each id.
void CollectMenuCommands(HMENU menu, std::vector<UINT>& commands, std::vector<std::pair<UINT, CString>>& texts) {
    const int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        if (HMENU sub = ::GetSubMenu(menu, i)) {
            CollectMenuCommands(sub, commands, texts);
            continue;
        }
        const UINT id = ::GetMenuItemID(menu, i);
        // Windows reports 0 for a separator and -1 for an item that opens a submenu; neither can
        // be put on a toolbar as a command.
        if (id == 0 || id == static_cast<UINT>(-1) ||
            (::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR))
            continue;
        // Holds 255 characters and the terminating null; GetMenuStringW cuts longer texts to fit.
        wchar_t buffer[256] = {};
        ::GetMenuStringW(menu, static_cast<UINT>(i), buffer, 256, MF_BYPOSITION);
        const CString text = PlainMenuText(buffer);
        // An item without readable text would be a blank row in the list, so it is left out.
        if (text.IsEmpty() || std::find(commands.begin(), commands.end(), id) != commands.end())
            continue;
        commands.push_back(id);
        // The first text found for an id wins. If two menus word the same command differently,
        // both categories show the wording met first.
        if (std::none_of(texts.begin(), texts.end(), [id](const auto& known) { return known.first == id; }))
            texts.emplace_back(id, text);
    }
}

}  // namespace

// ---- The command list's drag ----

namespace platform::ui {

BEGIN_MESSAGE_MAP(CommandDragList, CListBox)
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

void CommandDragList::OnLButtonDown(UINT nFlags, CPoint point) {
    // ItemFromPoint gives the nearest item even for a point below the last one, so the outside
    // flag decides: -1 means that no drag can start from this press. Default() then lets the list
    // box make its normal selection.
    BOOL outside = TRUE;
    const UINT item = ItemFromPoint(point, outside);
    m_pressed = outside ? -1 : static_cast<int>(item);
    m_press = point;
    m_dragging = false;
    Default();
    (void)nFlags;
}

void CommandDragList::OnMouseMove(UINT nFlags, CPoint point) {
    // A drag starts once the pointer is more than 4 pixels from the press on either axis, so a
    // slightly shaky click stays a click. From a press at (20, 30), moving to (24, 34) does
    // nothing yet, but (25, 30) starts the drag.
    if (m_pressed >= 0 && (nFlags & MK_LBUTTON) && !m_dragging &&
        (std::abs(point.x - m_press.x) > 4 || std::abs(point.y - m_press.y) > 4)) {
        m_dragging = true;
        // The capture brings the button-up message here even when the mouse is released over a
        // toolbar, outside this list.
        SetCapture();
    }
    // During a drag the list box does not see the moves, so it cannot change its selection to
    // follow the pointer.
    if (!m_dragging)
        Default();
}

void CommandDragList::OnLButtonUp(UINT, CPoint point) {
    // The drag state is copied and cleared before anything else runs, so the calls below, which
    // send messages and change toolbars, find the list already idle.
    const bool dropped = m_dragging;
    const int pressed = m_pressed;
    m_dragging = false;
    m_pressed = -1;
    if (!dropped) {
        Default();
        return;
    }
    ::ReleaseCapture();
    // Goes back to the row that was pressed, as the selection may have moved before the drag
    // began. SetCurSel sends no LBN_SELCHANGE, so the next line sends it by hand and the page
    // updates its description.
    SetCurSel(pressed);
    GetParent()->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), LBN_SELCHANGE), reinterpret_cast<LPARAM>(m_hWnd));
    auto* page = dynamic_cast<CMFCToolBarsCommandsPropertyPage*>(GetParent());
    // Read after the selection is restored, because SelectedCommand() goes by the current row. 0
    // means no command, and then nothing is dropped.
    const UINT command = page ? page->SelectedCommand() : 0;
    // The point is relative to this list, but DropCommand compares it with window rectangles in
    // screen coordinates.
    ClientToScreen(&point);
    if (command)
        m_dialog.DropCommand(command, point);
}

}  // namespace platform::ui

// ---- Commands page ----

BEGIN_MESSAGE_MAP(CMFCToolBarsCommandsPropertyPage, CPropertyPage)
ON_LBN_SELCHANGE(CMFCToolBarsCommandsPropertyPage::kCategories, OnCategoryChange)
ON_LBN_SELCHANGE(CMFCToolBarsCommandsPropertyPage::kCommands, OnCommandChange)
END_MESSAGE_MAP()

CMFCToolBarsCommandsPropertyPage::CMFCToolBarsCommandsPropertyPage(CMFCToolBarsCustomizeDialog& dialog)
    : m_dialog(dialog), m_commands(dialog) {
    UsePageTemplate(CommandsPageTemplate());
}

// Create has already run ScanMenus when this is called, so the categories are ready. The controls
// are subclassed before they are filled; for the command list this also connects the drag
// handlers. SetCurSel sends no notification, hence the direct call of FillCommands.
BOOL CMFCToolBarsCommandsPropertyPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    m_categories.SubclassDlgItem(kCategories, this);
    m_commands.SubclassDlgItem(kCommands, this);
    for (const CMFCToolBarsCustomizeDialog::Category& category : m_dialog.Categories())
        m_categories.AddString(category.name);
    if (m_categories.GetCount() > 0)
        m_categories.SetCurSel(0);
    FillCommands();
    return TRUE;
}

// Keeps m_shown in step with the rows: row n of the list is m_shown[n]. With no category chosen
// both stay empty. Refilling drops the selection without a notification, so OnCommandChange is
// called to bring the drag hint back.
void CMFCToolBarsCommandsPropertyPage::FillCommands() {
    m_commands.ResetContent();
    m_shown.clear();
    const int chosen = m_categories.GetCurSel();
    const auto& categories = m_dialog.Categories();
    if (chosen >= 0 && chosen < static_cast<int>(categories.size()))
        m_shown = categories[static_cast<size_t>(chosen)].commands;
    for (UINT id : m_shown)
        m_commands.AddString(m_dialog.CommandText(id));
    OnCommandChange();
}

void CMFCToolBarsCommandsPropertyPage::OnCategoryChange() { FillCommands(); }

// Shows the part of the command's string before the newline; for "Opens a file\nOpen" that is
// "Opens a file". With no command selected, or no text for it, the drag hint stays.
void CMFCToolBarsCommandsPropertyPage::OnCommandChange() {
    CString description = platform::LoadLibraryString(platform_ui_text::DragCommandHint);
    if (const UINT id = SelectedCommand()) {
        CString tip;
        platform::LoadStringResource(id, tip);
        const int newline = tip.Find(L'\n');
        if (newline >= 0)
            tip = tip.Left(newline);
        if (!tip.IsEmpty())
            description = tip;
    }
    SetDlgItemText(kDescription, description);
}

// Returns 0 when the list has no window yet, when no row is selected (GetCurSel gives a negative
// value) or when the row is beyond m_shown.
UINT CMFCToolBarsCommandsPropertyPage::SelectedCommand() const {
    if (!m_commands.m_hWnd)
        return 0;
    const int row = m_commands.GetCurSel();
    return row >= 0 && row < static_cast<int>(m_shown.size()) ? m_shown[static_cast<size_t>(row)] : 0;
}

// ---- Toolbars page ----

BEGIN_MESSAGE_MAP(CMFCToolBarsToolbarsPropertyPage, CPropertyPage)
ON_BN_CLICKED(CMFCToolBarsToolbarsPropertyPage::kNew, OnNew)
ON_BN_CLICKED(CMFCToolBarsToolbarsPropertyPage::kRename, OnRename)
ON_BN_CLICKED(CMFCToolBarsToolbarsPropertyPage::kDelete, OnDelete)
ON_BN_CLICKED(CMFCToolBarsToolbarsPropertyPage::kReset, OnResetToolbar)
ON_NOTIFY(LVN_ITEMCHANGED, CMFCToolBarsToolbarsPropertyPage::kToolbars, OnItemChanged)
END_MESSAGE_MAP()

CMFCToolBarsToolbarsPropertyPage::CMFCToolBarsToolbarsPropertyPage(CMFCToolBarsCustomizeDialog& dialog)
    : m_dialog(dialog) {
    UsePageTemplate(ToolbarsPageTemplate());
}

BOOL CMFCToolBarsToolbarsPropertyPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    m_list.SubclassDlgItem(kToolbars, this);
    // Must come before FillList, which sets the check boxes that this style creates.
    m_list.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    CRect client;
    m_list.GetClientRect(&client);
    // Report view shows rows only when there is a column. It is 4 pixels narrower than the client
    // area but at least 40 wide: a client width of 210 gives 206.
    m_list.InsertColumn(0, L"", LVCFMT_LEFT, std::max(40, client.Width() - 4));
    FillList();
    return TRUE;
}

// Rebuilds the rows from the frame's panes and m_bars along with them, so that row n always stands
// for m_bars[n]. Call it after any change to the set of toolbars or their names.
void CMFCToolBarsToolbarsPropertyPage::FillList() {
    if (!m_list.m_hWnd)
        return;
    // Must be read before m_bars is cleared. The pointer is only compared below, never followed,
    // so it may belong to a toolbar that has just been deleted.
    CToolBar* keep = Selected();
    // Inserting, checking and selecting rows all send LVN_ITEMCHANGED. The flag makes
    // OnItemChanged ignore these, so filling the list does not show or hide toolbars.
    m_filling = true;
    m_list.DeleteAllItems();
    m_bars.clear();
    if (CFrameWnd* frame = m_dialog.GetParentFrame())
        for (CBasePane* pane : frame->Panes()) {
            auto* bar = dynamic_cast<CToolBar*>(pane);
            auto* mfc = dynamic_cast<CMFCToolBar*>(pane);
            // Lists toolbars of both classes that have a window, except those that ask not to be
            // listed. Toolbars without a title are skipped further down, as their row would have
            // no name.
            if (!bar || !bar->m_hWnd || (mfc && !mfc->AllowShowOnList()))
                continue;
            CString name;
            bar->GetWindowText(name);
            if (name.IsEmpty())
                continue;
            const int row = m_list.InsertItem(m_list.GetItemCount(), name);
            m_list.SetCheck(row, bar->IsWindowVisible());
            m_bars.push_back(bar);
        }
    const auto found = std::find(m_bars.begin(), m_bars.end(), keep);
    // Selects the toolbar chosen before, if it is still listed, otherwise the first row; -1 stands
    // for an empty list.
    const int select = found != m_bars.end() ? static_cast<int>(found - m_bars.begin()) : (m_bars.empty() ? -1 : 0);
    if (select >= 0)
        m_list.SetItemState(select, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_filling = false;
    // Needed because the selection notifications were ignored while the list was being filled.
    UpdateButtons();
}

CToolBar* CMFCToolBarsToolbarsPropertyPage::Selected() const {
    if (!m_list.m_hWnd)
        return nullptr;
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    return row >= 0 && row < static_cast<int>(m_bars.size()) ? m_bars[static_cast<size_t>(row)] : nullptr;
}

// Only a CMFCToolBar can be renamed, deleted or reset, so with a plain CToolBar selected, or no
// row at all, those three buttons are disabled. Rename and Delete are for user-defined toolbars,
// Reset for the others while they are not locked. The handlers repeat these conditions.
void CMFCToolBarsToolbarsPropertyPage::UpdateButtons() {
    auto* chosen = dynamic_cast<CMFCToolBar*>(Selected());
    const bool user = chosen && chosen->IsUserDefined();
    CFrameWnd* frame = m_dialog.GetParentFrame();
    // Includes the test for a frame, so the short-circuit below reads the toolbar counts only when
    // there is one.
    const bool allowed = m_dialog.UserDefinedToolbarsEnabled() && frame;
    const struct {
        UINT id;
        bool shown;
        bool enabled;
    } buttons[] = {
        {kNew, allowed, allowed && frame->GetUserToolBarCount() < frame->GetMaxUserToolbars()},
        {kRename, allowed, allowed && user},
        {kDelete, allowed, allowed && user},
        {kReset, true, chosen && !user && !chosen->IsLocked()},
    };
    for (const auto& button : buttons)
        if (CWnd* control = GetDlgItem(button.id)) {
            control->ShowWindow(button.shown ? SW_SHOW : SW_HIDE);
            control->EnableWindow(button.enabled);
        }
}

void CMFCToolBarsToolbarsPropertyPage::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    if (m_filling || !change || change->iItem < 0 || change->iItem >= static_cast<int>(m_bars.size()))
        return;
    // The check box is kept in the state image bits: 0x1000 is unchecked and 0x2000 is checked.
    // Ticking a row gives 0x1000 ^ 0x2000 = 0x3000, which is not zero, while a mere change of
    // selection leaves these bits equal and only updates the buttons.
    if ((change->uChanged & LVIF_STATE) && ((change->uNewState ^ change->uOldState) & LVIS_STATEIMAGEMASK)) {
        CToolBar* bar = m_bars[static_cast<size_t>(change->iItem)];
        const BOOL show = m_list.GetCheck(change->iItem);
        // Both sides are reduced to true or false before comparing, since any non-zero BOOL means
        // true. The frame is called only when the visibility really differs, and FALSE asks it to
        // act at once and not later.
        if (CFrameWnd* frame = m_dialog.GetParentFrame(); frame && (bar->IsWindowVisible() != FALSE) != (show != FALSE))
            frame->ShowControlBar(bar, show, FALSE);
    }
    UpdateButtons();
}

// The name is both the text offered and the result; on Cancel it is left unchanged. m_nameDialog
// points to a local object, so it is set only while DoModal runs and cleared before that object
// goes away.
BOOL CMFCToolBarsToolbarsPropertyPage::AskName(const CString& caption, CString& name) {
    ToolbarNameDialog dialog(caption, name, this);
    m_nameDialog = &dialog;
    const INT_PTR result = dialog.DoModal();
    m_nameDialog = nullptr;
    if (result != IDOK)
        return FALSE;
    name = dialog.Name();
    return TRUE;
}

void CMFCToolBarsToolbarsPropertyPage::OnNew() {
    CFrameWnd* frame = m_dialog.GetParentFrame();
    // Checks the limit again although UpdateButtons disables New when it is reached.
    if (!frame || !m_dialog.UserDefinedToolbarsEnabled() || frame->GetUserToolBarCount() >= frame->GetMaxUserToolbars())
        return;
    CString number;
    // Proposes the next number: with two user toolbars present, the suggested name contains 3.
    number.Format(L"%d", frame->GetUserToolBarCount() + 1);
    CString name = platform::FormatLibraryString(platform_ui_text::CustomToolbarName, {number});
    if (!AskName(platform::LoadLibraryString(platform_ui_text::NewToolbarCaption), name))
        return;
    // The frame is called directly with the address of the local name, which is valid for the
    // length of the call. The result is the new toolbar as an integer, or 0 if none was made.
    auto* bar = reinterpret_cast<CMFCToolBar*>(frame->OnToolbarCreateNew(0, reinterpret_cast<LPARAM>(&name)));
    FillList();
    if (!bar)
        return;
    // FillList restores the earlier selection, so the new toolbar has to be selected separately.
    // It may be absent from the list, for instance if it does not allow being shown there.
    const auto found = std::find(m_bars.begin(), m_bars.end(), bar);
    if (found != m_bars.end()) {
        const int row = static_cast<int>(found - m_bars.begin());
        m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    UpdateButtons();
}

void CMFCToolBarsToolbarsPropertyPage::OnRename() {
    auto* bar = dynamic_cast<CMFCToolBar*>(Selected());
    if (!bar || !bar->IsUserDefined())
        return;
    CString name;
    bar->GetWindowText(name);
    if (!AskName(platform::LoadLibraryString(platform_ui_text::RenameToolbarCaption), name))
        return;
    // The window title is the toolbar's name, and FillList reads it back to refresh the row.
    bar->SetWindowText(name);
    FillList();
}

void CMFCToolBarsToolbarsPropertyPage::OnDelete() {
    auto* bar = dynamic_cast<CMFCToolBar*>(Selected());
    CFrameWnd* frame = m_dialog.GetParentFrame();
    if (!bar || !frame || !bar->IsUserDefined())
        return;
    CString name;
    bar->GetWindowText(name);
    if (MessageBox(platform::FormatLibraryString(platform_ui_text::ReallyDeleteToolbar, {name}), nullptr,
                   MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    // After this call the bar pointer must not be used. m_bars still holds it until FillList
    // rebuilds the rows.
    frame->OnToolbarDelete(0, reinterpret_cast<LPARAM>(bar));
    FillList();
}

void CMFCToolBarsToolbarsPropertyPage::OnResetToolbar() {
    auto* bar = dynamic_cast<CMFCToolBar*>(Selected());
    if (!bar || bar->IsUserDefined() || bar->IsLocked())
        return;
    CString name;
    bar->GetWindowText(name);
    if (MessageBox(platform::FormatLibraryString(platform_ui_text::ReallyResetToolbar, {name}), nullptr,
                   MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    bar->RestoreOriginalState();
}

// ---- Options page ----

BEGIN_MESSAGE_MAP(CMFCToolBarsOptionsPropertyPage, CPropertyPage)
ON_BN_CLICKED(CMFCToolBarsOptionsPropertyPage::kResetUsage, OnResetUsage)
END_MESSAGE_MAP()

CMFCToolBarsOptionsPropertyPage::CMFCToolBarsOptionsPropertyPage() { UsePageTemplate(OptionsPageTemplate()); }

void CMFCToolBarsOptionsPropertyPage::OnResetUsage() { CMFCMenuBar::ResetUsageData(); }

// ---- The dialog ----

CMFCToolBarsCustomizeDialog::CMFCToolBarsCustomizeDialog(CFrameWnd* pWndParentFrame, BOOL bAutoSetFromMenus,
                                                         UINT uiFlags, void*)
    : CPropertySheet(platform::LoadLibraryString(platform_ui_text::CustomizeCaption), pWndParentFrame),
      m_pParentFrame(pWndParentFrame), m_bAutoSetFromMenus(bAutoSetFromMenus), m_uiFlags(uiFlags),
      m_commandsPage(*this), m_toolbarsPage(*this) {
    // Changes apply at once, so there is nothing for an Apply button to do. The flag must be set
    // before the sheet's window is created. The pages are members and so live as long as the
    // sheet; they ask the dialog for its categories only when their own windows are initialised.
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    AddPage(&m_commandsPage);
    AddPage(&m_toolbarsPage);
    m_hasOptions = !CMFCMenuBar::GetBasicCommands().empty();
    if (m_hasOptions)
        AddPage(&m_optionsPage);
}

// A dialog whose Create failed was never listed; the erase then removes nothing.
CMFCToolBarsCustomizeDialog::~CMFCToolBarsCustomizeDialog() {
    auto& open = OpenCustomizeDialogs();
    open.erase(std::remove(open.begin(), open.end(), this), open.end());
}

// The window test passes over a dialog that is still listed but whose window is already gone.
CMFCToolBarsCustomizeDialog* CMFCToolBarsCustomizeDialog::OpenFor(const CFrameWnd* pFrame) {
    for (CMFCToolBarsCustomizeDialog* dialog : OpenCustomizeDialogs())
        if (dialog->m_pParentFrame == pFrame && dialog->m_hWnd)
            return dialog;
    return nullptr;
}

// Destroying the window ends in PostNcDestroy, which deletes a dialog made by Create, so the
// pointer is dead afterwards.
void CMFCToolBarsCustomizeDialog::CloseFor(const CFrameWnd* pFrame) {
    if (CMFCToolBarsCustomizeDialog* dialog = OpenFor(pFrame))
        dialog->DestroyWindow();
}

// Makes one category for each popup of the menu bar, in menu order, and then one with all
// commands. Earlier results are dropped first, so without a menu, or with the automatic scan off,
// no categories remain.
void CMFCToolBarsCustomizeDialog::ScanMenus() {
    m_categories.clear();
    m_texts.clear();
    if (!m_bAutoSetFromMenus || !m_pParentFrame)
        return;
    // The frame's default menu comes first; the menu attached to the window is used when that
    // handle is null or no longer names a menu.
    HMENU menu = m_pParentFrame->m_hMenuDefault;
    if (!menu || !::IsMenu(menu))
        menu = m_pParentFrame->GetMenu() ? m_pParentFrame->GetMenu()->GetSafeHmenu() : nullptr;
    if (!menu)
        return;
    Category all{platform::LoadLibraryString(platform_ui_text::AllCommands), {}};
    const int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        HMENU popup = ::GetSubMenu(menu, i);
        // An item placed directly on the menu bar, without a popup, is not offered as a command.
        if (!popup)
            continue;
        wchar_t buffer[256] = {};
        ::GetMenuStringW(menu, static_cast<UINT>(i), buffer, 256, MF_BYPOSITION);
        Category category{PlainMenuText(buffer), {}};
        CollectMenuCommands(popup, category.commands, m_texts);
        // A command found in two popups appears in both categories but once in the full list: {1,
        // 2} and {2, 3} give {1, 2, 3}.
        for (UINT id : category.commands)
            if (std::find(all.commands.begin(), all.commands.end(), id) == all.commands.end())
                all.commands.push_back(id);
        if (!category.commands.empty())
            m_categories.push_back(std::move(category));
    }
    // Only the full list is sorted; the others keep their menu order. The comparison looks texts
    // up in m_texts, so it must follow the scan. Commands with equal texts stay in menu order.
    std::stable_sort(all.commands.begin(), all.commands.end(),
                     [this](UINT a, UINT b) { return CommandText(a).CompareNoCase(CommandText(b)) < 0; });
    m_categories.push_back(std::move(all));
}

// Gives an empty string for an id that the scan did not meet.
CString CMFCToolBarsCustomizeDialog::CommandText(UINT nID) const {
    for (const auto& [id, text] : m_texts)
        if (id == nID)
            return text;
    return CString();
}

BOOL CMFCToolBarsCustomizeDialog::Create(CWnd*, DWORD, DWORD) { return Create(); }

// The object must come from new: on failure it deletes itself, and the caller must not touch it
// after FALSE. The menus are scanned first because creating the window fills the pages from the
// categories.
BOOL CMFCToolBarsCustomizeDialog::Create() {
    ScanMenus();
    if (!m_pParentFrame || !CPropertySheet::Create(m_pParentFrame)) {
        delete this;
        return FALSE;
    }
    // Set only after success. If creation fails and the window is torn down on the way,
    // PostNcDestroy leaves the object alone and the delete above is the only one.
    m_created = true;
    OpenCustomizeDialogs().push_back(this);
    return TRUE;
}

BOOL CMFCToolBarsCustomizeDialog::OnInitDialog() {
    const BOOL result = CPropertySheet::OnInitDialog();
    // Changes take effect at once: the only button closes the dialog.
    if (CWnd* cancel = GetDlgItem(IDCANCEL))
        cancel->SetWindowText(platform::LoadLibraryString(platform_ui_text::CloseButton));
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->ShowWindow(SW_HIDE);
    return result;
}

// A modeless sheet is closed with DestroyWindow. That call ends in the object's deletion, so the
// result is kept in a local and no member is read after it.
BOOL CMFCToolBarsCustomizeDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    const BOOL handled = CPropertySheet::OnCommand(wParam, lParam);
    if (LOWORD(wParam) == IDCANCEL && HIWORD(wParam) == BN_CLICKED && m_hWnd)
        DestroyWindow();
    return handled;
}

void CMFCToolBarsCustomizeDialog::PostNcDestroy() {
    CPropertySheet::PostNcDestroy();
    // Only a dialog opened through Create owns itself; one that was not is left to its creator.
    if (m_created)
        delete this;
}

// Adds the command to the toolbar under the point and returns that toolbar, or null if the point
// hits none. Hidden and locked toolbars are passed over, and the first match in pane order is
// taken.
CMFCToolBar* CMFCToolBarsCustomizeDialog::DropCommand(UINT nID, CPoint screenPoint) {
    if (!m_pParentFrame || nID == 0)
        return nullptr;
    CMFCToolBar* target = nullptr;
    for (CBasePane* pane : m_pParentFrame->Panes()) {
        auto* bar = dynamic_cast<CMFCToolBar*>(pane);
        if (!bar || !bar->m_hWnd || !bar->IsWindowVisible() || bar->IsLocked())
            continue;
        CRect rect;
        bar->GetWindowRect(&rect);
        if (rect.PtInRect(screenPoint)) {
            target = bar;
            break;
        }
    }
    if (!target)
        return nullptr;
    CPoint client = screenPoint;
    target->ScreenToClient(&client);
    int insertAt = -1;
    for (int i = 0; i < target->GetButtonCount(); ++i) {
        CRect item;
        target->GetItemRect(i, &item);
        if (item.IsRectEmpty())
            continue;
        const bool horizontal =
            item.Width() >= 0 && (target->GetCurrentAlignment() & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM));
        // Inserts before the first button whose middle lies beyond the point. With two buttons at
        // x 0 to 23 and 23 to 46 the middles are 11 and 34, so a drop at x = 20 gives index 1. A
        // drop past every middle leaves -1. Bars aligned to neither top nor bottom are compared by
        // y.
        if ((horizontal && client.x < item.CenterPoint().x) || (!horizontal && client.y < item.CenterPoint().y)) {
            insertAt = i;
            break;
        }
    }
    // The image of the command on another toolbar of the frame, when one shows it.
    HICON icon = nullptr;
    // Plain toolbars and the target itself are searched too. The search goes on past a bar that
    // has the command but no image for it.
    for (CBasePane* pane : m_pParentFrame->Panes()) {
        auto* bar = dynamic_cast<CToolBar*>(pane);
        const int index = bar ? bar->CommandToIndex(nID) : -1;
        if (index < 0)
            continue;
        UINT id = 0;
        UINT style = 0;
        int image = -1;
        bar->GetButtonInfo(index, id, style, image);
        if (CImageList* images = bar->GetImageList(); images && images->m_hImageList && image >= 0) {
            // This makes a new icon, which is destroyed at the end of the function, after
            // InsertCommandButton has used it.
            icon = ImageList_GetIcon(images->m_hImageList, image, ILD_TRANSPARENT);
            break;
        }
    }
    // A button's text marks its access key with '&', as a menu's does.
    CString text = CommandText(nID);
    // Undoes what PlainMenuText did: "Find & Replace" is passed on as "Find && Replace", so the
    // '&' is shown and does not mark the space as an access key.
    text.Replace(L"&", L"&&");
    target->InsertCommandButton(nID, insertAt, icon, text);
    if (icon)
        ::DestroyIcon(icon);
    return target;
}
