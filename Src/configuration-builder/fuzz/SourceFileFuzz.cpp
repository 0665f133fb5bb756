// A source file of the configuration builder from any bytes: its lines, written back in the coding
// it was read in (with that coding's mark, lines ended by CR LF), read again to the same coding
// and lines, and that file writes back byte for byte the same.
#include "configuration-builder/SourceFile.h"
#include "platform/core/CodePage.h"
#include "platform/core/fuzz/FuzzSupport.h"

#include <string>
#include <vector>

namespace {

struct Read {
    CSourceFile::CodePage codePage;
    std::vector<std::wstring> lines;
};

Read ReadAll(std::vector<uint8_t> bytes) {
    CSourceFile source(std::move(bytes));
    Read read{source.GetCodePage(), {}};
    CString line;
    while (source.ReadLine(line))
        read.lines.emplace_back(line.GetString(), static_cast<size_t>(line.GetLength()));
    return read;
}

std::vector<uint8_t> Write(const Read& read) {
    std::vector<uint8_t> out;
    auto append = [&out](const auto& bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); };
    if (read.codePage == CSourceFile::cpUtf16LE)
        append(std::string("\xFF\xFE"));
    else if (read.codePage == CSourceFile::cpUtf8)
        append(std::string("\xEF\xBB\xBF"));
    for (const std::wstring& line : read.lines) {
        const std::wstring ended = line + L"\r\n";
        if (read.codePage == CSourceFile::cpUtf16LE)
            append(platform::WideToUtf16LE(ended));
        else if (read.codePage == CSourceFile::cpUtf8)
            append(platform::WideToUtf8(ended));
        else
            append(platform::WideToCp1252(ended));
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 256 * 1024)
        return 0;
    const Read first = ReadAll(std::vector<uint8_t>(data, data + size));
    for (const std::wstring& line : first.lines)
        FUZZ_CHECK(line.find_first_of(L"\r\n") == std::wstring::npos);
    const std::vector<uint8_t> once = Write(first);
    const Read second = ReadAll(once);
    // UTF-16 whose first character has a low byte of 0 reads, after its mark, as code page 1252
    // (the mark rule: FF FE and a third byte that is not 0); text that is not whole characters
    // of its coding becomes U+FFFD or '?' once.
    const bool lowZeroFirst = first.codePage == CSourceFile::cpUtf16LE && once.size() > 2 && once[2] == 0;
    if (lowZeroFirst)
        return 0;
    FUZZ_CHECK(second.codePage == first.codePage);
    FUZZ_CHECK(second.lines.size() == first.lines.size());
    FUZZ_CHECK(Write(second) == once);
    return 0;
}
