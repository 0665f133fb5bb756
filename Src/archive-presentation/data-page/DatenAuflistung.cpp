#include "archive-presentation/data-page/DatenAuflistung.h"

#include "archive-presentation/PellionStrings.h"
#include "archive-presentation/data-page/DatenSeiteTexte.h"

#include "archive/DatenReferenz.h"
#include "archive/QuinterMFC.h"

namespace {

bool DatenAuflistungAusgelassen(CDatenBox const* box) {
    return box->IstTyp(CDatenBox::TypZKT, 0) || box->IstTypImBereich(CDatenBox::TypBerichte, 12, 14) ||
           box->IstTyp(CDatenBox::TypBerichte, 31) || box->IstTypImBereich(CDatenBox::TypEzakewe, 25, 29) ||
           box->IstTyp(CDatenBox::TypEzakewe, 45);
}

// The visible references of a box, in their order.
std::vector<CDatenReferenz*> DatenAuflistungSichtbare(CDatenBox const* box) {
    std::vector<CDatenReferenz*> sichtbare;
    if (box == nullptr || box->datenReferenzBox == nullptr)
        return sichtbare;
    for (unsigned i = 0; i < box->datenReferenzBox->Anzahl(); ++i)
        if (CDatenReferenz* r = (*box->datenReferenzBox)[i]; r != nullptr && !r->IstVerborgen())
            sichtbare.push_back(r);
    return sichtbare;
}

// Mode, instrument, channel, location, parameter and sensor of the second quinter, else of the
// first, else the key texts.
void DatenAuflistungTeile(CDatenBox const* box, CString (&teile)[6]) {
    CQuinterMFC const* q = !box->datenQuinter.IsEmpty() ? &box->datenQuinter
                           : !box->quinter.IsEmpty()    ? &box->quinter
                                                        : nullptr;
    if (q != nullptr) {
        CString const werte[6] = {q->Mode(), q->Instrument(), q->Channel(), q->Location(), q->Parameter(), q->Sensor()};
        for (int i = 0; i < 6; ++i)
            teile[i] = werte[i];
        return;
    }
    SQuinterTexte const t = box->QuinterTexte();
    CString const werte[6] = {t.mode, t.instrument, t.channel, t.location, t.parameter, t.sensor};
    for (int i = 0; i < 6; ++i)
        teile[i] = werte[i];
}

CString DatenAuflistungTeil(CQuinterMFC const& q, int spalte) {
    switch (spalte) {
    case 1: return q.Mode();
    case 2: return q.Instrument();
    case 3: return q.Channel();
    case 4: return q.Location();
    case 5: return q.Parameter();
    default: return q.Sensor();
    }
}

CString DatenAuflistungSchluesselTeil(SQuinterTexte const& t, int spalte) {
    switch (spalte) {
    case 1: return t.mode;
    case 2: return t.instrument;
    case 3: return t.channel;
    case 4: return t.location;
    case 5: return t.parameter;
    default: return t.sensor;
    }
}

int DatenAuflistungTexte(CString const& a, CString const& b) { return a.Compare(b); }

}  // namespace

void CDatenAuflistung::Sammeln(CObList const& eigeneBoxen, CDatenBox const* box, bool alle,
                               std::vector<CDatenBox*>& liste) {
    liste.clear();
    if (box == nullptr)
        return;
    for (POSITION pos = eigeneBoxen.GetHeadPosition(); pos != nullptr;) {
        auto* kandidat = static_cast<CDatenBox*>(eigeneBoxen.GetNext(pos));
        if (!alle && !kandidat->HatDaten(false))
            continue;
        if (DatenAuflistungAusgelassen(kandidat))
            continue;
        if (kandidat == box || kandidat->LiegtUnter(box))
            liste.push_back(kandidat);
    }
}

