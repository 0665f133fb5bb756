// The test course's tile view on the offscreen platform: the squares of every group row and of
// the current column checked by pixel where the layout rules put them (96 dots per inch, so a
// millimetre is 96 / 25.4 pixels), in the colours of the result table, with colour by group
// off and on, 4 and 8 groups, a window too narrow for the course, and the printed page read
// back from the PDF with pdftoppm.

#include "CourseTestSupport.h"

#include "FacettaTestSupport.h"

#include "display-modules/ui/CourseOptionsDialog.h"
#include "display-modules/ui/CourseWindow.h"
#include "display-modules/ui/SchogettenView.h"

#include "dialog-toolkit/ui/StandaloneFrame.h"

#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/ui/ToolTip.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/ViewPrinting.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace panorettest {
namespace {

// Read during static initialisation, before any fixture exists, so it keeps the hook that was
// registered by then. SetUp registers this pointer again for each test, which makes the windows
// under test independent of what ran before.
panoret::CourseWindows* const g_libraryCourseHook = panoret::GetCourseWindows();

// About 3.78 pixels per millimetre. The layout rules calculate in millimetres and the pictures are
// sampled in pixels, so 30 mm of name column become 113.4 pixels.
constexpr double kPixelsPerMm = 96.0 / 25.4;

QRgb Rgb(int r, int g, int b) { return qRgb(r, g, b); }
// The result colours by code, as the table gives them.
QRgb const kGrey = Rgb(160, 160, 160), kGreen = Rgb(0, 255, 0), kOrange = Rgb(255, 150, 0), kRed = Rgb(255, 0, 0),
           kTypeBlue = Rgb(128, 158, 255);

// Two codes are enough for the drawing tests: 31 is the one that fails and 32 never gets an entry.
// The options tests load a longer set in place of this one.
std::string const kTables = "<TErrorCode>: {\n\t31 31 Gear 5 2 0\n\t32 32 Bearing 7 3 0\n}\n"
                            "<TErrorGroup>: {\n\t2 0 3 n.OK \"Limit\"\n\t3 0 4 n.OK \"Stop\"\n}\n";

// Fixture for the tests that draw. It adds a real main window and the library's course windows to
// CourseTest, a prepared course of known results, and a second calculation of the layout with
// which the view's pixels are compared.
class CourseWindow : public CourseTest {
protected:
    // The order matters: the platform must run before a window can open, and the main window
    // stands before the course is set up. The hook is registered last, so that it holds whatever
    // the base's SetUp registered. If the main window fails to open, the test body is skipped but
    // TearDown still runs.
    void SetUp() override {
        platform::ui::StartForTests();
        facettatest::MainFrame::SetExiting(false);
        ASSERT_TRUE(m_main.Open(1200, 800));
        CourseTest::SetUp();
        panoret::RegisterCourseWindows(g_libraryCourseHook);
    }
    // The reverse of SetUp: the base class finishes while the main window still exists, and the
    // window is closed after it.
    void TearDown() override {
        CourseTest::TearDown();
        m_main.Close();
    }

    // Groups "Gears" (31) and "Rest" (the others); a failed test object (31: severity 2, shown
    // orange by group), a passed one, and a current one with error 31 that is not removed.
    void MakeCourse(unsigned extraGroups = 0) {
        // Tables and value store come before Build, and the groups are edited after it, because
        // Build provides group 0, the one that takes the codes no other group holds. The test
        // objects follow last, so their results are sorted into the final groups.
        Load(kTables);
        RegisterValueStore();
        Build();
        course->GroupAt(0)->name = L"Rest";
        CTestVerlaufsGruppe* gears = course->AddGroup();
        gears->name = L"Gears";
        gears->codes = {31};
        // AddGroup appends, so Gears starts at index 1. The swap puts it in row 0 and Rest in row
        // 1, the rows on which the expected colours rely.
        course->SwapGroups(0, 1);
        // These groups hold just code 32, for which no object gets an entry, so their squares show
        // passed. Six extra groups give eight in all.
        for (unsigned i = 0; i < extraGroups; ++i)
            course->AddGroup()->codes = {32};
        // A constant in place of the clock keeps the inserted objects' time independent of the
        // moment the test runs.
        McSetInsertCandidateTime(CTime(static_cast<time_t>(1600000000)));
        Command(mcInsertCandidate, 1, L"TypeA");
        Add(Key(1), 31);
        Command(mcRefreshReport, 1);
        Command(mcRemoveCandidate, 0);
        // Each round is a complete test object: inserted, given a value and a finished state but
        // no error code, evaluated by the refresh, then removed. The twenty equal results end up
        // in a single tile with a count of 20, not in twenty tiles.
        for (int i = 0; i < 20; ++i) {
            Command(mcInsertCandidate, 1, L"TypeA");
            m_shop.PurgeShop();
            StoreValue(Key(3));
            SetState(3, QEval::measure_done);
            Command(mcRefreshReport, 1);
            Command(mcRemoveCandidate, 0);
        }
        // The last object gets error 31 again after both stores are emptied. It is refreshed but
        // not removed, so it stays in the current column and does not become a course tile.
        Command(mcInsertCandidate, 1, L"TypeA");
        m_shop.PurgeShop();
        m_values.PurgeStore();
        Add(Key(1), 31);
        Command(mcRefreshReport, 1);
    }

