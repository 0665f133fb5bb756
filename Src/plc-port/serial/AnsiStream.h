#pragma once
// Received bytes to text in the system's ANSI code page (UTF-8 here), chunk by chunk: a
// character whose bytes are split between two chunks is decoded whole with the second one.

#include "platform/core/CString.h"

#include <cstddef>
#include <string>
#include "plc-port/PlexoExport.h"

namespace plexo {

class PLEXO_EXPORT CAnsiStream {
public:
    std::wstring Decode(char const* bytes, std::size_t count);
    void Reset() { m_tail.clear(); }

private:
    std::string m_tail;
};

// Text to the ANSI code page's bytes.
PLEXO_EXPORT std::string ToAnsi(CString const& text);

}  // namespace plexo
