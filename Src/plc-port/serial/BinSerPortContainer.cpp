#include "plc-port/serial/BinSerPortContainer.h"

#include "Bellcove/PrWin.h"

#include <chrono>
#include <thread>

CBinSerPortContainer::~CBinSerPortContainer() { m_device.Close(); }

bool CBinSerPortContainer::SetPortOpen(bool open, CString& error) {
    if (!open) {
        m_device.Close();
        return true;
    }
    if (!m_device.Open(m_port, m_settings, static_cast<int>(m_handshaking), error))
        return false;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_reading = false;
    }
    m_device.StartReading([this](char const* bytes, std::size_t count) { OnReceived(bytes, count); });
    return true;
}

void CBinSerPortContainer::OnReceived(char const* bytes, std::size_t count) {
    std::function<void()> callback;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_input.insert(m_input.end(), reinterpret_cast<uint8_t const*>(bytes),
                       reinterpret_cast<uint8_t const*>(bytes) + count);
        // With nobody reading, the buffer keeps only the newest bytes.
        if (!m_reading && m_input.size() > kMaxInput)
            m_input.erase(m_input.begin(), m_input.end() - static_cast<std::ptrdiff_t>(kMaxInput));
        callback = m_callback;
    }
    m_arrived.notify_all();
    if (m_monitor != 0) {
        CString text = L"Recv:";
        for (std::size_t i = 0; i < count; ++i)
            text.AppendFormat(L"%2x ", static_cast<unsigned int>(static_cast<uint8_t>(bytes[i])));
        PrWin::Output(PrWin::CatCommunication, L"%s\n", text.GetString());
    }
    if (callback)
        callback();
}

bool CBinSerPortContainer::SendData(std::vector<uint8_t> const& bytes) {
    // The previous bytes leave first; the wait sleeps instead of spinning and gives up in time.
    for (int waited = 0; m_device.OutBufferCount() > 0; waited += 2) {
        if (waited >= kSendTimeoutMs)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (!m_device.Write(reinterpret_cast<char const*>(bytes.data()), bytes.size(), kSendTimeoutMs))
        return false;
    if (m_monitor != 0) {
        CString text;
        text.Format(L"Serial Out: %d Bytes: ", static_cast<int>(bytes.size()));
        for (uint8_t byte : bytes) {
            if (byte > 31)
                text += static_cast<wchar_t>(byte);
            else
                text.AppendFormat(L"($%02X)", static_cast<unsigned int>(byte));
        }
        PrWin::Output(PrWin::CatCommunication, L"%s\n", text.GetString());
    }
    return true;
}

void CBinSerPortContainer::SendTestPage() {
    for (int i = 0; i < 50; ++i) {
        CString line;
        line.Format(L"%d %c    QuarnPro\r\n", i, static_cast<wchar_t>(65 + i));
        std::vector<uint8_t> bytes;
        for (int k = 0; k < line.GetLength(); ++k)
            bytes.push_back(static_cast<uint8_t>(line[k] & 0xFF));
        SendData(bytes);
    }
}

void CBinSerPortContainer::Reset() {
    m_device.DiscardInput();
    m_device.DiscardOutput();
}

void CBinSerPortContainer::PrepareForGetBytes(unsigned long timeoutMs) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_reading = true;
    m_timeoutMs = timeoutMs;
    m_input.clear();
}

int CBinSerPortContainer::GetSingleByte(uint8_t* out) {
    std::vector<uint8_t> bytes;
    if (GetBytes(&bytes, 1) == 0)
        return 0;
    *out = bytes[0];
    return 1;
}

int CBinSerPortContainer::AttemptGetSingleByte(uint8_t* out) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_input.empty())
        return 0;
    *out = m_input.front();
    m_input.erase(m_input.begin());
    return 1;
}

int CBinSerPortContainer::GetBytes(std::vector<uint8_t>* out, int count) {
    std::unique_lock<std::mutex> lock(m_lock);
    auto const wanted = static_cast<std::size_t>(std::max(count, 0));
    auto const enough = [&] { return m_input.size() >= wanted; };
    if (!m_arrived.wait_for(lock, std::chrono::milliseconds(m_timeoutMs), enough))
        return 0;
    // Only the bytes asked for are taken; those behind them wait for the next read.
    auto const taken = m_input.begin() + static_cast<std::ptrdiff_t>(wanted);
    out->assign(m_input.begin(), taken);
    m_input.erase(m_input.begin(), taken);
    return 1;
}

void CBinSerPortContainer::SignalArrival(std::function<void()> callback) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_callback = std::move(callback);
}

void CBinSerPortContainer::StopSignalArrival() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_callback = nullptr;
}

std::size_t CBinSerPortContainer::InputCount() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_input.size();
}
