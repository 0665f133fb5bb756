/*
 * Runs SQL commands over one connection shared by the accessors of a settings object, and turns
 * driver diagnostics into exceptions that callers can classify. An accessor registers under the
 * address of its settings and gets the proxy kept there; the last accessor to go removes it. The
 * connection itself is open only while COpenConnection tokens exist: the first token opens it and
 * the last closes it. A command therefore takes a token, translates the text to the backend's
 * dialect, prepares and executes it, and any failure ends in RaiseAccessorError. Connection
 * strings are masked before they enter a message.
 */
#include "production-database/DatabaseAccessor.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/SeaBase.h"
#include "Fundrel/DateTimeFormat.h"
#include "platform/core/Time.h"

#include <cwctype>
#include <map>
#include <mutex>

namespace {

// The proxy is held by pointer so that the raw pointer in each accessor stays valid while the map
// changes.
struct Registration {
    std::unique_ptr<CConnectionProxy> proxy;
    int accessors = 0;
};

// Guards the map and its accessor counts, not the use of a connection: the proxy's own user count
// changes without it.
std::mutex g_registryMutex;
// Keyed by address, so a copy of the settings gets a proxy and a connection of its own.
std::map<const CDatabaseConnectionData*, Registration>& Registry() {
    static std::map<const CDatabaseConnectionData*, Registration> registry;
    return registry;
}

bool StartsWithNoCase(const CString& text, const wchar_t* prefix) {
    const size_t length = std::wcslen(prefix);
    if (static_cast<size_t>(text.GetLength()) < length)
        return false;
    for (size_t i = 0; i < length; ++i)
        if (std::towlower(text[static_cast<int>(i)]) != std::towlower(prefix[i]))
            return false;
    return true;
}

CString TrimmedLower(const CString& text) {
    CString result = text;
    result.Trim();
    result.MakeLower();
    return result;
}

// An ODBC attribute value; braces when it holds a separator. A '}' cannot be carried.
bool AttributeValue(const CString& value, CString& out) {
    if (value.Find(L'}') >= 0 || value.Find(L'\0') >= 0)
        return false;
    // A blank also calls for braces: "a b" becomes "{a b}", while "ab" stays bare.
    out = value.FindOneOf(L";{= ") >= 0 ? L"{" + value + L"}" : value;
    return true;
}

// Chooses the backend from the driver name alone; OpenConnectionOf treats whatever does not match
// as SQLite.
bool IsPostgres(const CString& connectionString) {
    const CString lower = TrimmedLower(connectionString);
    return lower.Find(L"driver=postgresql") >= 0 || lower.Find(L"driver={postgresql") >= 0;
}

void ThrowOpenFailure(const CDatabaseConnectionData& settings, const CString& message, const CString& description) {
    CString text;
    text.Format(L"Couldn't open DB-connection with settings:\n%s\n\n%s\n\n%s",
                CDatabaseAccessor::MaskedConnectionString(settings.ConnectionString()).GetString(), message.GetString(),
                description.GetString());
    throw CDatabaseAccessorException(text);
}

// Keeps both ends of a long command: 500 characters become 97 + 9 + 97 = 203. ExecuteSqlCommandW
// relies on getting the same text for the same command, since it searches for it in the message.
CString ShortenedCommand(const CString& command) {
    if (command.GetLength() < 200)
        return command;
    return command.Left(97) + L" ...\n... " + command.Right(97);
}

}  // namespace

// ---- Exceptions ----

CDatabaseAccessorException::CDatabaseAccessorException(const CString& message, const CString& state, int nativeCode)
    : m_message(message), m_state(state), m_nativeCode(nativeCode) {}

// Tells failures of the connection, server or storage from those caused by the values sent, so
// that a caller need not blame the data. The low byte of the native code is compared because
// SQLite's extended codes carry the basic one there: 266 & 0xff = 10, an I/O error.
bool CDatabaseAccessorException::OutsideTheData() const {
    // SQL state classes: 08 connection, 53 insufficient resources (disc full), 57 operator
    // intervention (shutdown, cancel), 58 system error (I/O); single states: read-only
    // transaction, serialisation failure, deadlock, lock not available, time-outs, a key
    // sequence that cannot be moved on.
    for (const wchar_t* prefix : {L"08", L"53", L"57", L"58"})
        if (m_state.Left(2) == prefix)
            return true;
    for (const wchar_t* state : {L"25006", L"40001", L"40P01", L"55P03", L"HYT00", L"HYT01", kKeySequenceState})
        if (m_state == state)
            return true;
    // SQLite reports everything as HY000 with its result code: busy, locked, out of memory,
    // read-only, I/O error, disc full, cannot open.
    if (m_state == L"HY000" || m_state.IsEmpty())
        for (int code : {5, 6, 7, 8, 10, 13, 14})
            if ((m_nativeCode & 0xff) == code)
                return true;
    return false;
}
// True for failures that come from another writer working at the same time: lock conflicts and a
// key that was inserted already.
bool CDatabaseAccessorException::ConcurrentConflict() const {
    for (const wchar_t* state : {L"40001", L"40P01", L"55P03", L"23505"})
        if (m_state == state)
            return true;
    // SQLite: busy, locked, and a unique constraint (its own code or the extended one).
    const int code = m_nativeCode & 0xff;
    // Code 19 covers every kind of SQLite constraint, so the message text has to single out the
    // unique ones; the extended code 2067 also gives 19 in its low byte.
    return code == 5 || code == 6 || (code == 19 && m_message.Find(L"UNIQUE constraint failed") >= 0);
}

