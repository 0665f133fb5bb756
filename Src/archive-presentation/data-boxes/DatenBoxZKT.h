#pragma once
// CDatenBoxZKT, the box of one measured quantity's curves and limits: a grouping level (subtype
// 0) or a leaf of spectra (7), curves (8), spectrograms (9), gear-shift forces (10) or curves of
// the second kind (11): its key texts, plot title and legends, and the fetch of one
// measurement's curve and limit from its archive.

#include "archive-presentation/data-boxes/DatenBox.h"

#include "legacy/SigCurveList.h"

#include "Sibrant/SigPairsList.h"

#include <cstdint>

class CKurvenLernWerkzeug;
class CSigCurveArray;
class CSigCurveExt;
class CSigPairs;
class CSignal;

class PELLION_EXPORT CDatenBoxZKT : public CDatenBox {
    DECLARE_DYNAMIC(CDatenBoxZKT)
public:
    // The appended part of the key text holds at most this many characters.
    static constexpr int SchluesselTexteLaenge = 200;

    CDatenBoxZKT();
    ~CDatenBoxZKT() override;

    // "%d-%d" of type and subtype, then "_mode_channel_location" and "_parameter" when that is
    // not empty, blanks made "_"; the appended part is cut to SchluesselTexteLaenge - 1.
    void SchluesselText(wchar_t* puffer) override;
    // "name mode location channel".
    CString BeschreibungText() override;

    // Stores the five texts (null empties one), makes the quinter from the six key texts and
    // clears ausgewertet.
    void TexteSetzen(wchar_t const* mode, wchar_t const* instrument, wchar_t const* channel, wchar_t const* location,
                     wchar_t const* parameter);
    // Every non-null text equals its key text exactly.
    bool PasstZuTexten(wchar_t const* mode, wchar_t const* instrument, wchar_t const* channel, wchar_t const* location,
                       wchar_t const* parameter) const;

    // One measurement's data for subtypes 7 and 8, read from the store datenQuinter names in the
    // archive the presentation names for the measurement. The extractor's archive is reused while
    // it is the one this extractor last opened for a fetch; another archive is opened in its
    // place. The objects handed back belong to the store and live until its next read. With a
    // null extractor every extractor's kept archive is forgotten. An exception of the reader closes
    // the archive and passes on. Subtype 10 reports
    // "Unbekannter Subtyp in CDatenBoxZKT::DatenBeschaffen()!", as does any other without a store.
    bool DatenBeschaffen(CGtrExtraktor* extraktor, CDatenReferenz* referenz, CSigCurveExt** kurve,
                         CSigCurveExt** grenze, CSigPairs** paare, CSigPairs** grenzPaare);

    // The title of the box's plots: the path name. Spectra (a level "SpecReport" or "SpecProtocol"
    // under a limit-curve box standing for that box): with the curve name in the title (legend bit
    // 0x400) the curve name when there is one. Curves with that bit: "mode / channel / location"
    // and " / parameter" when that is not empty.
    CString PlotTitel() const;

    // The legend of a measurement's curve by the legend bits, each part followed by a blank:
    // 1 the channel (for a measurement of the second kind the signal's name), 0x20 the box's
    // name, 2 serial number, 4 time, 8 type, 0x10 test bench, then 0x40 the additional
    // information named in the options, without a blank. Empty without options.
    CString KurvenLegende(CMessungReferenz const* messung, CSignal const* signal) const;

    // One measurement's arrays for subtype 9, always from a freshly opened archive that is closed
    // again: into `ziel` (true when it holds curves), or, without, into datenArray and grenzArray
    // (the first limit row in grenzFarbe, zusatzMerker set), both named by the legend bits with
    // the plot title for bit 1; true when datenArray holds curves.
    bool ArrayDatenBeschaffen(CGtrExtraktor* extraktor, CDatenReferenz* referenz, CSigCurveArray* ziel);
    // Curves of the second kind have no store: false.
    bool Kurve2Beschaffen(CGtrExtraktor* extraktor, CDatenReferenz* referenz);

    // Sorts the references, reads every visible reference's curve, point list and limits (flag 1
    // only marked, flag 2 only unmarked measurements; 0x10 keeps the earlier curves and point
    // lists), colours them and builds the arrays; spectrogram boxes read the focus measurement's
    // arrays and, when all measurements are to be loaded, the others' into the pool. 0x20 on
    // loaded data only recolours; 0x40 on evaluated spectrograms takes the evaluation. The count
    // read; -1 when none was read and the filter left some out. The archive is closed after.
    int Extrahieren(CGtrExtraktor* extraktor, int flags) override;
    // The focus measurement's point list above its limit polygon or limit curve, or its curve
    // above its limit curve; a value at its limit keeps it, a value not finite breaks it.
    bool GrenzeVerletzt() override;

