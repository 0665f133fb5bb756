// The database page's commands end to end on SQLite and PostgreSQL: the presentation's sheet,
// the page's button, the real customer query over the fixture's result database, its menu and
// buttons, and the real dialogs they open (name extension, additional-info editor, deletion
// with its password, the progress bar and its Cancel); checked against what the server's own
// client reads.

#include "archive-presentation/database/DatenbankSeite.h"
#include "archive-presentation/database/DravikQuerySettings.h"
#include "archive-presentation/PellionWindows.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"
#include "archive-presentation/reports/GtrArPrRapport.h"
#include "archive-presentation/reports/Rapport.h"
#include "archive-presentation/ui/GtrArchivPresentPSheet.h"
#include "archive-presentation/ui/KleineDialoge.h"
#include "archive-presentation/ui/data-dialogs/AddInfoEditorDialog.h"
#include "archive-presentation/ui/database/DravikQueryDialog.h"
#include "archive-presentation/ui/database/GtrArPrSQLSeite.h"
#include "archive-presentation/ui/database/MeasurementDeletionDialog.h"
#include "archive-presentation/ui/database/tests/PraesentationMitDatenbank.h"
#include "archive-presentation/ui/wizards/AuswerteSheet.h"
#include "archive-presentation/ui/tests/DialogBeantworten.h"

#include "archive/MessungReferenz.h"
#include "production-database/TemporaryTable.h"

#include "result-views/Progress.h"

#include "Fundrel/PasswordHash.h"

#include "platform/core/CodePage.h"
#include "platform/db/testing/PostgresCluster.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DateTimeCtrl.h"
#include "platform/ui/Menu.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

using holletest::Backend;
using QD = CDravikQueryDialog;

// Must stay plain ASCII, because the deletion test builds its UTF-16 bytes by adding a zero byte
// to each character. It needs a capital letter too, since the wrong password there differs from it
// only in case.
constexpr wchar_t kBefehlsGeheim[] = L"Zahnrad-7";

// The query's menu entries in the page's order.
enum AbfrageMenue : size_t {
    // Zero-based positions in the open menu's configuration, not command numbers; MenuePunkt looks
    // up the command at the position. A change of the page's order has to be followed here.
    Auswertung = 1,
    Zusatzdaten = 6,
    Namenszusatz = 7,
};

// The empty case matters: Abfrage adds this text to a failure that can occur without any message
// box, and front() of an empty vector is undefined.
std::string ErsteBox(std::vector<std::wstring> const& boxen) {
    return boxen.empty() ? std::string() : platform::WideToUtf8(boxen.front());
}

// The real progress bar of the window library, whose Cancel button is clicked at the `nach`-th
// update of the work under it (never while `nach` is negative).
class BalkenMitAbbruch : public pellion::PellionWindows {
public:
    // Everything but the progress bar is handed on unchanged to the real windows, which must
    // outlive this object.
    explicit BalkenMitAbbruch(pellion::PellionWindows& echt) : m_echt(echt) {}
    int MenuCount(CMenu* m) override { return m_echt.MenuCount(m); }
    void InsertMenuEntry(CMenu* m, int p, unsigned id, CString const& t) override {
        m_echt.InsertMenuEntry(m, p, id, t);
    }
    void DisableMenuEntry(CMenu* m, unsigned id) override { m_echt.DisableMenuEntry(m, id); }
    void CheckMenuEntry(CMenu* m, unsigned id, bool check) override { m_echt.CheckMenuEntry(m, id, check); }
    int DarstellOptionenZeigen(CDarstellOptionen& o, CWnd* e) override { return m_echt.DarstellOptionenZeigen(o, e); }
    // The real bar runs the work, but the work reports to `oben`. From there an update goes to
    // `zaehler`, which counts it and passes it to the real container. The work's return value
    // comes back unchanged.
    int MitFortschrittsbalken(std::function<int(CContainerProgress*)> const& arbeit) override {
        ++balken;
        return m_echt.MitFortschrittsbalken([&](CContainerProgress* echt) {
            // The bar is shown and active: its Cancel button is what the user clicks.
            HWND const fenster = ::GetActiveWindow();
            // Looked up anew for each bar, since a handle kept from an earlier bar would name a
            // window that is gone.
            m_abbruch = fenster != nullptr ? ::GetDlgItem(fenster, 1059) : nullptr;
            EXPECT_NE(m_abbruch, nullptr) << "the progress bar with its Cancel button";
            // `oben` is built on `zaehler` and therefore declared after it, so that it is
            // destroyed first. Both live exactly as long as the work runs.
            Zaehler zaehler(*echt, *this);
            CContainerProgress oben(zaehler, 1.0f);
            return arbeit(&oben);
        });
    }

