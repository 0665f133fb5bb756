#pragma once
// The hook through which the library's window library (PellionUi) reaches windows: the entries
// of a data box's context menu, the display-options sheet, the progress bar, the modules fed
// with data and the combo boxes of callers. PellionUi registers its implementation when it
// loads. Without one, a call that needs a window reports on the output window and does nothing.
// Main thread only.

#include "archive-presentation/PellionExport.h"

#include "platform/core/CString.h"

#include <functional>
#include <vector>

class CComboBox;
class CContainerProgress;
class CDatenBox;
class CDarstellOptionen;
class CDatenBoxEzakewe;
class CEzakeweAuswertungFenster;
class CGArrayVisualizer;
class CGnScope;
class CGraphMod;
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

// A marker of an array section: its position, label and colour index.
struct PELLION_EXPORT SchnittMarke {
    float x = 0.0f;
    CString text;
    int farbe = 0;
};

// One item of a caller's combo box: its text and its item data (null for none).
struct PELLION_EXPORT KombiEintrag {
    CString text;
    void* daten = nullptr;
};

// The position of the first item whose text begins with `text`, compared without regard to case
// as a combo box's own search does; -1 for an empty text or when none does.
PELLION_EXPORT int KombiAuswahl(std::vector<KombiEintrag> const& eintraege, CString const& text);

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
    // An array view's markers replaced by order markers at the positions, in that colour.
    virtual void ArrayMarkerSetzen(CGArrayVisualizer* modul, std::vector<float> const& positionen, unsigned long farbe);
    // A caller's combo box emptied and given the items in order, then item `auswahl` (a position
    // in `eintraege`) selected; -1 selects nothing.
    virtual void KombiFuellen(CComboBox* combo, std::vector<KombiEintrag> const& eintraege, int auswahl);
    // The text put on the clipboard; false when it could not be (here: no clipboard).
    virtual bool TextInDieZwischenablage(CString const& text);
    // The extraction assistant shown modally for a limit-curve box; IDOK, IDCANCEL, or 0 here.
    virtual int ExtraktionsAssistentZeigen(CDatenBox* box);
    // A menu entry found by its identifier checked or unchecked.
    virtual void CheckMenuEntry(CMenu* menu, unsigned id, bool check);
    // An array view given "PlotArrayAndLimits" with the data array and the limit array or null,
    // processed at once.
    virtual void ArrayMitGrenzenZeigen(CGArrayVisualizer* modul, CSigCurveArray* daten, CSigCurveArray* grenzen);
    // The z-section plot of an array section exporter: its markers of the section's source
    // removed, then the marks entered.
    virtual void SchnittMarkenSetzen(CGraphMod* exporter, std::vector<SchnittMarke> const& marken);
    // A single-value box's evaluation window, owned by the caller; null when there is none.
    virtual CEzakeweAuswertungFenster* EzakeweAuswertungErzeugen(CDatenBoxEzakewe* box);
};

// Registers the implementation (null removes it).
PELLION_EXPORT void RegisterPellionWindows(PellionWindows* windows);
PELLION_EXPORT PellionWindows* GetPellionWindows();
// A null combo box does nothing; without the window library it is reported (`what`).
PELLION_EXPORT void KombiFuellen(CComboBox* combo, std::vector<KombiEintrag> const& eintraege, CString const& auswahl,
                                 wchar_t const* what);
// The registered implementation, or null after reporting that `what` needs the window library.
PELLION_EXPORT PellionWindows* PellionWindowsOrReport(wchar_t const* what);

}  // namespace pellion
