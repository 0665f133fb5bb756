#include "production-database/TransactionScope.h"

#include "Bellcove/PrWin.h"

#include <map>
#include <mutex>

namespace {

std::mutex g_depthMutex;
std::map<const CDatabaseConnectionData*, int>& Depths() {
    static std::map<const CDatabaseConnectionData*, int> depths;
    return depths;
}

// The new count of the settings' connection.
int ChangeDepth(const CDatabaseConnectionData& settings, int change) {
    std::lock_guard lock(g_depthMutex);
    int& depth = Depths()[&settings];
    depth += change;
    const int result = depth;
    if (result <= 0)
        Depths().erase(&settings);
    return result;
}

void Announce(const wchar_t* text) { PrWin::Output(PrWin::CatInternal, PrWin::StyleLine, L"%s\n", text); }

}  // namespace

CTransactionScope::CTransactionScope(const CDatabaseAccessor& accessor, bool writeLockNow)
    : m_accessor(accessor), m_connection(accessor.GetOpenConnection()) {
    if (ChangeDepth(accessor.Settings(), 1) != 1)
        return;
    Announce(L"BEGIN TRAN");
    if (!m_connection.Connection().Begin(writeLockNow)) {
        ChangeDepth(accessor.Settings(), -1);
        CDatabaseAccessor::RaiseAccessorError(L"Couldn't execute command:\nBEGIN TRAN");
    }
    m_began = true;
}

CTransactionScope::~CTransactionScope() {
    ChangeDepth(m_accessor.Settings(), -1);
    if (!m_began || m_done)
        return;
    m_accessor.Settings().Touch();
    Announce(L"ROLLBACK TRAN");
    if (!m_connection.Connection().Rollback())
        platform::db::TakeLastError();  // a failed rollback is dropped
}

void CTransactionScope::Commit() {
    if (!m_began || m_done)
        return;
    Announce(L"COMMIT TRAN");
    if (!m_connection.Connection().Commit())
        CDatabaseAccessor::RaiseAccessorError(L"Couldn't execute command:\nCOMMIT TRAN");
    m_done = true;
}

int CTransactionScope::Depth(const CDatabaseConnectionData& settings) {
    std::lock_guard lock(g_depthMutex);
    const auto found = Depths().find(&settings);
    return found == Depths().end() ? 0 : found->second;
}
