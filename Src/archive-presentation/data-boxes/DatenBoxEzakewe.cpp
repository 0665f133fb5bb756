/*
 * Builds and runs the boxes that show one measured quantity as a main box with a sub-box for each
 * protocol column. EzakeweBoxHolen finds the box of a key or makes it with its columns, and
 * WerteSetzen stores one measurement's numbers and text in a data reference. Extrahieren sums the
 * statistics over the visible references before it forms the protocol; Auswerten then weighs those
 * statistics into one value. Columns read measurements and results through Haupt(), so the main
 * box must be extracted and evaluated first: Extrahieren sees to that itself, Auswerten relies on
 * its caller.
 */
#include "archive-presentation/data-boxes/DatenBoxEzakewe.h"

#include "archive-presentation/PellionStrings.h"
#include "archive-presentation/PellionWindows.h"
#include "archive-presentation/data-boxes/AuswLinearkombiParametersatz.h"
#include "archive-presentation/data-boxes/DarstellOptionen.h"

#include "archive/DatenReferenz.h"

#include "Bellcove/PrWin.h"

#include "Sibrant/SigPairs.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

IMPLEMENT_DYNAMIC(CDatenBoxEzakewe, CDatenBox)

namespace {

// A key part names something when it is neither empty nor "-".
bool EzakeweTeilGueltig(CString const& teil) { return !teil.IsEmpty() && teil != L"-"; }

// Ties a column's subtype to its name text and, by member pointer, to the field of the main box
// that EzakeweBoxHolen fills with the new column.
struct EzakeweSpaltenArt {
    int untertyp;
    unsigned textId;
    CDatenBoxEzakewe* CDatenBoxEzakewe::*feld;
};

// The column sub-boxes in the order they are made.
EzakeweSpaltenArt const EzakeweSpalten[] = {
    {CDatenBoxEzakewe::SpalteWert, pellion_text::SpalteWert, &CDatenBoxEzakewe::wertBox},
    {CDatenBoxEzakewe::SpalteGrenze, pellion_text::SpalteGrenze, &CDatenBoxEzakewe::grenzBox},
    {CDatenBoxEzakewe::SpaltePosition, pellion_text::SpaltePosition, &CDatenBoxEzakewe::positionBox},
    {CDatenBoxEzakewe::SpalteLernMw, pellion_text::SpalteLernMw, &CDatenBoxEzakewe::lernMwBox},
    {CDatenBoxEzakewe::SpalteEinheit, pellion_text::SpalteEinheit, &CDatenBoxEzakewe::einheitBox},
    {CDatenBoxEzakewe::SpalteZusatz, pellion_text::SpalteZusatz, &CDatenBoxEzakewe::zusatzBox},
};

}  // namespace

CDatenBoxEzakewe::CDatenBoxEzakewe() {
    typ = TypEzakewe;
    datenquellenArten = QuelleTextBox | QuelleKeysTextBox | QuelleKurven | QuelleTabelle | QuelleMehrfachwert;
}

// Deletes just the point sets and the evaluation window; the column pointers, hauptBox and the
// references in zeilen are links to objects held elsewhere.
CDatenBoxEzakewe::~CDatenBoxEzakewe() {
    delete allePunkte;
    delete markiertePunkte;
    delete auswertungDialog;
}

