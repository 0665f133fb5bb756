#pragma once
// CPoint, CSize and CRect over the plain POINT, SIZE and RECT, with the MFC operations, and the
// Win32 rectangle functions. Rectangles are half-open: right and bottom lie outside.

#include "platform/core/WinTypes.h"
#include "platform/core/PlatformCoreExport.h"

using LPSIZE = SIZE*;
using LPCPOINT = const POINT*;
struct PLATFORMCORE_EXPORT POINTS {
    SHORT x;
    SHORT y;
};

// a * b / c with a 64-bit intermediate, rounded half away from zero; -1 when c is 0.
PLATFORMCORE_EXPORT int MulDiv(int nNumber, int nNumerator, int nDenominator);

PLATFORMCORE_EXPORT BOOL SetRect(LPRECT lprc, int xLeft, int yTop, int xRight, int yBottom);
PLATFORMCORE_EXPORT BOOL SetRectEmpty(LPRECT lprc);
PLATFORMCORE_EXPORT BOOL CopyRect(LPRECT lprcDst, const RECT* lprcSrc);
PLATFORMCORE_EXPORT BOOL InflateRect(LPRECT lprc, int dx, int dy);
PLATFORMCORE_EXPORT BOOL OffsetRect(LPRECT lprc, int dx, int dy);
PLATFORMCORE_EXPORT BOOL IsRectEmpty(const RECT* lprc);
PLATFORMCORE_EXPORT BOOL EqualRect(const RECT* lprc1, const RECT* lprc2);
PLATFORMCORE_EXPORT BOOL PtInRect(const RECT* lprc, POINT pt);
// FALSE and an all-zero result when the intersection is empty.
PLATFORMCORE_EXPORT BOOL IntersectRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2);
// Empty rectangles take no part; FALSE and all zero when both are empty.
PLATFORMCORE_EXPORT BOOL UnionRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2);
// The first rectangle less the second, when the second covers it fully in one direction.
PLATFORMCORE_EXPORT BOOL SubtractRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2);

class CSize;
class CRect;

class PLATFORMCORE_EXPORT CPoint : public POINT {
public:
    CPoint() noexcept {
        x = 0;
        y = 0;
    }
    CPoint(int initX, int initY) noexcept {
        x = initX;
        y = initY;
    }
    CPoint(POINT initPt) noexcept {
        x = initPt.x;
        y = initPt.y;
    }
    CPoint(SIZE initSize) noexcept {
        x = initSize.cx;
        y = initSize.cy;
    }
    // Low word x, high word y, both signed (as in a mouse message's lParam).
    explicit CPoint(LPARAM dwPoint) noexcept {
        x = static_cast<SHORT>(LOWORD(dwPoint));
        y = static_cast<SHORT>(HIWORD(dwPoint));
    }

    void Offset(int xOffset, int yOffset) noexcept {
        x += xOffset;
        y += yOffset;
    }
    void Offset(POINT point) noexcept { Offset(point.x, point.y); }
    void Offset(SIZE size) noexcept { Offset(size.cx, size.cy); }
    void SetPoint(int X, int Y) noexcept {
        x = X;
        y = Y;
    }

    bool operator==(POINT point) const noexcept { return x == point.x && y == point.y; }
    bool operator!=(POINT point) const noexcept { return !(*this == point); }
    // Same-type forms: C++20 would find the reversed base-type comparison as good as the member.
    bool operator==(const CPoint& point) const noexcept { return x == point.x && y == point.y; }
    bool operator!=(const CPoint& point) const noexcept { return !(*this == point); }
    void operator+=(SIZE size) noexcept { Offset(size); }
    void operator-=(SIZE size) noexcept { Offset(-size.cx, -size.cy); }
    void operator+=(POINT point) noexcept { Offset(point); }
    void operator-=(POINT point) noexcept { Offset(-point.x, -point.y); }

    CPoint operator+(SIZE size) const noexcept { return CPoint(x + size.cx, y + size.cy); }
    CPoint operator-(SIZE size) const noexcept { return CPoint(x - size.cx, y - size.cy); }
    CPoint operator-() const noexcept { return CPoint(-x, -y); }
    CPoint operator+(POINT point) const noexcept { return CPoint(x + point.x, y + point.y); }
    inline CSize operator-(POINT point) const noexcept;
    inline CRect operator+(const RECT* lpRect) const noexcept;
    inline CRect operator-(const RECT* lpRect) const noexcept;
};

class PLATFORMCORE_EXPORT CSize : public SIZE {
public:
    CSize() noexcept {
        cx = 0;
        cy = 0;
    }
    CSize(int initCX, int initCY) noexcept {
        cx = initCX;
        cy = initCY;
    }
    CSize(SIZE initSize) noexcept {
        cx = initSize.cx;
        cy = initSize.cy;
    }
    CSize(POINT initPt) noexcept {
        cx = initPt.x;
        cy = initPt.y;
    }
    explicit CSize(DWORD dwSize) noexcept {
        cx = static_cast<SHORT>(LOWORD(dwSize));
        cy = static_cast<SHORT>(HIWORD(dwSize));
    }

