// The framework's texts follow the thread's resource language, with the arguments put in.

#include "module-framework/NodaraStrings.h"
#include "platform/core/LibraryStrings.h"
#include "module-framework/NodaraLibrary.h"

#include "platform/core/Resources.h"

#include <gtest/gtest.h>

namespace {

// Restores the process default for the calling thread.
struct ThreadLanguage {
    // Sets the language for the calling thread until the end of the scope. The destructor goes
    // back to 0, not to the language set before, so these guards are not meant to be nested.
    explicit ThreadLanguage(LANGID language) { platform::SetResourceLanguage(language); }
    ~ThreadLanguage() { platform::SetResourceLanguage(0); }
};

TEST(NodaraStrings, TextsFollowTheThreadsLanguage) {
    struct Case {
        WORD primary;
        wchar_t const* base;
        wchar_t const* moduleInfo;
    } const cases[] = {
        {LANG_ENGLISH, L"Base", L"Module Info"},        {LANG_GERMAN, L"Basis", L"Modul-Info"},
        {LANG_FRENCH, L"Base", L"Info module"},         {0x05, L"Z\u00e1klad", L"Informace o modulu"},
        {0x0e, L"Alap", L"Modul inform\u00e1ci\u00f3"}, {0x18, L"Baz\u0103", L"Informa\u021bii modul"},
    };
    for (Case const& c : cases) {
        // A new guard for each case, so every language starts from the process default and none
        // leaks into the next test.
        ThreadLanguage language(MAKELANGID(c.primary, SUBLANG_DEFAULT));
        // English and French share "Base", so this text alone can't tell them apart; the module
        // info text differs in all six cases.
        EXPECT_EQ(platform::LoadLibraryString(NodaraInstance(), nodara_text::Base), c.base) << c.primary;
        EXPECT_EQ(platform::LoadLibraryString(NodaraInstance(), nodara_text::ModuleInfo), c.moduleInfo) << c.primary;
        // The framework's own loader must give the same text as the direct lookup in its library.
        EXPECT_EQ(NodaraLoadString(nodara_text::ModuleInfo), c.moduleInfo) << c.primary;
    }
}

TEST(NodaraStrings, ArgumentsReplaceTheirPlaceholdersAndUnknownIdsAreEmpty) {
    ThreadLanguage language(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
    EXPECT_EQ(NodaraFormatString2(nodara_text::NeedsOutputWire, L"Filter", L"Out"),
              L"Filter verlangt ein Ausgabe-Kabel \"Out\".\nBitte \u00fcberpr\u00fcfen Sie die Konfiguration.");
    // A null argument is put in as empty text, so the result begins with the blank that followed
    // the name.
    EXPECT_EQ(NodaraFormatString2(nodara_text::NeedsInputWire, nullptr, L"In"),
              L" verlangt ein Eingabe-Kabel \"In\".\nBitte \u00fcberpr\u00fcfen Sie die Konfiguration.");
    // An id without a text gives an empty string through both loaders.
    EXPECT_EQ(platform::LoadLibraryString(NodaraInstance(), 999), L"");
    EXPECT_EQ(NodaraLoadString(999), L"");
}

}  // namespace
