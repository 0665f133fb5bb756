// The printing commands: without a document window print (57607) and print preview (57609)
// are disabled and the printer set-up (57606) is the application's; the two document templates
// in their order; a view of the archive template prints one page and opens the preview; a
// document window of either template shows menu 129, none the main menu.
#include "presentation/ui/MainFrm.h"
#include "presentation/ui/PresentationDoc.h"
#include "presentation/ui/Revoraraduzo.h"

#include "presentation/engine/RevoraraduzoCommands.h"

#include "FrameTestSupport.h"

#include "platform/core/UiLanguage.h"
#include "platform/core/FileSystem.h"
#include "platform/testing/Processes.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/ViewPrinting.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace revoraraduzotest;

// Adds an application object to the frame and engine of the base fixture, because the document
// templates and the printer set-up belong to the application and not to the frame.
class DruckenTest : public FrameEngineTest {
protected:
    // The printer output is reset and a preview left open is closed while the frame still exists.
    // Both main window pointers are cleared before Schliessen, because the frame deletes itself
    // there and the application would keep a pointer to a dead object.
    void TearDown() override {
        platform::ui::SetDefaultPrinterOutput(CString());
        if (HWND preview = platform::ui::PrintPreviewWindow())
            ::DestroyWindow(preview);
        m_application.m_pMainWnd = nullptr;
        AfxSetMainWnd(nullptr);
        Schliessen();
    }
    void Make() {
        // The templates are registered before the frame is made and the engine started, so the
        // start already finds them.
        m_application.VorlagenAnmelden();
        Machen({Project("p")}, CRect(0, 0, 600, 400));
        // The fixture does not run the application's own start, so the main window is set by hand,
        // in the application object and in the framework's global state.
        m_application.m_pMainWnd = m_frame;
        AfxSetMainWnd(m_frame);
        m_frame->ShowWindow(SW_SHOW);
    }
    // Enabled as the menu shows the command now.
    bool Frei(UINT id) {
        // The command is sent through the frame's normal routing with no menu behind it. TRUE
        // disables a command for which no handler is found, so false means either that there is no
        // handler or that the handler refused.
        CCmdUI state;
        state.m_nID = id;
        state.DoUpdate(m_frame, TRUE);
        return state.m_bEnabled != FALSE;
    }
    std::vector<CDocTemplate*> Vorlagen() {
        // The order of registration is kept, and the tests rely on it: index 0 is the project
        // template (.bse), index 1 the archive template (.mzq).
        std::vector<CDocTemplate*> all;
        for (POSITION at = m_application.GetFirstDocTemplatePosition(); at != nullptr;)
            all.push_back(m_application.GetNextDocTemplate(at));
        return all;
    }

    CPresentationApp m_application;
};

TEST_F(DruckenTest, PrintingNeedsADocumentWindowAndTheSetUpIsTheApplications) {
    using namespace revoraraduzo;
    Make();
    std::vector<CDocTemplate*> const templates = Vorlagen();
    ASSERT_EQ(templates.size(), 2u);
    CString extension;
    ASSERT_TRUE(templates[0]->GetDocString(extension, CDocTemplate::filterExt));
    EXPECT_EQ(extension, L".bse");
    ASSERT_TRUE(templates[1]->GetDocString(extension, CDocTemplate::filterExt));
    EXPECT_EQ(extension, L".mzq");
    CString type;
    ASSERT_TRUE(templates[1]->GetDocString(type, CDocTemplate::regFileTypeId));
    EXPECT_EQ(type, L"Brenlo.Revoraraduzo.Document");

    EXPECT_FALSE(Frei(kDrucken));
    EXPECT_FALSE(Frei(kSeitenansicht));
    EXPECT_TRUE(Frei(kDruckereinrichtung));
    // Without a display nobody is asked and the default printer keeps its orientation.
    short const orientation = platform::ui::DefaultPrinterOrientation();
    m_frame->SendMessage(WM_COMMAND, kDruckereinrichtung);
    EXPECT_EQ(platform::ui::DefaultPrinterOrientation(), orientation);

    // A document window of the archive template: its view prints one empty page and previews.
    CDocument* document = templates[1]->OpenDocumentFile(nullptr);
    // A null path asks the template for a new, empty document with its window instead of reading a
    // file.
    ASSERT_NE(document, nullptr);
    platform::ui::PumpPending();
    ASSERT_NE(m_frame->MDIGetActive(), nullptr);
    ASSERT_NE(dynamic_cast<CPresentationView*>(m_frame->MDIGetActive()->GetActiveView()), nullptr);
    EXPECT_TRUE(Frei(kDrucken));
    EXPECT_TRUE(Frei(kSeitenansicht));
    std::filesystem::path const pdf = m_folder.Path() / "view.pdf";
    // Sends the default printer's output to a file, so the test needs no printer. It has to be set
    // before the print command; TearDown takes it back.
    platform::ui::SetDefaultPrinterOutput(platform::FromNativePath(pdf.string()));
    m_frame->SendMessage(WM_COMMAND, kDrucken);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    // The pages are counted by pdfinfo from the written file. tr squeezes its padding blanks into
    // one, which makes the exact comparison possible.
    EXPECT_EQ(platform::testing::CommandOutput("pdfinfo '" + pdf.string() + "' | grep '^Pages:' | tr -s ' '"),
              "Pages: 1\n");
    // Printing must not leave a preview open. Checked before the next command, so that the window
    // found afterwards is surely the preview command's own.
    EXPECT_EQ(platform::ui::PrintPreviewWindow(), nullptr);
    m_frame->SendMessage(WM_COMMAND, kSeitenansicht);
    EXPECT_NE(platform::ui::PrintPreviewWindow(), nullptr);
    EXPECT_EQ(platform::ui::PrintPreviewPageCount(), 1);
}

}  // namespace

