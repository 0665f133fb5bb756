#pragma once
// Names of result and recording files. The file-name builder joins up to nine named parts,
// chosen by a bit mask, with '_' into a file name, and builds beside it the wildcard pattern that
// finds every file of the same family; the file machine adds a folder, a running number that
// wraps, and the clean-up of the family's oldest files by count and total size. The mass-storage
// paths give the default folder for such files.

#include "platform/core/CString.h"

#include <bitset>
#include <cstddef>
#include "module-framework/NodaraExport.h"

namespace FileIO {

template <std::size_t N>
class CFileNameBuilderBase {
public:
    CFileNameBuilderBase() = default;
    CFileNameBuilderBase(std::bitset<N> mask, CString const& extension) : m_mask(mask), m_extension(extension) {}
    virtual ~CFileNameBuilderBase() = default;

    static constexpr std::size_t size() { return N; }

    CString& operator[](unsigned int index) { return m_values[index]; }
    CString const& operator[](unsigned int index) const { return m_values[index]; }
    std::bitset<N> mask() const { return m_mask; }
    void mask(std::bitset<N> mask) { m_mask = mask; }
    CString const& extension() const { return m_extension; }
    void extension(CString& extension) { m_extension = extension; }
    CString const& name() const { return m_name; }
    CString const& pattern() const { return m_pattern; }

    // The selected parts joined by '_' (the letter X when none is selected), then the
    // extension; the name is made safe as a file name, the pattern is left as joined.
    virtual void process();

protected:
    CString m_values[N];
    CString m_patterns[N];
    CString m_name;
    CString m_pattern;
    std::bitset<N> m_mask;
    CString m_extension;
};

// Makes a name safe as a file name (the file services' rule).
NODARA_EXPORT void SanitizeName(CString& name);

template <std::size_t N>
void CFileNameBuilderBase<N>::process() {
    m_name.Empty();
    m_pattern.Empty();
    std::size_t remaining = m_mask.count();
    for (std::size_t i = 0; i < N; ++i) {
        if (!m_mask.test(i))
            continue;
        m_name += m_values[i];
        m_pattern += m_patterns[i];
        if (--remaining > 0) {
            m_name += L'_';
            m_pattern += L'_';
        }
    }
    if (m_name.IsEmpty()) {
        m_name = L"X";
        m_pattern = L"X";
    }
    if (!m_extension.IsEmpty()) {
        m_name += m_extension;
        m_pattern += m_extension;
    }
    SanitizeName(m_name);
}

class NODARA_EXPORT CFileNameBuilder : public CFileNameBuilderBase<9> {
public:
    enum Part : unsigned int {
        PartBasename = 0,
        PartBench = 1,
        PartType = 2,
        PartSerial = 3,
        PartTimestamp = 4,
        PartCount = 5,
        PartBasetype = 6,
        PartResultname = 7,
        PartTeststeps = 8
    };

    CFileNameBuilder() = default;
    CFileNameBuilder(std::bitset<9> mask, CString const& extension, CString const& basename, CString const& bench,
                     CString const& basetype, CString const& type, CString const& serial, CString const& resultname,
                     CString const& teststeps, unsigned int count, unsigned int maxCount);

    void basename(CString const& value) { m_values[PartBasename] = value; }
    CString const& basename() const { return m_values[PartBasename]; }
    void bench(CString const& value) { m_values[PartBench] = value; }
    CString const& bench() const { return m_values[PartBench]; }
    void type(CString const& value) { m_values[PartType] = value; }
    CString const& type() const { return m_values[PartType]; }
    void serial(CString const& value) { m_values[PartSerial] = value; }
    CString const& serial() const { return m_values[PartSerial]; }
    void timestamp(CString const& value) { m_values[PartTimestamp] = value; }
    CString const& timestamp() const { return m_values[PartTimestamp]; }
    void basetype(CString const& value) { m_values[PartBasetype] = value; }
    CString const& basetype() const { return m_values[PartBasetype]; }
    void resultname(CString const& value) { m_values[PartResultname] = value; }
    CString const& resultname() const { return m_values[PartResultname]; }
    void teststeps(CString const& value) { m_values[PartTeststeps] = value; }
    CString const& teststeps() const { return m_values[PartTeststeps]; }

    unsigned int count() const { return m_count; }
    void count(unsigned int count) { m_count = count; }
    unsigned int max_count() const { return m_maxCount; }
    void max_count(unsigned int maxCount) { m_maxCount = maxCount; }

    // Advances the running number (when it is a selected part), wrapping to 1 past the maximum.
    unsigned int operator++();
    // Fills the running number (zero-padded to the maximum's width) and the insert time first.
    void process() override;

private:
    unsigned int m_count = 0;
    unsigned int m_maxCount = 0;
};

class NODARA_EXPORT CFileMachine {
public:
    // The folder is the project's default folder.
    CFileMachine();
    CFileMachine(CString const& folder, std::bitset<9> mask, CString const& extension, CString const& basename,
                 CString const& bench, CString const& basetype, CString const& type, CString const& serial,
                 CString const& resultname, CString const& teststeps, unsigned int count, unsigned int maxCount,
                 unsigned int maxTotalSize, unsigned int maxFileSize);

    // Names from the builder, inside the folder (relative to the project's folder when inside it).
    void build_name();
    // Next number, new names, old files cleaned up; returns the number.
    unsigned int operator++();
    // False when the bytes take the current file beyond the maximum file size: start the next.
    bool wrote(unsigned int bytes);
    void max_file_size(unsigned int bytes) { m_maxFileSize = bytes; }
    void serial(CString& serial) { m_builder.serial(serial); }
    CString const& name() const { return m_fullName; }
    CString const& pattern() const { return m_fullPattern; }
    CFileNameBuilder& builder() { return m_builder; }

private:
    bool handle_limits();

    CFileNameBuilder m_builder;
    CString m_folder;
    CString m_fullName;
    CString m_fullPattern;
    unsigned int m_maxTotalSize = 0;
    unsigned int m_written = 0;
    unsigned int m_maxFileSize = 0;
};

// "MassStorage" of the application sea; without it the root of the current folder.
NODARA_EXPORT CString GetLocalMassStoragePath();
// base (or the local mass-storage path), subfolder and the project's name, each ending in a
// separator.
NODARA_EXPORT CString GetProjectMassStoragePath(wchar_t const* subfolder, wchar_t const* base);

}  // namespace FileIO
