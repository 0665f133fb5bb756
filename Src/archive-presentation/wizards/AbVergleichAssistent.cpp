/*
 * Sorts measurement idents into four temporary tables, turns each table into a named and coloured
 * group of the presentation, then loads and displays the measurements. One index g from 0 to 3
 * ties a group together: it selects the table, the group, the names, the colours and the list
 * path. DatenbankAnbinden has to come before AssistentNeustarten, which builds the tables on the
 * stored connection. TabellenFuerArt and then ListenLaden fill the tables, GruppenLaden ends by
 * calling ErgebnisDarstellen, and AssistentBeenden writes the settings and drops the tables.
 */
#include "archive-presentation/wizards/AbVergleichAssistent.h"

#include "archive-presentation/data-boxes/DatenBox.h"
#include "archive-presentation/data-page/GtrArPrDatenBaum.h"
#include "archive-presentation/database/DatenbankSeite.h"
#include "archive-presentation/layouts/GtrArPrLayouts.h"
#include "archive-presentation/measurement-list/GtrArPrGruppen.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"

#include "archive/MessungReferenz.h"
#include "graphic-modules/GKeysTextBox.h"
#include "production-database/DatabaseConnectionData.h"
#include "production-database/DatabaseReader.h"
#include "production-database/TemporaryTable.h"
#include "result-views/Progress.h"
#include "result-views/ProgressTree.h"

#include "Bellcove/ResourceSea.h"

#include <vector>

namespace {

// These names are the keys under which settings are both written and read back, so renaming one
// loses what was stored under it.
constexpr wchar_t kAbOptionen[] = L"A/B-VergleichsWizard-Optionen";
constexpr wchar_t kAbTabelleGM[] = L"A/B-VergleichsWizard-TabelleGM";
constexpr wchar_t kAbLegendeGM[] = L"A/B-VergleichsWizard-LegendeGM";
constexpr wchar_t kAbRapportIndex[] = L"A/B-VergleichsWizard-RapportIndex";
constexpr wchar_t kAbSortierspalte[] = L"A/B-VergleichsWizard-Sortierspalte";
constexpr wchar_t kAbGruppenFarben[] = L"A/B-VergleichsWizard-GruppenFarben";
constexpr wchar_t kAbGruppenFarben2[] = L"A/B-VergleichsWizard-GruppenFarben2";
constexpr wchar_t kAbListenMerken[] = L"A/B-VergleichsWizard-ListenMerken";
constexpr wchar_t kAbListe[] = L"A/B-VergleichsWizard-Liste-";

CString AbGekuerzt(CString const& text, int laenge) { return text.GetLength() <= laenge ? text : text.Left(laenge); }

// The idents of a table in the reader's order.
std::vector<long> Idents(CTemporaryTable& tabelle) {
    std::vector<long> idents;
    // The reader fetches the ident column alone, under an empty condition.
    CDatabaseReader leser = tabelle.GetTableReader(L"", {&tabelle.m_ident});
    for (bool weiter = !leser->Empty(); weiter; weiter = leser->MoveNext())
        idents.push_back(tabelle.m_ident.m_value);
    return idents;
}

// Each module assigned to the box: kept when `behalten` says so, else its assignment removed.
template <class Behalten>
void ZuordnungenPruefen(CDatenBox* box, Behalten&& behalten) {
    // The modules to drop are collected first and released after the walk, because removing
    // entries from the map while GetNextAssoc steps through it could invalidate the position.
    std::vector<CModule*> fremde;
    for (POSITION p = box->graphZuordnungen.GetStartPosition(); p != nullptr;) {
        CString code;
        void* modul = nullptr;
        box->graphZuordnungen.GetNextAssoc(p, code, modul);
        if (!behalten(static_cast<CGraphMod*>(modul)))
            fremde.push_back(static_cast<CModule*>(modul));
    }
    for (CModule* modul : fremde)
        box->GraphZuordnungLoesen(modul);
}

}  // namespace

CWizardAbVergleich::CWizardAbVergleich(CGtrArchivPresent* praesentation) : m_praesentation(praesentation) {}

CWizardAbVergleich::~CWizardAbVergleich() = default;

void CWizardAbVergleich::DatenbankAnbinden(CDatabaseConnectionData const* verbindung, CGtrArPrSQL* seite) {
    // The connection is kept as a plain pointer and used later by AssistentNeustarten, so it must
    // still exist then.
    m_verbindung = verbindung;
    m_seite = seite != nullptr ? seite : (m_praesentation != nullptr ? m_praesentation->SQLSeite() : nullptr);
}

CString CWizardAbVergleich::GruppenName(int g) const {
    // g is not checked here, so callers must pass 0 to 3. An empty name at g = 2 gives "C".
    CString const& name = namen[size_t(g)];
    return name.IsEmpty() ? CString(wchar_t(L'A' + g)) : name;
}

