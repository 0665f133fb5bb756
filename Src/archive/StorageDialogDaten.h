#pragma once
// What the storage module's settings dialog shows and edits: a copy of the module's settings,
// the eight name-part check boxes and the parts of the last built archive name, the list of
// error codes, and applying the edited copy to the module. Main thread only.

#include "platform/core/CString.h"

#include <utility>
#include <vector>

#include "archive/CairnelExport.h"

class CQtParamInstance;
class CStorageModule;

class CAIRNEL_EXPORT CStorageDialogDaten {
public:
    // The name parts in the order of the dialog's rows.
    enum Part : unsigned {
        PartBase,
        PartBench,
        PartBaseType,
        PartType,
        PartSerial,
        PartTime,
        PartMode,
        PartResult,
        Parts
    };
    // The name-composition bit of each row.
    static constexpr unsigned kPartBits[Parts] = {1, 64, 128, 32, 2, 4, 16, 8};

    // Copies from the module: settings, name bits and the parts of the last built name.
    void Refresh(CStorageModule const& module);
    // The name bits of the check boxes; without serial number and time stamp the time stamp.
    unsigned CheckedBits() const;
    // Sets the module from the copy and writes the module's settings; the copy is refreshed.
    void Apply(CStorageModule& module);

    // "0: —", then "%d: %s" for every error code of the parameter database in table order, then
    // "%d: (?)" for `current` when it is none of these; with the code as item data.
    static std::vector<std::pair<CString, int>> ErrorCodeItems(CQtParamInstance const& database, int current);

    int active = 1;
    int verbose = 0;
    CString folder;
    unsigned maxSize = 0;
    int reportExceeded = 0;
    int deleteOldest = 0;
    int errorCode = 0;
    unsigned bits = 3;
    CString baseName;
    int checked[Parts] = {};
    // Base name, test bench, base type, type, serial number, time stamp, test step, long result.
    CString shown[Parts];
};
