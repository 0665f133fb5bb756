// The single-value box's text protocol: each column sub-box collects its column, the main box
// lays the shown columns side by side in padded cells.

#include "archive-presentation/PellionStrings.h"
#include "archive-presentation/data-boxes/DarstellOptionen.h"
#include "archive-presentation/data-boxes/DatenBoxEzakewe.h"
#include "archive-presentation/data-boxes/Textzellen.h"

#include "archive/DatenReferenz.h"
#include "archive/MessungReferenz.h"

#include "Sibrant/MeasuringUnit.h"
#include "Sibrant/SigPairs.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <utility>
#include <vector>

namespace {

// String ids for PellionLoadString. The time and serial number texts make up the heading of the
// measurement column, the other two label the statistics rows.
constexpr unsigned TextSerienNr = 2;
constexpr unsigned TextMittelwert = 65;
constexpr unsigned TextStandardAbw = 66;
constexpr unsigned TextZeit = 116;
// What a cell shows for a NaN or infinite number.
wchar_t const* const KeinWert = L"#NV";

// The number in the protocol's number format ("%5.2f", printf's own, from the display
// options): formatted directly, as CString::Format would through snprintf, while it fits.
CString Zahl(CString const& format, double wert) {
    // Tested before any formatting, because printf would spell such numbers "nan" or "inf" in the
    // protocol.
    if (!std::isfinite(wert))
        return KeinWert;
    wchar_t puffer[64];
    int const n = std::swprintf(puffer, 64, format.GetString(), wert);
    // swprintf returns a negative number when the text does not fit, so only a complete text is
    // taken from the buffer. With "%5.2f", 3.14159 gives " 3.14" and n = 5.
    if (n >= 0 && n < 64)
        return CString(puffer, n);
    // Reached when a user-chosen format yields 64 characters or more; CString sizes its own
    // buffer.
    CString text;
    text.Format(format.GetString(), wert);
    return text;
}

// One cell of the measurement column: the time in a field of 18, then " / " and the serial number.
// The 18 must agree with the "%-18s / %s" heading in ProtokollErstellen, or heading and cells no
// longer line up. A reference without a measurement keeps the separator with both texts empty.
CString MessungsZelle(CDatenReferenz const* ref) {
    CMessungReferenz const* m = ref->Messung();
    CString text;
    TextzelleAnfuegen(text, m != nullptr ? m->ZeitText() : CString(), 18);
    text.Append(L" / ");
    if (m != nullptr)
        text.Append(m->Seriennummer());
    return text;
}

}  // namespace

// Bits tested in this file: 1 value, 2 limit, 4 position and learned average, 8 measurement, 0x10
// heading row, 0x20 statistics. Without a root, its surroundings or options the result is 63,
// which sets all six.
unsigned CDatenBoxEzakewe::ProtokollFlags() const {
    CDarstellOptionen const* optionen =
        wurzel != nullptr && wurzel->umgebung != nullptr ? wurzel->umgebung->DarstellOptionen() : nullptr;
    return optionen != nullptr ? optionen->ProtokollTextFlags() : 63u;
}

// Widest text among the heading and the collected rows, statistics rows included. It reads what
// SpalteSammeln left behind, so that must run first. A heading of 4 characters over a row " 3.14"
// gives 5; a column without rows keeps the width of its heading.
unsigned CDatenBoxEzakewe::SpaltenBreite() const {
    unsigned breite = static_cast<unsigned>(kopfText.GetLength());
    for (auto const& zeile : zeilen)
        breite = std::max(breite, static_cast<unsigned>(zeile.second.GetLength()));
    return breite;
}

