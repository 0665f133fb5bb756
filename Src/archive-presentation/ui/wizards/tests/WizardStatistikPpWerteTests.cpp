// The statistics wizard's pre-evaluation page and its choice of graphic modules offscreen, over
// the protocol rows of the statistics tests' script (statistics_fixture.py, which gives count,
// extremes, mean and σ by numpy and scipy from the same rows), on a presentation with two layout
// pages: the list against the script, the colour boxes drawn, check marks, colour choices, Next
// with and without modules, the switches, assignments through the real assignment dialog and
// the settings read back by a separate reader.

#include "archive-presentation/data-boxes/DatenBox.h"
#include "archive-presentation/layouts/GtrArPrLayouts.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"
#include "archive-presentation/statistics/StatistikWizardDaten.h"
#include "archive-presentation/ui/PellionUiLibrary.h"
#include "archive-presentation/ui/layouts/GraphikZuordnenDialog.h"
#include "archive-presentation/ui/wizards/WizardStatistikPS.h"
#include "production-database/ui/HolletUiLibrary.h"

#include "dialog-toolkit/ui/Farbtabellen.h"
#include "graphic-modules/GSigCurvePlot.h"
#include "graphic-modules/GTextBox.h"
#include "graphic-modules/LayoutViewContainer.h"
#include "module-framework/CommandDispatcher.h"
#include "production-database/TemporaryTable.h"

#include "StatistikTestHilfen.h"

#include "FacettaTestSupport.h"
#include "../../../tests/PellionTestSupport.h"
#include "SearchTestSupport.h"
#include "SeaTestSupport.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/CodePage.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/testing/Processes.h"
#include "platform/testing/BuildPaths.h"
#include "platform/ui/Dc.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/GdiClasses.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace statistik_werte_seite_tests {

using holletest::Backend;
using platform::testing::ShellQuoted;
using Seite = CWizardStatistikPpWerte;
using Grafik = CWizardStatistikPpGrafik;
using Daten = CStatistikWizardDaten;
using S = std::vector<std::string>;

// Both ids belong to buttons of the sheet window, not of a page, so the tests click them through
// m_blatt whichever page is active.
constexpr int kZurueck = 0x3023, kWeiter = 0x3024;

// The expected values here are narrow strings, so texts from the windows are turned to UTF-8
// before comparing. It also lets gtest print them readably when a check fails.
std::string Utf8(const CString& text) { return platform::WideToUtf8(text.GetString()); }

// The number of fields is not checked here. Both callers assert it before they index into the
// result.
S Split(const std::string& line, char sep) { return statistiktest::Felder(line, sep, true); }

S Fixture(const std::string& arguments) {
    return statistiktest::SkriptZeilen(platform::testing::TreePath(PELLION_STATISTICS_FIXTURE), arguments);
}

std::string F52(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%5.2f", v);
    return text;
}

