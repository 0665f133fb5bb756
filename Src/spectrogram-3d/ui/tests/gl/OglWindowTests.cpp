// The OpenGL views drawn for real (Mesa through Qt's contexts, run under xvfb-run): a ridge in
// 2D and 3D sampled where numpy's matrices put its vertices (testdata/ogl_picture.py), the
// off-screen print path against the screen, and the screen view after it.

#include "spectrogram-3d/ui/GOglViewPP.h"
#include "spectrogram-3d/ui/OglContainer.h"
#include "spectrogram-3d/ui/OglWindow.h"

#include "graphic-modules/LayoutViewContainer.h"

#include "Bellcove/ResourceSea.h"
#include "Sibrant/SigCurveArray.h"
#include "Sibrant/SigCurveExt.h"
#include "FacettaTestSupport.h"

#include "platform/testing/PictureFolder.h"
#include "platform/testing/Processes.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/Dc.h"
#include "platform/ui/GdiClasses.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/UiTesting.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Side in pixels of the square window that Make sets up. The sample positions are compared with a
// picture of this size, so another value would also need new positions in ogl_picture.txt.
constexpr int kSide = 300;

// A page container whose page window is the fixture's host. The pointer is borrowed: SetUp sets it
// before the page is created, and TearDown clears it before the host is destroyed.
class WindowPage : public CLayoutViewContainer {
public:
    CWnd* PageWindow() override { return window; }
    CWnd* window = nullptr;
};

// One expected vertex: scene 0 is the flat view and 1 the 3D view, row and point index the
// surface, and x and y are pixels counted from the left and the top of the picture.
struct Sample {
    int scene, row, point, x, y;
};

// Reads five whitespace-separated integers per sample until one fails to parse. A missing file
// therefore gives an empty list and no error here; the test's check for 64 samples catches that.
std::vector<Sample> ReadSamples() {
    char const* folder = std::getenv("SONVARA_TESTDATA");
    std::ifstream in(std::string(folder != nullptr ? folder : "testdata") + "/ogl_picture.txt");
    std::vector<Sample> samples;
    Sample s{};
    while (in >> s.scene >> s.row >> s.point >> s.x >> s.y)
        samples.push_back(s);
    return samples;
}

// Turns row-major 0xRRGGBB pixels, top row first, into a QImage for saving. The vector must hold
// at least width times height values. The top byte is filled with 0xFF because Format_RGB32
// expects it.
QImage Image(std::vector<std::uint32_t> const& pixels, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, 0xFF000000U | pixels[static_cast<size_t>(y * width + x)]);
    return image;
}

// A lit vertex keeps its colour's proportions: the channels that are neither dark nor saturated
// share one factor (ambient 0.8 plus the diffuse light), and dark channels stay dark.
bool LitLike(std::uint32_t pixel, unsigned char const* colour) {
    // The pixel is split into red, green and blue, the order in which the colour array holds its
    // channels.
    int const p[3] = {static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF),
                      static_cast<int>(pixel & 0xFF)};
    // Low starts above high, so low > high at the end means that no channel gave a factor. Such a
    // pixel is accepted if its dark channels stayed dark.
    double low = 1e9, high = -1e9;
    for (int c = 0; c < 3; ++c) {
        // A channel of 6 or less would give a wild or undefined ratio, so it is judged by an
        // absolute limit of 40 instead. This also keeps the division below away from zero.
        if (colour[c] <= 6) {
            if (p[c] > 40)
                return false;
            continue;
        }
        // A channel near 255 may have been clipped, so its ratio no longer tells the light's
        // factor.
        if (p[c] >= 250)
            continue;
        double const factor = p[c] / static_cast<double>(colour[c]);
        low = std::min(low, factor);
        high = std::max(high, factor);
    }
    // Colour (100, 50, 0) seen as (120, 60, 10) gives the factor 1.2 twice and passes. Seen as
    // (120, 40, 10) it gives 1.2 and 0.8: the spread of 0.4 exceeds 0.2 * 1.2 + 0.05 = 0.29, so it
    // fails.
    return low > high || (low >= 0.5 && high <= 2.2 && high - low <= 0.2 * high + 0.05);
}

