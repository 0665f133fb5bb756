#pragma once
// The external component files of one ATFX document: each file name listed once, in the order
// of first use, with the identifier "filename_N" (N its position from 1). Entries are never
// removed, so an entry and its identifier stay put once made. The names are data written
// unchanged, never opened.

#include "platform/core/CString.h"

#include <memory>
#include <vector>
#include "audio/SondrelExport.h"

class CXmlNode;

namespace AsamAtf {

class SONDREL_EXPORT CAtfxFile {
public:
    explicit CAtfxFile(CString fileName);
    virtual ~CAtfxFile() = default;
    // Appends "component" (identifier, filename) under the "files" node.
    void Write(CXmlNode* files) const;

    CString fileName;
    CString identifier;  // empty until the list assigns it
};

class SONDREL_EXPORT CAtfxFiles {
public:
    CAtfxFiles() = default;
    virtual ~CAtfxFiles() = default;

    // The entry of exactly that name (case-sensitive), made when there is none; valid while
    // the list lives.
    CAtfxFile* GetFile(CString const& name);
    // False, changing nothing, when no entry has the old name.
    bool RenameFile(CString const& oldName, CString const& newName);
    void AssignIdentifiers();
    // Assigns the identifiers, then appends "files" under the root unless the list is empty.
    void Write(CXmlNode* parent);

private:
    CAtfxFile* Find(CString const& name) const;

    std::vector<std::unique_ptr<CAtfxFile>> m_files;
};

}  // namespace AsamAtf
