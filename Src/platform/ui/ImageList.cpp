// Image lists over images kept with their transparency.

#include "platform/ui/ImageList.h"
#include "platform/ui/Dc.h"
#include "platform/ui/internal/GdiObjects.h"
#include "platform/ui/ImageResources.h"
#include "platform/ui/Window.h"

#include "platform/core/Errors.h"

#include <QPainter>

using namespace platform::ui;

// Keeps equally sized pictures behind an HIMAGELIST handle and composes them for drawing. The free
// functions look the handle up on every call and work on the shared GdiImageList; CImageList
// mostly forwards to them and adds ownership of the handle. Incoming bitmaps are cut into cells
// and their masks turned into alpha once, on adding, so that drawing only has to combine finished
// images with a background and a selection tint. A list must be created before images can be
// added, and an index stays valid only until an image before it is removed.
IMPLEMENT_DYNAMIC(CImageList, CObject)

namespace platform::ui {

constexpr DWORD kObjImageList = 0x1002;

// The object behind an HIMAGELIST. Its kind, kObjImageList, is what LookupList asks for when it
// resolves a handle.
struct GdiImageList : GdiObject {
    GdiImageList() : GdiObject(kObjImageList) {}
    QSize size;
    UINT flags = 0;
    std::vector<QImage> images;  // ARGB32 premultiplied
    // CLR_NONE means no background, so a masked list draws transparently until a colour is set.
    COLORREF bkColor = CLR_NONE;
    // Made on demand by CImageList::FromHandle and owned by the list, so callers must not delete
    // it.
    std::unique_ptr<CImageList> wrapper;
    // The image of overlay 1 to 15 (index 0 unused), -1 when none.
    int overlays[16] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};

namespace {

// The shared pointer keeps the list alive for the rest of the calling function; callers treat null
// as a failed call.
std::shared_ptr<GdiImageList> LookupList(HIMAGELIST h) { return LookupAs<GdiImageList>(h, kObjImageList); }

// Cuts a strip into images of the list's size; mask pixels that are set, or pixels of the mask
// colour, become transparent (for lists with masks).
std::vector<QImage> Cut(const GdiImageList& list, const QImage& strip, const QImage* mask, const COLORREF* maskColour) {
    std::vector<QImage> out;
    // Only whole cells count: a strip 50 wide in a list of 16-wide images gives 50 / 16 = 3
    // images, and the last 2 columns are dropped. A strip narrower than one image gives none,
    // which callers report as failure.
    const int count = list.size.width() > 0 ? strip.width() / list.size.width() : 0;
    const bool masked = (list.flags & ILC_MASK) != 0;
    // COLORREF keeps red in the low byte and QRgb keeps blue there, so the colour is converted
    // first. Alpha is stripped because only the colour is compared: red, 0x0000FF as a COLORREF,
    // becomes the key 0xFF0000.
    const QRgb key = maskColour ? (ColorOf(*maskColour).rgb() & 0xFFFFFF) : 0;
    for (int n = 0; n < count; ++n) {
        QImage image = strip.copy(n * list.size.width(), 0, list.size.width(), list.size.height())
                           .convertToFormat(QImage::Format_ARGB32);
        // Without ILC_MASK both the mask and the mask colour are ignored and the pixels keep their
        // own alpha.
        if (masked)
            for (int y = 0; y < image.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 0; x < image.width(); ++x) {
                    // The mask is laid out like the whole strip, so pixel x of image n is looked
                    // up at n * width + x. Pixels beyond the mask's edge are kept. A mask takes
                    // precedence over a mask colour.
                    const bool clear = mask ? (mask->valid(n * list.size.width() + x, y) &&
                                               (mask->pixel(n * list.size.width() + x, y) & 0xFFFFFF) != 0)
                                            : (maskColour && (line[x] & 0xFFFFFF) == key);
                    if (clear)
                        line[x] = 0;
                }
            }
        // Premultiplying comes last, because it scales the colours by alpha and would upset the
        // comparison with the key.
        out.push_back(image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
    return out;
}

// A null result stands for an unresolved handle; callers reject it for the image but read it as
// "no mask" for the mask.
QImage BitmapImage(HBITMAP h) {
    auto bitmap = LookupAs<GdiBitmap>(h, OBJ_BITMAP);
    return bitmap ? bitmap->image : QImage();
}

}  // namespace

QImage ImageListImage(HIMAGELIST himl, int index) {
    auto list = LookupList(himl);
    if (!list || index < 0 || index >= static_cast<int>(list->images.size()))
        return QImage();
    return list->images[static_cast<size_t>(index)];
}

// Draws the overlay onto a copy: QImage shares its pixels until written to, so painting detaches
// it and the stored image stays unchanged. An overlay number outside 1 to 15 gives the plain
// image.
QImage ImageListImage(HIMAGELIST himl, int index, int overlay) {
    auto list = LookupList(himl);
    if (!list || index < 0 || index >= static_cast<int>(list->images.size()))
        return QImage();
    QImage image = list->images[static_cast<size_t>(index)];
    const int over = overlay >= 1 && overlay <= 15 ? list->overlays[overlay] : -1;
    // Checked again here because the list may have shrunk since the overlay was set.
    if (over >= 0 && over < static_cast<int>(list->images.size())) {
        QPainter painter(&image);
        painter.drawImage(0, 0, list->images[static_cast<size_t>(over)]);
    }
    return image;
}

}  // namespace platform::ui

BOOL ImageList_SetOverlayImage(HIMAGELIST himl, int iImage, int iOverlay) {
    auto list = LookupList(himl);
    // An image index of -1 is let through because it clears the overlay; otherwise the image must
    // already be in the list.
    if (!list || iOverlay < 1 || iOverlay > 15 || iImage < -1 || iImage >= static_cast<int>(list->images.size()))
        return FALSE;
    list->overlays[iOverlay] = iImage;
    return TRUE;
}

// The initial and grow counts are ignored: the list starts empty and its vector grows as needed.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int, int) {
    if (cx <= 0 || cy <= 0)
        return nullptr;
    auto list = std::make_shared<GdiImageList>();
    list->size = QSize(cx, cy);
    list->flags = flags;
    return reinterpret_cast<HIMAGELIST>(Register(list));
}

