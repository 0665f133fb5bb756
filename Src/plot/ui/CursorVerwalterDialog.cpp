/*
 * Runs the window in which the two standard cursors are switched, positioned and evaluated.
 * DoDataExchange moves the check boxes and typed positions into m_on1, m_on2, m_position1 and
 * m_position2; Apply hands these to the manager, and AnzeigeUebernehmen fetches the manager's
 * state back into them. ListenAktualisieren then fills the three lists from the manager's value
 * and state rows. Each list row carries its curve number as item data, so one curve can be
 * refreshed in place. The lists stay untouched until Zeigen has created the window and set m_open.
 */
#include "plot/ui/CursorVerwalterDialog.h"

#include "plot/TraceonTextIds.h"

#include "plot/ui/CursorVerwalter.h"
#include "plot/ui/Scope.h"

#include "platform/core/LibraryStrings.h"
#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListCtrl.h"

namespace {

using Cursors = CnCursorVerwalterDialog;

DialogTemplate const kCursorsTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    300,
    200,
    MAKEINTRESOURCEW(320),
    nullptr,
    0,
    {
        {L"Static", Cursors::IdText, MAKEINTRESOURCEW(321), WS_VISIBLE, 5, 5, 290, 10},
        {L"Button", Cursors::IdAn1, MAKEINTRESOURCEW(322), BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 5, 20, 55, 10},
        {L"Edit", Cursors::IdPosition1, L"", ES_RIGHT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 62, 19,
         80, 12},
        {WC_LISTVIEW, Cursors::IdList1, L"", LVS_REPORT | WS_BORDER | WS_VISIBLE, 5, 35, 142, 75},
        {L"Button", Cursors::IdAn2, MAKEINTRESOURCEW(323), BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 153, 20, 55, 10},
        {L"Edit", Cursors::IdPosition2, L"", ES_RIGHT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 210, 19,
         85, 12},
        {WC_LISTVIEW, Cursors::IdList2, L"", LVS_REPORT | WS_BORDER | WS_VISIBLE, 153, 35, 142, 75},
        {WC_LISTVIEW, Cursors::IdDifferences, L"", LVS_REPORT | WS_BORDER, 5, 115, 290, 60},
        {L"Button", Cursors::IdApply, MAKEINTRESOURCEW(324), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 5, 180, 60,
         15},
        {L"Button", IDOK, MAKEINTRESOURCEW(110), BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 235, 180, 60, 15},
    }};
platform::ui::DialogTemplateRegistration const kCursorsRegistration(Cursors::IDD, kCursorsTemplate);

// A control member has no window until DoDataExchange has attached it, hence the handle check.
void Enable(CWnd& control, bool on) {
    if (control.GetSafeHwnd())
        control.EnableWindow(on ? TRUE : FALSE);
}

}  // namespace

BEGIN_MESSAGE_MAP(CnCursorVerwalterDialog, CDialog3d)
ON_BN_CLICKED(CnCursorVerwalterDialog::IdApply, OnApply)
ON_BN_CLICKED(CnCursorVerwalterDialog::IdAn1, OnCursorSwitched)
ON_BN_CLICKED(CnCursorVerwalterDialog::IdAn2, OnCursorSwitched)
ON_WM_SIZE()
END_MESSAGE_MAP()

CnCursorVerwalterDialog::CnCursorVerwalterDialog(CnScope* scope, CnCursorVerwalter* manager)
    : CDialog3d(CDialog3d::NO_DLL, IDD, nullptr), m_manager(manager), m_scope(scope) {}

CnCursorVerwalterDialog::~CnCursorVerwalterDialog() {
    // Cleared first, so that a list refresh arriving while the window goes down returns at once.
    // The window is destroyed here because the control members still exist during this body.
    m_open = false;
    if (GetSafeHwnd())
        DestroyWindow();
}

void CnCursorVerwalterDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdDifferences, m_differences);
    DDX_Control(pDX, IdList1, m_list1);
    DDX_Control(pDX, IdList2, m_list2);
    DDX_Control(pDX, IdPosition1, m_edit1);
    DDX_Control(pDX, IdPosition2, m_edit2);
    // When reading, a bad second position is found only after both flags and the first position
    // have been stored in the members.
    DDX_Check(pDX, IdAn1, m_on1);
    DDX_Check(pDX, IdAn2, m_on2);
    DDX_Text(pDX, IdPosition1, m_position1);
    DDX_Text(pDX, IdPosition2, m_position2);
}

void CnCursorVerwalterDialog::Zeigen() {
    if (IsOpen()) {
        // An open window is refreshed without reloading the flags and positions, so input that is
        // typed but not applied survives.
        ListenAktualisieren(-1);
        BringWindowToTop();
        return;
    }
    if (!DisplayDialog())
        return;
    // Must precede the refresh: ListenAktualisieren does nothing while IsOpen() is false. Filling
    // before ShowWindow means the window appears with its lists complete.
    m_open = true;
    ListenAktualisieren(-1);
    ShowWindow(SW_SHOW);
}

