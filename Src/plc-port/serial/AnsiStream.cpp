#include "plc-port/serial/AnsiStream.h"

#include "platform/core/CodePage.h"

namespace plexo {

namespace {

// Bytes at the end that open a UTF-8 sequence the chunk does not finish.
std::size_t IncompleteTail(std::string const& bytes) {
    std::size_t const size = bytes.size();
    for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
        unsigned char const byte = static_cast<unsigned char>(bytes[size - back]);
        if ((byte & 0xC0) == 0x80)
            continue;
        std::size_t needed = 0;
        if ((byte & 0xE0) == 0xC0)
            needed = 2;
        else if ((byte & 0xF0) == 0xE0)
            needed = 3;
        else if ((byte & 0xF8) == 0xF0)
            needed = 4;
        return needed > back ? back : 0;
    }
    return 0;
}

}  // namespace

std::wstring CAnsiStream::Decode(char const* bytes, std::size_t count) {
    std::string text = m_tail;
    text.append(bytes, count);
    std::size_t const tail = IncompleteTail(text);
    m_tail = text.substr(text.size() - tail);
    text.resize(text.size() - tail);
    return platform::Utf8ToWide(text);
}

std::string ToAnsi(CString const& text) {
    return platform::WideToUtf8(std::wstring_view(text.GetString(), static_cast<std::size_t>(text.GetLength())));
}

}  // namespace plexo
