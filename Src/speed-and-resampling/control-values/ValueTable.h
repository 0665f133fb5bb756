#pragma once
// The control-value table of the container: one record per control-value child, per slow-sink
// value and three statistics (mean, RMS, peak) per analog channel of the stream that carries an
// application signal; its stored lines; first light, which fits it to the children and the
// stream; the values taken from the lists of every block; channel statistics; and the export of
// values into channels. The main thread (insertion, the window) and the worker (every block)
// both use it, under the table's lock.

#include "Sibrant/Description.h"
#include "Sibrant/DzPulsListe.h"
#include "Sibrant/FueGroeHop.h"
#include "Sibrant/MeasuringUnit.h"
#include "Sibrant/Signal.h"

#include "Runcible/Train.h"

#include "platform/core/CString.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <utility>
#include <vector>
#include "speed-and-resampling/VarnockExport.h"

class CFueGroeBasis;
class CResourceSea;

class VARNOCK_EXPORT CValueContainer {
public:
    enum Kind {
        ValueList = 0,
        Mean = 1,
        Rms = 2,
        Peak = 3,
        Unplaced = 4
    };

    CValueContainer();

    int source = -1;
    int signal = -1;
    int propertyCode = 0;
    float scale = 0.0f;
    CString name;
    CMeasuringUnit unit;
    float factor = 1.0f;
    float reference = 1.0f;
    bool show = false;
    bool record = false;
    int kind = Unplaced;
    int exportTarget = -1;
    float value = 0.0f;
    unsigned time = 0;

    // "signal scale show record kind source export" with the standard stream operators.
    CString Line() const;
    // False, with the record unchanged, for a line that does not hold the seven values.
    bool FromLine(wchar_t const* line);
};

class VARNOCK_EXPORT CFueGroeTable {
public:
    struct ListEntry {
        size_t record = 0;
        CDzPulsListe list;
    };
    struct StatisticsEntry {
        size_t record = 0;
        float value = 0.0f;
    };
    // What first light found.
    struct FirstLight {
        bool listConflict = false;
        bool statisticsConflict = false;
        std::vector<CString> missingTargets;
    };

    std::unique_lock<std::mutex> Lock() const { return std::unique_lock<std::mutex>(m_lock); }

    // The records as stored under "<name>-Sources"; a missing key leaves the table unchanged,
    // lines that do not hold seven values are skipped with one message.
    void Read(CResourceSea& sea, CString const& key);
    void Write(CResourceSea& sea, CString const& key) const;

    // Main thread: a record per child (then per slow-sink value) at its position, stale value
    // records after them removed; names and units from the parameter tables.
    void BringInLine(std::vector<CFueGroeBasis*> const& children, std::vector<int> const& sinkValues);
    void RefreshNames(std::vector<CFueGroeBasis*> const& children, std::vector<int> const& sinkValues);

    // Worker: fits the table to the children and the stream; shapes `output` like the input with
    // a new result id and relabels the export channels.
    FirstLight Light(std::vector<CFueGroeBasis*> const& children, std::vector<int> const& sinkValues,
                     CSignalBase const& input, CSignalBase& output);
    // False when a list names a signal the list table does not know (first light is due).
    bool TakeLists(CTrain const& train, unsigned now);
    void Statistics(float const* samples, CDescription const& description, unsigned now);
    // Whether a record exports into a channel of the current stream.
    bool Exports() const;
    void Export(float* samples, CDescription const& description) const;

    std::vector<CValueContainer> const& Records() const { return m_records; }
    std::vector<CValueContainer>& Records() { return m_records; }
    std::map<int, ListEntry> const& Lists() const { return m_lists; }
    std::map<std::pair<int, int>, StatisticsEntry> const& StatisticsTable() const { return m_statistics; }
    std::map<int, unsigned> const& Channels() const { return m_channels; }
    void ClearLookups();
    // The channel of a record's export target in the current stream, or -1.
    int ExportChannel(CValueContainer const& record) const;

private:
    void Place(size_t position, int signal, std::vector<CValueContainer>& records) const;

    mutable std::mutex m_lock;
    std::vector<CValueContainer> m_records;
    std::map<int, ListEntry> m_lists;
    std::map<std::pair<int, int>, StatisticsEntry> m_statistics;
    std::map<int, unsigned> m_channels;
    CDescription m_description;
    // (list signal, channel) of every export into the current stream.
    std::vector<std::pair<int, unsigned>> m_exports;
    CDzPulsListe m_pulseBuffer;
};
