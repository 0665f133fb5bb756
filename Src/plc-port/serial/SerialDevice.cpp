/*
 * Opens, configures, reads and writes one tty through termios, poll and a pipe that wakes the
 * reader. Open applies the settings and creates the pipe before it publishes the descriptor;
 * StartReading then runs ReadLoop on its own thread, which passes chunks to the receiver until
 * StopReading writes to the pipe. Writers share a mutex with Close, so a descriptor is not closed
 * in the middle of a write. The descriptor is atomic, with -1 meaning closed, so the other calls
 * can test it without the mutex.
 */
#include "plc-port/serial/SerialDevice.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/CodePage.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace plexo {

namespace {

struct BaudEntry {
    unsigned int rate;
    speed_t code;
};

constexpr BaudEntry kBaudRates[] = {{50, B50},         {75, B75},         {110, B110},       {134, B134},
                                    {150, B150},       {200, B200},       {300, B300},       {600, B600},
                                    {1200, B1200},     {1800, B1800},     {2400, B2400},     {4800, B4800},
                                    {9600, B9600},     {19200, B19200},   {38400, B38400},   {57600, B57600},
                                    {115200, B115200}, {230400, B230400}, {460800, B460800}, {921600, B921600}};

// Only exact rates match, with no rounding to a neighbour: 9600 gives B9600, 9601 gives false and
// leaves the code untouched.
bool BaudCode(unsigned int rate, speed_t& code) {
    for (BaudEntry const& entry : kBaudRates)
        if (entry.rate == rate) {
            code = entry.code;
            return true;
        }
    return false;
}

CString SystemText(int error) { return CString(std::strerror(error)); }

// Changes are collected in a local copy of the current attributes and reach the device only in
// tcsetattr, so a rejected setting leaves the line as it was.
bool ApplySettings(int fd, SerialSettings const& settings, CString& error) {
    termios tio{};
    if (tcgetattr(fd, &tio) != 0) {
        error = SystemText(errno);
        return false;
    }
    cfmakeraw(&tio);
    speed_t speed = B9600;
    if (!BaudCode(settings.baudRate, speed)) {
        error.Format(L"baud rate %u is not supported", settings.baudRate);
        return false;
    }
    // The parser stores 0 for "1.5", which is therefore turned down here and not during parsing.
    if (settings.stopBits != 1 && settings.stopBits != 2) {
        error = L"1.5 stop bits are not supported";
        return false;
    }
    cfsetispeed(&tio, speed);
    cfsetospeed(&tio, speed);
    // The character size is a field of several bits, so the old value has to be cleared before a
    // new one is or-ed in; otherwise two sizes would mix.
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    switch (settings.dataBits) {
    case 5: tio.c_cflag |= CS5; break;
    case 6: tio.c_cflag |= CS6; break;
    case 7: tio.c_cflag |= CS7; break;
    case 8: tio.c_cflag |= CS8; break;
    default: error.Format(L"%u data bits are not supported", settings.dataBits); return false;
    }
    switch (settings.parity) {
    case 0: break;
    case 1: tio.c_cflag |= PARENB | PARODD; break;
    case 2: tio.c_cflag |= PARENB; break;
    // With CMSPAR the parity bit is constant, and PARODD selects its level: set for mark, clear
    // for space.
    case 3: tio.c_cflag |= PARENB | CMSPAR | PARODD; break;
    case 4: tio.c_cflag |= PARENB | CMSPAR; break;
    default: error.Format(L"parity %u is not supported", settings.parity); return false;
    }
    if (settings.stopBits == 2)
        tio.c_cflag |= CSTOPB;
    // CLOCAL makes the driver ignore the carrier line, so a cable without it still works; CREAD
    // enables the receiver.
    tio.c_cflag |= CLOCAL | CREAD;
    tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    if (settings.handshake == 1)
        tio.c_iflag |= IXON | IXOFF;
    else if (settings.handshake == 2)
        tio.c_cflag |= CRTSCTS;
    // With both at zero a read returns at once with whatever has arrived; the waiting is left to
    // poll in ReadLoop.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (tcsetattr(fd, TCSANOW, &tio) != 0) {
        error = SystemText(errno);
        return false;
    }
    // Pseudo-terminals have no modem lines: a failure here is not an error.
    int dtr = TIOCM_DTR;
    // These requests clear or set only the bits in the mask, so RTS keeps its state.
    ioctl(fd, settings.dtrMode == 0 ? TIOCMBIC : TIOCMBIS, &dtr);
    return true;
}

}  // namespace

bool SerialDevice::Open(int port, CString const& settingsText, int handshake, CString& error) {
    SerialSettings settings;
    if (!ParseSettingsText(settingsText, settings)) {
        error.Format(L"settings \"%s\" not understood", settingsText.GetString());
        return false;
    }
    settings.handshake = handshake;
    return Open(port, settings, error);
}

