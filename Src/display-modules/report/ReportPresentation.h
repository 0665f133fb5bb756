#pragma once
// The report project as the report generator drives it: a presentation that takes the numbered
// remote commands, shows and closes its windows and saves through its own module tree. The
// default maker builds the archive presentation of Pellion in a tree of its own; tests put in a
// maker of their own to record the commands. Main thread only.

#include "platform/core/CString.h"

#include <functional>
#include <memory>

#include "display-modules/PanoretEngineExport.h"

class CResourceSea;

namespace panoret {

class PANORETENGINE_EXPORT ReportPresentation {
public:
    virtual ~ReportPresentation();
    // A remote command of the presentation; its result.
    virtual long Command(unsigned long code, void const* data, wchar_t const* text) = 0;
    // The presentation's own dialog, where reports are set up.
    virtual void ShowDialog() = 0;
    // Closes the presentation's dialog and all its layouts.
    virtual void CloseWindows() = 0;
    // "$FileSave" through the project's tree.
    virtual void BroadcastFileSave() = 0;
};

// Makes the presentation of a project from its sea (which outlives it) and the project's folder.
using ReportPresentationMaker =
    std::function<std::unique_ptr<ReportPresentation>(CResourceSea& sea, CString const& folder)>;

// The archive presentation "ArchivPresent" ("Report Generation Core", icon 55) at the top of a
// module tree of its own; deleting it shuts the tree down and deletes its modules.
PANORETENGINE_EXPORT std::unique_ptr<ReportPresentation> MakeArchivePresentation(CResourceSea& sea,
                                                                                 CString const& folder);
// An empty maker puts back the archive presentation.
PANORETENGINE_EXPORT void SetReportPresentationMaker(ReportPresentationMaker maker);
PANORETENGINE_EXPORT std::unique_ptr<ReportPresentation> MakeReportPresentation(CResourceSea& sea,
                                                                                CString const& folder);

}  // namespace panoret
