#pragma once
// The main chunk of one archived test ("Gtr "): the part every main chunk shares (version, type
// name, time, an opaque data block, the base tables) and the test's own fields (serial number,
// bench, line, base type, verdict, counter, kind of measurement, test properties). All other
// chunks of the test are nested in it.

#include "archive/QuinTabBaseStore.h"
#include "archive/StoreModule.h"

#include "platform/core/CString.h"

#include <cstdint>
#include <vector>
#include "archive/CairnelExport.h"

class CGtrChunkInfo;

class CAIRNEL_EXPORT CMainChunkStore : public CStoreModule {
    DECLARE_DYNAMIC(CMainChunkStore)
public:
    static constexpr uint32_t kWrittenVersion = 3;
    static constexpr uint32_t kTypeNameField = 40;

    explicit CMainChunkStore(char const* type = "Gtr ");
    ~CMainChunkStore() override;

    void Create(CString const& name, CModule* parent) override;
    void OnPopupDialog() override;
    int ReadChunk(CFile& file) override;
    int WriteChunk(CFile& file, int withSubchunks) override;
    void ResetContent() override;
    // Empties the nested chunk objects only: the own data stay.
    void ResetSubContent();

    virtual int ReadChunkData(CFile& file);
    // Where the last reading of the own data that went through ended in the file: the nested
    // chunks are looked for from there. 0 after ResetContent.
    uint64_t EigeneDatenGelesenBis() const { return m_ownDataReadEnd; }
    virtual int WriteChunkData(CFile& file);
    // On: the data are written in the version, layout and encoding they were read in, so that a
    // rewrite in place of a test of an older version keeps its length and stays readable.
    void FormBeibehalten(bool on) { m_keepForm = on; }
    // Completes a chunk written again in place: header and own data rewritten.
    virtual void EndChunk(CFile& file);
    virtual void FillMainDataContent(wchar_t const* typeName);
    virtual CString TeilName() const { return m_typeName; }

    CString ZeitText() const;
    void ZeitText(CString const& text);
    int64_t Zeitpunkt() const { return m_time; }
    void Zeitpunkt(int64_t time) { m_time = time; }

    void SetzeGeloescht();
    int IstGeloescht() const;
    void GeloeschtZurueck();
    // A curve of the end spectra, or a track or spectrogram array of the value monitor, has that
    // mode name.
    bool HatDatenFuerMode(int modeId, wchar_t const* modeName);

    uint32_t Version() const { return m_version; }
    bool UnicodeVersion() const { return m_version > 2; }
    unsigned AnsiCodepage() const { return m_ansiCodePage; }
    void SetAnsiCodepage(unsigned codePage) { m_ansiCodePage = codePage; }
    CQuinTabBaseStore* QuinTabStore() { return &m_baseTables; }
    uint32_t DataLength() const { return uint32_t(m_data.size()); }
    std::vector<uint8_t> const& DataBlock() const { return m_data; }

protected:
    // Grows the data block to exactly `size` bytes.
    void PufferAufblasen(uint32_t size);
    bool ReadOrFail(CFile& file, void* buffer, uint32_t count);
    // Code 3 with exceptions on, else 0.
    int ShortRead();

    CString m_typeName;
    int64_t m_time = 0;
    std::vector<uint8_t> m_data;
    uint32_t m_version = 0;
    unsigned m_ansiCodePage = 1252;
    CQuinTabBaseStore m_baseTables;
    // Decided by the 40-byte field alone, whatever the data block's texts say.
    bool m_deletedInFile = false;
    bool m_keepForm = false;
    // As read: whether the layout marker and version stood in front, and version 1's extra block.
    bool m_versionMarked = true;
    std::vector<uint8_t> m_versionOneBlock;
    uint64_t m_ownDataReadEnd = 0;

    // Sets the version and encoding of the next write; true when the read form is kept.
    bool WriteFormSetzen();
};

class CAIRNEL_EXPORT CGtrChunkStore : public CMainChunkStore {
    DECLARE_DYNCREATE(CGtrChunkStore)
public:
    static constexpr uint32_t kDataLayout = 2;

    CGtrChunkStore();

    void Create(CString const& name, CModule* parent) override;
    void OnPopupDialog() override;
    int ReadChunkData(CFile& file) override;
    int WriteChunkData(CFile& file) override;
    void FillMainDataContent(wchar_t const* typeName) override;
    CString TeilName() const override { return m_typeName; }

    void MessungDatenSetzen(int64_t time, CString const& type, CString const& baseType, CString const& bench,
                            CString const& serial);
    // Time, type name, serial number, base type, test bench, test line, verdict (with its text),
    // kind of measurement and test properties of a catalogue entry; nothing for none.
    void MessungDatenSetzen(CGtrChunkInfo const* entry);
    void SubChunksTauschen(CGtrChunkStore* other, CModuleList& saved);
    void SubChunksZurueck(CModuleList& saved);

    CString const& Typ() const { return m_typeName; }
    CString const& SerienNr() const { return m_serial; }
    void SetSerienNr(CString const& serial) { m_serial = serial; }
    CString const& Pruefstand() const { return m_bench; }
    CString const& Prueflinie() const { return m_line; }
    void SetPrueflinie(CString const& line) { m_line = line; }
    CString const& Basistyp() const { return m_baseType; }
    uint32_t Bewertung() const { return m_verdict; }
    void BewertungSetzen(uint32_t verdict);
    CString const& BewertungText() const { return m_verdictText; }
    uint32_t PruefZaehler() const { return m_counter; }
    void SetPruefZaehler(uint32_t counter) { m_counter = counter; }
    uint32_t MessungArt() const { return m_measurementKind; }
    void MessungArtSetzen(uint32_t kind) { m_measurementKind = kind; }
    uint32_t TestProperties() const { return m_testProperties; }
    void TestPropsSetzen(uint32_t flags) { m_testProperties = flags; }
    uint32_t DataLayout() const { return m_dataLayout; }

    static CString BewertungTextFuer(uint32_t verdict);

private:
    void ParseDataBlock();

    CString m_serial;
    CString m_bench;
    CString m_line;
    CString m_baseType;
    uint32_t m_verdict = 2;
    CString m_verdictText = L"-";
    uint32_t m_counter = 0;
    uint32_t m_measurementKind = 1;
    uint32_t m_testProperties = 0;
    uint32_t m_dataLayout = 0;
    bool m_hadBlock = false;
};
