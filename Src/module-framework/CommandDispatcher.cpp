#include "module-framework/CommandDispatcher.h"

#include "Bellcove/PrWin.h"

#include "platform/core/Time.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CCommandDispatcherEntry, CObject)

namespace {

constexpr int kMaxIndent = 49;

}  // namespace

CCommandDispatcherEntry::CCommandDispatcherEntry(CCommandDispatcherClient* client, CommandHandler handler,
                                                 CString const& info, void* userData)
    : m_client(client), m_handler(handler), m_userData(userData), m_info(info) {}

long CCommandDispatcherEntry::CallClient(unsigned long number, void const* data, wchar_t const* text) const {
    return (m_client->*m_handler)(number, data, text, m_userData);
}

CCommandDispatcher::CCommandDispatcher() = default;

CCommandDispatcher::~CCommandDispatcher() = default;

CCommandDispatcherClientList* CCommandDispatcher::GetClientList(CString const& command) const {
    auto found = m_commands.find(std::wstring(command.GetString()));
    return found != m_commands.end() ? found->second.get() : nullptr;
}

CCommandDispatcherClientList& CCommandDispatcher::ClientList(CString const& command) {
    auto& list = m_commands[std::wstring(command.GetString())];
    if (!list)
        list = std::make_unique<CCommandDispatcherClientList>();
    return *list;
}

void CCommandDispatcher::AddClient(CString const& command, CCommandDispatcherClient* client, CommandHandler handler,
                                   CString const& info, void* userData) {
    auto& entries = ClientList(command).entries;
    entries.push_back(std::make_shared<CCommandDispatcherEntry>(client, handler, info, userData));
}

void CCommandDispatcher::AddClientFront(CString const& command, CCommandDispatcherClient* client,
                                        CommandHandler handler, CString const& info, void* userData) {
    auto& entries = ClientList(command).entries;
    entries.insert(entries.begin(), std::make_shared<CCommandDispatcherEntry>(client, handler, info, userData));
}

namespace {

void RemoveFrom(CCommandDispatcherClientList& list, CCommandDispatcherClient const* client) {
    auto& entries = list.entries;
    auto gone = std::stable_partition(entries.begin(), entries.end(),
                                      [client](auto const& entry) { return entry->ThisPtr() != client; });
    for (auto it = gone; it != entries.end(); ++it)
        (*it)->MarkRemoved();
    entries.erase(gone, entries.end());
}

}  // namespace

void CCommandDispatcher::RemoveClient(CString const& command, CCommandDispatcherClient const* client) {
    if (CCommandDispatcherClientList* list = GetClientList(command))
        RemoveFrom(*list, client);
}

void CCommandDispatcher::RemoveClient(CCommandDispatcherClient const* client) {
    for (auto& [name, list] : m_commands)
        RemoveFrom(*list, client);
}

void CCommandDispatcher::AddChildDispatcher(CCommandDispatcher const* child) { m_children.push_back(child); }

void CCommandDispatcher::RemoveChildDispatcher(CCommandDispatcher const* child) { std::erase(m_children, child); }

long CCommandDispatcher::ProcessCommand(CString const& command, unsigned long number, void const* data,
                                        wchar_t const* text) const {
    for (CCommandDispatcher const* child : m_children)
        child->ProcessCommand(command, number, data, text);
    CCommandDispatcherClientList const* list = GetClientList(command);
    if (list == nullptr) {
        if (m_verbose > 1)
            PrWin::Output(PrWin::CatDebugging, PrWin::StyleLine, L"%s -- no clients\n", command.GetString());
        return 0;
    }
    return ExecuteCommand(list, command, number, data, text);
}

long CCommandDispatcher::ExecuteCommand(CCommandDispatcherClientList const* list, CString const& command,
                                        unsigned long number, void const* data, wchar_t const* text) const {
    if (m_verbose >= 1)
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleLine, L"%s (%d 0x%lx, '%s')\n", command.GetString(),
                      static_cast<int>(number), static_cast<unsigned long>(reinterpret_cast<uintptr_t>(data)),
                      text != nullptr ? text : L"\"\"");
    // A client may add or remove clients of this command while it runs: the walk goes over the
    // list as it stood, and skips entries removed meanwhile.
    auto const snapshot = list->entries;
    long result = 0;
    for (auto const& entry : snapshot) {
        if (entry->Removed())
            continue;
        result |= CallEntry(*entry, m_verbose - 1, number, data, text);
    }
    return result;
}

long CCommandDispatcher::CallEntry(CCommandDispatcherEntry const& entry, int level, unsigned long number,
                                   void const* data, wchar_t const* text) const {
    if (level < 1)
        return entry.CallClient(number, data, text);
    CString indent;
    for (int i = 0; i < std::min(level - 2, kMaxIndent); ++i)
        indent += L"    ";
    DWORD const start = GetTickCount();
    long const result = entry.CallClient(number, data, text);
    DWORD const elapsed = GetTickCount() - start;
    PrWin::Output(PrWin::CatDebugging, PrWin::StyleLine, L"%s    %s;  %d ms\n", indent.GetString(),
                  entry.Info().GetString(), static_cast<int>(elapsed));
    return result;
}

int CCommandDispatcher::NrClients(CString const& command) const {
    CCommandDispatcherClientList const* list = GetClientList(command);
    return list != nullptr ? static_cast<int>(list->entries.size()) : 0;
}

void CCommandDispatcher::Printout() const {
    PrWin::Output(PrWin::CatDebugging, PrWin::StyleLine, L"Command Dispatcher: %d Kommandos\n",
                  static_cast<int>(m_commands.size()));
    for (auto const& [name, list] : m_commands) {
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleLine, L"%s:\n", name.c_str());
        for (auto const& entry : list->entries)
            PrWin::Output(PrWin::CatDebugging, PrWin::StyleLine, L"\t%s\n", entry->Info().GetString());
    }
    PrWin::Output(PrWin::CatDebugging, PrWin::StyleLine, L"-------- Command Dispatcher ---------\n");
}

void CCommandDispatcher::BuildCmdList() {
    if (!m_commandNames.IsEmpty())
        return;
    for (auto const& [name, list] : m_commands)
        m_commandNames.AddTail(CString(name.c_str()));
}