// Collects one column from the references of the main box into zeilen and protokollText, and
// computes the column's statistics on the way. Returns the number of references listed, -1 when
// the mark filter left out every visible one, and 0 when there was nothing to list. The main box
// itself (subtype 0) has no column and returns 0.
int CDatenBoxEzakewe::SpalteSammeln(int flags) {
    kopfText = name;
    protokollText.Empty();
    if (untertyp == 0)
        return 0;
    CDatenBoxEzakewe const* haupt = Haupt();
    einheit = haupt->einheit;
    zusatzText = haupt->zusatzText;
    zeilen.clear();
    CDatenReferenzBox const* refs = haupt->datenReferenzBox;
    // Room for one row per reference plus the two statistics rows.
    zeilen.reserve((refs != nullptr ? refs->Anzahl() : 0) + 2);
    CString const format = ZahlenFormat();
    // With 0x40 an evaluated box shows its single evaluated result instead of the references. The
    // statistics members are not touched on this path.
    if (ausgewertet && (flags & 0x40) != 0) {
        CString text;
        switch (untertyp) {
        case SpalteWert: text = Zahl(format, wert); break;
        case SpalteGrenze: text = Zahl(format, grenze); break;
        case SpaltePosition: text = Zahl(format, position); break;
        case SpalteLernMw: text = Zahl(format, lernMw); break;
        case SpalteEinheit: text = einheit; break;
        default: text = zusatzText; break;
        }
        zeilen.emplace_back(nullptr, text);
        protokollText = text;
        return 1;
    }
    // Reset before the check for references, so that a box that lost its references does not keep
    // figures of an earlier run.
    mittelwert = quadratMittel = standardAbw = 0;
    minimum = maximum = 0;
    statistikAnzahl = 0;
    if (refs == nullptr)
        return 0;
    double summe = 0;
    double quadrate = 0;
    // Stays 0 in the unit and additional text columns, whose cells come from the main box. Their
    // statistics are therefore plain zeros, and no statistics row is written for them.
    double v = 0;
    int anzahl = 0;
    bool ausgelassen = false;
    // The loop header has no step: NaechsteSichtbareReferenz moves i on, which is why the
    // `continue` branches below may only come after that call.
    for (int i = refs->ErsterSichtbarerIndex(); i >= 0;) {
        CDatenReferenz* ref = refs->NaechsteSichtbareReferenz(i);
        if (MarkenfilterLaesstAus(ref->IstMarkiert(), flags)) {
            ausgelassen = true;
            continue;
        }
        CString text;
        switch (untertyp) {
        case SpalteWert: v = ref->FWert(); break;
        case SpalteGrenze: v = ref->FGrenze(); break;
        case SpaltePosition: v = ref->FPosition(); break;
        case SpalteLernMw: v = ref->FLernMW(); break;
        default: break;
        }
        if (untertyp == SpalteEinheit)
            text = einheit;
        else if (untertyp == SpalteZusatz)
            text = zusatzText;
        else
            text = Zahl(format, v);
        protokollText += text;
        if (ref->HatFokus())
            protokollText += L" <<-- ";
        protokollText += L"\r\n";
        zeilen.emplace_back(ref, std::move(text));
        ++anzahl;
        // NaN and infinities are listed, never counted; squares summed in double precision.
        if (!std::isfinite(v))
            continue;
        float const f = static_cast<float>(v);
        // The first finite value sets both bounds. Starting from the 0 of the reset would give a
        // column of 3 and 5 a minimum of 0.
        if (statistikAnzahl == 0) {
            minimum = maximum = f;
        } else {
            minimum = std::min(minimum, f);
            maximum = std::max(maximum, f);
        }
        summe += v;
        quadrate += v * v;
        ++statistikAnzahl;
    }
    if (anzahl == 0)
        return ausgelassen ? -1 : 0;
    if (statistikAnzahl > 0) {
        mittelwert = summe / statistikAnzahl;
        quadratMittel = quadrate / statistikAnzahl;
        // Variance as mean of the squares minus square of the mean, divided by n and not n - 1.
        // For 1, 2 and 3 that is 14/3 - 4 = 0.667, so the deviation is 0.816. With equal values
        // rounding can push the difference slightly below zero, and the test keeps sqrt from
        // returning NaN.
        double const differenz = quadratMittel - mittelwert * mittelwert;
        standardAbw = differenz > 0 ? std::sqrt(differenz) : 0.0;
    }
    // The limit column gets the average only, the value column the deviation too. These rows carry
    // no reference and must stay behind the reference rows, because the main box reads the column
    // by row position. They are not part of the returned count.
    if ((ProtokollFlags() & 0x20) != 0 && (untertyp == SpalteWert || untertyp == SpalteGrenze)) {
        auto statistikZeile = [&](unsigned textId, double zahl) {
            return PellionLoadString(textId) + L" " + (statistikAnzahl > 0 ? Zahl(format, zahl) : CString(KeinWert));
        };
        CString const mittel = statistikZeile(TextMittelwert, mittelwert);
        zeilen.emplace_back(nullptr, mittel);
        protokollText += mittel;
        if (untertyp == SpalteWert) {
            protokollText += L"\r\n";
            CString const abw = statistikZeile(TextStandardAbw, standardAbw);
            zeilen.emplace_back(nullptr, abw);
            protokollText += abw;
        }
    }
    return anzahl;
}