// Takes the colour apart by channel, because a COLORREF keeps red in its lowest byte while
// QColor's packed form keeps blue there.
QColor Q(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// Fixture with a filled database, a presentation of two layout pages and an open statistics sheet,
// set up anew for each test. Tests declared on this class run once per database backend; those on
// the derived class run on one. The helpers act through clicks and window messages where a user
// would, and touch m_blatt->daten directly only to prepare or inspect a state.
class StatistikWerteSeite : public holletest::SearchTest {
protected:
    // The steps build on each other: database rows, layout files, presentation, sheet,
    // characteristics. A failed ASSERT_ leaves SetUp at once and gtest then skips the test body
    // but still calls TearDown, so TearDown may meet members that are still null.
    void SetUp() override {
        HolletTest::SetUp();
        // A failed ASSERT_ in the base's SetUp ends only that function. Without this check the
        // setup would go on without its database.
        if (HasFatalFailure())
            return;
        facettatest::StartWindowsAndSeas();
        // Fixed to English because tests compare window titles such as "Statistics Wizard: Table
        // and Caption" literally.
        platform::SetResourceLanguage(MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT));
        // Answers every message box with OK, so none waits for a user, and keeps its text for the
        // tests that expect none. The lambda captures this and must therefore not outlive the
        // fixture.
        m_vorher = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT) {
            boxen.push_back(Utf8(text));
            return IDOK;
        });
        const std::string backend = GetParam() == Backend::Sqlite ? "sqlite" : "postgres";
        const std::string script = (m_database.Folder().Path() / "statistics.sql").string();
        std::string output;
        // On SQLite in one transaction: a commit per row takes seconds.
        const std::string machen = "/usr/bin/python3 " +
                                   ShellQuoted(platform::testing::TreePath(PELLION_STATISTICS_FIXTURE)) + " make " +
                                   backend;
        // The braces make one command of the three, so the redirection takes BEGIN, the rows and
        // COMMIT into the same script file. Without them only the last echo would be redirected.
        ASSERT_EQ(platform::testing::RunCommand(
                      (GetParam() == Backend::Sqlite ? "{ echo 'BEGIN;'; " + machen + "; echo 'COMMIT;'; }" : machen) +
                          " > " + ShellQuoted(script),
                      output),
                  0)
            << output;
        RunScript(script);

        // Two layout pages: a plot and a text box on the first, a text box on the second.
        const auto ordner = m_database.Folder().Path();
        // The layout names "Motor 0" and "Motor 1" come back later as the first half of assignment
        // texts such as "Motor 0 / Zeitplot".
        for (int i = 0; i < 2; ++i) {
            const std::string name = "L" + std::to_string(i) + ".sea";
            seatest::WriteBytes(CString((ordner / name).c_str()),
                                seatest::SeaText({"LayoutName: \"Motor " + std::to_string(i) + "\""}));
            // Only the bare file name goes into the list; the folder is handed to
            // AttachApplicationSea below. Both lines must be there before the presentation starts,
            // or the count of two pages fails.
            m_sea.AddListLine(L"ArchivPresent-LayoutListe", CString(name.c_str()));
        }
        m_modul = std::make_unique<CGtrArchivPresent>();
        m_modul->ConnectCommandDispatcher(&m_dispatcher);
        m_modul->AttachApplicationSea(&m_sea, CString(ordner.c_str()));
        m_modul->Create(L"ArchivPresent", nullptr);
        CGtrArPrLayouts* layouts = m_modul->LayoutSeite();
        ASSERT_NE(layouts, nullptr);
        ASSERT_EQ(layouts->AnzahlSeiten(), 2);
        // Modules are made by class name and come back as a general type. The casts yield null if
        // the name led to another class, which the assertions below catch before a test uses the
        // pointers.
        plot = dynamic_cast<CGSigCurvePlot*>(
            layouts->SeiteAn(0)->CreateSubModule(L"CGSigCurvePlot", L"Zeitplot", L"Zeitplot", 12));
        text = dynamic_cast<CGTextBox*>(layouts->SeiteAn(0)->CreateSubModule(L"CGTextBox", L"Text", L"Text", 12));
        text2 = dynamic_cast<CGTextBox*>(layouts->SeiteAn(1)->CreateSubModule(L"CGTextBox", L"Notiz", L"Notiz", 12));
        ASSERT_NE(plot, nullptr);
        ASSERT_NE(text, nullptr);
        ASSERT_NE(text2, nullptr);

        // The order matters: wizard mode and the binding to the presentation come before Create,
        // because the windows are built from them. The assertion on See() confirms that the sheet
        // works on this fixture's m_sea, the one the tests change and save.
        m_blatt = std::make_unique<CWizardStatistikPS>(L"Statistik");
        m_blatt->SetWizardMode();
        m_blatt->Anbinden(m_modul.get(), nullptr);
        ASSERT_EQ(m_blatt->daten.See(), &m_sea);
        // Supplies the rows to evaluate without a search: idents 1 to 1000, with their number as
        // the result. The batch inserter lives until the lambda ends and so spans all the
        // AddNewRow calls.
        m_blatt->daten.DatenbankAnbinden(m_settings, [](CTemporaryTable& tabelle) {
            CDatabaseTableAccessor::CBatchInserter stapel(tabelle);
            for (long ident = 1; ident <= 1000; ++ident)
                tabelle.AddNewRow(ident);
            return 1000;
        });
        // MFC looks for dialog templates in the current resource handle, so the library holding
        // the sheet's pages is made current while the windows are created, and the former handle
        // is put back afterwards.
        HINSTANCE const vorher = AfxGetResourceHandle();
        AfxSetResourceHandle(PellionUiDLL.hResource);
        ASSERT_TRUE(m_blatt->Create(AfxGetMainWnd()));
        AfxSetResourceHandle(vorher);
        m_blatt->AssistentNeustarten();
        // Delivers messages posted during creation, so a test starts from a settled window.
        platform::ui::PumpPending();
        // The script's characteristics, in its order.
        for (const std::string& line : Fixture("characteristics")) {
            // Field 0 is the name, 1 to 5 go into the CQuinterMFC, 6 and 7 are the two filters and
            // 8 is the limit colour. The characteristics are added after the sheet has started,
            // since starting it fills the list from the stored settings.
            const S f = Split(line, '|');
            ASSERT_EQ(f.size(), 9u) << line;
            auto w = [](const std::string& s) { return CString(platform::Utf8ToWide(s).c_str()); };
            CStatistikKennwert c(CQuinterMFC(w(f[1]), w(f[2]), w(f[3]), w(f[4]), w(f[5]), L""));
            c.name = w(f[0]);
            c.typFilter = w(f[6]);
            c.pruefstandFilter = w(f[7]);
            c.SetGrenzenFarbe(std::stoi(f[8]));
            // kennwerte is a std::list, so an element keeps its address when others are added. The
            // rows of the list control and the references held by tests depend on that.
            m_blatt->daten.kennwerte.push_back(c);
            // Kept in the script's order and in UTF-8, as arguments for later script calls and for
            // the sorted comparison.
            namen.push_back(f[0]);
        }
    }
    // The sheet goes first because it was bound to the presentation by a plain pointer. The
    // message box hook stays until both are gone and the pending messages are delivered, so a box
    // raised while closing is still answered.
    void TearDown() override {
        m_blatt.reset();
        m_modul.reset();
        platform::ui::PumpPending();
        platform::SetMessageBoxHook(m_vorher);
        platform::SetResourceLanguage(0);
    }

    Seite& Page() { return m_blatt->werteSeite; }
    Grafik& Dialog() { return m_blatt->grafikDialog; }
    CXListCtrl& Liste() { return Page().liste; }

    // Next on the data page: the run, then this page.
    void Auswerten() {
        // Needs the data page to be active, as it is after SetUp. A failed ASSERT_ leaves only
        // this helper, and the calling test goes on.
        ASSERT_TRUE(facettatest::ClickControl(*m_blatt, kWeiter));
        ASSERT_EQ(m_blatt->GetActivePage(), &Page());
    }
    // Rows are sorted by name, so their numbers do not follow the script and tests look them up
    // here. Equal names give the first row; an unknown name gives -1, which is no valid row.
    int Zeile(const std::string& name) {
        for (int z = 0; z < Liste().GetItemCount(); ++z)
            if (Utf8(Liste().GetItemText(z, 0)) == name)
                return z;
        return -1;
    }
    // Returns a reference into the std::list, valid until that element is removed or the list is
    // cleared. It throws on an unknown name because ASSERT_ cannot be used in a function that
    // returns a value; gtest reports the exception as a failure.
    CStatistikKennwert& Kennwert(const std::string& name) {
        for (CStatistikKennwert& c : m_blatt->daten.kennwerte)
            if (Utf8(c.name) == name)
                return c;
        throw std::runtime_error("no characteristic " + name);
    }
    // A real click into a cell of the list.
    void ZelleKlicken(int zeile, int spalte) {
        // The click lands in the middle of the cell, in the list's own client coordinates. In
        // column 0 it toggles the check mark, which is why tests that only want to select a row
        // click into another column.
        CRect r;
        ASSERT_TRUE(Liste().GetSubItemRect(zeile, spalte, LVIR_BOUNDS, r));
        platform::ui::SendClick(Liste().m_hWnd, r.CenterPoint().x, r.CenterPoint().y);
        platform::ui::PumpPending();
    }
    // The user picks an item of a colour box.
    void FarbeWaehlen(int id, int index) {
        // A disabled box could not be used by a user, so the helper insists on an enabled one: a
        // row must have been selected first.
        auto* kombi = static_cast<CComboBox*>(Page().GetDlgItem(id));
        ASSERT_NE(kombi, nullptr);
        ASSERT_TRUE(kombi->IsWindowEnabled());
        kombi->SetCurSel(index);
        // SetCurSel changes the item without notifying the parent. The page would not learn of the
        // choice unless CBN_SELCHANGE is sent by hand.
        Page().SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(kombi->m_hWnd));
        platform::ui::PumpPending();
    }
    // Makes an assignment without the dialog, in the two halves it consists of: the box's map gets
    // the module under its position code, and the module gets the box as a user. Different modules
    // add up in one box; the same module again replaces its own entry. GraphZuordnungenLoesen is
    // what tests call to empty a box.
    void Zuordnen(Daten::Box box, CGraphMod* modul) {
        CDatenBox& b = m_blatt->daten.DatenBox(box);
        b.graphZuordnungen.SetAt(m_modul->LayoutWurzel()->SubModules().ModulePositionCode(modul), modul);
        modul->RegisterGraphModUser(&b);
    }
    // Each call also checks that the text is black. If the cell has no colours the failure is
    // recorded and black is returned.
    COLORREF Hintergrund(int zeile, int spalte) {
        COLORREF vorne = 0, hinten = 0;
        EXPECT_TRUE(Liste().GetItemColors(zeile, spalte, vorne, hinten));
        EXPECT_EQ(vorne, RGB(0, 0, 0)) << "black text";
        return hinten;
    }
    bool Frei(CWnd& fenster, int id) { return facettatest::ControlEnabled(fenster, id); }
    // A real click on a check box's box (its text ends before the control does).
    static bool Ankreuzen(CWnd& fenster, int id) {
        CWnd* schalter = fenster.GetDlgItem(id);
        if (schalter == nullptr)
            return false;
        CRect r;
        schalter->GetClientRect(&r);
        // Six pixels from the left edge, at half the height, hits the box itself.
        platform::ui::SendClick(schalter->m_hWnd, 6, r.CenterPoint().y);
        platform::ui::PumpPending();
        return true;
    }
    // Writes m_sea to a file and reads that file with a reader that shares nothing with the sheet,
    // so a test sees what was really stored. Only entries beginning with "StatistikWizard" are
    // returned, by name, each with its fields.
    pelliontest::Eintraege Gespeichert() {
        // The layout list served the presentation's start only (its lines are file names).
        m_sea.Delete(L"ArchivPresent-LayoutListe");
        const auto pfad = m_database.Folder().Path() / "wizard.sea";
        EXPECT_TRUE(m_sea.SaveAs(pfad.wstring().c_str()));
        return pelliontest::MitPraefix(pelliontest::SeeLesen(CString(pfad.wstring().c_str())), "StatistikWizard");
    }

    // Members are destroyed from the last to the first, so the sheet would go before the
    // presentation, and the presentation before the sea and dispatcher it was given. TearDown
    // keeps the same order; new members should respect it.
    CCommandDispatcher m_dispatcher;
    CResourceSea m_sea;
    std::unique_ptr<CGtrArchivPresent> m_modul;
    std::unique_ptr<CWizardStatistikPS> m_blatt;
    // The three modules sit on the layout pages and are not deleted by the fixture, so they must
    // not be used once m_modul is reset.
    CGSigCurvePlot* plot = nullptr;
    CGTextBox* text = nullptr;
    CGTextBox* text2 = nullptr;
    S namen;
    // Texts of the message boxes raised so far. Tests that count them clear the vector first or
    // rely on its being empty after SetUp.
    S boxen;

private:
    platform::MessageBoxHook m_vorher;
};

// The window tests run on SQLite only: the run is the same on both servers.
class StatistikWerteFenster : public StatistikWerteSeite {
protected:
    // Opens the selection from the page's button and runs the steps in it; the number that ran.
    size_t ImDialog(std::vector<std::function<void()>> schritte) {
        m_blatt->SetActivePage(&Page());
        return facettatest::DuringModal([&] { ASSERT_TRUE(facettatest::ClickControl(Page(), Seite::IdGrafik)); },
                                        std::move(schritte));
    }
};

