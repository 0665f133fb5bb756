/*
 * Declares the classes a program draws with: mostly thin calls that pass a held HDC to the GDI
 * functions, plus the rules for who ends that HDC. A CDC owns what Attach takes, while the window
 * DCs get their handle in the constructor and give it back in the destructor, so scope decides
 * when painting ends. Colours, mapping, clip and selected objects live behind the handle, so two
 * wrappers of one handle see the same state. The buffering class puts a second CDC between the
 * caller and a target and blits it back at the end.
 */
#pragma once
// CDC, the MFC device context, and its kinds: CPaintDC (inside WM_PAINT), CClientDC and
// CWindowDC (a window's surface at any time) and CMemDC (an off-screen copy of a DC's area,
// copied back when it ends). All of them draw into the window's backing image or into a
// bitmap or printer (platform/ui/Gdi.h).

#include "platform/core/CString.h"
#include "platform/core/Object.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/GdiClasses.h"
#include "platform/ui/PlatformUiExport.h"

class CWnd;
struct BITMAPINFO;

// The inline methods hand m_hDC on unchecked, so on an empty object it is the GDI function that
// has to refuse the null handle. The virtual methods are the points where a subclass can take over
// output.
class PLATFORMUI_EXPORT CDC : public CObject {
    DECLARE_DYNAMIC(CDC)
public:
    CDC() = default;
    // Deletes a DC it created (CreateCompatibleDC, CreateDC); an attached one is only detached.
    ~CDC() override;

    // The DC that output goes to; null while nothing is held. Writing it directly leaves m_bOwnsDC
    // as it was, so use Attach and Detach to keep the two in step.
    HDC m_hDC = nullptr;
    // The DC that text is measured on. Attach, FromHandle and the window DC constructors set it
    // equal to m_hDC; a different one lets GetTextExtent measure for another device.
    HDC m_hAttribDC = nullptr;
    // TRUE for a printer DC made by CreateDC or wrapped by FromHandle. Attach leaves it alone, so
    // a printer handle attached by hand is not marked.
    BOOL m_bPrinting = FALSE;

    operator HDC() const { return m_hDC; }
    HDC GetSafeHdc() const { return m_hDC; }
    // The wrapper is borrowed: it neither owns the DC nor outlives it, so do not delete it or keep
    // the pointer.
    static CDC* FromHandle(HDC hDC);
    // On success this object deletes the DC in the end; on FALSE the caller still owns hDC.
    BOOL Attach(HDC hDC);
    // Afterwards the caller must delete the handle, and the object can take a new one.
    HDC Detach();
    CWnd* GetWindow() const;
    BOOL IsPrinting() const { return m_bPrinting; }

    // The object must be empty: call DeleteDC or Detach before reusing it. A null pDC is accepted.
    BOOL CreateCompatibleDC(CDC* pDC);
    BOOL CreateDC(LPCTSTR lpszDriverName, LPCTSTR lpszDeviceName, LPCTSTR lpszOutput, const void* lpInitData);
    BOOL DeleteDC();
    // Returns the new depth of the saved stack, counted from 1, which RestoreDC takes; 0 on
    // failure.
    virtual int SaveDC() { return ::SaveDC(m_hDC); }
    // A positive number names a level returned by SaveDC, a negative one counts back from the
    // latest, so -1 undoes the last SaveDC. The restored level and those above it are dropped.
    virtual BOOL RestoreDC(int nSavedDC) { return ::RestoreDC(m_hDC, nSavedDC); }
    int GetDeviceCaps(int nIndex) const { return ::GetDeviceCaps(m_hDC, nIndex); }

