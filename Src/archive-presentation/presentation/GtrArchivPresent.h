#pragma once
// The archive presentation module: it owns the collection of loaded measurements, the archive
// readers and the archive side of the presentation, reads and writes its settings in the
// application sea, answers the life-cycle, remote-control and internal commands, and is
// registered by class name ("CGtrArchivPresent"). Its sheet and pages are PellionUi's. Main
// thread only; no exception leaves an operation.

#include "module-framework/CommandDispatcher.h"
#include "module-framework/Module.h"

#include "archive-presentation/PellionExport.h"

#include "legacy/Delegates.h"

#include "platform/core/CString.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CCmdUI;
class CDatenSeitenFenster;
class CTemporaryTable;
class _ProgressContainer;
struct CDatenbankLadeAuftrag;
class CDatenZuordnungsSeen;
class CGtrArPrArchive;
class CGtrArPrDatenBaum;
class CGtrArPrDatenKommandos;
class CDatenBox;
class CDarstellOptionen;
class CGtrArPrLayouts;
class CLayoutViewContainer;
class CGtrArPrGruppen;
class CGtrArPrListe;
class CMessungGruppe;
class CGtrArPrRapport;
class CGtrArPrSQL;
class CGtrExtraktor;
class CMenu;
class CLittleMessageWindow;
class CMessungReferenz;
class CMessungReferenzSammlung;
class CResourceSea;
class CResultDbQueryDialog;
namespace pellion {
class AuswerteAssistentFenster;
}

class PELLION_EXPORT CGtrArchivPresent : public CModule, public CCommandDispatcherClient {
    DECLARE_DYNCREATE(CGtrArchivPresent)
public:
    CGtrArchivPresent();
    ~CGtrArchivPresent() override;
    CGtrArchivPresent(CGtrArchivPresent const&) = delete;
    CGtrArchivPresent& operator=(CGtrArchivPresent const&) = delete;

    // Before Create: this sea and project folder instead of the system's.
    void AttachApplicationSea(CResourceSea* sea, CString const& projectPath);
    void Create(CString const& name, CModule* parent) override;
    void OnPopupDialog() override;
    void OnUserIfCommand(int i) override;
    void OnUpdateUserIfCommand(int i, CCmdUI* ui) override;
    // "SQL-Seite zeigen" first, then the module tree, the archive structure and the database
    // connection; the number of entries added.
    int BuildContextMenu(CMenu* menu) override;
    void ProcessContextMenu(int i) override;

    long OnSpecialMode(unsigned long number, void const* data, wchar_t const* text, void const* user);
    long OnInternesKommando(unsigned long number, void const* data, wchar_t const* text, void const* user);
    long OnFernbedienung(unsigned long number, void const* data, wchar_t const* text, void const* user);
    // The numbered commands of the hosts (also "ArchivPresentControl").
    long OnExternesKommando(unsigned long code, void const* data, wchar_t const* text, void const* data2);
    void Informieren(int mode);
    // The archive page removes every archive with its measurements; the list is redrawn.
    void KomplettEntleeren();

