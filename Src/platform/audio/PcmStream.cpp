#include "platform/audio/PcmStream.h"

#include "platform/core/CodePage.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace platform::audio {

struct PcmStream::State {
    snd_pcm_t* pcm = nullptr;
    snd_config_t* configuration = nullptr;
    snd_mixer_t* mixer = nullptr;
    Direction direction = Direction::Playback;
    std::string device;
    unsigned channels = 0;
    int lastError = 0;
};

namespace {

std::string PcmHintText(void* hint, char const* which) {
    char* text = snd_device_name_get_hint(hint, which);
    std::string out = text != nullptr ? text : "";
    free(text);
    return out;
}

snd_config_t* PcmLoadConfiguration(std::string const& text) {
    snd_config_t* top = nullptr;
    snd_input_t* input = nullptr;
    if (snd_config_top(&top) < 0)
        return nullptr;
    if (snd_input_buffer_open(&input, text.data(), ssize_t(text.size())) < 0) {
        snd_config_delete(top);
        return nullptr;
    }
    int const loaded = snd_config_load(top, input);
    snd_input_close(input);
    if (loaded < 0) {
        snd_config_delete(top);
        return nullptr;
    }
    return top;
}

}  // namespace

std::vector<DeviceInfo> ListDevices(Direction direction) {
    std::vector<DeviceInfo> devices;
    void** hints = nullptr;
    if (snd_device_name_hint(-1, "pcm", &hints) < 0)
        return devices;
    char const* const wanted = direction == Direction::Capture ? "Input" : "Output";
    for (void** hint = hints; *hint != nullptr; ++hint) {
        std::string const io = PcmHintText(*hint, "IOID");
        if (!io.empty() && io != wanted)
            continue;
        DeviceInfo info;
        info.id = PcmHintText(*hint, "NAME");
        if (info.id.empty() || info.id == "null")
            continue;
        std::string description = PcmHintText(*hint, "DESC");
        description = description.substr(0, description.find('\n'));
        info.name = Utf8ToWide(description.empty() ? info.id : description);
        if (info.id == "default")
            devices.insert(devices.begin(), info);
        else
            devices.push_back(info);
    }
    snd_device_name_free_hint(hints);
    return devices;
}

long VolumeToControl(unsigned value, long minimum, long maximum) {
    if (maximum <= minimum)
        return minimum;
    unsigned const v = std::min(value, 65535u);
    return minimum + static_cast<long>(std::lround(double(v) * double(maximum - minimum) / 65535.0));
}

unsigned VolumeFromControl(long raw, long minimum, long maximum) {
    if (maximum <= minimum)
        return 0;
    long const r = std::clamp(raw, minimum, maximum);
    return static_cast<unsigned>(std::lround(double(r - minimum) * 65535.0 / double(maximum - minimum)));
}

PcmStream::PcmStream() : m_state(std::make_unique<State>()) {}

PcmStream::~PcmStream() { Close(); }

bool PcmStream::Open(std::string const& device, Direction direction, std::string const& configuration) {
    Close();
    snd_pcm_stream_t const stream = direction == Direction::Capture ? SND_PCM_STREAM_CAPTURE : SND_PCM_STREAM_PLAYBACK;
    int result = 0;
    if (configuration.empty()) {
        result = snd_pcm_open(&m_state->pcm, device.c_str(), stream, 0);
    } else {
        m_state->configuration = PcmLoadConfiguration(configuration);
        if (m_state->configuration == nullptr) {
            m_state->lastError = -EINVAL;
            return false;
        }
        result = snd_pcm_open_lconf(&m_state->pcm, device.c_str(), stream, 0, m_state->configuration);
    }
    if (result < 0) {
        m_state->lastError = result;
        m_state->pcm = nullptr;
        Close();
        return false;
    }
    m_state->direction = direction;
    m_state->device = device;
    return true;
}

