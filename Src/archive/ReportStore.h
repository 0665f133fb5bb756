#pragma once
// The report store chunk "RpSt": the defect entries of one test as the result shop held them at
// its end (code, definition code, six key ids into the main chunk's base tables, value, limit,
// position, learned mean, definition text, unit id), and the plain-text report built from them
// and the main chunk.

#include "archive/StoreModule.h"

#include "platform/core/CString.h"

#include <cstdint>
#include <vector>
#include "archive/CairnelExport.h"

class CGtrChunkStore;
class CQuinTabBaseStore;

class CAIRNEL_EXPORT CReportStore : public CStoreModule {
    DECLARE_DYNCREATE(CReportStore)
public:
    static constexpr uint32_t kWrittenVersion = 4;
    static constexpr uint32_t kRecordSize = 132;
    static constexpr uint32_t kOldRecordSize = 128;
    static constexpr unsigned kTextField = 80;

    struct CEintrag {
        int32_t code = 0;
        int32_t definition = 0;
        int32_t mode = -1;
        int32_t instrument = -1;
        int32_t channel = -1;
        int32_t location = -1;
        int32_t parameter = -1;
        int32_t sensor = -1;
        float value = 0;
        float limit = 0;
        float position = 0;
        float learnedMean = 0;
        // At most 79 characters.
        CString text;
        int32_t unit = -1;
    };

    CReportStore();
    ~CReportStore() override;

    void Create(CString const& name, CModule* parent) override;
    void OnPopupDialog() override;
    int ReadChunk(CFile& file) override;
    int WriteChunk(CFile& file, int withSubchunks) override;
    void ResetContent() override;

    // Fills the entries from the default result shop, with units from the default value store.
    void FillDataContent();
    // Appends an entry (its text cut to 79 characters) and rebuilds the report text.
    void EintragEintragen(CEintrag const& entry);

    unsigned Anzahl() const { return unsigned(m_entries.size()); }
    CEintrag const& Eintrag(unsigned i) const { return m_entries[i]; }
    int EintragCode(unsigned i) const { return m_entries[i].code; }
    CString const& EintragText(unsigned i) const { return m_entries[i].text; }
    uint32_t Version() const { return m_version; }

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
    // At most 99 characters, in one buffer that stays valid until the next call.
    wchar_t const* EintragChanPlusSensor(unsigned i) const;

    CString const& Berichtstext() const { return m_reportText; }
    void FehlerberichtErstellen(CString& text) const;

private:
    void BerichtstextBilden();
    // Reports a NaN number of an entry and puts 0 in its place.
    static void ZahlenPruefen(CEintrag& entry);

    std::vector<CEintrag> m_entries;
    uint32_t m_version = kWrittenVersion;
    CGtrChunkStore* m_main = nullptr;
    CQuinTabBaseStore* m_baseTables = nullptr;
    CString m_reportText;
};
