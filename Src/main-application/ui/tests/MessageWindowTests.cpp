/*
 * Drives a CMeldungsfenster directly, without the output pane, and checks its history, its colours
 * and how it is closed and moved. Messages go in through AddMessage, which works whether or not
 * the window is open; Display then shows what has been gathered. Texts are read back from the
 * history list box, while colours are taken from a rendered picture of the window, so pending
 * paints have to be pumped first. The window is a member of the fixture and is closed after each
 * test.
 */
#include "FacettaTestSupport.h"
#include "MainTestSupport.h"

#include "main-application/ui/Meldungsfenster.h"

#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

namespace {

class MessageWindow : public ::testing::Test {
protected:
    void SetUp() override { maintest::StartWindowsAndSeas(); }
    void TearDown() override { m_window.Close(); }

    std::vector<CString> History() {
        std::vector<CString> lines;
        // A missing list box gives an empty result and no crash, so a test that forgets Display
        // fails on its comparison.
        auto* list = static_cast<CListBox*>(m_window.GetDlgItem(CMeldungsfenster::IdHistory));
        for (int i = 0; list != nullptr && i < list->GetCount(); ++i) {
            CString text;
            list->GetText(i, text);
            lines.push_back(text);
        }
        return lines;
    }

    // The colour in the message field, away from its text and edge.
    unsigned int FieldColour(const char* picture) {
        platform::ui::PumpPending();
        const CString path = maintest::PicturePath(picture);
        // No COLORREF has its top byte set, so a failed rendering can never equal an expected
        // colour.
        if (!platform::ui::RenderToPng(m_window, path))
            return 0xFFFFFFFFu;
        CRect field;
        m_window.GetDlgItem(CMeldungsfenster::IdMessage)->GetWindowRect(&field);
        m_window.ScreenToClient(&field);
        CRect window;
        m_window.GetWindowRect(&window);
        CRect client;
        m_window.GetClientRect(&client);
        CPoint origin(0, 0);
        m_window.ClientToScreen(&origin);
        // The picture covers the whole window with its frame, while the field is in client
        // coordinates, so the offset of the client area is added. With a client origin 8 right of
        // the window's corner and a field at 10, x is 8 + 10 + 5 = 23.
        return maintest::PixelOf(path, origin.x - window.left + field.left + 5,
                                 origin.y - window.top + field.bottom - 5);
    }

    // A pixel of the history below its rows.
    unsigned int HistoryColour(const char* picture) {
        platform::ui::PumpPending();
        const CString path = maintest::PicturePath(picture);
        if (!platform::ui::RenderToPng(m_window, path))
            return 0xFFFFFFFFu;
        CRect list;
        m_window.GetDlgItem(CMeldungsfenster::IdHistory)->GetWindowRect(&list);
        CRect window;
        m_window.GetWindowRect(&window);
        // Both rectangles are in screen coordinates here, so their difference is already the place
        // in the picture.
        return maintest::PixelOf(path, list.left - window.left + 6, list.bottom - window.top - 6);
    }

    CMeldungsfenster m_window;
};

}  // namespace

TEST_F(MessageWindow, ThirtyMessagesShowTheLastTwentyFour) {
    for (int i = 1; i <= 30; ++i) {
        CString text;
        text.Format(L"message %d", i);
        m_window.AddMessage(text, 0);
    }
    m_window.Display();
    ASSERT_TRUE(m_window.IsOpen());
    const std::vector<CString> lines = History();
    // Of 30 messages the oldest six are dropped, so the list begins with number 7. The running
    // numbers stay with their messages and are not counted anew.
    ASSERT_EQ(lines.size(), 24u);
    EXPECT_EQ(lines.front(), CString(L"(7)\tmessage 7"));
    EXPECT_EQ(lines.back(), CString(L"(30)\tmessage 30"));
    auto* list = static_cast<CListBox*>(m_window.GetDlgItem(CMeldungsfenster::IdHistory));
    // Rows 19 to 23 are the newest five, so the list is scrolled to its end.
    EXPECT_EQ(list->GetTopIndex(), 19);
    EXPECT_EQ(m_window.CurrentText(), CString(L"message 30"));
}

