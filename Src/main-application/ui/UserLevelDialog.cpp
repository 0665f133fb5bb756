/*
 * Lets the user pick one of three levels in a modeless dialog and writes the choice to the
 * application sea. Opening reads the stored level into m_current, which stays the reference until
 * the next opening, while m_chosen follows the radio buttons. OK asks Decide only when the level
 * rises, then renews the stored password, stores the level and tells the host, in that order. The
 * static functions take the sea and the texts as arguments and need no window.
 */
#include "main-application/ui/UserLevelDialog.h"

#include "Fundrel/PasswordHash.h"
#include "main-application/ui/Modeless.h"
#include "main-application/ui/SonvaraStrings.h"

#include "Bellcove/RegistryKey.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "file-services/FileErrors.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"

namespace {

wchar_t const* const kLevelKey = L"CurrentUserLevel";
// Indexed by level. Slot 0 is null because operator has no password, so code must check for 1 or 2
// before using an element as a key.
wchar_t const* const kPasswordKeys[3] = {nullptr, L"UserLevelPassword1", L"UserLevelPassword2"};
// The level is saved at once only while the seas may be written.
constexpr int kWriteProtected = 2;

constexpr DWORD kEdit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;

// WS_GROUP on the first radio button opens the group and WS_GROUP on the read-only edit field ends
// it. The three buttons between exclude one another, and their order gives the index that
// DDX_Radio reads.
const DialogTemplate kUserLevelTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SHELLFONT,
    0,
    0,
    0,
    173,
    114,
    MAKEINTRESOURCEW(47046),
    L"MS Shell Dlg",
    8,
    {
        {WC_BUTTON, 0xFFFF, MAKEINTRESOURCEW(47047), WS_VISIBLE | BS_GROUPBOX, 7, 7, 159, 75},
        {WC_BUTTON, CUserLevelDialog::IdOperator, MAKEINTRESOURCEW(47048),
         WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 18, 23, 60, 10},
        {WC_BUTTON, CUserLevelDialog::IdMaintenance, MAKEINTRESOURCEW(47049), WS_VISIBLE | BS_AUTORADIOBUTTON, 18, 42,
         60, 10},
        {WC_BUTTON, CUserLevelDialog::IdAdministrator, MAKEINTRESOURCEW(47050), WS_VISIBLE | BS_AUTORADIOBUTTON, 18, 61,
         60, 10},
        {WC_EDIT, CUserLevelDialog::IdNoPassword, L"", kEdit | ES_READONLY | WS_GROUP, 88, 21, 65, 12},
        {WC_EDIT, CUserLevelDialog::IdPassword1, L"", kEdit | ES_PASSWORD, 88, 40, 65, 12},
        {WC_EDIT, CUserLevelDialog::IdPassword2, L"", kEdit | ES_PASSWORD, 88, 60, 65, 12},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(47052), WS_VISIBLE | WS_TABSTOP, 7, 93, 50, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(47002), WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 116, 93, 50, 14},
    }};
// Must stay below kUserLevelTemplate: objects of one source file are constructed in order of
// definition, and this one uses the template.
const platform::ui::DialogTemplateRegistration g_userLevelTemplate(CUserLevelDialog::kTemplateId, kUserLevelTemplate);

}  // namespace

CUserLevelDialog::CUserLevelDialog(IUserLevelHost* host, CWnd* parent) : CDialog(kTemplateId, parent), m_host(host) {}

CUserLevelDialog::~CUserLevelDialog() {
    // The dialog is modeless, so its window may still be open when the object goes.
    if (IsWindow())
        DestroyWindow();
}

int CUserLevelDialog::CurrentLevel(const CResourceSea* applicationSea) {
    CResourceEntry* entry = applicationSea != nullptr ? applicationSea->FindEntry(kLevelKey) : nullptr;
    return entry != nullptr ? entry->GetIntFb(0, 2) : 2;
}

std::optional<CString> CUserLevelDialog::InstallationDefaultPassword() {
    CRegistryKey key;
    CString value;
    // A missing key or value gives nullopt, which differs from an empty string: Decide refuses on
    // nullopt but compares an empty string with the typed text.
    if (!key.Open(L"Software\\Brenlo\\Sonvara") || !key.GetStringValue(value, L"DefaultUserLevelPassword"))
        return std::nullopt;
    return value;
}

CUserLevelDialog::Outcome CUserLevelDialog::Decide(const CResourceSea* applicationSea, int current, int chosen,
                                                   const CString& typed,
                                                   const std::optional<CString>& defaultPassword) {
    if (chosen == current)
        return Outcome::Unchanged;
    // Going from 2 to 0 ends here, without a look at the typed text or at any password.
    if (chosen < current)
        return Outcome::Granted;
    // Only a raise gets this far. The range check must precede the lookup below: a chosen level of
    // 3 would read past the end of kPasswordKeys.
    if (chosen < 1 || chosen > 2)
        return Outcome::Refused;
    // Example for level 2: an entry "UserLevelPassword2" replaces the default, which then no
    // longer counts. Without the entry the default is compared, and without either, expected stays
    // empty and the raise is refused.
    std::optional<CString> expected = defaultPassword;
    if (applicationSea != nullptr)
        if (CResourceEntry* entry = applicationSea->FindEntry(kPasswordKeys[chosen]))
            expected = entry->GetStringFb(0, L"");
    return expected && password_check::Matches(*expected, typed) ? Outcome::Granted : Outcome::Refused;
}

