// The viewer's menu over the archive presentation and its windows: "Archiv-Suchpfade..." opens
// the search path dialog of the database page's archive files and keeps what it returns,
// "Inhaltsvergleich..." opens the data page's listing in its comparison mode.

#include "presentation/engine/RevoraraduzoCommands.h"
#include "presentation/engine/RevoraraduzoEngine.h"

#include "archive-presentation/data-page/GtrArPrDatenBaum.h"
#include "archive-presentation/database/DatenbankSeite.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"
#include "archive-presentation/ui/DatenAuflistungDialog.h"
#include "archive-presentation/ui/GtrArchivPresentPSheet.h"

#include "databases/ResultDbArchiveFileService.h"
#include "databases/ui/ResultDbDialogs.h"

#include "FrameTestSupport.h"

#include "platform/ui/Edit.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace revoraraduzotest;

// The frame over an engine with the archive presentation itself (the engine's own choice).
class PraesentationMenue : public FrameEngineTest {
protected:
    // This does not call the base class's SetUp but builds engine and frame itself, with the frame
    // in place before the project starts. A failed ASSERT leaves early with m_modul still null,
    // which TearDown allows for.
    void SetUp() override {
        m_engine = std::make_unique<CRevoraraduzoEngine>();
        m_engine->SetProgramFile(L"/opt/sonvara/bin/Revoraraduzo");
        m_frame = new CMainFrame(*m_engine);
        ASSERT_TRUE(m_frame->Erstellen(L"Revoraraduzo", CRect(0, 0, 500, 300)));
        ASSERT_EQ(m_engine->StartUp({Project("p")}), CRevoraraduzoEngine::Start::Running);
        ASSERT_NE(m_engine->Presentation(), nullptr);
        m_modul = m_engine->Presentation()->Modul();
        ASSERT_NE(m_modul, nullptr);
    }
    // m_modul comes from the engine's presentation, so its dialog is closed and the waiting
    // messages are handled before the base class tears down the rest.
    void TearDown() override {
        if (m_modul != nullptr)
            m_modul->DialogSchliessen();
        platform::ui::PumpPending();
        FrameEngineTest::TearDown();
    }
    std::vector<std::wstring> Suchpfade() const {
        std::vector<std::wstring> pfade;
        CStringList& liste = m_modul->SQLSeite()->ArchivDateien().ArchivSuchpfade();
        // GetNext returns the entry at the position and moves the position on; after the last
        // entry it is null and the loop ends. An empty list gives an empty vector.
        for (POSITION at = liste.GetHeadPosition(); at != nullptr;)
            pfade.emplace_back(liste.GetNext(at).GetString());
        return pfade;
    }

    CGtrArchivPresent* m_modul = nullptr;
};

// The command does not return while the modal dialog is open, so the timer that operates the
// dialog has to be set before the command is sent.
TEST_F(PraesentationMenue, SearchPathsOpenTheDialogAndKeepItsFolders) {
    struct Fall {
        char const* name;
        int knopf;
        std::vector<std::wstring> danach;
    };
    // Both cases run on the same engine, so the cancelled one starts with the folder kept by the
    // first. The folder is typed as /archive/line-1 and expected back with a closing slash.
    for (Fall const& fall :
         {Fall{"ok", IDOK, {L"/archive/line-1/"}}, Fall{"cancel", IDCANCEL, {L"/archive/line-1/"}}}) {
        SCOPED_TRACE(fall.name);
        bool offen = false;
        QTimer::singleShot(50, [&] {
            // If another window is active, the cast gives null and offen stays false, which the
            // check after the command reports.
            auto* dialog = dynamic_cast<CArchiveSearchPathsDialog*>(CWnd::FromHandle(::GetActiveWindow()));
            if (dialog == nullptr)
                return;
            offen = true;
            dialog->GetDlgItem(CArchiveSearchPathsDialog::IdEntry)->SetWindowText(L"/archive/line-1");
            // The entry field has to be filled first, as this call takes the new folder from it.
            dialog->OnNew();
            dialog->SendMessage(WM_COMMAND, MAKEWPARAM(fall.knopf, BN_CLICKED), 0);
        });
        m_frame->SendMessage(WM_COMMAND, revoraraduzo::kSuchpfade);
        EXPECT_TRUE(offen);
        EXPECT_EQ(Suchpfade(), fall.danach);
    }
}

TEST_F(PraesentationMenue, ContentComparisonOpensTheListingInItsComparisonMode) {
    // Nothing is open at the start, so the sheet found below was opened by the command itself.
    EXPECT_FALSE(m_modul->DialogOffen());
    m_frame->SendMessage(WM_COMMAND, revoraraduzo::kInhaltsvergleich);
    platform::ui::PumpPending();
    CGtrArchivPresentPSheet* blatt = CGtrArchivPresentPSheet::VomModul(*m_modul);
    ASSERT_NE(blatt, nullptr);
    EXPECT_TRUE(m_modul->DialogOffen()) << "the sheet with its data page comes first";
    CGtrArPrDatenAuflistung& auflistung = blatt->datenSeite.Auflistung();
    EXPECT_TRUE(auflistung.gezeigt);
    EXPECT_NE(auflistung.GetSafeHwnd(), nullptr);
    EXPECT_TRUE(auflistung.vergleich);
    // The listing's reference has to be the very zeitpunkt of the module's data tree.
    EXPECT_EQ(auflistung.referenzBox, m_modul->DatenBaum()->zeitpunkt);
    // This closes the listing and leaves the sheet open, so the second command takes the path
    // where the sheet already exists.
    auflistung.AuflistungSchliessen();
    // Again with the sheet open: the listing comes back in the same mode.
    m_frame->SendMessage(WM_COMMAND, revoraraduzo::kInhaltsvergleich);
    // No messages are pumped this time: the listing has to be shown and in comparison mode by the
    // time the command returns.
    EXPECT_TRUE(auflistung.gezeigt);
    EXPECT_TRUE(auflistung.vergleich);
}

}  // namespace
