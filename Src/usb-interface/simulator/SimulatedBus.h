#pragma once
// Simulated acquisition boxes on a simulated USB bus, behind the kit's bus interface: boxes
// 04b4:2205 with UTF-16 serials (duplicates allowed), the endpoints 0x01, 0x81, 0x02, 0x04 and
// 0x86 (bulk), IN transfers a test scripts (data, failures, stalls, or a stream source), OUT
// transfers recorded, the FX2's CPU-control and RAM requests, the loader's EEPROM requests over
// 64 KiB once a loader was placed in RAM and released, plug, unplug, port reset and cycle, and a
// 1 ms frame counter. Notices of plug and unplug run on the thread that plugs or unplugs.

#include "platform/usb/UsbBus.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include "usb-interface/BoxSimulatorExport.h"

namespace boxsim {

constexpr uint16_t kBoxVendor = 0x04B4;
constexpr uint16_t kBoxProduct = 0x2205;

// What the next IN transfer of an endpoint gets.
struct BOXSIMULATOR_EXPORT InReply {
    enum class Kind {
        Data,
        Fail,
        Stall
    };
    Kind kind = Kind::Data;
    std::vector<uint8_t> bytes;

    static InReply Data(std::vector<uint8_t> bytes) { return {Kind::Data, std::move(bytes)}; }
    // `length` bytes counting up from `first` (mod 256).
    static InReply Counting(uint32_t length, uint8_t first = 0);
    static InReply Failure() { return {Kind::Fail, {}}; }
    static InReply Stall() { return {Kind::Stall, {}}; }
};

// One control request as the box saw it.
struct ControlRecord {
    uint8_t requestType = 0;
    uint8_t request = 0;
    uint16_t value = 0;
    uint16_t index = 0;
    uint16_t length = 0;
    bool operator==(ControlRecord const&) const = default;
};

class BOXSIMULATOR_EXPORT SimulatedBox : public platform::usb::Device {
public:
    static constexpr uint32_t kRamSize = 0x4000;
    static constexpr uint32_t kEepromSize = 0x10000;

    SimulatedBox(std::u16string serial, uint16_t vendor, uint16_t product);
    ~SimulatedBox() override;

    uint16_t VendorId() const override { return m_vendor; }
    uint16_t ProductId() const override { return m_product; }
    std::u16string Serial() const override { return m_serial; }
    bool Open() override;
    void Close() override;
    bool IsOpen() const override;
    bool SetAltSetting(uint8_t setting) override;
    std::vector<platform::usb::EndpointDescriptor> Endpoints() const override;
    int Control(platform::usb::ControlSetup const& setup, uint8_t* data, uint16_t length, uint32_t timeoutMs) override;
    bool Submit(uint8_t address, uint8_t* buffer, uint32_t length, platform::usb::TransferDone done) override;
    void Abort(uint8_t address) override;
    bool ResetPort() override;
    bool CyclePort() override;
    int FrameNumber() const override;

    // Scripting. IN replies are taken in order, one per transfer; a transfer without a reply
    // waits for one (or for an abort).
    void QueueIn(uint8_t address, InReply reply);
    // Every IN transfer of the endpoint is filled at once by `source` (bytes wanted → bytes given),
    // but never ahead of an earlier one that waits; kNoData leaves the transfer waiting for a
    // queued reply, a poll or an abort.
    static constexpr uint32_t kNoData = 0xFFFFFFFFu;
    void SetInSource(uint8_t address, std::function<uint32_t(uint8_t*, uint32_t)> source);
    // The waiting IN transfers of the endpoint are offered to its source again, in order, until
    // it has no data (a source whose data begins later, as a box that starts converting).
    void PollSource(uint8_t address);
    // OUT transfers of the endpoint: `failures` fail next; with `hold` they never complete until
    // aborted or released.
    void FailOut(uint8_t address, int failures);
    void HoldOut(uint8_t address, bool hold);
    // Called with each OUT transfer's bytes after it was recorded (the box's reply logic).
    void SetOutHandler(uint8_t address, std::function<void(std::vector<uint8_t> const&)> handler);
    // A control request for which `fault` gives true fails.
    void SetControlFault(std::function<bool(ControlRecord const&)> fault);
    // Every EEPROM read gives its first byte inverted.
    void CorruptEepromReads(bool corrupt);
    void RefuseOpen(bool refuse);
    void RefuseFrameNumber(bool refuse);
    // The frame counter stands at `frame` from now on (a test's known USB time); negative: it
    // runs again from the plug.
    void SetFrameNumber(int frame);
    void SetEndpoints(std::vector<platform::usb::EndpointDescriptor> endpoints);

