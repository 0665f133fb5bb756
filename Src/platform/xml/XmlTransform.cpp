#include "platform/xml/XmlTransform.h"

#include "platform/xml/internal/Engine.h"

#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

namespace platform::xml {

using namespace engine;

TransformResult Transform(const Doc* doc, const Doc* stylesheet) {
    TransformResult result;
    Init();
    // The engine takes over the style sheet's tree, so it gets a copy.
    xmlDocPtr sheetCopy = xmlCopyDoc(In(stylesheet), 1);
    if (!sheetCopy)
        return result;
    xsltStylesheetPtr sheet = xsltParseStylesheetDoc(sheetCopy);
    if (!sheet) {
        xmlFreeDoc(sheetCopy);
        return result;
    }
    xmlDocPtr source = In(doc);
    xsltTransformContextPtr context = xsltNewTransformContext(sheet, source);
    xmlDocPtr output = nullptr;
    if (context) {
        xsltSetTransformErrorFunc(context, nullptr, Silent);
        output = xsltApplyStylesheetUser(sheet, source, nullptr, nullptr, nullptr, context);
        if (context->state != XSLT_STATE_OK && output) {
            xmlFreeDoc(output);
            output = nullptr;
        }
        xsltFreeTransformContext(context);
    }
    result.declaration = sheet->omitXmlDeclaration != 1;
    xsltFreeStylesheet(sheet);
    // Only a well-formed document (one with a document element) can take the place of another.
    if (output && !xmlDocGetRootElement(output)) {
        xmlFreeDoc(output);
        output = nullptr;
    }
    result.document.reset(Out(output));
    return result;
}

}  // namespace platform::xml
