/*
 * Runs a modeless dialog over the project's preference files, with its state split between the
 * application sea and m_name. The sea holds the list of favourites and the name of the file in
 * use, while m_name mirrors the edit field through UpdateData. OnCommand routes list and button
 * events to handlers, which check the name, act on the preference sea or the disk, and then bring
 * the list box and edit field up to date. SwitchTo and the back-up and restore calls need only the
 * seas, not an open window.
 */
#include "main-application/ui/PreferencesManageDlg.h"

#include "main-application/ui/Modeless.h"
#include "main-application/ui/SonvaraStrings.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "file-services/FileNames.h"
#include "file-services/FileOperations.h"
#include "module-framework/CommandDispatcher.h"
#include "module-framework/CommandNames.h"

#include "platform/core/File.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"

#include <utility>

namespace {

// These strings are lookup keys in the application sea, so changing the spelling of one would lose
// touch with values already stored under it.
wchar_t const* const kPreferenceFile = L"PreferenceFile";
wchar_t const* const kFavourites = L"PrefencesFavourites";
wchar_t const* const kFixPositions = L"FixWindowPositions";
wchar_t const* const kLevelKey = L"CurrentUserLevel";
// Since both slashes are in the set, a new name that passes the check cannot lead into another
// folder.
wchar_t const* const kForbidden = L"\\/:*?\"<>|";

constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP;

// Positions are in dialog units. The static label must stay the first item, because
// FitLayoutToLanguage finds it as the first child window.
const DialogTemplate kFavouritesTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SHELLFONT,
    WS_EX_TOOLWINDOW | WS_EX_TOPMOST,
    0,
    0,
    145,
    187,
    MAKEINTRESOURCEW(47031),
    L"MS Shell Dlg",
    8,
    {
        {WC_STATIC, 0xFFFF, MAKEINTRESOURCEW(47032), WS_VISIBLE, 7, 7, 131, 11},
        {WC_LISTBOX, CPreferencesManageDlg::IdList, L"",
         WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_SORT | LBS_NOTIFY, 7, 18, 131, 86},
        {WC_BUTTON, 0xFFFF, MAKEINTRESOURCEW(47033), WS_VISIBLE | BS_GROUPBOX, 7, 106, 131, 51},
        {WC_EDIT, CPreferencesManageDlg::IdName, L"", kButton | WS_BORDER | ES_AUTOHSCROLL, 12, 118, 119, 12},
        {WC_BUTTON, CPreferencesManageDlg::IdCreate, MAKEINTRESOURCEW(47034), kButton, 12, 134, 50, 14},
        {WC_BUTTON, CPreferencesManageDlg::IdDelete, MAKEINTRESOURCEW(47035), kButton, 82, 134, 50, 14},
        {WC_BUTTON, CPreferencesManageDlg::IdSwitch, MAKEINTRESOURCEW(47036), kButton, 7, 166, 50, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(47002), kButton | BS_DEFPUSHBUTTON, 88, 166, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_favouritesTemplate(CPreferencesManageDlg::kTemplateId,
                                                                    kFavouritesTemplate);

CResourceSea* App() { return CSeaBase::ApplicationSea(); }

}  // namespace

CPreferencesManageDlg::CPreferencesManageDlg(CWnd* parent) : CDialog(kTemplateId, parent) {}

// The window goes here, while m_list and the other members still exist; they are destroyed only
// after this body ends.
CPreferencesManageDlg::~CPreferencesManageDlg() {
    if (IsWindow())
        DestroyWindow();
}

CString CPreferencesManageDlg::ProjectFolder() const {
    return FileIO::withSeparator(m_projectFolder.IsEmpty() ? CSeaBase::DefaultPath() : m_projectFolder);
}

void CPreferencesManageDlg::Attach(CSeaBase* seaBase, CCommandDispatcher* dispatcher) {
    m_seaBase = seaBase;
    m_dispatcher = dispatcher;
    if (seaBase != nullptr && App() != nullptr)
        if (CResourceEntry* entry = App()->FindEntry(kFavourites))
            entry->SetAccessed();
    // A closed dialog needs no refresh, as OnInitDialog fills the list on opening. Attaching null
    // to an open one empties the list and the name.
    if (m_open && IsWindow())
        RefreshList();
}

void CPreferencesManageDlg::ShowDialog() { modeless_dialog::Show(*this, m_open, kTemplateId); }

// SwitchTo sends 0 before the change of file and 1 after it; OnCreateNew sends 0 with "save" and
// then 2 with "done". Without a dispatcher nothing is sent and the callers carry on.
void CPreferencesManageDlg::Changing(unsigned long number, const wchar_t* text) const {
    if (m_dispatcher != nullptr)
        m_dispatcher->ProcessCommand(mcPreferencesChanging, number, nullptr, text);
}

void CPreferencesManageDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IdName, m_name);
}

