/*
 * Holds the dialog template of a property page for a key text box and moves values between that
 * box and the controls. Fill() copies the box's settings into members and, once a window exists,
 * on into the controls; DoDataExchange() does the transfer in both directions. OnApply() sends the
 * members to the box and then fills the page again from it. Enable() reads the check marks from
 * the controls and not from the members, so it has to run after the controls have their values.
 */
#include "graphic-modules/ui/KeysTextPage.h"

#include "Bellcove/ResourceSea.h"

#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/SpinButtonCtrl.h"

#include <algorithm>

namespace {

constexpr DWORD kEdit = WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL;
constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kRadio = BS_AUTORADIOBUTTON | WS_VISIBLE;
// One id for the labels and the group box, which no handler looks up.
constexpr UINT kLabel = 0xFFFF;
using P = CGKeysTextPP;

const DialogTemplate kKeysTemplate{
    WS_CHILD | WS_CAPTION,
    0,
    0,
    0,
    230,
    150,
    MAKEINTRESOURCEW(41121),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_BUTTON, P::IdMultiColumn, MAKEINTRESOURCEW(41122), kCheck, 7, 8, 130, 10},
        {WC_EDIT, P::IdMaxColumns, L"", kEdit | ES_NUMBER, 140, 7, 30, 12},
        {UPDOWN_CLASS, P::IdMaxSpin, L"", UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_ARROWKEYS | WS_VISIBLE, 170, 7, 10,
         12},
        {WC_STATIC, kLabel, MAKEINTRESOURCEW(41123), WS_VISIBLE, 184, 9, 40, 10},
        {WC_STATIC, kLabel, MAKEINTRESOURCEW(41124), WS_VISIBLE, 18, 24, 120, 10},
        {WC_EDIT, P::IdGap, L"", kEdit, 140, 22, 40, 12},
        {WC_BUTTON, P::IdSeparators, MAKEINTRESOURCEW(41125), kCheck, 18, 38, 200, 10},
        {WC_BUTTON, P::IdHeader, MAKEINTRESOURCEW(41126), kCheck, 7, 54, 200, 10},
        {WC_BUTTON, P::IdSetOff, MAKEINTRESOURCEW(41127), kCheck, 7, 68, 160, 10},
        {WC_EDIT, P::IdSetOffRows, L"", kEdit | ES_NUMBER, 170, 67, 30, 12},
        {WC_BUTTON, kLabel, MAKEINTRESOURCEW(41128), BS_GROUPBOX | WS_VISIBLE, 7, 84, 216, 58},
        {WC_BUTTON, P::IdColouredTexts, MAKEINTRESOURCEW(41129), kRadio | WS_GROUP | WS_TABSTOP, 14, 96, 150, 10},
        {WC_BUTTON, P::IdSymbolStyle, MAKEINTRESOURCEW(41130), kRadio, 14, 110, 130, 10},
        {WC_EDIT, P::IdSymbol, L"", kEdit | WS_GROUP, 150, 109, 40, 12},
        {WC_BUTTON, P::IdBarStyle, MAKEINTRESOURCEW(41131), kRadio | WS_GROUP, 14, 124, 150, 10},
    }};
// Registered during static initialisation. Statics of one source file are built from top to
// bottom, so kKeysTemplate must stay above this line.
const platform::ui::DialogTemplateRegistration g_keysTemplate(P::kTemplateId, kKeysTemplate);

}  // namespace

// No window exists yet, so Fill() loads only the members here.
CGKeysTextPP::CGKeysTextPP(CGKeysTextBox& box) : CElementPage(kTemplateId), m_box(box) { Fill(); }

void CGKeysTextPP::Fill() {
    m_multiColumn = m_box.MultiColumn();
    m_maxColumns = m_box.MaxColumns();
    m_gap = PageNumberText(m_box.ColumnGap());
    m_separators = m_box.ColumnSeparators();
    m_header = m_box.UseHeader();
    // The box keeps one number for two controls: 0 rows means unchecked, 3 rows means checked with
    // 3 in the edit.
    m_setOff = m_box.SetOffRows() != 0 ? 1 : 0;
    m_setOffRows = m_box.SetOffRows();
    m_style = m_box.KeyStyle();
    m_symbol = m_box.Symbol();
    if (GetSafeHwnd() != nullptr) {
        UpdateData(FALSE);
        Enable();
    }
}

