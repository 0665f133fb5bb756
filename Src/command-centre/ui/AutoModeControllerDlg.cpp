/*
 * Shows the step sequence and options of an auto-mode controller in a modeless window and lets the
 * user edit them. The data stays in the controller; the window itself keeps the selected step, a
 * few flags and the menu and image resources. A click reaches OnCommand, which changes the
 * controller and then has Refill rebuild the list, or takes the options over through TakeValues.
 * UpdateControls comes last on these paths, because it enables and shows controls according to
 * what the controller holds by then.
 */
#include "command-centre/ui/AutoModeControllerDlg.h"

#include "command-centre/PluvetUiTextIds.h"

#include "command-centre/ui/PluvetUiLibrary.h"

#include "platform/core/ExtensionLibrary.h"
#include "platform/core/LibraryStrings.h"
#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ImageResources.h"
#include "platform/ui/Dialog.h"

#include <cwchar>

namespace {

constexpr UINT kAutoLabel = 0xFFFF;
// Used for the edit fields and the list too, not just for buttons: it makes a control visible and
// reachable by the Tab key.
constexpr DWORD kAutoButton = WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kAutoCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;

using AD = CAutoModeControllerDlg;

// IdNote and IdApply overlap at the lower left on purpose of space: UpdateControls shows just one
// of them at a time. The thick frame makes the window sizable, which LayOut prepares the controls
// for.
const DialogTemplate kAutoModeTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    265,
    208,
    MAKEINTRESOURCEW(41500),
    L"MS Shell Dlg",
    8,
    {
        {WC_BUTTON, AD::IdActive, MAKEINTRESOURCEW(41501), kAutoCheck, 7, 7, 100, 10},
        {WC_BUTTON, AD::IdCancelRun, MAKEINTRESOURCEW(41502), kAutoButton, 160, 5, 98, 14},
        {WC_BUTTON, AD::IdSequenceGroup, MAKEINTRESOURCEW(41503), BS_GROUPBOX | WS_VISIBLE, 7, 22, 110, 160},
        {WC_LISTVIEW, AD::IdSteps, L"", LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | kAutoButton, 12,
         34, 80, 142},
        {WC_BUTTON, AD::IdUp, L"", kAutoButton, 96, 34, 17, 14},
        {WC_BUTTON, AD::IdDown, L"", kAutoButton, 96, 50, 17, 14},
        {WC_BUTTON, AD::IdAdd, L"", kAutoButton, 96, 66, 17, 14},
        {WC_BUTTON, AD::IdDelete, L"", kAutoButton, 96, 82, 17, 14},
        {WC_BUTTON, AD::IdTimestamp, L"", kAutoButton, 96, 162, 17, 14},
        {WC_BUTTON, AD::IdOptionsGroup, MAKEINTRESOURCEW(41504), BS_GROUPBOX | WS_VISIBLE, 122, 22, 136, 140},
        {WC_BUTTON, AD::IdStartAfterInsert, MAKEINTRESOURCEW(41505), kAutoCheck, 127, 34, 128, 10},
        {WC_BUTTON, AD::IdPauseOn, MAKEINTRESOURCEW(41506), kAutoCheck, 127, 48, 128, 10},
        {WC_EDIT, AD::IdPause, L"", WS_BORDER | kAutoButton | ES_AUTOHSCROLL, 137, 61, 40, 12},
        {WC_STATIC, AD::IdPauseUnit, MAKEINTRESOURCEW(41507), WS_VISIBLE, 181, 63, 40, 10},
        {WC_BUTTON, AD::IdImmediate, MAKEINTRESOURCEW(41508), kAutoCheck, 127, 78, 128, 10},
        {WC_BUTTON, AD::IdAutoRemove, MAKEINTRESOURCEW(41509), kAutoCheck, 127, 92, 128, 10},
        {WC_BUTTON, AD::IdConfirmRemove, MAKEINTRESOURCEW(41510), kAutoCheck, 137, 105, 118, 10},
        {WC_BUTTON, AD::IdAutoInsert, MAKEINTRESOURCEW(41511), kAutoCheck, 127, 120, 128, 10},
        {WC_EDIT, AD::IdInsertDelay, L"", WS_BORDER | kAutoButton | ES_AUTOHSCROLL, 137, 133, 40, 12},
        {WC_STATIC, AD::IdInsertUnit, MAKEINTRESOURCEW(41507), WS_VISIBLE, 181, 135, 40, 10},
        {WC_STATIC, AD::IdNote, MAKEINTRESOURCEW(41512), WS_VISIBLE, 7, 186, 190, 18},
        {WC_BUTTON, AD::IdApply, MAKEINTRESOURCEW(41513), kAutoButton, 7, 188, 50, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(41514), BS_DEFPUSHBUTTON | kAutoButton, 208, 188, 50, 14},
    }};
