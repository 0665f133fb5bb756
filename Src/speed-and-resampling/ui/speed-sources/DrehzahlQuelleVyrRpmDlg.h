#pragma once
// The settings window of the speed source on the box's coded speed channel: the sensor channel,
// the pulses per revolution after the box's divider (or from an order source's base order), the
// additional pulse divider, the processing resolution and the speed export window.

#include "speed-and-resampling/DrehzahlQuelleVyrRpm.h"
#include "speed-and-resampling/ui/speed-sources/DerivedSourceDlg.h"

#include "Dunmere/ui/ClavisCtrl.h"

class VARNOCKUI_EXPORT CDrehzahlQuelleVyrRpmDlg : public CDerivedSourceDlg {
public:
    static constexpr UINT kTemplateId = 1018;
    enum : int {
        IdSensor = 1045,
        IdPulsesLabel = 1079,
        IdPulses = 1080,
        IdOrderSource = 1188,
        IdOrder = 1129,
        IdPulsesPerEntry = 1082,
        IdResolution = 1067,
        IdExport = 1280
    };

    explicit CDrehzahlQuelleVyrRpmDlg(CDrehzahlQuelleVyrRpm& module);

    void TakeModuleValues() override;
    SVyrRpmDialogValues const& Values() const { return m_values; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    bool Apply() override;
    bool OnButton(int id) override;
    bool OnNotify(int id, int code) override;

private:
    // With the order source checked: the pulses from its base order in the module's mode.
    void PulsesFromOrderSource();
    void EnableOrderControls();

    CDrehzahlQuelleVyrRpm& m_module;
    SVyrRpmDialogValues m_values;
    int m_orderCheck = 0;
    CClavisComboBox m_sensor;
    CClavisComboBox m_order;
};
