// Revoraraduzo, the viewer of measurement archives and project bases: the program's entry.
//
//   Revoraraduzo [archive.mzq] [base.bse] [-writeProtected] [-dontRememberProject] [-blankStart]
//                [-defaultProjectLocation FOLDER] [-attachdebug] [-help | -? | --help]
//
// The help text goes to the standard output without a display and into a box on a desktop; an
// option the program does not know ends it with a message and exit code 2. Without a display it
// runs on Qt's offscreen platform, unattended (message boxes take their default button).

#include "presentation/ui/Revoraraduzo.h"

#include "presentation/engine/RevoraraduzoCommandLine.h"

#include "platform/core/MessageBox.h"
#include "platform/ui/Unattended.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

CPresentationApp g_application;

constexpr int kExitUsage = 2;

bool Headless() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform)
        return std::strncmp(platform, "offscreen", 9) == 0 || std::strncmp(platform, "minimal", 7) == 0;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<CString> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.push_back(platform::FromUtf8(argv[i]));
    RevoraraduzoArguments const options = ReadRevoraraduzoArguments(arguments, nullptr);
    bool const headless = Headless();
    std::string const help = platform::ToUtf8(RevoraraduzoHelpText());
    if (!options.unknownOptions.empty()) {
        std::fprintf(stderr, "Revoraraduzo: unknown option '%s'\n%s\n",
                     platform::ToUtf8(options.unknownOptions.front()).c_str(), help.c_str());
        return kExitUsage;
    }
    if (headless) {
        if (!std::getenv("QT_QPA_PLATFORM"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        platform::ui::SetUnattended(true);
    }
    if (options.help && headless) {
        std::fwrite(help.data(), 1, help.size(), stdout);
        std::fputs("\r\n", stdout);
        return 0;
    }
    // On a desktop the program object shows the help in a box and ends.
    g_application.SetArguments(std::move(arguments));
    const int code = AfxWinMain(argc, argv);
    if (options.help)
        return 0;
    return g_application.StartResult() == CRevoraraduzoEngine::Start::Refused ? (code != 0 ? code : 1) : code;
}
