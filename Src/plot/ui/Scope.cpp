/*
 * Holds the scales of a scope's x, y and z axes and changes them by autoscale, zoom, step, scroll,
 * recall or direct setting. Axes are selected by the bits 1, 2 and 4, and AxisOf turns one bit
 * into references to that axis's fields. Y exists twice, as one global scale and as one scale per
 * pane; GlobaleYSkalaVerteilen copies the first over the second. Autoscale collects the data
 * ranges from the visible curves, divides them into scales and stores these. Operations that
 * notify do so last, after the fields are written and ShowScales has run, so a receiver finds the
 * new scale.
 */
#include "plot/ui/Scope.h"

#include "plot/ui/KurvenInfoDialog.h"
#include "plot/ui/ScopePropertySheet.h"
#include "plot/ui/ScopePane.h"
#include "plot/ui/ScopeParts.h"

#include "platform/core/Time.h"

#include <algorithm>
#include <cmath>

using traceon::ScaleDivision;

// One axis's scale fields, read and written as a division.
struct CnScope::Axis {
    // These refer to the scope's own fields, so writing through a local Axis changes the scope at
    // once. IsTime is a copy taken when the Axis is made.
    double &Start, &End, &Power, &Mantissa;
    int& Exponent;
    int& Division;
    double &DataMin, &DataMax;
    bool IsTime;

    ScaleDivision Get() const { return {Start, End, Power, Exponent, Mantissa}; }
    void Set(ScaleDivision const& s) {
        Start = s.Start;
        End = s.End;
        Power = s.Power;
        Exponent = s.Exponent;
        Mantissa = s.Mantissa;
    }
    // Only computes a division from the axis's division count and stores nothing; the caller
    // passes the result to Set, or to SetPaneY for a single pane.
    ScaleDivision Divide(double min, double max) const {
        return IsTime ? traceon::SkalenteilungBerechnenZeitachse(min, max, Division)
                      : traceon::SkalenteilungBerechnen(min, max, Division);
    }
    // The width of one division: a power of 0.1 and a mantissa of 5 give 0.5.
    double Step() const { return Power * Mantissa; }
};

// The panes receive the global scale here so that both agree from the start. The seen flags are
// needed only for the call and are dropped.
CnScope::CnScope() {
    std::array<bool, MaxPanes> seen;
    ResetPaneRanges(seen);
    GlobaleYSkalaVerteilen();
    PaneMaps.fill(-1);
    MarkenKurve.Id = -2;
    MarkenKurve.MarkenPool = &FreeMarks;
    CreateWindowObjects();
}

// Expects a single bit, not a mask: every value other than 1 and 2 yields the z axis, so 3 would
// not mean x and y.
CnScope::Axis CnScope::AxisOf(int bit) {
    if (bit == 1)
        return {XSkalaMin, XSkalaMax, XPotenz, XMantisse, XExponent, XTeilung, XDatenMin, XDatenMax, XZeitachse};
    if (bit == 2)
        return {YSkalaMin, YSkalaMax, YPotenz, YMantisse, YExponent, YTeilung, YDatenMin, YDatenMax, false};
    return {ZSkalaMin, ZSkalaMax, ZPotenz, ZMantisse, ZExponent, ZTeilung, ZDatenMin, ZDatenMax, false};
}

void CnScope::SetPaneY(int pane, ScaleDivision const& s) {
    PaneYSkalaMin[pane] = s.Start;
    PaneYSkalaMax[pane] = s.End;
    PaneYPotenz[pane] = s.Power;
    PaneYExponent[pane] = s.Exponent;
    PaneYMantisse[pane] = s.Mantissa;
}

ScaleDivision CnScope::PaneY(int pane) const {
    return {PaneYSkalaMin[pane], PaneYSkalaMax[pane], PaneYPotenz[pane], PaneYExponent[pane], PaneYMantisse[pane]};
}

// A negative pane stands for all active panes, capped at MaxPanes because the pane arrays hold no
// more. An index of MaxPanes or above does nothing.
void CnScope::ForEachPane(int pane, std::function<void(int)> const& action) {
    if (pane < 0) {
        for (int n = 0; n < static_cast<int>(std::min<unsigned>(AktivePanes, MaxPanes)); ++n)
            action(n);
    } else if (pane < MaxPanes) {
        action(pane);
    }
}

