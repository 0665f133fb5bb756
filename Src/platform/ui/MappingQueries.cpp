// Reading a DC's mapping: extents and origins.

#include "platform/ui/Dc.h"
#include "platform/ui/internal/GdiObjects.h"

using namespace platform::ui;

namespace {

// Copies one field of a DC's state, chosen by a member pointer, for the free functions and through
// them for CDC; an unknown DC or null output gives FALSE and writes nothing.
template <class T>
BOOL Read(HDC hdc, T DcState::*member, T* out) {
    auto dc = LookupDc(hdc);
    if (!dc || !out)
        return FALSE;
    *out = dc->state.*member;
    return TRUE;
}

}  // namespace

BOOL GetWindowExtEx(HDC hdc, LPSIZE lpsize) { return Read(hdc, &DcState::windowExt, lpsize); }
BOOL GetViewportExtEx(HDC hdc, LPSIZE lpsize) { return Read(hdc, &DcState::viewportExt, lpsize); }
BOOL GetWindowOrgEx(HDC hdc, LPPOINT lppoint) { return Read(hdc, &DcState::windowOrg, lppoint); }
BOOL GetViewportOrgEx(HDC hdc, LPPOINT lppoint) { return Read(hdc, &DcState::viewportOrg, lppoint); }

// The size is zeroed first because a failed read leaves it alone, so an unknown DC gives 0 by 0.
// The three getters below work the same way.
CSize CDC::GetWindowExt() const {
    CSize size(0, 0);
    ::GetWindowExtEx(m_hDC, &size);
    return size;
}

CSize CDC::GetViewportExt() const {
    CSize size(0, 0);
    ::GetViewportExtEx(m_hDC, &size);
    return size;
}

CPoint CDC::GetWindowOrg() const {
    CPoint point(0, 0);
    ::GetWindowOrgEx(m_hDC, &point);
    return point;
}

CPoint CDC::GetViewportOrg() const {
    CPoint point(0, 0);
    ::GetViewportOrgEx(m_hDC, &point);
    return point;
}
