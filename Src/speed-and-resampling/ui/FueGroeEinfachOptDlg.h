#pragma once
// The settings window of a control-value module: its sensor signal, with the calculation, the
// time resolution and the test mode where the module offers them. Apply hands the signal to the
// module, which takes it through the registry of generated signals, so no two modules generate
// the same control value. Main thread only.

#include "speed-and-resampling/FueGroeBasis.h"

#include "Dunmere/ClavisCtrl.h"

#include "dialog-toolkit/Dialog3d.h"

#include "speed-and-resampling/VarnockUiExport.h"

class VARNOCKUI_EXPORT CFueGroeEinfachOptDlg : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 1020;
    enum : int {
        IdSensor = 1121,
        IdCalculation = 1123,
        IdResolution = 1176,
        IdResolutionSpin = 1177,
        IdTestGroup = 1285,
        IdTest = 1166,
        IdTestValue = 1167,
        IdSet = 1168,
        IdTestStep = 1169,
        IdTestSpin = 1170,
        IdApply = 1017
    };

    explicit CFueGroeEinfachOptDlg(CFueGroeBasis& module);
    ~CFueGroeEinfachOptDlg() override;

    // Shows the window with the module's signal, or brings it to the front.
    void Show();
    bool IsShown() const { return IsWindow() != FALSE; }
    CClavisComboBox& SensorControl() { return m_sensor; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;

private:
    void Apply();

    CFueGroeBasis& m_module;
    CClavisComboBox m_sensor;
};
