#pragma once
// The settings window of the zero-pulse marker: the target speed and the zero-pulse source, the
// delay of the 0 degree position and the expected ratio; the status the worker reports, the ratio
// of the two speeds, and a scope with four captured blocks of both pulse sequences.

#include "speed-and-resampling/speed-sources/DrehzahlNullpulsMarker.h"
#include "speed-and-resampling/ui/speed-sources/DerivedSourceDlg.h"

#include "Dunmere/ui/ClavisCtrl.h"

#include "plot/ui/ScopeCtrl.h"

class VARNOCKUI_EXPORT CDrehzahlNullpulsMarkerDlg : public CDerivedSourceDlg {
public:
    static constexpr UINT kTemplateId = 1037;
    enum : int {
        IdTarget = 1046,
        IdSource = 1047,
        IdDelay = 1196,
        IdRatio = 1189,
        IdStatus = 1190,
        IdPercentage = 1287,
        IdCapture = 1195,
        IdScope = 1194
    };

    explicit CDrehzahlNullpulsMarkerDlg(CDrehzahlNullpulsMarker& module);

    void TakeModuleValues() override;
    // Status, percentage and, after a capture, the curves.
    void Update() override;
    CnScopeCtrl& Scope() { return m_scope; }
    // Scope curve numbers of the speed, zero and shifted curves; -1 when not registered.
    int Curve(int which) const { return m_curves[which]; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    bool Apply() override;
    bool OnButton(int id) override;

private:
    void RedrawScope();

    CDrehzahlNullpulsMarker& m_module;
    SMarkerSettings m_values;
    CClavisComboBox m_target;
    CClavisComboBox m_source;
    CString m_status;
    CString m_percentage;
    CnScopeCtrl m_scope;
    CVisDataPolygon m_shown[3];
    int m_curves[3] = {-1, -1, -1};
    int m_captures = 0;
};
