/*
 * Keeps named sets of connection settings in step with the application's sea, and a list of such
 * sets under display names. A settings object starts from defaults, reads its entries in the
 * constructor, and writes them all again whenever a setter or an assignment changes it. Passwords
 * are sealed before they are stored; when a user value store with a write function is registered,
 * they go there instead of into the sea. The list saves only names, numbers and the current name,
 * and each number leads to the entries of its settings object. The store has to be registered
 * before settings are made, or their constructors read without it.
 */
#include "production-database/DatabaseConnectionData.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/SeaBase.h"
#include "platform/core/UserFolders.h"
#include "platform/db/Connection.h"
#include "platform/secrets/SealedSecret.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <string>

namespace {

// Atomic, so settings constructed on several threads at once still draw different numbers.
std::atomic<int> g_nextIdentifier{0};

// Guards g_userValues, which is reached through UserValues and KeepUserValuesIn.
std::mutex g_userValuesMutex;
CDatabaseConnectionData::UserValueStore g_userValues;

// Returns a copy, so the store's functions run after the mutex is released and may take their time
// or call KeepUserValuesIn without a deadlock.
CDatabaseConnectionData::UserValueStore UserValues() {
    std::lock_guard lock(g_userValuesMutex);
    return g_userValues;
}

// A stored password opened; false (plain empty, `failure` saying why) when it cannot be. A clear
// value of an older installation is sealed at the next write; one too long for that is refused
// here, where its line is known.
bool OpenStored(const CString& stored, std::wstring& plain, std::wstring& failure) {
    // Open reports three cases that matter here: a sealed value opened, a clear value (NotSealed)
    // handed back as it is, and a refusal. A clear value is accepted only if it could be sealed
    // later.
    platform::secrets::OpenResult const opened = platform::secrets::Open(stored.GetString(), plain, failure);
    bool refused = opened == platform::secrets::OpenResult::Refused;
    if (opened == platform::secrets::OpenResult::NotSealed && !platform::secrets::FitsSealed(plain)) {
        failure = L"the clear value is too long to be sealed";
        refused = true;
    }
    if (refused)
        plain.clear();
    return !refused;
}

// A sea's entry that cannot be read is said once while the program runs.
bool FirstSaid(const CString& where) {
    static std::mutex mutex;
    static std::set<std::wstring> said;
    std::lock_guard lock(mutex);
    // insert reports true only for a text not yet in the set, so the first call for a place
    // returns true and later ones false.
    return said.insert(where.GetString()).second;
}

// Modes passed on to the sea's lookups. For a password without an entry, and with no user store,
// kRead stores the present value while kReadExisting changes nothing.
constexpr int kRead = 1;
constexpr int kWrite = 2;
constexpr int kReadExisting = 3;

}  // namespace

CString CDatabaseConnectionData::DefaultConnectionString() {
    const CString path = platform::UserFolderOf(L"C:\\BrenloData_ProdDb");
    return platform::db::Connection::SqliteConnectionString(path.GetString()).c_str();
}

// The defaults are set before Lookup, which starts from the members as they stand. A null or empty
// name makes Lookup return at once, which gives an object that holds plain defaults and is never
// stored.
CDatabaseConnectionData::CDatabaseConnectionData(const wchar_t* name)
    : m_name(name ? name : L""), m_connectionString(DefaultConnectionString()), m_userName(DefaultUserName()),
      m_password(DefaultPassword()), m_uniqueIdentifier(g_nextIdentifier.fetch_add(1)) {
    Lookup(kRead);
}

CDatabaseConnectionData::CDatabaseConnectionData(const CDatabaseConnectionData& other) = default;
CDatabaseConnectionData::~CDatabaseConnectionData() = default;

// Settings named "Results_2" keep their password under "Results_2_Password".
CString CDatabaseConnectionData::Key(const wchar_t* suffix) const { return m_name + suffix; }

void CDatabaseConnectionData::KeepUserValuesIn(UserValueStore store) {
    std::lock_guard lock(g_userValuesMutex);
    g_userValues = std::move(store);
}

