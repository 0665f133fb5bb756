#pragma once
// The settings window of a scaled control value: the sensor signal, calculation, time
// resolution and test mode of the simple control value, the offset, factor and absolute value,
// the rotor ratio of the test step and the generated signal. Apply hands the settings to the
// module, which takes them with its next block. Main thread only.

#include "speed-and-resampling/control-values/FueGroeSkaliert.h"

#include "Dunmere/ui/ClavisCtrl.h"

#include "dialog-toolkit/ui/Dialog3d.h"

#include "speed-and-resampling/VarnockUiExport.h"

class VARNOCKUI_EXPORT CFueGroeSkaliertDlg : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 2027;
    enum : int {
        IdSensor = 1121,
        IdCalculation = 1124,
        IdResolution = 1176,
        IdResolutionSpin = 1177,
        IdTest = 1166,
        IdTestValue = 1167,
        IdSet = 1168,
        IdTestStep = 1169,
        IdTestSpin = 1170,
        IdOffset = 1208,
        IdFactor = 1209,
        IdAbsolute = 1291,
        IdUseRatio = 1210,
        IdRealLabel = 1211,
        IdRealRotor = 1046,
        IdDestinationLabel = 1212,
        IdDestinationRotor = 1047,
        IdRatioLabel = 1213,
        IdRatio = 1019,
        IdOutput = 1123,
        IdApply = 1017
    };

    explicit CFueGroeSkaliertDlg(CFueGroeSkaliert& module);
    ~CFueGroeSkaliertDlg() override;

    // Shows the window with the module's settings, or brings it to the front.
    void Show();
    bool IsShown() const { return IsWindow() != FALSE; }
    // The ratio of the module's last test step.
    void ShowRatio(float ratio);
    unsigned BlockLength() const { return m_blockLength; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnOK() override;
    void OnCancel() override;

private:
    void TakeModule();
    void Apply();
    void EnableControls();
    void ShowResolution();
    void HandTestValues();

    CFueGroeSkaliert& m_module;
    CClavisComboBox m_sensor;
    CClavisComboBox m_realRotor;
    CClavisComboBox m_destinationRotor;
    CClavisComboBox m_output;
    SFueGroeEinfachSettings m_simple;
    SFueGroeSkaliertSettings m_scaling;
    unsigned m_blockLength = 0;
    float m_sampleRate = 1.0f;
    int m_resolution = 0;
    int m_calculation = 0;
    BOOL m_test = FALSE;
    float m_testValue = 0.0f;
    float m_testStep = 1.0f;
    float m_offset = 0.0f;
    float m_factor = 1.0f;
    BOOL m_absolute = FALSE;
    BOOL m_useRatio = FALSE;
    float m_ratio = 1.0f;
};
