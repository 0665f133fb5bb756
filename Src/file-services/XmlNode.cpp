/*
 * Copies XML between text or files and a tree of CXmlNode objects. A read parses into an engine
 * document held in m_engine, copies its root element recursively into m_root, then drops the
 * engine document. A write goes the other way: m_root becomes a fresh engine document, which is
 * serialized in memory, checked and then put into a file. The lists below m_root share the
 * document's m_pool, so resetting the tree recycles its nodes. Failed reads and writes return 0,
 * while running out of memory raises a COM error instead.
 */
#include "file-services/XmlNode.h"

#include "platform/core/LibraryStrings.h"

#include "platform/core/AtomicFile.h"

#include "file-services/FileErrors.h"
#include "file-services/FileOperations.h"
#include "file-services/ScrivelStrings.h"

#include "platform/core/Errors.h"
#include "platform/core/File.h"
#include "platform/core/FileSystem.h"
#include "platform/xml/XmlText.h"
#include "platform/xml/XmlTree.h"

#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <optional>
#include <string>

namespace xml = platform::xml;

namespace {

CString FromXml(const std::string& text) { return platform::FromUtf8(text); }

std::string ToXml(const CString& text) { return platform::ToUtf8(text); }

CString ContentOf(const xml::Node* node) { return FromXml(xml::TextContent(node)); }

// Empty text counts as blank, since the loop finds nothing to object to.
bool IsBlank(const CString& text) {
    for (int i = 0; i < text.GetLength(); ++i) {
        if (!std::iswspace(static_cast<wint_t>(text[i])))
            return false;
    }
    return true;
}

// Looks at direct children only. A character data section does not count: it is stored as
// TypeOther.
bool HasTextNode(CXmlNode& node) {
    for (POSITION position = node.SubNodes().GetHeadPosition(); position != nullptr;) {
        if (node.SubNodes().GetNextNode(position)->Type() == CXmlNode::TypeText)
            return true;
    }
    return false;
}

// Reads as far as the number goes: "12px" gives 12, while "abc" and empty text give 0, so a caller
// cannot tell a missing number from a real 0.
int LeadingInt(const CString& text) {
    int value = 0;
    return std::swscanf(text.GetString(), L"%d", &value) == 1 ? value : 0;
}

float LeadingFloat(const CString& text) {
    float value = 0.0f;
    return std::swscanf(text.GetString(), L"%g", &value) == 1 ? value : 0.0f;
}

}  // namespace

// ---- CXmlNodeList --------------------------------------------------------------------------

CXmlNodeList::CXmlNodeList() : CObList(10) {}

// Leaves the nodes alone, which lets a local list such as the one in GetValue borrow nodes that
// the tree still holds.
CXmlNodeList::~CXmlNodeList() = default;

// The type differs by origin: a recycled node comes back as TypeElement, a new one as TypeEmpty.
// NewAttribute and NewSubNode therefore set it themselves.
CXmlNode* CXmlNodeList::NewNode() {
    CXmlNode* node;
    if (m_pool != nullptr && !m_pool->IsEmpty()) {
        node = static_cast<CXmlNode*>(m_pool->RemoveHead());
        // Needed for nodes that reached the pool through a direct EmptyList call, which does not
        // clear them. The node has already left the pool, so its own children can be appended
        // there.
        node->Reset();
    } else {
        node = new CXmlNode;
    }
    AddTail(node);
    return node;
}

void CXmlNodeList::EmptyList() {
    // This early return also matters in DeleteAll on a pool: the destructor of a node with empty
    // lists adds nothing to the pool being walked.
    if (IsEmpty())
        return;
    // Without a pool the whole subtree goes, because each node's destructor resets it and so
    // empties its own lists in turn.
    if (m_pool == nullptr) {
        DeleteAll();
        return;
    }
    for (POSITION position = GetHeadPosition(); position != nullptr;)
        m_pool->AddTail(GetNext(position));
    RemoveAll();
}

void CXmlNodeList::DeleteAll() {
    for (POSITION position = GetHeadPosition(); position != nullptr;)
        delete static_cast<CXmlNode*>(GetNext(position));
    RemoveAll();
}

CXmlNode* CXmlNodeList::GetFirstNode() { return static_cast<CXmlNode*>(GetHead()); }

CXmlNode* CXmlNodeList::GetNextNode(POSITION& position) { return static_cast<CXmlNode*>(GetNext(position)); }

