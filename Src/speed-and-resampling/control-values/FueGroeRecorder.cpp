/*
 * Records the table entries marked for recording into a float wave file, downsampled, with one
 * interleaved channel per entry. StartRecording only leaves a request; the next Process opens the
 * file, writes the header and goes on with the block. Each block fills m_wave channel by channel,
 * from a value list or from the samples, and m_carry takes the overshoot of the downsampling grid
 * into the next block. Flush scales and writes the waiting frames; Stop flushes, closes and
 * renames the file. One recursive lock covers events, start, stop and blocks, because Process can
 * call Stop while holding it.
 */
#include "speed-and-resampling/control-values/FueGroeRecorder.h"

#include "speed-and-resampling/control-values/RecordingNames.h"

#include "Sibrant/DzPulsListe.h"
#include "Sibrant/Signal.h"

#include "numeric/VectorOps.h"
#include "numeric/VectorStatistics.h"

#include "module-framework/TestRunState.h"

#include "file-services/FileNames.h"
#include "file-services/FileOperations.h"

#include "Bellcove/SeaBase.h"

#include "platform/core/FileSystem.h"

#include <algorithm>
#include <cmath>

namespace varnock {

namespace {

// Gives the recorder its entries, lists and settings from the container. It holds only a
// reference, so the container must outlive it.
class ContainerSource : public RecorderSource {
public:
    explicit ContainerSource(CFueGroeContainer& container) : m_container(container) {}
    std::vector<CValueContainer> Entries() const override {
        // The lock is held until the records have been copied for the return, so the caller works
        // on a copy of its own.
        auto lock = m_container.Table().Lock();
        return m_container.Table().Records();
    }
    CDzPulsListe const* List(int signal) const override {
        // The result points into the container's table and is not a copy; null when the table has
        // no list for the signal.
        auto const& lists = m_container.Table().Lists();
        auto const found = lists.find(signal);
        return found != lists.end() ? &found->second.list : nullptr;
    }
    SRecordSettings Settings() const override {
        SRecordSettings s = m_container.Recording();
        // An empty folder stands for the default one and is filled in here, so the recorder gets a
        // folder it can use directly.
        if (s.folder.IsEmpty())
            s.folder = m_container.DefaultFolder();
        return s;
    }
    void CommitSettings(SRecordSettings const& settings) override { m_container.SetRecording(settings); }

private:
    CFueGroeContainer& m_container;
};

// The file machine names files inside the project folder relative to it; the file functions
// need them whole, whatever the current folder is.
CString WholeName(CString name) {
    CString const& base = CSeaBase::DefaultPath();
    // An empty name, an absolute one, or any name while no default path is set comes back
    // unchanged.
    if (!name.IsEmpty() && !base.IsEmpty() && !FileIO::isAbsolutePath(name.GetString()))
        FileIO::makePathAbsolute(name, base.GetString());
    return name;
}

bool RecordedEntry(CValueContainer const& e) {
    // PrepareRecording and WriteHeader both select with this test, so the channels and their
    // header entries come in the same order. The kind check relies on ValueList and Peak enclosing
    // the recordable kinds in the enumeration.
    return e.record && e.signal != -1 && e.kind >= CValueContainer::ValueList && e.kind <= CValueContainer::Peak;
}

}  // namespace

std::unique_ptr<RecorderSource> ContainerRecorderSource(CFueGroeContainer& container) {
    return std::make_unique<ContainerSource>(container);
}

}  // namespace varnock

CFueGroeRecorder::CFueGroeRecorder(std::unique_ptr<varnock::RecorderSource> source) : m_source(std::move(source)) {
    m_settings = m_source->Settings();
    m_active = m_settings.active;
}

// A recording still running is flushed, closed and renamed before the object goes.
CFueGroeRecorder::~CFueGroeRecorder() { Stop(); }

void CFueGroeRecorder::Report(CString const& text, PrWin::Category category) {
    PrWin::Output(text.GetString(), category, PrWin::StyleLine);
}

