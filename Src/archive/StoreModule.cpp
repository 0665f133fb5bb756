#include "archive/StoreModule.h"

#include "archive/CairnelStrings.h"

#include "Bellcove/PrWin.h"
#include "module-framework/ModuleMaker.h"

#include "platform/core/ByteOrder.h"
#include "platform/core/CodePage.h"
#include "platform/core/MessageBox.h"

#include <algorithm>
#include <optional>
#include <cstring>
#include <stdexcept>
#include <string>

IMPLEMENT_DYNAMIC(CStoreModuleBase, CModule)
IMPLEMENT_DYNAMIC(CStoreModule, CStoreModuleBase)
IMPLEMENT_DYNCREATE(CStoreVyrModule, CStoreModuleBase)

namespace {

constexpr int kStoreIconBare = 12;
constexpr int kStoreIconRead = 54;
constexpr int kStoreIconReset = 39;
constexpr int kStoreIconBad = 86;
constexpr int kVyrIconDefault = 53;
constexpr unsigned kPaddingPiece = 60;

CString StoreModuleOrigin(CStoreModuleBase const* module) {
    CString origin(module->GetRuntimeClass()->m_lpszClassName);
    CString tail;
    tail.Format(L" %s '%s'", module->Name(), module->UserIfName());
    return origin + tail;
}

CString StoreModuleFileErrorText(CFileException* error) {
    wchar_t text[256] = {};
    error->GetErrorMessage(text, 256);
    return CString(text);
}

// Reads up to `size` bytes at the position and moves back by what was read.
size_t StoreModulePeek(CFile& file, uint8_t* bytes, size_t size) {
    const UINT got = file.Read(bytes, UINT(size));
    if (got > 0)
        file.Seek(-LONGLONG(got), CFile::current);
    return got;
}

}  // namespace

// ---- CStorageException ----

CStorageException::CStorageException(int32_t code, CStoreModuleBase const* origin)
    : m_code(code), m_origin(origin ? StoreModuleOrigin(origin) : CString()) {}

CStorageException::CStorageException(int32_t code, CString const& origin) : m_code(code), m_origin(origin) {}

void CStoreLabel::Set(int32_t type, int32_t number, wchar_t* modeName, wchar_t* channelName, wchar_t* locationName,
                      wchar_t* instrumentName, wchar_t* parameterName, wchar_t* sensorName) {
    dataType = type;
    count = number;
    mode = modeName;
    channel = channelName;
    location = locationName;
    instrument = instrumentName;
    parameter = parameterName;
    sensor = sensorName;
}

// ---- CStoreModuleBase ----

CStoreModuleBase::CStoreModuleBase() : CModule(CString(), kStoreIconBare) { m_readBuffer.reserve(256); }

CStoreModuleBase::~CStoreModuleBase() = default;

void CStoreModuleBase::OnPopupDialog() { AfxMessageBox(InfoText(), MB_ICONINFORMATION); }

bool CStoreModuleBase::IsReadableType(uint32_t type) {
    for (int i = 0; i < 4; ++i) {
        const unsigned char c = static_cast<unsigned char>(type >> (8 * i));
        const bool readable = c == ' ' || c == '-' || c == '.' || c == '/' || (c >= '0' && c <= '9') ||
                              (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!readable)
            return false;
    }
    return true;
}

uint32_t CStoreModuleBase::TypeFromText(char const* fourChars) {
    uint8_t bytes[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4 && fourChars && fourChars[i]; ++i)
        bytes[i] = uint8_t(fourChars[i]);
    return platform::le::GetU32(bytes);
}

CString CStoreModuleBase::TypeText(uint32_t type) {
    std::string text;
    for (int i = 0; i < 4; ++i)
        text += char(type >> (8 * i));
    return CString(platform::Cp1252ToWide(text).c_str());
}

bool CStoreModuleBase::IsClassicChunk(CFile& file, char const* type) {
    uint8_t header[16];
    return StoreModulePeek(file, header, 16) == 16 && IsClassicHeader(header, type);
}

bool CStoreModuleBase::IsClassicHeader(uint8_t const* header, char const* type) {
    const uint32_t length = platform::le::GetU32(header);
    const uint32_t subchunk = platform::le::GetU32(header + 4);
    const uint32_t magic = platform::le::GetU32(header + 8);
    const uint32_t found = platform::le::GetU32(header + 12);
    if (!IsReadableType(found) || length == 0 || found == 0 || magic <= kMinMagic || subchunk >= length)
        return false;
    return type == nullptr || found == TypeFromText(type);
}

