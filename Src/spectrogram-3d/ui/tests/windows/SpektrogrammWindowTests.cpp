// The spectrogram module on Qt's offscreen platform: its window is made over the map part of
// the module and follows it on every screen drawing, printing and recording paint the map into
// the context and leave the window where it is, and the page draws the colour bar and lines.

#include "spectrogram-3d/ui/GSpektrogramm.h"
#include "spectrogram-3d/ui/GSpektrogrammPP.h"

#include "graphic-modules/GScaleGrid.h"
#include "graphic-modules/LayoutViewContainer.h"

#include "Bellcove/ResourceSea.h"
#include "Sibrant/SigCurveArray.h"
#include "Sibrant/SigCurveExt.h"
#include "FacettaTestSupport.h"
#include "SeaTestSupport.h"

#include "platform/core/MessageBox.h"
#include "platform/testing/PictureFolder.h"
#include "platform/testing/Processes.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/EnhMetaFile.h"
#include "platform/ui/UiTesting.h"

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

// A page whose window can be set from outside. The pointer is not owned, and it is null until the
// fixture sets it and again before the host window is destroyed.
class WindowPage : public CLayoutViewContainer {
public:
    CWnd* PageWindow() override { return window; }
    CWnd* window = nullptr;
};

class SpektrogrammWindow : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        // The host has to exist before the module is created, because the module makes its child
        // window on the page's window at creation.
        ASSERT_TRUE(host.CreateEx(0, nullptr, L"page", WS_POPUP | WS_VISIBLE, CRect(0, 0, 900, 700), nullptr, 0));
        sea.Create();
        page.TheSea(&sea);
        page.TheProjectSea(&sea);
        // Must come before CreateSubModule: without a page window at that moment the first test
        // would find no child window.
        page.window = &host;
        page.Create(L"L1", nullptr);
        // The cast gives null when creation fails or yields another class, and the ASSERT then
        // ends the set-up before the pointer is used.
        module = dynamic_cast<CGSpektrogramm*>(page.CreateSubModule(L"CGSpektrogramm", L"S", L"S", 12));
        ASSERT_NE(module, nullptr);
        module->SetPos(1.0F, 1.0F);
        module->SetSize(8.0F, 5.0F);
        // Four rows of 64 points over [0, 1000) Hz at dates 10 .. 40.
        data = std::make_unique<CSigCurveArray>(4);
        data->Expandieren(4);
        // Each row is the same sawtooth of 0 .. 6 shifted by one point: point 5 is 5 in row 0 and
        // 8 % 7 = 1 in row 3. Neighbouring rows therefore differ, and the values fill the range 0
        // .. 6 that the tests set later.
        for (unsigned row = 0; row < 4; ++row) {
            CSigCurveExt curve(64);
            for (unsigned i = 0; i < 64; ++i)
                curve.SetAt(i, static_cast<float>((i + row) % 7));
            curve.SetXMinMax(0.0F, 1000.0F);
            curve.SetXUnit(CString(L"Hz"));
            curve.ResetVMinMax();
            curve.Date(10.0F * static_cast<float>(row + 1));
            data->KurveSetzen(row, &curve);
        }
        // The module gets a plain pointer, while the fixture keeps ownership until after TearDown.
        module->PlotSigCurveArray(data.get(), nullptr);
    }
    void TearDown() override {
        // The module is taken down while its parent window still exists. After that the page
        // forgets the host, the host is destroyed, and the messages left over are handled before
        // the next test starts.
        page.PreDestroy();
        page.window = nullptr;
        host.DestroyWindow();
        platform::ui::PumpPending();
    }
    // The module drawn into a memory context as the page's view draws it.
    void DrawOnScreen() {
        CDC dc;
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 900, 700));
        CBitmap* old = dc.SelectObject(&bitmap);
        module->DrawMe(&dc);
        // The bitmap must be out of the context before both are destroyed, since GDI does not
        // delete a selected bitmap.
        dc.SelectObject(old);
    }
    // Gives the child window's place in the host's client pixels. GetWindowRect answers in screen
    // coordinates, which could not be compared with a rectangle on the page.
    CRect WindowPlace() {
        CRect rect;
        module->Window()->GetWindowRect(&rect);
        host.ScreenToClient(&rect);
        return rect;
    }

    // Destruction runs in reverse order: the page goes before the sea and the host it points to.
    // The module is a bare pointer into the page and is not deleted here.
    CWnd host;
    CResourceSea sea;
    WindowPage page;
    CGSpektrogramm* module = nullptr;
    std::unique_ptr<CSigCurveArray> data;
};

