/*
 * Runs the grid of icon buttons through which the user operates a scope. Create builds the buttons
 * from one table, and OnSize arranges them for the scope's current layout. In the full layouts it
 * then calls ZustandAktualisieren, which copies the scope's flags into the pressed states. A click
 * travels the other way: the message map passes its command id to OnButton, which calls the scope
 * or flips one of its flags. Until Create has stored the scope pointer, OnSize, the refresh and
 * the click handler do nothing.
 */
#include "plot/ui/ScaleButtonArea.h"

#include "platform/core/LibraryStrings.h"

#include "plot/ui/Scope.h"
#include "plot/ui/ScopeImages.h"
#include "plot/ui/KurvenInfoDialog.h"
#include "plot/ui/ScopePropertySheet.h"
#include "plot/ui/TraceonLibrary.h"

namespace {

// IsToggle selects the push-like check box style, which can stay pressed to show a state; the
// other buttons spring back.
struct ButtonKind {
    const wchar_t* Text;
    bool IsToggle;
    UINT Icon;
    unsigned Tooltip;  // string id
};

// Indexed by Knopf, so the rows must stay in the order of that enum.
const ButtonKind buttonKinds[CnScaleButtonArea::ButtonCount] = {
    {L"Einstellungen", true, 163, 18}, {L"Optionen", true, 153, 19},   {L"Legende", true, 159, 20},
    {L"Kurvendaten", true, 189, 21},   {L"Standbild", true, 162, 28},  {L"Skala merken", false, 157, 26},
    {L"Skala setzen", false, 156, 27}, {L"Autoscale", false, 150, 36},
};

}  // namespace

BEGIN_MESSAGE_MAP(CnScaleButtonArea, CWnd)
ON_COMMAND_RANGE(CnScaleButtonArea::kFirstId, CnScaleButtonArea::kFirstId + CnScaleButtonArea::ButtonCount - 1,
                 OnButton)
END_MESSAGE_MAP()

CnScaleButtonArea::CnScaleButtonArea() = default;

// The window goes here, while the buttons and the tooltip still exist, because members are
// destroyed only after this body has run.
CnScaleButtonArea::~CnScaleButtonArea() {
    if (GetSafeHwnd())
        DestroyWindow();
}

// Counts from the bottom-right corner. Columns keep a gap of one pixel, rows touch: with right =
// 100 and a width of 20, column 0 starts at 80 and column 1 at 59. Before Create the box's own
// button size serves as the anchor.
CPoint CnScaleButtonArea::Cell(int column, int row) const {
    const int right = m_scope ? m_scope->YsaBreite() - m_scope->SkalaEinzugY : m_width;
    const int bottom = m_scope ? m_scope->XSkalaHoehe - m_scope->SkalaEinzugX : m_height;
    return CPoint(right - m_width - column * (m_width + 1), bottom - m_height - row * m_height);
}

BOOL CnScaleButtonArea::Create(CnScope* scope, CWnd* parent, CRect const& rect) {
    if (!scope || !parent || GetSafeHwnd())
        return FALSE;
    // Must be set before the buttons are placed, since Cell takes its anchor from the scope.
    m_scope = scope;
    if (!CreateEx(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, rect, parent, Id))
        return FALSE;
    // The same cells that OnSize assigns while the legend is visible; a change to the grid has to
    // be made in both places.
    struct Place {
        Knopf K;
        int Spalte, Zeile;
    } const places[] = {{Settings, 0, 0},  {Options, 1, 0},     {SetScale, 2, 0},  {SkalaMerken, 3, 0},
                        {Autoscale, 3, 1}, {FreezeFrame, 2, 1}, {CurveData, 1, 1}, {Legend, 0, 1}};
    for (const Place& p : places) {
        const ButtonKind& art = buttonKinds[p.K];
        // An auto check box flips its own look on every click, before the command arrives, so the
        // scope's real state has to be written back where the two can differ.
        const DWORD style = WS_CHILD | WS_VISIBLE | BS_ICON | (art.IsToggle ? BS_AUTOCHECKBOX | BS_PUSHLIKE : 0);
        const CPoint cell = Cell(p.Spalte, p.Zeile);
        // The id carries the enum value: FreezeFrame is 4 and gets 505, and OnButton subtracts
        // kFirstId again.
        m_buttons[p.K].Create(art.Text, style, CRect(cell, CSize(m_width, m_height)), this, kFirstId + p.K);
        m_buttons[p.K].SetIcon(TraceonIcon(art.Icon));
    }
    m_tooltip.Create(this);
    m_tooltip.Activate(TRUE);
    for (int n = 0; n < ButtonCount; ++n)
        m_tooltip.AddTool(&m_buttons[n], platform::LoadLibraryOwnString(buttonKinds[n].Tooltip));
    return TRUE;
}

// The tooltip control sees the mouse only through the messages relayed here; the check covers the
// time before Create has made it.
BOOL CnScaleButtonArea::PreTranslateMessage(MSG* pMsg) {
    if (m_tooltip.GetSafeHwnd())
        m_tooltip.RelayEvent(pMsg);
    return CWnd::PreTranslateMessage(pMsg);
}

