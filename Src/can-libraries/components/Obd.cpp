// The OBD vehicle simulator and tester.

#include "can-libraries/components/Obd.h"

#include "can-libraries/components/ApplicationContext.h"
#include "can-libraries/components/DialogHook.h"

#include "platform/can/CanLib.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <sstream>

namespace Brenlo::ZorCanLib::OBD {

namespace {

using ZorCanDriverKvaser::CanMessage;

constexpr int kErrorStyle = 3;
constexpr uint8_t kAnswerService = kShowCurrentData + 0x40;
constexpr uint8_t kSupportedPids = 0x00;

struct Scaling {
    uint8_t pid;
    double minimum;
    double maximum;
    double deflt;
};

// The J1979 ranges of the PIDs and the simulator's values without a setting.
constexpr Scaling kScalings[] = {
    {kEngineLoad, 0.0, 100.0, 25.0},  {kCoolantTemperature, -40.0, 215.0, 90.0}, {kEngineSpeed, 0.0, 16383.75, 800.0},
    {kVehicleSpeed, 0.0, 255.0, 0.0}, {kThrottlePosition, 0.0, 100.0, 15.0},
};

Scaling const* ScalingOf(uint8_t pid) {
    for (Scaling const& s : kScalings)
        if (s.pid == pid)
            return &s;
    return nullptr;
}

Project::SettingsDictionary& Dict() { return Project::ApplicationFile::SeaDict(); }

std::wstring Hex2(uint8_t value) {
    wchar_t text[4];
    std::swprintf(text, 4, L"%02X", value);
    return text;
}

std::wstring ValueKey(std::wstring const& instance, uint8_t pid) { return instance + L".OBD.Value." + Hex2(pid); }
std::wstring PidsKey(std::wstring const& instance) { return instance + L".OBD.Pids"; }

// A stored number; none for text that is not one finite number.
std::optional<double> StoredNumber(std::wstring const& text) {
    if (text.empty())
        return std::nullopt;
    wchar_t* end = nullptr;
    double const value = std::wcstod(text.c_str(), &end);
    if (end == text.c_str() || *end != L'\0' || !std::isfinite(value))
        return std::nullopt;
    return value;
}

CanMessage EightBytes(uint32_t id) {
    CanMessage frame;
    frame.id = static_cast<int32_t>(id);
    frame.dlc = 8;
    return frame;
}

}  // namespace

std::vector<uint8_t> const& ValuePids() {
    static std::vector<uint8_t> const pids = {kEngineLoad, kCoolantTemperature, kEngineSpeed, kVehicleSpeed,
                                              kThrottlePosition};
    return pids;
}

std::optional<uint8_t> ReadRequest(CanMessage const& frame) {
    uint32_t const id = static_cast<uint32_t>(frame.id);
    if (id != kFunctionalRequestId && id != kPhysicalRequestId)
        return std::nullopt;
    if ((frame.flags & (canMSG_EXT | canMSG_RTR | canMSG_ERROR_FRAME)) != 0)
        return std::nullopt;
    if (frame.dlc < 3 || frame.dlc > CanMessage::message_len)
        return std::nullopt;
    // A single frame (upper nibble 0) of two bytes: service and PID.
    if (frame.data[0] != 0x02 || frame.data[1] != kShowCurrentData)
        return std::nullopt;
    return frame.data[2];
}

CanMessage RequestFrame(uint8_t pid) {
    CanMessage frame = EightBytes(kFunctionalRequestId);
    frame.data[0] = 0x02;
    frame.data[1] = kShowCurrentData;
    frame.data[2] = pid;
    return frame;
}

std::optional<std::vector<uint8_t>> EncodeValue(uint8_t pid, double value) {
    Scaling const* scaling = ScalingOf(pid);
    if (scaling == nullptr || !std::isfinite(value))
        return std::nullopt;
    double const v = std::clamp(value, scaling->minimum, scaling->maximum);
    switch (pid) {
    case kEngineLoad:
    case kThrottlePosition: return std::vector<uint8_t>{static_cast<uint8_t>(std::lround(v * 255.0 / 100.0))};
    case kCoolantTemperature: return std::vector<uint8_t>{static_cast<uint8_t>(std::lround(v + 40.0))};
    case kVehicleSpeed: return std::vector<uint8_t>{static_cast<uint8_t>(std::lround(v))};
    case kEngineSpeed: {
        long const quarters = std::lround(v * 4.0);
        return std::vector<uint8_t>{static_cast<uint8_t>(quarters >> 8), static_cast<uint8_t>(quarters & 0xFF)};
    }
    default: return std::nullopt;
    }
}

std::optional<double> DecodeValue(uint8_t pid, std::vector<uint8_t> const& bytes) {
    size_t const needed = pid == kEngineSpeed ? 2 : 1;
    if (ScalingOf(pid) == nullptr || bytes.size() < needed)
        return std::nullopt;
    switch (pid) {
    case kEngineLoad:
    case kThrottlePosition: return bytes[0] * 100.0 / 255.0;
    case kCoolantTemperature: return bytes[0] - 40.0;
    case kVehicleSpeed: return static_cast<double>(bytes[0]);
    case kEngineSpeed: return (256.0 * bytes[0] + bytes[1]) / 4.0;
    default: return std::nullopt;
    }
}

double DefaultValue(uint8_t pid) {
    Scaling const* scaling = ScalingOf(pid);
    return scaling != nullptr ? scaling->deflt : 0.0;
}

std::optional<CanMessage> AnswerFrame(uint8_t pid, std::map<uint8_t, double> const& values) {
    std::vector<uint8_t> bytes;
    if (pid == kSupportedPids) {
        // Bit 31 is PID 01, bit 0 PID 20.
        uint32_t bits = 0;
        for (uint8_t known : ValuePids())
            bits |= 1u << (32 - known);
        bytes = {static_cast<uint8_t>(bits >> 24), static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 8),
                 static_cast<uint8_t>(bits)};
    } else {
        auto const found = values.find(pid);
        double const value = found != values.end() ? found->second : DefaultValue(pid);
        std::optional<std::vector<uint8_t>> encoded = EncodeValue(pid, value);
        if (!encoded)
            return std::nullopt;
        bytes = std::move(*encoded);
    }
    CanMessage frame = EightBytes(kAnswerId);
    frame.data[0] = static_cast<uint8_t>(2 + bytes.size());
    frame.data[1] = kAnswerService;
    frame.data[2] = pid;
    std::copy(bytes.begin(), bytes.end(), frame.data + 3);
    return frame;
}

