// The images of the tree windows, drawn here as XPM pictures: module icons on a magenta ground
// (the transparent colour of the strips) and the toolbars' buttons.

#include "module-framework/ui/ModuleTreeResources.h"

#include "platform/ui/Frame.h"
#include "platform/ui/ImageResources.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Colours of the module icons' bodies, taken in turn.
const char* const kBodies[] = {"#2F6DB5", "#3C9A45", "#C9792B", "#9B3FA8", "#B83A3A", "#2E9C9C",
                               "#6B6B6B", "#A89B2A", "#4B4FB0", "#7A5230", "#1F7F5F", "#C04A86"};

// A strip of `count` 25 x 25 icons: magenta ground, a framed body and the icon's number as a
// pattern of dots, so neighbouring icons differ.
std::string IconStripXpm(int count, int firstNumber) {
    // Three fixed colours and twelve body colours, one character per pixel. For 81 icons the
    // header line reads "2025 25 15 1".
    const int size = nodara_resources::ModuleIconSize;
    const int width = size * count;
    std::string xpm = "/* XPM */\nstatic char* strip[] = {\n\"" + std::to_string(width) + " " + std::to_string(size) +
                      " " + std::to_string(3 + 12) + " 1\",\n";
    xpm += "\"m c #FF00FF\",\n\"k c #202020\",\n\"w c #FFFFFF\",\n";
    for (int i = 0; i < 12; ++i)
        xpm += std::string("\"") + static_cast<char>('a' + i) + " c " + kBodies[i] + "\",\n";
    // An XPM picture lists whole pixel rows, so the row loop is the outer one and each row runs
    // through all icons of the strip before the next row begins.
    for (int y = 0; y < size; ++y) {
        std::string row;
        row.reserve(static_cast<size_t>(width));
        for (int icon = 0; icon < count; ++icon) {
            // Numbering continues across strips: with firstNumber 81 the first icon of the second
            // strip draws the dots of 81, not of 0.
            const int number = firstNumber + icon;
            const char body = static_cast<char>('a' + number % 12);
            for (int x = 0; x < size; ++x) {
                // Columns and rows 3 to 21 make a body of 19 x 19 pixels, which leaves three
                // pixels of ground on all four sides of the 25 x 25 cell.
                const bool inside = x >= 3 && x <= 21 && y >= 3 && y <= 21;
                const bool edge = inside && (x == 3 || x == 21 || y == 3 || y == 21);
                // Seven bits of the number as dots in a row across the middle.
                const int bit = (x - 5) / 2;
                // The lowest bit is the leftmost dot. Number 5 (binary 101) sets dots at x = 5 and
                // x = 9, three pixels high. Seven bits reach 127, enough for the highest icon
                // number, 95. The range test on x has to stay in front of the shift, because left
                // of x = 5 the bit index can be negative and such a shift is undefined.
                const bool dot =
                    y >= 11 && y <= 13 && x >= 5 && x < 19 && (x - 5) % 2 == 0 && ((number >> bit) & 1) != 0;
                // The order of the tests decides what covers what: ground first, then the frame,
                // then the dots, and the body colour for whatever is left.
                row += !inside ? 'm' : edge ? 'k' : dot ? 'w' : body;
            }
        }
        xpm += "\"" + row + (y == size - 1 ? "\"\n" : "\",\n");
    }
    xpm += "};\n";
    return xpm;
}

// Four 16 x 16 button images from 16-character rows each; '.' is the ground.
std::string ButtonStripXpm(const std::vector<std::vector<const char*>>& images, const char* ink) {
    // The width follows from the number of pictures: four of them give "64 16 2 1".
    std::string xpm = "/* XPM */\nstatic char* buttons[] = {\n\"" + std::to_string(16 * images.size()) +
                      " 16 2 1\",\n\". c #C0C0C0\",\n";
    xpm += std::string("\"# c ") + ink + "\",\n";
    for (int y = 0; y < 16; ++y) {
        std::string row;
        // Row y of every picture is joined into one pixel row. Each picture therefore needs 16
        // rows of exactly 16 characters: a missing row would be read past the end of the vector,
        // and a shorter one would make the line disagree with the width in the header.
        for (const auto& image : images)
            row += image[static_cast<size_t>(y)];
        xpm += "\"" + row + (y == 15 ? "\"\n" : "\",\n");
    }
    xpm += "};\n";
    return xpm;
}

// These pictures must stay above the g_ objects that use them. Objects of one source file are
// constructed in the order of their definition, and the strips are put together while those
// objects are being constructed.
const std::vector<const char*> kHome = {"................", ".......##.......", "......####......", ".....######.....",
                                        "....########....", "...##########...", "..############..", "....########....",
                                        "....##....##....", "....##....##....", "....##....##....", "....##....##....",
                                        "....########....", "................", "................", "................"};
