// The storable record's version reader on any file: it takes the first 4 bytes (little-endian)
// or fails on fewer, and the version written back is those bytes.
#include "file-services/Storable.h"
#include "platform/core/fuzz/FuzzSupport.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CString const path(fuzz::WriteFile("record.bin", data, size).c_str());
    CStorable record(0xA5A5A5A5u);
    bool read = false;
    {
        CFile file(path, CFile::modeRead);
        read = record.ReadFromFile(file);
        if (read)
            FUZZ_CHECK(file.GetPosition() == 4);
    }
    FUZZ_CHECK(read == (size >= 4));
    if (!read) {
        FUZZ_CHECK(record.Version() == 0xA5A5A5A5u);
        return 0;
    }
    CString const copy((fuzz::ScratchFolder() / "written.bin").c_str());
    {
        CFile file(copy, CFile::modeCreate | CFile::modeWrite);
        FUZZ_CHECK(record.WriteToFile(file));
    }
    std::string const written = fuzz::ReadFile(fuzz::ScratchFolder() / "written.bin");
    FUZZ_CHECK(written.size() == 4 && std::memcmp(written.data(), data, 4) == 0);
    return 0;
}
