// The pictures of the picture buttons, made as XPM images when the library loads: lines of text
// flush left, flush right, centred or following the orientation, standing bars, a plus, a cross,
// the lines of a box, a scale with finer ticks, a padlock and double arrows; and the layout view's hands, white with a black outline.

#include "graphic-modules/ui/OrbelleUiImages.h"

#include "graphic-modules/ui/OrbelleUiLibrary.h"

#include "platform/ui/Button.h"

#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

// Draws each picture as characters in a grid of spaces, which Xpm or Hand wraps into XPM text with
// a colour header. The texts lie in static strings, and static registrations hand their characters
// to the platform under a resource id; strings must therefore be constructed first, which their
// order in the file ensures. Bitmap, Icon and Cursor load by that id from the library's module on
// the first request and keep the handle in a static map for later callers. Cursor also rebuilds
// what it loaded, to give it a hot spot.
constexpr int kSize = 16;
// The text lines of the alignment pictures: their rows and lengths.
constexpr int kLineRows[] = {2, 5, 8, 11, 14};
// Paired with kLineRows by index, so both arrays need the same number of entries.
constexpr int kLineLengths[] = {14, 9, 12, 7, 11};

enum class Align {
    Left,
    Right,
    Centre
};

// Bitmaps have no transparency: they stand on the buttons' face colour; icons on nothing.
constexpr char kFace[] = "#DBDBDB";
constexpr char kNone[] = "None";

// Expects 16 rows of 16 characters, spaces and '#' alone, and does not check it. The header "16 16
// 2 1" promises just that: width, height, two colours, one character per pixel. The space takes
// the background colour, '#' the drawing colour.
std::string Xpm(std::vector<std::string> const& rows, char const* colour, char const* background = kFace) {
    std::string xpm = "/* XPM */\nstatic char* picture[] = {\n\"16 16 2 1\",\n\"  c ";
    xpm += background;
    xpm += "\",\n\"# c ";
    xpm += colour;
    xpm += "\",\n";
    for (size_t y = 0; y < rows.size(); ++y)
        xpm += "\"" + rows[y] + "\"" + (y + 1 < rows.size() ? ",\n" : "\n");
    return xpm + "};\n";
}

std::vector<std::string> Blank() { return std::vector<std::string>(kSize, std::string(kSize, ' ')); }

// Row and length are not checked: rows 0 to 15 and lengths up to 14 keep the line and its margins
// inside the grid.
void Line(std::vector<std::string>& rows, int row, int length, Align align) {
    // For length 9, left covers columns 1 to 9, right starts at 16 - 1 - 9 = 6 and ends at 14, and
    // centred starts at (16 - 9) / 2 = 3 and ends at 11, with the odd spare column on the right.
    int const left = align == Align::Left ? 1 : align == Align::Right ? kSize - 1 - length : (kSize - length) / 2;
    for (int x = left; x < left + length; ++x)
        rows[static_cast<size_t>(row)][static_cast<size_t>(x)] = '#';
}

std::string Lines(Align align) {
    std::vector<std::string> rows = Blank();
    for (size_t i = 0; i < std::size(kLineRows); ++i)
        Line(rows, kLineRows[i], kLineLengths[i], align);
    return Xpm(rows, "#202020");
}

// Flush left above, flush right below, a double arrow between.
std::string Adapted() {
    std::vector<std::string> rows = Blank();
    Line(rows, 2, 10, Align::Left);
    Line(rows, 4, 7, Align::Left);
    // These literals replace whole rows, so each must be 16 characters wide.
    rows[7] = "  #          #  ";
    rows[8] = " ############## ";
    rows[9] = "  #          #  ";
    Line(rows, 12, 7, Align::Right);
    Line(rows, 14, 10, Align::Right);
    return Xpm(rows, "#202020");
}

// Three bars standing on a base line.
std::string Standing() {
    std::vector<std::string> rows = Blank();
    // The bars cover columns 2 to 4, 6 to 8 and 10 to 12 and end on row 13, just above the base
    // line. Height 13 therefore starts at row 1.
    int const heights[] = {8, 13, 5};
    for (int bar = 0; bar < 3; ++bar)
        for (int y = 14 - heights[bar]; y < 14; ++y)
            for (int x = 2 + 4 * bar; x < 5 + 4 * bar; ++x)
                rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = '#';
    rows[14] = " ############## ";
    return Xpm(rows, "#1E3C78");
}

