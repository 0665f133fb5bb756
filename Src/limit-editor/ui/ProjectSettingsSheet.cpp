/*
 * Builds a tabbed sheet whose three pages share one CProjectSettingsValues, owned by the sheet and
 * held by the pages as a reference. Run loads those values from the document first; the pages then
 * turn them into fields or list rows when their windows are created. Edits mark a page as
 * modified, and each OnApply carries its fields or cells back. Run hands the values to the
 * document once the modal loop has ended with OK and something has changed. On cancel, the OnReset
 * of the measurements and databases pages brings their fields back. The dialog templates are
 * registered during static initialisation, because a page names its template by number alone.
 */
#include "limit-editor/ui/ProjectSettingsSheet.h"

#include "limit-editor/KestrimDoc.h"
#include "limit-editor/ui/KestrimUiStrings.h"

#include "Bellcove/SeaBase.h"
#include "databases/VyrParamDbServices.h"

#include "platform/core/LibraryStrings.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Icons.h"

IMPLEMENT_DYNAMIC(CProjectSettingsPpEditing, CMFCPropertyPage)
IMPLEMENT_DYNAMIC(CProjectSettingsPpMeasurements, CMFCPropertyPage)
IMPLEMENT_DYNAMIC(CProjectSettingsPpDatabases, CMFCPropertyPage)
IMPLEMENT_DYNAMIC(CProjectSettingsPropSheet, CPropertySheet3d)

