#pragma once
// The unit catalogue and the parameter sets of an ATFX file: physical dimensions, units and
// their groups, quantities and their groups, parameter sets and parameters. Each object holds one
// instance, keeps the links to its related instances and writes itself as one element under
// "instance_data". Back lists (a dimension's units, a unit's quantities and channels, a
// quantity's channels, a set's data sets) never own; a group owns its members, a set its
// parameters.

#include "platform/core/CString.h"

#include <memory>
#include <vector>
#include "audio/SondrelExport.h"

class CXmlNode;

namespace AsamAtf {

class CAtfxDataSet;
class CAtfxMeasurement;
class CAtfxParameter;
class CAtfxQuantity;
class CAtfxUnit;
class CAtfxUnitGrp;
class CAtfxQuantityGrp;
class CAtfxParameterSet;

class SONDREL_EXPORT CAtfxDimension {
public:
    CAtfxDimension(CString name, int length, int mass, int time, int current, int temperature, int molarAmount,
                   int luminousIntensity, int angle);
    virtual ~CAtfxDimension() = default;
    void Write(CXmlNode* element) const;

    int id = 1;
    CString name;
    int lengthExp, massExp, timeExp, currentExp, temperatureExp, molarAmountExp, luminousIntensityExp, angleExp;
    std::vector<CAtfxUnit*> units;
};

// A value in this unit is factor × value + offset in the SI unit of its dimension.
class SONDREL_EXPORT CAtfxUnit {
public:
    CAtfxUnit(CString name, double offset, double factor, CString dB, double dBReferenceFactor,
              CAtfxDimension* dimension, CAtfxUnitGrp* unitGroup);
    virtual ~CAtfxUnit() = default;
    void Write(CXmlNode* element) const;

    int id = 1;
    CString name;
    double offset, factor;
    CString dB;
    double dBReferenceFactor;
    CAtfxDimension* dimension;
    std::vector<CAtfxParameter*> parameters;
    CAtfxUnitGrp* unitGroup;
    std::vector<CAtfxQuantity*> quantities;
    std::vector<CAtfxMeasurement*> measurementQuantities;
};

class SONDREL_EXPORT CAtfxUnitGrp {
public:
    explicit CAtfxUnitGrp(CString name);
    virtual ~CAtfxUnitGrp() = default;
    // The first unit of exactly that name (case-sensitive), or null.
    CAtfxUnit* FindUnit(CString const& name) const;
    void Write(CXmlNode* element) const;

    int id = 1;
    CString name;
    std::vector<std::unique_ptr<CAtfxUnit>> units;
};

class SONDREL_EXPORT CAtfxQuantity {
public:
    CAtfxQuantity(CString name, CString mimeType, CAtfxUnit* defaultUnit, CAtfxQuantityGrp* quantityGroup);
    virtual ~CAtfxQuantity() = default;
    void Write(CXmlNode* element) const;

    int id = 1;
    CString name;
    CString mimeType;
    CAtfxUnit* defaultUnit;
    std::vector<CAtfxMeasurement*> measurementQuantities;
    CAtfxQuantityGrp* quantityGroup;
};

class SONDREL_EXPORT CAtfxQuantityGrp {
public:
    explicit CAtfxQuantityGrp(CString name);
    virtual ~CAtfxQuantityGrp() = default;
    // The first quantity of exactly that name (case-sensitive), or null.
    CAtfxQuantity* FindQuantity(CString const& name) const;
    void Write(CXmlNode* element) const;

    int id = 1;
    CString name;
    std::vector<std::unique_ptr<CAtfxQuantity>> quantities;
};

class SONDREL_EXPORT CAtfxParameterSet {
public:
    CAtfxParameterSet(CString name, CString version, CString mimeType, CString description);
    virtual ~CAtfxParameterSet();
    void Write(CXmlNode* element) const;

    int id = 1;
    CString name, version, mimeType, description;
    std::vector<std::unique_ptr<CAtfxParameter>> parameters;
    std::vector<CAtfxDataSet*> dataSets;
};

// A parameter's value as text, its type an ASAM ODS data-type name such as "DT_STRING".
class SONDREL_EXPORT CAtfxParameter {
public:
    CAtfxParameter(CString name, CString value, CString dataType, CAtfxParameterSet* parameterSet);
    virtual ~CAtfxParameter() = default;
    void Write(CXmlNode* element) const;

    int id = 1;
    CString name, value, dataType;
    CAtfxParameterSet* parameterSet;
    CAtfxUnit* unit = nullptr;  // never set, never written
};

}  // namespace AsamAtf
