#pragma once
// The shift-noise detector's dialog 1004 (a live meter of the source entry, its result and the
// time of it, the sensor, the time constant in ms and the result key whose channel and
// instrument parameter can be edited) and the shifting-noise module's dialog 1002 (the two
// cut-offs). Modeless, main thread only.

#include "evaluation-modules/ShiftNoiseDetector.h"
#include "evaluation-modules/ShiftingNoise.h"

#include "processing-modules/ui/ProcModuleDialogWindow.h"

#include "Dunmere/ui/ClavisCtrl.h"
#include "Dunmere/ui/QuinterCtrl.h"

#include "plot/ui/GaugeContainer.h"

#include "evaluation-modules/OstrelUiExport.h"

class OSTRELUI_EXPORT CSchaltgerauschErfasser2DlgWindow : public CProcModuleDialogWindow {
public:
    static constexpr UINT kTemplateId = 1004;
    enum : int {
        IdSource = 1051,
        IdTime = 1052,
        IdKey = 1053,
        IdMeter = 1054,
        IdResult = 1056,
        IdTimePos = 1057
    };
    explicit CSchaltgerauschErfasser2DlgWindow(CSchaltgerauschErfasser2Dlg& state);
    CAnalogAnzeigeCtrl& Meter() { return m_meter; }
    CClavisComboBox& SourceControl() { return m_source; }
    CQuinterCtrl& KeyControl() { return m_key; }
    // What the module's insert or packet changed.
    void Update(ostrel::DetectorUpdate update);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnMove(int x, int y);
    CString StateTitle() const override { return m_state.title; }
    void Refresh() override;
    void ReadControls() override;
    void StateApply() override;
    void StateOk() override;
    void StateCancel() override { m_state.Cancel(); }
    DECLARE_MESSAGE_MAP()

private:
    void FillLists(CSchaltgerauschErfasser2Dlg::Settings const& settings);
    void NameMeter(int source);
    void ShowMeterValue();
    void ShowValues();
    void OnSourceChanged();

    CSchaltgerauschErfasser2Dlg& m_state;
    CAnalogAnzeigeCtrl m_meter;
    CClavisComboBox m_source;
    CQuinterCtrl m_key;
    // The controls as read by the last ReadControls; false when a field was refused.
    bool m_read = false;
    CSchaltgerauschErfasser2Dlg::Settings m_controls;
};

class OSTRELUI_EXPORT CShiftingNoiseDlgWindow : public CProcModuleDialogWindow {
public:
    static constexpr UINT kTemplateId = 1002;
    enum : int {
        IdHighpass = 1030,
        IdLowpass = 1031
    };
    explicit CShiftingNoiseDlgWindow(CShiftingNoiseDlg& state);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    CString StateTitle() const override { return m_state.Title(); }
    void Refresh() override;
    void StateApply() override {}
    void StateOk() override {}
    void StateCancel() override { m_state.Cancel(); }
    BOOL OnInitDialog() override;

private:
    CShiftingNoiseDlg& m_state;
    UINT m_lowpass = 0;
    UINT m_highpass = 0;
};