void CDatabaseConnectionData::Lookup(int mode) {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (!sea || m_name.IsEmpty())
        return;
    sea->LookupInt(mode, Key(L"_Authentification"), m_authentification);
    const CString connectionKey = Key(L"_ConnectionString");
    // Without a user store the connection string is handled like the other entries. With one, the
    // default is kept out of the sea: it is built from a user folder and is worked out again by
    // the constructor.
    if (!UserValues().write) {
        sea->LookupString(mode, connectionKey, m_connectionString);
    } else if (mode != kWrite) {
        // Uses kReadExisting even when the mode is kRead, so that looking up a missing entry does
        // not ask for the default to be written.
        sea->LookupString(kReadExisting, connectionKey, m_connectionString);
    } else if (m_connectionString == DefaultConnectionString()) {
        // Going back to the default removes an earlier entry; left in place, it would be read
        // again at the next start.
        if (sea->HasEntry(connectionKey))
            sea->Delete(connectionKey);
    } else {
        sea->LookupString(mode, connectionKey, m_connectionString);
    }
    sea->LookupString(mode, Key(L"_UserName"), m_userName);
    LookupPassword(mode);
    // Both time-outs share one entry, and "%d %d" needs int variables, so they pass through locals
    // and are copied back.
    int connection = static_cast<int>(m_connectionTimeout);
    int command = static_cast<int>(m_commandTimeout);
    sea->Lookup(mode, Key(L"_ConnectionAndCommandTimeout"), L"%d %d", &connection, &command);
    m_connectionTimeout = connection;
    m_commandTimeout = command;
}

// The password's path when a user store is present. The caller has already checked that the sea
// exists and that store.write can be called; store.read is tested here because it may be absent.
void CDatabaseConnectionData::LookupUserPassword(int mode, const UserValueStore& store) {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    const CString key = Key(L"_Password");
    std::wstring failure;
    if (mode == kWrite) {
        std::wstring sealed;
        // The store is written only if sealing succeeded. When sealing worked and the write did
        // not, failure is empty and the message uses its own text.
        if (!platform::secrets::Seal(m_password.GetString(), sealed, failure) || !store.write(key, sealed.c_str())) {
            PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning,
                          L"The password of the database settings '%s' cannot be stored: %s\n", m_name.GetString(),
                          failure.empty() ? L"the user's settings cannot be written" : failure.c_str());
            return;
        }
        // Runs only after the store took the value. Deleting the sea's entry earlier would lose
        // the password if the write failed.
        if (sea->HasEntry(key))
            sea->Delete(key);
        return;
    }
    CString stored;
    CString where;
    // The user's value wins over one in the sea, which is read only as a fallback and moves to the
    // store at the next write. With neither, the password keeps its default.
    if (store.read && store.read(key, stored)) {
        where = L"user settings: " + key;
    } else if (sea->HasEntry(key)) {
        sea->LookupString(kReadExisting, key, stored);
        where = sea->Filename() + L": " + key;
    } else {
        return;
    }
    std::wstring plain;
    // In the output window, shown, without a box: the project still opens.
    if (!OpenStored(stored, plain, failure) && FirstSaid(where))
        PrWin::Output(PrWin::CatParameterDataBase, static_cast<PrWin::Style>(PrWin::StyleStandard | PrWin::StyleShow),
                      L"The stored password of the database settings '%s' cannot be read: %s\n", key.GetString(),
                      failure.c_str());
    // After a refusal plain is empty, so the password becomes empty and not the stored text.
    m_password = plain.c_str();
}

