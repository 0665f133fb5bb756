#pragma once
// Image lists: equally sized images (icons, bitmap strips) kept together and drawn by index,
// with transparency from a mask or a mask colour, a background colour and selection blending.

#include "platform/core/Object.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/GdiClasses.h"
#include "platform/ui/ListCtrl.h"  // CLR_NONE, CLR_DEFAULT
#include "platform/ui/PlatformUiExport.h"

struct _IMAGELIST;
using HIMAGELIST = _IMAGELIST*;

constexpr UINT ILC_MASK = 0x0001;
constexpr UINT ILC_COLOR = 0x0000;
constexpr UINT ILC_COLORDDB = 0x00FE;
constexpr UINT ILC_COLOR4 = 0x0004;
constexpr UINT ILC_COLOR8 = 0x0008;
constexpr UINT ILC_COLOR16 = 0x0010;
constexpr UINT ILC_COLOR24 = 0x0018;
constexpr UINT ILC_COLOR32 = 0x0020;

constexpr UINT ILD_NORMAL = 0x0000;
constexpr UINT ILD_TRANSPARENT = 0x0001;
constexpr UINT ILD_BLEND25 = 0x0002;
constexpr UINT ILD_FOCUS = ILD_BLEND25;
constexpr UINT ILD_BLEND50 = 0x0004;
constexpr UINT ILD_SELECTED = ILD_BLEND50;
constexpr UINT ILD_BLEND = ILD_BLEND50;
constexpr UINT ILD_MASK = 0x0010;
constexpr UINT ILD_IMAGE = 0x0020;

PLATFORMUI_EXPORT HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int cInitial, int cGrow);
PLATFORMUI_EXPORT BOOL ImageList_Destroy(HIMAGELIST himl);
PLATFORMUI_EXPORT int ImageList_GetImageCount(HIMAGELIST himl);
PLATFORMUI_EXPORT BOOL ImageList_SetImageCount(HIMAGELIST himl, UINT uNewCount);
// A bitmap as wide as several images adds them all; returns the first new index or -1.
PLATFORMUI_EXPORT int ImageList_Add(HIMAGELIST himl, HBITMAP hbmImage, HBITMAP hbmMask);
PLATFORMUI_EXPORT int ImageList_AddMasked(HIMAGELIST himl, HBITMAP hbmImage, COLORREF crMask);
// i -1 appends; returns the index or -1.
PLATFORMUI_EXPORT int ImageList_ReplaceIcon(HIMAGELIST himl, int i, HICON hicon);
inline int ImageList_AddIcon(HIMAGELIST himl, HICON hicon) { return ImageList_ReplaceIcon(himl, -1, hicon); }
PLATFORMUI_EXPORT BOOL ImageList_Replace(HIMAGELIST himl, int i, HBITMAP hbmImage, HBITMAP hbmMask);
// i -1 removes all.
PLATFORMUI_EXPORT BOOL ImageList_Remove(HIMAGELIST himl, int i);
inline BOOL ImageList_RemoveAll(HIMAGELIST himl) { return ImageList_Remove(himl, -1); }
PLATFORMUI_EXPORT COLORREF ImageList_SetBkColor(HIMAGELIST himl, COLORREF clrBk);
PLATFORMUI_EXPORT COLORREF ImageList_GetBkColor(HIMAGELIST himl);
PLATFORMUI_EXPORT BOOL ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy);
PLATFORMUI_EXPORT HICON ImageList_GetIcon(HIMAGELIST himl, int i, UINT flags);
// The overlay bits of an item state for overlay i.
constexpr UINT INDEXTOOVERLAYMASK(UINT i) { return i << 8; }
// Image iImage (-1: none) drawn over the images of items with overlay iOverlay (1 to 15; the
// overlay bits of an item's state, INDEXTOOVERLAYMASK).
PLATFORMUI_EXPORT BOOL ImageList_SetOverlayImage(HIMAGELIST himl, int iImage, int iOverlay);
PLATFORMUI_EXPORT BOOL ImageList_Draw(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, UINT fStyle);
// cx/cy 0: the image size; rgbBk CLR_DEFAULT: the list's background, CLR_NONE: transparent.
PLATFORMUI_EXPORT BOOL ImageList_DrawEx(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, int dx, int dy,
                                        COLORREF rgbBk, COLORREF rgbFg, UINT fStyle);

