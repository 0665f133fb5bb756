#include "archive-presentation/reports/Rapport.h"

#include "archive-presentation/reports/RapportSeeFelder.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceEntry.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"

#include <algorithm>
#include <set>

IMPLEMENT_DYNAMIC(CRapport, CObject)

namespace rapport {

CString RapportSchluessel(CString const& name) {
    CString schluessel = name;
    schluessel.Replace(L' ', L'_');
    schluessel.Replace(L':', L'-');
    schluessel.Replace(L'=', L'-');
    schluessel.Replace(L'|', L'~');
    schluessel.Replace(L';', L',');
    return schluessel;
}

}  // namespace rapport

namespace {

bool EinerVon(CString const& text, std::initializer_list<wchar_t const*> namen) {
    return std::any_of(namen.begin(), namen.end(), [&](wchar_t const* n) { return text == n; });
}

}  // namespace

CRapport::CRapport(CRapportListe* liste) : Liste(liste) {}

CRapport::~CRapport() {
    for (CRapportBefehl* b : Befehle)
        delete b;
    for (CRapportBefehl* b : Vorrat)
        delete b;
}

void CRapport::NamenSetzen(CString const& name) {
    Name = name;
    Schluessel = rapport::RapportSchluessel(name);
}

void CRapport::Neu(CString const& name) {
    NamenSetzen(name);
    AlleBefehleEntfernen();
}

void CRapport::AlleBefehleEntfernen() {
    Vorrat.insert(Vorrat.end(), Befehle.begin(), Befehle.end());
    Befehle.clear();
}

CRapportBefehl* CRapport::NeuerBefehl() {
    CRapportBefehl* befehl = nullptr;
    if (!Vorrat.empty()) {
        befehl = Vorrat.front();
        Vorrat.erase(Vorrat.begin());
        befehl->Leeren();
    } else {
        befehl = new CRapportBefehl;
    }
    Befehle.push_back(befehl);
    return befehl;
}

CRapportBefehl* CRapport::BefehlAnhaengen(CString const& text, SFernbedienungTexte const& texte,
                                          SQuinterTexte const& quinter) {
    CRapportBefehl* befehl = NeuerBefehl();
    befehl->Text = text;
    befehl->Texte = texte;
    befehl->Quinter = quinter;
    return befehl;
}

int CRapport::Stelle(CRapportBefehl const* befehl) const {
    auto const it = std::find(Befehle.begin(), Befehle.end(), befehl);
    return it == Befehle.end() ? -1 : static_cast<int>(it - Befehle.begin());
}

CRapportBefehl* CRapport::BefehlEinfuegen(CRapportBefehl const* hinter) {
    int const stelle = Stelle(hinter);
    CRapportBefehl* befehl = NeuerBefehl();
    if (stelle >= 0) {
        Befehle.pop_back();
        Befehle.insert(Befehle.begin() + stelle + 1, befehl);
    }
    return befehl;
}

void CRapport::BefehlEntfernen(CRapportBefehl* befehl) {
    int const stelle = Stelle(befehl);
    if (stelle < 0)
        return;
    Befehle.erase(Befehle.begin() + stelle);
    Vorrat.push_back(befehl);
}

bool CRapport::BefehlHoch(CRapportBefehl* befehl) {
    int const stelle = Stelle(befehl);
    if (stelle <= 0)
        return false;
    std::swap(Befehle[stelle], Befehle[stelle - 1]);
    return true;
}

bool CRapport::BefehlRunter(CRapportBefehl* befehl) {
    int const stelle = Stelle(befehl);
    if (stelle < 0 || stelle + 1 >= static_cast<int>(Befehle.size()))
        return false;
    std::swap(Befehle[stelle], Befehle[stelle + 1]);
    return true;
}

bool CRapport::BefehlNachOben(CRapportBefehl* befehl) {
    int const stelle = Stelle(befehl);
    if (stelle < 0)
        return false;
    Befehle.erase(Befehle.begin() + stelle);
    Befehle.insert(Befehle.begin(), befehl);
    return true;
}

bool CRapport::BefehlNachUnten(CRapportBefehl* befehl) {
    int const stelle = Stelle(befehl);
    if (stelle < 0)
        return false;
    Befehle.erase(Befehle.begin() + stelle);
    Befehle.push_back(befehl);
    return true;
}

int CRapport::BefehleLesen(CResourceList& liste) {
    AlleBefehleEntfernen();
    int anzahl = 0;
    for (bool weiter = liste.GotoHead(); weiter; weiter = liste.GotoNext()) {
        NeuerBefehl()->ZeileLesen(liste);
        ++anzahl;
    }
    return anzahl;
}

void CRapport::BefehleSchreiben(CResourceList& liste) {
    liste.RemoveAll();
    for (CRapportBefehl const* befehl : Befehle)
        befehl->ZeileSchreiben(liste);
}

