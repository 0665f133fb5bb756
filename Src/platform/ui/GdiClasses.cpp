// The MFC wrappers of GDI objects.

#include "platform/ui/GdiClasses.h"
#include "platform/ui/Dc.h"
#include "platform/ui/internal/GdiObjects.h"
#include "platform/ui/ImageResources.h"

#include <cstring>
#include <mutex>
#include <unordered_map>

using namespace platform::ui;

// Links C++ wrapper objects to GDI handles and lets a handle be traced back to its wrapper. Attach
// enters a handle in a mutex-guarded map shared by the whole process, Detach takes it out, and
// FromHandle searches that map before it falls back to a temporary wrapper stored in the GDI
// object itself. The creation methods of the derived classes pass a fresh handle to Attach, so a
// failed creation arrives there as null and becomes FALSE. Bitmap bits are copied straight to and
// from the QImage behind the handle.
IMPLEMENT_DYNAMIC(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)
IMPLEMENT_DYNAMIC(CPalette, CGdiObject)

namespace {

// Handles owned by a C++ wrapper, so FromHandle finds that wrapper.
struct Permanent {
    std::mutex mutex;
    std::unordered_map<const void*, CGdiObject*> wrappers;
};

// Built on first use and never freed, so a wrapper with static storage can still call Detach while
// the program exits.
Permanent& ThePermanent() {
    static auto* permanent = new Permanent;
    return *permanent;
}

// The class must match the type, because the derived FromHandle methods downcast the result
// unchecked: OBJ_FONT has to give a CFont.
CGdiObject* NewWrapperOf(DWORD type) {
    switch (type) {
    case OBJ_PEN: return new CPen;
    case OBJ_BRUSH: return new CBrush;
    case OBJ_FONT: return new CFont;
    case OBJ_BITMAP: return new CBitmap;
    case OBJ_REGION: return new CRgn;
    case OBJ_PAL: return new CPalette;
    default: return new CGdiObject;
    }
}

}  // namespace

CGdiObject::~CGdiObject() { DeleteObject(); }

CGdiObject* CGdiObject::FromHandle(HGDIOBJ hObject) {
    if (!hObject)
        return nullptr;
    {
        Permanent& permanent = ThePermanent();
        std::lock_guard lock(permanent.mutex);
        auto it = permanent.wrappers.find(hObject);
        if (it != permanent.wrappers.end())
            return it->second;
    }
    std::shared_ptr<GdiObject> object = Lookup(hObject);
    if (!object)
        return nullptr;
    // Created once per object, so repeated calls return the same pointer until the object dies.
    if (!object->temporary) {
        object->temporary.reset(NewWrapperOf(object->type));
        object->temporary->m_hObject = hObject;  // not entered as permanent: the object owns it
    }
    return object->temporary.get();
}

BOOL CGdiObject::Attach(HGDIOBJ hObject) {
    if (!hObject || m_hObject)
        return FALSE;
    m_hObject = hObject;
    Permanent& permanent = ThePermanent();
    std::lock_guard lock(permanent.mutex);
    permanent.wrappers[hObject] = this;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ handle = m_hObject;
    if (handle) {
        Permanent& permanent = ThePermanent();
        std::lock_guard lock(permanent.mutex);
        auto it = permanent.wrappers.find(handle);
        // The entry may belong to a wrapper that attached the same handle later, and a temporary
        // wrapper has none, so only an entry pointing here is erased.
        if (it != permanent.wrappers.end() && it->second == this)
            permanent.wrappers.erase(it);
    }
    m_hObject = nullptr;
    return handle;
}

BOOL CGdiObject::DeleteObject() {
    if (!m_hObject)
        return FALSE;
    std::shared_ptr<GdiObject> object = Lookup(m_hObject);
    if (object && object->temporary.get() == this) {
        m_hObject = nullptr;  // a temporary wrapper never deletes its handle
        return FALSE;
    }
    // Detach goes first, so the map has no entry for the handle once the object is gone and its
    // address can be reused.
    return ::DeleteObject(Detach());
}

