#pragma once
// CExtResultString hands a result text of the finished test object to an outside partner over a
// text connection. At every removal it fixes the text: "ExtResultText" of the messages sea, or
// type, insert time and test-stand name; with an external command X it pushes the text through
// "Set" + X. A line on its input wire "Input" equal to the configured request text ("_Cmd") is
// answered after the reply delay ("_Delay") on its output wire "Output", with the text or with
// what "Get" + X writes. An empty request text matches no line. Main thread.

#include "command-centre/decoders/MainThreadLines.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/Module.h"

#include "platform/core/CString.h"

#include "command-centre/PluvetEngineExport.h"

#include <cstdint>

class CModuleOutputWire;

class PLUVETENGINE_EXPORT CExtResultString : public CModule, public CCommandDispatcherClient {
    DECLARE_DYNCREATE(CExtResultString)
public:
    // The "Get" + X handler's buffer, terminator included.
    static constexpr int kBufferSize = 256;
    static constexpr int kTickPeriod = 100;

    CExtResultString();
    ~CExtResultString() override;
    void PostCreate() override;

    long OnRemoveCandidate(unsigned long, void const*, wchar_t const*, void const*);
    long OnInput(unsigned long, void const*, wchar_t const* text, void const*);
    void OnTimer();

    CString const& ResultText() const { return m_resultText; }
    int ReplyDelay() const { return m_delay; }
    CString const& ExternalCommand() const { return m_externalCommand; }
    bool ReplyPending() const { return m_pending; }

private:
    void HandleRequest(wchar_t const* text);

    CModuleOutputWire* m_output = nullptr;
    CString m_resultText;
    int m_delay = 500;
    CString m_externalCommand;
    uint32_t m_requestTick = 0;
    bool m_pending = false;
    unsigned int m_timer = 0;
    // Requests from a port's thread are handled on the main thread.
    pluvet::CMainThreadLines m_requests{*this, [this](wchar_t const* line) { HandleRequest(line); }};
};
