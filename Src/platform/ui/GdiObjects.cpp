// GDI objects: the handle table, stock objects, pens, brushes, fonts, bitmaps, regions,
// palettes and system colours.

#include "platform/ui/internal/GdiObjects.h"
#include "platform/ui/GdiClasses.h"
#include "platform/ui/internal/QtPeer.h"
#include "platform/ui/Window.h"

#include "platform/core/Errors.h"

#include <QFontMetricsF>
#include <QGuiApplication>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace platform::ui {

// Implements GDI objects on top of Qt types. Creation functions build an object, and Register
// stores it in one mutex-guarded table and returns its address as the handle; later calls turn the
// handle back into a shared pointer through Lookup or LookupAs, so a handle that is not in the
// table leads to a failure value or a default. DeleteObject drops the table's reference, except
// for stock objects, which stay registered. When the last reference goes, the destructor here
// detaches the temporary wrapper first, so that the wrapper's own destructor finds no handle to
// delete.
GdiObject::~GdiObject() {
    if (temporary)
        temporary->Detach();
}

namespace {

// The table's shared pointer keeps an object alive between calls, as callers hold a bare address
// only.
struct Table {
    std::mutex mutex;
    std::unordered_map<const void*, std::shared_ptr<GdiObject>> objects;
};

Table& TheTable() {
    static Table* table = new Table;  // outlives static wrappers destroyed at exit
    return *table;
}

}  // namespace

void* Register(std::shared_ptr<GdiObject> object) {
    void* handle = object.get();
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    table.objects.emplace(handle, std::move(object));
    return handle;
}

// The caller gets a share of its own, so the object stays valid for it even when another thread
// deletes the handle meanwhile.
std::shared_ptr<GdiObject> Lookup(const void* handle) {
    if (!handle)
        return nullptr;
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    auto it = table.objects.find(handle);
    return it == table.objects.end() ? nullptr : it->second;
}

bool Unregister(const void* handle) {
    // Declared before the lock because locals are destroyed in reverse order: the mutex is free
    // again before the object's destructor can run wrapper code.
    std::shared_ptr<GdiObject> doomed;  // released outside the lock
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    auto it = table.objects.find(handle);
    if (it == table.objects.end() || it->second->stock)
        return false;
    doomed = std::move(it->second);
    table.objects.erase(it);
    return true;
}

QColor ColorOf(COLORREF color) { return QColor(GetRValue(color), GetGValue(color), GetBValue(color)); }

COLORREF FromQColor(QColor color) { return RGB(color.red(), color.green(), color.blue()); }

namespace {

void CopyFace(LOGFONTW& log, const wchar_t* face) {
    // Clearing the whole array first guarantees a terminator, since at most LF_FACESIZE - 1
    // characters are copied after it.
    std::wmemset(log.lfFaceName, 0, LF_FACESIZE);
    if (face)
        std::wcsncpy(log.lfFaceName, face, LF_FACESIZE - 1);
}

LOGFONTW MakeLogFont(int height, int weight, BYTE pitchAndFamily, const wchar_t* face) {
    LOGFONTW log{};
    log.lfHeight = height;
    log.lfWeight = weight;
    log.lfCharSet = DEFAULT_CHARSET;
    log.lfPitchAndFamily = pitchAndFamily;
    CopyFace(log, face);
    return log;
}

QString FaceName(const LOGFONTW& log) {
    // The bound matters for a LOGFONTW whose name fills the array without a terminator.
    size_t n = 0;
    while (n < LF_FACESIZE && log.lfFaceName[n])
        ++n;
    return QString::fromWCharArray(log.lfFaceName, static_cast<qsizetype>(n));
}

// The em size of the font family whose cell height (ascent + descent) is `cellHeight`.
double EmForCellHeight(QFont font, double cellHeight) {
    // Measures at 100 pixels and scales in proportion: if the cell is 125 there, a wanted cell
    // height of 20 gives an em of 16. The font is passed by value, so the caller's size stays as
    // it was.
    font.setPixelSize(100);
    const double cell = QFontMetricsF(font).height();
    return cell > 0 ? cellHeight * 100.0 / cell : cellHeight;
}

}  // namespace

