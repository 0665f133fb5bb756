#include "Dunmere/LakeText.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/CodePage.h"
#include "platform/core/FileSystem.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lake_text {

bool ParseInt32(const std::wstring& text, int32_t& number) {
    size_t i = 0;
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-'))
        negative = text[i++] == L'-';
    const size_t digits = i;
    int64_t value = 0;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        value = value * 10 + (text[i] - L'0');
        if (value > int64_t(INT32_MAX) + 1)
            return false;
    }
    if (i == digits)
        return false;
    value = negative ? -value : value;
    if (value > INT32_MAX || value < INT32_MIN)
        return false;
    number = static_cast<int32_t>(value);
    return true;
}

namespace {

// Decodes bytes [first, last) of one line into `line`; false on an invalid sequence. UTF-8
// never holds the byte 0A inside a sequence, so lines can be cut at it before decoding.
bool DecodeLine(const unsigned char* first, const unsigned char* last, bool utf8, std::wstring& line) {
    line.resize(static_cast<size_t>(last - first));
    wchar_t* out = line.data();
    for (const unsigned char* p = first; p < last;) {
        if (*p < 0x80 || !utf8) {
            *out++ = static_cast<wchar_t>(*p++);
            continue;
        }
        char32_t cp = 0;
        size_t used = 0;
        if (!platform::DecodeUtf8({reinterpret_cast<const char*>(p), static_cast<size_t>(last - p)}, used, cp))
            return false;
        *out++ = static_cast<wchar_t>(cp);
        p += used;
    }
    line.resize(static_cast<size_t>(out - line.data()));
    return true;
}

}  // namespace

bool DecodeLines(const std::string& bytes, LineSink sink, void* context) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const unsigned char* const end = p + bytes.size();
    const bool utf8 = p != end && *p == 0xEF;
    if (utf8) {
        if (end - p < 3 || p[1] != 0xBB || p[2] != 0xBF)
            return false;
        p += 3;
    }
    std::wstring line;
    line.reserve(200);
    while (p != end) {
        const auto* feed = static_cast<const unsigned char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        const unsigned char* stop = feed != nullptr ? feed : end;
        // A carriage return before the line feed is no part of the line.
        const unsigned char* last = (feed != nullptr && stop > p && stop[-1] == '\r') ? stop - 1 : stop;
        if (!DecodeLine(p, last, utf8, line))
            return false;
        sink(context, line);
        if (feed == nullptr)
            break;
        p = feed + 1;
    }
    return true;
}

bool ReadLines(const wchar_t* path, LineSink sink, void* context) {
    const std::string native = platform::NativePath(path);
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(native.c_str(), "rb"), &std::fclose);
    if (!file)
        return false;
    std::string bytes;
    char buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        bytes.append(buffer, got);
    if (std::ferror(file.get()))
        return false;
    return DecodeLines(bytes, sink, context);
}

bool EncodeUtf8(const std::wstring& text, std::string& bytes) {
    bytes.clear();
    if (text.empty())
        return true;
    bytes.reserve(text.size() + 3);
    bytes.append("\xEF\xBB\xBF");
    for (wchar_t c : text) {
        const uint32_t cp = static_cast<uint32_t>(c);
        if (cp < 0x80)
            bytes.push_back(static_cast<char>(cp));
        else if (cp < 0x800) {
            bytes.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            bytes.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            if (cp >= 0xD800 && cp <= 0xDFFF)
                return false;
            bytes.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            bytes.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            bytes.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp <= 0x10FFFF) {
            bytes.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            bytes.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            bytes.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            bytes.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else
            return false;
    }
    return true;
}

bool WriteUtf8File(const wchar_t* path, const std::wstring& text) {
    std::string bytes;
    if (!EncodeUtf8(text, bytes))
        return false;
    return platform::WriteFileAtomically(path, bytes);
}

}  // namespace lake_text
