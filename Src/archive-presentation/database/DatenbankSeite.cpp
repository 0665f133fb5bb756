/*
 * Connects the archive presentation with the result database: it keeps the current connection and
 * its tables, opens the customer query and carries out the commands that query offers. A command
 * receives a temporary table of measurement idents; loading enters those measurements into the
 * presentation's collection, adds their archive positions and then hands the table to the
 * DatenSeiteLaden delegate for the data. Dialogs and the progress bar come from a window library
 * that may be absent, in which case commands that need it report so and loading runs silently.
 * Measurements with a PkIdent of 0 or more count as coming from the database, and this decides
 * what is removed when the connection changes.
 */
#include "archive-presentation/database/DatenbankSeite.h"

#include "archive-presentation/database/DravikQuerySettings.h"
#include "archive-presentation/PellionStrings.h"
#include "archive-presentation/PellionWindows.h"
#include "archive-presentation/presentation/GtrArPrArchive.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"
#include "archive-presentation/reports/GtrArPrRapport.h"
#include "archive-presentation/reports/Rapport.h"

#include "archive/MessungReferenz.h"

#include "databases/ResultDbArchiveFileService.h"

#include "production-database/AdditionalInfoTable.h"
#include "production-database/ArchiveDataTable.h"
#include "production-database/DatabaseAccessor.h"
#include "production-database/DatabaseConnectionData.h"
#include "production-database/MainDataQueries.h"
#include "production-database/ProtocolTable.h"
#include "production-database/TemporaryTable.h"

#include "result-views/Progress.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"

#include "Fundrel/PasswordHash.h"

#include "platform/core/MessageBox.h"

#include <functional>
#include <list>

namespace {

// Not owned here. It stays null until a window library registers itself, so each use has to allow
// for null.
CDatenbankFenster* g_datenbankFenster = nullptr;

// Texts of the library's string table.
enum Text : unsigned {
    // The texts are numbered consecutively from here, up to 13920 for TextKeinPasswort. Inserting
    // or moving a name shifts the numbers after it away from their strings in the table.
    TextABVergleich = 13901,
    TextAuswertung,
    TextStatistik,
    TextSeriennummern,
    TextFehlercodes,
    TextSpezielleAbfrage,
    TextZusatzdaten,
    TextNamenszusatz,
    TextTabellenAktualisieren,
    TextTabellenAktualisierenHinweis,
    TextLoeschen,
    TextLoeschenHinweis,
    TextExpertenmodus,
    TextExpertenmodusHinweis,
    TextDatenLesen,
    TextAuswerteergebnisse,
    TextArchivpositionenAbfragen,
    TextArchivpositionenEinlesen,
    TextNichtVerfuegbar,
    TextKeinPasswort,
};

// The presentation's result code of a database "Result".
int Ergebniscode(long result) {
    // The codes are not in the same order: 1 stays 1, but 2 becomes 0, 3 becomes 2 and 4 becomes
    // 3. An unknown value is shown like a 3.
    switch (result) {
    case 1: return 1;
    case 2: return 0;
    case 3: return 2;
    case 4: return 3;
    default: return 2;
    }
}

// The progress bar through the window library, or a silent root without it.
class SilentRoot : public _ProgressContainer {
public:
    // Both notifications are dropped, so the work can report progress without asking whether
    // anyone displays it.
    void Notify() override {}
    void Info(const CString&) override {}
};

// Gives back the work's own return value. On the silent path the containers live on this stack
// frame, so the work must not keep the pointer after it returns; exceptions thrown there reach the
// caller.
int MitBalken(std::function<int(CContainerProgress*)> const& arbeit) {
    if (pellion::PellionWindows* fenster = pellion::GetPellionWindows())
        return fenster->MitFortschrittsbalken(arbeit);
    SilentRoot root;
    CContainerProgress top(root, 1.0f);
    return arbeit(&top);
}

}  // namespace

CDravikAbfrage::~CDravikAbfrage() = default;
CDatenbankFenster::~CDatenbankFenster() = default;
CDatenbankAssistent::~CDatenbankAssistent() = default;

