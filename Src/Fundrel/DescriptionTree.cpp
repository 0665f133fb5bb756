#include "Fundrel/DescriptionTree.h"

#include "platform/core/CLocale.h"
#include "platform/core/CodePage.h"

#include <libexslt/exslt.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>
#include <libxml/xpath.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <clocale>
#include <cstdio>
#include <cwchar>
#include <locale.h>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// ---- Engine set-up and text conversion ------------------------------------------------------

void Silent(void*, const char*, ...) {}
void SilentStructured(void*, xmlErrorPtr) {}

void InitEngine() {
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        exsltRegisterAll();
        // Errors are reported through results and traces, never printed by the engine.
        xsltSetGenericErrorFunc(nullptr, Silent);
        // A style sheet may read documents but never write files or reach the network.
        xsltSecurityPrefsPtr prefs = xsltNewSecurityPrefs();
        xsltSetSecurityPrefs(prefs, XSLT_SECPREF_WRITE_FILE, xsltSecurityForbid);
        xsltSetSecurityPrefs(prefs, XSLT_SECPREF_CREATE_DIRECTORY, xsltSecurityForbid);
        xsltSetSecurityPrefs(prefs, XSLT_SECPREF_WRITE_NETWORK, xsltSecurityForbid);
        xsltSetSecurityPrefs(prefs, XSLT_SECPREF_READ_NETWORK, xsltSecurityForbid);
        xsltSetDefaultSecurityPrefs(prefs);
    });
}

std::string Utf8(const wchar_t* text) { return text ? platform::WideToUtf8(text) : std::string(); }

std::string Utf8(const _bstr_t& text) { return Utf8(static_cast<const wchar_t*>(text)); }

const xmlChar* X(const std::string& text) { return reinterpret_cast<const xmlChar*>(text.c_str()); }

std::wstring Wide(const xmlChar* text) {
    return text ? platform::Utf8ToWide(reinterpret_cast<const char*>(text)) : std::wstring();
}

// A string the engine allocated, freed with it.
struct EngineText {
    xmlChar* text;
    explicit EngineText(xmlChar* t) : text(t) {}
    EngineText(const EngineText&) = delete;
    EngineText& operator=(const EngineText&) = delete;
    ~EngineText() { xmlFree(text); }
};

bool IsName(const std::string& name) { return !name.empty() && xmlValidateQName(X(name), 0) == 0; }

// The DOM's name of a node: elements, attributes and instructions by their own (qualified)
// name, the other kinds by the fixed names the DOM gives them.
std::wstring DomName(xmlNodePtr node) {
    switch (node->type) {
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE: {
        std::wstring name = Wide(node->name);
        if (node->ns && node->ns->prefix)
            return Wide(node->ns->prefix) + L":" + name;
        return name;
    }
    case XML_PI_NODE:
    case XML_ENTITY_REF_NODE: return Wide(node->name);
    case XML_TEXT_NODE: return L"#text";
    case XML_CDATA_SECTION_NODE: return L"#cdata-section";
    case XML_COMMENT_NODE: return L"#comment";
    case XML_DOCUMENT_NODE: return L"#document";
    case XML_DOCUMENT_FRAG_NODE: return L"#document-fragment";
    case XML_DTD_NODE: return Wide(node->name);
    default: return std::wstring();
    }
}

bool IsTextLike(xmlNodePtr node) {
    return node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE || node->type == XML_ENTITY_REF_NODE;
}

}  // namespace

// ---- The engine document ------------------------------------------------------------------------

namespace {

// One engine document with what the DOM gives that the engine lacks: the XML declaration as a
// leading instruction, and nodes that stay valid after they are removed from the tree while
// handles still refer to them.
class EngineDoc {
public:
    EngineDoc(xmlDocPtr doc, bool declaration) : m_doc(doc), m_declaration(declaration) {}
    EngineDoc(const EngineDoc&) = delete;
    EngineDoc& operator=(const EngineDoc&) = delete;
    ~EngineDoc() {
        // Removed nodes still point at the document's dictionary: free them first.
        for (xmlNodePtr node : m_removed)
            xmlFreeNode(node);
        xmlFreeDoc(m_doc);
    }

    xmlDocPtr Doc() const { return m_doc; }
    bool HasDeclaration() const { return m_declaration; }
    void SetDeclaration(bool declaration) { m_declaration = declaration; }

    void AddRef(xmlNodePtr node) { ++m_refs[node]; }
    void Release(xmlNodePtr node) {
        auto it = m_refs.find(node);
        if (it != m_refs.end() && --it->second == 0)
            m_refs.erase(it);
    }

