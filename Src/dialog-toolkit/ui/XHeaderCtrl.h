#pragma once
// The header of the extended list: paints every item itself (a check-box state or a sort
// arrow at the left, an optional bitmap at the right, the text between, engraved dividers) and
// can hand clicks on an item straight to the list. The list hands it out (Header()).

#include "platform/ui/ListCtrl.h"
#include "dialog-toolkit/FacettaExport.h"

class CXListCtrl;

class FACETTA_EXPORT CXHeaderCtrl : public CHeaderCtrl {
    DECLARE_DYNCREATE(CXHeaderCtrl)
public:
    CXHeaderCtrl();
    ~CXHeaderCtrl() override = default;

    // Owner-drawn items are not supported (debug assertion, nothing drawn).
    virtual void DrawItem(LPDRAWITEMSTRUCT drawItem);
    // Draws one item into its rectangle (already narrowed by the spacing).
    virtual void DrawItem(CDC* dc, CRect rect, HDITEM& item);
    // Records the size of the new list's image 0.
    CImageList* SetImageList(CImageList* imageList);

    // The width the parts take: image (13 for check boxes, 6 for arrows), bitmap and text.
    int DrawImage(CDC* dc, CRect rect, const HDITEM& item);
    int DrawBitmap(CDC* dc, CRect rect, const HDITEM& item);
    int DrawText(CDC* dc, CRect rect, const HDITEM& item);

    CXListCtrl* m_pListCtrl = nullptr;
    int m_nFormat = -1;
    COLORREF m_rgbText;
    bool m_bDividerLines = true;
    bool m_bDoubleBuffer = true;
    int m_nSpace = 6;
    bool m_bUseImageList = false;
    bool m_bDirectColumnClick = false;
    int m_iconWidth = 0;
    int m_iconHeight = 0;
    COLORREF m_cr3DHighLight;
    COLORREF m_cr3DShadow;
    COLORREF m_cr3DFace;
    COLORREF m_crBtnText;

protected:
    BOOL OnEraseBkgnd(CDC* dc);
    void OnPaint();
    void OnSysColorChange();
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void ReadColours();
};