void CPreferencesManageDlg::FitLayoutToLanguage() {
    // The German label takes two lines; the list starts below it.
    if (PRIMARYLANGID(platform::GetResourceLanguage()) != LANG_GERMAN)
        return;
    CWnd* label = GetWindow(GW_CHILD);
    CWnd* list = GetDlgItem(IdList);
    if (label == nullptr || list == nullptr || label == list)
        return;
    // The list gives up height so that its bottom edge stays put: 18 + 86 = 104 in the template,
    // 27 + 77 = 104 here. The group box at 106 therefore needs no move.
    for (const auto& [control, units] :
         {std::pair{label, CRect(7, 7, 7 + 131, 7 + 17)}, std::pair{list, CRect(7, 27, 7 + 131, 27 + 77)}}) {
        // MapDialogRect converts its argument to pixels in place, so it works on a copy of the
        // constant units.
        CRect place = units;
        MapDialogRect(&place);
        control->MoveWindow(place);
    }
}

BOOL CPreferencesManageDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // It belongs to no window, yet opens over the main window (over the screen without one).
    CWnd* main = AfxGetMainWnd();
    CenterWindow(main != this ? main : nullptr);
    FitLayoutToLanguage();
    // m_list must be bound to the control before RefreshList, which fills the list box through it.
    m_list.SubclassDlgItem(IdList, this);
    RefreshList();
    CResourceSea* sea = m_seaBase != nullptr ? App() : nullptr;
    // Without an attached sea the level counts as 2, so both buttons stay enabled; only level 0
    // turns off creating and deleting.
    const int level = sea != nullptr ? sea->LookupGetInt(kLevelKey, 0, 2) : 2;
    if (level == 0) {
        GetDlgItem(IdCreate)->EnableWindow(FALSE);
        GetDlgItem(IdDelete)->EnableWindow(FALSE);
    }
    return TRUE;
}

void CPreferencesManageDlg::RefreshList() {
    m_list.ResetContent();
    if (m_seaBase == nullptr || App() == nullptr) {
        m_name.Empty();
        UpdateData(FALSE);
        return;
    }
    {
        // The inner block ends this list object before the code below opens another on the same
        // key to append to it.
        const CResourceSea* sea = App();
        CResourceList list(sea, kFavourites);
        for (bool more = list.GotoHead(); more; more = list.GotoNext())
            m_list.AddString(list.GetCurrentLine()->GetStringFb(0, L""));
    }
    m_name = App()->LookupGetString(kPreferenceFile, 0, L"");
    // The file in use is always shown: if the favourites lack it, it is added to both the list box
    // and the stored list. The search ignores case, so "Wide.sea" is not added beside "wide.sea".
    if (!m_name.IsEmpty() && m_list.FindStringExact(-1, m_name) < 0) {
        m_list.AddString(m_name);
        App()->ReplaceNonList(kFavourites);
        CResourceList list(App(), kFavourites);
        list.AddLineTail()->SetText(m_name, 0);
    }
    UpdateData(FALSE);
    m_list.SelectString(-1, m_name);
}

// Returns false, with nothing sent or changed, when a sea is missing, the name is empty or already
// in use, or the file does not exist.
bool CPreferencesManageDlg::SwitchTo(const CString& name) {
    CResourceSea* sea = App();
    CResourceSea* preferences = CSeaBase::PreferenceSea();
    if (sea == nullptr || preferences == nullptr || name.IsEmpty() ||
        name == sea->LookupGetString(kPreferenceFile, 0, L""))
        return false;
    const CString path = ProjectFolder() + name;
    if (!FileIO::FileExists(path))
        return false;
    // With fixed window positions the modules get no message 0 before the change, and
    // ChangeFileBase receives false instead of true. Message 1 follows in both cases.
    if (!sea->LookupGetBool(kFixPositions, 0, false)) {
        Changing(0, nullptr);
        preferences->ChangeFileBase(path, true);
    } else
        preferences->ChangeFileBase(path, false);
    Changing(1, nullptr);
    // The name is stored last, since the test at the top compares against the file in use so far.
    sea->LookupSetString(kPreferenceFile, name, 0);
    return true;
}

void CPreferencesManageDlg::OnCreateNew() {
    UpdateData(TRUE);
    if (m_name.IsEmpty() || App() == nullptr || CSeaBase::PreferenceSea() == nullptr)
        return;
    // The extension is added before the duplicate check, so typing "Night" collides with a listed
    // "night.sea". A name that already has a dot, such as "Night.v2", is kept as typed.
    if (m_name.Find(L'.') < 0)
        m_name += L".sea";
    for (int i = 0; i < m_list.GetCount(); ++i) {
        CString entry;
        m_list.GetText(i, entry);
        if (entry.CompareNoCase(m_name) == 0) {
            AfxMessageBox(SonvaraLoadString(sonvara_text::NameInUse), MB_OK);
            return;
        }
    }
    if (m_name.FindOneOf(kForbidden) >= 0) {
        AfxMessageBox(SonvaraLoadString(sonvara_text::NameHasBadCharacters), MB_OK);
        return;
    }
    // Both messages go out before SaveAs, so that what the modules store in response can still
    // reach the new file.
    Changing(0, L"save");
    Changing(2, L"done");
    CSeaBase::PreferenceSea()->SaveAs(ProjectFolder() + m_name);
    App()->ReplaceNonList(kFavourites);
    CResourceList list(App(), kFavourites);
    list.AddLineTail()->SetText(m_name, 0);
    // The new file becomes the one in use, and RefreshList then reads this value back to select
    // its row.
    App()->LookupSetString(kPreferenceFile, m_name, 0);
    RefreshList();
}

