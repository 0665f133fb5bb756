/*
 * Lets the user set filters for result database entries and previews the matches, in a dialog that
 * runs modal, modeless or as the child of a dockable pane. A changed filter is read from the
 * controls into members and marks a requery as pending; a regular callback starts it once the
 * delay has run out. The query gathers the filters into m_queryInfo, opens the connection if
 * needed, collects the matching idents in a preview table and fills the list from it. That table
 * lives on the dialog's own connection, so it is closed before the connection. The name tables and
 * additional-info keys must be loaded before the window is created, because OnInitDialog fills the
 * key combos from them.
 */
#include "databases/ui/ResultDbQueryDialog.h"

#include "databases/ui/FenmarkUiLibrary.h"

#include "databases/FenmarkLibrary.h"
#include "databases/FenmarkTextIds.h"
#include "databases/ResultDbMainTable.h"
#include "databases/ResultDbTableInfo.h"
#include "databases/ui/ResultDbDialogs.h"

#include "Runcible/CentralMessageService.h"
#include "Sibrant/Clavis.h"
#include "Sibrant/SibrantStrings.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "Fundrel/DateTimeFormat.h"
#include "platform/core/LibraryStrings.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/ui/DateTimeCtrl.h"
#include "platform/ui/Dc.h"
#include "platform/ui/ImageResources.h"
#include "platform/ui/Dialog.h"

namespace {

using Q = CResultDbQueryDialog;
constexpr DWORD kQueryEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kQueryButton = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kQueryCombo = CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kQueryList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE;
// Text of the entry that stands for no key in the two additional-info combos; its item data is -1.
constexpr wchar_t kNoKey[] = L"\u2015";

// Two columns: the time frame over the standard filters on the left, type, bench and serial over
// the additional filters on the right; the count row, the preview list and the buttons below.
const DialogTemplate kQuery{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    440,
    380,
    MAKEINTRESOURCEW(52931),
    nullptr,
    0,
    {
        {WC_BUTTON, 1001, MAKEINTRESOURCEW(52932), BS_GROUPBOX | WS_VISIBLE, 7, 4, 210, 62},
        {WC_COMBOBOX, Q::IdTimeSelection, L"", kQueryCombo, 14, 16, 110, 120},
        {WC_STATIC, Q::IdCountLabel, MAKEINTRESOURCEW(52933), WS_VISIBLE, 128, 18, 42, 10},
        {WC_EDIT, Q::IdCount, L"", kQueryEdit | ES_RIGHT, 172, 16, 38, 12},
        {WC_STATIC, Q::IdDate1Label, MAKEINTRESOURCEW(52934), WS_VISIBLE, 14, 34, 50, 10},
        {WC_STATIC, Q::IdDate2Label, MAKEINTRESOURCEW(52935), WS_VISIBLE, 14, 50, 50, 10},
        {DATETIMEPICK_CLASS, Q::IdDate1, L"", DTS_SHORTDATEFORMAT | WS_TABSTOP | WS_VISIBLE, 66, 32, 70, 12},
        {DATETIMEPICK_CLASS, Q::IdTime1, L"", DTS_TIMEFORMAT | WS_TABSTOP | WS_VISIBLE, 140, 32, 70, 12},
        {DATETIMEPICK_CLASS, Q::IdDate2, L"", DTS_SHORTDATEFORMAT | WS_TABSTOP | WS_VISIBLE, 66, 48, 70, 12},
        {DATETIMEPICK_CLASS, Q::IdTime2, L"", DTS_TIMEFORMAT | WS_TABSTOP | WS_VISIBLE, 140, 48, 70, 12},
        {WC_BUTTON, 1011, MAKEINTRESOURCEW(52936), BS_GROUPBOX | WS_VISIBLE, 223, 4, 210, 62},
        {WC_STATIC, 1013, MAKEINTRESOURCEW(52937), WS_VISIBLE, 230, 18, 60, 10},
        {WC_EDIT, Q::IdTypes, L"", kQueryEdit, 292, 16, 134, 12},
        {WC_STATIC, 1015, MAKEINTRESOURCEW(52938), WS_VISIBLE, 230, 34, 60, 10},
        {WC_EDIT, Q::IdBenches, L"", kQueryEdit, 292, 32, 134, 12},
        {WC_STATIC, 1017, MAKEINTRESOURCEW(52939), WS_VISIBLE, 230, 50, 60, 10},
        {WC_EDIT, Q::IdSerial, L"", kQueryEdit, 292, 48, 134, 12},
        {WC_BUTTON, 1019, MAKEINTRESOURCEW(52940), BS_GROUPBOX | WS_VISIBLE, 7, 70, 210, 110},
        {WC_EDIT, Q::IdStandardInfo, L"", ES_READONLY | WS_BORDER | WS_VISIBLE, 14, 82, 196, 12},
        {WC_STATIC, 1022, MAKEINTRESOURCEW(52941), WS_VISIBLE, 14, 100, 60, 10},
        {WC_EDIT, Q::IdResults, L"", kQueryEdit, 76, 98, 134, 12},
        {WC_STATIC, 1024, MAKEINTRESOURCEW(52942), WS_VISIBLE, 14, 116, 60, 10},
        {WC_COMBOBOX, Q::IdRepetition, L"", kQueryList, 76, 114, 134, 80},
        {WC_STATIC, 1026, MAKEINTRESOURCEW(52943), WS_VISIBLE, 14, 132, 60, 10},
        {WC_EDIT, Q::IdModes, L"", kQueryEdit, 76, 130, 134, 12},
        {WC_STATIC, 1028, MAKEINTRESOURCEW(52944), WS_VISIBLE, 14, 148, 60, 10},
        {WC_EDIT, Q::IdKinds, L"", kQueryEdit, 76, 146, 134, 12},
        {WC_STATIC, 1031, MAKEINTRESOURCEW(52945), WS_VISIBLE, 14, 164, 60, 10},
        {WC_EDIT, Q::IdProperties, L"", kQueryEdit, 76, 162, 134, 12},
        {WC_BUTTON, 1030, MAKEINTRESOURCEW(52946), BS_GROUPBOX | WS_VISIBLE, 223, 70, 210, 110},
        {WC_EDIT, Q::IdAdditionalInfo, L"", ES_READONLY | WS_BORDER | WS_VISIBLE, 230, 82, 196, 12},
        {WC_COMBOBOX, Q::IdAiKey1, L"", kQueryCombo | CBS_SORT, 230, 98, 90, 80},
        {WC_EDIT, Q::IdAiText1, L"", kQueryEdit, 324, 98, 102, 12},
        {WC_COMBOBOX, Q::IdAiKey2, L"", kQueryCombo | CBS_SORT, 230, 114, 90, 80},
        {WC_EDIT, Q::IdAiText2, L"", kQueryEdit, 324, 114, 102, 12},
        {WC_STATIC, 1034, MAKEINTRESOURCEW(52947), WS_VISIBLE, 230, 132, 196, 10},
        {WC_EDIT, Q::IdCondition, L"", kQueryEdit | ES_MULTILINE, 230, 144, 196, 30},
        {WC_STATIC, 1043, MAKEINTRESOURCEW(52948), WS_VISIBLE, 7, 188, 120, 10},
        {WC_EDIT, Q::IdMatchCount, L"", ES_READONLY | ES_RIGHT | WS_BORDER | WS_VISIBLE, 130, 186, 60, 12},
        {WC_BUTTON, Q::IdUpdate, MAKEINTRESOURCEW(52949), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 196, 185, 60, 14},
        {WC_BUTTON, Q::IdDetails, MAKEINTRESOURCEW(52950), BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP | WS_VISIBLE, 343,
         185, 90, 14},
        {WC_LISTVIEW, Q::IdPreview, L"", LVS_REPORT | LVS_SINGLESEL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 7, 204, 426,
         150},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(52916), kQueryButton, 7, 360, 50, 14},
        {WC_BUTTON, Q::IdOptions, MAKEINTRESOURCEW(52951), kQueryButton, 180, 360, 80, 14},
        {WC_BUTTON, Q::IdApply, MAKEINTRESOURCEW(52952), kQueryButton, 326, 360, 50, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(52915), kQueryButton, 383, 360, 50, 14},
    }};
