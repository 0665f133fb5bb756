#pragma once
// The speed input modules QRT24, QRT25 and QRT26: two channel sets per module, each one stream
// source whose word carries its two speed channels; the channels' pulse divider, edge, dead
// times and the two front LEDs that any one channel may drive; QRT25's attenuation and high
// reference, QRT26's operating mode with its error handling, reset pulse and the analysis of
// its stream words. Main thread, except AnalyseData (the stream thread), whose results are
// handed over under a lock.

#include "acquisition-box/GridParameter.h"
#include "acquisition-box/VyrItem.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include "acquisition-box/FenwickExport.h"

class CVyrRpmQrtBase;
class CVyrRpmQrtChannelSet;

class FENWICK_EXPORT CVyrRpmQrtChannel : public CVyrItem, public CVyrSourceChannel {
public:
    // LED list values.
    static constexpr int kLedOff = 0;
    static constexpr int kLedNone = 17;
    // Parameters by family: 24 base, 25 adds attenuation and reference, 26 the mode.
    CVyrRpmQrtChannel(unsigned index, int family, unsigned columns);

    CString TypeName() const override { return ClassName(); }
    void Attach(CVyrItem* parent) override;
    void RevertToDefaults() override;
    int ReadParams() override;
    xmlnode ReadXml(xmlnode node) override;
    xmlnode WriteXml(xmlnode node) override;
    bool OnParamChanged(CGridParameter* parameter) override;
    int SignalKindMask() const override;
    bool SetByName(CString const& name, CString const& text) override;

    // Control word, then the negative and the positive dead time, each only when marked.
    void SendSettings();
    void InvalidateSettings();
    // The control word, LEDs, dead-time words and the module's active bits from the settings.
    void Update();

    // Set index * 2 + channel index.
    unsigned Number() const;
    uint16_t ControlWord() const { return m_control; }
    uint16_t DeadTimeNegativeWord() const { return m_deadNegative; }
    uint16_t DeadTimePositiveWord() const { return m_deadPositive; }
    bool Initial() const { return m_initial; }
    CGridParameter& PulsDivider() { return m_divider; }
    CGridParameter& Led(int led) { return led == 0 ? m_ledA : m_ledB; }
    CGridParameter& EdgeDetect() { return m_edge; }
    CGridParameter& DeadTimePositive() { return m_deadPositiveTime; }
    CGridParameter& DeadTimeNegative() { return m_deadNegativeTime; }
    CGridParameter& Attenuation() { return m_attenuation; }
    CGridParameter& Reference() { return m_reference; }
    CGridParameter& Mode() { return m_mode; }
    CGridParameter& ErrorHandling() { return m_errorHandling; }
    CVyrRpmQrtChannelSet* Set() const;
    CVyrRpmQrtBase* Module() const;

private:
    int const m_family;
    CGridParameter m_divider;
    CGridParameter m_ledA;
    CGridParameter m_ledB;
    CGridParameter m_edge;
    CGridParameter m_deadPositiveTime;
    CGridParameter m_deadNegativeTime;
    CGridParameter m_attenuation;
    CGridParameter m_reference;
    CGridParameter m_mode;
    CGridParameter m_errorHandling;
    bool m_initial = true;
    uint16_t m_control = 0;
    uint16_t m_deadNegative = 0;
    uint16_t m_deadPositive = 0;
    bool m_controlToWrite = true;
    bool m_deadNegativeToWrite = true;
    bool m_deadPositiveToWrite = true;
};

class FENWICK_EXPORT CVyrRpmQrtChannelSet : public CVyrMuxSrc {
public:
    explicit CVyrRpmQrtChannelSet(unsigned index) : CVyrMuxSrc(index, SpeedSource) {}

    CString TypeName() const override { return L"VyrQrtModule"; }
    void Attach(CVyrItem* parent) override;
    int ReadParams() override;
    xmlnode ReadXml(xmlnode node) override;
    xmlnode WriteXml(xmlnode node) override;
    virtual void SendSettings();
    virtual void InvalidateSettings();
    virtual int OperationMode() const { return 1; }
    virtual CString Description() const;
    virtual std::unique_ptr<CVyrRpmQrtChannel> CreateChannel(unsigned index) = 0;
    // A change that arrives from one of the set's channels; whether other shown values changed.
    virtual bool SetParamChanged(CVyrRpmQrtChannel& channel, CGridParameter* parameter);

    bool* ActiveValue() { return &m_applied; }
    CVyrRpmQrtChannel* Channel(unsigned index) const { return dynamic_cast<CVyrRpmQrtChannel*>(Child(index)); }
    CVyrRpmQrtBase* Module() const;
};

class FENWICK_EXPORT CVyrRpmQrt24ChannelSet : public CVyrRpmQrtChannelSet {
public:
    using CVyrRpmQrtChannelSet::CVyrRpmQrtChannelSet;
    std::unique_ptr<CVyrRpmQrtChannel> CreateChannel(unsigned index) override;
};