void CFueGroeRecorder::Event(int kind, int code, bool flag) {
    // The kind indexes m_marks, so anything outside 0 to 6 is dropped.
    if (kind < 0 || kind > 6)
        return;
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // Only the latest event of a kind is kept: two mode changes before a commit leave one cue
    // point, with the second code.
    m_marks[kind].value = code;
    m_marks[kind].flag = flag;
    m_marks[kind].changed = true;
}

void CFueGroeRecorder::StartRecording() {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_active = m_source->Settings().active;
    // The file cannot be opened usefully yet, since its header needs the signal's spacing and
    // block length; Process does it with the next block.
    m_restartPending = true;
    // The marks start here: the state changes that come with the start request are kept for the
    // file's first cue points.
    for (Mark& mark : m_marks)
        mark = Mark();
}

void CFueGroeRecorder::StopRecording() { Stop(); }

bool CFueGroeRecorder::Process(CSignalBase const& signal) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (!m_active)
        return false;
    if (m_restartPending) {
        m_restartPending = false;
        // A restart during a recording finishes the old file first, before PrepareRecording resets
        // the counters and channels that Stop still needs.
        if (m_recording)
            Stop();
        // PrepareRecording can succeed without a file when no entry is recorded; m_recording is
        // then false and the header is skipped. If the header fails, the file just opened is
        // closed without the renaming that Stop does.
        if (!PrepareRecording() || (m_recording && !WriteHeader(signal))) {
            if (m_recording) {
                Close(false);
                m_recording = false;
            }
            return false;
        }
    }
    // A block that fails leaves m_recording set, so the file stays open until Stop.
    return m_recording ? WriteBlock(signal) : false;
}

bool CFueGroeRecorder::PrepareRecording() {
    if (!m_active)
        return false;
    m_settings = m_source->Settings();
    m_written = m_cuePosition = m_carry = 0;
    // Cleared first and set again only once the file is open, so each early return below leaves no
    // recording running.
    m_recording = false;
    m_channels.clear();
    for (CValueContainer const& e : m_source->Entries())
        if (varnock::RecordedEntry(e)) {
            // Kept per channel and applied in Flush: scale 0.5 and factor 4 give a gain of 2.
            float const gain = e.scale * e.factor;
            m_channels.push_back({e.signal, e.kind, gain, 0.0f});
        }
    m_pending = 0;
    InfosRuecksetzen();
    ClearCuePointList();
    // Nothing to record counts as success, but no folder, file or counter number is used up.
    if (m_channels.empty())
        return true;
    // The downsampling is a divisor in FillItem and WriteHeader and the step width in FillSignal,
    // where 0 would never end the loop.
    if (m_settings.downsampling == 0) {
        Report(L"CFueGroeRecorder::prepare_recording(): Downsampling 0 is not possible. No recording\n",
               PrWin::CatInternal);
        return false;
    }
    m_downsampling = m_settings.downsampling;
    // The second call is tried only when the first fails; recording is given up when both do.
    if (!FileIO::CreateFolder(m_settings.folder) && FileIO::ensureDirectory(m_settings.folder.GetString()) == 0) {
        Report(L"CFueGroeRecorder::prepare_recording(): Couldn't create folder '" + m_settings.folder + L"'\n",
               PrWin::CatInternal);
        return false;
    }
    using varnock::RecordingPart;
    m_machine = std::make_unique<FileIO::CFileMachine>(
        m_settings.folder, m_settings.nameParts, CString(L".wav"), RecordingPart(m_settings.baseName),
        RecordingPart(m_settings.testBench), RecordingPart(m_settings.baseType), RecordingPart(m_settings.type),
        RecordingPart(m_settings.serial), RecordingPart(m_settings.spare1), RecordingPart(m_settings.spare2),
        m_settings.counter, m_settings.maxFiles, m_settings.maxFolderGigabytes * 1024u, 0u);
    // Advancing the machine yields this file's number, so it must happen before the name is read
    // below.
    m_settings.counter = ++*m_machine;
    // The counter is put into freshly read settings, so the commit changes that field alone and
    // does not write back an older copy of the others.
    SRecordSettings committed = m_source->Settings();
    committed.counter = m_settings.counter;
    m_source->CommitSettings(committed);
    m_fileName = varnock::WholeName(m_machine->name());
    if (!OpenForRecord(m_fileName)) {
        Report(L"CFueGroeRecorder::prepare_recording(): Couldn't open output file '" + m_fileName + L"'\n",
               PrWin::CatInternal);
        return false;
    }
    SetMetaTimestamp(m_settings.timeStamp);
    m_recording = true;
    return true;
}

