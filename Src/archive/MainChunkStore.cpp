/*
 * Reads and writes a test chunk: fixed fields, a counted data block, base tables and nested
 * chunks, in stored versions 0 to 3. CMainChunkStore handles the common part; CGtrChunkStore adds
 * 44 bytes behind it and keeps fuller copies of its texts in the data block. Reading therefore
 * goes base part, tail fields, block, while writing builds the block before it calls the base.
 * Texts are converted with the shared CStoreModule::CodePage(), which has to be set from the
 * version before the first conversion. EndChunk finishes what WriteChunk began and relies on the
 * start position kept there.
 */
#include "archive/MainChunkStore.h"

#include "archive/EzakeweStore.h"

#include "archive/CairnelStrings.h"
#include "archive/ChunkWindowFile.h"
#include "archive/GtrChunkInfo.h"
#include "archive/ValMonStore.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "Fundrel/DateTimeFormat.h"
#include "module-framework/TestRunState.h"

#include "platform/core/ByteOrder.h"
#include "platform/core/CodePage.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>

// The base can only be recognised by its runtime class; CGtrChunkStore can also be created from
// it.
IMPLEMENT_DYNAMIC(CMainChunkStore, CStoreModule)
IMPLEMENT_DYNCREATE(CGtrChunkStore, CMainChunkStore)

namespace {

// The mark is 18 characters long with its closing blank, but 17 are compared, so a name that lost
// the blank still counts as deleted. GeloeschtZurueck takes off the full 18.
constexpr wchar_t kDeletedMark[] = L"@@@ GELOESCHT @@@ ";
constexpr int kDeletedMarkCompared = 17;
constexpr int kDeletedMarkLength = 18;
constexpr uint32_t kSerialField = 20;
constexpr uint32_t kBenchField = 20;
constexpr uint32_t kLineField = 20;
// Size of the serial number's field in the data block, for numbers that the 20-byte field behind
// the base tables cannot hold. With the closing zero it takes up to 79 bytes.
constexpr uint32_t kLongSerialField = 80;
// Counts the closing zero: a text of 1023 encoded bytes is stored, one of 1024 is replaced by a
// zero count.
constexpr uint32_t kBlockTextLimit = 1024;
constexpr uint32_t kBlockReserve = 8192;

// A text in the archive encoding, cut to at most `maxBytes` bytes at a character boundary.
std::string MainChunkEncodedCut(CString const& text, size_t maxBytes) {
    if (CStoreModule::CodePage() == CP_UTF8)
        return platform::CutUtf8(platform::WideToUtf8(text.GetString()), maxBytes);
    // In code page 1252 one byte is one character, so a cut at any byte falls between characters.
    std::string bytes = platform::WideToCp1252(text.GetString());
    if (bytes.size() > maxBytes)
        bytes.resize(maxBytes);
    return bytes;
}

// A fixed field: the bytes up to the first zero, decoded with the archive encoding.
CString MainChunkFieldText(uint8_t const* field, size_t size) {
    // strnlen stops at the end of the field, so a field filled to its last byte needs no closing
    // zero.
    const size_t length = strnlen(reinterpret_cast<char const*>(field), size);
    const std::string_view bytes(reinterpret_cast<char const*>(field), length);
    if (CStoreModule::CodePage() == CP_UTF8)
        return CString(platform::Utf8ToWide(bytes).c_str());
    return CString(platform::Cp1252ToWide(bytes).c_str());
}

std::string MainChunkEncoded(CString const& text) { return MainChunkEncodedCut(text, std::string::npos); }

// Pads with zeros so that the field takes exactly `size` bytes. The cut here is at a raw byte, so
// a text that may be too long has to go through MainChunkEncodedCut first, or a UTF-8 character
// could be split.
void MainChunkPutField(platform::le::LeWriter& out, std::string const& bytes, size_t size) {
    const size_t used = std::min(bytes.size(), size);
    out.Bytes(bytes.data(), used);
    out.Zeros(size - used);
}

CString MainChunkSeaText(CResourceSea* sea, wchar_t const* name) {
    return sea ? sea->LookupGetString(name, 0, CString()) : CString();
}

}  // namespace

