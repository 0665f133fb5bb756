#include "main-application/UserCommandMap.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "module-framework/CommandDispatcher.h"

namespace {

// Cuts an overlong text to the field and says so.
CString Limited(const CString& text, int commandId, const wchar_t* listKey) {
    if (text.GetLength() <= UserCommand::kMaxText)
        return text;
    PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                  L"List '%s': a text of command %d is longer than %d characters and was cut.\n", listKey, commandId,
                  UserCommand::kMaxText);
    return text.Left(UserCommand::kMaxText);
}

}  // namespace

void UserCommand::SetPtrArg(const CString& text) {
    ptrArg = text;
    noDataArg = text.IsEmpty();
}

void CUserCommandMap::Clear() {
    m_map.clear();
    m_records.clear();
}

UserCommand& CUserCommandMap::Add(int commandId, const CString& command, int numArg, const CString& strArg) {
    UserCommand& record = m_records.emplace_back();
    record.commandId = commandId;
    record.command = command;
    record.numArg = numArg;
    record.strArg = strArg;
    m_map[commandId] = &record;
    return record;
}

int CUserCommandMap::Load(const CResourceSea& sea, const wchar_t* listKey) {
    Clear();
    CResourceList list(&sea, listKey);
    for (bool more = list.GotoHead(); more; more = list.GotoNext()) {
        CResourceEntry& line = *list.GetCurrentLine();
        const int id = line.GetIntFb(0, 0);
        UserCommand& record = Add(id, Limited(line.GetStringFb(1, L"-"), id, listKey), line.GetIntFb(2, 0),
                                  Limited(line.GetStringFb(3, L""), id, listKey));
        record.SetPtrArg(Limited(line.GetStringFb(4, L""), id, listKey));
        record.label = Limited(line.GetStringFb(5, L"?"), id, listKey);
        record.description = Limited(line.GetStringFb(6, L"?"), id, listKey);
    }
    return static_cast<int>(m_map.size());
}

const UserCommand* CUserCommandMap::Find(int commandId) const {
    const auto found = m_map.find(commandId);
    return found != m_map.end() ? found->second : nullptr;
}

long CUserCommandMap::ExecuteResult(int commandId, const CCommandDispatcher& dispatcher) const {
    const UserCommand* record = Find(commandId);
    if (record == nullptr)
        return 0;
    const void* data = record->noDataArg ? nullptr : static_cast<const void*>(record->ptrArg.GetString());
    return dispatcher.ProcessCommand(record->command, static_cast<unsigned long>(record->numArg), data,
                                     record->strArg.GetString());
}

bool CUserCommandMap::Execute(int commandId, const CCommandDispatcher& dispatcher) const {
    if (!Contains(commandId))
        return false;
    ExecuteResult(commandId, dispatcher);
    return true;
}

void CUserCommandMap::WriteBack(CResourceSea& sea, const wchar_t* listKey) const {
    if (m_map.empty()) {
        sea.Delete(listKey);
        return;
    }
    CResourceList list(&sea, listKey);
    list.RemoveAll();
    for (const auto& [id, record] : m_map) {
        CResourceEntry* line = list.AddLineTail();
        line->SetInt(id, 0);
        line->SetText(record->command, 1);
        line->SetInt(record->numArg, 2);
        line->SetText(record->strArg, 3);
        line->SetText(record->ptrArg, 4);
        line->SetText(record->label, 5);
        line->SetText(record->description, 6);
    }
}

void CUserCommandMap::Dump() const {
    auto out = [](const CString& text) { PrWin::Output(text, PrWin::CatDebugging, PrWin::StyleStandard); };
    out(L"User Command Map\n");
    if (m_map.empty()) {
        out(L"-- empty --\n");
        return;
    }
    out(L"Command-ID / command / numArg / strArg / ptrArg\n");
    for (const auto& [id, record] : m_map) {
        CString line;
        line.Format(L"\"%s\" (\"%s\"): %d / %s / %d / %s / %s\n", record->label.GetString(),
                    record->description.GetString(), id, record->command.GetString(), record->numArg,
                    record->strArg.GetString(), record->noDataArg ? L"(nullptr)" : record->ptrArg.GetString());
        out(line);
    }
    out(L"-- User Command Map --\n");
}
