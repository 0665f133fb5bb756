/*
 * Keeps two register areas in memory and answers Modbus/TCP requests against them on one
 * background thread, while the card's user reads and writes the same areas byte by byte under a
 * mutex. Settings come first: BoardSettings turns the application sea's entries into a Settings,
 * and Start checks them again, opens the listening socket and starts Run. Run polls a wake pipe,
 * the listening socket and the served peer; it hands readable connections to the Responder and
 * records in atomics when a peer came or went. The card's side derives the lost link from those
 * atomics, so the order in which Run stores them matters. The destructor stops the thread through
 * the pipe and closes the descriptors only after joining it.
 */
#include "io-backends/modbus/ModbusCard.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <modbus.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace modbuscard {

namespace {

constexpr int kRegisters = static_cast<int>(kAreaBytes / 2);
constexpr int kDefaultPort = 1502;

// Subtracts instead of adding, so a huge length cannot wrap round: offset 4090 with length 10
// fails because 10 > 6, and offset 4096 passes with length 0 only.
bool Fits(uint32_t offset, uint32_t length) { return offset <= kAreaBytes && length <= kAreaBytes - offset; }

// An even index takes the high half: a first register of 0x1234 gives 0x12 for index 0 and 0x34
// for index 1.
uint8_t ByteOf(uint16_t const* registers, uint32_t index) {
    uint16_t const word = registers[index / 2];
    return static_cast<uint8_t>(index % 2 == 0 ? word >> 8 : word & 0xFF);
}

// Replaces one half and keeps the other, so a stretch with an odd start or length leaves the
// neighbouring byte as it was. Callers hold the lock, since this reads and rewrites the whole
// word.
void SetByte(uint16_t* registers, uint32_t index, uint8_t value) {
    uint16_t& word = registers[index / 2];
    word = index % 2 == 0 ? static_cast<uint16_t>((word & 0x00FF) | (value << 8))
                          : static_cast<uint16_t>((word & 0xFF00) | value);
}

// Anything outside ASCII becomes '?', which no address, port or time-out accepts, so such an entry
// is rejected with a readable reason instead of being half understood.
std::string Narrow(CString const& text) {
    std::string narrow;
    for (wchar_t const c : std::wstring(text.GetString()))
        narrow += c > 0 && c < 0x80 ? static_cast<char>(c) : '?';
    return narrow;
}

// The steady clock keeps the time-outs right when the system's wall clock is set; its values mean
// something only as differences.
long long SteadyMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The result stays in network byte order, as in sockaddr_in, so it can be compared with an
// accepted peer's address or bound without conversion. On failure `address` is left as it was.
bool ParseAddress(std::string const& text, uint32_t& address) {
    in_addr parsed{};
    if (inet_pton(AF_INET, text.c_str(), &parsed) != 1)
        return false;
    address = parsed.s_addr;
    return true;
}

// A time-out of the application sea's entry `key` into `seconds` when the entry is there; false
// with a reason for one that is no number of seconds from 0 to 86400.
bool Seconds(CResourceSea& application, std::wstring const& key, double& seconds, std::string& reason) {
    // A marker no real entry is expected to hold tells a missing entry, which keeps the default,
    // from an empty one, which is an error.
    CString const none(L"\x01");
    CString const entry = application.LookupGetString(key.c_str(), 0, none);
    if (entry == none)
        return true;
    std::string const text = Narrow(entry);
    char* end = nullptr;
    // The whole text must be consumed: "5s" stops at the 's' and is refused. "inf" and "nan" do
    // parse completely, which is why isfinite is asked as well.
    double const value = std::strtod(text.c_str(), &end);
    if (text.empty() || end == nullptr || *end != 0 || !std::isfinite(value) || value < 0 || value > 86400) {
        reason = "the time-out \"" + text + "\" of " + Narrow(CString(key.c_str())) +
                 " is not a number of seconds from 0 to 86400";
        return false;
    }
    seconds = value;
    return true;
}

}  // namespace