// Objects of one source file are initialised in the order of their definition, so template and
// menu items have to stand above their registrations.
const platform::ui::DialogTemplateRegistration g_autoModeTemplate(CAutoModeControllerDlg::kTemplateId,
                                                                  kAutoModeTemplate);
// Menu 237: its first popup lists the steps the add button offers (the registration keeps a
// pointer to the items).
const std::vector<MenuTemplateItem> kAddMenuItems = {
    {MF_POPUP, 0, MAKEINTRESOURCEW(41808), {{MF_STRING, 99, MAKEINTRESOURCEW(41809), {}}}}};
const platform::ui::MenuTemplateRegistration g_addMenu(CAutoModeControllerDlg::kAddMenu, kAddMenuItems);

// The bitmap comes from the UI library's own resources; LoadBitmapW returns null if the id is not
// found there.
HBITMAP LoadPluvetBitmap(UINT id) { return ::LoadBitmapW(PluvetUiDLL.hResource, MAKEINTRESOURCEW(id)); }

CString FloatText(float value) {
    CString text;
    // %g drops trailing zeros and rounds to six significant digits: 3.0f shows as "3", and 0.1f as
    // "0.1" without the digits the conversion to double brings in.
    text.Format(L"%g", static_cast<double>(value));
    return text;
}

}  // namespace

// The controller is held by reference, so it has to outlive this window.
CAutoModeControllerDlg::CAutoModeControllerDlg(CAutoModeController& controller)
    : CPluvetModelessWnd(PluvetUiDLL, kTemplateId), m_controller(controller) {}

void CAutoModeControllerDlg::Close() {
    CPluvetModelessWnd::Close();
    // Steps may change while the window is closed, so an old index must not select a row at the
    // next opening.
    m_selected = CAutoModeController::kNone;
}

BOOL CAutoModeControllerDlg::OnInitDialog() {
    CDialog3d::OnInitDialog();
    SetWindowText(m_controller.Name());
    // The controls are arranged before lists and texts are filled in.
    LayOut();
    const std::pair<CMFCButton*, UINT> images[] = {{&m_upButton, kUpBitmap},
                                                   {&m_downButton, kDownBitmap},
                                                   {&m_addButton, kAddBitmap},
                                                   {&m_deleteButton, kDeleteBitmap},
                                                   {&m_timestampButton, kTimestampBitmap},
                                                   {&m_cancelRunButton, kCancelRunBitmap}};
    for (const auto& [button, bitmap] : images)
        button->SetImage(LoadPluvetBitmap(bitmap));
    // The menu is loaded once and kept: OnInitDialog can run again after a Close, and an attached
    // menu must not be attached over.
    if (m_menu.GetSafeHmenu() == nullptr)
        m_menu.Attach(::LoadMenuW(PluvetUiDLL.hResource, MAKEINTRESOURCEW(kAddMenu)));
    CMenu* modes = m_menu.GetSafeHmenu() != nullptr ? m_menu.GetSubMenu(0) : nullptr;
    // The button only borrows the popup's handle, which belongs to m_menu. BuildAddMenu changes
    // the items inside this popup, so the handle stays valid.
    m_addButton.m_hMenu = modes != nullptr ? modes->GetSafeHmenu() : nullptr;
    BuildAddMenu();
    m_tips.Create(this);
    // Control and the id of its tip text.
    const std::pair<int, UINT> tips[] = {{IdUp, 41740},        {IdDown, 41741},      {IdAdd, 41742},
                                         {IdDelete, 41743},    {IdTimestamp, 41744}, {IdStartAfterInsert, 41745},
                                         {IdPauseOn, 41746},   {IdImmediate, 41747}, {IdAutoRemove, 41748},
                                         {IdAutoInsert, 41749}};
    for (const auto& [id, text] : tips)
        if (CWnd* control = GetDlgItem(id))
            m_tips.AddTool(control, platform::LoadLibraryOwnString(text));
    m_tips.Activate(TRUE);
    // Removes columns that may already be there, so the two below are always columns 0 and 1;
    // Refill puts the step image into column 1.
    m_list.DeleteAllColumns();
    m_list.AddColumn(platform::LoadLibraryOwnString(41750), LVCFMT_LEFT, 80);
    m_list.AddColumn(platform::LoadLibraryOwnString(41569), LVCFMT_LEFT, 20);
    m_list.SetFullRowSelect();
    // Like the menu, the image list is created once. It holds 16 by 16 images, and magenta in the
    // strip becomes transparent.
    if (m_images.GetSafeHandle() == nullptr) {
        m_images.Create(16, 16, ILC_COLOR24 | ILC_MASK, 2, 0);
        // The image list copies the pixels, so the strip may delete its bitmap at the end of this
        // block.
        CBitmap strip;
        strip.Attach(LoadPluvetBitmap(kStepImages));
        m_images.Add(&strip, RGB(255, 0, 255));
    }
    m_list.SetImageList(&m_images, LVSIL_SMALL);
    m_selected = CAutoModeController::kNone;
    // Refill ends in UpdateControls, which reads the controller's options and not the check boxes;
    // it can therefore run before ShowOptions.
    Refill();
    ShowOptions();
    return TRUE;
}

