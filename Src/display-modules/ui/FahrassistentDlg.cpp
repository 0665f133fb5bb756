/*
 * Runs the driving assistant's dialog and serves its indicator sub-module with the current
 * profile. Create reads the stored control value id and list name, OnSpecialCreate then loads that
 * profile list and finds the indicator, and OpenDialog fills the window. The list name has two
 * uses: it selects the profile list and is also the application sea entry that holds the current
 * profile's name. Edits change the records in m_profiles directly, and the rows of the view point
 * at those records, so the view has to be refilled whenever the list is read again.
 */
#include "display-modules/ui/FahrassistentDlg.h"

#include "display-modules/PanoretStrings.h"
#include "display-modules/ui/PanoretUiLibrary.h"

#include "module-framework/CommandNames.h"
#include "module-framework/Module.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"

#include <array>

IMPLEMENT_DYNCREATE(CFahrassistentDlg, CModuleDialog)

namespace {

using FA = CFahrassistentDlg;
using Profiles = panoret::DrivingProfiles;

constexpr DWORD kDriveChild = WS_VISIBLE | WS_TABSTOP;

// Positions and sizes are in dialog units with a margin of 7: the OK button at 273 with width 60
// ends at 333, which leaves 7 of the 340. The combo box height of 120 includes its drop-down list.
const DialogTemplate kDrivingTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    340,
    230,
    MAKEINTRESOURCEW(FA::kTemplateId),
    nullptr,
    0,
    {
        {WC_STATIC, FA::IdIntro, MAKEINTRESOURCEW(1320), SS_LEFT | WS_VISIBLE, 7, 7, 326, 26},
        {WC_STATIC, FA::IdControlLabel, MAKEINTRESOURCEW(1321), SS_LEFT | WS_VISIBLE, 7, 38, 60, 9},
        {WC_COMBOBOX, FA::IdControlValues, L"", CBS_DROPDOWN | WS_VSCROLL | kDriveChild, 70, 36, 263, 120},
        {WC_STATIC, FA::IdProfilesLabel, MAKEINTRESOURCEW(1322), SS_LEFT | WS_VISIBLE, 7, 54, 200, 9},
        {WC_LISTVIEW, FA::IdProfiles, L"", LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL | WS_BORDER | kDriveChild, 7,
         65, 326, 112},
        {WC_STATIC, FA::IdListNameLabel, MAKEINTRESOURCEW(1323), SS_LEFT | WS_VISIBLE, 7, 185, 120, 9},
        {WC_EDIT, FA::IdListName, L"", ES_AUTOHSCROLL | WS_BORDER | kDriveChild, 130, 183, 203, 13},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(1324), kDriveChild, 7, 209, 60, 14},
        {WC_BUTTON, FA::IdApply, MAKEINTRESOURCEW(1311), kDriveChild, 140, 209, 60, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(52607), BS_DEFPUSHBUTTON | kDriveChild, 273, 209, 60, 14},
    }};
// Registers the template under its number during static initialisation, so that the constructor
// and OpenDialog can name it by kTemplateId. It must stay below kDrivingTemplate, because objects
// in one source file are initialised in the order they are defined.
const platform::ui::DialogTemplateRegistration g_drivingTemplate(FA::kTemplateId, kDrivingTemplate);

// The profile view's columns: heading (plug-in string), width, alignment.
struct ProfileColumn {
    unsigned heading;
    int width;
    int format;
};
// The position in this array is the column index in the view, so the order has to agree with the
// Profiles::col constants used for cells. A heading of 0 stands for no string, and OnInitDialog
// then inserts a blank.
constexpr std::array<ProfileColumn, 8> kProfileColumns{{{panoret_text::DrivingProfile, 200, LVCFMT_LEFT},
                                                        {0, 40, LVCFMT_CENTER},
                                                        {panoret_text::ScaleMin, 100, LVCFMT_RIGHT},
                                                        {panoret_text::LimitLow, 100, LVCFMT_RIGHT},
                                                        {panoret_text::MarkLow, 100, LVCFMT_RIGHT},
                                                        {panoret_text::MarkHigh, 100, LVCFMT_RIGHT},
                                                        {panoret_text::LimitHigh, 100, LVCFMT_RIGHT},
                                                        {panoret_text::ScaleMax, 100, LVCFMT_RIGHT}}};

constexpr int kRadioOn = 3;
constexpr int kRadioOff = 4;

}  // namespace

