#pragma once
// The settings window of the test speed source: the generated signal, and a fixed speed or a ramp
// with its limits, acceleration and direction (rpm in the window, Hz in the module), or off.

#include "speed-and-resampling/speed-sources/DrehzahlQuelleTester.h"
#include "speed-and-resampling/ui/speed-sources/DerivedSourceDlg.h"

#include "Dunmere/ui/ClavisCtrl.h"

class VARNOCKUI_EXPORT CDrehzahlQuelleTesterDlg : public CDerivedSourceDlg {
public:
    static constexpr UINT kTemplateId = 1005;
    enum : int {
        IdSignal = 1045,
        IdFixed = 1022,
        IdRamp = 1023,
        IdOff = 1029,
        IdFixedSpeed = 1024,
        IdRampStart = 1025,
        IdRampEnd = 1026,
        IdAcceleration = 1027,
        IdUp = 1115,
        IdDown = 1116,
        IdUpDown = 1117,
        IdRestart = 1153
    };

    explicit CDrehzahlQuelleTesterDlg(CDrehzahlQuelleTester& module);

    void TakeModuleValues() override;
    int Signal() const { return m_signal; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    bool Apply() override;
    bool OnButton(int id) override;

private:
    void UpdateStates();

    CDrehzahlQuelleTester& m_module;
    CClavisComboBox m_signalCombo;
    int m_signal = -1;
    int m_fixed = 1000;
    int m_mode = 2;
    int m_acceleration = 10;
    int m_start = 500;
    int m_end = 3500;
    int m_direction = 0;
};