    // The count is raised before it is compared and so starts at 1; a negative value never
    // matches.
    int nach = -1;
    // Counts the bars over the whole life of the object; the tests compare running totals with it.
    int balken = 0;
    // Runs on from bar to bar. A test that sets `nach` puts this back to 0 first, so that the
    // number counts from the next bar's start.
    int updates = 0;

private:
    // Passes each update on to the real bar, clicking Cancel before the chosen one.
    class Zaehler : public _ProgressContainer {
    public:
        Zaehler(CContainerProgress& echt, BalkenMitAbbruch& ich) : m_teil(echt, 1.0f), m_ich(ich) {}
        void Notify() override {
            // Equality, not "at least", makes it a single click: with `nach` at 2 the second
            // update clicks, the third does not.
            if (++m_ich.updates == m_ich.nach && m_ich.m_abbruch != nullptr) {
                CRect r;
                ::GetClientRect(m_ich.m_abbruch, &r);
                platform::ui::SendClick(m_ich.m_abbruch, r.Width() / 2, r.Height() / 2);
                // The click is handled before the update goes on to the real bar, so the Cancel
                // takes effect at a known point of the work.
                platform::ui::PumpPending();
            }
            m_teil.SetProgress(ComputeProgress());
        }
        void Info(const CString& text) override { m_teil.Info(text); }

    private:
        CNumberProgress m_teil;
        BalkenMitAbbruch& m_ich;
    };

    pellion::PellionWindows& m_echt;
    HWND m_abbruch = nullptr;
};

class DatenbankBefehleTest : public pelliontest::PraesentationMitDatenbank {
protected:
    // The tests' numbers rest on this: 24 rows listed, 22 after two deletions, 23 after one, and
    // 24 / 5 = 4 evaluation results. Row numbers up to 10 are used, so it cannot shrink freely.
    static constexpr int kAnzahl = 24;
    explicit DatenbankBefehleTest(bool auswertungen = false) : PraesentationMitDatenbank(kAnzahl, auswertungen) {}

    void SetUp() override {
        PraesentationMitDatenbank::SetUp();
        // A fatal failure in the base's SetUp leaves only that function; without this check the
        // module would be used although its set-up had failed.
        if (HasFatalFailure())
            return;
        m_seite = m_modul->SQLSeite();
        ASSERT_NE(m_seite, nullptr);
    }

