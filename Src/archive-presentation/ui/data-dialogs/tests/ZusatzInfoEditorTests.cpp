// The additional-info editor, offscreen, on a result database of its own (zusatzinfo_fixture.py
// through the server's client, SQLite and PostgreSQL): the keys and the remembered one ("Farbe"
// against "Farbe2"), the values of a key, the key column row by row against the server's own
// join, "&Eintragen" following the password and a chosen value, the whole selection written at
// once (every other row kept), the empty-value question, a new key and value entered and usable
// at once, a text too long for its table, and database failures shown with nothing written.

#include "archive-presentation/data-queries/tests/AusfallTrigger.h"
#include "archive-presentation/database/DatenbankSeite.h"
#include "archive-presentation/ui/data-dialogs/AddInfoEditorDialog.h"
#include "archive-presentation/ui/database/DatenbankFensterUi.h"
#include "archive-presentation/ui/database/tests/ListenUeberschriften.h"

#include "production-database/TemporaryTable.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "Fundrel/PasswordHash.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/testing/Processes.h"
#include "platform/testing/BuildPaths.h"

#include "FacettaTestSupport.h"
#include "MessungenAuswahl.h"
#include "SearchTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using holletest::Backend;
using ZE = CAddInfoEditorDialog;

// Only its hash reaches the dialog. The tests type this text or near misses of it.
const wchar_t kGeheim[] = L"Lack-42";
// Measurements with and without "Farbe", with times that repeat.
const std::set<long> kAuswahl{1, 2, 3, 4, 5, 6, 7, 9, 12, 15, 20, 21, 27, 33, 40, 41, 45, 50};

// Gives "1,2,3" for the idents 1, 2 and 3. An empty set would give an empty text and leave IN ()
// in the query of Spalte, so the selection must not be empty.
std::wstring Liste(std::set<long> const& idents) {
    std::wstring liste;
    for (long ident : idents)
        liste += (liste.empty() ? L"" : L",") + std::to_wstring(ident);
    return liste;
}

// Doubles each single quote inside the text, as SQL literals need: Meier 'M' becomes 'Meier
// ''M'''.
std::wstring Quoted(std::wstring const& text) {
    std::wstring out = L"'";
    for (wchar_t c : text) {
        out += c;
        if (c == L'\'')
            out += c;
    }
    return out + L"'";
}

