// The statistics wizard's sheet opened by the database page's command over the customer
// query's check marks, on SQLite and PostgreSQL: the measurements it binds against the
// server's own rows, its pages walked by clicks on Next and Back, Finish and Cancel storing
// the settings and the window's position.

#include "archive-presentation/PellionStrings.h"
#include "archive-presentation/database/DatenbankSeite.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"
#include "archive-presentation/ui/GtrArchivPresentPSheet.h"
#include "archive-presentation/ui/database/DravikQueryDialog.h"
#include "archive-presentation/ui/database/GtrArPrSQLSeite.h"
#include "archive-presentation/ui/database/tests/PraesentationMitDatenbank.h"
#include "archive-presentation/ui/wizards/WizardStatistikPS.h"

#include "module-framework/CommandDispatcher.h"
#include "production-database/DatabaseConnectionData.h"
#include "production-database/TemporaryTable.h"

#include "FacettaTestSupport.h"
#include "SearchTestSupport.h"

#include "Bellcove/ResourceSea.h"
#include "dialog-toolkit/ui/FensterManager.h"

#include "platform/core/CodePage.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/testing/Processes.h"
#include "platform/ui/DateTimeCtrl.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using holletest::Backend;
using platform::testing::ShellQuoted;

// The tests look these three buttons up by id in the sheet itself, not in one of its pages, so the
// values have to match the ids the sheet gives its Back, Next and Finish buttons.
constexpr int kZurueck = 0x3023, kWeiter = 0x3024, kFertig = 0x3025;

// A test runs the helpers in a fixed order: Abfrage opens the customer query and sets check marks,
// Oeffnen hands on the statistics command, and Klicken then walks the sheet. Oeffnen depends on
// the marks Abfrage left, because the wizard's table is filled from them.
class WizardStatistikTest : public pelliontest::PraesentationMitDatenbank {
protected:
    // The base class receives this count. The highest row the tests check is index 5, so the query
    // has to list at least six measurements.
    static constexpr int kAnzahl = 24;
    WizardStatistikTest() : PraesentationMitDatenbank(kAnzahl) {}
    // The customer query run over every measurement, the given rows checked.
    CDravikQueryDialog* Abfrage(std::vector<long>& idents, std::initializer_list<int> zeilen) {
        CGtrArPrSQL* seite = m_modul->SQLSeite();
        m_modul->ProcessContextMenu(1);
        m_modul->OnPopupDialog();
        CGtrArchivPresentPSheet* blatt = CGtrArchivPresentPSheet::VomModul(*m_modul);
        // GoogleTest's ASSERT macros only work in functions returning void, so this helper reports
        // a failed step as a null pointer and its caller asserts on the result.
        if (blatt == nullptr)
            return nullptr;
        blatt->SeiteWaehlen(L'S');
        blatt->datenbankSeite.SendMessage(WM_COMMAND, MAKEWPARAM(CGtrArPrSQLSeite::IdAbfrage, BN_CLICKED), 0);
        platform::ui::PumpPending();
        auto* dialog = dynamic_cast<CDravikQueryDialog*>(seite->AbfrageDialog());
        if (dialog == nullptr)
            return nullptr;
        // The start date has to be in place before the repeat button is pressed, since the query
        // runs again with the dates the dialog holds at that moment.
        static_cast<CDateTimeCtrl*>(dialog->GetDlgItem(CDravikQueryDialog::IdVonDatum))
            ->SetTime(CTime(2026, 1, 1, 0, 0, 0));
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CDravikQueryDialog::IdWiederholen, BN_CLICKED), 0);
        platform::ui::PumpPending();
        for (int zeile : zeilen) {
            dialog->Liste().SetCheck(zeile, TRUE);
            // The item data carries the measurement's ident, which is what the wizard's table is
            // compared with later; the row index is only a position in the list. Idents are
            // appended, so the caller passes an empty vector.
            idents.push_back(static_cast<long>(dialog->Liste().GetItemData(zeile)));
        }
        return dialog;
    }

    // The command as the query's menu hands it on.
    CWizardStatistikPS* Oeffnen() {
        CGtrArPrSQL* seite = m_modul->SQLSeite();
        // This table is local and ends when the function returns, while the sheet stays open. The
        // tests therefore look at the wizard's own table and not at this one.
        CTemporaryTable ergebnis(seite->Verbindung(), L"Ergebnis");
        seite->OnStatistik(ergebnis);
        platform::ui::PumpPending();
        return dynamic_cast<CWizardStatistikPS*>(seite->StatistikAssistent());
    }

    // A failed check here leaves only this helper, and the calling test runs on. Visibility and
    // enabling are checked first so that a button which cannot be used fails with its id instead
    // of swallowing the click.
    static void Klicken(CWnd& blatt, int id) {
        CWnd* knopf = blatt.GetDlgItem(id);
        ASSERT_NE(knopf, nullptr) << id;
        ASSERT_TRUE(knopf->IsWindowVisible() && knopf->IsWindowEnabled()) << id;
        CRect r;
        knopf->GetClientRect(&r);
        // The click goes to the middle of the button in client coordinates: a button of 75 by 23
        // pixels is hit at (37, 11).
        platform::ui::SendClick(knopf->m_hWnd, r.CenterPoint().x, r.CenterPoint().y);
        platform::ui::PumpPending();
    }
};

