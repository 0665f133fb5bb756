#pragma once
// The chunk framework of archive and learn files: the storage exception, the chunk object bases
// (classic chunks with a 16-byte header, Vyr chunks with a 20-byte header that are recognised and
// skipped), the tree of one file's chunk objects and the label record of the curve chunks.
// Chunk objects are modules; a chunk object finds its chunk by the magic, the hash of its module
// name. Chunk objects are used by one thread at a time.

#include "module-framework/Module.h"
#include "module-framework/ModuleTreeManager.h"

#include "platform/core/CString.h"
#include "platform/core/File.h"

#include <cstdint>
#include <vector>
#include "archive/CairnelExport.h"

// A format error of a chunk file.
class CAIRNEL_EXPORT CStorageException {
public:
    enum Code : int32_t {
        NotInitialized = 1,
        CannotOpen = 2,
        UnexpectedEnd = 3,
        FileError = 4,
        ShortSubchunk = 5,
        TypeMismatch = 6,
        UnknownVersion = 7,
        NoLearnStore = 8,
        OutdatedFormat = 9
    };

    CStorageException(int32_t code, class CStoreModuleBase const* origin);
    CStorageException(int32_t code, CString const& origin);

    int32_t m_code;
    CString m_message;
    CString m_origin;
};

// The label record that curve chunks pass to their label readers and writers.
struct CAIRNEL_EXPORT CStoreLabel {
    int32_t dataType = 0;
    int32_t count = 0;
    // Buffers of 255 characters each, read into or written from.
    wchar_t* mode = nullptr;
    wchar_t* channel = nullptr;
    wchar_t* instrument = nullptr;
    wchar_t* location = nullptr;
    wchar_t* parameter = nullptr;
    wchar_t* sensor = nullptr;

    // Location before instrument, as the callers pass them.
    void Set(int32_t type, int32_t number, wchar_t* modeName, wchar_t* channelName, wchar_t* locationName,
             wchar_t* instrumentName, wchar_t* parameterName, wchar_t* sensorName);
};

class CAIRNEL_EXPORT CStoreModuleBase : public CModule {
    DECLARE_DYNAMIC(CStoreModuleBase)
public:
    // Counted texts above this many bytes are refused.
    static constexpr uint32_t kMaxTextBytes = 0x3FFF;
    // A sound header's magic is above this value.
    static constexpr uint32_t kMinMagic = 384;

    CStoreModuleBase();
    ~CStoreModuleBase() override;

    void OnPopupDialog() override;

    static bool IsClassicChunk(CFile& file, char const* type);
    // IsClassicChunk on the 16 bytes of a header held in memory.
    static bool IsClassicHeader(uint8_t const* header, char const* type);
    static bool IsSonvaraChunk(CFile& file, char const* type, char const* subtype);
    // True when each of the four bytes is a space, '-', '.', '/', a digit or a letter.
    static bool IsReadableType(uint32_t type);
    static uint32_t TypeFromText(char const* fourChars);
    static CString TypeText(uint32_t type);

    static void TextSchreiben(wchar_t const* text, CFile& file, unsigned minChars);
    unsigned TextLesen(CString& text, CFile& file, unsigned codePage);
    unsigned TextLesen(wchar_t* text, CFile& file, unsigned maxChars, unsigned codePage);
    unsigned TextLesenXp(wchar_t*& buffer, CFile& file, unsigned& capacity);

    uint64_t StartImFile() const { return m_startInFile; }
    bool InUse() const { return m_inUse; }
    void SetInUse(bool inUse) { m_inUse = inUse; }

    // The byte count a counted text of `text` takes behind its count, padding included.
    static uint32_t CountedTextBytes(wchar_t const* text, unsigned minChars);

