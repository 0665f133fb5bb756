// The viewer's narrow interface on the archive presentation module itself: the codes reach the
// module, the pages are chosen on its sheet, a layout file dropped on the frame becomes a page,
// archives are asked for through the archive page's dialogs, and a running rapport is aborted
// only when the user says so.
#include "presentation/engine/RevoraraduzoPresentation.h"

#include "archive-presentation/data-page/GtrArPrDatenBaum.h"
#include "archive-presentation/database/DatenbankSeite.h"
#include "archive-presentation/layouts/GtrArPrLayouts.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"
#include "archive-presentation/presentation/PraesentationFenster.h"
#include "archive-presentation/reports/GtrArPrRapport.h"
#include "archive-presentation/reports/Rapport.h"

#include "graphic-modules/LayoutViewContainer.h"
#include "graphic-modules/OrbelleWindows.h"

#include "Bellcove/ResourceSea.h"

#include "OrbelleTestSupport.h"
#include "SeaTestSupport.h"

#include "platform/core/MessageBox.h"
#include "platform/core/UiLanguage.h"
#include "platform/core/Wnd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Layout views that open as one window object without a window.
class Views : public orbelletest::ScriptedWindows {
public:
    CWnd* OpenLayoutFrame(CLayoutViewContainer& page) override {
        opened.push_back(&page);
        return &m_window;
    }
    void CloseLayoutFrame(CLayoutViewContainer& page) override { page.BeiFrameAbleben(false); }
    std::vector<CLayoutViewContainer*> opened;

private:
    CWnd m_window;
};

// The sheet: shown or not, and the pages chosen, one letter a choice.
class Sheet : public pellion::PraesentationFenster {
public:
    void DialogZeigen(CGtrArchivPresent& module) override {
        ++shown;
        if (opens)
            module.DialogOffen(true);
    }
    void DialogSchliessen(CGtrArchivPresent& module) override { module.DialogOffen(false); }
    void SeiteWaehlen(CGtrArchivPresent&, wchar_t page) override { pages += page; }
    void Verbergen(CGtrArchivPresent&, bool) override {}
    int KontextMenueBauen(CMenu*, std::vector<std::pair<CString, bool>> const&) override { return 0; }
    void DatenbankSeite(CGtrArchivPresent&, bool) override {}
    void KommandoHaken(CCmdUI*, bool) override {}
    wchar_t AktiveSeite(CGtrArchivPresent&) override { return pages.empty() ? L'\0' : pages.back(); }
    void ArchivDialog(CGtrArchivPresent&, bool folder) override { pages += folder ? L"<folder>" : L"<file>"; }
    void Vergessen(CGtrArchivPresent&) override { ++forgotten; }
    // A query dialog that only counts its deletion and the modules gone before it.
    std::shared_ptr<CResultDbQueryDialog> AbfrageDialogMachen() override {
        ++dialogsMade;
        return std::shared_ptr<CResultDbQueryDialog>(reinterpret_cast<CResultDbQueryDialog*>(&dialogPlace),
                                                     [this](CResultDbQueryDialog*) {
                                                         ++dialogsDeleted;
                                                         forgottenBeforeDelete = forgotten;
                                                     });
    }
    int dialogPlace = 0;
    int dialogsMade = 0;
    int dialogsDeleted = 0;
    int forgotten = 0;
    int forgottenBeforeDelete = -1;
    bool opens = true;
    int shown = 0;
    std::wstring pages;
};

class PellionAdapterTest : public ::testing::Test {
protected:
    PellionAdapterTest() {
        m_box = platform::SetMessageBoxHook(
            [](CString const&, CString const&, UINT type) { return platform::DefaultMessageBoxAnswer(type); });
        m_views = orbelle::GetOrbelleWindows();
        orbelle::RegisterOrbelleWindows(&views);
        m_sheet = pellion::GetPraesentationFenster();
        pellion::RegisterPraesentationFenster(&sheet);
    }
    ~PellionAdapterTest() override {
        presentation.reset();
        pellion::RegisterPraesentationFenster(m_sheet);
        orbelle::RegisterOrbelleWindows(m_views);
        platform::SetMessageBoxHook(m_box);
    }
    void Make() {
        presentation = MakePellionPresentation(&application, folder.WidePath());
        presentation->listenGeaendert = [this] { ++listChanges; };
    }
    CString Path(char const* name) const { return CString((folder.Path() / name).wstring().c_str()); }

    seatest::ScopedSeas seas;
    seatest::TempFolder folder;
    seatest::ReportRecorder reports;
    Views views;
    Sheet sheet;
    CResourceSea application;
    std::unique_ptr<RevoraraduzoPresentation> presentation;
    int listChanges = 0;

private:
    platform::MessageBoxHook m_box;
    orbelle::OrbelleWindows* m_views = nullptr;
    pellion::PraesentationFenster* m_sheet = nullptr;
};

