/*
 * Checks the manual control pane from its layout arithmetic up to its painted pixels. The first
 * two tests need no window: they compare computed layouts with a Python script's and button looks
 * with a table. The others share a fixture that puts the pane into a recording frame; each sizes
 * it through Resize and then reads back positions, captions, fonts, commands or colours. The
 * resource language outlives a test, so the tests that switch it set the earlier one again.
 */
#include "FacettaTestSupport.h"

#include "platform/testing/Waiting.h"
#include "MainTestSupport.h"

#include "main-application/ManualControlLayout.h"
#include "main-application/ui/ManualControlWnd.h"
#include "main-application/ui/SonvaraStrings.h"

#include "platform/ui/Dc.h"

#include "platform/core/Resources.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace {

using platform::testing::PumpUntil;

// Some sizes differ by one pixel, such as 349 and 350 wide at 1000 high or 500 and 501 wide at 100
// high, so that a limit between them is met from both sides. 9 appears once as width and once as
// height.
const std::vector<std::pair<int, int>> kSizes = {{900, 100},  {330, 300}, {300, 300}, {350, 1000}, {349, 1000},
                                                 {1000, 250}, {501, 100}, {500, 100}, {9, 200},    {200, 9},
                                                 {150, 1000}, {640, 480}, {301, 100}, {1500, 120}};

// Gives one line of text per size, which has to match the script's output character for character.
// Flags print as 0 or 1. A size without an arrangement ends after its name, because there are no
// buttons to describe.
std::string Line(int cx, int cy) {
    const manual_control::Layout layout = manual_control::Compute(cx, cy);
    std::ostringstream out;
    out << cx << " " << cy << " " << manual_control::Name(layout.arrangement);
    if (layout.arrangement == manual_control::Arrangement::None)
        return out.str();
    out << " " << layout.buttonWidth << " " << layout.buttonHeight << " " << layout.look.wide << " "
        << layout.look.captions << " " << layout.look.font;
    for (size_t i = 0; i < 9; ++i)
        out << " " << layout.x[i] << "," << layout.y[i];
    return out.str();
}

}  // namespace

TEST(ManualControl, LayoutsEqualTheIndependentArithmetic) {
    std::vector<std::string> arguments;
    std::string ours;
    for (const auto& [cx, cy] : kSizes) {
        arguments.push_back(std::to_string(cx) + "x" + std::to_string(cy));
        ours += Line(cx, cy) + "\n";
    }
    std::string reference;
    // Stops here when the script fails, as its output would then be an error text and the
    // comparison below would only hide the cause.
    ASSERT_EQ(maintest::RunPython("manual_layout.py", arguments, reference), 0) << reference;
    EXPECT_EQ(ours, reference);
}

// Rows close to each other pin the limits: 60 x 60 shows captions and 59 x 60 does not. 79 x 30 is
// wide without captions and 150 x 50 wide with them, so the two flags are independent of each
// other.
TEST(ManualControl, LooksOfButtonSizes) {
    struct Case {
        int bw;
        int bh;
        bool wide;
        bool captions;
        int font;
    } const cases[] = {{80, 80, false, true, 0},  {89, 81, false, true, 1},  {120, 48, false, false, 0},
                       {150, 50, true, true, 0},  {70, 50, false, false, 0}, {79, 30, true, false, 0},
                       {126, 91, false, true, 2}, {60, 60, false, true, 0},  {59, 60, false, false, 0}};
    for (const Case& c : cases) {
        const manual_control::Look look = manual_control::LookOf(c.bw, c.bh);
        EXPECT_EQ(look.wide, c.wide) << c.bw << "x" << c.bh;
        EXPECT_EQ(look.captions, c.captions) << c.bw << "x" << c.bh;
        EXPECT_EQ(look.font, c.font) << c.bw << "x" << c.bh;
    }
}

namespace {

// Holds a fresh frame and pane for each test. The frame comes first because the pane is created as
// its child.
class ManualPane : public ::testing::Test {
protected:
    void SetUp() override {
        maintest::StartWindowsAndSeas();
        m_frame = new maintest::TestFrame;
        ASSERT_TRUE(m_frame->Make(1000, 700));
        ASSERT_TRUE(m_pane.Create(L"Measurement Control", m_frame, CRect(0, 0, 900, 100), TRUE,
                                  CManualControlWnd::kPaneId, WS_CHILD | WS_VISIBLE | CBRS_TOP));
    }
    // No delete follows: as usual in MFC, a frame window made with new deletes itself once its
    // window is destroyed. TearDown also runs when an ASSERT in SetUp failed, and by then the
    // frame exists.
    void TearDown() override { m_frame->DestroyWindow(); }

