// The ADDI-DATA interface over the simulated card: input group g is input byte g, output group
// g output byte g; the counts are the segment's numbers of digital inputs and outputs.

#include "io-backends/simcard/AddiData.h"

#include "io-backends/simcard/internal/Handles.h"

namespace addidata {

namespace {

using simcard::internal::Entry;
using simcard::internal::Logged;

simcard::internal::Handles& Open() {
    static simcard::internal::Handles handles(0xADD10000);
    return handles;
}

uintptr_t Key(Handle handle) { return reinterpret_cast<uintptr_t>(handle); }

// A group lies inside the board when all its 8 lines exist.
bool HasGroup(uint32_t count, uint8_t group) { return (static_cast<uint32_t>(group) + 1) * 8 <= count; }

uint8_t Switch(char const* name, Handle handle, uint8_t group, uint8_t mask, bool on) {
    std::string const entry = Entry(name, "%u,0x%02X", group, mask);
    long result = 0;
    if (simcard::detail::Failure(name, result))
        return static_cast<uint8_t>(Logged(entry, result));
    simcard::internal::OpenBoard* board = Open().Find(Key(handle));
    if (board == nullptr || !HasGroup(board->block->outputCount, group))
        return static_cast<uint8_t>(Logged(entry, 0));
    std::atomic<uint8_t>& byte = board->block->output[group];
    if (on)
        byte.fetch_or(mask);
    else
        byte.fetch_and(static_cast<uint8_t>(~mask));
    board->block->outputWrites.fetch_add(1);
    return static_cast<uint8_t>(Logged(entry, 1));
}

uint8_t Count(char const* name, Handle handle, uint16_t* count, bool inputs) {
    long result = 0;
    if (simcard::detail::Failure(name, result))
        return static_cast<uint8_t>(Logged(Entry(name, "%s", ""), result));
    simcard::internal::OpenBoard* board = Open().Find(Key(handle));
    if (board == nullptr || count == nullptr)
        return static_cast<uint8_t>(Logged(Entry(name, "%s", ""), 0));
    *count = static_cast<uint16_t>(inputs ? board->block->inputCount : board->block->outputCount);
    return static_cast<uint8_t>(Logged(Entry(name, "%s", "") + ":" + std::to_string(*count), 1));
}

}  // namespace

int32_t ADDIDATA_OpenWin32Driver(int32_t boardIndex, Handle* handle) {
    std::string const entry = Entry("ADDIDATA_OpenWin32Driver", "%d", boardIndex);
    long result = 0;
    if (simcard::detail::Failure("ADDIDATA_OpenWin32Driver", result))
        return static_cast<int32_t>(Logged(entry, result));
    std::shared_ptr<simcard::Block> block = simcard::detail::Attach(simcard::Family::AddiData, boardIndex);
    if (!block || handle == nullptr || Open().OfBoard(boardIndex) != 0)
        return static_cast<int32_t>(Logged(entry, -1));
    *handle = reinterpret_cast<Handle>(Open().Add(boardIndex, std::move(block)));
    return static_cast<int32_t>(Logged(entry, 0));
}

uint8_t ADDIDATA_GetNumberOfDigitalInputs(Handle handle, uint16_t* count) {
    return Count("ADDIDATA_GetNumberOfDigitalInputs", handle, count, true);
}

uint8_t ADDIDATA_GetNumberOfDigitalOutputs(Handle handle, uint16_t* count) {
    return Count("ADDIDATA_GetNumberOfDigitalOutputs", handle, count, false);
}

uint8_t ADDIDATA_EnableDigitalIo(Handle handle) {
    std::string const entry = Entry("ADDIDATA_EnableDigitalIo", "%s", "");
    long result = 0;
    if (simcard::detail::Failure("ADDIDATA_EnableDigitalIo", result))
        return static_cast<uint8_t>(Logged(entry, result));
    return static_cast<uint8_t>(Logged(entry, Open().Find(Key(handle)) != nullptr ? 1 : 0));
}

uint8_t ADDIDATA_Read8DigitalInputs(Handle handle, uint8_t group, uint8_t* value) {
    std::string const entry = Entry("ADDIDATA_Read8DigitalInputs", "%u", group);
    long result = 0;
    if (simcard::detail::Failure("ADDIDATA_Read8DigitalInputs", result))
        return static_cast<uint8_t>(Logged(entry, result));
    simcard::internal::OpenBoard* board = Open().Find(Key(handle));
    if (board == nullptr || value == nullptr || !HasGroup(board->block->inputCount, group))
        return static_cast<uint8_t>(Logged(entry, 0));
    *value = board->block->input[group].load();
    return static_cast<uint8_t>(Logged(entry, 1));
}

uint8_t ADDIDATA_Set8DigitalOutputsOff(Handle handle, uint8_t group, uint8_t mask) {
    return Switch("ADDIDATA_Set8DigitalOutputsOff", handle, group, mask, false);
}

uint8_t ADDIDATA_Set8DigitalOutputsOn(Handle handle, uint8_t group, uint8_t mask) {
    return Switch("ADDIDATA_Set8DigitalOutputsOn", handle, group, mask, true);
}

uint8_t ADDIDATA_CloseWin32Driver(Handle handle) {
    std::string const entry = Entry("ADDIDATA_CloseWin32Driver", "%s", "");
    long result = 0;
    if (simcard::detail::Failure("ADDIDATA_CloseWin32Driver", result))
        return static_cast<uint8_t>(Logged(entry, result));
    return static_cast<uint8_t>(Logged(entry, Open().Remove(Key(handle)) ? 1 : 0));
}

}  // namespace addidata
