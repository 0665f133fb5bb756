/*
 * Defines the two dialogs in code, as registered templates and icons, and moves values between
 * their controls and the module's options object. Opening the options dialog lets that object take
 * over the module's values, copies them into the dialog's exchange members and from there into the
 * controls; applying runs the path backwards. The group buttons do not wait for Apply: they call
 * the options object at once and then refill list rows from the module, and cancelling only closes
 * the window. A list row's number is also the group's index in the module, which editing, deleting
 * and exchanging rely on.
 */
#include "display-modules/ui/CourseOptionsDialog.h"

#include "display-modules/course/CourseOptions.h"
#include "display-modules/course/TestVerlaufsModul.h"
#include "display-modules/ui/PanoretUiLibrary.h"

#include "platform/core/LibraryStrings.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ImageResources.h"

#include <algorithm>
#include <cstring>

namespace {

using O = CTestVerlaufsOptDlg;
using G = CTestVerlaufsGruppenDlg;

constexpr DWORD kCourseChild = WS_VISIBLE | WS_TABSTOP;
// An automatic check box flips its own state before it reports the click, so a click handler that
// reads the control gets the new state.
constexpr DWORD kCourseCheck = BS_AUTOCHECKBOX | kCourseChild;
constexpr DWORD kCourseBox = BS_GROUPBOX | WS_VISIBLE;
constexpr DWORD kCourseLabel = SS_LEFT | WS_VISIBLE;
// ES_NUMBER keeps typed input to digits but sets no range; the font size gets its limits later, in
// ControlsToMembers.
constexpr DWORD kNumberEdit = ES_NUMBER | ES_AUTOHSCROLL | WS_BORDER | kCourseChild;

// Texts of the window library's string table.
enum : UINT {
    EmptyMapText = 606,
    NameHeading = 607,
    DefinitionHeading = 608,
    AddTip = 609,
    EditTip = 610,
    ExchangeTip = 611,
    DeleteTip = 612,
    // The two captions have the same numbers as the dialogs' template ids, 1010 and 1014. Strings
    // and dialog templates are looked up separately, so the numbers do not collide.
    OptionsCaption = 1010,
    GroupCaption = 1014
};

// These are the starting positions only; OnInitDialog ties the frames, the list, the buttons and
// the others row to the window's edges, while the labels and display fields stay where they are
// put here. The icon buttons have no text because they get an icon and a tip at run time. The spin
// button has UDS_SETBUDDYINT but not UDS_AUTOBUDDY, so its edit field must be assigned in code.
const DialogTemplate kOptionsTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    300,
    262,
    MAKEINTRESOURCEW(OptionsCaption),
    nullptr,
    0,
    {
        {WC_BUTTON, O::IdDisplayGroup, MAKEINTRESOURCEW(52600), kCourseBox, 5, 5, 290, 82},
        {WC_BUTTON, O::IdColourByGroup, MAKEINTRESOURCEW(52601), kCourseCheck, 12, 17, 270, 10},
        {WC_STATIC, O::IdTilesText, MAKEINTRESOURCEW(52602), kCourseLabel, 12, 33, 150, 10},
        {WC_EDIT, O::IdTilesPerRow, L"", kNumberEdit, 170, 31, 40, 13},
        {WC_STATIC, O::IdAggregationText, MAKEINTRESOURCEW(52603), kCourseLabel, 12, 50, 150, 10},
        {WC_EDIT, O::IdOkAggregation, L"", kNumberEdit, 170, 48, 40, 13},
        {WC_STATIC, O::IdFontText, MAKEINTRESOURCEW(52604), kCourseLabel, 12, 67, 30, 10},
        {WC_COMBOBOX, O::IdFont, L"", CBS_DROPDOWNLIST | WS_VSCROLL | kCourseChild, 45, 65, 170, 150},
        {WC_EDIT, O::IdFontSize, L"", kNumberEdit, 222, 65, 30, 13},
        {UPDOWN_CLASS, O::IdFontSpin, L"", UDS_ARROWKEYS | UDS_SETBUDDYINT | WS_VISIBLE, 252, 65, 10, 13},
        {WC_BUTTON, O::IdGroupsGroup, MAKEINTRESOURCEW(52605), kCourseBox, 5, 92, 290, 145},
        {WC_LISTVIEW, O::IdGroups, L"", LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL | WS_BORDER | kCourseChild, 12,
         104, 250, 95},
        {WC_BUTTON, O::IdAddGroup, L"", BS_ICON | kCourseChild, 268, 104, 20, 18},
        {WC_BUTTON, O::IdEditGroup, L"", BS_ICON | kCourseChild, 268, 126, 20, 18},
        {WC_BUTTON, O::IdExchange, L"", BS_ICON | kCourseChild, 268, 148, 20, 18},
        {WC_BUTTON, O::IdDeleteGroup, L"", BS_ICON | kCourseChild, 268, 181, 20, 18},
        {WC_BUTTON, O::IdOthersCheck, MAKEINTRESOURCEW(52606), kCourseCheck, 12, 206, 150, 10},
        {WC_EDIT, O::IdOthersName, L"", ES_AUTOHSCROLL | WS_BORDER | kCourseChild, 165, 204, 97, 13},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(52607), BS_DEFPUSHBUTTON | kCourseChild, 135, 243, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(52608), kCourseChild, 190, 243, 50, 14},
        {WC_BUTTON, O::IdApply, MAKEINTRESOURCEW(52609), kCourseChild, 245, 243, 50, 14},
    }};
