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
    static constexpr UINT kPictureOff = 210, kPictureOn = 209;
    enum : UINT {
        IdRememberScale = 1003,
        IdAutoscale = 1004,
        IdAbsX = 1136,
        IdGlobalY = 1137,
        IdSpectrogram = 1138,
        IdSteps = 1139,
        IdRestore = 1140,
        IdFreeze = 1141,
        IdDoubleTap = 1142
    };

    // For the pane (the parent) and its scope.
    explicit CnTouchPaneDlg(CnScopeWndBase* pane);

    // Runs the panel modally; its result.
    INT_PTR Run();

    BOOL OnInitDialog() override;

    // The check values as last read from or written to the controls.
    int DoppeltippAutoscale() const { return m_doubleTap; }
    int Eingefroren() const { return m_freeze; }
    int Spectrogram() const { return m_spectrogram; }
    int AbsoluteXAchse() const { return m_absX; }
    int GlobaleYAchse() const { return m_globalY; }
    int Treppen() const { return m_steps; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnAutoscale();
    void OnDoubleTap();
    void OnAbsX();
    void OnSpectrogram();
    void OnGlobalY();
    void OnSteps();
    void OnRememberScale();
    void OnRestore();
    void OnFreeze();
    DECLARE_MESSAGE_MAP()

private:
    // The check values from the six check buttons, or into them.
    void Exchange(bool read);

    CnScope* m_scope;
    CnScopeWndBase* m_pane;
    CMFCButton m_autoscaleButton, m_doubleTapButton, m_absXButton, m_globalYButton, m_spectrogramButton, m_stepsButton,
        m_freezeButton;
    CButton m_restoreButton, m_rememberButton;
    int m_doubleTap = 0;
    int m_freeze = 0;
    int m_spectrogram = 0;
    int m_absX = 0;
    int m_globalY = 0;
    int m_steps = 0;
};
