#pragma once
// The ATFX reader's document and the application model a file declares. A file may give its
// elements, attributes and relations any names; the model records which of them stand for which
// ASAM ODS base type, base attribute and base relation, so that instances are read through the
// base names whatever the file calls them.

#include "Fundrel/DescriptionTree.h"

#include "platform/core/CString.h"

#include <cstdint>
#include <map>
#include <vector>
#include "audio/SondrelExport.h"

namespace AsamAtf {

// The XML document of one ATFX file.
class SONDREL_EXPORT CAsamSea : public xmldoc {
public:
    CAsamSea() = default;
    CAsamSea(CAsamSea const& other) = default;
    CAsamSea& operator=(CAsamSea const& other) = default;
    ~CAsamSea() = default;

    // True when the file loads and its root element is "atfx_file"; another root name keeps
    // the loaded document and answers false.
    bool read(wchar_t const* path) override;

    // The root element's child of that name; an empty node when there is none.
    xmlnode operator[](_bstr_t const& key);
    const xmlnode operator[](_bstr_t const& key) const;

protected:
    _bstr_t const& rootname() const override;
};

struct SONDREL_EXPORT CAsamApplicationAttribute {
    CString name;
};

struct SONDREL_EXPORT CAsamRelationAttribute {
    CString name;
    CString refTo;
};

class SONDREL_EXPORT CAsamApplicationElement {
public:
    // The child of an instance node of this element that holds the base attribute (relation),
    // or that an attribute (relation) without base of that name holds; an empty node when the
    // element declares none or the instance lacks the child.
    xmlnode BaseAttribute(xmlnode node, _bstr_t const& baseName) const;
    xmlnode BaseRelation(xmlnode node, _bstr_t const& baseName) const;
    xmlnode Attribute(xmlnode node, _bstr_t const& name) const;
    xmlnode Relation(xmlnode node, _bstr_t const& name) const;

    CString name;
    CString baseType;
    std::vector<CAsamApplicationAttribute> attributes;
    std::vector<CAsamRelationAttribute> relations;
    std::map<_bstr_t, int32_t> baseAttributeIndex;
    std::map<_bstr_t, int32_t> attributeIndex;
    std::map<_bstr_t, int32_t> baseRelationIndex;
    std::map<_bstr_t, int32_t> relationIndex;
};

class SONDREL_EXPORT CAsamApplicationModel {
public:
    // Reads the "application_model" block; false (with a trace line) on a duplicate
    // declaration, the model then filled up to it.
    bool Load(CAsamSea const& sea);
    // The index in `elements` of the element of that base kind, -1 when there is none.
    int32_t IndexOfBase(int32_t kind) const;

    std::vector<CAsamApplicationElement> elements;
    std::map<CString, int32_t> baseElements;
};

}  // namespace AsamAtf