    // Shows the course and sizes its frame so that the view's client area is width by height
    // pixels. Gives nullptr when the frame or the view does not exist, so callers assert on the
    // result before they use it.
    CSchogettenView* Open(int width, int height) {
        course->ViewZeigen();
        CStandaloneFrameWnd* frame = panoretui::CourseFrame(*course);
        CSchogettenView* view = panoretui::CourseViewOf(*course);
        if (frame == nullptr || view == nullptr)
            return nullptr;
        // The frame's caption and border around the view: the view gets the size asked for.
        frame->MoveWindow(0, 0, width, height);
        platform::ui::PumpPending();
        CRect client;
        view->GetClientRect(&client);
        // The client area now lacks what the borders take, and that difference is added to the
        // frame. For example, if a frame of 900 leaves a client width of 884, the new width is 2 *
        // 900 - 884 = 916. The messages must be pumped before measuring and again after this move,
        // so that the view has its final size.
        frame->MoveWindow(0, 0, 2 * width - client.Width(), 2 * height - client.Height());
        platform::ui::PumpPending();
        return view;
    }

    // Renders the window to a file and reads it back. Rendering also paints the view, so tests
    // call this to bring the layout and fonts in use up to date, even when they ignore the
    // picture. The RGB32 format makes each pixel opaque, which lets it be compared directly with a
    // qRgb value. A later call overwrites the file but not the images already returned.
    QImage Picture(CWnd& window) {
        std::string const file = (m_folder / "course.png").string();
        EXPECT_TRUE(platform::ui::RenderToPng(window, CString(file.c_str())));
        return QImage(QString::fromStdString(file)).convertToFormat(QImage::Format_RGB32);
    }

    // The centre of the square of group `row` in course column `column` (-1: the current
    // column), in pixels, from the layout rules.
    struct Geometry {
        // All four are in millimetres; Centre converts to pixels at the very end, so rounding
        // happens once.
        double nameWidth, columnWidth, rowHeight, tile;
    };
    // Calculates the layout apart from the view's own code. For 900 by 500 pixels, 2 groups and 20
    // tiles: the client is 238.1 by 132.3 mm, the name column max(23.8, 30) = 30, a column (238.1
    // - 30 - 5) / 21 = 9.67, a row 132.3 / 5.5 = 24.05, and the tile the smaller of the two, 9.67.
    static Geometry Rules(CSchogettenView& view, unsigned groups, unsigned tilesPerRow) {
        CRect client;
        view.GetClientRect(&client);
        double const w = client.Width() / kPixelsPerMm, h = client.Height() / kPixelsPerMm;
        Geometry g{};
        g.nameWidth = std::max(w * 0.1, 30.0);
        // The extra column beside the course tiles is the current object's, and the 5 mm are the
        // gap between the two. In a window narrower than the name column and the gap the
        // difference turns negative, and the maximum makes it 0.
        g.columnWidth = std::max((w - g.nameWidth - 5.0) / (tilesPerRow + 1), 0.0);
        // Fewer than four groups are laid out as four, so rows do not grow beyond that height. The
        // 1.5 leaves one and a half row heights below the rows.
        g.rowHeight = h / (std::max(groups, 4u) + 1.5);
        g.tile = std::min(g.columnWidth, g.rowHeight);
        return g;
    }
    // A square starts at the left edge of its column and is centred vertically in its row, hence
    // half a tile in x but half a row in y. With the 900 by 500 values, row 0 and column 0 give x
    // = (30 + 9.67 + 5 + 4.84) mm = pixel 187 and y = 12.03 mm = pixel 45.
    static QPoint Centre(Geometry const& g, unsigned row, int column) {
        double const x = column < 0 ? g.nameWidth : g.nameWidth + g.columnWidth + 5.0 + column * g.columnWidth;
        return QPoint(static_cast<int>((x + g.tile / 2) * kPixelsPerMm),
                      static_cast<int>((row * g.rowHeight + g.rowHeight / 2) * kPixelsPerMm));
    }

