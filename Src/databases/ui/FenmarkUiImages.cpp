// The bitmaps of the query dialog's details button: a chevron pointing down (the details are
// hidden, a click shows them) and one pointing up (shown, a click hides them); the icon of the
// parameter-database browse button: a database drum.

#include "platform/ui/ImageResources.h"

#include <cstring>

namespace {

const char kShowDetails[] = R"(/* XPM */
static const char* show_details[] = {
"16 16 2 1",
"  c None",
". c #1E3C78",
"                ",
"                ",
"                ",
"  .          .  ",
"  ..        ..  ",
"   ..      ..   ",
"    ..    ..    ",
"     ..  ..     ",
"  .   ....   .  ",
"  ..   ..   ..  ",
"   ..      ..   ",
"    ..    ..    ",
"     ..  ..     ",
"      ....      ",
"       ..       ",
"                "};
)";

const char kHideDetails[] = R"(/* XPM */
static const char* hide_details[] = {
"16 16 2 1",
"  c None",
". c #1E3C78",
"                ",
"       ..       ",
"      ....      ",
"     ..  ..     ",
"    ..    ..    ",
"   ..      ..   ",
"  ..   ..   ..  ",
"  .   ....   .  ",
"     ..  ..     ",
"    ..    ..    ",
"   ..      ..   ",
"  ..        ..  ",
"  .          .  ",
"                ",
"                ",
"                "};
)";

const char kParamDbIcon[] = R"(/* XPM */
static const char* param_db[] = {
"16 16 4 1",
"  c None",
". c #1E3C78",
"+ c #9DB4DC",
"o c #5A78B4",
"                ",
"    ........    ",
"  ..++++++++..  ",
"  .++++++++++.  ",
"  ..++++++++..  ",
"  .o........o.  ",
"  .oooooooooo.  ",
"  ..oooooooo..  ",
"  .o........o.  ",
"  .oooooooooo.  ",
"  ..oooooooo..  ",
"  .o........o.  ",
"  .oooooooooo.  ",
"  ..oooooooo..  ",
"    ........    ",
"                "};
)";

using platform::ui::ImageResourceKind;
using platform::ui::ImageResourceRegistration;

const ImageResourceRegistration g_show(ImageResourceKind::Bitmap, 1005, kShowDetails, std::strlen(kShowDetails));
const ImageResourceRegistration g_hide(ImageResourceKind::Bitmap, 1004, kHideDetails, std::strlen(kHideDetails));
const ImageResourceRegistration g_paramDb(ImageResourceKind::Icon, 1007, kParamDbIcon, std::strlen(kParamDbIcon));

}  // namespace