TEST_P(StatistikWerteSeite, TheListShowsEveryCharacteristicWithTheScriptsNumbersSortedByName) {
    Auswerten();
    std::string alle;
    for (const std::string& n : namen)
        alle += " " + ShellQuoted(n);
    // Quoting keeps a name with a blank together as one argument. The answer has one line per name
    // plus a closing line, which is dropped before the loop.
    S stats = Fixture("stats" + alle);
    ASSERT_EQ(stats.size(), namen.size() + 1);
    stats.pop_back();
    ASSERT_EQ(Liste().GetItemCount(), int(namen.size()));
    ASSERT_EQ(Liste().GetColumnCount(), int(Seite::SpaltenAnzahl));
    // Sorted by name, code unit by code unit.
    S sortiert = namen;
    // Sorts UTF-8 bytes, which is the order of code points and agrees with UTF-16 order within the
    // basic plane. Capital letters therefore come before small ones.
    std::sort(sortiert.begin(), sortiert.end());
    for (int z = 0; z < Liste().GetItemCount(); ++z)
        EXPECT_EQ(Utf8(Liste().GetItemText(z, 0)), sortiert[size_t(z)]) << z;
    for (const std::string& zeile : stats) {
        const S f = Split(zeile, '|');
        ASSERT_EQ(f.size(), 9u) << zeile;
        const int z = Zeile(f[0]);
        ASSERT_GE(z, 0) << f[0];
        const CStatistikKennwert& c = Kennwert(f[0]);
        // Compares the address, not the contents: the row must point at the element in
        // daten.kennwerte itself, so that a choice on the page reaches it.
        EXPECT_EQ(Liste().GetItemDataPtr(z), &c);
        const int n = std::stoi(f[1]);
        EXPECT_EQ(Utf8(Liste().GetItemText(z, Seite::SpalteAnzahl)), std::to_string(n)) << f[0];
        // A number cell: the list's float format of the script's value.
        auto zahl = [&](int spalte, const std::string& erwartet) {
            const double wert = std::stod(erwartet);
            const std::string gezeigt = Utf8(Liste().GetItemText(z, spalte));
            // The number is checked with a tolerance first: 0.0051 covers rounding to two
            // decimals, and the relative part covers float's roughly seven digits. For a value of
            // 250000 that allows about 0.255.
            EXPECT_NEAR(std::stod(gezeigt), wert, 0.0051 + 1e-6 * std::fabs(wert)) << f[0] << " column " << spalte;
            // The exact text goes through float as the list does. 1234567.80 becomes 1234567.75 as
            // a float, so "1234567.75" is expected there and not "1234567.80".
            EXPECT_EQ(gezeigt, F52(double(float(wert)))) << f[0] << " column " << spalte;
        };
        // With no values only the name and the count 0 are shown, and everything from the minimum
        // on is blank.
        if (n == 0) {
            for (int s = Seite::SpalteMinimum; s < Seite::SpaltenAnzahl; ++s)
                EXPECT_EQ(Utf8(Liste().GetItemText(z, s)), "") << f[0] << " column " << s;
        } else {
            zahl(Seite::SpalteMinimum, f[2]);
            zahl(Seite::SpalteMaximum, f[3]);
            EXPECT_EQ(Utf8(Liste().GetItemText(z, Seite::SpalteEinheit)), f[6]) << f[0];
        }
        // A single value has extremes and a unit, but a standard deviation needs two. The columns
        // from the mean to the end, colours included, stay blank.
        if (n == 1) {
            for (int s = Seite::SpalteMittelwert; s < Seite::SpaltenAnzahl; ++s)
                EXPECT_EQ(Utf8(Liste().GetItemText(z, s)), "") << f[0] << " column " << s;
        }
        if (n >= 2) {
            zahl(Seite::SpalteMittelwert, f[4]);
            zahl(Seite::SpalteStdAbw, f[5]);
            // SetUp sets the limit colour only, so the value colour is still 0 for every
            // characteristic.
            EXPECT_EQ(Utf8(Liste().GetItemText(z, Seite::SpalteFarbe)), "0");
            EXPECT_EQ(Hintergrund(z, Seite::SpalteFarbe), COLORREF(Farbtabellen::JorvelFarbe(0)));
            const int grenze = c.GrenzenFarbe();
            // A limit colour below 1 means that no limits are drawn, shown as "--" on white. From
            // 1 on the cell shows the number on the colour it stands for.
            if (grenze < 1) {
                EXPECT_EQ(Utf8(Liste().GetItemText(z, Seite::SpalteGrenze)), "--") << f[0];
                EXPECT_EQ(Hintergrund(z, Seite::SpalteGrenze), RGB(255, 255, 255)) << f[0];
            } else {
                EXPECT_EQ(Utf8(Liste().GetItemText(z, Seite::SpalteGrenze)), std::to_string(grenze)) << f[0];
                EXPECT_EQ(Hintergrund(z, Seite::SpalteGrenze), COLORREF(Farbtabellen::JorvelFarbe(grenze))) << f[0];
            }
        }
        // The run hid what has fewer than two values; the check box shows the flag.
        EXPECT_EQ(Liste().GetCheckbox(z, 0), n >= 2 ? 1 : 0) << f[0];
    }
    // Makes sure the loop met at least one row with limits; otherwise the branch for coloured
    // limit cells might never have been tested.
    EXPECT_EQ(Utf8(Liste().GetItemText(Zeile("Pegel"), Seite::SpalteGrenze)), "2") << "the one with limit colour 2";
    const auto bild = m_database.Folder().Path() / "vorauswertung.png";
    // The picture is kept for looking at. The test only demands that it was written and can be
    // loaded.
    EXPECT_TRUE(platform::ui::RenderToPng(*m_blatt, bild.wstring().c_str()));
    EXPECT_FALSE(QImage(QString::fromStdString(bild.string())).isNull());
}

TEST_P(StatistikWerteFenster, EqualNamesStandNextToEachOtherTheLaterFirst) {
    std::list<CStatistikKennwert>& kennwerte = m_blatt->daten.kennwerte;
    kennwerte.clear();
    for (const wchar_t* name : {L"Beta", L"alpha", L"Beta", L"Alpha", L"Beta"})
        kennwerte.emplace_back().name = name;
    // Addresses are collected once the list is complete. They are needed because three of the five
    // names are equal and cannot tell the elements apart.
    std::vector<CStatistikKennwert*> reihe;
    for (CStatistikKennwert& c : kennwerte)
        reihe.push_back(&c);
    // Activating the page fills the list from kennwerte. Going there directly, without Next,
    // avoids a run.
    m_blatt->SetActivePage(&Page());
    ASSERT_EQ(Liste().GetItemCount(), 5);
    // Worked through: "Alpha" is element 3; the three "Beta" are 4, 2 and 0, the latest added
    // first; "alpha" is element 1 and comes last because small letters sort after capitals.
    const std::vector<const void*> erwartet = {reihe[3], reihe[4], reihe[2], reihe[0], reihe[1]};
    for (int z = 0; z < 5; ++z)
        EXPECT_EQ(Liste().GetItemDataPtr(z), erwartet[size_t(z)]) << z;
    // Nothing was run: count 0 and nothing further.
    EXPECT_EQ(Utf8(Liste().GetItemText(0, Seite::SpalteAnzahl)), "0");
    EXPECT_EQ(Utf8(Liste().GetItemText(0, Seite::SpalteMinimum)), "");
}

TEST_P(StatistikWerteFenster, CheckMarksShowOnlyValidCharacteristicsWhenThePageIsLeft) {
    // Rows with fewer than two values start unticked and the others ticked. Only the unticked ones
    // are clicked below, since a click toggles.
    Auswerten();
    // Every row ticked by a click on its box, then "Pegel" unticked again.
    for (int z = 0; z < Liste().GetItemCount(); ++z)
        if (Liste().GetCheckbox(z, 0) == 0)
            ZelleKlicken(z, 0);
    for (int z = 0; z < Liste().GetItemCount(); ++z)
        ASSERT_EQ(Liste().GetCheckbox(z, 0), 1) << z;
    ZelleKlicken(Zeile("Pegel"), 0);
    // The box is already unticked here while the flag is still set, and "Einer" is ticked while
    // its flag is still clear. The page keeps the marks in the list until it is left.
    EXPECT_TRUE(Kennwert("Pegel").gezeigt) << "the marks act when the page is left";
    EXPECT_FALSE(Kennwert("Einer").gezeigt);
    // Back counts as leaving the page just as Next does, and it needs no graphic modules.
    ASSERT_TRUE(facettatest::ClickControl(*m_blatt, kZurueck));
    ASSERT_EQ(m_blatt->GetActivePage(), &m_blatt->datenSeite);
    for (const CStatistikKennwert& c : m_blatt->daten.kennwerte) {
        // Expects a tick on an invalid characteristic to have no effect: "Einer" and "Keiner" were
        // ticked above and must still not be shown.
        const bool erwartet = c.gueltig && Utf8(c.name) != "Pegel";
        EXPECT_EQ(c.gezeigt, erwartet) << Utf8(c.name);
    }
    // The script has to supply invalid and valid characteristics, or the loop above would say
    // nothing about ticking an invalid one.
    EXPECT_FALSE(Kennwert("Einer").gueltig);
    EXPECT_FALSE(Kennwert("Keiner").gueltig);
    EXPECT_TRUE(Kennwert("Zwei").gueltig);
}

