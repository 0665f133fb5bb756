// Any bytes as a BMP file: a bitmap that reads is drawn, and written and read again with the
// same info header, colour table and pixels; read into a DIB section, the same bytes give the
// same bitmap when it is uncompressed and are refused otherwise.
#include "spectrogram-3d/ui/Dib.h"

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
    // Drawing expands run-length codes; a small target keeps large pictures cheap.
    static CDC* const target = [] {
        auto* dc = new CDC;
        auto* bitmap = new CBitmap;
        dc->CreateCompatibleDC(nullptr);
        bitmap->CreateCompatibleBitmap(dc, 16, 16);
        dc->SelectObject(bitmap);
        return dc;
    }();
    CMemFile input(bytes.data(), static_cast<UINT>(bytes.size()));
    CDib first;
    bool const read = first.ReadFromFile(input);
    CMemFile again(bytes.data(), static_cast<UINT>(bytes.size()));
    CDib section;
    bool const inSection = section.ReadIntoSection(again, target);
    if (!read) {
        FUZZ_CHECK(!inSection);
        return 0;
    }
    // A section holds uncompressed pictures of one plane and a bit count the platform draws,
    // of at most 2^26 pixels.
    BITMAPINFOHEADER const& header = *first.Header();
    bool const fits =
        static_cast<unsigned long long>(header.biWidth) * static_cast<unsigned long long>(header.biHeight) <=
        (1ull << 26);
    WORD const bits = header.biBitCount;
    bool const drawable =
        header.biPlanes == 1 && (bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32);
    FUZZ_CHECK(inSection == (header.biCompression == BI_RGB && fits && drawable));
    if (inSection) {
        FUZZ_CHECK(std::memcmp(first.Header(), section.Header(), sizeof(BITMAPINFOHEADER)) == 0);
        FUZZ_CHECK(section.ImageSize() <= first.ImageSize());
        FUZZ_CHECK(std::memcmp(first.Image(), section.Image(), section.ImageSize()) == 0);
        section.DrawScaled(target, CRect(0, 0, 16, 16));
    }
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
