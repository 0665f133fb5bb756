#pragma once
// CBinSerPortContainer: the byte-oriented twin of the serial text container. It sends arrays of
// bytes once the transmit buffer is empty, collects received bytes in an input buffer, and offers
// waiting and non-waiting byte reads with a time-out for request-and-answer exchanges. Received
// bytes arrive on the device's reading thread; everything else runs on the owner's thread.

#include "plc-port/serial/SerialDevice.h"

#include "platform/core/CString.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>
#include "plc-port/PlexoExport.h"

class PLEXO_EXPORT CBinSerPortContainer {
public:
    // Without a reader the input buffer keeps at most this many bytes, the newest ones.
    static constexpr std::size_t kMaxInput = 65536;
    // A send waits at most this long for the previous bytes to leave.
    static constexpr int kSendTimeoutMs = 2000;

    CBinSerPortContainer() = default;
    CBinSerPortContainer(CBinSerPortContainer const&) = delete;
    CBinSerPortContainer& operator=(CBinSerPortContainer const&) = delete;
    ~CBinSerPortContainer();

    void SetCommPort(short port) { m_port = port; }
    short GetCommPort() const { return m_port; }
    void SetSettings(wchar_t const* settings) { m_settings = settings; }
    CString GetSettings() const { return m_settings; }
    void SetHandshaking(long handshaking) { m_handshaking = handshaking; }
    long GetHandshaking() const { return m_handshaking; }
    bool SetPortOpen(bool open, CString& error);
    bool GetPortOpen() const { return m_device.IsOpen(); }
    void SetMonitor(int monitor) { m_monitor = monitor; }

    bool SendData(std::vector<uint8_t> const& bytes);
    void SendTestPage();
    void Reset();

    void PrepareForGetBytes(unsigned long timeoutMs);
    int GetSingleByte(uint8_t* out);
    int AttemptGetSingleByte(uint8_t* out);
    int GetBytes(std::vector<uint8_t>* out, int count);
    // Called on the reading thread instead of collecting, while set.
    void SignalArrival(std::function<void()> callback);
    void StopSignalArrival();
    std::size_t InputCount() const;

private:
    void OnReceived(char const* bytes, std::size_t count);

    plexo::SerialDevice m_device;
    short m_port = 1;
    CString m_settings = L"9600,N,8,1";
    long m_handshaking = 0;
    std::atomic<int> m_monitor{0};
    unsigned long m_timeoutMs = 1000;
    mutable std::mutex m_lock;
    std::condition_variable m_arrived;
    std::vector<uint8_t> m_input;
    bool m_reading = false;
    std::function<void()> m_callback;
};