bool CFueGroeRecorder::WriteHeader(CSignalBase const& signal) {
    CDescription const& d = signal.description();
    float const spacing = d.XDims() > 0 ? d.X(0).delta() : 0.0f;
    int const count = d.XDims() > 0 ? d.X(0).count() : 0;
    unsigned const rate = varnock::RecordingRate(spacing, m_downsampling);
    // Without a rate or a block length neither the wave format nor the buffer size can be set.
    if (rate == 0 || count <= 0) {
        Report(L"CFueGroeRecorder::write_header(): The input has no sample spacing. Recording aborted\n",
               PrWin::CatInternal);
        return false;
    }
    auto const channels = static_cast<unsigned short>(m_channels.size());
    SetWaveFormatFloat(channels, rate);
    m_blockLength = static_cast<unsigned>(count);
    SetSrcBlocklen(m_blockLength);
    // The table is read again and may have changed since PrepareRecording, so c is also held below
    // the channel count that the format was given.
    std::vector<CValueContainer> const entries = m_source->Entries();
    unsigned c = 0;
    for (CValueContainer const& e : entries) {
        if (!varnock::RecordedEntry(e) || c >= channels)
            continue;
        AudioFile::CAudioChannelProps& p = ChannelProps(c++);
        p.Reset();
        p.m_signalId = e.signal;
        p.m_name = e.name;
        p.m_dataType = 2;
        p.m_kind = 2;
        p.m_unit = e.unit;
        p.m_signalType = e.propertyCode;
        p.m_calibFactor = e.factor;
        p.m_scaleFactor = e.scale;
        p.m_logRef = e.reference;
    }
    // Frames of one block fit beside those still waiting for the flush.
    unsigned const perBlock = (m_blockLength + m_downsampling - 1) / m_downsampling + 1;
    // WriteBlock flushes once a full block length of frames waits, so at most m_blockLength - 1
    // are left when a block begins. For 1024 samples and downsampling 10, perBlock is 103 + 1 =
    // 104 and the capacity 1128 frames.
    m_capacity = m_blockLength + perBlock;
    m_wave.assign(static_cast<size_t>(m_capacity) * channels, 0.0f);
    if (!WriteFormatHeader())
        return false;
    // The size limit is the bytes of one second times the permitted seconds; it can be set only
    // now, when the format is known.
    m_machine->max_file_size(BytesPerSecond() * m_settings.maxSeconds);
    return true;
}

void CFueGroeRecorder::AddCuePoints() {
    // Changes are collected until mark 0 arrives with its flag set, and are then written together.
    if (!m_marks[0].flag)
        return;
    struct Kind {
        int mark;
        int kind;
    };
    // The pairs translate event kinds to cue kinds and fix the order of writing: mark 5 comes
    // before mark 4, so the cue kinds ascend.
    for (Kind const k : {Kind{1, 0}, Kind{2, 1}, Kind{3, 2}, Kind{5, 3}, Kind{4, 4}, Kind{6, 5}}) {
        Mark& mark = m_marks[k.mark];
        if (!mark.changed)
            continue;
        mark.changed = false;
        AudioFile::CuePointInfo cue;
        // Each cue point takes a sample position of its own: three changes at frame 500 land on
        // 500, 501 and 502.
        cue.m_sample = m_cuePosition++;
        cue.m_kind = k.kind;
        cue.m_param = mark.value;
        AddCuePoint(cue);
    }
    // Clears the flag, so later changes wait for the next commit.
    m_marks[0] = Mark();
}

