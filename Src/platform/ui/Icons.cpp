// Icons and cursors.

#include "platform/ui/Icons.h"
#include "platform/ui/internal/GdiObjects.h"
#include "platform/ui/internal/Peer.h"

#include "platform/core/Errors.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QStyle>

#include <map>
#include <mutex>

using namespace platform::ui;

namespace {

// The side of an icon where the caller names no size, and of every system icon.
constexpr int kIconSize = 32;

HICON RegisterIcon(std::shared_ptr<GdiIcon> icon) { return static_cast<HICON>(Register(std::move(icon))); }

std::shared_ptr<GdiIcon> LookupIcon(HICON h) { return LookupAs<GdiIcon>(h, kObjIcon); }

// A plain symbol for a system icon when the widget style has none: a coloured disc with a sign.
QImage SymbolIcon(QColor disc, QChar sign) {
    QImage image(kIconSize, kIconSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(disc);
    // One pixel stays free on each side, so the smoothed edge of the 30 pixel disc is not cut off.
    p.drawEllipse(QRectF(1, 1, kIconSize - 2, kIconSize - 2));
    QFont font = p.font();
    font.setPixelSize(22);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(image.rect(), Qt::AlignCenter, QString(sign));
    return image;
}

// A null image means an unknown id. The drawn fallback is made first and returned when the style
// offers nothing or there is no QApplication, since styles exist only with widgets.
QImage SystemIconImage(ULONG_PTR id) {
    QStyle::StandardPixmap standard = QStyle::SP_DesktopIcon;
    QImage fallback;
    switch (id) {
    case 32513:
        standard = QStyle::SP_MessageBoxCritical;
        fallback = SymbolIcon(QColor(200, 30, 30), QChar('X'));
        break;
    case 32514:
        standard = QStyle::SP_MessageBoxQuestion;
        fallback = SymbolIcon(QColor(30, 90, 200), QChar('?'));
        break;
    case 32515:
        standard = QStyle::SP_MessageBoxWarning;
        fallback = SymbolIcon(QColor(230, 170, 0), QChar('!'));
        break;
    case 32516:
        standard = QStyle::SP_MessageBoxInformation;
        fallback = SymbolIcon(QColor(30, 90, 200), QChar('i'));
        break;
    case 32512:
    case 32517:
    case 32518: fallback = SymbolIcon(QColor(90, 90, 90), QChar(' ')); break;
    default: return QImage();
    }
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        const QIcon icon = app->style()->standardIcon(standard);
        // These three ids keep the plain grey disc even when the style has a picture.
        if (!icon.isNull() && id != 32512 && id != 32517 && id != 32518)
            return icon.pixmap(kIconSize, kIconSize).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    return fallback;
}

// Returns -1 for an unknown id, because 0 is a real shape (Qt::ArrowCursor).
int CursorShapeOf(ULONG_PTR id) {
    switch (id) {
    case 32512: return Qt::ArrowCursor;
    case 32513: return Qt::IBeamCursor;
    case 32514: return Qt::WaitCursor;
    case 32515: return Qt::CrossCursor;
    case 32516: return Qt::UpArrowCursor;
    case 32640:
    case 32646: return Qt::SizeAllCursor;
    case 32641: return Qt::ArrowCursor;
    case 32642: return Qt::SizeFDiagCursor;
    case 32643: return Qt::SizeBDiagCursor;
    case 32644: return Qt::SizeHorCursor;
    case 32645: return Qt::SizeVerCursor;
    case 32648: return Qt::ForbiddenCursor;
    case 32649: return Qt::PointingHandCursor;
    case 32650: return Qt::BusyCursor;
    case 32651: return Qt::WhatsThisCursor;
    default: return -1;
    }
}

// System icons and cursors are shared: the same handle for every load, never destroyed.
std::mutex g_sharedMutex;
// The flag is part of the key because icon and cursor ids overlap: 32513 is the critical sign as
// an icon and the text beam as a cursor.
std::map<std::pair<bool, ULONG_PTR>, HICON> g_shared;

HICON Shared(bool cursor, ULONG_PTR id) {
    // Held until the handle is stored, so two threads asking for the same id at once get one
    // handle, not two.
    std::lock_guard lock(g_sharedMutex);
    auto it = g_shared.find({cursor, id});
    if (it != g_shared.end())
        return it->second;
    auto icon = std::make_shared<GdiIcon>();
    // Makes DestroyIcon leave the object alone; otherwise the handle kept in g_shared would go
    // stale for later loads.
    icon->stock = true;
    if (cursor) {
        icon->cursorShape = CursorShapeOf(id);
        // Failures are not remembered: nothing is registered or stored for an unknown id.
        if (icon->cursorShape < 0)
            return nullptr;
        icon->isIcon = false;
        icon->image = QCursor(static_cast<Qt::CursorShape>(icon->cursorShape)).pixmap().toImage();
    } else {
        icon->image = SystemIconImage(id);
        if (icon->image.isNull())
            return nullptr;
    }
    HICON handle = RegisterIcon(icon);
    g_shared[{cursor, id}] = handle;
    return handle;
}

HICON FromResource(HINSTANCE hInstance, LPCWSTR name, ImageResourceKind kind, int cx, int cy) {
    QImage image = LoadImageResource(hInstance, kind, name);
    if (image.isNull()) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    // A size of 0 keeps the resource's own size, as LoadCursorW asks. Otherwise the picture is
    // stretched to fit: 48x32 asked for as 32x32 loses its proportions.
    if (cx > 0 && cy > 0 && image.size() != QSize(cx, cy))
        image = image.scaled(cx, cy, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    auto icon = std::make_shared<GdiIcon>();
    icon->image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    icon->isIcon = kind != ImageResourceKind::Cursor;
    return RegisterIcon(icon);
}

// The current cursor and the display counter; waits set the cursor from worker threads too.
std::mutex g_cursorMutex;
// Both are read and written under g_cursorMutex. A null cursor means that none is shown; the
// counter starts at 0, which counts as shown.
HCURSOR g_current = nullptr;
int g_showCount = 0;

}  // namespace

HICON LoadIconW(HINSTANCE hInstance, LPCWSTR lpIconName) {
    // Without a module an integer name is a system id. Anything else is looked up as a resource,
    // and each such load registers a new handle.
    if (!hInstance && IS_INTRESOURCE(lpIconName))
        return Shared(false, reinterpret_cast<ULONG_PTR>(lpIconName));
    return FromResource(hInstance, lpIconName, ImageResourceKind::Icon, kIconSize, kIconSize);
}

HCURSOR LoadCursorW(HINSTANCE hInstance, LPCWSTR lpCursorName) {
    if (!hInstance && IS_INTRESOURCE(lpCursorName))
        return Shared(true, reinterpret_cast<ULONG_PTR>(lpCursorName));
    return FromResource(hInstance, lpCursorName, ImageResourceKind::Cursor, 0, 0);
}

// The size counts only for icons from a resource: system icons stay at 32 and bitmaps and cursors
// ignore it.
HANDLE LoadImageW(HINSTANCE hInst, LPCWSTR name, UINT type, int cx, int cy, UINT) {
    switch (type) {
    case IMAGE_BITMAP: return LoadBitmapW(hInst, name);
    case IMAGE_ICON:
        if (!hInst && IS_INTRESOURCE(name))
            return Shared(false, reinterpret_cast<ULONG_PTR>(name));
        return FromResource(hInst, name, ImageResourceKind::Icon, cx > 0 ? cx : kIconSize, cy > 0 ? cy : kIconSize);
    case IMAGE_CURSOR: return LoadCursorW(hInst, name);
    default: return nullptr;
    }
}

HICON CreateIconIndirect(PICONINFO piconinfo) {
    if (!piconinfo)
        return nullptr;
    auto mask = LookupAs<GdiBitmap>(piconinfo->hbmMask, OBJ_BITMAP);
    auto color = LookupAs<GdiBitmap>(piconinfo->hbmColor, OBJ_BITMAP);
    // The mask is required, the colour bitmap is not.
    if (!mask) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto icon = std::make_shared<GdiIcon>();
    icon->isIcon = piconinfo->fIcon != FALSE;
    icon->hotSpot = QPoint(static_cast<int>(piconinfo->xHotspot), static_cast<int>(piconinfo->yHotspot));
    // Without a colour bitmap the mask holds two pictures one above the other: the upper half says
    // what is transparent, the lower half gives the colours. A 32x64 mask makes a 32x32 icon, and
    // pixel (5, 3) takes its colour from (5, 35).
    const int height = color ? color->image.height() : mask->image.height() / 2;
    const int width = color ? color->image.width() : mask->image.width();
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Any mask colour but black makes the pixel transparent, whatever its colour.
            const bool transparent = (mask->image.pixel(x, y) & 0xFFFFFF) != 0;
            const QRgb c = color ? color->image.pixel(x, y) : mask->image.pixel(x, y + height);
            // A pixel is either fully opaque or empty; alpha in the colour bitmap is not used.
            image.setPixel(x, y, transparent ? 0u : (c | 0xFF000000u));
        }
    icon->image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return RegisterIcon(icon);
}

HICON CopyIcon(HICON hIcon) {
    auto icon = LookupIcon(hIcon);
    if (!icon)
        return nullptr;
    // The picture is a deep copy. The stock mark is not carried over, so the copy of a system icon
    // can be destroyed like any other.
    auto copy = std::make_shared<GdiIcon>();
    copy->image = icon->image.copy();
    copy->hotSpot = icon->hotSpot;
    copy->isIcon = icon->isIcon;
    copy->cursorShape = icon->cursorShape;
    return RegisterIcon(copy);
}

BOOL DestroyIcon(HICON hIcon) {
    auto icon = LookupIcon(hIcon);
    if (!icon)
        return FALSE;
    // Destroying a shared system icon reports success and changes nothing.
    return icon->stock ? TRUE : Unregister(hIcon);
}

BOOL DestroyCursor(HCURSOR hCursor) { return DestroyIcon(hCursor); }

BOOL GetIconInfo(HICON hIcon, PICONINFO piconinfo) {
    auto icon = LookupIcon(hIcon);
    if (!icon || !piconinfo)
        return FALSE;
    // Splits the picture into the colour and mask pair that CreateIconIndirect takes. Every call
    // registers two new bitmaps, which are the caller's to delete.
    const QImage argb = icon->image.convertToFormat(QImage::Format_ARGB32);
    auto color = std::make_shared<GdiBitmap>();
    auto mask = std::make_shared<GdiBitmap>();
    color->image = QImage(argb.size(), QImage::Format_RGB32);
    mask->image = QImage(argb.size(), QImage::Format_RGB32);
    // The bitmap calls itself monochrome although its pixels are stored in 32 bits, which lets the
    // loop write it like the colour one.
    mask->bitsPixel = 1;
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb c = argb.pixel(x, y);
            // Alpha 127 counts as transparent, 128 as opaque. Partial transparency is lost: a
            // pixel of alpha 200 comes back from CreateIconIndirect with 255.
            const bool transparent = qAlpha(c) < 128;
            color->image.setPixel(x, y, transparent ? 0xFF000000u : (c | 0xFF000000u));
            mask->image.setPixel(x, y, transparent ? 0xFFFFFFFFu : 0xFF000000u);
        }
    piconinfo->fIcon = icon->isIcon;
    piconinfo->xHotspot = static_cast<DWORD>(icon->hotSpot.x());
    piconinfo->yHotspot = static_cast<DWORD>(icon->hotSpot.y());
    piconinfo->hbmColor = static_cast<HBITMAP>(Register(color));
    piconinfo->hbmMask = static_cast<HBITMAP>(Register(mask));
    return TRUE;
}

