#pragma once
// The cifX card as a Modbus/TCP server: the PLC is the client. The card's input area is the
// server's holding registers (the PLC writes them, function 16, and may read them back,
// function 3), its output area the input registers (read by the PLC, function 4); two bytes a
// register, high byte first. The server binds 127.0.0.1 unless the settings name an address,
// and serves one PLC at a time, and only peers on the allowed list; anyone else is disconnected
// at once. Requests are served on a thread of the server's own; the areas are guarded for the
// card's user. When the server stops, a served PLC gets one more answer from the outputs as the
// card left them before its connection closes.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include "io-backends/modbus/IoModbusCardExport.h"

struct sockaddr_in;

namespace modbuscard {

// Bytes of each area: 2048 registers.
constexpr uint32_t kAreaBytes = 4096;
// How long a stopping server waits for the served PLC's next request at most.
constexpr int kClosingMilliseconds = 500;

struct Settings {
    std::string address = "127.0.0.1";
    // 0 takes any free port (see Server::Port).
    int port = 0;
    // IPv4 addresses in dotted form.
    std::vector<std::string> peers{"127.0.0.1"};
    // Seconds the input area holds the last commands after the served peer went before the link
    // counts as lost (0: never). A peer that connects while they hold does not take over the
    // commands of the one that went: the card reads the link as lost once, with the held inputs,
    // before it reads anything the new peer wrote. A peer that connects while another is served
    // is refused: two PLCs would write one input area.
    double lostSeconds = 5.0;
    // Seconds a served peer may send no request before it counts as gone, as if it had closed
    // (0: never). A PLC polls its server cyclically; one that halts or whose cable is pulled
    // leaves its connection open and silent.
    double requestSeconds = 2.0;
};

// One board's settings from the application sea: "ModbusCard<n>_Address" (address and port),
// "ModbusCard<n>_Peers" (the allowed peers), "ModbusCard<n>_LostTimeout" and
// "ModbusCard<n>_RequestTimeout" (seconds); defaults 127.0.0.1, port 1502 + n, 127.0.0.1, 5 s,
// 2 s. False with a reason for an unusable entry.
IOMODBUSCARD_EXPORT bool BoardSettings(int board, Settings& settings, std::string& reason);

// The register areas and the answering of one request; used by the server's thread (and by the
// fuzz target on a socket pair).
class IOMODBUSCARD_EXPORT Responder {
public:
    Responder();
    ~Responder();
    Responder(Responder const&) = delete;
    Responder& operator=(Responder const&) = delete;

    // Answers the next request arriving on the connected socket; false when the connection is to
    // be closed (it closed, or the frame was malformed; DropReason says which).
    bool Serve(int socket);
    char const* DropReason() const;

    // Card side: bytes of the input area (holding registers) and into the output area (input
    // registers). False, nothing done, for a stretch beyond the area.
    bool ReadInput(uint32_t offset, uint32_t length, uint8_t* data);
    // Keeps a copy of the input area for the card's next read (server thread).
    void HoldInput();
    // As ReadInput, but from the held copy while there is one, which that read ends; `held`
    // says whether it was.
    bool ReadHeldInput(uint32_t offset, uint32_t length, uint8_t* data, bool& held);
    bool WriteOutput(uint32_t offset, uint32_t length, uint8_t const* data);
    // The PLC side of the same areas, for tests.
    bool WriteInputArea(uint32_t offset, uint32_t length, uint8_t const* data);
    bool ReadOutputArea(uint32_t offset, uint32_t length, uint8_t* data);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

class IOMODBUSCARD_EXPORT Server {
public:
    // Listens on the settings' address and port; null with a reason when that is not possible.
    static std::unique_ptr<Server> Start(Settings const& settings, std::string* reason);
    ~Server();
    Server(Server const&) = delete;
    Server& operator=(Server const&) = delete;

    int Port() const { return m_port; }
    Responder& Areas() { return m_responder; }
    // Connections closed at once because the peer was not on the list or another was served.
    int RefusedPeers() const { return m_refused.load(); }
    // True once the last served peer has been gone for the settings' lost time-out, until a peer
    // connects again.
    bool LinkLost() const;
    // The card's read of the input area: false, nothing done, for a stretch beyond it. `lost`
    // when the link counts as lost, and once, with the held inputs, after a peer connected while
    // they held.
    bool ReadCard(uint32_t offset, uint32_t length, uint8_t* data, bool& lost);

private:
    Server() = default;
    void Run();
    bool Allowed(uint32_t address) const;
    // The output window hears of a refused connection once per address (server thread only);
    // `served` is the peer served meanwhile, null for a peer off the list.
    void ReportRefusal(sockaddr_in const& from, sockaddr_in const* served);
    // A served peer's connection ended (server thread only).
    void ReportLoss(sockaddr_in const& from, char const* reason, bool last);
    // A peer connected while the inputs held for the one that went (server thread only).
    void HandOver(sockaddr_in const& from);
    static constexpr std::size_t kReportedPeers = 64;
    std::vector<uint32_t> m_reported;

    Responder m_responder;
    std::vector<uint32_t> m_peers;
    int m_listen = -1;
    int m_wake[2] = {-1, -1};
    int m_port = 0;
    std::atomic<int> m_refused{0};
    double m_lostSeconds = 0;
    double m_requestSeconds = 0;
    std::string m_silence;
    // Served peers, and the steady-clock milliseconds at which the last one went (0: none gone).
    std::atomic<int> m_served{0};
    std::atomic<long long> m_lostAt{0};
    // Set by the destructor: the steady-clock milliseconds after which the served peer's next
    // request is its last; the thread says when it was answered.
    std::atomic<long long> m_closingAt{0};
    std::atomic<bool> m_closingAnswered{false};
    std::thread m_thread;
};

// The server of a board whose channel is open, null otherwise (for tests and the benchmark).
IOMODBUSCARD_EXPORT Server* BoardServer(int board);

}  // namespace modbuscard
