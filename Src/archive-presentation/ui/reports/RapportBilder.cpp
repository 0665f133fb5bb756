#include "archive-presentation/ui/reports/RapportBilder.h"

#include "archive-presentation/ui/PellionUiLibrary.h"

#include "platform/core/Resources.h"
#include "platform/ui/ImageResources.h"
#include "platform/ui/Window.h"

#include <string>

namespace {

struct Bild {
    char farbe;
    char const* zeilen[12];
};

// '#' takes the picture's colour, 'K' is dark, '.' white (the mask).
const Bild kBilder[rapportbilder::kAnzahl] = {
    {'k',
     {"............", "....####....", "...#....#...", "..#..##..#..", "..#.####.#..", "..#.####.#..", "..#..##..#..",
      "...#....#...", "....####....", "............", "............", "............"}},
    {'b',
     {"............", "...######...", "..#......#..", "..########..", "..#......#..", "..########..", "..#......#..",
      "..########..", "..#......#..", "...######...", "............", "............"}},
    {'g',
     {"............", ".KKKKKKKKK..", ".K#######K..", ".K#.....#K..", ".K#.....#K..", ".K#######K..", ".K#.#.#.#K..",
      ".K#######K..", ".KKKKKKKKK..", "............", "............", "............"}},
    {'o',
     {"............", ".K..........", ".K.......#..", ".K......#...", ".K..#..#....", ".K.#.##.....", ".K#.........",
      ".K..........", ".KKKKKKKKKK.", "............", "............", "............"}},
    {'t',
     {"............", ".##.######..", "............", ".##.######..", "............", ".##.######..", "............",
      ".##.######..", "............", "............", "............", "............"}},
    {'y',
     {"............", ".##########.", ".#KKKKKKKK#.", ".##########.", "..#......#..", "..#.####.#..", "..#......#..",
      "..#......#..", "..########..", "............", "............", "............"}},
    {'k',
     {"............", ".#########..", ".#.......#..", ".#.KKKKK.#..", ".#.......#..", ".#.KKK...#..", ".#########..",
      "...##.......", "...#........", "............", "............", "............"}},
    {'b',
     {"............", "............", "....####....", "..##....##..", ".#...KK...#.", "#...KKKK...#", ".#...KK...#.",
      "..##....##..", "....####....", "............", "............", "............"}},
    {'g',
     {"............", "......#.....", "......##....", "......###...", ".#########..", ".##########.", ".#########..",
      "......###...", "......##....", "......#.....", "............", "............"}},
    {'p',
     {"............", ".....#......", "....###.....", "...##.##....", "..##...##...", ".##.....##..", "..##...##...",
      "...##.##....", "....###.....", ".....#......", "............", "............"}},
    {'r',
     {"............", "............", "..########..", "..########..", "............", "............", "..########..",
      "..########..", "............", "............", "............", "............"}},
    {'r',
     {"............", "...#........", "..##........", ".#########..", "..##.....#..", "...#.....#..", ".........#..",
      ".........#..", "..#######...", "............", "............", "............"}},
};

std::string BilderXpm() {
    std::string xpm = "/* XPM */\nstatic char* rapportbilder[] = {\n\"144 12 10 1\",\n\". c #FFFFFF\",\n"
                      "\"K c #202020\",\n\"k c #607080\",\n\"b c #2060C0\",\n\"g c #30A050\",\n\"o c #E07020\",\n"
                      "\"t c #20A0A0\",\n\"y c #B08010\",\n\"p c #8040A0\",\n\"r c #C02020\",\n";
    for (int y = 0; y < rapportbilder::kGroesse; ++y) {
        std::string zeile;
        for (Bild const& bild : kBilder)
            for (int x = 0; x < rapportbilder::kGroesse; ++x) {
                char const c = bild.zeilen[y][x];
                zeile += c == '#' ? bild.farbe : c;
            }
        xpm += "\"" + zeile + (y == rapportbilder::kGroesse - 1 ? "\"\n" : "\",\n");
    }
    return xpm + "};\n";
}

std::string const g_bilderXpm = BilderXpm();
const platform::ui::ImageResourceRegistration
    g_bilder(platform::ui::ImageResourceKind::Bitmap, rapportbilder::kBitmapId, g_bilderXpm.data(), g_bilderXpm.size());

}  // namespace

namespace rapportbilder {

void Laden(CImageList& liste) {
    if (liste.GetSafeHandle() != nullptr)
        return;
    HINSTANCE const vorher = AfxGetResourceHandle();
    AfxSetResourceHandle(PellionUiDLL.hResource);
    liste.Create(kBitmapId, kGroesse, 0, RGB(255, 255, 255));
    liste.SetBkColor(::GetSysColor(COLOR_WINDOW));
    AfxSetResourceHandle(vorher);
}

CString UiText(UINT id) { return PellionUiText(id); }

}  // namespace rapportbilder