void CAutoModeControllerDlg::DoDataExchange(CDataExchange* pDX) {
    CPluvetModelessWnd::DoDataExchange(pDX);
    // Ties the members to their controls. Until this has run, m_list has no window, which is why
    // other methods test m_list.m_hWnd first.
    DDX_Control(pDX, IdSteps, m_list);
    DDX_Control(pDX, IdUp, m_upButton);
    DDX_Control(pDX, IdDown, m_downButton);
    DDX_Control(pDX, IdAdd, m_addButton);
    DDX_Control(pDX, IdDelete, m_deleteButton);
    DDX_Control(pDX, IdTimestamp, m_timestampButton);
    DDX_Control(pDX, IdCancelRun, m_cancelRunButton);
}

void CAutoModeControllerDlg::LayOut() {
    // Without a resizer the controls stay where the template puts them.
    if (!Resizer())
        return;
    // Only the sequence group and its list are tied to all four edges and grow with the window;
    // the rest keep their size and follow an edge.
    D3dLayoutChild(IdSequenceGroup, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    D3dLayoutChild(IdSteps, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    for (int id : {int(IdUp), int(IdDown), int(IdAdd), int(IdDelete), int(IdCancelRun), int(IdOptionsGroup),
                   int(IdStartAfterInsert), int(IdPauseOn), int(IdPause), int(IdPauseUnit), int(IdImmediate),
                   int(IdAutoRemove), int(IdConfirmRemove), int(IdAutoInsert), int(IdInsertDelay), int(IdInsertUnit)})
        D3dLayoutChild(id, CEdges::TOP_RIGHT());
    D3dLayoutChild(IdTimestamp, CEdges::BOTTOM_RIGHT());
    D3dLayoutChild(IdApply, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IdNote, CEdges::BOTTOM_CENTER());
    D3dLayoutChild(IDOK, CEdges::BOTTOM_RIGHT());
    // Closes the arrangement, so further controls have to be added above this call.
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
}

BOOL CAutoModeControllerDlg::PreTranslateMessage(MSG* pMsg) {
    // A tooltip control sees the mouse only through relayed messages. Messages can arrive before
    // the tips are created, hence the test.
    if (m_tips.m_hWnd)
        m_tips.RelayEvent(pMsg);
    return CPluvetModelessWnd::PreTranslateMessage(pMsg);
}

LRESULT CAutoModeControllerDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The base goes first, since the columns can be fitted only to the list's new width.
    const LRESULT result = CPluvetModelessWnd::WindowProc(message, wParam, lParam);
    // The base lays the controls out again; the columns follow the list's width.
    if (message == WM_SIZE && m_list.m_hWnd)
        m_list.AutosizeColumnWidth();
    return result;
}

// Rewrites the popup in place: existing items are changed, missing ones appended and surplus ones
// deleted. The result is the pause, one item per mode and the wave pause, or a single hint while
// there are no modes.
void CAutoModeControllerDlg::BuildAddMenu() {
    CMenu* modes = m_menu.GetSafeHmenu() != nullptr ? m_menu.GetSubMenu(0) : nullptr;
    if (modes == nullptr)
        return;
    auto const& table = m_controller.Instance().Mode();
    if (table.empty()) {
        modes->ModifyMenu(0, MF_BYPOSITION | MF_STRING, kLoadTypeHint,
                          platform::LoadLibraryString(pluvetui_text::LoadTypeFirst));
        // Deletes at position 1 until one item is left, because the items behind move up after
        // each deletion.
        while (modes->GetMenuItemCount() > 1)
            modes->DeleteMenu(1, MF_BYPOSITION);
        return;
    }
    modes->ModifyMenu(0, MF_BYPOSITION | MF_STRING, kAddPause, platform::LoadLibraryString(pluvetui_text::PauseStep));
    UINT position = 1;
    // Starting from a popup with one item and a table of two modes, position 0 is changed above
    // and three items are appended here, four in all.
    const auto put = [&](UINT command, const CString& text) {
        if (position < static_cast<UINT>(modes->GetMenuItemCount()))
            modes->ModifyMenu(position, MF_BYPOSITION | MF_STRING, command, text);
        else
            modes->AppendMenu(MF_STRING, command, text);
        ++position;
    };
    // The command is the mode number plus 100, so mode 5 becomes 105. OnCommand subtracts the same
    // 100, and the two places have to agree.
    for (auto const& [id, name] : table)
        put(static_cast<UINT>(id.part[0] + 100), name.name);
    put(kAddWavePause, platform::LoadLibraryString(pluvetui_text::WaveRecPauseStep));
    // These are left over from an earlier, longer mode table.
    while (static_cast<UINT>(modes->GetMenuItemCount()) > position)
        modes->DeleteMenu(position, MF_BYPOSITION);
}

// The order is fixed: database row if there is one, then the steps, then the removal row if
// chosen. Refill and SelectedStep convert between rows and steps on this basis; three steps with
// both extra rows occupy rows 1 to 3 of 5.
std::vector<CString> CAutoModeControllerDlg::Rows() const {
    std::vector<CString> rows;
    if (m_controller.FromDatabase())
        rows.emplace_back(platform::LoadLibraryString(pluvetui_text::DatabaseSequenceRow));
    bool const withIds = m_controller.Instance().ShowIdsInDialogs();
    for (auto const& step : m_controller.Steps())
        rows.push_back(m_controller.StepText(step.code, withIds));
    if (m_controller.GetOptions().autoRemove != 0)
        rows.emplace_back(platform::LoadLibraryString(pluvetui_text::RemoveRow));
    return rows;
}

void CAutoModeControllerDlg::Refill() {
    // Without a window there is no list to fill, and only the control states are updated.
    if (!IsWindow() || !m_list.m_hWnd) {
        UpdateControls();
        return;
    }
    // Deleting and selecting rows sends change notifications. Without this flag OnNotify would
    // overwrite m_selected before it is used to restore the selection below.
    m_refilling = true;
    m_list.DeleteAllItems();
    int const first = m_controller.FromDatabase() ? 1 : 0;
    const std::vector<CString> rows = Rows();
    for (size_t i = 0; i < rows.size(); ++i) {
        const int row = static_cast<int>(i);
        // For the database row this wraps around to a huge value, but that row leaves the loop
        // before step is used.
        const size_t step = i - static_cast<size_t>(first);
        if (first == 1 && i == 0) {
            m_list.InsertItem(row, rows[i], RGB(0, 0, 0), kDatabaseRowColour);
            continue;
        }
        m_list.InsertItem(row, rows[i]);
        // The removal row lies behind the last step and therefore gets no image.
        if (i >= static_cast<size_t>(first) && step < m_controller.Steps().size()) {
            const int code = m_controller.Steps()[step].code;
            // A pause never shows the timestamp image. The comparison is by code, so each step
            // with the timestamp mode's code shows it.
            const bool stamp = code != CAutoModeController::kPause && code == m_controller.TimestampMode();
            m_list.SetItemImage(row, 1, stamp ? 1 : 0);
        }
    }
    // Rows are shifted by one with a database row: step 2 is then row 3. An index beyond the steps
    // selects nothing.
    if (m_selected < m_controller.Steps().size())
        m_list.SetItemState(static_cast<int>(m_selected) + first, LVIS_SELECTED | LVIS_FOCUSED,
                            LVIS_SELECTED | LVIS_FOCUSED);
    m_list.AutosizeColumnWidth();
    // Reset only after the selection is restored, so that user selections count again from here
    // on.
    m_refilling = false;
    UpdateControls();
}

// Returns kNone for no selection and for both extra rows. With a database row and three steps, row
// 0 gives -1 and row 4 gives 3, both outside the range; row 2 gives step 1.
size_t CAutoModeControllerDlg::SelectedStep() const {
    int const row = m_list.m_hWnd ? m_list.GetNextItem(-1, LVNI_SELECTED) : -1;
    int const step = row - (m_controller.FromDatabase() ? 1 : 0);
    return step >= 0 && static_cast<size_t>(step) < m_controller.Steps().size() ? static_cast<size_t>(step)
                                                                                : CAutoModeController::kNone;
}

// Overwrites what the controls show, including input not yet taken over by TakeValues.
void CAutoModeControllerDlg::ShowOptions() {
    auto const& options = m_controller.GetOptions();
    CheckDlgButton(IdActive, options.active != 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IdConfirmRemove, options.confirmRemove != 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IdPauseOn, options.pauseOn != 0 ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemText(IdPause, FloatText(options.pause));
    CheckDlgButton(IdAutoInsert, options.autoInsertOn != 0 ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemText(IdInsertDelay, FloatText(options.autoInsertDelay));
    CheckDlgButton(IdAutoRemove, options.autoRemove != 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IdStartAfterInsert, options.startAfterInsert != 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IdImmediate, options.immediateNext != 0 ? BST_CHECKED : BST_UNCHECKED);
}

// Reads every option, not just the one clicked, so text typed earlier into the edit fields is
// taken along.
void CAutoModeControllerDlg::TakeValues() {
    auto& options = m_controller.GetOptions();
    options.active = IsDlgButtonChecked(IdActive) == BST_CHECKED ? 1 : 0;
    options.confirmRemove = IsDlgButtonChecked(IdConfirmRemove) == BST_CHECKED ? 1 : 0;
    options.pauseOn = IsDlgButtonChecked(IdPauseOn) == BST_CHECKED ? 1 : 0;
    options.autoInsertOn = IsDlgButtonChecked(IdAutoInsert) == BST_CHECKED ? 1 : 0;
    options.autoRemove = IsDlgButtonChecked(IdAutoRemove) == BST_CHECKED ? 1 : 0;
    options.startAfterInsert = IsDlgButtonChecked(IdStartAfterInsert) == BST_CHECKED ? 1 : 0;
    options.immediateNext = IsDlgButtonChecked(IdImmediate) == BST_CHECKED ? 1 : 0;
    CString text;
    GetDlgItemText(IdPause, text);
    // wcstod stops at the first character that does not belong to a number: "2.5 s" gives 2.5, and
    // text without a leading number gives 0.
    options.pause = static_cast<float>(std::wcstod(text.GetString(), nullptr));
    GetDlgItemText(IdInsertDelay, text);
    options.autoInsertDelay = static_cast<float>(std::wcstod(text.GetString(), nullptr));
}

void CAutoModeControllerDlg::UpdateControls() {
    auto const& options = m_controller.GetOptions();
    // Nothing can be edited during a test run or while the sequence comes from the database.
    bool const editable = !m_controller.TestRunActive() && !m_controller.FromDatabase();
    auto enable = [this](int id, bool on) {
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(on);
    };
    auto show = [this](int id, bool on) {
        if (CWnd* control = GetDlgItem(id))
            control->ShowWindow(on ? SW_SHOW : SW_HIDE);
    };
    // IDOK is a plain integer, so the casts give the braced list a single element type; without
    // them it could not be deduced.
    for (int id : {int(IdSteps), int(IdUp), int(IdDown), int(IdAdd), int(IdDelete), int(IdTimestamp), int(IdApply),
                   int(IDOK), int(IdAutoInsert), int(IdAutoRemove), int(IdStartAfterInsert)})
        enable(id, editable);
    // Pause and immediate start exclude each other: choosing one disables the other's check box
    // until it is cleared again.
    bool const pauseEnabled = editable && options.immediateNext == 0;
    enable(IdPauseOn, pauseEnabled);
    enable(IdPause, pauseEnabled && options.pauseOn != 0);
    enable(IdPauseUnit, pauseEnabled && options.pauseOn != 0);
    enable(IdImmediate, editable && options.pauseOn == 0);
    enable(IdInsertDelay, editable && options.autoInsertOn != 0);
    enable(IdInsertUnit, editable && options.autoInsertOn != 0);
    enable(IdConfirmRemove, editable && options.autoRemove != 0);
    // Remains usable during a run and with a database sequence, unlike the other options.
    enable(IdActive, true);
    // During a run the cancel button and the note appear, and the apply button makes room for the
    // note.
    show(IdCancelRun, m_controller.TestRunActive());
    show(IdNote, m_controller.TestRunActive());
    show(IdApply, !m_controller.TestRunActive());
}

BOOL CAutoModeControllerDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    // Handled ahead of the switch because the button reports its menu choice in m_nMenuResult; a 0
    // there means no item was chosen.
    if (id == IdAdd && HIWORD(wParam) == BN_CLICKED) {
        int const choice = m_addButton.m_nMenuResult;
        // The hint names no step.
        if (choice != 0 && choice != kLoadTypeHint) {
            // The two pauses have commands of their own; other choices are mode numbers raised by
            // 100, so 105 gives code 5.
            int const code = choice == kAddPause       ? CAutoModeController::kPause
                             : choice == kAddWavePause ? CAutoModeController::kWaveRecPause
                                                       : choice - 100;
            // Has to be read before the insertion, since the step count that SelectedStep checks
            // against changes with it.
            size_t const after = SelectedStep();
            m_controller.InsertStep(after, code);
            // Selects the new step: behind step 1 it is step 2. Without a selection, kNone fails
            // the comparison and the last step is taken.
            m_selected = after < m_controller.Steps().size() ? after + 1 : m_controller.Steps().size() - 1;
            Refill();
        }
        return TRUE;
    }
    // Other notifications, such as typing in an edit field, go to the base; the typed text is read
    // at the next TakeValues.
    if (HIWORD(wParam) != BN_CLICKED)
        return CDialog3d::OnCommand(wParam, lParam);
    switch (id) {
    case IdActive:
    case IdPauseOn:
    case IdAutoInsert:
    case IdImmediate:
    case IdApply:
        // The options have to be in the controller first, because UpdateControls decides from them
        // and not from the check boxes.
        TakeValues();
        UpdateControls();
        return TRUE;
    case IdAutoRemove:
        TakeValues();
        // This option adds or drops the removal row, so the list has to be rebuilt and not just
        // the control states.
        Refill();
        return TRUE;
    case IdUp:
    case IdDown: {
        size_t const step = SelectedStep();
        // The selection follows the step only if the controller really moved it, so repeated
        // clicks carry the same step further.
        if (m_controller.MoveStep(step, id == IdUp))
            m_selected = id == IdUp ? step - 1 : step + 1;
        Refill();
        return TRUE;
    }
    case IdDelete:
        m_controller.RemoveStep(SelectedStep());
        // The index would now name the following step, so the selection is dropped.
        m_selected = CAutoModeController::kNone;
        Refill();
        return TRUE;
    case IdTimestamp: {
        size_t const step = SelectedStep();
        int const code = step != CAutoModeController::kNone ? m_controller.Steps()[step].code : -1;
        // Works as a switch: the code of the selected step becomes the timestamp mode, and
        // choosing the same code again, or no step, resets it to -1.
        m_controller.SetTimestampMode(
            step == CAutoModeController::kNone || m_controller.TimestampMode() == code ? -1 : code);
        Refill();
        return TRUE;
    }
    case IdCancelRun: m_controller.CancelTestRun(); return TRUE;
    default: return CDialog3d::OnCommand(wParam, lParam);
    }
}

BOOL CAutoModeControllerDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // Only changes made outside Refill are taken as the user's selection.
    if (header != nullptr && static_cast<int>(wParam) == IdSteps && header->code == LVN_ITEMCHANGED && !m_refilling)
        m_selected = SelectedStep();
    return CPluvetModelessWnd::OnNotify(wParam, lParam, pResult);
}

void CAutoModeControllerDlg::OnOK() {
    // The values must be read while the controls still exist, so before Close. The window is
    // modeless and is closed here directly instead of through the base's OnOK.
    TakeValues();
    Close();
}
