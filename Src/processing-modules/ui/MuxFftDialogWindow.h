#pragma once

#include "processing-modules/MuxFftModul.h"
#include "processing-modules/ui/DialogWindowSupport.h"

#include "Dunmere/ui/QuinterCtrl.h"

#include "processing-modules/TessilUiExport.h"

// The FFT module's settings window: windowing, resolution, calibration and the result key, over
// the dialog state the module holds.
class TESSILUI_EXPORT CMuxFftDialogWindow : public tessilui::StateDialogWindow<CMuxFftDialog> {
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
    void Refresh() override;
    void ReadControls() override;

private:
    CQuinterCtrl m_key;
    int m_power = 0;
};
