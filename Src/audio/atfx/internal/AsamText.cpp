/*
 * Turns XML nodes into text, numbers and flags, and reports what does not convert. The typed
 * conversions share one template that catches the COM exception, writes a trace line and returns
 * false. That line opens with the file being read, found through a thread-local pointer that a
 * scope object sets and restores.
 */
#include "audio/atfx/internal/AsamText.h"

#include "platform/core/WinTypes.h"

#include <cstdarg>
#include <cstring>

namespace AsamAtf::reading {

namespace {

// Borrowed address, null outside a read; each thread has its own, so parallel reads do not mix
// their names.
thread_local CString const* tReadingFile = nullptr;

char const* BaseName(char const* path) {
    char const* slash = std::strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}

// Runs the conversion; a text it refuses gives the trace line and false.
template <typename T>
bool Convert(xmlnode const& node, CString const& instance, wchar_t const* what, wchar_t const* kind, T& value) {
    try {
        // A throwing cast leaves value unassigned, so a refused text keeps what the caller had
        // there.
        value = static_cast<T>(node);
        return true;
    } catch (_com_error const&) {
        ASAM_TRACE(L"%s: %s, %s: \"%s\" is no %s\n", Subject().GetString(), instance.GetString(), what,
                   Excerpt(Text(node)).GetString(), kind);
        return false;
    }
}

}  // namespace

CString Text(xmlnode const& node) {
    if (!node)
        return CString();
    _bstr_t const text(static_cast<_variant_t>(node));
    // A _bstr_t can hold a null pointer; it becomes an empty text here.
    return CString(static_cast<wchar_t const*>(text) != nullptr ? static_cast<wchar_t const*>(text) : L"");
}

void Trace(char const* file, int line, wchar_t const* format, ...) {
    va_list args;
    va_start(args, format);
    CString text;
    text.FormatV(format, args);
    va_end(args);
    CString const where(BaseName(file));
    AfxTrace(L"%s(%d): %s", where.GetString(), line, text.GetString());
}

// Keeps the address, not a copy: the path must outlive the object. Nested objects restore the
// outer file when they end.
ReadingFile::ReadingFile(CString const& path) : m_previous(tReadingFile) { tReadingFile = &path; }

ReadingFile::~ReadingFile() { tReadingFile = m_previous; }

CString Subject() {
    if (tReadingFile == nullptr)
        return CString(L"ATFX document");
    return CString(L"ATFX file ") + *tReadingFile;
}

CString Excerpt(CString const& text) {
    constexpr int kShown = 40;
    if (text.GetLength() <= kShown)
        return text;
    // 41 characters come out as the first 40 and three dots.
    return text.Left(kShown) + L"...";
}

bool ToInt(xmlnode const& node, CString const& instance, wchar_t const* what, int32_t& value) {
    int read = 0;
    if (!Convert(node, instance, what, L"integer", read))
        return false;
    value = read;
    return true;
}

bool ToUnsigned(xmlnode const& node, CString const& instance, wchar_t const* what, uint32_t& value) {
    unsigned int read = 0;
    if (!Convert(node, instance, what, L"unsigned integer", read))
        return false;
    value = read;
    return true;
}

bool ToBool(xmlnode const& node, CString const& instance, wchar_t const* what, bool& value) {
    return Convert(node, instance, what, L"flag", value);
}

}  // namespace AsamAtf::reading
