#pragma once
// The camshaft source's settings window: the sensor and target signals, the pulses per
// camshaft revolution and their pattern, the detection levels and the polarity, with the
// sample statistics and the synchronisation state. A pattern that cannot work is refused.
// Main thread only.

#include "speed-and-resampling/speed-checks/DrehzahlNockenwelle.h"

#include "Dunmere/ui/ClavisCtrl.h"

#include "dialog-toolkit/ui/Dialog3d.h"

#include "speed-and-resampling/VarnockUiExport.h"

class VARNOCKUI_EXPORT CDrehzahlNockenwelleDlg : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 1039;
    enum : int {
        IdSensor = 1130,
        IdTarget = 1129,
        IdPulses = 1227,
        IdPulsesSpin = 1297,
        IdPattern = 1254,
        IdStatus = 1202,
        IdUpper = 1072,
        IdLower = 1071,
        IdMax = 1074,
        IdMin = 1075,
        IdMean = 1076,
        IdStatistics = 1222,
        IdHigh = 1115,
        IdLow = 1116,
        IdApply = 1017
    };

    explicit CDrehzahlNockenwelleDlg(CDrehzahlNockenwelleNp& source);
    ~CDrehzahlNockenwelleDlg() override;

    void Display();
    bool IsOpen() const { return IsWindow() != FALSE; }
    // Status and statistics as the source has them now.
    void Refresh();
    // False (a message, nothing applied) for a pattern that cannot work or unreadable numbers.
    bool Apply();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;

private:
    void Fill();

    CDrehzahlNockenwelleNp& m_source;
    CClavisComboBox m_sensor;
    CClavisComboBox m_target;
};
