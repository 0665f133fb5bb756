#pragma once
// The settings window of the VCO speed source: the sensor channel, the scale, the unit of the
// scaled value and the time resolution in milliseconds (a window of samples at the source's rate).

#include "speed-and-resampling/speed-sources/DrehzahlQuelleVCO.h"
#include "speed-and-resampling/ui/speed-sources/DerivedSourceDlg.h"

#include "Dunmere/ui/ClavisCtrl.h"

class VARNOCKUI_EXPORT CDrehzahlQuelleVCODlg : public CDerivedSourceDlg {
public:
    static constexpr UINT kTemplateId = 2025;
    enum : int {
        IdSensor = 1045,
        IdScale = 1068,
        IdRpm = 1115,
        IdHz = 1116,
        IdResolution = 1067
    };

    explicit CDrehzahlQuelleVCODlg(CDrehzahlQuelleVCO& module);

    void TakeModuleValues() override;
    float Milliseconds() const { return m_milliseconds; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    bool Apply() override;

private:
    CDrehzahlQuelleVCO& m_module;
    SVcoSettings m_values;
    int m_signal = -1;
    int m_unit = 0;
    float m_milliseconds = 50.0f;
    CClavisComboBox m_sensor;
};