void CDatenBoxEzakewe::StatistikSammeln(bool aktuelle) {
    mittelwert = quadratMittel = standardAbw = 0;
    minimum = maximum = grenzMittel = positionMin = positionMax = 0;
    hatWerte = false;
    if (datenReferenzBox == nullptr)
        return;
    // Sums in double precision throughout, squares included: in 32 bits the mean of squares
    // loses the deviation of values near 1000 that differ by hundredths.
    // NaN and infinite values are listed but never counted.
    double summe = 0;
    double quadrate = 0;
    double grenzen = 0;
    unsigned n = 0;
    unsigned nGrenzen = 0;
    // True until the first visible reference has been read, so the current values have a fallback
    // when no visible reference has the focus.
    bool erste = true;
    statistikAnzahl = 0;
    for (int i = datenReferenzBox->ErsterSichtbarerIndex(); i >= 0;) {
        CDatenReferenz const* ref = datenReferenzBox->NaechsteSichtbareReferenz(i);
        float const v = ref->FWert();
        // The first visible reference sets the current values and a later one with the focus
        // overwrites them: for 3, 5 (focus), 7 wert goes to 3, then stays 5.
        if (aktuelle && (erste || ref->HatFokus())) {
            wert = v;
            grenze = ref->FGrenze();
            position = ref->FPosition();
            lernMw = ref->FLernMW();
        } else if (!aktuelle) {
            // Overwritten on each pass, so the last visible reference's learned average remains.
            lernMw = ref->FLernMW();
        }
        erste = false;
        hatWerte = true;
        // Limits are averaged apart from the values, with their own count. Values 2 and NaN with
        // limits 4 and 6 give mittelwert 2, grenzMittel 5 and statistikAnzahl 1.
        if (std::isfinite(ref->FGrenze())) {
            grenzen += ref->FGrenze();
            ++nGrenzen;
        }
        if (!std::isfinite(v))
            continue;
        // The first finite value seeds the extremes; starting from the 0 of the reset would give a
        // minimum of 0 for values that are all positive.
        if (n == 0) {
            minimum = maximum = v;
            positionMin = positionMax = ref->FPosition();
        } else {
            minimum = std::min(minimum, v);
            maximum = std::max(maximum, v);
            positionMin = std::min(positionMin, ref->FPosition());
            positionMax = std::max(positionMax, ref->FPosition());
        }
        summe += v;
        quadrate += static_cast<double>(v) * static_cast<double>(v);
        ++n;
    }
    if (nGrenzen > 0)
        grenzMittel = static_cast<float>(grenzen / nGrenzen);
    statistikAnzahl = n;
    // Without a finite value the mean, deviation and extremes keep the 0 of the reset, and the
    // division by n is avoided. hatWerte can still be true here, as it is set for any visible
    // reference.
    if (n == 0)
        return;
    mittelwert = summe / n;
    quadratMittel = quadrate / n;
    // Rounding can leave the difference of nearly equal values a little below 0: no deviation.
    double const differenz = quadratMittel - mittelwert * mittelwert;
    // The deviation divides by n, not n - 1: for 2 and 4 the mean is 3, the mean of squares 10,
    // the difference 1 and so the deviation 1.
    standardAbw = differenz > 0 ? std::sqrt(differenz) : 0.0;
}

void CDatenBoxEzakewe::StatistikBerechnen() { StatistikSammeln(false); }

int CDatenBoxEzakewe::Extrahieren(CGtrExtraktor* extraktor, int flags) {
    if (untertyp != 0) {
        CDatenBoxEzakewe* haupt = Haupt();
        // A column's lines rest on its main box, so that is extracted first when not yet loaded. A
        // result of 0 or -1 from it is passed on and the column's lines stay as they were.
        if (haupt != this && !haupt->geladen) {
            int const ergebnis = haupt->Extrahieren(extraktor, flags);
            if (ergebnis <= 0)
                return ergebnis;
        }
        CDatenBox::Extrahieren(extraktor, flags);
        return SpalteSammeln(flags);
    }
    // With 0x20 neither the base extraction nor the statistics run again; the protocol is formed
    // anew from what an earlier extraction left.
    if ((flags & 0x20) != 0) {
        if (!geladen)
            return 0;
        CDatenBoxUmgebung const* dienste = wurzel != nullptr ? wurzel->umgebung : nullptr;
        if ((flags & 8) != 0 && dienste != nullptr && datenReferenzBox != nullptr)
            datenReferenzBox->Sortieren(dienste->Sortierung(), 1);
        return ProtokollErstellen(flags);
    }
    // Leaves before the base call, so without references the statistics and point sets of an
    // earlier extraction stay untouched.
    if (datenReferenzBox == nullptr || datenReferenzBox->Anzahl() == 0)
        return 0;
    CDatenBox::Extrahieren(extraktor, flags);
    unsigned const n = datenReferenzBox->Anzahl();
    if (allePunkte == nullptr)
        allePunkte = new CSigPairs;
    if (markiertePunkte == nullptr)
        markiertePunkte = new CSigPairs;
    // Sized by the count of all references, not of the visible ones; the sets are kept between
    // extractions and made just once.
    allePunkte->NeueGroesse(n);
    markiertePunkte->NeueGroesse(n);
    CDatenBoxUmgebung const* dienste = wurzel != nullptr ? wurzel->umgebung : nullptr;
    if (dienste != nullptr) {
        allePunkte->SetColor(dienste->LayoutFarbe(CDatenBoxUmgebung::KurveNormal));
        markiertePunkte->SetColor(dienste->LayoutFarbe(CDatenBoxUmgebung::Markierung));
    }
    // Has to run before ProtokollErstellen, whose statistics lines show these results.
    StatistikSammeln(true);
    return ProtokollErstellen(flags);
}

