#pragma once
// Field conversions of the parameter table lines. A line is parsed from a working copy whose
// front is consumed field by field; a failed number is reported with the conversion error's text
// as the Windows run-time library words it ("invalid stoi argument", "stoi argument out of
// range", and the same for stol, stoul, stoll and stof).

#include <cstdint>
#include <string>
#include "Dunmere/DunmereExport.h"

class QClavis;

namespace field_text {

// A signed 32-bit field read and written as `long` (stol).
struct DUNMERE_EXPORT AsLong {
    int32_t& value;
};

// The working text of one line: `rest` is what has not been consumed yet.
struct DUNMERE_EXPORT LineCursor {
    explicit LineCursor(const wchar_t* text) : rest(text) {}
    const wchar_t* rest;
    // Set for the first field of a row: there an empty remainder fails a number field.
    bool required = false;
};

// True when only white space remains.
DUNMERE_EXPORT bool AtEnd(const LineCursor& cursor);

// Each returns false when the line fails at this field (the field keeps its value); an empty
// remainder leaves a number field unchanged and succeeds, unless the field is required.
DUNMERE_EXPORT bool Read(LineCursor& cursor, int32_t& value);
DUNMERE_EXPORT bool Read(LineCursor& cursor, AsLong value);
DUNMERE_EXPORT bool Read(LineCursor& cursor, uint32_t& value);
DUNMERE_EXPORT bool Read(LineCursor& cursor, int64_t& value);
DUNMERE_EXPORT bool Read(LineCursor& cursor, float& value);
// A text token: fails when more than 198 characters remain; quoted up to the next quote, else
// up to the next white space.
DUNMERE_EXPORT bool ReadText(LineCursor& cursor, wchar_t* text, unsigned capacity);
template <unsigned N>
bool Read(LineCursor& cursor, wchar_t (&text)[N]) {
    return ReadText(cursor, text, N);
}
DUNMERE_EXPORT bool Read(LineCursor& cursor, QClavis& key);
// One of the six parts of a quantity key: a part that is no number fails without a report.
DUNMERE_EXPORT bool ReadQuantityPart(LineCursor& cursor, int32_t& part);

DUNMERE_EXPORT void Write(std::wstring& out, int32_t value);
DUNMERE_EXPORT void Write(std::wstring& out, AsLong value);
DUNMERE_EXPORT void Write(std::wstring& out, uint32_t value);
DUNMERE_EXPORT void Write(std::wstring& out, int64_t value);
// Six significant digits, as a default wide stream writes it.
DUNMERE_EXPORT void Write(std::wstring& out, float value);
DUNMERE_EXPORT void Write(std::wstring& out, const QClavis& key);
// Written in double quotes when the text is empty or holds white space, so that it reads back.
DUNMERE_EXPORT void WriteQuoted(std::wstring& out, const wchar_t* text);
// As it stands (the dump).
inline void WritePlain(std::wstring& out, const wchar_t* text) { out += text; }

}  // namespace field_text
