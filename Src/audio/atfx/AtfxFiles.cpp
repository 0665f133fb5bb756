/*
 * Keeps the list of component files and writes it as the "files" block. Columns hold plain
 * pointers to the entries, which stay valid as the list grows because each entry is a separate
 * heap object. Identifiers must be assigned before column values are written, since those copy the
 * text.
 */
#include "audio/atfx/AtfxFiles.h"

#include "audio/atfx/internal/AtfxXml.h"

#include <utility>

namespace AsamAtf {

CAtfxFile::CAtfxFile(CString fileName_) : fileName(std::move(fileName_)) {}

void CAtfxFile::Write(CXmlNode* files) const {
    CXmlNode* component = files->NewSubNode(L"component");
    xml::AddText(component, L"identifier", identifier);
    xml::AddText(component, L"filename", fileName);
}

CAtfxFile* CAtfxFiles::Find(CString const& name) const {
    for (auto const& file : m_files)
        if (file->fileName == name)
            return file.get();
    return nullptr;
}

CAtfxFile* CAtfxFiles::GetFile(CString const& name) {
    if (CAtfxFile* file = Find(name))
        return file;
    m_files.push_back(std::make_unique<CAtfxFile>(name));
    return m_files.back().get();
}

bool CAtfxFiles::RenameFile(CString const& oldName, CString const& newName) {
    CAtfxFile* file = Find(oldName);
    if (file == nullptr)
        return false;
    // Only the name changes, so columns that point to this entry follow the rename and its
    // identifier stays valid.
    file->fileName = newName;
    return true;
}

// Numbers come from the position alone, so running this again, as Write does, yields the same
// identifiers; the third entry is "filename_3" each time.
void CAtfxFiles::AssignIdentifiers() {
    for (size_t i = 0; i < m_files.size(); ++i)
        m_files[i]->identifier.Format(L"filename_%d", int(i + 1));
}

void CAtfxFiles::Write(CXmlNode* parent) {
    AssignIdentifiers();
    if (m_files.empty())
        return;
    CXmlNode* files = parent->NewSubNode(L"files");
    for (auto const& file : m_files)
        file->Write(files);
}

}  // namespace AsamAtf
