#pragma once
// The user command map: a project replaces the action of chosen menu commands of the main
// window by a named command to its modules. Records come from a list of the configuration sea
// (one line per record; a later line wins for the same command id) and can be written back and
// dumped to the output window. Main thread only.

#include "platform/core/CString.h"

#include <deque>
#include <map>
#include "main-application/SonvaraMainEngineExport.h"

class CCommandDispatcher;
class CResourceSea;

struct SONVARAMAINENGINE_EXPORT UserCommand {
    // Texts longer than this are cut.
    static constexpr int kMaxText = 100;

    int commandId = 0;
    CString command;
    int numArg = 0;
    CString strArg;
    // The data argument: absent, or a pointer to ptrArg.
    bool noDataArg = true;
    CString ptrArg;
    CString label;
    CString description;

    // Sets ptrArg; the data argument is absent exactly when the text is empty.
    void SetPtrArg(const CString& text);
};

class SONVARAMAINENGINE_EXPORT CUserCommandMap {
public:
    // The number of mapped ids; a missing or empty list gives 0.
    int Load(const CResourceSea& sea, const wchar_t* listKey);
    void Clear();
    // The new record, mapped under its id (an earlier record of the id stays stored, unused).
    UserCommand& Add(int commandId, const CString& command, int numArg, const CString& strArg);
    bool Contains(int commandId) const { return m_map.count(commandId) != 0; }
    const UserCommand* Find(int commandId) const;
    // False when the id is not mapped; otherwise sends the command and is true whatever the
    // command answered.
    bool Execute(int commandId, const CCommandDispatcher& dispatcher) const;
    // The dispatcher's answer; 0 when the id is not mapped.
    long ExecuteResult(int commandId, const CCommandDispatcher& dispatcher) const;
    // An empty table deletes the list; otherwise one line per mapped id in ascending order.
    void WriteBack(CResourceSea& sea, const wchar_t* listKey) const;
    // The table to the output window (debugging tab, standard style).
    void Dump() const;

private:
    std::deque<UserCommand> m_records;
    std::map<int, UserCommand*> m_map;
};