CFahrassistentDlg::CFahrassistentDlg() : CModuleDialog(PanoretUiDLL, kTemplateId, nullptr, true) {}

CFahrassistentDlg::~CFahrassistentDlg() {
    // The window goes while this class's overrides and its control members still exist; the base
    // destructors run too late for that.
    if (IsWindow())
        DestroyWindow();
}

void CFahrassistentDlg::Create(CModule* module) {
    CModuleDialog::Create(module);
    // The list name has to be known before OnSpecialCreate reads the profiles stored under it.
    LookupSettings(lookup::readonly);
    if (CCommandDispatcher* dispatcher = CommandDispatcher()) {
        CString const client = UserIfName();
        dispatcher->AddClient(mcInsertCandidate, this, AsCommandHandler(&CFahrassistentDlg::OnInsertCandidate), client,
                              nullptr);
        dispatcher->AddClient(FueGroeAnzeigeInfo::Cd_CallSettingsDlgCallback, this,
                              AsCommandHandler(&CFahrassistentDlg::OnCallSettingsDialog), client, nullptr);
        dispatcher->AddClient(FueGroeAnzeigeInfo::Cd_QuerySettingsCallback, this,
                              AsCommandHandler(&CFahrassistentDlg::OnQuerySettings), client, nullptr);
    }
}

// One routine serves both directions, so reading and saving cannot drift apart in their keys. Keys
// begin with the module's name: a module named "FA1" uses "FA1-AppSigId" and "FA1-FahrstufenName".
// Without an application sea the members keep their values, at the start -1 and the default list
// name.
void CFahrassistentDlg::LookupSettings(int mode) {
    CResourceSea* application = CSeaBase::ApplicationSea();
    if (application == nullptr)
        return;
    application->LookupInt(mode, Key(L"-AppSigId"), m_controlValueId, 0);
    application->LookupString(mode, Key(L"-FahrstufenName"), m_listName, 0);
}

void CFahrassistentDlg::OpenDialog() {
    DisplayDialog(PanoretUiDLL, kTemplateId);
    if (!IsOpen())
        return;
    // The controls are attached to their windows by the data exchange, so they can be filled only
    // once the dialog is open.
    m_controlValues.Fill(Clavis::qSensor, m_controlValueId, 0);
    FillProfileView();
}

void CFahrassistentDlg::OnSpecialCreate() {
    ReadProfileList();
    m_indicator = SubModules().FindModuleByClassName(L"CFueGroeAnzeiger", 0);
    // A missing indicator is only reported. The dialog stays usable, and the code that uses
    // m_indicator tests it for null.
    if (m_indicator == nullptr)
        PrWin::Output(PrWin::CatInternal, PrWin::StyleAlarm,
                      L"%s: kein Untermodul 'CFueGroeAnzeiger' in der Konfiguration eingetragen!\n",
                      UserIfName().GetString());
}

void CFahrassistentDlg::OnSpecialFileSave() {
    WriteProfileList();
    LookupSettings(lookup::write);
}

void CFahrassistentDlg::ReadProfileList() {
    if (CResourceSea* application = CSeaBase::ApplicationSea())
        m_profiles.Read(*application, m_listName);
}

void CFahrassistentDlg::WriteProfileList() {
    if (CResourceSea* application = CSeaBase::ApplicationSea())
        m_profiles.Write(*application, m_listName);
}

// Looks up the entry named by the list name, whose text is the name of the chosen profile. Without
// an application sea the name becomes empty.
void CFahrassistentDlg::ReadCurrentProfile() {
    CResourceSea* application = CSeaBase::ApplicationSea();
    m_currentProfile = application != nullptr ? application->LookupGetString(m_listName, 0, CString()) : CString();
}

// Passes no values, only the sign that something changed; the values themselves leave through
// OnQuerySettings.
void CFahrassistentDlg::NotifyIndicator() {
    if (m_indicator != nullptr)
        m_indicator->OnDialogNotify(this, 0);
}