TEST_P(WizardStatistikTest, TheCommandOpensTheSheetOverTheCheckedMeasurementsAndFinishStoresTheSettings) {
    std::vector<long> idents;
    // The rows have gaps on purpose: a table filled with the first three rows would lack the ident
    // of row 5, and one filled with the whole list would have too many rows.
    CDravikQueryDialog* dialog = Abfrage(idents, {0, 2, 5});
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(idents.size(), 3u);
    // The streamed text is evaluated only when the assertion fails, so there is at least one box
    // and front() is valid.
    ASSERT_TRUE(boxen.empty()) << platform::WideToUtf8(boxen.front());

    CWizardStatistikPS* blatt = Oeffnen();
    ASSERT_NE(blatt, nullptr);
    ASSERT_TRUE(boxen.empty()) << platform::WideToUtf8(boxen.front());
    ASSERT_TRUE(blatt->Offen());
    EXPECT_TRUE(blatt->IsWizard());
    EXPECT_TRUE(blatt->IsWindowVisible());
    EXPECT_FALSE(dialog->IsWindowVisible()) << "the customer query is hidden";
    CString titel;
    blatt->GetWindowText(titel);
    EXPECT_EQ(std::wstring(titel.GetString()), L"Statistik-Assistent");
    EXPECT_EQ(blatt->GetActivePage(), &blatt->datenSeite);
    // The wizard's own table holds exactly the checked measurements.
    CTemporaryTable* tabelle = blatt->daten.TemporaereTabelle();
    ASSERT_NE(tabelle, nullptr);
    // The row count and the search for each ident work together: three rows that include three
    // different idents leave no place for an unchecked measurement.
    EXPECT_EQ(tabelle->Rows(), 3);
    for (long ident : idents)
        EXPECT_TRUE(tabelle->Contains(ident)) << ident;

    const std::filesystem::path bild = m_database.Folder().Path() / "statistik-daten.png";
    ASSERT_TRUE(platform::ui::RenderToPng(*blatt, bild.wstring().c_str()));
    {
        std::ifstream png(bild, std::ios::binary);
        char kopf[8] = {};
        png.read(kopf, 8);
        // A PNG file starts with one non-letter byte followed by the letters PNG, so characters 1
        // to 3 are compared. The buffer starts zeroed, so a file that is too short fails the
        // comparison.
        EXPECT_EQ(std::string(kopf + 1, 3), "PNG");
    }

    // Next runs the (empty) list and goes on; Back returns; Finish closes the wizard.
    EXPECT_FALSE(blatt->GetDlgItem(kZurueck)->IsWindowEnabled()) << "no Back on the first page";
    // Cleared first, so that a true value after the click can only come from the run started by
    // Next.
    blatt->daten.neueDaten = false;
    Klicken(*blatt, kWeiter);
    EXPECT_EQ(blatt->GetActivePage(), &blatt->werteSeite);
    EXPECT_TRUE(blatt->daten.neueDaten) << "the run took place";
    Klicken(*blatt, kZurueck);
    EXPECT_EQ(blatt->GetActivePage(), &blatt->datenSeite);
    Klicken(*blatt, kWeiter);
    // No graphic module is assigned: Next asks for them first.
    const size_t schritte =
        facettatest::DuringModal([&] { Klicken(*blatt, kWeiter); }, {[&] {
                                     // This step runs inside the modal loop of the graphics
                                     // dialog, because the click on Next does not return until
                                     // that dialog is closed.
                                     EXPECT_TRUE(blatt->grafikDialog.GetSafeHwnd() != nullptr);
                                     EXPECT_TRUE(facettatest::ClickControl(blatt->grafikDialog, IDOK));
                                 }});
    EXPECT_EQ(schritte, 1u);
    EXPECT_EQ(blatt->GetActivePage(), &blatt->darstellungSeite);
    EXPECT_FALSE(m_sea.HasEntry(L"StatistikWizard-GrafikOptionen")) << "nothing stored before Finish";
    Klicken(*blatt, kFertig);
    platform::ui::PumpPending();
    EXPECT_FALSE(blatt->Offen());
    // Only the window is gone; the sheet object lives on, which is why its data can still be read
    // below.
    EXPECT_EQ(blatt->GetSafeHwnd(), nullptr);
    EXPECT_TRUE(m_sea.HasEntry(L"StatistikWizard-GrafikOptionen"));
    EXPECT_TRUE(m_sea.HasEntry(L"StatistikWizard-Verteilung"));
    EXPECT_EQ(blatt->daten.TemporaereTabelle(), nullptr) << "the tables are deleted";
    // The run had no time axis: Finish draws the time series and reports its empty span.
    ASSERT_EQ(boxen.size(), 1u);
    EXPECT_EQ(boxen.front(), std::wstring(PellionLoadString(222).GetString()));
    boxen.clear();

    // A second opening uses the same sheet, on its data page again.
    EXPECT_EQ(Oeffnen(), blatt);
    EXPECT_TRUE(blatt->Offen());
    EXPECT_EQ(blatt->GetActivePage(), &blatt->datenSeite);
    ASSERT_NE(blatt->daten.TemporaereTabelle(), nullptr);
    // The check marks in the query were not touched, so the newly built table has the same three
    // rows.
    EXPECT_EQ(blatt->daten.TemporaereTabelle()->Rows(), 3);
}