    facettatest::MainFrame m_main;
};

// One sampled place with the colour expected there in each of the two colour modes. Column -1 is
// the current object.
struct Square {
    unsigned row;
    int column;
    QRgb byResult;
    QRgb byGroup;
};

// The tiles run from the newest result to the oldest: the twenty passed objects in column 0, the
// failed one in column 1 and the type tile in column 2. The two modes differ just where error 31
// counts, red by result and orange by group.
TEST_F(CourseWindow, SquaresTakeTheColoursOfTheirResults) {
    MakeCourse();
    ASSERT_EQ(course->Tiles()[0].count, 20u);
    CSchogettenView* view = Open(900, 500);
    ASSERT_NE(view, nullptr);
    // The alpha byte of each of the codes 0 to 6 must be full, since a translucent brush would mix
    // with the background and miss the exact colours compared below.
    for (int code = 0; code < 7; ++code)
        EXPECT_EQ(view->BrushColour(code) & 0xFF000000u, 0xFF000000u);
    Square const squares[] = {
        {0, -1, kRed, kOrange},                                      // the current object: 31 in Gears
        {1, -1, kGreen, kGreen},      {0, 0, kGreen, kGreen},        // twenty passed
        {1, 0, kGreen, kGreen},       {0, 1, kRed, kOrange},         // the failed one
        {1, 1, kGreen, kGreen},       {0, 2, kTypeBlue, kTypeBlue},  // the type tile
        {1, 2, kTypeBlue, kTypeBlue},
    };
    Geometry const g = Rules(*view, 2, 20);
    // Both passes use the same open view, so the second one also shows that a changed setting
    // reaches a window already on screen. The notification and the pumping come before the
    // picture, which would otherwise be taken without the change.
    for (bool byGroup : {false, true}) {
        course->SetColourByGroup(byGroup);
        course->OnDialogNotify(nullptr, 0);
        platform::ui::PumpPending();
        QImage const image = Picture(*view);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(std::wstring(view->FontInUse()), L"Microsoft Sans Serif");
        EXPECT_EQ(view->FontSizeInUse(), 12);
        for (Square const& s : squares) {
            QPoint const at = Centre(g, s.row, s.column);
            EXPECT_EQ(image.pixel(at), byGroup ? s.byGroup : s.byResult)
                << "row " << s.row << " column " << s.column << (byGroup ? " by group" : " by result");
        }
        // An empty place: only the grey outline, the inside is the background.
        QRgb const inside = image.pixel(Centre(g, 0, 3));
        for (QRgb colour : {kGrey, kGreen, kRed, kOrange, kTypeBlue})
            EXPECT_NE(inside, colour);
        // Rows of groups that do not exist stay empty.
        EXPECT_NE(image.pixel(Centre(g, 2, 0)), kGreen);
    }
}

// With eight groups the rows get 132.3 / 9.5 = 13.9 mm instead of 24.05. That is still more than
// the column width of 9.67 mm, so the squares keep their size and just move closer together.
TEST_F(CourseWindow, EightGroupsShrinkTheRowsAndANarrowWindowHasNoCourse) {
    MakeCourse(6);
    ASSERT_EQ(course->GroupCount(), 8u);
    CSchogettenView* view = Open(900, 500);
    ASSERT_NE(view, nullptr);
    QImage const image = Picture(*view);
    Geometry const g = Rules(*view, 8, 20);
    // The view keeps its layout in float and the rules use double, so they agree within a
    // tolerance, not exactly.
    EXPECT_NEAR(view->CurrentLayout().rowHeight, g.rowHeight, 1e-3);
    for (unsigned row = 2; row < 8; ++row) {
        EXPECT_EQ(image.pixel(Centre(g, row, 0)), kGreen) << row;  // no entry of 32: passed
        EXPECT_EQ(image.pixel(Centre(g, row, -1)), kGreen) << row;
        EXPECT_EQ(image.pixel(Centre(g, row, 2)), kTypeBlue) << row;
    }

    CStandaloneFrameWnd* frame = panoretui::CourseFrame(*course);
    // 110 pixels are 29.1 mm, less than the 30 mm minimum of the name column alone. The column
    // width is therefore clamped to exactly 0, which is why the comparison below needs no
    // tolerance.
    frame->MoveWindow(0, 0, 110, 500);
    platform::ui::PumpPending();
    QImage const narrow = Picture(*view);
    EXPECT_EQ(view->CurrentLayout().columnWidth, 0.0f);
    int coloured = 0;
    for (int y = 0; y < narrow.height(); ++y)
        for (int x = 0; x < narrow.width(); ++x) {
            QRgb const p = narrow.pixel(x, y);
            // The comparisons yield 0 or 1, so this counts the pixels that have one of the three
            // square colours anywhere in the picture.
            coloured += p == kGreen || p == kRed || p == kTypeBlue;
        }
    EXPECT_EQ(coloured, 0) << "squares of size 0 vanish";
}

TEST_F(CourseWindow, CaptionsStandUnderTheirColumnsOnly) {
    MakeCourse();
    CSchogettenView* view = Open(900, 500);
    ASSERT_NE(view, nullptr);
    QImage const image = Picture(*view);
    Geometry const g = Rules(*view, 2, 20);
    // The caption strip is at the lower end of the view. Its upper edge comes from the view's own
    // layout, because Rules does not calculate the strip's height.
    double const bottom = (view->CurrentLayout().viewHeight - view->CurrentLayout().headerHeight) * kPixelsPerMm;
    // Counts the dark pixels of one column within the caption strip. The margins of one or two
    // pixels keep the column borders out of the count, and the limit of 100 passes over the
    // outline grey of 160, so that what remains is text.
    auto ink = [&](int column) {
        int dark = 0;
        double const left = (g.nameWidth + g.columnWidth + 5.0 + column * g.columnWidth) * kPixelsPerMm;
        for (int y = static_cast<int>(bottom) + 2; y < image.height(); ++y)
            for (int x = static_cast<int>(left) + 1; x < static_cast<int>(left + g.columnWidth * kPixelsPerMm) - 1; ++x)
                dark += qGray(image.pixel(x, y)) < 100;
        return dark;
    };
    EXPECT_GT(ink(0), 10) << "\"[20]\"";
    EXPECT_GT(ink(1), ink(0)) << "a time, longer than \"[20]\"";
    EXPECT_GT(ink(2), 10) << "the type";
    EXPECT_EQ(ink(3), 0) << "an empty tile has no caption";
    EXPECT_EQ(std::wstring(course->Tiles()[2].text), L"TypeA");
}

// Prints to a PDF, turns the page back into pixels at the screen's 96 dots per inch and measures
// one blue tile. Its position and size must equal the screen layout, moved by the print offsets,
// scaled by 0.8 and shifted by the printer's margin.
TEST_F(CourseWindow, PrintMovesByTheOffsetsAndScalesTo80Percent) {
    MakeCourse();
    CSchogettenView* view = Open(900, 500);
    ASSERT_NE(view, nullptr);
    Picture(*view);  // the layout comes from the screen
    Geometry const g = Rules(*view, 2, 20);
    std::filesystem::path const pdf = m_folder / "course.pdf";
    platform::ui::SetDefaultPrinterOutput(platform::FromNativePath(pdf.string()));
    view->OnFilePrintDirect();
    // The printer draws from the corner of its printable area.
    HDC printer = platform::ui::CreateDefaultPrinterDC(0);
    ASSERT_NE(printer, nullptr);
    double const dpi = ::GetDeviceCaps(printer, LOGPIXELSX);
    // The device reports its margin in its own dots, which are converted to pixels at 96 per inch.
    // At 600 dots per inch, an offset of 100 would become 16 pixels.
    double const marginX = ::GetDeviceCaps(printer, PHYSICALOFFSETX) * 96.0 / dpi;
    double const marginY = ::GetDeviceCaps(printer, PHYSICALOFFSETY) * 96.0 / dpi;
    ::DeleteDC(printer);
    platform::ui::SetDefaultPrinterOutput(L"");
    ASSERT_TRUE(std::filesystem::exists(pdf));
    // A resolution of 96 makes page pixels comparable with kPixelsPerMm. The singlefile option
    // writes page.png without a page number in its name, and that is the name read back below.
    std::string const command = "pdftoppm -r 96 -png -singlefile " + pdf.string() + " " + (m_folder / "page").string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    QImage const page =
        QImage(QString::fromStdString((m_folder / "page.png").string())).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(page.isNull());
    // The type tile of row 0: its blue area's bounding box.
    int left = page.width(), top = page.height(), right = -1, bottom = -1;
    double const typeX = g.nameWidth + g.columnWidth + 5.0 + 2 * g.columnWidth;
    // Row 1 has a type tile in the same blue, and including it would stretch the box over both
    // rows. The limit on y, about pixel 153 for this window, ends the search below the tile of row
    // 0.
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (page.pixel(x, y) == kTypeBlue && y < (20.0 + g.rowHeight) * 0.8 * kPixelsPerMm + 20) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, 0) << "the type tile is printed";
    // The coloured area leaves 5 percent of the tile free on each side. Of the 9.67 mm tile 8.71
    // mm are filled, which the 0.8 scale turns into about 26.3 pixels on the page.
    double const inset = g.tile * 0.05;
    double const side = g.tile - 2 * inset;
    double const expectedLeft = (typeX + inset + CSchogettenView::kPrintOffsetX) * 0.8 * kPixelsPerMm;
    double const expectedTop =
        ((g.rowHeight - g.tile) / 2 + inset + CSchogettenView::kPrintOffsetY) * 0.8 * kPixelsPerMm;
    EXPECT_NEAR(left, marginX + expectedLeft, 2.0);
    EXPECT_NEAR(top, marginY + expectedTop, 2.0);
    // Both edges are pixels that belong to the tile, so its width is their difference plus one.
    // The two pixels of tolerance absorb rounding and smoothed edges.
    EXPECT_NEAR(right - left + 1, side * 0.8 * kPixelsPerMm, 2.0);
    EXPECT_NEAR(bottom - top + 1, side * 0.8 * kPixelsPerMm, 2.0);
}

