#include "Bellcove/PrWin.h"
#include "Bellcove/StatusBarText.h"

#include "Fundrel/CriticalSection.h"
#include "platform/core/Wnd.h"

#include <algorithm>
#include <cwchar>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace PrWin {

namespace {

OutputHandler& Handler() {
    static OutputHandler handler;
    return handler;
}

// This thread's innermost hold.
thread_local HeldOutput* t_hold = nullptr;

}  // namespace

void Output(const wchar_t* text, Category category, Style style) {
    if (t_hold != nullptr) {
        t_hold->m_held.push_back({CString(text != nullptr ? text : L""), category, style});
        return;
    }
    const OutputHandler& handler = Handler();
    if (handler)
        handler(category, style, text != nullptr ? text : L"");
}

void OutputV(Category category, Style style, const wchar_t* format, va_list args) {
    if (!Handler())
        return;
    CString text;
    text.FormatV(format, args);
    Output(text.GetString(), category, style);
}

namespace detail {

void OutputFormatted(Category category, Style style, const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    OutputV(category, style, format, args);
    va_end(args);
}

bool HasHandler() { return static_cast<bool>(Handler()); }

}  // namespace detail

OutputHandler InstallOutputHandler(OutputHandler handler) {
    OutputHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

void UninstallOutputHandler() { Handler() = nullptr; }

void ShowOutputWindow(bool show) { Output(L" ", CatInternal, show ? StyleShow : StyleHide); }

HeldOutput::HeldOutput() : m_outer(t_hold) { t_hold = this; }

HeldOutput::~HeldOutput() {
    if (m_holding)
        t_hold = m_outer;
}

void HeldOutput::Release() {
    if (!m_holding)
        return;
    m_holding = false;
    t_hold = m_outer;
    std::vector<Held> held = std::move(m_held);
    m_held.clear();
    for (const Held& report : held)
        Output(report.text.GetString(), report.category, report.style);
}

}  // namespace PrWin

CPrWinHelper::CPrWinHelper(CWnd* target, unsigned int message) : m_target(target), m_message(message) {}

void CPrWinHelper::PostTextMessage(const wchar_t* text, PrWin::Category category, PrWin::Style style) {
    bool wasEmpty = false;
    {
        CCriticalSectionLock lock(m_lock);
        wasEmpty = m_queue.empty();
        m_queue.emplace_back(CString(text != nullptr ? text : L""), category, style);
    }
    // A failed post is ignored: the reports stay queued for the next message.
    if (wasEmpty && m_target != nullptr)
        m_target->PostMessage(m_message, 0, 0);
}

bool CPrWinHelper::ReceiveTextMessage(Report& report) {
    CCriticalSectionLock lock(m_lock);
    if (m_queue.empty())
        return false;
    report = std::move(m_queue.front());
    m_queue.pop_front();
    return true;
}

bool CPrWinHelper::empty() const {
    CCriticalSectionLock lock(m_lock);
    return m_queue.empty();
}

namespace StatusBarInfo {

namespace {

// The texts posted and not yet taken, by address.
struct PostedTexts {
    std::mutex lock;
    std::unordered_map<const wchar_t*, std::unique_ptr<wchar_t[]>> texts;
};

PostedTexts& Posted() {
    static PostedTexts posted;
    return posted;
}

bool PostToMainWindow(unsigned int message, WPARAM wParam, LPARAM lParam) {
    CWnd* mainWnd = AfxGetMainWnd();
    if (mainWnd == nullptr || !mainWnd->IsWindow())
        return false;
    return mainWnd->PostMessage(message, wParam, lParam) != FALSE;
}

}  // namespace

int SlotIndex(unsigned int message) {
    if (message < kFirstTextMessage)
        return 0;
    return static_cast<int>(std::min<unsigned int>(message - kFirstTextMessage, kSlotCount - 1));
}

void PostStatusBarInfo(unsigned int message, const wchar_t* text, unsigned int wParam) {
    size_t length = text != nullptr ? std::wcslen(text) : 0;
    length = std::min<size_t>(length, kSlotChars - 1);
    auto copy = std::make_unique<wchar_t[]>(length + 1);
    if (length > 0)
        std::wmemcpy(copy.get(), text, length);
    copy[length] = L'\0';
    const wchar_t* address = copy.get();
    PostedTexts& posted = Posted();
    {
        std::lock_guard guard(posted.lock);
        posted.texts.emplace(address, std::move(copy));
    }
    if (!PostToMainWindow(message, wParam, reinterpret_cast<LPARAM>(address))) {
        std::lock_guard guard(posted.lock);
        posted.texts.erase(address);
    }
}

bool TakeText(LPARAM lParam, CString& text) {
    std::unique_ptr<wchar_t[]> owned;
    {
        PostedTexts& posted = Posted();
        std::lock_guard guard(posted.lock);
        auto found = posted.texts.find(reinterpret_cast<const wchar_t*>(lParam));
        if (found == posted.texts.end())
            return false;
        owned = std::move(found->second);
        posted.texts.erase(found);
    }
    text = owned.get();
    return true;
}

void PostStatusBarProgress(unsigned int wParam, unsigned int lParam) {
    PostToMainWindow(kProgressMessage, wParam, static_cast<LPARAM>(lParam));
}

}  // namespace StatusBarInfo
