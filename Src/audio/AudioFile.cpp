/*
 * Writes and reads WAVE files with their metadata as chunks inside one RIFF chunk. Recording runs
 * through OpenForRecord, WriteFormatHeader, Write and Close, which adds the side chunks behind the
 * samples and ends the RIFF chunk. Opening for playback checks the format, loads the metadata and
 * leaves the file at the first sample. From then on m_currentPos counts bytes from m_dataStart,
 * and reading and winding keep it within m_dataSize. m_mode and m_open decide which calls are
 * accepted.
 */
#include "audio/AudioFile.h"
#include "audio/atfx/AudiofileAtfxExporter.h"
#include "audio/WaveChunkIds.h"

#include "audio/SondrelStrings.h"

#include "Bellcove/PrWin.h"
#include "file-services/FileErrors.h"

#include "platform/core/ByteOrder.h"
#include "platform/core/CodePage.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <string>

using AudioFile::CAudioChannelProps;
namespace chunk_id = AudioFile::chunk_id;
using AudioFile::RiffChunk;
using platform::le::LeReader;
using platform::le::LeWriter;

IMPLEMENT_DYNAMIC(CAudioFile, CObject)

namespace {

// The size of an extensible 'fmt ' body: 18 bytes of common fields and 22 of extension.
constexpr uint32_t kWaveFmtLimit = 40;
// More samples than any data chunk holds, small enough that a byte offset of them fits 64 bits.
constexpr double kWindSampleLimit = 1099511627776.0;
// Side chunks are read whole; none of ours comes near this.
constexpr uint32_t kWaveSideChunkLimit = 64u * 1024u * 1024u;

// Stays null in a program that registers no windows; the dialog calls then do nothing. The pointer
// is not owned here, so the registered object must outlive its use.
std::atomic<sondrel::AudioFileWindows*> g_audioFileWindows{nullptr};

}  // namespace

namespace sondrel {

void RegisterAudioFileWindows(AudioFileWindows* windows) { g_audioFileWindows = windows; }

AudioFileWindows* GetAudioFileWindows() { return g_audioFileWindows.load(); }

}  // namespace sondrel

void CAudioFile::ShowInfoBox() const {
    if (sondrel::AudioFileWindows* windows = sondrel::GetAudioFileWindows())
        windows->ShowInfoBox(*this);
}

// False covers both a missing window registration and a false answer from the dialog.
bool CAudioFile::ShowEditMetadata() {
    sondrel::AudioFileWindows* windows = sondrel::GetAudioFileWindows();
    return windows != nullptr && windows->ShowEditMetadata(*this);
}

// The format is cleared first because ResetChannelProps takes the channel count from it; with zero
// channels no properties are set up yet.
CAudioFile::CAudioFile() : m_cuePool(16), m_appSigPool(16), m_canDecoders(16) {
    m_format = WAVEFORMATEX();
    ResetChannelProps();
    SetStandardChannelProps();
}

// A recording still open is finished here, so its side chunks are written and its chunks ended.
CAudioFile::~CAudioFile() { Close(false); }

// ---- Format ----

void CAudioFile::SetWaveFormatInt(unsigned short channels, unsigned rate, unsigned short bytesPerSample) {
    // Two channels at 48000 Hz with 3 bytes per sample give 24 bits, frames of 6 bytes and 288000
    // bytes per second. ResetChannelProps comes last because it derives the data type from these
    // fields; names and other channel settings must be applied afterwards.
    m_format.wFormatTag = WAVE_FORMAT_PCM;
    m_format.nChannels = channels;
    m_format.nSamplesPerSec = rate;
    m_format.wBitsPerSample = uint16_t(8 * bytesPerSample);
    m_format.nAvgBytesPerSec = rate * channels * bytesPerSample;
    m_format.nBlockAlign = uint16_t(channels * bytesPerSample);
    m_format.cbSize = 0;
    m_dataFormat = 1;
    m_extensible = false;
    m_interval = rate != 0 ? float(1.0 / rate) : 0.0f;
    ResetChannelProps();
}

