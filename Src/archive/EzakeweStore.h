#pragma once
// The single-value chunk "Ezkw": one record per characteristic single value of a test (six key
// ids, value, limit, position, learned mean, unit id, state word), with earlier values of the
// same quantity as history records. The ids index the base tables of the main chunk above.

#include "archive/StoreModule.h"

#include "platform/core/CString.h"

#include <cstdint>
#include <vector>
#include "archive/CairnelExport.h"

class CIdNameDoubleMap;
class CQEvValueStore;
class CQtParamInstance;
class CQuinTabBaseStore;
class QClavis;
class QEvStoreSValue;

class CAIRNEL_EXPORT CEzakeweStore : public CStoreModule {
    DECLARE_DYNCREATE(CEzakeweStore)
public:
    static constexpr uint32_t kWrittenVersion = 2;
    static constexpr uint32_t kRecordSize = 52;
    static constexpr uint32_t kOldRecordSize = 48;
    static constexpr unsigned kSortKeys = 5;

    struct CEintrag {
        int32_t mode = -1;
        int32_t instrument = -1;
        int32_t channel = -1;
        int32_t location = -1;
        int32_t parameter = -1;
        int32_t sensor = -1;
        uint32_t history = 0;
        float value = 0;
        float limit = 0;
        float position = 0;
        float learnedMean = 0;
        int32_t unit = 0;
        uint32_t state = 0;
        int32_t sortKeys[kSortKeys] = {};
    };

    CEzakeweStore();
    ~CEzakeweStore() override;

    void Create(CString const& name, CModule* parent) override;
    void OnPopupDialog() override;
    int ReadChunk(CFile& file) override;
    int WriteChunk(CFile& file, int withSubchunks) override;
    void ResetContent() override;

    // Fills the records from a value store (the default one when none is given).
    void FillDataContent(CQEvValueStore const* store, int historyDepth);

    unsigned Anzahl() const { return m_count; }
    CEintrag const& Eintrag(unsigned i) const { return m_entries[i]; }
    uint32_t Version() const { return m_version; }
    CQuinTabBaseStore* BaseTables() const { return m_baseTables; }

    CString const& EintragMode(unsigned i) const;
    CString const& EintragInstrument(unsigned i) const;
    CString const& EintragChannel(unsigned i) const;
    CString const& EintragLocation(unsigned i) const;
    CString const& EintragParameter(unsigned i) const;
    CString const& EintragSensor(unsigned i) const;
    CString const& EintragEinheit(unsigned i) const;
    float EintragWert(unsigned i) const { return m_entries[i].value; }
    float EintragGrenze(unsigned i) const { return m_entries[i].limit; }
    float EintragPosition(unsigned i) const { return m_entries[i].position; }
    float EintragLernmittel(unsigned i) const { return m_entries[i].learnedMean; }

    // Channel, then ",sensor" when there is a sensor; at most 99 characters, in a buffer of the
    // overload that stays valid until its next call.
    wchar_t const* EintragChanPlusSensor(unsigned i) const;
    wchar_t const* EintragChanPlusSensor(CEintrag const* entry) const;

    // `maps` are five consecutive maps: modes, channel-plus-sensor, locations, instruments,
    // parameters.
    void EintraegeSortieren(CIdNameDoubleMap const* maps);
    int EintragSortierVergleich(CEintrag const* a, CEintrag const* b) const;

    wchar_t const* DumpEintrag(CEintrag const* entry) const;
    wchar_t const* DumpEintragRDb(CEintrag const* entry) const;
    void DumpContent(bool withTables) const;

    // Warn of values that are not a number (they are stored as 0 all the same).
    void NanWarnung(bool on) { m_debugOutput = on; }
    // Appends a copy of a record.
    void EintragEintragen(CEintrag const& entry);

private:
    void WertEintragen(CQEvValueStore const* store, CQtParamInstance& database, QClavis const& key,
                       QEvStoreSValue const& value, int historyIndex);
    void MehrEintraege(unsigned n, bool keep);
    CString const& Name(int table, int32_t id) const;

    std::vector<CEintrag> m_entries;
    unsigned m_count = 0;
    uint32_t m_version = kWrittenVersion;
    CQuinTabBaseStore* m_baseTables = nullptr;
    CIdNameDoubleMap const* m_sortMaps = nullptr;
    bool m_debugOutput = true;
};
