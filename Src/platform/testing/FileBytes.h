#pragma once
// A file's whole content read or written in one call, byte for byte (no line-end translation).

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>
#include "platform/testing/PlatformTestingExport.h"

namespace platform::testing {

// Empty when the file cannot be opened: a test compares the result, which then fails.
PLATFORMTESTING_EXPORT std::string ReadBytes(const std::filesystem::path& path);

// The content as another byte container (std::vector<uint8_t>, std::vector<char>).
template <class Bytes>
Bytes ReadBytesAs(const std::filesystem::path& path) {
    const std::string bytes = ReadBytes(path);
    return Bytes(bytes.begin(), bytes.end());
}

// Creates or replaces the file with `bytes`; false when it cannot be written whole.
PLATFORMTESTING_EXPORT bool WriteBytes(const std::filesystem::path& path, std::string_view bytes);
PLATFORMTESTING_EXPORT bool WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

}  // namespace platform::testing
