// The traffic light: layout against an independent computation, field colours by pixels, fill
// orders, italics of active steps without a result, and the font shrinking to fit.

#include "RavelinTestSupport.h"

#include "platform/testing/Processes.h"
#include "platform/testing/Waiting.h"

#include <QImage>

#include "result-views/ui/AmpelView.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

namespace {

using namespace std::chrono_literals;
using platform::testing::PumpFor;

using Liste = std::list<CAmpelView::ModeErgebnis_t>;

// The fixture holds at most one view at a time inside a 1200 by 700 host. Tests that go through
// several sizes destroy the view themselves before the next MakeView, and TearDown destroys
// whichever one is left.
class AmpelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ravelintest::StartWindowsAndSeas();
        ASSERT_TRUE(host.Make(1200, 700));
    }
    void TearDown() override {
        // gtest calls TearDown even when an assertion in SetUp failed, and the looping tests leave
        // the pointer null, so the view may be missing here.
        if (view && view->GetSafeHwnd())
            view->DestroyWindow();
        host.DestroyWindow();
    }
    // Overwrites `view` without destroying the previous one, so a caller that already has a view
    // must destroy it first. EXPECT is used because ASSERT cannot stand in a function that returns
    // a value.
    CAmpelView* MakeView(int w, int h) {
        view = static_cast<CAmpelView*>(RUNTIME_CLASS(CAmpelView)->CreateObject());
        EXPECT_TRUE(host.Place(view, w, h));
        return view;
    }
    // The view gets the address of the list, so the list has to stay alive until the picture is
    // grabbed. UpdateWindow paints at once, and the short pump lets messages still in the queue
    // run before the grab.
    QImage Show(Liste& liste) {
        view->NeueErgebnisse(&liste);
        view->UpdateWindow();
        PumpFor(30ms);
        return ravelintest::Grab(*view);
    }
    // Steps are numbered from 1, inactive, and all have result code 1. With the default empty name
    // no text is drawn over the field.
    static Liste Steps(int n, const wchar_t* name = L"") {
        Liste l;
        for (int i = 0; i < n; ++i)
            l.push_back({i + 1, name, false, 1});
        return l;
    }
    ravelintest::Host host;
    CAmpelView* view = nullptr;
};