bool CDatabaseAccessorException::Locked() const {
    if (m_state == L"55P03")
        return true;
    // The native code counts as SQLite's only under HY000 or an empty state; another state's
    // number could mean something else.
    const int code = m_nativeCode & 0xff;
    return (m_state == L"HY000" || m_state.IsEmpty()) && (code == 5 || code == 6);
}

CDatabaseAccessorException::~CDatabaseAccessorException() = default;
CDatabaseAccessorOverflowException::~CDatabaseAccessorOverflowException() = default;

// Must be called directly after the failing call, before another database call can replace the
// pending diagnostic. It always throws.
void CDatabaseAccessor::RaiseAccessorError(const CString& context) {
    const auto diagnostic = platform::db::TakeLastError();
    const CString state = diagnostic ? diagnostic->state.c_str() : L"";
    // HY000 stands in for a missing state in the text only; the exception keeps the empty state,
    // which the classifying methods accept as well.
    CString message = L"SQL state " + (state.IsEmpty() ? CString(L"HY000") : state);
    if (diagnostic && !diagnostic->source.empty())
        message += L" (" + CString(diagnostic->source.c_str()) + L")";
    const CString description = diagnostic ? diagnostic->description.c_str() : L"";
    const int nativeCode = diagnostic ? diagnostic->nativeCode : 0;
    CString text;
    text.Format(L"%s\n\n%s\n\n%s", context.GetString(), message.GetString(), description.GetString());
    // 22003 is a number out of range and 22001 a text too long for its column; they get their own
    // type so that callers can catch them apart.
    if (state == L"22003" || state == L"22001")
        throw CDatabaseAccessorOverflowException(text, state, nativeCode);
    throw CDatabaseAccessorException(text, state, nativeCode);
}

namespace {

// Calls `part` with each "key=value" part of an ODBC connection string (a braced value may hold
// separators) and its key trimmed and in lower case.
template <typename Part>
void ForEachPart(const CString& connectionString, Part part) {
    int at = 0;
    while (at < connectionString.GetLength()) {
        int end = connectionString.Find(L';', at);
        const int equals = connectionString.Find(L'=', at);
        // Applies only when the brace directly follows this part's own '='. In "Driver={a;b};X=1"
        // the search for ';' then restarts at the '}', giving "Driver={a;b}" and "X=1". An
        // unclosed brace takes the rest of the string.
        if (equals >= 0 && (end < 0 || equals < end) && connectionString.GetLength() > equals + 1 &&
            connectionString[equals + 1] == L'{') {
            const int closing = connectionString.Find(L'}', equals);
            end = closing < 0 ? -1 : connectionString.Find(L';', closing);
        }
        const CString text = end < 0 ? connectionString.Mid(at) : connectionString.Mid(at, end - at);
        const int split = text.Find(L'=');
        // A part without '=' arrives with split -1 and its whole text as key. After a trailing ';'
        // no empty part follows, and the final real part is not flagged as last.
        part(text, split, TrimmedLower(split < 0 ? text : text.Left(split)), end < 0);
        if (end < 0)
            break;
        at = end + 1;
    }
}

}  // namespace

// Rebuilds the string part by part, so everything but the password survives, a closing ';'
// included: "Database=x;PWD=y;" gives "Database=x;PWD=***;".
CString CDatabaseAccessor::MaskedConnectionString(const CString& connectionString) {
    CString result;
    ForEachPart(connectionString, [&](const CString& part, int split, const CString& key, bool last) {
        if (split >= 0 && (key == L"pwd" || key == L"password"))
            result += part.Left(split + 1) + L"***";
        else
            result += part;
        if (!last)
            result += L";";
    });
    return result;
}

// The first part with the key wins, and `value` is left untouched when there is none. Blanks
// around key and value are dropped, then one pair of enclosing braces.
bool CDatabaseAccessor::ConnectionAttribute(const CString& connectionString, const wchar_t* key, CString& value) {
    bool found = false;
    const CString wanted = TrimmedLower(key);
    ForEachPart(connectionString, [&](const CString& part, int split, const CString& name, bool) {
        if (found || split < 0 || name != wanted)
            return;
        value = part.Mid(split + 1).Trim();
        if (value.Left(1) == L"{" && value.Right(1) == L"}")
            value = value.Mid(1, value.GetLength() - 2);
        found = true;
    });
    return found;
}