// The defaults let a window library offer only some of the dialogs. A null wizard makes
// OnStatistik report that the command is not available.
std::unique_ptr<CDatenbankAssistent> CDatenbankFenster::StatistikAssistentMachen(CGtrArPrSQL&, CGtrArchivPresent*) {
    return nullptr;
}
void CDatenbankFenster::ZusatzInfosEditieren(CTemporaryTable&, CString const&) {}

void RegisterDatenbankFenster(CDatenbankFenster* fenster) { g_datenbankFenster = fenster; }
CDatenbankFenster* GetDatenbankFenster() { return g_datenbankFenster; }

// Settles which connection is current before the tables are made, because they are all built on
// m_verbindung.
CGtrArPrSQL::CGtrArPrSQL()
    : m_verbindungen(std::make_unique<CDatabaseConnectionDataList>(L"SQL-DbConnectionList")),
      m_verbindung(std::make_unique<CDatabaseConnectionData>(L"SQL-DbConnection")),
      m_archivDateien(std::make_unique<CResultDbArchiveFileService>()) {
    // An empty list gets an entry "Standard" filled from the page's own connection data, so there
    // is normally something to select.
    if (m_verbindungen->empty()) {
        if (CDatabaseConnectionData* standard = m_verbindungen->AddNewEntry(L"Standard"))
            *standard = *m_verbindung;
    }
    // A list without a current entry falls back to its first one.
    if (m_verbindungen->GetCurrent() == nullptr && !m_verbindungen->empty())
        m_verbindungen->SetCurrent(*m_verbindungen->begin());
    // The page works on its own copy of the current entry. DatenbankVerbindungWaehlen compares the
    // two to notice a change.
    if (CDatabaseConnectionData* aktuell = m_verbindungen->GetCurrent())
        *m_verbindung = *aktuell;
    m_hauptDaten = std::make_unique<CMainDataTable>(*m_verbindung);
    m_protokoll = std::make_unique<CProtocolTable>(*m_verbindung);
    m_zusatzInfos = std::make_unique<CAdditionalInfoTable>(*m_verbindung);
    m_archivDaten = std::make_unique<CArchiveDataTable>(*m_verbindung);
}

// The wizard and the query dialog go first, as they were given this page or delegates to it and
// may still use the tables. The tables follow in the reverse order of their creation, while the
// connection data still exists.
CGtrArPrSQL::~CGtrArPrSQL() {
    m_statistik.reset();
    m_abfrage.reset();
    m_archivDaten.reset();
    m_zusatzInfos.reset();
    m_protokoll.reset();
    m_hauptDaten.reset();
}

// The presentation is not owned. Its settings are read at once, and with a null pointer the lookup
// simply does nothing.
void CGtrArPrSQL::PraesentationSetzen(CGtrArchivPresent* presentation) {
    m_praesentation = presentation;
    SeaLookup(lookup::read);
}

// The password is only ever read, while the search paths are passed on in whatever mode is asked
// for.
void CGtrArPrSQL::SeaLookup(int mode) {
    CResourceSea* sea = m_praesentation ? m_praesentation->ApplicationSea() : nullptr;
    if (sea == nullptr)
        return;
    if (mode == lookup::read || mode == lookup::readonly) {
        // Never created: the page writes no password.
        if (sea->FindEntry(L"AddInfoEditPassword") != nullptr) {
            // The flag records that the entry exists, whatever its content. PasswortEingerichtet
            // needs both the flag and a usable hash.
            m_passwort = sea->LookupGetString(L"AddInfoEditPassword", 0, CString());
            m_passwortGesetzt = true;
        }
    }
    CResourceList liste(sea, L"GtrArchivPresent-DirectoryList");
    m_archivDateien->ArchivSuchpfadeLookup(liste, mode);
}

// Settings are kept per connection: the entry "Standard" uses the name "Standard_DravDlg". They
// are loaded anew at each call, so a caller sees what was saved last.
std::unique_ptr<CDravikQuerySettings> CGtrArPrSQL::Einstellungen() const {
    CString name = m_verbindungen->GetCurrentName();
    auto einstellungen = std::make_unique<CDravikQuerySettings>(name + L"_DravDlg");
    einstellungen->LoadSettings();
    return einstellungen;
}

