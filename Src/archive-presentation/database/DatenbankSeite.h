#pragma once
// The database page of the archive presentation (CGtrArPrSQL): the named connections to the
// production result database and the current one, the main-data, protocol and additional-
// information tables on it, the archive search folders and the password that guards changes of
// the database. It opens the customer query and hands it the commands that turn a set of
// measurement idents into measurements of the presentation (replacing or adding them, with a
// group, archive positions and, for few measurements, their single values), into a wizard or
// into a change of the database.
//
// Its windows (connection list, customer query, name extension) come through CDatenbankFenster,
// which the window library registers. Main thread only.

#include "archive-presentation/PellionExport.h"

#include "legacy/Delegates.h"

#include "platform/core/CString.h"

#include <functional>
#include <list>
#include <memory>
#include <vector>

class CAdditionalInfoTable;
class CArchiveDataTable;
class CContainerProgress;
class CDatabaseConnectionData;
class CDatabaseConnectionDataList;
class CGtrArPrSQL;
class CDravikQuerySettings;
class CGtrArchivPresent;
class CIdNamePair;
class CMainDataTable;
class CProtocolTable;
class CResultDbArchiveFileService;
class CResultDbQueryDialog;
class CTemporaryTable;

// One command of the customer query: a menu entry or a button.
struct PELLION_EXPORT CQueryCommand {
    CArgDelegate<CTemporaryTable&> callback;
    CString label;
    CString hint;
    bool flag = false;
};

// The customer query dialog as the page drives it.
class PELLION_EXPORT CDravikAbfrage {
public:
    virtual ~CDravikAbfrage();
    virtual void Zeigen() = 0;
    virtual void Verbergen() = 0;
    virtual void CheckMeasurement(long ident) = 0;
    virtual void UncheckAll() = 0;
    // The checked (or unchecked) measurements into the table; with `checked` and no check mark,
    // every row of the result. The number of rows.
    virtual int FillTable(CTemporaryTable& table, bool checked) = 0;
    virtual int ReadListFile(CTemporaryTable& table, CString const& path, bool add) = 0;
    virtual CString StandardReport(long ident) = 0;
    virtual void ShowResult(CTemporaryTable& result) = 0;
    virtual void RunQuery() = 0;
};

// What the customer query is built with.
struct PELLION_EXPORT CDravikAbfrageAuftrag {
    CString name;
    CDatabaseConnectionData const* connection = nullptr;
    std::vector<CQueryCommand> commands;
    std::vector<CString> reports;
    CArgArgDelegate<CString const&, CTemporaryTable&> anzeigen;
    std::vector<CQueryCommand> buttons;
};

// What the presentation's data page gets after the measurements were entered: the table of the
// new measurements, the progress part left, whether to read the archives' single values too,
// and the suffix of the data items' names (null for none).
struct PELLION_EXPORT CDatenbankLadeAuftrag {
    CTemporaryTable& table;
    CContainerProgress& progress;
    bool fullLoad;
    CString const* nameExtension;
};

// A wizard the database page keeps between openings (the window library makes it).
class PELLION_EXPORT CDatenbankAssistent {
public:
    virtual ~CDatenbankAssistent();
    // Binds the page's current connection and shows the wizard from its start.
    virtual void Oeffnen() = 0;
};

