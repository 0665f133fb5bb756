#pragma once
// The static splitter window (CSplitterWnd): a grid of panes (usually views) separated by bars
// the user can drag. Made in a frame's OnCreateClient with CreateStatic and one CreateView per
// pane.

#include "platform/ui/Frame.h"

#include <vector>
#include "platform/ui/PlatformUiExport.h"

class PLATFORMUI_EXPORT CSplitterWnd : public CWnd {
    DECLARE_DYNAMIC(CSplitterWnd)
public:
    CSplitterWnd();
    ~CSplitterWnd() override;

    // A grid of nRows x nCols panes (each 1 to 16), filling its parent's client area.
    virtual BOOL CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle = WS_CHILD | WS_VISIBLE,
                              UINT nID = AFX_IDW_PANE_FIRST);
    // A view of the class in a pane; sizeInit becomes the ideal width of its column and height
    // of its row.
    virtual BOOL CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit, CCreateContext* pContext);

    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    int GetColumnCount() const { return static_cast<int>(m_cols.size()); }
    // The window in a pane; null outside the grid or for an empty pane.
    CWnd* GetPane(int row, int col) const;
    // The child-window id of a pane.
    int IdFromRowCol(int row, int col) const;
    BOOL IsChildPane(CWnd* pWnd, int* pRow, int* pCol) const;

    // Ideal and minimum sizes; a row or column shorter than its minimum is collapsed to 0.
    // The last row and column take what is left. Takes effect at RecalcLayout.
    void SetRowInfo(int row, int cyIdeal, int cyMin);
    void SetColumnInfo(int col, int cxIdeal, int cxMin);
    // Current (laid-out) and minimum size.
    void GetRowInfo(int row, int& cyCur, int& cyMin) const;
    void GetColumnInfo(int col, int& cxCur, int& cxMin) const;
    virtual void RecalcLayout();

    // Width of the bars between panes, in pixels.
    int GetSplitterWidth() const { return m_cxSplitter; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnCaptureChanged(CWnd* pWnd);
    DECLARE_MESSAGE_MAP()

    struct RowColInfo {
        int idealSize = 0;
        int minSize = 0;
        int curSize = 0;
    };
    // The bar under a client point: column bars 0..n-2, row bars 1000 + 0..n-2; -1 for none.
    int HitBar(CPoint point) const;
    static void Layout(std::vector<RowColInfo>& infos, int available, int bar);

    std::vector<RowColInfo> m_rows;
    std::vector<RowColInfo> m_cols;
    int m_cxSplitter = 6;
    int m_tracking = -1;    // the bar being dragged
    int m_trackOffset = 0;  // pointer offset from the dragged bar's start
};
