#include "Bellcove/ResourceEntry.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaCodePage.h"
#include "Bellcove/internal/SeaLine.h"
#include "file-services/UnicodeFile.h"

#include <cwchar>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

IMPLEMENT_DYNAMIC(CResourceEntry, CObject)

using sealine::IsSpace;
using sealine::TrimmedRight;

CResourceEntry::CResourceEntry(CResValueReservoir* reservoir, unsigned int flags, const wchar_t* name)
    : m_flags(flags & ~kAccessed), m_accessed((flags & kAccessed) != 0), m_reservoir(reservoir), m_listLines(10) {
    ASSERT(reservoir != nullptr);
    if (name != nullptr && *name != L'\0')
        m_name = name;
    if ((flags & kListEntry) != 0)
        ListenendeErzeugen();
}

CResourceEntry::CResourceEntry(const CResourceEntry& other)
    : CObject(), m_reservoir(other.m_reservoir), m_listLines(10) {
    CopyFrom(other);
}

CResourceEntry::~CResourceEntry() { InhalteLoeschen(true); }

CResourceEntry& CResourceEntry::operator=(const CResourceEntry& other) {
    if (this == &other)
        return *this;
    InhalteLoeschen(false);
    CopyFrom(other);
    return *this;
}

void CResourceEntry::CopyFrom(const CResourceEntry& other) {
    m_name = other.m_name;
    m_flags = other.m_flags;
    m_accessed.store(other.Accessed(), std::memory_order_relaxed);
    m_line = other.m_line;
    m_valueOffset = other.m_valueOffset;
    m_stale = other.m_stale;
    for (int i = 0; i < other.m_values.size(); ++i) {
        const ResValueSlot& source = other.m_values[i];
        ResValueSlot slot = m_reservoir->Acquire(source.nCapacity);
        std::wmemcpy(slot.pBuffer, source.pBuffer, source.nCapacity);
        m_values.push_back(slot);
    }
    if (IsListEntry()) {
        for (POSITION pos = other.m_listLines.GetHeadPosition(); pos != nullptr;) {
            CResourceEntry* line = NewListLine();
            *line = *other.m_listLines.GetNext(pos);
            line->m_flags |= kListLine;
            m_listLines.AddTail(line);
        }
        ListenendeErzeugen();
        m_stale = true;
    }
}

CResourceEntry& CResourceEntry::operator=(const wchar_t* line) {
    InhalteLoeschen(false);
    SetRawLine(line != nullptr ? line : L"", line != nullptr ? std::wcslen(line) : 0);
    m_stale = false;
    ZeileZerlegen();
    return *this;
}

CResourceEntry& CResourceEntry::operator=(const char* line) {
    const CString wide = sea_code_page::ToWide(line);
    return *this = wide.GetString();
}

bool CResourceEntry::operator==(const CResourceEntry& other) const {
    if (m_name != other.m_name || m_values.size() != other.m_values.size())
        return false;
    constexpr uint32_t kKindBits = kListEntry | kListLine | kListEnd | kListContinued;
    if ((m_flags & kKindBits) != (other.m_flags & kKindBits))
        return false;
    for (int i = 0; i < m_values.size(); ++i) {
        if (std::wcscmp(m_values[i].pBuffer, other.m_values[i].pBuffer) != 0)
            return false;
    }
    return true;
}

CResourceEntry& CResourceEntry::operator+=(const CResourceEntry& list) {
    if (!IsListEntry() || !list.IsListEntry())
        CResourceSeaException::Raise(CResourceSeaException::Syntax, L"Illegal list concatenation");
    for (POSITION pos = list.m_listLines.GetHeadPosition(); pos != nullptr;)
        AddListLine(*list.m_listLines.GetNext(pos), nullptr);
    SetAccessed();
    return *this;
}

// ---- Raw line and values ----

CResourceEntry::LineBuffer& CResourceEntry::LineBuffer::operator=(const LineBuffer& other) {
    if (this == &other)
        return *this;
    if (other.m_capacity == 0) {
        Free();
        return *this;
    }
    std::wmemcpy(Replace(other.m_capacity), other.m_data.get(), static_cast<size_t>(other.m_capacity));
    return *this;
}