bool CDatenAuflistung::ZeileBilden(CDatenBox* box, bool vergleich, CDatenBox const* referenz,
                                   SDatenAuflistungZeile& zeile) {
    zeile = SDatenAuflistungZeile();
    zeile.box = box;
    vergleich = vergleich && referenz != nullptr;
    std::vector<CDatenReferenz*> const eigene = DatenAuflistungSichtbare(box);
    int const n = int(eigene.size());
    std::vector<CDatenReferenz*> const alle =
        vergleich ? DatenAuflistungSichtbare(referenz) : std::vector<CDatenReferenz*>();
    if (vergleich) {
        if (box->typ == CDatenBox::TypGruppe)
            return false;
        zeile.anzahl = int(alle.size()) - n;
        if (zeile.anzahl == 0)
            return false;
    } else {
        zeile.anzahl = n;
    }

    struct Art {
        unsigned text;
        uint8_t rot, gruen, blau;
    };
    Art art{datenseite_text::SonstigeDaten, 190, 190, 190};
    if (box->IstTypImBereich(CDatenBox::TypInfo, 32, 42))
        art = {datenseite_text::WeitereInfos, 200, 255, 200};
    else if (box->typ == CDatenBox::TypInfo)
        art = {datenseite_text::AllgemeineDaten, 200, 200, 255};
    else if (box->typ == CDatenBox::TypEzakewe)
        art = {datenseite_text::Einzahlkennwert, 255, 255, 0};
    else if (box->IstTyp(CDatenBox::TypZKT, 8))
        art = {datenseite_text::Messkurven, 100, 100, 255};
    else if (box->IstTyp(CDatenBox::TypZKT, 7))
        art = {datenseite_text::Spektren, 50, 250, 50};
    else if (box->IstTyp(CDatenBox::TypZKT, 9))
        art = {datenseite_text::Spektrogramme, 255, 180, 0};
    else if (box->IstTyp(CDatenBox::TypZKT, 10))
        art = {datenseite_text::Schaltkraefte, 255, 0, 255};
    zeile.rot = art.rot;
    zeile.gruen = art.gruen;
    zeile.blau = art.blau;
    zeile.spalten[0].Format(L"%s: %s", PellionLoadString(art.text).GetString(), box->name.GetString());
    CString teile[6];
    DatenAuflistungTeile(box, teile);
    for (int i = 0; i < 6; ++i)
        zeile.spalten[1 + i] = teile[i];
    zeile.spalten[7].Format(L"%d", zeile.anzahl);
    if (vergleich) {
        CString positionen;
        for (size_t i = 0; i < alle.size(); ++i)
            for (CDatenReferenz const* r : eigene)
                if (r->Messung() == alle[i]->Messung()) {
                    CString nummer;
                    nummer.Format(L"%d", int(i + 1));
                    positionen += (positionen.IsEmpty() ? L"" : L", ") + nummer;
                    break;
                }
        zeile.spalten[8] = positionen;
    } else {
        zeile.spalten[8] = box->WertText().Left(WertLaenge);
    }
    return true;
}

int CDatenAuflistung::Vergleichen(CDatenBox const* a, CDatenBox const* b, int spalte) {
    switch (spalte) {
    case 0:
        if (a->typ != b->typ)
            return a->typ < b->typ ? -1 : 1;
        return DatenAuflistungTexte(a->name, b->name);
    case 1:
        if (!a->quinter.IsEmpty() && !b->quinter.IsEmpty())
            return DatenAuflistungTexte(a->quinter.Mode(), b->quinter.Mode());
        return DatenAuflistungTexte(a->QuinterTexte().mode, b->QuinterTexte().mode);
    case 7: {
        unsigned const na = a->AnzahlSichtbare(false);
        unsigned const nb = b->AnzahlSichtbare(false);
        return na < nb ? -1 : na > nb ? 1 : 0;
    }
    default:
        if (spalte < 2 || spalte > 6)
            return 0;
        if (!a->datenQuinter.IsEmpty() && !b->datenQuinter.IsEmpty())
            return DatenAuflistungTexte(DatenAuflistungTeil(a->datenQuinter, spalte),
                                        DatenAuflistungTeil(b->datenQuinter, spalte));
        if (!a->quinter.IsEmpty() && !b->quinter.IsEmpty())
            return DatenAuflistungTexte(DatenAuflistungTeil(a->quinter, spalte),
                                        DatenAuflistungTeil(b->quinter, spalte));
        return DatenAuflistungTexte(DatenAuflistungSchluesselTeil(a->QuinterTexte(), spalte),
                                    DatenAuflistungSchluesselTeil(b->QuinterTexte(), spalte));
    }
}

CString CDatenAuflistung::Zusammenfassung(size_t anzahl) {
    CString text;
    text.Format(PellionLoadString(datenseite_text::Zusammenfassung).GetString(), int(anzahl));
    return text;
}