    void SetSize(int CX, int CY) noexcept {
        cx = CX;
        cy = CY;
    }
    bool operator==(SIZE size) const noexcept { return cx == size.cx && cy == size.cy; }
    bool operator!=(SIZE size) const noexcept { return !(*this == size); }
    bool operator==(const CSize& size) const noexcept { return cx == size.cx && cy == size.cy; }
    bool operator!=(const CSize& size) const noexcept { return !(*this == size); }
    void operator+=(SIZE size) noexcept {
        cx += size.cx;
        cy += size.cy;
    }
    void operator-=(SIZE size) noexcept {
        cx -= size.cx;
        cy -= size.cy;
    }

    CSize operator+(SIZE size) const noexcept { return CSize(cx + size.cx, cy + size.cy); }
    CSize operator-(SIZE size) const noexcept { return CSize(cx - size.cx, cy - size.cy); }
    CSize operator-() const noexcept { return CSize(-cx, -cy); }
    CPoint operator+(POINT point) const noexcept { return CPoint(cx + point.x, cy + point.y); }
    CPoint operator-(POINT point) const noexcept { return CPoint(cx - point.x, cy - point.y); }
    inline CRect operator+(const RECT* lpRect) const noexcept;
    inline CRect operator-(const RECT* lpRect) const noexcept;
};

