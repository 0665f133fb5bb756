#pragma once
// The ATFX reader: an ATFX file, ours or another tool's, read back into a measurement
// description: the begin time and, per measurement quantity, its unit, where its values lie
// (numbers in the file, or file, offset, block size, value type and count in an external
// component file) and which quantity is its independent axis. The reader reads the description
// only; it opens no component file. Failures answer false with one line on the diagnostic trace.

#include "audio/atfx/AsamInstances.h"
#include "audio/atfx/AsamModel.h"

#include "Sibrant/MeasuringUnit.h"

#include "platform/core/CString.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>
#include "audio/SondrelExport.h"

namespace AsamAtf {

// The reader's model of one file.
class SONDREL_EXPORT CAsamModel {
public:
    // The "files" block, the application model and the instances; false when one of the
    // latter two cannot be loaded.
    bool Load(CAsamSea const& sea);
    std::map<CString, CString> const& Files() const { return files; }
    CAsamInstanceData const& Instances() const { return instances; }

    // Component identifier to file name; the first declaration of an identifier holds.
    std::map<CString, CString> files;
    CAsamApplicationModel applicationModel;
    CAsamInstanceData instances;
};

// An ASAM ODS date "YYYYMMDDhhmmss..." as local standard time in seconds since 1970;
// characters after the fourteenth are ignored. Nothing for a text too short or not numeric.
SONDREL_EXPORT std::optional<int64_t> ParseAsamDate(CString const& text);

class SONDREL_EXPORT CAsamReader {
public:
    struct SONDREL_EXPORT CQuantityDescription {
        CString name;
        AtfxSequenceRepresentation sequenceRepresentation = -1;
        CString fileName;  // the component file; empty when the values are in the ATFX file
        uint32_t startOffset = 0;
        uint32_t blockSize = 0;
        std::vector<double> values;  // the numbers of the column: its generation parameters or written values
        uint32_t kind = 0;           // 1: the time axis
        uint32_t length = 0;
        uint32_t valueType = 0;  // an AtfxValueType
        CMeasuringUnit unit;
        int32_t independentQuantity = -1;  // index into the quantities; -1 for none
    };

    struct SONDREL_EXPORT CMeasurementDescription {
        // From the loaded model; false (after a trace line) for a column, a component file or a
        // begin date the model lacks or cannot give.
        bool Build(CAsamModel const& model);

        int64_t begin = 0;                             // kept by a file without measurements or without a begin
        std::vector<CQuantityDescription> quantities;  // in ascending order of the quantities' ids
    };

    CAsamReader() = default;
    // A copy shares the parsed document.
    CAsamReader(CAsamReader const& other) = default;
    CAsamReader& operator=(CAsamReader const& other) = default;
    ~CAsamReader() = default;

    // Parses the file, loads the model and builds the description; never throws.
    bool read(wchar_t const* path);
    // The description of the last read; valid while the reader lives.
    CMeasurementDescription const& data() const { return description; }

private:
    bool Read(CString const& path);

    CAsamSea sea;
    CAsamModel model;
    CMeasurementDescription description;
};

}  // namespace AsamAtf