    // The sheet's database page, its "Datenbank-Abfrage...", and a query over the whole database.
    QD* Abfrage() {
        m_modul->ProcessContextMenu(1);
        m_modul->OnPopupDialog();
        CGtrArchivPresentPSheet* blatt = CGtrArchivPresentPSheet::VomModul(*m_modul);
        // A function with a return value cannot use ASSERT, so a failure is noted and null
        // returned; each caller has to assert the pointer before using it.
        EXPECT_NE(blatt, nullptr);
        if (blatt == nullptr)
            return nullptr;
        blatt->SeiteWaehlen(L'S');
        blatt->datenbankSeite.SendMessage(WM_COMMAND, MAKEWPARAM(CGtrArPrSQLSeite::IdAbfrage, BN_CLICKED), 0);
        platform::ui::PumpPending();
        auto* dialog = dynamic_cast<QD*>(m_seite->AbfrageDialog());
        EXPECT_NE(dialog, nullptr) << "the real customer query " << ErsteBox(boxen);
        if (dialog == nullptr)
            return nullptr;
        // The from date is set to the start of the fixture's year so that no measurement falls
        // outside the query; the row count compared with the server's below confirms it.
        static_cast<CDateTimeCtrl*>(dialog->GetDlgItem(QD::IdVonDatum))->SetTime(CTime(2026, 1, 1, 0, 0, 0));
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(QD::IdWiederholen, BN_CLICKED), 0);
        platform::ui::PumpPending();
        EXPECT_EQ(std::to_wstring(dialog->Liste().GetItemCount()), Zeile(L"SELECT COUNT(*) FROM \"MainData\""));
        return dialog;
    }

    // Checks exactly these rows of the result list; their idents.
    static std::set<int> Ankreuzen(QD& dialog, std::vector<int> const& zeilen) {
        // All checks are cleared first, so rows from an earlier call do not count. An empty vector
        // therefore means "nothing checked", which the evaluation command takes as the whole
        // result. Row numbers hold only until the next query; the returned idents stay valid after
        // it.
        std::set<int> idents;
        for (int i = 0; i < dialog.Liste().GetItemCount(); ++i)
            dialog.Liste().SetCheck(i, FALSE);
        for (int zeile : zeilen) {
            dialog.Liste().SetCheck(zeile, TRUE);
            idents.insert(static_cast<int>(dialog.Liste().GetItemData(zeile)));
        }
        return idents;
    }

    // The query's wizard button pressed and the entry chosen once its menu is open.
    static void MenuePunkt(QD& dialog, size_t index) {
        // The button's message does not return while its menu is open, so the choice has to come
        // from a timer that fires inside the menu's own loop. It is set up before the message is
        // sent.
        QTimer warten;
        int versuche = 0;
        QObject::connect(&warten, &QTimer::timeout, [&] {
            CPopupConfig const* offen = dialog.ActivePopupConfig();
            // An index beyond the menu's entries counts as "not open yet" and ends in the failure
            // below instead of a read past the end.
            if (platform::ui::PopupMenuOpen() && offen != nullptr && index < offen->size()) {
                warten.stop();
                EXPECT_TRUE(platform::ui::ChooseFromOpenPopupMenu(static_cast<UINT>((*offen)[index].ID())));
            } else if (++versuche == 250) {
                warten.stop();
                ADD_FAILURE() << "the wizard menu did not open";
            }
        });
        warten.start(20);
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(QD::IdAssistenten, BN_CLICKED), 0);
        platform::ui::PumpPending();
        // Ends the polling also when the command came back without opening a menu, as it does when
        // a message box refuses it.
        warten.stop();
    }
    // Sends the button's command straight to the dialog and then handles what is pending, so that
    // the checks after it see the finished state.
    static void Knopf(QD& dialog, int id) {
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
        platform::ui::PumpPending();
    }

    // A set, so that it compares directly with the idents from Ankreuzen, whatever order the
    // measurements were loaded in.
    std::set<int> Praesentiert() const {
        std::set<int> idents;
        CMessungReferenzSammlung const& s = *m_modul->Messungen();
        for (unsigned i = 0; i < s.Anzahl(); ++i)
            idents.insert(s.Messung(i)->PkIdent());
        return idents;
    }
    // The list's idents in their order, which a new query shows anew.
    static std::vector<long> ListenIdents(QD& dialog) {
        // Keeps order and duplicates, unlike Praesentiert: once sorted and compared with
        // ServerIdents, a row listed twice shows up as a difference.
        std::vector<long> idents;
        for (int i = 0; i < dialog.Liste().GetItemCount(); ++i)
            idents.push_back(static_cast<long>(dialog.Liste().GetItemData(i)));
        return idents;
    }
    // The reference for the list after a new query, already sorted by number, so only the list's
    // side needs Sortiert.
    std::vector<long> ServerIdents() const {
        std::vector<long> idents;
        for (std::wstring const& zeile : Rows(L"SELECT \"PkIdent\" FROM \"MainData\" ORDER BY \"PkIdent\""))
            idents.push_back(std::stol(zeile));
        return idents;
    }
    static std::vector<long> Sortiert(std::vector<long> idents) {
        std::sort(idents.begin(), idents.end());
        return idents;
    }
    // Builds the inside of an SQL IN list: 3 and 7 give "3,7". The set must not be empty, since
    // PostgreSQL rejects IN ().
    static std::wstring Liste(std::set<int> const& idents) {
        std::wstring text;
        for (int ident : idents)
            text += (text.empty() ? L"" : L",") + std::to_wstring(ident);
        return text;
    }

    // Writes the hash and then lets the page read its settings again, because the tests call this
    // with the page already in use. The one entry unlocks both the additional-info editor and the
    // deletion.
    void PasswortEinrichten() {
        m_sea.LookupSetString(L"AddInfoEditPassword", password_check::Hashed(kBefehlsGeheim));
        m_seite->SeaLookup(lookup::read);
    }
    // Types a password as the user would: all but the last character set, the last one a key.
    static void Passwort(CWnd& dialog, int id, std::wstring const& text) {
        // The text must not be empty, since its last character is cut off. That character arrives
        // as a key press, so the dialog learns of the change as it does from a user.
        dialog.SetDlgItemText(id, text.substr(0, text.size() - 1).c_str());
        platform::ui::PumpPending();
        platform::ui::SendText(dialog.GetDlgItem(id)->GetSafeHwnd(), text.substr(text.size() - 1).c_str());
        platform::ui::PumpPending();
    }
    static void Waehlen(CWnd& dialog, int id, wchar_t const* text) {
        auto* combo = static_cast<CComboBox*>(dialog.GetDlgItem(id));
        // An ASSERT here leaves only this helper; the calling test goes on with the failure noted.
        ASSERT_NE(combo, nullptr);
        const int index = combo->FindStringExact(-1, text);
        ASSERT_GE(index, 0) << platform::WideToUtf8(text);
        combo->SetCurSel(index);
        // SetCurSel sends no CBN_SELCHANGE, so the notification a user's choice would cause is
        // sent by hand, with the combo's handle as its source.
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo->m_hWnd));
        platform::ui::PumpPending();
    }
    // The dialogs by their classes (the customer query has controls of the same numbers).
    static bool IstNamenszusatz(CWnd& w) { return dynamic_cast<CNamenszusatzFragenDialog*>(&w) != nullptr; }
    static bool IstEditor(CWnd& w) { return dynamic_cast<CAddInfoEditorDialog*>(&w) != nullptr; }
    static bool IstLoeschDialog(CWnd& w) { return dynamic_cast<CMeasurementDeletionDialog*>(&w) != nullptr; }

    CGtrArPrSQL* m_seite = nullptr;
};