// The order of this list is the order in which the commands are handed to the dialog. The
// delegates are bound to this page, which must therefore outlive the dialog.
std::vector<CQueryCommand> CGtrArPrSQL::Befehle() {
    using Befehl = void (CGtrArPrSQL::*)(CTemporaryTable&);
    const std::pair<unsigned, Befehl> liste[] = {
        {TextABVergleich, &CGtrArPrSQL::OnABVergleich},
        {TextAuswertung, &CGtrArPrSQL::OnAuswertung},
        {TextStatistik, &CGtrArPrSQL::OnStatistik},
        {TextSeriennummern, &CGtrArPrSQL::OnSeriennummernAbfrage},
        {TextFehlercodes, &CGtrArPrSQL::OnFehlercodeAbfrage},
        {TextSpezielleAbfrage, &CGtrArPrSQL::OnSpezielleAbfrage},
        {TextZusatzdaten, &CGtrArPrSQL::OnZusatzdatenAendern},
        {TextNamenszusatz, &CGtrArPrSQL::OnLadenMitNamenszusatz},
    };
    std::vector<CQueryCommand> befehle;
    for (auto const& [text, befehl] : liste)
        befehle.push_back({ArgDelegate::MakeClient(this, befehl), PellionLoadString(text), CString(), false});
    return befehle;
}

std::vector<CQueryCommand> CGtrArPrSQL::Knoepfe() {
    return {{ArgDelegate::MakeClient(this, &CGtrArPrSQL::OnTabellenAktualisieren),
             PellionLoadString(TextTabellenAktualisieren), PellionLoadString(TextTabellenAktualisierenHinweis), false},
            {ArgDelegate::MakeClient(this, &CGtrArPrSQL::OnLoeschen), PellionLoadString(TextLoeschen),
             PellionLoadString(TextLoeschenHinweis), false},
            {ArgDelegate::MakeClient(this, &CGtrArPrSQL::OnExpertenmodus), PellionLoadString(TextExpertenmodus),
             PellionLoadString(TextExpertenmodusHinweis), false}};
}

// Gives 2 when no connection is selected and 1 otherwise, even if no dialog could be made; the
// user has then already seen a message.
int CGtrArPrSQL::AbfrageDialogOeffnen() {
    // There is one query dialog at a time. A hidden one is shown again as it was, and a new one is
    // only built after m_abfrage has been reset.
    if (m_abfrage) {
        m_abfrage->Zeigen();
        return 1;
    }
    CDatabaseConnectionData* aktuell = m_verbindungen->GetCurrent();
    if (aktuell == nullptr)
        return 2;
    CDravikAbfrageAuftrag auftrag;
    auftrag.name = m_verbindungen->GetCurrentName();
    auftrag.connection = aktuell;
    auftrag.commands = Befehle();
    if (m_praesentation != nullptr)
        if (CGtrArPrRapport* rapporte = m_praesentation->RapportSeite())
            for (CRapport const* rapport : rapporte->RapportListe.Rapporte)
                auftrag.reports.push_back(rapport->Name);
    auftrag.anzeigen = ArgArgDelegate::MakeClient(this, &CGtrArPrSQL::OnAnzeigen);
    auftrag.buttons = Knoepfe();
    try {
        // Without a window library, or if it returns no dialog, m_abfrage stays null and the
        // message below appears.
        if (g_datenbankFenster != nullptr)
            m_abfrage = g_datenbankFenster->AbfrageDialogMachen(std::move(auftrag));
        if (!m_abfrage)
            NichtVerfuegbar();
    } catch (CDatabaseAccessorException const& fehler) {
        // A dialog that failed on the database must not stay behind, or the next call would show
        // it instead of trying again.
        m_abfrage.reset();
        AfxMessageBox(fehler.ErrorMessage(), MB_OK | MB_ICONERROR);
    }
    return 1;
}

void CGtrArPrSQL::DatenbankVerbindungWaehlen() {
    if (g_datenbankFenster == nullptr) {
        NichtVerfuegbar();
        return;
    }
    g_datenbankFenster->VerbindungWaehlen(*m_verbindungen);
    // The dialog edits the list itself, so the result is found by comparing the entry now current
    // with the page's copy. Cancelling or choosing an equal connection leaves everything loaded.
    CDatabaseConnectionData* aktuell = m_verbindungen->GetCurrent();
    if (aktuell == nullptr || !(*aktuell != *m_verbindung))
        return;
    // Idents are only meaningful within their own database: ident 5 may be another measurement in
    // the new one, and MessungenLaden would take it for already presented. The old measurements
    // and the dialog therefore go before the copy is changed.
    DatenbankMessungenEntfernen();
    if (m_praesentation != nullptr)
        m_praesentation->AlleSeitenWischen();
    m_abfrage.reset();
    *m_verbindung = *aktuell;
}

