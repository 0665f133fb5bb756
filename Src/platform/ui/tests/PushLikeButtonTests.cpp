// Push-like check boxes are push buttons that stay down while checked; icon buttons keep their
// window text without showing it.

#include "platform/ui/Controls.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QWidget>

namespace {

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
    toggle.SetCheck(BST_UNCHECKED);
    EXPECT_FALSE(push->isChecked());

    CString text;
    icon.GetWindowText(text);
    EXPECT_EQ(CString(L"Options"), text);
    EXPECT_EQ(nullptr, PushButtonWithText(QStringLiteral("Options"), true));
    icon.SetWindowText(L"Other");
    EXPECT_EQ(nullptr, PushButtonWithText(QStringLiteral("Other"), true));
    host.DestroyWindow();
}
