#include "module-framework/FileMachine.h"

#include "module-framework/TestRunState.h"

#include "Bellcove/SeaBase.h"

#include "file-services/FileNames.h"
#include "file-services/FileOperations.h"

#include "platform/core/FileSystem.h"

namespace FileIO {

void SanitizeName(CString& name) { sanitizeFileName(name); }

// ---- CFileNameBuilder ----

CFileNameBuilder::CFileNameBuilder(std::bitset<9> mask, CString const& extension, CString const& basename,
                                   CString const& bench, CString const& basetype, CString const& type,
                                   CString const& serial, CString const& resultname, CString const& teststeps,
                                   unsigned int count, unsigned int maxCount)
    : CFileNameBuilderBase<9>(mask, extension), m_count(count), m_maxCount(maxCount) {
    m_values[PartBasename] = basename;
    m_patterns[PartBasename] = basename;
    m_values[PartBench] = bench;
    m_values[PartType] = type;
    m_values[PartSerial] = serial;
    m_values[PartBasetype] = basetype;
    m_values[PartResultname] = resultname;
    m_values[PartTeststeps] = teststeps;
    for (unsigned int part : {PartBench, PartType, PartSerial, PartBasetype, PartResultname, PartTeststeps})
        m_patterns[part] = L"*";
}

unsigned int CFileNameBuilder::operator++() {
    if (!m_mask.test(PartCount))
        return m_count;
    ++m_count;
    if (m_maxCount != 0 && m_count > m_maxCount)
        m_count = 1;
    return m_count;
}

void CFileNameBuilder::process() {
    m_patterns[PartBasename] = m_values[PartBasename];
    if (m_mask.test(PartCount)) {
        CString maximum;
        maximum.Format(L"%u", m_maxCount);
        CString number;
        number.Format(L"%0*u", maximum.GetLength(), m_count);
        m_values[PartCount] = number;
        m_patterns[PartCount] = buildPattern(number);
        if (m_maxCount != 0 && m_count > m_maxCount)
            m_count = 1;
    }
    if (m_mask.test(PartTimestamp)) {
        m_values[PartTimestamp] = McGetInsertCandidateTime();
        m_patterns[PartTimestamp] = buildPattern(m_values[PartTimestamp]);
    }
    CFileNameBuilderBase<9>::process();
}

// ---- CFileMachine ----

CFileMachine::CFileMachine() : m_folder(CSeaBase::DefaultPath()) {}

CFileMachine::CFileMachine(CString const& folder, std::bitset<9> mask, CString const& extension,
                           CString const& basename, CString const& bench, CString const& basetype, CString const& type,
                           CString const& serial, CString const& resultname, CString const& teststeps,
                           unsigned int count, unsigned int maxCount, unsigned int maxTotalSize,
                           unsigned int maxFileSize)
    : m_builder(mask, extension, basename, bench, basetype, type, serial, resultname, teststeps, count, maxCount),
      m_folder(folder), m_maxTotalSize(maxTotalSize), m_maxFileSize(maxFileSize) {}

void CFileMachine::build_name() {
    m_builder.process();
    m_folder = withSeparator(m_folder);
    CString const& base = CSeaBase::DefaultPath();
    if (!m_folder.IsEmpty() && !base.IsEmpty() && isContent(base, m_folder))
        makePathRelative(m_folder, base);
    m_fullName = m_folder + m_builder.name();
    m_fullPattern = m_folder + m_builder.pattern();
}

unsigned int CFileMachine::operator++() {
    ++m_builder;
    build_name();
    handle_limits();
    return m_builder.count();
}

bool CFileMachine::wrote(unsigned int bytes) {
    if (m_maxFileSize == 0)
        return true;
    m_written += bytes;
    if (m_written > m_maxFileSize) {
        m_written = 0;
        return false;
    }
    return true;
}

bool CFileMachine::handle_limits() {
    if (m_builder.max_count() != 0)
        DeleteOldFilesCount(m_fullPattern, m_builder.max_count(), nullptr, nullptr, nullptr);
    if (m_maxTotalSize != 0)
        DeleteOldFilesBytes(m_fullPattern, m_maxTotalSize, nullptr, nullptr, nullptr);
    return true;
}

// ---- Mass-storage paths ----

CString GetLocalMassStoragePath() {
    CString path;
    if (CResourceSea* sea = CSeaBase::ApplicationSea())
        if (CResourceEntry* entry = sea->FindEntry(L"MassStorage"))
            path = entry->GetString(0);
    if (!path.IsEmpty())
        return path;
    // This system has no drive letters: the root of the current folder stands for the drive.
    wchar_t current[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, current);
    if (current[0] != L'\0' && current[1] == L':')
        return CString(current, 2) + L"\\";
    return CString(L"/");
}

CString GetProjectMassStoragePath(wchar_t const* subfolder, wchar_t const* base) {
    CString path = withSeparator(base != nullptr ? CString(base) : GetLocalMassStoragePath());
    path += withSeparator(subfolder != nullptr ? CString(subfolder) : CString());
    CString project = CSeaBase::ProjectName();
    sanitizeFilePath(project);
    return path + withSeparator(project);
}

}  // namespace FileIO
