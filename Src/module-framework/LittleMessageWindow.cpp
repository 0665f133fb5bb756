#include "module-framework/LittleMessageWindow.h"

#include "module-framework/CommandDispatcher.h"

#include <cwchar>

IMPLEMENT_DYNAMIC(CLittleMessageWindow, CWnd)

BEGIN_MESSAGE_MAP(CLittleMessageWindow, CWnd)
    ON_MESSAGE(CLittleMessageWindow::kPrivateMessage, OnPrivateMessage)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CLittleMessageWindow::CLittleMessageWindow() = default;

CLittleMessageWindow::~CLittleMessageWindow()
{
    StopTimer();
}

void CLittleMessageWindow::Create(CCommandDispatcher* dispatcher)
{
    m_dispatcher = dispatcher;
    if (IsWindow())
        return;
    // Owned by the main window when there is one, so it goes with it at the latest.
    CWnd* owner = AfxGetMainWnd();
    CreateEx(0, nullptr, L"LittleMessageWindow", WS_DISABLED, 0, 0, 12, 12,
             owner != nullptr ? owner->GetSafeHwnd() : nullptr, nullptr);
}

void CLittleMessageWindow::SetCallback(CString command, unsigned long number, void* data, wchar_t const* text)
{
    m_command = command;
    m_number = number;
    m_data = data;
    if (text != nullptr)
    {
        std::wcsncpy(m_textBuffer, text, kTextLength - 1);
        m_textBuffer[kTextLength - 1] = L'\0';
        m_text = m_textBuffer;
    }
    else
        m_text = nullptr;
    m_callbackSet = true;
}

void CLittleMessageWindow::CallClient()
{
    if (m_callbackSet && m_dispatcher != nullptr)
        m_dispatcher->ProcessCommand(m_command, m_number, m_data, m_text);
}

int CLittleMessageWindow::StartTimer(int milliseconds)
{
    if (!IsWindow())
        return 0;
    StopTimer();
    m_timerId = SetTimer(kTimerId, static_cast<UINT>(milliseconds), nullptr);
    return m_timerId != 0 ? 1 : 0;
}

void CLittleMessageWindow::StopTimer()
{
    if (IsWindow() && m_timerId != 0)
        KillTimer(m_timerId);
    m_timerId = 0;
}

void CLittleMessageWindow::PostPrivateMeassge()
{
    PostPrivateMeassge(m_number);
}

void CLittleMessageWindow::PostPrivateMeassge(unsigned long number)
{
    if (IsWindow())
        PostMessage(kPrivateMessage, 0, static_cast<LPARAM>(number));
}

void CLittleMessageWindow::SendNotifyPrivateMeassge()
{
    SendNotifyPrivateMeassge(m_number);
}

void CLittleMessageWindow::SendNotifyPrivateMeassge(unsigned long number)
{
    if (IsWindow())
        ::SendNotifyMessageW(m_hWnd, kPrivateMessage, 0, static_cast<LPARAM>(number));
}

LRESULT CLittleMessageWindow::OnPrivateMessage(WPARAM, LPARAM lParam)
{
    SetNumArg(static_cast<unsigned long>(lParam));
    CallClient();
    return 1;
}

void CLittleMessageWindow::OnTimer(UINT_PTR id)
{
    CallClient();
    CWnd::OnTimer(id);
}
