// The text table against an independent Python build of it from the same characteristics, and
// its lines read back by the column widths; the legend texts.

#include "archive-presentation/statistics/StatistikTabelle.h"

#include "archive-presentation/data-boxes/DatenBox.h"

#include "graphic-modules/GKeysTextBox.h"
#include "graphic-modules/GSigCurvePlot.h"
#include "graphic-modules/GTextBox.h"
#include "graphic-modules/LayoutViewContainer.h"
#include "module-framework/Module.h"

#include "HolletTestSupport.h"
#include "OrbelleTestSupport.h"

#include "platform/core/CodePage.h"
#include "platform/testing/Processes.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/BuildPaths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using platform::testing::ShellQuoted;

std::string U(const CString& text) { return platform::WideToUtf8(text.GetString()); }

class StatistikTabelle : public ::testing::Test {
protected:
    // Minimum and maximum lie at different distances from the mean, so swapped columns would show.
    // For 80.0166 and 4.8872 they are about 70.2422 and 94.6782.
    void Neu(const wchar_t* name, const wchar_t* typ, const wchar_t* kanal, float mittel, float sd, bool gezeigt) {
        CStatistikKennwert c(CQuinterMFC(L"Drive", kanal, L"Gear", L"Spektrum", L"RMS", L""));
        c.name = name;
        c.typFilter = typ;
        c.mittelwert = mittel;
        c.standardAbw = sd;
        c.minimum = mittel - 2 * sd;
        c.maximum = mittel + 3 * sd;
        c.gezeigt = gezeigt;
        m_daten.kennwerte.push_back(c);
    }
    // The reference's table text and its lines split into fields.
    std::pair<std::string, std::vector<std::string>> Referenz(int maske, bool kopf) {
        // The file hands the characteristics to the Python script and is rewritten on each call.
        const std::string pfad = (m_ordner.Path() / "kennwerte.tsv").string();
        {
            // The block closes the stream, and thereby flushes it, before the script is started on
            // the file.
            std::ofstream out(pfad);
            for (int i = 0; i < statistik_tabelle::kSpalten; ++i)
                out << (i ? "\t" : "") << U(statistik_tabelle::Titel(i));
            out << "\n";
            // Hidden characteristics are written as well, with the flag 0. The script needs their
            // names, because the name column is as wide as the longest name of shown and hidden
            // ones together.
            for (const CStatistikKennwert& c : m_daten.kennwerte) {
                const CQuinterMFC& k = c.schluessel;
                out << (c.gezeigt ? 1 : 0) << "\t" << U(c.name) << "\t" << U(c.typFilter) << "\t"
                    << U(c.pruefstandFilter) << "\t" << U(k.Mode()) << "\t" << U(k.Channel()) << "\t" << U(k.Location())
                    << "\t" << U(k.Instrument()) << "\t" << U(k.Parameter());
                // The four numbers go out in the order of the columns 8 to 11.
                for (float v : {c.mittelwert, c.standardAbw, c.minimum, c.maximum}) {
                    char zahl[40];
                    // Nine significant digits identify a float uniquely, so the script formats the
                    // same value as the C++ side and a difference in the text is one of
                    // formatting.
                    std::snprintf(zahl, sizeof zahl, "%.9g", double(v));
                    out << "\t" << zahl;
                }
                out << "\n";
            }
        }
        std::string ausgabe;
        // The mask goes to the script as a decimal number and the heading switch as 1 or 0.
        EXPECT_EQ(platform::testing::RunCommand(
                      "/usr/bin/python3 " +
                          ShellQuoted(platform::testing::TreePath(PELLION_STATISTICS_TABLE_REFERENCE)) + " " +
                          ShellQuoted(pfad) + " " + std::to_string(maske) + " " + (kopf ? "1" : "0"),
                      ausgabe),
                  0)
            << ausgabe;
        // The script prints the table, a line of two hyphens and then the fields. The search takes
        // the table's last line end as part of the separator, so it is put back on return; the 4
        // skips the separator's four characters.
        const size_t trenner = ausgabe.find("\n--\n");
        std::vector<std::string> felder;
        std::istringstream in(ausgabe.substr(trenner + 4));
        for (std::string line; std::getline(in, line);)
            felder.push_back(line);
        return {ausgabe.substr(0, trenner) + "\n", felder};
    }

    platform::testing::TempFolder m_ordner{"statistik-tabelle"};
    CStatistikWizardDaten m_daten;
};

