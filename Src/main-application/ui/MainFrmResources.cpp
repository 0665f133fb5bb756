// The main frame's resources: menu 128, the edit context menu 119, accelerator table 128, toolbars 128 and 129 and the
// twelve status-bar bitmaps (small pictures; transparent in grey or black).

#include "main-application/ui/MainFrmResources.h"

#include "main-application/ui/SonvaraStrings.h"

#include "platform/ui/Accel.h"
#include "platform/ui/Frame.h"
#include "platform/ui/ImageResources.h"
#include "platform/ui/Menu.h"

#include <cmath>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// Builds the main frame's menus, accelerators, toolbars and pictures from objects at namespace
// scope, which register themselves while the library loads. Tables of plain values come first and
// the registrations that use them follow. Objects in one source file are built from top to bottom
// and destroyed in reverse, so this order has to stay. The pictures are drawn in code: Inside
// decides whether a shape covers a pixel, Xpm and StripXpm write the answers as XPM text, and
// StatusBitmaps owns the texts and registers them. Menu items, keys and toolbar buttons are tied
// together by their command numbers alone.
constexpr UINT S = MF_STRING;
constexpr UINT P = MF_POPUP;
// A separator carries command 0 and a null text. It is copied into the menu lists below, so it
// must be built before them.
const MenuTemplateItem kSeparator{MF_SEPARATOR, 0, nullptr, {}};

// The registration keeps a reference to the items. The texts come from the string table in the
// interface language; the frame removes the items whose text is empty in that language.
const wchar_t* T(unsigned id) { return MAKEINTRESOURCEW(id); }
// A popup entry has flag P, command 0 and its children in the last field; an entry with flag S has
// a command number and an empty child list. The text field holds a string id packed into a pointer
// by MAKEINTRESOURCEW, so it must not be read as a string address. A command number changed here
// has to change elsewhere too: 57600, for instance, also stands in the accelerators, in toolbar
// 128 and in the manual control pane's button table.
const std::vector<MenuTemplateItem> kMenu{
    {P,
     0,
     T(62000),
     {{S, 57603, T(62001), {}},
      {S, 32870, T(62002), {}},
      {S, 32896, T(62003), {}},
      kSeparator,
      {S, 32824, T(62004), {}},
      {S, 32848, T(62005), {}},
      {S, 32843, T(62006), {}},
      {S, 32844, T(62007), {}},
      {S, 32810, T(62008), {}},
      kSeparator,
      {S, 57609, T(62009), {}},
      {S, 57607, T(62010), {}},
      {S, 57606, T(62011), {}},
      kSeparator,
      {S, 32850, T(62012), {}},
      {S, 32890, T(62013), {}},
      {S, 57665, T(62014), {}}}},
    {P,
     0,
     T(62020),
     {{S, 57600, T(62021), {}},
      {S, 32794, T(62022), {}},
      {P,
       0,
       T(62023),
       {{S, 32787, T(62024), {}},
        kSeparator,
        {S, 32800, T(62025), {}},
        {S, 32801, T(62026), {}},
        {S, 32833, T(62027), {}},
        {S, 32834, T(62028), {}},
        {S, 32789, T(62029), {}},
        {S, 32821, T(62030), {}},
        {S, 32854, T(62031), {}},
        {S, 32856, T(62032), {}},
        {S, 32858, T(62033), {}},
        kSeparator,
        {S, 32877, T(62034), {}},
        {S, 32888, T(62035), {}}}},
      {S, 57604, T(62036), {}},
      {S, 57602, T(62037), {}},
      kSeparator,
      {S, 32826, T(62038), {}},
      {S, 32872, T(62039), {}},
      kSeparator,
      {S, 32797, T(62040), {}},
      {S, 32773, T(62041), {}},
      {S, 57601, T(62042), {}},
      {S, 32842, T(62043), {}}}},
    {P,
     0,
     T(62050),
     {{S, 57643, T(62051), {}},
      kSeparator,
      {S, 57635, T(62052), {}},
      {S, 57634, T(62053), {}},
      {S, 57637, T(62054), {}},
      kSeparator,
      {S, 57632, T(62055), {}},
      {S, 57633, T(62056), {}},
      kSeparator,
      {P, 0, T(62057), {{S, 32806, T(62058), {}}, {S, 32846, T(62059), {}}}}}},
    {P,
     0,
     T(62060),
     {{P, 0, T(62061), {{S, 59392, T(124), {}}}},
      {S, 59393, T(62062), {}},
      {S, 32819, T(62063), {}},
      {S, 32874, T(62064), {}},
      {S, 32892, T(62065), {}},
      {P,
       0,
       T(62066),
       {{S, 210, T(62067), {}},
        {S, 211, T(62068), {}},
        {S, 212, T(62069), {}},
        {S, 213, T(62070), {}},
        {S, 214, T(62071), {}},
        {S, 32869, T(62072), {}},
        {P,
         0,
         T(62073),
         {{S, 215, T(62074), {}}, {S, 216, T(62075), {}}, {S, 217, T(62076), {}}, {S, 218, T(62077), {}}}}}},
      {S, 32864, T(62078), {}},
      kSeparator,
      {S, 32770, T(62079), {}}}},
    {P, 0, T(62080), {{S, 57650, T(62081), {}}, {S, 57651, T(62082), {}}}},
    {P, 0, T(62090), {{S, 57667, T(62091), {}}, {S, 32866, T(62092), {}}, kSeparator, {S, 57664, T(62093), {}}}}};