LOGFONTW DefaultGuiLogFont() { return MakeLogFont(-11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, L"MS Shell Dlg"); }

QFont DefaultGuiFont() { return MakeFont(DefaultGuiLogFont()); }

// Order counts here: family, weight and style are set before the height, because a cell height is
// converted with this font's metrics, and the size is set before the width, because the stretch is
// measured at the final size.
QFont MakeFont(const LOGFONTW& log, double scale) {
    QFont font;
    const QString face = FaceName(log);
    if (!face.isEmpty())
        font.setFamilies({face});
    // The high four bits hold the family and the low two the pitch, so FF_MODERN | FIXED_PITCH =
    // 0x31 splits into 0x30 and 1.
    switch (log.lfPitchAndFamily & 0xF0) {
    case FF_ROMAN: font.setStyleHint(QFont::Serif); break;
    case FF_MODERN: font.setStyleHint(QFont::Monospace); break;
    case FF_SCRIPT: font.setStyleHint(QFont::Cursive); break;
    case FF_DECORATIVE: font.setStyleHint(QFont::Decorative); break;
    default: font.setStyleHint((log.lfPitchAndFamily & 3) == FIXED_PITCH ? QFont::Monospace : QFont::SansSerif);
    }
    if ((log.lfPitchAndFamily & 3) == FIXED_PITCH)
        font.setFixedPitch(true);
    // Zero or less keeps Qt's default weight; larger values are held within the 1 to 1000 that
    // QFont accepts.
    if (log.lfWeight > 0)
        font.setWeight(static_cast<QFont::Weight>(std::clamp<int>(log.lfWeight, 1, 1000)));
    font.setItalic(log.lfItalic != 0);
    font.setUnderline(log.lfUnderline != 0);
    font.setStrikeOut(log.lfStrikeOut != 0);
    if (log.lfQuality == NONANTIALIASED_QUALITY)
        font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);

    // Used when lfHeight is 0; a negative height is already an em, a positive one is a cell height
    // to convert.
    double em = 12.0;
    if (log.lfHeight < 0)
        em = -log.lfHeight;
    else if (log.lfHeight > 0)
        em = EmForCellHeight(font, log.lfHeight);
    // The scale's sign is dropped and the result kept at 1 or more, as QFont rejects sizes of 0 or
    // less. Height -11 at scale 1.5 gives 16.5, rounded to 17.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(em * std::fabs(scale)))));

    if (log.lfWidth > 0) {
        // The stretch is a percentage of the natural average width: with 8 pixels natural, lfWidth
        // 6 at scale 1 gives 75.
        const double natural = QFontMetricsF(font).averageCharWidth();
        if (natural > 0)
            font.setStretch(
                std::clamp(static_cast<int>(std::lround(log.lfWidth * std::fabs(scale) * 100.0 / natural)), 1, 4000));
    }
    return font;
}

namespace {

constexpr int kSysColorCount = 31;

std::shared_ptr<GdiPen> MakePen(UINT style, int width, COLORREF color) {
    auto pen = std::make_shared<GdiPen>();
    pen->style = style;
    pen->width = std::max(0, width);
    pen->color = color & 0xFFFFFF;
    return pen;
}

std::shared_ptr<GdiBrush> MakeBrush(UINT style, COLORREF color, int hatch = 0) {
    auto brush = std::make_shared<GdiBrush>();
    brush->style = style;
    brush->color = color & 0xFFFFFF;
    brush->hatch = hatch;
    return brush;
}

void* RegisterStock(std::shared_ptr<GdiObject> object) {
    // Set before the object enters the table, so no thread can find it there unmarked and delete
    // it.
    object->stock = true;
    return Register(std::move(object));
}

// Slots are indexed by the stock constants; an index the constructor does not fill stays null, and
// GetStockObject returns that null.
struct Stock {
    std::array<void*, 20> objects{};
    std::array<void*, kSysColorCount> sysBrushes{};
    // Guards only sysBrushes, which is filled on demand; objects is written in the constructor
    // alone and read without a lock.
    std::mutex sysBrushMutex;