bool CGtrArPrSQL::ArchivVerzeichnisseOrganisieren() { return m_archivDateien->ArchivSuchpfadeOrganisieren(); }

// The path is asked for only if the archive name was accepted; otherwise the result is false.
bool CGtrArPrSQL::ArchivPfadNachfragen(CString const& name, CString& path) {
    return m_archivDateien->ArchivNameSetzen(name) && m_archivDateien->ArchivPfadNachfragen(path);
}

// Removes the measurements of the database and leaves those with a negative PkIdent. They are
// collected first because removing one changes the collection the index runs over.
void CGtrArPrSQL::DatenbankMessungenEntfernen() {
    if (m_praesentation == nullptr)
        return;
    CMessungReferenzSammlung& sammlung = *m_praesentation->Messungen();
    std::vector<CMessungReferenz const*> entfernen;
    for (unsigned i = 0; i < sammlung.Anzahl(); ++i)
        if (sammlung.Messung(i)->PkIdent() >= 0)
            entfernen.push_back(sammlung.Messung(i));
    for (CMessungReferenz const* messung : entfernen)
        m_praesentation->MessungEntfernen(messung);
    sammlung.Sortieren(-1, -1);
}

int CGtrArPrSQL::GetTypeList(std::list<CIdNamePair>& out) { return m_hauptDaten->GetTypeList(out, false); }
int CGtrArPrSQL::GetBenchList(std::list<CIdNamePair>& out) { return m_hauptDaten->GetBenchList(out, false); }

void CGtrArPrSQL::AbfrageDialogVerbergen() {
    if (m_abfrage)
        m_abfrage->Verbergen();
}

void CGtrArPrSQL::AbfrageDialogHaekchenSetzen(long ident) {
    if (m_abfrage)
        m_abfrage->CheckMeasurement(ident);
}

void CGtrArPrSQL::AbfrageDialogHaekchenLoeschen() {
    if (m_abfrage)
        m_abfrage->UncheckAll();
}

// Without a query dialog there are no check marks to read, so the table is left as it is and the
// count is 0.
int CGtrArPrSQL::AbfrageTabelleFuellen(CTemporaryTable& table, bool checked) {
    return m_abfrage ? m_abfrage->FillTable(table, checked) : 0;
}

int CGtrArPrSQL::AbfrageListeLesen(CTemporaryTable& table, CString const& path, bool add) {
    return m_abfrage ? m_abfrage->ReadListFile(table, path, add) : 0;
}

// The first measurement of the table decides the report for all of it. Without a dialog, or with
// nothing to read, the name is empty.
CString CGtrArPrSQL::StandardRapport(CTemporaryTable& table) {
    if (!m_abfrage || table.Rows() == 0)
        return CString();
    CMainDataTable::CMeasurementReader leser = m_hauptDaten->GetMeasurementReader(table);
    if (leser.first->Empty())
        return CString();
    return m_abfrage->StandardReport(leser.second->m_ident.m_value);
}

// ---- loading ------------------------------------------------------------------------------

