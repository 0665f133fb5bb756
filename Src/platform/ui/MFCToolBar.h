#pragma once
// The feature pack's toolbar: loaded from a template with cold and hot images, commands routed
// through the frame or to the owner, tooltips of its own.

#include "platform/ui/MFCToolBarButton.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/PlatformUiExport.h"

#include <memory>
#include <vector>

class PLATFORMUI_EXPORT CMFCToolBar : public CToolBar {
    DECLARE_DYNAMIC(CMFCToolBar)
public:
    CMFCToolBar();
    ~CMFCToolBar() override;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = AFX_DEFAULT_TOOLBAR_STYLE, UINT nID = AFX_IDW_TOOLBAR);
    // The template's buttons; images from the bitmap uiColdResID (else the template's id),
    // hot images from uiHotResID. A locked bar cannot be customised.
    BOOL LoadToolBar(UINT uiResID, UINT uiColdResID = 0, UINT uiMenuResID = 0, BOOL bLocked = FALSE,
                     UINT uiDisabledResID = 0, UINT uiMenuDisabledResID = 0, UINT uiHotResID = 0);
    // Commands go to the owner instead of through the frame when FALSE.
    void SetRouteCommandsViaFrame(BOOL bValue) { m_bRouteCommandsViaFrame = bValue; }
    BOOL GetRouteCommandsViaFrame() const { return m_bRouteCommandsViaFrame; }
    BOOL IsLocked() const { return m_bLocked; }
    virtual BOOL AllowShowOnList() const { return TRUE; }
    // The tooltip of a button; FALSE keeps the default (the command's string).
    virtual BOOL OnUserToolTip(CMFCToolBarButton* pButton, CString& strTTText) const;
    // The tooltip the bar shows for a button (through OnUserToolTip).
    CString ToolTipOf(int nIndex) const;
    CMFCToolBarButton* GetButton(int nIndex);

protected:
    CString ButtonToolTip(int nIndex) const override;
    BOOL m_bRouteCommandsViaFrame = TRUE;
    BOOL m_bLocked = FALSE;
    CImageList m_hotImages;
    std::vector<std::unique_ptr<CMFCToolBarButton>> m_buttonObjects;
};