    Stock() {
        objects[WHITE_BRUSH] = RegisterStock(MakeBrush(BS_SOLID, RGB(255, 255, 255)));
        objects[LTGRAY_BRUSH] = RegisterStock(MakeBrush(BS_SOLID, RGB(192, 192, 192)));
        objects[GRAY_BRUSH] = RegisterStock(MakeBrush(BS_SOLID, RGB(128, 128, 128)));
        objects[DKGRAY_BRUSH] = RegisterStock(MakeBrush(BS_SOLID, RGB(64, 64, 64)));
        objects[BLACK_BRUSH] = RegisterStock(MakeBrush(BS_SOLID, RGB(0, 0, 0)));
        objects[NULL_BRUSH] = RegisterStock(MakeBrush(BS_NULL, 0));
        objects[WHITE_PEN] = RegisterStock(MakePen(PS_SOLID, 0, RGB(255, 255, 255)));
        objects[BLACK_PEN] = RegisterStock(MakePen(PS_SOLID, 0, RGB(0, 0, 0)));
        objects[NULL_PEN] = RegisterStock(MakePen(PS_NULL, 0, 0));
        // The heights passed here are positive and so mean cell heights, unlike the em size of the
        // default GUI font below.
        const auto font = [](int height, int weight, BYTE pitch, const wchar_t* face) {
            auto f = std::make_shared<GdiFont>();
            f->log = MakeLogFont(height, weight, pitch, face);
            return RegisterStock(f);
        };
        objects[OEM_FIXED_FONT] = font(12, FW_NORMAL, FIXED_PITCH | FF_MODERN, L"Terminal");
        objects[ANSI_FIXED_FONT] = font(12, FW_NORMAL, FIXED_PITCH | FF_MODERN, L"Courier");
        objects[ANSI_VAR_FONT] = font(12, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, L"MS Sans Serif");
        objects[SYSTEM_FONT] = font(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, L"System");
        objects[DEVICE_DEFAULT_FONT] = font(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, L"System");
        objects[SYSTEM_FIXED_FONT] = font(15, FW_NORMAL, FIXED_PITCH | FF_MODERN, L"Fixedsys");
        auto gui = std::make_shared<GdiFont>();
        gui->log = DefaultGuiLogFont();
        objects[DEFAULT_GUI_FONT] = RegisterStock(gui);
        auto palette = std::make_shared<GdiPalette>();
        for (COLORREF c :
             {RGB(0, 0, 0), RGB(128, 0, 0), RGB(0, 128, 0), RGB(128, 128, 0), RGB(0, 0, 128), RGB(128, 0, 128),
              RGB(0, 128, 128), RGB(192, 192, 192), RGB(128, 128, 128), RGB(255, 0, 0), RGB(0, 255, 0),
              RGB(255, 255, 0), RGB(0, 0, 255), RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255)})
            palette->entries.push_back({GetRValue(c), GetGValue(c), GetBValue(c), 0});
        objects[DEFAULT_PALETTE] = RegisterStock(palette);
        auto dcBrush = MakeBrush(BS_SOLID, RGB(255, 255, 255));
        dcBrush->followsDcColor = true;
        objects[DC_BRUSH] = RegisterStock(dcBrush);
        auto dcPen = MakePen(PS_SOLID, 0, 0);
        dcPen->followsDcColor = true;
        objects[DC_PEN] = RegisterStock(dcPen);
    }
};

Stock& TheStock() {
    // The first call registers all objects that the constructor makes; they are never freed, so
    // their handles hold until the process ends.
    static Stock* stock = new Stock;
    return *stock;
}

HRGN NewRegion(const QRegion& region) {
    auto object = std::make_shared<GdiRegion>();
    object->region = region;
    return static_cast<HRGN>(Register(object));
}

