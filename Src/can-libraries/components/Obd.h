#pragma once
// The OBD components: a vehicle simulator that answers single-frame service-01 requests with the
// values configured for it, and a tester that sends the requests it was told to on a timer and
// keeps the answers. Values are scaled as SAE J1979 gives them for the PIDs 04 (engine load),
// 05 (coolant temperature), 0C (engine speed), 0D (vehicle speed) and 11 (throttle position);
// PID 00 answers which of PIDs 01 to 20 are supported. Settings live in the application
// context's dictionary under the instance name.

#include "can-libraries/components/ComponentTimer.h"
#include "can-libraries/components/Tromvel.h"

#include "can-libraries/Corvane/CanMessage.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>
#include "can-libraries/components/CanComponentsExport.h"

namespace Brenlo::ZorCanLib::OBD {

constexpr uint32_t kFunctionalRequestId = 0x7DF;
constexpr uint32_t kPhysicalRequestId = 0x7E0;
constexpr uint32_t kAnswerId = 0x7E8;
constexpr uint8_t kShowCurrentData = 0x01;

// The PIDs the simulator knows, beside 00.
constexpr uint8_t kEngineLoad = 0x04;
constexpr uint8_t kCoolantTemperature = 0x05;
constexpr uint8_t kEngineSpeed = 0x0C;
constexpr uint8_t kVehicleSpeed = 0x0D;
constexpr uint8_t kThrottlePosition = 0x11;
CANCOMPONENTS_EXPORT std::vector<uint8_t> const& ValuePids();

// The PID asked for by a single-frame service-01 request (11-bit identifier 7DF or 7E0, at least
// 3 data bytes, length byte 2); none for anything else.
CANCOMPONENTS_EXPORT std::optional<uint8_t> ReadRequest(ZorCanDriverKvaser::CanMessage const& frame);
// The request frame for a PID (functional identifier, 8 bytes, padded with 0).
CANCOMPONENTS_EXPORT ZorCanDriverKvaser::CanMessage RequestFrame(uint8_t pid);

// The data bytes of a value of a PID (clamped into the PID's range); none for a PID without a
// scaling or a value that is no finite number.
CANCOMPONENTS_EXPORT std::optional<std::vector<uint8_t>> EncodeValue(uint8_t pid, double value);
CANCOMPONENTS_EXPORT std::optional<double> DecodeValue(uint8_t pid, std::vector<uint8_t> const& bytes);
CANCOMPONENTS_EXPORT double DefaultValue(uint8_t pid);

// The answer (identifier 7E8, 8 bytes padded with 0) to a request for `pid` given the values;
// none for a PID the simulator does not answer.
CANCOMPONENTS_EXPORT std::optional<ZorCanDriverKvaser::CanMessage> AnswerFrame(uint8_t pid,
                                                                               std::map<uint8_t, double> const& values);
// The PID and data bytes of a service-01 answer (7E8 to 7EF); none for anything else.
CANCOMPONENTS_EXPORT std::optional<std::pair<uint8_t, std::vector<uint8_t>>>
ReadAnswer(ZorCanDriverKvaser::CanMessage const& frame);

class CANCOMPONENTS_EXPORT OBDVehicleSimulator {
public:
    // Throws a component error without an instance name.
    OBDVehicleSimulator(std::wstring instanceName, Tromvel::CanControl& control);
    // Removes the read-back first.
    ~OBDVehicleSimulator();
    OBDVehicleSimulator(OBDVehicleSimulator const&) = delete;
    OBDVehicleSimulator& operator=(OBDVehicleSimulator const&) = delete;

    // Active: a read-back on the channel answers the requests.
    void Active(bool active);
    bool Active() const;

    // The value a PID answers with (stored under the instance name); false for a PID without a
    // scaling or a value that is no finite number.
    bool SetValue(uint8_t pid, double value);
    double Value(uint8_t pid) const;
    // Requests answered so far.
    uint64_t Answered() const;

    struct Shared;

private:
    std::wstring const m_instance;
    Tromvel::CanControl& m_control;
    std::shared_ptr<Shared> m_shared;
    ZorCanDriverKvaser::CallbackToken m_readback = 0;
};

class CANCOMPONENTS_EXPORT OBDTester {
public:
    // The settings dialog: true when the user confirmed it. Filled by the window library.
    using DialogHook = std::function<bool(OBDTester& tester)>;

    OBDTester(std::wstring instanceName, Tromvel::CanControl& control);
    ~OBDTester();
    OBDTester(OBDTester const&) = delete;
    OBDTester& operator=(OBDTester const&) = delete;

    void ChangeSettings();
    void StartTimer();
    // Below 1 ms refused with a user-interface message (the period unchanged).
    void SetTimer(int ms);
    void StopTimer();
    // The timer stopped and the read-back removed.
    void Shutdown();
    bool IsTimerEnabled() const;

    // The PIDs asked for at every tick (stored under the instance name).
    std::vector<uint8_t> Pids() const;
    void SetPids(std::vector<uint8_t> const& pids);
    // The last answer per PID.
    std::map<uint8_t, std::vector<uint8_t>> Answers() const;
    std::wstring const& InstanceName() const { return m_instance; }

    static void SetDialogHook(DialogHook hook);

    struct Shared;

private:
    void Tick();

    std::wstring const m_instance;
    Tromvel::CanControl& m_control;
    std::shared_ptr<Shared> m_shared;
    ZorCanDriverKvaser::CallbackToken m_readback = 0;
    PeriodicTimer m_timer;
};

}  // namespace Brenlo::ZorCanLib::OBD
