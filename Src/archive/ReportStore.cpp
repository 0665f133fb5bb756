/*
 * Keeps the defect entries of a test, builds a text report from them and stores them as a chunk.
 * Create has to run first, as it finds the main chunk whose base tables translate between ids and
 * names. Entries come from the result shop, one at a time from a caller, or from a file, and each
 * of these, when it succeeds, rebuilds the report text so that it agrees with the entries. The
 * entries hold ids only, so the names in the report are those the base tables give when it is
 * built.
 */
#include "archive/ReportStore.h"

#include "archive/CairnelStrings.h"
#include "archive/ChunkWindowFile.h"
#include "archive/MainChunkStore.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "Dunmere/QtParamInstance.h"
#include "evaluation/QEvValueStore.h"
#include "evaluation/ResultShop.h"

#include "platform/core/ByteOrder.h"
#include "platform/core/CodePage.h"
#include "platform/core/MessageBox.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>

IMPLEMENT_DYNCREATE(CReportStore, CStoreModule)

namespace {

constexpr int kReportTextChars = 79;
constexpr unsigned kReportChanPlusSensor = 100;

}  // namespace

CReportStore::CReportStore() : CStoreModule("RpSt") {}

CReportStore::~CReportStore() = default;

// If the main chunk is not found, both pointers stay null. The store can still hold entries, but
// its report text stays empty and the name getters return empty strings.
void CReportStore::Create(CString const& name, CModule* parent) {
    CStoreModule::Create(name, parent);
    m_main = dynamic_cast<CGtrChunkStore*>(MainChunkStore());
    if (m_main == nullptr) {
        AfxMessageBox(L"ReportStore: MainChunk::QuinTabStore nicht gefunden!", MB_ICONERROR);
        return;
    }
    m_baseTables = m_main->QuinTabStore();
}

// The links to the main chunk and its base tables are kept, so the store can be filled again
// without another Create.
void CReportStore::ResetContent() {
    m_reportText.Empty();
    m_entries.clear();
    HabeDatenErhalten(false);
}

void CReportStore::ZahlenPruefen(CEintrag& entry) {
    float* numbers[] = {&entry.value, &entry.limit, &entry.position, &entry.learnedMean};
    if (std::none_of(std::begin(numbers), std::end(numbers), [](float* n) { return std::isnan(*n); }))
        return;
    // Reported before the replacement, so the message shows the numbers as they were. Only NaN is
    // caught; an infinite value passes unchanged.
    PrWin::Output(PrWin::CatInternal, L"Defect entry %d \u2018%s\u2019 has illegal numbers: %g / %g @ %g ^ %g\n",
                  entry.code, entry.text, double(entry.value), double(entry.limit), double(entry.position),
                  double(entry.learnedMean));
    for (float* n : numbers)
        if (std::isnan(*n))
            *n = 0;
}

void CReportStore::EintragEintragen(CEintrag const& entry) {
    m_entries.push_back(entry);
    m_entries.back().text = entry.text.Left(kReportTextChars);
    HabeDatenErhalten(true);
    BerichtstextBilden();
}

// Replaces all entries with the errors of the result shop. Without both stores, errors in the shop
// and base tables, the store counts as having no data and the report shrinks to its heading line.
void CReportStore::FillDataContent() {
    HabeDatenErhalten(true);
    m_entries.clear();
    CQEvValueStore const* values = CEvStoreServer<CQEvValueStore>::Object().Store(-1);
    CResultShop const* shop = values ? CEvStoreServer<CResultShop>::Object().Store(-1) : nullptr;
    if (values == nullptr || shop == nullptr || !shop->HasErrors(-1) || m_baseTables == nullptr) {
        HabeDatenErhalten(false);
        BerichtstextBilden();
        return;
    }
    CResourceSea* messages = CSeaBase::MessagesSea();
    const bool byPriority = messages && messages->LookupGetBool(L"SortDefectsByPriority", 0, false);
    std::vector<CResultShop::error_entry_t> errors;
    shop->GetErrors(errors, byPriority ? CResultShop::sort_by_priority : CResultShop::sort_by_mode, -1);
    CQtParamInstance database;
    auto const& definitions = database.ErrorCode();
    m_entries.resize(errors.size());
    for (size_t i = 0; i < errors.size(); ++i) {
        CResultShop::error_entry_t const& error = errors[i];
        CEintrag& entry = m_entries[i];
        entry.code = error.error.Code;
        entry.value = error.error.Value;
        entry.limit = error.error.Limit;
        entry.position = error.error.Position;
        entry.learnedMean = error.error.Reference;
        QClavis const& key = error.clavis;
        // Mode, parameter and unit are looked up by name in the base tables, while instrument,
        // channel, location and sensor ids are taken over as they are. That works because
        // CopyBaseTables files those four under the database's own ids, whereas parameters get ids
        // of their own there.
        entry.mode = m_baseTables->FindModeId(database.ModeName(key.part[0]));
        entry.instrument = key.part[1];
        entry.channel = key.part[2];
        entry.location = key.part[3];
        entry.parameter = m_baseTables->FindParameterId(database.InstrumentParamName(key.part[4]));
        entry.sensor = key.part[5];
        // The Find calls insert the name into the main chunk's tables, so the entries should be
        // filled before those tables are written; otherwise the archive could hold ids without
        // names.
        entry.unit = m_baseTables->FindEinheitId(values->GetMeasuringUnit(key).prefixunit(false));
        // An error code the database does not know still gives an entry: its text names the code,
        // and the code itself serves as the definition.
        if (definitions.find(QIdx1(entry.code)) == definitions.end()) {
            entry.text.Format(L"Defect code %d undefined.", entry.code);
            entry.definition = entry.code;
        } else {
            entry.text = CString(error.code.ErrorText).Left(kReportTextChars);
            entry.definition = error.code.ExternCode;
        }
    }
    BerichtstextBilden();
}

