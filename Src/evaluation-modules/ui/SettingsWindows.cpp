#include "evaluation-modules/ui/SettingsWindows.h"

#include "evaluation-modules/ui/OstrelUiLibrary.h"

#include "evaluation-modules/OstrelUiTextIds.h"

#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"

#include <cfloat>

namespace {

constexpr DWORD kSettingsLabel = WS_VISIBLE;
constexpr DWORD kSettingsEdit = WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL;
constexpr DWORD kSettingsButton = WS_TABSTOP | WS_VISIBLE;

wchar_t const* SettingsText(unsigned id) { return MAKEINTRESOURCEW(id); }

using Dxw = CDetoxModuleDlgWindow;

DialogTemplate const kDetoxTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    200,
    112,
    L"",
    nullptr,
    0,
    {
        {WC_STATIC, Dxw::IdMinRmsLabel, SettingsText(ostrelui_text::MinRms), kSettingsLabel, 7, 9, 80, 10},
        {WC_EDIT, Dxw::IdMinRms, L"", kSettingsEdit, 95, 7, 98, 12},
        {WC_STATIC, Dxw::IdMaxCrestLabel, SettingsText(ostrelui_text::MaxCrest), kSettingsLabel, 7, 25, 80, 10},
        {WC_EDIT, Dxw::IdMaxCrest, L"", kSettingsEdit, 95, 23, 98, 12},
        {WC_STATIC, Dxw::IdMaxRmsLabel, SettingsText(ostrelui_text::MaxRms), kSettingsLabel, 7, 41, 80, 10},
        {WC_EDIT, Dxw::IdMaxRms, L"", kSettingsEdit, 95, 39, 98, 12},
        {WC_STATIC, Dxw::IdMaxRejectsLabel, SettingsText(ostrelui_text::MaxRejects), kSettingsLabel, 7, 57, 80, 10},
        {WC_EDIT, Dxw::IdMaxRejects, L"", kSettingsEdit | ES_NUMBER, 95, 55, 98, 12},
        {WC_STATIC, Dxw::IdMessageLabel, SettingsText(ostrelui_text::MessageWhenReject), kSettingsLabel, 7, 73, 80, 10},
        {WC_COMBOBOX, Dxw::IdMessage, L"", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | kSettingsButton, 95, 71, 98,
         80},
        {WC_BUTTON, IDOK, SettingsText(ostrelui_text::Ok), BS_DEFPUSHBUTTON | kSettingsButton, 7, 92, 50, 14},
        {WC_BUTTON, CProcModuleDialogWindow::IdApply, SettingsText(ostrelui_text::Apply), kSettingsButton, 75, 92, 50,
         14},
        {WC_BUTTON, IDCANCEL, SettingsText(ostrelui_text::Cancel), kSettingsButton, 143, 92, 50, 14},
    }};
platform::ui::DialogTemplateRegistration const g_detoxTemplate(Dxw::kTemplateId, kDetoxTemplate);

using Mdw = CModulationDialogWindow;

DialogTemplate const kModulationTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    200,
    80,
    SettingsText(ostrelui_text::Modulation),
    nullptr,
    0,
    {
        {WC_BUTTON, Mdw::IdRemoveDc, SettingsText(ostrelui_text::RemoveDc), BS_AUTOCHECKBOX | kSettingsButton, 7, 7, 90,
         10},
        {WC_BUTTON, Mdw::IdFilterOperation, SettingsText(ostrelui_text::FilterOperation),
         BS_AUTOCHECKBOX | kSettingsButton, 103, 7, 90, 10},
        {WC_STATIC, Mdw::IdCutOffLabel, SettingsText(ostrelui_text::LowPassCutOff), kSettingsLabel, 7, 28, 70, 10},
        {WC_EDIT, Mdw::IdCutOff, L"", kSettingsEdit, 80, 26, 70, 12},
        {WC_EDIT, Mdw::IdUnit, L"", WS_BORDER | WS_VISIBLE | ES_READONLY, 155, 26, 38, 12},
        {WC_BUTTON, IDOK, SettingsText(ostrelui_text::Ok), BS_DEFPUSHBUTTON | kSettingsButton, 7, 59, 50, 14},
        {WC_BUTTON, CProcModuleDialogWindow::IdApply, SettingsText(ostrelui_text::Apply), kSettingsButton, 75, 59, 50,
         14},
        {WC_BUTTON, IDCANCEL, SettingsText(ostrelui_text::Cancel), kSettingsButton, 143, 59, 50, 14},
    }};
