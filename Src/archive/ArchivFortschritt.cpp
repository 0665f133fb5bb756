#include "archive/ArchivFortschritt.h"

#include "archive/CairnelStrings.h"

#include "file-services/FileNames.h"

namespace cairnel {
namespace {
FortschrittFenster*& FortschrittSlot() {
    static FortschrittFenster* windows = nullptr;
    return windows;
}
}  // namespace

void RegisterFortschrittFenster(FortschrittFenster* windows) { FortschrittSlot() = windows; }
FortschrittFenster* GetFortschrittFenster() { return FortschrittSlot(); }

CArchivFortschritt::CArchivFortschritt(CString const& caption, int range, int shownFrom, bool cancellable) {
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

CArchivFortschritt::~CArchivFortschritt() {
    if (m_window)
        m_window->Verschwinden();
}

void CArchivFortschritt::Schritt(int steps) {
    if (m_window)
        m_window->Inkrement(steps);
}

CString IndexFortschrittText(CString const& path) {
    CString caption;
    caption.Format(L"%s: %s", FileIO::getFileName(path).GetString(),
                   CairnelLoadString(cairnel_text::BuildingIndex).GetString());
    return caption;
}

}  // namespace cairnel
