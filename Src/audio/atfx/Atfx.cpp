/*
 * Builds a measurement tree in memory and turns it into an XML document when it is saved. The
 * instance data holds the tree and a set of "current" pointers; each create step appends an object
 * under the current parent, links it back and makes it current for the steps that follow. Channels
 * end in AddColumn, which creates a local column and its measurement quantity as a linked pair,
 * and the two channel methods then fill in the values. Nothing reaches the XML before
 * BuildDocument, which writes the model, the component files and the instances in that order.
 */
#include "audio/atfx/Atfx.h"

#include "audio/atfx/AtfxApplicationModel.h"
#include "audio/atfx/AtfxFiles.h"

#include "file-services/XmlNode.h"

#include <iterator>
#include <utility>

namespace AsamAtf {

wchar_t const* const CAtfx::kNamespace = L"http://www.asam.net";

namespace {

SAtfxParameterEntry const NvhParameterEntries[] = {
    {L"nvh_type", L"Equidistant", L"DT_STRING"},
    {L"acquisition/calculation method", L"None", L"DT_STRING"},
    {L"acoustical weighting", L"Linear", L"DT_STRING"},
    {L"emphasis", L"false", L"DT_BOOLEAN"},
    {L"amplitude scaling", L"0-peak", L"DT_STRING"},
    {L"equalized", L"false", L"DT_BOOLEAN"},
    {L"equalization type", L"Linear", L"DT_STRING"},
    {L"sensor manufacturer", L"Metra Messtechnik", L"DT_STRING"},
    {L"filter type", L"None", L"DT_STRING"},
};

SAtfxParameterEntry const BusParameterEntries[] = {
    {L"sort sequence", L"Time", L"DT_STRING"},
};

// The fields both kinds of channel share.
template <typename Channel>
void Describe(CAtfxLocalColumn& column, Channel const& channel) {
    // The column must already have its quantity. AddColumn links the two before it returns, and
    // both callers pass its result after the null check.
    CAtfxMeasurement& quantity = *column.measurementQuantity;
    quantity.dataType = channel.dataType;
    quantity.description = channel.description;
    quantity.mimeType = channel.mimeType;
    column.rawDataType = channel.rawDataType;
    column.axisType = channel.axisType;
    column.sequenceRepresentation = channel.sequenceRepresentation;
    column.independent = channel.independent;
}

}  // namespace

CAtfx::CAtfx() = default;
CAtfx::~CAtfx() = default;

void CAtfx::CreateProject(CString name) {
    if (!m_model)
        m_model = std::make_unique<CAtfxApplicationModel>();
    // An existing project is kept even under another name; replacing it would destroy the tree
    // that the current pointers refer to.
    if (m_instanceData)
        return;
    m_instanceData = std::make_unique<CAtfxInstanceData>();
    m_instanceData->project = std::make_unique<CAtfxProject>(std::move(name));
    m_instanceData->CreateNvhQuantities();
}

void CAtfx::CreateTest(CString name) {
    if (!m_instanceData || !m_instanceData->project)
        return;
    CAtfxProject* project = m_instanceData->project.get();
    project->tests.push_back(std::make_unique<CAtfxTest>(std::move(name)));
    // The vector owns the test through a unique_ptr. When the vector grows, only the owners move,
    // so this plain pointer and those stored from it stay valid; the other levels of the tree rely
    // on the same.
    CAtfxTest* test = project->tests.back().get();
    test->parentProject = project;
    // The current sub-test is left as it was. Data sets attach to the current sub-test, so call
    // CreateSubTest after each CreateTest before adding data sets.
    m_instanceData->currentTest = test;
}

void CAtfx::CreateSubTest(CString name) {
    if (!m_instanceData || m_instanceData->currentTest == nullptr)
        return;
    CAtfxTest* test = m_instanceData->currentTest;
    test->subTests.push_back(std::make_unique<CAtfxSubTest>(std::move(name)));
    CAtfxSubTest* subTest = test->subTests.back().get();
    subTest->parentTest = test;
    m_instanceData->currentSubTest = subTest;
}

void CAtfx::CreateDataSet(CString name, CString mimeType, CTime begin, CTime end) {
    // 5 March 2021, 14:07:09 becomes "20210305140709", fourteen digits with leading zeros.
    CreateDataSetFromText(std::move(name), std::move(mimeType), begin.Format(L"%Y%m%d%H%M%S"),
                          end.Format(L"%Y%m%d%H%M%S"));
}

void CAtfx::CreateDataSetFromText(CString name, CString mimeType, CString begin, CString end) {
    if (!m_instanceData || m_instanceData->currentSubTest == nullptr)
        return;
    CAtfxSubTest* subTest = m_instanceData->currentSubTest;
    subTest->dataSets.push_back(
        std::make_unique<CAtfxDataSet>(std::move(name), std::move(mimeType), std::move(begin), std::move(end)));
    CAtfxDataSet* dataSet = subTest->dataSets.back().get();
    dataSet->parentSubTest = subTest;
    m_instanceData->currentDataSet = dataSet;
    // Without this reset, a channel whose submatrix name equals the last one used would join the
    // submatrix of the previous data set instead of starting one here.
    m_instanceData->currentSubMatrix = nullptr;
}

void CAtfx::CreateParameterSet(SAtfxParameterEntry const* entries, int count, CString mimeType) {
    if (!m_instanceData || m_instanceData->currentDataSet == nullptr)
        return;
    CAtfxDataSet* dataSet = m_instanceData->currentDataSet;
    dataSet->parameterSets.push_back(
        std::make_unique<CAtfxParameterSet>(L"basic", L"1.0", std::move(mimeType), L"Brenlo Parameter Set"));
    CAtfxParameterSet* set = dataSet->parameterSets.back().get();
    set->dataSets.push_back(dataSet);
    // Set before the entries are added, because AddParameters is given no set to put them in.
    m_instanceData->currentParameterSet = set;
    m_instanceData->AddParameters(entries, count);
}

void CAtfx::AddParameter(CString name, CString value, CString dataType) {
    if (m_instanceData)
        m_instanceData->AddParameter(name, value, dataType);
}

// Submatrix names "a", "a", "b", "a" in successive calls make three submatrices, the first with
// two columns. Channels that belong together must therefore be added one after the other.
CAtfxLocalColumn* CAtfx::AddColumn(CString const& subMatrixName, CString const& subMatrixMimeType, int numberOfRows,
                                   CString const& unitName, CString const& quantityName, CString const& name) {
    if (!m_instanceData || m_instanceData->currentDataSet == nullptr)
        return nullptr;
    CAtfxInstanceData& data = *m_instanceData;
    CAtfxDataSet* dataSet = data.currentDataSet;
    // Only the current submatrix is compared: a name used before another starts a new one.
    if (data.currentSubMatrix == nullptr || data.currentSubMatrix->name != subMatrixName) {
        // Type and row count come from the channel that starts the submatrix; the values later
        // channels pass for them are ignored.
        dataSet->subMatrices.push_back(
            std::make_unique<CAtfxSubMatrix>(subMatrixName, subMatrixMimeType, numberOfRows));
        data.currentSubMatrix = dataSet->subMatrices.back().get();
        data.currentSubMatrix->parentDataSet = dataSet;
    }
    CAtfxSubMatrix* subMatrix = data.currentSubMatrix;
    subMatrix->localColumns.push_back(std::make_unique<CAtfxLocalColumn>(name));
    CAtfxLocalColumn* column = subMatrix->localColumns.back().get();
    column->subMatrix = subMatrix;
    // The data set owns the quantity and the submatrix owns the column. Both carry the channel's
    // name, and the plain pointers set below tie them together in both directions.
    dataSet->measurementQuantities.push_back(std::make_unique<CAtfxMeasurement>(name));
    CAtfxMeasurement* quantity = dataSet->measurementQuantities.back().get();
    quantity->dataSet = dataSet;
    quantity->localColumn = column;
    column->measurementQuantity = quantity;
    // A quantity or unit name that is not found, or a missing group, does not reject the channel;
    // only the link and its entry in the catalogue object's list are left out.
    if (data.currentQuantityGroup != nullptr)
        if (CAtfxQuantity* found = data.currentQuantityGroup->FindQuantity(quantityName)) {
            quantity->quantity = found;
            found->measurementQuantities.push_back(quantity);
        }
    if (data.currentUnitGroup != nullptr)
        if (CAtfxUnit* found = data.currentUnitGroup->FindUnit(unitName)) {
            quantity->unit = found;
            found->measurementQuantities.push_back(quantity);
        }
    return column;
}

void CAtfx::AddComponentChannel(CString subMatrixName, CString subMatrixMimeType, CString unitName,
                                CString quantityName, SAtfxComponentChannel channel) {
    CAtfxLocalColumn* column =
        AddColumn(subMatrixName, subMatrixMimeType, channel.length, unitName, quantityName, channel.name);
    if (column == nullptr)
        return;
    // Made with the first component channel, so a document that has only explicit channels gets no
    // files section in BuildDocument.
    if (!m_files)
        m_files = std::make_unique<CAtfxFiles>();
    CAtfxValues& values = *column->values;
    values.componentFile = m_files->GetFile(channel.fileName);
    values.componentType = channel.componentType;
    values.length = channel.length;
    values.startOffset = channel.startOffset;
    values.blockSize = channel.blockSize;
    values.valuesPerBlock = channel.valuesPerBlock;
    values.valueOffset = channel.valueOffset;
    Describe(*column, channel);
    // The order is offset, factor, scale. With p1 = 1, p2 = 0.5, p3 = 2, a raw 10 means (1 + 0.5 ·
    // 10) · 2 = 12 when calibrated and 6 for "raw_linear". Under any other representation the
    // three numbers are not stored.
    if (channel.sequenceRepresentation == L"raw_linear_calibrated")
        column->generationParameters = {channel.p1, channel.p2, channel.p3};
    else if (channel.sequenceRepresentation == L"raw_linear")
        column->generationParameters = {channel.p1, channel.p2};
}

void CAtfx::AddExplicitChannel(CString subMatrixName, CString unitName, CString quantityName,
                               SAtfxExplicitChannel channel) {
    CAtfxLocalColumn* column =
        AddColumn(subMatrixName, CString(), channel.numberOfRows, unitName, quantityName, channel.name);
    if (column == nullptr)
        return;
    // Moving the vector out first is harmless, since Describe reads neither of the channel's
    // vectors. The generation parameters are taken over whatever the representation is, unlike for
    // component channels.
    column->values->explicitValues = std::move(channel.values);
    Describe(*column, channel);
    column->generationParameters = std::move(channel.generationParameters);
}

void CAtfx::CreateStreamedDataSet(CString name, CTime begin, CTime end) {
    CreateDataSet(std::move(name), L"application/x-asam.aomeasurement.streamed", begin, end);
}

void CAtfx::CreateCanBusDataSet(CString name, CTime begin, CTime end) {
    CreateDataSet(std::move(name), L"application/x-asam.aomeasurement.bus.can", begin, end);
}

void CAtfx::CreateNvhParameterSet() {
    CreateParameterSet(NvhParameterEntries, int(std::size(NvhParameterEntries)), CString());
}

void CAtfx::CreateBusParameterSet() {
    CreateParameterSet(BusParameterEntries, int(std::size(BusParameterEntries)),
                       L"application/x-asam.aoparameterset.bus");
}

void CAtfx::AddCanFrameChannel(CString subMatrixName, CString unitName, CString quantityName,
                               SAtfxComponentChannel channel) {
    AddComponentChannel(std::move(subMatrixName), L"application/x-asam.aosubmatrix.bus.can_dataframe",
                        std::move(unitName), std::move(quantityName), std::move(channel));
}

// Uses only the path from SetFileName. SaveAs does not store its path, so a Save after it still
// needs SetFileName.
bool CAtfx::Save() {
    if (m_fileName.IsEmpty())
        return false;
    return SaveAs(m_fileName);
}

void CAtfx::BuildDocument() {
    if (!m_model || !m_instanceData)
        return;
    // Each build starts a new document from the whole tree, so channels added after one save
    // appear in the next and nothing is written twice.
    m_document = std::make_unique<CXmlDocument>();
    m_document->StartNewDocument();
    CXmlNode* root = m_document->RootNode();
    root->SetName(L"atfx_file");
    root->NewSubNode(L"base_model_version")->SetValue(CString(L"28"));
    m_model->Write(root);
    // Before the instance data: the files get the identifiers the columns refer to.
    if (m_files)
        m_files->Write(root);
    m_instanceData->Write(root);
}

bool CAtfx::SaveAs(CString path) {
    BuildDocument();
    // Still null when no project was created, because BuildDocument then returns before making a
    // document.
    if (!m_document)
        return false;
    return m_document->WriteDocument(path, kNamespace) != 0;
}

// Empty as long as no document has been built, which includes a SaveAs that failed for want of a
// project.
CString CAtfx::ErrorText() const { return m_document ? m_document->ErrorMessage() : CString(); }

}  // namespace AsamAtf