CXmlNode* CXmlNodeList::GetPrevNode(POSITION& position) { return static_cast<CXmlNode*>(GetPrev(position)); }

// ---- CXmlNode ------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CXmlNode, CObject)

CXmlNode::CXmlNode() : m_type(TypeEmpty) {}

CXmlNode::~CXmlNode() { Reset(); }

CString CXmlNode::Value() const {
    // An empty _bstr_t, as Reset leaves it, converts to a null pointer, so null is turned into an
    // empty string here.
    const wchar_t* text = m_value;
    return text != nullptr ? CString(text) : CString();
}

void CXmlNode::SetValue(const CString& value) { m_value = value.GetString(); }

void CXmlNode::SetValue(int value) {
    CString text;
    text.Format(L"%d", value);
    SetValue(text);
}

void CXmlNode::SetValue(float value) {
    CString text;
    // Six significant digits survive: 1234567.0f is stored as "1.23457e+06" and reads back as
    // 1234570.
    text.Format(L"%g", static_cast<double>(value));
    SetValue(text);
}

// Appends without looking for an attribute of the same name. After a second call with one name,
// GetAttribute still finds the first.
CXmlNode* CXmlNode::NewAttribute(const CString& name) {
    CXmlNode* node = m_attributes.NewNode();
    node->SetAttribute();
    node->SetName(name);
    // Passes the pool on, so that nodes later made below this one are recycled too. With a null
    // pool they are deleted instead.
    node->SetReservoir(m_attributes.Pool());
    return node;
}

CXmlNode* CXmlNode::NewSubNode(const CString& name) {
    CXmlNode* node = m_subNodes.NewNode();
    node->SetElement();
    node->SetName(name);
    node->SetReservoir(m_subNodes.Pool());
    return node;
}

CXmlNode* CXmlNode::GetAttribute(const CString& name) {
    for (POSITION position = m_attributes.GetHeadPosition(); position != nullptr;) {
        CXmlNode* attribute = m_attributes.GetNextNode(position);
        if (attribute->Name() == name)
            return attribute;
    }
    return nullptr;
}

// A missing attribute and an empty one look the same here; GetAttribute tells them apart.
CString CXmlNode::GetAttributeValue(const CString& name) {
    const CXmlNode* attribute = GetAttribute(name);
    return attribute != nullptr ? attribute->Value() : CString();
}

int CXmlNode::GetAttributeValueInt(const CString& name) { return LeadingInt(GetAttributeValue(name)); }

float CXmlNode::GetAttributeValueFloat(const CString& name) { return LeadingFloat(GetAttributeValue(name)); }

// The search goes on below a match. Looking for "b" under the root of <a><b><b/></b><b/></a>
// yields three nodes: the outer b, the one inside it, then the last.
void CXmlNode::CollectByName(const CString& name, CXmlNodeList& result, int& count) {
    for (POSITION position = m_subNodes.GetHeadPosition(); position != nullptr;) {
        CXmlNode* node = m_subNodes.GetNextNode(position);
        if (node->Name() == name) {
            result.AddTail(node);
            ++count;
        }
        node->CollectByName(name, result, count);
    }
}

int CXmlNode::GetChildrenByName(const CString& name, CXmlNodeList& result) {
    // RemoveAll just drops the pointers. EmptyList would delete nodes or move them to a pool
    // although they still belong to a tree. The collected pointers are good only until that tree
    // is reset.
    result.RemoveAll();
    int count = 0;
    CollectByName(name, result, count);
    return count;
}

CString CXmlNode::GetValue(const CString& name) {
    CXmlNodeList found;
    // The count is tested first because GetFirstNode needs a list that is not empty.
    return GetChildrenByName(name, found) > 0 ? found.GetFirstNode()->Value() : CString();
}

int CXmlNode::GetValueInt(const CString& name) { return LeadingInt(GetValue(name)); }

float CXmlNode::GetValueFloat(const CString& name) { return LeadingFloat(GetValue(name)); }

// Children are reset before the lists are emptied, so each node arrives in the pool with no
// descendants attached. The pool setting itself is kept, and the node can be filled again at once.
void CXmlNode::Reset() {
    for (POSITION position = m_attributes.GetHeadPosition(); position != nullptr;)
        m_attributes.GetNextNode(position)->Reset();
    for (POSITION position = m_subNodes.GetHeadPosition(); position != nullptr;)
        m_subNodes.GetNextNode(position)->Reset();
    m_attributes.EmptyList();
    m_subNodes.EmptyList();
    m_type = TypeElement;
    m_name.Empty();
    m_value = _bstr_t();
}

