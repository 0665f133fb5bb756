// The line syntax of entries: a sea line split into its name and values, and formed again from
// them (the text of each value is sealine's).

#include "Bellcove/ResourceEntry.h"

#include "Bellcove/SeaCodePage.h"
#include "Bellcove/internal/SeaLine.h"

#include <cwchar>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>

using sealine::IsSpace;
using sealine::TrimmedRight;

namespace {

// Appends to a buffer while there is room and counts the length the whole text needs.
class LineWriter {
public:
    LineWriter(wchar_t* buffer, int capacity) : m_buffer(buffer), m_capacity(capacity) {}
    SEALINE_CHARACTER_LOOP void Put(wchar_t c) {
        if (m_length + 1 < m_capacity)
            m_buffer[m_length] = c;
        ++m_length;
    }
    SEALINE_CHARACTER_LOOP void Put(const wchar_t* text) {
        while (*text != L'\0')
            Put(*text++);
    }
    int Length() const { return m_length; }
    // The length needed including the terminator; the text is complete when that fits.
    int Finish() {
        if (m_capacity > 0)
            m_buffer[m_length < m_capacity ? m_length : m_capacity - 1] = L'\0';
        return m_length + 1;
    }

private:
    wchar_t* m_buffer;
    int m_capacity;
    int m_length = 0;
};

// A first value that would read back as a list head (in an entry) or as a comment, a list end or
// an empty name (in a list line) is quoted, as is every value sealine quotes.
bool FirstNeedsQuotes(const wchar_t* value, bool listLine) {
    return listLine ? (*value == L';' || *value == L'}' || *value == L':') : *value == L'{';
}

}  // namespace

// ---- Parsing ----

wchar_t* CResourceEntry::NextNonSpace(wchar_t* p) {
    while (IsSpace(*p))
        ++p;
    return p;
}

const wchar_t* CResourceEntry::NextNonSpace(const wchar_t* p) {
    while (IsSpace(*p))
        ++p;
    return p;
}

const wchar_t* CResourceEntry::NextTokenEnd(const wchar_t* p) {
    const wchar_t* end = sealine::TokenEnd(p);
    if (end == nullptr)
        CResourceSeaException::Raise(CResourceSeaException::Syntax, L"String value not terminated ('\"' missing)");
    return end;
}

int CResourceEntry::ZeileZerlegen() {
    m_name.Empty();
    m_flags &= ~(kComment | kListEntry | kListEnd | kListContinued | kSyntaxError);
    const wchar_t* const line = m_line.Text();
    const wchar_t* p = NextNonSpace(line);
    m_valueOffset = static_cast<int>(p - line);

    if (*p == L'\0' || *p == L';') {
        m_flags |= kComment;
        SetAccessed();
        if (*p == L';')
            m_valueOffset = static_cast<int>(NextNonSpace(p + 1) - line);
        return 0;
    }
    const auto fail = [this](const wchar_t* text) {
        m_flags |= kSyntaxError | kComment;
        SetAccessed();
        m_valueOffset = 0;
        CResourceSeaException::Raise(CResourceSeaException::Syntax, text);
    };
    if (*p == L':')
        fail(L"Empty identifier (name before ':' missing)");

    const wchar_t* rest = p;
    if (!IsListLine()) {
        const wchar_t* colon = std::wcschr(p + 1, L':');
        if (colon == nullptr || colon[1] == L'\\')
            fail(L"No identifier (':' missing)");
        if (*p == L'}')
            fail(L"Orphan list end ('}' with no matching '{')");
        m_name = CString(p, static_cast<int>(colon - p));
        rest = NextNonSpace(colon + 1);
    } else if (*p == L'}') {
        m_flags |= kListEnd;
        return 0;
    }
    m_valueOffset = static_cast<int>(rest - m_line.Text());

    if (!IsListLine() && *rest == L'{') {
        m_flags |= kListEntry;
        if (*NextNonSpace(rest + 1) == L'+')
            m_flags |= kListContinued;
        return 0;
    }
    try {
        ZeileWerteZerlegen();
    } catch (const CResourceSeaException&) {
        m_flags |= kSyntaxError | kComment;
        SetAccessed();
        throw;
    }
    return 0;
}

int CResourceEntry::ZeileWerteZerlegen() {
    FastVector<ResValueSlot> values;
    ParseValuesInto(ValuePart(), values);
    ReleaseValues(false);
    for (int i = 0; i < values.size(); ++i)
        m_values.push_back(values[i]);
    return m_values.size();
}

void CResourceEntry::ParseValuesInto(const wchar_t* text, FastVector<ResValueSlot>& values) {
    try {
        const wchar_t* p = NextNonSpace(text);
        while (*p != L'\0') {
            const wchar_t* end = NextTokenEnd(p);
            values.push_back(StoreValue(p, end, *p == L'"'));
            // The character after a token is its separator, even when it is not white space.
            p = NextNonSpace(*end != L'\0' ? end + 1 : end);
        }
    } catch (...) {
        for (int i = 0; i < values.size(); ++i)
            m_reservoir->Release(values[i]);
        values.clear();
        throw;
    }
}

