#include "audio/SoundBuffer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

IMPLEMENT_DYNAMIC(CLoopingSoundBuffer, CAudioDevice)

CLoopingSoundBuffer::CLoopingSoundBuffer() : CAudioDevice(kindOutput) {}

CLoopingSoundBuffer::~CLoopingSoundBuffer() { Release(); }

bool CLoopingSoundBuffer::Create(unsigned rate, unsigned bytes, unsigned periodFrames) {
    Release();
    if (!IsUsable() || rate == 0 || periodFrames == 0 || bytes < kFrameBytes)
        return false;
    WAVEFORMATEX const format = Pcm16Stereo(rate);
    SetBufferFrames(int(periodFrames));
    if (!OpenStream(&format)) {
        m_stream.Close();
        return false;
    }
    m_rate = rate;
    m_periodFrames = periodFrames;
    m_ring.assign(bytes / kFrameBytes * kFrameBytes, 0);
    m_playCursor = 0;
    m_quit = false;
    m_created = true;
    m_open = true;
    m_player = std::thread([this] { Run(); });
    return true;
}

void CLoopingSoundBuffer::Release() {
    if (!m_created)
        return;
    {
        std::lock_guard<std::mutex> guard(m_ringLock);
        m_quit = true;
        m_playing = false;
    }
    m_wake.notify_all();
    if (m_player.joinable())
        m_player.join();
    // What the device holds still plays: a buffer is released after its sound.
    m_stream.Drain();
    m_stream.Close();
    m_created = false;
    m_open = false;
}

void CLoopingSoundBuffer::Play() {
    {
        std::lock_guard<std::mutex> guard(m_ringLock);
        if (!m_created)
            return;
        m_playing = true;
    }
    m_wake.notify_all();
}

void CLoopingSoundBuffer::Stop() { m_playing = false; }

void CLoopingSoundBuffer::SetCurrentPosition(unsigned position) {
    std::lock_guard<std::mutex> guard(m_ringLock);
    m_playCursor = m_ring.empty() ? 0 : position / kFrameBytes * kFrameBytes % unsigned(m_ring.size());
}

unsigned CLoopingSoundBuffer::PlayCursor() const {
    std::lock_guard<std::mutex> guard(m_ringLock);
    return m_playCursor;
}

void CLoopingSoundBuffer::Write(unsigned offset, void const* data, unsigned bytes) {
    std::lock_guard<std::mutex> guard(m_ringLock);
    size_t const size = m_ring.size();
    if (size == 0)
        return;
    auto const* source = static_cast<char const*>(data);
    size_t at = offset % size;
    size_t left = std::min<size_t>(bytes, size);
    while (left > 0) {
        size_t const part = std::min(left, size - at);
        std::memcpy(m_ring.data() + at, source, part);
        source += part;
        left -= part;
        at = (at + part) % size;
    }
}

// The device thread: one period at a time, at the buffer's rate, from the play cursor on.
void CLoopingSoundBuffer::Run() {
    std::vector<int16_t> period(size_t(m_periodFrames) * 2);
    auto const periodTime = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(double(m_periodFrames) / double(m_rate)));
    auto due = std::chrono::steady_clock::now();
    for (;;) {
        {
            std::unique_lock<std::mutex> guard(m_ringLock);
            if (!m_playing && !m_quit) {
                m_wake.wait(guard, [this] { return m_playing || m_quit; });
                due = std::chrono::steady_clock::now();
            }
            if (m_quit)
                return;
            size_t const size = m_ring.size();
            for (unsigned f = 0; f < m_periodFrames; ++f) {
                float frame[2];
                std::memcpy(frame, m_ring.data() + m_playCursor, kFrameBytes);
                for (int c = 0; c < 2; ++c) {
                    float const v = std::clamp(frame[c], -1.0f, 1.0f) * 32767.0f;
                    period[2 * f + size_t(c)] = int16_t(std::lround(v));
                }
                m_playCursor = unsigned((m_playCursor + kFrameBytes) % size);
            }
        }
        if (m_stream.Write(period.data(), m_periodFrames) < 0)
            m_playing = false;
        // A device without a clock of its own takes the period at once: the rate is kept here.
        due += periodTime;
        std::this_thread::sleep_until(due);
    }
}
