#include "Fundrel/DescriptionTree.h"

#include "platform/core/CLocale.h"
#include "platform/core/CodePage.h"
#include "platform/xml/XmlPath.h"
#include "platform/xml/XmlText.h"
#include "platform/xml/XmlTransform.h"
#include "platform/xml/XmlTree.h"

#include <clocale>
#include <cstdio>
#include <cwchar>
#include <locale.h>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace xml = platform::xml;

namespace {

// ---- Text conversion ----------------------------------------------------------------------------

std::string Utf8(const wchar_t* text) { return text ? platform::WideToUtf8(text) : std::string(); }

std::string Utf8(const _bstr_t& text) { return Utf8(static_cast<const wchar_t*>(text)); }

std::wstring Wide(const std::string& text) { return platform::Utf8ToWide(text); }

bool IsName(const std::string& name) { return xml::IsQualifiedName(name); }

// The DOM's name of the node (see xml::DomName).
std::wstring WideName(const xml::Node* node) { return Wide(xml::DomName(node)); }

// "xml" in any case is reserved for the declaration.
bool IsXmlTarget(const std::string& name) {
    return name.size() == 3 && (name[0] | 0x20) == 'x' && (name[1] | 0x20) == 'm' && (name[2] | 0x20) == 'l';
}

bool IsTextLike(const xml::Node* node) {
    xml::NodeKind kind = xml::Kind(node);
    return kind == xml::NodeKind::Text || kind == xml::NodeKind::CData || kind == xml::NodeKind::EntityReference;
}

}  // namespace

// ---- The engine document ------------------------------------------------------------------------

namespace {

// One engine document with what the DOM gives that the engine lacks: the XML declaration as a
// leading instruction, and nodes that stay valid after they are removed from the tree while
// handles still refer to them.
class EngineDoc {
public:
    EngineDoc(xml::DocPtr doc, bool declaration) : m_doc(std::move(doc)), m_declaration(declaration) {}
    EngineDoc(const EngineDoc&) = delete;
    EngineDoc& operator=(const EngineDoc&) = delete;
    ~EngineDoc() {
        // Removed nodes still point at the document's dictionary: free them first.
        for (xml::Node* node : m_removed)
            xml::FreeNode(node);
    }

    xml::Doc* Doc() const { return m_doc.get(); }
    bool HasDeclaration() const { return m_declaration; }
    void SetDeclaration(bool declaration) { m_declaration = declaration; }

    void AddRef(xml::Node* node) { ++m_refs[node]; }
    void Release(xml::Node* node) {
        auto it = m_refs.find(node);
        if (it != m_refs.end() && --it->second == 0)
            m_refs.erase(it);
    }

    // Takes a node (with its subtree) out of the tree. A subtree that a handle still refers to
    // is kept until the document goes; any other is freed at once.
    void Remove(xml::Node* node) {
        xml::Unlink(node);
        if (Referenced(node))
            m_removed.push_back(node);
        else
            xml::FreeNode(node);
    }

private:
    bool Referenced(xml::Node* subtree) const {
        for (const auto& entry : m_refs)
            for (xml::Node* n = entry.first; n; n = xml::Parent(n))
                if (n == subtree)
                    return true;
        return false;
    }

