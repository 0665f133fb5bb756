// The statistics wizard's data page offscreen on SQLite and PostgreSQL, over protocol rows a
// Python script writes (statistik_daten_fixture.py gives the choices, narrowed values and
// marks from the same rows): real clicks on the buttons, cells and headers, typed names; the
// stored parameter sets read from the saved sea by a separate reader (read_sea.py).

#include "archive-presentation/statistics/StatistikExport.h"
#include "archive-presentation/statistics/StatistikWizardDaten.h"
#include "archive-presentation/ui/PellionUiLibrary.h"
#include "archive-presentation/ui/wizards/WizardStatistikPS.h"

#include "dialog-toolkit/ui/XListCtrlEditors.h"
#include "production-database/TemporaryTable.h"

#include "StatistikTestHilfen.h"

#include "FacettaTestSupport.h"
#include "../../../tests/PellionTestSupport.h"
#include "SearchTestSupport.h"

#include "Bellcove/ResourceSea.h"

#include "platform/core/CodePage.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/testing/Processes.h"
#include "platform/testing/BuildPaths.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace statistik_daten_seite_tests {

using holletest::Backend;
using platform::testing::ShellQuoted;
using Seite = CWizardStatistikPpDaten;
using S = std::vector<std::string>;

// Dialog texts are wide, while the script's lines and most expected literals are narrow UTF-8, so
// texts pass through here before they are compared.
std::string Utf8(const CString& text) { return platform::WideToUtf8(text.GetString()); }

S Split(const std::string& line, char sep) { return statistiktest::Felder(line, sep); }

// The arguments are handed on as one string. A caller whose values may hold a star or other
// special characters quotes each one itself, as the marks test does with ShellQuoted.
S Fixture(const std::string& arguments) {
    return statistiktest::SkriptZeilen(platform::testing::TreePath(PELLION_STATISTIK_DATEN_FIXTURE), arguments);
}

// A map as the script prints it: id=name entries.
std::string Karte(const std::map<int, CString>& karte) {
    // The entry with id -1, the "*" choice, is left out because the script does not print it. {-1:
    // "*", 4: "RMS"} becomes "4=RMS"; further entries follow after a tab, in the order of their
    // ids.
    std::string out;
    for (const auto& [id, name] : karte)
        if (id >= 0)
            out += (out.empty() ? "" : "\t") + std::to_string(id) + "=" + Utf8(name);
    return out;
}

