#pragma once
// The presentation commands of the report language: per command its spellings, the texts it
// reads and the codes it answers, per receiver its prefixes and the rule before any command.
// The command assistant, the test presentation and the receivers' conformance read this table.

#include "archive-presentation/PellionExport.h"

#include <utility>
#include <vector>

namespace rapport {

enum class Empfaenger {
    Modul,
    Archiv,
    Daten,
    Layouts,
    GraphMod
};

struct Vokabel {
    Empfaenger empfaenger;
    std::vector<wchar_t const*> namen;  // every accepted spelling, German first
    wchar_t const* texte;               // the texts it reads
    std::vector<long> antworten;        // the codes it answers
};

struct EmpfaengerRegel {
    Empfaenger empfaenger;
    std::vector<wchar_t const*> praefixe;
    // Answers 2 when its window does not exist (the data and layout pages, the assignment dialog).
    bool brauchtFenster;
};

PELLION_EXPORT std::vector<Vokabel> const& Vokabular();
PELLION_EXPORT std::vector<EmpfaengerRegel> const& EmpfaengerRegeln();
// The command of that exact spelling, or null.
PELLION_EXPORT Vokabel const* VokabelSuchen(wchar_t const* name);
// The receiver whose prefix the command text begins with; false for none.
PELLION_EXPORT bool EmpfaengerVon(wchar_t const* name, Empfaenger& empfaenger);
// The two assignment numbers of text 4 of "GraphMod:OnApply" and "GraphMod:OnOK".
PELLION_EXPORT std::pair<int, int> ZuordnungsNummern(int wert);

}  // namespace rapport
