#pragma once
// CVyrDecoderRemoteControl lets another program drive and follow the test run with a small text
// protocol: command lines arrive on the input wire "CommandInput" and run one at a time as the
// centre's flow-control commands; replies and reports of every insert, removal, reset, end of
// test, test step and measurement go out on the output wire "CommandOutput". Input that arrives
// while a command runs waits in a queue that a 25 ms callback works off. Main thread only.

#include "command-centre/decoders/MainThreadLines.h"

#include "module-framework/LifeCycleClient.h"

#include "Dunmere/QtParamInstance.h"

#include "platform/core/CString.h"

#include "command-centre/PluvetEngineExport.h"

#include <deque>
#include <map>
#include <string>

class CModuleOutputWire;

class PLUVETENGINE_EXPORT CVyrDecoderRemoteControl : public CSpecialModeClient {
    DECLARE_DYNCREATE(CVyrDecoderRemoteControl)
public:
    using Handler = void (CVyrDecoderRemoteControl::*)(CString const& name, CString const& arguments, int value);
    // The log drops its oldest line before a new one once it holds more than this.
    static constexpr size_t kLogLines = 512;
    // A log line holds at most this many characters.
    static constexpr int kLogLineChars = 511;
    // Longer command lines are refused; a flood beyond this many waiting commands too.
    static constexpr int kLineLimit = 999;
    static constexpr size_t kQueueLimit = 256;
    static constexpr int kReportChars = 199;

    CVyrDecoderRemoteControl();
    ~CVyrDecoderRemoteControl() override;

    void Create(CString const& name, CModule* parent) override;
    long OnSpecialPostCreate() override;
    long OnSpecialShutdown() override;
    void OnPopupDialog() override;

    long OnCommandInput(unsigned long number, void const* data, wchar_t const* text, void const* userData);
    long OnReport(unsigned long number, void const* data, wchar_t const* text, void const* userData);
    // The 25 ms callback: the start-up report, then one waiting command.
    void OnTick();

    void Send(CString const& text);
    std::deque<CString> const& Log() const { return m_log; }
    size_t Waiting() const { return m_queue.size(); }
    bool Busy() const { return m_busy; }

private:
    struct Entry {
        Handler handler;
        int value;
    };
    struct Pending {
        Entry entry;
        CString name;
        CString arguments;
    };
    long Flow(unsigned long code, void const* data, wchar_t const* text);
    void HandleLine(wchar_t const* text);
    void AddLog(CString const& line);
    void RunNext();
    void OnFlowCommand(CString const& name, CString const& arguments, int value);
    void OnInsert(CString const& name, CString const& arguments, int value);
    void OnComment(CString const& name, CString const& arguments, int value);
    void OnMeasure(CString const& name, CString const& arguments, int value);
    void OnModeList(CString const& name, CString const& arguments, int value);
    void OnTypeList(CString const& name, CString const& arguments, int value);

    std::map<std::wstring, Entry> m_table;
    std::deque<Pending> m_queue;
    bool m_busy = false;
    bool m_startup = true;
    CModuleOutputWire* m_output = nullptr;
    unsigned int m_callback = 0;
    CQtParamInstance m_instance;
    std::deque<CString> m_log;
    // Lines from a port's thread are handled on the main thread.
    pluvet::CMainThreadLines m_lines{*this, [this](wchar_t const* line) { HandleLine(line); }};
};
