#include "audio/atfx/AsamInstances.h"

#include "audio/atfx/internal/AsamText.h"

#include <cmath>
#include <cwctype>
#include <limits>
#include <locale>
#include <sstream>

namespace AsamAtf {

using reading::N;
using reading::Subject;
using reading::Text;
using reading::W;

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

// The children of a node by name, from one walk over them; the first of a name holds.
class Children {
public:
    explicit Children(xmlnode const& node) {
        node.List();
        for (xmlnode child = node++; !!child; child = node++)
            m_children.emplace_back(child.Name(), child);
    }
    xmlnode operator[](wchar_t const* name) const {
        for (auto const& [childName, child] : m_children)
            if (childName == name)
                return child;
        return xmlnode();
    }

private:
    std::vector<std::pair<_bstr_t, xmlnode>> m_children;
};

// An instance node read through its application element: the child that holds a base
// attribute, a base relation or an attribute without base; an empty node when the element
// declares none or the instance lacks the child (as the element's own lookups answer).
class Instance {
public:
    Instance(xmlnode const& node, CAsamApplicationElement const& element) : m_children(node), m_element(element) {}
    xmlnode Attribute(_bstr_t const& base) const {
        return Find(m_element.baseAttributeIndex, m_element.attributes, base);
    }
    xmlnode Relation(_bstr_t const& base) const { return Find(m_element.baseRelationIndex, m_element.relations, base); }
    xmlnode Own(_bstr_t const& name) const { return Find(m_element.attributeIndex, m_element.attributes, name); }
    CString const& Name() const { return m_element.name; }

private:
    template <typename Declarations>
    xmlnode Find(std::map<_bstr_t, int32_t> const& index, Declarations const& declarations, _bstr_t const& key) const {
        auto const found = index.find(key);
        return found == index.end() ? xmlnode() : m_children[declarations[size_t(found->second)].name.GetString()];
    }

    Children m_children;
    CAsamApplicationElement const& m_element;
};

}  // namespace

size_t ReadUnsignedList(std::vector<uint32_t>& list, xmlnode const& node) { return ReadList(list, node); }

size_t ReadFloatList(std::vector<double>& list, xmlnode const& node) { return ReadList(list, node); }

// ---- Instances -----------------------------------------------------------------------------------

int32_t CAsamMeasurement::Load(xmlnode node, CAsamApplicationElement const& element) {
    Instance const in(node, element);
    measurementBegin = Text(in.Attribute(N(AtfxName::measurement_begin)));
    int32_t id = 0;
    return InstanceId(in.Attribute(N(AtfxName::id)), element.name, id) ? id : -1;
}

int32_t CAsamMeasurementQuantity::Load(xmlnode node, CAsamApplicationElement const& element) {
    Instance const in(node, element);
    name = Text(in.Attribute(N(AtfxName::name)));
    mimeType = Text(in.Attribute(N(AtfxName::mime_type)));
    int32_t id = 0;
    bool const read =
        RelationId(in.Relation(N(AtfxName::unit)), element.name, AtfxName::unit, unitId) &&
        RelationId(in.Relation(N(AtfxName::local_columns)), element.name, AtfxName::local_columns, localColumnId) &&
        InstanceId(in.Attribute(N(AtfxName::id)), element.name, id);
    return read ? id : -1;
}

// Files that declare "dB" and "dB_reference_factor" as attributes of their own (ours do) give
// them under those names.
int32_t CAsamUnit::Load(xmlnode node, CAsamApplicationElement const& element) {
    Instance const in(node, element);
    auto const attribute = [&](AtfxName what) {
        xmlnode found = in.Attribute(N(what));
        return !found ? in.Own(N(what)) : found;
    };
    name = Text(in.Attribute(N(AtfxName::name)));
    if (!reading::ToBool(attribute(AtfxName::dB), element.name, W(AtfxName::dB), dB))
        return -1;
    xmlnode const reference = attribute(AtfxName::dB_reference_factor);
    dBReferenceFactor = static_cast<float>(reference);
    if (!std::isfinite(dBReferenceFactor)) {
        ASAM_TRACE(L"%s: %s, dB_reference_factor: \"%s\" is no finite number\n", Subject().GetString(),
                   element.name.GetString(), reading::Excerpt(Text(reference)).GetString());
        return -1;
    }
    int32_t id = 0;
    return InstanceId(in.Attribute(N(AtfxName::id)), element.name, id) ? id : -1;
}

int32_t CAsamSubmatrix::Load(xmlnode node, CAsamApplicationElement const& element) {
    Instance const in(node, element);
    name = Text(in.Attribute(N(AtfxName::name)));
    mimeType = Text(in.Attribute(N(AtfxName::mime_type)));
    ReadUnsignedList(localColumnIds, in.Relation(N(AtfxName::local_columns)));
    xmlnode const rows = in.Attribute(kNumberOfRows);
    if (!!rows) {
        int32_t count = 0;
        if (!reading::ToInt(rows, element.name, L"number_of_rows", count))
            return -1;
        numberOfRows = count >= 0 ? count : -1;
    }
    int32_t id = 0;
    return InstanceId(in.Attribute(N(AtfxName::id)), element.name, id) ? id : -1;
}