class FENWICK_EXPORT CVyrRpmQrt25ChannelSet : public CVyrRpmQrt24ChannelSet {
public:
    using CVyrRpmQrt24ChannelSet::CVyrRpmQrt24ChannelSet;
    std::unique_ptr<CVyrRpmQrtChannel> CreateChannel(unsigned index) override;
    void RevertToDefaults() override;
    int ReadParams() override;
    xmlnode ReadXml(xmlnode node) override;
    xmlnode WriteXml(xmlnode node) override;
    void InvalidateSettings() override {
        CVyrRpmQrt24ChannelSet::InvalidateSettings();
        m_referenceToWrite = true;
    }
    bool SetParamChanged(CVyrRpmQrtChannel& channel, CGridParameter* parameter) override;

    bool* AttenuationValue() { return &m_attenuation; }
    bool* HighReferenceValue() { return &m_highReference; }
    bool AttenuationOn() const { return m_attenuation; }
    bool HighReferenceOn() const { return m_highReference; }
    bool ReferenceToBeWritten() const { return m_referenceToWrite; }
    void ReferenceWritten() { m_referenceToWrite = false; }

private:
    bool m_attenuation = false;
    bool m_highReference = false;
    bool m_referenceToWrite = true;
};

// What the QRT26 analysis found: per channel the period statistics of a rotary encoder, and
// the position and error flags of a linear encoder.
struct FENWICK_EXPORT Qrt26Averages {
    int samplesSinceEdge = 0;
    int lastPosition = 0;
    double meanFrequency = 0.0;
    double meanSquare = 0.0;
    int periods = 0;
    bool skipNextEdge = true;
    // The standard deviation of the frequencies.
    double Sigma() const;
};

struct FENWICK_EXPORT Qrt26Status {
    int position = 0;
    bool errors[4] = {};
    bool changed = false;
    Qrt26Averages channels[2];
    // The position as a fraction of the full scale (position / 8388607).
    double LinearPosition() const { return position / 8388607.0; }
};

class FENWICK_EXPORT CVyrRpmQrt26ChannelSet : public CVyrRpmQrt25ChannelSet {
public:
    using CVyrRpmQrt25ChannelSet::CVyrRpmQrt25ChannelSet;
    std::unique_ptr<CVyrRpmQrtChannel> CreateChannel(unsigned index) override;
    void RevertToDefaults() override;
    int OperationMode() const override;
    bool SetParamChanged(CVyrRpmQrtChannel& channel, CGridParameter* parameter) override;
    // Period averages (mode 1) or position and errors (mode 2) while the analysis is enabled.
    void AnalyseData(int const* words, unsigned count, int stride) override;
    // The mode and the box's sampling frequency (kHz) the stream thread analyses with; the
    // module hands them over when it changes its mode and when it sends its settings.
    void TakeAnalysisSettings(int mode, int frequency);

    // A consistent copy of what the analysis found; taken under the lock.
    Qrt26Status Snapshot() const;
    // Clears the position, the errors and both averaging blocks (the next edge is skipped).
    void ResetAverages();
    // Mode 2: both channels take the common source (channel 0's when there is none yet).
    void CoupleSources();
    // The position cleared and marked changed.
    void ClearPosition();
    int CommonSource() const { return m_commonSource; }

private:
    void AnalyseRotary(int const* words, unsigned count, int stride, int frequency);
    void AnalyseLinear(int const* words, unsigned count, int stride);

    mutable std::mutex m_lock;
    Qrt26Status m_status;
    int m_commonSource = 0;
    std::atomic<int> m_analysisMode{1};
    std::atomic<int> m_analysisFrequency{0};
};

class FENWICK_EXPORT CVyrRpmQrtBase : public CVyrSrcModule {
public:
    CVyrRpmQrtBase(CVyrCommandIo* io, unsigned slot, int address, int typeCode, bool deadTimeSupported);

    CString TypeName() const override { return L"VyrQrtModule"; }
    // Makes the two sets when there are none, then names itself and attaches them.
    void Attach(CVyrItem* parent) override;
    void RevertToDefaults() override;
    int ReadParams() override;
    bool ChangeConsequences(CVyrChangeConsequence& consequence) override;
    void SendSettings() override;
    void InvalidateSettings() override;
    CString Description() const override;

    virtual std::unique_ptr<CVyrRpmQrtChannelSet> CreateSet(unsigned index) = 0;
    // The family's change handling; whether other shown values changed.
    virtual bool ModuleParamChanged(CVyrRpmQrtChannel& channel, CGridParameter* parameter);

