#pragma once
// CCalibSourceEditorDlg: the modeless window in which the operator defines the calibration
// sources: creates one under a new name, edits its level, unit, frequency, detection criteria and
// calculation domain, and deletes it. Each new, changed or deleted source goes to the calibrator,
// which keeps it in its calibration document. Main thread only.

#include "calibration/CalibrationSpec.h"

#include "dialog-toolkit/ui/Dialog3d.h"

#include "Sibrant/ui/UnitComboBoxes.h"

#include "platform/ui/ComboBox.h"

#include "calibration/MensorUiExport.h"

class CCalibrator;

class MENSORUI_EXPORT CCalibSourceEditorDlg : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 133;
    enum : int {
        IdNew = 1008,
        IdDelete = 1009,
        IdDcSource = 1010,
        IdLowFrequency = 1012,
        IdAmplitude = 1013,
        IdMinimumAmplitude = 1014,
        IdMinimumSnr = 1017,
        IdMaximumDistortion = 1018,
        IdCalibratorFrequency = 1023,
        IdFrequencyStability = 1024,
        IdDeviationUnit = 1026,
        IdMaximumDeviation = 1027,
        IdApply = 1028,
        IdUnit = 1029,
        IdPrefix = 1030,
        IdTime = 1032,
        IdFrequency = 1033,
        IdAveraging = 1034,
        IdEffective = 1037,
        IdPeak = 1038,
        IdSources = 1040,
        IdAmplitudeStability = 1046
    };

    explicit CCalibSourceEditorDlg(CCalibrator& calibrator, CWnd* parent = nullptr);
    ~CCalibSourceEditorDlg() override;

    // Remembers the calibrator; an open window shows its record again.
    int Init(CCalibrator& calibrator);
    // Shows the window when closed, then fills the source list and shows the record.
    int Open();
    int Close();
    bool IsOpen() const { return m_open && GetSafeHwnd() != nullptr; }
    // The source being edited (an empty name: none chosen).
    SCalibrationSpec const& Record() const { return m_record; }
    void SetRecord(SCalibrationSpec const& record) { m_record = record; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnOK() override;
    void OnCancel() override;

private:
    void FillSourceList();
    void ShowRecord();
    // The record into the members and the controls.
    void CopyRecordToMembers();
    void EnableControls();
    void DisableAll();
    void SelectRecordName();
    void ChooseSource();
    void New();
    bool Apply();
    void Delete();
    void Enable(int id, bool on);
    void EnableApply(bool on) { Enable(IdApply, on); }
    bool Checked(int id) const;

    bool m_open = false;
    CCalibrator* m_calibrator = nullptr;
    SCalibrationSpec m_record;
    float m_amplitude = 1.0f;
    CMeasuringUnit m_unit;
    int m_amplitudeForm = -1;
    float m_calibratorFrequency = 0.0f;
    float m_frequencyStability = 5.0f;
    float m_minimumAmplitude = 0.1f;
    float m_minimumSnr = 30.0f;
    UINT m_averaging = 10;
    int m_domain = -1;
    float m_maximumDistortion = 5.0f;
    float m_maximumDeviation = 3.0f;
    int m_lowFrequency = -1;
    float m_amplitudeStability = 5.0f;
    int m_dcSource = 0;
    CString m_tipText;
    CComboBox m_sources;
    CMeasuringUnitComboBox m_unitList;
    CSiPrefixComboBox m_prefixList;
};