// ---- CMainChunkStore ----

CMainChunkStore::CMainChunkStore(char const* type) : CStoreModule(type) {}

CMainChunkStore::~CMainChunkStore() = default;

void CMainChunkStore::Create(CString const& name, CModule* parent) {
    CStoreModule::Create(name, parent);
    // A chunk that is neither read nor filled afterwards still carries a plausible time.
    m_time = CTime::GetCurrentTime().GetTime();
}

// Only grows: a longer block keeps its length. ReadChunkData therefore clears m_data first, which
// makes the size exactly the stored length and leaves no bytes of an earlier test behind.
void CMainChunkStore::PufferAufblasen(uint32_t size) {
    if (m_data.size() < size)
        m_data.resize(size);
}

// Success passes straight through; a failed read ends in ShortRead, which raises when exceptions
// are on and otherwise gives 0. Callers just return 0 on false.
bool CMainChunkStore::ReadOrFail(CFile& file, void* buffer, uint32_t count) {
    return ReadOwn(file, buffer, count) || ShortRead();
}

int CMainChunkStore::ShortRead() {
    if (m_throwExceptions)
        Raise(CStorageException::UnexpectedEnd, L"Unexpected EOF in ReadChunkData");
    return 0;
}

// Reads the common part in file order: optional marker and version, 48 fixed bytes (40 type name,
// 4 time, 4 block length), the block, version 1's extra block, and the base tables from version 2
// on. The end position is cleared first and set last, so after a failed read it is 0 and not the
// end of an earlier test.
int CMainChunkStore::ReadChunkData(CFile& file) {
    m_ownDataReadEnd = 0;
    if (!ReadChunkInfo(file))
        return 0;
    m_version = 0;
    uint8_t marker = 0;
    if (!ReadOrFail(file, &marker, 1))
        return 0;
    // A zero byte in front announces a version number. Any other byte is already the first letter
    // of the type name, so the file goes back by one and the version stays 0.
    m_versionMarked = marker == 0;
    if (marker != 0)
        file.Seek(-1, CFile::current);
    else if (!ReadU32(file, m_version))
        return ShortRead();
    // Thrown whether or not exceptions are switched on for short reads, and before any text is
    // decoded, since the layout behind the version number is unknown here.
    if (m_version > kWrittenVersion) {
        CStorageException error(CStorageException::UnknownVersion, this);
        error.m_message = L"Archive file verseion beyond this software version!";
        throw error;
    }
    // Must come before the first MainChunkFieldText, which decodes with this setting: UTF-8 from
    // version 3 on, the chunk's ANSI code page below.
    CodePage() = m_version >= 3 ? unsigned(CP_UTF8) : m_ansiCodePage;
    uint8_t fixed[kTypeNameField + 8];
    if (!ReadOrFail(file, fixed, sizeof fixed))
        return 0;
    m_typeName = MainChunkFieldText(fixed, kTypeNameField);
    // The mark of an earlier test read must not stick to this one.
    m_deletedInFile = false;
    // Taken from the fixed field now, because a subclass may replace m_typeName with the text in
    // its data block later. IstGeloescht then still answers 1.
    m_deletedInFile = IstGeloescht() != 0;
    const uint32_t length = platform::le::GetU32(fixed + kTypeNameField + 4);
    // The file holds 32 unsigned bits of time; in memory it is widened to 64.
    m_time = platform::le::GetU32(fixed + kTypeNameField);
    // The data block must lie within the chunk before anything is sized by its length.
    if (BytesLeft(file) < length)
        return ShortRead();
    m_data.clear();
    if (length != 0) {
        PufferAufblasen(length);
        if (!ReadOrFail(file, m_data.data(), length))
            return 0;
    }
    m_versionOneBlock.clear();
    if (m_version == 1) {
        uint32_t skipped = 0;
        // The length is checked for a negative value and against the rest of the chunk before the
        // buffer is sized by it. The bytes are kept unread so that a rewrite in the old form can
        // put them back.
        if (!ReadU32(file, skipped) || int32_t(skipped) < 0 || BytesLeft(file) < skipped)
            return ShortRead();
        m_versionOneBlock.resize(skipped);
        if (skipped != 0 && !ReadOrFail(file, m_versionOneBlock.data(), skipped))
            return 0;
    }
    m_baseTables.ResetContent();
    if (m_version >= 2) {
        // The tables are read through a window that is given the end of the own data, as their
        // reader gets no length of its own.
        CChunkWindowFile window(file, OwnDataEnd());
        if (!m_baseTables.ReadData(window))
            return ShortRead();
    }
    m_dataReceived = true;
    m_ownDataReadEnd = file.GetPosition();
    return 1;
}