wchar_t* CResourceEntry::LineBuffer::Replace(int capacity) {
    m_data = std::make_unique_for_overwrite<wchar_t[]>(static_cast<size_t>(capacity));
    m_capacity = capacity;
    return m_data.get();
}

void CResourceEntry::FreeLine() {
    m_line.Free();
    m_valueOffset = 0;
}

void CResourceEntry::SetRawLine(const wchar_t* text, size_t length) {
    wchar_t* line = m_line.Replace(static_cast<int>(length + 1));
    std::wmemcpy(line, text, length);
    line[length] = L'\0';
    m_valueOffset = 0;
}

void CResourceEntry::KeepAsComment(const wchar_t* line) {
    InhalteLoeschen(false);
    SetRawLine(line, std::wcslen(line));
    m_stale = false;
    m_valueOffset = static_cast<int>(NextNonSpace(m_line.Text()) - m_line.Text());
    m_flags |= kComment;
    SetAccessed();
}

void CResourceEntry::ReleaseValues(bool destroy) {
    for (int i = 0; i < m_values.size(); ++i) {
        if (destroy)
            CResValueReservoir::Free(m_values[i]);
        else
            m_reservoir->Release(m_values[i]);
    }
    m_values.clear();
}

void CResourceEntry::InhalteLoeschen(bool destroy) {
    FreeLine();
    ReleaseValues(destroy);
    SubListeLoeschen(destroy);
    if (m_listEnd != nullptr) {
        if (destroy) {
            delete m_listEnd;
            m_listEnd = nullptr;
        } else {
            m_listEnd->InhalteLoeschen(false);
            m_listEnd->m_flags = kListLine | kListEnd;
            m_listEnd->m_accessed.store(false, std::memory_order_relaxed);
        }
    }
    m_name.Empty();
    m_stale = true;
    m_flags &= ~(kModified | kSyntaxError);
    m_accessed.store(false, std::memory_order_relaxed);
}
bool CResourceEntry::Modified() const {
    if ((m_flags & kModified) != 0)
        return true;
    for (POSITION pos = m_listLines.GetHeadPosition(); pos != nullptr;) {
        if (m_listLines.GetNext(pos)->Modified())
            return true;
    }
    return false;
}

void CResourceEntry::ResetModified() {
    m_flags &= ~kModified;
    for (POSITION pos = m_listLines.GetHeadPosition(); pos != nullptr;)
        m_listLines.GetNext(pos)->ResetModified();
}

// ---- Values ----

const wchar_t* CResourceEntry::EintragText(unsigned int index) {
    SetAccessed();
    return index < NValues() ? m_values[index].pBuffer : nullptr;
}

void CResourceEntry::WertNeuSetzen(const wchar_t* text, unsigned int index) {
    if (index > NValues())
        CResourceSeaException::Raise(CResourceSeaException::ValueRange, L"%s: tried to set value %u of %u.", m_name,
                                     index, NValues());
    SetAccessed();
    if (text == nullptr)
        text = L"";
    const unsigned int needed = static_cast<unsigned int>(std::wcslen(text) + 1);
    if (index == NValues()) {
        ResValueSlot slot = m_reservoir->Acquire(needed);
        std::wcscpy(slot.pBuffer, text);
        m_values.push_back(slot);
    } else {
        ResValueSlot& slot = m_values[index];
        if (std::wcscmp(slot.pBuffer, text) == 0)
            return;
        if (slot.nCapacity < needed) {
            m_reservoir->Release(slot);
            slot = m_reservoir->Acquire(needed);
        }
        std::wcscpy(slot.pBuffer, text);
    }
    m_stale = true;
    SetModified();
}

void CResourceEntry::WerteSchrumpfen(unsigned int n) {
    if (n >= NValues())
        return;
    while (NValues() > n) {
        m_reservoir->Release(m_values.back());
        m_values.pop_back();
    }
    SetModified();
    m_stale = true;
}