// Pumps messages up to 200 times with 5 ms between, so it gives up after about a second. The
// condition is tested after each pump, and false means it did not come true in time; the caller
// has to check that.
bool PumpUntil(const std::function<bool()>& fertig) {
    for (int i = 0; i < 200; ++i) {
        platform::ui::PumpPending();
        if (fertig())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// Opens the wizard on its data page over the script's rows for each test, with six measurements
// selected. The helpers drive the page through its window as a user would, and the tests then
// compare the page, the characteristics behind it and the saved sea.
class StatistikDatenSeite : public holletest::SearchTest {
protected:
    void SetUp() override {
        HolletTest::SetUp();
        // A failed ASSERT_ in the base's SetUp ends that function alone, so the failure is looked
        // up here before anything builds on the database.
        if (HasFatalFailure())
            return;
        facettatest::StartWindowsAndSeas();
        platform::SetResourceLanguage(MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT));
        // Takes the place of the real message box: the text is kept in boxen and OK is answered at
        // once, so a message cannot stop the test in a modal loop.
        m_vorher = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT) {
            boxen.push_back(Utf8(text));
            return IDOK;
        });
        // The SQL goes through a file in the test's own folder. Both paths are quoted because the
        // shell that does the redirection would split them at a blank.
        const std::string script = (m_database.Folder().Path() / "daten.sql").string();
        std::string output;
        ASSERT_EQ(platform::testing::RunCommand(
                      "/usr/bin/python3 " + ShellQuoted(platform::testing::TreePath(PELLION_STATISTIK_DATEN_FIXTURE)) +
                          " make > " + ShellQuoted(script),
                      output),
                  0)
            << output;
        RunScript(script);
        m_blatt = std::make_unique<CWizardStatistikPS>(L"Statistik");
        m_blatt->SetWizardMode();
        // Sea and database are attached before the window is created and the wizard started, so
        // that its pages find them from the start.
        m_blatt->daten.SeeSetzen(&m_sea);
        // Stands in for the user's selection of measurements: it fills the temporary table with
        // the idents 1 to 6 and returns how many there are. The choices the page offers come from
        // these six.
        m_blatt->daten.DatenbankAnbinden(m_settings, [](CTemporaryTable& tabelle) {
            for (long ident = 1; ident <= 6; ++ident)
                tabelle.AddNewRow(ident);
            return 6;
        });
        // MFC looks up dialog templates through the current resource handle, and the wizard's lie
        // in the UI library. The handle is switched just for Create and then put back.
        HINSTANCE const vorher = AfxGetResourceHandle();
        AfxSetResourceHandle(PellionUiDLL.hResource);
        m_blatt->Create(AfxGetMainWnd());
        AfxSetResourceHandle(vorher);
        m_blatt->AssistentNeustarten();
        platform::ui::PumpPending();
        ASSERT_EQ(m_blatt->GetActivePage(), &Page());
    }
    void TearDown() override {
        // The sheet goes first, while the message box hook is still in place and m_sea, whose
        // address it was given, still exists.
        m_blatt.reset();
        platform::SetMessageBoxHook(m_vorher);
        platform::SetResourceLanguage(0);
    }

    Seite& Page() { return m_blatt->datenSeite; }
    CXListCtrl& Liste() { return Page().liste; }
    // A std::list keeps its elements where they are when others are added or removed. The rows
    // carry pointers to these elements, and the tests hold references to them while they append
    // more.
    std::list<CStatistikKennwert>& Kennwerte() { return m_blatt->daten.kennwerte; }

    // ASSERT_ can be used only in functions returning void and leaves just the helper. A failed
    // click therefore marks the test as failed, but the calling test goes on with its next line.
    void Klicken(int id) { ASSERT_TRUE(facettatest::ClickControl(Page(), id)) << id; }
    void ZeileWaehlen(int zeile) { ASSERT_TRUE(facettatest::ClickListRow(Page(), Seite::IdListe, zeile)); }

    // A press on the cell, which opens its drop-down: the texts it offers, in its order (then closed).
    S Angebot(int zeile, int spalte) {
        ZelleDruecken(zeile, spalte);
        // Without a drop-down the result is an empty list, which differs from every expected offer
        // because those begin with "*".
        XListCtrl::CXCombo* combo = Liste().InPlaceCombo();
        S texte;
        if (combo == nullptr)
            return texte;
        for (int i = 0; i < combo->GetCount(); ++i) {
            CString text;
            combo->GetLBText(i, text);
            texte.push_back(Utf8(text));
        }
        // Escape is given straight to PreTranslateMessage, since a message sent to the window
        // would bypass that function. It closes the drop-down without choosing, so the cell keeps
        // its value.
        MSG escape{combo->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0, 0, POINT{0, 0}};
        combo->PreTranslateMessage(&escape);
        PumpUntil([&] { return Liste().InPlaceCombo() == nullptr; });
        return texte;
    }
    void ZelleDruecken(int zeile, int spalte) {
        // Meant for columns from 1 on: for column 0 a list view returns the bounds of the whole
        // row, and the click in the middle would land on another cell.
        CRect r;
        ASSERT_TRUE(Liste().GetSubItemRect(zeile, spalte, LVIR_BOUNDS, r));
        platform::ui::SendClick(Liste().m_hWnd, r.CenterPoint().x, r.CenterPoint().y);
        platform::ui::PumpPending();
    }
    // Opens the cell's drop-down with a click and takes the entry of that text from it.
    void Waehlen(int zeile, int spalte, const wchar_t* text) {
        ZelleDruecken(zeile, spalte);
        XListCtrl::CXCombo* combo = Liste().InPlaceCombo();
        ASSERT_NE(combo, nullptr) << "the cell opens its drop-down";
        // The whole text has to match, as a search by prefix could stop at a longer entry that
        // begins the same way.
        const int index = combo->FindStringExact(-1, text);
        ASSERT_GE(index, 0) << Utf8(text);
        combo->ToggleDropList();
        ASSERT_TRUE(combo->IsDropped());
        // These are the messages a choice in the dropped list leads to. The selection is sent and
        // takes effect at once; the closing is posted, so it is handled only when PumpUntil pumps,
        // and the wait ends when the combo is gone.
        combo->SendMessage(XListCtrl::WM_SELECTED_ITEM, static_cast<WPARAM>(index), 0);
        combo->PostMessage(XListCtrl::WM_DESTROY_DROPLIST, 0, 0);
        ASSERT_TRUE(PumpUntil([&] { return Liste().InPlaceCombo() == nullptr; }));
    }
    // A characteristic of the given key, appended by the page's own buttons and cells.
    void Anlegen(const wchar_t* name, std::initializer_list<std::pair<int, const wchar_t*>> zellen) {
        Klicken(Seite::IdNeu);
        // New appends to the list of characteristics, but the row is placed by the sorting and
        // need not be the last one. It is found by the pointer it carries.
        const int zeile = Liste().FindDataItemPtr(&Kennwerte().back());
        ASSERT_GE(zeile, 0);
        ASSERT_TRUE(facettatest::EditListCell(Liste(), zeile, Seite::SpalteName, name, VK_RETURN));
        for (const auto& [spalte, text] : zellen) {
            // Looked up again for each cell, so the helper does not depend on the row staying in
            // place after an edit.
            const int z = Liste().FindDataItemPtr(&Kennwerte().back());
            Waehlen(z, spalte, text);
        }
    }
    bool Markiert(int zeile, int spalte) {
        COLORREF text = 0, grund = 0;
        EXPECT_TRUE(Liste().GetItemColors(zeile, spalte, text, grund));
        EXPECT_EQ(text, RGB(0, 0, 0));
        // A cell has one of two backgrounds, the mark's colour or white. Any third colour fails
        // the test here instead of passing as unmarked.
        if (grund != Seite::kMarkiert) {
            EXPECT_EQ(grund, RGB(255, 255, 255));
        }
        return grund == Seite::kMarkiert;
    }
    // One flag per column from instrument to parameter, in the form the script prints: "1 0 0 0"
    // means that only the instrument is marked. The test step is left out because it has no member
    // to its left to conflict with.
    std::string Marken(int zeile) {
        std::string out;
        for (int s = Seite::SpalteInstrument; s <= Seite::SpalteParameter; ++s)
            out += std::string(out.empty() ? "" : " ") + (Markiert(zeile, s) ? "1" : "0");
        return out;
    }
    S Namen() {
        S out;
        for (int z = 0; z < Liste().GetItemCount(); ++z)
            out.push_back(Utf8(Liste().GetItemText(z, 0)));
        return out;
    }
    void SatzName(const wchar_t* name) {
        CWnd* combo = Page().GetDlgItem(Seite::IdParametersatz);
        ASSERT_NE(combo, nullptr);
        // Cleared first, as the typed characters would otherwise join the text already in the box.
        // The name is then typed, not set, so that the box handles it as user input.
        combo->SetWindowText(L"");
        combo->SetFocus();
        platform::ui::SendText(combo->m_hWnd, name);
        platform::ui::PumpPending();
    }
    // Each call writes the sea to the same file again and returns what the separate reader finds
    // there under the wizard's prefix. The result is a copy, so a test has to call this again
    // after a change.
    pelliontest::Eintraege Gespeichert() {
        const auto pfad = m_database.Folder().Path() / "wizard.sea";
        EXPECT_TRUE(m_sea.SaveAs(pfad.wstring().c_str()));
        return pelliontest::MitPraefix(pelliontest::SeeLesen(CString(pfad.wstring().c_str())), "StatistikWizard-");
    }

    // Declared before m_blatt and so destroyed after it, because the sheet works with this
    // object's address.
    CResourceSea m_sea;
    std::unique_ptr<CWizardStatistikPS> m_blatt;
    // The texts of the message boxes in the order they appeared. Tests that compare the whole list
    // clear it between steps.
    S boxen;

