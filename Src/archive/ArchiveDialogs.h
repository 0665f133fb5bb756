#pragma once
// The hook through which the window library of the archive (CairnelUi) shows the open-file
// dialog for archives. Without a registered implementation no dialog opens and nothing is chosen.
// Main thread only.

#include "platform/core/CString.h"

#include <vector>
#include "archive/CairnelExport.h"

namespace cairnel {

class CAIRNEL_EXPORT ArchiveDialogs {
public:
    virtual ~ArchiveDialogs() = default;

    // An open-file dialog of existing files starting in `folder` (empty: the dialog's own), with
    // the filter (in "text|pattern|...||" form) and the title. False when it was cancelled.
    // Otherwise `chosen` holds the chosen file's full path alone, or, for several files, the
    // folder followed by the file names.
    virtual bool AskArchives(CString const& folder, CString const& filter, CString const& title, bool multiple,
                             std::vector<CString>& chosen) = 0;
};

// Registers the implementation (null removes it).
CAIRNEL_EXPORT void RegisterArchiveDialogs(ArchiveDialogs* dialogs);
CAIRNEL_EXPORT ArchiveDialogs* GetArchiveDialogs();

}  // namespace cairnel
