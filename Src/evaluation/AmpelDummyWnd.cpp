/*
 * Gives the module a one-shot delay: StartTimer arms a system timer on a disabled window, and
 * OnTimer stops it before reporting back through SignalEnded.
 */
#include "evaluation/AmpelDummyWnd.h"

CAmpelDummyWnd::CAmpelDummyWnd(CAmpelTimerClient* module) : m_module(module) {
    CWnd* main = AfxGetMainWnd();
    CreateEx(0, L"AmpelModulDummyWindowClass", L"AmpelModulDummyWindow", WS_DISABLED, 0, 0, 0, 0,
             main != nullptr ? main->GetSafeHwnd() : nullptr, nullptr);
}

CAmpelDummyWnd::~CAmpelDummyWnd() = default;

void CAmpelDummyWnd::StartTimer(unsigned int milliseconds) { m_timerId = SetTimer(m_timerId, milliseconds, nullptr); }

void CAmpelDummyWnd::OnTimer(UINT_PTR id) {
    if (id != m_timerId) {
        CWnd::OnTimer(id);
        return;
    }
    // A system timer repeats until killed; killing it first keeps a period started inside
    // SignalEnded alive.
    KillTimer(id);
    ASSERT(m_module != nullptr);
    m_module->SignalEnded();
}

BEGIN_MESSAGE_MAP(CAmpelDummyWnd, CWnd)
ON_WM_TIMER()
END_MESSAGE_MAP()
