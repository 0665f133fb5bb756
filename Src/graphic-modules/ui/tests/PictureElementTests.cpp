// The picture element with the window library: a PNG file written by Python keeps the element's
// width in the picture's proportion, the picture and the placeholder drawn in the view, names
// marked with "$" not loaded again, missing files and files that hold no picture refused with
// a message naming the file.

#include "graphic-modules/GBmp.h"
#include "graphic-modules/LayoutViewContainer.h"
#include "graphic-modules/ui/ElementPages.h"
#include "graphic-modules/ui/LayoutView.h"
#include "graphic-modules/ui/OrbelleUiLibrary.h"
#include "graphic-modules/ui/OrbelleUiWindows.h"
#include "graphic-modules/ui/PicturePages.h"

#include "Bellcove/ResourceSea.h"
#include "FacettaTestSupport.h"
#include "PageRendering.h"
#include "SeaTestSupport.h"

#include "platform/core/MessageBox.h"
#include "platform/testing/Processes.h"
#include "platform/ui/Frame.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/Window.h"
#include "platform/testing/PictureFolder.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A PNG of width x height pixels (argv 2, 3), left half blue, right half red, into argv 1.
char const kWritePng[] = R"(
import struct, sys, zlib
path, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
row = b''.join(b'\x00\x00\xff' if x < width // 2 else b'\xff\x00\x00' for x in range(width))
raw = b''.join(b'\x00' + row for _ in range(height))
with open(path, 'wb') as f:
    f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b''))
)";

// The colour of the pixel at (x, y) of a PNG picture of the view.
char const kPixel[] = R"(
import os, sys
sys.path.insert(0, os.path.join(os.environ['SONVARA_TESTDATA'], '..', '..', 'platform', 'ui', 'tests'))
import png_pixels
width, height, channels, rows = png_pixels.read_png(sys.argv[1])
for point in sys.argv[2:]:
    x, y = (int(v) for v in point.split(','))
    print('%d %d %d' % tuple(rows[y][x * channels:x * channels + 3]))
)";

// Each test writes its picture file, builds the page with Page() and, where drawing matters, calls
// Paint(). The picture is loaded while the page is built, so messages and HasPicture() can be
// checked right after Page(), but the element's width is fitted to the picture in painting and has
// to be checked after Paint().
class PictureElement : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        ASSERT_NE(OrbelleUiDLL.hModule, nullptr);
        // Its hook collects message boxes; the box about a missing file would otherwise wait for
        // an answer during the test.
        frame = std::make_unique<orbelleuitest::MainFrameAndBoxes>();
    }
    void TearDown() override {
        // Some tests release the page themselves and may end without one. If there is one, it goes
        // before the main frame its window lies in.
        if (page) {
            page->PreDestroy();
            page.reset();
        }
        frame.reset();
    }

    // Writes into the test's folder and returns the full name. A size of 0 x 0 is allowed and
    // gives a file with a header but no pixels.
    std::string WritePng(char const* name, int width, int height) {
        std::string const file = (folder.Path() / name).string();
        std::string output;
        EXPECT_EQ(platform::testing::RunPythonScript(kWritePng, {file, std::to_string(width), std::to_string(height)},
                                                     output),
                  0)
            << output;
        return file;
    }

    // A page with the picture element B at (1, 1), 3 units high and `width` wide, naming the file.
    CGBmp* Page(std::string const& file, float width = 4.0F) {
        // The rectangle's numbers are x, y, height and width, in this order. std::to_string writes
        // six decimals, so 6.005F becomes "6.005000"; it follows LC_NUMERIC, so the locale has to
        // be "C" here for the decimal point.
        seatest::WriteBytes(path, seatest::SeaText({"PageFormat: 10 10 0 0 100", "Page.Modules: {", "\tCGBmp B B 12",
                                                    "}", "B_CGRectangle: 1 1 3 " + std::to_string(width) + " 0",
                                                    "B_CGBmp: \"" + file + "\""}));
        // The sea is created anew on the same path at each call, so a test that calls Page() in a
        // loop releases the page of the round before first.
        EXPECT_TRUE(sea.Create(path));
        page = std::make_unique<CLayoutViewContainer>();
        page->TheSea(&sea);
        page->TheProjectSea(&sea);
        page->Create(L"L1", nullptr);
        // at() throws if the page got no module, and the cast gives null if the module is of
        // another class, which the tests check.
        return dynamic_cast<CGBmp*>(page->GraphSubModules().at(0));
    }

    // Opens the page's view, paints it twice (the first paint may only fix the width) and
    // writes a picture of it.
    std::string Paint(char const* name) {
        page->ShowView();
        CWnd* view = page->View();
        EXPECT_NE(view, nullptr);
        // Large enough to show the page of about 378 pixels whole at zoom 100, so positions on the
        // page can be read straight from the picture.
        view->GetParentFrame()->MoveWindow(0, 0, 500, 500);
        platform::ui::PumpPending();
        std::string const picture = (folder.Path() / name).string();
        // The second picture replaces the first under the same name, so the file shows the element
        // with its final width.
        for (int i = 0; i < 2; ++i)
            EXPECT_TRUE(platform::ui::RenderToPng(*view, CString(picture.c_str())));
        fs::copy_file(picture, platform::testing::PictureFolder("orbelle") / name,
                      fs::copy_options::overwrite_existing);
        return picture;
    }

    seatest::ScopedSeas seas;
    // Stands before `path`, which is initialised from it, and before `sea`, whose file lies in it.
    seatest::TempFolder folder;
    CString const path = CString((folder.Path() / "L1.sea").c_str());
    CResourceSea sea;
    std::unique_ptr<CLayoutViewContainer> page;
    std::unique_ptr<orbelleuitest::MainFrameAndBoxes> frame;
};

