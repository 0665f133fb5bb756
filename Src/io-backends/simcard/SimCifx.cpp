// The cifX interface over the simulated card: "cifX<n>" is board n; area 0 of a channel is the
// card's input area (read) and output area (write), sized by the segment's counts.

#include "io-backends/simcard/Cifx.h"

#include "io-backends/simcard/internal/Handles.h"

#include <cstring>
#include <set>

namespace cifx {

namespace {

using simcard::internal::Entry;
using simcard::internal::Logged;

// Serves the cifX calls from shared segments, with two tables of handles: open drivers and open
// channels. A driver handle from xDriverOpen is needed to enumerate boards and to open a channel;
// the channel then carries its own mapping of the board, so reads and writes look up the channel
// alone. Closing a driver therefore leaves its channels usable until xChannelClose. Injected
// failures are taken before any check, and each call returns through Logged.
struct Driver {
    std::set<uintptr_t> open;
    uintptr_t next = 0xD0000001;
};

Driver& Drivers() {
    static Driver drivers;
    return drivers;
}

// Channel numbers start in another range than driver numbers, so a driver handle passed as a
// channel is not found and counts as a bad call.
simcard::internal::Handles& Channels() {
    static simcard::internal::Handles handles(0xC0000001);
    return handles;
}

// Handles are plain numbers cast to pointers: they are looked up by value and never dereferenced,
// so null or a stale value is simply refused and counted.
bool KnownDriver(Handle driver) {
    if (Drivers().open.count(reinterpret_cast<uintptr_t>(driver)) != 0)
        return true;
    simcard::detail::CountBadHandle();
    return false;
}

// The board of "cifX<n>", -1 for any other name.
int BoardOfName(char const* name) {
    // The order of the tests keeps the reads inside the string: name[5] is read only once name[4]
    // is known to be a digit. "cifX2" gives 2, "cifX12" gives -1 because of the sixth character,
    // and "cifX" gives -1 at its terminator. The '3' has to agree with kBoards.
    if (name == nullptr || std::strncmp(name, "cifX", 4) != 0 || name[4] < '0' || name[4] > '3' || name[5] != 0)
        return -1;
    return name[4] - '0';
}

// Comparing with size - offset avoids the wrap of offset + length: offset 0xFFFFFFFF and length 2
// would add up to 1. Of 4096 bytes, offset 4095 leaves room for length 1 but not for 2.
bool Fits(uint32_t offset, uint32_t length, uint32_t size) {
    return size <= simcard::kAreaBytes && offset <= size && length <= size - offset;
}

}  // namespace

int32_t xDriverOpen(Handle* driver) {
    long result = 0;
    if (simcard::detail::Failure("xDriverOpen", result))
        return static_cast<int32_t>(Logged(Entry("xDriverOpen", "%s", ""), result));
    if (driver == nullptr)
        return static_cast<int32_t>(Logged(Entry("xDriverOpen", "%s", ""), CIFX_INVALID_PARAMETER));
    // Numbers only count up, so a closed handle is not given out again and its later use is
    // noticed.
    uintptr_t const handle = Drivers().next++;
    Drivers().open.insert(handle);
    *driver = reinterpret_cast<Handle>(handle);
    return static_cast<int32_t>(Logged(Entry("xDriverOpen", "%s", ""), CIFX_NO_ERROR));
}

int32_t xDriverClose(Handle driver) {
    long result = 0;
    if (simcard::detail::Failure("xDriverClose", result))
        return static_cast<int32_t>(Logged(Entry("xDriverClose", "%s", ""), result));
    // Looked up before the erase, which would otherwise make every close report an invalid handle.
    // Erasing an unknown handle does nothing.
    bool const known = KnownDriver(driver);
    Drivers().open.erase(reinterpret_cast<uintptr_t>(driver));
    return static_cast<int32_t>(Logged(Entry("xDriverClose", "%s", ""), known ? CIFX_NO_ERROR : CIFX_INVALID_HANDLE));
}

int32_t xDriverEnumBoards(Handle driver, uint32_t board, uint32_t size, void* information) {
    std::string const entry = Entry("xDriverEnumBoards", "%u,%u", board, size);
    long result = 0;
    if (simcard::detail::Failure("xDriverEnumBoards", result))
        return static_cast<int32_t>(Logged(entry, result));
    if (!KnownDriver(driver))
        return static_cast<int32_t>(Logged(entry, CIFX_INVALID_HANDLE));
    // The mapping serves only as a test for a plugged card and is dropped at once. Gaps are
    // reported like the end of the list: with only board 2 plugged in, boards 0 and 1 are refused
    // and 2 succeeds.
    if (board >= simcard::kBoards || !simcard::detail::Attach(simcard::Family::Cifx, static_cast<int>(board)))
        return static_cast<int32_t>(Logged(entry, CIFX_INVALID_BOARD));
    char name[16];
    std::snprintf(name, sizeof name, "cifX%u", board);
    if (information != nullptr)
        std::memcpy(information, name, std::min<std::size_t>(size, sizeof name));
    return static_cast<int32_t>(Logged(entry, CIFX_NO_ERROR));
}

int32_t xChannelOpen(Handle driver, char const* boardName, uint32_t channel, Handle* handle) {
    // A null name is replaced for the log, as formatting null with %s is undefined.
    std::string const entry = Entry("xChannelOpen", "%s,%u", boardName != nullptr ? boardName : "(null)", channel);
    long result = 0;
    if (simcard::detail::Failure("xChannelOpen", result))
        return static_cast<int32_t>(Logged(entry, result));
    if (!KnownDriver(driver) || handle == nullptr)
        return static_cast<int32_t>(Logged(entry, CIFX_INVALID_HANDLE));
    int const board = BoardOfName(boardName);
    std::shared_ptr<simcard::Block> block = simcard::detail::Attach(simcard::Family::Cifx, board);
    // Channel 0 is the only one accepted. The caller's handle is written only on success, and the
    // table then holds the block so that the segment stays mapped while the channel is open.
    if (!block || channel != 0)
        return static_cast<int32_t>(Logged(entry, CIFX_INVALID_BOARD));
    *handle = reinterpret_cast<Handle>(Channels().Add(board, std::move(block)));
    return static_cast<int32_t>(Logged(entry, CIFX_NO_ERROR));
}

int32_t xChannelClose(Handle channel) {
    long result = 0;
    if (simcard::detail::Failure("xChannelClose", result))
        return static_cast<int32_t>(Logged(Entry("xChannelClose", "%s", ""), result));
    // Drops the channel's hold on its block. A second close of the same handle finds nothing,
    // counts as a bad call and returns CIFX_INVALID_HANDLE.
    bool const known = Channels().Remove(reinterpret_cast<uintptr_t>(channel));
    return static_cast<int32_t>(Logged(Entry("xChannelClose", "%s", ""), known ? CIFX_NO_ERROR : CIFX_INVALID_HANDLE));
}

int32_t xChannelIORead(Handle channel, uint32_t area, uint32_t offset, uint32_t length, void* data, uint32_t timeout) {
    std::string const entry = Entry("xChannelIORead", "%u,%u,%u,%u", area, offset, length, timeout);
    long result = 0;
    if (simcard::detail::Failure("xChannelIORead", result))
        return static_cast<int32_t>(Logged(entry, result));
    simcard::internal::OpenBoard* board = Channels().Find(reinterpret_cast<uintptr_t>(channel));
    if (board == nullptr)
        return static_cast<int32_t>(Logged(entry, CIFX_INVALID_HANDLE));
    // A wrong area, a missing buffer and a range beyond the inputs share one error. Length 0
    // passes even with null data and copies nothing.
    if (area != 0 || (length > 0 && data == nullptr) || !Fits(offset, length, board->block->inputCount))
        return static_cast<int32_t>(Logged(entry, CIFX_INVALID_ACCESS_SIZE));
    auto* bytes = static_cast<uint8_t*>(data);
    // Each byte is atomic but the block is not: if the other process writes meanwhile, the result
    // can mix old and new bytes.
    for (uint32_t i = 0; i < length; ++i)
        bytes[i] = board->block->input[offset + i].load(std::memory_order_relaxed);
    return static_cast<int32_t>(Logged(entry, CIFX_NO_ERROR));
}

int32_t xChannelIOWrite(Handle channel, uint32_t area, uint32_t offset, uint32_t length, void const* data,
                        uint32_t timeout) {
    std::string const entry = Entry("xChannelIOWrite", "%u,%u,%u,%u", area, offset, length, timeout);
    long result = 0;
    if (simcard::detail::Failure("xChannelIOWrite", result))
        return static_cast<int32_t>(Logged(entry, result));
    simcard::internal::OpenBoard* board = Channels().Find(reinterpret_cast<uintptr_t>(channel));
    if (board == nullptr)
        return static_cast<int32_t>(Logged(entry, CIFX_INVALID_HANDLE));
    if (area != 0 || (length > 0 && data == nullptr) || !Fits(offset, length, board->block->outputCount))
        return static_cast<int32_t>(Logged(entry, CIFX_INVALID_ACCESS_SIZE));
    auto const* bytes = static_cast<uint8_t const*>(data);
    for (uint32_t i = 0; i < length; ++i)
        board->block->output[offset + i].store(bytes[i], std::memory_order_relaxed);
    // Raised after the stores, so whoever sees the new count also sees the bytes written before
    // it.
    board->block->outputWrites.fetch_add(1);
    return static_cast<int32_t>(Logged(entry, CIFX_NO_ERROR));
}

}  // namespace cifx
