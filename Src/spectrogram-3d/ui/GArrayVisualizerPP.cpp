/*
 * Runs a modal dialog on m_edit, a private copy of the caller's choice, so that nothing reaches
 * the caller before OK. OnInitDialog pours the copy and the module's ranges into the controls;
 * after that the controls hold the current state, and Read collects them back into m_edit. Picking
 * another plot goes through Read and Enable, which switches the controls of a section according to
 * its combo. OnOK reads once more and assigns m_edit to the caller's choice when both positions
 * parse.
 */
#include "spectrogram-3d/ui/GArrayVisualizerPP.h"

#include "platform/core/LibraryStrings.h"

#include "spectrogram-3d/ui/TrivoltLibrary.h"

#include "graphic-modules/GSigCurvePlot.h"
#include "graphic-modules/GTextBox.h"
#include "graphic-modules/ui/ElementPages.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

namespace {

using SectionDialog = CGArrayVisualizerPP;
constexpr UINT kSectionLabel = 0xFFFF;
constexpr DWORD kSectionEdit = WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL;
constexpr DWORD kSectionCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;
// Without CBS_SORT an added string goes to the end, which keeps the "none" entry at index 0, where
// FillCombo puts it and Chosen expects it.
constexpr DWORD kSectionCombo = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE;
// The kinds of modules each combo offers: curve plots, text boxes.
constexpr unsigned int kPlots = 8;
constexpr unsigned int kTextBoxes = 1;

const DialogTemplate kSectionTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    250,
    196,
    MAKEINTRESOURCEW(45030),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_BUTTON, kSectionLabel, MAKEINTRESOURCEW(45031), BS_GROUPBOX | WS_VISIBLE, 7, 5, 236, 70},
        {WC_COMBOBOX, SectionDialog::IdFirstPlot, L"", kSectionCombo, 14, 17, 120, 80},
        {WC_STATIC, kSectionLabel, MAKEINTRESOURCEW(45032), WS_VISIBLE, 140, 19, 40, 10},
        {WC_EDIT, SectionDialog::IdXPosition, L"", kSectionEdit, 182, 17, 55, 12},
        {WC_STATIC, kSectionLabel, MAKEINTRESOURCEW(45033), WS_VISIBLE, 14, 35, 70, 10},
        {WC_EDIT, SectionDialog::IdXMin, L"", kSectionEdit, 86, 33, 50, 12},
        {WC_STATIC, kSectionLabel, MAKEINTRESOURCEW(45034), WS_VISIBLE, 139, 35, 6, 10},
        {WC_EDIT, SectionDialog::IdXMax, L"", kSectionEdit, 147, 33, 50, 12},
        {WC_STATIC, SectionDialog::IdXUnit, L"", WS_VISIBLE, 201, 35, 36, 10},
        {WC_BUTTON, SectionDialog::IdFirstX, MAKEINTRESOURCEW(45035), kSectionCheck, 14, 50, 110, 10},
        {WC_BUTTON, SectionDialog::IdFirstY, MAKEINTRESOURCEW(45036), kSectionCheck, 128, 50, 110, 10},
        {WC_BUTTON, kSectionLabel, MAKEINTRESOURCEW(45037), BS_GROUPBOX | WS_VISIBLE, 7, 80, 236, 70},
        {WC_COMBOBOX, SectionDialog::IdSecondPlot, L"", kSectionCombo, 14, 92, 120, 80},
        {WC_STATIC, kSectionLabel, MAKEINTRESOURCEW(45032), WS_VISIBLE, 140, 94, 40, 10},
        {WC_EDIT, SectionDialog::IdZPosition, L"", kSectionEdit, 182, 92, 55, 12},
        {WC_STATIC, kSectionLabel, MAKEINTRESOURCEW(45033), WS_VISIBLE, 14, 110, 70, 10},
        {WC_EDIT, SectionDialog::IdZMin, L"", kSectionEdit, 86, 108, 50, 12},
        {WC_STATIC, kSectionLabel, MAKEINTRESOURCEW(45034), WS_VISIBLE, 139, 110, 6, 10},
        {WC_EDIT, SectionDialog::IdZMax, L"", kSectionEdit, 147, 108, 50, 12},
        {WC_STATIC, SectionDialog::IdZUnit, L"", WS_VISIBLE, 201, 110, 36, 10},
        {WC_BUTTON, SectionDialog::IdSecondX, MAKEINTRESOURCEW(45035), kSectionCheck, 14, 125, 110, 10},
        {WC_BUTTON, SectionDialog::IdSecondY, MAKEINTRESOURCEW(45036), kSectionCheck, 128, 125, 110, 10},
        {WC_STATIC, kSectionLabel, MAKEINTRESOURCEW(45038), WS_VISIBLE, 7, 158, 120, 10},
        {WC_COMBOBOX, SectionDialog::IdValueBox, L"", kSectionCombo, 130, 156, 113, 80},
        {WC_BUTTON, SectionDialog::IdOk, MAKEINTRESOURCEW(45039), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 135, 176,
         50, 14},
        {WC_BUTTON, SectionDialog::IdCancel, MAKEINTRESOURCEW(45040), BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 193, 176,
         50, 14},
    }};
