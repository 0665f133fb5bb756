// Appending a test to an archive that is open for editing.

#include "archive/GtrExtraktor.h"

#include "Bellcove/PrWin.h"

#include "platform/core/Exception.h"

bool CGtrExtraktor::MessungAnhaengen(CStoreModule* store) {
    m_appendedAt = 0;
    if (!m_open || store == nullptr)
        return false;
    // Earlier tests stay: the new one goes behind the last chunk that ends within the file,
    // also behind the tests that the resynchronising search finds past damage.
    const uint64_t fileLength = m_file.GetLength();
    uint64_t end = 0;
    try {
        for (uint64_t at = 0; at < fileLength;) {
            const uint64_t length = ForeignUnitLength(at);
            if (length >= CStoreModule::kHeaderSize) {
                at += length;
                end = at;
                continue;
            }
            // The next main chunk's pair lies at least 8 bytes behind its header's start.
            m_file.Seek(LONGLONG(at + 9), CFile::begin);
            if (at + 9 >= fileLength || !SeekNextChunk(kMainMagic, kMainType, m_file))
                break;
            at = m_file.GetPosition();
        }
    } catch (CException* failure) {
        failure->Delete();
        return false;
    }
    if (end < fileLength)
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"Archive '%s': %u damaged bytes at its end are replaced by the new test.\n", m_path,
                      unsigned(fileLength - end));
    // The test's many small fields and header patches go out in few large writes; on every way
    // out what was gathered is written, as the writes without the buffer would have been.
    struct Gathering {
        CArchiveReadFile& file;
        explicit Gathering(CArchiveReadFile& f) : file(f) { file.BufferWrites(true); }
        ~Gathering() {
            try {
                file.BufferWrites(false);
            } catch (CException* failure) {
                failure->Delete();
            }
        }
    };
    try {
        m_file.Seek(LONGLONG(end), CFile::begin);
        m_appendedAt = end;
        int written = 0;
        {
            Gathering gathering(m_file);
            written = store->WriteChunk(m_file, 1);
            store->CStoreModule::EndChunk(m_file);
            m_file.BufferWrites(false);
        }
        const uint64_t newEnd = m_file.GetPosition();
        if (newEnd < fileLength)
            m_file.SetLength(newEnd);
        m_file.Flush();
        return written != 0;
    } catch (CException* failure) {
        failure->Delete();
        return false;
    }
}

bool CGtrExtraktor::MessungZuruecknehmen() {
    if (!m_open || m_appendedAt == 0)
        return false;
    try {
        m_file.SetLength(m_appendedAt);
        m_file.Flush();
    } catch (CException* failure) {
        // The earlier tests stay all the same, with the empty one behind them.
        failure->Delete();
    }
    m_appendedAt = 0;
    return true;
}