    // Takes a node (with its subtree) out of the tree. A subtree that a handle still refers to
    // is kept until the document goes; any other is freed at once.
    void Remove(xmlNodePtr node) {
        xmlUnlinkNode(node);
        if (Referenced(node))
            m_removed.push_back(node);
        else
            xmlFreeNode(node);
    }

private:
    bool Referenced(xmlNodePtr subtree) const {
        for (const auto& entry : m_refs)
            for (xmlNodePtr n = entry.first; n; n = n->parent)
                if (n == subtree)
                    return true;
        return false;
    }

    xmlDocPtr m_doc;
    bool m_declaration;
    std::unordered_map<xmlNodePtr, int> m_refs;
    std::vector<xmlNodePtr> m_removed;
};

using EnginePtr = std::shared_ptr<EngineDoc>;

// A counted reference to a node: keeps its document alive and the node valid.
class NodeRef {
public:
    NodeRef() = default;
    NodeRef(EnginePtr engine, xmlNodePtr node) : m_engine(node ? std::move(engine) : nullptr), m_node(node) {
        if (m_node)
            m_engine->AddRef(m_node);
    }
    NodeRef(const NodeRef& other) : NodeRef(other.m_engine, other.m_node) {}
    NodeRef& operator=(const NodeRef& other) {
        NodeRef copy(other);
        std::swap(m_engine, copy.m_engine);
        std::swap(m_node, copy.m_node);
        return *this;
    }
    ~NodeRef() {
        if (m_node)
            m_engine->Release(m_node);
    }

    xmlNodePtr get() const { return m_node; }
    const EnginePtr& engine() const { return m_engine; }
    explicit operator bool() const { return m_node != nullptr; }

private:
    EnginePtr m_engine;
    xmlNodePtr m_node = nullptr;
};

// XPath 1.0 selection relative to a node; an expression the engine rejects selects nothing.
std::vector<xmlNodePtr> SelectNodes(xmlNodePtr node, const _bstr_t& path) {
    std::vector<xmlNodePtr> result;
    std::string expression = Utf8(path);
    if (expression.empty() || !node->doc)
        return result;
    xmlXPathContextPtr context = xmlXPathNewContext(node->doc);
    if (!context)
        return result;
    context->error = SilentStructured;
    context->node = node;
    xmlXPathObjectPtr found = xmlXPathEvalExpression(X(expression), context);
    if (found && found->type == XPATH_NODESET && found->nodesetval) {
        for (int i = 0; i < found->nodesetval->nodeNr; ++i) {
            xmlNodePtr match = found->nodesetval->nodeTab[i];
            // Namespace nodes are copies owned by the result; the DOM does not select them.
            if (match->type != XML_NAMESPACE_DECL)
                result.push_back(match);
        }
    }
    xmlXPathFreeObject(found);
    xmlXPathFreeContext(context);
    return result;
}

xmlNodePtr SelectSingleNode(xmlNodePtr node, const _bstr_t& path) {
    if (!node)
        return nullptr;
    std::vector<xmlNodePtr> matches = SelectNodes(node, path);
    return matches.empty() ? nullptr : matches.front();
}

xmlAttrPtr FindAttribute(xmlNodePtr element, const std::wstring& name) {
    for (xmlAttrPtr attribute = element->properties; attribute; attribute = attribute->next)
        if (DomName(reinterpret_cast<xmlNodePtr>(attribute)) == name)
            return attribute;
    return nullptr;
}

// The typed value: the text of an element's descendants, an attribute's value, an
// instruction's data, a text's or a comment's text.
_variant_t TypedValue(xmlNodePtr node) {
    switch (node->type) {
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE: return _variant_t(Wide(node->content).c_str());
    default: {
        EngineText text(xmlNodeGetContent(node));
        return _variant_t(Wide(text.text).c_str());
    }
    }
}

void SetTypedValue(EngineDoc& engine, xmlNodePtr node, const _bstr_t& value) {
    std::string text = Utf8(value);
    switch (node->type) {
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE: xmlNodeSetContent(node, X(text)); return;
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE: break;
    default: return;
    }
    while (node->children)
        engine.Remove(node->children);
    if (text.empty())
        return;
    // A text node of its own: the content is taken literally, never parsed for entities.
    xmlNodePtr child = xmlNewDocText(node->doc, X(text));
    if (!child)
        return;
    if (node->type == XML_ELEMENT_NODE) {
        xmlAddChild(node, child);
        return;
    }
    node->children = node->last = child;
    child->parent = node;
}

std::string Indentation(int depth) { return "\n" + std::string(static_cast<size_t>(depth) * 2, ' '); }

// Puts each child of an element with element content on its own line, indented by depth. The
// white space it held before is dropped; mixed and text content stays as it is.
void Indent(EngineDoc& engine, xmlNodePtr element, int depth) {
    bool text = false;
    bool other = false;
    for (xmlNodePtr child = element->children; child; child = child->next) {
        if (child->type == XML_TEXT_NODE)
            text = text || !xmlIsBlankNode(child);
        else if (IsTextLike(child))
            text = true;
        else
            other = true;
    }
    if (text || !other)
        return;
    for (xmlNodePtr child = element->children; child;) {
        xmlNodePtr next = child->next;
        if (child->type == XML_TEXT_NODE)
            engine.Remove(child);
        child = next;
    }
    for (xmlNodePtr child = element->children; child; child = child->next) {
        xmlAddPrevSibling(child, xmlNewDocText(element->doc, X(Indentation(depth + 1))));
        if (child->type == XML_ELEMENT_NODE)
            Indent(engine, child, depth + 1);
    }
    xmlAddChild(element, xmlNewDocText(element->doc, X(Indentation(depth))));
}

}  // namespace

