#pragma once
// The A/B comparison behind its wizard, without windows: up to four groups of measurements of
// the result database, each a temporary table filled from the customer query's check marks or
// from measurement list files, made groups of the presentation with their names and colours,
// loaded, and shown sorted with a table and a colour legend. A measurement belongs to the first
// group that holds it. The wizard's pages drive it. Main thread only.

#include "archive-presentation/PellionExport.h"

#include "platform/core/CString.h"

#include <array>
#include <memory>

class CContainerProgress;
class CDatabaseConnectionData;
class CDatenBox;
class CGtrArPrSQL;
class CGtrArchivPresent;
class CMessungGruppe;
class CTemporaryTable;

class PELLION_EXPORT CWizardAbVergleich {
public:
    static constexpr int Gruppen = 4;
    // Characters the settings keep of a name and of a list path.
    static constexpr int NamensLaenge = 79;
    static constexpr int PfadLaenge = 259;

    enum Art {
        MarkierteMitNichtMarkierten = 0,
        AktuelleMitGespeicherten = 1,
        GespeicherteListen = 2,
        AufVierGruppenVerteilt = 3
    };

    explicit CWizardAbVergleich(CGtrArchivPresent* praesentation);
    ~CWizardAbVergleich();
    CWizardAbVergleich(CWizardAbVergleich const&) = delete;
    CWizardAbVergleich& operator=(CWizardAbVergleich const&) = delete;

    // The connection the tables are made on and the database page that started the run.
    void DatenbankAnbinden(CDatabaseConnectionData const* verbindung, CGtrArPrSQL* seite);
    // A run: the settings read, the list names and paths reset (ListenZuruecksetzen), four new
    // tables "ABVergleich0" to "ABVergleich3", A the checked and B the unchecked rows of the
    // customer query.
    void AssistentNeustarten();
    // Remembered lists keep their paths and the names of those with a path; otherwise every name
    // and path is cleared.
    static void ListenZuruecksetzen(bool merken, std::array<CString, Gruppen>& namen,
                                    std::array<CString, Gruppen>& pfade);
    // The settings written, the tables deleted, the groups forgotten.
    void AssistentBeenden();
    // The settings in the presentation's application sea (1 read, 2 write).
    void EinstellungenLookup(int modus);

    // The tables of the kind, as the kinds page leaves them: kind 0 A the checked rows and B
    // the rest of the result (never a row of A), kind 1 A the checked rows, kind 3 the checked
    // rows distributed. The list files fill the remaining groups (ListenLaden).
    void TabellenFuerArt();
    // Every group the kind takes from a list file read from its path, in group order.
    void ListenLaden();
    // The file into table g, replacing its rows, less the measurements of the groups before;
    // the rows of table g (0 when the reader refuses the file).
    int ListeLaden(CString const& pfad, int g);
    int GruppenRows(int g) const;
    // Kind 3: the last three rows of A moved into B, C and D (the last into D).
    void AufteilenAufVierGruppen();
    // The presentation's groups made or updated from the names and colours (empty names "A" to
    // "D"); a group of the same name is reused with its old members released.
    void GruppenBilden();
    // The groups built, the database measurements replaced by those of the four tables, each in
    // its group; false after a user interruption. `fortschritt` may be null.
    bool GruppenLaden(CContainerProgress* fortschritt);
    // The measurements sorted by the sort column; the table and legend modules filled.
    void ErgebnisDarstellen();
    // The report run's text: the report name followed by " [A/B-Vergleich]=true".
    static CString RapportText(CString const& rapport);
    // The standard report of group A's first measurement.
    CString StandardRapportGruppeA();

    CTemporaryTable* Tabelle(int g) const { return m_tabellen[size_t(g)].get(); }
    CMessungGruppe* Gruppe(int g) const { return m_gruppen[size_t(g)]; }
    // The group's name: its own, else "A" to "D".
    CString GruppenName(int g) const;

    // Page data.
    int art = MarkierteMitNichtMarkierten;
    std::array<CString, Gruppen> namen;
    std::array<int, Gruppen> kurvenFarben{{3, 0, 4, 5}};
    std::array<int, Gruppen> grenzFarben{{6, 1, 7, 8}};
    std::array<CString, Gruppen> listenNamen;
    std::array<CString, Gruppen> listenPfade;
    int listenMerken = 0;
    int rapportIndex = -1;
    int sortierSpalte = 0;
    // The result page's boxes (not owned).
    CDatenBox* tabellenBox = nullptr;
    CDatenBox* legendenBox = nullptr;

private:
    // True for a group the kind fills from a list file.
    bool AusListe(int g) const;

    CGtrArchivPresent* m_praesentation = nullptr;
    CGtrArPrSQL* m_seite = nullptr;
    CDatabaseConnectionData const* m_verbindung = nullptr;
    std::array<std::unique_ptr<CTemporaryTable>, Gruppen> m_tabellen;
    std::array<CMessungGruppe*, Gruppen> m_gruppen{};
};