TEST_F(SpektrogrammWindow, TheWindowIsMadeHiddenAndFollowsTheMapOnTheScreen) {
    CSpectrogramWnd* window = module->Window();
    // An ASSERT, because everything below uses this window.
    ASSERT_NE(window->GetSafeHwnd(), nullptr) << "made at PostCreate with a page window";
    EXPECT_EQ(window->GetDlgCtrlID(), static_cast<int>(CGSpektrogramm::kWindowId));
    EXPECT_FALSE(window->IsWindowVisible()) << "hidden until drawn";
    EXPECT_EQ(window->DataArray(), module->DieDaten());
    EXPECT_EQ(window->KeepRange(), 1) << "a double click asks for the ranges, with Shift it resets them";

    DrawOnScreen();
    EXPECT_TRUE(window->IsWindowVisible());
    CRect map = module->MapRect();
    // MapRect counts from the module's own corner, so the module's position, turned into pixels by
    // P, is added to get a place on the page.
    map.OffsetRect(module->P(module->XPos()), module->P(module->YPos()));
    EXPECT_EQ(WindowPlace(), map) << "over the map, in the page's pixels";
    EXPECT_EQ(window->Width(), map.Width()) << "the picture sized to the map";

    module->SetPos(2.0F, 1.5F);
    // Setting a position does not have to move the window by itself; the check comes after the
    // next screen drawing, which places it.
    DrawOnScreen();
    CRect moved = module->MapRect();
    moved.OffsetRect(module->P(2.0F), module->P(1.5F));
    EXPECT_EQ(WindowPlace(), moved);
}

TEST_F(SpektrogrammWindow, RecordingPaintsTheMapAndLeavesTheWindowWhereItIs) {
    DrawOnScreen();
    CRect const before = WindowPlace();
    // The module moves after the window was placed, so a recording that did place the window would
    // give a rectangle other than the stored one.
    module->SetPos(3.0F, 2.0F);
    CClientDC reference(&host);
    CMetaFileDC recording;
    ASSERT_TRUE(recording.CreateEnhanced(&reference, nullptr, nullptr, nullptr));
    module->DrawMe(&recording);
    // Closing ends the recording and hands over the metafile handle, which the test must then
    // delete itself.
    HENHMETAFILE picture = recording.CloseEnhanced();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(WindowPlace(), before) << "a recording never moves the child window";
    std::vector<unsigned char> const png = platform::ui::EnhMetaFilePng(picture);
    EXPECT_GT(png.size(), 100u) << "the map was painted into the recording";
    DeleteEnhMetaFile(picture);
}

