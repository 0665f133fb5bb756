#pragma once
// The base tables of an archived test: the names of the mode, instrument, channel, location,
// instrument-parameter, sensor and unit ids that curves and values use, so an archive reads
// without the parameter database it was written with. Held by the main chunk and written behind
// its data.

#include "Fundrel/IdNameDoubleMap.h"

#include "platform/core/CString.h"
#include "platform/core/File.h"

#include <cstdint>
#include "archive/CairnelExport.h"

class CQtParamInstance;

class CAIRNEL_EXPORT CQuinTabBaseStore {
public:
    static constexpr uint32_t kWrittenVersion = 2;
    static constexpr int kTables = 7;

    CQuinTabBaseStore() = default;
    CQuinTabBaseStore(CQuinTabBaseStore const&) = default;
    CQuinTabBaseStore& operator=(CQuinTabBaseStore const&) = default;
    virtual ~CQuinTabBaseStore() = default;

    int ModeId(CString const& name) const { return m_tables[Modes].get_id(name); }
    int InstrumentId(CString const& name) const { return m_tables[Instruments].get_id(name); }
    int ChannelId(CString const& name) const { return m_tables[Channels].get_id(name); }
    int LocationId(CString const& name) const { return m_tables[Locations].get_id(name); }
    int ParameterId(CString const& name) const { return m_tables[Parameters].get_id(name); }
    int SensorId(CString const& name) const { return m_tables[Sensors].get_id(name); }
    int EinheitId(CString const& name) const { return m_tables[Units].get_id(name); }

    CString const& ModeName(int id) const { return m_tables[Modes].get_name(id); }
    CString const& InstrumentName(int id) const { return m_tables[Instruments].get_name(id); }
    CString const& ChannelName(int id) const { return m_tables[Channels].get_name(id); }
    CString const& LocationName(int id) const { return m_tables[Locations].get_name(id); }
    CString const& ParameterName(int id) const { return m_tables[Parameters].get_name(id); }
    CString const& SensorName(int id) const { return m_tables[Sensors].get_name(id); }
    CString const& EinheitName(int id) const { return m_tables[Units].get_name(id); }

    int FindModeId(CString const& name) { return m_tables[Modes].insert(name); }
    int FindInstrumentId(CString const& name) { return m_tables[Instruments].insert(name); }
    int FindChannelId(CString const& name) { return m_tables[Channels].insert(name); }
    int FindLocationId(CString const& name) { return m_tables[Locations].insert(name); }
    int FindParameterId(CString const& name) { return m_tables[Parameters].insert(name); }
    int FindSensorId(CString const& name) { return m_tables[Sensors].insert(name); }
    int FindEinheitId(CString const& name) { return m_tables[Units].insert(name); }

    CIdNameDoubleMap const& ModeNames() const { return m_tables[Modes]; }
    CIdNameDoubleMap const& InstrumentNames() const { return m_tables[Instruments]; }
    CIdNameDoubleMap const& ChannelNames() const { return m_tables[Channels]; }
    CIdNameDoubleMap const& LocationNames() const { return m_tables[Locations]; }
    CIdNameDoubleMap const& ParameterNames() const { return m_tables[Parameters]; }
    CIdNameDoubleMap const& SensorNames() const { return m_tables[Sensors]; }
    CIdNameDoubleMap const& UnitNames() const { return m_tables[Units]; }

    // Six tables from the parameter database (the process-wide one when none is given); the
    // units are entered by the curve chunks.
    void CopyBaseTables(CQtParamInstance* database = nullptr);
    // 1 when the block was read whole; a block of a newer version raises code 7. A block whose
    // tables end before their counts do fails with 0.
    int ReadData(CFile& file);
    int WriteData(CFile& file);
    void ResetContent() { m_containsData = false; }
    void Create() {}
    bool ContainsData() const { return m_containsData; }
    uint32_t Version() const { return m_version; }
    void DumpStdout() const;

private:
    enum Table {
        Modes,
        Instruments,
        Channels,
        Locations,
        Parameters,
        Sensors,
        Units
    };

    uint32_t m_version = 0;
    bool m_containsData = false;
    CIdNameDoubleMap m_tables[kTables];
};
