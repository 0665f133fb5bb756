#include "archive/StorageDialogs.h"

namespace {

cairnel::StorageDialogs*& StorageDialogSlot() {
    static cairnel::StorageDialogs* dialogs = nullptr;
    return dialogs;
}

}  // namespace

namespace cairnel {

void RegisterStorageDialogs(StorageDialogs* dialogs) { StorageDialogSlot() = dialogs; }
StorageDialogs* GetStorageDialogs() { return StorageDialogSlot(); }

}  // namespace cairnel
