#include "platform/ui/MFCMenuButton.h"

#include "platform/ui/Dc.h"
#include "platform/ui/Menu.h"

IMPLEMENT_DYNAMIC(CMFCMenuButton, CMFCButton)

BEGIN_MESSAGE_MAP(CMFCMenuButton, CMFCButton)
ON_CONTROL_REFLECT_EX(BN_CLICKED, OnMenuClicked)
END_MESSAGE_MAP()

namespace {

// Width of the arrow's base, in pixels.
constexpr int kArrow = 7;

}  // namespace

CMFCMenuButton::~CMFCMenuButton() = default;

BOOL CMFCMenuButton::OnMenuClicked(UINT) {
    m_nMenuResult = 0;
    if (m_hMenu != nullptr && ::IsMenu(m_hMenu)) {
        CRect rect;
        GetWindowRect(&rect);
        m_nMenuResult =
            static_cast<int>(::TrackPopupMenuEx(m_hMenu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_NONOTIFY,
                                                rect.left, rect.bottom, GetSafeHwnd(), nullptr));
    }
    // The parent hears the click after the menu closed.
    return FALSE;
}

void CMFCMenuButton::DrawItem(LPDRAWITEMSTRUCT item) {
    CMFCButton::DrawItem(item);
    CDC* dc = CDC::FromHandle(item->hDC);
    CRect const rect(item->rcItem);
    int const x = m_bRightArrow ? rect.right - kArrow - 6 : rect.left + (rect.Width() - kArrow) / 2;
    int const y = m_bRightArrow ? rect.top + rect.Height() / 2 - 2 : rect.bottom - 6;
    // A small triangle pointing down, one row narrower per line.
    for (int row = 0; row <= kArrow / 2; ++row)
        dc->FillSolidRect(x + row, y + row, kArrow - 2 * row, 1, ::GetSysColor(COLOR_BTNTEXT));
}
