#include "Dunmere/Lake.h"

#include "Dunmere/LakeText.h"

#include <cassert>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <string_view>

#include <unistd.h>

namespace {

uint32_t Utf16SortKey(wchar_t c) {
    const uint32_t cp = static_cast<uint32_t>(c);
    // Supplementary characters are lead surrogates (D800-DBFF) in UTF-16: after U+D7FF, before
    // U+E000.
    if (cp >= 0x10000)
        return 0xE000 + (cp - 0x10000);
    if (cp >= 0xE000)
        return cp + 0x200000;
    return cp;
}

bool IsSectionValue(const std::wstring& value) { return value.size() == 1 && value[0] == L'{'; }

// Where a line's key or comment starts: its first ':' or ';' outside quotes.
size_t FindStop(const std::wstring& line) {
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const wchar_t c = line[i];
        if (c == L'"')
            quoted = !quoted;
        else if (!quoted && (c == L';' || c == L':'))
            return i;
    }
    return std::wstring::npos;
}

// A value without key that would read back as a key or a comment is written after ": ", which
// reads as no key.
bool NeedsEmptyKey(const std::wstring& value) {
    const size_t stop = FindStop(value);
    return stop != std::wstring::npos && (value[stop] == L':' || value[0] == L';' || value[0] == L'}');
}

bool IsClosing(const CLake::CNode& node) {
    return node.key().empty() && !node.value().empty() && node.value()[0] == L'}';
}

}  // namespace

int Utf16Less::CompareAt(wchar_t a, wchar_t b) { return Utf16SortKey(a) < Utf16SortKey(b) ? -1 : 1; }

// ---- CNode ----

CLake::CNode::CNode(NodeList* list, const std::wstring& key, const std::wstring& value, const std::wstring& comment)
    : m_list(list), m_key(key), m_value(value), m_comment(comment) {}

CLake::CNode& CLake::CNode::operator=(const std::wstring& value) {
    assert(!IsSectionValue(m_value));
    m_value = value;
    return *this;
}

void CLake::CNode::value(const std::wstring& text) {
    assert(!m_section);
    m_value = text;
}

void CLake::CNode::comment(const std::wstring& text) {
    assert(!m_section);
    m_comment = text;
}

CLake::Position CLake::CNode::listEnd() const { return m_list->end(); }

CLake::Position CLake::CNode::find(const std::wstring& key) const {
    if (m_list == nullptr)
        return Position{};
    if (!m_section)
        return listEnd();
    const auto it = m_named.find(key);
    return it == m_named.end() ? listEnd() : it->second;
}

int CLake::CNode::find_value(const std::wstring& text) const {
    if (!m_section)
        return -1;
    for (size_t i = 0; i < m_unnamed.size(); ++i)
        if (m_unnamed[i]->m_value == text)
            return static_cast<int>(i);
    return -1;
}

unsigned CLake::CNode::push_back(const std::wstring& text) {
    assert(m_list != nullptr);
    make_section();
    const Position at = m_list->insert(m_end, CNode(m_list, std::wstring(), text, std::wstring()));
    at->m_depth = m_depth + 1;
    at->m_self = at;
    m_unnamed.push_back(at);
    return static_cast<unsigned>(m_unnamed.size() - 1);
}

CLake::CNodeProxy CLake::CNode::operator[](const std::wstring& key) {
    assert(m_list != nullptr);
    return CNodeProxy(m_list, m_self, nullptr, find(key), key);
}

const CLake::CNodeProxy CLake::CNode::operator[](const std::wstring& key) const {
    assert(m_list != nullptr);
    return CNodeProxy(m_list, m_self, nullptr, find(key), key);
}

void CLake::CNode::clear() {
    m_list = nullptr;
    m_key.clear();
    m_value.clear();
    m_named.clear();
    m_unnamed.clear();
    m_depth = -1;
    m_section = false;
}

void CLake::CNode::clear_section() {
    if (!m_section || m_list == nullptr)
        return;
    Position first = std::next(m_self);
    // A section without closing line runs to the end of the list: m_end is then the list's end.
    m_list->erase(first, m_end);
    m_named.clear();
    m_unnamed.clear();
}

CLake::Position CLake::CNode::link(Position from) {
    m_named.clear();
    m_unnamed.clear();
    m_section = true;
    Position line = from;
    while (line != m_list->end()) {
        CNode& l = *line;
        l.m_depth = m_depth + 1;
        l.m_list = m_list;
        l.m_self = line;
        l.m_section = false;
        l.m_named.clear();
        l.m_unnamed.clear();
        const bool closing = IsClosing(l);
        Position target = line;
        if (!l.m_key.empty())
            target = m_named.emplace(l.m_key, line).first->second;
        else if (!closing)
            m_unnamed.push_back(line);
        if (IsSectionValue(l.m_value)) {
            line = target->link(std::next(line));
            continue;
        }
        if (closing) {
            l.m_depth = m_depth;
            m_end = line;
            return std::next(line);
        }
        ++line;
    }
    m_end = m_list->end();
    return m_list->end();
}

CLake::Position CLake::CNode::insert(const std::wstring& key) {
    assert(m_section && m_list != nullptr);
    const Position at = m_list->insert(m_end, CNode(m_list, key, std::wstring(), std::wstring()));
    at->m_self = at;
    [[maybe_unused]] const bool added = m_named.emplace(key, at).second;
    assert(added);
    return at;
}

