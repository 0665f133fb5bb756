#include "production-database/ui/ProdDbCollectorWindow.h"

#include "production-database/ui/HolletUiLibrary.h"

#include "production-database/HolletLibrary.h"
#include "production-database/ProdDbCollectorDialog.h"

#include "Bellcove/SeaBase.h"
#include "file-services/FileNames.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Icons.h"

namespace {

constexpr UINT kCollectorLabel = 0xFFFF;
constexpr DWORD kCollectorButton = WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kCollectorCheck = BS_AUTOCHECKBOX | kCollectorButton;
constexpr DWORD kCollectorEdit = WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL;
constexpr DWORD kCollectorShown = WS_BORDER | WS_VISIBLE | ES_READONLY | ES_AUTOHSCROLL;
constexpr UINT kTextLogFolder = 39;
constexpr UINT kTextInbox = 40;

using W = CProdDbCollectorWindow;

const DialogTemplate kCollectorTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    300,
    246,
    MAKEINTRESOURCEW(54104),
    L"MS Sans Serif",
    8,
    {
        {WC_STATIC, kCollectorLabel, MAKEINTRESOURCEW(54105), WS_VISIBLE, 7, 9, 80, 8},
        {WC_EDIT, W::IdInbox, L"", kCollectorEdit, 90, 7, 180, 12},
        {WC_BUTTON, W::IdChooseInbox, MAKEINTRESOURCEW(54106), kCollectorButton, 274, 7, 19, 12},
        {WC_STATIC, kCollectorLabel, MAKEINTRESOURCEW(54107), WS_VISIBLE, 7, 24, 80, 8},
        {WC_EDIT, W::IdLastFile, L"", kCollectorShown, 90, 22, 203, 12},
        {PROGRESS_CLASS, W::IdFileProgress, L"", WS_BORDER | WS_VISIBLE, 7, 39, 286, 8},
        {PROGRESS_CLASS, W::IdEntryProgress, L"", WS_BORDER | WS_VISIBLE, 7, 50, 286, 8},
        {WC_BUTTON, kCollectorLabel, MAKEINTRESOURCEW(54108), BS_GROUPBOX | WS_VISIBLE, 7, 62, 286, 54},
        {WC_EDIT, W::IdType, L"", kCollectorShown, 14, 74, 90, 12},
        {WC_EDIT, W::IdSerial, L"", kCollectorShown, 108, 74, 120, 12},
        {WC_EDIT, W::IdRepetition, L"", kCollectorShown, 232, 74, 54, 12},
        {WC_EDIT, W::IdBench, L"", kCollectorShown, 14, 94, 90, 12},
        {WC_EDIT, W::IdTime, L"", kCollectorShown, 108, 94, 120, 12},
        {WC_EDIT, W::IdResult, L"", kCollectorShown, 232, 94, 54, 12},
        {WC_BUTTON, W::IdKeepInBackup, MAKEINTRESOURCEW(54109), kCollectorCheck, 7, 122, 286, 10},
        {WC_BUTTON, W::IdKeepInGarbage, MAKEINTRESOURCEW(54110), kCollectorCheck, 7, 135, 286, 10},
        {WC_STATIC, kCollectorLabel, MAKEINTRESOURCEW(54111), WS_VISIBLE, 7, 151, 180, 8},
        {WC_EDIT, W::IdArchivesPerRound, L"", kCollectorEdit, 190, 149, 40, 12},
        {WC_BUTTON, W::IdWriteLogBook, MAKEINTRESOURCEW(54112), kCollectorCheck, 7, 167, 110, 10},
        {WC_EDIT, W::IdLogFolder, L"", kCollectorEdit, 120, 166, 150, 12},
        {WC_BUTTON, W::IdChooseLogFolder, MAKEINTRESOURCEW(54106), kCollectorButton, 274, 166, 19, 12},
        {WC_STATIC, kCollectorLabel, MAKEINTRESOURCEW(54113), WS_VISIBLE, 7, 185, 180, 8},
        {WC_EDIT, W::IdCodePage, L"", kCollectorEdit, 190, 183, 40, 12},
        {WC_BUTTON, W::IdPause, MAKEINTRESOURCEW(54114), kCollectorCheck, 7, 202, 60, 10},
        {WC_BUTTON, W::IdVerbose, L"", BS_ICON | kCollectorButton, 240, 199, 20, 16},
        {WC_BUTTON, W::IdDatabaseSettings, MAKEINTRESOURCEW(54115), kCollectorButton, 7, 225, 100, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(54102), BS_DEFPUSHBUTTON | kCollectorButton, 189, 225, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(54116), kCollectorButton, 243, 225, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_collectorTemplate(CProdDbCollectorWindow::kTemplateId,
                                                                   kCollectorTemplate);

// Tool tips of the "Letzte Daten" fields and their texts.
const std::pair<int, UINT> kToolTips[] = {{W::IdRepetition, 47}, {W::IdBench, 16}, {W::IdSerial, 12},
                                          {W::IdType, 15},       {W::IdTime, 13},  {W::IdResult, 17}};

}  // namespace

CProdDbCollectorWindow::CProdDbCollectorWindow(CProdDbCollectorDialog& values)
    : CDialog3d(HolletUiDLL, kTemplateId), m_values(values) {}

CProdDbCollectorWindow::~CProdDbCollectorWindow() { Close(); }

bool CProdDbCollectorWindow::Show() {
    if (IsWindow()) {
        BringWindowToTop();
        return true;
    }
    return DisplayDialog() != 0 && IsWindow();
}

void CProdDbCollectorWindow::Close() {
    if (IsWindow())
        DestroyWindow();
}

void CProdDbCollectorWindow::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdFileProgress, m_fileProgress);
    DDX_Control(pDX, IdEntryProgress, m_entryProgress);
    DDX_Text(pDX, IdResult, m_values.m_resultText);
    DDX_Text(pDX, IdInbox, m_values.m_inboxText);
    DDX_Text(pDX, IdLastFile, m_values.m_lastProcessedFile);
    DDX_Text(pDX, IdRepetition, m_values.m_repetition);
    DDX_Text(pDX, IdBench, m_values.m_bench);
    DDX_Text(pDX, IdSerial, m_values.m_serial);
    DDX_Text(pDX, IdType, m_values.m_type);
    DDX_Text(pDX, IdTime, m_values.m_time);
    DDX_Check(pDX, IdKeepInBackup, m_values.m_keepInBackup);
    DDX_Text(pDX, IdArchivesPerRound, m_values.m_archivesPerRound);
    DDX_Text(pDX, IdLogFolder, m_values.m_logFolder);
    DDX_Check(pDX, IdWriteLogBook, m_values.m_writeLogBook);
    DDX_Check(pDX, IdKeepInGarbage, m_values.m_keepInGarbage);
    DDX_Check(pDX, IdPause, m_values.m_pause);
    DDX_Text(pDX, IdCodePage, m_values.m_codePage);
}

