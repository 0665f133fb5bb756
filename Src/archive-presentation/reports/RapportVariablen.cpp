#include "archive-presentation/reports/RapportVariablen.h"

#include "Bellcove/PrWin.h"

#include <algorithm>

namespace {

CString OhneKlammern(CString const& name) {
    if (name.GetLength() >= 2 && (name[0] == L'[' || name[0] == L'{'))
        return name.Mid(1, name.GetLength() - 2);
    return name;
}

}  // namespace

CRapportVariable::CRapportVariable(CString const& n, CString const& t) : name(OhneKlammern(n)), titel(t) {
    if (titel.IsEmpty())
        titel = name;
}

CString CRapportVariable::WertPlatzhalter() const { return L"[" + name + L"]"; }
CString CRapportVariable::TitelPlatzhalter() const { return L"{" + name + L"}"; }
CString CRapportVariable::TextPlatzhalter() const { return L"{:" + name + L"}"; }

bool CRapportVariable::WertSetzen(SRapportWert const& paar, bool hinzufuegen) {
    if (art != 1 && std::find(auswahl.begin(), auswahl.end(), paar) == auswahl.end()) {
        if (!hinzufuegen)
            return false;
        auswahl.push_back(paar);
    }
    aktuell = paar;
    return true;
}

void CRapportVariable::AuswahlHinzufuegen(SRapportWert const& paar) {
    if (std::find(auswahl.begin(), auswahl.end(), paar) == auswahl.end())
        auswahl.push_back(paar);
    if (auswahl.size() == 1)
        aktuell = auswahl.front();
}

bool CRapportVariable::WertWaehlen(CString const& wert) {
    for (SRapportWert const& paar : auswahl)
        if (paar.wert == wert) {
            aktuell = paar;
            return true;
        }
    if (art == 1) {
        aktuell = {wert, wert};
        return true;
    }
    return false;
}

bool CRapportVariable::WertWaehlenNachText(CString const& text) {
    for (SRapportWert const& paar : auswahl)
        if (paar.text == text) {
            aktuell = paar;
            return true;
        }
    return false;
}

void CRapportVariablenListe::Definieren(CString const& name, CString const& wert, int art) {
    // The brackets go once, when the variable is made: "[{A}]" names "{A}".
    CRapportVariable neu(name, CString());
    if (CRapportVariable* da = VariableSuchen(neu.name)) {
        da->WertSetzen({wert, wert}, true);
        return;
    }
    neu.art = art;
    neu.WertSetzen({wert, wert}, true);
    variablen.push_back(neu);
}

void CRapportVariablenListe::VariableEinfuegen(CRapportVariable const& variable, bool wertUebernehmen) {
    CRapportVariable* da = VariableSuchen(variable.name);
    if (da == nullptr) {
        variablen.push_back(variable);
        return;
    }
    for (SRapportWert const& paar : variable.auswahl)
        if (std::find(da->auswahl.begin(), da->auswahl.end(), paar) == da->auswahl.end())
            da->auswahl.push_back(paar);
    if (wertUebernehmen)
        da->aktuell = variable.aktuell;
}

void CRapportVariablenListe::AlleEinfuegen(CRapportVariablenListe const& andere, bool werteUebernehmen) {
    if (&andere == this)
        return;
    for (CRapportVariable const& v : andere.variablen)
        VariableEinfuegen(v, werteUebernehmen);
}

void CRapportVariablenListe::AlleEntfernen(CRapportVariablenListe const& andere) {
    std::erase_if(variablen, [&](CRapportVariable const& v) { return andere.VariableSuchen(v.name) != nullptr; });
}

void CRapportVariablenListe::WerteUebernehmen(CRapportVariablenListe const& andere) {
    for (CRapportVariable& v : variablen)
        if (CRapportVariable const* quelle = andere.VariableSuchen(v.name))
            v.aktuell = quelle->aktuell;
}

CRapportVariable* CRapportVariablenListe::VariableSuchen(CString const& name) {
    for (CRapportVariable& v : variablen)
        if (v.name == name)
            return &v;
    return nullptr;
}

CRapportVariable const* CRapportVariablenListe::VariableSuchen(CString const& name) const {
    return const_cast<CRapportVariablenListe*>(this)->VariableSuchen(name);
}

void CRapportVariablenListe::Ausgeben(wchar_t const* kopf, wchar_t const* ende) const {
    CString text = kopf;
    bool erste = true;
    for (CRapportVariable const& v : variablen) {
        if (!erste)
            text += L", ";
        erste = false;
        text += v.WertPlatzhalter() + L"=" + v.Wert();
    }
    text += ende;
    PrWin::Output(text, PrWin::CatInternal, PrWin::StyleLine);
}
