#include "archive/StorageDialogDaten.h"

#include "archive/StorageModule.h"

#include "file-services/FileNames.h"

#include "Dunmere/QtParamInstance.h"

void CStorageDialogDaten::Refresh(CStorageModule const& module) {
    active = module.Aktiv() ? 1 : 0;
    folder = module.Directory();
    maxSize = module.MaxDirSize();
    reportExceeded = module.MaxDirSizeReport() ? 1 : 0;
    deleteOldest = module.MaxDirSizeDeleteOldest() ? 1 : 0;
    errorCode = module.MaxDirSizeErrorCode();
    bits = module.NamensAufbau();
    baseName = module.BaseName();
    verbose = module.Verbose() ? 1 : 0;
    for (unsigned part = 0; part < Parts; ++part)
        checked[part] = (bits & kPartBits[part]) != 0 ? 1 : 0;
    CStorageModule::NameParts const& last = module.LetzteNamensTeile();
    shown[PartBase] = baseName;
    shown[PartBench] = last.bench;
    shown[PartBaseType] = module.BaseType();
    shown[PartType] = last.type;
    shown[PartSerial] = last.serial;
    shown[PartTime] = last.time;
    shown[PartResult] = last.result;
}

unsigned CStorageDialogDaten::CheckedBits() const {
    unsigned result = 0;
    for (unsigned part = 0; part < Parts; ++part)
        if (checked[part])
            result |= kPartBits[part];
    // Every archive name holds at least the serial number or the time stamp.
    if ((result & (CStorageModule::NameSerial | CStorageModule::NameTime)) == 0)
        result |= CStorageModule::NameTime;
    return result;
}

void CStorageDialogDaten::Apply(CStorageModule& module) {
    module.Aktiv(active != 0);
    FileIO::ensureLimitedPath(folder);
    module.Directory(folder);
    module.MaxDirSize(maxSize, reportExceeded != 0, errorCode, deleteOldest != 0);
    bits = CheckedBits();
    module.NamensAufbau(bits);
    module.BaseName(baseName);
    module.FehlerGemeldet(false);
    module.LookupData(lookup::write);
    Refresh(module);
}

std::vector<std::pair<CString, int>> CStorageDialogDaten::ErrorCodeItems(CQtParamInstance const& database,
                                                                         int current) {
    std::vector<std::pair<CString, int>> items{{CString(L"0: \u2014"), 0}};
    bool known = current == 0;
    for (auto const& [id, record] : database.ErrorCode()) {
        CString text;
        text.Format(L"%d: %s", id.part[0], record.ErrorText);
        items.emplace_back(text, id.part[0]);
        known = known || id.part[0] == current;
    }
    if (!known) {
        CString text;
        text.Format(L"%d: (?)", current);
        items.emplace_back(text, current);
    }
    return items;
}