// Splits at commas, trims spaces and needs exactly four non-empty fields. For example " 19200,
// e,7,2" gives baud rate 19200, parity 2, 7 data bits and 2 stop bits. The handshake and DTR mode
// are not part of the text and stay as the caller set them.
bool ParseSettingsText(CString const& text, SerialSettings& settings) {
    std::wstring const source(text.GetString());
    std::vector<std::wstring> fields;
    std::size_t start = 0;
    while (true) {
        std::size_t const comma = source.find(L',', start);
        fields.push_back(source.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start));
        if (comma == std::wstring::npos)
            break;
        start = comma + 1;
    }
    if (fields.size() != 4)
        return false;
    for (std::wstring& field : fields) {
        while (!field.empty() && field.front() == L' ')
            field.erase(0, 1);
        while (!field.empty() && field.back() == L' ')
            field.pop_back();
        if (field.empty())
            return false;
    }
    wchar_t* end = nullptr;
    unsigned long const baud = std::wcstoul(fields[0].c_str(), &end, 10);
    // The number must use up the whole field, so "9600x" is refused instead of being read as 9600.
    if (*end != 0)
        return false;
    static wchar_t const kParities[] = L"NOEMS";
    wchar_t const letter = static_cast<wchar_t>(std::towupper(fields[1][0]));
    wchar_t const* found = std::wcschr(kParities, letter);
    if (fields[1].size() != 1 || found == nullptr)
        return false;
    unsigned long const bits = std::wcstoul(fields[2].c_str(), &end, 10);
    if (*end != 0)
        return false;
    settings.baudRate = static_cast<unsigned int>(baud);
    // The order of the letters in kParities is the parity numbering that ApplySettings switches
    // on: "E" is at index 2, even. Reordering the string would change the meaning of stored
    // settings.
    settings.parity = static_cast<unsigned int>(found - kParities);
    settings.dataBits = static_cast<unsigned int>(bits);
    settings.stopBits = fields[3] == L"1" ? 1 : fields[3] == L"2" ? 2 : 0;
    return fields[3] == L"1" || fields[3] == L"2" || fields[3] == L"1.5" || fields[3] == L"1,5";
}

SerialDevice::~SerialDevice() { Close(); }

// The first list line with this number wins. Without one, port 2 becomes /dev/ttyS1, as the kernel
// counts from 0.
CString SerialDevice::DevicePath(int port) {
    if (CResourceSea* application = CSeaBase::ApplicationSea()) {
        CResourceList lines(static_cast<CResourceSea const*>(application), L"SerialPortDevices");
        for (bool more = lines.GotoHead(); more; more = lines.GotoNext()) {
            CResourceEntry* line = lines.GetCurrentLine();
            if (line != nullptr && line->GetInt(0) == port)
                return line->GetString(1);
        }
    }
    CString path;
    path.Format(L"/dev/ttyS%d", port - 1);
    return path;
}

// The error codes keep a missing directory from throwing; its loop just ends. An adapter can be
// listed twice, once by its link and once by its tty name.
std::vector<CString> SerialDevice::ProbeDevices() {
    namespace fs = std::filesystem;
    std::vector<CString> devices;
    std::error_code error;
    for (fs::directory_iterator it(fs::path("/dev/serial/by-id"), error), end; !error && it != end; it.increment(error))
        devices.push_back(CString(it->path().string().c_str()));
    for (fs::directory_iterator it(fs::path("/sys/class/tty"), error), end; !error && it != end; it.increment(error)) {
        // Only ttys with a device driver behind them are ports; the virtual consoles have none.
        if (!fs::exists(it->path() / "device" / "driver", error))
            continue;
        devices.push_back(CString(("/dev/" + it->path().filename().string()).c_str()));
    }
    return devices;
}

