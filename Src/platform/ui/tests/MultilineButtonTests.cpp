// Check boxes and radio buttons with BS_MULTILINE wrap their text within their width, say the
// height they need for a width (BCM_GETIDEALSIZE) and take clicks on every line; without the
// style the text stays on one line. Either takes clicks anywhere in its window.

#include "platform/ui/Controls.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include <QImage>
#include <QString>

namespace {
constexpr wchar_t kLongText[] = L"When reference measurements are available, use them";

// The bands of rows in the control's right part (past its mark) that hold pixels other than the
// most common colour there: one band per line of text.
int TextLines(HWND host, const CRect& control, int markWidth) {
    const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "multiline-button.png";
    std::filesystem::remove(file);
    EXPECT_TRUE(platform::ui::RenderToPng(host, file.wstring().c_str()));
    const QImage picture(QString::fromStdString(file.string()));
    std::filesystem::remove(file);
    EXPECT_FALSE(picture.isNull());
    std::map<QRgb, int> colours;
    for (int y = control.top; y < control.bottom; ++y)
        for (int x = control.left + markWidth; x < control.right; ++x)
            ++colours[picture.pixel(x, y)];
    QRgb background = 0;
    int most = 0;
    for (const auto& [colour, count] : colours)
        if (count > most) {
            most = count;
            background = colour;
        }
    int bands = 0;
    bool inside = false;
    for (int y = control.top; y < control.bottom; ++y) {
        bool ink = false;
        for (int x = control.left + markWidth; x < control.right && !ink; ++x)
            ink = picture.pixel(x, y) != background;
        if (ink && !inside)
            ++bands;
        inside = ink;
    }
    return bands;
}

struct Case {
    const char* name;
    DWORD kind;
    bool multiline;
    int lines;
};

TEST(MultilineButton, WrapsItsTextWithinItsWidthAndSaysTheHeightItNeeds) {
    platform::ui::StartForTests();
    for (const Case& c :
         {Case{"check box", BS_AUTOCHECKBOX, true, 2}, Case{"radio button", BS_AUTORADIOBUTTON, true, 2},
          Case{"one-line check box", BS_AUTOCHECKBOX, false, 1}}) {
        SCOPED_TRACE(c.name);
        CWnd host;
        ASSERT_TRUE(
            host.CreateEx(0, nullptr, L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 400, 200, nullptr, nullptr));
        CButton button;
        const CRect place(10, 10, 290, 60);
        ASSERT_TRUE(button.Create(kLongText, WS_CHILD | WS_VISIBLE | c.kind | (c.multiline ? BS_MULTILINE : 0), place,
                                  &host, 21));
        platform::ui::PumpPending();
        // One line: the text's full width, more than the control has, less than two lines' worth.
        SIZE single{0, 0};
        ASSERT_TRUE(button.GetIdealSize(&single));
        EXPECT_GT(single.cx, place.Width());
        ASSERT_LT(single.cx, place.Width() * 3 / 2);
        if (c.multiline) {
            // At the control's width two lines, at the one-line width one.
            SIZE wrapped{place.Width(), 0};
            ASSERT_TRUE(button.GetIdealSize(&wrapped));
            EXPECT_GT(wrapped.cy, single.cy * 3 / 2);
            EXPECT_LE(wrapped.cy, place.Height());
            SIZE wide{single.cx + 10, 0};
            ASSERT_TRUE(button.GetIdealSize(&wide));
            EXPECT_LT(wide.cy, wrapped.cy);
        }
        EXPECT_EQ(TextLines(host.GetSafeHwnd(), place, 24), c.lines);
        // A click on the last line of text reaches the button; so does one beside a single line
        // (the whole window takes clicks).
        platform::ui::SendClick(button.GetSafeHwnd(), place.Width() / 2, place.Height() - 8);
        platform::ui::PumpPending();
        EXPECT_EQ(button.GetCheck(), BST_CHECKED);
        host.DestroyWindow();
    }
}

// A click right of a short text, inside the control, checks the box and chooses the radio button.
TEST(MultilineButton, AClickBesideAShortTextReachesTheButton) {
    platform::ui::StartForTests();
    for (DWORD kind : {DWORD(BS_AUTOCHECKBOX), DWORD(BS_AUTORADIOBUTTON)}) {
        CWnd host;
        ASSERT_TRUE(
            host.CreateEx(0, nullptr, L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 400, 200, nullptr, nullptr));
        CButton button;
        const CRect place(10, 10, 290, 30);
        ASSERT_TRUE(button.Create(L"Move", WS_CHILD | WS_VISIBLE | kind, place, &host, 21));
        platform::ui::PumpPending();
        platform::ui::SendClick(button.GetSafeHwnd(), place.Width() - 10, place.Height() / 2);
        platform::ui::PumpPending();
        EXPECT_EQ(button.GetCheck(), BST_CHECKED) << kind;
        host.DestroyWindow();
    }
}

}  // namespace