// Samples are 4-byte floats, so stereo frames have 8 bytes. Like the integer variant, this
// discards the channel properties set before.
void CAudioFile::SetWaveFormatFloat(unsigned short channels, unsigned rate) {
    m_format.wFormatTag = WAVE_FORMAT_IEEE_FLOAT;
    m_format.nChannels = channels;
    m_format.nSamplesPerSec = rate;
    m_format.wBitsPerSample = 32;
    m_format.nAvgBytesPerSec = rate * channels * 4;
    m_format.nBlockAlign = uint16_t(channels * 4);
    m_format.cbSize = 0;
    m_dataFormat = 3;
    m_extensible = false;
    m_interval = rate != 0 ? float(1.0 / rate) : 0.0f;
    ResetChannelProps();
}

// Keeps the channel properties, unlike the two format setters; frame size and sample width do not
// depend on the rate.
void CAudioFile::ChangeSampleRate(unsigned rate) {
    m_format.nSamplesPerSec = rate;
    m_format.nAvgBytesPerSec = rate * m_format.nChannels * (m_format.wBitsPerSample / 8);
    m_interval = rate != 0 ? float(1.0 / rate) : 0.0f;
}

bool CAudioFile::Kompatibel(CAudioFile const& other) const {
    return NumChannels() == other.NumChannels() && Abtastrate() == other.Abtastrate() &&
           BitsPerSample() == other.BitsPerSample() && DataFormat() == other.DataFormat();
}

void CAudioFile::ResetChannelProps() {
    unsigned const channels = m_format.nChannels;
    // The vector is not shrunk when there are fewer channels, so m_numChannelProps, not its size,
    // tells how many entries are valid.
    if (m_channelProps.size() < channels)
        m_channelProps.assign(channels, CAudioChannelProps());
    // The default 2 is the value IsFloatChannel tests for. The choice goes by m_dataFormat, not by
    // the format tag, so an extensible file with 24-bit integers also gets 11.
    int dataType = 2;
    if (m_dataFormat == 1 && m_format.wBitsPerSample == 32)
        dataType = 1;
    else if (m_dataFormat == 1 && m_format.wBitsPerSample == 16)
        dataType = 5;
    else if (m_dataFormat == 1 && m_format.wBitsPerSample == 24)
        dataType = 11;
    for (unsigned i = 0; i < channels; ++i) {
        m_channelProps[i].Reset();
        m_channelProps[i].m_dataType = dataType;
    }
    m_numChannelProps = channels;
    for (auto& column : m_sst)
        column.clear();
}

// Needs the entries made by ResetChannelProps. Stereo channels get the names for left and right
// and keep their signal ids; with any other count, channels are numbered from 1 in both name and
// id.
void CAudioFile::SetStandardChannelProps() {
    unsigned const channels = m_format.nChannels;
    if (channels == 2) {
        m_channelProps[0].m_name = SondrelLoadString(sondrel_text::Left);
        m_channelProps[1].m_name = SondrelLoadString(sondrel_text::Right);
        return;
    }
    CString const channel = SondrelLoadString(sondrel_text::Channel);
    for (unsigned i = 0; i < channels && i < m_channelProps.size(); ++i) {
        m_channelProps[i].m_name.Format(L"%s %u", channel.GetString(), i + 1);
        m_channelProps[i].m_signalId = int(i + 1);
    }
}

// ---- Recording ----

bool CAudioFile::OpenForRecord(CString const& name) {
    // After success the file holds just the RIFF header; WriteFormatHeader must follow before
    // samples are written. The mode is set before opening and taken back on failure.
    m_fileName = name;
    if (name.IsEmpty())
        return false;
    m_mode = modeRecording;
    int code = 0;
    CString reason;
    if (OpenForWrite(code, reason))
        return true;
    CString text;
    if (code == 2)
        SondrelFormatString(text, sondrel_text::WriteFormatError, name.GetString());
    else
        text = FileIO::FormatFileErrorMessage(FileIO::CFileErrorText::CreateError, name.GetString(), false);
    AfxMessageBox(text, MB_OK | MB_ICONERROR);
    m_mode = modeClosed;
    return false;
}

