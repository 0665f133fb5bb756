#pragma once
// The power unit on a serial line. CVoskPowerCtrl is the module: it owns the dialog, its
// settings and a context-menu entry. CVoskPowerCtrlDlg is what the dialog holds and does: it
// connects through a serial text container, sends the unit's "cr"/"cw" command lines, takes the
// replies into its display texts, watches for missing replies on the window's timer and
// unlocks EPROM writing with a password. The window that shows it lives in PlexoUi and calls
// InitDialog, the control handlers, OnTimer and WindowDestroyed. Main thread only.
//
// Passwords are kept only as hashes ("SHA256-..."); the unit password, which has to go on the
// line, is kept besides sealed with the master password, so the master password can release it.
// Passwords found in clear in the settings are replaced by these forms when they are read.

#include "plc-port/serial/SerPortContainer.h"

#include "module-framework/LifeCycleClient.h"

#include "platform/core/CString.h"

#include <functional>
#include <memory>
#include "plc-port/PlexoExport.h"

class CVoskPowerCtrl;

class PLEXO_EXPORT CVoskPowerCtrlDlg {
public:
    static constexpr int kTemplateId = 1050;
    static constexpr unsigned int kTimerId = 47;
    static constexpr int kLineBuffer = 255;
    static constexpr int kFoundIcon = 173;
    static constexpr int kNotFoundIcon = 174;

    explicit CVoskPowerCtrlDlg(CVoskPowerCtrl& module);
    ~CVoskPowerCtrlDlg();
    CVoskPowerCtrlDlg(CVoskPowerCtrlDlg const&) = delete;
    CVoskPowerCtrlDlg& operator=(CVoskPowerCtrlDlg const&) = delete;

    // The window was made: creates the container once per window.
    void InitDialog();
    // The window is gone: closes and deletes the container.
    void WindowDestroyed();
    // The window timer's tick.
    void OnTimer();

    // Control handlers; each takes the control's new state.
    void Connect(bool checked);
    void SetContinuousRead(bool checked);
    void ReadSystemInfo();
    void ReadStatus();
    void SetPowerTransfer(bool checked);
    void FrequencySpin(int delta);
    void DutyCycleSpin(int delta);
    void SetSearch(bool checked);
    // Returns whether the box stays checked (a wrong password clears it with a message box).
    bool UnlockEprom(bool checked);
    void WriteEprom();
    void SendMessage();
    // "Done": writes the status figures (the window then closes).
    void Done();
    // The serial settings dialog of the context menu.
    void SerialSettings();

    // A line received from the unit.
    void OnReply(CString const& line);
    void WriteStatusFigures();

    bool PortControlsEnabled() const { return !m_connected; }
    bool ConnectedControlsEnabled() const { return m_connected; }
    bool ConnectEnabled() const { return m_container != nullptr; }
    CSerPortContainer* Container() { return m_container.get(); }
    CVoskPowerCtrl& Module() { return m_module; }

    // Called when the members changed and the controls should show them.
    std::function<void()> Refresh;

    CString m_title;
    bool m_isOpen = false;
    bool m_connected = false;
    int m_timerPeriod = 2000;
    int m_replyCountdown = 0;
    int m_replyTimeout = 2;
    int m_port = 1;
    CString m_settings = L"38400,N,8,1";
    bool m_connect = false;
    int m_monitor = 1;
    CString m_testMessage;
    bool m_powerTransfer = false;
    bool m_continuousRead = false;
    bool m_continuousEnabled = true;
    bool m_readStatusEnabled = true;
    CString m_systemInfo;
    CString m_resonatorState;
    CString m_voltage;
    CString m_current;
    CString m_antennaCurrent = L"(not.supported)";
    CString m_temperature;
    CString m_frequency;
    CString m_dutyCycle;
    bool m_search = false;
    // 0 none, else the icon of the search box.
    int m_searchIcon = 0;
    CString m_searchText;
    CString m_password;
    bool m_unlock = false;
    bool m_writeEnabled = false;
    CString m_savedNote;

private:
    void Send(wchar_t const* line);
    void ClosePort(wchar_t const* format);
    bool HandleReply(CString const& line);

    CVoskPowerCtrl& m_module;
    std::unique_ptr<CSerPortContainer> m_container;
};

class PLEXO_EXPORT CVoskPowerCtrl : public CSpecialModeClient {
    DECLARE_DYNCREATE(CVoskPowerCtrl)
public:
    CVoskPowerCtrl();
    ~CVoskPowerCtrl() override;

    void Create(CString const& name, CModule* parent) override;
    void OnPopupDialog() override;
    int BuildContextMenu(CMenu* menu) override;
    void ProcessContextMenu(int command) override;
    long OnSpecialShutdown() override;
    void Lookup(lookup::mode mode) override;

    // True when the typed text is the unit or the master password; `unitPassword` then holds the
    // unit password to send. False also when the master password was typed but no unit password
    // is known.
    bool CheckPassword(CString const& typed, CString& unitPassword);
    CVoskPowerCtrlDlg& Dialog() { return m_dialog; }
    CString const& UnitPasswordHash() const { return m_unitHash; }
    CString const& MasterPasswordHash() const { return m_masterHash; }
    CString const& SealedUnitPassword() const { return m_unitSealed; }

    // The master password's default, as its hash.
    static CString DefaultMasterPasswordHash();
    // The unit password sealed with the master password, and its opening (empty when the
    // master password does not open it).
    static CString Seal(CString const& unitPassword, CString const& masterPassword);
    static CString Unseal(CString const& sealed, CString const& masterPassword);

private:
    CVoskPowerCtrlDlg m_dialog;
    CString m_unitHash;
    CString m_masterHash;
    CString m_unitSealed;
    // A unit password read in clear from the settings, kept for this run only, until the master
    // password seals it.
    CString m_sessionUnit;
};