void CGtrArPrSQL::MessungenLaden(CTemporaryTable& table, CContainerProgress& progress, CString const* group,
                                 CString const* nameExtension) {
    // Runs in two stages: the measurements are entered with their properties first, then
    // PositionenUndDaten looks them up by ident to add archive and data. The presentation must be
    // set.
    CMessungReferenzSammlung& sammlung = *m_praesentation->Messungen();
    // A null group means that the measurements belong to none, written as -1.
    const int gruppe = group != nullptr ? sammlung.GruppenId(*group) : -1;
    // Holds only the idents entered by this call, so that a failure does not take back
    // measurements that were presented before.
    std::vector<int> neue;
    {
        // The block ends the reader before the table is queried again for the positions.
        CMainDataTable::CMeasurementReader leser = m_hauptDaten->GetMeasurementReader(table);
        auto const& z = *leser.second;
        for (bool weiter = !leser.first->Empty(); weiter; weiter = leser.first->MoveNext()) {
            const long ident = z.m_ident.m_value;
            if (sammlung.FindeMessung(static_cast<int>(ident)) != nullptr) {
                // Already presented, so the row leaves the table and the later steps do not load
                // its data a second time. With 3 presented and 3 and 8 in the table, only 8 goes
                // on.
                table.RemoveRow(ident);
                continue;
            }
            CMessungReferenz* messung = sammlung.NeueMessung();
            neue.push_back(static_cast<int>(ident));
            // The archive is not known yet; -1 and offset 0 hold the place until the positions
            // have been read.
            messung->HerkunftSetzen(static_cast<int>(ident), -1, 0);
            // Factory identifiers below 2 are shown as "-" instead of a name.
            messung->EigenschaftenSetzen(static_cast<int64_t>(z.m_time.m_value.GetTime()), z.m_serial.m_value,
                                         z.m_typeName.m_value, z.m_baseTypeName.m_value, z.m_benchName.m_value,
                                         z.m_factoryId.m_value < 2 ? CString(L"-") : z.m_factoryName.m_value);
            messung->ErgebnisSetzen(Ergebniscode(z.m_result.m_value), static_cast<int>(z.m_testKind.m_value),
                                    static_cast<int>(z.m_property.m_value));
            messung->GruppeSetzen(gruppe);
        }
    }
    try {
        PositionenUndDaten(table, progress, nameExtension);
    } catch (...) {
        // An interrupted or failed load takes back the measurements it entered: a later load
        // would find them presented and never give them their archive positions and data.
        for (int ident : neue)
            if (CMessungReferenz const* messung = sammlung.FindeMessung(ident))
                m_praesentation->MessungEntfernen(messung);
        sammlung.Sortieren(-1, -1);
        // Passed on unchanged, since MitFortschritt has to tell an interruption from a database
        // error.
        throw;
    }
}

void CGtrArPrSQL::PositionenUndDaten(CTemporaryTable& table, CContainerProgress& progress,
                                     CString const* nameExtension) {
    CMessungReferenzSammlung& sammlung = *m_praesentation->Messungen();
    // Counted after the presented measurements have left the table, so only those still to be
    // loaded count towards the limit.
    const unsigned n = static_cast<unsigned>(table.Rows());
    // The limit itself is included: with a setting of 50, 50 rows are loaded in full and 51 are
    // not.
    const bool voll = Einstellungen()->m_protokollwerteLadenMax.Value() >= n;

    CContainerProgress teil1(progress, 5.0f);
    CContainerProgress teil2(progress, 25.0f);
    // The data step gets a larger part of the bar when everything is loaded, 200 against 25 for
    // reading the positions.
    CContainerProgress teil3(progress, voll ? 200.0f : 25.0f);
    CNumberProgress schritt1(teil1, 1.0f);
    CNumberProgress schritt2(teil2, 1.0f);

    progress.Info(PellionLoadString(TextArchivpositionenAbfragen));
    std::list<CMeasurementRef> positionen;
    const int anzahl = m_hauptDaten->GetMeasurements(positionen, table);
    schritt1.SetProgress(1.0f);

    progress.Info(PellionLoadString(TextArchivpositionenEinlesen));
    int k = 0;
    for (CMeasurementRef const& position : positionen) {
        ++k;
        // A position whose measurement is not in the collection is passed over, but still counts
        // as progress.
        if (CMessungReferenz* messung = sammlung.FindeMessung(static_cast<int>(position.Ident()))) {
            // The collection refers to archives by number, so the archive is entered first and the
            // measurement gets the number with its offset.
            const int archiv = sammlung.ArchivEintragen(position.Archive(), -1);
            messung->HerkunftSetzen(static_cast<int>(position.Ident()), archiv, position.Offset());
        }
        // With 4 positions, the third sets 0.75. The check keeps a count of 0 from being divided
        // by.
        schritt2.SetProgress(anzahl > 0 ? static_cast<float>(k) / static_cast<float>(anzahl) : 1.0f);
    }
    schritt2.SetProgress(1.0f);

    CDatenbankLadeAuftrag auftrag{table, teil3, voll, nameExtension};
    // With no loader attached, the measurements keep their properties and positions, and the
    // remaining part of the bar is filled so that it still reaches its end.
    if (DatenSeiteLaden.IsNull()) {
        CNumberProgress fertig(teil3, 1.0f);
        fertig.SetProgress(1.0f);
        return;
    }
    DatenSeiteLaden(auftrag);
}

