/*
 * Puts three settings dialogs and a thin value view over objects that hold the data. The first two
 * dialogs fill a list from the state's rows and, on reading, write the check boxes back by row
 * position, so list and rows must keep the same order. The AQDEF dialog instead ties its fields
 * straight to the state in DoDataExchange, in both directions, and its list is for display. Each
 * dialog has one extra button, which OnButton passes to the state.
 */
#include "evaluation-modules/ui/EzakeweWindows.h"

#include "evaluation-modules/ui/OstrelUiLibrary.h"
#include "evaluation-modules/OstrelUiTextIds.h"

#include "evaluation-modules/OstrelStrings.h"

#include "dialog-toolkit/ui/Farbtabellen.h"

#include "platform/core/LibraryStrings.h"
#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"

#include <cwchar>

namespace {

DialogTemplate const kSettingsTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    281,
    111,
    MAKEINTRESOURCEW(ostrelui_text::ScalarValuesCaption),
    nullptr,
    0,
    {
        {WC_LISTVIEW, CEzakeweDialogWindow::IdList, L"", LVS_REPORT | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 5, 5, 271,
         80},
        {WC_BUTTON, CEzakeweDialogWindow::IdRestart, MAKEINTRESOURCEW(131), WS_TABSTOP | WS_VISIBLE, 5, 92, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(ostrelui_text::Cancel), WS_TABSTOP | WS_VISIBLE, 116, 92, 50, 14},
        {WC_BUTTON, CProcModuleDialogWindow::IdApply, MAKEINTRESOURCEW(ostrelui_text::Apply), WS_TABSTOP | WS_VISIBLE,
         171, 92, 50, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(ostrelui_text::Ok), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 226, 92, 50,
         14},
    }};
// Stays below its template: objects at namespace scope in one source file are initialised in the
// order of their definition, and this one takes the template.
platform::ui::DialogTemplateRegistration const g_settingsTemplate(CEzakeweDialogWindow::kTemplateId, kSettingsTemplate);

// The layout loop counts from 1057 to 1060, and Refresh and ReadControls add 0 to 3 to a first id,
// so the four boxes need consecutive ids.
DialogTemplate const kSourcesTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    281,
    111,
    MAKEINTRESOURCEW(ostrelui_text::ViewItemsCaption),
    nullptr,
    0,
    {
        {WC_LISTVIEW, CEzakeweSourcesDialogWindow::IdList, L"", LVS_REPORT | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 5, 5,
         271, 62},
        {WC_STATIC, CEzakeweSourcesDialogWindow::IdShow, MAKEINTRESOURCEW(132), WS_VISIBLE, 5, 74, 30, 10},
        {WC_BUTTON, 1057, MAKEINTRESOURCEW(133), BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 60, 73, 52, 10},
        {WC_BUTTON, 1058, MAKEINTRESOURCEW(134), BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 115, 73, 50, 10},
        {WC_BUTTON, 1059, MAKEINTRESOURCEW(135), BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 168, 73, 52, 10},
        {WC_BUTTON, 1060, MAKEINTRESOURCEW(136), BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 223, 73, 50, 10},
        {WC_BUTTON, CEzakeweSourcesDialogWindow::IdReset, MAKEINTRESOURCEW(137), WS_TABSTOP | WS_VISIBLE, 5, 92, 50,
         14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(ostrelui_text::Cancel), WS_TABSTOP | WS_VISIBLE, 116, 92, 50, 14},
        {WC_BUTTON, CProcModuleDialogWindow::IdApply, MAKEINTRESOURCEW(ostrelui_text::Apply), WS_TABSTOP | WS_VISIBLE,
         171, 92, 50, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(ostrelui_text::Ok), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 226, 92, 50,
         14},
    }};
platform::ui::DialogTemplateRegistration const g_sourcesTemplate(CEzakeweSourcesDialogWindow::kTemplateId,
                                                                 kSourcesTemplate);

