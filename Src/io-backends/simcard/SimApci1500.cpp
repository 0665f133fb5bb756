// The APCI-1500 interface over the simulated card: port 1 is byte 0 and port 2 byte 1 of each
// area; a board is found by the slot number in its segment. Outputs move only while the output
// function is on.

#include "io-backends/simcard/Apci1500.h"

#include "io-backends/simcard/internal/Handles.h"

namespace apci1500 {

namespace {

using simcard::internal::Entry;
using simcard::internal::Logged;

constexpr int32_t kError = -1;

simcard::internal::Handles& Open() {
    static simcard::internal::Handles handles(1);
    return handles;
}

bool Injected(char const* name, long& result) { return simcard::detail::Failure(name, result); }

int32_t Port(char const* name, uint8_t handle, uint8_t port, uint8_t mask, bool on) {
    std::string const entry = Entry(name, "%u,0x%02X", port, mask);
    long result = 0;
    if (Injected(name, result))
        return static_cast<int32_t>(Logged(entry, result));
    simcard::internal::OpenBoard* board = Open().Find(handle);
    if (board == nullptr || (port != 1 && port != 2) || board->block->outputFunction.load() == 0)
        return static_cast<int32_t>(Logged(entry, kError));
    std::atomic<uint8_t>& byte = board->block->output[port - 1];
    if (on)
        byte.fetch_or(mask);
    else
        byte.fetch_and(static_cast<uint8_t>(~mask));
    board->block->outputWrites.fetch_add(1);
    return static_cast<int32_t>(Logged(entry, 0));
}

}  // namespace

int32_t APCI1500_InitCompiler(int32_t mode) {
    long result = 0;
    if (Injected("APCI1500_InitCompiler", result))
        return static_cast<int32_t>(Logged(Entry("APCI1500_InitCompiler", "%d", mode), result));
    return static_cast<int32_t>(Logged(Entry("APCI1500_InitCompiler", "%d", mode), 0));
}

int32_t APCI1500_GetPCISlot(uint8_t slots[8]) {
    long result = 0;
    if (Injected("APCI1500_GetPCISlot", result))
        return static_cast<int32_t>(Logged(Entry("APCI1500_GetPCISlot", "%s", ""), result));
    int found = 0;
    std::string listed;
    for (int board = 0; board < simcard::kBoards && slots != nullptr; ++board)
        if (std::shared_ptr<simcard::Block> block = simcard::detail::Attach(simcard::Family::Apci1500, board)) {
            slots[found++] = static_cast<uint8_t>(block->slot);
            listed += (listed.empty() ? ":" : ",") + std::to_string(block->slot);
        }
    return static_cast<int32_t>(Logged(Entry("APCI1500_GetPCISlot", "%s", "") + listed, found));
}

int32_t APCI1500_SetBoardInformation(uint8_t slot, uint8_t* handle) {
    std::string const entry = Entry("APCI1500_SetBoardInformation", "%u", slot);
    long result = 0;
    if (Injected("APCI1500_SetBoardInformation", result)) {
        // The vendor's call gives the handle even when it refuses it.
        if (handle != nullptr)
            *handle = static_cast<uint8_t>(Open().Add(-1, nullptr));
        return static_cast<int32_t>(Logged(entry, result));
    }
    for (int board = 0; board < simcard::kBoards && handle != nullptr; ++board) {
        std::shared_ptr<simcard::Block> block = simcard::detail::Attach(simcard::Family::Apci1500, board);
        if (block && block->slot == slot && Open().OfBoard(board) == 0) {
            *handle = static_cast<uint8_t>(Open().Add(board, std::move(block)));
            return static_cast<int32_t>(Logged(entry, 0));
        }
    }
    return static_cast<int32_t>(Logged(entry, kError));
}

int32_t APCI1500_GetHardwareInformation(uint8_t handle, uint32_t* baseAddress, uint8_t* irq, uint8_t* slot) {
    std::string const entry = Entry("APCI1500_GetHardwareInformation", "%s", "");
    long result = 0;
    if (Injected("APCI1500_GetHardwareInformation", result))
        return static_cast<int32_t>(Logged(entry, result));
    simcard::internal::OpenBoard* board = Open().Find(handle);
    if (board == nullptr || !board->block || baseAddress == nullptr || irq == nullptr || slot == nullptr)
        return static_cast<int32_t>(Logged(entry, kError));
    *baseAddress = board->block->baseAddress;
    *irq = static_cast<uint8_t>(board->block->irq);
    *slot = static_cast<uint8_t>(board->block->slot);
    return static_cast<int32_t>(Logged(entry, 0));
}

int32_t APCI1500_TestInput(uint8_t handle, uint32_t* value) {
    std::string const entry = Entry("APCI1500_TestInput", "%s", "");
    long result = 0;
    if (Injected("APCI1500_TestInput", result))
        return static_cast<int32_t>(Logged(entry, result));
    simcard::internal::OpenBoard* board = Open().Find(handle);
    if (board == nullptr || !board->block || value == nullptr)
        return static_cast<int32_t>(Logged(entry, kError));
    *value = board->block->input[0].load() | (static_cast<uint32_t>(board->block->input[1].load()) << 8);
    return static_cast<int32_t>(Logged(entry, 0));
}

int32_t APCI1500_OutputOn(uint8_t handle) {
    long result = 0;
    if (Injected("APCI1500_OutputOn", result))
        return static_cast<int32_t>(Logged(Entry("APCI1500_OutputOn", "%s", ""), result));
    simcard::internal::OpenBoard* board = Open().Find(handle);
    if (board == nullptr || !board->block)
        return static_cast<int32_t>(Logged(Entry("APCI1500_OutputOn", "%s", ""), kError));
    board->block->outputFunction.store(1);
    return static_cast<int32_t>(Logged(Entry("APCI1500_OutputOn", "%s", ""), 0));
}

int32_t APCI1500_OutputReset(uint8_t handle, uint16_t mask) {
    std::string const entry = Entry("APCI1500_OutputReset", "0x%04X", mask);
    long result = 0;
    if (Injected("APCI1500_OutputReset", result))
        return static_cast<int32_t>(Logged(entry, result));
    simcard::internal::OpenBoard* board = Open().Find(handle);
    if (board == nullptr || !board->block || board->block->outputFunction.load() == 0)
        return static_cast<int32_t>(Logged(entry, kError));
    board->block->output[0].fetch_and(static_cast<uint8_t>(~mask));
    board->block->output[1].fetch_and(static_cast<uint8_t>(~(mask >> 8)));
    board->block->outputWrites.fetch_add(1);
    return static_cast<int32_t>(Logged(entry, 0));
}

int32_t APCI1500_OutputOff(uint8_t handle) {
    long result = 0;
    if (Injected("APCI1500_OutputOff", result))
        return static_cast<int32_t>(Logged(Entry("APCI1500_OutputOff", "%s", ""), result));
    simcard::internal::OpenBoard* board = Open().Find(handle);
    if (board == nullptr || !board->block)
        return static_cast<int32_t>(Logged(Entry("APCI1500_OutputOff", "%s", ""), kError));
    board->block->outputFunction.store(0);
    return static_cast<int32_t>(Logged(Entry("APCI1500_OutputOff", "%s", ""), 0));
}

int32_t APCI1500_CloseBoardHandle(uint8_t handle) {
    long result = 0;
    if (Injected("APCI1500_CloseBoardHandle", result))
        return static_cast<int32_t>(Logged(Entry("APCI1500_CloseBoardHandle", "%s", ""), result));
    return static_cast<int32_t>(
        Logged(Entry("APCI1500_CloseBoardHandle", "%s", ""), Open().Remove(handle) ? 0 : kError));
}

int32_t APCI1500_Read8DigitalInput(uint8_t handle, uint8_t port, uint8_t* value) {
    std::string const entry = Entry("APCI1500_Read8DigitalInput", "%u", port);
    long result = 0;
    if (Injected("APCI1500_Read8DigitalInput", result))
        return static_cast<int32_t>(Logged(entry, result));
    simcard::internal::OpenBoard* board = Open().Find(handle);
    if (board == nullptr || !board->block || value == nullptr || (port != 1 && port != 2))
        return static_cast<int32_t>(Logged(entry, kError));
    *value = board->block->input[port - 1].load();
    return static_cast<int32_t>(Logged(entry, 0));
}

int32_t APCI1500_Set8DigitalOutputOff(uint8_t handle, uint8_t port, uint8_t mask) {
    return Port("APCI1500_Set8DigitalOutputOff", handle, port, mask, false);
}

int32_t APCI1500_Set8DigitalOutputOn(uint8_t handle, uint8_t port, uint8_t mask) {
    return Port("APCI1500_Set8DigitalOutputOn", handle, port, mask, true);
}

}  // namespace apci1500