TEST_F(CourseWindow, ButtonFontsAndClosing) {
    MakeCourse();
    CSchogettenView* view = Open(900, 500);
    ASSERT_NE(view, nullptr);
    CString title;
    panoretui::CourseFrame(*course)->GetWindowText(title);
    EXPECT_EQ(title, CString(L"Test History"));
    // Masking and comparing with the same value demands that each of these style bits is set and
    // leaves the other bits open.
    EXPECT_EQ(panoretui::CourseFrame(*course)->GetStyle() & 0x50CF0000u, 0x50CF0000u);

    // The button sits 4 pixels from the left and, with a header of 48 pixels or more, 4 from
    // the bottom; a click asks the module for its options.
    Picture(*view);
    CRect client, button;
    view->GetClientRect(&client);
    // The button reports its rectangle in screen coordinates; it must be converted to the view's
    // before the margins can be measured against the client area.
    view->SettingsButton().GetWindowRect(&button);
    view->ScreenToClient(&button);
    EXPECT_EQ(button.left, 4);
    EXPECT_EQ(button.Width(), 40);
    EXPECT_EQ(button.Height(), 40);
    EXPECT_EQ(button.bottom, client.bottom - 4);
    // The message a button sends its parent when clicked, sent directly here, so this covers the
    // path from the view's command to the module without any mouse input.
    view->SendMessage(WM_COMMAND, MAKEWPARAM(CSchogettenView::kSettingsButtonId, BN_CLICKED),
                      reinterpret_cast<LPARAM>(view->SettingsButton().GetSafeHwnd()));
    platform::ui::PumpPending();
    CTestVerlaufsOptDlg* options = panoretui::CourseOptionsDialog(*course);
    ASSERT_NE(options, nullptr) << "the button reached the module";
    EXPECT_TRUE(options->Open());
    // Cancel closes the window but leaves the dialog object in place, so it can still be asked
    // whether it is open.
    options->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_FALSE(options->Open());

    // Fonts come from the module's settings at the next painting.
    course->SetFontName(L"DejaVu Sans");
    course->SetFontSize(20);
    course->OnDialogNotify(nullptr, 0);
    Picture(*view);
    EXPECT_EQ(std::wstring(view->FontInUse()), L"DejaVu Sans");
    EXPECT_EQ(view->FontSizeInUse(), 20);

    // A low window: the header is below 48 pixels, the button shrinks to it.
    panoretui::CourseFrame(*course)->MoveWindow(0, 0, 900, 100);
    platform::ui::PumpPending();
    Picture(*view);
    // The layout is in millimetres, and dividing by the millimetres per pixel gives the height in
    // pixels. A full button needs 4 + 40 + 4 = 48 of them; below 40 not even the button alone
    // fits, so its bottom margin drops to 0 and its height equals the header's.
    int const header = static_cast<int>(view->CurrentLayout().headerHeight / view->CurrentLayout().millimetresPerPixel);
    ASSERT_LT(header, 40);
    EXPECT_EQ(view->CurrentLayout().buttonBottomMargin, 0);
    EXPECT_EQ(view->CurrentLayout().buttonHeight, header);

    // Closed by the user: stays closed at the next start.
    course->OnUserIfCommand(0);
    EXPECT_FALSE(course->FrameOpen());
    EXPECT_EQ(panoretui::CourseFrame(*course), nullptr);
    EXPECT_FALSE(CSeaBase::PreferenceSea()->LookupGetBool(L"Course-BeimStartOffen", 0, true));
}

