#pragma once
// The channels of an ATFX measurement: a measurement quantity ("meq") with the channel's data
// type, quantity and unit; a local column ("lc") saying how its values are stored; the
// submatrix ("sm") the column shares with the other channels of the same rows; and the column's
// values, inline or described in an external component file. The document writer creates and
// links them; the writers here only read.

#include "platform/core/CString.h"

#include <memory>
#include <vector>
#include "audio/SondrelExport.h"

class CXmlNode;

namespace AsamAtf {

class CAtfxDataSet;
class CAtfxFile;
class CAtfxLocalColumn;
class CAtfxQuantity;
class CAtfxUnit;

class SONDREL_EXPORT CAtfxSubMatrix {
public:
    CAtfxSubMatrix(CString name, CString mimeType, int numberOfRows);
    virtual ~CAtfxSubMatrix();
    void Write(CXmlNode* parent) const;

    int id = 1;
    CString name;
    CString mimeType;
    int numberOfRows;
    CAtfxDataSet* parentDataSet = nullptr;
    std::vector<std::unique_ptr<CAtfxLocalColumn>> localColumns;
};

class SONDREL_EXPORT CAtfxMeasurement {
public:
    explicit CAtfxMeasurement(CString name);
    virtual ~CAtfxMeasurement() = default;
    // A missing link leaves its element empty.
    void Write(CXmlNode* parent) const;

    int id = 1;
    CString name;
    CString description, mimeType, dataType;
    CAtfxLocalColumn* localColumn = nullptr;
    CAtfxUnit* unit = nullptr;
    CAtfxQuantity* quantity = nullptr;
    CAtfxDataSet* dataSet = nullptr;
};

// Where a column's values are: inline, or `length` values of `componentType` in a component
// file, the first block at `startOffset`, blocks `blockSize` bytes apart, this column's value
// `valueOffset` bytes into a block.
class SONDREL_EXPORT CAtfxValues {
public:
    CAtfxValues() = default;
    virtual ~CAtfxValues() = default;
    void Write(CXmlNode* column) const;

    CString componentType;
    int length = 0, startOffset = 0, blockSize = 0, valuesPerBlock = 0, valueOffset = 0;
    CAtfxFile* componentFile = nullptr;  // not owned
    std::vector<double> explicitValues;
};

class SONDREL_EXPORT CAtfxLocalColumn {
public:
    explicit CAtfxLocalColumn(CString name);
    virtual ~CAtfxLocalColumn() = default;
    void Write(CXmlNode* parent) const;

    int id = 1;
    CString name;
    int independent = 0;
    CString sequenceRepresentation;
    std::vector<double> generationParameters;
    CString rawDataType;
    CString axisType;
    std::unique_ptr<CAtfxValues> values;
    CAtfxSubMatrix* subMatrix = nullptr;
    CAtfxMeasurement* measurementQuantity = nullptr;
};

}  // namespace AsamAtf
