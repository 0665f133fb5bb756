#pragma once
// CCmdModule: the PLC's command input. It watches configured command bits and masked bytes of
// the image, turns their edges into "Process." + name commands with a phase (0 set, 1 released,
// 2 completion), and answers on a response bit; it carries the command lock of the offline
// state. CCDCallReceiver: a main-tree command under its own name that passes a number and a
// text to data objects and answers from others. Main thread only.

#include "parallel-plc/ParIoModule.h"

#include <memory>
#include <vector>

class PLUVARENGINE_EXPORT CCmdModule : public CParIoModule {
    DECLARE_DYNCREATE(CCmdModule)
public:
    using CCallCmd = ::CCallCmd;
    // Width of a command name, response name and their identifiers (without terminator).
    static constexpr int kNameChars = 39;
    // "Process." + command name, without terminator.
    static constexpr int kCommandChars = 49;

    void ReadParams() override;
    void Refresh(void* image) override;
    void ThreadCall(void* image) override;

    long RunCommand(CString const& name, int phase, CCallCmd* record);

    std::vector<std::unique_ptr<CCallCmd>> const& Commands() const { return m_commands; }
    bool Locked() const { return m_lock; }

private:
    long OnCallCmd(unsigned long phase, void const* data, wchar_t const* text, void const*);
    long OnCmdLock(unsigned long number, void const*, wchar_t const*, void const*);
    int ReadCommand(CCallCmd const& record);
    CPoint CommandPlace(CString const& identifier);

    std::vector<std::unique_ptr<CCallCmd>> m_commands;
    bool m_lock = false;
    bool m_firstCycle = true;
};

class PLUVARENGINE_EXPORT CCDCallReceiver : public CParIoModule {
    DECLARE_DYNCREATE(CCDCallReceiver)
public:
    void ReadParams() override;
    void ThreadCall(void* image) override;

private:
    long OnCall(unsigned long number, void const* data, wchar_t const* text, void const*);

    CParIoModule* m_numberObject = nullptr;
    CParIoModule* m_textObject = nullptr;
    CParIoModule* m_numberGetObject = nullptr;
    CParIoModule* m_textGetObject = nullptr;
    int m_lastNumber = 0;
    CString m_lastText;
    bool m_numberChanged = false;
    bool m_textChanged = false;
};
