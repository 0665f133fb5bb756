#pragma once
// The pulse detection window of a pulse-channel speed source or of a detector of the
// top-dead-centre generator: trigger levels, divider, gap interpolation, edge, TTL, minimum gating
// time, noise-pulse filter and per-test-step trigger levels; the sample statistics of recent
// blocks and a scope with the last input signal and its pulses. For a source it edits the
// settings of the source's settings window and Apply hands them to the source, which sends them
// to its worker as a packet; for a detector it edits the detector itself (times in ms at the
// given sample rate) and tells its owner: 0 applied, 1 statistics wanted, 2 curves wanted. Main
// thread only.

#include "platform/ui/ToolTip.h"
#include "speed-and-resampling/DrehzahlQuelleStandard.h"

#include "Sibrant/VisDataPolygon.h"
#include "Sibrant/VisDataVector.h"

#include "dialog-toolkit/ui/Dialog3d.h"
#include "dialog-toolkit/ui/XListCtrl.h"

#include "plot/ui/ScopeCtrl.h"

#include "speed-and-resampling/VarnockUiExport.h"

#include <functional>

class VARNOCKUI_EXPORT CDrehzahlPulsDetektorDlg : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 1026;
    enum : int {
        IdLower = 1071,
        IdUpper = 1072,
        IdAskLevels = 1073,
        IdMinimum = 1074,
        IdMaximum = 1075,
        IdMean = 1076,
        IdDeviation = 1077,
        IdSetLevels = 1078,
        IdPerStep = 1301,
        IdSteps = 1300,
        IdDivider = 1065,
        IdDividerSpin = 1066,
        IdGapInterpolation = 1281,
        IdGapFactor = 1254,
        IdShowSignal = 1112,
        IdScope = 1139,
        IdMinGating = 1067,
        IdFalling = 1286,
        IdTtl = 1133,
        IdMinDistance = 1068,
        IdNoiseFilter = 1134,
        IdThreshold = 1135,
        IdThresholdSpin = 1136,
        IdNoiseCountSpin = 1137,
        IdNoiseCount = 1138,
        IdApply = 1017
    };
    // The columns of the per-step list.
    enum : int {
        ColumnStep = 0,
        ColumnLower = 1,
        ColumnUpper = 2,
        ColumnActive = 3
    };

    // Edits `values`, which the owner's settings window shares.
    CDrehzahlPulsDetektorDlg(CDrehzahlQuelleStandard& owner, SDrehzahlQuelleSettings& values);
    // Edits `detector` (not owned); `notify` gets the requests.
    CDrehzahlPulsDetektorDlg(CDzPulsDetektor& detector, float sampleRate, std::function<void(int)> notify);
    void SetSampleRate(float rate) { m_sampleRate = rate > 0.0f ? rate : 50000.0f; }
    ~CDrehzahlPulsDetektorDlg() override;

    // Shows the window, or closes it when it is open.
    void Toggle();
    // Closes the window as Cancel does.
    void CloseWindow();
    bool IsOpen() const { return m_open && IsWindow() != FALSE; }
    // The detector settings from the source.
    void LoadSettings();
    // New trigger levels; an open window keeps what was typed in its other fields.
    void SetLevels(float lower, float upper);
    // Sample statistics of recent blocks (minimum, maximum, mean, deviation), rounded to three
    // digits; enables "Set trigger levels".
    void SetStatistics(float const* levels);
    float const* Statistics() const { return m_statistics; }
    // The source's last input signal and its pulses into the scope.
    void ShowPictures(CVisDataVector const& signal, CVisDataPolygon const& pulses);
    CXListCtrl& Steps() { return m_steps; }
    CnScopeCtrl& Scope() { return m_scope; }
    CString const& ThresholdText() const { return m_thresholdText; }
    const CToolTipCtrl& Tooltips() const { return m_tips; }
    // The icon of the "show signal" button.
    static constexpr UINT kShowSignalIcon = 1017;
    // Draws the signal and pulse curves into the scope.
    static constexpr UINT kRedrawScopeMessage = 1082;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnOK() override;
    void OnCancel() override;

private:
    void Apply();
    void FillSteps();
    void EnableControls();
    void ProposeLevels();
    void ShowThreshold();
    void RedrawScope();
    void DrawCurves();

    CDrehzahlQuelleStandard* m_owner = nullptr;
    CDzPulsDetektor* m_detector = nullptr;
    float m_sampleRate = 50000.0f;
    std::function<void(int)> m_notify;
    SDrehzahlQuelleSettings m_detectorValues;
    SDrehzahlQuelleSettings& m_values;
    bool m_open = false;
    float m_statistics[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    bool m_statisticsArrived = false;
    int m_perStep = 0;
    int m_gapInterpolation = 0;
    int m_falling = 0;
    int m_ttl = 0;
    int m_noiseFilter = 0;
    CString m_thresholdText;
    CVisDataVector m_signal;
    CVisDataPolygon m_pulses;
    int m_signalCurve = -1;
    int m_pulseCurve = -1;
    CXListCtrl m_steps;
    CnScopeCtrl m_scope;
    CToolTipCtrl m_tips;
};
