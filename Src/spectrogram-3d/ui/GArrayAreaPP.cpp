/*
 * Shows and edits the windows, steps, units and title of an array visualiser. Values travel in a
 * circle: Fill loads them from the module into m_values, Write puts them into the controls, Read
 * fetches them back and OnApply hands them to the module. The prefix box and the two buttons work
 * on m_values between a Read and a Write, so typed input is taken along. The table of control ids
 * links each row of m_values to its controls, both in the template and in the code. Until the
 * dialog window exists, only m_values is filled.
 */
#include "spectrogram-3d/ui/GArrayAreaPP.h"

#include "platform/core/LibraryStrings.h"

#include "spectrogram-3d/ui/TrivoltLibrary.h"

#include "graphic-modules/GTextBox.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

namespace {

constexpr DWORD kAreaEdit = WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL;
// An automatic check box changes its state before it reports the click, so Read finds the new
// state in OnCommand.
constexpr DWORD kAreaCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;
// A drop-down list accepts no typed text, so the selected index alone identifies the choice.
// Without CBS_SORT the entries keep the order in which they were added.
constexpr DWORD kAreaCombo = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE;
// Shared by the static texts, which the code never addresses.
constexpr UINT kAreaLabel = 0xFFFF;

using AreaPage = CGArrayAreaPP;
constexpr auto const& kAreaIds = AreaPage::kRowIds;

// Positions and sizes are in dialog units, and the order of the entries is the tab order. The
// height 80 of the combo boxes includes the dropped list. Rows 0 to 2 of kAreaIds stand at y 38,
// 54 and 70.
const DialogTemplate kAreaTemplate{
    WS_CHILD | WS_CAPTION,
    0,
    0,
    0,
    260,
    170,
    MAKEINTRESOURCEW(45000),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_STATIC, kAreaLabel, MAKEINTRESOURCEW(45001), WS_VISIBLE, 7, 8, 30, 10},
        {WC_EDIT, AreaPage::IdTitle, L"", kAreaEdit, 40, 6, 100, 12},
        {WC_STATIC, kAreaLabel, MAKEINTRESOURCEW(45002), WS_VISIBLE, 145, 8, 50, 10},
        {WC_COMBOBOX, AreaPage::IdTitleBox, L"", kAreaCombo, 195, 6, 60, 80},
        {WC_STATIC, kAreaLabel, MAKEINTRESOURCEW(45003), WS_VISIBLE, 20, 26, 45, 10},
        {WC_STATIC, kAreaLabel, MAKEINTRESOURCEW(45004), WS_VISIBLE, 70, 26, 45, 10},
        {WC_STATIC, kAreaLabel, MAKEINTRESOURCEW(45005), WS_VISIBLE, 120, 26, 45, 10},
        {WC_STATIC, kAreaLabel, MAKEINTRESOURCEW(45006), WS_VISIBLE, 170, 26, 45, 10},
        {WC_STATIC, kAreaLabel, MAKEINTRESOURCEW(45007), WS_VISIBLE, 7, 40, 10, 10},
        {WC_EDIT, kAreaIds[0][0], L"", kAreaEdit, 20, 38, 45, 12},
        {WC_EDIT, kAreaIds[0][1], L"", kAreaEdit, 70, 38, 45, 12},
        {WC_EDIT, kAreaIds[0][2], L"", kAreaEdit, 120, 38, 45, 12},
        {WC_EDIT, kAreaIds[0][3], L"", kAreaEdit, 170, 38, 40, 12},
        {WC_STATIC, kAreaLabel, MAKEINTRESOURCEW(45008), WS_VISIBLE, 7, 56, 10, 10},
        {WC_EDIT, kAreaIds[1][0], L"", kAreaEdit, 20, 54, 45, 12},
        {WC_EDIT, kAreaIds[1][1], L"", kAreaEdit, 70, 54, 45, 12},
        {WC_EDIT, kAreaIds[1][2], L"", kAreaEdit, 120, 54, 45, 12},
        {WC_EDIT, kAreaIds[1][3], L"", kAreaEdit, 170, 54, 40, 12},
        {WC_STATIC, kAreaLabel, MAKEINTRESOURCEW(45009), WS_VISIBLE, 7, 72, 10, 10},
        {WC_EDIT, kAreaIds[2][0], L"", kAreaEdit, 20, 70, 45, 12},
        {WC_EDIT, kAreaIds[2][1], L"", kAreaEdit, 70, 70, 45, 12},
        {WC_EDIT, kAreaIds[2][2], L"", kAreaEdit, 120, 70, 45, 12},
        {WC_EDIT, kAreaIds[2][3], L"", kAreaEdit, 170, 70, 40, 12},
        {WC_COMBOBOX, AreaPage::IdPrefix, L"", kAreaCombo, 215, 70, 35, 80},
        {WC_BUTTON, kAreaIds[0][4], MAKEINTRESOURCEW(45010), kAreaCheck, 7, 90, 110, 10},
        {WC_BUTTON, kAreaIds[1][4], MAKEINTRESOURCEW(45011), kAreaCheck, 7, 102, 110, 10},
        {WC_BUTTON, kAreaIds[2][4], MAKEINTRESOURCEW(45012), kAreaCheck, 7, 114, 110, 10},
        {WC_BUTTON, kAreaIds[0][5], MAKEINTRESOURCEW(45013), kAreaCheck, 125, 90, 125, 10},
        {WC_BUTTON, kAreaIds[1][5], MAKEINTRESOURCEW(45014), kAreaCheck, 125, 102, 125, 10},
        {WC_BUTTON, kAreaIds[2][5], MAKEINTRESOURCEW(45015), kAreaCheck, 125, 114, 125, 10},
        {WC_BUTTON, AreaPage::IdMaximise, MAKEINTRESOURCEW(45016), BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 7, 134, 110,
         14},
        {WC_BUTTON, AreaPage::IdAutoSteps, MAKEINTRESOURCEW(45017), BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 125, 134,
         125, 14},
    }};