bool CStoreModuleBase::IsSonvaraChunk(CFile& file, char const* type, char const* subtype) {
    uint32_t fields[5];
    if (!CStoreVyrModule::PeekVyrHeader(file, fields))
        return false;
    if (type != nullptr && fields[0] != TypeFromText(type))
        return false;
    return subtype == nullptr || fields[1] == TypeFromText(subtype);
}

uint32_t CStoreModuleBase::CountedTextBytes(wchar_t const* text, unsigned minChars) {
    const std::string utf8 = platform::WideToUtf8(text ? text : L"");
    // The padding fills the reserved width in bytes, so that a value rewritten in place within
    // its width never changes the chunk's length, whatever characters it holds.
    return uint32_t(std::max<size_t>(utf8.size(), minChars));
}

void CStoreModuleBase::TextSchreiben(wchar_t const* text, CFile& file, unsigned minChars) {
    const std::string utf8 = platform::WideToUtf8(text ? text : L"");
    const uint32_t pad = utf8.size() < minChars ? uint32_t(minChars - utf8.size()) : 0;
    uint8_t count[4];
    platform::le::PutU32(count, uint32_t(utf8.size()) + pad);
    file.Write(count, 4);
    if (!utf8.empty())
        file.Write(utf8.data(), UINT(utf8.size()));
    static const char spaces[kPaddingPiece + 1] = "                                                            ";
    for (uint32_t left = pad; left > 0;) {
        const uint32_t piece = std::min<uint32_t>(left, kPaddingPiece);
        file.Write(spaces, piece);
        left -= piece;
    }
}

bool CStoreModuleBase::ReadCountedBytes(CFile& file, uint32_t& count) {
    uint8_t bytes[4];
    count = 0;
    if (file.Read(bytes, 4) < 4)
        return false;
    count = platform::le::GetU32(bytes);
    if (count == 0)
        return false;
    if (count > kMaxTextBytes) {
        CStorageException error(CStorageException::FileError, this);
        error.m_message.Format(L"Text in archive file has length %u, exceeding 16K limit.", count);
        throw error;
    }
    if (count > TextBytesLimit(file))
        return false;
    if (m_readBuffer.size() < count + 1) {
        size_t capacity = std::max<size_t>(m_readBuffer.size(), 256);
        while (capacity <= count)
            capacity *= 2;
        m_readBuffer.resize(capacity);
    }
    if (file.Read(m_readBuffer.data(), count) < count)
        return false;
    m_readBuffer[count] = 0;
    return true;
}

CString CStoreModuleBase::DecodeText(char const* bytes, size_t count, unsigned codePage) {
    const std::string_view text(bytes, count);
    if (codePage == CP_UTF8)
        return CString(platform::Utf8ToWide(text).c_str());
    // Old archives: the ANSI code page of the bench that wrote them, Windows-1252 here.
    return CString(platform::Cp1252ToWide(text).c_str());
}

bool CStoreModuleBase::TextLesenGanz(CString& text, CFile& file, unsigned codePage) {
    text.Empty();
    uint8_t bytes[4];
    if (TextBytesLimit(file) < 4 || file.Read(bytes, 4) < 4)
        return false;
    if (platform::le::GetU32(bytes) == 0)
        return true;
    file.Seek(-4, CFile::current);
    uint32_t count = 0;
    if (!ReadCountedBytes(file, count))
        return false;
    text = DecodeText(m_readBuffer.data(), count, codePage);
    return true;
}

unsigned CStoreModuleBase::TextLesen(CString& text, CFile& file, unsigned codePage) {
    uint32_t count = 0;
    text.Empty();
    if (!ReadCountedBytes(file, count))
        return 0;
    text = DecodeText(m_readBuffer.data(), count, codePage);
    return unsigned(text.GetLength());
}

unsigned CStoreModuleBase::TextLesen(wchar_t* text, CFile& file, unsigned maxChars, unsigned codePage) {
    CString decoded;
    const unsigned length = TextLesen(decoded, file, codePage);
    if (maxChars == 0)
        return 0;
    const unsigned kept = std::min(length, maxChars - 1);
    std::wmemcpy(text, decoded.GetString(), kept);
    text[kept] = 0;
    return std::min(length, maxChars);
}

