/*
 * Limits a key control to the instrument and parameter parts of a key and copies just those two
 * back.
 */
#include "processing-modules/ui/DialogWindowSupport.h"

#include "Dunmere/QtParamInstance.h"
#include "Dunmere/ui/QuinterCtrl.h"

#include "Sibrant/Clavis.h"

#include <bitset>

namespace tessilui {

void ShowInstrumentAndParameter(CQuinterCtrl& control) {
    std::bitset<6> shown;
    shown.set(Clavis::qInstrument);
    shown.set(Clavis::qParameter);
    control.set_visible_mask(shown);
}

bool TakeInstrumentAndParameter(CQuinterCtrl const& control, CClavis& key) {
    if (!CQtParamInstance(nullptr).Initialized())
        return false;
    CClavis const edited = control.retrieve();
    // Only these two parts are overwritten; the rest of the key keeps its values.
    key.Instrument(edited.Instrument());
    key.InstrParam(edited.InstrParam());
    return true;
}

}  // namespace tessilui
