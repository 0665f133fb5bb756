// The statistics wizard's table and caption dialog offscreen, over a run on the statistics
// fixture's rows (SQLite and PostgreSQL): real clicks on its check boxes and buttons, the texts
// handed to a key text box and a text box of a real layout page, the table read back by an
// independent fixed-width reader against numpy (statistik_tabelle_lesen.py), the legend against
// the fixture's texts, Cancel and the stored choice.

#include "archive-presentation/data-boxes/DatenBox.h"
#include "archive-presentation/layouts/GtrArPrLayouts.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"
#include "archive-presentation/statistics/StatistikWizardDaten.h"
#include "archive-presentation/ui/KnopfBilder.h"
#include "archive-presentation/ui/PellionUiLibrary.h"
#include "archive-presentation/ui/wizards/WizardStatistikPS.h"

#include "graphic-modules/GKeysTextBox.h"
#include "graphic-modules/GSigCurvePlot.h"
#include "graphic-modules/GTextBox.h"
#include "graphic-modules/LayoutViewContainer.h"
#include "module-framework/CommandDispatcher.h"
#include "production-database/TemporaryTable.h"

#include "FacettaTestSupport.h"
#include "SeaTestSupport.h"
#include "SearchTestSupport.h"

#include "Bellcove/ResourceSea.h"

#include "platform/core/CodePage.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/testing/Processes.h"
#include "platform/testing/BuildPaths.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace statistik_tabelle_dialog_tests {

using holletest::Backend;
using platform::testing::ShellQuoted;
using Dlg = CWizardStatistikPpTabelle;
using S = std::vector<std::string>;
using Schluessel = std::vector<std::pair<std::string, int>>;

// Turns a CString into a UTF-8 byte string, so that texts read from controls and modules can be
// compared with the plain literals and the fixture's output, umlauts included.
std::string Utf8(const CString& text) { return platform::WideToUtf8(text.GetString()); }

// Splits without losing empty fields. getline yields nothing for an empty field after the last
// separator, so that one is appended by hand: "a||" gives "a", "" and "". An empty line gives no
// field at all. Callers that split a text ending in a line break therefore get one empty string at
// the end and must drop it.
S Split(const std::string& line, char sep) {
    S out;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, sep))
        out.push_back(field);
    if (!line.empty() && line.back() == sep)
        out.emplace_back();
    return out;
}

