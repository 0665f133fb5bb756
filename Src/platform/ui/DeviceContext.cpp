// Device contexts: state, mapping, clipping, selection and the painter they draw with.

#include "platform/ui/Dc.h"
#include "platform/ui/internal/GdiObjects.h"
#include "platform/ui/internal/Peer.h"

#include "platform/core/Errors.h"

#include <QGuiApplication>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

namespace platform::ui {

// ---- Painter hosts ----

namespace {

std::mutex& HostMutex() {
    static std::mutex mutex;
    return mutex;
}

// Maps each device to its painter host, guarded by HostMutex. The pointers are weak, so the map
// does not keep a host alive. It is allocated once and not deleted, so a host that ends during
// program exit still finds it.
std::map<QPaintDevice*, std::weak_ptr<PainterHost>>& Hosts() {
    static auto* hosts = new std::map<QPaintDevice*, std::weak_ptr<PainterHost>>;
    return *hosts;
}

}  // namespace

// Gives DCs on the same device one shared host, because Qt allows one active painter per paint
// device. A live host is reused; an absent or expired entry is filled with a new one. A null
// device gives null.
std::shared_ptr<PainterHost> PainterHost::For(QPaintDevice* device) {
    if (!device)
        return nullptr;
    std::lock_guard lock(HostMutex());
    auto& slot = Hosts()[device];
    if (auto host = slot.lock())
        return host;
    std::shared_ptr<PainterHost> host(new PainterHost(device));
    slot = host;
    return host;
}

PainterHost::~PainterHost() {
    // The painter ends before the host leaves the map, so a new host for the device cannot start a
    // second painter while this one is active on it.
    if (m_painter.isActive())
        m_painter.end();
    std::lock_guard lock(HostMutex());
    auto it = Hosts().find(m_device);
    // Between the last reference going and this lock, For may have stored a new host under the
    // same device. Its entry is then not expired and must stay.
    if (it != Hosts().end() && it->second.expired())
        Hosts().erase(it);
}

// Starts the painter if needed and records which DC uses it. mustApply comes back true when the
// user changed or the painter is fresh, telling the caller to set its own state again. If the
// start fails the inactive painter is returned, so callers must check isActive.
QPainter& PainterHost::Begin(const void* user, bool* mustApply) {
    *mustApply = false;
    if (!m_painter.isActive()) {
        m_user = nullptr;
        if (!m_painter.begin(m_device))
            return m_painter;
    }
    if (m_user != user) {
        m_user = user;
        *mustApply = true;
    }
    return m_painter;
}

// Drops the claim of a DC that is leaving. Without it, a later DC created at the same address
// would be taken for the old one and draw with the old settings. Another DC's claim is left alone.
void PainterHost::Forget(const void* user) {
    if (m_user == user)
        m_user = nullptr;
}

void PainterHost::End() {
    if (m_painter.isActive())
        m_painter.end();
    m_user = nullptr;
}

// ---- DC objects ----

GdiDc::~GdiDc() {
    if (host)
        host->Forget(this);
    // A bitmap being left goes through ImageToSection here as it does in SelectObject, so both
    // ways out of a DC do the same.
    if (state.bitmap)
        ImageToSection(*state.bitmap);
    // Frees the bitmap for selection into another DC. The check matters, as a bitmap that records
    // another holder must keep it.
    if (state.bitmap && state.bitmap->selectedInto == this)
        state.bitmap->selectedInto = nullptr;
    for (DcState& s : saved)
        if (s.bitmap && s.bitmap->selectedInto == this)
            s.bitmap->selectedInto = nullptr;
    // Reset inside the body, so that if this was the last reference the painter ends while the
    // picture, printer or image it draws on still exists.
    host.reset();
}

QPaintDevice* GdiDc::Device() const {
    if (picture)
        return picture.get();
    if (printer)
        return printer.get();
    return image;
}

// The drawable area in device pixels. A recording with an empty frame counts as 32768 by 32768,
// and a DC without an image has an empty size.
QSize GdiDc::SurfaceSize() const {
    if (picture)
        return pictureFrame.isEmpty() ? QSize(1 << 15, 1 << 15) : pictureFrame;
    if (printer)
        return printer->pageLayout().paintRectPixels(printer->resolution()).size();
    return image ? image->size() : QSize();
}

// Displays, bitmaps and recordings count as 96 dpi, the figure GetDeviceCaps reports for them too;
// a printer uses its own resolution on both axes.
int GdiDc::DpiX() const { return printer ? printer->resolution() : 96; }

int GdiDc::DpiY() const { return DpiX(); }

// Joins the clip set by the program with the system clip that BeginPaint sets to the update area,
// both in device pixels. The result is their intersection, so a program cannot widen its clip past
// the update area. No value means no clip at all.
std::optional<QRegion> GdiDc::EffectiveClip() const {
    if (systemClip && state.clip)
        return systemClip->intersected(*state.clip);
    return state.clip ? state.clip : systemClip;
}

// The way to the painter, made ready for this DC. Null means nothing can be drawn: there is no
// host (a printer before StartDocW, a DC after ReleaseTarget) or the painter would not start.
QPainter* GdiDc::Painter() {
    if (!host)
        return nullptr;
    bool mustApply = false;
    QPainter& painter = host->Begin(this, &mustApply);
    if (!painter.isActive())
        return nullptr;
    // Flags that the section's image is about to be drawn on. The pointer test makes sure that the
    // DC really draws on that bitmap's image.
    if (state.bitmap && state.bitmap->section && image == &state.bitmap->image)
        state.bitmap->section->drawn = true;
    // Painters are shared between DCs, so settings are applied again when another DC used this one
    // or when the DC's clip or target changed. The transform is reset because coordinates are
    // mapped by ToDevice and reach the painter in device pixels.
    if (mustApply || dirty) {
        painter.resetTransform();
        painter.setOpacity(1.0);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        // No clip is a clip to everything: once clipping is switched off, Qt's raster engine
        // ignores a complex clip region set later.
        if (auto clip = EffectiveClip())
            painter.setClipRegion(*clip);
        else
            painter.setClipRect(kEverywhere);
        dirty = false;
    }
    return &painter;
}

// Moves the DC to another image. The old host is given up first, which ends its painter if no
// other DC uses it. The image is not owned and must outlive the DC's use of it.
void GdiDc::Retarget(QImage* newImage) {
    if (host)
        host->Forget(this);
    host.reset();
    image = newImage;
    host = PainterHost::For(image);
    dirty = true;
}

// Lets go of the painter but keeps the image pointer and the state. ReleaseDC, EndPaint and EndDoc
// need this because they still hold the DC object, whose destructor has not run yet.
void GdiDc::ReleaseTarget() {
    if (host)
        host->Forget(this);
    host.reset();
    dirty = true;
}

// Device pixels per logical unit, negative where the axis runs the other way. MM_ISOTROPIC takes
// the smaller magnitude of both axes and keeps each axis's own sign: window 100 by 100 with
// viewport 200 by -50 gives 2 and -0.5, so ScaleX is 0.5 and ScaleY -0.5.
double GdiDc::ScaleX() const {
    const double sx = static_cast<double>(state.viewportExt.cx) / (state.windowExt.cx ? state.windowExt.cx : 1);
    if (state.mapMode != MM_ISOTROPIC)
        return sx;
    const double sy = static_cast<double>(state.viewportExt.cy) / (state.windowExt.cy ? state.windowExt.cy : 1);
    return std::copysign(std::min(std::fabs(sx), std::fabs(sy)), sx);
}

double GdiDc::ScaleY() const {
    const double sy = static_cast<double>(state.viewportExt.cy) / (state.windowExt.cy ? state.windowExt.cy : 1);
    if (state.mapMode != MM_ISOTROPIC)
        return sy;
    const double sx = static_cast<double>(state.viewportExt.cx) / (state.windowExt.cx ? state.windowExt.cx : 1);
    return std::copysign(std::min(std::fabs(sx), std::fabs(sy)), sy);
}

// Window origin off, scale, viewport origin on. With a window origin of (10, 20) in MM_TEXT, (15,
// 25) maps to (5, 5); in MM_LOENGLISH at 96 dpi, y = 100 maps to -96.
QPointF GdiDc::ToDevice(double x, double y) const {
    return QPointF((x - state.windowOrg.x) * ScaleX() + state.viewportOrg.x,
                   (y - state.windowOrg.y) * ScaleY() + state.viewportOrg.y);
}

QPoint GdiDc::ToDevicePoint(int x, int y) const {
    const QPointF p = ToDevice(x, y);
    return QPoint(static_cast<int>(std::lround(p.x())), static_cast<int>(std::lround(p.y())));
}

// Maps the two corners and sorts them, since a negative scale swaps them. The size is the distance
// between rounded corners and not a rounded width, so rectangles that share a logical edge share
// the pixel edge as well.
QRect GdiDc::ToDeviceRect(const RECT& r) const {
    const QPoint a = ToDevicePoint(r.left, r.top);
    const QPoint b = ToDevicePoint(r.right, r.bottom);
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QSize(std::abs(b.x() - a.x()), std::abs(b.y() - a.y())));
}