TEST_F(PictureElement, APictureOfFourHundredByTwoHundredMakesTheElementTwiceAsWideAsHigh) {
    // The sea gives a width of 4. The picture's proportion is 400 / 200 = 2 and the height is 3,
    // so painting has to change the width to 3 x 2 = 6.
    CGBmp* element = Page(WritePng("p.png", 400, 200));
    ASSERT_NE(element, nullptr);
    ASSERT_TRUE(element->HasPicture());
    EXPECT_EQ(element->PictureSize().cx, 400);
    EXPECT_EQ(element->PictureSize().cy, 200);
    std::string const picture = Paint("picture-element.png");
    EXPECT_FLOAT_EQ(element->Width(), 6.0F);
    EXPECT_FLOAT_EQ(element->Height(), 3.0F);
    EXPECT_TRUE(frame->boxes.empty());
    // The picture is drawn stretched over the element: blue left, red right (1 cm = 37.8
    // pixels at zoom 100).
    std::string output;
    // The element now reaches from 1 to 7 cm across and from 1 to 4 cm down, in pixels about 38 to
    // 265 and 38 to 151. Its middle is at x 151, so 76 lies in the blue half and 230 in the red
    // one; 94 is half its height.
    ASSERT_EQ(platform::testing::RunPythonScript(kPixel, {picture, "76,94", "230,94"}, output), 0) << output;
    EXPECT_EQ(output, "0 0 255\n255 0 0\n");
}

// A file whose name holds characters beyond ASCII (the standard library's own wide conversion
// throws on them) is found and read.
TEST_F(PictureElement, APictureWhoseNameHoldsUmlautsIsRead) {
    // The literal is split after \xBC because the "f" that follows is a hexadecimal digit and
    // would be read as part of the escape.
    CGBmp* element = Page(WritePng("Pr\xC3\xBC"
                                   "fstand \xC3\xA4.png",
                                   400, 200));
    ASSERT_NE(element, nullptr);
    ASSERT_TRUE(element->HasPicture());
    EXPECT_EQ(element->PictureSize().cx, 400);
    EXPECT_TRUE(frame->boxes.empty());
}

TEST_F(PictureElement, AWidthWithinAHundredthOfTheProportionIsKept) {
    // The proportion asks for 6.0 at a height of 3. The stored 6.005 differs by 0.005, which is
    // below the hundredth that is tolerated.
    CGBmp* element = Page(WritePng("p.png", 400, 200), 6.005F);
    ASSERT_NE(element, nullptr);
    // The width would be corrected in painting, so without this call the check below would prove
    // nothing.
    Paint("picture-kept.png");
    EXPECT_FLOAT_EQ(element->Width(), 6.005F);
}

