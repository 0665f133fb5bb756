// Gdiplus::Bitmap: pixel access, locking, and conversion to GDI bitmaps and icons.

#include "platform/ui/GdiPlusBitmap.h"
#include "platform/ui/internal/GdiPlusData.h"
#include "platform/ui/internal/GdiObjects.h"

#include <cstring>

namespace Gdiplus {

Bitmap::Bitmap(INT width, INT height, PixelFormat format) {
    m_data = std::make_unique<ImageData>();
    if (width <= 0 || height <= 0 || (format & PixelFormatIndexed)) {
        m_status = InvalidParameter;
        return;
    }
    m_data->format = format;
    m_data->rawFormat = ImageFormatMemoryBMP;
    m_data->image = QImage(width, height, QtFormatOf(format));
    // New bitmaps are transparent black, or black without alpha.
    m_data->image.fill(m_data->image.hasAlphaChannel() ? Qt::transparent : Qt::black);
    if (m_data->image.isNull())
        m_status = OutOfMemory;
}

Bitmap::Bitmap(INT width, INT height, INT stride, PixelFormat format, BYTE* scan0) : Bitmap(width, height, format) {
    if (m_status != Ok || !scan0)
        return;
    const auto layout = LockFormatOf(format);
    if (!layout) {
        m_status = InvalidParameter;
        return;
    }
    const QImage source(scan0, width, height, stride, *layout);
    m_data->image = source.convertToFormat(QtFormatOf(format));
}

Bitmap::Bitmap(INT width, INT height, Graphics*) : Bitmap(width, height, PixelFormat32bppPARGB) {}

Bitmap::Bitmap(const WCHAR* filename, BOOL) {
    m_data = std::make_unique<ImageData>();
    m_status = LoadInto(*m_data, filename);
}

Bitmap::Bitmap(HBITMAP hbm, HPALETTE) {
    m_data = std::make_unique<ImageData>();
    auto bitmap = platform::ui::LookupAs<platform::ui::GdiBitmap>(hbm, OBJ_BITMAP);
    if (!bitmap) {
        m_status = InvalidParameter;
        return;
    }
    m_data->format = PixelFormat32bppRGB;
    m_data->rawFormat = ImageFormatMemoryBMP;
    m_data->image = bitmap->image.convertToFormat(QImage::Format_RGB32);
}

Bitmap::Bitmap(HICON hicon) {
    m_data = std::make_unique<ImageData>();
    auto icon = platform::ui::LookupAs<platform::ui::GdiIcon>(hicon, platform::ui::kObjIcon);
    if (!icon) {
        m_status = InvalidParameter;
        return;
    }
    m_data->format = PixelFormat32bppARGB;
    m_data->rawFormat = ImageFormatMemoryBMP;
    m_data->image = icon->image.convertToFormat(QImage::Format_ARGB32);
}

Image* Bitmap::Clone() const {
    return Clone(0, 0, static_cast<INT>(GetWidth()), static_cast<INT>(GetHeight()), m_data->format);
}

Bitmap* Bitmap::Clone(const Rect& rect, PixelFormat format) const {
    return Clone(rect.X, rect.Y, rect.Width, rect.Height, format);
}

Bitmap* Bitmap::Clone(INT x, INT y, INT width, INT height, PixelFormat format) const {
    auto* copy = new Bitmap();
    copy->m_data = std::make_unique<ImageData>();
    if (!QRect(0, 0, static_cast<int>(GetWidth()), static_cast<int>(GetHeight()))
             .contains(QRect(x, y, width, height))) {
        copy->m_status = InvalidParameter;
        return copy;
    }
    copy->m_data->format = format;
    copy->m_data->rawFormat = m_data->rawFormat;
    copy->m_data->image = m_data->image.copy(x, y, width, height).convertToFormat(QtFormatOf(format));
    return copy;
}

Status Bitmap::GetPixel(INT x, INT y, Color* color) const {
    if (!color || !m_data->image.valid(x, y))
        return InvalidParameter;
    QRgb argb = m_data->image.pixelColor(x, y).rgba();
    if (!m_data->image.hasAlphaChannel())
        argb |= 0xFF000000u;
    *color = Color(argb);
    return Ok;
}

Status Bitmap::SetPixel(INT x, INT y, const Color& color) {
    if (!m_data->image.valid(x, y))
        return InvalidParameter;
    if (m_data->locked)
        return WrongState;
    m_data->image.setPixelColor(x, y, Q(color));
    return Ok;
}

Status Bitmap::LockBits(const Rect* rect, UINT flags, PixelFormat format, BitmapData* lockedBitmapData) {
    if (!lockedBitmapData)
        return InvalidParameter;
    if (m_data->locked)
        return WrongState;
    const QRect area = rect ? QRect(rect->X, rect->Y, rect->Width, rect->Height) : m_data->image.rect();
    const auto layout = LockFormatOf(format);
    if (!layout || area.isEmpty() || !m_data->image.rect().contains(area))
        return InvalidParameter;
    ImageData& d = *m_data;
    const QImage part = d.image.copy(area).convertToFormat(*layout);
    d.locked = true;
    d.lockRect = area;
    d.lockFlags = flags;
    d.lockFormat = format;
    d.userBuffer = nullptr;
    if (flags & ImageLockModeUserInputBuf) {
        if (!lockedBitmapData->Scan0) {
            d.locked = false;
            return InvalidParameter;
        }
        d.userBuffer = lockedBitmapData->Scan0;
        d.userStride = lockedBitmapData->Stride;
    } else {
        d.lockBuffer.assign(part.constBits(), part.constBits() + part.sizeInBytes());
    }
    const INT stride = d.userBuffer ? d.userStride : static_cast<INT>(part.bytesPerLine());
    BYTE* base = d.userBuffer ? static_cast<BYTE*>(d.userBuffer) : d.lockBuffer.data();
    if (d.userBuffer && (flags & ImageLockModeRead))
        for (int y = 0; y < part.height(); ++y)
            std::memcpy(base + static_cast<ptrdiff_t>(y) * stride, part.constScanLine(y),
                        static_cast<size_t>(part.bytesPerLine()));
    lockedBitmapData->Width = static_cast<UINT>(area.width());
    lockedBitmapData->Height = static_cast<UINT>(area.height());
    lockedBitmapData->Stride = stride;
    lockedBitmapData->PixelFormat = format;
    lockedBitmapData->Scan0 = base;
    lockedBitmapData->Reserved = 0;
    return Ok;
}

Status Bitmap::UnlockBits(BitmapData* lockedBitmapData) {
    ImageData& d = *m_data;
    if (!lockedBitmapData || !d.locked)
        return WrongState;
    d.locked = false;
    if (d.lockFlags & ImageLockModeWrite) {
        const QImage written(static_cast<const uchar*>(lockedBitmapData->Scan0), d.lockRect.width(),
                             d.lockRect.height(), lockedBitmapData->Stride, *LockFormatOf(d.lockFormat));
        const QImage converted = written.convertToFormat(d.image.format());
        const size_t rowBytes = static_cast<size_t>(d.lockRect.width()) * (converted.depth() / 8);
        for (int y = 0; y < converted.height(); ++y)
            std::memcpy(d.image.scanLine(d.lockRect.top() + y) + d.lockRect.left() * (d.image.depth() / 8),
                        converted.constScanLine(y), rowBytes);
    }
    d.lockBuffer.clear();
    d.userBuffer = nullptr;
    return Ok;
}

Status Bitmap::GetHBITMAP(const Color& colorBackground, HBITMAP* hbmReturn) {
    if (!hbmReturn)
        return InvalidParameter;
    QImage composed(m_data->image.size(), QImage::Format_RGB32);
    composed.fill(Q(Color(255, colorBackground.GetR(), colorBackground.GetG(), colorBackground.GetB())));
    {
        QPainter p(&composed);
        p.drawImage(0, 0, m_data->image);
    }
    auto bitmap = std::make_shared<platform::ui::GdiBitmap>();
    bitmap->image = composed;
    *hbmReturn = static_cast<HBITMAP>(platform::ui::Register(bitmap));
    return Ok;
}

Status Bitmap::GetHICON(HICON* hicon) {
    if (!hicon)
        return InvalidParameter;
    auto icon = std::make_shared<platform::ui::GdiIcon>();
    icon->image = m_data->image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    *hicon = static_cast<HICON>(platform::ui::Register(icon));
    return Ok;
}

}  // namespace Gdiplus