// Removes trailing blanks only. Leading blanks and other white space stay, and a text of nothing
// but blanks becomes empty.
std::string Ohne(std::string text) {
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// The fixture's characteristics: name, then mode, channel, location, instrument, parameter,
// type filter, bench filter, limit colour.
std::vector<S> FixtureKennwerte() {
    // The command is checked with EXPECT because ASSERT cannot be used in a function that returns
    // a value. After a failure the function goes on and returns whatever rows the output held, so
    // the caller checks the field count itself.
    std::string output;
    EXPECT_EQ(platform::testing::RunCommand("/usr/bin/python3 " +
                                                ShellQuoted(platform::testing::TreePath(PELLION_STATISTICS_FIXTURE)) +
                                                " characteristics",
                                            output),
              0)
        << output;
    std::vector<S> out;
    for (const std::string& line : Split(output, '\n'))
        if (!line.empty())
            out.push_back(Split(line, '|'));
    return out;
}

// Builds the whole path for each test: fixture rows in the database, a presentation with one page,
// and a sheet whose run has already been evaluated. A test then assigns modules to the sheet's
// boxes with Zuordnen, drives the dialog through Modal, and compares the modules' content with
// TabellenSchluessel, Legende or the external reader. The expected values come from m_fixture and
// the sheet's characteristics, so both must stem from the same Lauf.
class StatistikTabellenDialog : public holletest::SearchTest {
protected:
    void SetUp() override {
        HolletTest::SetUp();
        // A failed ASSERT in the base set-up leaves only that function, so the failure has to be
        // asked for here before the database folder is used.
        if (HasFatalFailure())
            return;
        facettatest::StartWindowsAndSeas();
        // The expected captions are German, so the language is fixed before any window is created.
        // TearDown sets it back to 0, also for the test that switches to English.
        platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
        // Message boxes are answered with their default instead of waiting for a user, which would
        // stop the run. The hook holds this fixture's address and must be taken out before the
        // fixture is destroyed.
        m_vorher = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT typ) {
            boxen.push_back(Utf8(text));
            return platform::DefaultMessageBoxAnswer(typ);
        });
        const std::string script = (m_database.Folder().Path() / "statistik.sql").string();
        std::string output;
        ASSERT_EQ(platform::testing::RunCommand(
                      "/usr/bin/python3 " + ShellQuoted(platform::testing::TreePath(PELLION_STATISTICS_FIXTURE)) +
                          " make " + (GetParam() == Backend::Sqlite ? "sqlite" : "postgres") + " > " +
                          ShellQuoted(script),
                      output),
                  0)
            << output;
        RunScript(script);
        // A presentation with one layout page of a key text box, a text box and a plot.
        seatest::WriteBytes(CString((m_database.Folder().Path() / "L0.sea").c_str()),
                            seatest::SeaText({"LayoutName: \"Statistik\""}));
        // The module finds its layouts through this list entry, so both the file L0.sea and the
        // entry must exist before AttachApplicationSea and Create. The page count of 1 checked
        // below shows that the layout was read.
        m_sea.AddListLine(L"ArchivPresent-LayoutListe", L"L0.sea");
        m_modul = std::make_unique<CGtrArchivPresent>();
        m_modul->ConnectCommandDispatcher(&m_dispatcher);
        m_modul->AttachApplicationSea(&m_sea, CString(m_database.Folder().Path().c_str()));
        m_modul->Create(L"ArchivPresent", nullptr);
        ASSERT_EQ(m_modul->LayoutSeite()->AnzahlSeiten(), 1);
        CLayoutViewContainer* seite = m_modul->LayoutSeite()->SeiteAn(0);
        keys = dynamic_cast<CGKeysTextBox*>(seite->CreateSubModule(L"CGKeysTextBox", L"K", L"K", 12));
        text = dynamic_cast<CGTextBox*>(seite->CreateSubModule(L"CGTextBox", L"T", L"T", 12));
        plot = dynamic_cast<CGSigCurvePlot*>(seite->CreateSubModule(L"CGSigCurvePlot", L"P", L"P", 12));
        // dynamic_cast gives null for a module of another class, so this check covers both a
        // failed creation and a wrong type.
        ASSERT_TRUE(keys != nullptr && text != nullptr && plot != nullptr);
        m_blatt = BlattOeffnen();
        ASSERT_NE(m_blatt, nullptr);
        Lauf(*m_blatt);
    }
    void TearDown() override {
        // The sheet goes first because it was bound to the raw pointer of m_modul. Pending
        // messages are pumped while the hook is still in place, and the former hook is put back
        // last but one.
        m_blatt.reset();
        m_modul.reset();
        platform::ui::PumpPending();
        platform::SetMessageBoxHook(m_vorher);
        platform::SetResourceLanguage(0);
    }

    // A sheet as the database page makes it: on the presentation, bound, open, restarted.
    std::unique_ptr<CWizardStatistikPS> BlattOeffnen() {
        auto blatt = std::make_unique<CWizardStatistikPS>(L"Statistik-Assistent");
        blatt->SetWizardMode();
        blatt->Anbinden(m_modul.get(), nullptr);
        // The callback fills the temporary table with the idents 1 to 1000 and returns their
        // number; it stands in for a search result.
        blatt->daten.DatenbankAnbinden(m_settings, [](CTemporaryTable& tabelle) {
            for (long ident = 1; ident <= 1000; ++ident)
                tabelle.AddNewRow(ident);
            return 1000;
        });
        // The sheet's resources are in the Pellion UI library, so the resource handle points there
        // just while the window is created. It is put back at once, since the handle is global and
        // later resource loads depend on it.
        HINSTANCE const vorher = AfxGetResourceHandle();
        AfxSetResourceHandle(PellionUiDLL.hResource);
        blatt->Create(AfxGetMainWnd());
        AfxSetResourceHandle(vorher);
        blatt->AssistentNeustarten();
        platform::ui::PumpPending();
        return blatt;
    }

    // Every characteristic of the fixture, value colours 5, 6, ..., then the run; the longest
    // texts are those of one that the user hides afterwards.
    void Lauf(CWizardStatistikPS& blatt) {
        blatt.daten.kennwerte.clear();
        m_fixture = FixtureKennwerte();
        for (const S& f : m_fixture) {
            // Nine fields are needed because the code below reads up to f[8]. The ASSERT leaves
            // only Lauf, and the caller goes on with the characteristics added so far.
            ASSERT_EQ(f.size(), 9u);
            auto w = [](const std::string& s) { return CString(platform::Utf8ToWide(s).c_str()); };
            CStatistikKennwert c(CQuinterMFC(w(f[1]), w(f[2]), w(f[3]), w(f[4]), w(f[5]), L""));
            c.name = w(f[0]);
            c.typFilter = w(f[6]);
            c.pruefstandFilter = w(f[7]);
            // The size is read before push_back, so the first characteristic gets colour 5, the
            // second 6 and so on. Distinct colours from 5 up let the tests tell from a key which
            // characteristic it belongs to.
            c.SetWerteFarbe(5 + int(blatt.daten.kennwerte.size()));
            c.SetGrenzenFarbe(std::stoi(f[8]));
            blatt.daten.kennwerte.push_back(c);
        }
        blatt.daten.Auswerten();
        // The run changes gezeigt itself, as it hides "Einer" and "Keiner", so the user's own
        // hiding comes after it. The characteristic was part of the evaluation and still counts
        // for the column widths.
        for (CStatistikKennwert& c : blatt.daten.kennwerte)
            if (c.name == L"Pegel unbekannt")
                c.gezeigt = false;
    }

    // An assignment has two sides: the box keeps the module under its position code below the
    // layout root, and the module gets the box registered as a user. The boxes belong to the
    // sheet's data, so a new sheet needs its assignments made again.
    void Zuordnen(CStatistikWizardDaten::Box art, CGraphMod* modul) {
        CDatenBox& box = m_blatt->daten.DatenBox(art);
        box.graphZuordnungen.SetAt(m_modul->LayoutWurzel()->SubModules().ModulePositionCode(modul), modul);
        modul->RegisterGraphModUser(&box);
    }

    // The dialog object is a member of the sheet and outlives its window. Tests can therefore read
    // tabelleGebaut or kopfzeile and call TabelleAktualisieren while no dialog is open. A
    // reference to it ends with the sheet, so it is fetched anew each time.
    Dlg& Dialog() { return m_blatt->tabelleDialog; }
    void Klicken(int id) { EXPECT_TRUE(facettatest::ClickControl(Dialog(), id)) << id; }
    bool Angekreuzt(int id) { return Dialog().IsDlgButtonChecked(id) == BST_CHECKED; }
    // A real click on a check box's mark (the peer's check box takes clicks on its mark and text).
    void Ankreuzen(int id) {
        // A click flips the box, whatever its state was. The ASSERT leaves only this function, so
        // a missing control fails the test but does not stop the step that called it.
        CWnd* kasten = Dialog().GetDlgItem(id);
        ASSERT_NE(kasten, nullptr) << id;
        CRect r;
        kasten->GetClientRect(&r);
        platform::ui::SendClick(kasten->m_hWnd, 6, r.CenterPoint().y);
        platform::ui::PumpPending();
    }
    // Clicks the column check boxes and the heading switch until they show the choice.
    void Waehlen(int maske, bool kopf) {
        // Only boxes that differ from the wanted state are clicked, since a click toggles. Going
        // from 0x301 to 0x101, just bit 9 differs, which makes one click. If nothing differs there
        // is no click at all, and the dialog sees no change. The dialog must be open, as the state
        // is read from its controls.
        for (int i = 0; i < Dlg::kSpalten; ++i)
            if (Angekreuzt(Dlg::kSpaltenIds[i]) != (((maske >> i) & 1) != 0))
                Ankreuzen(Dlg::kSpaltenIds[i]);
        if (Angekreuzt(Dlg::IdKopf) != kopf)
            Ankreuzen(Dlg::IdKopf);
    }
    void LegendeWaehlen(int spalte) {
        // SetCurSel moves the selection without notifying the parent, so the CBN_SELCHANGE that a
        // user's choice would cause is sent by hand. Without it the dialog would not take over the
        // new column.
        Dialog().legendenAuswahl.SetCurSel(spalte);
        Dialog().SendMessage(WM_COMMAND, MAKEWPARAM(Dlg::IdLegendenSpalte, CBN_SELCHANGE),
                             reinterpret_cast<LPARAM>(Dialog().legendenAuswahl.m_hWnd));
        platform::ui::PumpPending();
    }
    // The dialog opened by the sheet, the steps run in it; how many ran.
    size_t Modal(std::vector<std::function<void()>> schritte) {
        // The call returns only when the dialog has closed, so the last step has to end it with OK
        // or Cancel. The returned count shows whether the dialog stayed open long enough for all
        // the steps.
        return facettatest::DuringModal([this] { m_blatt->TabelleDialogZeigen(); }, std::move(schritte));
    }

    // The independent reader over a table text: its cells per line; fails the test with the
    // reader's complaint.
    std::vector<S> Lesen(const CString& tabelle, int maske, bool kopf) {
        // Writes the text to a file and hands the reader the mask in decimal, the heading flag and
        // one "name=1" or "name=0" for each characteristic, hidden ones included. For mask 0x301
        // with a heading the arguments begin with 769 and 1. The reader's output comes back as one
        // line per row with tabs between the cells.
        const auto pfad = m_database.Folder().Path() / "tabelle.txt";
        {
            // The inner block closes the stream, so the text is completely on disk before the
            // reader starts. Binary mode keeps the line breaks as the table has them.
            std::ofstream out(pfad, std::ios::binary);
            out << Utf8(tabelle);
        }
        std::string befehl = "/usr/bin/python3 " +
                             ShellQuoted(platform::testing::TreePath(PELLION_STATISTIK_TABELLE_LESEN)) + " " +
                             ShellQuoted(pfad.string()) + " " + std::to_string(maske) + " " + (kopf ? "1" : "0");
        for (const CStatistikKennwert& c : m_blatt->daten.kennwerte)
            befehl += " " + ShellQuoted(Utf8(c.name) + "=" + (c.gezeigt ? "1" : "0"));
        std::string ausgabe;
        EXPECT_EQ(platform::testing::RunCommand(befehl, ausgabe), 0) << ausgabe;
        std::vector<S> zeilen;
        for (const std::string& z : Split(ausgabe, '\n'))
            if (!z.empty())
                zeilen.push_back(Split(z, '\t'));
        return zeilen;
    }
    // The pointers lead into the sheet's vector, in its order. They become invalid when Lauf
    // refills that vector or the sheet is replaced, so the result is meant for immediate use.
    std::vector<const CStatistikKennwert*> Gezeigte() const {
        std::vector<const CStatistikKennwert*> out;
        for (const CStatistikKennwert& c : m_blatt->daten.kennwerte)
            if (c.gezeigt)
                out.push_back(&c);
        return out;
    }
    // Copies the keys into plain pairs of text and colour, so that a state can be kept while later
    // builds overwrite the box, and compared with one EXPECT_EQ.
    static Schluessel SchluesselVon(const CGKeysTextBox& k) {
        Schluessel out;
        for (const CGKeysTextBox::ColourKey& key : k.Keys())
            out.emplace_back(Utf8(key.text), key.colourIndex);
        return out;
    }
    // What the key text box must hold for a table text: the heading in colour 0, each line in
    // its characteristic's value colour, without trailing blanks.
    Schluessel TabellenSchluessel(const CString& tabelle, bool kopf) const {
        S zeilen = Split(Utf8(tabelle), '\n');
        // The table's last line ends with a line break, which Split turns into an empty string at
        // the end. It is no row and would otherwise be counted as one key too many.
        if (!zeilen.empty() && zeilen.back().empty())
            zeilen.pop_back();
        Schluessel out;
        const auto gezeigt = Gezeigte();
        size_t n = 0;
        for (size_t z = 0; z < zeilen.size(); ++z) {
            if (kopf && z == 0) {
                out.emplace_back(Ohne(zeilen[z]), 0);
                continue;
            }
            out.emplace_back(Ohne(zeilen[z]), n < gezeigt.size() ? gezeigt[n++]->WerteFarbe() : -99);
        }
        return out;
    }
    // The fixture's legend for a legend column: name, type, bench, mode, channel, location,
    // instrument, parameter; the limit key for limit colours from 1.
    Schluessel Legende(int spalte) const {
        // Maps a legend column to its field in a fixture row, as the two orders differ: column 1
        // (type) is field 6, column 3 (mode) is field 1. The argument must lie in 0 to 7.
        static const int feld[Dlg::kLegendenSpalten] = {0, 6, 7, 1, 2, 3, 4, 5};
        Schluessel out;
        for (const CStatistikKennwert* c : Gezeigte())
            for (const S& f : m_fixture)
                if (f[0] == Utf8(c->name)) {
                    // The value key comes first and its limit key directly after it. "Pegel" with
                    // value colour 5 and limit colour 2 gives {"Pegel", 5} and {"Pegel (lim)", 2};
                    // a limit colour of 0 or -1 gives the value key alone.
                    out.emplace_back(f[size_t(feld[spalte])], c->WerteFarbe());
                    if (std::stoi(f[8]) >= 1)
                        out.emplace_back(f[size_t(feld[spalte])] + " (lim)", std::stoi(f[8]));
                }
        return out;
    }

    // The dispatcher and the sea are handed to the module by address. Declared before m_modul and
    // m_blatt, they are destroyed after them.
    CCommandDispatcher m_dispatcher;
    CResourceSea m_sea;
    std::unique_ptr<CGtrArchivPresent> m_modul;
    std::unique_ptr<CWizardStatistikPS> m_blatt;
    // The rows of the latest Lauf; Legende looks the shown characteristics up here by name.
    std::vector<S> m_fixture;
    // The modules were created on the layout page and are not deleted here. They are not to be
    // used once m_modul has been reset.
    CGKeysTextBox* keys = nullptr;
    CGTextBox* text = nullptr;
    CGSigCurvePlot* plot = nullptr;
    S boxen;

