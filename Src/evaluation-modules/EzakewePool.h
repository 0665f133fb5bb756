#pragma once
// The accumulating instances of the single-value module and the one pool of the process that
// holds them. An instance takes one characteristic value per signal block, condenses the values
// of its window (a measurement for a final instance, a trigger window for a track instance) by
// its aggregation and selection, and keeps the result as a scalar result:
//
//   aggregation 1 last value, 2 minimum, 3 maximum, 4 arithmetic mean, 5 exponential mean with
//   the start-corrected factor of constant N; selection 1 always, 2 minimum, 3 maximum (with
//   aggregation 5 the mean is taken unconditionally while fewer than N values were seen).
//
// The pool is rebuilt from the inserted test object's tables at every insertion; single-value
// modules claim the instances of the sensors whose signals they see.
//
// Threads: Rebuild runs on the main thread, everything else on the modules' worker threads. The
// pool takes its own lock in every operation, so a rebuild never meets a worker inside the
// instances; the instance classes themselves are not guarded and live only inside the pool.

#include "evaluation-modules/EzakeweCalculators.h"

#include "module-framework/CommandDispatcher.h"

#include "Dunmere/QtKeys.h"
#include "Dunmere/QtParamInstance.h"

#include "Sibrant/ScalarResult.h"
#include "Sibrant/SetPoint.h"
#include "Sibrant/Signalieee32.h"
#include "Sibrant/TriggerInfo.h"

#include "Runcible/SCSClient.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include "evaluation-modules/OstrelExport.h"

class CEzakeweModule;

// The level floor of decibel values.
inline constexpr float kEzakeweDbFloor = -144.0f;

class OSTREL_EXPORT CEzakeweInstanceBase {
public:
    // Reset once: inactive, no owner, valid.
    CEzakeweInstanceBase(QClavis const& key, SEzakeweParams const& settings);
    virtual ~CEzakeweInstanceBase() = default;

    // Track instances only: what a trigger event delivers (nothing for the others).
    virtual std::optional<CMeasuringResultScalar> OnTrigger(CTriggerInfo const& trigger);
    // Starts a new window: count 0, accumulators at their start values, a new result identity.
    virtual void Reset();

    // Takes one block value at the tick count `now`; false when a setting is invalid.
    bool Process(float x, CSetPoint const& setPoint, uint32_t now);
    // Follows the active window by the module's state client (only for the owner).
    void UpdateState(CEzakeweModule const* module, CSCSClient const& client);
    // For the owner: the completed flag, cleared by taking it; false for any other module.
    bool TakeCompleted(CEzakeweModule const* module);
    // The result when a value was taken, the settings are valid and (with a module) it owns it.
    CMeasuringResultScalar const* Result(CEzakeweModule const* module) const;

    CMeasuringResultScalar& MutableResult() { return m_result; }
    CMeasuringResultScalar const& ResultRecord() const { return m_result; }
    int Instrument() const;
    CEzakeweModule const* Owner() const { return m_owner; }
    void Owner(CEzakeweModule const* owner) { m_owner = owner; }
    bool Active() const { return m_active; }
    bool Completed() const { return m_completed; }
    bool Valid() const { return m_valid; }
    unsigned Count() const { return m_count; }
    float Accumulated() const { return m_acc; }
    float Best() const { return m_best; }
    float DisplayValue() const { return m_display; }
    uint32_t DisplayTime() const { return m_displayTime; }
    int Aggregation() const { return m_aggregation; }
    int Selection() const { return m_selection; }
    unsigned Averaging() const { return m_averaging; }

private:
    float Level(float value) const;

    unsigned m_averaging;
    int m_aggregation;
    int m_selection;
    unsigned m_count = 0;
    float m_acc = 0.0f;
    float m_best = 0.0f;
    CMeasuringResultScalar m_result;
    bool m_active = false;
    bool m_completed = false;
    CEzakeweModule const* m_owner = nullptr;
    float m_display = 0.0f;
    uint32_t m_displayTime = 0;
    bool m_valid = true;
};

