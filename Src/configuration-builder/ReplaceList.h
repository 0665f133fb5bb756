#pragma once
// Definition lists of the configuration builder: named values that replace their names in text,
// applied entry by entry and then through the parent list.

#include "platform/core/CString.h"

#include <memory>
#include <utility>
#include <vector>

// One definition: a name and the text that replaces it.
class CReplaceItem {
public:
    CReplaceItem(CString name, CString value) : m_name(std::move(name)), m_value(std::move(value)) {}

    const CString& Name() const { return m_name; }
    const CString& Value() const { return m_value; }

    // A replaced text longer than this is refused: definitions that hold each other's names twice
    // double the text with every definition.
    static constexpr int kMaxTextLength = 1000000;

    // Replaces every occurrence of the name by the value, searching on behind each occurrence in
    // the text as it was (never inside an inserted value). An empty name matches nothing.
    // Returns the number of replacements; a result longer than kMaxTextLength throws
    // CParseException and leaves the text as it was.
    int Replace(CString& text) const;

private:
    CString m_name;
    CString m_value;
};

// The definitions of one source file (or the root list of a run), in the order they were added;
// the parent (not owned) is expanded after the list's own entries.
class CReplaceList {
public:
    explicit CReplaceList(const CReplaceList* parent = nullptr) : m_parent(parent) {}
    CReplaceList(const CReplaceList&) = delete;
    CReplaceList& operator=(const CReplaceList&) = delete;

    // Appends an entry; an earlier entry of the same name stays where it is (and wins).
    void Add(CString name, CString value);
    // Whether this list itself (not its parent) holds an entry of exactly this name.
    bool IsDefined(const CString& name) const;
    // Applies every entry's Replace from the first to the last, then the parent's Expand.
    void Expand(CString& text) const;
    // The first entry of exactly this name in this list itself; null when none.
    const CReplaceItem* Find(const CString& name) const;

    const CReplaceList* Parent() const { return m_parent; }
    const std::vector<std::unique_ptr<CReplaceItem>>& Items() const { return m_items; }

private:
    const CReplaceList* m_parent;
    std::vector<std::unique_ptr<CReplaceItem>> m_items;
};
