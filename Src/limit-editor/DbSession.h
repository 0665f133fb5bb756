#pragma once
// One use of a connection's session, ended once on every path; the engine's writers and readers
// take it around their statements.

#include "databases/VyrDbConnection.h"

namespace kestrim {

class Session {
public:
    explicit Session(CVyrDbConnection* connection)
        : m_connection(connection), m_open(connection && connection->StartSession()) {}
    ~Session() {
        if (m_connection && m_open)
            m_connection->EndSession();
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    bool Open() const { return m_open; }

private:
    CVyrDbConnection* m_connection;
    bool m_open;
};

}  // namespace kestrim