    // The LED update for channel n (both LEDs).
    void UpdateLeds(unsigned number);
    // Active bits from the sets; a difference marks them.
    void UpdateActiveBits();
    // Takes the first free place in the channel table.
    void EnterChannel(CVyrRpmQrtChannel* channel);
    // 0.1 x the counts per microsecond of the master box's sampling frequency; 0 for "Off"
    // or a frequency the module does not know.
    double DeadTimeFactor() const;

    bool DeadTimeSupported() const { return m_deadTimeSupported; }
    uint8_t LedByte(int led) const { return m_ledBytes[led & 1]; }
    int LedOwner(int led) const { return m_ledOwners[led & 1]; }
    uint8_t ActiveBits() const { return m_activeBits; }
    CVyrRpmQrtChannel* TableChannel(unsigned number) const { return number < 4 ? m_channels[number] : nullptr; }
    CVyrRpmQrtChannelSet* Set(unsigned index) const { return dynamic_cast<CVyrRpmQrtChannelSet*>(Child(index)); }

protected:
    // QRT25 and QRT26: register 205 when a set's attenuation or reference changed.
    virtual void SendReference() {}
    // QRT26: the mode before everything else.
    virtual void SendMode() {}
    void ShowLedValue(unsigned number, int led, int value);

    bool m_ledWritingEnabled = true;

private:
    bool const m_deadTimeSupported;
    int m_ledOwners[2] = {0, 1};
    uint8_t m_ledBytes[2] = {0, 0};
    CVyrRpmQrtChannel* m_channels[4] = {};
    bool m_ledsChanged = true;
    uint8_t m_activeBits = 0;
    bool m_activeBitsToWrite = true;
};

template <class TSet>
class CVyrRpmQrt : public CVyrRpmQrtBase {
public:
    using CVyrRpmQrtBase::CVyrRpmQrtBase;
    std::unique_ptr<CVyrRpmQrtChannelSet> CreateSet(unsigned index) override { return std::make_unique<TSet>(index); }
};

class FENWICK_EXPORT CVyrRpmQrt24 : public CVyrRpmQrt<CVyrRpmQrt24ChannelSet> {
public:
    CVyrRpmQrt24(CVyrCommandIo* io, unsigned slot, int address, bool deadTimeSupported)
        : CVyrRpmQrt(io, slot, address, Qrt24Type, deadTimeSupported) {}
};

// Register 205 of the sets' attenuation and high reference.
class FENWICK_EXPORT CVyrRpmQrt25Family : public CVyrRpmQrtBase {
public:
    using CVyrRpmQrtBase::CVyrRpmQrtBase;

protected:
    void SendReference() override;
};

template <class TSet>
class CVyrRpmQrt25Base : public CVyrRpmQrt25Family {
public:
    using CVyrRpmQrt25Family::CVyrRpmQrt25Family;
    std::unique_ptr<CVyrRpmQrtChannelSet> CreateSet(unsigned index) override { return std::make_unique<TSet>(index); }
};

class FENWICK_EXPORT CVyrRpmQrt25 : public CVyrRpmQrt25Base<CVyrRpmQrt25ChannelSet> {
public:
    CVyrRpmQrt25(CVyrCommandIo* io, unsigned slot, int address, bool deadTimeSupported)
        : CVyrRpmQrt25Base(io, slot, address, Qrt25Type, deadTimeSupported) {}
};

class FENWICK_EXPORT CVyrRpmQrt26 : public CVyrRpmQrt25Base<CVyrRpmQrt26ChannelSet> {
public:
    enum Mode : int {
        NoMode = 0,
        RotaryMode = 1,
        LinearMode = 2
    };
    CVyrRpmQrt26(CVyrCommandIo* io, unsigned slot, int address);

    void RevertToDefaults() override;
    void ResetModule() override;
    int ReadParams() override;
    xmlnode ReadXml(xmlnode node) override;
    xmlnode WriteXml(xmlnode node) override;
    bool ChangeConsequences(CVyrChangeConsequence& consequence) override;
    void InvalidateSettings() override;
    bool ModuleParamChanged(CVyrRpmQrtChannel& channel, CGridParameter* parameter) override;

    // Register 206 with the reset bit set, then cleared.
    void ResetPulse();
    uint8_t ModeByte() const;
    int ModeValue() const { return m_mode; }
    int ErrorHandlingValue() const { return m_errorHandling; }
    bool ModeToBeWritten() const { return m_modeToWrite; }
    int* ModeShown() { return &m_modeShown; }
    int* ErrorHandlingShown() { return &m_errorShown; }

protected:
    void SendMode() override;

private:
    void TakeMode(int mode);
    void ShowModeValues();
    void HandOverAnalysisSettings();

    int m_mode = RotaryMode;
    int m_modeShown = RotaryMode;
    bool m_modeToWrite = true;
    int m_errorHandling = 0;
    int m_errorShown = 0;
    bool const m_encoder = true;
};