void CPreferencesManageDlg::OnDeleteFile() {
    if (m_name.IsEmpty() || App() == nullptr)
        return;
    // The file in use is refused before the stored list or the disk is touched.
    if (m_name == App()->LookupGetString(kPreferenceFile, 0, L"")) {
        AfxMessageBox(SonvaraLoadString(sonvara_text::ActiveSettingsNotDeleted), MB_OK);
        return;
    }
    {
        CResourceList list(App(), kFavourites);
        if (list.GotoLine(m_name.GetString()))
            list.RemoveCurrent();
    }
    try {
        CFile::Remove(ProjectFolder() + m_name);
    } catch (CException* error) {
        wchar_t text[512] = {};
        error->GetErrorMessage(text, 512);
        // The exception was caught by pointer and is released here, after its text has been copied
        // out.
        error->Delete();
        AfxMessageBox(text, MB_OK | MB_ICONERROR);
        return;
    }
    const int entry = m_list.FindStringExact(-1, m_name);
    if (entry >= 0)
        m_list.DeleteString(static_cast<UINT>(entry));
    m_name.Empty();
    UpdateData(FALSE);
}

void CPreferencesManageDlg::OnSelChange() {
    const int selection = m_list.GetCurSel();
    // A negative index means that no row is selected; m_name then keeps its value.
    if (selection < 0)
        return;
    m_list.GetText(selection, m_name);
    UpdateData(FALSE);
}

void CPreferencesManageDlg::OnDoubleClick() {
    OnSelChange();
    // The result is ignored, so a double click closes the dialog even if nothing was switched, as
    // on the row already in use.
    SwitchTo(m_name);
    OnOK();
}

BOOL CPreferencesManageDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (id == IdList && code == LBN_SELCHANGE)
        OnSelChange();
    else if (id == IdList && code == LBN_DBLCLK)
        OnDoubleClick();
    else if (code == BN_CLICKED && id == IdCreate)
        OnCreateNew();
    else if (code == BN_CLICKED && id == IdDelete)
        OnDeleteFile();
    else if (code == BN_CLICKED && id == IdSwitch) {
        // The button reads the edit field first, so a typed name works as well as a selected one.
        UpdateData(TRUE);
        if (!m_name.IsEmpty())
            SwitchTo(m_name);
    } else
        return CDialog::OnCommand(wParam, lParam);
    return TRUE;
}

// Copies between the project folder and the given one, with toFolder choosing the direction. The
// file in use, empty names and files missing at the source are skipped without counting as
// failures.
bool CPreferencesManageDlg::CopyFavourites(const wchar_t* folder, bool toFolder) {
    CResourceSea* sea = App();
    if (sea == nullptr)
        return false;
    const CString inUse = sea->LookupGetString(kPreferenceFile, 0, L"");
    const CString other = FileIO::withSeparator(folder);
    const CResourceSea* readOnly = sea;
    CResourceList list(readOnly, kFavourites);
    for (bool more = list.GotoHead(); more; more = list.GotoNext()) {
        const CString name = list.GetCurrentLine()->GetStringFb(0, L"");
        if (name.IsEmpty() || name == inUse)
            continue;
        const CString source = (toFolder ? ProjectFolder() : other) + name;
        const CString target = (toFolder ? other : ProjectFolder()) + name;
        if (!FileIO::FileExists(source))
            continue;
        // FALSE lets the copy overwrite an existing target. The first failed copy ends the run,
        // and files copied before it stay in place.
        if (!CopyFileW(source, target, FALSE))
            return false;
    }
    return true;
}

bool CPreferencesManageDlg::BackupFiles(const wchar_t* folder) { return CopyFavourites(folder, true); }

bool CPreferencesManageDlg::RestoreFiles(const wchar_t* folder) { return CopyFavourites(folder, false); }

void CPreferencesManageDlg::CloseWindow() {
    m_open = false;
    // Releasing the control before its window is destroyed leaves m_list free to be bound again in
    // OnInitDialog the next time the dialog opens.
    if (m_list.GetSafeHwnd() != nullptr)
        m_list.UnsubclassWindow();
    DestroyWindow();
}

// The base handler is not called: a modeless dialog ends by destroying its window, not by ending a
// modal loop.
void CPreferencesManageDlg::OnOK() { CloseWindow(); }

void CPreferencesManageDlg::OnCancel() { CloseWindow(); }
