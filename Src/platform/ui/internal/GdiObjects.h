#pragma once
// The objects behind GDI handles and device contexts. Internal to platform/ui (Qt inside).
//
// Every handle is the address of its object, registered in a process-wide table that owns the
// object through a shared_ptr; a device context holds shared_ptrs to what is selected into it,
// so deleting a selected object leaves the DC drawing with it.
//
// Only one QPainter may work on a paint device at a time, yet several DCs (a paint DC and a
// client DC, a DC and a GDI+ Graphics) may target the same window image at once. A PainterHost
// per device owns the painter; each user applies its own state (clip, composition) before it
// draws, whenever another user drew last.

#include "platform/ui/Dc.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/ImageList.h"

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPicture>
#include <QPrinter>
#include <QRegion>

#include <memory>
#include <optional>
#include <vector>

namespace platform::ui {

struct GdiObject {
    explicit GdiObject(DWORD objectType) : type(objectType) {}
    virtual ~GdiObject();
    DWORD type;
    bool stock = false;
    // The wrapper CGdiObject::FromHandle hands out for a handle no C++ object owns.
    std::unique_ptr<CGdiObject> temporary;
};

struct GdiPen : GdiObject {
    GdiPen() : GdiObject(OBJ_PEN) {}
    UINT style = PS_SOLID;  // full style word, cap and join bits included
    int width = 0;          // logical units; 0 and 1 draw one pixel
    COLORREF color = 0;
    bool followsDcColor = false;  // the DC_PEN stock pen
};

struct GdiBitmap;

struct GdiBrush : GdiObject {
    GdiBrush() : GdiObject(OBJ_BRUSH) {}
    UINT style = BS_SOLID;
    COLORREF color = 0;
    int hatch = 0;
    std::shared_ptr<GdiBitmap> pattern;
    bool followsDcColor = false;  // the DC_BRUSH stock brush
};

struct GdiFont : GdiObject {
    GdiFont() : GdiObject(OBJ_FONT) {}
    LOGFONTW log{};
};

// The memory of a DIB section: the caller's pixels in the layout of its header, which are the
// section's truth. Drawing from the section reads them afresh each time; a DC's drawing into
// the section's image reaches them when it is flushed (GdiFlush, the section leaving its DC,
// the next read of the section).
struct DibSection {
    std::vector<unsigned char> info;  // the header and its colour table
    std::unique_ptr<unsigned char[]> bits;
    size_t size = 0;
    bool drawn = false;  // a DC drew into the image since the bits were last written
};

struct GdiBitmap : GdiObject {
    GdiBitmap() : GdiObject(OBJ_BITMAP) {}
    QImage image;  // Format_RGB32 for GDI bitmaps
    WORD bitsPixel = 32;
    // The memory DC this bitmap is selected into (a bitmap can be in one at a time).
    const void* selectedInto = nullptr;
    std::unique_ptr<DibSection> section;  // set for a DIB section
};

// A section's bits drawn into its image (after flushing what a DC drew); nothing for other
// bitmaps. Every reader of a bitmap's image calls it first.
void SectionToImage(GdiBitmap& bitmap);
// What a DC drew into a section's image written to its bits, in their format.
void ImageToSection(GdiBitmap& bitmap);

struct GdiRegion : GdiObject {
    GdiRegion() : GdiObject(OBJ_REGION) {}
    QRegion region;
};

struct GdiPalette : GdiObject {
    GdiPalette() : GdiObject(OBJ_PAL) {}
    std::vector<PALETTEENTRY> entries;
};

// Registers an object and returns its handle.
void* Register(std::shared_ptr<GdiObject> object);
std::shared_ptr<GdiObject> Lookup(const void* handle);
template <class T>
std::shared_ptr<T> LookupAs(const void* handle, DWORD type) {
    std::shared_ptr<GdiObject> object = Lookup(handle);
    if (!object || object->type != type)
        return nullptr;
    return std::static_pointer_cast<T>(object);
}
// Removes a (non-stock) handle from the table.
bool Unregister(const void* handle);

QColor ColorOf(COLORREF color);
COLORREF FromQColor(QColor color);
// The pixel size a LOGFONT asks for: negative heights are em heights, positive ones cell
// heights (ascent + descent), 0 the default.
QFont MakeFont(const LOGFONTW& log, double scale = 1.0);
QFont DefaultGuiFont();
LOGFONTW DefaultGuiLogFont();

// A clip rectangle that clips nothing: painters never switch clipping off (see GdiDc::Painter).
inline const QRect kEverywhere(-(1 << 22), -(1 << 22), 1 << 23, 1 << 23);

// One painter per paint device, shared by the DCs and Graphics objects drawing on it.
class PainterHost {
public:
    static std::shared_ptr<PainterHost> For(QPaintDevice* device);
    ~PainterHost();
    // The painter, begun; `user` identifies who applies state. Returns whether the caller
    // must (re)apply its state, because another user drew since.
    QPainter& Begin(const void* user, bool* mustApply);
    void Forget(const void* user);
    // Ends the painter while nobody draws (before reading or replacing the device's pixels).
    void End();
    QPaintDevice* Device() const { return m_device; }

private:
    explicit PainterHost(QPaintDevice* device) : m_device(device) {}
    QPaintDevice* m_device;
    QPainter m_painter;
    const void* m_user = nullptr;
};

// A device context's state that SaveDC/RestoreDC keep.
struct DcState {
    std::shared_ptr<GdiPen> pen;
    std::shared_ptr<GdiBrush> brush;
    std::shared_ptr<GdiFont> font;
    std::shared_ptr<GdiBitmap> bitmap;
    std::shared_ptr<GdiPalette> palette;
    void* penHandle = nullptr;
    void* brushHandle = nullptr;
    void* fontHandle = nullptr;
    void* bitmapHandle = nullptr;
    void* paletteHandle = nullptr;
    COLORREF textColor = 0x000000;
    COLORREF bkColor = 0xFFFFFF;
    COLORREF dcBrushColor = 0xFFFFFF;
    COLORREF dcPenColor = 0x000000;
    int bkMode = OPAQUE;
    UINT textAlign = TA_LEFT | TA_TOP;
    int rop2 = R2_COPYPEN;
    int polyFillMode = ALTERNATE;
    int stretchMode = BLACKONWHITE;
    POINT current{0, 0};
    int mapMode = MM_TEXT;
    POINT windowOrg{0, 0};
    POINT viewportOrg{0, 0};
    SIZE windowExt{1, 1};
    SIZE viewportExt{1, 1};
    std::optional<QRegion> clip;  // device coordinates; none: the whole surface
};

struct GdiDc : GdiObject {
    enum class Kind {
        Memory,
        Window,
        Paint,
        Printer,
        Information,
        Recording
    };
    explicit GdiDc(Kind k) : GdiObject(k == Kind::Memory ? OBJ_MEMDC : OBJ_DC), kind(k) {}
    ~GdiDc() override;

