#pragma once
// Image resources (bitmaps, icons, cursors) of a library: encoded image files (PNG, BMP, ICO,
// XPM, anything Qt reads) compiled into the library and registered under its module handle and
// an id, standing in for the bitmap and icon resources of a resource script.

#include "platform/core/Resources.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/PlatformUiExport.h"

#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)

namespace platform::ui {

enum class ImageResourceKind {
    Bitmap,
    Icon,
    Cursor
};

// Registers the bytes of an image file as a resource of `module` (the bytes stay the caller's
// and must live while registered); a later registration of the same id replaces it.
PLATFORMUI_EXPORT void RegisterImageResource(HINSTANCE module, ImageResourceKind kind, LPCWSTR name, const void* data,
                                             size_t size);
PLATFORMUI_EXPORT void UnregisterImageResource(HINSTANCE module, ImageResourceKind kind, LPCWSTR name);
// The bytes of a resource: the module's own, else (module null) the first module that has it
// along the resource search (current resource module, then any). False when none has it.
PLATFORMUI_EXPORT bool FindImageResource(HINSTANCE module, ImageResourceKind kind, LPCWSTR name, const void** data,
                                         size_t* size);

// The module whose resource a program-wide load finds: the current resource module when it has
// it, else the module that registered it last. Null when none has it.
PLATFORMUI_EXPORT HINSTANCE FindImageResourceModule(ImageResourceKind kind, LPCWSTR name);

// A static object in a library registers one of its images for as long as it is loaded.
class PLATFORMUI_EXPORT ImageResourceRegistration {
public:
    ImageResourceRegistration(ImageResourceKind kind, UINT id, const void* data, size_t size);
    ~ImageResourceRegistration();
    ImageResourceRegistration(const ImageResourceRegistration&) = delete;
    ImageResourceRegistration& operator=(const ImageResourceRegistration&) = delete;

private:
    HINSTANCE m_module;
    ImageResourceKind m_kind;
    UINT m_id;
};

}  // namespace platform::ui

// A bitmap resource of the module (32 bits per pixel); null with ERROR_RESOURCE_NAME_NOT_FOUND.
PLATFORMUI_EXPORT HBITMAP LoadBitmapW(HINSTANCE hInstance, LPCWSTR lpBitmapName);
inline HBITMAP LoadBitmap(HINSTANCE h, LPCWSTR n) { return LoadBitmapW(h, n); }