namespace {

using EditingPage = CProjectSettingsPpEditing;
using MeasurementsPage = CProjectSettingsPpMeasurements;
using DatabasesPage = CProjectSettingsPpDatabases;

// Without WS_VISIBLE, since the sheet decides which page is on view. DS_CONTROL lets the Tab key
// move between the page's controls and those of the sheet around it.
constexpr DWORD kSettingsPage = WS_CHILD | DS_CONTROL;
constexpr DWORD kSettingsEdit = WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL;
constexpr DWORD kSettingsLabel = WS_VISIBLE;
constexpr DWORD kSettingsCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kSettingsGroup = BS_GROUPBOX | WS_VISIBLE;
// First argument of GetName when an instrument number is turned into its name.
constexpr unsigned kSettingsInstrumentNames = 1;
// Starting widths only: OnInitDialog sizes the columns again after the rows are in.
constexpr int kSettingsNameWidth = 60;
constexpr int kSettingsStepWidth = 20;
constexpr int kSettingsNavigationWidth = 120;
// The look with the pages as tabs above (look number 3).
constexpr auto kSettingsLook = static_cast<CMFCPropertySheet::PropSheetLook>(3);

// The result is a resource number packed into a pointer, not readable text. It may go into a
// template, but must not be dereferenced or formatted; SettingsUiText loads the real string.
const wchar_t* SettingsText(UINT id) { return MAKEINTRESOURCEW(id); }

// Position and size are in dialog units. The list ends at 20 + 133 = 153 of 160 down and 7 + 226 =
// 233 of 240 across, so a margin of 7 remains on both sides; keep the sums when moving a control.
const DialogTemplate kEditingTemplate{
    kSettingsPage,
    0,
    0,
    0,
    240,
    160,
    MAKEINTRESOURCEW(52017),
    L"MS Shell Dlg",
    8,
    {
        {WC_STATIC, 1000, MAKEINTRESOURCEW(52018), kSettingsLabel, 7, 7, 226, 10},
        {WC_LISTVIEW, EditingPage::IdList, L"",
         WS_BORDER | WS_TABSTOP | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL, 7, 20, 226, 133},
    }};
// Must stay below its template: objects of one source file are initialised in the order of their
// definitions.
const platform::ui::DialogTemplateRegistration g_editingTemplate(EditingPage::IDD, kEditingTemplate);

// ES_NUMBER keeps typing in the maximum field to digits, which suits the integer that DDX_Text
// reads from it.
const DialogTemplate kMeasurementsTemplate{
    kSettingsPage,
    0,
    0,
    0,
    240,
    160,
    MAKEINTRESOURCEW(52019),
    L"MS Shell Dlg",
    8,
    {
        {WC_STATIC, 1000, MAKEINTRESOURCEW(52020), kSettingsLabel, 7, 9, 180, 20},
        {WC_EDIT, MeasurementsPage::IdMaximum, L"", kSettingsEdit | ES_NUMBER, 190, 7, 43, 13},
        {WC_BUTTON, MeasurementsPage::IdShowLimits, MAKEINTRESOURCEW(52021), kSettingsCheck, 7, 34, 226, 10},
    }};
const platform::ui::DialogTemplateRegistration g_measurementsTemplate(MeasurementsPage::IDD, kMeasurementsTemplate);

// Each group box has to enclose its controls by arithmetic alone: the lower one reaches from 46 to
// 46 + 92 = 138, and the test button inside it ends at 121 + 14 = 135. The automatic connection
// box at 144 stands outside both groups.
const DialogTemplate kDatabasesTemplate{
    kSettingsPage,
    0,
    0,
    0,
    240,
    160,
    SettingsText(kestrimui::kSettingsDatabasesCaption),
    L"MS Shell Dlg",
    8,
    {
        {WC_BUTTON, DatabasesPage::IdParamGroup, SettingsText(kestrimui::kSettingsParamGroup), kSettingsGroup, 7, 4,
         226, 38},
        {WC_STATIC, DatabasesPage::IdPathLabel, SettingsText(kestrimui::kSettingsPathLabel), kSettingsLabel, 14, 15,
         212, 10},
        {WC_EDIT, DatabasesPage::IdPath, L"", kSettingsEdit, 14, 25, 212, 13},
        {WC_BUTTON, DatabasesPage::IdResultGroup, SettingsText(kestrimui::kSettingsResultGroup), kSettingsGroup, 7, 46,
         226, 92},
        {WC_STATIC, DatabasesPage::IdServerLabel, SettingsText(kestrimui::kSettingsServerLabel), kSettingsLabel, 14, 59,
         90, 10},
        {WC_EDIT, DatabasesPage::IdServer, L"", kSettingsEdit, 106, 57, 120, 13},
        {WC_STATIC, DatabasesPage::IdDatabaseLabel, SettingsText(kestrimui::kSettingsDatabaseLabel), kSettingsLabel, 14,
         75, 90, 10},
        {WC_EDIT, DatabasesPage::IdDatabase, L"", kSettingsEdit, 106, 73, 120, 13},
        {WC_STATIC, DatabasesPage::IdUserLabel, SettingsText(kestrimui::kSettingsUserLabel), kSettingsLabel, 14, 91, 90,
         10},
        {WC_EDIT, DatabasesPage::IdUser, L"", kSettingsEdit, 106, 89, 120, 13},
        {WC_STATIC, DatabasesPage::IdPasswordLabel, SettingsText(kestrimui::kSettingsPasswordLabel), kSettingsLabel, 14,
         107, 90, 10},
        {WC_EDIT, DatabasesPage::IdPassword, L"", kSettingsEdit | ES_PASSWORD, 106, 105, 120, 13},
        {WC_BUTTON, DatabasesPage::IdTest, SettingsText(kestrimui::kSettingsTestButton),
         BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 156, 121, 70, 14},
        {WC_BUTTON, DatabasesPage::IdAutoConnect, SettingsText(kestrimui::kSettingsAutoConnect), kSettingsCheck, 7, 144,
         226, 10},
    }};
const platform::ui::DialogTemplateRegistration g_databasesTemplate(DatabasesPage::IDD, kDatabasesTemplate);

// Loads the text itself, for calls that need characters rather than a resource number, such as
// column titles, formats and message boxes.
CString SettingsUiText(unsigned id) { return platform::LoadLibraryString(id); }

// %g drops trailing zeros and hides the float's rounding noise: 0.1f, which is 0.10000000149 as a
// double, shows as 0.1, and 10 shows as 10.
CString StepText(float step) {
    CString text;
    text.Format(L"%g", static_cast<double>(step));
    return text;
}

}  // namespace

// ---- Editing ----