TEST_F(PictureElement, NoNameOrADashDrawsThePlaceholderWithoutAsking) {
    for (char const* name : {"-", ""}) {
        CGBmp* element = Page(name);
        ASSERT_NE(element, nullptr);
        EXPECT_FALSE(element->HasPicture());
        EXPECT_EQ(element->FileName(), CString(name));
        std::string const picture = Paint("picture-placeholder.png");
        // Having no picture is a normal state for these names, so no message may appear.
        EXPECT_TRUE(frame->boxes.empty());
        // Without a picture there is no proportion to follow, and the width from the sea stays.
        EXPECT_FLOAT_EQ(element->Width(), 4.0F);
        // The placeholder's centre colour, light blue-grey, over white.
        std::string output;
        // With a width of 4 the element reaches from 1 to 5 cm, about 38 to 189 pixels, which puts
        // its centre at x 113. The height is 3 as before, so y is 94.
        ASSERT_EQ(platform::testing::RunPythonScript(kPixel, {picture, "113,94"}, output), 0) << output;
        int r = 0, g = 0, b = 0;
        ASSERT_EQ(std::sscanf(output.c_str(), "%d %d %d", &r, &g, &b), 3) << output;
        // Bounds and not an exact colour: red below 250 rules out the white of the paper, and more
        // blue than red gives the bluish tone.
        EXPECT_LT(r, 250) << output;
        EXPECT_GT(b, r) << output;
        // The next round builds another page on the same sea, so this one has to be gone first.
        page->PreDestroy();
        page.reset();
    }
}

TEST_F(PictureElement, AMissingFileIsReportedOnceAndMarked) {
    std::string const missing = (folder.Path() / "gone.png").string();
    CGBmp* element = Page(missing);
    ASSERT_NE(element, nullptr);
    // The message came while the page was being built, before anything was painted.
    ASSERT_EQ(frame->boxes.size(), 1U);
    EXPECT_NE(frame->boxes[0].Find(CString(missing.c_str())), -1);
    EXPECT_EQ(element->FileName(), CString(("$" + missing).c_str()));
    // The mark is in the sea without a save.
    page->PreDestroy();
    page.reset();
    // The marked name is not loaded again: no message when the page is built anew.
    frame->boxes.clear();
    // Built by hand, because Page() would write the file again with the unmarked name and so lose
    // the mark.
    page = std::make_unique<CLayoutViewContainer>();
    page->TheSea(&sea);
    page->TheProjectSea(&sea);
    page->Create(L"L1", nullptr);
    element = dynamic_cast<CGBmp*>(page->GraphSubModules().at(0));
    ASSERT_NE(element, nullptr);
    EXPECT_TRUE(frame->boxes.empty()) << CStringA(frame->boxes.empty() ? CString() : frame->boxes[0]).GetString();
    EXPECT_EQ(element->FileName(), CString(("$" + missing).c_str()));
    EXPECT_FALSE(element->HasPicture());
    // A new name loads again.
    element->SetFileName(CString(WritePng("q.png", 40, 20).c_str()));
    EXPECT_TRUE(element->HasPicture());
}

TEST_F(PictureElement, AFileThatHoldsNoPictureIsRefusedNamingTheFile) {
    std::string const text = (folder.Path() / "text.png").string();
    // The file exists and has the right extension, so the refusal must come from its content.
    seatest::WriteBytes(CString(text.c_str()), std::string("not a picture"));
    // A PNG of 0 x 0 pixels holds no picture either.
    std::string const empty = WritePng("empty.png", 0, 0);
    for (std::string const& file : {text, empty}) {
        // One recorder for each file, so a report about the first cannot pass for one about the
        // second.
        seatest::ReportRecorder reports;
        CGBmp* element = Page(file);
        ASSERT_NE(element, nullptr);
        EXPECT_FALSE(element->HasPicture());
        // Unlike a missing file, this one is reported without a message box; the text goes to the
        // reports checked next.
        EXPECT_TRUE(frame->boxes.empty());
        EXPECT_FALSE(reports.Containing(CString(file.c_str())).empty()) << file;
        // The name is marked just like that of a missing file.
        EXPECT_EQ(element->FileName(), CString(("$" + file).c_str()));
        // Painting must neither fail on the refused file nor change the width, which stays at the
        // 4.0 from the sea.
        Paint("picture-refused.png");
        EXPECT_FLOAT_EQ(element->Width(), 4.0F);
        page->PreDestroy();
        page.reset();
    }
}

