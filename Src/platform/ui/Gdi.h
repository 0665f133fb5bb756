/*
 * Declares a GDI-style drawing interface: objects, device contexts, drawing and printing, reached
 * only through handles so that no Qt type shows here. A caller makes pens, brushes, fonts, bitmaps
 * or regions, selects them into a device context, sets its colours, modes and mapping, and then
 * draws. The device context carries that state from call to call, so the order of calls matters.
 * The names without a W suffix are inline forwarders to the wide-character functions and add no
 * behaviour of their own.
 */
#pragma once
// The GDI's functions over drawing objects and device contexts (their value types are in
// platform/core/GdiTypes.h). Objects live in a process-wide handle table; a deleted or unknown
// handle is refused (FALSE / null), never dereferenced. Drawing happens through QPainter on
// images and printers, which only the .cpp files see.

#include "platform/core/GdiTypes.h"
#include "platform/ui/Paint.h"
#include "platform/ui/PlatformUiExport.h"

// ---- Objects ----
PLATFORMUI_EXPORT HPEN CreatePen(int iStyle, int cWidth, COLORREF color);
PLATFORMUI_EXPORT HPEN CreatePenIndirect(const LOGPEN* plpen);
// cStyle is the number of DWORDs in pstyle, which alternate dash and gap lengths. They matter only
// for a PS_USERSTYLE pen; other styles pass 0 and null.
PLATFORMUI_EXPORT HPEN ExtCreatePen(DWORD iPenStyle, DWORD cWidth, const LOGBRUSH* plbrush, DWORD cStyle,
                                    const DWORD* pstyle);
PLATFORMUI_EXPORT HBRUSH CreateSolidBrush(COLORREF color);
PLATFORMUI_EXPORT HBRUSH CreateHatchBrush(int iHatch, COLORREF color);
PLATFORMUI_EXPORT HBRUSH CreatePatternBrush(HBITMAP hbm);
PLATFORMUI_EXPORT HBRUSH CreateBrushIndirect(const LOGBRUSH* plbrush);
// The sign of cHeight picks its meaning: 16 asks for a cell 16 units high, internal leading
// included, while -16 asks for characters of that height without it. cEscapement and cOrientation
// are tenths of a degree, so 900 is a quarter turn.
PLATFORMUI_EXPORT HFONT CreateFontW(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight,
                                    DWORD bItalic, DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet,
                                    DWORD iOutPrecision, DWORD iClipPrecision, DWORD iQuality, DWORD iPitchAndFamily,
                                    LPCWSTR pszFaceName);
PLATFORMUI_EXPORT HFONT CreateFontIndirectW(const LOGFONTW* lplf);
// Being a function and not a macro, this leaves class members of the same name untouched by the
// preprocessor.
inline HFONT CreateFontIndirect(const LOGFONTW* lplf) { return CreateFontIndirectW(lplf); }
// 32 bits per pixel are kept whatever is asked; bits (rows of bpp bits, word aligned) may be null.
PLATFORMUI_EXPORT HBITMAP CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const void* lpBits);
// For off-screen drawing, select the bitmap into a DC from CreateCompatibleDC, draw, and copy with
// BitBlt. Afterwards select the former bitmap back before deleting this one.
PLATFORMUI_EXPORT HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy);
// The right and bottom edges lie outside the region: (0, 0, 10, 10) holds the point (9, 9) but not
// (10, 10).
PLATFORMUI_EXPORT HRGN CreateRectRgn(int x1, int y1, int x2, int y2);
PLATFORMUI_EXPORT HRGN CreateRectRgnIndirect(const RECT* lprect);
PLATFORMUI_EXPORT HRGN CreateEllipticRgn(int x1, int y1, int x2, int y2);
PLATFORMUI_EXPORT HRGN CreateEllipticRgnIndirect(const RECT* lprect);
// w and h are the full axes of the corner ellipse, not radii: 8 and 8 round each corner with a
// radius of 4.
PLATFORMUI_EXPORT HRGN CreateRoundRectRgn(int x1, int y1, int x2, int y2, int w, int h);
PLATFORMUI_EXPORT HRGN CreatePolygonRgn(const POINT* pptl, int cPoint, int iMode);
// pc holds cPoly point counts, and the polygons' points follow each other in pptl. With counts {4,
// 3} the first polygon takes points 0 to 3 and the second 4 to 6, so pptl must hold 7.
PLATFORMUI_EXPORT HRGN CreatePolyPolygonRgn(const POINT* pptl, const INT* pc, int cPoly, int iMode);
PLATFORMUI_EXPORT HPALETTE CreatePalette(const LOGPALETTE* plpal);
// The halftone palette for pictures without a colour table: the 6 x 6 x 6 cube of the levels
// 0, 51, ..., 255, then 40 greys between black and white (256 entries; on true-colour surfaces
// only a palette to select). Null without a device context.
PLATFORMUI_EXPORT HPALETTE CreateHalftonePalette(HDC hdc);

