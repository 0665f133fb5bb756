#include "module-framework/TrainWires.h"

#include "platform/core/LibraryStrings.h"

#include "module-framework/BufferWire.h"
#include "module-framework/NodaraStrings.h"
#include "module-framework/internal/WireSupport.h"

#include "Bellcove/PrWin.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CtOutputWire, CModule)
IMPLEMENT_DYNCREATE(CtInputWire, CModule)

namespace {

// Tree icons of the two wire kinds; a wire with the other kind's icon is probably misconfigured.
bool IsInputIcon(int bitmapId) { return bitmapId == 8 || bitmapId == 17; }

bool IsOutputIcon(int bitmapId) { return bitmapId == 9 || bitmapId == 21; }

using wire_support::Erase;
using wire_support::IconWarning;

template <class Wire>
Wire* FindWire(CBranch* branch, wchar_t const* name) {
    POSITION position = nullptr;
    return static_cast<Wire*>(
        branch->SubModules().FindNextModule(position, name != nullptr ? name : L"", Wire::GetThisClass()));
}

void ReportMissingWire(unsigned int textId, CBranch* branch, wchar_t const* name) {
    CString const text = NodaraFormatString2(textId, branch->Name(), name != nullptr ? name : L"");
    PrWin::Output(text, PrWin::CatInternal, PrWin::StyleAlarm);
}

}  // namespace

// ---- CtOutputWire ----

CtOutputWire::CtOutputWire() = default;

CtOutputWire::~CtOutputWire() {
    for (CtInputWire* wire : m_direct)
        Erase(wire->m_outputWires, this);
    for (CtInputWire* wire : m_threaded)
        Erase(wire->m_outputWires, this);
    for (CtInputWire* wire : m_filters)
        Erase(wire->m_outputWires, this);
}

void CtOutputWire::Create(CString const& name, CModule* parent) {
    CModule::Create(name, parent);
    if (IsInputIcon(BitmapId()))
        PrWin::Output(IconWarning(*this, parent, L"\nist Output, Baum-Icon wie Input!\n"), PrWin::CatInternal,
                      PrWin::StyleWarning);
}

CtOutputWire* CtOutputWire::FindAndConnectOutWire(CBranch* branch, wchar_t const* name, int quiet) {
    if (branch == nullptr)
        return nullptr;
    CtOutputWire* wire = FindWire<CtOutputWire>(branch, name);
    if (wire == nullptr && quiet == 0)
        ReportMissingWire(nodara_text::NeedsOutputWire, branch, name);
    return wire;
}

void CtOutputWire::ConnectInputWire(CtInputWire* wire, bool connect) {
    if (auto* buffer = dynamic_cast<CtBufferWire*>(wire)) {
        Erase(m_threaded, buffer);
        if (connect)
            m_threaded.push_back(buffer);
        return;
    }
    Erase(m_direct, wire);
    if (connect)
        m_direct.push_back(wire);
}

void CtOutputWire::ConnectFilterWire(CtInputWire* wire, bool connect) {
    if (dynamic_cast<CtBufferWire*>(wire) != nullptr)
        return;
    Erase(m_filters, wire);
    if (connect)
        m_filters.push_back(wire);
}

void CtOutputWire::Forget(CtInputWire* wire) {
    Erase(m_direct, wire);
    Erase(m_filters, wire);
    // Called while the input wire dies: its buffer-wire part is gone already, so the thread
    // connections are compared by address, without asking for the wire's kind.
    m_threaded.erase(std::remove_if(m_threaded.begin(), m_threaded.end(),
                                    [wire](CtBufferWire* buffer) { return static_cast<CtInputWire*>(buffer) == wire; }),
                     m_threaded.end());
}

unsigned int CtOutputWire::SendData(CTrain const& train) const {
    for (CtInputWire* wire : m_direct)
        wire->ProcessData(train);
    for (CtBufferWire* wire : m_threaded)
        wire->ScheduleData(train);
    m_traffic.fetch_add(1 + (static_cast<uint64_t>(m_direct.size() + m_threaded.size()) << 32),
                        std::memory_order_relaxed);
    unsigned int flags = 0;
    if (!m_direct.empty())
        flags |= 2;
    if (!m_threaded.empty())
        flags |= 4;
    return flags != 0 ? flags | 1 : 0;
}