BOOL CFahrassistentDlg::OnInitDialog() {
    CModuleDialog::OnInitDialog();
    D3dLayoutChild(IdIntro, CEdges::TOP_LEFT_RIGHT());
    D3dLayoutChild(IdControlLabel, CEdges::TOP_LEFT());
    D3dLayoutChild(IdControlValues, CEdges::TOP_LEFT_RIGHT());
    D3dLayoutChild(IdProfilesLabel, CEdges::TOP_LEFT());
    D3dLayoutChild(IdProfiles, CEdges::LEFT_RIGHT() | CEdges::TOP_BOTTOM());
    D3dLayoutChild(IdListNameLabel, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IdListName, CEdges::BOTTOM_LEFT_RIGHT());
    D3dLayoutChild(IDCANCEL, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IdApply, CEdges::BOTTOM_CENTER());
    D3dLayoutChild(IDOK, CEdges::BOTTOM_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    // The columns follow the base call, whose data exchange attaches m_view to the list window.
    for (size_t c = 0; c < kProfileColumns.size(); ++c) {
        ProfileColumn const& column = kProfileColumns[c];
        CString const heading = column.heading != 0 ? PanoretLoadString(column.heading) : CString(L" ");
        m_view.InsertColumn(int(c), heading, column.format, column.width);
    }
    return TRUE;
}

void CFahrassistentDlg::DoDataExchange(CDataExchange* pDX) {
    CModuleDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IdControlValues, m_controlValues);
    DDX_Control(pDX, IdProfiles, m_view);
    DDX_Text(pDX, IdListName, m_listName);
}

void CFahrassistentDlg::FitColumns() {
    if (m_view.GetSafeHwnd() == nullptr)
        return;
    // With this setting a column fits the wider of its heading and its cells, and the last column
    // takes the width that is left. The widths in kProfileColumns therefore last only until the
    // first fit.
    for (int c = 0; c < int(kProfileColumns.size()); ++c)
        m_view.SetColumnWidth(c, LVSCW_AUTOSIZE_USEHEADER);
}

void CFahrassistentDlg::FillProfileView() {
    if (m_view.GetSafeHwnd() == nullptr)
        return;
    m_view.DeleteAllItems();
    m_currentRow = -1;
    // An empty list shows one row of text without a record. m_currentRow stays -1, and
    // OnProfileEditEnd finds no record behind that row.
    if (m_profiles.Empty()) {
        CString text;
        PanoretFormatStringInto(text, panoret_text::NoProfiles, m_listName);
        m_view.InsertItem(0, text);
        FitColumns();
        return;
    }
    m_view.SetBatchInsertMode(true);
    int row = 0;
    for (auto const& [name, record] : m_profiles.Profiles()) {
        // The row keeps the address of the record in m_profiles, not a copy. Edits and the search
        // for the current row both rely on it.
        m_view.InsertItem(row, name, record);
        m_view.SetRadioButton(row, Profiles::colCurrent, kRadioOff);
        for (int c = Profiles::colScaleMin; c <= Profiles::colScaleMax; ++c) {
            m_view.SetItemText(row, c, Profiles::CellText(*Profiles::Field(*record, c)));
            m_view.SetEdit(row, c, true);
        }
        ++row;
    }
    m_view.SetBatchInsertMode(false);
    MarkCurrentProfile();
    FitColumns();
}

void CFahrassistentDlg::MarkCurrentProfile() {
    FueGroeAnzeigeInfo const* current = m_profiles.Find(m_currentProfile);
    m_currentRow = -1;
    for (int row = 0; row < m_view.GetItemCount(); ++row) {
        // Rows are matched by record address. The null test keeps a row without a record from
        // counting as current when no profile of that name exists.
        bool const on = current != nullptr && m_view.GetItemDataPtr(row) == current;
        if (on)
            m_currentRow = row;
        m_view.SetRadioButton(row, Profiles::colCurrent, on ? kRadioOn : kRadioOff);
    }
}

// Takes an edited cell into its record. Rows without a record and columns without a number field
// are ignored. The change stays in memory until WriteProfileList runs, on Apply or when the
// configuration is saved.
void CFahrassistentDlg::OnProfileEditEnd(int row, int column) {
    auto* record = static_cast<FueGroeAnzeigeInfo*>(const_cast<void*>(m_view.GetItemDataPtr(row)));
    float* field = record != nullptr ? Profiles::Field(*record, column) : nullptr;
    if (field == nullptr)
        return;
    float value = 0.0f;
    // Text that is no finite number leaves the record as it was.
    if (!Profiles::ParseCell(m_view.GetItemText(row, column), value)) {
        m_view.SetItemText(row, column, Profiles::CellText(*field));
        return;
    }
    *field = value;
    // Writes the number back in the common cell format, whatever way it was typed.
    m_view.SetItemText(row, column, Profiles::CellText(value));
    // The indicator shows only the current profile, so edits in other rows need no notice.
    if (row == m_currentRow)
        NotifyIndicator();
}

