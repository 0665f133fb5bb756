#pragma once
// The modeless dialogs of the translator ("SerCmdTranslator"), the UDP port ("UDP Connection")
// and the playback port ("Kommandos aus Datei lesen"). Each shows its module's values, hands the
// user's input to it and, for the translator and the UDP port, notifies it through
// OnDialogNotify. Main thread.

#include "plc-port/FilePortModule.h"
#include "plc-port/SerCmdTranslator.h"
#include "plc-port/UDPModule.h"

#include "dialog-toolkit/ui/Dialog3d.h"
#include "platform/ui/ToolTip.h"
#include "plc-port/PlexoUiExport.h"

// A module's window that can be shown, closed and refilled.
class PLEXOUI_EXPORT CPortModuleWindow : public CDialog3d {
public:
    CPortModuleWindow(UINT templateId, CModule& module);
    ~CPortModuleWindow() override;
    bool Open();
    void Close();
    // The module's values into the controls (only while open).
    virtual void Fill() {}

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override { Close(); }

    CModule& m_module;
};

class PLEXOUI_EXPORT CSerCmdTranslatorDlg : public CPortModuleWindow {
public:
    static constexpr UINT kTemplateId = 157;
    enum : int {
        IdTestText = 1025,
        IdToSpsOutput = 1028,
        IdToDecInput = 1029,
        IdToDecOutput = 1030,
        IdTrace = 1163,
        IdToSpsInput = 1168
    };

    explicit CSerCmdTranslatorDlg(CSerCmdTranslator& translator);
    void Fill() override;

protected:
    void OnOK() override {}
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    CSerCmdTranslator& m_translator;
};

class PLEXOUI_EXPORT CUDPModuleDlg : public CPortModuleWindow {
public:
    static constexpr UINT kTemplateId = 171;
    enum : int {
        IdProxy = 1041,
        IdLocalAddress = 1042,
        IdApply = 1207,
        IdAdapter = 1208,
        IdLocalPort = 1210,
        IdProxyPort = 1211
    };

    explicit CUDPModuleDlg(CUDPModule& udp);
    void Fill() override;
    // The controls into the module, which then reopens; false, with the range message, when a
    // port is no number from 0 to 65535.
    bool Apply();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void ShowAdapterAddress();

    CUDPModule& m_udp;
    UINT m_localPort = 0;
    UINT m_proxyPort = 0;
};

class PLEXOUI_EXPORT CFilePortDlg : public CPortModuleWindow {
public:
    static constexpr UINT kTemplateId = 152;
    static constexpr UINT kSyncTimer = 1;
    enum : int {
        IdChangeSettings = 1000,
        IdFileName = 1001,
        IdApply = 1003,
        IdAbort = 1004,
        IdBrowse = 1011,
        IdEdit = 1012,
        IdHelp = 1013,
        IdTestText = 1025,
        IdSendTest = 1027,
        IdPasses = 1041,
        IdStart = 1052,
        IdPause = 1053,
        IdTrace = 1163,
        IdTime = 1185,
        IdCurrent = 1197,
        IdCycle = 1198
    };

    explicit CFilePortDlg(CFilePortModule& port);
    // Copies the module's file name, trace flag and period into the dialog's values and controls.
    void Fill() override;
    // Counters, current command, switches and enabling as the module holds them.
    void Sync();
    const CToolTipCtrl& Tooltips() const { return m_tips; }

    CString m_fileName;
    int m_trace = 0;
    double m_seconds = 0.0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override {}
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void EnableSettings(bool enable);
    void Browse();

    CFilePortModule& m_port;
    bool m_settingsOpen = false;
    CToolTipCtrl m_tips;
    bool m_startTipPlaying = false;
};

// The window the library made for a translator, UDP or playback module; null while none was made.
PLEXOUI_EXPORT CPortModuleWindow* PortModuleWindow(CModule& module);
