#pragma once
// Lookups in a channel addition table shared by its window and the balance window.

#include "processing-modules/AddMuxChannels.h"

#include "Dunmere/QtParamInstance.h"

namespace tessilui {

inline CString AddMuxName(CQtParamInstance const& params, int id) {
    wchar_t const* name = params.ApplicationSignalName(id);
    return name != nullptr ? CString(name) : CString();
}

// The live entry with that destination and, when asked, its first source; null when none.
inline SConstruction const* LiveEntry(AddMuxChannelTable const& table, int destination, int* first = nullptr) {
    for (auto const& [source, entry] : table)
        if (entry.destination == destination) {
            if (first != nullptr)
                *first = source;
            return &entry;
        }
    return nullptr;
}

}  // namespace tessilui