bool SerialDevice::Available(int port) {
    std::string const native(CStringA(DevicePath(port)).GetString());
    // O_NONBLOCK keeps the open from waiting for a carrier, and O_NOCTTY keeps the tty from
    // becoming the controlling terminal of the process.
    int const fd = ::open(native.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool SerialDevice::Open(CString const& path, SerialSettings const& settings, CString& error) {
    // An object that is already open lets go of its old device first, so after a failed Open it is
    // closed, even if it was open before.
    Close();
    std::string const native(CStringA(path).GetString());
    int const fd = ::open(native.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = SystemText(errno);
        return false;
    }
    // Exclusive, as a port is on the original system: a second open of the device fails.
    if (ioctl(fd, TIOCEXCL) != 0 || !ApplySettings(fd, settings, error)) {
        // ApplySettings supplies its own reason, so an error that is still empty here comes from
        // the ioctl. Callers should pass the string in empty.
        if (error.IsEmpty())
            error = SystemText(errno);
        ::close(fd);
        return false;
    }
    if (pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        error = SystemText(errno);
        ::close(fd);
        return false;
    }
    m_path = path;
    m_fd.store(fd);
    return true;
}

void SerialDevice::Close() {
    // The reader has to be gone before any descriptor is closed: ReadLoop works on its own copy of
    // the number, which the system could otherwise hand to another file while it is still polled.
    StopReading();
    // A write in progress on another thread finishes before its descriptor goes.
    std::lock_guard<std::mutex> lock(m_writeLock);
    // The exchange makes a second Close harmless, and a Write that was waiting for the lock then
    // finds -1 and returns false.
    int const fd = m_fd.exchange(-1);
    if (fd >= 0)
        ::close(fd);
    for (int& end : m_wake) {
        if (end >= 0)
            ::close(end);
        end = -1;
    }
}

bool SerialDevice::StartReading(Receiver receiver) {
    // A running reader is refused, because replacing the receiver while that thread may be calling
    // it would be a data race.
    if (!IsOpen() || m_reader.joinable())
        return false;
    m_receiver = std::move(receiver);
    m_reader = std::thread([this] { ReadLoop(); });
    return true;
}

// Joins the reading thread, so neither this nor Close or Open may be called from within the
// receiver: the thread would be joining itself.
void SerialDevice::StopReading() {
    if (!m_reader.joinable())
        return;
    char const stop = 1;
    [[maybe_unused]] ssize_t const written = ::write(m_wake[1], &stop, 1);
    m_reader.join();
    char drain[16];
    // Empties the pipe so that a left-over stop byte does not end the next reader at once. The
    // read end is non-blocking, which ends this loop when nothing is left.
    while (::read(m_wake[0], drain, sizeof drain) > 0) {
    }
}

void SerialDevice::ReadLoop() {
    int const fd = m_fd.load();
    std::vector<char> buffer(4096);
    while (true) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        int const ready = ::poll(fds, 2, -1);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // The stop is checked before the data, so a device that sends without pause cannot delay
        // it. Bytes still waiting then stay unread.
        if (fds[1].revents != 0)
            return;
        if ((fds[0].revents & POLLIN) != 0) {
            ssize_t const count = ::read(fd, buffer.data(), buffer.size());
            if (count > 0) {
                // The receiver runs without a lock held, and the buffer is reused for the next
                // chunk, so it must copy what it wants to keep.
                m_receiver(buffer.data(), static_cast<std::size_t>(count));
                continue;
            }
            if (count < 0 && (errno == EAGAIN || errno == EINTR))
                continue;
        }
        // The other side hung up (a pseudo-terminal whose master closed): wait for the stop
        // instead of spinning.
        if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 || fds[0].revents == 0) {
            pollfd wake{m_wake[0], POLLIN, 0};
            // A hung-up device makes the poll above return immediately, so this wait on the pipe
            // limits the loop to about 20 rounds a second. If the other side comes back, reading
            // goes on.
            int const result = ::poll(&wake, 1, 50);
            if (result > 0)
                return;
        }
    }
}

// The lock is held for the whole message, so messages from several threads do not interleave. The
// time-out applies to each wait for room, not to the call: with 1000 ms, three slow waits can take
// almost 3 seconds. False may come after part of the bytes has gone out.
bool SerialDevice::Write(char const* bytes, std::size_t count, int timeoutMs) {
    std::lock_guard<std::mutex> lock(m_writeLock);
    int const fd = m_fd.load();
    if (fd < 0)
        return false;
    std::size_t done = 0;
    while (done < count) {
        ssize_t const written = ::write(fd, bytes + done, count - done);
        if (written > 0) {
            // The driver may accept only part: if it takes 6 of 10 bytes, the next round offers
            // the remaining 4 from offset 6.
            done += static_cast<std::size_t>(written);
            continue;
        }
        if (written < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        pollfd out{fd, POLLOUT, 0};
        if (::poll(&out, 1, timeoutMs) <= 0)
            return false;
    }
    return true;
}

int SerialDevice::OutBufferCount() const {
    int const fd = m_fd.load();
    int count = 0;
    if (fd < 0 || ioctl(fd, TIOCOUTQ, &count) != 0)
        return 0;
    return count;
}

// Takes no write lock, so it need not wait for a Write that is stuck on a full buffer. Bytes for
// which Write already returned true can be lost here.
void SerialDevice::DiscardOutput() {
    int const fd = m_fd.load();
    if (fd >= 0)
        tcflush(fd, TCOFLUSH);
}

void SerialDevice::DiscardInput() {
    int const fd = m_fd.load();
    if (fd >= 0)
        tcflush(fd, TCIFLUSH);
}

}  // namespace plexo
