#include "plc-port/ui/SerPortSettingsDlg.h"

#include "plc-port/ui/PlexoUiLibrary.h"

#include "platform/core/LibraryStrings.h"
#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

namespace {

constexpr UINT kSettingsLabel = 0xFFFF;
constexpr DWORD kSettingsCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;

using S = CSerPortSettingsDlg;

const DialogTemplate kSerPortSettingsTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    232,
    94,
    MAKEINTRESOURCEW(46055),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_STATIC, kSettingsLabel, MAKEINTRESOURCEW(46056), WS_VISIBLE, 7, 9, 55, 10},
        {WC_EDIT, S::IdPort, L"", WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_NUMBER, 65, 7, 30, 12},
        {WC_STATIC, kSettingsLabel, MAKEINTRESOURCEW(46057), WS_VISIBLE, 7, 26, 55, 10},
        {WC_COMBOBOX, S::IdHandshaking, L"", CBS_DROPDOWNLIST | WS_TABSTOP | WS_VISIBLE, 65, 24, 70, 50},
        {WC_STATIC, kSettingsLabel, MAKEINTRESOURCEW(46058), WS_VISIBLE, 7, 43, 55, 10},
        {WC_EDIT, S::IdSettings, L"", WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL, 65, 41, 70, 12},
        {WC_BUTTON, S::IdAppendNewline, MAKEINTRESOURCEW(46059), kSettingsCheck, 145, 7, 80, 10},
        {WC_BUTTON, S::IdStxEtx, MAKEINTRESOURCEW(46060), kSettingsCheck, 145, 19, 80, 10},
        {WC_BUTTON, S::IdBinary, MAKEINTRESOURCEW(46061), kSettingsCheck, 145, 31, 80, 10},
        {WC_BUTTON, S::IdMonitor, MAKEINTRESOURCEW(46062), kSettingsCheck, 145, 43, 80, 10},
        {WC_BUTTON, S::IdAllChars, MAKEINTRESOURCEW(46063), kSettingsCheck, 155, 55, 70, 10},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(46021), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 65, 74, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(46022), WS_TABSTOP | WS_VISIBLE, 120, 74, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_serPortSettingsTemplate(CSerPortSettingsDlg::kTemplateId,
                                                                         kSerPortSettingsTemplate);

// None, Xon/Xoff and hardware.
UINT const kHandshakingTexts[] = {46108, 46109, 46110};

}  // namespace

CSerPortSettingsDlg::CSerPortSettingsDlg(CWnd* parent) : CDialog3d(PlexoUiDLL, kTemplateId, parent) {}

BOOL CSerPortSettingsDlg::OnInitDialog() {
    CDialog3d::OnInitDialog();
    if (auto* combo = static_cast<CComboBox*>(GetDlgItem(IdHandshaking))) {
        for (UINT text : kHandshakingTexts)
            combo->AddString(platform::LoadLibraryString(text));
        combo->SetCurSel(m_values.handshaking);
    }
    if (CWnd* allChars = GetDlgItem(IdAllChars))
        allChars->EnableWindow(m_values.monitor != 0 ? TRUE : FALSE);
    if (CWnd* stxEtx = GetDlgItem(IdStxEtx))
        stxEtx->EnableWindow(m_values.disableStxEtx == 0 ? TRUE : FALSE);
    return TRUE;
}

void CSerPortSettingsDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Text(pDX, IdPort, m_values.port);
    DDV_MinMaxInt(pDX, m_values.port, 1, 10);
    DDX_Text(pDX, IdSettings, m_values.settings);
    DDX_Check(pDX, IdAppendNewline, m_values.appendNewline);
    DDX_Check(pDX, IdBinary, m_values.binary);
    DDX_Check(pDX, IdMonitor, m_values.monitor);
    DDX_Check(pDX, IdStxEtx, m_values.stxEtx);
    DDX_Check(pDX, IdAllChars, m_values.allChars);
}

BOOL CSerPortSettingsDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && (id == IdMonitor || id == IdBinary || id == IdAllChars)) {
        UpdateData(TRUE);
        if (id == IdMonitor)
            if (CWnd* allChars = GetDlgItem(IdAllChars))
                allChars->EnableWindow(m_values.monitor != 0 ? TRUE : FALSE);
        return TRUE;
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

void CSerPortSettingsDlg::OnOK() {
    if (!UpdateData(TRUE))
        return;
    if (auto* combo = static_cast<CComboBox*>(GetDlgItem(IdHandshaking)))
        m_values.handshaking = combo->GetCurSel();
    EndDialog(IDOK);
}