TEST_F(SpektrogrammWindow, ThePrintedMapMatchesTheScreen) {
    // The screen: the window's picture over the map, the rows spread over their dates.
    module->DieDaten()->TBereich(10.0F, 40.0F, 10.0F);
    module->Window()->SetData(0);
    module->OrientLiRe(1);
    // The section spans the whole data: 0 .. 1000 Hz, values 0 .. 6 and dates 10 .. 40.
    module->Ausschnitt(0.0F, 1000.0F, 0.0F, 6.0F, 10.0F, 40.0F);
    // Has to come before the window is rendered: the window is hidden and not yet sized to the map
    // until the module has been drawn on the screen.
    DrawOnScreen();
    platform::testing::TempFolder temp{"printed-map"};
    std::filesystem::path const screenPng = temp / "screen.png";
    ASSERT_TRUE(platform::ui::RenderToPng(*module->Window(), screenPng.wstring().c_str()));
    // Paper: the module printed into a PDF page, rasterised by poppler at 300 per inch.
    std::filesystem::path const pdf = temp / "page.pdf";
    CDC printer;
    ASSERT_TRUE(printer.CreateDC(nullptr, L"PDF", nullptr, nullptr));
    int const dpi = printer.GetDeviceCaps(LOGPIXELSX);
    ASSERT_GT(dpi, 0);
    // The printable area starts this far into the sheet.
    CPoint const margin(printer.GetDeviceCaps(PHYSICALOFFSETX), printer.GetDeviceCaps(PHYSICALOFFSETY));
    // A named string, because the document structure holds just a pointer to its characters, which
    // must stay valid for StartDoc.
    CString const output(pdf.c_str());
    DOCINFOW doc{sizeof(DOCINFOW), L"Spektrogramm", output, nullptr, 0};
    ASSERT_GT(printer.StartDoc(&doc), 0);
    printer.StartPage();
    module->DrawMe(&printer);
    printer.EndPage();
    printer.EndDoc();
    std::string out;
    // With -singlefile the tool adds no page number to the name, so the picture is paper.png.
    // ShellQuoted keeps paths with blanks in one piece.
    ASSERT_EQ(platform::testing::RunCommand("pdftoppm -png -r 300 -singlefile " +
                                                platform::testing::ShellQuoted(pdf.string()) + " " +
                                                platform::testing::ShellQuoted((temp / "paper").string()),
                                            out),
              0);
    QImage const screen(QString::fromStdString(screenPng.string()));
    QImage const paper(QString::fromStdString((temp / "paper.png").string()));
    ASSERT_FALSE(screen.isNull());
    ASSERT_FALSE(paper.isNull());
    std::filesystem::path const pictures = platform::testing::PictureFolder("trivolt");
    std::filesystem::create_directories(pictures);
    // Both pictures are copied out before the comparison, so they can be looked at when a check
    // below fails.
    std::filesystem::copy_file(temp / "paper.png", pictures / "printed-map.png",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(screenPng, pictures / "screen-map.png",
                               std::filesystem::copy_options::overwrite_existing);
    // Read after the module was drawn on the printer and used as printer pixels from here on.
    CRect map = module->MapRect();
    map.OffsetRect(module->P(module->XPos()), module->P(module->YPos()));
    // Turns printer pixels into pixels of the rasterised page: at 600 dots per inch the factor
    // would be 0.5, and pixel 1200 would land on 600.
    double const scale = 300.0 / dpi;
    // The raster shows the whole sheet while the printer's coordinates begin at the printable
    // area, so the margin is added before scaling. Without it the samples would be shifted.
    QRect const onPaper(static_cast<int>((map.left + margin.x) * scale), static_cast<int>((map.top + margin.y) * scale),
                        static_cast<int>(map.Width() * scale), static_cast<int>(map.Height() * scale));
    ASSERT_GT(onPaper.width(), 20);
    // Tolerance: away from colour edges (the screen's colour the same 3 pixels around), the
    // paper has the screen's colour at the same place within 40 per channel, for 95 % of the
    // samples of a 40 x 40 grid; printing scales the picture, so edges blend and are left out.
    auto close = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) <= 40 && std::abs(qGreen(a) - qGreen(b)) <= 40 &&
               std::abs(qBlue(a) - qBlue(b)) <= 40;
    };
    // Tells whether the 7 x 7 block around a point has one colour. The block is clipped at the
    // picture's border: for sx = 1 the columns 0 .. 4 are looked at.
    auto uniform = [&screen](int sx, int sy) {
        for (int y = std::max(0, sy - 3); y <= std::min(screen.height() - 1, sy + 3); ++y)
            for (int x = std::max(0, sx - 3); x <= std::min(screen.width() - 1, sx + 3); ++x)
                if (screen.pixel(x, y) != screen.pixel(sx, sy))
                    return false;
        return true;
    };
    int matched = 0, samples = 0, colours = 0;
    // The top right pixel is taken as the background colour, against which data pixels are
    // counted.
    QRgb const background = screen.pixel(screen.width() - 1, 0);
    for (int j = 0; j < 40; ++j)
        for (int i = 0; i < 40; ++i) {
            // Samples the middle of each grid cell, so the fractions run from 0.0125 to 0.9875 and
            // the pixel indices stay inside the picture.
            double const fx = (i + 0.5) / 40.0, fy = (j + 0.5) / 40.0;
            int const sx = static_cast<int>(fx * screen.width()), sy = static_cast<int>(fy * screen.height());
            if (!uniform(sx, sy))
                continue;
            // The same fraction of the map is looked up on paper, which makes the comparison
            // independent of the two sizes.
            QRgb const p = paper.pixel(onPaper.left() + static_cast<int>(fx * onPaper.width()),
                                       onPaper.top() + static_cast<int>(fy * onPaper.height()));
            colours += screen.pixel(sx, sy) != background ? 1 : 0;
            matched += close(screen.pixel(sx, sy), p) ? 1 : 0;
            ++samples;
        }
    // With no samples the 95 % check below would read 0 >= 0 and pass, so a minimum is demanded
    // first.
    ASSERT_GE(samples, 100) << "enough samples away from the edges";
    // Two empty maps would match perfectly; at least half of the samples must therefore differ
    // from the background.
    EXPECT_GE(colours * 2, samples) << "the map is mostly data, not its background";
    // Integer form of 95 %: of 200 samples at least 190 have to match.
    EXPECT_GE(matched * 100, samples * 95) << matched << " of " << samples;
}