unsigned int CtOutputWire::SendDataF(CTrain& train) const {
    for (CtInputWire* wire : m_filters)
        wire->ProcessDataFilter(train);
    unsigned int const flags = SendData(train);
    return m_filters.empty() ? flags | 1 : flags;
}

int CtOutputWire::NrConnections() const {
    return static_cast<int>(m_direct.size() + m_threaded.size() + m_filters.size());
}

void CtOutputWire::PrintConnections() {
    wchar_t const* name = UserIfName();
    if (NrConnections() == 0) {
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleStandard, L"%s: NO CONNECTIONS!\n", name);
        return;
    }
    PrWin::Output(PrWin::CatDebugging, PrWin::StyleStandard, L"%s Connections (see debug output pane):\n", name);
    auto list = [&](wchar_t const* title, auto const& wires) {
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleStandard, title, name);
        for (CtInputWire const* wire : wires)
            PrWin::Output(PrWin::CatDebugging, PrWin::StyleStandard, L"\t%s\n", wire->InfoText().GetString());
    };
    if (!m_filters.empty())
        list(L"%s Filter Connections:\n", m_filters);
    list(L"%s Direct Connections:\n", m_direct);
    if (!m_threaded.empty())
        list(L"%s Thread Connections:\n", m_threaded);
    PrWin::Output(PrWin::CatDebugging, PrWin::StyleLine, L" \n");
}

void CtOutputWire::PrintStatistics() {
    uint64_t const traffic = m_traffic.exchange(0);
    PrWin::Output(PrWin::CatDebugging, PrWin::StyleStandard, L"%s %s:\n", UserIfName().GetString(),
                  platform::LoadLibraryString(nodara_text::TransferRate).GetString());
    PrWin::Output(PrWin::CatDebugging, PrWin::StyleStandard, L"%s: %d / %d\n",
                  platform::LoadLibraryString(nodara_text::InOut).GetString(), static_cast<int>(traffic & 0xFFFFFFFFu),
                  static_cast<int>(traffic >> 32));
}

void CtOutputWire::OnPopupDialog() { PrintConnections(); }

int CtOutputWire::BuildContextMenu(CMenu* menu) { return wire_support::BuildWireMenu(menu, true); }

void CtOutputWire::ProcessContextMenu(int command) {
    if (command == 1)
        PrintConnections();
    else if (command == 2)
        PrintStatistics();
    else if (command == 3)
        wire_support::CopyName(*this);
}

// ---- CtInputWire ----

CtInputWire::CtInputWire() = default;

CtInputWire::~CtInputWire() {
    for (CtOutputWire* output : m_outputWires)
        output->Forget(this);
}

void CtInputWire::Create(CString const& name, CModule* parent) {
    CModule::Create(name, parent);
    if (IsOutputIcon(BitmapId()))
        PrWin::Output(IconWarning(*this, parent, L"\nist Input, Baum-Icon wie Output!\n"), PrWin::CatInternal,
                      PrWin::StyleWarning);
}

bool CtInputWire::CollectOutputWires(CModuleList& found) {
    if (TopModule() == nullptr)
        return false;
    TopModule()->SubModules().FindModulesByUIName(found, UserIfName(), RUNTIME_CLASS(CtOutputWire), -1);
    if (!found.IsEmpty())
        return true;
    CString const container = ContainerModule() != nullptr ? ContainerModule()->UserIfName() : CString();
    PrWin::Output(L"CtInputWire::CollectOutputWires(): Input-Kabel '" + Name() + L"' an '" + container +
                      L"'\nkonnte nicht mit dem gew\u00fcnschten Output-Kabel '" + UserIfName() +
                      L"' verbunden werden.\n",
                  PrWin::CatDebugging, PrWin::StyleAlarm);
    return false;
}

template <class H>
bool CtInputWire::ConnectWith(H handler, H& slot, bool filter) {
    slot = std::move(handler);
    CModuleList found(true);
    if (!CollectOutputWires(found))
        return false;
    for (POSITION position = found.GetHeadPosition(); position != nullptr;) {
        auto* output = static_cast<CtOutputWire*>(found.GetNextModule(position));
        if (filter)
            output->ConnectFilterWire(this, true);
        else
            output->ConnectInputWire(this, true);
        wire_support::AddOnce(m_outputWires, output);
    }
    m_enabled = true;
    return true;
}

