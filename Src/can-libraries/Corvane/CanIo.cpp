/*
 * Drives one CANlib channel through the states closed, open and on bus. Open and GoOnBus move it
 * up, GoOffBus and Close move it down, and Read and Write work only on bus; a call in the wrong
 * state returns before it reaches the library. Library failures are traced with the source
 * position of the call and turned into false. State, handle, event and counters are atomic, so
 * other threads can look at them while one thread drives the channel.
 */
#include "can-libraries/Corvane/CanIo.h"

#include "platform/core/CodePage.h"
#include "platform/core/Thread.h"
#include "platform/core/Time.h"

#include <cstring>

namespace ZorCanDriverKvaser {
namespace {

// Identifiers from here on are sent as extended ones whatever the caller's flags say.
constexpr int32_t kExtendedFrom = 0x2000;
// One tick is an eighth of a millisecond, which is why GoOnBus shifts the millisecond clock by 3
// to get the same unit.
constexpr DWORD kTickMicros = 125;

// The returned pointer refers to the text in `keep`, so `keep` must live and stay unchanged while
// it is used. "a/b/CanIo.cpp" gives "CanIo.cpp"; a path without a slash is kept whole.
wchar_t const* BaseName(char const* path, CString& keep) {
    char const* slash = std::strrchr(path, '/');
    keep = platform::FromUtf8(slash != nullptr ? slash + 1 : path);
    return keep;
}

}  // namespace

CString CanErrorText(canStatus status) {
    char buffer[100] = {};
    if (canGetErrorText(status, buffer, sizeof(buffer)) != canOK)
        return CString();
    buffer[sizeof(buffer) - 1] = '\0';
    // The first call only measures. The length includes the terminator, so 1 means an empty text
    // and 0 a failed conversion.
    int const length = MultiByteToWideChar(CP_ACP, 0, buffer, -1, nullptr, 0);
    if (length <= 1)
        return CString();
    CString text;
    MultiByteToWideChar(CP_ACP, 0, buffer, -1, text.GetBuffer(length), length);
    text.ReleaseBuffer();
    return text;
}

CanIo::CanIo(CString const& name, int channel) : m_channel(channel), m_name(name) { canInitializeLibrary(); }

CanIo::~CanIo() { Close(); }

bool CanIo::Open(bool fd, bitrate_t bitrate, fd_arbitrationrate_t arbitration, fd_datarate_t) {
    if (m_state.load() != eClosed)
        return false;
    CanHandle const handle = canOpenChannel(m_channel, canOPEN_ACCEPT_VIRTUAL | (fd ? canOPEN_CAN_FD : 0));
    // Stored before the check, so that the trace line shows the refused handle; a negative handle
    // is itself the status code.
    m_handle.store(handle);
    if (handle < 0) {
        LogError(L"Open Channel failed", handle);
        return false;
    }
    long const rate = fd ? static_cast<long>(arbitration) : static_cast<long>(bitrate);
    // The rate is one of the library's predefined constants, which bring their own bit timing; the
    // zeros leave the segments to the library.
    if (canStatus const status = canSetBusParams(handle, rate, 0, 0, 0, 0, 0); status != canOK) {
        LogError(L"SetBusParams failed", status);
        // The state is still eClosed, so Close() would skip this handle; it has to be closed
        // directly.
        canClose(handle);
        return false;
    }
    m_state.store(eOpen);
    HANDLE event = nullptr;
    if (canStatus const status = canIoCtl(handle, canIOCTL_GET_EVENTHANDLE, &event, sizeof(event)); status != canOK) {
        LogError(L"Get Event Handle failed", status);
        return false;
    }
    m_event.store(event);
    return true;
}

bool CanIo::Close() {
    if (m_state.load() == eOnBus)
        GoOffBus();
    if (m_state.load() == eOpen) {
        // Withdrawn before the channel closes, so WaitHandle() no longer gives out an event that
        // is about to go.
        m_event.store(nullptr);
        if (canStatus const status = canClose(m_handle.load()); status != canOK) {
            LogError(L"Can Close failed", status);
            return false;
        }
        m_state.store(eClosed);
    }
    return true;
}

bool CanIo::GoOnBus() {
    if (m_state.load() != eOpen)
        return false;
    CanHandle const handle = m_handle.load();
    TIMECAPS caps{};
    // A finer system timer makes the on-bus time below more exact. The period is raised only when
    // its limits could be read, and `raised` makes sure that it is given back exactly when it was
    // taken.
    bool const raised =
        timeGetDevCaps(&caps, sizeof(caps)) == TIMERR_NOERROR && timeBeginPeriod(caps.wPeriodMin) == TIMERR_NOERROR;
    bool failed = false;
    DWORD scale = kTickMicros;
    if (canStatus const status = canIoCtl(handle, canIOCTL_SET_TIMER_SCALE, &scale, sizeof(scale)); status != canOK) {
        LogError(L"GoOnBus failed to set 125 us resolution", status);
        failed = true;
    }
    // Best effort: without the privilege the priority stays as it was.
    HANDLE const thread = GetCurrentThread();
    int const priority = GetThreadPriority(thread);
    // Keeps the thread from being held up between reading the clock and going on bus; a delay
    // there would shift the time reference of the channel clock.
    SetThreadPriority(thread, THREAD_PRIORITY_TIME_CRITICAL);
    // Milliseconds times 8 give 125 µs ticks: 1000 ms become 8000. The shift drops the top three
    // bits, so the value wraps every 2^29 ms, about 6.2 days.
    uint32_t const onBusTime = timeGetTime() << 3;
    canStatus const status = canBusOn(handle);
    if (priority != THREAD_PRIORITY_ERROR_RETURN)
        SetThreadPriority(thread, priority);
    if (raised)
        timeEndPeriod(caps.wPeriodMin);
    if (status != canOK) {
        LogError(L"GoOnBus failed", status);
        return false;
    }
    // Set before the state, so that a thread which sees eOnBus also sees the time of this bus-on.
    m_onBusTime.store(onBusTime);
    m_state.store(eOnBus);
    return !failed;
}

bool CanIo::WaitOnBus(bool onBus, unsigned ms) const {
    ULONGLONG const begin = GetTickCount64();
    // The state is tested before the deadline, so with `ms` 0 it is still looked at once.
    while ((State() == eOnBus) != onBus) {
        if (GetTickCount64() - begin >= ms)
            return false;
        Sleep(1);
    }
    return true;
}

bool CanIo::GoOffBus() {
    if (m_state.load() != eOnBus)
        return false;
    if (canStatus const status = canBusOff(m_handle.load()); status != canOK) {
        LogError(L"GoOffBus failed", status);
        return false;
    }
    TRACE(L"CanIo::GoOffBus() on channel %d with handle %d\n", m_channel, m_handle.load());
    m_state.store(eOpen);
    return true;
}

bool CanIo::Read(CanMessage& message) const {
    message.channel = m_channel;
    message.dir = CanMessage::eReceived;
    if (m_state.load() != eOnBus) {
        message.id = 0;
        message.dlc = 0;
        message.flags = 0;
        message.time = 0;
        return false;
    }
    canStatus const status =
        canRead(m_handle.load(), &message.id, message.data, &message.dlc, &message.flags, &message.time);
    // An empty queue is the normal end of a read loop and leaves no trace line.
    if (status == canERR_NOMSG)
        return false;
    if (status != canOK) {
        LogError(L"Read failed", status);
        return false;
    }
    if ((message.flags & canMSG_ERROR_FRAME) != 0)
        m_errorFrames.fetch_add(1);
    return true;
}

bool CanIo::Write(CanMessage& message) const {
    message.dir = CanMessage::eSent;
    if (m_state.load() != eOnBus)
        return false;
    message.channel = m_channel;
    // The flag goes only into the call; the message keeps the caller's flags. Identifier
    // 0x18DB33F1 is sent as extended, while 0x7DF follows the flags given.
    uint32_t const flags = message.id >= kExtendedFrom ? message.flags | canMSG_EXT : message.flags;
    if (canStatus const status = canWrite(m_handle.load(), message.id, message.data, message.dlc, flags);
        status != canOK) {
        LogError(L"Write failed", status);
        return false;
    }
    return true;
}

int32_t CanIo::TimeStamp() const {
    uint32_t time = 0;
    canReadTimer(m_handle.load(), &time);
    // From 2^31 ticks on, after about 3.1 days, the result is negative; casting it back to
    // unsigned restores the count.
    return static_cast<int32_t>(time);
}

void CanIo::LogError(wchar_t const* text, canStatus status, char const* file, unsigned line) const {
    CString name;
    // `name` and the temporary error text both live until this call returns, as the pointers
    // passed to it require.
    AfxTrace(L"%s(%u): '%s' on Can Channel '%d', handle %d, with CanError: '%s'\n", BaseName(file, name), line, text,
             m_channel, m_handle.load(), static_cast<LPCWSTR>(CanErrorText(status)));
}

}  // namespace ZorCanDriverKvaser
