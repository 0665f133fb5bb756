#include "Sibrant/SibrantStrings.h"

#include "platform/core/DynamicLibrary.h"
#include "platform/core/Resources.h"

#include <array>

namespace {

HINSTANCE SibrantModule() {
    static const HINSTANCE module = platform::ModuleFromAddress(reinterpret_cast<const void*>(&SibrantLoadString));
    return module;
}

// Makes this library's resources current for the lifetime of the object.
class OwnResources {
public:
    OwnResources() : m_saved(AfxGetResourceHandle()) { AfxSetResourceHandle(SibrantModule()); }
    ~OwnResources() { AfxSetResourceHandle(m_saved); }
    OwnResources(const OwnResources&) = delete;
    OwnResources& operator=(const OwnResources&) = delete;

private:
    HINSTANCE m_saved;
};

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
        for (unsigned bit = 0; bit < 32; ++bit)
            symbols[bit] = bit < 9 ? fixed[bit] : static_cast<wchar_t>(L'0' + bit % 10);
        symbols[31] = L'\u2647';
    }

    void load() {
        OwnResources own;
        resultHeading.LoadString(199);
        for (UINT i = 0; i < results.size(); ++i)
            results[i].LoadString(200 + i);
        kindHeading.LoadString(299);
        for (UINT i = 0; i < kinds.size(); ++i)
            kinds[i].LoadString(300 + i);
        propHeading.LoadString(399);
        for (UINT i = 0; i < props.size(); ++i) {
            props[i].Empty();
            if (i <= 8 || i == 31)
                props[i].LoadString(400 + i);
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
        if (index < 0)
            return heading;
        return static_cast<size_t>(index) < N ? names[index] : fallback;
    }
};

Names g_names;

// Start-up and shutdown lines of the library, as its entry point writes them.
struct LibraryTrace {
    LibraryTrace() { TRACE(L"Sibrant.DLL Initializing...\n"); }
    ~LibraryTrace() { TRACE(L"Sibrant.DLL Terminating.\n"); }
} g_libraryTrace;

}  // namespace

CString SibrantLoadString(UINT id) {
    OwnResources own;
    CString text;
    text.LoadString(id);
    return text;
}

void SibrantFormatString(CString& out, UINT id, wchar_t const* argument) {
    OwnResources own;
    AfxFormatString1(out, id, argument != nullptr ? argument : L"");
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
