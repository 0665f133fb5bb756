// The text format of the registry's hive files.

#include "platform/core/internal/RegistryHive.h"

#include "platform/core/CodePage.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <sstream>

// Hive file format (UTF-8, one item per line):
//   sonvara-registry 1
//   [Software\Sonvara\Settings]          a key: its path below the root; "[]" is the root
//   "Name" = sz:"text"                   REG_SZ
//   "Path" = expand_sz:"%HOME%/x"        REG_EXPAND_SZ
//   "List" = multi_sz:"a","b"            REG_MULTI_SZ
//   "Count" = dword:0x0000002a           REG_DWORD
//   "Big" = qword:0x000000000000002a     REG_QWORD
//   "Blob" = binary:00ff10               REG_BINARY (and REG_NONE as none:...)
//   "Odd" = hex(5):0a0b                  any other type, or string data without its terminator
//   end
// Quoted texts escape \\ \" \n \r \t and write other control characters, surrogates and values
// beyond Unicode as \u{hex}. Key paths escape %, ] and control characters as %{hex}. A file
// without its "end" line is incomplete and is not read.

namespace platform::registry {

namespace {

// DecodeHive compares the whole first line with this text, so a file with another number after the
// name is refused rather than misread.
constexpr const char* kHeader = "sonvara-registry 1";
// No item can be mistaken for this line: key lines start with a bracket and value lines with a
// quote.
constexpr const char* kTrailer = "end";

}  // namespace

// Indexed by four bits, 0 to 15. Output is lower case, while LineReader also accepts upper case.
const char* kHexDigits = "0123456789abcdef";

// The result holds no raw line feed and no bare quote inside, because DecodeHive splits the file
// at line feeds and LineReader::Quoted stops at the first bare quote.
std::string QuoteText(const std::wstring& text) {
    std::string out = "\"";
    for (wchar_t c : text) {
        // Unsigned, so that a negative wchar_t counts as a value above 0x10ffff and takes the
        // escape branch.
        uint32_t code = static_cast<uint32_t>(c);
        if (c == L'\\')
            out += "\\\\";
        else if (c == L'"')
            out += "\\\"";
        else if (c == L'\n')
            out += "\\n";
        else if (c == L'\r')
            out += "\\r";
        else if (c == L'\t')
            out += "\\t";
        else if (code < 0x20 || (code >= 0x7f && code < 0xa0) || (code >= 0xd800 && code < 0xe000) || code > 0x10ffff) {
            std::ostringstream escape;
            escape << "\\u{" << std::hex << code << "}";
            out += escape.str();
        } else
            out += platform::WideToUtf8(std::wstring(1, c));
    }
    return out + "\"";
}

// Backslashes pass through unchanged, since they separate the key names when the path is read. The
// percent sign starts an escape and so has to be escaped itself: "100%" becomes "100%{25}".
std::string EncodeKeyPath(const std::wstring& path) {
    std::string out;
    for (wchar_t c : path) {
        uint32_t code = static_cast<uint32_t>(c);
        if (c == L'%' || c == L']' || code < 0x20 || (code >= 0x7f && code < 0xa0) ||
            (code >= 0xd800 && code < 0xe000) || code > 0x10ffff) {
            std::ostringstream escape;
            escape << "%{" << std::hex << code << "}";
            out += escape.str();
        } else
            out += platform::WideToUtf8(std::wstring(1, c));
    }
    return out;
}

// Two digits per byte, high half first: 0x0a gives "0a". HexBytes relies on this and refuses an
// odd number of digits.
std::string Hex(const std::vector<BYTE>& data) {
    std::string out;
    for (BYTE b : data) {
        out += kHexDigits[b >> 4];
        out += kHexDigits[b & 15];
    }
    return out;
}

// Bytes beyond the last whole character are dropped by the division, so TerminatedText checks the
// length before it calls this.
std::wstring WideFromData(const std::vector<BYTE>& data) {
    std::wstring text(data.size() / sizeof(wchar_t), L'\0');
    std::memcpy(text.data(), data.data(), text.size() * sizeof(wchar_t));
    return text;
}

// Adds no terminator; callers that need one append it to the text first.
std::vector<BYTE> DataFromWide(const std::wstring& text) {
    std::vector<BYTE> data(text.size() * sizeof(wchar_t));
    std::memcpy(data.data(), text.data(), data.size());
    return data;
}

// The wide characters of the data without its final terminator; none when the data is not
// whole wide characters ending in a terminator.
std::optional<std::wstring> TerminatedText(const std::vector<BYTE>& data) {
    // Refusing empty data here also keeps text.back() below valid.
    if (data.size() % sizeof(wchar_t) != 0 || data.empty())
        return std::nullopt;
    std::wstring text = WideFromData(data);
    if (text.back() != L'\0')
        return std::nullopt;
    // Removes one terminator and no more, so in multi-string data the last item still has its own.
    text.pop_back();
    return text;
}

// A string value as text when its data is exactly text + terminator.
std::optional<std::wstring> AsString(const std::vector<BYTE>& data) {
    std::optional<std::wstring> text = TerminatedText(data);
    // A NUL left inside means more than one string was stored. EncodeValue then writes the raw
    // bytes in the hex form.
    if (!text || text->find(L'\0') != std::wstring::npos)
        return std::nullopt;
    return text;
}

// A multi-string as its items when its data is the items, each terminated, and one more
// terminator (a lone terminator for an empty list).
std::optional<std::vector<std::wstring>> AsMultiString(const std::vector<BYTE>& data) {
    // Data "a", NUL, "b", NUL, NUL loses its last NUL here. The loop then finds "a" ending at 1
    // and "b" ending at 3, and stops at 4, the end of the text.
    const std::optional<std::wstring> terminated = TerminatedText(data);
    if (!terminated)
        return std::nullopt;
    const std::wstring& text = *terminated;
    std::vector<std::wstring> items;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find(L'\0', pos);
        // Refuses an item without its terminator, as well as an empty item, which would look like
        // the end of the list.
        if (end == std::wstring::npos || end == pos)
            return std::nullopt;
        items.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return items;
}

// Reverses AsMultiString. An empty list gives a lone terminator.
std::vector<BYTE> MultiStringData(const std::vector<std::wstring>& items) {
    std::wstring text;
    for (const std::wstring& item : items)
        text += item + L'\0';
    text += L'\0';
    return DataFromWide(text);
}

// Goes from the last byte to the first, so the result does not depend on the machine's byte order:
// 2a 00 00 00 gives 0x2a.
uint64_t LittleEndian(const std::vector<BYTE>& data) {
    uint64_t value = 0;
    for (size_t i = data.size(); i-- > 0;)
        value = (value << 8) | data[i];
    return value;
}

// Fills the digits from the right and leaves zeros in front. Digits beyond the width would be
// lost, so callers check the data size first: 4 bytes for 8 digits, 8 bytes for 16.
std::string FixedHex(uint64_t value, int digits) {
    std::string out(static_cast<size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4)
        out[static_cast<size_t>(i)] = kHexDigits[value & 15];
    return "0x" + out;
}

// A readable form is used when the data has exactly the shape that DecodeValue rebuilds. Otherwise
// the case breaks out to the hex form at the end, so odd data survives a save: a REG_DWORD holding
// the two bytes 01 02 becomes hex(4):0102.
std::string EncodeValue(const Value& value) {
    std::string line = QuoteText(value.name) + " = ";
    switch (value.type) {
    case REG_SZ:
    case REG_EXPAND_SZ:
        if (auto text = AsString(value.data))
            return line + (value.type == REG_SZ ? "sz:" : "expand_sz:") + QuoteText(*text);
        break;
    case REG_MULTI_SZ:
        if (auto items = AsMultiString(value.data)) {
            line += "multi_sz:";
            for (size_t i = 0; i < items->size(); ++i)
                line += (i > 0 ? "," : "") + QuoteText((*items)[i]);
            return line;
        }
        break;
    case REG_DWORD:
        if (value.data.size() == 4)
            return line + "dword:" + FixedHex(LittleEndian(value.data), 8);
        break;
    case REG_QWORD:
        if (value.data.size() == 8)
            return line + "qword:" + FixedHex(LittleEndian(value.data), 16);
        break;
    case REG_BINARY: return line + "binary:" + Hex(value.data);
    case REG_NONE: return line + "none:" + Hex(value.data);
    default: break;
    }
    // The type is written in decimal, as LineReader::Decimal reads it.
    return line + "hex(" + std::to_string(value.type) + "):" + Hex(value.data);
}

void EncodeKey(const Key& key, const std::wstring& path, std::string& out) {
    // A key below the root gets its line even without values, or an empty key would vanish on the
    // next load. The root needs a line just to introduce its values.
    if (!path.empty() || !key.values.empty()) {
        out += "[" + EncodeKeyPath(path) + "]\n";
        for (const Value& value : key.values)
            out += EncodeValue(value) + "\n";
    }
    // Children follow the key's own values, because a value line belongs to the nearest key line
    // above it. The path uses the child's name as spelled, not the folded name that indexes it.
    for (const auto& [folded, child] : key.subkeys)
        EncodeKey(*child, path.empty() ? child->name : path + L"\\" + child->name, out);
}

// An empty root still yields the header and end lines, which DecodeHive accepts, so an empty hive
// differs from an empty file.
std::string EncodeHive(const Key& root) {
    std::string out = std::string(kHeader) + "\n";
    EncodeKey(root, L"", out);
    return out + kTrailer + "\n";
}

// ---- text decoding ----

class LineReader {
public:
    explicit LineReader(const std::string& line) : m_line(line) {}