    // Sizes the pane's client area directly.
    void Resize(int cx, int cy) {
        // SetWindowPos takes the outer size, so the caption's height is added to leave cy for the
        // client area. The WM_SIZE sent next names cx and cy outright, so the pane is told exactly
        // the size the tests pass to Compute.
        m_pane.SetWindowPos(nullptr, 0, 0, cx, cy + m_pane.GetCaptionHeight(), SWP_NOZORDER | SWP_NOACTIVATE);
        CRect client;
        m_pane.GetClientRect(&client);
        m_pane.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(cx, cy));
        platform::ui::PumpPending();
    }

    maintest::TestFrame* m_frame = nullptr;
    CManualControlWnd m_pane;
};

}  // namespace

TEST_F(ManualPane, ButtonsStandWhereTheLayoutSays) {
    for (const auto& [cx, cy] : {std::pair{900, 100}, std::pair{330, 300}, std::pair{300, 300}}) {
        Resize(cx, cy);
        const manual_control::Layout expected = manual_control::Compute(cx, cy);
        for (int i = 0; i < CManualControlWnd::kButtons; ++i) {
            CRect rect;
            m_pane.Button(i).GetWindowRect(&rect);
            // GetWindowRect answers in screen coordinates, while the layout counts from the pane's
            // client corner.
            m_pane.ScreenToClient(&rect);
            EXPECT_EQ(rect.left, expected.x[static_cast<size_t>(i)]) << cx << "x" << cy << " button " << i;
            EXPECT_EQ(rect.top, expected.y[static_cast<size_t>(i)]) << cx << "x" << cy << " button " << i;
            EXPECT_EQ(rect.Width(), expected.buttonWidth);
            EXPECT_EQ(rect.Height(), expected.buttonHeight);
        }
        CString caption;
        m_pane.Button(0).GetWindowText(caption);
        EXPECT_EQ(caption.IsEmpty(), !expected.look.captions) << cx << "x" << cy;
        // A wide look sets the image beside the caption, the other look above it, so the two flags
        // are opposites.
        EXPECT_EQ(m_pane.Button(0).m_bTopImage != FALSE, !expected.look.wide);
        EXPECT_NE(m_pane.Button(0).GetImage(), nullptr);
        const std::string name = "manual-pane-" + std::to_string(cx) + "x" + std::to_string(cy) + ".png";
        EXPECT_TRUE(platform::ui::RenderToPng(m_pane, maintest::PicturePath(name.c_str())));
    }
    // Growing back shows the captions again, in the font the size asks for.
    Resize(330, 300);
    CString caption;
    m_pane.Button(0).GetWindowText(caption);
    EXPECT_EQ(caption, CString(L"Start Test Run (F5)"));
    EXPECT_EQ(m_pane.AppliedFont(), 1);
    // Sides under 10 move nothing.
    CRect before;
    m_pane.Button(4).GetWindowRect(&before);
    // The width of 9 is under the limit, so button 4 must keep its place from 330 x 300. The
    // screen rectangles can be compared because Resize puts the pane at 0, 0 each time.
    Resize(9, 200);
    CRect after;
    m_pane.Button(4).GetWindowRect(&after);
    EXPECT_EQ(after, before);
}

TEST_F(ManualPane, HiddenCaptionsStayHiddenAfterALanguageChange) {
    Resize(300, 300);
    const LANGID previous = platform::GetResourceLanguage();
    platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
    // The texts change while 300 x 300 hides the captions. They must stay hidden now, yet come out
    // in German once 330 x 300 shows them again.
    m_pane.SetButtonTexts();
    CString caption;
    m_pane.Button(6).GetWindowText(caption);
    EXPECT_TRUE(caption.IsEmpty());
    Resize(330, 300);
    m_pane.Button(6).GetWindowText(caption);
    platform::SetResourceLanguage(previous);
    EXPECT_EQ(caption, CString(L"Beenden (F8)"));
    // At 330 x 300 the captions are visible, so the new text shows without another Resize.
    m_pane.SetButtonTexts();
    m_pane.Button(6).GetWindowText(caption);
    EXPECT_EQ(caption, CString(L"Finish Test Run (F8)"));
}

