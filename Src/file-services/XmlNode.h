#pragma once
// A whole XML file (or XML text) read into a tree of nodes held in memory, and such a tree
// written to an XML file (UTF-8 with an XML declaration). The XML engine is used only during
// a read or a write. Nodes removed from a document's tree go to the document's node pool and
// are reused by later reads and builds.

#include "platform/core/CString.h"
#include "platform/core/Collections.h"
#include "platform/core/ComSupport.h"
#include "platform/core/Exception.h"
#include "platform/core/Object.h"
#include "file-services/ScrivelExport.h"

#include <memory>

class CXmlNode;

// Node pointers in document order. The list deletes no node itself: EmptyList hands them to
// the pool (or deletes them when there is none), DeleteAll deletes them.
class SCRIVEL_EXPORT CXmlNodeList : public CObList {
public:
    CXmlNodeList();
    ~CXmlNodeList() override;

    // A node appended to the list: the pool's first (reset) or a new one.
    CXmlNode* NewNode();
    void EmptyList();
    void DeleteAll();

    CXmlNode* GetFirstNode();
    CXmlNode* GetNextNode(POSITION& position);
    CXmlNode* GetPrevNode(POSITION& position);

    CXmlNodeList* Pool() const { return m_pool; }
    void SetPool(CXmlNodeList* pool) { m_pool = pool; }

private:
    CXmlNodeList* m_pool = nullptr;  // not owned
};

class SCRIVEL_EXPORT CXmlNode : public CObject {
    DECLARE_DYNAMIC(CXmlNode)

public:
    enum NodeType {
        TypeEmpty = 0,
        TypeElement = 1,
        TypeAttribute = 2,
        TypeText = 3,
        TypeComment = 4,
        TypeOther = 5
    };

    CXmlNode();
    ~CXmlNode() override;

    CString Name() const { return m_name; }
    void SetName(const CString& name) { m_name = name; }
    int Type() const { return m_type; }
    void SetType(int type) { m_type = type; }
    void SetElement() { m_type = TypeElement; }
    void SetAttribute() { m_type = TypeAttribute; }

    CString Value() const;
    _bstr_t BstrValue() const { return m_value; }
    void SetValue(const CString& value);
    void SetValueB(const _bstr_t& value) { m_value = value; }
    void SetValue(int value);    // "%d"
    void SetValue(float value);  // "%g"

    CXmlNodeList& Attributes() { return m_attributes; }
    CXmlNodeList& SubNodes() { return m_subNodes; }

    CXmlNode* NewAttribute(const CString& name);
    CXmlNode* NewSubNode(const CString& name);

    // The first attribute of that name, or null; its value (empty, 0 when missing or no number).
    CXmlNode* GetAttribute(const CString& name);
    CString GetAttributeValue(const CString& name);
    int GetAttributeValueInt(const CString& name);
    float GetAttributeValueFloat(const CString& name);

    // Every node below this one (depth first, parents first) named exactly so; the result
    // list is emptied first and deletes nothing. Attributes are not searched.
    int GetChildrenByName(const CString& name, CXmlNodeList& result);
    // The value of the first such node.
    CString GetValue(const CString& name);
    int GetValueInt(const CString& name);
    float GetValueFloat(const CString& name);

    // Empties the node (its lists go to the pool): an element without name and value.
    void Reset();
    // Gives both lists that pool.
    void SetReservoir(CXmlNodeList* pool);

    // "<name> (type word): value".
    CString ToString() const;

private:
    void CollectByName(const CString& name, CXmlNodeList& result, int& count);

    CString m_name;
    _bstr_t m_value;
    int m_type;
    CXmlNodeList m_attributes;
    CXmlNodeList m_subNodes;
};

class SCRIVEL_EXPORT CXmlDocument : public CObject {
public:
    CXmlDocument();
    ~CXmlDocument() override;

    // The number of nodes read (0 on failure, explained by ErrorMessage).
    int ReadDocument(const CString& fileName);
    int ParseXMLFromString(const CString& text);
    // 1 on success, 0 on failure; every element is written in the namespace (none when empty).
    int WriteDocument(const CString& fileName, const CString& nameSpace);

    // An empty element as root, for a tree the caller builds.
    void StartNewDocument();
    CXmlNode* RootNode() { return &m_root; }
    // The error or information text of the last read or write.
    CString ErrorMessage() const { return m_message; }

protected:
    void CreateDocument();
    void ReleaseDocument();
    bool LoadDocument(const CString& fileName);
    bool _ParseXML(const CString& source, bool fromFile);
    void RetrieveParseInfo(const CString& url, int line, int position, const CString& reason);
    bool SaveDocument(const CString& fileName);

private:
    // The XML engine's document and the conversions between its nodes and CXmlNode trees; only
    // XmlNode.cpp sees the engine.
    struct Engine;

    int ReadTree(const CString& source);

    CXmlNode m_root;
    CXmlNodeList m_pool;
    CString m_message;
    std::unique_ptr<Engine> m_engine;
};

// Offered to callers; this library throws none.
class SCRIVEL_EXPORT CXmlException : public CException {
public:
    explicit CXmlException(const CString& text) : m_message(CString(L"XML ") + text) {}

    CString m_message;
};