BOOL CGKeysTextPP::OnInitDialog() {
    BOOL const result = CElementPage::OnInitDialog();
    // The range binds the spin's arrows only; a typed number is raised to at least 1 in OnApply().
    if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(IdMaxSpin)))
        spin->SetRange32(1, 100);
    Enable();
    return result;
}

void CGKeysTextPP::Enable() {
    auto enable = [this](int id, bool on) {
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(on ? TRUE : FALSE);
    };
    // Asking the controls gives the state right after a click, without an UpdateData() that could
    // fail on a half-typed number.
    bool const multi = IsDlgButtonChecked(IdMultiColumn) != 0;
    for (int id : {IdMaxColumns, IdMaxSpin, IdGap, IdSeparators})
        enable(id, multi);
    enable(IdSymbol, IsDlgButtonChecked(IdSymbolStyle) != 0);
    enable(IdSetOffRows, IsDlgButtonChecked(IdSetOff) != 0);
}

void CGKeysTextPP::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage3d::DoDataExchange(pDX);
    DDX_Check(pDX, IdMultiColumn, m_multiColumn);
    DDX_Text(pDX, IdMaxColumns, m_maxColumns);
    DDX_Text(pDX, IdGap, m_gap);
    DDX_Check(pDX, IdSeparators, m_separators);
    DDX_Check(pDX, IdHeader, m_header);
    DDX_Check(pDX, IdSetOff, m_setOff);
    DDX_Text(pDX, IdSetOffRows, m_setOffRows);
    // The three radio buttons are not one group (the symbol edit lies between them).
    if (pDX->m_bSaveAndValidate) {
        // Bar is 2, symbol is 1, and neither of them checked counts as 0, the coloured texts.
        m_style = IsDlgButtonChecked(IdBarStyle) != 0 ? 2 : IsDlgButtonChecked(IdSymbolStyle) != 0 ? 1 : 0;
    } else {
        CheckDlgButton(IdColouredTexts, m_style == 0 ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(IdSymbolStyle, m_style == 1 ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(IdBarStyle, m_style == 2 ? BST_CHECKED : BST_UNCHECKED);
    }
    DDX_Text(pDX, IdSymbol, m_symbol);
}

BOOL CGKeysTextPP::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    // Windows clears automatic radio buttons only within their own WS_GROUP run, and the bar
    // button starts a run of its own. Without this loop, the bar and one of the other two could
    // both stay checked.
    if (HIWORD(wParam) == BN_CLICKED && (id == IdColouredTexts || id == IdSymbolStyle || id == IdBarStyle)) {
        // One choice of the three.
        for (int other : {IdColouredTexts, IdSymbolStyle, IdBarStyle})
            CheckDlgButton(other, other == id ? BST_CHECKED : BST_UNCHECKED);
    }
    BOOL const handled = CElementPage::OnCommand(wParam, lParam);
    if (HIWORD(wParam) == BN_CLICKED)
        Enable();
    return handled;
}

// A text that does not convert stops the apply before the box is touched, and FALSE reports the
// failure.
BOOL CGKeysTextPP::OnApply() {
    if (GetSafeHwnd() != nullptr && !UpdateData(TRUE))
        return FALSE;
    // Starts from the box's present gap, so the value is defined whatever the parser makes of the
    // text.
    float gap = m_box.ColumnGap();
    ParsePageNumber(m_gap, gap);
    m_box.SetColumns(m_multiColumn, std::max(m_maxColumns, 1), m_separators, gap);
    m_box.UeberschriftVerwenden(m_header);
    // Joins the two controls again: unchecked or a negative number gives 0, which is off.
    m_box.ErsteZeileAbsetzen(m_setOff != 0 ? std::max(m_setOffRows, 0) : 0);
    m_box.SetKeyStyle(m_style, m_symbol);
    m_box.Invalidate(1);
    // The listing's own entries are written with the next Save.
    m_box.LookupParams(lookup::write);
    // Shows what the box now holds, for example 1 where 0 columns were typed.
    Fill();
    return CElementPage::OnApply();
}

// Edits stay in the controls and members until OnApply(), so filling from the box discards them.
void CGKeysTextPP::OnReset() {
    Fill();
    CElementPage::OnReset();
}
