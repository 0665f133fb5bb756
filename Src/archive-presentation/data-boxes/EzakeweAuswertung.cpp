/*
 * Turns a box's visible references into table rows, and the rows into curves and percentage
 * distributions per group slot. Fuellen has to run first, because sorting and the distributions
 * work on the rows and slots it leaves behind. The curves are indexed by row, so each change in
 * row order has to rebuild them, as Sortieren does at its end. VerteilungenBilden takes its
 * interval and step from the options, which Lookup exchanges with the resource store. The two
 * functions at the end translate between six filter texts and a key pattern.
 */
#include "archive-presentation/data-boxes/EzakeweAuswertung.h"

#include "archive-presentation/PellionStrings.h"
#include "archive-presentation/data-boxes/DatenBoxEzakewe.h"

#include "archive/DatenReferenz.h"
#include "archive/MessungReferenz.h"
#include "archive/QuinterMFC.h"

#include "Bellcove/ResourceSea.h"

#include "Sibrant/SigCurveAssistent.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr unsigned kTextMittelwert = 65;
constexpr unsigned kTextStandardAbw = 66;
constexpr unsigned kTextLernMw = 298;

CString SummenText(unsigned id, double wert) {
    CString text;
    text.Format(L"%s: %6.3f", PellionLoadString(id).GetString(), wert);
    return text;
}

}  // namespace

// ---- options ----

void SEzakeweOptionen::Lookup(CResourceSea* sea, int mode) {
    if (sea == nullptr)
        return;
    // The flags pass through int variables because the format uses %d; they start from the present
    // options, so the same calls serve for writing and for reading in mode 3.
    int speichernZahl = speichern ? 1 : 0;
    sea->Lookup(mode, L"EzakeweAuswertOptionen-EinstellungenSpeichern", L"%d", &speichernZahl);
    speichern = speichernZahl != 0;
    // Read back only when saving is on; written always (as the options always did).
    if (mode == 3 && !speichern)
        return;
    int gruppenZahl = gruppen ? 1 : 0;
    int marken = markenModus;
    sea->Lookup(mode, L"EzakeweAuswertOptionen-Allgemein", L"%d %d", &gruppenZahl, &marken);
    int autoI = autoIntervall ? 1 : 0;
    int autoA = autoAufloesung ? 1 : 0;
    int grenzV = grenzVerteilung ? 1 : 0;
    sea->Lookup(mode, L"EzakeweAuswertOptionen-Verteilung", L"%d %d %d %f %f %f", &autoI, &autoA, &grenzV,
                &intervallMin, &intervallMax, &aufloesung);
    gruppen = gruppenZahl != 0;
    // A stored mark mode outside 0 to 2, such as 7, becomes 0, with which Fuellen marks no value.
    markenModus = marken >= 0 && marken <= 2 ? marken : 0;
    autoIntervall = autoI != 0;
    autoAufloesung = autoA != 0;
    grenzVerteilung = grenzV != 0;
}

// ---- rows and slots ----

int CEzakeweAuswertung::NaechsteFarbe(COLORREF gesucht, Palette const& palette) {
    // The result is never 0, which lets ZeileEintragen use 0 for a slot that has no colour yet.
    int beste = 1;
    double besterAbstand = std::numeric_limits<double>::infinity();
    for (int index = 1; index <= 28; ++index) {
        // Slot 0's own colour is left out, so that no group's curve can be mistaken for it.
        if (index == kSlot0Farbe)
            continue;
        const COLORREF farbe = palette(index);
        const double dr = double(GetRValue(farbe)) - GetRValue(gesucht);
        const double dg = double(GetGValue(farbe)) - GetGValue(gesucht);
        const double db = double(GetBValue(farbe)) - GetBValue(gesucht);
        // Squared channel differences weighted by their share in brightness: a difference of 10
        // counts 59 in green but only 11 in blue. On a tie the lower index stays.
        const double abstand = 0.3 * dr * dr + 0.59 * dg * dg + 0.11 * db * db;
        if (abstand < besterAbstand) {
            besterAbstand = abstand;
            beste = index;
        }
    }
    return beste;
}

