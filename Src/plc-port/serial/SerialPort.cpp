/*
 * Puts a start/stop state and a receive buffer on top of the serial device. Open leaves the port
 * in state 2, SetStarted moves it to 3, SetStopped to 4 and Close to 1; only in state 3 are bytes
 * kept, written or read out. The device's reading thread fills the buffer and sets the data event,
 * and ReadAvailable empties it and decodes the bytes on the caller's thread.
 */
#include "plc-port/serial/SerialPort.h"

void CSerialBuffer::Append(char const* bytes, std::size_t count) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_bytes.append(bytes, count);
}

// The event is reset under the lock that Append takes, while OnReceived sets it after appending. A
// chunk that arrives later therefore signals again and is not missed; at worst a waiter wakes to
// an empty buffer. The bytes are added to what `out` already holds, which also counts for the
// result.
bool CSerialBuffer::TakeAll(std::string& out, CEvent& dataEvent) {
    std::lock_guard<std::mutex> lock(m_lock);
    out += m_bytes;
    m_bytes.clear();
    dataEvent.ResetEvent();
    return !out.empty();
}

void CSerialBuffer::Clear() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_bytes.clear();
}

std::size_t CSerialBuffer::Unread() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_bytes.size();
}

CSerialPort::~CSerialPort() { Close(); }

long CSerialPort::Open(int port, unsigned int baud, unsigned int parity, unsigned int stopBits, unsigned int dataBits,
                       unsigned int dtrMode) {
    return Open(plexo::SerialDevice::DevicePath(port), baud, parity, stopBits, dataBits, dtrMode);
}

long CSerialPort::Open(CString const& path, unsigned int baud, unsigned int parity, unsigned int stopBits,
                       unsigned int dataBits, unsigned int dtrMode) {
    plexo::SerialSettings settings;
    settings.baudRate = baud;
    settings.parity = parity;
    settings.stopBits = stopBits;
    settings.dataBits = dataBits;
    settings.dtrMode = static_cast<int>(dtrMode);
    m_lastError.Empty();
    if (!m_device.Open(path, settings, m_lastError))
        return kFail;
    // Buffer, decoder and event are reset before the reader starts, so nothing from an earlier
    // connection reaches the new one.
    m_buffer.Clear();
    m_ansi.Reset();
    m_dataEvent.ResetEvent();
    m_device.StartReading([this](char const* bytes, std::size_t count) { OnReceived(bytes, count); });
    std::lock_guard<std::mutex> lock(m_stateLock);
    m_connected = true;
    m_state = 2;
    return kSuccess;
}

void CSerialPort::OnReceived(char const* bytes, std::size_t count) {
    {
        std::lock_guard<std::mutex> lock(m_stateLock);
        // Bytes that arrive before SetStarted or after SetStopped are dropped, not saved for
        // later.
        if (m_state != 3)
            return;
    }
    m_buffer.Append(bytes, count);
    m_dataEvent.SetEvent();
}

long CSerialPort::SetStarted() {
    std::lock_guard<std::mutex> lock(m_stateLock);
    m_state = 3;
    return kSuccess;
}

long CSerialPort::SetStopped() {
    std::lock_guard<std::mutex> lock(m_stateLock);
    m_state = 4;
    return kSuccess;
}

long CSerialPort::Close() {
    {
        std::lock_guard<std::mutex> lock(m_stateLock);
        m_connected = false;
    }
    // The state lock must not be held here: closing joins the reading thread, which may be waiting
    // for that same lock in OnReceived, and both would hang.
    m_device.Close();
    m_buffer.Clear();
    std::lock_guard<std::mutex> lock(m_stateLock);
    m_state = 1;
    return kSuccess;
}

long CSerialPort::CheckStarted() const {
    std::lock_guard<std::mutex> lock(m_stateLock);
    return m_state == 3 ? kSuccess : kFail;
}

int CSerialPort::State() const {
    std::lock_guard<std::mutex> lock(m_stateLock);
    return m_state;
}

bool CSerialPort::Connected() const {
    std::lock_guard<std::mutex> lock(m_stateLock);
    return m_connected;
}

long CSerialPort::Write(char const* bytes, std::size_t count) {
    if (CheckStarted() != kSuccess)
        return kFail;
    return m_device.Write(bytes, count, kWriteTimeoutMs) ? kSuccess : kFail;
}

long CSerialPort::WriteText(CString const& text) {
    std::string const bytes = plexo::ToAnsi(text);
    return Write(bytes.data(), bytes.size());
}

long CSerialPort::ReadAvailable(CString& out) {
    long const started = CheckStarted();
    if (started != kSuccess)
        return started;
    std::string bytes;
    m_buffer.TakeAll(bytes, m_dataEvent);
    // The decoder is a member reset only in Open, so any state it keeps carries over from one read
    // to the next. With nothing buffered the call still succeeds.
    std::wstring const text = m_ansi.Decode(bytes.data(), bytes.size());
    out = CString(text.c_str(), static_cast<int>(text.size()));
    return kSuccess;
}