// The literal ids of the labels are used again in OnInitDialog, those of the read-only fields in
// DoDataExchange and ShowState too, so a number changed here must change there as well. The
// maximum count is a CBS_DROPDOWN box and accepts typed text besides its list.
DialogTemplate const kAqdefTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    330,
    250,
    L"AQDEF",
    nullptr,
    0,
    {
        {WC_STATIC, 1092, MAKEINTRESOURCEW(138), WS_VISIBLE, 5, 5, 60, 10},
        {WC_EDIT, CAqdefModuleDlgWindow::IdDescription, L"", WS_BORDER | WS_TABSTOP | WS_VISIBLE, 70, 4, 255, 12},
        {WC_LISTVIEW, CAqdefModuleDlgWindow::IdList, L"", LVS_REPORT | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 5, 20, 320,
         90},
        {WC_BUTTON, CAqdefModuleDlgWindow::IdActive, MAKEINTRESOURCEW(139), BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE,
         5, 114, 60, 10},
        {WC_STATIC, 1094, MAKEINTRESOURCEW(140), WS_VISIBLE, 5, 128, 40, 10},
        {WC_EDIT, CAqdefModuleDlgWindow::IdFolder, L"", WS_BORDER | WS_TABSTOP | WS_VISIBLE, 50, 127, 275, 12},
        {WC_COMBOBOX, CAqdefModuleDlgWindow::IdMaxCount, L"", CBS_DROPDOWN | WS_TABSTOP | WS_VISIBLE, 250, 143, 75, 60},
        {WC_BUTTON, 1010, MAKEINTRESOURCEW(141), BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 5, 144, 70, 10},
        {WC_EDIT, CAqdefModuleDlgWindow::IdBasename, L"", WS_BORDER | WS_TABSTOP | WS_VISIBLE, 80, 143, 100, 12},
        {WC_BUTTON, 1105, MAKEINTRESOURCEW(142), BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 5, 158, 70, 10},
        {WC_EDIT, 1106, L"", ES_READONLY | WS_BORDER | WS_VISIBLE, 80, 157, 100, 12},
        {WC_BUTTON, 1101, MAKEINTRESOURCEW(143), BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 5, 172, 70, 10},
        {WC_EDIT, 1102, L"", ES_READONLY | WS_BORDER | WS_VISIBLE, 80, 171, 100, 12},
        {WC_BUTTON, 1095, MAKEINTRESOURCEW(144), BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 5, 186, 70, 10},
        {WC_EDIT, 1098, L"", ES_READONLY | WS_BORDER | WS_VISIBLE, 80, 185, 100, 12},
        {WC_BUTTON, 1097, MAKEINTRESOURCEW(145), BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 5, 200, 70, 10},
        {WC_EDIT, 1033, L"", ES_READONLY | WS_BORDER | WS_VISIBLE, 80, 199, 100, 12},
        {WC_BUTTON, 1099, MAKEINTRESOURCEW(146), BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 5, 214, 70, 10},
        {WC_EDIT, 1001, L"", ES_READONLY | ES_NUMBER | WS_BORDER | WS_VISIBLE, 80, 213, 60, 12},
        {WC_BUTTON, CAqdefModuleDlgWindow::IdReset, MAKEINTRESOURCEW(137), WS_TABSTOP | WS_VISIBLE, 145, 212, 35, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(ostrelui_text::Cancel), WS_TABSTOP | WS_VISIBLE, 5, 232, 50, 14},
        {WC_BUTTON, CProcModuleDialogWindow::IdApply, MAKEINTRESOURCEW(ostrelui_text::Apply), WS_TABSTOP | WS_VISIBLE,
         140, 232, 50, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(ostrelui_text::Ok), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 275, 232, 50,
         14},
    }};
platform::ui::DialogTemplateRegistration const g_aqdefTemplate(CAqdefModuleDlgWindow::kTemplateId, kAqdefTemplate);

// A missing control counts as not checked, and so does a box in the indeterminate state.
bool Checked(CWnd& window, int id) {
    auto* box = static_cast<CButton*>(window.GetDlgItem(id));
    return box != nullptr && box->GetCheck() == BST_CHECKED;
}

void Check(CWnd& window, int id, bool on) {
    if (auto* box = static_cast<CButton*>(window.GetDlgItem(id)))
        box->SetCheck(on ? BST_CHECKED : BST_UNCHECKED);
}

}  // namespace

// The width is a lower limit. Autosizing comes first, as the heading's length varies with the
// loaded text; if it gives 80 for a width of 100, the column is set to 100, while 130 stays 130.
void ostrelui::InsertHeadedColumn(CXListCtrl& list, int column, CString const& heading, int width) {
    list.InsertColumn(column, heading, LVCFMT_LEFT, width);
    list.SetColumnWidth(column, LVSCW_AUTOSIZE_USEHEADER);
    if (list.GetColumnWidth(column) < width)
        list.SetColumnWidth(column, width);
}

