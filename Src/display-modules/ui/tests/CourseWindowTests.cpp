// The test course's tile view on the offscreen platform: the squares of every group row and of
// the current column checked by pixel where the layout rules put them (96 dots per inch, so a
// millimetre is 96 / 25.4 pixels), in the colours of the result table, with colour by group
// off and on, 4 and 8 groups, a window too narrow for the course, and the printed page read
// back from the PDF with pdftoppm.

#include "CourseTestSupport.h"

#include "FacettaTestSupport.h"

#include "display-modules/ui/CourseWindow.h"
#include "display-modules/ui/SchogettenView.h"

#include "dialog-toolkit/StandaloneFrame.h"

#include "platform/core/FileSystem.h"
#include "platform/ui/ToolTip.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/ViewPrinting.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace panorettest {
namespace {

panoret::CourseWindows* const g_libraryCourseHook = panoret::GetCourseWindows();

constexpr double kPixelsPerMm = 96.0 / 25.4;

QRgb Rgb(int r, int g, int b) { return qRgb(r, g, b); }
// The result colours by code, as the table gives them.
QRgb const kGrey = Rgb(160, 160, 160), kGreen = Rgb(0, 255, 0), kOrange = Rgb(255, 150, 0), kRed = Rgb(255, 0, 0),
           kTypeBlue = Rgb(128, 158, 255);

std::string const kTables = "<TErrorCode>: {\n\t31 31 Gear 5 2 0\n\t32 32 Bearing 7 3 0\n}\n"
                            "<TErrorGroup>: {\n\t2 0 3 n.OK \"Limit\"\n\t3 0 4 n.OK \"Stop\"\n}\n";

class CourseWindow : public CourseTest {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        facettatest::MainFrame::SetExiting(false);
        ASSERT_TRUE(m_main.Open(1200, 800));
        CourseTest::SetUp();
        panoret::RegisterCourseWindows(g_libraryCourseHook);
    }
    void TearDown() override {
        CourseTest::TearDown();
        m_main.Close();
    }

    // Groups "Gears" (31) and "Rest" (the others); a failed test object (31: severity 2, shown
    // orange by group), a passed one, and a current one with error 31 that is not removed.
    void MakeCourse(unsigned extraGroups = 0) {
        Load(kTables);
        RegisterValueStore();
        Build();
        course->GroupAt(0)->name = L"Rest";
        CTestVerlaufsGruppe* gears = course->AddGroup();
        gears->name = L"Gears";
        gears->codes = {31};
        course->SwapGroups(0, 1);
        for (unsigned i = 0; i < extraGroups; ++i)
            course->AddGroup()->codes = {32};
        McSetInsertCandidateTime(CTime(static_cast<time_t>(1600000000)));
        Command(mcInsertCandidate, 1, L"TypeA");
        Add(Key(1), 31);
        Command(mcRefreshReport, 1);
        Command(mcRemoveCandidate, 0);
        for (int i = 0; i < 20; ++i) {
            Command(mcInsertCandidate, 1, L"TypeA");
            m_shop.PurgeShop();
            StoreValue(Key(3));
            SetState(3, QEval::measure_done);
            Command(mcRefreshReport, 1);
            Command(mcRemoveCandidate, 0);
        }
        Command(mcInsertCandidate, 1, L"TypeA");
        m_shop.PurgeShop();
        m_values.PurgeStore();
        Add(Key(1), 31);
        Command(mcRefreshReport, 1);
    }

    CSchogettenView* Open(int width, int height) {
        course->ViewZeigen();
        CStandaloneFrameWnd* frame = panoretui::CourseFrame(*course);
        CSchogettenView* view = panoretui::CourseViewOf(*course);
        if (frame == nullptr || view == nullptr)
            return nullptr;
        frame->MoveWindow(0, 0, width, height);
        platform::ui::PumpPending();
        return view;
    }

    QImage Picture(CWnd& window) {
        std::string const file = (m_folder / "course.png").string();
        EXPECT_TRUE(platform::ui::RenderToPng(window, CString(file.c_str())));
        return QImage(QString::fromStdString(file)).convertToFormat(QImage::Format_RGB32);
    }

    // The centre of the square of group `row` in course column `column` (-1: the current
    // column), in pixels, from the layout rules.
    struct Geometry {
        double nameWidth, columnWidth, rowHeight, tile;
    };
    static Geometry Rules(CSchogettenView& view, unsigned groups, unsigned tilesPerRow) {
        CRect client;
        view.GetClientRect(&client);
        double const w = client.Width() / kPixelsPerMm, h = client.Height() / kPixelsPerMm;
        Geometry g{};
        g.nameWidth = std::max(w * 0.1, 30.0);
        g.columnWidth = std::max((w - g.nameWidth - 5.0) / (tilesPerRow + 1), 0.0);
        g.rowHeight = h / (std::max(groups, 4u) + 1.5);
        g.tile = std::min(g.columnWidth, g.rowHeight);
        return g;
    }
    static QPoint Centre(Geometry const& g, unsigned row, int column) {
        double const x = column < 0 ? g.nameWidth : g.nameWidth + g.columnWidth + 5.0 + column * g.columnWidth;
        return QPoint(static_cast<int>((x + g.tile / 2) * kPixelsPerMm),
                      static_cast<int>((row * g.rowHeight + g.rowHeight / 2) * kPixelsPerMm));
    }