CString CDatabaseAccessor::DatabaseName(const CDatabaseConnectionData& settings) {
    CString name;
    if (ConnectionAttribute(settings.ConnectionString(), L"Database", name) && !name.IsEmpty())
        return name;
    // Without a usable name the whole string serves as the name, masked because it may be
    // displayed.
    return MaskedConnectionString(settings.ConnectionString());
}

// ---- Shared connection ----

CConnectionProxy::CConnectionProxy(const CDatabaseConnectionData& settings) : m_settings(&settings) {}

CConnectionProxy::~CConnectionProxy() { ASSERT(m_users == 0); }

void CConnectionProxy::AddUser() {
    // Opening comes before counting: if it throws, the count stays 0 and the next user tries
    // again. The token's destructor does not run in that case, so no RemoveUser would balance an
    // early increment.
    if (m_users == 0)
        OpenSqlConnection();
    ++m_users;
}

void CConnectionProxy::RemoveUser() {
    ASSERT(m_users > 0);
    if (m_users <= 0)
        return;
    // An outer token keeps the connection open across several commands; without one, each command
    // opens and closes it.
    if (--m_users == 0)
        CloseSqlConnection();
}

bool CConnectionProxy::OpenSqlConnection() {
    if (m_connection.IsOpen())
        return true;
    CDatabaseAccessor::OpenConnectionOf(*m_settings, m_connection);
    return m_connection.IsOpen();
}

// Completes the configured string with user, password and lock wait, then opens the given
// connection. It does not touch the registry, so it also serves a connection outside the proxies.
// Failure to open throws.
void CDatabaseAccessor::OpenConnectionOf(const CDatabaseConnectionData& settings,
                                         platform::db::Connection& connection) {
    const CString& text = settings.ConnectionString();
    if (StartsWithNoCase(CString(text).TrimLeft(), L"provider="))
        ThrowOpenFailure(settings, L"SQL state 08001",
                         L"OLE DB connection strings (\"Provider=...\") are not supported: give an ODBC connection "
                         L"string (Driver=SQLite3 or Driver=PostgreSQL Unicode).");
    CString full = text;
    // Without the separator the appended UID would run into the last configured value.
    if (!full.IsEmpty() && full[full.GetLength() - 1] != L';')
        full += L";";
    CString user, password;
    if (!AttributeValue(settings.UserName(), user) || !AttributeValue(settings.Password(), password))
        ThrowOpenFailure(settings, L"SQL state 08001", L"The user name or password holds a '}'.");
    if (!settings.UserName().IsEmpty())
        full += L"UID=" + user + L";";
    if (!settings.Password().IsEmpty())
        full += L"PWD=" + password + L";";
    const auto backend = IsPostgres(text) ? platform::db::Backend::Postgres : platform::db::Backend::Sqlite;
    CString ownTimeout;
    // A Timeout in the configured string takes precedence over the settings' lock wait.
    if (backend == platform::db::Backend::Sqlite && settings.LockWait() > 0 &&
        !ConnectionAttribute(text, L"Timeout", ownTimeout)) {
        CString wait;
        wait.Format(L"Timeout=%ld;", settings.LockWait());
        full += wait;
    }
    connection.SetTimeouts(settings.ConnectionTimeout(), settings.CommandTimeout());
    if (!connection.Open(backend, full.GetString())) {
        const auto diagnostic = platform::db::TakeLastError();
        CString message = L"SQL state " + CString(diagnostic ? diagnostic->state.c_str() : L"08001");
        CString description = diagnostic ? diagnostic->description.c_str() : L"";
        // Drivers repeat the string they were given; the password stays out of the text.
        if (!settings.Password().IsEmpty())
            description.Replace(settings.Password(), L"***");
        ThrowOpenFailure(settings, message, description);
    }
    // PostgreSQL takes the lock wait as a session setting in milliseconds, so it can be sent only
    // after opening, whereas SQLite's travels in the string.
    if (backend == platform::db::Backend::Postgres && settings.LockWait() > 0 &&
        !connection.Execute(L"SET lock_timeout = " + std::to_wstring(settings.LockWait())))
        platform::db::TakeLastError();  // the server's own wait stays
}

void CConnectionProxy::CloseSqlConnection() {
    if (m_connection.IsOpen())
        m_connection.Close();
}

COpenConnection::COpenConnection(CConnectionProxy& proxy) : m_proxy(&proxy) { m_proxy->AddUser(); }
COpenConnection::~COpenConnection() { m_proxy->RemoveUser(); }

