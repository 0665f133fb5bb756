#pragma once
// xmldoc and xmlnode: an XML document as a tree of value nodes reached by XPath. Documents are
// made on first use (declaration plus a root element named by rootname), shared between copies
// until one copy changes, and read, written indented and transformed with XSLT. Node handles
// may stand for nodes that do not exist yet: such a handle remembers the path by which it was
// asked for and creates the element when it is first written.
//
// One thread at a time per document and the handles reached from it.

#include "platform/core/CString.h"
#include "platform/core/ComSupport.h"

#include <memory>
#include <utility>
#include <vector>
#include "Fundrel/FundrelExport.h"

// The engine's node; opaque outside the implementation.
struct IXMLDOMNode;

// The string type node names are given in: reference-counted, shared by copies.
using CBString = _bstr_t;

class xmldoc;

class FUNDREL_EXPORT xmlnode {
public:
    struct xmlnRep;

    // Takes over `node`; shares the parent's representation; a missing node without arguments.
    xmlnode(IXMLDOMNode* node = nullptr, xmlnode* parent = nullptr, xmldoc* doc = nullptr,
            const _bstr_t& name = _bstr_t());
    xmlnode(const xmlnode& other);
    // Shares the other handle's representation (iteration state included); values are
    // written only by the value assignments below.
    xmlnode& operator=(const xmlnode& other);
    ~xmlnode();

    // The first node the XPath expression selects relative to this one. The handle remembers
    // the path, so a write through it creates an element of that name when nothing matched.
    xmlnode operator[](const _bstr_t& path);
    xmlnode operator[](const wchar_t* path);
    // Const lookups give handles that never create or separate anything.
    const xmlnode operator[](const _bstr_t& path) const;
    const xmlnode operator[](const wchar_t* path) const;

    // True when the node does not exist.
    bool operator!() const;

    // Iteration: Find (matches of a path) or List (children), then operator++ until it
    // returns a missing handle.
    void Find(const _bstr_t& path) const;
    // Find with string variables ($name in the path): a value never changes what is selected.
    void Find(const _bstr_t& path, const std::vector<std::pair<_bstr_t, _bstr_t>>& variables) const;
    void List() const;
    long ListLength() const;
    void ResetListIterator() const;
    xmlnode operator++(int);
    const xmlnode operator++(int) const;

    // A new last child element of that name.
    xmlnode Append(const _bstr_t& name);
    // Removes the children of that name; false when there was none.
    bool Delete(const _bstr_t& name);
    // Removes this node from its parent; the handle is missing afterwards.
    bool Delete();

    // The attribute, added with an empty value when absent; the const form only finds it.
    xmlnode Attribute(const _bstr_t& name);
    const xmlnode Attribute(const _bstr_t& name) const;
    void DeleteAttribute(const _bstr_t& name);

    // The name by which the node is created and found again; the engine node keeps its name.
    void Name(_bstr_t name);
    CBString Name() const;
    // The line of the document's text on which the element's start tag ends; 0 when not known.
    long Line() const;

    // Reads. Integers and bool coerce the value and throw _com_error when it is no such number;
    // float and double scan a leading number and give 0 for text without one.
    operator _variant_t() const;
    operator float() const;
    operator double() const;
    operator short() const;
    operator unsigned short() const;
    operator int() const;
    operator unsigned int() const;
    // long and unsigned long take the value as a 32-bit integer (VT_I4, VT_UI4) although long
    // has 64 bits here; long long and unsigned long long take all 64.
    operator long() const;
    operator unsigned long() const;
    operator long long() const;
    operator unsigned long long() const;
    operator bool() const;

    // Writes: the value as text replaces the node's content (created first when missing).
    xmlnode& operator=(const _bstr_t& text);
    xmlnode& operator=(const wchar_t* text);
    xmlnode& operator=(const CString& text);
    xmlnode& operator=(const char* text);
    xmlnode& operator=(_variant_t value);
    xmlnode& operator=(int value);
    xmlnode& operator=(unsigned int value);
    xmlnode& operator=(bool value);
    xmlnode& operator=(float value);
    xmlnode& operator=(double value);

    // Textual comparisons of the node's value with the operand's text.
    bool operator==(long value) const;
    bool operator==(float value) const;
    bool operator==(const wchar_t* text) const;
    bool operator==(_bstr_t text) const;
    bool operator==(const char* text) const;
    bool operator!=(long value) const { return !(*this == value); }
    bool operator!=(float value) const { return !(*this == value); }
    bool operator!=(const wchar_t* text) const { return !(*this == text); }
    bool operator!=(_bstr_t text) const { return !(*this == text); }
    bool operator!=(const char* text) const { return !(*this == text); }

private:
    friend class xmldoc;
    explicit xmlnode(std::shared_ptr<xmlnRep> rep);

    _variant_t Value() const;
    _bstr_t ValueText() const;

    std::shared_ptr<xmlnRep> rep;
};

class FUNDREL_EXPORT xmldoc {
public:
    struct xmldRep;
    // Fills the engine document from a text (a path or XML) and reports in `loaded` whether it
    // did; returns a status (negative: failure).
    using loader_t = HRESULT (*)(xmldRep& document, const wchar_t* text, VARIANT_BOOL& loaded);

    xmldoc();
    xmldoc(const xmldoc& other);
    xmldoc& operator=(const xmldoc& other);
    ~xmldoc();

    // root() followed by the node lookup.
    xmlnode operator[](const _bstr_t& path);
    const xmlnode operator[](const _bstr_t& path) const;

    // The number of xmldoc objects sharing the document; 0 while there is none.
    long RefCount() const;

    // Replaces the content by the file's (or the text's); a failure leaves no document.
    virtual bool read(const wchar_t* path);
    virtual bool read_string(const wchar_t* xml);
    // Why the last read failed ("line 3: ..."); empty after one that succeeded.
    const CString& ReadFailure() const { return m_readFailure; }
    // Reformats the document (indented, UTF-8, standalone declaration) and saves it.
    virtual bool write(const wchar_t* path) const;

    // Replaces the content by the result of the style sheet applied to it.
    bool transform(const xmldoc& stylesheet);
    // Adds <?target data?> after the declaration unless an equal instruction is there.
    bool add_processing_instruction(const _bstr_t& target, const _bstr_t& data);

protected:
    // The document element (the document is made first when there is none).
    xmlnode root();
    const xmlnode root() const;
    // The root element's name in documents made here; empty: no root element.
    virtual const _bstr_t& rootname() const;

    bool _read(loader_t loader, const wchar_t* text);
    void SetReadFailure(const CString& why) { m_readFailure = why; }

private:
    friend class xmlnode;
    friend struct xmlnode::xmlnRep;

    // Makes the document when there is none and separates a shared one; true when separated.
    bool modify();
    bool FormatDOMDocument() const;

    std::shared_ptr<xmldRep> rep;
    CString m_readFailure;
};
