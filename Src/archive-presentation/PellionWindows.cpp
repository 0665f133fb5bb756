/*
 * Keeps one process-wide pointer to the window implementation and passes combo box contents on to
 * it. Callers go through PellionWindowsOrReport, which warns and returns null while nothing is
 * registered, so they have to test the result. The methods with a body here are optional for an
 * implementation: unless overridden they do nothing and answer 0, false or null.
 */
#include "archive-presentation/PellionWindows.h"

#include "Bellcove/PrWin.h"

#include <atomic>

namespace pellion {

namespace {

// A local static is set up on first use, so registering works even while other static objects are
// still being constructed.
std::atomic<PellionWindows*>& RegisteredPellionWindows() {
    static std::atomic<PellionWindows*> windows{nullptr};
    return windows;
}

}  // namespace

// An implementation without modules of the window library's kinds feeds none.
int PellionWindows::ScopeBeliefern(CGnScope*, int, std::vector<CSignal*> const&) { return 0; }

void PellionWindows::SpektrogrammBeliefern(CGArrayVisualizer*, SpektrogrammLieferung const&) {}

void PellionWindows::ArrayMarkerSetzen(CGArrayVisualizer*, std::vector<float> const&, unsigned long) {}

void PellionWindows::KombiFuellen(CComboBox*, std::vector<KombiEintrag> const&, int) {}

bool PellionWindows::TextInDieZwischenablage(CString const&) { return false; }

int PellionWindows::ExtraktionsAssistentZeigen(CDatenBox*) { return 0; }

void PellionWindows::CheckMenuEntry(CMenu*, unsigned, bool) {}

void PellionWindows::ArrayMitGrenzenZeigen(CGArrayVisualizer*, CSigCurveArray*, CSigCurveArray*) {}

void PellionWindows::SchnittMarkenSetzen(CGraphMod*, std::vector<SchnittMarke> const&) {}
CEzakeweAuswertungFenster* PellionWindows::EzakeweAuswertungErzeugen(CDatenBoxEzakewe*) { return nullptr; }

int KombiAuswahl(std::vector<KombiEintrag> const& eintraege, CString const& text) {
    // Without this test an empty text would match the first item, as each text begins with it.
    if (text.IsEmpty())
        return -1;
    CString gesucht(text);
    gesucht.MakeLower();
    for (size_t i = 0; i < eintraege.size(); ++i) {
        // An item shorter than the search text is compared whole and cannot match. Searching "ab"
        // in "Haus", "Abend", "Abt" gives 1, the first hit.
        CString anfang = eintraege[i].text.Left(gesucht.GetLength());
        anfang.MakeLower();
        if (anfang == gesucht)
            return static_cast<int>(i);
    }
    return -1;
}

void KombiFuellen(CComboBox* combo, std::vector<KombiEintrag> const& eintraege, CString const& auswahl,
                  wchar_t const* what) {
    if (combo == nullptr)
        return;
    if (PellionWindows* windows = PellionWindowsOrReport(what))
        windows->KombiFuellen(combo, eintraege, KombiAuswahl(eintraege, auswahl));
}

// Only the pointer is stored and a previous one is replaced; the implementation stays its owner's
// and must be deregistered with null before it is destroyed.
void RegisterPellionWindows(PellionWindows* windows) { RegisteredPellionWindows() = windows; }

PellionWindows* GetPellionWindows() { return RegisteredPellionWindows().load(); }

PellionWindows* PellionWindowsOrReport(wchar_t const* what) {
    PellionWindows* windows = GetPellionWindows();
    if (windows == nullptr)
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s: no window library loaded (PellionUi)\n", what);
    return windows;
}

}  // namespace pellion