int Complexity(const QRegion& region) {
    // Tested first, because an empty region has no rectangles and would otherwise count as
    // complex.
    if (region.isEmpty())
        return NULLREGION;
    return region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

QRect RectOf(int x1, int y1, int x2, int y2) {
    // The right and bottom edges are exclusive while QRect's corners are inclusive, hence the - 1:
    // (10, 20, 30, 50) becomes corners (10, 20) and (29, 49). Swapped corners are put in order,
    // and equal ones give an empty rectangle.
    return QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2) - 1, std::max(y1, y2) - 1));
}

QPolygon PolygonOf(const POINT* points, int count) {
    QPolygon polygon;
    polygon.reserve(count);
    for (int i = 0; i < count; ++i)
        polygon << QPoint(points[i].x, points[i].y);
    return polygon;
}

}  // namespace

}  // namespace platform::ui

using namespace platform::ui;

// Brushes are made at the first request and reused, so an index gives the same handle each time,
// with the colour read at that first request.
HBRUSH GetSysColorBrush(int nIndex) {
    if (nIndex < 0 || nIndex >= kSysColorCount)
        return nullptr;
    Stock& stock = TheStock();
    std::lock_guard lock(stock.sysBrushMutex);
    void*& brush = stock.sysBrushes[static_cast<size_t>(nIndex)];
    if (!brush)
        brush = RegisterStock(MakeBrush(BS_SOLID, GetSysColor(nIndex)));
    return static_cast<HBRUSH>(brush);
}

HGDIOBJ GetStockObject(int i) {
    if (i < 0 || i >= static_cast<int>(TheStock().objects.size()))
        return nullptr;
    return TheStock().objects[static_cast<size_t>(i)];
}

HPEN CreatePen(int iStyle, int cWidth, COLORREF color) {
    // Only the style bits are checked; the whole iStyle value is stored in the pen.
    if ((iStyle & PS_STYLE_MASK) > PS_INSIDEFRAME) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return static_cast<HPEN>(Register(MakePen(static_cast<UINT>(iStyle), cWidth, color)));
}

HPEN CreatePenIndirect(const LOGPEN* plpen) {
    return plpen ? CreatePen(static_cast<int>(plpen->lopnStyle), plpen->lopnWidth.x, plpen->lopnColor) : nullptr;
}

HPEN ExtCreatePen(DWORD iPenStyle, DWORD cWidth, const LOGBRUSH* plbrush, DWORD, const DWORD*) {
    if (!plbrush)
        return nullptr;
    // A null brush makes a PS_NULL pen whatever style was asked for; otherwise the brush supplies
    // its colour and nothing else.
    const COLORREF color = plbrush->lbStyle == BS_NULL ? 0 : plbrush->lbColor;
    const UINT style = plbrush->lbStyle == BS_NULL ? static_cast<UINT>(PS_NULL) : iPenStyle;
    return static_cast<HPEN>(Register(MakePen(style, static_cast<int>(cWidth), color)));
}

HBRUSH CreateSolidBrush(COLORREF color) { return static_cast<HBRUSH>(Register(MakeBrush(BS_SOLID, color))); }

HBRUSH CreateHatchBrush(int iHatch, COLORREF color) {
    if (iHatch < HS_HORIZONTAL || iHatch > HS_DIAGCROSS)
        return nullptr;
    return static_cast<HBRUSH>(Register(MakeBrush(BS_HATCHED, color, iHatch)));
}

HBRUSH CreatePatternBrush(HBITMAP hbm) {
    auto bitmap = LookupAs<GdiBitmap>(hbm, OBJ_BITMAP);
    if (!bitmap)
        return nullptr;
    auto brush = MakeBrush(BS_PATTERN, 0);
    brush->pattern = std::make_shared<GdiBitmap>();
    brush->pattern->image = bitmap->image.copy();  // the brush keeps its own pattern
    return static_cast<HBRUSH>(Register(brush));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* plbrush) {
    if (!plbrush)
        return nullptr;
    // The meaning of lbHatch depends on the style: a hatch number for BS_HATCHED, a bitmap handle
    // for BS_PATTERN.
    switch (plbrush->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(plbrush->lbColor);
    case BS_NULL: return static_cast<HBRUSH>(Register(MakeBrush(BS_NULL, 0)));
    case BS_HATCHED: return CreateHatchBrush(static_cast<int>(plbrush->lbHatch), plbrush->lbColor);
    case BS_PATTERN: return CreatePatternBrush(reinterpret_cast<HBITMAP>(plbrush->lbHatch));
    default: return nullptr;
    }
}