private:
    platform::MessageBoxHook m_vorher;
};

TEST_P(StatistikTabellenDialog, OpensWithTheStoredChoiceItsTextsAndPictures) {
    // The run hid the characteristics without two values.
    for (const CStatistikKennwert& c : m_blatt->daten.kennwerte) {
        if (c.name == L"Einer" || c.name == L"Keiner") {
            EXPECT_FALSE(c.gezeigt) << Utf8(c.name);
        }
    }
    // 769 is 0x301, that is 1 + 256 + 512: bits 0, 8 and 9. The same three indexes are expected to
    // be ticked in the dialog below.
    EXPECT_EQ(m_blatt->daten.optionen.spalten, 769) << "name, mean and standard deviation";
    const char* const kaesten[Dlg::kSpalten] = {"Name",       "Typ",          "Prüfstand",  "Prüfzustand",
                                                "Kanal",      "Location",     "Instrument", "Parameter",
                                                "Mittelwert", "Standardabw.", "Minimum",    "Maximum"};
    const char* const titel[Dlg::kLegendenSpalten] = {"Bezeichnung", "Typ",      "Prüfstand",  "Prüfzustand",
                                                      "Kanal",       "Location", "Instrument", "Parameter"};
    const size_t gelaufen = Modal({[&] {
        Dlg& d = Dialog();
        CString caption;
        d.GetWindowText(caption);
        EXPECT_EQ(Utf8(caption), "Statistik-Assistent: Tabelle");
        for (int i = 0; i < Dlg::kSpalten; ++i) {
            EXPECT_EQ(Utf8(facettatest::ControlText(d, Dlg::kSpaltenIds[i])), kaesten[i]) << i;
            EXPECT_EQ(Angekreuzt(Dlg::kSpaltenIds[i]), i == 0 || i == 8 || i == 9) << i;
        }
        EXPECT_EQ(Utf8(facettatest::ControlText(d, Dlg::IdSpaltenGruppe)), "Tabelle: Anzuzeigende Spalten");
        EXPECT_EQ(Utf8(facettatest::ControlText(d, Dlg::IdLegendenGruppe)), "Legende");
        EXPECT_EQ(Utf8(facettatest::ControlText(d, Dlg::IdKopf)), "Tabellenkopf erstellen");
        EXPECT_TRUE(Angekreuzt(Dlg::IdKopf));
        ASSERT_EQ(d.legendenAuswahl.GetCount(), Dlg::kLegendenSpalten);
        for (int i = 0; i < Dlg::kLegendenSpalten; ++i) {
            CString eintrag;
            d.legendenAuswahl.GetLBText(i, eintrag);
            EXPECT_EQ(Utf8(eintrag), titel[i]);
        }
        EXPECT_EQ(d.legendenAuswahl.GetCurSel(), 0);
        for (int id : {int(Dlg::IdTabelleAnzeigen), int(Dlg::IdLegendeAnzeigen)}) {
            auto* knopf = static_cast<CButton*>(d.GetDlgItem(id));
            ASSERT_NE(knopf, nullptr);
            EXPECT_EQ(knopf->GetIcon(), PellionKnopfBild(Dlg::kAnzeigenBild)) << id;
            // The comparison above would also hold if both pictures were missing, so the icon is
            // checked for null separately.
            EXPECT_NE(knopf->GetIcon(), nullptr);
        }
        EXPECT_FALSE(d.tabelleGebaut);
        EXPECT_FALSE(d.legendeGebaut);
        ASSERT_GT(facettatest::RenderPicture(d, "pellion-statistik-tabelle.png"), 0u);
        QImage gelesen(QString::fromStdString(Utf8(facettatest::PicturePath("pellion-statistik-tabelle.png"))));
        ASSERT_FALSE(gelesen.isNull());
        // Every second pixel in both directions is sampled. An empty or plainly filled picture
        // would have very few colours, so more than three show that controls were painted.
        std::set<QRgb> farben;
        for (int y = 0; y < gelesen.height(); y += 2)
            for (int x = 0; x < gelesen.width(); x += 2)
                farben.insert(gelesen.pixel(x, y));
        EXPECT_GT(farben.size(), 3u) << "the dialog is drawn";
        Klicken(IDOK);
    }});
    EXPECT_EQ(gelaufen, 1u);
    EXPECT_FALSE(Dialog().GetSafeHwnd());
    // Nothing assigned: OK built nothing.
    EXPECT_FALSE(Dialog().tabelleGebaut);
    EXPECT_FALSE(Dialog().legendeGebaut);
}