// Has to stay below the template it takes: namespace-scope objects of one source file are
// initialised in the order of their definitions.
const platform::ui::DialogTemplateRegistration g_optionsTemplate(CTestVerlaufsOptDlg::kTemplateId, kOptionsTemplate);

// The owner-drawn button only provides the window that DDX_Control attaches m_codes to. There is
// no OK or Cancel button here, because the selection control reports both through a message
// handled in WindowProc. The ids 1043 and 1044 also occur in the options dialog, which does no
// harm since control ids need to be unique only within one window.
const DialogTemplate kGroupTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    220,
    200,
    MAKEINTRESOURCEW(GroupCaption),
    nullptr,
    0,
    {
        {WC_EDIT, G::IdName, L"", ES_AUTOHSCROLL | WS_BORDER | kCourseChild, 5, 5, 210, 13},
        {WC_BUTTON, G::IdCodes, L"", BS_OWNERDRAW | kCourseChild, 5, 23, 210, 172},
    }};
const platform::ui::DialogTemplateRegistration g_groupTemplate(CTestVerlaufsGruppenDlg::kTemplateId, kGroupTemplate);

// The four group buttons' icons: a plus, a cross, a pencil and two arrows.
const char kAddIconXpm[] = R"(/* XPM */
static const char* add[] = {
"16 16 2 1",
"  c None",
". c #1E8C3C",
"                ",
"       ..       ",
"       ..       ",
"       ..       ",
"       ..       ",
"       ..       ",
"       ..       ",
" .............. ",
" .............. ",
"       ..       ",
"       ..       ",
"       ..       ",
"       ..       ",
"       ..       ",
"       ..       ",
"                "};
)";
// In an XPM the values line gives width, height, number of colours and characters per pixel, so
// "16 16 2 1" demands two colour lines and then 16 rows of exactly 16 characters. A changed
// drawing must keep to these numbers or change them too. The colour None leaves the pixel
// transparent.
const char kDeleteIconXpm[] = R"(/* XPM */
static const char* remove[] = {
"16 16 2 1",
"  c None",
". c #B41E1E",
"                ",
" ..          .. ",
"  ..        ..  ",
"   ..      ..   ",
"    ..    ..    ",
"     ..  ..     ",
"      ....      ",
"       ..       ",
"      ....      ",
"     ..  ..     ",
"    ..    ..    ",
"   ..      ..   ",
"  ..        ..  ",
" ..          .. ",
"                ",
"                "};
)";
const char kEditIconXpm[] = R"(/* XPM */
static const char* edit[] = {
"16 16 2 1",
"  c None",
". c #3050A0",
"                ",
"            ..  ",
"           .... ",
"          ....  ",
"         ....   ",
"        ....    ",
"       ....     ",
"      ....      ",
"     ....       ",
"    ....        ",
"   ....         ",
"  ....          ",
"  ...           ",
"  ..            ",
"                ",
"                "};
)";
const char kExchangeIconXpm[] = R"(/* XPM */
static const char* exchange[] = {
"16 16 2 1",
"  c None",
". c #404040",
"                ",
"    ..          ",
"   ....         ",
"  ......        ",
" ........       ",
"    ..          ",
"    ..          ",
"    ..    ..    ",
"    ..    ..    ",
"          ..    ",
"          ..    ",
"       ........ ",
"        ......  ",
"         ....   ",
"          ..    ",
"                "};
)";
using platform::ui::ImageResourceKind;
using platform::ui::ImageResourceRegistration;
// The length passed is that of the text without its terminating null. The ids registered here are
// the ones OnInitDialog later loads with LoadIconW.
const ImageResourceRegistration g_addIcon(ImageResourceKind::Icon, O::kAddIcon, kAddIconXpm, std::strlen(kAddIconXpm));
const ImageResourceRegistration g_deleteIcon(ImageResourceKind::Icon, O::kDeleteIcon, kDeleteIconXpm,
                                             std::strlen(kDeleteIconXpm));