// The registration runs during static initialization and ties the table above to kTemplateId, the
// id which the constructor and the pane's Create pass on.
const platform::ui::DialogTemplateRegistration g_query(Q::kTemplateId, kQuery);

// Splits a time into local calendar and clock fields, so the date arithmetic below follows the
// user's time zone and not UTC.
std::tm Broken(const CTime& time) {
    std::tm local{};
    const std::time_t seconds = static_cast<std::time_t>(time.GetTime());
    localtime_r(&seconds, &local);
    return local;
}

// Same local calendar day at another clock time. The final -1 leaves it to the runtime whether
// daylight saving time holds at that moment, which may differ from the time passed in.
CTime At(const CTime& day, int hour, int minute, int second) {
    std::tm local = Broken(day);
    return CTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, hour, minute, second, -1);
}

// Calendar days back, the clock time kept.
CTime DaysBack(const CTime& time, int days) {
    std::tm local = Broken(time);
    // The day of the month may fall to zero or below; mktime carries it into the month before. 3
    // March less 7 days gives day -4, which becomes 24 February in a year without a leap day.
    local.tm_mday -= days;
    // With the old flag kept, a step across a daylight saving change would move the clock time by
    // an hour.
    local.tm_isdst = -1;
    const std::time_t moved = std::mktime(&local);
    // If mktime cannot represent the result, the time comes back unchanged.
    return moved == static_cast<std::time_t>(-1) ? time : CTime(moved);
}

// 0 is Sunday and 6 is Saturday. The week cases in UpdateDateTimeControls depend on this
// numbering.
int Weekday(const CTime& time) { return Broken(time).tm_wday; }

// An id of -1 in the set stands for no restriction, whatever else it holds, and so does an empty
// set. {3, 5} restricts; {} and {-1, 3} do not.
bool Restricts(const std::set<int>& ids) { return !ids.empty() && ids.count(-1) == 0; }

}  // namespace

IMPLEMENT_DYNAMIC(CResultDbQueryDialog, CDialog3d)

BEGIN_MESSAGE_MAP(CResultDbQueryDialog, CDialog3d)
ON_WM_CTLCOLOR()
ON_REGISTERED_MESSAGE(WM_XLISTCTRL_LINK_CLICKED, OnListHyperlinkEvent)
ON_REGISTERED_MESSAGE(WM_XEDITBROWSE_COMPLETED, OnSelectorCompleted)
END_MESSAGE_MAP()

CResultDbQueryDialog::CResultDbQueryDialog(CWnd* parent) : CDialog3d(FenmarkUiDLL, kTemplateId, parent) {
    // Background for an additional text without a match. It is a member because OnCtlColor hands
    // out its handle and Windows paints with it after that call has returned.
    m_warningBrush.CreateSolidBrush(RGB(255, 210, 200));
    SetDialogTitle(platform::LoadLibraryOwnString(52931));
}

// The registered callback captures this, so it is removed first; a later call would reach a
// destroyed dialog. The preview table then goes before the connection it was created on.
CResultDbQueryDialog::~CResultDbQueryDialog() {
    if (m_callbackId)
        CCentralMessageService::UnRegisterRegularCallback(m_callbackId);
    m_previewTable.Close();
    m_connection.CloseConnection();
}

INT_PTR CResultDbQueryDialog::DoModal() {
    // Must be set before the base call, since OnInitDialog runs inside it and hides the Apply
    // button by this flag.
    m_modal = true;
    return CDialog3d::DoModal();
}

// Modeless entry point. A dialog that is already up is brought to the front with its input kept;
// otherwise the mode flag is set before the window is made, for OnInitDialog to read.
void CResultDbQueryDialog::AufDenSchirm() {
    if (m_shown && IsWindow()) {
        BringWindowToTop();
        return;
    }
    m_modal = false;
    m_shown = true;
    DisplayDialog();
}

void CResultDbQueryDialog::ClosePreview() {
    // Dropping the pending request keeps the next callback from opening the connection again that
    // is closed here.
    m_requeryPending = false;
    m_previewTable.Close();
    m_connection.CloseConnection();
}

// Ends the modeless form. The preview is released while the window still exists, and clearing
// m_shown lets AufDenSchirm build the dialog anew.
void CResultDbQueryDialog::Schliessen() {
    ClosePreview();
    m_shown = false;
    if (IsWindow())
        DestroyWindow();
}

// Reads the four options under one key, told apart by the index 0 to 3. Without a sea or a name
// the members keep their values. Call it before SetQueryInfo, which picks the types or the base
// types by m_queryByBaseTypes.
void CResultDbQueryDialog::LookupSettings(const wchar_t* name, int mode) {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (!sea || !name)
        return;
    const CString key = CString(name) + L"-AbfrageOptionen";
    // The lookups work on a plain bool and a signed int, so the members are copied out first and
    // written back afterwards.
    bool baseTypes = m_queryByBaseTypes;
    int threshold = static_cast<int>(m_listThreshold);
    sea->LookupBool(mode, key, baseTypes, 0);
    sea->LookupInt(mode, key, m_requeryDelay, 1);
    sea->LookupInt(mode, key, threshold, 2);
    sea->LookupInt(mode, key, m_listColumns, 3);
    m_queryByBaseTypes = baseTypes;
    // A negative setting would turn into a huge unsigned threshold and list any number of matches.
    // It becomes 0, with which a non-empty result shows just the summary row with its link.
    m_listThreshold = threshold < 0 ? 0u : static_cast<unsigned>(threshold);
}

// Milliseconds since the system started. The counter wraps to 0 after about 49.7 days, which
// CmsCallback has to allow for.
DWORD CResultDbQueryDialog::TickCount() const { return ::GetTickCount(); }

