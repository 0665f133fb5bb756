// The curve page of the options sheet: one row per curve, grouped by pane; pane, colour and
// visibility change at once.

#include "plot/ui/ScopePropertySheet.h"

#include "plot/TraceonTextIds.h"
#include "platform/core/LibraryStrings.h"

#include "plot/ui/Scope.h"
#include "plot/ui/TraceonLibrary.h"

#include "dialog-toolkit/ui/Farbtabellen.h"

#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"

#include <algorithm>
#include <cwchar>

namespace {

using K = CnScopePropsKurven;

// Lays out the curve page and keeps its list, name, colour button and pane field in step with the
// scope's curves. Rows carry the curve's id as item data and the page remembers its chosen curve
// by number, so handlers look the curve up again instead of holding a pointer between messages.
// Edits go straight to the scope; pane and colour changes are also posted to the parent view.
// Panes count from 0 in the curves and from 1 in the controls, and the conversion happens where
// text is shown or read.
DialogTemplate const kKurvenTemplate{
    WS_CHILD | DS_CONTROL,
    0,
    0,
    0,
    250,
    160,
    MAKEINTRESOURCEW(248),
    nullptr,
    0,
    {
        {WC_LISTVIEW, K::IdList, L"", LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 5, 5, 240,
         110},
        {L"Edit", K::IdName, L"", ES_AUTOHSCROLL | ES_READONLY | WS_BORDER | WS_VISIBLE, 5, 122, 120, 12},
        {L"Button", K::IdColour, MAKEINTRESOURCEW(traceon_text::ColourPicker), BS_OWNERDRAW | WS_TABSTOP | WS_VISIBLE,
         130, 120, 60, 16},
        {L"Edit", K::IdPane, L"", ES_NUMBER | ES_RIGHT | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 195, 122, 35, 12},
        {UPDOWN_CLASS, K::IdPaneSpin, L"", UDS_ALIGNRIGHT | UDS_ARROWKEYS | WS_VISIBLE, 230, 122, 10, 12},
    }};
// Has to stay below kKurvenTemplate, because objects at namespace scope in one source file are
// initialised in the order of their definition.
platform::ui::DialogTemplateRegistration const kKurvenRegistration(K::IDD, kKurvenTemplate);

constexpr unsigned kMessageCurvePane = 0x81FB;
constexpr unsigned kMessageCurveColour = 0x81FC;

// Alternates two colours so that neighbouring panes stand apart in the list: pane 0 takes entry
// 28, pane 1 entry 27, pane 2 entry 28 again.
COLORREF PaneColour(unsigned pane) { return Farbtabellen::ScopeFarbe(pane % 2 ? 27 : 28); }

// The name of attached data wins; the curve's own name serves only while it has no data.
CString CurveName(CnScopeCurve const& c) { return c.Daten ? CString(c.Daten->Name()) : c.Name; }

}  // namespace

// Chains directly to CPropertyPage3d because CnScopePropsPage declares no message map.
BEGIN_MESSAGE_MAP(CnScopePropsKurven, CPropertyPage3d)
ON_BN_CLICKED(CnScopePropsKurven::IdColour, OnColour)
ON_REGISTERED_MESSAGE(WM_XLISTCTRL_EDIT_END, OnEditEnd)
ON_REGISTERED_MESSAGE(WM_XLISTCTRL_CHECKBOX_CLICKED, OnCheck)
END_MESSAGE_MAP()

CnScopePropsKurven::CnScopePropsKurven() : CnScopePropsPage(IDD, platform::LoadLibraryOwnString(248)) {}

void CnScopePropsKurven::DoDataExchange(CDataExchange* pDX) {
    CnScopePropsPage::DoDataExchange(pDX);
    DDX_Control(pDX, IdList, m_list);
    DDX_Control(pDX, IdColour, m_colour);
    DDX_Control(pDX, IdPaneSpin, m_spin);
    DDX_Text(pDX, IdName, m_name);
    DDX_Text(pDX, IdPane, m_pane);
}