TEST_P(DatenbankBefehleTest, NameExtensionCancelLoadsNothingAndOkLoadsTheCheckedAndHidesTheQuery) {
    QD* dialog = Abfrage();
    ASSERT_NE(dialog, nullptr);
    // Checked once for both rounds: the first must leave the presentation empty, the second must
    // load exactly these two.
    const std::set<int> gewaehlt = Ankreuzen(*dialog, {1, 4});
    // The dialog is modal, so the menu call does not return until it is closed; the last function
    // answers it from within, once the first one has recognised its window.
    EXPECT_TRUE(pelliontest::FensterBeantworten(
        IstNamenszusatz, [&] { MenuePunkt(*dialog, Namenszusatz); },
        [](CWnd& frage) { frage.SendMessage(WM_COMMAND, IDCANCEL, 0); }));
    EXPECT_TRUE(Praesentiert().empty()) << "Cancel: nothing";
    EXPECT_TRUE(dialog->IsWindowVisible());
    EXPECT_TRUE(pelliontest::FensterBeantworten(
        IstNamenszusatz, [&] { MenuePunkt(*dialog, Namenszusatz); },
        [](CWnd& frage) {
            frage.SetDlgItemText(CNamenszusatzFragenDialog::IdZusatz, L"_n");
            frage.SendMessage(WM_COMMAND, IDOK, 0);
        }));
    EXPECT_EQ(Praesentiert(), gewaehlt);
    EXPECT_FALSE(dialog->IsWindowVisible()) << "the name extension always hides the query";
    EXPECT_EQ(m_seite->AbfrageDialog(), dialog);
    EXPECT_TRUE(boxen.empty()) << ErsteBox(boxen);
}

TEST_P(DatenbankBefehleTest, DisplayWithAReportReplacesThePresentedByTheChecked) {
    ASSERT_NE(m_modul->RapportSeite(), nullptr);
    // The report has to exist before the query is opened, because the dialog's combo box is
    // checked for its name. It has no commands, and the message about that later proves that it
    // was started.
    m_modul->RapportSeite()->RapportListe.NeuerRapport(L"Kurz");
    QD* dialog = Abfrage();
    ASSERT_NE(dialog, nullptr);
    Ankreuzen(*dialog, {0, 1});
    Knopf(*dialog, QD::IdKnopf3);
    ASSERT_EQ(Praesentiert().size(), 2u);
    // Overlaps the first load in row 1 only, so one comparison covers a measurement that leaves,
    // one that stays and two that are added.
    const std::set<int> gewaehlt = Ankreuzen(*dialog, {1, 2, 3});
    auto* rapporte = static_cast<CComboBox*>(dialog->GetDlgItem(QD::IdRapport));
    ASSERT_NE(rapporte, nullptr);
    ASSERT_GE(rapporte->FindStringExact(-1, L"Kurz"), 0) << "the page handed the report names";
    // No change notification is sent here, so the display command must read the combo box itself.
    rapporte->SetCurSel(rapporte->FindStringExact(-1, L"Kurz"));
    Knopf(*dialog, QD::IdAnzeigen);
    EXPECT_EQ(Praesentiert(), gewaehlt) << "row 0 left, 1 stayed, 2 and 3 came";
    // The chosen report was started: the report page says it has nothing to run.
    EXPECT_EQ(boxen, std::vector<std::wstring>{L"Der aktuelle Rapport enth\u00e4lt keine Befehle!"});
    boxen.clear();
    // Whether the query hides depends on a setting, so the test reads the setting instead of
    // assuming its value.
    EXPECT_EQ(dialog->IsWindowVisible() != FALSE, !m_seite->Einstellungen()->m_autoCloseQueryDialog.Value());
    EXPECT_TRUE(boxen.empty()) << ErsteBox(boxen);
}

