#pragma once
// The colour an image of an image list leaves at (x, y) when drawn with a style over a ground.

#include "platform/ui/Dc.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/ImageList.h"

namespace listetest {

inline COLORREF BildPunkt(CImageList& bilder, int bild, int x, int y, COLORREF grund, UINT stil = ILD_TRANSPARENT) {
    int breite = 0, hoehe = 0;
    ImageList_GetIconSize(bilder.GetSafeHandle(), &breite, &hoehe);
    HDC const bildschirm = ::GetDC(nullptr);
    HDC const dc = ::CreateCompatibleDC(bildschirm);
    HBITMAP const flaeche = ::CreateCompatibleBitmap(bildschirm, breite, hoehe);
    HGDIOBJ const alt = ::SelectObject(dc, flaeche);
    CDC::FromHandle(dc)->FillSolidRect(0, 0, breite, hoehe, grund);
    ImageList_Draw(bilder.GetSafeHandle(), bild, dc, 0, 0, stil);
    COLORREF const farbe = ::GetPixel(dc, x, y);
    ::SelectObject(dc, alt);
    ::DeleteObject(flaeche);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, bildschirm);
    return farbe;
}

}  // namespace listetest
