#pragma once
// Library-internal: small text helpers of the view modules (mosaic, report and table windows)
// and the warning when their window library is missing.

#include "Bellcove/PrWin.h"

#include "platform/core/CString.h"

namespace view_texts {

// The name table's text, or an empty one for a null pointer.
inline wchar_t const* OrEmpty(wchar_t const* text) { return text != nullptr ? text : L""; }

// A warning line in the internal tab of the output window.
inline void Warn(CString const& text) {
    PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s\n", static_cast<wchar_t const*>(text));
}

// The window hook of a view module, or null after a warning that names the module.
template <class Windows>
Windows* WindowsOrWarn(Windows* windows, CString const& module) {
    if (windows == nullptr)
        Warn(module + L": no window library loaded (VerdanUi).");
    return windows;
}

}  // namespace view_texts
