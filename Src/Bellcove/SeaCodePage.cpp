#include "Bellcove/SeaCodePage.h"

#include "platform/core/CodePage.h"

#include <mutex>

namespace sea_code_page {

namespace {

std::mutex g_lock;
wchar_t g_wide[kBufferSize];
char g_narrow[kBufferSize];

}  // namespace

CString ToWide(const char* text, unsigned int codePage) {
    if (text == nullptr || *text == '\0')
        return CString();
    std::lock_guard<std::mutex> lock(g_lock);
    const int n = MultiByteToWideChar(codePage, 0, text, -1, g_wide, kBufferSize);
    if (n <= 0) {
        // Too long for the buffer: keep what fits.
        const int fitted = MultiByteToWideChar(codePage, 0, text, kBufferSize - 1, g_wide, kBufferSize - 1);
        return CString(g_wide, fitted > 0 ? fitted : 0);
    }
    return CString(g_wide, n - 1);
}

std::string FromWide(const wchar_t* text, unsigned int codePage) {
    if (text == nullptr || *text == L'\0')
        return std::string();
    std::lock_guard<std::mutex> lock(g_lock);
    const int n = WideCharToMultiByte(codePage, 0, text, -1, g_narrow, kBufferSize, nullptr, nullptr);
    if (n <= 0) {
        const std::string whole = codePage == 1252 ? platform::WideToCp1252(text) : platform::WideToUtf8(text);
        return whole.substr(0, kBufferSize - 1);
    }
    return std::string(g_narrow, static_cast<size_t>(n - 1));
}

}  // namespace sea_code_page
