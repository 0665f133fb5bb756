/*
 * Holds two strips of small pictures as XPM text and registers each one under its bitmap id. Both
 * strips are 45 x 15 pixels, so a list that cuts them every 15 pixels gets three pictures: picture
 * n covers columns 15n to 15n + 14, and its place in the strip is its index. The arrays are
 * constexpr and so already filled when the two registration objects are constructed during static
 * initialisation.
 */
#include "archive-presentation/ui/measurement-list/ListenBilder.h"

#include "platform/ui/ImageResources.h"

// The list's state images, registered with the window library while it is loaded: 15 x 15 on
// white, none, marked as a green arrow, focus as a blue ball. The groups page's images on
// magenta: a group as three coloured squares, a hidden group as grey squares struck through, an
// empty group as a dotted frame. (The buttons' icons are in the library's table of button
// pictures.)

namespace {

// The first string gives the width 45, the height 15, the 4 colours and 1 character per pixel; the
// four colour lines and fifteen pixel rows have to agree with it. Columns 0 to 14 are white
// throughout, so the picture for "none" draws nothing when white is transparent. In the widest row
// the arrow fills columns 16 to 28 and the ball 31 to 43, which leaves a clear pixel at each side
// of their cells.
constexpr char kListenZustaende[] = "/* XPM */\n"
                                    "static char* zustand[] = {\n"
                                    "\"45 15 4 1\",\n"
                                    "\"W c #FFFFFF\",\n"
                                    "\"g c #2E9D32\",\n"
                                    "\"b c #1E5FC0\",\n"
                                    "\"l c #A8C8F8\",\n"
                                    "\"WWWWWWWWWWWWWWWWWWWWWgWWWWWWWWWWWWWWWWWWWWWWW\",\n"
                                    "\"WWWWWWWWWWWWWWWWWWWWWggWWWWWWWWWWWWWWbWWWWWWW\",\n"
                                    "\"WWWWWWWWWWWWWWWWWWWWWgggWWWWWWWWWWbbbbbbbWWWW\",\n"
                                    "\"WWWWWWWWWWWWWWWWWWWWWggggWWWWWWWWbbbbbbbbbWWW\",\n"
                                    "\"WWWWWWWWWWWWWWWWWWWWWgggggWWWWWWbblllbbbbbbWW\",\n"
                                    "\"WWWWWWWWWWWWWWWWWWWWWggggggWWWWWbblllbbbbbbWW\",\n"
                                    "\"WWWWWWWWWWWWWWWWggggggggggggWWWWbblllbbbbbbWW\",\n"
                                    "\"WWWWWWWWWWWWWWWWgggggggggggggWWbbbbbbbbbbbbbW\",\n"
                                    "\"WWWWWWWWWWWWWWWWggggggggggggWWWWbbbbbbbbbbbWW\",\n"
                                    "\"WWWWWWWWWWWWWWWWWWWWWggggggWWWWWbbbbbbbbbbbWW\",\n"
                                    "\"WWWWWWWWWWWWWWWWWWWWWgggggWWWWWWbbbbbbbbbbbWW\",\n"
                                    "\"WWWWWWWWWWWWWWWWWWWWWggggWWWWWWWWbbbbbbbbbWWW\",\n"
                                    "\"WWWWWWWWWWWWWWWWWWWWWgggWWWWWWWWWWbbbbbbbWWWW\",\n"
                                    "\"WWWWWWWWWWWWWWWWWWWWWggWWWWWWWWWWWWWWbWWWWWWW\",\n"
                                    "\"WWWWWWWWWWWWWWWWWWWWWgWWWWWWWWWWWWWWWWWWWWWWW\"\n"
                                    "};\n";

// Nothing refers to this object by name; constructing it does the registering. The length leaves
// out the zero that ends the string literal.
const platform::ui::ImageResourceRegistration g_listenZustaende(platform::ui::ImageResourceKind::Bitmap,
                                                                kListenZustandsBilder, kListenZustaende,
                                                                sizeof kListenZustaende - 1);

// Six colours here, with magenta as the clear ground. The overlaps are drawn into the pixels:
// where the red and green squares meet, the green one shows, and the blue one covers the green.
// The group page's tests read single pixels of this strip: (7, 7) of picture 1, for instance, is
// column 22 of row 7, on the dark stroke.
constexpr char kGruppen[] = "/* XPM */\n"
                            "static char* gruppen[] = {\n"
                            "\"45 15 6 1\",\n"
                            "\"M c #FF00FF\",\n"
                            "\"r c #D03030\",\n"
                            "\"g c #30A040\",\n"
                            "\"b c #3050D0\",\n"
                            "\"s c #A8A8A8\",\n"
                            "\"k c #404040\",\n"
                            "\"MMMMMMMMMMMMMMMMMMMMMMMMMMMMMkMMMMMMMMMMMMMMM\",\n"
                            "\"MrrrrrrMMMMMMMMMssssssMMMMMMkkMMMMMMMMMMMMMMM\",\n"
                            "\"MrrrrrrMMMMMMMMMssssssMMMMMkkMMMkMkMkMkMkMkMM\",\n"
                            "\"MrrrrrrMMMMMMMMMssssssMMMMkkMMMMMMMMMMMMMMMMM\",\n"
                            "\"MrrrggggggMMMMMMssssssssskkMMMMMkMMMMMMMMMkMM\",\n"
                            "\"MrrrggggggMMMMMMsssssssskkMMMMMMMMMMMMMMMMMMM\",\n"
                            "\"MrrrggggggMMMMMMssssssskkMMMMMMMkMMMMMMMMMkMM\",\n"
                            "\"MMMMggggggMMMMMMMMMssskksMMMMMMMMMMMMMMMMMMMM\",\n"
                            "\"MMMMggggbbbbbbMMMMMsskkssssssMMMkMMMMMMMMMkMM\",\n"
                            "\"MMMMggggbbbbbbMMMMMskksssssssMMMMMMMMMMMMMMMM\",\n"
                            "\"MMMMMMMMbbbbbbMMMMMkkMMssssssMMMkMMMMMMMMMkMM\",\n"
                            "\"MMMMMMMMbbbbbbMMMMkkMMMssssssMMMMMMMMMMMMMMMM\",\n"
                            "\"MMMMMMMMbbbbbbMMMkkMMMMssssssMMMkMkMkMkMkMkMM\",\n"
                            "\"MMMMMMMMbbbbbbMMkkMMMMMssssssMMMMMMMMMMMMMMMM\",\n"
                            "\"MMMMMMMMMMMMMMMkkMMMMMMMMMMMMMMMMMMMMMMMMMMMM\"\n"
                            "};\n";

// Registered like the state images, with the length again counted without the closing zero.
const platform::ui::ImageResourceRegistration g_gruppen(platform::ui::ImageResourceKind::Bitmap, kGruppenBilder,
                                                        kGruppen, sizeof kGruppen - 1);

}  // namespace
