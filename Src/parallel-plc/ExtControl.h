#pragma once
// The PLC's way to the program's own commands: CExtCmdControl issues a named command with
// arguments from the image and hands back its result and answer; CExtCodeControl hands the
// error codes of the current result one per pulse; CExtErrorControl raises an external error
// whose number the PLC has set. Each is named "Process." + its command. Main thread only.

#include "parallel-plc/ParIoModule.h"

#include <vector>

// The data of the external flow-control command (code 22): valid during the call only.
struct CExtCmdRecord {
    int capacity;
    wchar_t* answer;
    wchar_t const* arguments;
};

class PLUVARENGINE_EXPORT CExtCmdControl : public CParIoModule {
    DECLARE_DYNCREATE(CExtCmdControl)
public:
    static constexpr int kAnswerChars = 200;
    static constexpr int kNameChars = 199;

    void ReadParams() override;
    long ExecuteCommand(int phase, CCallCmd* command) override;

private:
    CParIoModule* m_result = nullptr;
    CParIoModule* m_answer = nullptr;
};

class PLUVARENGINE_EXPORT CExtCodeControl : public CParIoModule {
    DECLARE_DYNCREATE(CExtCodeControl)
public:
    void ReadParams() override;
    long ExecuteCommand(int phase, CCallCmd* command) override;

    int Position() const { return m_position; }

private:
    long OnReset(unsigned long, void const*, wchar_t const*, void const*);
    void FetchCodes();

    CParIoModule* m_target = nullptr;
    CParIoModule* m_blocking = nullptr;
    CParIoModule* m_mode = nullptr;
    int m_perSeries = 0;
    std::vector<int> m_codes;
    int m_position = -1;
};

class PLUVARENGINE_EXPORT CExtErrorControl : public CParIoModule {
    DECLARE_DYNCREATE(CExtErrorControl)
public:
    void ReadParams() override;
    long ExecuteCommand(int phase, CCallCmd* command) override;

private:
    CParIoModule* m_error = nullptr;
    int m_offset = 0;
};
