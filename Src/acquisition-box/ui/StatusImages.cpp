// The status windows' images.

#include "acquisition-box/ui/StatusImages.h"

#include "acquisition-box/ui/FenwickUiLibrary.h"

#include "Fundrel/LibMgr.h"

#include "platform/ui/GdiClasses.h"
#include "platform/ui/ImageResources.h"

#include <string>

namespace fenwickui {

namespace {

// A ball per coloured image: its colour and a darker rim.
std::string StatusImagesXpm() {
    // A pair of XPM colour characters; a blank stands for white, which later becomes transparent.
    struct Ball {
        char fill;
        char rim;
    };
    // The position is the image number the lists use, so the order is fixed: 2 is the green ball.
    // Blank entries fill the strip up to eight images.
    Ball const balls[kStatusImages] = {{' ', ' '}, {'g', 'G'}, {'o', 'O'}, {'r', 'R'},
                                       {'a', 'A'}, {' ', ' '}, {' ', ' '}, {' ', ' '}};
    // The header gives width, height, colours and characters per pixel: 15 * 8 = 120, 15, 9 and 1.
    // The 9 must match the number of colour lines.
    std::string xpm = "/* XPM */\nstatic char *status[] = {\n\"" + std::to_string(kStatusImageSize * kStatusImages) +
                      " " + std::to_string(kStatusImageSize) +
                      " 9 1\",\n\"  c #FFFFFF\",\n\"g c #B4B4B4\",\n\"G c #787878\",\n\"o c #20C020\",\n"
                      "\"O c #108010\",\n\"r c #E02020\",\n\"R c #901010\",\n\"a c #F0B000\",\n\"A c #A07000\",\n";
    for (int y = 0; y < kStatusImageSize; ++y) {
        std::string row;
        for (Ball const& ball : balls)
            for (int x = 0; x < kStatusImageSize; ++x) {
                // The centre is pixel 7 of 0 to 14. A squared distance of 37 lies outside, 36 is
                // rim and 29 is fill.
                int const dx = x - 7;
                int const dy = y - 7;
                int const d = dx * dx + dy * dy;
                row += d > 36 ? ' ' : d >= 30 ? ball.rim : ball.fill;
            }
        xpm += "\"" + row + "\"" + (y + 1 < kStatusImageSize ? ",\n" : "\n");
    }
    return xpm + "};\n";
}

// Defined ahead of the registration, which takes a pointer to its characters.
std::string const g_statusXpm = StatusImagesXpm();
const platform::ui::ImageResourceRegistration g_statusImages(platform::ui::ImageResourceKind::Bitmap, kStatusBitmap,
                                                             g_statusXpm.data(), g_statusXpm.size());

}  // namespace

// Can be called again for the same list; an earlier one is deleted first.
bool MakeStatusImages(CImageList& images) {
    if (images.GetSafeHandle() != nullptr)
        images.DeleteImageList();
    // The bitmap is looked up in this library's resources while this object lives.
    CSwitchResourceDefault resources(FenwickUiDLL.hModule);
    if (!images.Create(kStatusBitmap, kStatusImageSize, 0, RGB(255, 255, 255)))
        return false;
    images.SetBkColor(GetSysColor(COLOR_WINDOW));
    return true;
}

}  // namespace fenwickui