TEST_P(StatistikWerteFenster, AClickedRowsColoursGoToTheBoxesAndAChoiceToTheCharacteristic) {
    Auswerten();
    // Without a selected row there is nothing to colour, so both boxes and their labels are
    // disabled.
    for (int id : {Seite::IdWerteFarbe, Seite::IdGrenzenFarbe, Seite::IdWerteFarbeText, Seite::IdGrenzenFarbeText})
        EXPECT_FALSE(Frei(Page(), id)) << id;
    const int pegel = Zeile("Pegel");
    ZelleKlicken(pegel, Seite::SpalteMittelwert);
    ASSERT_EQ(Liste().GetSelectedItem(), pegel);
    for (int id : {Seite::IdWerteFarbe, Seite::IdGrenzenFarbe, Seite::IdWerteFarbeText, Seite::IdGrenzenFarbeText})
        EXPECT_TRUE(Frei(Page(), id)) << id;
    EXPECT_EQ(Page().werteFarbe.GetCurSel(), 0);
    // 2 is the limit colour the script gives "Pegel", so the boxes took over this row's values.
    EXPECT_EQ(Page().grenzenFarbe.GetCurSel(), 2);
    EXPECT_EQ(Page().grenzenFarbeWahl, 2);

    FarbeWaehlen(Seite::IdWerteFarbe, 7);
    CStatistikKennwert& c = Kennwert("Pegel");
    // One choice has to arrive in several places: in the characteristic, in both of its value
    // curves, by time and by index, and in the list cell.
    EXPECT_EQ(c.WerteFarbe(), 7);
    ASSERT_TRUE(c.werteZeit);
    EXPECT_EQ(c.werteZeit->Color(), 7);
    EXPECT_EQ(c.werteIndex->Color(), 7);
    EXPECT_EQ(Utf8(Liste().GetItemText(pegel, Seite::SpalteFarbe)), "7");
    EXPECT_EQ(Hintergrund(pegel, Seite::SpalteFarbe), COLORREF(Farbtabellen::JorvelFarbe(7)));
    EXPECT_EQ(Liste().GetSelectedItem(), -1) << "the choice clears the selection";
    EXPECT_EQ(Page().werteFarbeWahl, 7);

    // Limit item 0: no limits, "--" on white.
    ZelleKlicken(pegel, Seite::SpalteMittelwert);
    EXPECT_EQ(Page().werteFarbe.GetCurSel(), 7);
    FarbeWaehlen(Seite::IdGrenzenFarbe, 0);
    EXPECT_EQ(c.GrenzenFarbe(), 0);
    EXPECT_EQ(c.grenzenZeit->Color(), 0);
    EXPECT_EQ(Utf8(Liste().GetItemText(pegel, Seite::SpalteGrenze)), "--");
    EXPECT_EQ(Hintergrund(pegel, Seite::SpalteGrenze), RGB(255, 255, 255));
    ZelleKlicken(pegel, Seite::SpalteMittelwert);
    // 28 is the last of the 29 items, the upper end of the valid range.
    FarbeWaehlen(Seite::IdGrenzenFarbe, 28);
    EXPECT_EQ(c.GrenzenFarbe(), 28);
    EXPECT_EQ(Utf8(Liste().GetItemText(pegel, Seite::SpalteGrenze)), "28");
    EXPECT_EQ(Hintergrund(pegel, Seite::SpalteGrenze), COLORREF(Farbtabellen::JorvelFarbe(28)));

    // The closed value box shows the chosen row's colour.
    ZelleKlicken(Zeile("Lager"), Seite::SpalteMittelwert);
    FarbeWaehlen(Seite::IdWerteFarbe, 4);
    ZelleKlicken(Zeile("Lager"), Seite::SpalteMittelwert);
    const auto datei = m_database.Folder().Path() / "farben.png";
    ASSERT_TRUE(platform::ui::RenderToPng(Page(), datei.wstring().c_str()));
    const QImage bild(QString::fromStdString(datei.string()));
    ASSERT_FALSE(bild.isNull());
    CRect kasten;
    Page().werteFarbe.GetWindowRect(&kasten);
    // The picture starts at the page's client origin while GetWindowRect gives screen coordinates.
    // The pixel read is 8 to the right of the box's left edge at half its height, inside the
    // colour field.
    Page().ScreenToClient(&kasten);
    EXPECT_EQ(bild.pixelColor(kasten.left + 8, kasten.top + kasten.Height() / 2), Q(Farbtabellen::JorvelFarbe(4)));

    // A click that leaves no row selected disables the boxes again (the list's own
    // notification: a click beside the rows sends none offscreen).
    Liste().SetNoSelection();
    NMITEMACTIVATE klick{};
    klick.hdr.hwndFrom = Liste().m_hWnd;
    klick.hdr.idFrom = UINT_PTR(Seite::IdListe);
    klick.hdr.code = NM_CLICK;
    klick.iItem = -1;
    Page().SendMessage(WM_NOTIFY, WPARAM(Seite::IdListe), reinterpret_cast<LPARAM>(&klick));
    platform::ui::PumpPending();
    EXPECT_EQ(Liste().GetSelectedItem(), -1);
    for (int id : {Seite::IdWerteFarbe, Seite::IdGrenzenFarbe, Seite::IdWerteFarbeText, Seite::IdGrenzenFarbeText})
        EXPECT_FALSE(Frei(Page(), id)) << id;
}

// Stored settings may carry any index: the page shows it on white and reads nothing past its table.
TEST_P(StatistikWerteFenster, ColourIndicesOutsideTheTableAreShownOnWhite) {
    Auswerten();
    // Leaves the page, so that activating it again below rebuilds the rows from the changed
    // characteristics.
    ASSERT_TRUE(facettatest::ClickControl(*m_blatt, kZurueck));
    CStatistikKennwert& lager = Kennwert("Lager");
    // The table has entries 0 to 28. 250 and 100000 lie above it and -3 below, so both ends of the
    // range check are covered, for value and limit colours.
    lager.SetWerteFarbe(250);
    lager.SetGrenzenFarbe(100000);
    Kennwert("Zwei").SetWerteFarbe(-3);
    m_blatt->SetActivePage(&Page());
    const int z = Zeile("Lager");
    EXPECT_EQ(Utf8(Liste().GetItemText(z, Seite::SpalteFarbe)), "250");
    EXPECT_EQ(Hintergrund(z, Seite::SpalteFarbe), RGB(255, 255, 255));
    EXPECT_EQ(Utf8(Liste().GetItemText(z, Seite::SpalteGrenze)), "100000");
    EXPECT_EQ(Hintergrund(z, Seite::SpalteGrenze), RGB(255, 255, 255));
    EXPECT_EQ(Utf8(Liste().GetItemText(Zeile("Zwei"), Seite::SpalteFarbe)), "-3");
    EXPECT_EQ(Hintergrund(Zeile("Zwei"), Seite::SpalteFarbe), RGB(255, 255, 255));
    // The boxes then show no item; a choice still works.
    ZelleKlicken(z, Seite::SpalteMittelwert);
    // -1 is the combo box's answer for no selection. The stored index must not be forced into the
    // nearest item.
    EXPECT_EQ(Page().werteFarbe.GetCurSel(), -1);
    EXPECT_EQ(Page().grenzenFarbe.GetCurSel(), -1);
    FarbeWaehlen(Seite::IdWerteFarbe, 3);
    EXPECT_EQ(lager.WerteFarbe(), 3);
    // A choice in one box must write only its own colour; the unusual limit index stays as it was
    // stored.
    EXPECT_EQ(lager.GrenzenFarbe(), 100000) << "untouched";
}

