#include "command-centre/ui/AutoModeControllerDlg.h"

#include "command-centre/ui/PluvetUiDll.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

#include <cwchar>

namespace {

constexpr UINT kAutoLabel = 0xFFFF;
constexpr DWORD kAutoButton = WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kAutoCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;

using AD = CAutoModeControllerDlg;

const DialogTemplate kAutoModeTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    265,
    208,
    L"Dialog",
    L"MS Shell Dlg",
    8,
    {
        {WC_BUTTON, AD::IdActive, L"Control is active", kAutoCheck, 7, 7, 100, 10},
        {WC_BUTTON, AD::IdCancelRun, L"Cancel test run", kAutoButton, 160, 5, 98, 14},
        {WC_BUTTON, AD::IdSequenceGroup, L"Test Step Sequence", BS_GROUPBOX | WS_VISIBLE, 7, 22, 110, 160},
        {WC_LISTBOX, AD::IdSteps, L"", WS_BORDER | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | WS_TABSTOP, 12, 34, 80, 142},
        {WC_BUTTON, AD::IdUp, L"\u2191", kAutoButton, 96, 34, 17, 14},
        {WC_BUTTON, AD::IdDown, L"\u2193", kAutoButton, 96, 50, 17, 14},
        {WC_COMBOBOX, AD::IdAdd, L"", CBS_DROPDOWNLIST | WS_VSCROLL | kAutoButton, 96, 66, 17, 100},
        {WC_BUTTON, AD::IdDelete, L"\u2715", kAutoButton, 96, 84, 17, 14},
        {WC_BUTTON, AD::IdTimestamp, L"T", kAutoButton, 96, 162, 17, 14},
        {WC_BUTTON, AD::IdOptionsGroup, L"Options", BS_GROUPBOX | WS_VISIBLE, 122, 22, 136, 140},
        {WC_BUTTON, AD::IdStartAfterInsert, L"Automatic sequence start after 'Insert'", kAutoCheck, 127, 34, 128, 10},
        {WC_BUTTON, AD::IdPauseOn, L"Pause interval between test steps:", kAutoCheck, 127, 48, 128, 10},
        {WC_EDIT, AD::IdPause, L"", WS_BORDER | kAutoButton | ES_AUTOHSCROLL, 137, 61, 40, 12},
        {WC_STATIC, AD::IdPauseUnit, L"seconds", WS_VISIBLE, 181, 63, 40, 10},
        {WC_BUTTON, AD::IdImmediate, L"Immediate next step", kAutoCheck, 127, 78, 128, 10},
        {WC_BUTTON, AD::IdAutoRemove, L"Automatic 'Remove'", kAutoCheck, 127, 92, 128, 10},
        {WC_BUTTON, AD::IdConfirmRemove, L"Operator confirms 'Remove'", kAutoCheck, 137, 105, 118, 10},
        {WC_BUTTON, AD::IdAutoInsert, L"Automatic 'Insert' after", kAutoCheck, 127, 120, 128, 10},
        {WC_EDIT, AD::IdInsertDelay, L"", WS_BORDER | kAutoButton | ES_AUTOHSCROLL, 137, 133, 40, 12},
        {WC_STATIC, AD::IdInsertUnit, L"seconds", WS_VISIBLE, 181, 135, 40, 10},
        {WC_STATIC, AD::IdNote, L"Please note: during a test run you cannot change the settings.", WS_VISIBLE, 7, 186,
         190, 18},
        {WC_BUTTON, AD::IdApply, L"Apply", kAutoButton, 7, 188, 50, 14},
        {WC_BUTTON, IDOK, L"OK", BS_DEFPUSHBUTTON | kAutoButton, 208, 188, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_autoModeTemplate(CAutoModeControllerDlg::kTemplateId,
                                                                  kAutoModeTemplate);

CString FloatText(float value) {
    CString text;
    text.Format(L"%g", static_cast<double>(value));
    return text;
}

}  // namespace

CAutoModeControllerDlg::CAutoModeControllerDlg(CAutoModeController& controller)
    : CPluvetModelessWnd(PluvetUiDLL, kTemplateId), m_controller(controller) {}

void CAutoModeControllerDlg::Close() {
    CPluvetModelessWnd::Close();
    m_selected = CAutoModeController::kNone;
}

BOOL CAutoModeControllerDlg::OnInitDialog() {
    CDialog3d::OnInitDialog();
    SetWindowText(m_controller.Name());
    BuildAddList();
    ShowOptions();
    Refill();
    return TRUE;
}

void CAutoModeControllerDlg::BuildAddList() {
    auto* box = static_cast<CComboBox*>(GetDlgItem(IdAdd));
    if (box == nullptr)
        return;
    box->ResetContent();
    auto const& modes = m_controller.Instance().Mode();
    if (modes.empty()) {
        box->SetItemData(box->AddString(L"(Load any type first)"), kLoadTypeHint);
        return;
    }
    box->SetItemData(box->AddString(L"\u2015 Pause \u2015"), kAddPause);
    for (auto const& [id, name] : modes)
        box->SetItemData(box->AddString(name.name), static_cast<DWORD_PTR>(id.part[0] + 100));
    box->SetItemData(box->AddString(L"\u25aa Wave Rec Pause \u25aa"), kAddWavePause);
}

std::vector<CString> CAutoModeControllerDlg::Rows() const {
    std::vector<CString> rows;
    if (m_controller.FromDatabase())
        rows.emplace_back(L"Sequence specified in parameter database.");
    bool const withIds = m_controller.Instance().ShowIdsInDialogs();
    for (auto const& step : m_controller.Steps()) {
        CString row = m_controller.StepText(step.code, withIds);
        if (step.code != CAutoModeController::kPause && step.code == m_controller.TimestampMode())
            row += L"  \u23f1";
        rows.push_back(row);
    }
    if (m_controller.GetOptions().autoRemove != 0)
        rows.emplace_back(L"\u2022\u2022\u2022 Remove \u2022\u2022\u2022");
    return rows;
}

void CAutoModeControllerDlg::Refill() {
    if (!IsWindow())
        return;
    auto* list = static_cast<CListBox*>(GetDlgItem(IdSteps));
    if (list != nullptr) {
        list->ResetContent();
        int const first = m_controller.FromDatabase() ? 1 : 0;
        for (CString const& row : Rows())
            list->AddString(row);
        if (m_selected < m_controller.Steps().size())
            list->SetCurSel(static_cast<int>(m_selected) + first);
    }
    UpdateControls();
}

size_t CAutoModeControllerDlg::SelectedStep() const {
    auto const* list = static_cast<CListBox const*>(const_cast<CAutoModeControllerDlg*>(this)->GetDlgItem(IdSteps));
    int const row = list != nullptr ? list->GetCurSel() : -1;
    int const step = row - (m_controller.FromDatabase() ? 1 : 0);
    return step >= 0 && static_cast<size_t>(step) < m_controller.Steps().size() ? static_cast<size_t>(step)
                                                                                : CAutoModeController::kNone;
}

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
    options.pause = static_cast<float>(std::wcstod(text.GetString(), nullptr));
    GetDlgItemText(IdInsertDelay, text);
    options.autoInsertDelay = static_cast<float>(std::wcstod(text.GetString(), nullptr));
}

void CAutoModeControllerDlg::UpdateControls() {
    auto const& options = m_controller.GetOptions();
    bool const editable = !m_controller.TestRunActive() && !m_controller.FromDatabase();
    auto enable = [this](int id, bool on) {
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(on);
    };
    auto show = [this](int id, bool on) {
        if (CWnd* control = GetDlgItem(id))
            control->ShowWindow(on ? SW_SHOW : SW_HIDE);
    };
    for (int id : {int(IdSteps), int(IdUp), int(IdDown), int(IdAdd), int(IdDelete), int(IdTimestamp), int(IdApply),
                   int(IDOK), int(IdAutoInsert), int(IdAutoRemove), int(IdStartAfterInsert)})
        enable(id, editable);
    bool const pauseEnabled = editable && options.immediateNext == 0;
    enable(IdPauseOn, pauseEnabled);
    enable(IdPause, pauseEnabled && options.pauseOn != 0);
    enable(IdPauseUnit, pauseEnabled && options.pauseOn != 0);
    enable(IdImmediate, editable && options.pauseOn == 0);
    enable(IdInsertDelay, editable && options.autoInsertOn != 0);
    enable(IdInsertUnit, editable && options.autoInsertOn != 0);
    enable(IdConfirmRemove, editable && options.autoRemove != 0);
    enable(IdActive, true);
    show(IdCancelRun, m_controller.TestRunActive());
    show(IdNote, m_controller.TestRunActive());
    show(IdApply, !m_controller.TestRunActive());
}

BOOL CAutoModeControllerDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    if (id == IdAdd && HIWORD(wParam) == CBN_SELENDOK) {
        auto* box = static_cast<CComboBox*>(GetDlgItem(IdAdd));
        int const choice = box != nullptr && box->GetCurSel() >= 0
                               ? static_cast<int>(box->GetItemData(box->GetCurSel()))
                               : kLoadTypeHint;
        // The hint names no step.
        if (choice != kLoadTypeHint) {
            int const code = choice == kAddPause       ? CAutoModeController::kPause
                             : choice == kAddWavePause ? CAutoModeController::kWaveRecPause
                                                       : choice - 100;
            size_t const after = SelectedStep();
            m_controller.InsertStep(after, code);
            m_selected = after < m_controller.Steps().size() ? after + 1 : m_controller.Steps().size() - 1;
            Refill();
        }
        return TRUE;
    }
    if (id == IdSteps && HIWORD(wParam) == LBN_SELCHANGE) {
        m_selected = SelectedStep();
        return TRUE;
    }
    if (HIWORD(wParam) != BN_CLICKED)
        return CDialog3d::OnCommand(wParam, lParam);
    switch (id) {
    case IdActive:
    case IdPauseOn:
    case IdAutoInsert:
    case IdImmediate:
    case IdApply:
        TakeValues();
        UpdateControls();
        return TRUE;
    case IdAutoRemove:
        TakeValues();
        Refill();
        return TRUE;
    case IdUp:
    case IdDown: {
        size_t const step = SelectedStep();
        if (m_controller.MoveStep(step, id == IdUp))
            m_selected = id == IdUp ? step - 1 : step + 1;
        Refill();
        return TRUE;
    }
    case IdDelete:
        m_controller.RemoveStep(SelectedStep());
        m_selected = CAutoModeController::kNone;
        Refill();
        return TRUE;
    case IdTimestamp: {
        size_t const step = SelectedStep();
        int const code = step != CAutoModeController::kNone ? m_controller.Steps()[step].code : -1;
        m_controller.SetTimestampMode(
            step == CAutoModeController::kNone || m_controller.TimestampMode() == code ? -1 : code);
        Refill();
        return TRUE;
    }
    case IdCancelRun: m_controller.CancelTestRun(); return TRUE;
    default: return CDialog3d::OnCommand(wParam, lParam);
    }
}

void CAutoModeControllerDlg::OnOK() {
    TakeValues();
    Close();
}
