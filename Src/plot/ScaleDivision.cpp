/*
 * Chooses round axis steps for a range and moves them up or down a ladder of mantissas when
 * zooming. Divide scales the span by tens into a band, and the mantissa function picks the step
 * from what remains; normal and time axes differ only in band and thresholds. Start, End, Power,
 * Exponent and Mantissa must change together, as the step is Power times Mantissa.
 */
#include "plot/ScaleDivision.h"

#include <cmath>

namespace traceon {

namespace {

struct Band {
    double Low;  // normalised span stays within [Low, High)
    double High;
};

double NormalMantissa(double r) {
    if (r > 60)
        return 8;
    if (r > 50)
        return 6;
    if (r > 30)
        return 5;
    if (r > 20)
        return 3;
    if (r > 15)
        return 2;
    if (r > 10)
        return 1.5;
    return 1;
}

double TimeMantissa(double r) {
    if (r > 50)
        return 6;
    if (r > 40)
        return 5;
    if (r > 30)
        return 4;
    if (r > 20)
        return 3;
    if (r > 12)
        return 2;
    if (r > 10)
        return 1.2;
    return 1;
}

ScaleDivision Divide(double min, double max, int divisions, Band band, double (*mantissa)(double)) {
    ScaleDivision s;
    double r = max - min;
    if (r <= 0)
        r = divisions - 1;
    // The rules below are for ten divisions.
    if (divisions != 10)
        r = r * 10 / divisions;
    // The exponent limits end these loops for an infinite or zero r, which no scaling brings into
    // the band.
    while (r >= band.High && s.Exponent < 100) {
        s.Power *= 10;
        ++s.Exponent;
        r /= 10;
    }
    while (r < band.Low && s.Exponent > -100) {
        s.Power /= 10;
        --s.Exponent;
        r *= 10;
    }
    // For 0 to 45 in 6 divisions r is 75, so the mantissa is 8 and the scale runs from 0 to 48.
    s.Mantissa = mantissa(r);
    const double step = s.Step();
    s.Start = std::trunc(min / step) * step;
    // trunc rounds towards zero, so a negative minimum needs one step more: -5 with step 10 starts
    // at -10.
    if (min < 0)
        s.Start -= step;
    if (r == 0)
        s.Start -= step;
    s.End = s.Start + divisions * step;
    return s;
}

// Rungs of a ladder in ascending order; zooming out past the top starts the next power at 1.
struct Ladder {
    const double* Rungs;
    int Count;
};

// Both ladders must begin at 1, the value MoveRung sets when it passes the top.
constexpr double NormalRungs[] = {1, 1.5, 2, 3, 5, 6, 8};
constexpr double TimeRungs[] = {1, 1.2, 2, 3, 4, 5, 6};

void MoveRung(ScaleDivision& s, bool up, Ladder ladder) {
    const double top = ladder.Rungs[ladder.Count - 1];
    if (up) {
        if (s.Mantissa >= top) {
            s.Mantissa = 1;
            s.Power *= 10;
            ++s.Exponent;
            return;
        }
        // The first rung above the one the mantissa reaches.
        for (int i = ladder.Count - 2; i >= 0; --i)
            if (s.Mantissa >= ladder.Rungs[i]) {
                s.Mantissa = ladder.Rungs[i + 1];
                return;
            }
        s.Mantissa = ladder.Rungs[1];
        return;
    }
    for (int i = ladder.Count - 1; i >= 1; --i)
        if (s.Mantissa >= ladder.Rungs[i]) {
            s.Mantissa = ladder.Rungs[i - 1];
            return;
        }
    // Reached from mantissa 1: on the normal ladder a step of 10 becomes 8.
    s.Mantissa = top;
    s.Power *= 0.1;
    --s.Exponent;
}

}  // namespace

ScaleDivision SkalenteilungBerechnen(double min, double max, int divisions) {
    return Divide(min, max, divisions, {8, 80}, NormalMantissa);
}

ScaleDivision SkalenteilungBerechnenZeitachse(double min, double max, int divisions) {
    return Divide(min, max, divisions, {6, 60}, TimeMantissa);
}

double RoundToStep(double position, double step) {
    double start = std::trunc(position / step + 0.5) * step;
    if (position < 0)
        start -= step;
    return start;
}

void ZoomScaleStep(ScaleDivision& scale, int divisions, bool zoomOut, double centre, bool centring, bool timeLadder) {
    MoveRung(scale, zoomOut, timeLadder ? Ladder{TimeRungs, 7} : Ladder{NormalRungs, 7});
    // Taken after the move, so centring uses the new width: centre 50 with ten steps of 10 starts
    // at 0.
    const double step = scale.Step();
    const double s = centring ? centre - divisions * step / 2 : scale.Start;
    scale.Start = RoundToStep(s, step);
    scale.End = scale.Start + divisions * step;
}

}  // namespace traceon