TEST_F(StatistikTabelle, TheTableIsWhatAnIndependentBuildGivesForEveryChoiceOfColumns) {
    // The third characteristic is hidden but has the longest name and the most extreme numbers: it
    // must widen the name column without adding a line.
    Neu(L"Pegel", L"G-100", L"Mic", 80.0166f, 4.8872f, true);
    Neu(L"Lager außen 12", L"*", L"Acc1", 999.9998f, 0.0058f, true);
    Neu(L"Verborgen mit sehr langem Namen", L"M-300", L"Acc2", 1e-7f, 123456.0f, false);
    Neu(L"Zwei", L"*", L"Mic", -3.5f, 0.5f, true);
    struct Fall {
        // Bit i of the mask stands for column i, counted as in the titles. So 0x101 is name and
        // mean value, 0x01E the four columns from type to channel, and 0xC00 minimum and maximum.
        int maske;
        bool kopf;
    } const faelle[] = {{statistik_tabelle::kStandardMaske, false},
                        {statistik_tabelle::kStandardMaske, true},
                        {0xFFF, true},
                        {0x101, true},
                        {0x01E, false},
                        {0xC00, true}};
    // Bilden is called again and again on the same data, so each call must replace the lines of
    // the one before.
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::to_string(f.maske) + (f.kopf ? " with heading" : ""));
        // Besides the returned texts, Bilden leaves each shown line in its characteristic's
        // tabellenZeile, which is checked further down.
        const statistik_tabelle::Tabelle t = statistik_tabelle::Bilden(m_daten, f.maske, f.kopf);
        const auto [text, felder] = Referenz(f.maske, f.kopf);
        EXPECT_EQ(U(t.text), text);
        // The hidden one adds no line: three lines, a heading line first with the heading.
        ASSERT_EQ(felder.size(), f.kopf ? 4u : 3u);
        // The heading line comes without a line end, while the part cut from the reference
        // includes it.
        if (f.kopf) {
            EXPECT_EQ(U(t.kopfzeile) + "\n", text.substr(0, text.find('\n') + 1));
        }
        // A literal check for one case, so that an error common to both builds would still be
        // noticed.
        if (f.maske == statistik_tabelle::kStandardMaske && !f.kopf) {
            // Name padded to the longest name of all (31), the numbers right-aligned in 10.
            EXPECT_EQ(felder[0], "Pegel\t80.0166\t4.8872");
            // Each column is followed by one blank. "Pegel" is therefore followed by 26 blanks of
            // padding and one more, each number fills ten places, and the line ends in a blank.
            EXPECT_EQ(U(m_daten.kennwerte.front().tabellenZeile),
                      "Pegel                           " + std::string("   80.0166     4.8872 "));
        }
    }
    // "Name" in the heading, numbers stay 10 wide under a longer title.
    const auto mitKopf = statistik_tabelle::Bilden(m_daten, 0x200, true);
    EXPECT_EQ(U(mitKopf.kopfzeile), "Std. deviation ");
    // The line was replaced by the last call, whose mask 0x200 has the standard deviation alone:
    // ten places and the closing blank.
    EXPECT_EQ(U(m_daten.kennwerte.front().tabellenZeile), "    4.8872 ");
}

TEST_F(StatistikTabelle, TheLegendTextFollowsTheLegendColumn) {
    // The test bench is not set here and shows its default "*".
    Neu(L"Pegel", L"G-100", L"Mic", 1, 1, true);
    const CStatistikKennwert& c = m_daten.kennwerte.front();
    const char* erwartet[] = {"Pegel", "G-100", "*", "Drive", "Mic", "Gear", "Spektrum", "RMS", "-", "-"};
    // Columns 0 to 7 are the texts. The first number column, 8, and the value -1 have no text to
    // show and give "-".
    const int spalten[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, -1};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(U(statistik_tabelle::LegendenText(c, spalten[i])), erwartet[i]) << spalten[i];
}

