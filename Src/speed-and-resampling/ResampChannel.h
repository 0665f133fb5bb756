#pragma once
// One channel of a resampling job: resamples one measured channel per pulse interval to a fixed
// number of samples per revolution (or the whole block by one ratio) and sends blocks of N
// samples with their set point and resampling information. The job calls the operations one
// after the other on its thread; the channel locks nothing.
//
// Input contract: channels[i] points to the first sample of the block's channel i, and the
// downsampling filter's half length of samples lies readable before it and after the block's end
// (the job keeps neighbouring blocks around the block it feeds).

#include "speed-and-resampling/ResampJobParams.h"

#include "Sibrant/Description.h"
#include "Sibrant/ResampInfo.h"
#include "Sibrant/SetPoint.h"
#include "Sibrant/Signalieee32.h"
#include "Sibrant/TriggerInfo.h"

#include "Runcible/Train.h"

#include "platform/core/CString.h"
#include "platform/core/Object.h"

#include <cstdint>
#include <memory>
#include <vector>
#include "speed-and-resampling/VarnockExport.h"

class CDownsamplingFilter;
class CDzPulsListArray;
class CDzPulsListe;
class CtOutputWire;

// Trigger records lent out to the delay line: records below the top are lent. Taking at full
// capacity doubles the array; an empty entry gets its record when taken.
class VARNOCK_EXPORT TriggerRecordPool {
public:
    explicit TriggerRecordPool(unsigned records);
    CTriggerInfo* Acquire();
    // False, with nothing changed, for a record that is not lent out.
    bool Release(CTriggerInfo* record);
    void ReleaseAll() { m_top = 0; }
    unsigned Lent() const { return m_top; }
    unsigned Capacity() const { return static_cast<unsigned>(m_records.size()); }

private:
    std::vector<std::unique_ptr<CTriggerInfo>> m_records;
    unsigned m_top = 0;
};

class VARNOCK_EXPORT CResampChannel : public CObject {
    DECLARE_DYNAMIC(CResampChannel)
public:
    static constexpr unsigned kDelaySlots = 24;
    static constexpr unsigned kInitialCapacity = 12288;
    static constexpr unsigned kDefaultSamplesPerRev = 1021;
    static constexpr unsigned kTriggerRecords = 60;
    // Sample position of the incoming triggers that reach the forming block whatever its centre.
    static constexpr int64_t kAllTriggers = 100000;

    CResampChannel(int jobId, CtOutputWire const* ownWire, int index, CDownsamplingFilter const& filter);
    ~CResampChannel() override;
    CResampChannel(CResampChannel const&) = delete;
    CResampChannel& operator=(CResampChannel const&) = delete;

    // mode: a measurement mode, -1 none ("$Nil"), -2 keep the mode name. full: reconfigure even
    // when the application signal stays.
    void SetJob(SResampJobParams const* job, bool full, int mode);
    // Null is ignored.
    void SetInputDescription(CDescription const* description, bool force);
    // The container's limits; the statistics stay.
    void SetOptions(SResampOptions const& options);

    void ProcessInput(float const* const* channels, CDzPulsListArray const* pulseLists);
    // triggers: the block's incoming trigger records, their position the sample within the
    // input block, ascending; may be null.
    void PrepareOutput(std::vector<CTriggerInfo> const* triggers = nullptr);
    // Sends one completed block and returns false (call again); true when no block is complete.
    // triggers: the list given to PrepareOutput for this input block.
    bool EmitBlock(CtOutputWire const* wire, CDzPulsListArray const* pulseLists,
                   std::vector<CTriggerInfo> const* triggers = nullptr);
    void ReportMode(bool start);
    void EndMeasurement();