// The tick count is in milliseconds and wraps to zero after about 49.7 days.
void CnScope::Stamped() { LetzteSkalierung = static_cast<unsigned>(GetTickCount()); }

// A pane without curves keeps the range 0 to 1. The cleared flags make a pane's first curve
// replace that range instead of widening it.
void CnScope::ResetPaneRanges(std::array<bool, MaxPanes>& seen) {
    PaneYDatenMin.fill(0);
    PaneYDatenMax.fill(1);
    seen.fill(false);
}

namespace {

// The first range replaces the preset 0 to 1, which would otherwise leak into the result: 5 to 8
// gives 5 to 8, not 0 to 8. A second range of 3 to 6 then widens it to 3 to 8.
void Widen(double& lo, double& hi, std::pair<float, float> range, bool first) {
    lo = first ? range.first : std::min<double>(lo, range.first);
    hi = first ? range.second : std::max<double>(hi, range.second);
}

// The lower end is repaired first, because the upper end may be derived from it: two NaN values
// become 0 and 1.
void NanGuard(double& lo, double& hi) {
    if (std::isnan(lo))
        lo = 0;
    if (std::isnan(hi))
        hi = lo + 1;
}

}  // namespace

// Rebuilds all data ranges from the curves that are visible and have data, then merges in the
// minimum intervals. It leaves the scales alone; callers divide the ranges afterwards.
void CnScope::GlobalesMinMaxBerechnen() {
    XDatenMin = YDatenMin = ZDatenMin = 0;
    XDatenMax = YDatenMax = ZDatenMax = 1;
    std::array<bool, MaxPanes> seen;
    ResetPaneRanges(seen);
    bool first = true, firstMap = true;
    for (CnScopeCurve* c = KurvenListe.Head(); c; c = CnScopeCurveList::Next(c)) {
        if (!c->Sichtbar || !c->Daten)
            continue;
        CVisDataItem& item = *c->Daten;
        item.CalcRange(static_cast<CVisDataItem::Dataaxis>(CVisDataItem::daX | CVisDataItem::daY | CVisDataItem::daZ));
        std::pair<float, float> x = item.XRange();
        // The panes draw every x times the factor, so both ends scale.
        if (AbsoluteXAchse) {
            x.first *= item.ScaleFactor();
            x.second *= item.ScaleFactor();
        }
        Widen(XDatenMin, XDatenMax, x, first);
        Widen(YDatenMin, YDatenMax, item.YRange(), first);
        first = false;
        // Only arrays and grids contribute to z. They need their own first flag, since ordinary
        // curves may come before them in the list.
        if (item.DtIsArray() || item.DtIsGrid()) {
            Widen(ZDatenMin, ZDatenMax, item.ZRange(), firstMap);
            firstMap = false;
        }
        // The check protects the pane arrays; a curve with a higher pane number still counts in
        // the global ranges above.
        if (c->Pane < MaxPanes) {
            Widen(PaneYDatenMin[c->Pane], PaneYDatenMax[c->Pane], item.YRange(), !seen[c->Pane]);
            seen[c->Pane] = true;
        }
    }
    NanGuard(XDatenMin, XDatenMax);
    NanGuard(YDatenMin, YDatenMax);
    // Constant data would give a range of zero width, so it gets one y step on each side: a value
    // of 2 with a step of 0.5 becomes 1.5 to 2.5.
    if (YDatenMin == YDatenMax) {
        YDatenMin -= YStep();
        YDatenMax += YStep();
    }
    // A minimum interval can only widen the range: with 0 to 10 active, data from 2 to 3 yields 0
    // to 10 and data from -5 to 3 yields -5 to 10.
    double* mins[] = {&XDatenMin, &YDatenMin, &ZDatenMin};
    double* maxs[] = {&XDatenMax, &YDatenMax, &ZDatenMax};
    for (int a = 0; a < 3; ++a)
        if (MindestIntervallAktiv[a]) {
            *mins[a] = std::min(*mins[a], MindestIntervallMin[a]);
            *maxs[a] = std::max(*maxs[a], MindestIntervallMax[a]);
        }
    if (MindestIntervallAktiv[1])
        for (int p = 0; p < MaxPanes; ++p) {
            PaneYDatenMin[p] = std::max(PaneYDatenMin[p], YDatenMin);
            PaneYDatenMax[p] = std::min(PaneYDatenMax[p], YDatenMax);
        }
    // This is the first NaN check for z; x and y are checked again because the interval limits
    // have been merged in.
    for (int a = 0; a < 3; ++a)
        NanGuard(*mins[a], *maxs[a]);
    for (int p = 0; p < MaxPanes; ++p) {
        if (std::isnan(PaneYDatenMin[p]))
            PaneYDatenMin[p] = 0;
        if (std::isnan(PaneYDatenMax[p]))
            PaneYDatenMax[p] = YDatenMin + 1;
    }
}

