#pragma once
// The evaluation of a single-value box across its visible measurements, without windows: one
// row per measurement with its group slot and cell colours, the three summary rows, the value
// and limit series of the twelve group slots, their distributions over one interval, the
// options with their settings, and the key filter's parts. The evaluation dialogs show them.
// Main thread only.

#include "archive-presentation/PellionExport.h"

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <array>
#include <functional>
#include <vector>

class CDatenBoxEzakewe;
class CDatenReferenz;
class CMessungReferenz;
class CResourceSea;
class CQuinterMFC;

// The options of the evaluation ("Schnellstatistik-Optionen").
struct PELLION_EXPORT SEzakeweOptionen {
    float aufloesung = 0;
    bool autoAufloesung = true;
    bool autoIntervall = true;
    float intervallMin = 0;
    float intervallMax = 0;
    bool grenzVerteilung = true;
    bool speichern = false;
    bool gruppen = false;
    // 0 no marks, 1 value above its limit, 2 value below its limit.
    int markenModus = 0;

    // Mode 3 reads the save flag and, only while it is set, the other two keys; mode 2 writes
    // all three keys whatever the flag.
    void Lookup(CResourceSea* sea, int mode);
};

struct PELLION_EXPORT SEzakeweZeile {
    CDatenReferenz* referenz = nullptr;
    CString zeit;
    CString serie;
    CString pruefstand;
    float wert = 0;
    float grenze = 0;
    float position = 0;
    int slot = 0;
    // The group colour behind the serial number, with its text colour; none: the list's own.
    bool gruppenFarbe = false;
    COLORREF serienHintergrund = 0;
    COLORREF serienText = 0;
    COLORREF wertHintergrund = 0;
};

// A distribution: classes of width `schritt` from `von`; percent of the slot's values each.
struct PELLION_EXPORT SEzakeweVerteilung {
    float von = 0;
    float bis = 0;
    float schritt = 0;
    std::vector<double> prozent;
};

class PELLION_EXPORT CEzakeweAuswertung {
public:
    static constexpr int kSlots = 12;
    static constexpr COLORREF kMarke = RGB(255, 150, 150);
    static constexpr COLORREF kWeiss = RGB(255, 255, 255);
    static constexpr COLORREF kHellgrau = RGB(220, 220, 220);
    static constexpr COLORREF kMittelFarbe = RGB(200, 190, 255);
    static constexpr COLORREF kLernFarbe = RGB(200, 255, 190);
    static constexpr int kSlot0Farbe = 3;
    // More classes than this are not formed (an interval far wider than its resolution).
    static constexpr unsigned kKlassenGrenze = 100000;

    // The group of a measurement: its index on the group page (-1 none) and its colour.
    using GruppenAbfrage = std::function<bool(CMessungReferenz const& messung, int& index, COLORREF& farbe)>;
    // The plot colour of an index.
    using Palette = std::function<COLORREF(int index)>;

    // The rows of the box's visible references in its order, the summary texts, the slots and
    // their colours; the box's statistics are formed anew. No visible reference: nothing, and
    // the slots stay as they were.
    void Fuellen(CDatenBoxEzakewe& box, bool gruppen, int markenModus, GruppenAbfrage const& gruppe,
                 Palette const& palette);
    // The slots anew from the rows in their present order.
    void KurvenNeuBilden(Palette const& palette);
    // Sorts the rows by a column (0 time, 1 serial, then bench when shown, value, limit,
    // position): value and limit descending, the others ascending; then the slots anew.
    void Sortieren(int spalte, Palette const& palette);
    // The column numbers of value, limit and position (they follow the bench column).
    int WertSpalte() const { return pruefstandSpalte ? 3 : 2; }

    // The interval and resolution by the options over the used slots, then each used slot's
    // value and limit distribution, in percent of all rows with a number (a slot's empty rows
    // are left out, a value 0 is not). The interval takes in each slot's values within three
    // standard deviations of their mean.
    void VerteilungenBilden(SEzakeweOptionen const& optionen);

    // The plot colour index nearest to a colour (0.3 dr² + 0.59 dg² + 0.11 db²) among 1 to 28
    // without 3; the first of equal distances.
    static int NaechsteFarbe(COLORREF farbe, Palette const& palette);
    // The classes of the values from `von` in steps of `schritt`: a value on the upper end
    // counts in the last class, values outside or not finite in none. Percent of `nenner`
    // values, or of the numbers among `werte` when it is 0.
    static SEzakeweVerteilung Verteilung(std::vector<float> const& werte, float von, float bis, float schritt,
                                         unsigned nenner = 0);

    std::vector<SEzakeweZeile> zeilen;
    bool pruefstandSpalte = false;
    int anzahl = 0;
    // "Mittelwert: ...", "Standardabw.: ..." and "Lern-MW: ...".
    CString mittelText, abweichungText, lernText;
    CString einheit;
    // Per slot: the values and limits at their rows' indices (NaN elsewhere).
    std::array<std::vector<float>, kSlots> werte, grenzen;
    std::array<bool, kSlots> benutzt{};
    std::array<int, kSlots> farbe{};
    std::array<SEzakeweVerteilung, kSlots> verteilung, grenzVerteilung;
    // The interval and resolution of the last distributions: the interval before it was
    // rounded to the classes.
    float intervallVon = 0, intervallBis = 0, aufloesung = 0;

private:
    void SlotsZuruecksetzen(int punkte);
    void ZeileEintragen(int index, SEzakeweZeile const& zeile, Palette const& palette);
    std::vector<COLORREF> m_gruppenFarben = std::vector<COLORREF>(kSlots, 0);
};

// The key filter's parts: an empty text is "*".
PELLION_EXPORT void EzakeweFilterSetzen(CQuinterMFC& muster, std::array<CString, 6> const& teile);
PELLION_EXPORT std::array<CString, 6> EzakeweFilterTeile(CQuinterMFC const& muster);
