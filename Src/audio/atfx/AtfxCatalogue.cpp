/*
 * Turns the catalogue objects and parameter sets into flat XML elements that refer to each other
 * by id instead of nesting. The constructors store only what they are given; CAtfxInstanceData's
 * Add methods create units, quantities and parameters and fill the lists that point back to them.
 * Every id has to be assigned before the first Write, because an element also names instances that
 * are written after it. A group or set lists its members' ids but does not write the members; that
 * is left to the walk in CAtfxInstanceData::WriteInstances.
 */
#include "audio/atfx/AtfxCatalogue.h"

#include "audio/atfx/AtfxColumns.h"
#include "audio/atfx/AtfxInstanceData.h"
#include "audio/atfx/internal/AtfxXml.h"

#include <utility>

namespace AsamAtf {

using xml::AddId;
using xml::AddIdList;
using xml::AddInt;
using xml::AddText;

namespace {

// Scans in insertion order, so with duplicate names the earliest entry wins. The list keeps
// ownership; the returned pointer survives growth of the vector, because only the unique_ptr moves
// and not the object.
template <typename T>
T* FindByName(std::vector<std::unique_ptr<T>> const& list, CString const& name) {
    for (auto const& item : list)
        if (item->name == name)
            return item.get();
    return nullptr;
}

}  // namespace

// The eight exponents are plain ints in a fixed order, so two swapped arguments still compile and
// silently declare another dimension. Pressure, for example, is length -1, mass 1, time -2 and 0
// for the rest.
CAtfxDimension::CAtfxDimension(CString name_, int length, int mass, int time, int current, int temperature,
                               int molarAmount, int luminousIntensity, int angle)
    : name(std::move(name_)), lengthExp(length), massExp(mass), timeExp(time), currentExp(current),
      temperatureExp(temperature), molarAmountExp(molarAmount), luminousIntensityExp(luminousIntensity),
      angleExp(angle) {}

// "angle" is declared a DT_LONG: it carries its exponent like the base exponents, 0 included,
// since an empty text is no number.
void CAtfxDimension::Write(CXmlNode* parent) const {
    CXmlNode* element = parent->NewSubNode(L"dim");
    AddInt(element, L"dim_iid", id);
    AddText(element, L"iname", name);
    AddInt(element, L"len", lengthExp);
    AddInt(element, L"mass", massExp);
    AddInt(element, L"tim", timeExp);
    AddInt(element, L"cur", currentExp);
    AddInt(element, L"t", temperatureExp);
    AddInt(element, L"mol", molarAmountExp);
    AddInt(element, L"lum", luminousIntensityExp);
    AddInt(element, L"angle", angleExp);
    AddIdList(element, L"unt_iid", units);
}

// Links one way only: the unit knows its dimension and group, but neither lists the unit until
// AddUnit enters it there.
CAtfxUnit::CAtfxUnit(CString name_, double offset_, double factor_, CString dB_, double dBReferenceFactor_,
                     CAtfxDimension* dimension_, CAtfxUnitGrp* unitGroup_)
    : name(std::move(name_)), offset(offset_), factor(factor_), dB(std::move(dB_)),
      dBReferenceFactor(dBReferenceFactor_), dimension(dimension_), unitGroup(unitGroup_) {}

// Offset and factor are doubles of the base model: they go out with every digit a conversion
// needs (1/60 is no 0.0166667). "dB" is a DT_BOOLEAN: a unit without dB text is linear, "false".
void CAtfxUnit::Write(CXmlNode* parent) const {
    CXmlNode* element = parent->NewSubNode(L"unt");
    AddInt(element, L"unt_iid", id);
    AddText(element, L"iname", name);
    AddText(element, L"offset", xml::Number(offset));
    AddText(element, L"factor", xml::Number(factor));
    AddText(element, L"dB", dB.IsEmpty() ? CString(L"false") : dB);
    // The cast selects a float for SetValue, so this value goes out in single precision, unlike
    // offset and factor above.
    element->NewSubNode(L"dB_reference_factor")->SetValue(float(dBReferenceFactor));
    AddId(element, L"dim_iid", dimension);
    AddIdList(element, L"par_iid", parameters);
    AddId(element, L"gru_iid", unitGroup);
    AddIdList(element, L"quantity_iid", quantities);
    AddIdList(element, L"meq_iid", measurementQuantities);
}

CAtfxUnitGrp::CAtfxUnitGrp(CString name_) : name(std::move(name_)) {}

CAtfxUnit* CAtfxUnitGrp::FindUnit(CString const& wanted) const { return FindByName(units, wanted); }

void CAtfxUnitGrp::Write(CXmlNode* parent) const {
    CXmlNode* element = parent->NewSubNode(L"gru");
    AddInt(element, L"gru_iid", id);
    AddText(element, L"iname", name);
    AddIdList(element, L"unt_iid", units);
}

// The default unit does not learn of the quantity here; AddQuantity adds it to the unit's list,
// through which it is later numbered and written.
CAtfxQuantity::CAtfxQuantity(CString name_, CString mimeType_, CAtfxUnit* defaultUnit_,
                             CAtfxQuantityGrp* quantityGroup_)
    : name(std::move(name_)), mimeType(std::move(mimeType_)), defaultUnit(defaultUnit_), quantityGroup(quantityGroup_) {
}

void CAtfxQuantity::Write(CXmlNode* parent) const {
    CXmlNode* element = parent->NewSubNode(L"quantity");
    AddInt(element, L"quantity_iid", id);
    AddText(element, L"iname", name);
    AddText(element, L"mime_type", mimeType);
    // This is the unit the quantity falls back on; a channel names its own unit in its "meq"
    // element.
    AddId(element, L"unt_iid", defaultUnit);
    AddId(element, L"grq_iid", quantityGroup);
    AddIdList(element, L"meq_iid", measurementQuantities);
}

CAtfxQuantityGrp::CAtfxQuantityGrp(CString name_) : name(std::move(name_)) {}

CAtfxQuantity* CAtfxQuantityGrp::FindQuantity(CString const& wanted) const { return FindByName(quantities, wanted); }

void CAtfxQuantityGrp::Write(CXmlNode* parent) const {
    CXmlNode* element = parent->NewSubNode(L"grq");
    AddInt(element, L"grq_iid", id);
    AddText(element, L"iname", name);
    AddIdList(element, L"quantity_iid", quantities);
}

CAtfxParameterSet::CAtfxParameterSet(CString name_, CString version_, CString mimeType_, CString description_)
    : name(std::move(name_)), version(std::move(version_)), mimeType(std::move(mimeType_)),
      description(std::move(description_)) {}

// Defined here because the header only forward-declares CAtfxParameter ahead of this class, and
// destroying the owned parameters needs the complete type.
CAtfxParameterSet::~CAtfxParameterSet() = default;

void CAtfxParameterSet::Write(CXmlNode* parent) const {
    CXmlNode* element = parent->NewSubNode(L"pas");
    AddInt(element, L"pas_iid", id);
    AddText(element, L"iname", name);
    AddText(element, L"version", version);
    AddText(element, L"mime_type", mimeType);
    AddText(element, L"description", description);
    AddIdList(element, L"par_iid", parameters);
    AddIdList(element, L"dts_iid", dataSets);
}

// The value stays text whatever the data type says; nothing here checks that the two agree, so the
// caller has to pass a matching pair.
CAtfxParameter::CAtfxParameter(CString name_, CString value_, CString dataType_, CAtfxParameterSet* parameterSet_)
    : name(std::move(name_)), value(std::move(value_)), dataType(std::move(dataType_)), parameterSet(parameterSet_) {}

void CAtfxParameter::Write(CXmlNode* parent) const {
    CXmlNode* element = parent->NewSubNode(L"par");
    AddInt(element, L"par_iid", id);
    AddText(element, L"iname", name);
    AddText(element, L"ptyp", dataType);
    AddText(element, L"pval", value);
    // Counterpart of the "par_iid" list in the set's element: the relation is stated from both
    // sides, so parameterSet must be the set that owns this parameter.
    AddId(element, L"pas_iid", parameterSet);
}

}  // namespace AsamAtf
