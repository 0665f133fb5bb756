#pragma once
// What the dialog state of a processing module has in common: its title, whether its window is
// shown, and that its window goes when the state ends. Plus the result-key parts that several
// modules keep in their settings.

#include "Sibrant/Clavis.h"

#include "Bellcove/ResourceSea.h"

#include "platform/core/CString.h"

#include <vector>
#include "processing-modules/TessilExport.h"

class TESSIL_EXPORT CProcModuleDialogState {
public:
    CProcModuleDialogState() = default;
    CProcModuleDialogState(CProcModuleDialogState const&) = delete;
    CProcModuleDialogState& operator=(CProcModuleDialogState const&) = delete;
    virtual ~CProcModuleDialogState();

    void SetDialogTitle(CString const& title) { m_title = title; }
    CString const& DialogTitle() const { return m_title; }
    bool IsShown() const { return m_shown; }

protected:
    CString m_title;
    bool m_shown = false;
};

// Reads or writes the instrument and parameter parts of a result key as ints `first` and
// `first` + 1 of a settings line.
TESSIL_EXPORT void LookupResultKeyParts(CResourceSea& sea, int mode, wchar_t const* line, CClavis& key, unsigned first);

// The keys of a map, in its order, for the "received" lists of the dialogs.
template <class Map>
std::vector<typename Map::key_type> KeysOf(Map const& map) {
    std::vector<typename Map::key_type> keys;
    keys.reserve(map.size());
    for (auto const& entry : map)
        keys.push_back(entry.first);
    return keys;
}
