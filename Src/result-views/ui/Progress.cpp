#include "result-views/Progress.h"

// ---- Interruptible bar ----

CInterruptibleProgressBar::CInterruptibleProgressBar() { m_dialog.BereichIst(0, kRange); }

void CInterruptibleProgressBar::SetProgress(float fraction) {
    m_dialog.Fortschritt(static_cast<int>(static_cast<float>(kRange) * fraction + 0.5f));
    if (m_dialog.AbbruchGewuenscht())
        throw CUserInterruption();
}
