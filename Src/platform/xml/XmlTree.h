#pragma once
// Documents and nodes of the XML engine under the system's XML wrappers: opaque handles, walking
// the tree, names, text, and building and editing the tree. Text is UTF-8 throughout.
//
// A document owns every node of its tree; a node taken out of the tree (Unlink) is the caller's
// to free (FreeNode) before its document goes. One thread at a time per document.

#include "platform/xml/PlatformXmlExport.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::xml {

// Opaque handles; only the engine knows what they point at.
struct Doc;
struct Node;
struct Namespace;

struct PLATFORMXML_EXPORT DocFree {
    void operator()(Doc* doc) const;
};
using DocPtr = std::unique_ptr<Doc, DocFree>;

enum class NodeKind {
    Element,
    Attribute,
    Text,
    CData,
    EntityReference,
    ProcessingInstruction,
    Comment,
    Document,
    DocumentFragment,
    DocumentType,  // the document's internal subset
    Other
};

// ---- Documents

// An empty document (version 1.0, no nodes); null when out of memory.
PLATFORMXML_EXPORT DocPtr NewDocument();
// A copy of the whole document; null when out of memory.
PLATFORMXML_EXPORT DocPtr CopyDocument(const Doc* doc);
// The node whose children are the document's top level (declaration excepted).
PLATFORMXML_EXPORT Node* DocumentNode(const Doc* doc);
// The document element, or null.
PLATFORMXML_EXPORT Node* RootElement(const Doc* doc);
// Makes the element the document element; a former one is unlinked and freed.
PLATFORMXML_EXPORT void SetRootElement(Doc* doc, Node* element);
PLATFORMXML_EXPORT Doc* OwnerDocument(const Node* node);
// The declaration written with the document says standalone="yes" and encoding="UTF-8".
PLATFORMXML_EXPORT void DeclareStandaloneUtf8(Doc* doc);

// ---- Walking

PLATFORMXML_EXPORT NodeKind Kind(const Node* node);
PLATFORMXML_EXPORT Node* Parent(const Node* node);
PLATFORMXML_EXPORT Node* FirstChild(const Node* node);
// The next child of the same parent; the next attribute of an attribute.
PLATFORMXML_EXPORT Node* NextSibling(const Node* node);
// An element's first attribute (namespace declarations are none); null for other nodes.
PLATFORMXML_EXPORT Node* FirstAttribute(const Node* element);

struct NamespaceDeclaration {
    std::string prefix;  // empty: the default namespace
    std::string uri;
};
// The namespaces an element declares, in document order.
PLATFORMXML_EXPORT std::vector<NamespaceDeclaration> NamespaceDeclarations(const Node* element);

// ---- Names and text

// The name as stored, without prefix: an element's or attribute's local name, an instruction's
// target, an entity reference's entity; engine-given names (such as "text") for the other kinds.
PLATFORMXML_EXPORT std::string LocalName(const Node* node);
// Elements and attributes with the prefix of their namespace ("p:name"); else the local name.
PLATFORMXML_EXPORT std::string QualifiedName(const Node* node);
// The DOM's name: the qualified name of elements and attributes, the name of instructions,
// entity references and the internal subset, "#text", "#cdata-section", "#comment",
// "#document", "#document-fragment"; empty for any other kind.
PLATFORMXML_EXPORT std::string DomName(const Node* node);
// The text of an element's or document's descendants, an attribute's value, the text of text,
// sections, comments and instructions, an entity reference's replacement text.
PLATFORMXML_EXPORT std::string TextContent(const Node* node);
// The line of the text the document was read from on which the node's start tag ends (an
// element's; other nodes where they begin); 0 when that is not known (a node made here, or a
// line beyond those the engine counts).
PLATFORMXML_EXPORT long LineNumber(const Node* node);
// A text node of nothing but white space.
PLATFORMXML_EXPORT bool IsBlankText(const Node* node);
// A name (with at most one prefix) that elements, attributes and instructions may carry.
PLATFORMXML_EXPORT bool IsQualifiedName(const std::string& name);

// ---- Building (new nodes belong to the document but stand outside the tree until added)

PLATFORMXML_EXPORT Node* NewElement(Doc* doc, const std::string& name, Namespace* ns = nullptr);
PLATFORMXML_EXPORT Node* NewText(Doc* doc, const std::string& text);
PLATFORMXML_EXPORT Node* NewComment(Doc* doc, const std::string& text);
PLATFORMXML_EXPORT Node* NewCData(Doc* doc, const std::string& text);
PLATFORMXML_EXPORT Node* NewProcessingInstruction(Doc* doc, const std::string& target, const std::string& data);
// A last attribute of the element, added even when one of that name exists.
PLATFORMXML_EXPORT Node* NewAttribute(Node* element, const std::string& name, const std::string& value);
// Declares the namespace (without prefix) on the element, for it and its descendants to use.
PLATFORMXML_EXPORT Namespace* DeclareNamespace(Node* element, const std::string& uri);
PLATFORMXML_EXPORT void SetNamespace(Node* node, Namespace* ns);

// ---- Editing

// Adds the node as the parent's last child and returns it; a text node that follows a text
// node is merged into it (and freed), and that one is returned.
PLATFORMXML_EXPORT Node* AppendChild(Node* parent, Node* child);
// Adds the node just before or just after the sibling; text merges as in AppendChild.
PLATFORMXML_EXPORT Node* InsertBefore(Node* sibling, Node* node);
PLATFORMXML_EXPORT Node* InsertAfter(Node* sibling, Node* node);
// A text node of its own as the last child of an element or attribute: the text is taken
// literally, never parsed for references. Null for other nodes.
PLATFORMXML_EXPORT Node* AppendText(Node* parent, const std::string& text);
// Adds literal text to the node's content.
PLATFORMXML_EXPORT void AddContent(Node* node, const std::string& text);
// Replaces the text of a text, section, comment or instruction node.
PLATFORMXML_EXPORT void SetText(Node* node, const std::string& text);
PLATFORMXML_EXPORT void Unlink(Node* node);
// Frees an unlinked node with its subtree.
PLATFORMXML_EXPORT void FreeNode(Node* node);

}  // namespace platform::xml
