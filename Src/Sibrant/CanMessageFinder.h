#pragma once
// CAN messages embedded in interleaved sample streams: the 16-byte message block, the finder
// that scans a block of frames for marked messages, the compressor that downsamples a CAN
// channel without cutting messages, and the interface of message decoders.

#include "Sibrant/VisDataItemCollection.h"

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <cstdint>
#include "Sibrant/SibrantExport.h"

// Word 1 holds the identifier in its low 29 bits and bit 31 set for an extended frame.
struct SIBRANT_EXPORT CanMessageBlock_s {
    static constexpr uint32_t extended_flag = 0x80000000u;

    uint32_t words[4];

    uint8_t StartMark() const { return static_cast<uint8_t>(words[0]); }
    uint8_t Bus() const { return static_cast<uint8_t>(words[0] >> 8); }
    uint8_t DataLength() const { return static_cast<uint8_t>(words[0] >> 16); }
    uint8_t DataMark() const { return static_cast<uint8_t>(words[0] >> 24); }
    // The identifier without the extended flag. Bits 29 and 30 are kept: a record that sets them
    // holds no CAN identifier, and the decoders refuse it.
    uint32_t Identifier() const { return words[1] & ~extended_flag; }
    bool Extended() const { return (words[1] & extended_flag) != 0; }
    // Data byte i (0 to 7), little-endian within the words.
    uint8_t Data(unsigned i) const { return static_cast<uint8_t>(words[2 + i / 4] >> (8 * (i % 4))); }
};

class SIBRANT_EXPORT CCanMessageFinder {
public:
    static constexpr uint8_t start_magic = 0x55;
    static constexpr uint8_t data_magic = 0xAA;
    static constexpr uint32_t magic_pattern = 0xAA000055u;
    static constexpr uint32_t magic_mask = 0xFF0000FFu;

    CCanMessageFinder() { ResetMessageBlock(); }

    // Words of the block as stored: channelB takes part only when 0 <= channelB < stride and differs
    // from channelA.
    void StartSearchBlock(uint32_t const* data, unsigned frames, int channelA, int channelB, unsigned stride);
    bool FindNextMessage();
    CanMessageBlock_s const& Message() const { return m_message; }
    uint32_t SamplePos() const { return m_samplePos; }
    // Marks the messages of the block in place: channel A 1.0, channel B -1.0; the message count.
    unsigned GenerateWavEditorCurve(float* samples, unsigned frames, int channelA, int channelB, unsigned stride);

protected:
    bool IsValidMessageData(uint32_t const* a, uint32_t const* b);
    void ResetMessageBlock();
    unsigned FramesPerMessage() const { return m_framesPerMessage; }

private:
    CanMessageBlock_s m_message{};
    uint32_t m_samplePos = 0;
    uint32_t m_stride = 1;
    uint32_t m_blockLength = 0;
    uint32_t const* m_cursorA = nullptr;
    uint32_t const* m_cursorB = nullptr;
    uint32_t m_remaining = 0;
    uint32_t m_framesPerMessage = 4;
};

class SIBRANT_EXPORT CCanMessageCompressor : public CCanMessageFinder {
public:
    // Reduces the first channel of the input frames by factor into every outStride-th slot of out,
    // placing whole messages at the scaled positions; carry keeps the fraction between blocks.
    unsigned CanDownsampling(float* out, unsigned outStride, float const* in, unsigned inFrames, unsigned inStride,
                             float factor, float& carry);
};

class SIBRANT_EXPORT CCanMessageDecoderBase {
public:
    static constexpr unsigned kMaxResults = 64;

    struct AppSignalRecord {
        int id = -1;
        CString name;
        bool seen = false;
    };

    CCanMessageDecoderBase() = default;
    CCanMessageDecoderBase(CCanMessageDecoderBase const& other);
    CCanMessageDecoderBase& operator=(CCanMessageDecoderBase const& other);
    virtual ~CCanMessageDecoderBase();

    virtual bool Create() { return true; }
    virtual void SetDecoderXmlFile(wchar_t const*) {}
    virtual void SetDecoderXmlText(wchar_t const*) {}
    virtual void CallDecoderSettings() {}
    virtual void RegisterWindowsCallback(HWND, unsigned, unsigned) {}
    virtual void StartDecoderSession();
    virtual void EndDecoderSession() {}
    virtual unsigned DecodeCanMessage(CanMessageBlock_s const& block);

    // Asks the user for a decoder's XML file; true and the chosen path when confirmed.
    bool AskForDecoderXmlFile(CString& path);

    unsigned NumResults() const { return m_resultCount; }
    int AppSignalId(unsigned i) const { return m_resultIds[i]; }
    float ResultValue(unsigned i) const { return m_resultValues[i]; }

    void AppSignalBekanntmachen(int id, CString const& name);
    void AppSignalListeNeustart() { m_signals.Clear(); }
    unsigned AppSignalAnzahl() const { return m_signals.Count(); }
    int AppSignal(unsigned i) const { return m_signals.GetAt(i)->id; }
    bool AppSigIdGesehen(int id) const;

protected:
    void AppSigIdSammeln(int id);
    AppSignalRecord* FindSignal(int id) const;
    // Stores result i; the count follows (at most 64 results).
    void SetResult(unsigned i, int id, float value);
    void SetResultCount(unsigned count) { m_resultCount = count < kMaxResults ? count : kMaxResults; }

private:
    void CopyFrom(CCanMessageDecoderBase const& other);

    CSimpleReservoir<AppSignalRecord> m_signals;
    int32_t m_resultIds[kMaxResults] = {};
    float m_resultValues[kMaxResults] = {};
    uint32_t m_resultCount = 0;
};

class SIBRANT_EXPORT CCanMessageDecoderDemo : public CCanMessageDecoderBase {
public:
    ~CCanMessageDecoderDemo() override;
    void StartDecoderSession() override;
    unsigned DecodeCanMessage(CanMessageBlock_s const& block) override;
};