    // Selection; the previous object's wrapper is returned (null on failure).
    CPen* SelectObject(CPen* pPen);
    // Null selects nothing and also returns null. A selected object stays current until another
    // replaces it, so callers put the returned one back when done.
    CBrush* SelectObject(CBrush* pBrush);
    virtual CFont* SelectObject(CFont* pFont);
    // Works on memory DCs, and a bitmap can be selected into one DC at a time; otherwise null is
    // returned.
    CBitmap* SelectObject(CBitmap* pBitmap);
    // The exception among these: it replaces the clip, and null removes the clip instead of being
    // ignored.
    int SelectObject(CRgn* pRgn);
    CGdiObject* SelectObject(CGdiObject* pObject);
    HGDIOBJ SelectObject(HGDIOBJ hObject) { return ::SelectObject(m_hDC, hObject); }
    virtual CGdiObject* SelectStockObject(int nIndex);
    CPen* GetCurrentPen() const;
    CBrush* GetCurrentBrush() const;
    CFont* GetCurrentFont() const;
    CBitmap* GetCurrentBitmap() const;
    CPalette* SelectPalette(CPalette* pPalette, BOOL bForceBackground);
    UINT RealizePalette() { return ::RealizePalette(m_hDC); }

    // Attributes.
    virtual COLORREF SetTextColor(COLORREF crColor) { return ::SetTextColor(m_hDC, crColor); }
    COLORREF GetTextColor() const { return ::GetTextColor(m_hDC); }
    virtual COLORREF SetBkColor(COLORREF crColor) { return ::SetBkColor(m_hDC, crColor); }
    COLORREF GetBkColor() const { return ::GetBkColor(m_hDC); }
    // Returns the previous mode, or 0 with the state unchanged if the value is neither TRANSPARENT
    // nor OPAQUE.
    int SetBkMode(int nBkMode) { return ::SetBkMode(m_hDC, nBkMode); }
    int GetBkMode() const { return ::GetBkMode(m_hDC); }
    UINT SetTextAlign(UINT nFlags) { return ::SetTextAlign(m_hDC, nFlags); }
    UINT GetTextAlign() const { return ::GetTextAlign(m_hDC); }
    int SetROP2(int nDrawMode) { return ::SetROP2(m_hDC, nDrawMode); }
    int GetROP2() const { return ::GetROP2(m_hDC); }
    int SetPolyFillMode(int nPolyFillMode) { return ::SetPolyFillMode(m_hDC, nPolyFillMode); }
    int SetStretchBltMode(int nStretchMode) { return ::SetStretchBltMode(m_hDC, nStretchMode); }
    // Counts when the selected brush is one that follows the DC's colour; other brushes keep their
    // own.
    COLORREF SetDCBrushColor(COLORREF crColor) { return ::SetDCBrushColor(m_hDC, crColor); }
    COLORREF SetDCPenColor(COLORREF crColor) { return ::SetDCPenColor(m_hDC, crColor); }

    // Mapping.
    virtual int SetMapMode(int nMapMode) { return ::SetMapMode(m_hDC, nMapMode); }
    int GetMapMode() const { return ::GetMapMode(m_hDC); }
    CPoint SetWindowOrg(int x, int y);
    CPoint SetWindowOrg(POINT point) { return SetWindowOrg(point.x, point.y); }
    // The POINT overload comes through this one, so a single override catches both.
    virtual CPoint SetViewportOrg(int x, int y);
    CPoint SetViewportOrg(POINT point) { return SetViewportOrg(point.x, point.y); }
    virtual CPoint OffsetViewportOrg(int nWidth, int nHeight);
    // Set the mapping mode first: extents count in MM_ISOTROPIC and MM_ANISOTROPIC and are ignored
    // in the others. A zero in either direction is refused.
    CSize SetWindowExt(int cx, int cy);
    CSize SetWindowExt(SIZE size) { return SetWindowExt(size.cx, size.cy); }
    virtual CSize SetViewportExt(int cx, int cy);
    CSize SetViewportExt(SIZE size) { return SetViewportExt(size.cx, size.cy); }
    CSize GetWindowExt() const;
    CSize GetViewportExt() const;
    CPoint GetWindowOrg() const;
    CPoint GetViewportOrg() const;
    void LPtoDP(LPPOINT lpPoints, int nCount = 1) const { ::LPtoDP(m_hDC, lpPoints, nCount); }
    // A RECT is laid out as two POINTs, top-left then bottom-right, so both corners convert in one
    // call. Where y grows upwards the result can have top greater than bottom; normalise it before
    // using its height.
    void LPtoDP(LPRECT lpRect) const { ::LPtoDP(m_hDC, reinterpret_cast<LPPOINT>(lpRect), 2); }
    // Scales without the origins and yields sizes that are not negative, unlike the point version.
    void LPtoDP(LPSIZE lpSize) const;
    void DPtoLP(LPPOINT lpPoints, int nCount = 1) const { ::DPtoLP(m_hDC, lpPoints, nCount); }
    void DPtoLP(LPRECT lpRect) const { ::DPtoLP(m_hDC, reinterpret_cast<LPPOINT>(lpRect), 2); }
    void DPtoLP(LPSIZE lpSize) const;