bool CDatenBoxEzakewe::Auswerten(CAuswLinearkombiParametersatz* satz, int flags, CQuinterMFC const* filter) {
    // A column copies what its main box holds at this moment and skips the scope test, so it gets
    // the new result only if the main box was evaluated before it.
    if (untertyp != 0) {
        CDatenBoxEzakewe const* haupt = Haupt();
        ausgewertet = haupt->ausgewertet;
        wert = haupt->wert;
        grenze = haupt->grenze;
        position = haupt->position;
        lernMw = haupt->lernMw;
        return true;
    }
    if (!geladen)
        return true;
    if (!CDatenBox::Auswerten(satz, flags, filter))
        return false;
    if (satz == nullptr)
        return true;
    // Works on the statistics as last summed and does not sum them again. With constant 1, mean
    // factor 2, deviation factor 3 and the others 0, the values 2 and 4 (mean 3, deviation 1) give
    // 1 + 6 + 3 = 10.
    float const* f = satz->faktoren;
    using S = CAuswLinearkombiParametersatz;
    // Summed term by term into a float. A regression over values without an abscissa is their mean.
    float summe = f[S::Konstante];
    summe = static_cast<float>(summe + (f[S::Mittelwert] * mittelwert + f[S::StandardAbw] * standardAbw));
    summe += f[S::Minimum] * minimum + f[S::Maximum] * maximum;
    summe = static_cast<float>(summe + (f[S::Regression] + f[S::RegressionFest]) * mittelwert);
    wert = summe;
    ausgewertet = true;
    return true;
}

// The comparison with this matters: a column without hauptBox gets itself from Haupt() and would
// otherwise call itself without end.
bool CDatenBoxEzakewe::GrenzeVerletzt() {
    if (untertyp != 0)
        return Haupt() != this && Haupt()->GrenzeVerletzt();
    // The limit itself still passes: 5.0 against 5.0 is no violation, 5.1 is. The test is written
    // as a negated <= so that a NaN limit, for which every comparison is false, counts as
    // violated.
    CDatenReferenz const* ref = datenReferenzBox != nullptr ? datenReferenzBox->FindeFokusMessung() : nullptr;
    if (ref == nullptr)
        return false;
    // A value that is no finite number, or a limit that is none, never passes.
    return !std::isfinite(ref->FWert()) || !(ref->FWert() <= ref->FGrenze());
}

// Asks the main box's references, so a column has data as soon as its main box does; the argument
// is ignored since no sub-box needs searching.
bool CDatenBoxEzakewe::HatDaten(bool) {
    CDatenReferenzBox const* refs = Haupt()->datenReferenzBox;
    return refs != nullptr && refs->Anzahl() > 0;
}

bool CDatenBoxEzakewe::HatDatenGeladen(bool) {
    return untertyp == 0 && datenReferenzBox != nullptr && datenReferenzBox->Anzahl() > 0;
}

CString CDatenBoxEzakewe::WertText() {
    CDatenBoxEzakewe* haupt = Haupt();
    if (haupt != this)
        return haupt->WertText();
    if (datenReferenzBox == nullptr || datenReferenzBox->AnzahlSichtbare() == 0)
        return CString();
    // Summed anew because the visible references may have changed since the last extraction. This
    // also refreshes the other statistics and lernMw of the box, while wert, grenze and position
    // stay.
    StatistikBerechnen();
    CString text;
    text.Format(ZahlenFormat().GetString(), mittelwert);
    return text;
}