// Objects of one source file are initialised in the order of their definition, so this must stay
// below the template it registers.
const platform::ui::DialogTemplateRegistration g_areaTemplate(AreaPage::kTemplateId, kAreaTemplate);

}  // namespace

// No window exists yet, so this Fill just loads the values; OnInitDialog calls it again for the
// controls.
CGArrayAreaPP::CGArrayAreaPP(CGArrayVisualizer& module) : CElementPage(kTemplateId), m_module(module) { Fill(); }

void CGArrayAreaPP::Fill() {
    // Loading replaces m_values, so input that was not applied is lost. It must come before
    // FillTitleBoxes and Write, which show what was loaded.
    m_values.Load(m_module);
    if (GetSafeHwnd() == nullptr)
        return;
    FillTitleBoxes();
    Write();
}

BOOL CGArrayAreaPP::OnInitDialog() {
    BOOL const result = CElementPage::OnInitDialog();
    if (auto* prefix = static_cast<CComboBox*>(GetDlgItem(IdPrefix))) {
        prefix->ResetContent();
        // The position in this list is the value of m_values.prefix, so the order must stay: 0 is
        // micro, 2 is no prefix, 4 is mega. The items must be there before Fill, because Write
        // selects one by index.
        for (wchar_t const* item : {L"\u00B5", L"m", L" ", L"k", L"M"})
            prefix->AddString(item);
    }
    Fill();
    return result;
}

void CGArrayAreaPP::FillTitleBoxes() {
    auto* combo = static_cast<CComboBox*>(GetDlgItem(IdTitleBox));
    if (combo == nullptr)
        return;
    combo->ResetContent();
    // Entry 0 stands for no text box and carries a null pointer; Read counts on it being first.
    combo->SetItemDataPtr(combo->AddString(platform::LoadLibraryOwnString(trivolt_text::NoTextBox)), nullptr);
    CObList boxes;
    m_module.FindGraphMods(1, &boxes, 1, &m_module);
    int selected = 0;
    // GetNext moves the position on before the test, so skipping an entry cannot stall the loop.
    for (POSITION position = boxes.GetHeadPosition(); position != nullptr;) {
        auto* box = dynamic_cast<CGTextBox*>(boxes.GetNext(position));
        if (box == nullptr)
            continue;
        int const index = combo->AddString(box->Name());
        combo->SetItemDataPtr(index, box);
        if (box == m_values.titleBox)
            selected = index;
    }
    // When the title box of the values is not among the boxes found, entry 0 stays selected.
    combo->SetCurSel(selected);
}

