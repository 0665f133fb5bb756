// The call table: handles, the choice of back-end per channel, the checks every back-end
// shares, refusals, stalls and the call log.

#include "platform/can/CanLib.h"

#include "platform/can/CanFaults.h"
#include "platform/can/Loopback.h"
#include "platform/can/internal/Port.h"
#include "platform/core/CString.h"
#include "platform/core/Errors.h"
#include "platform/core/Registry.h"

#include <condition_variable>
#include <cwchar>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace platform::can {
namespace {

constexpr size_t kMaxHandles = 256;
constexpr size_t kCallLogLength = 256;
constexpr int kMaxInterfaceName = 15;
constexpr wchar_t const* kChannelsKey = L"Software\\Sonvara\\CAN\\Channels";

struct HandleTable {
    std::mutex mutex;
    std::vector<std::shared_ptr<Port>> ports = std::vector<std::shared_ptr<Port>>(kMaxHandles);
};

HandleTable& Handles() {
    static HandleTable table;
    return table;
}

std::shared_ptr<Port> Lookup(CanHandle handle) {
    if (handle < 0 || static_cast<size_t>(handle) >= kMaxHandles)
        return nullptr;
    HandleTable& table = Handles();
    std::lock_guard lock(table.mutex);
    return table.ports[static_cast<size_t>(handle)];
}

// ---- refusals, stalls, call log ----

struct Fault {
    bool stall;
    canStatus status;
};

struct Faults {
    std::mutex mutex;
    std::condition_variable released;
    uint64_t releases = 0;
    std::map<std::pair<int, CanCall>, std::deque<Fault>> pending;
    std::deque<CallRecord> log;
};

Faults& TheFaults() {
    static Faults faults;
    return faults;
}

// The injected outcome of the call: canOK when the call is to run.
canStatus Injected(int channel, CanCall call) {
    Faults& faults = TheFaults();
    std::unique_lock lock(faults.mutex);
    auto found = faults.pending.find({channel, call});
    if (found == faults.pending.end() || found->second.empty())
        return canOK;
    Fault const fault = found->second.front();
    found->second.pop_front();
    if (!fault.stall)
        return fault.status;
    uint64_t const generation = faults.releases;
    faults.released.wait(lock, [&] { return faults.releases != generation; });
    return canOK;
}

canStatus Logged(CanCall call, int channel, CanHandle handle, long value, canStatus status) {
    Faults& faults = TheFaults();
    std::lock_guard lock(faults.mutex);
    if (faults.log.size() == kCallLogLength)
        faults.log.pop_front();
    faults.log.push_back(CallRecord{call, channel, handle, value, status});
    return status;
}

// ---- back-end of a channel ----

struct Target {
    bool socketcan = false;
    int bus = 0;
    std::string interface;
};

bool ParseTarget(CString const& text, Target& target) {
    if (text.Left(9) == L"loopback:") {
        CString const number = text.Mid(9);
        if (number.IsEmpty() || number.GetLength() > 3 || number.SpanIncluding(L"0123456789") != number)
            return false;
        target.bus = static_cast<int>(std::wcstol(static_cast<LPCWSTR>(number), nullptr, 10));
        return target.bus < kLoopbackBuses;
    }
    if (text.Left(10) == L"socketcan:") {
        CString const name = text.Mid(10);
        if (name.IsEmpty() || name.GetLength() > kMaxInterfaceName || name.FindOneOf(L" /:\\") >= 0)
            return false;
        target.socketcan = true;
        target.interface = platform::ToUtf8(name);
        return true;
    }
    return false;
}

// The back-end of the channel from the registry; false with a trace line for a value that
// names none.
bool ChannelTarget(int channel, Target& target) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kChannelsKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return true;
    CString name;
    name.Format(L"%d", channel);
    wchar_t buffer[64] = {};
    DWORD type = 0;
    DWORD size = sizeof(buffer) - sizeof(wchar_t);
    LSTATUS const status = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &size);
    RegCloseKey(key);
    if (status == ERROR_FILE_NOT_FOUND)
        return true;
    CString const text = status == ERROR_SUCCESS && type == REG_SZ ? CString(buffer) : CString(L"(not a short text)");
    if (status == ERROR_SUCCESS && type == REG_SZ && ParseTarget(text, target))
        return true;
    AfxTrace(L"CAN channel %d: '%s' names no back-end (socketcan:<interface> or loopback:<bus 0 to %d>)\n", channel,
             static_cast<LPCWSTR>(text), kLoopbackBuses - 1);
    return false;
}