// Keeps the old form only when that is asked for, data were read and their version is below 3. A
// version 2 test then stays 2 in its ANSI code page; otherwise it becomes version 3 in UTF-8.
// CGtrChunkStore calls this before the base does, and the second call gives the same answer,
// because neither branch changes the condition's outcome.
bool CMainChunkStore::WriteFormSetzen() {
    if (m_keepForm && m_dataReceived && m_version < kWrittenVersion) {
        CodePage() = m_version >= 3 ? unsigned(CP_UTF8) : m_ansiCodePage;
        return true;
    }
    m_version = kWrittenVersion;
    m_versionMarked = true;
    m_versionOneBlock.clear();
    CodePage() = CP_UTF8;
    return false;
}

// Mirrors ReadChunkData. In version 3 the bytes in front of the data block come to 1 + 4 + 40 + 4
// + 4 = 53. They are collected in memory and written in one go; the base tables follow from
// version 2 on.
int CMainChunkStore::WriteChunkData(CFile& file) {
    const bool asRead = WriteFormSetzen();
    std::vector<uint8_t> bytes;
    platform::le::LeWriter out(bytes);
    if (m_versionMarked) {
        out.U8(0);
        out.U32(m_version);
    }
    // Cut to 39 bytes so that the 40-byte field keeps a closing zero. A deleted test's mark uses
    // 18 of them, which leaves 21 for the name.
    MainChunkPutField(out, MainChunkEncodedCut(m_typeName, kTypeNameField - 1), kTypeNameField);
    out.U32(uint32_t(m_time));
    out.U32(uint32_t(m_data.size()));
    out.Bytes(m_data.data(), m_data.size());
    if (asRead && m_version == 1) {
        out.U32(uint32_t(m_versionOneBlock.size()));
        out.Bytes(m_versionOneBlock.data(), m_versionOneBlock.size());
    }
    file.Write(bytes.data(), UINT(bytes.size()));
    return asRead && m_version < 2 ? 1 : m_baseTables.WriteData(file);
}

int CMainChunkStore::WriteChunk(CFile& file, int withSubchunks) {
    // EndChunk seeks back to this position, so it has to be noted before the header is written.
    m_startInFile = file.GetPosition();
    WriteChunkInfo(file);
    if (!WriteChunkData(file))
        return 0;
    return withSubchunks ? WriteSubchunks(file) : 1;
}

// Call it with the file at the end of the chunk, after WriteChunk. The length is the distance from
// the noted start, for example 5000 - 1200 = 3800; header and own data are then written over the
// first ones. The own data must come out as long as before, since the nested chunks follow
// directly behind them.
void CMainChunkStore::EndChunk(CFile& file) {
    m_time = McGetInsertCandidateTimeX();
    m_chunkLength = uint32_t(file.GetPosition() - m_startInFile);
    file.Seek(LONGLONG(m_startInFile), CFile::begin);
    WriteChunkInfo(file);
    WriteChunkData(file);
    // Back to the end, so that the next chunk is appended and does not overwrite the nested ones.
    file.Seek(LONGLONG(m_startInFile + m_chunkLength), CFile::begin);
}

// ReadChunkData stands outside the try block on purpose of control flow: its exceptions go up
// unchanged. From the nested chunks an unknown version or an outdated format becomes a warning and
// the result 0, while other codes are thrown on.
int CMainChunkStore::ReadChunk(CFile& file) {
    // A newer version of the main chunk itself reaches the caller; the nested chunks' are
    // reported here.
    if (!ReadChunkData(file))
        return 0;
    int result = 1;
    try {
        result = ReadSubchunks(file);
    } catch (CStorageException const& error) {
        if (error.m_code == CStorageException::UnknownVersion) {
            CString text = CairnelLoadString(cairnel_text::UnknownDataFormat);
            text.Replace(L"%1", error.m_origin);
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s\n", text);
            return 0;
        }
        if (error.m_code == CStorageException::OutdatedFormat) {
            CString text = CairnelLoadString(cairnel_text::OutdatedFormat);
            text.Replace(L"%1", error.m_message);
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s\n", text);
            return 0;
        }
        throw;
    }
    return result;
}

