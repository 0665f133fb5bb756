/*
 * Implements the opaque handles on libxml2's own tree. In and Out only cast, so a handle is the
 * engine's pointer itself and is valid just while that object lives. Readers copy names and text
 * into strings, builders that take a document return unlinked nodes, and the editing calls link
 * them in. The document's deleter does not reach a node that is still unlinked.
 */
#include "platform/xml/XmlTree.h"

#include "platform/xml/internal/Engine.h"

namespace platform::xml {

using namespace engine;

void DocFree::operator()(Doc* doc) const { xmlFreeDoc(In(doc)); }

// ---- Documents

DocPtr NewDocument() {
    Init();
    return DocPtr(Out(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"))));
}

DocPtr CopyDocument(const Doc* doc) { return DocPtr(Out(xmlCopyDoc(In(doc), 1))); }

Node* DocumentNode(const Doc* doc) { return Out(reinterpret_cast<xmlNodePtr>(In(doc))); }

Node* RootElement(const Doc* doc) { return doc ? Out(xmlDocGetRootElement(In(doc))) : nullptr; }

void SetRootElement(Doc* doc, Node* element) {
    // The old root comes back unlinked and owned by nobody, so it is freed with its subtree;
    // handles into it become invalid.
    if (xmlNodePtr former = xmlDocSetRootElement(In(doc), In(element)))
        xmlFreeNode(former);
}

Doc* OwnerDocument(const Node* node) { return Out(In(node)->doc); }

void DeclareStandaloneUtf8(Doc* doc) {
    xmlDocPtr d = In(doc);
    d->standalone = 1;
    xmlFree(const_cast<xmlChar*>(d->encoding));
    d->encoding = xmlStrdup(reinterpret_cast<const xmlChar*>("UTF-8"));
}

// ---- Walking

NodeKind Kind(const Node* node) {
    switch (In(node)->type) {
    case XML_ELEMENT_NODE: return NodeKind::Element;
    case XML_ATTRIBUTE_NODE: return NodeKind::Attribute;
    case XML_TEXT_NODE: return NodeKind::Text;
    case XML_CDATA_SECTION_NODE: return NodeKind::CData;
    case XML_ENTITY_REF_NODE: return NodeKind::EntityReference;
    case XML_PI_NODE: return NodeKind::ProcessingInstruction;
    case XML_COMMENT_NODE: return NodeKind::Comment;
    case XML_DOCUMENT_NODE: return NodeKind::Document;
    case XML_DOCUMENT_FRAG_NODE: return NodeKind::DocumentFragment;
    case XML_DTD_NODE: return NodeKind::DocumentType;
    default: return NodeKind::Other;
    }
}

Node* Parent(const Node* node) { return Out(In(node)->parent); }

// For a reference to a declared entity, libxml2 stores the entity's declaration here. Its Kind is
// Other, and a walk that descends into it leaves the element tree.
Node* FirstChild(const Node* node) { return Out(In(node)->children); }

Node* NextSibling(const Node* node) { return Out(In(node)->next); }

Node* FirstAttribute(const Node* element) {
    xmlNodePtr n = In(element);
    // Only elements have this field: an attribute or document handle points to a different struct,
    // so the type is checked first.
    return n->type == XML_ELEMENT_NODE ? Out(n->properties) : nullptr;
}

std::vector<NamespaceDeclaration> NamespaceDeclarations(const Node* element) {
    std::vector<NamespaceDeclaration> result;
    xmlNodePtr n = In(element);
    if (n->type != XML_ELEMENT_NODE)
        return result;
    for (xmlNsPtr ns = n->nsDef; ns; ns = ns->next)
        result.push_back({Text(ns->prefix), Text(ns->href)});
    return result;
}

// ---- Names and text

std::string LocalName(const Node* node) { return Text(In(node)->name); }

std::string QualifiedName(const Node* node) {
    xmlNodePtr n = In(node);
    std::string name = Text(n->name);
    // ns is read for these two kinds only, because in other structs behind a handle, such as
    // xmlDoc, that position holds something else. An element b gives "p:b" under prefix p and "b"
    // in a default namespace.
    bool named = n->type == XML_ELEMENT_NODE || n->type == XML_ATTRIBUTE_NODE;
    if (named && n->ns && n->ns->prefix)
        return Text(n->ns->prefix) + ":" + name;
    return name;
}

std::string DomName(const Node* node) {
    switch (Kind(node)) {
    case NodeKind::Element:
    case NodeKind::Attribute: return QualifiedName(node);
    case NodeKind::ProcessingInstruction:
    case NodeKind::EntityReference:
    case NodeKind::DocumentType: return LocalName(node);
    case NodeKind::Text: return "#text";
    case NodeKind::CData: return "#cdata-section";
    case NodeKind::Comment: return "#comment";
    case NodeKind::Document: return "#document";
    case NodeKind::DocumentFragment: return "#document-fragment";
    case NodeKind::Other: break;
    }
    return std::string();
}

std::string TextContent(const Node* node) {
    xmlChar* content = xmlNodeGetContent(In(node));
    std::string text = Text(content);
    xmlFree(content);
    return text;
}

long LineNumber(const Node* node) {
    // Without XML_PARSE_BIG_LINES the engine stops counting at 65535.
    const long line = xmlGetLineNo(In(node));
    return line > 0 && line < 65535 ? line : 0;
}

bool IsBlankText(const Node* node) { return xmlIsBlankNode(In(node)) != 0; }

// xmlValidateQName returns 0 for a valid name, and the 0 passed to it forbids surrounding spaces:
// "p:b" passes, " b" and "p:q:b" do not.
bool IsQualifiedName(const std::string& name) { return !name.empty() && xmlValidateQName(Chars(name), 0) == 0; }

// ---- Building

Node* NewElement(Doc* doc, const std::string& name, Namespace* ns) {
    return Out(xmlNewDocNode(In(doc), In(ns), Chars(name), nullptr));
}

Node* NewText(Doc* doc, const std::string& text) { return Out(xmlNewDocText(In(doc), Chars(text))); }

Node* NewComment(Doc* doc, const std::string& text) { return Out(xmlNewDocComment(In(doc), Chars(text))); }

Node* NewCData(Doc* doc, const std::string& text) {
    return Out(xmlNewCDataBlock(In(doc), Chars(text), static_cast<int>(text.size())));
}

Node* NewProcessingInstruction(Doc* doc, const std::string& target, const std::string& data) {
    return Out(xmlNewDocPI(In(doc), Chars(target), Chars(data)));
}

Node* NewAttribute(Node* element, const std::string& name, const std::string& value) {
    return Out(xmlNewProp(In(element), Chars(name), Chars(value)));
}

Namespace* DeclareNamespace(Node* element, const std::string& uri) {
    // The null prefix makes this a default namespace. The result is null when the element already
    // declares one. The element itself does not join the namespace until SetNamespace is called.
    return Out(xmlNewNs(In(element), Chars(uri), nullptr));
}

void SetNamespace(Node* node, Namespace* ns) { xmlSetNs(In(node), In(ns)); }

// ---- Editing

Node* AppendChild(Node* parent, Node* child) { return Out(xmlAddChild(In(parent), In(child))); }

Node* InsertBefore(Node* sibling, Node* node) { return Out(xmlAddPrevSibling(In(sibling), In(node))); }

Node* InsertAfter(Node* sibling, Node* node) { return Out(xmlAddNextSibling(In(sibling), In(node))); }

Node* AppendText(Node* parent, const std::string& text) {
    xmlNodePtr p = In(parent);
    if (p->type != XML_ELEMENT_NODE && p->type != XML_ATTRIBUTE_NODE)
        return nullptr;
    xmlNodePtr child = xmlNewDocText(p->doc, Chars(text));
    if (!child)
        return nullptr;
    // Linked by hand: the engine's own append would merge it into a text before it.
    child->parent = p;
    // The links must agree in both directions: prev here, then next of the former last child, or
    // children if the parent was empty. Updating last afterwards lets another call append behind
    // this node.
    child->prev = p->last;
    if (p->last)
        p->last->next = child;
    else
        p->children = child;
    p->last = child;
    return Out(child);
}

void AddContent(Node* node, const std::string& text) { xmlNodeAddContent(In(node), Chars(text)); }

// On an element or attribute xmlNodeSetContent would parse the string for entity references,
// turning "&lt;" into "<"; text, section, comment and instruction nodes store it as given.
void SetText(Node* node, const std::string& text) { xmlNodeSetContent(In(node), Chars(text)); }

void Unlink(Node* node) { xmlUnlinkNode(In(node)); }

// xmlFreeNode does not unlink: freeing a node still in the tree would leave its parent and
// siblings with dangling pointers.
void FreeNode(Node* node) { xmlFreeNode(In(node)); }

}  // namespace platform::xml
