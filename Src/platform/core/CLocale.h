#pragma once
// Numbers in files, records and messages are written and read in the "C" locale (the point is
// the decimal separator), whatever locale the program runs in. These helpers switch the calling
// thread only; the process-wide locale stays as the program set it.

#include <locale.h>
#include "platform/core/PlatformCoreExport.h"

namespace platform {

// The "C" locale, made once for the process and never freed (usable from exit handlers).
PLATFORMCORE_EXPORT locale_t CLocale();

// Puts the calling thread into a locale (the "C" locale by default) for the scope's lifetime.
class PLATFORMCORE_EXPORT ThreadLocaleScope {
public:
    explicit ThreadLocaleScope(locale_t locale = CLocale());
    ~ThreadLocaleScope();
    ThreadLocaleScope(const ThreadLocaleScope&) = delete;
    ThreadLocaleScope& operator=(const ThreadLocaleScope&) = delete;

private:
    locale_t m_previous;
};

// Puts the process's LC_NUMERIC back to what it was at the scope's start, when it changed. The
// desktop's own dialogs (a file chooser) may switch the process to the user's locale while they
// are open; every dialog of the platform ends in one of these, so callers never restore it.
class PLATFORMCORE_EXPORT NumbersLocaleScope {
public:
    NumbersLocaleScope();
    ~NumbersLocaleScope();
    NumbersLocaleScope(const NumbersLocaleScope&) = delete;
    NumbersLocaleScope& operator=(const NumbersLocaleScope&) = delete;

private:
    char m_name[64] = "C";
};

// Sets the process's LC_NUMERIC to "C" where it is anything else, as callers of a file dialog do
// after it, whatever they had set before. Written only when it differs: other threads format
// numbers meanwhile.
PLATFORMCORE_EXPORT void NumbersTheCWay();

// The user's thousands and decimal separators (LC_NUMERIC of the environment, or the locale
// named), at most three characters each; "" and "." in the C locales.
PLATFORMCORE_EXPORT void UserNumberSeparators(wchar_t thousands[4], wchar_t decimal[4], const char* localeName = "");

}  // namespace platform