unsigned CStoreModuleBase::TextLesenXp(wchar_t*& buffer, CFile& file, unsigned& capacity) {
    CString decoded;
    const unsigned length = TextLesen(decoded, file, CP_UTF8);
    if (buffer == nullptr || capacity <= length) {
        unsigned grown = std::max(capacity, 256u);
        while (grown <= length)
            grown *= 2;
        delete[] buffer;
        buffer = new wchar_t[grown];
        capacity = grown;
    }
    std::wmemcpy(buffer, decoded.GetString(), length);
    buffer[length] = 0;
    return length;
}

// ---- CStoreModule ----

CStoreModule::CStoreModule(char const* type) {
    SetBitmapId(kStoreIconRead);
    InitDType(type);
}

unsigned& CStoreModule::CodePage() {
    thread_local unsigned codePage = 1252;
    return codePage;
}

void CStoreModule::InitDType(char const* type) {
    m_expectedType = TypeFromText(type);
    m_type = m_expectedType;
}

void CStoreModule::Create(CString const& name, CModule* parent) {
    const std::string utf8 = platform::WideToUtf8(name.GetString()).substr(0, 499);
    const unsigned long magic = TextToMagic(utf8.c_str());
    // A magic of 384 or less makes a header that no reader takes as sound.
    if (magic <= kMinMagic)
        throw std::invalid_argument("chunk module name hashes to a magic of 384 or less");
    CModule::Create(name, parent);
    m_magic = uint32_t(magic);
}

unsigned long CStoreModule::TextToMagic(char const* utf8) {
    uint32_t h = 0;
    for (char const* p = utf8; p && *p; ++p)
        h = (h << 1) ^ uint32_t(int32_t(static_cast<signed char>(*p)));
    return h;
}

CString const& CStoreModule::InfoText() const {
    m_endTextDue = false;
    m_chunkInfoText.Format(
        L"%s (%s):\n\nClass: %S\nInstance: %s\n\nMagic: %x\nD-Type: %s\nChunk length: %lu\nStart in file: %I64u",
        UserIfName(), UserIfNameNL(), GetRuntimeClass()->m_lpszClassName, Name(), m_magic, TypeText(m_type),
        (unsigned long)m_chunkLength, (unsigned long long)m_startInFile);
    return m_chunkInfoText;
}

uint64_t CStoreModule::OwnDataEnd() const {
    return std::min(HasSubchunk() ? m_startInFile + m_subchunkOffset : ChunkEnd(), m_readLimit);
}

int CStoreModule::OwnDataShort(CFile& file) {
    MoveToEnd(file);
    if (m_throwExceptions)
        Raise(CStorageException::UnexpectedEnd, L"Unexpected EOF in ReadChunkData");
    return 0;
}

void CStoreModule::Raise(int32_t code, CString const& message) const {
    CStorageException error(code, this);
    error.m_message = message;
    throw error;
}

void CStoreModule::HabeDatenErhalten(bool received) {
    m_dataReceived = received;
    SetBitmapId(received ? kStoreIconRead : kStoreIconReset);
}

CStoreModule* CStoreModule::MainChunkStore() const {
    return dynamic_cast<CStoreModule*>(TopModule() ? TopModule() : const_cast<CStoreModule*>(this));
}

uint64_t CStoreModule::BytesLeft(CFile& file) const {
    const uint64_t position = file.GetPosition();
    // Before a header was read there is no chunk to bound the reading, only the file.
    const uint64_t chunkEnd = m_chunkLength ? ChunkEnd() : UINT64_MAX;
    const uint64_t end = std::min({chunkEnd, m_readLimit, uint64_t(file.GetLength())});
    return end > position ? end - position : 0;
}

bool CStoreModule::ReadOwn(CFile& file, void* buffer, uint32_t count) {
    if (BytesLeft(file) < count)
        return false;
    return file.Read(buffer, count) == count;
}

bool CStoreModule::ReadU32(CFile& file, uint32_t& value) {
    uint8_t bytes[4];
    if (!ReadOwn(file, bytes, 4))
        return false;
    value = platform::le::GetU32(bytes);
    return true;
}

