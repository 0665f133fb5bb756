// Push-like check boxes and radio buttons are push buttons that stay down while checked; icon
// buttons keep their window text without showing it.

#include "platform/ui/Controls.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <vector>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>

namespace {

// Compares Win32-style buttons with the Qt push buttons that display them: a test creates and
// operates a CButton, then reads the QPushButton's checked state, text or icon. The link between
// the two is the caption, looked up among all top-level widgets; the first match is taken, so
// captions must be unique among buttons of the same checkability. A null result is also used on
// purpose, to show that no button displays a given text. Each test destroys its host window at the
// end, which keeps its buttons out of later searches.
QPushButton* PushButtonWithText(const QString& text, bool checkable) {
    for (QWidget* top : QApplication::topLevelWidgets())
        for (QPushButton* push : top->findChildren<QPushButton*>())
            if (push->isCheckable() == checkable && push->text() == text)
                return push;
    return nullptr;
}

}  // namespace

TEST(PushLikeButton, ChecksLikeACheckBoxAndLooksLikeAPushButton) {
    platform::ui::StartForTests();
    CWnd host;
    ASSERT_TRUE(
        host.CreateEx(0, nullptr, L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 320, 240, nullptr, nullptr));
    CButton toggle, icon;
    // BS_AUTOCHECKBOX makes a click toggle the state without a handler in the parent; BS_PUSHLIKE
    // changes the appearance alone.
    ASSERT_TRUE(toggle.Create(L"Legend", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX | BS_PUSHLIKE, CRect(10, 10, 90, 40),
                              &host, 11));
    ASSERT_TRUE(icon.Create(L"Options", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX | BS_PUSHLIKE | BS_ICON,
                            CRect(100, 10, 130, 40), &host, 12));
    QPushButton* push = PushButtonWithText(QStringLiteral("Legend"), true);
    ASSERT_NE(nullptr, push);
    EXPECT_EQ(BST_UNCHECKED, toggle.GetCheck());
    toggle.Click();
    EXPECT_EQ(BST_CHECKED, toggle.GetCheck());
    EXPECT_TRUE(push->isChecked());
    // Setting the state from code must reach the Qt button just as a click does.
    toggle.SetCheck(BST_UNCHECKED);
    EXPECT_FALSE(push->isChecked());

    CString text;
    icon.GetWindowText(text);
    // The text stays readable through the window although BS_ICON keeps it off the button. The
    // null lookup that follows covers the second half.
    EXPECT_EQ(CString(L"Options"), text);
    EXPECT_EQ(nullptr, PushButtonWithText(QStringLiteral("Options"), true));
    icon.SetWindowText(L"Other");
    // A later change of text must not make it appear on the button either.
    EXPECT_EQ(nullptr, PushButtonWithText(QStringLiteral("Other"), true));
    host.DestroyWindow();
}

TEST(PushLikeButton, RadioButtonsOfAGroupStayDownOneAtATime) {
    platform::ui::StartForTests();
    CWnd host;
    ASSERT_TRUE(
        host.CreateEx(0, nullptr, L"radio host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 320, 240, nullptr, nullptr));
    // Shared by both buttons. WS_GROUP is added to the first alone, which starts the group; the
    // second joins it by lacking that style.
    DWORD const style = WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | BS_PUSHLIKE;
    CButton thin, thick;
    ASSERT_TRUE(thin.Create(L"Thin", style | WS_GROUP, CRect(10, 10, 60, 40), &host, 21));
    ASSERT_TRUE(thick.Create(L"Thick", style, CRect(70, 10, 120, 40), &host, 22));
    QPushButton* thinPush = PushButtonWithText(QStringLiteral("Thin"), true);
    QPushButton* thickPush = PushButtonWithText(QStringLiteral("Thick"), true);
    ASSERT_NE(nullptr, thinPush);
    ASSERT_NE(nullptr, thickPush);
    thin.Click();
    EXPECT_EQ(BST_CHECKED, thin.GetCheck());
    EXPECT_TRUE(thinPush->isChecked());
    thick.Click();
    // Nothing clears "Thin" explicitly: checking one automatic radio button unchecks the others of
    // its group.
    EXPECT_EQ(BST_UNCHECKED, thin.GetCheck());
    EXPECT_FALSE(thinPush->isChecked());
    EXPECT_TRUE(thickPush->isChecked());
    // A second click keeps it down.
    thick.Click();
    EXPECT_EQ(BST_CHECKED, thick.GetCheck());
    EXPECT_TRUE(thickPush->isChecked());
    host.DestroyWindow();
}

TEST(PushLikeButton, BitmapImageBecomesTheButtonsPicture) {
    platform::ui::StartForTests();
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, L"bitmap host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 320, 240, nullptr,
                              nullptr));
    CButton lamp;
    ASSERT_TRUE(lamp.Create(L"Lamp", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX | BS_PUSHLIKE | BS_BITMAP,
                            CRect(10, 10, 50, 50), &host, 13));
    // Found through the host's title instead of the button's caption. The loop keeps the last
    // button it meets, which is unambiguous because this host has just one.
    QPushButton* push = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->windowTitle() == QStringLiteral("bitmap host"))
            for (QPushButton* candidate : top->findChildren<QPushButton*>())
                push = candidate;
    ASSERT_NE(nullptr, push);
    EXPECT_TRUE(push->icon().isNull());

    // One DWORD per pixel, laid out as 0x00RRGGBB, so 0x0000C000 is a green of strength 0xC0. The
    // top byte is zero and carries no opacity.
    const std::vector<DWORD> pixels(16 * 16, 0x0000C000u);
    HBITMAP green = CreateBitmap(16, 16, 1, 32, pixels.data());
    // The temporary vector lives until the end of this statement, which is long enough because
    // CreateBitmap copies the pixels.
    HBITMAP grey = CreateBitmap(16, 16, 1, 32, std::vector<DWORD>(16 * 16, 0x00808080u).data());
    ASSERT_NE(nullptr, green);
    // BM_SETIMAGE returns the image it replaces, so the first call gives 0 and the next one gives
    // the green bitmap back.
    EXPECT_EQ(0, lamp.SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(green)));
    ASSERT_FALSE(push->icon().isNull());
    QImage const shown = push->icon().pixmap(16, 16).toImage();
    // The alpha byte is forced to 0xFF on the read side because qRgb yields opaque colours; the
    // comparison is then about red, green and blue.
    EXPECT_EQ(qRgb(0, 0xC0, 0), shown.pixel(8, 8) | 0xFF000000u);
    EXPECT_EQ(reinterpret_cast<LRESULT>(green),
              lamp.SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(grey)));
    EXPECT_EQ(reinterpret_cast<LRESULT>(grey), lamp.SendMessage(BM_GETIMAGE, IMAGE_BITMAP, 0));
    EXPECT_EQ(qRgb(0x80, 0x80, 0x80), push->icon().pixmap(16, 16).toImage().pixel(8, 8) | 0xFF000000u);
    // The same through the button's own calls.
    EXPECT_EQ(grey, lamp.GetBitmap());
    EXPECT_EQ(grey, lamp.SetBitmap(green));
    EXPECT_EQ(green, lamp.GetBitmap());
    EXPECT_EQ(qRgb(0, 0xC0, 0), push->icon().pixmap(16, 16).toImage().pixel(8, 8) | 0xFF000000u);
    host.DestroyWindow();
    // Setting an image does not hand over the bitmap, so the test deletes both, after the button
    // that displayed one of them is gone.
    DeleteObject(green);
    DeleteObject(grey);
}
