// File names from parts another program chose (serials, types, result names): the first two bytes
// pick the parts, the third the running number's maximum, the rest are the parts' texts (UTF-8,
// one a line). Whatever the texts, the name stays one file inside the folder, its pattern finds
// it, and the running number stays within its range.
#include "module-framework/FileMachine.h"

#include "platform/core/CodePage.h"
#include "platform/core/FileSystem.h"
#include "platform/core/fuzz/FuzzSupport.h"

#include <fnmatch.h>

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3 || size > 4096)
        return 0;
    std::bitset<9> const mask((data[0] | (data[1] << 8)) & 0x1FF & ~(1u << FileIO::CFileNameBuilder::PartTimestamp));
    unsigned int const maximum = data[2] % 120;
    std::vector<CString> parts;
    std::string const text(reinterpret_cast<const char*>(data + 3), size - 3);
    for (size_t pos = 0; parts.size() < 7;) {
        size_t const end = text.find('\n', pos);
        parts.emplace_back(platform::Utf8ToWide(text.substr(pos, end - pos)).c_str());
        pos = end == std::string::npos ? text.size() : end + 1;
    }
    // The base name and the extension come from the configuration, not from outside.
    CString const folder((fuzz::ScratchFolder() / "files").c_str());
    FileIO::CFileMachine machine(folder, mask, L".dat", L"Res", parts[0], parts[1], parts[2], parts[3], parts[4],
                                 parts[5], maximum / 2, maximum, 0, 0);
    for (int step = 0; step < 3; ++step) {
        unsigned int const count = ++machine;
        if (mask.test(FileIO::CFileNameBuilder::PartCount) && maximum != 0)
            FUZZ_CHECK(count >= 1 && count <= maximum);
        CString const& name = machine.name();
        CString const prefix = folder + L"\\";
        FUZZ_CHECK(name.Left(prefix.GetLength()) == prefix);
        CString const leaf = name.Mid(prefix.GetLength());
        FUZZ_CHECK(!leaf.IsEmpty() && leaf.FindOneOf(L"\\/") < 0 && leaf != L"." && leaf != L"..");
        std::string const nativeName = platform::NativePath(leaf);
        std::string const nativePattern = platform::NativePath(machine.pattern().Mid(prefix.GetLength()));
        FUZZ_CHECK(fnmatch(nativePattern.c_str(), nativeName.c_str(), 0) == 0);
    }
    return 0;
}
