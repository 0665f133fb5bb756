#include "audio/SimplePlayer.h"

#include "audio/SondrelStrings.h"

namespace {

constexpr unsigned kInfoText = 17;
constexpr unsigned kChannelsText = 18;
constexpr unsigned kMuteText = 44;

}  // namespace

CSimplePlayer::CSimplePlayer() {
    m_player.SetOwner([this](int code, long value) { OnPlayerMessage(code, value); });
}

CSimplePlayer::~CSimplePlayer() {
    m_player.SetOwner({});
    m_player.StopPlaying();
    m_file.Close(false);
}

CString CSimplePlayer::DurationText(unsigned ms) {
    unsigned const s = ms / 1000;
    CString text;
    if (s > 99) {
        unsigned const m = s / 60;
        if (m > 59)
            text.Format(L"%d:%02d:%02d", int(m / 60), int(m % 60), int(s % 60));
        else
            text.Format(L"%d min %02d sec", int(m), int(s % 60));
    } else {
        text.Format(L"%6.2f s", double(ms) / 1000.0);
    }
    return text;
}

bool CSimplePlayer::WavDateiCheck(CString const& path) {
    // A file that does not open leaves the current one playing; the player stops reading the
    // current one before the file object takes the new one.
    if (!CAudioFile().OpenGetInfos(path, CAudioFile::openReportBox))
        return false;
    StopAndWait();
    m_file.Close(false);
    if (!m_file.OpenForPlayback(path, CAudioFile::openReportBox))
        return false;
    m_newSelection = true;
    unsigned const channels = m_file.NumChannels();
    CString channelText;
    if (channels == 1)
        channelText = L"Mono";
    else if (channels == 2)
        channelText = L"Stereo";
    else
        SondrelFormatString(channelText, kChannelsText, std::to_wstring(channels).c_str());
    m_info.Format(SondrelLoadString(kInfoText), DurationText(m_file.AudioLength()).GetString(),
                  int(m_file.Abtastrate()), int(m_file.BitsPerSample()), channelText.GetString());
    auto add = [this](wchar_t const* label, CString const& value) {
        if (!value.IsEmpty())
            m_info += CString(label) + value;
    };
    if (m_file.BrenloMetadata()) {
        add(L"\r\nSerial: ", m_file.Name());
        add(L"\r\nType: ", m_file.TypeName());
        add(L"\r\nBench: ", m_file.Testbench());
        add(L"\r\nTime: ", m_file.Timestamp());
        add(L"\r\nCopyright: ", m_file.Copyright());
        add(L"\r\nGenre: ", m_file.Genre());
        add(L"\r\nSoftware: ", m_file.Software());
        add(L"\r\nSubject: ", m_file.Subject());
        if (!m_file.Comment().IsEmpty()) {
            CString rest = m_file.Comment();
            CString comment;
            for (int semicolon = rest.Find(L';'); semicolon > 0; semicolon = rest.Find(L';')) {
                comment += rest.Left(semicolon + 1) + L"\r\n";
                rest = rest.Mid(semicolon + 1);
            }
            m_info += L"\r\nComment:\r\n" + comment + rest;
        }
    } else {
        add(L"\r\nTitle: ", m_file.Name());
        add(L"\r\nArtist: ", m_file.Artist());
        add(L"\r\nSource: ", m_file.Source());
        add(L"\r\nDate: ", m_file.Timestamp());
        add(L"\r\nCopyright: ", m_file.Copyright());
        add(L"\r\nGenre: ", m_file.Genre());
        add(L"\r\nSoftware: ", m_file.Software());
        add(L"\r\nSubject: ", m_file.Subject());
        add(L"\r\nComment: ", m_file.Comment());
    }
    m_state = stStopped;
    ShowTime(0);
    return true;
}