// ---- Representations ------------------------------------------------------------------------

struct xmldoc::xmldRep {
    explicit xmldRep(const _bstr_t& rootname);
    xmldRep(const xmldRep& other);
    xmldRep& operator=(const xmldRep&) = delete;

    long createDoc();
    long createAncientDoc();
    long createHead();
    long createRoot(const _bstr_t& name);
    long AddProcessingInstruction(const _bstr_t& target, const _bstr_t& data);
    bool Transform(const EngineDoc* stylesheet);

    EnginePtr document;
    std::string parseError;  // the reason of the last failed load
};

struct xmlnode::xmlnRep {
    NodeRef node;
    std::vector<NodeRef> list;
    bool listed = false;
    size_t cursor = 0;
    NodeRef attributes;  // the element whose attribute map was fetched
    std::shared_ptr<xmlnRep> parent;
    xmldoc* doc = nullptr;
    _bstr_t name;

    void generate();
    xmlNodePtr createNode(const _bstr_t& childName);
    void dismiss();
    bool erase();
    bool eraseNode(const _bstr_t& childName);
    bool modify();
    void reassignSuperNodes();
    void reset_list();
    xmlNodePtr next_node();
    xmlNodePtr get_attibutes();

    void SetNode(const EnginePtr& engine, xmlNodePtr n) { node = NodeRef(engine, n); }
};

// ---- xmldRep ------------------------------------------------------------------------------------

xmldoc::xmldRep::xmldRep(const _bstr_t& rootname) {
    InitEngine();
    if (createDoc() < 0) {
        TRACE(L"Warning (xmldRep): MSXML.dll Version < 4.0? Trying ancient version\n");
        if (createAncientDoc() < 0) {
            TRACE(L"xmldRep: Couldn't create XMLDOMDoc.\nMSXML.dll version < 2.0?\n");
            return;
        }
    }
    long status = createHead();
    if (status >= 0 && rootname.length() != 0)
        status = createRoot(rootname);
    if (status < 0)
        document.reset();
}

xmldoc::xmldRep::xmldRep(const xmldRep& other) {
    if (!other.document)
        return;
    xmlDocPtr copy = xmlCopyDoc(other.document->Doc(), 1);
    if (!copy) {
        TRACE(L"xmldRep: Couldn't create XMLDOMDoc.\nMSXML.dll version < 4.0?\n");
        return;
    }
    document = std::make_shared<EngineDoc>(copy, other.document->HasDeclaration());
}

long xmldoc::xmldRep::createDoc() {
    xmlDocPtr doc = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
    if (!doc)
        return E_OUTOFMEMORY;
    document = std::make_shared<EngineDoc>(doc, false);
    return S_OK;
}

long xmldoc::xmldRep::createAncientDoc() {
    // There is only one engine: a second attempt with the same one.
    return createDoc();
}

long xmldoc::xmldRep::createHead() {
    if (!document)
        return E_FAIL;
    // The declaration <?xml version='1.0'?> leads the document.
    document->SetDeclaration(true);
    return S_OK;
}

long xmldoc::xmldRep::createRoot(const _bstr_t& name) {
    std::string text = Utf8(name);
    if (!document || !IsName(text))
        return E_FAIL;
    xmlNodePtr root = xmlNewDocNode(document->Doc(), nullptr, X(text), nullptr);
    if (!root)
        return E_OUTOFMEMORY;
    xmlDocSetRootElement(document->Doc(), root);
    return S_OK;
}

