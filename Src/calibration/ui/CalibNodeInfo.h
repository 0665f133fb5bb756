#pragma once
// The channel-information window: the selected channel's figures against the targets of its
// source in a table coloured by the signal checks, next to a reduced time plot and a reduced
// spectrum plot with "Signal" and "Noise" band markers; three panes of a free-standing frame.
// Main thread only.

#include "calibration/CalibrationSpec.h"
#include "calibration/SignalInfo.h"

#include "dialog-toolkit/ui/StandaloneFrame.h"

#include "plot/ui/ScopeView.h"

#include "Sibrant/VisDataVector.h"

#include "calibration/MensorUiExport.h"

class CCalibrator;
class CXListView;

// A plot view whose plot uses the reduced layout.
class MENSORUI_EXPORT CReducedScopeView : public CnScopeView {
    DECLARE_DYNCREATE(CReducedScopeView)
protected:
    CReducedScopeView();
};

class MENSORUI_EXPORT CSplitterFrameWnd : public CStandaloneFrameWnd {
    DECLARE_DYNCREATE(CSplitterFrameWnd)
public:
    // The frame with its splitter; column widths and row heights from the preference sea.
    BOOL CreateSplitFrame(CString const& caption, int rows, int columns, CRuntimeClass* const* classes);
    // The current column widths and row heights into the preference sea, one line each.
    void SaveSplitterSizes();

private:
    CString SizesKey(wchar_t const* suffix) const;
};

class MENSORUI_EXPORT CCalibNodeInfoFrameUser : public CStandaloneFrameUser {
public:
    enum Row : int {
        rowAmplitude = 0,
        rowAmplitudeDb,
        rowFrequency,
        rowNarrowBand,
        rowNarrowBandDb,
        rowAdc,
        rowRelative,
        rowRelativeDb,
        rowSnr,
        rowNoiseFrequency,
        rowDistortion,
        rowOffset,
        rowFactor,
        rowChange,
        rowReference,
        rowDate,
        rowCount
    };
    static constexpr COLORREF kGood = RGB(90, 255, 0);
    static constexpr COLORREF kWarning = RGB(255, 255, 0);
    static constexpr COLORREF kError = RGB(255, 0, 0);

    explicit CCalibNodeInfoFrameUser(CCalibrator& calibrator);
    ~CCalibNodeInfoFrameUser() override;

    void Open();
    bool IsOpen() const { return FrameLebt() && m_frame != nullptr; }
    void SetCaption(CString const& source, CString const& signal);
    void Update();
    void SaveSettings();
    void BeiFrameAbleben() override;

    CSplitterFrameWnd* Frame() const { return IsOpen() ? m_frame : nullptr; }
    CXListView* Table() const { return m_table; }
    CnScopeView* TimePlot() const { return m_timePlot; }
    CnScopeView* SpectrumPlot() const { return m_spectrumPlot; }
    CVisDataVector const& DisplayedSpectrum() const { return m_spectrum; }
    int SpectrumHandle() const { return m_spectrumHandle; }
    int TimeHandle() const { return m_timeHandle; }

private:
    void SetupTable();
    void LoadPlotSettings(bool save);
    void RemoveAllCurves();
    void WriteRow(int row, CString const& value, CString const& target, CString const& unit, COLORREF text,
                  COLORREF back);
    void WriteTable(SSignalInfo const& record, SCalibrationSpec const* source, CMeasuringUnit const& unit,
                    float reference);

    CCalibrator& m_calibrator;
    CSplitterFrameWnd* m_frame = nullptr;
    CXListView* m_table = nullptr;
    CnScopeView* m_timePlot = nullptr;
    CnScopeView* m_spectrumPlot = nullptr;
    int m_timeItem = 0;
    int m_spectrumItem = 0;
    int m_timeHandle = -1;
    int m_spectrumHandle = -1;
    int m_signalMarkerHandle = -1;
    int m_noiseMarkerHandle = -1;
    CVisDataVector m_signalCarrier;
    CVisDataVector m_noiseCarrier;
    CVisDataVector m_spectrum;
};
