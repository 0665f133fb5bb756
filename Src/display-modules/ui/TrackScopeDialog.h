#pragma once
// The track scope's choice dialog: one row per track the parameter tables define for the loaded
// type (filtered by application signal through the signals menu), whose boxes choose the track,
// its limit and its learned mean at once; the averages menu chooses the learn store of the
// means; the name bits, auto x axis and multidimensional tracks go to the module. OK writes the
// module's settings. Modeless; the window goes on OK and Cancel, the object lives with its
// module. Main thread only.

#include "display-modules/track/TrackChoice.h"

#include "dialog-toolkit/ui/Dialog3d.h"
#include "dialog-toolkit/ui/XListCtrl.h"

#include "platform/ui/Controls.h"
#include "platform/ui/MFCMenuButton.h"
#include "platform/ui/Menu.h"

#include <set>
#include <vector>

#include "display-modules/PanoretUiExport.h"

class CTrackScopeModule;

class PANORETUI_EXPORT CTrackScopeDialog : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 1006;
    static constexpr UINT kAveragesMenuId = 1008;
    // The averages menu: the default learn store's item, the others follow by their index.
    static constexpr UINT kMeanStoreCommand = 32784;
    enum : int {
        IdAutoX = 198,
        IdNamingGroup = 1002,
        IdInstrument = 1003,
        IdChannel = 1004,
        IdParameter = 1005,
        IdLocation = 1006,
        IdSensor = 1007,
        IdAverages = 1021,
        IdSignals = 1022,
        IdSourcesGroup = 1023,
        IdMultidim = 1024,
        IdCurvesText = 1025,
        IdTracks = 1086
    };
    static constexpr COLORREF kShownText = RGB(0, 0, 0);
    static constexpr COLORREF kHiddenText = RGB(128, 128, 128);

    explicit CTrackScopeDialog(CTrackScopeModule& module);
    ~CTrackScopeDialog() override;
    CTrackScopeDialog(CTrackScopeDialog const&) = delete;
    CTrackScopeDialog& operator=(CTrackScopeDialog const&) = delete;

    // Brings the open window to the front, else shows it.
    void ShowDialog();
    bool Open() const { return m_created && IsWindow(); }

    // The name bits of the five boxes, and back.
    int NameFlags() const;
    void SetNameFlags(int flags);
    std::set<int> const& SignalChoice() const { return m_signals; }

    CXListCtrl& Tracks() { return m_tracks; }
    CMFCMenuButton& SignalsButton() { return m_signalsButton; }
    CMFCMenuButton& AveragesButton() { return m_averagesButton; }
    // The track of a list row.
    panoret::TrackRow const& Row(int row) const { return m_rows.at(static_cast<size_t>(row)); }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;

private:
    void BuildSignalsMenu();
    void BuildAveragesMenu();
    void FillTrackList();
    void AddTrackRow(panoret::TrackRow const& row);
    void OnTrackChecked(int row, int column);
    void OnSignalsMenu(int signal);
    void OnAveragesMenu(int command);
    void Close();

    CTrackScopeModule& m_module;
    bool m_created = false;
    std::set<int> m_signals;
    int m_instrument = 0, m_channel = 0, m_location = 1, m_parameter = 1, m_sensor = 0;
    int m_autoX = 1;
    int m_multidim = 1;
    // The name bits as the window opened: OK has every entry rebuilt when they changed.
    int m_flagsAtOpen = 12;
    std::vector<panoret::TrackRow> m_rows;
    CXListCtrl m_tracks;
    CMFCMenuButton m_signalsButton;
    CMFCMenuButton m_averagesButton;
    CMenu m_signalsMenu;
    CMenu m_averagesMenu;
};
