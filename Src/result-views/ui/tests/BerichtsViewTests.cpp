// The report: header shortening, number formats, result colours, font size by Ctrl + wheel,
// the frame user, and printing to PDF on as many pages as the rows need.

#include "PdfText.h"

#include "platform/testing/Waiting.h"
#include "RavelinTestSupport.h"

#include <QImage>

#include "result-views/ui/BerichtsView.h"

#include "platform/core/FileSystem.h"
#include "platform/ui/ViewPrinting.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

using namespace std::chrono_literals;
using platform::testing::PumpFor;

// Keeps the commands in the order of arrival, so a test can compare the whole sequence and also
// notice a command too many.
struct RecordingUser : CStandaloneFrameUser {
    std::vector<int> commands;
    void MenueKommando(int command) override { commands.push_back(command); }
};

// The table rows and the pointers to them are members, so they outlive the view, which TearDown
// destroys first. Each test starts with a fresh view of 800 by 600.
class BerichtsView : public ::testing::Test {
protected:
    void SetUp() override {
        ravelintest::StartWindowsAndSeas();
        ASSERT_TRUE(host.Make(900, 700));
        view = static_cast<CBerichtsView*>(RUNTIME_CLASS(CBerichtsView)->CreateObject());
        ASSERT_TRUE(host.Place(view, 800, 600));
    }
    void TearDown() override {
        view->DestroyWindow();
        host.DestroyWindow();
    }
    // The view takes over a new header or font size while painting, so tests call this before they
    // read HeaderLine or Schriftgroesse. Invalidate is needed because UpdateWindow paints nothing
    // when no area is marked as outdated.
    void Paint() {
        view->Invalidate();
        view->UpdateWindow();
        PumpFor(20ms);
    }
    // Builds one mode row followed by `valueRows` rows of numbers. Row i has the value 12.5 + i
    // against the limit 20 and the result code i % 7, so the codes 0 to 6 all occur from seven
    // rows on.
    void Fill(int valueRows) {
        rows.clear();
        rows.push_back({L"", L"Hochlauf", 0, 0, 0, 0, L"", true, 1});
        for (int i = 0; i < valueRows; ++i)
            rows.push_back({CString(L"C") + std::to_wstring(i).c_str(), CString(L"Pegel ") + std::to_wstring(i).c_str(),
                            12.5f + static_cast<float>(i), 20.0f, 11.0f, 600.0f, L"Spez", false, i % 7});
        // Pointers are collected only after the last row is in place. Taken earlier, they would
        // dangle as soon as push_back moved the rows to a larger block.
        pointers.clear();
        for (auto& r : rows)
            pointers.push_back(&r);
        view->TabelleAnbinden(&pointers);
    }
    ravelintest::Host host;
    CBerichtsView* view = nullptr;
    std::vector<CBerichtsView::Tabellenzeile_t> rows;
    CBerichtsView::Tabelle pointers;
};

TEST(BerichtsViewFormats, NumberFormatsFollowLimitAndPosition) {
    struct Case {
        float value;
        const wchar_t* valueFormat;
        const wchar_t* position;
    };
    // The cases sit on both sides of the changes: 512 still has a decimal as a position while 513
    // has none, though as a value it keeps one. The negative -3 gets the same format as the small
    // value 1, with three decimals.
    const Case cases[] = {{11.0f, L"%6.1f", L"%6.1f"},  {1.0f, L"%5.3f", L"%5.3f"},   {5.0f, L"%5.2f", L"%5.2f"},
                          {512.0f, L"%6.1f", L"%6.1f"}, {513.0f, L"%6.1f", L"%6.0f"}, {-3.0f, L"%5.3f", L"%5.3f"}};
    for (const Case& c : cases) {
        EXPECT_STREQ(c.valueFormat, CBerichtsView::ValueFormat(c.value)) << c.value;
        EXPECT_STREQ(c.position, CBerichtsView::PositionFormat(c.value)) << c.value;
    }
}

TEST_F(BerichtsView, ResultColoursComeFromThePalette) {
    // The highest byte of the value is the alpha. Codes outside the palette, below as well as
    // above, give the same nearly transparent white whatever the flag is.
    EXPECT_EQ(0x0FFFFFFFu, view->ErgebnisFarbe(-1, false).GetValue());
    EXPECT_EQ(0x0FFFFFFFu, view->ErgebnisFarbe(7, true).GetValue());
    EXPECT_EQ(0xFFFF0000u, view->ErgebnisFarbe(4, false).GetValue());
    // Passing true gives the palette colour an alpha of 0x64, which is 100 of 255, where the calls
    // with false get a fully opaque 0xFF.
    EXPECT_EQ(0x6400FF00u, view->ErgebnisFarbe(1, true).GetValue());
    EXPECT_EQ(0xFFA000BEu, view->ErgebnisFarbe(5, false).GetValue());
    EXPECT_EQ(0xFFC8C8C8u, view->ErgebnisFarbe(0, false).GetValue());
}

