// The calibration file reader on any bytes: the document, its sources and the entries of signals
// whose names hold quotes and brackets are read; nothing breaks, a refused file reads nothing.

#include "calibration/CalibrationSea.h"
#include "calibration/CalibrationSpec.h"
#include "calibration/SignalInfo.h"

#include "platform/core/FileSystem.h"
#include "platform/core/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536)
        return 0;
    std::filesystem::path const file = fuzz::WriteFile("Calibration.xml", data, size);
    CCalibrationSea doc;
    if (!doc.read(platform::FromNativePath(file.string())))
        return 0;
    const xmlnode sources = doc.Section(CCalibrationSea::secSources);
    sources.List();
    for (xmlnode child = sources++; !!child; child = sources++) {
        SCalibrationSpec source;
        source.ReadNode(child);
    }
    for (wchar_t const* name : {L"Mic", L"a'b\"]", L"' or '1'='1"}) {
        SSignalInfo record;
        record.ReadCalibration(doc, 1, name);
    }
    return 0;
}
