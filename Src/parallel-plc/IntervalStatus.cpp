/*
 * Follows a value with a sliding window of the interval size plus the tolerance on both sides.
 * ReadParams sets the window for interval 1, and each ThreadCall shifts window and interval number
 * together only when the value has left the window.
 */
#include "parallel-plc/IntervalStatus.h"

#include "Bellcove/ResourceSea.h"

#include <algorithm>
#include <climits>

IMPLEMENT_DYNCREATE(CIntervalStatus, CParIoModule)

void CIntervalStatus::ReadParams() {
    CString name;
    if (ReadText(L"_ValueObject", name, kObjectNameChars))
        m_value = FindParIoModule(name);
    name.Empty();
    if (ReadText(L"_IntervalObject", name, kObjectNameChars))
        m_intervalObject = FindParIoModule(name);
    CResourceSea* sea = Image()->ConfigurationSea();
    sea->LookupInt(lookup::readonly, Name() + L"_Params", m_size, 0);
    sea->LookupInt(lookup::readonly, Name() + L"_Params", m_tolerance, 1);
    if (m_value == nullptr)
        Report(L": No ValueObject defined\n");
    if (m_intervalObject == nullptr)
        Report(L": No IntervalObject defined\n");
    if (m_size == 0)
        Report(L": Invalid Interval Size of 0!\n");
    else if (static_cast<long long>(m_size) < 5LL * m_tolerance)
        Report(L": Bound Tolerance must be less than 1/5 of Interval Size!\n");
    m_lower = -static_cast<long long>(m_tolerance);
    m_upper = static_cast<long long>(m_size) + m_tolerance;
    m_interval = 1;
}

void CIntervalStatus::ThreadCall(void*) {
    // ReadParams only reports a bad configuration; this test keeps it from reaching the divisions
    // by m_size below.
    if (m_size <= 0 || static_cast<long long>(m_size) < 5LL * m_tolerance || m_value == nullptr ||
        m_intervalObject == nullptr)
        return;
    long long const v = m_value->GetValue();
    // A jump over many intervals is followed in one step rather than bound by bound.
    if (v < m_lower) {
        long long const steps = (m_lower - v + m_size - 1) / m_size;
        m_lower -= steps * m_size;
        m_upper -= steps * m_size;
        long long interval = m_interval - steps;
        // There is no interval 0, so crossing it costs one more: one step down from 1 gives -1.
        if (m_interval > 0 && interval <= 0)
            --interval;
        m_interval = static_cast<int>(std::max<long long>(interval, INT_MIN));
    } else if (v > m_upper) {
        // The division rounds up to whole intervals. With size 10, tolerance 1 and window -1 to
        // 11, the value 25 gives (25 - 11 + 9) / 10 = 2 steps, hence window 19 to 31 and interval
        // 3.
        long long const steps = (v - m_upper + m_size - 1) / m_size;
        m_lower += steps * m_size;
        m_upper += steps * m_size;
        long long interval = m_interval + steps;
        if (m_interval < 0 && interval >= 0)
            ++interval;
        m_interval = static_cast<int>(std::min<long long>(interval, INT_MAX));
    }
    m_intervalObject->SetValue(m_interval);
}
