#pragma once
// CDatenBoxEzakewe, the single-value box (type 5): a main box (subtype 0) for one measured
// quantity with one column sub-box per protocol column below it. Each measurement's reference
// carries value, limit, position and learned average and the protocol text of the three first;
// the box carries one unit and one further-information text.

#include "archive-presentation/data-boxes/DatenBox.h"

#include <utility>
#include <vector>

class CDatenBoxEzakewe;
class CGMultiValueDisplay;
class CSigPairs;

// The single-value evaluation window of a box, made by the window library (PellionUi).
class PELLION_EXPORT CEzakeweAuswertungFenster {
public:
    virtual ~CEzakeweAuswertungFenster() = default;
    virtual void Zeigen() = 0;
};

class PELLION_EXPORT CDatenBoxEzakewe : public CDatenBox {
    DECLARE_DYNAMIC(CDatenBoxEzakewe)
public:
    // The column kinds (subtypes of the sub-boxes).
    enum Spalte {
        SpalteWert = 25,
        SpalteGrenze = 26,
        SpaltePosition = 27,
        SpalteEinheit = 28,
        SpalteZusatz = 29,
        SpalteLernMw = 45
    };

    CDatenBoxEzakewe();
    ~CDatenBoxEzakewe() override;

    // Takes the key: quinter, the six key texts, the title and the name (short naming with
    // `kurzerName`). A sub-box is named by its column, shows in text boxes, tables and multi-value
    // displays only, and takes its parent as main box.
    void QuinterSetzen(CQuinterMFC const& schluessel, bool kurzerName);
    // The six parts of the key equal the key texts, letter case counting.
    bool PasstZuQuinter(CQuinterMFC const& schluessel) const;
    // One measurement's result: the protocol text "value / limit / position" in the display
    // options' number format and the four numbers into the reference; the unit and the further
    // information of the whole box are replaced (a null text empties it).
    void WerteSetzen(CDatenReferenz* referenz, float wert, float grenze, float position, float lernMw,
                     CString const& einheit, wchar_t const* zusatzText);

    // "%d-%d" followed by "_mode_channel_location_instrument_parameter", blanks made "_"; cut to
    // the buffer. The sensor is left out, as the stored graph assignments have it.
    void SchluesselText(wchar_t* puffer) override;

    // The statistics of a main box over its visible references anew (mean, mean of squares,
    // deviation, smallest and largest value and position, mean limit); the learned average of
    // the last one. The current value, limit and position stay.
    void StatistikBerechnen();
    // The evaluation window, made once through the window hook and owned by the box; without
    // the window library it is reported.
    void AuswertungZeigen();
    // The column's number of one measurement: limit (26), position (27), learned average (45),
    // else the value; false when the main box has no reference of it.
    bool SpaltenWert(CMessungReferenz const* messung, float& wert) const;

    // The main box of a sub-box, the box itself for a main box.
    CDatenBoxEzakewe* Haupt() { return untertyp != 0 && hauptBox != nullptr ? hauptBox : this; }
    CDatenBoxEzakewe const* Haupt() const { return untertyp != 0 && hauptBox != nullptr ? hauptBox : this; }

    // Entry count and up to five entries (a main box its references' texts, a sub-box its lines).
    CString InfoText() override;
    // The main box's mean in the number format while it has visible references; else empty.
    CString WertText() override;
    // With data: "Excel export..." (6002) and, in a main box, "Evaluation..." (6001, not counted).
    int KontextMenueErgaenzen(CMenu* menu) override;
    // 1 shows the evaluation window; others go to the base.
    bool KontextMenueKommando(int code) override;
    // Asks whether to show the data; Yes shows the evaluation window.
    void InfoZeigen() override;
    // The main box's reference set holds a reference.
    bool HatDaten(bool rekursiv) override;
    // Main box: it has references; a sub-box never.
    bool HatDatenGeladen(bool rekursiv) override;
    // The focus reference (or the first one) has a value above its limit; a sub-box asks its
    // main box.
    bool GrenzeVerletzt() override;
    // Main box: the statistics and current values, then the listed count: measurements listed
    // by the mark bits (1 only marked, 2 only unmarked), -1 when all were left out by them, 1
    // for an evaluated box with 0x40. With 0x20 only the count (sorted first with 8), 0 when
    // never extracted. A sub-box extracts its main box first when that is not loaded.
    int Extrahieren(CGtrExtraktor* extraktor, int flags) override;
    // The base scope test, then wert = constant + mean·m + deviation·s + minimum·min +
    // maximum·max + (regression + fixed-slope regression)·m; a sub-box copies its main box.
    bool Auswerten(CAuswLinearkombiParametersatz* satz, int flags, CQuinterMFC const* filter) override;

    // The protocol's number format of the root's display options; "%5.2f" without them.
    CString ZahlenFormat() const;
    // The protocol-text option bits of the root's display options; 63 without them.
    unsigned ProtokollFlags() const;

    // A column sub-box's lines, column statistics and text; the same results as Extrahieren.
    // A main box only takes its head text and returns 0.
    int SpalteSammeln(int flags);
    // The largest character count of the head text and the lines.
    unsigned SpaltenBreite() const;
    // The main box's padded protocol of the shown columns, with head, focus marks, statistics
    // lines and the point sets; on a sub-box SpalteSammeln. Results as Extrahieren.
    int ProtokollErstellen(int flags);