BOOL CnScopePropsKurven::OnInitDialog() {
    // The base call runs the first data exchange, which attaches the list, colour button and spin
    // members to their controls; the set-up below depends on that.
    const BOOL result = CnScopePropsPage::OnInitDialog();
    m_list.InsertColumn(0, platform::LoadLibraryOwnString(13), LVCFMT_LEFT, 100);
    m_list.InsertColumn(1, platform::LoadLibraryOwnString(15), LVCFMT_CENTER, 30);
    m_list.InsertColumn(2, platform::LoadLibraryOwnString(14), LVCFMT_CENTER, 30);
    m_list.InsertColumn(3, platform::LoadLibraryOwnString(17), LVCFMT_LEFT, 30);
    m_list.SetFullRowSelect();
    m_list.AutosizeColumnWidth();
    // The up arrow moves a curve to the pane above.
    m_spin.SetRange(12, 1);
    m_spin.SetBuddy(GetDlgItem(IdPane));
    m_colour.SetPalette(Farbtabellen::ScopeFarbenPalette());
    m_colour.SetColumnsNumber(8);
    m_colour.SetColor(Farbtabellen::ScopeFarbe(26));
    // Laden does nothing until the window exists, so the first fill has to happen here.
    ListeFuellen();
    ShowCurve();
    return result;
}

void CnScopePropsKurven::Laden() {
    if (GetSafeHwnd())
        ListeFuellen();
}

CnScopeCurve const* CnScopePropsKurven::SelectedCurve() const {
    // Numbers of 0 or less stand for no choice, as with the initial -1. The result can be null
    // even after a choice, so callers check it on each use.
    return m_scope && m_chosenNumber > 0 ? m_scope->FindeKurve(m_chosenNumber) : nullptr;
}

CnScopeCurve* CnScopePropsKurven::CurveInRow(int row) const {
    if (!m_scope || row < 0 || row >= m_list.GetItemCount())
        return nullptr;
    // The item data is the curve id that ListeFuellen stored with the row. Rows outside the list
    // were turned away above, so callers can pass a row from a message or the selection and test
    // only for null.
    return m_scope->KurvenListe.KurveSuchen(m_list.GetItemData(row));
}

void CnScopePropsKurven::ListeFuellen() {
    if (!m_scope || !m_list.GetSafeHwnd())
        return;
    m_list.DeleteAllItems();
    for (CnScopeCurve* c = m_scope->DieKurvenListe().Head(); c; c = CnScopeCurveList::Next(c)) {
        // Before the first row of a higher pane: rows stay grouped, in list order per pane.
        int row = 0;
        const int rows = m_list.GetItemCount();
        // Inserting before the first higher pane keeps equal panes in list order. Curves A, B, C,
        // D in panes 1, 0, 1, 0 give A, then B A, then B A C, and finally B D A C.
        while (row < rows) {
            CnScopeCurve const* other = CurveInRow(row);
            if (other && other->Pane > c->Pane)
                break;
            ++row;
        }
        const COLORREF paneColour = PaneColour(c->Pane);
        row = m_list.InsertItem(row, CurveName(*c), nullptr, c->Id);
        m_list.SetItemText(row, 0, CurveName(*c), RGB(0, 0, 0), paneColour);
        m_list.SetItemText(row, 1, L"", RGB(0, 0, 0), c->Farbe);
        CString pane;
        pane.Format(L"%u", c->Pane + 1);
        m_list.SetItemText(row, 2, pane, RGB(0, 0, 0), paneColour);
        // Column 2 is the editable pane and column 3 the visibility box; OnEditEnd and OnCheck
        // test for these same numbers.
        m_list.SetEdit(row, 2, true);
        m_list.SetCheckbox(row, 3, c->Sichtbar ? 1 : 0);
        m_list.SetItemColors(row, 3, RGB(0, 0, 0), paneColour);
    }
    m_list.AutosizeColumnWidth();
    // Deleting the rows lost the selection, so it is found again by curve id, as the row may have
    // changed. A curve that is gone leaves no row selected.
    const int chosen = m_chosenNumber > 0 ? m_list.FindDataItem(m_chosenNumber) : -1;
    if (chosen >= 0)
        m_list.SetCurSel(chosen);
}

void CnScopePropsKurven::ShowCurve() {
    CnScopeCurve const* c = SelectedCurve();
    if (!c)
        return;
    m_name = CurveName(*c);
    m_pane = static_cast<int>(c->Pane) + 1;
    m_colour.SetColor(c->Farbe);
    // Copies m_name and m_pane into the edit fields; the colour button was already set directly.
    UpdateData(FALSE);
}

