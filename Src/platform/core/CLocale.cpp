/*
 * Fixes number formatting at two levels: uselocale changes the calling thread alone, while
 * setlocale changes the LC_NUMERIC shared by the process. Each scope type saves a setting when
 * built and deals with it again when destroyed, so nested scopes must end in reverse order.
 * Separators are read from a temporary locale, without switching either level.
 */
#include "platform/core/CLocale.h"

#include "platform/core/CodePage.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <langinfo.h>
#include <string>

namespace platform {

locale_t CLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

ThreadLocaleScope::ThreadLocaleScope(locale_t locale) : m_previous(uselocale(locale)) {}

ThreadLocaleScope::~ThreadLocaleScope() { uselocale(m_previous); }

NumbersLocaleScope::NumbersLocaleScope() {
    // Copied, because a later setlocale call may overwrite the string returned here.
    if (const char* name = setlocale(LC_NUMERIC, nullptr); name != nullptr && std::strlen(name) < sizeof m_name)
        std::strcpy(m_name, name);
}

NumbersLocaleScope::~NumbersLocaleScope() {
    // Written only when a dialog changed it: other threads format numbers meanwhile.
    const char* name = setlocale(LC_NUMERIC, nullptr);
    if (name == nullptr || std::strcmp(name, m_name) != 0)
        setlocale(LC_NUMERIC, m_name);
}

void NumbersTheCWay() {
    if (const char* name = setlocale(LC_NUMERIC, nullptr); name == nullptr || std::strcmp(name, "C") != 0)
        setlocale(LC_NUMERIC, "C");
}

void UserNumberSeparators(wchar_t thousands[4], wchar_t decimal[4], const char* localeName) {
    // These defaults stand when the named locale cannot be created.
    thousands[0] = L'\0';
    decimal[0] = L'.';
    decimal[1] = L'\0';
    locale_t const locale = newlocale(LC_NUMERIC_MASK, localeName, static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr))
        return;
    auto copy = [](const char* utf8, wchar_t out[4]) {
        // At most three characters are taken, which leaves the fourth element for the terminator.
        std::wstring const wide = Utf8ToWide(utf8 != nullptr ? utf8 : "");
        size_t const n = std::min<size_t>(wide.size(), 3);
        std::wmemcpy(out, wide.data(), n);
        out[n] = L'\0';
    };
    // The returned strings may belong to the locale, so both are copied before freelocale.
    copy(nl_langinfo_l(THOUSEP, locale), thousands);
    copy(nl_langinfo_l(RADIXCHAR, locale), decimal);
    freelocale(locale);
}

}  // namespace platform
