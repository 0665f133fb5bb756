#pragma once
// One line of a sea file: a named entry with values, a comment, a list head that owns its list
// lines and list end, or one of those list lines. The entry parses its text into name and
// values, rebuilds the text only after a change (lines never changed are written back exactly
// as read), reads its list lines from the file and transfers itself to and from a table. The
// typed accessors and the format-string interface are at the end.

#include "Bellcove/ResValueReservoir.h"

#include "Fundrel/FastVectors.h"
#include "platform/core/CString.h"
#include "platform/core/Collections.h"
#include "platform/core/Object.h"

#include <atomic>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <set>
#include <type_traits>
#include <utility>
#include <vector>
#include "Bellcove/BellcoveExport.h"

class CUnicodeFile;
class CResSeaTableInterface;

// The exception of the configuration store: a text and a code.
class BELLCOVE_EXPORT CResourceSeaException {
public:
    enum Code : unsigned int {
        SelfTest = 0,
        LineTooLong = 1,
        Syntax = 2,
        ValueRange = 3,
        WrongKind = 4,
        FormatType = 5
    };

    CResourceSeaException(const CString& text, unsigned int code) : m_text(text), m_code(code) {}

    const CString& Text() const { return m_text; }
    unsigned int Code() const { return m_code; }

    // Formats the text (CString::Format rules) and throws.
    template <typename... Args>
    [[noreturn]] static void Raise(unsigned int code, const wchar_t* format, Args&&... args) {
        CString text;
        text.Format(format, std::forward<Args>(args)...);
        throw CResourceSeaException(text, code);
    }

    CString m_text;
    unsigned int m_code;
};

// One pointer argument of the format-string interface, with the type it points to.
struct BELLCOVE_EXPORT ResourceLookupArg {
    int type;  // the element type it serves (see CResourceEntry::FormatInterpretieren)
    void* pointer;
};

// One value argument of CResourceEntry::SetVarArg.
struct BELLCOVE_EXPORT ResourceSetArg {
    enum Kind {
        Text,
        Integer,
        Floating
    } kind;
    const wchar_t* text;
    long long integer;
    double floating;
};

namespace resource_args {

// Pointer targets: %s a CString (read and written whole, so no buffer can overflow), %c a
// wchar_t, %d an int, %ld a long, %f a float, %lf a double, %x a 32-bit unsigned.
inline ResourceLookupArg Pointer(CString* p) { return {0, p}; }
inline ResourceLookupArg Pointer(wchar_t* p) { return {1, p}; }
inline ResourceLookupArg Pointer(int* p) { return {2, p}; }
inline ResourceLookupArg Pointer(long* p) { return {3, p}; }
inline ResourceLookupArg Pointer(float* p) { return {4, p}; }
inline ResourceLookupArg Pointer(double* p) { return {5, p}; }
inline ResourceLookupArg Pointer(uint32_t* p) { return {6, p}; }

inline ResourceSetArg Value(const wchar_t* text) { return {ResourceSetArg::Text, text, 0, 0.0}; }
inline ResourceSetArg Value(const CString& text) { return {ResourceSetArg::Text, text.GetString(), 0, 0.0}; }
template <typename T>
requires std::is_integral_v<T> || std::is_enum_v<T> ResourceSetArg Value(T value) {
    return {ResourceSetArg::Integer, nullptr, static_cast<long long>(value), 0.0};
}
template <typename T>
requires std::is_floating_point_v<T> ResourceSetArg Value(T value) {
    return {ResourceSetArg::Floating, nullptr, 0, static_cast<double>(value)};
}

}  // namespace resource_args

class BELLCOVE_EXPORT CResourceEntry : public CObject {
    DECLARE_DYNAMIC(CResourceEntry)

public:
    // Flag bits.
    static constexpr uint32_t kAccessed = 0x01;
    static constexpr uint32_t kModified = 0x02;
    static constexpr uint32_t kComment = 0x04;
    static constexpr uint32_t kListEntry = 0x08;
    static constexpr uint32_t kListLine = 0x10;
    static constexpr uint32_t kListEnd = 0x20;
    static constexpr uint32_t kListContinued = 0x40;
    static constexpr uint32_t kSyntaxError = 0x80;