HFONT CreateFontW(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight, DWORD bItalic,
                  DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet, DWORD iOutPrecision, DWORD iClipPrecision,
                  DWORD iQuality, DWORD iPitchAndFamily, LPCWSTR pszFaceName) {
    LOGFONTW log{};
    log.lfHeight = cHeight;
    log.lfWidth = cWidth;
    log.lfEscapement = cEscapement;
    log.lfOrientation = cOrientation;
    log.lfWeight = cWeight;
    // A flag may be any nonzero number; comparing with 0 first avoids losing a value such as 256
    // in the cast to BYTE.
    log.lfItalic = static_cast<BYTE>(bItalic != 0);
    log.lfUnderline = static_cast<BYTE>(bUnderline != 0);
    log.lfStrikeOut = static_cast<BYTE>(bStrikeOut != 0);
    log.lfCharSet = static_cast<BYTE>(iCharSet);
    log.lfOutPrecision = static_cast<BYTE>(iOutPrecision);
    log.lfClipPrecision = static_cast<BYTE>(iClipPrecision);
    log.lfQuality = static_cast<BYTE>(iQuality);
    log.lfPitchAndFamily = static_cast<BYTE>(iPitchAndFamily);
    CopyFace(log, pszFaceName);
    return CreateFontIndirectW(&log);
}

HFONT CreateFontIndirectW(const LOGFONTW* lplf) {
    if (!lplf)
        return nullptr;
    auto font = std::make_shared<GdiFont>();
    font->log = *lplf;
    // The caller's array may lack a terminator, so the last slot is forced to 0.
    font->log.lfFaceName[LF_FACESIZE - 1] = 0;
    return static_cast<HFONT>(Register(font));
}

