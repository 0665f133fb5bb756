/*
 * Holds the accumulating instances, one per parameter record whose calculator accepts it, under
 * keys of base mode, channel, location and sensor. Rebuild creates them after a candidate change,
 * a module claims those of its sensor, and only the owner's state changes switch them on and off.
 * Process then feeds each block's characteristic values in; CollectFinals takes the results of
 * ended states and CollectTriggered those of left trigger windows. The pool's methods guard the
 * tables with one lock that is not recursive, so callbacks and helpers running under it must not
 * call a locking method again.
 */
#include "evaluation-modules/EzakewePool.h"

#include "module-framework/CommandNames.h"

#include "evaluation/QEvalHelpers.h"

#include "Sibrant/DzPLExpAverFacGenerator.h"

#include "numeric/NumericFunctions.h"
#include "numeric/VectorStatistics.h"

#include "platform/core/Time.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <set>
#include <vector>

// ---- instances ----

CEzakeweInstanceBase::CEzakeweInstanceBase(QClavis const& key, SEzakeweParams const& settings)
    : m_averaging(settings.averaging), m_aggregation(settings.aggregation), m_selection(settings.selection) {
    // The identity starts from the base of the parameter record; Claim later puts the test step in
    // as its mode.
    m_result.clavis() = CClavis(key.part).Base();
    m_result.context() = settings.context;
    m_result.expire() = settings.expiry;
    // Reset picks its start values by the two rules, so they have to be set before it runs.
    Reset();
}

// An instance that does not override this ignores triggers and delivers nothing.
std::optional<CMeasuringResultScalar> CEzakeweInstanceBase::OnTrigger(CTriggerInfo const&) { return std::nullopt; }

// Starts a new accumulation under a new identity. Activity, owner, unit and the last result value
// stay, and OnTrigger relies on the value surviving.
void CEzakeweInstanceBase::Reset() {
    m_valid = true;
    m_completed = false;
    m_display = 0.0f;
    m_displayTime = 0;
    m_count = 0;
    // Rule 2 keeps the smallest value and so starts at the largest float, rule 3 the other way
    // round; the first finite value then replaces the start value. The other rules overwrite the 0
    // with their first value.
    auto start = [](int rule) { return rule == 2 ? FLT_MAX : rule == 3 ? -FLT_MAX : 0.0f; };
    m_acc = start(m_aggregation);
    m_best = start(m_selection);
    m_result.touch();
}

int CEzakeweInstanceBase::Instrument() const { return CClavis(m_result.clavis()).Instrument(); }

// Accumulation stays linear and only values on their way out are converted, so averages are not
// taken over decibels.
float CEzakeweInstanceBase::Level(float value) const {
    CMeasuringUnit const& unit = m_result.unit();
    return unit.is_log() ? numeric::todB(value, unit.logref(), kEzakeweDbFloor) : value;
}

