/*
 * Shows the archiving options in a resizable window that is built from a template in code and
 * edits a CArchivInhaltOptionen held by reference, which must outlive the dialog. Show either
 * creates the window or refreshes the one already there. Edits in the list go to the options at
 * once through OnCell, while the other controls go through DoDataExchange, run by UpdateData; the
 * strategy text then waits for OnOK. OK and Cancel both destroy the window but leave the object,
 * so Show can open it again.
 */
#include "archive/ui/ArchivInhaltDialog.h"

#include "archive/ui/CairnelUiLibrary.h"

#include "archive/ArchivInhaltOptionen.h"
#include "archive/CairnelStrings.h"
#include "archive/StorageModule.h"

#include "Fundrel/LibMgr.h"

#include "platform/core/ExtensionModule.h"
#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"

namespace {

using A = CArchivInhaltDialog;
constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kGroup = BS_GROUPBOX | WS_VISIBLE;
constexpr unsigned kTypeText = 1136, kCyclesText = 1133, kCountdownText = 1146;

// Sizes are in dialog units. A control added here also needs a place in the layout of
// OnInitDialog, which names the controls one by one.
const DialogTemplate kOptionsTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    300,
    262,
    MAKEINTRESOURCEW(51000),
    nullptr,
    0,
    {
        {WC_BUTTON, A::IdAveragesGroup, MAKEINTRESOURCEW(51001), kGroup, 7, 4, 286, 106},
        {WC_LISTVIEW, A::IdList, L"", LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 14, 16, 272,
         70},
        {WC_STATIC, A::IdExtensionLabel, MAKEINTRESOURCEW(51002), WS_VISIBLE, 14, 93, 130, 10},
        {WC_EDIT, A::IdExtension, L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 150, 91, 136, 12},
        {WC_BUTTON, A::IdExport, MAKEINTRESOURCEW(51003), BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 7, 114, 160, 14},
        {WC_BUTTON, A::IdOptionsGroup, MAKEINTRESOURCEW(51004), kGroup, 7, 132, 286, 102},
        {WC_STATIC, A::IdStrategyLabel, MAKEINTRESOURCEW(51005), WS_VISIBLE, 14, 146, 130, 10},
        {WC_EDIT, A::IdStrategy, L"", ES_RIGHT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 150, 144, 60,
         12},
        {WC_BUTTON, A::IdStoreAll, MAKEINTRESOURCEW(51006), kCheck, 14, 162, 272, 10},
        {WC_BUTTON, A::IdHistory, MAKEINTRESOURCEW(51007), kCheck, 14, 176, 160, 10},
        {WC_STATIC, A::IdDepthLabel, MAKEINTRESOURCEW(51008), ES_RIGHT | WS_VISIBLE, 176, 176, 60, 10},
        {WC_EDIT, A::IdDepth, L"", ES_RIGHT | ES_AUTOHSCROLL | ES_NUMBER | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 240,
         174, 46, 12},
        {WC_BUTTON, A::IdSpectrogramHistory, MAKEINTRESOURCEW(51009), kCheck, 24, 190, 200, 10},
        {WC_BUTTON, A::IdByCounter, MAKEINTRESOURCEW(51010), kCheck, 24, 204, 200, 10},
        {WC_BUTTON, A::IdNanWarnings, MAKEINTRESOURCEW(51011), kCheck, 14, 218, 200, 10},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(51012), BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 7, 242, 50, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(51013), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 243, 242, 50, 14},
    }};
// Registers the template under the id that the constructor hands to CDialog3d. It must stand after
// kOptionsTemplate, since statics of one file are set up in order.
const platform::ui::DialogTemplateRegistration g_optionsTemplate(A::kTemplateId, kOptionsTemplate);

}  // namespace

BEGIN_MESSAGE_MAP(CArchivInhaltDialog, CDialog3d)
ON_WM_SIZE()
END_MESSAGE_MAP()

