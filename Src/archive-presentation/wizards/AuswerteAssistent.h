#pragma once
// The evaluation behind the evaluation wizard, without windows: the loaded measurements'
// data extracted into the presentation's data boxes, evaluated by a linear-combination
// procedure, and the results gathered into an extractor of the wizard's own as a
// quasi-measurement, which is saved safely as a result archive (".mzq"). The wizard's pages
// drive it. Main thread only.

#include "archive-presentation/PellionExport.h"
#include "archive-presentation/data-boxes/AuswLinearkombiParametersatz.h"

#include "archive/QuinterMFC.h"

#include "platform/core/CString.h"

#include <cstdint>
#include <memory>
#include <vector>

class CContainerProgress;
class CDatenBox;
class CGtrArchivPresent;
class CGtrExtraktor;

class PELLION_EXPORT CWizardAuswertung {
public:
    // Data kinds of the data selection (AlleExtrahieren's bits).
    enum Datenart {
        ArtEinzelwerte = 1,
        ArtVerlaeufe = 2,
        ArtSpektren = 4,
        ArtSpektrogramme = 8
    };
    // Characters the "%s" and "%d %s" settings hold with their terminating zero.
    static constexpr int EinstellungsPuffer = 500;

    // The presentation (not owned, may be null until Starten) and the result extractor.
    explicit CWizardAuswertung(CGtrArchivPresent* praesentation);
    ~CWizardAuswertung();
    CWizardAuswertung(CWizardAuswertung const&) = delete;
    CWizardAuswertung& operator=(CWizardAuswertung const&) = delete;

    // A start: presentation, the root of its data tree (its data page's root when null) and
    // whether the measurements came from the result database; then Zuruecksetzen.
    void Starten(CGtrArchivPresent* praesentation, CDatenBox* wurzel, bool ausDatenbank);
    // Every chunk of the result emptied (main data, information, report, protocol, spectra,
    // tracks and spectrograms), the computation out of date, the archive path and the display
    // macro name cleared, the settings read.
    void Zuruecksetzen();
    // The six settings in the application sea (1 read, 2 write).
    void EinstellungenLookup(int modus);

    void AuswertungUngueltig() { m_gueltig = false; }
    bool AuswertungGueltig() const { return m_gueltig; }
    // Result time now, the root's evaluation colour, extraction and evaluation of the selected
    // kinds under the key filter, each on half of `fortschritt` (may be null). The failures
    // counted; a non-zero count is shown. A user interruption passes through and leaves the
    // computation out of date; otherwise it becomes up to date.
    int AuswertungBerechnen(CContainerProgress* fortschritt);
    // The presentation's marks redrawn.
    void MarkenAktualisieren();
    // The result's report: the procedure, type, serial and bench, the result time, a line of 80
    // hyphens. One entry: a new computation's replaces the last.
    void AuswerteBerichtSchreiben();
    // The results of the result boxes into the chunks: spectra, tracks, protocol entries,
    // spectrograms. The protocol holds this computation's entries only.
    void ErgebnisseUebernehmen();
    // The four info boxes' texts and the main data (result time, rating 2); the procedure's
    // long formula as further information under the name for it when that is not empty.
    void AllgemeineInfosSetzen(CString const& serial, CString const& typ, CString const& basistyp,
                               CString const& pruefstand);
    // The name/text pairs below the further-information box into the information chunk.
    void ZusatzInfosUebernehmen();
    // The information chunk through the presentation's additional-information editor; after a
    // change each pair goes into the text of the info box of that name below the
    // further-information box. False when not changed (or no editor).
    bool ZusatzInfosBearbeiten();
    // Saves the result as measurement kind 10. A relative path is taken in the project folder.
    // An existing file is replaced only after the question says so. The file is written
    // safely: on any failure it is as before, the reason is shown and false returned.
    bool AlsArchivSpeichern(CString const& pfad);
    // A relative path completed in the presentation's project folder; an absolute one as given.
    CString ArchivPfadImProjekt(CString const& pfad) const;

    // "Auswertung", "_" bench, "_" type (each "*" as "x", only when not empty), "_" the key
    // filter's test step when neither empty nor "*", ".mzq"; made safe as one file name.
    CString StandardDateiname() const;
    // The report macro that shows the evaluation: the text of the "StandardRapport" box below
    // the further-information box when it has one, else the display macro name.
    CString StandardRapportName();
    // The data box of type 2, subtype 16 (found once).
    CDatenBox* TabellenBox();
    // A measurement of the presentation came from the database (ident 0 or more).
    bool HatDatenbankMessungen() const;
    // The texts of the info boxes 3,2, 3,3, 3,44 and 3,5; "Auswertung" for an empty serial,
    // "*" for the others.
    CString SeriennummerText();
    CString TypText();
    CString BasistypText();
    CString PruefstandText();
    // Test steps (in tree order), types and benches of the loaded measurements.
    std::vector<CString> Modes();
    std::vector<CString> Typen() const;
    std::vector<CString> Pruefstaende() const;

    CGtrExtraktor* Ergebnis() const { return m_ergebnis.get(); }
    CGtrArchivPresent* Praesentation() const { return m_praesentation; }
    CDatenBox* Wurzel() const { return m_wurzel; }

    // Page data.
    CAuswLinearkombiParametersatz verfahren;
    int datenArten = ArtVerlaeufe | ArtSpektren;
    CQuinterMFC schluesselFilter = CQuinterMFC::TheAsterisks();
    int farbIndex = 4;
    CString zusatzInfoName;
    CString standardRapport;
    int extraRapportAusfuehren = 0;
    CString extraRapport;
    CString archivPfad;
    int64_t ergebnisZeit = 0;
    bool ausDatenbank = false;
    // The display page's boxes whose graphic modules show the table of contributing
    // measurements and the procedure (not owned; their assignments are settings).
    CDatenBox* tabellenAnzeigeBox = nullptr;
    CDatenBox* auswerteInfoBox = nullptr;

private:
    CString InfoBoxText(int untertyp);
    void InfoBoxTextSetzen(int untertyp, CString const& text);
    void SpektrenUebernehmen(CDatenBox* gruppe);
    void VerlaeufeUebernehmen(CDatenBox* gruppe);
    void ProtokollUebernehmen(CDatenBox* gruppe);
    void SpektrogrammeUebernehmen(CDatenBox* gruppe);

    CGtrArchivPresent* m_praesentation = nullptr;
    CDatenBox* m_wurzel = nullptr;
    CDatenBox* m_tabellenBox = nullptr;
    std::unique_ptr<CGtrExtraktor> m_ergebnis;
    bool m_gueltig = false;
};