BOOL CResultDbQueryDialog::OnInitDialog() {
    CDialog3d::OnInitDialog();
    LayOutControls();
    // The template creates the detail controls visible, so the state starts as shown.
    // FilterControlsAusblenden further down compares it with the check state and folds them away
    // if needed.
    m_detailsShown = true;
    // Apply hands the query over while the dialog stays open, which has no use in the modal form.
    if (CWnd* apply = GetDlgItem(IdApply))
        apply->ShowWindow(m_modal ? SW_HIDE : SW_SHOW);
    m_timeSelection.ResetContent();
    int selected = 0;
    // The entries' texts have the consecutive ids 1000 to 1013. The item data holds the selection
    // number, and UpdateDateTimeControls and the query info work with that number, not with the
    // position.
    for (int i = 0; i < 14; ++i) {
        const int item = m_timeSelection.AddString(FenmarkLoadString(1000 + static_cast<UINT>(i)));
        m_timeSelection.SetItemData(item, static_cast<DWORD_PTR>(i));
        if (i == m_queryInfo.m_timeSelection)
            selected = item;
    }
    m_timeSelection.SetCurSel(selected);
    // Needs the combo's selection made above, as it derives the dates and the visible controls
    // from it.
    UpdateDateTimeControls();
    for (CXEditBrowseCtrl* selector : {&m_types, &m_benches, &m_results, &m_modes, &m_kinds, &m_properties}) {
        // OnSelectorCompleted takes its wParam as a control id, so the tag set for the
        // notification is the selector's own id.
        selector->PrepareIdNameBrowser();
        selector->SetNotifyTag(static_cast<unsigned>(selector->GetDlgCtrlID()));
    }
    m_repetition.ResetContent();
    // Text id and filter value of the three choices; -1 leaves the repetition unrestricted.
    const std::pair<UINT, int> repetitions[] = {{1016, -1}, {2008, 0}, {2009, 1}};
    for (const auto& [text, data] : repetitions) {
        const int item = m_repetition.AddString(FenmarkLoadString(text));
        // Going through intptr_t extends the sign, so -1 is still -1 when SelectedData casts it
        // back.
        m_repetition.SetItemData(item, static_cast<DWORD_PTR>(static_cast<intptr_t>(data)));
        if (data == m_queryInfo.m_repetition)
            m_repetition.SetCurSel(item);
    }
    FillAddInfoCombo(m_aiKey[0], m_queryInfo.m_aiKeys[0]);
    FillAddInfoCombo(m_aiKey[1], m_queryInfo.m_aiKeys[1]);
    m_detailsButton.SetImage(::LoadBitmap(FenmarkUiDLL.hModule, MAKEINTRESOURCEW(1005)));
    m_detailsButton.SetCheckedImage(::LoadBitmap(FenmarkUiDLL.hModule, MAKEINTRESOURCEW(1004)));
    SetDlgItemText(IdDetails, FenmarkLoadString(2014));
    m_tips.Create(this);
    m_tips.AddTool(GetDlgItem(IdSerial), FenmarkLoadString(2001));
    m_tips.AddTool(GetDlgItem(IdAiText1), FenmarkLoadString(1023));
    m_tips.AddTool(GetDlgItem(IdAiText2), FenmarkLoadString(1023));
    CRect group, selector;
    if (CWnd* control = GetDlgItem(1019))
        control->GetWindowRect(&group);
    if (CWnd* control = GetDlgItem(IdResults))
        control->GetWindowRect(&selector);
    // Height of the rows that folding removes, from the top of the results field to the bottom of
    // the left group; in template units 70 + 110 - 98 = 82. Both rectangles are in screen pixels,
    // so the window's position cancels out. It must be measured while the details are still
    // unfolded.
    m_detailHeight = group.bottom - selector.top;
    FilterInfoTexteAnpassen();
    FilterControlsAusblenden();
    // As a pane's child the dialog has nothing to close, so OK and Cancel are hidden.
    if (GetPaneChildMode())
        for (int id : {IDOK, IDCANCEL})
            if (CWnd* button = GetDlgItem(id))
                button->ShowWindow(SW_HIDE);
    // The id is kept when the window is destroyed, so a dialog opened again does not register a
    // second callback. The destructor removes it.
    if (!m_callbackId && CCentralMessageService::Available())
        m_callbackId = CCentralMessageService::RegisterRegularCallback([this] { CmsCallback(); }, 200, true);
    return TRUE;
}

// Anchors the controls for resizing: the left column takes the left half of the added width, the
// right column the right half, and the list takes the added height. Without a resizer nothing is
// anchored, and FilterControlsAusblenden moves the windows itself.
void CResultDbQueryDialog::LayOutControls() {
    if (!Resizer())
        return;
    const CEdges top = CEdges::TOP();
    for (int id : {1001, static_cast<int>(IdTimeSelection), 1019, static_cast<int>(IdStandardInfo),
                   static_cast<int>(IdResults), static_cast<int>(IdRepetition), static_cast<int>(IdModes),
                   static_cast<int>(IdKinds), static_cast<int>(IdProperties), static_cast<int>(IdMatchCount)})
        D3dLayoutChild(id, CEdges::LEFT_HALF() | top);
    for (int id : {static_cast<int>(IdCountLabel), static_cast<int>(IdCount), 1013, 1015, 1017})
        D3dLayoutChild(id, CEdges::HORI_CENTER() | top);
    for (int id : {static_cast<int>(IdDate1Label), static_cast<int>(IdDate2Label), 1022, 1024, 1026, 1028, 1031, 1043})
        D3dLayoutChild(id, CEdges::LEFT() | top);
    for (int id : {1011, static_cast<int>(IdTypes), static_cast<int>(IdBenches), static_cast<int>(IdSerial), 1030,
                   static_cast<int>(IdAdditionalInfo), 1034, static_cast<int>(IdCondition)})
        D3dLayoutChild(id, CEdges::RIGHT_HALF() | top);
    D3dLayoutChild(IdUpdate, CEdges::TOP_CENTER());
    D3dLayoutChild(IdDetails, CEdges::TOP_RIGHT());
    D3dLayoutChild(IdPreview, CEdges::TOP_LEFT() | CEdges::BOTTOM_RIGHT());
    D3dLayoutChild(IDCANCEL, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IdOptions, CEdges::BOTTOM_CENTER());
    D3dLayoutChild(IdApply, CEdges::BOTTOM_RIGHT());
    D3dLayoutChild(IDOK, CEdges::BOTTOM_RIGHT());
    // Proportional anchors, in ten-thousandths of the growth: left, top, right, bottom.
    for (int id : {static_cast<int>(IdDate1), static_cast<int>(IdDate2)})
        D3dLayoutChild(id, CRect(0, 0, 2500, 0));
    // With the dialog 400 pixels wider, the left edge moves by 2500/10000, which is 100, and the
    // right edge by 200. The time field so shifts and grows by 100, and the date field before it
    // grows from 0 to 100 without overlapping it.
    for (int id : {static_cast<int>(IdTime1), static_cast<int>(IdTime2)})
        D3dLayoutChild(id, CRect(2500, 0, 5000, 0));
    for (int id : {static_cast<int>(IdAiKey1), static_cast<int>(IdAiKey2)})
        D3dLayoutChild(id, CRect(5000, 0, 7500, 0));
    for (int id : {static_cast<int>(IdAiText1), static_cast<int>(IdAiText2)})
        D3dLayoutChild(id, CRect(7500, 0, 10000, 0));
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
}

// Colours an additional text whose lookup found no value. The colour follows m_noMatch at the next
// paint, so code that changes a flag also invalidates the edit.
HBRUSH CResultDbQueryDialog::OnCtlColor(CDC* dc, CWnd* control, UINT kind) {
    const int id = control ? control->GetDlgCtrlID() : 0;
    if ((id == IdAiText1 && m_noMatch[0]) || (id == IdAiText2 && m_noMatch[1])) {
        // Otherwise the text would be drawn on a box of the default background colour over the
        // warning brush.
        dc->SetBkMode(TRANSPARENT);
        return static_cast<HBRUSH>(m_warningBrush.GetSafeHandle());
    }
    return CDialog3d::OnCtlColor(dc, control, kind);
}

// Moves the values between members and controls, and attaches the control members on the first
// pass. With FALSE it overwrites the fields from the members, so input not yet read is lost;
// handlers therefore call UpdateData(TRUE) first.
void CResultDbQueryDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Text(pDX, IdMatchCount, m_matchCount);
    DDX_Control(pDX, IdTimeSelection, m_timeSelection);
    DDX_Control(pDX, IdRepetition, m_repetition);
    DDX_Control(pDX, IdAiKey1, m_aiKey[0]);
    DDX_Control(pDX, IdAiKey2, m_aiKey[1]);
    DDX_Control(pDX, IdTypes, m_types);
    DDX_Control(pDX, IdBenches, m_benches);
    DDX_Control(pDX, IdResults, m_results);
    DDX_Control(pDX, IdModes, m_modes);
    DDX_Control(pDX, IdKinds, m_kinds);
    DDX_Control(pDX, IdProperties, m_properties);
    DDX_Control(pDX, IdPreview, m_preview);
    DDX_Control(pDX, IdDetails, m_detailsButton);
    // A point in time is spread over a date picker and a time picker, with a full CTime member for
    // each. QueryInfoAktualisieren joins the day of one with the clock time of the other.
    for (const auto& [id, time] :
         {std::pair<int, CTime*>{IdDate1, &m_date1}, {IdDate2, &m_date2}, {IdTime1, &m_time1}, {IdTime2, &m_time2}}) {
        auto* picker = static_cast<CDateTimeCtrl*>(GetDlgItem(id));
        if (!picker)
            continue;
        if (pDX->m_bSaveAndValidate)
            picker->GetTime(*time);
        else
            picker->SetTime(*time);
    }
    DDX_Text(pDX, IdSerial, m_serial);
    DDX_Text(pDX, IdStandardInfo, m_standardInfo);
    DDX_Text(pDX, IdCount, m_count);
    DDX_Text(pDX, IdAdditionalInfo, m_additionalInfo);
    DDX_Text(pDX, IdCondition, m_condition);
    DDX_Check(pDX, IdDetails, m_detailsCheck);
    DDX_Text(pDX, IdAiText1, m_aiTexts[0]);
    DDX_Text(pDX, IdAiText2, m_aiTexts[1]);
}

