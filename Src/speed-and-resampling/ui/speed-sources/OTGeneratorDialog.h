#pragma once
// The window "OT-Generator": crankshaft, camshaft and target signal, the pulses per revolution of
// both shafts with a pulse detection window for each shaft's detector, the levels and the width
// and offset of the generated pulses, and the crankshaft speed on a gauge, whose settings stay in
// the preferences under the module's name.

#include "speed-and-resampling/speed-sources/OTGenerator.h"
#include "speed-and-resampling/ui/DrehzahlPulsDetektorDlg.h"
#include "speed-and-resampling/ui/speed-sources/DerivedSourceDlg.h"

#include "Dunmere/ui/ClavisCtrl.h"

#include "plot/ui/GaugeContainer.h"

class VARNOCKUI_EXPORT COTGeneratorDialog : public CDerivedSourceDlg {
public:
    static constexpr UINT kTemplateId = 1041;
    enum : int {
        IdCrank = 1129,
        IdCam = 1130,
        IdTarget = 1131,
        IdGauge = 1277,
        IdCrankPulses = 1254,
        IdCrankDetector = 1264,
        IdCamPulses = 1227,
        IdCamDetector = 1267,
        IdMethod = 1278,
        IdLow = 1269,
        IdHigh = 1270,
        IdWidth = 1273,
        IdOffset = 1275
    };

    explicit COTGeneratorDialog(COTGenerator& module);

    void TakeModuleValues() override;
    // The crankshaft speed for the gauge.
    void Update() override;
    CAnalogAnzeigeCtrl& Gauge() { return m_gauge; }
    // A new test object: the lists are filled again and the gauge names the crankshaft signal.
    void Refill();
    // The pulse detection windows: 1 the crankshaft's, 2 the camshaft's.
    CDrehzahlPulsDetektorDlg& DetectorWindow(int detector) { return detector == 2 ? m_camWindow : m_crankWindow; }
    SOTGeneratorSettings const& Values() const { return m_values; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    bool Apply() override;
    bool OnButton(int id) override;
    void OnOK() override;
    void OnCancel() override;

private:
    void NameGauge();
    // A detector window's request: 0 its detector changed, 1 statistics, 2 curves.
    void OnDetector(int code);
    void CloseDetectors();
    void SaveGauge();

    COTGenerator& m_module;
    SOTGeneratorSettings m_values;
    CClavisComboBox m_crank;
    CClavisComboBox m_cam;
    CClavisComboBox m_target;
    CAnalogAnzeigeCtrl m_gauge;
    CDrehzahlPulsDetektorDlg m_crankWindow;
    CDrehzahlPulsDetektorDlg m_camWindow;
    unsigned m_statisticsSeen[2] = {0, 0};
    unsigned m_curvesSeen[2] = {0, 0};
};
