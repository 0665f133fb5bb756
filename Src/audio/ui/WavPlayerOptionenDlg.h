#pragma once
// The wave player's modal options dialog ("Wave Playback Settings"): block size, speed, swap,
// calibration source, automatic test-cycle playback with its overrides and command kinds, and the
// switches that keep learning, archiving, recording and test-stand commands off during a replay.
// Its fields are the module's playback options; OK hands the rest back to the module.

#include "audio/WavPlayer.h"

#include "dialog-toolkit/ui/ComboBoxX.h"
#include "dialog-toolkit/ui/Dialog3d.h"
#include "dialog-toolkit/ui/XListCtrl.h"

#include "platform/ui/GdiClasses.h"
#include "platform/ui/ToolTip.h"

#include "audio/SondrelUiExport.h"

class SONDRELUI_EXPORT CWavPlayerOptionenDlg : public CDialog3d {
public:
    static constexpr unsigned kTemplateId = 205;
    enum : int {
        IdBlockSize = 1067,
        IdSwap = 1119,
        IdAutoPlayback = 1321,
        IdSpeed = 1337,
        IdSpeedLabel = 1338,
        IdCommands = 1342,
        IdTypeText = 1344,
        IdStampText = 1345,
        IdSerialText = 1346,
        IdBenchText = 1347,
        IdType = 1350,
        IdSerial = 1351,
        IdStamp = 1352,
        IdBench = 1353,
        IdNoLearning = 1354,
        IdNoArchive = 1364,
        IdNoRecording = 1365,
        IdLogCues = 1366,
        IdMonitorNotice = 1373,
        IdDirectMonitor = 1385,
        IdNoCommands = 1411,
        IdCalibration = 1434
    };

    explicit CWavPlayerOptionenDlg(CWavPlayerModuleT& module);

    // The module's values and the current file into the fields, before the dialog shows.
    void FillFromFile();
    unsigned BlockFrames() const { return m_blockFrames; }
    int SpeedPosition() const { return m_speed; }
    // The speed label's tooltip: the replay's load while it lags.
    CString const& LoadTip() const { return m_loadTip; }
    CXListCtrl& Commands() { return m_commands; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT kind);
    DECLARE_MESSAGE_MAP()

private:
    void EnableOverrides();
    void UpdateSpeedLabel();
    void FillBlockSizes();
    void SetStampText();

    CWavPlayerModuleT& m_module;
    CComboBoxX m_blockSizes;
    CXListCtrl m_commands;
    CToolTipCtrl m_tips;
    // The background of the monitor notice.
    CBrush m_noticeBrush{RGB(192, 192, 255)};
    bool m_playing = false;
    unsigned m_rate = 50000;
    unsigned m_blockFrames = 4096;
    unsigned m_sourceBlock = 4096;
    int m_speed = 0;
    CString m_speedLabel;
    CString m_loadTip;
    int m_swap = 0;
    bool m_canSwap = false;
    int m_autoPlayback = 0;
    bool m_hasCues = false;
    int m_calibBefore = 1;
    int m_load = 0;
};
