/*
 * Stores, looks up and clears colour names in one static map, which is built on first use and so
 * is ready even during static initialisation.
 */
#include "platform/ui/ColorBar.h"

#include <map>

namespace {
std::map<COLORREF, CString>& Names() {
    static std::map<COLORREF, CString> names;
    return names;
}
}  // namespace

void CMFCColorBar::SetColorName(COLORREF color, const CString& strName) { Names()[color] = strName; }

BOOL CMFCColorBar::GetColorName(COLORREF color, CString& strName) {
    const auto found = Names().find(color);
    if (found == Names().end())
        return FALSE;
    strName = found->second;
    return TRUE;
}

void CMFCColorBar::ClearColorNames() { Names().clear(); }
