#include "result-views/Progress.h"

#include <algorithm>
#include <climits>
#include <cmath>

// ---- Interruptible bar ----

CInterruptibleProgressBar::CInterruptibleProgressBar() { m_dialog.BereichIst(0, kRange); }

void CInterruptibleProgressBar::SetProgress(float fraction) {
    // A NaN or infinite fraction leaves the bar; a huge one ends at the int range, which the
    // dialog clamps to its own.
    if (std::isfinite(fraction)) {
        const double position = static_cast<double>(static_cast<float>(kRange) * fraction + 0.5f);
        m_dialog.Fortschritt(
            static_cast<int>(std::clamp(position, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX))));
    }
    if (m_dialog.AbbruchGewuenscht())
        throw CUserInterruption();
}
