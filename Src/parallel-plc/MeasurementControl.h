#pragma once
// CMeasurementControl starts the acoustic measurement when its PLC command is set and stops it
// with a report when the command is released; CModeControl selects the test step named by a
// data object and stays pending until the main tree reports the step set up. Both are named
// "Process." + the command that drives them. Main thread only.

#include "parallel-plc/ParIoModule.h"

#include <vector>

class PLUVARENGINE_EXPORT CMeasurementControl : public CParIoModule {
    DECLARE_DYNCREATE(CMeasurementControl)
public:
    long ExecuteCommand(int phase, CCallCmd* command) override;

private:
    // Set by a start of this object; only such a measurement is stopped on release.
    bool m_started = false;
};

class PLUVARENGINE_EXPORT CModeControl : public CParIoModule {
    DECLARE_DYNCREATE(CModeControl)
public:
    void ReadParams() override;
    long ExecuteCommand(int phase, CCallCmd* command) override;

    std::vector<CCallCmd*> const& PendingModes() const { return m_pendingModes; }

private:
    long OnSetNormalMode(unsigned long, void const*, wchar_t const*, void const*);

    CParIoModule* m_mode = nullptr;
    CParIoModule* m_response = nullptr;
    // Accepted mode commands waiting for the step, each command once.
    std::vector<CCallCmd*> m_pendingModes;
};