int CRapport::Laden(CResourceSea* sea, CString const& name) {
    if (!name.IsEmpty())
        NamenSetzen(name);
    if (sea == nullptr)
        return 0;
    int32_t optionen = Optionen;
    int32_t merkmale = Merkmale;
    sea->Lookup(lookup::readonly, Schluessel + L"-Optionen", L"%d %d", &optionen, &merkmale);
    Optionen = optionen;
    Merkmale = merkmale;
    int anzahl = 0;
    AlleBefehleEntfernen();
    if (sea->IsListEntry(Schluessel)) {
        CResourceList liste(sea, Schluessel);
        anzahl = BefehleLesen(liste);
    }
    AltBefehleZusammenfassen();
    ParameterLaden(sea, Schluessel + L"_Params");
    return anzahl;
}

void CRapport::Speichern(CResourceSea* sea) {
    if (sea == nullptr)
        return;
    int32_t optionen = Optionen;
    int32_t merkmale = Merkmale;
    sea->Lookup(lookup::write, Schluessel + L"-Optionen", L"%d %d", &optionen, &merkmale);
    AltBefehleZusammenfassen();
    {
        CResourceList liste(sea, Schluessel);
        BefehleSchreiben(liste);
    }
    if (Parameter.IsEmpty() && (Merkmale & 1) != 0) {
        sea->Delete(Schluessel + L"_Params");
        return;
    }
    ParameterSpeichern(sea, Schluessel + L"_Params");
}

void CRapport::Loeschen(CResourceSea* sea) {
    if (sea == nullptr)
        return;
    sea->Delete(Schluessel);
    sea->Delete(Schluessel + L"-Optionen");
    sea->Delete(Schluessel + L"_Params");
}

void CRapport::ParameterSpeichern(CResourceSea* sea, CString const& listenName) {
    CResourceList liste(sea, listenName);
    liste.RemoveAll();
    for (CRapportVariable const& v : Parameter.variablen) {
        if (CResourceEntry* zeile = liste.AddLineTail()) {
            zeile->SetString(rapport::SeeLeer(v.Name()), 0);
            zeile->SetString(rapport::SeeLeer(v.Titel()), 1);
            zeile->SetString(rapport::SeeLeer(v.Wert()), 2);
        }
        // The name is made a key like a report's name (a colon cannot stand in an entry name); a
        // parameter without choices has no list.
        CString const auswahlName = Schluessel + L"_Param_" + rapport::RapportSchluessel(v.Name());
        if (v.auswahl.empty()) {
            sea->Delete(auswahlName);
            continue;
        }
        CResourceList auswahl(sea, auswahlName);
        if (!v.AuswahlSchreiben(auswahl))
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                          L"Rapport '%s': a choice of parameter '%s' holds a control character; its stored choices "
                          L"stay as they were\n",
                          Name.GetString(), v.Name().GetString());
    }
}

void CRapport::ParameterLaden(CResourceSea* sea, CString const& listenName) {
    Parameter.Leeren();
    if (sea == nullptr || !sea->IsListEntry(listenName))
        return;
    CResourceList liste(static_cast<CResourceSea const*>(sea), listenName);
    for (bool weiter = liste.GotoHead(); weiter; weiter = liste.GotoNext()) {
        CResourceEntry* zeile = liste.GetCurrentLine();
        CRapportVariable variable(rapport::SeeWert(zeile, 0), rapport::SeeWert(zeile, 1));
        CString const auswahlName = Schluessel + L"_Param_" + rapport::RapportSchluessel(variable.Name());
        if (sea->IsListEntry(auswahlName)) {
            CResourceList auswahl(static_cast<CResourceSea const*>(sea), auswahlName);
            variable.AuswahlLesen(auswahl);
        } else {
            variable.art = 1;
        }
        CString const wert = rapport::SeeWert(zeile, 2);
        if (!wert.IsEmpty())
            variable.WertWaehlen(wert);
        Parameter.variablen.push_back(variable);
    }
}