// Returns true only if the global y range has moved enough to justify a new scale, and only then
// stores it. The pane ranges are rewritten in either case, unless the curve list is empty.
bool CnScope::GlobalenYBereichBerechnen() {
    if (KurvenListe.IsEmpty())
        return false;
    std::array<bool, MaxPanes> seen;
    ResetPaneRanges(seen);
    double lo = 0, hi = 1;
    bool first = true;
    for (CnScopeCurve* c = KurvenListe.Head(); c; c = CnScopeCurveList::Next(c)) {
        if (!c->Sichtbar || !c->Daten)
            continue;
        c->Daten->CalcRange(CVisDataItem::daY);
        const auto y = c->Daten->YRange();
        Widen(lo, hi, y, first);
        // Merging the interval once is enough, because later curves can only widen the range.
        if (first && MindestIntervallAktiv[1]) {
            lo = std::min(lo, MindestIntervallMin[1]);
            hi = std::max(hi, MindestIntervallMax[1]);
        }
        first = false;
        if (c->Pane < MaxPanes) {
            Widen(PaneYDatenMin[c->Pane], PaneYDatenMax[c->Pane], y, !seen[c->Pane]);
            seen[c->Pane] = true;
        }
    }
    if (hi - lo < YMindestBereich)
        return false;
    // A change of up to one step at both ends is ignored, which keeps the scale steady under small
    // fluctuations. With a step of 0.5 and a stored range of 0 to 4, a new 0.3 to 4.4 is ignored,
    // while 0.3 to 4.6 is taken over.
    const double tolerance = YStep();
    if (std::fabs(lo - YDatenMin) <= tolerance && std::fabs(hi - YDatenMax) <= tolerance)
        return false;
    YDatenMin = lo;
    YDatenMax = hi;
    NanGuard(YDatenMin, YDatenMax);
    return true;
}

void CnScope::GlobaleYSkalaVerteilen() {
    const ScaleDivision global = AxisOf(2).Get();
    for (int p = 0; p < MaxPanes; ++p)
        SetPaneY(p, global);
}

void CnScope::AutoscaleAusfuehren(int axes, int pane) {
    // Must come first: the Axis objects below read their DataMin and DataMax from the fields
    // filled here.
    GlobalesMinMaxBerechnen();
    for (int bit : {1, 2, 4}) {
        if (!(axes & bit))
            continue;
        Axis a = AxisOf(bit);
        // The global y scale is set even when each pane has its own scale.
        a.Set(a.Divide(a.DataMin, a.DataMax));
        if (bit != 2)
            continue;
        if (GlobaleYAchse)
            GlobaleYSkalaVerteilen();
        else
            ForEachPane(pane, [&](int p) { SetPaneY(p, a.Divide(PaneYDatenMin[p], PaneYDatenMax[p])); });
    }
    ShowScales(7, true);
    Notify(kScalingMessage, axes);
}