// Gives each slot one entry per row, all not-a-number. A row fills only its own slot, so with
// three rows and the middle one in slot 2, that series reads gap, value, gap. The group colours
// are kept, since KurvenNeuBilden needs them to choose the curve colours again.
void CEzakeweAuswertung::SlotsZuruecksetzen(int punkte) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (int slot = 0; slot < kSlots; ++slot) {
        werte[slot].assign(static_cast<size_t>(punkte), nan);
        grenzen[slot].assign(static_cast<size_t>(punkte), nan);
        benutzt[slot] = false;
        farbe[slot] = 0;
        verteilung[slot] = SEzakeweVerteilung();
        grenzVerteilung[slot] = SEzakeweVerteilung();
    }
}

// Expects an index below the count last given to SlotsZuruecksetzen and a slot below kSlots.
void CEzakeweAuswertung::ZeileEintragen(int index, SEzakeweZeile const& zeile, Palette const& palette) {
    const auto slot = static_cast<size_t>(zeile.slot);
    // The first row of a slot fixes its curve colour, so the group colour must already be stored
    // by then.
    if (farbe[slot] == 0)
        farbe[slot] = slot == 0 ? kSlot0Farbe : NaechsteFarbe(m_gruppenFarben[slot], palette);
    werte[slot][static_cast<size_t>(index)] = zeile.wert;
    grenzen[slot][static_cast<size_t>(index)] = zeile.grenze;
    benutzt[slot] = true;
}

// Rows and texts are cleared before the test for visible references, so a box without any shows no
// old rows.
void CEzakeweAuswertung::Fuellen(CDatenBoxEzakewe& box, bool gruppen, int markenModus, GruppenAbfrage const& gruppe,
                                 Palette const& palette) {
    zeilen.clear();
    mittelText.Empty();
    abweichungText.Empty();
    lernText.Empty();
    CDatenBoxEzakewe& haupt = *box.Haupt();
    anzahl = haupt.datenReferenzBox != nullptr ? static_cast<int>(haupt.datenReferenzBox->AnzahlSichtbare()) : 0;
    if (anzahl == 0)
        return;
    SlotsZuruecksetzen(anzahl);
    std::fill(m_gruppenFarben.begin(), m_gruppenFarben.end(), COLORREF(0));
    haupt.StatistikBerechnen();
    einheit = haupt.einheit;
    pruefstandSpalte = false;
    CString ersterStand;
    bool erste = true;
    // The loop has no step of its own: NaechsteSichtbareReferenz moves i on, and a negative index
    // ends it.
    for (int i = haupt.datenReferenzBox->ErsterSichtbarerIndex(); i >= 0;) {
        CDatenReferenz* ref = haupt.datenReferenzBox->NaechsteSichtbareReferenz(i);
        CMessungReferenz const* messung = ref->Messung();
        SEzakeweZeile zeile;
        zeile.referenz = ref;
        if (messung != nullptr) {
            zeile.zeit = messung->ZeitText();
            zeile.serie = messung->Seriennummer();
            zeile.pruefstand = messung->PrfstdName();
        }
        // One row that differs from the first is enough to switch the column on; a row without a
        // measurement takes part with its empty text. The flag also decides what column 2 means in
        // Sortieren.
        if (erste)
            ersterStand = zeile.pruefstand;
        else if (zeile.pruefstand != ersterStand)
            pruefstandSpalte = true;
        erste = false;
        int index = -1;
        COLORREF gruppenFarbe = 0;
        // The query is tested for being set before it is called, and a negative index counts as no
        // group.
        if (messung != nullptr && gruppe && gruppe(*messung, index, gruppenFarbe) && index >= 0) {
            zeile.gruppenFarbe = true;
            zeile.serienHintergrund = gruppenFarbe;
            // Black text from a channel sum of 120 upwards, light grey below: RGB(40, 40, 40) gets
            // black, RGB(39, 40, 40) light grey.
            const int summe = GetRValue(gruppenFarbe) + GetGValue(gruppenFarbe) + GetBValue(gruppenFarbe);
            zeile.serienText = summe > 119 ? RGB(0, 0, 0) : kHellgrau;
            // A group beyond the last slot still colours its row's background but gets no curve of
            // its own.
            if (gruppen && index < kSlots) {
                zeile.slot = index;
                m_gruppenFarben[static_cast<size_t>(index)] = gruppenFarbe;
            }
        }
        zeile.wert = ref->FWert();
        zeile.grenze = ref->FGrenze();
        zeile.position = ref->FPosition();
        // Equality marks nothing in either mode, nor does not-a-number, since both comparisons are
        // then false.
        const bool markiert =
            (markenModus == 1 && zeile.wert > zeile.grenze) || (markenModus == 2 && zeile.wert < zeile.grenze);
        zeile.wertHintergrund = markiert ? kMarke : kWeiss;
        // Must come before the push: the present size is this row's index, and the row is moved
        // from afterwards.
        ZeileEintragen(static_cast<int>(zeilen.size()), zeile, palette);
        zeilen.push_back(std::move(zeile));
    }
    mittelText = SummenText(kTextMittelwert, haupt.mittelwert);
    abweichungText = SummenText(kTextStandardAbw, haupt.standardAbw);
    lernText = SummenText(kTextLernMw, haupt.lernMw);
}