void CUserLevelDialog::UpgradeStoredPassword(CResourceSea* applicationSea, int level, const CString& typed) {
    if (applicationSea == nullptr || level < 1 || level > 2)
        return;
    CResourceEntry* entry = applicationSea->FindEntry(kPasswordKeys[level]);
    // No entry means that the installation's default was compared; it is not copied into the
    // project.
    if (entry == nullptr)
        return;
    CString stored = entry->GetStringFb(0, L"");
    // Renew works on the local copy, so the entry is written only when it reports a change.
    if (password_check::Renew(stored, typed))
        applicationSea->LookupSetString(kPasswordKeys[level], stored, 0);
}

void CUserLevelDialog::MarkPasswordsUsed() {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    for (int level = 1; level <= 2; ++level)
        if (CResourceEntry* entry = sea->FindEntry(kPasswordKeys[level]))
            entry->SetAccessed();
}

void CUserLevelDialog::ShowDialog() { modeless_dialog::Show(*this, m_open, kTemplateId); }

// Takes the same way as the Cancel button; without a window there is nothing to do.
void CUserLevelDialog::CloseDialog() {
    if (IsWindow())
        OnCancel();
}

void CUserLevelDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    // The index of the checked button is the level itself: IdOperator 0, IdMaintenance 1,
    // IdAdministrator 2.
    DDX_Radio(pDX, IdOperator, m_chosen);
    DDX_Text(pDX, IdPassword1, m_password1);
    DDX_Text(pDX, IdNoPassword, m_noPassword);
    DDX_Text(pDX, IdPassword2, m_password2);
}

BOOL CUserLevelDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    m_seaBase = m_host != nullptr ? m_host->SeaBase() : nullptr;
    m_current = CurrentLevel(m_seaBase != nullptr ? CSeaBase::ApplicationSea() : nullptr);
    // The members outlive the window, so a choice or password left from an earlier opening is
    // reset before UpdateData(FALSE) fills the controls.
    m_chosen = m_current;
    m_password1.Empty();
    m_password2.Empty();
    m_noPassword = SonvaraLoadString(sonvara_text::NoPassword);
    UpdateData(FALSE);
    EnablePasswordFields();
    return TRUE;
}

// Relies on m_chosen being up to date. At level 0 both fields are disabled.
void CUserLevelDialog::EnablePasswordFields() {
    if (CWnd* field = GetDlgItem(IdPassword1))
        field->EnableWindow(m_chosen == 1);
    if (CWnd* field = GetDlgItem(IdPassword2))
        field->EnableWindow(m_chosen == 2);
}

BOOL CUserLevelDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    // The range test needs the three radio ids to stay consecutive. Everything else, OK and Cancel
    // included, goes on to the base class.
    if (HIWORD(wParam) == BN_CLICKED && id >= IdOperator && id <= IdAdministrator) {
        UpdateData(TRUE);
        EnablePasswordFields();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CUserLevelDialog::OnOK() {
    if (!UpdateData(TRUE))
        return;
    // An unchanged level closes the dialog without writing to the sea or calling the host.
    if (m_chosen == m_current) {
        CloseWindow();
        return;
    }
    CResourceSea* sea = m_seaBase != nullptr ? CSeaBase::ApplicationSea() : nullptr;
    if (m_chosen > m_current) {
        const CString& typed = m_chosen == 1 ? m_password1 : m_password2;
        if (Decide(sea, m_current, m_chosen, typed, InstallationDefaultPassword()) != Outcome::Granted) {
            AfxMessageBox(SonvaraLoadString(sonvara_text::EnterPassword), MB_OK | MB_ICONERROR);
            // The window stays open and m_current is unchanged, so the user can type again.
            return;
        }
        UpgradeStoredPassword(sea, m_chosen, typed);
    }
    if (sea != nullptr) {
        // Stored before the host is called, because UpdateUserLevel applies this entry.
        sea->LookupSetInt(kLevelKey, m_chosen, 0);
        if (m_host != nullptr)
            m_host->UpdateUserLevel();
        // Operator level is kept at once, unless the seas are write-protected.
        if (m_chosen == 0 && CSeaBase::GlobalWriteProtectionStatus() < kWriteProtected)
            sea->UpdateFile();
    }
    CloseWindow();
}

void CUserLevelDialog::OnCancel() { CloseWindow(); }

void CUserLevelDialog::CloseWindow() {
    m_open = false;
    DestroyWindow();
}