    CResourceSea* ApplicationSea() const { return m_sea; }
    CString const& ProjectPath() const { return m_projectPath; }
    CGtrExtraktor* Extraktor() const { return m_extraktor.get(); }
    CGtrExtraktor* Extraktor2();
    CMessungReferenzSammlung* Messungen() const { return m_messungen.get(); }
    CGtrArPrArchive* ArchivSeite() const { return m_archivSeite.get(); }
    // The list and groups pages' models (made at Create).
    CGtrArPrListe* ListenSeite() const { return m_listenSeite.get(); }
    CGtrArPrGruppen* GruppenSeite() const { return m_gruppenSeite.get(); }
    // The database page's engine (made at Create); shown in the sheet only while switched on.
    CGtrArPrSQL* SQLSeite() const { return m_sqlSeite.get(); }
    // The short-information window is to show the measurement; the last one asked for.
    void KurzinfoZeigen(CMessungReferenz* measurement);
    CMessungReferenz* KurzinfoMessung() const { return m_kurzinfo; }
    // The groups page is shown with the group selected.
    void ZeigeGruppenSeite(CMessungGruppe* group);
    // Colour indices for marked measurements and highlighted limits (the layouts page's).
    int FarbeMarkierte() const { return m_farbeMarkierte; }
    int FarbeHervorgehobeneGrenze() const { return m_farbeGrenze; }
    bool AutoRefreshMessungen() const { return m_autoRefresh; }
    void AutoRefreshMessungen(bool on) { m_autoRefresh = on; }
    bool ExtraktorExceptions() const { return m_extraktorExceptions; }
    void ExtraktorExceptions(bool on) { m_extraktorExceptions = on; }
    // After the project's settings changed: the base sea's Unicode flag and the data page's
    // time-zone correction read again.
    void NeueProjektEinstellungen();
    bool DatenbankSeiteSichtbar() const { return m_datenbankSeite != 0; }
    bool GelieheneProjekte() const { return m_geliehen == 1; }
    bool SaveAsUnicode() const { return m_unicode; }
    bool MitSedimentfilter() const { return m_sediment; }
    static bool RapportsAufDeutsch();
    // The borrowed reports: (report key, project base file).
    std::vector<std::pair<CString, CString>> const& GelieheneRapports() const { return m_geliehenRapports; }

    // Report: the report page holds the report sea. In borrowed-projects mode the project of the
    // report is switched in first; the report page, active for the run, runs it.
    // Made on first use: until its window comes, nothing at start needs the report sea.
    CGtrArPrRapport* RapportSeite();
    // A report runs (the data page's messages go to the output window meanwhile).
    bool RapportLaeuft() const;
    // The report page's question whether the running report is to be cancelled: 7 without a
    // running or chosen report, else 2 after Yes (cancel asked for), 6 after No.
    int RapportLaeuftAbbruchFragen();
    // Print commands of reports run (true) or are skipped (false).
    void RapportSollDrucken(bool drucken);
    bool StarteRapport(wchar_t const* text, bool first, bool second, unsigned count);
    // Base file of the project whose reports are loaded; empty before the first borrowing.
    CString const& GeliehenesProjekt() const { return m_geliehenesProjekt; }

    // Called when a layout is loaded or removed, the report selection changes or a borrowed
    // project is switched in; when a report run begins and when it has ended. The host sets them.
    CVoidDelegate LayoutsOderRapportsGeaendert;
    CVoidDelegate RapportGestartet;
    CVoidDelegate RapportBeendet;

    // Dialog: the sheet through PellionUi.
    void DialogZeigen();
    void DialogSchliessen();
    void UnsichtbarMachen(bool hide);
    void DatenbankSeiteZeigen(bool show);
    // The database page's customer query (2 without a current connection, else 1) and its
    // archive search folders.
    int DatenbankAssistentRufen();
    // The evaluation wizard: made once through the window library (without one, reported to the
    // output window), then a new run on every call; `flag` when the measurements came from the
    // database.
    void AuswerteAssistentStarten(bool flag);
    pellion::AuswerteAssistentFenster* AuswerteAssistent() const { return m_auswerteAssistent.get(); }
    bool DatenbankVerzeichnisseOrganisieren();
    // The query dialog is kept by the database page (not owned).
    void ResultDbQueryDialogAnbinden(CResultDbQueryDialog* dialog);
    // The data page's comparison listing (the sheet is shown first when its data page is not
    // made yet).
    void ArchivVergleichRufen();
    void DialogSchliessenVerboten(bool forbidden) { m_schliessenVerboten = forbidden; }
    bool DialogSchliessenVerboten() const { return m_schliessenVerboten; }
    // The sheet's window exists (PellionUi sets it while the window lives).
    bool DialogOffen() const { return m_dialogOffen; }
    void DialogOffen(bool open) { m_dialogOffen = open; }

