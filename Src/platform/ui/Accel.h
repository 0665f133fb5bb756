#pragma once
// Keyboard accelerators: tables of key -> command, declared in C++ (in place of accelerator
// resources) or made at run time, and their translation of key messages into WM_COMMAND.

#include "platform/core/Resources.h"
#include "platform/core/Wnd.h"

#include <vector>
#include "platform/ui/PlatformUiExport.h"

struct HACCEL__;
using HACCEL = HACCEL__*;

// ACCEL::fVirt flags.
constexpr BYTE FVIRTKEY = 0x01;  // key is a virtual-key code, else a character
constexpr BYTE FNOINVERT = 0x02;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;

struct PLATFORMUI_EXPORT ACCEL {
    BYTE fVirt;
    WORD key;
    WORD cmd;
};
using LPACCEL = ACCEL*;

// A new table of the entries (null when cAccel < 1 or lpaccl is null).
PLATFORMUI_EXPORT HACCEL CreateAcceleratorTableW(LPACCEL lpaccl, int cAccel);
inline HACCEL CreateAcceleratorTable(LPACCEL lpaccl, int cAccel) { return CreateAcceleratorTableW(lpaccl, cAccel); }
PLATFORMUI_EXPORT BOOL DestroyAcceleratorTable(HACCEL hAccel);
// Copies up to cAccelEntries entries; with a null buffer, returns the number of entries.
PLATFORMUI_EXPORT int CopyAcceleratorTableW(HACCEL hAccelSrc, LPACCEL lpAccelDst, int cAccelEntries);
inline int CopyAcceleratorTable(HACCEL h, LPACCEL a, int n) { return CopyAcceleratorTableW(h, a, n); }
// A new table from the registered table of the id (the module hInstance first); the caller
// frees it with DestroyAcceleratorTable. Null when no table has the id.
PLATFORMUI_EXPORT HACCEL LoadAcceleratorsW(HINSTANCE hInstance, LPCWSTR lpTableName);
inline HACCEL LoadAccelerators(HINSTANCE h, LPCWSTR n) { return LoadAcceleratorsW(h, n); }
// A key-down (virtual-key entries, exact Shift/Ctrl/Alt state) or character message (character
// entries) matching an entry sends WM_COMMAND (command id, 1 in the high word) to hWnd and
// returns nonzero; 0 otherwise.
PLATFORMUI_EXPORT int TranslateAcceleratorW(HWND hWnd, HACCEL hAccTable, LPMSG lpMsg);
inline int TranslateAccelerator(HWND h, HACCEL a, LPMSG m) { return TranslateAcceleratorW(h, a, m); }

namespace platform::ui {
// Registers an accelerator table under an id for the module that holds `entries`; the entries
// are copied.
class PLATFORMUI_EXPORT AcceleratorTableRegistration {
public:
    AcceleratorTableRegistration(UINT id, const std::vector<ACCEL>& entries);
    ~AcceleratorTableRegistration();
    AcceleratorTableRegistration(const AcceleratorTableRegistration&) = delete;
    AcceleratorTableRegistration& operator=(const AcceleratorTableRegistration&) = delete;

private:
    HINSTANCE m_module;
    UINT m_id;
};
}  // namespace platform::ui