    // Longest rebuilt line, and the line buffer of the sea files.
    static constexpr int kMaxLineLength = 4096;
    static constexpr int kFileLineBuffer = 8192;

    // Modes of AddListLine.
    enum ListMode {
        ListTail = 14,
        ListHead = 15,
        ListAfter = 16,
        ListBefore = 18
    };

    CResourceEntry(CResValueReservoir* reservoir, unsigned int flags = 0, const wchar_t* name = nullptr);
    CResourceEntry(const CResourceEntry& other);
    ~CResourceEntry() override;

    CResourceEntry& operator=(const CResourceEntry& other);
    // Takes the text as the line and parses it; a syntax error is raised after the flags are set.
    CResourceEntry& operator=(const wchar_t* line);
    // The same for text in code page 1252.
    CResourceEntry& operator=(const char* line);
    bool operator==(const CResourceEntry& other) const;
    bool operator!=(const CResourceEntry& other) const { return !(*this == other); }
    // Appends copies of the other list's lines; both must be list entries.
    CResourceEntry& operator+=(const CResourceEntry& list);

    // Parsing and forming.
    int ZeileZerlegen();
    int ZeileWerteZerlegen();
    static wchar_t* NextNonSpace(wchar_t* p);
    static const wchar_t* NextNonSpace(const wchar_t* p);
    static const wchar_t* NextTokenEnd(const wchar_t* p);
    int SeeZeileBilden(wchar_t* buffer, int capacity, int& valueOffset) const;
    void SeeZeileErneuern();
    // Forms the line anew as SeeZeileErneuern does; false, the line left as it was, when the
    // values make it longer than a line may be.
    bool SeeZeileErneuernImRahmen();
    void SeeZeileKopieren(CString& out, bool wholeLine);
    void GetLine(CString& out) { SeeZeileKopieren(out, true); }
    void GetLineValuePart(CString& out) { SeeZeileKopieren(out, false); }
    void GetLineValuePartC(wchar_t* buffer, unsigned int n);
    void SetSeaLine(const wchar_t* valuePart);
    void SetToComment(const wchar_t* text);
    // The raw text as it stands (without rebuilding).
    const wchar_t* RawLine() const { return m_line.Text(); }

    // Values.
    const wchar_t* EintragText(unsigned int index);
    void WertNeuSetzen(const wchar_t* text, unsigned int index);
    void WerteSchrumpfen(unsigned int n);
    void InhalteLoeschen(bool destroy);

    // List lines.
    void ListenendeErzeugen();
    CResourceEntry* AddListLine(int mode, POSITION pos);
    CResourceEntry* AddListLine(const wchar_t* text, int mode);
    CResourceEntry* AddListLine(const CResourceEntry& line, POSITION pos);
    void SubListeLoeschen(bool destroy);
    void RemoveListLine(POSITION pos);
    POSITION GetFirstListPosition() const { return m_listLines.GetHeadPosition(); }
    POSITION GetLastListPosition() const { return m_listLines.GetTailPosition(); }
    INT_PTR NListLines() const { return m_listLines.GetCount(); }
    CResourceEntry* GetListenZeile(POSITION pos) const { return m_listLines.GetAt(pos); }
    CResourceEntry* NextListenZeile(POSITION& pos) const { return m_listLines.GetNext(pos); }
    CResourceEntry* PrevListenZeile(POSITION& pos) const { return m_listLines.GetPrev(pos); }
    CResourceEntry* ListEnd() const { return m_listEnd; }

    // Reads this list's lines from the file up to and including its list end and returns how
    // many lines it read. A faulty line stays in the list as a comment holding its text as read,
    // and the first error is raised after the list end. The report (when given) counts the lines
    // read also when an error is raised, and lists every faulty line with its number within the
    // list (1 for the first line after the head).
    struct ListReadReport {
        int linesRead = 0;
        struct Fault {
            int line;
            CResourceSeaException error;
            CString text;
        };
        std::vector<Fault> errors;
    };
    int ReadListLines(CUnicodeFile& file, bool append, ListReadReport* report = nullptr);

