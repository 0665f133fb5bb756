#pragma once
// CVyrDataToMux, the stream demultiplexer: it takes the box's raw transfers of 32-bit words on
// its input wire "Input", cuts them into output blocks, checks that the words still follow the
// channel layout, hands each block to a calibration module below it and to the box model,
// converts the analog and digital-audio positions in place to scaled floats (optionally with a
// software high-pass), stamps the block's frame time when the box delivers a sync word, and
// sends one train per block on its output wire "Output" between mcStartAudioSources and
// mcStopAudioSources. The transfers arrive on the thread that delivers the endpoint's data;
// the scale tables are guarded, as the main thread may recompute them mid-conversion.

#include "acquisition-box/VyrBoxModuleInterface.h"
#include "acquisition-box/VyrCalibrator.h"

#include "module-framework/WiredModule.h"

#include "Runcible/Train.h"
#include "Sibrant/Signal.h"

#include <atomic>
#include <bitset>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>
#include "acquisition-box/FenwickExport.h"

class CtOutputWire;
class CVyrBox;
class CVyrMuxSrc;

namespace fenwick {
class DemuxDialog;
}

// Copies words from a source into a destination buffer in pieces.
class FENWICK_EXPORT CReBlock {
public:
    // A length of 0 keeps the length set before.
    void SetSource(int const* source, unsigned length);
    void SetDestination(int* destination, unsigned capacity);
    void ClearSourcePosition() { m_sourcePosition = 0; }
    void ClearDestinationPosition() { m_destinationPosition = 0; }
    // As much as fits of the rest of the source; a full destination and an exhausted source
    // start over first.
    void Step();
    bool DestinationFull() const { return m_destinationPosition == m_capacity; }
    bool SourceExhausted() const { return m_sourcePosition == m_sourceLength; }
    unsigned DestinationPosition() const { return m_destinationPosition; }
    unsigned SourcePosition() const { return m_sourcePosition; }

private:
    int const* m_source = nullptr;
    unsigned m_sourceLength = 0;
    unsigned m_sourcePosition = 0;
    int* m_destination = nullptr;
    unsigned m_capacity = 0;
    unsigned m_destinationPosition = 0;
};

class FENWICK_EXPORT CVyrDataToMux : public CWiredModule, public CVyrContainerClient, public CCalibratorSignalSource {
    DECLARE_DYNCREATE(CVyrDataToMux)
public:
    static constexpr unsigned kPositions = 32;
    static constexpr uint32_t kStructureMask = 0xB8;

    CVyrDataToMux();
    ~CVyrDataToMux() override;

    long OnSpecialCreate() override;
    void Lookup(lookup::mode mode) override;
    void OnDialogNotify(CDialog* dialog, int code) override;
    // The window (FenwickUi's): shown, toggled, its command checked while open.
    void OnPopupDialog() override;
    void OnUserIfCommand(int command) override;
    void OnUpdateUserIfCommand(int command, CCmdUI* ui) override;
    fenwick::DemuxDialog* Dialog() const { return m_dialog.get(); }

    // CVyrContainerClient
    void RequestSetup() override { m_setupRequest.store(1); }
    bool StreamConsistent() override { return !m_mixUpReported.load(); }
    void SetVerbose(bool verbose) override { m_verbose.store(verbose); }
    bool TakeReceivedFlag() override { return m_dataSeen.exchange(false); }
    void OnScalingChanged() override;

    // CCalibratorSignalSource
    Channels CalibrationChannels() const override;
    bool UpdateChannelScaling() override;

    // The input wire's handler: `bytes` bytes of words; always 0.
    long OnStreamData(unsigned long bytes, void const* words, wchar_t const* text, void const* user);
    long OnStartAudioSources(unsigned long, void const*, wchar_t const*, void const*);
    long OnStopAudioSources(unsigned long, void const*, wchar_t const*, void const*);