TEST_P(StatistikTabellenDialog, SpeaksEnglishInAnEnglishSession) {
    // The sheet already exists from the German set-up. The switch works because the dialog loads
    // its texts when it is opened, which happens only in Modal.
    platform::SetResourceLanguage(MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT));
    const char* const kaesten[Dlg::kSpalten] = {"Name",    "Type",          "Test bench", "Test step",
                                                "Channel", "Location",      "Instrument", "Parameter",
                                                "Average", "Standard dev.", "Minimum",    "Maximum"};
    const size_t gelaufen = Modal({[&] {
        Dlg& d = Dialog();
        CString caption;
        d.GetWindowText(caption);
        EXPECT_EQ(Utf8(caption), "Statistics Wizard: Table and Caption");
        for (int i = 0; i < Dlg::kSpalten; ++i)
            EXPECT_EQ(Utf8(facettatest::ControlText(d, Dlg::kSpaltenIds[i])), kaesten[i]) << i;
        EXPECT_EQ(Utf8(facettatest::ControlText(d, Dlg::IdSpaltenGruppe)), "Table columns");
        EXPECT_EQ(Utf8(facettatest::ControlText(d, Dlg::IdLegendenGruppe)), "Caption");
        // The explanatory sentence is searched among the texts of all child windows, so the test
        // needs no control id for it.
        std::set<std::string> texte;
        for (CWnd* kind = d.GetWindow(GW_CHILD); kind != nullptr; kind = kind->GetWindow(GW_HWNDNEXT)) {
            CString t;
            kind->GetWindowText(t);
            texte.insert(Utf8(t));
        }
        EXPECT_EQ(texte.count("For captions, use the following table column:"), 1u);
        Klicken(IDOK);
    }});
    EXPECT_EQ(gelaufen, 1u);
}