long xmldoc::xmldRep::AddProcessingInstruction(const _bstr_t& target, const _bstr_t& data) {
    if (!document)
        return E_FAIL;
    std::string name = Utf8(target);
    // "xml" is reserved for the declaration.
    if (!IsName(name) || xmlStrcasecmp(X(name), reinterpret_cast<const xmlChar*>("xml")) == 0)
        return E_FAIL;
    xmlDocPtr doc = document->Doc();
    xmlNodePtr instruction = xmlNewDocPI(doc, X(name), X(Utf8(data)));
    if (!instruction)
        return E_OUTOFMEMORY;
    // Directly after the first instruction (normally the declaration), else last.
    xmlNodePtr first = nullptr;
    if (document->HasDeclaration()) {
        first = doc->children;
        if (first) {
            xmlAddPrevSibling(first, instruction);
            return S_OK;
        }
    } else {
        for (xmlNodePtr child = doc->children; child && !first; child = child->next)
            if (child->type == XML_PI_NODE)
                first = child;
        if (first && first->next) {
            xmlAddNextSibling(first, instruction);
            return S_OK;
        }
    }
    xmlAddChild(reinterpret_cast<xmlNodePtr>(doc), instruction);
    return S_OK;
}

bool xmldoc::xmldRep::Transform(const EngineDoc* stylesheet) {
    if (!document || !stylesheet)
        return false;
    // The engine takes over the style sheet's tree, so it gets a copy.
    xmlDocPtr sheetCopy = xmlCopyDoc(stylesheet->Doc(), 1);
    if (!sheetCopy)
        return false;
    xsltStylesheetPtr sheet = xsltParseStylesheetDoc(sheetCopy);
    if (!sheet) {
        xmlFreeDoc(sheetCopy);
        return false;
    }
    xsltTransformContextPtr context = xsltNewTransformContext(sheet, document->Doc());
    xmlDocPtr result = nullptr;
    if (context) {
        xsltSetTransformErrorFunc(context, nullptr, Silent);
        result = xsltApplyStylesheetUser(sheet, document->Doc(), nullptr, nullptr, nullptr, context);
        if (context->state != XSLT_STATE_OK && result) {
            xmlFreeDoc(result);
            result = nullptr;
        }
        xsltFreeTransformContext(context);
    }
    bool declaration = sheet->omitXmlDeclaration != 1;
    xsltFreeStylesheet(sheet);
    // Only a well-formed document (one with a document element) can take the place of this one.
    if (result && !xmlDocGetRootElement(result)) {
        xmlFreeDoc(result);
        result = nullptr;
    }
    if (!result)
        return false;
    document = std::make_shared<EngineDoc>(result, declaration);
    return true;
}

// ---- xmlnRep ------------------------------------------------------------------------------------

void xmlnode::xmlnRep::generate() {
    if (node || !parent)
        return;
    parent->generate();
    if (!parent->node)
        return;
    xmlNodePtr created = parent->createNode(name);
    if (created)
        SetNode(parent->node.engine(), created);
}

xmlNodePtr xmlnode::xmlnRep::createNode(const _bstr_t& childName) {
    xmlNodePtr owner = node.get();
    std::string text = Utf8(childName);
    if (!owner || owner->type != XML_ELEMENT_NODE || !IsName(text))
        return nullptr;
    xmlNodePtr child = xmlNewDocNode(owner->doc, nullptr, X(text), nullptr);
    return child ? xmlAddChild(owner, child) : nullptr;
}

void xmlnode::xmlnRep::dismiss() {
    attributes = NodeRef();
    reset_list();
    node = NodeRef();
}

bool xmlnode::xmlnRep::erase() {
    xmlNodePtr n = node.get();
    // Attributes are no children: removing one as a child fails, as in the DOM.
    if (!n || !parent || !parent->node || n->type == XML_ATTRIBUTE_NODE || n->parent != parent->node.get())
        return false;
    node.engine()->Remove(n);
    return true;
}

bool xmlnode::xmlnRep::eraseNode(const _bstr_t& childName) {
    xmlNodePtr n = node.get();
    if (!n || n->type == XML_ATTRIBUTE_NODE || !n->children)
        return false;
    std::wstring wanted(childName.GetBSTR() ? childName.GetBSTR() : L"", childName.length());
    bool removed = false;
    for (xmlNodePtr child = n->children; child;) {
        xmlNodePtr next = child->next;
        if (DomName(child) == wanted) {
            node.engine()->Remove(child);
            removed = true;
        }
        child = next;
    }
    return removed;
}

