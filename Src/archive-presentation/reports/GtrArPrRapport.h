#pragma once
// The report page's hold on its report sea, without its window: opening the sea named in the
// application sea, switching to another one, loading the report list and the global
// definitions, and saving them with the question for a write-protected file.

#include "archive-presentation/PellionExport.h"
#include "archive-presentation/reports/Rapport.h"

#include "module-framework/CommandDispatcher.h"
#include "platform/core/CString.h"

#include <functional>
#include <memory>
#include <vector>

class CComboBox;

namespace rapport {

// Narrows the values of the asked parameters (kind 1 aside) to those that, put into a command's
// mode or channel text (the fixed variables replaced first), give a mode or channel of the lists.
// A value survives when it matched in one combination or when no text mentions its parameter.
// False, and nothing changed, when one text would visit more than `grenze` combinations.
PELLION_EXPORT bool ParameterWerteEinschraenken(CRapportVariablenListe& gefragt, CRapportVariablenListe const& fest,
                                                CRapport const& rapport, std::vector<CString> const& modes,
                                                std::vector<CString> const& kanaele, long long grenze);

}  // namespace rapport

class PELLION_EXPORT CGtrArPrRapport : public CCommandDispatcherClient {
public:
    // Combinations narrowing may visit per command text before the run is refused.
    static constexpr long long StandardKombinationsGrenze = 1000000;

    static constexpr int MaxPfad = 259;
    static constexpr unsigned SeeTabelle = 4001;

    CGtrArPrRapport();
    // Writes the sea once more when allowed and its file exists.
    virtual ~CGtrArPrRapport();
    CGtrArPrRapport(CGtrArPrRapport const&) = delete;
    CGtrArPrRapport& operator=(CGtrArPrRapport const&) = delete;

    void Initialisieren(rapport::RapportPraesentation* praesentation);
    // The report of that name becomes the current one; none for an empty or unknown name.
    void RapportWaehlen(CString const& name);
    // A run for the presentation, only while the page is active: the text up to its first blank
    // (unless that is its first character) names the report, the rest is the replacements text.
    bool StarteRapport(CString const& text, bool zusatzErsetzungen, bool wiederZeigen, int anzeigeflags);
    // The current report, again after each confirmed parameter query while repeating is on.
    // True when at least one run reached the interpreter and every such run succeeded; false
    // without a current report, without commands or measurements, during another run, and when
    // the first run was given up before the interpreter.
    bool RapportAbspielen(bool zusatzErsetzungen, bool wiederZeigen, int anzeigeflags);
    // One run; true exactly when a parameter query was shown and confirmed. Gives up (an
    // exception RapportAbspielen catches) for a parameter without values, a refused narrowing or a
    // cancelled query.
    bool RapportEinmalAbspielen(bool zusatzErsetzungen, int anzeigeflags);
    // Narrows the asked parameters to the presentation's modes and channels; false (with its
    // message) when a text has too many combinations.
    bool ParameterWerteEinschraenken(CRapportVariablenListe& gefragt, CRapportVariablenListe const& fest,
                                     CRapport const& rapport);

    // The page's own operations, whatever window shows them. Each is refused during a run.
    // A new report of that name becomes current: refused (string 253) for a blank or colon, and
    // (string 72) when a report has that name or its keys clash with the sea's.
    CRapport* NeuerRapportAnlegen(CString const& name);
    // The current report leaves the list and the sea; none is current afterwards.
    bool AktuellenRapportLoeschen();
    // The current report takes the new name (its keys under the old one leave the sea).
    bool RapportUmbenennen(CString const& neuerName);
    // 7 without a run, 6 when the user declines, 2 after raising the cancel request.
    int RapportLaeuftAbbruchFragen();
    // Sets the print option; an active page shows it at once.
    void RapportSollDrucken(bool drucken);
    // The names a database query offers: the borrowed reports' keys, else the non-auxiliary names.
    int RapportNamenSammeln(std::vector<CString>& namen) const;
    // Reads (lookup::read) or writes the report options under the module's name; a write saves
    // the report sea too.
    void SeaLookup(int modus, CString const& modulName, CResourceSea* sea);

