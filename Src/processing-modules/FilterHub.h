#pragma once
// CFilterHub, the one owner of the raw-data filters of the process: the filter collection with
// its definition file, the filter group assigned to each application signal with the signal's
// filter state, the usage index that tells which signals a changed filter affects, the editor's
// pending changes, and the settings of all of it. CFilterModuleBase is the part of the two filter
// modules (raw filter and control-value filter) that does the per-train hand-over with the hub.
//
// Threads: the command handlers, the settings, the notices and the editor run on the main
// thread; the take-over of pending changes, the layout, the usage index, the recalculation and
// the filtering on the processing thread. Everything the two sides share is guarded by the hub's
// lock, which the processing thread holds while it works on a train and releases while it waits
// for a notice to run on the main thread.

#include "filters/FilterCollection.h"

#include "module-framework/CommandDispatcher.h"

#include "Dunmere/QtParamInstance.h"

#include "Sibrant/Description.h"
#include "Sibrant/Signal.h"

#include "Runcible/Train.h"

#include "Fundrel/AlignedMem.h"

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include "processing-modules/TessilExport.h"

class CCVFilterModule;
class CFilterModuleBase;
class CMenu;
class CRawFilter;
class CRawFilterEditor;

// What the editor has applied: words 0 filters, 1 groups, 2 signals. 0x2 marks a change for the
// processing thread; 0x1 and 0x4 are the editor's own.
struct TESSIL_EXPORT CFilterChangeFlags {
    unsigned words[3] = {0, 0, 0};

    bool Any() const { return words[0] != 0 || words[1] != 0 || words[2] != 0; }
    void Clear() { words[0] = words[1] = words[2] = 0; }
    unsigned Combined() const { return words[0] | words[1] | words[2]; }
    void ClearBit(unsigned bit) {
        for (unsigned& word : words)
            word &= ~bit;
    }
    CFilterChangeFlags& operator|=(CFilterChangeFlags const& other) {
        for (int i = 0; i < 3; ++i)
            words[i] |= other.words[i];
        return *this;
    }
};

class TESSIL_EXPORT CFilterHub : public CCommandDispatcherClient {
public:
    // One application signal's assignment and filter state.
    struct TESSIL_EXPORT SSignal {
        bool active = false;
        bool present = false;
        int group = -1;
        std::set<int> synch;
        bool control = false;
        IIRState_32f* state = nullptr;
        float* delay = nullptr;
        bool adiabatic = false;
        bool changed = true;

        SSignal() = default;
        // Carries the assignment, never the state: the copy builds its own.
        SSignal(SSignal const& other);
        SSignal& operator=(SSignal const& other);
        ~SSignal();
        void DropState();
    };
    using signals_t = std::map<int, SSignal>;

    // Which groups use which filters, and which signals use which groups.
    class TESSIL_EXPORT CFilterUsage {
    public:
        struct GroupUsage {
            std::set<SSignal*> signals;
            bool adiabatic = false;
            bool changed = false;
        };
        explicit CFilterUsage(Filter::CFilterCollection* collection) : m_collection(collection) {}
        void Rebuild(signals_t& signals);
        bool PropagateChanges();
        std::map<int, std::set<GroupUsage*>> const& FilterUsers() const { return m_filterUsers; }
        std::map<int, GroupUsage> const& GroupUsers() const { return m_groupUsers; }

    private:
        std::map<int, std::set<GroupUsage*>> m_filterUsers;
        std::map<int, GroupUsage> m_groupUsers;
        Filter::CFilterCollection* m_collection;
    };

    enum reason_t {
        reason_taken_over = 0,
        reason_layout_changed = 1,
        reason_read_signals = 2
    };

    static CFilterHub& Instance();

    bool AttachRawFilter(CRawFilter* module);
    bool AttachCVFilter(CCVFilterModule* module);
    CRawFilter* RawFilter() const { return m_rawFilter; }
    bool HasCVFilter() const { return m_cvFilter != nullptr; }
    CCVFilterModule* CVFilter() const { return m_cvFilter; }

    void Setup();
    bool Load();
    // False when the definition file could not be written.
    bool Save();
    bool SetGroupFileName(CString const& name);
    void ReadSignalList();
    void WriteSignalList();
    void SetDescription(CDescription const& description);
    bool TakeRebuildFlag();
    void RequestRebuild();
    bool ApplyPending();
    void ClearPending();
    // The editor's apply: the pending stores and flags it filled (kinds whose flag word has 0x2).
    void SubmitEditorChanges(Filter::filters_t const* filters, Filter::groups_t const* groups, signals_t const* signals,
                             CFilterChangeFlags const& flags);
    void OnEditorApplied();
    // New coefficients of one live filter, from the editor: the processing thread takes them
    // over at its next train without losing the filter's state (TakeAdiabatic).
    void PushAdiabatic(int key, Filter::CFilter const& filter);
    // On the processing thread: the pushed coefficients go into the live filters, which are
    // marked adiabatically changed; false when nothing was pushed.
    bool TakeAdiabatic();
    size_t PendingAdiabatic();
    void KickCollection();
    // The pending stores as the editor filled them.
    Filter::filters_t CopyOfPendingFilters();
    Filter::groups_t CopyOfPendingGroups();
    signals_t CopyOfPendingSignals();
    CString DefinitionFileName();
    // Copies of the live data for the editor, taken under the lock while trains are filtered.
    Filter::filters_t CopyOfFilters();
    Filter::groups_t CopyOfGroups();
    signals_t CopyOfSignals();
    void RebuildUsage();
    bool PropagateChanges();
    Filter::calc_result_t Recalculate();
    Filter::groups_t::iterator GroupOf(signals_t::iterator signal);
    void OnNotice(reason_t reason, CFilterModuleBase* module);
    void ToggleEditor();
    void ReleaseFilters();

