/*
 * Checks whether the texts of a settings entry fit a scanf-like format and reports a mismatch as a
 * warning. EntryFitsFormat walks the format, takes one value per conversion and tests the numeric
 * ones with IsNumber. It stops at the first failure, so a call gives at most one report.
 */
#include "graphic-modules/SettingsLookup.h"

#include "Bellcove/PrWin.h"

#include <cfloat>
#include <cmath>
#include <cwchar>
#include <cwctype>

namespace orbelle {

namespace {

void Report(CResourceSea& sea, wchar_t const* key, wchar_t const* problem) {
    PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s: key '%s': %s; the entry is not read\n",
                  sea.Filename().IsEmpty() ? sea.SeaName().GetString() : sea.Filename().GetString(), key, problem);
}

// kind 'f' a float ("%f"), 'g' a double ("%lf"), 'x' hexadecimal, else decimal.
bool IsNumber(CString const& text, wchar_t kind) {
    wchar_t const* begin = text.GetString();
    wchar_t* end = nullptr;
    if (kind == L'f' || kind == L'g') {
        double const value = std::wcstod(begin, &end);
        // 1e39 is finite as a double but above FLT_MAX, so it fails for "%f" and passes for "%lf".
        bool const fits = kind == L'g' || std::fabs(value) <= static_cast<double>(FLT_MAX);
        return end != begin && *end == L'\0' && std::isfinite(value) && fits;
    }
    // Only the end position matters: "12" is used up and passes, "12a" stops early, and an empty
    // text leaves end at begin.
    std::wcstoll(begin, &end, kind == L'x' ? 16 : 10);
    return end != begin && *end == L'\0';
}

}  // namespace

void ReportEntry(CResourceSea& sea, wchar_t const* key, CString const& problem) {
    PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s: key '%s': %s\n",
                  sea.Filename().IsEmpty() ? sea.SeaName().GetString() : sea.Filename().GetString(), key,
                  problem.GetString());
}

bool EntryFitsFormat(CResourceSea& sea, wchar_t const* key, wchar_t const* format) {
    CResourceEntry* entry = sea.FindEntry(key);
    // A missing key counts as fitting, without a report.
    if (entry == nullptr)
        return true;
    unsigned int index = 0;
    for (wchar_t const* p = format; *p != L'\0'; ++p) {
        if (*p != L'%')
            continue;
        ++p;
        bool wide = false;
        // Width digits and l are skipped: "%5lf" gives kind g, "%ld" gives d.
        while (*p == L'l' || std::iswdigit(*p))
            wide |= *p++ == L'l';
        wchar_t const kind = *p == L'x' ? L'x' : (*p == L'f' ? (wide ? L'g' : L'f') : (*p == L'd' ? L'd' : L's'));
        if (*p == L'\0')
            break;
        // "%d %d" with one value fails here at index 1; surplus values pass unnoticed.
        if (index >= entry->NValues()) {
            Report(sea, key, L"too few values");
            return false;
        }
        if (kind != L's' && !IsNumber(entry->GetString(index), kind)) {
            Report(sea, key, L"a value is not a finite number");
            return false;
        }
        ++index;
    }
    return true;
}

}  // namespace orbelle