// The inverse of ToDevice. It divides by the scales, which stay non-zero because ChangeExtent
// refuses zero extents and SetMapMode keeps its own at 1 or more.
QPointF GdiDc::ToLogical(double x, double y) const {
    return QPointF((x - state.viewportOrg.x) / ScaleX() + state.windowOrg.x,
                   (y - state.viewportOrg.y) / ScaleY() + state.windowOrg.y);
}

bool GdiDc::PenIsNull() const { return !state.pen || (state.pen->style & PS_STYLE_MASK) == PS_NULL; }

bool GdiDc::BrushIsNull() const { return !state.brush || state.brush->style == BS_NULL; }

QPen GdiDc::CurrentPen() const {
    if (PenIsNull())
        return QPen(Qt::NoPen);
    const GdiPen& pen = *state.pen;
    const COLORREF color = pen.followsDcColor ? state.dcPenColor : pen.color;
    // Pen widths are logical and scaled by the x axis alone. In MM_HIMETRIC at 96 dpi a width of
    // 26 comes to about 0.98 pixels and takes the one-pixel branch.
    const double width = pen.width * std::fabs(ScaleX());
    if (width <= 1.0) {
        // A cosmetic pen: one pixel, lines leave out their last pixel as GDI's do.
        QPen q(ColorOf(color), 0);
        q.setCapStyle(Qt::FlatCap);
        q.setJoinStyle(Qt::MiterJoin);
        // Dash lengths are in pen widths, here pixels. These patterns belong to this branch; a
        // wider pen is drawn solid.
        switch (pen.style & PS_STYLE_MASK) {
        case PS_DASH: q.setDashPattern({18, 6}); break;
        case PS_DOT: q.setDashPattern({3, 3}); break;
        case PS_DASHDOT: q.setDashPattern({9, 6, 3, 6}); break;
        case PS_DASHDOTDOT: q.setDashPattern({9, 3, 3, 3, 3, 3}); break;
        default: break;
        }
        return q;
    }
    QPen q(ColorOf(color), width);
    switch (pen.style & PS_ENDCAP_MASK) {
    case PS_ENDCAP_SQUARE: q.setCapStyle(Qt::SquareCap); break;
    case PS_ENDCAP_FLAT: q.setCapStyle(Qt::FlatCap); break;
    // Round caps and joins have no case of their own: they are what remains when no other flag is
    // set.
    default: q.setCapStyle(Qt::RoundCap);
    }
    switch (pen.style & PS_JOIN_MASK) {
    case PS_JOIN_BEVEL: q.setJoinStyle(Qt::BevelJoin); break;
    case PS_JOIN_MITER: q.setJoinStyle(Qt::MiterJoin); break;
    default: q.setJoinStyle(Qt::RoundJoin);
    }
    return q;
}