TEST_F(MessageWindow, FieldColourFollowsTheLatestMessage) {
    // The last case returns to colour 0 after the red one: the field follows the latest message
    // and does not hold on to the most serious.
    struct Case {
        int colour;
        COLORREF expected;
    } const cases[] = {{0, GetSysColor(COLOR_BTNFACE)},
                       {2, CMeldungsfenster::kYellow},
                       {3, CMeldungsfenster::kLightRed},
                       {0, GetSysColor(COLOR_BTNFACE)}};
    m_window.Display();
    int index = 0;
    for (const Case& c : cases) {
        m_window.AddMessage(L"coloured", c.colour);
        const std::string name = "message-window-" + std::to_string(index++) + ".png";
        EXPECT_EQ(FieldColour(name.c_str()), c.expected) << c.colour;
    }
}

TEST_F(MessageWindow, HistoryLiesOnTheButtonFaceWhateverTheMessage) {
    m_window.AddMessage(L"alarm", 3);
    m_window.Display();
    EXPECT_EQ(HistoryColour("message-window-history.png"), GetSysColor(COLOR_BTNFACE));
    EXPECT_NE(GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_WINDOW)) << "the list's own colour would pass";
}

TEST_F(MessageWindow, EmptyTextChangesColourButNotHistory) {
    m_window.AddMessage(L"kept", 0);
    m_window.AddMessage(L"", 3);
    // An empty text uses up no running number, though it does replace the current text and the
    // colour.
    EXPECT_EQ(m_window.RunningNumber(), 1u);
    EXPECT_EQ(m_window.ColourIndex(), 3);
    EXPECT_TRUE(m_window.CurrentText().IsEmpty());
    m_window.Display();
    EXPECT_TRUE(m_window.IsOpen());
    EXPECT_EQ(History(), std::vector<CString>{CString(L"(1)\tkept")});
}

TEST_F(MessageWindow, ClosedWindowReopensWithItsHistory) {
    m_window.Close();
    EXPECT_FALSE(m_window.IsOpen());
    m_window.AddMessage(L"first", 0);
    m_window.Display();
    m_window.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_FALSE(m_window.IsOpen());
    // Added while the window is closed, and still expected in the history under the next number.
    m_window.AddMessage(L"second", 2);
    m_window.Display();
    EXPECT_TRUE(m_window.IsOpen());
    EXPECT_EQ(History(), (std::vector<CString>{CString(L"(1)\tfirst"), CString(L"(2)\tsecond")}));
}

TEST_F(MessageWindow, DragMovesTheWindowButNotWithControl) {
    m_window.AddMessage(L"drag me", 0);
    m_window.Display();
    // Each of the two mouse moves shifts the window by 14 - 4 = 10 and 9 - 4 = 5, which makes (20,
    // 10) in all. With Control or Shift held it must stay where it is.
    struct Case {
        WPARAM held;
        CSize moved;
    } const cases[] = {{0, CSize(20, 10)}, {MK_CONTROL, CSize(0, 0)}, {MK_SHIFT, CSize(0, 0)}};
    for (const Case& c : cases) {
        CRect before;
        m_window.GetWindowRect(&before);
        m_window.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | c.held, MAKELPARAM(4, 4));
        m_window.SendMessage(WM_MOUSEMOVE, MK_LBUTTON | c.held, MAKELPARAM(14, 9));
        // The window moved under the cursor: the same client point is another 10, 5 further on screen.
        m_window.SendMessage(WM_MOUSEMOVE, MK_LBUTTON | c.held, MAKELPARAM(14, 9));
        m_window.SendMessage(WM_LBUTTONUP, c.held, MAKELPARAM(4, 4));
        platform::ui::PumpPending();
        CRect after;
        m_window.GetWindowRect(&after);
        EXPECT_EQ(after.TopLeft() - before.TopLeft(), c.moved) << c.held;
        EXPECT_EQ(after.Size(), before.Size());
    }
}