void CGArrayAreaPP::Write() {
    SetDlgItemText(IdTitle, m_values.title);
    for (size_t row = 0; row < 3; ++row) {
        CArrayAreaValues::Axis const& axis = m_values.rows[row];
        SetDlgItemText(kAreaIds[row][0], PageNumberText(axis.min));
        SetDlgItemText(kAreaIds[row][1], PageNumberText(axis.max));
        SetDlgItemText(kAreaIds[row][2], PageNumberText(axis.step));
        SetDlgItemText(kAreaIds[row][3], axis.unit);
        SendDlgItemMessage(kAreaIds[row][4], BM_SETCHECK, axis.windowFixed ? BST_CHECKED : BST_UNCHECKED, 0);
        SendDlgItemMessage(kAreaIds[row][5], BM_SETCHECK, axis.stepFixed ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    if (auto* prefix = static_cast<CComboBox*>(GetDlgItem(IdPrefix)))
        prefix->SetCurSel(m_values.prefix);
    // The edits are enabled from the flags just shown, so values and controls agree when Write
    // ends.
    Enable();
}

// Reads all controls except the prefix, which OnCommand handles. It carries on after a bad number,
// so the other fields are still taken.
bool CGArrayAreaPP::Read() {
    bool numbers = true;
    CString text;
    GetDlgItemText(IdTitle, text);
    m_values.title = text;
    for (size_t row = 0; row < 3; ++row) {
        CArrayAreaValues::Axis& axis = m_values.rows[row];
        // A text that is not a finite number keeps the value shown before.
        for (auto [id, value] : {std::pair{kAreaIds[row][0], &axis.min}, std::pair{kAreaIds[row][1], &axis.max},
                                 std::pair{kAreaIds[row][2], &axis.step}}) {
            GetDlgItemText(id, text);
            // The parser stands first in the condition; the other way round, one bad number would
            // keep all later ones from being read.
            numbers = ParsePageNumber(text, *value) && numbers;
        }
        GetDlgItemText(kAreaIds[row][3], text);
        axis.unit = text;
        axis.windowFixed = SendDlgItemMessage(kAreaIds[row][4], BM_GETCHECK, 0, 0) == BST_CHECKED;
        axis.stepFixed = SendDlgItemMessage(kAreaIds[row][5], BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    if (auto* combo = static_cast<CComboBox*>(GetDlgItem(IdTitleBox))) {
        int const index = combo->GetCurSel();
        // Index 0 is the entry without a box and -1 means no selection; both give null.
        auto* box = index > 0 ? static_cast<CGraphMod*>(combo->GetItemDataPtr(index)) : nullptr;
        // The list may be older than the current set of modules, so the module has to confirm the
        // box before it is taken.
        m_values.titleBox = box != nullptr && m_module.VerifyGraphMod(0, box, 1) != 0 ? box : nullptr;
    }
    return numbers;
}

// The flags come from m_values, not from the check boxes, so after a click Read must run first. A
// fixed window locks its minimum and maximum, a fixed step locks the step.
void CGArrayAreaPP::Enable() {
    auto enable = [this](int id, bool on) {
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(on ? TRUE : FALSE);
    };
    for (size_t row = 0; row < 3; ++row) {
        enable(kAreaIds[row][0], !m_values.rows[row].windowFixed);
        enable(kAreaIds[row][1], !m_values.rows[row].windowFixed);
        enable(kAreaIds[row][2], !m_values.rows[row].stepFixed);
    }
}

BOOL CGArrayAreaPP::OnCommand(WPARAM wParam, LPARAM lParam) {
    BOOL const handled = CElementPage::OnCommand(wParam, lParam);
    if (GetSafeHwnd() == nullptr)
        return handled;
    int const id = LOWORD(wParam);
    UINT const code = HIWORD(wParam);
    if (id == IdPrefix && code == CBN_SELCHANGE) {
        // The numbers on screen are in the old prefix, so they are read before SwitchPrefix
        // changes it. An unreadable number keeps its former value, which Write then shows again.
        Read();
        if (auto* prefix = static_cast<CComboBox*>(GetDlgItem(IdPrefix)))
            m_values.SwitchPrefix(prefix->GetCurSel());
        Write();
        SetModified(TRUE);
        return TRUE;
    }
    if (code != BN_CLICKED)
        return handled;
    if (id == IdMaximise || id == IdAutoSteps) {
        // Typed values are taken first, otherwise Write would overwrite them with older ones.
        Read();
        if (id == IdMaximise)
            m_values.MaximiseAreas();
        else
            m_values.AutomaticSteps();
        Write();
        return TRUE;
    }
    for (size_t row = 0; row < 3; ++row)
        if (id == kAreaIds[row][4] || id == kAreaIds[row][5]) {
            // Without a Write here, a half-typed number stays in its edit when a box is clicked.
            Read();
            Enable();
        }
    return handled;
}

BOOL CGArrayAreaPP::OnApply() {
    // Without a window there is nothing to read, and the loaded values are applied as they are.
    if (GetSafeHwnd() != nullptr && !Read()) {
        AfxMessageBox(platform::LoadLibraryString(trivolt_text::EnterNumber), MB_ICONEXCLAMATION);
        return FALSE;
    }
    // On refusal the controls are left alone, so the user can correct the input.
    if (!m_values.Apply(m_module))
        return FALSE;
    // Loading again shows what the module made of the values.
    Fill();
    return CElementPage::OnApply();
}

void CGArrayAreaPP::OnReset() {
    Fill();
    CElementPage::OnReset();
}
