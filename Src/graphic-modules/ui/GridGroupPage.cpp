/*
 * Shows one text-box grid group as a property page and turns its buttons into calls on that group.
 * Fill copies the group's values into the page members, and UpdateData moves them between members
 * and controls. In the other direction TakePage reads the controls, checks the tolerance and
 * writes to the group; Run and OnApply both start with it. After a command Run adapts and redraws
 * the group and calls Fill again, so the page shows what the group then holds.
 */
#include "graphic-modules/ui/GridGroupPage.h"

#include "graphic-modules/OrbelleStrings.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

#include <cmath>

namespace {

// Shared id of the labels and group boxes, which the code does not look up.
constexpr UINT kGroupLabel = 0xFFFF;
constexpr DWORD kGroupEdit = WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL;
constexpr DWORD kGroupButton = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
using GP = CGTextBoxGridGroupPP;

// The order of the two radio buttons matters: DDX_Radio counts from IdColumn, which opens the
// group with WS_GROUP, so IdColumn gives 0 and IdRow gives 1. WS_GROUP on the IdNumber field ends
// that group.
const DialogTemplate kGroupTemplate{
    WS_CHILD | WS_CAPTION,
    0,
    0,
    0,
    230,
    150,
    MAKEINTRESOURCEW(41079),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_BUTTON, kGroupLabel, MAKEINTRESOURCEW(41080), BS_GROUPBOX | WS_VISIBLE, 7, 4, 216, 62},
        {WC_STATIC, kGroupLabel, MAKEINTRESOURCEW(41081), WS_VISIBLE, 14, 17, 20, 10},
        {WC_BUTTON, GP::IdColumn, MAKEINTRESOURCEW(41082), BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP | WS_VISIBLE, 36,
         16, 40, 10},
        {WC_BUTTON, GP::IdRow, MAKEINTRESOURCEW(41083), BS_AUTORADIOBUTTON | WS_VISIBLE, 78, 16, 40, 10},
        {WC_STATIC, kGroupLabel, MAKEINTRESOURCEW(41084), WS_VISIBLE, 124, 17, 20, 10},
        {WC_EDIT, GP::IdNumber, L"", kGroupEdit | ES_NUMBER | WS_GROUP, 146, 15, 30, 12},
        {WC_STATIC, kGroupLabel, MAKEINTRESOURCEW(41085), WS_VISIBLE, 14, 33, 60, 10},
        {WC_EDIT, GP::IdTolerance, L"", kGroupEdit, 78, 31, 40, 12},
        {WC_STATIC, kGroupLabel, MAKEINTRESOURCEW(41086), WS_VISIBLE, 124, 33, 40, 10},
        {WC_EDIT, GP::IdCount, L"", kGroupEdit | ES_READONLY, 166, 31, 30, 12},
        {WC_BUTTON, GP::IdRebuild, MAKEINTRESOURCEW(41087), kGroupButton, 14, 47, 100, 14},
        {WC_BUTTON, kGroupLabel, MAKEINTRESOURCEW(41088), BS_GROUPBOX | WS_VISIBLE, 7, 70, 216, 74},
        {WC_STATIC, kGroupLabel, MAKEINTRESOURCEW(41089), WS_VISIBLE, 14, 84, 16, 10},
        {WC_EDIT, GP::IdFrom, L"", kGroupEdit, 32, 82, 30, 12},
        {WC_STATIC, kGroupLabel, MAKEINTRESOURCEW(41090), WS_VISIBLE, 70, 84, 16, 10},
        {WC_EDIT, GP::IdTo, L"", kGroupEdit, 88, 82, 30, 12},
        {WC_BUTTON, GP::IdAlign, MAKEINTRESOURCEW(41091), kGroupButton, 14, 100, 64, 14},
        {WC_BUTTON, GP::IdSameSize, MAKEINTRESOURCEW(41092), kGroupButton, 82, 100, 64, 14},
        {WC_BUTTON, GP::IdDistribute, MAKEINTRESOURCEW(41093), kGroupButton, 150, 100, 64, 14},
        {WC_BUTTON, GP::IdMaxSize, MAKEINTRESOURCEW(41094), kGroupButton, 14, 120, 64, 14},
        {WC_BUTTON, GP::IdFirstHalf, MAKEINTRESOURCEW(41095), kGroupButton, 82, 120, 64, 14},
        {WC_BUTTON, GP::IdSecondHalf, MAKEINTRESOURCEW(41096), kGroupButton, 150, 120, 64, 14},
    }};