void CnScaleButtonArea::Setzen(Knopf n, int column, int row, bool show) {
    CButton& button = m_buttons[n];
    if (!button.GetSafeHwnd())
        return;
    const CPoint cell = Cell(column, row);
    button.MoveWindow(cell.x, cell.y, m_width, m_height, TRUE);
    button.ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CnScaleButtonArea::OnSize(CRect const& rect) {
    if (!GetSafeHwnd() || !m_scope)
        return;
    MoveWindow(&rect, TRUE);
    // The reduced layout hides all buttons first and then brings back autoscale alone, moved into
    // the corner cell.
    if (m_scope->ReduzierteForm) {
        for (int n = 0; n < ButtonCount; ++n)
            if (m_buttons[n].GetSafeHwnd())
                m_buttons[n].ShowWindow(SW_HIDE);
        Setzen(Autoscale, 0, 0, true);
        return;
    }
    Setzen(Settings, 0, 0, true);
    Setzen(Options, 1, 0, true);
    if (m_scope->LegendeSichtbar) {
        Setzen(CurveData, 1, 1, true);
        Setzen(Legend, 0, 1, true);
        Setzen(Autoscale, 3, 1, true);
        Setzen(FreezeFrame, 2, 1, true);
        Setzen(SkalaMerken, 3, 0, true);
        Setzen(SetScale, 2, 0, true);
    } else {
        // Without the legend only two columns remain in use, so autoscale moves from column 3 into
        // the cell that the hidden CurveData button otherwise takes.
        Setzen(Autoscale, 1, 1, true);
        Setzen(Legend, 0, 1, true);
        for (Knopf n : {CurveData, FreezeFrame, SkalaMerken, SetScale})
            if (m_buttons[n].GetSafeHwnd())
                m_buttons[n].ShowWindow(SW_HIDE);
    }
    ZustandAktualisieren();
}

void CnScaleButtonArea::ZustandAktualisieren() {
    if (!GetSafeHwnd() || !m_scope)
        return;
    CnScope& s = *m_scope;
    const bool sheet = s.Options() && s.Options()->IstSichtbar();
    m_buttons[Settings].SetCheck(sheet ? BST_CHECKED : BST_UNCHECKED);
    // With an owner function the options button is a plain command: it is never left pressed and
    // shows the owner's text. The other branch reloads the library string, because an owner's text
    // may still be set from before.
    if (s.BesitzerFunktion) {
        m_buttons[Options].SetCheck(BST_UNCHECKED);
        m_tooltip.UpdateTipText(s.BesitzerMenuetext, &m_buttons[Options]);
    } else {
        m_buttons[Options].SetCheck(sheet ? BST_CHECKED : BST_UNCHECKED);
        m_tooltip.UpdateTipText(platform::LoadLibraryOwnString(buttonKinds[Options].Tooltip), &m_buttons[Options]);
    }
    m_buttons[Legend].SetCheck(s.LegendeSichtbar ? BST_CHECKED : BST_UNCHECKED);
    m_buttons[FreezeFrame].SetCheck(s.Eingefroren ? BST_CHECKED : BST_UNCHECKED);
    m_buttons[CurveData].SetCheck(s.Cursor().IsDialogVisible() ? BST_CHECKED : BST_UNCHECKED);
    SkalaSetzenFreigeben();
}

void CnScaleButtonArea::SkalaSetzenFreigeben() {
    if (m_scope && m_buttons[SetScale].GetSafeHwnd())
        m_buttons[SetScale].EnableWindow(m_scope->SkalierungGemerkt ? TRUE : FALSE);
}

// The window's state answers once the button exists; before that, the scope's flag does.
bool CnScaleButtonArea::IsRememberEnabled() const {
    if (m_buttons[SetScale].GetSafeHwnd())
        return m_buttons[SetScale].IsWindowEnabled() != FALSE;
    return m_scope && m_scope->SkalierungGemerkt;
}

bool CnScaleButtonArea::IsShowingFrozen() const {
    if (m_buttons[FreezeFrame].GetSafeHwnd())
        return m_buttons[FreezeFrame].GetCheck() == BST_CHECKED;
    return m_scope && m_scope->Eingefroren;
}

void CnScaleButtonArea::OnButton(UINT id) {
    if (!m_scope)
        return;
    CnScope& s = *m_scope;
    switch (static_cast<Knopf>(id - kFirstId)) {
    case Settings: s.EinstellDialogZeigen(); break;
    case Options:
        if (s.BesitzerFunktion) {
            s.BesitzerFunktion();
            // The click has already pressed the check box, but the owner's function has no state
            // to show, so the button is released.
            m_buttons[Options].SetCheck(BST_UNCHECKED);
        } else {
            s.OptionenDialogZeigen();
        }
        break;
    case Legend: s.LegendeZeigen(!s.LegendeSichtbar); break;
    case CurveData: s.DatenbeobachtungZeigen(); break;
    case FreezeFrame: s.Eingefroren = !s.Eingefroren; break;
    case SkalaMerken: s.SkalaMerken(); break;
    case SetScale: s.SkalaWiederherstellen(); break;
    // 7 is the sum of the axis bits 1, 2 and 4 for x, y and z; pane -1 means every active pane.
    case Autoscale: s.AutoscaleAusfuehren(7, -1); break;
    default: break;
    }
}