// Takes the brush as an argument, so it also serves brushes that are not selected; the DC supplies
// its colour for those that follow it.
QBrush GdiDc::BrushOf(const GdiBrush& brush) const {
    const COLORREF color = brush.followsDcColor ? state.dcBrushColor : brush.color;
    switch (brush.style) {
    case BS_SOLID: return QBrush(ColorOf(color));
    case BS_HATCHED: {
        static const Qt::BrushStyle kHatches[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                                  Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
        // The table is in the order of the HS_ constants, 0 to 5. A value outside that range is
        // clamped to the nearest end instead of reading past the table.
        return QBrush(ColorOf(color), kHatches[std::clamp(brush.hatch, 0, 5)]);
    }
    // A pattern brush whose bitmap is missing becomes an empty brush and fills nothing.
    case BS_PATTERN: return brush.pattern ? QBrush(brush.pattern->image) : QBrush();
    default: return QBrush(Qt::NoBrush);
    }
}

QBrush GdiDc::CurrentBrush() const { return state.brush ? BrushOf(*state.brush) : QBrush(Qt::NoBrush); }

// Passes the y scale because the font height is a logical measure. With no font selected the
// default GUI font stands in.
QFont GdiDc::CurrentFont() const { return MakeFont(state.font ? state.font->log : DefaultGuiLogFont(), ScaleY()); }

// ---- Handles of DCs ----

std::shared_ptr<GdiDc> LookupDc(HDC hdc) {
    std::shared_ptr<GdiObject> object = Lookup(hdc);
    // The type is checked before the static cast, so a pen or bitmap handle passed as a DC gives
    // null. The shared pointer returned keeps the DC alive through the caller's work, even if its
    // handle is unregistered meanwhile.
    if (!object || (object->type != OBJ_DC && object->type != OBJ_MEMDC))
        return nullptr;
    return std::static_pointer_cast<GdiDc>(object);
}

// Converts to the base class first, so the handle is the address of the GdiObject part.
HDC HandleOfDc(GdiDc* dc) { return reinterpret_cast<HDC>(static_cast<GdiObject*>(dc)); }

namespace {

// The 1x1 bitmap every memory DC starts with, shared like the platform's stock bitmap.
std::shared_ptr<GdiBitmap> StockBitmap(void** handle) {
    // Built once under call_once and shared by the memory DCs, together with its handle, so
    // SelectObject can hand back a real handle the first time a bitmap is selected.
    static std::shared_ptr<GdiBitmap> bitmap;
    static void* stockHandle = nullptr;
    static std::once_flag once;
    std::call_once(once, [] {
        bitmap = std::make_shared<GdiBitmap>();
        bitmap->image = QImage(1, 1, QImage::Format_RGB32);
        bitmap->image.fill(Qt::black);
        bitmap->bitsPixel = 1;
        // The mark keeps SelectObject and RestoreDC from recording a holder. Otherwise the first
        // DC to select it back would lock the others out.
        bitmap->stock = true;
        stockHandle = Register(bitmap);
    });
    *handle = stockHandle;
    return bitmap;
}

// Each selection is kept twice: the handle, which the next SelectObject returns, and the object,
// which drawing reads.
void InitDefaults(GdiDc& dc) {
    dc.state.penHandle = GetStockObject(BLACK_PEN);
    dc.state.pen = LookupAs<GdiPen>(dc.state.penHandle, OBJ_PEN);
    dc.state.brushHandle = GetStockObject(WHITE_BRUSH);
    dc.state.brush = LookupAs<GdiBrush>(dc.state.brushHandle, OBJ_BRUSH);
    dc.state.fontHandle = GetStockObject(SYSTEM_FONT);
    dc.state.font = LookupAs<GdiFont>(dc.state.fontHandle, OBJ_FONT);
    dc.state.paletteHandle = GetStockObject(DEFAULT_PALETTE);
    dc.state.palette = LookupAs<GdiPalette>(dc.state.paletteHandle, OBJ_PAL);
}

// The creating functions of this file all end here, so a DC has its default pen, brush, font and
// palette before its handle is known to anyone.
HDC RegisterDc(std::shared_ptr<GdiDc> dc) {
    InitDefaults(*dc);
    return reinterpret_cast<HDC>(Register(std::move(dc)));
}

// The surface behind GetDC(nullptr): a single pixel, so drawing on it reaches no screen. It is not
// freed and so stays valid for DCs alive at exit.
QImage& InformationImage() {
    static QImage* image = [] {
        auto* i = new QImage(1, 1, QImage::Format_RGB32);
        i->fill(Qt::white);
        return i;
    }();
    return *image;
}

// Matches the letters anywhere in the name and in either case, so "Print to PDF" counts.
bool IsPdfName(const QString& name) { return name.contains(QLatin1String("PDF"), Qt::CaseInsensitive); }

}  // namespace

}  // namespace platform::ui

using namespace platform::ui;

// ---- Creation and release ----

HDC CreateCompatibleDC(HDC hdc) {
    // The given DC is checked but not copied from: an unknown handle fails, null is accepted, and
    // the new DC starts with the same defaults in either case.
    if (hdc && !LookupDc(hdc))
        return nullptr;
    EnsureApplication();
    auto dc = std::make_shared<GdiDc>(GdiDc::Kind::Memory);
    dc->state.bitmap = StockBitmap(&dc->state.bitmapHandle);
    dc->Retarget(&dc->state.bitmap->image);
    return RegisterDc(dc);
}