private:
    platform::MessageBoxHook m_vorher;
};

TEST_P(StatistikDatenSeite, TheChoicesAreTheSelectedMeasurementsMembersAndEveryTypeAndBench) {
    const S erwartet = Fixture("choices");
    // One line for each map in auswahl, in the same order.
    ASSERT_EQ(erwartet.size(), 7u);
    for (int k = 0; k < Seite::AuswahlAnzahl; ++k) {
        const auto& karte = Page().auswahl[k];
        ASSERT_TRUE(karte.count(-1));
        EXPECT_EQ(Utf8(karte.at(-1)), "*");
        // The line's first field is a label that the page does not have, so it is taken from the
        // expected line itself; only the id=name entries after the tab are really compared.
        EXPECT_EQ(Split(erwartet[size_t(k)], '\t')[0] + "\t" + Karte(karte), erwartet[size_t(k)]);
    }
    // The columns and their headers.
    ASSERT_EQ(Liste().GetColumnCount(), 8);
    const char* const koepfe[] = {"Name",     "State",     "Instrument", "Channel",
                                  "Location", "Parameter", "Type",       "Test bench"};
    for (int s = 0; s < 8; ++s) {
        wchar_t text[64] = {};
        LVCOLUMNW spalte{};
        spalte.mask = LVCF_TEXT;
        spalte.pszText = text;
        spalte.cchTextMax = 64;
        ASSERT_TRUE(Liste().GetColumn(s, &spalte));
        EXPECT_EQ(platform::WideToUtf8(text), koepfe[s]);
    }
    EXPECT_EQ(Page().typSpalte, 6);
    // Tests that need this switch cannot click it while it is hidden; they set its check and send
    // the command themselves.
    EXPECT_FALSE(Page().GetDlgItem(Seite::IdAbhaengigkeiten)->IsWindowVisible()) << "created hidden";
    const std::pair<int, const char*> tipps[] = {{Seite::IdNeu, "New item"},
                                                 {Seite::IdDuplizieren, "Duplicate selected item"},
                                                 {Seite::IdEntfernen, "Remove selected item"},
                                                 {Seite::IdAlleEntfernen, "Remove all items"}};
    for (const auto& [id, tipp] : tipps) {
        CString text;
        Page().tips.GetText(text, Page().GetDlgItem(id));
        EXPECT_EQ(Utf8(text), tipp) << id;
        EXPECT_NE(static_cast<CButton*>(Page().GetDlgItem(id))->GetIcon(), nullptr) << id;
    }
    EXPECT_EQ(Liste().GetItemCount(), 0);

    // A new characteristic offers "*" and every name of the column's map; the type column too.
    Klicken(Seite::IdNeu);
    ASSERT_EQ(Liste().GetItemCount(), 1);
    EXPECT_EQ(Utf8(Liste().GetItemText(0, 0)), "(Name)");
    for (int s = 1; s < 8; ++s)
        EXPECT_EQ(Utf8(Liste().GetItemText(0, s)), "*") << s;
    // In the order of the ids: the cells' combo keeps the map's order, sort style or not.
    EXPECT_EQ(Angebot(0, Seite::SpalteZustand), (S{"*", "Drive", "Idle", "Coast"}));
    // Neither this list nor the test steps are in alphabetical order. A combo that sorted its
    // entries would put Acc1 first and Mic last.
    EXPECT_EQ(Angebot(0, Seite::SpalteKanal), (S{"*", "Mic", "Acc2,S7", "Acc1"}));
    EXPECT_EQ(Angebot(0, Seite::SpalteTyp), (S{"*", "G-100", "G-200", "M-300"}));
    EXPECT_GT(facettatest::RenderPicture(*m_blatt, "pellion-statistics-data.png"), 0u);
}