std::optional<std::pair<uint8_t, std::vector<uint8_t>>> ReadAnswer(CanMessage const& frame) {
    uint32_t const id = static_cast<uint32_t>(frame.id);
    if (id < kAnswerId || id > kAnswerId + 7 || (frame.flags & (canMSG_EXT | canMSG_RTR | canMSG_ERROR_FRAME)) != 0)
        return std::nullopt;
    uint32_t const dlc = std::min<uint32_t>(frame.dlc, CanMessage::message_len);
    uint8_t const length = frame.data[0];
    if (dlc < 3 || length < 2 || length > 7 || length + 1u > dlc || frame.data[1] != kAnswerService)
        return std::nullopt;
    return std::make_pair(frame.data[2], std::vector<uint8_t>(frame.data + 3, frame.data + 1 + length));
}

// ---- vehicle simulator ----

struct OBDVehicleSimulator::Shared {
    std::mutex lock;
    std::map<uint8_t, double> values;
    uint64_t answered = 0;
    bool active = false;
};

OBDVehicleSimulator::OBDVehicleSimulator(std::wstring instanceName, Tromvel::CanControl& control)
    : m_instance(std::move(instanceName)), m_control(control), m_shared(std::make_shared<Shared>()) {
    if (m_instance.empty())
        throw Project::ComponentError("a vehicle simulator needs an instance name");
    for (uint8_t pid : ValuePids()) {
        std::wstring text;
        std::optional<double> stored;
        if (Dict().Lookup(ValueKey(m_instance, pid), text))
            stored = StoredNumber(text);
        if (text.size() > 0 && !stored)
            Project::UiMessage::Raise(m_instance + L": the stored value of PID " + Hex2(pid) +
                                          L" is no number; its default is used",
                                      kErrorStyle);
        m_shared->values[pid] = stored.value_or(DefaultValue(pid));
    }
}

OBDVehicleSimulator::~OBDVehicleSimulator() { Active(false); }

void OBDVehicleSimulator::Active(bool active) {
    {
        std::lock_guard<std::mutex> const guard(m_shared->lock);
        m_shared->active = active;
    }
    if (active && m_readback == 0) {
        // The read-back holds what it needs itself: a removal the worker did not take in time
        // leaves it working on live data.
        std::shared_ptr<Shared> const shared = m_shared;
        ZorCanDriverKvaser::CanControl* const native = &m_control.Native();
        m_readback = m_control.AddReadback([shared, native](CanMessage const& frame) {
            std::optional<uint8_t> const pid = ReadRequest(frame);
            if (!pid)
                return false;
            std::optional<CanMessage> answer;
            {
                std::lock_guard<std::mutex> const guard(shared->lock);
                if (!shared->active)
                    return false;
                answer = AnswerFrame(*pid, shared->values);
                if (answer)
                    ++shared->answered;
            }
            if (answer)
                native->Send(*answer);
            return answer.has_value();
        });
    } else if (!active && m_readback != 0) {
        m_control.RemoveReadback(m_readback);
        m_readback = 0;
    }
}

