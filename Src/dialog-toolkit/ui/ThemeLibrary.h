#pragma once
// The visual-style functions, bound by name: one process-wide CThemeLibrary loads the theme
// library when Facetta starts and binds each theme function on its first call, with a
// fallback result for each function when the library or the function is missing. Also
// answers whether controls should be drawn in the themed style. Main thread only.

#include "platform/core/ComSupport.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/ImageList.h"
#include "dialog-toolkit/FacettaExport.h"

struct HTHEME__;
using HTHEME = HTHEME__*;

struct FACETTA_EXPORT MARGINS {
    int cxLeftWidth;
    int cxRightWidth;
    int cyTopHeight;
    int cyBottomHeight;
};
struct FACETTA_EXPORT INTLIST {
    int iValueCount;
    int iValues[402];
};
enum THEMESIZE {
    TS_MIN,
    TS_TRUE,
    TS_DRAW
};
enum PROPERTYORIGIN {
    PO_STATE,
    PO_PART,
    PO_CLASS,
    PO_GLOBAL,
    PO_NOTFOUND
};
struct FACETTA_EXPORT DLLVERSIONINFO {
    DWORD cbSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformID;
};

// The theme functions: return type, name, fallback result, parameters, argument names.
#define FACETTA_THEME_FUNCTIONS(X)                                                                                     \
    X(HTHEME, OpenThemeData, nullptr, (HWND hwnd, LPCWSTR classList), (hwnd, classList))                               \
    X(HRESULT, CloseThemeData, E_FAIL, (HTHEME theme), (theme))                                                        \
    X(HRESULT, DrawThemeBackground, E_FAIL,                                                                            \
      (HTHEME theme, HDC dc, int part, int state, const RECT* rect, const RECT* clip),                                 \
      (theme, dc, part, state, rect, clip))                                                                            \
    X(HRESULT, DrawThemeText, E_FAIL,                                                                                  \
      (HTHEME theme, HDC dc, int part, int state, LPCWSTR text, int count, DWORD flags, DWORD flags2,                  \
       const RECT* rect),                                                                                              \
      (theme, dc, part, state, text, count, flags, flags2, rect))                                                      \
    X(HRESULT, GetThemeBackgroundContentRect, E_FAIL,                                                                  \
      (HTHEME theme, HDC dc, int part, int state, const RECT* bounds, RECT* content),                                  \
      (theme, dc, part, state, bounds, content))                                                                       \
    X(HRESULT, GetThemeBackgroundExtent, E_FAIL,                                                                       \
      (HTHEME theme, HDC dc, int part, int state, const RECT* content, RECT* extent),                                  \
      (theme, dc, part, state, content, extent))                                                                       \
    X(HRESULT, GetThemePartSize, E_FAIL,                                                                               \
      (HTHEME theme, HDC dc, int part, int state, RECT* rect, THEMESIZE kind, SIZE* size),                             \
      (theme, dc, part, state, rect, kind, size))                                                                      \
    X(HRESULT, GetThemeTextExtent, E_FAIL,                                                                             \
      (HTHEME theme, HDC dc, int part, int state, LPCWSTR text, int count, DWORD flags, const RECT* bounds,            \
       RECT* extent),                                                                                                  \
      (theme, dc, part, state, text, count, flags, bounds, extent))                                                    \
    X(HRESULT, GetThemeTextMetrics, E_FAIL, (HTHEME theme, HDC dc, int part, int state, TEXTMETRICW* metrics),         \
      (theme, dc, part, state, metrics))                                                                               \
    X(HRESULT, GetThemeBackgroundRegion, E_FAIL,                                                                       \
      (HTHEME theme, HDC dc, int part, int state, const RECT* rect, HRGN* region),                                     \
      (theme, dc, part, state, rect, region))                                                                          \
    X(HRESULT, HitTestThemeBackground, E_FAIL,                                                                         \
      (HTHEME theme, HDC dc, int part, int state, DWORD options, const RECT* rect, HRGN region, POINT test,            \
       WORD* code),                                                                                                    \
      (theme, dc, part, state, options, rect, region, test, code))                                                     \
    X(HRESULT, DrawThemeEdge, E_FAIL,                                                                                  \
      (HTHEME theme, HDC dc, int part, int state, const RECT* rect, UINT edge, UINT flags, RECT* content),             \
      (theme, dc, part, state, rect, edge, flags, content))                                                            \
    X(HRESULT, DrawThemeIcon, E_FAIL,                                                                                  \
      (HTHEME theme, HDC dc, int part, int state, const RECT* rect, HIMAGELIST images, int image),                     \
      (theme, dc, part, state, rect, images, image))                                                                   \
    X(BOOL, IsThemePartDefined, FALSE, (HTHEME theme, int part, int state), (theme, part, state))                      \
    X(BOOL, IsThemeBackgroundPartiallyTransparent, FALSE, (HTHEME theme, int part, int state), (theme, part, state))   \
    X(HRESULT, GetThemeColor, E_FAIL, (HTHEME theme, int part, int state, int prop, COLORREF* color),                  \
      (theme, part, state, prop, color))                                                                               \
    X(HRESULT, GetThemeMetric, E_FAIL, (HTHEME theme, HDC dc, int part, int state, int prop, int* value),              \
      (theme, dc, part, state, prop, value))                                                                           \
    X(HRESULT, GetThemeString, E_FAIL, (HTHEME theme, int part, int state, int prop, LPWSTR buffer, int size),         \
      (theme, part, state, prop, buffer, size))                                                                        \
    X(HRESULT, GetThemeBool, E_FAIL, (HTHEME theme, int part, int state, int prop, BOOL* value),                       \
      (theme, part, state, prop, value))                                                                               \
    X(HRESULT, GetThemeInt, E_FAIL, (HTHEME theme, int part, int state, int prop, int* value),                         \
      (theme, part, state, prop, value))                                                                               \
    X(HRESULT, GetThemeEnumValue, E_FAIL, (HTHEME theme, int part, int state, int prop, int* value),                   \
      (theme, part, state, prop, value))                                                                               \
    X(HRESULT, GetThemePosition, E_FAIL, (HTHEME theme, int part, int state, int prop, POINT* point),                  \
      (theme, part, state, prop, point))                                                                               \
    X(HRESULT, GetThemeFont, E_FAIL, (HTHEME theme, HDC dc, int part, int state, int prop, LOGFONTW* font),            \
      (theme, dc, part, state, prop, font))                                                                            \
    X(HRESULT, GetThemeRect, E_FAIL, (HTHEME theme, int part, int state, int prop, RECT* rect),                        \
      (theme, part, state, prop, rect))                                                                                \
    X(HRESULT, GetThemeMargins, E_FAIL,                                                                                \
      (HTHEME theme, HDC dc, int part, int state, int prop, RECT* rect, MARGINS* margins),                             \
      (theme, dc, part, state, prop, rect, margins))                                                                   \
    X(HRESULT, GetThemeIntList, E_FAIL, (HTHEME theme, int part, int state, int prop, INTLIST* list),                  \
      (theme, part, state, prop, list))                                                                                \
    X(HRESULT, GetThemePropertyOrigin, E_FAIL, (HTHEME theme, int part, int state, int prop, PROPERTYORIGIN* origin),  \
      (theme, part, state, prop, origin))                                                                              \
    X(HRESULT, SetWindowTheme, E_FAIL, (HWND hwnd, LPCWSTR appName, LPCWSTR idList), (hwnd, appName, idList))          \
    X(HRESULT, GetThemeFilename, E_FAIL, (HTHEME theme, int part, int state, int prop, LPWSTR buffer, int size),       \
      (theme, part, state, prop, buffer, size))                                                                        \
    X(COLORREF, GetThemeSysColor, 0xFFFFFF, (HTHEME theme, int colorId), (theme, colorId))                             \
    X(HBRUSH, GetThemeSysColorBrush, nullptr, (HTHEME theme, int colorId), (theme, colorId))                           \
    X(BOOL, GetThemeSysBool, FALSE, (HTHEME theme, int boolId), (theme, boolId))                                       \
    X(int, GetThemeSysSize, 0, (HTHEME theme, int sizeId), (theme, sizeId))                                            \
    X(HRESULT, GetThemeSysFont, E_FAIL, (HTHEME theme, int fontId, LOGFONTW* font), (theme, fontId, font))             \
    X(HRESULT, GetThemeSysString, E_FAIL, (HTHEME theme, int stringId, LPWSTR buffer, int size),                       \
      (theme, stringId, buffer, size))                                                                                 \
    X(HRESULT, GetThemeSysInt, E_FAIL, (HTHEME theme, int intId, int* value), (theme, intId, value))                   \
    X(BOOL, IsThemeActive, FALSE, (), ())                                                                              \
    X(BOOL, IsAppThemed, FALSE, (), ())                                                                                \
    X(HTHEME, GetWindowTheme, nullptr, (HWND hwnd), (hwnd))                                                            \
    X(HRESULT, EnableThemeDialogTexture, E_FAIL, (HWND hwnd, DWORD flags), (hwnd, flags))                              \
    X(BOOL, IsThemeDialogTextureEnabled, FALSE, (HWND hwnd), (hwnd))                                                   \
    X(DWORD, GetThemeAppProperties, 0, (), ())                                                                         \
    X(HRESULT, GetCurrentThemeName, E_FAIL,                                                                            \
      (LPWSTR fileName, int fileNameSize, LPWSTR colorBuffer, int colorSize, LPWSTR sizeBuffer, int sizeSize),         \
      (fileName, fileNameSize, colorBuffer, colorSize, sizeBuffer, sizeSize))                                          \
    X(HRESULT, GetThemeDocumentationProperty, E_FAIL,                                                                  \
      (LPCWSTR themeName, LPCWSTR propertyName, LPWSTR value, int size), (themeName, propertyName, value, size))       \
    X(HRESULT, DrawThemeParentBackground, E_FAIL, (HWND hwnd, HDC dc, RECT * rect), (hwnd, dc, rect))                  \
    X(HRESULT, EnableTheming, E_FAIL, (BOOL enable), (enable))

