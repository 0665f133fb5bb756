#pragma once
// CMFCButton: a push button (or push-like check box) that shows an image beside or above its
// caption, drawn by itself in the caption's font. The image is a bitmap or an icon (the button
// keeps it and, with auto-destroy, deletes it); a second bitmap can stand for the checked state.
// A check-style button does not toggle on a click unless asked to. The button may carry its own
// tooltip text. A dialog's button taken over by it (DDX_Control) is drawn by it from then on; a
// check box or push-like check box keeps its state and becomes a check-style button that toggles
// on a click, answering BM_GETCHECK and BM_SETCHECK as the check box did.

#include "platform/ui/Controls.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/PlatformUiExport.h"

class PLATFORMUI_EXPORT CMFCButton : public CButton {
    DECLARE_DYNAMIC(CMFCButton)
public:
    // The room between the edge, the image and the caption.
    static constexpr int kGap = 3;

    CMFCButton() = default;
    ~CMFCButton() override;

    // Any push-button style; the button is drawn by itself.
    BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // The image of the normal state; hot and disabled images are accepted and not shown.
    void SetImage(HBITMAP hbmp, BOOL bAutoDestroy = TRUE, HBITMAP hbmpHot = nullptr, BOOL bMap3dColors = TRUE,
                  HBITMAP hbmpDisabled = nullptr);
    void SetCheckedImage(HBITMAP hbmp, BOOL bAutoDestroy = TRUE, HBITMAP hbmpHot = nullptr, BOOL bMap3dColors = TRUE,
                         HBITMAP hbmpDisabled = nullptr);
    // Check-style buttons show the checked image and a pressed face while checked.
    void EnableCheckStyle(BOOL autoCheck = FALSE) {
        m_checkStyle = true;
        m_autoCheck = autoCheck != FALSE;
    }
    void SetCheck(int nCheck);
    int GetCheck() const { return m_checked ? BST_CHECKED : BST_UNCHECKED; }

    HBITMAP GetImage() const { return m_image; }
    HBITMAP GetCheckedImage() const { return m_checkedImage; }

    // An icon as the image, drawn where a bitmap would be when no bitmap is set; scaled down to
    // fit the button.
    void SetImage(HICON hIcon, BOOL bAutoDestroy = TRUE);
    HICON GetImageIcon() const { return m_icon; }
    // The icon of a check-style button while it is checked (the normal icon when none).
    void SetCheckedImage(HICON hIcon, BOOL bAutoDestroy = TRUE);
    HICON GetCheckedImageIcon() const { return m_checkedIcon; }
    // The tooltip shown while the pointer rests on the button.
    void SetTooltip(LPCTSTR lpszToolTipText);
    const CString& GetTooltip() const { return m_tooltip; }

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The image above the caption (else left of it), or right of it.
    BOOL m_bTopImage = FALSE;
    BOOL m_bRightImage = FALSE;

protected:
    BOOL OnClicked(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    void Forget(HBITMAP& bitmap, bool& owned);
    void Keep(HBITMAP& slot, bool& owned, HBITMAP bitmap, BOOL autoDestroy);
    static void ReleaseIcon(HICON& icon, bool& owned);
    void ShowTooltip();

    HBITMAP m_image = nullptr;
    HBITMAP m_checkedImage = nullptr;
    bool m_ownsImage = false;
    bool m_ownsCheckedImage = false;
    bool m_checkStyle = false;
    bool m_autoCheck = false;
    bool m_checked = false;
    HICON m_icon = nullptr;
    bool m_ownsIcon = false;
    HICON m_checkedIcon = nullptr;
    bool m_ownsCheckedIcon = false;
    CString m_tooltip;
};
