#include "plc-port/serial/AnsiStream.h"

#include "platform/core/CodePage.h"

namespace plexo {

std::wstring CAnsiStream::Decode(char const* bytes, std::size_t count) {
    std::string text = m_tail;
    text.append(bytes, count);
    // A sequence the chunk does not finish waits for the next chunk.
    std::size_t const whole = platform::Utf8PrefixLength(text.data(), text.size());
    m_tail = text.substr(whole);
    text.resize(whole);
    return platform::Utf8ToWide(text);
}

std::string ToAnsi(CString const& text) {
    return platform::WideToUtf8(std::wstring_view(text.GetString(), static_cast<std::size_t>(text.GetLength())));
}

}  // namespace plexo