    // File and table.
    void WriteToSeaFile(CUnicodeFile& file);
    void WriteToTable(CResSeaTableInterface* table);
    // Reads the entry from the current row (a list from its rows up to the "}" row). A faulty
    // list row stays in the list as a comment and the first error is raised after the list
    // end; the report (when given) lists every faulty row with its list counter. A faulty
    // value row is kept as a faulty line holding the row's name and values.
    bool ReadFromTable(CResSeaTableInterface* table, ListReadReport* report = nullptr);
    bool Selbsttest(bool deep);

    // Simple accessors.
    const CString& Name() const { return m_name; }
    unsigned int NValues() const { return static_cast<unsigned int>(m_values.size()); }
    uint32_t Status() const { return m_flags | (Accessed() ? kAccessed : 0u); }
    bool Accessed() const { return m_accessed.load(std::memory_order_relaxed); }
    // Reads mark the entry from any thread; once marked, a read writes nothing.
    void SetAccessed() {
        if (!Accessed())
            m_accessed.store(true, std::memory_order_relaxed);
    }
    // A list entry counts as modified also when one of its lines is; the reset clears its lines.
    bool Modified() const;
    void SetModified() {
        m_flags |= kModified;
        SetAccessed();
    }
    void ResetModified();
    bool IsComment() const { return (m_flags & kComment) != 0; }
    bool IsListEntry() const { return (m_flags & kListEntry) != 0; }
    bool IsListLine() const { return (m_flags & kListLine) != 0; }
    bool IsListEnd() const { return (m_flags & kListEnd) != 0; }
    bool IsListContinued() const { return (m_flags & kListContinued) != 0; }
    bool SyntaxError() const { return (m_flags & kSyntaxError) != 0; }
    bool IsNormalEntry() const { return (m_flags & ~(kAccessed | kModified)) == 0; }
    bool IsStale() const { return m_stale; }
    CResValueReservoir* Reservoir() const { return m_reservoir; }

    // Keeps a line that is not to be parsed exactly as read, as a comment (a faulty line).
    void KeepAsComment(const wchar_t* line);

    // ---- Typed values ----
    // Plain reads: a missing value gives the empty string, 0, 0.0 or false.
    CString GetString(unsigned int index);
    // False when the value is missing or did not fit whole; the buffer always ends in a zero.
    bool GetString(wchar_t* buffer, unsigned int size, unsigned int index);
    bool GetString(char* buffer, unsigned int size, unsigned int index);
    int GetInt(unsigned int index);
    long GetLong(unsigned int index);
    float GetFloat(unsigned int index);
    double GetDouble(unsigned int index);
    bool GetBool(unsigned int index);
    uint64_t GetHex(unsigned int index);
    unsigned long GetAddress(unsigned int index);
    unsigned long GetRgbColor(unsigned int index);
    unsigned int GetIntVector(int* out, unsigned int n);
    unsigned int GetIntSet(std::set<int>& out);
    // The value with double quotes at its start removed.
    CString Get(unsigned int index);
    CString Get(unsigned int index, const wchar_t* fallback) { return GetStringFb(index, fallback); }

    // Reads with default: the default is appended when the index equals the count.
    CString GetStringFb(unsigned int index, const wchar_t* fallback);
    bool GetStringFb(wchar_t* buffer, unsigned int size, unsigned int index, const wchar_t* fallback);
    bool GetStringFb(char* buffer, unsigned int size, unsigned int index, const char* fallback);
    int GetIntFb(unsigned int index, int fallback);
    long GetLongFb(unsigned int index, long fallback);
    float GetFloatFb(unsigned int index, float fallback);
    double GetDoubleFb(unsigned int index, double fallback);
    uint64_t GetHexFb(unsigned int index, uint64_t fallback);
    bool GetBoolFb(unsigned int index, bool fallback);
    unsigned long GetRgbColorFb(unsigned int index, unsigned long fallback);
    unsigned long GetAddressFb(unsigned int index, unsigned long fallback);

