/*
 * Keeps the string tables of the loaded libraries and finds, formats and copies their texts by id
 * and language. A StringTableRegistration object parses its library's table text and merges it
 * into one shared state, and its destructor takes it out again. Lookups hold that state's lock
 * shared, while registering and unregistering hold it exclusively. A lookup names one module or
 * walks the current resource module and then the library chain; in each module SelectText picks
 * the best language. The preferred language is the thread's own choice, else the process default,
 * which starts from the environment.
 */
#include "platform/core/Resources.h"

#include "platform/core/CodePage.h"
#include "platform/core/DynamicLibrary.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

namespace {

using Texts = std::map<UINT, std::wstring>;

struct StringTable {
    std::wstring libraryName;
    // Language 0 holds the neutral texts, including entries that stand before the first section.
    std::map<LANGID, Texts> languages;
};

// The mutex guards both the tables and the chain, which must change together.
struct ResourceState {
    std::shared_mutex mutex;
    std::map<HINSTANCE, StringTable> tables;
    std::vector<HINSTANCE> chain;  // most recently loaded first
};

// Never destroyed: libraries may unregister while the process runs its exit handlers.
ResourceState& State() {
    static ResourceState* state = new ResourceState;
    return *state;
}

// Null stands for the program's own module; see AfxGetResourceHandle.
std::atomic<HINSTANCE> g_resourceHandle{nullptr};
// 0 means that this thread has made no choice and follows the default.
thread_local LANGID t_language = 0;

// The languages the string tables hold, by code (a country's variant by its number): the language of the code's own country where
// a language has several (Portugal for "pt", simplified Chinese for "zh").
LANGID LanguageFromCode(const std::string& code) {
    static const struct {
        const char* code;
        LANGID language;
    } known[] = {{"en", 0x0409}, {"de", 0x0407}, {"fr", 0x040C}, {"it", 0x0410}, {"es", 0x040A}, {"cs", 0x0405},
                 {"hu", 0x040E}, {"ro", 0x0418}, {"pl", 0x0415}, {"ru", 0x0419}, {"pt", 0x0816}, {"zh", 0x0804}};
    // Cuts off country, encoding and variant: "pt_BR.UTF-8" becomes "pt" and gives 0x0816. A name
    // such as "C" matches no entry and gives 0.
    std::string primary = code.substr(0, code.find_first_of("-_.@"));
    for (auto& c : primary)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& k : known) {
        if (primary == k.code)
            return k.language;
    }
    return 0;
}

// Unset and empty variables are skipped.
LANGID LanguageFromEnvironment() {
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr || *value == '\0')
            continue;
        std::string first(value);
        // The value may be a list separated by colons; its first entry counts, so "de:en" gives
        // German.
        first = first.substr(0, first.find(':'));
        if (LANGID language = LanguageFromCode(first))
            return language;
        // The first variable that is set decides, even when it names no language we know.
        break;
    }
    return static_cast<LANGID>(MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT));
}

std::atomic<LANGID>& DefaultLanguage() {
    // Set up on first use, so it is ready even when a library's static objects ask for it during
    // start-up.
    static std::atomic<LANGID> language{LanguageFromEnvironment()};
    return language;
}

// A section name: a language code ("de", "en-GB") or a number (decimal or 0x hex).
bool ParseLanguage(const std::string& name, LANGID& language) {
    if (name.empty() || name == "neutral") {
        language = 0;
        return true;
    }
    if (std::isdigit(static_cast<unsigned char>(name[0]))) {
        char* end = nullptr;
        // Base 0 accepts 0x0407 and 1031 alike. The limit is the 16 bits of a LANGID.
        unsigned long value = std::strtoul(name.c_str(), &end, 0);
        if (*end != '\0' || value > 0xFFFF)
            return false;
        language = static_cast<LANGID>(value);
        return true;
    }
    language = LanguageFromCode(name);
    return language != 0;
}

