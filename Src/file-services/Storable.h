#pragma once
// Base of records that store themselves in a binary file behind a format version: 4 bytes,
// unsigned, little-endian. Derived records append their own fields in their overrides and
// decide what a stored version means for them.

#include "platform/core/File.h"

#include <cstdint>
#include "file-services/ScrivelExport.h"

class SCRIVEL_EXPORT CStorable {
public:
    explicit CStorable(unsigned int version) : m_version(version) {}
    CStorable(const CStorable&) = default;
    CStorable& operator=(const CStorable&) = default;
    virtual ~CStorable() = default;

    unsigned int Version() const { return m_version; }

    // Writes the version at the file's position; false on a file error.
    virtual bool WriteToFile(CFile& file) const;
    // Reads the version from the file's position; false on a file error or when fewer than
    // 4 bytes are left.
    virtual bool ReadFromFile(CFile& file);

private:
    uint32_t m_version;
};