// m_aggregation says how blocks are combined into m_acc, m_selection which state of m_acc becomes
// the result. With aggregation 1 and selection 3 the blocks 2, 5, 3 give 5, with the set point of
// the second block.
bool CEzakeweInstanceBase::Process(float x, CSetPoint const& setPoint, uint32_t now) {
    // The display value is updated before the activity check, so the view also follows the signal
    // outside the wanted state.
    m_display = Level(x);
    m_displayTime = now;
    if (!m_active)
        return true;
    switch (m_aggregation) {
    case 1: m_acc = x; break;
    case 2: m_acc = std::min(m_acc, x); break;
    case 3: m_acc = std::max(m_acc, x); break;
    // Rule 4 is the running mean without a stored sum. For 2, 4, 6 the factor h is 0, 1/2, 2/3 and
    // m_acc becomes 2, 3, 4.
    case 4: {
        float const h = static_cast<float>(m_count) / static_cast<float>(m_count + 1);
        m_acc = h * m_acc + (1.0f - h) * x;
        break;
    }
    // The first block gets factor 0 and is taken over whole, as is each block when m_averaging is
    // 0. After that the factor depends on the number of blocks so far.
    case 5: {
        float const f = m_count != 0 && m_averaging != 0
                            ? CExpAverFacGenerator::GetFactor(static_cast<long>(m_count) + 1, m_averaging)
                            : 0.0f;
        m_acc = f * m_acc + (1.0f - f) * x;
        break;
    }
    // An unknown rule makes the instance invalid: Result gives nothing until the next Reset, and
    // the false return reaches the module as an error.
    default: m_valid = false; return false;
    }
    bool takes = false;
    // While the exponential average is still settling, its newest state is taken whatever the
    // selection says. With m_averaging 3 this covers blocks 1 to 3; from block 4 on the selection
    // decides.
    if (m_aggregation == 5 && m_count < m_averaging)
        takes = true;
    else if (m_selection == 1)
        takes = true;
    else if (m_selection == 2)
        takes = m_acc < m_best;
    else if (m_selection == 3)
        takes = m_acc > m_best;
    else {
        m_valid = false;
        return false;
    }
    // The set point changes together with the best value, so the result names the operating point
    // at which it arose.
    if (takes) {
        m_best = m_acc;
        m_result.set_point() = setPoint;
    }
    // The level is formed anew from the linear best value with each block, also when the best
    // value did not change.
    m_result.value() = Level(m_best);
    ++m_count;
    return true;
}

// Acts on the change, not on the state: entering the wanted state resets, leaving it marks the
// result as complete, and staying in or out changes nothing. The result stays readable after
// leaving, until the next Reset.
void CEzakeweInstanceBase::UpdateState(CEzakeweModule const* module, CSCSClient const& client) {
    if (module == nullptr || module != m_owner)
        return;
    bool const matches = CInstrumentTimesliceAssociator::state_matches(m_result.expire(), client);
    if (!m_active && matches)
        Reset();
    if (m_active && !matches)
        m_completed = true;
    m_active = matches;
}

// Taking the mark clears it, so one ended window is reported once. A module that is not the owner
// gets false and leaves the mark alone.
bool CEzakeweInstanceBase::TakeCompleted(CEzakeweModule const* module) {
    if (module == nullptr || module != m_owner)
        return false;
    bool const completed = m_completed;
    m_completed = false;
    return completed;
}

// Gives null without an accumulated block, after an unknown rule, or for a foreign module. A null
// module skips the owner check, as OnTrigger does for its own result.
CMeasuringResultScalar const* CEzakeweInstanceBase::Result(CEzakeweModule const* module) const {
    if (m_count == 0 || !m_valid || (module != nullptr && module != m_owner))
        return nullptr;
    return &m_result;
}

CEzakeweTrackInstance::CEzakeweTrackInstance(QClavis const& key, int trigger, int enterRestart,
                                             SEzakeweParams const& settings)
    : CEzakeweInstanceBase(key, settings), m_enterRestart(enterRestart) {
    // OnTrigger compares this id with that of each trigger.
    MutableResult().trigger() = trigger;
}

// The start of the own trigger resets in any case, entering a window only when m_enterRestart is
// set. Otherwise an enter continues the accumulation that is already running.
std::optional<CMeasuringResultScalar> CEzakeweTrackInstance::OnTrigger(CTriggerInfo const& trigger) {
    if (trigger.TriggerId() != ResultRecord().trigger())
        return std::nullopt;
    switch (trigger.State()) {
    case CTriggerInfo::state::start: Reset(); break;
    case CTriggerInfo::state::enter:
        if (m_enterRestart != 0)
            Reset();
        break;
    case CTriggerInfo::state::leave: {
        if (!Active())
            break;
        MutableResult().cell() = static_cast<int64_t>(trigger.Cell());
        // This is asked before the reset, which sets the block count to 0 and would make each
        // window look empty.
        bool const delivers = Result(nullptr) != nullptr;
        // The value leaves with the identity that the reset gives it.
        Reset();
        if (delivers)
            return ResultRecord();
        break;
    }
    default: break;
    }
    return std::nullopt;
}

// ---- the pool ----

