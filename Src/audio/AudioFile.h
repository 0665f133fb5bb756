/*
 * Keeps one measurement file and its side data in a single object, with one current position that
 * recording, reading and winding refer to. A caller picks a mode by opening, moves samples as raw
 * bytes or as float frames, and closes again. Format getters work on the stored wave header plus a
 * few values held beside it, so these have to stay in step. Metadata, channels, cue points,
 * signals and decoders live in memory, and protected helpers turn them from and into chunks.
 * Dialogs are reached through a registered interface, which keeps window code out of the file
 * class.
 */
#pragma once
// The WAV measurement file: a RIFF/WAVE file with chunks of its own for channel properties,
// cue points, application signals, CAN decoders and test metadata. CAudioFile records such files,
// reads them, winds through their samples and keeps every side record of one file.

#include "audio/AudioChannelProps.h"
#include "audio/RiffFile.h"

#include "Fundrel/IdNameDoubleMap.h"

#include "platform/core/CString.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/core/WaveFormat.h"

#include <cstdint>
#include <list>
#include <memory>
#include <vector>
#include "audio/SondrelExport.h"

// Needed ahead of the interface below, which takes the file by reference before the class is
// defined.
class CAudioFile;
struct AudioFileDialogAccess;

namespace sondrel {

// The file's information and metadata dialogs, filled by the window library while it is loaded.
// Main thread only.
class SONDREL_EXPORT AudioFileWindows {
public:
    // Virtual, so that deleting an implementation through a pointer to this interface runs the
    // derived destructor.
    virtual ~AudioFileWindows() = default;
    virtual void ShowInfoBox(CAudioFile const& file) = 0;
    // The metadata list, modal; its changed flag.
    virtual bool ShowEditMetadata(CAudioFile& file) = 0;
};

// One pointer serves the whole process. It is passed raw, so the object behind it has to outlive
// its registration.
SONDREL_EXPORT void RegisterAudioFileWindows(AudioFileWindows* windows);
SONDREL_EXPORT AudioFileWindows* GetAudioFileWindows();

}  // namespace sondrel

class SONDREL_EXPORT CAudioFile : public CObject {
    // Run-time class information for IsKindOf and the like. It needs the matching
    // IMPLEMENT_DYNAMIC in exactly one source file and gives no creation by class name.
    DECLARE_DYNAMIC(CAudioFile)

public:
    // The method Mode() further down hides this name inside the class, so code that wants the type
    // has to write "enum Mode". Both m_mode and the method's result are plain int.
    enum Mode {
        modeClosed = 0,
        modeReading = 1,
        modeRecording = 2
    };
    // Flags of OpenForPlayback.
    enum : unsigned long {
        // Single bits, to be combined with or: output and box together make 1 | 2 = 3, and
        // exclusive access added to them makes 7.
        openReportOutput = 1,
        openReportBox = 2,
        openExclusive = 4
    };
    static constexpr uint16_t formatTagPcm = 1;
    static constexpr uint16_t formatTagFloat = 3;
    // An extensible header carries this tag in place of 1 or 3 and names the real sample type in
    // its extension. That is why the sample type and the extensible flag are two separate members.
    static constexpr uint16_t formatTagExtensible = 0xFFFE;

    CAudioFile();
    ~CAudioFile() override;
    // Copying is ruled out because the cue and signal lists hold plain pointers to records; a
    // member-wise copy would point into the other object's records.
    CAudioFile(CAudioFile const&) = delete;
    CAudioFile& operator=(CAudioFile const&) = delete;

    // Recording.
    bool OpenForRecord(CString const& name);
    bool WriteFormatHeader();
    int Write(void const* data, unsigned long bytes);
    // Counts frames of float samples, where Write counts bytes. In a 16-bit stereo file 100 frames
    // take 100 * 2 * 2 = 400 bytes of the data chunk.
    int WriteSC(float const* data, unsigned long frames);
    void Close(bool unfinished);

