#include "platform/core/UiLanguage.h"

namespace {
constexpr LANGID kUserDefault = 0x0400;
}

LANGID SetThreadUILanguage(LANGID LangId) {
    platform::SetResourceLanguage(LangId == kUserDefault ? 0 : LangId);
    return platform::GetResourceLanguage();
}

LANGID GetThreadUILanguage() { return platform::GetResourceLanguage(); }