    // Clipping.
    virtual int SelectClipRgn(CRgn* pRgn) { return ::SelectClipRgn(m_hDC, pRgn ? static_cast<HRGN>(*pRgn) : nullptr); }
    // Combines the region with the current clip by nMode. A null region is accepted with RGN_COPY
    // alone, where it removes the clip.
    int SelectClipRgn(CRgn* pRgn, int nMode) {
        return ::ExtSelectClipRgn(m_hDC, pRgn ? static_cast<HRGN>(*pRgn) : nullptr, nMode);
    }
    // Takes logical units, while the regions given to SelectClipRgn are in device pixels.
    virtual int IntersectClipRect(int x1, int y1, int x2, int y2) { return ::IntersectClipRect(m_hDC, x1, y1, x2, y2); }
    int IntersectClipRect(LPCRECT r) { return IntersectClipRect(r->left, r->top, r->right, r->bottom); }
    virtual int ExcludeClipRect(int x1, int y1, int x2, int y2) { return ::ExcludeClipRect(m_hDC, x1, y1, x2, y2); }
    int ExcludeClipRect(LPCRECT r) { return ExcludeClipRect(r->left, r->top, r->right, r->bottom); }
    // The box is in logical units and takes in the update area that limits a paint DC.
    virtual int GetClipBox(LPRECT lpRect) const { return ::GetClipBox(m_hDC, lpRect); }

