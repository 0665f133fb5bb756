// Sonvara, the program that runs a test bench: the application object and the program's entry.
//
//   Sonvara [base file] [-attachdebug ...] [-runfor seconds] [--help]
//
// Without a display the program runs on Qt's offscreen platform, unattended: message boxes take
// their default button, modal dialogs end as Cancel and reports also go to the error output; an
// error message nobody can answer ends the run with exit code 1.
// SIGTERM, SIGINT and SIGHUP close the main window, so the project stops as after "Quit"; -runfor
// does the same after the given time.

#include "main-application/ui/MainFrm.h"
#include "main-application/ui/Sonvara.h"

#include "Bellcove/SeaReading.h"
#include "platform/core/CommandLine.h"

#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/ui/Unattended.h"

#include <strings.h>

#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdio>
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

constexpr int kExitUsage = 2;
// Longer runs than this are refused (the wait takes whole seconds in a time_t).
constexpr double kLongestRun = 1e9;

constexpr const char* kUsage =
    "Usage: Sonvara [base file] [-runfor SECONDS] [-attachdebug]\n"
    "\n"
    "Runs the test bench project of the base file (a .vyrprj or base sea). Without a base file a\n"
    "file dialog asks for one.\n"
    "\n"
    "  -runfor SECONDS  end the run in order after SECONDS (a positive number)\n"
    "  -attachdebug     wait at start-up for a debugger to be attached\n"
    "  -h, -help, --help  show this text and exit\n"
    "\n"
    "Without a display the program runs headless: message boxes take their default button and\n"
    "reports also go to the error output; an error message ends the run with exit code 1.\n"
    "SIGTERM, SIGINT and SIGHUP end the run in order.\n";

struct Options {
    std::vector<CString> arguments;
    double runFor = 0;
    bool help = false;
    std::string error;
};

// A number of seconds: all of the text a decimal number (digits with at most one point; no sign,
// exponent or hexadecimal form), above 0 and not beyond the longest run.
bool ParseSeconds(const char* text, double& seconds) {
    if (text == nullptr || *text == '\0')
        return false;
    int digits = 0;
    int points = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c >= '0' && *c <= '9')
            ++digits;
        else if (*c == '.' && ++points == 1)
            continue;
        else
            return false;
    }
    if (digits == 0)
        return false;
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (*end != '\0' || !std::isfinite(value) || value <= 0 || value > kLongestRun)
        return false;
    seconds = value;
    return true;
}

// The options in any position; the first other word is the base file and -attachdebug goes to
// the application as it stands.
Options ReadOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const char* word = argv[i];
        if (platform::IsHelpOption(word)) {
            options.help = true;
        } else if (std::strcmp(word, "-runfor") == 0) {
            const char* value = i + 1 < argc ? argv[++i] : nullptr;
            if (!ParseSeconds(value, options.runFor)) {
                options.error = value ? std::string("-runfor needs a positive number of seconds, not '") + value + "'"
                                      : std::string("-runfor needs a number of seconds");
                return options;
            }
        } else if (word[0] == '-' && word[1] != '\0' && strcasecmp(word, "-attachdebug") != 0) {
            options.error = std::string("unknown option '") + word + "'";
            return options;
        } else {
            options.arguments.push_back(platform::FromUtf8(word));
        }
    }
    return options;
}

// Asks the main window to close once it stands.
void CloseMainWindow() {
    for (;;) {
        if (HWND frame = CMainFrame::MainWindowHandle()) {
            ::PostMessageW(frame, WM_CLOSE, 0, 0);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// Unattended, an error notice (an OK button only, the stop or the exclamation icon) is one that
// nobody can act on: a file the configuration names that cannot be opened, for example. The run
// ends in order and the exit code says that it failed.
std::atomic<bool> g_errorNoticed{false};
platform::MessageBoxHook g_shownBy;

int NoticeErrors(const CString& text, const CString& caption, UINT type) {
    const int answer = g_shownBy ? g_shownBy(text, caption, type) : platform::DefaultMessageBoxAnswer(type);
    const UINT icon = type & MB_ICONMASK;
    if ((type & MB_TYPEMASK) == MB_OK && (icon == MB_ICONSTOP || icon == MB_ICONEXCLAMATION) &&
        !g_errorNoticed.exchange(true)) {
        std::fputs("Sonvara: the unattended run ends after the error above\n", stderr);
        std::thread(CloseMainWindow).detach();
    }
    return answer;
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
    // Still starting: the files still being read are left, so that the start ends at once.
    if (!g_application.Started())
        sea_reading::Abandon();
    CloseMainWindow();
}

}  // namespace

int main(int argc, char** argv) {
    Options options = ReadOptions(argc, argv);
    if (!options.error.empty()) {
        std::fprintf(stderr, "Sonvara: %s\n%s", options.error.c_str(), kUsage);
        return kExitUsage;
    }
    if (options.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (!options.arguments.empty() && ::GetFileAttributesW(options.arguments.front()) == INVALID_FILE_ATTRIBUTES)
        std::fprintf(stderr, "Sonvara: project base file not found: %s\n",
                     platform::ToUtf8(options.arguments.front()).c_str());
    if (Headless()) {
        if (!std::getenv("QT_QPA_PLATFORM"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        platform::ui::SetUnattended(true);
        CMainFrame::EchoReportsToStdErr(true);
        g_shownBy = platform::SetMessageBoxHook(&NoticeErrors);
    }
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::thread(CloseOnSignal, signals, options.runFor).detach();
    g_application.SetArguments(std::move(options.arguments));
    g_application.UseProjectTable();
    const int code = AfxWinMain(argc, argv);
    return g_application.Started() && !g_errorNoticed ? code : (code != 0 ? code : 1);
}
