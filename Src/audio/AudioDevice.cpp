/*
 * Lists and probes the sound devices, then moves 16-bit PCM between the owner and one device
 * thread through a fixed set of buffers. SelectDevice must succeed before either kind of device
 * can open. Recording then takes Open, Start, TakeBlock, Stop and Close, while playback starts its
 * thread in Open and is fed by PlayBlock. Buffer states and the ready queue are shared with that
 * thread and touched under m_lock, whereas the stream calls run outside it on a buffer marked as
 * queued.
 */
#include "audio/AudioDevice.h"

#include "platform/core/CodePage.h"
#include "platform/core/MessageBox.h"

#include <algorithm>
#include <cstring>

using platform::audio::Direction;

IMPLEMENT_DYNAMIC(CAudioDevice, CObject)
IMPLEMENT_DYNAMIC(CAudioInputDevice, CAudioDevice)
IMPLEMENT_DYNAMIC(CAudioOutputDevice, CAudioDevice)

namespace {

// One lock covers both texts, so a reader cannot pair the id of one setting with the configuration
// of another.
struct AudioDeviceSettings {
    std::mutex lock;
    std::string id;
    std::string configuration;
};

// The function-local static is built on first use, so it can be reached from other static
// initialisers, and its construction is thread-safe by the language.
AudioDeviceSettings& AudioDeviceSettingsSlot() {
    static AudioDeviceSettings settings;
    return settings;
}

struct AudioDeviceEntry {
    platform::audio::DeviceInfo info;
    std::string configuration;
};

// The list is built anew on every call and the settings device comes last: with three system
// devices it has index 3. An index therefore holds only as long as the system's list stays the
// same. The id doubles as the displayed name.
std::vector<AudioDeviceEntry> AudioDeviceList(int kind) {
    std::vector<AudioDeviceEntry> list;
    for (auto& info :
         platform::audio::ListDevices(kind == CAudioDevice::kindInput ? Direction::Capture : Direction::Playback))
        list.push_back({info, {}});
    AudioDeviceSettings& settings = AudioDeviceSettingsSlot();
    std::lock_guard<std::mutex> guard(settings.lock);
    if (!settings.id.empty())
        list.push_back({{settings.id, platform::Utf8ToWide(settings.id)}, settings.configuration});
    return list;
}

}  // namespace

CAudioDevice::CAudioDevice(int kind) : m_kind(kind) { Reallocate(); }

CAudioDevice::~CAudioDevice() = default;

// Objects that have already selected a device keep their own copies of id and configuration; the
// change shows at the next listing or selection.
void CAudioDevice::SetSettingsDevice(std::string const& id, std::string const& configuration) {
    AudioDeviceSettings& settings = AudioDeviceSettingsSlot();
    std::lock_guard<std::mutex> guard(settings.lock);
    settings.id = id;
    settings.configuration = configuration;
}

int CAudioDevice::NumDevices() const { return int(AudioDeviceList(m_kind).size()); }

std::vector<CString> CAudioDevice::DeviceNames() const {
    std::vector<CString> names;
    for (auto const& entry : AudioDeviceList(m_kind))
        names.emplace_back(entry.info.name.c_str());
    return names;
}

