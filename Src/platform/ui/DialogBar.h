#pragma once
// A dialog bar: a control bar made from a dialog template. Its controls report to the bar; what
// the bar's own message map does not take (commands, notifications) goes on to its owner, by
// default the frame, so the frame handles the clicks. Its push buttons follow the commands'
// user-interface state of the frame (disabled while nobody handles them). With CBRS_TOOLTIPS a
// control shows the tool tip of its id's string (after the '\n'), with CBRS_FLYBY the pointer over
// a control puts the string's status text into the frame's status bar.

#include "platform/ui/ControlBar.h"
#include "platform/ui/PlatformUiExport.h"

class PLATFORMUI_EXPORT CDialogBar : public CControlBar {
    DECLARE_DYNAMIC(CDialogBar)
public:
    CDialogBar();
    ~CDialogBar() override;

    // The bar from template nIDTemplate (a child whatever the template says), with the
    // control-bar styles of nStyle (CBRS_TOP, ...) and the window id nID; joins the parent
    // frame's bars. FALSE when the template is unknown or a control cannot be made.
    virtual BOOL Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID);
    virtual BOOL Create(CWnd* pParentWnd, LPCTSTR lpszTemplateName, UINT nStyle, UINT nID);

    // The template's size, stretched along the bar's side to the frame's length when asked.
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void SetPaneStyle(DWORD dwNewStyle) override;
    // The control under the pointer as the fly-by saw it last (0: none).
    UINT FlyByControl() const { return m_flyBy; }
    // The pointer entered a control (its id) or left the controls (0): the frame shows the
    // control's status text or its idle text.
    void ControlUnderPointer(UINT id);

    // The template's size in pixels.
    CSize m_sizeDefault{0, 0};

private:
    void ApplyControlTips();
    UINT m_flyBy = 0;
    bool m_watching = false;
};
