#include "archive-presentation/data-boxes/DatenBoxEzakewe.h"

#include "archive-presentation/PellionStrings.h"
#include "archive-presentation/data-boxes/DarstellOptionen.h"

#include "archive/DatenReferenz.h"

#include "Sibrant/SigPairs.h"

#include <cwchar>

IMPLEMENT_DYNAMIC(CDatenBoxEzakewe, CDatenBox)

namespace {

// A key part names something when it is neither empty nor "-".
bool EzakeweTeilGueltig(CString const& teil) { return !teil.IsEmpty() && teil != L"-"; }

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

CDatenBoxEzakewe::~CDatenBoxEzakewe() {
    delete allePunkte;
    delete markiertePunkte;
}

void CDatenBoxEzakewe::QuinterSetzen(CQuinterMFC const& schluessel, bool kurzerName) {
    TexteAusQuinter(schluessel);
    SQuinterTexte const& t = texte;
    titel.Empty();
    if (kurzerName) {
        titel = t.instrument;
        if (EzakeweTeilGueltig(t.parameter))
            titel += L" (" + t.parameter + L")";
        titel += L" [" + t.location + L"] ";
        name = EzakeweTeilGueltig(t.parameter) ? t.parameter : t.instrument;
    } else {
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
        hauptBox = dynamic_cast<CDatenBoxEzakewe*>(eltern);
    }
}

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
    this->einheit = einheit;
    this->zusatzText = zusatzText != nullptr ? zusatzText : L"";
}

void CDatenBoxEzakewe::SchluesselText(wchar_t* puffer) {
    CDatenBox::SchluesselText(puffer);
    CString teil;
    teil.Format(L"_%s_%s_%s_%s_%s", texte.mode.GetString(), texte.channel.GetString(), texte.location.GetString(),
                texte.instrument.GetString(), texte.parameter.GetString());
    teil.Replace(L' ', L'_');
    int const frei = SchluesselLaenge - 1 - static_cast<int>(std::wcslen(puffer));
    if (teil.GetLength() > frei)
        teil = teil.Left(frei);
    std::wcscat(puffer, teil.GetString());
}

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
    CObList* liste = wurzel != nullptr ? wurzel->boxListe : nullptr;
    if (liste != nullptr)
        liste->AddTail(haupt);
    for (EzakeweSpaltenArt const& spalte : EzakeweSpalten) {
        bool const zusatz = spalte.untertyp == CDatenBoxEzakewe::SpalteZusatz;
        if (zusatz && weitere <= 0)
            continue;
        auto* teil = new CDatenBoxEzakewe;
        teil->Initialisieren(sammlung, TypEzakewe, spalte.untertyp);
        haupt->UnterboxEinfuegen(teil, nullptr);
        teil->QuinterSetzen(schluessel, !zusatz && weitere == 0);
        teil->quinter = schluessel;
        teil->datenQuinter = schluessel;
        haupt->*spalte.feld = teil;
        if (liste != nullptr)
            liste->AddTail(teil);
    }
    return haupt;
}
