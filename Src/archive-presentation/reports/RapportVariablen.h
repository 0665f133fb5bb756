#pragma once
// Report variables as the interpreter uses them: a name, a title, value/text choices and the
// current pair, kept in an ordered list. Only the operations the interpreter and the report sea
// need; the presentation's full variable model takes their place.

#include "archive-presentation/PellionExport.h"

#include "platform/core/CString.h"

#include <vector>

struct SRapportWert {
    CString wert;
    CString text;
    bool operator==(SRapportWert const&) const = default;
};

class PELLION_EXPORT CRapportVariable {
public:
    // A name in brackets loses its first and last character; an empty title becomes the name.
    CRapportVariable(CString const& name, CString const& titel);

    CString const& Name() const { return name; }
    CString const& Titel() const { return titel; }
    CString const& Wert() const { return aktuell.wert; }
    CString const& WertText() const { return aktuell.text; }
    // "[name]", "{name}", "{:name}".
    CString WertPlatzhalter() const;
    CString TitelPlatzhalter() const;
    CString TextPlatzhalter() const;

    // Unless the kind is 1, the pair must be a choice; a missing one is added when allowed,
    // else nothing changes and the answer is false.
    bool WertSetzen(SRapportWert const& paar, bool hinzufuegen);
    // Adds a missing choice; the only choice is also the current pair.
    void AuswahlHinzufuegen(SRapportWert const& paar);
    // Selects the choice of that value (any text for kind 1).
    bool WertWaehlen(CString const& wert);
    // Selects the choice of that text (the parameter query keeps the text it showed).
    bool WertWaehlenNachText(CString const& text);

    CString name;
    CString titel;
    std::vector<SRapportWert> auswahl;
    SRapportWert aktuell;
    int art = 0;  // 1: takes any value
};

class PELLION_EXPORT CRapportVariablenListe {
public:
    bool IsEmpty() const { return variablen.empty(); }
    int GetCount() const { return static_cast<int>(variablen.size()); }
    void Leeren() { variablen.clear(); }

    // Defines the variable (brackets around the name are dropped) with the value as value and
    // text, or sets the value of the existing one.
    void Definieren(CString const& name, CString const& wert, int art = 1);
    // Appends a copy, or merges the choices into the same-named variable, taking its value when
    // asked to.
    void VariableEinfuegen(CRapportVariable const& variable, bool wertUebernehmen);
    void AlleEinfuegen(CRapportVariablenListe const& andere, bool werteUebernehmen);
    // Removes every variable named in the other list.
    void AlleEntfernen(CRapportVariablenListe const& andere);
    // Each variable takes the value of the same-named variable of the other list.
    void WerteUebernehmen(CRapportVariablenListe const& andere);
    CRapportVariable* VariableSuchen(CString const& name);
    CRapportVariable const* VariableSuchen(CString const& name) const;
    // The head, "[name]=value" per variable joined by ", ", the tail; to the output window.
    void Ausgeben(wchar_t const* kopf, wchar_t const* ende) const;

    std::vector<CRapportVariable> variablen;
};