// ---- List lines ----

CResourceEntry* CResourceEntry::NewListLine() const { return new CResourceEntry(m_reservoir, kListLine, nullptr); }

void CResourceEntry::ListenendeErzeugen() {
    if (m_listEnd == nullptr)
        m_listEnd = NewListLine();
    CString text;
    text.Format(L"} \t;-- %s", m_name);
    *m_listEnd = text.GetString();
}

CResourceEntry* CResourceEntry::AddListLine(int mode, POSITION pos) {
    if (!IsListEntry())
        return nullptr;
    if (mode != ListTail && mode != ListHead && mode != ListAfter && mode != ListBefore)
        CResourceSeaException::Raise(CResourceSeaException::WrongKind, L"%s: tried to add list line with mode = %d.",
                                     m_name, mode);
    CResourceEntry* line = NewListLine();
    switch (mode) {
    case ListTail: m_listLines.AddTail(line); break;
    case ListHead: m_listLines.AddHead(line); break;
    case ListAfter: m_listLines.InsertAfter(pos, line); break;
    default: m_listLines.InsertBefore(pos, line); break;
    }
    SetModified();
    return line;
}

CResourceEntry* CResourceEntry::AddListLine(const wchar_t* text, int mode) {
    if (!IsListEntry())
        return nullptr;
    CResourceEntry* line = NewListLine();
    if (mode == ListHead)
        m_listLines.AddHead(line);
    else
        m_listLines.AddTail(line);
    SetModified();
    *line = text;
    return line;
}

CResourceEntry* CResourceEntry::AddListLine(const CResourceEntry& source, POSITION pos) {
    if (!IsListEntry())
        return nullptr;
    CResourceEntry* line = NewListLine();
    *line = source;
    line->m_flags |= kListLine;
    m_listLines.InsertAfter(pos, line);
    SetModified();
    return line;
}

void CResourceEntry::SubListeLoeschen(bool destroy) {
    while (!m_listLines.IsEmpty()) {
        CResourceEntry* line = m_listLines.RemoveHead();
        line->InhalteLoeschen(destroy);
        delete line;
    }
}

void CResourceEntry::RemoveListLine(POSITION pos) {
    CResourceEntry* line = m_listLines.GetAt(pos);
    m_listLines.RemoveAt(pos);
    delete line;
    SetModified();
}

int CResourceEntry::ReadListLines(CUnicodeFile& file, bool append, ListReadReport* report) {
    if (!IsListEntry())
        CResourceSeaException::Raise(CResourceSeaException::WrongKind,
                                     L"trying to read list lines from non-list entry!");
    if (!append)
        SubListeLoeschen(false);

    std::unique_ptr<wchar_t[]> buffer(new wchar_t[kFileLineBuffer]);
    std::optional<CResourceSeaException> firstError;
    int count = 0;
    for (;;) {
        bool overflow = false;
        if (!ReadSeaFileLine(file, buffer.get(), overflow)) {
            if (m_listEnd == nullptr)
                ListenendeErzeugen();
            CResourceSeaException::Raise(CResourceSeaException::Syntax, L"List not terminated ('}' missing)");
        }
        if (overflow)
            CResourceSeaException::Raise(CResourceSeaException::LineTooLong, L"Max. line length %d exceeded",
                                         kFileLineBuffer);
        ++count;
        if (report != nullptr)
            report->linesRead = count;
        std::unique_ptr<CResourceEntry> line(NewListLine());
        try {
            *line = buffer.get();
        } catch (const CResourceSeaException& error) {
            // A faulty line stays in the list as a comment with its text as read, and the
            // lines after it are read as usual, so that nothing the user wrote is dropped.
            if (!firstError)
                firstError = error;
            if (report != nullptr)
                report->errors.push_back({count, error, CString(buffer.get())});
            m_listLines.AddTail(line.release());
            continue;
        }
        if (line->IsListEnd()) {
            if (!append || m_listEnd == nullptr) {
                delete m_listEnd;
                m_listEnd = line.release();
            }
            break;
        }
        m_listLines.AddTail(line.release());
    }
    if (firstError)
        throw *firstError;
    return count;
}