TEST_P(StatistikTabellenDialog, EveryColumnChoiceGivesTheTableTheReaderFindsInTheRows) {
    Zuordnen(CStatistikWizardDaten::BoxTabelle, keys);
    Zuordnen(CStatistikWizardDaten::BoxTabelle, text);
    // Neighbouring cases differ in mask or heading, and the first differs from the stored 0x301
    // with heading. Waehlen therefore clicks at least once per case, which the check for an
    // unbuilt table relies on. 0x0FF takes the eight text columns alone, 0xC06 takes type, bench,
    // minimum and maximum.
    struct Fall {
        int maske;
        bool kopf;
    } const faelle[] = {{0x301, false}, {0x301, true},  {0xFFF, true}, {0x0FF, false}, {0xC06, true},
                        {0x001, true},  {0x100, false}, {0x0F8, true}, {0xD01, false}};
    // What one case left behind. Each build overwrites the modules, so their content is copied
    // here and judged after the dialog has closed.
    struct Gesehen {
        CString text;
        Schluessel schluessel;
        int absetzen;
        CString kopfzeile;
    };
    std::vector<Gesehen> gesehen;
    std::vector<std::function<void()>> schritte;
    for (const Fall& f : faelle)
        schritte.push_back([&, f] {
            Waehlen(f.maske, f.kopf);
            EXPECT_FALSE(Dialog().tabelleGebaut);
            EXPECT_EQ(m_blatt->daten.optionen.spalten, f.maske) << "a click packs the mask";
            Klicken(Dlg::IdTabelleAnzeigen);
            EXPECT_TRUE(Dialog().tabelleGebaut);
            gesehen.push_back({text->GetTextStr(), SchluesselVon(*keys), keys->SetOffRows(), Dialog().kopfzeile});
        });
    schritte.push_back([&] { Klicken(IDOK); });
    // Nine cases and the closing OK make ten steps.
    EXPECT_EQ(Modal(schritte), std::size(faelle) + 1);
    ASSERT_EQ(gesehen.size(), std::size(faelle));
    const size_t gezeigt = Gezeigte().size();
    for (size_t i = 0; i < gesehen.size(); ++i) {
        const Fall& f = faelle[i];
        SCOPED_TRACE(std::to_string(f.maske) + (f.kopf ? " with heading" : ""));
        const std::vector<S> zeilen = Lesen(gesehen[i].text, f.maske, f.kopf);
        ASSERT_EQ(zeilen.size(), gezeigt) << "one line per shown characteristic";
        EXPECT_EQ(gesehen[i].schluessel, TabellenSchluessel(gesehen[i].text, f.kopf));
        // Just the heading is set off from the rows below it, hence one row with a heading and
        // none without.
        EXPECT_EQ(gesehen[i].absetzen, f.kopf ? 1 : 0);
        const std::string kopf = Utf8(gesehen[i].kopfzeile);
        if (f.kopf) {
            // One character more than the heading is compared, so that the line break must follow
            // directly and the heading's padding has to agree as well.
            EXPECT_EQ(kopf + "\n", Utf8(gesehen[i].text).substr(0, kopf.size() + 1));
        } else {
            EXPECT_TRUE(kopf.empty());
        }
    }
    // The hidden one has the longest name: the name column is as wide as it, though no line is.
    const std::string erste = Utf8(gesehen[0].text).substr(0, Utf8(gesehen[0].text).find('\n'));
    // "Pegel unbekannt" has 15 characters, and one blank separates the columns, which makes 16:
    // "Pegel" followed by 11 blanks.
    EXPECT_EQ(erste.substr(0, 16), "Pegel           ");
    // The plot is no text box: its assignment went on the first build.
    Zuordnen(CStatistikWizardDaten::BoxTabelle, plot);
    // Called without an open dialog. Three modules are assigned at this point, and the build drops
    // the plot, which leaves two.
    Dialog().TabelleAktualisieren();
    EXPECT_EQ(m_blatt->daten.DatenBox(CStatistikWizardDaten::BoxTabelle).graphZuordnungen.GetCount(), 2);
}

