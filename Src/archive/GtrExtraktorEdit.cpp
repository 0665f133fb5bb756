// Editing an archive in place: delete marks, compaction, main data and comments rewritten where
// they stand, tests taken over from another reader, the archive file deleted.

#include "archive/GtrExtraktor.h"
#include "archive/GtrReportStore.h"

#include "archive/GtrInfoStore.h"
#include "archive/MainChunkStore.h"

#include "Bellcove/PrWin.h"

#include "platform/core/ByteOrder.h"

#include <algorithm>
#include <vector>

namespace {

// A file that keeps nothing: it only follows where a writer puts its bytes, so the length of a
// rewrite is known before the real file is touched.
class ExtraktorSizingFile : public CFile {
public:
    explicit ExtraktorSizingFile(uint64_t start) : m_position(start), m_end(start) {}

    UINT Read(void*, UINT) override { return 0; }
    void Write(const void*, UINT count) override {
        m_position += count;
        m_end = std::max(m_end, m_position);
    }
    ULONGLONG Seek(LONGLONG offset, UINT from) override {
        if (from == CFile::begin)
            m_position = uint64_t(offset);
        else if (from == CFile::current)
            m_position = uint64_t(LONGLONG(m_position) + offset);
        else
            m_position = uint64_t(LONGLONG(m_end) + offset);
        return m_position;
    }
    ULONGLONG GetLength() const override { return m_end; }
    ULONGLONG GetPosition() const override { return m_position; }
    void Flush() override {}
    void Close() override {}
    void Abort() override {}

    uint64_t End() const { return m_end; }

private:
    uint64_t m_position;
    uint64_t m_end;
};

void ExtraktorRefused(CString const& what, CString const& path) {
    PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                  L"%s: the new data do not fit in place in archive %s; nothing written.\n", what.GetString(),
                  path.GetString());
}

// Copies `length` bytes from `from` down to `to` (to < from) through the buffer.
void ExtraktorCopyDown(CFile& file, uint64_t from, uint64_t to, uint64_t length, std::vector<uint8_t>& buffer) {
    constexpr uint64_t kStep = 1 << 20;
    if (buffer.size() < std::min(length, kStep))
        buffer.resize(size_t(std::min(length, kStep)));
    while (length > 0) {
        const UINT step = UINT(std::min<uint64_t>(length, buffer.size()));
        file.Seek(LONGLONG(from), CFile::begin);
        const UINT got = file.Read(buffer.data(), step);
        file.Seek(LONGLONG(to), CFile::begin);
        file.Write(buffer.data(), got);
        if (got < step)
            return;
        from += got;
        to += got;
        length -= got;
    }
}

// Keeps the main chunk writing in the form it was read in while an edit in place runs.
class ExtraktorKeptForm {
public:
    explicit ExtraktorKeptForm(CMainChunkStore* main) : m_main(main) { m_main->FormBeibehalten(true); }
    ~ExtraktorKeptForm() { m_main->FormBeibehalten(false); }
    ExtraktorKeptForm(ExtraktorKeptForm const&) = delete;
    ExtraktorKeptForm& operator=(ExtraktorKeptForm const&) = delete;

private:
    CMainChunkStore* m_main;
};

}  // namespace

template <typename Writer>
uint64_t CGtrExtraktor::WrittenEnd(uint64_t start, Writer&& write) {
    ExtraktorSizingFile sizing(start);
    write(sizing);
    return sizing.End();
}

bool CGtrExtraktor::DatenChunkSchreiben(CStoreModule* store) {
    if (!m_open || store == nullptr)
        return false;
    const uint64_t start = store->StartImFile();
    const uint32_t oldLength = store->ChunkLength();
    // A rewrite of another length would cut into the next chunk or leave a gap before it.
    const uint64_t end = WrittenEnd(start, [store](CFile& file) {
        store->WriteChunk(file, 1);
        store->CStoreModule::EndChunk(file);
    });
    if (end - start != oldLength) {
        // The objects take their chunk from the file again, with the lengths the sizing pass set.
        m_file.Seek(LONGLONG(start), CFile::begin);
        store->ReadChunk(m_file);
        ExtraktorRefused(L"CGtrExtraktor::DatenChunkSchreiben", m_path);
        return false;
    }
    m_file.Seek(LONGLONG(start), CFile::begin);
    store->WriteChunk(m_file, 1);
    store->CStoreModule::EndChunk(m_file);
    return true;
}

bool CGtrExtraktor::DatenChunkSchreibenInFile(CString path, CStoreModule* store) {
    if (!ArchivOeffnenLS(path, false))
        return false;
    return DatenChunkSchreiben(store);
}

