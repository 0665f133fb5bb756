// Enhanced metafiles over QPicture: recording DCs, SVG and PNG output.

#include "platform/ui/EnhMetaFile.h"
#include "platform/ui/internal/EnhPictures.h"
#include "platform/ui/internal/GdiObjects.h"
#include "platform/ui/internal/Peer.h"
#include "platform/ui/internal/PictureMime.h"

#include "platform/core/Errors.h"
#include "platform/core/FileSystem.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <map>

namespace platform::ui {
namespace {

// The object behind an HENHMETAFILE. Lookups hand out shared pointers, so a caller that holds one
// keeps the picture alive even if the handle is deleted meanwhile.
struct GdiEnhMetaFile : GdiObject {
    GdiEnhMetaFile() : GdiObject(OBJ_ENHMETAFILE) {}
    QPicture picture;
    QSize frame;
    QString description;
    // The picture rendered at the size it was last played at on a raster surface: playing it
    // again at that size copies the pixels instead of replaying every shape.
    QImage rendered;
};

// The largest rendering kept for a picture, in pixels.
constexpr qint64 kMaxRendered = qint64{4096} * 4096;

std::shared_ptr<GdiEnhMetaFile> LookupPicture(HENHMETAFILE hemf) {
    return LookupAs<GdiEnhMetaFile>(hemf, OBJ_ENHMETAFILE);
}

// Description texts: zero-separated, ended by two zeros.
QString DescriptionOf(LPCWSTR desc) {
    QStringList parts;
    // Steps over each text and its zero until it meets an empty one: "App\0Plan\0\0" becomes "App
    // / Plan".
    if (desc)
        for (const wchar_t* p = desc; *p; p += std::wcslen(p) + 1)
            parts << QString::fromWCharArray(p);
    return parts.join(QStringLiteral(" / "));
}

// The path as the file system takes it: '\\' separators of the Windows form become '/'.
QString PathOf(const CString& path) { return QString::fromStdString(platform::NativePath(path.GetString())); }

QByteArray SvgOf(const GdiEnhMetaFile& meta) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    // At 96 dpi one SVG unit equals one pixel of the frame, so the size and the view box agree
    // with the recorded coordinates.
    svg.setResolution(96);
    svg.setSize(meta.frame);
    svg.setViewBox(QRect(QPoint(0, 0), meta.frame));
    // Section -1 is the last part, so "App / Plan" gets the title "Plan"; a single text serves as
    // both title and description.
    svg.setTitle(meta.description.section(QStringLiteral(" / "), -1));
    svg.setDescription(meta.description);
    QPainter painter;
    if (!painter.begin(&svg))
        return {};
    painter.drawPicture(0, 0, meta.picture);
    // The generator completes the document when painting ends, so this must come before the bytes
    // are returned.
    painter.end();
    return bytes;
}

// The largest raster a picture is drawn into: 2^28 pixels (1 GiB at 32 bits).
constexpr long long kLargestRaster = 1ll << 28;

QByteArray PngOf(const GdiEnhMetaFile& meta) {
    // The width is widened before the multiplication, so a huge frame cannot overflow int and slip
    // under the limit.
    if (meta.frame.isEmpty() || static_cast<long long>(meta.frame.width()) * meta.frame.height() > kLargestRaster)
        return {};
    QImage image(meta.frame, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    image.fill(Qt::white);
    {
        // The inner scope ends the painter before the image is encoded.
        QPainter painter(&image);
        painter.drawPicture(0, 0, meta.picture);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return {};
    return bytes;
}

// Empty bytes count as failure, which is how a failed SvgOf or PngOf reaches the callers.
// QSaveFile replaces the target only in commit(), so an existing file survives a failed write.
bool WriteSafely(const QString& path, const QByteArray& bytes) {
    if (path.isEmpty() || bytes.isEmpty())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// From the origin to the last pixel drawn (QPicture's own bounds leave out lines), within
// 4096 pixels either way.
QSize DrawnExtent(const QPicture& picture) {
    // Alpha alone is recorded, so a shape counts whatever its colour, white included.
    QImage ink(4096, 4096, QImage::Format_Alpha8);
    ink.fill(0);
    {
        QPainter painter(&ink);
        painter.drawPicture(0, 0, picture);
    }
    int right = 0, bottom = 0;
    for (int y = 0; y < ink.height(); ++y) {
        const uchar* row = ink.constScanLine(y);
        // Scans from the right, so the first inked pixel is the row's last one and the rest can be
        // skipped. If the farthest ink is at x = 9 and y = 4, the extent is 10 by 5; a picture
        // without ink gives 1 by 1.
        for (int x = ink.width() - 1; x >= 0; --x)
            if (row[x]) {
                right = std::max(right, x + 1);
                bottom = y + 1;
                break;
            }
    }
    return QSize(std::max(1, right), std::max(1, bottom));
}

struct Recording {
    QString file;
    QString description;
};

// What a recording DC needs at its close; keyed by the DC handle.
std::map<HDC, Recording>& Recordings() {
    // Allocated once and not destroyed, so the map remains usable while static objects are torn
    // down at exit.
    static auto* recordings = new std::map<HDC, Recording>;
    return *recordings;
}

}  // namespace

CSize EnhMetaFileSize(HENHMETAFILE hemf) {
    auto meta = LookupPicture(hemf);
    return meta ? CSize(meta->frame.width(), meta->frame.height()) : CSize(0, 0);
}

CString EnhMetaFileDescription(HENHMETAFILE hemf) {
    auto meta = LookupPicture(hemf);
    return meta ? CString(reinterpret_cast<const wchar_t*>(meta->description.toStdWString().c_str())) : CString();
}

std::string EnhMetaFileSvg(HENHMETAFILE hemf) {
    auto meta = LookupPicture(hemf);
    return meta ? SvgOf(*meta).toStdString() : std::string();
}

std::vector<unsigned char> EnhMetaFilePng(HENHMETAFILE hemf) {
    auto meta = LookupPicture(hemf);
    if (!meta)
        return {};
    const QByteArray bytes = PngOf(*meta);
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

HENHMETAFILE RegisterEnhMetaFile(const QPicture& picture, QSize frame) {
    auto meta = std::make_shared<GdiEnhMetaFile>();
    meta->picture = picture;
    meta->frame = frame;
    return reinterpret_cast<HENHMETAFILE>(Register(meta));
}

bool SaveEnhMetaFileAsSvg(HENHMETAFILE hemf, const CString& path) {
    auto meta = LookupPicture(hemf);
    return meta && WriteSafely(PathOf(path), SvgOf(*meta));
}

bool SaveEnhMetaFileAsPng(HENHMETAFILE hemf, const CString& path) {
    auto meta = LookupPicture(hemf);
    return meta && WriteSafely(PathOf(path), PngOf(*meta));
}

}  // namespace platform::ui

using namespace platform::ui;

// All arguments are checked before the recording DC is created, so a rejected call leaves nothing
// to release.
HDC CreateEnhMetaFileW(HDC hdcRef, LPCWSTR lpFilename, const RECT* lprc, LPCWSTR lpDesc) {
    if (hdcRef && !LookupDc(hdcRef)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    QSize frame;
    if (lprc) {
        // 0.01 mm to pixels of the 96 dpi reference.
        const auto pixels = [](LONG from, LONG to) {
            // 2540 hundredths of a millimetre make an inch, so a side of 2540 gives 96 pixels. A
            // side of 10 rounds to 0 and is rejected below, as is a reversed rectangle.
            return static_cast<int>(std::lround((to - from) * 96.0 / 2540.0));
        };
        frame = QSize(pixels(lprc->left, lprc->right), pixels(lprc->top, lprc->bottom));
        if (frame.width() <= 0 || frame.height() <= 0) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
    }
    // As on Windows a file that cannot be made fails the creation.
    if (lpFilename && !QFileInfo(QString::fromWCharArray(lpFilename)).absoluteDir().exists()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return nullptr;
    }
    HDC hdc = CreateRecordingDc(frame);
    if (!hdc)
        return nullptr;
    // Keeps the file name and description until CloseEnhMetaFile collects them under the same
    // handle.
    Recordings()[hdc] = Recording{lpFilename ? QString::fromWCharArray(lpFilename) : QString(), DescriptionOf(lpDesc)};
    return hdc;
}

HENHMETAFILE CloseEnhMetaFile(HDC hdc) {
    auto dc = LookupDc(hdc);
    auto recording = Recordings().find(hdc);
    // An ordinary DC has no entry in the map and fails here, as does a recording DC that was
    // already closed.
    if (!dc || !dc->picture || recording == Recordings().end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Copied because the erase invalidates the iterator. The entry goes before the DC is deleted,
    // so a later DC with the same handle value cannot inherit it.
    const Recording what = recording->second;
    Recordings().erase(recording);
    dc->ReleaseTarget();  // ends the painter: the picture is complete
    auto meta = std::make_shared<GdiEnhMetaFile>();
    meta->picture = *dc->picture;
    meta->description = what.description;
    if (!dc->pictureFrame.isEmpty()) {
        meta->frame = dc->pictureFrame;
    } else {
        // No frame was given, so the picture is measured; ink beyond 4096 pixels is not counted.
        meta->frame = DrawnExtent(meta->picture);
    }
    DeleteDC(hdc);
    // By now the DC is gone and the picture is not yet registered, so a failed write drops the
    // recording and leaves no handle to free.
    if (!what.file.isEmpty() && !WriteSafely(what.file, SvgOf(*meta))) {
        SetLastError(ERROR_CANNOT_MAKE);
        return nullptr;
    }
    return reinterpret_cast<HENHMETAFILE>(Register(meta));
}

BOOL DeleteEnhMetaFile(HENHMETAFILE hemf) {
    // Checks the kind first, so that a handle to some other GDI object is not unregistered through
    // this call.
    if (!LookupPicture(hemf))
        return FALSE;
    return Unregister(hemf) ? TRUE : FALSE;
}

BOOL PlayEnhMetaFile(HDC hdc, HENHMETAFILE hemf, const RECT* lprect) {
    auto meta = LookupPicture(hemf);
    auto dc = LookupDc(hdc);
    if (!meta || !dc || !lprect || meta->frame.isEmpty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    QPainter* painter = dc->Painter();
    if (!painter)
        return FALSE;
    // Both corners are converted to device units, so their difference carries the DC's mapping as
    // well as any mirroring.
    const QPointF from = dc->ToDevice(lprect->left, lprect->top);
    const QPointF to = dc->ToDevice(lprect->right, lprect->bottom);
    // On a raster surface, unmirrored and not too large: through the rendering of that size.
    const QRect box = QRectF(from, to).toAlignedRect();
    // Rectangles that are mirrored, empty or above 16777216 pixels skip the cache and are replayed
    // directly below.
    if (dc->image && to.x() > from.x() && to.y() > from.y() && qint64{box.width()} * box.height() <= kMaxRendered) {
        // One rendering is kept per picture, so playing it alternately at two sizes renders it
        // anew each time.
        if (meta->rendered.size() != box.size()) {
            QImage rendered(box.size(), QImage::Format_ARGB32_Premultiplied);
            if (rendered.isNull())
                return FALSE;
            // Transparent where nothing is drawn, so the target's content shows through as it
            // would in a direct replay.
            rendered.fill(Qt::transparent);
            QPainter onto(&rendered);
            onto.scale(static_cast<double>(box.width()) / meta->frame.width(),
                       static_cast<double>(box.height()) / meta->frame.height());
            onto.drawPicture(0, 0, meta->picture);
            onto.end();
            meta->rendered = std::move(rendered);
        }
        painter->drawImage(box.topLeft(), meta->rendered);
        return TRUE;
    }
    painter->save();
    painter->translate(from);
    // The signed differences do the mirroring: a frame 100 wide played from x = 300 to x = 100
    // gets a scale of -2. The surrounding save and restore keep this transform from affecting
    // later drawing on the DC.
    painter->scale((to.x() - from.x()) / meta->frame.width(), (to.y() - from.y()) / meta->frame.height());
    painter->drawPicture(0, 0, meta->picture);
    painter->restore();
    return TRUE;
}

// A recording still open is closed and its picture discarded. If a file name was given, closing
// still writes that file.
CMetaFileDC::~CMetaFileDC() {
    if (m_hDC)
        DeleteEnhMetaFile(CloseEnhanced());
}

BOOL CMetaFileDC::CreateEnhanced(CDC* pDCRef, LPCTSTR lpszFileName, LPCRECT lpBounds, LPCTSTR lpszDescription) {
    // One recording at a time: the current one must be closed before another can start.
    if (m_hDC)
        return FALSE;
    HDC hdc = ::CreateEnhMetaFileW(pDCRef ? pDCRef->m_hDC : nullptr, lpszFileName, lpBounds, lpszDescription);
    if (!hdc)
        return FALSE;
    m_hDC = hdc;
    // Without a reference DC the recording DC answers attribute queries itself.
    m_hAttribDC = pDCRef && pDCRef->m_hDC ? pDCRef->m_hDC : hdc;
    return TRUE;
}

HENHMETAFILE CMetaFileDC::CloseEnhanced() {
    HDC hdc = m_hDC;
    // The members are cleared first because CloseEnhMetaFile deletes the DC; the destructors then
    // find no stale handle. This also makes a second call return null.
    m_hDC = m_hAttribDC = nullptr;
    m_bOwnsDC = false;
    return hdc ? ::CloseEnhMetaFile(hdc) : nullptr;
}

namespace platform::ui {

void AddPictureMime(QMimeData* mime, UINT format, HANDLE data) {
    if (format == CF_ENHMETAFILE) {
        auto meta = LookupPicture(static_cast<HENHMETAFILE>(data));
        if (!meta)
            return;
        // Offers the picture in both forms, so a receiving program can take the scalable one or
        // the raster.
        mime->setData(QStringLiteral("image/svg+xml"), SvgOf(*meta));
        mime->setData(QStringLiteral("image/png"), PngOf(*meta));
    } else if (format == RegisterClipboardFormatW(L"PNG")) {
        mime->setData(QStringLiteral("image/png"),
                      QByteArray(static_cast<const char*>(GlobalLock(data)), static_cast<qsizetype>(GlobalSize(data))));
    }
}

void DeleteClipboardPicture(HANDLE data) { DeleteEnhMetaFile(static_cast<HENHMETAFILE>(data)); }

}  // namespace platform::ui
