#pragma once
// CResultDbArchiveFileService: where the measured data of one measurement lie: the archive file
// (its id and its stored name, a relative path) and the position of the data in it; and the
// archive search paths of this computer under which the relative name is found, with the
// folder picker when it is not. Stored names are Windows paths: '\' is taken as '/'. A stored
// name that is absolute or climbs out with ".." is refused, so that it never leaves the search
// paths. The offset column is 32 bits wide: a negative value is an offset from 2 GiB to 4 GiB
// that the column wrapped.
//
// Threads: ArchivSuchpfadeOrganisieren and ArchivPfadNachfragen talk to the user and run on the
// user-interface thread.

#include "platform/core/CString.h"
#include "platform/core/List.h"

#include <cstdint>
#include "databases/FenmarkExport.h"

class CResourceList;
class CVyrDbConnection;

class FENMARK_EXPORT CResultDbArchiveFileService {
public:
    static constexpr unsigned kNameLength = 259;

    CResultDbArchiveFileService();
    ~CResultDbArchiveFileService();
    CResultDbArchiveFileService(const CResultDbArchiveFileService&) = delete;
    CResultDbArchiveFileService& operator=(const CResultDbArchiveFileService&) = delete;

    // The archive row of the measurement: of the quantity key, or of storage module 0 for a
    // negative key; then the file's name.
    bool GetArchiveInfo(CVyrDbConnection* connection, int ident, int quinterKey);

    int ArchivId() const { return m_archiveId; }
    const wchar_t* ArchivName() const { return m_archiveName; }
    uint64_t StartImFile() const { return m_start; }
    int StoreModuleId() const { return m_storeModule; }
    bool IsModified() const { return m_modified; }
    CStringList& ArchivSuchpfade() { return m_searchPaths; }

    // Appends the folder (with a trailing separator) unless the list holds it already.
    void ArchivSuchpfadHinzunehmen(const CString& folder);
    bool ArchivSuchpfadeOrganisieren();
    int ArchivSuchpfadeLookup(CResourceList& list, int mode);
    // The first search path under which the archive exists.
    bool ArchivPfadBilden(CString& path);
    // As ArchivPfadBilden, else asks the user for the folder until the file is found there.
    bool ArchivPfadNachfragen(CString& path);

    // Takes a given archive name in place of the last GetArchiveInfo's, so that the path
    // operations complete it. A name that is empty, absolute, climbs out with ".." or is longer
    // than kNameLength is refused (false, the message logged) and leaves no name.
    bool ArchivNameSetzen(const CString& name);

    // Whether a stored archive name stays below a search path; false with the reason.
    static bool IsRelativeArchiveName(const CString& name, CString& reason);

private:
    int m_archiveId = -1;
    wchar_t m_archiveName[kNameLength + 1] = {};
    uint64_t m_start = 0;
    int m_storeModule = -1;
    bool m_modified = false;
    CStringList m_searchPaths{10};
};