int32_t CAsamLocalColumn::Load(xmlnode node, CAsamApplicationElement const& element) {
    Instance const in(node, element);
    name = Text(in.Attribute(N(AtfxName::name)));
    if (!RelationId(in.Relation(N(AtfxName::measurement_quantity)), element.name, AtfxName::measurement_quantity,
                    measurementQuantityId) ||
        !reading::ToBool(in.Attribute(N(AtfxName::independent)), element.name, W(AtfxName::independent), independent) ||
        !RelationId(in.Relation(N(AtfxName::submatrix)), element.name, AtfxName::submatrix, submatrixId))
        return -1;
    CString const representation = Text(in.Attribute(N(AtfxName::sequence_representation)));
    std::optional<AtfxSequenceRepresentation> const value = AsamSequenceRepresentation(representation);
    if (!value) {
        ASAM_TRACE(L"%s: %s %s: sequence representation \"%s\" unknown\n", Subject().GetString(),
                   element.name.GetString(), name.GetString(), reading::Excerpt(representation).GetString());
        return -1;
    }
    sequenceRepresentation = *value;
    xmlnode const parameters = in.Attribute(N(AtfxName::generation_parameters));
    if (sequenceRepresentation == 2) {
        values.valueType = 3;
        values.length = static_cast<uint32_t>(ReadFloatList(values.numbers, parameters));
    } else {
        if (!values.Load(in.Attribute(N(AtfxName::values)), element.name + L" " + name))
            return -1;
        // The generation parameters take the place of written values; without any, the
        // written values stay.
        std::vector<double> numbers;
        if (ReadFloatList(numbers, parameters) > 0 || values.numbers.empty())
            values.numbers = std::move(numbers);
    }
    int32_t id = 0;
    return InstanceId(in.Attribute(N(AtfxName::id)), element.name, id) ? id : -1;
}

bool CAsamValues::Load(xmlnode node, CString const& instance) {
    numbers.clear();
    xmlnode const component = Children(node)[W(AtfxName::component)];
    if (!component) {
        valueType = 3;
        length = static_cast<uint32_t>(ReadFloatList(numbers, node));
        return true;
    }
    Children const fields(component);
    CString const dataType = Text(fields[W(AtfxName::datatype)]);
    std::optional<AtfxValueType> const type = AsamValueType(dataType);
    if (!type) {
        ASAM_TRACE(L"Datentyp %s unbekannt\n", reading::Excerpt(dataType).GetString());
        return false;
    }
    valueType = *type;
    componentIdentifier = Text(fields[W(AtfxName::identifier)]);
    uint32_t first = 0;
    uint32_t inside = 0;
    if (!reading::ToUnsigned(fields[W(AtfxName::inioffset)], instance, W(AtfxName::inioffset), first) ||
        !reading::ToUnsigned(fields[W(AtfxName::valoffsets)], instance, W(AtfxName::valoffsets), inside) ||
        !reading::ToUnsigned(fields[W(AtfxName::blocksize)], instance, W(AtfxName::blocksize), blockSize) ||
        !reading::ToUnsigned(fields[W(AtfxName::length)], instance, W(AtfxName::length), length))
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

// Reads the instance into the map of its kind; false when it cannot be read.
template <typename Record>
bool LoadInstance(xmlnode const& node, CAsamApplicationElement const& element, std::map<int32_t, Record>& map) {
    Record record;
    int32_t const id = record.Load(node, element);
    if (id < 0)
        return false;
    map.emplace(id, std::move(record));
    return true;
}

}  // namespace

bool CAsamInstanceData::Load(CAsamSea const& sea, CAsamApplicationModel const& model) {
    measurements.clear();
    measurementQuantities.clear();
    units.clear();
    submatrices.clear();
    localColumns.clear();
    // The kinds in the order they are read; every one needs its element.
    int32_t const kinds[] = {kBaseMeasurement, kBaseMeasurementQuantity, kBaseUnit, kBaseSubmatrix, kBaseLocalColumn};
    CAsamApplicationElement const* elements[std::size(kinds)] = {};
    std::vector<std::pair<_bstr_t, size_t>> names;
    for (size_t k = 0; k < std::size(kinds); ++k) {
        int32_t const index = model.IndexOfBase(kinds[k]);
        if (index < 0) {
            ASAM_TRACE(L"%s: no application element of base type %s\n", Subject().GetString(),
                       AsamBaseName(kinds[k]).GetString());
            return false;
        }
        elements[k] = &model.elements[size_t(index)];
        names.emplace_back(_bstr_t(elements[k]->name.GetString()), k);
    }
    // One walk over the instances, each read as every kind whose element has its name.
    xmlnode const data = sea[N(AtfxName::instance_data)];
    data.List();
    for (xmlnode child = data++; !!child; child = data++) {
        _bstr_t const name = child.Name();
        for (auto const& [elementName, k] : names) {
            if (elementName != name)
                continue;
            CAsamApplicationElement const& element = *elements[k];
            bool const read = k == 0   ? LoadInstance(child, element, measurements)
                              : k == 1 ? LoadInstance(child, element, measurementQuantities)
                              : k == 2 ? LoadInstance(child, element, units)
                              : k == 3 ? LoadInstance(child, element, submatrices)
                                       : LoadInstance(child, element, localColumns);
            if (!read)
                return false;
        }
    }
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