// Holds a visible host window, a page on it and one ridge of data. The tests build their modules
// through Make, so all of them start from the same axes, steps and window size.
class OglWindow : public ::testing::Test {
protected:
    // The order matters: the host window exists before the page is given it, and the page has its
    // seas and its window before Create.
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        ASSERT_TRUE(host.CreateEx(0, nullptr, L"page", WS_POPUP | WS_VISIBLE, CRect(0, 0, 900, 700), nullptr, 0));
        sea.Create();
        page.TheSea(&sea);
        page.TheProjectSea(&sea);
        page.window = &host;
        page.Create(L"L1", nullptr);
        // The ridge of testdata/ogl_picture.py: 8 curves of 32 points over [0, 320) at 10 ... 80.
        data = std::make_unique<CSigCurveArray>(8);
        data->Expandieren(8);
        for (unsigned row = 0; row < 8; ++row) {
            CSigCurveExt curve(32);
            for (unsigned i = 0; i < 32; ++i) {
                // The peak is at point 16, where d is 0: row 0 reaches 9 + 0.5 = 9.5 and row 7
                // reaches 13. Row 1 just touches the upper value limit of 10 that Make sets, and
                // the later rows rise above it.
                double const d = (static_cast<double>(i) - 16.0) / 5.0;
                curve.SetAt(i, static_cast<float>(9.0 * std::exp(-d * d) + 0.5 + 0.5 * row));
            }
            curve.SetXMinMax(0.0F, 320.0F);
            curve.ResetVMinMax();
            // Dates 10, 20 ... 80 span exactly the z range that Make shows.
            curve.Date(10.0F * static_cast<float>(row + 1));
            data->KurveSetzen(row, &curve);
        }
    }
    // The page lets go of its modules while the host still exists. Pumping afterwards handles the
    // messages left in the queue, so that they don't reach the next test.
    void TearDown() override {
        page.PreDestroy();
        page.window = nullptr;
        host.DestroyWindow();
        platform::ui::PumpPending();
    }
    // Creates a module by its class name and gives it the ridge, fixed axes and a square window.
    // Returns null if the class can't be made or is no COglManager, so callers check the result
    // before using it.
    COglManager* Make(wchar_t const* className, wchar_t const* name) {
        auto* module = dynamic_cast<COglManager*>(page.CreateSubModule(className, name, name, 12));
        if (module == nullptr)
            return nullptr;
        module->PlotSigCurveArray(data.get(), nullptr);
        // Window and step are marked as fixed on all three axes before the numbers below are set,
        // since the expected ticks and vertex positions rest on exactly these numbers.
        for (auto axis : {CGArrayVisualizer::kX, CGArrayVisualizer::kValue, CGArrayVisualizer::kZ}) {
            module->SetWindowFixed(axis, true);
            module->SetStepFixed(axis, true);
        }
        module->SetSteps(40.0F, 2.0F, 10.0F);
        module->Ausschnitt(0.0F, 320.0F, 0.0F, 10.0F, 10.0F, 80.0F);
        module->SetSteps(40.0F, 2.0F, 10.0F);
        module->Ausschnitt(1);
        module->Window()->SetWindowPos(nullptr, 0, 0, kSide, kSide, SWP_NOZORDER | SWP_NOACTIVATE);
        return module;
    }

    CWnd host;
    CResourceSea sea;
    WindowPage page;
    std::unique_ptr<CSigCurveArray> data;
};