    bool AtEnd() const { return m_pos >= m_line.size(); }
    // The position moves on a match alone, so DecodeValue can try one tag after another at the
    // same place. A line shorter than the literal simply does not match.
    bool Take(const char* literal) {
        size_t n = std::strlen(literal);
        if (m_line.compare(m_pos, n, literal) != 0)
            return false;
        m_pos += n;
        return true;
    }
    // Reads a quoted text and undoes QuoteText. On failure the text may be partly filled.
    bool Quoted(std::wstring& text) {
        if (!Take("\""))
            return false;
        std::string run;
        text.clear();
        while (m_pos < m_line.size() && m_line[m_pos] != '"') {
            char c = m_line[m_pos++];
            if (c != '\\') {
                run += c;
                continue;
            }
            // Plain bytes are gathered in a run and converted together, since one character may
            // take several UTF-8 bytes. The run is flushed before an escape to keep the characters
            // in order.
            text += platform::Utf8ToWide(run);
            run.clear();
            if (m_pos >= m_line.size())
                return false;
            char escape = m_line[m_pos++];
            switch (escape) {
            case '\\': text += L'\\'; break;
            case '"': text += L'"'; break;
            case 'n': text += L'\n'; break;
            case 'r': text += L'\r'; break;
            case 't': text += L'\t'; break;
            case 'u': {
                uint32_t code = 0;
                if (!Braced(code))
                    return false;
                // The code goes in directly, which lets surrogates and values beyond Unicode come
                // back although they have no valid UTF-8 form.
                text += static_cast<wchar_t>(code);
                break;
            }
            default: return false;
            }
        }
        text += platform::Utf8ToWide(run);
        // The loop also stops at the end of the line; the missing closing quote then makes this
        // fail.
        return Take("\"");
    }
    // "{hex}"
    bool Braced(uint32_t& code) {
        if (!Take("{"))
            return false;
        size_t close = m_line.find('}', m_pos);
        // One to eight digits: more could not fit the 32-bit code.
        if (close == std::string::npos || close == m_pos || close - m_pos > 8)
            return false;
        std::string digits = m_line.substr(m_pos, close - m_pos);
        char* end = nullptr;
        unsigned long value = std::strtoul(digits.c_str(), &end, 16);
        // strtoul stops at the first character it cannot use, so anything left before the brace is
        // an error.
        if (*end != '\0')
            return false;
        code = static_cast<uint32_t>(value);
        m_pos = close + 1;
        return true;
    }
    // Takes the whole rest of the line, so it has to be the last item read. Nothing left is valid
    // and gives empty data; "00ff10" gives three bytes.
    bool HexBytes(std::vector<BYTE>& data) {
        std::string rest = m_line.substr(m_pos);
        if (rest.size() % 2 != 0)
            return false;
        data.clear();
        for (size_t i = 0; i < rest.size(); i += 2) {
            int high = HexDigit(rest[i]);
            int low = HexDigit(rest[i + 1]);
            if (high < 0 || low < 0)
                return false;
            data.push_back(static_cast<BYTE>(high * 16 + low));
        }
        m_pos = m_line.size();
        return true;
    }
    bool Number(uint64_t& value, size_t digits) {
        // The rest of the line must have exactly the given number of digits. With at most 16 of
        // them the 64-bit value cannot overflow.
        if (!Take("0x") || m_line.size() - m_pos != digits)
            return false;
        value = 0;
        for (; m_pos < m_line.size(); ++m_pos) {
            int d = HexDigit(m_line[m_pos]);
            if (d < 0)
                return false;
            value = value * 16 + static_cast<uint64_t>(d);
        }
        return true;
    }
    bool Decimal(DWORD& value) {
        size_t start = m_pos;
        value = 0;
        while (m_pos < m_line.size() && std::isdigit(static_cast<unsigned char>(m_line[m_pos])))
            value = value * 10 + static_cast<DWORD>(m_line[m_pos++] - '0');
        // At least one digit is required. Reading stops at the first other character, which leaves
        // the "):" for the caller.
        return m_pos > start;
    }

private:
    static int HexDigit(char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    // A reference, so the line has to outlive the reader.
    const std::string& m_line;
    size_t m_pos = 0;
};

// Reverses LittleEndian: 0x2a with a count of 4 gives 2a 00 00 00.
std::vector<BYTE> LittleEndianBytes(uint64_t value, size_t count) {
    std::vector<BYTE> data(count);
    for (size_t i = 0; i < count; ++i, value >>= 8)
        data[i] = static_cast<BYTE>(value & 0xff);
    return data;
}

// Reads the quoted name, the separator, the type tag and the data, and rebuilds the bytes that
// EncodeValue was given. The whole line must be used up: HexBytes sees to that itself, the other
// forms reach the AtEnd check.
bool DecodeValue(const std::string& line, Value& value) {
    LineReader reader(line);
    if (!reader.Quoted(value.name) || !reader.Take(" = ") || value.name.find(L'\0') != std::wstring::npos)
        return false;
    std::wstring text;
    uint64_t number = 0;
    // Remembered because a successful Take has already moved past the tag that tells the two
    // string types apart.
    bool plainString = reader.Take("sz:");
    if (plainString || reader.Take("expand_sz:")) {
        value.type = plainString ? REG_SZ : REG_EXPAND_SZ;
        if (!reader.Quoted(text))
            return false;
        // Puts back the terminator that AsString removed before writing.
        value.data = DataFromWide(text + L'\0');
    } else if (reader.Take("multi_sz:")) {
        value.type = REG_MULTI_SZ;
        std::vector<std::wstring> items;
        // A comma is required before the second and later items. A tag with nothing after it gives
        // an empty list.
        while (!reader.AtEnd()) {
            if (!items.empty() && !reader.Take(","))
                return false;
            if (!reader.Quoted(text))
                return false;
            items.push_back(text);
        }
        value.data = MultiStringData(items);
    } else if (reader.Take("dword:")) {
        value.type = REG_DWORD;
        if (!reader.Number(number, 8))
            return false;
        value.data = LittleEndianBytes(number, 4);
    } else if (reader.Take("qword:")) {
        value.type = REG_QWORD;
        if (!reader.Number(number, 16))
            return false;
        value.data = LittleEndianBytes(number, 8);
    } else if (reader.Take("binary:")) {
        value.type = REG_BINARY;
        return reader.HexBytes(value.data);
    } else if (reader.Take("none:")) {
        value.type = REG_NONE;
        return reader.HexBytes(value.data);
    } else if (reader.Take("hex(")) {
        if (!reader.Decimal(value.type) || !reader.Take("):"))
            return false;
        return reader.HexBytes(value.data);
    } else
        return false;
    return reader.AtEnd();
}

// Undoes the escapes over the whole text first and splits at backslashes afterwards. An empty text
// gives no parts, which stands for the root.
bool DecodeKeyPath(const std::string& text, std::vector<std::wstring>& parts) {
    std::wstring path;
    std::string run;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            run += text[i];
            continue;
        }
        path += platform::Utf8ToWide(run);
        run.clear();
        size_t close = text.find('}', i);
        if (i + 1 >= text.size() || text[i + 1] != '{' || close == std::string::npos)
            return false;
        std::string digits = text.substr(i + 2, close - i - 2);
        char* end = nullptr;
        unsigned long code = std::strtoul(digits.c_str(), &end, 16);
        if (digits.empty() || *end != '\0')
            return false;
        path += static_cast<wchar_t>(code);
        // The loop's own step then moves past the closing brace.
        i = close;
    }
    path += platform::Utf8ToWide(run);
    parts.clear();
    size_t pos = 0;
    // The position may equal the length, so that a trailing backslash yields an empty part and the
    // path is refused.
    while (!path.empty() && pos <= path.size()) {
        size_t slash = path.find(L'\\', pos);
        std::wstring part = path.substr(pos, slash == std::wstring::npos ? std::wstring::npos : slash - pos);
        // Names are passed as terminated texts: one holding a NUL could never be opened.
        if (part.empty() || part.find(L'\0') != std::wstring::npos)
            return false;
        parts.push_back(part);
        if (slash == std::wstring::npos)
            break;
        pos = slash + 1;
    }
    return true;
}

