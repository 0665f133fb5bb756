// Global memory and the clipboard. Text goes to and comes from the desktop clipboard through
// Qt; other formats are kept in the program.

#include "platform/ui/Clipboard.h"
#include "platform/ui/Gdi.h"

#include "platform/ui/internal/Peer.h"
#include "platform/ui/internal/PictureMime.h"

#include "platform/core/CodePage.h"
#include "platform/core/Errors.h"
#include "platform/core/Thread.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>

namespace {

// Every block carries its size in front of its bytes; the handle is the bytes' address.
struct BlockHeader {
    SIZE_T size;
    // With an 8-byte SIZE_T the header is 16 bytes, so a block's bytes keep the 16-byte alignment
    // malloc gave the raw address.
    SIZE_T padding;
};

// Guards the set of live handles; code that calls Blocks() must hold it.
std::mutex g_blocksLock;
std::set<void*>& Blocks() {
    // Never deleted, so blocks can still be looked up and freed while static objects are destroyed
    // at exit.
    static auto* blocks = new std::set<void*>;
    return *blocks;
}

// Compares the address only and never reads through it, so a freed or made-up handle gives false
// instead of a bad read.
bool IsBlock(HGLOBAL handle) {
    std::lock_guard guard(g_blocksLock);
    return handle && Blocks().count(handle) != 0;
}

// Meant for handles that are in Blocks(): it steps back one header, so with 16-byte headers the
// handle 0x1010 has its header at 0x1000.
BlockHeader* HeaderOf(HGLOBAL handle) {
    return reinterpret_cast<BlockHeader*>(static_cast<char*>(handle) - sizeof(BlockHeader));
}

struct ClipboardState {
    std::mutex lock;
    bool watching = false;
    // Atomic because the dataChanged handler reads it before it takes the lock.
    std::atomic<bool> settingDesktop{false};
    bool open = false;
    DWORD openThread = 0;
    HWND openWindow = nullptr;
    // The window that last emptied the clipboard; null again once another program's copy has
    // arrived.
    HWND owner = nullptr;
    // Set by EmptyClipboard and SetClipboardData. A session that only reads leaves it false, so
    // closing does not overwrite the desktop clipboard.
    bool changed = false;
    // One handle per format, owned here. It also holds converted text and copies fetched from the
    // desktop, which do not set changed.
    std::map<UINT, HANDLE> data;
};

ClipboardState& State() {
    static auto* state = new ClipboardState;
    return *state;
}

// The lock must be held. Open alone is not enough: another thread may be the one that opened it.
bool OpenedByCaller(ClipboardState& state) { return state.open && state.openThread == GetCurrentThreadId(); }

// Each kind of handle has its own release call. Callers hold state.lock, and GlobalFree takes
// g_blocksLock inside it; keep to that order.
void FreeData(ClipboardState& state) {
    for (auto& [format, handle] : state.data)
        if (format == CF_ENHMETAFILE)
            platform::ui::DeleteClipboardPicture(handle);
        else if (format == CF_BITMAP)
            DeleteObject(handle);
        else
            GlobalFree(handle);
    state.data.clear();
}

bool IsText(UINT format) { return format == CF_UNICODETEXT || format == CF_TEXT || format == CF_OEMTEXT; }

HGLOBAL BlockWith(const void* bytes, size_t size) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (block)
        std::memcpy(GlobalLock(block), bytes, size);
    return block;
}

// The text of a text block in its format.
QString TextOf(UINT format, HANDLE handle) {
    // The block's size bounds the search for the terminator, so text without one ends at the end
    // of the block. With a 4-byte wchar_t, a 12-byte block yields at most 3 characters.
    const SIZE_T size = GlobalSize(handle);
    const auto* bytes = static_cast<const char*>(GlobalLock(handle));
    if (!bytes)
        return QString();
    if (format == CF_UNICODETEXT) {
        const auto* text = reinterpret_cast<const wchar_t*>(bytes);
        size_t length = 0;
        while (length * sizeof(wchar_t) < size && text[length] != L'\0')
            ++length;
        return QString::fromWCharArray(text, static_cast<qsizetype>(length));
    }
    const size_t length = strnlen(bytes, size);
    // CF_TEXT and CF_OEMTEXT are both UTF-8 here, matching the toUtf8 calls that create such
    // blocks.
    return QString::fromUtf8(bytes, static_cast<qsizetype>(length));
}

QString MimeOf(UINT format) { return QStringLiteral("application/x-sonvara-format-%1").arg(format); }