std::vector<CString> CSimplePlayer::KanalCombosBauen() {
    std::vector<CString> items{SondrelLoadString(kMuteText)};
    int const channels = m_file.IsOpen() ? int(m_file.NumChannels()) : 0;
    for (int k = 1; k <= channels; ++k) {
        CString text;
        text.Format(L"%s %d", SondrelLoadString(sondrel_text::Channel).GetString(), k);
        items.push_back(text);
    }
    if (m_left > channels)
        m_left = 1;
    if (m_right > channels)
        m_right = 2 > channels ? 1 : 2;
    return items;
}

CSimplePlayer::Buttons CSimplePlayer::KnoepfeSchalten() const {
    Buttons b;
    b.loop = {DeviceUsable(), m_loop.load()};
    if (!DeviceUsable()) {
        b.loop.enabled = false;
        return b;
    }
    switch (m_state.load()) {
    case stStopped:
        b.start = {true, false};
        b.stop = {true, true};
        break;
    case stPlaying:
        b.start = {true, true};
        b.stop = {true, false};
        b.pause = {true, false};
        b.rewind = {true, false};
        b.listsEnabled = false;
        break;
    case stPaused:
        b.start = {true, false};
        b.stop = {true, false};
        b.pause = {true, true};
        b.rewind = {true, false};
        b.sliderEnabled = true;
        break;
    default: b.stop = {false, true}; break;
    }
    return b;
}

void CSimplePlayer::ShowTime(unsigned ms) {
    std::lock_guard<std::mutex> guard(m_timeLock);
    m_timeText.Format(L"%u.%03u s", ms / 1000, ms % 1000);
    unsigned const length = m_file.AudioLength();
    m_slider = length != 0 ? int(uint64_t(ms) * 100 / length) : 0;
}

// On the player's thread.
void CSimplePlayer::OnPlayerMessage(int code, long value) {
    if (code == 3) {
        ShowTime(unsigned(value));
        if (m_notify)
            m_notify(code);
        return;
    }
    if (code == 0) {
        m_state = stStopped;
        ShowTime(m_file.AudioLength());
        {
            std::lock_guard<std::mutex> guard(m_stopLock);
            ++m_stops;
        }
        m_stopped.notify_all();
    } else if (code == 1) {
        m_state = stPlaying;
    } else if (code == 2) {
        m_state = stPaused;
    }
    // Only the end of a file starts it again: a pause is not undone by the loop.
    if (code == 0 && m_loop)
        m_player.PlayAgain();
    if (m_notify)
        m_notify(code);
}

void CSimplePlayer::SetOutputs(int left, int right) {
    m_left = left;
    m_right = right;
    m_newSelection = true;
}

void CSimplePlayer::OnStart() {
    if (!DeviceUsable())
        return;
    if (m_state == stStopped) {
        if (m_newSelection) {
            m_player.PlayAudioFile(&m_file, m_left - 1, m_right - 1, true);
            m_newSelection = false;
        } else {
            m_player.PlayAgain();
        }
    } else if (m_state == stPaused) {
        m_player.ResumePlaying();
    }
}

void CSimplePlayer::OnStop() {
    m_loop = false;
    m_player.StopPlaying();
    m_state = stStopped;
}

void CSimplePlayer::OnPause() {
    if (!DeviceUsable())
        return;
    if (m_state == stPlaying)
        m_player.PausePlayback();
    else if (m_state == stPaused)
        m_player.ResumePlaying();
}

void CSimplePlayer::StopAndWait() {
    m_loop = false;
    std::unique_lock<std::mutex> lock(m_stopLock);
    unsigned const before = m_stops;
    lock.unlock();
    m_player.StopPlaying();
    lock.lock();
    m_stopped.wait_for(lock, std::chrono::seconds(2), [&] { return m_stops != before; });
}

void CSimplePlayer::CloseFile() {
    StopAndWait();
    m_file.Close(false);
    m_state = stNoFile;
}

void CSimplePlayer::OnVonVorn() {
    if (DeviceUsable())
        m_player.RestartPlayback();
}

void CSimplePlayer::PlaybackGoTo(int percent) { m_player.PlaybackGoTo(long(m_file.AudioLength()) * percent / 100); }
