// The lake reader on any file. A lake read writes back in its own layout; that file reads again
// and writes back byte for byte the same.
#include "Dunmere/Lake.h"
#include "platform/core/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024)
        return 0;
    CString const input(fuzz::WriteFile("input.lake", data, size).c_str());
    CString const first((fuzz::ScratchFolder() / "first.lake").c_str());
    CString const second((fuzz::ScratchFolder() / "second.lake").c_str());

    CLake lake;
    if (!lake.read(input))
        return 0;
    FUZZ_CHECK(lake.write(first));
    CLake again;
    FUZZ_CHECK(again.read(first));
    FUZZ_CHECK(again.write(second));
    FUZZ_CHECK(fuzz::ReadFile(fuzz::ScratchFolder() / "first.lake") ==
               fuzz::ReadFile(fuzz::ScratchFolder() / "second.lake"));
    return 0;
}
