#pragma once
// CCommandCenterPluginExtErrorJZ takes flow-control code 25 "Set Ext. Error" while a test object
// is inserted: the text is a comma-separated list of external error numbers, each with up to three
// measured numbers; each becomes an error entry under the key and code of the external-error
// table (entry 0 for numbers the table lacks), all handed to the result shop at once, then the
// report is rebuilt. A faulty item abandons the whole list and leaves the command to the centre.
// Main thread.

#include "command-centre/centre/CommandCenterPlugin.h"

#include "Dunmere/QtParamInstance.h"

#include "evaluation/QEvalTableDef.h"

#include <utility>
#include <vector>

class PLUVETENGINE_EXPORT CCommandCenterPluginExtErrorJZ : public CCommandCenterPlugin {
    DECLARE_DYNCREATE(CCommandCenterPluginExtErrorJZ)
public:
    using Errors = std::vector<std::pair<QClavis const, QEvStoreError>>;

    bool OnCommand(int code, void const* data, wchar_t const* text, long* result) override;
    // The entries of the list, or false (reported, `errors` empty) when an item is no number
    // above 0 or the table has no entry for it and no default entry.
    static bool ReadList(CString const& text, CQUniqueTable<QIdx1, QVExternalError> const& table, Errors& errors);

private:
    CQtParamInstance m_instance;
};