// ---- checks every back-end shares ----

bool ValidFrame(Frame const& frame, bool fd) {
    if (frame.dlc > 8)
        return false;
    if ((frame.flags & canFDMSG_FDF) != 0 && (!fd || (frame.flags & canMSG_RTR) != 0))
        return false;
    if ((frame.flags & canMSG_ERROR_FRAME) != 0)
        return true;
    // An 11-bit bus carries no identifier above 0x7FF: such a frame is refused, never cut.
    uint32_t const limit = (frame.flags & canMSG_EXT) != 0 ? 0x1FFFFFFFu : 0x7FFu;
    return frame.id <= limit && (frame.flags & (canMSG_EXT | canMSG_STD)) != (canMSG_EXT | canMSG_STD);
}

}  // namespace

void InjectRefusal(int channel, CanCall call, canStatus status, int times) {
    Faults& faults = TheFaults();
    std::lock_guard lock(faults.mutex);
    for (int i = 0; i < times; ++i)
        faults.pending[{channel, call}].push_back(Fault{false, status});
}

void InjectStall(int channel, CanCall call) {
    Faults& faults = TheFaults();
    std::lock_guard lock(faults.mutex);
    faults.pending[{channel, call}].push_back(Fault{true, canOK});
}

void ReleaseStalls() {
    Faults& faults = TheFaults();
    {
        std::lock_guard lock(faults.mutex);
        ++faults.releases;
    }
    faults.released.notify_all();
}

std::vector<CallRecord> CallLog() {
    Faults& faults = TheFaults();
    std::lock_guard lock(faults.mutex);
    return {faults.log.begin(), faults.log.end()};
}

uint64_t LoopbackDroppedFrames(CanHandle handle) {
    std::shared_ptr<Port> port = Lookup(handle);
    return port ? port->Dropped() : 0;
}

void ResetFaults() {
    {
        Faults& faults = TheFaults();
        std::lock_guard lock(faults.mutex);
        faults.pending.clear();
        faults.log.clear();
    }
    ReleaseStalls();
}

}  // namespace platform::can

using namespace platform::can;

void canInitializeLibrary() {}

CanHandle canOpenChannel(int channel, int flags) {
    if (canStatus const injected = Injected(channel, CanCall::OpenChannel); injected != canOK)
        return Logged(CanCall::OpenChannel, channel, injected, flags, injected);
    if (channel < 0 || (flags & ~(canOPEN_ACCEPT_VIRTUAL | canOPEN_CAN_FD)) != 0)
        return Logged(CanCall::OpenChannel, channel, canERR_PARAM, flags, canERR_PARAM);
    Target target;
    if (!ChannelTarget(channel, target))
        return Logged(CanCall::OpenChannel, channel, canERR_NOTFOUND, flags, canERR_NOTFOUND);
    bool const fd = (flags & canOPEN_CAN_FD) != 0;
    canStatus status = canOK;
    std::shared_ptr<Port> port = target.socketcan ? OpenSocketCanPort(channel, target.interface, fd, status)
                                                  : OpenLoopbackPort(channel, target.bus, fd, status);
    if (!port)
        return Logged(CanCall::OpenChannel, channel, status, flags, status);
    HandleTable& table = Handles();
    std::lock_guard lock(table.mutex);
    for (size_t i = 0; i < kMaxHandles; ++i) {
        if (!table.ports[i]) {
            table.ports[i] = std::move(port);
            Logged(CanCall::OpenChannel, channel, static_cast<CanHandle>(i), flags, canOK);
            return static_cast<CanHandle>(i);
        }
    }
    return Logged(CanCall::OpenChannel, channel, canERR_NOCHANNELS, flags, canERR_NOCHANNELS);
}