// Must stay below kMenu, because it refers to that list instead of owning one. Reverse destruction
// then also removes the registration before the items it refers to.
const platform::ui::MenuTemplateRegistration g_menu(128, kMenu);

// The edit context menu (119), registered by the application before the frame's state loads.
const std::vector<MenuTemplateItem> kEditMenu{{P,
                                               0,
                                               T(306),
                                               {{S, 57635, T(sonvara_text::EditCut), {}},
                                                {S, 57634, T(sonvara_text::EditCopy), {}},
                                                {S, 57637, T(sonvara_text::EditPaste), {}}}}};
// The list has a single popup at its top level, because Windows tracks a context menu as a popup
// and not as a menu bar. Its three commands are the same numbers as in the main menu, so one set
// of handlers serves both.
const platform::ui::MenuTemplateRegistration g_editMenu(119, kEditMenu);

// FVIRTKEY makes the key field a virtual-key code, which the Ctrl, Shift and Alt flags require.
// The letter entries work because the code of a letter key equals its capital character, so 'C'
// has to stay upper case.
constexpr BYTE V = FVIRTKEY | FNOINVERT;
const platform::ui::AcceleratorTableRegistration g_accelerators(128, {{V, VK_F10, 32854},
                                                                      {V, VK_F11, 32856},
                                                                      {V, VK_F12, 32858},
                                                                      {V | FCONTROL, 'W', 32858},
                                                                      {V, VK_F3, 32833},
                                                                      {V, VK_F4, 32834},
                                                                      {V | FCONTROL, VK_F2, 32877},
                                                                      {V | FSHIFT, VK_F1, 57669},
                                                                      {V | FCONTROL, 'C', 57634},
                                                                      {V | FCONTROL, VK_INSERT, 57634},
                                                                      {V | FSHIFT, VK_DELETE, 57635},
                                                                      {V | FCONTROL, 'X', 57635},
                                                                      {V | FCONTROL, 'V', 57637},
                                                                      {V | FSHIFT, VK_INSERT, 57637},
                                                                      {V | FALT, VK_BACK, 57643},
                                                                      {V | FCONTROL, 'Z', 57643},
                                                                      {V | FCONTROL | FSHIFT, 'R', 57602},
                                                                      {V, VK_F9, 57602},
                                                                      {V | FCONTROL, 'I', 57600},
                                                                      {V, VK_F5, 57600},
                                                                      {V | FCONTROL, 'O', 57601},
                                                                      {V | FCONTROL, 'P', 57607},
                                                                      {V | FCONTROL, 'S', 57603},
                                                                      {V | FCONTROL, 'R', 57604},
                                                                      {V, VK_F8, 57604},
                                                                      {V, VK_F1, 57670},
                                                                      {V | FALT, VK_F7, 32821},
                                                                      {V, VK_F7, 32789},
                                                                      {V, VK_SPACE, 32789},
                                                                      {V | FSHIFT, VK_F5, 32826},
                                                                      {V | FCONTROL, 'M', 32787},
                                                                      {V, VK_F6, 32787},
                                                                      {V, VK_NEXT, 32801},
                                                                      {V, VK_PRIOR, 32800},
                                                                      {V, VK_F2, 32794},
                                                                      {V | FCONTROL, VK_F5, 32888}});