// What the desktop clipboard holds, as a block of the format; null when it has none.
HANDLE FromDesktop(UINT format) {
    if (!QCoreApplication::instance() || !platform::ui::EnsureApplication())
        return nullptr;
    HANDLE block = nullptr;
    // The lambda writes to the local block by reference, so this depends on RunOnGuiThread
    // finishing the call before it returns.
    platform::ui::RunOnGuiThread([&] {
        const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
        if (!mime)
            return;
        if (IsText(format)) {
            if (!mime->hasText())
                return;
            const QString text = mime->text();
            if (format == CF_UNICODETEXT) {
                const std::wstring wide = text.toStdWString();
                // The extra character copies the terminator: "ab" becomes a block of 3 wchar_t.
                block = BlockWith(wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
            } else {
                const QByteArray narrow = text.toUtf8();
                block = BlockWith(narrow.constData(), static_cast<size_t>(narrow.size()) + 1);
            }
            return;
        }
        if (mime->hasFormat(MimeOf(format))) {
            const QByteArray bytes = mime->data(MimeOf(format));
            block = BlockWith(bytes.constData(), static_cast<size_t>(bytes.size()));
        }
    });
    return block;
}

// Another program's copy replaces what this program put on the clipboard.
void WatchDesktop(ClipboardState& state) {
    // Without an application, watching stays false and the next OpenClipboard tries again; once
    // connected, later calls return here.
    if (state.watching || !QCoreApplication::instance() || !platform::ui::EnsureApplication())
        return;
    state.watching = true;
    platform::ui::RunOnGuiThread([&state] {
        QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, QGuiApplication::clipboard(),
                         [&state] {
                             // Publishing our own data also raises dataChanged. Without this check
                             // the handles just put on the clipboard would be freed.
                             if (state.settingDesktop)
                                 return;
                             std::lock_guard guard(state.lock);
                             // During an open session the data must stay, as GetClipboardData may
                             // already have handed out its handles.
                             if (state.open)
                                 return;
                             FreeData(state);
                             state.owner = nullptr;
                         });
    });
}

// What the clipboard holds, for the desktop; null without an application. Under the lock.
QMimeData* ForDesktop(ClipboardState& state) {
    if (!QCoreApplication::instance() || !platform::ui::EnsureApplication())
        return nullptr;
    auto* mime = new QMimeData;
    for (const auto& [format, handle] : state.data) {
        if (IsText(format)) {
            // CF_UNICODETEXT replaces text set from a narrow format. The map runs in ascending
            // order, so CF_TEXT (1) is set first and CF_UNICODETEXT (13) then overwrites it.
            if (!mime->hasText() || format == CF_UNICODETEXT)
                mime->setText(TextOf(format, handle));
        } else if (format != CF_ENHMETAFILE && format != CF_BITMAP) {
            // QByteArray copies the bytes, so this entry stays valid after the block is freed.
            mime->setData(MimeOf(format), QByteArray(static_cast<const char*>(GlobalLock(handle)),
                                                     static_cast<qsizetype>(GlobalSize(handle))));
        }
        platform::ui::AddPictureMime(mime, format, handle);
    }
    return mime;
}

// Hands the data to the desktop clipboard; outside the lock (the clipboard reports back).
void ToDesktop(ClipboardState& state, QMimeData* mime) {
    if (!mime)
        return;
    state.settingDesktop = true;
    // The Qt clipboard takes ownership of mime, so it is not deleted here.
    platform::ui::RunOnGuiThread([&] { QGuiApplication::clipboard()->setMimeData(mime); });
    state.settingDesktop = false;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes) {
    // Only GMEM_ZEROINIT matters; the other flags are ignored. A request for 0 bytes still gives a
    // valid handle, since the header is always allocated.
    void* raw = (uFlags & GMEM_ZEROINIT) ? std::calloc(1, sizeof(BlockHeader) + dwBytes)
                                         : std::malloc(sizeof(BlockHeader) + dwBytes);
    if (!raw) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto* header = static_cast<BlockHeader*>(raw);
    header->size = dwBytes;
    void* handle = header + 1;
    std::lock_guard guard(g_blocksLock);
    Blocks().insert(handle);
    return handle;
}

