/*
 * Saves and loads the version number through a 4-byte little-endian buffer, turning file
 * exceptions into false.
 */
#include "file-services/Storable.h"

#include "platform/core/ByteOrder.h"

bool CStorable::WriteToFile(CFile& file) const {
    uint8_t bytes[4];
    platform::le::PutU32(bytes, m_version);
    try {
        file.Write(bytes, sizeof bytes);
        return true;
    } catch (CFileException* error) {
        error->Delete();
        return false;
    }
}

bool CStorable::ReadFromFile(CFile& file) {
    uint8_t bytes[4];
    try {
        // A short read returns before m_version is assigned, so a failed load keeps the old
        // version.
        if (file.Read(bytes, sizeof bytes) < sizeof bytes) {
            TRACE(L"CStorable::ReadFromFile: Unable to read version\n");
            return false;
        }
    } catch (CFileException* error) {
        error->Delete();
        return false;
    }
    m_version = platform::le::GetU32(bytes);
    return true;
}