class FACETTA_EXPORT CThemeLibrary {
public:
    // Loads the theme library by name ("UxTheme.dll" for the process-wide object).
    explicit CThemeLibrary(const wchar_t* libraryName = L"UxTheme.dll");
    ~CThemeLibrary();
    CThemeLibrary(const CThemeLibrary&) = delete;
    CThemeLibrary& operator=(const CThemeLibrary&) = delete;

    // The process-wide object, made during the library's start-up.
    static CThemeLibrary& Instance();
    bool IsLoaded() const { return m_module != nullptr; }

#define FACETTA_DECLARE_THEME_FUNCTION(ret, name, fallback, params, args) ret name params;
    FACETTA_THEME_FUNCTIONS(FACETTA_DECLARE_THEME_FUNCTION)
#undef FACETTA_DECLARE_THEME_FUNCTION
    void SetThemeAppProperties(DWORD flags);

    // Whether controls are drawn themed: common controls exactly 6.0 with one of the shell's
    // own colour schemes, the application themed and the theme library loaded. The decision
    // is made once per process.
    BOOL IsThemed();
    // The decision itself: the common-controls version (0.0 when it could not be asked), the
    // result of the theme-name query and the colour-scheme name it gave.
    static bool ThemedForVersion(DWORD major, DWORD minor, HRESULT nameQuery, const wchar_t* colorScheme);

private:
    // The bound function of a name, or null (the caller then answers its fallback).
    void* Bind(const char* name);

    HMODULE m_module = nullptr;
};