// Defined after kSectionTemplate because objects of one source file are initialised in the order
// of their definition, and this one takes the template as its argument.
const platform::ui::DialogTemplateRegistration g_sectionTemplate(SectionDialog::kTemplateId, kSectionTemplate);

}  // namespace

// Both references have to stay valid as long as the dialog. The copy for m_edit is taken here, so
// a later change of choice from elsewhere does not show and OK overwrites it.
CGArrayVisualizerPP::CGArrayVisualizerPP(CGArraySectionExporter& module, CGArraySectionExporter::SectionChoice& choice,
                                         CWnd* parent)
    : CDialog3d(TrivoltDLL, kTemplateId, parent), m_module(module), m_choice(choice), m_edit(choice) {}

BOOL CGArrayVisualizerPP::OnInitDialog() {
    CDialog3d::OnInitDialog();
    FillCombo(IdFirstPlot, kPlots, trivolt_text::NoPlot, m_edit.first);
    FillCombo(IdSecondPlot, kPlots, trivolt_text::NoPlot, m_edit.second);
    FillCombo(IdValueBox, kTextBoxes, trivolt_text::NoTextBox, m_edit.valueBox);
    SetDlgItemText(IdXPosition, PageNumberText(m_edit.xPosition));
    SetDlgItemText(IdZPosition, PageNumberText(m_edit.zPosition));
    SetDlgItemText(IdXMin, PageNumberText(m_module.XMin()));
    SetDlgItemText(IdXMax, PageNumberText(m_module.XMax()));
    SetDlgItemText(IdZMin, PageNumberText(m_module.ZMin()));
    SetDlgItemText(IdZMax, PageNumberText(m_module.ZMax()));
    SetDlgItemText(IdXUnit, m_module.XUnitText());
    SetDlgItemText(IdZUnit, m_module.ZUnitText());
    // The order is that of the automatic array: 0 and 1 for x and y of the first section, 2 and 3
    // for the second. Read uses the same order, and the two lists have to stay alike.
    int const checks[4] = {IdFirstX, IdFirstY, IdSecondX, IdSecondY};
    for (size_t i = 0; i < 4; ++i)
        SendDlgItemMessage(checks[i], BM_SETCHECK, m_edit.automatic[i] != 0 ? BST_CHECKED : BST_UNCHECKED, 0);
    for (int id : {IdXMin, IdXMax, IdZMin, IdZMax})
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(FALSE);
    Enable();
    return TRUE;
}