BOOL CGdiObject::CreateStockObject(int nIndex) { return Attach(::GetStockObject(nIndex)); }

CBrush::CBrush(CBitmap* pBitmap) { CreatePatternBrush(pBitmap); }

BOOL CBrush::CreatePatternBrush(CBitmap* pBitmap) { return pBitmap && Attach(::CreatePatternBrush(*pBitmap)); }

BOOL CFont::CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC* pDC) {
    LOGFONTW log{};
    log.lfCharSet = DEFAULT_CHARSET;
    log.lfHeight = nPointSize;
    if (lpszFaceName)
        std::wcsncpy(log.lfFaceName, lpszFaceName, LF_FACESIZE - 1);
    return CreatePointFontIndirect(&log, pDC);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONT* lpLogFont, CDC* pDC) {
    if (!lpLogFont)
        return FALSE;
    LOGFONTW log = *lpLogFont;
    HDC hdc = pDC ? pDC->m_hAttribDC : nullptr;
    // With no DC, 120 tenths become 120 * 96 / 720 = 16, stored as -16 because a negative height
    // means em size.
    if (!hdc) {
        // Tenths of a point on a 96-dpi screen.
        log.lfHeight = -::MulDiv(std::abs(log.lfHeight), 96, 720);
        return CreateFontIndirect(&log);
    }
    // Converting the origin as well and subtracting it cancels the DC's origin offset, leaving a
    // pure length.
    POINT pt{0, ::MulDiv(::GetDeviceCaps(hdc, LOGPIXELSY), log.lfHeight, 720)};
    POINT origin{0, 0};
    ::DPtoLP(hdc, &pt, 1);
    ::DPtoLP(hdc, &origin, 1);
    log.lfHeight = -std::abs(pt.y - origin.y);
    return CreateFontIndirect(&log);
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight) {
    return Attach(::CreateCompatibleBitmap(pDC ? pDC->m_hDC : nullptr, nWidth, nHeight));
}

BOOL CBitmap::LoadBitmap(UINT nIDResource) {
    return Attach(::LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nIDResource)));
}

BOOL CBitmap::LoadBitmap(LPCTSTR lpszResourceName) {
    return Attach(::LoadBitmapW(AfxGetResourceHandle(), lpszResourceName));
}

DWORD CBitmap::SetBitmapBits(DWORD dwCount, const void* lpBits) {
    auto bitmap = LookupAs<GdiBitmap>(m_hObject, OBJ_BITMAP);
    if (!bitmap || !lpBits)
        return 0;
    QImage& image = bitmap->image;
    const DWORD rowBytes = static_cast<DWORD>(image.width()) * 4;
    DWORD copied = 0;
    // Only whole rows are copied: at width 10 a row is 40 bytes, so dwCount 100 fills at most two
    // rows and returns 80.
    for (int y = 0; y < image.height() && copied + rowBytes <= dwCount; ++y, copied += rowBytes) {
        std::memcpy(image.scanLine(y), static_cast<const BYTE*>(lpBits) + copied, rowBytes);
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] |= 0xFF000000u;  // RGB32 keeps its unused byte at 0xFF
    }
    return copied;
}

DWORD CBitmap::GetBitmapBits(DWORD dwCount, LPVOID lpBits) const {
    auto bitmap = LookupAs<GdiBitmap>(m_hObject, OBJ_BITMAP);
    if (!bitmap || !lpBits)
        return 0;
    // The const reference keeps QImage from detaching, which a non-const scanLine call would do on
    // shared data.
    const QImage& image = bitmap->image;
    const DWORD rowBytes = static_cast<DWORD>(image.width()) * 4;
    DWORD copied = 0;
    for (int y = 0; y < image.height() && copied + rowBytes <= dwCount; ++y, copied += rowBytes)
        std::memcpy(static_cast<BYTE*>(lpBits) + copied, image.constScanLine(y), rowBytes);
    return copied;
}

BOOL CRgn::CreateFromPath(CDC* pDC) { return pDC && Attach(::PathToRegion(pDC->m_hDC)); }
