#pragma once
// CParamDbFiles: the file side of the limit editor's working copy of a parameter database file:
// the backup beside the database, the numbered backups in "Backup", the copy in "Active", and
// putting a backup back over the database. Each operation answers whether it was done and, when
// not, why (the system's text of the failure), so that the document can stop and report.
//
// Copies are made while the caller holds the database's write lock (BEGIN IMMEDIATE on its open
// SQLite connection), so that no other writer changes the file under the copy; moves are made
// with the connection closed and reach the disc (file and folder synchronised) before they
// return.

#include "platform/core/CString.h"

#include <cstdint>
#include <vector>
#include "limit-editor/KestrimEngineExport.h"

class CVyrDbConnection;

class KESTRIMENGINE_EXPORT CParamDbFiles {
public:
    // At most this many numbered backups of one database are kept.
    static constexpr unsigned kKeptBackups = 14;

    // "<path>.kestrim-bak".
    static CString BackupPath(const CString& database);
    // The folder of the path with its trailing separator, and the file name.
    static CString FolderOf(const CString& path);
    static CString NameOf(const CString& path);
    // "<folder>Backup/<version>_<name>".
    static CString NumberedBackupPath(const CString& database, unsigned long version);

    // Copies the database file to `target`, replacing it, while `connection` (open on that file,
    // or null) holds the write lock.
    static bool CopyLocked(CVyrDbConnection* connection, const CString& database, const CString& target,
                           CString& failure);
    // Whether another program is writing the database now (its write lock can be taken and is
    // given back at once); false with the reason when it cannot be written.
    static bool CheckWritable(CVyrDbConnection* connection, CString& failure);
    // Moves `source` over `target`, replacing it, and synchronises both folders.
    static bool MoveDurably(const CString& source, const CString& target, CString& failure);
    // Creates the folder when missing.
    static bool EnsureFolder(const CString& folder, CString& failure);
    // Deletes the oldest numbered backups "<digits>_<name>" in the folder so that at most
    // kKeptBackups remain; other files are never touched. The names deleted.
    static std::vector<CString> PruneBackups(const CString& backupFolder, const CString& name);

    // Whether a connection holds SQLite's write lock on the database file now (a transaction
    // that writes, as the system's lock table lists it), and `holder` "NAME (process PID)" of
    // that process when it can be read, else empty.
    static bool FindWriteLock(const CString& database, CString& holder);

    // The system's text of the last failure of this thread.
    static CString LastFailure();
};