// ---- Accessor ----

CDatabaseAccessor::CDatabaseAccessor(const CDatabaseConnectionData& settings) : m_settings(&settings) {
    std::lock_guard lock(g_registryMutex);
    // The first accessor for a settings object creates the entry, still without a proxy; later
    // ones find it filled and only raise the count.
    Registration& registration = Registry()[&settings];
    if (!registration.proxy)
        registration.proxy = std::make_unique<CConnectionProxy>(settings);
    ++registration.accessors;
    m_proxy = registration.proxy.get();
}

CDatabaseAccessor::~CDatabaseAccessor() {
    std::lock_guard lock(g_registryMutex);
    auto found = Registry().find(m_settings);
    // Erasing destroys the proxy, so tokens taken from this accessor must be gone before the last
    // accessor is.
    if (found != Registry().end() && --found->second.accessors == 0)
        Registry().erase(found);
}

size_t CDatabaseAccessor::RegisteredProxies() {
    std::lock_guard lock(g_registryMutex);
    return Registry().size();
}

// The token is built directly in the caller's variable, so one AddUser is matched by one
// RemoveUser.
COpenConnection CDatabaseAccessor::GetOpenConnection() const { return COpenConnection(*m_proxy); }

bool CDatabaseAccessor::AttemptOpenSqlConnection() const {
    try {
        // The token ends with the block, so a connection opened just for this test is closed
        // again; one already in use stays open.
        COpenConnection token = GetOpenConnection();
        return token.Connection().IsOpen();
    } catch (const CDatabaseAccessorException&) {
        return false;
    }
}

// Returns the number of affected rows, or 0 for an empty command without opening anything. Every
// failure throws.
long CDatabaseAccessor::ExecuteSqlCommand(const CString& command, const CSqlValues& values) const {
    if (command.IsEmpty())
        return 0;
    PrWin::Output(PrWin::CatInternal, PrWin::StyleLine, L"%s\n", command.GetString());
    COpenConnection token = GetOpenConnection();
    platform::db::Connection& connection = token.Connection();
    if (!connection.IsOpen()) {
        CString text;
        text.Format(L"Cannot execute command:\n%s\nConnection is not open.\n", command.GetString());
        throw CDatabaseAccessorException(text);
    }
    platform::db::Statement statement;
    std::wstring sql;
    // A failed translation never reaches the driver, so it sets an error itself;
    // RaiseAccessorError below then reports it like a driver's.
    if (!connection.Dialect().Translate(command.GetString(), sql))
        platform::db::SetLastError(L"Hollet", L"A name in the command cannot be quoted, or a bracket is unbalanced.");
    else if (statement.Prepare(connection, sql) && statement.Execute(values))
        return static_cast<long>(statement.RowsAffected());
    RaiseAccessorError(L"Couldn't execute command:\n" + ShortenedCommand(command));
}

// Same as ExecuteSqlCommand, except that a failure message quotes the complete command instead of
// its two ends.
long CDatabaseAccessor::ExecuteSqlCommandW(const wchar_t* command, const CSqlValues& values) const {
    if (!command || command[0] == L'\0')
        return 0;
    try {
        return ExecuteSqlCommand(CString(command), values);
    } catch (CDatabaseAccessorException& failure) {
        const CString shortened = L"Couldn't execute command:\n" + ShortenedCommand(command);
        CString message = failure.ErrorMessage();
        // Only a message that begins with the shortened command is rewritten; a failure to open
        // the connection, for example, passes unchanged.
        if (message.Left(shortened.GetLength()) == shortened)
            failure.ErrorMessage(L"Couldn't execute command:\n" + CString(command) +
                                 message.Mid(shortened.GetLength()));
        // Rethrows the caught object itself, so the new message, the state and the exact exception
        // type all reach the caller.
        throw;
    }
}

// Reports the exception without throwing it on: as a warning in the output and, when there is a
// status sea, as the last error with its time. A context "Insert" puts "Insert: " before the
// message; null adds nothing.
void CDatabaseAccessor::LogError(CDatabaseAccessorException& exception, const wchar_t* source, const wchar_t* context) {
    (void)source;
    CString report;
    if (context)
        report = CString(context) + L": ";
    report += exception.ErrorMessage();
    // The report holds at most 4095 characters.
    report = report.Left(4095);
    PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning, L"%s\n", report.GetString());
    if (CResourceSea* status = CSeaBase::StatusSea()) {
        status->LookupSetString(
            L"Collector_DbAccessor_LastErrorTime",
            DateTimeFormat_Imp::UserDefaultFormat(CTime::GetCurrentTime(), DateTimeFormat_Imp::dtf_sortable)
                .GetString());
        // Each call overwrites both entries, so the sea shows just the latest error.
        status->LookupSetString(L"Collector_DbAccessor_LastError", report.GetString());
    }
}
