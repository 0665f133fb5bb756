#pragma once
// CVyrCommandIo, the command channel to one box: builds the 11-byte register records (module
// commands, writes to all modules, global commands), requests acknowledges (numbered when the
// box supports it), reads and judges the replies, and brings the two directions of endpoint 1
// back in step. A light value over the container's box interface; synchronous, on the caller's
// thread and unlocked: replies are matched to commands by their order alone, so two command
// sequences on one box must not run at the same time.

#include <cstdint>
#include "acquisition-box/FenwickExport.h"

class CVyrBoxModuleInterface;
class CVyrMessage;

class FENWICK_EXPORT CVyrCommandIo {
public:
    static constexpr unsigned kRecordLength = 11;
    // Command codes.
    static constexpr uint8_t kWriteRegister = 0x03;
    static constexpr uint8_t kReadRegister = 0x04;
    static constexpr uint8_t kAcknowledge = 0xF0;
    static constexpr uint8_t kStopConversion = 0xF2;
    static constexpr uint8_t kWriteAllModules = 0xF3;
    static constexpr uint8_t kStartConversion = 0xF4;
    static constexpr uint8_t kReset = 0xF5;

    // The display name of a command code; "Unknown" for any other code.
    static wchar_t const* CommandName(uint8_t code);

    explicit CVyrCommandIo(CVyrBoxModuleInterface* box) : m_box(box) {}
    virtual ~CVyrCommandIo() = default;

    bool CommandValues(uint8_t code, int module, int reg, uint8_t const* values, unsigned count);
    bool Command(uint8_t code) { return CommandValues(code, 0, 0, nullptr, 0); }
    bool WriteRegister(int module, int reg, uint8_t value) {
        return CommandValues(kWriteRegister, module, reg, &value, 1);
    }
    bool WriteRegisterValues(int module, int reg, uint8_t const* values, unsigned count) {
        return CommandValues(kWriteRegister, module, reg, values, count);
    }
    bool WriteRegisterAllModules(int reg, uint8_t value) { return CommandValues(kWriteAllModules, 0, reg, &value, 1); }
    bool WriteRegisterValuesAllModules(int reg, uint8_t const* values, unsigned count) {
        return CommandValues(kWriteAllModules, 0, reg, values, count);
    }
    // The data bytes the module returned, at most `capacity` of them copied and the rest of the
    // buffer zeroed; 0 on any failure.
    int ReadRegister(int module, int reg, uint8_t* buffer, unsigned capacity);
    bool CommandFifoReset();
    bool EmptyCommandInputPipe();
    // Stop, optional FPGA reboot, clear, drain: every step runs; true when all gave true.
    bool ResetCommunication(bool rebootFpga);
    // One reply of at most 64 bytes into the message; its length.
    int ReadReply(CVyrMessage& message);
    // Bytes 0 to 2 of an acknowledge request (numbered when the box supports it).
    void PrepareAcknowledgeRequest(uint8_t* record);

private:
    bool Numbered();
    void ReportWriteFailure(wchar_t const* operation, int result);

    CVyrBoxModuleInterface* m_box;
};