LPVOID GlobalLock(HGLOBAL hMem) {
    if (!IsBlock(hMem)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return hMem;
}

BOOL GlobalUnlock(HGLOBAL hMem) {
    if (!IsBlock(hMem))
        SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;  // no lock count remains: blocks never move
}

// 0 can mean an invalid handle or a block of no bytes.
SIZE_T GlobalSize(HGLOBAL hMem) { return IsBlock(hMem) ? HeaderOf(hMem)->size : 0; }

HGLOBAL GlobalFree(HGLOBAL hMem) {
    {
        // Looking up and erasing under one lock means that only one of two threads freeing the
        // same handle reaches std::free.
        std::lock_guard guard(g_blocksLock);
        if (!hMem || Blocks().erase(hMem) == 0) {
            SetLastError(ERROR_INVALID_HANDLE);
            return hMem;
        }
    }
    std::free(HeaderOf(hMem));
    return nullptr;
}

BOOL OpenClipboard(HWND hWndNewOwner) {
    ClipboardState& state = State();
    WatchDesktop(state);
    std::lock_guard guard(state.lock);
    // The same thread may open again, which only replaces the window. Opens are not counted, so a
    // single CloseClipboard ends them all.
    if (state.open && state.openThread != GetCurrentThreadId()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    state.open = true;
    state.openThread = GetCurrentThreadId();
    state.openWindow = hWndNewOwner;
    return TRUE;
}

BOOL CloseClipboard() {
    ClipboardState& state = State();
    std::unique_lock guard(state.lock);
    if (!OpenedByCaller(state)) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return FALSE;
    }
    state.open = false;
    // Gathered while the lock still protects state.data; after the unlock another thread may open
    // the clipboard and change it.
    QMimeData* mime = state.changed ? ForDesktop(state) : nullptr;
    state.changed = false;
    guard.unlock();
    ToDesktop(state, mime);
    return TRUE;
}

BOOL EmptyClipboard() {
    ClipboardState& state = State();
    std::lock_guard guard(state.lock);
    if (!OpenedByCaller(state)) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return FALSE;
    }
    FreeData(state);
    state.owner = state.openWindow;
    // Emptying counts as a change, so closing without setting anything publishes an empty
    // QMimeData to the desktop.
    state.changed = true;
    return TRUE;
}

HANDLE SetClipboardData(UINT uFormat, HANDLE hMem) {
    ClipboardState& state = State();
    std::lock_guard guard(state.lock);
    if (!OpenedByCaller(state)) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return nullptr;
    }
    // Pictures and bitmaps are not global blocks, so for them only null is refused.
    const bool block = uFormat != CF_ENHMETAFILE && uFormat != CF_BITMAP;
    if (!hMem || (block && !IsBlock(hMem))) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    auto previous = state.data.find(uFormat);
    // The replaced handle is released by its kind. Setting the same handle again must skip this,
    // or the map would keep a freed handle.
    if (previous != state.data.end() && previous->second != hMem && block)
        GlobalFree(previous->second);
    else if (previous != state.data.end() && previous->second != hMem && uFormat == CF_ENHMETAFILE)
        platform::ui::DeleteClipboardPicture(previous->second);
    else if (previous != state.data.end() && previous->second != hMem && uFormat == CF_BITMAP)
        DeleteObject(previous->second);
    state.data[uFormat] = hMem;
    state.changed = true;
    return hMem;
}

HANDLE GetClipboardData(UINT uFormat) {
    ClipboardState& state = State();
    std::lock_guard guard(state.lock);
    if (!OpenedByCaller(state)) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return nullptr;
    }
    auto found = state.data.find(uFormat);
    if (found != state.data.end())
        return found->second;
    // Text from another program, or converted between the text formats.
    if (IsText(uFormat))
        for (UINT other : {CF_UNICODETEXT, CF_TEXT, CF_OEMTEXT})
            if (auto text = state.data.find(other); text != state.data.end()) {
                // The first text format found, Unicode before the narrow ones, is converted to the
                // one asked for.
                const QString value = TextOf(other, text->second);
                const std::wstring wide = value.toStdWString();
                const QByteArray narrow = value.toUtf8();
                HANDLE converted = uFormat == CF_UNICODETEXT
                                       ? BlockWith(wide.c_str(), (wide.size() + 1) * sizeof(wchar_t))
                                       : BlockWith(narrow.constData(), static_cast<size_t>(narrow.size()) + 1);
                // Kept in the map so that the clipboard owns the block and the next request
                // returns the same handle.
                state.data[uFormat] = converted;
                return converted;
            }
    // The desktop is asked only while nothing is held here.
    HANDLE fromDesktop = state.data.empty() ? FromDesktop(uFormat) : nullptr;
    if (fromDesktop)
        state.data[uFormat] = fromDesktop;
    return fromDesktop;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    {
        ClipboardState& state = State();
        std::lock_guard guard(state.lock);
        if (state.data.count(format) ||
            (IsText(format) && (state.data.count(CF_UNICODETEXT) || state.data.count(CF_TEXT))))
            return TRUE;
        // While this program holds data, that data alone decides the answer.
        if (!state.data.empty())
            return FALSE;
    }
    // The probe is a full copy made only to see whether the format exists. It was never stored in
    // the map, so it is freed here.
    HANDLE probe = FromDesktop(format);
    if (!probe)
        return FALSE;
    GlobalFree(probe);
    return TRUE;
}

// Format ids come from the window message registry, so both share one range of numbers.
UINT RegisterClipboardFormatW(LPCWSTR lpszFormat) { return RegisterWindowMessageW(lpszFormat); }

HWND GetClipboardOwner() {
    ClipboardState& state = State();
    std::lock_guard guard(state.lock);
    return state.owner;
}