namespace {

// The command ids of a menu's popups, one list per popup (0 a separator).
std::vector<std::vector<UINT>> MenuIds(HMENU menu) {
    std::vector<std::vector<UINT>> popups;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        HMENU const popup = ::GetSubMenu(menu, i);
        popups.emplace_back();
        // A top-level item without a popup keeps its place as an empty list, so the outer index
        // stays the menu position.
        for (int j = 0; popup != nullptr && j < ::GetMenuItemCount(popup); ++j)
            popups.back().push_back(::GetMenuItemID(popup, j));
    }
    return popups;
}

TEST_F(DruckenTest, ADocumentWindowShowsMenu129AndWithoutOneTheFrameShowsMenu128) {
    using namespace revoraraduzo;
    // Set before the frame is made, since that is when its menus are loaded.
    SetThreadUILanguage(0x0407);  // the German menus
    Make();
    HMENU const haupt = ::GetMenu(m_frame->m_hWnd);
    ASSERT_NE(haupt, nullptr);
    // The texts are kept along with the handle: the handle shows later that the same menu is back,
    // the texts that its items are unchanged.
    std::vector<std::wstring> const hauptTexte = MenuTexts(haupt);
    ASSERT_FALSE(hauptTexte.empty());
    EXPECT_EQ(hauptTexte[0], L"&Datei:");
    EXPECT_EQ(hauptTexte[1], L"  &Neubeginn\tStrg+N");
    // Menu 129 as the framework's document menu: file, edit, view, window, help.
    std::vector<std::vector<UINT>> const dokument{{ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_CLOSE, ID_FILE_SAVE,
                                                   ID_FILE_SAVE_AS, 0, kDrucken, kSeitenansicht, kDruckereinrichtung, 0,
                                                   kLetzteDatei, 0, kBeenden},
                                                  {kRueckgaengig, 0, kAusschneiden, kKopieren, kEinfuegen},
                                                  {kSymbolleiste, kStatusleiste, kDatenbankAssistent},
                                                  {ID_WINDOW_NEW, kUeberlappend, kNebeneinander, kSymboleAnordnen},
                                                  {kInfo}};
    std::vector<CDocTemplate*> const templates = Vorlagen();
    ASSERT_EQ(templates.size(), 2u);
    // Each turn closes its document window again, so the second template also starts from the main
    // menu and the switch is seen in both directions for both.
    for (CDocTemplate* vorlage : templates) {
        SCOPED_TRACE(vorlage->GetResourceID());
        CDocument* document = vorlage->OpenDocumentFile(nullptr);
        ASSERT_NE(document, nullptr);
        platform::ui::PumpPending();
        ASSERT_NE(m_frame->MDIGetActive(), nullptr);
        HMENU const shown = ::GetMenu(m_frame->m_hWnd);
        EXPECT_NE(shown, haupt);
        EXPECT_EQ(MenuIds(shown), dokument);
        std::vector<std::wstring> const texte = MenuTexts(shown);
        EXPECT_EQ(PopupTitles(texte),
                  (std::vector<std::wstring>{L"&Datei:", L"&Bearbeiten:", L"&Ansicht:", L"&Fenster:", L"&?:"}));
        EXPECT_NE(std::find(texte.begin(), texte.end(), L"  &Datenbankzugriff"), texte.end());
        EXPECT_NE(std::find(texte.begin(), texte.end(), L"  Neues &Fenster"), texte.end());
        // The document window closed: the main menu again.
        m_frame->MDIGetActive()->SendMessage(WM_CLOSE);
        platform::ui::PumpPending();
        // The frame returns to the main menu when no document window is active, so this has to
        // hold before the menu is compared.
        EXPECT_EQ(m_frame->MDIGetActive(), nullptr);
        EXPECT_EQ(::GetMenu(m_frame->m_hWnd), haupt);
        EXPECT_EQ(MenuTexts(::GetMenu(m_frame->m_hWnd)), hauptTexte);
    }
}

}  // namespace
