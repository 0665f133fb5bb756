#include "dialog-toolkit/ui/DialogResizer.h"

#include "Bellcove/SeaBase.h"

#include "platform/ui/Window.h"

#include <algorithm>

namespace {

constexpr uint32_t kLeft = 1, kRight = 2, kTop = 4, kBottom = 8, kLeftHalf = 16, kRightHalf = 32, kTopHalf = 64,
                   kBottomHalf = 128, kHoriCenter = 256, kVertCenter = 512, kTopThird = 1024, kTopTwoThird = 2048,
                   kBottomThird = 4096, kBottomTwoThird = 8192;

// The edge moved by its share of the growth; the product truncates toward zero.
int Moved(int edge, int growth, int factor) { return edge + growth * factor / 10000; }

CResourceEntry* SettingsEntry(const CString& key) {
    CResourceSea* sea = CSeaBase::PreferenceSea();
    return sea ? sea->CreateEntry(key, 0) : nullptr;
}

}  // namespace

CRect CDialogResizer::FactorsOf(const CEdges& edges) {
    const uint32_t mask = edges.Mask();
    int left = 0, right = 0, top = 0, bottom = 0;
    const auto has = [mask](uint32_t bit) { return (mask & bit) != 0; };
    if (has(kLeft))
        left = right = 0;
    if (has(kLeftHalf))
        left = 0, right = 5000;
    if (has(kRightHalf))
        left = 5000, right = 10000;
    if (has(kRight)) {
        if (!has(kLeft))
            left = 10000;
        right = 10000;
    }
    if (has(kHoriCenter))
        left = right = 5000;
    if (has(kTop))
        top = bottom = 0;
    if (has(kTopHalf))
        top = 0, bottom = 5000;
    if (has(kTopThird))
        top = 0, bottom = 3333;
    if (has(kTopTwoThird))
        top = 0, bottom = 6667;
    if (has(kBottom)) {
        if (!has(kTop))
            top = 10000;
        bottom = 10000;
    }
    if (has(kBottomHalf))
        top = 5000, bottom = 10000;
    if (has(kBottomThird))
        top = 6667, bottom = 10000;
    if (has(kBottomTwoThird))
        top = 3333, bottom = 10000;
    if (has(kVertCenter))
        top = bottom = 5000;
    return CRect(left, top, right, bottom);
}

CDialogResizer::CDialogResizer(CWnd& dialog, const CString& settingsKey) : m_key(settingsKey) {
    ASSERT(::IsWindow(dialog.m_hWnd));
    if (!::IsWindow(dialog.m_hWnd))
        return;
    m_dialog = dialog.m_hWnd;
    dialog.GetWindowRect(&m_initial);
    CRect client;
    dialog.GetClientRect(&client);
    m_initialClient = client.Size();
    m_current = m_initial;
}

CDialogResizer::~CDialogResizer() { Store(); }

void CDialogResizer::PositionChild(int id, const CEdges& edges, const CRect* initial) {
    PositionChild(id, FactorsOf(edges), initial);
}

void CDialogResizer::PositionChild(HWND child, const CEdges& edges, const CRect* initial) {
    PositionChild(child, FactorsOf(edges), initial);
}

void CDialogResizer::PositionChild(int id, const CRect& factors, const CRect* initial) {
    PositionChild(m_dialog ? ::GetDlgItem(m_dialog, id) : nullptr, factors, initial);
}

void CDialogResizer::PositionChild(HWND child, const CRect& factors, const CRect* initial) {
    Child entry;
    entry.hwnd = child;
    entry.factors = factors;
    if (initial) {
        entry.initial = *initial;
    } else if (child && ::IsWindow(child)) {
        ::GetWindowRect(child, &entry.initial);
        if (HWND parent = ::GetParent(child)) {
            ::ScreenToClient(parent, reinterpret_cast<POINT*>(&entry.initial.left));
            ::ScreenToClient(parent, reinterpret_cast<POINT*>(&entry.initial.right));
        }
    }
    m_children[child] = entry;
}

