/*
 * Creates and places the child windows around the panes and supplies the numbers and texts for
 * their scales. Each Erzeugen stores the scope pointer and then creates an empty, zero-sized
 * STATIC child; a later rectangle call gives it its place. Ranges, steps, units and pane geometry
 * are read from the scope when needed, and without a scope the methods fall back to zero or do
 * nothing. Window calls are guarded by GetSafeHwnd, so the objects can be used before their
 * windows exist.
 */
#include "plot/ScopeParts.h"

#include "plot/Scope.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

namespace {

// Returns false without a parent and also when the window already exists, so a second Erzeugen
// creates nothing, although it has by then replaced the scope pointer.
bool ChildErzeugen(CWnd& wnd, CWnd* parent, UINT id, bool visible) {
    if (!parent || wnd.GetSafeHwnd())
        return false;
    const DWORD style = WS_CHILD | (visible ? WS_VISIBLE : 0);
    return wnd.CreateEx(0, L"STATIC", L"", style, CRect(0, 0, 0, 0), parent, id) != FALSE;
}

void Verschieben(CWnd& wnd, CRect const& rect) {
    if (wnd.GetSafeHwnd())
        wnd.MoveWindow(&rect, TRUE);
}

}  // namespace

bool CnScaleArea::Erzeugen(CWnd* parent, CnScope* scope) {
    m_scope = scope;
    return ChildErzeugen(*this, parent, FirstId + m_axis, true);
}

void CnScaleArea::RechteckSetzen(CRect const& rect) { Verschieben(*this, rect); }

void CnScaleArea::Neuberechnen() {
    if (!m_scope)
        return;
    // The scope takes the axis as a bit: axis 0, 1 and 2 become 1, 2 and 4.
    const std::pair<double, double> range = m_scope->Skalenbereich(1 << m_axis);
    m_start = range.first;
    m_end = range.second;
    if (GetSafeHwnd())
        Invalidate(TRUE);
}

void CnScaleArea::BereichSetzen(double dataMin, double dataMax, double scaleMin, double scaleMax) {
    m_dataMin = dataMin;
    m_dataMax = dataMax;
    m_start = scaleMin;
    m_end = scaleMax;
}

// Only the y area (axis 1) arranges legends. With both rectangles starting at the same top, a pane
// position of 200, a height of 180 and a bottom gap of 5 give a legend from 200 to 375.
void CnScaleArea::LegendenAnordnen(CnLegende* legends, unsigned count) {
    if (!m_scope || !legends || m_axis != 1)
        return;
    // Legend n stands beside pane n; panes lie in the pane window, which starts at the top of
    // this area.
    const CRect panes = m_scope->PanesRect;
    const CRect area = m_scope->YSkalaRect;
    // Legends of inactive panes are placed too but hidden.
    for (unsigned n = 0; n < count && n < CnScope::MaxPanes; ++n) {
        const int top = panes.top - area.top + m_scope->PanePosition(static_cast<int>(n));
        const CRect rect(0, top, m_scope->LegendenBreite, top + m_scope->PaneHoehe - m_scope->PaneAbstandUnten);
        Verschieben(legends[n], rect);
        legends[n].Zeigen(n < m_scope->AktivePanes);
    }
}

int CnScaleArea::Nachkommastellen() const {
    if (!m_scope)
        return 0;
    const double step = m_axis == 0 ? m_scope->XStep() : (m_axis == 1 ? m_scope->YStep() : m_scope->ZStep());
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(step > 0))
        return 0;
    // Enough decimals that every label of the step is exact (steps such as 0.15 need two).
    for (int decimals = 0; decimals < 12; ++decimals) {
        const double scaled = step * std::pow(10.0, decimals);
        // The tolerance is relative to the value. For 0.25 the loop sees 0.25, 2.5 and 25 and
        // returns 2. An absolute limit of 1e-6 would accept a step of 1e-7 with no decimals at
        // all.
        if (std::fabs(scaled - std::round(scaled)) < 1e-6 * scaled)
            return decimals;
    }
    return 12;
}

// The buffer must hold at least 128 wide characters, as both writes count on that size. Only x
// values are shifted, by the scope's zero point.
wchar_t* CnScaleArea::WertText(double value, wchar_t* buffer, bool withUnit) const {
    if (!buffer)
        return buffer;
    if (m_axis == 0 && m_scope)
        value -= m_scope->XNullpunkt;
    int written = std::swprintf(buffer, 128, L"%.*f", Nachkommastellen(), value);
    // swprintf reports failure with a negative count; zero keeps the offset and the remaining size
    // for the unit within the buffer.
    if (written < 0)
        written = 0;
    if (withUnit && m_scope) {
        const CMeasuringUnit& unit =
            m_axis == 0 ? m_scope->XEinheit : (m_axis == 1 ? m_scope->YEinheit : m_scope->ZEinheit);
        const CString text = unit.prefixunit();
        std::swprintf(buffer + written, 128 - written, L" %ls", text.GetString());
    }
    return buffer;
}

bool CnScaleButtonArea::Erzeugen(CWnd* parent, CnScope* scope) {
    m_scope = scope;
    return ChildErzeugen(*this, parent, Id, true);
}

void CnScaleButtonArea::RechteckSetzen(CRect const& rect) {
    Verschieben(*this, rect);
    m_frozen = m_scope && m_scope->Eingefroren;
}

void CnScaleButtonArea::Aktualisieren() {
    if (GetSafeHwnd())
        Invalidate(TRUE);
}

// Starts hidden, unlike the scale windows; LegendenAnordnen shows it through Zeigen once its pane
// is active.
bool CnLegende::Erzeugen(CWnd* parent, CnScope* scope) {
    m_scope = scope;
    return ChildErzeugen(*this, parent, FirstId + m_pane, false);
}

void CnLegende::Zeigen(bool show) {
    m_shown = show;
    if (GetSafeHwnd())
        ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CnLegende::Aktualisieren() {
    m_entries = m_scope ? m_scope->NumKurvenInPane(static_cast<unsigned>(m_pane)) : 0;
    NeuMalen(true);
}

void CnLegende::NeuMalen(bool erase) {
    if (GetSafeHwnd())
        Invalidate(erase ? TRUE : FALSE);
}
