/*
 * Reads and replaces the lines of one list key, each call through its own CResourceList. A
 * Status() of 1 is taken as "the key exists".
 */
#include "speed-and-resampling/SeaLists.h"

#include "Bellcove/ResourceEntry.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"

namespace varnock {

std::vector<CString> ReadListLines(CResourceSea& sea, CString const& key, bool& exists) {
    std::vector<CString> lines;
    CResourceList list(&sea, key);
    // A key that exists but holds no lines gives true and an empty vector, so callers can tell it
    // from an absent key.
    exists = list.Status() == 1;
    if (!exists)
        return lines;
    for (bool more = list.GotoHead(); more && list.IsValid(); more = list.GotoNext()) {
        CString line;
        list.GetCurrentLine()->GetLineValuePart(line);
        lines.push_back(line);
    }
    return lines;
}

void WriteListLines(CResourceSea& sea, CString const& key, std::vector<CString> const& lines) {
    CResourceList list(&sea, key);
    if (list.Status() != 1) {
        if (lines.empty())
            return;
        sea.AddListLine(key, lines.front());
        // The list was opened before the key existed, so it is opened again. RemoveAll then drops
        // the line that created the key, which the loop writes again; without it the first line
        // would appear twice.
        list = CResourceList(&sea, key);
    }
    list.RemoveAll();
    for (CString const& line : lines)
        if (CResourceEntry* entry = list.AddLineTail())
            entry->SetSeaLine(line);
}

}  // namespace varnock