// A null type name takes the one from McGetType. The data block is emptied, because its bytes
// belong to the content that was there before.
void CMainChunkStore::FillMainDataContent(wchar_t const* typeName) {
    m_dataReceived = true;
    m_typeName = typeName ? CString(typeName) : McGetType();
    m_deletedInFile = false;
    m_time = McGetInsertCandidateTimeX();
    m_data.clear();
    m_baseTables.CopyBaseTables();
}

void CMainChunkStore::ResetContent() {
    HabeDatenErhalten(false);
    m_typeName.Empty();
    m_deletedInFile = false;
    m_baseTables.ResetContent();
    m_ownDataReadEnd = 0;
    ResetSubContent();
}

void CMainChunkStore::ResetSubContent() {
    // The list may hold modules that are not stores; these are passed over.
    for (POSITION pos = SubModules().GetHeadPosition(); pos;)
        if (auto* sub = CStoreModule::From(SubModules().GetNextModule(pos)))
            sub->ResetContent();
}

CString CMainChunkStore::ZeitText() const {
    return DateTimeFormat_Imp::UserDefaultFormat(CTime(time_t(m_time)), DateTimeFormat_Imp::dtf_date_time_min);
}

// Expects "hour:minute, day.month.year". Parts that cannot be read keep their defaults, so "14:30"
// alone gives 14:30 on 1.1.1980.
void CMainChunkStore::ZeitText(CString const& text) {
    int hour = 12, minute = 0, day = 1, month = 1, year = 1980;
    std::swscanf(text.GetString(), L"%d:%d, %d.%d.%d", &hour, &minute, &day, &month, &year);
    // Short years are counted from 2000: "5.3.24" becomes 5 March 2024.
    if (year < 1900)
        year += 2000;
    // Seconds become 0, and -1 leaves the question of summer time to the runtime.
    m_time = CTime(year, month, day, hour, minute, 0, -1).GetTime();
}

// Puts the mark into the name itself, so it reaches the file with the next write. IstGeloescht
// sees it from then on.
void CMainChunkStore::SetzeGeloescht() { m_typeName = CString(kDeletedMark) + m_typeName; }

int CMainChunkStore::IstGeloescht() const {
    return m_deletedInFile || std::wcsncmp(m_typeName.GetString(), kDeletedMark, kDeletedMarkCompared) == 0 ? 1 : 0;
}

// Both signs have to go: the mark in the name and the flag noted while reading. With the flag
// left, IstGeloescht would still answer 1.
void CMainChunkStore::GeloeschtZurueck() {
    if (std::wcsncmp(m_typeName.GetString(), kDeletedMark, kDeletedMarkCompared) == 0)
        m_typeName = m_typeName.Mid(kDeletedMarkLength);
    m_deletedInFile = false;
}

// The value store is searched by mode id, curves and monitor by mode name, so both arguments
// should describe the same mode. A store that is not present is passed over, and a null name is
// compared as an empty one.
bool CMainChunkStore::HatDatenFuerMode(int modeId, wchar_t const* modeName) {
    if (auto* values = dynamic_cast<CEzakeweStore*>(FindModuleByClassName(L"CEzakeweStore")))
        for (unsigned i = 0; i < values->Anzahl(); ++i)
            if (values->Eintrag(i).mode == modeId)
                return true;
    auto sameMode = [modeName](wchar_t const* mode) { return std::wcscmp(mode, modeName ? modeName : L"") == 0; };
    if (auto* spectra = dynamic_cast<CChunkStore*>(FindModuleByClassName(L"CGtrCurveStore")))
        for (POSITION pos = spectra->StartKurven(); pos;)
            if (sameMode(spectra->NaechsteKurve(pos)->Mode()))
                return true;
    if (auto* monitor = dynamic_cast<CGtrValMonStore*>(FindModuleByClassName(L"CGtrValMonStore"))) {
        for (POSITION pos = monitor->StartVMCs(); pos;)
            if (sameMode(monitor->NaechstesVMC(pos)->Mode()))
                return true;
        for (POSITION pos = monitor->StartVMSs(); pos;)
            if (sameMode(monitor->NaechstesVMS(pos)->Mode()))
                return true;
    }
    return false;
}