class OSTREL_EXPORT CEzakeweFinalInstance : public CEzakeweInstanceBase {
public:
    using CEzakeweInstanceBase::CEzakeweInstanceBase;
};

class OSTREL_EXPORT CEzakeweTrackInstance : public CEzakeweInstanceBase {
public:
    CEzakeweTrackInstance(QClavis const& key, int trigger, int enterRestart, SEzakeweParams const& settings);

    // "start" resets, "enter" resets when enter restart is set, "leave" delivers the window's
    // value while active and resets; events of other triggers are ignored.
    std::optional<CMeasuringResultScalar> OnTrigger(CTriggerInfo const& trigger) override;
    int EnterRestart() const { return m_enterRestart; }

private:
    int m_enterRestart;
};

class OSTREL_EXPORT CEzakewePool : public CCommandDispatcherClient {
public:
    // (base test step, channel, location, sensor)
    using Key = QIdx4;
    using Instances = std::multimap<Key, std::unique_ptr<CEzakeweInstanceBase>>;

    static CEzakewePool& Object();
    static Key KeyOf(CClavis const& key);

    CEzakewePool(CEzakewePool const&) = delete;
    CEzakewePool& operator=(CEzakewePool const&) = delete;

    // Keeps the module's tables; the first attached module's dispatcher gets the pool's
    // insertion client ("CEzakewePool"), ahead of the module's own.
    void Attach(CEzakeweModule const* module, CQtParamInstance const& params, CCommandDispatcher* dispatcher);
    // Releases the module's instances; the last module to leave empties the pool and withdraws
    // its insertion client.
    void Detach(CEzakeweModule const* module);
    // All instances again from the current tables.
    void Rebuild();

    // A new signal identity for the key: result units and decibel references from the signal's
    // first channel, then the key's instances reset.
    void UpdateUnits(Key const& key, CSignalieee32 const& signal);
    void ResetKey(Key const& key);
    // The instances of (channel, location, sensor) in any base test step become the module's;
    // with a test step other than -1 it becomes their results' test step.
    void Claim(Key const& key, CEzakeweModule const* module, int testStep);
    // UpdateState for every instance, or every instance of the key.
    void UpdateStates(CEzakeweModule const* module, CSCSClient const& client, Key const* key = nullptr);
    // Every instance of the key takes its calculator's value of the block, whoever owns it; false
    // when an instance failed. A block with samples that are not finite numbers is taken by none:
    // false, with `rejected` set; so is a block without samples.
    bool Process(Key const& key, CSignalieee32 const& signal, bool& rejected);
    // The values that the trigger event delivers from the key's active instances, appended.
    bool CollectTriggered(Key const& key, CTriggerInfo const& trigger, std::deque<CMeasuringResultScalar>& out);
    // The module's completed final values, appended.
    void CollectFinals(CEzakeweModule const* module, std::deque<CMeasuringResultScalar>& out);

    // The calculators' parameter sources are emptied, away from a rebuild.
    void ResetCalculatorSources();
    // Under the pool's lock: every instance (with its pool key) in pool order. The visitor must
    // not call the pool.
    void Visit(std::function<void(Key const&, CEzakeweInstanceBase&)> const& visit);
    size_t Size();
    bool Attached(CEzakeweModule const* module);

private:
    CEzakewePool() = default;
    long OnInsertCandidate(unsigned long, void const*, wchar_t const*, void const*);
    void Register(CCommandDispatcher* dispatcher);

    std::mutex m_lock;
    CQtParamInstance m_params{nullptr};
    CCommandDispatcher* m_dispatcher = nullptr;
    std::map<CEzakeweModule const*, CCommandDispatcher*> m_modules;
    Instances m_instances;
    std::map<Key, unsigned> m_identities;
};
