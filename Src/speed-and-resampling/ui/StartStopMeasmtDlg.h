#pragma once
// The window of the start/stop module: the trigger whose start and stop events start and end the
// measurement, and whether and under which key the measured time is reported. OK hands the
// values to the module. Main thread only.

#include "speed-and-resampling/triggers/StartStopMeasmt.h"

#include "Dunmere/ui/QuinterCtrl.h"

#include "dialog-toolkit/ui/ComboBoxX.h"
#include "dialog-toolkit/ui/Dialog3d.h"

#include "speed-and-resampling/VarnockUiExport.h"

class VARNOCKUI_EXPORT CStartStopMeasmtDlg : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 1025;
    enum : int {
        IdText = 1000,
        IdTrigger = 1129,
        IdReport = 1165,
        IdKey = 1175
    };

    explicit CStartStopMeasmtDlg(CStartStopMeasmt& module);
    ~CStartStopMeasmtDlg() override;

    // Shows the window with the module's values, or refreshes and brings it to the front.
    void Show();
    bool IsOpen() const { return m_open && IsWindow(); }
    CQuinterCtrl& KeyControl() { return m_key; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    void Fill();

    CStartStopMeasmt& m_module;
    SStartStopSettings m_settings;
    bool m_open = false;
    CComboBoxX m_trigger;
    CQuinterCtrl m_key;
};