canStatus canSetBusParams(CanHandle handle, long freq, unsigned tseg1, unsigned tseg2, unsigned sjw, unsigned noSamp,
                          unsigned syncmode) {
    std::shared_ptr<Port> port = Lookup(handle);
    if (!port)
        return Logged(CanCall::SetBusParams, -1, handle, freq, canERR_INVHANDLE);
    if (canStatus const injected = Injected(port->Channel(), CanCall::SetBusParams); injected != canOK)
        return Logged(CanCall::SetBusParams, port->Channel(), handle, freq, injected);
    bool const classic = freq <= canBITRATE_1M && freq >= canBITRATE_10K;
    bool const flexible = freq <= canFD_BITRATE_500K_80P && freq >= canFD_BITRATE_8M_60P;
    if (!(classic || flexible) || tseg1 != 0 || tseg2 != 0 || sjw != 0 || noSamp != 0 || syncmode != 0)
        return Logged(CanCall::SetBusParams, port->Channel(), handle, freq, canERR_PARAM);
    std::lock_guard lock(port->ControlMutex());
    return Logged(CanCall::SetBusParams, port->Channel(), handle, freq, port->SetBusParams(freq));
}

canStatus canIoCtl(CanHandle handle, unsigned func, void* buf, unsigned buflen) {
    std::shared_ptr<Port> port = Lookup(handle);
    CanCall const call = func == canIOCTL_GET_EVENTHANDLE ? CanCall::GetEventHandle : CanCall::SetTimerScale;
    if (!port)
        return Logged(call, -1, handle, 0, canERR_INVHANDLE);
    if (func == canIOCTL_GET_EVENTHANDLE) {
        if (canStatus const injected = Injected(port->Channel(), call); injected != canOK)
            return Logged(call, port->Channel(), handle, 0, injected);
        if (buf == nullptr || buflen < sizeof(HANDLE))
            return Logged(call, port->Channel(), handle, 0, canERR_PARAM);
        HANDLE const event = port->Event();
        std::memcpy(buf, &event, sizeof(event));
        return Logged(call, port->Channel(), handle, 0, canOK);
    }
    if (func == canIOCTL_SET_TIMER_SCALE) {
        DWORD scale = 0;
        if (buf != nullptr && buflen >= sizeof(scale))
            std::memcpy(&scale, buf, sizeof(scale));
        if (canStatus const injected = Injected(port->Channel(), call); injected != canOK)
            return Logged(call, port->Channel(), handle, static_cast<long>(scale), injected);
        if (scale == 0)
            return Logged(call, port->Channel(), handle, 0, canERR_PARAM);
        port->SetScale(scale);
        return Logged(call, port->Channel(), handle, static_cast<long>(scale), canOK);
    }
    return Logged(call, port->Channel(), handle, static_cast<long>(func), canERR_NOT_SUPPORTED);
}

canStatus canBusOn(CanHandle handle) {
    std::shared_ptr<Port> port = Lookup(handle);
    if (!port)
        return Logged(CanCall::BusOn, -1, handle, 0, canERR_INVHANDLE);
    if (canStatus const injected = Injected(port->Channel(), CanCall::BusOn); injected != canOK)
        return Logged(CanCall::BusOn, port->Channel(), handle, 0, injected);
    std::lock_guard lock(port->ControlMutex());
    return Logged(CanCall::BusOn, port->Channel(), handle, 0, port->OnBus() ? canOK : port->BusOn());
}

canStatus canBusOff(CanHandle handle) {
    std::shared_ptr<Port> port = Lookup(handle);
    if (!port)
        return Logged(CanCall::BusOff, -1, handle, 0, canERR_INVHANDLE);
    if (canStatus const injected = Injected(port->Channel(), CanCall::BusOff); injected != canOK)
        return Logged(CanCall::BusOff, port->Channel(), handle, 0, injected);
    std::lock_guard lock(port->ControlMutex());
    return Logged(CanCall::BusOff, port->Channel(), handle, 0, port->OnBus() ? port->BusOff() : canOK);
}

