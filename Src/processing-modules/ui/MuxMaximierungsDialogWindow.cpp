#include "processing-modules/ui/MuxMaximierungsDialogWindow.h"
#include "processing-modules/ui/TessilUiLibrary.h"

#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"

namespace {

enum : UINT {
    IdMaxSettingsGroup = 2124,
    IdMaxReceivedGroup = 2125,
    IdMaxSkipLabel = 2062,
    IdMaxKeyLabel = 2064,
    IdMaxModesLabel = 2127,
    IdMaxTimeLabel = 2129
};

const DialogTemplate kMaximierungsTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    210,
    300,
    MAKEINTRESOURCEW(56072),
    nullptr,
    0,
    {
        {WC_BUTTON, IdMaxSettingsGroup, L"", BS_GROUPBOX | WS_VISIBLE, 5, 5, 200, 196},
        {WC_STATIC, IdMaxSkipLabel, MAKEINTRESOURCEW(56073), WS_VISIBLE, 12, 18, 130, 10},
        {WC_EDIT, CMuxMaximierungsDialogWindow::IdSkip, L"", WS_BORDER | WS_TABSTOP | WS_VISIBLE, 148, 16, 50, 12},
        {WC_STATIC, IdMaxKeyLabel, MAKEINTRESOURCEW(56074), WS_VISIBLE, 12, 34, 186, 10},
        {WC_LISTVIEW, CMuxMaximierungsDialogWindow::IdResultKey, L"",
         LVS_REPORT | LVS_SINGLESEL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 12, 46, 186, 32},
        {WC_STATIC, IdMaxModesLabel, MAKEINTRESOURCEW(56075), WS_VISIBLE, 12, 84, 186, 10},
        {WC_LISTVIEW, CMuxMaximierungsDialogWindow::IdAverageModes, L"",
         LVS_REPORT | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 12, 96, 186, 60},
        {WC_STATIC, IdMaxTimeLabel, MAKEINTRESOURCEW(56076), WS_VISIBLE, 12, 164, 130, 10},
        {WC_EDIT, CMuxMaximierungsDialogWindow::IdTimeConstant, L"", WS_BORDER | WS_TABSTOP | WS_VISIBLE, 148, 162, 50,
         12},
        {WC_BUTTON, CMuxMaximierungsDialogWindow::IdFollowDatabase, MAKEINTRESOURCEW(56077),
         BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 12, 182, 186, 10},
        {WC_BUTTON, IdMaxReceivedGroup, MAKEINTRESOURCEW(56078), BS_GROUPBOX | WS_VISIBLE, 5, 206, 200, 70},
        {WC_LISTBOX, CMuxMaximierungsDialogWindow::IdReceived, L"",
         WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | WS_VISIBLE, 12, 218, 186, 52},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(56006), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 5, 282, 55, 14},
        {WC_BUTTON, CMuxMaximierungsDialogWindow::IdApply, MAKEINTRESOURCEW(56005), WS_TABSTOP | WS_VISIBLE, 77, 282,
         55, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(56004), WS_TABSTOP | WS_VISIBLE, 150, 282, 55, 14},
    }};
const platform::ui::DialogTemplateRegistration g_maximierungsTemplate(CMuxMaximierungsDialogWindow::kTemplateId,
                                                                      kMaximierungsTemplate);

}  // namespace

CMuxMaximierungsDialogWindow::CMuxMaximierungsDialogWindow(CMuxMaximierungsDialog& state)
    : StateDialogWindow(kTemplateId, state) {}

void CMuxMaximierungsDialogWindow::FillLists() {
    m_resultKey.fill(m_state.values.result_key);
    m_averageModes.Fill(m_state.values.average_modes, 0);
    tessilui::FillListBox(*this, IdReceived, m_state.ReceivedLines());
}

void CMuxMaximierungsDialogWindow::Refresh() {
    UpdateData(FALSE);
    FillLists();
}

BOOL CMuxMaximierungsDialogWindow::OnInitDialog() {
    CDialog3d::OnInitDialog();
    DurchsichtigkeitBeiInaktiv(220);
    tessilui::ShowInstrumentAndParameter(m_resultKey);
    m_averageModes.Init(Clavis::qMode);
    FillLists();
    for (int id : {static_cast<int>(IdMaxSettingsGroup), static_cast<int>(IdMaxSkipLabel), static_cast<int>(IdSkip),
                   static_cast<int>(IdMaxKeyLabel), static_cast<int>(IdResultKey), static_cast<int>(IdMaxModesLabel),
                   static_cast<int>(IdAverageModes), static_cast<int>(IdMaxTimeLabel), static_cast<int>(IdTimeConstant),
                   static_cast<int>(IdFollowDatabase)})
        D3dLayoutChild(id, CEdges::TOP_LEFT_RIGHT());
    D3dLayoutChild(IdMaxReceivedGroup, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    D3dLayoutChild(IdReceived, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    CompleteLayoutWithButtonsBelow();
    return TRUE;
}

void CMuxMaximierungsDialogWindow::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate)
        m_follow = m_state.values.follow_database ? 1 : 0;
    DDX_Control(pDX, IdResultKey, m_resultKey);
    DDX_Control(pDX, IdAverageModes, m_averageModes);
    DDX_Text(pDX, IdSkip, m_state.values.skip_count);
    DDX_Text(pDX, IdTimeConstant, m_state.values.time_constant);
    DDX_Check(pDX, IdFollowDatabase, m_follow);
    if (pDX->m_bSaveAndValidate)
        m_state.values.follow_database = m_follow == 1;
}

void CMuxMaximierungsDialogWindow::ReadControls() {
    UpdateData(TRUE);
    if (!tessilui::TakeInstrumentAndParameter(m_resultKey, m_state.values.result_key))
        return;
    bool const changed = m_averageModes.Changes();
    m_averageModes.Retrieve(m_state.values.average_modes);
    m_state.modes_changed = m_state.modes_changed || changed;
}
