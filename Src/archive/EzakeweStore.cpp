#include "archive/EzakeweStore.h"

#include "archive/ChunkWindowFile.h"
#include "archive/MainChunkStore.h"

#include "Bellcove/PrWin.h"
#include "Dunmere/QtParamInstance.h"
#include "evaluation/QEvValueStore.h"
#include "module-framework/TestRunState.h"

#include "platform/core/ByteOrder.h"
#include "platform/core/MessageBox.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <cstdlib>
#include <cwchar>

IMPLEMENT_DYNCREATE(CEzakeweStore, CStoreModule)

namespace {

enum EzakeweTable {
    EzModes,
    EzInstruments,
    EzChannels,
    EzLocations,
    EzParameters,
    EzSensors,
    EzUnits
};

constexpr unsigned kEzChanPlusSensor = 100;
constexpr unsigned kEzDumpText = 200;

// The comparison of the run-time library's quick sort, through the store that sorts.
thread_local CEzakeweStore const* g_ezakeweSorting = nullptr;

int EzakeweCompare(void const* a, void const* b) {
    return g_ezakeweSorting->EintragSortierVergleich(static_cast<CEzakeweStore::CEintrag const*>(a),
                                                     static_cast<CEzakeweStore::CEintrag const*>(b));
}

void EzakeweCopyText(wchar_t* buffer, unsigned size, CString const& text) {
    const unsigned kept = std::min(unsigned(text.GetLength()), size - 1);
    std::wmemcpy(buffer, text.GetString(), kept);
    buffer[kept] = 0;
}

}  // namespace

CEzakeweStore::CEzakeweStore() : CStoreModule("Ezkw") {}

CEzakeweStore::~CEzakeweStore() = default;

void CEzakeweStore::Create(CString const& name, CModule* parent) {
    CStoreModule::Create(name, parent);
    auto* main = dynamic_cast<CMainChunkStore*>(MainChunkStore());
    if (main == nullptr || main == static_cast<CStoreModule*>(this)) {
        AfxMessageBox(L"EzakeweStore: MainChunk::QuinTabStore nicht gefunden!", MB_ICONERROR);
        return;
    }
    m_baseTables = main->QuinTabStore();
}

void CEzakeweStore::ResetContent() {
    m_count = 0;
    HabeDatenErhalten(false);
}

void CEzakeweStore::MehrEintraege(unsigned n, bool keep) {
    if (!m_entries.empty() && m_entries.size() >= n)
        return;
    size_t capacity = 1;
    while (capacity < n)
        capacity *= 2;
    std::vector<CEintrag> grown(capacity);
    if (keep)
        std::copy(m_entries.begin(), m_entries.begin() + m_count, grown.begin());
    m_entries.swap(grown);
}

void CEzakeweStore::EintragEintragen(CEintrag const& entry) {
    MehrEintraege(m_count + 1, true);
    m_entries[m_count++] = entry;
    HabeDatenErhalten(true);
}

void CEzakeweStore::FillDataContent(CQEvValueStore const* store, int historyDepth) {
    HabeDatenErhalten(false);
    m_count = 0;
    if (store == nullptr)
        store = CEvStoreServer<CQEvValueStore>::Object().Store(-1);
    if (store == nullptr || m_baseTables == nullptr)
        return;
    auto const& values = store->SingleValueMap();
    MehrEintraege(unsigned(values.size()), false);
    CQtParamInstance database;
    const unsigned strategy = McGetSpeicherstrategie();
    auto const& storage = database.IpParamAndStore();
    for (auto const& [key, value] : values) {
        const auto row = storage.find(key);
        if (row != storage.end() && (strategy & unsigned(row->second.StoreMask)) != 0)
            WertEintragen(store, database, key, value, 0);
    }
    HabeDatenErhalten(m_count > 0);
    auto const& history = store->SingleValueMapSectionHistory();
    if (historyDepth <= 0 || history.empty())
        return;
    MehrEintraege(unsigned(values.size()) * unsigned(historyDepth + 1), true);
    for (auto group = history.begin(); group != history.end();) {
        auto end = group;
        auto sameKey = [&group](auto const& entry) {
            return std::equal(entry.first.part, entry.first.part + 6, group->first.part);
        };
        while (end != history.end() && sameKey(*end))
            ++end;
        int index = 1;
        for (auto entry = end; entry != group && index <= historyDepth; ++index) {
            --entry;
            const QClavis key(entry->first.part);
            WertEintragen(store, database, key, entry->second, index);
        }
        group = end;
    }
    HabeDatenErhalten(m_count > 0);
}

