// The thread's user-interface language chooses the texts of the string tables.

#include "platform/core/UiLanguage.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

CString Text(UINT id) {
    CString text;
    return platform::LoadStringResource(AfxGetInstanceHandle(), id, text) ? text : CString(L"<none>");
}

}  // namespace

TEST(UiLanguage, ThreadLanguageChoosesTheTextsAndUserDefaultReturnsToTheProcessDefault) {
    const LANGID german = MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT);
    const LANGID english = MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT);
    const LANGID processDefault = platform::GetDefaultResourceLanguage();
    platform::SetDefaultResourceLanguage(english);

    EXPECT_EQ(SetThreadUILanguage(german), german);
    EXPECT_EQ(GetThreadUILanguage(), german);
    EXPECT_EQ(Text(5), CString(L"Deutsch f\u00fcnf"));
    // Another thread keeps its own language.
    CString other;
    std::thread([&] { other = Text(5); }).join();
    EXPECT_EQ(other, CString(L"English five"));

    EXPECT_EQ(SetThreadUILanguage(0x0400), english) << "the user's default is the process default";
    EXPECT_EQ(Text(5), CString(L"English five"));

    platform::SetDefaultResourceLanguage(processDefault);
    platform::SetResourceLanguage(0);
}