TEST_F(SpektrogrammWindow, LinesAreDrawnOverTheMapThroughTheScaleGrid) {
    module->OrientLiRe(1);
    module->Ausschnitt(0.0F, 1000.0F, 0.0F, 6.0F, 10.0F, 40.0F);
    CGSpektroLinienPP& lines = module->LinesPage();
    // The line below is placed at 500 on the frequency axis, so the axis must be in Hz.
    ASSERT_FALSE(module->YUnitNotHz());
    // The options and the line are written to the sea first, because LookupParams then reads them
    // from there under the module's name S.
    module->TheSea()->SetLine(L"S_OrdnungslinienOptionen", L"1 0");
    ASSERT_TRUE(module->TheSea()->AddListLine(L"S_Ordnungslinien", L"500 255 0 0"));
    lines.LookupParams(L"S", lookup::readonly, module->TheSea());
    ASSERT_EQ(lines.AppliedLines().size(), 1u);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 900, 700));
    CBitmap* old = dc.SelectObject(&bitmap);
    // The bitmap gets a known white ground, so a red pixel can only come from the drawing.
    dc.FillSolidRect(0, 0, 900, 700, RGB(255, 255, 255));
    module->DrawMe(&dc);
    // GetPixel takes logical coordinates; the origin is set back so that they equal bitmap pixels
    // whatever origin the drawing left.
    dc.SetWindowOrg(0, 0);
    CGScaleGrid* grid = module->ScaleGrid();
    ASSERT_NE(grid, nullptr);
    // Points from the grid are relative to its usable area, and that area is relative to the
    // module, which stands at 1, 1 on the page.
    CPoint const corner = grid->GetUsableRect().TopLeft() + CPoint(module->P(1.0F), module->P(1.0F));
    int red = 0;
    // Times midway between the row dates 10, 20, 30 and 40, so the line must run through every gap
    // between neighbouring rows.
    for (float t : {15.0F, 25.0F, 35.0F}) {
        CPoint const at = grid->ScalePoint(t, 500.0, true) + corner;
        if (dc.GetPixel(at.x, at.y) == RGB(255, 0, 0))
            ++red;
    }
    EXPECT_EQ(red, 3) << "the fixed 500 Hz line crosses every row at 500";
    // A counter-check away from the line: at 800 Hz there must be no red, or a map painted red all
    // over would pass.
    CPoint const off = grid->ScalePoint(25.0, 800.0, true) + corner;
    EXPECT_NE(dc.GetPixel(off.x, off.y), RGB(255, 0, 0));
    dc.SelectObject(old);
}

