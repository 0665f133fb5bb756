#pragma once
// XPath 1.0 selection of nodes, for the system's XML wrappers.

#include "platform/xml/PlatformXmlExport.h"
#include "platform/xml/XmlTree.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::xml {

// The nodes the expression (UTF-8) selects relative to the node, in document order; namespace
// nodes are left out. Nothing when the expression is empty or wrong, when it gives no node set,
// or when the node belongs to no document.
PLATFORMXML_EXPORT std::optional<std::vector<Node*>> Select(const Node* node, const std::string& expression);

// Names and string values (UTF-8) of variables an expression refers to as $name.
using Variables = std::vector<std::pair<std::string, std::string>>;
// As Select, with the variables bound: a value enters the expression only as a string, so no
// character of it changes what is selected. A reference to an unbound variable is a wrong
// expression.
PLATFORMXML_EXPORT std::optional<std::vector<Node*>> Select(const Node* node, const std::string& expression,
                                                            const Variables& variables);

}  // namespace platform::xml