void CFahrassistentDlg::OnProfileRadioClicked(int row, int column) {
    if (column != Profiles::colCurrent || !m_view.GetItemRadioOn(row, column))
        return;
    m_currentRow = row;
    m_currentProfile = m_view.GetItemText(row, Profiles::colName);
    // The choice is stored at once, without waiting for Apply. It has to be in the sea before the
    // indicator is notified, because OnQuerySettings reads the current profile from there again
    // and would otherwise answer with the previous one.
    if (CResourceSea* application = CSeaBase::ApplicationSea())
        application->LookupSetString(m_listName, m_currentProfile);
    NotifyIndicator();
}

// False means both "unchanged" and "refused", so a caller goes on with the old list in either
// case. On true, m_profiles has been read anew and the view still has to be refilled by the
// caller.
bool CFahrassistentDlg::AdoptListName(CString const& before) {
    if (m_listName == before)
        return false;
    if (CResourceSea* application = CSeaBase::ApplicationSea()) {
        CString const refused = Profiles::RefusedListName(*application, m_listName);
        if (!refused.IsEmpty()) {
            AfxMessageBox(refused, MB_OK | MB_ICONERROR);
            m_listName = before;
            if (IsOpen())
                UpdateData(FALSE);
            return false;
        }
    }
    ReadProfileList();
    ReadCurrentProfile();
    return true;
}

void CFahrassistentDlg::OnApply() {
    // UpdateData overwrites m_listName, so the name in use is kept first for the comparison and
    // for putting it back.
    CString const before = m_listName;
    if (IsOpen())
        UpdateData(TRUE);
    bool const renamed = AdoptListName(before);
    if (m_controlValues.GetSafeHwnd() != nullptr)
        m_controlValueId = m_controlValues.Retrieve();
    // After a change of name, say from "A" to "B", the records of "B" have just been read and need
    // showing. With the name unchanged or refused, the edited records are written under the name
    // in use.
    if (renamed)
        FillProfileView();
    else
        WriteProfileList();
    NotifyIndicator();
}

void CFahrassistentDlg::OnOK() {
    OnApply();
    CModuleDialog::OnOK();
}

BOOL CFahrassistentDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IdApply) {
        OnApply();
        return TRUE;
    }
    return CModuleDialog::OnCommand(wParam, lParam);
}

LRESULT CFahrassistentDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_XLISTCTRL_EDIT_END) {
        OnProfileEditEnd(int(wParam), int(lParam));
        return 0;
    }
    if (message == WM_XLISTCTRL_CHECKBOX_CLICKED) {
        OnProfileRadioClicked(int(wParam), int(lParam));
        return 0;
    }
    // The base class handles WM_SIZE first, so the columns are fitted to the list's new width. The
    // message can also arrive before the list is attached, which FitColumns allows for.
    LRESULT const result = CModuleDialog::WindowProc(message, wParam, lParam);
    if (message == WM_SIZE)
        FitColumns();
    return result;
}

// Brings the dialog up to date on the insert command. The current profile is read even while the
// dialog is closed; when open, a newly typed list name is adopted too, and the combo box and view
// are filled again.
long CFahrassistentDlg::OnInsertCandidate(unsigned long, void const*, wchar_t const*, void const*) {
    ReadCurrentProfile();
    if (IsOpen()) {
        CString const before = m_listName;
        UpdateData(TRUE);
        AdoptListName(before);
        m_controlValues.Fill(Clavis::qSensor, m_controlValueId, 0);
        FillProfileView();
    }
    return 0;
}

long CFahrassistentDlg::OnCallSettingsDialog(unsigned long, void const*, wchar_t const* text, void const*) {
    // The command's text names the indicator that is meant. A dialog whose own indicator has
    // another name returns 0 and leaves the request alone; 1 reports that it was answered.
    if (m_indicator == nullptr || text == nullptr || m_indicator->Name() != text)
        return 0;
    OpenDialog();
    return 1;
}

// Answers in place: data points at the caller's record, which Answer fills from the current
// profile and the control value id. The profile name is read again first, so a choice stored
// elsewhere under the same list name counts.
long CFahrassistentDlg::OnQuerySettings(unsigned long, void const* data, wchar_t const* text, void const*) {
    if (m_indicator == nullptr || data == nullptr || text == nullptr || m_indicator->Name() != text)
        return 0;
    ReadCurrentProfile();
    m_profiles.Answer(*static_cast<FueGroeAnzeigeInfo*>(const_cast<void*>(data)), m_currentProfile, m_controlValueId);
    return 1;
}
