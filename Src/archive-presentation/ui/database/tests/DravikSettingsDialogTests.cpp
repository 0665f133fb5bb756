// The customer query's settings dialog, offscreen: defaults shown, the automatic-query controls
// following their check box, OK writing the sea, letters in the time-out keeping the dialog.

#include "archive-presentation/database/DravikQuerySettings.h"
#include "archive-presentation/ui/database/DravikSettingsDialog.h"

#include "FacettaTestSupport.h"
#include "SeaTestSupport.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using D = CDravikSettingsDialog;

// A click on a check box's or radio button's mark at its left.
bool Klick(CWnd& dialog, int id) {
    CWnd* knopf = dialog.GetDlgItem(id);
    if (knopf == nullptr)
        return false;
    CRect rect;
    knopf->GetClientRect(&rect);
    platform::ui::SendClick(knopf->GetSafeHwnd(), 6, rect.CenterPoint().y);
    platform::ui::PumpPending();
    return true;
}

class DravikSettingsDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
        m_vorher = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT) {
            boxen.emplace_back(text.GetString());
            return IDOK;
        });
    }
    void TearDown() override {
        platform::SetMessageBoxHook(m_vorher);
        platform::SetResourceLanguage(0);
    }
    seatest::ScopedSeas m_seen;
    std::vector<std::wstring> boxen;

private:
    platform::MessageBoxHook m_vorher;
};

TEST_F(DravikSettingsDialogTest, ShowsTheDefaultsAndTheAutoQueryControlsFollowTheirBox) {
    CDravikQuerySettings settings(L"Werk_DravDlg");
    D dialog(&settings, nullptr);
    INT_PTR antwort = 0;
    facettatest::DuringModal([&] { antwort = dialog.DoModal(); }, {[&] {
                                 EXPECT_EQ(facettatest::ControlText(dialog, D::IdTimeout), L"1500");
                                 EXPECT_EQ(facettatest::ControlText(dialog, D::IdDisplayMax), L"300");
                                 EXPECT_EQ(facettatest::ControlText(dialog, D::IdLadenMax), L"50");
                                 EXPECT_EQ(facettatest::ControlText(dialog, D::IdAutoQuery),
                                           L"Automatische Datenbankabfragen aktivieren");
                                 EXPECT_EQ(facettatest::ControlText(dialog, D::IdSchliessen),
                                           L"Datenbank-Abfrage-Fenster schlie\u00dfen, wenn Messungen geladen werden");
                                 for (int id : {int(D::IdTimeout), int(D::IdNachText), int(D::IdMsText)})
                                     EXPECT_TRUE(facettatest::ControlEnabled(dialog, id)) << id;
                                 facettatest::RenderPicture(dialog, "pellion-query-settings.png");
                                 ASSERT_TRUE(Klick(dialog, D::IdAutoQuery));
                                 for (int id : {int(D::IdTimeout), int(D::IdNachText), int(D::IdMsText)})
                                     EXPECT_FALSE(facettatest::ControlEnabled(dialog, id)) << id;
                                 EXPECT_EQ(facettatest::ControlText(dialog, D::IdTimeout), L"1500");
                                 ASSERT_TRUE(Klick(dialog, D::IdAutoQuery));
                                 EXPECT_TRUE(facettatest::ControlEnabled(dialog, D::IdTimeout));
                                 // Change everything, then Cancel.
                                 ASSERT_TRUE(Klick(dialog, D::IdAutoQuery));
                                 ASSERT_TRUE(Klick(dialog, D::IdSchnell));
                                 ASSERT_TRUE(Klick(dialog, D::IdBasistypen));
                                 ASSERT_TRUE(Klick(dialog, D::IdSchliessen));
                                 dialog.SetDlgItemText(D::IdDisplayMax, L"7");
                                 dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
                             }});
    EXPECT_EQ(antwort, IDCANCEL);
    CDravikQuerySettings again(L"Werk_DravDlg");
    again.LoadSettings();
    EXPECT_TRUE(again.m_autoQuery.Value());
    EXPECT_FALSE(again.m_quickAndDirtyQueries.Value());
    EXPECT_EQ(again.m_autoDisplayMax.Value(), 300u);
    EXPECT_TRUE(again.m_autoCloseQueryDialog.Value());
}

TEST_F(DravikSettingsDialogTest, OkWritesEveryFieldAndLettersKeepTheDialog) {
    CDravikQuerySettings settings(L"Werk_DravDlg");
    D dialog(&settings, nullptr);
    INT_PTR antwort = 0;
    size_t const gelaufen = facettatest::DuringModal([&] { antwort = dialog.DoModal(); },
                                                     {[&] {
                                                          dialog.SetDlgItemText(D::IdTimeout, L"12ab");
                                                          dialog.SendMessage(WM_COMMAND, IDOK, 0);
                                                      },
                                                      [&] {
                                                          // Still open, nothing written.
                                                          EXPECT_TRUE(dialog.IsWindow());
                                                          EXPECT_EQ(settings.m_autoQueryTimeout.Value(), 1500u);
                                                          dialog.SetDlgItemText(D::IdTimeout, L"5000");
                                                          dialog.SetDlgItemText(D::IdDisplayMax, L"0");
                                                          dialog.SetDlgItemText(D::IdLadenMax, L"9");
                                                          ASSERT_TRUE(Klick(dialog, D::IdAutoQuery));
                                                          ASSERT_TRUE(Klick(dialog, D::IdSchnell));
                                                          ASSERT_TRUE(Klick(dialog, D::IdBasistypen));
                                                          ASSERT_TRUE(Klick(dialog, D::IdSchliessen));
                                                          dialog.SendMessage(WM_COMMAND, IDOK, 0);
                                                      }});
    EXPECT_EQ(gelaufen, 2u);
    EXPECT_EQ(antwort, IDOK);
    EXPECT_FALSE(boxen.empty());
    CDravikQuerySettings again(L"Werk_DravDlg");
    again.LoadSettings();
    EXPECT_FALSE(again.m_autoQuery.Value());
    EXPECT_EQ(again.m_autoQueryTimeout.Value(), 5000u);
    EXPECT_EQ(again.m_autoDisplayMax.Value(), 0u);
    EXPECT_TRUE(again.m_quickAndDirtyQueries.Value());
    EXPECT_TRUE(again.m_queryForBaseTypes.Value());
    EXPECT_EQ(again.m_protokollwerteLadenMax.Value(), 9u);
    EXPECT_FALSE(again.m_autoCloseQueryDialog.Value());
    // Reopened: "Fast queries" chosen.
    D reopened(&again, nullptr);
    facettatest::DuringModal([&] { reopened.DoModal(); }, {[&] {
                                 auto* schnell = static_cast<CButton*>(reopened.GetDlgItem(D::IdSchnell));
                                 ASSERT_NE(schnell, nullptr);
                                 EXPECT_EQ(schnell->GetCheck(), BST_CHECKED);
                                 EXPECT_FALSE(facettatest::ControlEnabled(reopened, D::IdTimeout));
                                 reopened.SendMessage(WM_COMMAND, IDCANCEL, 0);
                             }});
}

}  // namespace
