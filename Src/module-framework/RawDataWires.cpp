#include "module-framework/RawDataWires.h"

#include "module-framework/NodaraStrings.h"
#include "module-framework/internal/WireSupport.h"

#include "Bellcove/PrWin.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNCREATE(CModuleOutputWire, CModule)
IMPLEMENT_DYNCREATE(CModuleInputWire, CModule)

namespace {

constexpr wchar_t kConnectWire[] = L"ConnectWire";

// The request an input wire sends with "ConnectWire"; the answering output wire writes itself in.
struct ConnectRequest {
    CModuleInputWire* input;
    CModuleOutputWire* answer;
    uint32_t zero;
};

using wire_support::AddOnce;
using wire_support::Erase;
using wire_support::IconWarning;

template <class Wire>
Wire* FindWire(CBranch* branch, wchar_t const* name, unsigned int missingText, bool quiet) {
    if (branch == nullptr)
        return nullptr;
    POSITION position = nullptr;
    auto* wire = static_cast<Wire*>(
        branch->SubModules().FindNextModule(position, name != nullptr ? name : L"", Wire::GetThisClass()));
    if (wire == nullptr && !quiet)
        PrWin::Output(NodaraFormatString2(missingText, branch->Name(), name != nullptr ? name : L""),
                      PrWin::CatDebugging, PrWin::StyleAlarm);
    return wire;
}

}  // namespace

// ---- CModuleOutputWire ----

CModuleOutputWire::CModuleOutputWire() { m_envelope.sendingWire = this; }

CModuleOutputWire::~CModuleOutputWire() {
    for (CModuleInputWire* input : m_inputWires) {
        Erase(input->m_outputWires, this);
        input->m_connected = !input->m_outputWires.empty();
        if (input->m_currentSender == this)
            input->m_currentSender = nullptr;
    }
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->RemoveClient(static_cast<CCommandDispatcherClient const*>(this));
}

void CModuleOutputWire::Create(CString const& name, CModule* parent) {
    CModule::Create(name, parent);
    if (BitmapId() == 8 || BitmapId() == 17)
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleWarning, L"%s\n",
                      IconWarning(*this, parent, L"\nist Output, Bitmap wie Input!").GetString());
    m_envelope.sender = ContainerModule() != nullptr ? ContainerModule() : this;
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->AddClient(kConnectWire, this, AsCommandHandler(&CModuleOutputWire::ConnectCommandHandler),
                              UserIfName(), nullptr);
}

long CModuleOutputWire::ConnectCommandHandler(unsigned long number, void const* data, wchar_t const* text,
                                              void const*) {
    if (text == nullptr || UserIfName() != text || data == nullptr)
        return 0;
    auto* request = static_cast<ConnectRequest*>(const_cast<void*>(data));
    // Every output wire of the interface answers: the input keeps each that holds it, so that
    // whichever of the two goes first leaves the other nothing that points at it.
    if (number == 1) {
        Erase(m_inputWires, request->input);
        m_inputWires.push_back(request->input);
        AddOnce(request->input->m_outputWires, this);
    } else if (number == 0) {
        Erase(m_inputWires, request->input);
        Erase(request->input->m_outputWires, this);
    }
    request->answer = this;
    return 1;
}

long CModuleOutputWire::SendData(void const* data, unsigned long number, wchar_t const* text) const {
    std::memset(m_envelope.receipt, 0, sizeof m_envelope.receipt);
    m_envelope.data = data;
    long result = 0;
    for (CModuleInputWire const* input : m_inputWires)
        result |= input->ProcessData(&m_envelope, number, text);
    return result;
}

void CModuleOutputWire::SetAnswerHandler(CCommandDispatcherClient* client, CommandHandler handler, CString const& info,
                                         void* userData) {
    m_answerHandler = std::make_unique<CCommandDispatcherEntry>(client, handler, info, userData);
}

long CModuleOutputWire::ProcessAnswer(void* data, unsigned long number, wchar_t const* text) const {
    return m_answerHandler ? m_answerHandler->CallClient(number, data, text) : 0;
}

CModuleOutputWire* CModuleOutputWire::FindAndConnectOutWire(CBranch* branch, wchar_t const* name, bool quiet) {
    return FindWire<CModuleOutputWire>(branch, name, nodara_text::NeedsOutputWire, quiet);
}

