#include "platform/core/Registry.h"

#include "platform/core/CodePage.h"
#include "platform/core/Errors.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <iterator>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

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

namespace {

constexpr const char* kHeader = "sonvara-registry 1";
constexpr const char* kTrailer = "end";

std::wstring Fold(const std::wstring& name)
{
    CString folded(name);
    folded.MakeUpper();
    return folded.GetStdString();
}

struct Value
{
    std::wstring name;
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};

struct Key
{
    std::wstring name;
    std::map<std::wstring, std::unique_ptr<Key>> subkeys;  // by folded name
    std::vector<Value> values;                              // in the order they were made

    Value* FindValue(const std::wstring& valueName)
    {
        std::wstring folded = Fold(valueName);
        for (Value& value : values)
        {
            if (Fold(value.name) == folded)
                return &value;
        }
        return nullptr;
    }
    Key* FindSubkey(const std::wstring& keyName)
    {
        auto it = subkeys.find(Fold(keyName));
        return it == subkeys.end() ? nullptr : it->second.get();
    }
};

// ---- text encoding ----

const char* kHexDigits = "0123456789abcdef";

std::string QuoteText(const std::wstring& text)
{
    std::string out = "\"";
    for (wchar_t c : text)
    {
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
        else if (code < 0x20 || (code >= 0x7f && code < 0xa0) || (code >= 0xd800 && code < 0xe000) || code > 0x10ffff)
        {
            std::ostringstream escape;
            escape << "\\u{" << std::hex << code << "}";
            out += escape.str();
        }
        else
            out += platform::WideToUtf8(std::wstring(1, c));
    }
    return out + "\"";
}

std::string EncodeKeyPath(const std::wstring& path)
{
    std::string out;
    for (wchar_t c : path)
    {
        uint32_t code = static_cast<uint32_t>(c);
        if (c == L'%' || c == L']' || code < 0x20 || (code >= 0x7f && code < 0xa0) ||
            (code >= 0xd800 && code < 0xe000) || code > 0x10ffff)
        {
            std::ostringstream escape;
            escape << "%{" << std::hex << code << "}";
            out += escape.str();
        }
        else
            out += platform::WideToUtf8(std::wstring(1, c));
    }
    return out;
}

std::string Hex(const std::vector<BYTE>& data)
{
    std::string out;
    for (BYTE b : data)
    {
        out += kHexDigits[b >> 4];
        out += kHexDigits[b & 15];
    }
    return out;
}

std::wstring WideFromData(const std::vector<BYTE>& data)
{
    std::wstring text(data.size() / sizeof(wchar_t), L'\0');
    std::memcpy(text.data(), data.data(), text.size() * sizeof(wchar_t));
    return text;
}

std::vector<BYTE> DataFromWide(const std::wstring& text)
{
    std::vector<BYTE> data(text.size() * sizeof(wchar_t));
    std::memcpy(data.data(), text.data(), data.size());
    return data;
}

// The wide characters of the data without its final terminator; none when the data is not
// whole wide characters ending in a terminator.
std::optional<std::wstring> TerminatedText(const std::vector<BYTE>& data)
{
    if (data.size() % sizeof(wchar_t) != 0 || data.empty())
        return std::nullopt;
    std::wstring text = WideFromData(data);
    if (text.back() != L'\0')
        return std::nullopt;
    text.pop_back();
    return text;
}

// A string value as text when its data is exactly text + terminator.
std::optional<std::wstring> AsString(const std::vector<BYTE>& data)
{
    std::optional<std::wstring> text = TerminatedText(data);
    if (!text || text->find(L'\0') != std::wstring::npos)
        return std::nullopt;
    return text;
}

// A multi-string as its items when its data is the items, each terminated, and one more
// terminator (a lone terminator for an empty list).
std::optional<std::vector<std::wstring>> AsMultiString(const std::vector<BYTE>& data)
{
    const std::optional<std::wstring> terminated = TerminatedText(data);
    if (!terminated)
        return std::nullopt;
    const std::wstring& text = *terminated;
    std::vector<std::wstring> items;
    size_t pos = 0;
    while (pos < text.size())
    {
        size_t end = text.find(L'\0', pos);
        if (end == std::wstring::npos || end == pos)
            return std::nullopt;
        items.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return items;
}

std::vector<BYTE> MultiStringData(const std::vector<std::wstring>& items)
{
    std::wstring text;
    for (const std::wstring& item : items)
        text += item + L'\0';
    text += L'\0';
    return DataFromWide(text);
}

uint64_t LittleEndian(const std::vector<BYTE>& data)
{
    uint64_t value = 0;
    for (size_t i = data.size(); i-- > 0;)
        value = (value << 8) | data[i];
    return value;
}

std::string FixedHex(uint64_t value, int digits)
{
    std::string out(static_cast<size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4)
        out[static_cast<size_t>(i)] = kHexDigits[value & 15];
    return "0x" + out;
}

std::string EncodeValue(const Value& value)
{
    std::string line = QuoteText(value.name) + " = ";
    switch (value.type)
    {
    case REG_SZ:
    case REG_EXPAND_SZ:
        if (auto text = AsString(value.data))
            return line + (value.type == REG_SZ ? "sz:" : "expand_sz:") + QuoteText(*text);
        break;
    case REG_MULTI_SZ:
        if (auto items = AsMultiString(value.data))
        {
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
    case REG_BINARY:
        return line + "binary:" + Hex(value.data);
    case REG_NONE:
        return line + "none:" + Hex(value.data);
    default:
        break;
    }
    return line + "hex(" + std::to_string(value.type) + "):" + Hex(value.data);
}

void EncodeKey(const Key& key, const std::wstring& path, std::string& out)
{
    if (!path.empty() || !key.values.empty())
    {
        out += "[" + EncodeKeyPath(path) + "]\n";
        for (const Value& value : key.values)
            out += EncodeValue(value) + "\n";
    }
    for (const auto& [folded, child] : key.subkeys)
        EncodeKey(*child, path.empty() ? child->name : path + L"\\" + child->name, out);
}

std::string EncodeHive(const Key& root)
{
    std::string out = std::string(kHeader) + "\n";
    EncodeKey(root, L"", out);
    return out + kTrailer + "\n";
}

// ---- text decoding ----

class LineReader
{
public:
    explicit LineReader(const std::string& line) : m_line(line) {}

    bool AtEnd() const { return m_pos >= m_line.size(); }
    bool Take(const char* literal)
    {
        size_t n = std::strlen(literal);
        if (m_line.compare(m_pos, n, literal) != 0)
            return false;
        m_pos += n;
        return true;
    }
    bool Quoted(std::wstring& text)
    {
        if (!Take("\""))
            return false;
        std::string run;
        text.clear();
        while (m_pos < m_line.size() && m_line[m_pos] != '"')
        {
            char c = m_line[m_pos++];
            if (c != '\\')
            {
                run += c;
                continue;
            }
            text += platform::Utf8ToWide(run);
            run.clear();
            if (m_pos >= m_line.size())
                return false;
            char escape = m_line[m_pos++];
            switch (escape)
            {
            case '\\': text += L'\\'; break;
            case '"': text += L'"'; break;
            case 'n': text += L'\n'; break;
            case 'r': text += L'\r'; break;
            case 't': text += L'\t'; break;
            case 'u':
            {
                uint32_t code = 0;
                if (!Braced(code))
                    return false;
                text += static_cast<wchar_t>(code);
                break;
            }
            default: return false;
            }
        }
        text += platform::Utf8ToWide(run);
        return Take("\"");
    }
    // "{hex}"
    bool Braced(uint32_t& code)
    {
        if (!Take("{"))
            return false;
        size_t close = m_line.find('}', m_pos);
        if (close == std::string::npos || close == m_pos || close - m_pos > 8)
            return false;
        std::string digits = m_line.substr(m_pos, close - m_pos);
        char* end = nullptr;
        unsigned long value = std::strtoul(digits.c_str(), &end, 16);
        if (*end != '\0')
            return false;
        code = static_cast<uint32_t>(value);
        m_pos = close + 1;
        return true;
    }
    bool HexBytes(std::vector<BYTE>& data)
    {
        std::string rest = m_line.substr(m_pos);
        if (rest.size() % 2 != 0)
            return false;
        data.clear();
        for (size_t i = 0; i < rest.size(); i += 2)
        {
            int high = HexDigit(rest[i]);
            int low = HexDigit(rest[i + 1]);
            if (high < 0 || low < 0)
                return false;
            data.push_back(static_cast<BYTE>(high * 16 + low));
        }
        m_pos = m_line.size();
        return true;
    }
    bool Number(uint64_t& value, size_t digits)
    {
        if (!Take("0x") || m_line.size() - m_pos != digits)
            return false;
        value = 0;
        for (; m_pos < m_line.size(); ++m_pos)
        {
            int d = HexDigit(m_line[m_pos]);
            if (d < 0)
                return false;
            value = value * 16 + static_cast<uint64_t>(d);
        }
        return true;
    }
    bool Decimal(DWORD& value)
    {
        size_t start = m_pos;
        value = 0;
        while (m_pos < m_line.size() && std::isdigit(static_cast<unsigned char>(m_line[m_pos])))
            value = value * 10 + static_cast<DWORD>(m_line[m_pos++] - '0');
        return m_pos > start;
    }

private:
    static int HexDigit(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    const std::string& m_line;
    size_t m_pos = 0;
};

std::vector<BYTE> LittleEndianBytes(uint64_t value, size_t count)
{
    std::vector<BYTE> data(count);
    for (size_t i = 0; i < count; ++i, value >>= 8)
        data[i] = static_cast<BYTE>(value & 0xff);
    return data;
}

bool DecodeValue(const std::string& line, Value& value)
{
    LineReader reader(line);
    if (!reader.Quoted(value.name) || !reader.Take(" = "))
        return false;
    std::wstring text;
    uint64_t number = 0;
    bool plainString = reader.Take("sz:");
    if (plainString || reader.Take("expand_sz:"))
    {
        value.type = plainString ? REG_SZ : REG_EXPAND_SZ;
        if (!reader.Quoted(text))
            return false;
        value.data = DataFromWide(text + L'\0');
    }
    else if (reader.Take("multi_sz:"))
    {
        value.type = REG_MULTI_SZ;
        std::vector<std::wstring> items;
        while (!reader.AtEnd())
        {
            if (!items.empty() && !reader.Take(","))
                return false;
            if (!reader.Quoted(text))
                return false;
            items.push_back(text);
        }
        value.data = MultiStringData(items);
    }
    else if (reader.Take("dword:"))
    {
        value.type = REG_DWORD;
        if (!reader.Number(number, 8))
            return false;
        value.data = LittleEndianBytes(number, 4);
    }
    else if (reader.Take("qword:"))
    {
        value.type = REG_QWORD;
        if (!reader.Number(number, 16))
            return false;
        value.data = LittleEndianBytes(number, 8);
    }
    else if (reader.Take("binary:"))
    {
        value.type = REG_BINARY;
        return reader.HexBytes(value.data);
    }
    else if (reader.Take("none:"))
    {
        value.type = REG_NONE;
        return reader.HexBytes(value.data);
    }
    else if (reader.Take("hex("))
    {
        if (!reader.Decimal(value.type) || !reader.Take("):"))
            return false;
        return reader.HexBytes(value.data);
    }
    else
        return false;
    return reader.AtEnd();
}

bool DecodeKeyPath(const std::string& text, std::vector<std::wstring>& parts)
{
    std::wstring path;
    std::string run;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '%')
        {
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
        i = close;
    }
    path += platform::Utf8ToWide(run);
    parts.clear();
    size_t pos = 0;
    while (!path.empty() && pos <= path.size())
    {
        size_t slash = path.find(L'\\', pos);
        std::wstring part = path.substr(pos, slash == std::wstring::npos ? std::wstring::npos : slash - pos);
        if (part.empty())
            return false;
        parts.push_back(part);
        if (slash == std::wstring::npos)
            break;
        pos = slash + 1;
    }
    return true;
}

Key& MakeKey(Key& root, const std::vector<std::wstring>& parts)
{
    Key* key = &root;
    for (const std::wstring& part : parts)
    {
        std::unique_ptr<Key>& child = key->subkeys[Fold(part)];
        if (!child)
        {
            child = std::make_unique<Key>();
            child->name = part;
        }
        key = child.get();
    }
    return *key;
}

bool DecodeHive(const std::string& content, Key& root)
{
    root = Key();
    std::istringstream lines(content);
    std::string line;
    if (!std::getline(lines, line) || line != kHeader)
        return false;
    Key* current = nullptr;
    bool ended = false;
    while (std::getline(lines, line))
    {
        if (ended)
            return false;
        if (line == kTrailer)
        {
            ended = true;
            continue;
        }
        if (!line.empty() && line[0] == '[' && line.back() == ']')
        {
            std::vector<std::wstring> parts;
            if (!DecodeKeyPath(line.substr(1, line.size() - 2), parts))
                return false;
            current = &MakeKey(root, parts);
            continue;
        }
        Value value;
        if (current == nullptr || !DecodeValue(line, value) || current->FindValue(value.name) != nullptr)
            return false;
        current->values.push_back(std::move(value));
    }
    return ended && content.back() == '\n';
}

bool ReadWholeFile(const std::string& path, std::string& content, bool& missing)
{
    missing = false;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        missing = errno == ENOENT;
        return false;
    }
    content.clear();
    char buffer[65536];
    for (;;)
    {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            close(fd);
            return n == 0;
        }
        content.append(buffer, static_cast<size_t>(n));
    }
}

// ---- hives, handles and the store ----

struct FileIdentity
{
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    bool operator==(const FileIdentity& other) const
    {
        return exists == other.exists && device == other.device && inode == other.inode && size == other.size &&
               modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
    }
};

FileIdentity IdentityOf(const std::string& path)
{
    FileIdentity identity;
    struct stat st{};
    if (stat(path.c_str(), &st) != 0)
        return identity;
    identity.exists = true;
    identity.device = st.st_dev;
    identity.inode = st.st_ino;
    identity.size = st.st_size;
    identity.modified = st.st_mtim;
    return identity;
}

struct Hive
{
    std::string file;
    Key root;
    FileIdentity loaded;
    bool corrupt = false;  // the file could not be read: reads see nothing, writes are refused
    bool everLoaded = false;
};

struct OpenKey
{
    std::string file;
    std::vector<std::wstring> path;
};

struct Store
{
    std::mutex mutex;
    std::map<std::string, Hive> hives;
    std::map<uintptr_t, OpenKey> handles;
    uintptr_t nextHandle = 0x1000;
};

Store& TheStore()
{
    static Store* store = new Store;  // never destroyed: keys may be closed from exit handlers
    return *store;
}

bool IsPredefined(HKEY key)
{
    return key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE;
}

void Refresh(Hive& hive)
{
    FileIdentity now = IdentityOf(hive.file);
    if (hive.everLoaded && now == hive.loaded)
        return;
    std::string content;
    bool missing = false;
    Key root;
    if (ReadWholeFile(hive.file, content, missing) && !content.empty() && DecodeHive(content, root))
    {
        hive.root = std::move(root);
        hive.corrupt = false;
    }
    else
    {
        hive.root = Key();
        hive.corrupt = !missing;
    }
    hive.loaded = now;
    hive.everLoaded = true;
}

Hive& HiveFor(Store& store, const std::string& file)
{
    Hive& hive = store.hives[file];
    hive.file = file;
    Refresh(hive);
    return hive;
}

Key* Resolve(Key& root, const std::vector<std::wstring>& path)
{
    Key* key = &root;
    for (const std::wstring& part : path)
    {
        key = key->FindSubkey(part);
        if (key == nullptr)
            return nullptr;
    }
    return key;
}

std::vector<std::wstring> SplitSubKey(LPCWSTR subKey)
{
    std::vector<std::wstring> parts;
    if (subKey == nullptr)
        return parts;
    std::wstring text(subKey);
    size_t pos = 0;
    while (pos <= text.size())
    {
        size_t slash = text.find(L'\\', pos);
        std::wstring part = text.substr(pos, slash == std::wstring::npos ? std::wstring::npos : slash - pos);
        if (!part.empty())
            parts.push_back(part);
        if (slash == std::wstring::npos)
            break;
        pos = slash + 1;
    }
    return parts;
}

// The hive file and key path of a handle; false for a handle that is not open.
bool Locate(Store& store, HKEY key, OpenKey& where)
{
    if (IsPredefined(key))
    {
        where.file = platform::RegistryHiveFile(key);
        where.path.clear();
        return !where.file.empty();
    }
    auto it = store.handles.find(reinterpret_cast<uintptr_t>(key));
    if (it == store.handles.end())
        return false;
    where = it->second;
    return true;
}

bool MakeFolders(const std::string& folder)
{
    if (folder.empty())
        return false;
    size_t pos = 0;
    while ((pos = folder.find('/', pos + 1)) != std::string::npos)
        mkdir(folder.substr(0, pos).c_str(), 0700);
    return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

bool WriteAll(int fd, const std::string& data)
{
    size_t done = 0;
    while (done < data.size())
    {
        ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Replaces the hive file in one step: a reader or a crash sees the old or the new file whole.
LSTATUS SaveHive(Hive& hive)
{
    std::string folder = hive.file.substr(0, hive.file.rfind('/'));
    std::string temporary = hive.file + ".tmp";
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return static_cast<LSTATUS>(platform::ErrorFromErrno(errno));
    bool written = WriteAll(fd, EncodeHive(hive.root)) && fsync(fd) == 0;
    int err = errno;
    if (close(fd) != 0 && written)
    {
        written = false;
        err = errno;
    }
    if (!written || rename(temporary.c_str(), hive.file.c_str()) != 0)
    {
        err = written ? errno : err;
        unlink(temporary.c_str());
        return static_cast<LSTATUS>(platform::ErrorFromErrno(err));
    }
    int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0)
    {
        fsync(dir);
        close(dir);
    }
    hive.loaded = IdentityOf(hive.file);
    return ERROR_SUCCESS;
}

// Holds the lock file of a hive for as long as it lives.
class HiveLock
{
public:
    explicit HiveLock(const std::string& file)
    {
        std::string folder = file.substr(0, file.rfind('/'));
        if (!MakeFolders(folder))
            return;
        m_fd = open((file + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd < 0)
            return;
        while (flock(m_fd, LOCK_EX) != 0)
        {
            if (errno != EINTR)
            {
                close(m_fd);
                m_fd = -1;
                return;
            }
        }
    }
    ~HiveLock()
    {
        if (m_fd >= 0)
            close(m_fd);  // releases the lock
    }
    HiveLock(const HiveLock&) = delete;
    HiveLock& operator=(const HiveLock&) = delete;

    bool Held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// Runs an action on the key of a handle, on the file's newest contents. Writers also hold the
// hive's lock file, so that changes of other processes are serialised with ours.
template <class Action>
LSTATUS WithKey(HKEY hKey, bool forWriting, Action action)
{
    Store& store = TheStore();
    std::lock_guard<std::mutex> guard(store.mutex);
    OpenKey where;
    if (!Locate(store, hKey, where))
        return ERROR_INVALID_HANDLE;
    std::optional<HiveLock> lock;
    if (forWriting && !lock.emplace(where.file).Held())
        return ERROR_ACCESS_DENIED;
    Hive& hive = HiveFor(store, where.file);
    if (forWriting && hive.corrupt)
        return ERROR_REGISTRY_CORRUPT;
    Key* key = Resolve(hive.root, where.path);
    return key != nullptr ? action(hive, *key) : static_cast<LSTATUS>(ERROR_KEY_DELETED);
}

// A change reports whether it changed something; only then is the hive saved.
template <class Change>
LSTATUS Modify(HKEY hKey, Change change)
{
    return WithKey(hKey, true, [&](Hive& hive, Key& key) {
        bool changed = false;
        LSTATUS result = change(key, changed);
        if (result != ERROR_SUCCESS || !changed)
            return result;
        LSTATUS saved = SaveHive(hive);
        if (saved != ERROR_SUCCESS)
            hive.everLoaded = false;  // memory is ahead of the file: read the file again next time
        return saved;
    });
}

template <class Query>
LSTATUS Inspect(HKEY hKey, Query query)
{
    return WithKey(hKey, false, [&](Hive&, Key& key) { return query(key); });
}

HKEY NewHandle(Store& store, const std::string& file, std::vector<std::wstring> path)
{
    uintptr_t id = store.nextHandle;
    store.nextHandle += 4;
    store.handles[id] = OpenKey{file, std::move(path)};
    return reinterpret_cast<HKEY>(id);
}

LSTATUS CopyName(const std::wstring& name, LPWSTR buffer, LPDWORD count)
{
    if (count == nullptr || buffer == nullptr)
        return ERROR_INVALID_PARAMETER;
    if (name.size() + 1 > *count)
        return ERROR_MORE_DATA;
    std::copy(name.begin(), name.end(), buffer);
    buffer[name.size()] = L'\0';
    *count = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

// Data into a caller's buffer: size only, the data, or ERROR_MORE_DATA with the size needed.
LSTATUS CopyData(const Value& value, LPDWORD type, LPBYTE data, LPDWORD size)
{
    if (type != nullptr)
        *type = value.type;
    if (data != nullptr && size == nullptr)
        return ERROR_INVALID_PARAMETER;
    DWORD needed = static_cast<DWORD>(value.data.size());
    if (data != nullptr && *size < needed)
    {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    if (data != nullptr && needed > 0)
        std::memcpy(data, value.data.data(), needed);
    if (size != nullptr)
        *size = needed;
    return ERROR_SUCCESS;
}

std::wstring ValueName(LPCWSTR name)
{
    return name != nullptr ? std::wstring(name) : std::wstring();
}

} // namespace

namespace platform {

std::string RegistryDirectory()
{
    if (const char* dir = std::getenv("SONVARA_REGISTRY_DIR"); dir != nullptr && *dir != '\0')
        return dir;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config == '/')
        return std::string(config) + "/sonvara";
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr && *home != '\0' ? home : "/tmp") + "/.config/sonvara";
}

std::string RegistryHiveFile(HKEY root)
{
    if (root == HKEY_CURRENT_USER)
        return RegistryDirectory() + "/current-user.reg";
    if (root == HKEY_LOCAL_MACHINE)
        return RegistryDirectory() + "/local-machine.reg";
    return {};
}

bool RegistryFileIsValid(const std::string& path)
{
    std::string content;
    bool missing = false;
    Key root;
    return ReadWholeFile(path, content, missing) && !content.empty() && DecodeHive(content, root);
}

} // namespace platform

LSTATUS RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, REGSAM, PHKEY phkResult)
{
    if (phkResult == nullptr)
        return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    Store& store = TheStore();
    std::lock_guard<std::mutex> guard(store.mutex);
    OpenKey where;
    if (!Locate(store, hKey, where))
        return ERROR_INVALID_HANDLE;
    Hive& hive = HiveFor(store, where.file);
    for (std::wstring& part : SplitSubKey(lpSubKey))
        where.path.push_back(std::move(part));
    if (Resolve(hive.root, where.path) == nullptr)
        return ERROR_FILE_NOT_FOUND;
    *phkResult = NewHandle(store, where.file, where.path);
    return ERROR_SUCCESS;
}

LSTATUS RegOpenKeyW(HKEY hKey, LPCWSTR lpSubKey, PHKEY phkResult)
{
    return RegOpenKeyExW(hKey, lpSubKey, 0, KEY_ALL_ACCESS, phkResult);
}

LSTATUS RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, LPWSTR, DWORD, REGSAM, LPSECURITY_ATTRIBUTES,
                        PHKEY phkResult, LPDWORD lpdwDisposition)
{
    if (phkResult == nullptr)
        return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    std::vector<std::wstring> parts = SplitSubKey(lpSubKey);
    bool created = false;
    LSTATUS result = Modify(hKey, [&](Key& key, bool& changed) {
        Key* current = &key;
        for (const std::wstring& part : parts)
        {
            Key* child = current->FindSubkey(part);
            if (child == nullptr)
            {
                child = &MakeKey(*current, {part});
                created = true;
            }
            current = child;
        }
        changed = created;
        return static_cast<LSTATUS>(ERROR_SUCCESS);
    });
    if (result != ERROR_SUCCESS)
        return result;
    if (lpdwDisposition != nullptr)
        *lpdwDisposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    Store& store = TheStore();
    std::lock_guard<std::mutex> guard(store.mutex);
    OpenKey where;
    if (!Locate(store, hKey, where))
        return ERROR_INVALID_HANDLE;
    for (std::wstring& part : parts)
        where.path.push_back(std::move(part));
    *phkResult = NewHandle(store, where.file, where.path);
    return ERROR_SUCCESS;
}

LSTATUS RegCreateKeyW(HKEY hKey, LPCWSTR lpSubKey, PHKEY phkResult)
{
    return RegCreateKeyExW(hKey, lpSubKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, phkResult,
                           nullptr);
}

LSTATUS RegCloseKey(HKEY hKey)
{
    if (IsPredefined(hKey))
        return ERROR_SUCCESS;
    Store& store = TheStore();
    std::lock_guard<std::mutex> guard(store.mutex);
    return store.handles.erase(reinterpret_cast<uintptr_t>(hKey)) != 0 ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LSTATUS RegFlushKey(HKEY hKey)
{
    // Every change is on disk when its call returns.
    return Inspect(hKey, [](Key&) { return static_cast<LSTATUS>(ERROR_SUCCESS); });
}

LSTATUS RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData)
{
    std::wstring name = ValueName(lpValueName);
    return Inspect(hKey, [&](Key& key) {
        const Value* value = key.FindValue(name);
        return value == nullptr ? static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND) : CopyData(*value, lpType, lpData, lpcbData);
    });
}

LSTATUS RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData, DWORD cbData)
{
    if (lpData == nullptr && cbData != 0)
        return ERROR_NOACCESS;
    if ((dwType == REG_DWORD && cbData != 4) || (dwType == REG_QWORD && cbData != 8))
        return ERROR_INVALID_PARAMETER;
    Value incoming;
    incoming.name = ValueName(lpValueName);
    incoming.type = dwType;
    incoming.data.assign(lpData, lpData + cbData);
    return Modify(hKey, [&](Key& key, bool& changed) {
        if (Value* existing = key.FindValue(incoming.name))
        {
            existing->type = incoming.type;
            existing->data = incoming.data;
        }
        else
            key.values.push_back(incoming);
        changed = true;
        return static_cast<LSTATUS>(ERROR_SUCCESS);
    });
}

