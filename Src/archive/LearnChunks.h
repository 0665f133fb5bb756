#pragma once
// The two content chunks of a learn file: "QTSt" carries the id/name tables of the key elements
// in force when the file was written, "QLDC" the learned tables. Behind the header each writes a
// data version (0) and hands the file to the learn store connected to it, which writes or reads
// the payload. Reading stays within the chunk, whatever the payload's counts say.

#include "archive/StoreModule.h"

#include <cstdint>
#include "archive/CairnelExport.h"

class CQEvLearnStore;

class CAIRNEL_EXPORT CQTableChunk : public CStoreModule {
    DECLARE_DYNCREATE(CQTableChunk)
public:
    static uint32_t m_maxVersion;

    CQTableChunk();
    ~CQTableChunk() override;

    void Create(CString const& name, CModule* parent) override;
    void OnPopupDialog() override;
    int ReadChunk(CFile& file) override;
    int WriteChunk(CFile& file, int withSubchunks) override;
    void ResetContent() override;

    void ConnectLearnStore(CQEvLearnStore* store) { m_learnStore = store; }
    uint32_t DataVersion() const { return m_dataVersion; }

private:
    uint32_t m_dataVersion = 0;
    CQEvLearnStore* m_learnStore = nullptr;
};

class CAIRNEL_EXPORT CQLearnDataChunk : public CStoreModule {
    DECLARE_DYNCREATE(CQLearnDataChunk)
public:
    static uint32_t m_maxVersion;

    CQLearnDataChunk();
    ~CQLearnDataChunk() override;

    void Create(CString const& name, CModule* parent) override;
    CString const& InfoText() const override;
    int ReadChunk(CFile& file) override;
    int WriteChunk(CFile& file, int withSubchunks) override;

    void ConnectLearnStore(CQEvLearnStore* store) { m_learnStore = store; }
    uint32_t DataVersion() const { return m_dataVersion; }

private:
    uint32_t m_dataVersion = 0;
    CQEvLearnStore* m_learnStore = nullptr;
};