TEST_F(CourseWindow, SettingsButtonCarriesItsIconAndTheOnlyTip) {
    MakeCourse();
    CSchogettenView* view = Open(900, 500);
    ASSERT_NE(view, nullptr);
    EXPECT_NE(view->SettingsButton().GetIcon(), nullptr);
    EXPECT_EQ(view->ButtonTip(), CString(L"Settings..."));
    CRect button;
    view->SettingsButton().GetWindowRect(&button);
    view->ScreenToClient(&button);
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    // A result of -1 means no tool at that point. Over the button the call must also fill in the
    // id and the window, by which the tooltip control tells one tool from another.
    EXPECT_NE(view->OnToolHitTest(button.CenterPoint(), &tool), -1);
    EXPECT_EQ(tool.uId, CSchogettenView::kButtonToolId);
    EXPECT_EQ(tool.hwnd, view->GetSafeHwnd());
    EXPECT_EQ(view->OnToolHitTest(CPoint(button.right + 200, 20), &tool), -1) << "tiles have no tips";

    // Hovering the button shows the tip; elsewhere it goes.
    CPoint const centre(button.Width() / 2, button.Height() / 2);
    platform::ui::SendMouseMove(view->SettingsButton().GetSafeHwnd(), centre.x, centre.y);
    // The tip appears after a delay, so the loop has to keep running for a while; draining the
    // waiting messages would end too early. Hiding it needs no wait, and PumpPending is enough
    // there.
    platform::ui::RunMessageLoop(700);
    HWND const tip = platform::ui::ToolTipWindowForTests();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(::IsWindowVisible(tip));
    CString text;
    CWnd::FromHandle(tip)->GetWindowText(text);
    EXPECT_EQ(text, CString(L"Settings..."));
    platform::ui::SendMouseMove(view->GetSafeHwnd(), button.right + 200, 20);
    platform::ui::PumpPending();
    EXPECT_FALSE(::IsWindowVisible(tip));
}