void CMainChunkStore::OnPopupDialog() {
    m_baseTables.DumpStdout();
    CString text;
    text.Format(L"\nMainChunkStore\n\nTyp: %s\nZeit: %s\nDaten: %u", m_typeName, ZeitText(), DataLength());
    AfxMessageBox(InfoText() + text, MB_ICONINFORMATION);
}

// ---- CGtrChunkStore ----

CGtrChunkStore::CGtrChunkStore() : CMainChunkStore("Gtr ") {}

void CGtrChunkStore::Create(CString const& name, CModule* parent) {
    CMainChunkStore::Create(name, parent);
    m_serial = L"xxx";
    m_bench.Empty();
    m_line.Empty();
    m_baseType.Empty();
    m_verdict = 2;
    m_testProperties = 0;
    m_dataLayout = 0;
}

// Codes outside 0 to 3 are shown as a number, for example 7 as "¿Result code 7?", so an unexpected
// value stays visible.
CString CGtrChunkStore::BewertungTextFuer(uint32_t verdict) {
    switch (verdict) {
    case 0: return CairnelLoadString(cairnel_text::VerdictNotOk);
    case 1: return CairnelLoadString(cairnel_text::VerdictOk);
    case 2: return CairnelLoadString(cairnel_text::VerdictNotEvaluated);
    case 3: return CairnelLoadString(cairnel_text::VerdictSystemError);
    default: {
        CString text;
        text.Format(L"¿Result code %d?", int(verdict));
        return text;
    }
    }
}

// Sets code and text together; assigning m_verdict alone would leave the text of the former
// verdict.
void CGtrChunkStore::BewertungSetzen(uint32_t verdict) {
    m_verdict = verdict;
    m_verdictText = BewertungTextFuer(verdict);
}

// Behind the common part stand 44 bytes: serial number 20, bench 20, verdict 4. They are read
// first, and the data block may then replace the shortened texts with longer ones.
int CGtrChunkStore::ReadChunkData(CFile& file) {
    if (!CMainChunkStore::ReadChunkData(file))
        return 0;
    // The own data end behind the test's fields.
    m_ownDataReadEnd = 0;
    uint8_t fields[kSerialField + kBenchField + 4];
    if (!ReadOrFail(file, fields, sizeof fields))
        return 0;
    m_serial = MainChunkFieldText(fields, kSerialField);
    m_bench = MainChunkFieldText(fields + kSerialField, kBenchField);
    BewertungSetzen(platform::le::GetU32(fields + kSerialField + kBenchField));
    // Older blocks lack some of these values, so they get defaults before parsing, or those of the
    // previous test would remain.
    m_baseType.Empty();
    m_line.Empty();
    m_measurementKind = 1;
    m_testProperties = 0;
    m_counter = 0;
    m_hadBlock = !m_data.empty();
    m_dataLayout = 0;
    if (!m_data.empty())
        ParseDataBlock();
    m_ownDataReadEnd = file.GetPosition();
    return 1;
}