// Reaches this node's two lists only; nodes already in them keep the pool they have. Set it before
// building a subtree.
void CXmlNode::SetReservoir(CXmlNodeList* pool) {
    m_attributes.SetPool(pool);
    m_subNodes.SetPool(pool);
}

CString CXmlNode::ToString() const {
    static const wchar_t* const kTypeWords[] = {L"Leer", L"Element", L"Atrribut", L"Text", L"Kommentar", L"Sonstige"};
    // SetType accepts any int, so the range is checked before the type serves as an index. The
    // words must stay in the order of NodeType.
    const wchar_t* word = m_type >= TypeEmpty && m_type <= TypeOther ? kTypeWords[m_type] : L"Sonstige";
    CString text;
    text.Format(L"<%s> (%s): %s", m_name.GetString(), word, Value().GetString());
    return text;
}

// ---- CXmlDocument --------------------------------------------------------------------------

struct CXmlDocument::Engine {
    xml::DocPtr document;

    explicit Engine(xml::DocPtr engineDocument) : document(std::move(engineDocument)) {}
};

CXmlDocument::CXmlDocument() { m_root.SetReservoir(&m_pool); }

// The order matters. Reset moves the whole tree into the pool, with every node's lists empty, and
// DeleteAll then frees the nodes. m_root is detached in between because m_pool, declared after it,
// is destroyed first, and m_root's own destructor calls Reset once more.
CXmlDocument::~CXmlDocument() {
    m_root.Reset();
    m_root.SetReservoir(nullptr);
    m_pool.DeleteAll();
    ReleaseDocument();
}

void CXmlDocument::CreateDocument() {
    // Also clears a document left behind when an earlier read or write ended in an exception.
    ReleaseDocument();
    xml::DocPtr document = xml::NewDocument();
    if (document == nullptr)
        _com_issue_error(E_OUTOFMEMORY);
    m_engine = std::make_unique<Engine>(std::move(document));
}

void CXmlDocument::ReleaseDocument() { m_engine.reset(); }

bool CXmlDocument::LoadDocument(const CString& fileName) {
    if (!FileIO::FileExists(fileName)) {
        m_message = ScrivelFormatString(13, fileName);
        return false;
    }
    return _ParseXML(fileName, true);
}

// The source is a path or the XML text itself, depending on fromFile. On failure m_engine keeps
// the document it had, and the callers release it.
bool CXmlDocument::_ParseXML(const CString& source, bool fromFile) {
    // Failures are reported here; the engine prints nothing.
    xml::ParseResult parsed = fromFile ? xml::ParseFile(platform::NativePath(source)) : xml::ParseText(ToXml(source));
    if (parsed.outOfMemory)
        _com_issue_error(E_OUTOFMEMORY);
    if (parsed.document == nullptr) {
        const std::optional<xml::ParseError>& error = parsed.error;
        // The engine may give no error details; a fixed text and position 0, 0 then stand in for
        // them.
        const CString reason = error ? FromXml(error->message).Trim() : CString(L"not well-formed");
        RetrieveParseInfo(fromFile ? source : CString(), error ? error->line : 0, error ? error->column : 0, reason);
        return false;
    }
    ReleaseDocument();
    m_engine = std::make_unique<Engine>(std::move(parsed.document));
    return true;
}

void CXmlDocument::RetrieveParseInfo(const CString& url, int line, int position, const CString& reason) {
    // The arguments are variadic, so library string 14 must take two strings and then two
    // integers, in this order.
    m_message.Format(platform::LoadLibraryString(14), url.GetString(), reason.GetString(), line, position);
}