// Works from the slot kept in each row, so the grouping survives without asking the box again.
void CEzakeweAuswertung::KurvenNeuBilden(Palette const& palette) {
    SlotsZuruecksetzen(static_cast<int>(zeilen.size()));
    for (size_t i = 0; i < zeilen.size(); ++i)
        ZeileEintragen(static_cast<int>(i), zeilen[i], palette);
}

// The value columns start at WertSpalte, which leaves room for the optional test stand column. The
// sort is stable, so rows equal in this column keep the order of the previous sort.
void CEzakeweAuswertung::Sortieren(int spalte, Palette const& palette) {
    const int wertSpalte = WertSpalte();
    auto schluessel = [&](SEzakeweZeile const& z) -> float {
        return spalte == wertSpalte ? z.wert : spalte == wertSpalte + 1 ? z.grenze : z.position;
    };
    auto text = [&](SEzakeweZeile const& z) -> CString const& {
        return spalte == 1 ? z.serie : spalte == 2 && pruefstandSpalte ? z.pruefstand : z.zeit;
    };
    std::stable_sort(zeilen.begin(), zeilen.end(), [&](SEzakeweZeile const& a, SEzakeweZeile const& b) {
        // Compares the points in time rather than the displayed texts; a row without a measurement
        // counts as 0.
        if (spalte == 0) {
            const auto ta = a.referenz && a.referenz->Messung() ? a.referenz->Messung()->Zeitpunkt() : 0;
            const auto tb = b.referenz && b.referenz->Messung() ? b.referenz->Messung()->Zeitpunkt() : 0;
            return ta < tb;
        }
        if (spalte < wertSpalte)
            return text(a).Compare(text(b)) < 0;
        // Not-a-number after every number, in either direction.
        const float ka = schluessel(a), kb = schluessel(b);
        // Plain comparisons would make not-a-number equal to every number, which breaks the strict
        // ordering std::stable_sort requires.
        if (std::isnan(ka) || std::isnan(kb))
            return !std::isnan(ka) && std::isnan(kb);
        // Positions sort ascending, values and limits descending.
        return spalte == wertSpalte + 2 ? ka < kb : ka > kb;
    });
    KurvenNeuBilden(palette);
}

// ---- distributions ----

