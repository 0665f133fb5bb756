#include "basic-modules/ui/ParameterDataBaseInterfaceDlg.h"

#include "basic-modules/ParameterDataBaseInterfaceModule.h"
#include "basic-modules/ui/StemwoodUiLibrary.h"

#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Icons.h"

namespace {

using SettingsDlg = CParameterDataBaseInterfaceDlg;

constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kEdit = WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL;

const DialogTemplate kSettingsTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    300,
    150,
    MAKEINTRESOURCEW(50043),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_BUTTON, SettingsDlg::IdDatabaseGroup, MAKEINTRESOURCEW(50044), BS_GROUPBOX | WS_VISIBLE, 5, 4, 290, 54},
        {WC_STATIC, SettingsDlg::IdFileLabel, MAKEINTRESOURCEW(50045), WS_VISIBLE, 12, 18, 50, 10},
        {WC_EDIT, SettingsDlg::IdDatabaseFile, L"", kEdit, 65, 16, 222, 12},
        {WC_BUTTON, SettingsDlg::IdOpenExclusively, MAKEINTRESOURCEW(50046), kCheck, 12, 36, 100, 10},
        {WC_BUTTON, SettingsDlg::IdComplainSilently, MAKEINTRESOURCEW(50047), kCheck, 140, 36, 150, 10},
        {WC_BUTTON, SettingsDlg::IdCacheGroup, MAKEINTRESOURCEW(50048), BS_GROUPBOX | WS_VISIBLE, 5, 62, 290, 62},
        {WC_STATIC, SettingsDlg::IdCacheLabel, MAKEINTRESOURCEW(50049), WS_VISIBLE, 12, 76, 50, 10},
        {WC_EDIT, SettingsDlg::IdCacheFolder, L"", kEdit, 65, 74, 222, 12},
        {WC_BUTTON, SettingsDlg::IdCacheFilesOnly, MAKEINTRESOURCEW(50050), kCheck, 12, 94, 100, 10},
        {WC_BUTTON, SettingsDlg::IdRecache, MAKEINTRESOURCEW(50051), WS_TABSTOP | WS_VISIBLE, 160, 92, 60, 14},
        {WC_BUTTON, SettingsDlg::IdRecacheNow, MAKEINTRESOURCEW(50052), WS_TABSTOP | WS_VISIBLE, 227, 92, 60, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(50004), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 185, 130, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(50005), WS_TABSTOP | WS_VISIBLE, 240, 130, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_settingsTemplate(SettingsDlg::kTemplateId, kSettingsTemplate);

}  // namespace

CParameterDataBaseInterfaceDlg::CParameterDataBaseInterfaceDlg(CParameterDatabaseModuleBase& module)
    : CDialog3d(StemwoodUiDLL, kTemplateId, nullptr), m_module(module) {}

CParameterDataBaseInterfaceDlg::~CParameterDataBaseInterfaceDlg() {
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

void CParameterDataBaseInterfaceDlg::Show() {
    if (GetSafeHwnd() != nullptr) {
        SetForegroundWindow();
        return;
    }
    if (Create(kTemplateId, nullptr))
        ShowWindow(SW_SHOW);
}

BOOL CParameterDataBaseInterfaceDlg::OnInitDialog() {
    m_databaseFile = m_module.DatabaseFile();
    m_cacheFolder = m_module.CachePath();
    m_openExclusively = m_module.OpenExclusively() ? 1 : 0;
    m_complainSilently = m_module.ComplainSilently() ? 1 : 0;
    m_cacheFilesOnly = m_module.UseDatabase() ? 0 : 1;
    CDialog3d::OnInitDialog();
    SetWindowText(m_module.UserIfName());
    m_fileEdit.EnableFileBrowseButton();
    m_folderEdit.EnableFolderBrowseButton();
    EnableRecache();
    // The groups and the fields widen with the dialog; the labels and the left check boxes stay
    // at the top left, the right ones and the re-cache buttons at the top right.
    for (int id : {IdDatabaseGroup, IdCacheGroup, IdDatabaseFile, IdCacheFolder})
        D3dLayoutChild(id, CEdges::TOP_LEFT_RIGHT());
    for (int id : {IdFileLabel, IdCacheLabel, IdOpenExclusively, IdCacheFilesOnly})
        D3dLayoutChild(id, CEdges::TOP_LEFT());
    for (int id : {IdComplainSilently, IdRecache, IdRecacheNow})
        D3dLayoutChild(id, CEdges::TOP_RIGHT());
    for (int id : {IDOK, IDCANCEL})
        D3dLayoutChild(id, CEdges::BOTTOM_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    return TRUE;
}

void CParameterDataBaseInterfaceDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdDatabaseFile, m_fileEdit);
    DDX_Control(pDX, IdCacheFolder, m_folderEdit);
    DDX_Text(pDX, IdDatabaseFile, m_databaseFile);
    DDX_Text(pDX, IdCacheFolder, m_cacheFolder);
    DDX_Check(pDX, IdOpenExclusively, m_openExclusively);
    DDX_Check(pDX, IdComplainSilently, m_complainSilently);
    DDX_Check(pDX, IdCacheFilesOnly, m_cacheFilesOnly);
}

void CParameterDataBaseInterfaceDlg::EnableRecache() {
    auto* box = static_cast<CButton*>(GetDlgItem(IdCacheFilesOnly));
    const BOOL enable = box != nullptr && box->GetCheck() == BST_CHECKED ? FALSE : TRUE;
    for (int id : {IdRecache, IdRecacheNow})
        if (CWnd* button = GetDlgItem(id))
            button->EnableWindow(enable);
}

BOOL CParameterDataBaseInterfaceDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED) {
        if (id == IdCacheFilesOnly) {
            EnableRecache();
            return TRUE;
        }
        if (id == IdRecache) {
            m_module.RecacheCurrentType();
            return TRUE;
        }
        if (id == IdRecacheNow) {
            CWaitCursor wait;
            m_module.RecacheAllTypes();
            return TRUE;
        }
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

void CParameterDataBaseInterfaceDlg::OnOK() {
    if (!UpdateData(TRUE))
        return;
    CString folder = m_cacheFolder;
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != L'\\' && folder[folder.GetLength() - 1] != L'/')
        folder += L'/';
    m_module.SetDatabaseFile(m_databaseFile);
    m_module.SetOpenExclusively(m_openExclusively != 0);
    m_module.SetComplainSilently(m_complainSilently != 0);
    m_module.SetCachePath(folder);
    m_module.SetUseDatabase(m_cacheFilesOnly == 0);
    DestroyWindow();
}

void CParameterDataBaseInterfaceDlg::OnCancel() { DestroyWindow(); }