namespace {

// Fills the node from the engine's node and its subtree; the number of nodes taken.
int AnalyzeDocumentNode(const xml::Node* engineNode, CXmlNode& target) {
    // Counts the node itself; attributes and skipped blanks are not counted. <a x="1">hi<b/></a>
    // gives 3: a, its text and b.
    int count = 1;
    const xml::NodeKind kind = xml::Kind(engineNode);
    switch (kind) {
    case xml::NodeKind::Element: target.SetType(CXmlNode::TypeElement); break;
    case xml::NodeKind::Text: target.SetType(CXmlNode::TypeText); break;
    case xml::NodeKind::Comment: target.SetType(CXmlNode::TypeComment); break;
    default: target.SetType(CXmlNode::TypeOther); break;
    }
    // Named as in the DOM: elements by their qualified name, texts, comments and sections
    // "#text", "#comment" and "#cdata-section", instructions and references by their own name.
    target.SetName(FromXml(xml::DomName(engineNode)));
    if (kind != xml::NodeKind::Element)
        target.SetValue(ContentOf(engineNode));

    if (kind == xml::NodeKind::Element) {
        // Namespace declarations are attributes in the document's own view.
        for (const xml::NamespaceDeclaration& ns : xml::NamespaceDeclarations(engineNode)) {
            const CString name = !ns.prefix.empty() ? L"xmlns:" + FromXml(ns.prefix) : CString(L"xmlns");
            target.NewAttribute(name)->SetValue(FromXml(ns.uri));
        }
        for (const xml::Node* attribute = xml::FirstAttribute(engineNode); attribute != nullptr;
             attribute = xml::NextSibling(attribute))
            target.NewAttribute(FromXml(xml::QualifiedName(attribute)))->SetValue(ContentOf(attribute));
    }

    // The children of a reference are the entity's own content, already the reference's value.
    if (kind == xml::NodeKind::EntityReference)
        return count;
    for (const xml::Node* child = xml::FirstChild(engineNode); child != nullptr; child = xml::NextSibling(child)) {
        // White space between elements is not kept, as the engine's loading does by default.
        if (xml::Kind(child) == xml::NodeKind::Text && IsBlank(ContentOf(child)))
            continue;
        // The name is left empty because the recursive call sets both name and type.
        CXmlNode* subNode = target.NewSubNode(CString());
        count += AnalyzeDocumentNode(child, *subNode);
        // An element's value gathers its direct text children only: in <a>x<b>y</b>z</a>, a gets
        // "xz" and b gets "y". This relies on the target starting without a value, as a reset or
        // new node does.
        if (subNode->Type() == CXmlNode::TypeText)
            target.SetValueB(target.BstrValue() + subNode->BstrValue());
    }
    return count;
}

}  // namespace

// Needs a parsed document with a root element and an m_root already reset. Comments and
// instructions outside the root element are not taken over.
int CXmlDocument::ReadTree(const CString& source) {
    const int count = AnalyzeDocumentNode(xml::RootElement(m_engine->document.get()), m_root);
    ReleaseDocument();
    m_message.Format(platform::LoadLibraryString(15), source.GetString(), count);
    return count;
}

int CXmlDocument::ReadDocument(const CString& fileName) {
    // The old tree goes before the file is looked at, so a failed read leaves an empty root rather
    // than the previous content.
    m_root.Reset();
    CreateDocument();
    // The root is asked for only after a successful load, when m_engine holds the parsed document.
    if (!LoadDocument(fileName) || xml::RootElement(m_engine->document.get()) == nullptr) {
        ReleaseDocument();
        return 0;
    }
    return ReadTree(fileName);
}

int CXmlDocument::ParseXMLFromString(const CString& text) {
    m_root.Reset();
    CreateDocument();
    if (!_ParseXML(text, false) || xml::RootElement(m_engine->document.get()) == nullptr) {
        ReleaseDocument();
        return 0;
    }
    return ReadTree(L"<string>");
}

// The pointer from RootNode stays good, but pointers to nodes below it do not: those nodes are
// blanked and handed out again.
void CXmlDocument::StartNewDocument() { m_root.Reset(); }

