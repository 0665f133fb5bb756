/*
 * Creates the pane window, maps curve values to pixels and back, and finds the curve nearest to a
 * point. RechteckSetzen derives the plot size, SkalenUebernehmen turns it and the scope's ranges
 * into factors, and SkalenAngepasst follows with the offsets and a repaint. Every conversion uses
 * these shared factors, with y counted upwards from the bottom row Hoehe. PaneErzeugen supplies
 * the scope and its curve list; without them the ranges keep their values and no curve is found.
 */
#include "plot/ScopePane.h"

#include "plot/Scope.h"

#include "Sibrant/VisDataHelper.h"

#include "platform/ui/Icons.h"
#include "platform/ui/Window.h"

#include <cmath>
#include <limits>

CnScopeWndBase::CnScopeWndBase(int number) : PaneNummer(number) {}

CnScopeWndBase::~CnScopeWndBase() = default;

bool CnScopeWndBase::PaneErzeugen(CnScope* scope, CWnd* parent) {
    // The pointers are taken over before the checks, so they change even when the call returns
    // false.
    m_scope = scope;
    m_parent = parent;
    m_kurven = scope ? &scope->DieKurvenListe() : nullptr;
    if (!parent || GetSafeHwnd())
        return false;
    CRect client;
    parent->GetClientRect(&client);
    if (!CreateEx(WS_EX_STATICEDGE, L"STATIC", L"ScopePane", WS_CHILD, client, parent, PaneId))
        return false;
    // Touch registration has no counterpart here: the pane gets no touch input.
    // Point drag, point drag with Shift, cursor-line drag.
    CursorPunkt = ::LoadCursor(nullptr, IDC_SIZEALL);
    CursorPunktShift = ::LoadCursor(nullptr, IDC_SIZENS);
    CursorLinie = ::LoadCursor(nullptr, IDC_SIZEWE);
    return true;
}

void CnScopeWndBase::RechteckSetzen(CRect const& rect) {
    if (GetSafeHwnd())
        MoveWindow(&rect, TRUE);
    // A degenerate rectangle leaves plot size and factors at their last values.
    if (rect.right <= 0 || rect.bottom <= 0 || rect.Width() < 2 || rect.Height() < 2) {
        Neuzeichnen();
        return;
    }
    // One pixel of frame goes on each side: a 640 x 480 pane has a plot of 638 x 478.
    Breite = rect.Width() - 2;
    Hoehe = rect.Height() - 2;
    SkalenUebernehmen();
}

void CnScopeWndBase::BereicheLesen() {
    if (!m_scope)
        return;
    XStart = m_scope->XSkalaMin;
    XEnde = m_scope->XSkalaMax;
    // The unsigned comparison also catches negative pane numbers; those outside the range use the
    // y scale of pane 0.
    const unsigned pane = static_cast<unsigned>(PaneNummer) < CnScope::MaxPanes ? PaneNummer : 0;
    YStart = m_scope->PaneYSkalaMin[pane];
    YEnde = m_scope->PaneYSkalaMax[pane];
}

void CnScopeWndBase::SkalenUebernehmen() {
    BereicheLesen();
    // An empty (or reversed) range keeps one pixel per unit, as the geometry step does: a
    // division by it would give infinite scales and offsets.
    XFak = XEnde > XStart ? Breite / (XEnde - XStart) : 1.0;
    YFak = YEnde > YStart ? Hoehe / (YEnde - YStart) : 1.0;
    XFakInv = 1.0 / XFak;
    YFakInv = 1.0 / YFak;
    // Must come last, as the offsets are computed from the new factors.
    SkalenAngepasst();
}

void CnScopeWndBase::OffsetsBerechnen() {
    // With this offset x * XFak + XOff equals (x - XStart) * XFak + 0.5, the term that PixelX
    // truncates.
    XOff = -XStart * XFak + 0.5;
    YOff = -YStart * YFak + 0.5;
}

void CnScopeWndBase::SkalenAngepasst() {
    BereicheLesen();
    OffsetsBerechnen();
    BilderAktualisieren();
    Neuzeichnen();
}

