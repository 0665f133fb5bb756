// The static splitter window: panes laid out from their rows' and columns' ideal sizes, bars
// dragged with the mouse.

#include "platform/ui/Splitter.h"

#include "platform/ui/Dc.h"

#include <algorithm>

namespace {
constexpr int kMaxPanes = 16;
constexpr int kRowBars = 1000;
}  // namespace

IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

BEGIN_MESSAGE_MAP(CSplitterWnd, CWnd)
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

CSplitterWnd::CSplitterWnd() = default;
CSplitterWnd::~CSplitterWnd() = default;

BOOL CSplitterWnd::CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle, UINT nID) {
    if (!pParentWnd || m_hWnd || nRows < 1 || nCols < 1 || nRows > kMaxPanes || nCols > kMaxPanes)
        return FALSE;
    m_rows.assign(static_cast<size_t>(nRows), RowColInfo{});
    m_cols.assign(static_cast<size_t>(nCols), RowColInfo{});
    CRect area;
    pParentWnd->GetClientRect(&area);
    if (!CreateEx(0, nullptr, nullptr, dwStyle | WS_CHILD | WS_CLIPCHILDREN, area, pParentWnd, nID)) {
        m_rows.clear();
        m_cols.clear();
        return FALSE;
    }
    return TRUE;
}

BOOL CSplitterWnd::CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit, CCreateContext* pContext) {
    if (!m_hWnd || !pViewClass || row < 0 || col < 0 || row >= GetRowCount() || col >= GetColumnCount() ||
        GetPane(row, col))
        return FALSE;
    CObject* object = pViewClass->CreateObject();
    auto* view = dynamic_cast<CWnd*>(object);
    if (!view) {
        delete object;
        return FALSE;
    }
    m_cols[static_cast<size_t>(col)].idealSize = std::max<LONG>(sizeInit.cx, 0);
    m_rows[static_cast<size_t>(row)].idealSize = std::max<LONG>(sizeInit.cy, 0);
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, sizeInit.cx, sizeInit.cy), this,
                      static_cast<UINT>(IdFromRowCol(row, col)), pContext)) {
        // A view whose window was made deletes itself when that window goes.
        if (!view->m_hWnd)
            delete view;
        return FALSE;
    }
    RecalcLayout();
    return TRUE;
}

int CSplitterWnd::IdFromRowCol(int row, int col) const {
    return static_cast<int>(AFX_IDW_PANE_FIRST) + row * kMaxPanes + col;
}

CWnd* CSplitterWnd::GetPane(int row, int col) const {
    if (!m_hWnd || row < 0 || col < 0 || row >= GetRowCount() || col >= GetColumnCount())
        return nullptr;
    return GetDlgItem(IdFromRowCol(row, col));
}

BOOL CSplitterWnd::IsChildPane(CWnd* pWnd, int* pRow, int* pCol) const {
    if (!pWnd || !m_hWnd || pWnd->GetParentHwnd() != m_hWnd)
        return FALSE;
    const int index = pWnd->GetDlgCtrlID() - static_cast<int>(AFX_IDW_PANE_FIRST);
    const int row = index / kMaxPanes;
    const int col = index % kMaxPanes;
    if (index < 0 || row >= GetRowCount() || col >= GetColumnCount())
        return FALSE;
    if (pRow)
        *pRow = row;
    if (pCol)
        *pCol = col;
    return TRUE;
}

namespace {
template <class Info>
void SetInfo(std::vector<Info>& infos, int index, int ideal, int minimum) {
    if (index < 0 || index >= static_cast<int>(infos.size()))
        return;
    infos[static_cast<size_t>(index)].idealSize = std::max(ideal, 0);
    infos[static_cast<size_t>(index)].minSize = std::max(minimum, 0);
}
template <class Info>
void GetInfo(const std::vector<Info>& infos, int index, int& current, int& minimum) {
    current = minimum = 0;
    if (index < 0 || index >= static_cast<int>(infos.size()))
        return;
    current = infos[static_cast<size_t>(index)].curSize;
    minimum = infos[static_cast<size_t>(index)].minSize;
}
}  // namespace

void CSplitterWnd::SetRowInfo(int row, int cyIdeal, int cyMin) { SetInfo(m_rows, row, cyIdeal, cyMin); }
void CSplitterWnd::SetColumnInfo(int col, int cxIdeal, int cxMin) { SetInfo(m_cols, col, cxIdeal, cxMin); }
void CSplitterWnd::GetRowInfo(int row, int& cyCur, int& cyMin) const { GetInfo(m_rows, row, cyCur, cyMin); }
void CSplitterWnd::GetColumnInfo(int col, int& cxCur, int& cxMin) const { GetInfo(m_cols, col, cxCur, cxMin); }