    // Colours and states after marks or focus changed (flag 8: sorted anew, the lists following
    // the new order); the number of references handled, -1 when the filter left out all.
    int FarbenNachfuehren(int flags);
    // The curves as rows of datenArray, their limits (or the curves) as rows of grenzArray, all
    // of the longest curve's length; rows placed by measurement time with the time axis option.
    bool KurvenArraysBilden();
    bool KurvenArraysAuffrischen();
    bool ArraysInDieListen();
    // At least `anzahl` pool arrays; none in use.
    void ArrayVorratAnlegen(unsigned anzahl);

    // The entries of one measurement; the limit entry (null when missing) is looked up only when a
    // place for it is given.
    bool KurvenZurMessung(CMessungReferenz const* messung, CSigCurveExt** kurve, CSigCurveExt** grenze) const;
    bool PaareZurMessung(CMessungReferenz const* messung, CSigPairs** paare, CSigPairs** grenzPaare) const;

    // Enters the entries under the box's source id for the module's key (registered when it has
    // none, unless flag 0x20 asks only to refresh; its earlier entries reset unless flag 0x10):
    // curves, then point lists, each normal ungrouped, normal grouped, marked, focus; with flag 4
    // and without 0x40 the limits (polygons when there are, else limit curves; with 0x100 only
    // the last and the focus one); the evaluation when evaluated. Then title, legend and scale.
    int SigCurvePlotBeliefern(CGSigCurvePlot* plot, int flags, CString schluessel) override;
    // Through the window library: the curves, then the point lists, under the box's source id
    // (registered when it has none, unless flag 0x20 asks only to refresh); no limits.
    int ScopeBeliefern(CGnScope* scope, int flags, CString schluessel) override;
    // Through the window library: datenArray titled by the plot title, with the limit array when
    // flag 4 is on and the box has limits, the pool's arrays in use, and the section at the last
    // focus row, else the last marked row. 0 without data.
    int ArrayVisualizerBeliefern(CGArrayVisualizer* modul, int flags, CString schluessel) override;
    int WeiteresModulBeliefern(CGraphMod* modul, int flags, CString schluessel) override;
    // Plot messages: "BeginnKurvenPlotSelektion" removes the list's marks, "KurvenPlotSelektion"
    // marks the selected entry and its measurement when the sender knows the box under that
    // number (limits and entries without a reference are not selectable),
    // "EndeKurvenPlotSelektion" shows the list page, "NeueArraySchnittKurve" (spectra) makes the
    // cut curve's measurement the list's focus. Always 0.
    long OnMessageFromGraphMod(unsigned long nummer, void* daten, wchar_t const* text, CGraphMod* sender) override;

    // Tables of the export, between the base's head and foot. Format 1 spreadsheet-HTML, 0 and 2
    // comma-separated; layout 4 one column per curve, else one row per curve. The curves of
    // `kurven`, or of the point lists (twice their most pairs, 120 to maxSpalten points). A box
    // without subtype, own data or extraction writes the foot's no-data line.
    bool Exportieren(CUnicodeFile* datei, int format, int anordnung) override;
    // Columns: the first maxSpalten curves, titles per measurement (a curve without one keeps an
    // empty title cell), with the focus measurement's limit when the data page shows limits.
    bool HtmlTabelleSpalten(CUnicodeFile* datei, CSigCurveList* liste);
    // Rows: every curve, a longer one resampled onto 240 points over the first curve's range.
    bool HtmlTabelleZeilen(CUnicodeFile* datei, CSigCurveList* liste);
    // Texts in double quotes (inner quotes doubled); a shorter curve gives empty cells past its
    // end; values not finite are "#NV".
    bool CsvTabelleSpalten(CUnicodeFile* datei, CSigCurveList* liste);
    // Rows of the curves with a measurement, a longer one resampled onto maxSpalten points.
    bool CsvTabelleZeilen(CUnicodeFile* datei, CSigCurveList* liste);
    // Loads the box, then puts the first point list (or else the first curve) as "%g\t%g\r\n"
    // lines in the user's number format on the clipboard; false without data.
    bool InDieZwischenablage();
    // Those lines with the numbers in the named locale's format ("" the user's); the process
    // locale is not changed.
    CString ZwischenablageText(char const* gebietsschema) const;