// Code 1 means that the file could not be created, code 2 that its header could not be written;
// OpenForRecord picks its message by them.
bool CAudioFile::OpenForWrite(int& code, CString& text) {
    if (!m_riff.Create(m_fileName.GetString())) {
        code = 1;
        text.Format(L"Cannot open %s for write access.", m_fileName.GetString());
        return false;
    }
    m_riffChunk = m_riff.BeginChunk(chunk_id::Riff, chunk_id::Wave);
    // "RIFF", the 4-byte size and "WAVE" take 12 bytes, so any other position means that the
    // header was not written completely.
    if (m_riff.Position() != 12) {
        m_riff.Close();
        code = 2;
        text.Format(L"Cannot create WAVE format chunk in %s.", m_fileName.GetString());
        return false;
    }
    m_open = true;
    return true;
}

bool CAudioFile::WriteFormatHeader() {
    if (!m_open || m_mode != modeRecording)
        return false;
    // The body comes to 18 bytes, the last two being an extension size of zero.
    std::vector<uint8_t> body;
    LeWriter out(body);
    // The common form has no room for a sub-format: an extensible format is written by its data format.
    out.U16(m_format.wFormatTag == WAVE_FORMAT_EXTENSIBLE ? uint16_t(m_dataFormat) : m_format.wFormatTag);
    out.U16(m_format.nChannels);
    out.U32(m_format.nSamplesPerSec);
    out.U32(m_format.nAvgBytesPerSec);
    out.U16(m_format.nBlockAlign);
    out.U16(m_format.wBitsPerSample);
    out.U16(0);
    bool ok = m_riff.WriteChunk(chunk_id::Fmt, body);
    if (ok) {
        // The data chunk stays open from here until FinishWrite ends it, when its size is known.
        // The position check catches a chunk header that was not written.
        m_dataChunk = m_riff.BeginChunk(chunk_id::Data);
        ok = m_riff.Position() == m_dataChunk.bodyPos;
    }
    if (!ok) {
        CloseHandle();
        return false;
    }
    m_dataStart = m_dataChunk.bodyPos;
    m_dataSize = 0;
    m_currentPos = 0;
    m_mode = modeRecording;
    return true;
}

// Returns -1 when not recording and 0 when the write fails. Bytes go to the file unconverted, so
// the caller supplies them interleaved and in the file's sample format.
int CAudioFile::Write(void const* data, unsigned long bytes) {
    if (!m_open || m_mode != modeRecording)
        return -1;
    bool const ok = m_riff.Write(data, bytes);
    m_currentPos += unsigned(bytes);
    return ok ? int(bytes) : 0;
}

// Counts in frames but converts nothing: with 8-byte frames, 100 frames are 800 bytes taken as
// they stand, and 100 is returned.
int CAudioFile::WriteSC(float const* data, unsigned long frames) {
    if (!m_open || m_mode != modeRecording)
        return -1;
    unsigned const frame = FrameBytes();
    if (frame == 0)
        return 0;
    int const written = Write(data, frames * frame);
    return written < 0 ? written : int(unsigned(written) / frame);
}

// With `unfinished` set, a recording is closed without ending its chunks or writing any metadata.
void CAudioFile::Close(bool unfinished) {
    if (!m_open)
        return;
    if (m_mode == modeRecording && !unfinished)
        FinishWrite();
    CloseHandle();
}

void CAudioFile::CloseHandle() {
    m_riff.Close();
    m_open = false;
}

void CAudioFile::FinishWrite() {
    if (m_mode != modeRecording)
        return;
    // The data chunk has to end before the side chunks can follow it, and the RIFF chunk ends last
    // because it encloses them all.
    m_riff.EndChunk(m_dataChunk);
    m_dataSize = m_dataChunk.size;
    InfoChunkSchreiben();
    ChannelPropsSchreiben();
    CuePointListeSchreiben();
    CanDecoderInfosSchreiben();
    Id3ChunkSchreiben();
    m_riff.EndChunk(m_riffChunk);
    // Length in milliseconds, rounded: 288000 bytes at 192000 bytes per second give 1500.
    if (m_format.nAvgBytesPerSec != 0)
        m_audioLength = unsigned(m_dataSize * 1000.0 / m_format.nAvgBytesPerSec + 0.5);
    // Leaving the recording mode keeps a second call from writing the side chunks again.
    m_mode = modeClosed;
}