BOOL ImageList_Destroy(HIMAGELIST himl) { return LookupList(himl) && Unregister(himl); }

int ImageList_GetImageCount(HIMAGELIST himl) {
    auto list = LookupList(himl);
    return list ? static_cast<int>(list->images.size()) : 0;
}

BOOL ImageList_SetImageCount(HIMAGELIST himl, UINT uNewCount) {
    auto list = LookupList(himl);
    if (!list)
        return FALSE;
    QImage blank(list->size, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::transparent);
    // Growing appends transparent images, to be filled in with ImageList_Replace; shrinking drops
    // images from the end.
    list->images.resize(uNewCount, blank);
    return TRUE;
}

int ImageList_Add(HIMAGELIST himl, HBITMAP hbmImage, HBITMAP hbmMask) {
    auto list = LookupList(himl);
    const QImage strip = BitmapImage(hbmImage);
    if (!list || strip.isNull())
        return -1;
    const QImage mask = BitmapImage(hbmMask);
    const auto images = Cut(*list, strip, mask.isNull() ? nullptr : &mask, nullptr);
    if (images.empty())
        return -1;
    // Taken before the insert, so it is the index of the first new image: adding three images to a
    // list of four returns 4, and they occupy 4 to 6.
    const int first = static_cast<int>(list->images.size());
    list->images.insert(list->images.end(), images.begin(), images.end());
    return first;
}

int ImageList_AddMasked(HIMAGELIST himl, HBITMAP hbmImage, COLORREF crMask) {
    auto list = LookupList(himl);
    const QImage strip = BitmapImage(hbmImage);
    if (!list || strip.isNull())
        return -1;
    // The colour takes effect only in lists created with ILC_MASK.
    const auto images = Cut(*list, strip, nullptr, &crMask);
    if (images.empty())
        return -1;
    const int first = static_cast<int>(list->images.size());
    list->images.insert(list->images.end(), images.begin(), images.end());
    return first;
}