std::string Plus() {
    std::vector<std::string> rows = Blank();
    for (int i = 2; i < 14; ++i)
        for (int w = 6; w < 10; ++w) {
            // Setting a pixel and its mirror image across the diagonal draws both bars in one
            // pass: columns 6 to 9 of rows 2 to 13, and rows 6 to 9 of columns 2 to 13.
            rows[static_cast<size_t>(i)][static_cast<size_t>(w)] = '#';
            rows[static_cast<size_t>(w)][static_cast<size_t>(i)] = '#';
        }
    return Xpm(rows, "#208020", kNone);
}

std::string Cross() {
    std::vector<std::string> rows = Blank();
    // Each row gets three pixels around both diagonals: row 2 sets columns 1 to 3 and 12 to 14,
    // and in rows 7 and 8 the strokes merge into columns 6 to 9.
    for (int i = 2; i < 14; ++i)
        for (int w = -1; w <= 1; ++w)
            for (int x : {i + w, kSize - 1 - i + w})
                if (x >= 0 && x < kSize)
                    rows[static_cast<size_t>(i)][static_cast<size_t>(x)] = '#';
    return Xpm(rows, "#C02020", kNone);
}

// An axis with long ticks at its ends and middle and short ticks between them.
std::string FinerTicks() {
    std::vector<std::string> rows = Blank();
    rows[12] = " ############## ";
    for (int x : {1, 7, 14})
        for (int y = 4; y < 12; ++y)
            rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = '#';
    for (int x : {3, 5, 9, 11})
        for (int y = 8; y < 12; ++y)
            rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = '#';
    return Xpm(rows, "#1E64B4", kNone);
}

// One line of a box, two pixels wide: an edge (0 top, 1 bottom, 2 left, 3 right) or a diagonal
// (4 falling, 5 rising).
std::string BoxLine(int which) {
    std::vector<std::string> rows = Blank();
    for (int i = 2; i < kSize - 2; ++i)
        for (int w = 0; w < 2; ++w) {
            // The second pixel of thickness goes inwards: top and left use 2 and 3, bottom and
            // right 13 and 12. A diagonal ignores this value.
            int const edge = which == 0 || which == 2 ? 2 + w : kSize - 3 - w;
            // A diagonal takes its row from i and shifts the column: in row 2 the falling line
            // sets columns 2 and 3, the rising one 13 and 12.
            int const x = which == 4 ? i + w : which == 5 ? kSize - 1 - i - w : which < 2 ? i : edge;
            int const y = which >= 4 ? i : which < 2 ? edge : i;
            if (x >= 0 && x < kSize)
                rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = '#';
        }
    return Xpm(rows, "#1E3C78", kNone);
}

// A closed padlock: the shackle's arch above a body with a keyhole.
std::string Padlock() {
    // The gap in rows 9 to 11 is the keyhole, transparent like the surroundings.
    std::vector<std::string> const rows = {
        "                ", "     ######     ", "    ##    ##    ", "    #      #    ",
        "    #      #    ", "    #      #    ", "    #      #    ", "  ############  ",
        "  ############  ", "  #####  #####  ", "  #####  #####  ", "  ######  ####  ",
        "  ############  ", "  ############  ", "  ############  ", "                ",
    };
    return Xpm(rows, "#A05A00", kNone);
}

// Two arrow heads side by side, pointing left or right.
std::string DoubleArrow(bool left) {
    std::vector<std::string> rows = Blank();
    for (int y = 3; y < 13; ++y) {
        // The row's distance from the middle pair 7 and 8, where it is 0; rows 3 and 12 give 4.
        // The stroke moves that far back from the tip, which forms the head.
        int const reach = y < 8 ? 7 - y : y - 8;
        for (int head : {2, 8})
            for (int x = head + reach; x < head + reach + 3; ++x) {
                // The heads are laid out pointing left, with tips at columns 2 and 8; 15 - x moves
                // the tips to 13 and 7 and turns them right.
                int const column = left ? x : kSize - 1 - x;
                rows[static_cast<size_t>(y)][static_cast<size_t>(column)] = '#';
            }
    }
    return Xpm(rows, "#1E3C78", kNone);
}

using platform::ui::ImageResourceKind;
// The hands: 32 x 32, the shape given by the rectangles it is made of.
constexpr int kCursorSize = 32;
struct Box {
    int left, top, right, bottom;  // inclusive
};