LSTATUS RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName)
{
    std::wstring folded = Fold(ValueName(lpValueName));
    return Modify(hKey, [&](Key& key, bool& changed) {
        size_t before = key.values.size();
        std::erase_if(key.values, [&](const Value& value) { return Fold(value.name) == folded; });
        changed = key.values.size() != before;
        return changed ? static_cast<LSTATUS>(ERROR_SUCCESS) : static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND);
    });
}

namespace {

LSTATUS DeleteSubkey(HKEY hKey, LPCWSTR lpSubKey, bool withTree)
{
    std::vector<std::wstring> parts = SplitSubKey(lpSubKey);
    return Modify(hKey, [&](Key& key, bool& changed) {
        if (parts.empty())
        {
            if (!withTree)
                return static_cast<LSTATUS>(ERROR_ACCESS_DENIED);
            changed = !key.subkeys.empty() || !key.values.empty();
            key.subkeys.clear();
            key.values.clear();
            return static_cast<LSTATUS>(ERROR_SUCCESS);
        }
        Key* parent = Resolve(key, std::vector<std::wstring>(parts.begin(), parts.end() - 1));
        Key* target = parent != nullptr ? parent->FindSubkey(parts.back()) : nullptr;
        if (target == nullptr)
            return static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND);
        if (!withTree && !target->subkeys.empty())
            return static_cast<LSTATUS>(ERROR_ACCESS_DENIED);
        parent->subkeys.erase(Fold(parts.back()));
        changed = true;
        return static_cast<LSTATUS>(ERROR_SUCCESS);
    });
}

} // namespace