bool CFueGroeRecorder::FillItem(unsigned c, int64_t& n, float value) {
    // The entry ends before the next grid point, so it yields no frame; n stays as it is and tells
    // the caller how far the grid still reaches beyond it.
    if (n <= 0)
        return true;
    // Rounded up to whole frames: 25 samples at downsampling 10 give 3 frames and leave n at -5.
    // The next entry then starts 5 samples in.
    uint64_t const d = (static_cast<uint64_t>(n) + m_downsampling - 1) / m_downsampling;
    if (m_pending + m_outputs + d > m_capacity) {
        Report(L"CFueGroeRecorder::fill_wavedata_cv_item(): Wave buffer overflow. Recording aborted\n",
               PrWin::CatDebugging);
        return false;
    }
    size_t const channels = m_channels.size();
    for (uint64_t j = 0; j < d; ++j)
        m_wave[(m_pending + m_outputs + j) * channels + c] = value;
    m_outputs += static_cast<unsigned>(d);
    n -= static_cast<int64_t>(m_downsampling) * static_cast<int64_t>(d);
    return true;
}

bool CFueGroeRecorder::FillValueList(Channel const& channel, unsigned c, unsigned& position) {
    CDzPulsListe const* list = m_source->List(channel.signal);
    if (list == nullptr) {
        CString text;
        text.Format(L"CFueGroeRecorder::fill_wavedata_cv_list(): Can't find signal '%d'. Recording aborted\n",
                    channel.signal);
        Report(text, PrWin::CatDebugging);
        return false;
    }
    // Takes n by value, lets FillItem reduce it and turns what is left into the new position: an
    // entry of 3 samples met at position 5 gives n = -2, no frame and position 2.
    auto const hold = [&](int64_t n, float value) {
        if (!FillItem(c, n, value))
            return false;
        position = static_cast<unsigned>(-n);
        return true;
    };
    // An empty list is recorded as zeros over the whole block, so this channel keeps step with the
    // others.
    if (list->size() == 0)
        return hold(static_cast<int64_t>(m_blockLength) - position, 0.0f);
    bool const speed = list->IsRealSpeedList();
    for (unsigned i = 0; i < list->size(); ++i) {
        PulsEntry const& e = list->entry(i);
        // Speed lists are recorded as PulsSpeed times 60, so 25 becomes 1500; other lists give
        // their entry value as it is.
        float const value = speed ? list->PulsSpeed(i) * 60.0f : e.Value();
        if (!hold(static_cast<int64_t>(e.NrSamples()) - position, value))
            return false;
    }
    return true;
}

bool CFueGroeRecorder::FillSignal(CSignalBase const& signal, Channel const& channel, unsigned c, unsigned& position) {
    // The acquisition's raw cells hold the float samples' bits.
    float const* samples = nullptr;
    size_t count = 0;
    if (auto const* typed = dynamic_cast<CTypedSignal<float> const*>(&signal)) {
        samples = typed->begin();
        count = typed->samples();
    } else if (auto const* cells = dynamic_cast<CTypedSignal<uint32_t> const*>(&signal)) {
        samples = reinterpret_cast<float const*>(cells->begin());
        count = cells->samples();
    }
    int const index = signal.FindAppSigId(channel.signal);
    unsigned const stride = signal.description().YDims();
    // The samples are interleaved, so the whole block needs block length times stride of them, and
    // the index picks the channel within a frame.
    if (samples == nullptr || index < 0 || count < static_cast<size_t>(m_blockLength) * stride) {
        CString text;
        text.Format(L"CFueGroeRecorder::fill_wavedata_signal(): Can't find signal '%d'. Recording aborted\n",
                    channel.signal);
        Report(text, PrWin::CatDebugging);
        return false;
    }
    float const* x = samples + index;
    size_t const channels = m_channels.size();
    unsigned p = position;
    unsigned const w = m_downsampling;
    while (p < m_blockLength) {
        // A window that would reach past the block ends at the block's end instead, overlapping
        // the one before it.
        unsigned const start = p + w <= m_blockLength ? p : (m_blockLength > w ? m_blockLength - w : 0u);
        unsigned const n = std::min(w, m_blockLength - start);
        float const* v = x + static_cast<size_t>(start) * stride;
        float value = 0.0f;
        if (channel.kind == CValueContainer::Mean)
            value = DVL::VectorMean(v, n, stride);
        else if (channel.kind == CValueContainer::Rms)
            value = DVL::VectorRMS(v, n, stride);
        else
            value = DVL::VectorAbsMax(v, n, stride);
        m_wave[(m_pending + m_outputs) * channels + c] = value;
        ++m_outputs;
        p += w;
    }
    // The grid itself is not moved by the shifted window: p ends at 1030, so the next block starts
    // at 6, the same carry that FillItem gives for a list of 1024 samples.
    position = p - m_blockLength;
    return true;
}

