#pragma once
// The window of the wave player ("Wave-Dateien abspielen"): the file path, start, pause, single
// step and winding, the options, progress, the file's channels, loop and the counters. It shows
// the module's state and hands every button to the module. Modeless, main thread only.

#include "audio/WavPlayer.h"

#include "dialog-toolkit/Dialog3d.h"

#include "platform/ui/ListCtrl.h"
#include "platform/ui/ProgressCtrl.h"
#include "platform/ui/ToolTip.h"

#include "audio/SondrelUiExport.h"

class SONDRELUI_EXPORT CWavPlayerWindow : public CDialog3d {
public:
    static constexpr unsigned kTemplateId = 150;
    enum : int {
        IdPath = 1000,
        IdStart = 1072,
        IdPause = 1117,
        IdSingleStep = 1118,
        IdWindForward = 1119,
        IdWindReverse = 1120,
        IdOptions = 1336,
        IdProgress = 1347,
        IdChannels = 1173,
        IdEditor = 1112,
        IdLoop = 1113,
        IdCycles = 1367,
        IdPlaylist = 1379,
        IdMonitor = 1114,
        IdPosition = 1380,
        IdLastRun = 1409,
        IdGoToEvent = 1410
    };

    explicit CWavPlayerWindow(CWavPlayerModuleT& module);
    ~CWavPlayerWindow() override;

    void Show();
    void Close();
    // The module's state into the controls.
    void Refresh();
    void FillChannels();
    CToolTipCtrl& Tips() { return m_tips; }
    // The cue-point menu of the go-to button, shown at the button; the chosen id or 0.
    UINT ChooseEvent();

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // A double click on a channel shows its properties, read-only.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnOK() override { Close(); }
    void OnCancel() override { Close(); }

private:
    void UpdateControls();

    CWavPlayerModuleT& m_module;
    CListCtrl m_channels;
    CProgressCtrl m_progress;
    CToolTipCtrl m_tips;
};
