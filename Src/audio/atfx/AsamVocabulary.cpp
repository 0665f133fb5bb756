/*
 * Answers vocabulary lookups from tables that are filled once, while the library loads, out of
 * constant arrays. Table turns a pair array into a map, and Find searches one map, keeping a
 * missing name apart from a stored zero. Base kinds and element names are reached by position
 * instead, so their arrays must keep the order of AsamBaseKind and AtfxName. The accessors return
 * references into these load-time objects, which live until the library unloads.
 */
#include "audio/atfx/AsamVocabulary.h"

#include <array>
#include <cstddef>

namespace AsamAtf {

namespace {

struct Pair {
    wchar_t const* name;
    int32_t code;
};

// The array length is deduced, so a new row needs no count. emplace keeps the first entry of a
// name; a second row with the same name would be ignored silently.
template <size_t N>
AtfxNameTable Table(Pair const (&pairs)[N]) {
    AtfxNameTable table;
    for (Pair const& pair : pairs)
        table.emplace(CString(pair.name), pair.code);
    return table;
}

// Code 0 is an entry like the others: "DT_STRING" is a known name without a numeric value, while a
// name absent from the tables gives no code at all.
Pair const kDataTypes[] = {
    {L"DT_BOOLEAN", 1},   {L"DT_BYTE", 0},  {L"DT_BYTESTR", 2},
    {L"DT_COMPLEX", 0},   {L"DT_DATE", 0},  {L"DT_DCOMPLEX", 0},
    {L"DT_DOUBLE", 4},    {L"DT_ENUM", 0},  {L"DT_EXTERNALREFERENCE", 0},
    {L"DT_FLOAT", 3},     {L"DT_ID", 0},    {L"DT_LONG", 9},
    {L"DT_LONGLONG", 10}, {L"DT_SHORT", 8}, {L"DT_STRING", 0},
    {L"DT_UNKNOWN", 0},
};

Pair const kComponentTypes[] = {
    {L"A_ASCIISTRING", 0}, {L"A_BYTEFIELD", 2},   {L"A_BITFIELD", 0},    {L"A_BOOLEAN", 1},    {L"A_FLOAT32", 3},
    {L"A_FLOAT64", 4},     {L"A_FLOAT32_BEO", 5}, {L"A_FLOAT64_BEO", 6}, {L"A_INT8", 7},       {L"A_INT16", 8},
    {L"A_INT32", 9},       {L"A_INT64", 10},      {L"A_INT16_BEO", 11},  {L"A_INT32_BEO", 12}, {L"A_INT64_BEO", 13},
    {L"A_UINT8", 14},      {L"A_UINT16", 15},     {L"A_UINT32", 16},     {L"A_UINT64", 17},
};

Pair const kTypeSpecifications[] = {
    {L"dt_boolean", 1},   {L"dt_byte", 0},          {L"dt_short", 8},       {L"dt_long", 9},
    {L"dt_longlong", 10}, {L"ieeefloat4", 3},       {L"ieeefloat8", 4},     {L"dt_short_beo", 11},
    {L"dt_long_beo", 12}, {L"dt_longlong_beo", 13}, {L"ieeefloat4_beo", 5}, {L"ieeefloat8_beo", 6},
    {L"dt_string", 0},    {L"dt_bytestr", 2},       {L"dt_blob", 0},
};

Pair const kSequenceRepresentations[] = {
    {L"explicit", 0},
    {L"implicit_constant", 1},
    {L"implicit_linear", 2},
    {L"implicit_saw", 3},
    {L"raw_linear", 4},
    {L"raw_polynomial", 5},
    {L"formula", 6},
    {L"external_component", 7},
    {L"raw_linear_external", 8},
    {L"raw_polynomial_external", 9},
    {L"raw_linear_calibrated", 10},
    {L"raw_linear_calibrated_external", 11},
};

// The position is the kind: entry 4, "AoSubmatrix", belongs to kBaseSubmatrix = 4.
wchar_t const* const kBaseNames[kBaseKinds] = {L"AoUnit",      L"AoMeasurement", L"AoMeasurementQuantity",
                                               L"AoParameter", L"AoSubmatrix",   L"AoLocalColumn"};

wchar_t const* const kElementNames[] = {
    L"atfx_file",
    L"application_model",
    L"application_element",
    L"application_attribute",
    L"relation_attribute",
    L"instance_data",
    L"name",
    L"id",
    L"basetype",
    L"base_attribute",
    L"base_relation",
    L"ref_to",
    L"unit",
    L"factor",
    L"offset",
    L"dB",
    L"dB_reference_factor",
    L"local_columns",
    L"measurement_quantity",
    L"measurement_begin",
    L"submatrix",
    L"mime_type",
    L"values",
    L"datatype",
    L"sequence_representation",
    L"generation_parameters",
    L"implicit_linear",
    L"independent",
    L"files",
    L"component",
    L"identifier",
    L"filename",
    L"inioffset",
    L"valoffsets",
    L"blocksize",
    L"length",
};
// Compares the counts only. Two swapped names would still compile and make AtfxElementName return
// the wrong text, so insert a name at the same place here and in AtfxName.
static_assert(std::size(kElementNames) == size_t(AtfxName::count));

// Built when the library loads, in this order; destroyed in reverse when it unloads.
AtfxNameTable const gDataTypes = Table(kDataTypes);
AtfxNameTable const gComponentTypes = Table(kComponentTypes);
AtfxNameTable const gTypeSpecifications = Table(kTypeSpecifications);
AtfxNameTable const gSequenceRepresentations = Table(kSequenceRepresentations);

std::array<CString, kBaseKinds> BaseNames() {
    std::array<CString, kBaseKinds> names;
    for (int32_t i = 0; i < kBaseKinds; ++i)
        names[size_t(i)] = kBaseNames[i];
    return names;
}
// C++ fixes the order of initialization only within one source file, so static initializers
// elsewhere cannot count on these objects being filled.
std::array<CString, kBaseKinds> const gBaseNames = BaseNames();

std::array<_bstr_t, size_t(AtfxName::count)> ElementNames() {
    std::array<_bstr_t, size_t(AtfxName::count)> names;
    for (size_t i = 0; i < names.size(); ++i)
        names[i] = _bstr_t(kElementNames[i]);
    return names;
}
std::array<_bstr_t, size_t(AtfxName::count)> const gElementNames = ElementNames();

std::optional<int32_t> Find(AtfxNameTable const& table, CString const& name) {
    auto const found = table.find(name);
    if (found == table.end())
        return std::nullopt;
    return found->second;
}

}  // namespace

AtfxNameTable const& AsamDataTypes() { return gDataTypes; }
AtfxNameTable const& AsamComponentTypes() { return gComponentTypes; }
AtfxNameTable const& AsamTypeSpecifications() { return gTypeSpecifications; }
AtfxNameTable const& AsamSequenceRepresentations() { return gSequenceRepresentations; }

// An optional that holds 0 still tests true, so "DT_STRING" ends the search in the first table
// with code 0. "A_INT16" misses the first table and gets 8 from the second.
std::optional<AtfxValueType> AsamValueType(CString const& name) {
    for (AtfxNameTable const* table : {&gDataTypes, &gComponentTypes, &gTypeSpecifications})
        if (std::optional<int32_t> code = Find(*table, name))
            return code;
    return std::nullopt;
}

std::optional<AtfxSequenceRepresentation> AsamSequenceRepresentation(CString const& name) {
    return Find(gSequenceRepresentations, name);
}

// A kind outside 0 to 5, such as the -1 from AsamBaseKindOf, gives the empty string. That string
// is static so that the returned reference stays valid.
CString const& AsamBaseName(int32_t kind) {
    static CString const none;
    return kind >= 0 && kind < kBaseKinds ? gBaseNames[size_t(kind)] : none;
}

int32_t AsamBaseKindOf(CString const& baseType) {
    for (int32_t i = 0; i < kBaseKinds; ++i)
        if (gBaseNames[size_t(i)].Compare(baseType) == 0)
            return i;
    return -1;
}

// The index is not checked: name must be one of the real elements, not AtfxName::count, which lies
// one past the last entry.
_bstr_t const& AtfxElementName(AtfxName name) { return gElementNames[size_t(name)]; }

}  // namespace AsamAtf