TEST_F(BerichtsView, TheHeaderDropsTheBenchThenTheBaseType) {
    // Here the type and the base type are equal, so no bracket is written. The date is passed
    // every time but is in none of the expected lines.
    view->KopfzeileSetzen(L"P1", L"T100", L"T100", L"4711", L"01.02.2026 10:00");
    Paint();
    EXPECT_STREQ(L"P1   T100   4711", view->HeaderLine());
    view->KopfzeileSetzen(L"P1", L"T100", L"G7", L"4711", L"01.02.2026 10:00");
    Paint();
    EXPECT_STREQ(L"P1   T100 [G7]   4711", view->HeaderLine());
    // A bench name of 120 characters does not fit, so it is left out and the gap before the serial
    // number shrinks from three spaces to two. With a base type of 151 characters the bracket goes
    // as well.
    const CString bench(L'B', 120);
    view->KopfzeileSetzen(bench, L"T100", L"G7", L"4711", L"01.02.2026 10:00");
    Paint();
    EXPECT_STREQ(L"T100 [G7]  4711", view->HeaderLine());
    view->KopfzeileSetzen(bench, L"T100", L"G" + CString(L'7', 150), L"4711", L"01.02.2026 10:00");
    Paint();
    EXPECT_STREQ(L"T100  4711", view->HeaderLine());
}

TEST_F(BerichtsView, CtrlWheelStepsTheFontWithinSixToTwentyFour) {
    Paint();
    ASSERT_EQ(12, view->Schriftgroesse());
    auto wheel = [&](short delta) {
        // The wheel distance travels in the high word of wParam. The cast to WORD keeps the bits
        // of a negative distance, so -120 is sent as 0xFF88.
        view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, static_cast<WORD>(delta)), MAKELPARAM(10, 10));
    };
    wheel(120);
    wheel(120);  // both steps start from the size in use
    EXPECT_EQ(13, view->RequestedFontSize());
    Paint();
    EXPECT_EQ(13, view->Schriftgroesse());
    // At either end of the range a further step must leave the requested size as it is: 24 stays
    // 24 and 6 stays 6.
    view->SchriftgroesseSetzen(24);
    Paint();
    wheel(120);
    EXPECT_EQ(24, view->RequestedFontSize());
    view->SchriftgroesseSetzen(6);
    Paint();
    wheel(-120);
    EXPECT_EQ(6, view->RequestedFontSize());
}

TEST_F(BerichtsView, DoubleClickAndSettingsGoToTheFrameUser) {
    RecordingUser user;
    view->BenutzerAnbinden(&user);
    view->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(20, 20));
    view->SendMessage(WM_COMMAND, CBerichtsView::ID_EINSTELLUNGEN, 0);
    // The double click and the settings command both arrive as -1, so a frame user cannot tell
    // them apart.
    EXPECT_EQ((std::vector<int>{-1, -1}), user.commands);
    ASSERT_EQ(2, view->ContextMenu().GetMenuItemCount());
    EXPECT_EQ(UINT(32772), view->ContextMenu().GetMenuItemID(0));
    CString text;
    view->ContextMenu().GetMenuString(1, text, MF_BYPOSITION);
    EXPECT_EQ(CString(L"Settings..."), text);
}

TEST_F(BerichtsView, PrintingWritesEveryRowOnAsManyPagesAsNeeded) {
    view->KopfzeileSetzen(L"Pruefstand 3", L"T100", L"G7", L"SN-4711", L"01.02.2026 10:00");
    view->ErgebnisZeileSetzen(L"i.O.", 1);
    Fill(140);
    Paint();
    ravelintest::Grab(*view).save(QString::fromStdString(ravelintest::PictureFolder() + "/report.png"));
    platform::testing::TempFolder temp;
    const std::string pdf = (temp / "report.pdf").string();
    // Printing takes its target from this setting, so it has to be made before Ausdrucken.
    platform::ui::SetDefaultPrinterOutput(platform::FromNativePath(pdf));
    view->DruckenInSchwarzweiss(true);
    view->Ausdrucken();
    platform::ui::SetDefaultPrinterOutput(L"");
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::string text = ravelintest::PdfText(pdf);
    EXPECT_NE(std::string::npos, text.find("SN-4711"));
    EXPECT_NE(std::string::npos, text.find("Leaned"));
    EXPECT_NE(std::string::npos, text.find("Hochlauf"));
    // First, middle and last row stand for the whole table, so rows lost at a page break or at the
    // end would be noticed.
    for (int i : {0, 57, 139}) {
        // The space after the number ends it, so "Pegel 13 " could not be found inside "Pegel 139
        // ".
        const std::string name = "Pegel " + std::to_string(i) + " ";
        EXPECT_NE(std::string::npos, text.find(name)) << name;
    }
    // Row 139 holds 12.5 + 139 = 151.5.
    EXPECT_NE(std::string::npos, text.find("151.5"));  // value of the last row, limit 20
    // The exact number of pages depends on fonts and paper, so only the need for a second page is
    // checked.
    EXPECT_GE(ravelintest::PdfPages(pdf), 2);
}