void CWizardAbVergleich::AssistentNeustarten() {
    CModule* layout = m_praesentation != nullptr ? m_praesentation->LayoutWurzel() : nullptr;
    for (CDatenBox* box : {tabellenBox, legendenBox})
        if (box != nullptr)
            box->layoutWurzel = layout;
    // The settings are read before the lists are reset, because listenMerken, which decides what
    // the reset keeps, comes from them.
    EinstellungenLookup(lookup::readonly);
    ListenZuruecksetzen(listenMerken != 0, listenNamen, listenPfade);
    for (int g = 0; g < Gruppen; ++g) {
        m_gruppen[size_t(g)] = nullptr;
        // The old table is released before its successor is made. Otherwise both would exist for a
        // moment under the same name, since the new object is constructed before the assignment
        // destroys the old one.
        m_tabellen[size_t(g)].reset();
        if (m_verbindung != nullptr) {
            CString name;
            name.Format(L"ABVergleich%d", g);
            m_tabellen[size_t(g)] = std::make_unique<CTemporaryTable>(*m_verbindung, name);
        }
    }
    // Whatever the kind, a run starts with A and B filled from the query; TabellenFuerArt fills
    // again for the kind chosen.
    if (m_seite != nullptr && m_tabellen[0] && m_tabellen[1]) {
        m_seite->AbfrageTabelleFuellen(*m_tabellen[0], true);
        m_seite->AbfrageTabelleFuellen(*m_tabellen[1], false);
    }
}

void CWizardAbVergleich::ListenZuruecksetzen(bool merken, std::array<CString, Gruppen>& namen,
                                             std::array<CString, Gruppen>& pfade) {
    for (int g = 0; g < Gruppen; ++g) {
        // With remembering on, a name without a path is dropped, while a name with a path stays.
        // With remembering off, both tests hold and the pair is emptied.
        if (!merken || pfade[size_t(g)].IsEmpty())
            namen[size_t(g)].Empty();
        if (!merken)
            pfade[size_t(g)].Empty();
    }
}

void CWizardAbVergleich::AssistentBeenden() {
    EinstellungenLookup(2);
    for (int g = 0; g < Gruppen; ++g) {
        m_tabellen[size_t(g)].reset();
        // Only the plain pointer is forgotten; the group itself is not deleted here.
        m_gruppen[size_t(g)] = nullptr;
    }
}

// The same calls serve reading and writing, so texts pass through shortened local copies and are
// copied back afterwards. A name of 85 characters therefore ends with 79 in the member too, even
// when the settings are written. Without an application sea nothing changes.
void CWizardAbVergleich::EinstellungenLookup(int modus) {
    CResourceSea* sea = m_praesentation != nullptr ? m_praesentation->ApplicationSea() : nullptr;
    if (sea == nullptr)
        return;
    sea->Lookup(modus, kAbOptionen, L"%d", &art);
    if (tabellenBox != nullptr)
        tabellenBox->GraphZuordnungenSeaLookup(sea, modus, kAbTabelleGM);
    if (legendenBox != nullptr)
        legendenBox->GraphZuordnungenSeaLookup(sea, modus, kAbLegendeGM);
    sea->LookupInt(modus, kAbRapportIndex, rapportIndex, 0);
    sea->LookupInt(modus, kAbSortierspalte, sortierSpalte, 0);
    for (int paar = 0; paar < 2; ++paar) {
        // Two groups share one settings entry: pair 0 covers groups 0 and 1, pair 1 covers groups
        // 2 and 3.
        int const a = 2 * paar;
        int const b = a + 1;
        CString nameA = AbGekuerzt(namen[size_t(a)], NamensLaenge);
        CString nameB = AbGekuerzt(namen[size_t(b)], NamensLaenge);
        sea->Lookup(modus, paar == 0 ? kAbGruppenFarben : kAbGruppenFarben2, L"%s %d %d %s %d %d", &nameA,
                    &kurvenFarben[size_t(a)], &grenzFarben[size_t(a)], &nameB, &kurvenFarben[size_t(b)],
                    &grenzFarben[size_t(b)]);
        namen[size_t(a)] = AbGekuerzt(nameA, NamensLaenge);
        namen[size_t(b)] = AbGekuerzt(nameB, NamensLaenge);
    }
    sea->Lookup(modus, kAbListenMerken, L"%d", &listenMerken);
    for (int g = 0; g < Gruppen; ++g) {
        CString schluessel;
        // The group letter completes the key, giving one entry each for A to D.
        schluessel.Format(L"%s%c", kAbListe, wchar_t(L'A' + g));
        CString name = AbGekuerzt(listenNamen[size_t(g)], NamensLaenge);
        CString pfad = AbGekuerzt(listenPfade[size_t(g)], PfadLaenge);
        sea->Lookup(modus, schluessel, L"%s %s", &name, &pfad);
        listenNamen[size_t(g)] = AbGekuerzt(name, NamensLaenge);
        listenPfade[size_t(g)] = AbGekuerzt(pfad, PfadLaenge);
    }
}