void CModuleOutputWire::PrintConnections() {
    PrWin::Output(PrWin::CatDebugging, PrWin::StyleStandard, L"%s Connections (see output window, debut pane):\n",
                  UserIfName().GetString());
    for (CModuleInputWire const* input : m_inputWires)
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleStandard, L"\t%s\n", input->InfoText().GetString());
}

int CModuleOutputWire::BuildContextMenu(CMenu* menu) { return wire_support::BuildWireMenu(menu, false); }

void CModuleOutputWire::ProcessContextMenu(int command) {
    if (command == 1)
        PrintConnections();
    else if (command == 2)
        wire_support::CopyName(*this);
}

// ---- CModuleInputWire ----

CModuleInputWire::CModuleInputWire() = default;

CModuleInputWire::~CModuleInputWire() {
    for (CModuleOutputWire* output : m_outputWires)
        Erase(output->m_inputWires, this);
}

void CModuleInputWire::Create(CString const& name, CModule* parent) {
    CModule::Create(name, parent);
    if (BitmapId() == 9 || BitmapId() == 21)
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleWarning, L"%s",
                      IconWarning(*this, parent, L"\nist Input, Bitmap wie Output!").GetString());
}

void CModuleInputWire::Connect(CCommandDispatcherClient* client, CommandHandler handler, CString info, void* userData) {
    m_handler = std::make_unique<CCommandDispatcherEntry>(client, handler, info, userData);
    ReConnect();
}

CModuleOutputWire* CModuleInputWire::Negotiate(unsigned long number) {
    CCommandDispatcher* dispatcher = CommandDispatcher();
    if (dispatcher == nullptr)
        return nullptr;
    ConnectRequest request{this, nullptr, 0};
    if (dispatcher->ProcessCommand(kConnectWire, number, &request, UserIfName()) == 0)
        return nullptr;
    return request.answer;
}

void CModuleInputWire::ReConnect() {
    if (CModuleOutputWire* answer = Negotiate(1)) {
        m_connected = true;
        AddOnce(m_outputWires, answer);
    }
}

void CModuleInputWire::DisConnect() {
    if (CModuleOutputWire* answer = Negotiate(0))
        Erase(m_outputWires, answer);
    m_connected = !m_outputWires.empty();
}

long CModuleInputWire::ProcessData(void const* envelope, unsigned long number, wchar_t const* text) const {
    if (!m_handler)
        return 0;
    auto* sent = static_cast<CModuleWireEnvelope*>(const_cast<void*>(envelope));
    m_current = *sent;
    m_currentSender = sent->sendingWire;
    long const result = m_handler->CallClient(number, sent->data, text);
    std::memcpy(sent->receipt, m_receipt, sizeof m_receipt);
    return result;
}

long CModuleInputWire::SendAnswer(void* data, unsigned long number, wchar_t const* text) const {
    return m_currentSender != nullptr ? m_currentSender->ProcessAnswer(data, number, text) : 0;
}

void CModuleInputWire::SetDataReceipt(unsigned char const* bytes, unsigned int length) const {
    // No bytes (a null pointer) leave the receipt as it is.
    if (bytes != nullptr && length > 0)
        std::memcpy(m_receipt, bytes, std::min<unsigned int>(length, sizeof m_receipt));
}

CString const& CModuleInputWire::InfoText() const {
    m_infoText = m_handler ? m_handler->Info() : UserIfName() + L"->?";
    return m_infoText;
}

CModuleInputWire* CModuleInputWire::FindAndConnectInWire(CBranch* branch, CommandHandler handler, wchar_t const* name,
                                                         void* userData, bool quiet) {
    auto* wire = FindWire<CModuleInputWire>(branch, name, nodara_text::NeedsInputWire, quiet);
    if (wire != nullptr)
        wire->Connect(dynamic_cast<CCommandDispatcherClient*>(branch->Base()), handler, branch->UserIfName(), userData);
    return wire;
}

void CModuleInputWire::OnPopupDialog() {
    wchar_t const* format =
        m_connected ? L"%s %s: connected (see output window, debug pane.\n" : L"%s %s: NOT CONNECTED!\n";
    PrWin::Output(PrWin::CatDebugging, PrWin::StyleStandard, format, InfoText().GetString(), UserIfName().GetString());
    for (CModuleOutputWire const* output : m_outputWires)
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleStandard, L"\t%s\n", output->InfoText().GetString());
}
