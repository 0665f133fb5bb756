// The database page's way into the customer query, end to end on SQLite and PostgreSQL: the
// presentation's sheet, the page's button, the real query dialog over the fixture's result
// database, and the expert-mode button that loads the checked measurements into the
// presentation; checked against the rows the server's own client reads.

#include "archive-presentation/database/DatenbankSeite.h"
#include "archive-presentation/database/DravikQuerySettings.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"
#include "archive-presentation/ui/GtrArchivPresentPSheet.h"
#include "archive-presentation/ui/database/DravikQueryDialog.h"
#include "archive-presentation/ui/database/GtrArPrSQLSeite.h"
#include "archive-presentation/ui/database/tests/PraesentationMitDatenbank.h"

#include "archive/MessungReferenz.h"
#include "module-framework/CommandDispatcher.h"
#include "production-database/DatabaseConnectionData.h"

#include "FacettaTestSupport.h"
#include "SearchTestSupport.h"

#include "Bellcove/ResourceSea.h"

#include "platform/core/CodePage.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/testing/Processes.h"
#include "platform/ui/DateTimeCtrl.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using holletest::Backend;
using platform::testing::ShellQuoted;

using DatenbankAssistentTest = pellionuitest::PraesentationMitDatenbankTest;

TEST_P(DatenbankAssistentTest, ThePagesButtonOpensTheQueryAndExpertModeLoadsTheCheckedMeasurements) {
    CGtrArPrSQL* seite = m_modul->SQLSeite();
    ASSERT_NE(seite, nullptr);
    ASSERT_EQ(seite->Verbindungen().GetCurrentName(), L"Werk");
    m_modul->ProcessContextMenu(1);
    m_modul->OnPopupDialog();
    CGtrArchivPresentPSheet* blatt = CGtrArchivPresentPSheet::VomModul(*m_modul);
    ASSERT_NE(blatt, nullptr);
    blatt->SeiteWaehlen(L'S');
    CWnd& fenster = blatt->datenbankSeite;
    ASSERT_EQ(blatt->GetActivePage(), &fenster);

    fenster.SendMessage(WM_COMMAND, MAKEWPARAM(CGtrArPrSQLSeite::IdAbfrage, BN_CLICKED), 0);
    platform::ui::PumpPending();
    ASSERT_TRUE(boxen.empty()) << platform::WideToUtf8(boxen.front());
    auto* dialog = dynamic_cast<CDravikQueryDialog*>(seite->AbfrageDialog());
    ASSERT_NE(dialog, nullptr) << "the real customer query";
    EXPECT_TRUE(dialog->IsWindowVisible());
    // The page's eight commands and three buttons went in: the buttons show their labels.
    EXPECT_EQ(facettatest::ControlText(*dialog, CDravikQueryDialog::IdKnopf1), L"Hilftabellen aktualisieren");
    EXPECT_EQ(facettatest::ControlText(*dialog, CDravikQueryDialog::IdKnopf2), L"L\u00f6schen...");
    EXPECT_EQ(facettatest::ControlText(*dialog, CDravikQueryDialog::IdKnopf3), L"Expertenmodus");
    // A second press shows the same dialog.
    fenster.SendMessage(WM_COMMAND, MAKEWPARAM(CGtrArPrSQLSeite::IdAbfrage, BN_CLICKED), 0);
    EXPECT_EQ(seite->AbfrageDialog(), dialog);

    // Every fixture measurement lies after this year's start: typed into the from date.
    auto* von = static_cast<CDateTimeCtrl*>(dialog->GetDlgItem(CDravikQueryDialog::IdVonDatum));
    ASSERT_NE(von, nullptr);
    von->SetTime(CTime(2026, 1, 1, 0, 0, 0));
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CDravikQueryDialog::IdWiederholen, BN_CLICKED), 0);
    platform::ui::PumpPending();
    ASSERT_TRUE(boxen.empty()) << platform::WideToUtf8(boxen.front());
    ASSERT_EQ(std::to_wstring(dialog->Liste().GetItemCount()), Zeile(L"SELECT COUNT(*) FROM \"MainData\""));
    // Three rows checked as the user would; their idents go to the page.
    std::vector<long> idents;
    for (int zeile : {0, 1, 2}) {
        dialog->Liste().SetCheck(zeile, TRUE);
        idents.push_back(static_cast<long>(dialog->Liste().GetItemData(zeile)));
    }
    const bool schliessen = seite->Einstellungen()->m_autoCloseQueryDialog.Value();
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CDravikQueryDialog::IdKnopf3, BN_CLICKED), 0);
    platform::ui::PumpPending();
    ASSERT_TRUE(boxen.empty()) << platform::WideToUtf8(boxen.front());
    EXPECT_EQ(seite->AbfrageDialog(), dialog) << "the dialog stays the page's";
    EXPECT_EQ(dialog->IsWindowVisible() != FALSE, !schliessen);

    CMessungReferenzSammlung const& sammlung = *m_modul->Messungen();
    std::map<long, CMessungReferenz const*> geladen;
    for (unsigned i = 0; i < sammlung.Anzahl(); ++i)
        geladen[sammlung.Messung(i)->PkIdent()] = sammlung.Messung(i);
    ASSERT_EQ(geladen.size(), idents.size());
    for (long ident : idents) {
        const std::wstring id = std::to_wstring(ident);
        ASSERT_EQ(geladen.count(ident), 1u) << ident;
        CMessungReferenz const* messung = geladen[ident];
        EXPECT_EQ(std::wstring(messung->Seriennummer().GetString()),
                  Zeile(L"SELECT \"Serial\" FROM \"MainData\" WHERE \"PkIdent\" = " + id))
            << ident;
        EXPECT_EQ(std::wstring(messung->TypName().GetString()),
                  Zeile(L"SELECT t.\"Name\" FROM \"MainData\" m JOIN \"TypeId\" t ON t.\"ID\" = m.\"Type\" WHERE "
                        L"m.\"PkIdent\" = " +
                        id))
            << ident;
        // The archive file of storage module 0, as the presentation names it.
        const std::wstring datei = Zeile(L"SELECT f.\"Name\" FROM \"ArchiveData\" a JOIN \"Files\" f ON f.\"ID\" = "
                                         L"a.\"FkFilename\" WHERE a.\"FkStoreModule\" = 0 AND a.\"FkIdent\" = " +
                                         id);
        CString pfad;
        EXPECT_EQ(m_modul->ArchivNamenNennen(messung, pfad), !datei.empty()) << ident;
        EXPECT_EQ(std::wstring(pfad.GetString()), datei) << ident;
    }
    EXPECT_TRUE(boxen.empty());

    // "Reread DB-tables" from the dialog's own button: the page replaces that dialog by a new one.
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CDravikQueryDialog::IdKnopf1, BN_CLICKED), 0);
    platform::ui::PumpPending();
    EXPECT_TRUE(boxen.empty());
    auto* neu = dynamic_cast<CDravikQueryDialog*>(seite->AbfrageDialog());
    ASSERT_NE(neu, nullptr);
    EXPECT_TRUE(neu->IsWindowVisible());
    EXPECT_EQ(neu->Liste().GetItemCount(), 0) << "a new dialog, no query yet";
}

INSTANTIATE_TEST_SUITE_P(Backends, DatenbankAssistentTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                             return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
                         });

}  // namespace