// Dragging: one translucent picture of an image follows the mouse on the screen; the hot spot is
// the image point kept under the mouse. One drag at a time in the process (main thread).
PLATFORMUI_EXPORT BOOL ImageList_BeginDrag(HIMAGELIST himlTrack, int iTrack, int dxHotspot, int dyHotspot);
PLATFORMUI_EXPORT BOOL ImageList_DragEnter(HWND hwndLock, int x, int y);
PLATFORMUI_EXPORT BOOL ImageList_DragMove(int x, int y);
PLATFORMUI_EXPORT BOOL ImageList_DragLeave(HWND hwndLock);
// Shows or hides the picture of the running drag (no window is locked for it); FALSE without a
// drag. A hidden picture goes on following the points and appears where the last one put it;
// only a picture that DragEnter showed is affected.
PLATFORMUI_EXPORT BOOL ImageList_DragShowNolock(BOOL fShow);
PLATFORMUI_EXPORT void ImageList_EndDrag();
// The list being dragged (null when none), the picture's current screen point (its hot spot) and
// the hot spot within the image.
PLATFORMUI_EXPORT HIMAGELIST ImageList_GetDragImage(POINT* ppt, POINT* pptHotspot);

class CDC;

class PLATFORMUI_EXPORT CImageList : public CObject {
    DECLARE_DYNAMIC(CImageList)
public:
    CImageList() = default;
    ~CImageList() override;

    HIMAGELIST m_hImageList = nullptr;
    operator HIMAGELIST() const { return m_hImageList; }
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }
    static CImageList* FromHandle(HIMAGELIST hImageList);
    BOOL Attach(HIMAGELIST hImageList);
    HIMAGELIST Detach();

    BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
    // From a bitmap resource cut into images cx wide; crMask pixels become transparent.
    BOOL Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask);
    BOOL Create(LPCTSTR lpszBitmapID, int cx, int nGrow, COLORREF crMask);
    BOOL DeleteImageList();

    int GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }
    BOOL SetImageCount(UINT uNewCount) { return ImageList_SetImageCount(m_hImageList, uNewCount); }
    int Add(CBitmap* pbmImage, CBitmap* pbmMask);
    int Add(CBitmap* pbmImage, COLORREF crMask);
    int Add(HICON hIcon) { return ImageList_ReplaceIcon(m_hImageList, -1, hIcon); }
    BOOL Replace(int nImage, CBitmap* pbmImage, CBitmap* pbmMask);
    int Replace(int nImage, HICON hIcon) { return ImageList_ReplaceIcon(m_hImageList, nImage, hIcon); }
    BOOL Remove(int nImage) { return ImageList_Remove(m_hImageList, nImage); }
    COLORREF SetBkColor(COLORREF cr) { return ImageList_SetBkColor(m_hImageList, cr); }
    COLORREF GetBkColor() const { return ImageList_GetBkColor(m_hImageList); }
    HICON ExtractIcon(int nImage) { return ImageList_GetIcon(m_hImageList, nImage, ILD_NORMAL); }
    BOOL SetOverlayImage(int nImage, int nOverlay) { return ImageList_SetOverlayImage(m_hImageList, nImage, nOverlay); }
    BOOL Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle);
    BOOL DrawEx(CDC* pDC, int nImage, POINT pt, SIZE sz, COLORREF clrBk, COLORREF clrFg, UINT nStyle);
    BOOL BeginDrag(int nImage, CPoint ptHotSpot) {
        return ImageList_BeginDrag(m_hImageList, nImage, ptHotSpot.x, ptHotSpot.y);
    }
    // Points are on the screen (the lock window is accepted for its interface only).
    static BOOL DragEnter(CWnd* pWndLock, CPoint point);
    static BOOL DragMove(CPoint pt) { return ImageList_DragMove(pt.x, pt.y); }
    static BOOL DragLeave(CWnd* pWndLock);
    static BOOL DragShowNolock(BOOL bShow) { return ImageList_DragShowNolock(bShow); }
    static void EndDrag() { ImageList_EndDrag(); }
};
