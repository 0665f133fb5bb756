// SocketCAN interfaces: a raw socket per handle from bus-on to bus-off, read by a thread of the
// handle that hands every frame to the receive queue. Interface state and bit rate need
// privileges and are never asked for: the requested rate is recorded and reported once.

#include "platform/can/SocketCanFrames.h"
#include "platform/can/internal/Port.h"
#include "platform/core/CString.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <linux/can.h>
#include <linux/can/error.h>
#include <linux/can/raw.h>
#include <mutex>
#include <net/if.h>
#include <poll.h>
#include <set>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace platform::can {
namespace {

// Wall-clock time, because the stamps that SO_TIMESTAMPNS attaches come from the same clock; ticks
// are the difference between such a stamp and the origin taken here.
int64_t RealtimeMicros() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

// Callers pass errno as an argument, so it is read before the conversion and the trace in here can
// change it.
void Report(std::string const& interface, char const* what, int error) {
    AfxTrace(L"SocketCAN %s: %S: %S\n", static_cast<LPCWSTR>(FromUtf8(interface)), what, std::strerror(error));
}

// Each bus-on period has its own socket, wake-up descriptor and reader thread: BusOn makes them,
// Stop ends them. ReadLoop uses the descriptors without m_socketMutex, which works because Stop
// joins the thread before it closes or resets them.
class SocketCanPort final : public Port {
public:
    SocketCanPort(int channel, std::string interface, bool fd) : Port(channel, fd), m_interface(std::move(interface)) {}
    // Stopped here and not in ~Port: the reader still uses members of this class, and the event
    // that ~Port closes.
    ~SocketCanPort() override { Stop(); }

    canStatus SetBusParams(long freq) override {
        static std::mutex mutex;
        static std::set<std::string> reported;
        std::lock_guard lock(mutex);
        m_rate = freq;
        // The set is shared by the ports of the process, so several handles on one interface give
        // a single line, with the rate of the first request.
        if (reported.insert(m_interface).second)
            AfxTrace(L"SocketCAN %s: bus rate %ld requested; the interface keeps the rate it was given with ip link\n",
                     static_cast<LPCWSTR>(FromUtf8(m_interface)), freq);
        return canOK;
    }

    canStatus BusOn() override {
        int const socket = ::socket(PF_CAN, SOCK_RAW | SOCK_CLOEXEC, CAN_RAW);
        if (socket < 0) {
            Report(m_interface, "no raw CAN socket", errno);
            return canERR_HARDWARE;
        }
        unsigned const index = if_nametoindex(m_interface.c_str());
        can_err_mask_t const errors = CAN_ERR_MASK;
        int const on = 1;
        sockaddr_can address{};
        address.can_family = AF_CAN;
        address.can_ifindex = static_cast<int>(index);
        // The chain ends at its first failure, so errno still belongs to that step when it is
        // reported. A raw socket passes on no error frames unless the filter asks for them, takes
        // 72-byte frames only with CAN_RAW_FD_FRAMES, and needs SO_TIMESTAMPNS for the stamp that
        // Take looks for.
        bool const ready = index != 0 &&
                           setsockopt(socket, SOL_CAN_RAW, CAN_RAW_ERR_FILTER, &errors, sizeof(errors)) == 0 &&
                           (!Fd() || setsockopt(socket, SOL_CAN_RAW, CAN_RAW_FD_FRAMES, &on, sizeof(on)) == 0) &&
                           setsockopt(socket, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof(on)) == 0 &&
                           bind(socket, reinterpret_cast<sockaddr const*>(&address), sizeof(address)) == 0;
        if (!ready) {
            Report(m_interface, index == 0 ? "no such interface" : "cannot bind the raw socket", errno);
            close(socket);
            return canERR_NOTFOUND;
        }
        m_wake = eventfd(0, EFD_CLOEXEC);
        if (m_wake < 0) {
            Report(m_interface, "no wake-up descriptor", errno);
            close(socket);
            return canERR_NOMEM;
        }
        {
            std::lock_guard lock(m_socketMutex);
            m_socket = socket;
        }
        // On bus before the reader starts, or DeliverStamped would discard the first frames. A
        // frame that arrived between bind and this line has a stamp before the origin and gets
        // tick 0.
        SetOnBus(true, RealtimeMicros());
        m_reader = std::thread([this] { ReadLoop(); });
        return canOK;
    }

    canStatus BusOff() override {
        Stop();
        return canOK;
    }

    canStatus Write(Frame const& frame) override {
        uint8_t bytes[kFdKernelFrameSize];
        std::string refusal;
        size_t const size = ToKernelFrame(frame, Fd(), bytes, refusal);
        if (size == 0) {
            AfxTrace(L"SocketCAN %s: frame not sent: %S\n", static_cast<LPCWSTR>(FromUtf8(m_interface)),
                     refusal.c_str());
            return canERR_PARAM;
        }
        // The check and the write share the lock, so Stop cannot close the socket between them.
        // The conversion above touches no shared state and stays outside.
        std::lock_guard lock(m_socketMutex);
        if (m_socket < 0)
            return canERR_NOTINITIALIZED;
        if (::write(m_socket, bytes, size) != static_cast<ssize_t>(size)) {
            Report(m_interface, "frame not sent", errno);
            return canERR_HARDWARE;
        }
        return canOK;
    }

