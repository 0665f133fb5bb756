// The library's icons: Home (a blue arrow that turns back to the left), Settings (a sheet with a
// ticked list) and the progress dialog's icon, registered as its icon resources.

#include "platform/ui/ImageResources.h"

#include <cstring>

namespace {

constexpr char kHome[] = R"(/* XPM */
static char *home[] = {
"16 16 2 1",
"  c None",
". c #1E50C8",
"                ",
"     .          ",
"    ..          ",
"   ..........   ",
"  ............  ",
"   ..........   ",
"    ..      ..  ",
"     .       .. ",
"             .. ",
"             .. ",
"            ..  ",
"      .......   ",
"     .......    ",
"                ",
"                ",
"                "};
)";

constexpr char kSettings[] = R"(/* XPM */
static char *settings[] = {
"16 16 4 1",
"  c None",
". c #606060",
"+ c #FFFFFF",
"x c #10A010",
"                ",
"  ...........   ",
"  .+++++++++.   ",
"  .+x+......+.  ",
"  .xx+++++++.   ",
"  .+++++++++.   ",
"  .+x+......+.  ",
"  .xx+++++++.   ",
"  .+++++++++.   ",
"  .+x+......+.  ",
"  .xx+++++++.   ",
"  .+++++++++.   ",
"  .+++++++++.   ",
"  ...........   ",
"                ",
"                "};
)";

constexpr char kProgress[] = R"(/* XPM */
static char *progress[] = {
"16 16 3 1",
"  c None",
". c #1E50C8",
"+ c #C0C0C0",
"                ",
"     ......     ",
"   ..      ..   ",
"  .          .  ",
"  .    .     .  ",
" .     .      . ",
" .     .      . ",
" .     ....   . ",
" .            . ",
" .            . ",
"  .          .  ",
"  .          .  ",
"   ..      ..   ",
"     ......     ",
"                ",
"                "};
)";

using platform::ui::ImageResourceKind;
using platform::ui::ImageResourceRegistration;

const ImageResourceRegistration g_home(ImageResourceKind::Icon, 157, kHome, std::strlen(kHome));
const ImageResourceRegistration g_settings(ImageResourceKind::Icon, 156, kSettings, std::strlen(kSettings));
const ImageResourceRegistration g_progress(ImageResourceKind::Icon, 151, kProgress, std::strlen(kProgress));

}  // namespace