void CDatabaseConnectionData::LookupPassword(int mode) {
    if (const UserValueStore store = UserValues(); store.write) {
        LookupUserPassword(mode, store);
        return;
    }
    CResourceSea* sea = CSeaBase::ApplicationSea();
    const CString key = Key(L"_Password");
    std::wstring failure;
    // Reached without a user store. An existing entry is opened for either read mode; a kRead
    // without an entry goes on below and stores the present password sealed.
    if (mode != kWrite && sea->HasEntry(key)) {
        CString stored;
        sea->LookupString(kReadExisting, key, stored);
        std::wstring plain;
        if (!OpenStored(stored, plain, failure))
            PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning,
                          L"The stored password of the database settings '%s' cannot be read: %s\n", key.GetString(),
                          failure.c_str());
        m_password = plain.c_str();
        return;
    }
    if (mode != kRead && mode != kWrite)
        return;
    std::wstring sealed;
    if (!platform::secrets::Seal(m_password.GetString(), sealed, failure)) {
        PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning,
                      L"The password of the database settings '%s' cannot be stored: %s\n", m_name.GetString(),
                      failure.c_str());
        return;
    }
    sea->LookupSetString(key, sealed.c_str());
}

void CDatabaseConnectionData::DeleteKeys() const {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (!sea || m_name.IsEmpty())
        return;
    // These suffixes have to match the keys used by Lookup and the password methods: a new entry
    // there needs its suffix here, or it stays behind when a list entry is removed.
    for (const wchar_t* suffix :
         {L"_Authentification", L"_ConnectionString", L"_UserName", L"_Password", L"_ConnectionAndCommandTimeout"})
        sea->Delete(Key(suffix));
}

// Writes the whole set, not just the changed value, so each setter call costs a full write.
void CDatabaseConnectionData::SettingsHaveChanged() {
    Lookup(kWrite);
    Touch();
}

void CDatabaseConnectionData::Authentification(int value) {
    m_authentification = value;
    SettingsHaveChanged();
}

void CDatabaseConnectionData::ConnectionString(const wchar_t* value) {
    m_connectionString = value ? value : L"";
    SettingsHaveChanged();
}

void CDatabaseConnectionData::UserName(const wchar_t* value) {
    m_userName = value ? value : L"";
    SettingsHaveChanged();
}

void CDatabaseConnectionData::Password(const wchar_t* value) {
    m_password = value ? value : L"";
    SettingsHaveChanged();
}

void CDatabaseConnectionData::ConnectionTimeout(long seconds) {
    m_connectionTimeout = seconds;
    SettingsHaveChanged();
}

void CDatabaseConnectionData::CommandTimeout(long seconds) {
    m_commandTimeout = seconds;
    SettingsHaveChanged();
}

// Copies the values but not the name, so the target stores them under its own keys. Equal settings
// return early, which also covers self-assignment and spares a write.
CDatabaseConnectionData& CDatabaseConnectionData::operator=(const CDatabaseConnectionData& other) {
    if (*this == other)
        return *this;
    m_authentification = other.m_authentification;
    m_connectionString = other.m_connectionString;
    m_userName = other.m_userName;
    m_password = other.m_password;
    m_connectionTimeout = other.m_connectionTimeout;
    m_commandTimeout = other.m_commandTimeout;
    SettingsHaveChanged();
    return *this;
}

// Compares values only; two sets with different names can be equal.
bool CDatabaseConnectionData::operator==(const CDatabaseConnectionData& other) const {
    return this == &other ||
           (m_authentification == other.m_authentification && m_connectionString == other.m_connectionString &&
            m_userName == other.m_userName && m_password == other.m_password &&
            m_connectionTimeout == other.m_connectionTimeout && m_commandTimeout == other.m_commandTimeout);
}

// ---- The list ----

CDatabaseConnectionDataList::CDatabaseConnectionDataList(const CString& listName) : m_listName(listName) {
    Lookup(kReadExisting);
}

CDatabaseConnectionDataList::~CDatabaseConnectionDataList() = default;

// The storage name comes from the number and not from the display name: list "Results" with number
// 2 gives "Results_2". Constructing the settings reads whatever is stored under that name.
CDatabaseConnectionDataList::Entry CDatabaseConnectionDataList::MakeEntry(const CString& name, int number) const {
    CString settingsName;
    settingsName.Format(L"%s_%d", m_listName.GetString(), number);
    return Entry{name, number, std::make_shared<CDatabaseConnectionData>(settingsName.GetString())};
}

