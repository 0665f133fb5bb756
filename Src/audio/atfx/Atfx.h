#pragma once
// The ATFX document writer: one ASAM ODS ATFX file (base model version 28) built in memory and
// saved. The caller creates the test tree (project, test, sub-test, data set), the parameter
// sets and the channels of each data set, then saves; every create operation works on the
// current object of the level above and does nothing without one. One thread at a time.

#include "audio/atfx/AtfxInstanceData.h"

#include "platform/core/CString.h"
#include "platform/core/Time.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>
#include "audio/SondrelExport.h"

class CXmlDocument;

namespace AsamAtf {

class CAtfxApplicationModel;
class CAtfxFiles;

// A channel whose values lie in an external component file.
struct SAtfxComponentChannel {
    CString name;
    CString dataType;  // ASAM ODS data type of the measurement quantity, e.g. "DT_FLOAT"
    CString description;
    CString mimeType;
    CString sequenceRepresentation;  // e.g. "raw_linear_calibrated"
    CString rawDataType;             // e.g. "DT_SHORT"
    CString axisType;                // "Xaxis", "Yaxis" or "Both"
    int32_t independent = 0;
    CString fileName;       // the component file; written unchanged, never opened
    CString componentType;  // e.g. "A_INT16"
    int32_t length = 0;     // values; the rows of a submatrix this channel starts
    int32_t startOffset = 0;
    int32_t blockSize = 0;
    int32_t valuesPerBlock = 0;
    int32_t valueOffset = 0;
    // value = (p1 + p2 · raw) · p3 for "raw_linear_calibrated", p1 + p2 · raw for "raw_linear".
    double p1 = 0.0, p2 = 0.0, p3 = 0.0;
};

// A channel whose values (or generation parameters) are given in memory.
struct SAtfxExplicitChannel {
    CString name;
    CString dataType;
    CString description;
    CString mimeType;
    CString sequenceRepresentation;
    CString rawDataType;
    CString axisType;
    int32_t numberOfRows = 0;
    int32_t independent = 0;
    std::vector<double> values;
    std::vector<double> generationParameters;
};

class SONDREL_EXPORT CAtfx {
public:
    // The namespace of every element of the file.
    static wchar_t const* const kNamespace;

    CAtfx();
    virtual ~CAtfx();
    CAtfx(CAtfx const&) = delete;
    CAtfx& operator=(CAtfx const&) = delete;

    // The first call makes the model, the instance data with the project and the catalogue;
    // later calls change nothing.
    void CreateProject(CString name);
    void CreateTest(CString name);
    void CreateSubTest(CString name);
    // Begin and end in local time, "%Y%m%d%H%M%S".
    void CreateDataSet(CString name, CString mimeType, CTime begin, CTime end);
    void CreateDataSetFromText(CString name, CString mimeType, CString begin, CString end);
    void CreateParameterSet(SAtfxParameterEntry const* entries, int count, CString mimeType);
    void AddParameter(CString name, CString value, CString dataType);
    // A channel joins the current submatrix when that has the name; otherwise it starts one.
    void AddComponentChannel(CString subMatrixName, CString subMatrixMimeType, CString unitName, CString quantityName,
                             SAtfxComponentChannel channel);
    void AddExplicitChannel(CString subMatrixName, CString unitName, CString quantityName,
                            SAtfxExplicitChannel channel);

    // The fixed forms of the audio-file export.
    void CreateStreamedDataSet(CString name, CTime begin, CTime end);
    void CreateCanBusDataSet(CString name, CTime begin, CTime end);
    void CreateNvhParameterSet();
    void CreateBusParameterSet();
    void AddCanFrameChannel(CString subMatrixName, CString unitName, CString quantityName,
                            SAtfxComponentChannel channel);

    void SetFileName(CString path) { m_fileName = std::move(path); }
    // False without a stored path.
    bool Save();
    // False without project, or when the file could not be written (ErrorText says why).
    bool SaveAs(CString path);
    void BuildDocument();
    // The XML service's text of the last failed write.
    CString ErrorText() const;

private:
    // The measurement quantity and local column of a new channel, linked, in the submatrix of
    // that name; null without a current data set.
    CAtfxLocalColumn* AddColumn(CString const& subMatrixName, CString const& subMatrixMimeType, int numberOfRows,
                                CString const& unitName, CString const& quantityName, CString const& name);

    CString m_fileName;
    std::unique_ptr<CAtfxApplicationModel> m_model;
    std::unique_ptr<CAtfxFiles> m_files;
    std::unique_ptr<CAtfxInstanceData> m_instanceData;
    std::unique_ptr<CXmlDocument> m_document;
};

}  // namespace AsamAtf