    // Lines and shapes.
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT point) { return MoveTo(point.x, point.y); }
    BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
    BOOL LineTo(POINT point) { return LineTo(point.x, point.y); }
    CPoint GetCurrentPosition() const;
    BOOL Polyline(const POINT* lpPoints, int nCount) { return ::Polyline(m_hDC, lpPoints, nCount); }
    BOOL Polygon(const POINT* lpPoints, int nCount) { return ::Polygon(m_hDC, lpPoints, nCount); }
    // lpPolyCounts holds nCount point counts; lpPoints holds the points of all polygons one after
    // another.
    BOOL PolyPolygon(const POINT* lpPoints, const INT* lpPolyCounts, int nCount);
    BOOL PolyPolyline(const POINT* lpPoints, const DWORD* lpPolyPoints, int nCount);
    BOOL PolyBezier(const POINT* lpPoints, int nCount) {
        return ::PolyBezier(m_hDC, lpPoints, static_cast<DWORD>(nCount));
    }
    // Starts at the current position, so it takes three points per curve, where PolyBezier needs a
    // start point as well.
    BOOL PolyBezierTo(const POINT* lpPoints, int nCount) {
        return ::PolyBezierTo(m_hDC, lpPoints, static_cast<DWORD>(nCount));
    }
    BOOL Rectangle(int x1, int y1, int x2, int y2) { return ::Rectangle(m_hDC, x1, y1, x2, y2); }
    BOOL Rectangle(LPCRECT r) { return Rectangle(r->left, r->top, r->right, r->bottom); }
    BOOL RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) {
        return ::RoundRect(m_hDC, x1, y1, x2, y2, x3, y3);
    }
    BOOL RoundRect(LPCRECT r, POINT point) { return RoundRect(r->left, r->top, r->right, r->bottom, point.x, point.y); }
    BOOL Ellipse(int x1, int y1, int x2, int y2) { return ::Ellipse(m_hDC, x1, y1, x2, y2); }
    BOOL Ellipse(LPCRECT r) { return Ellipse(r->left, r->top, r->right, r->bottom); }
    BOOL Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
        return ::Arc(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
    }
    BOOL Arc(LPCRECT r, POINT start, POINT end) {
        return Arc(r->left, r->top, r->right, r->bottom, start.x, start.y, end.x, end.y);
    }
    BOOL Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
        return ::Pie(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
    }
    BOOL Pie(LPCRECT r, POINT start, POINT end) {
        return Pie(r->left, r->top, r->right, r->bottom, start.x, start.y, end.x, end.y);
    }
    BOOL Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
        return ::Chord(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
    }

    // Fills and frames.
    void FillRect(LPCRECT lpRect, CBrush* pBrush) {
        ::FillRect(m_hDC, lpRect, pBrush ? static_cast<HBRUSH>(*pBrush) : nullptr);
    }
    // Fills with the colour through the background colour, which it leaves set to that colour.
    void FillSolidRect(LPCRECT lpRect, COLORREF clr);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF clr);
    void FrameRect(LPCRECT lpRect, CBrush* pBrush) {
        ::FrameRect(m_hDC, lpRect, pBrush ? static_cast<HBRUSH>(*pBrush) : nullptr);
    }
    void InvertRect(LPCRECT lpRect) { ::InvertRect(m_hDC, lpRect); }
    void Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight);
    BOOL DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags) { return ::DrawEdge(m_hDC, lpRect, nEdge, nFlags); }
    void DrawFocusRect(LPCRECT lpRect) { ::DrawFocusRect(m_hDC, lpRect); }
    BOOL DrawFrameControl(LPRECT lpRect, UINT nType, UINT nState) {
        return ::DrawFrameControl(m_hDC, lpRect, nType, nState);
    }
    // Both pointers are dereferenced, so neither may be null, unlike the brush of FillRect.
    BOOL FillRgn(CRgn* pRgn, CBrush* pBrush) { return ::FillRgn(m_hDC, *pRgn, *pBrush); }
    BOOL FrameRgn(CRgn* pRgn, CBrush* pBrush, int nWidth, int nHeight) {
        return ::FrameRgn(m_hDC, *pRgn, *pBrush, nWidth, nHeight);
    }
    BOOL PaintRgn(CRgn* pRgn) { return ::PaintRgn(m_hDC, *pRgn); }
    BOOL GradientFill(TRIVERTEX* pVertices, ULONG nVertices, void* pMesh, ULONG nMeshElements, DWORD dwMode) {
        return ::GradientFill(m_hDC, pVertices, nVertices, pMesh, nMeshElements, dwMode);
    }
    // Text or an icon, normal or embossed as disabled (DSS_DISABLED).
    BOOL DrawState(CPoint pt, CSize size, LPCTSTR lpszText, UINT nFlags, BOOL bPrefixText = TRUE, int nTextLen = 0,
                   CBrush* pBrush = nullptr);
    BOOL DrawState(CPoint pt, CSize size, HICON hIcon, UINT nFlags, CBrush* pBrush = nullptr);
    BOOL DrawIcon(int x, int y, HICON hIcon);
    BOOL DrawIcon(POINT point, HICON hIcon) { return DrawIcon(point.x, point.y, hIcon); }

    // Pixels and blocks.
    COLORREF SetPixel(int x, int y, COLORREF crColor) { return ::SetPixel(m_hDC, x, y, crColor); }
    COLORREF SetPixel(POINT point, COLORREF crColor) { return SetPixel(point.x, point.y, crColor); }
    // Built on SetPixel: CLR_INVALID is its failure value, and another answer counts as success.
    BOOL SetPixelV(int x, int y, COLORREF crColor) { return ::SetPixel(m_hDC, x, y, crColor) != CLR_INVALID; }
    COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
    COLORREF GetPixel(POINT point) const { return GetPixel(point.x, point.y); }
    BOOL PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop) {
        return ::PatBlt(m_hDC, x, y, nWidth, nHeight, dwRop);
    }
    // A null source is passed on as a null handle, for raster operations that need no source.
    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop) {
        return ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC ? pSrcDC->m_hDC : nullptr, xSrc, ySrc, dwRop);
    }
    BOOL StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                    int nSrcHeight, DWORD dwRop) {
        return ::StretchBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC ? pSrcDC->m_hDC : nullptr, xSrc, ySrc, nSrcWidth,
                            nSrcHeight, dwRop);
    }
    // Device-independent bitmaps (platform/ui/DibTransfer.h); scan lines copied, 0 on failure.
    int SetDIBitsToDevice(int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc, UINT startScan, UINT scanLines,
                          const void* bits, const BITMAPINFO* info, UINT colourUse);
    int StretchDIBits(int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
                      int srcHeight, const void* bits, const BITMAPINFO* info, UINT colourUse, DWORD rop);
    BOOL TransparentBlt(int xDest, int yDest, int nDestWidth, int nDestHeight, CDC* pSrcDC, int xSrc, int ySrc,
                        int nSrcWidth, int nSrcHeight, UINT clrTransparent) {
        return ::TransparentBlt(m_hDC, xDest, yDest, nDestWidth, nDestHeight, pSrcDC ? pSrcDC->m_hDC : nullptr, xSrc,
                                ySrc, nSrcWidth, nSrcHeight, clrTransparent);
    }
    BOOL AlphaBlend(int xDest, int yDest, int nDestWidth, int nDestHeight, CDC* pSrcDC, int xSrc, int ySrc,
                    int nSrcWidth, int nSrcHeight, BLENDFUNCTION blend) {
        return ::AlphaBlend(m_hDC, xDest, yDest, nDestWidth, nDestHeight, pSrcDC ? pSrcDC->m_hDC : nullptr, xSrc, ySrc,
                            nSrcWidth, nSrcHeight, blend);
    }

    // Text.
    virtual BOOL TextOut(int x, int y, LPCTSTR lpszString, int nCount) {
        return ::TextOutW(m_hDC, x, y, lpszString, nCount);
    }
    BOOL TextOut(int x, int y, const CString& str) { return TextOut(x, y, str, str.GetLength()); }
    virtual BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCTSTR lpszString, UINT nCount,
                            LPINT lpDxWidths) {
        return ::ExtTextOutW(m_hDC, x, y, nOptions, lpRect, lpszString, nCount, lpDxWidths);
    }
    BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, const CString& str, LPINT lpDxWidths) {
        return ExtTextOut(x, y, nOptions, lpRect, str, static_cast<UINT>(str.GetLength()), lpDxWidths);
    }
    virtual int DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat) {
        return ::DrawTextW(m_hDC, lpszString, nCount, lpRect, nFormat);
    }
    int DrawText(const CString& str, LPRECT lpRect, UINT nFormat) {
        return DrawText(str, str.GetLength(), lpRect, nFormat);
    }
    // Measures on m_hAttribDC, or on m_hDC if that is null.
    CSize GetTextExtent(LPCTSTR lpszString, int nCount) const;
    CSize GetTextExtent(const CString& str) const { return GetTextExtent(str, str.GetLength()); }
    // The same as GetTextExtent here, as no separate output measurement is kept.
    CSize GetOutputTextExtent(LPCTSTR lpszString, int nCount) const { return GetTextExtent(lpszString, nCount); }
    CSize GetOutputTextExtent(const CString& str) const { return GetTextExtent(str); }
    BOOL GetTextMetrics(LPTEXTMETRIC lpMetrics) const { return ::GetTextMetricsW(m_hDC, lpMetrics); }
    BOOL GetOutputTextMetrics(LPTEXTMETRIC lpMetrics) const { return GetTextMetrics(lpMetrics); }
    int GetTextFace(CString& rString) const;

    // Paths.
    BOOL BeginPath() { return ::BeginPath(m_hDC); }
    BOOL EndPath() { return ::EndPath(m_hDC); }
    BOOL AbortPath() { return ::AbortPath(m_hDC); }
    BOOL CloseFigure() { return ::CloseFigure(m_hDC); }
    BOOL FillPath() { return ::FillPath(m_hDC); }
    BOOL StrokePath() { return ::StrokePath(m_hDC); }
    BOOL StrokeAndFillPath() { return ::StrokeAndFillPath(m_hDC); }

    // Printing.
    int StartDoc(LPDOCINFO lpDocInfo);
    // Names the job but no output file, so on a PDF printer use the DOCINFO overload instead.
    int StartDoc(LPCTSTR lpszDocName);
    // The order is StartDoc, then StartPage and EndPage for each page, then EndDoc or AbortDoc.
    int StartPage() { return ::StartPage(m_hDC); }
    int EndPage() { return ::EndPage(m_hDC); }
    int EndDoc() { return ::EndDoc(m_hDC); }
    int AbortDoc() { return ::AbortDoc(m_hDC); }