// The module tree shows the module by its picture and by its name in the language of the project.
TEST_F(PellionAdapterTest, TheModuleHasItsPictureAndName) {
    struct Case {
        unsigned short language;
        wchar_t const* name;
    } const cases[] = {{0x0407, L"Archive auswerten"}, {0x0409, L"Evaluate archives"}};
    unsigned short const before = GetThreadUILanguage();
    for (Case const& c : cases) {
        SetThreadUILanguage(c.language);
        Make();
        EXPECT_EQ(presentation->Modul()->BitmapId(), 55);
        EXPECT_EQ(presentation->Modul()->UserIfName(), CString(c.name));
        EXPECT_EQ(presentation->Modul()->Name(), CString(L"ArchivPresent"));
        presentation.reset();
    }
    SetThreadUILanguage(before);
}

// The window library's query dialog is made with the presentation, attached to its database page
// and deleted only after the module went.
TEST_F(PellionAdapterTest, TheQueryDialogLivesFromTheStartUntilAfterTheModule) {
    Make();
    EXPECT_EQ(sheet.dialogsMade, 1);
    EXPECT_EQ(presentation->Modul()->SQLSeite()->QueryDialog(),
              reinterpret_cast<CResultDbQueryDialog*>(&sheet.dialogPlace));
    EXPECT_EQ(sheet.dialogsDeleted, 0);
    presentation.reset();
    EXPECT_EQ(sheet.dialogsDeleted, 1);
    EXPECT_EQ(sheet.forgottenBeforeDelete, 1);
}

// Without the window library there is no dialog, and nothing else changes.
TEST_F(PellionAdapterTest, WithoutWindowsThereIsNoQueryDialog) {
    pellion::RegisterPraesentationFenster(nullptr);
    Make();
    EXPECT_EQ(presentation->Modul()->SQLSeite()->QueryDialog(), nullptr);
    EXPECT_EQ(presentation->Modul()->Name(), CString(L"ArchivPresent"));
    presentation.reset();
    EXPECT_EQ(sheet.dialogsMade, 0);
}

TEST_F(PellionAdapterTest, PagesAreChosenOnTheShownSheet) {
    Make();
    struct Case {
        bool (RevoraraduzoPresentation::*show)();
        wchar_t page;
    } const cases[] = {
        {&RevoraraduzoPresentation::ZeigeArchivSeite, L'A'},
        {&RevoraraduzoPresentation::ZeigeListenSeite, L'L'},
        {&RevoraraduzoPresentation::ZeigeLayoutSeite, L'Y'},
    };
    for (Case const& c : cases) {
        sheet.pages.clear();
        EXPECT_TRUE(((*presentation).*c.show)());
        EXPECT_EQ(sheet.pages, std::wstring(1, c.page));
    }
    EXPECT_EQ(sheet.shown, 3);
    // No sheet window came: no page is chosen and the call says so.
    presentation->Modul()->DialogOffen(false);
    sheet.opens = false;
    sheet.pages.clear();
    EXPECT_FALSE(presentation->ZeigeListenSeite());
    EXPECT_TRUE(sheet.pages.empty());
}

TEST_F(PellionAdapterTest, LayoutFilesBecomePagesOrAreRefused) {
    seatest::WriteBytes(Path("Layout-Motor.sea"), seatest::SeaText({"LayoutName: Motor"}));
    seatest::WriteBytes(Path("Layout-Leer.sea"), seatest::SeaText({"Zoom: 100"}));
    Make();
    CGtrArPrLayouts* layouts = presentation->Modul()->LayoutSeite();
    ASSERT_NE(layouts, nullptr);
    EXPECT_FALSE(presentation->LayoutLaden(Path("Layout-Fehlt.sea")));
    EXPECT_FALSE(presentation->LayoutLaden(Path("Layout-Leer.sea")));
    EXPECT_EQ(layouts->AnzahlSeiten(), 0);
    EXPECT_EQ(listChanges, 0);
    EXPECT_TRUE(presentation->LayoutLaden(Path("Layout-Motor.sea")));
    ASSERT_EQ(layouts->AnzahlSeiten(), 1);
    EXPECT_EQ(CString(layouts->SeiteAn(0)->LayoutName()), CString(L"Motor"));
    // The page is opened and the bar's lists are told.
    ASSERT_EQ(views.opened.size(), 1u);
    EXPECT_EQ(views.opened.front(), layouts->SeiteAn(0));
    EXPECT_EQ(listChanges, 1);
}

