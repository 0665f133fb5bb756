/*
 * Holds three modal dialogs for the result database, covering query options, connection settings
 * and archive search paths, and offers them to the rest of the library. Their layouts are tables
 * registered at start-up under template ids, which the constructors pass to CDialog3d. Library
 * code without windows of its own reaches the dialogs through the FenmarkWindows hook, implemented
 * here by Windows. The connection and search path dialogs work on a copy of the caller's data, and
 * the hook copies the result back only after OK, so Cancel changes nothing for the caller.
 */
#include "databases/ui/ResultDbDialogs.h"

#include "databases/ui/FenmarkUiLibrary.h"

#include "databases/FenmarkLibrary.h"
#include "databases/FenmarkWindows.h"

#include "dialog-toolkit/ui/FolderDialog.h"

#include "platform/core/HookRegistration.h"
#include "platform/core/LibraryStrings.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ListBox.h"

#include <optional>

namespace {

constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kDefault = BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE;

using O = CResultDbQueryOptionsDialog;
// Each control row gives class, id, text, style, x, y, width and height. Texts made with
// MAKEINTRESOURCEW are resource numbers and not pointers to characters. An id used in
// DoDataExchange needs its control here, or the exchange has nothing to work on.
const DialogTemplate kOptions{WS_POPUP | WS_CAPTION | WS_SYSMENU,
                              0,
                              0,
                              0,
                              260,
                              196,
                              MAKEINTRESOURCEW(52900),
                              nullptr,
                              0,
                              {
                                  {WC_BUTTON, O::IdBaseTypes, MAKEINTRESOURCEW(52901), kCheck, 7, 7, 240, 10},
                                  {WC_STATIC, 2000, MAKEINTRESOURCEW(52902), WS_VISIBLE, 7, 24, 130, 10},
                                  {WC_EDIT, O::IdDelay, L"", kEdit, 140, 22, 40, 12},
                                  {WC_STATIC, 2001, MAKEINTRESOURCEW(52903), WS_VISIBLE, 184, 24, 70, 10},
                                  {WC_STATIC, 2002, MAKEINTRESOURCEW(52904), WS_VISIBLE, 7, 42, 150, 10},
                                  {WC_EDIT, O::IdThreshold, L"", kEdit, 160, 40, 40, 12},
                                  {WC_STATIC, 2003, MAKEINTRESOURCEW(52905), WS_VISIBLE, 204, 42, 54, 10},
                                  {WC_STATIC, 2004, MAKEINTRESOURCEW(52906), WS_VISIBLE, 7, 60, 246, 10},
                                  {WC_BUTTON, O::IdSerialColumn, MAKEINTRESOURCEW(52907), kCheck, 14, 74, 100, 10},
                                  {WC_BUTTON, O::IdTypeColumn, MAKEINTRESOURCEW(52908), kCheck, 14, 86, 100, 10},
                                  {WC_BUTTON, O::IdBenchColumn, MAKEINTRESOURCEW(52909), kCheck, 14, 98, 100, 10},
                                  {WC_BUTTON, O::IdVerdictColumn, MAKEINTRESOURCEW(52910), kCheck, 130, 74, 100, 10},
                                  {WC_BUTTON, O::IdRepetitionColumn, MAKEINTRESOURCEW(52911), kCheck, 130, 86, 100, 10},
                                  {WC_BUTTON, O::IdKindColumn, MAKEINTRESOURCEW(52912), kCheck, 130, 98, 100, 10},
                                  {WC_BUTTON, 2005, MAKEINTRESOURCEW(52913), BS_GROUPBOX | WS_VISIBLE, 7, 116, 246, 34},
                                  {WC_STATIC, 2006, MAKEINTRESOURCEW(52914), WS_VISIBLE, 14, 132, 140, 10},
                                  {WC_EDIT, O::IdTimeShift, L"", kEdit, 160, 130, 40, 12},
                                  {WC_BUTTON, IDOK, MAKEINTRESOURCEW(52915), kDefault, 140, 174, 50, 14},
                                  {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(52916), kButton, 200, 174, 50, 14},
                              }};
// Objects in one source file are initialised from top to bottom, so the registration has to stay
// below the template it refers to. The same holds for the two further down.
const platform::ui::DialogTemplateRegistration g_options(O::kTemplateId, kOptions);

using C = CResultDbConnectionDialog;
// ES_PASSWORD only masks what is shown; DoDataExchange still moves the real text.
const DialogTemplate kConnection{WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                 0,
                                 0,
                                 0,
                                 255,
                                 110,
                                 MAKEINTRESOURCEW(52917),
                                 nullptr,
                                 0,
                                 {
                                     {WC_STATIC, 1012, MAKEINTRESOURCEW(52918), WS_VISIBLE, 7, 9, 118, 10},
                                     {WC_EDIT, C::IdServer, L"", kEdit, 128, 7, 120, 12},
                                     {WC_STATIC, 1005, MAKEINTRESOURCEW(52919), WS_VISIBLE, 7, 25, 118, 10},
                                     {WC_EDIT, C::IdDatabase, L"", kEdit, 128, 23, 120, 12},
                                     {WC_STATIC, 1008, MAKEINTRESOURCEW(52920), WS_VISIBLE, 7, 41, 118, 10},
                                     {WC_EDIT, C::IdUser, L"", kEdit, 128, 39, 120, 12},
                                     {WC_STATIC, 1014, MAKEINTRESOURCEW(52921), WS_VISIBLE, 7, 57, 118, 10},
                                     {WC_EDIT, C::IdPassword, L"", kEdit | ES_PASSWORD, 128, 55, 120, 12},
                                     {WC_BUTTON, C::IdTest, MAKEINTRESOURCEW(52922), kButton, 7, 89, 80, 14},
                                     {WC_BUTTON, IDOK, MAKEINTRESOURCEW(52915), kDefault, 138, 89, 50, 14},
                                     {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(52923), kButton, 198, 89, 50, 14},
                                 }};
const platform::ui::DialogTemplateRegistration g_connection(C::kTemplateId, kConnection);

using A = CArchiveSearchPathsDialog;
// The list has no LBS_SORT, because the order of the search paths matters: AddString must append
// at the end and OnMove must be able to place an entry. LBS_NOTIFY is needed for the LBN_SELCHANGE
// that OnCommand handles.
const DialogTemplate kSearchPaths{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    260,
    160,
    MAKEINTRESOURCEW(52924),
    nullptr,
    0,
    {
        {WC_LISTBOX, A::IdList, L"", LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 7, 7, 190, 110},
        {WC_EDIT, A::IdEntry, L"", kEdit, 7, 121, 172, 12},
        {WC_BUTTON, A::IdBrowse, MAKEINTRESOURCEW(52925), kButton, 181, 120, 16, 14},
        {WC_BUTTON, A::IdNew, MAKEINTRESOURCEW(52926), kButton, 203, 7, 50, 14},
        {WC_BUTTON, A::IdRemove, MAKEINTRESOURCEW(52927), kButton, 203, 25, 50, 14},
        {WC_BUTTON, A::IdUp, MAKEINTRESOURCEW(52928), kButton, 203, 43, 50, 14},
        {WC_BUTTON, A::IdDown, MAKEINTRESOURCEW(52929), kButton, 203, 61, 50, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(52915), kDefault, 143, 139, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(52930), kButton, 203, 139, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_searchPaths(A::kTemplateId, kSearchPaths);

// A folder ending with a separator (an empty one stays empty).
CString WithSeparator(CString folder) {
    // The test for an empty text comes first, since the index of the last character would
    // otherwise be -1. "data" becomes "data/", while "data/" and "data\" stay as they are.
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != L'/' && folder[folder.GetLength() - 1] != L'\\')
        folder += L'/';
    return folder;
}

// The library's questions answered by these windows.
class Windows : public FenmarkWindows {
public:
    bool AskConnectionSettings(CResultDbConnectionInfo& info) override {
        CResultDbConnectionDialog dialog(&info);
        if (dialog.DoModal() != IDOK)
            return false;
        // The dialog edits its own copy, so info keeps its old settings after Cancel, even if the
        // test button was used.
        info = dialog.Info();
        return true;
    }
    bool OrganiseSearchPaths(CStringList& paths) override {
        CArchiveSearchPathsDialog dialog(&paths);
        if (dialog.DoModal() != IDOK)
            return false;
        // The dialog took its copy of the paths when it was constructed, so emptying the caller's
        // list here loses nothing.
        paths.RemoveAll();
        paths.AddTail(&dialog.SearchPaths());
        return true;
    }
    bool PickFolder(const CString& title, const CString& initialFolder, CString& folder) override {
        // The start folder is set on the class, before the picker object exists. The output folder
        // is written only after OK.
        CFolderDialog::SetInitialDir(initialFolder);
        CFolderDialog picker(nullptr);
        picker.SetTitleMessage(title);
        if (picker.DoModal() != IDOK)
            return false;
        folder = picker.GetPathName();
        return true;
    }
    // The cursor lasts as long as the CWaitCursor object lives, so it is kept in a member between
    // calls. Requests do not nest: after two calls with true, a single false ends it.
    void ShowWaitCursor(bool shown) override {
        if (shown && !m_wait)
            m_wait.emplace();
        else if (!shown)
            m_wait.reset();
    }

private:
    std::optional<CWaitCursor> m_wait;
};

// Registers Windows while the library's static objects are set up; OnBrowse below asks for its
// folder picker through the same interface.
const platform::HookRegistration<Windows, FenmarkWindowsHook> g_windows;

}  // namespace

// CResultDbQueryOptionsDialog

CResultDbQueryOptionsDialog::CResultDbQueryOptionsDialog(CWnd* parent) : CDialog3d(FenmarkUiDLL, kTemplateId, parent) {
    SetDialogTitle(platform::LoadLibraryOwnString(52900));
}

INT_PTR CResultDbQueryOptionsDialog::DoModal() { return CDialog3d::DoModal(); }

// Each line works in both directions: it fills the control from the member when the dialog opens
// and reads it back when the data is saved.
void CResultDbQueryOptionsDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Check(pDX, IdBaseTypes, m_queryByBaseTypes);
    DDX_Text(pDX, IdTimeShift, m_timeShift);
    DDX_Text(pDX, IdThreshold, m_listThreshold);
    DDX_Check(pDX, IdVerdictColumn, m_verdictColumn);
    DDX_Check(pDX, IdRepetitionColumn, m_repetitionColumn);
    DDX_Check(pDX, IdBenchColumn, m_benchColumn);
    DDX_Check(pDX, IdTypeColumn, m_typeColumn);
    DDX_Check(pDX, IdKindColumn, m_kindColumn);
    DDX_Check(pDX, IdSerialColumn, m_serialColumn);
    DDX_Text(pDX, IdDelay, m_requeryDelay);
}

// CResultDbConnectionDialog

CResultDbConnectionDialog::CResultDbConnectionDialog(const CResultDbConnectionInfo* info, CWnd* parent)
    : CDialog3d(FenmarkUiDLL, kTemplateId, parent) {
    // Without info the dialog starts from a default-constructed connection.
    if (info)
        m_info = *info;
    SetDialogTitle(platform::LoadLibraryOwnString(52917));
}

BOOL CResultDbConnectionDialog::OnInitDialog() {
    // The members are filled before the base call, because CDialog's OnInitDialog runs the data
    // exchange that puts them into the edits. Filled later, they would leave the edits without the
    // current settings.
    m_server = m_info.Server();
    m_database = m_info.Database();
    m_user = m_info.User();
    m_password = m_info.Password();
    CDialog3d::OnInitDialog();
    return TRUE;
}

void CResultDbConnectionDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Text(pDX, IdServer, m_server);
    DDX_Text(pDX, IdDatabase, m_database);
    DDX_Text(pDX, IdUser, m_user);
    DDX_Text(pDX, IdPassword, m_password);
}