// The object outlives its window. The next Zeigen creates a new one, and OnInitDialog then reloads
// flags and positions from the manager, so unapplied input is dropped.
void CnCursorVerwalterDialog::Schliessen() {
    m_open = false;
    if (GetSafeHwnd())
        DestroyWindow();
}

BOOL CnCursorVerwalterDialog::OnInitDialog() {
    // The base call comes first because its data exchange attaches the list members, which the
    // column setup below needs.
    const BOOL result = CDialog3d::OnInitDialog();
    m_differences.EnableItemToolTipps();
    D3dLayoutChild(IdText, CEdges::TOP_LEFT_RIGHT());
    D3dLayoutChild(IdAn1, CEdges::TOP_LEFT());
    D3dLayoutChild(IdPosition1, CEdges::TOP_CENTER());
    D3dLayoutChild(IdList1, CEdges::TOP_LEFT() | CEdges::RIGHT_HALF() | CEdges::BOTTOM_HALF());
    D3dLayoutChild(IdAn2, CEdges::TOP_CENTER());
    D3dLayoutChild(IdPosition2, CEdges::TOP_RIGHT());
    D3dLayoutChild(IdList2, CEdges::TOP_RIGHT() | CEdges::LEFT_HALF() | CEdges::BOTTOM_HALF());
    D3dLayoutChild(IdDifferences, CEdges::BOTTOM_LEFT_RIGHT() | CEdges::TOP_HALF());
    D3dLayoutChild(IdApply, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IDOK, CEdges::BOTTOM_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);

    m_toolTips.Create(this);
    m_toolTips.Activate(TRUE);

    for (CXListCtrl* list : {&m_list1, &m_list2}) {
        list->InsertColumn(0, platform::LoadLibraryOwnString(traceon_text::CursorName), LVCFMT_LEFT, 60);
        list->InsertColumn(1, platform::LoadLibraryOwnString(traceon_text::CursorValue), LVCFMT_RIGHT, 40);
        list->AutosizeColumnWidth();
    }
    // The column order is fixed by UpdateList, which writes difference, minimum and maximum to
    // columns 1, 2 and 3.
    m_differences.InsertColumn(0, platform::LoadLibraryOwnString(49), LVCFMT_LEFT, 100);
    m_differences.InsertColumn(1, platform::LoadLibraryOwnString(traceon_text::CursorDiff), LVCFMT_RIGHT, 100);
    m_differences.InsertColumn(2, platform::LoadLibraryOwnString(traceon_text::CursorMin), LVCFMT_RIGHT, 100);
    m_differences.InsertColumn(3, platform::LoadLibraryOwnString(traceon_text::CursorMax), LVCFMT_RIGHT, 100);
    m_differences.AutosizeColumnWidth();

    AnzeigeUebernehmen();
    return result;
}

BOOL CnCursorVerwalterDialog::PreTranslateMessage(MSG* pMsg) {
    // Messages can pass through here before OnInitDialog has created the tool tip window.
    if (m_toolTips.GetSafeHwnd())
        m_toolTips.RelayEvent(pMsg);
    return CDialog3d::PreTranslateMessage(pMsg);
}

void CnCursorVerwalterDialog::OnSize(UINT type, int cx, int cy) {
    CDialog3d::OnSize(type, cx, cy);
    for (CXListCtrl* list : {&m_list1, &m_list2, &m_differences})
        if (list->GetSafeHwnd())
            list->AutosizeColumnWidth();
}

void CnCursorVerwalterDialog::AnzeigeUebernehmen() {
    if (!m_manager)
        return;
    m_on1 = m_manager->IsSet(0) ? 1 : 0;
    m_on2 = m_manager->IsSet(1) ? 1 : 0;
    m_position1 = m_manager->Position(0);
    m_position2 = m_manager->Position(1);
    // Without a window the members alone are updated; OnInitDialog calls this method again once
    // the controls exist.
    if (!GetSafeHwnd())
        return;
    UpdateData(FALSE);
    UpdateEnabling();
}

// Goes by the dialog's own flags, not the manager's, so a check box takes effect on the controls
// before Apply. With only cursor 1 on, its edit field and list are enabled and the differences
// list stays disabled.
void CnCursorVerwalterDialog::UpdateEnabling() {
    Enable(m_edit1, m_on1 != 0);
    Enable(m_list1, m_on1 != 0);
    Enable(m_edit2, m_on2 != 0);
    Enable(m_list2, m_on2 != 0);
    Enable(m_differences, m_on1 != 0 && m_on2 != 0);
}

// Either check box reads all controls (the check boxes before the positions, so a position that
// is no number, which the check reports, does not stop the enabling).
void CnCursorVerwalterDialog::OnCursorSwitched() {
    UpdateData(TRUE);
    UpdateEnabling();
}

