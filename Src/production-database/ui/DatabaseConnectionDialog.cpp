#include "production-database/ui/DatabaseConnectionDialog.h"

#include "production-database/ui/HolletUiLibrary.h"

#include "production-database/DatabaseAccessor.h"
#include "production-database/DatabaseConnectionData.h"
#include "production-database/HolletLibrary.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Icons.h"

#include <utility>

namespace {

constexpr DWORD kConnectionButton = WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kConnectionEdit = WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL;
constexpr UINT kTextSucceeded = 10;
constexpr UINT kTextFailed = 11;

const wchar_t* ConnectionText(UINT id) { return MAKEINTRESOURCEW(id); }

using CD = CDatabaseConnectionDialog;

const DialogTemplate kConnectionTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    186,
    174,
    ConnectionText(100),
    L"MS Sans Serif",
    8,
    {
        {WC_STATIC, CD::IdPrompt, ConnectionText(101), SS_CENTER | WS_VISIBLE, 7, 11, 117, 25},
        {WC_BUTTON, CD::IdTest, ConnectionText(102), kConnectionButton, 7, 43, 38, 14},
        {WC_EDIT, CD::IdTestTimeout, L"", kConnectionEdit, 46, 43, 15, 14},
        {WC_STATIC, CD::IdSecondsLabel, ConnectionText(103), WS_VISIBLE, 64, 46, 42, 8},
        {WC_BUTTON, IDOK, ConnectionText(104), BS_DEFPUSHBUTTON | BS_MULTILINE | kConnectionButton, 129, 7, 50, 24},
        {WC_BUTTON, IDCANCEL, ConnectionText(105), BS_MULTILINE | kConnectionButton, 129, 34, 50, 24},
        {WC_STATIC, CD::IdUserLabel, ConnectionText(106), WS_VISIBLE, 9, 64, 76, 8},
        {WC_EDIT, CD::IdUserName, L"", kConnectionEdit, 86, 61, 93, 14},
        {WC_STATIC, CD::IdPasswordLabel, ConnectionText(107), WS_VISIBLE, 9, 80, 76, 8},
        {WC_EDIT, CD::IdPassword, L"", kConnectionEdit | ES_PASSWORD, 86, 77, 93, 14},
        {WC_STATIC, CD::IdOptionsLabel, ConnectionText(108), WS_VISIBLE, 9, 96, 76, 8},
        {WC_EDIT, CD::IdOptions, L"",
         WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, 86, 93, 93, 41},
        {WC_STATIC, CD::IdConnectionTimeoutLabel, ConnectionText(109), WS_VISIBLE, 9, 139, 75, 8},
        {WC_EDIT, CD::IdConnectionTimeout, L"", kConnectionEdit, 86, 136, 93, 14},
        {WC_STATIC, CD::IdCommandTimeoutLabel, ConnectionText(110), WS_VISIBLE, 9, 155, 76, 8},
        {WC_EDIT, CD::IdCommandTimeout, L"", kConnectionEdit, 86, 153, 93, 14},
    }};
const platform::ui::DialogTemplateRegistration g_connectionTemplate(CDatabaseConnectionDialog::kTemplateId,
                                                                    kConnectionTemplate);

}  // namespace

CDatabaseConnectionDialog::CDatabaseConnectionDialog(CDatabaseConnectionData& settings, CWnd* parent)
    : CDialog3d(HolletUiDLL, kTemplateId, parent), m_settings(settings) {}

CDatabaseConnectionDialog::~CDatabaseConnectionDialog() = default;

CString CDatabaseConnectionDialog::OptionLines(const CString& connectionString) {
    CString lines = connectionString;
    lines.Replace(L";", L";\r\n");
    return lines;
}

void CDatabaseConnectionDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Text(pDX, IdCommandTimeout, m_commandTimeout);
    DDX_Text(pDX, IdOptions, m_options);
    DDX_Text(pDX, IdConnectionTimeout, m_connectionTimeout);
    DDX_Text(pDX, IdTestTimeout, m_testTimeout);
    DDX_Text(pDX, IdPassword, m_password);
    DDX_Text(pDX, IdUserName, m_userName);
}