bool xmlnode::xmlnRep::modify() {
    bool separated = doc ? doc->modify() : false;
    if (separated)
        reassignSuperNodes();
    generate();
    return separated;
}

void xmlnode::xmlnRep::reassignSuperNodes() {
    dismiss();
    if (parent) {
        parent->reassignSuperNodes();
        if (parent->node)
            SetNode(parent->node.engine(), SelectSingleNode(parent->node.get(), name));
        return;
    }
    if (doc && doc->rep && doc->rep->document) {
        const EnginePtr& engine = doc->rep->document;
        SetNode(engine, xmlDocGetRootElement(engine->Doc()));
    }
}

void xmlnode::xmlnRep::reset_list() {
    list.clear();
    listed = false;
    cursor = 0;
}

xmlNodePtr xmlnode::xmlnRep::next_node() {
    if (!listed)
        return nullptr;
    if (cursor >= list.size()) {
        reset_list();
        return nullptr;
    }
    return list[cursor++].get();
}

xmlNodePtr xmlnode::xmlnRep::get_attibutes() {
    if (!attributes && node && node.get()->type == XML_ELEMENT_NODE)
        attributes = node;
    return attributes.get();
}

// ---- xmlnode ------------------------------------------------------------------------------------

namespace {

std::shared_ptr<xmlnode::xmlnRep> MakeRep(const EnginePtr& engine, xmlNodePtr node,
                                          std::shared_ptr<xmlnode::xmlnRep> parent, xmldoc* doc, const _bstr_t& name) {
    auto rep = std::make_shared<xmlnode::xmlnRep>();
    rep->SetNode(engine, node);
    rep->parent = std::move(parent);
    rep->doc = doc;
    rep->name = name;
    return rep;
}

_bstr_t NameOf(xmlNodePtr node) { return _bstr_t(DomName(node).c_str()); }

}  // namespace

xmlnode::xmlnode(std::shared_ptr<xmlnRep> r) : rep(std::move(r)) {}

xmlnode::xmlnode(IXMLDOMNode* node, xmlnode* parent, xmldoc* doc, const _bstr_t& name) {
    // Engine nodes reach here only from within this file, where they belong to the parent's
    // or the document's engine.
    EnginePtr engine;
    if (parent && parent->rep->node)
        engine = parent->rep->node.engine();
    else if (doc && doc->rep)
        engine = doc->rep->document;
    xmlNodePtr n = engine ? reinterpret_cast<xmlNodePtr>(node) : nullptr;
    rep = MakeRep(engine, n, parent ? parent->rep : nullptr, doc, name);
}

xmlnode::xmlnode(const xmlnode& other) = default;
xmlnode& xmlnode::operator=(const xmlnode& other) = default;
xmlnode::~xmlnode() = default;

xmlnode xmlnode::operator[](const _bstr_t& path) {
    xmlNodePtr found = SelectSingleNode(rep->node.get(), path);
    return xmlnode(MakeRep(rep->node.engine(), found, rep, rep->doc, path));
}

xmlnode xmlnode::operator[](const wchar_t* path) { return (*this)[_bstr_t(path)]; }

const xmlnode xmlnode::operator[](const _bstr_t& path) const {
    xmlNodePtr found = SelectSingleNode(rep->node.get(), path);
    return xmlnode(MakeRep(rep->node.engine(), found, nullptr, nullptr, path));
}

const xmlnode xmlnode::operator[](const wchar_t* path) const { return (*this)[_bstr_t(path)]; }

bool xmlnode::operator!() const { return !rep->node; }

void xmlnode::Find(const _bstr_t& path) const {
    rep->reset_list();
    if (!rep->node)
        return;
    std::string expression = Utf8(path);
    xmlXPathContextPtr context = xmlXPathNewContext(rep->node.get()->doc);
    if (!context)
        return;
    context->error = SilentStructured;
    context->node = rep->node.get();
    xmlXPathObjectPtr found = expression.empty() ? nullptr : xmlXPathEvalExpression(X(expression), context);
    // A failed selection (or one that gives no node set) leaves no list.
    if (found && found->type == XPATH_NODESET) {
        rep->listed = true;
        for (int i = 0; found->nodesetval && i < found->nodesetval->nodeNr; ++i) {
            xmlNodePtr match = found->nodesetval->nodeTab[i];
            if (match->type != XML_NAMESPACE_DECL)
                rep->list.emplace_back(rep->node.engine(), match);
        }
    }
    xmlXPathFreeObject(found);
    xmlXPathFreeContext(context);
}