    // Archives.
    bool ArchivLaden(wchar_t const* file, bool load);
    void ArchivLadenAbschliessen();
    // The open sheet shows its archive page, then the page asks for archive files or for a folder
    // and loads them (through the window library).
    void ArchivLadenInteraktiv();
    void ArchivOrdnerLadenInteraktiv();
    void AlleArchiveEntfernen();
    CMessungReferenz* ArchivMessungLaden(wchar_t const* file, uint64_t id);
    void ArchivInfo(int archivId);
    CString ArchivNameZu(int archivId);
    int ArchivIdZu(wchar_t const* file);
    void ArchivListeBereinigen(int archivId);
    // A save dialog for a measurement archive: title the text of that number, initial folder the
    // archive page's last one. True with the chosen path.
    bool ArchivSpeichernDateinamenFragen(unsigned titleId, CString& file, wchar_t const* defaultName);
    // The source measurement's archived data become the target's: the target's test is written
    // anew at the end of its archive with the source's data and verdict, the old one marked
    // deleted. Failures are shown; false after one.
    bool SpezialDatenTransfer(CMessungReferenz* target, CMessungReferenz* source);
    // The measurement's additional information through the editor: written back in place (only
    // when it keeps its length in the file, else refused and shown) or, when the editor asks for a
    // copy, into a file the user names. True after a write.
    bool ZusatzInfosEditieren(CMessungReferenz* measurement);

    // Layouts: the layouts page's engine, made in Create; the root of the layout pages.
    CGtrArPrLayouts* LayoutSeite() const { return m_layoutSeite.get(); }
    CModule* LayoutWurzel() const;
    // Entry i of the layouts page's colour table; 0 outside it.
    unsigned long FarbeZuIndex(int i) const;
    // Loads a layout file (relative to the project) and opens its view; null on failure.
    CLayoutViewContainer* LayoutLaden(wchar_t const* file);
    void DatenZeigen(CDatenBox* box, int flags);
    // Every box of the data tree that holds data and is assigned to graphic modules (its
    // assignments read from the current association sea when it has none) prepared and shown
    // with the display flags, without asking; the number of boxes shown.
    int ZugeordneteDatenZeigen();
    // The box prepares its data with the reader and the flags; more than 0 shows them
    // (DatenZeigen). The preparation's result: 0 no data, -1 none for the marking filter, below
    // -1 a load error.
    int DatenBoxZeigen(CDatenBox* box, int flags);
    // The box's graph assignments, read from the current association sea when it has none; false
    // when it still has none.
    bool DatenZuordnungenHolen(CDatenBox* box);
    // The box and every box below it that holds data and has assignments prepared and shown,
    // without messages; the number shown.
    int DatenRekursivZeigen(CDatenBox* box, int flags);
    void DatenWegwischen(CDatenBox* box);
    void AlleSeitenWischen();
    void AlleSeitenErneuern();
    void AlleLayoutsOeffnen();
    void AlleLayoutsSchliessen();

