// Sonvara, the program that runs a test bench: the application object and the program's entry.
//
//   Sonvara [base file] [-attachdebug ...] [-runfor seconds]
//
// Without a display the program runs on Qt's offscreen platform, unattended: message boxes take
// their default button, modal dialogs end as Cancel and reports also go to the error output.
// SIGTERM and SIGINT close the main window, so the project stops as after "Quit"; -runfor does
// the same after the given time.

#include "main-application/MainFrm.h"
#include "main-application/Sonvara.h"

#include "platform/ui/Unattended.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

namespace {

CSonvaraApp g_application;

// Headless: Qt's offscreen (or minimal) platform asked for, or no display and no platform named.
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

// Waits for SIGTERM, SIGINT or the end of the run time, then asks the main window to close.
void CloseOnSignal(sigset_t signals, double runFor) {
    timespec timeout{};
    timespec* limit = nullptr;
    if (runFor > 0) {
        timeout.tv_sec = static_cast<time_t>(runFor);
        timeout.tv_nsec = static_cast<long>((runFor - static_cast<double>(timeout.tv_sec)) * 1e9);
        limit = &timeout;
    }
    int signal = -1;
    do
        signal = limit ? sigtimedwait(&signals, nullptr, limit) : sigwaitinfo(&signals, nullptr);
    while (signal < 0 && errno == EINTR);
    for (;;) {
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
    double runFor = 0;
    for (int i = 1; i < argc; ++i) {
        if (i > 1 && std::strcmp(argv[i], "-runfor") == 0 && i + 1 < argc) {
            runFor = std::atof(argv[++i]);
            continue;
        }
        arguments.push_back(platform::FromUtf8(argv[i]));
    }
    if (Headless()) {
        if (!std::getenv("QT_QPA_PLATFORM"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        platform::ui::SetUnattended(true);
        CMainFrame::EchoReportsToStdErr(true);
    }
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::thread(CloseOnSignal, signals, runFor).detach();
    g_application.SetArguments(std::move(arguments));
    g_application.UseProjectTable();
    const int code = AfxWinMain(argc, argv);
    return g_application.Started() ? code : (code != 0 ? code : 1);
}
