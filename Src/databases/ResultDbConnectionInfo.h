#pragma once
// CResultDbConnectionInfo: how to reach a result database (server, database, login and
// password) and what the last test found. Kept in one sea entry (values 0 to 3; the password
// sealed, never in the clear), edited in the connection dialog, tested with messages for the
// user. The default login is a setting of the installation (ResultDbUser, ResultDbPassword under
// HKEY_LOCAL_MACHINE\Software\Brenlo\Fenmark; the password may be stored sealed); without it the
// user is "sa" and the password empty, so the information is incomplete.
//
// CVyrResultDbConnection: a connection that opens the database such an information describes and
// reads the server's clock.
//
// Threads: TestConnection and AskForConnectionSettings talk to the user and run on the
// user-interface thread; one information is used by one thread at a time.

#include "databases/VyrDbConnection.h"

#include "platform/core/CString.h"
#include "platform/core/Time.h"

#include "databases/FenmarkExport.h"

class CResourceSea;

class FENMARK_EXPORT CResultDbConnectionInfo {
public:
    enum CnStatus_e : int32_t {
        CnIncomplete = 0,
        CnUnknown = 1,
        CnAborted = 2,
        CnFailed = 3,
        CnOk = 4
    };

    CResultDbConnectionInfo();

    // The four texts only; the status does not count.
    bool operator==(const CResultDbConnectionInfo& other) const;
    bool operator!=(const CResultDbConnectionInfo& other) const { return !(*this == other); }

    void Set(const CString& server, const CString& database, const CString& user, const CString& password);
    bool IsEmpty() const;
    bool IsValid() const { return !IsEmpty(); }
    void SetEmpty() { m_database.Empty(); }
    bool ConnectionOK() const { return m_status == CnOk; }
    CnStatus_e ConnectionStatus() const { return m_status; }

    bool TestConnection(bool withMessages);
    bool AskForConnectionSettings();
    bool OpenConnection(CVyrDbConnection& connection) const;
    void SeaLookup(CResourceSea* sea, const wchar_t* entry, int mode);

    const CString& Server() const { return m_server; }
    const CString& Database() const { return m_database; }
    const CString& User() const { return m_user; }
    const CString& Password() const { return m_password; }

    // What message 1026 shows in the password's place.
    static const wchar_t* PasswordMask() { return L"********"; }

private:
    CString m_server;
    CString m_database;
    CString m_user;
    CString m_password;
    CnStatus_e m_status = CnUnknown;
};

class FENMARK_EXPORT CVyrResultDbConnection : public CVyrDbConnection {
public:
    ~CVyrResultDbConnection() override;

    bool OpenResultDb(const CResultDbConnectionInfo* info);
    // The server's local time to the second; false (time unchanged) when it cannot be read.
    bool GetServerDateTime(CTime& time);
};