int ImageList_ReplaceIcon(HIMAGELIST himl, int i, HICON hicon) {
    auto list = LookupList(himl);
    auto icon = LookupAs<GdiIcon>(hicon, kObjIcon);
    if (!list || !icon || i < -1 || i >= static_cast<int>(list->images.size()))
        return -1;
    // Unlike bitmaps, which are cut, an icon is stretched to the list's size, without regard to
    // its proportions.
    QImage image = icon->image.scaled(list->size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (i == -1) {
        list->images.push_back(image);
        return static_cast<int>(list->images.size()) - 1;
    }
    list->images[static_cast<size_t>(i)] = image;
    return i;
}

BOOL ImageList_Replace(HIMAGELIST himl, int i, HBITMAP hbmImage, HBITMAP hbmMask) {
    auto list = LookupList(himl);
    const QImage strip = BitmapImage(hbmImage);
    if (!list || strip.isNull() || i < 0 || i >= static_cast<int>(list->images.size()))
        return FALSE;
    const QImage mask = BitmapImage(hbmMask);
    const auto images = Cut(*list, strip, mask.isNull() ? nullptr : &mask, nullptr);
    if (images.empty())
        return FALSE;
    // Only the first image of the strip is used; further ones are ignored.
    list->images[static_cast<size_t>(i)] = images.front();
    return TRUE;
}

BOOL ImageList_Remove(HIMAGELIST himl, int i) {
    auto list = LookupList(himl);
    if (!list || i < -1 || i >= static_cast<int>(list->images.size()))
        return FALSE;
    // Removing one image moves the later ones down: after removing 2 from a list of five, the
    // former 3 and 4 are 2 and 3.
    if (i == -1)
        list->images.clear();
    else
        list->images.erase(list->images.begin() + i);
    return TRUE;
}

// Returns the previous colour. CLR_NONE can mean either that there was none or that the handle is
// invalid.
COLORREF ImageList_SetBkColor(HIMAGELIST himl, COLORREF clrBk) {
    auto list = LookupList(himl);
    if (!list)
        return CLR_NONE;
    const COLORREF old = list->bkColor;
    list->bkColor = clrBk;
    return old;
}

COLORREF ImageList_GetBkColor(HIMAGELIST himl) {
    auto list = LookupList(himl);
    return list ? list->bkColor : CLR_NONE;
}

BOOL ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy) {
    auto list = LookupList(himl);
    if (!list || !cx || !cy)
        return FALSE;
    *cx = list->size.width();
    *cy = list->size.height();
    return TRUE;
}

// Each call registers a new icon with its own image, which does not follow later changes to the
// list. The flags are ignored.
HICON ImageList_GetIcon(HIMAGELIST himl, int i, UINT) {
    const QImage image = ImageListImage(himl, i);
    if (image.isNull())
        return nullptr;
    auto icon = std::make_shared<GdiIcon>();
    icon->image = image;
    return static_cast<HICON>(Register(icon));
}

BOOL ImageList_DrawEx(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, int dx, int dy, COLORREF rgbBk, COLORREF,
                      UINT fStyle) {
    auto list = LookupList(himl);
    if (!list || i < 0 || i >= static_cast<int>(list->images.size()) || !LookupDc(hdcDst))
        return FALSE;
    QImage image = list->images[static_cast<size_t>(i)];
    const int w = dx > 0 ? dx : list->size.width();
    const int h = dy > 0 ? dy : list->size.height();
    // The size crops from the top left corner and does not scale: dx 8 on a 16-wide image draws
    // its left half.
    image = image.copy(0, 0, w, h);
    // Masked images over a background colour unless drawn transparently.
    const COLORREF background = rgbBk == CLR_DEFAULT ? list->bkColor : rgbBk;
    const bool masked = (list->flags & ILC_MASK) != 0;
    // An unmasked list is always flattened, over black, even with ILD_TRANSPARENT. A masked one is
    // flattened only when a background colour applies; otherwise its alpha reaches the target.
    if (!masked || (!(fStyle & ILD_TRANSPARENT) && background != CLR_NONE)) {
        QImage under(image.size(), QImage::Format_ARGB32_Premultiplied);
        under.fill(masked ? ColorOf(background) : QColor(Qt::black));
        QPainter p(&under);
        p.drawImage(0, 0, image);
        p.end();
        image = under;
    }
    if (fStyle & (ILD_BLEND25 | ILD_BLEND50)) {
        // Selection look: the image mixed with the highlight colour where it is opaque.
        QImage blended = image;
        QPainter p(&blended);
        // SourceAtop keeps the alpha of the image below, so the highlight tints the picture and
        // leaves transparent pixels alone. After flattening the whole rectangle is opaque and gets
        // tinted.
        p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        p.setOpacity(fStyle & ILD_BLEND50 ? 0.5 : 0.25);
        p.fillRect(blended.rect(), ColorOf(GetSysColor(COLOR_HIGHLIGHT)));
        p.end();
        image = blended;
    }
    return DrawImageOnDc(hdcDst, image, RECT{x, y, x + w, y + h}, false);
}

