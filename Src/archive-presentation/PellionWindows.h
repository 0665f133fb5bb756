#pragma once
// The hook through which the library's window library (PellionUi) reaches windows: the entries
// of a data box's context menu, the display-options sheet and the progress bar. PellionUi registers its implementation when it loads. Without
// one, a call that needs a window reports on the output window and does nothing. Main thread
// only.

#include "archive-presentation/PellionExport.h"

#include "platform/core/CString.h"

#include <functional>
#include <vector>

class CContainerProgress;
class CDarstellOptionen;
class CGArrayVisualizer;
class CGnScope;
class CMenu;
class CSigCurveArray;
class CSignal;
class CWnd;

namespace pellion {

// What a spectrogram module is given: the colours of its three sections (data, limit, third),
// the further spectrograms, the data array with its limit array or null, and the z position of
// the section to cut, when there is one.
struct PELLION_EXPORT SpektrogrammLieferung {
    int schnittFarben[3] = {0, 0, 0};
    std::vector<CSigCurveArray*> weitere;
    CSigCurveArray* daten = nullptr;
    CSigCurveArray* grenzen = nullptr;
    bool mitSchnitt = false;
    float schnitt = 0.0f;
};

class PELLION_EXPORT PellionWindows {
public:
    virtual ~PellionWindows() = default;

    // Context-menu entries: the number of entries, an entry inserted by position before
    // `position` (-1 appends), and an entry found by its identifier greyed.
    virtual int MenuCount(CMenu* menu) = 0;
    virtual void InsertMenuEntry(CMenu* menu, int position, unsigned id, CString const& text) = 0;
    virtual void DisableMenuEntry(CMenu* menu, unsigned id) = 0;
    // The display-options sheet, modal, first showing page optionen.startSeite; confirmed, it
    // writes the pages' controls into `optionen`. IDOK or IDCANCEL.
    virtual int DarstellOptionenZeigen(CDarstellOptionen& optionen, CWnd* eltern) = 0;
    // Runs the work under an interruptible progress bar, with the bar's progress container;
    // the work's result. A cancel reaches the caller as the work's CUserInterruption.
    virtual int MitFortschrittsbalken(std::function<int(CContainerProgress*)> const& arbeit) = 0;
    // A scope's source: registered when `id` is below 1, else emptied; the entries entered in
    // order and the module redrawn. The id used (below 1 when none could be had).
    virtual int ScopeBeliefern(CGnScope* scope, int id, std::vector<CSignal*> const& eintraege);
    // A spectrogram: its further spectrograms restarted, the section colours set, the further
    // ones handed over, "PlotArrayAndLimits" with the pair and, with a section, "SetZSection".
    virtual void SpektrogrammBeliefern(CGArrayVisualizer* modul, SpektrogrammLieferung const& lieferung);
};

// Registers the implementation (null removes it).
PELLION_EXPORT void RegisterPellionWindows(PellionWindows* windows);
PELLION_EXPORT PellionWindows* GetPellionWindows();
// The registered implementation, or null after reporting that `what` needs the window library.
PELLION_EXPORT PellionWindows* PellionWindowsOrReport(wchar_t const* what);

}  // namespace pellion