    facettatest::MainFrame m_main;
};

struct Square {
    unsigned row;
    int column;
    QRgb byResult;
    QRgb byGroup;
};

TEST_F(CourseWindow, SquaresTakeTheColoursOfTheirResults) {
    MakeCourse();
    ASSERT_EQ(course->Tiles()[0].count, 20u);
    CSchogettenView* view = Open(900, 500);
    ASSERT_NE(view, nullptr);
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

TEST_F(CourseWindow, EightGroupsShrinkTheRowsAndANarrowWindowHasNoCourse) {
    MakeCourse(6);
    ASSERT_EQ(course->GroupCount(), 8u);
    CSchogettenView* view = Open(900, 500);
    ASSERT_NE(view, nullptr);
    QImage const image = Picture(*view);
    Geometry const g = Rules(*view, 8, 20);
    EXPECT_NEAR(view->CurrentLayout().rowHeight, g.rowHeight, 1e-3);
    for (unsigned row = 2; row < 8; ++row) {
        EXPECT_EQ(image.pixel(Centre(g, row, 0)), kGreen) << row;  // no entry of 32: passed
        EXPECT_EQ(image.pixel(Centre(g, row, -1)), kGreen) << row;
        EXPECT_EQ(image.pixel(Centre(g, row, 2)), kTypeBlue) << row;
    }

    CStandaloneFrameWnd* frame = panoretui::CourseFrame(*course);
    frame->MoveWindow(0, 0, 110, 500);
    platform::ui::PumpPending();
    QImage const narrow = Picture(*view);
    EXPECT_EQ(view->CurrentLayout().columnWidth, 0.0f);
    int coloured = 0;
    for (int y = 0; y < narrow.height(); ++y)
        for (int x = 0; x < narrow.width(); ++x) {
            QRgb const p = narrow.pixel(x, y);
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
    double const bottom = (view->CurrentLayout().viewHeight - view->CurrentLayout().headerHeight) * kPixelsPerMm;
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
    double const marginX = ::GetDeviceCaps(printer, PHYSICALOFFSETX) * 96.0 / dpi;
    double const marginY = ::GetDeviceCaps(printer, PHYSICALOFFSETY) * 96.0 / dpi;
    ::DeleteDC(printer);
    platform::ui::SetDefaultPrinterOutput(L"");
    ASSERT_TRUE(std::filesystem::exists(pdf));
    std::string const command = "pdftoppm -r 96 -png -singlefile " + pdf.string() + " " + (m_folder / "page").string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    QImage const page =
        QImage(QString::fromStdString((m_folder / "page.png").string())).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(page.isNull());
    // The type tile of row 0: its blue area's bounding box.
    int left = page.width(), top = page.height(), right = -1, bottom = -1;
    double const typeX = g.nameWidth + g.columnWidth + 5.0 + 2 * g.columnWidth;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (page.pixel(x, y) == kTypeBlue && y < (20.0 + g.rowHeight) * 0.8 * kPixelsPerMm + 20) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, 0) << "the type tile is printed";
    double const inset = g.tile * 0.05;
    double const side = g.tile - 2 * inset;
    double const expectedLeft = (typeX + inset + CSchogettenView::kPrintOffsetX) * 0.8 * kPixelsPerMm;
    double const expectedTop =
        ((g.rowHeight - g.tile) / 2 + inset + CSchogettenView::kPrintOffsetY) * 0.8 * kPixelsPerMm;
    EXPECT_NEAR(left, marginX + expectedLeft, 2.0);
    EXPECT_NEAR(top, marginY + expectedTop, 2.0);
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
    EXPECT_EQ(panoretui::CourseFrame(*course)->GetStyle() & 0x50CF0000u, 0x50CF0000u);

    // The button sits 4 pixels from the left and, with a header of 48 pixels or more, 4 from
    // the bottom; a click asks the module for its options.
    Picture(*view);
    CRect client, button;
    view->GetClientRect(&client);
    view->SettingsButton().GetWindowRect(&button);
    view->ScreenToClient(&button);
    EXPECT_EQ(button.left, 4);
    EXPECT_EQ(button.Width(), 40);
    EXPECT_EQ(button.Height(), 40);
    EXPECT_EQ(button.bottom, client.bottom - 4);
    {
        verdantest::OutputCapture output;
        view->SendMessage(WM_COMMAND, MAKEWPARAM(CSchogettenView::kSettingsButtonId, BN_CLICKED),
                          reinterpret_cast<LPARAM>(view->SettingsButton().GetSafeHwnd()));
        EXPECT_NE(output.text().find(L"Test History: the options dialog is not available"), std::wstring::npos)
            << "the button reached the module";
    }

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
    EXPECT_NE(view->OnToolHitTest(button.CenterPoint(), &tool), -1);
    EXPECT_EQ(tool.uId, CSchogettenView::kButtonToolId);
    EXPECT_EQ(tool.hwnd, view->GetSafeHwnd());
    EXPECT_EQ(view->OnToolHitTest(CPoint(button.right + 200, 20), &tool), -1) << "tiles have no tips";

    // Hovering the button shows the tip; elsewhere it goes.
    CPoint const centre(button.Width() / 2, button.Height() / 2);
    platform::ui::SendMouseMove(view->SettingsButton().GetSafeHwnd(), centre.x, centre.y);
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

}  // namespace
}  // namespace panorettest
