#pragma once
// One line of a report: its text and argument and key texts as written and as prepared for a
// run, its kind, the placeholders it holds, and its stored form as one line of a sea list.

#include "archive-presentation/PellionExport.h"
#include "archive-presentation/reports/RapportTexte.h"
#include "archive-presentation/RapportVariable.h"

#include "platform/core/CString.h"
#include "platform/core/Object.h"

#include <cstddef>
#include <vector>

class CResourceList;

enum BefehlsArt : int {
    Fernbefehl = 0,
    Kommentar = 1,
    Stdout = 2,
    Show = 3,
    Call = 4,
    Wenn = 5,
    Sonst = 6,
    Def = 7,
    Return = 8
};

enum RapportErgebnis : long {
    Unbekannt = 0,
    Ok = 1,
    NichtAusfuehrbar = 2,
    ZielFehlt = 4,
    KeineDaten = 8,
    Ausfuehrungsfehler = 16,
    Benutzerabbruch = 32,
    LayoutSeiteFehlt = 64,
    GrafikObjektFehlt = 128,
    ZuTiefVerschachtelt = 256
};

namespace rapport {

// The placeholders of a variable list, found by name, so that many lines can be substituted one
// pass each without walking the list. Valid while the list neither grows nor changes a name or
// value.
class PELLION_EXPORT PlatzhalterVerzeichnis {
public:
    PlatzhalterVerzeichnis() = default;
    explicit PlatzhalterVerzeichnis(CRapportVariablenListe const& variablen) { Aufbauen(variablen); }
    void Aufbauen(CRapportVariablenListe const& variablen);

    // False when a name holds a bracket: then a placeholder is not simply a bracket pair and the
    // order of the variables may matter.
    bool EinGang() const { return m_einGang; }
    // What the placeholder opened by `auf` ("[" or "{") around that name stands for, as
    // replacing variable after variable gives it; null when it names no variable. `klammer`: the
    // replacement holds a bracket.
    // Inline: a run asks this for every placeholder of every line.
    CString const* Ersatz(wchar_t auf, wchar_t const* name, int laenge, bool& klammer) const {
        if (m_tafel.empty())
            return nullptr;
        int k = -1;
        int art = 0;
        if (auf == L'[') {
            k = Suchen(name, laenge);
        } else {
            // "{:N}" is N's text or the title of ":N": the earlier variable's.
            int const titel = Suchen(name, laenge);
            int const wertText = laenge > 0 && name[0] == L':' ? Suchen(name + 1, laenge - 1) : -1;
            if (titel >= 0 && (wertText < 0 || titel < wertText)) {
                k = titel;
                art = 1;
            } else if (wertText >= 0) {
                k = wertText;
                art = 2;
            }
        }
        if (k < 0)
            return nullptr;
        Eintrag const& e = m_eintraege[static_cast<size_t>(k)];
        klammer = e.klammer[art];
        return e.text[art];
    }

    static size_t Streuwert(wchar_t const* name, int laenge) {
        size_t h = 1469598103934665603ull;
        for (int i = 0; i < laenge; ++i)
            h = (h ^ static_cast<size_t>(name[i])) * 1099511628211ull;
        return h;
    }

private:
    struct Eintrag {
        CString const* text[3];  // value, title, value text
        bool klammer[3];
    };
    // The first variable of that name, or -1.
    int Suchen(wchar_t const* name, int laenge) const {
        size_t const maske = m_tafel.size() - 1;
        for (size_t stelle = Streuwert(name, laenge) & maske;; stelle = (stelle + 1) & maske) {
            int const belegt = m_tafel[stelle];
            if (belegt == 0)
                return -1;
            CString const& n = *m_namen[static_cast<size_t>(belegt - 1)];
            if (n.GetLength() != laenge)
                continue;
            // Names are short: compared here rather than by a library call.
            wchar_t const* t = n.GetString();
            int i = 0;
            while (i < laenge && t[i] == name[i])
                ++i;
            if (i == laenge)
                return belegt - 1;
        }
    }