void CnScopeWndBase::Neuzeichnen() {
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CnScopeWndBase::Aktivieren(bool active) {
    Aktiv = active;
    if (GetSafeHwnd())
        ShowWindow(active ? SW_SHOW : SW_HIDE);
    AktivierungGeaendert(active);
}

// Map and running spectrogram exclude each other: attaching a map ends the spectrogram, detaching
// it drops the Karte3d pointer.
void CnScopeWndBase::KarteAnhaengen(bool attached) {
    Karte = attached;
    if (attached)
        Spektrogramm = false;
    else
        Karte3d = nullptr;
}

bool CnScopeWndBase::LaufendesSpektrogrammSetzen(bool on) {
    if (on && Karte)
        return false;
    SpektrogrammModusSetzen(on);
    if (on)
        PaneWischen();
    return true;
}

std::pair<float, float> CnScopeWndBase::PixelAufloesung() const {
    return {static_cast<float>(1.0 / XFak), static_cast<float>(1.0 / YFak)};
}

int CnScopeWndBase::PosZuPixelX(double x) const { return static_cast<int>(std::lround((x - XStart) * XFak)); }

int CnScopeWndBase::PosZuPixelY(double y) const { return Hoehe - static_cast<int>(std::lround((y - YStart) * YFak)); }

int CnScopeWndBase::PixelX(float x) const { return static_cast<int>((x - XStart) * XFak + 0.5); }

int CnScopeWndBase::PixelY(float y) const { return Hoehe - static_cast<int>((y - YStart) * YFak + 0.5); }

void CnScopeWndBase::PixelPunkt(float x, float y, POINT& p) const {
    p.x = PixelX(x);
    p.y = PixelY(y);
}

// Inverse of PixelPunkt up to rounding. With Hoehe 400 and a y range of 0 to 2, YFak is 200 and
// row 100 gives (400 - 100) / 200 = 1.5.
void CnScopeWndBase::PixelZuWert(int px, int py, float& x, float& y) const {
    x = static_cast<float>(px * XFakInv + XStart);
    y = static_cast<float>((Hoehe - py) * YFakInv + YStart);
}

// Converts distances, so neither the range start nor the flip of y enters: a positive dy gives a
// positive y.
void CnScopeWndBase::WertDifferenz(int dx, int dy, float& x, float& y) const {
    x = static_cast<float>(dx * XFakInv);
    y = static_cast<float>(dy * YFakInv);
}

// Finds the nearest visible curve of this pane, then applies a tolerance unless unchecked is set.
// The distance and the point index are written before that test, so they are filled even when it
// rejects the curve; with no candidate the distance is 1.0.
const CnScopeCurve* CnScopeWndBase::KurveSuchen(float x, float y, double& distance, unsigned* pointIndex,
                                                bool unchecked) const {
    const CnScopeCurve* best = nullptr;
    double bestDistance = std::numeric_limits<double>::max();
    unsigned bestIndex = 0;
    if (m_kurven) {
        CnScopeCurveList::Position pos = nullptr;
        const unsigned pane = static_cast<unsigned>(PaneNummer);
        for (CnScopeCurve* c = m_kurven->ErsteSichtbareKurve(pane, pos); c;
             c = m_kurven->NaechsteSichtbareKurve(pane, pos)) {
            if (!c->Daten || c->Daten->HasDisplayMode(CVisDataItem::dmBackground))
                continue;
            unsigned index = 0;
            const float d = CVisDataHelper::PointDistance(c->Daten, x, y, pointIndex ? &index : nullptr);
            // Later curves replace the found one only when strictly nearer.
            if (d >= 0 && d < bestDistance) {
                best = c;
                bestDistance = d;
                bestIndex = index;
            }
        }
    }
    distance = best ? bestDistance : 1.0;
    if (pointIndex && best)
        *pointIndex = bestIndex;
    if (unchecked || !best)
        return best;
    const double dx = XEnde - XStart;
    const double dy = YEnde - YStart;
    // Without a point index the limit is 5 % of the diagonal of the visible range: ranges of 3 and
    // 4 give a diagonal of 5 and a limit of 0.25.
    if (!pointIndex)
        return distance < 0.05 * std::sqrt(dx * dx + dy * dy) ? best : nullptr;
    const CVisDataItem* item = best->Daten;
    if (item->DtIsVector()) {
        const auto& v = static_cast<const CVisDataVector&>(*item);
        return bestIndex < v.DLen() && std::fabs(y - v[bestIndex]) <= dy ? best : nullptr;
    }
    // A polygon point must lie within 10 % of the y range and clearly closer than its neighbours.
    // For neighbours at 9 and 11 and x = 10.1 the limits are 0.275 and 0.225, so the smaller one
    // decides.
    if (item->DtIsPolygon()) {
        const auto& p = static_cast<const CVisDataPolygon&>(*item);
        if (bestIndex >= p.NPoints() || std::fabs(y - p.Value(bestIndex)) > 0.1 * dy)
            return nullptr;
        if (bestIndex > 0 && distance > 0.25 * std::fabs(x - p.Point(bestIndex - 1)))
            return nullptr;
        if (bestIndex + 1 < p.NPoints() && distance > 0.25 * std::fabs(x - p.Point(bestIndex + 1)))
            return nullptr;
    }
    return best;
}

// EditKurve keeps its former number when no curve is hit, so callers must test the result.
const CnScopeCurve* CnScopeWndBase::EditKurveWaehlen(float x, float y, unsigned* pointIndex) {
    double distance = 0;
    const CnScopeCurve* curve = KurveSuchen(x, y, distance, pointIndex, false);
    if (curve)
        EditKurve = curve->Id;
    return curve;
}