class PLATFORMCORE_EXPORT CRect : public RECT {
public:
    CRect() noexcept { left = top = right = bottom = 0; }
    CRect(int l, int t, int r, int b) noexcept {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    CRect(const RECT& srcRect) noexcept { ::CopyRect(this, &srcRect); }
    CRect(const RECT* lpSrcRect) noexcept {
        left = top = right = bottom = 0;
        ::CopyRect(this, lpSrcRect);
    }
    CRect(POINT point, SIZE size) noexcept {
        left = point.x;
        top = point.y;
        right = left + size.cx;
        bottom = top + size.cy;
    }
    CRect(POINT topLeft, POINT bottomRight) noexcept {
        left = topLeft.x;
        top = topLeft.y;
        right = bottomRight.x;
        bottom = bottomRight.y;
    }

    int Width() const noexcept { return right - left; }
    int Height() const noexcept { return bottom - top; }
    CSize Size() const noexcept { return CSize(Width(), Height()); }
    CPoint& TopLeft() noexcept { return *reinterpret_cast<CPoint*>(this); }
    CPoint& BottomRight() noexcept { return *(reinterpret_cast<CPoint*>(this) + 1); }
    const CPoint& TopLeft() const noexcept { return *reinterpret_cast<const CPoint*>(this); }
    const CPoint& BottomRight() const noexcept { return *(reinterpret_cast<const CPoint*>(this) + 1); }
    CPoint CenterPoint() const noexcept { return CPoint((left + right) / 2, (top + bottom) / 2); }
    void SwapLeftRight() noexcept {
        LONG t = left;
        left = right;
        right = t;
    }

    operator LPRECT() noexcept { return this; }
    operator LPCRECT() const noexcept { return this; }

    BOOL IsRectEmpty() const noexcept { return ::IsRectEmpty(this); }
    BOOL IsRectNull() const noexcept { return left == 0 && right == 0 && top == 0 && bottom == 0; }
    BOOL PtInRect(POINT point) const noexcept { return ::PtInRect(this, point); }
    BOOL EqualRect(const RECT* lpRect) const noexcept { return ::EqualRect(this, lpRect); }

    void SetRect(int x1, int y1, int x2, int y2) noexcept { ::SetRect(this, x1, y1, x2, y2); }
    void SetRect(POINT topLeft, POINT bottomRight) noexcept {
        ::SetRect(this, topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
    }
    void SetRectEmpty() noexcept { ::SetRectEmpty(this); }
    void CopyRect(const RECT* lpSrcRect) noexcept { ::CopyRect(this, lpSrcRect); }

    void InflateRect(int x, int y) noexcept { ::InflateRect(this, x, y); }
    void InflateRect(SIZE size) noexcept { InflateRect(size.cx, size.cy); }
    void InflateRect(const RECT* lpRect) noexcept {
        left -= lpRect->left;
        top -= lpRect->top;
        right += lpRect->right;
        bottom += lpRect->bottom;
    }
    void InflateRect(int l, int t, int r, int b) noexcept {
        left -= l;
        top -= t;
        right += r;
        bottom += b;
    }
    void DeflateRect(int x, int y) noexcept { ::InflateRect(this, -x, -y); }
    void DeflateRect(SIZE size) noexcept { DeflateRect(size.cx, size.cy); }
    void DeflateRect(const RECT* lpRect) noexcept {
        left += lpRect->left;
        top += lpRect->top;
        right -= lpRect->right;
        bottom -= lpRect->bottom;
    }
    void DeflateRect(int l, int t, int r, int b) noexcept {
        left += l;
        top += t;
        right -= r;
        bottom -= b;
    }

    void OffsetRect(int x, int y) noexcept { ::OffsetRect(this, x, y); }
    void OffsetRect(POINT point) noexcept { OffsetRect(point.x, point.y); }
    void OffsetRect(SIZE size) noexcept { OffsetRect(size.cx, size.cy); }
    void MoveToX(int x) noexcept {
        right = Width() + x;
        left = x;
    }
    void MoveToY(int y) noexcept {
        bottom = Height() + y;
        top = y;
    }
    void MoveToXY(int x, int y) noexcept {
        MoveToX(x);
        MoveToY(y);
    }
    void MoveToXY(POINT point) noexcept { MoveToXY(point.x, point.y); }
    void NormalizeRect() noexcept;

    BOOL IntersectRect(const RECT* r1, const RECT* r2) noexcept { return ::IntersectRect(this, r1, r2); }
    BOOL UnionRect(const RECT* r1, const RECT* r2) noexcept { return ::UnionRect(this, r1, r2); }
    BOOL SubtractRect(const RECT* r1, const RECT* r2) noexcept { return ::SubtractRect(this, r1, r2); }

    // Scales every edge by num / denom (MulDiv).
    CRect MulDiv(int nMultiplier, int nDivisor) const noexcept {
        return CRect(::MulDiv(left, nMultiplier, nDivisor), ::MulDiv(top, nMultiplier, nDivisor),
                     ::MulDiv(right, nMultiplier, nDivisor), ::MulDiv(bottom, nMultiplier, nDivisor));
    }

    CRect& operator=(const RECT& srcRect) noexcept {
        ::CopyRect(this, &srcRect);
        return *this;
    }
    bool operator==(const RECT& rect) const noexcept { return ::EqualRect(this, &rect) != FALSE; }
    bool operator!=(const RECT& rect) const noexcept { return !(*this == rect); }
    bool operator==(const CRect& rect) const noexcept { return ::EqualRect(this, &rect) != FALSE; }
    bool operator!=(const CRect& rect) const noexcept { return !(*this == rect); }
    void operator+=(POINT point) noexcept { OffsetRect(point); }
    void operator+=(SIZE size) noexcept { OffsetRect(size); }
    void operator+=(const RECT* lpRect) noexcept { InflateRect(lpRect); }
    void operator-=(POINT point) noexcept { OffsetRect(-point.x, -point.y); }
    void operator-=(SIZE size) noexcept { OffsetRect(-size.cx, -size.cy); }
    void operator-=(const RECT* lpRect) noexcept { DeflateRect(lpRect); }
    void operator&=(const RECT& rect) noexcept { ::IntersectRect(this, this, &rect); }
    void operator|=(const RECT& rect) noexcept { ::UnionRect(this, this, &rect); }

    CRect operator+(POINT pt) const noexcept {
        CRect r(*this);
        r.OffsetRect(pt);
        return r;
    }
    CRect operator-(POINT pt) const noexcept {
        CRect r(*this);
        r.OffsetRect(-pt.x, -pt.y);
        return r;
    }
    CRect operator+(SIZE size) const noexcept {
        CRect r(*this);
        r.OffsetRect(size);
        return r;
    }
    CRect operator-(SIZE size) const noexcept {
        CRect r(*this);
        r.OffsetRect(-size.cx, -size.cy);
        return r;
    }
    CRect operator+(const RECT* lpRect) const noexcept {
        CRect r(*this);
        r.InflateRect(lpRect);
        return r;
    }
    CRect operator-(const RECT* lpRect) const noexcept {
        CRect r(*this);
        r.DeflateRect(lpRect);
        return r;
    }
    CRect operator&(const RECT& rect2) const noexcept {
        CRect r;
        ::IntersectRect(&r, this, &rect2);
        return r;
    }
    CRect operator|(const RECT& rect2) const noexcept {
        CRect r;
        ::UnionRect(&r, this, &rect2);
        return r;
    }
};

inline CSize CPoint::operator-(POINT point) const noexcept { return CSize(x - point.x, y - point.y); }
inline CRect CPoint::operator+(const RECT* lpRect) const noexcept {
    CRect r(lpRect);
    r.OffsetRect(x, y);
    return r;
}
inline CRect CPoint::operator-(const RECT* lpRect) const noexcept {
    CRect r(lpRect);
    r.OffsetRect(-x, -y);
    return r;
}
inline CRect CSize::operator+(const RECT* lpRect) const noexcept {
    CRect r(lpRect);
    r.OffsetRect(cx, cy);
    return r;
}
inline CRect CSize::operator-(const RECT* lpRect) const noexcept {
    CRect r(lpRect);
    r.OffsetRect(-cx, -cy);
    return r;
}