SEzakeweVerteilung CEzakeweAuswertung::Verteilung(std::vector<float> const& werte, float von, float bis, float schritt,
                                                  unsigned nenner) {
    SEzakeweVerteilung v;
    v.von = von;
    v.bis = bis;
    v.schritt = schritt;
    // The negated comparisons also reject not-a-number; the result then has no classes.
    if (!(schritt > 0) || !(bis > von) || !std::isfinite(von) || !std::isfinite(bis))
        return v;
    // Rounded up, so the last class may reach past the end: 0 to 10 in steps of 4 gives three
    // classes. The limit is checked before the cast and the allocation.
    const double klassen = std::ceil((double(bis) - von) / schritt);
    if (!(klassen >= 1) || klassen > kKlassenGrenze)
        return v;
    v.prozent.assign(static_cast<size_t>(klassen), 0.0);
    unsigned gezaehlt = 0;
    for (float x : werte) {
        if (!std::isfinite(x))
            continue;
        // Counted before the range test, so values outside still lower the percentages: 1, 2, 3
        // and 20 over 0 to 10 add up to 75.
        ++gezaehlt;
        if (x < von || x > bis)
            continue;
        auto k = static_cast<size_t>(std::floor((double(x) - von) / schritt));
        // A value equal to the upper end would fall one class too far: 10 over 0 to 10 in steps of
        // 5 gives index 2 and is put into class 1.
        v.prozent[std::min(k, v.prozent.size() - 1)] += 1;
    }
    if (nenner == 0)
        nenner = gezaehlt;
    if (nenner > 0)
        for (double& p : v.prozent)
            p *= 100.0 / nenner;
    return v;
}

namespace {

unsigned Endliche(std::vector<float> const& reihe) {
    return static_cast<unsigned>(std::count_if(reihe.begin(), reihe.end(), [](float x) { return std::isfinite(x); }));
}

// The range of a series' numbers, cut to three standard deviations around their mean; false
// when it holds none.
bool StreuBereich(std::vector<float> const& reihe, float& von, float& bis) {
    double summe = 0, kleinster = 0, groesster = 0;
    unsigned n = 0;
    for (float x : reihe) {
        if (!std::isfinite(x))
            continue;
        kleinster = n == 0 ? x : std::min(kleinster, double(x));
        groesster = n == 0 ? x : std::max(groesster, double(x));
        summe += x;
        ++n;
    }
    if (n == 0)
        return false;
    const double mittel = summe / n;
    double quadrate = 0;
    for (float x : reihe)
        if (std::isfinite(x))
            quadrate += (x - mittel) * (x - mittel);
    const double abw = std::sqrt(quadrate / n);
    // Sixteen zeros and one 17 have mean 1 and deviation 4, so the range becomes 0 to 13 instead
    // of 0 to 17.
    von = static_cast<float>(std::max(kleinster, mittel - 3 * abw));
    bis = static_cast<float>(std::min(groesster, mittel + 3 * abw));
    return true;
}

}  // namespace

