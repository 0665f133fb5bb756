#include "plot/ScaleLabels.h"

#include "Fundrel/DateTimeFormat.h"

#include <cmath>
#include <cwchar>

namespace {

constexpr int TextLength = 128;
constexpr wchar_t ThinSpace = L'\u2009';

}  // namespace

int SkalenFaktorBestimmen(int exponent, double mantissa, double& factor, int& thousands, bool timeAxis) {
    factor = 1.0;
    thousands = 0;
    int decimals = exponent < 0 ? -exponent : 0;
    if (!timeAxis) {
        struct Level {
            int Threshold;
            double Factor;
            int Thousands;
        };
        static constexpr Level levels[] = {{12, 1e12, 4}, {9, 1e9, 3}, {6, 1e6, 2}, {3, 1e3, 1}};
        bool scaled = false;
        for (const Level& s : levels) {
            if (decimals >= s.Threshold) {
                factor = s.Factor, thousands = -s.Thousands, decimals -= s.Threshold;
                scaled = true;
                break;
            }
        }
        for (const Level& s : levels) {
            if (scaled || exponent < s.Threshold)
                continue;
            factor = 1.0 / s.Factor, thousands = s.Thousands;
            break;
        }
    }
    // 1.5 and 1.2 need a decimal wherever the shown step is 1.5 or 1.2 times a power of ten of
    // at most 1: the exponent is not positive or the factor brings it back to 0 (up to 10^12).
    if (mantissa == 1.5 || mantissa == 1.2) {
        if (exponent <= 0 || (exponent % 3 == 0 && exponent <= 12))
            ++decimals;
    }
    return decimals;
}

wchar_t* ZahlFormatieren(double value, wchar_t* text, int decimals, wchar_t const* suffix) {
    if (!suffix)
        suffix = L"";
    if (decimals > 0) {
        std::swprintf(text, TextLength, L"%*.*f", decimals + 3, decimals, value);
        // A value a hair below 0 (a start moved step by step) reads 0, never "-0.0".
        if (std::isfinite(value) && value < 0 && !std::wcspbrk(text, L"123456789"))
            std::swprintf(text, TextLength, L"%*.*f", decimals + 3, decimals, 0.0);
        const size_t used = std::wcslen(text);
        std::swprintf(text + used, TextLength - used, L"%ls", suffix);
        return text;
    }
    // Not finite, or beyond a 64-bit integer: the plain figure, never a wrapped one.
    if (!std::isfinite(value) || std::fabs(value) >= 9.2e18) {
        std::swprintf(text, TextLength, L"%.0f%ls", value, suffix);
        return text;
    }
    // Rounded, not truncated: 29.9999 is the tick 30.
    // One thin space before the last three digits, for positive values only.
    const long long n = std::llround(value);
    if (n > 10000)
        std::swprintf(text, TextLength, L"%lld%lc%03lld%ls", n / 1000, static_cast<wint_t>(ThinSpace), n % 1000,
                      suffix);
    else
        std::swprintf(text, TextLength, L"%lld%ls", n, suffix);
    return text;
}

wchar_t* ZeitFormatieren(double seconds, wchar_t* text, int decimals, wchar_t const* suffix, double range) {
    const wchar_t* time =
        DateTimeFormat::SecondsToDHMS(seconds, static_cast<unsigned>(decimals < 0 ? 0 : decimals), range);
    std::swprintf(text, TextLength, L"%ls%ls", time ? time : L"", suffix ? suffix : L"");
    return text;
}