// "Leaned mean" is wider than its column: it stays in its column span of the title row, so no
// ink of it stands above the one-line "Limit" beside it.
TEST_F(BerichtsView, ATitleWiderThanItsColumnStaysInItsSpan) {
    view->ErgebnisZeileSetzen(L"i.O.", 1);
    Fill(3);
    Paint();
    const QImage image = ravelintest::Grab(*view);
    ASSERT_FALSE(image.isNull());
    const int w = image.width();
    // The mask removes the alpha byte, so only red, green and blue decide whether a pixel is
    // white.
    auto white = [&](int x, int y) { return (image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF; };
    // Below the result bar, the first row that is not white a third of the way across is the
    // line under the titles; the first band (a green mode row, one table line high) follows.
    int y = 0;
    // Each scan continues where the last one stopped and ends at the bottom edge if it finds
    // nothing. A missing line therefore leaves `underline` equal to the height, which the
    // assertion below catches.
    while (y < image.height() && white(5, y))
        ++y;
    while (y < image.height() && !white(5, y))
        ++y;
    const int barBottom = y;
    while (y < image.height() && white(w / 3, y))
        ++y;
    const int underline = y;
    ASSERT_LT(underline, image.height());
    auto green = [&](int x, int y) {
        const QRgb p = image.pixel(x, y);
        return qGreen(p) > 200 && qRed(p) < 60 && qBlue(p) < 60;
    };
    y = underline;
    while (y < image.height() && !green(5, y))
        ++y;
    const int bandTop = y;
    while (y < image.height() && green(5, y))
        ++y;
    // The height of one table line is read from the picture, as it depends on the font in use. The
    // minimum of 4 rejects a band that was not found.
    const int lineHeight = y - bandTop;
    ASSERT_GT(lineHeight, 4);
    // The rows with ink between bar and line, over a span of columns.
    auto inkRows = [&](int from, int to) {
        // The range starts inverted, with the first row below the last. A span without ink stays
        // that way, and the two ASSERT_LE checks report it.
        std::pair<int, int> rows{underline, barBottom};
        for (int yy = barBottom; yy < underline; ++yy)
            for (int x = from; x < to; ++x)
                if (!white(x, yy)) {
                    rows.first = std::min(rows.first, yy);
                    rows.second = std::max(rows.second, yy);
                }
        return rows;
    };
    // The two columns meet at 0.54 of the width, and two pixels on each side of that edge are left
    // out. In a picture 800 wide the spans are 376 to 429 and 434 to 479.
    const auto limit = inkRows(int(0.47 * w), int(0.54 * w) - 2);
    const auto mean = inkRows(int(0.54 * w) + 2, int(0.6 * w));
    ASSERT_LE(limit.first, limit.second);
    ASSERT_LE(mean.first, mean.second);
    // The ink may begin at most one line and one pixel above the underline, so a title wrapped
    // onto a second line would fail.
    EXPECT_GE(mean.first, underline - lineHeight - 1) << "mean " << mean.first << " line " << underline;
    EXPECT_LE(limit.first - mean.first, lineHeight / 2) << "Limit " << limit.first << " mean " << mean.first;
}

TEST_F(BerichtsView, OnlyModeRowsHaveNoColumnTitles) {
    // Both rows are mode rows, so there are no value columns to name. The printed text must
    // contain the rows but not the title "Description".
    rows = {{L"", L"Schritt A", 0, 0, 0, 0, L"", true, 1}, {L"", L"Schritt B", 0, 0, 0, 0, L"", true, 4}};
    pointers = {&rows[0], &rows[1]};
    view->TabelleAnbinden(&pointers);
    EXPECT_TRUE(view->TabelleNurModeZeilen());
    platform::testing::TempFolder temp;
    const std::string pdf = (temp / "modes.pdf").string();
    platform::ui::SetDefaultPrinterOutput(platform::FromNativePath(pdf));
    view->Ausdrucken();
    platform::ui::SetDefaultPrinterOutput(L"");
    const std::string text = ravelintest::PdfText(pdf);
    EXPECT_NE(std::string::npos, text.find("Schritt B"));
    EXPECT_EQ(std::string::npos, text.find("Description"));
    CBerichtsView::Tabelle empty;
    view->TabelleAnbinden(&empty);
    EXPECT_TRUE(view->TabelleIstLeer());
}

}  // namespace