bool CFueGroeRecorder::WriteBlock(CSignalBase const& signal) {
    // Counts the frames waiting in the buffer as well as those written, so cue points fall on the
    // first frame of this block.
    m_cuePosition = m_written;
    AddCuePoints();
    unsigned position = 0;
    unsigned produced = 0;
    for (size_t c = 0; c < m_channels.size(); ++c) {
        Channel const& channel = m_channels[c];
        // Each channel starts from the same carry. The counts of the last channel are then used
        // for all, so the channels must cover the same number of samples.
        position = m_carry;
        m_outputs = 0;
        bool const ok = channel.kind == CValueContainer::ValueList
                            ? FillValueList(channel, static_cast<unsigned>(c), position)
                            : FillSignal(signal, channel, static_cast<unsigned>(c), position);
        if (!ok)
            return false;
        produced = m_outputs;
    }
    m_carry = position;
    m_pending += produced;
    m_written += produced;
    if (m_pending < m_blockLength)
        return true;
    // Computed before Flush, which sets m_pending back to 0.
    unsigned const bytes = m_pending * static_cast<unsigned>(m_channels.size()) * 4u;
    Flush();
    // The file machine compares nothing on its own here; its answer to the bytes reported becomes
    // the result of the block.
    return m_machine->wrote(bytes);
}

void CFueGroeRecorder::Flush() {
    if (m_pending == 0)
        return;
    unsigned const channels = static_cast<unsigned>(m_channels.size());
    // The gain is applied in place just before writing, so each frame is scaled once. A gain of 0
    // leaves the channel unscaled rather than silencing it.
    for (unsigned c = 0; c < channels; ++c)
        if (m_channels[c].gain != 0.0f)
            DVL::MulFloatIp(m_wave.data() + c, m_pending, channels, m_channels[c].gain);
    Write(m_wave.data(), static_cast<unsigned long>(m_pending) * channels * 4u);
    m_pending = 0;
}

bool CFueGroeRecorder::Stop() {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // Without a running recording there is nothing to finish, so repeated calls do no harm and
    // return true.
    if (!m_recording)
        return true;
    // Writes the frames that have not yet filled a block length; they would be lost once the file
    // is closed.
    Flush();
    CString const overridden = McOverridenPlatformName();
    CString bench = overridden;
    if (overridden.IsEmpty()) {
        SetMetaTestProc(CString());
        bench = McGetPlatformName();
    } else {
        SetMetaTestProc(overridden);
    }
    // The metadata must be set before Close, while the file is still open.
    SetMetaBasics(McGetType(), McGetSerial(), bench);
    Close(false);
    m_recording = false;
    m_active = m_source->Settings().active;
    CString const old = m_fileName;
    CString serial = McGetSerial();
    m_settings.serial = serial;
    // Settings are read afresh and only the serial is replaced, as with the counter in
    // PrepareRecording.
    SRecordSettings committed = m_source->Settings();
    committed.serial = serial;
    m_source->CommitSettings(committed);
    // Goes through RecordingPart as at the start, so an unchanged serial produces the same name
    // and no renaming.
    CString cleaned = varnock::RecordingPart(serial);
    m_machine->serial(cleaned);
    m_machine->build_name();
    CString const renamed = varnock::WholeName(m_machine->name());
    if (renamed == old)
        return true;
    // Done after Close, since Windows generally refuses to rename a file that is held open. On
    // failure the recording remains under its old name, and m_fileName still says so.
    if (!MoveFile(old.GetString(), renamed.GetString())) {
        Report(L"CFueGroeRecorder::StopRecording(): Couldn't rename file '" + old + L"' to '" + renamed + L"'\n",
               PrWin::CatInternal);
        return false;
    }
    m_fileName = renamed;
    return true;
}
