#pragma once
// One named set of connection settings of the production result database (ODBC connection
// string, login, time-outs), kept in the application sea under keys formed from the name, with
// a change counter that caches compare. The password stands in the sea only sealed under the
// deployment's key (platform/secrets); a clear value of an older installation is read and sealed
// at the next change. An empty name keeps the settings in memory only.
//
// CDatabaseConnectionDataList: any number of such sets under user-chosen names, one of them
// current, kept as a sea list; copies of a list share the entries' settings objects.
//
// Threads: a settings object or list is used by one thread at a time (the seas are the main
// thread's while no other thread uses them).

#include "platform/core/CString.h"

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include "production-database/HolletExport.h"

class HOLLET_EXPORT CDatabaseConnectionData {
public:
    explicit CDatabaseConnectionData(const wchar_t* name = nullptr);
    CDatabaseConnectionData(const CDatabaseConnectionData& other);
    ~CDatabaseConnectionData();

    const CString& Name() const { return m_name; }
    const CString& ConnectionString() const { return m_connectionString; }
    const CString& UserName() const { return m_userName; }
    const CString& Password() const { return m_password; }
    int Authentification() const { return m_authentification; }
    long ConnectionTimeout() const { return m_connectionTimeout; }
    long CommandTimeout() const { return m_commandTimeout; }
    int Version() const { return m_version; }
    // How long a statement waits for a lock another connection holds before it fails as locked,
    // in milliseconds: SQLite's busy wait (unless the connection string sets the driver's
    // "Timeout" itself) and PostgreSQL's lock_timeout; 0 leaves the driver's and the server's
    // own. The program's choice, not kept in the sea, compared or assigned; connections opened
    // from then on take it.
    long LockWait() const { return m_lockWait; }
    void LockWait(long milliseconds) { m_lockWait = milliseconds > 0 ? milliseconds : 0; }
    int UniqueIdentifier() const { return m_uniqueIdentifier; }
    void Touch() const { ++m_version; }

    // Each stores, writes every key and raises the version, also for an unchanged value.
    void Authentification(int value);
    void ConnectionString(const wchar_t* value);
    void UserName(const wchar_t* value);
    void Password(const wchar_t* value);
    void ConnectionTimeout(long seconds);
    void CommandTimeout(long seconds);

    // Copies the values (not name, version or identifier) and writes them under this name;
    // nothing happens for equal settings.
    CDatabaseConnectionData& operator=(const CDatabaseConnectionData& other);
    // Equal values; name, version and identifier are not compared.
    bool operator==(const CDatabaseConnectionData& other) const;
    bool operator!=(const CDatabaseConnectionData& other) const { return !(*this == other); }

    // The default: the SQLite file "BrenloData_ProdDb" in the user's data folder.
    static CString DefaultConnectionString();
    // The delivered default login.
    static const wchar_t* DefaultUserName() { return L"sa"; }
    static const wchar_t* DefaultPassword() { return L"80716"; }

    // Removes this object's keys from the application sea.
    void DeleteKeys() const;

    // What belongs to the user who runs the program rather than to the project: the password
    // (sealed under that user's key) and the default connection string (that user's data
    // folder). With a store set, the password goes there, keyed like its sea entry, and the
    // default connection string is not written; a value the application sea still holds is
    // read as before, a password there that cannot be opened is said once (no warning) and the
    // entry stays until the user changes the settings, when it is removed. Without a store
    // (the default) both stand in the application sea. Set by a program before it makes
    // settings objects.
    struct UserValueStore {
        std::function<bool(const CString& key, CString& value)> read;
        std::function<bool(const CString& key, const CString& value)> write;
    };
    static void KeepUserValuesIn(UserValueStore store);

private:
    // Sea modes: 1 reads (creating missing keys), 2 writes.
    void Lookup(int mode);
    void SettingsHaveChanged();
    CString Key(const wchar_t* suffix) const;
    void LookupPassword(int mode);
    void LookupUserPassword(int mode, const UserValueStore& store);

    CString m_name;
    int m_authentification = 0;
    CString m_connectionString;
    CString m_userName;
    CString m_password;
    long m_connectionTimeout = 5;
    long m_commandTimeout = 30;
    long m_lockWait = 0;
    mutable int m_version = 0;
    int m_uniqueIdentifier;
};

class HOLLET_EXPORT CDatabaseConnectionDataList {
public:
    struct Entry {
        CString name;
        int number = 0;
        std::shared_ptr<CDatabaseConnectionData> settings;
    };
    class const_iterator {
    public:
        explicit const_iterator(std::list<Entry>::const_iterator at) : m_at(at) {}
        const CString& operator*() const { return m_at->name; }
        const_iterator& operator++() {
            ++m_at;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return m_at == other.m_at; }
        bool operator!=(const const_iterator& other) const { return m_at != other.m_at; }

    private:
        std::list<Entry>::const_iterator m_at;
    };

    explicit CDatabaseConnectionDataList(const CString& listName);
    CDatabaseConnectionDataList(const CDatabaseConnectionDataList&) = default;
    ~CDatabaseConnectionDataList();

    // Null when the name is taken; the new entry starts from the initial values.
    CDatabaseConnectionData* AddNewEntry(const CString& name);
    CDatabaseConnectionData* GetEntry(const CString& name) const;
    // Null when the new name is taken or the source is missing.
    CDatabaseConnectionData* CopyEntry(const CString& source, const CString& newName);
    bool SetCurrent(const CString& name);
    // Removes the entries of that name and their keys (the sealed password with them); the
    // current name stays, so a removed current entry leaves GetCurrent null.
    bool RemoveEntry(const CString& name);
    bool RenameEntry(const CString& oldName, const CString& newName);
    CDatabaseConnectionData* GetCurrent() const { return GetEntry(m_currentName); }
    const CString& GetCurrentName() const { return m_currentName; }
    const_iterator begin() const { return const_iterator(m_entries.begin()); }
    const_iterator end() const { return const_iterator(m_entries.end()); }
    bool empty() const { return m_entries.empty(); }
    // The entry's number, -1 when there is none of that name.
    int NumberOf(const CString& name) const;

private:
    void Lookup(int mode);
    int GetUniqueNumber() const;
    Entry MakeEntry(const CString& name, int number) const;

    std::list<Entry> m_entries;
    CString m_listName;
    CString m_currentName;
};
