#include "evaluation-modules/ui/ScalarValuesWindows.h"

#include "evaluation-modules/ui/EzakeweWindows.h"
#include "evaluation-modules/ui/OstrelUiLibrary.h"

#include "evaluation-modules/OstrelStrings.h"

// ---- the shared part ----

// Dialog 2025 is the single-value module's template.
CScalarValuesWindow::CScalarValuesWindow(CString const& title)
    : CProcModuleDialogWindow(OstrelUiDLL, CEzakeweDialogWindow::kTemplateId, title) {}

void CScalarValuesWindow::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdList, m_list);
}

void CScalarValuesWindow::SetUpList(std::initializer_list<std::pair<CString, int>> columns) {
    m_list.SetFullRowSelect();
    int column = 0;
    for (auto const& [heading, width] : columns)
        ostrelui::InsertHeadedColumn(m_list, column++, heading, width);
}

void CScalarValuesWindow::LayOut() {
    D3dLayoutChild(IdList, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    D3dLayoutChild(IdRestart, CEdges::BOTTOM_LEFT());
    for (int id : {IDCANCEL, static_cast<int>(IdApply), IDOK})
        D3dLayoutChild(id, CEdges::BOTTOM_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
}

// ---- the order monitor ----

COrdMonDialogWindow::COrdMonDialogWindow(COrdMonDialog& state) : CScalarValuesWindow(state.Title()), m_state(state) {}

BOOL COrdMonDialogWindow::OnInitDialog() {
    CDialog3d::OnInitDialog();
    SetUpList({{OstrelLoadString(ostrel_text::MeasureQuantity), 100}, {OstrelLoadString(ostrel_text::RmsGauge), 90}});
    Refresh();
    LayOut();
    return TRUE;
}

void COrdMonDialogWindow::Refresh() {
    m_list.DeleteAllItems();
    m_list.InsertItem(0, m_state.RowText());
    m_list.SetCheckbox(0, 1, m_state.Checked() ? 1 : 0);
}

void COrdMonDialogWindow::ReadControls() { m_state.Check(m_list.GetCheckbox(0, 1) == 1); }

void COrdMonDialogWindow::StateOk() {
    m_state.Apply();
    m_state.Close();
}

bool COrdMonDialogWindow::OnButton(int id) {
    if (id != IdRestart)
        return false;
    m_state.Restart();
    return true;
}

// ---- the trigger filter ----

CTriggerFilterDlgWindow::CTriggerFilterDlgWindow(CTriggerFilterDlg& state)
    : CScalarValuesWindow(state.Title()), m_state(state) {}

BOOL CTriggerFilterDlgWindow::OnInitDialog() {
    CDialog3d::OnInitDialog();
    SetUpList({{OstrelLoadString(ostrel_text::Instrument), 100}});
    LayOut();
    return TRUE;
}
