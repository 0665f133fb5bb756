#pragma once
// The hook through which the window library of the archive (CairnelUi) shows the dialogs that
// assign archive names to the ids of the parameter database: one key, a type with its test
// bench, and the manager of the assignments made so far. Without a registered implementation
// no dialog opens: a key stays unassigned (cancelled) and the manager shows nothing.
// Main thread only.

#include "platform/core/CString.h"

#include "archive/CairnelExport.h"

class CArchivIdNameService;
class CClavisZuordnung;

namespace cairnel {

// What the type and test-bench dialog opens with and returns: names from the archive and the
// chosen ids (-1 for none).
struct TypBankZuordnung {
    CString typeName;
    int typeId = -1;
    CString benchName;
    int benchId = -1;
};

class CAIRNEL_EXPORT AssignDialogs {
public:
    virtual ~AssignDialogs() = default;

    // The key dialog over the assignment (names and data kind set): IDOK leaves the chosen ids in
    // its key for the caller to commit; IDCANCEL, with the result flags telling why.
    virtual int AssignClavis(CClavisZuordnung& assignment) = 0;
    // The type and test-bench dialog; IDOK has added both names to the service.
    virtual int AssignTypeBench(CArchivIdNameService& service, TypBankZuordnung& choice) = 0;
    // The manager of the additional names and older five-name keys.
    virtual int ShowManager(CArchivIdNameService& service) = 0;
};

// Registers the implementation (null removes it).
CAIRNEL_EXPORT void RegisterAssignDialogs(AssignDialogs* dialogs);
CAIRNEL_EXPORT AssignDialogs* GetAssignDialogs();

}  // namespace cairnel
