/*
 * Draws small one-colour icons as XPM text from geometric tests, registers them under the
 * library's icon ids and puts them on a page's buttons together with tool tips. The icon table is
 * built during static initialisation, and SetUpCoverPageControls later loads the images by id.
 */
#include "spectrogram-3d/ui/CoverPageControls.h"

#include "spectrogram-3d/ui/TrivoltLibrary.h"

#include "platform/ui/Button.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ImageResources.h"
#include "platform/ui/ToolTip.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace {

// A 16 x 16 icon of one colour on a transparent ground: the pixels whose centres `inside` takes.
template <class Inside>
std::string IconXpm(char const* colour, Inside inside) {
    // The centres run from -7.5 to 7.5 in both directions, so shapes around 0, 0 come out
    // symmetric. The last of the 16 rows has no comma behind it.
    std::string xpm = "/* XPM */\nstatic char* icon[] = {\n\"16 16 2 1\",\n\"  c None\",\n";
    xpm += std::string("\"# c ") + colour + "\",\n";
    for (int y = 0; y < 16; ++y) {
        std::string row;
        for (int x = 0; x < 16; ++x)
            row += inside(x - 7.5, y - 7.5) ? '#' : ' ';
        xpm += "\"" + row + (y == 15 ? "\"\n" : "\",\n");
    }
    xpm += "};\n";
    return xpm;
}

// A band two pixels wide, with radii from 4.5 to 6.5.
bool Ring(double x, double y) { return std::abs(std::hypot(x, y) - 5.5) <= 1.0; }
bool Disc(double x, double y, double radius) { return std::hypot(x, y) <= radius; }
// Both diagonals, each taking pixels up to 1 off the line in y; reach cuts them off on the left
// and right.
bool Diagonals(double x, double y, double reach) {
    return std::abs(x) <= reach && (std::abs(x - y) <= 1.0 || std::abs(x + y) <= 1.0);
}
// The larger of the two distances makes square outlines; centres at 4.5 and 5.5 pass, so the frame
// is two pixels thick.
bool Frame(double x, double y) {
    double const edge = std::max(std::abs(x), std::abs(y));
    return edge >= 4.5 && edge <= 5.5;
}

// xpm must stay declared before registration: members are initialised in that order, and
// registration is given the address and size of the finished text.
struct Icon {
    std::string xpm;
    platform::ui::ImageResourceRegistration registration;
    Icon(unsigned id, std::string image)
        : xpm(std::move(image)), registration(platform::ui::ImageResourceKind::Icon, id, xpm.data(), xpm.size()) {}
};

const Icon g_icons[] = {
    {trivolt::IconNewPoint,
     IconXpm("#008000",
             [](double x, double y) { return (std::abs(x) <= 1.0 || std::abs(y) <= 1.0) && Disc(x, y, 6.5); })},
    {trivolt::IconDeletePoint, IconXpm("#C00000", [](double x, double y) { return Diagonals(x, y, 6.0); })},
    {trivolt::IconChangePoint,
     IconXpm("#0000C0", [](double x, double y) { return Disc(x, y, 2.5) || (Ring(x, y) && x > 0.0); })},
    {trivolt::IconCircle, IconXpm("#000000", [](double x, double y) { return Ring(x, y); })},
    {trivolt::IconCross, IconXpm("#000000", [](double x, double y) { return Diagonals(x, y, 5.0); })},
    {trivolt::IconSquare, IconXpm("#000000", [](double x, double y) { return Frame(x, y); })},
    {trivolt::IconFilledCircle, IconXpm("#000000", [](double x, double y) { return Disc(x, y, 6.0); })},
};

}  // namespace

namespace trivolt {

// The page's window must exist already. The tip window is made only on the first call; an id the
// page lacks is skipped, and a control with icon 0 still gets its tip. A control with an icon must
// be a button, because it is cast to one.
void SetUpCoverPageControls(CWnd& page, CToolTipCtrl& tips, std::initializer_list<CoverPageControl> controls) {
    if (tips.GetSafeHwnd() == nullptr) {
        tips.Create(&page);
        tips.Activate(TRUE);
    }
    for (CoverPageControl const& control : controls) {
        CWnd* window = page.GetDlgItem(control.id);
        if (window == nullptr)
            continue;
        if (control.icon != 0)
            static_cast<CButton*>(window)->SetIcon(static_cast<HICON>(
                ::LoadImageW(TrivoltDLL.hModule, MAKEINTRESOURCE(control.icon), IMAGE_ICON, 16, 16, 0)));
        tips.AddTool(window, control.tip);
    }
}

}  // namespace trivolt