TEST_P(DatenbankBefehleTest, TheAdditionalInfoEditorWritesAndAfterItEvenAfterCancelTheTablesMeasurementsLeave) {
    QD* dialog = Abfrage();
    ASSERT_NE(dialog, nullptr);
    // Without a password hash set up the editor does not open.
    Ankreuzen(*dialog, {0, 1, 2});
    Knopf(*dialog, QD::IdKnopf3);
    const std::set<int> geladen = Praesentiert();
    ASSERT_EQ(geladen.size(), 3u);
    // A load may have hidden the query, depending on the same setting; it is shown again so that
    // the next command starts as a user's would.
    dialog->ShowWindow(SW_SHOW);
    // Two loaded measurements whose "Shift" is "Bob" (the fixture's odd idents of 1 modulo 4).
    std::vector<int> bob;
    for (int i = 0; i < dialog->Liste().GetItemCount() && bob.size() < 2; ++i) {
        const long ident = static_cast<long>(dialog->Liste().GetItemData(i));
        // Takes idents such as 1, 5 or 9, and only those not loaded yet, so that the total below
        // is exactly 3 + 2 = 5.
        if (ident % 4 == 1 && geladen.count(static_cast<int>(ident)) == 0)
            bob.push_back(i);
    }
    ASSERT_EQ(bob.size(), 2u);
    Ankreuzen(*dialog, bob);
    Knopf(*dialog, QD::IdKnopf3);
    dialog->ShowWindow(SW_SHOW);
    const std::set<int> geladenAlle = Praesentiert();
    ASSERT_EQ(geladenAlle.size(), 5u);
    // The same two rows again, this time to keep their idents: the SQL count and the expected rest
    // are built from them.
    const std::set<int> gewaehlt = Ankreuzen(*dialog, bob);
    MenuePunkt(*dialog, Zusatzdaten);
    // Exactly one box and an unchanged presentation show that the command stopped before the
    // editor, since a run of the editor would have taken the two measurements out.
    ASSERT_EQ(boxen.size(), 1u);
    EXPECT_NE(boxen[0].find(L"kein Passwort-Hash"), std::wstring::npos) << ErsteBox(boxen);
    EXPECT_EQ(Praesentiert(), geladenAlle);
    boxen.clear();

    PasswortEinrichten();
    const std::wstring spaet =
        L"SELECT COUNT(*) FROM \"AdditionalInfo\" i JOIN \"AdditionalKeys\" k ON k.\"ID\" = "
        L"i.\"KeyId\" JOIN \"AdditionalValues\" v ON v.\"ID\" = i.\"ValueId\" WHERE k.\"Name\" = "
        L"'Shift' AND v.\"Name\" = 'Late' AND i.\"FkIdent\" IN (" +
        Liste(gewaehlt) + L")";
    // Starting from 0 shows that the 2 counted afterwards were written by the editor and did not
    // come from the fixture.
    ASSERT_EQ(Zeile(spaet), L"0");
    // Shown from the menu: the password typed, Shift = Late entered for the two, then Cancel.
    EXPECT_TRUE(pelliontest::FensterBeantworten(
        IstEditor, [&] { MenuePunkt(*dialog, Zusatzdaten); },
        [&](CWnd& editor) {
            auto* echt = dynamic_cast<CAddInfoEditorDialog*>(&editor);
            ASSERT_NE(echt, nullptr);
            EXPECT_EQ(echt->Liste().GetItemCount(), 2);
            Passwort(editor, CAddInfoEditorDialog::IdPasswort, kBefehlsGeheim);
            Waehlen(editor, CAddInfoEditorDialog::IdSchluessel, L"Shift");
            Waehlen(editor, CAddInfoEditorDialog::IdWerte, L"Late");
            // The entry is pressed before the dialog is cancelled, so the count after it tells
            // whether writing waits for OK.
            EXPECT_TRUE(facettatest::ClickControl(editor, CAddInfoEditorDialog::IdEintragen));
            editor.SendMessage(WM_COMMAND, IDCANCEL, 0);
        }));
    EXPECT_TRUE(boxen.empty()) << ErsteBox(boxen);
    EXPECT_EQ(Zeile(spaet), L"2") << "written at the entry, Cancel undoes nothing";
    // The expected rest is worked out from the earlier state: five loaded less the two edited
    // leaves three.
    std::set<int> bleiben = geladenAlle;
    for (int ident : gewaehlt)
        bleiben.erase(ident);
    EXPECT_EQ(Praesentiert(), bleiben) << "the edited measurements leave the presentation";
    // The query ran again: a measurement deleted behind its back is no longer listed.
    const std::set<int> rest = Ankreuzen(*dialog, {3});
    // Goes past the program on the test's own access to the database, so the open list still shows
    // the row until it is queried again.
    Rows(L"DELETE FROM \"MainData\" WHERE \"PkIdent\" = " + std::to_wstring(*rest.begin()));
    // Opened and cancelled at once: the same (the editor may have written before its Cancel).
    Ankreuzen(*dialog, {});
    // The list was filled anew since the rows were picked, so the measurements still presented are
    // found by ident and not by their old row numbers.
    for (int i = 0; i < dialog->Liste().GetItemCount(); ++i)
        if (Praesentiert().count(static_cast<int>(dialog->Liste().GetItemData(i))) != 0)
            dialog->Liste().SetCheck(i, TRUE);
    EXPECT_TRUE(pelliontest::FensterBeantworten(
        IstEditor, [&] { MenuePunkt(*dialog, Zusatzdaten); },
        [](CWnd& editor) { editor.SendMessage(WM_COMMAND, IDCANCEL, 0); }));
    EXPECT_TRUE(Praesentiert().empty());
    // If the cancelled editor had not caused a new query, the ident deleted above would still be
    // in the list and the two would differ.
    EXPECT_EQ(Sortiert(ListenIdents(*dialog)), ServerIdents());
    EXPECT_TRUE(boxen.empty()) << ErsteBox(boxen);
}