    // A counted text that must be there: false when its count or its bytes are missing or lie
    // beyond the chunk being read.
    bool TextLesenGanz(CString& text, CFile& file, unsigned codePage);

protected:
    // Reads a counted text's bytes into the read buffer; false when none could be read.
    bool ReadCountedBytes(CFile& file, uint32_t& count);
    // How many bytes a text may take from the position on.
    virtual uint64_t TextBytesLimit(CFile&) const { return UINT64_MAX; }
    // Decodes bytes with a code page (65001 UTF-8, else the ANSI page, Windows-1252 here).
    static CString DecodeText(char const* bytes, size_t count, unsigned codePage);

    uint64_t m_startInFile = 0;
    bool m_inUse = true;
    std::vector<char> m_readBuffer;
};

class CAIRNEL_EXPORT CStoreModule : public CStoreModuleBase {
    DECLARE_DYNAMIC(CStoreModule)
public:
    static constexpr uint32_t kHeaderSize = 16;

    explicit CStoreModule(char const* type = "    ");

    void Create(CString const& name, CModule* parent) override;
    CString const& InfoText() const override;

    virtual int ReadChunk(CFile& file);
    virtual int WriteChunk(CFile& file, int withSubchunks);
    virtual void ResetContent();
    void EndChunk(CFile& file);
    // The information text as the last InfoText or EndChunk left it.
    CString const& InfoTextStand() const;

    bool CheckAcceptChunk(CFile& file);
    int CanProcess(unsigned long magic) const { return magic == m_magic ? 1 : 0; }
    bool SkipChunk(CFile& file);
    void AdvanceToSubchunk(CFile& file);
    void MoveToEnd(CFile& file);
    int DataToStore() const;
    void ExceptionsWerfen(bool on);
    bool ExceptionsWerfen() const { return m_throwExceptions; }

    static unsigned long TextToMagic(char const* utf8);
    // The module as a store module, or null: dynamic_cast, but through the class chain for the
    // modules that are store modules (the walks over sub-modules cast every one of them, and
    // dynamic_cast compares type names across the libraries).
    static CStoreModule* From(CModule* module);
    static CStoreModule const* From(CModule const* module) { return From(const_cast<CModule*>(module)); }

    uint32_t ChunkLength() const { return m_chunkLength; }
    uint32_t SubchunkOffset() const { return m_subchunkOffset; }
    bool HasSubchunk() const { return m_subchunkOffset != 0; }
    unsigned long Magic() const { return m_magic; }
    void SetMagic(unsigned long magic) { m_magic = uint32_t(magic); }
    uint32_t DType() const { return m_type; }
    uint32_t ExpectedType() const { return m_expectedType; }
    void InitDType(char const* type);
    bool DatenErhalten() const { return m_dataReceived; }
    bool HasData() const { return m_dataReceived; }
    bool& DatenErhaltenIntern() { return m_dataReceived; }
    // End of this chunk in the file, as its header says.
    uint64_t ChunkEnd() const { return m_startInFile + m_chunkLength; }

    // The archive encoding: the code page of archive texts. Kept per thread, so that two threads
    // reading archives of different ages each decode with their own archive's encoding.
    static unsigned& CodePage();
    static unsigned AnsiZuWideChar(char const* text, wchar_t* buffer, unsigned size);
    static void AnsiZuWideChar(char const* text, CString& out);

protected:
    bool ReadChunkInfo(CFile& file);
    void WriteChunkInfo(CFile& file);
    virtual int ReadSubchunks(CFile& file);
    virtual int ScanSubModules(CFile& file, CModuleList& list, int* found);
    int WriteSubchunks(CFile& file);
    enum class ChunkHeader {
        End,
        Refused,
        Found
    };
    // Whether this chunk ends at the position, holds a chunk no module may take there, or a
    // chunk of `magic` that fits within it.
    ChunkHeader CheckChunkHeader(CFile& file, uint32_t& magic);
    void HabeDatenErhalten(bool received);
    CStoreModule* MainChunkStore() const;
    // Reads exactly `count` bytes of this chunk's own data; false when the file or the chunk
    // ends first (the position is then undefined within the chunk).
    bool ReadOwn(CFile& file, void* buffer, uint32_t count);
    bool ReadU32(CFile& file, uint32_t& value);
    // Bytes left between the position and this chunk's end.
    uint64_t BytesLeft(CFile& file) const;
    uint64_t TextBytesLimit(CFile& file) const override { return BytesLeft(file); }
    [[noreturn]] void Raise(int32_t code, CString const& message) const;
    // Code 7 "Unbekannte Daten-Version", whatever the throw switch says.
    [[noreturn]] void RaiseUnknownVersion() const {
        Raise(CStorageException::UnknownVersion, L"Unbekannte Daten-Version");
    }
    // Where this chunk's own data ends: at its nested chunks, else at its end.
    uint64_t OwnDataEnd() const;
    // A read that the data cut short: to the chunk's end, code 3 with the throw switch on, else 0.
    int OwnDataShort(CFile& file);