platform::ui::DialogTemplateRegistration const g_modulationTemplate(Mdw::kTemplateId, kModulationTemplate);

}  // namespace

// ---- the outlier removal ----

CDetoxModuleDlgWindow::CDetoxModuleDlgWindow(CDetoxModuleDlg& state)
    : CProcModuleDialogWindow(OstrelUiDLL, kTemplateId, state.Title()), m_state(state) {}

BOOL CDetoxModuleDlgWindow::OnInitDialog() {
    CDialog3d::OnInitDialog();
    Refresh();
    for (int id : {IdMinRmsLabel, IdMaxCrestLabel, IdMaxRmsLabel, IdMaxRejectsLabel, IdMessageLabel})
        D3dLayoutChild(id, CEdges::TOP_LEFT());
    for (int id : {IdMinRms, IdMaxCrest, IdMaxRms, IdMaxRejects, IdMessage})
        D3dLayoutChild(id, CEdges::TOP_LEFT_RIGHT());
    CompleteLayoutWithButtonsBelow();
    return TRUE;
}

void CDetoxModuleDlgWindow::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdMessage, m_message);
    DDX_Text(pDX, IdMinRms, m_values.minimumRms);
    DDX_Text(pDX, IdMaxCrest, m_values.maximumCrest);
    DDX_Text(pDX, IdMaxRms, m_values.maximumRms);
    DDX_Text(pDX, IdMaxRejects, m_values.maximumRejects);
}

void CDetoxModuleDlgWindow::Refresh() {
    m_values = m_state.Settings();
    UpdateData(FALSE);
    m_message.ResetContent();
    for (auto const& [text, id] : m_state.Choices())
        m_message.AddItem(text, id);
    m_message.SetCurSel(m_state.Selection());
}

void CDetoxModuleDlgWindow::ReadControls() {
    m_values = m_state.Settings();
    m_read = UpdateData(TRUE) != FALSE;
    if (!m_read)
        return;
    // The message of a typed text that is no choice is none: the state stores -1.
    m_state.Settings() = m_values;
    m_state.Select(m_message.GetCurSel());
}

void CDetoxModuleDlgWindow::StateApply() {
    if (m_read)
        m_state.Apply();
}

void CDetoxModuleDlgWindow::OnOK() {
    ReadControls();
    if (!m_read)
        return;
    m_state.Apply();
    m_state.Close();
    Close();
}

// ---- the modulation module ----

CModulationDialogWindow::CModulationDialogWindow(CModulationDialog& state)
    : CProcModuleDialogWindow(OstrelUiDLL, kTemplateId, state.Title()), m_state(state) {}

BOOL CModulationDialogWindow::OnInitDialog() {
    CDialog3d::OnInitDialog();
    Refresh();
    for (int id : {IdRemoveDc, IdFilterOperation, IdCutOffLabel})
        D3dLayoutChild(id, CEdges::TOP_LEFT());
    D3dLayoutChild(IdCutOff, CEdges::TOP_LEFT_RIGHT());
    D3dLayoutChild(IdUnit, CEdges::TOP_RIGHT());
    CompleteLayoutWithButtonsBelow();
    return TRUE;
}

void CModulationDialogWindow::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    int removeDc = m_values.removeDc ? 1 : 0;
    int filterOperation = m_values.filterOperation ? 1 : 0;
    DDX_Check(pDX, IdRemoveDc, removeDc);
    DDX_Check(pDX, IdFilterOperation, filterOperation);
    DDX_Text(pDX, IdCutOff, m_values.cutOff);
    // A negative cut-off designs no filter.
    DDV_MinMaxFloat(pDX, m_values.cutOff, 0.0f, FLT_MAX);
    m_values.removeDc = removeDc != 0;
    m_values.filterOperation = filterOperation != 0;
}

void CModulationDialogWindow::Refresh() {
    m_values = m_state.Values();
    UpdateData(FALSE);
    RefreshUnit();
}

void CModulationDialogWindow::RefreshUnit() {
    if (GetSafeHwnd() != nullptr)
        SetDlgItemText(IdUnit, m_state.UnitText());
}

void CModulationDialogWindow::ReadControls() {
    m_values = m_state.Values();
    m_read = UpdateData(TRUE) != FALSE;
    if (m_read)
        m_state.Values() = m_values;
}

void CModulationDialogWindow::StateApply() {
    if (m_read)
        m_state.Apply();
}

void CModulationDialogWindow::OnOK() {
    ReadControls();
    if (!m_read)
        return;
    m_state.Apply();
    m_state.Close();
    Close();
}
