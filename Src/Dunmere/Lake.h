#pragma once
// CLake: a UTF-8 text file of nested sections, named values, unnamed values and comments, held
// as an ordered list of lines with an index per section. Lookups by key go through a node proxy
// that can create the entry on assignment. CParameterLake::Lake() is the one process-wide lake
// that holds the parameters of the current test object.
//
// Threads: a lake is used by one thread at a time; nothing here locks.
// Positions (iterators into the list of lines) stay valid until their lines are removed; read,
// clear and assignment remove all lines.

#include "platform/core/CString.h"

#include <list>
#include <map>
#include <string>
#include <vector>
#include "Dunmere/DunmereExport.h"

// Orders texts by their UTF-16 code units (characters beyond U+FFFF sort as their surrogate
// pairs do), so that sorted forms agree with files written on a 16-bit wchar_t platform.
struct DUNMERE_EXPORT Utf16Less {
    static int Compare(const wchar_t* a, const wchar_t* b) {
        while (*a == *b && *a != 0)
            ++a, ++b;
        return *a == *b ? 0 : CompareAt(*a, *b);
    }
    // The order of two different characters.
    static int CompareAt(wchar_t a, wchar_t b);
    bool operator()(const std::wstring& a, const std::wstring& b) const { return Compare(a.c_str(), b.c_str()) < 0; }
};

class DUNMERE_EXPORT CLake {
public:
    class CNode;
    class CNodeProxy;
    using NodeList = std::list<CNode>;
    using Position = NodeList::iterator;

    class CNode {
    public:
        using NamedIndex = std::map<std::wstring, Position, Utf16Less>;
        using UnnamedIndex = std::vector<Position>;

        CNode() = default;
        CNode(NodeList* list, const std::wstring& key, const std::wstring& value, const std::wstring& comment);
        CNode(const CNode&) = default;
        CNode& operator=(const CNode&) = default;
        // Sets the value; the node must not be a section opening.
        CNode& operator=(const std::wstring& value);

        const std::wstring& key() const { return m_key; }
        const std::wstring& value() const { return m_value; }
        void value(const std::wstring& text);
        const std::wstring& comment() const { return m_comment; }
        void comment(const std::wstring& text);
        bool is_named() const { return !m_key.empty(); }
        bool is_section() const { return m_section; }
        int depth() const { return m_depth; }

        unsigned named_size() const { return static_cast<unsigned>(m_named.size()); }
        unsigned unnamed_size() const { return static_cast<unsigned>(m_unnamed.size()); }
        NamedIndex::const_iterator begin_named() const { return m_named.begin(); }
        NamedIndex::const_iterator end_named() const { return m_named.end(); }
        UnnamedIndex::const_iterator begin_unnamed() const { return m_unnamed.begin(); }
        UnnamedIndex::const_iterator end_unnamed() const { return m_unnamed.end(); }

        // The position of the named entry; the end of the owning list when missing.
        Position find(const std::wstring& key) const;
        // Index of the first unnamed entry whose value equals the text; -1 when none.
        int find_value(const std::wstring& text) const;
        // Appends an unnamed value (the node becomes a section first); its unnamed index.
        unsigned push_back(const std::wstring& text);
        CNodeProxy operator[](const std::wstring& key);
        const CNodeProxy operator[](const std::wstring& key) const;

        void clear();
        void clear_section();
        // Indexes the section whose content starts at `from`; the position after its closing
        // line, or the end of the list.
        Position link(Position from);
        void set_collection(NodeList* list) { m_list = list; }

    private:
        friend class CLake;
        friend class CNodeProxy;

        Position insert(const std::wstring& key);
        void make_section();
        void set_line(const std::wstring& line);
        static std::wstring trim(std::wstring::const_iterator first, std::wstring::const_iterator last);
        Position listEnd() const;

        NodeList* m_list = nullptr;
        std::wstring m_key;
        std::wstring m_value;
        std::wstring m_comment;
        NamedIndex m_named;
        UnnamedIndex m_unnamed;
        Position m_end{};
        int m_depth = -1;
        bool m_section = false;
        // The node's own line; set whenever the node is placed in a list.
        Position m_self{};
    };

    // The result of a lookup; valid until the lines it refers to are removed.
    class CNodeProxy {
    public:
        CNodeProxy(NodeList* list, Position parent, CNodeProxy* parentProxy, Position entry, const std::wstring& key)
            : m_list(list), m_parent(parent), m_parentProxy(parentProxy), m_entry(entry), m_key(key) {}

        bool missing() const { return m_entry == m_list->end(); }
        void create();
        CNodeProxy& operator=(int number);
        CNodeProxy& operator=(const CString& text) { return *this = std::wstring(text.GetString()); }
        CNodeProxy& operator=(const std::wstring& text);
        operator std::wstring() const { return value_text(); }
        // The value read as a decimal number; 0 when missing, not a number or beyond 32 bits.
        operator long() const;
        std::wstring value_text() const { return missing() ? std::wstring() : m_entry->value(); }
        int find_value(const std::wstring& text) const { return missing() ? -1 : m_entry->find_value(text); }
        Position position();
        // The entry's node; only when not missing.
        const CNode& node() const { return *m_entry; }
        CNodeProxy operator[](const std::wstring& key);
        CNodeProxy operator[](const wchar_t* key) { return (*this)[std::wstring(key)]; }

    private:
        NodeList* m_list;
        Position m_parent;
        CNodeProxy* m_parentProxy;
        Position m_entry;
        std::wstring m_key;
    };

    explicit CLake(const CString& fileName = CString());
    CLake(const CLake& other);
    ~CLake() = default;
    CLake& operator=(const CLake& other);

    CNodeProxy operator[](const std::wstring& key) { return root()[key]; }
    const CNodeProxy operator[](const std::wstring& key) const { return root()[key]; }

    void clear();
    bool empty() const { return m_nodes.size() <= 1; }
    const CString& filename() const { return m_fileName; }
    // Replaces the lines by those of the file. False, and the lake unchanged, when the file
    // cannot be opened or read, starts with a broken byte-order mark or holds bytes that are
    // not UTF-8.
    bool read(const CString& fileName);
    // Writes all lines to the file through a temporary file that replaces it; false when any
    // step fails or a text cannot be encoded (the old file then stays as it was).
    bool write(const CString& fileName) const;
    void merge(CLake& other);

    CNode& root() { return m_nodes.front(); }
    const CNode& root() const { return m_nodes.front(); }
    // Every line, the root first.
    const NodeList& nodes() const { return m_nodes; }

private:
    // Resets the root and indexes the lines after it.
    void relink(bool fresh = false);

    mutable CString m_fileName;
    NodeList m_nodes;
};

class DUNMERE_EXPORT CParameterLake {
public:
    // Made on first use, empty and without file name; not guarded against two first callers.
    static CLake& Lake();
};