    std::vector<Eintrag> m_eintraege;
    // Open addressing on the names (index + 1; 0 is free), a power of two in size.
    std::vector<int> m_tafel;
    std::vector<CString const*> m_namen;
    bool m_einGang = true;
};

// The text with its placeholders replaced in one pass, built in `ziel` (not `text` itself);
// false where that could differ from replacing variable after variable (a bracket that opens no
// placeholder, a replacement holding one, a text that would grow beyond the cap on the way):
// then `ziel` holds nothing useful.
PELLION_EXPORT bool TextEinsetzen(CString const& text, PlatzhalterVerzeichnis const& verzeichnis, CString& ziel);

}  // namespace rapport

class PELLION_EXPORT CRapportBefehl : public CObject {
    DECLARE_DYNAMIC(CRapportBefehl)

public:
    // Longest working text substitution may make; beyond it the line is not run.
    static constexpr int MaxErsetzt = 32000;

    CRapportBefehl();
    CRapportBefehl(CRapportBefehl const& anderer);
    CRapportBefehl& operator=(CRapportBefehl const& anderer);

    void Leeren();
    void Setzen(CString const& text, CString const& objekt);
    void Setzen(CString const& text, CString const& objekt, CString const& arg2, CString const& arg3);
    void Setzen(CString const& text, CString const& t1, CString const& t2, CString const& t3, CString const& t4,
                CString const& t5);
    void Setzen(CString const& text, CString const& t1, CString const& t2, CString const& t3, CString const& t4,
                CString const& t5, SQuinterTexte const& quinter);
    void Setzen(CString const& text, CString const& t1, CString const& t2, CString const& t3, CString const& t4,
                CString const& t5, CString const& q1, CString const& q2, CString const& q3, CString const& q4,
                CString const& q5, CString const& q6);

    void Zerlegen();
    // False (and the texts as far as they got) when a text would grow beyond MaxErsetzt.
    bool VariablenEinsetzen(CRapportVariablenListe const& variablen);
    // The same with the list's placeholders already found by name.
    bool VariablenEinsetzen(CRapportVariablenListe const& variablen,
                            rapport::PlatzhalterVerzeichnis const& verzeichnis);
    bool PlatzhalterErsetzen(CString const& platzhalter, CString const& ersatz);
    // The substitution in one pass over each text; false, with nothing changed, where that could
    // differ from replacing variable after variable (brackets in names or values, brackets that
    // open no placeholder, a text that would grow beyond MaxErsetzt).
    bool InEinemGangEinsetzen(CRapportVariablenListe const& variablen);
    bool InEinemGangEinsetzen(rapport::PlatzhalterVerzeichnis const& verzeichnis);
    // Whether working text i (0 `Argument`, 1 to 5 `Texte`, 6 to 11 `Quinter`) is substituted.
    bool WirdEingesetzt(int i) const { return PlatzhalterIn[i] && !(i == 1 && (Art == Def || Art == Call)); }
    void TextErsetzen(CString const& alt, CString const& neu);
    // What a run of a presentation command reads of a line: kind, text, the working texts and
    // the placeholder flags; the texts as written and the call parameters stay as they were.
    void ArbeitstexteUebernehmen(CRapportBefehl const& anderer);

    void ZeileLesen(CResourceList& liste);
    void ZeileSchreiben(CResourceList& liste) const;
    void Ausgeben() const;

    int Art = Fernbefehl;
    CString Text;
    CString Argument;
    SFernbedienungTexte Texte;
    SFernbedienungTexte TexteWieGeschrieben;
    SQuinterTexte Quinter;
    SQuinterTexte QuinterWieGeschrieben;
    CRapportVariablenListe AufrufParameter;
    bool HatPlatzhalter = true;
    bool PlatzhalterIn[12];

private:
    void TexteSetzen(CString const& text, CString const& t1, CString const& t2, CString const& t3, CString const& t4,
                     CString const& t5);
    CString* Arbeitstext(int i);
    // The first variable from `ab` on whose placeholder a working text holds; -1 for none.
    int NaechsteVariable(CRapportVariablenListe const& variablen, int ab);
};

// The message of a line's result code, with its line feed; empty for Ok.
PELLION_EXPORT CString ErgebnisText(CRapportBefehl const& befehl, long code);

// Reads parameter assignments ("[name]=value, {name}=value") into the list; the number of
// variables in it. A syntax error shows its message; what was read before it stays.
PELLION_EXPORT int ParameterDefinitionLesen(CString const& text, CRapportVariablenListe& liste, bool behalten);
