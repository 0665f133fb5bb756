#pragma once
// XML text into documents and documents back into text, for the system's XML wrappers.
//
// Parsing is safe for text from outside: nothing is fetched from the network, no document type
// definition is loaded, and entities are not substituted (a reference stays a node of its own,
// and an external entity is never read). The engine prints nothing; the reason for a failure is
// given in the result.

#include "platform/xml/PlatformXmlExport.h"
#include "platform/xml/XmlTree.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform::xml {

struct ParseError {
    std::string message;  // the parser's reason, without the line break that ends it
    int line = 0;         // where it stopped, from 1; 0 when unknown
    int column = 0;
};

struct ParseResult {
    DocPtr document;                  // null on failure
    bool declaration = false;         // the text begins with an XML declaration
    bool outOfMemory = false;         // no parser could be made
    std::optional<ParseError> error;  // on failure, when the parser gave a reason
};

// A file (path in UTF-8), in the encoding its declaration or byte-order mark gives.
PLATFORMXML_EXPORT ParseResult ParseFile(const std::string& path);
// Text in UTF-8, whatever encoding its declaration names.
PLATFORMXML_EXPORT ParseResult ParseText(std::string_view text);

// The document as UTF-8 text with its declaration, unindented; nothing when out of memory.
PLATFORMXML_EXPORT std::optional<std::string> Serialize(const Doc* doc);
// The same text written safely in the file's place (path in UTF-8); false when it cannot be
// written, with the reason in GetLastError.
PLATFORMXML_EXPORT bool SaveFile(const Doc* doc, const std::string& path);

}  // namespace platform::xml
