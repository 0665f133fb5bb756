// Any bytes as a user colour-table file: read twice from a fresh table, the same table each time,
// the entries of keys it does not hold those of the standard table.
#include "spectrogram-3d/ui/DibArea.h"

#include "platform/core/MessageBox.h"
#include "platform/core/fuzz/FuzzSupport.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        platform::SetMessageBoxHook([](CString const&, CString const&, UINT) { return IDOK; });
        return true;
    }();
    (void)quiet;
    const std::filesystem::path path = fuzz::WriteFile("table.clt", data, size);
    const CString name(path.wstring().c_str());
    CDibArea::ForgetUserTableLoad();
    const bool first = CDibArea::ReadUserColourTable(name);
    const CDibArea::Table once = CDibArea::UserTable();
    CDibArea::ForgetUserTableLoad();
    FUZZ_CHECK(CDibArea::ReadUserColourTable(name) == first);
    FUZZ_CHECK(std::memcmp(&once, &CDibArea::UserTable(), sizeof once) == 0);
    if (!first)
        FUZZ_CHECK(std::memcmp(&once, &CDibArea::KindTable(CDibArea::Standard), sizeof once) == 0);
    return 0;
}
