#pragma once
// The I/O dialog of the process image, as the image sees it: the ranges shown, function or
// byte view and monitor per side, the simulation switches, and the rows of the four lists
// (function and byte list of inputs and outputs) with their item keys. The window library
// shows the rows and reports the user's clicks; without it the rows are still kept.

#include "platform/core/CString.h"

#include <vector>
#include "plc-port/PlexoExport.h"

class CBufferManager;

class PLEXO_EXPORT CBufferManagerDlg {
public:
    struct Row {
        int key = 0;
        CString columns[3];
    };

    CBufferManagerDlg() = default;
    // Destroys the window with the object.
    ~CBufferManagerDlg();
    CBufferManagerDlg(CBufferManagerDlg const&) = delete;
    CBufferManagerDlg& operator=(CBufferManagerDlg const&) = delete;

    // Marks the dialog open and shows its window when the window library is loaded.
    void Open(CBufferManager* manager);
    void OnCancel();
    // The window was destroyed by the user.
    void WindowGone() { m_isOpen = false; }
    bool IsOpen() const { return m_isOpen; }

    void ClearLists(int side);
    int RefreshByteList(int side);
    void SortFunctionLists();
    int SetFunctionRow(float key, wchar_t const* info, wchar_t const* value);

    // The user clicked a row of a function list (side > 0 inputs).
    void ClickFunctionRow(int side, int row);
    // Switching a side's simulation on or off (output with its reset switch).
    void SetSimulation(int side, int on);
    // A side's view changed (0 function view, 1 byte view): both sides' lists are cleared.
    void SetView(int side, int view);
    // Corrects the lower range values as leaving the edit boxes does.
    void RangesEdited(int side);

    std::vector<Row>& FunctionList(int side) { return side > 0 ? m_inFunctions : m_outFunctions; }
    std::vector<Row>& ByteList(int side) { return side > 0 ? m_inBytes : m_outBytes; }

    CBufferManager* m_manager = nullptr;
    float m_inFrom = 1.0f;
    float m_inTo = 10.0f;
    float m_outFrom = 1.0f;
    float m_outTo = 10.0f;
    int m_inView = 0;
    int m_outView = 0;
    int m_inMonitor = 0;
    int m_outMonitor = 0;
    int m_inSimulation = 0;
    int m_outSimulation = 0;
    int m_outResetSim = 0;
    int m_clickedKey = 0;
    CString m_clickedInfo;
    bool m_sortIn = false;
    bool m_sortOut = false;

private:
    bool m_isOpen = false;
    std::vector<Row> m_inFunctions;
    std::vector<Row> m_outFunctions;
    std::vector<Row> m_inBytes;
    std::vector<Row> m_outBytes;
};
