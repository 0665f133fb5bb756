/*
 * Creates a pane's window, converts between data values and pixels, and finds the curve nearest to
 * a point. The scope holds the axis ranges and the pane works on copies. SkalierungAktualisieren
 * derives the pixel factors from range and plot size and then calls VerschiebungAktualisieren,
 * which renews the offsets and pictures and requests a repaint. After a range change in the scope
 * one of these two must run, or conversions and hit tests still answer for the old range.
 */
#include "plot/ui/ScopePane.h"
#include "plot/ui/ScopeImages.h"

#include "plot/ui/Scope.h"

#include "Sibrant/VisDataHelper.h"

#include "platform/ui/Icons.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>
#include <limits>

CnScopeWndBase::CnScopeWndBase(int number) : PaneNumber(number) {}

CnScopeWndBase::~CnScopeWndBase() = default;

bool CnScopeWndBase::Erzeugen(CnScope* scope, CWnd* parent) {
    m_scope = scope;
    m_parent = parent;
    // The list stays the scope's property, so the scope must outlive the pane's use of it. Scope,
    // parent and list are stored even when the call then returns false.
    m_curves = scope ? &scope->DieKurvenListe() : nullptr;
    if (!parent || GetSafeHwnd())
        return false;
    CRect client;
    parent->GetClientRect(&client);
    if (!CreateEx(WS_EX_STATICEDGE, L"STATIC", L"ScopePane", WS_CHILD, client, parent, PaneId))
        return false;
    // Touch registration has no counterpart here: the pane gets no touch input.
    // Point drag, point drag with Shift, cursor-line drag.
    CursorPoint = TraceonCursor(176);
    CursorPointShift = TraceonCursor(177);
    CursorLine = TraceonCursor(207);
    return true;
}

void CnScopeWndBase::PaneRechteckSetzen(CRect const& rect) {
    if (GetSafeHwnd())
        MoveWindow(&rect, TRUE);
    // A rectangle this small, or ending at or before the origin, keeps the previous plot size and
    // factors; the pane is only repainted.
    if (rect.right <= 0 || rect.bottom <= 0 || rect.Width() < 2 || rect.Height() < 2) {
        Redraw();
        return;
    }
    // Two pixels go to the frame: 402 x 302 leaves a plot of 400 x 300.
    Width = rect.Width() - 2;
    Hoehe = rect.Height() - 2;
    SkalierungAktualisieren();
}

void CnScopeWndBase::ReadRanges() {
    if (!m_scope)
        return;
    XStart = m_scope->XSkalaMin;
    XEnd = m_scope->XSkalaMax;
    // The cast turns a negative number into a large one, so any number outside the array reads the
    // range of pane 0.
    const unsigned pane = static_cast<unsigned>(PaneNumber) < CnScope::MaxPanes ? PaneNumber : 0;
    YStart = m_scope->PaneYSkalaMin[pane];
    YEnd = m_scope->PaneYSkalaMax[pane];
}

void CnScopeWndBase::SkalierungAktualisieren() {
    ReadRanges();
    // An empty (or reversed) range keeps one pixel per unit, as the geometry step does: a
    // division by it would give infinite scales and offsets.
    XFac = XEnd > XStart ? Width / (XEnd - XStart) : 1.0;
    YFac = YEnd > YStart ? Hoehe / (YEnd - YStart) : 1.0;
    XFacInv = 1.0 / XFac;
    YFacInv = 1.0 / YFac;
    VerschiebungAktualisieren();
}

void CnScopeWndBase::ComputeOffsets() {
    // With these offsets a pixel is value * factor + offset, and the added half turns cutting into
    // rounding. For a start of 10 and 40 pixels per unit the offset is -399.5, so 12.52 gives
    // 500.8 - 399.5 = 101.3, pixel 101.
    XOff = -XStart * XFac + 0.5;
    YOff = -YStart * YFac + 0.5;
}

void CnScopeWndBase::VerschiebungAktualisieren() {
    ReadRanges();
    ComputeOffsets();
    BilderAktualisieren();
    Redraw();
}

