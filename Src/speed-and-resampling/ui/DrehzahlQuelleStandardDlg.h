#pragma once
// The settings window of the pulse-channel speed sources: the sensor channel, the source pulses
// per revolution or the order source that gives them per test step, and for the tooth-gap source
// the application signal of its 0 degree speed signal. It owns the pulse detection window, which
// edits the same settings. Apply hands them to the source, which sends them to its worker as a
// packet. Main thread only.

#include "speed-and-resampling/DrehzahlQuelleStandard.h"
#include "speed-and-resampling/ui/DrehzahlPulsDetektorDlg.h"

#include "Dunmere/ui/ClavisCtrl.h"

#include "platform/ui/ToolTip.h"

#include "dialog-toolkit/ui/Dialog3d.h"

#include "speed-and-resampling/VarnockUiExport.h"

class VARNOCKUI_EXPORT CDrehzahlQuelleStandardDlg : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 1011;
    enum : int {
        IdSensor = 1045,
        IdPulsesLabel = 1079,
        IdPulses = 1080,
        IdOrderSource = 1188,
        IdOrder = 1129,
        IdDetector = 1140,
        IdExport = 1280,
        IdApply = 1017
    };

    explicit CDrehzahlQuelleStandardDlg(CDrehzahlQuelleStandard& owner);
    ~CDrehzahlQuelleStandardDlg() override;

    // Takes the source's values, then shows the window or brings it to the front.
    void Display();
    bool IsShown() const { return m_shown && IsWindow() != FALSE; }
    // The source's current values into the window (also when the worker restarted).
    void TakeModuleValues();
    CDrehzahlPulsDetektorDlg& Detector() { return m_detector; }
    SDrehzahlQuelleSettings const& Values() const { return m_values; }
    bool OrderSourceChecked() const { return m_orderCheck == 1; }
    bool GapMode() const { return m_gapMode; }
    bool TopDeadCentreMode() const { return m_topDeadCentreMode; }
    const CToolTipCtrl& Tooltips() const { return m_tips; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;

private:
    // False when the pulses are too large to be read (message shown, nothing handed over).
    bool Apply();
    void PulsesFromOrderSource();
    void OnOrderSourceClicked();
    void OnOrderChanged();
    void Close();

    CDrehzahlQuelleStandard& m_owner;
    SDrehzahlQuelleSettings m_values;
    CDrehzahlPulsDetektorDlg m_detector;
    bool m_shown = false;
    bool m_gapMode = false;
    bool m_topDeadCentreMode = false;
    CClavisComboBox m_sensor;
    CClavisComboBox m_order;
    CString m_pulsesText;
    int m_orderCheck = 0;
    int m_orderReference = -1;
    CToolTipCtrl m_tips;
};
