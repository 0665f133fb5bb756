#pragma once
// The control-value recorder: writes the values of the container's entries that are marked for
// recording into a WAV file, one float channel per value, downsampled from the input stream
// (value lists held sample by sample, raw channels reduced by mean, RMS or peak per output
// sample), with a cue point per test-run state change. A file opens at the start request and
// gets its final name (with the serial known then) when the recording stops.

#include "speed-and-resampling/control-values/FueGroeContainer.h"

#include "audio/AudioFile.h"

#include "Bellcove/PrWin.h"

#include "module-framework/FileMachine.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>
#include "speed-and-resampling/VarnockExport.h"

class CDzPulsListe;
class CSignalBase;

namespace varnock {

// Where the recorder takes its entries, value lists and settings from.
class VARNOCK_EXPORT RecorderSource {
public:
    virtual ~RecorderSource() = default;
    virtual std::vector<CValueContainer> Entries() const = 0;
    // The block's value list of a signal; null when the stream has none.
    virtual CDzPulsListe const* List(int signal) const = 0;
    virtual SRecordSettings Settings() const = 0;
    virtual void CommitSettings(SRecordSettings const& settings) = 0;
};

// The container as a source: its table under the table's lock, its recording settings.
VARNOCK_EXPORT std::unique_ptr<RecorderSource> ContainerRecorderSource(CFueGroeContainer& container);

}  // namespace varnock

class VARNOCK_EXPORT CFueGroeRecorder : public CAudioFile, public varnock::ControlValueRecorder {
public:
    explicit CFueGroeRecorder(std::unique_ptr<varnock::RecorderSource> source);
    ~CFueGroeRecorder() override;

    // Container events: kinds 0 commit, 1 candidate, 2 mode, 3 measure, 4 shift, 5 ratio test,
    // 6 flow control.
    void Event(int kind, int code, bool flag) override;
    bool Process(CSignalBase const& signal) override;
    // The start request: the next block opens a new file.
    void StartRecording() override;
    void StopRecording() override;
    bool IsRecording() const override { return m_recording; }

    // Closes the file under its final name; false only when the rename failed.
    bool Stop();
    bool Active() const { return m_active; }
    void SetActive(bool on) { m_active = on; }
    bool RestartPending() const { return m_restartPending; }
    unsigned Written() const { return m_written; }
    CString const& FileName() const { return m_fileName; }

private:
    struct Mark {
        int value = 0;
        bool flag = false;
        bool changed = false;
    };
    // One recorded channel: the entry's signal, its source kind and the product of scaling and
    // calibration (0: unscaled).
    struct Channel {
        int signal = -1;
        int kind = 0;
        float gain = 0.0f;
        float hold = 0.0f;
    };

    bool PrepareRecording();
    bool WriteHeader(CSignalBase const& signal);
    bool WriteBlock(CSignalBase const& signal);
    void AddCuePoints();
    bool FillValueList(Channel const& channel, unsigned c, unsigned& position);
    // Holds the value for n input samples; false (told) when the frames would not fit.
    bool FillItem(unsigned c, int64_t& n, float value);
    bool FillSignal(CSignalBase const& signal, Channel const& channel, unsigned c, unsigned& position);
    void Flush();
    void Report(CString const& text, PrWin::Category category);

    std::unique_ptr<varnock::RecorderSource> m_source;
    SRecordSettings m_settings;
    bool m_active = false;
    bool m_recording = false;
    bool m_restartPending = false;
    std::vector<float> m_wave;
    std::vector<Channel> m_channels;
    unsigned m_downsampling = 1;
    unsigned m_carry = 0;
    unsigned m_pending = 0;
    unsigned m_blockLength = 0;
    unsigned m_capacity = 0;
    unsigned m_written = 0;
    unsigned m_cuePosition = 0;
    unsigned m_outputs = 0;
    Mark m_marks[7];
    std::unique_ptr<FileIO::CFileMachine> m_machine;
    CString m_fileName;
    // The dialog stops and enables recording from the main thread as well.
    std::recursive_mutex m_lock;
};
