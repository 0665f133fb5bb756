#pragma once
// The report window: a standalone frame with the printable report view of the result views,
// showing the report window module's header, result line and table, one per module, made by the
// window hook that VerdanUi fills. Main thread only.

#include "evaluation/VerdanUiExport.h"

class CBerichtsView;
class CReportWindowDialog;
class CReportWindowModule;
class CStandaloneFrameWnd;

namespace verdanui {

// The module's frame and view while its window is open, else null.
VERDANUI_EXPORT CStandaloneFrameWnd* ReportFrame(CReportWindowModule const& module);
VERDANUI_EXPORT CBerichtsView* ReportView(CReportWindowModule const& module);
// The module's options dialog once it was shown, else null.
VERDANUI_EXPORT CReportWindowDialog* ReportOptionsDialog(CReportWindowModule const& module);

}  // namespace verdanui