int HexValue(wchar_t c) {
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

// A backslash before any other character yields that character, so a doubled one gives a single
// backslash. One at the very end of the text is kept.
std::wstring Unescape(const std::wstring& text) {
    std::wstring result;
    for (size_t i = 0; i < text.size(); ++i) {
        wchar_t c = text[i];
        if (c != L'\\' || i + 1 == text.size()) {
            result += c;
            continue;
        }
        wchar_t next = text[++i];
        switch (next) {
        case L'n': result += L'\n'; break;
        case L'r': result += L'\r'; break;
        case L't': result += L'\t'; break;
        case L'u': {
            int value = 0;
            size_t digits = 0;
            while (digits < 4 && i + 1 < text.size() && HexValue(text[i + 1]) >= 0) {
                value = value * 16 + HexValue(text[++i]);
                ++digits;
            }
            result += digits == 4 ? static_cast<wchar_t>(value) : L'u';
            break;
        }
        default: result += next; break;
        }
    }
    return result;
}

// One "id<TAB>text" line; false when it is not one.
bool ParseEntry(const std::string& line, UINT& id, std::wstring& text) {
    size_t tab = line.find('\t');
    if (tab == std::string::npos || tab == 0)
        return false;
    std::string number = line.substr(0, tab);
    // Requires a leading digit, because strtoull by itself would also accept spaces and a sign.
    if (!std::isdigit(static_cast<unsigned char>(number[0])))
        return false;
    char* end = nullptr;
    unsigned long long value = std::strtoull(number.c_str(), &end, 0);
    if (*end != '\0' || value > 0xFFFFFFFFull)
        return false;
    id = static_cast<UINT>(value);
    // The first tab ends the id; later tabs belong to the text.
    text = Unescape(platform::Utf8ToWide(line.substr(tab + 1)));
    return true;
}

bool IsBlank(const std::string& line) { return line.find_first_not_of(" \t") == std::string::npos; }

// Reads the table line by line and returns how many lines it could not use. A bad line does not
// stop the rest from being read.
int ParseStringTable(const char* data, size_t length, StringTable& table) {
    int bad = 0;
    LANGID language = 0;
    std::string all(data, length);
    size_t pos = 0;
    while (pos < all.size()) {
        size_t eol = all.find('\n', pos);
        std::string line = all.substr(pos, eol == std::string::npos ? std::string::npos : eol - pos);
        // A last line without a line feed is still read; the position then moves to the end.
        pos = eol == std::string::npos ? all.size() : eol + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The blank test comes first, so line[0] exists in the tests that follow.
        if (IsBlank(line) || line[0] == '#')
            continue;
        if (line[0] == '[') {
            size_t close = line.find(']');
            if (close == std::string::npos || !ParseLanguage(line.substr(1, close - 1), language))
                ++bad;
            continue;
        }
        UINT id = 0;
        std::wstring text;
        if (ParseEntry(line, id, text))
            table.languages[language][id] = text;
        else
            ++bad;
    }
    return bad;
}

const std::wstring* TextInLanguage(const StringTable& table, LANGID language, UINT id) {
    auto it = table.languages.find(language);
    if (it == table.languages.end())
        return nullptr;
    auto text = it->second.find(id);
    return text == it->second.end() ? nullptr : &text->second;
}

// The text of the id in the preferred language, with the fallbacks the header describes.
const std::wstring* SelectText(const StringTable& table, LANGID language, UINT id) {
    if (const std::wstring* text = TextInLanguage(table, language, id))
        return text;
    // Another variant of the same language: with 0x0807 preferred, a table that has 0x0407
    // matches, as both have the primary language 0x07.
    for (const auto& [candidate, texts] : table.languages) {
        if (candidate != 0 && PRIMARYLANGID(candidate) == PRIMARYLANGID(language) && texts.count(id) != 0)
            return &texts.at(id);
    }
    if (const std::wstring* text = TextInLanguage(table, 0, id))
        return text;
    for (const auto& [candidate, texts] : table.languages) {
        if (PRIMARYLANGID(candidate) == LANG_ENGLISH && texts.count(id) != 0)
            return &texts.at(id);
    }
    // As a last resort takes any language that has the id, lowest code first.
    for (const auto& [candidate, texts] : table.languages) {
        if (texts.count(id) != 0)
            return &texts.at(id);
    }
    return nullptr;
}

// Caller holds the state's lock.
const wchar_t* FindInModule(ResourceState& state, HINSTANCE module, UINT id) {
    auto table = state.tables.find(module);
    if (table == state.tables.end())
        return nullptr;
    const std::wstring* text = SelectText(table->second, platform::GetResourceLanguage(), id);
    // An empty text counts as not found, so a search along the chain goes on to the next module.
    return text == nullptr || text->empty() ? nullptr : text->c_str();
}

// The modules searched for a resource, in order: the current one, then the library chain.
std::vector<HINSTANCE> SearchOrder(const ResourceState& state) {
    // The current module comes first even when it has registered no table.
    std::vector<HINSTANCE> order{AfxGetResourceHandle()};
    for (HINSTANCE module : state.chain) {
        if (module != order.front())
            order.push_back(module);
    }
    return order;
}

// Holds the lock over the whole search, so the chain and the tables match. The text pointer is
// left untouched when nothing is found.
HINSTANCE FindModuleWithText(UINT id, const wchar_t** text) {
    ResourceState& state = State();
    std::shared_lock<std::shared_mutex> lock(state.mutex);
    for (HINSTANCE module : SearchOrder(state)) {
        if (const wchar_t* found = FindInModule(state, module, id)) {
            if (text != nullptr)
                *text = found;
            return module;
        }
    }
    return nullptr;
}

}  // namespace