CString CDatenBoxEzakewe::InfoText() {
    CDatenBoxEzakewe const* haupt = Haupt();
    // The count is that of the main box's visible references, for a column too, whereas a column's
    // entries below come from its own zeilen as last collected.
    unsigned const n = haupt->datenReferenzBox != nullptr ? haupt->datenReferenzBox->AnzahlSichtbare() : 0;
    CString const pfad = PfadName();
    CString text;
    if (n == 0)
        text.Format(L"%s:\nkeine Daten-Einträge.", pfad.GetString());
    else if (n == 1)
        text.Format(L"%s:\nein Daten-Eintrag:", pfad.GetString());
    else
        text.Format(L"%s:\n%d Daten-Einträge:", pfad.GetString(), static_cast<int>(n));
    if (n == 0)
        return text;
    if (untertyp == 0) {
        CDatenReferenzBox const* refs = datenReferenzBox;
        int gezeigt = 0;
        for (int i = refs->ErsterSichtbarerIndex(); i >= 0;) {
            CDatenReferenz const* ref = refs->NaechsteSichtbareReferenz(i);
            // Tested after a sixth visible reference has been fetched, so exactly five entries
            // show no dots. The loop has no step of its own: NaechsteSichtbareReferenz moves i on
            // and ends it with a negative index.
            if (gezeigt == 5) {
                text += L"\n...";
                break;
            }
            text += L"\n" + ref->TextWert();
            ++gezeigt;
        }
        return text;
    }
    for (size_t i = 0; i < zeilen.size(); ++i) {
        if (i == 5) {
            text += L"\n...";
            break;
        }
        text += L"\n" + zeilen[i].second;
    }
    return text;
}

int CDatenBoxEzakewe::KontextMenueErgaenzen(CMenu* menu) {
    int const basis = CDatenBox::KontextMenueErgaenzen(menu);
    if (menu == nullptr || !HatDaten(false))
        return basis;
    pellion::PellionWindows* fenster = pellion::PellionWindowsOrReport(L"CDatenBoxEzakewe::KontextMenueErgaenzen");
    if (fenster == nullptr)
        return basis;
    CString const export_ = PellionLoadString(pellion_text::ExcelExport);
    if (basis > 0) {
        fenster->InsertMenuEntry(menu, -1, MenueExport, export_);
    } else {
        // With no base entries the export goes in front of the menu's last entry: with 4 entries
        // at index 3, in an empty menu at 0.
        int const letzter = fenster->MenuCount(menu) - 1;
        fenster->InsertMenuEntry(menu, letzter < 0 ? 0 : letzter, MenueExport, export_);
    }
    if (untertyp == 0)
        fenster->InsertMenuEntry(menu, -1, MenueBasis + 1, PellionLoadString(32828));
    return basis + 1;
}

// The code is the menu id less MenueBasis, so 1 is the evaluation entry added above; the export
// entry is left to the base.
bool CDatenBoxEzakewe::KontextMenueKommando(int code) {
    if (code == 1) {
        AuswertungZeigen();
        return true;
    }
    return CDatenBox::KontextMenueKommando(code);
}

void CDatenBoxEzakewe::InfoZeigen() {
    if (DatenZeigenFragen())
        AuswertungZeigen();
}

void CDatenBoxEzakewe::AuswertungZeigen() {
    // A column sub-box shows its main box's window.
    if (untertyp != 0) {
        // Falls back on the parent when hauptBox is not set; if that is no single-value box
        // either, nothing is shown.
        CDatenBoxEzakewe* haupt = Haupt() != this ? Haupt() : dynamic_cast<CDatenBoxEzakewe*>(eltern);
        if (haupt != nullptr && haupt != this)
            haupt->AuswertungZeigen();
        return;
    }
    // When no window could be made the pointer stays null, so the next call tries again.
    if (auswertungDialog == nullptr)
        if (pellion::PellionWindows* fenster = pellion::PellionWindowsOrReport(L"the single-value evaluation"))
            auswertungDialog = fenster->EzakeweAuswertungErzeugen(this);
    if (auswertungDialog != nullptr)
        auswertungDialog->Zeigen();
}

