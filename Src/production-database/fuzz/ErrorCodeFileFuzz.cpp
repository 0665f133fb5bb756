// The error-code file reader on any file, and the key parse on any text: every code read is a
// key that parses back to itself, every text keeps within the limit, and the file is left as it
// was.
#include "production-database/ErrorcodeCollector.h"

#include "platform/core/FileSystem.h"
#include "platform/core/fuzz/FuzzSupport.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024)
        return 0;
    std::wstring key;
    for (size_t i = 0; i < size && i < 64; ++i)
        key.push_back(static_cast<wchar_t>(data[i]));
    if (const std::optional<int> code = CErrorCodeFile::ParseKey(key.c_str()))
        FUZZ_CHECK(CErrorCodeFile::ParseKey(std::to_wstring(*code).c_str()) == code);

    CString const path(fuzz::WriteFile("codes.sea", data, size).c_str());
    const std::optional<CErrorCodeFile> file = CErrorCodeFile::Read(path);
    if (file) {
        for (const CErrorCodeFile::Code& code : file->codes) {
            FUZZ_CHECK(CErrorCodeFile::ParseKey(std::to_wstring(code.code).c_str()) == code.code);
            FUZZ_CHECK(code.text.GetLength() <= CErrorCodeFile::kMaxText);
        }
        for (const CErrorCodeFile::Category& category : file->categories)
            FUZZ_CHECK(category.text.GetLength() <= CErrorCodeFile::kMaxText);
    }
    FUZZ_CHECK(fuzz::ReadFile(platform::NativePath(path)) == std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