const ImageResourceRegistration g_editIcon(ImageResourceKind::Icon, O::kEditIcon, kEditIconXpm,
                                           std::strlen(kEditIconXpm));
const ImageResourceRegistration g_exchangeIcon(ImageResourceKind::Icon, O::kExchangeIcon, kExchangeIconXpm,
                                               std::strlen(kExchangeIconXpm));

CString CourseText(UINT id) { return platform::LoadLibraryString(id); }

}  // namespace

// ---- The group dialog ---------------------------------------------------------------------------

CTestVerlaufsGruppenDlg::CTestVerlaufsGruppenDlg(CWnd* parent) : CDialog3d(PanoretUiDLL, kTemplateId, parent) {
    // The control is configured before any window exists; OnInitDialog refreshes its content once
    // it has been attached.
    m_codes.ShowIds(true);
    m_codes.ShowGroupedSelection(false);
    m_codes.SetEmptyMapMessage(CourseText(EmptyMapText));
}

void CTestVerlaufsGruppenDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Text(pDX, IdName, m_name);
    // Attaches m_codes to the template's button on the first exchange, which the base class's
    // OnInitDialog runs.
    DDX_Control(pDX, IdCodes, m_codes);
}

BOOL CTestVerlaufsGruppenDlg::OnInitDialog() {
    CDialog3d::OnInitDialog();
    D3dLayoutChild(IdName, CEdges::LEFT_RIGHT() | CEdges::TOP());
    D3dLayoutChild(IdCodes, CEdges::LEFT_RIGHT() | CEdges::TOP_BOTTOM());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    // Needs the attached control, and shows the map and selection that RunGroupDialog handed over
    // before DoModal.
    m_codes.RefreshContent();
    return TRUE;
}

LRESULT CTestVerlaufsGruppenDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The selection control's own OK and Cancel end the dialog just as the standard commands
    // would. Other events of this message are swallowed with 0 and do not reach the base class.
    if (message == WM_IDNAME_MULTISELECT_EVENT) {
        if (wParam == CIdNameMultiselectCtrl::EventOk)
            OnOK();
        else if (wParam == CIdNameMultiselectCtrl::EventCancel)
            OnCancel();
        return 0;
    }
    return CDialog3d::WindowProc(message, wParam, lParam);
}

void CTestVerlaufsGruppenDlg::OnOK() {
    UpdateData(TRUE);
    // The selection may already have been fetched by the time OK arrives; it is fetched here only
    // if not. This must happen before EndDialog, since RunGroupDialog reads the selection as soon
    // as DoModal returns.
    if (!m_codes.SelectionRetrieved())
        m_codes.RetrieveSelection();
    EndDialog(IDOK);
}

// ---- The options dialog -------------------------------------------------------------------------

CTestVerlaufsOptDlg::CTestVerlaufsOptDlg(CTestVerlaufsModul& module)
    : CDialog3d(PanoretUiDLL, kTemplateId), m_module(module), m_options(module.Options()) {}