void CEzakeweStore::WertEintragen(CQEvValueStore const* store, CQtParamInstance& database, QClavis const& key,
                                  QEvStoreSValue const& value, int historyIndex) {
    if (m_count >= m_entries.size())
        MehrEintraege(unsigned(std::max<size_t>(1, m_entries.size() * 2)), true);
    CEintrag& entry = m_entries[m_count++];
    entry = CEintrag();
    CString mode = database.ModeName(key.part[0]);
    if (historyIndex > 0) {
        CString indexed;
        indexed.Format(L"%s [%d]", mode, historyIndex);
        mode = indexed.Left(499);
    }
    entry.mode = m_baseTables->FindModeId(mode);
    entry.instrument = key.part[1];
    entry.channel = key.part[2];
    entry.location = key.part[3];
    entry.parameter = m_baseTables->FindParameterId(database.InstrumentParamName(key.part[4]));
    entry.sensor = key.part[5];
    entry.history = uint32_t(historyIndex);
    entry.value = value.Value;
    entry.limit = value.Limit;
    entry.position = value.Position;
    entry.learnedMean = value.Reference;
    entry.state = uint32_t(value.LimitState);
    entry.unit = m_baseTables->FindEinheitId(store->GetMeasuringUnit(key).prefixunit(false));
    float* numbers[] = {&entry.value, &entry.limit, &entry.position, &entry.learnedMean};
    if (std::any_of(std::begin(numbers), std::end(numbers), [](float* n) { return std::isnan(*n); })) {
        if (m_debugOutput)
            PrWin::Output(PrWin::CatDebugging, PrWin::StyleWarning,
                          L"Clavis %s has illegal values: %g / %g @ %g ^ %g\n",
                          database.FormatClavisText(key, std::bitset<6>().set()), double(entry.value),
                          double(entry.limit), double(entry.position), double(entry.learnedMean));
        for (float* n : numbers)
            if (std::isnan(*n))
                *n = 0;
    }
}

int CEzakeweStore::ReadChunk(CFile& file) {
    if (!ReadChunkInfo(file))
        return 0;
    CChunkWindowFile own(file, OwnDataEnd());
    uint32_t version = 0;
    uint32_t count = 0;
    if (!ReadU32(own, version))
        return OwnDataShort(file);
    if (version >= 3)
        RaiseUnknownVersion();
    m_version = version;
    m_count = 0;
    const uint32_t size = version == 2 ? kRecordSize : kOldRecordSize;
    std::vector<uint8_t> records;
    if (!own.ReadRecords(size, count, records)) {
        HabeDatenErhalten(false);
        return OwnDataShort(file);
    }
    MehrEintraege(count, false);
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t const* r = records.data() + size_t(i) * size;
        CEintrag& entry = m_entries[i];
        entry = CEintrag();
        int32_t* ids[] = {&entry.mode,     &entry.instrument, &entry.channel,
                          &entry.location, &entry.parameter,  &entry.sensor};
        for (int k = 0; k < 6; ++k)
            *ids[k] = int32_t(platform::le::GetU32(r + 4 * k));
        entry.history = platform::le::GetU32(r + 24);
        entry.value = platform::le::GetF32(r + 28);
        entry.limit = platform::le::GetF32(r + 32);
        entry.position = platform::le::GetF32(r + 36);
        const uint32_t tail = version == 2 ? 44 : 40;
        if (version == 2)
            entry.learnedMean = platform::le::GetF32(r + 40);
        entry.unit = int32_t(platform::le::GetU32(r + tail));
        entry.state = platform::le::GetU32(r + tail + 4);
    }
    m_count = count;
    HabeDatenErhalten(count != 0);
    AdvanceToSubchunk(file);
    return ReadSubchunks(file);
}

int CEzakeweStore::WriteChunk(CFile& file, int withSubchunks) {
    m_startInFile = file.GetPosition();
    WriteChunkInfo(file);
    m_version = kWrittenVersion;
    std::vector<uint8_t> bytes;
    bytes.reserve(8 + size_t(m_count) * kRecordSize);
    platform::le::LeWriter out(bytes);
    out.U32(m_version);
    out.U32(m_count);
    for (unsigned i = 0; i < m_count; ++i) {
        CEintrag const& e = m_entries[i];
        for (int32_t id : {e.mode, e.instrument, e.channel, e.location, e.parameter, e.sensor})
            out.I32(id);
        out.U32(e.history);
        for (float number : {e.value, e.limit, e.position, e.learnedMean})
            out.F32(number);
        out.I32(e.unit);
        out.U32(e.state);
    }
    file.Write(bytes.data(), UINT(bytes.size()));
    return withSubchunks ? WriteSubchunks(file) : 1;
}

CString const& CEzakeweStore::Name(int table, int32_t id) const {
    static const CString none;
    if (m_baseTables == nullptr)
        return none;
    switch (table) {
    case EzModes: return m_baseTables->ModeName(id);
    case EzInstruments: return m_baseTables->InstrumentName(id);
    case EzChannels: return m_baseTables->ChannelName(id);
    case EzLocations: return m_baseTables->LocationName(id);
    case EzParameters: return m_baseTables->ParameterName(id);
    case EzSensors: return m_baseTables->SensorName(id);
    default: return m_baseTables->EinheitName(id);
    }
}