// Offers the none entry and the matching modules, with the module's pointer as item data. A chosen
// module that is not found leaves the selection at 0, so the next Read stores null for it. The
// pointers are not owned and must stay valid while the dialog is open.
void CGArrayVisualizerPP::FillCombo(int id, unsigned int kind, unsigned int noneText, CGraphMod* chosen) {
    auto* combo = static_cast<CComboBox*>(GetDlgItem(id));
    if (combo == nullptr)
        return;
    combo->ResetContent();
    combo->SetItemDataPtr(combo->AddString(platform::LoadLibraryOwnString(noneText)), nullptr);
    CObList found;
    m_module.FindGraphMods(kind, &found, 1, &m_module);
    int selected = 0;
    for (POSITION position = found.GetHeadPosition(); position != nullptr;) {
        auto* module = dynamic_cast<CGraphMod*>(found.GetNext(position));
        bool const fits = kind == kPlots ? dynamic_cast<CGSigCurvePlot*>(module) != nullptr
                                         : dynamic_cast<CGTextBox*>(module) != nullptr;
        if (!fits)
            continue;
        int const index = combo->AddString(module->Name());
        combo->SetItemDataPtr(index, module);
        if (module == chosen)
            selected = index;
    }
    combo->SetCurSel(selected);
}

CGraphMod* CGArrayVisualizerPP::Chosen(int id) {
    auto* combo = static_cast<CComboBox*>(GetDlgItem(id));
    if (combo == nullptr)
        return nullptr;
    int const index = combo->GetCurSel();
    // Index 0 is the none entry and -1 means no selection; both give null.
    return index > 0 ? static_cast<CGraphMod*>(combo->GetItemDataPtr(index)) : nullptr;
}

// Works from the combos' present selection, not from m_edit, so it can run before Read has stored
// anything, as it does in OnInitDialog.
void CGArrayVisualizerPP::Enable() {
    auto enable = [this](std::initializer_list<int> ids, bool on) {
        for (int id : ids)
            if (CWnd* control = GetDlgItem(id))
                control->EnableWindow(on ? TRUE : FALSE);
    };
    enable({IdXPosition, IdFirstX, IdFirstY}, Chosen(IdFirstPlot) != nullptr);
    enable({IdZPosition, IdSecondX, IdSecondY}, Chosen(IdSecondPlot) != nullptr);
}

bool CGArrayVisualizerPP::Read() {
    m_edit.first = dynamic_cast<CGSigCurvePlot*>(Chosen(IdFirstPlot));
    m_edit.second = dynamic_cast<CGSigCurvePlot*>(Chosen(IdSecondPlot));
    m_edit.valueBox = Chosen(IdValueBox);
    CString text;
    // A text that is not a finite number keeps the position.
    GetDlgItemText(IdXPosition, text);
    bool numbers = ParsePageNumber(text, m_edit.xPosition);
    GetDlgItemText(IdZPosition, text);
    // The parse stands on the left of && so that it runs even when the x position has failed. With
    // "abc" for x and "12.5" for z, 12.5 is stored and the result is still false.
    numbers = ParsePageNumber(text, m_edit.zPosition) && numbers;
    int const checks[4] = {IdFirstX, IdFirstY, IdSecondX, IdSecondY};
    for (size_t i = 0; i < 4; ++i)
        m_edit.automatic[i] = SendDlgItemMessage(checks[i], BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
    return numbers;
}

void CGArrayVisualizerPP::OnOK() {
    if (!Read()) {
        AfxMessageBox(platform::LoadLibraryString(trivolt_text::EnterNumber), MB_ICONEXCLAMATION);
        return;
    }
    m_choice = m_edit;
    EndDialog(IDOK);
}

// IdOk is 1143 and IdCancel 1144, not the standard IDOK and IDCANCEL, so the clicks have to be
// routed by hand. Notification codes overlap between control classes, which is why the id is
// tested along with the code.
BOOL CGArrayVisualizerPP::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    UINT const code = HIWORD(wParam);
    if (code == BN_CLICKED && id == IdOk) {
        OnOK();
        return TRUE;
    }
    if (code == BN_CLICKED && id == IdCancel) {
        OnCancel();
        return TRUE;
    }
    if (code == CBN_SELCHANGE && (id == IdFirstPlot || id == IdSecondPlot)) {
        // The result is not looked at: an unfinished number is no reason for a message while a
        // plot is being picked, and OnOK checks again.
        Read();
        Enable();
        return TRUE;
    }
    return CDialog3d::OnCommand(wParam, lParam);
}