    // Reading and playback.
    bool OpenForPlayback(CString const& name, unsigned long flags);
    bool OpenGetInfos(CString const& name, unsigned long flags);
    bool ReopenForPlayback();
    // Const although it reads on: the RIFF file and the current position are mutable. Two users of
    // one object therefore share one position, even when both hold only const references.
    int Read(char* buffer, unsigned bytes) const;
    int ReadSC(float* buffer, unsigned frames) const;
    bool Rewind() const;
    bool WindToSeconds(double seconds, bool absolute, bool blockAligned);
    // The sample number is signed, so a move that is not absolute can also go backwards.
    bool WindToSample(int64_t sample, bool absolute, bool blockAligned);
    bool IsOpen() const { return m_open; }
    // Compares byte counts inside the sample data, not file offsets. An object without data is at
    // its end at once, since 0 >= 0.
    bool AtEndPosition() const { return m_currentPos >= m_dataSize; }
    int Mode() const { return m_mode; }

    // File operations.
    CString const& Filename() const { return m_fileName; }
    // Changes the stored name only; the file on disk and an open handle stay as they are. Rename
    // is the call that works on the disk.
    void SetFilename(CString const& name) { m_fileName = name; }
    static bool Exists(CString const& name);
    static bool Delete(CString const& name);
    bool Delete();
    bool Rename(CString const& newName);
    // Throws the file exception of the class library when the rename fails.
    static bool Rename(wchar_t const* oldName, wchar_t const* newName);

    // Format.
    void SetWaveFormatInt(unsigned short channels, unsigned rate, unsigned short bytesPerSample);
    void SetWaveFormatFloat(unsigned short channels, unsigned rate);
    void ChangeSampleRate(unsigned rate);
    // Gives write access to the stored header. Changes made through this pointer do not reach
    // m_dataFormat, m_extensible or m_interval, so a caller who alters the rate or tag here leaves
    // those at their old values.
    WAVEFORMATEX* WaveFormat() { return &m_format; }
    unsigned short NumChannels() const { return m_format.nChannels; }
    unsigned Abtastrate() const { return m_format.nSamplesPerSec; }
    unsigned short BitsPerSample() const { return m_format.wBitsPerSample; }
    // Whole bytes, rounded down: 24 bits give 3, but 12 bits give 1. RegularBytesPerSample tells
    // the two cases apart.
    unsigned short BytesPerSample() const { return uint16_t(m_format.wBitsPerSample / 8); }
    unsigned BytesPerSecond() const { return m_format.nAvgBytesPerSec; }
    unsigned DataFormat() const { return m_dataFormat; }
    bool IsExtensible() const { return m_extensible; }
    // Returns the time between two samples in seconds, not a frequency; at 44100 Hz that is about
    // 0.0000227. Abtastrate gives the rate in Hz.
    float Abtastfrequenz() const { return m_interval; }
    // The block length counts frames. With the initial 4096 and 16-bit stereo a block has 2 * 2 *
    // 4096 = 16384 bytes.
    unsigned BytesPerBlock() const { return unsigned(BytesPerSample()) * NumChannels() * m_srcBlocklen; }
    bool IsFloatFormat() const { return m_dataFormat == 3; }
    bool IsInt16Format() const { return m_dataFormat == 1 && BitsPerSample() == 16; }
    bool IsInt24Format() const { return m_dataFormat == 1 && BitsPerSample() == 24; }
    bool IsInt32Format() const { return m_dataFormat == 1 && BitsPerSample() == 32; }
    // PCM with 8 bits is not among the accepted widths, and float data fails here too because each
    // test asks for data format 1.
    bool IsUsableIntFormat() const { return IsInt16Format() || IsInt24Format() || IsInt32Format(); }
    // The integer division drops odd bits, so the product matches only for multiples of 8: 24 / 8
    // * 8 = 24 passes, 12 / 8 * 8 = 8 does not. Zero bits pass as well.
    bool RegularBytesPerSample() const { return (BitsPerSample() / 8) * 8 == BitsPerSample(); }
    bool IsMono() const { return NumChannels() == 1; }
    bool IsStereo() const { return NumChannels() == 2; }
    bool Kompatibel(CAudioFile const& other) const;
    void SetSrcBlocklen(unsigned blocklen) { m_srcBlocklen = blocklen; }
    unsigned OrigSrcBlocklen() const { return m_srcBlocklen; }

