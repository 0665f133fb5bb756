#include "file-services/Storable.h"

bool CStorable::WriteToFile(CFile& file) const
{
    const uint8_t bytes[4] = {static_cast<uint8_t>(m_version), static_cast<uint8_t>(m_version >> 8),
                              static_cast<uint8_t>(m_version >> 16), static_cast<uint8_t>(m_version >> 24)};
    try
    {
        file.Write(bytes, sizeof bytes);
        return true;
    }
    catch (CFileException* error)
    {
        error->Delete();
        return false;
    }
}

bool CStorable::ReadFromFile(CFile& file)
{
    uint8_t bytes[4];
    try
    {
        if (file.Read(bytes, sizeof bytes) < sizeof bytes)
        {
            TRACE(L"CStorable::ReadFromFile: Unable to read version\n");
            return false;
        }
    }
    catch (CFileException* error)
    {
        error->Delete();
        return false;
    }
    m_version = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    return true;
}
