#include "Sibrant/TriggerInfo.h"

#include <cstring>

template <>
SIBRANT_EXPORT char const MarshalingYard::ID<CTriggerInfo>::m_id[4] = {'T', 'r', 'g', 'I'};

CTriggerInfo::CTriggerInfo() : CTriggerInfo(-1, STriggerInfoPOD::undef, 0) {}

CTriggerInfo::CTriggerInfo(int trigger, state st, int64_t cell) {
    std::memset(pod().bytes, 0, sizeof pod().bytes);
    TriggerId(trigger);
    State(st);
    Cell(cell);
}

CTriggerInfo& CTriggerInfo::operator=(CTriggerInfo const& other) {
    if (&other != this)
        CPODOwner<STriggerInfoPOD>::operator=(other);
    return *this;
}

wchar_t const* CTriggerInfo::StateName(STriggerInfoPOD::state state) {
    static wchar_t const* const names[] = {L"undef", L"start", L"enter", L"leave", L"inval", L"stop"};
    int const index = static_cast<int>(state);
    if (index < 0 || index >= static_cast<int>(sizeof names / sizeof names[0]))
        return L"?";
    return names[index];
}