// ---- File and table ----

void CResourceEntry::WriteToSeaFile(CUnicodeFile& file) {
    RebuildIfStale();
    file.WriteLine(m_line.Text());
    if (!IsListEntry())
        return;
    for (POSITION pos = m_listLines.GetHeadPosition(); pos != nullptr;)
        m_listLines.GetNext(pos)->WriteToSeaFile(file);
    if (m_listEnd == nullptr)
        ListenendeErzeugen();
    m_listEnd->WriteToSeaFile(file);
}

void CResourceEntry::WriteToTable(CResSeaTableInterface* table) {
    RebuildIfStale();
    if (IsListEntry()) {
        unsigned int k = 0;
        for (POSITION pos = m_listLines.GetHeadPosition(); pos != nullptr;) {
            CResourceEntry* line = m_listLines.GetNext(pos);
            line->RebuildIfStale();
            // A comment goes whole, with its ";", so that it reads back as a comment and never
            // as a list line or the list's end.
            table->SaveNextLine(m_name, TrimmedRight(line->IsComment() ? line->m_line.Text() : line->ValuePart()), ++k);
        }
        table->SaveNextLine(m_name, L"}", k + 1);
        return;
    }
    table->SaveNextLine(IsComment() ? L";" : m_name.GetString(), TrimmedRight(ValuePart()), 0);
}

bool CResourceEntry::ReadFromTable(CResSeaTableInterface* table, ListReadReport* report) {
    InhalteLoeschen(false);
    m_flags &= ~(kComment | kListEntry | kListEnd | kListContinued);
    CString name(table->CurrentLineName());
    name.Trim();
    const wchar_t* values = table->CurrentLineVals();

    if (table->CurrentLineListCounter() != 0) {
        m_name = name;
        m_flags |= kListEntry;
        std::optional<CResourceSeaException> firstError;
        for (;;) {
            values = table->CurrentLineVals();
            if (*NextNonSpace(values) == L'}')
                break;
            CResourceEntry* line = NewListLine();
            m_listLines.AddTail(line);
            if (report != nullptr)
                ++report->linesRead;
            try {
                *line = values;
            } catch (const CResourceSeaException& error) {
                if (!firstError)
                    firstError = error;
                if (report != nullptr)
                    report->errors.push_back(
                        {static_cast<int>(table->CurrentLineListCounter()), error, CString(values)});
            }
            if (!table->ReadNextLine()) {
                ListenendeErzeugen();
                CResourceSeaException::Raise(CResourceSeaException::Syntax, L"List not terminated ('}' missing)");
            }
        }
        ListenendeErzeugen();
        if (firstError)
            throw *firstError;
        return true;
    }
    if (name.IsEmpty() || name[0] == L';') {
        SetToComment(values);
        return true;
    }
    m_name = name;
    FastVector<ResValueSlot> parsed;
    try {
        ParseValuesInto(values, parsed);
    } catch (const CResourceSeaException&) {
        // Kept as a faulty file line is, so that the row's text is not lost.
        CString kept;
        sealine::FormCommentText(name + L": " + values, [&kept](wchar_t c) { kept.AppendChar(c); });
        KeepAsComment(kept);
        m_flags |= kSyntaxError;
        throw;
    }
    for (int i = 0; i < parsed.size(); ++i)
        m_values.push_back(parsed[i]);
    return true;
}

