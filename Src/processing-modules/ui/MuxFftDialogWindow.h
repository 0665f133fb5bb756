#pragma once

#include "processing-modules/MuxFftModul.h"
#include "processing-modules/ui/ProcModuleDialogWindow.h"

#include "Dunmere/ui/QuinterCtrl.h"

#include "processing-modules/TessilUiExport.h"

// The FFT module's settings window: windowing, resolution, calibration and the result key, over
// the dialog state the module holds.
class TESSILUI_EXPORT CMuxFftDialogWindow : public CProcModuleDialogWindow {
public:
    static constexpr UINT kTemplateId = 2033;
    enum : int {
        IdWindowing = 1225,
        IdResolution = 1226,
        IdCalibration = 1228,
        IdPower = 2060,
        IdKey = 2130,
        IdReceived = 2126
    };

    explicit CMuxFftDialogWindow(CMuxFftDialog& state);
    CQuinterCtrl& KeyControl() { return m_key; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    CString StateTitle() const override { return m_state.DialogTitle(); }
    void Refresh() override;
    void ReadControls() override;
    void StateApply() override { m_state.OnApply(); }
    void StateOk() override { m_state.OnOK(); }
    void StateCancel() override { m_state.OnCancel(); }

private:
    CMuxFftDialog& m_state;
    CQuinterCtrl m_key;
    int m_power = 0;
};