class ZusatzEditorTest : public holletest::SearchTest {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
        m_vorher = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT typ) {
            boxen.emplace_back(text.GetString());
            // The low four bits of the type hold the button set. A Yes/No question gets whatever
            // antwort holds when the box appears, so a step can change the answer while the dialog
            // is open; other boxes get OK.
            return (typ & 0xF) == MB_YESNO ? antwort : IDOK;
        });
        HolletTest::SetUp();
        // A failed ASSERT inside the base's SetUp returns only from there, so it has to be asked
        // for here before the database is used.
        if (HasFatalFailure())
            return;
        // The fixture script prints SQL, which is put into a file in the database's folder and
        // then run against the server.
        const std::string script = (m_database.Folder().Path() / "zusatz.sql").string();
        std::string output;
        ASSERT_EQ(platform::testing::RunCommand(
                      "/usr/bin/python3 " +
                          platform::testing::ShellQuoted(platform::testing::TreePath(PELLION_ZUSATZ_FIXTURE)) + " > " +
                          platform::testing::ShellQuoted(script),
                      output),
                  0)
            << output;
        RunScript(script);
        m_auswahl = auswahltest::Auswahl(m_settings, kAuswahl);
    }
    void TearDown() override {
        // The selection table goes while the message box hook is still in place, so a box shown on
        // the way lands in boxen. One test has already dropped the table by then.
        m_auswahl.reset();
        platform::SetMessageBoxHook(m_vorher);
        platform::SetResourceLanguage(0);
    }

    // Every link as the server holds it: "ident|key|value", sorted.
    std::vector<std::wstring> Infos() {
        // Sorted in C++ and not by the server, so the collation of either backend plays no part.
        // The inner joins leave out a link whose key or value has no row.
        return Sortiert(
            Rows(L"SELECT i.\"FkIdent\", k.\"Name\", v.\"Name\" FROM \"AdditionalInfo\" i JOIN \"AdditionalKeys\" k ON "
                 L"k.\"ID\" = i.\"KeyId\" JOIN \"AdditionalValues\" v ON v.\"ID\" = i.\"ValueId\""));
    }
    // What the links must be after the key's value was set for the selection.
    std::vector<std::wstring> Gesetzt(std::vector<std::wstring> const& vorher, std::wstring const& key,
                                      std::wstring const& wert) {
        std::set<std::wstring> links;
        for (std::wstring const& zeile : vorher) {
            // From "12|Farbe|rot" this takes the ident 12 and the rest "Farbe|rot".
            const long ident = std::stol(zeile.substr(0, zeile.find(L'|')));
            const std::wstring rest = zeile.substr(zeile.find(L'|') + 1);
            // A link is dropped only if its measurement is selected and its key matches as a
            // whole, so setting "Farbe" keeps the links of "Farbe2" and those of measurements
            // outside the selection.
            if (!(kAuswahl.count(ident) && rest.substr(0, rest.find(L'|')) == key))
                links.insert(zeile);
        }
        std::vector<std::wstring> sortiert(links.begin(), links.end());
        // One line for each selected measurement, whether it had no value of the key before, one
        // or several.
        for (long ident : kAuswahl)
            sortiert.push_back(std::to_wstring(ident) + L"|" + key + L"|" + wert);
        return Sortiert(sortiert);
    }
    static std::vector<std::wstring> Sortiert(std::vector<std::wstring> zeilen) {
        std::sort(zeilen.begin(), zeilen.end());
        return zeilen;
    }
    // "ident|value" of the selection in the list's order, the value empty without one.
    std::vector<std::wstring> Spalte(std::wstring const& key) {
        // MIN settles on one value where a measurement has several of the key, and COALESCE turns
        // none into an empty text, so the row reads "12|". Times repeat in the selection, so the
        // ident as second sort key makes the order definite.
        return Rows(
            L"SELECT m.\"PkIdent\", COALESCE((SELECT MIN(v.\"Name\") FROM \"AdditionalInfo\" i JOIN "
            L"\"AdditionalValues\" v ON v.\"ID\" = i.\"ValueId\" JOIN \"AdditionalKeys\" k ON k.\"ID\" = i.\"KeyId\" "
            L"WHERE i.\"FkIdent\" = m.\"PkIdent\" AND k.\"Name\" = " +
            Quoted(key) + L"), '') FROM \"MainData\" m WHERE m.\"PkIdent\" IN (" + Liste(kAuswahl) +
            L") ORDER BY m.\"Time\", m.\"PkIdent\"");
    }
    // Names are not made distinct, so the size of the result is the table's row count; several
    // tests rely on that to show that nothing was entered. The table name goes into the SQL as it
    // is.
    std::vector<std::wstring> Namen(wchar_t const* tabelle) {
        auto namen = Rows(L"SELECT \"Name\" FROM \"" + std::wstring(tabelle) + L"\"");
        std::sort(namen.begin(), namen.end());
        return namen;
    }
    // The distinct values linked with the key on any measurement, not just the selected ones. A
    // stored value that no link pairs with this key is missing here.
    std::vector<std::wstring> WerteVon(std::wstring const& key) {
        auto namen =
            Rows(L"SELECT DISTINCT v.\"Name\" FROM \"AdditionalInfo\" i JOIN \"AdditionalValues\" v ON v.\"ID\" = "
                 L"i.\"ValueId\" JOIN \"AdditionalKeys\" k ON k.\"ID\" = i.\"KeyId\" WHERE k.\"Name\" = " +
                 Quoted(key));
        std::sort(namen.begin(), namen.end());
        return namen;
    }
    // Sorted, so comparisons tell which entries there are but not in which order the combo shows
    // them. A control that is not there gives an empty list.
    static std::vector<std::wstring> Eintraege(CWnd& dialog, int id) {
        auto* combo = static_cast<CComboBox*>(dialog.GetDlgItem(id));
        std::vector<std::wstring> texte;
        for (int i = 0; combo != nullptr && i < combo->GetCount(); ++i) {
            CString text;
            combo->GetLBText(i, text);
            texte.emplace_back(text.GetString());
        }
        std::sort(texte.begin(), texte.end());
        return texte;
    }
    // The list rows as "ident|cell of the key column".
    static std::vector<std::wstring> Gezeigt(ZE& dialog) {
        // Kept in the list's own order, unlike the other readers, because it is compared row by
        // row with Spalte. The ident comes from the item data, not from a cell.
        std::vector<std::wstring> zeilen;
        for (int i = 0; i < dialog.Liste().GetItemCount(); ++i)
            zeilen.push_back(std::to_wstring(static_cast<long>(dialog.Liste().GetItemData(i))) + L"|" +
                             dialog.Liste().GetItemText(i, dialog.SchluesselSpalte()).GetString());
        return zeilen;
    }
    static int Spaltenzahl(CListCtrl& liste) { return static_cast<int>(listentest::Spalten(liste).size()); }
    // A column that does not exist gives an empty heading, so the comparison fails without reading
    // past the end.
    static std::wstring Ueberschrift(CListCtrl& liste, size_t n) {
        const auto namen = listentest::Spalten(liste);
        return n < namen.size() ? namen[n] : std::wstring();
    }
    static void Waehlen(CWnd& dialog, int id, wchar_t const* text) {
        auto* combo = static_cast<CComboBox*>(dialog.GetDlgItem(id));
        ASSERT_NE(combo, nullptr);
        // The search covers whole entries from the first one on, so "Farbe" does not stop at
        // "Farbe2". If the text is missing, the ASSERT leaves this helper only.
        const int index = combo->FindStringExact(-1, text);
        ASSERT_GE(index, 0) << ::testing::PrintToString(std::wstring(text));
        combo->SetCurSel(index);
        // SetCurSel tells the parent nothing, so the notification a user's choice would cause is
        // sent by hand.
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo->m_hWnd));
        platform::ui::PumpPending();
    }
    // Sets all but the last character, then types the last one as a key.
    static void Passwort(CWnd& dialog, std::wstring const& text) {
        dialog.SetDlgItemText(ZE::IdPasswort, text.empty() ? L"" : text.substr(0, text.size() - 1).c_str());
        platform::ui::PumpPending();
        // An empty password has no last character to type; setting the empty text is all that
        // happens.
        if (!text.empty()) {
            platform::ui::SendText(dialog.GetDlgItem(ZE::IdPasswort)->GetSafeHwnd(),
                                   text.substr(text.size() - 1).c_str());
            platform::ui::PumpPending();
        }
    }
    // A key text typed into the key choice's edit.
    static void SchluesselTippen(CWnd& dialog, wchar_t const* text) {
        CWnd* combo = dialog.GetDlgItem(ZE::IdSchluessel);
        combo->SetWindowText(text);
        // The change notification is sent by hand here, as for the choice above. WertTippen below
        // sends none and relies on the edit control's own.
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(ZE::IdSchluessel, CBN_EDITCHANGE),
                           reinterpret_cast<LPARAM>(combo->m_hWnd));
        platform::ui::PumpPending();
    }
    static void WertTippen(CWnd& dialog, wchar_t const* text) {
        dialog.SetDlgItemText(ZE::IdWert, text);
        platform::ui::PumpPending();
    }
    // The remembered key lives in the application sea, outside the fixture, so it would carry over
    // from one test to the next. Each test therefore sets it before opening the editor.
    static void Merken(CString const& key) {
        CSeaBase::ApplicationSea()->LookupSetString(ZE::kSchluesselEintrag, key, 0);
    }
    // Runs the dialog with the steps, then closes it.
    void Editor(std::function<void(ZE&)> const& schritte) {
        // The dialog is given the selection and the password's hash. A failed ASSERT in the steps
        // returns only from their lambda, so the OK below is still clicked and DoModal comes back.
        ZE dialog(*m_auswahl, m_hash);
        INT_PTR ende = 0;
        facettatest::DuringModal([&] { ende = dialog.DoModal(); }, {[&] {
                                     schritte(dialog);
                                     EXPECT_TRUE(facettatest::ClickControl(dialog, IDOK));
                                 }});
        EXPECT_EQ(ende, IDOK);
    }
    // A trigger that fails every insert into the table (for the ident, when given).
    void Ausfall(wchar_t const* tabelle, long ident) { Rows(ausfalltest::Anlegen(m_database.Kind(), tabelle, ident)); }
    // Has to follow Ausfall before a write to the table can succeed again within the same test.
    void AusfallWeg(wchar_t const* tabelle) { Rows(ausfalltest::Entfernen(m_database.Kind(), tabelle)); }

    std::vector<std::wstring> boxen;
    // No unless a test says otherwise, so a question nobody expected writes nothing.
    int antwort = IDNO;
    const CString m_hash = password_check::Hashed(kGeheim);
    std::unique_ptr<CTemporaryTable> m_auswahl;

