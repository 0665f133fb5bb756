#pragma once
// The engine's side of the XML handles: set-up once per process, and the conversions between the
// opaque handles and the engine's own types. Internal to the XML layer.

#include "platform/xml/XmlTree.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <string>

namespace platform::xml::engine {

// Initialises the parser, the style-sheet engine and their error and security settings; once.
void Init();

// Engine errors are reported through results, never printed.
void Silent(void* context, const char* format, ...);
void SilentStructured(void* context, xmlErrorPtr error);

inline xmlDocPtr In(const Doc* doc) { return reinterpret_cast<xmlDocPtr>(const_cast<Doc*>(doc)); }
inline xmlNodePtr In(const Node* node) { return reinterpret_cast<xmlNodePtr>(const_cast<Node*>(node)); }
inline xmlNsPtr In(Namespace* ns) { return reinterpret_cast<xmlNsPtr>(ns); }
inline Doc* Out(xmlDocPtr doc) { return reinterpret_cast<Doc*>(doc); }
// Attributes share the leading fields of nodes (type, name, children, parent, siblings, doc).
inline Node* Out(xmlNodePtr node) { return reinterpret_cast<Node*>(node); }
inline Node* Out(xmlAttrPtr attribute) { return reinterpret_cast<Node*>(attribute); }
inline Namespace* Out(xmlNsPtr ns) { return reinterpret_cast<Namespace*>(ns); }

inline const xmlChar* Chars(const std::string& text) { return reinterpret_cast<const xmlChar*>(text.c_str()); }
inline std::string Text(const xmlChar* text) {
    return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

}  // namespace platform::xml::engine
