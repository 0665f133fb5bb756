/*
 * Holds the login data of a result database, tests them and stores them in a sea entry. Changing
 * or loading the texts sets the status back to CnUnknown, and only TestConnection gives it another
 * value. The password is opened with platform::secrets when it comes from the registry or the
 * entry and sealed when it goes into the entry; a refused one is logged and not taken over. The
 * connection class at the end opens a database from such data and parses the server's clock.
 */
#include "databases/ResultDbConnectionInfo.h"

#include "databases/FenmarkLibrary.h"
#include "databases/FenmarkWindows.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "platform/core/MessageBox.h"
#include "platform/secrets/SealedSecret.h"

#include <cwchar>

namespace {

// Follows server 0, database 1 and user 2 in SeaLookup. Entries already stored depend on these
// positions.
constexpr unsigned kPasswordIndex = 3;

// A stored password: opened when sealed, taken as it stands when not; false when refused.
bool OpenPassword(const CString& stored, CString& password) {
    std::wstring plain, failure;
    // On refusal the output parameter is not touched, so SeaLookup can keep the password it had.
    if (platform::secrets::Open(stored.GetString(), plain, failure) == platform::secrets::OpenResult::Refused) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"The stored password cannot be opened: %s\n",
                      CString(failure.c_str()));
        return false;
    }
    password = plain.c_str();
    return true;
}

CString DefaultPassword() {
    CString password;
    // A refused default gives an empty password, which makes the information incomplete, instead
    // of a sealed text used as a password.
    return OpenPassword(FenmarkInstallationSetting(L"ResultDbPassword", L""), password) ? password : CString();
}

}  // namespace

CResultDbConnectionInfo::CResultDbConnectionInfo()
    : m_server(L"(local)"), m_database(L"BrenloData_ProdDb"),
      m_user(FenmarkInstallationSetting(L"ResultDbUser", L"sa")), m_password(DefaultPassword()) {}

bool CResultDbConnectionInfo::operator==(const CResultDbConnectionInfo& other) const {
    return m_server == other.m_server && m_database == other.m_database && m_user == other.m_user &&
           m_password == other.m_password;
}

void CResultDbConnectionInfo::Set(const CString& server, const CString& database, const CString& user,
                                  const CString& password) {
    m_server = server;
    m_database = database;
    m_user = user;
    m_password = password;
    // A result of an earlier test does not hold for new texts.
    m_status = CnUnknown;
}

bool CResultDbConnectionInfo::IsEmpty() const {
    // An empty password counts as missing too, so TestConnection makes no attempt to log in
    // without one.
    return m_server.IsEmpty() || m_database.IsEmpty() || m_user.IsEmpty() || m_password.IsEmpty();
}

bool CResultDbConnectionInfo::TestConnection(bool withMessages) {
    m_status = CnUnknown;
    if (IsEmpty()) {
        if (withMessages)
            AfxMessageBox(FenmarkLoadString(1028), MB_ICONERROR);
        m_status = CnIncomplete;
        return false;
    }
    FenmarkWindows* const windows = CurrentFenmarkWindows();
    const auto waitCursor = [windows](bool shown) {
        if (windows)
            windows->ShowWaitCursor(shown);
    };
    waitCursor(true);
    bool loggedIn = false;
    // With messages there are two attempts: the login against the maintenance database first, then
    // the wanted database. This tells a wrong server or login (message 1026) from a database that
    // cannot be opened (message 1025).
    if (withMessages) {
        CVyrDbConnection server;
        const std::wstring maintenance = platform::db::DialectOf(platform::db::Backend::Postgres).MaintenanceDatabase();
        loggedIn = server.OpenSqlServerDb(m_server, maintenance.c_str(), m_user, m_password);
        server.CloseConnection();
        if (!loggedIn) {
            // The wait cursor is off while the message is open and comes back for the second
            // attempt.
            waitCursor(false);
            CString credentials;
            credentials.Format(L"(%s, %s)", m_user.GetString(), PasswordMask());
            CString text = FenmarkLoadString(1026);
            text.Replace(L"%1", m_server);
            text.Replace(L"%2", credentials);
            // OK goes on to try the database in spite of the failed login; only Cancel ends the
            // test, as CnAborted.
            if (AfxMessageBox(text, MB_ICONERROR | MB_OKCANCEL) != IDOK) {
                m_status = CnAborted;
                return false;
            }
            waitCursor(true);
        }
    }
    CVyrDbConnection database;
    const bool opened = database.OpenSqlServerDb(m_server, m_database, m_user, m_password);
    database.CloseConnection();
    waitCursor(false);
    // Shown only after a successful login, because a failed one has already had its message.
    if (withMessages && !opened && loggedIn)
        AfxMessageBox(FenmarkLoadString(1025), MB_ICONERROR);
    m_status = opened ? CnOk : CnFailed;
    return opened;
}