private:
    platform::MessageBoxHook m_vorher;
};

TEST_P(ZusatzEditorTest, OpensWithEveryKeyTheRememberedOneExactlyAndItsColumnRowByRow) {
    const std::vector<std::wstring> keys = Namen(L"AdditionalKeys");
    ASSERT_EQ(keys.size(), 4u);
    struct Fall {
        const wchar_t* gemerkt;
        const wchar_t* gewaehlt;
    };
    // "farbe" differs from a stored key in case alone and "Farb" is only its beginning; both must
    // choose nothing.
    const Fall faelle[] = {{L"Farbe", L"Farbe"}, {L"Farbe2", L"Farbe2"},    {L"farbe", L""}, {L"Farb", L""},
                           {L"", L""},           {L"Bediener", L"Bediener"}};
    for (Fall const& fall : faelle) {
        SCOPED_TRACE(::testing::PrintToString(std::wstring(fall.gemerkt)));
        // A text that matches no key stays in the entry: for "Farb" the check after closing
        // expects "Farb" again, since fall.gemerkt is compared where nothing was chosen.
        Merken(fall.gemerkt);
        Editor([&](ZE& dialog) {
            EXPECT_EQ(facettatest::ControlText(dialog, ZE::IdText),
                      L"Zu folgenden Messungen k\u00f6nnen die Zusatzinfos ge\u00e4ndert werden:");
            EXPECT_EQ(Eintraege(dialog, ZE::IdSchluessel), keys);
            EXPECT_EQ(std::wstring(facettatest::SelectedComboText(dialog, ZE::IdSchluessel).GetString()),
                      fall.gewaehlt);
            // Counted from 0: the list has three columns of its own, and a fourth is added once a
            // key is chosen.
            EXPECT_EQ(dialog.SchluesselSpalte(), 3);
            EXPECT_EQ(dialog.Liste().GetItemCount(), static_cast<int>(kAuswahl.size()));
            // No password has been entered yet, so all three buttons that write are locked.
            for (int id : {ZE::IdEintragen, ZE::IdNeuerSchluessel, ZE::IdNeuerWert})
                EXPECT_FALSE(facettatest::ControlEnabled(dialog, id)) << id;
            if (*fall.gewaehlt == 0) {
                EXPECT_TRUE(Eintraege(dialog, ZE::IdWerte).empty());
                EXPECT_EQ(Spaltenzahl(dialog.Liste()), 3);
                // Leaves only the steps; Editor still closes the dialog, and the remembered key is
                // checked for this case as well.
                return;
            }
            EXPECT_EQ(Eintraege(dialog, ZE::IdWerte), WerteVon(fall.gewaehlt));
            EXPECT_EQ(Spaltenzahl(dialog.Liste()), 4);
            EXPECT_EQ(Ueberschrift(dialog.Liste(), 3), fall.gewaehlt);
            EXPECT_EQ(Gezeigt(dialog), Spalte(fall.gewaehlt));
            if (std::wstring(fall.gewaehlt) == L"Farbe")
                facettatest::RenderPicture(dialog, "pellion-addinfo-editor.png");
        });
        // The key the dialog stands on is remembered; an unknown one is forgotten.
        EXPECT_EQ(
            std::wstring(CSeaBase::ApplicationSea()->LookupGetString(ZE::kSchluesselEintrag, 0, L"?").GetString()),
            *fall.gewaehlt ? fall.gewaehlt : fall.gemerkt);
    }
    EXPECT_TRUE(boxen.empty());
}

