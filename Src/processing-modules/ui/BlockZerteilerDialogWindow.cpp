#include "processing-modules/ui/BlockZerteilerDialogWindow.h"
#include "processing-modules/ui/DialogWindowSupport.h"
#include "processing-modules/ui/TessilUiLibrary.h"

#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/SpinButtonCtrl.h"

#include <initializer_list>

namespace {

enum : UINT {
    IdBlockZerteilerParameterGroup = 2124,
    IdBlockZerteilerBlockLengthLabel = 2157,
    IdBlockZerteilerRevolutionsLabel = 2162,
    IdBlockZerteilerLengthLabel = 2158,
    IdBlockZerteilerAdvanceLabel = 2159,
    IdBlockZerteilerSegmentsLabel = 2160,
    IdBlockZerteilerResolutionLabel = 2163,
    IdBlockZerteilerIgnoreLabel = 2182,
    IdBlockZerteilerSourcesGroup = 2125
};

using BZ = CBlockZerteilerDialogWindow;
constexpr DWORD kBlockZerteilerReadOnly = ES_AUTOHSCROLL | ES_READONLY | WS_BORDER | WS_VISIBLE;
constexpr DWORD kBlockZerteilerCombo = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE;

const DialogTemplate kBlockZerteilerDialogTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    260,
    261,
    MAKEINTRESOURCEW(56009),
    nullptr,
    0,
    {
        {WC_BUTTON, IdBlockZerteilerParameterGroup, MAKEINTRESOURCEW(56010), BS_GROUPBOX | WS_VISIBLE, 5, 5, 250, 150},
        {WC_STATIC, IdBlockZerteilerBlockLengthLabel, MAKEINTRESOURCEW(56011), WS_VISIBLE, 12, 20, 110, 10},
        {WC_EDIT, BZ::IdBlockLength, L"", kBlockZerteilerReadOnly, 125, 18, 123, 12},
        {WC_STATIC, IdBlockZerteilerRevolutionsLabel, MAKEINTRESOURCEW(56012), WS_VISIBLE, 12, 36, 110, 10},
        {WC_EDIT, BZ::IdRevolutions, L"", kBlockZerteilerReadOnly, 125, 34, 123, 12},
        {WC_STATIC, IdBlockZerteilerLengthLabel, MAKEINTRESOURCEW(56013), WS_VISIBLE, 12, 52, 110, 10},
        {WC_COMBOBOX, BZ::IdLength, L"", kBlockZerteilerCombo, 125, 50, 123, 90},
        {WC_STATIC, IdBlockZerteilerAdvanceLabel, MAKEINTRESOURCEW(56014), WS_VISIBLE, 12, 68, 110, 10},
        {WC_COMBOBOX, BZ::IdAdvance, L"", kBlockZerteilerCombo, 125, 66, 123, 140},
        {WC_STATIC, IdBlockZerteilerSegmentsLabel, MAKEINTRESOURCEW(56015), WS_VISIBLE, 12, 84, 110, 10},
        {WC_EDIT, BZ::IdSegments, L"", kBlockZerteilerReadOnly, 125, 82, 123, 12},
        {WC_STATIC, IdBlockZerteilerResolutionLabel, MAKEINTRESOURCEW(56016), WS_VISIBLE, 12, 100, 110, 10},
        {WC_EDIT, BZ::IdResolution, L"", kBlockZerteilerReadOnly, 125, 98, 123, 12},
        {WC_BUTTON, BZ::IdAbsolute, MAKEINTRESOURCEW(56017), BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 12, 118, 110,
         10},
        {WC_EDIT, BZ::IdXFactor, L"", kBlockZerteilerReadOnly, 125, 116, 123, 12},
        {WC_STATIC, IdBlockZerteilerIgnoreLabel, MAKEINTRESOURCEW(56018), WS_VISIBLE, 12, 136, 130, 10},
        {WC_EDIT, BZ::IdIgnore, L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 145, 134, 93, 12},
        {UPDOWN_CLASS, BZ::IdIgnoreSpin, L"", UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_SETBUDDYINT | WS_VISIBLE, 238, 134,
         10, 12},
        {WC_BUTTON, IdBlockZerteilerSourcesGroup, MAKEINTRESOURCEW(56019), BS_GROUPBOX | WS_VISIBLE, 5, 158, 250, 80},
        {WC_LISTBOX, BZ::IdSources, L"", WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | WS_VISIBLE, 12, 170, 236,
         62},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(56004), WS_TABSTOP | WS_VISIBLE, 5, 242, 55, 14},
        {WC_BUTTON, BZ::IdApply, MAKEINTRESOURCEW(56005), WS_TABSTOP | WS_VISIBLE, 102, 242, 55, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(56006), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 200, 242, 55, 14},
    }};
const platform::ui::DialogTemplateRegistration g_blockZerteilerDialogTemplate(BZ::kTemplateId,
                                                                              kBlockZerteilerDialogTemplate);

void BlockZerteilerSetText(CWnd& window, int id, CString const& text) {
    if (CWnd* control = window.GetDlgItem(id))
        control->SetWindowText(text);
}

}  // namespace

