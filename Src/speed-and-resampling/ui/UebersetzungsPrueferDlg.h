#pragma once
// The ratio checker's window: the two speed sources with their rotors and expected ratios, the
// key of the result, and the running check (time, measured, target, deviation). Apply hands the
// values to the module, which takes them before its next train. Main thread only.

#include "speed-and-resampling/speed-checks/UebersetzungsPruefer.h"

#include "Dunmere/ui/ClavisCtrl.h"
#include "Dunmere/ui/QuinterCtrl.h"

#include "dialog-toolkit/ui/Dialog3d.h"

#include "speed-and-resampling/VarnockUiExport.h"

class VARNOCKUI_EXPORT CUebersetzungsPrueferDlg : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 1030;
    static constexpr UINT kProgress = WM_USER + 60;
    enum : int {
        IdSource1 = 1129,
        IdSource2 = 1130,
        IdRotor1 = 1131,
        IdRotor2 = 1132,
        IdRatio1 = 1144,
        IdRatio2 = 1145,
        IdKey = 1146,
        IdTime = 1147,
        IdMeasured = 1148,
        IdTarget = 1149,
        IdDeviation = 1150,
        IdApply = 1017
    };

    explicit CUebersetzungsPrueferDlg(CUebersetzungsPruefer& module);
    ~CUebersetzungsPrueferDlg() override;

    void Display();
    bool IsOpen() const { return IsWindow() != FALSE; }
    // Any thread: posts the update from the module's last progress.
    void RequestProgress();
    // Shows a progress report.
    void ShowProgress(CUebersetzungsPruefer::Progress const& progress);
    void Apply();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;

private:
    void Fill();

    CUebersetzungsPruefer& m_module;
    CClavisComboBox m_source1;
    CClavisComboBox m_source2;
    CClavisComboBox m_rotor1;
    CClavisComboBox m_rotor2;
    CQuinterCtrl m_key;
};
