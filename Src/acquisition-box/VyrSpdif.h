#pragma once
// The digital audio input modules: S/PDIF (switchable line termination, readable receiver
// status) and SPORX (electrical or optical input). Their two channels are analog-family
// channels without ranges that show the module's shared settings. Main thread.

#include "acquisition-box/VyrAdc.h"

#include <cstdint>
#include <optional>
#include "acquisition-box/FenwickExport.h"

class CVyrSpdifBase;

class FENWICK_EXPORT CVyrSpdifBaseChannel : public CVyrAdcBaseChannel {
public:
    CVyrSpdifBaseChannel(unsigned& counter, unsigned index, CString const& className, unsigned columns);

    CGridParameter& TerminationParameter() { return m_termination; }

protected:
    void DefineFamilyParameters() override;
    CVyrSpdifBase* Module() const;

private:
    CGridParameter m_termination;
};

class FENWICK_EXPORT CVyrSpdifChannel : public CVyrSpdifBaseChannel {
public:
    CVyrSpdifChannel(unsigned& counter, unsigned index);
};

class FENWICK_EXPORT CVyrSporxChannel : public CVyrSpdifBaseChannel {
public:
    CVyrSporxChannel(unsigned& counter, unsigned index);

    void RevertToDefaults() override;
    bool SetByName(CString const& name, CString const& text) override;
    CGridParameter& CouplingParameter() { return m_coupling; }

protected:
    void DefineFamilyParameters() override;

private:
    CGridParameter m_coupling;
};

// The receiver status of a digital audio module.
struct FENWICK_EXPORT SpdifStatus {
    uint8_t receiver = 0;
    uint8_t error = 0;
    float voltage = 0.0f;
    int uptime = 0;
    uint8_t identification[5] = {};
};

class FENWICK_EXPORT CVyrSpdifBase : public CVyrAdcBase {
public:
    CVyrSpdifBase(CVyrCommandIo* io, unsigned slot, int address, int typeCode, bool statusReadable);

    void RevertToDefaults() override;
    int ReadParams() override;
    xmlnode ReadXml(xmlnode node) override;
    xmlnode WriteXml(xmlnode node) override;
    bool OnParamChanged(CGridParameter* parameter) override;
    // Register 211 (SPORX), 208, then register 8; the channels' delays follow the clock.
    void SendSettings() override;
    void InvalidateSettings() override;

    // Registers 203, 205 and 206; nothing when the status is not readable or a read fails.
    std::optional<SpdifStatus> ReadStatus();

    bool Terminated() const { return m_terminated; }
    bool TerminationToBeWritten() const { return m_terminationToWrite; }
    bool* TerminatedValue() { return &m_terminated; }

protected:
    // SPORX: the connection setting; the base has none.
    virtual void SendConnection() {}
    virtual bool ConnectionChanged(CGridParameter*) { return false; }

private:
    bool m_terminated = false;
    bool m_terminationToWrite = true;
    bool const m_statusReadable;
    SpdifStatus m_status;
};

class FENWICK_EXPORT CVyrSpdif : public CVyrSpdifBase {
public:
    CVyrSpdif(CVyrCommandIo* io, unsigned slot, int address, unsigned& counter, bool statusReadable);
    CString TypeName() const override { return L"VyrSpdifModule"; }
};

class FENWICK_EXPORT CVyrSporx : public CVyrSpdifBase {
public:
    enum Connection : int {
        Electrical = 1,
        Optical = 2
    };
    CVyrSporx(CVyrCommandIo* io, unsigned slot, int address, unsigned& counter);
    CString TypeName() const override { return L"VyrSporxModule"; }

    void RevertToDefaults() override;
    xmlnode ReadXml(xmlnode node) override;
    xmlnode WriteXml(xmlnode node) override;
    void InvalidateSettings() override;

    int ConnectionValue() const { return m_connection; }
    int* ConnectionShown() { return &m_shown; }

protected:
    void SendConnection() override;
    bool ConnectionChanged(CGridParameter* parameter) override;

private:
    int m_connection = Optical;
    // What the channels' "Coupling" lists show and edit.
    int m_shown = Optical;
    bool m_connectionToWrite = true;
};