CString const& CEzakeweStore::EintragMode(unsigned i) const { return Name(EzModes, m_entries[i].mode); }
CString const& CEzakeweStore::EintragInstrument(unsigned i) const {
    return Name(EzInstruments, m_entries[i].instrument);
}
CString const& CEzakeweStore::EintragChannel(unsigned i) const { return Name(EzChannels, m_entries[i].channel); }
CString const& CEzakeweStore::EintragLocation(unsigned i) const { return Name(EzLocations, m_entries[i].location); }
CString const& CEzakeweStore::EintragParameter(unsigned i) const { return Name(EzParameters, m_entries[i].parameter); }
CString const& CEzakeweStore::EintragSensor(unsigned i) const { return Name(EzSensors, m_entries[i].sensor); }
CString const& CEzakeweStore::EintragEinheit(unsigned i) const { return Name(EzUnits, m_entries[i].unit); }

wchar_t const* CEzakeweStore::EintragChanPlusSensor(unsigned i) const {
    static thread_local wchar_t buffer[kEzChanPlusSensor];
    EzakeweCopyText(buffer, kEzChanPlusSensor, EintragChanPlusSensor(&m_entries[i]));
    return buffer;
}

wchar_t const* CEzakeweStore::EintragChanPlusSensor(CEintrag const* entry) const {
    static thread_local wchar_t buffer[kEzChanPlusSensor];
    CString text = Name(EzChannels, entry->channel);
    CString const& sensor = Name(EzSensors, entry->sensor);
    if (!sensor.IsEmpty())
        text += L"," + sensor;
    EzakeweCopyText(buffer, kEzChanPlusSensor, text);
    return buffer;
}

void CEzakeweStore::EintraegeSortieren(CIdNameDoubleMap const* maps) {
    m_sortMaps = maps;
    if (maps == nullptr)
        return;
    for (unsigned i = 0; i < m_count; ++i) {
        CEintrag& e = m_entries[i];
        e.sortKeys[0] = maps[0].get_id(Name(EzModes, e.mode));
        e.sortKeys[1] = maps[1].get_id(CString(EintragChanPlusSensor(&e)));
        e.sortKeys[2] = maps[2].get_id(Name(EzLocations, e.location));
        e.sortKeys[3] = maps[3].get_id(Name(EzInstruments, e.instrument));
        e.sortKeys[4] = maps[4].get_id(Name(EzParameters, e.parameter));
    }
    g_ezakeweSorting = this;
    std::qsort(m_entries.data(), m_count, sizeof(CEintrag), EzakeweCompare);
    g_ezakeweSorting = nullptr;
}

int CEzakeweStore::EintragSortierVergleich(CEintrag const* a, CEintrag const* b) const {
    if (m_sortMaps == nullptr)
        return 0;
    for (unsigned k = 0; k < kSortKeys; ++k) {
        if (a->sortKeys[k] < b->sortKeys[k])
            return -1;
        if (a->sortKeys[k] > b->sortKeys[k])
            return 1;
    }
    return 0;
}

wchar_t const* CEzakeweStore::DumpEintrag(CEintrag const* e) const {
    static thread_local wchar_t buffer[kEzDumpText];
    CString text;
    text.Format(L"%s [%d] %s [%d] %s [%d] %s [%d] %s [%d] %s [%d]", Name(EzModes, e->mode), e->mode,
                Name(EzInstruments, e->instrument), e->instrument, Name(EzChannels, e->channel), e->channel,
                Name(EzLocations, e->location), e->location, Name(EzParameters, e->parameter), e->parameter,
                Name(EzSensors, e->sensor), e->sensor);
    EzakeweCopyText(buffer, kEzDumpText, text);
    return buffer;
}

wchar_t const* CEzakeweStore::DumpEintragRDb(CEintrag const* e) const {
    static thread_local wchar_t buffer[kEzDumpText];
    CString text;
    text.Format(L"[%d] [%d] [%d] [%d] [%d] = %s / %s / %s / %s / %s", e->sortKeys[0], e->sortKeys[1], e->sortKeys[2],
                e->sortKeys[3], e->sortKeys[4], Name(EzModes, e->mode), CString(EintragChanPlusSensor(e)),
                Name(EzLocations, e->location), Name(EzInstruments, e->instrument), Name(EzParameters, e->parameter));
    EzakeweCopyText(buffer, kEzDumpText, text);
    return buffer;
}

void CEzakeweStore::DumpContent(bool withTables) const {
    if (withTables && m_baseTables)
        m_baseTables->DumpStdout();
    PrWin::Output(PrWin::CatDebugging, L"Einzahlkennwert-Store (Auszug): -----------------------\n");
    for (unsigned i = 0; i < std::min(m_count, 50u); ++i)
        PrWin::Output(PrWin::CatDebugging, L"%s --> %5.2f %s\n", CString(DumpEintrag(&m_entries[i])),
                      double(m_entries[i].value), EintragEinheit(i));
    PrWin::Output(PrWin::CatDebugging, L"----------------------------------------\n");
}

void CEzakeweStore::OnPopupDialog() {
    CString count;
    count.Format(L"%3u Einträge", m_count);
    AfxMessageBox(InfoText() + count, MB_ICONINFORMATION);
}