bool CWizardAbVergleich::AusListe(int g) const {
    // The first group read from a file depends on the kind: C for kind 0, B for kind 1 and A for
    // kind 2. Kind 3 uses no files.
    switch (art) {
    case MarkierteMitNichtMarkierten: return g >= 2;
    case AktuelleMitGespeicherten: return g >= 1;
    case GespeicherteListen: return true;
    default: return false;
    }
}

void CWizardAbVergleich::TabellenFuerArt() {
    if (m_seite == nullptr || !m_tabellen[0])
        return;
    // Table A gets the checked rows even for kind 2, where ListenLaden afterwards replaces or
    // clears them.
    m_seite->AbfrageTabelleFuellen(*m_tabellen[0], true);
    if (art == MarkierteMitNichtMarkierten && m_tabellen[1])
        m_seite->AbfrageTabelleFuellen(*m_tabellen[1], false);
    // B, C and D are emptied first, because the distribution itself clears only B. Without this,
    // rows from an earlier distribution would stay in C and D.
    if (art == AufVierGruppenVerteilt) {
        for (int g = 1; g < Gruppen; ++g)
            if (m_tabellen[size_t(g)])
                m_tabellen[size_t(g)]->ClearTable(L"");
        AufteilenAufVierGruppen();
    }
}

void CWizardAbVergleich::ListenLaden() {
    // Ascending order matters: ListeLaden subtracts the tables with a lower index, so those must
    // already hold their final rows.
    for (int g = 0; g < Gruppen; ++g) {
        if (!AusListe(g) || !m_tabellen[size_t(g)])
            continue;
        // A list group without a path is emptied, so it keeps no rows from a list chosen earlier.
        if (listenPfade[size_t(g)].IsEmpty())
            m_tabellen[size_t(g)]->ClearTable(L"");
        else
            ListeLaden(listenPfade[size_t(g)], g);
    }
}

int CWizardAbVergleich::ListeLaden(CString const& pfad, int g) {
    if (g < 0 || g >= Gruppen || !m_tabellen[size_t(g)] || m_seite == nullptr)
        return 0;
    CTemporaryTable& tabelle = *m_tabellen[size_t(g)];
    if (m_seite->AbfrageListeLesen(tabelle, pfad, false) == 0) {
        tabelle.ClearTable(L"");
        return 0;
    }
    // Taking away the earlier tables keeps a measurement in one group only: for g = 2 the rows of
    // A and B are removed. The count returned is taken after that, so a file that was read can
    // still give 0.
    for (int i = 0; i < g; ++i)
        if (m_tabellen[size_t(i)])
            tabelle -= *m_tabellen[size_t(i)];
    return tabelle.Rows();
}

int CWizardAbVergleich::GruppenRows(int g) const {
    return g >= 0 && g < Gruppen && m_tabellen[size_t(g)] ? m_tabellen[size_t(g)]->Rows() : 0;
}

void CWizardAbVergleich::AufteilenAufVierGruppen() {
    if (!m_tabellen[0] || m_tabellen[0]->Rows() == 0)
        return;
    CTemporaryTable& a = *m_tabellen[0];
    if (m_tabellen[1])
        m_tabellen[1]->ClearTable(L"");
    // The idents are copied out first, because the loop removes rows from the same table.
    std::vector<long> const idents = Idents(a);
    // Counting down from the row count: count 3 goes to B, 2 to C, 1 (the last row) to D.
    int zaehler = int(idents.size());
    for (long const ident : idents) {
        // With five rows the counter runs 5, 4, 3, 2, 1 and the targets are 0, 0, 1, 2, 3: two
        // rows stay in A, and B, C and D get one each. With a single row the counter starts at 1,
        // so that row goes to D and A ends up empty.
        int const ziel = zaehler <= 3 ? 4 - zaehler : 0;
        --zaehler;
        // A row with ident 0 stays in A but has already used up its place in the count.
        if (ziel == 0 || ident == 0 || !m_tabellen[size_t(ziel)])
            continue;
        m_tabellen[size_t(ziel)]->AddNewRow(ident);
        a.RemoveRow(ident);
    }
}