    long OnSetSpecialMode(unsigned long code, void const* data, wchar_t const* text, void const* context);
    // Back-up (flag 0x4) and restore (0x8) of the definition file and the prototype files of file
    // filters; `data` is the main program's ProjectBackupInfo, `folder` the back-up's copy of the
    // project folder. 0 when done, 1 otherwise.
    long OnProject(unsigned long flags, void const* data, wchar_t const* folder, void const* context);

    float& SampleSpacing() { return m_sampleSpacing; }
    // The spacing under the lock, for the main thread.
    float CurrentSampleSpacing();
    CRawFilterEditor* Editor() { return m_editor.get(); }
    Filter::CFilterCollection& Collection() { return m_collection; }
    CQtParamInstance& ParamInstance() { return m_paramInstance; }
    signals_t& Signals() { return m_signals; }
    CFilterUsage& Usage() { return m_usage; }
    CFilterChangeFlags ChangeFlags();
    bool HasPending();
    // The lock over everything the main thread and the processing thread share.
    std::unique_lock<std::recursive_mutex> Lock() { return std::unique_lock<std::recursive_mutex>(m_lock); }

    // The definition file's name from the settings, absolute.
    CString GroupFileNameFromSettings();

private:
    CFilterHub();
    ~CFilterHub();

    bool ReadGroupFile(CString const& name, bool recalc);
    void StoreGroupFileName();
    CString DefaultGroupFile() const;

    std::recursive_mutex m_lock;
    CRawFilter* m_rawFilter = nullptr;
    CCVFilterModule* m_cvFilter = nullptr;
    CQtParamInstance m_paramInstance{nullptr};
    CCommandDispatcher* m_dispatcher = nullptr;
    Filter::CFilterCollection m_collection;
    signals_t m_signals;
    CFilterUsage m_usage{&m_collection};
    float m_sampleSpacing = 0.0f;
    std::unique_ptr<CRawFilterEditor> m_editor;
    Filter::filters_t m_pendingFilters;
    Filter::groups_t m_pendingGroups;
    signals_t m_pendingSignals;
    std::map<int, std::unique_ptr<Filter::CFilter>> m_pendingAdiabatic;
    CFilterChangeFlags m_flags;
    bool m_rebuild = true;
};

// The part of the filter modules that works with the hub train by train.
class TESSIL_EXPORT CFilterModuleBase {
public:
    struct prepared {
        bool relayout = false;
        bool inserted = false;
        CTypedSignal<uint32_t> const* signal = nullptr;
    };

    CFilterModuleBase();
    virtual ~CFilterModuleBase();
    virtual bool ActiveChannel(CFilterHub::signals_t::iterator signal, Filter::groups_t::iterator group) const;
    virtual int BuildContextMenu(CMenu* menu);
    virtual void ProcessContextMenu(int entry);

    // At the start of every train, on the processing thread, without the hub's lock.
    prepared PrepareTrain(CTrain const& train, bool inserted);
    static IppStatus InitSignalState(CFilterHub::SSignal& signal, Filter::CFilterGroup& group);
    void NotifyHub(CFilterHub::reason_t reason);
    void PopupEditor();
    CQtParamInstance& ParamInstance() { return CFilterHub::Instance().ParamInstance(); }

protected:
    // Posts a notice to the main thread and waits until it ran there; runs it at once when
    // called on the main thread or when there is no message service.
    void PostNotice(CFilterHub::reason_t reason, bool withModule);
    // Filters channel `channel` of the input into the output through the hub's entry, for the
    // samples [first, end); the caller holds the hub's lock.
    void FilterChannel(CTypedSignal<uint32_t> const& input, unsigned channel, unsigned first, unsigned end);
    // Reports once per run of channels without a usable filter state.
    void ReportUnfilteredChannel(int applicationSignal);

    CAlignedMem<float> m_work;
    int m_samples = 0;
    int m_channels = 0;
    int m_errorReports = 0;
    CTypedSignal<uint32_t> m_output;
    CTypedSignal<uint32_t> m_receive;
    unsigned m_lastResultId = 0;
    bool m_hasLayout = false;
    std::set<int> m_unfilteredReported;
};