const std::vector<const char*> kRebuild = {
    "................", ".....######.....", "...##......##...", "..#..........#..",
    "..#...........#.", ".#.............#", ".#..........####", ".#...........###",
    ".#............#.", "..#.............", "..#..........#..", "...##......##...",
    ".....######.....", "................", "................", "................"};
const std::vector<const char*> kStar = {"................", ".......##.......", ".......##.......", "......####......",
                                        "######....######", ".##############.", "...##########...", "....########....",
                                        "....########....", "...####..####...", "...###....###...", "..##........##..",
                                        "................", "................", "................", "................"};
const std::vector<const char*> kLanguage = {
    "................", "..###...........", ".#...#..........", ".#####..........",
    ".#...#..........", ".#...#..........", "................", ".......####.....",
    ".......#...#....", ".......####.....", ".......#...#....", ".......####.....",
    "................", "..#####.........", "................", "................"};
const std::vector<const char*> kUp = {"................", ".......##.......", "......####......", ".....######.....",
                                      "....########....", "...##########...", ".......##.......", ".......##.......",
                                      ".......##.......", ".......##.......", ".......##.......", ".......##.......",
                                      "................", "................", "................", "................"};
const std::vector<const char*> kDown = {"................", ".......##.......", ".......##.......", ".......##.......",
                                        ".......##.......", ".......##.......", ".......##.......", "...##########...",
                                        "....########....", ".....######.....", "......####......", ".......##.......",
                                        "................", "................", "................", "................"};
const std::vector<const char*> kCross = {
    "................", "..##........##..", "...##......##...", "....##....##....",
    ".....##..##.....", "......####......", ".......##.......", "......####......",
    ".....##..##.....", "....##....##....", "...##......##...", "..##........##..",
    "................", "................", "................", "................"};

// Keeps the text of a picture together with its registration. The member order matters: xpm is
// initialised first, because the registration's constructor is given the address and the length of
// its characters. Swapping the two members would hand over a string that does not exist yet.
struct Image {
    std::string xpm;
    platform::ui::ImageResourceRegistration registration;
    Image(UINT id, std::string text)
        : xpm(std::move(text)), registration(platform::ui::ImageResourceKind::Bitmap, id, xpm.data(), xpm.size()) {}
};

// Icons 0 to 80.
const Image g_icons(nodara_resources::ModuleIcons, IconStripXpm(81, 0));
// Icons 81 to 95, which completes the 96 of ModuleIconCount. CModuleIconList::Build appends this
// strip behind the first one, so the number drawn on an icon is also its index in the image list.
const Image g_moreIcons(nodara_resources::MoreModuleIcons, IconStripXpm(15, 81));
// The pictures stand in the same order as the commands of kTreeToolBar: house for reset, circle
// for rebuild, star for adding a favourite, letters for the neutral language. A button that is
// added or moved there needs the same change here and in the hot strip, which repeats the pictures
// in another ink.
const Image g_treeButtons(nodara_resources::TreeToolBarImages,
                          ButtonStripXpm({kHome, kRebuild, kStar, kLanguage}, "#204080"));
const Image g_treeHotButtons(nodara_resources::TreeToolBarHotImages,
                             ButtonStripXpm({kHome, kRebuild, kStar, kLanguage}, "#D06010"));
// Same pairing with kFavouritesToolBar: up, down, cross for removing a favourite, letters for the
// neutral language.
const Image g_favouriteButtons(nodara_resources::FavouritesToolBarImages,
                               ButtonStripXpm({kUp, kDown, kCross, kLanguage}, "#204080"));
const Image g_favouriteHotButtons(nodara_resources::FavouritesToolBarHotImages,
                                  ButtonStripXpm({kUp, kDown, kCross, kLanguage}, "#D06010"));

// The two sizes are the width and height of one button picture and have to match the 16 x 16 cells
// that ButtonStripXpm writes.
const ToolBarTemplate kTreeToolBar{16,
                                   16,
                                   {nodara_commands::SystreeReset, nodara_commands::SystreeRebuild,
                                    nodara_commands::SystreeAddFavorite, nodara_commands::SystreeNeutralLang}};
const ToolBarTemplate kFavouritesToolBar{16,
                                         16,
                                         {nodara_commands::MoveUp, nodara_commands::MoveDown,
                                          nodara_commands::RemoveFavorite, nodara_commands::NeutralLang}};
// Registered during static initialisation under the id that CModuleTreePane::OnCreate later hands
// to CModuleTreeToolbar::CreateFor. The templates are defined above, so they are complete when
// they are registered.
const platform::ui::ToolBarTemplateRegistration g_treeToolBar(nodara_resources::TreeToolBar, kTreeToolBar);
const platform::ui::ToolBarTemplateRegistration g_favouritesToolBar(nodara_resources::FavouritesToolBar,
                                                                    kFavouritesToolBar);

}  // namespace
