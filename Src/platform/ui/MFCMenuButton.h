#pragma once
// CMFCMenuButton: a push button that opens a popup menu under itself when clicked. The id of the
// chosen command is kept in m_nMenuResult (0 when the menu was dismissed or there is none), and
// the parent hears BN_CLICKED after the menu closed. The menu stays the caller's.

#include "platform/ui/MFCButton.h"
#include "platform/ui/PlatformUiExport.h"

class PLATFORMUI_EXPORT CMFCMenuButton : public CMFCButton {
    DECLARE_DYNAMIC(CMFCMenuButton)
public:
    CMFCMenuButton() = default;
    ~CMFCMenuButton() override;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    // The popup shown on a click; not owned.
    HMENU m_hMenu = nullptr;
    // The command chosen at the last click; 0 when none was.
    int m_nMenuResult = 0;
    // An arrow drawn at the right edge (else under the caption's end).
    BOOL m_bRightArrow = FALSE;
    // Kept for the callers; the menu is drawn by the window layer either way.
    BOOL m_bOSMenu = TRUE;

protected:
    BOOL OnMenuClicked(UINT id);
    DECLARE_MESSAGE_MAP()
};