CArchivInhaltDialog::CArchivInhaltDialog(CArchivInhaltOptionen& options)
    : CDialog3d(CairnelUiDLL, kTemplateId), m_options(options) {
    SetDialogTitle(CairnelLoadString(cairnel_text::ArchivingOptions));
}

CArchivInhaltDialog::~CArchivInhaltDialog() {
    // Done here while m_list and the other members still exist; by the time the base destructor
    // runs they are gone.
    if (IsWindow())
        DestroyWindow();
}

void CArchivInhaltDialog::Show() {
    if (IsWindow()) {
        RefreshDisplay();
        BringWindowToTop();
    } else
        DisplayDialog();
}

BOOL CArchivInhaltDialog::OnInitDialog() {
    // Both texts must be in place before the base call, whose data exchange fills the controls and
    // attaches m_list. What follows relies on that: EnableHistory reads a check box, and the
    // columns need the list.
    m_extension = m_options.FileNameExt();
    m_strategy = CArchivInhaltOptionen::StrategyText();
    CDialog3d::OnInitDialog();
    CSwitchResourceDefault resources(CairnelUiDLL.hModule);
    D3dLayoutChild(IdAveragesGroup, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    D3dLayoutChild(IdList, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    // These keep their distance to the bottom edge, so extra height goes to the list and its
    // group, which are tied to both top and bottom.
    const UINT below[] = {IdExtensionLabel,     IdExtension, IdExport,      IdOptionsGroup, IdStrategyLabel,
                          IdStrategy,           IdStoreAll,  IdHistory,     IdDepthLabel,   IdDepth,
                          IdSpectrogramHistory, IdByCounter, IdNanWarnings, UINT(IDCANCEL)};
    for (UINT id : below)
        D3dLayoutChild(int(id), CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IDOK, CEdges::BOTTOM_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    EnableHistory();
    if (CWnd* button = GetDlgItem(IdExport))
        button->EnableWindow(m_options.TestRunning() ? FALSE : TRUE);
    m_list.InsertColumn(0, CairnelLoadString(kTypeText), LVCFMT_LEFT, 100);
    m_list.InsertColumn(1, CairnelLoadString(kCyclesText), LVCFMT_RIGHT, 50);
    m_list.InsertColumn(2, CairnelLoadString(kCountdownText), LVCFMT_RIGHT, 50);
    m_list.SetWithGridlines();
    m_list.SetFullRowSelect();
    m_list.AutosizeColumnWidth(-1);
    m_list.m_StateCallback = [this](int row, int column) { OnCell(row, column); };
    FillList();
    return TRUE;
}

void CArchivInhaltDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    // Check boxes and depth are bound to the options themselves, so a save pass changes them
    // straight away, also the one started by a click on the history box.
    CArchivInhaltOptionen::Options& options = m_options.Optionen();
    DDX_Control(pDX, IdList, m_list);
    DDX_Text(pDX, IdExtension, m_extension);
    DDX_Text(pDX, IdStrategy, m_strategy);
    DDX_Check(pDX, IdStoreAll, options.storeAll);
    DDX_Check(pDX, IdHistory, options.history);
    DDX_Text(pDX, IdDepth, options.historyDepth);
    DDX_Check(pDX, IdSpectrogramHistory, options.spectrogramHistory);
    DDX_Check(pDX, IdByCounter, options.historyByCounter);
    DDX_Check(pDX, IdNanWarnings, options.nanWarnings);
    // Needed when saving; for loading, OnInitDialog has already fetched the extension from the
    // options.
    if (pDX->m_bSaveAndValidate)
        m_options.FileNameExt(m_extension);
}

void CArchivInhaltDialog::FillList() {
    m_list.DeleteAllItems();
    for (unsigned entry = 0; entry < m_options.EntryCount(); ++entry) {
        const int row = m_list.InsertItem(int(entry), m_options.EntryAt(entry).name);
        // The row remembers its entry, and later code goes by this number and not by the row's
        // position.
        m_list.SetItemData(row, entry);
        ShowRow(row);
    }
}

void CArchivInhaltDialog::ShowRow(int row) {
    const unsigned entry = unsigned(m_list.GetItemData(row));
    // The options may have lost entries since the row was made; such a row is left as it is.
    if (entry >= m_options.EntryCount())
        return;
    CArchivInhaltOptionen::Entry const& shown = m_options.EntryAt(entry);
    CString cycles, counter;
    cycles.Format(L"%u", unsigned(shown.cycles));
    counter.Format(L"%d", shown.counter);
    m_list.SetCheckbox(row, 0, shown.enabled ? 1 : 0);
    const COLORREF text = shown.enabled ? 0x000000 : kGrey;
    m_list.SetItemText(row, 1, cycles, text, 0xFFFFFF);
    m_list.SetItemText(row, 2, counter, text, 0xFFFFFF);
    for (int column : {1, 2})
        m_list.SetEdit(row, column, shown.enabled);
    m_list.UpdateSubItem(row, -1);
}

// The entry is read back after the change, so unticking a row also greys its two numbers and locks
// them against editing.
void CArchivInhaltDialog::OnCell(int row, int column) {
    const unsigned entry = unsigned(m_list.GetItemData(row));
    if (column == 0)
        m_options.SetEnabled(entry, m_list.GetCheckbox(row, 0) == 1);
    else if (column == 1)
        m_options.SetCycles(entry, m_list.GetItemText(row, 1));
    else if (column == 2)
        m_options.SetCounter(entry, m_list.GetItemText(row, 2));
    // A refused number shows the old value again.
    ShowRow(row);
}

void CArchivInhaltDialog::RefreshDisplay() {
    if (!IsWindow())
        return;
    // Rows are rebuilt when the number of entries has changed. Otherwise they are updated in
    // place, which avoids emptying the list and losing the selection.
    if (m_list.GetItemCount() != int(m_options.EntryCount()))
        FillList();
    else
        for (int row = 0; row < m_list.GetItemCount(); ++row) {
            m_list.SetItemText(row, 0, m_options.EntryAt(unsigned(m_list.GetItemData(row))).name);
            ShowRow(row);
        }
    SetDlgItemText(IdStrategy, CArchivInhaltOptionen::StrategyText());
    if (CWnd* button = GetDlgItem(IdExport))
        button->EnableWindow(m_options.TestRunning() ? FALSE : TRUE);
}

void CArchivInhaltDialog::EnableHistory() {
    const BOOL on = IsDlgButtonChecked(IdHistory) == BST_CHECKED ? TRUE : FALSE;
    for (UINT id : {UINT(IdDepth), UINT(IdDepthLabel), UINT(IdSpectrogramHistory), UINT(IdByCounter)})
        if (CWnd* control = GetDlgItem(int(id)))
            control->EnableWindow(on);
}

BOOL CArchivInhaltDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IdHistory:
            UpdateData(TRUE);
            EnableHistory();
            return TRUE;
        case IdExport: m_options.ExportLearnData(); return TRUE;
        default: break;
        }
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

void CArchivInhaltDialog::OnSize(UINT type, int cx, int cy) {
    CDialog3d::OnSize(type, cx, cy);
    // WM_SIZE can arrive while the window is being created, before m_list is attached to its
    // control.
    if (m_list.IsWindow())
        m_list.AutosizeColumnWidth(-1);
}

void CArchivInhaltDialog::OnOK() {
    // If a field fails validation, the window stays open and the strategy is not set.
    if (!UpdateData(TRUE))
        return;
    // The strategy is set through a static of the options class, so it does not belong to this
    // m_options alone.
    CArchivInhaltOptionen::SetStrategyText(m_strategy);
    DestroyWindow();
}

void CArchivInhaltDialog::OnCancel() { DestroyWindow(); }