TEST_F(SpektrogrammWindow, TheExtraElementsPageEnablesAppliesAndCancels) {
    // Declared before the sheet, so the sheet, which was given its address, is destroyed first.
    CGSpektrogrammPP extras(*module);
    CPropertySheet3d sheet(L"Extras");
    sheet.AddPage(&extras);
    ASSERT_EQ(sheet.DisplayDialog(nullptr), 1);
    ASSERT_NE(extras.GetSafeHwnd(), nullptr);
    auto enabled = [&extras](int id) { return extras.GetDlgItem(id)->IsWindowEnabled() != FALSE; };
    CString text;
    extras.GetDlgItemText(CGSpektrogrammPP::IdVerticalDistance, text);
    EXPECT_EQ(text, CString(L"-0.3"));
    EXPECT_TRUE(enabled(CGSpektrogrammPP::IdBarDistance)) << "the colour bar is shown";
    EXPECT_FALSE(enabled(CGSpektrogrammPP::IdHorizontalDistance));
    EXPECT_FALSE(enabled(CGSpektrogrammPP::IdVerticalDistance));

    extras.SendDlgItemMessage(CGSpektrogrammPP::IdHorizontal, BM_SETCHECK, BST_CHECKED, 0);
    // BM_SETCHECK changes the mark without notifying the parent, so the click is sent by hand for
    // the page to update its enabling.
    extras.SendMessage(WM_COMMAND, MAKEWPARAM(CGSpektrogrammPP::IdHorizontal, BN_CLICKED), 0);
    EXPECT_TRUE(enabled(CGSpektrogrammPP::IdHorizontalDistance));
    EXPECT_TRUE(extras.IsPageModified());
    extras.SetDlgItemText(CGSpektrogrammPP::IdHorizontalDistance, L"-0,5");
    // One bad text among good ones: Apply must take all fields or none, so the 4 typed for the dot
    // spacing must not arrive either.
    extras.SetDlgItemText(CGSpektrogrammPP::IdTickLength, L"nan");
    extras.SetDlgItemText(CGSpektrogrammPP::IdDotSpacing, L"4");
    std::vector<CString> messages;
    platform::MessageBoxHook const previous =
        platform::SetMessageBoxHook([&messages](CString const& shown, CString const&, UINT) {
            messages.push_back(shown);
            return IDOK;
        });
    sheet.SendMessage(WM_COMMAND, MAKEWPARAM(ID_APPLY_NOW, BN_CLICKED), 0);
    // The hook writes to a local vector and may not outlive it.
    platform::SetMessageBoxHook(previous);
    EXPECT_EQ(messages.size(), 1u) << "a text that is no number asks for a number";
    EXPECT_EQ(module->DotSpacing(), 1) << "and applies nothing";
    extras.SetDlgItemText(CGSpektrogrammPP::IdTickLength, L"0.1");
    sheet.SendMessage(WM_COMMAND, MAKEWPARAM(ID_APPLY_NOW, BN_CLICKED), 0);
    // The start values are the opposite of what is expected, so a getter that wrote nothing would
    // fail the checks.
    int horizontal = 0, vertical = 1;
    module->SchnitteAnAus(horizontal, vertical, 0);
    EXPECT_EQ(horizontal, 1);
    EXPECT_EQ(vertical, 0);
    float h = 0, v = 0, bar = 0, length = 0, thickness = 0;
    module->Abstaende(h, v, bar, 0);
    module->TickMarks(length, thickness, 0);
    // The field was typed with a comma, -0,5, so this page takes a decimal comma as well as the
    // point used for 0.1.
    EXPECT_FLOAT_EQ(h, -0.5F);
    EXPECT_FLOAT_EQ(length, 0.1F);
    EXPECT_EQ(module->DotSpacing(), 4);
    CString stored;
    module->TheSea()->GetLine(L"S_SchnitteAnAus", stored);
    // Position 0 means that the stored line begins with "1 0"; what follows it is left open.
    EXPECT_EQ(stored.Find(L"1 0"), 0) << platform::ToUtf8(stored);

    extras.SetDlgItemText(CGSpektrogrammPP::IdDotSpacing, L"9");
    sheet.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    platform::ui::PumpPending();
    EXPECT_EQ(module->DotSpacing(), 4) << "Cancel changes nothing";
}

// The dot spacing holds 1 to 2048: a number outside is brought to the nearer end; a text that is
// no number asks for a number and keeps the spacing.
TEST_F(SpektrogrammWindow, TheDotSpacingIsBroughtIntoItsRange) {
    CGSpektrogrammPP extras(*module);
    CPropertySheet3d sheet(L"Extras");
    sheet.AddPage(&extras);
    ASSERT_EQ(sheet.DisplayDialog(nullptr), 1);
    ASSERT_NE(extras.GetSafeHwnd(), nullptr);
    // The order of the cases counts, because a refused text keeps the spacing of the case before:
    // "nan" expects the 2048 left by "1e30", and "Punkte" the 3 left by "3".
    for (auto [text, spacing] :
         {std::pair{L"7", 7}, std::pair{L"0", 1}, std::pair{L"5000", 2048}, std::pair{L"-3", 1},
          std::pair{L"1e30", 2048}, std::pair{L"nan", 2048}, std::pair{L"3", 3}, std::pair{L"Punkte", 3}}) {
        // A new list per case, so that the count below belongs to this text alone.
        std::vector<CString> messages;
        platform::MessageBoxHook const previous =
            platform::SetMessageBoxHook([&messages](CString const& shown, CString const&, UINT) {
                messages.push_back(shown);
                return IDOK;
            });
        extras.SetDlgItemText(CGSpektrogrammPP::IdDotSpacing, text);
        sheet.SendMessage(WM_COMMAND, MAKEWPARAM(ID_APPLY_NOW, BN_CLICKED), 0);
        platform::SetMessageBoxHook(previous);
        EXPECT_EQ(module->DotSpacing(), spacing) << platform::ToUtf8(CString(text));
        // Compared as CString, since comparing the bare pointers would not compare the characters.
        bool const number = CString(text) != L"nan" && CString(text) != L"Punkte";
        // A number out of range is corrected silently: 5000 becomes 2048 without a message.
        EXPECT_EQ(messages.size(), number ? 0u : 1u) << platform::ToUtf8(CString(text));
    }
    sheet.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    platform::ui::PumpPending();
}

}  // namespace