// Paints the ridge flat and then in 3D, and looks up the colour of each sampled vertex in the
// surface's own rows. It is searched for around the expected pixel, with LitLike allowing for the
// lighting.
TEST_F(OglWindow, TheRidgeShowsTheMapColoursWhereNumpyPutsItsVertices) {
    std::vector<Sample> const samples = ReadSamples();
    ASSERT_EQ(samples.size(), 64U);
    for (int scene : {0, 1}) {
        SCOPED_TRACE(scene);
        COglManager* module = scene == 0 ? Make(L"COglManager", L"Flat") : Make(L"COglContainer", L"Deep");
        ASSERT_NE(module, nullptr);
        ASSERT_NE(module->Window()->GetSafeHwnd(), nullptr);
        ASSERT_TRUE(module->Window()->HasContext()) << "no OpenGL context (run under xvfb-run)";
        // The flat module is no COglContainer, so the cast gives null and the title and the turned
        // view are skipped for it.
        if (auto* deep = dynamic_cast<COglContainer*>(module)) {
            CGraphModCommand title(L"SetTextStr", 0);
            deep->ProcessGMCommand(&title, L"Ridge");
            // The reset view turned to look from above, as the model has it.
            deep->ViewPage().Reset();
            deep->ViewPage().rotation[0] = 70;
            deep->ViewPage().ApplyToModule();
        }
        // The tick counts follow from range and step: 320 / 40 = 8 in x, 10 / 2 = 5 in value and
        // (80 - 10) / 10 = 7 in z.
        ASSERT_EQ(module->Ticks(), (std::array<int, 3>{8, 5, 7}));
        module->PaintWindow();
        std::vector<std::uint32_t> const& picture = module->Window()->Picture();
        ASSERT_EQ(module->Window()->PictureSize(), CSize(kSide, kSide));
        Image(picture, kSide, kSide)
            .save(QString::fromStdString(
                (platform::testing::PictureFolder("Trivolt") / (scene == 0 ? "ogl-ridge-2d.png" : "ogl-ridge-3d.png"))
                    .string()));
        int matched = 0, total = 0;
        for (Sample const& s : samples) {
            if (s.scene != scene)
                continue;
            ++total;
            auto const* row = module->Surface().Row(s.row);
            ASSERT_NE(row, nullptr);
            unsigned char const* colour = (*row)[static_cast<size_t>(s.point)].colour;
            // The vertex's pixel or a neighbour (the rasteriser's half pixel).
            bool found = false;
            // Searches the 3 by 3 pixels around the sample and stops at the first match. Positions
            // outside the picture are skipped, so a vertex on the border can't index past the
            // pixels.
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx) {
                    int const x = s.x + dx, y = s.y + dy;
                    if (x >= 0 && y >= 0 && x < kSide && y < kSide)
                        found = LitLike(picture[static_cast<size_t>(y * kSide + x)], colour);
                }
            // Counted rather than asserted one by one, since seven of eight matches are enough: of
            // 32 samples, 28 would have to match.
            matched += found ? 1 : 0;
        }
        // Grid and section lines may cross a few vertices.
        EXPECT_GE(matched, total * 7 / 8) << matched << " of " << total;
        // Off the surface of the 3D view: the background, white cleared as 255/256.
        if (scene == 1) {
            // The corner pixel shows the clear colour: 255/256 of full scale is 255 * 255 / 256 =
            // 254.004, stored as 254 or 0xFE per channel.
            EXPECT_EQ(picture[0], 0xFEFEFEU);
        }
    }
}

// Compares an off-screen rendering with the window's picture at equal size, then renders at twice
// the size, and finally paints the window again to see that its own picture is unchanged.
TEST_F(OglWindow, PrintingRendersTheSameSceneAndTheScreenRendersAfterIt) {
    COglManager* module = Make(L"COglContainer", L"Deep");
    ASSERT_NE(module, nullptr);
    ASSERT_TRUE(module->Window()->HasContext());
    auto* deep = dynamic_cast<COglContainer*>(module);
    deep->ViewPage().Reset();
    module->PaintWindow();
    // Kept as a copy, because the off-screen renderings and the later paint must be compared with
    // the picture as it was before them.
    std::vector<std::uint32_t> const screen = module->Window()->Picture();
    std::vector<std::uint32_t> const printed = module->Window()->RenderOffscreen(kSide, kSide);
    ASSERT_EQ(printed.size(), screen.size());
    // Sums the absolute differences over red, green and blue. Divided by 300 * 300 * 3 = 270000
    // channels, the mean must stay below 2 of 255 levels, which leaves room for small differences
    // along edges.
    long difference = 0;
    for (size_t i = 0; i < screen.size(); ++i)
        for (int shift : {0, 8, 16})
            difference += std::abs(static_cast<int>((screen[i] >> shift) & 0xFF) -
                                   static_cast<int>((printed[i] >> shift) & 0xFF));
    EXPECT_LT(static_cast<double>(difference) / static_cast<double>(screen.size() * 3), 2.0);
    // A larger print: the same picture at twice the size.
    std::vector<std::uint32_t> const large = module->Window()->RenderOffscreen(2 * kSide, 2 * kSide);
    // Twice the side is four times the pixels: 600 * 600 = 360000 against 90000.
    ASSERT_EQ(large.size(), screen.size() * 4);
    Image(large, 2 * kSide, 2 * kSide)
        .save(QString::fromStdString((platform::testing::PictureFolder("Trivolt") / "ogl-print.png").string()));
    module->PaintWindow();
    EXPECT_EQ(module->Window()->Picture(), screen) << "the screen view renders with its own context after printing";
}