// Returns the item data of the selected entry, not its position. The fallback serves when the
// combo has no window yet or no entry is selected.
int CResultDbQueryDialog::SelectedData(CComboBox& combo, int fallback) const {
    const int item = combo.m_hWnd ? combo.GetCurSel() : -1;
    return item < 0 ? fallback : static_cast<int>(static_cast<intptr_t>(combo.GetItemData(item)));
}

// Routes the controls' notifications. A filter change is read into the members first and then
// requests a requery, while the Update button queries at once. Unhandled codes go on to the base
// class.
BOOL CResultDbQueryDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    switch (id) {
    case IdApply:
        if (code == BN_CLICKED) {
            OnApply();
            return TRUE;
        }
        break;
    case IdDetails:
        if (code == BN_CLICKED) {
            // FilterControlsAusblenden decides by m_detailsCheck, which holds the state from
            // before the click until this read.
            UpdateData(TRUE);
            FilterControlsAusblenden();
            FilterInfoTexteAnpassen();
            return TRUE;
        }
        break;
    case IdOptions:
        if (code == BN_CLICKED) {
            OnOptionen();
            return TRUE;
        }
        break;
    case IdUpdate:
        if (code == BN_CLICKED) {
            OnBnClickedUpdateAnzahl();
            return TRUE;
        }
        break;
    case IdTimeSelection:
        if (code == CBN_SELCHANGE) {
            // Brings in the count and the dates, from which several time selections compute their
            // range.
            UpdateData(TRUE);
            UpdateDateTimeControls();
            RequeryAnfordern();
            return TRUE;
        }
        break;
    case IdRepetition:
        if (code == CBN_SELCHANGE) {
            UpdateData(TRUE);
            FilterInfoTexteAnpassen();
            RequeryAnfordern();
            return TRUE;
        }
        break;
    case IdSerial:
    case IdCount:
        // Reacting when the field is left, and not at each keystroke, keeps half-typed numbers
        // from being queried.
        if (code == EN_KILLFOCUS) {
            UpdateData(TRUE);
            RequeryAnfordern();
            return TRUE;
        }
        break;
    case IdAiKey1:
    case IdAiKey2:
        if (code == CBN_SELCHANGE) {
            UpdateData(TRUE);
            // A text typed for the former key makes no sense for the new one. The index needs the
            // two key ids to be consecutive, as does the one for the text ids below.
            m_aiTexts[id - IdAiKey1].Empty();
            UpdateData(FALSE);
            return TRUE;
        }
        break;
    case IdAiText1:
    case IdAiText2:
        if (code == EN_KILLFOCUS) {
            const int k = id - IdAiText1;
            UpdateData(TRUE);
            // The edited text has not been looked up yet, so the warning colour goes until the
            // next query checks it.
            m_noMatch[k] = false;
            if (CWnd* edit = GetDlgItem(id))
                edit->Invalidate();
            // A text without a key, or a key without a text, does not restrict anything, so no
            // query is requested for it.
            if (SelectedData(m_aiKey[k], -1) >= 0 && !m_aiTexts[k].IsEmpty()) {
                FilterInfoTexteAnpassen();
                RequeryAnfordern();
            }
            return TRUE;
        }
        break;
    case IdTypes:
    case IdBenches:
    case IdResults:
    case IdModes:
    case IdKinds:
    case IdProperties:
        if (code == EN_CHANGE) {
            OnChangeFilterSelection(*static_cast<CXEditBrowseCtrl*>(GetDlgItem(id)));
            return TRUE;
        }
        break;
    default: break;
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

// A changed date or time requests a requery. Each picker message carries the control's id in
// wParam, and other notifications go to the base class.
BOOL CResultDbQueryDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    const int id = static_cast<int>(wParam);
    if (header && header->code == DTN_DATETIMECHANGE &&
        (id == IdDate1 || id == IdDate2 || id == IdTime1 || id == IdTime2)) {
        UpdateData(TRUE);
        RequeryAnfordern();
        if (result)
            *result = 0;
        return TRUE;
    }
    return CDialog3d::OnNotify(wParam, lParam, result);
}

// Second way into OnChangeFilterSelection, beside EN_CHANGE: the browse control reports that its
// selection is complete.
LRESULT CResultDbQueryDialog::OnSelectorCompleted(WPARAM wParam, LPARAM) {
    if (CWnd* control = GetDlgItem(static_cast<int>(wParam)))
        OnChangeFilterSelection(*static_cast<CXEditBrowseCtrl*>(control));
    return 0;
}

void CResultDbQueryDialog::OnChangeFilterSelection(CXEditBrowseCtrl& selector) {
    // The text can change without the selection changing, and two messages lead here, so the
    // selector's own change flag decides.
    if (!selector.SelectionChanged())
        return;
    UpdateData(TRUE);
    // Acknowledged before the texts are updated, so that a notification set off by that update
    // finds the change already taken.
    selector.SelectionAcknowledged();
    FilterInfoTexteAnpassen();
    RequeryAnfordern();
}

LRESULT CResultDbQueryDialog::OnListHyperlinkEvent(WPARAM wParam, LPARAM lParam) {
    // Row 0, column 1 is the cell that ErgebnisListeFuellen turns into a link when there are too
    // many matches. A click lists them in spite of the threshold.
    if (static_cast<int>(wParam) == 0 && static_cast<int>(lParam) == 1)
        ErgebnisListeFuellen(true, true);
    return 0;
}

// Offers the no-key entry and the loaded keys, then selects the given key. A key that is not among
// them leaves the first entry selected.
void CResultDbQueryDialog::FillAddInfoCombo(CComboBoxX& combo, int key) {
    combo.ResetContent();
    combo.SetItemData(combo.AddString(kNoKey), static_cast<DWORD_PTR>(static_cast<intptr_t>(-1)));
    for (const auto& [id, name] : m_aiKeys)
        combo.SetItemData(combo.AddString(name), static_cast<DWORD_PTR>(static_cast<intptr_t>(id)));
    int chosen = 0;
    // These combos sort their entries, so positions noted while adding could have shifted. The
    // entry is looked for by its item data once all are in.
    for (int i = 0; i < combo.GetCount(); ++i)
        if (static_cast<int>(static_cast<intptr_t>(combo.GetItemData(i))) == key)
            chosen = i;
    combo.SetCurSel(chosen);
}

