#pragma once
// The fixed vocabulary through which the ATFX reader understands a file: data-type names with
// the reader's value-type codes, sequence-representation names with their enumeration values,
// the base elements it reads and the element names of the ATFX format. Built once when the
// library loads, never changed; any thread may look names up.

#include "platform/core/CString.h"
#include "platform/core/ComSupport.h"

#include <cstdint>
#include <map>
#include <optional>
#include "audio/SondrelExport.h"

namespace AsamAtf {

// 0 no numeric value, 1 boolean, 2 byte string, 3/4 float32/64 LE, 5/6 float32/64 BE, 7 int8,
// 8/9/10 int16/32/64 LE, 11/12/13 int16/32/64 BE, 14 uint8, 15/16/17 uint16/32/64 LE.
using AtfxValueType = int32_t;
// 0 "explicit" ... 11 "raw_linear_calibrated_external".
using AtfxSequenceRepresentation = int32_t;

// Names compare exactly (case matters).
using AtfxNameTable = std::map<CString, int32_t>;

// Names beginning DT_, A_, and the lower-case type specifications.
SONDREL_EXPORT AtfxNameTable const& AsamDataTypes();
SONDREL_EXPORT AtfxNameTable const& AsamComponentTypes();
SONDREL_EXPORT AtfxNameTable const& AsamTypeSpecifications();
SONDREL_EXPORT AtfxNameTable const& AsamSequenceRepresentations();

// The first of the three data-type tables that holds the name gives its code.
SONDREL_EXPORT std::optional<AtfxValueType> AsamValueType(CString const& name);
SONDREL_EXPORT std::optional<AtfxSequenceRepresentation> AsamSequenceRepresentation(CString const& name);

// The base elements the reader reads, by kind.
enum AsamBaseKind : int32_t {
    kBaseUnit = 0,
    kBaseMeasurement = 1,
    kBaseMeasurementQuantity = 2,
    kBaseParameter = 3,
    kBaseSubmatrix = 4,
    kBaseLocalColumn = 5,
    kBaseKinds = 6
};
SONDREL_EXPORT CString const& AsamBaseName(int32_t kind);
// The kind of a base type text, -1 for any other text.
SONDREL_EXPORT int32_t AsamBaseKindOf(CString const& baseType);

// The element names of the format, in the order of the vocabulary.
enum class AtfxName : int {
    atfx_file,
    application_model,
    application_element,
    application_attribute,
    relation_attribute,
    instance_data,
    name,
    id,
    basetype,
    base_attribute,
    base_relation,
    ref_to,
    unit,
    factor,
    offset,
    dB,
    dB_reference_factor,
    local_columns,
    measurement_quantity,
    measurement_begin,
    submatrix,
    mime_type,
    values,
    datatype,
    sequence_representation,
    generation_parameters,
    implicit_linear,
    independent,
    files,
    component,
    identifier,
    filename,
    inioffset,
    valoffsets,
    blocksize,
    length,
    count
};
SONDREL_EXPORT _bstr_t const& AtfxElementName(AtfxName name);

}  // namespace AsamAtf
