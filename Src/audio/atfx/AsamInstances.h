#pragma once
// The instances the ATFX reader takes from "instance_data": measurements, measurement
// quantities, units, submatrices and local columns, each kind in a map by instance id, read
// through the base attributes and base relations of the file's application model.

#include "audio/atfx/AsamModel.h"
#include "audio/atfx/AsamVocabulary.h"

#include "platform/core/CString.h"

#include <cstdint>
#include <map>
#include <vector>
#include "audio/SondrelExport.h"

namespace AsamAtf {

// The instance loaders answer the instance id, or -1 (after a trace line) when the instance
// cannot be read.

struct SONDREL_EXPORT CAsamMeasurement {
    int32_t Load(xmlnode node, CAsamApplicationElement const& element);

    CString measurementBegin;
};

struct SONDREL_EXPORT CAsamMeasurementQuantity {
    int32_t Load(xmlnode node, CAsamApplicationElement const& element);

    CString name;
    CString mimeType;
    uint32_t kind = 0;
    uint32_t unitId = 0;
    uint32_t localColumnId = 0;
};

struct SONDREL_EXPORT CAsamUnit {
    int32_t Load(xmlnode node, CAsamApplicationElement const& element);

    CString name;
    bool dB = false;
    float dBReferenceFactor = 1.0f;
};

struct SONDREL_EXPORT CAsamSubmatrix {
    int32_t Load(xmlnode node, CAsamApplicationElement const& element);

    CString name;
    CString mimeType;
    std::vector<uint32_t> localColumnIds;
    // The rows; -1 when the element declares no "number_of_rows".
    int64_t numberOfRows = -1;
};

struct SONDREL_EXPORT CAsamValues {
    // The values written in the node, or the component it describes; false (after a trace
    // line) for an unknown data type or an offset beyond 32 bits.
    bool Load(xmlnode node, CString const& instance);

    AtfxValueType valueType = 0;
    uint32_t length = 0;
    CString componentIdentifier;
    uint32_t startOffset = 0;
    uint32_t blockSize = 0;
    std::vector<double> numbers;
};

struct SONDREL_EXPORT CAsamLocalColumn {
    int32_t Load(xmlnode node, CAsamApplicationElement const& element);

    CString name;
    uint32_t measurementQuantityId = 0;
    bool independent = false;
    AtfxSequenceRepresentation sequenceRepresentation = -1;
    uint32_t submatrixId = 0;
    CAsamValues values;
};

// The numbers of the node's text, one after the other up to the end or the first text that
// reads as none; the count.
SONDREL_EXPORT size_t ReadUnsignedList(std::vector<uint32_t>& list, xmlnode const& node);
SONDREL_EXPORT size_t ReadFloatList(std::vector<double>& list, xmlnode const& node);

class SONDREL_EXPORT CAsamInstanceData {
public:
    using Quantities = std::map<int32_t, CAsamMeasurementQuantity>;

    // False (after a trace line) when the model lacks one of the five base kinds or an
    // instance cannot be read; the maps then hold what was read before.
    bool Load(CAsamSea const& sea, CAsamApplicationModel const& model);
    // The quantity that is the independent axis of the submatrix q is measured in; end() when
    // there is none.
    Quantities::const_iterator IndependentQuantity(int32_t q) const;

    std::map<int32_t, CAsamMeasurement> measurements;
    Quantities measurementQuantities;
    std::map<int32_t, CAsamUnit> units;
    std::map<int32_t, CAsamSubmatrix> submatrices;
    std::map<int32_t, CAsamLocalColumn> localColumns;
};

}  // namespace AsamAtf