TEST_P(DatenbankBefehleTest, DeletionWithoutAWrongAndTheRightPassword) {
    QD* dialog = Abfrage();
    ASSERT_NE(dialog, nullptr);
    const std::set<int> gewaehlt = Ankreuzen(*dialog, {2, 5});
    // Built once and used at each stage: 2 without a hash, 2 after the Cancel, 0 after the
    // deletion.
    const std::wstring zaehlen = L"SELECT COUNT(*) FROM \"MainData\" WHERE \"PkIdent\" IN (" + Liste(gewaehlt) + L")";
    // No password hash: a message, no dialog.
    Knopf(*dialog, QD::IdKnopf2);
    ASSERT_EQ(boxen.size(), 1u);
    EXPECT_NE(boxen[0].find(L"kein Passwort-Hash"), std::wstring::npos) << ErsteBox(boxen);
    EXPECT_EQ(Zeile(zaehlen), L"2");
    boxen.clear();

    PasswortEinrichten();
    // A wrong password leaves OK disabled; Cancel deletes nothing.
    EXPECT_TRUE(pelliontest::FensterBeantworten(
        IstLoeschDialog, [&] { Knopf(*dialog, QD::IdKnopf2); },
        [](CWnd& frage) {
            auto* echt = dynamic_cast<CMeasurementDeletionDialog*>(&frage);
            ASSERT_NE(echt, nullptr);
            EXPECT_EQ(echt->Liste().GetItemCount(), 2);
            // Differs from the right password in the case of one letter only, so it also checks
            // that case counts.
            Passwort(frage, CMeasurementDeletionDialog::IdPasswort, L"zahnrad-7");
            EXPECT_FALSE(facettatest::ControlEnabled(frage, IDOK));
            // Sent to the dialog directly, past the disabled button, to check that the OK handler
            // refuses by itself, as Enter could reach it too.
            frage.SendMessage(WM_COMMAND, IDOK, 0);
            EXPECT_TRUE(frage.IsWindowVisible()) << "OK refused while locked";
            frage.SendMessage(WM_COMMAND, IDCANCEL, 0);
        }));
    EXPECT_EQ(Zeile(zaehlen), L"2");
    EXPECT_EQ(dialog->Liste().GetItemCount(), kAnzahl);
    // The right one: the two leave the database and the list.
    EXPECT_TRUE(pelliontest::FensterBeantworten(
        IstLoeschDialog, [&] { Knopf(*dialog, QD::IdKnopf2); },
        [](CWnd& frage) {
            Passwort(frage, CMeasurementDeletionDialog::IdPasswort, kBefehlsGeheim);
            EXPECT_TRUE(facettatest::ControlEnabled(frage, IDOK));
            frage.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        }));
    EXPECT_EQ(Zeile(zaehlen), L"0");
    // The archive rows that refer to the measurements must go with them, or they would point to
    // idents that no longer exist.
    EXPECT_EQ(Zeile(L"SELECT COUNT(*) FROM \"ArchiveData\" WHERE \"FkIdent\" IN (" + Liste(gewaehlt) + L")"), L"0");
    EXPECT_EQ(Sortiert(ListenIdents(*dialog)), ServerIdents());
    // Compared with the fixture's count as well: 24 - 2 = 22. The comparison with the server alone
    // would also pass if more had been deleted.
    EXPECT_EQ(dialog->Liste().GetItemCount(), kAnzahl - 2);
    EXPECT_TRUE(boxen.empty()) << ErsteBox(boxen);
    // The typed password is in no file of the test's folder nor of the server's, in UTF-8 or
    // UTF-16, and the stored hash is still the one set up.
    std::vector<std::filesystem::path> ordner{m_database.Folder().Path()};
    // The PostgreSQL server keeps its files outside the test's folder, so its folder is searched
    // as well.
    if (GetParam() == Backend::Postgres)
        ordner.emplace_back(platform::db::testing::PostgresCluster::Instance().SocketFolder());
    const std::string utf8 = platform::WideToUtf8(kBefehlsGeheim);
    std::string utf16;
    // Little-endian UTF-16 of an ASCII character is its byte and a zero: "A" gives 41 00.
    for (char c : utf8)
        utf16 += std::string{c, '\0'};
    size_t durchsucht = 0;
    for (auto const& wurzel : ordner)
        for (auto const& eintrag : std::filesystem::recursive_directory_iterator(
                 wurzel, std::filesystem::directory_options::skip_permission_denied)) {
            // Folders and the server's socket cannot be read as files.
            if (!eintrag.is_regular_file())
                continue;
            ++durchsucht;
            // Binary, so that no byte is translated before the search.
            std::ifstream datei(eintrag.path(), std::ios::binary);
            const std::string inhalt((std::istreambuf_iterator<char>(datei)), std::istreambuf_iterator<char>());
            EXPECT_EQ(inhalt.find(utf8), std::string::npos) << eintrag.path();
            EXPECT_EQ(inhalt.find(utf16), std::string::npos) << eintrag.path();
        }
    // Guards against a search that passes because it found no files: a server's folder holds far
    // more than 100, while SQLite may need just one.
    EXPECT_GT(durchsucht, GetParam() == Backend::Postgres ? 100u : 0u) << "the database's files were searched";
    EXPECT_TRUE(password_check::IsHashed(m_sea.LookupGetString(L"AddInfoEditPassword", 0, CString())));
}