TEST_P(StatistikWerteFenster, TheBoxesOfferTwentyNineColoursAndTheLimitsBoxACrossForNone) {
    m_blatt->SetActivePage(&Page());
    for (CComboBox* kombi : {&Page().werteFarbe, &Page().grenzenFarbe}) {
        ASSERT_EQ(kombi->GetCount(), 29);
        for (int i = 0; i < 29; ++i) {
            CString t;
            kombi->GetLBText(i, t);
            // The item text is the index in three digits, "000" to "028".
            char erwartet[8];
            std::snprintf(erwartet, sizeof erwartet, "%03d", i);
            EXPECT_EQ(Utf8(t), erwartet);
        }
    }
    EXPECT_EQ(Page().farbAnzahl, 29);
    for (int i = 0; i < 29; ++i)
        EXPECT_EQ(Page().farbTabelle[i], COLORREF(Farbtabellen::JorvelFarbe(i))) << i;
    // The array is larger than the number of colours. The entries behind farbAnzahl stay 0, so a
    // read past the valid range would show up as black.
    for (int i = 29; i < Seite::kTabellenGroesse; ++i)
        EXPECT_EQ(Page().farbTabelle[i], COLORREF(0)) << i;
    // The owner-draw handlers are called directly with hand-made structures, so the results do not
    // depend on a dropped-down list being on the screen.
    MEASUREITEMSTRUCT mass{};
    Page().OnMeasureItem(Seite::IdWerteFarbe, &mass);
    EXPECT_EQ(mass.itemWidth, 30u);
    EXPECT_EQ(mass.itemHeight, 14u);

    // Items 0 to 29 of both boxes drawn into a picture: values left, limits right.
    constexpr int kBreite = 30, kHoehe = 14, kRechts = 40, kZeilen = 30;
    // Marks the pixels nobody has drawn on. It must differ from black, from white and from every
    // table colour, or the checks for untouched pixels would lose their meaning.
    constexpr COLORREF kGrund = RGB(90, 91, 92);
    CDC speicher;
    ASSERT_TRUE(speicher.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&speicher, kRechts + kBreite, kHoehe * kZeilen));
    CBitmap* alt = speicher.SelectObject(&bitmap);
    speicher.FillSolidRect(0, 0, kRechts + kBreite, kHoehe * kZeilen, kGrund);
    for (int i = 0; i < kZeilen; ++i)
        for (auto [id, x] : {std::pair{int(Seite::IdWerteFarbe), 0}, std::pair{int(Seite::IdGrenzenFarbe), kRechts}}) {
            DRAWITEMSTRUCT eintrag{};
            eintrag.CtlType = ODT_COMBOBOX;
            eintrag.CtlID = UINT(id);
            eintrag.itemID = UINT(i);
            eintrag.itemAction = ODA_DRAWENTIRE;
            eintrag.hDC = speicher.m_hDC;
            // Item i takes the rows from 14*i up to but not including 14*(i+1). Item 3 of the
            // limits box, for example, covers x 40 to 69 and y 42 to 55.
            eintrag.rcItem = RECT{x, i * kHoehe, x + kBreite, (i + 1) * kHoehe};
            Page().OnDrawItem(id, &eintrag);
        }
    QImage bild(kRechts + kBreite, kHoehe * kZeilen, QImage::Format_RGB32);
    // Copied pixel by pixel into a QImage, so that the checks below read colours in one way and
    // the same picture can be saved.
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x)
            bild.setPixelColor(x, y, Q(speicher.GetPixel(x, y)));
    // The bitmap is declared after the device context and so destroyed before it. It must no
    // longer be selected by then, and the context is used again further down.
    speicher.SelectObject(alt);
    const auto datei = m_database.Folder().Path() / "farbkaesten.png";
    EXPECT_TRUE(bild.save(QString::fromStdString(datei.string())));

    auto punkt = [&](int x, int y) { return bild.pixelColor(x, y); };
    for (int i = 0; i < 29; ++i) {
        const QColor farbe = Q(Farbtabellen::JorvelFarbe(i));
        const int y = i * kHoehe;
        // Filled inside, the outer pixel ring left alone.
        EXPECT_EQ(punkt(1, y + 1), farbe) << i;
        EXPECT_EQ(punkt(kBreite - 2, y + kHoehe - 2), farbe) << i;
        EXPECT_EQ(punkt(15, y + 7), farbe) << i;
        EXPECT_EQ(punkt(0, y + 7), Q(kGrund)) << i;
        EXPECT_EQ(punkt(kBreite - 1, y + 7), Q(kGrund)) << i;
        // Item 0 of the limits box is left out because it shows the cross, which is checked
        // separately.
        if (i > 0) {
            EXPECT_EQ(punkt(kRechts + 1, y + 1), farbe) << i;
            EXPECT_EQ(punkt(kRechts + 15, y + 7), farbe) << i;
        }
    }
    // Limit item 0: white with both diagonals in black.
    int schwarz = 0, weiss = 0;
    for (int y = 1; y < kHoehe - 1; ++y)
        for (int x = kRechts + 1; x < kRechts + kBreite - 1; ++x) {
            const QColor c = punkt(x, y);
            schwarz += c == QColor(0, 0, 0);
            weiss += c == QColor(255, 255, 255);
        }
    // The inside of an item is 28 by 12, so 336 pixels must be either black or white. Any other
    // colour, such as a remnant of the background, makes the sum too small.
    EXPECT_EQ(schwarz + weiss, (kBreite - 2) * (kHoehe - 2)) << "black and white only";
    // The item is wider than high, so a diagonal has one pixel per column: 28 each, 56 for both.
    // The margin of 4 allows for shared pixels at the crossing and for the ends, which gives 52 to
    // 60.
    EXPECT_GE(schwarz, 2 * (kBreite - 2) - 4) << "two diagonals";
    EXPECT_LE(schwarz, 2 * (kBreite - 2) + 4);
    // The diagonals run from corner to corner (a pixel of black next to each).
    auto schwarzNahe = [&](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (punkt(x + dx, y + dy) == QColor(0, 0, 0))
                    return true;
        return false;
    };
    EXPECT_TRUE(schwarzNahe(kRechts + 1, 1)) << "top left corner";
    EXPECT_TRUE(schwarzNahe(kRechts + kBreite - 2, kHoehe - 2)) << "bottom right corner";
    EXPECT_TRUE(schwarzNahe(kRechts + 1, kHoehe - 2)) << "bottom left corner";
    EXPECT_TRUE(schwarzNahe(kRechts + kBreite - 2, 1)) << "top right corner";
    EXPECT_TRUE(schwarzNahe(kRechts + 15, 7)) << "the crossing";
    // These two points lie between the diagonals, above the crossing and to its left. They would
    // be black if the item were filled or framed instead of crossed.
    EXPECT_EQ(punkt(kRechts + 15, 2), QColor(255, 255, 255));
    EXPECT_EQ(punkt(kRechts + 3, 7), QColor(255, 255, 255));
    // Item 29 lies past the table: not drawn.
    for (int x : {1, 15, kRechts + 1, kRechts + 15})
        EXPECT_EQ(punkt(x, 29 * kHoehe + 7), Q(kGrund)) << x;

    // The focus rectangle: drawn for a change of focus only, and never round item 29. Counted
    // as changed pixels of the item's outer ring.
    struct Fokusfall {
        UINT item;
        UINT aktion;
        bool rahmen;
    };
    // All four cases carry the same state ODS_FOCUS, so the outcome can depend only on the action
    // and the item. Focus drawn on any action would fail cases two and three.
    for (Fokusfall const fall : {Fokusfall{3, ODA_DRAWENTIRE | ODA_FOCUS, true}, Fokusfall{3, ODA_DRAWENTIRE, false},
                                 Fokusfall{3, ODA_SELECT, false}, Fokusfall{29, ODA_DRAWENTIRE | ODA_FOCUS, false}}) {
        CBitmap ring;
        ASSERT_TRUE(ring.CreateCompatibleBitmap(&speicher, kBreite, kHoehe));
        CBitmap* vorher = speicher.SelectObject(&ring);
        // A fresh, evenly filled bitmap for each case, so every changed pixel comes from this one
        // call.
        speicher.FillSolidRect(0, 0, kBreite, kHoehe, kGrund);
        DRAWITEMSTRUCT eintrag{};
        eintrag.CtlType = ODT_COMBOBOX;
        eintrag.CtlID = UINT(Seite::IdWerteFarbe);
        eintrag.itemID = fall.item;
        eintrag.itemAction = fall.aktion;
        eintrag.itemState = ODS_FOCUS;
        eintrag.hDC = speicher.m_hDC;
        eintrag.rcItem = RECT{0, 0, kBreite, kHoehe};
        Page().OnDrawItem(Seite::IdWerteFarbe, &eintrag);
        int geaendert = 0;
        // Filling an item leaves its outer ring alone, as checked above, so a change in the top or
        // bottom row can only be the focus rectangle. It may be dotted, hence any number above 0
        // counts.
        for (int x = 0; x < kBreite; ++x)
            geaendert += (speicher.GetPixel(x, 0) != kGrund) + (speicher.GetPixel(x, kHoehe - 1) != kGrund);
        // The small bitmap is destroyed at the end of this round and must be out of the device
        // context before that.
        speicher.SelectObject(vorher);
        EXPECT_EQ(geaendert > 0, fall.rahmen) << fall.item << " " << fall.aktion << " " << geaendert;
    }
}