BOOL CProdDbCollectorWindow::OnInitDialog() {
    const HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(HolletUiDLL.hResource);
    CDialog3d::OnInitDialog();
    if (!m_values.DialogTitle().IsEmpty())
        SetWindowText(m_values.DialogTitle());
    if (auto* verbose = static_cast<CButton*>(GetDlgItem(IdVerbose)))
        verbose->SetIcon(LoadIcon(nullptr, IDI_INFORMATION));
    EnableLogFolder();
    Refresh();
    if (CWnd* codePage = GetDlgItem(IdCodePage))
        codePage->EnableWindow(FALSE);
    if (m_toolTips.Create(this))
        for (const auto& [id, text] : kToolTips)
            if (CWnd* control = GetDlgItem(id))
                m_toolTips.AddTool(control, HolletLoadString(text));
    m_values.ClearSettingsChanged();
    AfxSetResourceHandle(previous);
    return TRUE;
}

void CProdDbCollectorWindow::Refresh() {
    if (!IsWindow())
        return;
    UpdateData(FALSE);
    m_fileProgress.SetRange(0, static_cast<short>(m_values.FileProgressRange()));
    m_fileProgress.SetStep(1);
    m_fileProgress.SetPos(m_values.FileProgressPosition());
    m_entryProgress.SetRange(0, static_cast<short>(m_values.EntryProgressRange()));
    m_entryProgress.SetStep(1);
    m_entryProgress.SetPos(m_values.EntryProgressPosition());
}

