/*
 * Turns the "application_model" block of a document into elements whose attributes and relations
 * can be found by base name or by own name. Load walks the block once, filling for each element
 * the declaration vectors and the maps that hold positions in them. Later the four accessors take
 * an instance node, look the requested name up in one map, and fetch the child under the name the
 * file itself declared. Nothing of the document is kept in the model except names, so the
 * accessors need the node passed in.
 */
#include "audio/atfx/AsamModel.h"

#include "audio/atfx/AsamVocabulary.h"
#include "audio/atfx/internal/AsamText.h"

#include "platform/core/CodePage.h"
#include "platform/xml/XmlTree.h"

namespace AsamAtf {

using reading::N;
using reading::Text;

namespace {

_bstr_t Key(CString const& text) { return _bstr_t(text.GetString()); }

// The instance's child of that name. A name that is no XML name (the file's own text) selects
// nothing rather than being taken as a path.
xmlnode Child(xmlnode const& node, CString const& name) {
    if (!platform::xml::IsQualifiedName(platform::WideToUtf8(name.GetString())))
        return xmlnode();
    return node[Key(name)];
}

// Works in two steps: if "id" is entered with position 2 and declarations[2].name is "MeaId", the
// result is the node's child "MeaId". The index must belong to the same vector as the
// declarations, because the position is used without a range check.
template <typename Declarations>
xmlnode Lookup(std::map<_bstr_t, int32_t> const& index, Declarations const& declarations, xmlnode const& node,
               _bstr_t const& name) {
    auto const found = index.find(name);
    if (found == index.end())
        return xmlnode();
    return Child(node, declarations[size_t(found->second)].name);
}

bool Named(xmlnode const& node, AtfxName name) { return node.Name() == N(name); }

// Enters a declaration at `index` under its base name when it has one (the child `base`
// exists), else under its own name; a name already entered is reported and refused.
bool Register(xmlnode const& base, CString const& name, int32_t index, CString const& element,
              std::map<_bstr_t, int32_t>& baseIndex, std::map<_bstr_t, int32_t>& ownIndex, wchar_t const* baseKind,
              wchar_t const* ownKind) {
    bool const based = !!base;
    // The base name and the own name go to separate maps, so an attribute named "name" without a
    // base does not collide with another one based on "name". A based declaration is not entered
    // under its own name, and Attribute or Relation will not find it that way.
    CString const key = based ? Text(base) : name;
    if ((based ? baseIndex : ownIndex).emplace(Key(key), index).second)
        return true;
    ASAM_TRACE(L"ApplicationElement %s enthaelt %s %s mehrfach\n", element.GetString(), based ? baseKind : ownKind,
               key.GetString());
    return false;
}

}  // namespace

// ---- CAsamSea ------------------------------------------------------------------------------------

bool CAsamSea::read(wchar_t const* path) {
    if (!xmldoc::read(path))
        return false;
    return root().Name() == rootname();
}

xmlnode CAsamSea::operator[](_bstr_t const& key) { return root()[key]; }

const xmlnode CAsamSea::operator[](_bstr_t const& key) const { return root()[key]; }

_bstr_t const& CAsamSea::rootname() const { return N(AtfxName::atfx_file); }

// ---- CAsamApplicationElement ---------------------------------------------------------------------

xmlnode CAsamApplicationElement::BaseAttribute(xmlnode node, _bstr_t const& baseName) const {
    return Lookup(baseAttributeIndex, attributes, node, baseName);
}

xmlnode CAsamApplicationElement::BaseRelation(xmlnode node, _bstr_t const& baseName) const {
    return Lookup(baseRelationIndex, relations, node, baseName);
}

xmlnode CAsamApplicationElement::Attribute(xmlnode node, _bstr_t const& name) const {
    return Lookup(attributeIndex, attributes, node, name);
}

xmlnode CAsamApplicationElement::Relation(xmlnode node, _bstr_t const& name) const {
    return Lookup(relationIndex, relations, node, name);
}

// ---- CAsamApplicationModel -----------------------------------------------------------------------

bool CAsamApplicationModel::Load(CAsamSea const& sea) {
    // Positions restart at 0 below, so entries of an earlier load must go first.
    elements.clear();
    baseElements.clear();
    xmlnode const model = sea[N(AtfxName::application_model)];
    model.List();
    int32_t k = 0;
    for (xmlnode c = model++; !!c; c = model++) {
        if (!Named(c, AtfxName::application_element))
            continue;
        CAsamApplicationElement element;
        element.name = Text(c[N(AtfxName::name)]);
        element.baseType = Text(c[N(AtfxName::basetype)]);
        // Attributes and relations are counted apart, since each count has to equal the position
        // its declaration gets in its own vector.
        int32_t a = 0;
        int32_t r = 0;
        c.List();
        for (xmlnode b = c++; !!b; b = c++) {
            if (Named(b, AtfxName::application_attribute)) {
                CAsamApplicationAttribute attribute{Text(b[N(AtfxName::name)])};
                if (!Register(b[N(AtfxName::base_attribute)], attribute.name, a, element.name,
                              element.baseAttributeIndex, element.attributeIndex, L"Basis-Attribut",
                              L"ApplicationAttribute"))
                    return false;
                // Moved only after Register, which still reads the name.
                element.attributes.push_back(std::move(attribute));
                ++a;
            } else if (Named(b, AtfxName::relation_attribute)) {
                CAsamRelationAttribute relation{Text(b[N(AtfxName::name)]), Text(b[N(AtfxName::ref_to)])};
                if (!Register(b[N(AtfxName::base_relation)], relation.name, r, element.name, element.baseRelationIndex,
                              element.relationIndex, L"Basis-Relation", L"RelationAttribute"))
                    return false;
                ++r;
                element.relations.push_back(std::move(relation));
            }
        }
        // Only known base kinds must be unique; elements with any other base type may repeat and
        // are reachable through the vector alone. On a duplicate the first entry stays and the
        // second element is not added.
        if (AsamBaseKindOf(element.baseType) >= 0 && !baseElements.emplace(element.baseType, k).second) {
            ASAM_TRACE(L"ApplicationElement %s enthaelt Basistyp %s mehrfach\n", element.name.GetString(),
                       element.baseType.GetString());
            return false;
        }
        elements.push_back(std::move(element));
        // Counts application elements only, not other children, so k stays equal to the size of
        // the vector.
        ++k;
    }
    return true;
}

int32_t CAsamApplicationModel::IndexOfBase(int32_t kind) const {
    // Checked before the name lookup, so a negative kind from AsamBaseKindOf may be passed in and
    // answers -1 as well.
    if (kind < 0 || kind >= kBaseKinds)
        return -1;
    auto const found = baseElements.find(AsamBaseName(kind));
    return found == baseElements.end() ? -1 : found->second;
}

}  // namespace AsamAtf