PLATFORMUI_EXPORT HGDIOBJ GetStockObject(int i);
// Select the object out of its device context first, by putting back the handle that SelectObject
// returned.
PLATFORMUI_EXPORT BOOL DeleteObject(HGDIOBJ ho);
PLATFORMUI_EXPORT DWORD GetObjectType(HGDIOBJ h);
// The kind of object decides what pv must point to, for instance a BITMAP for a bitmap or a
// LOGFONTW for a font; c is that buffer's size in bytes.
PLATFORMUI_EXPORT int GetObjectW(HANDLE h, int c, LPVOID pv);
inline int GetObject(HANDLE h, int c, LPVOID pv) { return GetObjectW(h, c, pv); }

// Regions.
PLATFORMUI_EXPORT int CombineRgn(HRGN hrgnDst, HRGN hrgnSrc1, HRGN hrgnSrc2, int iMode);
PLATFORMUI_EXPORT BOOL PtInRegion(HRGN hrgn, int x, int y);
PLATFORMUI_EXPORT BOOL RectInRegion(HRGN hrgn, const RECT* lprect);
PLATFORMUI_EXPORT BOOL EqualRgn(HRGN hrgn1, HRGN hrgn2);
// The result is the kind of region, not a success flag: an empty region gives NULLREGION, which is
// 1, so testing for nonzero does not tell whether there is any area.
PLATFORMUI_EXPORT int GetRgnBox(HRGN hrgn, LPRECT lprc);
PLATFORMUI_EXPORT int OffsetRgn(HRGN hrgn, int x, int y);
PLATFORMUI_EXPORT BOOL SetRectRgn(HRGN hrgn, int left, int top, int right, int bottom);

// Palettes.
PLATFORMUI_EXPORT UINT GetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries, PALETTEENTRY* pPalEntries);
PLATFORMUI_EXPORT UINT SetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries, const PALETTEENTRY* pPalEntries);
PLATFORMUI_EXPORT UINT GetNearestPaletteIndex(HPALETTE h, COLORREF color);
// Palettes are selected here and not through SelectObject; RealizePalette follows once the palette
// is in the device context.
PLATFORMUI_EXPORT HPALETTE SelectPalette(HDC hdc, HPALETTE hPal, BOOL bForceBkgd);
PLATFORMUI_EXPORT UINT RealizePalette(HDC hdc);

// The shared brush of a system colour (GetSysColor, platform/ui/Window.h); never deleted.
PLATFORMUI_EXPORT HBRUSH GetSysColorBrush(int nIndex);

