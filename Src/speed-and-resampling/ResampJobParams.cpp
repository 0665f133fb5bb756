#include "speed-and-resampling/ResampJobParams.h"

#include <cmath>

float SResampJobParams::AdvanceSamples() const {
    auto const n = static_cast<float>(Definition.BlockLength);
    float const b = Definition.RevsPerBlock;
    if (IsSpeedSynchronous())
        return Definition.Advance != 0 && b > 0.0f ? n * static_cast<float>(Definition.Advance) / b : n;
    if (b > 1.0f)
        return b;
    if (b > 0.0f)
        return std::round(n * b);
    return n;
}

float SResampJobParams::AdvanceFraction() const {
    float const b = Definition.RevsPerBlock;
    if (IsSpeedSynchronous())
        return Definition.Advance != 0 && b > 0.0f ? static_cast<float>(Definition.Advance) / b : 1.0f;
    if (b > 1.0f)
        return Definition.BlockLength != 0 ? b / static_cast<float>(Definition.BlockLength) : 1.0f;
    if (b > 0.0f)
        return b;
    return 1.0f;
}

wchar_t const* ResampModeName(int mode) {
    static wchar_t const* const names[] = {L"(stop)", L"Downsamp-Average", L"Normal", L"Upsampling", L"(overflow)"};
    return mode >= 0 && mode <= 4 ? names[mode] : L"?";
}

void SResampOptions::Reset() {
    MinRatio = 0.0f;
    MaxRatio = 0.0f;
    MinKind = 0;
    MaxKind = 0;
    First = true;
}

void SResampOptions::Record(float ratio, int kind) {
    if (First) {
        MinRatio = MaxRatio = ratio;
        MinKind = MaxKind = kind;
        First = false;
        return;
    }
    if (ratio < MinRatio)
        MinRatio = ratio;
    if (ratio > MaxRatio)
        MaxRatio = ratio;
    if (kind < MinKind)
        MinKind = kind;
    if (kind > MaxKind)
        MaxKind = kind;
}