bool OBDVehicleSimulator::Active() const {
    std::lock_guard<std::mutex> const guard(m_shared->lock);
    return m_shared->active;
}

bool OBDVehicleSimulator::SetValue(uint8_t pid, double value) {
    if (ScalingOf(pid) == nullptr || !std::isfinite(value))
        return false;
    {
        std::lock_guard<std::mutex> const guard(m_shared->lock);
        m_shared->values[pid] = value;
    }
    std::wostringstream text;
    text.precision(17);
    text << value;
    Dict().Set(ValueKey(m_instance, pid), text.str());
    return true;
}

double OBDVehicleSimulator::Value(uint8_t pid) const {
    std::lock_guard<std::mutex> const guard(m_shared->lock);
    auto const found = m_shared->values.find(pid);
    return found != m_shared->values.end() ? found->second : DefaultValue(pid);
}

uint64_t OBDVehicleSimulator::Answered() const {
    std::lock_guard<std::mutex> const guard(m_shared->lock);
    return m_shared->answered;
}

// ---- tester ----

namespace {

DialogHookSlot<OBDTester>& TesterDialog() {
    static DialogHookSlot<OBDTester> slot;
    return slot;
}

}  // namespace

struct OBDTester::Shared {
    mutable std::mutex lock;
    std::map<uint8_t, std::vector<uint8_t>> answers;
    std::vector<uint8_t> pids;
};

OBDTester::OBDTester(std::wstring instanceName, Tromvel::CanControl& control)
    : m_instance(std::move(instanceName)), m_control(control), m_shared(std::make_shared<Shared>()),
      m_timer([this] { Tick(); }) {
    if (m_instance.empty())
        throw Project::ComponentError("an OBD tester needs an instance name");
    std::wstring text;
    if (Dict().Lookup(PidsKey(m_instance), text)) {
        std::wistringstream in(text);
        std::wstring item;
        while (in >> item) {
            wchar_t* end = nullptr;
            unsigned long const pid = std::wcstoul(item.c_str(), &end, 16);
            if (*end == L'\0' && item.size() <= 2 && (pid == kSupportedPids || ScalingOf(static_cast<uint8_t>(pid))))
                m_shared->pids.push_back(static_cast<uint8_t>(pid));
        }
    } else {
        m_shared->pids = ValuePids();
    }
    std::shared_ptr<Shared> const shared = m_shared;
    m_readback = m_control.AddReadback([shared](CanMessage const& frame) {
        auto answer = ReadAnswer(frame);
        if (!answer)
            return false;
        std::lock_guard<std::mutex> const guard(shared->lock);
        shared->answers[answer->first] = std::move(answer->second);
        return true;
    });
}

OBDTester::~OBDTester() { Shutdown(); }

void OBDTester::Tick() {
    for (uint8_t pid : Pids())
        m_control.Send(RequestFrame(pid));
}

void OBDTester::ChangeSettings() { TesterDialog().Show(*this, m_instance); }

void OBDTester::StartTimer() { m_timer.Start(); }

void OBDTester::SetTimer(int ms) {
    if (!m_timer.SetPeriod(ms))
        Project::UiMessage::Raise(m_instance + L": a timer period of " + std::to_wstring(ms) +
                                      L" ms is refused; it stays " + std::to_wstring(m_timer.Period()) + L" ms",
                                  kErrorStyle);
}

void OBDTester::StopTimer() { m_timer.Stop(); }

void OBDTester::Shutdown() {
    m_timer.Stop();
    if (m_readback != 0) {
        m_control.RemoveReadback(m_readback);
        m_readback = 0;
    }
}

bool OBDTester::IsTimerEnabled() const { return m_timer.Enabled(); }

std::vector<uint8_t> OBDTester::Pids() const {
    std::lock_guard<std::mutex> const guard(m_shared->lock);
    return m_shared->pids;
}

void OBDTester::SetPids(std::vector<uint8_t> const& pids) {
    std::wstring text;
    std::vector<uint8_t> kept;
    for (uint8_t pid : pids) {
        if ((pid != kSupportedPids && ScalingOf(pid) == nullptr) ||
            std::find(kept.begin(), kept.end(), pid) != kept.end())
            continue;
        kept.push_back(pid);
        text += (text.empty() ? L"" : L" ") + Hex2(pid);
    }
    {
        std::lock_guard<std::mutex> const guard(m_shared->lock);
        m_shared->pids = kept;
    }
    Dict().Set(PidsKey(m_instance), text);
}

std::map<uint8_t, std::vector<uint8_t>> OBDTester::Answers() const {
    std::lock_guard<std::mutex> const guard(m_shared->lock);
    return m_shared->answers;
}

void OBDTester::SetDialogHook(DialogHook hook) { TesterDialog().Set(std::move(hook)); }

}  // namespace Brenlo::ZorCanLib::OBD