CProjectSettingsPpEditing::CProjectSettingsPpEditing(CKestrimDoc* document, CProjectSettingsValues& values)
    : CMFCPropertyPage(IDD), m_document(document), m_values(values) {}

void CProjectSettingsPpEditing::DoDataExchange(CDataExchange* pDX) {
    CMFCPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IdList, m_list);
}

// The base call comes first because its data exchange attaches m_list to the control; the list
// calls after it need that window.
BOOL CProjectSettingsPpEditing::OnInitDialog() {
    CMFCPropertyPage::OnInitDialog();
    m_list.SetFullRowSelect();
    m_list.InsertColumn(0, SettingsUiText(kestrimui::kSettingsInstrumentColumn), LVCFMT_LEFT, kSettingsNameWidth);
    m_list.InsertColumn(1, L"x", LVCFMT_RIGHT, kSettingsStepWidth);
    m_list.InsertColumn(2, L"y", LVCFMT_RIGHT, kSettingsStepWidth);
    Fill();
    // Runs after Fill, so that the widths take in the cell texts as well as the headers.
    for (int column = 0; column < 3; ++column)
        m_list.SetColumnWidth(column, LVSCW_AUTOSIZE_USEHEADER);
    return TRUE;
}

// Rebuilds the list from the snap grids, one row per instrument. The item data holds the
// instrument number, by which OnApply finds the entry again; the name in column 0 is for display
// only.
void CProjectSettingsPpEditing::Fill() {
    m_list.SetBatchInsertMode(true);
    m_list.DeleteAllItems();
    // Counted apart from the loop, so a skipped entry leaves no gap: instruments 0, 3 and 7 give
    // row 0 for 3 and row 1 for 7.
    int row = 0;
    for (const auto& [instrument, steps] : m_values.snapGrids) {
        if (instrument == 0)
            continue;
        CString name;
        if (m_document)
            name = m_document->IdNameService().GetName(kSettingsInstrumentNames, instrument);
        // Reached with an empty name both without a document and when the name service gives none;
        // the text then carries the number, so the row can still be told apart.
        if (name.IsEmpty())
            name.Format(SettingsUiText(kestrimui::kSettingsUnnamedInstrument), instrument);
        m_list.InsertItem(row, name);
        m_list.SetItemData(row, instrument);
        m_list.SetItemText(row, 1, StepText(steps.first));
        m_list.SetItemText(row, 2, StepText(steps.second));
        // Only the two step columns can be edited, as the name is not part of the settings.
        m_list.SetEdit(row, 1, true);
        m_list.SetEdit(row, 2, true);
        ++row;
    }
    m_list.SetBatchInsertMode(false);
}

// The list reports the end of a cell edit with its own message. The new text stays in the cell
// until OnApply; here the page and the shared values only learn that something was edited.
LRESULT CProjectSettingsPpEditing::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_XLISTCTRL_EDIT_END) {
        SetModified();
        m_values.EditEnded();
        return 0;
    }
    return CMFCPropertyPage::WindowProc(message, wParam, lParam);
}

// Passes every row on, not just the edited one, as no record is kept of which cell changed. The
// texts go over unparsed, so reading them as numbers is up to ApplyGridRow.
BOOL CProjectSettingsPpEditing::OnApply() {
    if (m_values.editingChanged)
        for (int row = 0; row < m_list.GetItemCount(); ++row)
            m_values.ApplyGridRow(static_cast<int>(m_list.GetItemData(row)), m_list.GetItemText(row, 1),
                                  m_list.GetItemText(row, 2));
    return CMFCPropertyPage::OnApply();
}

// ---- Reference measurements ----

CProjectSettingsPpMeasurements::CProjectSettingsPpMeasurements(CKestrimDoc* document, CProjectSettingsValues& values)
    : CMFCPropertyPage(IDD), m_document(document), m_values(values) {}

// Fills the members only and touches no control, so the sheet can call it before the page has a
// window. The flag becomes 0 or 1 because DDX_Check works on an int.
void CProjectSettingsPpMeasurements::Load() {
    m_maximum = m_values.maxReferenceMeasurements;
    m_showLimits = m_values.showReferenceLimits ? 1 : 0;
}

