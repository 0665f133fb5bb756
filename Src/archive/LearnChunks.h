#pragma once
// The two content chunks of a learn file: "QTSt" carries the id/name tables of the key elements
// in force when the file was written, "QLDC" the learned tables. Behind the header each writes a
// data version (0) and hands the file to the learn store connected to it, which writes or reads
// the payload. Reading stays within the chunk, whatever the payload's counts say.

#include "archive/StoreModule.h"

#include <cstdint>
#include "archive/CairnelExport.h"

class CQEvLearnStore;

// What both chunks share: the learn store, the data version and the frame around the payload.
class CAIRNEL_EXPORT CQLearnStoreChunk : public CStoreModule {
    DECLARE_DYNAMIC(CQLearnStoreChunk)
public:
    void Create(CString const& name, CModule* parent) override;
    int ReadChunk(CFile& file) override;
    int WriteChunk(CFile& file, int withSubchunks) override;

    void ConnectLearnStore(CQEvLearnStore* store) { m_learnStore = store; }
    uint32_t DataVersion() const { return m_dataVersion; }

protected:
    explicit CQLearnStoreChunk(char const* type) : CStoreModule(type) {}
    // The highest data version the reader takes.
    virtual uint32_t MaxVersion() const = 0;
    virtual void WritePayload(CQEvLearnStore& store, CFile& file) = 0;
    // False when the payload does not read whole.
    virtual bool ReadPayload(CQEvLearnStore& store, CFile& file) = 0;
    // The short information text.
    CString ChunkInfo() const;

private:
    uint32_t m_dataVersion = 0;
    CQEvLearnStore* m_learnStore = nullptr;
};

class CAIRNEL_EXPORT CQTableChunk : public CQLearnStoreChunk {
    DECLARE_DYNCREATE(CQTableChunk)
public:
    static uint32_t m_maxVersion;

    CQTableChunk();
    ~CQTableChunk() override;

    void OnPopupDialog() override;
    void ResetContent() override;

protected:
    uint32_t MaxVersion() const override { return m_maxVersion; }
    void WritePayload(CQEvLearnStore& store, CFile& file) override;
    bool ReadPayload(CQEvLearnStore& store, CFile& file) override;
};

class CAIRNEL_EXPORT CQLearnDataChunk : public CQLearnStoreChunk {
    DECLARE_DYNCREATE(CQLearnDataChunk)
public:
    static uint32_t m_maxVersion;

    CQLearnDataChunk();
    ~CQLearnDataChunk() override;

    CString const& InfoText() const override;

protected:
    uint32_t MaxVersion() const override { return m_maxVersion; }
    void WritePayload(CQEvLearnStore& store, CFile& file) override;
    bool ReadPayload(CQEvLearnStore& store, CFile& file) override;
};
