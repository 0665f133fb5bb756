#include "platform/core/UiLanguage.h"

#include <cstdlib>

namespace {
constexpr LANGID kUserDefault = 0x0400;
}

LANGID SetThreadUILanguage(LANGID LangId) {
    platform::SetResourceLanguage(LangId == kUserDefault ? 0 : LangId);
    return platform::GetResourceLanguage();
}

LANGID GetThreadUILanguage() { return platform::GetResourceLanguage(); }

LANGID GetUserDefaultLangID() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr || *value == '\0')
            continue;
        if (LANGID language = platform::LanguageOfLocaleName(value))
            return language;
        break;
    }
    return static_cast<LANGID>(MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT));
}