TEST_P(ZusatzEditorTest, AnotherKeyReplacesTheColumnAndAKeyNobodyHasShowsItEmpty) {
    // Nothing remembered, so the first choice in the loop has to add the key column, and the later
    // ones must replace it and leave the count at 4.
    Merken(L"");
    Editor([&](ZE& dialog) {
        // "Ohne" comes twice, first with nothing chosen before it and then after "Farbe", whose
        // values and cells must not be left standing.
        for (const wchar_t* key : {L"Ohne", L"Farbe2", L"Farbe", L"Ohne", L"Bediener"}) {
            SCOPED_TRACE(::testing::PrintToString(std::wstring(key)));
            Waehlen(dialog, ZE::IdSchluessel, key);
            EXPECT_EQ(Spaltenzahl(dialog.Liste()), 4);
            EXPECT_EQ(Ueberschrift(dialog.Liste(), 3), key);
            const auto erwartet = Spalte(key);
            EXPECT_EQ(Gezeigt(dialog), erwartet);
            if (std::wstring(key) == L"Ohne") {
                EXPECT_TRUE(Eintraege(dialog, ZE::IdWerte).empty());
                // A row without a value is the ident and the bar alone, such as "12|".
                for (std::wstring const& zeile : erwartet)
                    EXPECT_EQ(zeile.back(), L'|');
            }
            EXPECT_EQ(Eintraege(dialog, ZE::IdWerte), WerteVon(key));
        }
        // The wider value widens the column.
        EXPECT_GT(dialog.Liste().GetColumnWidth(3), 0);
    });
    // The last key chosen in the loop is the one remembered. The default "?" would show that the
    // entry was missing altogether.
    EXPECT_EQ(std::wstring(CSeaBase::ApplicationSea()->LookupGetString(ZE::kSchluesselEintrag, 0, L"?").GetString()),
              L"Bediener");
}

