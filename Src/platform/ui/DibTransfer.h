#pragma once
// Device-independent bitmaps copied onto device contexts: SetDIBitsToDevice (1:1) and
// StretchDIBits (scaled). The bits are packed rows of 1, 4 or 8 bits with a colour table, or of
// 16 (5-5-5), 24 or 32 bits; a positive height is bottom-up (row 0 is the bottom row), a
// negative one top-down. Pictures of 8 and 4 bits may be run-length coded (bottom-up, the
// header's image size giving the bytes of the codes): pixels no code reaches take colour 0,
// codes beyond the picture's edges are dropped, and a coded picture of more than 2^26 pixels is
// refused. Source coordinates count from the lower-left corner of the picture.

#include "platform/core/WinTypes.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/PlatformUiExport.h"

struct PLATFORMUI_EXPORT BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};

struct PLATFORMUI_EXPORT RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

struct PLATFORMUI_EXPORT BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];  // the colour table continues behind the header
};

static_assert(sizeof(BITMAPINFOHEADER) == 40 && sizeof(RGBQUAD) == 4);

constexpr DWORD BI_RGB = 0;
constexpr DWORD BI_RLE8 = 1;
constexpr DWORD BI_RLE4 = 2;
constexpr UINT DIB_RGB_COLORS = 0;
constexpr DWORD CBM_INIT = 4;
constexpr UINT DIB_PAL_COLORS = 1;

// Copies the w x h block whose lower-left corner is (xSrc, ySrc) of the picture to (xDest, yDest).
// bits hold the scan lines startScan ... startScan + scanLines - 1 only. The result is the
// number of scan lines copied, 0 on failure.
PLATFORMUI_EXPORT int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc,
                                        UINT startScan, UINT scanLines, const void* bits, const BITMAPINFO* info,
                                        UINT colourUse);
// Stretches the source block into the destination rectangle with the raster operation (SRCCOPY
// and the other source operations of BitBlt). The result is the number of scan lines copied,
// 0 on failure.
PLATFORMUI_EXPORT int StretchDIBits(HDC hdc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                                    int srcWidth, int srcHeight, const void* bits, const BITMAPINFO* info,
                                    UINT colourUse, DWORD rop);

// A bitmap compatible with the context, of the header's width and height; with CBM_INIT the
// bits are drawn into it (as SetDIBitsToDevice does), else it is black. Null on failure.
PLATFORMUI_EXPORT HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                                         const BITMAPINFO* info, UINT colourUse);
// The bitmap's scan lines start ... start + lines - 1 (counted from the bottom) as bits of the
// format of info's header: 1, 4 or 8 bits with a colour table (the palette selected into the
// context when there is one, else the table info holds; each pixel the nearest entry), 16
// (5-5-5), 24 or 32 bits, bottom-up; 8 and 4 bits may ask for run-length codes (BI_RLE8,
// BI_RLE4: the whole picture, runs of equal pixels and other pixels as they are). The header
// gets the image size, and without bits only it and the colour table are filled. A bit count of
// 0 asks for the bitmap's width, height and depth. The result is the number of scan lines, 0 on
// failure (also when `bits` is given and the header's image size is too small for them).
PLATFORMUI_EXPORT int GetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info,
                                UINT colourUse);

// A DIB section: a bitmap whose pixels are memory the caller reads and writes (*bits), in the
// layout of info's header (1, 4, 8, 16, 24 or 32 bits, uncompressed, bottom-up or top-down,
// rows padded to 4 bytes, the colour table info holds), cleared to 0. Drawing from the bitmap
// (selected into a memory DC, or through GetDIBits) shows what the memory holds at that moment;
// drawing into it through a DC reaches the memory with GdiFlush, when the bitmap leaves its DC,
// or before it is next drawn from. DeleteObject frees the memory. Only DIB_RGB_COLORS and no
// file-mapping section; a picture of more than 2^26 pixels is refused. Null on failure, *bits
// then null.
PLATFORMUI_EXPORT HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT colourUse, void** bits, HANDLE section,
                                           DWORD offset);
// Writes what DCs drew into DIB sections to their memory.
PLATFORMUI_EXPORT BOOL GdiFlush();