bool CStoreModule::ReadChunkInfo(CFile& file) {
    m_startInFile = file.GetPosition();
    uint8_t header[kHeaderSize];
    const UINT got = file.Read(header, kHeaderSize);
    if (got == 0)
        return false;
    if (got < kHeaderSize) {
        if (m_throwExceptions)
            Raise(CStorageException::UnexpectedEnd, L"Unexpected End of File in ReadChunkInfo");
        return false;
    }
    m_chunkLength = platform::le::GetU32(header);
    m_subchunkOffset = platform::le::GetU32(header + 4);
    const uint32_t magic = platform::le::GetU32(header + 8);
    m_type = platform::le::GetU32(header + 12);
    const bool sound = m_chunkLength != 0 && m_type != 0 && magic > kMinMagic && m_subchunkOffset < m_chunkLength &&
                       m_chunkLength >= kHeaderSize && (m_subchunkOffset == 0 || m_subchunkOffset >= kHeaderSize);
    if (!sound) {
        SetBitmapId(kStoreIconBad);
        if (m_throwExceptions) {
            CString text;
            text.Format(L"Invalid chunk '%s' (NULL data) at %I64u", UserIfName(), (unsigned long long)m_startInFile);
            AfxMessageBox(text, MB_ICONERROR);
        }
        return false;
    }
    if (m_type != m_expectedType) {
        SetBitmapId(kStoreIconBad);
        if (m_throwExceptions) {
            CString text;
            text.Format(L"DType mismatch (%s != %s) or general format error in ReadChunkInfo", TypeText(m_expectedType),
                        TypeText(m_type));
            Raise(CStorageException::TypeMismatch, text);
        }
        return false;
    }
    SetBitmapId(kStoreIconRead);
    return true;
}

void CStoreModule::WriteChunkInfo(CFile& file) {
    uint8_t header[kHeaderSize];
    platform::le::PutU32(header, m_chunkLength);
    platform::le::PutU32(header + 4, m_subchunkOffset);
    platform::le::PutU32(header + 8, m_magic);
    platform::le::PutU32(header + 12, m_type);
    file.Write(header, kHeaderSize);
}

void CStoreModule::AdvanceToSubchunk(CFile& file) {
    if (m_subchunkOffset == 0)
        MoveToEnd(file);
    else
        file.Seek(LONGLONG(m_startInFile + m_subchunkOffset), CFile::begin);
}

void CStoreModule::MoveToEnd(CFile& file) { file.Seek(LONGLONG(ChunkEnd()), CFile::begin); }

int CStoreModule::ReadChunk(CFile& file) {
    if (!ReadChunkInfo(file))
        return 0;
    AdvanceToSubchunk(file);
    return ReadSubchunks(file);
}

CStoreModule* CStoreModule::From(CModule* module) {
    if (module == nullptr)
        return nullptr;
    if (module->IsKindOf(RUNTIME_CLASS(CStoreModule)))
        return static_cast<CStoreModule*>(module);
    return dynamic_cast<CStoreModule*>(module);
}

bool CStoreModule::CheckAcceptChunk(CFile& file) {
    uint8_t header[kHeaderSize];
    if (StoreModulePeek(file, header, kHeaderSize) != kHeaderSize)
        return false;
    return IsClassicChunk(file, nullptr) && platform::le::GetU32(header + 8) == m_magic;
}

CStoreModule::ChunkHeader CStoreModule::CheckChunkHeader(CFile& file, uint32_t& magic) {
    // Nothing is peeked at beyond the end of this chunk.
    const uint64_t left = BytesLeft(file);
    if (left == 0)
        return ChunkHeader::End;
    if (left < kHeaderSize)
        return ChunkHeader::Refused;
    if (left >= CStoreVyrModule::kHeaderSize && IsSonvaraChunk(file, nullptr, nullptr)) {
        if (m_throwExceptions)
            Raise(CStorageException::UnknownVersion, L"Trying to read Sonvara chunk into classic container");
        return ChunkHeader::Refused;
    }
    uint8_t header[kHeaderSize];
    const size_t got = StoreModulePeek(file, header, kHeaderSize);
    if (got == 0)
        return ChunkHeader::End;
    if (got < kHeaderSize || !IsClassicChunk(file, nullptr))
        return ChunkHeader::Refused;
    const uint32_t length = platform::le::GetU32(header);
    // A nested chunk must end within its parent, not merely within the file.
    const uint64_t position = file.GetPosition();
    const uint64_t parentEnd = std::min({ChunkEnd(), m_readLimit, uint64_t(file.GetLength())});
    // Shorter than a header: no module takes it, and skipping it reports it.
    if (length < kHeaderSize)
        return ChunkHeader::Refused;
    if (position + length > parentEnd) {
        if (m_throwExceptions) {
            CString text;
            text.Format(CairnelLoadString(cairnel_text::FileCorrupted), int(length),
                        int(parentEnd > position ? parentEnd - position : 0));
            Raise(CStorageException::FileError, text);
        }
        return ChunkHeader::Refused;
    }
    magic = platform::le::GetU32(header + 8);
    return ChunkHeader::Found;
}