TEST_P(StatistikWerteFenster, NextAsksForGraphicModulesOnlyWhenNoSwitchedOnOutputHasOne) {
    Auswerten();
    // From here on boxen holds only what pressing Next raises, which the last line expects to be
    // nothing.
    boxen.clear();
    // None assigned: the selection opens; the test answers it with OK.
    size_t schritte =
        facettatest::DuringModal([&] { ASSERT_TRUE(facettatest::ClickControl(*m_blatt, kWeiter)); }, {[&] {
                                     CWnd* aktiv = CWnd::FromHandle(::GetActiveWindow());
                                     ASSERT_NE(aktiv, nullptr);
                                     EXPECT_EQ(aktiv->m_hWnd, Dialog().m_hWnd);
                                     CString titel;
                                     aktiv->GetWindowText(titel);
                                     EXPECT_EQ(Utf8(titel), "Statistics Wizard: Choose Graphic Modules");
                                     EXPECT_TRUE(facettatest::ClickControl(Dialog(), IDOK));
                                 }});
    EXPECT_EQ(schritte, 1u);
    // Answering with OK is enough to go on, even though no module was chosen in the dialog.
    EXPECT_EQ(m_blatt->GetActivePage(), &m_blatt->darstellungSeite);
    EXPECT_EQ(Dialog().GetSafeHwnd(), nullptr);

    // A table module assigned: Next goes straight on (no step runs, nothing stays open).
    ASSERT_TRUE(facettatest::ClickControl(*m_blatt, kZurueck));
    ASSERT_EQ(m_blatt->GetActivePage(), &Page());
    Zuordnen(Daten::BoxTabelle, text);
    // Reset by hand, so that finding it true afterwards proves that this press of Next built the
    // table.
    m_blatt->tabelleDialog.tabelleGebaut = false;
    schritte = facettatest::DuringModal([&] { ASSERT_TRUE(facettatest::ClickControl(*m_blatt, kWeiter)); }, {});
    // No steps were passed and none ran; reaching the next page shows that no dialog held up the
    // click.
    EXPECT_EQ(schritte, 0u);
    EXPECT_EQ(m_blatt->GetActivePage(), &m_blatt->darstellungSeite);
    EXPECT_TRUE(m_blatt->tabelleDialog.tabelleGebaut) << "Next rebuilds the table for its module";

    // Only a legend module, or the table switched off: asked again.
    ASSERT_TRUE(facettatest::ClickControl(*m_blatt, kZurueck));
    // The table still has its module, but its output is switched off, and a legend alone does not
    // count. That leaves no output with a module.
    m_blatt->daten.optionen.tabelle = 0;
    Zuordnen(Daten::BoxLegende, text2);
    schritte = facettatest::DuringModal([&] { ASSERT_TRUE(facettatest::ClickControl(*m_blatt, kWeiter)); },
                                        {[&] { EXPECT_TRUE(facettatest::ClickControl(Dialog(), IDOK)); }});
    EXPECT_EQ(schritte, 1u);
    EXPECT_EQ(m_blatt->GetActivePage(), &m_blatt->darstellungSeite);
    EXPECT_TRUE(boxen.empty()) << boxen.size();
}

TEST_P(StatistikWerteFenster, TheButtonsNeedSavingAllowedAndNoGlobalWriteProtection) {
    // Covers all combinations of the saving entry (missing, 1, 0) with the write protection. A
    // missing entry behaves like 1, and either obstacle alone disables both buttons.
    struct Fall {
        int speichern;  // -1: not set
        int schutz;
        bool frei;
    } const faelle[] = {{-1, 0, true}, {1, 0, true}, {0, 0, false}, {1, 1, false}, {-1, 1, false}, {0, 1, false}};
    for (const Fall& f : faelle) {
        if (f.speichern < 0)
            m_sea.Delete(L"SaveWizardSettings");
        else
            m_sea.LookupSetInt(L"SaveWizardSettings", f.speichern);
        CSeaBase::MessagesSea()->LookupSetInt(L"GlobalerSchreibschutz", f.schutz);
        // Leaving and entering the page again makes it work out the state of its buttons from the
        // changed settings.
        m_blatt->SetActivePage(&m_blatt->datenSeite);
        m_blatt->SetActivePage(&Page());
        EXPECT_EQ(Frei(Page(), Seite::IdGrafik), f.frei) << f.speichern << " " << f.schutz;
        EXPECT_EQ(Frei(Page(), Seite::IdTabelle), f.frei) << f.speichern << " " << f.schutz;
        EXPECT_TRUE(Frei(Page(), Seite::IdExport));
    }
    // Protected, Next still asks for modules.
    const size_t schritte = facettatest::DuringModal([&] { ASSERT_TRUE(facettatest::ClickControl(*m_blatt, kWeiter)); },
                                                     {[&] { EXPECT_TRUE(facettatest::ClickControl(Dialog(), IDOK)); }});
    EXPECT_EQ(schritte, 1u);
    EXPECT_EQ(m_blatt->GetActivePage(), &m_blatt->darstellungSeite);
    // This sea is reached through a static function and not owned by the fixture, so the value
    // must be put back or later tests would run write-protected.
    CSeaBase::MessagesSea()->LookupSetInt(L"GlobalerSchreibschutz", 0);
}

// Template 3004 is also the database library's connection list: a sheet made while that library's
// resources are current still builds its own page.
TEST_P(StatistikWerteFenster, ThePageKeepsItsTemplateWhateverResourcesAreCurrentWhenTheSheetIsMade) {
    HINSTANCE const vorher = AfxGetResourceHandle();
    AfxSetResourceHandle(HolletUiDLL.hResource);
    // Confirms that the other library really has a template with this id. Without it the test
    // would pass without any chance of a mix-up.
    ASSERT_NE(platform::ui::FindDialogTemplate(Seite::kTemplateId), nullptr);
    // Only the constructor runs under the foreign resources; Create below runs under the right
    // ones. This isolates what the page fixes at construction.
    auto blatt = std::make_unique<CWizardStatistikPS>(L"Statistik");
    AfxSetResourceHandle(vorher);
    blatt->SetWizardMode();
    blatt->Anbinden(m_modul.get(), nullptr);
    AfxSetResourceHandle(PellionUiDLL.hResource);
    ASSERT_TRUE(blatt->Create(AfxGetMainWnd()));
    AfxSetResourceHandle(vorher);
    blatt->SetActivePage(&blatt->werteSeite);
    platform::ui::PumpPending();
    CWizardStatistikPpWerte& seite = blatt->werteSeite;
    ASSERT_NE(seite.GetSafeHwnd(), nullptr);
    // These controls exist in the page's own template, so finding all of them shows which template
    // was loaded.
    for (int id : {Seite::IdListe, Seite::IdWerteFarbe, Seite::IdGrenzenFarbe, Seite::IdExport, Seite::IdGrafik,
                   Seite::IdTabelle})
        EXPECT_NE(seite.GetDlgItem(id), nullptr) << id;
    EXPECT_EQ(seite.liste.GetColumnCount(), int(Seite::SpaltenAnzahl));
    EXPECT_EQ(seite.werteFarbe.GetCount(), 29);
    // The second sheet is bound to the same presentation as m_blatt and has to be gone before
    // TearDown resets it.
    blatt.reset();
    platform::ui::PumpPending();
}

TEST_P(StatistikWerteFenster, TableOutputOpensTheSheetsTableDialog) {
    m_blatt->SetActivePage(&Page());
    CString titel;
    size_t const schritte =
        facettatest::DuringModal([&] { ASSERT_TRUE(facettatest::ClickControl(Page(), Seite::IdTabelle)); }, {[&] {
                                     // The dialog itself: it may not be the active window yet.
                                     CWizardStatistikPpTabelle& dialog = m_blatt->tabelleDialog;
                                     ASSERT_NE(dialog.GetSafeHwnd(), nullptr);
                                     dialog.GetWindowText(titel);
                                     // Sent straight to the dialog as the OK command, which does
                                     // not depend on which window is active.
                                     dialog.SendMessage(WM_COMMAND, IDOK, 0);
                                 }});
    EXPECT_EQ(schritte, 1u);
    EXPECT_EQ(Utf8(titel), "Statistics Wizard: Table and Caption");
    EXPECT_EQ(m_blatt->tabelleDialog.GetSafeHwnd(), nullptr);
    EXPECT_TRUE(boxen.empty()) << boxen.size();
}

