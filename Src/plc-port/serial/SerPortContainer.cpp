/*
 * Carries text both ways between a serial device and the owning module. Incoming bytes pass from
 * OnReceived through ProcessInput into m_chunks, and SendInput later feeds them to the assembler,
 * whose line callback monitors and forwards each line. Outgoing lines wait in m_waitingLines until
 * SenderLoop calls SendWaitingData. The two queues have separate locks, and m_stopLock guards only
 * the stop flag. Create has to run before queued lines leave by themselves, while receiving needs
 * only SetPortOpen.
 */
#include "plc-port/serial/SerPortContainer.h"

#include "plc-port/serial/SerPortModule.h"

#include "Bellcove/PrWin.h"

#include <chrono>

CSerPortContainer::CSerPortContainer(CSerPortModule* owner)
    : m_owner(owner), m_assembler(
                          [this](CString const& line, CString const& hexLine) {
                              // Stored before the line is handed on, so a receiver that calls
                              // CurrentLine already sees this line.
                              m_currentLine = line;
                              MonitorHex(hexLine);
                              MonitorLine(line, 0);
                              if (m_owner != nullptr)
                                  m_owner->ForwardLine(line);
                              if (LineReceiver)
                                  LineReceiver(line);
                          },
                          [] {
                              PrWin::Output(PrWin::CatCommunication, PrWin::StyleWarning,
                                            L"Serial Input Warning: line longer than %d characters cut\n",
                                            plexo::CLineAssembler::kMaxLine);
                          }) {}

CSerPortContainer::~CSerPortContainer() {
    {
        // The flag changes under the lock the sender waits with; otherwise the sender could test
        // it, miss the notification and sleep out another period. The join comes before the device
        // is closed because the sender may still be writing to it.
        std::lock_guard<std::mutex> lock(m_stopLock);
        m_stop = true;
    }
    m_stopSignal.notify_all();
    if (m_sender.joinable())
        m_sender.join();
    m_device.Close();
    *m_alive = false;
}

bool CSerPortContainer::Create() {
    if (m_sender.joinable())
        return true;
    try {
        m_sender = std::thread([this] { SenderLoop(); });
    } catch (std::system_error const&) {
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleWarning, L"Worker thread not started in SerPortContainer!\n");
        return false;
    }
    return true;
}

bool CSerPortContainer::SetPortOpen(bool open, CString& error) {
    if (!open) {
        m_device.Close();
        return true;
    }
    if (!m_device.Open(m_port, m_settings, static_cast<int>(m_handshaking), error))
        return false;
    // The decoder is reset before reading starts, because from then on the reading thread decodes
    // through it in OnReceived.
    m_ansi.Reset();
    m_device.StartReading([this](char const* bytes, std::size_t count) { OnReceived(bytes, count); });
    return true;
}

void CSerPortContainer::SetMonitor(int monitor, int hex) {
    m_monitor = monitor;
    m_hexMonitor = hex;
}

void CSerPortContainer::GetMonitor(int& monitor, int& hex) const {
    monitor = m_monitor;
    hex = m_hexMonitor;
}

void CSerPortContainer::SendLine(CString const& line) { SendLine(line, line); }

void CSerPortContainer::SendLine(CString const& line, CString const& shown) {
    std::lock_guard<std::mutex> lock(m_queueLock);
    m_waitingLines.push_back({line, shown});
}

int CSerPortContainer::LinesWaiting() const {
    std::lock_guard<std::mutex> lock(m_queueLock);
    return static_cast<int>(m_waitingLines.size());
}

bool CSerPortContainer::WriteText(CString const& text) {
    std::string const bytes = plexo::ToAnsi(text);
    return m_device.Write(bytes.data(), bytes.size(), kWriteTimeoutMs);
}

void CSerPortContainer::SendWaitingData() {
    // The sender only tries the lock: if it is taken, the line stays queued and gets its turn in a
    // later period.
    std::unique_lock<std::mutex> lock(m_queueLock, std::try_to_lock);
    if (!lock.owns_lock() || m_waitingLines.empty() || !m_device.IsOpen() || m_device.OutBufferCount() >= 1)
        return;
    // The line is copied and removed before unlocking, so a write that takes up to kWriteTimeoutMs
    // does not hold up SendLine. A line whose write fails is not queued again.
    WaitingLine const waiting = m_waitingLines.front();
    m_waitingLines.pop_front();
    lock.unlock();
    if (!WriteText(waiting.line))
        PrWin::Output(PrWin::CatCommunication, PrWin::StyleWarning, L"Serial output failed: %s",
                      waiting.shown.GetString());
    MonitorLine(waiting.shown, 1);
}