    // Sizes and times.
    unsigned DataSize() const { return m_dataSize; }
    long DataStartPos() const { return long(m_dataStart); }
    unsigned CurrentBytePos() const { return m_currentPos; }
    unsigned AudioLength() const { return m_audioLength; }
    unsigned long NumSamplesPerChannel() const;
    // Counts per channel, so a stereo file does not report twice the number.
    unsigned long AudioLengthSamples() const { return NumSamplesPerChannel(); }
    unsigned CurrentSamplePos() const;
    unsigned long CurrentPosition() const;
    unsigned SampleTime(unsigned sample) const;
    // A float holds whole numbers exactly up to 16777216, about 380 seconds at 44100 Hz. Later
    // sample numbers are rounded before the multiplication, so neighbours can share one time.
    float SampleTimeSeconds(unsigned sample) const { return float(sample) * m_interval; }
    unsigned TimeToSample(float seconds, bool clamp) const;

    // Metadata.
    CString const& Name() const { return m_name; }
    // Several getters are second names for one field: serial number and name, artist and type,
    // source and bench, genre and procedure, subject and measured modes. Setting a value under one
    // name changes what the other returns.
    CString const& SerialNr() const { return m_name; }
    CString const& Artist() const { return m_typeName; }
    CString const& TypeName() const { return m_typeName; }
    CString const& Source() const { return m_testBench; }
    CString const& Testbench() const { return m_testBench; }
    CString const& Genre() const { return m_testProcedure; }
    CString const& TestProcedure() const { return m_testProcedure; }
    CString const& Timestamp() const { return m_timestamp; }
    CString const& Comment() const { return m_comment; }
    CString const& Copyright() const { return m_copyright; }
    CString const& Software() const { return m_software; }
    CString const& Subject() const { return m_modesMeasured; }
    CString const& ModesMeasured() const { return m_modesMeasured; }
    int OrigNumResult() const { return m_resultCode; }
    int TimezoneInfo() const { return m_timezone; }
    bool BrenloMetadata() const { return m_brenloMetadata; }
    void SetMetaSerial(CString const& text) { m_name = text; }
    void SetMetaType(CString const& text) { m_typeName = text; }
    void SetMetaBench(CString const& text) { m_testBench = text; }
    void SetMetaGenre(CString const& text) { m_testProcedure = text; }
    // Writes the same field as SetMetaGenre, so the later of the two calls wins.
    void SetMetaTestProc(CString const& text) { m_testProcedure = text; }
    void SetMetaTimestamp(CString const& text) { m_timestamp = text; }
    void SetMetaComment(CString const& text) { m_comment = text; }
    void SetMetaSoftware(CString const& text) { m_software = text; }
    void SetMetaMModes(CString const& text) { m_modesMeasured = text; }
    void SetMetaTimezone(int bias) { m_timezone = bias; }
    void SetMetaOrigResult(CString const& text, int code);
    void SetMetaBrenloCopyright();
    void SetMetaBasics(CString const& type, CString const& serial, CString const& bench);
    void SetMetaTimestamp(int64_t time);
    CTime TimestampTime(bool toUtc) const;
    CString TimezoneText() const;
    static CString TimezoneText(int bias);
    CString Metadata(int index) const;
    CString GetMetadata(int index) const { return Metadata(index); }
    // The name of the field; the buffer is the calling thread's own, valid until its next call.
    wchar_t const* MetadataName(int index) const;
    void SetMetadata(int index, CString const& value);
    // The information dialog of this file, modal; nothing without the window library.
    void ShowInfoBox() const;
    int GetMetadataNumerisch(int index) const;
    void SetMetadataNumerisch(int index, int value);
    void ClearMetadata();
    void InfosRuecksetzen();