// Lays out the protocol in two passes over the same references: the first counts them and measures
// the cells, the second writes the padded rows and fills the point lists. A column sub-box only
// collects itself. The return value follows SpalteSammeln: rows listed, -1 when all were filtered
// out, 0 when empty.
int CDatenBoxEzakewe::ProtokollErstellen(int flags) {
    if (untertyp != 0)
        return SpalteSammeln(flags);
    protokollText.Empty();
    kopfText.Empty();
    zeilen.clear();
    if (datenReferenzBox == nullptr || datenReferenzBox->Anzahl() == 0)
        return 0;
    zeilen.reserve(datenReferenzBox->Anzahl() + 3);
    unsigned const p = ProtokollFlags();
    // Columns: measurement id, value, limit, unit, position, learned average.
    bool const gezeigt[6] = {(p & 8) != 0, (p & 1) != 0, (p & 2) != 0, (p & 3) != 0, (p & 4) != 0, (p & 4) != 0};
    CDatenBoxEzakewe* const spalten[6] = {nullptr, wertBox, grenzBox, einheitBox, positionBox, lernMwBox};
    // Must come before the widths are taken and before any row is laid out, since both read the
    // rows collected here. Column 0 has no sub-box and is built below.
    for (int c = 1; c < 6; ++c)
        if (gezeigt[c] && spalten[c] != nullptr)
            spalten[c]->SpalteSammeln(flags);
    kopfText.Format(L"%-18s / %s", PellionLoadString(TextZeit).GetString(),
                    PellionLoadString(TextSerienNr).GetString());
    unsigned breite[6] = {static_cast<unsigned>(kopfText.GetLength())};
    for (int c = 1; c < 6; ++c)
        breite[c] = gezeigt[c] && spalten[c] != nullptr ? spalten[c]->SpaltenBreite() : 0;
    int anzahl = 0;
    bool ausgelassen = false;
    // The measurement cells of the listed references, in order.
    std::vector<CString> messungsZellen;
    if (gezeigt[0])
        messungsZellen.reserve(datenReferenzBox->Anzahl());
    for (int i = datenReferenzBox->ErsterSichtbarerIndex(); i >= 0;) {
        CDatenReferenz const* ref = datenReferenzBox->NaechsteSichtbareReferenz(i);
        if (MarkenfilterLaesstAus(ref->IstMarkiert(), flags)) {
            ausgelassen = true;
            continue;
        }
        ++anzahl;
        if (gezeigt[0]) {
            // Kept for the second pass: the width of the column is known only after the last cell,
            // and the texts need not be built twice.
            messungsZellen.push_back(MessungsZelle(ref));
            breite[0] = std::max(breite[0], static_cast<unsigned>(messungsZellen.back().GetLength()));
        }
    }
    if (anzahl == 0)
        return ausgelassen ? -1 : 0;
    // A shown column without a sub-box still gets an empty cell of width 2, so that the headings
    // stay above their columns.
    if ((p & 0x10) != 0) {
        CString kopf;
        for (int c = 0; c < 6; ++c)
            if (gezeigt[c])
                TextzelleAnfuegen(kopf,
                                  c == 0                  ? kopfText
                                  : spalten[c] != nullptr ? spalten[c]->kopfText
                                                          : CString(),
                                  static_cast<int>(breite[c] + 2));
        zeilen.emplace_back(nullptr, kopf);
        protokollText = kopf + L"\r\n";
    }
    CString const format = ZahlenFormat();
    // The evaluated result takes one row, with dots in the measurement column and no learned
    // average. The return comes before the point lists are restarted, so they keep their earlier
    // content.
    if (ausgewertet && (flags & 0x40) != 0) {
        CString const zellen[5] = {L"..... ", Zahl(format, wert), Zahl(format, grenze), einheit,
                                   Zahl(format, position)};
        CString zeile;
        for (int c = 0; c < 5; ++c)
            if (gezeigt[c])
                TextzelleAnfuegen(zeile, zellen[c], static_cast<int>(breite[c] + 2));
        zeilen.emplace_back(nullptr, zeile);
        protokollText += zeile;
        return 1;
    }
    if (allePunkte == nullptr)
        allePunkte = new CSigPairs;
    if (markiertePunkte == nullptr)
        markiertePunkte = new CSigPairs;
    allePunkte->Neustart();
    markiertePunkte->Neustart();
    // Next row to read in each column. The unit column does not use its entry, as its text is the
    // same in each row.
    size_t cursor[6] = {};
    CString const leer(L" ");
    int zeilenBreite = 0;
    for (int c = 0; c < 6; ++c)
        if (gezeigt[c])
            zeilenBreite += static_cast<int>(breite[c] + 2);
    // Filter and order must match the first pass and SpalteSammeln exactly. Cells are paired with
    // references by counting alone, and messungsZellen is indexed without a bounds check.
    for (int i = datenReferenzBox->ErsterSichtbarerIndex(); i >= 0;) {
        CDatenReferenz* ref = datenReferenzBox->NaechsteSichtbareReferenz(i);
        if (MarkenfilterLaesstAus(ref->IstMarkiert(), flags))
            continue;
        CString zeile;
        zeile.Preallocate(zeilenBreite);
        for (int c = 0; c < 6; ++c) {
            if (!gezeigt[c])
                continue;
            CString const* text = &leer;
            if (c == 0) {
                text = &messungsZellen[cursor[0]++];
            } else if (c == 3) {
                text = &einheit;
            } else {
                auto const* zeilenDerSpalte = spalten[c] != nullptr ? &spalten[c]->zeilen : nullptr;
                // A missing sub-box or a column with too few rows gives a blank cell, and the
                // cursor moves on regardless, so the later rows keep their place.
                if (zeilenDerSpalte != nullptr && cursor[c] < zeilenDerSpalte->size())
                    text = &(*zeilenDerSpalte)[cursor[c]].second;
                ++cursor[c];
            }
            TextzelleAnfuegen(zeile, *text, static_cast<int>(breite[c] + 2));
        }
        protokollText += zeile;
        if (ref->HatFokus())
            protokollText += L" <<-- ";
        protokollText += L"\r\n";
        zeilen.emplace_back(ref, std::move(zeile));
        // Value and limit form the pair. A marked reference goes into both lists, so
        // markiertePunkte is a subset of allePunkte.
        allePunkte->NeuesPaar(ref->FWert(), ref->FGrenze());
        if (ref->IstMarkiert())
            markiertePunkte->NeuesPaar(ref->FWert(), ref->FGrenze());
    }
    allePunkte->SetName(titel.GetString());
    allePunkte->Parameter() = position;
    allePunkte->SetXUnit(CMeasuringUnit(1, 0, 1, 1.0f, 0));
    allePunkte->SetYUnit(einheit);
    // Two closing rows without a reference, not counted in the result. When no finite value was
    // counted they show KeinWert instead of a number.
    if ((p & 0x20) != 0) {
        auto statistikZeile = [&](unsigned textId, double zahl) {
            CString zeile;
            zeile.Format(L"%s: %s", PellionLoadString(textId).GetString(),
                         (statistikAnzahl > 0 ? Zahl(format, zahl) : CString(KeinWert)).GetString());
            return zeile;
        };
        CString const mittel = statistikZeile(TextMittelwert, mittelwert);
        zeilen.emplace_back(nullptr, mittel);
        protokollText += mittel + L"\r\n";
        CString const abw = statistikZeile(TextStandardAbw, standardAbw);
        zeilen.emplace_back(nullptr, abw);
        protokollText += abw;
    }
    return anzahl;
}
