#pragma once
// The gauge window of the control-value display module: an analog gauge filling the window,
// named after the module's source signal, showing the values the module hands to the main thread
// and the range, marks and limits the display commands brought. Main thread only.

#include "speed-and-resampling/control-values/FueGroeAnzeiger.h"

#include "plot/GaugeContainer.h"

#include "dialog-toolkit/Dialog3d.h"

#include "speed-and-resampling/VarnockUiExport.h"

class VARNOCKUI_EXPORT CFueGroeAnzeigerDlg : public CDialog3d {
public:
    // The gauge window's template (shared with the control-value modules' gauge).
    static constexpr UINT kTemplateId = 1019;
    static constexpr int IdGauge = 1173;

    explicit CFueGroeAnzeigerDlg(CFueGroeAnzeiger& module);
    ~CFueGroeAnzeigerDlg() override;

    void Show();
    bool IsOpen() const { return IsWindow() != FALSE; }
    void Value(float value, bool valid);
    // Range (bit 1), lower mark (3), mark (4), lower limit (5) and limit (6) where filled, each
    // switched on by the same bit of the second mask; a filled signal renames the gauge.
    void Settings(FueGroeAnzeigeInfo const& info);
    CAnalogAnzeigeCtrl& Gauge() { return m_gauge; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override { DestroyWindow(); }
    void OnCancel() override { DestroyWindow(); }

private:
    void ShowName();

    CFueGroeAnzeiger& m_module;
    CAnalogAnzeigeCtrl m_gauge;
    float m_value = 0.0f;
    bool m_valid = false;
    FueGroeAnzeigeInfo m_info;
    bool m_haveInfo = false;
};
