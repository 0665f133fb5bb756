#pragma once
// The system's one way of reporting: any library, on any thread, hands a text with a category
// and a style to PrWin::Output, which passes it to the one handler the host program installed
// (without one, reports are dropped), unless the thread holds its reports (HeldOutput). Beside
// it: CPrWinHelper, a queue that carries reports from any thread to the thread of one window,
// and StatusBarInfo, status-bar texts and progress posted to the program's main window.

#include "platform/core/CString.h"
#include "platform/core/Sync.h"
#include "platform/core/WinTypes.h"

#include <cstdarg>
#include <deque>
#include <functional>
#include <tuple>
#include <utility>
#include <vector>
#include "Bellcove/BellcoveExport.h"

class CWnd;

namespace PrWin {

// Which kind of message a report is (the tab of the main program's output window); any value
// not listed goes to the internal tab.
enum Category : int {
    CatInternal = 1,
    CatCommunication = 2,
    CatTestResults = 4,
    CatParameterDataBase = 8,
    CatDebugging = 16
};

// How loud a report is.
enum Style : int {
    StyleLine = 1,      // a line on the category's tab only
    StyleStandard = 2,  // plus a standard entry in the message window
    StyleWarning = 3,   // plus a warning entry in the message window
    StyleAlarm = 4,     // plus an entry in the alarm window
    StyleFatal = 5,     // error box, then the main window closes
    StyleShow = 0x40,   // asks the host to show its output
    StyleHide = 0x80    // asks the host to hide its output (close message and alarm windows)
};

// Receives category, style and text, on the reporting thread; must itself be safe for
// concurrent calls.
using OutputHandler = std::function<void(Category, Style, const wchar_t*)>;

// Hands the text to the handler; nothing happens without one.
BELLCOVE_EXPORT void Output(const wchar_t* text, Category category, Style style);
// printf-style forms (Windows wide format rules, as CString::Format).
BELLCOVE_EXPORT void OutputV(Category category, Style style, const wchar_t* format, va_list args);

namespace detail {
BELLCOVE_EXPORT void OutputFormatted(Category category, Style style, const wchar_t* format, ...);
BELLCOVE_EXPORT bool HasHandler();
}  // namespace detail

template <typename... Args>
void Output(Category category, Style style, const wchar_t* format, Args&&... args) {
    if (detail::HasHandler())
        detail::OutputFormatted(category, style, format, platform::FormatArg(std::forward<Args>(args))...);
}

template <typename... Args>
void Output(Category category, const wchar_t* format, Args&&... args) {
    Output(category, StyleLine, format, std::forward<Args>(args)...);
}

// Installs the handler and returns the one installed before (empty when there was none).
// Called while no other thread reports: the host installs before it starts worker threads and
// removes after they have stopped.
BELLCOVE_EXPORT OutputHandler InstallOutputHandler(OutputHandler handler);
BELLCOVE_EXPORT void UninstallOutputHandler();

// Category 1 with style 0x40 (show) or 0x80 (hide) and the text " ".
BELLCOVE_EXPORT void ShowOutputWindow(bool show);

// Holds the reports of its own thread while it lives, for work that may be dropped and done
// again (and would report again): Release ends the hold and hands the held reports on in their
// order, to an enclosing hold or else to the handler; a hold that ends without Release drops
// them. Other threads' reports pass as ever. Holds nest; each ends on the thread that made it,
// the innermost first.
class BELLCOVE_EXPORT HeldOutput {
public:
    HeldOutput();
    ~HeldOutput();
    HeldOutput(const HeldOutput&) = delete;
    HeldOutput& operator=(const HeldOutput&) = delete;

    void Release();

private:
    friend void Output(const wchar_t* text, Category category, Style style);
    struct Held {
        CString text;
        Category category;
        Style style;
    };
    std::vector<Held> m_held;
    HeldOutput* m_outer;
    bool m_holding = true;
};

}  // namespace PrWin

// A thread-safe queue of reports for the thread of one window: any thread appends; the window
// is posted a message only when the queue turns from empty to not empty, so its thread must
// drain the whole queue on every message.
class BELLCOVE_EXPORT CPrWinHelper {
public:
    using Report = std::tuple<CString, PrWin::Category, PrWin::Style>;

    CPrWinHelper(CWnd* target, unsigned int message);
    CPrWinHelper(const CPrWinHelper&) = delete;
    CPrWinHelper& operator=(const CPrWinHelper&) = delete;

    // Any thread.
    void PostTextMessage(const wchar_t* text, PrWin::Category category, PrWin::Style style);
    // The window's thread: moves the oldest report into `report`; false (report unchanged)
    // when the queue is empty.
    bool ReceiveTextMessage(Report& report);
    bool empty() const;

private:
    CWnd* m_target;
    unsigned int m_message;
    std::deque<Report> m_queue;
    mutable CCriticalSection m_lock;
};

// Status-bar texts and progress for the program's main window.
namespace StatusBarInfo {

constexpr unsigned int kFirstTextMessage = 0x8002;
constexpr unsigned int kProgressMessage = 0x8003;
constexpr int kSlotCount = 20;
constexpr int kSlotChars = 256;

// Posts the message with wParam and a copy of the text (at most 255 characters; null gives an
// empty text) as lParam to the main window, when there is a live one. Every post has a copy of
// its own, so a later post from any thread never changes the text of one not yet handled; the
// receiver takes it with StatusBarInfo::TakeText (Bellcove/StatusBarText.h).
BELLCOVE_EXPORT void PostStatusBarInfo(unsigned int message, const wchar_t* text, unsigned int wParam);
// Posts 0x8003 with both parameters to the main window (a percentage and 1 while a long
// operation runs, 0, 0 at its end).
BELLCOVE_EXPORT void PostStatusBarProgress(unsigned int wParam, unsigned int lParam);

// The slot (status-bar pane) a message number names: 0x8002 + k gives k; lower numbers 0,
// 0x8016 and above 19.
BELLCOVE_EXPORT int SlotIndex(unsigned int message);

}  // namespace StatusBarInfo
