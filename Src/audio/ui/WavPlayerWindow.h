#pragma once
// The window of the wave player ("Wave-Dateien abspielen"): the file path with its browse button
// (several files make a playlist), the last run and the recent files, start, pause, single step
// and winding, the options, progress, the file's channels (names, ids and units editable), loop,
// the counters and the position while paused. Files dropped on it are taken as a playlist. It
// shows the module's state and hands every button to the module. Modeless, main thread only.

#include "audio/WavPlayer.h"

#include "dialog-toolkit/ui/Dialog3d.h"
#include "dialog-toolkit/ui/XEditBrowseCtrl.h"
#include "dialog-toolkit/ui/XListCtrl.h"

#include "platform/ui/DropFiles.h"
#include "platform/ui/MFCButton.h"
#include "platform/ui/MFCMenuButton.h"
#include "platform/ui/Menu.h"
#include "platform/ui/ProgressCtrl.h"
#include "platform/ui/ToolTip.h"

#include <array>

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
    // Command ids of the recent-files menu: 100 for the newest.
    static constexpr UINT kFirstRecent = 100;
    // Icons of the controls.
    enum : UINT {
        IconBrowse = 195,
        IconRecent = 219,
        IconStart = 192,
        IconStop = 190,
        IconPause = 154,
        IconSingleStep = 156,
        IconWindReverse = 210,
        IconWindForward = 209,
        IconGoToEvent = 223,
        IconOptions = 206,
        IconEditor = 225,
        IconLoop = 152,
        IconLoopOn = 214,
        IconMonitor = 220
    };

    explicit CWavPlayerWindow(CWavPlayerModuleT& module);
    ~CWavPlayerWindow() override;

    void Show();
    void Close();
    // The module's state into the controls.
    void Refresh();
    void FillChannels();
    CToolTipCtrl& Tips() { return m_tips; }
    CXEditBrowseCtrl& PathEdit() { return m_path; }
    CMFCMenuButton& RecentButton() { return m_recentButton; }
    CXListCtrl& ChannelList() { return m_channels; }
    HMENU RecentMenu() const { return m_recentMenu.GetSafeHmenu(); }
    // The cue-point menu of the go-to button, shown at the button; the chosen id or 0.
    UINT ChooseEvent();
    // The tooltip text of the last-run button, as its callback gives it.
    CString const& LastRunTip();

    // The column texts of one channel: number, name, signal ids, unit, signal type.
    static std::array<CString, 5> ChannelTexts(unsigned channel, AudioFile::CAudioChannelProps const& props);

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnOK() override { Close(); }
    void OnCancel() override { Close(); }

private:
    // The browse edit starts its dialog in the player's folder.
    class CPathEdit : public CXEditBrowseCtrl {
    public:
        explicit CPathEdit(CWavPlayerModuleT& module) : m_module(module) {}
        void OnBrowse() override;

    private:
        CWavPlayerModuleT& m_module;
    };

    void UpdateControls();
    void SetUpButtons();
    void SetUpTips();
    void SetUpLayout();
    void RebuildRecentMenu();
    void ShowPosition();
    void ShowPath();
    void OnBrowseCompleted();
    void OnDropFiles(HDROP drop);
    void OnRecentButton();
    void OnCellEdited(int row, int column);
    void OnChannelDoubleClick(int row);

    CWavPlayerModuleT& m_module;
    CPathEdit m_path;
    CXListCtrl m_channels;
    CProgressCtrl m_progress;
    CToolTipCtrl m_tips;
    CMFCMenuButton m_recentButton;
    CMenu m_recentMenu;
    std::array<CMFCButton, 10> m_buttons;
    CString m_lastRunTip;
    // The module's reload count the list was filled at.
    unsigned m_filledAt = ~0u;
    // The module's path the field was last set to.
    CString m_shownPath;
};