// ---- Reading ----

bool CAudioFile::OpenForPlayback(CString const& name, unsigned long flags) {
    // The flags choose how a failure is reported and whether the file is opened exclusively; the
    // return value does not depend on the reporting. On failure the mode goes back to closed.
    m_fileName = name;
    if (!Exists(name)) {
        CString const text =
            FileIO::FormatFileErrorMessage(FileIO::CFileErrorText::NotExistError, name.GetString(), false);
        if ((flags & openReportBox) != 0)
            AfxMessageBox(text, MB_OK | MB_ICONERROR);
        if ((flags & openReportOutput) != 0)
            PrWin::Output(PrWin::CatDebugging, L"%s\n", text.GetString());
        return false;
    }
    m_mode = modeReading;
    int code = 0;
    CString reason;
    if (OpenForRead(code, reason, (flags & openExclusive) != 0))
        return true;
    m_mode = modeClosed;
    ReportOpenFailure(flags, code, reason);
    return false;
}

// Either report flag sends the detailed reason to the output window, but the message box appears
// for openReportBox alone and shows the general text for the code.
void CAudioFile::ReportOpenFailure(unsigned long flags, int code, CString const& reason) const {
    if ((flags & (openReportBox | openReportOutput)) != 0)
        PrWin::Output(PrWin::CatDebugging, L"%s\n", reason.GetString());
    if ((flags & openReportBox) == 0)
        return;
    CString text;
    switch (code) {
    case 1:
        text = FileIO::FormatFileErrorMessage(FileIO::CFileErrorText::NotExistError, m_fileName.GetString(), false);
        break;
    case 2: SondrelFormatString(text, sondrel_text::NotWaveFile, m_fileName.GetString()); break;
    case 3:
    case 4:
    case 5: SondrelFormatString(text, sondrel_text::FormatError, m_fileName.GetString()); break;
    default:
        text = FileIO::FormatFileErrorMessage(FileIO::CFileErrorText::OpenError, m_fileName.GetString(), false);
        break;
    }
    AfxMessageBox(text, MB_OK | MB_ICONERROR);
}

// Format, metadata and data position stay in the object after closing, so ReopenForPlayback can go
// on from them without parsing again.
bool CAudioFile::OpenGetInfos(CString const& name, unsigned long flags) {
    if (!OpenForPlayback(name, flags))
        return false;
    Close(false);
    return true;
}