// Destroys the window while the control members are still alive, because members are destroyed
// only after this body has run.
CTestVerlaufsOptDlg::~CTestVerlaufsOptDlg() { Close(); }

void CTestVerlaufsOptDlg::ShowDialog() {
    // Comes first in both cases, so that a window already open and a newly created one show the
    // module's present values and not edits left over from an earlier session.
    m_options.TakeOverModuleValues();
    if (Open()) {
        BringWindowToTop();
        MembersToControls();
        // The font box is not part of the data exchange, so MembersToControls leaves it alone and
        // its selection is set separately.
        m_fonts.SelectFont(m_options.Values().fontName);
        m_fonts.Invalidate();
        return;
    }
    if (!m_options.Title().IsEmpty())
        SetDialogTitle(m_options.Title());
    // The dialog is modeless: the call returns with the window still open, and m_created records
    // whether it could be shown. OnInitDialog fills the controls on this path.
    m_created = DisplayDialog() != 0;
}

void CTestVerlaufsOptDlg::Close() {
    // Cleared before the window goes, so that Open() already answers false to anything that asks
    // during the destruction. Closing twice is harmless, as the second call finds no window.
    m_created = false;
    if (IsWindow())
        DestroyWindow();
}

CButton& CTestVerlaufsOptDlg::GroupButton(int id) {
    switch (id) {
    case IdAddGroup: return m_add;
    case IdDeleteGroup: return m_delete;
    case IdEditGroup: return m_edit;
    // An id other than the three above also yields the exchange button; there is no failure
    // result.
    default: return m_exchange;
    }
}

// The font name and the group list are missing here on purpose of the exchange: OnApply reads the
// font box itself, and the list is filled row by row.
void CTestVerlaufsOptDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Check(pDX, IdColourByGroup, m_colourByGroup);
    DDX_Text(pDX, IdTilesPerRow, m_tilesPerRow);
    DDX_Text(pDX, IdOkAggregation, m_okAggregation);
    DDX_Text(pDX, IdFontSize, m_fontSize);
    DDX_Check(pDX, IdOthersCheck, m_othersCheck);
    DDX_Text(pDX, IdOthersName, m_othersName);
}

// Overwrites whatever is in the controls. The enabled state of the others name and the spin
// position do not follow from it; OnInitDialog sets them afterwards.
void CTestVerlaufsOptDlg::MembersToControls() {
    panoret::CourseOptions::Controls const& values = m_options.Values();
    m_colourByGroup = values.colourByGroup ? 1 : 0;
    m_tilesPerRow = values.tilesPerRow;
    m_okAggregation = values.okAggregation;
    m_fontSize = values.fontSize;
    m_othersCheck = values.othersCheck ? 1 : 0;
    m_othersName = values.othersName;
    UpdateData(FALSE);
}

// A font size typed outside the spin's range is brought into it.
void CTestVerlaufsOptDlg::ControlsToMembers() {
    UpdateData(TRUE);
    // The clamp changes the member and the stored value, not the text in the edit field. A typed
    // 40 is stored as 24 and a typed 3 as 6, while the field keeps what was typed until the next
    // UpdateData(FALSE).
    m_fontSize = std::clamp(m_fontSize, kFontSizeMin, kFontSizeMax);
    panoret::CourseOptions::Controls& values = m_options.Values();
    values.colourByGroup = m_colourByGroup != 0;
    values.tilesPerRow = m_tilesPerRow;
    values.okAggregation = m_okAggregation;
    values.fontSize = m_fontSize;
    values.othersCheck = m_othersCheck != 0;
    values.othersName = m_othersName;
}