    // Export of the box: a sub-box hands it to its main box; after the head the table of the
    // visible measurements (spreadsheet-HTML), their values as CSV, or the protocol lines (text),
    // then the foot (with the no-data text when the box has no loaded data).
    bool Exportieren(CUnicodeFile* datei, int format, int anordnung) override;

    // Graphic modules. A text box: colour grenzFarbe for the limit column, else farbe; a
    // numeric one the mean, any other the protocol text. A keys text box: one key per protocol
    // line in the colour of its measurement. A curve plot (main box): the points of value over
    // limit as a curve and the marked ones as special points under the box's source, titled;
    // 0 without points, 1 with flag 0x20 and no source yet. Both return 1 otherwise.
    int TextBoxBeliefern(CGTextBox* modul, int flags) override;
    int KeysTextBoxBeliefern(CGKeysTextBox* modul, int flags) override;
    int SigCurvePlotBeliefern(CGSigCurvePlot* modul, int flags, CString schluessel) override;
    // A multi-value display: the mean under a label of the key texts chosen by the display
    // options' label bits (the title when empty), with the deviation (kind 1), the mean limit for
    // one point (kind 4) or 0 (kind 0) as second value. Other modules go to the base.
    void MultiValueDisplayBeliefern(CGMultiValueDisplay* anzeige, int flags, CString schluessel);
    int WeiteresModulBeliefern(CGraphMod* modul, int flags, CString schluessel) override;
    // Rectangle selection in a curve plot: "BeginnKurvenPlotSelektion" removes the list's marks
    // and keeps the rectangle (x from, x to, y from, y to); "KurvenPlotSelektion" from the plot
    // of the box's source marks the measurements of the points inside it, borders included;
    // "EndeKurvenPlotSelektion" shows and redraws the list. Always 0.
    long OnMessageFromGraphMod(unsigned long quellenId, void* daten, wchar_t const* text, CGraphMod* modul) override;

    CDatenBoxEzakewe* wertBox = nullptr;
    CDatenBoxEzakewe* grenzBox = nullptr;
    CDatenBoxEzakewe* positionBox = nullptr;
    CDatenBoxEzakewe* einheitBox = nullptr;
    CDatenBoxEzakewe* zusatzBox = nullptr;
    CDatenBoxEzakewe* lernMwBox = nullptr;
    CDatenBoxEzakewe* hauptBox = nullptr;
    // The protocol's lines, each with the reference of its measurement (null for head lines).
    std::vector<std::pair<CDatenReferenz*, CString>> zeilen;
    float wert = 0;
    float grenze = 0;
    float position = 0;
    float lernMw = 0;
    CString titel;
    CString protokollText;
    CString kopfText;
    // Owned: one point (value, limit) per listed measurement, and per marked one.
    CSigPairs* allePunkte = nullptr;
    CSigPairs* markiertePunkte = nullptr;
    double mittelwert = 0;
    double quadratMittel = 0;
    double standardAbw = 0;
    float minimum = 0;
    float maximum = 0;
    float grenzMittel = 0;
    float positionMin = 0;
    float positionMax = 0;
    bool hatWerte = false;
    // The finite values the statistics were formed of (NaN and infinities are left out).
    unsigned statistikAnzahl = 0;
    CString einheit;
    CString zusatzText;
    // The selection rectangle of the running plot selection: x from, x to, y from, y to. One
    // serves every box, as a plot sends it to its first user only.
    static double selektion[4];
    CEzakeweAuswertungFenster* auswertungDialog = nullptr;

private:
    // The statistics reset, then summed over the visible references; `aktuelle` sets the
    // current values from the first visible or the focus reference.
    void StatistikSammeln(bool aktuelle);
};

// The single-value boxes (main boxes with data, matching the data page's key filter) below
// `box` as one spreadsheet-HTML table whatever `format` is: head, the table by `anordnung`
// (4 measurements in columns, else in rows), foot, and the count message 301. The measurements
// are those of all the boxes, in the order they first appear. With no box: message 7, false and
// nothing after the head. Decimals below 0 give %g, above 15 are taken as 15.
PELLION_EXPORT bool EzakeweTabelleExportieren(CDatenBox* box, CUnicodeFile* datei, int format, int anordnung,
                                              int nachkommastellen);
// One row per measurement, one column per box while the column stays below `maxSpalten` (the
// exporting box's, set by its export head); `geschriebeneBoxen` (when given) gets the number of
// box columns. Rows written.
PELLION_EXPORT int EzakeweTabelleMessungenInZeilen(CUnicodeFile* datei, CObList const& boxen, int nachkommastellen,
                                                   int* geschriebeneBoxen = nullptr, int maxSpalten = 16000);
// One column per measurement (at most `maxSpalten` when that is below the unlimited 16000, as
// with the limited columns' 240), one row per box with its statistics and position range.
// Measurement columns written.
PELLION_EXPORT int EzakeweTabelleMessungenInSpalten(CUnicodeFile* datei, CObList const& boxen, int nachkommastellen,
                                                    int maxSpalten = 16000);