void xmlnode::List() const {
    rep->reset_list();
    xmlNodePtr n = rep->node.get();
    if (!n)
        return;
    rep->listed = true;
    // Element, attribute and document nodes have children; the other kinds an empty list.
    if (n->type != XML_ELEMENT_NODE && n->type != XML_ATTRIBUTE_NODE && n->type != XML_DOCUMENT_NODE)
        return;
    for (xmlNodePtr child = n->children; child; child = child->next)
        rep->list.emplace_back(rep->node.engine(), child);
}

long xmlnode::ListLength() const { return rep->listed ? static_cast<long>(rep->list.size()) : 0; }

void xmlnode::ResetListIterator() const {
    if (rep->listed)
        rep->cursor = 0;
}

xmlnode xmlnode::operator++(int) {
    EnginePtr engine = rep->node.engine();
    xmlNodePtr next = rep->next_node();
    if (!next)
        return xmlnode();
    return xmlnode(MakeRep(engine, next, rep, rep->doc, NameOf(next)));
}

const xmlnode xmlnode::operator++(int) const {
    EnginePtr engine = rep->node.engine();
    xmlNodePtr next = rep->next_node();
    if (!next)
        return xmlnode();
    return xmlnode(MakeRep(engine, next, nullptr, nullptr, NameOf(next)));
}

xmlnode xmlnode::Append(const _bstr_t& name) {
    if (!rep->node)
        return xmlnode(MakeRep(nullptr, nullptr, rep, rep->doc, name));
    rep->modify();
    xmlNodePtr created = rep->createNode(name);
    return xmlnode(MakeRep(rep->node.engine(), created, rep, rep->doc, name));
}

bool xmlnode::Delete(const _bstr_t& name) {
    rep->modify();
    return rep->eraseNode(name);
}

bool xmlnode::Delete() {
    rep->modify();
    bool removed = rep->erase();
    rep->dismiss();
    return removed;
}

xmlnode xmlnode::Attribute(const _bstr_t& name) {
    bool modified = false;
    if (!rep->node) {
        rep->modify();
        modified = true;
    }
    std::wstring wanted(name.GetBSTR() ? name.GetBSTR() : L"", name.length());
    xmlNodePtr element = rep->get_attibutes();
    if (!element)
        return xmlnode(MakeRep(nullptr, nullptr, rep, rep->doc, _bstr_t()));
    if (xmlAttrPtr found = FindAttribute(element, wanted))
        return xmlnode(MakeRep(rep->node.engine(), reinterpret_cast<xmlNodePtr>(found), rep, rep->doc, _bstr_t()));
    if (!modified) {
        rep->modify();
        // A separated document has a new node, and with it a new attribute map.
        element = rep->get_attibutes();
    }
    std::string text = Utf8(name);
    xmlAttrPtr created =
        element && IsName(text) ? xmlNewProp(element, X(text), reinterpret_cast<const xmlChar*>("")) : nullptr;
    return xmlnode(MakeRep(rep->node.engine(), reinterpret_cast<xmlNodePtr>(created), rep, rep->doc, _bstr_t()));
}

const xmlnode xmlnode::Attribute(const _bstr_t& name) const {
    xmlNodePtr element = rep->get_attibutes();
    xmlAttrPtr found =
        element ? FindAttribute(element, std::wstring(name.GetBSTR() ? name.GetBSTR() : L"", name.length())) : nullptr;
    if (!found)
        return xmlnode(MakeRep(nullptr, nullptr, nullptr, nullptr, _bstr_t()));
    return xmlnode(MakeRep(rep->node.engine(), reinterpret_cast<xmlNodePtr>(found), nullptr, rep->doc, _bstr_t()));
}

void xmlnode::DeleteAttribute(const _bstr_t& name) {
    xmlNodePtr element = rep->get_attibutes();
    if (!element)
        return;
    if (xmlAttrPtr found = FindAttribute(element, std::wstring(name.GetBSTR() ? name.GetBSTR() : L"", name.length())))
        rep->node.engine()->Remove(reinterpret_cast<xmlNodePtr>(found));
}

void xmlnode::Name(_bstr_t name) { rep->name = std::move(name); }

CBString xmlnode::Name() const { return rep->name; }

// ---- Values -------------------------------------------------------------------------------------

namespace {

// Scans a leading number the way the C library's "%f"/"%lf" does.
template <class T>
T ScanReal(const wchar_t* text, const wchar_t* format) {
    T value = 0;
    // Numbers are read in the "C" locale whatever the process locale is.
    const platform::ThreadLocaleScope scope;
    std::swscanf(text ? text : L"", format, &value);
    return value;
}

}  // namespace

_variant_t xmlnode::Value() const { return rep->node ? TypedValue(rep->node.get()) : _variant_t(); }

