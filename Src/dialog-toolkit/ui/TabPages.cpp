#include "dialog-toolkit/ui/TabPages.h"

#include <algorithm>

namespace tab_pages {

void LayOut(CWnd& owner, CTabCtrl& tabs, std::span<CWnd* const> pages) {
    if (tabs.GetSafeHwnd() == nullptr)
        return;
    CRect client;
    owner.GetClientRect(&client);
    tabs.SetWindowPos(nullptr, 0, 0, client.Width(), client.Height(), SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    CRect display = client;
    tabs.AdjustRect(FALSE, &display);
    for (size_t tab = 0; tab < pages.size(); ++tab)
        if (pages[tab]->GetSafeHwnd() != nullptr && !tabs.IsTabDetached(static_cast<int>(tab)))
            pages[tab]->MoveWindow(&display);
}

void ShowSelected(CTabCtrl& tabs, std::span<CWnd* const> pages) {
    const size_t selected = static_cast<size_t>(std::max(0, tabs.GetCurSel()));
    for (size_t tab = 0; tab < pages.size(); ++tab)
        if (pages[tab]->GetSafeHwnd() != nullptr && !tabs.IsTabDetached(static_cast<int>(tab)))
            pages[tab]->ShowWindow(tab == selected ? SW_SHOW : SW_HIDE);
}

bool ShowOnSelectionChange(CTabCtrl& tabs, std::span<CWnd* const> pages, LPARAM notification) {
    const auto* header = reinterpret_cast<const NMHDR*>(notification);
    if (header == nullptr || tabs.GetSafeHwnd() == nullptr ||
        header->idFrom != static_cast<UINT_PTR>(tabs.GetDlgCtrlID()) || header->code != TCN_SELCHANGE)
        return false;
    ShowSelected(tabs, pages);
    return true;
}

}  // namespace tab_pages
