#pragma once
// CSignalNames: display names of the Y dimensions (channels) of a signal description, one per
// channel in channel order and as a map from channel index to name for channel choices: the name
// of the application signal the channel carries, both names of a channel that carries two coded
// signals, or "CAN". The map can also hold the entry -1 "—" for no channel (add_invalid before
// set). Names come from the parameter tables of the current type. A value type; main thread.

#include "platform/core/CString.h"

#include <map>
#include <vector>
#include "evaluation/VerdanExport.h"

class CDescription;

class VERDAN_EXPORT CSignalNames {
public:
    CSignalNames();
    explicit CSignalNames(CDescription const& description);
    CSignalNames(CSignalNames const& other);
    CSignalNames& operator=(CSignalNames const& other);
    ~CSignalNames();

    // Rebuilds names and map from the description (at most its 32 channel slots).
    void set(CDescription const& description);
    // Takes effect at the next set; a new object starts without the entry -1.
    void add_invalid(bool add) { m_addInvalid = add; }
    // Valid until the next set, assignment or destruction.
    std::map<int, CString> const& map() const { return m_map; }
    std::vector<CString> const& names() const { return m_names; }

private:
    std::vector<CString> m_names;
    std::map<int, CString> m_map;
    bool m_addInvalid = false;
};