// Makes the collection match the table by loading only the difference. With 3 and 7 presented and
// 7 and 9 in the table, 3 is removed, 7 stays and 9 is loaded.
void CGtrArPrSQL::MessungenErsetzen(CTemporaryTable& table, CContainerProgress& progress) {
    CContainerProgress teil1(progress, 5.0f);
    CContainerProgress teil2(progress, 5.0f);
    CContainerProgress teil3(progress, 90.0f);
    CNumberProgress schritt1(teil1, 1.0f);
    CNumberProgress schritt2(teil2, 1.0f);
    // The archives leave the archive page; their measurements are sorted out below, so that a
    // measurement the table holds stays and is not loaded again.
    if (CGtrArPrArchive* archive = m_praesentation->ArchivSeite())
        archive->AlleArchiveAustragen(false);
    schritt1.SetProgress(1.0f);
    // Collected first: removing changes the collection's order.
    CMessungReferenzSammlung& sammlung = *m_praesentation->Messungen();
    std::vector<CMessungReferenz const*> entfernen;
    for (unsigned i = 0; i < sammlung.Anzahl(); ++i) {
        CMessungReferenz const* messung = sammlung.Messung(i);
        // Measurements that did not come from the database have a negative PkIdent and are always
        // replaced. A match loses its row, so what remains in the table is exactly what is
        // missing.
        if (messung->PkIdent() >= 0 && table.Contains(messung->PkIdent()))
            table.RemoveRow(messung->PkIdent());
        else
            entfernen.push_back(messung);
    }
    for (CMessungReferenz const* messung : entfernen)
        m_praesentation->MessungEntfernen(messung);
    schritt2.SetProgress(1.0f);
    MessungenLaden(table, teil3, nullptr, nullptr);
}

// Adds the table's measurements to those presented. False means that the user interrupted; a
// database error passes through, and the caller has to deal with it.
bool CGtrArPrSQL::MitFortschritt(CTemporaryTable& table, CString const* nameExtension) {
    try {
        MitBalken([&](CContainerProgress* fortschritt) {
            fortschritt->Info(PellionLoadString(TextDatenLesen));
            MessungenLaden(table, *fortschritt, nullptr, nameExtension);
            return 0;
        });
    } catch (CUserInterruption const&) {
        return false;
    }
    return true;
}

// Does the same for a loading method of the page, used with MessungenErsetzen where the table is
// to replace what is presented.
bool CGtrArPrSQL::MitFortschritt(void (CGtrArPrSQL::*load)(CTemporaryTable&, CContainerProgress&),
                                 CTemporaryTable& table) {
    try {
        MitBalken([&](CContainerProgress* fortschritt) {
            fortschritt->Info(PellionLoadString(TextDatenLesen));
            (this->*load)(table, *fortschritt);
            return 0;
        });
    } catch (CUserInterruption const&) {
        return false;
    }
    return true;
}

// Read from the current connection's settings each time. It governs OnAnzeigen and
// OnExpertenmodus; the other loading commands hide the dialog regardless.
bool CGtrArPrSQL::DialogSchliessenNachLaden() const { return Einstellungen()->m_autoCloseQueryDialog.Value(); }

void CGtrArPrSQL::OnAnzeigen(CString const& report, CTemporaryTable& table) {
    // A database error goes to the customer query, which shows it.
    if (!MitFortschritt(&CGtrArPrSQL::MessungenErsetzen, table))
        return;
    // The dialog is only hidden, so its filters and check marks are still there when it is opened
    // again.
    if (DialogSchliessenNachLaden())
        AbfrageDialogVerbergen();
    // The presentation learns of the new measurements before the report that shows them is
    // started.
    m_praesentation->NeueMessungenGeladen();
    m_praesentation->StarteRapport(report, false, false, 0);
    m_praesentation->DialogSchliessen();
}