CEzakewePool& CEzakewePool::Object() {
    // The local static is created at the first call, and the language guarantees that this happens
    // once even with several threads.
    static CEzakewePool pool;
    return pool;
}

// The mode is mapped to its base mode just as in Rebuild. If the two differed, the blocks of a
// signal would not find their instances.
CEzakewePool::Key CEzakewePool::KeyOf(CClavis const& key) {
    return Key(CQtParamInstance::VirtMode2BaseMode(key.Mode()), key.Channel(), key.Location(), key.Sensor());
}

// Expects the caller to hold m_lock. With a null dispatcher m_dispatcher stays null, so a later
// Attach tries again.
void CEzakewePool::Register(CCommandDispatcher* dispatcher) {
    m_dispatcher = dispatcher;
    if (dispatcher != nullptr)
        dispatcher->AddClient(mcInsertCandidate, this, AsCommandHandler(&CEzakewePool::OnInsertCandidate),
                              L"CEzakewePool", nullptr);
}

void CEzakewePool::Attach(CEzakeweModule const* module, CQtParamInstance const& params,
                          CCommandDispatcher* dispatcher) {
    // The parameters of the module attached last are the ones Rebuild works with.
    std::lock_guard<std::mutex> lock(m_lock);
    m_params = params;
    m_modules[module] = dispatcher;
    if (m_dispatcher == nullptr)
        Register(dispatcher);
}

void CEzakewePool::Detach(CEzakeweModule const* module) {
    std::lock_guard<std::mutex> lock(m_lock);
    auto const it = m_modules.find(module);
    if (it == m_modules.end())
        return;
    CCommandDispatcher* const dispatcher = it->second;
    m_modules.erase(it);
    // The instances stay for other modules to claim, but without an owner they no longer react to
    // state changes.
    for (auto& [key, instance] : m_instances)
        if (instance->Owner() == module)
            instance->Owner(nullptr);
    if (m_modules.empty()) {
        m_instances.clear();
        m_identities.clear();
    }
    // The client leaves with the last module of its dispatcher's tree.
    if (dispatcher != m_dispatcher)
        return;
    // With modules A and B on one dispatcher and C on another, detaching A changes nothing here.
    // Detaching B then removes the client from the first dispatcher and registers it with that of
    // C.
    for (auto const& [other, otherDispatcher] : m_modules)
        if (otherDispatcher == dispatcher)
            return;
    if (m_dispatcher != nullptr)
        m_dispatcher->RemoveClient(mcInsertCandidate, this);
    m_dispatcher = nullptr;
    for (auto const& [other, otherDispatcher] : m_modules)
        if (otherDispatcher != nullptr) {
            Register(otherDispatcher);
            break;
        }
}

long CEzakewePool::OnInsertCandidate(unsigned long, void const*, wchar_t const*, void const*) {
    Rebuild();
    return 0;
}

void CEzakewePool::Rebuild() {
    std::lock_guard<std::mutex> lock(m_lock);
    // Everything accumulated so far is dropped, along with owners and units. The new instances
    // need a Claim before they take part in state changes.
    m_instances.clear();
    m_identities.clear();
    CEzakeweCalculatorBase::ResetAllSources();
    for (auto const& [record, value] : m_params.IpParamAndStore()) {
        int const instrument = record.part[1];
        CEzakeweCalculatorBase* calculator = CEzakeweCalculatorBase::Find(instrument);
        if (calculator == nullptr)
            continue;
        SEzakeweParams settings;
        // A record whose parameters the calculator does not accept gets no instance; the other
        // records are not affected.
        if (!calculator->DbParams(m_params, record.part[4], settings))
            continue;
        Key const key(CQtParamInstance::VirtMode2BaseMode(record.part[0]), record.part[2], record.part[3],
                      record.part[5]);
        std::unique_ptr<CEzakeweInstanceBase> instance;
        if (m_params.IsTrackInstrument(instrument)) {
            int const trigger = m_params.TriggerId(record.part[4]);
            // The trigger's parameters are kept per dimension; its first dimension holds them.
            auto const& triggers = m_params.TriggerParam();
            auto const found = triggers.find(QIdx3(record.part[0], trigger, 1));
            // Without an entry for the trigger the value is 0, and entering a window does not
            // reset.
            int const enterRestart = found != triggers.end() ? static_cast<int>(found->second.DwellTime) : 0;
            instance = std::make_unique<CEzakeweTrackInstance>(record, trigger, enterRestart, settings);
        } else
            instance = std::make_unique<CEzakeweFinalInstance>(record, settings);
        // Several records can share a key, for example two instruments on one sensor, and each
        // gets its own instance. The identity table has one entry per key, whose 0 makes the first
        // block with another id set the units.
        m_instances.emplace(key, std::move(instance));
        m_identities.emplace(key, 0u);
    }
}

