#pragma once
// The base clock of a box (its one setting, "ClockFrequency" in kHz, written to register 10 of
// every module) and the digital-to-analog module with its two setting-less channels. Main
// thread.

#include "acquisition-box/GridParameter.h"
#include "acquisition-box/VyrItem.h"
#include "acquisition-box/VyrParamCollection.h"

#include <memory>
#include "acquisition-box/FenwickExport.h"

class FENWICK_EXPORT CVyrClockSetting : public CVyrParamCollection, public CVyrItem {
public:
    explicit CVyrClockSetting(unsigned index = 0);

    CString TypeName() const override { return ClassName(); }
    // Named "<module>.1", registered with its box; the list follows the system's highest clock.
    void Attach(CVyrItem* parent) override;
    void RevertToDefaults() override;
    int ReadParams() override { return CVyrParamCollection::ReadParams(); }
    xmlnode ReadXml(xmlnode node) override { return CVyrParamCollection::ReadXml(node); }
    xmlnode WriteXml(xmlnode node) override { return CVyrParamCollection::WriteXml(node); }
    bool OnParamChanged(CGridParameter* parameter) override { return CVyrItem::OnParamChanged(parameter); }
    bool SetByName(CString const& name, CString const& text) override;

    // The selected frequency in kHz; 0 when nothing is selected.
    int SelectedFrequency() const;
    CGridParameter& Frequency() { return m_frequency; }
    // The entries for a system maximum (up to 100 kHz: seven, above: nine).
    void DefineFrequencyList(int maximum);

private:
    CGridParameter m_frequency;
};

class FENWICK_EXPORT CVyrClock : public CVyrModule {
public:
    // Slot 0, address 16 as the box makes it.
    explicit CVyrClock(CVyrCommandIo* io, unsigned slot = 0, int address = 16);

    CString TypeName() const override { return L"VyrClock"; }
    bool ChangeConsequences(CVyrChangeConsequence& consequence) override;
    void SendSettings() override;
    void InvalidateSettings() override { m_lastSent = 0; }
    CString Description() const override;

    CVyrClockSetting& Setting() const { return *m_setting; }
    int SelectedFrequency() const { return m_setting->SelectedFrequency(); }
    // The master box's frequency when it has one, else the own selection.
    int ClockFrequency() const;
    int LastSentFrequency() const { return m_lastSent; }

private:
    CVyrClockSetting* m_setting;
    int m_lastSent = 0;
};

class FENWICK_EXPORT CVyrDacChannel : public CVyrParamCollection, public CVyrItem {
public:
    explicit CVyrDacChannel(unsigned index);

    CString TypeName() const override { return ClassName(); }
    void Attach(CVyrItem* parent) override;
    int ReadParams() override { return CVyrParamCollection::ReadParams(); }
    xmlnode ReadXml(xmlnode node) override { return CVyrParamCollection::ReadXml(node); }
    xmlnode WriteXml(xmlnode node) override { return CVyrParamCollection::WriteXml(node); }
    bool OnParamChanged(CGridParameter* parameter) override { return CVyrItem::OnParamChanged(parameter); }
};

// No code of the box creates it; it has no settings and sends nothing.
class FENWICK_EXPORT CVyrDac : public CVyrModule {
public:
    CVyrDac(CVyrCommandIo* io, unsigned slot, int address);

    CString TypeName() const override { return L"VyrDac"; }
    void SendSettings() override {}
    CString Description() const override;
};