    // What happened.
    std::vector<std::vector<uint8_t>> Written(uint8_t address) const;
    std::vector<ControlRecord> ControlLog() const;
    size_t PendingIn(uint8_t address) const;
    size_t PendingOut(uint8_t address) const;
    // Transfers begun on the endpoint since plug.
    size_t Submitted(uint8_t address) const;
    // The CPU-control register (1 holds the core in reset), the RAM, the EEPROM.
    uint8_t Cpucs() const;
    std::vector<uint8_t> Ram() const;
    std::vector<uint8_t> Eeprom() const;
    bool LoaderRunning() const;
    bool ProgrammingEnded() const;
    int AltSetting() const;
    int PortResets() const;
    int PortCycles() const;
    int Opens() const;
    bool Present() const;

private:
    friend class SimulatedBus;
    struct Pending {
        uint8_t* buffer;
        uint32_t length;
        platform::usb::TransferDone done;
    };
    using Completion = std::pair<platform::usb::TransferDone, std::pair<platform::usb::TransferStatus, uint32_t>>;
    static void Run(std::vector<Completion>& completions);
    // Under the lock: fills waiting IN transfers from the queued replies.
    void Match(uint8_t address, std::vector<Completion>& completions);
    // Under the lock: fills waiting IN transfers, oldest first, from the endpoint's source until
    // it has no data.
    void FillFromSource(uint8_t address, std::vector<Completion>& completions);
    int ControlLocked(ControlRecord const& record, uint8_t* data);
    void SetPresent(bool present);

    std::u16string const m_serial;
    uint16_t const m_vendor;
    uint16_t const m_product;
    mutable std::mutex m_lock;
    std::chrono::steady_clock::time_point m_plugged = std::chrono::steady_clock::now();
    bool m_present = false;
    bool m_open = false;
    int m_openCount = 0;
    bool m_refuseOpen = false;
    bool m_refuseFrame = false;
    int m_fixedFrame = -1;
    bool m_corruptReads = false;
    int m_altSetting = 0;
    int m_resets = 0;
    int m_cycles = 0;
    int m_opens = 0;
    uint8_t m_cpucs = 0;
    bool m_ramWritten = false;
    bool m_loader = false;
    bool m_ended = false;
    std::vector<uint8_t> m_ram;
    std::vector<uint8_t> m_eeprom;
    std::vector<platform::usb::EndpointDescriptor> m_endpoints;
    std::map<uint8_t, std::deque<InReply>> m_replies;
    std::map<uint8_t, std::function<uint32_t(uint8_t*, uint32_t)>> m_sources;
    std::map<uint8_t, std::deque<Pending>> m_pending;
    std::map<uint8_t, size_t> m_submitted;
    std::map<uint8_t, int> m_outFailures;
    std::map<uint8_t, bool> m_outHold;
    std::map<uint8_t, std::function<void(std::vector<uint8_t> const&)>> m_outHandlers;
    std::map<uint8_t, std::vector<std::vector<uint8_t>>> m_written;
    std::function<bool(ControlRecord const&)> m_controlFault;
    std::vector<ControlRecord> m_controlLog;
    class SimulatedBus* m_bus = nullptr;
};

class BOXSIMULATOR_EXPORT SimulatedBus : public platform::usb::Bus, public std::enable_shared_from_this<SimulatedBus> {
public:
    SimulatedBus() = default;
    ~SimulatedBus() override;

    // A box appears at the end of the enumeration order; watchers are told.
    std::shared_ptr<SimulatedBox> Plug(std::u16string const& serial, uint16_t vendor = kBoxVendor,
                                       uint16_t product = kBoxProduct);
    // As Plug, with `prepare` given the box before the watchers are told (a box whose firmware
    // answers from the first notice on).
    std::shared_ptr<SimulatedBox> Plug(std::u16string const& serial,
                                       std::function<void(std::shared_ptr<SimulatedBox> const&)> const& prepare);
    // Its transfers end (no device), it leaves the list; watchers are told.
    void Unplug(std::shared_ptr<SimulatedBox> const& box);
    // An unplugged box appears again at the end of the enumeration order; watchers are told.
    // Nothing happens for a box that is plugged.
    void Replug(std::shared_ptr<SimulatedBox> const& box);

    std::vector<std::shared_ptr<platform::usb::Device>> Devices() override;
    int Watch(Watcher watcher) override;
    void Unwatch(int id) override;

private:
    friend class SimulatedBox;
    std::shared_ptr<SimulatedBox> Plug(std::u16string const& serial, uint16_t vendor, uint16_t product,
                                       std::function<void(std::shared_ptr<SimulatedBox> const&)> const& prepare);
    void Cycle(SimulatedBox* box);
    void Tell(platform::usb::Device* device, bool arrived);

    std::mutex m_lock;
    std::vector<std::shared_ptr<SimulatedBox>> m_boxes;
    std::map<int, Watcher> m_watchers;
    int m_nextWatch = 0;
};

// Installs a fresh simulated bus for the process while it lives, and the previous bus after.
class BOXSIMULATOR_EXPORT ScopedSimulatedBus {
public:
    ScopedSimulatedBus();
    ~ScopedSimulatedBus();
    ScopedSimulatedBus(ScopedSimulatedBus const&) = delete;
    ScopedSimulatedBus& operator=(ScopedSimulatedBus const&) = delete;
    SimulatedBus& Bus() { return *m_bus; }
    SimulatedBus* operator->() { return m_bus.get(); }

private:
    std::shared_ptr<SimulatedBus> m_bus;
    std::shared_ptr<platform::usb::Bus> m_previous;
};

}  // namespace boxsim
