/*
 * Creates a PostgreSQL cluster with initdb, starts it through pg_ctl and reaches it over a Unix
 * socket alone. The start step keeps its pg_ctl command prefix in m_befehl, and the stop step
 * reuses it, so both act on the same data folder. m_laeuft is set once the start has succeeded and
 * decides whether there is anything to stop. Failures come back as false with the tools' output in
 * the failure text.
 */
#pragma once
// A PostgreSQL server of its own in a fresh folder, run as the user nobody (the tests run as root),
// to be stopped ("pg_ctl stop -m immediate") under a query's feet.

#include "production-database/DatabaseAccessor.h"
#include "production-database/DatabaseConnectionData.h"
#include "production-database/ResultTables.h"

#include "platform/core/CodePage.h"
#include "platform/db/Connection.h"
#include "platform/testing/Processes.h"
#include "platform/testing/TempFolder.h"

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace pelliontest {

class EigenerServer {
public:
    bool Starten(std::string& failure) {
        const std::string bin = "/usr/lib/postgresql/15/bin/";
        const std::string als = "setpriv --reuid=nobody --regid=nogroup --clear-groups ";
        std::string out;
        // The socket's path must stay short (107 bytes): a folder of its own directly below /tmp.
        char muster[] = "/tmp/dvpg-XXXXXX";
        // mkdtemp writes the chosen name over the X characters, so the template must be a writable
        // array. With PostgreSQL's socket name "/.s.PGSQL.5432" the path comes to 16 + 14 = 30
        // bytes.
        if (mkdtemp(muster) == nullptr) {
            failure = "no socket folder";
            return false;
        }
        m_sockel = muster;
        // The chown has to come first: initdb and the server run as nobody and must write to both
        // folders, which the test's user has created. PostgreSQL refuses to run as root.
        if (platform::testing::RunCommand("chown nobody:nogroup " +
                                              platform::testing::ShellQuoted(m_ordner.Path().string()) + " " +
                                              platform::testing::ShellQuoted(m_sockel) + " 2>&1",
                                          out) != 0 ||
            platform::testing::RunCommand(als + platform::testing::ShellQuoted(bin + "initdb") + " -D " +
                                              platform::testing::ShellQuoted(Daten()) +
                                              " -A trust -U sonvara -E UTF8 --no-sync --locale=C 2>&1",
                                          out) != 0) {
            failure = "initdb: " + out;
            return false;
        }
        m_befehl =
            als + platform::testing::ShellQuoted(bin + "pg_ctl") + " -D " + platform::testing::ShellQuoted(Daten());
        // The empty listen_addresses turns TCP off, so servers in different socket folders do not
        // compete for a port. -w waits until the server accepts connections.
        if (platform::testing::RunCommand(
                m_befehl + " -w -l " + platform::testing::ShellQuoted(m_ordner.Path().string() + "/log") + " -o " +
                    platform::testing::ShellQuoted("-k " + m_sockel + " -c listen_addresses= -c fsync=off") +
                    " start 2>&1",
                out) != 0) {
            std::string log;
            platform::testing::RunCommand("cat " + platform::testing::ShellQuoted(m_ordner.Path().string() + "/log"),
                                          log);
            failure = "pg_ctl start: " + out + log;
            return false;
        }
        m_laeuft = true;
        return true;
    }
    // Starts the server and points the connection at it, with the result database's tables.
    bool MitErgebnistabellen(CDatabaseConnectionData& verbindung, std::string& failure) {
        if (!Starten(failure))
            return false;
        verbindung.ConnectionString(Verbindung().c_str());
        verbindung.UserName(L"sonvara");
        // initdb ran with "-A trust", so the server asks for no password.
        verbindung.Password(L"");
        try {
            CDatabaseAccessor accessor(verbindung);
            ResultTables::Create(accessor);
        } catch (const CDatabaseAccessorException& error) {
            failure = platform::WideToUtf8(error.ErrorMessage().GetString());
            return false;
        }
        return true;
    }
    // May be called repeatedly: a test can stop the server early, and the destructor's call then
    // does nothing.
    void Anhalten() {
        std::string out;
        if (m_laeuft)
            platform::testing::RunCommand(m_befehl + " -m immediate stop 2>&1", out);
        m_laeuft = false;
    }
    ~EigenerServer() {
        Anhalten();
        if (!m_sockel.empty()) {
            // The error_code overload keeps a failed removal from throwing out of the destructor.
            std::error_code ignored;
            std::filesystem::remove_all(m_sockel, ignored);
        }
    }
    // The socket folder stands in for the host. 5432 is no TCP port here but part of the socket
    // file's name.
    std::wstring Verbindung() const {
        return platform::db::Connection::PostgresConnectionString(platform::Utf8ToWide(m_sockel), 5432, L"postgres",
                                                                  L"sonvara");
    }

private:
    std::string Daten() const { return m_ordner.Path().string() + "/data"; }
    platform::testing::TempFolder m_ordner{"dravik-eigener-server"};
    std::string m_sockel;
    std::string m_befehl;
    bool m_laeuft = false;
};

}  // namespace pelliontest