// Turns the time selection into a range and shows the controls that fit it. The range starts as
// today from 0:00:00 to 23:59:59, and each case moves what it needs; selection 0 has no case and
// stays at today.
void CResultDbQueryDialog::UpdateDateTimeControls() {
    const int selection = SelectedData(m_timeSelection, 4);
    const CTime now = CTime::GetCurrentTime();
    CTime date1 = At(now, 0, 0, 0), date2 = At(now, 23, 59, 59);
    UINT label1 = 2002, label2 = 2004, countLabel = 2019;
    bool countShown = false, datesEnabled = false, timesShown = false;
    int hidden = 0;  // 1: the first point's controls, 2: the second's
    switch (selection) {
    case 1:
        date1 = DaysBack(date1, 1);
        date2 = DaysBack(date2, 1);
        break;
    case 2:
        // A Sunday counts to the week that ends with it, so it is first moved back to Saturday.
        // Without this step its weekday 0 would subtract nothing below.
        if (Weekday(date1) == 0)
            date1 = DaysBack(date1, 1);
        date1 = At(date1, 12, 0, 0);
        // Wednesday 15 May 2024 has weekday 3 and leads to Sunday 12 May. Sunday 19 May becomes
        // Saturday 18 May with weekday 6 and leads to the same 12 May.
        date1 = DaysBack(date1, Weekday(date1));
        break;
    case 3:
        if (Weekday(date2) == 0)
            date2 = DaysBack(date2, 1);
        date2 = At(date2, 12, 0, 0);
        // Finds the Sunday before the current week as in the case above; the first point lies 7
        // days earlier. On Wednesday 15 May 2024 the range is 5 May to 12 May.
        date2 = DaysBack(date2, Weekday(date2));
        date1 = DaysBack(date2, 7);
        break;
    case 4: {
        const std::tm local = Broken(date1);
        date1 = CTime(local.tm_year + 1900, local.tm_mon + 1, 1, 0, 0, 0, -1);
        break;
    }
    case 5: {
        const std::tm local = Broken(date1);
        // First day of the month two months back, up to today. January 2025 gives 1 - 2 = -1,
        // which is below 1 and becomes month 11 of 2024, so the range starts on 1 November 2024.
        int month = local.tm_mon + 1 - 2, year = local.tm_year + 1900;
        if (month < 1) {
            month += 12;
            --year;
        }
        date1 = CTime(year, month, 1, 0, 0, 0, -1);
        break;
    }
    case 6: date1 = CTime(Broken(date1).tm_year + 1900, 1, 1, 0, 0, 0, -1); break;
    case 7:
        // Whole days back from today, which is itself included: a count of 3 on 15 May starts at
        // 12 May 0:00 and covers four calendar days.
        date1 = DaysBack(date1, m_count);
        countShown = true;
        countLabel = 2017;
        break;
    case 8:
        // Weeks as multiples of seven days, not calendar weeks: a count of 2 on 15 May starts on 1
        // May.
        date1 = DaysBack(date1, 7 * m_count);
        countShown = true;
        countLabel = 2018;
        break;
    case 9:
        // The user picks the days and the range covers them whole, so the time fields stay hidden.
        date1 = At(m_date1, 0, 0, 0);
        date2 = At(m_date2, 23, 59, 59);
        datesEnabled = true;
        break;
    case 10:
        // Both points are the user's, with clock times, so nothing is computed and the labels
        // change to match.
        date1 = m_date1;
        date2 = m_date2;
        datesEnabled = timesShown = true;
        label1 = 2003;
        label2 = 2005;
        break;
    case 11:
        // Needs the count and shows one date, which cannot be edited because datesEnabled stays
        // false.
        label1 = label2 = 2006;
        countShown = true;
        hidden = 1;
        break;
    case 12:
    case 13:
        // One point in time together with a count: 12 leaves the second point's controls visible,
        // 13 the first's.
        datesEnabled = timesShown = countShown = true;
        label1 = label2 = 2006;
        hidden = selection == 12 ? 1 : 2;
        break;
    default: break;
    }
    // The date and time picker of a point get the same value, so both halves agree when they are
    // read back.
    m_date1 = m_time1 = date1;
    m_date2 = m_time2 = date2;
    UpdateData(FALSE);
    SetDlgItemText(IdCountLabel, FenmarkLoadString(countLabel));
    SetDlgItemText(IdDate1Label, FenmarkLoadString(label1));
    SetDlgItemText(IdDate2Label, FenmarkLoadString(label2));
    for (int id : {IdCount, IdCountLabel})
        if (CWnd* control = GetDlgItem(id))
            control->ShowWindow(countShown ? SW_SHOW : SW_HIDE);
    // Shown again without condition, since an earlier selection may have hidden one point's
    // controls.
    for (int id : {IdDate1Label, IdDate2Label, IdDate1, IdDate2})
        if (CWnd* control = GetDlgItem(id))
            control->ShowWindow(SW_SHOW);
    for (int id : {IdDate1, IdDate2})
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(datesEnabled);
    for (int id : {IdTime1, IdTime2})
        if (CWnd* control = GetDlgItem(id))
            control->ShowWindow(timesShown ? SW_SHOW : SW_HIDE);
    // Has to come after the general showing above, which would otherwise bring the unused point
    // back.
    if (hidden) {
        const int first[] = {IdDate1Label, IdDate1, IdTime1};
        const int second[] = {IdDate2Label, IdDate2, IdTime2};
        for (int id : hidden == 1 ? first : second)
            if (CWnd* control = GetDlgItem(id))
                control->ShowWindow(SW_HIDE);
    }
}

// Gathers the state of the controls and members into m_queryInfo. While not connected it leaves
// the values of the additional filters empty, which is why the first query runs it again after
// connecting.
void CResultDbQueryDialog::QueryInfoAktualisieren() {
    if (m_hWnd)
        UpdateData(TRUE);
    CResultDbQueryInfo& q = m_queryInfo;
    q.m_timeSelection = SelectedData(m_timeSelection, 4);
    q.m_count = m_count;
    // The day comes from the date picker and the clock time from the time picker: 15 May and
    // 08:30:00 give 15 May 08:30:00.
    if (q.m_timeSelection == 10) {
        const std::tm d1 = Broken(m_date1), t1 = Broken(m_time1), d2 = Broken(m_date2), t2 = Broken(m_time2);
        q.m_firstTime =
            CTime(d1.tm_year + 1900, d1.tm_mon + 1, d1.tm_mday, t1.tm_hour, t1.tm_min, t1.tm_sec, -1).GetTime();
        q.m_secondTime =
            CTime(d2.tm_year + 1900, d2.tm_mon + 1, d2.tm_mday, t2.tm_hour, t2.tm_min, t2.tm_sec, -1).GetTime();
    } else {
        // In the other selections the range covers whole days, whatever clock time the members
        // carry.
        q.m_firstTime = At(m_date1, 0, 0, 0).GetTime();
        q.m_secondTime = At(m_date2, 23, 59, 59).GetTime();
    }
    // Before the selectors have windows, the sets given by SetQueryInfo stay in force. Types and
    // base types exclude each other: the selection goes to the set that m_queryByBaseTypes names,
    // and the other one gets -1, which means no restriction.
    if (m_types.m_hWnd) {
        (m_queryByBaseTypes ? q.m_baseTypes : q.m_types) = m_types.TheSelection();
        (m_queryByBaseTypes ? q.m_types : q.m_baseTypes) = {-1};
        q.m_benches = m_benches.TheSelection();
        q.m_results = m_results.TheSelection();
        q.m_modes = m_modes.TheSelection();
        q.m_kinds = m_kinds.TheSelection();
        q.m_propertyBits = m_properties.TheSelection();
    }
    q.m_serialFilter = m_serial;
    q.m_repetition = SelectedData(m_repetition, -1);
    for (int k = 0; k < 2; ++k) {
        q.m_aiKeys[k] = SelectedData(m_aiKey[k], -1);
        q.m_aiTexts[k] = m_aiTexts[k];
        m_noMatch[k] = false;
        // Values of an earlier text must not stay behind when the lookup below is skipped.
        q.m_aiValues[k].clear();
        if (q.m_aiKeys[k] >= 0 && !m_aiTexts[k].IsEmpty() && m_connection.Connected() &&
            CResultDbAdditionalInfoService::CollectAiValues(&m_connection, m_aiTexts[k], q.m_aiValues[k]) == 0) {
            // The text matches no stored value: the field takes the warning colour, and a message
            // names the text.
            m_noMatch[k] = true;
            CString text = FenmarkLoadString(1022);
            text.Replace(L"%1", m_aiTexts[k]);
            AfxMessageBox(text, MB_ICONINFORMATION);
        }
        if (CWnd* edit = GetDlgItem(IdAiText1 + k))
            edit->Invalidate();
    }
    q.m_queryFilter = m_condition;
}

