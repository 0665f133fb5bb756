/*
 * Builds the unit catalogue and writes it together with the test tree as the "instance_data"
 * block. The Add methods work on cursors: a new unit goes to the current dimension and unit group,
 * a new quantity to the current quantity group, a new parameter to the current parameter set, so
 * the order of calls decides what is linked. Write walks everything twice, first to number the
 * instances and then to write them. One pass would not do, because elements refer forwards as well
 * as backwards: a project lists its tests before they are written.
 */
#include "audio/atfx/AtfxInstanceData.h"

#include "audio/atfx/internal/AtfxXml.h"

#include "Bellcove/ResourceEntry.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/Time.h"

#include <iterator>
#include <numbers>
#include <utility>

namespace AsamAtf {

using xml::AddId;
using xml::AddIdList;
using xml::AddInt;
using xml::AddText;

namespace {

// Drops the whole element when there is no text, so an unset optional attribute does not appear in
// the file at all.
void AddIfFilled(CXmlNode* element, wchar_t const* name, CString const& text) {
    if (!text.IsEmpty())
        AddText(element, name, text);
}

}  // namespace

// ---- Test tree ----

CAtfxProject::CAtfxProject(CString name_) : name(std::move(name_)) {}
CAtfxProject::~CAtfxProject() = default;

void CAtfxProject::Write(CXmlNode* parent) const {
    CXmlNode* element = parent->NewSubNode(L"prj");
    AddInt(element, L"prj_iid", id);
    AddText(element, L"iname", name);
    AddIdList(element, L"tstser_iid", tests);
}

CAtfxTest::CAtfxTest(CString name_) : name(std::move(name_)) {}
CAtfxTest::~CAtfxTest() = default;

void CAtfxTest::Write(CXmlNode* parent) const {
    CXmlNode* element = parent->NewSubNode(L"tstser");
    AddInt(element, L"tstser_iid", id);
    AddText(element, L"iname", name);
    AddId(element, L"prj_iid", parentProject);
    AddIdList(element, L"mea_iid", subTests);
}

// Fills in defaults that hold unless the caller assigns other values later. The archive fields are
// a snapshot taken now; later changes in the resource seas do not reach this object.
CAtfxSubTest::CAtfxSubTest(CString name_) : name(std::move(name_)) {
    tstsubject = name;
    // One clock reading serves all four fields, so they cannot disagree when a minute or a day
    // turns over in between. At 14:07:09, meastime is "1407" and touchdate ends in "140709".
    CTime const now = CTime::GetCurrentTime();
    touchdate = now.Format(L"%Y%m%d%H%M%S");
    ausfuehrdat = touchdate;
    measdate = now.Format(L"%Y%m%d");
    meastime = now.Format(L"%H%M");
    ReadArchiveInfos();
}

CAtfxSubTest::~CAtfxSubTest() = default;

// A selector beginning with a capital "A" looks in the application sea; any other selector, the
// empty one included, looks in the messages sea. `value` is overwritten in either case and becomes
// "-" when the sea or the entry is missing, so only the return value tells a missing entry from
// one whose text is "-".
bool CAtfxSubTest::LookupArchiveInfo(CString const& key, CString const& selector, CString& value) {
    CResourceSea* sea =
        !selector.IsEmpty() && selector[0] == L'A' ? CSeaBase::ApplicationSea() : CSeaBase::MessagesSea();
    // The text as the archive dialog stores it (a string value, quoted in the sea's line).
    CResourceEntry* entry = sea != nullptr ? sea->FindEntry(key.GetString()) : nullptr;
    bool const found = entry != nullptr;
    value = found ? entry->GetString(0) : CString(L"-");
    value.Trim(L" \t\r\n");
    return found;
}

// Goes through the "AdditionalArchiveInfos" list, where string 0 of a line is the key and string 1
// the selector for LookupArchiveInfo. Without an application sea the fields keep their values.
void CAtfxSubTest::ReadArchiveInfos() {
    CResourceSea const* application = CSeaBase::ApplicationSea();
    if (application == nullptr)
        return;
    CResourceList list(application, L"AdditionalArchiveInfos");
    // Maps an archive key to the member that receives its text. The keys are compared exactly as
    // spelled here, so they are data and must not be translated or tidied. A further field needs a
    // row here and a tag in Write.
    std::pair<wchar_t const*, CString CAtfxSubTest::*> const kTargets[] = {
        {L"Softwarestand", &CAtfxSubTest::swrevision},
        {L"Pruefverfahren", &CAtfxSubTest::seq},
        {L"Messverfahren", &CAtfxSubTest::ins},
        {L"Pruefvariante", &CAtfxSubTest::version},
        {L"Pruefer", &CAtfxSubTest::expert},
        {L"Pruefort", &CAtfxSubTest::expertdiv},
        {L"Prueflauf", &CAtfxSubTest::label},
        {L"Motornummer", &CAtfxSubTest::mtnr},
        {L"Steuergeraetenummer", &CAtfxSubTest::steuergeraetenr},
        {L"Pressemotor", &CAtfxSubTest::pressemotor},
        {L"Ladernummer", &CAtfxSubTest::ladernr},
        {L"Kommentar", &CAtfxSubTest::comment},
    };
    for (bool more = list.GotoHead(); more; more = list.GotoNext()) {
        CResourceEntry* line = list.GetCurrentLine();
        CString const key = line->GetString(0);
        CString value;
        // Skipping here keeps the "-" placeholder out of the fields; a field without an entry
        // stays as it was and, if empty, is mostly left out by Write.
        if (!LookupArchiveInfo(key, line->GetString(1), value))
            continue;
        // Keys without a row in the table are ignored. If the list names a key twice, the later
        // line that is found wins.
        for (auto const& [name, field] : kTargets)
            if (key == name)
                this->*field = value;
    }
}

void CAtfxSubTest::Write(CXmlNode* parent) const {
    CXmlNode* element = parent->NewSubNode(L"mea");
    AddInt(element, L"mea_iid", id);
    AddIfFilled(element, L"iname", name);
    // Written even when empty, unlike the optional texts around it.
    AddText(element, L"label", label);
    // The entries hold addresses, so no text is copied. Only the first one spells out std::pair,
    // which fixes the element type for the others. The elements appear in the order of the table.
    for (auto const& [tag, text] : {std::pair{L"measdate", &measdate},
                                    {L"meastime", &meastime},
                                    {L"swstate", &swstate},
                                    {L"state", &state},
                                    {L"postproc", &postproc},
                                    {L"cidate", &cidate},
                                    {L"touchdate", &touchdate}})
        AddIfFilled(element, tag, *text);
    // Zero stands for "not set" and leaves the element out. The number sits between the two text
    // tables so that the elements keep their sequence.
    if (size != 0)
        AddInt(element, L"size", size);
    for (auto const& [tag, text] : {std::pair{L"discpath", &discpath},
                                    {L"typ", &typ},
                                    {L"swrevision", &swrevision},
                                    {L"cirevision", &cirevision},
                                    {L"seq", &seq},
                                    {L"ins", &ins},
                                    {L"uut", &uut},
                                    {L"version", &version},
                                    {L"tstsubject", &tstsubject},
                                    {L"tststand", &tststand},
                                    {L"expert", &expert},
                                    {L"expertdiv", &expertdiv},
                                    {L"orderer", &orderer},
                                    {L"ordererdiv", &ordererdiv},
                                    {L"auftrdat", &auftrdat},
                                    {L"ausfuehrdat", &ausfuehrdat},
                                    {L"kontierung", &kontierung},
                                    {L"mtnr", &mtnr},
                                    {L"steuergeraetenr", &steuergeraetenr},
                                    {L"pressemotor", &pressemotor},
                                    {L"ladernr", &ladernr},
                                    {L"comment", &comment}})
        AddIfFilled(element, tag, *text);
    // The names of the test and project are written as text in addition to the id link. Both
    // parents may be missing; the elements are then written with empty text.
    CAtfxProject const* project = parentTest != nullptr ? parentTest->parentProject : nullptr;
    AddText(element, L"tstser", parentTest != nullptr ? parentTest->name : CString());
    AddText(element, L"prj", project != nullptr ? project->name : CString());
    AddId(element, L"tstser_iid", parentTest);
    AddIdList(element, L"dts_iid", dataSets);
}

CAtfxDataSet::CAtfxDataSet(CString name_, CString mimeType_, CString begin, CString end)
    : name(std::move(name_)), mimeType(std::move(mimeType_)), measurementBegin(std::move(begin)),
      measurementEnd(std::move(end)) {}

CAtfxDataSet::~CAtfxDataSet() = default;

void CAtfxDataSet::Write(CXmlNode* parent) const {
    CXmlNode* element = parent->NewSubNode(L"dts");
    AddInt(element, L"dts_iid", id);
    AddText(element, L"iname", name);
    AddText(element, L"mime_type", mimeType);
    AddText(element, L"measbegin", measurementBegin);
    AddText(element, L"measend", measurementEnd);
    AddId(element, L"mea_iid", parentSubTest);
    AddIdList(element, L"sm_iid", subMatrices);
    // This list is separate from the columns' own links, yet WriteInstances reaches a "meq"
    // element only through its column. Both have to name the same channels, or an id listed here
    // has no element.
    AddIdList(element, L"meq_iid", measurementQuantities);
    AddIdList(element, L"pas_iid", parameterSets);
}

// ---- Instance data ----

CAtfxInstanceData::~CAtfxInstanceData() = default;

// Makes the new group the target of later AddUnit calls. The cursor points to the heap object, so
// it stays valid when the vector grows.
void CAtfxInstanceData::AddUnitGroup(CString const& name) {
    unitGroups.push_back(std::make_unique<CAtfxUnitGrp>(name));
    currentUnitGroup = unitGroups.back().get();
}

void CAtfxInstanceData::AddQuantityGroup(CString const& name) {
    quantityGroups.push_back(std::make_unique<CAtfxQuantityGrp>(name));
    currentQuantityGroup = quantityGroups.back().get();
}

void CAtfxInstanceData::AddDimension(CString const& name, int length, int mass, int time, int current, int temperature,
                                     int molarAmount, int luminousIntensity, int angle) {
    dimensions.push_back(std::make_unique<CAtfxDimension>(name, length, mass, time, current, temperature, molarAmount,
                                                          luminousIntensity, angle));
    currentDimension = dimensions.back().get();
}

// Needs a current dimension and a current unit group; without either it returns null and adds
// nothing. The group owns the new unit, and the unit becomes the default for following AddQuantity
// calls.
CAtfxUnit* CAtfxInstanceData::AddUnit(CString const& name, double offset, double factor, CString const& dB,
                                      double dBReferenceFactor) {
    if (currentDimension == nullptr || currentUnitGroup == nullptr)
        return nullptr;
    currentUnitGroup->units.push_back(
        std::make_unique<CAtfxUnit>(name, offset, factor, dB, dBReferenceFactor, currentDimension, currentUnitGroup));
    CAtfxUnit* unit = currentUnitGroup->units.back().get();
    // Numbering and writing reach units through their dimension, not their group. Without this
    // entry the unit would keep its initial id 1 and never be written, although the group would
    // still list it.
    currentDimension->units.push_back(unit);
    currentUnit = unit;
    return unit;
}

// A null default unit means the unit added last. Returns false, with nothing added, if there is no
// such unit or no current quantity group.
bool CAtfxInstanceData::AddQuantity(CString const& name, CString const& mimeType, CAtfxUnit* defaultUnit) {
    CAtfxUnit* unit = defaultUnit != nullptr ? defaultUnit : currentUnit;
    if (unit == nullptr || currentQuantityGroup == nullptr)
        return false;
    currentQuantityGroup->quantities.push_back(
        std::make_unique<CAtfxQuantity>(name, mimeType, unit, currentQuantityGroup));
    // Needed for the same reason as a dimension's unit list: a quantity is numbered and written
    // through its default unit.
    unit->quantities.push_back(currentQuantityGroup->quantities.back().get());
    return true;
}

// The current parameter set has to be chosen beforehand; without one nothing is added.
bool CAtfxInstanceData::AddParameter(CString const& name, CString const& value, CString const& type) {
    if (currentParameterSet == nullptr)
        return false;
    currentParameterSet->parameters.push_back(std::make_unique<CAtfxParameter>(name, value, type, currentParameterSet));
    return true;
}

// Stops at the first refusal. Since AddParameter refuses only for want of a current set, either
// all entries are added or none. A count of 0 succeeds without reading `entries`.
bool CAtfxInstanceData::AddParameters(SAtfxParameterEntry const* entries, int count) {
    for (int i = 0; i < count; ++i)
        if (!AddParameter(entries[i].name, entries[i].value, entries[i].dataType))
            return false;
    return true;
}

// Fills the catalogue from a fixed table. It does not look for existing entries, so a second call
// would append the whole catalogue again. Afterwards the cursors stay on the last row: an
// AddQuantity without a unit would then attach to "rad/s^2".
void CAtfxInstanceData::CreateNvhQuantities() {
    struct Quantity {
        wchar_t const* name;
        wchar_t const* mimeType;
    };
    // The rows below are initialised by position: name, offset, factor, dB reference, quantities.
    // Unused array places are zeroed, and their null name ends the loops below.
    struct Unit {
        wchar_t const* name;
        double offset, factor, dBReference;
        Quantity quantities[3];
    };
    // The exponents follow the argument order of AddDimension: length, mass, time, current,
    // temperature, molar amount, luminous intensity, angle. "V" is {2, 1, -3, -1}, that is
    // m²·kg/(s³·A). More than two units, or three quantities per unit, require larger arrays.
    struct Dimension {
        wchar_t const* name;
        int exponents[8];
        Unit units[2];
    };
    wchar_t const* const kSoundPressure = L"application/x-asam.aoquantity.soundpressure";
    wchar_t const* const kAcceleration = L"application/x-asam.aoquantity.vibrationacceleration";
    // Offset and factor lead to the SI unit: 20 °C becomes 1 × 20 + 273.15 = 293.15 K, 3000 rpm
    // becomes 3000 / 60 = 50 Hz, and 180° becomes π rad. The first unit of each row is the one
    // later rows of the same dimension are scaled to, as "g" is to "m/(s^2)" with 9.81.
    Dimension const kCatalogue[] = {
        {L"dimensionless", {0, 0, 0, 0, 0, 0, 0, 0}, {{L"-", 0, 1, 1, {{L"no quantity", L""}}}}},
        {L"kg/m*s^2",
         {-1, 1, -2, 0, 0, 0, 0, 0},
         {{L"Pa", 0, 1, 2e-05, {{L"sound pressure", kSoundPressure}, {L"pressure", kSoundPressure}}}}},
        {L"s",
         {0, 0, 1, 0, 0, 0, 0, 0},
         {{L"s", 0, 1, 1, {{L"time", L""}, {L"Zeit", L""}, {L"Tacho", L"application/x-asam.aoquantity.pulse"}}}}},
        {L"m/s",
         {1, 0, -1, 0, 0, 0, 0, 0},
         {{L"m/s", 0, 1, 1, {{L"velocity", L"application/x-asam.aoquantity.velocity"}}}}},
        {L"m/s^2",
         {1, 0, -2, 0, 0, 0, 0, 0},
         {{L"m/(s^2)", 0, 1, 1, {{L"acceleration", kAcceleration}}},
          {L"g", 0, 9.81, 1, {{L"acceleration.g", kAcceleration}}}}},
        {L"1/s",
         {0, 0, -1, 0, 0, 0, 0, 0},
         {{L"Hz", 0, 1, 1, {{L"frequency", L""}}},
          {L"rpm", 0, 1.0 / 60.0, 1, {{L"RPM", L"application/x-asam.aoquantity.rotationalspeed"}}}}},
        {L"V", {2, 1, -3, -1, 0, 0, 0, 0}, {{L"V", 0, 1, 1, {{L"voltage", L""}}}}},
        {L"A*s", {0, 0, 1, 1, 0, 0, 0, 0}, {{L"C", 0, 1, 1, {{L"charge", L"application/x-asam.aoquantity.charge"}}}}},
        {L"Nm", {2, 1, -2, 0, 0, 0, 0, 0}, {{L"Nm", 0, 1, 1, {{L"torque", L"application/x-asam.aoquantity.torque"}}}}},
        {L"\u00B0C",
         {0, 0, 0, 0, 1, 0, 0, 0},
         {{L"\u00B0C", 273.15, 1, 1, {{L"temperature", L"application/x-asam.aoquantity.temperature.C"}}}}},
        {L"N", {1, 1, -2, 0, 0, 0, 0, 0}, {{L"N", 0, 1, 1, {{L"force", L"application/x-asam.aoquantity.force"}}}}},
        {L"rad",
         {0, 0, 0, 0, 0, 0, 0, 1},
         {{L"rad", 0, 1, 1, {{L"angle", L""}}},
          {L"\u00B0",
           0,
           2.0 * std::numbers::pi / 360.0,
           1,
           {{L"angle.deg", L"application/x-asam.aoquantity.angle.deg"}}}}},
        {L"m", {1, 0, 0, 0, 0, 0, 0, 0}, {{L"m", 0, 1, 1, {{L"length", L""}}}}},
        {L"rad/s",
         {0, 0, -1, 0, 0, 0, 0, 1},
         {{L"rad/s", 0, 1, 1, {{L"angular velocity", L"application/x-asam.aoquantity.angularvelocity"}}}}},
        {L"rad/s^2",
         {0, 0, -2, 0, 0, 0, 0, 1},
         {{L"rad/s^2", 0, 1, 1, {{L"angular acceleration", L"application/x-asam.aoquantity.angularacceleration"}}}}},
    };
    // Both groups must be open before the loop, because AddUnit and AddQuantity refuse without
    // them and their results are not checked here.
    AddQuantityGroup(L"nvh_quantities");
    AddUnitGroup(L"nvh_units");
    for (Dimension const& d : kCatalogue) {
        int const* e = d.exponents;
        AddDimension(d.name, e[0], e[1], e[2], e[3], e[4], e[5], e[6], e[7]);
        for (Unit const& u : d.units) {
            if (u.name == nullptr)
                break;
            AddUnit(u.name, u.offset, u.factor, CString(), u.dBReference);
            // "s" fills all three places and has no null name; there the array bound ends the
            // loop.
            for (Quantity const& q : u.quantities) {
                if (q.name == nullptr)
                    break;
                // Null picks the unit added just above, so the quantities must follow their unit
                // directly.
                AddQuantity(q.name, q.mimeType, nullptr);
            }
        }
    }
}

// Draws all ids from the one NextId sequence, not from one per element type. Groups come first,
// then each dimension with its units and their quantities, then the test tree depth first.
void CAtfxInstanceData::NumberInstances() {
    for (auto& group : quantityGroups)
        group->id = NextId();
    for (auto& group : unitGroups)
        group->id = NextId();
    for (auto& dimension : dimensions) {
        dimension->id = NextId();
        for (CAtfxUnit* unit : dimension->units) {
            unit->id = NextId();
            for (CAtfxQuantity* quantity : unit->quantities)
                quantity->id = NextId();
        }
    }
    // A document without a project is allowed; it then holds the catalogue alone.
    if (!project)
        return;
    project->id = NextId();
    for (auto& test : project->tests) {
        test->id = NextId();
        for (auto& subTest : test->subTests) {
            subTest->id = NextId();
            for (auto& dataSet : subTest->dataSets) {
                dataSet->id = NextId();
                for (auto& subMatrix : dataSet->subMatrices) {
                    subMatrix->id = NextId();
                    for (auto& column : subMatrix->localColumns) {
                        // The measurement quantity hangs on its column and is optional.
                        if (column->measurementQuantity != nullptr)
                            column->measurementQuantity->id = NextId();
                        column->id = NextId();
                    }
                }
                for (auto& set : dataSet->parameterSets) {
                    set->id = NextId();
                    for (auto& parameter : set->parameters)
                        parameter->id = NextId();
                }
            }
        }
    }
}

// Follows the same path as NumberInstances. The two have to be changed together: an instance
// written but not numbered would go out with the initial id 1 and could clash with another.
void CAtfxInstanceData::WriteInstances(CXmlNode* element) const {
    for (auto const& group : quantityGroups)
        group->Write(element);
    for (auto const& group : unitGroups)
        group->Write(element);
    for (auto const& dimension : dimensions) {
        dimension->Write(element);
        for (CAtfxUnit const* unit : dimension->units) {
            unit->Write(element);
            for (CAtfxQuantity const* quantity : unit->quantities)
                quantity->Write(element);
        }
    }
    if (!project)
        return;
    project->Write(element);
    for (auto const& test : project->tests) {
        test->Write(element);
        for (auto const& subTest : test->subTests) {
            subTest->Write(element);
            for (auto const& dataSet : subTest->dataSets) {
                dataSet->Write(element);
                for (auto const& subMatrix : dataSet->subMatrices) {
                    subMatrix->Write(element);
                    for (auto const& column : subMatrix->localColumns) {
                        if (column->measurementQuantity != nullptr)
                            column->measurementQuantity->Write(element);
                        column->Write(element);
                    }
                }
                for (auto const& set : dataSet->parameterSets) {
                    set->Write(element);
                    for (auto const& parameter : set->parameters)
                        parameter->Write(element);
                }
            }
        }
    }
}

// Numbering must come first, since elements carry the ids of instances further down. Component
// file identifiers are not assigned here; they have to be in place already if columns refer to
// files. The result is true in every case.
bool CAtfxInstanceData::Write(CXmlNode* parent) {
    NumberInstances();
    WriteInstances(parent->NewSubNode(L"instance_data"));
    return true;
}

}  // namespace AsamAtf
