#include "audio/atfx/AsamInstances.h"

#include "audio/atfx/internal/AsamText.h"

#include <cwctype>
#include <limits>
#include <locale>
#include <sstream>

namespace AsamAtf {

using reading::Subject;
using reading::N;
using reading::W;
using reading::Text;

namespace {

_bstr_t const kNumberOfRows(L"number_of_rows");

bool Blank(CString const& text) {
    for (int i = 0; i < text.GetLength(); ++i)
        if (!std::iswspace(text[i]))
            return false;
    return true;
}

// The id one relation names. An empty relation names no instance (0, an id no instance has);
// a list of ids is refused.
bool RelationId(xmlnode const& node, CString const& instance, AtfxName what, uint32_t& id) {
    if (!!node && Blank(Text(node))) {
        id = 0;
        return true;
    }
    return reading::ToUnsigned(node, instance, W(what), id);
}

// A negative id is refused.
bool InstanceId(xmlnode const& node, CString const& instance, int32_t& id) {
    if (!reading::ToInt(node, instance, W(AtfxName::id), id))
        return false;
    if (id >= 0)
        return true;
    ASAM_TRACE(L"%s: %s: negative id %d\n", Subject().GetString(), instance.GetString(), id);
    return false;
}

template <typename T>
size_t ReadList(std::vector<T>& list, xmlnode const& node) {
    list.clear();
    std::wistringstream in(std::wstring(Text(node).GetString()));
    in.imbue(std::locale::classic());
    for (T value{}; in >> value;)
        list.push_back(value);
    return list.size();
}

}  // namespace

size_t ReadUnsignedList(std::vector<uint32_t>& list, xmlnode const& node) { return ReadList(list, node); }

size_t ReadFloatList(std::vector<double>& list, xmlnode const& node) { return ReadList(list, node); }

// ---- Instances -----------------------------------------------------------------------------------

int32_t CAsamMeasurement::Load(xmlnode node, CAsamApplicationElement const& element) {
    measurementBegin = Text(element.BaseAttribute(node, N(AtfxName::measurement_begin)));
    int32_t id = 0;
    return InstanceId(element.BaseAttribute(node, N(AtfxName::id)), element.name, id) ? id : -1;
}

int32_t CAsamMeasurementQuantity::Load(xmlnode node, CAsamApplicationElement const& element) {
    name = Text(element.BaseAttribute(node, N(AtfxName::name)));
    mimeType = Text(element.BaseAttribute(node, N(AtfxName::mime_type)));
    int32_t id = 0;
    bool const read = RelationId(element.BaseRelation(node, N(AtfxName::unit)), element.name, AtfxName::unit, unitId) &&
                      RelationId(element.BaseRelation(node, N(AtfxName::local_columns)), element.name,
                                 AtfxName::local_columns, localColumnId) &&
                      InstanceId(element.BaseAttribute(node, N(AtfxName::id)), element.name, id);
    return read ? id : -1;
}

// Files that declare "dB" and "dB_reference_factor" as attributes of their own (ours do) give
// them under those names.
int32_t CAsamUnit::Load(xmlnode node, CAsamApplicationElement const& element) {
    auto const attribute = [&](AtfxName what) {
        xmlnode found = element.BaseAttribute(node, N(what));
        return !found ? element.Attribute(node, N(what)) : found;
    };
    name = Text(element.BaseAttribute(node, N(AtfxName::name)));
    if (!reading::ToBool(attribute(AtfxName::dB), element.name, W(AtfxName::dB), dB))
        return -1;
    dBReferenceFactor = static_cast<float>(attribute(AtfxName::dB_reference_factor));
    int32_t id = 0;
    return InstanceId(element.BaseAttribute(node, N(AtfxName::id)), element.name, id) ? id : -1;
}

int32_t CAsamSubmatrix::Load(xmlnode node, CAsamApplicationElement const& element) {
    name = Text(element.BaseAttribute(node, N(AtfxName::name)));
    mimeType = Text(element.BaseAttribute(node, N(AtfxName::mime_type)));
    ReadUnsignedList(localColumnIds, element.BaseRelation(node, N(AtfxName::local_columns)));
    xmlnode const rows = element.BaseAttribute(node, kNumberOfRows);
    if (!!rows) {
        int32_t count = 0;
        if (!reading::ToInt(rows, element.name, L"number_of_rows", count))
            return -1;
        numberOfRows = count >= 0 ? count : -1;
    }
    int32_t id = 0;
    return InstanceId(element.BaseAttribute(node, N(AtfxName::id)), element.name, id) ? id : -1;
}

int32_t CAsamLocalColumn::Load(xmlnode node, CAsamApplicationElement const& element) {
    name = Text(element.BaseAttribute(node, N(AtfxName::name)));
    if (!RelationId(element.BaseRelation(node, N(AtfxName::measurement_quantity)), element.name,
                    AtfxName::measurement_quantity, measurementQuantityId) ||
        !reading::ToBool(element.BaseAttribute(node, N(AtfxName::independent)), element.name, W(AtfxName::independent),
                         independent) ||
        !RelationId(element.BaseRelation(node, N(AtfxName::submatrix)), element.name, AtfxName::submatrix, submatrixId))
        return -1;
    CString const representation = Text(element.BaseAttribute(node, N(AtfxName::sequence_representation)));
    std::optional<AtfxSequenceRepresentation> const value = AsamSequenceRepresentation(representation);
    if (!value) {
        ASAM_TRACE(L"%s: %s %s: sequence representation \"%s\" unknown\n", Subject().GetString(),
                   element.name.GetString(), name.GetString(), reading::Excerpt(representation).GetString());
        return -1;
    }
    sequenceRepresentation = *value;
    xmlnode const parameters = element.BaseAttribute(node, N(AtfxName::generation_parameters));
    if (sequenceRepresentation == 2) {
        values.valueType = 3;
        values.length = static_cast<uint32_t>(ReadFloatList(values.numbers, parameters));
    } else {
        if (!values.Load(element.BaseAttribute(node, N(AtfxName::values)), element.name + L" " + name))
            return -1;
        // The generation parameters take the place of written values; without any, the
        // written values stay.
        std::vector<double> numbers;
        if (ReadFloatList(numbers, parameters) > 0 || values.numbers.empty())
            values.numbers = std::move(numbers);
    }
    int32_t id = 0;
    return InstanceId(element.BaseAttribute(node, N(AtfxName::id)), element.name, id) ? id : -1;
}

bool CAsamValues::Load(xmlnode node, CString const& instance) {
    numbers.clear();
    xmlnode const component = node[N(AtfxName::component)];
    if (!component) {
        valueType = 3;
        length = static_cast<uint32_t>(ReadFloatList(numbers, node));
        return true;
    }
    CString const dataType = Text(component[N(AtfxName::datatype)]);
    std::optional<AtfxValueType> const type = AsamValueType(dataType);
    if (!type) {
        ASAM_TRACE(L"Datentyp %s unbekannt\n", reading::Excerpt(dataType).GetString());
        return false;
    }
    valueType = *type;
    componentIdentifier = Text(component[N(AtfxName::identifier)]);
    uint32_t first = 0;
    uint32_t inside = 0;
    if (!reading::ToUnsigned(component[N(AtfxName::inioffset)], instance, W(AtfxName::inioffset), first) ||
        !reading::ToUnsigned(component[N(AtfxName::valoffsets)], instance, W(AtfxName::valoffsets), inside) ||
        !reading::ToUnsigned(component[N(AtfxName::blocksize)], instance, W(AtfxName::blocksize), blockSize) ||
        !reading::ToUnsigned(component[N(AtfxName::length)], instance, W(AtfxName::length), length))
        return false;
    uint64_t const start = uint64_t(first) + inside;
    if (start > std::numeric_limits<uint32_t>::max()) {
        ASAM_TRACE(L"%s: %s: start offset %u + %u beyond 32 bits\n", Subject().GetString(), instance.GetString(), first,
                   inside);
        return false;
    }
    startOffset = static_cast<uint32_t>(start);
    return true;
}

// ---- CAsamInstanceData ---------------------------------------------------------------------------

namespace {

template <typename Record>
bool LoadPass(xmlnode const& data, CAsamApplicationModel const& model, int32_t kind, std::map<int32_t, Record>& map) {
    int32_t const index = model.IndexOfBase(kind);
    if (index < 0) {
        ASAM_TRACE(L"%s: no application element of base type %s\n", Subject().GetString(),
                   AsamBaseName(kind).GetString());
        return false;
    }
    CAsamApplicationElement const& element = model.elements[size_t(index)];
    _bstr_t const name(element.name.GetString());
    data.List();
    for (xmlnode child = data++; !!child; child = data++) {
        if (child.Name() != name)
            continue;
        Record record;
        int32_t const id = record.Load(child, element);
        if (id < 0)
            return false;
        map.emplace(id, std::move(record));
    }
    return true;
}

}  // namespace

bool CAsamInstanceData::Load(CAsamSea const& sea, CAsamApplicationModel const& model) {
    measurements.clear();
    measurementQuantities.clear();
    units.clear();
    submatrices.clear();
    localColumns.clear();
    xmlnode const data = sea[N(AtfxName::instance_data)];
    if (!LoadPass(data, model, kBaseMeasurement, measurements) ||
        !LoadPass(data, model, kBaseMeasurementQuantity, measurementQuantities) ||
        !LoadPass(data, model, kBaseUnit, units) || !LoadPass(data, model, kBaseSubmatrix, submatrices) ||
        !LoadPass(data, model, kBaseLocalColumn, localColumns))
        return false;
    // An implicit column has as many values as its submatrix has rows.
    for (auto& [id, column] : localColumns) {
        if (column.sequenceRepresentation != 2)
            continue;
        auto const matrix = submatrices.find(int32_t(column.submatrixId));
        if (matrix != submatrices.end() && matrix->second.numberOfRows >= 0)
            column.values.length = static_cast<uint32_t>(matrix->second.numberOfRows);
    }
    return true;
}

CAsamInstanceData::Quantities::const_iterator CAsamInstanceData::IndependentQuantity(int32_t q) const {
    auto const none = measurementQuantities.end();
    auto const quantity = measurementQuantities.find(q);
    if (quantity == none)
        return none;
    auto const column = localColumns.find(int32_t(quantity->second.localColumnId));
    if (column == localColumns.end())
        return none;
    auto const matrix = submatrices.find(int32_t(column->second.submatrixId));
    if (matrix == submatrices.end())
        return none;
    std::vector<uint32_t> const& ids = matrix->second.localColumnIds;
    if (ids.size() == 1) {
        auto const only = localColumns.find(int32_t(ids.front()));
        if (only == localColumns.end())
            return none;
        return measurementQuantities.find(int32_t(only->second.measurementQuantityId));
    }
    bool const canFrames = matrix->second.mimeType == L"application/x-asam.aosubmatrix.bus.can_dataframe";
    for (uint32_t id : ids) {
        auto const member = localColumns.find(int32_t(id));
        if (member == localColumns.end())
            return none;
        if (canFrames) {
            auto const measured = measurementQuantities.find(int32_t(member->second.measurementQuantityId));
            if (measured == none)
                return none;
            if (measured->second.mimeType == L"application/x-asam.aomeasurementquantity.bus.can_dataframe.time")
                return measured;
        } else if (member->second.independent) {
            return measurementQuantities.find(int32_t(member->second.measurementQuantityId));
        }
    }
    return none;
}

}  // namespace AsamAtf