    // Evaluation with a parameter set: curves (subtypes 7, 8, 10) into auswerteKurve, point lists
    // (8) into auswertePaare, spectrograms (9) into auswerteArray. A point-list box whose lists
    // are unsorted or share no x range reports string 255 and throws CDatenBoxException.
    bool Auswerten(CAuswLinearkombiParametersatz* satz, int flags, CQuinterMFC const* filter) override;
    // The visible measurements' arrays fetched and combined by ArraysKombinieren.
    bool ArraysAuswerten(CAuswLinearkombiParametersatz* satz);
    // The arrays (owned by the caller; empty ones leave the list) combined into auswerteArray:
    // deviation, mean, minimum and maximum terms, then the constant, smoothing and widening;
    // false when none is given or they cannot be combined.
    bool ArraysKombinieren(CObList& arrays, CAuswLinearkombiParametersatz* satz);
    void GrenzPaareAddieren(CSigPairs const& summand, float toleranz);
    // Mean + faktor x deviation + versatz over the curves of all (0), marked (1) or unmarked (2)
    // measurements into auswerteKurve; false when none is accepted.
    bool GrenzeLernen(float faktor, float versatz, int mittelwertFarbe, int grenzFarbe, int auswahl);
    // The learning tool's mean; null before learning.
    CSigCurveExt const* GelernterMittelwert() const;

    // Context menu: "Excel export..." (6002) with data in the box or below and a subtype (or in the
    // single-values group); with data of its own and subtype 7 or 8 "Build extract..." (6001) and
    // "Clipboard Export" (6006, not counted). The number counted.
    enum MenueZKT : unsigned {
        MenueExtraktion = 6001,
        MenueZwischenablage = 6006
    };
    int KontextMenueErgaenzen(CMenu* menu) override;
    // 1 the extraction assistant for this box, 6 the clipboard copy; others go to the base.
    bool KontextMenueKommando(int code) override;
    // The extraction without the assistant's dialog: kind code % 1000, order marks for codes of
    // 1000 and more; whether it was built.
    bool ExtraktionOhneDialog(int code);

    // Status words of the entries: the low seven bits are the state, the limit bit marks limits.
    enum Zustand : unsigned {
        ZustandNormal = 0,
        ZustandMarkiert = 1,
        ZustandFokus = 2,
        ZustandGrenze = 0x80
    };

    CSigCurveList kurven;
    CSigCurveList grenzKurven;
    CSigPairsList paare;
    CSigPairsList grenzPaare;
    // Owned; null until needed.
    CSigCurveArray* datenArray = nullptr;
    CSigCurveArray* grenzArray = nullptr;
    bool alleArrays = false;
    // The other measurements' arrays of a spectrogram box: arrayVorratGroesse owned arrays, the
    // first arrayVorratBenutzt of them in use.
    CSigCurveArray** arrayVorrat = nullptr;
    uint32_t arrayVorratBenutzt = 0;
    uint32_t arrayVorratGroesse = 0;
    // The signal name of the first fetched point list or curve.
    CString kurvenName;
    // The channel ratio of the spectra's store; the x factor of the curves when orders are scaled.
    float xSkalierung = 1.0f;
    // The largest x maximum of the curves of the last extraction.
    float xMaximum = 0.0f;
    // The evaluation's tools and results; owned, null until evaluated.
    CKurvenLernWerkzeug* lernWerkzeug = nullptr;
    CSigCurveExt* auswerteKurve = nullptr;
    CSigCurveExt* regressionsKurve = nullptr;
    CSigCurveExt* regressionsKurveFest = nullptr;
    CSigCurveExt* mittelwertKurve = nullptr;
    CSigCurveExt* standardAbwKurve = nullptr;
    CSigCurveExt* minimumKurve = nullptr;
    CSigCurveExt* maximumKurve = nullptr;
    CSigPairs* auswertePaare = nullptr;
    CSigPairs* mittelwertPaare = nullptr;
    CSigPairs* quadratSummePaare = nullptr;
    CSigPairs* minimumPaare = nullptr;
    CSigPairs* maximumPaare = nullptr;
    CSigCurveArray* auswerteArray = nullptr;
    // The store's location text.
    CString ortText;

private:
    // The focus measurement's limit for the tables when the data page shows limits: its limit
    // curve, or its limit polygon drawn into `ersatz` over the point lists' range; else null.
    CSigCurveExt const* FokusGrenze(CSigCurveList const* liste, CSigCurveExt& ersatz) const;
    // The x factor of this extraction's curves.
    float XFaktor() const;
    // The name of both arrays by the legend bits.
    CString ArrayLegende(CMessungReferenz const* messung) const;
    // The legend; bit 1 gives the plot title when `titelAlsUrsprung`.
    CString LegendeBilden(CMessungReferenz const* messung, CSignal const* signal, bool titelAlsUrsprung) const;
    // Forgets the archive the extractor keeps open for curve fetches.
    static void ArchivVergessen(CGtrExtraktor const* extraktor);
    // State of a measurement: 1 marked, else 2 focus, else 0.
    static unsigned ZustandVon(CMessungReferenz const* messung);
};