TEST_P(ZusatzEditorTest, EintragenFollowsTheRightPasswordAndAChosenValueAndWritesNothingLocked) {
    Merken(L"Farbe");
    // Taken before the dialog opens; after all the locked attempts the links must be exactly
    // these.
    const auto vorher = Infos();
    Editor([&](ZE& dialog) {
        // Without a chosen value even the right password leaves it locked.
        Passwort(dialog, kGeheim);
        EXPECT_FALSE(facettatest::ControlEnabled(dialog, ZE::IdEintragen));
        Waehlen(dialog, ZE::IdWerte, L"blau");
        EXPECT_EQ(facettatest::ControlText(dialog, ZE::IdWert), L"blau");
        EXPECT_TRUE(facettatest::ControlEnabled(dialog, ZE::IdEintragen));
        struct Fall {
            const wchar_t* eingabe;
            bool frei;
        };
        // Wrong case, one character short, two wrong endings, a leading blank and nothing at all
        // keep it locked. The right password comes twice with the empty one between, so the button
        // must open again after it was locked.
        const Fall faelle[] = {{L"lack-42", false},  {L"Lack-4", false}, {L"Lack-42x", false}, {L"Lack-421", false},
                               {L" Lack-42", false}, {L"Lack-42", true}, {L"", false},         {L"Lack-42", true}};
        for (Fall const& fall : faelle) {
            SCOPED_TRACE(::testing::PrintToString(std::wstring(fall.eingabe)));
            Passwort(dialog, fall.eingabe);
            EXPECT_EQ(facettatest::ControlEnabled(dialog, ZE::IdEintragen), fall.frei);
        }
        // One character more: locked, and a click or Enter that arrives anyway writes nothing.
        platform::ui::SendText(dialog.GetDlgItem(ZE::IdPasswort)->GetSafeHwnd(), L"2");
        platform::ui::PumpPending();
        EXPECT_FALSE(facettatest::ControlEnabled(dialog, ZE::IdEintragen));
        // Sent straight to the dialog, the message gets past the greyed button, so the handler
        // itself has to refuse.
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(ZE::IdEintragen, BN_CLICKED), 0);
        // Editing the value text locks it until a value is chosen again.
        Passwort(dialog, kGeheim);
        ASSERT_TRUE(facettatest::ControlEnabled(dialog, ZE::IdEintragen));
        // The text no longer belongs to the chosen entry, so the two buttons trade places:
        // entering the value for the measurements is locked, storing it as a new value is open.
        WertTippen(dialog, L"blau!");
        EXPECT_FALSE(facettatest::ControlEnabled(dialog, ZE::IdEintragen));
        EXPECT_TRUE(facettatest::ControlEnabled(dialog, ZE::IdNeuerWert));
        // The new-text buttons want the password as well.
        SchluesselTippen(dialog, L"Neu");
        EXPECT_TRUE(facettatest::ControlEnabled(dialog, ZE::IdNeuerSchluessel));
        Passwort(dialog, L"Lack-421");
        EXPECT_FALSE(facettatest::ControlEnabled(dialog, ZE::IdNeuerSchluessel));
        EXPECT_FALSE(facettatest::ControlEnabled(dialog, ZE::IdNeuerWert));
        // As with the first button, the two handlers are reached although their buttons are
        // disabled, and neither may add a row.
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(ZE::IdNeuerSchluessel, BN_CLICKED), 0);
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(ZE::IdNeuerWert, BN_CLICKED), 0);
        facettatest::RenderPicture(dialog, "pellion-addinfo-editor-locked.png");
    });
    EXPECT_EQ(Infos(), vorher);
    // The fixture's counts: four keys, and below them seven values.
    EXPECT_EQ(Namen(L"AdditionalKeys").size(), 4u);
    EXPECT_EQ(Namen(L"AdditionalValues").size(), 7u);
    EXPECT_TRUE(boxen.empty());
}

TEST_P(ZusatzEditorTest, EintragenSetsTheValueOfEveryMeasurementOfTheSelectionAndNothingElse) {
    Merken(L"Farbe");
    // Carries the state from one write to the next, so each expectation starts from what the write
    // before it left.
    auto stand = Infos();
    Editor([&](ZE& dialog) {
        Passwort(dialog, kGeheim);
        // The second value shows that a write replaces the earlier one; a link merely added would
        // give two lines per measurement in Infos.
        for (const wchar_t* wert : {L"blau", L"gr\u00fcn"}) {
            SCOPED_TRACE(::testing::PrintToString(std::wstring(wert)));
            Waehlen(dialog, ZE::IdWerte, wert);
            ASSERT_TRUE(facettatest::ClickControl(dialog, ZE::IdEintragen));
            const auto nachher = Infos();
            EXPECT_EQ(nachher, Gesetzt(stand, L"Farbe", wert));
            stand = nachher;
            EXPECT_EQ(Gezeigt(dialog), Spalte(L"Farbe"));
            // The selection now shares one value, so each cell must show it, including the rows
            // that were empty at the start.
            for (std::wstring const& zeile : Gezeigt(dialog))
                EXPECT_EQ(zeile.substr(zeile.find(L'|') + 1), wert);
        }
        // The values of another key for the same selection.
        Waehlen(dialog, ZE::IdSchluessel, L"Farbe2");
        Waehlen(dialog, ZE::IdWerte, L"gelb");
        ASSERT_TRUE(facettatest::ClickControl(dialog, ZE::IdEintragen));
        // Gesetzt keeps the "Farbe" links written in the loop, so this also shows that another
        // key's values stay untouched.
        EXPECT_EQ(Infos(), Gesetzt(stand, L"Farbe2", L"gelb"));
        EXPECT_EQ(Gezeigt(dialog), Spalte(L"Farbe2"));
    });
    EXPECT_TRUE(boxen.empty());
}

