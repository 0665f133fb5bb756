#pragma once
// The gauge window of a control value: an analog gauge filling the window, named after the
// module's application signal and showing the values the module's display packets bring. In
// instant-display mode the gauge falls back to "no value" 2.5 s after the last value. A double
// click asks the module for its settings window. Main thread only.

#include "speed-and-resampling/FueGroeBasis.h"

#include "plot/GaugeContainer.h"

#include "dialog-toolkit/Dialog3d.h"

#include "speed-and-resampling/VarnockUiExport.h"

class VARNOCKUI_EXPORT CFueGroeEinfachDialog : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 1019;
    static constexpr int IdGauge = 1173;
    static constexpr UINT_PTR kNoValueTimer = 1103;
    static constexpr UINT kNoValueMs = 2500;

    explicit CFueGroeEinfachDialog(CFueGroeBasis& module);
    ~CFueGroeEinfachDialog() override;

    // Shows the window, or brings it to the front.
    void Show();
    bool IsShown() const { return m_shown && IsWindow() != FALSE; }
    // Name and unit of the gauge from the application signal; -1: the window's title and "-".
    void SetAppSignal(int id);
    void NewValue(float v);
    void NewValues(float v, float minimum, float maximum);
    void NoValue();
    // The module's shown value (kind 0 none, 1 a value, 2 with its range) into the gauge.
    void TakeModuleValue();
    CAnalogAnzeigeCtrl& Gauge() { return m_gauge; }
    bool HasValue() const { return m_hasValue; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override { Close(); }
    void OnCancel() override { Close(); }
    void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    void Close();
    void ShowName();
    void ShowValue();

    CFueGroeBasis& m_module;
    bool m_shown = false;
    int m_appSignal = -1;
    float m_value = 0.0f;
    float m_minimum = 0.0f;
    float m_maximum = 0.0f;
    bool m_range = false;
    bool m_hasValue = false;
    CAnalogAnzeigeCtrl m_gauge;
};