HRSRC FindResourceW(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType) {
    // Strings are the one type served. A null name is refused because block 0 would make the id
    // range below wrap around.
    if (!IS_INTRESOURCE(lpType) || lpType != RT_STRING || !IS_INTRESOURCE(lpName) || lpName == nullptr) {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return nullptr;
    }
    UINT block = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(lpName));
    HMODULE module = hModule != nullptr ? hModule : AfxGetInstanceHandle();
    ResourceState& state = State();
    std::shared_lock<std::shared_mutex> lock(state.mutex);
    // A block holds 16 ids, and block numbers start at 1: block 7 covers ids 96 to 111. One text
    // among them is enough.
    for (UINT id = (block - 1) * 16; id < block * 16; ++id) {
        // The handle returned is the block number itself, not a pointer to data.
        if (FindInModule(state, module, id) != nullptr)
            return reinterpret_cast<HRSRC>(static_cast<ULONG_PTR>(block));
    }
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
}

int LoadStringW(HINSTANCE hInstance, UINT uID, LPWSTR lpBuffer, int cchBufferMax) {
    // Asks one module and does not search the library chain.
    const wchar_t* text = platform::FindStringResource(hInstance != nullptr ? hInstance : AfxGetInstanceHandle(), uID);
    if (lpBuffer == nullptr)
        return 0;
    if (text == nullptr) {
        if (cchBufferMax > 0)
            lpBuffer[0] = L'\0';
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    int length = static_cast<int>(std::wcslen(text));
    // With size 0 the buffer receives a pointer to the stored text in place of a copy, so it must
    // have room for a pointer.
    if (cchBufferMax == 0) {
        *reinterpret_cast<const wchar_t**>(lpBuffer) = text;
        return length;
    }
    // Leaves room for the terminator: a text of 10 characters in a buffer of 5 is cut to 4.
    int copied = std::min(length, cchBufferMax - 1);
    std::wmemcpy(lpBuffer, text, static_cast<size_t>(copied));
    lpBuffer[copied] = L'\0';
    return copied;
}

HINSTANCE AfxGetResourceHandle() {
    HINSTANCE current = g_resourceHandle.load();
    return current != nullptr ? current : AfxGetInstanceHandle();
}

void AfxSetResourceHandle(HINSTANCE hInstResource) { g_resourceHandle.store(hInstResource); }

HINSTANCE AfxGetInstanceHandle() { return GetModuleHandleW(nullptr); }

HINSTANCE AfxFindStringResourceHandle(UINT nID) { return FindModuleWithText(nID, nullptr); }

void AfxFormatStrings(CString& rString, LPCTSTR lpszFormat, LPCTSTR const* rglpsz, int nString) {
    // Built apart from rString, since the format or an insert may point into it.
    CString result;
    for (const wchar_t* p = lpszFormat; p != nullptr && *p != L'\0'; ++p) {
        // "%1" to "%9" give 0 to 8, so "%10" is the first insert followed by a 0. A number beyond
        // nString stays in the text as written: "%3" with two inserts remains "%3".
        int index = p[0] == L'%' && p[1] >= L'1' && p[1] <= L'9' ? p[1] - L'1' : -1;
        if (index < 0 || index >= nString) {
            result += *p;
            continue;
        }
        // A null insert adds nothing, but its placeholder still disappears. Inserted text is not
        // searched for placeholders.
        if (rglpsz[index] != nullptr)
            result += rglpsz[index];
        ++p;
    }
    rString = result;
}

void AfxFormatString1(CString& rString, UINT nIDS, LPCTSTR lpsz1) {
    // Searches the current module and the chain. An unknown id leaves an empty result, not the old
    // contents.
    const wchar_t* format = platform::FindStringResource(nIDS);
    if (format == nullptr) {
        rString.Empty();
        return;
    }
    AfxFormatStrings(rString, format, &lpsz1, 1);
}

void AfxFormatString2(CString& rString, UINT nIDS, LPCTSTR lpsz1, LPCTSTR lpsz2) {
    const wchar_t* format = platform::FindStringResource(nIDS);
    if (format == nullptr) {
        rString.Empty();
        return;
    }
    LPCTSTR inserts[] = {lpsz1, lpsz2};
    AfxFormatStrings(rString, format, inserts, 2);
}

namespace platform {

// The result points into the table itself, so it must not be used once the module is unregistered
// or the id registered again.
const wchar_t* FindStringResource(HINSTANCE module, UINT id) {
    ResourceState& state = State();
    std::shared_lock<std::shared_mutex> lock(state.mutex);
    return FindInModule(state, module, id);
}

const wchar_t* FindStringResource(UINT id) {
    const wchar_t* text = nullptr;
    FindModuleWithText(id, &text);
    return text;
}

// Copies the text, so the result outlives the table. When the id is not found, out keeps its
// value.
bool LoadStringResource(HINSTANCE module, UINT id, CStringW& out) {
    const wchar_t* text = FindStringResource(module, id);
    if (text == nullptr)
        return false;
    out = text;
    return true;
}

bool LoadStringResource(UINT id, CStringW& out) {
    const wchar_t* text = FindStringResource(id);
    if (text == nullptr)
        return false;
    out = text;
    return true;
}

void SetResourceLanguage(LANGID language) { t_language = language; }

LANGID GetResourceLanguage() { return t_language != 0 ? t_language : DefaultLanguage().load(); }

void SetDefaultResourceLanguage(LANGID language) {
    // 0 drops an earlier choice and reads the environment again.
    DefaultLanguage().store(language != 0 ? language : LanguageFromEnvironment());
}

LANGID GetDefaultResourceLanguage() { return DefaultLanguage().load(); }

LANGID LanguageOfLocaleName(const char* name) { return name != nullptr ? LanguageFromCode(name) : 0; }

int RegisterStringTable(HINSTANCE module, const wchar_t* libraryName, const char* text, size_t length) {
    StringTable parsed;
    // Parsed before the lock is taken, so lookups in other threads wait for the merge alone.
    int bad = ParseStringTable(text, length, parsed);
    if (bad != 0)
        TRACE(L"%s: %d line(s) of the string table could not be read\n", libraryName, bad);
    ResourceState& state = State();
    std::unique_lock<std::shared_mutex> lock(state.mutex);
    // A module may register more than once: the new texts join its table and replace those with
    // the same language and id.
    StringTable& table = state.tables[module];
    table.libraryName = libraryName != nullptr ? libraryName : L"";
    for (auto& [language, texts] : parsed.languages) {
        for (auto& [id, value] : texts)
            table.languages[language][id] = std::move(value);
    }
    // Removed first, so that a module registered again moves to the front and is listed once.
    std::erase(state.chain, module);
    state.chain.insert(state.chain.begin(), module);
    return bad;
}

void UnregisterStringTable(HINSTANCE module) {
    ResourceState& state = State();
    std::unique_lock<std::shared_mutex> lock(state.mutex);
    state.tables.erase(module);
    std::erase(state.chain, module);
}

// The module is derived from the object's own address, so the object belongs in static storage of
// the library whose texts it registers.
StringTableRegistration::StringTableRegistration(const wchar_t* libraryName, const char* text, size_t length)
    : m_module(ModuleFromAddress(this)) {
    RegisterStringTable(m_module, libraryName, text, length);
}

StringTableRegistration::~StringTableRegistration() { UnregisterStringTable(m_module); }

}  // namespace platform