bool CtInputWire::Connect(Handler handler) { return ConnectWith(std::move(handler), m_handler, false); }

bool CtInputWire::ConnectFilter(FilterHandler handler) {
    return ConnectWith(std::move(handler), m_filterHandler, true);
}

void CtInputWire::ConnectRelaisOutput(CtOutputWire const* output) {
    m_relay = output;
    Connect([this](CTrain const& train) { OnRelaisData(train); });
}

void CtInputWire::OnRelaisData(CTrain const& train) {
    if (m_relay != nullptr)
        m_relay->SendData(train);
}

bool CtInputWire::Disconnect() {
    bool removed = false;
    for (auto it = m_outputWires.begin(); it != m_outputWires.end();) {
        if ((*it)->UserIfName() != UserIfName()) {
            ++it;
            continue;
        }
        (*it)->ConnectInputWire(this, false);
        it = m_outputWires.erase(it);
        removed = true;
    }
    return removed;
}

void CtInputWire::ProcessData(CTrain const& train) const {
    if (m_enabled && m_handler)
        m_handler(train);
    m_received.fetch_add(1, std::memory_order_relaxed);
}

void CtInputWire::ProcessDataFilter(CTrain& train) const {
    if (m_enabled && m_filterHandler)
        m_filterHandler(train);
    m_received.fetch_add(1, std::memory_order_relaxed);
}

void CtInputWire::SuspendTraffic(bool suspend) {
    if (m_handler || m_filterHandler)
        m_enabled = !suspend;
}

CtInputWire* CtInputWire::FindAndConnectInWire(CBranch* branch, Handler handler, wchar_t const* name, int quiet) {
    if (branch == nullptr)
        return nullptr;
    CtInputWire* wire = FindWire<CtInputWire>(branch, name);
    if (wire != nullptr)
        wire->Connect(std::move(handler));
    else if (quiet == 0)
        ReportMissingWire(nodara_text::NeedsInputWire, branch, name);
    return wire;
}

CtInputWire* CtInputWire::FindAndConnectFilterWire(CBranch* branch, FilterHandler handler, wchar_t const* name,
                                                   int quiet) {
    if (branch == nullptr)
        return nullptr;
    CtInputWire* wire = FindWire<CtInputWire>(branch, name);
    if (wire != nullptr)
        wire->ConnectFilter(std::move(handler));
    else if (quiet == 0)
        ReportMissingWire(nodara_text::NeedsInputWire, branch, name);
    return wire;
}

void CtInputWire::PrintConnections() {
    wchar_t const* name = UserIfName();
    if (!m_enabled)
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleStandard, L"%s: switched off!\n", name);
    if (m_outputWires.empty()) {
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleStandard, L"%s: NOT CONNECTED!\n", name);
        return;
    }
    PrWin::Output(PrWin::CatDebugging, PrWin::StyleStandard, L"%s connections (see debug output pane):\n", name);
    for (CtOutputWire const* output : m_outputWires) {
        CModule const* container = output->ContainerModule();
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleStandard, L"%s (%s)\n",
                      container != nullptr ? container->UserIfName().GetString() : L"", output->Name().GetString());
    }
}

void CtInputWire::PrintReceived(int style) {
    PrWin::Output(PrWin::CatDebugging, static_cast<PrWin::Style>(style), L"%s %s: %d\n", UserIfName().GetString(),
                  platform::LoadLibraryString(nodara_text::TransferRate).GetString(), m_received.load());
    m_received = 0;
}

void CtInputWire::OnPopupDialog() {
    PrintConnections();
    PrintReceived(PrWin::StyleLine);
}

int CtInputWire::BuildContextMenu(CMenu* menu) { return wire_support::BuildWireMenu(menu, true); }

void CtInputWire::ProcessContextMenu(int command) {
    if (command == 1)
        PrintConnections();
    else if (command == 2)
        PrintReceived(PrWin::StyleStandard);
    else if (command == 3)
        wire_support::CopyName(*this);
}
