#include "processing-modules/ui/ChannelAverDlgWindow.h"
#include "processing-modules/ui/TessilUiLibrary.h"

#include "Dunmere/QtParamInstance.h"

#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"

namespace {

enum : UINT {
    IdMixerPreGroup = 2120,
    IdMixerProcessingGroup = 2121,
    IdMixerPostGroup = 2122,
    IdMixerOutputGroup = 2123,
    IdMixerChannelLabel = 2127,
    IdMixerSignalLabel = 2128
};

using A = CChannelAverDlgWindow;
constexpr DWORD kMixerCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kMixerRadio = BS_AUTORADIOBUTTON | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kMixerCombo = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE;

const DialogTemplate kMixerDialogTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    280,
    200,
    MAKEINTRESOURCEW(56020),
    nullptr,
    0,
    {
        {WC_BUTTON, IdMixerPreGroup, MAKEINTRESOURCEW(56021), BS_GROUPBOX | WS_VISIBLE, 5, 5, 75, 30},
        {WC_BUTTON, A::IdSquare, MAKEINTRESOURCEW(56022), kMixerCheck, 12, 18, 60, 10},
        {WC_BUTTON, IdMixerProcessingGroup, MAKEINTRESOURCEW(56023), BS_GROUPBOX | WS_VISIBLE, 87, 5, 110, 90},
        {WC_BUTTON, A::kProcessingIds[0], MAKEINTRESOURCEW(56024), kMixerRadio | WS_GROUP, 94, 18, 100, 12},
        {WC_BUTTON, A::kProcessingIds[1], MAKEINTRESOURCEW(56025), kMixerRadio, 94, 38, 30, 10},
        {WC_BUTTON, A::kProcessingIds[2], MAKEINTRESOURCEW(56026), kMixerRadio, 94, 50, 30, 10},
        {WC_BUTTON, A::kProcessingIds[3], MAKEINTRESOURCEW(56027), kMixerRadio, 94, 62, 30, 10},
        {WC_BUTTON, A::kProcessingIds[4], MAKEINTRESOURCEW(56028), kMixerRadio, 94, 74, 35, 10},
        {WC_BUTTON, IdMixerPostGroup, MAKEINTRESOURCEW(56029), BS_GROUPBOX | WS_VISIBLE, 204, 5, 71, 30},
        {WC_BUTTON, A::IdRoot, MAKEINTRESOURCEW(56030), kMixerCheck | WS_GROUP, 211, 18, 60, 10},
        {WC_BUTTON, IdMixerOutputGroup, MAKEINTRESOURCEW(56031), BS_GROUPBOX | WS_VISIBLE, 5, 100, 270, 74},
        {WC_STATIC, IdMixerChannelLabel, MAKEINTRESOURCEW(56032), WS_VISIBLE, 12, 116, 50, 10},
        {WC_COMBOBOX, A::IdChannel, L"", kMixerCombo, 70, 114, 198, 120},
        {WC_STATIC, IdMixerSignalLabel, MAKEINTRESOURCEW(56033), WS_VISIBLE, 12, 136, 50, 10},
        {WC_COMBOBOX, A::IdSignal, L"", kMixerCombo, 70, 134, 198, 120},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(56123), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 5, 181, 55, 14},
        {WC_BUTTON, A::IdApply, MAKEINTRESOURCEW(56124), WS_TABSTOP | WS_VISIBLE, 112, 181, 55, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(56125), WS_TABSTOP | WS_VISIBLE, 220, 181, 55, 14},
    }};
const platform::ui::DialogTemplateRegistration g_mixerDialogTemplate(CChannelAverDlgWindow::kTemplateId,
                                                                     kMixerDialogTemplate);

// Selects the entry whose item data is the id; none when there is none.
void SelectByData(CComboBox& box, int id) {
    int selection = -1;
    for (int i = 0; i < box.GetCount(); ++i)
        if (static_cast<int>(box.GetItemData(i)) == id)
            selection = i;
    box.SetCurSel(selection);
}

