#pragma once
// A button of the feature pack's toolbar: command, image, text and style.

#include "platform/ui/PlatformUiExport.h"
#include "platform/ui/Window.h"

class PLATFORMUI_EXPORT CMFCToolBarButton : public CObject {
    DECLARE_DYNAMIC(CMFCToolBarButton)
public:
    CMFCToolBarButton() = default;
    CMFCToolBarButton(UINT uiID, int iImage, LPCTSTR lpszText = nullptr) : m_nID(uiID), m_iImage(iImage) {
        if (lpszText)
            m_strText = lpszText;
    }
    UINT m_nID = 0;
    int m_iImage = -1;
    CString m_strText;
    UINT m_nStyle = 0;
};