void CnScope::SkalaZoomAusfuehren(int axes, int zoomOut, int pane, bool centred) {
    GlobalesMinMaxBerechnen();
    if (axes & 1) {
        Axis x = AxisOf(1);
        double centre = (XSkalaMin + XSkalaMax) / 2;
        // A set cursor becomes the zoom centre, and two set cursors give their midpoint: 2 and 6
        // give 4. A point outside the visible scale is ignored, and the middle of the scale stays
        // the centre.
        if (CursorVerwalter.IsSet(0)) {
            const double candidate = CursorVerwalter.IsSet(1)
                                         ? (double(CursorVerwalter.Position(0)) + CursorVerwalter.Position(1)) / 2
                                         : CursorVerwalter.Position(0);
            if (candidate >= XSkalaMin && candidate <= XSkalaMax) {
                centre = candidate;
                centred = true;
            }
        }
        ScaleDivision s = x.Get();
        traceon::ZoomScaleStep(s, XTeilung, zoomOut != 0, centre, centred, XZeitachse);
        x.Set(s);
    }
    if (axes & 2) {
        Axis y = AxisOf(2);
        ScaleDivision s = y.Get();
        traceon::ZoomScaleStep(s, YTeilung, zoomOut != 0, (s.Start + s.End) / 2, centred || YZoomZentriert, false);
        y.Set(s);
        if (GlobaleYAchse)
            GlobaleYSkalaVerteilen();
        else
            ForEachPane(pane, [&](int p) {
                // Each pane zooms from its own scale about its own middle, so panes with different
                // scales stay different.
                ScaleDivision ps = PaneY(p);
                traceon::ZoomScaleStep(ps, YTeilung, zoomOut != 0, (ps.Start + ps.End) / 2, YZoomZentriert, false);
                SetPaneY(p, ps);
            });
        Stamped();
    }
    // While the z axis is hidden its scale stays untouched, even if its bit is set.
    if ((axes & 4) && ZAchseSichtbar) {
        Axis z = AxisOf(4);
        ScaleDivision s = z.Get();
        traceon::ZoomScaleStep(s, ZTeilung, zoomOut != 0, (s.Start + s.End) / 2, centred, false);
        z.Set(s);
    }
    ShowScales(axes, true);
    Notify(kScalingMessage, axes);
}

// Moves the scales by whole divisions and keeps their width; negative steps move them down. With a
// step of 0.5, three steps turn 0 to 5 into 1.5 to 6.5.
void CnScope::SkalaSchrittAusfuehren(int axes, int steps, int pane) {
    GlobalesMinMaxBerechnen();
    for (int bit : {1, 2, 4}) {
        if (!(axes & bit))
            continue;
        Axis a = AxisOf(bit);
        const double shift = steps * a.Step();
        a.Start += shift;
        a.End += shift;
        if (bit != 2)
            continue;
        if (GlobaleYAchse)
            GlobaleYSkalaVerteilen();
        else
            ForEachPane(pane, [&](int p) {
                // A pane moves by its own step, so the same number of divisions can mean a
                // different distance in each pane.
                const double paneShift = steps * YStep(p);
                PaneYSkalaMin[p] += paneShift;
                PaneYSkalaMax[p] += paneShift;
            });
    }
    Stamped();
    ShowScales(7, false);
    Notify(kScalingMessage, axes);
}

// The position is the start of the x scale but the upper end of y and z. The other end is computed
// from the step and the division count: for y, position 5 with 10 divisions of 0.5 gives 0 to 5.
void CnScope::SkalaPositionAusfuehren(int axes, double position) {
    if (axes & 1) {
        XSkalaMin = traceon::RoundToStep(position, XStep());
        XSkalaMax = XSkalaMin + XTeilung * XStep();
    }
    if (axes & 2) {
        YSkalaMax = traceon::RoundToStep(position, YStep());
        YSkalaMin = YSkalaMax - YTeilung * YStep();
        GlobaleYSkalaVerteilen();
    }
    if ((axes & 4) && ZAchseSichtbar) {
        ZSkalaMax = traceon::RoundToStep(position, ZStep());
        ZSkalaMin = ZSkalaMax - ZTeilung * ZStep();
    }
    ShowScales(axes, false);
    Notify(kScalingMessage, axes);
    // Ends the scrolling begun in SkalaPositionAusfuehrenScroll, so its next call sends the begin
    // message again.
    ScrollLaeuft = false;
}

// Takes the position unrounded, so the scale can stop between grid steps while scrolling;
// SkalaPositionAusfuehren does the rounding. The begin message goes out once, before the first
// change.
void CnScope::SkalaPositionAusfuehrenScroll(int axes, double position) {
    if (!ScrollLaeuft) {
        ScrollLaeuft = true;
        Notify(kScrollBeginMessage, axes);
    }
    if (axes & 1) {
        XSkalaMin = position;
        XSkalaMax = XSkalaMin + XTeilung * XStep();
    }
    if (axes & 2) {
        YSkalaMax = position;
        YSkalaMin = YSkalaMax - YTeilung * YStep();
        GlobaleYSkalaVerteilen();
    }
    if ((axes & 4) && ZAchseSichtbar) {
        ZSkalaMax = position;
        ZSkalaMin = ZSkalaMax - ZTeilung * ZStep();
    }
    ShowScales(axes, false);
    Notify(kScrollMessage, axes);
}