// The result tells OnOK whether it may close the window.
bool CnCursorVerwalterDialog::Apply() {
    // A position that is no number is refused by the number check: nothing is applied.
    if (!UpdateData(TRUE))
        return false;
    m_manager->SetCursorState(m_on1 != 0, m_position1, m_on2 != 0, m_position2);
    if (m_scope)
        m_scope->KurvenNeuMalen();
    // SetCursorState does not refresh the values, so all curves are recomputed here. With both
    // cursors off there is nothing to compute, and ListenAktualisieren just empties the three
    // lists.
    if (m_manager->IsAnySet())
        m_manager->CursorWerteAktualisieren(-1);
    else
        ListenAktualisieren(-1);
    return true;
}

void CnCursorVerwalterDialog::OnApply() { Apply(); }

// Refused input keeps the window open for correction.
void CnCursorVerwalterDialog::OnOK() {
    if (Apply())
        Schliessen();
}

// Cursors applied earlier stay as they are; only input since then is lost.
void CnCursorVerwalterDialog::OnCancel() { Schliessen(); }

void CnCursorVerwalterDialog::ListenAktualisieren(int n) {
    if (!IsOpen() || !m_manager)
        return;
    if (m_on1)
        UpdateList(m_list1, n, CnCursorVerwalter::AtCursor1, false);
    else
        m_list1.DeleteAllItems();
    if (m_on2)
        UpdateList(m_list2, n, CnCursorVerwalter::AtCursor2, false);
    else
        m_list2.DeleteAllItems();
    if (!m_on1 || !m_on2) {
        m_differences.DeleteAllItems();
        return;
    }
    // The position row uses item data 0, which is free because curve numbers start at 1. Its value
    // is cursor 2 minus cursor 1: positions 2 and 5.5 give 3.5. An n of 0 refreshes all curves but
    // leaves this row alone.
    if (n < 0) {
        int row = m_differences.FindDataItem(0);
        if (row < 0)
            row = m_differences.AddItem(L"Position", nullptr, 0);
        CString text;
        if (m_scope)
            m_scope->DifferenzFormatieren(m_position2 - m_position1, 1, text, true);
        m_differences.SetItemText(row, 1, text);
    }
    UpdateList(m_differences, n, CnCursorVerwalter::Difference, true);
}

void CnCursorVerwalterDialog::UpdateList(CXListCtrl& list, int n, int valueRow, bool differences) {
    const auto row = static_cast<CnCursorVerwalter::Zeile>(valueRow);
    // Any n below 1 becomes the range 1 to 119, while n = 7 visits curve 7 alone. A number from
    // 120 on would index past the value block and is turned away before batch mode is switched on.
    const int first = n < 1 ? 1 : n;
    const int last = n < 1 ? CnCursorVerwalter::EntryCount - 1 : n;
    if (first >= CnCursorVerwalter::EntryCount)
        return;
    list.SetBatchInsertMode(true);
    for (int j = first; j <= last; ++j) {
        const int state = m_manager->State(row, j);
        int at = list.FindDataItem(j);
        // State 0 means no entry for this curve, so a row left from an earlier refresh is removed.
        // Rows are looked up by item data, so the shifted indices do no harm.
        if (state == 0) {
            if (at >= 0)
                list.DeleteItem(at);
            continue;
        }
        // A new row needs the curve itself for name and colour; the name of attached data takes
        // precedence over the curve's own.
        if (at < 0) {
            CnScopeCurve const* c = m_scope ? m_scope->FindeKurve(j) : nullptr;
            if (!c)
                continue;
            const CString name = c->Daten ? CString(c->Daten->Name()) : c->Name;
            at = list.AddItem(name, nullptr, j);
            list.SetRowColors(at, RGB(0, 0, 0), c->Farbe);
        }
        // m_scope needs no check here, since a row can only have been added through a non-null
        // scope. State 2 means a usable value; other non-zero states show the "not available"
        // text.
        if (state == 2) {
            CString text;
            m_scope->WertFormatieren(m_manager->Wert(row, j), 2, text, true);
            list.SetItemText(at, 1, text);
            if (differences) {
                m_scope->WertFormatieren(m_manager->Wert(CnCursorVerwalter::Minimum, j), 2, text, false);
                list.SetItemText(at, 2, text);
                m_scope->WertFormatieren(m_manager->Wert(CnCursorVerwalter::Maximum, j), 2, text, false);
                list.SetItemText(at, 3, text);
            }
        } else {
            CString const missing = platform::LoadLibraryOwnString(traceon_text::NotAvailable);
            list.SetItemText(at, 1, missing);
            if (differences) {
                list.SetItemText(at, 2, missing);
                list.SetItemText(at, 3, missing);
            }
        }
    }
    list.SetBatchInsertMode(false);
}