// Creates printer DCs alone, found by device name; driver, output and initialisation data are
// ignored. A null device or a name that is neither a PDF writer nor a known printer gives null. No
// painter host is set yet, so nothing can be drawn before StartDocW.
HDC CreateDCW(LPCWSTR, LPCWSTR pszDevice, LPCWSTR, const void*) {
    if (!pszDevice)
        return nullptr;
    EnsureApplication();
    const QString device = QString::fromWCharArray(pszDevice);
    auto dc = std::make_shared<GdiDc>(GdiDc::Kind::Printer);
    dc->printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (IsPdfName(device)) {
        dc->printer->setOutputFormat(QPrinter::PdfFormat);
        dc->printer->setResolution(600);
    } else {
        const QPrinterInfo info = QPrinterInfo::printerInfo(device);
        if (info.isNull()) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        dc->printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    }
    // Applies to both kinds. The page size feeds the pixel sizes GetDeviceCaps reports and so the
    // extents of the fixed mapping modes.
    dc->printer->setPageSize(QPageSize(QPageSize::A4));
    return RegisterDc(dc);
}

namespace platform::ui {

// For an image that belongs to no window. The hwnd stays null, so ReleaseDC takes it with a null
// window and shows nothing. The caller keeps the image alive.
HDC CreateDcOnImage(QImage* image) {
    if (!image || image->isNull())
        return nullptr;
    auto dc = std::make_shared<GdiDc>(GdiDc::Kind::Window);
    dc->Retarget(image);
    return RegisterDc(dc);
}

HDC CreateRecordingDc(QSize frame) {
    EnsureApplication();
    auto dc = std::make_shared<GdiDc>(GdiDc::Kind::Recording);
    dc->picture = std::make_unique<QPicture>();
    dc->pictureFrame = frame;
    // Retarget takes an image, so the host for the picture is fetched directly. The DC owns the
    // picture.
    dc->host = PainterHost::For(dc->picture.get());
    return RegisterDc(dc);
}

}  // namespace platform::ui

BOOL DeleteDC(HDC hdc) {
    auto dc = LookupDc(hdc);
    // A paint DC is refused, as EndPaint must end it and show what was painted.
    if (!dc || dc->kind == GdiDc::Kind::Paint)
        return FALSE;
    // A job still open is aborted, so deleting the DC does not leave a half-made document to be
    // finished.
    if (dc->docStarted)
        AbortDoc(hdc);
    return Unregister(hdc) ? TRUE : FALSE;
}

HDC GetDC(HWND hWnd) {
    EnsureApplication();
    // The DC for no window serves for measuring and capabilities; GetDeviceCaps answers for the
    // primary screen.
    if (!hWnd) {
        auto dc = std::make_shared<GdiDc>(GdiDc::Kind::Information);
        dc->Retarget(&InformationImage());
        return RegisterDc(dc);
    }
    QImage* image = BackingImage(hWnd);
    if (!image || image->isNull())
        return nullptr;
    // Each call makes a new DC with default state, so settings do not carry over from one GetDC to
    // the next. The drawing goes to the backing image and is shown by ReleaseDC.
    auto dc = std::make_shared<GdiDc>(GdiDc::Kind::Window);
    dc->hwnd = hWnd;
    dc->Retarget(image);
    return RegisterDc(dc);
}

HDC GetWindowDC(HWND hWnd) { return GetDC(hWnd); }

int ReleaseDC(HWND hWnd, HDC hDC) {
    auto dc = LookupDc(hDC);
    if (!dc || (dc->kind != GdiDc::Kind::Window && dc->kind != GdiDc::Kind::Information) || dc->hwnd != hWnd)
        return 0;
    // The local pointer still holds the DC, so Unregister alone would not end its use of the
    // painter. The target is released first, then the backing image is shown.
    dc->ReleaseTarget();
    Unregister(hDC);
    if (hWnd)
        ShowBacking(hWnd, nullptr);
    return 1;
}

HWND WindowFromDC(HDC hDC) {
    auto dc = LookupDc(hDC);
    return dc ? dc->hwnd : nullptr;
}

// Takes the window's update area and gives a DC clipped to it. Null comes back with a cleared
// structure when there is no area to take or no image to draw on, and EndPaint must then not be
// expected to do anything.
HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint) {
    if (!lpPaint)
        return nullptr;
    *lpPaint = PAINTSTRUCT{};
    RECT area{};
    bool erase = false;
    if (!TakeUpdateArea(hWnd, &area, &erase))
        return nullptr;
    QImage* image = BackingImage(hWnd);
    if (!image || image->isNull())
        return nullptr;
    auto dc = std::make_shared<GdiDc>(GdiDc::Kind::Paint);
    dc->hwnd = hWnd;
    // Kept apart from the program's clip, so SelectClipRgn(hdc, nullptr) removes the program's
    // clip and leaves this limit.
    dc->systemClip = QRegion(ToQRect(area));
    dc->Retarget(image);
    HDC hdc = RegisterDc(dc);
    lpPaint->hdc = hdc;
    lpPaint->rcPaint = area;
    // Sent after the DC is registered, because the handler draws with it. A result of 0 means the
    // handler did not erase, and fErase then leaves that to the painting code.
    if (erase)
        lpPaint->fErase = SendMessageW(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) == 0;
    return hdc;
}

BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint) {
    if (!lpPaint)
        return FALSE;
    auto dc = LookupDc(lpPaint->hdc);
    if (!dc || dc->kind != GdiDc::Kind::Paint)
        return FALSE;
    dc->ReleaseTarget();
    Unregister(lpPaint->hdc);
    // Shows the update rectangle and not the whole window, after the painter has been released.
    ShowBacking(hWnd, &lpPaint->rcPaint);
    return TRUE;
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy) {
    // Negative sizes are errors, while zero is raised to 1 below: 0 by 5 gives 1 by 5. The DC is
    // checked but does not shape the bitmap, which is 32 bits deep for a printer too.
    if ((hdc && !LookupDc(hdc)) || cx < 0 || cy < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A new compatible bitmap is black; a zero size gives the smallest one.
    return CreateBitmap(std::max(1, cx), std::max(1, cy), 1, 32, nullptr);
}

// ---- Selection ----

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h) {
    // Swaps in the object by its own type and returns the handle it replaces. The state shares
    // ownership, so an object stays usable for drawing while selected even if its handle is
    // deleted.
    auto dc = LookupDc(hdc);
    std::shared_ptr<GdiObject> object = Lookup(h);
    if (!dc || !object)
        return nullptr;
    DcState& s = dc->state;
    HGDIOBJ old = nullptr;
    switch (object->type) {
    case OBJ_PEN:
        old = s.penHandle;
        s.pen = std::static_pointer_cast<GdiPen>(object);
        s.penHandle = h;
        return old;
    case OBJ_BRUSH:
        old = s.brushHandle;
        s.brush = std::static_pointer_cast<GdiBrush>(object);
        s.brushHandle = h;
        return old;
    case OBJ_FONT:
        old = s.fontHandle;
        s.font = std::static_pointer_cast<GdiFont>(object);
        s.fontHandle = h;
        return old;
    case OBJ_BITMAP: {
        auto bitmap = std::static_pointer_cast<GdiBitmap>(object);
        // A bitmap goes into memory DCs alone and into one at a time, as its holder is recorded in
        // selectedInto. Selecting it again into the same DC is allowed.
        if (dc->kind != GdiDc::Kind::Memory || (bitmap->selectedInto && bitmap->selectedInto != dc.get()))
            return nullptr;
        old = s.bitmapHandle;
        // The old bitmap is released and handed to ImageToSection before the new one is read
        // through SectionToImage. When both are the same bitmap, its drawing is written out before
        // it is read back.
        if (s.bitmap && s.bitmap->selectedInto == dc.get())
            s.bitmap->selectedInto = nullptr;
        if (s.bitmap)
            ImageToSection(*s.bitmap);
        SectionToImage(*bitmap);
        s.bitmap = bitmap;
        s.bitmapHandle = h;
        if (!bitmap->stock)
            bitmap->selectedInto = dc.get();
        // Needed at each change of bitmap: the painter is tied to an image, and the DC would go on
        // drawing into the old one.
        dc->Retarget(&bitmap->image);
        return old;
    }
    // The one case that returns a number cast to a handle: the complexity of the new clip. A
    // palette falls to the default and gives null, as SelectPalette handles it.
    case OBJ_REGION: return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(SelectClipRgn(hdc, static_cast<HRGN>(h))));
    default: return nullptr;
    }
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
    auto dc = LookupDc(hdc);
    if (!dc)
        return nullptr;
    switch (type) {
    case OBJ_PEN: return dc->state.penHandle;
    case OBJ_BRUSH: return dc->state.brushHandle;
    case OBJ_FONT: return dc->state.fontHandle;
    case OBJ_BITMAP: return dc->state.bitmapHandle;
    case OBJ_PAL: return dc->state.paletteHandle;
    default: return nullptr;
    }
}

HPALETTE SelectPalette(HDC hdc, HPALETTE hPal, BOOL) {
    auto dc = LookupDc(hdc);
    auto palette = LookupAs<GdiPalette>(hPal, OBJ_PAL);
    if (!dc || !palette)
        return nullptr;
    // The palette is kept and handed back like other selections, and the background flag is
    // ignored.
    HPALETTE old = static_cast<HPALETTE>(dc->state.paletteHandle);
    dc->state.palette = palette;
    dc->state.paletteHandle = hPal;
    return old;
}

UINT RealizePalette(HDC hdc) {
    // True-colour surfaces need no system palette: nothing is mapped.
    return LookupDc(hdc) ? 0 : GDI_ERROR;
}

int SaveDC(HDC hdc) {
    auto dc = LookupDc(hdc);
    if (!dc)
        return 0;
    // Copies the whole state, shared pointers included, so objects selected at this moment live on
    // until the level is dropped.
    dc->saved.push_back(dc->state);
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int nSavedDC) {
    auto dc = LookupDc(hdc);
    if (!dc || nSavedDC == 0)
        return FALSE;
    const int depth = static_cast<int>(dc->saved.size());
    // Turns a relative number into a level. With three levels saved, -1 gives 3 and -3 gives 1; 4
    // or -4 falls outside and is refused.
    const int level = nSavedDC < 0 ? depth + 1 + nSavedDC : nSavedDC;
    if (level < 1 || level > depth)
        return FALSE;
    // Copied out before the stack is cut, since the cut drops this level too. Restoring level 1 of
    // 3 leaves the stack empty.
    DcState restored = dc->saved[static_cast<size_t>(level - 1)];
    dc->saved.resize(static_cast<size_t>(level - 1));
    // Bitmaps change in memory DCs alone, and those hold at least the stock bitmap, so the
    // restored pointer is not null here. The holder marks move with the bitmap and the painter
    // follows its image.
    if (restored.bitmap != dc->state.bitmap) {
        if (dc->state.bitmap && dc->state.bitmap->selectedInto == dc.get())
            dc->state.bitmap->selectedInto = nullptr;
        if (restored.bitmap && !restored.bitmap->stock)
            restored.bitmap->selectedInto = dc.get();
        dc->state = std::move(restored);
        dc->Retarget(&dc->state.bitmap->image);
    } else {
        dc->state = std::move(restored);
    }
    // The clip may differ even when the bitmap is the same, so the painter must be set up again.
    dc->dirty = true;
    return TRUE;
}