// A pixel of the shape is white when its four direct neighbours lie in the shape too, otherwise
// black, so the outline follows the union of the boxes and not each box. In the open hand (13, 4)
// is black because (12, 4) lies outside, while (13, 5) is white because the neighbouring finger
// begins at row 5. Neighbours beyond the grid are only compared with the boxes, never used as an
// index.
std::string Hand(std::vector<Box> const& boxes) {
    auto inside = [&boxes](int x, int y) {
        for (Box const& b : boxes)
            if (x >= b.left && x <= b.right && y >= b.top && y <= b.bottom)
                return true;
        return false;
    };
    std::string xpm = "/* XPM */\nstatic char* picture[] = {\n\"32 32 3 1\",\n\"  c None\",\n\"# c #000000\",\n\". c "
                      "#FFFFFF\",\n";
    for (int y = 0; y < kCursorSize; ++y) {
        std::string row(kCursorSize, ' ');
        for (int x = 0; x < kCursorSize; ++x)
            if (inside(x, y))
                row[static_cast<size_t>(x)] =
                    inside(x - 1, y) && inside(x + 1, y) && inside(x, y - 1) && inside(x, y + 1) ? '.' : '#';
        xpm += "\"" + row + "\"" + (y + 1 < kCursorSize ? ",\n" : "\n");
    }
    return xpm + "};\n";
}

// Four stretched fingers and the thumb beside the palm.
std::string OpenHand() {
    // The fingers end at row 15 and the palm begins at row 14, so they form one shape without a
    // black line across the joint.
    return Hand({{9, 14, 23, 26},
                 {9, 5, 12, 15},
                 {13, 3, 16, 15},
                 {17, 4, 20, 15},
                 {21, 7, 24, 15},
                 {4, 15, 9, 19},
                 {6, 19, 10, 22},
                 {11, 26, 21, 28}});
}

// The fingers bent over the palm.
std::string GrabbingHand() {
    return Hand({{9, 12, 23, 25},
                 {9, 9, 12, 12},
                 {13, 8, 16, 12},
                 {17, 8, 20, 12},
                 {21, 9, 23, 12},
                 {6, 13, 9, 18},
                 {11, 25, 21, 27}});
}

// A small fist around its hot spot.
std::string GrippingHand() {
    return Hand({{3, 5, 12, 13}, {3, 3, 5, 5}, {6, 2, 8, 5}, {9, 2, 11, 5}, {1, 6, 3, 10}, {5, 13, 11, 15}});
}

using platform::ui::ImageResourceRegistration;

std::string const g_flushLeft = Lines(Align::Left);
std::string const g_flushRight = Lines(Align::Right);
std::string const g_centred = Lines(Align::Centre);
std::string const g_adapted = Adapted();
std::string const g_vertical = Standing();
std::string const g_plus = Plus();
std::string const g_cross = Cross();
std::string const g_finer = FinerTicks();
std::string const g_padlock = Padlock();
std::string const g_attachArrows = DoubleArrow(true);
std::string const g_detachArrows = DoubleArrow(false);
// The index is BoxLine's argument; the registrations below pick by the same index and must keep
// its order.
std::string const g_lineIcons[6] = {BoxLine(0), BoxLine(1), BoxLine(2), BoxLine(3), BoxLine(4), BoxLine(5)};
std::string const g_openHand = OpenHand();
std::string const g_grabbingHand = GrabbingHand();
std::string const g_grippingHand = GrippingHand();

ImageResourceRegistration const g_flushLeftBitmap(ImageResourceKind::Bitmap, orbelle_images::FlushLeft,
                                                  g_flushLeft.data(), g_flushLeft.size());
ImageResourceRegistration const g_flushRightBitmap(ImageResourceKind::Bitmap, orbelle_images::FlushRight,
                                                   g_flushRight.data(), g_flushRight.size());
ImageResourceRegistration const g_centredBitmap(ImageResourceKind::Bitmap, orbelle_images::Centered, g_centred.data(),
                                                g_centred.size());
ImageResourceRegistration const g_adaptedBitmap(ImageResourceKind::Bitmap, orbelle_images::AdaptedToOrientation,
                                                g_adapted.data(), g_adapted.size());
ImageResourceRegistration const g_verticalBitmap(ImageResourceKind::Bitmap, orbelle_images::Vertical, g_vertical.data(),
                                                 g_vertical.size());
ImageResourceRegistration const g_newIcon(ImageResourceKind::Icon, orbelle_images::NewIcon, g_plus.data(),
                                          g_plus.size());
ImageResourceRegistration const g_deleteIcon(ImageResourceKind::Icon, orbelle_images::DeleteIcon, g_cross.data(),
                                             g_cross.size());