bool CStoreModule::SkipChunk(CFile& file) {
    uint8_t header[kHeaderSize] = {};
    const uint64_t position = file.GetPosition();
    file.Read(header, UINT(std::min<uint64_t>(kHeaderSize, BytesLeft(file))));
    const uint32_t length = platform::le::GetU32(header);
    const uint32_t type = platform::le::GetU32(header + 12);
    if (length >= kHeaderSize) {
        file.Seek(LONGLONG(position + length), CFile::begin);
        return true;
    }
    PrWin::Output(PrWin::CatInternal, PrWin::StyleStandard,
                  L"Sub-chunk with lenght %d detected in SkipChunk(), Type %d, file position %d. Skipping rest of "
                  L"super-chunk.\n",
                  int(length), int(type), int(position));
    MoveToEnd(file);
    if (m_throwExceptions) {
        CString text;
        text.Format(L"Sub-Chunk with length %u, in SkipChunk() Type %u\r\n(file position %I64u)", length, type,
                    (unsigned long long)position);
        Raise(CStorageException::ShortSubchunk, text);
    }
    return false;
}

int CStoreModule::ReadSubchunks(CFile& file) {
    // A chunk that the file or its parent cuts off is no chunk read whole.
    if (ChunkEnd() > std::min<uint64_t>(m_readLimit, file.GetLength())) {
        MoveToEnd(file);
        if (m_throwExceptions)
            Raise(CStorageException::UnexpectedEnd, L"Unexpected End of File in ReadChunkInfo");
        return 0;
    }
    if (SubModules().IsEmpty()) {
        MoveToEnd(file);
        return 1;
    }
    if (file.GetPosition() >= ChunkEnd()) {
        MoveToEnd(file);
        return 1;
    }
    uint32_t firstMagic = 0;
    if (CheckChunkHeader(file, firstMagic) == ChunkHeader::Refused)
        return 0;
    for (POSITION pos = SubModules().GetHeadPosition(); pos;)
        if (auto* sub = From(SubModules().GetNextModule(pos)))
            sub->m_readThisPass = false;
    int result = 1;
    const uint64_t end = ChunkEnd();
    try {
        while (file.GetPosition() < end) {
            int found = 0;
            result = ScanSubModules(file, SubModules(), &found) && result;
            if (found)
                continue;
            if (file.GetPosition() < end && !SkipChunk(file)) {
                result = 0;
                break;
            }
        }
    } catch (CFileException* error) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s\n", StoreModuleFileErrorText(error));
        error->Delete();
        result = 0;
    }
    MoveToEnd(file);
    return result;
}

int CStoreModule::ScanSubModules(CFile& file, CModuleList& list, int* found) {
    *found = 0;
    int result = 1;
    // The header at the position is checked once, not once for every candidate: only whether a
    // candidate takes its magic differs between them.
    std::optional<ChunkHeader> header;
    uint32_t magic = 0;
    for (POSITION pos = list.GetHeadPosition(); pos && !*found;) {
        auto* sub = From(list.GetNextModule(pos));
        if (sub == nullptr || sub->m_readThisPass || !sub->InUse())
            continue;
        if (!header)
            header = CheckChunkHeader(file, magic);
        if (*header != ChunkHeader::Found)
            break;
        if (!sub->CanProcess(magic))
            continue;
        // The parent's end bounds this read only: a later read of the module on its own (at
        // another test's position) is bounded by the file.
        sub->m_readLimit = std::min(ChunkEnd(), m_readLimit);
        try {
            result = sub->ReadChunk(file);
        } catch (CFileException* error) {
            sub->m_readLimit = UINT64_MAX;
            CStorageException raised(CStorageException::FileError, sub);
            raised.m_message = StoreModuleFileErrorText(error) + L" in";
            error->Delete();
            throw raised;
        } catch (...) {
            sub->m_readLimit = UINT64_MAX;
            throw;
        }
        sub->m_readLimit = UINT64_MAX;
        *found = 1;
        sub->m_readThisPass = true;
    }
    return result;
}

