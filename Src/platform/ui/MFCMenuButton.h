#pragma once
// CMFCMenuButton: an image button that opens a popup menu below itself when clicked. The chosen
// command stands in m_nMenuResult and the parent hears BN_CLICKED; a menu closed without a choice
// leaves m_nMenuResult 0 and tells the parent nothing. With m_bDefaultClick a mouse click on the
// face (left of the arrow) is a plain click: the parent hears BN_CLICKED with m_nMenuResult 0,
// and only a click on the arrow (or from the keyboard) opens the menu.

#include "platform/ui/MFCButton.h"
#include "platform/ui/PlatformUiExport.h"

class PLATFORMUI_EXPORT CMFCMenuButton : public CMFCButton {
    DECLARE_DYNAMIC(CMFCMenuButton)
public:
    CMFCMenuButton() = default;
    ~CMFCMenuButton() override = default;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    // The popup shown on a click (the caller keeps it).
    HMENU m_hMenu = nullptr;
    // The command chosen at the last click, 0 when none.
    int m_nMenuResult = 0;
    // The arrow beside the image points right instead of down.
    BOOL m_bRightArrow = FALSE;
    // A click on the face is the button's own command.
    BOOL m_bDefaultClick = FALSE;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    BOOL OnMenuClicked(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    // The last mouse press lay on the face, left of the arrow.
    bool m_pressOnFace = false;
};