bool BoardSettings(int board, Settings& settings, std::string& reason) {
    // Starts from the defaults whatever the caller passed in. After a false return the settings
    // may be partly filled and should not be used.
    settings = Settings{};
    // Each board gets a port of its own by default: board 0 listens on 1502, board 2 on 1504.
    settings.port = kDefaultPort + board;
    CResourceSea* application = CSeaBase::ApplicationSea();
    if (application == nullptr)
        return true;
    std::wstring const prefix = L"ModbusCard" + std::to_wstring(board);
    std::wstring const addressKey = prefix + L"_Address";
    std::wstring const peersKey = prefix + L"_Peers";
    CString const none(L"\x01");
    CString const address = application->LookupGetString(addressKey.c_str(), 0, none);
    if (address != none) {
        settings.address = Narrow(address);
        uint32_t parsed = 0;
        if (!ParseAddress(settings.address, parsed)) {
            reason = "the address \"" + settings.address + "\" of " + Narrow(CString(addressKey.c_str())) +
                     " is no IPv4 address";
            return false;
        }
        // The port is the second value of the address entry, so it can be set only together with
        // an address.
        CString const port = application->LookupGetString(addressKey.c_str(), 1, none);
        if (port != none) {
            std::string const digits = Narrow(port);
            // The limit of five digits keeps stoi within range: "99999" converts and then fails
            // the range check, while "123456", "-1" and an empty text become -1 and fail there
            // too.
            bool const numeric = !digits.empty() && digits.size() <= 5 &&
                                 std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
            int const value = numeric ? std::stoi(digits) : -1;
            if (value < 0 || value > 65535) {
                reason = "the port \"" + digits + "\" of " + Narrow(CString(addressKey.c_str())) +
                         " is not a number from 0 to 65535";
                return false;
            }
            settings.port = value;
        }
    }
    if (application->LookupGetString(peersKey.c_str(), 0, none) != none) {
        settings.peers.clear();
        for (unsigned index = 0;; ++index) {
            CString const peer = application->LookupGetString(peersKey.c_str(), index, none);
            if (peer == none)
                break;
            uint32_t parsed = 0;
            if (!ParseAddress(Narrow(peer), parsed)) {
                reason =
                    "the peer \"" + Narrow(peer) + "\" of " + Narrow(CString(peersKey.c_str())) + " is no IPv4 address";
                return false;
            }
            settings.peers.push_back(Narrow(peer));
        }
    }
    // The second time-out is looked at only when the first is usable, so `reason` describes the
    // first bad entry.
    return Seconds(*application, prefix + L"_LostTimeout", settings.lostSeconds, reason) &&
           Seconds(*application, prefix + L"_RequestTimeout", settings.requestSeconds, reason);
}

// ---- Responder ----

struct Responder::Impl {
    modbus_t* context = nullptr;
    modbus_mapping_t* mapping = nullptr;
    // Guards the mapping's registers and `held`. The context, the query buffer and the drop reason
    // are used by Serve without it and belong to the thread that serves.
    std::mutex lock;
    uint8_t query[MODBUS_TCP_MAX_ADU_LENGTH] = {};
    char const* dropReason = "";
    // The input area as a peer that went left it, until the card has read it (empty: none).
    std::vector<uint16_t> held;
};

Responder::Responder() : m_impl(std::make_unique<Impl>()) {
    // The address and port given here are not connected to; Serve puts an accepted socket into the
    // context before each request. A failed allocation stays null, and the methods that need it
    // check for that.
    m_impl->context = modbus_new_tcp("127.0.0.1", 0);
    // Coils and discrete inputs are none: those requests get the exception for a bad address.
    m_impl->mapping = modbus_mapping_new(0, 0, kRegisters, kRegisters);
    if (m_impl->context != nullptr) {
        // A frame that stalls half-way is dropped after 100 ms.
        modbus_set_byte_timeout(m_impl->context, 0, 100000);
        // Zero means no limit on the wait for a request's first byte. Run calls Serve only after
        // poll has reported the socket, so the server does not sit here waiting for an idle peer.
        modbus_set_indication_timeout(m_impl->context, 0, 0);
        // After a request with bad counts libmodbus waits this long before it flushes the
        // connection; the default half second would let any peer stall the server.
        modbus_set_response_timeout(m_impl->context, 0, 1000);
    }
}

Responder::~Responder() {
    if (m_impl->mapping != nullptr)
        modbus_mapping_free(m_impl->mapping);
    // Frees the context without closing the socket last set in it; the sockets stay with whoever
    // passed them to Serve.
    if (m_impl->context != nullptr)
        modbus_free(m_impl->context);
}