// Prepares layout, buttons, fonts and list in turn. Each control has to be subclassed before its
// wrapper is used, and the values go in last, once the controls are ready.
BOOL CTestVerlaufsOptDlg::OnInitDialog() {
    CDialog3d::OnInitDialog();
    if (!GetDialogTitle().IsEmpty())
        SetWindowText(GetDialogTitle());
    D3dLayoutChild(IdDisplayGroup, CEdges::LEFT_RIGHT() | CEdges::TOP());
    D3dLayoutChild(IdGroupsGroup, CEdges::LEFT_RIGHT() | CEdges::TOP_BOTTOM());
    D3dLayoutChild(IdGroups, CEdges::LEFT_RIGHT() | CEdges::TOP_BOTTOM());
    for (int id : {int(IdAddGroup), int(IdEditGroup), int(IdExchange)})
        D3dLayoutChild(id, CEdges::TOP_RIGHT());
    // The delete button follows the bottom edge while the other three stay at the top, so it keeps
    // level with the lower end of the list when the dialog grows.
    D3dLayoutChild(IdDeleteGroup, CEdges::BOTTOM_RIGHT());
    D3dLayoutChild(IdOthersCheck, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IdOthersName, CEdges::LEFT_RIGHT() | CEdges::BOTTOM());
    for (int id : {int(IDOK), int(IDCANCEL), int(IdApply)})
        D3dLayoutChild(id, CEdges::BOTTOM_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);

    // Binds each button member to its control id, icon and tip text, so that one loop can set up
    // all four.
    struct IconButton {
        CButton& button;
        int id;
        UINT icon;
        UINT tip;
    };
    // The tip window must exist before AddTool is called in the loop. Its messages come in through
    // PreTranslateMessage.
    m_tips.Create(this);
    for (IconButton const& b :
         {IconButton{m_add, IdAddGroup, kAddIcon, AddTip}, IconButton{m_delete, IdDeleteGroup, kDeleteIcon, DeleteTip},
          IconButton{m_edit, IdEditGroup, kEditIcon, EditTip},
          IconButton{m_exchange, IdExchange, kExchangeIcon, ExchangeTip}}) {
        b.button.SubclassDlgItem(b.id, this);
        b.button.SetIcon(::LoadIconW(PanoretUiDLL.hModule, MAKEINTRESOURCEW(b.icon)));
        m_tips.AddTool(&b.button, CourseText(b.tip));
    }
    m_tips.Activate(TRUE);

    m_fontSpin.SubclassDlgItem(IdFontSpin, this);
    // Ties the spin button to the size field, with the same limits that ControlsToMembers applies
    // to typed values.
    m_fontSpin.SetBuddy(GetDlgItem(IdFontSize));
    m_fontSpin.SetRange(kFontSizeMin, kFontSizeMax);
    m_fonts.SubclassDlgItem(IdFont, this);
    m_fonts.Setup();
    m_fonts.SelectFont(m_options.Values().fontName);

    m_groups.SubclassDlgItem(IdGroups, this);
    m_groups.SetFullRowSelect();
    // Both columns must exist before FillGroupList writes texts into them: column 0 takes the
    // name, column 1 the definition.
    m_groups.InsertColumn(0, CourseText(NameHeading), LVCFMT_LEFT, 90);
    m_groups.InsertColumn(1, CourseText(DefinitionHeading), LVCFMT_LEFT, 150);
    // A double click acts on the selected row exactly like the edit button, including the refusal
    // for the others group.
    m_groups.m_DblClickCallback = [this](int, int) { OnEditDefinition(); };
    FillGroupList();

    m_othersEdit.SubclassDlgItem(IdOthersName, this);
    MembersToControls();
    // Both this line and the next use members that MembersToControls has just loaded, so they
    // cannot move above it.
    m_fontSpin.SetPos(m_fontSize);
    m_othersEdit.EnableWindow(m_othersCheck != 0);
    return TRUE;
}

void CTestVerlaufsOptDlg::FillGroupList() {
    m_groups.DeleteAllItems();
    m_groups.SetBatchInsertMode(true);
    for (unsigned i = 0; i < m_module.GroupCount(); ++i) {
        // The row must be there before FillGroupRow is called, because that method ignores rows
        // beyond the item count. The dash is replaced at once by the group's name.
        m_groups.InsertItem(static_cast<int>(i), L"-");
        FillGroupRow(static_cast<int>(i));
    }
    m_groups.SetBatchInsertMode(false);
    // Done once after the batch, when all the texts that decide the widths are in place.
    m_groups.AutosizeColumnWidth();
}

