#pragma once
// The hook through which the library's window library (PlexoUi) opens the windows of the
// windowless ports: the power unit's dialog, the serial settings dialog and the entries of the
// modules' context menus. PlexoUi registers its implementation when it loads. Without one, a call
// that would open a window reports on the output window and does nothing. Main thread only.

#include "platform/core/CString.h"

#include "plc-port/PlexoExport.h"

class CBufferManagerDlg;
class CCmdUI;
class CMenu;
class CModule;
class CParIoDlgBits;
class CSerPortMfcModule;
class CSerPortModule;
class CVoskPowerCtrlDlg;

namespace plexo {

class CSerPortTestPage;

// The values of the serial port settings dialog; the owner fills them before the modal run and
// reads them after OK.
struct SerPortSettingsValues {
    int handshaking = 1;
    int port = 0;
    CString settings;
    int appendNewline = 0;
    int binary = 0;
    int monitor = 0;
    int stxEtx = 0;
    int allChars = 0;
    // Disables the "STX / ETX" check box.
    int disableStxEtx = 0;
};

class PLEXO_EXPORT PlexoWindows {
public:
    virtual ~PlexoWindows() = default;

    // Shows the power unit's dialog, or brings it forward; false when the window could not be made.
    virtual bool OpenVoskPowerCtrl(CVoskPowerCtrlDlg& dialog) = 0;
    // Destroys the power unit's window when it exists.
    virtual void CloseVoskPowerCtrl(CVoskPowerCtrlDlg& dialog) = 0;
    // Runs the serial port settings dialog modally; true on OK.
    virtual bool RunSerPortSettings(SerPortSettingsValues& values) = 0;

    // The process image's I/O dialog and its per-byte windows: shown (or brought forward) and
    // destroyed; the windows show what the objects hold.
    virtual bool OpenBufferManager(CBufferManagerDlg& dialog) = 0;
    virtual void CloseBufferManager(CBufferManagerDlg& dialog) = 0;
    virtual bool OpenParIoBits(CParIoDlgBits& window) = 0;
    virtual void CloseParIoBits(CParIoDlgBits& window) = 0;
    // The serial text port's port dialog (modeless; its test text is the module's PortDialogText).
    virtual bool OpenSerPortDialog(CSerPortModule& module) = 0;
    virtual void CloseSerPortDialog(CSerPortModule& module) = 0;
    virtual bool SerPortDialogOpen(CSerPortModule& module) = 0;
    // The test page shared by the ports (its IsOpen flag follows the window).
    virtual bool OpenTestPage(CSerPortTestPage& page) = 0;
    virtual void CloseTestPage(CSerPortTestPage& page) = 0;
    // The settings dialog of the worker-thread serial port (modeless), and its refilling from the
    // module after the settings were read.
    virtual bool OpenSerPortMfcDialog(CSerPortMfcModule& module) = 0;
    virtual void CloseSerPortMfcDialog(CSerPortMfcModule& module) = 0;
    virtual void RefillSerPortMfcDialog(CSerPortMfcModule& module) = 0;

    // The settings or control dialog of the translator, the playback port and the UDP port
    // (modeless): shown or brought forward, destroyed, asked whether open, refilled from the module.
    virtual bool OpenModuleWindow(CModule& module) = 0;
    virtual void CloseModuleWindow(CModule& module) = 0;
    virtual bool ModuleWindowOpen(CModule& module) = 0;
    virtual void RefreshModuleWindow(CModule& module) = 0;

    // The view of a module tree of its own (the I/O module tree).
    virtual void OpenModuleTreeView(CModule* root, CString const& title) = 0;
    // The check mark of a user-interface command.
    virtual void SetCommandCheck(CCmdUI* ui, bool checked) = 0;

    // Context-menu entries: the identifier of the menu's first item, its entry count, and an
    // entry inserted at a position (-1 appends).
    virtual unsigned int MenuBase(CMenu* menu) = 0;
    virtual int MenuCount(CMenu* menu) = 0;
    virtual void InsertMenuEntry(CMenu* menu, int position, unsigned int id, CString const& text, bool greyed) = 0;
    // The menu's first entry (the framework's placeholder) takes a new text and identifier.
    virtual void ReplaceFirstMenuEntry(CMenu* menu, unsigned int id, CString const& text) = 0;
};

// Registers the implementation (null removes it).
PLEXO_EXPORT void RegisterPlexoWindows(PlexoWindows* windows);
PLEXO_EXPORT PlexoWindows* GetPlexoWindows();
// The registered implementation, or null after reporting that `what` needs the window library.
PLEXO_EXPORT PlexoWindows* PlexoWindowsOrReport(wchar_t const* what);
// The serial ports' menu: the first entry becomes "Settings" (first identifier + 1), "Test..."
// (+ 2) is appended; returns 1, or 0 without the window library.
PLEXO_EXPORT int SettingsAndTestMenu(CMenu* menu, wchar_t const* what);

}  // namespace plexo