// Loads a query into the members and selectors without touching the window. The time, repetition
// and key combos are not set here; OnInitDialog selects their entries from m_queryInfo, so a query
// is best set before the dialog opens.
void CResultDbQueryDialog::SetQueryInfo(const CResultDbQueryInfo& info) {
    m_queryInfo = info;
    m_date1 = m_time1 = CTime(info.m_firstTime);
    m_date2 = m_time2 = CTime(info.m_secondTime);
    m_count = info.m_count;
    // Takes the set that fits the present mode, so m_queryByBaseTypes has to be settled by now.
    m_types.SetSelection(m_queryByBaseTypes ? info.m_baseTypes : info.m_types);
    m_benches.SetSelection(info.m_benches);
    m_results.SetSelection(info.m_results);
    m_modes.SetSelection(info.m_modes);
    m_kinds.SetSelection(info.m_kinds);
    m_properties.SetSelection(info.m_propertyBits);
    m_serial = info.m_serialFilter;
    m_condition = info.m_queryFilter;
    m_aiTexts[0] = info.m_aiTexts[0];
    m_aiTexts[1] = info.m_aiTexts[1];
}

// Replaces the selectable names. The text is rebuilt last, because it shows the selected ids by
// the names of the new table.
void CResultDbQueryDialog::FillSelector(CXEditBrowseCtrl& selector, const CVyrDbIdNameTable& table) {
    selector.ResetTheMap();
    selector.SetTheMap(table.TheMap());
    selector.UpdateSelectionText();
}

// Loads the names for selectors, list and key combos over a connection of its own, which is closed
// again at the end. A second call returns at once until ResetDbConnection is called. If the
// connection fails, no flag is set and the next call tries again.
bool CResultDbQueryDialog::InitIdNameTables(const CResultDbConnectionInfo& info) {
    if (m_nameTablesReady)
        return true;
    CVyrDbConnection connection;
    if (!info.OpenConnection(connection) || !connection.StartSession())
        return false;
    m_connectionInfo = info;
    // Set as soon as the session stands. A name table that cannot be read afterwards does not undo
    // this; its selector just keeps what it had.
    m_connectionInfoSet = m_nameTablesReady = true;
    const platform::db::SqlDialect& dialect = connection.Dialect();
    // The table names are kept in qualified form and converted to what the connected database's
    // dialect expects.
    auto name = [&](const wchar_t* qualified) { return ResultDbTableName(dialect, qualified); };
    m_typeNames.ReadData(&connection, name(CResultDbTableInfo::TypeIdTableName()).c_str(), 1, 2, 0);
    m_baseTypeNames.ReadData(&connection, name(CResultDbTableInfo::BaseTypeIdTableName()).c_str(), 1, 2, 0);
    m_benchNames.ReadData(&connection, name(CResultDbTableInfo::BenchIdTableName()).c_str(), 1, 2, 0);
    FillSelector(m_types, m_queryByBaseTypes ? m_baseTypeNames : m_typeNames);
    FillSelector(m_benches, m_benchNames);
    // One table object is reused for the reads whose names are just copied on. A return of 0
    // counts as success, and only then is its content used.
    CVyrDbIdNameTable scratch;
    scratch.IgnoreSpecialId(0, true);
    if (scratch.ReadData(&connection, name(CResultDbTableInfo::ResultIdTableName()).c_str(), 1, 2, 0) == 0)
        FillSelector(m_results, scratch);
    if (scratch.ReadData(&connection, name(CResultDbTableInfo::ModeNamesTableName()).c_str(), 1, 2, 0) == 0)
        FillSelector(m_modes, scratch);
    const bool kinds =
        scratch.ReadData(&connection, name(CResultDbTableInfo::MeasureKindTableName()).c_str(), 1, 2, 0) == 0;
    m_kinds.ResetTheMap();
    // Kinds 1 to 4 take the database's name if the table was read and has the id, otherwise the
    // built-in one. The kinds added after them have built-in names in either case.
    for (int kind = 1; kind <= 4; ++kind)
        m_kinds.AddItem(kind,
                        kinds && scratch.Contains(kind) ? scratch.GetName(kind) : QuarnStrings::MessArtName(kind));
    for (int kind : {5, 6, 7, 10})
        m_kinds.AddItem(kind, QuarnStrings::MessArtName(kind));
    m_properties.ResetTheMap();
    // Bit 0 has no property name of its own here and is listed under the name of kind 1; bits 1 to
    // 7 follow with name and symbol.
    m_properties.AddItem(0, QuarnStrings::MessArtName(1));
    for (int bit = 1; bit <= 7; ++bit) {
        CString text;
        text.Format(L"%s [%c]", QuarnStrings::TestPropBitName(bit).GetString(),
                    QuarnStrings::TestPropBitChar(static_cast<unsigned>(bit)));
        m_properties.AddItem(bit, text);
    }
    if (scratch.ReadData(&connection, name(CResultDbTableInfo::AddInfoKeysTableName()).c_str(), 1, 2, 0) == 0)
        m_aiKeys = scratch.TheMap();
    connection.CloseConnection();
    return true;
}

// Forgets the connection data, so InitIdNameTables loads afresh. Until it has run, a query ends
// with the message that there is no connection. A preview connection that is already open is not
// closed here.
void CResultDbQueryDialog::ResetDbConnection() {
    m_connectionInfo.SetEmpty();
    m_connectionInfoSet = m_nameTablesReady = false;
}

// Each request restarts the delay, so quick changes lead to one query. With a delay of 500 ms and
// changes at ticks 1000 and 1300, the query is due from tick 1800 on.
void CResultDbQueryDialog::RequeryAnfordern() {
    m_requeryTime = TickCount();
    m_requeryPending = true;
}

void CResultDbQueryDialog::CmsCallback() {
    if (!m_requeryPending)
        return;
    // The query is also due when the tick is not above the requested one. That covers a counter
    // that has wrapped to 0, where the difference could not be trusted, and a callback within the
    // same tick.
    const DWORD now = TickCount();
    // A delay of 0 or less has always passed.
    if (now <= m_requeryTime || m_requeryDelay <= 0 || now - m_requeryTime >= static_cast<DWORD>(m_requeryDelay))
        OnBnClickedUpdateAnzahl();
}

void CResultDbQueryDialog::OnBnClickedUpdateAnzahl() {
    // Cleared before anything can fail, so a failed query shows its message once and is not
    // repeated by each following callback.
    m_requeryPending = false;
    QueryInfoAktualisieren();
    if (!m_connectionInfoSet) {
        AfxMessageBox(FenmarkLoadString(fenmark_text::NoResultConnection), MB_ICONERROR);
        return;
    }
    // The connection stays open between queries, since the preview table on it is read again when
    // the list is refilled.
    if (!m_connection.Connected()) {
        if (!m_connectionInfo.OpenConnection(m_connection) || !m_connection.StartSession()) {
            AfxMessageBox(FenmarkLoadString(fenmark_text::ResultConnectionFailed), MB_ICONWARNING);
            // A connection that opened but got no session is closed, so the next attempt starts
            // from the beginning.
            m_connection.CloseConnection();
            return;
        }
        // The values of the additional filters need the connection.
        QueryInfoAktualisieren();
    }
    if (!m_previewTable.Create(&m_connection)) {
        CString message;
        message.Format(FenmarkLoadString(fenmark_text::TemporaryTableFailed).GetString(),
                       m_previewTable.TableName().GetString());
        AfxMessageBox(message, MB_ICONWARNING);
        // Without the table the connection is of no use here; closing it makes the next query
        // connect anew.
        m_connection.CloseConnection();
        return;
    }
    // Puts the idents of the matches into the preview table, which then supplies both the count
    // and the rows of the list.
    m_queryInfo.CollectMatchingIdents(&m_previewTable);
    ErgebnisListeFuellen(false, false);
}