ImageResourceRegistration const g_finerIcon(ImageResourceKind::Icon, orbelle_images::FinerStepIcon, g_finer.data(),
                                            g_finer.size());
ImageResourceRegistration const g_lockIcon(ImageResourceKind::Icon, orbelle_images::LockIcon, g_padlock.data(),
                                           g_padlock.size());
ImageResourceRegistration const g_attachIcon(ImageResourceKind::Icon, orbelle_images::AttachCopyIcon,
                                             g_attachArrows.data(), g_attachArrows.size());
ImageResourceRegistration const g_detachIcon(ImageResourceKind::Icon, orbelle_images::DetachCopyIcon,
                                             g_detachArrows.data(), g_detachArrows.size());
ImageResourceRegistration const g_lineIconRegistrations[6] = {
    {ImageResourceKind::Icon, orbelle_images::LineTopIcon, g_lineIcons[0].data(), g_lineIcons[0].size()},
    {ImageResourceKind::Icon, orbelle_images::LineBottomIcon, g_lineIcons[1].data(), g_lineIcons[1].size()},
    {ImageResourceKind::Icon, orbelle_images::LineLeftIcon, g_lineIcons[2].data(), g_lineIcons[2].size()},
    {ImageResourceKind::Icon, orbelle_images::LineRightIcon, g_lineIcons[3].data(), g_lineIcons[3].size()},
    {ImageResourceKind::Icon, orbelle_images::LineFallingIcon, g_lineIcons[4].data(), g_lineIcons[4].size()},
    {ImageResourceKind::Icon, orbelle_images::LineRisingIcon, g_lineIcons[5].data(), g_lineIcons[5].size()},
};
ImageResourceRegistration const g_openHandCursor(ImageResourceKind::Cursor, orbelle_images::OpenHandCursor,
                                                 g_openHand.data(), g_openHand.size());
ImageResourceRegistration const g_grabbingHandCursor(ImageResourceKind::Cursor, orbelle_images::GrabbingHandCursor,
                                                     g_grabbingHand.data(), g_grabbingHand.size());
ImageResourceRegistration const g_grippingHandCursor(ImageResourceKind::Cursor, orbelle_images::GrippingHandCursor,
                                                     g_grippingHand.data(), g_grippingHand.size());

}  // namespace

namespace orbelle_images {

HBITMAP Bitmap(unsigned int id) {
    static std::map<unsigned int, HBITMAP> loaded;
    // One lookup both finds the id and reserves a place for it. A failed load leaves null there
    // and is not tried again. The handle is shared by all callers, so none of them may delete it.
    auto [at, added] = loaded.try_emplace(id, nullptr);
    if (added)
        at->second = ::LoadBitmapW(OrbelleUiDLL.hModule, MAKEINTRESOURCE(id));
    return at->second;
}

HICON Icon(unsigned int id) {
    static std::map<unsigned int, HICON> loaded;
    auto [at, added] = loaded.try_emplace(id, nullptr);
    if (added)
        at->second =
            static_cast<HICON>(::LoadImageW(OrbelleUiDLL.hModule, MAKEINTRESOURCE(id), IMAGE_ICON, kSize, kSize, 0));
    return at->second;
}

HCURSOR Cursor(unsigned int id) {
    static std::map<unsigned int, HCURSOR> loaded;
    auto [at, added] = loaded.try_emplace(id, nullptr);
    if (!added)
        return at->second;
    HCURSOR const resource = ::LoadCursorW(OrbelleUiDLL.hModule, MAKEINTRESOURCE(id));
    ICONINFO info{};
    // On success GetIconInfo hands over copies of the colour and mask bitmaps, which this function
    // must delete.
    if (resource == nullptr || !::GetIconInfo(resource, &info))
        return nullptr;
    // The picture's hot spot, which the image file does not carry.
    bool const small = id == GrippingHandCursor;
    // The hot spot counts only when fIcon is FALSE; for an icon the system uses the middle.
    info.fIcon = FALSE;
    // Both large hands share (15, 14), a point inside either palm, so the picture does not jump
    // when one replaces the other.
    info.xHotspot = small ? 7 : 15;
    info.yHotspot = small ? 7 : 14;
    // CreateIconIndirect copies the bitmaps, so the two from GetIconInfo can go right after.
    at->second = ::CreateIconIndirect(&info);
    ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
    ::DestroyCursor(resource);
    return at->second;
}

}  // namespace orbelle_images
