#pragma once
// The power unit's dialog "VOSK Power Control": it shows what CVoskPowerCtrlDlg holds and hands
// the user's clicks, spins and the window timer to it. Modeless, main thread.

#include "plc-port/VoskPowerCtrl.h"

#include "dialog-toolkit/ui/Dialog3d.h"
#include "plc-port/PlexoUiExport.h"

class PLEXOUI_EXPORT CVoskPowerCtrlWnd : public CDialog3d {
public:
    enum : int {
        IdComPort = 1004,
        IdComPortSpin = 1005,
        IdConnect = 1006,
        IdReadStatus = 1015,
        IdContinuousRead = 1016,
        IdReadSystemInfo = 1017,
        IdTestMessage = 1018,
        IdSendMessage = 1019,
        IdSystemInfo = 1020,
        IdResonator = 1021,
        IdVoltage = 1022,
        IdCurrent = 1023,
        IdPowerTransfer = 1024,
        IdFrequencySpin = 1026,
        IdDutyCycleSpin = 1027,
        IdSearch = 1028,
        IdPassword = 1029,
        IdUnlock = 1030,
        IdWriteEprom = 1031,
        IdSavedNote = 1033,
        IdAntennaCurrent = 1034,
        IdTemperature = 1035,
        IdFrequency = 1036,
        IdDutyCycle = 1037
    };

    explicit CVoskPowerCtrlWnd(CVoskPowerCtrlDlg& dialog);
    ~CVoskPowerCtrlWnd() override;

    // Shows the window, or brings it forward; false when it could not be made.
    bool Open();
    void Close();
    CVoskPowerCtrlDlg& State() { return m_dialog; }
    // The icon resource the search button shows.
    int SearchIcon() const { return m_searchIcon; }

    // The members into the controls, and the editable controls into the members.
    void ShowMembers();
    void TakeControls();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    static constexpr int kConnectIcon = 172;
    static constexpr int kUnlockIcon = 175;
    void SetButtonIcon(int id, int icon);
    void Enable(int id, bool enable);
    void Clicked(int id);

    CVoskPowerCtrlDlg& m_dialog;
    bool m_showing = false;
    // The icon the search button shows.
    int m_searchIcon = 0;
};

// The window the library made for a power unit's dialog state; null while none was made.
PLEXOUI_EXPORT CVoskPowerCtrlWnd* VoskPowerCtrlWindow(CVoskPowerCtrlDlg& dialog);