namespace platform::ui {

bool DrawImageOnDc(HDC hdc, const QImage& image, const RECT& logical, bool disabled) {
    auto dc = LookupDc(hdc);
    if (!dc)
        return false;
    QPainter* p = dc->Painter();
    if (!p)
        return false;
    QImage shown = image;
    if (disabled) {
        // Greyed: luminance only, half transparent.
        shown = image.convertToFormat(QImage::Format_ARGB32);
        // Opaque red (255, 0, 0) becomes grey 87 with alpha 127. The caller's image stays as it
        // is, since QImage copies its pixels on the first write.
        for (int y = 0; y < shown.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(shown.scanLine(y));
            for (int x = 0; x < shown.width(); ++x) {
                const int g = qGray(line[x]);
                line[x] = qRgba(g, g, g, qAlpha(line[x]) / 2);
            }
        }
    }
    // The painter is the device context's own and may carry another mode from earlier drawing.
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p->drawImage(dc->ToDeviceRect(logical), shown);
    return true;
}

}  // namespace platform::ui

BOOL DrawIcon(HDC hDC, int X, int Y, HICON hIcon) {
    return DrawIconEx(hDC, X, Y, hIcon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
}

BOOL DrawIconEx(HDC hdc, int xLeft, int yTop, HICON hIcon, int cxWidth, int cyWidth, UINT, HBRUSH hbrFlickerFreeDraw,
                UINT diFlags) {
    auto icon = LookupIcon(hIcon);
    if (!icon)
        return FALSE;
    // A given size wins, then 32 with DI_DEFAULTSIZE, then the picture's own size; width and
    // height are settled separately. For a 48x48 icon and cxWidth 0 the width is 32 with the flag
    // and 48 without.
    const int w = cxWidth > 0 ? cxWidth : ((diFlags & DI_DEFAULTSIZE) ? kIconSize : icon->image.width());
    const int h = cyWidth > 0 ? cyWidth : ((diFlags & DI_DEFAULTSIZE) ? kIconSize : icon->image.height());
    const RECT r{xLeft, yTop, xLeft + w, yTop + h};
    // The background goes first, so that it shows through the icon's transparent pixels.
    if (hbrFlickerFreeDraw)
        FillRect(hdc, &r, hbrFlickerFreeDraw);
    return DrawImageOnDc(hdc, icon->image, r, (diFlags & DI_DISABLED) != 0);
}

namespace {

// The number of waits now open. g_beforeWait is taken when it leaves 0 and put back when it
// returns to 0; both are guarded by g_waitMutex.
int g_waitCount = 0;
HCURSOR g_beforeWait = nullptr;

// Shows the current cursor, or none while the display counter is below 0.
void ApplyCursor() {
    // On another thread only the stored state changes; the screen follows with the next
    // ApplyCursor on the GUI thread.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()) || !OnGuiThread())
        return;
    HCURSOR current = nullptr;
    {
        // Held just for the copy, so no Qt call runs under the lock.
        std::lock_guard lock(g_cursorMutex);
        current = g_showCount >= 0 ? g_current : nullptr;
    }
    auto icon = current ? LookupIcon(current) : nullptr;
    if (icon && icon->cursorShape == Qt::ArrowCursor) {
        // The arrow is every window's own default: widgets show their own cursors again.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        return;
    }
    // The blank cursor stays when the counter is below 0, the current cursor is null or its handle
    // is no longer registered.
    QCursor cursor(Qt::BlankCursor);
    if (icon)
        cursor = icon->cursorShape >= 0
                     ? QCursor(static_cast<Qt::CursorShape>(icon->cursorShape))
                     : QCursor(QPixmap::fromImage(icon->image), icon->hotSpot.x(), icon->hotSpot.y());
    // Replaces the top entry of Qt's override stack where there is one, so repeated calls do not
    // pile up entries.
    if (QGuiApplication::overrideCursor())
        QGuiApplication::changeOverrideCursor(cursor);
    else
        QGuiApplication::setOverrideCursor(cursor);
}

}  // namespace

// The lock has to end before ApplyCursor, which takes the same mutex; std::mutex cannot be locked
// twice by one thread.
HCURSOR SetCursor(HCURSOR hCursor) {
    HCURSOR previous = nullptr;
    {
        std::lock_guard lock(g_cursorMutex);
        previous = g_current;
        g_current = hCursor;
    }
    ApplyCursor();
    return previous;
}

int ShowCursor(BOOL bShow) {
    bool changed = false;
    int count = 0;
    {
        std::lock_guard lock(g_cursorMutex);
        // Only a step between 0 and -1 changes the screen: hiding twice from 0 gives -1 (hidden
        // now) and -2 (no change), and showing twice gives -1 (no change) and 0 (shown again).
        const bool wasShown = g_showCount >= 0;
        count = g_showCount += bShow ? 1 : -1;
        changed = wasShown != (count >= 0);
    }
    if (changed)
        ApplyCursor();
    return count;
}

namespace {

// Waits may begin and end on worker threads too.
std::mutex g_waitMutex;

// Takes g_waitMutex first and the shared and cursor mutexes inside it, through the calls below.
// Code holding one of those must not begin or end a wait, or two threads could block each other.
void BeginWait() {
    std::lock_guard lock(g_waitMutex);
    // Only the outermost wait saves the cursor; an inner one would save the wait cursor and leave
    // it showing at the end.
    if (g_waitCount++ == 0)
        g_beforeWait = GetCursor();
    SetCursor(LoadCursorW(nullptr, IDC_WAIT));
}

void EndWait() {
    std::lock_guard lock(g_waitMutex);
    // An End without a Begin changes nothing.
    if (g_waitCount == 0)
        return;
    // Puts back the cursor from before the first wait, even if SetCursor chose another one in the
    // meantime.
    if (--g_waitCount == 0)
        SetCursor(g_beforeWait);
}

// Shows the wait cursor again after something else replaced it during a wait. The count and the
// saved cursor stay as they are.
void RestoreWait() {
    std::lock_guard lock(g_waitMutex);
    if (g_waitCount > 0)
        SetCursor(LoadCursorW(nullptr, IDC_WAIT));
}

}  // namespace

void CCmdTarget::BeginWaitCursor() { BeginWait(); }
void CCmdTarget::EndWaitCursor() { EndWait(); }
void CCmdTarget::RestoreWaitCursor() { RestoreWait(); }
// Shares its count with the CCmdTarget calls, so the two can be nested in each other. The
// destructor ends the wait on every way out of the scope, exceptions included.
CWaitCursor::CWaitCursor() { BeginWait(); }
CWaitCursor::~CWaitCursor() { EndWait(); }
void CWaitCursor::Restore() { RestoreWait(); }

// Locks g_cursorMutex itself, so it must not be called with that mutex held.
HCURSOR GetCursor() {
    std::lock_guard lock(g_cursorMutex);
    return g_current;
}