BOOL CProdDbCollectorWindow::PreTranslateMessage(MSG* pMsg) {
    if (m_toolTips.m_hWnd != nullptr)
        m_toolTips.RelayEvent(pMsg);
    return CDialog3d::PreTranslateMessage(pMsg);
}

void CProdDbCollectorWindow::EnableLogFolder() {
    const BOOL on = IsDlgButtonChecked(IdWriteLogBook) == BST_CHECKED ? TRUE : FALSE;
    for (int id : {int(IdLogFolder), int(IdChooseLogFolder)})
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(on);
}

CString CProdDbCollectorWindow::FolderAfterChoice(const CString& text, const CString& chosen) {
    CString folder = chosen.IsEmpty() ? text : FileIO::withSeparator(chosen);
    FileIO::makePathRelative(folder, CSeaBase::DefaultPath());
    return folder;
}

void CProdDbCollectorWindow::ChooseFolder(CString& text, UINT titleId) {
    UpdateData(TRUE);
    CString start = text;
    FileIO::makePathAbsolute(start, CSeaBase::DefaultPath());
    const CString title = HolletLoadString(titleId) + L":";
    wchar_t display[MAX_PATH] = {};
    BROWSEINFOW browse{};
    browse.hwndOwner = m_hWnd;
    browse.pszDisplayName = display;
    browse.lpszTitle = title;
    browse.ulFlags = BIF_RETURNONLYFSDIRS;
    browse.lpfn = [](HWND window, UINT message, LPARAM, LPARAM data) -> int {
        if (message == BFFM_INITIALIZED)
            ::SendMessage(window, BFFM_SETSELECTION, TRUE, data);
        return 0;
    };
    browse.lParam = reinterpret_cast<LPARAM>(start.GetString());
    CString chosen;
    if (PIDLIST_ABSOLUTE item = SHBrowseForFolderW(&browse)) {
        wchar_t path[MAX_PATH] = {};
        if (SHGetPathFromIDListW(item, path))
            chosen = path;
        ILFree(item);
    }
    text = FolderAfterChoice(start, chosen);
    UpdateData(FALSE);
}

void CProdDbCollectorWindow::OnOK() {
    if (!UpdateData(TRUE))
        return;
    m_values.OnOK();
    Close();
}

void CProdDbCollectorWindow::OnCancel() {
    m_values.OnCancel();
    Close();
}

BOOL CProdDbCollectorWindow::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) != BN_CLICKED)
        return CDialog3d::OnCommand(wParam, lParam);
    switch (LOWORD(wParam)) {
    case IdVerbose: m_values.ToggleVerbose(); break;
    case IdKeepInBackup: m_values.m_keepInBackup = IsDlgButtonChecked(IdKeepInBackup) == BST_CHECKED; break;
    case IdKeepInGarbage: m_values.m_keepInGarbage = IsDlgButtonChecked(IdKeepInGarbage) == BST_CHECKED; break;
    case IdPause: m_values.m_pause = IsDlgButtonChecked(IdPause) == BST_CHECKED; break;
    case IdDatabaseSettings: m_values.OpenDatabaseSettings(); break;
    case IdWriteLogBook:
        m_values.m_writeLogBook = IsDlgButtonChecked(IdWriteLogBook) == BST_CHECKED;
        EnableLogFolder();
        break;
    case IdChooseLogFolder:
        ChooseFolder(m_values.m_logFolder, kTextLogFolder);
        m_values.StartNewLogFile();
        break;
    case IdChooseInbox: ChooseFolder(m_values.m_inboxText, kTextInbox); break;
    default: return CDialog3d::OnCommand(wParam, lParam);
    }
    return TRUE;
}
