#pragma once
// One serial device over termios in raw mode: opened exclusively, configured with baud rate,
// parity (mark and space through CMSPAR), data bits, stop bits and handshake, read by a worker
// thread of its own that polls the device and hands every chunk to a receiver, and written with
// a time-out. Port numbers ("COMn") map to device paths through the application sea.

#include "platform/core/CString.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include "plc-port/PlexoExport.h"

namespace plexo {

struct SerialSettings {
    unsigned int baudRate = 9600;
    unsigned int parity = 0;    // 0 none, 1 odd, 2 even, 3 mark, 4 space
    unsigned int stopBits = 1;  // 1 one, 2 two; anything else means one and a half
    unsigned int dataBits = 8;
    int handshake = 0;  // 0 none, 1 XOn/XOff, 2 hardware (RTS/CTS)
    int dtrMode = 1;    // 0 DTR off, 1 DTR on, 2 DTR on (no DTR handshake on this platform)
};

// "9600,N,8,1": false when a field is missing or not understood; stop bits "1.5" are taken.
PLEXO_EXPORT bool ParseSettingsText(CString const& text, SerialSettings& settings);

class PLEXO_EXPORT SerialDevice {
public:
    using Receiver = std::function<void(char const* bytes, std::size_t count)>;

    SerialDevice() = default;
    SerialDevice(SerialDevice const&) = delete;
    SerialDevice& operator=(SerialDevice const&) = delete;
    ~SerialDevice();

    // The device of port n: line n of the "SerialPortDevices" list of the application sea
    // (number, path), else /dev/ttyS(n-1).
    static CString DevicePath(int port);
    // Serial devices of this machine: the links of /dev/serial/by-id and the tty devices of
    // /sys/class/tty that have a driver behind them.
    static std::vector<CString> ProbeDevices();
    // Whether the device of port n can be opened for reading and writing right now (opened and
    // closed again at once; a port held exclusively by anyone fails).
    static bool Available(int port);

    // False with a reason in `error` when the device cannot be opened or the settings cannot be
    // applied (one and a half stop bits, an unknown baud rate).
    bool Open(CString const& path, SerialSettings const& settings, CString& error);
    bool Open(int port, SerialSettings const& settings, CString& error) {
        return Open(DevicePath(port), settings, error);
    }
    // Port n with a settings text ("9600,N,8,1") and a handshake; false with a reason in `error`
    // when the text is not understood or the device cannot be opened.
    bool Open(int port, CString const& settingsText, int handshake, CString& error);
    // Stops the reading thread first. Safe when not open.
    void Close();
    bool IsOpen() const { return m_fd.load() >= 0; }
    CString const& Path() const { return m_path; }

    // Starts the thread that hands every received chunk to the receiver (on that thread).
    bool StartReading(Receiver receiver);
    void StopReading();

    // All bytes or false: waits at most timeoutMs for room in the transmit buffer.
    bool Write(char const* bytes, std::size_t count, int timeoutMs);
    // Bytes waiting in the transmit buffer; 0 when closed.
    int OutBufferCount() const;
    void DiscardOutput();
    void DiscardInput();

private:
    void ReadLoop();

    std::atomic<int> m_fd{-1};
    int m_wake[2] = {-1, -1};
    CString m_path;
    Receiver m_receiver;
    std::thread m_reader;
    std::mutex m_writeLock;
};

}  // namespace plexo