protected:
    // Whether this object made m_hDC (and deletes it) or only wraps it.
    bool m_bOwnsDC = false;
};

// Painting inside WM_PAINT: BeginPaint on construction, EndPaint on destruction.
class PLATFORMUI_EXPORT CPaintDC : public CDC {
    DECLARE_DYNAMIC(CPaintDC)
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;
    // Filled by BeginPaint: rcPaint is the area to redraw, and fErase is TRUE when the background
    // was due for erasing and the window did not do it. The destructor passes it to EndPaint, so
    // leave it unchanged.
    PAINTSTRUCT m_ps{};

protected:
    // Kept as a handle for EndPaint, so the destructor does not touch the CWnd.
    HWND m_hWnd = nullptr;
};

// A window's client area at any time; released (and shown) on destruction.
class PLATFORMUI_EXPORT CClientDC : public CDC {
    DECLARE_DYNAMIC(CClientDC)
public:
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC() override;

protected:
    // ReleaseDC compares this with the window the DC was made for, so it must stay what the
    // constructor passed to GetDC.
    HWND m_hWnd = nullptr;
};

// The whole window; here the same surface as the client area.
class PLATFORMUI_EXPORT CWindowDC : public CDC {
    DECLARE_DYNAMIC(CWindowDC)
public:
    explicit CWindowDC(CWnd* pWnd);
    ~CWindowDC() override;

protected:
    HWND m_hWnd = nullptr;
};

