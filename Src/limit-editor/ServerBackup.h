#pragma once
// CServerBackup: the working copy of a parameter database on a server (PostgreSQL), which has no
// file to copy: the tables the limit editor writes are copied, inside one transaction, into
// tables of their own ("kestrim_work__<table>"); a commit renames them to the numbered backup
// "kestrim_backup_<version>__<table>" (the 14 highest versions are kept); discarding copies them
// back in one transaction. The copies live beside the tables, so that the catalogue never sees a
// second table of a name the editor reads.

#include "platform/core/CString.h"

#include <string>
#include <vector>
#include "limit-editor/KestrimEngineExport.h"

class CVyrDbConnection;

class KESTRIMENGINE_EXPORT CServerBackup {
public:
    static constexpr unsigned kKeptBackups = 14;

    // The tables the editor writes; those the database has are copied.
    static const std::vector<std::wstring>& Tables();

    static bool Make(CVyrDbConnection& connection, CString& failure);
    static bool Keep(CVyrDbConnection& connection, unsigned long version, CString& failure);
    static bool Restore(CVyrDbConnection& connection, CString& failure);
    static void Drop(CVyrDbConnection& connection);
    // The versions of the numbered backups, ascending.
    static std::vector<unsigned long> KeptVersions(CVyrDbConnection& connection);
};