void CProjectSettingsPpMeasurements::DoDataExchange(CDataExchange* pDX) {
    CMFCPropertyPage::DoDataExchange(pDX);
    // Writing to an edit control raises EN_CHANGE, which arrives in OnCommand while the exchange
    // still runs. The flag keeps such a notification from counting as a user's edit.
    m_exchanging = true;
    DDX_Text(pDX, IdMaximum, m_maximum);
    DDX_Check(pDX, IdShowLimits, m_showLimits);
    m_exchanging = false;
}

// Load has to precede the base call, whose data exchange copies the members into the controls.
BOOL CProjectSettingsPpMeasurements::OnInitDialog() {
    Load();
    return CMFCPropertyPage::OnInitDialog();
}

BOOL CProjectSettingsPpMeasurements::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    // The notification code is tested along with the id, since an edit control also sends others,
    // such as focus changes, that alter nothing.
    if (!m_exchanging && ((id == IdMaximum && code == EN_CHANGE) || (id == IdShowLimits && code == BN_CLICKED))) {
        SetModified();
        m_values.measurementsChanged = true;
    }
    return CMFCPropertyPage::OnCommand(wParam, lParam);
}

BOOL CProjectSettingsPpMeasurements::OnApply() {
    // The fields were taken (and checked) when the page was left or the sheet applied.
    if (m_values.measurementsChanged)
        m_values.SetMeasurements(m_maximum, m_showLimits != 0);
    return CMFCPropertyPage::OnApply();
}

// Reads both values from the document again, because the shared copy may already hold applied
// fields. Without a document the shared copy stays as it is and just refills the fields.
void CProjectSettingsPpMeasurements::OnReset() {
    if (m_document) {
        m_values.maxReferenceMeasurements = m_document->MaxReferenceMeasurements();
        m_values.showReferenceLimits = m_document->ShowReferenceLimits();
    }
    Load();
    CMFCPropertyPage::OnReset();
}

// ---- Databases ----

CProjectSettingsPpDatabases::CProjectSettingsPpDatabases(CKestrimDoc* document, CProjectSettingsValues& values)
    : CMFCPropertyPage(IDD), m_document(document), m_values(values) {}

void CProjectSettingsPpDatabases::Load() {
    m_path = m_values.paramDbPath;
    m_server = m_values.resultDb.Server();
    m_database = m_values.resultDb.Database();
    m_user = m_values.resultDb.User();
    m_password = m_values.resultDb.Password();
}

void CProjectSettingsPpDatabases::DoDataExchange(CDataExchange* pDX) {
    CMFCPropertyPage::DoDataExchange(pDX);
    m_exchanging = true;
    // Attaches the browse control to its window before the path text is exchanged through the same
    // id.
    DDX_Control(pDX, IdPath, m_browse);
    DDX_Text(pDX, IdPath, m_path);
    DDX_Text(pDX, IdServer, m_server);
    DDX_Text(pDX, IdDatabase, m_database);
    DDX_Text(pDX, IdUser, m_user);
    DDX_Text(pDX, IdPassword, m_password);
    DDX_Check(pDX, IdAutoConnect, m_autoConnect);
    m_exchanging = false;
}

BOOL CProjectSettingsPpDatabases::OnInitDialog() {
    // Stays false when there is no application store, which leaves the box unchecked.
    bool autoConnect = false;
    if (CResourceSea* application = CSeaBase::ApplicationSea())
        application->LookupBool(lookup::readonly, L"AutoConnectToResultDb", autoConnect);
    m_autoConnect = autoConnect ? 1 : 0;
    Load();
    // Attaches m_browse through the data exchange, so the file browser can be prepared only after
    // it; the result is kept for the return.
    const BOOL result = CMFCPropertyPage::OnInitDialog();
    // SQLite files serve here as Access files do on the original platform.
    m_browse.PrepareFileOpenBrowser(SettingsUiText(kestrimui::kSettingsDatabaseFilter), L"mdb", nullptr);
    return result;
}