// ---- settings ----

CEzakeweDialogWindow::CEzakeweDialogWindow(CEzakeweDialog& state)
    : CProcModuleDialogWindow(OstrelUiDLL, kTemplateId, state.DialogTitle()), m_state(state) {}

// m_list has no window until the base call has run its data exchange, so nothing may touch the
// list before it. The rows come after the columns because the second column carries the check
// boxes.
BOOL CEzakeweDialogWindow::OnInitDialog() {
    CDialog3d::OnInitDialog();
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    ostrelui::InsertHeadedColumn(m_list, 0, OstrelLoadString(ostrel_text::MeasureQuantity), 100);
    ostrelui::InsertHeadedColumn(m_list, 1, OstrelLoadString(ostrel_text::LogScale), 60);
    FillRows();
    D3dLayoutChild(IdList, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    D3dLayoutChild(IdRestart, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IDCANCEL, CEdges::BOTTOM_RIGHT());
    D3dLayoutChild(IdApply, CEdges::BOTTOM_RIGHT());
    D3dLayoutChild(IDOK, CEdges::BOTTOM_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    return TRUE;
}

void CEzakeweDialogWindow::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdList, m_list);
}

void CEzakeweDialogWindow::FillRows() {
    m_list.DeleteAllItems();
    int row = 0;
    for (CEzakeweDialog::Row const& entry : m_state.rows) {
        m_list.InsertItem(row, entry.name);
        // The logarithmic scale is a check box in column 1; ReadControls must read the same
        // column.
        m_list.SetCheckbox(row, 1, entry.logScale ? 1 : 0);
        ++row;
    }
}

// Row n of the list is taken for entry n of the state, with no key to compare. If the state's rows
// changed without a new FillRows, or the list were sorted, the ticks would land on the wrong
// entries.
void CEzakeweDialogWindow::ReadControls() {
    int row = 0;
    for (CEzakeweDialog::Row& entry : m_state.rows)
        entry.logScale = m_list.GetCheckbox(row++, 1) == 1;
}

// false leaves the button to the caller, true marks it as dealt with. The restart goes straight to
// the state; ticks not yet applied are not read first.
bool CEzakeweDialogWindow::OnButton(int id) {
    if (id != IdRestart)
        return false;
    m_state.OnRestart();
    return true;
}

// ---- view items ----

CEzakeweSourcesDialogWindow::CEzakeweSourcesDialogWindow(CEzakeweSourcesDialog& state)
    : CProcModuleDialogWindow(OstrelUiDLL, kTemplateId, platform::LoadLibraryString(ostrelui_text::ViewItemsCaption)),
      m_state(state) {}

CString CEzakeweSourcesDialogWindow::StateTitle() const {
    return platform::LoadLibraryString(ostrelui_text::ViewItemsCaption);
}

BOOL CEzakeweSourcesDialogWindow::OnInitDialog() {
    CDialog3d::OnInitDialog();
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    // Texts go into columns 0 to 3 and the view tick into column 4. FillRows and ReadControls use
    // these numbers, so a column moved here must move there too.
    m_list.InsertColumn(0, Clavis::InstrumentName(), LVCFMT_LEFT, 70);
    m_list.InsertColumn(1, Clavis::ChannelName(), LVCFMT_LEFT, 70);
    m_list.InsertColumn(2, Clavis::LocationName(), LVCFMT_LEFT, 70);
    m_list.InsertColumn(3, Clavis::SensorName(), LVCFMT_LEFT, 70);
    m_list.InsertColumn(4, OstrelLoadString(ostrel_text::View), LVCFMT_LEFT, 50);
    Refresh();
    D3dLayoutChild(IdList, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    D3dLayoutChild(IdShow, CEdges::BOTTOM_LEFT());
    for (int id = 1057; id <= 1060; ++id)
        D3dLayoutChild(id, CEdges::BOTTOM_RIGHT());
    D3dLayoutChild(IdReset, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IDCANCEL, CEdges::BOTTOM_RIGHT());
    D3dLayoutChild(IdApply, CEdges::BOTTOM_RIGHT());
    D3dLayoutChild(IDOK, CEdges::BOTTOM_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    return TRUE;
}

void CEzakeweSourcesDialogWindow::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdList, m_list);
}

void CEzakeweSourcesDialogWindow::Refresh() {
    FillRows();
    for (int i = 0; i < 4; ++i)
        Check(*this, IdInstrument + i, m_state.show[i] != 0);
}