bool CResourceEntry::Selbsttest(bool deep) {
    for (int i = 0; i < m_values.size(); ++i) {
        if (std::wcslen(m_values[i].pBuffer) >= m_values[i].nCapacity)
            CResourceSeaException::Raise(CResourceSeaException::SelfTest, L"Selbsttest %s: Allozierungsfehler.",
                                         m_name);
    }
    constexpr int kTestBuffer = 5000;
    std::unique_ptr<wchar_t[]> formed(new wchar_t[kTestBuffer]);
    // An unchanged line is checked as it will be written: its text as read.
    if (m_stale) {
        int offset = 0;
        SeeZeileBilden(formed.get(), kTestBuffer, offset);
    } else {
        std::wcsncpy(formed.get(), m_line.Text(), kTestBuffer - 1);
        formed[kTestBuffer - 1] = L'\0';
    }
    if (std::wcslen(formed.get()) > 1000)
        CResourceSeaException::Raise(CResourceSeaException::SelfTest, L"Selbsttest %s: Zeile länger als 1000 Zeichen.",
                                     m_name);
    // Comments keep their text, not values, when read: only other entries can be rebuilt.
    if (deep && !IsComment()) {
        CResourceEntry probe(m_reservoir, m_flags & ~kListEntry, nullptr);
        bool same = false;
        try {
            probe = formed.get();
            same = probe == *this;
        } catch (const CResourceSeaException&) {
        }
        if (!same)
            CResourceSeaException::Raise(CResourceSeaException::SelfTest,
                                         L"Selbsttest %s: Rekonstruktion fehlgeschlagen.", m_name);
    }
    const wchar_t* mark = IsListEntry() ? L"{" : IsListEnd() ? L"}" : (IsComment() && !SyntaxError()) ? L";" : nullptr;
    const bool blank = *NextNonSpace(formed.get()) == L'\0';
    if (mark != nullptr && !(IsComment() && blank) && std::wcsstr(formed.get(), mark) == nullptr)
        CResourceSeaException::Raise(CResourceSeaException::SelfTest,
                                     L"Selbsttest %s: Eintrags-Eigenschaft nicht zutreffend.", m_name);
    if (!IsListEntry())
        return true;
    bool result = true;
    try {
        for (POSITION pos = m_listLines.GetHeadPosition(); pos != nullptr;)
            result = m_listLines.GetNext(pos)->Selbsttest(false) && result;
        if (m_listEnd != nullptr)
            result = m_listEnd->Selbsttest(false) && result;
    } catch (const CResourceSeaException& inner) {
        CResourceSeaException::Raise(CResourceSeaException::SelfTest, L"Selbsttest %s: Listen-Eintrag defekt:\n%s",
                                     m_name, inner.Text());
    }
    return result;
}

// ---- Stream forms ----

namespace ResourceSea {

std::wistream& operator>>(std::wistream& stream, CString& value) {
    using traits = std::wistream::traits_type;
    value.Empty();
    std::wistream::int_type c;
    while ((c = stream.peek()) != traits::eof() && IsSpace(traits::to_char_type(c)))
        stream.get();
    if (c == traits::eof()) {
        stream.clear(stream.rdstate() & ~std::ios::failbit);
        return stream;
    }
    // The token's text as a line holds it; the end as sealine::TokenEnd finds it, except that a
    // quoted token without its closing quote runs to the end of the stream.
    std::wstring text;
    const bool quoted = c == L'"';
    if (quoted) {
        stream.get();
        while ((c = stream.get()) != traits::eof()) {
            if (c == L'"') {
                const std::wistream::int_type next = stream.peek();
                if (next == traits::eof() || !sealine::IsEscapeMark(traits::to_char_type(next)))
                    break;
                text.push_back(L'"');
                c = stream.get();
            }
            text.push_back(traits::to_char_type(c));
        }
    } else {
        while ((c = stream.get()) != traits::eof() && !IsSpace(traits::to_char_type(c)))
            text.push_back(traits::to_char_type(c));
    }
    if (c == traits::eof())
        stream.clear(stream.rdstate() & ~std::ios::failbit);
    std::wstring read(text.size(), L'\0');
    read.resize(
        sealine::TokenValue(text.data(), text.data() + text.size(), quoted, sealine::Dialect::Stream, read.data()));
    value = read.c_str();
    return stream;
}

std::wostream& operator<<(std::wostream& stream, const CString& value) {
    std::wstring text;
    sealine::FormValue(value.GetString(), false, sealine::Dialect::Stream, [&text](wchar_t c) { text.push_back(c); });
    return stream << text;
}

}  // namespace ResourceSea