// The table and legend handed to the modules of a real layout page.
class StatistikTabellenAusgabe : public orbelletest::PageTest {
protected:
    // The page is opened first, because Modul creates its modules on it. The data get the same
    // root that Zuordnen later takes the position codes from.
    StatistikTabellenAusgabe() {
        seite = OpenPage(PathIn("L1.sea"), L"L1", wurzel.get());
        keys = Modul<CGKeysTextBox>(L"CGKeysTextBox", L"K");
        text = Modul<CGTextBox>(L"CGTextBox", L"T");
        plot = Modul<CGSigCurvePlot>(L"CGSigCurvePlot", L"P");
        daten.LayoutWurzelSetzen(wurzel.get());
        for (auto [name, mittel, grenze, gezeigt] :
             {std::tuple{L"Pegel", 80.5f, 3, true}, std::tuple{L"Lager", 999.75f, 0, true},
              std::tuple{L"Verborgen", 1.0f, 4, false}}) {
            CStatistikKennwert c(CQuinterMFC(L"Drive", L"Mic", L"Gear", L"Spektrum", L"RMS", L""));
            c.name = name;
            c.mittelwert = mittel;
            c.standardAbw = 0.25f;
            c.gezeigt = gezeigt;
            // The colour is taken before the element is appended, so the three get 5, 6 and 7.
            c.SetWerteFarbe(int(daten.kennwerte.size()) + 5);
            // Pegel has a limit colour and Lager has 0, which means no limit entry in the legend.
            // The hidden one has a limit colour too, so a legend that overlooked gezeigt would
            // show it twice.
            c.SetGrenzenFarbe(grenze);
            daten.kennwerte.push_back(c);
        }
    }
    // The assignments are dissolved while the modules still exist, since box and module know each
    // other; only then is the page taken down.
    ~StatistikTabellenAusgabe() override {
        for (auto box : {CStatistikWizardDaten::BoxTabelle, CStatistikWizardDaten::BoxLegende})
            daten.DatenBox(box).GraphZuordnungenLoesen();
        if (seite != nullptr)
            seite->PreDestroy();
    }
    template <class T>
    T* Modul(wchar_t const* klasse, wchar_t const* name) {
        // The cast gives null when the class name creates something other than T. The failure is
        // non-fatal, so a test would go on with a null pointer after reporting it.
        auto* modul = dynamic_cast<T*>(seite->CreateSubModule(klasse, name, name, 12));
        EXPECT_NE(modul, nullptr) << U(name);
        return modul;
    }
    // Makes the link in both directions: the box finds the module under its position code below
    // the root, and the module knows the box as its user. Removing only one side would leave a
    // dangling partner.
    void Zuordnen(CStatistikWizardDaten::Box art, CGraphMod* modul) {
        CDatenBox& box = daten.DatenBox(art);
        box.graphZuordnungen.SetAt(wurzel->SubModules().ModulePositionCode(modul), modul);
        modul->RegisterGraphModUser(&box);
    }
    // Reduces the keys to text and colour, so that a whole legend can be compared in one
    // expectation.
    static std::vector<std::pair<std::string, int>> Schluessel(const CGKeysTextBox& k) {
        std::vector<std::pair<std::string, int>> out;
        for (const CGKeysTextBox::ColourKey& key : k.Keys())
            out.emplace_back(U(key.text), key.colourIndex);
        return out;
    }

    // The connection settings keep a sealed password: its key in a folder of the test's.
    holletest::ScopedSecrets secrets;
    std::unique_ptr<CModule> wurzel = std::make_unique<CModule>();
    CLayoutViewContainer* seite = nullptr;
    CGKeysTextBox* keys = nullptr;
    CGTextBox* text = nullptr;
    CGSigCurvePlot* plot = nullptr;
    // Declared last and so destroyed first, while the root that its boxes refer to is still there.
    CStatistikWizardDaten daten;
};

TEST_F(StatistikTabellenAusgabe, KeyTextBoxesGetColouredLinesTextBoxesTheTextOthersLoseTheirAssignment) {
    // Nothing assigned: the table is not shown and nothing is built.
    EXPECT_FALSE(statistik_tabelle::TabelleAusgeben(daten, statistik_tabelle::kStandardMaske, true));
    // An empty line shows that the characteristics were not touched, beyond the false returned.
    EXPECT_TRUE(daten.kennwerte.front().tabellenZeile.IsEmpty());
    for (CGraphMod* m : {static_cast<CGraphMod*>(keys), static_cast<CGraphMod*>(text), static_cast<CGraphMod*>(plot)})
        Zuordnen(CStatistikWizardDaten::BoxTabelle, m);
    ASSERT_TRUE(statistik_tabelle::TabelleAusgeben(daten, statistik_tabelle::kStandardMaske, true));
    // Built again with the same arguments as the output, as the text to compare with; this also
    // fills the lines in the characteristics with the same content.
    const statistik_tabelle::Tabelle t = statistik_tabelle::Bilden(daten, statistik_tabelle::kStandardMaske, true);
    EXPECT_EQ(U(text->GetTextStr()), U(t.text));
    // The heading and the two shown characteristics.
    ASSERT_EQ(keys->Keys().size(), 3u);
    // The key text box keeps its keys without trailing blanks.
    auto ohneRand = [](CString text) {
        text.TrimRight();
        return U(text);
    };
    EXPECT_EQ(U(keys->Keys()[0].text), ohneRand(t.kopfzeile));
    // The heading has colour 0, the lines below it the value colours of their characteristics.
    EXPECT_EQ(keys->Keys()[0].colourIndex, 0);
    EXPECT_EQ(keys->Keys()[1].colourIndex, 5);
    EXPECT_EQ(keys->Keys()[2].colourIndex, 6);
    EXPECT_EQ(U(keys->Keys()[1].text), ohneRand(daten.kennwerte.front().tabellenZeile));
    // Worked out by hand: the longest name is "Verborgen" with 9 places, so "Lager" gets 4 blanks
    // and the separator, then "999.75" is right-aligned in ten places, and "0.25" likewise after
    // one more blank.
    EXPECT_EQ(U(keys->Keys()[2].text), "Lager         999.75       0.25");
    // The plot is no text box: its assignment went.
    EXPECT_EQ(daten.DatenBox(CStatistikWizardDaten::BoxTabelle).graphZuordnungen.GetCount(), 2);
    // Switched off: nothing changes.
    daten.optionen.tabelle = 0;
    // A marker text: had the table been written in spite of the switch, it would be gone.
    text->SetTextStr(L"vorher");
    EXPECT_FALSE(statistik_tabelle::TabelleAusgeben(daten, 0x001, false));
    EXPECT_EQ(U(text->GetTextStr()), "vorher");
}