void CRapport::AltBefehleZusammenfassen() {
    std::vector<CRapportBefehl*> alle;
    alle.swap(Befehle);
    // Pending steps already stand at their places: a sequence that does not end in a fold keeps
    // its order, so that folding a folded report changes nothing.
    CRapportBefehl* auswahl = nullptr;
    CRapportBefehl* hinzu = nullptr;
    CRapportBefehl* anwenden = nullptr;
    CRapportBefehl const* letzteOptionen = nullptr;
    auto const abgeben = [&] { auswahl = hinzu = anwenden = nullptr; };
    auto const herausnehmen = [&](CRapportBefehl* b) {
        auto const it = std::find(Befehle.rbegin(), Befehle.rend(), b);
        if (it != Befehle.rend())
            Befehle.erase(std::next(it).base());
    };
    for (CRapportBefehl* b : alle) {
        CString const& t = b->Text;
        if (EinerVon(t, {L"Daten:OnOptionen", L"Data:OnOptions"})) {
            if (letzteOptionen != nullptr && letzteOptionen->Texte == b->Texte) {
                Vorrat.push_back(b);
            } else {
                Befehle.push_back(b);
                letzteOptionen = b;
            }
            continue;
        }
        Befehle.push_back(b);
        // A folded line stands where its sequence ended; steps pending before it were given
        // up there when it was folded.
        if (b->Art == Show) {
            abgeben();
        } else if (EinerVon(t, {L"Daten:OnGraphAuswahl", L"Data:OnGraphSelect"})) {
            abgeben();
            auswahl = b;
        } else if (EinerVon(t, {L"GraphMod:OnHinzunehmen", L"GraphMod:OnShowIn"})) {
            if (auswahl == nullptr || hinzu != nullptr)
                abgeben();
            else
                hinzu = b;
        } else if (EinerVon(t, {L"GraphMod:OnApply", L"GraphMod:OnOK"})) {
            if (hinzu == nullptr || anwenden != nullptr)
                abgeben();
            else
                anwenden = b;
        } else if (EinerVon(t, {L"Daten:OnDatenAnzeigen", L"Data:OnDisplayData"})) {
            if (anwenden == nullptr) {
                abgeben();
                continue;
            }
            for (CRapportBefehl* weg : {b, anwenden, hinzu, auswahl})
                herausnehmen(weg);
            SQuinterTexte const quinter = b->Quinter;
            auswahl->Setzen(L"Show:" + auswahl->Texte.Text(1), hinzu->Texte.Text(1), hinzu->Texte.Text(2),
                            anwenden->Texte.Text(4), b->Texte.Text(4), b->Texte.Text(5), quinter);
            Befehle.push_back(auswahl);
            for (CRapportBefehl* weg : {hinzu, anwenden, b})
                Vorrat.push_back(weg);
            abgeben();
        }
    }
}

CRapportListe::~CRapportListe() {
    for (CRapport* r : Rapporte)
        delete r;
    for (CRapport* r : Vorrat)
        delete r;
}

CRapport* CRapportListe::NeuerRapport() {
    CRapport* rapport = nullptr;
    if (!Vorrat.empty()) {
        rapport = Vorrat.front();
        Vorrat.erase(Vorrat.begin());
        // A removed report's options, flags and parameters are not the new one's.
        rapport->Neu(CString());
        rapport->Optionen = 0;
        rapport->Merkmale = 0;
        rapport->Ablaufbericht = 0;
        rapport->Tiefe = 0;
        rapport->Parameter.Leeren();
    } else {
        rapport = new CRapport(this);
    }
    Rapporte.push_back(rapport);
    return rapport;
}

CRapport* CRapportListe::NeuerRapport(CString const& name) {
    CRapport* rapport = NeuerRapport();
    rapport->Neu(name);
    return rapport;
}

CRapport* CRapportListe::RapportSuchen(CString const& name) const {
    for (CRapport* r : Rapporte)
        if (r->Name == name)
            return r;
    return nullptr;
}

void CRapportListe::RapportEntfernen(CString const& name) {
    for (auto it = Rapporte.begin(); it != Rapporte.end();) {
        if ((*it)->Name == name) {
            Vorrat.push_back(*it);
            it = Rapporte.erase(it);
        } else {
            ++it;
        }
    }
}

void CRapportListe::AlleEntfernen() {
    Vorrat.insert(Vorrat.end(), Rapporte.begin(), Rapporte.end());
    Rapporte.clear();
}

CString CRapportListe::NamensKonflikt(CString const& name, CRapport const* ausser) const {
    CString const k = rapport::RapportSchluessel(name);
    // An entry needs a name the sea can write: not empty, no control characters, not taken for
    // a comment.
    bool brauchbar = !k.IsEmpty() && k[0] != L';';
    for (int i = 0; brauchbar && i < k.GetLength(); ++i)
        brauchbar = k[i] >= 0x20;
    if (!brauchbar)
        return L"\"\"";
    auto const eintraege = [](CString const& s) {
        return std::set<std::wstring>{s.GetString(), (s + L"-Optionen").GetString(), (s + L"_Params").GetString()};
    };
    auto const belegt = [&](CString const& andere) {
        for (std::wstring const& a : eintraege(k))
            if (eintraege(andere).count(a) != 0)
                return true;
        // A parameter's choice list of one report must not be the other's entries.
        return k.Find(andere + L"_Param_") == 0 || andere.Find(k + L"_Param_") == 0;
    };
    for (wchar_t const* eigene : {L"Rapports", L"GlobalDefs"})
        if (belegt(eigene))
            return eigene;
    for (CRapport const* r : Rapporte)
        if (r != ausser && belegt(r->Schluessel))
            return r->Name;
    return CString();
}
