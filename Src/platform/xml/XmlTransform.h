#pragma once
// XSLT 1.0 (with the EXSLT functions) for the system's XML wrappers. A style sheet may read
// documents, but never write files, make folders or reach the network.

#include "platform/xml/PlatformXmlExport.h"
#include "platform/xml/XmlTree.h"

namespace platform::xml {

struct TransformResult {
    DocPtr document;           // null on failure
    bool declaration = false;  // the style sheet keeps the XML declaration of its output
};

// The style sheet applied to the document. Fails (null document) when the sheet is no style
// sheet, when the transformation reports an error, and when its result has no document element.
PLATFORMXML_EXPORT TransformResult Transform(const Doc* doc, const Doc* stylesheet);

}  // namespace platform::xml