TEST_P(StatistikWerteFenster, EachSwitchGreysTheControlsOfItsOutputOnly) {
    // For each switch, aus lists the controls expected to be grey; every other control in alle
    // must stay usable. The cumulative distribution has no switch of its own and follows the
    // distribution, so that case has five controls.
    struct Fall {
        int schalter;
        std::vector<int> aus;
    } const faelle[] = {
        {Grafik::IdZeitreiheAn, {Grafik::IdZeitreihe, Grafik::IdZeitreiheWahl}},
        {Grafik::IdVerteilungAn,
         {Grafik::IdVerteilung, Grafik::IdVerteilungWahl, Grafik::IdSummenText, Grafik::IdSummen,
          Grafik::IdSummenWahl}},
        {Grafik::IdTabelleAn, {Grafik::IdTabelle, Grafik::IdTabelleWahl}},
        {Grafik::IdLegendeAn, {Grafik::IdLegende, Grafik::IdLegendeWahl}},
    };
    const std::vector<int> alle = {Grafik::IdZeitreihe,      Grafik::IdZeitreiheWahl, Grafik::IdVerteilung,
                                   Grafik::IdVerteilungWahl, Grafik::IdSummenText,    Grafik::IdSummen,
                                   Grafik::IdSummenWahl,     Grafik::IdTabelle,       Grafik::IdTabelleWahl,
                                   Grafik::IdLegende,        Grafik::IdLegendeWahl};
    const int schalter[] = {Grafik::IdZeitreiheAn, Grafik::IdVerteilungAn, Grafik::IdTabelleAn, Grafik::IdLegendeAn};
    for (const Fall& f : faelle) {
        // Starts each case from the default options, which have all four outputs on. Otherwise the
        // switch turned off in the case before would still be off.
        m_blatt->daten.optionen = Daten::Optionen{};
        const size_t gelaufen = ImDialog({[&] {
            Grafik& d = Dialog();
            for (int id : alle)
                EXPECT_TRUE(Frei(d, id)) << "all on: " << id;
            EXPECT_TRUE(Ankreuzen(d, f.schalter));
            EXPECT_EQ(d.IsDlgButtonChecked(f.schalter), 0u);
            for (int id : alle) {
                const bool aus = std::find(f.aus.begin(), f.aus.end(), id) != f.aus.end();
                EXPECT_EQ(Frei(d, id), !aus) << f.schalter << " " << id;
            }
            for (int id : schalter)
                EXPECT_TRUE(Frei(d, id)) << "check boxes stay enabled: " << id;
            if (f.schalter == Grafik::IdVerteilungAn) {
                const auto bild = m_database.Folder().Path() / "grafik-ohne-verteilung.png";
                EXPECT_TRUE(platform::ui::RenderToPng(d, bild.wstring().c_str()));
            }
            EXPECT_TRUE(facettatest::ClickControl(d, IDOK));
        }});
        EXPECT_EQ(gelaufen, 1u);
        // Read after the dialog was closed with OK, so this checks the way from the check box into
        // the options, where 0 is off and 1 is on.
        const Daten::Optionen& o = m_blatt->daten.optionen;
        EXPECT_EQ(o.zeitreihe, f.schalter == Grafik::IdZeitreiheAn ? 0 : 1);
        EXPECT_EQ(o.verteilung, f.schalter == Grafik::IdVerteilungAn ? 0 : 1);
        EXPECT_EQ(o.tabelle, f.schalter == Grafik::IdTabelleAn ? 0 : 1);
        EXPECT_EQ(o.legende, f.schalter == Grafik::IdLegendeAn ? 0 : 1);
    }
}

TEST_P(StatistikWerteFenster, HatZuordnungenCountsSwitchedOnOutputsButNotTheLegend) {
    struct Fall {
        std::vector<Daten::Box> boxen;
        Daten::Optionen schalter;
        bool erwartet;
    };
    // The arguments are in the order time series, distribution, table, legend; mit(1, 0, 1, 1)
    // switches off the distribution only.
    auto mit = [](int z, int v, int t, int l) {
        Daten::Optionen o;
        o.zeitreihe = z;
        o.verteilung = v;
        o.tabelle = t;
        o.legende = l;
        return o;
    };
    const Fall faelle[] = {
        {{}, mit(1, 1, 1, 1), false},
        {{Daten::BoxLegende}, mit(1, 1, 1, 1), false},
        {{Daten::BoxZeitreihe}, mit(1, 1, 1, 1), true},
        {{Daten::BoxZeitreihe}, mit(0, 1, 1, 1), false},
        {{Daten::BoxVerteilung}, mit(1, 1, 1, 1), true},
        {{Daten::BoxVerteilung}, mit(1, 0, 1, 1), false},
        {{Daten::BoxSummenverteilung}, mit(1, 1, 1, 1), true},
        {{Daten::BoxSummenverteilung}, mit(1, 0, 1, 1), false},
        {{Daten::BoxTabelle}, mit(1, 1, 1, 1), true},
        {{Daten::BoxTabelle}, mit(1, 1, 0, 1), false},
        {{Daten::BoxTabelle, Daten::BoxLegende}, mit(1, 1, 0, 1), false},
        {{Daten::BoxZeitreihe, Daten::BoxTabelle}, mit(0, 1, 1, 0), true},
    };
    // Indexed by Daten::Box, so the order must follow that enumeration: plots for the three
    // diagrams, text boxes for the table and the legend.
    CGraphMod* modul[Daten::BoxAnzahl] = {plot, plot, plot, text, text2};
    for (const Fall& f : faelle) {
        // Assignments outlive a case, so all boxes are emptied first; otherwise a module from an
        // earlier row could make the result true.
        for (int b = 0; b < Daten::BoxAnzahl; ++b)
            m_blatt->daten.DatenBox(Daten::Box(b)).GraphZuordnungenLoesen();
        for (Daten::Box b : f.boxen)
            Zuordnen(b, modul[b]);
        m_blatt->daten.optionen = f.schalter;
        std::string name;
        for (Daten::Box b : f.boxen)
            name += std::to_string(int(b)) + " ";
        // Asked of the dialog object without opening its window: the answer comes from the boxes
        // and the options alone.
        EXPECT_EQ(Dialog().HatZuordnungen(), f.erwartet)
            << name << f.schalter.zeitreihe << f.schalter.verteilung << f.schalter.tabelle << f.schalter.legende;
    }
}

TEST_P(StatistikWerteFenster, SelectAssignsModulesThroughTheAssignmentDialogAndTheTextsShowThem) {
    // Typed text is replaced by the assignment list.
    Zuordnen(Daten::BoxLegende, text2);
    Zuordnen(Daten::BoxLegende, text);
    EXPECT_FALSE(Dialog().HatZuordnungen());
    CGraphikZuordnenDialog* zuordnen = nullptr;
    std::vector<std::wstring> baum;
    const size_t gelaufen = ImDialog({[&] {
        Grafik& d = Dialog();
        EXPECT_EQ(Utf8(facettatest::ControlText(d, Grafik::IdZeitreihe)), "");
        const std::string legende = Utf8(facettatest::ControlText(d, Grafik::IdLegende));
        // The assignments come out of a hash map whose order is not fixed, so both sequences are
        // accepted.
        EXPECT_TRUE(legende == "Motor 0 / Text, Motor 1 / Notiz" || legende == "Motor 1 / Notiz, Motor 0 / Text")
            << legende;
        d.GetDlgItem(Grafik::IdZeitreihe)->SetWindowText(L"getippt");
        // "Select..." of the time series: the user picks the plot with ">>" and closes with OK.
        const size_t innen = facettatest::DuringModal(
            [&] { EXPECT_TRUE(facettatest::ClickControl(d, Grafik::IdZeitreiheWahl)); }, {[&] {
                zuordnen = dynamic_cast<CGraphikZuordnenDialog*>(CWnd::FromHandle(::GetActiveWindow()));
                ASSERT_NE(zuordnen, nullptr);
                CTreeCtrl& b = zuordnen->Baum();
                // Searches depth first through siblings and children and compares the module
                // pointer kept with each item, not the text. It is a std::function because a
                // lambda cannot call itself by name. The texts passed on the way are collected in
                // baum.
                std::function<HTREEITEM(HTREEITEM)> finden = [&](HTREEITEM ab) -> HTREEITEM {
                    for (HTREEITEM i = ab; i != nullptr; i = b.GetNextSiblingItem(i)) {
                        baum.emplace_back(b.GetItemText(i).GetString());
                        if (reinterpret_cast<CGraphMod const*>(b.GetItemData(i)) == plot)
                            return i;
                        if (HTREEITEM u = finden(b.GetChildItem(i)))
                            return u;
                    }
                    return nullptr;
                };
                HTREEITEM eintrag = finden(b.GetRootItem());
                ASSERT_NE(eintrag, nullptr) << "the plot is offered";
                b.SelectItem(eintrag);
                EXPECT_TRUE(facettatest::ClickControl(*zuordnen, CGraphikZuordnenDialog::IdHinzunehmen));
                EXPECT_EQ(zuordnen->Liste().GetCount(), 1);
                EXPECT_TRUE(facettatest::ClickControl(*zuordnen, IDOK));
            }});
        EXPECT_EQ(innen, 1u);
        EXPECT_EQ(Utf8(facettatest::ControlText(d, Grafik::IdZeitreihe)), "Motor 0 / Zeitplot");
        // The module must go only to the box whose button was pressed; the other diagrams stay
        // empty.
        EXPECT_EQ(Utf8(facettatest::ControlText(d, Grafik::IdVerteilung)), "");
        EXPECT_EQ(Utf8(facettatest::ControlText(d, Grafik::IdSummen)), "");
        const auto bild = m_database.Folder().Path() / "grafik-zugeordnet.png";
        EXPECT_TRUE(platform::ui::RenderToPng(d, bild.wstring().c_str()));
        EXPECT_TRUE(facettatest::ClickControl(d, IDOK));
    }});
    EXPECT_EQ(gelaufen, 1u);
    const CDatenBox& box = m_blatt->daten.DatenBox(Daten::BoxZeitreihe);
    // Checks the data behind the text: exactly one entry, and it leads to the plot itself.
    ASSERT_EQ(box.graphZuordnungen.GetCount(), 1);
    POSITION p = box.graphZuordnungen.GetStartPosition();
    CString code;
    void* wert = nullptr;
    box.graphZuordnungen.GetNextAssoc(p, code, wert);
    EXPECT_EQ(wert, static_cast<void*>(plot));
    EXPECT_TRUE(Dialog().HatZuordnungen());
    EXPECT_TRUE(m_blatt->daten.ZeitreiheAnzeigen());
    // A second opening rebuilds the texts from the boxes.
    ImDialog({[&] {
        EXPECT_EQ(Utf8(facettatest::ControlText(Dialog(), Grafik::IdZeitreihe)), "Motor 0 / Zeitplot");
        EXPECT_TRUE(facettatest::ClickControl(Dialog(), IDOK));
    }});
}