// Shows the preview in one of three forms: a single notice if nothing matches, the full list up to
// the threshold or on demand, or else a row with the count and a link. The count field is updated
// even before the list has a window.
void CResultDbQueryDialog::ErgebnisListeFuellen(bool fillAnyway, bool rebuildColumns) {
    const unsigned n = m_previewTable.Count();
    m_matchCount.Format(L"%d", static_cast<int>(n));
    if (m_hWnd)
        UpdateData(FALSE);
    if (!m_preview.m_hWnd)
        return;
    if (n == 0) {
        // A list with one column already has the notice's layout, so clearing the rows is enough.
        if (m_preview.GetColumnCount() == 1)
            m_preview.DeleteAllItems();
        else {
            m_preview.DeleteAllItems();
            m_preview.DeleteAllColumns();
            m_preview.AddColumn(FenmarkLoadString(1021), LVCFMT_LEFT, 100);
        }
        m_preview.InsertItem(0, FenmarkLoadString(1018));
        m_preview.SetItemData(0, 0);
        m_preview.AutosizeColumnWidth();
        return;
    }
    // The threshold itself still counts as listable: with 200, a result of 200 entries is listed
    // and one of 201 gets the summary row.
    if (n <= m_listThreshold || fillAnyway) {
        m_preview.DeleteAllItems();
        // Fewer than three columns can come from the notice or the summary row, so the columns are
        // set up again. With three or more they are kept unless the options have changed.
        if (m_preview.GetColumnCount() < 3 || rebuildColumns) {
            m_preview.DeleteAllColumns();
            m_preview.AddColumn(FenmarkLoadString(2006), LVCFMT_LEFT, 100);
            // The order is the bit order of m_listColumns and must match the switch below and the
            // array in OnOptionen. A mask of 14, bits 1 to 3, shows type, bench and result after
            // the time column.
            const std::pair<CString, int> columns[] = {
                {FenmarkLoadString(1017), 66},      {Clavis::TypeName(), 50},      {Clavis::BenchName(), 50},
                {QuarnStrings::ResultName(-1), 50}, {FenmarkLoadString(2007), 66}, {QuarnStrings::MessArtName(-1), 66}};
            for (int bit = 0; bit < 6; ++bit)
                if (m_listColumns & (1 << bit))
                    m_preview.AddColumn(columns[bit].first, LVCFMT_LEFT, columns[bit].second);
        }
        CResultDbMainTable main;
        main.ReadData(m_previewTable);
        // Keeps the list from repainting for each cell while it fills; it is switched on again
        // after the last row.
        m_preview.SetRedraw(FALSE);
        for (unsigned row = 0; row < main.Count(); ++row) {
            const CResultDbMainTableEntry& entry = *main[row];
            const int item = m_preview.InsertItem(
                static_cast<int>(row),
                DateTimeFormat_Imp::UserDefaultFormat(entry.m_time, DateTimeFormat_Imp::dtf_date_time_sec));
            // Ties the row to its database entry, independent of the texts shown.
            m_preview.SetItemData(item, entry.m_ident);
            // Column 0 holds the time. The counter advances just for the bits that are set, so the
            // cells line up with the columns added above: a mask of 10, bits 1 and 3, fills
            // columns 1 and 2.
            int column = 1;
            for (int bit = 0; bit < 6; ++bit) {
                if (!(m_listColumns & (1 << bit)))
                    continue;
                CString text;
                switch (bit) {
                case 0: text = entry.m_serial; break;
                case 1:
                    // Follows the query mode, so the list names types the same way as the type
                    // selector.
                    text = m_queryByBaseTypes ? m_baseTypeNames.GetName(entry.m_baseType)
                                              : m_typeNames.GetName(entry.m_type);
                    break;
                case 2: text = m_benchNames.GetName(entry.m_bench); break;
                case 3: text = QuarnStrings::ResultName(entry.m_result); break;
                case 4:
                    text.Format(L"%d%s%s", entry.m_ordinal, FenmarkLoadString(2012).GetString(),
                                entry.m_thisLast == 0 ? L" \u00BB+" : L"");
                    break;
                default:
                    // A value below 2 has no bit above bit 0, so the kind's name suffices. A value
                    // such as 6, with bits 1 and 2 set, adds the symbols in brackets.
                    if (entry.m_property < 2)
                        text = QuarnStrings::MessArtName(entry.m_testKind);
                    else
                        text.Format(L"%s (%s)", QuarnStrings::MessArtName(entry.m_testKind).GetString(),
                                    QuarnStrings::TestPropsSymbolForm(entry.m_property));
                    break;
                }
                m_preview.SetItemText(item, column++, text);
            }
        }
        m_preview.SetRedraw(TRUE);
        m_preview.AutosizeColumnWidth();
        return;
    }
    m_preview.DeleteAllItems();
    if (m_preview.GetColumnCount() != 2 || rebuildColumns) {
        m_preview.DeleteAllColumns();
        m_preview.AddColumn(FenmarkLoadString(1021), LVCFMT_LEFT, 100);
        m_preview.AddColumn(L" ", LVCFMT_LEFT, 100);
    }
    CString text;
    text.Format(L"%d %s", static_cast<int>(n), FenmarkLoadString(1019).GetString());
    m_preview.InsertItem(0, text);
    m_preview.SetItemText(0, 1, FenmarkLoadString(1020));
    // This exact cell is the one OnListHyperlinkEvent responds to; moving the link means changing
    // the test there.
    m_preview.SetHyperlink(0, 1, true, true);
    m_preview.AutosizeColumnWidth();
}

// Passes the settings to the options dialog and takes them back on OK; on Cancel nothing changes.
void CResultDbQueryDialog::OnOptionen() {
    CResultDbQueryOptionsDialog options(this);
    options.m_queryByBaseTypes = m_queryByBaseTypes;
    // The dialog works in seconds, the member in milliseconds: 1500 is shown as 1.5.
    options.m_requeryDelay = static_cast<float>(m_requeryDelay) * 0.001f;
    options.m_listThreshold = m_listThreshold;
    // Maps bit numbers to the dialog's check values. The same array serves to unpack m_listColumns
    // before the dialog and to pack it afterwards, so the two directions cannot drift apart.
    int* const columns[] = {&options.m_serialColumn,  &options.m_typeColumn,       &options.m_benchColumn,
                            &options.m_verdictColumn, &options.m_repetitionColumn, &options.m_kindColumn};
    for (int bit = 0; bit < 6; ++bit)
        *columns[bit] = (m_listColumns >> bit) & 1;
    options.m_timeShift = CResultDbTableInfo::TimeShift;
    if (options.DoModal() != IDOK)
        return;
    // Types and base types have different ids and names, so a change of mode needs the other name
    // table in the selector.
    if ((options.m_queryByBaseTypes != 0) != m_queryByBaseTypes) {
        m_queryByBaseTypes = options.m_queryByBaseTypes != 0;
        CVyrDbConnection connection;
        if (m_connectionInfo.OpenConnection(connection) && connection.StartSession()) {
            CVyrDbIdNameTable scratch;
            scratch.IgnoreSpecialId(0, true);
            const std::wstring plain =
                ResultDbTableName(connection.Dialect(), m_queryByBaseTypes ? CResultDbTableInfo::BaseTypeIdTableName()
                                                                           : CResultDbTableInfo::TypeIdTableName());
            if (scratch.ReadData(&connection, plain.c_str(), 1, 2, 0) == 0)
                FillSelector(m_types, scratch);
        }
        connection.CloseConnection();
        // The selection for the new mode comes from the set that m_queryInfo holds for it. The
        // text is then rebuilt with the names just loaded.
        m_types.SetSelection(m_queryByBaseTypes ? m_queryInfo.m_baseTypes : m_queryInfo.m_types);
        m_types.UpdateSelectionText();
    }
    m_listThreshold = options.m_listThreshold;
    // Adding 0.5 rounds to the nearest millisecond; the cast alone would turn a product like
    // 299.99 into 299.
    m_requeryDelay = static_cast<int>(1000.0f * options.m_requeryDelay + 0.5f);
    m_listColumns = 0;
    // Packs the checks back into bits: type and result checked give 2 + 8 = 10.
    for (int bit = 0; bit < 6; ++bit)
        m_listColumns |= (*columns[bit] ? 1 : 0) << bit;
    // The time shift is a static member, so the new value holds beyond this dialog.
    CResultDbTableInfo::TimeShift = options.m_timeShift;
    // Shows the matches already collected with the new columns and threshold; no new query is
    // started here.
    ErgebnisListeFuellen(false, true);
}