    // The requested block length in words (0: one output block per C transfers).
    float RequestedBlockLength() const { return m_requestedLength; }
    void SetRequestedBlockLength(float words) { m_requestedLength = words; }
    bool Active() const { return m_active.load(); }
    void SetActive(bool active) { m_active.store(active); }
    unsigned ChannelCount() const { return m_channels; }
    unsigned WordsPerTransfer() const { return m_wordsPerTransfer; }
    unsigned SampleRate() const { return m_rateKhz; }
    int StructurePosition() const { return m_structurePosition; }
    uint32_t ExpectedStructureCode() const { return m_expectedCode; }
    float HighPassCoefficient() const { return m_coefficient; }
    bool SoftHighPass() const { return m_softHighPass; }
    CTypedSignal<uint32_t> const& BlockSignal() const { return m_block; }
    CCalibratorInterface* Calibrator() const { return m_calibrator; }
    // Scale of position `i`: gain and offset as the conversion uses them.
    float Gain(unsigned i) const;
    float Offset(unsigned i) const;
    bool HighPassBit(unsigned i) const;
    bool ConvertBit(unsigned i) const;
    // Whether the channel gets the software high-pass.
    bool UseSoftHighPass(class CVyrAdcChannel const& channel) const;

private:
    bool SetupProcessing(int const* words, unsigned long bytes);
    bool AdjustMuxCurve();
    bool PrepareForSync(CVyrBox& box);
    void AdjustAdcChannel(class CVyrAdcBaseChannel& channel, unsigned position);
    void AdjustQrtReChannels(class CVyrRpmQrtChannelSet& set, unsigned position);
    void AdjustQrtIeChannel(class CVyrRpmQrtChannelSet& set, unsigned position);
    void ProcessBlocks();
    void StructureCheck();
    bool StampSyncTime();
    void ConvertToFloat();
    void MeasureChannelMeans(int const* words, unsigned shift);
    void SetChannelScaling(unsigned position, int id, float range, float fullScale);
    // The property entry's name from an item name, cut to what the field holds.
    void WriteChannelName(wchar_t* field, CString const& name);

    struct ChannelPair {
        int source = -1;
        int dispatched = -1;
    };
    ChannelPair m_pairs[kPositions];
    CtOutputWire* m_output = nullptr;
    CReBlock m_reblock;
    std::vector<float> m_means;
    std::atomic<bool> m_realign{false};
    CTypedSignal<uint32_t> m_block;
    CTrain m_train;
    unsigned m_wordsPerTransfer = 0;
    unsigned m_channels = 0;
    unsigned m_samplesPerChannel = 0;
    unsigned m_rateKhz = 0;
    std::atomic<bool> m_scalingUpdate{true};
    // Guards the bits, gains, offsets, states and coefficient.
    mutable std::mutex m_scaleLock;
    // The box system's model generation at the last layout.
    uint64_t m_modelGeneration = 0;
    std::bitset<kPositions> m_convert;
    std::bitset<kPositions> m_highPass;
    float m_gains[kPositions] = {};
    float m_offsets[kPositions] = {};
    float m_states[kPositions] = {};
    float m_coefficient = 0.0f;
    bool m_softHighPass = true;
    float m_requestedLength = 0.0f;
    std::atomic<bool> m_active{false};
    std::atomic<int> m_setupRequest{1};
    std::atomic<bool> m_verbose{false};
    uint32_t m_expectedCode = 0;
    int m_structurePosition = -1;
    // The refusal of a layout without a clock was said (until a layout with one is made).
    bool m_noClockSaid = false;
    std::atomic<bool> m_mixUpReported{false};
    std::atomic<bool> m_dataSeen{false};
    // Data came at all since the module was made.
    std::atomic<bool> m_anyData{false};
    CVyrMuxSrc* m_sources[kPositions] = {};
    CCalibratorInterface* m_calibrator = nullptr;
    std::unique_ptr<fenwick::DemuxDialog> m_dialog;
    // Lives with the module: a refill scheduled from the stream thread runs only while it does.
    std::shared_ptr<CVyrDataToMux*> m_self;
};