// Unlike OnAnzeigen, this keeps the measurements already presented and adds the new ones. It also
// reports database errors itself.
void CGtrArPrSQL::OnExpertenmodus(CTemporaryTable& table) {
    try {
        if (!MitFortschritt(table, nullptr))
            return;
    } catch (CDatabaseAccessorException const& fehler) {
        AfxMessageBox(fehler.ErrorMessage(), MB_OK | MB_ICONERROR);
        return;
    }
    if (DialogSchliessenNachLaden())
        AbfrageDialogVerbergen();
    m_praesentation->DialogZeigen();
    m_praesentation->NeueMessungenGeladen();
    m_praesentation->ListeNeuDarstellen(false);
}

void CGtrArPrSQL::OnLadenMitNamenszusatz(CTemporaryTable& table) {
    CString zusatz;
    if (g_datenbankFenster == nullptr) {
        NichtVerfuegbar();
        return;
    }
    // Asked before anything is loaded, so that cancelling leaves the presentation untouched.
    if (!g_datenbankFenster->NamenszusatzFragen(zusatz))
        return;
    try {
        if (!MitFortschritt(table, &zusatz))
            return;
    } catch (CDatabaseAccessorException const& fehler) {
        AfxMessageBox(fehler.ErrorMessage(), MB_OK | MB_ICONERROR);
        return;
    }
    AbfrageDialogVerbergen();
    m_praesentation->DialogZeigen();
    m_praesentation->NeueMessungenGeladen();
    m_praesentation->ListeNeuDarstellen(false);
}

// True means that the command should stop. The question appears only if the table holds a special
// test kind, and only the answer No stops it.
bool CGtrArPrSQL::AuswertungenAbweisen(CTemporaryTable& table) {
    if (!m_hauptDaten->HasSpecialTestKind(table))
        return false;
    return AfxMessageBox(PellionLoadString(TextAuswerteergebnisse), MB_YESNO | MB_ICONQUESTION) == IDNO;
}

void CGtrArPrSQL::OnAuswertung(CTemporaryTable& table) {
    if (AuswertungenAbweisen(table))
        return;
    if (!MitFortschritt(&CGtrArPrSQL::MessungenErsetzen, table))
        return;
    AbfrageDialogVerbergen();
    if (m_praesentation != nullptr)
        m_praesentation->AuswerteAssistentStarten(true);
}

// Resetting first is what forces a rebuild, as AbfrageDialogOeffnen would otherwise just show the
// existing dialog. The new one gets the current report names and settings.
void CGtrArPrSQL::OnTabellenAktualisieren(CTemporaryTable&) {
    m_abfrage.reset();
    AbfrageDialogOeffnen();
}

void CGtrArPrSQL::NichtVerfuegbar() {
    AfxMessageBox(PellionLoadString(TextNichtVerfuegbar), MB_OK | MB_ICONINFORMATION);
}

// The wizards and dialogs of the window library; without it the command says so.
void CGtrArPrSQL::OnABVergleich(CTemporaryTable&) {
    // The page keeps the wizard in m_abVergleich between calls and lets the window library fill or
    // reuse it.
    if (g_datenbankFenster == nullptr || !g_datenbankFenster->AbVergleichZeigen(*this, m_abVergleich))
        NichtVerfuegbar();
}
// The table is not used: the wizard fills its own from the query's check marks.
void CGtrArPrSQL::OnStatistik(CTemporaryTable&) {
    // Created at the first use and kept, so later calls open the same wizard again.
    if (!m_statistik && g_datenbankFenster != nullptr)
        m_statistik = g_datenbankFenster->StatistikAssistentMachen(*this, m_praesentation);
    if (!m_statistik) {
        NichtVerfuegbar();
        return;
    }
    m_statistik->Oeffnen();
}

// The three queries differ only in the number that selects the dialog. DirektAbfragen also uses it
// to decide whether the last text is shared.
void CGtrArPrSQL::OnSeriennummernAbfrage(CTemporaryTable& table) { DirektAbfragen(4021, table); }
void CGtrArPrSQL::OnFehlercodeAbfrage(CTemporaryTable& table) { DirektAbfragen(4022, table); }
void CGtrArPrSQL::OnSpezielleAbfrage(CTemporaryTable& table) { DirektAbfragen(236, table); }

bool CDatenbankFenster::AbVergleichZeigen(CGtrArPrSQL&, std::unique_ptr<CDatenbankAssistent>&) { return false; }

