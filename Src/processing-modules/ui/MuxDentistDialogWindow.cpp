#include "processing-modules/ui/MuxDentistDialogWindow.h"
#include "processing-modules/ui/TessilUiLibrary.h"

#include "platform/core/LibraryStrings.h"
#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"

namespace {

using D = CMuxDentistDialogWindow;

const DialogTemplate kDentistDialogTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    280,
    111,
    MAKEINTRESOURCEW(56064),
    L"MS Shell Dlg",
    8,
    {
        {WC_LISTVIEW, D::IdList, L"", LVS_REPORT | LVS_SINGLESEL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 7, 7, 266, 78},
        {WC_BUTTON, D::IdRestart, MAKEINTRESOURCEW(56065), WS_TABSTOP | WS_VISIBLE, 7, 90, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(56004), WS_TABSTOP | WS_VISIBLE, 113, 90, 50, 14},
        {WC_BUTTON, D::IdApply, MAKEINTRESOURCEW(56005), WS_TABSTOP | WS_VISIBLE, 168, 90, 50, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(56006), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 223, 90, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_dentistDialogTemplate(CMuxDentistDialogWindow::kTemplateId,
                                                                       kDentistDialogTemplate);

}  // namespace

CMuxDentistDialogWindow::CMuxDentistDialogWindow(CMuxDentistDialog& state)
    : StateDialogWindow(kTemplateId, state), m_methods{{Dentist::none, L"---"},
                                                       {Dentist::neighbour, platform::LoadLibraryString(56147)},
                                                       {Dentist::average, platform::LoadLibraryString(56148)}} {}

BOOL CMuxDentistDialogWindow::OnInitDialog() {
    CDialog3d::OnInitDialog();
    m_list.SetFullRowSelect();
    m_list.InsertColumn(ColumnGear, platform::LoadLibraryString(56144), LVCFMT_LEFT, 100);
    m_list.InsertColumn(ColumnMethod, platform::LoadLibraryString(56145), LVCFMT_RIGHT, 100);
    m_list.InsertColumn(ColumnLength, platform::LoadLibraryString(56146), LVCFMT_RIGHT, 80);
    FillRows();
    D3dLayoutChild(IdList, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    D3dLayoutChild(IdRestart, CEdges::BOTTOM_LEFT());
    for (int id : {IDCANCEL, static_cast<int>(IdApply), IDOK})
        D3dLayoutChild(id, CEdges::BOTTOM_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    return TRUE;
}

void CMuxDentistDialogWindow::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdList, m_list);
}

void CMuxDentistDialogWindow::FillRows() {
    if (!m_list.IsWindow())
        return;
    m_list.DeleteAllItems();
    int row = 0;
    for (CMuxDentistDialog::Row const& entry : m_state.Rows()) {
        m_list.InsertItem(row, L"");
        m_list.SetItemData(row, row);
        int gear = -1;
        for (auto const& [id, name] : entry.gears)
            if (name == entry.gearText)
                gear = id;
        m_list.SetComboBox(row, ColumnGear, &entry.gears, gear, -1);
        m_list.SetComboBox(row, ColumnMethod, &m_methods, entry.method, Dentist::none);
        m_list.SetItemText(row, ColumnLength, entry.length);
        m_list.SetEdit(row, ColumnLength, true);
        ++row;
    }
}

void CMuxDentistDialogWindow::ReadControls() {
    std::vector<CMuxDentistDialog::Row>& rows = m_state.Rows();
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        auto const index = static_cast<size_t>(m_list.GetItemData(row));
        if (index >= rows.size())
            continue;
        rows[index].gearText = m_list.GetItemText(row, ColumnGear);
        rows[index].method = m_list.GetComboCurSel(row, ColumnMethod);
        rows[index].length = m_list.GetItemText(row, ColumnLength);
    }
}
