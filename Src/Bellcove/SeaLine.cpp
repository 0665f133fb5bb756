// Reading one line of a sea file, and the text of a line's values. A line holds up to
// kFileLineBuffer - 1 characters in every coding: in UTF-8 that is up to four bytes a character,
// more than the file's own byte reader takes by default, so the bytes of a line are gathered here
// and converted whole.

#include "Bellcove/internal/SeaLine.h"

#include "Bellcove/ResourceEntry.h"
#include "file-services/UnicodeFile.h"
#include "platform/core/CodePage.h"
#include "platform/core/FileSystem.h"

#include <cstring>
#include <fstream>
#include <string>
#include <cwchar>
#include <memory>
#include <vector>

namespace {

constexpr int kLineCharacters = CResourceEntry::kFileLineBuffer - 1;
// Room for kLineCharacters characters of four bytes and a terminator; a line cut at this size
// holds more than kLineCharacters characters.
constexpr unsigned int kLineBytes = 4 * CResourceEntry::kFileLineBuffer;

// The number of characters that the first count bytes convert to.
int CharactersIn(unsigned int coding, const char* bytes, int count) {
    return count > 0 ? MultiByteToWideChar(coding, 0, bytes, count, nullptr, 0) : 0;
}

// The byte at which character `index` begins. Each byte either begins a character (an invalid
// one too) or continues the one before, so the count of characters grows by at most one a
// byte: the first prefix holding index + 1 characters ends with the byte sought.
int StartOfCharacter(unsigned int coding, const char* bytes, int count, int index) {
    int low = index + 1;
    int high = count;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (CharactersIn(coding, bytes, middle) > index)
            high = middle;
        else
            low = middle + 1;
    }
    return low - 1;
}

// UTF-8 and 8-bit code pages.
bool ReadByteCodedLine(CUnicodeFile& file, wchar_t* buffer, bool& overflow) {
    buffer[0] = L'\0';
    const ULONGLONG start = file.GetPosition();
    const std::unique_ptr<char[]> bytes(new char[kLineBytes]);
    if (!file.ReadNextLine(bytes.get(), kLineBytes))
        return false;
    // The file's reader stops inside a line only at a full buffer, with more of the line behind.
    const ULONGLONG cutAt = start + kLineBytes - 1;
    overflow = file.GetPosition() == cutAt && cutAt < file.GetLength();

    const unsigned int coding = file.Coding();
    int count = static_cast<int>(std::strlen(bytes.get()));
    if (CharactersIn(coding, bytes.get(), count) > kLineCharacters) {
        // The rest of the line is the next one read.
        count = StartOfCharacter(coding, bytes.get(), count, kLineCharacters);
        file.Seek(static_cast<LONGLONG>(start) + count, CFile::begin);
        overflow = true;
    }
    const int converted =
        count > 0 ? MultiByteToWideChar(coding, 0, bytes.get(), count, buffer, CResourceEntry::kFileLineBuffer) : 0;
    buffer[converted > 0 ? converted : 0] = L'\0';
    return true;
}

// Whether bytes are well-formed UTF-8 (no overlong forms, surrogates or values beyond
// U+10FFFF) holding at least one sequence of more than one byte.
bool IsUtf8BeyondAscii(const unsigned char* bytes, size_t count) {
    bool beyondAscii = false;
    for (size_t i = 0; i < count;) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (count - i < length || bytes[i + 1] < low || bytes[i + 1] > high)
            return false;
        for (size_t k = 2; k < length; ++k)
            if (bytes[i + k] < 0x80 || bytes[i + k] > 0xBF)
                return false;
        beyondAscii = true;
        i += length;
    }
    return beyondAscii;
}

}  // namespace

void TakeUtf8WithoutMark(CUnicodeFile& file) {
    // Larger files than any sea stay as their mark says.
    constexpr ULONGLONG kLargestChecked = 64ull << 20;
    const ULONGLONG start = file.GetPosition();
    const ULONGLONG length = file.GetLength();
    if (file.Coding() != CUnicodeFile::CodingDefault8Bit || start != 0 || length == 0 || length > kLargestChecked)
        return;
    std::vector<unsigned char> bytes(static_cast<size_t>(length));
    const UINT count = file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    file.Seek(static_cast<LONGLONG>(start), CFile::begin);
    if (IsUtf8BeyondAscii(bytes.data(), count))
        file.SetCoding(CUnicodeFile::CodingUtf8);
}

bool ReadSeaFileLine(CUnicodeFile& file, wchar_t* buffer, bool& overflow) {
    if (file.Coding() != CUnicodeFile::CodingUtf16)
        return ReadByteCodedLine(file, buffer, overflow);
    const bool cutBefore = file.LineOverflow();
    if (!file.ReadNextLine(buffer, CResourceEntry::kFileLineBuffer))
        return false;
    // The file's flag stays set once a line was cut; after that a full buffer tells.
    overflow = cutBefore ? std::wcslen(buffer) >= CResourceEntry::kFileLineBuffer - 1 : file.LineOverflow();
    return true;
}

// The number of the first line of a sea file that holds the entry `name`, 0 when none does.
int LineOfEntryInFile(const CString& file, const CString& name) {
    std::ifstream in(platform::NativePath(file), std::ios::binary);
    const std::string key = platform::ToUtf8(name);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        size_t at = line.find_first_not_of(" \t\xEF\xBB\xBF");
        if (at == std::string::npos || line.compare(at, key.size(), key) != 0)
            continue;
        at = line.find_first_not_of(" \t", at + key.size());
        if (at != std::string::npos && line[at] == ':')
            return number;
    }
    return 0;
}

// ---- The text of values ----

namespace sealine {

CString TrimmedRight(const wchar_t* text) {
    size_t length = std::wcslen(text);
    while (length > 0 && IsSpace(text[length - 1]))
        --length;
    return CString(text, static_cast<int>(length));
}

bool NeedsQuotes(const wchar_t* value, Dialect dialect) {
    if (*value == L'\0')
        return true;
    const wchar_t escaped = dialect == Dialect::Entry ? kSection : L'"';
    for (const wchar_t* c = value; *c != L'\0'; ++c)
        if (IsSpace(*c) || *c == escaped)
            return true;
    return false;
}

const wchar_t* TokenEnd(const wchar_t* p) {
    if (*p != L'"') {
        while (*p != L'\0' && !IsSpace(*p))
            ++p;
        return p;
    }
    for (const wchar_t* quote = std::wcschr(p + 1, L'"'); quote != nullptr; quote = std::wcschr(quote + 2, L'"'))
        if (!IsEscapeMark(quote[1]))
            return quote + 1;
    return nullptr;
}

size_t TokenValue(const wchar_t* begin, const wchar_t* end, bool quoted, Dialect dialect, wchar_t* out) {
    const bool entry = dialect == Dialect::Entry;
    size_t length = 0;
    for (const wchar_t* p = begin; p < end; ++p) {
        wchar_t c = *p;
        if (quoted && c == L'"' && p + 1 < end && IsEscapeMark(p[1])) {
            const wchar_t mark = *++p;
            c = mark == kPilcrow ? L'\n' : mark == kNotSign ? L'\r' : entry ? kSection : L'"';
        } else if (c == kSection) {
            c = entry ? L'"' : kSection;
        } else if (entry && c == L'\n') {
            c = kPilcrow;
        } else if (entry && c == L'\r') {
            c = kNotSign;
        }
        out[length++] = c;
    }
    return length;
}

}  // namespace sealine