// Within `tolerance` of the colour in every channel.
::testing::AssertionResult Near(QRgb pixel, COLORREF expected, int tolerance) {
    // The differences are signed ints, so a darker pixel gives a negative value and needs
    // std::abs. A red of 200 against 210 gives -10 and passes with tolerance 16.
    const int dr = qRed(pixel) - GetRValue(expected), dg = qGreen(pixel) - GetGValue(expected),
              db = qBlue(pixel) - GetBValue(expected);
    if (std::abs(dr) <= tolerance && std::abs(dg) <= tolerance && std::abs(db) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << qRed(pixel) << "," << qGreen(pixel) << "," << qBlue(pixel)
                                         << ") expected (" << int(GetRValue(expected)) << ","
                                         << int(GetGValue(expected)) << "," << int(GetBValue(expected)) << ")";
}

// A point low in the field of cell (row, column), where the gradient has faded to the fill.
QPoint FillPoint(const CAmpelView& v, int row, int column) {
    // Positions are cut to whole pixels. With cells of 300 by 100, row 1 and column 2 give left
    // 600, top 100, bottom 199 and g 20, so the point is (750, 187).
    const int left = static_cast<int>(static_cast<float>(column) * v.CellWidth());
    const int top = static_cast<int>(static_cast<float>(row) * v.CellHeight());
    const int bottom = static_cast<int>(static_cast<float>(top) + v.CellHeight()) - 1;
    const int g = static_cast<int>(0.2f * std::min(v.CellWidth(), v.CellHeight()));
    return {left + static_cast<int>(v.CellWidth() / 2), bottom - g / 2 - 2};
}

TEST_F(AmpelTest, LayoutEqualsIndependentArithmetic) {
    const std::string script = std::string(std::getenv("SONVARA_TESTDATA")) + "/ampel_layout.py";
    int cases = 0;
    for (const std::string& line :
         platform::testing::CommandOutputLines("python3 " + platform::testing::ShellQuoted(script))) {
        std::istringstream in(line);
        int steps = 0, w = 0, h = 0, cols = 0;
        // The cell sizes are read as double and narrowed to float for the comparison, because the
        // view reports float. EXPECT_FLOAT_EQ then allows for the last bits of rounding.
        double cw = 0, ch = 0;
        in >> steps >> w >> h >> cols >> cw >> ch;
        SCOPED_TRACE(line);
        MakeView(w, h);
        Liste liste = Steps(steps, L"Step");
        Show(liste);
        EXPECT_EQ(cols, view->Spalten());
        EXPECT_FLOAT_EQ(static_cast<float>(cw), view->CellWidth());
        EXPECT_FLOAT_EQ(static_cast<float>(ch), view->CellHeight());
        // Each line of the script needs a view of its own size. Clearing the pointer keeps
        // TearDown away from the destroyed view after the last case.
        view->DestroyWindow();
        view = nullptr;
        ++cases;
    }
    // Without this count a script that printed nothing would let the test pass with no layout
    // compared.
    EXPECT_EQ(6, cases);
}

// Five columns over a width of 1000 give 200 each, and ten steps then need two rows of 50 in a
// height of 100.
TEST_F(AmpelTest, TenStepsInAWideWindowMakeFiveByTwoCells) {
    MakeView(1000, 100);
    Liste liste = Steps(10);
    Show(liste);
    EXPECT_EQ(5, view->Spalten());
    EXPECT_FLOAT_EQ(200.f, view->CellWidth());
    EXPECT_FLOAT_EQ(50.f, view->CellHeight());
}

TEST_F(AmpelTest, FillColoursFollowTheResultCodes) {
    struct Case {
        int code;
        COLORREF fill;
    };
    // Codes 0, 7 and -1 share one grey, so a code outside 1 to 6 is drawn like a step without a
    // result.
    const Case cases[] = {{0, RGB(210, 210, 210)}, {1, RGB(0, 255, 0)},     {2, RGB(255, 255, 0)},
                          {3, RGB(255, 160, 0)},   {4, RGB(255, 100, 100)}, {5, RGB(255, 0, 200)},
                          {6, RGB(0, 0, 255)},     {7, RGB(210, 210, 210)}, {-1, RGB(210, 210, 210)}};
    // Nine steps in 900 by 300 make three columns of 300 by 100 cells. The names are empty, so no
    // letter can cover the sampled point.
    MakeView(900, 300);
    Liste liste;
    for (const Case& c : cases)
        liste.push_back({c.code, L"", false, c.code});
    const QImage picture = Show(liste);
    ASSERT_FALSE(picture.isNull());
    picture.save(QString::fromStdString(ravelintest::PictureFolder() + "/ampel-codes.png"));
    ASSERT_EQ(3, view->Spalten());
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The tolerance of 16 leaves room for what remains of the gradient. List position 5 is
        // expected in row 1, column 2, as the fill order is by rows unless changed.
        EXPECT_TRUE(Near(picture.pixel(FillPoint(*view, i / 3, i % 3)), c.fill, 16));
        ++i;
    }
}

