/*
 * Shows the logarithm module's signals in a three-column list that grows with the window, and
 * carries the check marks between that list and the dialog state. FillRows rebuilds the list from
 * the state's rows, and ReadControls takes only the check marks back. Both pair list row i with
 * state row i, so the list has to stay in the order in which it was filled.
 */
#include "processing-modules/ui/LogarithmDlgWindow.h"
#include "processing-modules/ChannelModuleSupport.h"
#include "processing-modules/TessilStrings.h"
#include "processing-modules/ui/TessilUiLibrary.h"

#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"

#include <algorithm>

namespace {

// The header's check box starts in its mixed state.
constexpr int kLogarithmHeaderMixed = 3;

const DialogTemplate kLogarithmDialogTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    260,
    180,
    L"",
    nullptr,
    0,
    {
        {WC_LISTVIEW, CLogarithmDlgWindow::IdList, L"", LVS_REPORT | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 5, 5, 250,
         148},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(56004), WS_TABSTOP | WS_VISIBLE, 5, 160, 55, 14},
        {WC_BUTTON, CLogarithmDlgWindow::IdApply, MAKEINTRESOURCEW(56005), WS_TABSTOP | WS_VISIBLE, 138, 160, 55, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(56006), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 200, 160, 55, 14},
    }};
// Stands after the template because objects at file level are initialised in the order they are
// written, so the template is complete when it is registered.
const platform::ui::DialogTemplateRegistration g_logarithmDialogTemplate(CLogarithmDlgWindow::kTemplateId,
                                                                         kLogarithmDialogTemplate);

}  // namespace

BEGIN_MESSAGE_MAP(CLogarithmDlgWindow, CProcModuleDialogWindow)
ON_WM_SIZE()
END_MESSAGE_MAP()

CLogarithmDlgWindow::CLogarithmDlgWindow(CLogarithmDlg& state) : StateDialogWindow(kTemplateId, state) {}

BOOL CLogarithmDlgWindow::OnInitDialog() {
    // Has to come first: its data exchange binds m_list to the control, and the column calls below
    // need that window.
    CDialog3d::OnInitDialog();
    DurchsichtigkeitBeiInaktiv(220);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    m_list.InsertColumn(ColumnSignal, TessilLoadString(tessil_text::Signal), LVCFMT_LEFT, 180);
    m_list.InsertColumn(ColumnReference, TessilLoadString(tessil_text::ColumnLogReference), LVCFMT_RIGHT, 65);
    m_list.InsertColumn(ColumnActive, TessilLoadString(tessil_text::Active), LVCFMT_LEFT, 80);
    m_list.SetHeaderAutoCheckbox(true);
    m_list.SetHeaderCheckedState(ColumnActive, kLogarithmHeaderMixed);
    FillRows();
    D3dLayoutChild(IdList, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    D3dLayoutChild(IDCANCEL, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IdApply, CEdges::BOTTOM_RIGHT());
    D3dLayoutChild(IDOK, CEdges::BOTTOM_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    return TRUE;
}

void CLogarithmDlgWindow::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdList, m_list);
}

void CLogarithmDlgWindow::FillRows() {
    if (!m_list.IsWindow())
        return;
    m_list.DeleteAllItems();
    int row = 0;
    for (CLogarithmDlg::Row const& entry : m_state.Rows()) {
        m_list.InsertItem(row, entry.text);
        m_list.SetItemText(row, ColumnReference, entry.reference);
        m_list.SetCheckbox(row, ColumnActive, entry.check);
        ++row;
    }
}

void CLogarithmDlgWindow::ReadControls() {
    std::vector<CLogarithmDlg::Row>& rows = m_state.Rows();
    // The smaller count keeps both indexes valid if the state's rows changed since the last fill.
    // With 5 state rows and 3 list rows, rows 0 to 2 are read and the other two keep their old
    // check value.
    int const count = std::min(static_cast<int>(rows.size()), m_list.GetItemCount());
    for (int row = 0; row < count; ++row)
        rows[static_cast<size_t>(row)].check = m_list.GetCheckbox(row, ColumnActive);
}

// WM_SIZE can arrive while the dialog is still being created, before m_list is bound, hence the
// window test.
void CLogarithmDlgWindow::OnSize(UINT type, int cx, int cy) {
    CDialog3d::OnSize(type, cx, cy);
    // The columns follow the list's new width.
    if (m_list.IsWindow())
        m_list.AutosizeColumnWidth();
}