int CStoreModule::WriteChunk(CFile& file, int withSubchunks) {
    m_startInFile = file.GetPosition();
    WriteChunkInfo(file);
    return withSubchunks ? WriteSubchunks(file) : 1;
}

int CStoreModule::WriteSubchunks(CFile& file) {
    if (SubModules().IsEmpty()) {
        m_subchunkOffset = 0;
        return 1;
    }
    m_subchunkOffset = uint32_t(file.GetPosition() - m_startInFile);
    int result = 1;
    for (POSITION pos = SubModules().GetHeadPosition(); pos;) {
        auto* sub = From(SubModules().GetNextModule(pos));
        if (sub == nullptr || !sub->InUse())
            continue;
        result = sub->WriteChunk(file, 1) && result;
        sub->CStoreModule::EndChunk(file);
    }
    return result;
}

void CStoreModule::EndChunk(CFile& file) {
    m_chunkLength = uint32_t(file.GetPosition() - m_startInFile);
    file.Seek(LONGLONG(m_startInFile), CFile::begin);
    WriteChunkInfo(file);
    file.Seek(LONGLONG(m_startInFile + m_chunkLength), CFile::begin);
    m_endTextDue = true;
    m_endLength = m_chunkLength;
    m_endStart = m_startInFile;
}

CString const& CStoreModule::InfoTextStand() const {
    if (m_endTextDue) {
        m_endTextDue = false;
        m_chunkInfoText.Format(
            L"%s:\n\nKlasse: %S\nInstanz: %s\n\nMagic: %lu\nD-Type: %s\nChunkl\u00e4nge: %lu\nStart im File: "
            L"%I64u",
            UserIfName(), GetRuntimeClass()->m_lpszClassName, Name(), (unsigned long)m_magic, TypeText(m_type),
            (unsigned long)m_endLength, (unsigned long long)m_endStart);
    }
    return m_chunkInfoText;
}

void CStoreModule::ResetContent() { HabeDatenErhalten(false); }

int CStoreModule::DataToStore() const {
    if (m_dataReceived)
        return 1;
    for (POSITION pos = SubModules().GetHeadPosition(); pos;) {
        auto const* sub = From(SubModules().GetNextModule(pos));
        if (sub && sub->InUse() && sub->DataToStore())
            return 1;
    }
    return 0;
}

void CStoreModule::ExceptionsWerfen(bool on) {
    m_throwExceptions = on;
    for (POSITION pos = SubModules().GetHeadPosition(); pos;)
        if (auto* sub = From(SubModules().GetNextModule(pos)))
            sub->ExceptionsWerfen(on);
}

unsigned CStoreModule::AnsiZuWideChar(char const* text, wchar_t* buffer, unsigned size) {
    if (size == 0)
        return 0;
    const CString decoded = DecodeText(text, text ? std::strlen(text) : 0, CodePage());
    const unsigned kept = std::min(unsigned(decoded.GetLength()), size - 1);
    std::wmemcpy(buffer, decoded.GetString(), kept);
    buffer[kept] = 0;
    return kept;
}

void CStoreModule::AnsiZuWideChar(char const* text, CString& out) {
    constexpr unsigned kBuffer = 8192;
    std::vector<wchar_t> buffer(kBuffer);
    AnsiZuWideChar(text, buffer.data(), kBuffer);
    out = buffer.data();
}

// ---- CStoreVyrModule ----

CStoreVyrModule::CStoreVyrModule(char const* type) : m_expectedType(TypeFromText(type)) {}

void CStoreVyrModule::Create(CString const& name, CModule* parent) { CModule::Create(name, parent); }

void CStoreVyrModule::SetSubtype(char const* subtype) { m_expectedSubtype = m_subtype = TypeFromText(subtype); }

bool CStoreVyrModule::PeekVyrHeader(CFile& file, uint32_t* fields) {
    uint8_t header[kHeaderSize];
    return StoreModulePeek(file, header, kHeaderSize) == kHeaderSize && IsVyrHeader(header, fields);
}

bool CStoreVyrModule::IsVyrHeader(uint8_t const* header, uint32_t* fields) {
    for (int i = 0; i < 5; ++i)
        fields[i] = platform::le::GetU32(header + 4 * i);
    return fields[4] != 0 && fields[3] < fields[4] && IsReadableType(fields[0]) && IsReadableType(fields[1]);
}