int GetDeviceCaps(HDC hdc, int index) {
    auto dc = LookupDc(hdc);
    if (!dc)
        return 0;
    // A printer answers from its page layout: HORZRES and VERTRES are the printable area, the
    // PHYSICAL values cover the full sheet, and the offsets are the left and top margins in
    // pixels.
    if (dc->printer) {
        QPrinter& p = *dc->printer;
        const int dpi = p.resolution();
        const QPageLayout layout = p.pageLayout();
        const QRect paint = layout.paintRectPixels(dpi);
        const QRect full = layout.fullRectPixels(dpi);
        switch (index) {
        case HORZRES: return paint.width();
        case VERTRES: return paint.height();
        case LOGPIXELSX:
        case LOGPIXELSY: return dpi;
        case HORZSIZE: return static_cast<int>(std::lround(layout.paintRect(QPageLayout::Millimeter).width()));
        case VERTSIZE: return static_cast<int>(std::lround(layout.paintRect(QPageLayout::Millimeter).height()));
        case PHYSICALWIDTH: return full.width();
        case PHYSICALHEIGHT: return full.height();
        case PHYSICALOFFSETX: return paint.left() - full.left();
        case PHYSICALOFFSETY: return paint.top() - full.top();
        case BITSPIXEL: return 24;
        case PLANES: return 1;
        case NUMCOLORS: return -1;
        case TECHNOLOGY: return DT_RASPRINTER;
        default: return 0;
        }
    }
    QSize size = dc->SurfaceSize();
    // These kinds stand for the display and report the primary screen, or 1920 by 1080 if there is
    // none. A window DC reports its own surface instead.
    if (dc->kind == GdiDc::Kind::Information || dc->kind == GdiDc::Kind::Memory) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        size = screen ? screen->geometry().size() : QSize(1920, 1080);
    }
    switch (index) {
    case HORZRES: return size.width();
    case VERTRES: return size.height();
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    // Derived from 96 dpi and not from the monitor's real size: 1920 pixels give 508 mm.
    case HORZSIZE: return static_cast<int>(std::lround(size.width() * 25.4 / 96));
    case VERTSIZE: return static_cast<int>(std::lround(size.height() * 25.4 / 96));
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case RASTERCAPS: return 0;
    case SIZEPALETTE: return 0;
    case TECHNOLOGY: return DT_RASDISPLAY;
    default: return 0;
    }
}

// ---- Attributes ----

namespace {

// The common body of the setters: stores the value and returns the old one, or returns the failure
// value for an unknown DC. It checks no ranges, so callers whose values are limited test them
// first.
template <class T, class Member>
T Swap(HDC hdc, Member member, T value, T failure) {
    auto dc = LookupDc(hdc);
    if (!dc)
        return failure;
    T old = dc->state.*member;
    dc->state.*member = value;
    return old;
}

template <class T, class Member>
T Get(HDC hdc, Member member, T failure) {
    auto dc = LookupDc(hdc);
    return dc ? dc->state.*member : failure;
}

}  // namespace

// The mask drops the top byte, so a stored colour cannot equal CLR_INVALID, the failure answer.
// Passing CLR_INVALID itself stores white.
COLORREF SetTextColor(HDC hdc, COLORREF color) { return Swap(hdc, &DcState::textColor, color & 0xFFFFFF, CLR_INVALID); }
COLORREF GetTextColor(HDC hdc) { return Get(hdc, &DcState::textColor, CLR_INVALID); }
COLORREF SetBkColor(HDC hdc, COLORREF color) { return Swap(hdc, &DcState::bkColor, color & 0xFFFFFF, CLR_INVALID); }
COLORREF GetBkColor(HDC hdc) { return Get(hdc, &DcState::bkColor, CLR_INVALID); }
UINT SetTextAlign(HDC hdc, UINT align) { return Swap(hdc, &DcState::textAlign, align, GDI_ERROR); }
UINT GetTextAlign(HDC hdc) { return Get(hdc, &DcState::textAlign, GDI_ERROR); }
int GetBkMode(HDC hdc) { return Get(hdc, &DcState::bkMode, 0); }
int GetROP2(HDC hdc) { return Get(hdc, &DcState::rop2, 0); }
int GetMapMode(HDC hdc) { return Get(hdc, &DcState::mapMode, 0); }
COLORREF SetDCBrushColor(HDC hdc, COLORREF color) {
    return Swap(hdc, &DcState::dcBrushColor, color & 0xFFFFFF, CLR_INVALID);
}
COLORREF SetDCPenColor(HDC hdc, COLORREF color) {
    return Swap(hdc, &DcState::dcPenColor, color & 0xFFFFFF, CLR_INVALID);
}

// A value that fits neither mode changes nothing and returns 0, which is no valid mode and so
// marks failure.
int SetBkMode(HDC hdc, int mode) {
    return mode == TRANSPARENT || mode == OPAQUE ? Swap(hdc, &DcState::bkMode, mode, 0) : 0;
}

int SetROP2(HDC hdc, int rop2) { return rop2 >= R2_BLACK && rop2 <= R2_WHITE ? Swap(hdc, &DcState::rop2, rop2, 0) : 0; }

int SetPolyFillMode(HDC hdc, int mode) {
    return mode == ALTERNATE || mode == WINDING ? Swap(hdc, &DcState::polyFillMode, mode, 0) : 0;
}

int SetStretchBltMode(HDC hdc, int mode) {
    return mode >= BLACKONWHITE && mode <= HALFTONE ? Swap(hdc, &DcState::stretchMode, mode, 0) : 0;
}

// ---- Mapping ----