TEST_P(StatistikDatenSeite, CellsTakeTheChoicesAndAPressNarrowsToWhatFitsTheMembersToTheLeft) {
    Anlegen(L"Pegel", {{Seite::SpalteZustand, L"Drive"}});
    // The reference stays valid when another characteristic is appended further down.
    CStatistikKennwert& c = Kennwerte().back();
    EXPECT_EQ(Utf8(c.name), "Pegel");
    EXPECT_EQ(Utf8(c.schluessel.Mode()), "Drive");
    // With the test step chosen, each press offers what the script gives for the members left of it.
    struct Fall {
        int spalte;
        const wchar_t* wahl;
        std::string member, filter;
    };
    // Each filter holds the choices of the cases before it, so the order matters: Bearing can be
    // asked for under channel=Mic only once Mic has been taken.
    const Fall faelle[] = {
        {Seite::SpalteInstrument, L"Spektrum", "instrument", "mode=Drive"},
        {Seite::SpalteKanal, L"Mic", "channel", "mode=Drive instrument=Spektrum"},
        {Seite::SpalteLocation, L"Bearing", "location", "mode=Drive instrument=Spektrum channel=Mic"},
        {Seite::SpalteParameter, L"RMS", "parameter", "mode=Drive instrument=Spektrum channel=Mic location=Bearing"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.member);
        S erwartet{"*"};
        // The script prints the fitting names on one line, separated by tabs. The "*" is put in
        // front by hand, since it is offered whatever the filter.
        for (const std::string& n : Split(Fixture("values " + f.member + " " + f.filter).front(), '\t'))
            erwartet.push_back(n);
        // The press inside Angebot does the narrowing. Waehlen then presses the same cell again
        // and takes its entry from the narrowed list.
        EXPECT_EQ(Angebot(0, f.spalte), erwartet);
        Waehlen(0, f.spalte, f.wahl);
        EXPECT_EQ(Utf8(Liste().GetItemText(0, f.spalte)), platform::WideToUtf8(f.wahl));
    }
    EXPECT_EQ(Utf8(c.schluessel.Instrument()), "Spektrum");
    EXPECT_EQ(Utf8(c.schluessel.Channel()), "Mic");
    EXPECT_EQ(Utf8(c.schluessel.Location()), "Bearing");
    EXPECT_EQ(Utf8(c.schluessel.Parameter()), "RMS");
    Waehlen(0, Seite::SpalteTyp, L"G-200");
    Waehlen(0, Seite::SpaltePruefstand, L"EOL 2");
    EXPECT_EQ(Utf8(c.typFilter), "G-200");
    EXPECT_EQ(Utf8(c.pruefstandFilter), "EOL 2");
    EXPECT_EQ(Marken(0), "0 0 0 0");
    EXPECT_EQ(Liste().GetSelectedItem(), -1) << "a taken change clears the selection";

    // The column's map is the narrowed one for every row until a press rebuilds it; a row with
    // test step * is offered every instrument again.
    const std::string parameter = Fixture("values parameter mode=Drive instrument=Spektrum channel=Mic "
                                          "location=Bearing")
                                      .front();
    // The filter leaves a single parameter, so the script's line is one name and the map holds one
    // entry with the id 4 beside "*".
    EXPECT_EQ(Karte(Page().auswahl[Seite::AuswahlParameter]), "4=" + parameter);
    Klicken(Seite::IdNeu);
    const int neu = Liste().FindDataItemPtr(&Kennwerte().back());
    EXPECT_EQ(Angebot(neu, Seite::SpalteInstrument), (S{"*", "Spektrum", "Terz", "Ordnung"}));

    // A sensor after the channel's comma is kept as the key's sensor.
    Waehlen(neu, Seite::SpalteKanal, L"Acc2,S7");
    EXPECT_EQ(Utf8(Kennwerte().back().schluessel.Channel()), "Acc2");
    EXPECT_EQ(Utf8(Kennwerte().back().schluessel.Sensor()), "S7");
    EXPECT_EQ(Utf8(Liste().GetItemText(Liste().FindDataItemPtr(&Kennwerte().back()), Seite::SpalteKanal)), "Acc2,S7");
}