bool Responder::Serve(int socket) {
    if (m_impl->context == nullptr || m_impl->mapping == nullptr) {
        m_impl->dropReason = "no register map";
        return false;
    }
    modbus_set_socket(m_impl->context, socket);
    int const length = modbus_receive(m_impl->context, m_impl->query);
    if (length < 0) {
        // libmodbus also reports an orderly close as ECONNRESET, so this is the ordinary end of a
        // connection. errno has to be read before another call can change it.
        m_impl->dropReason = errno == ECONNRESET ? "closed by the peer" : "a request cut short";
        return false;
    }
    // Zero is a request libmodbus chose to ignore; there is nothing to answer and the connection
    // stays.
    if (length == 0)
        return true;
    // libmodbus reads a frame by its function code alone; a frame of another protocol, or one
    // whose header claims another length, would leave the stream out of step: drop the peer.
    uint8_t const* const header = m_impl->query;
    // Bytes 2 and 3 are the protocol number, 0 for Modbus; bytes 4 and 5 count what follows the
    // first six bytes. A read request is 12 bytes long and must claim 6.
    if (length < 8 || header[2] != 0 || header[3] != 0 || ((header[4] << 8) | header[5]) != length - 6) {
        m_impl->dropReason = "a frame of another protocol";
        return false;
    }
    // modbus_reply both changes the registers and sends the answer, so the card sees a write of
    // several registers completely or not at all. The lock is also held while sending, which is
    // one reason Run limits the send time.
    std::lock_guard<std::mutex> guard(m_impl->lock);
    if (modbus_reply(m_impl->context, m_impl->query, length, m_impl->mapping) < 0) {
        m_impl->dropReason = "its answer could not be sent";
        return false;
    }
    return true;
}

// Meaningful right after Serve returned false; a successful Serve does not reset it. The texts are
// literals, so the pointer stays valid after later calls.
char const* Responder::DropReason() const { return m_impl->dropReason; }

bool Responder::ReadInput(uint32_t offset, uint32_t length, uint8_t* data) {
    if (m_impl->mapping == nullptr || !Fits(offset, length) || (length > 0 && data == nullptr))
        return false;
    std::lock_guard<std::mutex> guard(m_impl->lock);
    for (uint32_t i = 0; i < length; ++i)
        data[i] = ByteOf(m_impl->mapping->tab_registers, offset + i);
    return true;
}

void Responder::HoldInput() {
    if (m_impl->mapping == nullptr)
        return;
    std::lock_guard<std::mutex> guard(m_impl->lock);
    // The copy is the whole area and thus never empty, which lets emptiness stand for "none held".
    // A copy not yet read is replaced.
    m_impl->held.assign(m_impl->mapping->tab_registers, m_impl->mapping->tab_registers + kRegisters);
}

bool Responder::ReadHeldInput(uint32_t offset, uint32_t length, uint8_t* data, bool& held) {
    held = false;
    if (m_impl->mapping == nullptr || !Fits(offset, length) || (length > 0 && data == nullptr))
        return false;
    std::lock_guard<std::mutex> guard(m_impl->lock);
    // A refused stretch returned earlier and leaves the copy in place for the next read.
    held = !m_impl->held.empty();
    uint16_t const* const registers = held ? m_impl->held.data() : m_impl->mapping->tab_registers;
    for (uint32_t i = 0; i < length; ++i)
        data[i] = ByteOf(registers, offset + i);
    // Any accepted read ends the copy, whatever its length. This must follow the loop, because
    // `registers` may point into the vector.
    m_impl->held.clear();
    return true;
}

bool Responder::WriteOutput(uint32_t offset, uint32_t length, uint8_t const* data) {
    if (m_impl->mapping == nullptr || !Fits(offset, length) || (length > 0 && data == nullptr))
        return false;
    std::lock_guard<std::mutex> guard(m_impl->lock);
    for (uint32_t i = 0; i < length; ++i)
        SetByte(m_impl->mapping->tab_input_registers, offset + i, data[i]);
    return true;
}

bool Responder::WriteInputArea(uint32_t offset, uint32_t length, uint8_t const* data) {
    if (m_impl->mapping == nullptr || !Fits(offset, length) || (length > 0 && data == nullptr))
        return false;
    std::lock_guard<std::mutex> guard(m_impl->lock);
    for (uint32_t i = 0; i < length; ++i)
        SetByte(m_impl->mapping->tab_registers, offset + i, data[i]);
    return true;
}

