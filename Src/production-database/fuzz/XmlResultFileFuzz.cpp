// The XML collector's result-file reader on any bytes: a file it takes has a serial and a type,
// no value it keeps passes the value limit, a refused file says why, and the file is left as it
// was.
#include "production-database/XmlResultFile.h"

#include "platform/core/FileSystem.h"
#include "platform/core/fuzz/FuzzSupport.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024)
        return 0;
    CString const path(fuzz::WriteFile("result.xml", data, size).c_str());
    CXmlCandidate candidate;
    CXmlTestResult result;
    CString reason;
    const bool valid = CXmlResultFile::Read(path, candidate, result, reason);
    FUZZ_CHECK(valid == candidate.valid);
    FUZZ_CHECK(valid == reason.IsEmpty());
    if (valid) {
        FUZZ_CHECK(!candidate.serial.IsEmpty() && !candidate.type.IsEmpty());
        FUZZ_CHECK(candidate.time.GetYear() >= 1900 && candidate.time.GetYear() <= 9999);
    }
    for (const CString* text : {&candidate.serial, &candidate.type, &candidate.bench})
        FUZZ_CHECK(text->GetLength() <= CXmlResultFile::kMaxValue);
    for (const CXmlError& error : result.errors) {
        FUZZ_CHECK(error.text.GetLength() <= CXmlResultFile::kMaxValue);
        FUZZ_CHECK(error.priority == CXmlError::kOrdinaryPriority || error.priority == CXmlError::kAccountingPriority);
    }
    FUZZ_CHECK(result.position >= -1);
    FUZZ_CHECK(candidate.productKind == -1 || candidate.productKind == 1 || candidate.productKind == 2);
    FUZZ_CHECK(fuzz::ReadFile(platform::NativePath(path)) == std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