bool CGtrExtraktor::ReadMainCommonPart(uint64_t position) {
    m_file.Seek(LONGLONG(position), CFile::begin);
    if (!CStoreModuleBase::IsClassicChunk(m_file, "Gtr "))
        return false;
    // A test of a newer version is no test to edit; it stays as it stands.
    try {
        return m_main->CMainChunkStore::ReadChunkData(m_file) != 0;
    } catch (CStorageException const&) {
        return false;
    }
}

uint64_t CGtrExtraktor::ForeignUnitLength(uint64_t position) {
    m_file.Seek(LONGLONG(position), CFile::begin);
    const uint64_t fileLength = m_file.GetLength();
    uint32_t fields[5];
    uint64_t length = 0;
    if (CStoreVyrModule::PeekVyrHeader(m_file, fields)) {
        length = fields[4];
        if (position == 0 && fields[0] == CStoreModuleBase::TypeFromText("PInf") &&
            fields[1] == CStoreModuleBase::TypeFromText("LIST"))
            length += CStoreVyrModule::kHeaderSize;
    } else if (CStoreModuleBase::IsClassicChunk(m_file, nullptr)) {
        uint8_t bytes[4];
        m_file.Read(bytes, 4);
        length = platform::le::GetU32(bytes);
    }
    return position + length <= fileLength ? length : 0;
}

bool CGtrExtraktor::ChunkLoeschen(CGtrChunkInfo* entry, int compact) {
    CObList one;
    one.AddTail(entry);
    return ChunksLoeschen(&one, compact);
}

bool CGtrExtraktor::ChunksLoeschen(CObList* entries, int compact) {
    if (entries == nullptr || !HaveTree(false) || !ArchivOeffnenLS(m_path, false))
        return false;
    const CString path = m_path;
    m_main->ExceptionsWerfen(m_throwExceptions);
    bool result = true;
    for (POSITION pos = entries->GetHeadPosition(); pos && result;) {
        auto* entry = static_cast<CGtrChunkInfo*>(entries->GetNext(pos));
        if (!ReadMainCommonPart(entry->m_startInFile)) {
            result = false;
            break;
        }
        // Only the common part is written again, in its own form: its 40-byte type field keeps
        // its length, and so does the rest.
        const uint64_t dataStart = entry->m_startInFile + CStoreModule::kHeaderSize;
        const uint64_t commonEnd = m_file.GetPosition();
        ExtraktorKeptForm kept(m_main);
        m_main->SetzeGeloescht();
        if (WrittenEnd(dataStart, [this](CFile& file) { m_main->CMainChunkStore::WriteChunkData(file); }) !=
            commonEnd) {
            ExtraktorRefused(L"CGtrExtraktor::ChunksLoeschen", path);
            result = false;
            break;
        }
        m_file.Seek(LONGLONG(dataStart), CFile::begin);
        m_main->CMainChunkStore::WriteChunkData(m_file);
    }
    if (result && compact)
        ChunksAufraeumen();
    ArchivSchliessen();
    m_path = path;
    return result;
}

void CGtrExtraktor::ChunksAufraeumen() {
    const bool wasOpen = m_open;
    const CString path = m_path;
    if (!HaveTree(false) || (!m_open && !ArchivOeffnenLS(m_path, false)))
        return;
    auto done = [&] {
        if (!wasOpen) {
            ArchivSchliessen();
            m_path = path;
        }
    };
    m_main->ExceptionsWerfen(m_throwExceptions);
    const uint64_t fileLength = m_file.GetLength();
    // Walks the file unit by unit: main chunks, foreign chunks (kept), and the first place that
    // is neither, from where on everything is kept as it stands.
    uint64_t position = 0;
    bool found = false;
    while (position < fileLength) {
        if (ReadMainCommonPart(position)) {
            if (m_main->IstGeloescht()) {
                found = true;
                break;
            }
            position = m_main->ChunkEnd();
            continue;
        }
        const uint64_t length = ForeignUnitLength(position);
        if (length == 0)
            break;
        position += length;
    }
    if (!found) {
        done();
        return;
    }
    uint64_t write = position;
    std::vector<uint8_t> buffer;
    while (position < fileLength) {
        uint64_t length = 0;
        if (ReadMainCommonPart(position)) {
            length = m_main->ChunkLength();
            if (m_main->IstGeloescht()) {
                position += length;
                continue;
            }
        } else {
            length = ForeignUnitLength(position);
        }
        // A chunk cut off by the file's end or damaged bytes: the rest is kept as it stands.
        if (length == 0 || position + length > fileLength)
            length = fileLength - position;
        ExtraktorCopyDown(m_file, position, write, length, buffer);
        write += length;
        position += length;
    }
    m_file.SetLength(write);
    done();
}

