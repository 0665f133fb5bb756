// The cifX interface over Modbus/TCP: "cifX<n>" is board n, served while its channel is open;
// area 0 of a channel is the server's holding registers (read) and input registers (written).
// A read while the server's link counts as lost gives "no communication" (the data still read),
// and so does the first read after a PLC connected while the inputs held for the one that went.

#include "io-backends/modbus/ModbusCard.h"

#include "io-backends/simcard/Cifx.h"

#include "Bellcove/PrWin.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <set>

namespace modbuscard {

namespace {

// Keeps the open drivers and channels in one shared State and turns a card call into a lookup by
// handle, then a call on that channel's Server. A driver is opened first, a channel is opened on
// it by board name, and reads and writes then go through the channel handle. A Channel owns its
// Server, so removing its map entry destroys the server and BoardServer finds none for that board.
struct Channel {
    int board = 0;
    std::unique_ptr<Server> server;
};

// Handles are counters, not addresses. The two kinds start in separate ranges, so neither first
// handle is null, and a closed handle is not given out again by the next open.
struct State {
    std::set<uintptr_t> drivers;
    uintptr_t nextDriver = 0xD0000001;
    std::map<uintptr_t, Channel> channels;
    uintptr_t nextChannel = 0xC0000001;
};

State& Open() {
    static State state;
    return state;
}

// Takes exactly five characters: "cifX3" gives 3, while "cifX4", "cifX12" and null give -1. The
// checks stop at the first mismatch, so a shorter name is not read past its end.
int BoardOfName(char const* name) {
    if (name == nullptr || std::strncmp(name, "cifX", 4) != 0 || name[4] < '0' || name[4] > '3' || name[5] != 0)
        return -1;
    return name[4] - '0';
}

// The pointer leads into the map. It stays valid while other channels open or close, until this
// one is erased.
Channel* FindChannel(cifx::Handle handle) {
    auto const found = Open().channels.find(reinterpret_cast<uintptr_t>(handle));
    return found == Open().channels.end() ? nullptr : &found->second;
}

void Report(int board, std::string const& reason) {
    PrWin::Output(PrWin::CatCommunication, PrWin::StyleWarning, L"CifxModbus: board %d: %hs\n", board, reason.c_str());
}

}  // namespace

Server* BoardServer(int board) {
    // At most one entry matches, because xChannelOpen refuses a board that already has a channel.
    for (auto& [handle, channel] : Open().channels)
        if (channel.board == board)
            return channel.server.get();
    return nullptr;
}

}  // namespace modbuscard

namespace cifx {

using modbuscard::Open;

int32_t xDriverOpen(Handle* driver) {
    if (driver == nullptr)
        return CIFX_INVALID_PARAMETER;
    uintptr_t const handle = Open().nextDriver++;
    Open().drivers.insert(handle);
    *driver = reinterpret_cast<Handle>(handle);
    return CIFX_NO_ERROR;
}

int32_t xDriverClose(Handle driver) {
    return Open().drivers.erase(reinterpret_cast<uintptr_t>(driver)) != 0 ? CIFX_NO_ERROR : CIFX_INVALID_HANDLE;
}

int32_t xDriverEnumBoards(Handle driver, uint32_t board, uint32_t size, void* information) {
    if (Open().drivers.count(reinterpret_cast<uintptr_t>(driver)) == 0)
        return CIFX_INVALID_HANDLE;
    if (board >= 4)
        return CIFX_INVALID_BOARD;
    char name[16];
    std::snprintf(name, sizeof name, "cifX%u", board);
    // A null pointer only asks whether the board number exists.
    if (information != nullptr)
        std::memcpy(information, name, std::min<std::size_t>(size, sizeof name));
    return CIFX_NO_ERROR;
}

int32_t xChannelOpen(Handle driver, char const* boardName, uint32_t channel, Handle* handle) {
    if (Open().drivers.count(reinterpret_cast<uintptr_t>(driver)) == 0 || handle == nullptr)
        return CIFX_INVALID_HANDLE;
    int const board = modbuscard::BoardOfName(boardName);
    if (board < 0 || channel != 0)
        return CIFX_INVALID_BOARD;
    // Checked before the settings are read, so a second open leaves the running server and its PLC
    // undisturbed.
    if (modbuscard::BoardServer(board) != nullptr) {
        modbuscard::Report(board, "its channel is open already");
        return CIFX_INVALID_BOARD;
    }
    modbuscard::Settings settings;
    std::string reason;
    std::unique_ptr<modbuscard::Server> server;
    // Unusable settings and a failed start both leave `server` null with the cause in `reason`, so
    // one check below covers both.
    if (modbuscard::BoardSettings(board, settings, reason))
        server = modbuscard::Server::Start(settings, &reason);
    if (!server) {
        modbuscard::Report(board, reason);
        return CIFX_INVALID_BOARD;
    }
    uintptr_t const made = Open().nextChannel++;
    // The handle reaches the caller only after the server is in the map; a failed open leaves
    // *handle as it was.
    Open().channels[made] = modbuscard::Channel{board, std::move(server)};
    *handle = reinterpret_cast<Handle>(made);
    return CIFX_NO_ERROR;
}

int32_t xChannelClose(Handle channel) {
    return Open().channels.erase(reinterpret_cast<uintptr_t>(channel)) != 0 ? CIFX_NO_ERROR : CIFX_INVALID_HANDLE;
}

int32_t xChannelIORead(Handle channel, uint32_t area, uint32_t offset, uint32_t length, void* data, uint32_t) {
    modbuscard::Channel* open = modbuscard::FindChannel(channel);
    if (open == nullptr)
        return CIFX_INVALID_HANDLE;
    bool lost = false;
    // The area is tested first, so a wrong area reads nothing; it gives the same code as a stretch
    // beyond the registers.
    if (area != 0 || !open->server->ReadCard(offset, length, static_cast<uint8_t*>(data), lost))
        return CIFX_INVALID_ACCESS_SIZE;
    // Without a PLC past the time-out the data read are the last ones it wrote.
    return lost ? CIFX_DEV_NO_COM_FLAG : CIFX_NO_ERROR;
}

int32_t xChannelIOWrite(Handle channel, uint32_t area, uint32_t offset, uint32_t length, void const* data, uint32_t) {
    modbuscard::Channel* open = modbuscard::FindChannel(channel);
    if (open == nullptr)
        return CIFX_INVALID_HANDLE;
    // Unlike a read, a write does not tell of a lost link.
    if (area != 0 || !open->server->Areas().WriteOutput(offset, length, static_cast<uint8_t const*>(data)))
        return CIFX_INVALID_ACCESS_SIZE;
    return CIFX_NO_ERROR;
}

}  // namespace cifx
