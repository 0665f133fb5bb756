#pragma once
// The hook through which the window library of the archive (CairnelUi) shows the storage
// module's two dialogs (its settings and its archiving options), the export file dialog of the
// options and the module's context-menu entries. Without a registered implementation a window
// that is asked for is reported and nothing opens, no file is chosen and the menu gets no
// entries; the module works all the same. Main thread only.

#include "platform/core/CString.h"

#include "archive/CairnelExport.h"

class CCmdUI;
class CGtrExtraktor;
class CMenu;
class CStorageModule;

namespace cairnel {

class CAIRNEL_EXPORT StorageDialogs {
public:
    virtual ~StorageDialogs() = default;

    // The settings dialog: refreshed and displayed, or brought to the front.
    virtual void ShowSettings(CStorageModule& module) = 0;
    // The settings dialog takes the module's data again, when it is displayed.
    virtual void RefreshSettings(CStorageModule& module) = 0;
    // The archiving-options dialog: refreshed and displayed, or brought to the front.
    virtual void ShowOptions(CStorageModule& module) = 0;
    // The archiving-options dialog shows its entries and state again, when it is displayed.
    virtual void RefreshOptions(CStorageModule& module) = 0;
    // A save-file dialog for exported learn data starting with `path` as file name; false when
    // cancelled, else `path` holds the chosen file.
    virtual bool AskExportFile(CString& path) = 0;
    // The module's entries, received by ProcessContextMenu as 1 to 4; the framework's count.
    virtual int BuildMenu(CMenu* menu, bool verbose) = 0;
    virtual void SetCommandCheck(CCmdUI* ui, bool checked) = 0;
    // The archive-structure view of the reader is open; closes it.
    virtual bool StructureShown(CGtrExtraktor const& reader) = 0;
    virtual void CloseStructure(CGtrExtraktor const& reader) = 0;
    // The module ends: its windows go with it.
    virtual void Forget(CStorageModule const& module) = 0;
};

// Registers the implementation (null removes it).
CAIRNEL_EXPORT void RegisterStorageDialogs(StorageDialogs* dialogs);
CAIRNEL_EXPORT StorageDialogs* GetStorageDialogs();
// The implementation; without one a warning names what asked for it.
CAIRNEL_EXPORT StorageDialogs* StorageDialogsOrReport(wchar_t const* what);

}  // namespace cairnel