int CGtrExtraktor::ChunksExhumieren() {
    const bool wasOpen = m_open;
    const CString path = m_path;
    if (!HaveTree(false) || (!m_open && !ArchivOeffnenLS(m_path, false)))
        return -1;
    m_main->ExceptionsWerfen(m_throwExceptions);
    int count = 0;
    uint64_t position = m_file.GetPosition();
    while (ReadMainCommonPart(position)) {
        if (m_main->IstGeloescht())
            ++count;
        position = m_main->ChunkEnd();
    }
    if (!wasOpen) {
        ArchivSchliessen();
        m_path = path;
    }
    return count;
}

bool CGtrExtraktor::ChunkEigenschaftenManipulieren(CGtrChunkInfo const* entry) {
    if (entry == nullptr || !HaveTree(false) || !ArchivOeffnenLS(m_path, false))
        return false;
    const CString path = m_path;
    auto close = [&](bool result) {
        ArchivSchliessen();
        m_path = path;
        return result;
    };
    m_file.Seek(LONGLONG(entry->m_startInFile), CFile::begin);
    m_main->ExceptionsWerfen(m_throwExceptions);
    if (!m_main->ReadChunkData(m_file))
        return close(false);
    m_main->MessungDatenSetzen(entry);
    // The main data must end before the nested chunks (or the chunk's end) it stands in front of.
    const uint64_t dataStart = entry->m_startInFile + CStoreModule::kHeaderSize;
    const uint64_t limit =
        entry->m_startInFile + (m_main->HasSubchunk() ? m_main->SubchunkOffset() : m_main->ChunkLength());
    ExtraktorKeptForm kept(m_main);
    if (WrittenEnd(dataStart, [this](CFile& file) { m_main->WriteChunkData(file); }) > limit) {
        ExtraktorRefused(L"CGtrExtraktor::ChunkEigenschaftenManipulieren", path);
        return close(false);
    }
    m_file.Seek(LONGLONG(dataStart), CFile::begin);
    m_main->WriteChunkData(m_file);
    return close(true);
}

bool CGtrExtraktor::ChunkDatenUebernehmen(CGtrChunkInfo* entry, CGtrExtraktor* source, int) {
    if (entry == nullptr || source == nullptr || source->m_main == nullptr || !HaveTree(false))
        return false;
    KurvendatenSollenGelesenWerden(true, false);
    if (!ChunkExtrahieren(entry))
        return false;
    {
        ExtraktorKeptForm kept(m_main);
        m_main->SetzeGeloescht();
        m_file.Seek(LONGLONG(entry->m_startInFile + CStoreModule::kHeaderSize), CFile::begin);
        m_main->CMainChunkStore::WriteChunkData(m_file);
    }
    m_main->GeloeschtZurueck();
    m_main->BewertungSetzen(source->m_main->Bewertung());
    entry->m_verdict = int32_t(m_main->Bewertung());
    // The defect reports are merged, not swapped: the other test's reports join this one's.
    if (m_defectReport != nullptr && source->m_defectReport != nullptr)
        m_defectReport->BerichteManipulieren(source->m_defectReport);
    CModuleList saved(true);
    m_main->SubChunksTauschen(source->m_main, saved);
    entry->m_startInFile = m_file.SeekToEnd();
    m_main->WriteChunk(m_file, 1);
    m_main->EndChunk(m_file);
    m_main->SubChunksZurueck(saved);
    return true;
}

bool CGtrExtraktor::MessKommentarAendernInDatei(CString const& path, CGtrChunkInfo* entry, CString const& comment) {
    if (m_info == nullptr || !ArchivOeffnenLS(path, false))
        return false;
    auto close = [&](bool result) {
        ArchivSchliessen();
        m_path = path;
        return result;
    };
    KurvendatenSollenGelesenWerden(false, false);
    if (!ChunkExtrahieren(entry))
        return close(false);
    const CString name = m_info->KommentarName();
    if (name.IsEmpty() || !m_info->ZusatzInfoAendern(name, comment, true))
        return close(false);
    return close(DatenChunkSchreiben(m_info));
}

bool CGtrExtraktor::ArchivLoeschen() {
    const CString path = m_path;
    ArchivSchliessen();
    m_path = path;
    CFileStatus status;
    if (path.IsEmpty() || !CFile::GetStatus(path, status))
        return false;
    try {
        CFile::Remove(path);
    } catch (CFileException* error) {
        error->Delete();
        return false;
    }
    return true;
}
