/*
 * Loads names from the string table on first use and keeps them in one global object; the symbols
 * of the property bits are fixed and ready from its constructor. The name lookups return
 * references into that object, so ReloadElementNames changes the text behind a reference a caller
 * still holds.
 */
#include "Sibrant/SibrantStrings.h"

#include "platform/core/LibraryStrings.h"
#include "Sibrant/SibrantLibrary.h"

#include <array>

namespace {

constexpr wchar_t kFallback = L'\u30A6';

struct Names {
    bool loaded = false;
    CString fallback{CString(kFallback, 1)};
    CString resultHeading;
    std::array<CString, 4> results;
    CString kindHeading;
    std::array<CString, 11> kinds;
    CString propHeading;
    std::array<CString, 32> props;
    wchar_t symbols[33] = {};
    wchar_t symbolForm[33] = {};

    Names() {
        wchar_t const fixed[] = {L'L', L'R', L'D', L'W', L'!', L'\u2191', L'\u2193', L'\u21CB', L'e'};
        // Bits 9 to 30 show their last decimal digit, so bit 12 gives 2; bit 31 gets its own sign
        // afterwards.
        for (unsigned bit = 0; bit < 32; ++bit)
            symbols[bit] = bit < 9 ? fixed[bit] : static_cast<wchar_t>(L'0' + bit % 10);
        symbols[31] = L'\u2647';
    }

    void load() {
        resultHeading = SibrantLoadString(199);
        for (UINT i = 0; i < results.size(); ++i)
            results[i] = SibrantLoadString(200 + i);
        kindHeading = SibrantLoadString(299);
        for (UINT i = 0; i < kinds.size(); ++i)
            kinds[i] = SibrantLoadString(300 + i);
        propHeading = SibrantLoadString(399);
        // Bits 9 to 30 have no text: their names are emptied, and pick returns that empty name,
        // not the fallback.
        for (UINT i = 0; i < props.size(); ++i) {
            props[i].Empty();
            if (i <= 8 || i == 31)
                props[i] = SibrantLoadString(400 + i);
        }
        loaded = true;
    }

    Names& ensure() {
        if (!loaded)
            load();
        return *this;
    }

    template <size_t N>
    CString const& pick(CString const& heading, std::array<CString, N> const& names, int index) const {
        // Tested first, because a negative index cast to size_t would become a huge one and give
        // the fallback.
        if (index < 0)
            return heading;
        return static_cast<size_t>(index) < N ? names[index] : fallback;
    }
};

Names g_names;

}  // namespace

CString SibrantLoadString(UINT id) { return platform::LoadLibraryString(SibrantInstance(), id); }

void SibrantFormatString(CString& out, UINT id, wchar_t const* argument) {
    out = platform::FormatLibraryString(SibrantInstance(), id, {argument != nullptr ? argument : L""});
}

namespace QuarnStrings {

CString const& ResultName(int index) {
    Names& n = g_names.ensure();
    return n.pick(n.resultHeading, n.results, index);
}

CString const& MessArtName(int index) {
    Names& n = g_names.ensure();
    return n.pick(n.kindHeading, n.kinds, index);
}

CString const& TestPropBitName(int bit) {
    Names& n = g_names.ensure();
    return n.pick(n.propHeading, n.props, bit);
}

wchar_t TestPropBitChar(unsigned bit) { return bit < 32 ? g_names.symbols[bit] : kFallback; }

// Bits 0 and 2 (value 5) give LD. The 33 places of the buffer hold up to 32 symbols and the end
// mark.
wchar_t const* TestPropsSymbolForm(unsigned bits) {
    wchar_t* out = g_names.symbolForm;
    for (unsigned bit = 0; bit < 32; ++bit)
        if (bits & (1u << bit))
            *out++ = g_names.symbols[bit];
    *out = L'\0';
    return g_names.symbolForm;
}

void ReloadElementNames() { g_names.load(); }

}  // namespace QuarnStrings
