#pragma once
// Reading one line of a sea file, and the rules of a line's values (separators, quoting), shared
// by the entry, the stream forms of a value and the sea readers. Internal to Bellcove.

#include "platform/core/CString.h"

#include <cstddef>

class CUnicodeFile;

// One line into buffer (CResourceEntry::kFileLineBuffer characters); `overflow` tells whether
// it was cut at the buffer size. False at the end of the file.
bool ReadSeaFileLine(CUnicodeFile& file, wchar_t* buffer, bool& overflow);

// A file read from its start without a byte-order mark (code page 1252) whose bytes are all
// well-formed UTF-8, at least one character beyond ASCII among them, is read as UTF-8. The
// position stays where it was.
void TakeUtf8WithoutMark(CUnicodeFile& file);

// The number of the first line of a sea file that holds the entry `name`, 0 when none does.
int LineOfEntryInFile(const CString& file, const CString& name);

namespace sealine {

// The loops over every character of a line take no coverage counters in a build for fuzzing: there
// they cost more than all the rest of the work on a line.
#if defined(__clang__)
#define SEALINE_CHARACTER_LOOP __attribute__((no_sanitize("coverage")))
#else
#define SEALINE_CHARACTER_LOOP
#endif

// The separators of sea values, the same in every locale: blank, tab, line feed, vertical tab,
// form feed and carriage return.
inline bool IsSpace(wchar_t c) { return c == L' ' || (c >= L'\t' && c <= L'\r'); }

// The white space at the end of a text is not part of a copied line.
CString TrimmedRight(const wchar_t* text);

// A value's text in a line: bare, or in double quotes when it is empty or holds a separator.
// Inside a value the section sign stands for a double quote. Inside double quotes, a double
// quote directly followed by the section sign, the pilcrow or the not sign stands for a section
// sign, a line feed or a carriage return; a double quote followed by anything else closes the
// value. The stream form of one value (ResourceSea::operator<<, >>) reads the same text with the
// section sign and the double quote exchanged, so that a section sign it wrote stays one.
enum class Dialect {
    Entry,
    Stream
};

constexpr wchar_t kSection = 0x00A7;
constexpr wchar_t kPilcrow = 0x00B6;
constexpr wchar_t kNotSign = 0x00AC;

// The second character of an escape inside double quotes.
inline bool IsEscapeMark(wchar_t c) { return c == kSection || c == kPilcrow || c == kNotSign; }

// Whether the value can be written only in double quotes.
SEALINE_CHARACTER_LOOP bool NeedsQuotes(const wchar_t* value, Dialect dialect);

// Puts the value's text, in double quotes when `quoted` or when it needs them, one character at
// a time into put.
template <typename Put>
SEALINE_CHARACTER_LOOP void FormValue(const wchar_t* value, bool quoted, Dialect dialect, Put&& put) {
    quoted = quoted || NeedsQuotes(value, dialect);
    // The character written as a bare section sign, and the one written as an escape.
    const wchar_t bare = dialect == Dialect::Entry ? L'"' : kSection;
    const wchar_t escaped = dialect == Dialect::Entry ? kSection : L'"';
    if (quoted)
        put(L'"');
    for (const wchar_t* c = value; *c != L'\0'; ++c) {
        const wchar_t mark = *c == L'\n' ? kPilcrow : *c == L'\r' ? kNotSign : *c == escaped ? kSection : L'\0';
        if (mark != L'\0') {
            put(L'"');
            put(mark);
        } else {
            put(*c == bare ? kSection : *c);
        }
    }
    if (quoted)
        put(L'"');
}

// Puts a comment's text, one character at a time, into put: a line break would end the comment,
// so a line feed is written as the pilcrow and a carriage return as the not sign, the characters
// a bare value holds for them.
template <typename Put>
SEALINE_CHARACTER_LOOP void FormCommentText(const wchar_t* text, Put&& put) {
    for (const wchar_t* c = text; *c != L'\0'; ++c)
        put(*c == L'\n' ? kPilcrow : *c == L'\r' ? kNotSign : *c);
}

// The end of the token that starts at p: past its closing double quote, or at the separator
// after a bare token; null for a quoted token without its closing quote.
SEALINE_CHARACTER_LOOP const wchar_t* TokenEnd(const wchar_t* p);
// The value held by the text [begin, end) of a token (between its double quotes when quoted)
// into out, which holds at least end - begin characters; returns its length. An entry's value
// holds a line break met in a bare text as the pilcrow or the not sign.
SEALINE_CHARACTER_LOOP size_t TokenValue(const wchar_t* begin, const wchar_t* end, bool quoted, Dialect dialect,
                                         wchar_t* out);

}  // namespace sealine
