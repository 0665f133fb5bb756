#include "file-services/XmlNode.h"

#include "file-services/FileErrors.h"
#include "file-services/FileOperations.h"
#include "file-services/ScrivelStrings.h"

#include "platform/core/Errors.h"
#include "platform/core/File.h"
#include "platform/core/FileSystem.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <string>

namespace {

CString FromXml(const xmlChar* text) {
    return text != nullptr ? platform::FromUtf8(reinterpret_cast<const char*>(text)) : CString();
}

std::string ToXml(const CString& text) { return platform::ToUtf8(text); }

const xmlChar* XmlText(const std::string& text) { return reinterpret_cast<const xmlChar*>(text.c_str()); }

// A node's content as text, freed by the engine's allocator.
CString ContentOf(const xmlNode* node) {
    xmlChar* content = xmlNodeGetContent(node);
    CString text = FromXml(content);
    if (content != nullptr)
        xmlFree(content);
    return text;
}

// The name with its namespace prefix, as the document spells it.
CString QualifiedName(const xmlChar* name, const xmlNs* ns) {
    CString result;
    if (ns != nullptr && ns->prefix != nullptr)
        result = FromXml(ns->prefix) + L":";
    return result + FromXml(name);
}

bool IsBlank(const CString& text) {
    for (int i = 0; i < text.GetLength(); ++i) {
        if (!std::iswspace(static_cast<wint_t>(text[i])))
            return false;
    }
    return true;
}

bool HasTextNode(CXmlNode& node) {
    for (POSITION position = node.SubNodes().GetHeadPosition(); position != nullptr;) {
        if (node.SubNodes().GetNextNode(position)->Type() == CXmlNode::TypeText)
            return true;
    }
    return false;
}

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

CXmlNodeList::~CXmlNodeList() = default;

CXmlNode* CXmlNodeList::NewNode() {
    CXmlNode* node;
    if (m_pool != nullptr && !m_pool->IsEmpty()) {
        node = static_cast<CXmlNode*>(m_pool->RemoveHead());
        node->Reset();
    } else {
        node = new CXmlNode;
    }
    AddTail(node);
    return node;
}

void CXmlNodeList::EmptyList() {
    if (IsEmpty())
        return;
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
    text.Format(L"%g", static_cast<double>(value));
    SetValue(text);
}

CXmlNode* CXmlNode::NewAttribute(const CString& name) {
    CXmlNode* node = m_attributes.NewNode();
    node->SetAttribute();
    node->SetName(name);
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

CString CXmlNode::GetAttributeValue(const CString& name) {
    const CXmlNode* attribute = GetAttribute(name);
    return attribute != nullptr ? attribute->Value() : CString();
}

int CXmlNode::GetAttributeValueInt(const CString& name) { return LeadingInt(GetAttributeValue(name)); }

float CXmlNode::GetAttributeValueFloat(const CString& name) { return LeadingFloat(GetAttributeValue(name)); }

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
    result.RemoveAll();
    int count = 0;
    CollectByName(name, result, count);
    return count;
}

CString CXmlNode::GetValue(const CString& name) {
    CXmlNodeList found;
    return GetChildrenByName(name, found) > 0 ? found.GetFirstNode()->Value() : CString();
}

int CXmlNode::GetValueInt(const CString& name) { return LeadingInt(GetValue(name)); }

float CXmlNode::GetValueFloat(const CString& name) { return LeadingFloat(GetValue(name)); }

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

void CXmlNode::SetReservoir(CXmlNodeList* pool) {
    m_attributes.SetPool(pool);
    m_subNodes.SetPool(pool);
}

CString CXmlNode::ToString() const {
    static const wchar_t* const kTypeWords[] = {L"Leer", L"Element", L"Atrribut", L"Text", L"Kommentar", L"Sonstige"};
    const wchar_t* word = m_type >= TypeEmpty && m_type <= TypeOther ? kTypeWords[m_type] : L"Sonstige";
    CString text;
    text.Format(L"<%s> (%s): %s", m_name.GetString(), word, Value().GetString());
    return text;
}

// ---- CXmlDocument --------------------------------------------------------------------------

struct CXmlDocument::Engine {
    xmlDocPtr document = nullptr;

