#pragma once
// CCalibratorDlg: the calibrator's control window. One row per active channel with its live
// level, the target of its source and the new value a run found; the operator chooses the kind of
// calibration, starts and stops runs, picks each channel's source, ticks and edits new values and
// applies them, and opens the source editor, the display options and the report export. The
// calibrator measures, stores and applies; the window only shows and forwards. Main thread only.

#include "module-framework/ui/DialogModule.h"

#include "dialog-toolkit/ui/XListCtrl.h"

#include "platform/ui/ImageList.h"
#include "platform/ui/ProgressCtrl.h"

#include <array>
#include <map>

#include "calibration/MensorUiExport.h"

class CCalibrator;
class CDisplayOptions;

class MENSORUI_EXPORT CCalibratorDlg : public CModuleDialog {
public:
    static constexpr UINT kTemplateId = 132;
    static constexpr unsigned kRows = 32;
    enum : int {
        IdApply = 1007,
        IdOptions = 1012,
        IdOk = 1016,
        IdAcGain = 1017,
        IdZero = 1018,
        IdCalibrate = 1020,
        IdChannelInfo = 1021,
        IdDcGain = 1022,
        IdProgress = 1023,
        IdSources = 1029,
        IdManual = 1031,
        IdExport = 1032,
        IdList = 1035
    };
    enum Column : int {
        colApply = 0,
        colChannel,
        colName,
        colNew,
        colValue,
        colTarget,
        colUnit,
        colSource,
        colLevel
    };

    explicit CCalibratorDlg(CCalibrator& calibrator, CWnd* parent = nullptr);
    ~CCalibratorDlg() override;

    void Display();
    void Refill();
    void UpdateValues(bool force);
    void UpdateRow(int signal, int row);
    void SelectSignal(int signal);
    void SetCalibrating(bool on);
    void UpdateApplyButton();
    // The kind's controls of an open dialog: "Calibrate", the heading, the list.
    void ShowMode();
    void UpdateModeHeading();
    void CalibrateSelection();
    void ApplyCheckedValues();
    void ShowOptions();
    CXListCtrl& List() { return m_list; }
    // Rows whose figures the last UpdateValues looked at.
    unsigned RowsUpdated() const { return m_rowsUpdated; }
    // The calibrator ends: the window withdraws its registrations while the module still lives.
    void Unlink();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;

private:
    void Close();
    void OnListClick(int row);
    void OnCalibrateClicked();
    void OnKindClicked(int kind);
    void OnCheckbox(int row);
    void OnSourceChosen(int row);
    void OnEditEnd(int row);
    void Enable(int id, bool on);
    bool Checked(int id);
    void SetCheck(int id, bool on);
    void SetKindRadio();
    void UpdateCalibrateEnabled();
    CString NewValueText(int signal) const;

    CCalibrator* m_calibrator;
    CImageList m_images;
    CXListCtrl m_list;
    CProgressCtrl m_progress;
    std::map<int, CString> m_sourceNames;
    std::array<float, kRows> m_shownValue{};
    std::array<float, kRows> m_shownLevel{};
    CString m_tipText;
    unsigned m_rowsUpdated = 0;
};
