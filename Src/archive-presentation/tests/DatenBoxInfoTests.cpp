// The info list (texts of an info box's references, their counts and not-OK counts) and the info
// box: agreement of its texts, the common text read as a number, and what it gives text boxes,
// keys boxes, multi-value displays, curve plots and array views.

#include "archive-presentation/PellionWindows.h"
#include "archive-presentation/data-boxes/DarstellOptionen.h"
#include "archive-presentation/data-boxes/DatenBoxInfo.h"
#include "archive-presentation/data-boxes/DatenBoxZKT.h"
#include "archive-presentation/data-boxes/dRefInfoList.h"

#include "PellionTestSupport.h"
#include "SeaTestSupport.h"
#include "OrbelleTestSupport.h"

#include "archive/DatenReferenz.h"
#include "archive/MessungReferenz.h"

#include "graphic-modules/GDateTextBox.h"
#include "graphic-modules/GKeysTextBox.h"
#include "graphic-modules/GMultiValueDisplay.h"
#include "graphic-modules/GSigCurvePlot.h"
#include "graphic-modules/GTextBox.h"
#include "graphic-modules/GTextBoxNumeric.h"
#include "graphic-modules/LayoutViewContainer.h"
#include "module-framework/Module.h"

#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <string>
#include <vector>

namespace {

// Measurements with texts, verdicts (0 not OK), marks, focus and hidden flags, and their
// references in one info box.
struct InfoAufbau {
    // An aggregate with default values, so a test names just what it needs: {L"A", 0} is a not-OK
    // "A", and {L"B", 1, false, false, true} is an OK but hidden "B". The order text, verdict,
    // mark, focus, hidden is therefore part of every table below.
    struct M {
        wchar_t const* text;
        int bewertung = 1;
        bool markiert = false;
        bool fokus = false;
        bool verborgen = false;
    };
    // Builds root and box first, then one measurement and one reference per entry. The constructor
    // doesn't call Extrahieren, so a test decides when the box evaluates its references and may
    // still add sub-boxes or change options before that.
    explicit InfoAufbau(std::vector<M> const& messungen, int untertyp = 3) {
        wurzel.Initialisieren(&sammlung, 1, 0);
        wurzel.wurzel = &wurzel;
        wurzel.name = L"Inhalt";
        wurzel.umgebung = &praesentation;
        praesentation.optionen = &optionen;
        box.Initialisieren(&sammlung, 3, untertyp);
        box.name = L"Typ";
        wurzel.UnterboxEinfuegen(&box, nullptr);
        // The n-th measurement, counted from 0, gets 1700000000 + n. The date text box test relies
        // on this: the focus on its second measurement must show 1700000001.
        int64_t zeit = 1700000000;
        for (M const& m : messungen) {
            CMessungReferenz* messung = sammlung.NeueMessung();
            // Increasing times keep the order under the list's sort key (time).
            messung->EigenschaftenSetzen(zeit++, L"S", L"T", L"", L"", L"");
            messung->ErgebnisSetzen(m.bewertung, -1, -1);
            messung->Markieren(m.markiert);
            messung->Verbergen(m.verborgen);
            if (m.fokus)
                sammlung.FokusMessungSetzen(messung);
            // Hidden measurements get a reference too, so referenzen[i] belongs to messungen[i]
            // whatever the flags are.
            CDatenReferenz* ref = box.NeueReferenz(messung, 0);
            box.TextWertSetzen(m.text, ref);
            referenzen.push_back(ref);
        }
    }
    // The constructor links these members by address, so an InfoAufbau must stay where it was
    // built and not be copied or moved. Members are destroyed in reverse order: the box goes
    // first, then the root, the options and the presentation, and the collection they refer to
    // goes last.
    CMessungReferenzSammlung sammlung;
    pelliontest::TestPraesentation praesentation;
    CDarstellOptionen optionen;
    CDatenBoxWurzel wurzel;
    CDatenBoxInfo box;
    std::vector<CDatenReferenz*> referenzen;
};

std::string U8(CString const& text) { return platform::ToUtf8(text); }

// Walks the list from its head; GetNext returns the current text and moves pos on, to null after
// the last one. The result keeps the list's order, which the first test checks as order of first
// appearance.
std::vector<std::string> InfoTexte(CdRefInfoList const& liste) {
    std::vector<std::string> texte;
    for (POSITION pos = liste.m_Texte.GetHeadPosition(); pos != nullptr;)
        texte.push_back(U8(liste.m_Texte.GetNext(pos)));
    return texte;
}

struct Zaehlung {
    std::string text;
    unsigned anzahl, nichtOk;
    COLORREF farbe;
    bool operator==(Zaehlung const& o) const {
        return text == o.text && anzahl == o.anzahl && nichtOk == o.nichtOk && farbe == o.farbe;
    }
};

// Runs to AnzahlEintraege, not to Kapazitaet: after a smaller recount the allocation is larger
// than the number of valid entries.
std::vector<Zaehlung> InfoEintraege(CdRefInfoList const& liste) {
    std::vector<Zaehlung> out;
    for (unsigned i = 0; i < liste.AnzahlEintraege(); ++i) {
        SInfoStatistikEintrag const& e = liste.Eintrag(i);
        out.push_back({U8(e.text), e.anzahl, e.nichtOk, e.farbe});
    }
    return out;
}

// The colour follows from the two counts: green when no reference of the text is not OK, red when
// all are, blue when they are mixed. "A" with 2 references and 1 not OK is blue, "B" with 1 of 1
// is red.
COLORREF const Gruen = RGB(0, 200, 50);
COLORREF const Rot = RGB(200, 0, 50);
COLORREF const Blau = RGB(0, 50, 200);

TEST(InfoListe, DistinctTextsCountsAndColours) {
    InfoAufbau a({{L"A", 1}, {L"B", 0}, {L"A", 0}, {L"a", 1}, {L"", 1}, {L"C", 0}, {L"", 0}, {L"D", 1}});
    CdRefInfoList liste;
    liste.Leeren(8);
    for (CDatenReferenz* ref : a.referenzen)
        liste.Hinzufuegen(ref, ref->TextWert());
    // Eight references give six texts: the second "A" and the second empty text are dropped, while
    // "a" stays apart from "A" because the comparison is case-sensitive.
    EXPECT_EQ(InfoTexte(liste), (std::vector<std::string>{"A", "B", "a", "", "C", "D"}));
    EXPECT_EQ(U8(liste.GemeinsamerText()), "***");
    EXPECT_EQ(liste.MaxTextLaenge(), 1);
    EXPECT_TRUE(liste.TextVorhanden(L"a"));
    EXPECT_FALSE(liste.TextVorhanden(L"E"));
    liste.Zaehlen();
    // An empty text is an entry of its own, not merged into the next new text.
    EXPECT_EQ(InfoEintraege(liste), (std::vector<Zaehlung>{{"A", 2, 1, Blau},
                                                           {"B", 1, 1, Rot},
                                                           {"a", 1, 0, Gruen},
                                                           {"", 2, 1, Blau},
                                                           {"C", 1, 1, Rot},
                                                           {"D", 1, 0, Gruen}}));
    liste.NachAnzahlSortieren();
    // "A" and the empty text both occur twice, so the test checks the counts of the first two
    // entries and leaves open which text comes first.
    EXPECT_EQ(liste.Eintrag(0).anzahl, 2u);
    EXPECT_EQ(liste.Eintrag(1).anzahl, 2u);
    liste.NachTextSortieren();
    std::vector<std::string> sortiert;
    for (Zaehlung const& z : InfoEintraege(liste))
        sortiert.push_back(z.text);
    // Sorting goes by character code: the empty text first, then the capitals, then "a" after "D".
    EXPECT_EQ(sortiert, (std::vector<std::string>{"", "A", "B", "C", "D", "a"}));

    // Counting again with fewer texts keeps the larger allocation; only the first entries count.
    liste.Leeren(2);
    liste.Hinzufuegen(a.referenzen[0], L"A");
    liste.Hinzufuegen(a.referenzen[2], L"A");
    liste.Zaehlen();
    // Six is the number of distinct texts of the first count, not the 8 passed to Leeren.
    EXPECT_EQ(liste.Kapazitaet(), 6u);
    // The two references carry verdicts 1 and 0, which gives 2 references with 1 not OK, hence
    // blue.
    EXPECT_EQ(InfoEintraege(liste), (std::vector<Zaehlung>{{"A", 2, 1, Blau}}));
    liste.Leeren(0);
    liste.Zaehlen();
    EXPECT_EQ(liste.AnzahlEintraege(), 0u);
    // An emptied list has the empty common text; "***" stands for texts that disagree.
    EXPECT_EQ(U8(liste.GemeinsamerText()), "");
}

TEST(InfoListe, OneTextAndTheTextOutput) {
    InfoAufbau a({{L"X"}, {L"Y", 1, true}, {L"X", 1, false, true}, {L"Z"}});
    CdRefInfoList liste;
    liste.m_Name = L"Prüfstand";
    EXPECT_EQ(U8(liste.TextAusgabe(true, false)), "Prüfstand: no data found.");
    liste.Hinzufuegen(a.referenzen[0], L"X");
    EXPECT_EQ(U8(liste.GemeinsamerText()), "X");
    for (size_t i = 1; i < a.referenzen.size(); ++i)
        liste.Hinzufuegen(a.referenzen[i], a.referenzen[i]->TextWert());
    // With the first argument true there is one line per reference, so "X" appears twice; the
    // focused one carries the arrow and the last line ends with a line break too.
    EXPECT_EQ(U8(liste.TextAusgabe(true, false)), "X\r\nY\r\nX <<--\r\nZ\r\n");
    // The second argument narrows the output to marked or focused references: "Y" is marked, the
    // second "X" has the focus.
    EXPECT_EQ(U8(liste.TextAusgabe(true, true)), "Y\r\nX <<--\r\n");
    // With the first argument false the distinct texts are joined, without arrow and without a
    // final line break.
    EXPECT_EQ(U8(liste.TextAusgabe(false, false)), "X\r\nY\r\nZ");
}

TEST(InfoListe, TheStatisticsWindowIsMadeOnceAndTitled) {
    seatest::ReportRecorder berichte;
    CdRefInfoList liste;
    liste.m_Name = L"Typ";
    liste.StatistikZeigen();
    CInfoWerteStatistikDlg* fenster = liste.StatistikFenster();
    ASSERT_NE(fenster, nullptr);
    EXPECT_EQ(U8(fenster->Titel()), "Statistics Typ");
    liste.StatistikZeigen();
    // The second call must reuse the window made by the first. The missing window library is still
    // reported on both calls, hence the two reports expected below.
    EXPECT_EQ(liste.StatistikFenster(), fenster);
    EXPECT_EQ(berichte
                  .Containing(L"CInfoWerteStatistikDlg: the statistics window needs the window library, which is not "
                              L"loaded (Statistics Typ)")
                  .size(),
              2u);
}

TEST(InfoBox, AgreementOfTheTexts) {
    struct Fall {
        std::vector<InfoAufbau::M> messungen;
        int flags;
        int anzahl;
        char const* summe;
    };
    // Flag 1 takes the marked measurements, flag 2 the unmarked ones, and hidden ones are left out
    // even with 0. The common text covers the selected references alone: an unmarked pair "A"
    // agrees although a marked "B" exists. Two empty texts give "***" although they are equal, and
    // so does a selection that leaves none of the existing references.
    Fall const faelle[] = {
        {{{L"A"}, {L"A"}, {L"A"}}, 0, 3, "A"},
        {{{L"A"}, {L"B"}}, 0, 2, "***"},
        {{{L""}, {L""}}, 0, 2, "***"},
        {{{L"A"}, {L"a"}}, 0, 2, "***"},
        // A sixth measurement that differs is seen as well.
        {{{L"A"}, {L"A"}, {L"A"}, {L"A"}, {L"A"}, {L"B"}}, 0, 6, "***"},
        {{{L"B", 1, false, false, true}, {L"A"}, {L"A"}}, 0, 2, "A"},
        {{{L"B", 1, true}, {L"A"}, {L"A"}}, 2, 2, "A"},
        {{{L"B", 1, true}, {L"A"}, {L"A"}}, 1, 1, "B"},
        {{{L"A"}}, 1, 0, "***"},
    };
    for (Fall const& fall : faelle) {
        InfoAufbau a(fall.messungen);
        EXPECT_EQ(a.box.Extrahieren(nullptr, fall.flags), fall.anzahl) << fall.summe;
        EXPECT_EQ(U8(a.box.summenText), fall.summe);
        EXPECT_TRUE(a.box.geladen);
        EXPECT_TRUE(a.box.ausgewertet);
        EXPECT_EQ(a.box.Referenzen().size(), static_cast<size_t>(fall.anzahl));
    }
    // A box without any reference differs from a selection that comes out empty: its common text
    // is "" and not "***".
    InfoAufbau leer({});
    EXPECT_EQ(leer.box.Extrahieren(nullptr, 0), 0);
    EXPECT_EQ(U8(leer.box.summenText), "") << "nothing to agree on";
    EXPECT_EQ(U8(leer.box.WertText()), "");
}

class InfoDeutsch {
public:
    // setlocale returns a pointer into storage that a later call may overwrite, so the old name is
    // copied into a string. The member is initialised before the constructor body switches the
    // locale; swapping the two would save the German one.
    InfoDeutsch() : m_vorher(std::setlocale(LC_ALL, nullptr)) { std::setlocale(LC_ALL, "de_DE.utf8"); }
    ~InfoDeutsch() { std::setlocale(LC_ALL, m_vorher.c_str()); }

private:
    std::string m_vorher;
};

TEST(InfoBox, TheCommonTextReadAsANumberInTheCNotation) {
    InfoDeutsch deutsch;
    struct Fall {
        wchar_t const* text;
        bool gueltig;
        float zahl;
    };
    // German uses the decimal comma, yet "1,5" must give 1: reading stops at the comma as in the C
    // notation. Leading blanks and trailing characters are accepted, so " 2e3x" gives 2000. Texts
    // without a leading number, "nan", "inf" and values beyond the float range such as 1e39 are no
    // valid number.
    Fall const faelle[] = {
        {L"1.5", true, 1.5f},     {L"1,5", true, 1.0f},   {L" 2e3x", true, 2000.0f},
        {L"-0.25", true, -0.25f}, {L"Rad", false, 0.0f},  {L"nan", false, 0.0f},
        {L"inf", false, 0.0f},    {L"1e39", false, 0.0f}, {L"", false, 0.0f},
    };
    for (Fall const& fall : faelle) {
        // Two references with the same text, because the number is taken from the common text.
        InfoAufbau a({{fall.text}, {fall.text}});
        a.box.Extrahieren(nullptr, 0);
        EXPECT_EQ(a.box.zahlGueltig, fall.gueltig) << U8(fall.text);
        float zahl = -99;
        EXPECT_EQ(a.box.ZahlenWert(zahl), fall.gueltig);
        if (fall.gueltig) {
            EXPECT_EQ(zahl, fall.zahl) << U8(fall.text);
        }
    }
}

TEST(InfoBox, AnOrderSourceTakesTheNumberOfItsBaseOrder) {
    InfoAufbau a({{L"Rad 1"}, {L"Rad 1"}}, 35);
    a.box.Extrahieren(nullptr, 0);
    EXPECT_FALSE(a.box.zahlGueltig) << "without a base-order box the wheel name is no number";
    // Subtype 36 below a box of subtype 35 supplies its number. Its references must belong to the
    // same measurements as those of the upper box, so they are made from ref->Messung().
    CDatenBoxInfo basis;
    basis.Initialisieren(&a.sammlung, 3, 36);
    a.box.UnterboxEinfuegen(&basis, nullptr);
    for (CDatenReferenz* ref : a.referenzen)
        basis.TextWertSetzen(L"12.5", basis.NeueReferenz(ref->Messung(), 0));
    // The second extraction is needed to pick up the new sub-box. It loads the sub-box along the
    // way, as the check of basis.geladen shows, while the upper box keeps its own common text "Rad
    // 1".
    a.box.Extrahieren(nullptr, 0);
    EXPECT_TRUE(a.box.zahlGueltig);
    EXPECT_EQ(a.box.zahlenWert, 12.5f);
    EXPECT_EQ(U8(a.box.summenText), "Rad 1");
    EXPECT_TRUE(basis.geladen);
}

TEST(InfoBox, InfoTextListsFiveAndMarksMore) {
    InfoAufbau leer({});
    EXPECT_EQ(U8(leer.box.InfoText()), "Typ: no data found.");
    InfoAufbau eins({{L"A"}});
    EXPECT_EQ(U8(eins.box.InfoText()), "Typ\ncontains one value:\nA");
    InfoAufbau fuenf({{L"A"}, {L"B", 1, false, false, true}, {L"C"}, {L"D"}, {L"E"}});
    // One of the five references is hidden, so four values are counted and listed, followed by the
    // dots. Four references with none hidden, as in the next case, get no dots.
    EXPECT_EQ(U8(fuenf.box.InfoText()), "Typ\ncontains 4 values:\nA\nC\nD\nE\n...");
    InfoAufbau vier({{L"A"}, {L"B"}, {L"C"}, {L"D"}});
    EXPECT_EQ(U8(vier.box.InfoText()), "Typ\ncontains 4 values:\nA\nB\nC\nD");
}

// Records the menu entries and array markers the box hands over.
class InfoFenster : public pellion::PellionWindows {
public:
    // Registers itself as the window layer for its lifetime. The destructor sets the registration
    // to null instead of restoring an earlier one, so the lifetimes of two such objects must not
    // overlap.
    InfoFenster() { pellion::RegisterPellionWindows(this); }
    ~InfoFenster() override { pellion::RegisterPellionWindows(nullptr); }
    // With two entries reported, the evaluation entry is expected at position 1, that is, between
    // them.
    int MenuCount(CMenu*) override { return 2; }
    void InsertMenuEntry(CMenu*, int position, unsigned id, CString const& text) override {
        eintraege.push_back(std::to_string(position) + " " + std::to_string(id) + " " + U8(text));
    }
    void DisableMenuEntry(CMenu*, unsigned) override {}
    int DarstellOptionenZeigen(CDarstellOptionen&, CWnd*) override { return 0; }
    // Runs the work at once on the calling thread. The work receives a null progress object and
    // has to cope with it.
    int MitFortschrittsbalken(std::function<int(CContainerProgress*)> const& arbeit) override {
        return arbeit(nullptr);
    }
    void ArrayMarkerSetzen(CGArrayVisualizer*, std::vector<float> const& p, unsigned long farbe) override {
        positionen = p;
        markerFarbe = farbe;
        // Counted separately from the positions, so that a test can tell no call at all from a
        // call with an empty list.
        ++markerAufrufe;
    }
    std::vector<std::string> eintraege;
    std::vector<float> positionen;
    unsigned long markerFarbe = 0;
    int markerAufrufe = 0;
};

TEST(InfoBox, EvaluationEntryForSubtypesTwoToSixAndTheStatistics) {
    seatest::ReportRecorder berichte;
    InfoFenster fenster;
    // Stands in for a real menu: the address is merely passed through to InfoFenster, whose
    // methods ignore it. It must never be used as a CMenu.
    auto* menue = reinterpret_cast<CMenu*>(&fenster);
    for (int untertyp : {1, 2, 3, 4, 5, 6, 15, 33}) {
        fenster.eintraege.clear();
        InfoAufbau a({{L"A"}}, untertyp);
        bool const erwartet = untertyp >= 2 && untertyp <= 6;
        EXPECT_EQ(a.box.KontextMenueErgaenzen(menue), erwartet ? 1 : 0) << untertyp;
        EXPECT_EQ(fenster.eintraege.size(), erwartet ? 1u : 0u) << untertyp;
        if (erwartet) {
            EXPECT_EQ(fenster.eintraege[0], "1 6001 Evaluation...");
        }
        InfoAufbau leer({}, untertyp);
        EXPECT_EQ(leer.box.KontextMenueErgaenzen(menue), 0) << "without data nothing";
    }
    InfoAufbau a({{L"A", 0}, {L"B"}, {L"A"}});
    // The command works without a prior Extrahieren: it loads the box itself, gives the list the
    // box's name and counts the texts. The box can be passed to InfoEintraege because it is a list
    // itself.
    EXPECT_TRUE(a.box.KontextMenueKommando(1));
    EXPECT_TRUE(a.box.geladen);
    EXPECT_EQ(U8(a.box.m_Name), "Typ");
    EXPECT_EQ(InfoEintraege(a.box), (std::vector<Zaehlung>{{"A", 2, 1, Blau}, {"B", 1, 0, Gruen}}));
    EXPECT_EQ(berichte.Containing(L"needs the window library, which is not loaded (Statistics Typ)").size(), 1u);
}

TEST(InfoBox, PlotSelectionsReachTheList) {
    InfoAufbau a({{L"A"}});
    a.box.OnMessageFromGraphMod(0, nullptr, L"BeginnKurvenPlotSelektion", nullptr);
    a.praesentation.listenSeiteGewechselt = true;
    a.box.OnMessageFromGraphMod(0, nullptr, L"EndeKurvenPlotSelektion", nullptr);
    a.praesentation.listenSeiteGewechselt = false;
    a.box.OnMessageFromGraphMod(0, nullptr, L"EndeKurvenPlotSelektion", nullptr);
    a.box.OnMessageFromGraphMod(1, nullptr, L"EndeKurvenPlotSelektion", nullptr);
    // The start message clears the marks and the result selection. The end message shows the list
    // page and then redraws the whole list if the page changed, otherwise just the marks. The last
    // message has 1 as its first argument and adds no call.
    EXPECT_EQ(a.praesentation.aufrufe,
              (std::vector<std::string>{"ListeAlleMarkenLoeschen", "ErgebnisAuswahlLoeschen", "ZeigeListenSeite",
                                        "ListeNeuDarstellen(1)", "ZeigeListenSeite", "MarkenNeuDarstellen"}));
}

// Modules of one layout page.
class InfoModule : public orbelletest::PageTest {
protected:
    InfoModule() { seite = OpenPage(PathIn("L1.sea"), L"L1", wurzel.get()); }
    ~InfoModule() override {
        // PreDestroy runs in the destructor body, while the root module still exists; the members
        // are destroyed after it.
        if (seite != nullptr)
            seite->PreDestroy();
    }
    template <class T>
    T* Modul(wchar_t const* art, wchar_t const* name) {
        // The cast yields null when the module could not be made or has another type, which is why
        // tests check the result with ASSERT_NE before using it.
        return dynamic_cast<T*>(seite->CreateSubModule(art, name, name, 12));
    }
    std::unique_ptr<CModule> wurzel = std::make_unique<CModule>();
    CLayoutViewContainer* seite = nullptr;
};

TEST_F(InfoModule, TextBoxModes) {
    auto* text = Modul<CGTextBox>(L"CGTextBox", L"T");
    auto* vergleich = Modul<CGTextBox>(L"CGTextBox", L"V");
    ASSERT_NE(text, nullptr);
    // Gets colour index 7 directly, so the colour the box sets can be compared without knowing its
    // RGB value.
    vergleich->SetTextColorIndex(7);
    InfoAufbau a({{L"A"}, {L"B", 1, true}, {L"A", 1, false, true}});
    a.box.farbe = 7;
    a.box.Extrahieren(nullptr, 0);
    struct Fall {
        int zusammenfassung, voran, uebereinander, flags;
        char const* text;
    };
    // Mode 0 writes a line per reference, 1 the common text, 2 the distinct texts, 3 the marked or
    // focused references. The next two values put the name in front and break the line after it.
    // Flag 0x40 overrides mode 0 with the common text.
    Fall const faelle[] = {
        {0, 0, 0, 0, "A\r\nB\r\nA <<--\r\n"},
        {1, 0, 0, 0, "***"},
        {2, 0, 0, 0, "A\r\nB"},
        {3, 0, 0, 0, "B\r\nA <<--\r\n"},
        {2, 1, 0, 0, "Typ: A\r\nB"},
        {2, 1, 1, 0, "Typ: \r\nA\r\nB"},
        {0, 0, 0, 0x40, "***"},
    };
    for (Fall const& fall : faelle) {
        // The options are read at each delivery, so one extraction before the loop is enough for
        // all cases.
        a.optionen.allgDatenSeite.zusammenfassung = fall.zusammenfassung;
        a.optionen.allgDatenSeite.bezeichnungVoranstellen = fall.voran;
        a.optionen.allgDatenSeite.uebereinander = fall.uebereinander;
        EXPECT_EQ(a.box.TextBoxBeliefern(text, fall.flags), 1);
        EXPECT_EQ(U8(text->Text()), fall.text) << fall.zusammenfassung << " " << fall.voran;
        EXPECT_EQ(text->TextColor(), vergleich->TextColor());
    }
}

TEST_F(InfoModule, DateAndNumericTextBoxes) {
    auto* datum = Modul<CGDateTextBox>(L"CGDateTextBox", L"D");
    auto* zahl = Modul<CGTextBoxNumeric>(L"CGTextBoxNumeric", L"N");
    auto* text = Modul<CGTextBox>(L"CGTextBox", L"T");
    ASSERT_NE(datum, nullptr);
    ASSERT_NE(zahl, nullptr);
    InfoAufbau zeit({{L"a"}, {L"b", 1, false, true}}, 1);
    zeit.box.Extrahieren(nullptr, 0);
    EXPECT_EQ(zeit.box.TextBoxBeliefern(datum, 0), 1);
    EXPECT_EQ(datum->Datum().GetTime(), 1700000001) << "the focus measurement's time";
    InfoAufbau verhaeltnis({{L"2.5"}, {L"2.5"}}, 33);
    verhaeltnis.box.Extrahieren(nullptr, 0);
    EXPECT_EQ(verhaeltnis.box.TextBoxBeliefern(zahl, 0), 1);
    // A box of the same class formats 2.5 itself, so the expectation follows its number format
    // instead of a fixed string.
    CGTextBoxNumeric vergleich;
    vergleich.SetTextValue(2.5f);
    EXPECT_EQ(U8(zahl->Text()), U8(vergleich.Text()));
    // A plain text box shows the text, whatever the number.
    EXPECT_EQ(verhaeltnis.box.TextBoxBeliefern(text, 0), 1);
    EXPECT_EQ(U8(text->Text()), "2.5\r\n2.5\r\n");
}

TEST_F(InfoModule, KeysPerReferenceOrCondensed) {
    auto* keys = Modul<CGKeysTextBox>(L"CGKeysTextBox", L"K");
    ASSERT_NE(keys, nullptr);
    InfoAufbau a({{L"A"}, {L"B", 1, true}, {L"A", 1, false, true}});
    a.box.farbe = 9;
    a.box.Extrahieren(nullptr, 0);
    auto texte = [&] {
        std::vector<std::string> out;
        // Reads the keys anew at each call, so the same lambda shows the state after either
        // delivery.
        for (CGKeysTextBox::ColourKey const& k : keys->Keys())
            out.push_back(U8(k.text) + "/" + std::to_string(k.colourIndex));
        return out;
    };
    EXPECT_EQ(a.box.KeysTextBoxBeliefern(keys, 0), 1);
    // Marking colour 14, focus colour 13, the box's own 9.
    EXPECT_EQ(texte(), (std::vector<std::string>{"A/9", "B/14", "A/13"}));
    a.optionen.allgDatenSeite.zusammenfassung = 2;
    a.box.KeysTextBoxBeliefern(keys, 0);
    // In the condensed mode one "A" stands for a plain and a focused reference, so both texts take
    // the box's own colour.
    EXPECT_EQ(texte(), (std::vector<std::string>{"A/9", "B/9"}));
}

TEST_F(InfoModule, MultiValueCounts) {
    auto* anzeige = Modul<CGMultiValueDisplay>(L"CGMultiValueDisplay", L"M");
    ASSERT_NE(anzeige, nullptr);
    InfoAufbau a({{L"P2", 0}, {L"P1"}, {L"P2", 1}, {L"P2", 0}, {L"P3", 0}}, 5);
    a.box.farbe = 3;
    a.box.grenzFarbe = 6;
    a.box.Extrahieren(nullptr, 0);
    EXPECT_EQ(a.box.WeiteresModulBeliefern(anzeige, 0, L"M"), 1);
    struct Erwartet {
        char const* name;
        float anzahl, nichtOk;
    };
    // Slots start at 1 and are ordered by text, although "P2" came first. The three "P2" have the
    // verdicts 0, 1 and 0, hence 3 values with 2 not OK.
    Erwartet const erwartet[] = {{"P1", 1, 0}, {"P2", 3, 2}, {"P3", 1, 1}};
    for (int i = 0; i < 3; ++i) {
        CGMultiValueDisplay::Slot const& slot = anzeige->SlotAt(i + 1);
        EXPECT_TRUE(slot.inUse);
        EXPECT_EQ(U8(slot.name), erwartet[i].name);
        EXPECT_EQ(slot.value, erwartet[i].anzahl);
        EXPECT_EQ(slot.secondValue, erwartet[i].nichtOk);
        EXPECT_EQ(slot.kind, 3);
    }
    EXPECT_FALSE(anzeige->SlotAt(4).inUse);
}

TEST_F(InfoModule, RatioAttachesASecondXScale) {
    auto* plot = Modul<CGSigCurvePlot>(L"CGSigCurvePlot", L"P");
    ASSERT_NE(plot, nullptr);
    struct Fall {
        wchar_t const* text;
        int untertyp;
        int ergebnis;
        float faktor;
    };
    Fall const faelle[] = {
        {L"2.5", 33, 1, 2.5f}, {L"0.4", 34, 1, 0.4f}, {L"-1", 33, 1, 1.0f}, {L"x", 33, 1, 1.0f}, {L"2.5", 3, 0, 1.0f}};
    for (Fall const& fall : faelle) {
        // All cases share one plot. Without the reset the 0.4 of the second case could remain and
        // hide whether "-1" and "x" leave the factor at 1. Those two still return 1, as the result
        // depends on the subtype and not on the number.
        plot->SetXAttachValues(1.0f, 0, nullptr);
        InfoAufbau a({{fall.text}}, fall.untertyp);
        a.box.Extrahieren(nullptr, 0);
        EXPECT_EQ(a.box.SigCurvePlotBeliefern(plot, 0, L"P"), fall.ergebnis);
        EXPECT_EQ(plot->XAxis().factor, fall.faktor) << U8(fall.text) << " " << fall.untertyp;
    }
}

TEST_F(InfoModule, OrderMarkersInAPlot) {
    auto* plot = Modul<CGSigCurvePlot>(L"CGSigCurvePlot", L"P");
    ASSERT_NE(plot, nullptr);
    CDatenBoxZKT zkt;
    InfoAufbau a({{L"Rad 2"}, {L"Rad 2"}}, 35);
    zkt.Initialisieren(&a.sammlung, 4, 7);
    // Set by hand because this box isn't inserted below the root; it serves as parent of the info
    // box further down.
    zkt.wurzel = &a.wurzel;
    zkt.xMaximum = 50;
    zkt.xSkalierung = 2;
    CDatenBoxInfo basis;
    basis.Initialisieren(&a.sammlung, 3, 36);
    a.box.UnterboxEinfuegen(&basis, nullptr);
    for (CDatenReferenz* ref : a.referenzen)
        basis.TextWertSetzen(L"3", basis.NeueReferenz(ref->Messung(), 0));
    a.box.Extrahieren(nullptr, 0);
    // Returns 1 although nothing was drawn: with 0x20 a source without an id isn't registered, and
    // the next call without the flag registers it.
    EXPECT_EQ(a.box.SigCurvePlotBeliefern(plot, 0x20, L"P"), 1);
    EXPECT_EQ(a.box.QuellenId(L"P"), -1) << "only registered sources with 0x20";
    EXPECT_EQ(a.box.SigCurvePlotBeliefern(plot, 0, L"P"), 1);
    int const id = a.box.QuellenId(L"P");
    ASSERT_GT(id, 0);
    // The harmonics are one marker with a base value and an upper limit, unlike the array view,
    // which receives each position. The two references agree on the text and so yield a single
    // marker.
    ASSERT_EQ(plot->SlotMarkers(id).size(), 1u);
    EXPECT_EQ(plot->SlotMarkers(id)[0]->value, 3.0);
    EXPECT_EQ(plot->SlotMarkers(id)[0]->limit, 100.0) << "below no limit-curve box: up to 100";
    EXPECT_EQ(U8(plot->SlotMarkers(id)[0]->text), "Rad 2");
    // Below a limit-curve box: its x maximum, scaled with the option.
    a.wurzel.unterboxen.RemoveAll();
    zkt.UnterboxEinfuegen(&a.box, nullptr);
    a.box.SigCurvePlotBeliefern(plot, 0, L"P");
    ASSERT_EQ(plot->SlotMarkers(id).size(), 1u) << "the old markers go";
    EXPECT_EQ(plot->SlotMarkers(id)[0]->limit, 50.0);
    // The factor 2 applies to both ends: the order 3 becomes 6 and the maximum 50 becomes 100.
    a.optionen.kurvenSeite.ordnungenSkalieren = 1;
    a.box.SigCurvePlotBeliefern(plot, 0, L"P");
    EXPECT_EQ(plot->SlotMarkers(id)[0]->value, 6.0);
    EXPECT_EQ(plot->SlotMarkers(id)[0]->limit, 100.0);
    // A tiny order: the series ends after its thousandth harmonic.
    for (CDatenReferenz* ref : a.referenzen)
        basis.TextWertSetzen(L"1e-6", basis.DRefZurMessung(ref->Messung()));
    // DRefZurMessung finds the existing reference, so its text is replaced and no second one is
    // added. The new text takes effect with this extraction.
    a.box.Extrahieren(nullptr, 0);
    a.box.SigCurvePlotBeliefern(plot, 0, L"P");
    EXPECT_DOUBLE_EQ(plot->SlotMarkers(id)[0]->limit, plot->SlotMarkers(id)[0]->value * 1000);
    // Nothing drawn for a negative order, "***" or no number.
    for (wchar_t const* text : {L"-3", L"x"}) {
        for (CDatenReferenz* ref : a.referenzen)
            basis.TextWertSetzen(text, basis.DRefZurMessung(ref->Messung()));
        a.box.Extrahieren(nullptr, 0);
        // Removes what the previous case left, so an empty list afterwards proves that the call
        // drew nothing.
        plot->RemoveMarkers(id);
        EXPECT_EQ(a.box.SigCurvePlotBeliefern(plot, 0, L"P"), 1);
        EXPECT_TRUE(plot->SlotMarkers(id).empty()) << U8(text);
    }
    // The links between the local boxes and the plot's assignments are undone while all of them
    // still exist.
    zkt.unterboxen.RemoveAll();
    a.box.GraphZuordnungenLoesen();
}

TEST(InfoBox, HarmonicsInAnArrayView) {
    InfoFenster fenster;
    auto* anzeige = reinterpret_cast<CGArrayVisualizer*>(&fenster);
    struct Fall {
        wchar_t const* ordnung;
        float xMaximum;  // < 0: not below a limit-curve box
        std::vector<float> erwartet;
    };
    // Below no limit-curve box the multiples run up to 100, so 30 gives 30, 60 and 90. A maximum
    // of 50 stops 20 after 40. A maximum of 0 gives three multiples, and an order of 0 or less
    // gives none.
    Fall const faelle[] = {
        {L"30", -1, {30, 60, 90}}, {L"20", 50, {20, 40}}, {L"20", 0, {20, 40, 60}}, {L"0", -1, {}}, {L"-5", -1, {}},
    };
    for (Fall const& fall : faelle) {
        fenster.markerAufrufe = 0;
        fenster.positionen.clear();
        InfoAufbau a({{L"R"}}, 35);
        // Maps index i to 0x10000 + i, so the marker colour 0x10005 proves that the box's colour 5
        // went through this lookup.
        a.praesentation.farbeZuIndex = [](int i) { return 0x10000ul + static_cast<unsigned long>(i); };
        a.box.farbe = 5;
        CDatenBoxZKT zkt;
        zkt.Initialisieren(&a.sammlung, 4, 7);
        zkt.wurzel = &a.wurzel;
        zkt.xMaximum = fall.xMaximum;
        if (fall.xMaximum >= 0) {
            a.wurzel.unterboxen.RemoveAll();
            zkt.UnterboxEinfuegen(&a.box, nullptr);
        }
        CDatenBoxInfo basis;
        basis.Initialisieren(&a.sammlung, 3, 36);
        a.box.UnterboxEinfuegen(&basis, nullptr);
        basis.TextWertSetzen(fall.ordnung, basis.NeueReferenz(a.referenzen[0]->Messung(), 0));
        a.box.Extrahieren(nullptr, 0);
        EXPECT_EQ(a.box.ArrayVisualizerBeliefern(anzeige, 0, L"A"), 1);
        EXPECT_EQ(fenster.positionen, fall.erwartet) << U8(fall.ordnung);
        // Without positions the view isn't called at all, though the box still returns 1.
        EXPECT_EQ(fenster.markerAufrufe, fall.erwartet.empty() ? 0 : 1);
        if (!fall.erwartet.empty()) {
            EXPECT_EQ(fenster.markerFarbe, 0x10005ul);
        }
        // basis and zkt are destroyed before a, so the links to them are cut first.
        a.box.unterboxen.RemoveAll();
        zkt.unterboxen.RemoveAll();
    }
    // A tiny order is capped.
    InfoAufbau a({{L"R"}}, 35);
    CDatenBoxInfo basis;
    basis.Initialisieren(&a.sammlung, 3, 36);
    a.box.UnterboxEinfuegen(&basis, nullptr);
    basis.TextWertSetzen(L"1e-9", basis.NeueReferenz(a.referenzen[0]->Messung(), 0));
    a.box.Extrahieren(nullptr, 0);
    a.box.ArrayVisualizerBeliefern(anzeige, 0, L"A");
    // Up to 100 there would be about 1e11 multiples of 1e-9; MaxHarmonische bounds the vector.
    EXPECT_EQ(fenster.positionen.size(), static_cast<size_t>(CDatenBoxInfo::MaxHarmonische));
    a.box.unterboxen.RemoveAll();
    InfoAufbau andere({{L"R"}}, 3);
    EXPECT_EQ(andere.box.ArrayVisualizerBeliefern(anzeige, 0, L"A"), 0);
}

}  // namespace
