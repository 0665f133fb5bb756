#pragma once
// CDatenBoxInfo, the info box (type 3): one kind of information text of the measurements (the
// time, the serial number, an additional info of a name, a speed channel's ratio...). Each
// reference's text value is that information; the box keeps the common text of its references
// and that text read as a number.

#include "archive-presentation/data-boxes/DatenBox.h"
#include "archive-presentation/data-boxes/dRefInfoList.h"

class CGMultiValueDisplay;
class CGtrInfoStore;

class PELLION_EXPORT CDatenBoxInfo : public CDatenBox, public CdRefInfoList {
    DECLARE_DYNAMIC(CDatenBoxInfo)
public:
    // Subtype of the additional info named like the box.
    static constexpr int UntertypZusatzInfo = 6;

    CDatenBoxInfo();
    ~CDatenBoxInfo() override;

    // The base, then the module kinds of the subtype: multi-value displays for 2 to 6, curve
    // plots for 33 and 34, curve plots and arrays for 35.
    void Initialisieren(CMessungReferenzSammlung* sammlung, int typ, int untertyp) override;
    // "%d-%d"; for subtype 6 followed by "_" and the name, cut to the buffer.
    void SchluesselText(wchar_t* puffer) override;
    // The base; a new or found reference of subtypes 1 to 5, 15, 30, 44, 46 and 47 takes its
    // text from the measurement.
    CDatenReferenz* NeueReferenz(CMessungReferenz* messung, uint64_t startImFile) override;
    // Only sub-boxes count, and only with `rekursiv`.
    bool HatDatenGeladen(bool rekursiv) override;

    void TextWertSetzen(CString const& text, CDatenReferenz* referenz);
    // Subtypes 1 to 5, 15, 30, 44, 46 and 47: the reference's text becomes the measurement's own.
    void MessungsTextUebernehmen(CDatenReferenz* referenz) const;
    // The reference's text becomes the store's additional info named like the box (empty when
    // it has none); whether the store knew the name.
    bool ZusatzInfoUebernehmen(CGtrInfoStore const* speicher, CDatenReferenz* referenz);
    // zahlenWert when zahlGueltig; returns zahlGueltig.
    bool ZahlenWert(float& wert) const;
    // Names beginning with "{" and the two database versions.
    bool IstSystemInfo() const;

    // Most harmonic markers an order source draws into an array view.
    static constexpr int MaxHarmonische = 1000;

    // The text for a text box: the name first (with ": ", on a line of its own when the options
    // stack them), then per reference (mode 0), only the marked and the focused (3), or the
    // distinct texts (2).
    CString InfoAnzeigeText(int modus);
    // How often each text occurs and how many of those are not OK, sorted by text.
    void MehrwertAnzeigeBeliefern(CGMultiValueDisplay* anzeige, int flags, CString schluessel);
    // Extracted when not loaded, counted, and the statistics window shown.
    void StatistikZeigen();

    // Entry count and the first five references' texts.
    CString InfoText() override;
    // Extracted first when not evaluated; the common text.
    CString WertText() override;
    // "Evaluation..." (6001) for subtypes 2 to 6 with data.
    int KontextMenueErgaenzen(CMenu* menu) override;
    // 1 shows the statistics.
    bool KontextMenueKommando(int code) override;
    // Sorted, the info list filled from the visible references the mark bits take (1 only
    // marked, 2 only unmarked), the common text or "***", and that read as a number in the "C"
    // notation. An order source takes the number of its base order. The count taken.
    int Extrahieren(CGtrExtraktor* extraktor, int flags) override;
    int TextBoxBeliefern(CGTextBox* modul, int flags) override;
    int KeysTextBoxBeliefern(CGKeysTextBox* modul, int flags) override;
    // Ratios attach a second x scaling; an order source draws its order markers.
    int SigCurvePlotBeliefern(CGSigCurvePlot* plot, int flags, CString schluessel) override;
    // An order source's harmonics as markers.
    int ArrayVisualizerBeliefern(CGArrayVisualizer* anzeige, int flags, CString schluessel) override;
    // Multi-value displays.
    int WeiteresModulBeliefern(CGraphMod* modul, int flags, CString schluessel) override;
    // Selections in plots: marks cleared at the start, the list page shown at the end.
    long OnMessageFromGraphMod(unsigned long code, void* daten, wchar_t const* meldung, CGraphMod* modul) override;

    CString summenText;
    float zahlenWert = 0;
    bool zahlGueltig = false;
    // The box is a column of the all-infos table.
    bool inTabelle = true;
};