// Works only when the signal's id differs from the last one seen for the key, so the blocks of a
// running signal pass through without a reset.
void CEzakewePool::UpdateUnits(Key const& key, CSignalieee32 const& signal) {
    std::lock_guard<std::mutex> lock(m_lock);
    auto const identity = m_identities.find(key);
    if (identity == m_identities.end() || identity->second == signal.id())
        return;
    identity->second = signal.id();
    CDescription const& description = signal.description();
    CMeasuringUnit const yUnit =
        description.YDims() > 0 ? description.Y(0).channel().unit() : CMeasuringUnit(CMeasuringUnit::muNone);
    int const sensor = description.YDims() > 0 ? description.Y(0).channel().AppSigId() : -1;
    auto const& properties = m_params.AppSignalProperty();
    auto const property = properties.find(QIdx1(sensor));
    // Without a property for the sensor the decibel reference is 1.
    float const reference = property != properties.end() ? property->second.DbReference : 1.0f;
    auto const range = m_instances.equal_range(key);
    for (auto const& [id, calculator] : CEzakeweCalculatorBase::Registry()) {
        CMeasuringUnit const unit = calculator->ResultUnit(yUnit);
        for (auto it = range.first; it != range.second; ++it) {
            CEzakeweInstanceBase& instance = *it->second;
            if (instance.Instrument() != id)
                continue;
            CMeasuringUnit& resultUnit = instance.MutableResult().unit();
            // The new unit replaces the old one completely, so the decibel choice made by
            // SetUpSensor is saved and put back.
            bool const log = resultUnit.is_log();
            resultUnit = unit;
            resultUnit.set_log(log);
            resultUnit.logref(reference);
        }
    }
    // Values accumulated in the old unit cannot be continued in the new one.
    for (auto it = range.first; it != range.second; ++it)
        it->second->Reset();
}

void CEzakewePool::ResetKey(Key const& key) {
    std::lock_guard<std::mutex> lock(m_lock);
    auto const range = m_instances.equal_range(key);
    for (auto it = range.first; it != range.second; ++it)
        it->second->Reset();
}

// The base mode is left out of the comparison, so the module gets the sensor's instances of all
// modes. The last module to claim becomes the owner. A test step of -1 leaves the mode in the
// result as it is.
void CEzakewePool::Claim(Key const& key, CEzakeweModule const* module, int testStep) {
    std::lock_guard<std::mutex> lock(m_lock);
    for (auto& [poolKey, instance] : m_instances) {
        if (poolKey.part[1] != key.part[1] || poolKey.part[2] != key.part[2] || poolKey.part[3] != key.part[3])
            continue;
        instance->Owner(module);
        if (testStep != -1)
            instance->MutableResult().clavis().Mode(testStep);
    }
}

// Without a key all instances are checked. With one only those of the key are, which lets
// SetUpSensor activate a newly claimed sensor without touching the others.
void CEzakewePool::UpdateStates(CEzakeweModule const* module, CSCSClient const& client, Key const* key) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (key == nullptr) {
        for (auto& [poolKey, instance] : m_instances)
            instance->UpdateState(module, client);
        return;
    }
    auto const range = m_instances.equal_range(*key);
    for (auto it = range.first; it != range.second; ++it)
        it->second->UpdateState(module, client);
}