    uint32_t m_chunkLength = 0;
    uint32_t m_subchunkOffset = 0;
    uint32_t m_magic = 0;
    uint32_t m_type = 0;
    uint32_t m_expectedType = 0;
    bool m_dataReceived = false;
    bool m_readThisPass = false;
    bool m_throwExceptions = false;
    // End of the enclosing chunk while this one is read (the file's end for a top chunk).
    uint64_t m_readLimit = UINT64_MAX;
    mutable CString m_chunkInfoText;
    // EndChunk's text is formed when asked for, from the length and start it ended with.
    mutable bool m_endTextDue = false;
    uint32_t m_endLength = 0;
    uint64_t m_endStart = 0;
};

class CAIRNEL_EXPORT CStoreVyrModule : public CStoreModuleBase {
    DECLARE_DYNCREATE(CStoreVyrModule)
public:
    static constexpr uint32_t kHeaderSize = 20;

    explicit CStoreVyrModule(char const* type = "    ");

    void Create(CString const& name, CModule* parent) override;
    CString const& InfoText() const override;

    bool TestForVyrChunk(CFile& file);
    bool SkipThisChunk(CFile& file);

    uint32_t DType() const { return m_type; }
    uint32_t ChunkSubtype() const { return m_subtype; }
    void SetSubtype(char const* subtype);
    uint32_t StoreVersion() const { return m_storeVersion; }
    void SetStoreVersion(unsigned version) { m_storeVersion = version; }
    uint32_t SubchunkStart() const { return m_subchunkStart; }
    uint32_t ChunkLength() const { return m_chunkLength; }

    // Reads a sound Vyr header at the position without moving; false when none stands there.
    static bool PeekVyrHeader(CFile& file, uint32_t* fields);
    // PeekVyrHeader on the 20 bytes of a header held in memory.
    static bool IsVyrHeader(uint8_t const* header, uint32_t* fields);

protected:
    CStoreVyrModule* UntermodulErzeugen(wchar_t const* className, wchar_t const* name, wchar_t const* displayName,
                                        wchar_t const* displayName2, int icon);

    uint32_t m_type = 0;
    uint32_t m_subtype = 0;
    uint32_t m_storeVersion = 0;
    uint32_t m_subchunkStart = 0;
    uint32_t m_chunkLength = 0;
    uint32_t m_expectedType = 0;
    uint32_t m_expectedSubtype = 0;
};

// The tree of one file's chunk objects; the root is the top chunk object.
class CAIRNEL_EXPORT CStoreModuleTree : public CModuleTreeManager {
public:
    CStoreModuleTree() = default;
    ~CStoreModuleTree() override;

    // Takes the root chunk object (owned from then on).
    void SetTopStoreModule(CStoreModule* root);
    CStoreModule* TopStoreModule();
    void WriteChunk(CFile& file);
    void EndChunk(CFile& file);
    int ResetContent(CStoreModule* from = nullptr);
    CStoreModule* FindMagicModule(unsigned long magic, CStoreModule* from = nullptr);
    CStoreModule* FindModuleByClass(CString className);
    CStoreModule* FindModule(CString name);
};