    // Channels.
    unsigned NumChannelProps() const { return m_numChannelProps; }
    // Points into the vector's own storage. Anything that makes the vector grow or reallocate
    // invalidates it, and the same goes for references from ChannelProps.
    AudioFile::CAudioChannelProps const* TheChannelProps() const { return m_channelProps.data(); }
    // The index is not checked here or in the accessors below; i has to be below the size of the
    // vector.
    AudioFile::CAudioChannelProps& ChannelProps(unsigned i) { return m_channelProps[i]; }
    AudioFile::CAudioChannelProps const& ChannelProps(unsigned i) const { return m_channelProps[i]; }
    CString const& ChannelName(unsigned i) const { return m_channelProps[i].m_name; }
    void SetChannelName(unsigned i, CString const& name) { m_channelProps[i].m_name = name; }
    int ChannelAppSigId(unsigned i) const { return m_channelProps[i].m_signalId; }
    void SetChannelAppSigId(unsigned i, int id) { m_channelProps[i].m_signalId = id; }
    int ChannelSignalType(unsigned i) const { return m_channelProps[i].m_signalType; }
    CMeasuringUnit const& ChannelUnit(unsigned i) const { return m_channelProps[i].m_unit; }
    float ChannelCalibFactor(unsigned i) const { return m_channelProps[i].m_calibFactor; }
    float ChannelScaleFactor(unsigned i) const { return m_channelProps[i].m_scaleFactor; }
    float ChannelLogRef(unsigned i) const { return m_channelProps[i].m_logRef; }
    unsigned AddChannel(unsigned source);
    void DeleteChannel(unsigned i, bool del);
    bool ChannelsChanged(unsigned* remaining) const;

    // Cue points.
    std::list<AudioFile::CuePointInfo*>& CuePointList() { return m_cuePoints; }
    std::list<AudioFile::CuePointInfo*> const& CuePointList() const { return m_cuePoints; }
    bool HasCuePoints() const { return !m_cuePoints.empty(); }
    void AddCuePoint(AudioFile::CuePointInfo const& cue);
    void InsertCuePoint(AudioFile::CuePointInfo const& cue);
    bool RemoveCuePoint(AudioFile::CuePointInfo const& cue);
    void SortCuePointList();
    void ClearCuePointList();
    AudioFile::CuePointInfo const* CuePointAtSample(unsigned sample) const;
    CIdNameDoubleMap& CueModeNames() { return m_cueModeNames; }
    CIdNameDoubleMap const& CueModeNames() const { return m_cueModeNames; }
    CString const& CueModeName(int id) const { return m_cueModeNames.get_name(id); }
    void AddCueModeName(int id, wchar_t const* name) { m_cueModeNames.insert(id, name); }

    // Application signals and CAN decoders.
    std::list<AudioFile::CAppSigInfo*>& AppSigInfoList() { return m_appSigs; }
    std::list<AudioFile::CAppSigInfo*> const& AppSigInfoList() const { return m_appSigs; }
    void AppSigInfoListeLeeren();
    void AppSigInfoHinzufuegen(AudioFile::CAppSigInfo const& info);
    AudioFile::CAppSigInfo* AppSigInfoFinden(int id);
    AudioFile::CAppSigInfo const* AppSigInfoFinden(int id) const;
    bool HasCanDecoderInfos() const { return m_canDecoders.Count() != 0; }
    unsigned NumCanDecoderInfos() const { return m_canDecoders.Count(); }
    // Decoders have no separate pointer list, unlike cues and signals: count, access and clearing
    // go straight to the pool.
    AudioFile::CCanDecoderInfo const* CanDecoderInfo(unsigned i) const { return m_canDecoders.At(i); }
    void AddCanDecoderInfo(AudioFile::CCanDecoderInfo const* info);
    void ResetCanDecoderInfos() { m_canDecoders.Clear(); }

    // The ATFX description beside this open file (same name, ".atfx"); true when written, a
    // refusal or failed write reported on the output window.
    bool GenerateAtfxFile();