// New test run, finish, cancel, -, save settings, cut, copy, paste, -, print, about, context help.
const ToolBarTemplate kToolBar{
    16, 15, {57600, 57604, 57602, ID_SEPARATOR, 57603, 57635, 57634, 57637, ID_SEPARATOR, 57607, 57664, 57669}};
// Toolbars 128 and 129 share one button list, so a button added to kToolBar appears in both and
// needs one more picture in kToolImages at the matching place.
const platform::ui::ToolBarTemplateRegistration g_toolBar(128, kToolBar);
const platform::ui::ToolBarTemplateRegistration g_toolBarHighColour(129, kToolBar);

// The commands whose menu items show an image, in the order of the images.
const ToolBarTemplate kMenuImageToolBar{
    16, 15, {131, ID_SEPARATOR, 57650, 32794, 32842, 146, 148, 145, 57633, 32810, 141, 139, 140, 32812, 57632}};
// The 15 entries hold one separator, which leaves 14 commands for the 14 pictures of kMenuImages.
// Pictures are matched by position: 57650 is the third entry but takes the second picture, because
// the separator before it does not count.
const platform::ui::ToolBarTemplateRegistration g_menuImages(179, kMenuImageToolBar);

// The status bitmaps: a 16 x 15 picture of one shape in one colour on the transparent colour
// (grey for the measurement icons, black for the others), as XPM text.
enum class Shape {
    Check,
    Disk,
    Pause,
    Square,
    Cross,
    Bars
};

// Tells whether the shape covers pixel (x, y), with y growing downwards. The centre (7.5, 7.0) is
// the middle of a 16 x 15 picture, columns 0 to 15 and rows 0 to 14. Xpm may ask for a row 15 as
// well, so a shape without a lower limit, such as Bars, runs on to the bottom of an icon.
bool Inside(Shape shape, int x, int y) {
    const double dx = x - 7.5;
    const double dy = y - 7.0;
    switch (shape) {
    case Shape::Check:
        return (std::abs((y - 10) + (x - 5)) <= 1 && x >= 2 && x <= 5) ||
               (std::abs((y - 10) + (x - 5) * 0.8) <= 1.2 && x >= 5 && x <= 13);
    // A radius of 6: on row 7 this covers columns 2 to 13, and rows 1 and 13 stay empty because no
    // column lies exactly on the centre.
    case Shape::Disk: return dx * dx + dy * dy <= 36;
    case Shape::Pause: return y >= 2 && y <= 12 && ((x >= 3 && x <= 6) || (x >= 9 && x <= 12));
    case Shape::Square: return x >= 3 && x <= 12 && y >= 2 && y <= 12;
    // Two diagonals, three pixels wide on a row, that meet around (7, 7).
    case Shape::Cross: return (std::abs(x - y) <= 1 || std::abs(x + y - 14) <= 1) && x >= 1 && x <= 14;
    // Every fourth column is a gap, and x / 4 numbers the bars from 0 to 3. The tops are at rows
    // 12, 9, 6 and 3, so the bars rise to the right. The first is two columns wide instead of
    // three, since column 0 is left out.
    case Shape::Bars: return x % 4 != 3 && y >= 13 - (x / 4) * 3 - 1 && x >= 1 && x <= 14;
    }
    // Reached only with a value outside the enumeration, as each enumerator returns above.
    return false;
}

