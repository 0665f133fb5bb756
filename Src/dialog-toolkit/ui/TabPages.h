#pragma once
// A tab control with one page window per tab, as the output panes have them: the tabs fill their
// owner's client area, every page the tabs' display area, and only the selected tab's page
// shows. Pages not yet made, and the pages of detached tabs, are left alone.

#include "platform/ui/TabCtrl.h"

#include <array>
#include <cstddef>
#include <span>

#include "dialog-toolkit/FacettaExport.h"

namespace tab_pages {

FACETTA_EXPORT void LayOut(CWnd& owner, CTabCtrl& tabs, std::span<CWnd* const> pages);
FACETTA_EXPORT void ShowSelected(CTabCtrl& tabs, std::span<CWnd* const> pages);
// The tab's page of a selection change the owner's OnNotify got, shown; false for other
// notifications.
FACETTA_EXPORT bool ShowOnSelectionChange(CTabCtrl& tabs, std::span<CWnd* const> pages, LPARAM notification);

// The pages of an array of windows, in its order.
template <class Page, std::size_t N>
std::array<CWnd*, N> PagesOf(std::array<Page, N>& windows) {
    std::array<CWnd*, N> pages{};
    for (std::size_t i = 0; i < N; ++i)
        pages[i] = &windows[i];
    return pages;
}

}  // namespace tab_pages