// The buttons show two lines of caption below their images: wherever a button's English caption
// keeps to two lines, its German one does too, so that no caption loses its key.
TEST_F(ManualPane, GermanCaptionsKeepToTwoLinesWhereTheEnglishDo) {
    const LANGID previous = platform::GetResourceLanguage();
    // Pane sizes that give the small, the medium and the large font.
    for (const auto& [cx, cy] : {std::pair{900, 100}, std::pair{330, 300}, std::pair{1500, 120}}) {
        Resize(cx, cy);
        CClientDC dc(&m_pane.Button(0));
        CFont* font = m_pane.Button(0).GetFont();
        ASSERT_NE(font, nullptr);
        CFont* before = dc.SelectObject(font);
        // Counts the lines a caption wraps to at a given width. DT_CALCRECT only measures: the
        // height of the wrapped text is divided by that of a single X, so 45 pixels at 15 a line
        // give 3. The lower bound of 1 keeps the division from failing on a height of 0.
        auto lines = [&](const CString& caption, int width) {
            CRect one(0, 0, 10000, 10000);
            dc.DrawText(L"X", one, DT_CALCRECT | DT_NOPREFIX);
            CRect rect(0, 0, width, 10000);
            dc.DrawText(caption, rect, DT_CENTER | DT_WORDBREAK | DT_CALCRECT | DT_NOPREFIX);
            return rect.Height() / std::max(1, one.Height());
        };
        for (const CManualControlWnd::ButtonInfo& button : CManualControlWnd::kButtonTable) {
            // The language is switched before each load, because the same caption ID is read once
            // in English and once in German.
            platform::SetResourceLanguage(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
            const CString english = SonvaraLoadString(button.caption);
            platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
            const CString german = SonvaraLoadString(button.caption);
            // From the narrowest button with captions (60 pixels less the edges) up.
            std::vector<int> longer;
            for (int width = 54; width <= 300; ++width) {
                if (lines(english, width) <= 2 && lines(german, width) > 2)
                    longer.push_back(width);
            }
            // GoogleTest evaluates the streamed message only when the check fails, so front() and
            // back() are not called on an empty vector.
            EXPECT_TRUE(longer.empty()) << CStringA(german).GetString() << " takes three lines from " << longer.front()
                                        << " to " << longer.back() << " pixels in the font of " << cx << "x" << cy;
        }
        // The device context gets its own font back before it is released, as GDI asks.
        dc.SelectObject(before);
    }
    platform::SetResourceLanguage(previous);
}

// Every caption shows whole in its button, in either language: no word wider than the button,
// no more lines than fit below (or beside) the image, in the font the button draws with.
TEST_F(ManualPane, CaptionsFitTheirButtonsInEitherLanguage) {
    const LANGID previous = platform::GetResourceLanguage();
    // The pane as a 1024 x 768 screen opens it, a larger one, the medium and the large font.
    for (const auto& [cx, cy] : {std::pair{666, 82}, std::pair{1100, 90}, std::pair{330, 300}, std::pair{1500, 120}}) {
        for (const LANGID language :
             {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT)}) {
            platform::SetResourceLanguage(language);
            // Texts go in before the size, so that what is measured below is this language's
            // caption in the font the pane ends up with.
            m_pane.SetButtonTexts();
            Resize(cx, cy);
            const manual_control::Layout& layout = m_pane.LastLayout();
            ASSERT_TRUE(layout.look.captions) << cx << "x" << cy;
            const int gap = CMFCButton::kGap;
            // The 32 pixel image and one gap take from the width when it stands beside the text,
            // otherwise from the height. A wide 150 x 50 button leaves 118 less three gaps across
            // and 50 less two gaps down; an 80 x 80 one that is not wide leaves 80 less two gaps
            // across and 48 less three down.
            const int width = layout.buttonWidth - 2 * gap - (layout.look.wide ? 32 + gap : 0);
            const int room = layout.buttonHeight - 2 * gap - (layout.look.wide ? 0 : 32 + gap);
            for (int i = 0; i < CManualControlWnd::kButtons; ++i) {
                CMFCButton& button = m_pane.Button(i);
                CString caption;
                button.GetWindowText(caption);
                ASSERT_FALSE(caption.IsEmpty());
                CClientDC dc(&button);
                CFont* before = dc.SelectObject(button.GetFont());
                CRect text(0, 0, width, 0);
                // Wrapping happens only between words. A word wider than the rectangle widens it
                // instead, which is how the width check below finds one that does not fit.
                dc.DrawText(caption, text, DT_CENTER | DT_WORDBREAK | DT_CALCRECT | DT_NOPREFIX);
                dc.SelectObject(before);
                EXPECT_LE(text.Width(), width) << CStringA(caption).GetString() << " in " << cx << "x" << cy;
                EXPECT_LE(text.Height(), room) << CStringA(caption).GetString() << " in " << cx << "x" << cy;
            }
            // Never smaller than a readable size; where the size's own font fits, that one.
            EXPECT_GE(m_pane.CaptionFontHeight(), 8);
        }
    }
    // The loops end on 1500 x 120 in German, so this height is the one used for the German
    // captions.
    EXPECT_EQ(m_pane.CaptionFontHeight(), 15) << "the large font fits 1500 x 120";
    platform::SetResourceLanguage(previous);
}

