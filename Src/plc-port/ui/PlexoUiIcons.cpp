// The ports' button icons: start and pause of the playback port, its file buttons, and the
// power unit's connect, search-result and unlock buttons.

#include "platform/ui/ImageResources.h"

#include <cstring>

namespace {

// The icon is kept as XPM text in a raw string, so its quotes and line ends need no escapes. "16
// 16 2 1" means 16 columns, 16 rows, 2 colours and 1 character per pixel, and each pixel row must
// keep exactly 16 characters. A blank has colour None and stays transparent. This one is a green
// triangle pointing right.
const char kPlay[] = R"(/* XPM */
static const char* play[] = {
"16 16 2 1",
"  c None",
". c #1E8C3C",
"                ",
"   ..           ",
"   ....         ",
"   ......       ",
"   ........     ",
"   ..........   ",
"   ............ ",
"   .............",
"   .............",
"   ............ ",
"   ..........   ",
"   ........     ",
"   ......       ",
"   ....         ",
"   ..           ",
"                "};
)";

// Two bars of four pixels with a gap of two: 3 + 4 + 2 + 4 + 3 makes the 16 columns.
const char kPause[] = R"(/* XPM */
static const char* pause[] = {
"16 16 2 1",
"  c None",
". c #1E3C78",
"                ",
"                ",
"   ....  ....   ",
"   ....  ....   ",
"   ....  ....   ",
"   ....  ....   ",
"   ....  ....   ",
"   ....  ....   ",
"   ....  ....   ",
"   ....  ....   ",
"   ....  ....   ",
"   ....  ....   ",
"   ....  ....   ",
"   ....  ....   ",
"                ",
"                "};
)";

// A folder with a dark outline and a yellow fill. The third colour raises the count in the header
// to 3.
const char kOpenFile[] = R"(/* XPM */
static const char* open_file[] = {
"16 16 3 1",
"  c None",
". c #786414",
"+ c #F0D264",
"                ",
"                ",
" .....          ",
".+++++.         ",
".++++++.......  ",
".+++++++++++++. ",
".+++++++++++++. ",
".+++++++++++++. ",
".+++++++++++++. ",
".+++++++++++++. ",
".+++++++++++++. ",
".+++++++++++++. ",
".+++++++++++++. ",
" .............  ",
"                ",
"                "};
)";

// A pencil with its tip at the lower left. The header's colour count must match the colour lines,
// because the pixel rows start right after them: with 4 colours, the first row is the sixth
// string.
const char kEditFile[] = R"(/* XPM */
static const char* edit_file[] = {
"16 16 4 1",
"  c None",
". c #323232",
"+ c #E6B432",
"o c #F0C8A0",
"                ",
"            ..  ",
"           .++. ",
"          .+++. ",
"         .+++.  ",
"        .+++.   ",
"       .+++.    ",
"      .+++.     ",
"     .+++.      ",
"    .+++.       ",
"   .+++.        ",
"  .o++.         ",
"  .oo.          ",
"  ...           ",
"                ",
"                "};
)";

// A plug with two prongs above and its cord below.
const char kConnect[] = R"(/* XPM */
static const char* connect[] = {
"16 16 3 1",
"  c None",
". c #323232",
"+ c #A0A0A0",
"                ",
"    ..    ..    ",
"    ..    ..    ",
"    ..    ..    ",
"  ............  ",
"  .++++++++++.  ",
"  .++++++++++.  ",
"  .++++++++++.  ",
"   .++++++++.   ",
"    .++++++.    ",
"     ......     ",
"       ..       ",
"       ..       ",
"       ..       ",
"       ..       ",
"                "};
)";

// A green tick, the counterpart of the red cross below; the two differ in shape as well as colour,
// so they can be told apart without colour.
const char kFound[] = R"(/* XPM */
static const char* found[] = {
"16 16 2 1",
"  c None",
". c #1E8C3C",
"                ",
"                ",
"             .. ",
"            ... ",
"           ...  ",
"          ...   ",
"  ..     ...    ",
"  ...   ...     ",
"   ... ...      ",
"    .....       ",
"     ...        ",
"      .         ",
"                ",
"                ",
"                ",
"                "};
)";

// Same size and colour count as the tick, so either can take the other's place on a button.
const char kNotFound[] = R"(/* XPM */
static const char* not_found[] = {
"16 16 2 1",
"  c None",
". c #C81E1E",
"                ",
"                ",
"  ..        ..  ",
"  ...      ...  ",
"   ...    ...   ",
"    ...  ...    ",
"     ......     ",
"      ....      ",
"      ....      ",
"     ......     ",
"    ...  ...    ",
"   ...    ...   ",
"  ...      ...  ",
"  ..        ..  ",
"                ",
"                "};
)";

// A padlock whose keyhole is drawn with the outline colour, which keeps the palette at three
// entries.
const char kUnlock[] = R"(/* XPM */
static const char* unlock[] = {
"16 16 3 1",
"  c None",
". c #505050",
"+ c #E6B432",
"                ",
"      ....      ",
"     .    .     ",
"    .      .    ",
"    .      .    ",
"    .      .    ",
"  ............  ",
"  .++++++++++.  ",
"  .++++..++++.  ",
"  .++++..++++.  ",
"  .+++++.++++.  ",
"  .+++++.++++.  ",
"  .++++++++++.  ",
"  ............  ",
"                ",
"                "};
)";

using platform::ui::ImageResourceKind;
using platform::ui::ImageResourceRegistration;

// These objects register the icons during static initialisation. The arrays have static storage,
// so their addresses stay valid while the library is loaded, and strlen leaves out the closing
// zero. The ids are not continuous: 167 and 171 are not registered here.
const ImageResourceRegistration g_play(ImageResourceKind::Icon, 166, kPlay, std::strlen(kPlay));
const ImageResourceRegistration g_pause(ImageResourceKind::Icon, 168, kPause, std::strlen(kPause));
const ImageResourceRegistration g_open_file(ImageResourceKind::Icon, 169, kOpenFile, std::strlen(kOpenFile));
const ImageResourceRegistration g_edit_file(ImageResourceKind::Icon, 170, kEditFile, std::strlen(kEditFile));
const ImageResourceRegistration g_connect(ImageResourceKind::Icon, 172, kConnect, std::strlen(kConnect));
const ImageResourceRegistration g_found(ImageResourceKind::Icon, 173, kFound, std::strlen(kFound));
const ImageResourceRegistration g_not_found(ImageResourceKind::Icon, 174, kNotFound, std::strlen(kNotFound));
const ImageResourceRegistration g_unlock(ImageResourceKind::Icon, 175, kUnlock, std::strlen(kUnlock));

}  // namespace