    bool IsActive() const { return m_appSignal != -1; }
    // The channel's own output wire; null when it sends on the module's multiplexed wire.
    CtOutputWire const* OwnWire() const { return m_ownWire; }
    int AppSignal() const { return m_appSignal; }
    unsigned InputChannel() const { return m_inputChannel; }
    CString const& Name() const { return m_name; }
    CString const& ModeName() const { return m_modeName; }
    float Ratio() const { return m_ratio; }
    float MinRatio() const { return m_minRatio; }
    unsigned SamplesPerRev() const { return m_samplesPerRev; }
    unsigned BlockLength() const { return m_blockLength; }
    float Advance() const { return m_advance; }
    unsigned Delay() const { return m_delay; }
    unsigned ZeroTolerance() const { return m_zeroTolerance; }
    bool ZeroSync() const { return m_zeroSync; }
    bool ZeroTest() const { return m_zeroTest; }
    unsigned TestOffset() const { return m_testOffset; }
    unsigned Available() const { return m_available; }
    unsigned Capacity() const { return m_capacity; }
    float const* WorkBuffer() const { return m_work.data(); }
    std::vector<unsigned> const& ZeroPositions() const { return m_zeroPositions; }
    SResampOptions const& Statistics() const { return m_stats; }
    unsigned BlocksSent() const { return m_blocksSent; }
    uint64_t InputSamples() const { return m_inputSamples; }
    CSignalieee32 const& Output() const { return m_output; }
    CResampInfo const& Info() const { return m_info; }
    // The job fills the information that goes out with every block.
    CResampInfo& Info() { return m_info; }
    TriggerRecordPool const& TriggerPool() const { return m_pool; }
    // Records collected for the block that is forming.
    size_t PendingTriggers() const { return m_pending.size(); }
    bool IsDebugChannel() const { return m_jobId == m_debugGroup && m_index == m_debugChannel; }
    // On: this channel becomes the debug channel; off: a debug selection of this channel ends.
    void SelectForDebug(bool on);

private:
    bool JobValid() const { return m_job != nullptr && m_job->Valid; }
    void FindSignal();
    bool FindInputChannel();
    void Reset();
    void SetOutputKey();
    // Tells the output window once until the next reset; a repeat goes to the debugging tab.
    void ReportOnce(CString const& text);
    unsigned ResampleByPulses(float const* input, CDzPulsListe const& list, CDzPulsListe const* zeroList);
    unsigned ResampleByRatio(float const* input);
    void ComputeSetPoint(CSetPoint& point, unsigned m, CDzPulsListArray const* pulseLists) const;
    void AddFractionalAdvance();
    // Copies the incoming records up to sample `limit` into the list.
    void CollectTriggers(std::vector<CTriggerInfo*>& into, int64_t limit);
    void GiveBackTriggers(std::vector<CTriggerInfo*>& list);
    // Empties the delay line's lists and the forming block's list; every record goes back.
    void ClearTriggerLists();

    int m_jobId;
    int m_index;
    CtOutputWire const* m_ownWire;
    CDownsamplingFilter const& m_filter;
    CString m_name;
    CString m_modeName{L"$Nil"};
    int m_appSignal = -1;
    unsigned m_inputChannel = 0;
    SResampJobParams const* m_job = nullptr;
    int m_debugGroup = -1;
    int m_debugChannel = 0;

    // Input side.
    CDescription m_inputDescription;
    bool m_haveDescription = false;
    unsigned m_inputChannels = 0;
    unsigned m_inputLength = 0;
    float m_dt = 0.0f;
    float m_fs = 0.0f;
    uint64_t m_inputSamples = 0;

    // Resampling state.
    float m_ratio = 3.0f;
    float m_minRatio = 1.0f;
    int m_downsamplingMethod = 2;
    float m_phase = 0.0f;
    float m_average = 0.0f;
    float m_minMax = 0.0f;
    std::vector<float> m_work;
    unsigned m_capacity = kInitialCapacity;
    SResampOptions m_stats;

    // Output side.
    CSignalieee32 m_output;
    CXChannelDescription m_xTemplate;
    bool m_descriptionChanged = false;
    unsigned m_fill = 0;
    unsigned m_blockLength = 4096;
    unsigned m_samplesPerRev = kDefaultSamplesPerRev;
    float m_advance = 4096.0f;
    float m_advanceRemainder = 0.0f;
    CResampInfo m_info;
    std::unique_ptr<CTrain> m_train;
    unsigned m_blocksSent = 0;
    unsigned m_read = 0;
    unsigned m_available = 0;
    unsigned m_consumed = 0;
    unsigned m_nextAdvance = 0;
    bool m_holdBack = false;

    // Latency correction.
    CSetPoint m_setPoints[kDelaySlots];
    std::vector<CTriggerInfo*> m_triggerLists[kDelaySlots];
    // Records of the block that is forming; they join slot 0 when the block completes.
    std::vector<CTriggerInfo*> m_pending;
    TriggerRecordPool m_pool{kTriggerRecords};
    std::vector<CTriggerInfo> const* m_triggers = nullptr;
    size_t m_triggerNext = 0;
    unsigned m_delay = 0;
    unsigned m_filled = 0;
    int m_timeSignal = -1;

    // Zero-pulse alignment.
    bool m_zeroSync = false;
    bool m_zeroPresent = false;
    std::vector<unsigned> m_zeroPositions;
    unsigned m_zeroTolerance = 2;
    bool m_zeroTest = false;
    float m_testAngle = 0.0f;
    unsigned m_testOffset = 0;

    // Faults of the input already told since the last reset.
    std::vector<CString> m_told;
};
