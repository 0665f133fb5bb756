// The layouts page's windows offscreen: all open pages (two of three) printed as one PDF job
// with the command's title or the main window's caption, each PDF page showing its frame where
// its layout page has it; no open view; ignored printing; the layout tree's window.

#include "archive-presentation/Fernbedienung.h"
#include "archive-presentation/layouts/GtrArPrLayouts.h"
#include "archive-presentation/layouts/LayoutsFenster.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"

#include "graphic-modules/LayoutViewContainer.h"
#include "module-framework/CommandDispatcher.h"
#include "module-framework/ui/ModuleTree.h"

#include "Bellcove/ResourceSea.h"
#include "FacettaTestSupport.h"
#include "SeaTestSupport.h"

#include "platform/core/MessageBox.h"
#include "platform/core/UiLanguage.h"
#include "platform/testing/Processes.h"
#include "platform/ui/Frame.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/ViewPrinting.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// SetUp writes three layout files, lists them in the sea and builds the module over them, so a
// test starts with three pages and no open view. Nothing waits for a user: message boxes land in
// boxen.
class LayoutsDrucken : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        SetThreadUILanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
        // The hook answers with the default button, so a message box can't stop the run. It
        // captures this and has to be taken out before the fixture goes, which TearDown does.
        m_vorher = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT typ) {
            boxen.push_back(text.GetString());
            return platform::DefaultMessageBoxAnswer(typ);
        });
        main = new CMDIFrameWnd;
        ASSERT_TRUE(main->Create(nullptr, L"Hauptfenster", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 700)));
        AfxSetMainWnd(main);
        mainHwnd = main->m_hWnd;
        // The frame moves 4 cm to the right from page to page: its left edge is 1 + 4 * i, thus 1,
        // 5 and 9 for pages 0, 1 and 2. Its position in the print therefore tells which page was
        // printed.
        for (int i = 0; i < 3; ++i) {
            std::string const name = "L" + std::to_string(i);
            seatest::WriteBytes(
                CString((folder.Path() / (name + ".sea")).c_str()),
                seatest::SeaText({"PageFormat: 29.7 21.0 0 0 100", "Page.Modules: {", "\tCGFrame F F 12", "}",
                                  "F_CGRectangle: " + std::to_string(1 + 4 * i) + " 1 2 2 0",
                                  "F_CGRectangle_RGB: 255 0 0", "F_CGRectangle_Transparent: 0",
                                  "LayoutName: Seite" + std::to_string(i)}));
            sea.AddListLine(L"ArchivPresent-LayoutListe", CString(name.c_str()) + L".sea");
        }
        // The sea already holds the list, and the folder the files, when the module is attached to
        // them. layouts then points into the module and is not owned here.
        modul = std::make_unique<CGtrArchivPresent>();
        modul->ConnectCommandDispatcher(&dispatcher);
        modul->AttachApplicationSea(&sea, CString(folder.Path().c_str()));
        modul->Create(L"ArchivPresent", nullptr);
        layouts = modul->LayoutSeite();
    }
    void TearDown() override {
        platform::ui::SetDefaultPrinterOutput(CString());
        modul.reset();
        AfxSetMainWnd(nullptr);
        // The frame was made with new and isn't deleted through main. TearDown goes by the saved
        // handle and asks IsWindow first, so a frame already closed is left alone.
        if (::IsWindow(mainHwnd))
            ::DestroyWindow(mainHwnd);
        platform::ui::PumpPending();
        platform::SetMessageBoxHook(m_vorher);
        SetThreadUILanguage(0x0400);
    }
    // Sends a command as a remote caller would, through the dispatcher. The result starts at -5,
    // so the 1 the tests expect can't be the start value left untouched.
    long Senden(wchar_t const* befehl, wchar_t const* text1, wchar_t const* text4 = L"") {
        SFernbedienungTexte fuenf;
        fuenf.text1 = text1;
        fuenf.text4 = text4;
        long ergebnis = -5;
        CFernbedienung::Fernbedienen(&dispatcher, befehl, fuenf, SQuinterTexte(), &ergebnis);
        return ergebnis;
    }
    // Gives the whole line of pdfinfo's output that starts with the field name, such as Pages: and
    // its number, so callers search within the text.
    std::string Pdfinfo(fs::path const& pdf, char const* feld) {
        return platform::testing::CommandOutput("pdfinfo '" + pdf.string() + "' | grep '^" + feld + ":'");
    }

    seatest::ScopedSeas scoped;
    seatest::TempFolder folder;
    CResourceSea sea;
    CCommandDispatcher dispatcher;
    std::unique_ptr<CGtrArchivPresent> modul;
    CGtrArPrLayouts* layouts = nullptr;
    std::vector<std::wstring> boxen;
    CMDIFrameWnd* main = nullptr;
    HWND mainHwnd = nullptr;

private:
    platform::MessageBoxHook m_vorher;
};