// Writes one heading line from the main chunk and adds the defect lines below it. With no entries
// the heading stands alone, as the "no defects" text is given only to direct callers of
// FehlerberichtErstellen.
void CReportStore::BerichtstextBilden() {
    if (m_main == nullptr) {
        m_reportText.Empty();
        return;
    }
    m_reportText.Format(L"%s %s %s [%s] %s >> %s\r\n", m_main->ZeitText(), m_main->Pruefstand(), m_main->TeilName(),
                        m_main->Basistyp(), m_main->SerienNr(), m_main->BewertungText());
    if (!m_entries.empty()) {
        CString lines;
        FehlerberichtErstellen(lines);
        m_reportText += lines;
    }
}

void CReportStore::FehlerberichtErstellen(CString& text) const {
    if (m_entries.empty()) {
        text = CairnelLoadString(cairnel_text::NoDefectReports);
        return;
    }
    text.Empty();
    CString line;
    for (unsigned i = 0; i < Anzahl(); ++i) {
        CEintrag const& e = m_entries[i];
        // A unit of -1 means none is known, as in records before version 3. The unit column is
        // then left out, not printed blank.
        if (e.unit == -1)
            line.Format(L"%4d %5s %-40s %6.2f/%6.2f [%6.2f] @%5.1f %s %s %s %s %s\r\n", e.code, EintragMode(i), e.text,
                        double(e.value), double(e.limit), double(e.learnedMean), double(e.position), EintragChannel(i),
                        EintragLocation(i), EintragInstrument(i), EintragParameter(i), EintragSensor(i));
        else
            line.Format(L"%4d %5s %-40s %6.2f/%6.2f [%6.2f] %4s @%5.1f %s %s %s %s %s\r\n", e.code, EintragMode(i),
                        e.text, double(e.value), double(e.limit), double(e.learnedMean), EintragEinheit(i),
                        double(e.position), EintragChannel(i), EintragLocation(i), EintragInstrument(i),
                        EintragParameter(i), EintragSensor(i));
        text += line;
    }
}

int CReportStore::ReadChunk(CFile& file) {
    if (!ReadChunkInfo(file))
        return 0;
    // The entries are read through a window that ends at OwnDataEnd, so a wrong count cannot run
    // on into the subchunks.
    CChunkWindowFile own(file, OwnDataEnd());
    uint32_t version = 0;
    uint32_t count = 0;
    if (!ReadU32(own, version))
        return OwnDataShort(file);
    // Checked before m_version and the entries change, so a chunk of a newer version leaves the
    // previous content in place.
    if (version >= 5)
        RaiseUnknownVersion();
    m_version = version;
    m_entries.clear();
    // Records before version 3 end after the text and have no unit: 128 bytes instead of 132.
    const uint32_t size = version >= 3 ? kRecordSize : kOldRecordSize;
    std::vector<uint8_t> records;
    if (!own.ReadRecords(size, count, records)) {
        HabeDatenErhalten(false);
        return OwnDataShort(file);
    }
    m_entries.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        // Record layout: eight ids and codes at 0 to 31, four floats at 32 to 47, 80 bytes of text
        // at 48 to 127 and, from version 3, the unit at 128. WriteChunk must emit the fields in
        // the same order.
        uint8_t const* r = records.data() + size_t(i) * size;
        CEintrag& e = m_entries[i];
        int32_t* words[] = {&e.code,    &e.definition, &e.mode,      &e.instrument,
                            &e.channel, &e.location,   &e.parameter, &e.sensor};
        for (int k = 0; k < 8; ++k)
            *words[k] = int32_t(platform::le::GetU32(r + 4 * k));
        float* numbers[] = {&e.value, &e.limit, &e.position, &e.learnedMean};
        for (int k = 0; k < 4; ++k)
            *numbers[k] = platform::le::GetF32(r + 32 + 4 * k);
        // strnlen stops at the end of the field, so a text that fills all 80 bytes without a zero
        // does not run into the unit or the next record.
        char const* field = reinterpret_cast<char const*>(r + 48);
        e.text = CString(platform::Utf8ToWide(std::string_view(field, strnlen(field, kTextField))).c_str())
                     .Left(kReportTextChars);
        e.unit = version >= 3 ? int32_t(platform::le::GetU32(r + 128)) : -1;
        // In version 1 the numbers sit one float later, so value, limit and position are read
        // again from 36, 40 and 44. That leaves no room for a learned mean, which becomes 0.
        if (version == 1) {
            // The first number field holds a word without meaning.
            e.value = platform::le::GetF32(r + 36);
            e.limit = platform::le::GetF32(r + 40);
            e.position = platform::le::GetF32(r + 44);
            e.learnedMean = 0;
            ZahlenPruefen(e);
        }
    }
    // Names are resolved here, so the main chunk's base tables must already be loaded for them to
    // appear in the report.
    BerichtstextBilden();
    HabeDatenErhalten(true);
    // Moves on to the subchunks from wherever the entries ended.
    AdvanceToSubchunk(file);
    return ReadSubchunks(file);
}

