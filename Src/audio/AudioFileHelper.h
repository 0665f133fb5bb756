#pragma once
// Texts and copies around one WAV measurement file: durations, sample times, channel layouts and
// cue-point labels for display, the gear-shift cue parameter, metadata copies, trimming of cue
// points and the transfer of sample data with per-channel effects.

#include "audio/AudioFile.h"

#include "platform/core/CString.h"

#include <map>
#include "audio/SondrelExport.h"

namespace AudioFile {

// The progress of a transfer: the progress indicator of the window library stands behind it.
class SONDREL_EXPORT CTransferProgress {
public:
    virtual ~CTransferProgress() = default;
    virtual void BereichIst(int steps) = 0;
    virtual void Fortschritt(int step) = 0;
    virtual bool AbbruchGewuenscht() const = 0;
};

// Effects applied per channel while sample data is transferred.
class SONDREL_EXPORT CAudioEffectsInfo {
public:
    void Reset() { *this = CAudioEffectsInfo(); }
    void Set(float gain, float offset, float peakClip, float centreClip, bool rectify);
    bool IsNop() const;
    // In place on `count` values `stride` floats apart.
    void ApplyEffects(float* data, unsigned count, unsigned stride, float scale) const;

    float m_gain = 1.0f;
    float m_offset = 0.0f;
    float m_peakClip = 0.0f;
    float m_centreClip = 0.0f;
    bool m_rectify = false;
};

}  // namespace AudioFile

class SONDREL_EXPORT CAudioFileHelper {
public:
    // Flags of CopyMetadata.
    enum : unsigned {
        copyMetadata = 0x1,
        copyChannelProps = 0x2,
        copyCuePoints = 0x4,
        copyCanDecoders = 0x8,
        copyTimestamp = 0x10000,
        copyType = 0x20000,
        copySerial = 0x40000,
        copyBench = 0x80000,
        copyProcedure = 0x100000,
        copyModes = 0x200000,
        copyProjectName = 0x400000
    };

    explicit CAudioFileHelper(CAudioFile const* file = nullptr) : m_file(file) {}
    void AttachAudioFile(CAudioFile const* file) { m_file = file; }
    CAudioFile const* AttachedFile() const { return m_file; }

    void FormatAudioDauer(CString& out) const;
    void FormatAudioKanaele(CString& out) const;
    void FormatSampleTime(unsigned sample, CString& out, bool precise) const;
    void FormatSampleTimePos(unsigned sample, CString& out, bool withSample) const;
    // As FormatSampleTimePos with the separators given.
    void FormatSampleTimePos(unsigned sample, CString& out, bool withSample, wchar_t const* thousands,
                             wchar_t const* decimal) const;
    void FormatCuePointLabel(AudioFile::CuePointInfo const& cue, CString& out, bool brief) const;
    // The parameter of a cue point as text, into a buffer of `size` characters.
    void FormatParameterText(AudioFile::CuePointInfo const* cue, wchar_t* buffer, unsigned size, bool verbose) const;
    bool TransferWaveData(CAudioFile const* source, char* outBuf, char* inBuf, unsigned bufSize,
                          AudioFile::CAudioEffectsInfo const* effects, AudioFile::CTransferProgress* progress);
    void FillResultNameMap(std::map<int, CString>& names) const;

    static CString const& WaveFileFilePattern();
    static void FormatCuePointLabel(CAudioFile const& file, AudioFile::CuePointInfo const& cue, CString& out,
                                    bool brief);
    // Gear-shift parameter: decode (true) or encode (false). Action 0 SGW, 1 EGW; -1 for an
    // absent gear and its IP parameter.
    static void DecodeSgwEgwParameter(int& param, int& action, int& startGear, int& startIp, int& endGear, int& endIp,
                                      bool decode);
    static void TrimCuePoints(CAudioFile& file, unsigned long first, unsigned long last);
    static void CopyMetadata(CAudioFile* target, CAudioFile const* source, unsigned flags);
    // Sets column 1 of the line `key` of the messages list "AdditionalArchiveInfos", made when missing.
    static void SetArchiveInfo(wchar_t const* key, CString const& value);

private:
    CAudioFile const* m_file;
};
