/*
 * Moves the display options between a settings sea and the page structures and derives from them
 * what is kept ready for use: flag words, the additional text and a number format. The pages are
 * the source; the derived members are stale after a change until FlagsBerechnen has run, so
 * reading, the dialog and the single setter each end with it. One method serves both directions,
 * with the mode passed to Lookup deciding which.
 */
#include "archive-presentation/data-boxes/DarstellOptionen.h"

#include "archive-presentation/PellionWindows.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"

#include "Bellcove/ResourceSea.h"

#include "platform/core/MessageBox.h"

#include <algorithm>

namespace {

wchar_t const LeererText[] = L"-";

// Any value other than 0 counts as set, so a stored 2 or -1 works like 1.
uint32_t Bit(int32_t feld, uint32_t bit) { return feld != 0 ? bit : 0u; }

}  // namespace

void CDarstellOptionen::OptionenLookup(CResourceSea* sea, int modus) {
    if (sea == nullptr)
        return;
    SDarstellKurvenSeite& k = kurvenSeite;
    SDarstellProtokollSeite& p = protokollSeite;
    SDarstellAllgDatenSeite& a = allgDatenSeite;
    SDarstellSpektrogrammSeite& s = spektrogrammSeite;

    // An empty text travels as a dash, so its column is filled. The dash is turned back into an
    // empty text below, which means that a text consisting of just "-" comes back empty.
    CString puffer = k.zusatzInfoText.IsEmpty() ? CString(LeererText) : k.zusatzInfoText;
    sea->Lookup(modus, L"DarstellOptionen-Kurven-Legende", L"%d %d %d %d %d %d %d %s %d %d", &k.pruefstand,
                &k.seriennummer, &k.typ, &k.zeitpunkt, &k.ursprungsbezeichnung, &k.datenName, &k.zusatzInfo, &puffer,
                &k.kurvenNameImTitel, &k.ordnungenSkalieren);
    sea->Lookup(modus, L"DarstellOptionen-Protokoll-Text", L"%d %d %d %d %d %d", &p.werteAnzeigen, &p.grenzenAnzeigen,
                &p.positionenAnzeigen, &p.messungIdAnzeigen, &p.tabellenkopfAnzeigen, &p.mwStdAbwAnzeigen);
    // The first value is written as 0 and not read.
    int32_t frei = 0;
    sea->Lookup(modus, L"DarstellOptionen-Protokoll-Weitere", L"%d %d %d", &frei, &p.wertWahl, &p.nachkommastellen);
    sea->Lookup(modus, L"DarstellOptionen-Protokoll-MvdLabel", L"%d %d %d %d", &p.labelPruefzustand, &p.labelKanal,
                &p.labelInstrument, &p.labelSensor);
    sea->Lookup(modus, L"DarstellOptionen-AllgDaten", L"%d %d %d %d %d", &a.bezeichnungVoranstellen, &a.uebereinander,
                &a.tabellenSpalten, &a.zusammenfassung, &a.laufendeNummer);
    sea->Lookup(modus, L"DarstellOptionen-Spektrogramme", L"%d %d", &s.alleMessungenLaden, &s.zeitachse);

    if (puffer != LeererText)
        k.zusatzInfoText = puffer;
    else
        k.zusatzInfoText.Empty();
    FlagsBerechnen();
}

void CDarstellOptionen::OptionenLesen(CGtrArchivPresent* praesentation) {
    if (praesentation != nullptr)
        OptionenLookup(praesentation->ApplicationSea(), lookup::read);
}

void CDarstellOptionen::FlagsBerechnen() {
    SDarstellKurvenSeite const& k = kurvenSeite;
    legendenFlags = Bit(k.ursprungsbezeichnung, LegendeUrsprung) | Bit(k.seriennummer, LegendeSeriennummer) |
                    Bit(k.zeitpunkt, LegendeZeitpunkt) | Bit(k.typ, LegendeTyp) | Bit(k.pruefstand, LegendePruefstand) |
                    Bit(k.datenName, LegendeDatenName) | Bit(k.zusatzInfo, LegendeZusatzInfo) |
                    Bit(k.kurvenNameImTitel, LegendeKurvenNameImTitel) |
                    Bit(k.ordnungenSkalieren, LegendeOrdnungenSkalieren);
    zusatzText = k.zusatzInfoText;

    SDarstellProtokollSeite& p = protokollSeite;
    // Each option has one bit: values and table heading alone give 0x1 | 0x10 = 0x11.
    protokollTextFlags = Bit(p.werteAnzeigen, 0x1) | Bit(p.grenzenAnzeigen, 0x2) | Bit(p.positionenAnzeigen, 0x4) |
                         Bit(p.messungIdAnzeigen, 0x8) | Bit(p.tabellenkopfAnzeigen, 0x10) |
                         Bit(p.mwStdAbwAnzeigen, 0x20);
    mvdLabelFlags =
        Bit(p.labelPruefzustand, 0x1) | Bit(p.labelKanal, 0x2) | Bit(p.labelInstrument, 0x4) | Bit(p.labelSensor, 0x8);
    // The limited value is written back to the page, so -3 becomes 0 there as well. It must
    // precede the format, where 2 gives "%5.2f" and a negative number would give an invalid one.
    p.nachkommastellen = std::clamp(p.nachkommastellen, int32_t{0}, MaxNachkommastellen);
    zahlenFormat.Format(L"%%5.%df", p.nachkommastellen);
}

// Without the windows interface the result stays IDCANCEL. The flags are recomputed whatever the
// result is.
int CDarstellOptionen::Zeigen(CWnd* eltern) {
    int ergebnis = IDCANCEL;
    if (pellion::PellionWindows* fenster = pellion::PellionWindowsOrReport(L"Display options"))
        ergebnis = fenster->DarstellOptionenZeigen(*this, eltern);
    FlagsBerechnen();
    return ergebnis;
}

// Only the exact text "0" switches the option off; "00" switches it on.
void CDarstellOptionen::OrdnungenSkalierenSetzen(CString const& wert) {
    kurvenSeite.ordnungenSkalieren = wert != L"0" ? 1 : 0;
    FlagsBerechnen();
}
