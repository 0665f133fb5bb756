#include "dialog-toolkit/ui/ThemeLibrary.h"

#include "platform/core/DynamicLibrary.h"

#include <cwchar>
#include <cwctype>

namespace {

int g_themed = -1;

// One bound entry per function and library object: bound at the first call.
struct Binding {
    bool bound = false;
    void* function = nullptr;
};

bool EqualNoCase(const wchar_t* a, const wchar_t* b) {
    for (; *a && *b; ++a, ++b)
        if (std::towlower(static_cast<wint_t>(*a)) != std::towlower(static_cast<wint_t>(*b)))
            return false;
    return *a == *b;
}

using DllGetVersionFunction = HRESULT (*)(DLLVERSIONINFO*);

}  // namespace

CThemeLibrary::CThemeLibrary(const wchar_t* libraryName) : m_module(::LoadLibraryW(libraryName)) {}

CThemeLibrary::~CThemeLibrary() {
    if (m_module)
        ::FreeLibrary(m_module);
    m_module = nullptr;
}

CThemeLibrary& CThemeLibrary::Instance() {
    static CThemeLibrary library;
    return library;
}

namespace {
// The process-wide object exists from the library's start-up on.
const bool g_made = (CThemeLibrary::Instance(), true);
}  // namespace

void* CThemeLibrary::Bind(const char* name) {
    return m_module ? reinterpret_cast<void*>(::GetProcAddress(m_module, name)) : nullptr;
}

#define FACETTA_DEFINE_THEME_FUNCTION(ret, name, fallback, params, args)                                               \
    ret CThemeLibrary::name params {                                                                                   \
        static Binding binding;                                                                                        \
        if (!binding.bound) {                                                                                          \
            binding.function = Bind(#name);                                                                            \
            binding.bound = true;                                                                                      \
        }                                                                                                              \
        if (!binding.function)                                                                                         \
            return fallback;                                                                                           \
        return reinterpret_cast<ret(*) params>(binding.function) args;                                                 \
    }
FACETTA_THEME_FUNCTIONS(FACETTA_DEFINE_THEME_FUNCTION)
#undef FACETTA_DEFINE_THEME_FUNCTION

void CThemeLibrary::SetThemeAppProperties(DWORD flags) {
    static Binding binding;
    if (!binding.bound) {
        binding.function = Bind("SetThemeAppProperties");
        binding.bound = true;
    }
    if (binding.function)
        reinterpret_cast<void (*)(DWORD)>(binding.function)(flags);
}

bool CThemeLibrary::ThemedForVersion(DWORD major, DWORD minor, HRESULT nameQuery, const wchar_t* colorScheme) {
    if (major != 6 || minor != 0)
        return false;
    // Only a query that succeeded filled the names.
    if (FAILED(nameQuery) || !colorScheme)
        return false;
    return EqualNoCase(colorScheme, L"normalcolor") || EqualNoCase(colorScheme, L"homestead") ||
           EqualNoCase(colorScheme, L"metallic");
}

BOOL CThemeLibrary::IsThemed() {
    if (g_themed < 0) {
        DLLVERSIONINFO version{};
        version.cbSize = sizeof(DLLVERSIONINFO);
        if (HMODULE controls = ::LoadLibraryW(L"comctl32.dll")) {
            if (auto getVersion = reinterpret_cast<DllGetVersionFunction>(::GetProcAddress(controls, "DllGetVersion")))
                getVersion(&version);
            ::FreeLibrary(controls);
        }
        wchar_t fileName[255] = {};
        wchar_t colorScheme[255] = {};
        HRESULT query = E_FAIL;
        if (version.dwMajorVersion == 6 && version.dwMinorVersion == 0)
            query = GetCurrentThemeName(fileName, 255, colorScheme, 255, nullptr, 0);
        g_themed = ThemedForVersion(version.dwMajorVersion, version.dwMinorVersion, query, colorScheme) ? 1 : 0;
    }
    return g_themed == 1 && IsAppThemed() && IsLoaded();
}
