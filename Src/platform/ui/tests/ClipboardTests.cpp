// The clipboard: text meets the desktop clipboard both ways; other formats stay in the program;
// the bitmaps it holds are its own.

#include "platform/ui/Clipboard.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include <cstring>
#include <cwchar>

namespace {

// Checks the Win32 clipboard calls against Qt's desktop clipboard: text crosses between the two in
// both directions, while a registered format and bitmaps are set and read back through the Win32
// calls. The clipboard is state that one test leaves to the next, so the tests empty it before
// they set anything. TextBlock builds the movable block the text test hands over. Its size counts
// the terminating null, and the block is unlocked again before it is returned.
HGLOBAL TextBlock(const wchar_t* text) {
    const size_t bytes = (std::wcslen(text) + 1) * sizeof(wchar_t);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
    std::memcpy(GlobalLock(block), text, bytes);
    GlobalUnlock(block);
    return block;
}

TEST(Clipboard, TextPutOnTheClipboardReachesTheDesktopAndBack) {
    platform::ui::StartForTests();
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    // Once the call succeeds the block belongs to the clipboard, so the test keeps no handle and
    // frees nothing.
    ASSERT_NE(SetClipboardData(CF_UNICODETEXT, TextBlock(L"Kanal 3\tüber")), nullptr);
    ASSERT_TRUE(CloseClipboard());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromWCharArray(L"Kanal 3\tüber"));

    // Text another program copies is offered in every text format.
    QGuiApplication::clipboard()->setText(QStringLiteral("from elsewhere"));
    // Asking whether a format is available needs no open clipboard; reading the data does.
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE wide = GetClipboardData(CF_UNICODETEXT);
    ASSERT_NE(wide, nullptr);
    EXPECT_STREQ(static_cast<const wchar_t*>(GlobalLock(wide)), L"from elsewhere");
    HANDLE narrow = GetClipboardData(CF_TEXT);
    ASSERT_NE(narrow, nullptr);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(narrow)), "from elsewhere");
    EXPECT_TRUE(CloseClipboard());
}

TEST(Clipboard, RegisteredFormatKeepsItsBytesAndNeedsTheClipboardOpen) {
    platform::ui::StartForTests();
    const UINT format = RegisterClipboardFormat(L"Sonvara curve");
    EXPECT_GE(format, 0xC000u);
    // Format names are compared without regard to case, so both spellings share one number.
    EXPECT_EQ(RegisterClipboardFormat(L"SONVARA CURVE"), format);

    const char bytes[] = {1, 0, 2, 0, 3};
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof(bytes));
    std::memcpy(GlobalLock(block), bytes, sizeof(bytes));
    // A refused call leaves the block with the caller, which is why the same block can be set
    // again below.
    EXPECT_EQ(SetClipboardData(format, block), nullptr);  // not open
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    EXPECT_EQ(SetClipboardData(format, block), block);
    CloseClipboard();

    EXPECT_TRUE(IsClipboardFormatAvailable(format));
    // EmptyClipboard above also dropped the text an earlier test may have left, so only the
    // registered format remains.
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE back = GetClipboardData(format);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(GlobalSize(back), sizeof(bytes));
    EXPECT_EQ(std::memcmp(GlobalLock(back), bytes, sizeof(bytes)), 0);
    // Emptying frees the block the clipboard owned.
    EmptyClipboard();
    // GlobalSize answers 0 for a handle that is no longer a block, which shows the block is gone
    // without reading freed memory.
    EXPECT_EQ(GlobalSize(block), 0u);
    CloseClipboard();
    EXPECT_EQ(GetClipboardData(format), nullptr);  // closed again
}

}  // namespace

namespace {

// A bitmap belongs to the clipboard once set: a newer bitmap or emptying the clipboard deletes it.
TEST(Clipboard, ABitmapSetIsTheClipboardsToDelete) {
    platform::ui::StartForTests();
    HBITMAP const first = CreateBitmap(4, 3, 1, 32, nullptr);
    HBITMAP const second = CreateBitmap(4, 3, 1, 32, nullptr);
    // GetObjectType serves as the sign of life in this test: nonzero for a living bitmap, 0 once
    // it is deleted.
    ASSERT_NE(GetObjectType(first), 0u);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    EXPECT_EQ(SetClipboardData(CF_BITMAP, first), first);
    EXPECT_EQ(SetClipboardData(CF_BITMAP, second), second);
    EXPECT_EQ(GetObjectType(first), 0u) << "replaced";
    EXPECT_EQ(GetClipboardData(CF_BITMAP), second);
    EXPECT_NE(GetObjectType(second), 0u);
    EmptyClipboard();
    EXPECT_EQ(GetObjectType(second), 0u) << "emptied";
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));
    CloseClipboard();
}

}  // namespace