void CSerPortContainer::SenderLoop() {
    std::unique_lock<std::mutex> lock(m_stopLock);
    while (!m_stop) {
        // The wait releases m_stopLock and returns true only once m_stop is set; a plain timeout
        // returns false and leads to one send step.
        if (m_stopSignal.wait_for(lock, std::chrono::milliseconds(kSendPeriodMs), [this] { return m_stop; }))
            break;
        // Unlocked during the send, so the destructor can set m_stop while a write is still
        // running.
        lock.unlock();
        SendWaitingData();
        lock.lock();
    }
}

void CSerPortContainer::OnReceived(char const* bytes, std::size_t count) {
    std::wstring const text = m_ansi.Decode(bytes, count);
    if (!text.empty())
        ProcessInput(CString(text.c_str(), static_cast<int>(text.size())));
}

void CSerPortContainer::ProcessInput(CString const& chunk) {
    {
        std::lock_guard<std::mutex> lock(m_chunkLock);
        // The length is passed explicitly so that NUL characters inside the chunk survive and can
        // show up in the hex monitor.
        m_chunks.emplace_back(chunk.GetString(), static_cast<std::size_t>(chunk.GetLength()));
    }
    // The callback may run after this object is gone, so it checks the shared flag before it
    // touches any member.
    std::weak_ptr<bool> alive = m_alive;
    CCentralMessageService::ScheduleMessage([this, alive] {
        if (auto const living = alive.lock(); living && *living)
            SendInput();
    });
}

void CSerPortContainer::SendInput() {
    // A line handler can lead back here while a chunk is being fed. The nested call returns at
    // once and the outer loop picks up whatever was queued, which keeps chunks in order and the
    // assembler out of recursion.
    if (m_processingInput)
        return;
    m_processingInput = true;
    while (true) {
        std::wstring chunk;
        {
            std::lock_guard<std::mutex> lock(m_chunkLock);
            if (m_chunks.empty())
                break;
            // Taken out under the lock but fed after its release, so the reading thread can go on
            // queueing while line handlers run.
            chunk = std::move(m_chunks.front());
            m_chunks.pop_front();
        }
        if (m_monitor != 0 && m_hexMonitor != 0)
            PrWin::Output(PrWin::CatCommunication, L"[I%02d] ", static_cast<int>(chunk.size()));
        CString const hexLine = m_assembler.Feed(chunk.data(), static_cast<int>(chunk.size()));
        // Only the characters after the last completed line are left here; the hex text of
        // completed lines was already shown by the line callback.
        MonitorHex(hexLine);
    }
    m_processingInput = false;
}

void CSerPortContainer::Reset() {
    m_assembler.Reset();
    {
        std::lock_guard<std::mutex> lock(m_chunkLock);
        m_chunks.clear();
    }
    {
        std::lock_guard<std::mutex> lock(m_queueLock);
        m_waitingLines.clear();
    }
    m_device.DiscardInput();
    m_device.DiscardOutput();
}

void CSerPortContainer::SendTestPage() {
    // Held for the whole page so that no queued line lands between its lines; SendLine callers
    // wait until it is finished. The loop below gives earlier output at most 2000 ms to drain, in
    // steps of 5 ms, and then the page is written regardless.
    std::lock_guard<std::mutex> lock(m_queueLock);
    for (int waited = 0; m_device.OutBufferCount() > 0 && waited < kWriteTimeoutMs; waited += 5)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    CString const equals(L'=', 53);
    WriteText(L"Sonvara serial output test page\n");
    WriteText(equals + L"\n");
    WriteText(L"    \n");
    for (int i = 0; i < 26; ++i) {
        CString line;
        line.Format(L"%d %c \n", i, static_cast<wchar_t>(L'A' + i));
        WriteText(line);
    }
    WriteText(equals + L"\n");
}

void CSerPortContainer::MonitorLine(CString const& text, int sent) const {
    if (m_monitor == 0)
        return;
    CString shown = text;
    // A line received as "OK" CR LF arrives here as "OK\r\n" and is shown as "OK\n".
    shown.Replace(L"\r\n", L"\n");
    CString const line = CString(sent != 0 ? L"o\u2192 " : L"\u2192o ") + shown;
    PrWin::Output(line, PrWin::CatCommunication, PrWin::StyleLine);
}

void CSerPortContainer::MonitorHex(wchar_t const* hexLine) const {
    if (m_monitor != 0 && m_hexMonitor != 0 && hexLine != nullptr && hexLine[0] != 0)
        PrWin::Output(PrWin::CatCommunication, L"%s\n", hexLine);
}
