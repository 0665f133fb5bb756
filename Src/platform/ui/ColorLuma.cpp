/*
 * Converts colours between RGB and hue, luminance and saturation in integer arithmetic, adding
 * half the divisor in most divisions to round to nearest. ColorAdjustLuma goes through both
 * conversions: it splits the colour, moves the luminance and builds the colour again with hue and
 * saturation kept. HueToRgb serves the way back, giving one channel per call.
 */
#include "platform/ui/ColorLuma.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kHlsMax = 240;
constexpr int kRgbMax = 255;

int HueToRgb(int n1, int n2, int hue) {
    // Callers shift the hue by a third of the circle, so it can leave the range by one turn: -80
    // becomes 160.
    if (hue < 0)
        hue += kHlsMax;
    if (hue > kHlsMax)
        hue -= kHlsMax;
    if (hue < kHlsMax / 6)
        return n1 + ((n2 - n1) * hue + kHlsMax / 12) / (kHlsMax / 6);
    if (hue < kHlsMax / 2)
        return n2;
    if (hue < kHlsMax * 2 / 3)
        return n1 + ((n2 - n1) * (kHlsMax * 2 / 3 - hue) + kHlsMax / 12) / (kHlsMax / 6);
    return n1;
}

}  // namespace

void ColorRGBToHLS(COLORREF clrRGB, WORD* pwHue, WORD* pwLuminance, WORD* pwSaturation) {
    const int r = GetRValue(clrRGB);
    const int g = GetGValue(clrRGB);
    const int b = GetBValue(clrRGB);
    const int maxC = std::max({r, g, b});
    const int minC = std::min({r, g, b});
    const int lum = ((maxC + minC) * kHlsMax + kRgbMax) / (2 * kRgbMax);
    // Greys have no hue of their own; they report 160 with saturation 0.
    int hue = kHlsMax * 2 / 3;
    int sat = 0;
    if (maxC != minC) {
        const int diff = maxC - minC;
        sat = lum <= kHlsMax / 2 ? (diff * kHlsMax + (maxC + minC) / 2) / (maxC + minC)
                                 : (diff * kHlsMax + (2 * kRgbMax - maxC - minC) / 2) / (2 * kRgbMax - maxC - minC);
        const int rDelta = ((maxC - r) * (kHlsMax / 6) + diff / 2) / diff;
        const int gDelta = ((maxC - g) * (kHlsMax / 6) + diff / 2) / diff;
        const int bDelta = ((maxC - b) * (kHlsMax / 6) + diff / 2) / diff;
        // The largest channel picks the sector. Pure red has rDelta 0 and the other two 40, giving
        // hue 0; pure green gives 80 + 40 - 40 = 80.
        if (r == maxC)
            hue = bDelta - gDelta;
        else if (g == maxC)
            hue = kHlsMax / 3 + rDelta - bDelta;
        else
            hue = kHlsMax * 2 / 3 + gDelta - rDelta;
        if (hue < 0)
            hue += kHlsMax;
        if (hue > kHlsMax)
            hue -= kHlsMax;
    }
    if (pwHue)
        *pwHue = static_cast<WORD>(hue);
    if (pwLuminance)
        *pwLuminance = static_cast<WORD>(lum);
    if (pwSaturation)
        *pwSaturation = static_cast<WORD>(sat);
}

COLORREF ColorHLSToRGB(WORD wHue, WORD wLuminance, WORD wSaturation) {
    const int lum = std::min<int>(wLuminance, kHlsMax);
    const int sat = std::min<int>(wSaturation, kHlsMax);
    if (sat == 0) {
        const int grey = lum * kRgbMax / kHlsMax;
        return RGB(grey, grey, grey);
    }
    const int n2 = lum <= kHlsMax / 2 ? (lum * (kHlsMax + sat) + kHlsMax / 2) / kHlsMax
                                      : lum + sat - ((lum * sat) + kHlsMax / 2) / kHlsMax;
    // n1 and n2 are the lowest and highest channel levels. Hue 0, luminance 120 and saturation 240
    // give n2 = 240 and n1 = 0, which comes out as RGB(255, 0, 0).
    const int n1 = 2 * lum - n2;
    auto channel = [&](int hue) {
        return std::clamp((HueToRgb(n1, n2, hue) * kRgbMax + kHlsMax / 2) / kHlsMax, 0, kRgbMax);
    };
    const int hue = wHue;
    return RGB(channel(hue + kHlsMax / 3), channel(hue), channel(hue - kHlsMax / 3));
}

COLORREF ColorAdjustLuma(COLORREF clrRGB, int n, BOOL fScale) {
    // Returns the exact colour, without the rounding of a round trip.
    if (n == 0)
        return clrRGB;
    WORD hue = 0;
    WORD lum = 0;
    WORD sat = 0;
    ColorRGBToHLS(clrRGB, &hue, &lum, &sat);
    int next = lum;
    // From luminance 180 with n = 500, scaling adds half of the remaining 60 and gives 210;
    // without scaling 120 is added, and 300 is clamped to 240.
    if (fScale)
        next += n > 0 ? (n * (kHlsMax - lum)) / 1000 : (n * lum) / 1000;
    else
        next += n * kHlsMax / 1000;
    next = std::clamp(next, 0, kHlsMax);
    return ColorHLSToRGB(hue, static_cast<WORD>(next), sat);
}