bool CResultDbConnectionInfo::AskForConnectionSettings() {
    CResultDbConnectionInfo edited(*this);
    FenmarkWindows* windows = CurrentFenmarkWindows();
    // The edited copy is taken over only after OK. The silent test below runs in either case, so
    // after Cancel it tells whether the unchanged settings work.
    if (windows && windows->AskConnectionSettings(edited))
        Set(edited.m_server, edited.m_database, edited.m_user, edited.m_password);
    return TestConnection(false);
}

bool CResultDbConnectionInfo::OpenConnection(CVyrDbConnection& connection) const {
    const bool opened = connection.OpenSqlServerDb(m_server, m_database, m_user, m_password);
    if (!opened)
        connection.CloseConnection();
    return opened;
}

void CResultDbConnectionInfo::SeaLookup(CResourceSea* sea, const wchar_t* entry, int mode) {
    if (!sea || !entry)
        return;
    if (mode == lookup::remove) {
        sea->LookupString(mode, entry, m_server, 0);
        m_status = CnUnknown;
        return;
    }
    sea->LookupString(mode, entry, m_server, 0);
    sea->LookupString(mode, entry, m_database, 1);
    sea->LookupString(mode, entry, m_user, 2);
    if (mode == lookup::write) {
        std::wstring sealed, failure;
        CString stored;
        // An empty password is stored as empty text. When sealing fails, empty text is stored as
        // well and a warning logged, so the clear text does not reach the entry. Writing changes
        // none of the texts here, so it returns with the status kept.
        if (m_password.IsEmpty() || platform::secrets::Seal(m_password.GetString(), sealed, failure))
            stored = sealed.c_str();
        else
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"The password cannot be sealed: %s\n",
                          CString(failure.c_str()));
        sea->LookupString(mode, entry, stored, kPasswordIndex);
        return;
    }
    // A missing value keeps the password; a refused one too.
    CString stored = L"\x01";
    // The marker \x01 shows whether the entry had a value: it comes back unchanged when there was
    // none. Mode read would store the default it is given, so it becomes readonly here to keep the
    // marker out of the entry.
    sea->LookupString(mode == lookup::read ? lookup::readonly : mode, entry, stored, kPasswordIndex);
    if (stored != L"\x01") {
        CString password;
        if (OpenPassword(stored, password))
            m_password = password;
    } else if (mode == lookup::read) {
        // Reading with default stores the current password, sealed.
        std::wstring sealed, failure;
        if (!m_password.IsEmpty() && platform::secrets::Seal(m_password.GetString(), sealed, failure)) {
            CString value = sealed.c_str();
            sea->LookupString(lookup::write, entry, value, kPasswordIndex);
        }
    }
    // The texts may have changed, so the last test no longer counts.
    m_status = CnUnknown;
}

// CVyrResultDbConnection

CVyrResultDbConnection::~CVyrResultDbConnection() = default;

bool CVyrResultDbConnection::OpenResultDb(const CResultDbConnectionInfo* info) {
    if (!info)
        return false;
    return OpenSqlServerDb(info->Server(), info->Database(), info->User(), info->Password());
}

bool CVyrResultDbConnection::GetServerDateTime(CTime& time) {
    CVyrDbRowSet command;
    if (!SelectCommand(command, Dialect().CurrentTimeQuery().c_str(), false))
        return false;
    CString text;
    const bool read = command.GetText(1, text);
    command.Close();
    // Ended before the text is checked, so that both returns below leave no session open.
    EndSession();
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // All six numbers have to be there; what follows the seconds is ignored, so 2024-05-07
    // 13:45:09.123 gives 13:45:09. Second 60 is let through for a leap second. The final -1 leaves
    // it to the runtime whether daylight saving time applies.
    if (!read ||
        std::swscanf(text.GetString(), L"%4d-%2d-%2d %2d:%2d:%2d", &year, &month, &day, &hour, &minute, &second) != 6 ||
        year < 1970 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60)
        return false;
    time = CTime(year, month, day, hour, minute, second, -1);
    return true;
}
