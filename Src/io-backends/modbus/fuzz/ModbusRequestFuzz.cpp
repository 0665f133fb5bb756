// The Modbus server's answering over hostile request streams on a socket pair: whatever the
// peer sends, nothing may crash or touch memory beyond the register areas, every answer is a
// whole frame of the protocol (header, unit, function or exception), and the card side still
// reads its areas afterwards.
#include "io-backends/modbus/ModbusCard.h"

#include "platform/core/fuzz/FuzzSupport.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace {

// Reads what the server answered so far and checks each whole frame in it.
void Drain(int socket, std::string& answers) {
    char buffer[4096];
    for (;;) {
        ssize_t const got = recv(socket, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got <= 0)
            break;
        answers.append(buffer, static_cast<std::size_t>(got));
    }
    while (answers.size() >= 8) {
        auto const byte = [&](std::size_t i) { return static_cast<uint8_t>(answers[i]); };
        FUZZ_CHECK(byte(2) == 0 && byte(3) == 0);
        std::size_t const length = (static_cast<std::size_t>(byte(4)) << 8) | byte(5);
        FUZZ_CHECK(length >= 2 && length <= 254);
        if (answers.size() < 6 + length)
            break;
        if (byte(7) & 0x80)
            FUZZ_CHECK(length == 3 && byte(8) >= 1 && byte(8) <= 4);
        answers.erase(0, 6 + length);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 8192)
        return 0;
    static modbuscard::Responder* const responder = new modbuscard::Responder;
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
        return 0;
    std::size_t sent = 0;
    while (sent < size) {
        ssize_t const put = send(pair[0], data + sent, size - sent, MSG_NOSIGNAL);
        FUZZ_CHECK(put > 0);
        sent += static_cast<std::size_t>(put);
    }
    shutdown(pair[0], SHUT_WR);
    std::string answers;
    // Each request takes at least 8 bytes; every round the stream shrinks or ends.
    for (std::size_t round = 0; round <= size / 8 + 1 && responder->Serve(pair[1]); ++round)
        Drain(pair[0], answers);
    Drain(pair[0], answers);
    FUZZ_CHECK(answers.empty());
    uint8_t area[modbuscard::kAreaBytes];
    FUZZ_CHECK(responder->ReadInput(0, modbuscard::kAreaBytes, area));
    FUZZ_CHECK(!responder->ReadInput(1, modbuscard::kAreaBytes, area));
    close(pair[0]);
    close(pair[1]);
    return 0;
}
