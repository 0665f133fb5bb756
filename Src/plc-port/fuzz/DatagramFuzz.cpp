// The UDP port's datagram reader on any bytes: one datagram is one line of at most 65535
// characters; a datagram of valid UTF-8 reads back to the same bytes.
#include "plc-port/UDPModule.h"

#include "platform/core/CodePage.h"
#include "platform/core/fuzz/FuzzSupport.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65535)
        return 0;
    std::string const bytes(reinterpret_cast<char const*>(data), size);
    std::wstring const line = CUDPModule::DatagramToLine(bytes.data(), static_cast<int>(bytes.size()));
    FUZZ_CHECK(line.size() <= 65535);
    if (line.find(platform::kReplacementChar) == std::wstring::npos)
        FUZZ_CHECK(platform::WideToUtf8(line) == bytes);
    return 0;
}
