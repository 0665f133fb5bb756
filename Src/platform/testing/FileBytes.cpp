/*
 * Reads and writes whole files as raw bytes, with both write forms sharing one path.
 */
#include "platform/testing/FileBytes.h"

#include <fstream>
#include <iterator>

namespace platform::testing {

std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty string, just as an empty file does.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a late write error shows in the state returned below.
    out.close();
    return static_cast<bool>(out);
}

bool WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    return WriteBytes(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace platform::testing
