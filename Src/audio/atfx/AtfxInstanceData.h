#pragma once
// The instance side of one ATFX export: the test tree from the project down to the data sets,
// the built-in catalogue of quantities, units and dimensions, and the parameter sets. It gives
// every instance its id and writes each as one element under "instance_data". The document
// writer builds the tree and keeps the current pointers up to date; one thread only.

#include "audio/atfx/AtfxCatalogue.h"
#include "audio/atfx/AtfxColumns.h"

#include "platform/core/CString.h"

#include <memory>
#include <vector>
#include "audio/SondrelExport.h"

class CXmlNode;

namespace AsamAtf {

class CAtfxSubTest;
class CAtfxTest;

class SONDREL_EXPORT CAtfxDataSet {
public:
    CAtfxDataSet(CString name, CString mimeType, CString measurementBegin, CString measurementEnd);
    virtual ~CAtfxDataSet();
    void Write(CXmlNode* parent) const;

    int id = 1;
    CString name, mimeType, measurementBegin, measurementEnd;
    CAtfxSubTest* parentSubTest = nullptr;
    std::vector<std::unique_ptr<CAtfxSubMatrix>> subMatrices;
    std::vector<std::unique_ptr<CAtfxMeasurement>> measurementQuantities;
    std::vector<std::unique_ptr<CAtfxParameterSet>> parameterSets;
};

// The second test level. Its time stamps are the local time of its construction; the archive
// information configured in the application sea fills some of its descriptors.
class SONDREL_EXPORT CAtfxSubTest {
public:
    explicit CAtfxSubTest(CString name);
    virtual ~CAtfxSubTest();
    void Write(CXmlNode* parent) const;

    // The text of the entry `key` of the application sea when the selector begins with 'A', else
    // of the messages sea, trimmed into `value`; false and "-" when that sea has no such entry.
    static bool LookupArchiveInfo(CString const& key, CString const& selector, CString& value);

    int id = 1;
    CString name;
    CString label, measdate, meastime, swstate, state, postproc, cidate, touchdate;
    int size = 0;
    CString discpath, typ, swrevision, cirevision, seq, ins, uut, version, tstsubject, tststand, expert, expertdiv,
        orderer, ordererdiv, auftrdat, ausfuehrdat, kontierung, mtnr, steuergeraetenr, pressemotor, ladernr, comment;
    std::vector<std::unique_ptr<CAtfxDataSet>> dataSets;
    CAtfxTest* parentTest = nullptr;

private:
    void ReadArchiveInfos();
};

class CAtfxProject;

class SONDREL_EXPORT CAtfxTest {
public:
    explicit CAtfxTest(CString name);
    virtual ~CAtfxTest();
    void Write(CXmlNode* parent) const;

    int id = 1;
    CString name;
    CAtfxProject* parentProject = nullptr;
    std::vector<std::unique_ptr<CAtfxSubTest>> subTests;
};

class SONDREL_EXPORT CAtfxProject {
public:
    explicit CAtfxProject(CString name);
    virtual ~CAtfxProject();
    void Write(CXmlNode* parent) const;

    int id = 1;
    CString name;
    std::vector<std::unique_ptr<CAtfxTest>> tests;
};

// One parameter of a parameter table: its value as text, its type an ASAM ODS data-type name.
struct SAtfxParameterEntry {
    CString name;
    CString value;
    CString dataType;
};

class SONDREL_EXPORT CAtfxInstanceData {
public:
    CAtfxInstanceData() = default;
    virtual ~CAtfxInstanceData();

    // The id the next numbered instance gets; the counter is never reset.
    int NextId() { return nextId++; }

    void AddUnitGroup(CString const& name);
    void AddQuantityGroup(CString const& name);
    void AddDimension(CString const& name, int length, int mass, int time, int current, int temperature,
                      int molarAmount, int luminousIntensity, int angle);
    // Null, creating nothing, without a current dimension or unit group.
    CAtfxUnit* AddUnit(CString const& name, double offset, double factor, CString const& dB, double dBReferenceFactor);
    // A null default unit means the current unit; false, creating nothing, without one or
    // without a current quantity group.
    bool AddQuantity(CString const& name, CString const& mimeType, CAtfxUnit* defaultUnit);
    // False without a current parameter set.
    bool AddParameter(CString const& name, CString const& value, CString const& type);
    // Adds in order and stops at the first failure (earlier ones stay); true for count <= 0.
    bool AddParameters(SAtfxParameterEntry const* entries, int count);
    // The built-in NVH catalogue: "nvh_quantities", "nvh_units", the dimensions, units and
    // quantities.
    void CreateNvhQuantities();

    void NumberInstances();
    void WriteInstances(CXmlNode* element) const;
    // Numbers, then appends "instance_data" under `parent` and writes into it.
    bool Write(CXmlNode* parent);

    int nextId = 1;
    CAtfxUnitGrp* currentUnitGroup = nullptr;
    CAtfxQuantityGrp* currentQuantityGroup = nullptr;
    CAtfxDimension* currentDimension = nullptr;
    CAtfxUnit* currentUnit = nullptr;
    std::unique_ptr<CAtfxProject> project;
    CAtfxParameterSet* currentParameterSet = nullptr;
    CAtfxTest* currentTest = nullptr;
    CAtfxSubTest* currentSubTest = nullptr;
    CAtfxDataSet* currentDataSet = nullptr;
    CAtfxSubMatrix* currentSubMatrix = nullptr;
    std::vector<std::unique_ptr<CAtfxUnitGrp>> unitGroups;
    std::vector<std::unique_ptr<CAtfxQuantityGrp>> quantityGroups;
    std::vector<std::unique_ptr<CAtfxDimension>> dimensions;
};

}  // namespace AsamAtf