    // Measurements and list.
    int AnzahlMessungen() const;
    void NeueMessungenGeladen();
    CString MessungTitel(CMessungReferenz const* measurement) const;
    void MessungEntfernen(CMessungReferenz const* measurement);
    void ArchivMessungenMarkieren(int archivId);
    void ArchivMessungenZuGruppe(int archivId, int group);
    void ListeNeuDarstellen(bool onlyMarks);
    void GruppenAlleLoesen();
    // A group made through the group page's dialog; null when cancelled.
    CMessungGruppe* NeueGruppe();
    // Every measurement unmarked: through the list page while its window exists (rows rebuilt,
    // markings redrawn), else directly.
    void ListeAlleMarkenLoeschen();
    int Sortierung() const;
    // The measurement's archive file: an absolute name as it is, a relative one completed by the
    // database page's archive search folders (or the folder the user picks); false without an
    // archive, for a refused name or when the file is not found.
    bool ArchivNamenNennen(CMessungReferenz const* measurement, CString& file) const;
    void ArchivKurvenEditorRufen();
    // The visible measurements as a spreadsheet-HTML table, saved where the user chooses and
    // opened with the desktop's program.
    void ListenExport();
    // The export's text: windows-1252 bytes, characters outside it as numeric references.
    std::string ListenExportText() const;
    // A text as an HTML cell of such an export, and an export's head up to "</head>" with the title
    // (already HTML) as sheet name and title.
    static std::string HtmlText(CString const& text);
    static std::string ExcelHtmlKopf(std::string const& titel);
    // Titles of the list's two extra-information columns (the list page sets them).
    CString const& ListeZusatzInfoSpalte1() const { return m_zusatzSpalte[0]; }
    CString const& ListeZusatzInfoSpalte2() const { return m_zusatzSpalte[1]; }
    void ListeZusatzInfoSpalten(CString const& first, CString const& second) {
        m_zusatzSpalte[0] = first;
        m_zusatzSpalte[1] = second;
    }

    // Data: the data page's tree of data boxes, its graph-association seas and its commands, made
    // in Create; PellionUi's page window registers itself (null when it goes).
    CGtrArPrDatenBaum* DatenBaum() const { return m_datenBaum.get(); }
    CDatenZuordnungsSeen* DatenSeen() const { return m_datenSeen.get(); }
    CGtrArPrDatenKommandos* DatenKommandos() const { return m_datenKommandos.get(); }
    void DatenFensterSetzen(CDatenSeitenFenster* window);
    // The data page's limit display: 0 hidden, 1 shown, 2 shown with only the last limit.
    // Setting shows it on the page's controls and redraws the markings.
    int GrenzenZeigenModus() const;
    void GrenzenZeigenModusSetzen(int mode);
    // The data tree's boxes release their graphic assignments on the named layout page (all for
    // null or an empty name); the data page's tree is redrawn.
    void GraphikZuordnungenLoesen(wchar_t const* name);
    // The open sheet's data page becomes the active page (not during a report run).
    void ZeigeDatenSeite();
    // The open sheet's list page becomes the active page: true when that switched to it; false
    // without the sheet's window or when the list page is active already.
    bool ZeigeListenSeite();
    int DatenInhaltEinlesen(CMessungReferenz* measurement, CString archive, wchar_t const* suffix);
    // The content of a database query's measurements (registered in the collection before) from
    // the database page's tables into the data tree; with `loadData` the single values too. 1.
    // Database errors are thrown.
    int DatenbankInhaltEinlesen(CTemporaryTable const& rows, _ProgressContainer& progress, bool loadData,
                                wchar_t const* suffix);
    bool DatenMessungHatEigenschaft(CMessungReferenz* measurement, CString title, CString value);
    bool DatenMessungHatDatenInMode(CMessungReferenz* measurement, CString testState, int kind);
    // Re-shows assigned data with flags | the page's display flags: "Allgemeine Daten" and
    // "Berichtstexte", then with 0x20 or 0x80 every data category, else the page's current box
    // (the root without one). Boxes without assignments are skipped; a cancel ends it silently.
    void DarstellungAktualisieren(unsigned flags);
    void DarstellungAktualisierenNurMarken(unsigned flags) { DarstellungAktualisieren(flags | 0x20); }
    void DatenMessungenZusatzInfosSetzen(CString const& title, int column);
    // The display options the data boxes label and format with.
    unsigned KurvenLegendeFlags() const;
    CString KurvenLegendeText() const;
    unsigned ProtokollTextFlags() const;
    CString ProtokollZahlenFormat() const;
    // The five general-data options packed: bits 0-1 0 (option 0 off), 1 (on) or 3 (with option 1
    // on too), option 2 from bit 2, 16 with option 4, option 3 from bit 7.
    int AllgDatenFlags() const;
    unsigned ProtokollLabelFlags() const;
    bool SpektrogrammOption1() const;
    bool SpektrogrammOption2() const;
    // The display-options sheet, modal, at the page of the box's category (single values, report
    // texts or general data, spectrograms, else curves); its result (IDCANCEL without the window
    // library).
    int OptionenDialog(CDatenBox* box);