BOOL CProjectSettingsPpDatabases::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    // The button is dealt with completely here and does not mark the page as modified, since a
    // test changes no setting.
    if (id == IdTest && code == BN_CLICKED) {
        TestConnection();
        return TRUE;
    }
    const bool edit = id == IdPath || id == IdServer || id == IdDatabase || id == IdUser || id == IdPassword;
    if (!m_exchanging && ((edit && code == EN_CHANGE) || (id == IdAutoConnect && code == BN_CLICKED)))
        SetModified();
    return CMFCPropertyPage::OnCommand(wParam, lParam);
}

// Tests what the fields show now, applied or not. The strings go into m_tested rather than the
// shared values, so a test followed by Cancel leaves the settings alone.
void CProjectSettingsPpDatabases::TestConnection() {
    if (!UpdateData(TRUE))
        return;
    m_tested.Set(m_server, m_database, m_user, m_password);
    bool working = false;
    {
        // The inner block ends the wait cursor before a message box opens.
        CWaitCursor wait;
        working = m_tested.TestConnection(true);
    }
    if (working)
        AfxMessageBox(SettingsUiText(kestrimui::kSettingsTestSucceeded), MB_OK | MB_ICONINFORMATION);
    else
        AfxMessageBox(SettingsUiText(kestrimui::kSettingsTestFailed), MB_OK | MB_ICONWARNING);
}

// The automatic connection flag belongs to the application, not to the project: it goes straight
// to the application's store and does not depend on Run finding changes.
BOOL CProjectSettingsPpDatabases::OnApply() {
    if (m_document)
        m_values.ApplyDatabases(*m_document, m_path, m_server, m_database, m_user, m_password);
    if (CResourceSea* application = CSeaBase::ApplicationSea()) {
        bool autoConnect = m_autoConnect != 0;
        // The same call that reads the flag in OnInitDialog stores it in write mode; it takes a
        // variable, hence the local copy.
        application->LookupBool(lookup::write, L"AutoConnectToResultDb", autoConnect);
    }
    return CMFCPropertyPage::OnApply();
}

// The shared values are taken back first, because Load copies the fields from them.
void CProjectSettingsPpDatabases::OnReset() {
    if (m_document)
        m_values.CancelDatabases(*m_document);
    Load();
    CMFCPropertyPage::OnReset();
}

// ---- The sheet ----

CProjectSettingsPropSheet::CProjectSettingsPropSheet(CKestrimDoc* document)
    : CPropertySheet3d(SettingsUiText(kestrimui::kSettingsCaption)), m_document(document),
      m_editing(document, m_values), m_measurements(document, m_values), m_databases(document, m_values) {
    // The order of the AddPage calls below is the order of the tabs. The pages are members of the
    // sheet, so they live as long as it does.
    SetLook(kSettingsLook, kSettingsNavigationWidth);
    AddPage(&m_editing);
    AddPage(&m_measurements);
    AddPage(&m_databases);
}

// The editing page needs no call here: it builds its rows from the shared values in its own
// OnInitDialog.
void CProjectSettingsPropSheet::Load() {
    if (m_document)
        m_values.Load(*m_document);
    m_measurements.Load();
    m_databases.Load();
}

// Returns the button in every case; OK without changes gives IDOK, but the document is not asked
// to apply anything.
INT_PTR CProjectSettingsPropSheet::Run() {
    Load();
    const INT_PTR result = DoModal();
    if (result != IDOK || !HasChanges() || !m_document)
        return result;
    m_document->ApplyProjectSettings(m_values);
    return result;
}

BOOL CProjectSettingsPropSheet::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Modal: its own loop ends it on OK or Cancel; the modeless base would close it after an OK
    // that a page refused.
    const UINT id = LOWORD(wParam);
    if ((id == IDOK || id == IDCANCEL) && HIWORD(wParam) == BN_CLICKED)
        return CMFCPropertySheet::OnCommand(wParam, lParam);
    return CPropertySheet3d::OnCommand(wParam, lParam);
}
