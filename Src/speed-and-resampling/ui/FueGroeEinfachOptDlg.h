#pragma once
// The settings window of a control-value module: its sensor signal, with the calculation and the
// time resolution of a simple control value and the test mode of a simple or an external one.
// Apply hands the signal to the module through the registry of generated signals, so no two
// modules generate the same control value; the other values the module takes with its next
// block. The display module's copy offers the sensor alone. Main thread only.

#include "speed-and-resampling/FueGroeBasis.h"
#include "speed-and-resampling/control-values/FueGroeAnzeiger.h"

#include "Dunmere/ui/ClavisCtrl.h"

#include "dialog-toolkit/ui/Dialog3d.h"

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
    explicit CFueGroeEinfachOptDlg(CFueGroeAnzeiger& display);
    ~CFueGroeEinfachOptDlg() override;

    // Shows the window with the module's signal, or brings it to the front.
    void Show();
    bool IsShown() const { return IsWindow() != FALSE; }
    CClavisComboBox& SensorControl() { return m_sensor; }
    unsigned BlockLength() const { return m_blockLength; }
    // The time-resolution spin: down doubles up to 4096, up halves while above 100.
    static unsigned SpunBlockLength(unsigned length, int delta);
    // The calculations 0 to 4 (standard, absolute value, RMS, RMS in dB, peak) into the combo box.
    static void FillCalculations(CComboBox& combo);
    bool TestModeAvailable() const { return m_testAvailable; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnOK() override;
    void OnCancel() override;

private:
    void TakeModule();
    void EnableControls();
    void ShowResolution();
    // The test flag and value to the module, at once.
    void HandTestValues();
    void Apply();

    // One of the two owners.
    CFueGroeBasis* m_module = nullptr;
    CFueGroeAnzeiger* m_display = nullptr;
    CClavisComboBox m_sensor;
    int m_signal = -1;
    float m_sampleRate = 1.0f;
    // Samples per step; 0 where the module has no steps of its own to set.
    unsigned m_blockLength = 0;
    int m_resolution = 0;
    int m_calculation = 0;
    bool m_hasCalculation = false;
    bool m_testAvailable = false;
    BOOL m_test = FALSE;
    float m_testValue = 0.0f;
    float m_testStep = 1.0f;
};