TEST_P(StatistikWerteFenster, EachSelectButtonOpensTheAssignmentForItsBoxOverTheLayoutRoot) {
    struct Fall {
        int knopf;
        Daten::Box box;
    } const faelle[] = {{Grafik::IdZeitreiheWahl, Daten::BoxZeitreihe},
                        {Grafik::IdVerteilungWahl, Daten::BoxVerteilung},
                        {Grafik::IdSummenWahl, Daten::BoxSummenverteilung},
                        {Grafik::IdTabelleWahl, Daten::BoxTabelle},
                        {Grafik::IdLegendeWahl, Daten::BoxLegende}};
    for (const Fall& f : faelle) {
        size_t innen = 0;
        ImDialog({[&] {
            innen = facettatest::DuringModal(
                [&] { EXPECT_TRUE(facettatest::ClickControl(Dialog(), f.knopf)); }, {[&] {
                    auto* zu = dynamic_cast<CGraphikZuordnenDialog*>(CWnd::FromHandle(::GetActiveWindow()));
                    ASSERT_NE(zu, nullptr) << f.knopf;
                    // Compares addresses, so a button connected to another box is noticed even
                    // though all the boxes are empty and would look alike.
                    EXPECT_EQ(zu->Zuordnung().Box(), &m_blatt->daten.DatenBox(f.box)) << f.knopf;
                    EXPECT_EQ(zu->Zuordnung().layoutWurzel, m_modul->LayoutWurzel()) << f.knopf;
                    // Cancel keeps the boxes unchanged, so each case starts without assignments
                    // from the one before.
                    zu->SendMessage(WM_COMMAND, IDCANCEL, 0);
                }});
            EXPECT_TRUE(facettatest::ClickControl(Dialog(), IDOK));
        }});
        EXPECT_EQ(innen, 1u) << f.knopf;
    }
}

TEST_P(StatistikWerteFenster, SwitchesColoursAndAssignmentsAreWrittenAndReadBack) {
    Auswerten();
    ZelleKlicken(Zeile("Lager"), Seite::SpalteMittelwert);
    FarbeWaehlen(Seite::IdWerteFarbe, 11);
    // Choosing the value colour cleared the selection and disabled the boxes, so the row is
    // clicked a second time before the limit colour.
    ZelleKlicken(Zeile("Lager"), Seite::SpalteMittelwert);
    FarbeWaehlen(Seite::IdGrenzenFarbe, 5);
    Zuordnen(Daten::BoxTabelle, text);
    ImDialog({[&] {
        // Both switches start on, so one click each turns them off.
        EXPECT_TRUE(Ankreuzen(Dialog(), Grafik::IdTabelleAn));
        EXPECT_TRUE(Ankreuzen(Dialog(), Grafik::IdLegendeAn));
        EXPECT_TRUE(facettatest::ClickControl(Dialog(), IDOK));
    }});
    // The settings are expected in the sea even though the sheet is closed with Cancel.
    ASSERT_TRUE(facettatest::ClickControl(*m_blatt, IDCANCEL));
    platform::ui::PumpPending();
    auto see = Gespeichert();
    // Stored in the order time series, distribution, table, legend.
    EXPECT_EQ(see["StatistikWizard-GrafikOptionen"], (S{"1", "1", "0", "0"}));
    bool gefunden = false;
    // The index in "StatistikWizard-Daten[...]" depends on the position of the characteristic, so
    // the entry is found by its first field, the name. Field 5 is the value colour and field 6 the
    // limit colour.
    for (const auto& [name, werte] : see)
        if (name.rfind("StatistikWizard-Daten[", 0) == 0 && !werte.empty() && werte[0] == "Lager") {
            gefunden = true;
            ASSERT_EQ(werte.size(), 7u);
            EXPECT_EQ(werte[5], "11");
            EXPECT_EQ(werte[6], "5");
        }
    EXPECT_TRUE(gefunden);
    EXPECT_FALSE(see["StatistikWizardTabelleGM-GraphZuordnungen[0]"].empty());

    // A new opening reads them: the switches in the dialog, the colours in the list.
    m_blatt->daten.optionen = Daten::Optionen{};
    m_blatt->daten.DatenBox(Daten::BoxTabelle).GraphZuordnungenLoesen();
    m_blatt->daten.kennwerte.clear();
    HINSTANCE const vorher = AfxGetResourceHandle();
    AfxSetResourceHandle(PellionUiDLL.hResource);
    // The same sheet object is opened a second time, again with its resource library made current
    // for the templates.
    ASSERT_TRUE(m_blatt->Create(AfxGetMainWnd()));
    AfxSetResourceHandle(vorher);
    m_blatt->AssistentNeustarten();
    platform::ui::PumpPending();
    EXPECT_EQ(m_blatt->daten.optionen.tabelle, 0);
    EXPECT_EQ(m_blatt->daten.optionen.legende, 0);
    EXPECT_EQ(Kennwert("Lager").WerteFarbe(), 11);
    EXPECT_EQ(Kennwert("Lager").GrenzenFarbe(), 5);
    EXPECT_EQ(m_blatt->daten.DatenBox(Daten::BoxTabelle).graphZuordnungen.GetCount(), 1);
    ImDialog({[&] {
        Grafik& d = Dialog();
        EXPECT_EQ(d.IsDlgButtonChecked(Grafik::IdTabelleAn), 0u);
        EXPECT_EQ(d.IsDlgButtonChecked(Grafik::IdLegendeAn), 0u);
        EXPECT_EQ(d.IsDlgButtonChecked(Grafik::IdZeitreiheAn), 1u);
        // A switched-off output keeps its assignment: the button is grey, but the text still names
        // the module.
        EXPECT_FALSE(Frei(d, Grafik::IdTabelleWahl));
        EXPECT_EQ(Utf8(facettatest::ControlText(d, Grafik::IdTabelle)), "Motor 0 / Text");
        EXPECT_TRUE(facettatest::ClickControl(d, IDOK));
    }});
    const int lager = Zeile("Lager");
    ASSERT_GE(lager, 0);
    // Definitions and colours are stored, results are not. The count stays 0 until the next run.
    EXPECT_EQ(Utf8(Liste().GetItemText(lager, Seite::SpalteAnzahl)), "0") << "read back, not yet run";
}

// The suffix appears in the test names, so a run can be filtered by backend, and gtest demands
// that it be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Backends, StatistikWerteSeite, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                             return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
                         });
INSTANTIATE_TEST_SUITE_P(Sqlite, StatistikWerteFenster, ::testing::Values(Backend::Sqlite),
                         [](const ::testing::TestParamInfo<Backend>&) { return "Sqlite"; });

}  // namespace statistik_werte_seite_tests