TEST_F(PictureElement, ThePictureFilePageLoadsTheNameItAppliesAndLeavesTheWidthToThePicture) {
    // Starts without a picture, so the one found after applying must come from the page.
    CGBmp* element = Page("-");
    ASSERT_NE(element, nullptr);
    auto* windows = dynamic_cast<orbelle::OrbelleUiWindows*>(orbelle::GetOrbelleWindows());
    ASSERT_NE(windows, nullptr);
    CGModPropSheet* sheet = orbelleuitest::OpenSheet(*windows, *element);
    ASSERT_NE(sheet, nullptr);
    // The first page holds the fields of the rectangle, among them width and height.
    sheet->SetActivePage(0);
    platform::ui::PumpPending();
    CWnd* width = sheet->GetPage(0)->GetDlgItem(CGRectanglePP::IdWidth);
    ASSERT_NE(width, nullptr);
    // The width follows from the height and the picture's proportion, so it cannot be typed in;
    // the height stays open to change.
    EXPECT_FALSE(width->IsWindowEnabled());
    EXPECT_TRUE(sheet->GetPage(0)->GetDlgItem(CGRectanglePP::IdHeight)->IsWindowEnabled());
    CGBmpPP* filePage = orbelleuitest::PageOf<CGBmpPP>(*sheet);
    ASSERT_NE(filePage, nullptr);
    sheet->SetActivePage(filePage);
    platform::ui::PumpPending();
    CString shown;
    filePage->GetDlgItemText(CGBmpPP::IdFileName, shown);
    EXPECT_EQ(shown, CString(L"-"));
    std::string const file = WritePng("p.png", 40, 20);
    filePage->SetDlgItemText(CGBmpPP::IdFileName, CString(file.c_str()));
    // Sends the command a click on the Apply button would send, so the name takes the sheet's
    // whole way to the element and into the sea.
    sheet->SendMessage(WM_COMMAND, MAKEWPARAM(ID_APPLY_NOW, BN_CLICKED), 0);
    EXPECT_TRUE(element->HasPicture());
    CString stored;
    // The element has stored the plain name, without the "$" that a failed load would have put
    // before it.
    ASSERT_EQ(sea.Lookup(lookup::readonly, L"B_CGBmp", L"%s", &stored), 1);
    EXPECT_EQ(stored, CString(file.c_str()));
    // Cancel shows the element's name again.
    filePage->SetDlgItemText(CGBmpPP::IdFileName, L"other.png");
    // Called directly and not by way of the Cancel button, which would close the sheet before its
    // field could be read.
    filePage->OnReset();
    filePage->GetDlgItemText(CGBmpPP::IdFileName, shown);
    EXPECT_EQ(shown, CString(file.c_str()));
    platform::ui::RenderToPng(*sheet,
                              CString((platform::testing::PictureFolder("orbelle") / "picture-page.png").c_str()));
    sheet->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    // Lets the sheet finish closing before TearDown releases the page whose element it shows.
    platform::ui::PumpPending();
}

TEST_F(PictureElement, BrowsingLeavesTheNumberFormatAtC) {
    CGBmp* element = Page("-");
    ASSERT_NE(element, nullptr);
    auto* windows = dynamic_cast<orbelle::OrbelleUiWindows*>(orbelle::GetOrbelleWindows());
    ASSERT_NE(windows, nullptr);
    CGModPropSheet* sheet = orbelleuitest::OpenSheet(*windows, *element);
    ASSERT_NE(sheet, nullptr);
    CGBmpPP* filePage = orbelleuitest::PageOf<CGBmpPP>(*sheet);
    ASSERT_NE(filePage, nullptr);
    sheet->SetActivePage(filePage);
    platform::ui::PumpPending();
    std::string const file = WritePng("chosen.png", 40, 20);
    filePage->SetDlgItemText(CGBmpPP::IdFileName, CString(file.c_str()));
    // Needs the German locale to be installed on the machine. With its decimal comma in force
    // beforehand, the "C" found afterwards must have been set while browsing.
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.utf8"), nullptr);
    // SendMessage returns when the button's handler is done, so the locale can be read straight
    // away.
    filePage->SendMessage(WM_COMMAND, MAKEWPARAM(CGBmpPP::IdBrowse, BN_CLICKED), 0);
    // A null argument only asks for the current setting. The answer is copied into a string
    // because the next setlocale call may overwrite the text returned.
    std::string const numeric = std::setlocale(LC_NUMERIC, nullptr);
    // Set back before the comparison, so that the tests that follow run with "C" whatever the
    // outcome here.
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(numeric, "C");
    CString shown;
    filePage->GetDlgItemText(CGBmpPP::IdFileName, shown);
    // The field still holds the file that was entered before browsing.
    EXPECT_EQ(shown, CString(file.c_str()));
    sheet->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    platform::ui::PumpPending();
}

}  // namespace