TEST_P(StatistikDatenSeite, CellsThatDoNotFitTheMembersToTheirLeftAreMarkedAsTheScriptSays) {
    // Keys set as a loaded list would bring them; the rows are examined when rebuilt.
    const std::vector<std::vector<std::wstring>> schluessel = {
        {L"*", L"Fremdgerät", L"*", L"*", L"*"},           {L"Drive", L"*", L"*", L"*", L"*"},
        {L"Drive", L"*", L"Acc2,S7", L"Gear", L"RMS"},     {L"Coast", L"Terz", L"Acc2,S7", L"Shaft", L"Peak"},
        {L"Idle", L"Ordnung", L"Mic", L"Bearing", L"Max"}, {L"*", L"Spektrum", L"Acc1", L"*", L"RMS"},
    };
    for (const auto& k : schluessel) {
        // The table lists the members in column order, but the key takes them as test step,
        // channel, location, instrument, parameter and sensor; hence k[1] in fourth place.
        // "Acc2,S7" goes in as one channel text with the sensor argument empty.
        CStatistikKennwert c(CQuinterMFC(k[0].c_str(), k[2].c_str(), k[3].c_str(), k[1].c_str(), k[4].c_str(), L""));
        // The size before the append gives K0 to K5. Sorted by name, the rows then keep the order
        // of the list, which the checks by row number further down rely on.
        c.name.Format(L"K%d", int(Kennwerte().size()));
        Kennwerte().push_back(c);
    }
    ASSERT_TRUE(m_blatt->SetActivePage(&Page()));
    // The keys were added past the page's buttons, so the page has no rows for them until it is
    // told to rebuild.
    Page().ListeAufbauen();
    ASSERT_EQ(Liste().GetItemCount(), int(schluessel.size()));
    for (size_t i = 0; i < schluessel.size(); ++i) {
        const auto& k = schluessel[i];
        std::string argumente;
        for (const std::wstring& w : k)
            argumente += " " + ShellQuoted(platform::WideToUtf8(w));
        const int zeile = Liste().FindDataItemPtr(&*std::next(Kennwerte().begin(), std::ptrdiff_t(i)));
        SCOPED_TRACE(argumente);
        EXPECT_EQ(Marken(zeile), Fixture("marks" + argumente).front());
        EXPECT_FALSE(Markiert(zeile, Seite::SpalteZustand));
        // A value no selected measurement has is shown as it is.
        EXPECT_EQ(Utf8(Liste().GetItemText(zeile, Seite::SpalteInstrument)), platform::WideToUtf8(k[1]));
    }
    EXPECT_EQ(Marken(0), "1 0 0 0") << "test step * and an instrument none of the selected has";
    EXPECT_EQ(Marken(1), "0 0 0 0") << "a named test step and instrument *";
    EXPECT_GT(facettatest::RenderPicture(*m_blatt, "pellion-statistics-data-marks.png"), 0u);

    // Choosing a fitting instrument takes the mark off at once.
    Waehlen(0, Seite::SpalteInstrument, L"Terz");
    EXPECT_EQ(Marken(0), "0 0 0 0");

    // Without dependencies nothing is marked and a press does not narrow.
    CButton* schalter = static_cast<CButton*>(Page().GetDlgItem(Seite::IdAbhaengigkeiten));
    // The switch is hidden, so the test sets the check and sends the click notification to the
    // page, as the button would.
    schalter->SetCheck(BST_UNCHECKED);
    Page().SendMessage(WM_COMMAND, MAKEWPARAM(Seite::IdAbhaengigkeiten, BN_CLICKED), LPARAM(schalter->m_hWnd));
    platform::ui::PumpPending();
    EXPECT_EQ(m_blatt->daten.optionen.abhaengigkeiten, 0);
    for (int z = 0; z < Liste().GetItemCount(); ++z)
        EXPECT_EQ(Marken(z), "0 0 0 0") << z;
    // The fourth key has the test step Coast, by which a narrowing press would filter. The last
    // press that narrowed was on row 0 with test step *, which left the full list in the map, and
    // it is offered here unchanged.
    const int coast = Liste().FindDataItemPtr(&*std::next(Kennwerte().begin(), 3));
    EXPECT_EQ(Angebot(coast, Seite::SpalteInstrument), (S{"*", "Spektrum", "Terz", "Ordnung"}));
}

TEST_P(StatistikDatenSeite, AHeaderClickSortsAscendingWithEqualKeysInReverseAndEditsDoNotMoveRows) {
    Anlegen(L"B", {{Seite::SpalteInstrument, L"Terz"}});
    Anlegen(L"A", {{Seite::SpalteInstrument, L"Ordnung"}});
    Anlegen(L"B", {{Seite::SpalteInstrument, L"Spektrum"}});
    Anlegen(L"C", {});
    // Each press on New sorts the rows by name again, with "(Name)" ahead of the letters. The
    // fourth press gives (Name), A, B, B; typing C then changes the top row without moving it.
    EXPECT_EQ(Namen(), (S{"C", "A", "B", "B"})) << "the new row's name was edited after it was placed";
    auto instrumente = [&] {
        S out;
        for (int z = 0; z < Liste().GetItemCount(); ++z)
            out.push_back(Utf8(Liste().GetItemText(z, Seite::SpalteInstrument)));
        return out;
    };
    auto kopfKlick = [&](int spalte) {
        CRect kopf;
        // The rectangle is in the header's own coordinates, so the click goes to the header window
        // and not to the list.
        Liste().Header().GetItemRect(spalte, &kopf);
        platform::ui::SendClick(Liste().Header().m_hWnd, kopf.CenterPoint().x, kopf.CenterPoint().y);
        platform::ui::PumpPending();
    };
    kopfKlick(Seite::SpalteName);
    EXPECT_EQ(Namen(), (S{"A", "B", "B", "C"}));
    EXPECT_EQ(instrumente(), (S{"Ordnung", "Spektrum", "Terz", "*"})) << "the two Bs in reverse list order";
    kopfKlick(Seite::SpalteInstrument);
    EXPECT_EQ(Page().sortierSpalte, Seite::SpalteInstrument);
    EXPECT_EQ(instrumente(), (S{"*", "Ordnung", "Spektrum", "Terz"}));
    // The type column: all equal, the whole list reversed.
    kopfKlick(Seite::SpalteTyp);
    // The list of characteristics is B, A, B, C and comes out backwards. Reversing the rows shown
    // before, C, A, B, B, would give B, B, A, C, so this also shows that sorting starts from the
    // list and not from the rows.
    EXPECT_EQ(Namen(), (S{"C", "B", "A", "B"}));
    // An edited name stays in its row until the rows are rebuilt.
    kopfKlick(Seite::SpalteName);
    ASSERT_TRUE(facettatest::EditListCell(Liste(), 0, Seite::SpalteName, L"Z", VK_RETURN));
    EXPECT_EQ(Namen(), (S{"Z", "B", "B", "C"}));
    // A second click in a row on the same header sorts ascending again; it does not turn the order
    // round.
    kopfKlick(Seite::SpalteName);
    EXPECT_EQ(Namen(), (S{"B", "B", "C", "Z"}));
}

