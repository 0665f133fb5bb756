#pragma once
// The protocol chunk "GtPS": the single values of a test protocol in the form of the older
// product family. Held condensed: a sorted array of 32-byte records whose names are small ids,
// with one name table per kind of name. Chunks of version 0 hold full protocol item records and
// are condensed while they are read. Protocol items are built from the records on demand and
// given back to the store's pool afterwards.

#include "archive/ProtocolItem.h"
#include "archive/StoreModule.h"

#include "platform/core/CString.h"
#include "platform/core/List.h"
#include "platform/core/Object.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>
#include "archive/CairnelExport.h"

class CGtrDataChunkInfo;

namespace GtrProtocolStore {

// One condensed line; also the record layout in the chunk.
struct SProtItemCondensed {
    int16_t mode = 0;
    int16_t channel = 0;
    int16_t location = 0;
    int16_t instrument = 0;
    int16_t parameter = 0;
    float value = 0;
    float limit = 0;
    float position = 0;
    int16_t unit = 0;
    int16_t label = 0;
    int16_t specification = 0;
};

// Name to id, one map per dimension: 0 mode, 1 channel, 2 location, 3 instrument, 4 parameter,
// 5 unit, 6 label, 7 specification. Ids are 1, 2, 3... in the order names are entered; the empty
// name is 0 and never entered.
struct CAIRNEL_EXPORT SProtItemNamensTabelle {
    static constexpr int kDimensions = 8;
    // Ids must fit the 16-bit fields of a record.
    static constexpr int kMaxId = 32767;

    // 0 for the empty name, -1 for an unknown one unless `enter` is set (then its new id; -1 when
    // the dimension is full).
    int Id(int dimension, CString const& name, bool enter);
    CString const& Name(int dimension, int id) const;
    void Clear();

    std::map<CString, int> ids[kDimensions];
    std::vector<CString> names[kDimensions];
};

}  // namespace GtrProtocolStore

// Protocol items of one mode and channel.
class CAIRNEL_EXPORT CGtrProtocolGroup : public CObject {
public:
    static constexpr unsigned max_chars = 80;

    CGtrProtocolGroup() = default;
    ~CGtrProtocolGroup() override;

    void Neubeginn(wchar_t const* mode, wchar_t const* channel);
    wchar_t const* Mode() const { return m_mode; }
    wchar_t const* Channel() const { return m_channel; }
    CObList& Liste() { return m_items; }

private:
    wchar_t m_mode[max_chars] = {};
    wchar_t m_channel[max_chars] = {};
    CObList m_items;
};

class CAIRNEL_EXPORT CGtrProtocolStore : public CStoreModule {
    DECLARE_DYNCREATE(CGtrProtocolStore)
public:
    static constexpr uint32_t kRecordSize = 32;

    CGtrProtocolStore();
    ~CGtrProtocolStore() override;

    void Create(CString const& name, CModule* parent) override;
    void OnPopupDialog() override;
    int ReadChunk(CFile& file) override;
    int WriteChunk(CFile& file, int withSubchunks) override;
    void ResetContent() override;
    // Not supported for this chunk: nothing happens.
    void FillDataContent() {}

    void ProtokollEintragEintragen(CQuinterMFC const& key, float value, float limit, float position,
                                   CString const& unit, CString const& specification);
    void ProtokollEintragEintragen(CProtocolItem const* item);
    bool FindeProtokollEintrag(CProtocolItem* item);

    // Items taken from the store's pool; give them back with LeereTempProtListe.
    int BildeTempProtListe(CObList* list);
    int BildeTempProtListe(CString mode, CString channel, CObList& list);
    void LeereTempProtListe(CObList* list);
    void LeereTempProtListe(CObList& list) { LeereTempProtListe(&list); }

    int NenneAlleModes(CStringList& out) const;
    int NenneAlleKanaele(CStringList& out) const;

    CObList* Protokolle() { return &m_ownList; }
    CObList* ZustandGruppen() { return &m_topGroups; }
    bool KomprimiertesFormat() const { return m_version != 0; }
    uint32_t Version() const { return m_version; }
    unsigned Anzahl() const { return unsigned(m_count); }
    GtrProtocolStore::SProtItemCondensed const& Record(unsigned i) const { return m_records[i]; }
    GtrProtocolStore::SProtItemNamensTabelle const& Namen() const { return m_names; }

    void ChunkInfoSetzen(CGtrDataChunkInfo* info) const;

private:
    void ProtItemEinsortieren(CProtocolItem const* item);
    GtrProtocolStore::SProtItemCondensed* FindeKondensItem(int mode, int channel, int location, int instrument,
                                                           int parameter, int& index);
    void MehrKondesProtokolle(int count);
    // Enters the names of the file's table (id and name per dimension) and renumbers the records
    // where the store gives a name another id.
    void NamenstabelleAbgleichen(std::vector<std::pair<int, CString>> const* fileEntries);
    CGtrProtocolGroup* FindeInListe(CObList& list, wchar_t const* mode, wchar_t const* channel) const;
    void GruppenSortieren(std::vector<CProtocolItem const*>& items);
    CGtrProtocolGroup* FreieGruppe(wchar_t const* mode, wchar_t const* channel);
    CProtocolItem* ItemAusPool();
    void ItemFuellen(CProtocolItem* item, GtrProtocolStore::SProtItemCondensed const& record, CString const& mode,
                     CString const& channel) const;
    // Sorts the records by their five ids and keeps the last of equal ones.
    void RecordsOrdnen();
    bool ReadCondensed(CFile& own, uint32_t count);
    bool ReadFull(CFile& own, uint32_t count);

    uint32_t m_version = 0;
    CObList m_ownList;
    std::vector<std::unique_ptr<CGtrProtocolGroup>> m_groups;
    size_t m_groupsInUse = 0;
    CObList m_topGroups;
    std::vector<GtrProtocolStore::SProtItemCondensed> m_records;
    int m_count = 0;
    GtrProtocolStore::SProtItemNamensTabelle m_names;
    // Every item the store made; m_idle holds those given back.
    std::vector<std::unique_ptr<CProtocolItem>> m_madeItems;
    std::vector<CProtocolItem*> m_idle;
};
