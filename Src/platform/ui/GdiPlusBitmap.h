#pragma once
// A GDI+ bitmap: pixel access, locking, and conversion to GDI bitmaps and icons.

#include "platform/ui/GdiPlusTypes.h"
#include "platform/ui/GdiPlusColor.h"
#include "platform/ui/GdiPlusGeometry.h"
#include "platform/ui/GdiPlusImage.h"

#include "platform/ui/PlatformUiExport.h"

namespace Gdiplus {

class Graphics;

struct PLATFORMUI_EXPORT BitmapData {
    UINT Width;
    UINT Height;
    INT Stride;
    ::Gdiplus::PixelFormat PixelFormat;
    void* Scan0;
    UINT_PTR Reserved;
};

class PLATFORMUI_EXPORT Bitmap : public Image {
public:
    Bitmap(INT width, INT height, PixelFormat format = PixelFormat32bppARGB);
    // Pixels in the caller's buffer are copied in (rows of `stride` bytes, top row first).
    Bitmap(INT width, INT height, INT stride, PixelFormat format, BYTE* scan0);
    Bitmap(INT width, INT height, Graphics* target);
    explicit Bitmap(const WCHAR* filename, BOOL useIcm = FALSE);
    Bitmap(HBITMAP hbm, HPALETTE hpal);
    explicit Bitmap(HICON hicon);
    static Bitmap* FromFile(const WCHAR* filename, BOOL useIcm = FALSE) { return new Bitmap(filename, useIcm); }
    static Bitmap* FromHBITMAP(HBITMAP hbm, HPALETTE hpal) { return new Bitmap(hbm, hpal); }
    static Bitmap* FromHICON(HICON hicon) { return new Bitmap(hicon); }
    Image* Clone() const override;
    Bitmap* Clone(const Rect& rect, PixelFormat format) const;
    Bitmap* Clone(INT x, INT y, INT width, INT height, PixelFormat format) const;

    Status GetPixel(INT x, INT y, Color* color) const;
    Status SetPixel(INT x, INT y, const Color& color);
    Status LockBits(const Rect* rect, UINT flags, PixelFormat format, BitmapData* lockedBitmapData);
    Status UnlockBits(BitmapData* lockedBitmapData);
    // A new GDI bitmap of the pixels, composed over the background colour.
    Status GetHBITMAP(const Color& colorBackground, HBITMAP* hbmReturn);
    Status GetHICON(HICON* hicon);
    Status SetResolution(REAL xdpi, REAL ydpi) {
        (void)xdpi, (void)ydpi;
        return Ok;
    }

protected:
    Bitmap() = default;
};

}  // namespace Gdiplus