// Brings one existing row up to date and adds none; a row without a group or beyond the list is
// left untouched.
void CTestVerlaufsOptDlg::FillGroupRow(int row) {
    CTestVerlaufsGruppe* group = m_module.GroupAt(static_cast<unsigned>(row));
    if (group == nullptr || row >= m_groups.GetItemCount())
        return;
    m_groups.SetItemText(row, 0, group->name);
    m_groups.SetItemData(row, row);
    // The row refers to the module's own group object, not to a copy, so the rows must be filled
    // again whenever the module's groups are added, removed or swapped.
    m_groups.SetItemDataPtr(row, group);
    m_groups.SetItemText(row, 1, m_options.DefinitionText(*group));
    // The others group is shown disabled; EditableGroup enforces the same rule for the handlers.
    m_groups.SetEnabled(row, !group->others);
}

int CTestVerlaufsOptDlg::SelectedRow() const {
    // The result is -1 when nothing is selected or the list has not been attached yet, so callers
    // must check it before using it as an index.
    return m_groups.GetSafeHwnd() != nullptr ? m_groups.GetNextItem(-1, LVNI_SELECTED) : -1;
}

void CTestVerlaufsOptDlg::SelectRow(int row) {
    m_groups.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CTestVerlaufsOptDlg::ShowError(CString const& text) { AfxMessageBox(text, MB_OK | MB_ICONERROR); }

// With preset the dialog starts from the caller's name and codes, otherwise empty. Both arguments
// are written only on OK, so after a cancel the caller still has its old values.
bool CTestVerlaufsOptDlg::RunGroupDialog(CString& name, std::set<int>& codes, bool preset) {
    CTestVerlaufsGruppenDlg dialog(this);
    dialog.SetTheMap(m_options.ErrorCodeMap());
    if (preset) {
        dialog.m_name = name;
        dialog.SetSelection(codes);
    }
    // The pointer refers to a local object and is valid only while DoModal runs its message loop;
    // it is cleared before anything else is done with the result.
    m_groupDialog = &dialog;
    INT_PTR const result = dialog.DoModal();
    m_groupDialog = nullptr;
    if (result != IDOK)
        return false;
    name = dialog.m_name;
    codes = dialog.TheSelection();
    // Every code ticked also reads as -1 (all): the group holds the codes themselves.
    codes.erase(-1);
    return true;
}

void CTestVerlaufsOptDlg::RefillOthersRow() {
    // An index of kMaxGroups or more means that there is no others group, and nothing is refilled.
    unsigned const others = m_module.OthersGroupIndex();
    if (others < CTestVerlaufsModul::kMaxGroups)
        FillGroupRow(static_cast<int>(others));
}

void CTestVerlaufsOptDlg::OnApply() {
    ControlsToMembers();
    unsigned const others = m_module.OthersGroupIndex();
    // Compared before Apply, while the group still has its previous name. The index test must come
    // first, since GroupAt is dereferenced without a null check.
    bool const renamed =
        others < CTestVerlaufsModul::kMaxGroups && m_module.GroupAt(others)->name != m_options.Values().othersName;
    CString const font = m_fonts.GetSelFontName();
    // With no font selected, the name stored earlier is kept.
    if (!font.IsEmpty())
        m_options.Values().fontName = font;
    m_options.Apply();
    if (renamed)
        FillGroupRow(static_cast<int>(others));
}

void CTestVerlaufsOptDlg::OnAddGroup() {
    if (m_module.GroupCount() >= CTestVerlaufsModul::kMaxGroups) {
        // At the limit the group dialog is not opened at all; the call with an empty name and no
        // codes is made for the error text it returns.
        ShowError(m_options.AddGroup(CString(), {}));
        return;
    }
    CString name;
    std::set<int> codes;
    if (!RunGroupDialog(name, codes, false))
        return;
    CString const error = m_options.AddGroup(name, codes);
    // An empty text means success. The list is rebuilt in either case, so it shows what the module
    // really holds.
    if (!error.IsEmpty())
        ShowError(error);
    FillGroupList();
}

CTestVerlaufsGruppe* CTestVerlaufsOptDlg::EditableGroup(int row) const {
    // The row is tested before the cast: -1 for "no selection" would otherwise become a huge
    // unsigned index.
    CTestVerlaufsGruppe* group = row >= 0 ? m_module.GroupAt(static_cast<unsigned>(row)) : nullptr;
    return group != nullptr && !group->others ? group : nullptr;
}

void CTestVerlaufsOptDlg::OnEditDefinition() {
    int const row = SelectedRow();
    CTestVerlaufsGruppe* group = EditableGroup(row);
    if (group == nullptr)
        return;
    // The dialog works on copies, and the group itself changes only through EditGroup after OK.
    CString name = group->name;
    std::set<int> codes = group->codes;
    if (!RunGroupDialog(name, codes, true))
        return;
    m_options.EditGroup(row, name, codes);
    FillGroupRow(row);
    RefillOthersRow();
}

void CTestVerlaufsOptDlg::OnDeleteGroup() {
    int const row = SelectedRow();
    if (EditableGroup(row) == nullptr)
        return;
    m_options.DeleteGroup(row);
    // The whole list is rebuilt because the groups behind the deleted one move up. After deleting
    // row 2 of 5, the former row 3 must show as row 2 and its stored index and pointer must match.
    FillGroupList();
}

void CTestVerlaufsOptDlg::OnExchangePositions() {
    int const row = SelectedRow();
    if (row < 0 || m_module.GroupCount() < 2)
        return;
    int const selected = m_options.ExchangePositions(row);
    // The partner is the row above, except for the first row, which swaps with the one below: row
    // 3 trades with 2, row 0 with 1. The check for at least two groups guarantees that row 1
    // exists. Only these two rows need new texts, and the selection then goes to the row that
    // ExchangePositions returned.
    int const other = row == 0 ? 1 : row - 1;
    FillGroupRow(row);
    FillGroupRow(other);
    SelectRow(selected);
}

void CTestVerlaufsOptDlg::OnOthersGroupClicked() {
    // Stores the typed name and the new check state first, so that the options object works with
    // current values when OthersClicked runs.
    ControlsToMembers();
    m_othersEdit.EnableWindow(m_othersCheck != 0);
    CString const error = m_options.OthersClicked(m_othersCheck != 0);
    if (!error.IsEmpty()) {
        ShowError(error);
        // On refusal the tick is taken back and the name field locked again; the group list is
        // left as it was.
        m_othersCheck = 0;
        UpdateData(FALSE);
        m_othersEdit.EnableWindow(FALSE);
        return;
    }
    FillGroupList();
}

void CTestVerlaufsOptDlg::OnOK() {
    OnApply();
    // The window is destroyed directly, because the base class's OnOK would call EndDialog, which
    // is meant for modal dialogs.
    Close();
}

void CTestVerlaufsOptDlg::OnCancel() { Close(); }

BOOL CTestVerlaufsOptDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The high word is the notification code. OK and Cancel are not listed below, so they go on to
    // the base class and arrive in OnOK and OnCancel.
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IdApply: OnApply(); return TRUE;
        case IdAddGroup: OnAddGroup(); return TRUE;
        case IdEditGroup: OnEditDefinition(); return TRUE;
        case IdDeleteGroup: OnDeleteGroup(); return TRUE;
        case IdExchange: OnExchangePositions(); return TRUE;
        case IdOthersCheck: OnOthersGroupClicked(); return TRUE;
        default: break;
        }
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

BOOL CTestVerlaufsOptDlg::PreTranslateMessage(MSG* pMsg) {
    // Messages can pass through here before OnInitDialog has created the tip window, hence the
    // check of the handle.
    if (m_tips.m_hWnd)
        m_tips.RelayEvent(pMsg);
    return CDialog3d::PreTranslateMessage(pMsg);
}

LRESULT CTestVerlaufsOptDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The base class goes first so that the list already has its new size when the columns are
    // fitted. A WM_SIZE can also arrive before the list is attached, which the handle check
    // covers.
    LRESULT const result = CDialog3d::WindowProc(message, wParam, lParam);
    if (message == WM_SIZE && m_groups.GetSafeHwnd() != nullptr)
        m_groups.AutosizeColumnWidth();
    return result;
}
