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

    // A button at the end of the bar that sends iCustomizeCmd (tooltip strCustomizeText);
    // disabled: no such button. Moving buttons with the Alt key is not offered by this bar.
    void EnableCustomizeButton(BOOL bEnable, UINT iCustomizeCmd, const CString& strCustomizeText,
                               BOOL bQuickCustomize = TRUE);
    BOOL HasCustomizeButton() const { return m_hasCustomize ? TRUE : FALSE; }
    UINT GetCustomizeCommand() const { return m_customize.id; }
    CString GetCustomizeText() const { return m_customize.text; }
    // A bar the user made (in the customisation dialog); only those may be renamed or deleted.
    virtual BOOL IsUserDefined() const { return m_bUserDefined; }
    void SetUserDefined(BOOL bUserDefined) { m_bUserDefined = bUserDefined; }
    // A command's button inserted before iInsertAt (-1 or past the end: at the end); its image
    // is taken from hIcon when the bar keeps its own images, else the button shows lpszText.
    // The index of the new button, -1 for a locked bar or command 0.
    int InsertCommandButton(UINT nID, int iInsertAt, HICON hIcon, LPCTSTR lpszText);
    // The buttons as LoadToolBar made them; FALSE when the bar was not loaded from a template.
    BOOL RestoreOriginalState();

protected:
    CString ButtonToolTip(int nIndex) const override;
    BOOL m_bRouteCommandsViaFrame = TRUE;
    BOOL m_bLocked = FALSE;
    BOOL m_bUserDefined = FALSE;
    std::vector<Button> m_originalButtons;
    bool m_loaded = false;
    CImageList m_hotImages;
    std::vector<std::unique_ptr<CMFCToolBarButton>> m_buttonObjects;
};