int CReportStore::WriteChunk(CFile& file, int withSubchunks) {
    // Taken before the chunk info is written, so it marks the start of the whole chunk and not of
    // its data.
    m_startInFile = file.GetPosition();
    WriteChunkInfo(file);
    // Entries loaded from an older version are written in the current format, and the store
    // reports that version from here on.
    m_version = kWrittenVersion;
    // Works on the stored entries and not on a copy, so a NaN replaced here is also 0 in memory
    // after writing.
    for (CEintrag& e : m_entries)
        ZahlenPruefen(e);
    std::vector<uint8_t> bytes;
    // Version and count take 8 bytes; two entries make 8 + 2 * 132 = 272.
    bytes.reserve(8 + m_entries.size() * kRecordSize);
    platform::le::LeWriter out(bytes);
    out.U32(m_version);
    out.U32(uint32_t(m_entries.size()));
    for (CEintrag const& e : m_entries) {
        for (int32_t word : {e.code, e.definition, e.mode, e.instrument, e.channel, e.location, e.parameter, e.sensor})
            out.I32(word);
        for (float number : {e.value, e.limit, e.position, e.learnedMean})
            out.F32(number);
        // The limit is 79 bytes of UTF-8, not 79 characters, so at least one zero always follows
        // the text. A text of 79 umlauts would need 158 bytes and comes back shortened.
        const std::string text = platform::CutUtf8(platform::WideToUtf8(e.text.GetString()), kTextField - 1);
        out.Bytes(text.data(), text.size());
        out.Zeros(kTextField - text.size());
        out.I32(e.unit);
    }
    file.Write(bytes.data(), UINT(bytes.size()));
    return withSubchunks ? WriteSubchunks(file) : 1;
}

// Returns a reference, so the empty result has to be a static that outlives the call. The getters
// below follow the same pattern, and none of them checks i against Anzahl().
CString const& CReportStore::EintragMode(unsigned i) const {
    static const CString none;
    return m_baseTables ? m_baseTables->ModeName(m_entries[i].mode) : none;
}
CString const& CReportStore::EintragInstrument(unsigned i) const {
    static const CString none;
    return m_baseTables ? m_baseTables->InstrumentName(m_entries[i].instrument) : none;
}
CString const& CReportStore::EintragChannel(unsigned i) const {
    static const CString none;
    return m_baseTables ? m_baseTables->ChannelName(m_entries[i].channel) : none;
}
CString const& CReportStore::EintragLocation(unsigned i) const {
    static const CString none;
    return m_baseTables ? m_baseTables->LocationName(m_entries[i].location) : none;
}
CString const& CReportStore::EintragParameter(unsigned i) const {
    static const CString none;
    return m_baseTables ? m_baseTables->ParameterName(m_entries[i].parameter) : none;
}
CString const& CReportStore::EintragSensor(unsigned i) const {
    static const CString none;
    return m_baseTables ? m_baseTables->SensorName(m_entries[i].sensor) : none;
}
CString const& CReportStore::EintragEinheit(unsigned i) const {
    static const CString emptyUnit;
    if (m_baseTables == nullptr || m_entries[i].unit == -1)
        return emptyUnit;
    return m_baseTables->EinheitName(m_entries[i].unit);
}

wchar_t const* CReportStore::EintragChanPlusSensor(unsigned i) const {
    // Each thread has a buffer of its own, so a call on another thread does not overwrite the
    // result. On the same thread the next call does, for any entry or store; copy the text to keep
    // it.
    static thread_local wchar_t buffer[kReportChanPlusSensor];
    CString text = EintragChannel(i);
    if (!EintragSensor(i).IsEmpty())
        text.Format(L"%s,%s", EintragChannel(i), EintragSensor(i));
    // One place is kept for the terminating zero, so a text of 120 characters is cut to 99.
    const unsigned kept = std::min(unsigned(text.GetLength()), kReportChanPlusSensor - 1);
    std::wmemcpy(buffer, text.GetString(), kept);
    buffer[kept] = 0;
    return buffer;
}

void CReportStore::OnPopupDialog() {
    CString text;
    text.Format(L"%s Info:\nChunklänge: %lu, Start im File: %I64u\n\n", Name(), (unsigned long)ChunkLength(),
                (unsigned long long)StartImFile());
    // Shows the report text as last built; nothing is rebuilt for the dialog.
    AfxMessageBox(text + m_reportText, MB_ICONINFORMATION);
}