bool CDatenBoxEzakewe::SpaltenWert(CMessungReferenz const* messung, float& spaltenWert) const {
    CDatenReferenzBox const* refs = Haupt()->datenReferenzBox;
    CDatenReferenz const* ref = refs != nullptr ? refs->DRefZurMessung(messung) : nullptr;
    if (ref == nullptr)
        return false;
    switch (untertyp) {
    case SpalteGrenze: spaltenWert = ref->FGrenze(); break;
    case SpaltePosition: spaltenWert = ref->FPosition(); break;
    case SpalteLernMw: spaltenWert = ref->FLernMW(); break;
    // Also serves the unit and further-information columns and the main box, which have no number
    // of their own.
    default: spaltenWert = ref->FWert(); break;
    }
    return true;
}

void CDatenBoxEzakewe::QuinterSetzen(CQuinterMFC const& schluessel, bool kurzerName) {
    TexteAusQuinter(schluessel);
    SQuinterTexte const& t = texte;
    titel.Empty();
    if (kurzerName) {
        // Short form: instrument I, parameter P and location L give the title "I (P) [L] " and the
        // name "P".
        titel = t.instrument;
        if (EzakeweTeilGueltig(t.parameter))
            titel += L" (" + t.parameter + L")";
        titel += L" [" + t.location + L"] ";
        name = EzakeweTeilGueltig(t.parameter) ? t.parameter : t.instrument;
    } else {
        // Long form: instrument I, location L, parameter P and channel C give the title "I (L) P
        // [C] " and the name "P (L)". Parts that are empty or "-" drop out with their brackets.
        if (!EzakeweTeilGueltig(t.instrument)) {
            titel = t.location;
        } else {
            titel = t.instrument;
            if (EzakeweTeilGueltig(t.location))
                titel += L" (" + t.location + L")";
        }
        if (EzakeweTeilGueltig(t.parameter))
            titel += L" " + t.parameter;
        if (EzakeweTeilGueltig(t.parameter)) {
            name = t.parameter;
            if (EzakeweTeilGueltig(t.location))
                name += L" (" + t.location + L")";
        } else {
            // Taken before the channel is appended to the title, so the name never carries it.
            name = titel;
        }
        if (EzakeweTeilGueltig(t.channel))
            titel += L" [" + t.channel + L"] ";
    }
    if (untertyp != 0) {
        for (EzakeweSpaltenArt const& spalte : EzakeweSpalten)
            if (spalte.untertyp == untertyp)
                name = PellionLoadString(spalte.textId);
        datenquellenArten = QuelleTextBox | QuelleTabelle | QuelleMehrfachwert;
        // Read from eltern, so a column must hang below its main box before this call; otherwise
        // hauptBox is null and Haupt() gives the column itself.
        hauptBox = dynamic_cast<CDatenBoxEzakewe*>(eltern);
    }
}

// Compares with the texts set by QuinterSetzen. The sensor counts here, so keys that differ in it
// alone get boxes of their own.
bool CDatenBoxEzakewe::PasstZuQuinter(CQuinterMFC const& schluessel) const {
    return schluessel.Mode() == texte.mode && schluessel.Channel() == texte.channel &&
           schluessel.Location() == texte.location && schluessel.Instrument() == texte.instrument &&
           schluessel.Parameter() == texte.parameter && schluessel.Sensor() == texte.sensor;
}

CString CDatenBoxEzakewe::ZahlenFormat() const {
    CDarstellOptionen const* optionen =
        wurzel != nullptr && wurzel->umgebung != nullptr ? wurzel->umgebung->DarstellOptionen() : nullptr;
    return optionen != nullptr ? optionen->ZahlenFormat() : CString(L"%5.2f");
}