class PELLION_EXPORT CDatenbankFenster {
public:
    virtual ~CDatenbankFenster();
    // The connection list dialog, modal.
    virtual void VerbindungWaehlen(CDatabaseConnectionDataList& list) = 0;
    // The customer query, shown modelessly; null while it cannot be had.
    virtual std::unique_ptr<CDravikAbfrage> AbfrageDialogMachen(CDravikAbfrageAuftrag auftrag) = 0;
    // The name extension; false on Cancel.
    virtual bool NamenszusatzFragen(CString& extension) = 0;
    // The deletion dialog on the table's measurements, guarded by the stored password hash;
    // true only when the user confirmed with the password.
    virtual bool LoeschenBestaetigen(CTemporaryTable& table, CString const& passwordHash) = 0;
    // The direct queries on the current result: kind 236 the special query, 4021 serial numbers,
    // 4022 defect codes, modal; the list dialogs start with `text` and give it back after OK,
    // when `neu` gets the new result while the dialog lives. False when the window library has
    // none.
    virtual bool DirektAbfragen(unsigned art, CTemporaryTable& aktuell, CString& text,
                                std::function<void(CTemporaryTable&)> const& neu);
    // The additional-info editor on the table's measurements, its writes guarded by the stored
    // password hash; modal. Without windows there is none.
    virtual void ZusatzInfosEditieren(CTemporaryTable& table, CString const& passwordHash);
    // The A/B comparison wizard of the page, made into `assistent` on first use, on the page's
    // connection, shown modelessly on a new run. False when the window library has none.
    virtual bool AbVergleichZeigen(CGtrArPrSQL& seite, std::unique_ptr<CDatenbankAssistent>& assistent);
    // The statistics wizard over the page and its presentation; null without windows.
    virtual std::unique_ptr<CDatenbankAssistent> StatistikAssistentMachen(CGtrArPrSQL& seite,
                                                                          CGtrArchivPresent* praesentation);
};

PELLION_EXPORT void RegisterDatenbankFenster(CDatenbankFenster* fenster);
PELLION_EXPORT CDatenbankFenster* GetDatenbankFenster();

class PELLION_EXPORT CGtrArPrSQL {
public:
    CGtrArPrSQL();
    ~CGtrArPrSQL();
    CGtrArPrSQL(CGtrArPrSQL const&) = delete;
    CGtrArPrSQL& operator=(CGtrArPrSQL const&) = delete;

    // Stores the presentation and reads the page's settings.
    void PraesentationSetzen(CGtrArchivPresent* presentation);
    // Read modes read the password (an absent entry leaves none) and the archive search
    // folders; write modes write only the folders, never the password.
    void SeaLookup(int mode);

    // 2 without a current connection (nothing shown), else 1.
    int AbfrageDialogOeffnen();
    void DatenbankVerbindungWaehlen();
    bool ArchivVerzeichnisseOrganisieren();
    // A relative archive name completed under the archive search folders, else in the folder the
    // user picks; false for a refused name (empty, absolute, climbing out, too long) or when
    // the file is not found.
    bool ArchivPfadNachfragen(CString const& name, CString& path);
    void DatenbankMessungenEntfernen();
    int GetTypeList(std::list<CIdNamePair>& out);
    int GetBenchList(std::list<CIdNamePair>& out);
    void AbfrageDialogVerbergen();
    void AbfrageDialogHaekchenSetzen(long ident);
    void AbfrageDialogHaekchenLoeschen();
    int AbfrageTabelleFuellen(CTemporaryTable& table, bool checked);
    int AbfrageListeLesen(CTemporaryTable& table, CString const& path, bool add);
    CString StandardRapport(CTemporaryTable& table);

    // New measurements of the table enter the presentation; on return the table holds only
    // those. The group must exist when named. Interrupted or failed, the presentation holds
    // what it held before.
    void MessungenLaden(CTemporaryTable& table, CContainerProgress& progress, CString const* group,
                        CString const* nameExtension);
    // The presented measurements become the table's.
    void MessungenErsetzen(CTemporaryTable& table, CContainerProgress& progress);

    // The commands (each takes the customer query's result).
    void OnABVergleich(CTemporaryTable& table);
    void OnAuswertung(CTemporaryTable& table);
    void OnStatistik(CTemporaryTable& table);
    void OnSeriennummernAbfrage(CTemporaryTable& table);
    void OnFehlercodeAbfrage(CTemporaryTable& table);
    void OnSpezielleAbfrage(CTemporaryTable& table);
    void OnZusatzdatenAendern(CTemporaryTable& table);
    void OnLadenMitNamenszusatz(CTemporaryTable& table);
    void OnTabellenAktualisieren(CTemporaryTable& table);
    void OnLoeschen(CTemporaryTable& table);
    void OnExpertenmodus(CTemporaryTable& table);
    void OnAnzeigen(CString const& report, CTemporaryTable& table);
    // True when the table holds evaluation results and the user declines to evaluate them again.
    bool AuswertungenAbweisen(CTemporaryTable& table);

