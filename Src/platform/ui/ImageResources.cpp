// Image resources registered by libraries, and bitmaps loaded from them.

#include "platform/ui/ImageResources.h"
#include "platform/ui/internal/GdiObjects.h"

#include "platform/core/DynamicLibrary.h"
#include "platform/core/Errors.h"

#include <map>
#include <mutex>
#include <tuple>

namespace platform::ui {

namespace {

// Integer ids and names share one key space: "#<id>" for ids.
CString KeyOf(LPCWSTR name) {
    // An integer id travels as a small pointer value and must be sorted out before anything reads
    // it as a string. Id 101 becomes "#101", so MAKEINTRESOURCE(101) and the name L"#101" reach
    // the same entry.
    if (IS_INTRESOURCE(name)) {
        CString key;
        key.Format(L"#%u", static_cast<unsigned>(reinterpret_cast<ULONG_PTR>(name)));
        return key;
    }
    CString key(name);
    // Names match without regard to case, as every key is built here.
    key.MakeUpper();
    return key;
}

// Holds the pointer, not a copy. FindImageResource hands it out after releasing the lock, so the
// bytes must also outlast any decoding in progress.
struct Entry {
    const void* data;
    size_t size;
    // Registrations counted from the start: the later one wins a program-wide search.
    unsigned long long order = 0;
};

using Key = std::tuple<HINSTANCE, int, std::wstring>;

// The mutex guards both the map and the counter. The counter is raised before use, so the first
// order is 1 and 0 can stand for "nothing found yet" in FindImageResourceModule.
struct Registry {
    std::mutex mutex;
    std::map<Key, Entry> entries;
    unsigned long long registrations = 0;
};

// Built on first use and never deleted, so static registration objects can use it during start-up
// and still unregister during shutdown, whatever the order of static construction and destruction.
Registry& TheRegistry() {
    static auto* registry = new Registry;
    return *registry;
}

// The kind is part of the key, so a bitmap and an icon of one module can share an id.
Key MakeKey(HINSTANCE module, ImageResourceKind kind, LPCWSTR name) {
    return Key(module, static_cast<int>(kind), std::wstring(static_cast<LPCWSTR>(KeyOf(name))));
}

}  // namespace

void RegisterImageResource(HINSTANCE module, ImageResourceKind kind, LPCWSTR name, const void* data, size_t size) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    // Registering a key again overwrites its entry and gives it a new, higher order.
    registry.entries[MakeKey(module, kind, name)] = Entry{data, size, ++registry.registrations};
}

void UnregisterImageResource(HINSTANCE module, ImageResourceKind kind, LPCWSTR name) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    registry.entries.erase(MakeKey(module, kind, name));
}

bool FindImageResource(HINSTANCE module, ImageResourceKind kind, LPCWSTR name, const void** data, size_t* size) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    const auto take = [&](const Entry& e) {
        *data = e.data;
        *size = e.size;
        return true;
    };
    // A given module is searched alone; LoadImageResource adds the wider search itself.
    if (module) {
        auto it = registry.entries.find(MakeKey(module, kind, name));
        return it != registry.entries.end() && take(it->second);
    }
    auto it = registry.entries.find(MakeKey(AfxGetResourceHandle(), kind, name));
    if (it != registry.entries.end())
        return take(it->second);
    const std::wstring key(static_cast<LPCWSTR>(KeyOf(name)));
    for (const auto& [k, entry] : registry.entries)
        if (std::get<1>(k) == static_cast<int>(kind) && std::get<2>(k) == key)
            return take(entry);
    return false;
}

HINSTANCE FindImageResourceModule(ImageResourceKind kind, LPCWSTR name) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    // A null current module is passed over, because null is this function's answer for "not
    // found".
    if (HINSTANCE current = AfxGetResourceHandle(); current && registry.entries.count(MakeKey(current, kind, name)) > 0)
        return current;
    const std::wstring key(static_cast<LPCWSTR>(KeyOf(name)));
    HINSTANCE found = nullptr;
    unsigned long long latest = 0;
    // The module leads the key, so a search by kind and name has to visit all entries. Of two
    // matches with orders 3 and 7 the one with 7 wins; orders are unique, so there are no ties.
    for (const auto& [k, entry] : registry.entries)
        if (std::get<1>(k) == static_cast<int>(kind) && std::get<2>(k) == key && entry.order > latest) {
            found = std::get<0>(k);
            latest = entry.order;
        }
    return found;
}

// The module is worked out from the address of the object itself, which is why the object has to
// be a static one inside the library that owns the image.
ImageResourceRegistration::ImageResourceRegistration(ImageResourceKind kind, UINT id, const void* data, size_t size)
    : m_module(ModuleFromAddress(this)), m_kind(kind), m_id(id) {
    RegisterImageResource(m_module, kind, MAKEINTRESOURCEW(id), data, size);
}

ImageResourceRegistration::~ImageResourceRegistration() {
    UnregisterImageResource(m_module, m_kind, MAKEINTRESOURCEW(m_id));
}

// The decoded image of a resource; null image when there is none or it cannot be read.
QImage LoadImageResource(HINSTANCE module, ImageResourceKind kind, LPCWSTR name) {
    const void* data = nullptr;
    size_t size = 0;
    // When the given module lacks the image, a second search with a null module looks through the
    // whole program.
    if (!FindImageResource(module, kind, name, &data, &size) &&
        !(module && FindImageResource(nullptr, kind, name, &data, &size)))
        return QImage();
    // No format is named, so Qt detects it from the bytes.
    return QImage::fromData(static_cast<const uchar*>(data), static_cast<int>(size));
}

}  // namespace platform::ui

using namespace platform::ui;

HBITMAP LoadBitmapW(HINSTANCE hInstance, LPCWSTR lpBitmapName) {
    const QImage image = LoadImageResource(hInstance, ImageResourceKind::Bitmap, lpBitmapName);
    // A missing resource and one that cannot be decoded both end here with the same error.
    if (image.isNull()) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    auto bitmap = std::make_shared<GdiBitmap>();
    // This format has no alpha channel, so transparency in the source image is not kept.
    bitmap->image = image.convertToFormat(QImage::Format_RGB32);
    return static_cast<HBITMAP>(Register(bitmap));
}
