/*
 * Manages report variables, each with a name, a title, a selection of value/text pairs and a
 * current pair, and the list that merges and removes them by name. `art` decides how a value is
 * set: with 1 it is free, otherwise it has to be in the selection or be added to it. Merging runs
 * through VariableEinfuegen, which appends an unknown variable and extends a known one. Selections
 * are read from and written to a resource list, where "," stands for an empty value.
 */
#include "archive-presentation/RapportVariable.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceList.h"

#include <algorithm>

namespace {

CString OhneKlammern(CString const& name) {
    // "[Ort]" becomes "Ort"; a lone "[" is too short and stays.
    if (name.GetLength() >= 2 && name[0] == L'[')
        return name.Mid(1, name.GetLength() - 2);
    return name;
}

}  // namespace

// The title falls back on the name as passed, brackets included: "[Ort]" without a title gives the
// name "Ort" and the title "[Ort]".
CRapportVariable::CRapportVariable(CString const& n, CString const& t)
    : name(OhneKlammern(n)), titel(t.IsEmpty() ? n : t) {}

// Unlike the constructor this takes the name unchanged, so pass it without brackets; "[Ort]" would
// make the value placeholder "[[Ort]]".
void CRapportVariable::NameUndTitelSetzen(CString const& n, CString const& t) {
    name = n;
    titel = t.IsEmpty() ? n : t;
}

CString CRapportVariable::WertPlatzhalter() const { return L"[" + name + L"]"; }
CString CRapportVariable::TitelPlatzhalter() const { return L"{" + name + L"}"; }
CString CRapportVariable::WertTextPlatzhalter() const { return L"{:" + name + L"}"; }

bool CRapportVariable::HatAuswahl(SRapportWert const& paar) const {
    return std::find(auswahl.begin(), auswahl.end(), paar) != auswahl.end();
}

bool CRapportVariable::WertSetzen(SRapportWert const& paar, bool hinzufuegen) {
    // A free variable skips the selection altogether. For the others false means that the pair is
    // not selectable and the current one was kept.
    if (art != 1 && !HatAuswahl(paar)) {
        if (!hinzufuegen)
            return false;
        auswahl.push_back(paar);
    }
    aktuell = paar;
    return true;
}

bool CRapportVariable::WertWaehlen(CString const& wert) {
    if (art == 1) {
        // A free value has no separate text, so it serves as both.
        aktuell = {wert, wert};
        return true;
    }
    for (SRapportWert const& paar : auswahl)
        if (paar.wert == wert) {
            aktuell = paar;
            return true;
        }
    return false;
}

// Searches the selection whatever `art` is, so a free text that is not in it is refused.
bool CRapportVariable::WertWaehlenNachText(CString const& text) {
    for (SRapportWert const& paar : auswahl)
        if (paar.text == text) {
            aktuell = paar;
            return true;
        }
    return false;
}

void CRapportVariable::AuswahlHinzufuegen(SRapportWert const& paar) {
    if (HatAuswahl(paar))
        return;
    auswahl.push_back(paar);
    // The first pair also becomes the current one, replacing whatever was set before, even for a
    // free variable.
    if (auswahl.size() == 1)
        aktuell = paar;
}

// Removes the first equal pair and leaves `aktuell` as it is; AuswahlenEntfernen brings that back
// into line after its removals.
void CRapportVariable::AuswahlEntfernen(SRapportWert const& paar) {
    auto const da = std::find(auswahl.begin(), auswahl.end(), paar);
    if (da != auswahl.end())
        auswahl.erase(da);
}

void CRapportVariable::AuswahlErsetzen(SRapportWert const& alt, SRapportWert const& neu) {
    auto const da = std::find(auswahl.begin(), auswahl.end(), alt);
    if (da != auswahl.end())
        *da = neu;
}

void CRapportVariable::AuswahlenUebernehmen(CRapportVariable const& andere) {
    if (&andere == this)
        return;
    for (SRapportWert const& paar : andere.auswahl)
        AuswahlHinzufuegen(paar);
}

void CRapportVariable::AuswahlenEntfernen(CRapportVariable const& andere) {
    if (art == 1)
        return;
    // Removing a variable's pairs from itself would erase from the vector being walked, hence the
    // separate case.
    if (&andere == this)
        auswahl.clear();
    else
        for (SRapportWert const& paar : andere.auswahl)
            AuswahlEntfernen(paar);
    // Afterwards the current pair is in the selection, or empty with it: taking B out of A, B, C
    // while B is current makes A current.
    if (auswahl.empty())
        aktuell = {};
    else if (!HatAuswahl(aktuell))
        aktuell = auswahl.front();
}

void CRapportVariable::AuswahlLesen(CResourceList& liste) {
    auswahl.clear();
    for (bool weiter = liste.GotoHead(); weiter; weiter = liste.GotoNext()) {
        CResourceEntry* zeile = liste.GetCurrentLine();
        // `continue` still runs GotoNext, so a missing line is skipped and the loop moves on.
        if (zeile == nullptr)
            continue;
        CString wert = zeile->NValues() > 0 ? zeile->GetString(0) : CString();
        CString const text = zeile->NValues() > 1 ? zeile->GetString(1) : CString();
        if (wert == L",")
            wert.Empty();
        // Appended directly, so repeated lines stay in the selection, unlike with
        // AuswahlHinzufuegen.
        auswahl.push_back({wert, text});
    }
    // An empty list makes the variable free; otherwise the first line becomes the current pair.
    if (auswahl.empty()) {
        aktuell = {};
        art = 1;
    } else {
        aktuell = auswahl.front();
        art = 0;
    }
}

