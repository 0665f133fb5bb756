// Reading one line of a sea file. A line holds up to kFileLineBuffer - 1 characters in every
// coding: in UTF-8 that is up to four bytes a character, more than the file's own byte reader
// takes by default, so the bytes of a line are gathered here and converted whole.

#include "Bellcove/internal/SeaLine.h"

#include "Bellcove/ResourceEntry.h"
#include "file-services/UnicodeFile.h"
#include "platform/core/CodePage.h"

#include <cstring>
#include <cwchar>
#include <memory>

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

}  // namespace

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
