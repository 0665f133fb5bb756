#include "module-framework/LittleMessageWindow.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/TimerModule.h"

#include <cstdint>
#include <cwchar>
#include <limits>

IMPLEMENT_DYNAMIC(CLittleMessageWindow, CWnd)

BEGIN_MESSAGE_MAP(CLittleMessageWindow, CWnd)
ON_MESSAGE(CLittleMessageWindow::kPrivateMessage, OnPrivateMessage)
ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {

// Both windows: invisible and disabled, owned by the main window when there is one, so they
// go with it at the latest.
void CreateHidden(CWnd& window, wchar_t const* name) {
    if (window.IsWindow())
        return;
    CWnd* owner = AfxGetMainWnd();
    window.CreateEx(0, nullptr, name, WS_DISABLED, 0, 0, 12, 12, owner != nullptr ? owner->GetSafeHwnd() : nullptr,
                    nullptr);
}

int RestartTimer(CWnd& window, UINT_PTR& running, UINT_PTR id, int milliseconds) {
    if (!window.IsWindow())
        return 0;
    if (running != 0)
        window.KillTimer(running);
    running = window.SetTimer(id, static_cast<UINT>(milliseconds), nullptr);
    return running != 0 ? 1 : 0;
}

void EndTimer(CWnd& window, UINT_PTR& running) {
    if (window.IsWindow() && running != 0)
        window.KillTimer(running);
    running = 0;
}

}  // namespace

CLittleMessageWindow::CLittleMessageWindow() = default;

CLittleMessageWindow::~CLittleMessageWindow() { StopTimer(); }

void CLittleMessageWindow::Create(CCommandDispatcher* dispatcher) {
    m_dispatcher = dispatcher;
    CreateHidden(*this, L"LittleMessageWindow");
}

void CLittleMessageWindow::SetCallback(CString command, unsigned long number, void* data, wchar_t const* text) {
    m_command = command;
    m_number = number;
    m_data = data;
    if (text != nullptr) {
        std::wcsncpy(m_textBuffer, text, kTextLength - 1);
        m_textBuffer[kTextLength - 1] = L'\0';
        m_text = m_textBuffer;
    } else
        m_text = nullptr;
    m_callbackSet = true;
}

void CLittleMessageWindow::CallClient() {
    if (m_callbackSet && m_dispatcher != nullptr)
        m_dispatcher->ProcessCommand(m_command, m_number, m_data, m_text);
}

int CLittleMessageWindow::StartTimer(int milliseconds) {
    return RestartTimer(*this, m_timerId, kTimerId, milliseconds);
}

void CLittleMessageWindow::StopTimer() { EndTimer(*this, m_timerId); }

void CLittleMessageWindow::PostPrivateMeassge() { PostPrivateMeassge(m_number); }

void CLittleMessageWindow::PostPrivateMeassge(unsigned long number) {
    if (IsWindow())
        PostMessage(kPrivateMessage, 0, static_cast<LPARAM>(number));
}

void CLittleMessageWindow::SendNotifyPrivateMeassge() { SendNotifyPrivateMeassge(m_number); }

void CLittleMessageWindow::SendNotifyPrivateMeassge(unsigned long number) {
    if (IsWindow())
        ::SendNotifyMessageW(m_hWnd, kPrivateMessage, 0, static_cast<LPARAM>(number));
}

LRESULT CLittleMessageWindow::OnPrivateMessage(WPARAM, LPARAM lParam) {
    SetNumArg(static_cast<unsigned long>(lParam));
    CallClient();
    return 1;
}

void CLittleMessageWindow::OnTimer(UINT_PTR id) {
    CallClient();
    CWnd::OnTimer(id);
}

// ---- CLittleTimerWindow ----

IMPLEMENT_DYNAMIC(CLittleTimerWindow, CWnd)

BEGIN_MESSAGE_MAP(CLittleTimerWindow, CWnd)
ON_WM_TIMER()
END_MESSAGE_MAP()

CLittleTimerWindow::CLittleTimerWindow() = default;

CLittleTimerWindow::~CLittleTimerWindow() { StopTimer(); }

void CLittleTimerWindow::Create(CTimerModule* module) {
    m_module = module;
    CreateHidden(*this, L"LittleTimerWindow");
}

int CLittleTimerWindow::StartTimer(int milliseconds) { return RestartTimer(*this, m_timerId, kTimerId, milliseconds); }

int CLittleTimerWindow::StartTimerSeconds(int seconds) {
    int64_t const milliseconds = int64_t{seconds} * 1000;
    int const longest = std::numeric_limits<int>::max();
    return StartTimer(milliseconds < 0 || milliseconds > longest ? longest : static_cast<int>(milliseconds));
}

void CLittleTimerWindow::StopTimer() { EndTimer(*this, m_timerId); }

void CLittleTimerWindow::OnTimer(UINT_PTR id) {
    if (m_module != nullptr)
        m_module->OnTimer();
    CWnd::OnTimer(id);
}