CBlockZerteilerDialogWindow::CBlockZerteilerDialogWindow(CBlockZerteilerDialog& state)
    : StateDialogWindow(kTemplateId, state) {}

BOOL CBlockZerteilerDialogWindow::OnInitDialog() {
    FillCombos();
    CDialog3d::OnInitDialog();
    DurchsichtigkeitBeiInaktiv(220);
    if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(IdIgnoreSpin))) {
        spin->SetBuddy(GetDlgItem(IdIgnore));
        spin->SetRange32(0, 1000);
    }
    FillTexts();
    FillSources();
    D3dLayoutChild(IdBlockZerteilerParameterGroup, CEdges::TOP_LEFT_RIGHT());
    for (UINT id : std::initializer_list<UINT>{IdBlockZerteilerBlockLengthLabel, IdBlockZerteilerRevolutionsLabel,
                                               IdBlockZerteilerLengthLabel, IdBlockZerteilerAdvanceLabel,
                                               IdBlockZerteilerSegmentsLabel, IdBlockZerteilerResolutionLabel,
                                               IdBlockZerteilerIgnoreLabel, static_cast<UINT>(IdIgnoreSpin)})
        D3dLayoutChild(static_cast<int>(id), CEdges::TOP_LEFT());
    for (int id : {static_cast<int>(IdBlockLength), static_cast<int>(IdRevolutions), static_cast<int>(IdLength),
                   static_cast<int>(IdAdvance), static_cast<int>(IdSegments), static_cast<int>(IdResolution),
                   static_cast<int>(IdIgnore)})
        D3dLayoutChild(id, CEdges::TOP_LEFT_RIGHT());
    D3dLayoutChild(IdBlockZerteilerSourcesGroup, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    D3dLayoutChild(IdSources, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    CompleteLayoutWithButtonsBelow(true);
    return TRUE;
}

void CBlockZerteilerDialogWindow::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate)
        m_absolute = m_state.values.absolute_x ? 1 : 0;
    DDX_Check(pDX, IdAbsolute, m_absolute);
    DDX_Text(pDX, IdIgnore, m_state.values.ignore);
    if (pDX->m_bSaveAndValidate)
        m_state.values.absolute_x = m_absolute == 1;
}

// Entries depend on the received spacing, so they are made again at every refresh.
void CBlockZerteilerDialogWindow::FillCombos() {
    auto fill = [this](int id, auto const& samples, int selected) {
        auto* combo = static_cast<CComboBox*>(GetDlgItem(id));
        if (combo == nullptr)
            return;
        combo->ResetContent();
        for (unsigned count : samples) {
            int const index = combo->AddString(m_state.ComboEntry(count));
            combo->SetItemData(index, count);
        }
        combo->SetCurSel(selected);
    };
    fill(IdLength, CBlockZerteilerDialog::kLengths, m_state.LengthSelection());
    fill(IdAdvance, CBlockZerteilerDialog::kAdvances, m_state.AdvanceSelection());
}

void CBlockZerteilerDialogWindow::ReadCombos() {
    auto read = [this](int id, int& value) {
        auto* combo = static_cast<CComboBox*>(GetDlgItem(id));
        int const selected = combo != nullptr ? combo->GetCurSel() : -1;
        if (selected >= 0)
            value = static_cast<int>(combo->GetItemData(selected));
    };
    read(IdLength, m_state.values.length);
    read(IdAdvance, m_state.values.advance);
}

void CBlockZerteilerDialogWindow::FillTexts() {
    BlockZerteilerSetText(*this, IdBlockLength, m_state.BlockLengthText());
    CString revolutions;
    revolutions.Format(L"%d", m_state.values.revolutions);
    BlockZerteilerSetText(*this, IdRevolutions, revolutions);
    BlockZerteilerSetText(*this, IdSegments, m_state.SegmentsText());
    BlockZerteilerSetText(*this, IdResolution, m_state.ResolutionText());
    CString factor;
    factor.Format(L"%g", static_cast<double>(m_state.x_factor));
    BlockZerteilerSetText(*this, IdXFactor, factor);
}

void CBlockZerteilerDialogWindow::FillSources() { tessilui::FillListBox(*this, IdSources, m_state.SourceLines()); }

void CBlockZerteilerDialogWindow::Refresh() {
    UpdateData(FALSE);
    FillCombos();
    FillTexts();
    FillSources();
}

void CBlockZerteilerDialogWindow::ReadControls() {
    UpdateData(TRUE);
    ReadCombos();
}

void CBlockZerteilerDialogWindow::OnSelectionChanged() {
    ReadCombos();
    FillTexts();
}

void CBlockZerteilerDialogWindow::StateApply() {
    if (m_state.OnApply())
        FillTexts();
}

void CBlockZerteilerDialogWindow::OnOK() {
    // Closes only when the settings were accepted.
    ReadControls();
    m_state.OnOK();
    if (!m_state.IsShown())
        Close();
}

BOOL CBlockZerteilerDialogWindow::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == CBN_SELCHANGE && (LOWORD(wParam) == IdLength || LOWORD(wParam) == IdAdvance)) {
        OnSelectionChanged();
        return TRUE;
    }
    return CProcModuleDialogWindow::OnCommand(wParam, lParam);
}