TEST_P(ZusatzEditorTest, ABlankValueAsksFirstAndOnlyYesWritesIt) {
    Merken(L"Bediener");
    // Three spaces, so a value counts as blank although its text is not empty.
    const std::wstring blank = L"   ";
    // Made a value of the key, so that it can be chosen.
    Rows(L"INSERT INTO \"AdditionalInfo\" (\"FkIdent\", \"KeyId\", \"ValueId\") SELECT 30, k.\"ID\", v.\"ID\" FROM "
         L"\"AdditionalKeys\" k, \"AdditionalValues\" v WHERE k.\"Name\" = 'Bediener' AND v.\"Name\" = '   '");
    // Taken after the insert above. Measurement 30 is outside the selection, so its blank link
    // must still be there after each write.
    const auto vorher = Infos();
    Editor([&](ZE& dialog) {
        Passwort(dialog, kGeheim);
        Waehlen(dialog, ZE::IdWerte, blank.c_str());
        ASSERT_TRUE(facettatest::ControlEnabled(dialog, ZE::IdEintragen));
        // Set before the click, because the question is asked and answered while the click is
        // handled.
        antwort = IDNO;
        ASSERT_TRUE(facettatest::ClickControl(dialog, ZE::IdEintragen));
        ASSERT_EQ(boxen.size(), 1u);
        EXPECT_EQ(boxen[0], L"Wollen Sie wirklich f\u00fcr 'Bediener'\neinen leeren Wert eintragen?");
        // After No the links are as before, the old values included.
        EXPECT_EQ(Infos(), vorher);
        antwort = IDYES;
        ASSERT_TRUE(facettatest::ClickControl(dialog, ZE::IdEintragen));
        EXPECT_EQ(boxen.size(), 2u);
        // Yes asks once more and then writes the three spaces as they are, not an empty text.
        EXPECT_EQ(Infos(), Gesetzt(vorher, L"Bediener", blank));
        // A value that is not blank asks nothing.
        Waehlen(dialog, ZE::IdWerte, L"Anna");
        ASSERT_TRUE(facettatest::ClickControl(dialog, ZE::IdEintragen));
        EXPECT_EQ(boxen.size(), 2u);
        // Still worked out from vorher: the blank links written in between belong to the same key
        // and selection and are replaced.
        EXPECT_EQ(Infos(), Gesetzt(vorher, L"Bediener", L"Anna"));
    });
}

TEST_P(ZusatzEditorTest, ANewKeyAndValueAreChosenAtOnceAndATextStoredAlreadyGivesItsEntry) {
    Merken(L"Farbe");
    const auto vorher = Infos();
    Editor([&](ZE& dialog) {
        Passwort(dialog, kGeheim);
        SchluesselTippen(dialog, L"Pr\u00fcfer");
        ASSERT_TRUE(facettatest::ControlEnabled(dialog, ZE::IdNeuerSchluessel));
        ASSERT_TRUE(facettatest::ClickControl(dialog, ZE::IdNeuerSchluessel));
        // Sorted by character code, like the result of Namen. The new key now has its row in the
        // table.
        EXPECT_EQ(Namen(L"AdditionalKeys"),
                  (std::vector<std::wstring>{L"Bediener", L"Farbe", L"Farbe2", L"Ohne", L"Pr\u00fcfer"}));
        EXPECT_EQ(Eintraege(dialog, ZE::IdSchluessel), Namen(L"AdditionalKeys"));
        EXPECT_EQ(facettatest::SelectedComboText(dialog, ZE::IdSchluessel), L"Pr\u00fcfer");
        EXPECT_EQ(dialog.Schluessel().GetSelectedItem().Member(), CMember::ADDITIONAL_KEY);
        // The typed text has become the chosen key, so there is nothing left to enter.
        EXPECT_FALSE(facettatest::ControlEnabled(dialog, ZE::IdNeuerSchluessel));
        // A key just entered has no links, so there are no values to offer and its column is empty
        // in each row.
        EXPECT_TRUE(Eintraege(dialog, ZE::IdWerte).empty());
        EXPECT_EQ(Ueberschrift(dialog.Liste(), 3), L"Pr\u00fcfer");
        EXPECT_EQ(Gezeigt(dialog), Spalte(L"Pr\u00fcfer"));

        // The quotes in the text must reach the table unchanged; the query below doubles them only
        // for its own literal.
        WertTippen(dialog, L"Meier 'M'");
        ASSERT_TRUE(facettatest::ControlEnabled(dialog, ZE::IdNeuerWert));
        ASSERT_TRUE(facettatest::ClickControl(dialog, ZE::IdNeuerWert));
        EXPECT_EQ(Rows(L"SELECT COUNT(*) FROM \"AdditionalValues\" WHERE \"Name\" = 'Meier ''M'''"),
                  (std::vector<std::wstring>{L"1"}));
        EXPECT_EQ(facettatest::SelectedComboText(dialog, ZE::IdWerte), L"Meier 'M'");
        EXPECT_EQ(dialog.Werte().GetSelectedItem().Member(), CMember::ADDITIONAL_VALUE);
        EXPECT_FALSE(facettatest::ControlEnabled(dialog, ZE::IdNeuerWert));
        // Selectable at once: no second entry needed.
        ASSERT_TRUE(facettatest::ControlEnabled(dialog, ZE::IdEintragen));
        ASSERT_TRUE(facettatest::ClickControl(dialog, ZE::IdEintragen));
        // The first write with the new key adds a link for each selected measurement and takes
        // none away.
        EXPECT_EQ(Infos(), Gesetzt(vorher, L"Pr\u00fcfer", L"Meier 'M'"));
        EXPECT_EQ(Gezeigt(dialog), Spalte(L"Pr\u00fcfer"));

        // Texts stored already: their entries, nothing entered twice.
        const auto keysVorher = Eintraege(dialog, ZE::IdSchluessel);
        SchluesselTippen(dialog, L"Farbe");
        // The button is open for a text that is stored already, too: it then chooses the existing
        // entry and adds no row.
        ASSERT_TRUE(facettatest::ClickControl(dialog, ZE::IdNeuerSchluessel));
        EXPECT_EQ(Eintraege(dialog, ZE::IdSchluessel), keysVorher);
        EXPECT_EQ(facettatest::SelectedComboText(dialog, ZE::IdSchluessel), L"Farbe");
        EXPECT_EQ(Gezeigt(dialog), Spalte(L"Farbe"));
        WertTippen(dialog, L"rot");
        ASSERT_TRUE(facettatest::ClickControl(dialog, ZE::IdNeuerWert));
        EXPECT_EQ(facettatest::SelectedComboText(dialog, ZE::IdWerte), L"rot");
        // "rot" is already used with "Farbe", so the choice stays as the links give it.
        EXPECT_EQ(Eintraege(dialog, ZE::IdWerte), WerteVon(L"Farbe"));
        // A value stored but not used with the key is added to its choice.
        WertTippen(dialog, L"Anna");
        ASSERT_TRUE(facettatest::ClickControl(dialog, ZE::IdNeuerWert));
        EXPECT_EQ(facettatest::SelectedComboText(dialog, ZE::IdWerte), L"Anna");
        // Spelled out, because WerteVon reads links and would not know "Anna" here: the dialog
        // offers it for this key before anything has been written with it.
        EXPECT_EQ(Eintraege(dialog, ZE::IdWerte), (std::vector<std::wstring>{L"Anna", L"blau", L"gr\u00fcn", L"rot"}));
        facettatest::RenderPicture(dialog, "pellion-addinfo-editor-new.png");
    });
    // One key and one value more than the fixture's four and seven: the texts stored before added
    // no row.
    EXPECT_EQ(Namen(L"AdditionalKeys").size(), 5u);
    EXPECT_EQ(Namen(L"AdditionalValues").size(), 8u);
    EXPECT_TRUE(boxen.empty());
}

