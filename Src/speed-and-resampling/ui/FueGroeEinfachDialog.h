#pragma once
// The gauge window of a control value: an analog gauge filling the window, named after the
// value's application signal and showing the values its owner hands over. In instant-display
// mode the gauge falls back to "no value" 2.5 s after the last value unless a WAV playback runs.
// A double click asks the owner for its settings window; the window is dragged by its body.
// Owners are the control-value modules and the display module. Main thread only.

#include "speed-and-resampling/FueGroeBasis.h"

#include "speed-and-resampling/control-values/GaugeState.h"

#include "Sibrant/FueGroeHop.h"

#include "plot/ui/GaugeContainer.h"

#include "dialog-toolkit/ui/Dialog3d.h"

#include "speed-and-resampling/VarnockUiExport.h"

#include <functional>

class VARNOCKUI_EXPORT CFueGroeEinfachDialog : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 1019;
    static constexpr int IdGauge = 1173;
    static constexpr UINT_PTR kNoValueTimer = 1103;
    static constexpr UINT kNoValueMs = 2500;

    explicit CFueGroeEinfachDialog(CFueGroeBasis& module);
    // An owner that is no control-value module: its title and its settings request.
    CFueGroeEinfachDialog(CString const& title, std::function<void()> settingsRequest);
    ~CFueGroeEinfachDialog() override;

    // Shows the window, or brings it to the front.
    void Show();
    bool IsShown() const { return m_shown && IsWindow() != FALSE; }
    // Name and unit of the gauge from the application signal; -1: the window's title and "-".
    void SetAppSignal(int id);
    void NewValue(float v);
    void NewValues(float v, float minimum, float maximum);
    void NoValue();
    // The module's shown value (kind 0 none, 1 a value, 2 with its range) into the gauge.
    void TakeModuleValue();
    // Range (bit 1), lower mark (3), mark (4), lower limit (5) and limit (6) where filled, each
    // switched on by the same bit of the second mask; a filled signal (bit 0) renames the gauge.
    void ApplyDisplaySettings(FueGroeAnzeigeInfo const& info);
    void SetPlayback(bool running) { m_playback = running; }
    bool Playback() const { return m_playback; }
    CAnalogAnzeigeCtrl& Gauge() { return m_gauge; }
    bool HasValue() const { return m_hasValue; }
    // Open state, pane settings and position for the owner's preferences.
    varnock::GaugeWindowState& State() { return m_state; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override { Close(); }
    void OnCancel() override { Close(); }
    void OnTimer(UINT_PTR id);
    void OnMove(int x, int y);
    DECLARE_MESSAGE_MAP()

private:
    void Close();
    void ShowName();
    void ShowValue();

    class PreferenceState final : public varnock::GaugeWindowState {
    public:
        explicit PreferenceState(CFueGroeEinfachDialog& window) : m_window(window) {}
        bool IsOpen() const override { return m_window.IsShown(); }
        void Open() override { m_window.Show(); }
        void SavePane(CResourceSea* sea, CString const& key) override;
        void LoadPane(CResourceSea* sea, CString const& key) override;
        void SavePosition() override;
        void LoadPosition() override;

    private:
        CFueGroeEinfachDialog& m_window;
    };

    PreferenceState m_state{*this};
    CFueGroeBasis* m_module = nullptr;
    std::function<void()> m_settingsRequest;
    bool m_shown = false;
    bool m_playback = false;
    FueGroeAnzeigeInfo m_info;
    bool m_haveInfo = false;
    int m_appSignal = -1;
    float m_value = 0.0f;
    float m_minimum = 0.0f;
    float m_maximum = 0.0f;
    bool m_range = false;
    bool m_hasValue = false;
    CAnalogAnzeigeCtrl m_gauge;
};