// Cancel on the real bar: no message, the query stays, what was entered stays; an interrupted
// deletion deletes nothing (one transaction) and the list is queried again all the same.
TEST_P(DatenbankBefehleTest, ACancelledBarShowsNothingKeepsWhatWasLoadedAndAnInterruptedDeletionRequeries) {
    QD* dialog = Abfrage();
    ASSERT_NE(dialog, nullptr);
    pellion::PellionWindows* echt = pellion::GetPellionWindows();
    ASSERT_NE(echt, nullptr);
    BalkenMitAbbruch balken(*echt);
    pellion::RegisterPellionWindows(&balken);
    // Puts the real windows back on every way out, a failed ASSERT included. Declared after
    // `balken` and so destroyed before it, which leaves no moment in which a destroyed object is
    // registered.
    struct Zurueck {
        pellion::PellionWindows* echt;
        ~Zurueck() { pellion::RegisterPellionWindows(echt); }
    } zurueck{echt};

    // Loaded without interruption to have something in the presentation that the cancelled load
    // must not touch.
    const std::set<int> vorher = Ankreuzen(*dialog, {0});
    Knopf(*dialog, QD::IdKnopf3);
    ASSERT_EQ(Praesentiert(), vorher);
    ASSERT_EQ(balken.balken, 1);
    dialog->ShowWindow(SW_SHOW);
    const std::set<int> neu = Ankreuzen(*dialog, {3, 4, 5});
    // Cancelled at the second update, while the archive positions are read.
    balken.updates = 0;
    // Counted from the reset just above, so the click comes at the second update of this load.
    balken.nach = 2;
    Knopf(*dialog, QD::IdKnopf3);
    EXPECT_EQ(balken.balken, 2);
    // At least two, because the work may report again before it notices the Cancel.
    EXPECT_GE(balken.updates, 2);
    EXPECT_TRUE(boxen.empty()) << ErsteBox(boxen);
    EXPECT_TRUE(dialog->IsWindowVisible()) << "an interrupted load goes no further";
    EXPECT_EQ(Praesentiert(), vorher) << "what was loaded before stays, the interrupted load's go";
    // Loaded again without a Cancel: they come, with their archive positions.
    balken.nach = -1;
    Knopf(*dialog, QD::IdKnopf3);
    std::set<int> alle = vorher;
    alle.insert(neu.begin(), neu.end());
    EXPECT_EQ(Praesentiert(), alle);
    for (int ident : neu) {
        CString pfad;
        // The name must be found exactly when the server has an archive row of storage module 0
        // for the ident, so measurements without one are checked as well.
        EXPECT_EQ(m_modul->ArchivNamenNennen(m_modul->Messungen()->FindeMessung(ident), pfad),
                  !Zeile(L"SELECT \"FkIdent\" FROM \"ArchiveData\" WHERE \"FkStoreModule\" = 0 AND \"FkIdent\" = " +
                         std::to_wstring(ident))
                       .empty())
            << ident;
    }
    dialog->ShowWindow(SW_SHOW);

    PasswortEinrichten();
    const std::set<int> loeschen = Ankreuzen(*dialog, {6, 7, 8});
    const std::wstring zaehlen = L"SELECT COUNT(*) FROM \"MainData\" WHERE \"PkIdent\" IN (" + Liste(loeschen) + L")";
    // Behind the list's back one measurement goes: a new query does not list it.
    const long weg = static_cast<long>(dialog->Liste().GetItemData(10));
    Rows(L"DELETE FROM \"MainData\" WHERE \"PkIdent\" = " + std::to_wstring(weg));
    balken.updates = 0;
    balken.nach = 2;
    EXPECT_TRUE(pelliontest::FensterBeantworten(
        IstLoeschDialog, [&] { Knopf(*dialog, QD::IdKnopf2); },
        [](CWnd& frage) {
            Passwort(frage, CMeasurementDeletionDialog::IdPasswort, kBefehlsGeheim);
            frage.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        }));
    // The fourth bar in all: the first load, the cancelled one, its repetition and this deletion.
    EXPECT_EQ(balken.balken, 4);
    EXPECT_TRUE(boxen.empty()) << ErsteBox(boxen);
    EXPECT_EQ(Zeile(zaehlen), L"3") << "nothing deleted";
    EXPECT_EQ(Sortiert(ListenIdents(*dialog)), ServerIdents()) << "queried again";
    // 24 - 1 = 23: only the measurement removed directly is missing, and the three of the
    // interrupted deletion are listed again.
    EXPECT_EQ(dialog->Liste().GetItemCount(), kAnzahl - 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, DatenbankBefehleTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                             // The name ends up in the test's name and may hold only letters,
                             // digits and underscores, so that one backend can be picked by a
                             // filter.
                             return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
                         });