// Reads the block by its layout, each layout extending the one before: 0 has the line, 1 adds base
// type, counter, kind and long serial number, 2 adds properties and five counted texts. Values are
// taken over after the reader has confirmed them, so a block that ends early keeps what was
// complete.
void CGtrChunkStore::ParseDataBlock() {
    platform::le::LeReader in(m_data.data(), m_data.size());
    uint8_t field[kLongSerialField];
    auto readField = [&](uint32_t size, CString& target) {
        in.Bytes(field, size);
        if (in.ok())
            target = MainChunkFieldText(field, size);
    };
    m_dataLayout = in.U32();
    readField(kLineField, m_line);
    if (!in.ok() || m_dataLayout < 1)
        return;
    readField(kLineField, m_baseType);
    const uint32_t counter = in.U32();
    const uint32_t kind = in.U32();
    const uint32_t serialBytes = in.U32();
    if (!in.ok())
        return;
    m_counter = counter;
    m_measurementKind = kind;
    // The long field is present only for 20 to 80 bytes including the closing zero. A number of 10
    // characters gives 11: the field is absent and the tail field's text stands.
    if (serialBytes >= kSerialField && serialBytes <= kLongSerialField)
        readField(kLongSerialField, m_serial);
    if (!in.ok() || m_dataLayout < 2)
        return;
    const uint32_t properties = in.U32();
    // Four bytes without a use here; WriteChunkData fills them with 0. They must be skipped to
    // reach the texts.
    in.U32();
    if (!in.ok())
        return;
    m_testProperties = properties;
    // The order is part of the format and has to match the list in WriteChunkData.
    CString* texts[] = {&m_typeName, &m_serial, &m_bench, &m_line, &m_baseType};
    for (CString* text : texts) {
        const uint32_t count = in.U32();
        // A count beyond the block ends the reading; what was read stays.
        if (!in.ok() || count > in.remaining())
            return;
        std::vector<uint8_t> bytes(count);
        in.Bytes(bytes.data(), count);
        // A count of 0 means the text was not stored, and the shortened one read earlier stays. An
        // empty text has the count 1, its closing zero, and does replace it.
        if (count != 0)
            *text = MainChunkFieldText(bytes.data(), count);
    }
}

// Rebuilds m_data from the fields, has the base write it, then adds the 44 tail bytes.
// WriteFormSetzen has to run first, since it sets the encoding used for the serial number and the
// other texts.
int CGtrChunkStore::WriteChunkData(CFile& file) {
    // A test read in an older form keeps its block layout (none when it had no block).
    const bool asRead = WriteFormSetzen();
    if (!asRead || m_dataLayout > kDataLayout)
        m_dataLayout = kDataLayout;
    m_data.clear();
    m_data.reserve(kBlockReserve);
    platform::le::LeWriter out(m_data);
    const std::string serial = MainChunkEncoded(m_serial);
    // Length with the closing zero, or 0 if that exceeds 80. A 30-byte number gives 31 and is
    // written in the 80-byte field; a 10-byte one gives 11 and no field, matching the test in
    // ParseDataBlock.
    const uint32_t serialBytes = serial.size() + 1 <= kLongSerialField ? uint32_t(serial.size() + 1) : 0;
    const bool block = !asRead || m_hadBlock;
    if (block) {
        out.U32(m_dataLayout);
        MainChunkPutField(out, MainChunkEncodedCut(m_line, kLineField), kLineField);
    }
    if (block && m_dataLayout >= 1) {
        MainChunkPutField(out, MainChunkEncodedCut(m_baseType, kLineField), kLineField);
        out.U32(m_counter);
        out.U32(m_measurementKind);
        out.U32(serialBytes);
        if (serialBytes >= kSerialField)
            MainChunkPutField(out, serial, kLongSerialField);
    }
    if (block && m_dataLayout >= 2) {
        out.U32(m_testProperties);
        out.U32(0);
        CString const* texts[] = {&m_typeName, &m_serial, &m_bench, &m_line, &m_baseType};
        for (CString const* text : texts) {
            const std::string encoded = MainChunkEncoded(*text);
            // Too long for the block: the zero count tells the reader to keep the text of the
            // fixed field.
            if (encoded.size() + 1 > kBlockTextLimit) {
                out.U32(0);
                continue;
            }
            out.U32(uint32_t(encoded.size() + 1));
            out.Bytes(encoded.data(), encoded.size());
            out.U8(0);
        }
    }
    if (!CMainChunkStore::WriteChunkData(file))
        return 0;
    std::vector<uint8_t> fields;
    platform::le::LeWriter tail(fields);
    // The serial number keeps room for a closing zero; the bench name below may fill its 20 bytes,
    // which MainChunkFieldText accepts.
    MainChunkPutField(tail, MainChunkEncodedCut(m_serial, kSerialField - 1), kSerialField);
    MainChunkPutField(tail, MainChunkEncodedCut(m_bench, kBenchField), kBenchField);
    tail.U32(m_verdict);
    file.Write(fields.data(), UINT(fields.size()));
    return 1;
}

