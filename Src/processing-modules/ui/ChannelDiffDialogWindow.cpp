#include "processing-modules/ui/ChannelDiffDialogWindow.h"
#include "processing-modules/ui/DialogWindowSupport.h"
#include "processing-modules/ui/TessilUiLibrary.h"

#include "Dunmere/QtParamInstance.h"

#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"

namespace {

enum : UINT {
    IdChannelDiffSource1Label = 2148,
    IdChannelDiffSource2Label = 2149,
    IdChannelDiffResultLabel = 2150,
    IdChannelDiffOptionsGroup = 2153
};

const DialogTemplate kChannelDiffDialogTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    412,
    202,
    MAKEINTRESOURCEW(56034),
    nullptr,
    0,
    {
        {WC_BUTTON, CChannelDiffDialogWindow::IdActive, MAKEINTRESOURCEW(56035),
         BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 7, 7, 140, 10},
        {WC_STATIC, CChannelDiffDialogWindow::IdDescription, MAKEINTRESOURCEW(56036), WS_VISIBLE, 155, 8, 250, 10},
        {WC_STATIC, IdChannelDiffSource1Label, MAKEINTRESOURCEW(56037), WS_VISIBLE, 7, 23, 130, 10},
        {WC_STATIC, IdChannelDiffSource2Label, MAKEINTRESOURCEW(56038), WS_VISIBLE, 141, 23, 130, 10},
        {WC_STATIC, IdChannelDiffResultLabel, MAKEINTRESOURCEW(56039), WS_VISIBLE, 275, 23, 130, 10},
        {WC_LISTVIEW, CChannelDiffDialogWindow::IdSource1, L"",
         LVS_REPORT | LVS_SINGLESEL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 7, 34, 130, 90},
        {WC_LISTVIEW, CChannelDiffDialogWindow::IdSource2, L"",
         LVS_REPORT | LVS_SINGLESEL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 141, 34, 130, 90},
        {WC_LISTVIEW, CChannelDiffDialogWindow::IdResult, L"",
         LVS_REPORT | LVS_SINGLESEL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 275, 34, 130, 90},
        {WC_BUTTON, IdChannelDiffOptionsGroup, MAKEINTRESOURCEW(56040), BS_GROUPBOX | WS_VISIBLE, 7, 128, 130, 50},
        {WC_BUTTON, CChannelDiffDialogWindow::IdRelay, MAKEINTRESOURCEW(56041),
         BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 14, 142, 118, 10},
        {WC_LISTBOX, CChannelDiffDialogWindow::IdLog, L"",
         WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | WS_VISIBLE, 141, 130, 264, 48},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(56006), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 7, 183, 55, 14},
        {WC_BUTTON, CChannelDiffDialogWindow::IdApply, MAKEINTRESOURCEW(56005), WS_TABSTOP | WS_VISIBLE, 178, 183, 55,
         14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(56004), WS_TABSTOP | WS_VISIBLE, 350, 183, 55, 14},
    }};
const platform::ui::DialogTemplateRegistration g_channelDiffDialogTemplate(CChannelDiffDialogWindow::kTemplateId,
                                                                           kChannelDiffDialogTemplate);

// An edited key; the hidden mode part stays the state's.
CClavis ChannelDiffEditedKey(CQuinterCtrl const& control, CClavis const& current) {
    CClavis edited = control.retrieve();
    edited.Mode(current.Mode());
    return edited;
}

}  // namespace

CChannelDiffDialogWindow::CChannelDiffDialogWindow(CChannelDiffDialog& state) : StateDialogWindow(kTemplateId, state) {}

BOOL CChannelDiffDialogWindow::OnInitDialog() {
    CDialog3d::OnInitDialog();
    DurchsichtigkeitBeiInaktiv(220);
    std::bitset<6> shown;
    shown.set();
    shown.reset(Clavis::qMode);
    for (CQuinterCtrl* key : {&m_source1, &m_source2, &m_result}) {
        key->set_visible_mask(shown);
        key->set_none_is_any(true);
    }
    m_source1.fill(m_state.source1);
    m_source2.fill(m_state.source2);
    m_result.fill(m_state.result);
    FillLog();
    EnableByActive();
    D3dLayoutChild(IdDescription, CEdges::TOP_LEFT_RIGHT());
    for (int id : {static_cast<int>(IdSource1), static_cast<int>(IdSource2), static_cast<int>(IdResult)})
        D3dLayoutChild(id, CEdges::TOP_LEFT_BOTTOM());
    D3dLayoutChild(IdChannelDiffOptionsGroup, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IdRelay, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IdLog, CEdges::BOTTOM_LEFT_RIGHT());
    CompleteLayoutWithButtonsBelow();
    return TRUE;
}

void CChannelDiffDialogWindow::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate) {
        m_active = m_state.active ? 1 : 0;
        m_relay = m_state.relay ? 1 : 0;
    }
    DDX_Control(pDX, IdSource1, m_source1);
    DDX_Control(pDX, IdSource2, m_source2);
    DDX_Control(pDX, IdResult, m_result);
    DDX_Check(pDX, IdActive, m_active);
    DDX_Check(pDX, IdRelay, m_relay);
    if (pDX->m_bSaveAndValidate) {
        m_state.active = m_active == 1;
        m_state.relay = m_relay == 1;
    }
}

void CChannelDiffDialogWindow::Refresh() {
    UpdateData(FALSE);
    m_source1.fill(m_state.source1);
    m_source2.fill(m_state.source2);
    m_result.fill(m_state.result);
    FillLog();
    EnableByActive();
}

void CChannelDiffDialogWindow::FillLog() { tessilui::FillListBox(*this, IdLog, m_state.LogLines()); }

void CChannelDiffDialogWindow::EnableByActive() {
    for (int id : {static_cast<int>(IdDescription), static_cast<int>(IdLog)})
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(m_state.active ? TRUE : FALSE);
}

bool CChannelDiffDialogWindow::OnButton(int id) {
    if (id != IdActive)
        return false;
    UpdateData(TRUE);
    EnableByActive();
    m_state.OnActiveClicked();
    return true;
}

void CChannelDiffDialogWindow::ReadControls() {
    UpdateData(TRUE);
    if (!CQtParamInstance(nullptr).Initialized())
        return;
    m_state.source1 = ChannelDiffEditedKey(m_source1, m_state.source1);
    m_state.source2 = ChannelDiffEditedKey(m_source2, m_state.source2);
    m_state.result = ChannelDiffEditedKey(m_result, m_state.result);
}

void CChannelDiffDialogWindow::OnOK() {
    // Closes only when the keys were accepted.
    ReadControls();
    m_state.OnOK();
    if (!m_state.IsShown())
        Close();
}