// Codes: 1 cannot open, 2 not a WAVE file, 3 broken structure, 4 unknown data format, 5 empty RIFF
// or data chunk. m_open is set at the very end, so a failure leaves the object closed, though
// fields read up to then keep their new values.
bool CAudioFile::OpenForRead(int& code, CString& text, bool exclusive) {
    wchar_t const* const path = m_fileName.GetString();
    auto fail = [&](int failure, wchar_t const* format) {
        m_riff.Close();
        code = failure;
        text.Format(format, path);
        return false;
    };
    if (!m_riff.OpenRead(path, exclusive)) {
        code = 1;
        text.Format(exclusive ? L"Cannot open / read %s. (Sharing violation?)" : L"Cannot open / read %s.", path);
        return false;
    }
    uint64_t const fileEnd = m_riff.Length();
    if (!m_riff.FindChunk(chunk_id::Riff, 0, 8, m_riffChunk, chunk_id::Wave))
        return fail(2, L"%s is not a wave file (no 'WAVE' RIFF chunk).");
    if (m_riffChunk.size == 0)
        return fail(5, L"%s is not a valid wave file (probably not closed properly during recording).");
    m_searchStart = m_riffChunk.bodyPos;
    // A RIFF size reaching past the end of the file is cut to the file length, so the chunk
    // searches below stay within the file.
    uint64_t const riffEnd = std::min(m_riffChunk.bodyEnd, fileEnd);

    RiffChunk fmt;
    if (!m_riff.FindChunk(chunk_id::Fmt, m_searchStart, riffEnd, fmt))
        return fail(3, L"%s is not a valid wave file (no WAVE 'fmt_' chunk).");
    std::vector<uint8_t> const body = m_riff.ReadBody(fmt, kWaveFmtLimit);
    // Compares with what the chunk promises, up to 40 bytes, so a plain 16-byte PCM body is
    // accepted while a truncated one is not.
    if (body.size() < std::min(fmt.size, kWaveFmtLimit))
        return fail(3, L"%s is not a valid wave file ('fmt_' chunk incomplete).");
    // Fields that a short body lacks read as zero: after 16 bytes both cbSize and the extension
    // are 0.
    uint8_t buffer[kWaveFmtLimit] = {};
    if (!body.empty())
        std::memcpy(buffer, body.data(), body.size());
    LeReader in(buffer, sizeof buffer);
    m_format.wFormatTag = in.U16();
    m_format.nChannels = in.U16();
    m_format.nSamplesPerSec = in.U32();
    m_format.nAvgBytesPerSec = in.U32();
    m_format.nBlockAlign = in.U16();
    m_format.wBitsPerSample = in.U16();
    m_format.cbSize = in.U16();
    in.Bytes(m_extension, sizeof m_extension);
    m_dataFormat = m_format.wFormatTag;
    m_extensible = false;
    if (m_format.wFormatTag == WAVE_FORMAT_EXTENSIBLE) {
        m_extensible = true;
        // The extension opens with 2 bytes of valid bits and 4 of channel mask; at offset 6 begins
        // the sub-format GUID, whose first two bytes carry the real format code, 1 for PCM or 3
        // for float.
        m_dataFormat = platform::le::GetU16(m_extension + 6);
    } else if (m_format.wFormatTag != WAVE_FORMAT_PCM && m_format.wFormatTag != WAVE_FORMAT_IEEE_FLOAT) {
        m_riff.Close();
        code = 4;
        text.Format(L"Cannot decode %s (data format %u).", path, unsigned(m_format.wFormatTag));
        return false;
    }
    // The rate is a divisor just below, so zero must be turned away here.
    if (m_format.nSamplesPerSec == 0 || m_format.wBitsPerSample == 0)
        return fail(3, L"%s is not a valid wave file (sampling rate is zero).");
    // Frames are sized from the channels and the sample width; a file without either has none.
    if (m_format.nChannels == 0 || m_format.wBitsPerSample < 8)
        return fail(3, L"%s is not a valid wave file ('fmt_' chunk incomplete).");
    m_interval = float(1.0 / m_format.nSamplesPerSec);

    ClearMetadata();
    RiffChunk info;
    if (m_riff.FindChunk(chunk_id::List, fmt.NextPos(), riffEnd, info, chunk_id::Info))
        InfoChunkLesen(info);
    m_brenloMetadata = m_copyright == L"Brenlo GmbH";

    RiffChunk brnl;
    bool const haveList = m_riff.FindChunk(chunk_id::List, m_searchStart, riffEnd, brnl, chunk_id::Brnl);
    // Without a usable list the channels get default properties. The alternative source is
    // consulted only when the list is missing altogether, not when it is unreadable, and after the
    // defaults are in place.
    if (!haveList || !ChannelPropsLesen(brnl)) {
        ResetChannelProps();
        SetStandardChannelProps();
        if (!haveList)
            ChannelPropsLesenBksv(riffEnd);
    }

    // Cleared even when the file has no such chunk, so cue points of a file opened earlier do not
    // remain; the decoder records are reset for the same reason.
    ClearCuePointList();
    RiffChunk side;
    if (m_riff.FindChunk(chunk_id::ZoCP, m_searchStart, riffEnd, side))
        CuePointListeLesen(m_riff.ReadBody(side, kWaveSideChunkLimit));
    ResetCanDecoderInfos();
    if (m_riff.FindChunk(chunk_id::DcaN, m_searchStart, riffEnd, side))
        CanDecoderInfosLesen(m_riff.ReadBody(side, kWaveSideChunkLimit));

    if (!m_riff.FindChunk(chunk_id::Data, m_searchStart, riffEnd, m_dataChunk))
        return fail(3, L"%s is not a valid wave file ('data' chunk not found or invalid).");
    // Samples beyond the end of the file are not there to be read.
    if (m_dataChunk.bodyEnd > fileEnd)
        return fail(3, L"%s is not a valid wave file ('data' chunk not found or invalid).");
    m_dataStart = m_dataChunk.bodyPos;
    m_dataSize = m_dataChunk.size;
    if (m_dataSize == 0)
        return fail(5, L"%s is not a valid wave file (length of 'data' chunk is 0).");
    m_audioLength = m_format.nAvgBytesPerSec != 0 ? unsigned(m_dataSize * 1000.0 / m_format.nAvgBytesPerSec + 0.5) : 0;
    m_currentPos = 0;
    if (!m_riff.Seek(m_dataStart))
        return fail(3, L"%s is not a valid wave file ('data' chunk not found or invalid).");
    m_open = true;
    return true;
}