void CDialogResizer::RepositionChild(int id, CSize offset, CSize growth, bool scaled) {
    HWND child = m_dialog ? ::GetDlgItem(m_dialog, id) : nullptr;
    auto found = m_children.find(child);
    if (!child || found == m_children.end())
        return;
    if (scaled) {
        // Scaled by the integer quotient of initial and current size, as the callers expect.
        const int qx = m_current.Width() > 0 ? m_initial.Width() / m_current.Width() : 1;
        const int qy = m_current.Height() > 0 ? m_initial.Height() / m_current.Height() : 1;
        offset = CSize(offset.cx * qx, offset.cy * qy);
        growth = CSize(growth.cx * qx, growth.cy * qy);
    }
    CRect& rect = found->second.initial;
    rect.OffsetRect(offset);
    rect.right += growth.cx;
    rect.bottom += growth.cy;
}

void CDialogResizer::OnSize() {
    if (m_children.empty() || !m_dialog || !::IsWindow(m_dialog))
        return;
    CRect window;
    ::GetWindowRect(m_dialog, &window);
    // Never below the initial size, also in the rectangle kept as the current one.
    if (window.Height() < m_initial.Height())
        window.bottom = window.top + m_initial.Height();
    if (window.Width() < m_initial.Width())
        window.right = window.left + m_initial.Width();
    CRect client;
    ::GetClientRect(m_dialog, &client);
    // Never below the initial size.
    const int dx = std::max(0, client.Width() - m_initialClient.cx);
    const int dy = std::max(0, client.Height() - m_initialClient.cy);
    CWnd* dialog = CWnd::FromHandle(m_dialog);
    for (CWnd* wnd = dialog ? dialog->GetWindow(GW_CHILD) : nullptr; wnd; wnd = wnd->GetWindow(GW_HWNDNEXT)) {
        HWND child = wnd->m_hWnd;
        const auto found = m_children.find(child);
        if (found == m_children.end())
            continue;
        const Child& entry = found->second;
        const CRect rect(
            Moved(entry.initial.left, dx, entry.factors.left), Moved(entry.initial.top, dy, entry.factors.top),
            Moved(entry.initial.right, dx, entry.factors.right), Moved(entry.initial.bottom, dy, entry.factors.bottom));
        ::MoveWindow(child, rect.left, rect.top, rect.Width(), rect.Height(), TRUE);
        ::InvalidateRect(child, nullptr, FALSE);
    }
    m_current = window;
}

void CDialogResizer::OnGetMinMaxInfo(tagMINMAXINFO* info, resize_dims_t dims) const {
    if (!info)
        return;
    info->ptMinTrackSize.x = m_initial.Width();
    info->ptMinTrackSize.y = m_initial.Height();
    if (!(dims & RESIZE_WIDTH))
        info->ptMaxTrackSize.x = m_initial.Width();
    if (!(dims & RESIZE_HEIGHT))
        info->ptMaxTrackSize.y = m_initial.Height();
}

void CDialogResizer::Store() const {
    if (m_key.IsEmpty())
        return;
    if (CResourceEntry* entry = SettingsEntry(m_key)) {
        entry->SetInt(m_current.left, 0);
        entry->SetInt(m_current.top, 1);
        entry->SetInt(m_current.right, 2);
        entry->SetInt(m_current.bottom, 3);
    }
}

void CDialogResizer::RestoreStoredPosition() {
    if (m_key.IsEmpty() || !m_dialog)
        return;
    CResourceEntry* entry = SettingsEntry(m_key);
    if (!entry)
        return;
    m_current = CRect(entry->GetIntFb(0, m_current.left), entry->GetIntFb(1, m_current.top),
                      entry->GetIntFb(2, m_current.right), entry->GetIntFb(3, m_current.bottom));
    ::MoveWindow(m_dialog, m_current.left, m_current.top, m_current.Width(), m_current.Height(), TRUE);
}