void CnScopePropsKurven::MovePane(int number, int pane) {
    // The pane is zero-based here. A spin step of -1 from pane 0 asks for -1 and stays at 0, and
    // the upper end is held at the last pane.
    pane = std::clamp(pane, 0, CnScope::MaxPanes - 1);
    m_scope->KurvenPaneSetzen(static_cast<unsigned>(number), static_cast<unsigned>(pane));
    // A move can change the row order, so the list is rebuilt and row numbers obtained before this
    // call no longer hold.
    ListeFuellen();
    // A cell edit can move a curve other than the chosen one; the fields below the list then stay
    // as they are.
    if (number == m_chosenNumber)
        ShowCurve();
    m_scope->PostMessageToParentView(kMessageCurvePane, number, pane);
}

BOOL CnScopePropsKurven::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto const* header = reinterpret_cast<NMHDR const*>(lParam);
    if (header && header->idFrom == IdList && header->code == NM_CLICK) {
        if (CnScopeCurve const* c = CurveInRow(m_list.GetSelectedItem())) {
            // The choice is stored as a number and outlasts list rebuilds. The click still goes on
            // to the base handler.
            m_chosenNumber = c->Id;
            ShowCurve();
        }
    } else if (header && header->idFrom == IdPaneSpin && header->code == UDN_DELTAPOS) {
        // The spin's own position change is allowed; the chosen curve follows its step.
        if (CnScopeCurve const* c = SelectedCurve())
            MovePane(c->Id, static_cast<int>(c->Pane) + reinterpret_cast<NMUPDOWN const*>(lParam)->iDelta);
        *pResult = 0;
        return TRUE;
    }
    return CnScopePropsPage::OnNotify(wParam, lParam, pResult);
}

LRESULT CnScopePropsKurven::OnEditEnd(WPARAM row, LPARAM column) {
    CnScopeCurve* c = CurveInRow(static_cast<int>(row));
    if (!c || column != 2)
        return 0;
    // A pane number that does not parse is refused: the row shows the curve's pane again.
    const CString text = m_list.GetItemText(static_cast<int>(row), 2);
    wchar_t* end = nullptr;
    const long typed = std::wcstol(text.GetString(), &end, 10);
    while (end && (*end == L' ' || *end == L'\t'))
        ++end;
    // Refuses text without leading digits and text with anything but blanks after them: "3 "
    // passes, "3a" and an empty cell do not.
    if (end == text.GetString() || (end && *end)) {
        ::MessageBeep(MB_ICONWARNING);
        ListeFuellen();
        return 0;
    }
    // Limiting the number before the cast and the subtraction keeps huge input from overflowing. A
    // typed 3 becomes pane 2; a typed 0 becomes -1, which MovePane raises to 0.
    MovePane(c->Id, static_cast<int>(std::clamp<long>(typed, -1000, 1000)) - 1);
    return 0;
}

LRESULT CnScopePropsKurven::OnCheck(WPARAM row, LPARAM column) {
    CnScopeCurve* c = CurveInRow(static_cast<int>(row));
    if (!c || column != 3)
        return 0;
    const bool shown = m_list.GetCheckbox(static_cast<int>(row), 3) == 1;
    // Saved before the flag is overwritten, since only a change from hidden to shown moves the
    // curve in the drawing order.
    const bool wasShown = c->Sichtbar;
    c->Sichtbar = shown;
    // A curve shown again is drawn last.
    if (shown && !wasShown)
        m_scope->KurvenListe.MoveCurve(c, 0);
    m_scope->AktivePanesAnpassen();
    m_scope->KurvenNeuMalen();
    m_scope->LegendenNeuMalen(static_cast<int>(c->Pane));
    return 0;
}

void CnScopePropsKurven::OnColour() {
    CnScopeCurve const* c = SelectedCurve();
    const COLORREF colour = m_colour.GetColor();
    // The colour button reports -1 when no specific colour is set, which has no palette index to
    // pass on.
    if (!c || colour == static_cast<COLORREF>(-1))
        return;
    const unsigned index = Farbtabellen::ScopeFarbIndex(colour);
    m_scope->KurvenFarbeSetzen(static_cast<unsigned>(c->Id), index);
    // The scope takes a palette index rather than the picked RGB value, so the cell is painted
    // from the curve's colour after the call. No row changes place, so one cell is updated instead
    // of refilling the list.
    const int row = m_list.FindDataItem(c->Id);
    if (row >= 0)
        m_list.SetItemColors(row, 1, RGB(0, 0, 0), c->Farbe);
    m_scope->PostMessageToParentView(kMessageCurveColour, c->Id, static_cast<int>(index));
}