bool CDatenbankFenster::DirektAbfragen(unsigned, CTemporaryTable&, CString&,
                                       std::function<void(CTemporaryTable&)> const&) {
    return false;
}

// The dialog's new result becomes the customer query's; the list dialogs share the page's last
// text, which only OK changes.
void CGtrArPrSQL::DirektAbfragen(unsigned art, CTemporaryTable& table) {
    // The dialog works on a copy. Only the callback writes it back, so without a result the last
    // text stays as it was.
    CString text = m_letzteSeriennummer;
    const bool liste = art != 236;
    // The callback refers to local variables, so it must be called before the dialog function
    // returns. A return of false means that there was no dialog, not that the user cancelled.
    const bool gezeigt = g_datenbankFenster != nullptr &&
                         g_datenbankFenster->DirektAbfragen(art, table, text, [&](CTemporaryTable& neu) {
                             if (liste)
                                 m_letzteSeriennummer = text;
                             if (m_abfrage)
                                 m_abfrage->ShowResult(neu);
                         });
    if (!gezeigt)
        NichtVerfuegbar();
}

void CGtrArPrSQL::OnZusatzdatenAendern(CTemporaryTable& table) {
    if (g_datenbankFenster == nullptr) {
        NichtVerfuegbar();
        return;
    }
    // Every write of the editor wants the password of the hash.
    if (!PasswortEingerichtet())
        return;
    g_datenbankFenster->ZusatzInfosEditieren(table, m_passwort);
    // The editor writes at each entry, so even after Cancel the presented measurements may
    // carry old additional information, and the result may no longer match the filters.
    MessungenNachTabelleEntfernen(table);
    // Run last, because the removal above still needs the idents the table held when the editor
    // was opened.
    if (m_abfrage)
        m_abfrage->RunQuery();
}

// Takes the table's measurements out of the presentation. Idents that are not presented are
// skipped, and the table itself is not changed.
void CGtrArPrSQL::MessungenNachTabelleEntfernen(CTemporaryTable& table) {
    if (m_praesentation == nullptr)
        return;
    CMessungReferenzSammlung& sammlung = *m_praesentation->Messungen();
    std::vector<long> idents;
    {
        // The reader fills this column object anew at each step, so the value is copied out before
        // moving on. All idents are read and the reader is closed before the presentation changes.
        CDatabaseColumnLong ident(table.m_ident.ColumnName());
        CDatabaseReader leser = table.GetTableReader(CString(), {&ident});
        for (bool weiter = !leser->Empty(); weiter; weiter = leser->MoveNext())
            idents.push_back(ident.m_value);
    }
    for (long ident : idents)
        if (CMessungReferenz const* messung = sammlung.FindeMessung(static_cast<int>(ident)))
            m_praesentation->MessungEntfernen(messung);
    sammlung.Sortieren(-1, -1);
}

bool CGtrArPrSQL::PasswortEingerichtet() {
    // The entry must exist, hold a hash and not be in the older form. If one of these fails, the
    // user gets a message and the command ends before its dialog opens.
    if (!m_passwortGesetzt || !password_check::IsHashed(m_passwort) || password_check::IsOlderForm(m_passwort)) {
        AfxMessageBox(PellionLoadString(TextKeinPasswort), MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}

void CGtrArPrSQL::OnLoeschen(CTemporaryTable& table) {
    if (g_datenbankFenster == nullptr) {
        NichtVerfuegbar();
        return;
    }
    if (!PasswortEingerichtet())
        return;
    // The dialog confirms only with the password of the hash.
    if (!g_datenbankFenster->LoeschenBestaetigen(table, m_passwort))
        return;
    // Both exceptions are handled here, so the query runs again in each case and the list shows
    // what the database still holds.
    try {
        MitBalken([&](CContainerProgress* fortschritt) {
            m_hauptDaten->DeleteMeasurements(table, fortschritt);
            return 0;
        });
    } catch (CUserInterruption const&) {
        // Nothing more is deleted; the list is queried again all the same.
    } catch (CDatabaseAccessorException const& fehler) {
        AfxMessageBox(fehler.ErrorMessage(), MB_OK | MB_ICONERROR);
    }
    if (m_abfrage)
        m_abfrage->RunQuery();
}
