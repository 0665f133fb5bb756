#pragma once
// Library-internal: small text helpers of the view modules (mosaic, report and table windows).

#include "Bellcove/PrWin.h"

#include "platform/core/CString.h"

namespace view_texts {

// The name table's text, or an empty one for a null pointer.
inline wchar_t const* OrEmpty(wchar_t const* text) { return text != nullptr ? text : L""; }

// A warning line in the internal tab of the output window.
inline void Warn(CString const& text) {
    PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s\n", static_cast<wchar_t const*>(text));
}

}  // namespace view_texts
