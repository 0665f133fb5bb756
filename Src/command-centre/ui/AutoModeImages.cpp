// The automatic mode controller window's pictures: the step buttons' bitmaps (up, down, add,
// delete, time stamp, cancel the test run) and the step list's two images on magenta (none, the
// time-stamp clock).

#include "platform/ui/ImageResources.h"

#include <cstring>

namespace {

const char kUpBitmap[] =
    "/* XPM */\nstatic const char* up[] = {\n\"16 16 2 1\",\n\"  c #DBDBDB\",\n\". c #1E3C78\",\n\"                "
    "\",\n\"       ..       \",\n\"      ....      \",\n\"     ......     \",\n\"    ........    \",\n\"   ..........  "
    " \",\n\"  ............  \",\n\"      ....      \",\n\"      ....      \",\n\"      ....      \",\n\"      ....    "
    "  \",\n\"      ....      \",\n\"      ....      \",\n\"      ....      \",\n\"                \",\n\"             "
    "   \"\n};\n";

const char kDownBitmap[] =
    "/* XPM */\nstatic const char* down[] = {\n\"16 16 2 1\",\n\"  c #DBDBDB\",\n\". c #1E3C78\",\n\"                "
    "\",\n\"                \",\n\"      ....      \",\n\"      ....      \",\n\"      ....      \",\n\"      ....     "
    " \",\n\"      ....      \",\n\"      ....      \",\n\"      ....      \",\n\"  ............  \",\n\"   .......... "
    "  \",\n\"    ........    \",\n\"     ......     \",\n\"      ....      \",\n\"       ..       \",\n\"             "
    "   \"\n};\n";

const char kAddBitmap[] =
    "/* XPM */\nstatic const char* add[] = {\n\"16 16 2 1\",\n\"  c #DBDBDB\",\n\". c #1E8C3C\",\n\"                "
    "\",\n\"                \",\n\"      ....      \",\n\"      ....      \",\n\"      ....      \",\n\"      ....     "
    " \",\n\"  ............  \",\n\"  ............  \",\n\"  ............  \",\n\"  ............  \",\n\"      ....    "
    "  \",\n\"      ....      \",\n\"      ....      \",\n\"      ....      \",\n\"                \",\n\"             "
    "   \"\n};\n";

const char kDeleteBitmap[] =
    "/* XPM */\nstatic const char* remove[] = {\n\"16 16 2 1\",\n\"  c #DBDBDB\",\n\". c #C81E1E\",\n\"                "
    "\",\n\"                \",\n\"  ..        ..  \",\n\"  ...      ...  \",\n\"   ...    ...   \",\n\"    ...  ...   "
    " \",\n\"     ......     \",\n\"      ....      \",\n\"      ....      \",\n\"     ......     \",\n\"    ...  ...  "
    "  \",\n\"   ...    ...   \",\n\"  ...      ...  \",\n\"  ..        ..  \",\n\"                \",\n\"             "
    "   \"\n};\n";

const char kTimestampBitmap[] =
    "/* XPM */\nstatic const char* stamp[] = {\n\"16 16 3 1\",\n\"  c #DBDBDB\",\n\". c #303030\",\n\"+ c "
    "#FFFFFF\",\n\"                \",\n\"     ......     \",\n\"   ..++++++..   \",\n\"  .+++++.+++.   \",\n\"  "
    ".+++++.++++.  \",\n\" .++++++.++++.  \",\n\" .++++++.+++++. \",\n\" .++++++....++. \",\n\" .+++++++++++++.\",\n\" "
    ".+++++++++++.  \",\n\"  .++++++++++.  \",\n\"  .+++++++++.   \",\n\"   ..++++++..   \",\n\"     ......     "
    "\",\n\"                \",\n\"                \"\n};\n";

const char kCancelRunBitmap[] =
    "/* XPM */\nstatic const char* cancel_run[] = {\n\"16 16 4 1\",\n\"  c #DBDBDB\",\n\". c #303030\",\n\"o c "
    "#C81E1E\",\n\"+ c #FFFFFF\",\n\"                \",\n\"     ......     \",\n\"    .oooooo.    \",\n\"   "
    ".oooooooo.   \",\n\"  .oooooooooo.  \",\n\" .oooooooooooo. \",\n\" .o++++++++++o. \",\n\" .o++++++++++o. \",\n\" "
    ".o++++++++++o. \",\n\" .oooooooooooo. \",\n\"  .oooooooooo.  \",\n\"   .oooooooo.   \",\n\"    .oooooo.    "
    "\",\n\"     ......     \",\n\"                \",\n\"                \"\n};\n";

const char kStepImages[] =
    "/* XPM */\nstatic const char* step_images[] = {\n\"32 16 3 1\",\n\"m c #FF00FF\",\n\". c #303030\",\n\"+ c "
    "#FFFFFF\",\n\"mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm\",\n\"mmmmmmmmmmmmmmmmmmmmm......mmmmm\",\n\"mmmmmmmmmmmmmmmmmmm..+"
    "+++++..mmm\",\n\"mmmmmmmmmmmmmmmmmm.+++++.+++.mmm\",\n\"mmmmmmmmmmmmmmmmmm.+++++.++++.mm\",\n\"mmmmmmmmmmmmmmmmm.+"
    "+++++.++++.mm\",\n\"mmmmmmmmmmmmmmmmm.++++++.+++++.m\",\n\"mmmmmmmmmmmmmmmmm.++++++....++.m\","
    "\n\"mmmmmmmmmmmmmmmmm.+++++++++++++.\",\n\"mmmmmmmmmmmmmmmmm.+++++++++++.mm\",\n\"mmmmmmmmmmmmmmmmmm.++++++++++."
    "mm\",\n\"mmmmmmmmmmmmmmmmmm.+++++++++.mmm\",\n\"mmmmmmmmmmmmmmmmmmm..++++++..mmm\",\n\"mmmmmmmmmmmmmmmmmmmmm......"
    "mmmmm\",\n\"mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm\",\n\"mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm\"\n};\n";

using platform::ui::ImageResourceKind;
using platform::ui::ImageResourceRegistration;

const ImageResourceRegistration g_up(ImageResourceKind::Bitmap, 205, kUpBitmap, std::strlen(kUpBitmap));
const ImageResourceRegistration g_down(ImageResourceKind::Bitmap, 204, kDownBitmap, std::strlen(kDownBitmap));
const ImageResourceRegistration g_add(ImageResourceKind::Bitmap, 233, kAddBitmap, std::strlen(kAddBitmap));
const ImageResourceRegistration g_remove(ImageResourceKind::Bitmap, 232, kDeleteBitmap, std::strlen(kDeleteBitmap));
const ImageResourceRegistration g_stamp(ImageResourceKind::Bitmap, 212, kTimestampBitmap,
                                        std::strlen(kTimestampBitmap));
const ImageResourceRegistration g_cancel_run(ImageResourceKind::Bitmap, 193, kCancelRunBitmap,
                                             std::strlen(kCancelRunBitmap));
const ImageResourceRegistration g_step_images(ImageResourceKind::Bitmap, 213, kStepImages, std::strlen(kStepImages));

}  // namespace
