#pragma once
// CIntervalStatus: the interval of size S in which a value lies (…, -2, -1, 1, 2, …), written
// to an interval object in every cycle; a band of T beyond each bound keeps the current
// interval so that a value wandering about a bound does not flicker. Main thread only.

#include "parallel-plc/ParIoModule.h"

class PLUVARENGINE_EXPORT CIntervalStatus : public CParIoModule {
    DECLARE_DYNCREATE(CIntervalStatus)
public:
    void ReadParams() override;
    void ThreadCall(void* image) override;

    int Interval() const { return m_interval; }

private:
    CParIoModule* m_value = nullptr;
    CParIoModule* m_intervalObject = nullptr;
    int m_size = 10;
    int m_tolerance = 1;
    int m_interval = 1;
    // The window in 64 bits: bounds beyond the int range stay exact.
    long long m_lower = -1;
    long long m_upper = 11;
};