// m_usable is cleared first, so a failed selection also blocks Open for a device chosen earlier,
// although the earlier name, id and formats stay stored.
bool CAudioDevice::SelectDevice(unsigned index) {
    m_deviceIndex = index;
    m_usable = false;
    std::vector<AudioDeviceEntry> const list = AudioDeviceList(m_kind);
    if (index >= list.size())
        return false;
    platform::audio::PcmStream probe;
    Direction const direction = m_kind == kindInput ? Direction::Capture : Direction::Playback;
    // Stays 0 when the probe cannot be opened, which leads to the same refusal as a device lacking
    // CD quality.
    unsigned long formats = 0;
    if (probe.Open(list[index].info.id, direction, list[index].configuration)) {
        struct {
            unsigned rate;
            unsigned long mono;
            unsigned long stereo;
        } const rates[] = {{11025, format1M16, format1S16},
                           {22050, format2M16, format2S16},
                           {44100, format4M16, format4S16},
                           {96000, format96M16, format96S16}};
        for (auto const& r : rates) {
            if (probe.Supports(r.rate, 1))
                formats |= r.mono;
            if (probe.Supports(r.rate, 2))
                formats |= r.stereo;
        }
    }
    // Only 16-bit stereo at 44.1 kHz is mandatory; the other bits are kept for SupportsRate. A
    // device offering just that rate, in mono and stereo, yields 0x400 | 0x800 = 0xC00 and passes.
    if ((formats & format4S16) == 0) {
        AfxMessageBox(m_kind == kindInput ? L"This hardware does not support digital audio recording\nin CD quality. "
                                            L"Digital audio I/O will be disabled."
                                          : L"This hardware does not support digital audio playback\nin CD quality. "
                                            L"Digital audio I/O will be disabled.",
                      MB_OK);
        return false;
    }
    m_deviceName = list[index].info.name.c_str();
    m_deviceId = list[index].info.id;
    m_configuration = list[index].configuration;
    m_formats = formats;
    m_usable = true;
    return true;
}

// Answers from the bits stored by the last successful SelectDevice without asking the device.
// Rates outside the table, such as 48000, give false.
bool CAudioDevice::SupportsRate(unsigned rate, bool stereo) const {
    unsigned long bit = 0;
    switch (rate) {
    case 11025: bit = stereo ? format1S16 : format1M16; break;
    case 22050: bit = stereo ? format2S16 : format2M16; break;
    case 44100: bit = stereo ? format4S16 : format4M16; break;
    case 96000: bit = stereo ? format96S16 : format96M16; break;
    default: return false;
    }
    return (m_formats & bit) != 0;
}

// The block alignment does not depend on the rate, so only the byte rate follows. Reallocate also
// discards blocks still waiting in the queue.
void CAudioDevice::SetSampleRate(unsigned rate) {
    if (rate == m_format.nSamplesPerSec)
        return;
    m_format.nSamplesPerSec = rate;
    m_format.nAvgBytesPerSec = m_format.nBlockAlign * rate;
    Reallocate();
}

void CAudioDevice::SetBufferFrames(int frames) {
    if (frames == m_bufferFrames)
        return;
    m_bufferFrames = frames;
    Reallocate();
}

// Uses the current rate, so set the rate first: 0.5 s at 44100 Hz gives 22050 frames. A later rate
// change keeps the frame count, not the duration.
void CAudioDevice::SetBufferSeconds(float seconds) { SetBufferFrames(int(float(m_format.nSamplesPerSec) * seconds)); }

// Changes both values with a single reallocation, where the two separate setters would need two.
void CAudioDevice::SetRateAndBufferFrames(unsigned rate, int frames) {
    if (rate == m_format.nSamplesPerSec && frames == m_bufferFrames)
        return;
    m_format.nSamplesPerSec = rate;
    m_format.nAvgBytesPerSec = m_format.nBlockAlign * rate;
    m_bufferFrames = frames;
    Reallocate();
}

// Expects interleaved stereo whatever the current format, with channel 0 or 1. The extremes are
// held as int so that -32768 can be negated: it gives exactly 1.0, while 32767 stays just below.
// No frames give 0.
float CAudioDevice::PeakLevel(short const* samples, int frames, int channel) const {
    int high = 0;
    int low = 0;
    for (int i = 0; i < frames; ++i) {
        int const v = samples[2 * i + channel];
        high = std::max(high, v);
        low = std::min(low, v);
    }
    return float(std::max(high, -low)) / 32768.0f;
}

int CAudioDevice::BufferState(int i) const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_state[i];
}

