// The CIF interface over the simulated card: the driver is opened once per process, a board is
// initialised before its host state is set and its data exchanged; sizes are the segment's.

#include "io-backends/simcard/Cif.h"

#include "io-backends/simcard/internal/Handles.h"

#include <array>

namespace cif {

namespace {

using simcard::internal::Entry;
using simcard::internal::Logged;

// Serves the CIF calls from a segment shared with another process, with the boards' mappings held
// in one driver object that State() returns. DevOpenDriver has to come first, then DevInitBoard
// fills a board's slot, which DevSetHostState and DevExchangeIO work on until DevExitBoard empties
// it. Each call lets an injected failure replace its work before it checks or changes anything,
// and each returns through Logged, so refused calls appear in the log too. There is no locking, as
// the calls belong to the main thread.
struct Driver {
    bool opened = false;
    std::array<std::shared_ptr<simcard::Block>, simcard::kBoards> boards;
};

// Built on first use and kept until the process ends, so a board that is never exited stays mapped
// until then.
Driver& State() {
    static Driver driver;
    return driver;
}

// The initialised board, or null (a call for a board that is not initialised is a bad call).
simcard::Block* Initialised(uint16_t board) {
    // The range test must come first, since it guards the array index. Either refusal counts one
    // bad call.
    if (board >= simcard::kBoards || !State().boards[board]) {
        simcard::detail::CountBadHandle();
        return nullptr;
    }
    return State().boards[board].get();
}

// Subtracting from size cannot wrap, because offset <= size is tested before. With size 8 and
// offset 6, length 2 fits and 3 does not; offset 8 fits only with length 0. The size itself is
// checked because it comes from shared memory.
bool Fits(uint32_t offset, uint32_t length, uint32_t size) {
    return size <= simcard::kAreaBytes && offset <= size && length <= size - offset;
}

}  // namespace

int16_t DevOpenDriver(uint16_t device) {
    long result = 0;
    if (simcard::detail::Failure("DevOpenDriver", result))
        return static_cast<int16_t>(Logged(Entry("DevOpenDriver", "%u", device), result));
    State().opened = true;
    return static_cast<int16_t>(Logged(Entry("DevOpenDriver", "%u", device), DRV_NO_ERROR));
}

int16_t DevInitBoard(uint16_t board, uint16_t reserved) {
    std::string const entry = Entry("DevInitBoard", "%u,%u", board, reserved);
    long result = 0;
    if (simcard::detail::Failure("DevInitBoard", result))
        return static_cast<int16_t>(Logged(entry, result));
    if (!State().opened)
        return static_cast<int16_t>(Logged(entry, DRV_NOT_OPENED));
    if (board >= simcard::kBoards)
        return static_cast<int16_t>(Logged(entry, DRV_USR_DEV_NUMBER_INVALID));
    std::shared_ptr<simcard::Block> block = simcard::detail::Attach(simcard::Family::Cif, board);
    if (!block)
        return static_cast<int16_t>(Logged(entry, DRV_BOARD_NOT_INITIALIZED));
    // Initialising a board again replaces its mapping; a failed attach returned earlier and left
    // the old one in place.
    State().boards[board] = std::move(block);
    return static_cast<int16_t>(Logged(entry, DRV_NO_ERROR));
}

int16_t DevSetHostState(uint16_t board, uint16_t state, uint32_t timeout) {
    std::string const entry = Entry("DevSetHostState", "%u,%u,%u", board, state, timeout);
    long result = 0;
    if (simcard::detail::Failure("DevSetHostState", result))
        return static_cast<int16_t>(Logged(entry, result));
    simcard::Block* block = Initialised(board);
    if (block == nullptr)
        return static_cast<int16_t>(Logged(entry, DRV_USR_NOT_INITIALIZED));
    // Stored in the segment, where the other process can read it. The timeout is only logged;
    // nothing here waits.
    block->hostState.store(state);
    return static_cast<int16_t>(Logged(entry, DRV_NO_ERROR));
}

int16_t DevExitBoard(uint16_t board) {
    long result = 0;
    if (simcard::detail::Failure("DevExitBoard", result))
        return static_cast<int16_t>(Logged(Entry("DevExitBoard", "%u", board), result));
    if (Initialised(board) == nullptr)
        return static_cast<int16_t>(Logged(Entry("DevExitBoard", "%u", board), DRV_USR_NOT_INITIALIZED));
    State().boards[board].reset();
    return static_cast<int16_t>(Logged(Entry("DevExitBoard", "%u", board), DRV_NO_ERROR));
}

int16_t DevExchangeIO(uint16_t board, uint16_t sendOffset, uint16_t sendSize, void const* sendData,
                      uint16_t receiveOffset, uint16_t receiveSize, void* receiveData, uint32_t timeout) {
    std::string const entry =
        Entry("DevExchangeIO", "%u,%u,%u,%u,%u,%u", board, sendOffset, sendSize, receiveOffset, receiveSize, timeout);
    long result = 0;
    if (simcard::detail::Failure("DevExchangeIO", result))
        return static_cast<int16_t>(Logged(entry, result));
    simcard::Block* block = Initialised(board);
    if (block == nullptr)
        return static_cast<int16_t>(Logged(entry, DRV_USR_NOT_INITIALIZED));
    // Both directions are checked before the first byte moves, so a refused exchange leaves the
    // output area and the count as they were. A null pointer is accepted for a size of 0.
    if ((sendSize > 0 && sendData == nullptr) || (receiveSize > 0 && receiveData == nullptr) ||
        !Fits(sendOffset, sendSize, block->outputCount) || !Fits(receiveOffset, receiveSize, block->inputCount))
        return static_cast<int16_t>(Logged(entry, DRV_USR_SIZE_TOO_LONG));
    auto const* send = static_cast<uint8_t const*>(sendData);
    for (uint32_t i = 0; i < sendSize; ++i)
        block->output[sendOffset + i].store(send[i], std::memory_order_relaxed);
    // Counted after the bytes are stored, so a process that sees the new count also sees this
    // exchange's bytes. An exchange that sends 0 bytes counts as well.
    block->outputWrites.fetch_add(1);
    auto* receive = static_cast<uint8_t*>(receiveData);
    for (uint32_t i = 0; i < receiveSize; ++i)
        receive[i] = block->input[receiveOffset + i].load(std::memory_order_relaxed);
    return static_cast<int16_t>(Logged(entry, DRV_NO_ERROR));
}

}  // namespace cif