TEST_P(StatistikTabellenDialog, OKRebuildsWhatChangedAndASwitchedOffTableIsTriedAgain) {
    Zuordnen(CStatistikWizardDaten::BoxTabelle, text);
    Zuordnen(CStatistikWizardDaten::BoxLegende, keys);
    // Unticking the standard deviation alone: OK builds the table without it.
    Modal({[&] { Ankreuzen(Dlg::kSpaltenIds[9]); }, [&] { Klicken(IDOK); }});
    // 0x301 without bit 9 (0x200) is 0x101, name and mean.
    EXPECT_EQ(m_blatt->daten.optionen.spalten, 0x101);
    ASSERT_EQ(Lesen(text->GetTextStr(), 0x101, true).size(), Gezeigte().size());
    // The name column is 16 wide as in the rows, so "Bezeichnung" is followed by 5 blanks;
    // "Mittelwert" keeps its one separating blank.
    EXPECT_EQ(Utf8(Dialog().kopfzeile), "Bezeichnung     Mittelwert ");
    EXPECT_EQ(SchluesselVon(*keys), Legende(0)) << "the legend was built at OK too";

    // Built and unchanged: OK leaves the modules alone.
    Modal({[&] { Klicken(Dlg::IdTabelleAnzeigen); },
           [&] {
               // The text serves as a marker: a build at OK would overwrite it.
               text->SetTextStr(L"vorher");
               Klicken(IDOK);
           }});
    EXPECT_EQ(Utf8(text->GetTextStr()), "vorher");

    // The heading switch and the legend column count as changes: OK builds again.
    Modal({[&] { Klicken(Dlg::IdTabelleAnzeigen); }, [&] { Klicken(Dlg::IdLegendeAnzeigen); },
           [&] {
               // Both were built in the steps before, so only these two changes can make OK build
               // again. The new heading state and legend column show in the modules afterwards.
               Ankreuzen(Dlg::IdKopf);
               LegendeWaehlen(4);
               Klicken(IDOK);
           }});
    EXPECT_EQ(m_blatt->daten.optionen.ueberschrift, 0);
    EXPECT_EQ(m_blatt->daten.optionen.legendenSpalte, 4);
    ASSERT_EQ(Lesen(text->GetTextStr(), 0x101, false).size(), Gezeigte().size());
    EXPECT_EQ(SchluesselVon(*keys), Legende(4));

    // The table switched off: "Anzeigen" changes nothing and leaves it unbuilt, so OK tries again.
    m_blatt->daten.optionen.tabelle = 0;
    text->SetTextStr(L"vorher");
    Modal({[&] {
               // Bit 10, the minimum, turns 0x101 into 0x501. This change marks the table as
               // unbuilt, and the click on the button must not mark it as built while the table is
               // off.
               Ankreuzen(Dlg::kSpaltenIds[10]);
               Klicken(Dlg::IdTabelleAnzeigen);
               EXPECT_FALSE(Dialog().tabelleGebaut);
               EXPECT_EQ(Utf8(text->GetTextStr()), "vorher");
           },
           [&] {
               // Switched on again directly in the options, without a click in the dialog. That OK
               // builds now shows that it goes by the unbuilt state left from the step before.
               m_blatt->daten.optionen.tabelle = 1;
               Klicken(IDOK);
           }});
    EXPECT_TRUE(Dialog().tabelleGebaut);
    ASSERT_EQ(Lesen(text->GetTextStr(), 0x501, false).size(), Gezeigte().size());
}