    // Writes (each may raise code 3 for an index beyond the end).
    void SetText(const wchar_t* text, unsigned int index);
    void SetText(const CString& text, unsigned int index) { SetText(text.GetString(), index); }
    void SetText(const char* text, unsigned int index, unsigned int codePage);
    void SetString(const CString& text, unsigned int index) { SetText(text.GetString(), index); }
    void Set(const wchar_t* text, unsigned int index) { SetText(text, index); }
    void Set(const CString& text, unsigned int index) { SetText(text.GetString(), index); }
    void SetInt(int value, unsigned int index);
    void SetLong(long value, unsigned int index);
    void SetFloat(float value, unsigned int index);
    void SetDouble(double value, unsigned int index);
    void SetHex(uint64_t value, unsigned int index);
    void SetAddress(unsigned long value, unsigned int index);
    void SetBool(bool value, unsigned int index);
    void SetRgbColor(unsigned long color, unsigned int index);
    void SetIntVector(const int* values, unsigned int n);
    void SetIntSet(const std::set<int>& values);

    // Format strings: elements %s %ls %c %lc %d %ld %f %lf %x %lx separated by white space.
    int FormatInterpretieren(const wchar_t* element) const;
    // Reads values from index `first` into the variables; stops at the first missing value.
    void GetVarArgP(unsigned int first, const wchar_t* format, const ResourceLookupArg* args, size_t count);
    // Writes the variables' values from index 0.
    void SetVarArgP(const wchar_t* format, const ResourceLookupArg* args, size_t count);
    // Writes the given values from index 0.
    void SetVarArg(const wchar_t* format, const ResourceSetArg* args, size_t count);

private:
    // The raw line: an owned buffer of a given capacity, copied whole with the entry; the empty
    // text while there is none.
    class LineBuffer {
    public:
        LineBuffer() = default;
        LineBuffer(const LineBuffer& other) { *this = other; }
        LineBuffer& operator=(const LineBuffer& other);
        LineBuffer(LineBuffer&&) noexcept = default;
        LineBuffer& operator=(LineBuffer&&) noexcept = default;

        // A new buffer of exactly `capacity` characters, its contents unset.
        wchar_t* Replace(int capacity);
        void Free() {
            m_data.reset();
            m_capacity = 0;
        }
        const wchar_t* Text() const { return m_data ? m_data.get() : L""; }
        wchar_t* Data() { return m_data.get(); }
        int Capacity() const { return m_capacity; }

    private:
        std::unique_ptr<wchar_t[]> m_data;
        int m_capacity = 0;
    };

    void FreeLine();
    void SetRawLine(const wchar_t* text, size_t length);
    void ReleaseValues(bool destroy);
    void RebuildIfStale();
    const wchar_t* ValuePart() const { return m_line.Text() + m_valueOffset; }
    // Parses the value grammar of `text` into new slots; on an error nothing is kept.
    void ParseValuesInto(const wchar_t* text, FastVector<ResValueSlot>& values);
    ResValueSlot StoreValue(const wchar_t* begin, const wchar_t* end, bool quoted);
    CResourceEntry* NewListLine() const;
    void CopyFrom(const CResourceEntry& other);
    template <typename Setter, typename T>
    T ReadWithDefault(unsigned int index, T fallback, T (CResourceEntry::*getter)(unsigned int), Setter setter);
    int NextFormatElement(const wchar_t*& walk, const wchar_t*& element) const;

    CString m_name;
    uint32_t m_flags = 0;  // every flag but kAccessed, which m_accessed holds
    std::atomic<bool> m_accessed{false};
    LineBuffer m_line;
    int m_valueOffset = 0;
    bool m_stale = true;
    FastVector<ResValueSlot> m_values;
    CResValueReservoir* m_reservoir;
    CTypedPtrList<CPtrList, CResourceEntry*> m_listLines;
    CResourceEntry* m_listEnd = nullptr;
};

namespace ResourceSea {

// One value of a line on a wide stream, in the text an entry's line holds: a token in double
// quotes is read up to its closing double quote (quotes dropped, escapes read), any other up to
// the next separator. Writing quotes an empty value and one that holds a separator, a double
// quote or a line break. Unlike an entry's value, a bare section sign stays one.
BELLCOVE_EXPORT std::wistream& operator>>(std::wistream& stream, CString& value);
BELLCOVE_EXPORT std::wostream& operator<<(std::wostream& stream, const CString& value);

}  // namespace ResourceSea
