#include "archive/ArchivFortschritt.h"

namespace cairnel {
namespace {
FortschrittFenster*& FortschrittSlot() {
    static FortschrittFenster* windows = nullptr;
    return windows;
}
}  // namespace

void RegisterFortschrittFenster(FortschrittFenster* windows) { FortschrittSlot() = windows; }
FortschrittFenster* GetFortschrittFenster() { return FortschrittSlot(); }

CArchivFortschritt::CArchivFortschritt(CString const& caption, int range, int shownFrom) {
    FortschrittFenster* windows = GetFortschrittFenster();
    if (windows == nullptr || range < shownFrom)
        return;
    m_window = windows->Neu();
    if (!m_window)
        return;
    m_window->Beschriftung(caption);
    m_window->BereichIst(range);
    m_window->AufDenSchirm();
}

CArchivFortschritt::~CArchivFortschritt() {
    if (m_window)
        m_window->Verschwinden();
}

void CArchivFortschritt::Schritt(int steps) {
    if (m_window)
        m_window->Inkrement(steps);
}

}  // namespace cairnel