// The left edge of the red pixels of each page picture, as a fraction of the width.
char const kRotLinks[] = R"(
import glob, os, sys
sys.path.insert(0, os.path.join(os.environ['SONVARA_TESTDATA'], '..', '..', 'platform', 'ui', 'tests'))
import png_pixels
for name in sorted(glob.glob(sys.argv[1] + '*.png')):
    width, height, channels, rows = png_pixels.read_png(name)
    xs = [x for y in range(height) for x in range(width)
          if rows[y][x * channels] > 200 and rows[y][x * channels + 1] < 80 and rows[y][x * channels + 2] < 80]
    print('%.3f' % (min(xs) / width) if xs else 'none')
)";

TEST_F(LayoutsDrucken, AllOpenPagesPrintAsOneJobWithTheirFramesInPlace) {
    ASSERT_NE(pellion::GetLayoutsFenster(), nullptr);
    ASSERT_EQ(layouts->AnzahlSeiten(), 3);
    // No open view: the message, nothing printed.
    fs::path const leer = folder.Path() / "leer.pdf";
    platform::ui::SetDefaultPrinterOutput(CString(leer.c_str()));
    EXPECT_FALSE(layouts->AlleOffenenDrucken(L"", true));
    EXPECT_EQ(boxen, std::vector<std::wstring>{L"Die zu druckenden Seiten müssen geöffnet sein."});
    EXPECT_FALSE(fs::exists(leer));

    // Page 1 stays closed between two open ones, so the job shows that closed pages are skipped
    // and not merely that the last one is cut off.
    layouts->SeiteAn(0)->ShowView();
    layouts->SeiteAn(2)->ShowView();
    ASSERT_NE(layouts->SeiteAn(0)->View(), nullptr);
    ASSERT_EQ(layouts->SeiteAn(1)->View(), nullptr);
    modul->DialogOffen(true);

    // Ignored printing prints nothing.
    fs::path const job = folder.Path() / "job.pdf";
    platform::ui::SetDefaultPrinterOutput(CString(job.c_str()));
    EXPECT_EQ(Senden(L"Layouts:IgnorePrint", L"", L"1"), 1);
    // OnPrintAll answers 1 here too, although nothing is printed; the missing file is the
    // evidence.
    EXPECT_EQ(Senden(L"Layouts:OnPrintAll", L"Auftrag"), 1);
    EXPECT_FALSE(fs::exists(job));
    EXPECT_EQ(Senden(L"Layouts:IgnorePrint", L"", L"0"), 1);

    EXPECT_EQ(Senden(L"Layouts:OnPrintAll", L"Auftrag"), 1);
    ASSERT_TRUE(fs::exists(job));
    EXPECT_NE(Pdfinfo(job, "Pages").find(" 2"), std::string::npos) << Pdfinfo(job, "Pages");
    std::string const stem = (folder.Path() / "job").string();
    // pdftoppm writes one picture per page, named from the stem; the script reads them sorted by
    // name, so the lines come in page order. At 20 dots per inch a 29.7 cm page is about 234
    // pixels wide, one pixel being some 0.4 % of it.
    platform::testing::CommandOutput("pdftoppm -r 20 -png '" + job.string() + "' '" + stem + "'");
    std::string ausgabe;
    ASSERT_EQ(platform::testing::RunPythonScript(kRotLinks, {stem}, ausgabe), 0) << ausgabe;
    std::vector<std::string> zeilen;
    for (size_t at = 0, end; (end = ausgabe.find('\n', at)) != std::string::npos; at = end + 1)
        zeilen.push_back(ausgabe.substr(at, end - at));
    // Frames at 1 and 9 cm of pages 29.7 cm wide (the screen's places), within 1.2 % of the width.
    ASSERT_EQ(zeilen.size(), 2U) << ausgabe;
    // 1 / 29.7 is 0.034, so 0.033 to 0.057 passes; for 9 cm it is 0.302 to 0.326. The closed
    // page's frame at 5 cm would give about 0.168 and fail both.
    EXPECT_NEAR(std::stod(zeilen[0]), 1 / 29.7 + 0.011, 0.012) << ausgabe;
    EXPECT_NEAR(std::stod(zeilen[1]), 9 / 29.7 + 0.011, 0.012) << ausgabe;
}

TEST_F(LayoutsDrucken, TheLayoutTreeOpensInItsOwnFrame) {
    auto* baum = dynamic_cast<CModuleTree*>(layouts->Baum());
    ASSERT_NE(baum, nullptr);
    EXPECT_EQ(baum->WindowTitle(), CString(L"Graphik-Modulbaum zeigen"));
    EXPECT_EQ(baum->ViewIsOpen(), 0);
    modul->ProcessContextMenu(2);
    EXPECT_EQ(baum->ViewIsOpen(), 1);
    baum->CloseView();
    // Messages left over from closing are worked off while the module still exists; TearDown
    // resets it next.
    platform::ui::PumpPending();
}

}  // namespace
