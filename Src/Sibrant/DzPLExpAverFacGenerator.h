#pragma once
// Weights of an exponential average that starts up from its first value: the n-th value added
// gets 1 - factor, the old average the factor; until the time constant is reached the weights
// follow the running mean of the values so far.

#include <cstdint>
#include "Sibrant/SibrantExport.h"

class SIBRANT_EXPORT CExpAverFacGenerator {
public:
    CExpAverFacGenerator() = default;
    CExpAverFacGenerator(long time, long timeScale) {
        SetTime(time);
        SetTimeScale(timeScale);
    }

    // Both are 32-bit: larger values are held as the largest one.
    void SetTime(long t) { m_time = t < 0 ? 0 : Held(t); }
    void SetTimeScale(long s) { m_timeScale = s < 0 ? 10000 : Held(s); }
    void ResetTime() { m_time = 0; }
    long GetTime() const { return m_time; }
    long GetTimeScale() const { return m_timeScale; }

    // Counts on while the average has not yet become stationary (45 time constants).
    void TimeStep() {
        if (static_cast<int64_t>(m_time) < 45 * static_cast<int64_t>(m_timeScale) && m_time < INT32_MAX)
            ++m_time;
    }
    long operator++() {
        TimeStep();
        return m_time;
    }
    long operator++(int) {
        long const old = m_time;
        TimeStep();
        return old;
    }

    float CurrentFactor() const { return GetFactor(static_cast<long>(m_time), static_cast<long>(m_timeScale)); }
    float CurrentCorrFactor() const { return GetCorrFactor(m_time, m_timeScale); }

    static float GetFactor(long n, double tau);
    static float GetFactor(long n, long tau) { return GetFactor(n, static_cast<double>(tau)); }
    static float GetFactor(long n, unsigned int tau) { return GetFactor(n, static_cast<double>(tau)); }
    static float GetCorrFactor(long n, long tau);

private:
    static int32_t Held(long v) { return v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v); }

    int32_t m_time = 1;
    int32_t m_timeScale = 10000;
};