bool CStoreVyrModule::TestForVyrChunk(CFile& file) {
    uint32_t fields[5];
    if (!PeekVyrHeader(file, fields))
        return false;
    m_startInFile = file.GetPosition();
    m_type = fields[0];
    m_subtype = fields[1];
    m_storeVersion = fields[2];
    m_subchunkStart = fields[3];
    m_chunkLength = fields[4];
    file.Seek(kHeaderSize, CFile::current);
    return true;
}

bool CStoreVyrModule::SkipThisChunk(CFile& file) {
    const uint64_t target = m_startInFile + m_chunkLength;
    return file.Seek(LONGLONG(target), CFile::begin) == target;
}

CString const& CStoreVyrModule::InfoText() const {
    static thread_local CString text;
    text.Format(L"%s (%s):\n\nClass: %S\nInstance: %s\n\nD-Type: %s\nSubType: %s\nChunk length: %lu\nStart "
                L"subchunks: %u\nStart in file: %I64u",
                UserIfName(), UserIfNameNL(), GetRuntimeClass()->m_lpszClassName, Name(), TypeText(m_type),
                TypeText(m_subtype), (unsigned long)m_chunkLength, m_subchunkStart, (unsigned long long)m_startInFile);
    return text;
}

CStoreVyrModule* CStoreVyrModule::UntermodulErzeugen(wchar_t const* className, wchar_t const* name,
                                                     wchar_t const* displayName, wchar_t const* displayName2,
                                                     int icon) {
    CModule* top = TopModule() ? TopModule() : this;
    CModule* made = CModuleMaker::CreateModule(className, name, displayName, displayName2,
                                               icon ? icon : kVyrIconDefault, top, nullptr);
    auto* vyr = dynamic_cast<CStoreVyrModule*>(made);
    if (vyr == nullptr) {
        delete made;
        return nullptr;
    }
    AddModule(vyr);
    vyr->SetParent(this);
    vyr->PostCreate();
    return vyr;
}

// ---- CStoreModuleTree ----

CStoreModuleTree::~CStoreModuleTree() {
    delete RootModule();
    SetRoot(nullptr);
}

void CStoreModuleTree::SetTopStoreModule(CStoreModule* root) {
    delete RootModule();
    SetRoot(root);
}

CStoreModule* CStoreModuleTree::TopStoreModule() { return dynamic_cast<CStoreModule*>(RootModule()); }

void CStoreModuleTree::WriteChunk(CFile& file) {
    if (CStoreModule* root = TopStoreModule())
        root->WriteChunk(file, 1);
}

void CStoreModuleTree::EndChunk(CFile& file) {
    if (CStoreModule* root = TopStoreModule())
        root->CStoreModule::EndChunk(file);
}

int CStoreModuleTree::ResetContent(CStoreModule* from) {
    CStoreModule* start = from ? from : TopStoreModule();
    if (start == nullptr)
        return 0;
    start->ResetContent();
    int count = 1;
    for (POSITION pos = start->SubModules().GetHeadPosition(); pos;)
        if (auto* sub = CStoreModule::From(start->SubModules().GetNextModule(pos)))
            count += ResetContent(sub);
    return count;
}

CStoreModule* CStoreModuleTree::FindMagicModule(unsigned long magic, CStoreModule* from) {
    CStoreModule* start = from ? from : TopStoreModule();
    if (start == nullptr)
        return nullptr;
    if (start->CanProcess(magic))
        return start;
    for (POSITION pos = start->SubModules().GetHeadPosition(); pos;)
        if (auto* sub = CStoreModule::From(start->SubModules().GetNextModule(pos)))
            if (CStoreModule* found = FindMagicModule(magic, sub))
                return found;
    return nullptr;
}

CStoreModule* CStoreModuleTree::FindModuleByClass(CString className) {
    CStoreModule* root = TopStoreModule();
    if (root == nullptr)
        return nullptr;
    const CString rootClass(root->GetRuntimeClass()->m_lpszClassName);
    if (rootClass.Left(className.GetLength()) == className)
        return root;
    CModuleRegister search;
    CRuntimeClass* runtimeClass = search.SearchModule(className.GetString());
    if (runtimeClass == nullptr)
        return nullptr;
    return dynamic_cast<CStoreModule*>(root->SubModules().FindModule(nullptr, runtimeClass, -1));
}

CStoreModule* CStoreModuleTree::FindModule(CString name) {
    return dynamic_cast<CStoreModule*>(CModuleTreeManager::FindModule(name));
}
