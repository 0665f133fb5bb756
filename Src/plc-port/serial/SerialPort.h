#pragma once
// CSerialPort: one serial port driven directly: opened with baud rate, parity, stop bits, data
// bits and DTR mode, read by a thread of its own that stores every received byte in a
// CSerialBuffer and signals the data event, and written with a time-out. Bytes that arrive
// before the port is started are thrown away; reading and writing work only when started.
// States: 0 not set, 1 closed, 2 opened, 3 started, 4 stopped.

#include "plc-port/serial/AnsiStream.h"
#include "plc-port/serial/SerialDevice.h"

#include "platform/core/CString.h"
#include "platform/core/Sync.h"

#include <mutex>
#include <string>
#include "plc-port/PlexoExport.h"

// The bytes received and not yet taken; the data event is reset whenever it runs empty.
class PLEXO_EXPORT CSerialBuffer {
public:
    virtual ~CSerialBuffer() = default;

    void Append(char const* bytes, std::size_t count);
    // Appends everything to `out` and empties the buffer; true when `out` is not empty.
    bool TakeAll(std::string& out, CEvent& dataEvent);
    void Clear();
    std::size_t Unread() const;

private:
    mutable std::mutex m_lock;
    std::string m_bytes;
};

class PLEXO_EXPORT CSerialPort {
public:
    static constexpr long kSuccess = 0;
    static constexpr long kFail = static_cast<long>(0x80004005L);
    // A write that cannot leave within this time fails instead of blocking its caller.
    static constexpr int kWriteTimeoutMs = 2000;

    CSerialPort() = default;
    CSerialPort(CSerialPort const&) = delete;
    CSerialPort& operator=(CSerialPort const&) = delete;
    virtual ~CSerialPort();

    // Stop bits: 1 one, 2 two, anything else one and a half (refused here). DTR mode: 0 off.
    long Open(CString const& path, unsigned int baud, unsigned int parity, unsigned int stopBits, unsigned int dataBits,
              unsigned int dtrMode);
    long Open(int port, unsigned int baud, unsigned int parity, unsigned int stopBits, unsigned int dataBits,
              unsigned int dtrMode);
    long SetStarted();
    long SetStopped();
    long Close();
    long Write(char const* bytes, std::size_t count);
    long WriteText(CString const& text);
    // Everything received so far, as text; `out` is left alone unless started.
    long ReadAvailable(CString& out);
    long CheckStarted() const;

    int State() const;
    bool Connected() const;
    CEvent& DataEvent() { return m_dataEvent; }
    // Why the last Open failed.
    CString const& LastError() const { return m_lastError; }

private:
    void OnReceived(char const* bytes, std::size_t count);

    mutable std::mutex m_stateLock;
    int m_state = 1;
    bool m_connected = false;
    plexo::SerialDevice m_device;
    CEvent m_dataEvent;
    CSerialBuffer m_buffer;
    plexo::CAnsiStream m_ansi;
    CString m_lastError;
};