_bstr_t xmlnode::ValueText() const { return _bstr_t(Value()); }

xmlnode::operator _variant_t() const { return Value(); }
xmlnode::operator float() const { return ScanReal<float>(ValueText(), L"%f"); }
xmlnode::operator double() const { return ScanReal<double>(ValueText(), L"%lf"); }
xmlnode::operator short() const { return static_cast<short>(Value()); }
xmlnode::operator unsigned short() const { return static_cast<unsigned short>(Value()); }
xmlnode::operator int() const { return static_cast<int>(Value()); }
xmlnode::operator unsigned int() const { return static_cast<unsigned int>(Value()); }
xmlnode::operator long() const { return static_cast<long>(Value()); }
xmlnode::operator unsigned long() const { return static_cast<unsigned long>(Value()); }
xmlnode::operator long long() const { return static_cast<long long>(Value()); }
xmlnode::operator unsigned long long() const { return static_cast<unsigned long long>(Value()); }
xmlnode::operator bool() const { return static_cast<bool>(Value()); }

xmlnode& xmlnode::operator=(const _bstr_t& text) {
    rep->modify();
    if (rep->node)
        SetTypedValue(*rep->node.engine(), rep->node.get(), text);
    return *this;
}

xmlnode& xmlnode::operator=(const wchar_t* text) { return *this = _bstr_t(text); }
xmlnode& xmlnode::operator=(const CString& text) { return *this = _bstr_t(text.GetString()); }
xmlnode& xmlnode::operator=(const char* text) { return *this = _bstr_t(text); }
xmlnode& xmlnode::operator=(_variant_t value) { return *this = _bstr_t(value); }

xmlnode& xmlnode::operator=(int value) {
    return *this = _bstr_t(std::to_wstring(static_cast<long long>(value)).c_str());
}

xmlnode& xmlnode::operator=(unsigned int value) {
    return *this = _bstr_t(std::to_wstring(static_cast<unsigned long long>(value)).c_str());
}

xmlnode& xmlnode::operator=(bool value) { return *this = value ? 1u : 0u; }

xmlnode& xmlnode::operator=(float value) { return *this = static_cast<double>(value); }

xmlnode& xmlnode::operator=(double value) {
    // The point is the decimal separator whatever the process locale is, as for the reads.
    wchar_t text[64];
    {
        const platform::ThreadLocaleScope scope;
        std::swprintf(text, 64, L"%g", value);
    }
    return *this = _bstr_t(text);
}

bool xmlnode::operator==(long value) const { return ValueText() == _bstr_t(_variant_t(value)); }
bool xmlnode::operator==(float value) const { return ValueText() == _bstr_t(_variant_t(value)); }
bool xmlnode::operator==(const wchar_t* text) const { return ValueText() == text; }
bool xmlnode::operator==(_bstr_t text) const { return ValueText() == text; }
bool xmlnode::operator==(const char* text) const { return ValueText() == _bstr_t(text); }

// ---- xmldoc -------------------------------------------------------------------------------------

xmldoc::xmldoc() = default;
xmldoc::xmldoc(const xmldoc& other) = default;
xmldoc& xmldoc::operator=(const xmldoc& other) = default;
xmldoc::~xmldoc() = default;

xmlnode xmldoc::operator[](const _bstr_t& path) { return root()[path]; }

const xmlnode xmldoc::operator[](const _bstr_t& path) const { return root()[path]; }

long xmldoc::RefCount() const { return rep ? rep.use_count() : 0; }

const _bstr_t& xmldoc::rootname() const {
    static const _bstr_t none;
    return none;
}

bool xmldoc::modify() {
    if (!rep)
        rep = std::make_shared<xmldRep>(rootname());
    if (rep.use_count() > 1) {
        rep = std::make_shared<xmldRep>(*rep);
        return true;
    }
    return false;
}

xmlnode xmldoc::root() {
    if (!rep)
        rep = std::make_shared<xmldRep>(rootname());
    const EnginePtr& engine = rep->document;
    xmlNodePtr element = engine ? xmlDocGetRootElement(engine->Doc()) : nullptr;
    return xmlnode(MakeRep(engine, element, nullptr, this, element ? NameOf(element) : _bstr_t()));
}

const xmlnode xmldoc::root() const { return const_cast<xmldoc*>(this)->root(); }