TEST_F(PellionAdapterTest, CodesReachTheModule) {
    Make();
    CGtrArchivPresent* module = presentation->Modul();
    EXPECT_FALSE(module->MitSedimentfilter());
    presentation->ExternesKommando(RevoraraduzoPresentation::kSedimentFilter, nullptr, L"1", 0);
    EXPECT_TRUE(module->MitSedimentfilter());
    presentation->ExternesKommando(RevoraraduzoPresentation::kSedimentFilter, nullptr, L"0", 0);
    EXPECT_FALSE(module->MitSedimentfilter());
    // The language is not the module's business.
    EXPECT_EQ(presentation->ExternesKommando(RevoraraduzoPresentation::kLanguage, nullptr, L"", 0x409), 0);
    // A rapport that is not known is not started.
    EXPECT_EQ(presentation->ExternesKommando(RevoraraduzoPresentation::kStartRapport, nullptr, L"Unbekannt", 0), 0);
    EXPECT_FALSE(module->RapportLaeuft());
}

// Asked only while a chosen rapport runs, in the user's language: No keeps it running (6), Yes
// cancels it (2); else 7 without a question.
TEST_F(PellionAdapterTest, ARunningRapportIsAbortedOnlyWhenTheUserSaysSo) {
    Make();
    CGtrArPrRapport& page = *presentation->Modul()->RapportSeite();
    CRapport* rapport = page.RapportListe.NeuerRapport(L"Lauf");
    ASSERT_NE(rapport, nullptr);
    std::vector<std::wstring> questions;
    int answer = IDNO;
    platform::MessageBoxHook const before =
        platform::SetMessageBoxHook([&](CString const& text, CString const&, UINT type) {
            questions.emplace_back(text.GetString());
            EXPECT_EQ(type & 0xFFu, unsigned(MB_YESNO | MB_ICONQUESTION));
            return answer;
        });
    struct Case {
        unsigned short language;
        wchar_t const* question;
    } const cases[] = {{0x0407, L"Soll die Ausf\u00fchrung des derzeit laufenden Rapports \nabgebrochen werden?"},
                       {0x0409, L"Terminate execution of the currently running macro?"}};
    unsigned short const language = GetThreadUILanguage();
    for (Case const& c : cases) {
        SetThreadUILanguage(c.language);
        questions.clear();
        page.RapportLaeuftFlag = false;
        page.AktuellerRapport = rapport;
        EXPECT_EQ(presentation->RapportLaeuftAbbruchFragen(), 7);
        page.RapportLaeuftFlag = true;
        page.AktuellerRapport = nullptr;
        EXPECT_EQ(presentation->RapportLaeuftAbbruchFragen(), 7);
        EXPECT_TRUE(questions.empty());
        page.AktuellerRapport = rapport;
        answer = IDNO;
        EXPECT_EQ(presentation->RapportLaeuftAbbruchFragen(), 6);
        answer = IDYES;
        EXPECT_EQ(presentation->RapportLaeuftAbbruchFragen(), 2);
        EXPECT_TRUE(CRapport::Abgebrochen());
        EXPECT_EQ(questions, (std::vector<std::wstring>{c.question, c.question}));
    }
    SetThreadUILanguage(language);
    page.RapportLaeuftFlag = false;
    page.AktuellerRapport = nullptr;
    platform::SetMessageBoxHook(before);
}

// The archive page is shown, then its file or folder dialog asks.
TEST_F(PellionAdapterTest, ArchivesAreAskedForThroughTheArchivePagesDialogs) {
    Make();
    presentation->DialogZeigen();
    sheet.pages = L"L";
    presentation->ArchivLadenInteraktiv(false);
    EXPECT_EQ(sheet.pages, L"LA<file>");
    sheet.pages = L"L";
    presentation->ArchivLadenInteraktiv(true);
    EXPECT_EQ(sheet.pages, L"LA<folder>");
}

TEST_F(PellionAdapterTest, ProjectSettingsReachTheModule) {
    Make();
    CGtrArchivPresent* module = presentation->Modul();
    for (bool const on : {true, false}) {
        presentation->ExtraktorExceptions(on);
        EXPECT_EQ(module->ExtraktorExceptions(), on);
        EXPECT_EQ(presentation->ExtraktorExceptions(), on);
        presentation->AutoRefreshMessungen(on);
        EXPECT_EQ(module->AutoRefreshMessungen(), on);
        EXPECT_EQ(presentation->AutoRefreshMessungen(), on);
    }
    // The data page reads the time-zone correction again.
    ASSERT_NE(module->DatenBaum(), nullptr);
    application.LookupSetInt(L"ZeitzonenOrtszeitKorrektur", 0, 0);
    application.LookupSetInt(L"ZeitzonenOrtszeitKorrektur", 120, 1);
    presentation->NeueProjektEinstellungen();
    EXPECT_FALSE(module->DatenBaum()->zeitzonenKorrektur);
    EXPECT_EQ(module->DatenBaum()->festerAufnahmeBias, 120);
}

}  // namespace
