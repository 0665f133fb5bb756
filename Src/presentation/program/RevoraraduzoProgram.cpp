// Revoraraduzo, the viewer of measurement archives and project bases: the program's entry.
//
//   Revoraraduzo [archive.mzq] [base.bse] [-writeProtected] [-dontRememberProject] [-blankStart]
//                [-defaultProjectLocation FOLDER] [-attachdebug] [-help | -? | --help]
//                [-render LAYOUT PNG PDF]
//
// The help text goes to the standard output without a display and into a box on a desktop; an
// option the program does not know ends it with a message and exit code 2. Without a display it
// runs on Qt's offscreen platform, unattended (message boxes take their default button).
// SIGTERM, SIGINT and SIGHUP close the main window, so the program ends as after "Exit"; a
// message box or dialog on the screen closes first, and later ones answer as closed.
// -render ends by itself once the page is written: exit code 0 when both files were, else 1
// with the reasons on the error output; -render without its three words is a usage error.

#include "presentation/ui/MainFrm.h"
#include "presentation/ui/Revoraraduzo.h"

#include "presentation/engine/RevoraraduzoCommandLine.h"

#include "platform/core/MessageBox.h"
#include "platform/ui/Unattended.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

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

// Waits for SIGTERM, SIGINT or SIGHUP, then asks the main window to close once it stands.
void CloseOnSignal(sigset_t signals) {
    int signal = -1;
    do
        signal = sigwaitinfo(&signals, nullptr);
    while (signal < 0 && errno == EINTR);
    // A box or dialog on the screen would hold the close (and the start) back.
    platform::ui::EndModalWindows();
    for (;;) {
        // The frame's handle, published for other threads; the program object is the main thread's.
        if (HWND frame = CMainFrame::MainWindowHandle()) {
            ::PostMessageW(frame, WM_CLOSE, 0, 0);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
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
    if (options.renderIncomplete) {
        std::fprintf(stderr, "Revoraraduzo: -render needs a layout, a PNG file and a PDF file\n%s\n", help.c_str());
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
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::thread(CloseOnSignal, signals).detach();
    // On a desktop the program object shows the help in a box and ends.
    g_application.SetArguments(std::move(arguments));
    const int code = AfxWinMain(argc, argv);
    if (options.help)
        return 0;
    if (options.render)
        return g_application.StartResult() == CRevoraraduzoEngine::Start::Refused ? 1 : g_application.RenderErgebnis();
    return g_application.StartResult() == CRevoraraduzoEngine::Start::Refused ? (code != 0 ? code : 1) : code;
}