    explicit Engine(xmlDocPtr engineDocument) : document(engineDocument) {}
    ~Engine() { xmlFreeDoc(document); }
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static int AnalyzeDocumentNode(xmlNode* engineNode, CXmlNode& target);
    int CreateDocumentNode(xmlNode* element, CXmlNode& node, xmlNs* nameSpace);
};

CXmlDocument::CXmlDocument() { m_root.SetReservoir(&m_pool); }

CXmlDocument::~CXmlDocument() {
    m_root.Reset();
    m_root.SetReservoir(nullptr);
    m_pool.DeleteAll();
    ReleaseDocument();
}

void CXmlDocument::CreateDocument() {
    ReleaseDocument();
    xmlInitParser();
    xmlDocPtr document = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
    if (document == nullptr)
        _com_issue_error(E_OUTOFMEMORY);
    m_engine = std::make_unique<Engine>(document);
}

void CXmlDocument::ReleaseDocument() { m_engine.reset(); }

bool CXmlDocument::LoadDocument(const CString& fileName) {
    if (!FileIO::FileExists(fileName)) {
        m_message = ScrivelFormatString(13, fileName);
        return false;
    }
    return _ParseXML(fileName, true);
}

bool CXmlDocument::_ParseXML(const CString& source, bool fromFile) {
    xmlParserCtxtPtr context = xmlNewParserCtxt();
    if (context == nullptr)
        _com_issue_error(E_OUTOFMEMORY);
    // No network access, and no messages of the engine's own: failures are reported here.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    xmlDocPtr parsed;
    if (fromFile) {
        parsed = xmlCtxtReadFile(context, platform::NativePath(source).c_str(), nullptr, options);
    } else {
        const std::string text = ToXml(source);
        parsed = xmlCtxtReadMemory(context, text.data(), static_cast<int>(text.size()), nullptr, "UTF-8", options);
    }
    if (parsed == nullptr || !context->wellFormed) {
        const xmlError* error = xmlCtxtGetLastError(context);
        const CString reason = error != nullptr ? FromXml(reinterpret_cast<const xmlChar*>(error->message)).Trim()
                                                : CString(L"not well-formed");
        RetrieveParseInfo(fromFile ? source : CString(), error != nullptr ? error->line : 0,
                          error != nullptr ? error->int2 : 0, reason);
        if (parsed != nullptr)
            xmlFreeDoc(parsed);
        xmlFreeParserCtxt(context);
        return false;
    }
    xmlFreeParserCtxt(context);
    ReleaseDocument();
    m_engine = std::make_unique<Engine>(parsed);
    return true;
}

void CXmlDocument::RetrieveParseInfo(const CString& url, int line, int position, const CString& reason) {
    m_message.Format(ScrivelLoadString(14), url.GetString(), reason.GetString(), line, position);
}

int CXmlDocument::Engine::AnalyzeDocumentNode(xmlNode* engineNode, CXmlNode& target) {
    int count = 1;
    switch (engineNode->type) {
    case XML_ELEMENT_NODE:
        target.SetType(CXmlNode::TypeElement);
        target.SetName(QualifiedName(engineNode->name, engineNode->ns));
        break;
    case XML_TEXT_NODE:
        target.SetType(CXmlNode::TypeText);
        target.SetName(L"#text");
        break;
    case XML_COMMENT_NODE:
        target.SetType(CXmlNode::TypeComment);
        target.SetName(L"#comment");
        break;
    case XML_CDATA_SECTION_NODE:
        target.SetType(CXmlNode::TypeOther);
        target.SetName(L"#cdata-section");
        break;
    default:
        target.SetType(CXmlNode::TypeOther);
        target.SetName(FromXml(engineNode->name));
        break;
    }
    if (engineNode->type != XML_ELEMENT_NODE)
        target.SetValue(ContentOf(engineNode));

    if (engineNode->type == XML_ELEMENT_NODE) {
        // Namespace declarations are attributes in the document's own view.
        for (const xmlNs* ns = engineNode->nsDef; ns != nullptr; ns = ns->next) {
            const CString name = ns->prefix != nullptr ? L"xmlns:" + FromXml(ns->prefix) : CString(L"xmlns");
            target.NewAttribute(name)->SetValue(FromXml(ns->href));
        }
        for (xmlAttr* attribute = engineNode->properties; attribute != nullptr; attribute = attribute->next) {
            target.NewAttribute(QualifiedName(attribute->name, attribute->ns))
                ->SetValue(ContentOf(reinterpret_cast<xmlNode*>(attribute)));
        }
    }

    // The children of a reference are the entity's own content, already the reference's value.
    if (engineNode->type == XML_ENTITY_REF_NODE)
        return count;
    for (xmlNode* child = engineNode->children; child != nullptr; child = child->next) {
        // White space between elements is not kept, as the engine's loading does by default.
        if (child->type == XML_TEXT_NODE && IsBlank(ContentOf(child)))
            continue;
        CXmlNode* subNode = target.NewSubNode(CString());
        count += AnalyzeDocumentNode(child, *subNode);
        if (subNode->Type() == CXmlNode::TypeText)
            target.SetValueB(target.BstrValue() + subNode->BstrValue());
    }
    return count;
}

int CXmlDocument::ReadTree(const CString& source) {
    const int count = Engine::AnalyzeDocumentNode(xmlDocGetRootElement(m_engine->document), m_root);
    ReleaseDocument();
    m_message.Format(ScrivelLoadString(15), source.GetString(), count);
    return count;
}

int CXmlDocument::ReadDocument(const CString& fileName) {
    m_root.Reset();
    CreateDocument();
    if (!LoadDocument(fileName) || xmlDocGetRootElement(m_engine->document) == nullptr) {
        ReleaseDocument();
        return 0;
    }
    return ReadTree(fileName);
}

int CXmlDocument::ParseXMLFromString(const CString& text) {
    m_root.Reset();
    CreateDocument();
    if (!_ParseXML(text, false) || xmlDocGetRootElement(m_engine->document) == nullptr) {
        ReleaseDocument();
        return 0;
    }
    return ReadTree(L"<string>");
}

void CXmlDocument::StartNewDocument() { m_root.Reset(); }

int CXmlDocument::Engine::CreateDocumentNode(xmlNode* element, CXmlNode& node, xmlNs* nameSpace) {
    int count = 1;
    for (POSITION position = node.Attributes().GetHeadPosition(); position != nullptr;) {
        CXmlNode* attribute = node.Attributes().GetNextNode(position);
        xmlNewProp(element, XmlText(ToXml(attribute->Name())), XmlText(ToXml(attribute->Value())));
    }
    for (POSITION position = node.SubNodes().GetHeadPosition(); position != nullptr;) {
        CXmlNode* subNode = node.SubNodes().GetNextNode(position);
        const std::string value = ToXml(subNode->Value());
        // Text, comments and sections are written as such; an element's value is the text of its
        // text nodes where it has them, so it is written as content only where it has none.
        xmlNode* leaf = nullptr;
        if (subNode->Type() == CXmlNode::TypeText)
            leaf = xmlNewDocText(document, XmlText(value));
        else if (subNode->Type() == CXmlNode::TypeComment)
            leaf = xmlNewDocComment(document, XmlText(value));
        else if (subNode->Type() == CXmlNode::TypeOther && subNode->Name() == L"#cdata-section")
            leaf = xmlNewCDataBlock(document, XmlText(value), static_cast<int>(value.size()));
        if (leaf != nullptr) {
            xmlAddChild(element, leaf);
            ++count;
            continue;
        }
        xmlNode* child = xmlNewDocNode(document, nameSpace, XmlText(ToXml(subNode->Name())), nullptr);
        if (!value.empty() && !HasTextNode(*subNode))
            xmlNodeAddContent(child, XmlText(value));
        xmlAddChild(element, child);
        count += CreateDocumentNode(child, *subNode, nameSpace);
    }
    return count;
}

bool CXmlDocument::SaveDocument(const CString& fileName) {
    xmlChar* text = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(m_engine->document, &text, &size, "UTF-8", 0);
    if (text == nullptr)
        _com_issue_error(E_OUTOFMEMORY);
    bool saved = false;
    CFile file;
    CFileException openError;
    if (file.Open(fileName, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary, &openError)) {
        try {
            file.Write(text, static_cast<UINT>(size));
            file.Close();
            saved = true;
        } catch (CFileException* error) {
            SetLastError(static_cast<DWORD>(error->m_lOsError));
            error->Delete();
            file.Abort();
        }
    } else {
        SetLastError(static_cast<DWORD>(openError.m_lOsError));
    }
    xmlFree(text);
    if (!saved)
        m_message = FileIO::FormatFileErrorMessage(FileIO::CFileErrorText::WriteError, fileName, true);
    return saved;
}

int CXmlDocument::WriteDocument(const CString& fileName, const CString& nameSpace) {
    if (m_root.SubNodes().IsEmpty()) {
        m_message = ScrivelLoadString(16);
        return 0;
    }
    CreateDocument();
    xmlNode* element = xmlNewDocNode(m_engine->document, nullptr, XmlText(ToXml(m_root.Name())), nullptr);
    xmlNs* ns = nullptr;
    if (!nameSpace.IsEmpty()) {
        ns = xmlNewNs(element, XmlText(ToXml(nameSpace)), nullptr);
        xmlSetNs(element, ns);
    }
    xmlDocSetRootElement(m_engine->document, element);
    const int count = m_engine->CreateDocumentNode(element, m_root, ns);
    const bool saved = SaveDocument(fileName);
    ReleaseDocument();
    if (!saved)
        return 0;
    m_message.Format(ScrivelLoadString(17), fileName.GetString(), count);
    return 1;
}
