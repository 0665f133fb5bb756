#pragma once
// The per-byte window of the process image, as the image sees it: the byte's address, title,
// byte-view and function labels of its eight bits, the value last shown, the label mode and the
// monitor switch. ShowValue writes the monitor lines while the window is open. The window
// itself (eight check boxes) is drawn by the window library, which sets IsOpen and reports
// clicks through Click.

#include "platform/core/CString.h"

#include <array>
#include "plc-port/PlexoExport.h"

class CBufferManager;

class PLEXO_EXPORT CParIoDlgBits {
public:
    CParIoDlgBits(CBufferManager* manager, int address) : m_manager(manager), m_address(address) {}
    // Stores the open state and destroys the window with the object.
    ~CParIoDlgBits();
    CParIoDlgBits(CParIoDlgBits const&) = delete;
    CParIoDlgBits& operator=(CParIoDlgBits const&) = delete;

    // Returns whether the shown value changed in an open window.
    bool ShowValue(int value);
    void SetLabelMode(int mode);
    void SetBitName(int bit, CString const& name);
    void SetBitFunction(int bit, CString const& text);
    // The label of check box b in the current mode.
    CString const& Label(int bit) const;
    // Mode 2 stores the open state in the preference sea; other modes return the stored one.
    int DisplayState(int mode);
    // Opens the window: labels and check marks are applied by the next refresh.
    void OpenDialog();
    void Close();
    // The window was destroyed by the user.
    void WindowGone() { m_isOpen = false; }
    // The user set the check boxes to `value`: written into the image at the address.
    void Click(int value);

    int Address() const { return m_address; }
    bool IsOpen() const { return m_isOpen; }
    int Value() const { return m_value; }

    int m_viewMode = -1;
    int m_monitor = 0;
    CString m_title;
    CString m_caption;
    std::array<CString, 8> m_bitNames;
    std::array<CString, 8> m_bitFunctions;

private:
    CBufferManager* m_manager;
    int m_address;
    int m_value = 0;
    bool m_isOpen = false;
};