bool Responder::ReadOutputArea(uint32_t offset, uint32_t length, uint8_t* data) {
    if (m_impl->mapping == nullptr || !Fits(offset, length) || (length > 0 && data == nullptr))
        return false;
    std::lock_guard<std::mutex> guard(m_impl->lock);
    for (uint32_t i = 0; i < length; ++i)
        data[i] = ByteOf(m_impl->mapping->tab_input_registers, offset + i);
    return true;
}

// ---- Server ----

std::unique_ptr<Server> Server::Start(Settings const& settings, std::string* reason) {
    // Each failure after the server is created returns through here too; the local unique_ptr then
    // destroys the server, whose destructor closes whatever was opened so far.
    auto fail = [&](std::string const& why) {
        if (reason != nullptr)
            *reason = why;
        return std::unique_ptr<Server>();
    };
    uint32_t address = 0;
    if (!ParseAddress(settings.address, address))
        return fail("\"" + settings.address + "\" is no IPv4 address");
    if (settings.port < 0 || settings.port > 65535)
        return fail("the port " + std::to_string(settings.port) + " is not from 0 to 65535");
    std::unique_ptr<Server> server(new Server);
    server->m_lostSeconds = settings.lostSeconds;
    // Run converts this value to whole milliseconds, which has no defined result for an infinity
    // or a NaN.
    if (!std::isfinite(settings.requestSeconds) || settings.requestSeconds < 0)
        return fail("the request time-out " + std::to_string(settings.requestSeconds) + " s is no number of seconds");
    server->m_requestSeconds = settings.requestSeconds;
    // The text is made once because Run keeps bare pointers to drop reasons; m_silence must not
    // change while the thread runs.
    char silence[64];
    std::snprintf(silence, sizeof silence, "no request for %g s", settings.requestSeconds);
    server->m_silence = silence;
    for (std::string const& peer : settings.peers) {
        uint32_t parsed = 0;
        if (!ParseAddress(peer, parsed))
            return fail("the peer \"" + peer + "\" is no IPv4 address");
        server->m_peers.push_back(parsed);
    }
    int const listening = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listening < 0)
        return fail(std::string("no socket: ") + std::strerror(errno));
    server->m_listen = listening;
    int const yes = 1;
    // Lets a restarted server bind its port again while connections of the previous one are still
    // in TIME_WAIT.
    setsockopt(listening, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(static_cast<uint16_t>(settings.port));
    where.sin_addr.s_addr = address;
    if (bind(listening, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0 || listen(listening, 8) != 0)
        return fail("cannot listen on " + settings.address + ":" + std::to_string(settings.port) + ": " +
                    std::strerror(errno));
    // With port 0 the system picks one at bind time, so the actual port is asked for and used in
    // Port and the messages.
    socklen_t size = sizeof where;
    getsockname(listening, reinterpret_cast<sockaddr*>(&where), &size);
    server->m_port = ntohs(where.sin_port);
    if (pipe2(server->m_wake, O_CLOEXEC) != 0)
        return fail(std::string("no pipe: ") + std::strerror(errno));
    // Started last: Run reads the peers, time-outs and descriptors without a lock, which holds
    // only because they are set before and not changed afterwards. The raw pointer stays valid
    // because the destructor joins the thread.
    server->m_thread = std::thread([raw = server.get()] { raw->Run(); });
    return server;
}

Server::~Server() {
    if (m_thread.joinable()) {
        // The served PLC reads the outputs the card wrote last before its connection closes.
        if (m_served.load() > 0) {
            // With 10000 stored here, a request taken at 10003 ends the wait once answered, one
            // taken at 10000 does not count, and at 10500 the wait ends anyway.
            m_closingAt.store(SteadyMilliseconds());
            long long const end = m_closingAt.load() + kClosingMilliseconds;
            while (!m_closingAnswered.load() && m_served.load() > 0 && SteadyMilliseconds() < end)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        char const stop = 0;
        // The byte must get through, since join would otherwise wait for a thread still sleeping
        // in poll.
        while (write(m_wake[1], &stop, 1) < 0 && errno == EINTR) {
        }
        m_thread.join();
    }
    // Closed after the join so that the thread never polls a descriptor number already reused; -1
    // marks one that was not opened.
    for (int const fd : {m_listen, m_wake[0], m_wake[1]})
        if (fd >= 0)
            close(fd);
}

bool Server::Allowed(uint32_t address) const {
    return std::find(m_peers.begin(), m_peers.end(), address) != m_peers.end();
}

void Server::ReportRefusal(sockaddr_in const& from, sockaddr_in const* served) {
    // Once per address (a peer that keeps knocking does not flood the log), for the first
    // kReportedPeers addresses.
    uint32_t const address = from.sin_family == AF_INET ? from.sin_addr.s_addr : 0;
    // The port plays no part: an address reported once stays silent when it returns from another
    // port. m_refused still counts those connections.
    if (m_reported.size() >= kReportedPeers ||
        std::find(m_reported.begin(), m_reported.end(), address) != m_reported.end())
        return;
    m_reported.push_back(address);
    char text[INET_ADDRSTRLEN] = "?";
    if (from.sin_family == AF_INET)
        inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
    unsigned const port = ntohs(from.sin_port);
    if (served == nullptr) {
        PrWin::Output(PrWin::CatCommunication, PrWin::StyleWarning,
                      L"CifxModbus: connection from %hs:%u to port %d refused: peer not allowed\n", text, port, m_port);
        return;
    }
    char other[INET_ADDRSTRLEN] = "?";
    inet_ntop(AF_INET, &served->sin_addr, other, sizeof other);
    PrWin::Output(PrWin::CatCommunication, PrWin::StyleWarning,
                  L"CifxModbus: connection from %hs:%u to port %d refused: the PLC at %hs:%u is served, and one PLC "
                  L"at a time writes the inputs\n",
                  text, port, m_port, other, static_cast<unsigned>(ntohs(served->sin_port)));
}

bool Server::LinkLost() const {
    // With m_lostAt at 20000 and a time-out of 5 s, the link is lost from 25000 on. Zero means no
    // peer has gone, so a server that never had one is not lost.
    long long const since = m_lostAt.load();
    return m_lostSeconds > 0 && m_served.load() == 0 && since != 0 &&
           static_cast<double>(SteadyMilliseconds() - since) >= m_lostSeconds * 1000.0;
}

bool Server::ReadCard(uint32_t offset, uint32_t length, uint8_t* data, bool& lost) {
    bool held = false;
    if (!m_responder.ReadHeldInput(offset, length, data, held))
        return false;
    // `lost` is written only for an accepted stretch. A held copy counts as a loss even though a
    // new peer is already served.
    lost = held || LinkLost();
    return true;
}

void Server::ReportLoss(sockaddr_in const& from, char const* reason, bool last) {
    char text[INET_ADDRSTRLEN] = "?";
    inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
    // The message carries wall-clock time for the reader; the time-outs themselves run on the
    // steady clock.
    std::time_t const now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char at[32] = "?";
    std::strftime(at, sizeof at, "%Y-%m-%d %H:%M:%S", &utc);
    char then[96] = "";
    if (last && m_lostSeconds > 0)
        std::snprintf(then, sizeof then, "; the inputs hold for %g s, then the link counts as lost", m_lostSeconds);
    else if (last)
        std::snprintf(then, sizeof then, "; the inputs hold");
    PrWin::Output(PrWin::CatCommunication, PrWin::StyleWarning,
                  L"CifxModbus: connection from %hs:%u to port %d lost at %hs UTC (%hs)%hs\n", text,
                  static_cast<unsigned>(ntohs(from.sin_port)), m_port, at, reason, then);
}

void Server::Run() {
    std::vector<int> peers;
    std::vector<sockaddr_in> addresses;
    // The steady-clock milliseconds of each peer's last request (or of its connection).
    std::vector<long long> heard;
    // Rounded up so that a tiny time-out such as 0.0004 s becomes 1 ms and not 0, which would
    // switch the check off.
    auto const patienceMs = static_cast<long long>(std::ceil(m_requestSeconds * 1000.0));
    for (;;) {
        // Rebuilt each pass with the two fixed entries first, so watched[i] belongs to peers[i -
        // 2], addresses[i - 2] and heard[i - 2]. The three vectors must grow and shrink together.
        std::vector<pollfd> watched{{m_wake[0], POLLIN, 0}, {m_listen, POLLIN, 0}};
        for (int const peer : peers)
            watched.push_back({peer, POLLIN, 0});
        int wait = -1;
        if (patienceMs > 0 && !heard.empty()) {
            // Sleeps until the quietest peer falls due: last heard at 10000, patience 2000 and now
            // 10500 give 1500 ms. A negative result becomes 0, and waking early at the 60 s cap
            // merely starts another pass.
            long long const due = *std::min_element(heard.begin(), heard.end()) + patienceMs - SteadyMilliseconds();
            wait = static_cast<int>(std::clamp<long long>(due, 0, 60000));
        }
        if (poll(watched.data(), watched.size(), wait) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (watched[0].revents != 0)
            break;
        long long const now = SteadyMilliseconds();
        // Closings are collected first, as erasing inside the loop would shift the peers against
        // `watched`.
        std::vector<std::pair<int, char const*>> closing;
        for (std::size_t i = 2; i < watched.size(); ++i) {
            if (watched[i].revents != 0) {
                if (!m_responder.Serve(watched[i].fd))
                    closing.emplace_back(watched[i].fd, m_responder.DropReason());
                else
                    heard[i - 2] = now;
            } else if (patienceMs > 0 && now - heard[i - 2] >= patienceMs) {
                // Open but silent: a halted PLC or a pulled cable.
                closing.emplace_back(watched[i].fd, m_silence.c_str());
            }
        }
        for (auto const& [fd, reason] : closing) {
            close(fd);
            auto const at = std::find(peers.begin(), peers.end(), fd) - peers.begin();
            // Copied before the erase, because the loss is reported afterwards.
            sockaddr_in const from = addresses[static_cast<std::size_t>(at)];
            peers.erase(peers.begin() + at);
            addresses.erase(addresses.begin() + at);
            heard.erase(heard.begin() + at);
            // Stored before m_lostAt: between the two stores LinkLost still sees a zero time and
            // does not report a loss too early.
            m_served.store(static_cast<int>(peers.size()));
            if (peers.empty())
                m_lostAt.store(SteadyMilliseconds());
            ReportLoss(from, reason, peers.empty());
        }
        // Comes after the closings, so a PLC whose old connection ended in this same pass is
        // accepted instead of being refused as a second one.
        if (watched[1].revents & POLLIN) {
            sockaddr_in from{};
            socklen_t size = sizeof from;
            int const peer = accept4(m_listen, reinterpret_cast<sockaddr*>(&from), &size, SOCK_CLOEXEC);
            if (peer >= 0) {
                bool const allowed = from.sin_family == AF_INET && Allowed(from.sin_addr.s_addr);
                if (!allowed || !peers.empty()) {
                    m_refused.fetch_add(1);
                    // An allowed peer gets here only while another is served, so front() exists.
                    ReportRefusal(from, allowed ? &addresses.front() : nullptr);
                    close(peer);
                } else {
                    // Must run before m_served and m_lostAt change, since HandOver asks LinkLost,
                    // and before the new peer's first request overwrites the inputs. With a lost
                    // time-out of 0 the new peer simply takes over the area.
                    if (peers.empty() && m_lostAt.load() != 0 && m_lostSeconds > 0)
                        HandOver(from);
                    // A peer that stops reading its answers is dropped instead of holding the server.
                    timeval const patience{1, 0};
                    setsockopt(peer, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
                    peers.push_back(peer);
                    addresses.push_back(from);
                    // The connection itself counts as a sign of life, giving the peer the full
                    // patience for its first request.
                    heard.push_back(SteadyMilliseconds());
                    m_served.store(static_cast<int>(peers.size()));
                    m_lostAt.store(0);
                }
            }
        }
        long long const closingAt = m_closingAt.load();
        // `heard` is updated after Serve has sent the answer, so a later time proves that the
        // answer went out. With no peer left the condition holds as well, and the destructor need
        // not wait.
        if (closingAt != 0 && std::all_of(heard.begin(), heard.end(), [&](long long at) { return at > closingAt; }))
            m_closingAnswered.store(true);
    }
    for (int const peer : peers)
        close(peer);
}

void Server::HandOver(sockaddr_in const& from) {
    // The held commands were the last peer's: the test they drive ends by its loss before the
    // new peer's writes reach the card (once more, harmless, when the card read the loss already).
    bool const holding = !LinkLost();
    // The copy is taken even when the time-out has already passed, as the card may not have read
    // since then; `holding` decides only whether the message below is written.
    m_responder.HoldInput();
    if (!holding)
        return;
    char text[INET_ADDRSTRLEN] = "?";
    inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
    PrWin::Output(PrWin::CatCommunication, PrWin::StyleLine,
                  L"CifxModbus: connection from %hs:%u to port %d while the inputs hold: the link counts as lost "
                  L"at once, then the new peer is served\n",
                  text, static_cast<unsigned>(ntohs(from.sin_port)), m_port);
}

}  // namespace modbuscard