// ---- Device contexts ----
PLATFORMUI_EXPORT HDC CreateCompatibleDC(HDC hdc);
// A printer DC: pszDevice names a printer Qt knows, or "PDF" / a name containing "PDF" for a PDF
// writer (the file comes from DOCINFO::lpszOutput); null when no such printer exists.
PLATFORMUI_EXPORT HDC CreateDCW(LPCWSTR pszDriver, LPCWSTR pszDevice, LPCWSTR pszPort, const void* pdm);
inline HDC CreateDC(LPCWSTR d, LPCWSTR dev, LPCWSTR port, const void* pdm) { return CreateDCW(d, dev, port, pdm); }
// Pairs with CreateCompatibleDC and CreateDCW. A DC from GetDC or GetWindowDC goes back through
// ReleaseDC instead.
PLATFORMUI_EXPORT BOOL DeleteDC(HDC hdc);
// A window's DC over its backing image; GetDC(nullptr) gives a screen-like information DC.
PLATFORMUI_EXPORT HDC GetDC(HWND hWnd);
PLATFORMUI_EXPORT HDC GetWindowDC(HWND hWnd);
PLATFORMUI_EXPORT int ReleaseDC(HWND hWnd, HDC hDC);
PLATFORMUI_EXPORT HWND WindowFromDC(HDC hDC);

// Returns the object of the same kind that was selected before, which the caller keeps to put back
// later. For a region the result is a region kind and not a handle.
PLATFORMUI_EXPORT HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h);
PLATFORMUI_EXPORT HGDIOBJ GetCurrentObject(HDC hdc, UINT type);
PLATFORMUI_EXPORT int SaveDC(HDC hdc);
// A positive nSavedDC is a level returned by SaveDC, a negative one counts back from the latest,
// so -1 undoes the last save. After saves 1, 2 and 3, restoring 1 drops 2 and 3 as well.
PLATFORMUI_EXPORT BOOL RestoreDC(HDC hdc, int nSavedDC);
// LOGPIXELSY turns point sizes into font heights: 10 points at 96 pixels per inch are 10 * 96 /
// 72, about 13, passed to CreateFontW as -13.
PLATFORMUI_EXPORT int GetDeviceCaps(HDC hdc, int index);

PLATFORMUI_EXPORT COLORREF SetTextColor(HDC hdc, COLORREF color);
PLATFORMUI_EXPORT COLORREF GetTextColor(HDC hdc);
PLATFORMUI_EXPORT COLORREF SetBkColor(HDC hdc, COLORREF color);
PLATFORMUI_EXPORT COLORREF GetBkColor(HDC hdc);
PLATFORMUI_EXPORT int SetBkMode(HDC hdc, int mode);
PLATFORMUI_EXPORT int GetBkMode(HDC hdc);
PLATFORMUI_EXPORT UINT SetTextAlign(HDC hdc, UINT align);
PLATFORMUI_EXPORT UINT GetTextAlign(HDC hdc);
PLATFORMUI_EXPORT int SetROP2(HDC hdc, int rop2);
PLATFORMUI_EXPORT int GetROP2(HDC hdc);
PLATFORMUI_EXPORT int SetPolyFillMode(HDC hdc, int mode);
PLATFORMUI_EXPORT int SetStretchBltMode(HDC hdc, int mode);
// Shows only while the stock DC_BRUSH is the selected brush; SetDCPenColor relates to DC_PEN in
// the same way.
PLATFORMUI_EXPORT COLORREF SetDCBrushColor(HDC hdc, COLORREF color);
PLATFORMUI_EXPORT COLORREF SetDCPenColor(HDC hdc, COLORREF color);

PLATFORMUI_EXPORT int SetMapMode(HDC hdc, int iMode);
PLATFORMUI_EXPORT int GetMapMode(HDC hdc);
// Each axis maps as (logical - window origin) * viewport extent / window extent + viewport origin.
// With window origin 100, window extent 200, viewport extent 50 and viewport origin 10, logical
// 300 becomes 200 * 50 / 200 + 10 = 60.
PLATFORMUI_EXPORT BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
PLATFORMUI_EXPORT BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
// Extents can be set only in MM_ISOTROPIC or MM_ANISOTROPIC, so SetMapMode has to come first.
PLATFORMUI_EXPORT BOOL SetWindowExtEx(HDC hdc, int x, int y, LPSIZE lpsz);
PLATFORMUI_EXPORT BOOL SetViewportExtEx(HDC hdc, int x, int y, LPSIZE lpsz);
PLATFORMUI_EXPORT BOOL GetWindowExtEx(HDC hdc, LPSIZE lpsize);
PLATFORMUI_EXPORT BOOL GetViewportExtEx(HDC hdc, LPSIZE lpsize);
PLATFORMUI_EXPORT BOOL GetWindowOrgEx(HDC hdc, LPPOINT lppoint);
PLATFORMUI_EXPORT BOOL GetViewportOrgEx(HDC hdc, LPPOINT lppoint);
PLATFORMUI_EXPORT BOOL OffsetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
// Converts c points in place; a RECT can be passed as two points.
PLATFORMUI_EXPORT BOOL LPtoDP(HDC hdc, LPPOINT lppt, int c);
PLATFORMUI_EXPORT BOOL DPtoLP(HDC hdc, LPPOINT lppt, int c);

