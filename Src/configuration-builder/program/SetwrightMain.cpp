// The configuration builder program.

#include "configuration-builder/ui/SetwrightApp.h"

#include "platform/core/CommandLine.h"
#include "platform/ui/Unattended.h"

#include <cstdio>

namespace {

constexpr const char* kUsage =
    "Usage: Setwright [base file]\n"
    "\n"
    "Builds the configuration sea of a test bench from a base file and the tree of sea files it\n"
    "includes, in a dialog: the base file given here (named relative to the current folder or with\n"
    "its folder) is the dialog's first choice. The dialog needs a display; without one (no DISPLAY\n"
    "or WAYLAND_DISPLAY, or Qt's offscreen platform) the program ends at once with exit code 1.\n"
    "\n"
    "  -h, -help, --help  show this text and exit\n";

}  // namespace

// AfxWinMain works on the application object, which therefore has to exist before main begins; it
// is constructed even when only the help is shown.
CSetwrightApp theApp;

int main(int argc, char** argv) {
    // A code of 0 or more ends the program with that code, a negative one lets it go on. Asked
    // before the display check, so the help can be read on a machine without a display.
    if (const int code = platform::HelpOrUnknownOption(argc, argv, "Setwright", kUsage); code >= 0)
        return code;
    // Headless, the dialog would wait for a click that never comes.
    if (platform::ui::RunsHeadless()) {
        std::fputs("Setwright: the configuration builder is a dialog and needs a display; none is set "
                   "(DISPLAY, WAYLAND_DISPLAY)\n",
                   stderr);
        return 1;
    }
    return AfxWinMain(argc, argv);
}
