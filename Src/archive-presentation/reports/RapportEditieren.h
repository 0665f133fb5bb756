#pragma once
// What the report editors do to a report without a window: a command's row in the editor's list
// and its icon, the report type and its flags, the text replacement across a report, pasting
// another report, the twelve texts of the command edit dialog, the command assistant's fourteen
// templates, and the checked edits of a report's parameter list.

#include "archive-presentation/PellionExport.h"
#include "archive-presentation/reports/Rapport.h"

#include "platform/core/CString.h"

#include <array>
#include <vector>

namespace rapport {

// The icon of a command's row (0 to 11): "Daten:", "Layouts:", "GraphMod:", "Liste:" and
// "Archive:" by prefix (case-sensitive), else by kind.
PELLION_EXPORT int EditorIcon(CRapportBefehl const& befehl);
// The twelve cells of a command's row: Text, Texte 1 to 5, Quinter 1 to 6; an empty number shows
// "0" when one of Quinter 1 to 5 is set.
PELLION_EXPORT std::array<CString, 12> EditorZeile(CRapportBefehl const& befehl);

// Type index 0 to 3 of a report's Merkmale and back (bit 0, the auxiliary flag, aside).
PELLION_EXPORT int TypAusFlags(int merkmale);
PELLION_EXPORT int FlagsAusTyp(int typ);
// Merkmale after choosing a type, with the auxiliary flag.
PELLION_EXPORT int MerkmaleMitTyp(int typ, bool hilfsrapport);

// "old=new" after leading blanks; false without "=", with an empty old or an empty new text.
PELLION_EXPORT bool ErsetzungZerlegen(CString const& eingabe, CString& alt, CString& neu);
// Replaces the old text by the new in every command (argument, argument texts and key texts;
// Text stays as written) and classifies each again; the number of commands changed, -1 when the
// input names no replacement.
PELLION_EXPORT int TextErsetzen(CRapport& rapport, CString const& eingabe);

// Copies the commands of `quelle` as they are when called into `ziel`, the first after `hinter`
// (at the end when null or not in `ziel`), each further after the previous copy; the copies in
// order. `quelle` may be `ziel`.
PELLION_EXPORT std::vector<CRapportBefehl*> RapportEinfuegen(CRapport& ziel, CRapport const& quelle,
                                                             CRapportBefehl const* hinter);

// The command edit dialog's twelve texts: command, object, arguments 2 and 3, numbers 1 and 2,
// mode, channel, location, instrument, parameter, sensor.
using BefehlFelder = std::array<CString, 12>;
// Loading shows an empty number as "0".
PELLION_EXPORT BefehlFelder BefehlFelderLaden(CRapportBefehl const& befehl);
// Writing: a number that is exactly "0" becomes empty; all twelve texts set and classified.
PELLION_EXPORT void BefehlFelderSchreiben(BefehlFelder const& felder, CRapportBefehl& befehl);

// The command assistant's templates.
constexpr int VorlagenAnzahl = 14;
// True when the user's default language is German.
PELLION_EXPORT bool AssistentDeutsch();
PELLION_EXPORT CString VorlagenText(int vorlage, bool deutsch);
PELLION_EXPORT int VorlagenIcon(int vorlage);
// Templates that name a layout page or graphic module (asked for when none is chosen).
PELLION_EXPORT bool VorlageBrauchtModul(int vorlage);
// Builds the template's command. An empty layout name becomes "Layout-Name" ("layout name")
// and stays so; the text-box and plot names fall back without being kept.
PELLION_EXPORT void BefehlAusVorlage(int vorlage, bool deutsch, CString& layoutName, CString const& modulName,
                                     CRapportBefehl& befehl);

// Parameter list edits. Why a name cannot be a new parameter's (ausser null: a bracketed name
// loses its brackets first) or the changed parameter `ausser`'s (as typed): empty, brackets, or
// another parameter's name; empty when it can.
PELLION_EXPORT CString ParameterNameFehler(CRapport const& rapport, CString const& name,
                                           CRapportVariable const* ausser = nullptr);
// A new parameter from name (a bracketed name loses its brackets) and label, kind 0, at the end.
PELLION_EXPORT CRapportVariable* ParameterAnlegen(CRapport& rapport, CString const& name, CString const& titel);
// Adds the value unless equal in value and text; the parameter becomes a choice (kind 0).
PELLION_EXPORT void ParameterWertHinzufuegen(CRapportVariable& parameter, SRapportWert const& wert);

}  // namespace rapport