TEST_F(StatistikTabellenAusgabe, TheLegendHasAKeyPerShownCharacteristicAndOneForItsLimits) {
    EXPECT_FALSE(statistik_tabelle::LegendeAusgeben(daten, 0));
    Zuordnen(CStatistikWizardDaten::BoxLegende, keys);
    Zuordnen(CStatistikWizardDaten::BoxLegende, text);
    ASSERT_TRUE(statistik_tabelle::LegendeAusgeben(daten, 0));
    // Pegel gives two keys, its name in the value colour 5 and the limit entry in the limit colour
    // 3. Lager has the limit colour 0 and gives one.
    EXPECT_EQ(Schluessel(*keys),
              (std::vector<std::pair<std::string, int>>{{"Pegel", 5}, {"Pegel (lim)", 3}, {"Lager", 6}}));
    // A plain text box is no key text box: its assignment went.
    EXPECT_EQ(daten.DatenBox(CStatistikWizardDaten::BoxLegende).graphZuordnungen.GetCount(), 1);
    // Column 4 is the channel, which is the same for both; equal texts are not merged into one
    // key.
    ASSERT_TRUE(statistik_tabelle::LegendeAusgeben(daten, 4));
    EXPECT_EQ(Schluessel(*keys), (std::vector<std::pair<std::string, int>>{{"Mic", 5}, {"Mic (lim)", 3}, {"Mic", 6}}));
}

TEST_F(StatistikTabellenAusgabe, AssignmentsCountOnlyForOutputsSwitchedOnAndNotForTheLegend) {
    EXPECT_FALSE(daten.HatZuordnungen());
    Zuordnen(CStatistikWizardDaten::BoxLegende, keys);
    EXPECT_FALSE(daten.HatZuordnungen()) << "legend modules do not count";
    // The legend itself is shown, although its assignment does not count for HatZuordnungen.
    EXPECT_TRUE(daten.LegendeAnzeigen());
    struct Fall {
        CStatistikWizardDaten::Box box;
        CGraphMod* modul;
        // There is no switch for the cumulative distribution alone: it follows the one of the
        // distribution, as the third and fourth cases show.
        int zeitreihe, verteilung, tabelle;
        bool erwartet;
    } const faelle[] = {
        {CStatistikWizardDaten::BoxZeitreihe, plot, 1, 1, 1, true},
        {CStatistikWizardDaten::BoxZeitreihe, plot, 0, 1, 1, false},
        {CStatistikWizardDaten::BoxSummenverteilung, plot, 1, 1, 1, true},
        {CStatistikWizardDaten::BoxSummenverteilung, plot, 1, 0, 1, false},
        {CStatistikWizardDaten::BoxVerteilung, plot, 0, 1, 0, true},
        {CStatistikWizardDaten::BoxTabelle, text, 1, 1, 1, true},
        {CStatistikWizardDaten::BoxTabelle, text, 1, 1, 0, false},
    };
    // Each round assigns one module and removes it at the end, so that besides the legend a single
    // box has an assignment. Without the removal a case expecting false could see the module of
    // the one before.
    for (const Fall& f : faelle) {
        Zuordnen(f.box, f.modul);
        daten.optionen.zeitreihe = f.zeitreihe;
        daten.optionen.verteilung = f.verteilung;
        daten.optionen.tabelle = f.tabelle;
        EXPECT_EQ(daten.HatZuordnungen(), f.erwartet) << int(f.box) << f.zeitreihe << f.verteilung << f.tabelle;
        EXPECT_EQ(daten.SummenverteilungAnzeigen(),
                  f.box == CStatistikWizardDaten::BoxSummenverteilung && f.verteilung != 0);
        daten.DatenBox(f.box).GraphZuordnungLoesen(f.modul);
    }
}

}  // namespace