void* PcmStream::VolumeControl() {
    if (m_state->pcm == nullptr) {
        m_state->lastError = -EBADF;
        return nullptr;
    }
    if (m_state->mixer == nullptr) {
        // The card behind the device; the system's default device uses the default control.
        snd_pcm_info_t* info = nullptr;
        snd_pcm_info_alloca(&info);
        int const card = snd_pcm_info(m_state->pcm, info) == 0 ? snd_pcm_info_get_card(info) : -1;
        std::string name;
        if (card >= 0)
            name = "hw:" + std::to_string(card);
        else if (m_state->device == "default" && m_state->configuration == nullptr)
            name = "default";
        if (name.empty()) {
            m_state->lastError = -ENODEV;
            return nullptr;
        }
        snd_mixer_t* mixer = nullptr;
        int result = snd_mixer_open(&mixer, 0);
        if (result == 0 && (result = snd_mixer_attach(mixer, name.c_str())) == 0 &&
            (result = snd_mixer_selem_register(mixer, nullptr, nullptr)) == 0)
            result = snd_mixer_load(mixer);
        if (result < 0) {
            if (mixer != nullptr)
                snd_mixer_close(mixer);
            m_state->lastError = result;
            return nullptr;
        }
        m_state->mixer = mixer;
    }
    bool const playback = m_state->direction == Direction::Playback;
    auto hasVolume = [playback](snd_mixer_elem_t* e) {
        return snd_mixer_selem_is_active(e) != 0 &&
               (playback ? snd_mixer_selem_has_playback_volume(e) : snd_mixer_selem_has_capture_volume(e)) != 0;
    };
    char const* const preferred[] = {"Master", playback ? "PCM" : "Capture"};
    for (char const* wanted : preferred)
        for (snd_mixer_elem_t* e = snd_mixer_first_elem(m_state->mixer); e != nullptr; e = snd_mixer_elem_next(e))
            if (std::strcmp(snd_mixer_selem_get_name(e), wanted) == 0 && hasVolume(e))
                return e;
    for (snd_mixer_elem_t* e = snd_mixer_first_elem(m_state->mixer); e != nullptr; e = snd_mixer_elem_next(e))
        if (hasVolume(e))
            return e;
    m_state->lastError = -ENOENT;
    return nullptr;
}

bool PcmStream::GetVolume(unsigned& left, unsigned& right) {
    auto* e = static_cast<snd_mixer_elem_t*>(VolumeControl());
    if (e == nullptr)
        return false;
    bool const playback = m_state->direction == Direction::Playback;
    long minimum = 0;
    long maximum = 0;
    long l = 0;
    long r = 0;
    int result = playback ? snd_mixer_selem_get_playback_volume_range(e, &minimum, &maximum)
                          : snd_mixer_selem_get_capture_volume_range(e, &minimum, &maximum);
    if (result == 0)
        result = playback ? snd_mixer_selem_get_playback_volume(e, SND_MIXER_SCHN_FRONT_LEFT, &l)
                          : snd_mixer_selem_get_capture_volume(e, SND_MIXER_SCHN_FRONT_LEFT, &l);
    r = l;
    bool const mono = playback ? snd_mixer_selem_is_playback_mono(e) : snd_mixer_selem_is_capture_mono(e);
    if (result == 0 && !mono)
        result = playback ? snd_mixer_selem_get_playback_volume(e, SND_MIXER_SCHN_FRONT_RIGHT, &r)
                          : snd_mixer_selem_get_capture_volume(e, SND_MIXER_SCHN_FRONT_RIGHT, &r);
    if (result < 0) {
        m_state->lastError = result;
        return false;
    }
    left = VolumeFromControl(l, minimum, maximum);
    right = VolumeFromControl(r, minimum, maximum);
    return true;
}

bool PcmStream::SetVolume(unsigned left, unsigned right) {
    auto* e = static_cast<snd_mixer_elem_t*>(VolumeControl());
    if (e == nullptr)
        return false;
    bool const playback = m_state->direction == Direction::Playback;
    long minimum = 0;
    long maximum = 0;
    int result = playback ? snd_mixer_selem_get_playback_volume_range(e, &minimum, &maximum)
                          : snd_mixer_selem_get_capture_volume_range(e, &minimum, &maximum);
    bool const mono = playback ? snd_mixer_selem_is_playback_mono(e) : snd_mixer_selem_is_capture_mono(e);
    auto set = [&](snd_mixer_selem_channel_id_t channel, unsigned value) {
        long const raw = VolumeToControl(value, minimum, maximum);
        return playback ? snd_mixer_selem_set_playback_volume(e, channel, raw)
                        : snd_mixer_selem_set_capture_volume(e, channel, raw);
    };
    if (result == 0)
        result = set(SND_MIXER_SCHN_FRONT_LEFT, mono ? (left + right + 1) / 2 : left);
    if (result == 0 && !mono)
        result = set(SND_MIXER_SCHN_FRONT_RIGHT, right);
    if (result < 0) {
        m_state->lastError = result;
        return false;
    }
    return true;
}

