#pragma once
// The feature-pack push button (CMFCButton): a push button that shows an icon and has its own
// tooltip text.

#include "platform/ui/Controls.h"
#include "platform/ui/PlatformUiExport.h"

class PLATFORMUI_EXPORT CMFCButton : public CButton {
    DECLARE_DYNAMIC(CMFCButton)
public:
    CMFCButton() = default;
    ~CMFCButton() override;

    // Shows the icon on the button; with bAutoDestroy the button destroys it when it goes or
    // gets another icon.
    void SetImage(HICON hIcon, BOOL bAutoDestroy = TRUE);
    HICON GetImage() const { return m_icon; }
    // The tooltip shown while the pointer rests on the button.
    void SetTooltip(LPCTSTR lpszToolTipText);
    const CString& GetTooltip() const { return m_tooltip; }

private:
    void ReleaseIcon();

    HICON m_icon = nullptr;
    bool m_ownsIcon = false;
    CString m_tooltip;
};
