/*
 * Finds where the measured data of a measurement lie and turns the stored relative archive name
 * into a path on this computer. GetArchiveInfo reads the archive row and the file name and passes
 * the name through ArchivNameSetzen, which admits only relative names; the path methods then join
 * that name to the search paths in list order. ArchivPfadNachfragen falls back to the folder
 * picker and adds the chosen folder to the list. The modified flag tells whether the list has
 * changed since ArchivSuchpfadeLookup last exchanged it with a resource list.
 */
#include "databases/ResultDbArchiveFileService.h"

#include "databases/FenmarkLibrary.h"
#include "databases/FenmarkWindows.h"
#include "databases/ResultDbMainTable.h"
#include "databases/ResultDbTableInfo.h"
#include "databases/VyrDbConnection.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"
#include "platform/core/CodePage.h"
#include "platform/core/MessageBox.h"

#include <algorithm>
#include <filesystem>

using platform::db::FetchResult;
using platform::db::Value;

namespace {

// 2^32, added to a negative offset to undo the wrap: -1 becomes 4294967295 and -2147483648 becomes
// 2147483648.
constexpr int64_t kWrappedOffset = int64_t{1} << 32;

bool IsFile(const CString& path) {
    // The overload with an error code reports a path that cannot be examined as no file instead of
    // throwing.
    std::error_code error;
    return !path.IsEmpty() && std::filesystem::is_regular_file(platform::ToUtf8(path), error);
}

bool EndsWithSeparator(const CString& folder) {
    return !folder.IsEmpty() && (folder[folder.GetLength() - 1] == L'/' || folder[folder.GetLength() - 1] == L'\\');
}

}  // namespace

CResultDbArchiveFileService::CResultDbArchiveFileService() = default;

CResultDbArchiveFileService::~CResultDbArchiveFileService() = default;

bool CResultDbArchiveFileService::IsRelativeArchiveName(const CString& name, CString& reason) {
    CString path = name;
    path.Replace(L'\\', L'/');
    // Backslashes are already slashes here, so the first test also catches \\server\share; the
    // colon test catches C:\data as well as C:data.
    if (path.IsEmpty() || path[0] == L'/' || (path.GetLength() > 1 && path[1] == L':')) {
        reason.Format(L"The archive name '%s' is not a relative path.", name.GetString());
        return false;
    }
    // Split by hand: the file system's own paths would need a multibyte locale for the name.
    const std::wstring text = path.GetString();
    // Only a whole segment of two dots counts: a/../b is refused at its second segment, while
    // a..b/c passes. The last segment has no slash after it, so find gives npos and min turns that
    // into the end of the text.
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find(L'/', start), text.size());
        if (text.compare(start, end - start, L"..") == 0 && end - start == 2) {
            reason.Format(L"The archive name '%s' leaves its folder.", name.GetString());
            return false;
        }
        start = end + 1;
    }
    return true;
}

bool CResultDbArchiveFileService::GetArchiveInfo(CVyrDbConnection* connection, int ident, int quinterKey) {
    // The values of an earlier measurement go before anything can fail. When only the name cannot
    // be read or is refused at the end, the result is false but the new id, offset and module stay
    // set.
    m_archiveId = -1;
    m_start = 0;
    m_archiveName[0] = L'\0';
    m_storeModule = -1;
    if (!connection || !connection->StartSession())
        return false;
    const platform::db::SqlDialect& dialect = connection->Dialect();
    std::wstring query = L"SELECT [FkIdent], [FkStoreModule], [FkQuinter], [FkFilename], [Offset]\tFROM " +
                         ResultDbName(dialect, CResultDbTableInfo::ArchiveDataTableName());
    std::vector<Value> parameters;
    if (quinterKey < 0) {
        query += L" WHERE [FkStoreModule] = 0 AND [FkIdent] = ?";
        parameters = {Value(ident)};
    } else {
        query += L" WHERE [FkQuinter] = ? AND [FkIdent] = ?";
        parameters = {Value(quinterKey), Value(ident)};
    }
    platform::db::Statement rows;
    // Ends the session on each return below. GetFileName starts and ends a session of its own
    // inside this one.
    struct Session {
        CVyrDbConnection& connection;
        ~Session() { connection.EndSession(); }
    } session{*connection};
    if (!connection->Database().QueryBracketed(rows, query, parameters) || rows.Fetch() != FetchResult::Row) {
        // An open statement means that the query itself ran, so the message about the missing row
        // is set; otherwise the error of the query is printed.
        if (rows.IsOpen())
            platform::db::SetLastError(dialect.Name(), L"The measurement has no archive row.");
        CVyrDbConnection::PrintLastError(nullptr);
        return false;
    }
    int32_t row[5] = {};
    int64_t offset = 0;
    for (unsigned i = 0; i < 4; ++i)
        if (!rows.Cell(i).ToInt32(row[i])) {
            platform::db::SetLastError(dialect.Name(), L"A value of the archive row is missing or out of range.");
            CVyrDbConnection::PrintLastError(nullptr);
            return false;
        }
    // The lower bound is -2147483648, the smallest value that a 32-bit column can hold.
    if (!rows.Cell(4).ToInt64(offset) || offset < -(kWrappedOffset / 2)) {
        platform::db::SetLastError(dialect.Name(), L"The offset of the archive row is missing or out of range.");
        CVyrDbConnection::PrintLastError(nullptr);
        return false;
    }
    rows.Close();
    m_archiveId = row[3];
    m_start = static_cast<uint64_t>(offset < 0 ? offset + kWrappedOffset : offset);
    m_storeModule = row[1];
    wchar_t name[kNameLength + 1] = {};
    CResultDbIdNameService files;
    if (!files.GetFileName(m_archiveId, name, connection))
        return false;
    return ArchivNameSetzen(name);
}

