// The Modbus/TCP card on loopback: requests a PLC gets answered per second (the aim: 5,000),
// each answer checked against the registers the card set; and one exchange of 64 input and 64
// output bytes through the card's cifX calls (the aim: 100 us), the output checked after timing.
#include "io-backends/modbus/ModbusCard.h"

#include "io-backends/simcard/Cifx.h"

#include "Bellcove/SeaBase.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace {

// Measures the card from both ends: PlcRequests plays the PLC with one request in flight on one
// connection, and Exchange64Plus64 makes the card's calls with no PLC connected. Both start their
// server before the timed loop and stop it afterwards, and both turn a failure into SkipWithError,
// so a fast but wrong run gives no valid result. kRegisters sizes the output pattern, the request
// and the expected answer together.
constexpr int kRegisters = 32;

// TCP may deliver one answer in several parts, so this reads on until `size` bytes are there. A
// close or an error before that gives false, with `data` filled only in part.
bool ReceiveAll(int socket, uint8_t* data, std::size_t size) {
    std::size_t got = 0;
    while (got < size) {
        ssize_t const part = recv(socket, data + got, size - got, 0);
        if (part <= 0)
            return false;
        got += static_cast<std::size_t>(part);
    }
    return true;
}

void PlcRequests(benchmark::State& state) {
    std::string reason;
    auto server = modbuscard::Server::Start(modbuscard::Settings{}, &reason);
    if (!server) {
        state.SkipWithError(reason.c_str());
        return;
    }
    uint8_t output[2 * kRegisters];
    // The bytes run 3, 10, 17 and so on modulo 256. As 7 is odd, the 64 values all differ, so a
    // shifted or swapped answer cannot match.
    for (int i = 0; i < 2 * kRegisters; ++i)
        output[i] = static_cast<uint8_t>(i * 7 + 3);
    server->Areas().WriteOutput(0, sizeof output, output);
    int const plc = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(static_cast<uint16_t>(server->Port()));
    inet_pton(AF_INET, "127.0.0.1", &where.sin_addr);
    if (connect(plc, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0) {
        state.SkipWithError("cannot connect");
        close(plc);
        return;
    }
    // Without this the system may hold back small requests to merge them, and the delay would be
    // measured instead of the server.
    int const yes = 1;
    setsockopt(plc, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    // Wraps from 65535 to 0, which is harmless because the answer to one request is read before
    // the next is sent.
    uint16_t transaction = 0;
    int64_t wrong = 0;
    for (auto _ : state) {
        ++transaction;
        // Read input registers 0 to 31 (function 4).
        uint8_t const request[] = {static_cast<uint8_t>(transaction >> 8),
                                   static_cast<uint8_t>(transaction),
                                   0,
                                   0,
                                   0,
                                   6,
                                   0xFF,
                                   4,
                                   0,
                                   0,
                                   0,
                                   kRegisters};
        send(plc, request, sizeof request, MSG_NOSIGNAL);
        uint8_t answer[9 + 2 * kRegisters];
        if (!ReceiveAll(plc, answer, sizeof answer)) {
            state.SkipWithError("the server closed the connection");
            break;
        }
        // The length byte is 67: unit, function, byte count and 64 data bytes. With the six bytes
        // before the unit the whole answer is 73 bytes.
        bool const right = answer[0] == request[0] && answer[1] == request[1] && answer[5] == 3 + 2 * kRegisters &&
                           answer[7] == 4 && answer[8] == 2 * kRegisters &&
                           std::memcmp(answer + 9, output, sizeof output) == 0;
        wrong += right ? 0 : 1;
    }
    close(plc);
    if (wrong != 0)
        state.SkipWithError(("wrong answers: " + std::to_string(wrong)).c_str());
    state.counters["requests/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// Wall-clock time, since this thread mostly waits in recv while the server works; its own
// processor time would leave that out.
BENCHMARK(PlcRequests)->UseRealTime();

void Exchange64Plus64(benchmark::State& state) {
    CSeaBase seas;
    seas.InitMemoryOnly();
    // The entries have to be there before xChannelOpen, which reads the board's settings. Entry 0
    // is the address and entry 1 the port, where 0 lets the system pick a free one.
    seas.ApplicationSea()->LookupSetString(L"ModbusCard0_Address", L"127.0.0.1", 0);
    seas.ApplicationSea()->LookupSetString(L"ModbusCard0_Address", L"0", 1);
    cifx::Handle driver = nullptr;
    cifx::Handle channel = nullptr;
    if (cifx::xDriverOpen(&driver) != 0 || cifx::xChannelOpen(driver, "cifX0", 0, &channel) != 0) {
        state.SkipWithError("no server for board 0");
        return;
    }
    uint8_t input[64];
    uint8_t output[64] = {};
    uint8_t counter = 0;
    int failed = 0;
    for (auto _ : state) {
        // Marks the output of each round. It wraps after 255, but only the value of the last round
        // is compared.
        ++counter;
        output[0] = counter;
        failed += cifx::xChannelIORead(channel, 0, 16, sizeof input, input, 10) != 0;
        failed += cifx::xChannelIOWrite(channel, 0, 16, sizeof output, output, 10) != 0;
        benchmark::DoNotOptimize(input);
    }
    uint8_t seen[64] = {};
    // Has to come before xChannelClose, which destroys the server that holds the registers.
    modbuscard::BoardServer(0)->Areas().ReadOutputArea(16, sizeof seen, seen);
    if (failed != 0 || seen[0] != counter)
        state.SkipWithError("an exchange failed or did not reach the registers");
    cifx::xChannelClose(channel);
    cifx::xDriverClose(driver);
}
BENCHMARK(Exchange64Plus64);

}  // namespace
