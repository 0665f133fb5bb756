#pragma once
// CDisplayOptions: the calibrator's modeless options window. Every change goes to the calibrator
// at once (there is no OK button): the check boxes of the main dialog and the general options,
// the value threshold in percent, the spectral view, the analysis rate, the calibration file and
// the report style sheet. Main thread only.

#include "dialog-toolkit/ui/Dialog3d.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/EditBrowse.h"

#include "calibration/MensorUiExport.h"

class CCalibrator;

class MENSORUI_EXPORT CDisplayOptions : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 1003;
    enum : int {
        IdSpecView = 1007,
        IdLogScale = 1013,
        IdThreshold = 1015,
        IdAnalysisRate = 1020,
        IdStyleSheet = 1033,
        IdCalibrationFile = 1034,
        IdAutoInsertRemove = 1035,
        IdShowAllChannels = 1048,
        IdHoldLevels = 1049,
        IdWarnings = 1050
    };

    explicit CDisplayOptions(CCalibrator& calibrator, CWnd* parent = nullptr);
    ~CDisplayOptions() override;

    // Shown and filled from the calibrator; when already open it only comes to the front.
    void Show();
    bool IsShown() const { return m_open && GetSafeHwnd() != nullptr; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override;

private:
    bool ReadFields();
    void OnThresholdChanged();
    void OnAnalysisRateLeft();
    void OnCheckBox(int id);

    bool m_open = false;
    bool m_filling = false;
    CCalibrator* m_calibrator;
    float m_threshold = 0.0f;
    int m_analysisRate = 0;
    int m_showAllChannels = 0;
    int m_holdLevels = 0;
    int m_logScale = 0;
    int m_warnings = 0;
    int m_autoInsertRemove = 0;
    CString m_calibrationFile;
    CString m_styleSheet;
    CComboBox m_specView;
    CMFCEditBrowseCtrl m_calibrationFileEdit;
    CMFCEditBrowseCtrl m_styleSheetEdit;
};