bool CResultDbArchiveFileService::ArchivNameSetzen(const CString& name) {
    m_archiveName[0] = L'\0';
    CString reason;
    // The length is tested before the copy into the fixed buffer: 259 characters and the
    // terminator fill it exactly. A reason that is not empty serves as the sign of refusal for
    // both tests.
    if (name.GetLength() > static_cast<int>(kNameLength))
        reason.Format(L"The archive name '%s' is longer than %u characters.", name.GetString(), kNameLength);
    else
        IsRelativeArchiveName(name, reason);
    if (!reason.IsEmpty()) {
        PrWin::Output(PrWin::CatInternal, CVyrDbConnection::MessageLevel(), L"Error: %s\n", reason.GetString());
        return false;
    }
    std::wcscpy(m_archiveName, name.GetString());
    for (wchar_t* at = m_archiveName; *at; ++at)
        if (*at == L'\\')
            *at = L'/';
    return true;
}

void CResultDbArchiveFileService::ArchivSuchpfadHinzunehmen(const CString& folder) {
    CString path = folder;
    // An empty folder stays empty, since a separator alone would mean the root. The search for
    // duplicates comes after this step, so D:/a and D:/a/ count as the same folder.
    if (!path.IsEmpty() && !EndsWithSeparator(path))
        path += L'/';
    if (m_searchPaths.Find(path) == nullptr) {
        m_searchPaths.AddTail(path);
        m_modified = true;
    }
}

bool CResultDbArchiveFileService::ArchivSuchpfadeOrganisieren() {
    // The dialog works on a copy, so cancelling leaves both the list and the modified flag as they
    // were.
    CStringList paths;
    paths.AddTail(&m_searchPaths);
    FenmarkWindows* windows = CurrentFenmarkWindows();
    if (!windows || !windows->OrganiseSearchPaths(paths))
        return false;
    m_searchPaths.RemoveAll();
    m_searchPaths.AddTail(&paths);
    m_modified = true;
    return true;
}

int CResultDbArchiveFileService::ArchivSuchpfadeLookup(CResourceList& list, int mode) {
    // Mode write fills the resource list from the search paths; any other mode replaces the search
    // paths with the lines of the list.
    if (mode == lookup::write) {
        list.RemoveAll();
        for (POSITION at = m_searchPaths.GetHeadPosition(); at;) {
            CResourceEntry* line = list.AddLineTail();
            // GetNext also moves the position on, so it has to be called even without a line, or
            // the loop would not end.
            if (line)
                line->SetText(m_searchPaths.GetNext(at), 0);
            else
                m_searchPaths.GetNext(at);
        }
    } else {
        m_searchPaths.RemoveAll();
        for (bool more = list.GotoHead(); more; more = list.GotoNext())
            if (CResourceEntry* line = list.GetCurrentLine())
                m_searchPaths.AddTail(line->GetString(0));
    }
    // Both lists agree now, whichever way the texts went.
    m_modified = false;
    return static_cast<int>(m_searchPaths.GetCount());
}

bool CResultDbArchiveFileService::ArchivPfadBilden(CString& path) {
    if (m_searchPaths.IsEmpty() || m_archiveName[0] == L'\0')
        return false;
    for (POSITION at = m_searchPaths.GetHeadPosition(); at;) {
        // No separator is added here, so a search path has to end with one, as
        // ArchivSuchpfadHinzunehmen leaves it: D:/data/ and 2019/a.dat give D:/data/2019/a.dat. A
        // candidate longer than kNameLength is passed over.
        const CString candidate = m_searchPaths.GetNext(at) + m_archiveName;
        if (candidate.GetLength() <= static_cast<int>(kNameLength) && IsFile(candidate)) {
            path = candidate;
            return true;
        }
    }
    return false;
}

bool CResultDbArchiveFileService::ArchivPfadNachfragen(CString& path) {
    if (m_archiveName[0] == L'\0')
        return false;
    if (ArchivPfadBilden(path))
        return true;
    CString text = FenmarkLoadString(1014);
    text.Replace(L"%1", m_archiveName);
    if (AfxMessageBox(text, MB_ICONINFORMATION | MB_OKCANCEL) != IDOK)
        return false;
    // The empty path keeps the loop going. From here on a cancelled dialog returns false with the
    // path empty, whereas the returns above leave it unchanged.
    path.Empty();
    CString title = FenmarkLoadString(1015);
    title.Replace(L"%1", m_archiveName);
    CString initial = FenmarkInstallationSetting(L"ArchiveFolder", L"");
    initial.Replace(L'\\', L'/');
    FenmarkWindows* windows = CurrentFenmarkWindows();
    CString folder;
    while (path.IsEmpty()) {
        if (!windows || !windows->PickFolder(title, initial, folder))
            return false;
        CString candidate = folder;
        if (!EndsWithSeparator(candidate))
            candidate += L'/';
        candidate += m_archiveName;
        if (candidate.GetLength() <= static_cast<int>(kNameLength) && IsFile(candidate)) {
            path = candidate;
            break;
        }
        CString again;
        again.Format(L"'%s' not found. Please try again", candidate.GetString());
        if (AfxMessageBox(again, MB_ICONINFORMATION | MB_OKCANCEL) != IDOK)
            return false;
    }
    // The list receives the chosen folder and not the folder of the file, so other archives stored
    // below it are found without asking.
    ArchivSuchpfadHinzunehmen(folder);
    return true;
}
