// A project file from any bytes: the database it names is read, the file written again with that
// name (its other entries kept), and read again names the same database.
#include "limit-editor/KestrimDoc.h"

#include "platform/core/CodePage.h"
#include "platform/core/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024)
        return 0;
    const auto path = fuzz::WriteFile("project.ksmp", data, size);
    const CString file = platform::Utf8ToWide(path.string()).c_str();
    CString first;
    if (!CKestrimDoc::ReadProjectFile(file, first))
        return 0;
    if (!CKestrimDoc::WriteProjectFile(file, first))
        return 0;
    CString second;
    FUZZ_CHECK(CKestrimDoc::ReadProjectFile(file, second));
    FUZZ_CHECK(second == first);
    return 0;
}