canStatus canRead(CanHandle handle, int32_t* id, void* msg, uint32_t* dlc, uint32_t* flag, uint32_t* time) {
    std::shared_ptr<Port> port = Lookup(handle);
    if (!port)
        return canERR_INVHANDLE;
    if (canStatus const injected = Injected(port->Channel(), CanCall::Read); injected != canOK)
        return injected;
    Frame frame;
    uint32_t stamp = 0;
    if (canStatus const status = port->Read(frame, stamp); status != canOK)
        return status;
    if (id != nullptr)
        *id = static_cast<int32_t>(frame.id);
    if (msg != nullptr)
        std::memcpy(msg, frame.data, sizeof(frame.data));
    if (dlc != nullptr)
        *dlc = frame.dlc;
    if (flag != nullptr)
        *flag = frame.flags;
    if (time != nullptr)
        *time = stamp;
    return canOK;
}

canStatus canWrite(CanHandle handle, int32_t id, void const* msg, uint32_t dlc, uint32_t flag) {
    std::shared_ptr<Port> port = Lookup(handle);
    if (!port)
        return canERR_INVHANDLE;
    if (canStatus const injected = Injected(port->Channel(), CanCall::Write); injected != canOK)
        return injected;
    Frame frame;
    frame.id = static_cast<uint32_t>(id);
    frame.flags = flag;
    frame.dlc = dlc;
    if (id < 0 || (msg == nullptr && dlc > 0 && (flag & canMSG_RTR) == 0) || !ValidFrame(frame, port->Fd()))
        return canERR_PARAM;
    if ((flag & canMSG_RTR) == 0 && msg != nullptr)
        std::memcpy(frame.data, msg, dlc);
    if (!port->OnBus())
        return canERR_NOTINITIALIZED;
    return port->Write(frame);
}

canStatus canReadTimer(CanHandle handle, uint32_t* time) {
    std::shared_ptr<Port> port = Lookup(handle);
    if (!port)
        return canERR_INVHANDLE;
    if (time == nullptr)
        return canERR_PARAM;
    *time = port->Ticks(port->NowMicros());
    return canOK;
}

canStatus canClose(CanHandle handle) {
    std::shared_ptr<Port> port = Lookup(handle);
    if (!port)
        return Logged(CanCall::Close, -1, handle, 0, canERR_INVHANDLE);
    if (canStatus const injected = Injected(port->Channel(), CanCall::Close); injected != canOK)
        return Logged(CanCall::Close, port->Channel(), handle, 0, injected);
    {
        std::lock_guard lock(port->ControlMutex());
        if (port->OnBus())
            port->BusOff();
    }
    HandleTable& table = Handles();
    {
        std::lock_guard lock(table.mutex);
        if (table.ports[static_cast<size_t>(handle)] == port)
            table.ports[static_cast<size_t>(handle)].reset();
    }
    return Logged(CanCall::Close, port->Channel(), handle, 0, canOK);
}

canStatus canGetErrorText(canStatus err, char* buf, unsigned bufsiz) {
    if (buf == nullptr || bufsiz == 0)
        return canERR_PARAM;
    char const* text = "Unknown error";
    switch (err) {
    case canOK: text = "No error"; break;
    case canERR_PARAM: text = "Error in parameter"; break;
    case canERR_NOMSG: text = "No messages available"; break;
    case canERR_NOTFOUND: text = "Channel or interface not found"; break;
    case canERR_NOMEM: text = "Out of memory"; break;
    case canERR_NOCHANNELS: text = "No free handle"; break;
    case canERR_TIMEOUT: text = "Timeout occurred"; break;
    case canERR_NOTINITIALIZED: text = "Channel not on bus"; break;
    case canERR_INVHANDLE: text = "Handle is invalid"; break;
    case canERR_HARDWARE: text = "Interface error"; break;
    case canERR_NOT_SUPPORTED: text = "Operation not supported"; break;
    default: break;
    }
    std::strncpy(buf, text, bufsiz - 1);
    buf[bufsiz - 1] = '\0';
    return canOK;
}
