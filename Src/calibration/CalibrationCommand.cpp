/*
 * Takes a command text apart field by field and checks each field before it reads the next. The
 * first check that fails returns its message at once, and an empty message means success. The
 * result is reset at the start and filled as fields pass, so after a refusal it can hold a signal
 * and kind without a value.
 */
#include "calibration/CalibrationCommand.h"

#include <cmath>
#include <cwchar>
#include <cwctype>
#include <string>

namespace {

// Names in messages are cut to this many characters.
constexpr size_t kShownName = 64;
// The parameter tables hold names of at most this many characters.
constexpr size_t kMaxName = 199;

// The next field of white-space separated text, advancing `p`.
std::wstring NextField(wchar_t const*& p) {
    // At the end of the text this gives an empty field and leaves `p` on the terminator, so
    // further calls are harmless and give empty fields too.
    while (*p != 0 && std::iswspace(*p))
        ++p;
    wchar_t const* start = p;
    while (*p != 0 && !std::iswspace(*p))
        ++p;
    return std::wstring(start, p);
}

// A decimal number only: wcstod alone would also take "nan", "inf" and hexadecimal forms.
bool ReadDecimal(std::wstring const& field, float& value) {
    if (field.empty() || field.find_first_not_of(L"0123456789+-.eE") != std::wstring::npos)
        return false;
    wchar_t* end = nullptr;
    double const parsed = std::wcstod(field.c_str(), &end);
    // The whole field must be used up: "1.5e" passes the character test, but wcstod stops after
    // "1.5". "1e999" becomes infinite and is refused as well.
    if (end != field.c_str() + field.size() || !std::isfinite(parsed))
        return false;
    value = static_cast<float>(parsed);
    return std::isfinite(value);
}

CString Shown(std::wstring const& name) {
    return name.size() <= kShownName ? CString(name.c_str()) : CString(name.substr(0, kShownName).c_str()) + L"...";
}

}  // namespace

CString ReadCalibrationCommand(wchar_t const* text, bool withValue, SCalibrationCommand& command) {
    command = SCalibrationCommand();
    wchar_t const* p = text != nullptr ? text : L"";
    std::wstring const name = NextField(p);
    if (name.empty())
        return L"no signal name";
    if (name.size() > kMaxName)
        return CString(L"the signal name '") + Shown(name) + L"' is longer than the type's names";
    std::wstring const kind = NextField(p);
    if (kind == L"Offset")
        command.kind = 0;
    else if (kind == L"Factor")
        command.kind = 1;
    else
        return CString(L"unknown kind '") + Shown(kind) + L"' for signal '" + Shown(name) +
               L"' (\"Offset\" or \"Factor\")";
    command.signal = name.c_str();
    // Text after the last wanted field isn't looked at.
    if (!withValue)
        return CString();
    std::wstring const field = NextField(p);
    if (field.empty())
        return CString(L"no value for signal '") + Shown(name) + L"'";
    float value = 0.0f;
    if (!ReadDecimal(field, value))
        return CString(L"the value '") + Shown(field) + L"' for signal '" + Shown(name) + L"' is no number";
    // Tested on the float: "1e-60" is above 0 as a double but rounds to 0 here and is refused.
    if (command.kind == 1 && !(value > 0.0f))
        return CString(L"the factor '") + Shown(field) + L"' for signal '" + Shown(name) + L"' is not above 0";
    command.value = value;
    return CString();
}
