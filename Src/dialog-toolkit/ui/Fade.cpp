/*
 * Steps an alpha value toward a target, while the caller keeps the current alpha between ticks.
 */
#include "dialog-toolkit/ui/Fade.h"

#include <algorithm>

bool CFade::Start(int current, int target, int durationMs) {
    target = std::clamp(target, 0, 255);
    if (target == current)
        return false;
    const int ticks = std::max(durationMs, kTick) / kTick;
    m_target = target;
    // From 0 to 255 in 200 ms gives 8 ticks of 31; the ninth tick lands on 255.
    m_step = (target - current) / ticks;
    return true;
}

int CFade::Tick(int current) {
    if (m_step == 0)
        return -1;
    int alpha = current + m_step;
    if ((m_step > 0 && alpha >= m_target) || (m_step < 0 && alpha <= m_target)) {
        alpha = m_target;
        m_step = 0;
    }
    return alpha;
}
