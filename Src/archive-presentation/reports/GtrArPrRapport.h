#pragma once
// The report page's hold on its report sea, without its window: opening the sea named in the
// application sea, switching to another one, loading the report list and the global
// definitions, and saving them with the question for a write-protected file.

#include "archive-presentation/PellionExport.h"
#include "archive-presentation/reports/Rapport.h"

#include "platform/core/CString.h"

#include <memory>

class CComboBox;
class CCommandDispatcher;

class PELLION_EXPORT CGtrArPrRapport {
public:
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
    // The current report, again after each confirmed parameter query while repeating is on;
    // false without a current report, without commands or without measurements, else true.
    bool RapportAbspielen(bool zusatzErsetzungen, bool wiederZeigen, int anzeigeflags);
    // One run; true exactly when a parameter query was shown and confirmed.
    bool RapportEinmalAbspielen(bool zusatzErsetzungen, int anzeigeflags);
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
    bool BearbeitenErlaubt = false;
    rapport::RapportPraesentation* Praesentation = nullptr;
    // The dispatcher the page's presentation commands and the interpreter's lines go through.
    CCommandDispatcher* Dispatcher = nullptr;
    CRapport* AktuellerRapport = nullptr;
    // 1 while the page is the sheet's active page (its window sets it).
    int SeiteAktiv = 0;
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
    // Writes the sea to its file, asking first when the file is write-protected.
    void Schreiben(bool dateiMussBestehen);
};