bool PcmStream::Supports(unsigned rate, unsigned channels) const {
    if (m_state->pcm == nullptr)
        return false;
    snd_pcm_hw_params_t* params = nullptr;
    snd_pcm_hw_params_alloca(&params);
    if (snd_pcm_hw_params_any(m_state->pcm, params) < 0)
        return false;
    return snd_pcm_hw_params_test_access(m_state->pcm, params, SND_PCM_ACCESS_RW_INTERLEAVED) == 0 &&
           snd_pcm_hw_params_test_format(m_state->pcm, params, SND_PCM_FORMAT_S16_LE) == 0 &&
           snd_pcm_hw_params_test_channels(m_state->pcm, params, channels) == 0 &&
           snd_pcm_hw_params_test_rate(m_state->pcm, params, rate, 0) == 0;
}

bool PcmStream::Configure(unsigned rate, unsigned channels, unsigned periodFrames) {
    if (m_state->pcm == nullptr)
        return false;
    snd_pcm_hw_params_t* params = nullptr;
    snd_pcm_hw_params_alloca(&params);
    snd_pcm_uframes_t period = periodFrames;
    snd_pcm_uframes_t buffer = snd_pcm_uframes_t(periodFrames) * 4;
    int result = snd_pcm_hw_params_any(m_state->pcm, params);
    if (result >= 0)
        result = snd_pcm_hw_params_set_access(m_state->pcm, params, SND_PCM_ACCESS_RW_INTERLEAVED);
    if (result >= 0)
        result = snd_pcm_hw_params_set_format(m_state->pcm, params, SND_PCM_FORMAT_S16_LE);
    if (result >= 0)
        result = snd_pcm_hw_params_set_channels(m_state->pcm, params, channels);
    if (result >= 0)
        result = snd_pcm_hw_params_set_rate(m_state->pcm, params, rate, 0);
    if (result >= 0)
        result = snd_pcm_hw_params_set_period_size_near(m_state->pcm, params, &period, nullptr);
    if (result >= 0)
        result = snd_pcm_hw_params_set_buffer_size_near(m_state->pcm, params, &buffer);
    if (result >= 0)
        result = snd_pcm_hw_params(m_state->pcm, params);
    if (result < 0) {
        m_state->lastError = result;
        return false;
    }
    m_state->channels = channels;
    return true;
}

long PcmStream::Read(int16_t* frames, unsigned count) {
    if (m_state->pcm == nullptr || m_state->channels == 0)
        return -1;
    unsigned done = 0;
    while (done < count) {
        snd_pcm_sframes_t const got =
            snd_pcm_readi(m_state->pcm, frames + size_t(done) * m_state->channels, count - done);
        if (got == -EPIPE) {
            // An overrun: the device starts again.
            snd_pcm_prepare(m_state->pcm);
            continue;
        }
        if (got < 0) {
            m_state->lastError = int(got);
            return done > 0 ? long(done) : -1;
        }
        if (got == 0)
            break;
        done += unsigned(got);
    }
    return long(done);
}

long PcmStream::Write(int16_t const* frames, unsigned count) {
    if (m_state->pcm == nullptr || m_state->channels == 0)
        return -1;
    unsigned done = 0;
    while (done < count) {
        snd_pcm_sframes_t const put =
            snd_pcm_writei(m_state->pcm, frames + size_t(done) * m_state->channels, count - done);
        if (put == -EPIPE) {
            snd_pcm_prepare(m_state->pcm);
            continue;
        }
        if (put < 0) {
            m_state->lastError = int(put);
            return done > 0 ? long(done) : -1;
        }
        done += unsigned(put);
    }
    return long(done);
}

void PcmStream::Stop() {
    if (m_state->pcm != nullptr)
        snd_pcm_drop(m_state->pcm);
}

void PcmStream::Drain() {
    if (m_state->pcm != nullptr)
        snd_pcm_drain(m_state->pcm);
}

void PcmStream::Close() {
    if (m_state->mixer != nullptr)
        snd_mixer_close(m_state->mixer);
    m_state->mixer = nullptr;
    if (m_state->pcm != nullptr)
        snd_pcm_close(m_state->pcm);
    m_state->pcm = nullptr;
    if (m_state->configuration != nullptr)
        snd_config_delete(m_state->configuration);
    m_state->configuration = nullptr;
    m_state->channels = 0;
}

bool PcmStream::IsOpen() const { return m_state->pcm != nullptr; }

std::string PcmStream::LastError() const { return snd_strerror(m_state->lastError); }

}  // namespace platform::audio
