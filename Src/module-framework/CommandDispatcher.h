#pragma once
// Named commands between modules. Any object derived from CCommandDispatcherClient registers
// member functions as clients of a command name; ProcessCommand first hands the command to the
// child dispatchers (their results are dropped), then calls the own clients in order and ORs
// their results (0: not handled). Main thread only; a trace of the traffic goes to the output
// window at two levels of detail.

#include "platform/core/CString.h"
#include "platform/core/List.h"
#include "platform/core/Object.h"

#include <map>
#include <memory>
#include <string>
#include <vector>
#include "module-framework/NodaraExport.h"

// Marker base of objects whose member functions serve as command handlers.
class NODARA_EXPORT CCommandDispatcherClient {};

using CommandHandler = long (CCommandDispatcherClient::*)(unsigned long number, void const* data, wchar_t const* text,
                                                          void const* userData);

// A derived class's handler in the stored form.
template <class Client>
CommandHandler AsCommandHandler(long (Client::*handler)(unsigned long, void const*, wchar_t const*, void const*)) {
    return static_cast<CommandHandler>(handler);
}

class NODARA_EXPORT CCommandDispatcherEntry : public CObject {
    DECLARE_DYNAMIC(CCommandDispatcherEntry)
public:
    CCommandDispatcherEntry(CCommandDispatcherClient* client, CommandHandler handler, CString const& info,
                            void* userData);

    long CallClient(unsigned long number, void const* data, wchar_t const* text) const;
    CString const& Info() const { return m_info; }
    CCommandDispatcherClient const* ThisPtr() const { return m_client; }

    // Set when the entry is removed while a dispatch walks its list: that walk skips it.
    bool Removed() const { return m_removed; }
    void MarkRemoved() { m_removed = true; }

private:
    CCommandDispatcherClient* m_client;
    CommandHandler m_handler;
    void* m_userData;
    CString m_info;
    bool m_removed = false;
};

// The clients of one command, in call order; owns its entries.
class NODARA_EXPORT CCommandDispatcherClientList : public CObject {
public:
    std::vector<std::shared_ptr<CCommandDispatcherEntry>> entries;
};

class NODARA_EXPORT CCommandDispatcher : public CObject {
public:
    CCommandDispatcher();
    CCommandDispatcher(CCommandDispatcher const&) = delete;
    CCommandDispatcher& operator=(CCommandDispatcher const&) = delete;
    // Child dispatchers are not touched.
    ~CCommandDispatcher() override;

    void AddClient(CString const& command, CCommandDispatcherClient* client, CommandHandler handler,
                   CString const& info, void* userData);
    void AddClientFront(CString const& command, CCommandDispatcherClient* client, CommandHandler handler,
                        CString const& info, void* userData);
    // Every entry of the command whose client is `client`.
    void RemoveClient(CString const& command, CCommandDispatcherClient const* client);
    // Every entry of every command whose client is `client`; the other clients keep their order.
    // An object that dies before the dispatcher withdraws itself this way.
    void RemoveClient(CCommandDispatcherClient const* client);
    void AddChildDispatcher(CCommandDispatcher const* child);
    // A child that goes before its parent withdraws itself.
    void RemoveChildDispatcher(CCommandDispatcher const* child);

    long ProcessCommand(CString const& command, unsigned long number, void const* data, wchar_t const* text) const;
    int NrClients(CString const& command) const;

    void Verbose(int level) { m_verbose = level; }
    int Verbose() const { return m_verbose; }
    // The whole command table to the output window.
    void Printout() const;
    // Fills the command-name list once, at its first use.
    void BuildCmdList();
    CStringList const& CommandList() const { return m_commandNames; }

private:
    CCommandDispatcherClientList* GetClientList(CString const& command) const;
    CCommandDispatcherClientList& ClientList(CString const& command);
    long ExecuteCommand(CCommandDispatcherClientList const* list, CString const& command, unsigned long number,
                        void const* data, wchar_t const* text) const;
    long CallEntry(CCommandDispatcherEntry const& entry, int level, unsigned long number, void const* data,
                   wchar_t const* text) const;

    std::map<std::wstring, std::unique_ptr<CCommandDispatcherClientList>> m_commands;
    std::vector<CCommandDispatcher const*> m_children;
    int m_verbose = 0;
    CStringList m_commandNames;
};