    xml::DocPtr m_doc;
    bool m_declaration;
    std::unordered_map<xml::Node*, int> m_refs;
    std::vector<xml::Node*> m_removed;
};

using EnginePtr = std::shared_ptr<EngineDoc>;

// A counted reference to a node: keeps its document alive and the node valid.
class NodeRef {
public:
    NodeRef() = default;
    NodeRef(EnginePtr engine, xml::Node* node) : m_engine(node ? std::move(engine) : nullptr), m_node(node) {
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

    xml::Node* get() const { return m_node; }
    const EnginePtr& engine() const { return m_engine; }
    explicit operator bool() const { return m_node != nullptr; }

private:
    EnginePtr m_engine;
    xml::Node* m_node = nullptr;
};

// XPath 1.0 selection relative to a node; an expression the engine rejects selects nothing.
std::vector<xml::Node*> SelectNodes(const xml::Node* node, const _bstr_t& path) {
    std::optional<std::vector<xml::Node*>> found = xml::Select(node, Utf8(path));
    return found ? std::move(*found) : std::vector<xml::Node*>();
}

xml::Node* SelectSingleNode(const xml::Node* node, const _bstr_t& path) {
    if (!node)
        return nullptr;
    std::vector<xml::Node*> matches = SelectNodes(node, path);
    return matches.empty() ? nullptr : matches.front();
}

xml::Node* FindAttribute(const xml::Node* element, const std::wstring& name) {
    for (xml::Node* attribute = xml::FirstAttribute(element); attribute; attribute = xml::NextSibling(attribute))
        if (WideName(attribute) == name)
            return attribute;
    return nullptr;
}

// The typed value: the text of an element's descendants, an attribute's value, an
// instruction's data, a text's or a comment's text.
_variant_t TypedValue(const xml::Node* node) { return _variant_t(Wide(xml::TextContent(node)).c_str()); }

void SetTypedValue(EngineDoc& engine, xml::Node* node, const _bstr_t& value) {
    std::string text = Utf8(value);
    switch (xml::Kind(node)) {
    case xml::NodeKind::Text:
    case xml::NodeKind::CData:
    case xml::NodeKind::Comment:
    case xml::NodeKind::ProcessingInstruction: xml::SetText(node, text); return;
    case xml::NodeKind::Element:
    case xml::NodeKind::Attribute: break;
    default: return;
    }
    while (xml::Node* child = xml::FirstChild(node))
        engine.Remove(child);
    if (!text.empty())
        xml::AppendText(node, text);
}

std::string Indentation(int depth) { return "\n" + std::string(static_cast<size_t>(depth) * 2, ' '); }

// Puts each child of an element with element content on its own line, indented by depth. The
// white space it held before is dropped; mixed and text content stays as it is.
void Indent(EngineDoc& engine, xml::Node* element, int depth) {
    bool text = false;
    bool other = false;
    for (xml::Node* child = xml::FirstChild(element); child; child = xml::NextSibling(child)) {
        if (xml::Kind(child) == xml::NodeKind::Text)
            text = text || !xml::IsBlankText(child);
        else if (IsTextLike(child))
            text = true;
        else
            other = true;
    }
    if (text || !other)
        return;
    for (xml::Node* child = xml::FirstChild(element); child;) {
        xml::Node* next = xml::NextSibling(child);
        if (xml::Kind(child) == xml::NodeKind::Text)
            engine.Remove(child);
        child = next;
    }
    xml::Doc* doc = xml::OwnerDocument(element);
    for (xml::Node* child = xml::FirstChild(element); child; child = xml::NextSibling(child)) {
        xml::InsertBefore(child, xml::NewText(doc, Indentation(depth + 1)));
        if (xml::Kind(child) == xml::NodeKind::Element)
            Indent(engine, child, depth + 1);
    }
    xml::AppendChild(element, xml::NewText(doc, Indentation(depth)));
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
    xml::Node* createNode(const _bstr_t& childName);
    void dismiss();
    bool erase();
    bool eraseNode(const _bstr_t& childName);
    bool modify();
    void reassignSuperNodes();
    void reset_list();
    xml::Node* next_node();
    xml::Node* get_attibutes();

    void SetNode(const EnginePtr& engine, xml::Node* n) { node = NodeRef(engine, n); }
};

// ---- xmldRep ------------------------------------------------------------------------------------

xmldoc::xmldRep::xmldRep(const _bstr_t& rootname) {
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
    xml::DocPtr copy = xml::CopyDocument(other.document->Doc());
    if (!copy) {
        TRACE(L"xmldRep: Couldn't create XMLDOMDoc.\nMSXML.dll version < 4.0?\n");
        return;
    }
    document = std::make_shared<EngineDoc>(std::move(copy), other.document->HasDeclaration());
}

long xmldoc::xmldRep::createDoc() {
    xml::DocPtr doc = xml::NewDocument();
    if (!doc)
        return E_OUTOFMEMORY;
    document = std::make_shared<EngineDoc>(std::move(doc), false);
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
    xml::Node* root = xml::NewElement(document->Doc(), text);
    if (!root)
        return E_OUTOFMEMORY;
    xml::SetRootElement(document->Doc(), root);
    return S_OK;
}

long xmldoc::xmldRep::AddProcessingInstruction(const _bstr_t& target, const _bstr_t& data) {
    if (!document)
        return E_FAIL;
    std::string name = Utf8(target);
    if (!IsName(name) || IsXmlTarget(name))
        return E_FAIL;
    xml::Doc* doc = document->Doc();
    xml::Node* instruction = xml::NewProcessingInstruction(doc, name, Utf8(data));
    if (!instruction)
        return E_OUTOFMEMORY;
    // Directly after the first instruction (normally the declaration), else last.
    xml::Node* top = xml::DocumentNode(doc);
    xml::Node* first = nullptr;
    if (document->HasDeclaration()) {
        first = xml::FirstChild(top);
        if (first) {
            xml::InsertBefore(first, instruction);
            return S_OK;
        }
    } else {
        for (xml::Node* child = xml::FirstChild(top); child && !first; child = xml::NextSibling(child))
            if (xml::Kind(child) == xml::NodeKind::ProcessingInstruction)
                first = child;
        if (first && xml::NextSibling(first)) {
            xml::InsertAfter(first, instruction);
            return S_OK;
        }
    }
    xml::AppendChild(top, instruction);
    return S_OK;
}

bool xmldoc::xmldRep::Transform(const EngineDoc* stylesheet) {
    if (!document || !stylesheet)
        return false;
    xml::TransformResult result = xml::Transform(document->Doc(), stylesheet->Doc());
    if (!result.document)
        return false;
    document = std::make_shared<EngineDoc>(std::move(result.document), result.declaration);
    return true;
}

// ---- xmlnRep ------------------------------------------------------------------------------------

void xmlnode::xmlnRep::generate() {
    if (node || !parent)
        return;
    parent->generate();
    if (!parent->node)
        return;
    xml::Node* created = parent->createNode(name);
    if (created)
        SetNode(parent->node.engine(), created);
}

xml::Node* xmlnode::xmlnRep::createNode(const _bstr_t& childName) {
    xml::Node* owner = node.get();
    std::string text = Utf8(childName);
    if (!owner || xml::Kind(owner) != xml::NodeKind::Element || !IsName(text))
        return nullptr;
    xml::Node* child = xml::NewElement(xml::OwnerDocument(owner), text);
    return child ? xml::AppendChild(owner, child) : nullptr;
}

void xmlnode::xmlnRep::dismiss() {
    attributes = NodeRef();
    reset_list();
    node = NodeRef();
}

bool xmlnode::xmlnRep::erase() {
    xml::Node* n = node.get();
    // Attributes are no children: removing one as a child fails, as in the DOM.
    if (!n || !parent || !parent->node || xml::Kind(n) == xml::NodeKind::Attribute ||
        xml::Parent(n) != parent->node.get())
        return false;
    node.engine()->Remove(n);
    return true;
}

bool xmlnode::xmlnRep::eraseNode(const _bstr_t& childName) {
    xml::Node* n = node.get();
    if (!n || !xml::FirstChild(n))
        return false;
    std::wstring wanted(childName.GetBSTR() ? childName.GetBSTR() : L"", childName.length());
    bool removed = false;
    for (xml::Node* child = xml::FirstChild(n); child;) {
        xml::Node* next = xml::NextSibling(child);
        if (WideName(child) == wanted) {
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
        SetNode(engine, xml::RootElement(engine->Doc()));
    }
}

void xmlnode::xmlnRep::reset_list() {
    list.clear();
    listed = false;
    cursor = 0;
}

xml::Node* xmlnode::xmlnRep::next_node() {
    if (!listed)
        return nullptr;
    if (cursor >= list.size()) {
        reset_list();
        return nullptr;
    }
    return list[cursor++].get();
}

xml::Node* xmlnode::xmlnRep::get_attibutes() {
    if (!attributes && node && xml::Kind(node.get()) == xml::NodeKind::Element)
        attributes = node;
    return attributes.get();
}

// ---- xmlnode ------------------------------------------------------------------------------------

namespace {

std::shared_ptr<xmlnode::xmlnRep> MakeRep(const EnginePtr& engine, xml::Node* node,
                                          std::shared_ptr<xmlnode::xmlnRep> parent, xmldoc* doc, const _bstr_t& name) {
    auto rep = std::make_shared<xmlnode::xmlnRep>();
    rep->SetNode(engine, node);
    rep->parent = std::move(parent);
    rep->doc = doc;
    rep->name = name;
    return rep;
}

_bstr_t NameOf(const xml::Node* node) { return _bstr_t(WideName(node).c_str()); }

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
    xml::Node* n = engine ? reinterpret_cast<xml::Node*>(node) : nullptr;
    rep = MakeRep(engine, n, parent ? parent->rep : nullptr, doc, name);
}

xmlnode::xmlnode(const xmlnode& other) = default;
xmlnode& xmlnode::operator=(const xmlnode& other) = default;
xmlnode::~xmlnode() = default;

xmlnode xmlnode::operator[](const _bstr_t& path) {
    xml::Node* found = SelectSingleNode(rep->node.get(), path);
    return xmlnode(MakeRep(rep->node.engine(), found, rep, rep->doc, path));
}

xmlnode xmlnode::operator[](const wchar_t* path) { return (*this)[_bstr_t(path)]; }

const xmlnode xmlnode::operator[](const _bstr_t& path) const {
    xml::Node* found = SelectSingleNode(rep->node.get(), path);
    return xmlnode(MakeRep(rep->node.engine(), found, nullptr, nullptr, path));
}

const xmlnode xmlnode::operator[](const wchar_t* path) const { return (*this)[_bstr_t(path)]; }

bool xmlnode::operator!() const { return !rep->node; }

void xmlnode::Find(const _bstr_t& path) const { Find(path, {}); }

void xmlnode::Find(const _bstr_t& path, const std::vector<std::pair<_bstr_t, _bstr_t>>& variables) const {
    rep->reset_list();
    if (!rep->node)
        return;
    xml::Variables bound;
    for (const auto& [name, value] : variables)
        bound.emplace_back(Utf8(name), Utf8(value));
    std::optional<std::vector<xml::Node*>> found = xml::Select(rep->node.get(), Utf8(path), bound);
    // A failed selection (or one that gives no node set) leaves no list.
    if (!found)
        return;
    rep->listed = true;
    for (xml::Node* match : *found)
        rep->list.emplace_back(rep->node.engine(), match);
}

void xmlnode::List() const {
    rep->reset_list();
    xml::Node* n = rep->node.get();
    if (!n)
        return;
    rep->listed = true;
    // Element, attribute and document nodes have children; the other kinds an empty list.
    xml::NodeKind kind = xml::Kind(n);
    if (kind != xml::NodeKind::Element && kind != xml::NodeKind::Attribute && kind != xml::NodeKind::Document)
        return;
    for (xml::Node* child = xml::FirstChild(n); child; child = xml::NextSibling(child))
        rep->list.emplace_back(rep->node.engine(), child);
}

long xmlnode::ListLength() const { return rep->listed ? static_cast<long>(rep->list.size()) : 0; }

void xmlnode::ResetListIterator() const {
    if (rep->listed)
        rep->cursor = 0;
}

xmlnode xmlnode::operator++(int) {
    EnginePtr engine = rep->node.engine();
    xml::Node* next = rep->next_node();
    if (!next)
        return xmlnode();
    return xmlnode(MakeRep(engine, next, rep, rep->doc, NameOf(next)));
}

const xmlnode xmlnode::operator++(int) const {
    EnginePtr engine = rep->node.engine();
    xml::Node* next = rep->next_node();
    if (!next)
        return xmlnode();
    return xmlnode(MakeRep(engine, next, nullptr, nullptr, NameOf(next)));
}

xmlnode xmlnode::Append(const _bstr_t& name) {
    if (!rep->node)
        return xmlnode(MakeRep(nullptr, nullptr, rep, rep->doc, name));
    rep->modify();
    xml::Node* created = rep->createNode(name);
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
    xml::Node* element = rep->get_attibutes();
    if (!element)
        return xmlnode(MakeRep(nullptr, nullptr, rep, rep->doc, _bstr_t()));
    if (xml::Node* found = FindAttribute(element, wanted))
        return xmlnode(MakeRep(rep->node.engine(), found, rep, rep->doc, _bstr_t()));
    if (!modified) {
        rep->modify();
        // A separated document has a new node, and with it a new attribute map.
        element = rep->get_attibutes();
    }
    std::string text = Utf8(name);
    xml::Node* created = element && IsName(text) ? xml::NewAttribute(element, text, std::string()) : nullptr;
    return xmlnode(MakeRep(rep->node.engine(), created, rep, rep->doc, _bstr_t()));
}

const xmlnode xmlnode::Attribute(const _bstr_t& name) const {
    xml::Node* element = rep->get_attibutes();
    xml::Node* found =
        element ? FindAttribute(element, std::wstring(name.GetBSTR() ? name.GetBSTR() : L"", name.length())) : nullptr;
    if (!found)
        return xmlnode(MakeRep(nullptr, nullptr, nullptr, nullptr, _bstr_t()));
    return xmlnode(MakeRep(rep->node.engine(), found, nullptr, rep->doc, _bstr_t()));
}

void xmlnode::DeleteAttribute(const _bstr_t& name) {
    xml::Node* element = rep->get_attibutes();
    if (!element)
        return;
    if (xml::Node* found = FindAttribute(element, std::wstring(name.GetBSTR() ? name.GetBSTR() : L"", name.length())))
        rep->node.engine()->Remove(found);
}

void xmlnode::Name(_bstr_t name) { rep->name = std::move(name); }

CBString xmlnode::Name() const { return rep->name; }

long xmlnode::Line() const { return rep->node ? xml::LineNumber(rep->node.get()) : 0; }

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
    xml::Node* element = engine ? xml::RootElement(engine->Doc()) : nullptr;
    return xmlnode(MakeRep(engine, element, nullptr, this, element ? NameOf(element) : _bstr_t()));
}

const xmlnode xmldoc::root() const { return const_cast<xmldoc*>(this)->root(); }

namespace {

// Takes the parsed document (or the parser's reason for failing it).
HRESULT TakeParsed(xmldoc::xmldRep& document, xml::ParseResult parsed, VARIANT_BOOL& loaded) {
    if (parsed.outOfMemory)
        return E_OUTOFMEMORY;
    if (!parsed.document) {
        bool explained = parsed.error && !parsed.error->message.empty();
        document.parseError = explained ? parsed.error->message : "unknown error";
        if (explained && parsed.error->line > 0)
            document.parseError = "line " + std::to_string(parsed.error->line) + ": " + document.parseError;
        loaded = VARIANT_FALSE;
        return S_FALSE;
    }
    // The declaration is a node of the DOM.
    document.document = std::make_shared<EngineDoc>(std::move(parsed.document), parsed.declaration);
    loaded = VARIANT_TRUE;
    return S_OK;
}

HRESULT LoadFile(xmldoc::xmldRep& document, const wchar_t* path, VARIANT_BOOL& loaded) {
    return TakeParsed(document, xml::ParseFile(Utf8(path)), loaded);
}

HRESULT LoadText(xmldoc::xmldRep& document, const wchar_t* text, VARIANT_BOOL& loaded) {
    // The text is wide: an encoding it declares does not apply to it.
    return TakeParsed(document, xml::ParseText(Utf8(text)), loaded);
}

}  // namespace

bool xmldoc::_read(loader_t loader, const wchar_t* text) {
    m_readFailure.Empty();
    modify();
    if (!rep->document) {
        m_readFailure = L"no document could be made";
        return false;
    }
    VARIANT_BOOL loaded = VARIANT_FALSE;
    HRESULT status = loader(*rep, text, loaded);
    if (loaded == VARIANT_FALSE) {
        CString reason = status == E_OUTOFMEMORY ? CString(L"out of memory")
                                                 : CString(platform::Utf8ToWide(rep->parseError).c_str());
        TRACE(L"Failed to load XML-Document '%s': %s.\n", text ? text : L"", reason.GetString());
        m_readFailure = reason;
        rep.reset();
        return false;
    }
    if (FAILED(status))
        m_readFailure = L"the document could not be taken";
    return SUCCEEDED(status);
}

bool xmldoc::read(const wchar_t* path) { return _read(LoadFile, path); }

bool xmldoc::read_string(const wchar_t* xml) { return _read(LoadText, xml); }

bool xmldoc::FormatDOMDocument() const {
    if (!rep || !rep->document)
        return false;
    EngineDoc& engine = *rep->document;
    xml::Doc* doc = engine.Doc();
    for (xml::Node* child = xml::FirstChild(xml::DocumentNode(doc)); child; child = xml::NextSibling(child))
        if (xml::Kind(child) == xml::NodeKind::Element)
            Indent(engine, child, 0);
    xml::DeclareStandaloneUtf8(doc);
    engine.SetDeclaration(true);
    return true;
}

bool xmldoc::write(const wchar_t* path) const {
    if (!rep || !rep->document)
        return false;
    FormatDOMDocument();
    return xml::SaveFile(rep->document->Doc(), Utf8(path));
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
        xml::Doc* doc = rep->document->Doc();
        std::string name = Utf8(target);
        for (xml::Node* child = xml::FirstChild(xml::DocumentNode(doc)); child; child = xml::NextSibling(child))
            if (xml::Kind(child) == xml::NodeKind::ProcessingInstruction && xml::LocalName(child) == name &&
                TypedValue(child) == _variant_t(data))
                return true;
    }
    modify();
    return rep->AddProcessingInstruction(target, data) == S_OK;
}
