// The box system module's window.

#include "acquisition-box/ui/VyrSystemDialog.h"

#include "acquisition-box/ui/FenwickUiLibrary.h"

#include "acquisition-box/FenwickStrings.h"
#include "acquisition-box/VyrBox.h"
#include "acquisition-box/VyrContainer.h"
#include "acquisition-box/VyrSystem.h"
#include "acquisition-box/VyrSystemModule.h"

#include "dialog-toolkit/ui/Edges.h"

#include "Dunmere/QtParamInstance.h"

#include "platform/core/LibraryStrings.h"
#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"

namespace {

using D = CVyrSystemDialog;

// Shows the system module's settings and writes them back on request. PopUp creates the window;
// OnInitDialog then fills the combo boxes from the module's parameter tables, and PopUp adds the
// box's row and the log path. Edits stay in the controls until OnApply hands them to the module,
// whereas the run, reset and enumerate buttons act at once. OK applies and closes, Cancel only
// closes, and the dialog object stays ready for another PopUp.
constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kPush = WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kGroup = BS_GROUPBOX | WS_VISIBLE;
constexpr DWORD kCombo = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE;

const DialogTemplate kSystemTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    260,
    300,
    MAKEINTRESOURCEW(49023),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_LISTVIEW, D::IdBoxes, L"", LVS_REPORT | LVS_SINGLESEL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 7, 7, 246, 70},
        {WC_BUTTON, D::IdCheck, MAKEINTRESOURCEW(49024), kCheck, 7, 82, 140, 10},
        {WC_BUTTON, D::IdRun, MAKEINTRESOURCEW(49025), kCheck, 7, 97, 50, 10},
        {WC_BUTTON, D::IdEnumerate, MAKEINTRESOURCEW(49026), kPush, 105, 95, 50, 14},
        {WC_BUTTON, D::IdReset, MAKEINTRESOURCEW(49027), kPush, 203, 95, 50, 14},
        {WC_BUTTON, D::IdFirmwareGroup, MAKEINTRESOURCEW(49028), kGroup, 7, 114, 246, 30},
        {WC_EDIT, D::IdFirmwareLog, L"", WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL, 14, 126, 232, 12},
        {WC_BUTTON, D::IdMessagesGroup, MAKEINTRESOURCEW(49029), kGroup, 7, 148, 246, 126},
        {WC_STATIC, D::IdModeLabel, MAKEINTRESOURCEW(49030), WS_VISIBLE, 14, 162, 60, 10},
        {WC_COMBOBOX, D::IdMode, L"", kCombo, 76, 160, 170, 100},
        {WC_BUTTON, D::IdMissingGroup, MAKEINTRESOURCEW(49031), kGroup, 14, 176, 232, 30},
        {WC_COMBOBOX, D::IdMissingCode, L"", kCombo, 20, 188, 220, 100},
        {WC_BUTTON, D::IdOverflowGroup, MAKEINTRESOURCEW(49032), kGroup, 14, 208, 232, 30},
        {WC_COMBOBOX, D::IdOverflowCode, L"", kCombo, 20, 220, 220, 100},
        {WC_BUTTON, D::IdDataFlowGroup, MAKEINTRESOURCEW(49033), kGroup, 14, 240, 232, 30},
        {WC_COMBOBOX, D::IdDataFlowCode, L"", kCombo, 20, 252, 220, 100},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(49002), kPush, 7, 280, 50, 14},
        {WC_BUTTON, D::IdApply, MAKEINTRESOURCEW(49020), kPush, 105, 280, 50, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(49003), BS_DEFPUSHBUTTON | kPush, 203, 280, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_systemTemplate(D::kTemplateId, kSystemTemplate);

}  // namespace

CVyrSystemDialog::CVyrSystemDialog(CVyrSystemModule& module)
    : CDialog3d(FenwickUiDLL, kTemplateId, nullptr), m_module(module) {}