// The id of the selected entry; `current` when nothing is selected.
int SelectedData(CComboBox const& box, int current) {
    int const selection = box.GetCurSel();
    return selection < 0 ? current : static_cast<int>(box.GetItemData(selection));
}

}  // namespace

CChannelAverDlgWindow::CChannelAverDlgWindow(CChannelAverDlg& state) : StateDialogWindow(kTemplateId, state) {}

BOOL CChannelAverDlgWindow::OnInitDialog() {
    CDialog3d::OnInitDialog();
    FillBoxes();
    ShowProcessing();
    EnableOptions();
    D3dLayoutChild(IdMixerOutputGroup, CEdges::TOP_LEFT_RIGHT());
    D3dLayoutChild(IdChannel, CEdges::TOP_LEFT_RIGHT());
    D3dLayoutChild(IdSignal, CEdges::TOP_LEFT_RIGHT());
    CompleteLayoutWithButtonsBelow();
    return TRUE;
}

void CChannelAverDlgWindow::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate) {
        m_square = m_state.values.square != 0 ? 1 : 0;
        m_root = m_state.values.root != 0 ? 1 : 0;
    }
    DDX_Control(pDX, IdChannel, m_channel);
    DDX_Control(pDX, IdSignal, m_signal);
    DDX_Check(pDX, IdSquare, m_square);
    DDX_Check(pDX, IdRoot, m_root);
    if (pDX->m_bSaveAndValidate) {
        m_state.values.square = m_square;
        m_state.values.root = m_root;
    }
}

void CChannelAverDlgWindow::FillBoxes() {
    CQtParamInstance params(nullptr);
    m_channel.ResetContent();
    m_channel.SetItemData(m_channel.AddString(L"\u2014"), static_cast<DWORD_PTR>(-1));
    for (auto const& [id, name] : params.Channel())
        m_channel.SetItemData(m_channel.AddString(name.name), static_cast<DWORD_PTR>(id.part[0]));
    m_signal.ResetContent();
    for (auto const& [id, name] : params.ApplicationSignal())
        m_signal.SetItemData(m_signal.AddString(name.name), static_cast<DWORD_PTR>(id.part[0]));
    SelectByData(m_channel, m_state.values.output_channel);
    if (m_channel.GetCurSel() < 0)
        m_channel.SetCurSel(0);
    SelectByData(m_signal, m_state.values.output_signal);
}

void CChannelAverDlgWindow::ShowProcessing() {
    for (int processing = 0; processing < 5; ++processing)
        if (auto* button = static_cast<CButton*>(GetDlgItem(kProcessingIds[processing])))
            button->SetCheck(processing == m_state.values.processing ? BST_CHECKED : BST_UNCHECKED);
}

void CChannelAverDlgWindow::EnableOptions() {
    for (int id : {static_cast<int>(IdSquare), static_cast<int>(IdRoot), static_cast<int>(IdChannel),
                   static_cast<int>(IdSignal)})
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(m_state.OptionsEnabled() ? TRUE : FALSE);
}

void CChannelAverDlgWindow::Refresh() {
    UpdateData(FALSE);
    FillBoxes();
    ShowProcessing();
    EnableOptions();
}

void CChannelAverDlgWindow::ReadControls() {
    UpdateData(TRUE);
    for (int processing = 0; processing < 5; ++processing)
        if (IsDlgButtonChecked(kProcessingIds[processing]) == BST_CHECKED)
            m_state.values.processing = processing;
    m_state.values.output_channel = SelectedData(m_channel, m_state.values.output_channel);
    m_state.values.output_signal = SelectedData(m_signal, m_state.values.output_signal);
}

bool CChannelAverDlgWindow::OnButton(int id) {
    for (int processing = 0; processing < 5; ++processing)
        if (id == kProcessingIds[processing]) {
            ReadControls();
            m_state.values.processing = processing;
            ShowProcessing();
            EnableOptions();
            return true;
        }
    return false;
}
