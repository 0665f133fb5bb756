#pragma once
// Multiplexed transfer: a value wider than its bytes moves through a group of data modules in
// several steps under a handshake: the PLC sets the command, the object moves one portion and
// sets the strobe, the PLC releases the command and the strobe drops. CMuxDataInteger moves an
// integer as digits of a module base and a step base, CMuxDataString a text as groups of
// characters; either direction. Main thread only.

#include "parallel-plc/ParIoModule.h"

#include <vector>

class PLUVARENGINE_EXPORT CMuxData : public CParIoModule {
    DECLARE_DYNAMIC(CMuxData)
public:
    static constexpr int kMaxModules = 32;

    void ReadParams() override;
    long ExecuteCommand(int phase, CCallCmd* command) override;
    // Moves the portion of the current step; false when nothing moved.
    virtual bool TransferStep() { return false; }

    int StepsDone() const { return m_stepsDone; }
    bool Finished() const { return m_finished; }

protected:
    bool UnderWay() const { return m_stepsDone != 0 && !m_finished; }
    // The data modules of "_Params"; `missing` is the message for a name that names no object.
    void ReadModules(wchar_t const* missing);

    std::vector<CParIoModule*> m_modules;
    int m_stepsTotal = 0;
    int m_stepsDone = 0;
    bool m_stopAtEmpty = true;
    int m_input = 0;

private:
    long OnReset(unsigned long, void const*, wchar_t const*, void const*);
    void Strobe(bool active);

    CPoint m_strobe = pluvar::UnknownPlace();
    int m_strobeLevel = 1;
    bool m_finished = false;
    CString m_finishCommand;
    bool m_finishIssued = false;
};

class PLUVARENGINE_EXPORT CMuxDataInteger : public CMuxData {
    DECLARE_DYNCREATE(CMuxDataInteger)
public:
    void ReadParams() override;
    bool TransferStep() override;
    int GetValue() override { return m_value; }
    void SetValue(int value) override;

private:
    // base^exponent when it fits an int, else 0 (the configuration is refused then).
    static long long Power(int base, int exponent);

    int m_moduleBase = 1;
    int m_stepBase = 1;
    bool m_valid = true;
    int m_value = 0;
};

class PLUVARENGINE_EXPORT CMuxDataString : public CMuxData {
    DECLARE_DYNCREATE(CMuxDataString)
public:
    void ReadParams() override;
    bool TransferStep() override;
    CString GetValueString() override { return m_text; }
    void SetValueString(CString text) override;

private:
    int m_charsPerModule = 1;
    CString m_text;
};
