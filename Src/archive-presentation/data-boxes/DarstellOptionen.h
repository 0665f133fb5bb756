#pragma once
// The display options of the data boxes: how curves are labelled, how single values and general
// information are laid out, how spectrograms are loaded. The fields of the four pages of the
// options sheet, the masks derived from them, and their six entries in the presentation's
// application sea. The sheet itself is PellionUi's (PellionWindows::DarstellOptionenZeigen).
// Main thread only.

#include "archive-presentation/PellionExport.h"

#include "platform/core/CString.h"

#include <cstdint>

class CGtrArchivPresent;
class CResourceSea;
class CWnd;

// Curves page: what labels a curve in a legend.
struct PELLION_EXPORT SDarstellKurvenSeite {
    int32_t pruefstand = 0;
    int32_t seriennummer = 1;
    int32_t typ = 0;
    int32_t zeitpunkt = 0;
    int32_t ursprungsbezeichnung = 1;
    int32_t datenName = 0;
    int32_t zusatzInfo = 0;
    CString zusatzInfoText;
    int32_t kurvenNameImTitel = 0;
    int32_t ordnungenSkalieren = 0;
};

// Single-values page.
struct PELLION_EXPORT SDarstellProtokollSeite {
    int32_t werteAnzeigen = 1;
    int32_t grenzenAnzeigen = 1;
    int32_t positionenAnzeigen = 1;
    int32_t messungIdAnzeigen = 1;
    int32_t tabellenkopfAnzeigen = 1;
    int32_t mwStdAbwAnzeigen = 1;
    // 0 the value of one measurement, 1 the average of all.
    int32_t wertWahl = 1;
    int32_t nachkommastellen = 2;
    int32_t labelPruefzustand = 1;
    int32_t labelKanal = 1;
    int32_t labelInstrument = 0;
    int32_t labelSensor = 0;
};

// General-data page.
struct PELLION_EXPORT SDarstellAllgDatenSeite {
    int32_t bezeichnungVoranstellen = 0;
    int32_t uebereinander = 0;
    // 0 columns as in the list, 1 all information, 2 all information with a summary header.
    int32_t tabellenSpalten = 0;
    // 0 the whole list, 1 intersect, 2 condense, 3 only the marked.
    int32_t zusammenfassung = 0;
    int32_t laufendeNummer = 0;
};

// Spectrograms page.
struct PELLION_EXPORT SDarstellSpektrogrammSeite {
    int32_t alleMessungenLaden = 0;
    int32_t zeitachse = 0;
};

class PELLION_EXPORT CDarstellOptionen {
public:
    // Bits of legendenFlags.
    enum Legende : uint32_t {
        LegendeUrsprung = 0x1,
        LegendeSeriennummer = 0x2,
        LegendeZeitpunkt = 0x4,
        LegendeTyp = 0x8,
        LegendePruefstand = 0x10,
        LegendeDatenName = 0x20,
        LegendeZusatzInfo = 0x40,
        LegendeKurvenNameImTitel = 0x400,
        LegendeOrdnungenSkalieren = 0x800
    };
    // The pages' indices, in the sheet's order.
    enum Seite : int32_t {
        SeiteKurven = 0,
        SeiteProtokoll = 1,
        SeiteAllgDaten = 2,
        SeiteSpektrogramme = 3
    };
    // Decimals the number format takes; others are bounded to this range.
    static constexpr int32_t MaxNachkommastellen = 9;

    CDarstellOptionen() = default;

    // The data page's start: the options read from the presentation's application sea in mode 1,
    // so that missing entries are made with the current values. Without a presentation or sea
    // the options stay as they are. The sheet makes its four pages when it is shown.
    void OptionenLesen(CGtrArchivPresent* praesentation);
    // Reads (mode 1 or 3) or writes (mode 2) the six entries, then FlagsBerechnen. An empty
    // additional-information text is stored as "-", and "-" reads as the empty text.
    void OptionenLookup(CResourceSea* sea, int modus);
    // Recomputes the masks, the additional-information text and the number format; decimals
    // outside 0 to 9 are bounded first.
    void FlagsBerechnen();
    // Shows the sheet (through the window library) at startSeite, then FlagsBerechnen whatever
    // the button; the sheet's result. Without the window library it reports, only recomputes and
    // answers IDCANCEL.
    int Zeigen(CWnd* eltern);
    // The report option "SpektrenAbsOrdnung": true unless the text is "0".
    void OrdnungenSkalierenSetzen(CString const& wert);

    uint32_t LegendenFlags() const { return legendenFlags; }
    CString const& ZusatzText() const { return zusatzText; }
    uint32_t ProtokollTextFlags() const { return protokollTextFlags; }
    uint32_t MvdLabelFlags() const { return mvdLabelFlags; }
    CString const& ZahlenFormat() const { return zahlenFormat; }
    bool AlleMessungenLaden() const { return spektrogrammSeite.alleMessungenLaden == 1; }
    bool Zeitachse() const { return spektrogrammSeite.zeitachse == 1; }

    SDarstellKurvenSeite kurvenSeite;
    SDarstellProtokollSeite protokollSeite;
    SDarstellAllgDatenSeite allgDatenSeite;
    SDarstellSpektrogrammSeite spektrogrammSeite;
    int32_t startSeite = SeiteKurven;

private:
    uint32_t legendenFlags = LegendeUrsprung;
    CString zusatzText;
    uint32_t protokollTextFlags = 63;
    uint32_t mvdLabelFlags = 0;
    // At most 40 characters.
    CString zahlenFormat = L"%5.2f";
};
