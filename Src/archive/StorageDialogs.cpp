#include "archive/StorageDialogs.h"

#include "Bellcove/PrWin.h"

namespace {

cairnel::StorageDialogs*& StorageDialogSlot() {
    static cairnel::StorageDialogs* dialogs = nullptr;
    return dialogs;
}

}  // namespace

namespace cairnel {

void RegisterStorageDialogs(StorageDialogs* dialogs) { StorageDialogSlot() = dialogs; }
StorageDialogs* GetStorageDialogs() { return StorageDialogSlot(); }

StorageDialogs* StorageDialogsOrReport(wchar_t const* what) {
    StorageDialogs* dialogs = StorageDialogSlot();
    if (dialogs == nullptr)
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s: no window library loaded (CairnelUi)\n", what);
    return dialogs;
}

}  // namespace cairnel