// Takes the lock twice: first to collect the instruments, then to feed the values in. `rejected`
// tells a block with bad samples from a wrong parameter, since both return false.
bool CEzakewePool::Process(Key const& key, CSignalieee32 const& signal, bool& rejected) {
    rejected = false;
    std::set<int> instruments;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        auto const range = m_instances.equal_range(key);
        for (auto it = range.first; it != range.second; ++it)
            instruments.insert(it->second->Instrument());
    }
    // A signal without instances is not an error.
    if (instruments.empty())
        return true;
    // The characteristics are computed outside the lock, once per instrument id.
    unsigned const n = signal.samples();
    // One NaN or infinite sample makes the sum of squares non-finite, so a single test covers the
    // block. Inside an average such a value would spoil everything up to the next reset.
    if (n == 0 || !std::isfinite(DVL::VectorSqrSum(signal.begin(), n, 1))) {
        rejected = true;
        return false;
    }
    std::map<int, float> values;
    for (int instrument : instruments)
        if (CEzakeweCalculatorBase* calculator = CEzakeweCalculatorBase::Find(instrument))
            values.emplace(instrument, calculator->Calculate(signal));
    CSetPoint const setPoint(signal.set_point());
    uint32_t const now = static_cast<uint32_t>(GetTickCount());
    bool ok = true;
    std::lock_guard<std::mutex> lock(m_lock);
    // The range is looked up again because Rebuild may have replaced the instances while the lock
    // was free. Instances whose instrument was not calculated are skipped.
    auto const range = m_instances.equal_range(key);
    // Process stands before `ok` in the condition, so an earlier failure does not keep the
    // remaining instances from getting their value.
    for (auto it = range.first; it != range.second; ++it) {
        auto const value = values.find(it->second->Instrument());
        if (value != values.end())
            ok = it->second->Process(value->second, setPoint, now) && ok;
    }
    return ok;
}

bool CEzakewePool::CollectTriggered(Key const& key, CTriggerInfo const& trigger,
                                    std::deque<CMeasuringResultScalar>& out) {
    std::lock_guard<std::mutex> lock(m_lock);
    bool appended = false;
    auto const range = m_instances.equal_range(key);
    for (auto it = range.first; it != range.second; ++it) {
        // Inactive instances do not see the trigger, so outside the wanted state it neither resets
        // them nor delivers a value.
        if (!it->second->Active())
            continue;
        if (std::optional<CMeasuringResultScalar> result = it->second->OnTrigger(trigger)) {
            out.push_back(*result);
            appended = true;
        }
    }
    return appended;
}

void CEzakewePool::CollectFinals(CEzakeweModule const* module, std::deque<CMeasuringResultScalar>& out) {
    std::lock_guard<std::mutex> lock(m_lock);
    for (auto& [key, instance] : m_instances) {
        // Track instruments deliver through CollectTriggered and are skipped before TakeCompleted,
        // which leaves their mark as it is. A window that ended without a block has its mark taken
        // but yields no value.
        if (m_params.IsTrackInstrument(instance->Instrument()) || !instance->TakeCompleted(module))
            continue;
        if (CMeasuringResultScalar const* result = instance->Result(module))
            out.push_back(*result);
    }
}

// The lock keeps this from running in the middle of a Rebuild, which resets the same sources.
void CEzakewePool::ResetCalculatorSources() {
    std::lock_guard<std::mutex> lock(m_lock);
    CEzakeweCalculatorBase::ResetAllSources();
}

// `visit` runs under the lock: it may change the instance it is given, but calling a pool method
// from it would lock the mutex a second time.
void CEzakewePool::Visit(std::function<void(Key const&, CEzakeweInstanceBase&)> const& visit) {
    std::lock_guard<std::mutex> lock(m_lock);
    for (auto& [key, instance] : m_instances)
        visit(key, *instance);
}

size_t CEzakewePool::Size() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_instances.size();
}

bool CEzakewePool::Attached(CEzakeweModule const* module) {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_modules.count(module) != 0;
}
