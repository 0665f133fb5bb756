// The window library's resources: the module tree's menu and its two picture strips, drawn here
// as 8-bit device-independent bitmaps (a magenta ground, a diamond body in a colour of its own
// and the picture's number as marks along the bottom).

#include "legacy/ui/AntrelUiResources.h"
#include "legacy/ui/AntrelUiTextIds.h"

#include "platform/ui/ImageResources.h"
#include "platform/ui/Menu.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using antrel_resources::PictureSize;

constexpr uint8_t kGround = 0;
constexpr uint8_t kEdgeIndex = 1;
constexpr uint8_t kMarkIndex = 2;
constexpr uint8_t kFirstBody = 3;
constexpr int kBodies = 90;

// The palette: magenta, dark edge, white marks, then one body colour per picture.
COLORREF PaletteColour(int index) {
    if (index == kGround)
        return RGB(255, 0, 255);
    if (index == kEdgeIndex)
        return RGB(30, 30, 40);
    if (index == kMarkIndex)
        return RGB(255, 255, 255);
    const int body = index - kFirstBody;
    if (body < 0 || body >= kBodies)
        return RGB(0, 0, 0);
    // The first strip in blues and greens, the second in warm colours.
    if (body < antrel_resources::ModulePictureCount)
        return RGB(40 + (body * 37) % 120, 90 + (body * 53) % 140, 120 + (body * 29) % 130);
    return RGB(200 + (body * 7) % 50, 60 + (body * 31) % 120, 20 + (body * 11) % 60);
}

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

uint8_t PixelOf(int picture, int x, int y) {
    const int centre = PictureSize / 2;
    const int distance = std::abs(x - centre) + std::abs(y - centre);
    if (distance > 10)
        return kGround;
    if (distance >= 9)
        return kEdgeIndex;
    // Seven bits of the number as marks across the lower half.
    const int bit = (x - 6) / 2;
    if (y == 17 && x >= 6 && x < 20 && (x - 6) % 2 == 0 && ((picture >> bit) & 1) != 0)
        return kMarkIndex;
    return static_cast<uint8_t>(kFirstBody + picture);
}

// An 8-bit bottom-up bitmap file of `count` pictures side by side, numbered from `first`.
std::vector<uint8_t> StripBitmap(int first, int count) {
    const int width = PictureSize * count;
    const int stride = (width + 3) & ~3;
    const uint32_t pixelOffset = 14 + 40 + 256 * 4;
    const uint32_t imageSize = static_cast<uint32_t>(stride * PictureSize);
    std::vector<uint8_t> file;
    file.push_back('B');
    file.push_back('M');
    Put32(file, pixelOffset + imageSize);
    Put32(file, 0);
    Put32(file, pixelOffset);
    Put32(file, 40);
    Put32(file, static_cast<uint32_t>(width));
    Put32(file, static_cast<uint32_t>(PictureSize));
    Put16(file, 1);
    Put16(file, 8);
    Put32(file, 0);
    Put32(file, imageSize);
    Put32(file, 2835);
    Put32(file, 2835);
    Put32(file, 256);
    Put32(file, 0);
    for (int i = 0; i < 256; ++i) {
        const COLORREF c = PaletteColour(i);
        file.push_back(GetBValue(c));
        file.push_back(GetGValue(c));
        file.push_back(GetRValue(c));
        file.push_back(0);
    }
    for (int y = PictureSize - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x)
            file.push_back(PixelOf(first + x / PictureSize, x % PictureSize, y));
        file.insert(file.end(), static_cast<size_t>(stride - width), 0);
    }
    return file;
}

struct Strip {
    std::vector<uint8_t> bytes;
    platform::ui::ImageResourceRegistration registration;
    Strip(UINT id, std::vector<uint8_t> file)
        : bytes(std::move(file)),
          registration(platform::ui::ImageResourceKind::Bitmap, id, bytes.data(), bytes.size()) {}
};

const Strip g_pictures(antrel_resources::ModulePictures, StripBitmap(0, antrel_resources::ModulePictureCount));
const Strip g_morePictures(antrel_resources::MorePictures,
                           StripBitmap(antrel_resources::ModulePictureCount, antrel_resources::MorePictureCount));

const std::vector<MenuTemplateItem> kModuleMenu{
    {MF_POPUP,
     0,
     L"Modul",
     {{MF_STRING, antrel_resources::ModuleInfoCommand, MAKEINTRESOURCEW(antrelui_text::ModuleInfo), {}}}}};
const platform::ui::MenuTemplateRegistration g_moduleMenu(antrel_resources::ModuleMenu, kModuleMenu);

}  // namespace

COLORREF antrel_resources::PictureBodyColour(int picture) { return PaletteColour(kFirstBody + picture); }
