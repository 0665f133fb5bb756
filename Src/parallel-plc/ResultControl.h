#pragma once
// CResultControl asks the command centre for the verdict when its PLC command is set and shows
// the answer plus one; CResultStatus follows the test run (insert, step set up, report
// refreshed) and writes its status to a data object in every cycle. Main thread only.

#include "parallel-plc/ParIoModule.h"

class PLUVARENGINE_EXPORT CResultControl : public CParIoModule {
    DECLARE_DYNCREATE(CResultControl)
public:
    void ReadParams() override;
    long ExecuteCommand(int phase, CCallCmd* command) override;

private:
    CParIoModule* m_source = nullptr;
    CParIoModule* m_response = nullptr;
};

class PLUVARENGINE_EXPORT CResultStatus : public CParIoModule {
    DECLARE_DYNCREATE(CResultStatus)
public:
    // Width of the step text (without terminator).
    static constexpr int kStepChars = 29;

    void ReadParams() override;
    void ThreadCall(void* image) override;

    int Status() const { return m_status; }
    CString const& StepText() const { return m_stepText; }

private:
    long OnInsertCandidate(unsigned long, void const*, wchar_t const*, void const*);
    long OnSetNormalMode(unsigned long, void const*, wchar_t const* text, void const*);
    long OnRefreshReport(unsigned long, void const*, wchar_t const*, void const*);

    wchar_t m_responseMode = L'A';
    CParIoModule* m_response = nullptr;
    int m_status = 0;
    CString m_stepText = L"-N-";
};