TEST_P(WizardStatistikTest, CancelStoresTheSettingsAndTheWindowsPositionIsKept) {
    std::vector<long> idents;
    ASSERT_NE(Abfrage(idents, {1}), nullptr);
    CWizardStatistikPS* blatt = Oeffnen();
    ASSERT_NE(blatt, nullptr);
    ASSERT_TRUE(blatt->Offen());
    // SWP_NOSIZE makes Windows ignore the two zero sizes, so the window only moves.
    blatt->SetWindowPos(nullptr, 137, 91, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    blatt->daten.optionen.klassen = 37;
    Klicken(*blatt, IDCANCEL);
    platform::ui::PumpPending();
    EXPECT_FALSE(blatt->Offen());
    CString zeile;
    ASSERT_TRUE(m_sea.HasEntry(L"StatistikWizard-Verteilung"));
    m_sea.GetLine(L"StatistikWizard-Verteilung", zeile);
    // The blank is part of the comparison: a stored 370 would begin with "370" and fail.
    EXPECT_EQ(std::wstring(zeile.GetString()).substr(0, 3), L"37 ");

    // Reopened, the window stands where it was left.
    ASSERT_EQ(Oeffnen(), blatt);
    CRect r;
    blatt->GetWindowRect(&r);
    EXPECT_EQ(r.left, 137);
    EXPECT_EQ(r.top, 91);
    EXPECT_EQ(blatt->daten.optionen.klassen, 37) << "the stored settings are read";
}

// Each test runs once for each backend, and the generator's text becomes the last part of its
// name, as in
// Backends/WizardStatistikTest.CancelStoresTheSettingsAndTheWindowsPositionIsKept/Sqlite.
// GoogleTest needs these suffixes to be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(Backends, WizardStatistikTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                             return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
                         });

}  // namespace
