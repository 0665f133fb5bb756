#pragma once
// The touch panel of a pane: large buttons for the scope functions that otherwise sit in
// context menus and keys (autoscale, absolute x axis, coupled y axes, running spectrogram,
// stairs, freezing, remembering and recalling the scaling). A pane runs it modally on its
// touch request. Main thread only.

#include "platform/ui/Dialog.h"
#include "platform/ui/MFCButton.h"
#include "plot/TraceonExport.h"

class CnScope;
class CnScopeWndBase;

class TRACEON_EXPORT CnTouchPaneDlg : public CDialogEx {
public:
    static constexpr UINT IDD = 208;
    static constexpr UINT BildAus = 210, BildEin = 209;
    enum : UINT {
        IdSkalaMerken = 1003,
        IdAutoscale = 1004,
        IdAbsX = 1136,
        IdGlobalY = 1137,
        IdSpektrogramm = 1138,
        IdSteps = 1139,
        IdWiederherstellen = 1140,
        IdEinfrieren = 1141,
        IdDoppeltipp = 1142
    };

    // For the pane (the parent) and its scope.
    explicit CnTouchPaneDlg(CnScopeWndBase* pane);

    // Runs the panel modally; its result.
    INT_PTR Run();

    BOOL OnInitDialog() override;

    // The check values as last read from or written to the controls.
    int DoppeltippAutoscale() const { return m_doppeltipp; }
    int Eingefroren() const { return m_einfrieren; }
    int Spectrogram() const { return m_spektrogramm; }
    int AbsoluteXAchse() const { return m_absX; }
    int GlobaleYAchse() const { return m_globalY; }
    int Treppen() const { return m_treppen; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnAutoscale();
    void OnDoppeltipp();
    void OnAbsX();
    void OnSpectrogram();
    void OnGlobalY();
    void OnTreppen();
    void OnSkalaMerken();
    void OnWiederherstellen();
    void OnEinfrieren();
    DECLARE_MESSAGE_MAP()

private:
    // The check values from the six check buttons, or into them.
    void Austauschen(bool read);

    CnScope* m_scope;
    CnScopeWndBase* m_pane;
    CMFCButton m_autoscaleKnopf, m_doppeltippKnopf, m_absXKnopf, m_globalYKnopf, m_spektrogrammKnopf, m_treppenKnopf,
        m_einfrierenKnopf;
    CButton m_wiederherstellenKnopf, m_merkenKnopf;
    int m_doppeltipp = 0;
    int m_einfrieren = 0;
    int m_spektrogramm = 0;
    int m_absX = 0;
    int m_globalY = 0;
    int m_treppen = 0;
};