void CEzakeweSourcesDialogWindow::FillRows() {
    m_list.DeleteAllItems();
    int row = 0;
    for (CEzakeweSourcesDialog::Row const& entry : m_state.rows) {
        m_list.InsertItem(row, entry.texts[0]);
        for (int column = 1; column < 4; ++column)
            m_list.SetItemText(row, column, entry.texts[column]);
        m_list.SetCheckbox(row, 4, entry.view ? 1 : 0);
        ++row;
    }
}

void CEzakeweSourcesDialogWindow::ReadControls() {
    int row = 0;
    for (CEzakeweSourcesDialog::Row& entry : m_state.rows)
        entry.view = m_list.GetCheckbox(row++, 4) == 1;
    for (int i = 0; i < 4; ++i)
        m_state.show[i] = Checked(*this, IdInstrument + i) ? 1 : 0;
}

// Only the list is rebuilt after the reset. The four show boxes keep what the user has set until
// the next ReadControls or Refresh.
bool CEzakeweSourcesDialogWindow::OnButton(int id) {
    if (id != IdReset)
        return false;
    m_state.OnReset();
    FillRows();
    return true;
}

// ---- AQDEF ----

CAqdefModuleDlgWindow::CAqdefModuleDlgWindow(CAqdefModuleDlg& state)
    : CProcModuleDialogWindow(OstrelUiDLL, kTemplateId, L"AQDEF"), m_state(state) {}

BOOL CAqdefModuleDlgWindow::OnInitDialog() {
    CDialog3d::OnInitDialog();
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    m_list.InsertColumn(0, OstrelLoadString(ostrel_text::Maker), LVCFMT_LEFT, 200);
    m_list.InsertColumn(1, OstrelLoadString(ostrel_text::Mode), LVCFMT_LEFT, 70);
    m_list.InsertColumn(2, OstrelLoadString(ostrel_text::Active), LVCFMT_LEFT, 55);
    // The browse buttons need a real edit window, so they follow the base call, whose data
    // exchange attaches both members.
    m_description.EnableFileBrowseButton();
    m_folder.EnableFolderBrowseButton();
    // These counts are suggestions: the user can type another number, and DoDataExchange checks
    // its range.
    if (auto* counts = static_cast<CComboBox*>(GetDlgItem(IdMaxCount)))
        for (wchar_t const* count : {L"19", L"99", L"999", L"9999"})
            counts->AddString(count);
    Refresh();
    D3dLayoutChild(1092, CEdges::TOP_LEFT());
    D3dLayoutChild(IdDescription, CEdges::TOP_LEFT_RIGHT());
    D3dLayoutChild(IdList, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    D3dLayoutChild(IdActive, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(1094, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IdFolder, CEdges::BOTTOM_LEFT_RIGHT());
    for (int id : kParts)
        D3dLayoutChild(id, CEdges::BOTTOM_LEFT());
    for (int id : {static_cast<int>(IdMaxCount), static_cast<int>(IdBasename), 1106, 1102, 1098, 1033, 1001,
                   static_cast<int>(IdReset)})
        D3dLayoutChild(id, CEdges::BOTTOM_RIGHT());
    CompleteLayoutWithButtonsBelow(true);
    return TRUE;
}

// UpdateData(FALSE) runs DoDataExchange towards the controls, so text typed but not read yet is
// overwritten. ShowState avoids this when only the test object's parts have changed.
void CAqdefModuleDlgWindow::Refresh() {
    m_title = m_state.settings.bench;
    UpdateData(FALSE);
    FillRows();
}

// With true it writes just the five read-only fields and the list, so a folder, base name or
// description being typed is left alone. With false it does the full Refresh, which replaces such
// input.
void CAqdefModuleDlgWindow::ShowState(bool testObjectParts) {
    if (!testObjectParts) {
        Refresh();
        return;
    }
    SOutputSettings const& settings = m_state.settings;
    SetDlgItemText(1106, settings.bench);
    SetDlgItemText(1102, settings.type);
    SetDlgItemText(1098, settings.serial);
    SetDlgItemText(1033, settings.timestamp);
    CString counter;
    counter.Format(L"%u", settings.counter);
    SetDlgItemText(1001, counter);
    FillRows();
}

// One routine for both directions: UpdateData(TRUE) stores into the state, UpdateData(FALSE) shows
// it. The DDX_Control lines attach the members on the first exchange and leave them alone on later
// ones.
void CAqdefModuleDlgWindow::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdList, m_list);
    DDX_Control(pDX, IdDescription, m_description);
    DDX_Control(pDX, IdFolder, m_folder);
    DDX_Text(pDX, IdDescription, m_state.descriptionPath);
    DDX_Text(pDX, IdFolder, m_state.settings.folder);
    DDX_Text(pDX, IdBasename, m_state.settings.basename);
    DDX_Text(pDX, 1106, m_state.settings.bench);
    DDX_Text(pDX, 1102, m_state.settings.type);
    DDX_Text(pDX, 1098, m_state.settings.serial);
    DDX_Text(pDX, 1033, m_state.settings.timestamp);
    DDX_Text(pDX, 1001, m_state.settings.counter);
    // Kept in a local until checked. On saving, DDV_MinMaxUInt throws for a value above
    // kMaxCountLimit, so the assignment below is skipped and the state keeps its old maximum. On
    // showing, nothing is refused.
    UINT maxCount = m_state.settings.maxCount;
    DDX_Text(pDX, IdMaxCount, maxCount);
    DDV_MinMaxUInt(pDX, maxCount, 0, CAqdefModuleDlg::kMaxCountLimit);
    m_state.settings.maxCount = maxCount;
    // DDX_Check works on an int, so the flag goes through a local and comes back by comparison
    // with 0.
    int active = m_state.active ? 1 : 0;
    DDX_Check(pDX, IdActive, active);
    m_state.active = active != 0;
    // kParts[i] is the check box of parts[i], so both arrays must keep the same order of their six
    // entries.
    for (int i = 0; i < 6; ++i) {
        int part = m_state.parts[i] ? 1 : 0;
        DDX_Check(pDX, kParts[i], part);
        m_state.parts[i] = part != 0;
    }
}

