#pragma once
// Window classes made from attributes (class style, cursor, background brush, icon): the same
// attributes always give the same class name, registered on first use. A class that cannot be
// registered throws a CResourceException, which the catcher releases with Delete().

#include "platform/core/Exception.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/PlatformUiExport.h"

// Class styles.
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_DBLCLKS = 0x0008;

class PLATFORMUI_EXPORT CResourceException : public CException {
    DECLARE_DYNAMIC(CResourceException)
public:
    CResourceException() = default;
};

// Throws a new CResourceException.
[[noreturn]] PLATFORMUI_EXPORT void AfxThrowResourceException();

// The name of the class with these attributes ("Afx:..."), registered when it is new. The name
// stays valid for the life of the process.
PLATFORMUI_EXPORT LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr,
                                              HBRUSH hbrBackground = nullptr, HICON hIcon = nullptr);

namespace platform::ui {

// The number of classes registered so far.
PLATFORMUI_EXPORT int RegisteredWindowClassCount();
// For tests of callers: while set, every registration fails.
PLATFORMUI_EXPORT void FailWindowClassRegistrationForTests(bool fail);

}  // namespace platform::ui
