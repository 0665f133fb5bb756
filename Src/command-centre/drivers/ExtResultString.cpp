#include "command-centre/drivers/ExtResultString.h"

#include "module-framework/CommandNames.h"
#include "module-framework/RawDataWires.h"
#include "module-framework/TestRunState.h"

#include "Runcible/CentralMessageService.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/Time.h"

#include <vector>

IMPLEMENT_DYNCREATE(CExtResultString, CModule)

namespace {
wchar_t const* ResultStr(CString const& text) { return static_cast<wchar_t const*>(text); }
}  // namespace

CExtResultString::CExtResultString() = default;

CExtResultString::~CExtResultString() {
    if (m_timer != 0)
        CCentralMessageService::UnRegisterRegularCallback(m_timer);
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->RemoveClient(static_cast<CCommandDispatcherClient const*>(this));
}

void CExtResultString::PostCreate() {
    CModule::PostCreate();
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->AddClient(mcRemoveCandidate, this, AsCommandHandler(&CExtResultString::OnRemoveCandidate),
                              L"CExtResultString::OnRemoveCandidate", nullptr);
    m_output = CModuleOutputWire::FindAndConnectOutWire(this, L"Output", true);
    CModuleInputWire::FindAndConnectInWire(this, AsCommandHandler(&CExtResultString::OnInput), L"Input", nullptr, true);
    if (m_timer == 0)
        m_timer = CCentralMessageService::RegisterRegularCallback([this] { OnTimer(); }, kTickPeriod, true);
    if (CResourceSea* application = CSeaBase::ApplicationSea()) {
        m_delay = application->LookupGetInt(ResultStr(Name() + L"_Delay"), 0, 500);
        m_externalCommand = application->LookupGetString(ResultStr(Name() + L"_ExtCmd"), 0, CString());
    }
    if (m_delay < 0)
        m_delay = 0;
}

long CExtResultString::OnRemoveCandidate(unsigned long, void const*, wchar_t const*, void const*) {
    CResourceSea* messages = CSeaBase::MessagesSea();
    CString text = messages != nullptr ? messages->LookupGetString(L"ExtResultText", 0, CString()) : CString();
    if (text.IsEmpty()) {
        CTime const inserted(static_cast<time_t>(McGetInsertCandidateTimeX()));
        text = McGetType() + L" " + inserted.Format(L"%d/%m/%y,%H:%M:%S ") + McGetPlatformName();
    }
    m_resultText = text;
    if (!m_externalCommand.IsEmpty()) {
        PrWin::Output(PrWin::CatCommunication, L"SendToSPS: %s\n", ResultStr(text));
        if (CCommandDispatcher* dispatcher = CommandDispatcher())
            dispatcher->ProcessCommand(L"Set" + m_externalCommand, 0, nullptr, ResultStr(text));
    }
    return 0;
}

long CExtResultString::OnInput(unsigned long, void const*, wchar_t const* text, void const*) {
    return m_requests.Take(text);
}

void CExtResultString::HandleRequest(wchar_t const* text) {
    if (text == nullptr)
        return;
    CString line(text);
    line.Remove(L'\n');
    line.Remove(L'\r');
    line.Trim();
    CResourceSea* application = CSeaBase::ApplicationSea();
    CString const request =
        application != nullptr ? application->LookupGetString(ResultStr(Name() + L"_Cmd"), 0, CString()) : CString();
    // Without a request text every empty line would ask for the result: nothing matches then.
    if (request.IsEmpty() || line != request)
        return;
    m_requestTick = GetTickCount();
    m_pending = true;
}

void CExtResultString::OnTimer() {
    CString reply = m_resultText;
    if (!m_pending || m_output == nullptr || GetTickCount() - m_requestTick <= static_cast<uint32_t>(m_delay))
        return;
    m_pending = false;
    if (!m_externalCommand.IsEmpty()) {
        std::vector<wchar_t> buffer(kBufferSize, L'\0');
        if (CCommandDispatcher* dispatcher = CommandDispatcher())
            dispatcher->ProcessCommand(L"Get" + m_externalCommand, kBufferSize, nullptr, buffer.data());
        buffer[kBufferSize - 1] = L'\0';
        reply = buffer.data();
    }
    m_output->SendData(ResultStr(reply), static_cast<unsigned long>(reply.GetLength()), nullptr);
}