TEST_P(ZusatzEditorTest, ATextTooLongForItsTableShowsTheMessageAndEntersNothing) {
    Merken(L"Farbe");
    Editor([&](ZE& dialog) {
        Passwort(dialog, kGeheim);
        struct Fall {
            int id;
            int laenge;
            bool zuLang;
        };
        // 255 characters is the longest text accepted and 256 the shortest refused, for keys and
        // values alike.
        const Fall faelle[] = {{ZE::IdNeuerSchluessel, 256, true},
                               {ZE::IdNeuerWert, 256, true},
                               {ZE::IdNeuerSchluessel, 255, false},
                               {ZE::IdNeuerWert, 255, false},
                               {ZE::IdNeuerWert, 4000, true}};
        for (Fall const& fall : faelle) {
            SCOPED_TRACE(::testing::Message() << fall.id << " " << fall.laenge);
            // The values use a letter that takes two bytes in UTF-8, so 255 of them are 510 bytes:
            // the limit has to count characters.
            const std::wstring text(static_cast<size_t>(fall.laenge), fall.id == ZE::IdNeuerWert ? L'\u00e4' : L'k');
            const bool schluessel = fall.id == ZE::IdNeuerSchluessel;
            const wchar_t* tabelle = schluessel ? L"AdditionalKeys" : L"AdditionalValues";
            // Counted anew for each case, because the accepted texts add rows along the way.
            const size_t zeilen = Namen(tabelle).size();
            boxen.clear();
            if (schluessel)
                SchluesselTippen(dialog, text.c_str());
            else
                WertTippen(dialog, text.c_str());
            // The button is open for a text of any of these lengths; the refusal comes with the
            // click.
            ASSERT_TRUE(facettatest::ClickControl(dialog, fall.id));
            if (fall.zuLang) {
                EXPECT_EQ(boxen, (std::vector<std::wstring>{L"The string entered is too long."}));
                EXPECT_EQ(Namen(tabelle).size(), zeilen);
            } else {
                EXPECT_TRUE(boxen.empty());
                // Found by its full text and measured by the server, so it was stored uncut.
                EXPECT_EQ(Rows(L"SELECT LENGTH(\"Name\") FROM \"" + std::wstring(tabelle) + L"\" WHERE \"Name\" = " +
                               Quoted(text)),
                          (std::vector<std::wstring>{L"255"}));
                EXPECT_EQ(facettatest::SelectedComboText(dialog, schluessel ? ZE::IdSchluessel : ZE::IdWerte),
                          text.c_str());
            }
        }
    });
}