TEST_F(ManualPane, ClicksReachTheMainWindow) {
    Resize(900, 100);
    m_pane.Button(4).Click();
    m_pane.Button(8).Click();
    // An ASSERT, since the lines below index the first two commands. The frame keeps them in the
    // order they arrive.
    ASSERT_TRUE(PumpUntil([&] { return m_frame->commands.size() >= 2; }));
    EXPECT_EQ(m_frame->commands[0], 32789u);
    EXPECT_EQ(m_frame->commands[1], 32874u);
    EXPECT_EQ(m_pane.Button(8).GetCheck(), BST_UNCHECKED) << "the lock button does not toggle itself";
}

TEST_F(ManualPane, GradientBandsByPixels) {
    struct Case {
        int cx;
        int cy;
    } const cases[] = {{600, 90}, {90, 600}};
    // Both cases have a short side of 90, and the bands run across it: down the pane at 600 x 90,
    // from left to right at 90 x 600.
    for (const Case& c : cases) {
        Resize(c.cx, c.cy);
        // The samples lie on the pane's middle line, where buttons would cover the background.
        for (int i = 0; i < CManualControlWnd::kButtons; ++i)
            m_pane.Button(i).ShowWindow(SW_HIDE);
        m_pane.Invalidate(TRUE);
        platform::ui::PumpPending();
        const std::string name = "manual-gradient-" + std::to_string(c.cx) + "x" + std::to_string(c.cy) + ".png";
        const CString png = maintest::PicturePath(name.c_str());
        ASSERT_TRUE(platform::ui::RenderToPng(m_pane, png));
        CRect window;
        m_pane.GetWindowRect(&window);
        CPoint origin(0, 0);
        m_pane.ClientToScreen(&origin);
        // The picture covers the whole window, caption included, so client positions are shifted
        // by the client area's offset within it.
        const int dx = origin.x - window.left;
        const int dy = origin.y - window.top;
        const bool landscape = c.cx > c.cy;
        // Start of each band (its first colour) and its end (the next colour).
        auto at = [&](int along) {
            return landscape ? maintest::PixelOf(png, dx + c.cx / 2, dy + along)
                             : maintest::PixelOf(png, dx + along, dy + c.cy / 2);
        };
        const int length = landscape ? c.cy : c.cx;
        // Allows 6 per channel, since a sample may lie a pixel from the exact end of a band. A
        // picture that cannot be read gives 0xFFFFFFFF, which is 255 in each channel and far from
        // the colours expected here.
        auto near = [](unsigned int colour, COLORREF expected) {
            return std::abs(int(GetRValue(colour)) - int(GetRValue(expected))) <= 6 &&
                   std::abs(int(GetGValue(colour)) - int(GetGValue(expected))) <= 6 &&
                   std::abs(int(GetBValue(colour)) - int(GetBValue(expected))) <= 6;
        };
        EXPECT_TRUE(near(at(0), RGB(50, 50, 80))) << std::hex << at(0);
        // With a length of 90 the samples are at 0, 29, 31, 59 and 89: both sides of the first
        // border at 30, the last pixel before the second at 60, and the two outer edges.
        EXPECT_TRUE(near(at(length / 3 - 1), RGB(100, 100, 100))) << std::hex << at(length / 3 - 1);
        EXPECT_TRUE(near(at(length / 3 + 1), RGB(100, 100, 100))) << std::hex << at(length / 3 + 1);
        EXPECT_TRUE(near(at(2 * length / 3 - 1), RGB(80, 80, 90))) << std::hex << at(2 * length / 3 - 1);
        EXPECT_TRUE(near(at(length - 1), RGB(0, 0, 50))) << std::hex << at(length - 1);
        for (int i = 0; i < CManualControlWnd::kButtons; ++i)
            m_pane.Button(i).ShowWindow(SW_SHOW);
    }
}