// Name and mode are marked separately: a known name with an unknown mode colours column 1 alone.
// The system colours are fetched on each fill, so a changed colour scheme shows after the next
// one. The rows are disabled, and the data exchange does not read them back.
void CAqdefModuleDlgWindow::FillRows() {
    m_list.DeleteAllItems();
    COLORREF const text = GetSysColor(COLOR_WINDOWTEXT);
    COLORREF const window = GetSysColor(COLOR_WINDOW);
    COLORREF const marked = Farbtabellen::ScopeFarbe(4);
    int row = 0;
    for (CAqdefModuleDlg::Row const& entry : m_state.rows) {
        m_list.InsertItem(row, entry.item.name);
        m_list.SetItemText(row, 1, entry.item.mode);
        m_list.SetCheckbox(row, 2, entry.item.active ? 1 : 0);
        m_list.SetItemColors(row, 0, text, entry.nameKnown ? window : marked);
        m_list.SetItemColors(row, 1, text, entry.modeKnown ? window : marked);
        m_list.SetEnabled(row, false);
        ++row;
    }
}

void CAqdefModuleDlgWindow::OnOK() {
    // A maximum count that was refused keeps the window open.
    ReadControls();
    if (!m_read)
        return;
    // The state is told first and the window closed after, the same order as in
    // CheckedDialogWindow::OnOK.
    StateOk();
    Close();
}

bool CAqdefModuleDlgWindow::OnButton(int id) {
    if (id != IdReset)
        return false;
    // Takes the typed values into the state first; without this the second exchange would put the
    // old ones back over them. That second exchange then shows what OnReset changed.
    UpdateData(TRUE);
    m_state.OnReset();
    UpdateData(FALSE);
    return true;
}

// ---- the view ----

int CEzakeweViewWindow::NewItem(CString const& caption, float value, CMeasuringUnit const& unit) {
    // The returned index is what SetCaptions and UpdateItem expect, so the caller has to keep it.
    InstrumentMultiView::CValueItem item;
    item.caption = caption;
    item.value = value;
    item.unit = unit;
    return static_cast<int>(m_view.NewItem(item));
}

void CEzakeweViewWindow::SetCaptions(int index, CString const& caption, CMeasuringUnit const& unit) {
    m_view.SetCaptions(static_cast<unsigned>(index), caption, unit);
}

// A negative index ends here with false, before the cast could turn -1 into 4294967295; otherwise
// the answer is the view's own.
bool CEzakeweViewWindow::UpdateItem(int index, float value, bool fresh) {
    return index >= 0 && m_view.UpdateItem(static_cast<unsigned>(index), value, fresh);
}
