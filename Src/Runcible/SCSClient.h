#pragma once
// A module's view of the test-run state: it follows chosen state machines and, from each
// synchronisation key it receives, takes the states that the key's object changed. Used by one
// thread; it reads only the object's published snapshot and needs no lock.

#include "Runcible/SystemControlState.h"
#include "Runcible/ThreadSynch.h"

#include "platform/core/CString.h"

#include <bitset>
#include <cstdint>
#include "Runcible/RuncibleExport.h"

class RUNCIBLE_EXPORT CSCSClient {
public:
    static constexpr int Width = CSCSVector::Width;

    // The answer for one machine.
    struct result_t {
        bool valid;    // the last processed object changed this machine
        int state;     // the last state seen, also when not valid
        bool changed;  // valid, and different from the state seen before
    };

    CSCSClient();

    // Machine ids outside 0 to 19 are refused with std::out_of_range (also by State).
    void Register(const CStateMachineBase& machine);
    // Every machine the manager knows now.
    void RegisterAll();
    // Takes the followed machines' changes from the key's object; true when one of them
    // changed. A key naming no object, or a service not initialized, changes nothing.
    bool Process(const CThreadSynch::Key& key);

    result_t State(const CStateMachineBase& machine) const;
    bool Changed() const { return m_changed.any(); }

    // "x " (not valid), "*%d " (changed) or "%d " per id below `count`; the buffer holds 200
    // wide characters and pieces that would not fit are left out.
    void ToString(wchar_t* buffer, int count) const;
    // Name and state text of every changed machine, back to back.
    CString ToString() const;

private:
    int32_t m_states[Width];
    std::bitset<Width> m_valid;
    std::bitset<Width> m_changed;
    std::bitset<Width> m_registered;
};