TEST_P(StatistikDatenSeite, DuplicateRemoveAndRemoveAllNeedWhatTheyWorkOn) {
    Anlegen(L"Eigen", {{Seite::SpalteZustand, L"Coast"}, {Seite::SpalteTyp, L"G-100"}});
    // Without a selected row Duplicate and Remove change nothing.
    Liste().SetNoSelection();
    Klicken(Seite::IdDuplizieren);
    Klicken(Seite::IdEntfernen);
    ASSERT_EQ(Kennwerte().size(), 1u);
    ZeileWaehlen(0);
    Klicken(Seite::IdDuplizieren);
    ASSERT_EQ(Kennwerte().size(), 2u);
    // Duplicate takes over the key but neither the name nor the type filter: Coast is kept, while
    // G-100 becomes "*" and the name starts as "(Name)".
    const CStatistikKennwert& kopie = Kennwerte().back();
    EXPECT_EQ(Utf8(kopie.name), "(Name)");
    EXPECT_EQ(Utf8(kopie.schluessel.Mode()), "Coast");
    EXPECT_EQ(Utf8(kopie.typFilter), "*");
    EXPECT_EQ(Namen(), (S{"(Name)", "Eigen"}));
    // The copy sorts above the original, so row 1 is "Eigen" and the copy is what remains.
    ZeileWaehlen(1);
    Klicken(Seite::IdEntfernen);
    ASSERT_EQ(Kennwerte().size(), 1u);
    EXPECT_EQ(Utf8(Kennwerte().front().name), "(Name)");
    Klicken(Seite::IdNeu);
    Klicken(Seite::IdAlleEntfernen);
    EXPECT_TRUE(Kennwerte().empty());
    EXPECT_EQ(Liste().GetItemCount(), 0);
    // An empty list still runs the query on Next.
    m_blatt->daten.neueDaten = false;
    // Next belongs to the sheet, not to the page, so it is looked up and clicked there. Visibility
    // and state are checked first to tell a disabled button from a query that did not run.
    CWnd* weiter = m_blatt->GetDlgItem(0x3024);
    ASSERT_NE(weiter, nullptr);
    ASSERT_TRUE(weiter->IsWindowVisible() && weiter->IsWindowEnabled());
    ASSERT_TRUE(facettatest::ClickControl(*m_blatt, 0x3024));
    EXPECT_TRUE(m_blatt->daten.neueDaten);
    EXPECT_EQ(m_blatt->GetActivePage(), &m_blatt->werteSeite);
    EXPECT_TRUE(boxen.empty());
}

TEST_P(StatistikDatenSeite, AParameterSetIsSavedLoadedAndForgottenInTheSea) {
    Anlegen(L"Pegel", {{Seite::SpalteZustand, L"Drive"}, {Seite::SpalteInstrument, L"Spektrum"}});
    Anlegen(L"Lager", {{Seite::SpalteKanal, L"Acc2,S7"}, {Seite::SpaltePruefstand, L"EOL 1"}});
    SatzName(L"Serie");
    Klicken(Seite::IdSpeichern);
    EXPECT_TRUE(boxen.empty());
    EXPECT_EQ(m_blatt->daten.parametersaetze, (std::list<CString>{L"Serie"}));
    auto* combo = static_cast<CComboBox*>(Page().GetDlgItem(Seite::IdParametersatz));
    EXPECT_EQ(combo->GetCount(), 1);
    EXPECT_EQ(Utf8(facettatest::SelectedComboText(Page(), Seite::IdParametersatz)), "Serie");
    // Saved again under the same name: one name in the list.
    Klicken(Seite::IdSpeichern);
    EXPECT_EQ(m_blatt->daten.parametersaetze.size(), 1u);

    // The separator between the members of a stored key, written as UTF-8 bytes because the reader
    // returns narrow text.
    const std::string k = "\xc2\xa6";
    auto see = Gespeichert();
    // An entry begins with name, key, type filter and test bench filter. The key's members are
    // stored as test step, channel, location, instrument, parameter and sensor, so Spektrum comes
    // fourth, and an empty sensor leaves a separator at the end. The index counts in list order,
    // not in row order.
    EXPECT_EQ(see["StatistikWizard-Daten-Serie[0]"],
              (S{"Pegel", "Drive" + k + "*" + k + "*" + k + "Spektrum" + k + "*" + k, "*", "*", "-", "0", "-1"}));
    EXPECT_EQ(see["StatistikWizard-Daten-Serie[1]"],
              (S{"Lager", "*" + k + "Acc2" + k + "*" + k + "*" + k + "*" + k + "S7", "*", "EOL 1", "-", "0", "-1"}));
    EXPECT_EQ(see.count("StatistikWizard-Daten-Serie[2]"), 0u);
    // The switch for dependencies, which is on here; a set stored with it off holds "0".
    EXPECT_EQ(see["StatistikWizard-DatenOptionen-Serie"], (S{"1"}));
    EXPECT_TRUE(see.count("StatistikWizard-Verteilung-Serie"));

    // Changed and loaded again: the stored list comes back.
    Klicken(Seite::IdAlleEntfernen);
    Anlegen(L"Anders", {});
    SatzName(L"Serie");
    Klicken(Seite::IdLaden);
    EXPECT_TRUE(boxen.empty());
    // Stored as Pegel, Lager, but shown sorted by name, so the rows below are checked as Lager
    // first.
    EXPECT_EQ(Namen(), (S{"Lager", "Pegel"}));
    EXPECT_EQ(Utf8(Liste().GetItemText(0, Seite::SpalteKanal)), "Acc2,S7");
    EXPECT_EQ(Utf8(Liste().GetItemText(1, Seite::SpalteInstrument)), "Spektrum");

    // A set that does not exist.
    SatzName(L"Keine");
    Klicken(Seite::IdLaden);
    EXPECT_EQ(boxen, (S{"Parameter set 'Keine' does not exist."}));
    EXPECT_EQ(Namen(), (S{"Lager", "Pegel"})) << "nothing changed";
    boxen.clear();

    // Forgotten: the name and every key of the set are gone.
    SatzName(L"Serie");
    Klicken(Seite::IdVergessen);
    EXPECT_TRUE(m_blatt->daten.parametersaetze.empty());
    EXPECT_EQ(combo->GetCount(), 0);
    // Read again, because the earlier result still holds the entries from before the set was
    // forgotten.
    see = Gespeichert();
    // Searched anywhere in the name, so leftovers of the list, the options and the distribution
    // are all found.
    for (const auto& [name, werte] : see)
        EXPECT_EQ(name.find("-Serie"), std::string::npos) << name;
    EXPECT_EQ(Utf8(facettatest::ControlText(Page(), Seite::IdParametersatz)), "") << "the box was refilled";
    SatzName(L"Serie");
    Klicken(Seite::IdLaden);
    EXPECT_EQ(boxen, (S{"Parameter set 'Serie' does not exist."}));
}

