// The library's icons (small XPM images) and the menu template of the dialog base's popup.

#include "dialog-toolkit/ui/FacettaResources.h"

#include "platform/ui/ImageResources.h"
#include "platform/ui/Menu.h"

#include <string>

namespace {

// A 16 x 16 icon: a frame in `frame` around a field of `fill`, transparent corners.
std::string IconXpm(const char* frame, const char* fill) {
    std::string xpm = "/* XPM */\nstatic char* icon[] = {\n\"16 16 3 1\",\n\"  c None\",\n";
    xpm += std::string("\"# c ") + frame + "\",\n";
    xpm += std::string("\". c ") + fill + "\",\n";
    for (int y = 0; y < 16; ++y) {
        std::string row;
        for (int x = 0; x < 16; ++x) {
            const bool corner = (x == 0 || x == 15) && (y == 0 || y == 15);
            const bool edge = x <= 1 || x >= 14 || y <= 1 || y >= 14;
            row += corner ? ' ' : edge ? '#' : '.';
        }
        xpm += "\"" + row + (y == 15 ? "\"\n" : "\",\n");
    }
    xpm += "};\n";
    return xpm;
}

struct IconResource {
    UINT id;
    std::string xpm;
    platform::ui::ImageResourceRegistration registration;
    IconResource(UINT iconId, const char* frame, const char* fill)
        : id(iconId), xpm(IconXpm(frame, fill)),
          registration(platform::ui::ImageResourceKind::Icon, iconId, xpm.data(), xpm.size()) {}
};

const IconResource g_icons[] = {
    {IDI_FACETTA_DIALOG, "#336699", "#DDE6F0"},       {122, "#336699", "#FFFFFF"},
    {IDI_FACETTA_INFO, "#339933", "#E0F0E0"},         {IDI_FACETTA_SETTINGS, "#666666", "#E0E0E0"},
    {IDI_FACETTA_WARNING, "#CC3333", "#FFE8D0"},      {IDI_FACETTA_SELECT_ALL, "#339933", "#B0E0B0"},
    {IDI_FACETTA_DESELECT_ALL, "#999999", "#FFFFFF"}, {IDI_FACETTA_OK, "#336699", "#B0D0F0"},
    {IDI_FACETTA_CANCEL, "#CC3333", "#F0B0B0"},       {IDI_FACETTA_BROWSE, "#996600", "#F0E0A0"},
};

// One popup with a placeholder item; the dialog base replaces its items. The registration
// keeps a pointer to the items, which therefore live as long as the library.
const std::vector<MenuTemplateItem> kPopupItems{{MF_POPUP, 0, L"Popup", {{MF_STRING, 1, L"-", {}}}}};
const platform::ui::MenuTemplateRegistration g_popupMenu(IDR_FACETTA_POPUP, kPopupItems);

}  // namespace