TEST_P(ZusatzEditorTest, ADatabaseFailureIsShownAndLeavesNothingHalfWritten) {
    Merken(L"Farbe");
    const auto vorher = Infos();
    // The column as the server gives it before the failure, to show that the list does not run
    // ahead of the database.
    const auto spalteVorher = Spalte(L"Farbe");
    Editor([&](ZE& dialog) {
        Passwort(dialog, kGeheim);
        // The value's insert fails for one measurement after the old values were deleted.
        Ausfall(L"AdditionalInfo", 27);
        Waehlen(dialog, ZE::IdWerte, L"blau");
        // The trigger hits measurement 27 alone, one of 18 selected. The links of the other 17
        // must be taken back with it, and the deleted old values must return.
        ASSERT_TRUE(facettatest::ClickControl(dialog, ZE::IdEintragen));
        ASSERT_EQ(boxen.size(), 1u);
        // The word comes from the trigger's own error text, so the box has to pass on what the
        // server said.
        EXPECT_NE(boxen[0].find(L"Ausfall"), std::wstring::npos) << ::testing::PrintToString(boxen[0]);
        EXPECT_EQ(Infos(), vorher);
        EXPECT_EQ(Gezeigt(dialog), spalteVorher);
        // Removed before the next part, which needs failures from the key table alone.
        AusfallWeg(L"AdditionalInfo");

        // A new key that the table refuses: shown, not entered, not offered.
        Ausfall(L"AdditionalKeys", 0);
        // Read before the refused text is typed; the choice must hold the same entries afterwards.
        const auto keys = Eintraege(dialog, ZE::IdSchluessel);
        SchluesselTippen(dialog, L"Werker");
        ASSERT_TRUE(facettatest::ClickControl(dialog, ZE::IdNeuerSchluessel));
        // Boxes are not cleared in this test, so the count runs on: one for the failed write, one
        // for the refused key.
        EXPECT_EQ(boxen.size(), 2u);
        EXPECT_EQ(Namen(L"AdditionalKeys").size(), 4u);
        EXPECT_EQ(Eintraege(dialog, ZE::IdSchluessel), keys);
        AusfallWeg(L"AdditionalKeys");

        // The connection is usable again afterwards.
        Waehlen(dialog, ZE::IdSchluessel, L"Farbe");
        // The key had to be chosen again first, because typing "Werker" had replaced the text in
        // the key choice.
        Waehlen(dialog, ZE::IdWerte, L"blau");
        ASSERT_TRUE(facettatest::ClickControl(dialog, ZE::IdEintragen));
        // Still two boxes: neither failure left the connection in a state that makes the next
        // statement fail.
        EXPECT_EQ(boxen.size(), 2u);
        EXPECT_EQ(Infos(), Gesetzt(vorher, L"Farbe", L"blau"));
        SchluesselTippen(dialog, L"Werker");
        ASSERT_TRUE(facettatest::ClickControl(dialog, ZE::IdNeuerSchluessel));
        // The same text goes in now that the trigger is gone, so the earlier refusal left no trace
        // of it.
        EXPECT_EQ(Namen(L"AdditionalKeys").size(), 5u);
        EXPECT_EQ(boxen.size(), 2u);
    });
}

TEST_P(ZusatzEditorTest, AMissingSelectionTableIsShownAndTheDialogStillOpens) {
    Merken(L"Farbe");
    // Dropped behind the back of m_auswahl, which keeps the name and is still passed to the
    // dialog.
    Rows(L"DROP TABLE \"" + std::wstring(m_auswahl->TableName().GetString()) + L"\"");
    Editor([&](ZE& dialog) {
        EXPECT_EQ(dialog.Liste().GetItemCount(), 0);
        // The keys are read without the selection, so the choice is filled although the list stays
        // empty.
        EXPECT_EQ(Eintraege(dialog, ZE::IdSchluessel).size(), 4u);
        Passwort(dialog, kGeheim);
        Waehlen(dialog, ZE::IdWerte, L"blau");
        // The write is still offered, since the button depends on the password and the value; it
        // fails at the click and adds its own box.
        ASSERT_TRUE(facettatest::ClickControl(dialog, ZE::IdEintragen));
    });
    // The list, the key's column (twice) and the write each reported their failure.
    EXPECT_GE(boxen.size(), 3u);
    for (std::wstring const& box : boxen)
        EXPECT_FALSE(box.empty());
}

TEST_P(ZusatzEditorTest, ThePagesWindowHookOpensTheEditorOnTheSelection) {
    Merken(L"Farbe");
    CDatenbankFenster* fenster = GetDatenbankFenster();
    ASSERT_NE(dynamic_cast<CDatenbankFensterUi*>(fenster), nullptr);
    const auto vorher = Infos();
    facettatest::DuringModal([&] { fenster->ZusatzInfosEditieren(*m_auswahl, m_hash); }, {[&] {
                                 // The hook builds the dialog itself, so the steps have no
                                 // reference to it and pick it up as the active window. The cast
                                 // also proves that it is the editor.
                                 auto* dialog = dynamic_cast<ZE*>(CWnd::GetActiveWindow());
                                 ASSERT_NE(dialog, nullptr);
                                 EXPECT_EQ(dialog->Liste().GetItemCount(), static_cast<int>(kAuswahl.size()));
                                 Passwort(*dialog, kGeheim);
                                 Waehlen(*dialog, ZE::IdWerte, L"rot");
                                 EXPECT_TRUE(facettatest::ClickControl(*dialog, ZE::IdEintragen));
                                 // Editor is not used here, so the steps have to close the dialog
                                 // themselves for the call to return.
                                 EXPECT_TRUE(facettatest::ClickControl(*dialog, IDOK));
                             }});
    EXPECT_EQ(Infos(), Gesetzt(vorher, L"Farbe", L"rot"));
}

// Runs each test above once per backend. The names end in Sqlite or Postgres in place of an index,
// so a failure tells which database it came from.
INSTANTIATE_TEST_SUITE_P(Backends, ZusatzEditorTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                             return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
                         });

}  // namespace