CVyrSystemDialog::~CVyrSystemDialog() {
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

void CVyrSystemDialog::PopUp() {
    if (m_shown)
        return;
    // Set before the window is created and taken back if creation fails, so that a later PopUp can
    // try again instead of returning at the test above.
    m_shown = true;
    m_check = m_module.ConfigurationCheck();
    DisplayDialog();
    if (GetSafeHwnd() == nullptr) {
        m_shown = false;
        return;
    }
    CVyrContainer* container = m_module.Container();
    // The row carries the container pointer as its item data, which OnDoubleClick reads back.
    // Without a box the list stays empty.
    if (container != nullptr && container->Box() != nullptr)
        m_boxes.InsertItem(0, container->Box()->Name().GetString(), container);
    m_firmwareLogPath = m_module.FirmwareLogPath();
    // Moves m_check and m_firmwareLogPath into their controls; the path was read only after the
    // window had been created.
    UpdateData(FALSE);
}

BOOL CVyrSystemDialog::OnInitDialog() {
    CDialog3d::OnInitDialog();
    m_boxes.SetFullRowSelect();
    m_boxes.InsertColumn(0, platform::LoadLibraryString(49042), LVCFMT_LEFT, 200);
    m_boxes.AutosizeColumnWidth();
    m_firmwareLog.PrepareFileOpenBrowser(FenwickLoadString(fenwick_text::FirmwareLogFilter), L"log", nullptr);
    m_firmwareLog.SetMustExist(false);
    FillModes();
    FillCodes(m_missing, m_module.MissingCode());
    FillCodes(m_overflow, m_module.OverflowCode());
    FillCodes(m_dataFlow, m_module.DataFlowCode());
    // The list is tied to all four edges and the other controls to the bottom, so extra height
    // goes to the list alone.
    D3dLayoutChild(IdBoxes, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    // The casts give the braced list a single element type: IDCANCEL is a plain int, while the
    // other ids are enumerators.
    for (int id : {int(IdCheck), int(IdRun), int(IdModeLabel), int(IDCANCEL)})
        D3dLayoutChild(id, CEdges::BOTTOM_LEFT());
    for (int id : {IdEnumerate, IdApply})
        D3dLayoutChild(id, CEdges::BOTTOM_CENTER());
    for (int id : {int(IdReset), int(IDOK)})
        D3dLayoutChild(id, CEdges::BOTTOM_RIGHT());
    for (int id : {IdFirmwareGroup, IdFirmwareLog, IdMessagesGroup, IdMode, IdMissingGroup, IdMissingCode,
                   IdOverflowGroup, IdOverflowCode, IdDataFlowGroup, IdDataFlowCode})
        D3dLayoutChild(id, CEdges::BOTTOM_LEFT_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    // This is the state at opening; later changes reach the check box through SetRun.
    m_run.SetCheck(CVyrSystem::Instance().AnyConverting() ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

void CVyrSystemDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdBoxes, m_boxes);
    DDX_Control(pDX, IdFirmwareLog, m_firmwareLog);
    DDX_Control(pDX, IdRun, m_run);
    DDX_Control(pDX, IdMode, m_modes);
    DDX_Control(pDX, IdMissingCode, m_missing);
    DDX_Control(pDX, IdOverflowCode, m_overflow);
    DDX_Control(pDX, IdDataFlowCode, m_dataFlow);
    DDX_Check(pDX, IdCheck, m_check);
    DDX_Text(pDX, IdFirmwareLog, m_firmwareLogPath);
}

void CVyrSystemDialog::FillModes() {
    m_modes.ResetContent();
    for (auto const& [mode, name] : m_module.ParamInstance().Mode()) {
        // The number is stored as item data beside the text, so OnApply gets the mode itself and
        // not its position. A mode 12 named "Noise" shows as "12: Noise" and carries 12.
        CString entry;
        entry.Format(L"%d: %s", mode.part[0], name.name);
        m_modes.AddItem(entry, mode.part[0]);
    }
    // The selection is cleared first, so the choice rests only on the search for the module's
    // current mode.
    m_modes.SetCurSel(-1);
    m_modes.SelectItemData(m_module.ReportMode());
}

void CVyrSystemDialog::FillCodes(CComboBoxX& combo, int code) {
    combo.ResetContent();
    // An entry for "no code" that is there even when the table is empty. It carries -1, so
    // choosing it makes OnApply store -1 in the module.
    combo.AddItem(L"-1: \u2014", -1);
    for (auto const& [key, record] : m_module.ParamInstance().ErrorCode()) {
        CString entry;
        entry.Format(L"%d: %s", key.part[0], record.ErrorText);
        combo.AddItem(entry, key.part[0]);
    }
    combo.SetCurSel(-1);
    combo.SelectItemData(code);
}

BOOL CVyrSystemDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        // A click on the configuration check box has no case here, as its state is read only by
        // OnApply. OK and Cancel pass to the base class, which leads to OnOK and OnCancel.
        switch (LOWORD(wParam)) {
        case IdApply: OnApply(); return TRUE;
        case IdRun: OnRun(); return TRUE;
        case IdReset: CVyrSystem::Instance().ResetBoxes(); return TRUE;
        case IdEnumerate: m_module.ReEnumerate(); return TRUE;
        default: break;
        }
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

BOOL CVyrSystemDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    auto const* header = reinterpret_cast<NMHDR const*>(lParam);
    if (header != nullptr && header->idFrom == UINT_PTR(IdBoxes) && header->code == NM_DBLCLK) {
        // A double click on the empty part of the list arrives with item -1, which OnDoubleClick
        // turns away.
        OnDoubleClick(reinterpret_cast<NMITEMACTIVATE const*>(lParam)->iItem);
        return TRUE;
    }
    return CDialog3d::OnNotify(wParam, lParam, result);
}

void CVyrSystemDialog::OnDoubleClick(int row) {
    if (row < 0 || row >= m_boxes.GetItemCount())
        return;
    // The list hands the pointer back as const void, so the const is cast away before the return
    // to CVyrContainer, the type PopUp stored.
    auto* container = static_cast<CVyrContainer*>(const_cast<void*>(m_boxes.GetItemDataPtr(row)));
    ASSERT(container != nullptr);
    if (container != nullptr)
        container->OnPopupDialog();
}

void CVyrSystemDialog::OnRun() {
    // The button is an automatic check box and has already changed when the click arrives, so this
    // is the new state: checked arms, unchecked disarms.
    int const state = m_run.GetCheck();
    ASSERT(state == BST_CHECKED || state == BST_UNCHECKED);
    if (state == BST_CHECKED)
        m_module.Arm();
    else if (state == BST_UNCHECKED)
        m_module.Disarm();
}

void CVyrSystemDialog::SetRun(bool run) {
    // Setting the check from code sends no click notification, so this does not come back through
    // OnRun and arm or disarm the module.
    if (GetSafeHwnd() != nullptr)
        m_run.SetCheck(run ? BST_CHECKED : BST_UNCHECKED);
}

void CVyrSystemDialog::OnApply() {
    // Must come first: it copies the check box and the log path into the members used below. The
    // combo boxes are read directly.
    UpdateData(TRUE);
    m_module.SetConfigurationCheck(m_check);
    m_module.SetReportMode(m_modes.GetSelectedItemData(-1));
    m_module.SetMissingCode(m_missing.GetSelectedItemData(-1));
    m_module.SetOverflowCode(m_overflow.GetSelectedItemData(-1));
    m_module.SetDataFlowCode(m_dataFlow.GetSelectedItemData(-1));
    m_module.SetFirmwareLogPath(m_firmwareLogPath);
    // The lookup and the flag update follow the setters, so both run with the new mode and codes
    // in place.
    m_module.Lookup(static_cast<lookup::mode>(2));
    m_module.UpdateSystemOkFlag();
}

void CVyrSystemDialog::OnOK() {
    // Applying has to come before Close, since it reads controls that are gone once the window is
    // destroyed.
    OnApply();
    Close();
}

void CVyrSystemDialog::OnCancel() { Close(); }

void CVyrSystemDialog::Close() {
    // Cleared even when there is no window, so the next PopUp is not refused.
    m_shown = false;
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}