void CDatenBoxEzakewe::WerteSetzen(CDatenReferenz* referenz, float wert, float grenze, float position, float lernMw,
                                   CString const& einheit, wchar_t const* zusatzText) {
    // The text is fixed in the number format valid now: 1.5, 2 and 10 under "%5.2f" become " 1.50
    // /  2.00 / 10.00". The learned average is stored but not written into it. Without a reference
    // only the box's unit and further text change.
    if (referenz != nullptr) {
        CString const format = ZahlenFormat();
        CString text;
        CString zahl;
        zahl.Format(format.GetString(), static_cast<double>(wert));
        text = zahl + L" / ";
        zahl.Format(format.GetString(), static_cast<double>(grenze));
        text += zahl + L" / ";
        zahl.Format(format.GetString(), static_cast<double>(position));
        text += zahl;
        referenz->TextWertSetzen(text);
        referenz->FWerteSetzen(wert, grenze, position, lernMw);
    }
    // The parameters hide the members of the same name, hence this->. The box's own wert, grenze,
    // position and lernMw are not touched here; they are set from the references in
    // StatistikSammeln.
    this->einheit = einheit;
    this->zusatzText = zusatzText != nullptr ? zusatzText : L"";
}

void CDatenBoxEzakewe::SchluesselText(wchar_t* puffer) {
    CDatenBox::SchluesselText(puffer);
    CString teil;
    teil.Format(L"_%s_%s_%s_%s_%s", texte.mode.GetString(), texte.channel.GetString(), texte.location.GetString(),
                texte.instrument.GetString(), texte.parameter.GetString());
    teil.Replace(L' ', L'_');
    // The base has already written its part, so just the rest of the buffer is free, less one
    // place for the terminating null: after "5-0" that is SchluesselLaenge - 4. The cut must come
    // before wcscat, which checks no length.
    int const frei = SchluesselLaenge - 1 - static_cast<int>(std::wcslen(puffer));
    if (teil.GetLength() > frei)
        teil = teil.Left(frei);
    std::wcscat(puffer, teil.GetString());
}

// An existing box is returned as it is, whatever `weitere` says. For a new one, 0 gives short
// names and five columns, a positive number long names and the further-information column as
// sixth, a negative one long names with five columns.
CDatenBox* CDatenBox::EzakeweBoxHolen(CQuinterMFC const& schluessel, int weitere) {
    for (POSITION position = unterboxen.GetHeadPosition(); position != nullptr;) {
        auto* box = static_cast<CDatenBox*>(unterboxen.GetNext(position));
        auto* ez = box->typ == TypEzakewe ? dynamic_cast<CDatenBoxEzakewe*>(box) : nullptr;
        if (ez != nullptr && ez->PasstZuQuinter(schluessel))
            return ez;
    }
    CMessungReferenzSammlung* sammlung = datenReferenzBox != nullptr ? datenReferenzBox->DieMRefSammlung() : nullptr;
    auto* haupt = new CDatenBoxEzakewe;
    haupt->Initialisieren(sammlung, TypEzakewe, 0);
    haupt->QuinterSetzen(schluessel, weitere == 0);
    haupt->quinter = schluessel;
    haupt->datenQuinter = schluessel;
    UnterboxEinfuegen(haupt, Einfuegeposition(haupt));
    // The root's list is flat: it takes the main box first, then its columns in table order.
    CObList* liste = wurzel != nullptr ? wurzel->boxListe : nullptr;
    if (liste != nullptr)
        liste->AddTail(haupt);
    for (EzakeweSpaltenArt const& spalte : EzakeweSpalten) {
        bool const zusatz = spalte.untertyp == CDatenBoxEzakewe::SpalteZusatz;
        if (zusatz && weitere <= 0)
            continue;
        auto* teil = new CDatenBoxEzakewe;
        teil->Initialisieren(sammlung, TypEzakewe, spalte.untertyp);
        // Must precede QuinterSetzen, which takes the column's main box from its parent.
        haupt->UnterboxEinfuegen(teil, nullptr);
        teil->QuinterSetzen(schluessel, !zusatz && weitere == 0);
        teil->quinter = schluessel;
        teil->datenQuinter = schluessel;
        // Stores the column in its field of the main box, such as wertBox; zusatzBox stays null
        // when that column is skipped.
        haupt->*spalte.feld = teil;
        if (liste != nullptr)
            liste->AddTail(teil);
    }
    return haupt;
}
