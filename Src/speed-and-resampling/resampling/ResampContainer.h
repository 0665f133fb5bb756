#pragma once
// The resampling container: keeps a short history of sample blocks, pulse lists and trigger
// points around a middle block, so that the shared downsampling filter always has look-ahead,
// and drives the multi-group resampling modules below it. It holds the resampling options and
// the reference rotor of every speed source, and forwards the test-run keys; the key that ends
// a measurement leaves only after the output of its own block.

#include "speed-and-resampling/resampling/ResampMultiGroup.h"

#include "processing-modules/ProcModuleBase.h"

#include "Sibrant/DownsamplingFilter.h"
#include "Sibrant/DzPulsListArray.h"
#include "Sibrant/DzPulsListe.h"
#include "Sibrant/FueGroeHop.h"
#include "Sibrant/Signalieee32.h"
#include "Sibrant/TriggerInfo.h"

#include "Fundrel/QueuedTimer.h"
#include "platform/core/Sync.h"

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>
#include "speed-and-resampling/VarnockExport.h"

// The options the dialog edits; they are the container's settings.
struct VARNOCK_EXPORT ResampContainerOptions {
    int extremeDownsampling = 0;
    float minSpeedRpm = 30.0f;
    int upsampling = 0;
    unsigned warnPercent = 20;
    int restartAtStart = 1;
    int delayCompensation = 0;

    // The record every channel gets (minimum speed in revolutions per second, 0.01 at least).
    SResampOptions ToOptions() const;
};

class CThreadHead;

class VARNOCK_EXPORT CResampContainer : public CProcModuleBase {
    DECLARE_DYNCREATE(CResampContainer)
public:
    CResampContainer();
    ~CResampContainer() override;

    void Create(CString const& name, CModule* parent) override;
    void PostCreate() override;
    void OnPopupDialog() override;
    void OnUserIfCommand(int command) override;
    // Checked while the dialog is open.
    void OnUpdateUserIfCommand(int command, CCmdUI* ui) override;
    void OnDialogNotify(CDialog* dialog, int code) override;
    long OnSpecialCreate() override;
    long OnSpecialRevertToDefaults() override;
    long OnSpecialShutdown() override;
    void LookupParams(int mode) override;
    void OnThreadShutdown() override;

    // History layout for a filter length and block length: look-ahead n and depth K = 2n + 1.
    static unsigned LookAhead(unsigned filterLength, unsigned blockLength);

    // The dialog's side (main thread).
    ResampContainerOptions Options() const;
    void SetOptions(ResampContainerOptions const& options);
    std::map<int, int> ReferenceRotors() const;
    // Stores the rotor and writes the table to the sea at once.
    void SetReferenceRotor(int speedSource, int rotor);
    std::set<int> SpeedSignals() const;
    std::set<int> ControlValues() const;
    CDescription InputDescription() const;
    int CurrentModeId() const { return m_dialogMode.load(); }
    CDownsamplingFilter const& Filter() const { return m_filter; }
    std::vector<CResampMultiGroup*> const& Groups() const { return m_groups; }

    void ReadRotorTable();
    void WriteRotorTable() const;

    // The history as the groups see it.
    unsigned Depth() const { return 2 * m_lookAhead + 1; }
    unsigned LookAheadBlocks() const { return m_lookAhead; }
    unsigned Filled() const { return m_filled; }
    bool KeyPending() const { return m_pending.Handle() != -1; }
    // A stream whose last block is older than this has stopped (a stalled box): a measurement
    // stop then has no block to wait for, and a stop that waits gives up once the stream has
    // sent nothing for that long.
    static constexpr std::chrono::milliseconds kStoppedStream{2000};
    void SetStoppedStreamTime(std::chrono::milliseconds time) { m_stoppedStream = time; }

protected:
    void OnTrainData(CTrain const& train) override;
    void ReadTables(int mode) override;

private:
    long OnInsert(unsigned long, void const*, wchar_t const*, void const*);
    long OnRemove(unsigned long, void const*, wchar_t const*, void const*);
    void Layout(unsigned channels, unsigned blockLength);
    void Restart(bool resetChannels);
    // Points each channel's middle block into the window.
    void PlaceMiddle();
    void BufferedFlags();
    void CollectIds(CTrain const& train);
    void Rotate(CTrain const& train);
    void HandleKey(CThreadSynch::Key const& key);
    void FlushPending();
    void DropPending();
    void SendKeyTrain(CThreadSynch::Key const& key);
    void Warn(bool& once, CString const& text, PrWin::Category category);

    CDownsamplingFilter m_filter;
    CDescription m_description;
    mutable std::mutex m_descriptionLock;
    unsigned m_resultId = 0;
    CSignalieee32 m_signal;
    CTypedSignal<uint32_t> m_rawSignal;
    unsigned m_channels = 0;
    unsigned m_blockLength = 0;
    unsigned m_lookAhead = 0;
    unsigned m_filled = 0;
    // Each channel's history: the window of Depth() blocks starts m_windowStart samples into a
    // buffer of Depth() + kHistorySlack blocks and moves on by a block with each block; only
    // when it reaches the end are its newest blocks moved back to the start.
    static constexpr unsigned kHistorySlack = 12;
    size_t m_windowStart = 0;
    std::vector<std::vector<float>> m_history;
    std::vector<float const*> m_middle;
    std::vector<bool> m_buffered;
    // Where a block's samples go: each buffered channel's row in its history, null for the others.
    std::vector<float*> m_blockRows;
    std::vector<std::unique_ptr<CDzPulsListArray>> m_pulses;
    std::vector<std::vector<CTriggerInfo>> m_triggers;
    CTriggerInfo m_triggerScratch;
    CDzPulsListe m_listScratch;
    CFueGroeHopListe m_hopScratch;
    mutable std::mutex m_idLock;
    std::set<int> m_speedIds;
    std::set<int> m_valueIds;
    mutable std::mutex m_rotorLock;
    std::map<int, int> m_rotors;
    CThreadSynch::Key m_pending{-1, -1};
    bool m_blockSinceStart = false;
    std::chrono::steady_clock::time_point m_lastBlock;
    std::chrono::milliseconds m_stoppedStream = kStoppedStream;
    // While a stop waits for its block, a timer wakes the worker (the head's callback on the
    // event) to give the wait up when the stream stopped meanwhile.
    void WatchPendingStop();
    void ForgetPendingStop();
    void OnStopWaitOver();
    CThreadHead* m_head = nullptr;
    bool m_stopWaitRegistered = false;
    CEvent m_stopWaitOver{FALSE, FALSE};
    CQueuedTimer m_stopWait;
    CThreadSynch::Key m_keyScratch{-1, -1};
    mutable std::mutex m_optionsLock;
    ResampContainerOptions m_options;
    std::vector<CResampMultiGroup*> m_groups;
    bool m_twoModulesOnce = false;
    bool m_noJobsOnce = false;
    std::atomic<int> m_dialogMode{-1};
};
