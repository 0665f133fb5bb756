#pragma once
// Views, bounded lengths and conversions between the two character types (narrow text is
// UTF-8), shared by CString and the format engine. Internal to the platform core.

#include "platform/core/CodePage.h"

#include <string>
#include <string_view>
#include <type_traits>

namespace platform::strings {

template <typename TChar>
using Str = std::basic_string<TChar>;
template <typename TChar>
using View = std::basic_string_view<TChar>;

// Length of a text of at most max units, never reading beyond them.
template <typename TChar>
size_t BoundedLength(const TChar* text, size_t max) {
    size_t n = 0;
    while (n < max && text[n])
        ++n;
    return n;
}

// Converts between the two character types (narrow text is UTF-8).
template <typename To, typename From>
Str<To> Convert(View<From> text) {
    if constexpr (std::is_same_v<To, From>)
        return Str<To>(text);
    else if constexpr (std::is_same_v<To, wchar_t>)
        return platform::Utf8ToWide(text);
    else
        return platform::WideToUtf8(text);
}

}  // namespace platform::strings