// A background of null is transparent; icons are 16 rows high, bitmaps 15.
std::string Xpm(const char* background, const char* colour, Shape shape, int rows = 15) {
    // The XPM header gives width, height, number of colours and characters per pixel, here "16 15
    // 2 1" for a bitmap. A blank stands for the background and x for the shape, which must match
    // the characters written in the pixel loop.
    std::string text = "/* XPM */\nstatic const char* b[] = {\n\"16 " + std::to_string(rows) + " 2 1\",\n\"  c ";
    // Colours are passed as six hex digits without the leading #, which is added here; None is
    // XPM's word for a transparent pixel.
    text += background ? std::string("#") + background : std::string("None");
    text += "\",\n\"x c #";
    text += colour;
    text += "\",\n";
    for (int y = 0; y < rows; ++y) {
        text += '"';
        for (int x = 0; x < 16; ++x)
            text += Inside(shape, x, y) ? 'x' : ' ';
        // The last row closes the array instead of adding a comma, so with 15 rows this happens at
        // y = 14.
        text += y < rows - 1 ? "\",\n" : "\"\n};\n";
    }
    return text;
}

// The toolbar's images in button order (separators have none), transparent grey.
struct ToolImage {
    const char* colour;
    Shape shape;
};
// Ten pictures for the ten commands of kToolBar, whose 12 entries include two separators. 57603 is
// the fifth entry there but takes the fourth picture, the blue square.
const ToolImage kToolImages[] = {{"20a020", Shape::Square}, {"008040", Shape::Check}, {"e02020", Shape::Cross},
                                 {"3060e0", Shape::Square}, {"808080", Shape::Cross}, {"808080", Shape::Pause},
                                 {"808080", Shape::Bars},   {"404040", Shape::Bars},  {"3060e0", Shape::Disk},
                                 {"e0c000", Shape::Disk}};

// The menu images in the order of toolbar 179's buttons: windows dialog, cascade, and the
// commands of the test run, the tree and the views that the menus show with a picture.
const ToolImage kMenuImages[] = {{"3060e0", Shape::Square}, {"3060e0", Shape::Bars},   {"e0c000", Shape::Disk},
                                 {"20a020", Shape::Check},  {"808080", Shape::Square}, {"e02020", Shape::Disk},
                                 {"008040", Shape::Disk},   {"404040", Shape::Cross},  {"20a020", Shape::Pause},
                                 {"9040a0", Shape::Square}, {"9040a0", Shape::Bars},   {"9040a0", Shape::Check},
                                 {"e02020", Shape::Cross},  {"404040", Shape::Square}};

// A strip of 16 x 15 images side by side, transparent grey, as XPM text.
template <size_t N>
std::string StripXpm(const ToolImage (&images)[N]) {
    // The header is worked out from the array length: ten images give "160 15 11 1", that is 10 x
    // 16 columns and ten colours plus the background.
    constexpr int kCount = static_cast<int>(N);
    std::string text = "/* XPM */\nstatic const char* b[] = {\n\"" + std::to_string(16 * kCount) + " 15 " +
                       std::to_string(kCount + 1) + " 1\",\n\"  c #c0c0c0\",\n";
    // Each image gets its own letter, even where two share a colour: image 0 is a, image 9 is j.
    // One character per pixel keeps this simple but uses up the alphabet at 26 images.
    for (int i = 0; i < kCount; ++i)
        text += "\"" + std::string(1, static_cast<char>('a' + i)) + " c #" + images[i].colour + "\",\n";
    // XPM is written row by row across the full width, so the rows form the outer loop and each
    // text row passes through all images before the next begins.
    for (int y = 0; y < 15; ++y) {
        text += '"';
        for (int i = 0; i < kCount; ++i)
            for (int x = 0; x < 16; ++x)
                text += Inside(images[i].shape, x, y) ? static_cast<char>('a' + i) : ' ';
        text += y < 14 ? "\",\n" : "\"\n};\n";
    }
    return text;
}