// Drops all buffer contents and queue entries: 880 frames of 4 bytes make buffers of 3520 bytes.
// The device threads use buffer memory outside the lock, so this may run only while no such thread
// is active. A negative frame count gives empty buffers.
void CAudioDevice::Reallocate() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_bufferBytes = m_format.nBlockAlign * std::max(m_bufferFrames, 0);
    m_buffers.assign(bufferCount, std::vector<char>(size_t(m_bufferBytes)));
    std::fill(std::begin(m_state), std::end(m_state), int(bufferFree));
    m_readyCount = 0;
    std::fill(std::begin(m_readyIndex), std::end(m_readyIndex), -1);
}

// Clears the bookkeeping alone; the buffer memory and its size stay, unlike in Reallocate.
void CAudioDevice::ResetStates() {
    std::lock_guard<std::mutex> guard(m_lock);
    std::fill(std::begin(m_state), std::end(m_state), int(bufferFree));
    m_readyCount = 0;
    std::fill(std::begin(m_readyIndex), std::end(m_readyIndex), -1);
}

WAVEFORMATEX CAudioDevice::Pcm16Stereo(unsigned rate) {
    WAVEFORMATEX format{};
    format.wFormatTag = 1;
    format.nChannels = 2;
    format.nSamplesPerSec = rate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 4;
    format.nAvgBytesPerSec = 4 * rate;
    return format;
}

// A given format replaces the stored one and reallocates the buffers; null keeps both. On false
// the stream may already be open, because Configure can fail after Open succeeded, so the callers
// close it.
bool CAudioDevice::OpenStream(WAVEFORMATEX const* format) {
    if (format != nullptr) {
        m_format = *format;
        Reallocate();
    }
    Direction const direction = m_kind == kindInput ? Direction::Capture : Direction::Playback;
    return m_stream.Open(m_deviceId, direction, m_configuration) &&
           m_stream.Configure(m_format.nSamplesPerSec, m_format.nChannels, unsigned(std::max(m_bufferFrames, 1)));
}

// ---- Input ----

CAudioInputDevice::~CAudioInputDevice() {
    // The thread uses members of this object and a joinable std::thread may not be destroyed, so
    // it is joined before anything is torn down.
    Stop();
    Close();
}

bool CAudioInputDevice::Open(WAVEFORMATEX const* format) {
    if (!m_usable)
        return false;
    m_stopped = false;
    if (!OpenStream(format)) {
        m_stream.Close();
        AfxMessageBox(L"Error opening audio device for recording!", MB_OK);
        return false;
    }
    m_open = true;
    return true;
}

// A thread that ended by itself after a failed read stays joinable, so Stop must be called before
// a new Start. The callback is stored before the thread exists and can thus be read there without
// the lock.
bool CAudioInputDevice::Start(std::function<void()> notify) {
    if (!m_open || m_thread.joinable())
        return false;
    ResetStates();
    m_notify = std::move(notify);
    m_stopped = false;
    m_thread = std::thread([this] { Record(); });
    return true;
}

// The device thread: fills the first free buffer, announces it, then queues it as ready. With
// no free buffer the frames read are lost, as on a device without buffers.
void CAudioInputDevice::Record() {
    // Takes the frames that find no free buffer, so the device keeps being read. It is sized once,
    // which is why the buffer size must not change while recording.
    std::vector<char> spill(static_cast<size_t>(m_bufferBytes));
    unsigned const frames = unsigned(m_bufferFrames);
    for (;;) {
        int index = -1;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            if (m_stopped)
                return;
            for (int i = 0; i < bufferCount && index < 0; ++i)
                if (m_state[i] == bufferFree)
                    index = i;
            // Marking the buffer reserves it for this thread, so it can be filled after the lock
            // is released while the owner takes other blocks.
            if (index >= 0)
                m_state[index] = bufferQueued;
        }
        char* target = index >= 0 ? m_buffers[size_t(index)].data() : spill.data();
        long const got = m_stream.Read(reinterpret_cast<int16_t*>(target), frames);
        if (got <= 0) {
            std::lock_guard<std::mutex> guard(m_lock);
            if (index >= 0)
                m_state[index] = bufferFree;
            return;
        }
        if (index < 0)
            continue;
        bool stopped = false;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            stopped = m_stopped;
        }
        // Called without the lock, so the callback may call TakeBlock, though this block is not
        // yet there to take. It must not call Stop, which would join the very thread it runs on.
        if (!stopped && m_notify)
            m_notify();
        std::lock_guard<std::mutex> guard(m_lock);
        m_state[index] = bufferReturned;
        // There is room for the entry because a buffer is queued once at most until it is taken
        // and freed.
        m_readyIndex[m_readyCount] = index;
        m_readyBytes[m_readyCount] = int(got) * m_format.nBlockAlign;
        ++m_readyCount;
        m_changed.notify_all();
    }
}