// A null hrgn removes the clipping. The region is in device units, unlike the logical coordinates
// of IntersectClipRect, and is copied, so the caller still deletes its own.
PLATFORMUI_EXPORT int SelectClipRgn(HDC hdc, HRGN hrgn);
PLATFORMUI_EXPORT int ExtSelectClipRgn(HDC hdc, HRGN hrgn, int mode);
PLATFORMUI_EXPORT int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
PLATFORMUI_EXPORT int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
PLATFORMUI_EXPORT int GetClipBox(HDC hdc, LPRECT lprect);
PLATFORMUI_EXPORT int GetClipRgn(HDC hdc, HRGN hrgn);

PLATFORMUI_EXPORT BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT lppt);
// Starts at the current position and moves it to (x, y), so successive calls join up; the end
// pixel itself is not drawn.
PLATFORMUI_EXPORT BOOL LineTo(HDC hdc, int x, int y);
PLATFORMUI_EXPORT BOOL Polyline(HDC hdc, const POINT* apt, int cpt);
PLATFORMUI_EXPORT BOOL Polygon(HDC hdc, const POINT* apt, int cpt);
// The first curve needs four points and each further one three, so two curves take 7. PolyBezierTo
// starts at the current position and takes 6 for the same two.
PLATFORMUI_EXPORT BOOL PolyBezier(HDC hdc, const POINT* apt, DWORD cpt);
PLATFORMUI_EXPORT BOOL PolyBezierTo(HDC hdc, const POINT* apt, DWORD cpt);
PLATFORMUI_EXPORT BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
PLATFORMUI_EXPORT BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height);
PLATFORMUI_EXPORT BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom);
// The first four numbers bound the ellipse; the last two points only give the directions from its
// centre where the arc starts and ends, and need not lie on it.
PLATFORMUI_EXPORT BOOL Arc(HDC hdc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
PLATFORMUI_EXPORT BOOL Pie(HDC hdc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
PLATFORMUI_EXPORT BOOL Chord(HDC hdc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
PLATFORMUI_EXPORT int FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr);
PLATFORMUI_EXPORT int FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr);
PLATFORMUI_EXPORT BOOL InvertRect(HDC hDC, const RECT* lprc);
// Drawn by XOR, so a second call with the same rectangle removes it.
PLATFORMUI_EXPORT BOOL DrawFocusRect(HDC hDC, const RECT* lprc);
PLATFORMUI_EXPORT BOOL DrawEdge(HDC hdc, LPRECT qrc, UINT edge, UINT grfFlags);
PLATFORMUI_EXPORT BOOL DrawFrameControl(HDC hdc, LPRECT lprc, UINT uType, UINT uState);
PLATFORMUI_EXPORT BOOL FillRgn(HDC hdc, HRGN hrgn, HBRUSH hbr);
PLATFORMUI_EXPORT BOOL FrameRgn(HDC hdc, HRGN hrgn, HBRUSH hbr, int w, int h);
PLATFORMUI_EXPORT BOOL PaintRgn(HDC hdc, HRGN hrgn);
PLATFORMUI_EXPORT BOOL GradientFill(HDC hdc, PTRIVERTEX pVertex, ULONG nVertex, PVOID pMesh, ULONG nMesh, ULONG ulMode);
PLATFORMUI_EXPORT COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);
PLATFORMUI_EXPORT COLORREF GetPixel(HDC hdc, int x, int y);
PLATFORMUI_EXPORT BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop);
PLATFORMUI_EXPORT BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop);
PLATFORMUI_EXPORT BOOL StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc,
                                  int ySrc, int wSrc, int hSrc, DWORD rop);