LSTATUS RegDeleteKeyW(HKEY hKey, LPCWSTR lpSubKey)
{
    return DeleteSubkey(hKey, lpSubKey, false);
}

LSTATUS RegDeleteTreeW(HKEY hKey, LPCWSTR lpSubKey)
{
    return DeleteSubkey(hKey, lpSubKey, true);
}

LSTATUS RegEnumKeyExW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, LPDWORD lpcchName, LPDWORD, LPWSTR lpClass,
                      LPDWORD lpcchClass, FILETIME* lpftLastWriteTime)
{
    return Inspect(hKey, [&](Key& key) {
        if (dwIndex >= key.subkeys.size())
            return static_cast<LSTATUS>(ERROR_NO_MORE_ITEMS);
        auto it = std::next(key.subkeys.begin(), dwIndex);
        LSTATUS result = CopyName(it->second->name, lpName, lpcchName);
        if (result != ERROR_SUCCESS)
            return result;
        if (lpClass != nullptr && lpcchClass != nullptr && *lpcchClass > 0)
            *lpClass = L'\0';
        if (lpcchClass != nullptr)
            *lpcchClass = 0;
        if (lpftLastWriteTime != nullptr)
            *lpftLastWriteTime = FILETIME{};
        return static_cast<LSTATUS>(ERROR_SUCCESS);
    });
}