// The options dialog and its group dialog through their controls: ErrorCode codes 31, 32 and
// 100 to 124, the module's group for all other codes first.
class CourseOptionsWindow : public CourseWindow {
protected:
    // The base has to be set up first. The tables loaded afterwards hold 2 + 25 = 27 codes, more
    // than the 20 that a list cell shows, so that the shortened text can be tested.
    void SetUp() override {
        CourseWindow::SetUp();
        std::string tables = "<TErrorCode>: {\n\t31 31 Gear 5 2 0\n\t32 32 Bearing 7 3 0\n";
        for (int code = 100; code <= 124; ++code)
            tables +=
                "\t" + std::to_string(code) + " " + std::to_string(code) + " Code" + std::to_string(code) + " 5 2 0\n";
        tables += "}\n<TErrorGroup>: {\n\t2 0 3 n.OK \"Limit\"\n\t3 0 4 n.OK \"Stop\"\n}\n";
        Load(tables);
        RegisterValueStore();
        Build();
        // The hook answers each box with OK at once and keeps its text and type. It captures this
        // fixture, so it must be taken out again before the fixture is destroyed.
        m_previousBox = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT type) {
            boxes.push_back(text);
            boxTypes.push_back(type);
            return IDOK;
        });
    }
    // A failed assertion can leave the options open, so they are cancelled first, while the hook
    // can still catch a box. The previous hook comes back before the base class removes the
    // course.
    void TearDown() override {
        if (dialog != nullptr && dialog->Open())
            dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        platform::SetMessageBoxHook(m_previousBox);
        platform::ui::PumpPending();
        CourseWindow::TearDown();
    }
    // Opened by a real click on the view's settings button.
    CTestVerlaufsOptDlg& ShowOptions() {
        CSchogettenView* view = Open(900, 500);
        EXPECT_NE(view, nullptr);
        CRect button;
        view->SettingsButton().GetClientRect(&button);
        platform::ui::SendClick(view->SettingsButton().GetSafeHwnd(), button.CenterPoint().x, button.CenterPoint().y);
        platform::ui::PumpPending();
        dialog = panoretui::CourseOptionsDialog(*course);
        EXPECT_TRUE(dialog != nullptr && dialog->Open());
        return *dialog;
    }
    // Sending BM_CLICK returns after the button's handler has finished. For a button that opens a
    // modal dialog this means after that dialog has ended, so such presses run inside DuringModal,
    // which works the dialog meanwhile.
    void Press(int id) {
        ::SendMessageW(dialog->GetDlgItem(id)->GetSafeHwnd(), BM_CLICK, 0, 0);
        platform::ui::PumpPending();
    }
    void Select(int row) { EXPECT_TRUE(facettatest::ClickListRow(*dialog, CTestVerlaufsOptDlg::IdGroups, row)); }
    std::wstring Cell(int row, int column) {
        return std::wstring(dialog->Groups().GetItemText(row, column).GetString());
    }
    // Presses the group button; inside the group dialog the name is typed (when given), the
    // codes ticked as asked, and its OK pressed. What the dialog showed first is kept.
    size_t RunGroupDialog(int button, wchar_t const* name, std::set<int> const& tick, std::set<int> const& untick) {
        return facettatest::DuringModal([&] { Press(button); }, {[&] {
                                            CTestVerlaufsGruppenDlg* group = dialog->RunningGroupDialog();
                                            ASSERT_NE(group, nullptr);
                                            group->GetWindowText(groupCaption);
                                            facettatest::RenderPicture(*group, "course-group.png");
                                            groupName =
                                                facettatest::ControlText(*group, CTestVerlaufsGruppenDlg::IdName);
                                            CListCtrl& list = group->Codes().List();
                                            groupItems = list.GetItemCount();
                                            groupTicked.clear();
                                            for (int i = 0; i < list.GetItemCount(); ++i) {
                                                // Codes are found by the item's data, not by its
                                                // row, so the tests do not depend on the order of
                                                // the list. Each preset tick is read before it is
                                                // changed, so groupTicked holds what the dialog
                                                // showed at first.
                                                int const code = static_cast<int>(list.GetItemData(i));
                                                if (list.GetCheck(i))
                                                    groupTicked.insert(code);
                                                if (tick.count(code))
                                                    list.SetCheck(i, TRUE);
                                                if (untick.count(code))
                                                    list.SetCheck(i, FALSE);
                                            }
                                            if (name != nullptr)
                                                group->SetDlgItemText(CTestVerlaufsGruppenDlg::IdName, name);
                                            group->Codes().Button(CIdNameMultiselectCtrl::IdOk).Click();
                                        }});
    }
    static std::set<int> Codes(int from, int to) {
        std::set<int> codes;
        for (int code = from; code <= to; ++code)
            codes.insert(code);
        return codes;
    }
    // The text a list cell shows for a run of codes, both ends included: Listed(100, 102) gives
    // "100, 101, 102".
    static std::wstring Listed(int from, int to) {
        std::wstring text;
        for (int code = from; code <= to; ++code)
            text += (text.empty() ? L"" : L", ") + std::to_wstring(code);
        return text;
    }

    // Set by ShowOptions and null until then. Press, Cell and RunGroupDialog go through it, so the
    // options must have been shown before they are called.
    CTestVerlaufsOptDlg* dialog = nullptr;
    std::vector<CString> boxes;
    std::vector<UINT> boxTypes;
    CString groupCaption, groupName;
    int groupItems = 0;
    std::set<int> groupTicked;

private:
    platform::MessageBoxHook m_previousBox;
};

