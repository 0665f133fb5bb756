#pragma once
// The serial text container: it owns the serial device of one port (the stand-in for the
// serial communications control: port number, settings text, handshaking, open state, receive
// and transmit counts), assembles received characters into lines on the main thread, hands each
// line to its owner's "Output" wire and to LineReceiver, and sends queued answers from a sender
// thread, at most one line per 50 ms and only into an empty transmit buffer.
//
// Threads: the device's reading thread only queues chunks and schedules assembly on the main
// thread (central message service); assembly, the wire and LineReceiver run on the main thread;
// the sender thread takes the oldest waiting line. Adders wait for the sender; the sender skips
// a cycle while an adder, Reset or the test page hold the queue.

#include "plc-port/serial/AnsiStream.h"
#include "plc-port/serial/LineAssembler.h"
#include "plc-port/serial/SerialDevice.h"

#include "Runcible/CentralMessageService.h"

#include "platform/core/CString.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include "plc-port/PlexoExport.h"

class CSerPortModule;

class PLEXO_EXPORT CSerPortContainer {
public:
    static constexpr int kSendPeriodMs = 50;
    // A write that cannot leave within this time is given up, so a peer that holds the flow
    // control cannot block the sender for ever.
    static constexpr int kWriteTimeoutMs = 2000;

    explicit CSerPortContainer(CSerPortModule* owner);
    CSerPortContainer(CSerPortContainer const&) = delete;
    CSerPortContainer& operator=(CSerPortContainer const&) = delete;
    // Stops the sender thread, then closes the port.
    ~CSerPortContainer();

    // Starts the sender thread; false (and reported) when it cannot start.
    bool Create();

    // The control's properties.
    void SetCommPort(short port) { m_port = port; }
    short GetCommPort() const { return m_port; }
    void SetSettings(wchar_t const* settings) { m_settings = settings; }
    CString GetSettings() const { return m_settings; }
    void SetHandshaking(long handshaking) { m_handshaking = handshaking; }
    long GetHandshaking() const { return m_handshaking; }
    // Opening applies port, settings text and handshaking; false with the reason in `error`.
    bool SetPortOpen(bool open, CString& error);
    bool GetPortOpen() const { return m_device.IsOpen(); }

    void SetMonitor(int monitor, int hex);
    void GetMonitor(int& monitor, int& hex) const;

    void SendLine(CString const& line);
    void SendLine(wchar_t const* line) { SendLine(CString(line)); }
    // A line whose monitor echo shows `shown` instead (a line that carries a password).
    void SendLine(CString const& line, CString const& shown);
    int LinesWaiting() const;
    // The sender thread's step; callable directly.
    void SendWaitingData();

    // Queues a chunk as received and schedules its assembly on the main thread; any thread.
    void ProcessInput(CString const& chunk);
    // Assembles every queued chunk now (main thread).
    void SendInput();

    void Reset();
    void SendTestPage();

    void MonitorLine(CString const& text, int sent) const;
    void MonitorHex(wchar_t const* hexLine) const;

    CString const& CurrentLine() const { return m_currentLine; }
    std::function<void(CString)> LineReceiver;

private:
    void OnReceived(char const* bytes, std::size_t count);
    void SenderLoop();
    bool WriteText(CString const& text);

    CSerPortModule* m_owner;
    plexo::SerialDevice m_device;
    plexo::CAnsiStream m_ansi;
    plexo::CLineAssembler m_assembler;
    CCentralMessageService m_messageService;

    short m_port = 1;
    CString m_settings = L"9600,N,8,1";
    long m_handshaking = 0;
    std::atomic<int> m_monitor{0};
    std::atomic<int> m_hexMonitor{0};
    CString m_currentLine;
    bool m_processingInput = false;

    struct WaitingLine {
        CString line;
        CString shown;
    };
    mutable std::mutex m_queueLock;
    std::deque<WaitingLine> m_waitingLines;

    std::mutex m_chunkLock;
    std::deque<std::wstring> m_chunks;
    // Lets scheduled assembly calls that arrive after the container ended do nothing.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

    std::mutex m_stopLock;
    std::condition_variable m_stopSignal;
    bool m_stop = false;
    std::thread m_sender;
};