ResValueSlot CResourceEntry::StoreValue(const wchar_t* begin, const wchar_t* end, bool quoted) {
    if (quoted) {
        ++begin;
        end = end - begin >= 1 ? end - 1 : begin;
    }
    const size_t length = static_cast<size_t>(end - begin);
    ResValueSlot slot = m_reservoir->Acquire(static_cast<unsigned int>(length + 1));
    slot.pBuffer[sealine::TokenValue(begin, end, quoted, sealine::Dialect::Entry, slot.pBuffer)] = L'\0';
    return slot;
}

// ---- Forming ----

int CResourceEntry::SeeZeileBilden(wchar_t* buffer, int capacity, int& valueOffset) const {
    LineWriter out(buffer, capacity);
    if (IsListEntry()) {
        out.Put(m_name);
        out.Put(L": {");
        // The value part of a list head is its brace, as when it is read.
        valueOffset = out.Length() - 1;
    } else {
        if (IsListEnd()) {
            out.Put(L"} \t;-- ");
            out.Put(m_name);
        } else if (IsListLine()) {
            out.Put(IsComment() ? L";\t" : L"\t");
        } else {
            if (IsComment()) {
                out.Put(L"; ");
                sealine::FormCommentText(m_name, [&out](wchar_t c) { out.Put(c); });
            } else {
                out.Put(m_name);
            }
            if (!m_name.IsEmpty())
                out.Put(L":\t");
        }
        valueOffset = out.Length();
    }
    for (int i = 0; i < m_values.size(); ++i) {
        const wchar_t* value = m_values[i].pBuffer;
        if (IsComment()) {
            sealine::FormCommentText(value, [&out](wchar_t c) { out.Put(c); });
        } else {
            sealine::FormValue(value, i == 0 && FirstNeedsQuotes(value, IsListLine()), sealine::Dialect::Entry,
                               [&out](wchar_t c) { out.Put(c); });
        }
        out.Put(L' ');
    }
    const int needed = out.Finish();
    if (IsComment() && needed <= capacity && needed > 1 && *NextNonSpace(buffer + 1) == L'\0')
        buffer[0] = L' ';
    return needed;
}

bool CResourceEntry::SeeZeileErneuernImRahmen() {
    int valueOffset = 0;
    const int needed = SeeZeileBilden(nullptr, 0, valueOffset);
    // A comment holds what was read from a file, whose lines are longer than values set here.
    if (needed > (IsComment() ? kFileLineBuffer : kMaxLineLength))
        return false;
    if (m_line.Capacity() < needed)
        m_line.Replace(needed);
    SeeZeileBilden(m_line.Data(), m_line.Capacity(), valueOffset);
    m_valueOffset = valueOffset;
    m_stale = false;
    return true;
}

void CResourceEntry::SeeZeileErneuern() {
    if (!SeeZeileErneuernImRahmen())
        CResourceSeaException::Raise(CResourceSeaException::ValueRange,
                                     L"%s: maximum resource line lenght (%d) exceeded.", m_name, kMaxLineLength);
}

void CResourceEntry::RebuildIfStale() {
    if (m_stale)
        SeeZeileErneuern();
}

void CResourceEntry::SeeZeileKopieren(CString& out, bool wholeLine) {
    RebuildIfStale();
    out = TrimmedRight(wholeLine ? m_line.Text() : ValuePart());
    SetAccessed();
    if (!IsListEntry())
        return;
    out += L"\n";
    CString line;
    for (POSITION pos = m_listLines.GetHeadPosition(); pos != nullptr;) {
        m_listLines.GetNext(pos)->GetLine(line);
        out += line;
        out += L"\n";
    }
    if (m_listEnd == nullptr)
        ListenendeErzeugen();
    m_listEnd->GetLine(line);
    out += line;
}

void CResourceEntry::GetLineValuePartC(wchar_t* buffer, unsigned int n) {
    if (buffer == nullptr || n == 0)
        return;
    RebuildIfStale();
    SetAccessed();
    const CString part = TrimmedRight(ValuePart());
    const size_t length = std::min<size_t>(static_cast<size_t>(part.GetLength()), n - 1);
    std::wmemcpy(buffer, part.GetString(), length);
    buffer[length] = L'\0';
}

void CResourceEntry::SetSeaLine(const wchar_t* valuePart) {
    const wchar_t* text = valuePart != nullptr ? valuePart : L"";
    // Values too long for a line have no text to compare with: they are replaced, so that a line
    // set too long once can still be set again.
    if ((!m_stale || SeeZeileErneuernImRahmen()) && TrimmedRight(text) == TrimmedRight(ValuePart()))
        return;
    FastVector<ResValueSlot> values;
    ParseValuesInto(text, values);
    ReleaseValues(false);
    for (int i = 0; i < values.size(); ++i)
        m_values.push_back(values[i]);
    m_stale = true;
    SetModified();
}

void CResourceEntry::SetToComment(const wchar_t* text) {
    if (text != nullptr) {
        InhalteLoeschen(false);
        ResValueSlot slot = m_reservoir->Acquire(static_cast<unsigned int>(std::wcslen(text) + 1));
        std::wcscpy(slot.pBuffer, text);
        m_values.push_back(slot);
    }
    m_flags |= kComment;
    SetAccessed();
    m_stale = true;
}