namespace {

xmlParserCtxtPtr NewParser() {
    InitEngine();
    xmlParserCtxtPtr parser = xmlNewParserCtxt();
    // The reason of a failure is taken from the parser; nothing goes to the console.
    if (parser && parser->sax)
        parser->sax->serror = SilentStructured;
    return parser;
}

constexpr int kParseOptions = XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NONET;

// Takes the parsed document (or the parser's reason for failing it).
HRESULT TakeParsed(xmldoc::xmldRep& document, xmlParserCtxtPtr parser, xmlDocPtr parsed, VARIANT_BOOL& loaded) {
    if (!parsed || !parser->wellFormed) {
        const xmlError* error = xmlCtxtGetLastError(parser);
        std::string reason = error && error->message ? error->message : "unknown error";
        while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r'))
            reason.pop_back();
        document.parseError = reason;
        xmlFreeDoc(parsed);
        xmlFreeParserCtxt(parser);
        loaded = VARIANT_FALSE;
        return S_FALSE;
    }
    // The declaration is a node of the DOM: the engine tells it by the standalone field,
    // which stays -1 only without a declaration.
    bool declaration = parsed->standalone != -1;
    document.document = std::make_shared<EngineDoc>(parsed, declaration);
    xmlFreeParserCtxt(parser);
    loaded = VARIANT_TRUE;
    return S_OK;
}

HRESULT LoadFile(xmldoc::xmldRep& document, const wchar_t* path, VARIANT_BOOL& loaded) {
    xmlParserCtxtPtr parser = NewParser();
    if (!parser)
        return E_OUTOFMEMORY;
    std::string file = Utf8(path);
    return TakeParsed(document, parser, xmlCtxtReadFile(parser, file.c_str(), nullptr, kParseOptions), loaded);
}

HRESULT LoadText(xmldoc::xmldRep& document, const wchar_t* xml, VARIANT_BOOL& loaded) {
    xmlParserCtxtPtr parser = NewParser();
    if (!parser)
        return E_OUTOFMEMORY;
    std::string text = Utf8(xml);
    // The text is wide: an encoding it declares does not apply to it.
    xmlDocPtr parsed =
        xmlCtxtReadMemory(parser, text.data(), static_cast<int>(text.size()), nullptr, "UTF-8", kParseOptions);
    return TakeParsed(document, parser, parsed, loaded);
}

}  // namespace

bool xmldoc::_read(loader_t loader, const wchar_t* text) {
    modify();
    if (!rep->document)
        return false;
    VARIANT_BOOL loaded = VARIANT_FALSE;
    HRESULT status = loader(*rep, text, loaded);
    if (loaded == VARIANT_FALSE) {
        CString reason = platform::Utf8ToWide(rep->parseError).c_str();
        TRACE(L"Failed to load XML-Document '%s': %s.\n", text ? text : L"", reason.GetString());
        rep.reset();
        return false;
    }
    return SUCCEEDED(status);
}

bool xmldoc::read(const wchar_t* path) { return _read(LoadFile, path); }

bool xmldoc::read_string(const wchar_t* xml) { return _read(LoadText, xml); }

bool xmldoc::FormatDOMDocument() const {
    if (!rep || !rep->document)
        return false;
    EngineDoc& engine = *rep->document;
    xmlDocPtr doc = engine.Doc();
    for (xmlNodePtr child = doc->children; child; child = child->next)
        if (child->type == XML_ELEMENT_NODE)
            Indent(engine, child, 0);
    doc->standalone = 1;
    xmlFree(const_cast<xmlChar*>(doc->encoding));
    doc->encoding = xmlStrdup(reinterpret_cast<const xmlChar*>("UTF-8"));
    engine.SetDeclaration(true);
    return true;
}

bool xmldoc::write(const wchar_t* path) const {
    if (!rep || !rep->document)
        return false;
    FormatDOMDocument();
    std::string file = Utf8(path);
    return xmlSaveFileEnc(file.c_str(), rep->document->Doc(), "UTF-8") >= 0;
}

bool xmldoc::transform(const xmldoc& stylesheet) {
    if (!rep || !rep->document || !stylesheet.rep || !stylesheet.rep->document)
        return false;
    modify();
    return rep->Transform(stylesheet.rep->document.get());
}

bool xmldoc::add_processing_instruction(const _bstr_t& target, const _bstr_t& data) {
    root();
    if (rep->document) {
        // The document's top-level instructions with that target.
        xmlDocPtr doc = rep->document->Doc();
        std::string name = Utf8(target);
        for (xmlNodePtr child = doc->children; child; child = child->next)
            if (child->type == XML_PI_NODE && xmlStrEqual(child->name, X(name)) &&
                TypedValue(child) == _variant_t(data))
                return true;
    }
    modify();
    return rep->AddProcessingInstruction(target, data) == S_OK;
}