TEST_F(AmpelTest, RowWiseAndColumnWiseOrderPlaceSevenSteps) {
    // Codes 1..7 in list order; 7 is grey.
    const COLORREF fills[] = {RGB(0, 255, 0),   RGB(255, 255, 0), RGB(255, 160, 0),  RGB(255, 100, 100),
                              RGB(255, 0, 200), RGB(0, 0, 255),   RGB(210, 210, 210)};
    for (bool rowWise : {true, false}) {
        SCOPED_TRACE(rowWise);
        MakeView(900, 150);
        Liste liste;
        for (int code = 1; code <= 7; ++code)
            liste.push_back({code, L"", false, code});
        view->Zeilenweise(rowWise);
        const QImage picture = Show(liste);
        ASSERT_EQ(3, view->Spalten());
        for (int i = 0; i < 7; ++i) {
            // Seven steps stand in a grid of three by three, so 3 serves as divisor in both
            // orders. Position 5 tells them apart: row 1, column 2 by rows, but row 2, column 1 by
            // columns.
            const int row = rowWise ? i / 3 : i % 3;
            const int column = rowWise ? i % 3 : i / 3;
            EXPECT_TRUE(Near(picture.pixel(FillPoint(*view, row, column)), fills[i], 16)) << "step " << i;
        }
        // The cell after the last field stays empty (white background).
        const QPoint empty = rowWise ? FillPoint(*view, 2, 1) : FillPoint(*view, 1, 2);
        // Nothing is drawn in a cell without a step, so the background must match exactly, with
        // tolerance 0.
        EXPECT_TRUE(Near(picture.pixel(empty), RGB(255, 255, 255), 0));
        view->DestroyWindow();
        view = nullptr;
    }
}

TEST_F(AmpelTest, ActiveStepsWithoutResultAreItalic) {
    MakeView(400, 100);
    // Compares whole pictures of a single step. The active flag may change the picture only while
    // the code is 0; with code 2 both pictures must be identical, pixel by pixel.
    auto picture = [&](bool active, int code) {
        Liste liste{{1, L"Messung", active, code}};
        return Show(liste);
    };
    EXPECT_NE(picture(true, 0), picture(false, 0));
    EXPECT_EQ(picture(true, 2), picture(false, 2));
    Liste liste{{1, L"Hochlauf", false, 1}, {2, L"Messung", true, 0}, {3, L"Auslauf", false, 4}};
    Show(liste).save(QString::fromStdString(ravelintest::PictureFolder() + "/ampel.png"));
}

TEST_F(AmpelTest, LongNamesShrinkTheFontDownToFive) {
    MakeView(300, 40);
    Liste shortList = Steps(1, L"A");
    Show(shortList);
    // One step fills the whole height of 40, and 0.8 of that is a font height of 32.
    EXPECT_EQ(static_cast<int>(view->CellHeight() * 0.8f), view->FontHeight());
    Liste longList{
        {1,
         L"a name far too long to fit into a cell of three hundred pixels, even in the narrowest of the fonts "
         L"that stand in for the one asked for",
         false, 1}};
    Show(longList);
    // Only the names changed, the cell height did not: the font height stays.
    EXPECT_EQ(32, view->FontHeight());
    // Only a new view measures the text again at this cell size. There the same long name ends at
    // 5, the smallest height, while the medium name further down must settle strictly between 5
    // and 32.
    view->DestroyWindow();
    MakeView(300, 40);
    Show(longList);
    EXPECT_EQ(5, view->FontHeight());
    view->DestroyWindow();
    MakeView(300, 40);
    Liste mean{{1, L"a name of some length", false, 1}};
    Show(mean);
    EXPECT_LT(view->FontHeight(), 32);
    EXPECT_GT(view->FontHeight(), 5);
}

// Both "xyz" and "uvw" have three characters, and the earlier one is kept. An empty list yields
// "x", so there is still a text to measure.
TEST_F(AmpelTest, LongestTextIsTheFirstOfEqualLength) {
    MakeView(300, 100);
    Liste liste{{1, L"ab", false, 1}, {2, L"xyz", false, 1}, {3, L"uvw", false, 1}};
    view->NeueErgebnisse(&liste);
    EXPECT_EQ(CString(L"xyz"), view->LongestText());
    Liste empty;
    view->NeueErgebnisse(&empty);
    EXPECT_EQ(CString(L"x"), view->LongestText());
}

// A view that was never given a list must still paint. Its centre has to be exactly the white
// background.
TEST_F(AmpelTest, NoListDrawsNothing) {
    MakeView(200, 100);
    const QImage picture = ravelintest::Grab(*view);
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(Near(picture.pixel(100, 50), RGB(255, 255, 255), 0));
}

}  // namespace