// Returns samples over both channels: 880 stereo frames are 3520 bytes and give 1760. The
// destination must hold a full buffer; null discards the block. After Stop the waiting blocks are
// no longer handed out.
int CAudioInputDevice::TakeOldest(short* destination) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_stopped || m_readyCount == 0)
        return 0;
    int const index = m_readyIndex[0];
    int const bytes = m_readyBytes[0];
    if (destination != nullptr)
        std::memcpy(destination, m_buffers[size_t(index)].data(), size_t(bytes));
    m_state[index] = bufferFree;
    std::move(m_readyIndex + 1, m_readyIndex + m_readyCount, m_readyIndex);
    std::move(m_readyBytes + 1, m_readyBytes + m_readyCount, m_readyBytes);
    --m_readyCount;
    m_readyIndex[m_readyCount] = -1;
    return bytes / 2;
}

int CAudioInputDevice::TakeBlock(short* destination) { return TakeOldest(destination); }

void CAudioInputDevice::DropBlock() { TakeOldest(nullptr); }

// The flag is set before the stream is stopped, so a thread coming back from its read finds it at
// the top of the loop. The join happens outside the lock, which Record needs in order to leave.
int CAudioInputDevice::Stop() {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_stopped = true;
    }
    m_stream.Stop();
    if (m_thread.joinable())
        m_thread.join();
    return 0;
}

int CAudioInputDevice::Close() {
    if (!m_open)
        return 1;
    if (m_thread.joinable())
        Stop();
    ResetStates();
    m_stream.Close();
    m_open = false;
    return 1;
}

// ---- Output ----

CAudioOutputDevice::~CAudioOutputDevice() {
    // Close refuses while blocks are queued, so the queue is emptied first; otherwise the thread
    // would still be running at destruction.
    Reset();
    Close();
}

// States and quit flag are reset before the thread starts, since it looks at them at once. It then
// sleeps until PlayBlock queues something.
bool CAudioOutputDevice::Open(WAVEFORMATEX const* format) {
    if (!m_usable || m_open)
        return false;
    if (!OpenStream(format)) {
        m_stream.Close();
        AfxMessageBox(L"Error opening audio device for playback!", MB_OK);
        return false;
    }
    ResetStates();
    m_quit = false;
    m_open = true;
    m_thread = std::thread([this] { Play(); });
    return true;
}

// Does not wait for a buffer: with all of them in use it returns 0 and the caller can try again. A
// block larger than a buffer is refused, not split. The data is copied, so the caller may reuse
// its memory on return.
int CAudioOutputDevice::PlayBlock(void const* data, int bytes) {
    if (!m_open || bytes <= 0 || bytes > m_bufferBytes)
        return 0;
    std::lock_guard<std::mutex> guard(m_lock);
    for (int i = 0; i < bufferCount; ++i) {
        if (m_state[i] != bufferFree)
            continue;
        std::memcpy(m_buffers[size_t(i)].data(), data, size_t(bytes));
        m_state[i] = bufferQueued;
        m_readyIndex[m_readyCount] = i;
        m_readyBytes[m_readyCount] = bytes;
        ++m_readyCount;
        m_changed.notify_all();
        return i + 1;
    }
    return 0;
}

