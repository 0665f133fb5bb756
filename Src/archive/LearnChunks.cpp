#include "archive/LearnChunks.h"

#include "archive/ChunkWindowFile.h"

#include "evaluation/QEvLearnStore.h"

#include "platform/core/ByteOrder.h"
#include "platform/core/MessageBox.h"

IMPLEMENT_DYNCREATE(CQTableChunk, CStoreModule)
IMPLEMENT_DYNCREATE(CQLearnDataChunk, CStoreModule)

uint32_t CQTableChunk::m_maxVersion = 0;
uint32_t CQLearnDataChunk::m_maxVersion = 0;

namespace {

CString LearnChunkInfo(CStoreModule const& chunk) {
    CString text;
    text.Format(L"%s Info:\nChunklänge: %lu, Start im File: %I64u\n\n", chunk.UserIfName().GetString(),
                (unsigned long)chunk.ChunkLength(), (unsigned long long)chunk.StartImFile());
    return text;
}

[[noreturn]] void LearnChunkNoStore(CStoreModule const* chunk) {
    CStorageException error(CStorageException::NoLearnStore, chunk);
    error.m_message = L"CQEvLearnStore not initialized";
    throw error;
}

void LearnChunkWriteVersion(CFile& file) {
    uint8_t bytes[4];
    platform::le::PutU32(bytes, 0);
    file.Write(bytes, 4);
}

}  // namespace

// ---- CQTableChunk ----

CQTableChunk::CQTableChunk() : CStoreModule("QTSt") { m_maxVersion = 0; }

CQTableChunk::~CQTableChunk() = default;

void CQTableChunk::Create(CString const& name, CModule* parent) { CStoreModule::Create(name, parent); }

void CQTableChunk::OnPopupDialog() { AfxMessageBox(LearnChunkInfo(*this), MB_ICONINFORMATION); }

void CQTableChunk::ResetContent() { CStoreModule::ResetContent(); }

int CQTableChunk::WriteChunk(CFile& file, int withSubchunks) {
    if (m_learnStore == nullptr)
        LearnChunkNoStore(this);
    m_startInFile = file.GetPosition();
    WriteChunkInfo(file);
    m_dataVersion = 0;
    LearnChunkWriteVersion(file);
    m_learnStore->WriteQuinterBaseTables(file);
    return withSubchunks ? WriteSubchunks(file) : 1;
}

int CQTableChunk::ReadChunk(CFile& file) {
    if (m_learnStore == nullptr)
        LearnChunkNoStore(this);
    if (!ReadChunkInfo(file))
        return 0;
    if (!ReadU32(file, m_dataVersion))
        return OwnDataShort(file);
    if (m_dataVersion > m_maxVersion)
        RaiseUnknownVersion();
    CChunkWindowFile window(file, OwnDataEnd());
    // Tables that do not read are no tables read: the caller learns of it.
    if (!m_learnStore->ReadQuinterBaseTables(window)) {
        MoveToEnd(file);
        return 0;
    }
    HabeDatenErhalten(true);
    AdvanceToSubchunk(file);
    return ReadSubchunks(file);
}

// ---- CQLearnDataChunk ----

CQLearnDataChunk::CQLearnDataChunk() : CStoreModule("QLDC") { m_maxVersion = 0; }

CQLearnDataChunk::~CQLearnDataChunk() = default;

void CQLearnDataChunk::Create(CString const& name, CModule* parent) { CStoreModule::Create(name, parent); }

CString const& CQLearnDataChunk::InfoText() const {
    static thread_local CString text;
    text = LearnChunkInfo(*this);
    return text;
}

int CQLearnDataChunk::WriteChunk(CFile& file, int withSubchunks) {
    if (m_learnStore == nullptr)
        LearnChunkNoStore(this);
    m_startInFile = file.GetPosition();
    WriteChunkInfo(file);
    m_dataVersion = 0;
    LearnChunkWriteVersion(file);
    m_learnStore->WriteLearnTables(file);
    return withSubchunks ? WriteSubchunks(file) : 1;
}

int CQLearnDataChunk::ReadChunk(CFile& file) {
    if (m_learnStore == nullptr)
        LearnChunkNoStore(this);
    if (!ReadChunkInfo(file))
        return 0;
    if (!ReadU32(file, m_dataVersion))
        return OwnDataShort(file);
    if (m_dataVersion > m_maxVersion)
        RaiseUnknownVersion();
    CChunkWindowFile window(file, OwnDataEnd());
    if (!m_learnStore->ReadAndTranslateLearnTables(window)) {
        MoveToEnd(file);
        return 0;
    }
    HabeDatenErhalten(true);
    AdvanceToSubchunk(file);
    return ReadSubchunks(file);
}
