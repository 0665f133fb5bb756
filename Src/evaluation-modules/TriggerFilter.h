#pragma once
// CTriggerFilter re-keys the scalar results of a block to track instruments, stamped with a
// trigger and its cell counter, as the parameter table of the test step assigns them: a result
// of a scalar instrument whose trigger fired in the block is copied to each of its track
// instruments with the trigger's cell; triggers of the continuous type count blocks or time steps
// from the start of the step and stamp every block. Results of track instruments pass only with
// the counters of their fired trigger; the incoming train itself is not passed on.
//
// Threads: everything on the thread whose input wire delivers the trains.

#include "processing-modules/ProcModuleBase.h"
#include "processing-modules/TriggerCounters.h"

#include "Sibrant/Clavis.h"
#include "Sibrant/ScalarResult.h"
#include "Sibrant/TriggerInfo.h"

#include <climits>
#include <map>
#include <set>
#include <tuple>
#include <vector>
#include "evaluation-modules/OstrelExport.h"

class CResampInfo;
class CTriggerFilter;

// The dialog's state (dialog 2025 "Scalar measuring values"): its list (column "Instrument") stays
// empty and its "Restart" has nothing to restart, since the module has no settings. Its window is
// OstrelUi's; main thread only.
class OSTREL_EXPORT CTriggerFilterDlg {
public:
    CTriggerFilterDlg() = default;
    ~CTriggerFilterDlg();
    CTriggerFilterDlg(CTriggerFilterDlg const&) = delete;
    CTriggerFilterDlg& operator=(CTriggerFilterDlg const&) = delete;

    void SetModule(CTriggerFilter* module) { m_module = module; }
    CTriggerFilter* Module() const { return m_module; }
    void SetTitle(CString const& title) { m_title = title; }
    CString const& Title() const { return m_title; }
    // Opens, or brings the open window to the front.
    void Show();
    bool IsOpen() const { return m_open; }
    void Close() { m_open = false; }

private:
    CTriggerFilter* m_module = nullptr;
    CString m_title;
    bool m_open = false;
};

class OSTREL_EXPORT CTriggerFilter : public CProcModuleBase {
    DECLARE_DYNCREATE(CTriggerFilter)
public:
    static constexpr unsigned kContinuous = 4;

    struct Assignment {
        int track = -1;
        int parameter = -1;
        int context = 0;
        int context2 = 0;
        int expire = 0;
    };
    // scalar instrument, channel, location, application signal, trigger
    using Key = std::tuple<int, int, int, int, int>;
    using Assignments = std::multimap<Key, Assignment>;
    struct State {
        CTriggerInfo info;
        int unit = 0;
        CString unitText;
        bool used = false;
        bool setUp = false;
        bool disabled = false;
        float time = 0.0f;
        float perBlock = 0.0f;
        float inverse = 0.0f;
    };
    // trigger, channel, application signal
    using StateKey = std::tuple<int, int, int>;

    CTriggerFilter();

    void Create(CString const& name, CModule* parent) override;
    void OnPopupDialog() override { m_dialog.Show(); }
    CTriggerFilterDlg& Dialog() { return m_dialog; }

    // The thread of the trains (or while none runs).
    Assignments const& ScalarAssignments() const { return m_scalar; }
    Assignments const& ContinuousAssignments() const { return m_continuous; }
    std::map<StateKey, State> const& States() const { return m_states; }

protected:
    void OnTrainData(CTrain const& train) override;

private:
    void Rebuild(int mode);
    // The train's scalar results, once: their wagons, keys and whether their expiry matches.
    void Collect(CTrain const& train);
    // Writes the copy of the result's wagon at `at` and appends it; returns its length.
    size_t Copy(CTrain const& input, CTrain::SWagon const* wagon, Assignment const& assignment, int trigger,
                uint64_t cell, std::vector<unsigned char>& buffer, size_t at, CTrain& out);
    void Continuous(CTrain const& train, CTrain& out);
    void SetUp(State& state, CResampInfo const& info, int trigger, int channel);
    void Triggered(CTrain const& train, CTrain& out);
    void Advance();

    Assignments m_scalar;
    Assignments m_continuous;
    std::map<StateKey, State> m_states;
    std::vector<unsigned char> m_triggeredCopies;
    std::vector<unsigned char> m_continuousCopies;
    CTriggerCounters m_counters;
    CMeasuringResultScalar m_scratch;
    struct Scalar {
        CTrain::SWagon const* wagon;
        // Serialised, header included.
        size_t length;
        CClavis key;
        bool matches;
        bool track;
    };
    std::vector<Scalar> m_scalars;
    CTriggerFilterDlg m_dialog;
    bool m_matches[5] = {};
    int m_lastInstrument = -1;
    bool m_lastIsTrack = false;
    // The fired triggers of the train with their middle "leave".
    std::vector<std::pair<int, CTriggerInfo const*>> m_fired;
    using Span = std::pair<Assignments::const_iterator, Assignments::const_iterator>;
    // The assignments of a result's instrument, channel, location and sensor, at every trigger.
    Span Lookup(Assignments const& assignments, Scalar const& scalar);
    std::vector<Span> m_ranges;
    // Per fired trigger the last key looked up and its span (the results of a block mostly share
    // their key).
    struct FiredSpan {
        bool valid = false;
        Key key;
        Span span;
    };
    std::vector<FiredSpan> m_firedSpans;
    Assignments const* m_lastAssignments = nullptr;
    Key m_lastKey;
    Span m_lastSpan;
    std::set<int> m_counterOverflow;
};