void CSplitterWnd::Layout(std::vector<RowColInfo>& infos, int available, int bar) {
    int remaining = std::max(available, 0);
    for (size_t i = 0; i < infos.size(); ++i) {
        RowColInfo& info = infos[i];
        if (i + 1 == infos.size()) {
            info.curSize = remaining;
            break;
        }
        int size = std::min(info.idealSize, remaining);
        if (size < info.minSize)
            size = 0;
        info.curSize = size;
        remaining = std::max(0, remaining - size - bar);
    }
}

void CSplitterWnd::RecalcLayout() {
    if (!m_hWnd || m_rows.empty() || m_cols.empty())
        return;
    CRect client;
    GetClientRect(&client);
    Layout(m_cols, client.Width(), m_cxSplitter);
    Layout(m_rows, client.Height(), m_cxSplitter);
    int y = 0;
    for (int row = 0; row < GetRowCount(); ++row) {
        const int height = m_rows[static_cast<size_t>(row)].curSize;
        int x = 0;
        for (int col = 0; col < GetColumnCount(); ++col) {
            const int width = m_cols[static_cast<size_t>(col)].curSize;
            if (CWnd* pane = GetPane(row, col))
                pane->MoveWindow(x, y, width, height);
            x = std::min<int>(x + width + m_cxSplitter, client.Width());
        }
        y = std::min<int>(y + height + m_cxSplitter, client.Height());
    }
    Invalidate(TRUE);
}

int CSplitterWnd::HitBar(CPoint point) const {
    auto hit = [this](const std::vector<RowColInfo>& infos, int at) {
        int start = 0;
        for (size_t i = 0; i + 1 < infos.size(); ++i) {
            start += infos[i].curSize;
            if (at >= start && at < start + m_cxSplitter)
                return static_cast<int>(i);
            start += m_cxSplitter;
        }
        return -1;
    };
    if (const int col = hit(m_cols, point.x); col >= 0)
        return col;
    if (const int row = hit(m_rows, point.y); row >= 0)
        return kRowBars + row;
    return -1;
}

void CSplitterWnd::OnSize(UINT nType, int, int) {
    if (nType != SIZE_MINIMIZED)
        RecalcLayout();
}

void CSplitterWnd::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    int x = 0;
    for (size_t i = 0; i + 1 < m_cols.size(); ++i) {
        x += m_cols[i].curSize;
        dc.FillSolidRect(x, 0, m_cxSplitter, client.Height(), face);
        x += m_cxSplitter;
    }
    int y = 0;
    for (size_t i = 0; i + 1 < m_rows.size(); ++i) {
        y += m_rows[i].curSize;
        dc.FillSolidRect(0, y, client.Width(), m_cxSplitter, face);
        y += m_cxSplitter;
    }
}

void CSplitterWnd::OnLButtonDown(UINT, CPoint point) {
    const int bar = HitBar(point);
    if (bar < 0)
        return;
    const bool isRow = bar >= kRowBars;
    const std::vector<RowColInfo>& infos = isRow ? m_rows : m_cols;
    const size_t index = static_cast<size_t>(isRow ? bar - kRowBars : bar);
    int start = 0;
    for (size_t i = 0; i < index; ++i)
        start += infos[i].curSize + m_cxSplitter;
    // The offset keeps the bar under the pointer where it was grabbed.
    m_trackOffset = (isRow ? point.y : point.x) - (start + infos[index].curSize);
    m_tracking = bar;
    SetCapture();
}

void CSplitterWnd::OnMouseMove(UINT, CPoint point) {
    if (m_tracking < 0)
        return;
    const bool isRow = m_tracking >= kRowBars;
    std::vector<RowColInfo>& infos = isRow ? m_rows : m_cols;
    const size_t index = static_cast<size_t>(isRow ? m_tracking - kRowBars : m_tracking);
    int start = 0;
    for (size_t i = 0; i < index; ++i)
        start += infos[i].curSize + m_cxSplitter;
    infos[index].idealSize = std::max(0, (isRow ? point.y : point.x) - m_trackOffset - start);
    RecalcLayout();
}

void CSplitterWnd::OnLButtonUp(UINT nFlags, CPoint point) {
    if (m_tracking < 0)
        return;
    OnMouseMove(nFlags, point);
    m_tracking = -1;
    ReleaseCapture();
}

void CSplitterWnd::OnCaptureChanged(CWnd* pWnd) {
    if (pWnd != this)
        m_tracking = -1;
}

BOOL CSplitterWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (CWnd::OnCommand(wParam, lParam))
        return TRUE;
    // The panes' commands belong to the frame, as if the splitter were not there.
    if (CWnd* parent = GetParent()) {
        parent->SendMessage(WM_COMMAND, wParam, lParam);
        return TRUE;
    }
    return FALSE;
}

BOOL CSplitterWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (CWnd::OnNotify(wParam, lParam, pResult))
        return TRUE;
    if (CWnd* parent = GetParent()) {
        const LRESULT result = parent->SendMessage(WM_NOTIFY, wParam, lParam);
        if (pResult)
            *pResult = result;
        return TRUE;
    }
    return FALSE;
}
