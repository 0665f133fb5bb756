#include "Sibrant/DzPLExpAverFacGenerator.h"

#include <cmath>

float CExpAverFacGenerator::GetFactor(long n, double tau) {
    if (tau <= 0.0 || n <= 1)
        return 0.0f;
    double const e = std::exp(-1.0 / tau);
    double const q = static_cast<double>(n) / tau;
    if (q > 45.0)
        return static_cast<float>(e);
    if (tau >= 10000.0)
        return static_cast<float>(static_cast<double>(n - 1) / static_cast<double>(n));
    return static_cast<float>(1.0 / ((1.0 - e) / (e - std::exp(-q)) + 1.0));
}

float CExpAverFacGenerator::GetCorrFactor(long n, long tau) {
    if (tau <= 0 || n <= 1)
        return 1.0f;
    double const t = static_cast<double>(tau);
    double const e = std::exp(-1.0 / t);
    double const q = static_cast<double>(n) / t;
    if (q > 45.0)
        return static_cast<float>((1.0 + e) / (2.0 * e));
    if (tau >= 10000)
        return static_cast<float>(static_cast<double>(n) / static_cast<double>(n - 1));
    return static_cast<float>((1.0 + e) * (1.0 - std::exp(-q)) / (2.0 * (e - std::exp(-q))));
}
