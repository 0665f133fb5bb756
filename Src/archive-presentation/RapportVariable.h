#pragma once
// Report variables: a name, a title, the permitted value/text pairs and the current pair, and the
// ordered list of them that report pages, runs and editors define, merge and store.

#include "archive-presentation/PellionExport.h"

#include "platform/core/CString.h"

#include <vector>

class CResourceList;

// A value and the text a user sees; an empty text takes the value.
struct SRapportWert {
    SRapportWert() = default;
    SRapportWert(CString const& w, CString const& t) : wert(w), text(t.IsEmpty() ? w : t) {}
    CString wert;
    CString text;
    bool operator==(SRapportWert const&) const = default;
};

class PELLION_EXPORT CRapportVariable {
public:
    // A name in square brackets loses its first and last character; an empty title becomes the
    // name as given.
    CRapportVariable(CString const& name, CString const& titel = CString());
    CRapportVariable() = default;

    CString const& Name() const { return name; }
    CString const& Titel() const { return titel; }
    CString const& Wert() const { return aktuell.wert; }
    CString const& WertText() const { return aktuell.text; }
    // Name and title as given (brackets kept); an empty title becomes the name.
    void NameUndTitelSetzen(CString const& name, CString const& titel);

    // "[name]", "{name}", "{:name}", each a string of its own, whole for any length of name.
    CString WertPlatzhalter() const;
    CString TitelPlatzhalter() const;
    CString WertTextPlatzhalter() const;

    static bool IstAuswahl(SRapportWert const& a, SRapportWert const& b) { return a == b; }
    bool HatAuswahl(SRapportWert const& paar) const;

    // Kind 1 takes any pair; otherwise the pair must be a choice, or is added when allowed.
    bool WertSetzen(SRapportWert const& paar, bool hinzufuegen);
    // Kind 1 takes the text as value and text; otherwise the first choice of that value.
    bool WertWaehlen(CString const& wert);
    // The first choice of that display text (the parameter query keeps the text it showed).
    bool WertWaehlenNachText(CString const& text);

    // Appends a missing choice; the only choice also becomes the current pair.
    void AuswahlHinzufuegen(SRapportWert const& paar);
    // Removes the first equal choice; the current pair stays.
    void AuswahlEntfernen(SRapportWert const& paar);
    // The first choice equal to the old pair takes the new one.
    void AuswahlErsetzen(SRapportWert const& alt, SRapportWert const& neu);
    void AuswahlenUebernehmen(CRapportVariable const& andere);
    // Removes the other's choices (all, when it is this one); kind 1 keeps them. A current pair
    // that is no choice any more becomes the first choice, or empty.
    void AuswahlenEntfernen(CRapportVariable const& andere);

    // Sea list lines: column 0 the value ("," for the empty value), column 1 the text. Reading
    // makes a variable without choices free (kind 1). A sea line keeps no control character: a
    // choice holding one leaves the list as it was, and the answer is false.
    void AuswahlLesen(CResourceList& liste);
    bool AuswahlSchreiben(CResourceList& liste) const;
    bool AuswahlSpeicherbar() const;

    CString name;
    CString titel;
    std::vector<SRapportWert> auswahl;
    SRapportWert aktuell;
    int art = 0;  // 0: the value must be a choice; 1: any value
};

class PELLION_EXPORT CRapportVariablenListe {
public:
    bool IsEmpty() const { return variablen.empty(); }
    int GetCount() const { return static_cast<int>(variablen.size()); }
    void Leeren() { variablen.clear(); }

    // Case-sensitive look-up by name.
    CRapportVariable* Variable(CString const& name);
    CRapportVariable const* Variable(CString const& name) const;
    CRapportVariable* VariableSuchen(CString const& name) { return Variable(name); }
    CRapportVariable const* VariableSuchen(CString const& name) const { return Variable(name); }

    // Appends a copy, or merges into the same-named variable: a given title renames it, the
    // choices are added and, when asked, the value is taken (when it is a choice there).
    void VariableEinfuegen(CRapportVariable const& variable, bool wertUebernehmen);
    CRapportVariablenListe& Einfuegen(CRapportVariable const& variable);
    void AlleEinfuegen(CRapportVariablenListe const& andere, bool werteUebernehmen);
    // Removes the first variable of that name.
    void VariableEntfernen(CRapportVariable const& variable);
    void AlleEntfernen(CRapportVariablenListe const& andere);
    // Each variable with a namesake there takes its value, adding it as a choice.
    void WerteUebernehmen(CRapportVariablenListe const& andere);
    // A variable of that name with the value as value and text (a choice unless the kind is 1),
    // merged into the list taking the value.
    void Definieren(CString const& name, CString const& wert, int art = 0);
    // The first variable without choices that is not free.
    CRapportVariable* ErsteOhneWert();
    CRapportVariable const* ErsteOhneWert() const { return const_cast<CRapportVariablenListe*>(this)->ErsteOhneWert(); }
    // The head, "[name]=value" per variable with ", " between, the tail: pieces to the output
    // window.
    void Ausgeben(wchar_t const* kopf, wchar_t const* ende) const;

    std::vector<CRapportVariable> variablen;
};