BOOL ImageList_Draw(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, UINT fStyle) {
    // The zero sizes select the full image and CLR_DEFAULT the list's own background.
    return ImageList_DrawEx(himl, i, hdcDst, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, fStyle);
}

// ---- CImageList ----

CImageList::~CImageList() { DeleteImageList(); }

// Repeated calls for one list return the same wrapper, which lives no longer than the list.
CImageList* CImageList::FromHandle(HIMAGELIST hImageList) {
    auto list = LookupList(hImageList);
    if (!list)
        return nullptr;
    if (!list->wrapper) {
        list->wrapper = std::make_unique<CImageList>();
        list->wrapper->m_hImageList = hImageList;
    }
    return list->wrapper.get();
}

BOOL CImageList::Attach(HIMAGELIST hImageList) {
    // Refuses to replace a handle already held, so the current list has to be detached or deleted
    // first.
    if (!hImageList || m_hImageList)
        return FALSE;
    m_hImageList = hImageList;
    return TRUE;
}

// Hands the list over to the caller; the destructor then has nothing to destroy.
HIMAGELIST CImageList::Detach() {
    HIMAGELIST h = m_hImageList;
    m_hImageList = nullptr;
    return h;
}

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow) {
    return Attach(ImageList_Create(cx, cy, nFlags, nInitial, nGrow));
}

BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask) {
    return Create(MAKEINTRESOURCEW(nBitmapID), cx, nGrow, crMask);
}

BOOL CImageList::Create(LPCTSTR lpszBitmapID, int cx, int nGrow, COLORREF crMask) {
    CBitmap bitmap;
    if (!bitmap.LoadBitmap(lpszBitmapID))
        return FALSE;
    BITMAP info{};
    bitmap.GetBitmap(&info);
    // The bitmap's height becomes the image height and its width decides the count: a 64 x 16
    // bitmap with cx 16 gives four 16 x 16 images. CLR_NONE creates the list without a mask, so no
    // colour is keyed out.
    if (!Create(cx, info.bmHeight, crMask == CLR_NONE ? ILC_COLOR32 : ILC_COLOR32 | ILC_MASK, 0, nGrow))
        return FALSE;
    if (Add(&bitmap, crMask) < 0) {
        // Drops the new list, leaving the object empty so that Create can be tried again.
        DeleteImageList();
        return FALSE;
    }
    return TRUE;
}

BOOL CImageList::DeleteImageList() {
    if (!m_hImageList)
        return FALSE;
    auto list = LookupList(m_hImageList);
    if (list && list->wrapper.get() == this) {
        m_hImageList = nullptr;  // the handle's own wrapper never destroys it
        return FALSE;
    }
    // Detaching first clears the member, so a second call, or the destructor, finds no handle.
    return ImageList_Destroy(Detach());
}

int CImageList::Add(CBitmap* pbmImage, CBitmap* pbmMask) {
    return pbmImage ? ImageList_Add(m_hImageList, *pbmImage, pbmMask ? static_cast<HBITMAP>(*pbmMask) : nullptr) : -1;
}

int CImageList::Add(CBitmap* pbmImage, COLORREF crMask) {
    return pbmImage ? ImageList_AddMasked(m_hImageList, *pbmImage, crMask) : -1;
}

BOOL CImageList::Replace(int nImage, CBitmap* pbmImage, CBitmap* pbmMask) {
    return pbmImage &&
           ImageList_Replace(m_hImageList, nImage, *pbmImage, pbmMask ? static_cast<HBITMAP>(*pbmMask) : nullptr);
}

BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle) {
    return pDC && ImageList_Draw(m_hImageList, nImage, pDC->m_hDC, pt.x, pt.y, nStyle);
}

BOOL CImageList::DrawEx(CDC* pDC, int nImage, POINT pt, SIZE sz, COLORREF clrBk, COLORREF clrFg, UINT nStyle) {
    return pDC && ImageList_DrawEx(m_hImageList, nImage, pDC->m_hDC, pt.x, pt.y, sz.cx, sz.cy, clrBk, clrFg, nStyle);
}