TEST_P(StatistikDatenSeite, ASetLoadedWithoutDependenciesKeepsTheNarrowedChoicesUntilTheWindowIsMadeAgain) {
    // Unlike Karte, this keeps the "*" entry. Its id -1 is the smallest key in the map, so it
    // comes first, as in the expected lists.
    auto namen = [](const std::map<int, CString>& karte) {
        S out;
        for (const auto& [id, name] : karte)
            out.push_back(Utf8(name));
        return out;
    };
    S coast{"*"};
    for (const std::string& n : Split(Fixture("values instrument mode=Coast").front(), '\t'))
        coast.push_back(n);
    Anlegen(L"Pegel", {{Seite::SpalteZustand, L"Coast"}});
    // This press narrows the page's instrument map to what fits Coast; the rest of the test
    // follows what becomes of that map.
    EXPECT_EQ(Angebot(0, Seite::SpalteInstrument), coast);
    // Stored without dependencies, the switch turned on again, the set loaded.
    CButton* schalter = static_cast<CButton*>(Page().GetDlgItem(Seite::IdAbhaengigkeiten));
    auto umschalten = [&](int zustand) {
        schalter->SetCheck(zustand);
        Page().SendMessage(WM_COMMAND, MAKEWPARAM(Seite::IdAbhaengigkeiten, BN_CLICKED), LPARAM(schalter->m_hWnd));
        platform::ui::PumpPending();
    };
    umschalten(BST_UNCHECKED);
    SatzName(L"Ohne");
    Klicken(Seite::IdSpeichern);
    EXPECT_EQ(Gespeichert()["StatistikWizard-DatenOptionen-Ohne"], (S{"0"}));
    // Turned on again so that the 0 found after loading must come from the stored set and not from
    // the earlier click.
    umschalten(BST_CHECKED);
    EXPECT_EQ(m_blatt->daten.optionen.abhaengigkeiten, 1);
    SatzName(L"Ohne");
    Klicken(Seite::IdLaden);
    EXPECT_TRUE(boxen.empty());
    EXPECT_EQ(m_blatt->daten.optionen.abhaengigkeiten, 0);
    EXPECT_EQ(schalter->GetCheck(), BST_UNCHECKED) << "the box shows the loaded switch";
    EXPECT_EQ(namen(Page().auswahl[Seite::AuswahlInstrument]), coast);
    // A new row with test step * is offered the narrowed list: the press narrows nothing now.
    Klicken(Seite::IdNeu);
    const int neu = Liste().FindDataItemPtr(&Kennwerte().back());
    EXPECT_EQ(Angebot(neu, Seite::SpalteInstrument), coast);

    // The window made again has the full lists.
    m_blatt->DestroyWindow();
    platform::ui::PumpPending();
    HINSTANCE const vorher = AfxGetResourceHandle();
    AfxSetResourceHandle(PellionUiDLL.hResource);
    ASSERT_TRUE(m_blatt->Create(AfxGetMainWnd()));
    AfxSetResourceHandle(vorher);
    m_blatt->AssistentNeustarten();
    platform::ui::PumpPending();
    S alle{"*"};
    for (const std::string& n : Split(Fixture("values instrument").front(), '\t'))
        alle.push_back(n);
    EXPECT_EQ(namen(Page().auswahl[Seite::AuswahlInstrument]), alle);
    EXPECT_EQ(Liste().GetItemCount(), int(Kennwerte().size()));
}