namespace {

// Reads one pixel of a row of device-independent style bits (bpp 1, 4, 8, 16, 24 or 32).
QRgb ReadBitsPixel(const BYTE* row, int x, UINT bpp) {
    switch (bpp) {
    // The leftmost pixel is the highest bit: x = 9 reads byte 1, shifted by 6.
    case 1: return (row[x / 8] >> (7 - x % 8)) & 1 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    case 4: {
        // The even pixel sits in the high half of the byte. Multiplying by 17 spreads 0 to 15 over
        // 0 to 255 as a grey.
        const int v = (row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF;
        return qRgb(v * 17, v * 17, v * 17);
    }
    case 8: return qRgb(row[x], row[x], row[x]);
    case 16: {
        // Low byte first, five bits per colour with red on top: 0x7C00 gives red 31 * 255 / 31 =
        // 255 and no green or blue.
        const int v = row[2 * x] | (row[2 * x + 1] << 8);
        return qRgb(((v >> 10) & 31) * 255 / 31, ((v >> 5) & 31) * 255 / 31, (v & 31) * 255 / 31);
    }
    case 24: return qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    default: return qRgb(row[4 * x + 2], row[4 * x + 1], row[4 * x]);
    }
}

}  // namespace

HBITMAP CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const void* lpBits) {
    if (nWidth < 0 || nHeight < 0 || nPlanes != 1 ||
        (nBitCount != 1 && nBitCount != 4 && nBitCount != 8 && nBitCount != 16 && nBitCount != 24 && nBitCount != 32)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto bitmap = std::make_shared<GdiBitmap>();
    // A zero width or height still gets one pixel, because a QImage of size 0 is null; the copy
    // loops below then set no pixel.
    bitmap->image = QImage(std::max(1, nWidth), std::max(1, nHeight), QImage::Format_RGB32);
    // QImage leaves new pixels uninitialised, and without lpBits nothing else sets them.
    bitmap->image.fill(Qt::black);
    // Only the reported depth; the pixels are stored as RGB32 whatever it is.
    bitmap->bitsPixel = static_cast<WORD>(nBitCount);
    // A row of 3 pixels at 24 bits has 72 bits, rounded up to 5 words, so the next row starts 10
    // bytes on.
    if (lpBits) {
        // Rows are padded to 16-bit words.
        const size_t stride = ((static_cast<size_t>(nWidth) * nBitCount + 15) / 16) * 2;
        const BYTE* bits = static_cast<const BYTE*>(lpBits);
        for (int y = 0; y < nHeight; ++y)
            for (int x = 0; x < nWidth; ++x)
                bitmap->image.setPixel(x, y, ReadBitsPixel(bits + y * stride, x, nBitCount));
    }
    return static_cast<HBITMAP>(Register(bitmap));
}

HRGN CreateRectRgn(int x1, int y1, int x2, int y2) { return NewRegion(QRegion(RectOf(x1, y1, x2, y2))); }

HRGN CreateRectRgnIndirect(const RECT* lprect) {
    return lprect ? CreateRectRgn(lprect->left, lprect->top, lprect->right, lprect->bottom) : nullptr;
}

HRGN CreateEllipticRgn(int x1, int y1, int x2, int y2) {
    return NewRegion(QRegion(RectOf(x1, y1, x2, y2), QRegion::Ellipse));
}

HRGN CreateEllipticRgnIndirect(const RECT* lprect) {
    return lprect ? CreateEllipticRgn(lprect->left, lprect->top, lprect->right, lprect->bottom) : nullptr;
}

HRGN CreateRoundRectRgn(int x1, int y1, int x2, int y2, int w, int h) {
    QPainterPath path;
    // w and h are the full size of the corner ellipse while Qt takes radii, so 20 becomes 10.
    path.addRoundedRect(QRectF(RectOf(x1, y1, x2, y2)).adjusted(0, 0, 1, 1), w / 2.0, h / 2.0);
    return NewRegion(QRegion(path.toFillPolygon().toPolygon()));
}

HRGN CreatePolygonRgn(const POINT* pptl, int cPoint, int iMode) {
    if (!pptl || cPoint < 2)
        return nullptr;
    return NewRegion(QRegion(PolygonOf(pptl, cPoint), iMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill));
}

HRGN CreatePolyPolygonRgn(const POINT* pptl, const INT* pc, int cPoly, int iMode) {
    if (!pptl || !pc || cPoly < 1)
        return nullptr;
    QRegion region;
    for (int i = 0; i < cPoly; ++i) {
        region ^= QRegion(PolygonOf(pptl, pc[i]), iMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
        // The points of all polygons lie back to back: with counts 3 and 4 the second polygon
        // starts at point 3.
        pptl += pc[i];
    }
    return NewRegion(region);
}

HPALETTE CreatePalette(const LOGPALETTE* plpal) {
    if (!plpal || plpal->palVersion != 0x300)
        return nullptr;
    auto palette = std::make_shared<GdiPalette>();
    // palPalEntry must really hold palNumEntries entries; they are copied, so the caller may free
    // plpal afterwards.
    palette->entries.assign(plpal->palPalEntry, plpal->palPalEntry + plpal->palNumEntries);
    return static_cast<HPALETTE>(Register(palette));
}

HPALETTE CreateHalftonePalette(HDC hdc) {
    if (!hdc)
        return nullptr;
    auto palette = std::make_shared<GdiPalette>();
    // Six levels in steps of 51 per colour give 216 entries, placed at 36 * red + 6 * green +
    // blue.
    for (int red = 0; red < 6; ++red)
        for (int green = 0; green < 6; ++green)
            for (int blue = 0; blue < 6; ++blue)
                palette->entries.push_back(PALETTEENTRY{static_cast<BYTE>(51 * red), static_cast<BYTE>(51 * green),
                                                        static_cast<BYTE>(51 * blue), 0});
    // Forty greys bring the total to 256. They run from 6 to 248, as black and white are already
    // in the cube.
    for (int grey = 1; grey <= 40; ++grey) {
        const auto level = static_cast<BYTE>(grey * 255 / 41);
        palette->entries.push_back(PALETTEENTRY{level, level, level, 0});
    }
    return static_cast<HPALETTE>(Register(palette));
}

BOOL DeleteObject(HGDIOBJ ho) {
    // Holding this share through Unregister puts off the destructor until after that call, and the
    // checks below work on a live object.
    std::shared_ptr<GdiObject> object = Lookup(ho);
    if (!object || object->type == OBJ_DC || object->type == OBJ_MEMDC)
        return FALSE;
    if (object->stock)
        return TRUE;  // deleting a stock object is harmless and does nothing
    if (object->type == OBJ_BITMAP && static_cast<GdiBitmap&>(*object).selectedInto)
        return FALSE;  // still selected into a memory DC
    return Unregister(ho) ? TRUE : FALSE;
}

DWORD GetObjectType(HGDIOBJ h) {
    std::shared_ptr<GdiObject> object = Lookup(h);
    return object ? object->type : 0;
}

int GetObjectW(HANDLE h, int c, LPVOID pv) {
    std::shared_ptr<GdiObject> object = Lookup(h);
    if (!object)
        return 0;
    // With a null buffer this returns the size needed; a short buffer gets just the first c bytes,
    // so c = 4 on a pen yields only the style.
    const auto give = [&](const auto& value) {
        const int size = static_cast<int>(sizeof(value));
        if (!pv)
            return size;
        const int n = std::min(c, size);
        if (n <= 0)
            return 0;
        std::memcpy(pv, &value, static_cast<size_t>(n));
        return n;
    };
    switch (object->type) {
    case OBJ_PEN: {
        const auto& pen = static_cast<const GdiPen&>(*object);
        return give(LOGPEN{pen.style, POINT{pen.width, 0}, pen.color});
    }
    case OBJ_BRUSH: {
        const auto& brush = static_cast<const GdiBrush&>(*object);
        return give(LOGBRUSH{brush.style, brush.color, static_cast<ULONG_PTR>(brush.hatch)});
    }
    case OBJ_FONT: return give(static_cast<const GdiFont&>(*object).log);
    case OBJ_BITMAP: {
        const auto& bitmap = static_cast<const GdiBitmap&>(*object);
        const LONG widthBytes = ((bitmap.image.width() * bitmap.bitsPixel + 15) / 16) * 2;
        return give(BITMAP{0, bitmap.image.width(), bitmap.image.height(), widthBytes, 1, bitmap.bitsPixel, nullptr});
    }
    case OBJ_PAL: return give(static_cast<WORD>(static_cast<const GdiPalette&>(*object).entries.size()));
    default: return 0;
    }
}

int CombineRgn(HRGN hrgnDst, HRGN hrgnSrc1, HRGN hrgnSrc2, int iMode) {
    auto dst = LookupAs<GdiRegion>(hrgnDst, OBJ_REGION);
    auto a = LookupAs<GdiRegion>(hrgnSrc1, OBJ_REGION);
    if (!dst || !a)
        return ERROR;
    // Handled before the second source is looked up, since a copy does not need one.
    if (iMode == RGN_COPY) {
        dst->region = a->region;
        return Complexity(dst->region);
    }
    auto b = LookupAs<GdiRegion>(hrgnSrc2, OBJ_REGION);
    if (!b)
        return ERROR;
    // Each operation returns a new region before dst is assigned, so dst may also be a source. An
    // unknown mode leaves it unchanged.
    switch (iMode) {
    case RGN_AND: dst->region = a->region.intersected(b->region); break;
    case RGN_OR: dst->region = a->region.united(b->region); break;
    case RGN_XOR: dst->region = a->region.xored(b->region); break;
    case RGN_DIFF: dst->region = a->region.subtracted(b->region); break;
    default: return ERROR;
    }
    return Complexity(dst->region);
}

BOOL PtInRegion(HRGN hrgn, int x, int y) {
    auto r = LookupAs<GdiRegion>(hrgn, OBJ_REGION);
    return r && r->region.contains(QPoint(x, y));
}

BOOL RectInRegion(HRGN hrgn, const RECT* lprect) {
    auto r = LookupAs<GdiRegion>(hrgn, OBJ_REGION);
    // True for any overlap, not just full containment.
    return r && lprect && r->region.intersects(RectOf(lprect->left, lprect->top, lprect->right, lprect->bottom));
}

BOOL EqualRgn(HRGN hrgn1, HRGN hrgn2) {
    auto a = LookupAs<GdiRegion>(hrgn1, OBJ_REGION);
    auto b = LookupAs<GdiRegion>(hrgn2, OBJ_REGION);
    return a && b && a->region == b->region;
}

int GetRgnBox(HRGN hrgn, LPRECT lprc) {
    auto r = LookupAs<GdiRegion>(hrgn, OBJ_REGION);
    if (!r || !lprc)
        return ERROR;
    // QRect's right and bottom are inclusive, so 1 is added back to undo RectOf: 29 is reported as
    // 30.
    const QRect box = r->region.boundingRect();
    *lprc = r->region.isEmpty() ? RECT{0, 0, 0, 0} : RECT{box.left(), box.top(), box.right() + 1, box.bottom() + 1};
    return Complexity(r->region);
}

int OffsetRgn(HRGN hrgn, int x, int y) {
    auto r = LookupAs<GdiRegion>(hrgn, OBJ_REGION);
    if (!r)
        return ERROR;
    r->region.translate(x, y);
    return Complexity(r->region);
}

BOOL SetRectRgn(HRGN hrgn, int left, int top, int right, int bottom) {
    auto r = LookupAs<GdiRegion>(hrgn, OBJ_REGION);
    if (!r)
        return FALSE;
    r->region = QRegion(RectOf(left, top, right, bottom));
    return TRUE;
}

UINT GetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries, PALETTEENTRY* pPalEntries) {
    auto p = LookupAs<GdiPalette>(hpal, OBJ_PAL);
    if (!p)
        return 0;
    if (!pPalEntries)
        return static_cast<UINT>(p->entries.size());
    UINT n = 0;
    // Stops at the end of the palette: with 16 entries, start 14 and 5 requested, 2 are copied.
    for (; n < cEntries && iStart + n < p->entries.size(); ++n)
        pPalEntries[n] = p->entries[iStart + n];
    return n;
}

UINT SetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries, const PALETTEENTRY* pPalEntries) {
    auto p = LookupAs<GdiPalette>(hpal, OBJ_PAL);
    if (!p || !pPalEntries)
        return 0;
    UINT n = 0;
    for (; n < cEntries && iStart + n < p->entries.size(); ++n)
        p->entries[iStart + n] = pPalEntries[n];
    return n;
}