// Relies on the format, data start and size kept from an earlier opening or a finished recording,
// so the file must not have changed since. If the file is already open, the position stays and the
// result tells whether it is open for reading.
bool CAudioFile::ReopenForPlayback() {
    if (m_open)
        return m_mode == modeReading;
    m_mode = modeReading;
    if (!m_riff.OpenRead(m_fileName.GetString(), false) || !m_riff.Seek(m_dataStart)) {
        m_riff.Close();
        m_mode = modeClosed;
        return false;
    }
    m_currentPos = 0;
    m_open = true;
    return true;
}

int CAudioFile::Read(char* buffer, unsigned bytes) const {
    if (!m_open || m_mode != modeReading)
        return -1;
    // Limits the read to the data chunk, so that chunks behind it are not delivered as samples. At
    // the end this gives 0, which callers can tell from the error value -1.
    unsigned const left = m_currentPos < m_dataSize ? m_dataSize - m_currentPos : 0;
    unsigned const wanted = std::min(bytes, left);
    if (wanted == 0)
        return 0;
    long const got = m_riff.Read(buffer, wanted);
    if (got < 0)
        return -1;
    m_currentPos += unsigned(got);
    return int(got);
}

// Delivers the file's bytes unconverted despite the float pointer, so the buffer must hold frames
// times the frame size. An incomplete last frame is not counted: 30 bytes in 8-byte frames return
// 3.
int CAudioFile::ReadSC(float* buffer, unsigned frames) const {
    unsigned const frame = FrameBytes();
    if (frame == 0)
        return (!m_open || m_mode != modeReading) ? -1 : 0;
    int const got = Read(reinterpret_cast<char*>(buffer), frames * frame);
    return got < 0 ? got : int(unsigned(got) / frame);
}

bool CAudioFile::Rewind() const {
    if (!m_open || !m_riff.Seek(m_dataStart))
        return false;
    m_currentPos = 0;
    return true;
}

bool CAudioFile::WindToSeconds(double seconds, bool absolute, bool blockAligned) {
    if (!m_open)
        return false;
    // Converting NaN or an infinity to an integer is undefined, so such a time is refused and the
    // position kept.
    if (!std::isfinite(seconds)) {
        PrWin::Output(PrWin::CatInternal, L"%s: no position at %g s; the position stays\n", m_fileName.GetString(),
                      seconds);
        return false;
    }
    // Far beyond either end of any file: the position is clamped below.
    double const sample = std::clamp(double(m_format.nSamplesPerSec) * seconds, -kWindSampleLimit, kWindSampleLimit);
    return WindToSample(int64_t(sample), absolute, blockAligned);
}

bool CAudioFile::WindToSample(int64_t sample, bool absolute, bool blockAligned) {
    if (!m_open)
        return false;
    // Keeps the byte offset within 64 bits; the offset is clamped to the data below.
    sample = std::clamp<int64_t>(sample, -int64_t(kWindSampleLimit), int64_t(kWindSampleLimit));
    // Rounds towards zero to whole blocks: with blocks of 1024, sample 3000 becomes 2048. This
    // happens before the current position is added, so a relative wind has its distance aligned,
    // not its target.
    if (blockAligned && m_srcBlocklen != 0)
        sample = sample / int64_t(m_srcBlocklen) * int64_t(m_srcBlocklen);
    int64_t offset = sample * int64_t(FrameBytes());
    if (!absolute)
        offset += m_currentPos;
    // Winding too far ends at the start or the end of the data and is no error; at the end Read
    // then returns 0.
    offset = std::clamp<int64_t>(offset, 0, m_dataSize);
    m_currentPos = unsigned(offset);
    return m_riff.Seek(m_dataStart + uint64_t(offset));
}

