/*
 * Shows the parameters of a module as a list of two editable columns, name and value. FillRows
 * copies the state's rows into the list, and each cell edit goes straight back through
 * OnCellEdited instead of waiting for Apply or OK. The New and Remove buttons change the state
 * first and then rebuild the whole list from it.
 */
#include "processing-modules/ui/ProcModuleBaseDialogWindow.h"
#include "processing-modules/ui/TessilUiLibrary.h"

#include "platform/core/LibraryStrings.h"
#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"

namespace {

const DialogTemplate kBaseDialogTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    267,
    106,
    MAKEINTRESOURCEW(56092),
    nullptr,
    0,
    {
        {WC_LISTVIEW, CProcModuleBaseDialogWindow::IdList, L"",
         LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 5, 5, 198, 96},
        {WC_BUTTON, CProcModuleBaseDialogWindow::IdNew, MAKEINTRESOURCEW(56093), WS_TABSTOP | WS_VISIBLE, 210, 5, 52,
         14},
        {WC_BUTTON, CProcModuleBaseDialogWindow::IdRemove, MAKEINTRESOURCEW(56094), WS_TABSTOP | WS_VISIBLE, 210, 23,
         52, 14},
        {WC_BUTTON, CProcModuleBaseDialogWindow::IdApply, MAKEINTRESOURCEW(56050), WS_TABSTOP | WS_VISIBLE, 210, 51, 52,
         14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(56006), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 210, 69, 52, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(56051), WS_TABSTOP | WS_VISIBLE, 210, 87, 52, 14},
    }};
const platform::ui::DialogTemplateRegistration g_baseDialogTemplate(CProcModuleBaseDialogWindow::kTemplateId,
                                                                    kBaseDialogTemplate);

}  // namespace

CProcModuleBaseDialogWindow::CProcModuleBaseDialogWindow(CProcModuleBaseDialog& state)
    : StateDialogWindow(kTemplateId, state) {}

BOOL CProcModuleBaseDialogWindow::OnInitDialog() {
    CDialog3d::OnInitDialog();
    // Both columns must exist before FillRows writes texts into column 1.
    m_list.InsertColumn(0, platform::LoadLibraryString(56127), LVCFMT_LEFT, 130);
    m_list.InsertColumn(1, platform::LoadLibraryString(56128), LVCFMT_LEFT, 90);
    m_list.SetFullRowSelect();
    m_list.m_StateCallback = [this](int row, int column) { OnCellEdited(row, column); };
    // Done once for each creation of the window and not in Refresh, so bringing an open window
    // forward leaves the state's record of changes alone.
    m_state.ClearChanged();
    FillRows();
    D3dLayoutChild(IdList, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    for (int id : {static_cast<int>(IdNew), static_cast<int>(IdRemove)})
        D3dLayoutChild(id, CEdges::TOP_RIGHT());
    // IDOK and IDCANCEL are plain ints, so the enumerator beside them is cast to give the braced
    // list one type.
    for (int id : {static_cast<int>(IdApply), IDOK, IDCANCEL})
        D3dLayoutChild(id, CEdges::BOTTOM_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    return TRUE;
}

void CProcModuleBaseDialogWindow::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdList, m_list);
}

// OnCellEdited and OnEntfernen hand list indices to the state, so the list has to keep the order
// of Rows(). The method is public and returns early while the list has no window. Rebuilding
// deletes every item and with it the selection.
void CProcModuleBaseDialogWindow::FillRows() {
    if (!m_list.IsWindow())
        return;
    m_list.DeleteAllItems();
    for (CProcModuleBaseDialog::Row const& row : m_state.Rows()) {
        int const item = m_list.AddItem(row.name);
        m_list.SetItemText(item, 1, row.value);
        m_list.SetEdit(item, 0, true);
        m_list.SetEdit(item, 1, true);
    }
}

// Sends both texts of the row although one cell was edited. The entry is stored first, so the
// update call that follows works on the new content.
void CProcModuleBaseDialogWindow::OnCellEdited(int row, int column) {
    m_state.DatenZuEintragSetzen(row, m_list.GetItemText(row, 0), m_list.GetItemText(row, 1), false);
    m_state.OnUpdateListItemDelegate(row, column);
}

void CProcModuleBaseDialogWindow::OnNeu() {
    m_state.OnNeu();
    FillRows();
}

void CProcModuleBaseDialogWindow::OnEntfernen() {
    // A negative index means that no row is selected, and nothing is removed then.
    int const selected = m_list.GetSelectedItem();
    if (selected < 0)
        return;
    m_state.OnEntfernen(selected);
    FillRows();
}

// Returning false lets the caller pass the click on to the default handling, which is how OK and
// Cancel get through.
bool CProcModuleBaseDialogWindow::OnButton(int id) {
    if (id == IdNew)
        OnNeu();
    else if (id == IdRemove)
        OnEntfernen();
    else
        return false;
    return true;
}