// One long sequence in which each step starts from the groups the step before left behind, so
// steps cannot be moved or removed singly. After each change the others group must hold exactly
// the codes that no other group has.
TEST_F(CourseOptionsWindow, GroupButtonsEditTheGroupsAndTheOthersGroupFollows) {
    ASSERT_EQ(course->GroupCount(), 1u);
    ASSERT_TRUE(course->GroupAt(0)->others);
    CTestVerlaufsOptDlg& window = ShowOptions();
    facettatest::RenderPicture(window, "course-options.png");
    for (int id : {CTestVerlaufsOptDlg::IdAddGroup, CTestVerlaufsOptDlg::IdDeleteGroup,
                   CTestVerlaufsOptDlg::IdEditGroup, CTestVerlaufsOptDlg::IdExchange})
        EXPECT_NE(window.GroupButton(id).GetIcon(), nullptr) << id;
    EXPECT_EQ(window.Tips().GetToolCount(), 4);
    CXListCtrl& list = window.Groups();
    ASSERT_EQ(list.GetColumnCount(), 2);
    ASSERT_EQ(list.GetItemCount(), 1);
    EXPECT_FALSE(list.GetEnabled(0)) << "the others group's row";
    EXPECT_EQ(Cell(0, 1), L"\u2014") << "no codes until a group changes";

    // Add: 100 to 124 (25 codes), 20 of them shown; the others group keeps 31 and 32.
    EXPECT_EQ(RunGroupDialog(CTestVerlaufsOptDlg::IdAddGroup, L"Gears", Codes(100, 124), {}), 1u);
    EXPECT_EQ(groupCaption, CString(L"Gruppendefinition"));
    // The dialog offers all 27 codes, including those the others group holds at the moment; a new
    // group starts with none ticked.
    EXPECT_EQ(groupItems, 27);
    EXPECT_TRUE(groupTicked.empty());
    ASSERT_EQ(course->GroupCount(), 2u);
    EXPECT_EQ(course->GroupAt(1)->codes, Codes(100, 124));
    ASSERT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(Cell(1, 0), L"Gears");
    EXPECT_EQ(Cell(1, 1), Listed(100, 119) + L", ...") << "25 codes: the first 20";
    EXPECT_TRUE(list.GetEnabled(1));
    EXPECT_EQ(Cell(0, 1), L"31, 32");

    // The control's Cancel ends the group dialog without a change.
    EXPECT_EQ(facettatest::DuringModal(
                  [&] { Press(CTestVerlaufsOptDlg::IdAddGroup); }, {[&] {
                      ASSERT_NE(dialog->RunningGroupDialog(), nullptr);
                      dialog->RunningGroupDialog()->Codes().Button(CIdNameMultiselectCtrl::IdCancel).Click();
                  }}),
              1u);
    EXPECT_EQ(course->GroupCount(), 2u);
    EXPECT_EQ(dialog->RunningGroupDialog(), nullptr);

    // Edit: preset with the group; an empty name keeps it; 100 to 123 leave, 31 comes in.
    Select(1);
    EXPECT_EQ(RunGroupDialog(CTestVerlaufsOptDlg::IdEditGroup, L"", {31}, Codes(100, 123)), 1u);
    EXPECT_EQ(groupName, CString(L"Gears"));
    EXPECT_EQ(groupTicked, Codes(100, 124));
    EXPECT_EQ(course->GroupAt(1)->name, CString(L"Gears"));
    // 100 to 124 without 100 to 123 leaves 124, and 31 is added. The others group gives up 31 and
    // receives the 24 released codes, 25 with 32, so its cell shows 32, the 19 codes 100 to 118
    // and the dots.
    EXPECT_EQ(course->GroupAt(1)->codes, (std::set<int>{31, 124}));
    EXPECT_EQ(Cell(1, 1), L"31, 124");
    EXPECT_EQ(Cell(0, 1), L"32, " + Listed(100, 118) + L", ...");
    // One code: its text from the ErrorCode table.
    Select(1);
    RunGroupDialog(CTestVerlaufsOptDlg::IdEditGroup, nullptr, {}, {124});
    EXPECT_EQ(Cell(1, 1), L"31: Gear");
    // The others group's row cannot be edited or deleted.
    Select(0);
    EXPECT_EQ(RunGroupDialog(CTestVerlaufsOptDlg::IdEditGroup, nullptr, {}, {}), 0u);
    Press(CTestVerlaufsOptDlg::IdDeleteGroup);
    EXPECT_EQ(course->GroupCount(), 2u);

    // Exchange on row 0 swaps the first two and keeps the selection; on row 1 it moves up.
    Press(CTestVerlaufsOptDlg::IdExchange);
    EXPECT_EQ(Cell(0, 0), L"Gears");
    EXPECT_TRUE(course->GroupAt(1)->others);
    // The selection stays on index 0, not on the group that was there, so it now marks Gears.
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 0);
    Select(1);
    Press(CTestVerlaufsOptDlg::IdExchange);
    EXPECT_TRUE(course->GroupAt(0)->others);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 0);

    // Delete: the others group holds every code again.
    Select(1);
    Press(CTestVerlaufsOptDlg::IdDeleteGroup);
    ASSERT_EQ(course->GroupCount(), 1u);
    EXPECT_EQ(course->GroupAt(0)->codes.size(), 27u);

    // Unticking and ticking the others box: the group goes, then comes back at the end under
    // the name in the edit, with the codes no other group holds.
    RunGroupDialog(CTestVerlaufsOptDlg::IdAddGroup, L"Bearings", {32}, {});
    Press(CTestVerlaufsOptDlg::IdOthersCheck);
    EXPECT_FALSE(window.GetDlgItem(CTestVerlaufsOptDlg::IdOthersName)->IsWindowEnabled());
    ASSERT_EQ(course->GroupCount(), 1u);
    EXPECT_EQ(Cell(0, 0), L"Bearings");
    // The name is typed while the edit is disabled, and it counts at the moment the box is ticked
    // again, when the group is created anew from it.
    window.SetDlgItemText(CTestVerlaufsOptDlg::IdOthersName, L"Rest");
    Press(CTestVerlaufsOptDlg::IdOthersCheck);
    EXPECT_TRUE(window.GetDlgItem(CTestVerlaufsOptDlg::IdOthersName)->IsWindowEnabled());
    ASSERT_EQ(course->GroupCount(), 2u);
    EXPECT_TRUE(course->GroupAt(1)->others);
    EXPECT_EQ(Cell(1, 0), L"Rest");
    EXPECT_EQ(course->GroupAt(1)->codes.count(32), 0u);
    // Bearings holds 32 alone, so 26 of the 27 codes fall to the group that came back.
    EXPECT_EQ(course->GroupAt(1)->codes.size(), 26u);
    EXPECT_TRUE(boxes.empty());
}

