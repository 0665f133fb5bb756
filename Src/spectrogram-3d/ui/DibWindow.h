#pragma once
// A child window that carries one colour-map area: it paints the picture 1:1 into its client
// area, shows a selection rectangle and a cursor marker, and hands mouse events to the area's
// operations. The spectrogram window derives from it.

#include "spectrogram-3d/ui/DibArea.h"
#include "spectrogram-3d/TrivoltExport.h"

#include "platform/ui/Window.h"

class TRIVOLT_EXPORT CDibWindow : public CWnd, public CDibArea {
public:
    CDibWindow();
    ~CDibWindow() override;

    // A child window "DibWindow" of the rectangle, the picture resized to it (not grown).
    BOOL Create(CWnd* parent, CRect const& rect, DWORD style, UINT id);

    // The cursor in client pixels and as fractions of the client size.
    void SetCursorPos(int x, int y);
    // The marker at the cursor, scaled from the client area to the target.
    void DrawMarker(CDC* dc, CRect const& target);
    // A moving test picture: stripes across (0) or along (1, 3) the rows or by column (2),
    // index (offset + position) / divisor modulo 32; other patterns the test pattern.
    void FillStripes(int offset, int pattern, int divisor);
    // Every step-th pixel (step 1 to 2048) of the row or column takes the index.
    void DottedRow(int row, int index, int step);
    void DottedColumn(int column, int index, int step);

    void SetSelection(CRect const& rect, bool shown) {
        m_selection = rect;
        m_selectionShown = shown;
    }
    void ShowMarker(bool shown) { m_markerShown = shown; }
    CRect WindowRect() const { return m_windowRect; }
    HCURSOR WindowCursor() const { return m_cursor; }

    void DrawStretched(CDC* dc, CRect const& target, bool frame) override;
    void OnSizeChanged() override;
    using CDibArea::OnLButtonDblClk;
    using CDibArea::OnLButtonDown;
    using CDibArea::OnLButtonUp;
    using CDibArea::OnMouseMove;
    void OnLButtonDown(UINT flags, int x, int y) override;
    void OnLButtonUp(UINT flags, int x, int y) override;
    void OnLButtonDblClk(UINT flags, int x, int y) override;

protected:
    virtual void OnRButtonDown(UINT flags, CPoint point);
    void OnPaint();
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
    DECLARE_MESSAGE_MAP()

private:
    CRect m_windowRect;
    CRect m_clientRect;
    CRect m_selection;
    bool m_selectionShown = false;
    int m_cursorX = 0;
    int m_cursorY = 0;
    float m_cursorFractionX = 0.0f;
    float m_cursorFractionY = 0.0f;
    bool m_markerShown = false;
    HCURSOR m_cursor = nullptr;
};
