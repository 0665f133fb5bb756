// The thread's user-interface language chooses the texts of the string tables.

#include "platform/core/UiLanguage.h"
#include "platform/testing/Environment.h"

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

    // The German id is 0x0407: sublanguage 1 shifted left by ten bits, plus primary language 7.
    EXPECT_EQ(SetThreadUILanguage(german), german);
    EXPECT_EQ(GetThreadUILanguage(), german);
    // The escape takes exactly four hex digits, so the "nf" after it are plain letters.
    EXPECT_EQ(Text(5), CString(L"Deutsch f\u00fcnf"));
    // Another thread keeps its own language.
    CString other;
    // The new thread has set no language of its own and falls back to the process default,
    // English. The join comes before the comparison, so the text is complete when it is read.
    std::thread([&] { other = Text(5); }).join();
    EXPECT_EQ(other, CString(L"English five"));

    EXPECT_EQ(SetThreadUILanguage(0x0400), english) << "the user's default is the process default";
    EXPECT_EQ(Text(5), CString(L"English five"));

    // The process default outlives this test, so the value saved at the start is put back for the
    // tests that follow.
    platform::SetDefaultResourceLanguage(processDefault);
    platform::SetResourceLanguage(0);
}

TEST(UiLanguage, UserDefaultLanguageFollowsTheLocaleVariablesAsTheyAreNow) {
    const LANGID german = MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT);
    const LANGID english = MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT);
    const LANGID french = MAKELANGID(LANG_FRENCH, SUBLANG_DEFAULT);
    // Each row gives the three variables and the language expected from them; nullptr stands for
    // an unset one. The region is dropped: de_AT and de_CH both give the default German id.
    const struct {
        const char* all;
        const char* messages;
        const char* lang;
        LANGID expected;
    } cases[] = {
        {nullptr, "de_DE.UTF-8", "de_DE.UTF-8", german},
        {nullptr, "de_AT", "en_US.UTF-8", german},  // LC_MESSAGES before LANG
        {nullptr, nullptr, "fr_FR", french},
        {"en_GB", "de_DE", "de_DE", english},  // LC_ALL before both
        {nullptr, "", "de_CH", german},        // an empty variable counts as unset
        {nullptr, "C", "de_DE", english},      // the first set one decides, even "C"
        {nullptr, nullptr, nullptr, english},
    };
    for (const auto& c : cases) {
        platform::testing::ScopedEnv all("LC_ALL", c.all);
        platform::testing::ScopedEnv messages("LC_MESSAGES", c.messages);
        platform::testing::ScopedEnv lang("LANG", c.lang);
        EXPECT_EQ(GetUserDefaultLangID(), c.expected)
            << (c.all ? c.all : "-") << " " << (c.messages ? c.messages : "-") << " " << (c.lang ? c.lang : "-");
    }
    platform::testing::ScopedEnv all("LC_ALL", nullptr);
    platform::testing::ScopedEnv messages("LC_MESSAGES", "de_DE.UTF-8");
    platform::testing::ScopedEnv lang("LANG", "de_DE.UTF-8");
    // PRIMARYLANGID keeps the low ten bits, so 0x0407 gives 0x07 whatever the sublanguage.
    EXPECT_EQ(PRIMARYLANGID(GetUserDefaultLangID()), 0x07);
}