    // The menu commands and the buttons handed to the customer query, in their order.
    std::vector<CQueryCommand> Befehle();
    std::vector<CQueryCommand> Knoepfe();

    CDatabaseConnectionDataList& Verbindungen() { return *m_verbindungen; }
    CDatabaseConnectionData& Verbindung() { return *m_verbindung; }
    CMainDataTable& HauptDaten() { return *m_hauptDaten; }
    // The protocol, additional-information and archive-data tables the data page reads from.
    CProtocolTable& Protokoll() { return *m_protokoll; }
    CAdditionalInfoTable& ZusatzInfos() { return *m_zusatzInfos; }
    CArchiveDataTable& ArchivDaten() { return *m_archivDaten; }
    CDravikAbfrage* AbfrageDialog() const { return m_abfrage.get(); }
    CDatenbankAssistent* AbVergleichAssistent() const { return m_abVergleich.get(); }
    CGtrArchivPresent* Praesentation() const { return m_praesentation; }
    CDatenbankAssistent* StatistikAssistent() const { return m_statistik.get(); }
    CResultDbArchiveFileService& ArchivDateien() { return *m_archivDateien; }
    // The query dialog the presentation attached (not owned; the page makes no use of it).
    CResultDbQueryDialog* QueryDialog() const { return m_queryDialog; }
    void QueryDialog(CResultDbQueryDialog* dialog) { m_queryDialog = dialog; }
    CString const& LetzteSeriennummer() const { return m_letzteSeriennummer; }
    // The customer query's settings of the current connection.
    std::unique_ptr<CDravikQuerySettings> Einstellungen() const;

    // The presentation's data page reads additional information and data of the new
    // measurements (the presentation sets it; while unset the progress part is completed).
    CArgDelegate<CDatenbankLadeAuftrag&> DatenSeiteLaden;

private:
    // Runs the load under the interruptible progress bar "Daten lesen..."; false after an
    // interruption (the load stays as far as it came).
    bool MitFortschritt(void (CGtrArPrSQL::*load)(CTemporaryTable&, CContainerProgress&), CTemporaryTable& table);
    bool MitFortschritt(CTemporaryTable& table, CString const* nameExtension);
    bool DialogSchliessenNachLaden() const;
    // The typed text against the stored password hash; a missing setting or one that is not a
    // hash string refuses everything (with a message, as does a wrong password).
    // A password hash is set up (else a message says so).
    bool PasswortEingerichtet();
    void NichtVerfuegbar();
    void DirektAbfragen(unsigned art, CTemporaryTable& table);
    // Every measurement of the table leaves the presentation.
    void MessungenNachTabelleEntfernen(CTemporaryTable& table);
    // The load's steps after the measurements were entered: archive positions, then the data
    // page.
    void PositionenUndDaten(CTemporaryTable& table, CContainerProgress& progress, CString const* nameExtension);

    CGtrArchivPresent* m_praesentation = nullptr;
    std::unique_ptr<CDatabaseConnectionDataList> m_verbindungen;
    std::unique_ptr<CDatabaseConnectionData> m_verbindung;
    std::unique_ptr<CMainDataTable> m_hauptDaten;
    std::unique_ptr<CProtocolTable> m_protokoll;
    std::unique_ptr<CAdditionalInfoTable> m_zusatzInfos;
    std::unique_ptr<CArchiveDataTable> m_archivDaten;
    std::unique_ptr<CResultDbArchiveFileService> m_archivDateien;
    CResultDbQueryDialog* m_queryDialog = nullptr;
    std::unique_ptr<CDravikAbfrage> m_abfrage;
    CString m_letzteSeriennummer;
    CString m_passwort;
    bool m_passwortGesetzt = false;
    // The A/B comparison wizard, made on first use (after the connection: it goes first).
    std::unique_ptr<CDatenbankAssistent> m_abVergleich;
    // The statistics wizard, made on first use; it goes before the tables it reads.
    std::unique_ptr<CDatenbankAssistent> m_statistik;
};