namespace {

// Builds the node's attributes and subtree below the engine's element, every element in the
// namespace; the number of nodes written.
int CreateDocumentNode(xml::Doc* doc, xml::Node* element, CXmlNode& node, xml::Namespace* nameSpace) {
    // Counts as the reader does: one for each element, text, comment or section, none for
    // attributes.
    int count = 1;
    for (POSITION position = node.Attributes().GetHeadPosition(); position != nullptr;) {
        CXmlNode* attribute = node.Attributes().GetNextNode(position);
        xml::NewAttribute(element, ToXml(attribute->Name()), ToXml(attribute->Value()));
    }
    for (POSITION position = node.SubNodes().GetHeadPosition(); position != nullptr;) {
        CXmlNode* subNode = node.SubNodes().GetNextNode(position);
        const std::string value = ToXml(subNode->Value());
        // Text, comments and sections are written as such; an element's value is the text of its
        // text nodes where it has them, so it is written as content only where it has none.
        xml::Node* leaf = nullptr;
        if (subNode->Type() == CXmlNode::TypeText)
            leaf = xml::NewText(doc, value);
        else if (subNode->Type() == CXmlNode::TypeComment)
            leaf = xml::NewComment(doc, value);
        else if (subNode->Type() == CXmlNode::TypeOther && subNode->Name() == L"#cdata-section")
            leaf = xml::NewCData(doc, value);
        if (leaf != nullptr) {
            xml::AppendChild(element, leaf);
            ++count;
            continue;
        }
        xml::Node* child = xml::NewElement(doc, ToXml(subNode->Name()), nameSpace);
        // A node built with SetValue(5) and no text child is written as <b>5</b>. One that was
        // read has the value "5" and also a text child "5", and would come out as 55 without this
        // test. The value goes in before the child's own subtree is built.
        if (!value.empty() && !HasTextNode(*subNode))
            xml::AddContent(child, value);
        xml::AppendChild(element, child);
        count += CreateDocumentNode(doc, child, *subNode, nameSpace);
    }
    return count;
}

// The first character of the written text that XML 1.0 cannot hold in any form (a control
// character other than tab, line feed and carriage return, U+FFFE, U+FFFF); 0 when none.
unsigned ForbiddenCharacter(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // In UTF-8 a byte below 0x80 is always a whole character, so a control character is never
        // mistaken for part of a longer sequence.
        if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r')
            return byte;
        // U+FFFE is EF BF BE and U+FFFF is EF BF BF. Masking the lowest bit matches both last
        // bytes, and that same bit, added to 0xFFFE, gives the character to report.
        if (byte == 0xEF && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xBF &&
            (static_cast<unsigned char>(text[i + 2]) & 0xFE) == 0xBE)
            return 0xFFFEu | (static_cast<unsigned char>(text[i + 2]) & 1u);
    }
    return 0;
}

}  // namespace

bool CXmlDocument::SaveDocument(const CString& fileName) {
    // The text is complete and checked before the file is opened, so refused content never touches
    // the target.
    const std::optional<std::string> text = xml::Serialize(m_engine->document.get());
    if (!text)
        _com_issue_error(E_OUTOFMEMORY);
    // Written as it is, no reader would take the file back.
    if (const unsigned forbidden = ForbiddenCharacter(*text); forbidden != 0) {
        m_message.Format(platform::LoadLibraryString(20), fileName.GetString(), forbidden);
        return false;
    }
    bool saved = false;
    CAtomicFile file;
    CFileException openError;
    if (file.Open(fileName, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary, &openError)) {
        try {
            file.Write(text->data(), static_cast<UINT>(text->size()));
            // Closing can fail too, so it stands inside the try block and the save counts only
            // once it has returned.
            file.Close();
            saved = true;
        } catch (CFileException* error) {
            // The system's code is taken before Delete frees the exception. Both failure paths
            // store it as the last error before the message is put together.
            SetLastError(static_cast<DWORD>(error->m_lOsError));
            error->Delete();
            file.Abort();
        }
    } else {
        SetLastError(static_cast<DWORD>(openError.m_lOsError));
    }
    if (!saved)
        m_message = FileIO::FormatFileErrorMessage(FileIO::CFileErrorText::WriteError, fileName, true);
    return saved;
}

int CXmlDocument::WriteDocument(const CString& fileName, const CString& nameSpace) {
    // A root without sub-nodes is refused even if it has attributes, and no file is written.
    if (m_root.SubNodes().IsEmpty()) {
        m_message = platform::LoadLibraryString(16);
        return 0;
    }
    CreateDocument();
    xml::Node* element = xml::NewElement(m_engine->document.get(), ToXml(m_root.Name()));
    xml::Namespace* ns = nullptr;
    if (!nameSpace.IsEmpty()) {
        // Declared once, on the root; the same pointer is passed down so that the elements below
        // share this declaration. It stays null when no namespace is given.
        ns = xml::DeclareNamespace(element, ToXml(nameSpace));
        xml::SetNamespace(element, ns);
    }
    xml::SetRootElement(m_engine->document.get(), element);
    const int count = CreateDocumentNode(m_engine->document.get(), element, m_root, ns);
    const bool saved = SaveDocument(fileName);
    // Released before the result is checked, so both outcomes drop the engine document. On failure
    // m_message already holds the text from SaveDocument.
    ReleaseDocument();
    if (!saved)
        return 0;
    m_message.Format(platform::LoadLibraryString(17), fileName.GetString(), count);
    return 1;
}