    // The four characters of an id, low byte first, and a terminating zero.
    static void Int2FourCC(unsigned long id, char* out);
    // The four bytes of a 28-bit synchsafe size, most significant first.
    static void SynchsafeSize(uint32_t size, uint8_t out[4]);

protected:
    // Code and text are passed by reference to carry the reason of a failure out to the caller, in
    // the form ReportOpenFailure takes.
    bool OpenForRead(int& code, CString& text, bool exclusive);
    bool OpenForWrite(int& code, CString& text);
    void FinishWrite();
    void InfoChunkLesen(AudioFile::RiffChunk const& list);
    bool InfoChunkSchreiben();
    bool Id3ChunkSchreiben();
    bool ChannelPropsLesen(AudioFile::RiffChunk const& list);
    void ChannelPropsLesenBksv(uint64_t riffEnd);
    void ChannelPropsNachbessernSST();
    bool ChannelPropsSchreiben();
    void CuePointListeLesen(std::vector<uint8_t> const& body);
    bool CuePointListeSchreiben();
    void AppSigInfoListeLesen(std::vector<uint8_t> const& body);
    // Const and without a result flag, because it only builds the bytes of the list; writing them
    // is left to the caller.
    std::vector<uint8_t> AppSigInfoListeSchreiben() const;
    void CanDecoderInfosLesen(std::vector<uint8_t> const& body);
    bool CanDecoderInfosSchreiben();
    void ResetChannelProps();
    void SetStandardChannelProps();

private:
    friend struct AudioFileDialogAccess;
    // The metadata list of this file, modal; false without the window library.
    bool ShowEditMetadata();
    void ReportOpenFailure(unsigned long flags, int code, CString const& reason) const;
    void CloseHandle();
    // Bytes of one sample across the channels, such as 3 * 2 = 6 for 24-bit stereo. It is 0
    // without channels or below 8 bits, which matters wherever it is a divisor.
    unsigned FrameBytes() const { return unsigned(BytesPerSample()) * NumChannels(); }
    void SetResultCode(int code);

    CString m_fileName;
    bool m_open = false;
    int m_mode = modeClosed;
    // Mutable together with m_currentPos, so that the const reading and rewinding methods can move
    // the file.
    mutable AudioFile::CRiffFile m_riff;
    AudioFile::RiffChunk m_riffChunk;
    AudioFile::RiffChunk m_dataChunk;
    uint64_t m_searchStart = 0;
    // File offsets are 64 bits wide, while the size and position of the sample data are held in 32
    // bits and so end at 4294967295 bytes.
    uint64_t m_dataStart = 0;
    unsigned m_dataSize = 0;
    mutable unsigned m_currentPos = 0;
    unsigned m_audioLength = 0;

    WAVEFORMATEX m_format;
    // Kept apart because WAVEFORMATEX ends after 18 bytes; 18 + 22 makes the 40 bytes of the
    // extensible form.
    uint8_t m_extension[22] = {};  // bytes 18 to 39 of an extensible format
    unsigned m_dataFormat = 1;
    bool m_extensible = false;
    // Seconds per sample, the reciprocal of the rate. It has to follow each change of the rate,
    // since SampleTimeSeconds uses this value and not the header.
    float m_interval = 1.0f / 44100.0f;
    unsigned m_srcBlocklen = 4096;

    CString m_name, m_typeName, m_testBench, m_timestamp, m_testProcedure, m_copyright, m_comment, m_software,
        m_modesMeasured, m_track, m_resultText, m_projectName, m_projectId, m_vyrBoxSerial, m_sortingFolder;
    int m_resultCode = -1;
    int m_timezone = 1;
    int m_testKind = 0;
    int m_testFlags = 0;
    bool m_brenloMetadata = false;

    std::vector<AudioFile::CAudioChannelProps> m_channelProps;
    // Held separately from the vector's size, and NumChannelProps reports this number; code that
    // adds or removes channels has to keep both in mind.
    unsigned m_numChannelProps = 0;
    // The SST table of old files: signal id, two ignored arrays, channel index, entry kind.
    std::vector<int32_t> m_sst[5];

    // Declared before the pointer list, so it is destroyed after it: members go in reverse order,
    // and the list never outlives the records it points to. The signal pool and its list follow
    // the same order.
    AudioFile::CRecordPool<AudioFile::CuePointInfo> m_cuePool;
    std::list<AudioFile::CuePointInfo*> m_cuePoints;
    CIdNameDoubleMap m_cueModeNames;
    AudioFile::CRecordPool<AudioFile::CAppSigInfo> m_appSigPool;
    std::list<AudioFile::CAppSigInfo*> m_appSigs;
    AudioFile::CRecordPool<AudioFile::CCanDecoderInfo> m_canDecoders;
};