int SetMapMode(HDC hdc, int iMode) {
    auto dc = LookupDc(hdc);
    if (!dc || iMode < MM_TEXT || iMode > MM_ANISOTROPIC)
        return 0;
    // Origins are left as they are; just the mode and the extents change.
    DcState& s = dc->state;
    const int old = s.mapMode;
    s.mapMode = iMode;
    const int dpiX = dc->DpiX();
    const int dpiY = dc->DpiY();
    // Fixed modes: logical units per inch, y growing upwards. As on Windows the extents are
    // the device's size, in logical units and in pixels (y negative).
    const auto fixed = [&](int unitsPerInch) {
        // At least 1, so that an empty surface cannot produce a zero extent, which would break the
        // scales.
        const int w = std::max(1, GetDeviceCaps(hdc, HORZRES));
        const int h = std::max(1, GetDeviceCaps(hdc, VERTRES));
        const auto units = [&](int pixels, int dpi) {
            return std::max(1, static_cast<int>(std::lround(static_cast<double>(pixels) * unitsPerInch / dpi)));
        };
        // On a 1920 by 1080 display MM_LOMETRIC gives a window of 5080 by 2858 and a viewport of
        // 1920 by -1080, about 0.378 pixels per tenth of a millimetre. The negative height makes y
        // grow upwards.
        s.windowExt = SIZE{units(w, dpiX), units(h, dpiY)};
        s.viewportExt = SIZE{w, -h};
    };
    switch (iMode) {
    case MM_TEXT:
        s.windowExt = SIZE{1, 1};
        s.viewportExt = SIZE{1, 1};
        break;
    case MM_LOMETRIC: fixed(254); break;
    case MM_HIMETRIC: fixed(2540); break;
    case MM_LOENGLISH: fixed(100); break;
    case MM_HIENGLISH: fixed(1000); break;
    case MM_TWIPS: fixed(1440); break;
    default: break;  // isotropic and anisotropic keep the extents they had
    }
    return old;
}

namespace {

// Hands back the old origin, then sets it to (x, y) or moves it by (x, y).
BOOL ChangeOrigin(HDC hdc, POINT DcState::*origin, int x, int y, bool offset, LPPOINT lppt) {
    auto dc = LookupDc(hdc);
    if (!dc)
        return FALSE;
    POINT& org = dc->state.*origin;
    // Written before the change, since org refers to the live state.
    if (lppt)
        *lppt = org;
    if (offset) {
        org.x += x;
        org.y += y;
    } else {
        org = POINT{x, y};
    }
    return TRUE;
}

BOOL ChangeExtent(HDC hdc, SIZE DcState::*extent, int x, int y, LPSIZE lpsz) {
    auto dc = LookupDc(hdc);
    if (!dc)
        return FALSE;
    // The old extent is handed back even if the new one is then ignored or refused.
    if (lpsz)
        *lpsz = dc->state.*extent;
    // Extents only count in the two scalable modes; elsewhere the call is ignored.
    if (dc->state.mapMode != MM_ISOTROPIC && dc->state.mapMode != MM_ANISOTROPIC)
        return TRUE;
    // A zero extent would make a scale zero, and ToLogical divides by the scales.
    if (x == 0 || y == 0)
        return FALSE;
    dc->state.*extent = SIZE{x, y};
    return TRUE;
}

}  // namespace

BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
    return ChangeOrigin(hdc, &DcState::windowOrg, x, y, false, lppt);
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
    return ChangeOrigin(hdc, &DcState::viewportOrg, x, y, false, lppt);
}

BOOL OffsetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
    return ChangeOrigin(hdc, &DcState::viewportOrg, x, y, true, lppt);
}

// Relies on the mode already being scalable, which is why callers set the mapping mode before the
// extents.
BOOL SetWindowExtEx(HDC hdc, int x, int y, LPSIZE lpsz) { return ChangeExtent(hdc, &DcState::windowExt, x, y, lpsz); }

BOOL SetViewportExtEx(HDC hdc, int x, int y, LPSIZE lpsz) {
    return ChangeExtent(hdc, &DcState::viewportExt, x, y, lpsz);
}

BOOL LPtoDP(HDC hdc, LPPOINT lppt, int c) {
    auto dc = LookupDc(hdc);
    if (!dc || !lppt)
        return FALSE;
    // Converts in place. A count of zero or less changes nothing and still returns TRUE.
    for (int i = 0; i < c; ++i) {
        const QPoint p = dc->ToDevicePoint(lppt[i].x, lppt[i].y);
        lppt[i] = POINT{p.x(), p.y()};
    }
    return TRUE;
}

BOOL DPtoLP(HDC hdc, LPPOINT lppt, int c) {
    auto dc = LookupDc(hdc);
    if (!dc || !lppt)
        return FALSE;
    for (int i = 0; i < c; ++i) {
        const QPointF p = dc->ToLogical(lppt[i].x, lppt[i].y);
        lppt[i] = POINT{static_cast<LONG>(std::lround(p.x())), static_cast<LONG>(std::lround(p.y()))};
    }
    return TRUE;
}

// ---- Clipping ----