// Keeps the start and the step of each axis but not its end, because the number of divisions may
// change before the recall.
void CnScope::SkalaMerken() {
    GemerktXPotenz = XPotenz, GemerktXMantisse = XMantisse, GemerktXExponent = XExponent, GemerktXMin = XSkalaMin;
    GemerktYPotenz = YPotenz, GemerktYMantisse = YMantisse, GemerktYExponent = YExponent, GemerktYMin = YSkalaMin;
    GemerktZPotenz = ZPotenz, GemerktZMantisse = ZMantisse, GemerktZExponent = ZExponent, GemerktZMin = ZSkalaMin;
    // Must be set before the next call, which enables the recall button from this flag.
    SkalierungGemerkt = true;
    KnopfLeiste->EnableRemember();
}

void CnScope::SkalaWiederherstellen() {
    if (!SkalierungGemerkt)
        return;
    GlobalesMinMaxBerechnen();
    const ScaleDivision remembered[] = {{GemerktXMin, 0, GemerktXPotenz, GemerktXExponent, GemerktXMantisse},
                                        {GemerktYMin, 0, GemerktYPotenz, GemerktYExponent, GemerktYMantisse},
                                        {GemerktZMin, 0, GemerktZPotenz, GemerktZExponent, GemerktZMantisse}};
    const int bits[] = {1, 2, 4};
    for (int i = 0; i < 3; ++i) {
        Axis a = AxisOf(bits[i]);
        ScaleDivision s = remembered[i];
        // Replaces the placeholder 0 with an end that fits today's division count: start 1 and
        // step 0.5 end at 6 with 10 divisions and at 5 with 8.
        s.End = s.Start + a.Division * s.Step();
        a.Set(s);
    }
    GlobaleYSkalaVerteilen();
    Stamped();
    ShowScales(7, true);
}

// Every selected axis gets the same limits. They pass through Divide, so the stored ends are those
// of the computed division.
void CnScope::SkalierungSetzen(int axes, double min, double max) {
    for (int bit : {1, 2, 4})
        if (axes & bit) {
            Axis a = AxisOf(bit);
            a.Set(a.Divide(min, max));
            if (bit == 2)
                GlobaleYSkalaVerteilen();
        }
    ShowScales(7, true);
}

void CnScope::SetzeMindestSkalaIntervall(int axes, bool on, double min, double max) {
    const int bits[] = {1, 2, 4};
    for (int a = 0; a < 3; ++a) {
        if (!(axes & bits[a]))
            continue;
        if (!on) {
            MindestIntervallAktiv[a] = false;
            continue;
        }
        // Repeated requests add up: 0 to 10 followed by -5 to 3 gives -5 to 10. Switching off
        // drops the whole interval, and the next request then starts afresh.
        if (MindestIntervallAktiv[a]) {
            MindestIntervallMin[a] = std::min(MindestIntervallMin[a], min);
            MindestIntervallMax[a] = std::max(MindestIntervallMax[a], max);
        } else {
            MindestIntervallMin[a] = min;
            MindestIntervallMax[a] = max;
        }
        MindestIntervallAktiv[a] = true;
        GlobalesMinMaxBerechnen();
        UpdateScaleAreas(bits[a]);
    }
}

// True if the active minimum y interval includes zero, because autoscale then has zero in its
// range: -5 to 10 qualifies, 1 to 10 does not.
bool CnScope::YAutoscaleImmerMitNull() const {
    return MindestIntervallAktiv[1] && MindestIntervallMin[1] <= 0 && MindestIntervallMax[1] >= 0;
}

// Start and step stay, and the end follows the new count: from 0 with a step of 0.5, going from 10
// to 8 divisions moves the end from 5 to 4. A zDivisions of 0 or less leaves z as it is.
void CnScope::GitterTeilungAendern(int xDivisions, int yDivisions, int zDivisions) {
    XTeilung = xDivisions;
    YTeilung = yDivisions;
    XSkalaMax = XSkalaMin + XTeilung * XStep();
    YSkalaMax = YSkalaMin + YTeilung * YStep();
    // The panes draw with their own y scales: their ends follow the new division too.
    for (int p = 0; p < MaxPanes; ++p)
        PaneYSkalaMax[p] = PaneYSkalaMin[p] + YTeilung * YStep(p);
    if (zDivisions > 0) {
        ZTeilung = zDivisions;
        ZSkalaMax = ZSkalaMin + ZTeilung * ZStep();
    }
    for (auto& pane : Panes)
        pane->NeuMalen();
    XSkala->RechteckSetzen(XSkalaRect);
    YSkala->RechteckSetzen(YSkalaRect);
    ShowScales(zDivisions > 0 ? 7 : 3, true);
}

