/*
 * Wraps the learn store's payload in archive chunks: a chunk header, a four-byte data version,
 * then bytes that the connected CQEvLearnStore writes or reads itself. The base class does the
 * framing and the error handling, while the two derived classes pick the matching store routine
 * and supply the version limit. A store has to be connected before either chunk is read or
 * written; without one, both operations throw a CStorageException before touching the file.
 */
#include "archive/LearnChunks.h"

#include "archive/ChunkWindowFile.h"

#include "evaluation/QEvLearnStore.h"

#include "platform/core/ByteOrder.h"
#include "platform/core/MessageBox.h"

IMPLEMENT_DYNAMIC(CQLearnStoreChunk, CStoreModule)
IMPLEMENT_DYNCREATE(CQTableChunk, CQLearnStoreChunk)
IMPLEMENT_DYNCREATE(CQLearnDataChunk, CQLearnStoreChunk)

uint32_t CQTableChunk::m_maxVersion = 0;
// Shared by all instances of the class and set back to 0 by each construction.
uint32_t CQLearnDataChunk::m_maxVersion = 0;

namespace {

[[noreturn]] void LearnChunkNoStore(CStoreModule const* chunk) {
    CStorageException error(CStorageException::NoLearnStore, chunk);
    error.m_message = L"CQEvLearnStore not initialized";
    throw error;
}

}  // namespace

// ---- CQLearnStoreChunk ----

void CQLearnStoreChunk::Create(CString const& name, CModule* parent) { CStoreModule::Create(name, parent); }

CString CQLearnStoreChunk::ChunkInfo() const {
    CString text;
    text.Format(L"%s Info:\nChunklänge: %lu, Start im File: %I64u\n\n", UserIfName().GetString(),
                (unsigned long)ChunkLength(), (unsigned long long)StartImFile());
    return text;
}

int CQLearnStoreChunk::WriteChunk(CFile& file, int withSubchunks) {
    if (m_learnStore == nullptr)
        LearnChunkNoStore(this);
    m_startInFile = file.GetPosition();
    WriteChunkInfo(file);
    // Writing resets the version, so a chunk that was read earlier still goes out as four zero
    // bytes.
    m_dataVersion = 0;
    uint8_t version[4];
    platform::le::PutU32(version, m_dataVersion);
    file.Write(version, 4);
    WritePayload(*m_learnStore, file);
    return withSubchunks ? WriteSubchunks(file) : 1;
}

int CQLearnStoreChunk::ReadChunk(CFile& file) {
    if (m_learnStore == nullptr)
        LearnChunkNoStore(this);
    if (!ReadChunkInfo(file))
        return 0;
    if (!ReadU32(file, m_dataVersion))
        return OwnDataShort(file);
    // With a limit of 0, version 0 passes and version 1 is refused before the store sees the
    // payload.
    if (m_dataVersion > MaxVersion())
        RaiseUnknownVersion();
    CChunkWindowFile window(file, OwnDataEnd());
    // A payload that does not read is no chunk read: the caller learns of it.
    if (!ReadPayload(*m_learnStore, window)) {
        // Moves past the rest of the chunk so that a half-read payload does not leave the file
        // position in its middle; subchunks are not read.
        MoveToEnd(file);
        return 0;
    }
    HabeDatenErhalten(true);
    AdvanceToSubchunk(file);
    return ReadSubchunks(file);
}

// ---- CQTableChunk ----

CQTableChunk::CQTableChunk() : CQLearnStoreChunk("QTSt") { m_maxVersion = 0; }

CQTableChunk::~CQTableChunk() = default;

void CQTableChunk::OnPopupDialog() { AfxMessageBox(ChunkInfo(), MB_ICONINFORMATION); }

void CQTableChunk::ResetContent() { CStoreModule::ResetContent(); }

void CQTableChunk::WritePayload(CQEvLearnStore& store, CFile& file) { store.WriteQuinterBaseTables(file); }

bool CQTableChunk::ReadPayload(CQEvLearnStore& store, CFile& file) { return store.ReadQuinterBaseTables(file); }

// ---- CQLearnDataChunk ----

CQLearnDataChunk::CQLearnDataChunk() : CQLearnStoreChunk("QLDC") { m_maxVersion = 0; }

CQLearnDataChunk::~CQLearnDataChunk() = default;

CString const& CQLearnDataChunk::InfoText() const {
    // The function returns a reference, so the text must outlive the call. The next call on the
    // same thread, for whichever chunk, overwrites it.
    static thread_local CString text;
    text = ChunkInfo();
    return text;
}

// A file error inside the block is the store's to report; the chunk is completed all the same.
void CQLearnDataChunk::WritePayload(CQEvLearnStore& store, CFile& file) { store.WriteLearnTables(file); }

bool CQLearnDataChunk::ReadPayload(CQEvLearnStore& store, CFile& file) {
    return store.ReadAndTranslateLearnTables(file);
}
