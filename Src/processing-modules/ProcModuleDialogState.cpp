#include "processing-modules/ProcModuleDialogState.h"

#include "processing-modules/ProcModuleWindows.h"

CProcModuleDialogState::~CProcModuleDialogState() { tessil::ForgetProcModuleDialog(this); }

void LookupResultKeyParts(CResourceSea& sea, int mode, wchar_t const* line, CClavis& key, unsigned first) {
    int instrument = key.Instrument();
    int parameter = key.InstrParam();
    sea.LookupInt(mode, line, instrument, first);
    sea.LookupInt(mode, line, parameter, first + 1);
    key.Instrument(instrument);
    key.InstrParam(parameter);
}