LSTATUS RegEnumValueW(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName, LPDWORD lpcchValueName, LPDWORD,
                      LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData)
{
    return Inspect(hKey, [&](Key& key) {
        if (dwIndex >= key.values.size())
            return static_cast<LSTATUS>(ERROR_NO_MORE_ITEMS);
        const Value& value = key.values[dwIndex];
        LSTATUS result = CopyName(value.name, lpValueName, lpcchValueName);
        if (result != ERROR_SUCCESS)
            return result;
        return CopyData(value, lpType, lpData, lpcbData);
    });
}

LSTATUS RegQueryInfoKeyW(HKEY hKey, LPWSTR lpClass, LPDWORD lpcchClass, LPDWORD, LPDWORD lpcSubKeys,
                         LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen, LPDWORD lpcValues,
                         LPDWORD lpcbMaxValueNameLen, LPDWORD lpcbMaxValueLen, LPDWORD lpcbSecurityDescriptor,
                         FILETIME* lpftLastWriteTime)
{
    return Inspect(hKey, [&](Key& key) {
        DWORD maxSubkey = 0;
        for (const auto& [folded, child] : key.subkeys)
            maxSubkey = std::max(maxSubkey, static_cast<DWORD>(child->name.size()));
        DWORD maxName = 0;
        DWORD maxData = 0;
        for (const Value& value : key.values)
        {
            maxName = std::max(maxName, static_cast<DWORD>(value.name.size()));
            maxData = std::max(maxData, static_cast<DWORD>(value.data.size()));
        }
        if (lpClass != nullptr && lpcchClass != nullptr && *lpcchClass > 0)
            *lpClass = L'\0';
        if (lpcchClass != nullptr)
            *lpcchClass = 0;
        if (lpcSubKeys != nullptr)
            *lpcSubKeys = static_cast<DWORD>(key.subkeys.size());
        if (lpcbMaxSubKeyLen != nullptr)
            *lpcbMaxSubKeyLen = maxSubkey;
        if (lpcbMaxClassLen != nullptr)
            *lpcbMaxClassLen = 0;
        if (lpcValues != nullptr)
            *lpcValues = static_cast<DWORD>(key.values.size());
        if (lpcbMaxValueNameLen != nullptr)
            *lpcbMaxValueNameLen = maxName;
        if (lpcbMaxValueLen != nullptr)
            *lpcbMaxValueLen = maxData;
        if (lpcbSecurityDescriptor != nullptr)
            *lpcbSecurityDescriptor = 0;
        if (lpftLastWriteTime != nullptr)
            *lpftLastWriteTime = FILETIME{};
        return static_cast<LSTATUS>(ERROR_SUCCESS);
    });
}
