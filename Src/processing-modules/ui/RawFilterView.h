#pragma once
// CRawFilterView, the view of the "Filters in use" frame: one rounded, glossy tile per filter of
// the raw filter editor's legend, in a grid that fills the window, the names in a font that
// fills about 80 % of a tile's width. A left click on a tile hands its filter's key to one
// callback (the editor toggles the filter), a right click to another (it opens the design).
// Main thread only.

#include "processing-modules/RawFilterEditor.h"

#include "platform/ui/Gdi.h"
#include "platform/ui/GdiClasses.h"
#include "platform/ui/View.h"

#include <functional>
#include "processing-modules/TessilUiExport.h"

class TESSILUI_EXPORT CRawFilterView : public CView {
    DECLARE_DYNCREATE(CRawFilterView)
public:
    CRawFilterView();
    ~CRawFilterView() override;

    void SetLegend(legend_t const* legend);
    void OnDraw(CDC* dc) override;
    virtual void OnTileLeftClick(int index);
    virtual void OnTileRightClick(int index);

    // The tile at a client point; -1 outside every tile.
    int HitTest(CPoint point) const;
    unsigned Rows() const { return m_rows; }
    unsigned Columns() const { return m_columns; }
    int FontHeight() const { return m_fontHeight; }

    // Colour arithmetic per channel: darker by p %, lighter by p % (at most 255).
    static COLORREF Darker(COLORREF colour, int percent);
    static COLORREF Lighter(COLORREF colour, int percent);

    std::function<void(int)> m_leftClick;
    std::function<void(int)> m_rightClick;

protected:
    void OnSize(UINT type, int cx, int cy);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnRButtonUp(UINT flags, CPoint point);
    void OnRButtonDblClk(UINT flags, CPoint point);
    void OnMouseLeave();
    DECLARE_MESSAGE_MAP()

private:
    void Layout();
    void MakeFont();
    void DrawTile(CDC& dc, CRect const& cell, SLegendEntry const& entry);

    legend_t const* m_legend = nullptr;
    CString m_face = L"Arial Black";
    CFont m_font;
    UINT m_format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    int m_fontHeight = 12;
    unsigned m_rows = 0;
    unsigned m_columns = 0;
    float m_cellWidth = 0.0f;
    float m_cellHeight = 0.0f;
    int m_leftPressed = -1;
    int m_rightPressed = -1;
};