void CDatabaseConnectionDataList::Lookup(int mode) {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (!sea)
        return;
    CResourceList list(sea, m_listName.GetString());
    if (mode == kWrite) {
        // The stored list is emptied and rebuilt from memory, so removed entries vanish and
        // renamed ones are not doubled.
        list.RemoveAll();
        for (const Entry& entry : m_entries) {
            CResourceEntry* line = list.AddLineTail();
            line->SetString(entry.name, 0);
            line->SetInt(entry.number, 1);
        }
    } else {
        // Reading replaces the entries with new settings objects, so a pointer from GetEntry is
        // not to be kept across it unless its settings are also held by a shared_ptr.
        m_entries.clear();
        for (bool more = list.GotoHead(); more; more = list.GotoNext()) {
            CResourceEntry* line = list.GetCurrentLine();
            m_entries.push_back(MakeEntry(line->GetString(0), line->GetInt(1)));
        }
    }
    sea->LookupString(mode, m_listName + L"_Current", m_currentName);
}

// Numbers 0, 1 and 4 give 5, so gaps are not filled; an empty list gives 0. The number of a
// removed last entry can be given again.
int CDatabaseConnectionDataList::GetUniqueNumber() const {
    int largest = -1;
    for (const Entry& entry : m_entries)
        largest = std::max(largest, entry.number);
    return largest + 1;
}

int CDatabaseConnectionDataList::NumberOf(const CString& name) const {
    for (const Entry& entry : m_entries)
        if (entry.name == name)
            return entry.number;
    return -1;
}

// The entry keeps ownership; the pointer is null for an unknown name.
CDatabaseConnectionData* CDatabaseConnectionDataList::GetEntry(const CString& name) const {
    for (const Entry& entry : m_entries)
        if (entry.name == name)
            return entry.settings.get();
    return nullptr;
}

CDatabaseConnectionData* CDatabaseConnectionDataList::AddNewEntry(const CString& name) {
    if (GetEntry(name))
        return nullptr;
    // The number may have been used before, so the new settings can pick up stored values.
    // Assigning unnamed defaults replaces them, and stores the result if anything differed.
    Entry entry = MakeEntry(name, GetUniqueNumber());
    *entry.settings = CDatabaseConnectionData(nullptr);
    // The pushed copy shares the settings object, so the pointer returned below is the one the
    // list holds.
    m_entries.push_back(entry);
    Lookup(kWrite);
    return entry.settings.get();
}

// Refuses an unknown source and a name already in use. The copy gets a number of its own, so later
// changes to one set do not reach the other.
CDatabaseConnectionData* CDatabaseConnectionDataList::CopyEntry(const CString& source, const CString& newName) {
    const CDatabaseConnectionData* from = GetEntry(source);
    if (GetEntry(newName) || !from)
        return nullptr;
    Entry entry = MakeEntry(newName, GetUniqueNumber());
    *entry.settings = *from;
    m_entries.push_back(entry);
    Lookup(kWrite);
    return entry.settings.get();
}

bool CDatabaseConnectionDataList::SetCurrent(const CString& name) {
    if (!GetEntry(name))
        return false;
    m_currentName = name;
    Lookup(kWrite);
    return true;
}

bool CDatabaseConnectionDataList::RemoveEntry(const CString& name) {
    bool removed = false;
    for (auto at = m_entries.begin(); at != m_entries.end();) {
        if (at->name != name) {
            ++at;
            continue;
        }
        // The keys go before the entry, while the settings object still exists to name them.
        // Otherwise a later entry with the same number would read them.
        at->settings->DeleteKeys();
        at = m_entries.erase(at);
        removed = true;
    }
    if (removed)
        Lookup(kWrite);
    return removed;
}

bool CDatabaseConnectionDataList::RenameEntry(const CString& oldName, const CString& newName) {
    // Renaming an entry to its own name also returns false, because newName is then found.
    if (GetEntry(newName) || !GetEntry(oldName))
        return false;
    if (m_currentName == oldName)
        m_currentName = newName;
    for (Entry& entry : m_entries)
        if (entry.name == oldName) {
            // Only the display name changes; the number stays, so the settings keep their storage
            // keys and pointers to them remain valid.
            entry.name = newName;
            break;
        }
    Lookup(kWrite);
    return true;
}