TEST_P(StatistikTabellenDialog, TheLegendNamesByTheChosenColumnWithLimitKeysAndDropsPlainTextBoxes) {
    Zuordnen(CStatistikWizardDaten::BoxLegende, keys);
    Zuordnen(CStatistikWizardDaten::BoxLegende, text);
    std::vector<Schluessel> gesehen;
    std::vector<std::function<void()>> schritte;
    // spalte is captured by value because the steps run in Modal, after this loop has ended. The
    // references captured beside it stay valid, as Modal returns before they go out of scope.
    for (int spalte = 0; spalte < Dlg::kLegendenSpalten; ++spalte)
        schritte.push_back([&, spalte] {
            LegendeWaehlen(spalte);
            Klicken(Dlg::IdLegendeAnzeigen);
            EXPECT_EQ(m_blatt->daten.optionen.legendenSpalte, spalte);
            EXPECT_EQ(Utf8(Dialog().LegendenText(m_blatt->daten.kennwerte.front())), Legende(spalte).front().first);
            gesehen.push_back(SchluesselVon(*keys));
        });
    schritte.push_back([&] { Klicken(IDOK); });
    Modal(schritte);
    ASSERT_EQ(gesehen.size(), size_t(Dlg::kLegendenSpalten));
    for (int spalte = 0; spalte < Dlg::kLegendenSpalten; ++spalte)
        EXPECT_EQ(gesehen[size_t(spalte)], Legende(spalte)) << spalte;
    // "Pegel" has limit colour 2: its second key; "Pegel G-100" (0) and "Pegel EOL 1" (-1) none.
    EXPECT_EQ(gesehen[0][0], (std::pair<std::string, int>{"Pegel", 5}));
    EXPECT_EQ(gesehen[0][1], (std::pair<std::string, int>{"Pegel (lim)", 2}));
    EXPECT_EQ(gesehen[0][2], (std::pair<std::string, int>{"Pegel G-100", 6}));
    EXPECT_EQ(gesehen[0][3], (std::pair<std::string, int>{"Pegel EOL 1", 7}));
    // A text box is no key text box: its legend assignment went, and it got no text.
    EXPECT_EQ(m_blatt->daten.DatenBox(CStatistikWizardDaten::BoxLegende).graphZuordnungen.GetCount(), 1);
    EXPECT_TRUE(text->GetTextStr().IsEmpty());
    // Any other legend column names nothing.
    m_blatt->daten.optionen.legendenSpalte = 8;
    EXPECT_EQ(Utf8(Dialog().LegendenText(m_blatt->daten.kennwerte.front())), "-");
}