    int64_t NowMicros() const override { return RealtimeMicros(); }

private:
    // Returns at once when off bus, so the destructor may follow a BusOff. The order matters: wake
    // the reader, join it, then close, since a descriptor closed under the reader could be reused
    // by the process for something else.
    void Stop() {
        if (m_socket < 0)
            return;
        SetOnBus(false, 0);
        // An eventfd takes writes of 8 bytes, hence the uint64_t; the value is never read, it only
        // makes m_wake readable.
        uint64_t const one = 1;
        if (::write(m_wake, &one, sizeof(one)) != sizeof(one))
            Report(m_interface, "cannot wake the reader", errno);
        m_reader.join();
        std::lock_guard lock(m_socketMutex);
        close(m_socket);
        close(m_wake);
        m_socket = -1;
        m_wake = -1;
    }

    void ReadLoop() {
        pollfd waits[2] = {{m_socket, POLLIN, 0}, {m_wake, POLLIN, 0}};
        uint8_t bytes[kFdKernelFrameSize];
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(timespec))];
        while (true) {
            if (poll(waits, 2, -1) < 0 && errno != EINTR)
                break;
            // Looked at before the socket, so that a busy bus cannot hold up Stop.
            if ((waits[1].revents & POLLIN) != 0)
                break;
            if ((waits[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
                Report(m_interface, "the socket failed", EIO);
                break;
            }
            if ((waits[0].revents & POLLIN) == 0)
                continue;
            // Built anew for each frame, because recvmsg overwrites msg_controllen with the length
            // it delivered.
            iovec vector{bytes, sizeof(bytes)};
            msghdr message{};
            message.msg_iov = &vector;
            message.msg_iovlen = 1;
            message.msg_control = control;
            message.msg_controllen = sizeof(control);
            // Does not block: after an interrupted poll, revents may still be those of the round
            // before, and a blocking read would wait where m_wake cannot end it.
            ssize_t const size = recvmsg(m_socket, &message, MSG_DONTWAIT);
            if (size < 0)
                continue;
            Take(bytes, static_cast<size_t>(size), message);
        }
    }

    void Take(uint8_t const* bytes, size_t size, msghdr& message) {
        Frame frame;
        std::string refusal;
        if (!FromKernelFrame(bytes, size, Fd(), frame, refusal)) {
            AfxTrace(L"SocketCAN %s: frame refused: %S\n", static_cast<LPCWSTR>(FromUtf8(m_interface)),
                     refusal.c_str());
            return;
        }
        // The kernel's stamp leaves out the delay until this thread ran; only a frame without one
        // is given the current time.
        for (cmsghdr* item = CMSG_FIRSTHDR(&message); item != nullptr; item = CMSG_NXTHDR(&message, item)) {
            if (item->cmsg_level == SOL_SOCKET && item->cmsg_type == SCM_TIMESTAMPNS) {
                timespec stamp{};
                // Copied out rather than read through a cast pointer, as CMSG_DATA need not be
                // aligned for a timespec.
                std::memcpy(&stamp, CMSG_DATA(item), sizeof(stamp));
                DeliverStamped(frame, KernelStampToTicks(stamp.tv_sec, stamp.tv_nsec, Origin(), Scale()));
                return;
            }
        }
        Deliver(frame, RealtimeMicros());
    }

    std::string const m_interface;
    long m_rate = 0;
    // Held by writers and by the close, so that no write reaches a closed socket.
    std::mutex m_socketMutex;
    int m_socket = -1;
    int m_wake = -1;
    std::thread m_reader;
};

}  // namespace

// The probe only shows whether the system offers CAN sockets and is closed at once. BusOn opens
// the working socket and looks the interface up again, since it may have disappeared in the
// meantime.
std::shared_ptr<Port> OpenSocketCanPort(int channel, std::string const& interface, bool fd, canStatus& status) {
    int const probe = ::socket(PF_CAN, SOCK_RAW | SOCK_CLOEXEC, CAN_RAW);
    if (probe < 0) {
        Report(interface, "no raw CAN socket", errno);
        status = canERR_NOTFOUND;
        return nullptr;
    }
    close(probe);
    if (if_nametoindex(interface.c_str()) == 0) {
        Report(interface, "no such interface", errno);
        status = canERR_NOTFOUND;
        return nullptr;
    }
    auto port = std::make_shared<SocketCanPort>(channel, interface, fd);
    // Until the first bus-on the channel's timer counts from the open.
    port->SetOrigin(RealtimeMicros());
    status = canOK;
    return port;
}

}  // namespace platform::can
