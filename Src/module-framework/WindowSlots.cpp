/*
 * Reads and writes one boolean per window key in the preference sea; without that sea a read gives
 * false and a write does nothing.
 */
#include "module-framework/WindowSlots.h"

#include "Bellcove/SeaBase.h"

namespace nodara {

bool OpensAtStart(CString const& key, int mode) {
    bool open = false;
    if (CResourceSea* preferences = CSeaBase::PreferenceSea())
        preferences->LookupBool(mode, key, open);
    return open;
}

void StoreOpensAtStart(CString const& key, bool open) {
    if (CResourceSea* preferences = CSeaBase::PreferenceSea())
        preferences->LookupBool(lookup::write, key, open);
}

}  // namespace nodara