TEST_P(StatistikTabellenDialog, CancelOnlyClosesTheClickedChoiceAndTheBuiltTextsStay) {
    Zuordnen(CStatistikWizardDaten::BoxTabelle, text);
    Zuordnen(CStatistikWizardDaten::BoxLegende, keys);
    // Set directly in the options while no dialog exists, so the ticks checked in the first step
    // prove that the dialog reads the stored choice when it opens. 0x30F is bits 0 to 3, 8 and 9.
    m_blatt->daten.optionen.spalten = 0x30F;
    m_blatt->daten.optionen.ueberschrift = 0;
    m_blatt->daten.optionen.legendenSpalte = 3;
    // Leaving the pre-evaluation page with Next builds both from the stored choice.
    Dialog().TabelleAktualisieren();
    const CString vorherText = text->GetTextStr();
    ASSERT_EQ(Lesen(vorherText, 0x30F, false).size(), Gezeigte().size());
    ASSERT_EQ(SchluesselVon(*keys), Legende(3));
    CString gebaut;
    Modal({[&] {
               EXPECT_TRUE(Angekreuzt(Dlg::kSpaltenIds[3]));
               EXPECT_FALSE(Angekreuzt(Dlg::IdKopf));
               EXPECT_EQ(Dialog().legendenAuswahl.GetCurSel(), 3);
               // From 0x30F this takes two clicks, for bits 10 and 11, and one for the heading.
               Waehlen(0xF0F, true);
               LegendeWaehlen(6);
               Klicken(Dlg::IdTabelleAnzeigen);
               Klicken(Dlg::IdLegendeAnzeigen);
               gebaut = text->GetTextStr();
               EXPECT_NE(gebaut, vorherText);
               EXPECT_EQ(SchluesselVon(*keys), Legende(6));
           },
           [&] { Dialog().SendMessage(WM_COMMAND, IDCANCEL, 0); }});
    EXPECT_FALSE(Dialog().GetSafeHwnd());
    // Cancel takes nothing back: the clicks wrote to the options at once, and these values outlive
    // the window.
    EXPECT_EQ(m_blatt->daten.optionen.spalten, 0xF0F);
    EXPECT_EQ(m_blatt->daten.optionen.ueberschrift, 1);
    EXPECT_EQ(m_blatt->daten.optionen.legendenSpalte, 6);
    EXPECT_EQ(Utf8(text->GetTextStr()), Utf8(gebaut));
    EXPECT_EQ(SchluesselVon(*keys), Legende(6));
    // A click without building: the choice is taken, the text waits for the next build.
    text->SetTextStr(L"vorher");
    Modal({[&] { Waehlen(0x001, false); }, [&] { Dialog().SendMessage(WM_COMMAND, IDCANCEL, 0); }});
    EXPECT_EQ(m_blatt->daten.optionen.spalten, 0x001);
    EXPECT_EQ(Utf8(text->GetTextStr()), "vorher");
    EXPECT_FALSE(Dialog().tabelleGebaut);
}

TEST_P(StatistikTabellenDialog, TheChoiceIsStoredAndAFreshSheetShowsAndUsesIt) {
    Modal({[&] {
               Waehlen(0x50F, false);
               LegendeWaehlen(4);
           },
           [&] { Klicken(IDOK); }});
    // The choice reaches the sea when the wizard ends, so this call has to come before the entry
    // is read.
    m_blatt->AssistentBeenden();
    CString zeile;
    ASSERT_TRUE(m_sea.HasEntry(L"StatistikWizard-Tabellenspalten"));
    m_sea.GetLine(L"StatistikWizard-Tabellenspalten", zeile);
    // The line holds mask, heading switch and legend column, separated by blanks. 0x50F is 1295 in
    // decimal, so the text is "1295 0 4".
    EXPECT_EQ(Utf8(zeile), std::to_string(0x50F) + " 0 4");

    // A fresh sheet reads it; Next builds the table from it before the dialog was ever opened.
    m_blatt.reset();
    m_blatt = BlattOeffnen();
    ASSERT_NE(m_blatt, nullptr);
    EXPECT_EQ(m_blatt->daten.optionen.spalten, 0x50F);
    // The new sheet has neither characteristics nor assignments, so the run and both calls of
    // Zuordnen are repeated before anything is built.
    Lauf(*m_blatt);
    Zuordnen(CStatistikWizardDaten::BoxTabelle, text);
    Zuordnen(CStatistikWizardDaten::BoxLegende, keys);
    Dialog().TabelleAktualisieren();
    ASSERT_EQ(Lesen(text->GetTextStr(), 0x50F, false).size(), Gezeigte().size());
    EXPECT_EQ(SchluesselVon(*keys), Legende(4));
    Modal({[&] {
               for (int i = 0; i < Dlg::kSpalten; ++i)
                   EXPECT_EQ(Angekreuzt(Dlg::kSpaltenIds[i]), ((0x50F >> i) & 1) != 0) << i;
               EXPECT_FALSE(Angekreuzt(Dlg::IdKopf));
               EXPECT_EQ(Dialog().legendenAuswahl.GetCurSel(), 4);
           },
           [&] { Dialog().SendMessage(WM_COMMAND, IDCANCEL, 0); }});
    // Opening the dialog and cancelling it without a click leaves the stored choice as it was.
    EXPECT_EQ(m_blatt->daten.optionen.spalten, 0x50F);
}

// Runs each test once per backend; GetParam in SetUp selects the SQL dialect of the fixture
// script.
INSTANTIATE_TEST_SUITE_P(Backends, StatistikTabellenDialog, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                             // The name becomes the test's suffix instead of a bare index, which
                             // makes it possible to filter by backend.
                             return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
                         });

}  // namespace statistik_tabelle_dialog_tests
