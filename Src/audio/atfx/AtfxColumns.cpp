/*
 * Writes a channel as two linked instances, "meq" and "lc", and the submatrix that groups the
 * columns. A column's values are no instance of their own: they have no id and are nested inside
 * the "lc" element. Ids must be assigned before writing, and so must the identifiers of component
 * files, since CAtfxValues copies the identifier text as it stands at that moment.
 */
#include "audio/atfx/AtfxColumns.h"

#include "audio/atfx/AtfxCatalogue.h"
#include "audio/atfx/AtfxFiles.h"
#include "audio/atfx/AtfxInstanceData.h"
#include "audio/atfx/internal/AtfxXml.h"

#include <utility>

namespace AsamAtf {

using xml::AddId;
using xml::AddIdList;
using xml::AddInt;
using xml::AddText;

CAtfxSubMatrix::CAtfxSubMatrix(CString name_, CString mimeType_, int numberOfRows_)
    : name(std::move(name_)), mimeType(std::move(mimeType_)), numberOfRows(numberOfRows_) {}

// Defined here because CAtfxLocalColumn is still incomplete where the header declares this class.
CAtfxSubMatrix::~CAtfxSubMatrix() = default;

void CAtfxSubMatrix::Write(CXmlNode* parent) const {
    CXmlNode* element = parent->NewSubNode(L"sm");
    AddInt(element, L"sm_iid", id);
    AddText(element, L"iname", name);
    AddText(element, L"mime_type", mimeType);
    AddInt(element, L"number_of_rows", numberOfRows);
    AddId(element, L"dts_iid", parentDataSet);
    AddIdList(element, L"lc_iid", localColumns);
}

CAtfxMeasurement::CAtfxMeasurement(CString name_) : name(std::move(name_)) {}

// "unt_iid" names the unit the channel's values are in, the one found for its unit name: the
// quantity's default unit would declare a channel in mV as one in V.
void CAtfxMeasurement::Write(CXmlNode* parent) const {
    CXmlNode* element = parent->NewSubNode(L"meq");
    AddInt(element, L"meq_iid", id);
    AddText(element, L"iname", name);
    AddText(element, L"aodt", dataType);
    AddText(element, L"description", description);
    AddText(element, L"mime_type", mimeType);
    AddId(element, L"dts_iid", dataSet);
    AddId(element, L"quantity_iid", quantity);
    AddId(element, L"unt_iid", unit);
    AddId(element, L"lc_iid", localColumn);
}

void CAtfxValues::Write(CXmlNode* column) const {
    CXmlNode* element = column->NewSubNode(L"values");
    // Inline values take precedence: if both they and a component file are set, the file is not
    // mentioned.
    if (!explicitValues.empty()) {
        element->SetValue(xml::NumberList(explicitValues));
        return;
    }
    // A column without values and without a file has nothing to describe.
    if (componentFile == nullptr) {
        element->SetValue(CString());
        return;
    }
    // Value n of the column starts at startOffset + n × blockSize + valueOffset when a block holds
    // one value per column. With two interleaved 4-byte channels from byte 44, blockSize is 8 and
    // the second channel's valueOffset 4, so its value 3 is at 44 + 24 + 4 = 72.
    CXmlNode* component = element->NewSubNode(L"component");
    AddText(component, L"identifier", componentFile->identifier);
    AddText(component, L"datatype", componentType);
    AddInt(component, L"length", length);
    AddInt(component, L"inioffset", startOffset);
    AddInt(component, L"blocksize", blockSize);
    AddInt(component, L"valperblock", valuesPerBlock);
    AddInt(component, L"valoffsets", valueOffset);
}

// The values object exists from the start, because Write dereferences it unchecked; replace it if
// needed, but do not reset it to null.
CAtfxLocalColumn::CAtfxLocalColumn(CString name_) : name(std::move(name_)), values(std::make_unique<CAtfxValues>()) {}

void CAtfxLocalColumn::Write(CXmlNode* parent) const {
    CXmlNode* element = parent->NewSubNode(L"lc");
    AddInt(element, L"lc_iid", id);
    AddText(element, L"iname", name);
    AddInt(element, L"independent", independent);
    AddText(element, L"sequence_representation", sequenceRepresentation);
    AddText(element, L"raw_datatype", rawDataType);
    // Find gives 0 only when the text begins with the word, so representations starting with
    // "explicit" or "external_component" get no parameters. "implicit_linear" gives -1 and gets
    // them.
    if (sequenceRepresentation.Find(L"explicit") != 0 && sequenceRepresentation.Find(L"external_component") != 0)
        AddText(element, L"generation_parameters", xml::NumberList(generationParameters));
    AddText(element, L"axistype", axisType);
    AddId(element, L"sm_iid", subMatrix);
    AddId(element, L"meq_iid", measurementQuantity);
    values->Write(element);
    AddInt(element, L"global_flag", 15);
}

}  // namespace AsamAtf
