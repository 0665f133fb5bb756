// Any bytes as a BMP file: a bitmap that reads is drawn, and written and read again with the
// same info header, colour table and pixels.
#include "spectrogram-3d/Dib.h"

#include "platform/core/MemFile.h"
#include "platform/core/MessageBox.h"
#include "platform/core/fuzz/FuzzSupport.h"
#include "platform/ui/Dc.h"

#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        platform::SetMessageBoxHook([](CString const&, CString const&, UINT) { return IDOK; });
        return true;
    }();
    (void)quiet;
    std::vector<BYTE> bytes(data, data + size);
    CMemFile input(bytes.data(), static_cast<UINT>(bytes.size()));
    CDib first;
    if (!first.ReadFromFile(input))
        return 0;
    // Drawing expands run-length codes; a small target keeps large pictures cheap.
    static CDC* const target = [] {
        auto* dc = new CDC;
        auto* bitmap = new CBitmap;
        dc->CreateCompatibleDC(nullptr);
        bitmap->CreateCompatibleBitmap(dc, 16, 16);
        dc->SelectObject(bitmap);
        return dc;
    }();
    first.DrawScaled(target, CRect(0, 0, 16, 16));
    CMemFile written;
    FUZZ_CHECK(first.WriteToFile(written));
    written.SeekToBegin();
    CDib second;
    FUZZ_CHECK(second.ReadFromFile(written));
    FUZZ_CHECK(std::memcmp(first.Header(), second.Header(), sizeof(BITMAPINFOHEADER)) == 0);
    FUZZ_CHECK(first.ColourEntries() == second.ColourEntries());
    FUZZ_CHECK(std::memcmp(first.ColourTable(), second.ColourTable(), 4 * size_t(first.ColourEntries())) == 0);
    FUZZ_CHECK(first.ImageSize() == second.ImageSize());
    FUZZ_CHECK(std::memcmp(first.Image(), second.Image(), first.ImageSize()) == 0);
    return 0;
}