class DatenbankAuswertungTest : public DatenbankBefehleTest {
protected:
    // The same page and helpers over a database that also holds evaluation results. The choice has
    // to be made in the constructor, since the base's SetUp builds the database from it.
    DatenbankAuswertungTest() : DatenbankBefehleTest(true) {}
};

// Every fifth fixture measurement is an evaluation result; with none checked the command gets
// the whole result, and No to the question leaves the presentation as it was.
TEST_P(DatenbankAuswertungTest, EvaluationResultsAnsweredNoLeaveThePresentationUntouched) {
    QD* dialog = Abfrage();
    ASSERT_NE(dialog, nullptr);
    // Integer division: 24 / 5 = 4. The count makes sure that the question below has a cause.
    ASSERT_EQ(Zeile(L"SELECT COUNT(*) FROM \"MainData\" WHERE \"TestKind\" = 10"), std::to_wstring(kAnzahl / 5));
    const std::set<int> vorher = Ankreuzen(*dialog, {0, 1});
    Knopf(*dialog, QD::IdKnopf3);
    ASSERT_EQ(Praesentiert(), vorher);
    dialog->ShowWindow(SW_SHOW);
    // Nothing checked makes the command take the whole result, which includes the evaluation
    // results.
    Ankreuzen(*dialog, {});
    // The answer is queued before the command, because the box is shown and answered while
    // MenuePunkt is still running.
    antworten.push_back(IDNO);
    MenuePunkt(*dialog, Auswertung);
    ASSERT_EQ(boxen.size(), 1u);
    EXPECT_EQ(boxen[0],
              L"Es wurden Auswerteergebnisse mit ausgew\u00e4hlt. Wollen Sie diese wirklich nochmal auswerten?");
    EXPECT_EQ(Praesentiert(), vorher);
    EXPECT_TRUE(dialog->IsWindowVisible());
    // Checked rows without an evaluation result: no question.
    boxen.clear();
    // Evaluation results are the idents divisible by 5, so two rows with any other ident are
    // picked.
    std::vector<int> ohne;
    for (int i = 0; i < dialog->Liste().GetItemCount() && ohne.size() < 2; ++i)
        if (dialog->Liste().GetItemData(i) % 5 != 0)
            ohne.push_back(i);
    // Asks the page's check directly with a table of its own on the page's connection. Going
    // through the menu would start the evaluation, which is left to the last step.
    CTemporaryTable tabelle(m_seite->Verbindung(), L"AuswTest");
    for (int ident : Ankreuzen(*dialog, ohne))
        tabelle.AddNewRow(ident);
    // False means that the page does not turn the table down, so the evaluation could go on.
    EXPECT_FALSE(m_seite->AuswertungenAbweisen(tabelle));
    EXPECT_TRUE(boxen.empty()) << ErsteBox(boxen);
    // Yes: the presentation becomes the whole result, the query hides and the evaluation wizard
    // opens beside the presentation.
    Ankreuzen(*dialog, {});
    // Collected before the command, as the whole list is what the presentation has to hold
    // afterwards.
    std::set<int> alle;
    for (int i = 0; i < dialog->Liste().GetItemCount(); ++i)
        alle.insert(static_cast<int>(dialog->Liste().GetItemData(i)));
    antworten.push_back(IDYES);
    MenuePunkt(*dialog, Auswertung);
    // The boxes were cleared before the direct check and none came there, so this one is the
    // question answered with Yes.
    EXPECT_EQ(boxen.size(), 1u);
    EXPECT_EQ(Praesentiert(), alle);
    EXPECT_FALSE(dialog->IsWindowVisible());
    auto* assistent = dynamic_cast<CWizardAuswertungPS*>(m_modul->AuswerteAssistent());
    ASSERT_NE(assistent, nullptr) << "the evaluation wizard was started";
    EXPECT_TRUE(assistent->IsWindowVisible());
}

// The derived fixture is a suite of its own and would not run through the instantiation of its
// base.
INSTANTIATE_TEST_SUITE_P(Backends, DatenbankAuswertungTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                             return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
                         });

}  // namespace