// Creates every missing level, so a key's line may come before its parent's, or stand without one.
// The folded name finds an existing key, whose first spelling is kept.
Key& MakeKey(Key& root, const std::vector<std::wstring>& parts) {
    Key* key = &root;
    for (const std::wstring& part : parts) {
        std::unique_ptr<Key>& child = key->subkeys[Fold(part)];
        if (!child) {
            child = std::make_unique<Key>();
            child->name = part;
        }
        key = child.get();
    }
    return *key;
}

// Clears root before reading. After a false return it may hold part of the file, so callers use it
// on success alone, as Refresh does.
bool DecodeHive(const std::string& content, Key& root) {
    root = Key();
    std::istringstream lines(content);
    std::string line;
    if (!std::getline(lines, line) || line != kHeader)
        return false;
    Key* current = nullptr;
    bool ended = false;
    while (std::getline(lines, line)) {
        // Nothing may follow the end line, not even an empty line.
        if (ended)
            return false;
        if (line == kTrailer) {
            ended = true;
            continue;
        }
        if (!line.empty() && line[0] == '[' && line.back() == ']') {
            std::vector<std::wstring> parts;
            if (!DecodeKeyPath(line.substr(1, line.size() - 2), parts))
                return false;
            // The pointer stays valid while other keys are added, because each child key lives in
            // its own allocation.
            current = &MakeKey(root, parts);
            continue;
        }
        Value value;
        // Refuses a value before the first key line, and a second value of the same name in a key.
        if (current == nullptr || !DecodeValue(line, value) || current->FindValue(value.name) != nullptr)
            return false;
        current->values.push_back(std::move(value));
    }
    // getline also returns a last line that lacks its line feed, so the final character is checked
    // to catch a file cut right after "end".
    return ended && content.back() == '\n';
}

bool ReadWholeFile(const std::string& path, std::string& content, bool& missing) {
    missing = false;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Tells an absent file from one that cannot be opened: Refresh marks the hive corrupt in
        // the second case but not in the first.
        missing = errno == ENOENT;
        return false;
    }
    content.clear();
    char buffer[65536];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        // A read interrupted by a signal is repeated, not treated as a failure.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            close(fd);
            // Zero is the end of the file. After a read error the content may be incomplete, hence
            // the false.
            return n == 0;
        }
        content.append(buffer, static_cast<size_t>(n));
    }
}

}  // namespace platform::registry
