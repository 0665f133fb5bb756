#include "calibration/ProtocolCopy.h"

#include "calibration/CalibrationSea.h"

#include "Fundrel/DateTimeFormat.h"
#include "file-services/FileNames.h"
#include "file-services/FileOperations.h"

#include "platform/core/FileSystem.h"

CString ProtocolCopyPath(SProtocolCopy const& copy, CTime time) {
    CString stamp = DateTimeFormat_Imp::UserDefaultFormat(time, DateTimeFormat_Imp::dtf_sortable);
    FileIO::sanitizeFileName(stamp);
    CString const base = FileIO::withSeparator(FileIO::getFilePath(copy.styleSheet)) +
                         FileIO::stripFileName(copy.calibrationFile, FileIO::PartBase) + L"_" + stamp;
    CString path = base + L".xml";
    FileIO::sanitizeFilePath(path);
    for (int counter = 2; FileIO::FileExists(path) && counter < 1000; ++counter) {
        path.Format(L"%s_%d.xml", static_cast<wchar_t const*>(base), counter);
        FileIO::sanitizeFilePath(path);
    }
    return path;
}

CString WriteProtocolCopy(CCalibrationSea const& document, SProtocolCopy const& copy,
                          std::map<int, SSignalInfo> const& records, std::vector<SCalibrationSpec> const& sources,
                          CTime time) {
    if (!EnsureReportStyleSheet(copy.styleSheet))
        return CString();
    CString const path = ProtocolCopyPath(copy, time);
    if (FileIO::FileExists(path))
        return CString();
    CCalibrationSea protocol(document);
    protocol.RemoveSignals();
    protocol.InsertStyleSheet(copy.styleSheet);
    protocol.SetTestStand(copy.testStand);
    for (auto const& [id, record] : records) {
        if (copy.accepted) {
            if (!record.HasNewValue() || !record.markedForApplying)
                continue;
            bool const alternating = record.sourceIndex >= 0 &&
                                     static_cast<size_t>(record.sourceIndex) < sources.size() &&
                                     !sources[static_cast<size_t>(record.sourceIndex)].IsDCSource;
            record.WriteExport(protocol, copy.calibrated, copy.logScale && alternating);
        } else if (record.result != crNoSource) {
            record.WriteCalibration(protocol);
        }
    }
    if (!protocol.write(path) || !SetFileAttributesW(path, FILE_ATTRIBUTE_READONLY))
        return CString();
    return path;
}
