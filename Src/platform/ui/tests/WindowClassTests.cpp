// Window classes by attributes: one name per set of attributes, registration failures thrown.

#include "platform/ui/UiTesting.h"
#include "platform/ui/WindowClass.h"

#include <gtest/gtest.h>

#include <string>

namespace window_class_tests {

TEST(WindowClass, SameAttributesGiveTheSameNameAndRegisterOnce) {
    const HBRUSH hollow = static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
    // The count covers the whole process, and other tests register classes as well, so the checks
    // compare with the count at the start.
    const int before = platform::ui::RegisteredWindowClassCount();
    // The name is copied into a wstring, so that the comparisons are of text and not of pointers,
    // and a later call cannot change it.
    const std::wstring first = AfxRegisterWndClass(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS, nullptr, hollow, nullptr);
    EXPECT_EQ(platform::ui::RegisteredWindowClassCount(), before + 1);
    EXPECT_EQ(first.rfind(L"Afx:", 0), 0u);
    EXPECT_EQ(std::wstring(AfxRegisterWndClass(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS, nullptr, hollow, nullptr)), first);
    EXPECT_EQ(platform::ui::RegisteredWindowClassCount(), before + 1);
    // Another style or brush is another class.
    const std::wstring other = AfxRegisterWndClass(CS_DBLCLKS, nullptr, hollow, nullptr);
    const std::wstring noBrush = AfxRegisterWndClass(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS);
    EXPECT_NE(other, first);
    EXPECT_NE(noBrush, first);
    // Three new classes in all: first, other and noBrush. The repeated call added none.
    EXPECT_EQ(platform::ui::RegisteredWindowClassCount(), before + 3);
}

TEST(WindowClass, AFailedRegistrationThrowsAResourceException) {
    // Registers this class while registration still works, so that the loop below meets both a
    // known set of attributes and a new one.
    const std::wstring known = AfxRegisterWndClass(CS_HREDRAW);
    const int before = platform::ui::RegisteredWindowClassCount();
    platform::ui::FailWindowClassRegistrationForTests(true);
    int thrown = 0;
    for (UINT style : {CS_HREDRAW, CS_HREDRAW | CS_VREDRAW | 0x0020u}) {
        try {
            AfxRegisterWndClass(style);
        } catch (CResourceException* e) {
            ++thrown;
            // MFC exceptions are thrown as pointers, and the catcher has to free them with Delete.
            e->Delete();
        }
    }
    // Switched off before the checks, since the setting would otherwise make later registrations
    // fail too.
    platform::ui::FailWindowClassRegistrationForTests(false);
    // Both calls threw, so the switch applies to the class registered above as well.
    EXPECT_EQ(thrown, 2);
    EXPECT_EQ(platform::ui::RegisteredWindowClassCount(), before);
    // The failures left the earlier registration intact, and the same attributes still give the
    // same name.
    EXPECT_EQ(std::wstring(AfxRegisterWndClass(CS_HREDRAW)), known);
}

TEST(WindowClass, WindowsAreMadeWithARegisteredClass) {
    platform::ui::StartForTests();
    CWnd wnd;
    // The returned name goes straight in as the window's class, and the title read back shows that
    // the window was made with its text.
    ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), L"classed", WS_OVERLAPPEDWINDOW, 0, 0, 100, 80,
                             nullptr, nullptr));
    CString text;
    wnd.GetWindowText(text);
    EXPECT_EQ(text, CString(L"classed"));
    wnd.DestroyWindow();
}

}  // namespace window_class_tests