void CDatabaseConnectionDialog::FitLabelsToLanguage() {
    // The German labels are wider than the template's English ones.
    if (PRIMARYLANGID(platform::GetResourceLanguage()) != LANG_GERMAN)
        return;
    for (const auto& [id, width] : {std::pair{int(IdSecondsLabel), 50}, std::pair{int(IdConnectionTimeoutLabel), 76}}) {
        CWnd* label = GetDlgItem(id);
        if (label == nullptr)
            continue;
        CRect place;
        label->GetWindowRect(&place);
        ScreenToClient(&place);
        CRect units(0, 0, width, 0);
        MapDialogRect(&units);
        label->SetWindowPos(nullptr, 0, 0, units.Width(), place.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CDatabaseConnectionDialog::SetupLayout() {
    for (int id : {int(IdPrompt), int(IdTest), int(IdTestTimeout), int(IdSecondsLabel), int(IdUserLabel),
                   int(IdPasswordLabel), int(IdOptionsLabel)})
        D3dLayoutChild(id, CEdges::TOP_LEFT());
    for (int id : {IDOK, IDCANCEL})
        D3dLayoutChild(id, CEdges::TOP_RIGHT());
    for (int id : {int(IdUserName), int(IdPassword)})
        D3dLayoutChild(id, CEdges::TOP_LEFT_RIGHT());
    D3dLayoutChild(IdOptions, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    for (int id : {int(IdConnectionTimeoutLabel), int(IdCommandTimeoutLabel)})
        D3dLayoutChild(id, CEdges::BOTTOM_LEFT());
    for (int id : {int(IdConnectionTimeout), int(IdCommandTimeout)})
        D3dLayoutChild(id, CEdges::BOTTOM_LEFT_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
}

BOOL CDatabaseConnectionDialog::OnInitDialog() {
    CDialog3d::OnInitDialog();
    FitLabelsToLanguage();
    SetupLayout();
    m_commandTimeout = static_cast<int>(m_settings.CommandTimeout());
    m_connectionTimeout = static_cast<int>(m_settings.ConnectionTimeout());
    m_password = m_settings.Password();
    m_userName = m_settings.UserName();
    m_options = OptionLines(m_settings.ConnectionString());
    UpdateData(FALSE);
    return TRUE;
}

bool CDatabaseConnectionDialog::WriteSettingsObject(CDatabaseConnectionData& target) {
    // Writing with the fields before a bad number taken and the rest stale would mix two states.
    if (!UpdateData(TRUE))
        return false;
    CString joined = m_options;
    joined.Replace(L"\r\n", L"");
    target.CommandTimeout(m_commandTimeout);
    target.ConnectionString(joined);
    target.ConnectionTimeout(m_connectionTimeout);
    target.Password(m_password);
    target.UserName(m_userName);
    m_options = OptionLines(joined);
    UpdateData(FALSE);
    return true;
}

void CDatabaseConnectionDialog::OnOK() {
    if (WriteSettingsObject(m_settings))
        EndDialog(IDOK);
}

void CDatabaseConnectionDialog::OnTest() {
    // Without a name nothing is stored, and its own address gives it a connection of its own.
    CDatabaseConnectionData trial;
    if (!WriteSettingsObject(trial))
        return;
    trial.ConnectionTimeout(m_testTimeout);
    CDatabaseAccessor accessor(trial);
    try {
        CWaitCursor wait;
        COpenConnection token = accessor.GetOpenConnection();
    } catch (const CDatabaseAccessorException& failure) {
        AfxMessageBox(HolletFormatString(kTextFailed, {failure.ErrorMessage().GetString()}), MB_ICONERROR);
        return;
    }
    AfxMessageBox(HolletLoadString(kTextSucceeded), MB_ICONINFORMATION);
}

BOOL CDatabaseConnectionDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IdTest) {
        OnTest();
        return TRUE;
    }
    return CDialog3d::OnCommand(wParam, lParam);
}