UINT GetNearestPaletteIndex(HPALETTE h, COLORREF color) {
    auto p = LookupAs<GdiPalette>(h, OBJ_PAL);
    if (!p || p->entries.empty())
        return CLR_INVALID;
    UINT best = 0;
    long bestDistance = -1;
    for (UINT i = 0; i < p->entries.size(); ++i) {
        const auto& e = p->entries[i];
        const long dr = e.peRed - GetRValue(color), dg = e.peGreen - GetGValue(color), db = e.peBlue - GetBValue(color);
        const long d = dr * dr + dg * dg + db * db;
        // The strict comparison keeps the lowest index on a tie. In the default palette (200, 200,
        // 200) is nearest to entry 7, at 3 * 8 * 8 = 192.
        if (bestDistance < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

namespace platform::ui {

QFont FontOfHandle(HFONT font) {
    auto object = LookupAs<GdiFont>(font, OBJ_FONT);
    // A handle that is null or not a font falls back to the default GUI font, so a QFont is
    // returned in every case.
    return object ? MakeFont(object->log) : DefaultGuiFont();
}

// Yields the owning wrapper if there is one, else the temporary one, which the caller must not
// delete.
CFont* FontObject(HFONT font) { return font ? CFont::FromHandle(font) : nullptr; }

HFONT FontHandle(CFont* font) { return font ? static_cast<HFONT>(*font) : nullptr; }

}  // namespace platform::ui