void CEzakeweAuswertung::VerteilungenBilden(SEzakeweOptionen const& optionen) {
    float von = optionen.intervallMin;
    float bis = optionen.intervallMax;
    if (optionen.autoIntervall) {
        bool gefunden = false;
        auto umfassen = [&](std::vector<float> const& reihe) {
            for (float x : reihe) {
                if (!std::isfinite(x))
                    continue;
                von = gefunden ? std::min(von, x) : x;
                bis = gefunden ? std::max(bis, x) : x;
                gefunden = true;
            }
        };
        for (int slot = 0; slot < kSlots; ++slot) {
            if (!benutzt[slot])
                continue;
            umfassen(werte[slot]);
            if (optionen.grenzVerteilung)
                umfassen(grenzen[slot]);
        }
        if (!gefunden)
            von = bis = 0;
    }
    // The values of every used slot within three standard deviations of their mean, widened by
    // the interval when it is not empty; percent of all rows with a number.
    float start = 0, ende = 0;
    bool daten = false;
    unsigned anzahlWerte = 0, anzahlGrenzen = 0;
    for (int slot = 0; slot < kSlots; ++slot) {
        if (!benutzt[slot])
            continue;
        anzahlWerte += Endliche(werte[slot]);
        anzahlGrenzen += Endliche(grenzen[slot]);
        float a = 0, b = 0;
        if (!StreuBereich(werte[slot], a, b))
            continue;
        start = daten ? std::min(start, a) : a;
        ende = daten ? std::max(ende, b) : b;
        daten = true;
    }
    // Values spanning 2 to 8 with an interval of 0 to 5 give 0 to 8. With neither numbers nor an
    // interval, the range shrinks to a single point.
    if (von < bis) {
        start = daten ? std::min(start, von) : von;
        ende = daten ? std::max(ende, bis) : bis;
    } else if (!daten) {
        start = ende = von;
    }
    von = start;
    bis = ende;
    // Stored before the widening below: if all values are 3, these stay at 3 while the classes
    // cover 2.5 to 3.5.
    intervallVon = von;
    intervallBis = bis;
    // All values equal: one unit around them, so that they fall into a class.
    if (bis == von) {
        von -= 0.5f;
        bis += 0.5f;
    }
    float schritt = optionen.aufloesung;
    // A fixed resolution that is not positive also gets the automatic step. The count passed is 20
    // below 100 values and a fifth of them from there on, so 250 values give 50.
    if (optionen.autoAufloesung || !(schritt > 0))
        schritt = CSigCurveAssistent::NiceStep(anzahlWerte < 100 ? 20 : static_cast<int>(anzahlWerte / 5), von, bis);
    aufloesung = schritt;
    for (int slot = 0; slot < kSlots; ++slot) {
        verteilung[slot] = SEzakeweVerteilung();
        grenzVerteilung[slot] = SEzakeweVerteilung();
        if (!benutzt[slot])
            continue;
        // All slots share one denominator, so their percentages together never exceed 100; the
        // limits have their own total.
        verteilung[slot] = Verteilung(werte[slot], von, bis, schritt, anzahlWerte);
        grenzVerteilung[slot] = Verteilung(grenzen[slot], von, bis, schritt, anzahlGrenzen);
    }
}

// ---- key filter ----

namespace {
// The edits' order: test step, instrument, parameter, location, channel, sensor.
void (CQuinterMFC::*const kFilterSetzer[6])(CString const&) = {&CQuinterMFC::Mode,      &CQuinterMFC::Instrument,
                                                               &CQuinterMFC::Parameter, &CQuinterMFC::Location,
                                                               &CQuinterMFC::Channel,   &CQuinterMFC::Sensor};
// Index i has to name the same field in both tables. The declared pointer type picks the reading
// overload, as setter and getter share a name.
CString const& (CQuinterMFC::*const kFilterLeser[6])() const = {&CQuinterMFC::Mode,      &CQuinterMFC::Instrument,
                                                                &CQuinterMFC::Parameter, &CQuinterMFC::Location,
                                                                &CQuinterMFC::Channel,   &CQuinterMFC::Sensor};
}  // namespace

// An empty text is set as the asterisk, so a field left blank does not become an empty key part.
void EzakeweFilterSetzen(CQuinterMFC& muster, std::array<CString, 6> const& teile) {
    for (size_t i = 0; i < teile.size(); ++i)
        (muster.*kFilterSetzer[i])(teile[i].IsEmpty() ? CQuinterMFC::Asterisk() : teile[i]);
}

std::array<CString, 6> EzakeweFilterTeile(CQuinterMFC const& muster) {
    std::array<CString, 6> teile;
    for (size_t i = 0; i < teile.size(); ++i)
        teile[i] = (muster.*kFilterLeser[i])();
    return teile;
}