    Kind kind;
    HWND hwnd = nullptr;
    QImage* image = nullptr;  // raster target (window backing image or selected bitmap)
    std::unique_ptr<QPrinter> printer;
    std::unique_ptr<QPicture> picture;  // a recording DC's drawing
    QSize pictureFrame;                 // its frame in pixels; empty: what was drawn
    QString printerOutput;
    bool docStarted = false;
    int pagesStarted = 0;
    std::shared_ptr<PainterHost> host;

    DcState state;
    std::vector<DcState> saved;
    std::optional<QRegion> systemClip;  // a paint DC's update area, device coordinates
    bool dirty = true;                  // clip changed since the painter last saw it
    std::unique_ptr<CDC> wrapper;       // CDC::FromHandle's wrapper

    // The clip in force: system clip and the DC's own; none means the whole surface.
    std::optional<QRegion> EffectiveClip() const;

    bool inPath = false;
    bool pathReady = false;
    QPainterPath path;

    // Target surface size in pixels.
    QSize SurfaceSize() const;
    int DpiX() const;
    int DpiY() const;
    QPaintDevice* Device() const;
    // The painter, ready for drawing with this DC's clip and raster operation; null when the
    // DC has nothing to draw on.
    QPainter* Painter();
    void Retarget(QImage* newImage);
    void ReleaseTarget();

    // Logical to device mapping.
    double ScaleX() const;
    double ScaleY() const;
    QPointF ToDevice(double x, double y) const;
    QPoint ToDevicePoint(int x, int y) const;
    QRect ToDeviceRect(const RECT& r) const;  // normalised, half-open kept
    QPointF ToLogical(double x, double y) const;

    QPen CurrentPen() const;
    QBrush CurrentBrush() const;
    QBrush BrushOf(const GdiBrush& brush) const;
    QFont CurrentFont() const;  // in device pixels
    bool PenIsNull() const;
    bool BrushIsNull() const;
};

std::shared_ptr<GdiDc> LookupDc(HDC hdc);
// A DC drawing on an image through the image's shared painter (GDI+ GetHDC); DeleteDC ends it.
HDC CreateDcOnImage(QImage* image);
// A DC that records its drawing into a picture (enhanced metafile stand-in); frame in pixels,
// empty when the drawing's extent decides.
HDC CreateRecordingDc(QSize frame);

// Icons and cursors: an image with a hot spot; standard cursors keep their Qt shape.
constexpr DWORD kObjIcon = 0x1001;
struct GdiIcon : GdiObject {
    GdiIcon() : GdiObject(kObjIcon) {}
    QImage image;  // ARGB32 premultiplied
    QPoint hotSpot;
    bool isIcon = true;
    int cursorShape = -1;  // a Qt::CursorShape for standard cursors
};

// A decoded image resource (ImageResources.h); a null image when none is registered.
enum class ImageResourceKind;
QImage LoadImageResource(HINSTANCE module, ImageResourceKind kind, LPCWSTR name);
// The image at an index of an image list (ARGB32 premultiplied); a null image when none.
QImage ImageListImage(HIMAGELIST himl, int index);
// The image with the image of the overlay (1 to 15) drawn over it, when the list has one.
QImage ImageListImage(HIMAGELIST himl, int index, int overlay);
// Draws an image at a device rectangle of a DC (alpha blended), optionally greyed.
bool DrawImageOnDc(HDC hdc, const QImage& image, const RECT& logical, bool disabled);
HDC HandleOfDc(GdiDc* dc);

}  // namespace platform::ui