void CLake::CNode::make_section() {
    if (m_section)
        return;
    assert(m_list != nullptr);
    m_section = true;
    m_value = L"{";
    CNode closing(m_list, std::wstring(), L"}", m_key);
    closing.m_depth = m_depth;
    const Position at = m_list->insert(std::next(m_self), closing);
    at->m_self = at;
    m_end = at;
}

std::wstring CLake::CNode::trim(std::wstring::const_iterator first, std::wstring::const_iterator last) {
    while (first != last && lake_text::IsSpace(*first))
        ++first;
    while (last != first && lake_text::IsSpace(*(last - 1)))
        --last;
    return std::wstring(first, last);
}

void CLake::CNode::set_line(const std::wstring& line) {
    const size_t stop = FindStop(line);
    m_key.clear();
    m_comment.clear();
    auto valueFirst = line.begin();
    auto valueLast = line.end();
    if (stop != std::wstring::npos && line[stop] == L':') {
        m_key = trim(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(stop));
        valueFirst = line.begin() + static_cast<std::ptrdiff_t>(stop) + 1;
    } else if (stop != std::wstring::npos) {
        const size_t first = line.find_first_not_of(L" \t\n\v\f\r");
        if (first != std::wstring::npos && (line[first] == L';' || line[first] == L'}')) {
            m_comment = trim(line.begin() + static_cast<std::ptrdiff_t>(stop) + 1, line.end());
            valueLast = line.begin() + static_cast<std::ptrdiff_t>(stop);
        }
    }
    m_value = trim(valueFirst, valueLast);
    m_section = IsSectionValue(m_value);
}

// ---- CNodeProxy ----

void CLake::CNodeProxy::create() {
    if (!missing())
        return;
    if (m_parentProxy != nullptr) {
        m_parentProxy->create();
        m_parent = m_parentProxy->m_entry;
    }
    assert(m_parent != Position{} && m_parent != m_list->end());
    m_parent->make_section();
    m_entry = m_parent->insert(m_key);
    m_entry->m_depth = m_parent->m_depth + 1;
}

CLake::CNodeProxy& CLake::CNodeProxy::operator=(int number) { return *this = std::to_wstring(number); }

CLake::CNodeProxy& CLake::CNodeProxy::operator=(const std::wstring& text) {
    create();
    *m_entry = text;
    return *this;
}

CLake::CNodeProxy::operator long() const {
    if (missing())
        return 0;
    int32_t number = 0;
    return lake_text::ParseInt32(m_entry->value(), number) ? number : 0;
}

CLake::Position CLake::CNodeProxy::position() {
    create();
    return m_entry;
}

CLake::CNodeProxy CLake::CNodeProxy::operator[](const std::wstring& key) {
    const Position entry = missing() ? m_list->end() : m_entry->find(key);
    return CNodeProxy(m_list, missing() ? m_list->end() : m_entry, this, entry, key);
}

// ---- CLake ----

CLake::CLake(const CString& fileName) {
    clear();
    if (!fileName.IsEmpty())
        read(fileName);
}

CLake::CLake(const CLake& other) : m_nodes(other.m_nodes) { relink(); }

CLake& CLake::operator=(const CLake& other) {
    if (this == &other)
        return *this;
    m_nodes = other.m_nodes;
    relink();
    return *this;
}

void CLake::relink(bool fresh) {
    // Copied lines that no index reaches (after a closing line at the top level) keep no stale
    // positions of another lake; lines just read have none.
    for (auto it = m_nodes.begin(); !fresh && it != m_nodes.end(); ++it) {
        it->m_list = &m_nodes;
        it->m_self = it;
        it->m_depth = -1;
        it->m_section = false;
        it->m_named.clear();
        it->m_unnamed.clear();
    }
    CNode& r = m_nodes.front();
    const std::wstring comment = r.m_comment;
    r.clear();
    r.m_comment = comment;
    r.m_list = &m_nodes;
    r.m_self = m_nodes.begin();
    r.m_depth = -1;
    r.link(std::next(m_nodes.begin()));
}

void CLake::clear() {
    m_nodes.clear();
    m_nodes.emplace_back();
    relink();
}

void CLake::merge(CLake& other) {
    // Copied first, so that merging a lake into itself copies its lines once.
    NodeList copies(std::next(other.m_nodes.begin()), other.m_nodes.end());
    m_nodes.splice(m_nodes.end(), copies);
    relink();
}

bool CLake::read(const CString& fileName) {
    if (!fileName.IsEmpty())
        m_fileName = fileName;
    NodeList nodes;
    nodes.emplace_back();
    const lake_text::LineSink append = [](void* list, const std::wstring& line) {
        static_cast<NodeList*>(list)->emplace_back().set_line(line);
    };
    if (!lake_text::ReadLines(m_fileName.GetString(), append, &nodes))
        return false;
    m_nodes.swap(nodes);
    relink(true);
    return true;
}

bool CLake::write(const CString& fileName) const {
    if (!fileName.IsEmpty())
        m_fileName = fileName;
    std::wstring text;
    for (auto it = std::next(m_nodes.begin()); it != m_nodes.end(); ++it) {
        text.append(static_cast<size_t>(std::max(it->m_depth, 0)), L'\t');
        if (!it->m_key.empty() || NeedsEmptyKey(it->m_value))
            text.append(it->m_key).append(L": ");
        text.append(it->m_value);
        if (!it->m_comment.empty())
            text.append(L"\t; ").append(it->m_comment);
        text.append(L"\r\n");
    }
    return lake_text::WriteUtf8File(m_fileName.GetString(), text);
}

CLake& CParameterLake::Lake() {
    static CLake lake;
    return lake;
}