PLATFORMUI_EXPORT BOOL TransparentBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc,
                                      int ySrc, int wSrc, int hSrc, UINT crTransparent);
// With AC_SRC_ALPHA the source's colours must already be multiplied by their alpha:
// half-transparent pure red is stored as red 128, alpha 128.
PLATFORMUI_EXPORT BOOL AlphaBlend(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc,
                                  int ySrc, int wSrc, int hSrc, BLENDFUNCTION ftn);

// c counts characters, not bytes, and the string needs no terminator.
PLATFORMUI_EXPORT BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR lpString, int c);
inline BOOL TextOut(HDC hdc, int x, int y, LPCWSTR s, int c) { return TextOutW(hdc, x, y, s, c); }
PLATFORMUI_EXPORT BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCWSTR lpString, UINT c,
                                   const INT* lpDx);
inline BOOL ExtTextOut(HDC hdc, int x, int y, UINT o, const RECT* r, LPCWSTR s, UINT c, const INT* dx) {
    return ExtTextOutW(hdc, x, y, o, r, s, c, dx);
}
// A cchText of -1 means a null-terminated string. With DT_CALCRECT the call measures into lprc and
// draws nothing.
PLATFORMUI_EXPORT int DrawTextW(HDC hdc, LPCWSTR lpchText, int cchText, LPRECT lprc, UINT format);
inline int DrawText(HDC hdc, LPCWSTR s, int c, LPRECT r, UINT f) { return DrawTextW(hdc, s, c, r, f); }
PLATFORMUI_EXPORT BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR lpString, int c, LPSIZE psizl);
inline BOOL GetTextExtentPoint32(HDC hdc, LPCWSTR s, int c, LPSIZE p) { return GetTextExtentPoint32W(hdc, s, c, p); }
PLATFORMUI_EXPORT BOOL GetTextMetricsW(HDC hdc, LPTEXTMETRICW lptm);
inline BOOL GetTextMetrics(HDC hdc, LPTEXTMETRICW lptm) { return GetTextMetricsW(hdc, lptm); }
PLATFORMUI_EXPORT int GetTextFaceW(HDC hdc, int c, LPWSTR lpName);

// Drawing calls up to EndPath are recorded instead of painted. FillPath, StrokePath,
// StrokeAndFillPath and PathToRegion then use the finished path up, so a second use needs a new
// recording.
PLATFORMUI_EXPORT BOOL BeginPath(HDC hdc);
PLATFORMUI_EXPORT BOOL EndPath(HDC hdc);
PLATFORMUI_EXPORT BOOL AbortPath(HDC hdc);
PLATFORMUI_EXPORT BOOL CloseFigure(HDC hdc);
PLATFORMUI_EXPORT BOOL FillPath(HDC hdc);
PLATFORMUI_EXPORT BOOL StrokePath(HDC hdc);
PLATFORMUI_EXPORT BOOL StrokeAndFillPath(HDC hdc);
PLATFORMUI_EXPORT HRGN PathToRegion(HDC hdc);

// Printing on a printer DC.
PLATFORMUI_EXPORT int StartDocW(HDC hdc, const DOCINFOW* lpdi);
inline int StartDoc(HDC hdc, const DOCINFOW* lpdi) { return StartDocW(hdc, lpdi); }
// Pages nest inside a document: StartDoc, then StartPage, drawing and EndPage for each page, then
// EndDoc, or AbortDoc to give the job up.
PLATFORMUI_EXPORT int StartPage(HDC hdc);
PLATFORMUI_EXPORT int EndPage(HDC hdc);
PLATFORMUI_EXPORT int EndDoc(HDC hdc);
PLATFORMUI_EXPORT int AbortDoc(HDC hdc);
