#pragma once
// The modeless settings dialog of the fieldbus text port: the stretches, counter modes, board
// and monitor flag behind a "Change settings" box, and a test text sent to the card as a reply
// or handed to the module tree as a command. The dialog keeps its own copy of the values until
// "Apply". Main thread.

#include "io-backends/ui/IoBackendsUiExport.h"

#include "dialog-toolkit/ui/Dialog3d.h"

class CFieldbusPortModule;

class IOBACKENDSUI_EXPORT CFieldbusPortDialog : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 101;
    enum : int {
        IdChangeSettings = 1000,
        IdInputLength = 1001,
        IdOutputLength = 1002,
        IdApply = 1003,
        IdCancel = 1004,
        IdBoard = 1005,
        IdMonitor = 1006,
        IdInputStart = 1007,
        IdOutputStart = 1008,
        IdInputCounter = 1009,
        IdOutputCounter = 1013,
        IdTestText = 1025,
        IdSend = 1026,
        IdReceive = 1027
    };

    explicit CFieldbusPortDialog(CFieldbusPortModule& module);
    ~CFieldbusPortDialog() override;

    // Copies the module's values and shows the window, unless it is open already.
    bool ShowForModule();
    void Close();
    bool SettingsMode() const { return m_settingsMode; }

    int m_board = 0;
    int m_inputStart = 0;
    int m_inputLength = 0;
    int m_inputCounterMode = 0;
    int m_outputStart = 0;
    int m_outputLength = 0;
    int m_outputCounterMode = 0;
    int m_monitor = 0;
    CString m_testText;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override { Close(); }

private:
    void SetSettingsMode(bool on);
    void Apply();

    CFieldbusPortModule& m_module;
    bool m_settingsMode = false;
};

// The dialogs of the cifX and the CIF text port.
class IOBACKENDSUI_EXPORT CCifxPortDialog : public CFieldbusPortDialog {
public:
    using CFieldbusPortDialog::CFieldbusPortDialog;
};

class IOBACKENDSUI_EXPORT CCifPortDialog : public CFieldbusPortDialog {
public:
    using CFieldbusPortDialog::CFieldbusPortDialog;
};

// The dialog the library made for a port module; null while none was made.
IOBACKENDSUI_EXPORT CFieldbusPortDialog* FieldbusPortDialog(CFieldbusPortModule& module);
