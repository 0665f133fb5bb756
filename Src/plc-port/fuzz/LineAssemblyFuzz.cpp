// Serial line assembly on any received bytes: the first byte chooses where the stream is split
// into two reads. Every line is bounded and ends in "\n", and the lines do not depend on where
// the reads were split.
#include "plc-port/serial/AnsiStream.h"
#include "plc-port/serial/LineAssembler.h"

#include "platform/core/fuzz/FuzzSupport.h"

#include <string>
#include <vector>

namespace {

std::vector<std::wstring> Assemble(std::string const& bytes, std::size_t split) {
    std::vector<std::wstring> lines;
    plexo::CLineAssembler assembler(
        [&](CString const& line, CString const&) {
            lines.emplace_back(line.GetString(), static_cast<std::size_t>(line.GetLength()));
        },
        [] {});
    plexo::CAnsiStream ansi;
    for (std::string const& part : {bytes.substr(0, split), bytes.substr(split)}) {
        std::wstring const text = ansi.Decode(part.data(), part.size());
        assembler.Feed(text.data(), static_cast<int>(text.size()));
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > 256 * 1024)
        return 0;
    std::string const bytes(reinterpret_cast<char const*>(data) + 1, size - 1);
    std::vector<std::wstring> const whole = Assemble(bytes, bytes.size());
    for (std::wstring const& line : whole) {
        FUZZ_CHECK(line.size() >= 2 && line.size() <= plexo::CLineAssembler::kMaxLine + 2);
        FUZZ_CHECK(line.back() == L'\n');
        FUZZ_CHECK(line.find(L'\0') == std::wstring::npos && line.find(L'\x02') == std::wstring::npos);
    }
    std::size_t const split = bytes.empty() ? 0 : data[0] % (bytes.size() + 1);
    FUZZ_CHECK(Assemble(bytes, split) == whole);
    return 0;
}