// ---- Sizes and times ----

unsigned long CAudioFile::NumSamplesPerChannel() const {
    // An incomplete frame at the end of the data is not counted, and a format without a frame size
    // gives 0.
    unsigned const frame = FrameBytes();
    return frame != 0 ? m_dataSize / frame : 0;
}

unsigned CAudioFile::CurrentSamplePos() const {
    unsigned const frame = FrameBytes();
    return frame != 0 ? m_currentPos / frame : 0;
}

unsigned long CAudioFile::CurrentPosition() const {
    if (!m_open)
        return 0;
    // Taken from the file position rather than m_currentPos. The result is in milliseconds: 72000
    // whole frames at 48000 Hz give 1500.
    uint64_t const pos = m_riff.Position();
    unsigned const frame = FrameBytes();
    if (pos <= m_dataStart || frame == 0 || m_format.nSamplesPerSec == 0)
        return 0;
    return (unsigned long)((pos - m_dataStart) / frame * 1000 / m_format.nSamplesPerSec);
}

unsigned CAudioFile::SampleTime(unsigned sample) const {
    if (m_format.nSamplesPerSec == 0)
        return 0;
    // The product is formed in 64 bits because sample numbers above 4294967 times 1000 no longer
    // fit 32.
    return unsigned(uint64_t(sample) * 1000 / m_format.nSamplesPerSec);
}

// Fractions of a sample are cut off: 0.5 s at 44100 Hz is sample 22050. Negative times give 0.
unsigned CAudioFile::TimeToSample(float seconds, bool clamp) const {
    if (seconds < 0.0f)
        return 0;
    double const sample = double(m_format.nSamplesPerSec) * seconds;
    // A value too large for unsigned must not be converted, as the result would be undefined, so
    // it is held at the largest one.
    unsigned result = sample >= 4294967295.0 ? 0xFFFFFFFFu : unsigned(sample);
    if (clamp)
        result = unsigned(std::min<unsigned long>(result, AudioLengthSamples()));
    return result;
}

// ---- File operations ----

bool CAudioFile::Exists(CString const& name) {
    if (name.IsEmpty())
        return false;
    // A directory of that name does not count as a file, and neither does a path whose attributes
    // cannot be read.
    DWORD const attributes = GetFileAttributesW(name.GetString());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool CAudioFile::Delete(CString const& name) {
    if (name.IsEmpty())
        return false;
    return DeleteFileW(name.GetString()) != FALSE;
}

bool CAudioFile::Delete() {
    // The handle is closed first because an open file can keep Windows from deleting it; a
    // recording in progress is finished before it is removed.
    Close(false);
    return Delete(m_fileName);
}

// An existing file of the new name is replaced. The stored name changes only after the move
// succeeded, so it keeps naming the real file. Without the copy flag, Windows does not move a file
// to another volume.
bool CAudioFile::Rename(CString const& newName) {
    if (!MoveFileExW(m_fileName.GetString(), newName.GetString(), MOVEFILE_REPLACE_EXISTING))
        return false;
    m_fileName = newName;
    return true;
}

bool CAudioFile::Rename(wchar_t const* oldName, wchar_t const* newName) {
    // The result is the constant true; a failure can show only as an exception, as MFC throws one
    // from CFile::Rename.
    CFile::Rename(oldName, newName);
    return true;
}

// The lowest byte comes first, as in the file: 0x46464952 gives "RIFF". `out` needs room for five
// characters, including the terminating zero.
void CAudioFile::Int2FourCC(unsigned long id, char* out) {
    for (int i = 0; i < 4; ++i)
        out[i] = char((id >> (8 * i)) & 0xFF);
    out[4] = '\0';
}

bool CAudioFile::GenerateAtfxFile() {
    CAudiofileAtfxExporter exporter(Testbench(), Subject());
    return exporter.Export(*this, nullptr);
}