void CGtrChunkStore::FillMainDataContent(wchar_t const* typeName) {
    CMainChunkStore::FillMainDataContent(typeName);
    // The base has just set this. Cleared again, it makes WriteFormSetzen choose the current form,
    // since these values come from the running test and not from a file.
    m_dataReceived = false;
    m_serial = McGetSerial();
    m_baseType = McGetBaseType();
    m_bench = McGetPlatformName();
    m_line = CSeaBase::ProjectName();
    BewertungSetzen(uint32_t(McGetGlobalResult()));
    m_measurementKind = uint32_t(McGetArtDerMessung());
    m_testProperties = uint32_t(McGetTestPropertyFlags());
    const CString passage = MainChunkSeaText(CSeaBase::ApplicationSea(), L"CandidatePassage");
    if (!passage.IsEmpty()) {
        // Passage "3" turns serial number "4711" into "4711 (#3)" and sets the counter to 3.
        // Without a passage the counter is left alone.
        m_serial += L" (#" + passage + L")";
        m_counter = uint32_t(std::wcstoul(passage.GetString(), nullptr, 10));
    }
}

void CGtrChunkStore::MessungDatenSetzen(int64_t time, CString const& type, CString const& baseType,
                                        CString const& bench, CString const& serial) {
    m_time = time;
    m_typeName = type;
    m_baseType = baseType;
    m_bench = bench;
    m_serial = serial;
}

// Copies a catalogue entry's values over the current ones; the counter is not among them and
// stays.
void CGtrChunkStore::MessungDatenSetzen(CGtrChunkInfo const* entry) {
    if (entry == nullptr)
        return;
    MessungDatenSetzen(entry->m_time, entry->m_typeName, entry->m_baseType, entry->m_bench, entry->m_serial);
    m_line = entry->m_line;
    BewertungSetzen(uint32_t(entry->m_verdict));
    m_measurementKind = uint32_t(entry->m_kind);
    m_testProperties = entry->m_testProperties;
}

// Puts the other test's nested chunks in place of those with the same runtime class, except for
// the report store. Chunks without a counterpart stay. `saved` is added to and not cleared, so
// pass an empty list and hand it to SubChunksZurueck later.
void CGtrChunkStore::SubChunksTauschen(CGtrChunkStore* other, CModuleList& saved) {
    CModuleList& own = SubModules();
    // The loop below changes the own list, so it walks over this second list instead.
    CModuleList snapshot(true);
    for (POSITION pos = own.GetHeadPosition(); pos;) {
        CModule* module = own.GetNextModule(pos);
        saved.AddModule(module);
        snapshot.AddModule(module);
    }
    for (POSITION pos = snapshot.GetHeadPosition(); pos;) {
        CModule* module = snapshot.GetNextModule(pos);
        if (std::strcmp(module->GetRuntimeClass()->m_lpszClassName, "CGtrReportStore") == 0)
            continue;
        CModule* theirs = other->SubModules().FindModule(nullptr, module->GetRuntimeClass(), -1);
        if (theirs == nullptr)
            continue;
        own.RemoveModule(module);
        // The chunk is not taken out of the other test's list, so both lists refer to it until
        // SubChunksZurueck.
        own.AddModule(theirs);
    }
}

// Rebuilds the list from `saved`, which also restores the original order that the exchange changed
// by appending.
void CGtrChunkStore::SubChunksZurueck(CModuleList& saved) {
    SubModules().RemoveAll();
    for (POSITION pos = saved.GetHeadPosition(); pos;)
        SubModules().AddModule(saved.GetNextModule(pos));
}

void CGtrChunkStore::OnPopupDialog() {
    m_baseTables.DumpStdout();
    CString text;
    text.Format(L"%s [%s]\n%s\nBewertung: %s (%u)", m_typeName, m_serial, ZeitText(), m_verdictText, m_verdict);
    AfxMessageBox(text, MB_ICONINFORMATION);
}