// Double buffering: drawing goes to a memory DC of the area (the window's client rectangle or
// the given rectangle, in the target DC's logical units), copied to the target on destruction.
class PLATFORMUI_EXPORT CMemDC {
public:
    // Buffers the client rectangle from (0, 0); a null window gives an empty area and turns
    // buffering off.
    CMemDC(CDC& dc, CWnd* pWnd);
    CMemDC(CDC& dc, const CRect& rect);
    virtual ~CMemDC();
    // Not copyable, since each copy would blit the buffer to the target when destroyed.
    CMemDC(const CMemDC&) = delete;
    CMemDC& operator=(const CMemDC&) = delete;

    // Draw through this and not through the original DC: output sent straight to the target is
    // covered when the buffer is copied back.
    CDC& GetDC() { return m_bMemDC ? m_dcMem : m_dc; }
    BOOL IsMemDC() const { return m_bMemDC; }
    BOOL IsVistaDC() const { return FALSE; }

protected:
    void Build(const CRect& rect);

    // A reference, so the target must outlive this object, whose destructor draws on it.
    CDC& m_dc;
    BOOL m_bMemDC = FALSE;
    CDC m_dcMem;
    CBitmap m_bmp;
    // The bitmap the memory DC started with, selected again before m_bmp goes.
    CBitmap* m_pOldBmp = nullptr;
    // Normalised, in the target's logical units; used for the copy in both directions.
    CRect m_rect;
};