TEST_P(StatistikDatenSeite, NextRunsTheQueryAndThePreEvaluationPagesButtonExportsIt) {
    Anlegen(L"Pegel", {{Seite::SpalteZustand, L"Drive"}});
    ASSERT_TRUE(facettatest::ClickControl(*m_blatt, 0x3024));
    ASSERT_EQ(m_blatt->GetActivePage(), &m_blatt->werteSeite);
    const CStatistikKennwert& c = Kennwerte().front();
    ASSERT_TRUE(c.werteIndex);
    // The query has to find as many values as the script counts by itself for the same test step.
    EXPECT_EQ(c.werteIndex->DLen(), unsigned(std::stoul(Fixture("count mode=Drive").front())));
    const auto datei = m_database.Folder().Path() / "Statistik.htm";
    std::vector<platform::SaveFileRequest> anfragen;
    // Replaces the save dialog: the request is kept for checking, the path is set to a file in the
    // test's folder, and true stands for a confirmed dialog.
    const platform::SaveFileHook vorher =
        platform::SetSaveFileHook([&](platform::SaveFileRequest const& anfrage, CString& pfad) {
            anfragen.push_back(anfrage);
            pfad = CString(datei.wstring().c_str());
            return true;
        });
    // The result is kept and the hook put back before anything is asserted. A failing ASSERT_
    // would leave the test at once, and the hook refers to local variables that would then be
    // gone.
    const bool geklickt = facettatest::ClickControl(m_blatt->werteSeite, CWizardStatistikPpWerte::IdExport);
    platform::SetSaveFileHook(vorher);
    ASSERT_TRUE(geklickt);
    ASSERT_EQ(anfragen.size(), 1u);
    EXPECT_EQ(Utf8(anfragen[0].fileName), "Statistics.htm");
    EXPECT_TRUE(boxen.empty());
    // Opened in binary mode so that line ends are compared as they were written.
    std::ifstream in(datei, std::ios::binary);
    const std::string inhalt((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(inhalt, statistik_export::Dokument(m_blatt->daten));
    // Keeps the comparison above from passing on two documents that both lack the characteristic.
    EXPECT_NE(inhalt.find(">Pegel<"), std::string::npos);
}

TEST_P(StatistikDatenSeite, ARestartOnTheOpenPageShowsTheCharacteristicsReadAgain) {
    Anlegen(L"Gespeichert", {{Seite::SpalteZustand, L"Idle"}});
    // The settings are written while the list has one entry. "Dazu" is added after that, so it
    // must be gone once the restart has read them back.
    m_blatt->daten.EinstellungenLookup(lookup::write);
    Anlegen(L"Dazu", {});
    ASSERT_EQ(Liste().GetItemCount(), 2);
    m_blatt->AssistentNeustarten();
    platform::ui::PumpPending();
    ASSERT_EQ(Kennwerte().size(), 1u);
    ASSERT_EQ(Liste().GetItemCount(), 1);
    // Reading replaces the list's elements. A row kept from before would carry a pointer to an
    // element that no longer exists, even if its text looked right.
    EXPECT_EQ(Liste().GetItemDataPtr(0), &Kennwerte().front()) << "the row is the characteristic read";
    EXPECT_EQ(Namen(), (S{"Gespeichert"}));
    EXPECT_EQ(Utf8(Liste().GetItemText(0, Seite::SpalteZustand)), "Idle");
}

TEST_P(StatistikDatenSeite, NamesThatCannotNameASetAreRefusedWithTheirMessage) {
    Anlegen(L"Pegel", {});
    // The lengths on both sides of the limit: 79 characters are accepted, 80 are refused with the
    // same message as an empty name.
    const std::wstring lang79(79, L'x'), lang80(80, L'x');
    struct Fall {
        std::wstring name;
        const char* meldung;
    };
    // The accepted name comes last, because the refused cases expect that no set has been stored
    // yet. A single blank counts as whitespace, not as an empty name.
    const Fall faelle[] = {
        {L"", "Please enter a name."},
        {lang80, "Please enter a name."},
        {L"mit Blank", "A name may not contain whitespace or colons."},
        {L"mit:Doppelpunkt", "A name may not contain whitespace or colons."},
        {L" ", "A name may not contain whitespace or colons."},
        {lang79, nullptr},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(platform::WideToUtf8(f.name));
        boxen.clear();
        SatzName(f.name.c_str());
        Klicken(Seite::IdSpeichern);
        if (f.meldung == nullptr) {
            EXPECT_TRUE(boxen.empty());
            EXPECT_EQ(m_blatt->daten.parametersaetze, (std::list<CString>{CString(f.name.c_str())}));
            EXPECT_TRUE(Gespeichert().count("StatistikWizard-Daten-" + platform::WideToUtf8(f.name) + "[0]"));
        } else {
            EXPECT_EQ(boxen, (S{f.meldung}));
            EXPECT_TRUE(m_blatt->daten.parametersaetze.empty());
            EXPECT_EQ(Kennwerte().size(), 1u);
            for (const auto& [name, werte] : Gespeichert())
                EXPECT_EQ(name.rfind("StatistikWizard-Daten-", 0), std::string::npos) << name;
        }
    }
    // Loading or forgetting a name too long for a set reports it as missing.
    boxen.clear();
    // Typed once for both buttons: a failed load leaves the name in the box, so Forget works on
    // the same text and adds the second message.
    SatzName(lang80.c_str());
    Klicken(Seite::IdLaden);
    Klicken(Seite::IdVergessen);
    EXPECT_EQ(boxen.size(), 2u);
    EXPECT_EQ(Kennwerte().size(), 1u);
}

// Runs every test once on each database; the suffix in the test's name tells which one a failure
// belongs to.
INSTANTIATE_TEST_SUITE_P(Backends, StatistikDatenSeite, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                             return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
                         });

}  // namespace statistik_daten_seite_tests
