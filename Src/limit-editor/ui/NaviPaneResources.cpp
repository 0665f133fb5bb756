// Pictures of the navigation pane and the measurements pane, drawn here: the tree's strip of 16-pixel images (bitmaps 175
// and 176, magenta ground) and the tool bar's six buttons (bitmaps 169 and 170) with its
// template 169.

#include "limit-editor/ui/MeasurementsPane.h"
#include "limit-editor/ui/NaviPane.h"

#include "platform/ui/ImageResources.h"
#include "platform/ui/Menu.h"
#include "platform/ui/ToolBarTemplate.h"

#include <string>
#include <vector>

namespace {

using Glyph = std::vector<const char*>;

// The tree's images in the strip's order: 0 empty, 1 root, 2 group, 3 instrument, 4 polygon,
// 5 type, 6 mode/location/parameter, 7 spare, 8 value, 9 overlay 1, 10 missing value,
// 11 overlay 2, 12 overlay 3, 13 bench/type/mode of the specific branch. The clavis panes mark
// their rows with image 4 of the same strip.
const std::vector<Glyph> kTreeGlyphs = {
    {"................", "................", "................", "................", "................",
     "................", "................", "................", "................", "................",
     "................", "................", "................", "................", "................",
     "................"},
    {"................", ".##############.", ".#aaaaaaaaaaaa#.", ".#a##########a#.", ".#a#aaaaaaaa#a#.",
     ".#a#aaaaaaaa#a#.", ".#a##########a#.", ".#aaaaaaaaaaaa#.", ".#a##########a#.", ".#a#aaaaaaaa#a#.",
     ".#a#aaaaaaaa#a#.", ".#a##########a#.", ".#aaaaaaaaaaaa#.", ".##############.", "................",
     "................"},
    {"................", "................", ".#####..........", ".#bbbb#.........", ".#bbbbb#######..",
     ".#bbbbbbbbbbbb#.", ".#bbbbbbbbbbbb#.", ".#bbbbbbbbbbbb#.", ".#bbbbbbbbbbbb#.", ".#bbbbbbbbbbbb#.",
     ".#bbbbbbbbbbbb#.", ".#bbbbbbbbbbbb#.", ".##############.", "................", "................",
     "................"},
    {"................", "......####......", ".....#cccc#.....", "....#cccccc#....", "....#cc##cc#....",
     "....#cc##cc#....", "....#cccccc#....", ".....#cccc#.....", "......#cc#......", "......#cc#......",
     "......#cc#......", "......#cc#......", ".....######.....", "....########....", "................",
     "................"},
    {"................", "#...............", "#...............", "#.........d.....", "#........d.d....",
     "#.......d...d...", "#......d.....d..", "#.d...d.......d.", "#d.d.d..........", "#...d...........",
     "#...............", "#...............", "#...............", "################", "................",
     "................"},
    {"................", "................", "..############..", "..#eeeeeeeeee#..", "..#eeeeeeeeee#..",
     "..#ee######ee#..", "..#eeeee#eeee#..", "..#eeeee#eeee#..", "..#eeeee#eeee#..", "..#eeeee#eeee#..",
     "..#eeeeeeeeee#..", "..#eeeeeeeeee#..", "..############..", "................", "................",
     "................"},
    {"................", "................", "................", "....########....", "...#ffffffff#...",
     "..#ffffffffff#..", "..#ff######ff#..", "..#ffffffffff#..", "..#ff######ff#..", "..#ffffffffff#..",
     "...#ffffffff#...", "....########....", "................", "................", "................",
     "................"},
    {"................", "................", "................", "................", "......####......",
     ".....#gggg#.....", "....#gggggg#....", "....#gggggg#....", "....#gggggg#....", ".....#gggg#.....",
     "......####......", "................", "................", "................", "................",
     "................"},
    {"................", "................", "................", "................", "................",
     "................", "......####......", "......#hh#......", "......#hh#......", "......####......",
     "................", "................", "................", "................", "................",
     "................"},
    {"................", "................", "................", "................", "................",
     "................", "................", "................", "................", "................",
     "..........iiiii.", "..........iiiii.", "..........iiiii.", "..........iiiii.", "..........iiiii.",
     "................"},
    {"................", "................", "................", "................", "......#..#......",
     ".......##.......", ".......##.......", "......#..#......", "................", "................",
     "................", "................", "................", "................", "................",
     "................"},
    {"................", "................", "................", "................", "................",
     "................", "................", "................", "................", "...........#....",
     "..........#j#...", ".........#jjj#..", "........#jjjjj#.", "........#######.", "................",
     "................"},
    {"................", "................", "................", "................", "................",
     "................", "................", "................", "................", "..........k...k.",
     "...........k.k..", "............k...", "...........k.k..", "..........k...k.", "................",
     "................"},
    {"................", "................", "...##########...", "...#llllllll#...", "...#l######l#...",
     "...#llllllll#...", "...#l######l#...", "...#llllllll#...", "...#l######l#...", "...#llllllll#...",
     "...#l######l#...", "...#llllllll#...", "...##########...", "................", "................",
     "................"}};

// Colour table in XPM source form, pasted as it stands between the header and the pixel rows by
// Strip. Each entry is one quoted string: the pixel character, " c " and its colour, and each ends
// in a comma and a newline because rows follow. There are 14 entries, the dot, the hash and a to
// l, which is the number g_tree and g_treeStrip pass on. A new letter in kTreeGlyphs needs an
// entry here and a higher number in both calls.
const char* const kTreeColours = "\". c #FF00FF\",\n\"# c #202020\",\n\"a c #3A6EA5\",\n\"b c #E8C04A\",\n"
                                 "\"c c #5C8A3A\",\n\"d c #C03030\",\n\"e c #7A4FA0\",\n\"f c #2E9C9C\",\n"
                                 "\"g c #909090\",\n\"h c #404040\",\n\"i c #F0A000\",\n\"j c #E05000\",\n"
                                 "\"k c #D00000\",\n\"l c #2F6DB5\",\n";

// Joins 16 by 16 pictures side by side into one bitmap, written as the text of an XPM source file.
// The position in the vector becomes the image index, so picture n covers the columns 16n to
// 16n+15. The colours must be finished XPM entries with their trailing commas, and colourCount
// must equal their number; neither is checked here.
std::string Strip(const std::vector<Glyph>& glyphs, const char* colours, int colourCount) {
    // The header holds width, height, number of colours and characters per pixel. For the 14 tree
    // pictures with 14 colours it reads "224 16 14 1", for the six tool bar buttons with two
    // colours "96 16 2 1". The width follows from the vector, so adding a picture needs no change
    // here.
    std::string xpm = "/* XPM */\nstatic char* strip[] = {\n\"" + std::to_string(16 * glyphs.size()) + " 16 " +
                      std::to_string(colourCount) + " 1\",\n" + colours;
    // XPM stores whole pixel rows, so the outer loop runs over the rows and the inner one over the
    // pictures. The 16 is fixed and the index unchecked: a glyph with fewer than 16 strings would
    // be read past its end.
    for (size_t y = 0; y < 16; ++y) {
        std::string row;
        // Takes the same row from each picture in turn. Each string must be exactly 16 characters
        // long; a shorter or longer one would shift all the pictures to its right in this row and
        // make the row differ from the width in the header. In the tree strip, row 13 of picture
        // 4, the base line of the polygon axes, lands in columns 64 to 79.
        for (const Glyph& glyph : glyphs)
            row += glyph[y];
        // Rows are separated by commas as in a C array, so row 15, the last, ends without one.
        xpm += "\"" + row + (y == 15 ? "\"\n" : "\",\n");
    }
    // Closes the array opened in the header text.
    return xpm + "};\n";
}

// The buttons: properties, edit, new, duplicate, delete, use as reference.
const std::vector<Glyph> kButtonGlyphs = {
    {"................", "..##########....", "..#........#....", "..#.####...#....", "..#........#....",
     "..#.######.#....", "..#........#....", "..#.#####..#....", "..#........#....", "..#.######.#....",
     "..#........#....", "..##########....", "................", "................", "................",
     "................"},
    {"................", "...........##...", "..........####..", ".........####...", "........####....",
     ".......####.....", "......####......", ".....####.......", "....####........", "....###.........",
     "....##..........", "................", "................", "................", "................",
     "................"},
    {"................", ".......##.......", ".......##.......", ".......##.......", ".......##.......",
     ".......##.......", ".##############.", ".##############.", ".......##.......", ".......##.......",
     ".......##.......", ".......##.......", ".......##.......", "................", "................",
     "................"},
    {"................", ".#######........", ".#.....#........", ".#.....#........", ".#...#######....",
     ".#...#.....#....", ".#####.....#....", ".....#.....#....", ".....#.....#....", ".....#######....",
     "................", "................", "................", "................", "................",
     "................"},
    {"................", "..##........##..", "...##......##...", "....##....##....", ".....##..##.....",
     "......####......", ".......##.......", "......####......", ".....##..##.....", "....##....##....",
     "...##......##...", "..##........##..", "................", "................", "................",
     "................"},
    {"................", "................", "...##########...", "..#..........#..", ".#....####....#.",
     ".#...#....#...#.", ".#...#....#...#.", ".#....####....#.", "..#..........#..", "...##########...",
     "................", "................", "................", "................", "................",
     "................"}};

// Text of the navigation tool bar's strip in one ink colour. The glyphs use just the dot and the
// hash, so the same drawings give both the normal and the high-colour bitmap by changing the ink.
// The ink is an XPM colour such as "#204080"; one equal to the ground's #C0C0C0 would make the
// drawing vanish.
std::string ButtonStrip(const char* ink) {
    // Kept in a named string because Strip takes a plain pointer, which must stay valid until the
    // text is built.
    const std::string colours = std::string("\". c #C0C0C0\",\n\"# c ") + ink + "\",\n";
    // The 2 counts the entries of the colour text above, ground and ink, not the pictures.
    return Strip(kButtonGlyphs, colours.c_str(), 2);
}

// Ties the text of a bitmap to its registration under a resource id, so that a namespace-level
// constant is enough to provide the bitmap. Constructing the object registers it, destroying it
// ends the registration.
struct Image {
    // Must stay declared before the registration. Members are initialised in order of declaration,
    // so the text is complete when its address is handed over, and they are destroyed in reverse,
    // so the text outlives the registration.
    std::string xpm;
    platform::ui::ImageResourceRegistration registration;
    // Takes the text by value and moves it into the member, then registers the member's buffer,
    // not the parameter's, which is gone after the call. The length leaves out the terminating
    // null. The constructor is not explicit because g_sortImages builds its elements from bare
    // braces.
    Image(UINT id, std::string text)
        : xpm(std::move(text)), registration(platform::ui::ImageResourceKind::Bitmap, id, xpm.data(), xpm.size()) {}
};

// Must stay below kTreeGlyphs and kTreeColours: objects of one source file are initialised in the
// order they are written, and Strip already reads both here, at start-up. The 14 is the number of
// colours; that there are also 14 pictures is a coincidence, so a further picture alone leaves it
// unchanged.
const Image g_tree(CNaviPane::TreeBitmap, Strip(kTreeGlyphs, kTreeColours, 14));
// The same picture under the second id, with a text of its own. Both calls have to change
// together, or the two bitmaps differ.
const Image g_treeStrip(CNaviPane::TreeBitmapStrip, Strip(kTreeGlyphs, kTreeColours, 14));
// The two button bitmaps share the glyphs and so the order of the buttons; they differ in the ink
// alone.
const Image g_buttons(CNaviPane::ToolBarId, ButtonStrip("#204080"));
const Image g_hiColourButtons(CNaviPane::ToolBarHiColourId, ButtonStrip("#1060C0"));

// The commands stand in the order of kButtonGlyphs, which is what pairs a button with its picture:
// CmdNewObject is third here and the plus sign is the third glyph, columns 32 to 47 of the strip.
// Moving or adding a command needs the same change in the glyphs. The two 16s match the picture
// size Strip produces. CmdCopyFromReference has no button and is offered in the context menu.
const ToolBarTemplate kToolBar{16,
                               16,
                               {CNaviPane::CmdProperties, CNaviPane::CmdEditObject, CNaviPane::CmdNewObject,
                                CNaviPane::CmdDuplicateObject, CNaviPane::CmdDeleteObject,
                                CNaviPane::CmdUseAsReference}};
// Uses the same number as the normal button bitmap, as Windows resources do for a tool bar and its
// picture; the two are told apart by their kind. kToolBar has to be defined above, as it is read
// during start-up.
const platform::ui::ToolBarTemplateRegistration g_toolBar(CNaviPane::ToolBarId, kToolBar);

// The context menu, its texts from the string table in the interface language.
const wchar_t* NaviMenuText(unsigned id) { return MAKEINTRESOURCEW(id); }
// One top-level popup holds the entries, since Windows shows a context menu from a popup, not from
// a menu bar. The texts are string-table ids packed into pointers, so they must not be read as
// characters; 1740 is the popup's title and 1741 to 1747 follow the entries from top to bottom.
// The command ids are those of the tool bar, plus CmdCopyFromReference. The separator carries
// neither a command nor a text.
const platform::ui::MenuTemplateRegistration
    g_contextMenu(CNaviPane::ContextMenuId, {{MF_POPUP,
                                              0,
                                              NaviMenuText(1740),
                                              {{MF_STRING, CNaviPane::CmdProperties, NaviMenuText(1741), {}},
                                               {MF_STRING, CNaviPane::CmdEditObject, NaviMenuText(1742), {}},
                                               {MF_STRING, CNaviPane::CmdUseAsReference, NaviMenuText(1743), {}},
                                               {MF_STRING, CNaviPane::CmdCopyFromReference, NaviMenuText(1744), {}},
                                               {MF_SEPARATOR, 0, nullptr, {}},
                                               {MF_STRING, CNaviPane::CmdNewObject, NaviMenuText(1745), {}},
                                               {MF_STRING, CNaviPane::CmdDuplicateObject, NaviMenuText(1746), {}},
                                               {MF_STRING, CNaviPane::CmdDeleteObject, NaviMenuText(1747), {}}}}});

// The measurements pane: tool bar 171 (sort button, load archive, query, unload), its images
// 171 and 172 in the template's order, the sort commands' images (bitmaps of their ids) and
// menu 173.
const std::vector<Glyph> kSortGlyphs = {
    // 145 group by type: two groups of rows
    {"................", ".######.........", ".#....#.........", ".######.........", "...#####.#####..",
     "...#####.#####..", "................", ".######.........", ".#....#.........", ".######.........",
     "...#####.#####..", "...#####.#####..", "................", "................", "................",
     "................"},
    // 146 alphabetically: A over Z beside an arrow
    {"................", "...##.......#...", "..#..#......#...", "..####......#...", "..#..#......#...",
     "..#..#......#...", "............#...", "..####......#...", ".....#......#...", "....#.....#####.",
     "...#.......###..", "..####......#...", "................", "................", "................",
     "................"},
    // 147 by type: a tag
    {"................", "................", ".########.......", ".#.......#......", ".#.##......#....",
     ".#.##.......#...", ".#...........#..", ".#...........#..", ".#.........#....", ".#........#.....",
     ".#.......#......", ".########.......", "................", "................", "................",
     "................"},
    // 148 by access: a clock
    {"................", ".....######.....", "....#......#....", "...#...#....#...", "..#....#.....#..",
     "..#....#.....#..", "..#....####..#..", "..#..........#..", "..#..........#..", "...#........#...",
     "....#......#....", ".....######.....", "................", "................", "................",
     "................"}};
// In the order of kMeasurementToolBar, which pairs each picture with its button. The first one is
// copied from kSortGlyphs, so that vector must be defined earlier, and a change to its first
// drawing shows both on the sort button and on the group-by-type command.
const std::vector<Glyph> kMeasurementButtonGlyphs = {
    kSortGlyphs[0],
    // 143 load archive: an open folder
    {"................", "................", ".####...........", ".#..#######.....", ".#.........#....",
     ".#...########...", ".#..#.......#...", ".#.#.......#....", ".##.......#.....", ".#########......",
     "................", "................", "................", "................", "................",
     "................"},
    // 32811 query the result database: a cylinder
    {"................", "....########....", "..##........##..", "..#.########.#..", "..#..........#..",
     "..#..........#..", "..#.########.#..", "..#..........#..", "..#..........#..", "..##........##..",
     "....########....", "................", "................", "................", "................",
     "................"},
    // 32827 unload: a cross
    {"................", "..##........##..", "...##......##...", "....##....##....", ".....##..##.....",
     "......####......", ".......##.......", "......####......", ".....##..##.....", "....##....##....",
     "...##......##...", "..##........##..", "................", "................", "................",
     "................"}};

// Like ButtonStrip, but with the glyphs as a parameter, because it makes both the tool bar's strip
// of four pictures, 64 pixels wide, and the single 16-pixel images of the sort commands.
std::string MeasurementStrip(const std::vector<Glyph>& glyphs, const char* ink) {
    // The ground is pure red here, not the grey of the navigation buttons, so the two kinds of
    // strip cannot share one mask colour. An ink of #FF0000 could not be told from the ground.
    const std::string colours = std::string("\". c #FF0000\",\n\"# c ") + ink + "\",\n";
    return Strip(glyphs, colours.c_str(), 2);
}

// The normal and the high-colour strip come from the same glyphs, so a picture added for a new
// button appears in both.
const Image g_measurementButtons(CMeasurementsPane::ToolBarId, MeasurementStrip(kMeasurementButtonGlyphs, "#204080"));
const Image g_measurementHiColourButtons(CMeasurementsPane::ToolBarHiColourId,
                                         MeasurementStrip(kMeasurementButtonGlyphs, "#1060C0"));
// One bitmap per sort command, registered under the command's own id. The inner braces make a
// vector with a single glyph, giving the header "16 16 2 1". The index picks the drawing, so the
// order of kSortGlyphs matters: 0 group by type, 1 alphabetical, 2 by type, 3 by access.
const Image g_sortImages[] = {{CMeasurementsPane::CmdGroupByType, MeasurementStrip({kSortGlyphs[0]}, "#204080")},
                              {CMeasurementsPane::CmdSortAlphabetically, MeasurementStrip({kSortGlyphs[1]}, "#204080")},
                              {CMeasurementsPane::CmdSortByType, MeasurementStrip({kSortGlyphs[2]}, "#204080")},
                              {CMeasurementsPane::CmdSortByAccess, MeasurementStrip({kSortGlyphs[3]}, "#204080")}};
// Four commands for the four pictures of kMeasurementButtonGlyphs, matched by position:
// CmdQueryResultDb is third and gets the cylinder in columns 32 to 47. A command inserted here
// without its picture would shift the pictures of the buttons after it.
const ToolBarTemplate kMeasurementToolBar{16,
                                          16,
                                          {CMeasurementsPane::CmdSortButton, CMeasurementsPane::CmdLoadArchive,
                                           CMeasurementsPane::CmdQueryResultDb, CMeasurementsPane::CmdUnloadArchives}};
const platform::ui::ToolBarTemplateRegistration g_measurementToolBar(CMeasurementsPane::ToolBarId, kMeasurementToolBar);
// The entries stand in another order than kSortGlyphs, which does no harm because the images are
// registered by command id, not by position. The texts are literals, unlike the string-table ids
// of g_contextMenu. The ampersands mark the access keys S, T, E and Y; a new entry needs a letter
// not yet taken, as a shared one no longer picks an entry directly.
const platform::ui::MenuTemplateRegistration
    g_sortMenu(CMeasurementsPane::SortMenuId,
               {{MF_POPUP,
                 0,
                 L"Sorting",
                 {{MF_STRING, CMeasurementsPane::CmdSortAlphabetically, L"&Sort Alphabeticaly", {}},
                  {MF_STRING, CMeasurementsPane::CmdSortByType, L"Sort by &Type", {}},
                  {MF_STRING, CMeasurementsPane::CmdSortByAccess, L"Sort by Acc&ess", {}},
                  {MF_STRING, CMeasurementsPane::CmdGroupByType, L"Group by t&ype", {}}}}});

}  // namespace