    // Recording into the current report: Record (question 82 first when it has commands; false
    // for Cancel) or Continue, then Stop. While recording, "PräsentationTutEtwas" appends lines.
    bool AufnahmeBeginnen(bool fortsetzen);
    void AufnahmeBeenden();
    // The window ends while recording: the registration goes and string 32827 says so.
    void AufnahmeAbgebrochen();
    void AufnahmeAnmelden();
    void AufnahmeAbmelden();
    long OnPraesentationTutEtwas(unsigned long nummer, void const* daten, wchar_t const* text, void const* extra);
    bool AufnahmeAngemeldet = false;
    // Set by the window while a recording runs (Record or Continue shown pressed).
    bool AufnahmeLaeuft() const { return AufnahmeAngemeldet; }
    long long KombinationsGrenze = StandardKombinationsGrenze;
    bool RapportSeeLaden(CString const& pfad);
    // Empties a caller's combo box and fills it with the report names a choice offers: the keys
    // of the borrowed reports in borrowed-projects mode (no item data), else every report that is
    // not auxiliary and carries every bit of `maske`, or every one that is not auxiliary when none
    // does (the report as item data). The first item beginning with `text` is selected.
    void RapportAuswahlFuellen(CComboBox* combo, CString const& text, unsigned maske);
    void RapportListeLaden();
    void RapportSeeSpeichern();
    bool SpeichernErlaubt() const;

    std::unique_ptr<CResourceSea> RapportSee;
    CString RapportSeePfad;
    CRapportListe RapportListe;
    CRapportVariablenListe GlobaleDefinitionen;
    // Reports may be created, changed and saved (the sea's settings decide when it is loaded).
    bool BearbeitenErlaubt = true;
    rapport::RapportPraesentation* Praesentation = nullptr;
    // The dispatcher the page's presentation commands and the interpreter's lines go through.
    CCommandDispatcher* Dispatcher = nullptr;
    // Lets the report editor go (no report, window closed) when a run gets past its refusals.
    std::function<void()> EditorLoslassen;
    // Filled by the page's window: tells the report editor that no report is chosen.
    std::function<void()> EditorOhneRapport;
    // Filled by the page's window: refills its report choice after another sea was loaded.
    std::function<void()> AuswahlNeuFuellen;
    CRapport* AktuellerRapport = nullptr;
    // 1 while the page is the sheet's active page (its window sets it).
    int SeiteAktiv = 0;
    // Filled by the page's window: shows the print option in its control.
    std::function<void()> DruckenZeigen;
    // Filled by the page's window: shows the current report under its new name.
    std::function<void()> UmbenennungZeigen;
    // Filled by the page's window: takes what its controls hold into the members, and shows
    // the report of that name chosen with the members' values.
    std::function<void()> WerteHolen;
    std::function<void(CString const&)> RapportZeigen;
    bool RapportLaeuftFlag = false;
    // Report options.
    int DruckenIgnorieren = 0;
    int ZuordnungenAufAnfang = 1;
    int KeineFehlermeldungen = 0;
    int DialogeUnsichtbar = 1;
    int Wiederholen = 0;
    int Verbose = 0;
    CString Ersetzungen;
    CString ZusatzErsetzung1;
    int ZusatzErsetzung1An = 0;
    int ZusatzErsetzung2An = 0;
    CString ZusatzErsetzung2;

private:
    // Whether the last run of RapportEinmalAbspielen reached the interpreter and succeeded.
    bool m_laufGelungen = false;
    bool m_interpreterErreicht = false;
    // Refuses with an output line while a report runs.
    bool WaehrendLauf(wchar_t const* was) const;
    void Senden(wchar_t const* befehl, SFernbedienungTexte const& texte);
    // Writes the sea to its file when it changed, asking first when the file is write-protected.
    void Schreiben(bool dateiMussBestehen);
    // The sea's encoding for the next write: the presentation's, Unicode (with a warning) when
    // code page 1252 cannot hold every character.
    void KodierungSetzen();
    // The file of a collection that starts without one (none existed), until it is written.
    CString m_neueDatei;
};