    // How often the list was rebuilt and the display redrawn (only markings: the second), for
    // the windows that follow them.
    int ListenAufbauten() const { return m_listenAufbauten; }
    int Darstellungen(bool onlyMarks) const { return onlyMarks ? m_nurMarken : m_darstellungen; }
    // Whether the sheet is hidden (UnsichtbarMachen).
    bool Unsichtbar() const { return m_unsichtbar; }

protected:
    bool ProjektZumRapportAusleihen(CString const& text);
    bool ProjektAusleihen(CString const& baseFile);
    int AusleihRapportsErmitteln(CString const& baseFile);
    std::unique_ptr<CResourceSea> ApplicationSeeAusleihen(CString const& baseFile, CString& folder);
    // The data page's display settings and graph assignments (mode 1 read, 2 write).
    void DatenLookup(int mode);

private:
    void ArchivDialog(bool folder);
    // The database page's load reaches the data tree.
    void DatenbankLaden(CDatenbankLadeAuftrag& auftrag);
    class RapportAnbindung;
    class DatenFensterWeiche;
    class BoxUmgebung;
    CResourceSea* m_sea = nullptr;
    CString m_projectPath;
    std::unique_ptr<CGtrExtraktor> m_extraktor;
    std::unique_ptr<CGtrExtraktor> m_extraktor2;
    bool m_extraktorExceptions = true;
    bool m_autoRefresh = true;
    std::unique_ptr<CGtrArPrArchive> m_archivSeite;
    std::unique_ptr<CGtrArPrListe> m_listenSeite;
    std::unique_ptr<CGtrArPrGruppen> m_gruppenSeite;
    std::unique_ptr<CGtrArPrSQL> m_sqlSeite;
    CMessungReferenz* m_kurzinfo = nullptr;
    int m_farbeMarkierte = 2;
    int m_farbeGrenze = 3;
    std::unique_ptr<RapportAnbindung> m_rapportAnbindung;
    std::unique_ptr<CGtrArPrRapport> m_rapportSeite;
    std::unique_ptr<CGtrArPrLayouts> m_layoutSeite;
    bool m_sediment = false;
    int m_datenbankSeite = 0;
    bool m_unicode = true;
    int m_geliehen = 0;
    std::vector<std::pair<CString, CString>> m_geliehenRapports;
    CString m_geliehenesProjekt;
    std::unique_ptr<CMessungReferenzSammlung> m_messungen;
    std::unique_ptr<CLittleMessageWindow> m_nachrichten;
    bool m_schliessenVerboten = false;
    bool m_dialogOffen = false;
    bool m_unsichtbar = false;
    std::unique_ptr<CGtrArPrDatenBaum> m_datenBaum;
    std::unique_ptr<CDatenZuordnungsSeen> m_datenSeen;
    std::unique_ptr<DatenFensterWeiche> m_datenFenster;
    std::unique_ptr<CGtrArPrDatenKommandos> m_datenKommandos;
    // What the data boxes ask of the presentation, and the display options they label with.
    std::unique_ptr<CDarstellOptionen> m_darstellOptionen;
    std::unique_ptr<BoxUmgebung> m_boxUmgebung;
    CString m_zusatzSpalte[2];
    int m_listenAufbauten = 0;
    int m_darstellungen = 0;
    int m_nurMarken = 0;
    // The evaluation wizard's window (made on first use).
    std::unique_ptr<pellion::AuswerteAssistentFenster> m_auswerteAssistent;
};
