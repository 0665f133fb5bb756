// The list's rows: sorting by header clicks, marks, focus, hiding, grouping, where a measurement
// comes from, and the column settings.

#include "archive-presentation/tests/PraesentationTestSupport.h"

#include "archive-presentation/measurement-list/GtrArPrGruppen.h"
#include "archive-presentation/measurement-list/GtrArPrListe.h"

#include "archive/MessungReferenz.h"

#include "ListeTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using pelliontest::PraesentationTest;

namespace {

// Rows are addressed by serial number here, because a row index holds only until the list is next
// sorted, hidden or refilled.
class ListeTabelle : public PraesentationTest {
protected:
    void SetUp() override {
        PraesentationTest::SetUp();
        // The last clicked header is static, so it outlives a list object and would carry over
        // into the next test. Without the reset to -1, a first click could count as a repeated one
        // and sort the other way.
        CGtrArPrListe::LetzterKopfKlick() = -1;
        Machen();
    }
    // A failed ASSERT leaves this helper but not the test that called it; the test then runs on
    // with fewer measurements.
    void Laden(char const* name) { ASSERT_TRUE(m_modul->ArchivSeite()->ArchivEinlesen(Archiv(name), true, nullptr)); }
    CGtrArPrListe& Liste() { return *m_modul->ListenSeite(); }
    CGtrArPrGruppen& Gruppen() { return *m_modul->GruppenSeite(); }
    // The column's texts, row by row.
    std::vector<std::wstring> Spalte(int information) {
        std::vector<std::wstring> out;
        for (int r = 0; r < Liste().AnzahlZeilen(); ++r)
            out.emplace_back(CGtrArPrListe::InformationsText(Liste().MessungInZeile(r), information).GetString());
        return out;
    }
    CMessungReferenz* Messung(wchar_t const* serial) {
        return listetest::MessungMitNummer(*m_modul->Messungen(), CString(serial));
    }
    // Gives -1 for a measurement that is in the collection but has no row, which the hiding test
    // relies on.
    int Zeile(wchar_t const* serial) { return Liste().ZeileDerMessung(Messung(serial)); }
};

TEST_F(ListeTabelle, HeaderClicksSortAscendingDescendingAscendingAndRebuildsAscending) {
    Laden("three.mzq");
    Laden("two.mzq");
    Liste().SpaltenAnlegen();
    // The information number (1, the serial number) is fixed, while its column position depends on
    // which columns are shown. Header clicks take the position, so it is looked up after the
    // columns are made.
    int const serienSpalte = Liste().SpalteDerInformation(1);
    ASSERT_GE(serienSpalte, 0);
    EXPECT_EQ(Liste().SpaltenTitel(serienSpalte), CString(L"Seriennummer"));
    std::vector<std::wstring> const auf{L"S2-1", L"S2-2", L"S3-0", L"S3-1", L"S3-2"};
    std::vector<std::wstring> const ab(auf.rbegin(), auf.rend());
    // KopfKlick answers 5 when the click led to ascending order and 6 when it led to descending
    // order, so the return value and the row order are checked against each other.
    EXPECT_EQ(Liste().KopfKlick(serienSpalte), 5);
    EXPECT_EQ(Spalte(1), auf);
    EXPECT_EQ(Liste().KopfKlick(serienSpalte), 6);
    EXPECT_EQ(Spalte(1), ab);
    EXPECT_EQ(Liste().KopfKlick(serienSpalte), 5);
    EXPECT_EQ(Spalte(1), auf);
    // This click leaves the list descending on purpose; the rebuild that follows would otherwise
    // show no change of order.
    Liste().KopfKlick(serienSpalte);
    EXPECT_EQ(Spalte(1), ab);
    // Any other rebuild sorts ascending by the same column again.
    Liste().AlleMarken(0);
    EXPECT_EQ(Spalte(1), auf);
    EXPECT_EQ(Liste().AnzahlText(), CString(L"5 Messungen geladen:"));
    // Another column: ascending first.
    EXPECT_EQ(Liste().KopfKlick(Liste().SpalteDerInformation(0)), 5);
    EXPECT_EQ(Liste().SortierInformation(), 0);
}

TEST_F(ListeTabelle, MarksFocusAndDoubleClickActions) {
    Laden("three.mzq");
    Liste().ListeFuellen(1, false);
    // The number of redraws is taken before the marks and the focus are touched and compared near
    // the end, where it must have grown.
    int const darstellungen = m_modul->Darstellungen(true);
    Liste().Selektion({Zeile(L"S3-1")});
    Liste().Hervorheben();
    EXPECT_EQ(Liste().Fokus(), Messung(L"S3-1"));
    EXPECT_EQ(Liste().ZeilenBild(Zeile(L"S3-1")), 2);
    // Space again on the focus: it goes.
    Liste().Hervorheben();
    EXPECT_EQ(Liste().Fokus(), nullptr);
    Liste().Selektion({Zeile(L"S3-0"), Zeile(L"S3-2")});
    Liste().MarkenUmschalten();
    // The double click repeats the kind of action used last: 1 after toggling marks, 0 after
    // setting the focus, as checked further down. The blocks of this test therefore depend on
    // their order.
    EXPECT_EQ(Liste().DoppelKlickAktion(), 1);
    EXPECT_EQ(Liste().ZeilenBild(Zeile(L"S3-0")), 1);
    EXPECT_EQ(Spalte(10)[size_t(Zeile(L"S3-2"))], L"\u00bb  ");
    // A double click now toggles the mark of the clicked row; beside every row nothing.
    Liste().DoppelKlick(Zeile(L"S3-0"));
    EXPECT_FALSE(Messung(L"S3-0")->IstMarkiert());
    Liste().DoppelKlick(-1);
    EXPECT_FALSE(Messung(L"S3-0")->IstMarkiert());
    Liste().Selektion({Zeile(L"S3-1")});
    Liste().Kurzinformation();
    EXPECT_EQ(m_modul->KurzinfoMessung(), Messung(L"S3-1"));
    // S3-1 is still selected, yet the short information must switch to S3-0: a double click works
    // on the row it hits, not on the selection.
    Liste().DoppelKlick(Zeile(L"S3-0"));
    EXPECT_EQ(m_modul->KurzinfoMessung(), Messung(L"S3-0"));
    Liste().Selektion({Zeile(L"S3-1")});
    Liste().Hervorheben();
    EXPECT_EQ(Liste().DoppelKlickAktion(), 0);
    // M adds, X clears all; Right and Left move the focus.
    Liste().Selektion({Zeile(L"S3-0")});
    // S3-0 lost its mark through the double click above and S3-2 kept its own. Both must be marked
    // now, which shows that M adds to the marks and does not replace them.
    Liste().SelektierteZuMarken();
    EXPECT_TRUE(Messung(L"S3-0")->IstMarkiert());
    EXPECT_TRUE(Messung(L"S3-2")->IstMarkiert());
    Liste().AlleMarken(0);
    EXPECT_FALSE(Messung(L"S3-2")->IstMarkiert());
    // The focus stands on S3-1, and clearing the marks has not moved it. One step right reaches
    // S3-2, the last row; the second step stays there, as the focus does not wrap round. Two steps
    // left then end at S3-0.
    Liste().FokusBewegen(+1);
    EXPECT_EQ(Liste().Fokus(), Messung(L"S3-2"));
    Liste().FokusBewegen(+1);
    EXPECT_EQ(Liste().Fokus(), Messung(L"S3-2"));
    Liste().FokusBewegen(-1);
    Liste().FokusBewegen(-1);
    EXPECT_EQ(Liste().Fokus(), Messung(L"S3-0"));
    EXPECT_GT(m_modul->Darstellungen(true), darstellungen);
    Liste().AlleMarken(2);
    EXPECT_EQ(Spalte(10), (std::vector<std::wstring>{L"\u00bb\u25cf ", L"\u00bb  ", L"\u00bb  "}));
}

TEST_F(ListeTabelle, HidingRemovingAndMarkingByCriterion) {
    Laden("three.mzq");
    Laden("two.mzq");
    Liste().ListeFuellen(1, false);
    Liste().Selektion({Zeile(L"S3-1")});
    Liste().SelektierteAusblenden();
    EXPECT_EQ(Liste().AnzahlZeilen(), 4);
    EXPECT_EQ(Zeile(L"S3-1"), -1);
    // Marking by criterion reaches hidden measurements too.
    EXPECT_EQ(Liste().MessungenMarkierenNach(L"Typ-T", 2, 1), 3);
    EXPECT_TRUE(Messung(L"S3-1")->IstMarkiert());
    EXPECT_EQ(Liste().MessungenMarkierenNach(Archiv("two.mzq"), 1, 0), 2);
    EXPECT_EQ(Liste().MessungenMarkierenNach(L"S2-1", 0, 1), 1);
    EXPECT_EQ(Liste().MessungenMarkierenNach(L"nichts", 0, 1), 0);
    // Marked by now are the three S3 measurements and S2-1, so S2-2 is the one row left.
    Liste().MarkierteAusblenden();
    EXPECT_EQ(Spalte(1), (std::vector<std::wstring>{L"S2-2"}));
    Liste().AusblendenAufheben();
    EXPECT_EQ(Liste().AnzahlZeilen(), 5);
    // Delete: gone from the list; an archive without measurements leaves the archive list.
    Liste().Selektion({Zeile(L"S2-1"), Zeile(L"S2-2")});
    // Both measurements of two.mzq go, so its archive entry goes as well and one archive stays
    // listed. The file on disk must survive this.
    Liste().AusListeLoeschen();
    EXPECT_EQ(Spalte(1), (std::vector<std::wstring>{L"S3-0", L"S3-1", L"S3-2"}));
    EXPECT_EQ(m_modul->ArchivSeite()->AnzahlArchive(), 1);
    EXPECT_TRUE(std::filesystem::exists(m_ordner.Path() / "two.mzq"));
}

TEST_F(ListeTabelle, AutomaticGroupingFollowsTheSortedTexts) {
    Laden("forty.mzq");
    // Five measurements of types X, X, Y, Z, Z in time order.
    CMessungReferenzSammlung& c = *m_modul->Messungen();
    wchar_t const* const typen[] = {L"X", L"X", L"Y", L"Z", L"Z"};
    while (c.Anzahl() > 5)
        m_modul->MessungEntfernen(c.Messung(c.Anzahl() - 1));
    c.Sortieren(0, 1);
    for (unsigned i = 0; i < 5; ++i) {
        CMessungReferenz* m = c.Messung(i);
        // Rising times keep the order X, X, Y, Z, Z when the list is later sorted by time, so the
        // expected groups can be written down row by row.
        m->EigenschaftenSetzen(1700000000 + i, m->Seriennummer(), typen[i], L"B", L"P", L"L");
    }
    Gruppen().GruppeDefinieren(L"A", 0, 1, true);
    Gruppen().GruppeDefinieren(L"B", 2, 3, true);
    // Grouping works along the rows as they are sorted, so the list has to be sorted by type
    // (information 2) first.
    Liste().ListeFuellen(2, false);
    Liste().AutomatischGruppieren();
    Liste().ListeFuellen(0, false);
    // The group changes where the type changes, and with two groups it starts again after the
    // second: X gets A, Y gets B, Z gets A.
    EXPECT_EQ(Spalte(9), (std::vector<std::wstring>{L"A", L"A", L"B", L"A", L"A"}));
    // Ungrouping the selected rows.
    Liste().Selektion({0});
    Liste().GruppeLoesen();
    EXPECT_EQ(Spalte(9)[0], L"-");
    // ZuGruppe leaves the list sorted by group, so row 0 may show another measurement afterwards;
    // the pointer keeps hold of the right one.
    CMessungReferenz* const erste = Liste().MessungInZeile(0);
    Liste().Selektion({0, 1});
    Liste().ZuGruppe(2);
    EXPECT_EQ(erste->GruppenName(), CString(L"B"));
    EXPECT_EQ(Liste().SortierInformation(), 9);
}

TEST_F(ListeTabelle, VerdictAndGroupColours) {
    Laden("odd-texts.mzq");
    Gruppen().GruppeDefinieren(L"G", 4, 1, true);
    Liste().ListeFuellen(0, false);
    // Bit n of the mask shows information n. With bits 6 and 9 set, the verdict is column 0 and
    // the group is column 1, the positions used below.
    Liste().WelcheSpalten((1u << 6) | (1u << 9));
    Liste().SpaltenAnlegen();
    Messung(L"C>D")->GruppeSetzen(Gruppen().GruppeZuName(L"G")->Id());
    int const ok = Zeile(L"A<&\"B");
    int const nok = Zeile(L"C>D");
    EXPECT_EQ(Liste().ZellenFarben(ok, 0).hintergrund, COLORREF(0x78FF78));
    // A COLORREF holds red in its lowest byte, so 0x6464FF is a light red and 0x78FF78 a light
    // green.
    EXPECT_EQ(Liste().ZellenFarben(nok, 0).hintergrund, COLORREF(0x6464FF));
    EXPECT_FALSE(Liste().ZellenFarben(ok, 1).gesetzt);
    CGtrArPrListe::Farben const g = Liste().ZellenFarben(nok, 1);
    ASSERT_TRUE(g.gesetzt);
    EXPECT_EQ(g.hintergrund, Gruppen().FarbeZuIndex(4));
}

TEST_F(ListeTabelle, WhereFromForArchiveIdZeroAndForOthers) {
    Laden("two.mzq");
    Liste().ListeFuellen(1, false);
    // Id 0 is a valid archive and must not be taken for "no archive"; the test proves something
    // only if two.mzq really has that id.
    ASSERT_EQ(Messung(L"S2-1")->ArchivId(), 0);
    Liste().Selektion({Zeile(L"S2-1")});
    Liste().Woher();
    ASSERT_EQ(m_boxen.size(), 1u);
    EXPECT_EQ(m_boxen[0].text, std::wstring(Archiv("two.mzq").GetString()));
    CMessungReferenz* ohne = m_modul->Messungen()->NeueMessung();
    // An archive id of -1 gives this measurement no archive, so the question where it comes from
    // ends in the fallback text and the short information.
    ohne->HerkunftSetzen(0, -1, 0);
    Liste().ListeFuellen(-1, false);
    Liste().Selektion({Liste().ZeileDerMessung(ohne)});
    Liste().Woher();
    ASSERT_EQ(m_boxen.size(), 2u);
    EXPECT_EQ(m_boxen[1].text, L"No information (?!)");
    EXPECT_EQ(m_modul->KurzinfoMessung(), ohne);
}

TEST_F(ListeTabelle, ColumnSettingsKeepEmptyTitlesAsDashAndRefuseBlanks) {
    struct Fall {
        unsigned spalten;
        wchar_t const* erster;
        wchar_t const* zweiter;
        // The saved line is the column mask and the two titles, parted by blanks. An empty title
        // needs the dash to keep its place, and a blank inside a title would shift the fields,
        // hence the refusal below.
        wchar_t const* gespeichert;
    } const faelle[] = {
        {31, L"", L"", L"31 - -"},
        {8191, L"Schicht", L"", L"8191 Schicht -"},
        {5, L"Pr\u00fcfer", L"Schicht", L"5 Pr\u00fcfer Schicht"},
    };
    for (Fall const& fall : faelle) {
        SCOPED_TRACE(fall.gespeichert);
        CGtrArPrListe liste;
        liste.WelcheSpalten(fall.spalten);
        EXPECT_TRUE(liste.ZusatzTitelSetzen(1, fall.erster));
        EXPECT_TRUE(liste.ZusatzTitelSetzen(2, fall.zweiter));
        liste.LookupParams(2, L"AP", &m_sea);
        CResourceEntry* entry = m_sea.FindEntry(L"AP-Liste-WelcheSpalten");
        ASSERT_NE(entry, nullptr);
        CString zeile;
        entry->GetLineValuePart(zeile);
        EXPECT_EQ(zeile.Trim(), CString(fall.gespeichert));
        CGtrArPrListe wieder;
        // The old title shows that a stored dash really empties the field on reading and does not
        // just leave it alone.
        wieder.ZusatzTitelSetzen(1, L"alt");
        wieder.LookupParams(3, L"AP", &m_sea);
        EXPECT_EQ(wieder.WelcheSpalten(), fall.spalten);
        EXPECT_EQ(wieder.ZusatzTitel(1), CString(fall.erster));
        EXPECT_EQ(wieder.ZusatzTitel(2), CString(fall.zweiter));
    }
    CGtrArPrListe liste;
    EXPECT_FALSE(liste.ZusatzTitelSetzen(1, L"zwei Worte"));
    EXPECT_FALSE(liste.ZusatzTitelSetzen(2, CString(L'x', 200)));
    EXPECT_TRUE(liste.ZusatzTitelSetzen(2, CString(L'x', 199)));
    // One box for each of the two refused titles; the accepted one with 199 characters adds none.
    EXPECT_EQ(m_boxen.size(), 2u);
    EXPECT_TRUE(liste.ZusatzTitel(1).IsEmpty());
}

TEST_F(ListeTabelle, MarkingWithAFilterTogglesWhatTheCataloguesFiltersPass) {
    Laden("forty.mzq");
    for (auto const& f : m_katalog["filter"]) {
        SCOPED_TRACE(f[0]);
        CGtrArPrListe::MarkenFilter filter;
        filter.bewertung = std::stoi(f[2]);
        filter.zeitFilter = std::stoi(f[3]) != 0;
        filter.von = std::stoll(f[4]);
        filter.bis = std::stoll(f[5]);
        filter.typ = CString(f[6].c_str());
        filter.seriennummer = CString(f[7].c_str());
        filter.pruefstand = CString(f[8].c_str());
        int const paar = std::stoi(f[9]);
        filter.infoTitel[paar] = CString(f[10].c_str());
        filter.infoWert[paar] = CString(f[11].c_str());
        std::vector<std::string> const erwartet = Erwartet(f.size() > 12 ? f[12] : "");
        // One measurement marked before: the filter toggles it.
        CMessungReferenz* vorher = Messung(L"S40-07");
        // Marks of the previous catalogue row would change the outcome, because the filter toggles
        // marks and does not set them.
        Liste().AlleMarken(0);
        vorher->Markieren(true);
        EXPECT_EQ(Liste().MitFilterMarkieren(filter), int(erwartet.size()));
        CMessungReferenzSammlung& c = *m_modul->Messungen();
        for (unsigned i = 0; i < c.Anzahl(); ++i) {
            std::string const nummer = platform::ToUtf8(c.Messung(i)->Seriennummer());
            // The != works as an exclusive or: a match that was unmarked becomes marked, the match
            // marked before loses its mark, and a marked measurement that does not match keeps it.
            bool const sollte =
                (std::find(erwartet.begin(), erwartet.end(), nummer) != erwartet.end()) != (c.Messung(i) == vorher);
            EXPECT_EQ(c.Messung(i)->IstMarkiert(), sollte) << nummer;
        }
    }
}

}  // namespace