// The limit counts the others group too: it and the 14 groups added here make 15. They are added
// before the options open, so the list is filled with them at once.
TEST_F(CourseOptionsWindow, FifteenGroupsGiveTheLimitMessageAndAddNothing) {
    while (course->GroupCount() < CTestVerlaufsModul::kMaxGroups)
        course->AddGroup()->codes = {32};
    CTestVerlaufsOptDlg& window = ShowOptions();
    ASSERT_EQ(window.Groups().GetItemCount(), 15);
    EXPECT_EQ(RunGroupDialog(CTestVerlaufsOptDlg::IdAddGroup, L"Sixteenth", {}, {}), 0u) << "no group dialog";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], CString(L"Maximum number of 15 groups reached."));
    EXPECT_EQ(boxTypes[0] & MB_ICONERROR, static_cast<UINT>(MB_ICONERROR));
    EXPECT_EQ(course->GroupCount(), 15u);
    // The others box off, a fifteenth group by hand, the box on again: the message, box cleared.
    Press(CTestVerlaufsOptDlg::IdOthersCheck);
    EXPECT_EQ(course->GroupCount(), 14u);
    // Added straight to the module, past the dialog, this takes the place the others group has
    // just left. Ticking the box would need a sixteenth group, so it must fail and leave the box
    // and the count as they were.
    course->AddGroup();
    Press(CTestVerlaufsOptDlg::IdOthersCheck);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(course->GroupCount(), 15u);
    EXPECT_EQ(course->OthersGroupIndex(), CTestVerlaufsModul::kNoOthersGroup);
    EXPECT_EQ(::SendMessageW(window.GetDlgItem(CTestVerlaufsOptDlg::IdOthersCheck)->GetSafeHwnd(), BM_GETCHECK, 0, 0),
              BST_UNCHECKED);
}

TEST_F(CourseOptionsWindow, ApplyTakesTheSettingsWithTheirLimitsIntoTheModuleAndTheViewsFonts) {
    CTestVerlaufsOptDlg& window = ShowOptions();
    EXPECT_EQ(facettatest::ControlText(window, CTestVerlaufsOptDlg::IdFontSize), CString(L"12"));
    DWORD const range = static_cast<DWORD>(
        ::SendMessageW(window.GetDlgItem(CTestVerlaufsOptDlg::IdFontSpin)->GetSafeHwnd(), UDM_GETRANGE, 0, 0));
    // The message returns the upper limit in the low word and the lower one in the high word, so 6
    // is found in the high word.
    EXPECT_EQ(HIWORD(range), 6u);
    EXPECT_EQ(LOWORD(range), 24u);
    ASSERT_GT(window.Fonts().GetCount(), 0);
    ASSERT_TRUE(window.Fonts().SelectFont(L"DejaVu Sans"));

    struct Case {
        wchar_t const* tiles;
        wchar_t const* aggregation;
        wchar_t const* size;
        unsigned tilesStored, aggregationStored;
        int sizeStored;
    };
    // The cases cover values inside and outside the limits: 500 tiles are cut to 120, while 0 is
    // accepted; a font size of 30 becomes 24 and 2 becomes 6. The aggregation is stored as typed.
    for (Case const& c :
         {Case{L"500", L"0", L"6", 120, 0, 6}, Case{L"40", L"7", L"24", 40, 7, 24},
          Case{L"120", L"3", L"30", 120, 3, 24}, Case{L"0", L"0", L"12", 0, 0, 12}, Case{L"1", L"1", L"2", 1, 1, 6}}) {
        SCOPED_TRACE(platform::ToUtf8(CString(c.tiles)));
        window.SetDlgItemText(CTestVerlaufsOptDlg::IdTilesPerRow, c.tiles);
        window.SetDlgItemText(CTestVerlaufsOptDlg::IdOkAggregation, c.aggregation);
        window.SetDlgItemText(CTestVerlaufsOptDlg::IdFontSize, c.size);
        Press(CTestVerlaufsOptDlg::IdApply);
        EXPECT_EQ(course->TilesPerRow(), c.tilesStored);
        EXPECT_EQ(course->OkAggregation(), c.aggregationStored);
        EXPECT_EQ(course->FontSize(), c.sizeStored);
    }
    EXPECT_EQ(std::wstring(course->FontName()), L"DejaVu Sans");
    EXPECT_FALSE(course->ColourByGroup());
    Press(CTestVerlaufsOptDlg::IdColourByGroup);
    window.SetDlgItemText(CTestVerlaufsOptDlg::IdFontSize, L"20");
    Press(CTestVerlaufsOptDlg::IdApply);
    EXPECT_TRUE(course->ColourByGroup());
    CSchogettenView* view = panoretui::CourseViewOf(*course);
    ASSERT_NE(view, nullptr);
    Picture(*view);
    EXPECT_EQ(std::wstring(view->FontInUse()), L"DejaVu Sans");
    EXPECT_EQ(view->FontSizeInUse(), 20);

    // Cancel takes nothing over; OK applies and closes; shown again the controls hold the module's values.
    window.SetDlgItemText(CTestVerlaufsOptDlg::IdTilesPerRow, L"77");
    Press(IDCANCEL);
    EXPECT_FALSE(window.Open());
    // 1 is what the last case of the loop stored, so the 77 typed before Cancel has gone nowhere.
    EXPECT_EQ(course->TilesPerRow(), 1u);
    // The same dialog object is shown again, so the reference stays valid. Its edit must be
    // refilled from the module; otherwise the cancelled 77 would still stand there.
    course->MenueKommando(1);
    platform::ui::PumpPending();
    ASSERT_TRUE(window.Open());
    EXPECT_EQ(facettatest::ControlText(window, CTestVerlaufsOptDlg::IdTilesPerRow), CString(L"1"));
    window.SetDlgItemText(CTestVerlaufsOptDlg::IdTilesPerRow, L"33");
    Press(IDOK);
    EXPECT_FALSE(window.Open());
    EXPECT_EQ(course->TilesPerRow(), 33u);
}

}  // namespace
}  // namespace panorettest