// The device thread: plays the queued buffers in their order and frees each when done.
void CAudioOutputDevice::Play() {
    for (;;) {
        int index = -1;
        int bytes = 0;
        {
            std::unique_lock<std::mutex> guard(m_lock);
            m_changed.wait(guard, [this] { return m_quit || m_readyCount > 0; });
            if (m_quit)
                return;
            // The entry stays at the front while it plays, so that Close still counts the block as
            // unfinished.
            index = m_readyIndex[0];
            bytes = m_readyBytes[0];
        }
        unsigned const frames = unsigned(bytes / std::max<int>(m_format.nBlockAlign, 1));
        m_stream.Write(reinterpret_cast<int16_t const*>(m_buffers[size_t(index)].data()), frames);
        std::lock_guard<std::mutex> guard(m_lock);
        // Reset may have emptied the queue during the write, so the entry is removed only if it is
        // still at the front.
        if (m_readyCount > 0 && m_readyIndex[0] == index) {
            std::move(m_readyIndex + 1, m_readyIndex + m_readyCount, m_readyIndex);
            std::move(m_readyBytes + 1, m_readyBytes + m_readyCount, m_readyBytes);
            --m_readyCount;
            m_readyIndex[m_readyCount] = -1;
        }
        m_state[index] = bufferFree;
        m_changed.notify_all();
    }
}

void CAudioOutputDevice::Reset() {
    if (!m_open)
        return;
    m_stream.Stop();
    std::lock_guard<std::mutex> guard(m_lock);
    m_readyCount = 0;
    std::fill(std::begin(m_readyIndex), std::end(m_readyIndex), -1);
    for (int& state : m_state)
        if (state == bufferQueued)
            state = bufferFree;
    m_changed.notify_all();
}

// Does not wait for playback to finish: while blocks are queued it returns 0 and everything goes
// on, so the owner calls again later. The lock is released before the join because Play needs it
// to wake and see m_quit.
int CAudioOutputDevice::Close() {
    if (!m_open)
        return 1;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_readyCount > 0)
            return 0;
        m_quit = true;
        m_changed.notify_all();
    }
    if (m_thread.joinable())
        m_thread.join();
    m_stream.Close();
    m_open = false;
    return 1;
}

// The stored volume, left in the low word and right in the high word, against the volume control
// of the device's card. A device without one (a plug-in or file device) answers 0, the stored
// volume unchanged by a read.
int CAudioOutputDevice::ReadVolume() {
    if (!Open(nullptr))
        return 0;
    unsigned left = 0;
    unsigned right = 0;
    bool const read = m_stream.GetVolume(left, right);
    // Left 0x8000 and right 0x4000 are stored as 0x40008000. Open fails on a device already open,
    // so the volume cannot be read during playback.
    if (read)
        m_volume = (static_cast<unsigned long>(right) << 16) | left;
    int const closed = Close();
    return read ? closed : 0;
}

int CAudioOutputDevice::WriteVolume() {
    if (!Open(nullptr))
        return 0;
    bool const written = m_stream.SetVolume(unsigned(m_volume & 0xFFFFu), unsigned((m_volume >> 16) & 0xFFFFu));
    int const closed = Close();
    return written ? closed : 0;
}

// Levels run from 0 to 63 and higher ones count as 63, which gives 63 * 1024 = 0xFC00 per channel
// and 0xFC00FC00 in all. The new value stays stored even when writing it fails.
int CAudioOutputDevice::SetVolumeLevel(unsigned level) {
    if (!m_usable || m_open)
        return 0;
    unsigned long const channel = std::min(level, 63u) * 1024ul;
    m_volume = channel | (channel << 16);
    return WriteVolume();
}