void CnScopeWndBase::Redraw() {
    // No background erase is requested, which avoids flicker between two pictures.
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CnScopeWndBase::PaneZeigen(bool show) {
    Aktiv = show;
    if (!GetSafeHwnd())
        return;
    ShowWindow(show ? SW_SHOW : SW_HIDE);
    SichtbarkeitGeaendert(show);
}

void CnScopeWndBase::AttachMap(bool attached) {
    // A map and the running spectrogram exclude each other: attaching switches the spectrogram
    // flag off, and detaching forgets the curve pointer so that it cannot outlive its curve.
    MapAttached = attached;
    if (attached)
        Spectrogram = false;
    else
        Map3d = nullptr;
}

bool CnScopeWndBase::SetRunningSpectrogram(bool on) {
    if (on && MapAttached)
        return false;
    SpektrogrammModusSetzen(on);
    if (on)
        KurvenWischen();
    return true;
}

std::pair<float, float> CnScopeWndBase::PixelAufloesung() const {
    return {static_cast<float>(1.0 / XFac), static_cast<float>(1.0 / YFac)};
}

// Converting a double that int cannot hold is undefined, hence the clamp before the cast. NaN
// would pass through the clamp and is caught first. The limit also leaves room for the subtraction
// from Hoehe in PosZuPixelY.
int CnScopeWndBase::Cut(double v) { return std::isnan(v) ? 0 : static_cast<int>(std::clamp(v, -1e9, 1e9)); }

int CnScopeWndBase::PosZuPixelX(double x) const { return Cut((x - XStart) * XFac + 0.5); }

// Pixels count downwards and values upwards. With a height of 300 and a range of 0 to 20 (15
// pixels per unit), 5 becomes 300 - 75 = 225, and the start value lies at 300.
int CnScopeWndBase::PosZuPixelY(double y) const { return Hoehe - Cut((y - YStart) * YFac + 0.5); }

int CnScopeWndBase::PixelX(float x) const { return PosZuPixelX(x); }

int CnScopeWndBase::PixelY(float y) const { return PosZuPixelY(y); }

void CnScopeWndBase::PixelPunkt(float x, float y, POINT& p) const {
    p.x = PixelX(x);
    p.y = PixelY(y);
}

void CnScopeWndBase::PixelZuWert(int px, int py, float& x, float& y) const {
    x = static_cast<float>(px * XFacInv + XStart);
    // Mirrors y back without the half pixel, which serves only for rounding: in a plot 300 high
    // with 15 pixels per unit from 0, pixel 225 gives 5.
    y = static_cast<float>((Hoehe - py) * YFacInv + YStart);
}

void CnScopeWndBase::WertDifferenz(int dx, int dy, float& x, float& y) const {
    x = static_cast<float>(dx * XFacInv);
    // The sign is kept, not mirrored: a dy counted downwards comes back as a positive value.
    y = static_cast<float>(dy * YFacInv);
}

const CnScopeCurve* CnScopeWndBase::KurveSuchen(float x, float y, double& distance, unsigned* pointIndex,
                                                bool unchecked) const {
    const CnScopeCurve* best = nullptr;
    double bestDistance = std::numeric_limits<double>::max();
    unsigned bestIndex = 0;
    if (m_curves) {
        CnScopeCurveList::Position pos = nullptr;
        const unsigned pane = static_cast<unsigned>(PaneNumber);
        for (CnScopeCurve* c = m_curves->FirstVisibleCurve(pane, pos); c; c = m_curves->NextVisibleCurve(pane, pos)) {
            if (!c->Daten || c->Daten->HasDisplayMode(CVisDataItem::dmBackground))
                continue;
            unsigned index = 0;
            // A negative distance takes the curve out of the search. The point index is requested
            // only when the caller wants one.
            const float d = CVisDataHelper::PointDistance(c->Daten, x, y, pointIndex ? &index : nullptr);
            // Later curves replace the found one only when strictly nearer.
            if (d >= 0 && d < bestDistance) {
                best = c;
                bestDistance = d;
                bestIndex = index;
            }
        }
    }
    // Without a hit the distance is a plain 1.0 and *pointIndex stays unwritten, so callers must
    // test the returned pointer first.
    distance = best ? bestDistance : 1.0;
    if (pointIndex && best)
        *pointIndex = bestIndex;
    if (unchecked || !best)
        return best;
    const double dx = XEnd - XStart;
    const double dy = YEnd - YStart;
    // Without a point index the limit is 5 % of the diagonal of the visible range: spans of 30 and
    // 40 give a diagonal of 50 and a limit of 2.5.
    if (!pointIndex)
        return distance < 0.05 * std::sqrt(dx * dx + dy * dy) ? best : nullptr;
    const CVisDataItem* item = best->Daten;
    if (item->DtIsVector()) {
        const auto& v = static_cast<const CVisDataVector&>(*item);
        // The index is checked before the sample is read; y may then be off by at most one visible
        // y span.
        return bestIndex < v.DLen() && std::fabs(y - v[bestIndex]) <= dy ? best : nullptr;
    }
    if (item->DtIsPolygon()) {
        const auto& p = static_cast<const CVisDataPolygon&>(*item);
        if (bestIndex >= p.NPoints() || std::fabs(y - p.Value(bestIndex)) > 0.1 * dy)
            return nullptr;
        // The hit must be clearly closer than the neighbouring points: with the previous point 8
        // away in x, a distance up to 2 is accepted. The first and last points have only one
        // neighbour to pass.
        if (bestIndex > 0 && distance > 0.25 * std::fabs(x - p.Point(bestIndex - 1)))
            return nullptr;
        if (bestIndex + 1 < p.NPoints() && distance > 0.25 * std::fabs(x - p.Point(bestIndex + 1)))
            return nullptr;
    }
    // Data that is neither vector nor polygon has no rule of its own here, so its nearest curve is
    // accepted as found.
    return best;
}

const CnScopeCurve* CnScopeWndBase::EditKurveWaehlen(float x, float y, unsigned* pointIndex) {
    double distance = 0;
    const CnScopeCurve* curve = KurveSuchen(x, y, distance, pointIndex, false);
    // A miss leaves the earlier edit curve selected.
    if (curve)
        EditCurve = curve->Id;
    return curve;
}