// Has to stay below kGroupTemplate, because namespace-scope objects of one source file are
// initialised in the order of their definitions.
const platform::ui::DialogTemplateRegistration g_groupTemplate(GP::kTemplateId, kGroupTemplate);

}  // namespace

CGTextBoxGridGroupPP::CGTextBoxGridGroupPP(CGTextBoxGridGroup& group) : CElementPage(kTemplateId), m_group(group) {
    Fill();
}

// The constructor calls this before a window exists; then only the members are set and UpdateData
// is skipped.
void CGTextBoxGridGroupPP::Fill() {
    m_to = m_group.Bis();
    m_from = m_group.Von();
    m_tolerance = PageNumberText(m_group.Toleranz());
    m_count = m_group.AnzahlElemente();
    m_number = m_group.Nummer();
    m_kind = m_group.Orientierung() ? 1 : 0;
    if (GetSafeHwnd() != nullptr)
        UpdateData(FALSE);
}

BOOL CGTextBoxGridGroupPP::OnInitDialog() {
    BOOL const result = CElementPage::OnInitDialog();
    // Inside a grid the grid numbers its rows and columns.
    for (int id : {IdColumn, IdRow, IdNumber})
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(m_group.Independent() ? TRUE : FALSE);
    return result;
}

void CGTextBoxGridGroupPP::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage3d::DoDataExchange(pDX);
    DDX_Text(pDX, IdTo, m_to);
    DDX_Text(pDX, IdFrom, m_from);
    // Exchanged as text, so that TakePage can parse it and show its own message for a bad number.
    DDX_Text(pDX, IdTolerance, m_tolerance);
    DDX_Text(pDX, IdCount, m_count);
    DDX_Text(pDX, IdNumber, m_number);
    DDX_Radio(pDX, IdColumn, m_kind);
}

// The tolerance goes first because it is the value that can be refused here: on refusal the range,
// number and kind have not yet been written.
bool CGTextBoxGridGroupPP::TakePage() {
    if (GetSafeHwnd() != nullptr && !UpdateData(TRUE))
        return false;
    float tolerance = 0.0F;
    if (!ParsePageNumber(m_tolerance, tolerance) || !m_group.SetToleranz(tolerance)) {
        AfxMessageBox(OrbelleLoadString(orbelle_text::ToleranceNumber), MB_OK | MB_ICONEXCLAMATION);
        // Only the tolerance field is put back; the other entries stay as typed.
        m_tolerance = PageNumberText(m_group.Toleranz());
        if (GetSafeHwnd() != nullptr)
            SetDlgItemText(IdTolerance, m_tolerance);
        return false;
    }
    // Must happen before the commands in Run, which read the range back through Bereich().
    m_group.SetBereich(m_from, m_to);
    // Same condition that enables the controls in OnInitDialog, so a grid's own numbering is not
    // overwritten from here.
    if (m_group.Independent()) {
        m_group.SetNummer(m_number);
        m_group.SetOrientierung(m_kind != 0);
    }
    return true;
}

void CGTextBoxGridGroupPP::Run(int button) {
    if (!TakePage())
        return;
    switch (button) {
    case IdRebuild: m_group.NeuAufbauen(); break;
    case IdAlign: m_group.Ausrichten(m_group.Bereich()); break;
    case IdSameSize: m_group.GleicheGroesse(m_group.Bereich()); break;
    case IdDistribute: m_group.Verteilen(m_group.Bereich()); break;
    case IdMaxSize: m_group.MaxGroesse(m_group.Bereich()); break;
    case IdFirstHalf: m_group.Halbieren(false); break;
    case IdSecondHalf: m_group.Halbieren(true); break;
    // An unknown id leaves before the adapting and redrawing, though TakePage has already run.
    default: return;
    }
    m_group.AdaptSizeAndPosition();
    m_group.Invalidate(1);
    // Comes last, since a command such as the rebuild can change the member count.
    Fill();
}

BOOL CGTextBoxGridGroupPP::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED) {
        for (int button : {IdRebuild, IdAlign, IdSameSize, IdDistribute, IdMaxSize, IdFirstHalf, IdSecondHalf})
            if (id == button) {
                Run(button);
                // Also returned when TakePage refused the entry: the click is dealt with and the
                // user has been told.
                return TRUE;
            }
    }
    return CElementPage::OnCommand(wParam, lParam);
}

BOOL CGTextBoxGridGroupPP::OnApply() {
    if (!TakePage())
        return FALSE;
    return CElementPage::OnApply();
}

void CGTextBoxGridGroupPP::OnReset() {
    // Re-reads the group, not a saved copy, so this drops only entries that were not yet taken in.
    Fill();
    CElementPage::OnReset();
}