namespace {

// An empty region is tested first, so a clip that hides everything reports NULLREGION and not a
// region of rectangles.
int Complexity(const QRegion& region) {
    if (region.isEmpty())
        return NULLREGION;
    return region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

QRegion Surface(const GdiDc& dc) { return QRegion(QRect(QPoint(0, 0), dc.SurfaceSize())); }

// The clipping functions that change the clip return through here. Marking the DC dirty makes the
// next Painter() call set the new clip; without it drawing would go on under the old one. The
// answer covers the effective clip, system clip included.
int ClipResult(GdiDc& dc) {
    dc.dirty = true;
    auto clip = dc.EffectiveClip();
    return Complexity(clip ? *clip : Surface(dc));
}

}  // namespace

int ExtSelectClipRgn(HDC hdc, HRGN hrgn, int mode) {
    auto dc = LookupDc(hdc);
    if (!dc)
        return ERROR;
    // Without a region, RGN_COPY removes the program's clip; there is nothing to combine in the
    // other modes, so they fail.
    if (!hrgn) {
        if (mode != RGN_COPY)
            return ERROR;
        dc->state.clip.reset();
        return ClipResult(*dc);
    }
    auto region = LookupAs<GdiRegion>(hrgn, OBJ_REGION);
    if (!region)
        return ERROR;
    // With no clip set, combining starts from the whole surface. On a surface of 100 by 50,
    // RGN_DIFF with the left 20 columns leaves 80 by 50, still a SIMPLEREGION; cutting a hole in
    // the middle gives a COMPLEXREGION.
    const QRegion current = dc->state.clip ? *dc->state.clip : Surface(*dc);
    switch (mode) {
    // The region is copied, so the caller may change or delete its own afterwards. Its coordinates
    // are device pixels and are not mapped.
    case RGN_COPY: dc->state.clip = region->region; break;
    case RGN_AND: dc->state.clip = current.intersected(region->region); break;
    case RGN_OR: dc->state.clip = current.united(region->region); break;
    case RGN_XOR: dc->state.clip = current.xored(region->region); break;
    case RGN_DIFF: dc->state.clip = current.subtracted(region->region); break;
    default: return ERROR;
    }
    return ClipResult(*dc);
}

int SelectClipRgn(HDC hdc, HRGN hrgn) { return ExtSelectClipRgn(hdc, hrgn, RGN_COPY); }

namespace {

// Narrows the clip region (the whole surface when there is none) to a logical rectangle, or
// cuts the rectangle out of it.
int NarrowClip(HDC hdc, const RECT& rect, bool exclude) {
    auto dc = LookupDc(hdc);
    if (!dc)
        return ERROR;
    // Mapped to device pixels at once, so later changes of mode or origin do not move the clip.
    const QRect r = dc->ToDeviceRect(rect);
    const QRegion current = dc->state.clip ? *dc->state.clip : Surface(*dc);
    dc->state.clip = exclude ? current.subtracted(r) : current.intersected(r);
    return ClipResult(*dc);
}

}  // namespace

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    return NarrowClip(hdc, RECT{left, top, right, bottom}, false);
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
    return NarrowClip(hdc, RECT{left, top, right, bottom}, true);
}

int GetClipBox(HDC hdc, LPRECT lprect) {
    auto dc = LookupDc(hdc);
    if (!dc || !lprect)
        return ERROR;
    auto clip = dc->EffectiveClip();
    const QRegion region = clip ? *clip : Surface(*dc);
    const QRect box = region.boundingRect();
    if (region.isEmpty()) {
        *lprect = RECT{0, 0, 0, 0};
        return NULLREGION;
    }
    const QPointF a = dc->ToLogical(box.left(), box.top());
    // QRect's right and bottom are the last pixels inside, while a RECT ends one past them: a box
    // of 100 pixels from 0 has right() 99 and must end at 100.
    const QPointF b = dc->ToLogical(box.right() + 1, box.bottom() + 1);
    CRect r(static_cast<int>(std::lround(a.x())), static_cast<int>(std::lround(a.y())),
            static_cast<int>(std::lround(b.x())), static_cast<int>(std::lround(b.y())));
    // With y growing upwards the mapped top is the larger value, so the corners are put in order.
    r.NormalizeRect();
    *lprect = r;
    return Complexity(region);
}

int GetClipRgn(HDC hdc, HRGN hrgn) {
    auto dc = LookupDc(hdc);
    auto region = LookupAs<GdiRegion>(hrgn, OBJ_REGION);
    if (!dc || !region)
        return -1;
    // Reports the program's own clip, in device pixels, and not the update area of a paint DC. 0
    // means none is set, 1 that the region was filled, -1 an error.
    if (!dc->state.clip)
        return 0;
    region->region = *dc->state.clip;
    return 1;
}

// ---- Printing ----

int StartDocW(HDC hdc, const DOCINFOW* lpdi) {
    auto dc = LookupDc(hdc);
    // One document at a time, and on a printer DC alone.
    if (!dc || !dc->printer || dc->docStarted)
        return SP_ERROR;
    QPrinter& printer = *dc->printer;
    if (lpdi && lpdi->lpszDocName)
        printer.setDocName(QString::fromWCharArray(lpdi->lpszDocName));
    // The name and file must be set before the painter starts below, because starting it opens the
    // job.
    if (lpdi && lpdi->lpszOutput)
        printer.setOutputFileName(QString::fromWCharArray(lpdi->lpszOutput));
    else if (printer.outputFormat() == QPrinter::PdfFormat)
        return SP_ERROR;  // a PDF writer needs a file to write
    dc->host = PainterHost::For(&printer);
    dc->dirty = true;
    // Starts the painter now, so a printer that cannot begin fails here and not at the first
    // drawing. The target is released again, which leaves the DC ready for another try.
    if (!dc->Painter()) {
        dc->ReleaseTarget();
        return SP_ERROR;
    }
    dc->docStarted = true;
    dc->pagesStarted = 0;
    // Job numbers count up from 1 over all DCs, so a success is positive.
    static int jobs = 0;
    return ++jobs;
}

int StartPage(HDC hdc) {
    auto dc = LookupDc(hdc);
    if (!dc || !dc->docStarted)
        return SP_ERROR;
    // The painter opens the first page when it starts, so a new page is asked for from the second
    // call on: three StartPage calls make two page breaks.
    if (dc->pagesStarted > 0 && !dc->printer->newPage())
        return SP_ERROR;
    ++dc->pagesStarted;
    return 1;
}

int EndPage(HDC hdc) {
    auto dc = LookupDc(hdc);
    // Just checks the order of calls. The page break waits for the next StartPage, so the last
    // page is not followed by a blank one.
    return dc && dc->docStarted && dc->pagesStarted > 0 ? 1 : SP_ERROR;
}

int EndDoc(HDC hdc) {
    auto dc = LookupDc(hdc);
    if (!dc || !dc->docStarted)
        return SP_ERROR;
    dc->ReleaseTarget();  // ending the painter writes the document
    dc->docStarted = false;
    return 1;
}

int AbortDoc(HDC hdc) {
    auto dc = LookupDc(hdc);
    if (!dc || !dc->docStarted)
        return SP_ERROR;
    // Must come before the target is released, since ending the painter is what completes a
    // document in EndDoc.
    dc->printer->abort();
    dc->ReleaseTarget();
    dc->docStarted = false;
    return 1;
}
