#pragma once
// The command interpreter of a simulated box on endpoint 1: every transfer to 0x01 is cut into
// 11-byte records (a length that is not a multiple of 11 gets error reply 13), module reads and
// writes act on a register file per address, 0xF3 writes every plug-in module, acknowledge
// requests are answered with or without their number, 0xF2, 0xF4 and 0xF5 stop, start and reset
// the conversion, and the replies go out in order on 0x81. The box's own error replies (2 for an
// unknown address, 12 for a start while running, 22 for a start without enabled channels) and
// injected ones take the place of the acknowledge that follows the failed record. Stale replies
// can be put ahead and replies held back (late). Every record is logged.

#include "usb-interface/simulator/SimulatedBus.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>
#include "usb-interface/BoxSimulatorExport.h"

namespace boxsim {

using Record = std::array<uint8_t, 11>;
using RegisterFile = std::map<uint8_t, std::map<uint8_t, std::vector<uint8_t>>>;

struct BOXSIMULATOR_EXPORT BoxDescription {
    struct Module {
        uint8_t address = 0;
        uint8_t moduleClass = 0;
        uint8_t type = 0;
        uint8_t version = 0;
    };
    int kind = 2;  // 1 to 4
    uint8_t hostVersion = 9;
    uint8_t masterVersion = 7;
    std::vector<Module> modules;

    // Host, master and power identification, the address list and each module's class, type
    // and firmware record.
    RegisterFile Registers() const;
};

class BOXSIMULATOR_EXPORT BoxCommandInterpreter {
public:
    BoxCommandInterpreter(std::shared_ptr<SimulatedBox> box, BoxDescription const& description);
    ~BoxCommandInterpreter();
    BoxCommandInterpreter(BoxCommandInterpreter const&) = delete;
    BoxCommandInterpreter& operator=(BoxCommandInterpreter const&) = delete;

    // Every record in order, as it came.
    std::vector<Record> Log() const;
    void ClearLog();
    std::optional<std::vector<uint8_t>> Register(uint8_t address, uint8_t reg) const;
    void SetRegister(uint8_t address, uint8_t reg, std::vector<uint8_t> bytes);
    bool Running() const;
    // Replies that went out on 0x81 (late ones once they went).
    size_t RepliesSent() const;

    // The next acknowledge request is answered by this error reply from the master.
    void InjectError(uint8_t source, uint8_t code);
    // A reply that belongs to nothing goes out now, ahead of the next one.
    void QueueStale(std::vector<uint8_t> reply);
    // The next `count` replies go out only after `delayMs`.
    void DelayReplies(unsigned delayMs, unsigned count = 1);

private:
    void OnTransfer(std::vector<uint8_t> const& bytes);
    // Under the lock; the replies of one record.
    void Interpret(Record const& record, std::vector<std::vector<uint8_t>>& replies);
    void Send(std::vector<uint8_t> reply);
    bool AnyChannelEnabled() const;

    std::shared_ptr<SimulatedBox> m_box;
    mutable std::mutex m_lock;
    RegisterFile m_registers;
    std::vector<Record> m_log;
    bool m_running = false;
    std::optional<std::vector<uint8_t>> m_pendingError;
    std::optional<std::vector<uint8_t>> m_injectedError;
    unsigned m_delayMs = 0;
    unsigned m_delayed = 0;
    std::shared_ptr<std::atomic<size_t>> m_sent = std::make_shared<std::atomic<size_t>>(0);
    std::vector<std::thread> m_late;
};

}  // namespace boxsim