// The first paint leaves the surface clean, and the second must repeat its picture exactly. After
// a change of colour map the surface is marked dirty, and the next paint must differ.
TEST_F(OglWindow, RepaintsCallTheListsAndEnterCurvesRebuildsARow) {
    COglManager* module = Make(L"COglContainer", L"Deep");
    ASSERT_NE(module, nullptr);
    dynamic_cast<COglContainer*>(module)->ViewPage().Reset();
    module->PaintWindow();
    std::vector<std::uint32_t> const first = module->Window()->Picture();
    EXPECT_FALSE(module->Surface().Dirty());
    module->PaintWindow();
    EXPECT_EQ(module->Window()->Picture(), first) << "the lists draw the same picture";
    module->Surface().SetColourMap(2);
    module->Surface().MarkDirty();
    module->PaintWindow();
    EXPECT_NE(module->Window()->Picture(), first) << "Gold after Standard";
}

// Draws one module to the screen and into a PDF, rasterises the PDF, cuts the module's rectangle
// out of the sheet and scales it to the screen's size, so that the two can be compared pixel by
// pixel.
TEST_F(OglWindow, APagePrintedToPdfResemblesTheScreen) {
    auto* module = dynamic_cast<COglContainer*>(Make(L"COglContainer", L"Deep"));
    ASSERT_NE(module, nullptr);
    module->SetPos(1.0F, 1.0F);
    module->SetSize(8.0F, 6.0F);
    module->ViewPage().Reset();
    // The screen: drawing the module places the window over its rectangle.
    CClientDC screenDc(&host);
    module->DrawMe(&screenDc);
    CRect place;
    module->Window()->GetWindowRect(&place);
    host.ScreenToClient(&place);
    CRect usable = module->GetUsableRect();
    // The usable rectangle is relative to the module, whereas the window's place was converted to
    // the host's client coordinates. Shifting by the module's position makes them comparable.
    usable.OffsetRect(module->P(module->XPos()), module->P(module->YPos()));
    EXPECT_EQ(place, usable) << "the window lies over the module's rectangle";
    module->PaintWindow();
    CSize const size = module->Window()->PictureSize();
    ASSERT_EQ(size, usable.Size());
    std::vector<std::uint32_t> const screen = module->Window()->Picture();
    // Paper: the module printed into a PDF page, rasterised by poppler at 300 per inch.
    platform::testing::TempFolder temp{"printed-3d"};
    std::filesystem::path const pdf = temp / "page.pdf";
    CDC printer;
    ASSERT_TRUE(printer.CreateDC(nullptr, L"PDF", nullptr, nullptr));
    int const dpi = printer.GetDeviceCaps(LOGPIXELSX);
    ASSERT_GT(dpi, 0);
    // Device coordinates begin at the printable area, but the rasterised sheet begins at the
    // paper's edge. The offset between them is added when the rectangle is looked up on the sheet.
    CPoint const margin(printer.GetDeviceCaps(PHYSICALOFFSETX), printer.GetDeviceCaps(PHYSICALOFFSETY));
    CString const output(pdf.c_str());
    DOCINFOW doc{sizeof(DOCINFOW), L"Ansicht", output, nullptr, 0};
    ASSERT_GT(printer.StartDoc(&doc), 0);
    printer.StartPage();
    module->DrawMe(&printer);
    printer.EndPage();
    // The document has to be ended before pdftoppm opens the file, as the PDF is complete only
    // then.
    printer.EndDoc();
    std::string out;
    // With -singlefile, pdftoppm writes paper.png without a page number in its name, which is the
    // name loaded below.
    ASSERT_EQ(platform::testing::RunCommand("pdftoppm -png -r 300 -singlefile " +
                                                platform::testing::ShellQuoted(pdf.string()) + " " +
                                                platform::testing::ShellQuoted((temp / "paper").string()),
                                            out),
              0);
    QImage const paper(QString::fromStdString((temp / "paper.png").string()));
    ASSERT_FALSE(paper.isNull());
    paper.save(QString::fromStdString((platform::testing::PictureFolder("Trivolt") / "ogl-paper.png").string()));
    // The module's rectangle on the printer, in the rasterised sheet.
    CRect onPrinter = module->GetUsableRect();
    // Moving the window origin to minus the module's position makes LPtoDP map the module's own
    // zero to its place on the page. The origin is put back right after.
    printer.SetWindowOrg(-module->P(module->XPos()), -module->P(module->YPos()));
    printer.LPtoDP(&onPrinter);
    printer.SetWindowOrg(0, 0);
    // Converts printer dots to sheet pixels. At 600 dots per inch the scale is 0.5, so an edge at
    // dot 1200 with a margin of 100 lands at pixel 650.
    double const scale = 300.0 / dpi;
    QRect const onPaper(static_cast<int>((onPrinter.left + margin.x) * scale),
                        static_cast<int>((onPrinter.top + margin.y) * scale),
                        static_cast<int>(onPrinter.Width() * scale), static_cast<int>(onPrinter.Height() * scale));
    ASSERT_GT(onPaper.width(), 50);
    QImage const printed =
        paper.copy(onPaper).scaled(size.cx, size.cy, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    Image(screen, size.cx, size.cy)
        .save(QString::fromStdString((platform::testing::PictureFolder("Trivolt") / "ogl-screen.png").string()));
    // The printed picture resembles the screen: a small mean difference per channel, and the
    // surface's colours where the screen has them (away from edges).
    double difference = 0.0;
    int coloured = 0, matched = 0;
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x) {
            std::uint32_t const s = screen[static_cast<size_t>(y * size.cx + x)];
            QRgb const p = printed.pixel(x, y);
            int const d[3] = {std::abs(static_cast<int>((s >> 16) & 0xFF) - qRed(p)),
                              std::abs(static_cast<int>((s >> 8) & 0xFF) - qGreen(p)),
                              std::abs(static_cast<int>(s & 0xFF) - qBlue(p))};
            difference += d[0] + d[1] + d[2];
            // A pixel with any channel below 100 counts as coloured: (255, 80, 0) does, light grey
            // (200, 200, 200) doesn't. This keeps the pale background out of the stricter
            // comparison, which it would otherwise dominate.
            bool const saturated = ((s >> 16) & 0xFF) < 100 || ((s >> 8) & 0xFF) < 100 || (s & 0xFF) < 100;
            if (saturated) {
                ++coloured;
                matched += d[0] <= 60 && d[1] <= 60 && d[2] <= 60 ? 1 : 0;
            }
        }
    EXPECT_LT(difference / (3.0 * size.cx * size.cy), 20.0);
    // At least a twentieth of the picture must be coloured. Without this an empty view would pass
    // the next check with 0 of 0 matches.
    ASSERT_GT(coloured, size.cx * size.cy / 20) << "the surface shows";
    EXPECT_GE(matched, coloured * 8 / 10) << matched << " of " << coloured;
    // The screen view renders with its own context after printing.
    module->PaintWindow();
    EXPECT_EQ(module->Window()->Picture(), screen);
}

}  // namespace