// Rescales y only when GlobalenYBereichBerechnen reports a real change, which spares needless
// repaints. The time stamp is renewed either way.
void CnScope::SkalaAktualisierenY() {
    if (GlobalenYBereichBerechnen()) {
        Axis y = AxisOf(2);
        y.Set(y.Divide(YDatenMin, YDatenMax));
        if (GlobaleYAchse)
            GlobaleYSkalaVerteilen();
        else
            ForEachPane(-1, [&](int p) { SetPaneY(p, y.Divide(PaneYDatenMin[p], PaneYDatenMax[p])); });
        UpdateScaleAreas(2);
        PanesTakeOverScales();
        RepaintAllPanes();
    }
    Stamped();
}

// Answers for one axis: x wins over y if both bits are set, and a mask with neither gives z.
std::pair<double, double> CnScope::Skalenbereich(int axes) const {
    if (axes & 1)
        return {XSkalaMin, XSkalaMax};
    if (axes & 2)
        return {YSkalaMin, YSkalaMax};
    return {ZSkalaMin, ZSkalaMax};
}

// Switching on overwrites the panes' own scales with the global one. Switching off keeps the pane
// scales and only refreshes the data ranges.
void CnScope::GlobaleYAchseSetzen(bool on) {
    if (on == GlobaleYAchse)
        return;
    GlobaleYAchse = on;
    if (on)
        GlobaleYSkalaVerteilen();
    else
        GlobalenYBereichBerechnen();
    YSkala->Recompute();
}

void CnScope::SkalierungUebernehmen(CnScope const* other) {
    if (!other || other == this)
        return;
    const int bits[] = {1, 2, 4};
    for (int bit : bits) {
        Axis mine = AxisOf(bit);
        // AxisOf hands out writable references and is therefore not const; only Get is called on
        // this one, so the other scope is not changed.
        Axis theirs = const_cast<CnScope*>(other)->AxisOf(bit);
        ScaleDivision s = theirs.Get();
        // Start and step come from the other scope, the division count from this one: 0 to 5 in
        // steps of 0.5 becomes 0 to 4 on a scope with 8 divisions.
        s.End = s.Start + mine.Division * s.Step();
        mine.Set(s);
    }
    GlobaleYAchse = other->GlobaleYAchse;
    PaneYSkalaMin = other->PaneYSkalaMin;
    PaneYSkalaMax = other->PaneYSkalaMax;
    PaneYPotenz = other->PaneYPotenz;
    PaneYExponent = other->PaneYExponent;
    PaneYMantisse = other->PaneYMantisse;
    AbsoluteXAchse = other->AbsoluteXAchse;
    YDauerAutoscale = other->YDauerAutoscale;
    YMindestBereich = other->YMindestBereich;
    MindestIntervallAktiv = other->MindestIntervallAktiv;
    MindestIntervallMin = other->MindestIntervallMin;
    MindestIntervallMax = other->MindestIntervallMax;
    // Without a parent window the settings are still taken over, but nothing is laid out or drawn.
    if (!Elternfenster)
        return;
    UpdateScaleAreas(7);
    PanesTakeOverScales();
    OnSize(GesamtRect);
}

void CnScope::XNullpunktSetzen(double x) {
    XNullpunkt = x;
    GlobalesMinMaxBerechnen();
    XSkala->Recompute();
}

// The axis is given as a bit, 1, 2 or 4, and other values are ignored. Seconds on x switch later
// divisions to the time-axis rule; the present scale keeps its division until it is next divided.
void CnScope::SkalaEinheitSetzen(int axis, CMeasuringUnit const& unit) {
    if (axis == 1) {
        XEinheit = unit;
        XZeitachse = unit.unit() == CMeasuringUnit::muSecond;
        XSkala->Recompute();
    } else if (axis == 2) {
        YEinheit = unit;
        YSkala->Recompute();
        if (YSkala->GetSafeHwnd())
            YSkala->Invalidate(TRUE);
    } else if (axis == 4) {
        ZEinheit = unit;
        ZSkala->Recompute();
    }
}