BOOL CResultDbConnectionDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The notification code is checked as well, so only a real click starts the test. TRUE tells
    // the framework that the command is handled.
    if (LOWORD(wParam) == IdTest && HIWORD(wParam) == BN_CLICKED) {
        OnTestConnection();
        return TRUE;
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

void CResultDbConnectionDialog::OnOK() {
    // If the exchange fails, the dialog stays open and m_info keeps its previous settings.
    if (!UpdateData(TRUE))
        return;
    m_info.Set(m_server, m_database, m_user, m_password);
    // The dialog is closed directly because the data has already been exchanged; the base OnOK
    // would do that a second time.
    EndDialog(IDOK);
}

void CResultDbConnectionDialog::OnTestConnection() {
    if (!UpdateData(TRUE))
        return;
    // The test runs with what is in the edits now, not with the settings the dialog was opened
    // with. Only the dialog's copy is changed.
    m_info.Set(m_server, m_database, m_user, m_password);
    m_info.TestConnection(true);
    // A message box is shown from here for success only.
    if (m_info.ConnectionOK())
        AfxMessageBox(FenmarkLoadString(1024), MB_ICONINFORMATION);
}

// CArchiveSearchPathsDialog

CArchiveSearchPathsDialog::CArchiveSearchPathsDialog(const CStringList* paths, CWnd* parent)
    : CDialog3d(FenmarkUiDLL, kTemplateId, parent) {
    if (paths)
        m_paths.AddTail(paths);
    SetDialogTitle(platform::LoadLibraryOwnString(52924));
}

BOOL CArchiveSearchPathsDialog::OnInitDialog() {
    CDialog3d::OnInitDialog();
    // The list control exists only after the base call has run, and m_list must be attached to it
    // before entries can be added.
    m_list.SubclassDlgItem(IdList, this);
    // GetNext returns the entry at the position and moves on; the position becomes null after the
    // last one. An empty list has a null head, so the loop does not run.
    for (POSITION at = m_paths.GetHeadPosition(); at;)
        m_list.AddString(m_paths.GetNext(at));
    return TRUE;
}

BOOL CArchiveSearchPathsDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case IdBrowse: OnBrowse(); return TRUE;
    case IdNew: OnNew(); return TRUE;
    case IdRemove: OnRemove(); return TRUE;
    case IdUp: OnMove(-1); return TRUE;
    case IdDown: OnMove(1); return TRUE;
    case IdList:
        // Selecting an entry copies it into the edit, where it can be changed and added with the
        // New button. Other notifications of the list go on to the base class.
        if (HIWORD(wParam) == LBN_SELCHANGE && m_list.GetCurSel() >= 0) {
            CString text;
            m_list.GetText(m_list.GetCurSel(), text);
            SetDlgItemText(IdEntry, text);
            return TRUE;
        }
        break;
    default: break;
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

// The chosen folder replaces the selected entry, or becomes a new one at the end.
void CArchiveSearchPathsDialog::OnBrowse() {
    // The selection is read before the picker opens; -1 means that nothing is selected.
    const int selected = m_list.GetCurSel();
    FenmarkWindows* windows = CurrentFenmarkWindows();
    CString folder;
    // Without registered windows, or after Cancel in the picker, the list and the edit stay
    // unchanged.
    if (!windows ||
        !windows->PickFolder(FenmarkLoadString(1027), FenmarkInstallationSetting(L"ArchiveFolder", L""), folder))
        return;
    folder = WithSeparator(folder);
    if (selected < 0 || selected >= m_list.GetCount()) {
        m_list.SetCurSel(m_list.AddString(folder));
    } else {
        // A list box cannot change the text of an entry, so it is deleted and inserted again at
        // the same index. This also works for the last one: with three entries, deleting index 2
        // leaves two, and inserting at 2 appends. Deleting drops the selection, so it is set
        // again.
        m_list.DeleteString(static_cast<UINT>(selected));
        m_list.InsertString(selected, folder);
        m_list.SetCurSel(selected);
    }
    SetDlgItemText(IdEntry, folder);
}

void CArchiveSearchPathsDialog::OnNew() {
    CString text;
    GetDlgItemText(IdEntry, text);
    // The text goes in as typed; a missing separator is added in OnOK. The new entry is selected
    // so that it can be moved at once.
    m_list.SetCurSel(m_list.AddString(text));
}

void CArchiveSearchPathsDialog::OnRemove() {
    const int selected = m_list.GetCurSel();
    // After deleting, no entry is selected, so another click does nothing until the user selects
    // one again.
    if (selected >= 0)
        m_list.DeleteString(static_cast<UINT>(selected));
}

void CArchiveSearchPathsDialog::OnMove(int step) {
    const int selected = m_list.GetCurSel();
    const int target = selected + step;
    // The check of selected is needed besides that of target: with no selection, moving down gives
    // -1 + 1 = 0, which looks like a valid place. Moving the first entry up gives -1, and moving
    // the last of three down gives 3; both are ignored.
    if (selected < 0 || target < 0 || target >= m_list.GetCount())
        return;
    CString text;
    // The text is fetched before the entry is deleted. The target index needs no correction:
    // moving B down in A, B, C leaves A, C, and inserting at 2 gives A, C, B; moving it up inserts
    // at 0 and gives B, A, C.
    m_list.GetText(selected, text);
    m_list.DeleteString(static_cast<UINT>(selected));
    m_list.InsertString(target, text);
    m_list.SetCurSel(target);
}

void CArchiveSearchPathsDialog::OnOK() {
    if (!UpdateData(TRUE))
        return;
    // The list box holds the edited order, so the paths are rebuilt from it from top to bottom.
    m_paths.RemoveAll();
    for (int i = 0; i < m_list.GetCount(); ++i) {
        CString text;
        m_list.GetText(i, text);
        // The separator is added before the search for duplicates, so "D:/a" and "D:/a/" count as
        // one path. The first of them keeps its place and later ones are dropped.
        text = WithSeparator(text);
        if (m_paths.Find(text) == nullptr)
            m_paths.AddTail(text);
    }
    EndDialog(IDOK);
}
