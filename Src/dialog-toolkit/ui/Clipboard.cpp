#include "dialog-toolkit/ui/Clipboard.h"

#include "Fundrel/Formatting.h"

#include "platform/core/CodePage.h"
#include "platform/core/Errors.h"
#include "platform/core/MessageBox.h"
#include "platform/ui/EnhMetaFile.h"

#include <cstring>

namespace {

bool ReportFailure() {
    AfxMessageBox(FormatWinError(GetLastError()), MB_ICONSTOP);
    return false;
}

// Opens and empties the clipboard; on failure the error is shown and the clipboard closed.
bool OpenAndEmpty() {
    if (!OpenClipboard(nullptr))
        return ReportFailure();
    if (!EmptyClipboard()) {
        ReportFailure();
        CloseClipboard();
        return false;
    }
    return true;
}

bool Put(UINT format, HANDLE data) {
    const bool done = SetClipboardData(format, data) != nullptr;
    if (!done)
        ReportFailure();
    CloseClipboard();
    return done;
}

}  // namespace

namespace Clipboard {

bool StringToClipboard(CString const& text) {
    if (!OpenAndEmpty())
        return false;
    if (text.IsEmpty()) {
        CloseClipboard();
        return true;
    }
    const size_t bytes = (static_cast<size_t>(text.GetLength()) + 1) * sizeof(wchar_t);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
    void* memory = block ? GlobalLock(block) : nullptr;
    if (!memory) {
        if (block)
            GlobalFree(block);
        ReportFailure();
        CloseClipboard();
        return false;
    }
    std::memcpy(memory, text.GetString(), bytes);
    GlobalUnlock(block);
    if (Put(CF_UNICODETEXT, block))
        return true;
    GlobalFree(block);
    return false;
}

bool WmfToClipboard(HENHMETAFILE const metafile) {
    // The clipboard owns a picture it took; one it refused ends here.
    if (OpenAndEmpty() && Put(CF_ENHMETAFILE, metafile))
        return true;
    DeleteEnhMetaFile(metafile);
    return false;
}

bool HandleToClipboard(wchar_t const* formatName, void* memory) {
    if (!OpenAndEmpty()) {
        GlobalFree(memory);
        return false;
    }
    const UINT format = RegisterClipboardFormatW(formatName);
    if (format == 0 || !Put(format, memory)) {
        if (format == 0) {
            ReportFailure();
            CloseClipboard();
        }
        GlobalFree(memory);
        return false;
    }
    return true;
}

bool DataToClipboard(wchar_t const* formatName, char const* data, unsigned length) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, length);
    if (!block)
        return false;
    void* memory = GlobalLock(block);
    if (!memory) {
        GlobalFree(block);
        return false;
    }
    if (length > 0)
        std::memcpy(memory, data, length);
    GlobalUnlock(block);
    return HandleToClipboard(formatName, block);
}

bool StringFromClipboard(CString& text) {
    if (!OpenClipboard(nullptr))
        return ReportFailure();
    bool taken = false;
    if (HANDLE wide = IsClipboardFormatAvailable(CF_UNICODETEXT) ? GetClipboardData(CF_UNICODETEXT) : nullptr) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(wide))) {
            text = chars;
            GlobalUnlock(wide);
            taken = true;
        }
    } else if (IsClipboardFormatAvailable(CF_TEXT) || IsClipboardFormatAvailable(CF_OEMTEXT)) {
        HANDLE narrow = GetClipboardData(CF_TEXT);
        if (const auto* chars = narrow ? static_cast<const char*>(GlobalLock(narrow)) : nullptr) {
            const int length = MultiByteToWideChar(CP_ACP, 0, chars, -1, nullptr, 0);
            CString converted;
            if (length > 0) {
                MultiByteToWideChar(CP_ACP, 0, chars, -1, converted.GetBuffer(length), length);
                converted.ReleaseBuffer();
            }
            text = converted;
            GlobalUnlock(narrow);
            taken = true;
        }
    }
    CloseClipboard();
    return taken;
}

}  // namespace Clipboard
