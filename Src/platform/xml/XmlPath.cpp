/*
 * Evaluates an XPath expression against a node and returns the matches as opaque handles. The call
 * without variables passes an empty list to the other, which builds a context for this one
 * evaluation and frees it on every path. The handles point into the document's own tree, so they
 * last only as long as their nodes.
 */
#include "platform/xml/XmlPath.h"

#include "platform/xml/internal/Engine.h"

#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

namespace platform::xml {

using namespace engine;

std::optional<std::vector<Node*>> Select(const Node* node, const std::string& expression) {
    return Select(node, expression, {});
}

std::optional<std::vector<Node*>> Select(const Node* node, const std::string& expression, const Variables& variables) {
    xmlNodePtr context = In(node);
    if (expression.empty() || !context->doc)
        return std::nullopt;
    xmlXPathContextPtr xpath = xmlXPathNewContext(context->doc);
    if (!xpath)
        return std::nullopt;
    xpath->error = SilentStructured;
    xpath->node = context;
    for (const auto& [name, value] : variables) {
        // The context owns a registered value.
        if (xmlXPathRegisterVariable(xpath, Chars(name), xmlXPathNewString(Chars(value))) != 0) {
            xmlXPathFreeContext(xpath);
            return std::nullopt;
        }
    }
    xmlXPathObjectPtr found = xmlXPathEvalExpression(Chars(expression), xpath);
    std::optional<std::vector<Node*>> result;
    // A number, string or boolean, as from count(b), gives nullopt; a node set without matches
    // gives an empty vector. nodesetval can be null for an empty set, hence the check in the loop.
    if (found && found->type == XPATH_NODESET) {
        result.emplace();
        for (int i = 0; found->nodesetval && i < found->nodesetval->nodeNr; ++i) {
            xmlNodePtr match = found->nodesetval->nodeTab[i];
            // Namespace nodes are copies that the result owns.
            if (match->type != XML_NAMESPACE_DECL)
                result->push_back(Out(match));
        }
    }
    xmlXPathFreeObject(found);
    xmlXPathFreeContext(xpath);
    return result;
}

}  // namespace platform::xml
