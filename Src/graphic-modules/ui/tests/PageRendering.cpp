/*
 * Builds pages, a main frame and property sheets for the window tests and turns what they draw
 * into values a test can compare. A page is set up on a sea file, drawn into a bitmap or captured
 * as a window, and saved as PNG; Python processes then read the pixels, and their printed output
 * is parsed here. The message box hook, the main window and the resource language are
 * process-wide, so the objects that set them undo this in their destructors. Checks inside the
 * helpers are EXPECTs: they fail the running test but let the helper go on to its return.
 */
#include "PageRendering.h"

#include "graphic-modules/ui/OrbelleUiLibrary.h"

#include "SeaTestSupport.h"

#include "platform/core/Resources.h"
#include "platform/testing/Processes.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/Dc.h"
#include "platform/ui/Frame.h"
#include "platform/ui/GdiPlus.h"
#include "platform/ui/UiTesting.h"
#include "platform/testing/PictureFolder.h"
#include "platform/testing/BuildPaths.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cwchar>
#include <memory>
#include <sstream>
#include <vector>

namespace orbelleuitest {

TextLanguage::TextLanguage(bool german) {
    platform::SetResourceLanguage(german ? MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT)
                                         : MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
}

// Sets 0 and not the language found at construction, so the end of an inner TextLanguage also ends
// the choice of an outer one.
TextLanguage::~TextLanguage() { platform::SetResourceLanguage(0); }

namespace fs = std::filesystem;

namespace {

// Leaves *clsid untouched when it returns false.
bool PngEncoder(CLSID* clsid) {
    UINT count = 0;
    UINT size = 0;
    Gdiplus::GetImageEncodersSize(&count, &size);
    // GDI+ reports the size in bytes, and it is more than count entries need: the strings the
    // entries point to, such as MimeType, lie in the same block. Hence a byte buffer, which has to
    // live until the loop is done.
    std::vector<unsigned char> buffer(size);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    Gdiplus::GetImageEncoders(count, size, codecs);
    for (UINT i = 0; i < count; ++i)
        if (std::wcscmp(codecs[i].MimeType, L"image/png") == 0) {
            *clsid = codecs[i].Clsid;
            return true;
        }
    return false;
}

std::string PictureFolder() {
    fs::path const folder = platform::testing::PictureFolder("orbelle");
    // Does nothing when the folder is there already, so repeated calls are fine.
    fs::create_directories(folder);
    return folder.string();
}

}  // namespace

std::unique_ptr<CLayoutViewContainer> TenCentimetrePage(CResourceSea& sea, fs::path const& folder) {
    platform::ui::StartForTests();
    EXPECT_NE(OrbelleUiDLL.hModule, nullptr);
    std::string const path = (folder / "L1.sea").string();
    seatest::WriteBytes(CString(path.c_str()), seatest::SeaText({"PageFormat: 10 10 0 0 100"}));
    EXPECT_TRUE(sea.Create(CString(path.c_str())));
    auto page = std::make_unique<CLayoutViewContainer>();
    // Both roles get the address of the caller's sea, before Create. The sea has to outlive the
    // returned page.
    page->TheSea(&sea);
    page->TheProjectSea(&sea);
    page->Create(L"L1", nullptr);
    return page;
}

MainFrameAndBoxes::MainFrameAndBoxes() {
    // No delete follows in this class: an MFC frame deletes itself along with its window. That is
    // why the handle is kept and not the pointer.
    auto* main = new CMDIFrameWnd;
    EXPECT_TRUE(main->Create(nullptr, L"Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 700)));
    AfxSetMainWnd(main);
    m_main = main->m_hWnd;
    // The hook captures this object, so it must be taken out before the object ends. `answer` is
    // read at each box, so a test can change it between two boxes.
    m_previousBox = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT) {
        boxes.push_back(text);
        return answer;
    });
}

MainFrameAndBoxes::~MainFrameAndBoxes() {
    // Comes first, so that a box raised while the window goes down is passed to the earlier hook
    // and not collected here.
    platform::SetMessageBoxHook(m_previousBox);
    AfxSetMainWnd(nullptr);
    // A test may have closed the frame already; the handle then names no window.
    if (::IsWindow(m_main))
        ::DestroyWindow(m_main);
    // Handles what the destruction left in the queue now, before the next test starts.
    platform::ui::PumpPending();
}

std::vector<CPropertyPage*> PagesOf(CPropertySheet& sheet) {
    std::vector<CPropertyPage*> pages;
    for (int i = 0; i < sheet.GetPageCount(); ++i)
        pages.push_back(sheet.GetPage(i));
    return pages;
}

CGModPropSheet* OpenSheet(orbelle::OrbelleUiWindows& windows, CGraphMod& module) {
    module.OnPopupDialog();
    CGModPropSheet* sheet = windows.SheetOf(module);
    // Goes from the last page to the first, so that page 0 is the active one at the end: with
    // three pages the order is 2, 1, 0.
    if (sheet != nullptr)
        for (int i = sheet->GetPageCount() - 1; i >= 0; --i)
            sheet->SetActivePage(i);
    return sheet;
}

void WhenShown(int controlId, std::function<void(CWnd&)> step) {
    // Call this before the modal call: the timer fires inside the dialog's own event loop. The
    // step is copied into the timer, so the caller's object may be gone by then.
    QTimer::singleShot(50, [controlId, step] {
        CWnd* shown = CWnd::FromHandle(::GetActiveWindow());
        // Another window, such as the main frame, can still be the active one; the control id
        // tells the awaited dialog from it.
        if (shown == nullptr || shown->GetDlgItem(controlId) == nullptr) {
            // A single shot fires once, so the next try needs a new timer, again after 50 ms.
            WhenShown(controlId, step);
            return;
        }
        step(*shown);
    });
}

std::string RenderPage(CLayoutViewContainer& page, int width, int height, fs::path const& folder, char const* name) {
    CDC dc;
    EXPECT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    EXPECT_TRUE(bitmap.CreateCompatibleBitmap(&dc, width, height));
    CBitmap* old = dc.SelectObject(&bitmap);
    // A new bitmap has no defined content; without the fill, places the page does not draw would
    // be arbitrary.
    dc.FillSolidRect(0, 0, width, height, RGB(255, 255, 255));
    page.SetupDC(&dc, CRect(0, 0, width, height));
    page.OnDraw(&dc);
    // GDI+ requires that a bitmap given to FromHBITMAP is not selected into a device context.
    dc.SelectObject(old);
    CLSID png;
    EXPECT_TRUE(PngEncoder(&png));
    std::unique_ptr<Gdiplus::Bitmap> image(Gdiplus::Bitmap::FromHBITMAP(static_cast<HBITMAP>(bitmap), nullptr));
    std::string const file = (folder / name).string();
    EXPECT_EQ(image->Save(CString(file.c_str()), &png), Gdiplus::Ok);
    // The picture folder outlives the test, so a picture of an earlier run may be there; without
    // the option copy_file would throw.
    fs::copy_file(file, fs::path(PictureFolder()) / name, fs::copy_options::overwrite_existing);
    return file;
}

std::string ControlColour(CWnd& page, int controlId) {
    CWnd* sample = page.GetDlgItem(controlId);
    if (sample == nullptr)
        return "no control";
    CRect area;
    sample->GetWindowRect(&area);
    // The window rectangle is in screen coordinates, while the picture is addressed from the
    // page's client origin. A control at x 20 to 60 and y 10 to 30 of the page is sampled at (40,
    // 20).
    page.ScreenToClient(&area);
    platform::testing::TempFolder folder;
    std::string const picture = (folder / "page.png").string();
    if (!platform::ui::RenderToPng(page, CString(picture.c_str())))
        return "no picture";
    std::ostringstream command;
    command << "/usr/bin/python3 " << platform::testing::TreePath(PNG_PIXELS_SCRIPT) << " " << picture << ' '
            << area.CenterPoint().x << ' ' << area.CenterPoint().y;
    std::istringstream pixels(platform::testing::CommandOutput(command.str()));
    int w = 0, h = 0, r = 0, g = 0, b = 0;
    // The script prints the picture's size before the colour, so two numbers are read past.
    // Without numbers in the output the result is "0 0 0".
    pixels >> w >> h >> r >> g >> b;
    return std::to_string(r) + " " + std::to_string(g) + " " + std::to_string(b);
}

int CountColour(std::string const& picture, RECT const& area, COLORREF colour) {
    // The right and bottom edges are excluded, as usual for a RECT: (10, 20, 13, 22) covers 3 x 2
    // = 6 pixels. Three channels are compared, so an alpha channel plays no part.
    char const script[] = R"(
import sys
sys.path.insert(0, sys.argv[1])
import png_pixels
width, height, channels, rows = png_pixels.read_png(sys.argv[2])
left, top, right, bottom, r, g, b = (int(v) for v in sys.argv[3:])
print(sum(1 for y in range(top, bottom) for x in range(left, right)
          if tuple(rows[y][x * channels:x * channels + 3]) == (r, g, b)))
)";
    // The order is that of sys.argv in the script: the folder to import png_pixels from, the
    // picture, then the seven numbers.
    std::vector<std::string> const arguments{
        fs::path(platform::testing::TreePath(PNG_PIXELS_SCRIPT)).parent_path().string(),
        picture,
        std::to_string(area.left),
        std::to_string(area.top),
        std::to_string(area.right),
        std::to_string(area.bottom),
        std::to_string(GetRValue(colour)),
        std::to_string(GetGValue(colour)),
        std::to_string(GetBValue(colour))};
    std::string output;
    EXPECT_EQ(platform::testing::RunPythonScript(script, arguments, output), 0) << output;
    return std::atoi(output.c_str());
}

std::string RunCheck(char const* script, std::string const& first, std::string const& second) {
    // The environment variable must be set, since a std::string cannot be made from the null
    // pointer getenv gives otherwise.
    std::string const path = std::string(std::getenv("SONVARA_TESTDATA")) + "/" + script;
    std::string command =
        "python3 " + platform::testing::ShellQuoted(path) + " " + platform::testing::ShellQuoted(first);
    // An empty second argument is left out altogether, so the script sees one argument and not an
    // additional empty one.
    if (!second.empty())
        command += " " + platform::testing::ShellQuoted(second);
    return platform::testing::CommandOutput(command);
}

}  // namespace orbelleuitest