struct StatusBitmap {
    UINT id;
    const char* background;
    const char* colour;
    Shape shape;
};

// The background has to equal the transparent colour that the frame passes when it shows the
// picture: c0c0c0 is RGB(192, 192, 192), used for 311 and 314, and 000000 is used for the others.
// If the two differ, the background is drawn as a visible box.
const StatusBitmap kStatusBitmaps[] = {
    {311, "c0c0c0", "20a020", Shape::Check},  {314, "c0c0c0", "e02020", Shape::Disk},
    {331, "000000", "808080", Shape::Disk},   {332, "000000", "e0c000", Shape::Disk},
    {333, "000000", "20c020", Shape::Disk},   {343, "000000", "3060e0", Shape::Disk},
    {344, "000000", "e02020", Shape::Disk},   {342, "000000", "f09000", Shape::Pause},
    {345, "000000", "008040", Shape::Square}, {341, "000000", "9040a0", Shape::Cross},
    {352, "000000", "20c020", Shape::Bars},   {353, "000000", "e02020", Shape::Bars}};

// The docking panes' small icons: favourites, module tree (normal, high colour), output window
// (normal, high colour) and manual control.
struct PaneIcon {
    UINT id;
    const char* colour;
    Shape shape;
};

const PaneIcon kPaneIcons[] = {{310, "e0a000", Shape::Check},  {163, "404040", Shape::Bars},
                               {164, "3060e0", Shape::Bars},   {165, "404040", Shape::Square},
                               {166, "20a020", Shape::Square}, {315, "e02020", Shape::Pause}};

// The registrations keep pointers to the texts, which live as long as the library: the twelve
// status bitmaps, the toolbar strip (128, and 129 for high colour), the menu images (179, and
// 180 for high colour) and the pane icons.
struct StatusBitmaps {
    // Each text is pushed before its Register call, because Register takes the newest text. The
    // work is done in the constructor so that it runs at load, after the tables above.
    StatusBitmaps() {
        for (const StatusBitmap& bitmap : kStatusBitmaps) {
            texts.push_back(std::make_unique<std::string>(Xpm(bitmap.background, bitmap.colour, bitmap.shape)));
            Register(bitmap.id);
        }
        for (const PaneIcon& icon : kPaneIcons) {
            // The null background makes the icon transparent by itself, without a colour agreed
            // with the code that shows it.
            texts.push_back(std::make_unique<std::string>(Xpm(nullptr, icon.colour, icon.shape, 16)));
            Register(icon.id, platform::ui::ImageResourceKind::Icon);
        }
        // One strip serves two numbers: 128 and 129 both point to this text, and 179 and 180 share
        // the next one. No other text may be pushed between the two calls.
        texts.push_back(std::make_unique<std::string>(StripXpm(kToolImages)));
        Register(128);
        Register(129);
        texts.push_back(std::make_unique<std::string>(StripXpm(kMenuImages)));
        Register(179);
        Register(180);
    }
    // Registers the last element of texts under the given id, so texts must not be empty. The
    // registration receives a bare pointer and a length, which is why the string must not change
    // afterwards.
    void Register(UINT id, platform::ui::ImageResourceKind kind = platform::ui::ImageResourceKind::Bitmap) {
        registrations.push_back(std::make_unique<platform::ui::ImageResourceRegistration>(
            kind, id, texts.back()->data(), texts.back()->size()));
    }
    // The strings are held through pointers so that they stay at their addresses when the vector
    // grows. This member must be declared before registrations: members are destroyed in reverse,
    // so the registrations go while their texts still exist.
    std::vector<std::unique_ptr<std::string>> texts;
    std::vector<std::unique_ptr<platform::ui::ImageResourceRegistration>> registrations;
} g_statusBitmaps;

}  // namespace

namespace mainframe_resources {
// Referenced by the frame, so that the linker keeps this file's registrations.
const bool kRegistered = true;
}  // namespace mainframe_resources
