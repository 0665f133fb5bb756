/*
 * Keeps one process-wide pointer to the window factory and wraps a window from it in a scope
 * object. The constructor either opens and shows a window or leaves `m_window` null, and the other
 * operations do nothing when it is null.
 */
#include "result-views/ProgressWindow.h"

namespace ravelin {
namespace {
FortschrittFenster*& FortschrittSlot() {
    static FortschrittFenster* windows = nullptr;
    return windows;
}
}  // namespace

// The slot does not own the factory, so whoever registers it keeps it alive until null is
// registered.
void RegisterFortschrittFenster(FortschrittFenster* windows) { FortschrittSlot() = windows; }
FortschrittFenster* GetFortschrittFenster() { return FortschrittSlot(); }

CFortschrittBereich::CFortschrittBereich(CString const& caption, int range, int shownFrom, bool cancellable) {
    FortschrittFenster* windows = GetFortschrittFenster();
    if (windows == nullptr || range < shownFrom)
        return;
    m_window = windows->Neu(cancellable);
    if (!m_window)
        return;
    m_window->Beschriftung(caption);
    m_window->BereichIst(range);
    m_window->AufDenSchirm();
}

CFortschrittBereich::~CFortschrittBereich() {
    if (m_window)
        m_window->Verschwinden();
}

void CFortschrittBereich::Schritt(int steps) {
    if (m_window)
        m_window->Inkrement(steps);
}

}  // namespace ravelin
