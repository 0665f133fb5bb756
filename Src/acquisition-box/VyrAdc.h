#pragma once
// The analog-family channels and modules of a box: CVyrAdcBaseChannel ("Active", "Signal
// Source", the stream address, register 8 of the module), CVyrAdcChannel with its range
// settings ("Input", "Coupling", "Sensitivity", "ICP Check Op") and their dependencies, the
// register block 15 they become, and the 96 kHz and ADS127 modules. Main thread.

#include "acquisition-box/GridParameter.h"
#include "acquisition-box/VyrItem.h"

#include <cstdint>
#include "acquisition-box/FenwickExport.h"

class FENWICK_EXPORT CVyrAdcBaseChannel : public CVyrMuxSrc, public CVyrSourceChannel {
public:
    // `counter` is the box's running count of analog-family channels; this channel takes the
    // next number.
    CVyrAdcBaseChannel(int kind, unsigned& counter, unsigned index, CString const& className, unsigned columns);

    CString TypeName() const override { return ClassName(); }
    void Attach(CVyrItem* parent) override;
    void RevertToDefaults() override;
    int ReadParams() override;
    xmlnode ReadXml(xmlnode node) override;
    xmlnode WriteXml(xmlnode node) override;
    bool OnParamChanged(CGridParameter* parameter) override;
    int SignalKindMask() const override { return -5; }
    bool SetByName(CString const& name, CString const& text) override;

    virtual void SettingsSent();
    virtual void InvalidateSettings() { m_activeChanged = true; }
    // Whether the channel's scaling is to be announced (range settings changed or not sent yet).
    virtual bool ScalingPending() const { return false; }

    bool Initial() const { return m_initial; }
    bool ActiveChanged() const { return m_activeChanged; }
    uint8_t StreamAddress() const { return m_streamAddress; }
    float DelayValue() const { return m_delay; }
    void SetDelayValue(float delay) { m_delay = delay; }
    unsigned ChannelNumber() const { return m_number; }
    // The module's other channel; null without one.
    CVyrAdcBaseChannel* PartnerChannel() const;

protected:
    // The family's parameters after "Active" and "Signal Source" (called by Attach).
    virtual void DefineFamilyParameters() {}
    // The family's reaction to a change; true when other shown values changed.
    virtual bool FamilyParamChanged(CGridParameter*) { return false; }
    // After reading or reverting: the register values rebuilt from the settings.
    virtual void SettingsTakenOver() {}
    // The delay value set on Attach.
    virtual float AttachDelay() const { return 0.0f; }
    void UpdateAppliedState();

    bool m_initial = true;
    bool m_activeChanged = true;

private:
    unsigned const m_number;
    uint8_t const m_streamAddress;
    float m_delay = 0.0f;
};

class FENWICK_EXPORT CVyrAdcChannel : public CVyrAdcBaseChannel {
public:
    enum Input : int {
        SingleEnded = 1,
        Differential = 2
    };
    enum Coupling : int {
        CouplingAc = 1,
        CouplingDc = 2,
        CouplingIcp = 3
    };
    enum IcpCheck : int {
        IcpStandard = 1,
        IcpTest = 2
    };
    static constexpr int kRange30V = 8;

    CVyrAdcChannel(int kind, unsigned& counter, unsigned index, CString const& className, bool icpCapable);

    void RevertToDefaults() override;
    bool SetByName(CString const& name, CString const& text) override;
    void SettingsSent() override;
    void InvalidateSettings() override;
    bool ScalingPending() const override { return m_rangeChanged || m_initial; }

    // The table values of the selected range (0 without one).
    float Amplification() const;
    float FullScaleFactor() const;
    bool IsDcPath() const;
    uint8_t RegisterFlags() const { return m_flags; }
    uint8_t GainCode() const { return m_gain; }
    bool IcpCapable() const { return m_icpCapable; }
    bool RangeChanged() const { return m_rangeChanged; }
    CGridParameter& InputParameter() { return m_input; }
    CGridParameter& CouplingParameter() { return m_coupling; }
    CGridParameter& SensitivityParameter() { return m_sensitivity; }
    CGridParameter& IcpParameter() { return m_icp; }

protected:
    // The family's range list.
    virtual void DefineSensitivity(CGridParameter& parameter) = 0;
    void DefineFamilyParameters() override;
    bool FamilyParamChanged(CGridParameter* parameter) override;
    void SettingsTakenOver() override { BuildFlags(); }

private:
    void BuildFlags();
    int Selected(CGridParameter const& parameter) const;

    CGridParameter m_input;
    CGridParameter m_coupling;
    CGridParameter m_sensitivity;
    CGridParameter m_icp;
    uint8_t m_flags = 0;
    uint8_t m_gain = 0;
    bool const m_icpCapable;
    bool m_rangeChanged = true;
};

class FENWICK_EXPORT CVyrAdc96Channel : public CVyrAdcChannel {
public:
    CVyrAdc96Channel(unsigned& counter, unsigned index, bool icpCapable);

protected:
    void DefineSensitivity(CGridParameter& parameter) override;
    float AttachDelay() const override { return 27.6f; }
};

class FENWICK_EXPORT CVyrADS127Channel : public CVyrAdcChannel {
public:
    CVyrADS127Channel(unsigned& counter, unsigned index);

protected:
    float AttachDelay() const override { return 42.0f; }
};

class FENWICK_EXPORT CVyrADS127LPChannel : public CVyrADS127Channel {
public:
    using CVyrADS127Channel::CVyrADS127Channel;

protected:
    void DefineSensitivity(CGridParameter& parameter) override;
};

// No 100mV, 200mV and 2V ranges.
class FENWICK_EXPORT CVyrADS127HEChannel : public CVyrADS127Channel {
public:
    using CVyrADS127Channel::CVyrADS127Channel;

protected:
    void DefineSensitivity(CGridParameter& parameter) override;
};

// An analog-family module with two channels.
class FENWICK_EXPORT CVyrAdcBase : public CVyrSrcModule {
public:
    using CVyrSrcModule::CVyrSrcModule;

    bool ChangeConsequences(CVyrChangeConsequence& consequence) override;
    // Block 15 for range channels with changed ranges, register 8 for changed active states.
    void SendSettings() override;
    void InvalidateSettings() override;
    CString Description() const override;

    CVyrAdcBaseChannel* Channel(unsigned index) const;

protected:
    // Register 8 with the channels' active bits when one changed; then the channels are sent.
    void SendActiveBits();
};

class FENWICK_EXPORT CVyrAdc96 : public CVyrAdcBase {
public:
    CVyrAdc96(CVyrCommandIo* io, unsigned slot, int address, unsigned& counter, bool icpCapable);
    CString TypeName() const override { return L"VyrAdc96"; }
};

class FENWICK_EXPORT CVyrADS127 : public CVyrAdcBase {
public:
    // HE channels when `highEnd`, else LP.
    CVyrADS127(CVyrCommandIo* io, unsigned slot, int address, unsigned& counter, bool highEnd);
    CString TypeName() const override { return L"VyrADS127"; }
};