void CResultDbQueryDialog::OnSize(UINT type, int cx, int cy) {
    CDialog3d::OnSize(type, cx, cy);
    // Size messages can arrive before the list control has been attached.
    if (m_preview.m_hWnd)
        m_preview.AutosizeColumnWidth();
}

// Brings m_queryInfo up to date and then notifies the owner if it has set a handler. A pending
// preview query is dropped.
void CResultDbQueryDialog::OnApply() {
    m_requeryPending = false;
    QueryInfoAktualisieren();
    if (m_onApply)
        m_onApply();
}

void CResultDbQueryDialog::OnOK() {
    // Runs while the window and the connection still exist: the controls are read and the values
    // of the additional filters looked up here.
    OnApply();
    if (m_modal) {
        m_previewTable.Close();
        m_connection.CloseConnection();
        EndDialog(IDOK);
    } else if (!GetPaneChildMode())
        Schliessen();
}

// Leaves without calling the handler. In a pane the window has to stay, so Cancel there merely
// drops the pending query.
void CResultDbQueryDialog::OnCancel() {
    if (m_modal) {
        ClosePreview();
        EndDialog(IDCANCEL);
    } else if (GetPaneChildMode())
        m_requeryPending = false;
    else
        Schliessen();
}

// Builds the two summary fields that tell which filters are active, and which stay visible while
// the details are folded away.
void CResultDbQueryDialog::FilterInfoTexteAnpassen() {
    std::vector<CString> active;
    auto selectorText = [](CXEditBrowseCtrl& selector) {
        CString text;
        if (selector.m_hWnd)
            selector.GetWindowText(text);
        return text;
    };
    if (Restricts(m_results.TheSelection()))
        active.push_back(selectorText(m_results));
    if (SelectedData(m_repetition, -1) != -1) {
        CString text;
        // The selected position is valid here, because SelectedData returns -1 when nothing is
        // selected.
        m_repetition.GetLBText(m_repetition.GetCurSel(), text);
        active.push_back(text);
    }
    if (Restricts(m_modes.TheSelection()))
        active.push_back(selectorText(m_modes));
    if (Restricts(m_kinds.TheSelection()))
        active.push_back(selectorText(m_kinds));
    if (Restricts(m_properties.TheSelection()))
        active.push_back(selectorText(m_properties));
    if (active.empty())
        m_standardInfo = FenmarkLoadString(2015);
    else {
        // Lead text and the active filters joined with semicolons, as in "A; B"; the first one
        // gets no separator.
        m_standardInfo = FenmarkLoadString(2016) + L" ";
        for (size_t i = 0; i < active.size(); ++i)
            m_standardInfo += (i ? L"; " : L"") + active[i];
    }
    m_additionalInfo.Empty();
    // Names the chosen keys, taking position 0 as the entry without a key. Whether a text has been
    // entered for a key makes no difference here.
    for (CComboBoxX& combo : m_aiKey)
        if (combo.m_hWnd && combo.GetCurSel() > 0) {
            CString text;
            combo.GetLBText(combo.GetCurSel(), text);
            m_additionalInfo += (m_additionalInfo.IsEmpty() ? L"" : L", ") + text;
        }
    if (!m_condition.IsEmpty())
        m_additionalInfo += m_additionalInfo.IsEmpty() ? L"SQL" : L", SQL";
    if (m_additionalInfo.IsEmpty())
        m_additionalInfo = FenmarkLoadString(2015);
    // Writes back every exchanged field, not just the two summaries, so callers must have read the
    // controls beforehand or typed input is lost.
    if (m_hWnd)
        UpdateData(FALSE);
}

// Folds or unfolds the detail controls according to m_detailsCheck and closes or opens the gap
// they leave.
void CResultDbQueryDialog::FilterControlsAusblenden() {
    // The shifts below are relative, so repeating one for an unchanged state would push the
    // controls further out of place.
    if (m_detailsShown == (m_detailsCheck == 1))
        return;
    m_detailsShown = m_detailsCheck == 1;
    for (int id : std::initializer_list<int>{1022, IdResults, 1024, IdRepetition, 1026, IdModes, 1028, IdKinds, 1031,
                                             IdProperties, IdAiKey1, IdAiText1, IdAiKey2, IdAiText2, 1034, IdCondition,
                                             IdOptions})
        if (CWnd* control = GetDlgItem(id))
            control->ShowWindow(m_detailsShown ? SW_SHOW : SW_HIDE);
    // The groups give up the details' room, and what lies below moves up into it.
    const int d = m_detailsShown ? m_detailHeight : -m_detailHeight;
    // With a resizer the moves go through it, so that its layout agrees with the new positions;
    // windows moved behind its back would jump back at the next resize.
    if (Resizer()) {
        for (int id : {1019, 1030})
            D3dLayoutMoveChild(id, CSize(0, 0), CSize(0, d));
        for (int id : {1043, static_cast<int>(IdMatchCount), static_cast<int>(IdUpdate), static_cast<int>(IdDetails)})
            D3dLayoutMoveChild(id, CSize(0, d));
        // Position and height change by opposite amounts, so the bottom edge stays: folding with d
        // = -120 moves the top up by 120 and adds 120 to the height.
        D3dLayoutMoveChild(IdPreview, CSize(0, d), CSize(0, -d));
        D3dLayoutTouch();
    } else {
        // Same moves without a resizer: offset shifts the top edge, growth changes the height, and
        // left edge and width stay.
        const auto shift = [this](int id, int offset, int growth) {
            CRect rect;
            ClientCoordinates(id, rect);
            if (CWnd* control = GetDlgItem(id))
                control->SetWindowPos(nullptr, rect.left, rect.top + offset, rect.Width(), rect.Height() + growth,
                                      SWP_NOZORDER | SWP_NOACTIVATE);
        };
        for (int id : {1019, 1030})
            shift(id, 0, d);
        for (int id : {1043, static_cast<int>(IdMatchCount), static_cast<int>(IdUpdate), static_cast<int>(IdDetails)})
            shift(id, d, 0);
        shift(IdPreview, d, -d);
    }
    // The button's text goes with the new state: 2014 while the details are shown, 2013 while they
    // are hidden.
    SetDlgItemText(IdDetails, FenmarkLoadString(m_detailsShown ? 2014 : 2013));
}

// CResultDbQueryPane

IMPLEMENT_DYNAMIC(CResultDbQueryPane, CDockablePane)

BEGIN_MESSAGE_MAP(CResultDbQueryPane, CDockablePane)
ON_WM_CREATE()
ON_WM_SIZE()
END_MESSAGE_MAP()

CResultDbQueryPane::CResultDbQueryPane() : m_dialog(this) { m_dialog.SetPaneChildMode(true); }

CResultDbQueryPane::~CResultDbQueryPane() = default;

// Creates the query dialog inside the pane. Its child mode was set in the constructor, in time for
// OnInitDialog to hide OK and Cancel. Returning -1 makes the creation of the pane fail as well.
int CResultDbQueryPane::OnCreate(LPCREATESTRUCT lpcs) {
    if (CDockablePane::OnCreate(lpcs) == -1)
        return -1;
    if (!m_dialog.Create(CResultDbQueryDialog::kTemplateId, this))
        return -1;
    m_dialog.ShowWindow(SW_SHOWDEFAULT);
    return 0;
}

void CResultDbQueryPane::OnSize(UINT type, int cx, int cy) {
    CDockablePane::OnSize(type, cx, cy);
    // The dialog fills the pane's client area. The test covers size messages that arrive before
    // OnCreate has created it.
    if (m_dialog.m_hWnd)
        m_dialog.SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
}