bool CRapportVariable::AuswahlSpeicherbar() const {
    auto const steuerzeichen = [](CString const& text) {
        for (int i = 0; i < text.GetLength(); ++i)
            if (text[i] < L' ' || text[i] == 0x7f)
                return true;
        return false;
    };
    return std::none_of(auswahl.begin(), auswahl.end(),
                        [&](SRapportWert const& p) { return steuerzeichen(p.wert) || steuerzeichen(p.text); });
}

bool CRapportVariable::AuswahlSchreiben(CResourceList& liste) const {
    // Tested before the list is emptied, so a refused selection leaves the old lines in place.
    if (!AuswahlSpeicherbar())
        return false;
    liste.RemoveAll();
    for (SRapportWert const& paar : auswahl)
        if (CResourceEntry* zeile = liste.AddLineTail()) {
            // AuswahlLesen turns the "," back into an empty value.
            zeile->SetString(paar.wert.IsEmpty() ? CString(L",") : paar.wert, 0);
            zeile->SetString(paar.text, 1);
        }
    return true;
}

// Points at the list's own element: changes reach the list, and the pointer must not be used once
// that variable is removed.
CRapportVariable* CRapportVariablenListe::Variable(CString const& name) {
    for (CRapportVariable& v : variablen)
        if (v.name == name)
            return &v;
    return nullptr;
}

CRapportVariable const* CRapportVariablenListe::Variable(CString const& name) const {
    return const_cast<CRapportVariablenListe*>(this)->Variable(name);
}

void CRapportVariablenListe::VariableEinfuegen(CRapportVariable const& variable, bool wertUebernehmen) {
    CRapportVariable* da = Variable(variable.name);
    if (da == nullptr) {
        variablen.push_back(variable);
        return;
    }
    if (da == &variable)
        return;
    if (!variable.titel.IsEmpty()) {
        da->name = variable.name;
        da->titel = variable.titel;
    }
    // Pairs come first, because the value below is accepted only if it is in the merged selection.
    // Into an empty selection the first new pair becomes current even without `wertUebernehmen`.
    da->AuswahlenUebernehmen(variable);
    if (wertUebernehmen)
        da->WertSetzen(variable.aktuell, false);
}

CRapportVariablenListe& CRapportVariablenListe::Einfuegen(CRapportVariable const& variable) {
    VariableEinfuegen(variable, true);
    return *this;
}

void CRapportVariablenListe::AlleEinfuegen(CRapportVariablenListe const& andere, bool werteUebernehmen) {
    if (&andere == this)
        return;
    for (CRapportVariable const& v : andere.variablen)
        VariableEinfuegen(v, werteUebernehmen);
}

// Only the name counts; title, selection and value may differ.
void CRapportVariablenListe::VariableEntfernen(CRapportVariable const& variable) {
    CString const name = variable.name;  // the variable may be one of this list
    auto const da =
        std::find_if(variablen.begin(), variablen.end(), [&](CRapportVariable const& v) { return v.name == name; });
    if (da != variablen.end())
        variablen.erase(da);
}

void CRapportVariablenListe::AlleEntfernen(CRapportVariablenListe const& andere) {
    // Clearing at once avoids erasing from the list while walking it.
    if (&andere == this) {
        variablen.clear();
        return;
    }
    for (CRapportVariable const& v : andere.variablen)
        VariableEntfernen(v);
}

void CRapportVariablenListe::WerteUebernehmen(CRapportVariablenListe const& andere) {
    if (&andere == this)
        return;
    for (CRapportVariable& v : variablen)
        if (CRapportVariable const* quelle = andere.Variable(v.name))
            v.WertSetzen(quelle->aktuell, true);
}

void CRapportVariablenListe::Definieren(CString const& name, CString const& wert, int art) {
    CRapportVariable neu(name, name);
    // Set before the value, since WertSetzen puts the pair into the selection only when `art` is
    // not 1; 0 keeps the default.
    if (art != 0)
        neu.art = art;
    neu.WertSetzen({wert, wert}, true);
    VariableEinfuegen(neu, true);
}

CRapportVariable* CRapportVariablenListe::ErsteOhneWert() {
    // Such a variable is not free and offers nothing to choose from.
    for (CRapportVariable& v : variablen)
        if (v.auswahl.empty() && v.art != 1)
            return &v;
    return nullptr;
}

void CRapportVariablenListe::Ausgeben(wchar_t const* kopf, wchar_t const* ende) const {
    PrWin::Output(kopf != nullptr ? kopf : L"", PrWin::CatInternal, PrWin::StyleLine);
    // Puts the separator between entries only, as in "[Ort]=A, [Jahr]=B".
    bool erste = true;
    for (CRapportVariable const& v : variablen) {
        if (!erste)
            PrWin::Output(L", ", PrWin::CatInternal, PrWin::StyleLine);
        erste = false;
        PrWin::Output(PrWin::CatInternal, PrWin::StyleLine, L"%s=%s", v.WertPlatzhalter().GetString(),
                      v.Wert().GetString());
    }
    PrWin::Output(ende != nullptr ? ende : L"", PrWin::CatInternal, PrWin::StyleLine);
}