void CWizardAbVergleich::GruppenBilden() {
    CGtrArPrGruppen* seite = m_praesentation != nullptr ? m_praesentation->GruppenSeite() : nullptr;
    if (seite == nullptr)
        return;
    for (int g = 0; g < Gruppen; ++g) {
        CString const name = GruppenName(g);
        // The first call defines the group and later calls change the same object, so a new name
        // or colour does not create a second group.
        if (m_gruppen[size_t(g)] == nullptr) {
            m_gruppen[size_t(g)] =
                seite->GruppeDefinieren(name, kurvenFarben[size_t(g)], grenzFarben[size_t(g)], false);
        } else {
            CMessungGruppe* gruppe = m_gruppen[size_t(g)];
            // Any negative colour is handed on as -1.
            seite->GruppeAendern(gruppe, name, kurvenFarben[size_t(g)] >= 0 ? kurvenFarben[size_t(g)] : -1,
                                 grenzFarben[size_t(g)] >= 0 ? grenzFarben[size_t(g)] : -1);
        }
    }
}

bool CWizardAbVergleich::GruppenLaden(CContainerProgress* fortschritt) {
    // The groups are built before the page is checked, so they exist even when the method then
    // returns false for want of a page.
    GruppenBilden();
    if (m_seite == nullptr)
        return false;
    m_seite->AbfrageDialogVerbergen();
    m_seite->DatenbankMessungenEntfernen();
    bool ganz = true;
    try {
        // Stands in when no progress is passed, so the parts below have a parent either way.
        CSilentContainerProgress still;
        _ProgressContainer& oben = fortschritt != nullptr ? static_cast<_ProgressContainer&>(*fortschritt)
                                                          : static_cast<_ProgressContainer&>(still);
        // One part per group is created before the first load, weighted by its rows: tables with
        // 6, 2, 1 and 1 rows give weights 6, 2, 1 and 1.
        std::vector<std::unique_ptr<CContainerProgress>> teile;
        for (int g = 0; g < Gruppen; ++g)
            teile.push_back(std::make_unique<CContainerProgress>(oben, float(GruppenRows(g))));
        for (int g = 0; g < Gruppen; ++g) {
            if (!m_tabellen[size_t(g)])
                continue;
            CString const name = GruppenName(g);
            // The group name passed here is the one GruppenBilden has just given to the group.
            m_seite->MessungenLaden(*m_tabellen[size_t(g)], *teile[size_t(g)], &name, nullptr);
        }
    } catch (CUserInterruption const&) {
        ganz = false;
    }
    // This also runs after an interruption, so the measurements loaded up to then are announced
    // and displayed.
    if (m_praesentation != nullptr)
        m_praesentation->NeueMessungenGeladen();
    ErgebnisDarstellen();
    return ganz;
}

void CWizardAbVergleich::ErgebnisDarstellen() {
    if (m_praesentation == nullptr)
        return;
    if (CMessungReferenzSammlung* messungen = m_praesentation->Messungen())
        messungen->Sortieren(sortierSpalte, 1);
    CDatenBox* alleInfos =
        m_praesentation->DatenBaum() != nullptr ? &m_praesentation->DatenBaum()->allgemeineDaten : nullptr;
    if (tabellenBox != nullptr && !tabellenBox->graphZuordnungen.IsEmpty()) {
        // The all-information table renewed once, and once for each text module it feeds.
        CGtrExtraktor* leser = m_praesentation->Extraktor();
        if (alleInfos != nullptr)
            alleInfos->Extrahieren(leser, 0);
        // The callback both refreshes the data and decides: a module that is not a text box loses
        // its assignment.
        ZuordnungenPruefen(tabellenBox, [&](CGraphMod* modul) {
            bool const text = pellion::IstKlasse(modul, "CGKeysTextBox") || pellion::IstKlasse(modul, "CGTextBox");
            if (text && alleInfos != nullptr)
                alleInfos->Extrahieren(leser, 0);
            return text;
        });
    }
    if (legendenBox != nullptr && !legendenBox->graphZuordnungen.IsEmpty()) {
        ZuordnungenPruefen(legendenBox, [&](CGraphMod* modul) {
            auto* schluessel = dynamic_cast<CGKeysTextBox*>(modul);
            if (schluessel == nullptr)
                return false;
            // Old keys go first, so displaying again does not append to them.
            schluessel->ClearKeys(nullptr);
            // Groups without rows get no legend key: row counts 5, 0, 2, 0 give keys for A and C.
            for (int g = 0; g < Gruppen; ++g)
                if (GruppenRows(g) > 0)
                    schluessel->AddColorIndexKey(GruppenName(g), kurvenFarben[size_t(g)], nullptr, false);
            schluessel->AddKeysCompleted();
            return true;
        });
    }
}

CString CWizardAbVergleich::RapportText(CString const& rapport) { return rapport + L" [A/B-Vergleich]=true"; }

CString CWizardAbVergleich::StandardRapportGruppeA() {
    // Without a page or a table A the result is an empty text.
    return m_seite != nullptr && m_tabellen[0] ? m_seite->StandardRapport(*m_tabellen[0]) : CString();
}
