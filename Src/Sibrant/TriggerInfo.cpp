#include "Sibrant/TriggerInfo.h"

template <>
SIBRANT_EXPORT char const MarshalingYard::ID<CTriggerInfo>::m_id[4] = {'T', 'r', 'g', 'I'};

CTriggerInfo& CTriggerInfo::operator=(CTriggerInfo const& other) {
    if (&other != this)
        CPODOwner<STriggerInfoPOD>::operator=(other);
    return *this;
}

void CTriggerInfo::_construct(bool keep) {
    if (keep)
        return;
    TriggerId(-1);
    Position(0);
    State(STriggerInfoPOD::undef);
    Value(0);
    Cell(0);
    Distance(0);
}

wchar_t const* CTriggerInfo::StateName(STriggerInfoPOD::state state) {
    static wchar_t const* const names[] = {L"undef", L"start", L"enter", L"leave", L"inval", L"stop"};
    int const index = static_cast<int>(state);
    if (index < 0 || index >= static_cast<int>(sizeof names / sizeof names[0]))
        return L"?";
    return names[index];
}
