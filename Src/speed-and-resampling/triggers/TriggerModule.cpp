/*
 * Compares set points built from control-value and speed-pulse lists with table-driven conditions
 * and records trigger events. ProcessTrain feeds the lists to m_builder, arms or idles the
 * triggers, and lets ProcessFrames take the points out one by one; EvaluateFrame passes each to
 * CTrigger::Evaluate, which compares it with the cells stored by Classify and appends to m_events.
 * ReloadTriggers must have filled the trigger list before StartTestStep can load conditions for a
 * mode, and that waits for a train with a block. m_triggersLock guards the list's size against the
 * page and menu calls.
 */
#include "speed-and-resampling/triggers/TriggerModule.h"

#include "speed-and-resampling/ValueWindows.h"
#include "speed-and-resampling/VarnockStrings.h"
#include "speed-and-resampling/triggers/TrainBlock.h"

#include "Dunmere/QtParamInstance.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNCREATE(CTriggerModule, CProcModuleBase)

namespace {

lin_bp<1> const g_anyChange;
lin_bp<2> const g_rising;
lin_bp<3> const g_falling;

int Trunc(float v) { return static_cast<int>(v); }

}  // namespace

// ---- condition ----

int CTrigger::Condition::CellOf(unsigned i, float v) const {
    Entry const& e = entries[i];
    float const d = v - e.lower;
    // Below the lower bound a width is taken off first, as truncation alone would put values just
    // under it into cell 0. With lower 10 and width 2, 13 gives cell 1, and 9 gives -1.5, so cell
    // -1.
    return Trunc((d - (d < 0.0f ? e.width : 0.0f)) / e.width);
}

void CTrigger::Condition::Classify(CSetPoint const& p) {
    for (unsigned i = 0; i < kEntries; ++i)
        if (InUse(i))
            entries[i].cell = p.is_def(i) ? CellOf(i, p[i]) : -1;
    if (mask != 0)
        known = true;
}

// Forgets the position but keeps the grid. With known false, Moved treats the next point as a
// first sight instead of comparing it with old cells.
void CTrigger::Condition::ClearCells() {
    for (Entry& e : entries)
        e.cell = -1;
    known = false;
}

// Answers from the stored cells, so for the last classified point; InWindow tests the point passed
// in. Evaluate finds an entry where the two differ.
bool CTrigger::Condition::Inside() const {
    if (!known || mask == 0)
        return false;
    for (unsigned i = 0; i < kEntries; ++i)
        if (Bounded(i) && (entries[i].cell < 0 || entries[i].cell >= entries[i].count))
            return false;
    return true;
}

bool CTrigger::Condition::InWindow(CSetPoint const& p) const {
    for (unsigned i = 0; i < kEntries; ++i) {
        if (!Bounded(i))
            continue;
        if (!p.is_def(i))
            return false;
        Entry const& e = entries[i];
        float const v = p[i];
        // The window is half open: lower 100, width 50 and count 4 accept 100 up to but not
        // including 300. Written as a negation so that NaN fails too.
        if (!(e.lower <= v && v < e.lower + static_cast<float>(e.count) * e.width))
            return false;
    }
    return true;
}

bool CTrigger::Condition::InCurrentCell(CSetPoint const& p) const {
    for (unsigned i = 0; i < kEntries; ++i) {
        if (!InUse(i))
            continue;
        Entry const& e = entries[i];
        if (e.cell < 0 || !p.is_def(i))
            return false;
        float const from = e.lower + static_cast<float>(e.cell) * e.width;
        float const v = p[i];
        if (!(from <= v && v < from + e.width))
            return false;
    }
    return true;
}

bool CTrigger::Condition::Moved(CSetPoint const& p) const {
    if (mask == 0)
        return false;
    // Without a known cell there is no edge to see: a bounded condition must first be seen
    // outside, while one with no bounded, defined entry counts as moved at once.
    if (!known) {
        for (unsigned i = 0; i < kEntries; ++i)
            if (Bounded(i) && p.is_def(i))
                return false;
        return true;
    }
    bool differed = false;
    for (unsigned i = 0; i < kEntries; ++i) {
        Entry const& e = entries[i];
        if (!InUse(i) || !p.is_def(i) || e.predicate == nullptr)
            continue;
        int const cell = CellOf(i, p[i]);
        if (cell == e.cell)
            continue;
        // One changed entry in the wrong direction vetoes the move, even if others changed
        // correctly; unchanged entries have no say, but at least one must have changed.
        if (!(*e.predicate)(e.cell, cell))
            return false;
        differed = true;
    }
    return differed;
}

int CTrigger::Condition::DistanceOutside(CSetPoint const& p) const {
    bool any = false;
    int least = 0;
    for (unsigned i = 0; i < kEntries; ++i) {
        if (!Bounded(i) || !p.is_def(i))
            continue;
        Entry const& e = entries[i];
        int const d = Trunc((p[i] - e.lower) / e.width);
        // Counts whole steps beyond either end: with count 4, step 5 gives 1 and step -2 gives 2.
        // The smallest over the entries is kept, so one entry still inside brings the result to 0.
        int const outside = std::max(-d, d - e.count);
        least = any ? std::min(least, outside) : outside;
        any = true;
    }
    return std::max(0, least);
}

// ---- trigger ----

CTrigger& CTrigger::operator=(CTrigger const& other) {
    // Written out because the atomics state and trace have no copy assignment; a new field has to
    // be added here or it is lost on assignment.
    if (&other == this)
        return *this;
    id = other.id;
    chained = other.chained;
    condition = other.condition;
    entryPoint = other.entryPoint;
    referencePoint = other.referencePoint;
    dwell = other.dwell;
    elapsed = other.elapsed;
    entryTime = other.entryTime;
    kind = other.kind;
    windowMode = other.windowMode;
    startTime = other.startTime;
    state.store(other.state.load());
    trace.store(other.trace.load());
    dimension = other.dimension;
    m_pos = other.m_pos;
    return *this;
}

// Leaves id and trace alone: ProcessTables needs the id right afterwards, and trace levels set
// earlier survive a reload.
void CTrigger::Reset() {
    condition.Clear();
    entryPoint = CSetPoint();
    referencePoint = CSetPoint();
    elapsed = -1;
    startTime = 0.0f;
    state = Disabled;
    dimension.fill(-1);
}

bool CTrigger::ProcessTables(int mode, CSetPoint const& point, float builderTime) {
    Reset();
    CQtParamInstance params(nullptr);
    auto const& table = params.TriggerParam();
    // The rows of this mode and trigger id; each row is one condition. The scalar settings come
    // from the first row. With no row, the trigger stays Disabled from Reset.
    auto row = table.lower_bound(QIdx3(mode, id, 0));
    auto const last = table.lower_bound(QIdx3(mode, id + 1, 0));
    if (row == last)
        return false;
    QVTriggerParams const& first = row->second;
    chained = first.ChainTrigger;
    dwell = static_cast<int>(first.DwellTime);
    kind = static_cast<int>(first.TriggerType);
    windowMode = first.IntervalMode;
    bool enable = true;
    // Kinds 1 and 6 count time from now. Kind 2 gets its start time from ProcessTrain when
    // measuring starts, kind 3 from the Stop of the trigger it is chained to.
    if (kind == 0)
        enable = false;
    else if (kind == 1 || kind == 6)
        startTime = builderTime;
    else if (kind == 2 || kind == 3)
        startTime = 0.0f;
    else
        return false;
    int k = 0;
    for (; row != last; ++row) {
        QVTriggerParams const& r = row->second;
        int const index = r.SignalId < 0 ? -1 : point.id2idx(r.SignalId);
        if (index < 0)
            continue;
        float lo = r.Start;
        float hi = r.Stop;
        float w = r.Step;
        // The order of Start and Stop carries the direction: Start 3000 and Stop 1000 become the
        // range 1000 to 3000 with falling edge 3, unless Direction says otherwise.
        bool const rising = lo < hi;
        if (!rising)
            std::swap(lo, hi);
        int edge = r.Direction;
        if (edge == 0)
            edge = rising ? 2 : 3;
        int count = 0;
        bool error = false;
        switch (windowMode) {
        case 0:
        case 2:
            error = w == 0.0f || lo == hi;
            // A partial cell at the top is dropped: 1000 to 3050 in steps of 250 gives 8 cells, so
            // the window ends at 3000.
            if (!error)
                count = static_cast<int>(std::floor((hi - lo) / w));
            break;
        case 1: error = w == 0.0f; break;
        case 3:
            error = lo == hi;
            count = 1;
            w = hi - lo;
            break;
        default: error = true; break;
        }
        // A negative step would walk the cells backwards; a grid too fine for the 16-bit cells
        // cannot be packed.
        if (!error && (w < 0.0f || !std::isfinite(w) || count > 0xFFFF))
            error = true;
        if (error) {
            PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning,
                          L"CTrigger::ProcessTables(): parameter error\n");
            continue;
        }
        if (k >= kMaxConditions && dimension[static_cast<unsigned>(index)] < 0) {
            PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning,
                          L"CTrigger::ProcessTables(): trigger %d has more than %d conditions; the rest are "
                          L"ignored\n",
                          id, kMaxConditions);
            break;
        }
        Entry& e = condition.entries[static_cast<unsigned>(index)];
        e.lower = lo;
        e.width = w;
        e.count = count;
        e.signal = r.SignalId;
        condition.mask = static_cast<uint16_t>(condition.mask | (1u << index));
        switch (edge) {
        case 1: e.predicate = &g_anyChange; break;
        case 2: e.predicate = &g_rising; break;
        case 3: e.predicate = &g_falling; break;
        default:
            e.predicate = nullptr;
            enable = false;
            break;
        }
        if (dimension[static_cast<unsigned>(index)] < 0)
            dimension[static_cast<unsigned>(index)] = k++;
    }
    state = enable && condition.mask != 0 ? Idle : Disabled;
    return true;
}

uint64_t CTrigger::PackedCells() const {
    uint64_t packed = 0;
    // Each condition has 16 bits, placed by its slot: cells 3 and 5 in slots 0 and 1 give 0x50003.
    // The cast to uint16_t keeps a cell of -1 from spreading its sign bits over the higher slots.
    for (unsigned i = 0; i < kEntries; ++i)
        if (condition.InUse(i) && dimension[i] >= 0)
            packed |= static_cast<uint64_t>(static_cast<uint16_t>(condition.entries[i].cell)) << (16 * dimension[i]);
    return packed;
}

uint64_t CTrigger::PackedDistance(CSetPoint const& p) const {
    uint64_t packed = 0;
    for (unsigned i = 0; i < kEntries; ++i) {
        if (!condition.Bounded(i) || !p.is_def(i) || dimension[i] < 0)
            continue;
        Entry const& e = condition.entries[i];
        int const d = std::abs(Trunc((p[i] - e.lower) / e.width));
        packed |= static_cast<uint64_t>(static_cast<uint16_t>(d)) << (16 * dimension[i]);
    }
    return packed;
}

void CTrigger::Emit(int st, int value, uint64_t cell, uint64_t distance, Context& context) const {
    CTriggerInfo info(id, static_cast<CTriggerInfo::state>(st), cell);
    info.Position(m_pos);
    info.Value(value);
    info.Distance(distance);
    context.events->push_back(info);
}

void CTrigger::Trace(wchar_t const* what, CSetPoint const& p) const {
    CQtParamInstance params(nullptr);
    PrWin::Output(PrWin::CatDebugging, PrWin::StyleLine, L"Trigger '%s' %s\n", params.TriggerName(id), what);
    for (unsigned i = 0; i < kEntries; ++i)
        if (condition.InUse(i))
            PrWin::Output(PrWin::CatDebugging, PrWin::StyleLine, L"\t(%s:\t%g)\n",
                          params.ApplicationSignalName(condition.entries[i].signal), static_cast<double>(p[i]));
}

void CTrigger::EmitStart(CSetPoint const& p, Context& context) {
    state = Started;
    if (trace.load() >= 1)
        Trace(L"start", p);
    Emit(STriggerInfoPOD::start, 0, PackedCells(), 0, context);
}

void CTrigger::Enter(CSetPoint const& p, Context& context) {
    entryPoint = p;
    condition.Classify(p);
    if (dwell != 0)
        Emit(STriggerInfoPOD::enter, 0, PackedCells(), 0, context);
    if (trace.load() >= 3)
        Trace(L"entering", p);
    // An elapsed of 0 or more marks a cell being timed, -1 none. p[0] is the time since the
    // trigger's own start when EvaluateFrame has a time signal.
    elapsed = 0;
    entryTime = p[0];
}

void CTrigger::Leave(bool moved, CSetPoint const& p, Context& context) {
    // elapsed holds thousandths of dwell's unit: a dwell of 2 needs 2000. A cell that was held
    // long enough and left in the right direction is completed; with a dwell its start is reported
    // only now.
    if (moved && elapsed >= dwell * 1000) {
        if (dwell != 0)
            EmitStart(p, context);
        Emit(STriggerInfoPOD::leave, dwell, PackedCells(), PackedDistance(p), context);
        if (trace.load() >= 2)
            Trace(L"leaving", p);
        referencePoint = entryPoint;
        elapsed = -1;
        return;
    }
    if (dwell != 0) {
        // An aborted dwell withdraws its enter event if that is still the newest one; otherwise an
        // inval event has to cancel it.
        std::vector<CTriggerInfo>& events = *context.events;
        if (!events.empty() && events.back().TriggerId() == id && events.back().State() == STriggerInfoPOD::enter)
            events.pop_back();
        else
            Emit(STriggerInfoPOD::inval, 0, PackedCells(), 0, context);
    }
    // Back to the last reference cell, so that the next Moved compares with it rather than with
    // the aborted cell.
    condition.Classify(referencePoint);
    if (trace.load() >= 3)
        Trace(L"invalid", p);
    elapsed = -1;
}

void CTrigger::Stop(CSetPoint const& p, Context& context) {
    state = Idle;
    // Order matters: the event packs the cells of the exit point and the elapsed time, so both are
    // cleared only after Emit.
    condition.Classify(p);
    Emit(STriggerInfoPOD::stop, elapsed, PackedCells(), PackedDistance(p), context);
    if (trace.load() >= 1)
        Trace(L"stop", p);
    elapsed = -1;
    condition.ClearCells();
    // A stop forced by the end of the measurement starts no chain. Otherwise triggers of kind 3
    // waiting for this id are armed with their time starting here; those later in the list are
    // already evaluated in this frame.
    if (context.measureStop || context.all == nullptr)
        return;
    for (CTrigger& other : *context.all)
        if (other.kind == 3 && other.chained == id && other.state != Disabled) {
            other.startTime = context.builderTime;
            other.state = Armed;
        }
}

void CTrigger::Evaluate(CSetPoint const& p, int pos, Context& context) {
    if (state < Armed)
        return;
    m_pos = pos;
    if (!condition.Inside()) {
        if (condition.InWindow(p)) {
            bool const started = kind == 6 || condition.Moved(p);
            // A point already in the window with no edge seen blocks the trigger: ArmedNoEdge
            // refuses a start until the value has been outside. Kind 6 needs no edge, and the
            // start of a measurement overrides the block.
            if (!started)
                state = ArmedNoEdge;
            if (context.measureStart || (started && state != ArmedNoEdge)) {
                state = Running;
                condition.Classify(p);
                if (dwell == 0)
                    EmitStart(p, context);
                elapsed = -1;
                Enter(p, context);
                referencePoint = entryPoint;
            }
        } else {
            // After a missed edge, leaving the window by less than a full step does not re-arm, so
            // a value hovering at the border is no fresh approach. windowMode 3 re-arms at once.
            if (state == ArmedNoEdge && (windowMode == 3 || condition.DistanceOutside(p) > 0))
                state = Armed;
            condition.Classify(p);
        }
    }
    if (!condition.Inside())
        return;
    // Taken before Leave, which may put other cells in place. For a point that has just been
    // entered above it is false, so Enter does not run twice.
    bool const moved = condition.Moved(p);
    if (condition.InWindow(p)) {
        if (elapsed >= 0) {
            if (condition.InCurrentCell(p)) {
                elapsed = Trunc((p[0] - entryTime) * 1000.0f);
                // With windowMode 3 a held dwell gives start and stop in one frame, then the
                // trigger is used up for this step; Disabled must follow Stop, which sets Idle.
                if (windowMode == 3 && elapsed >= dwell * 1000) {
                    EmitStart(p, context);
                    Stop(p, context);
                    state = Disabled;
                    return;
                }
            } else {
                Leave(moved, p, context);
            }
        }
        if (moved)
            Enter(p, context);
        if (context.measureStop)
            Stop(p, context);
        return;
    }
    // Leave runs first, since with a dwell it is what sets Started, which the stop below requires.
    // An exit against the direction is no move: Leave restores the reference cell and the trigger
    // keeps running.
    if (elapsed >= 0)
        Leave(moved, p, context);
    if (moved && state == Started)
        Stop(p, context);
}

// ---- module ----

CTriggerModule::CTriggerModule() : CProcModuleBase(0) {}

CTriggerModule::~CTriggerModule() {
    if (varnock::ValueWindows* windows = varnock::GetValueWindows())
        windows->Forget(this);
}

void CTriggerModule::Create(CString const& name, CModule* parent) { CProcModuleBase::Create(name, parent); }

void CTriggerModule::OnPopupDialog() {
    if (varnock::ValueWindows* windows = varnock::GetValueWindows())
        windows->ShowTriggerPages(*this);
}

int CTriggerModule::BuildContextMenu(CMenu* menu) {
    varnock::ValueWindows* windows = varnock::GetValueWindows();
    if (windows == nullptr || menu == nullptr)
        return 0;
    unsigned const n = windows->MenuBase(menu);
    int const debug = m_debug.load();
    windows->InsertSubmenu(menu, 0, VarnockLoadString(varnock_text::Debug),
                           {{n + 1, VarnockLoadString(varnock_text::Off), debug == 0},
                            {n + 2, VarnockLoadString(varnock_text::Debug), debug != 0}});
    return 1;
}

void CTriggerModule::ProcessContextMenu(int item) {
    if (item == 1 || item == 2)
        SetDebug(item - 1);
    bool const on = m_debug.load() != 0;
    std::vector<int> pages;
    // Done before taking the lock: m_triggersLock is not recursive, and TriggerCount, PageTrigger
    // and SetTraceLevel take it too.
    if (varnock::ValueWindows* windows = varnock::GetValueWindows())
        pages = windows->RebuildTriggerPages(*this);
    std::lock_guard<std::mutex> const guard(m_triggersLock);
    for (size_t i = 0; i < m_triggers.size(); ++i) {
        // A page without window, and a trigger without page, trace starts and stops.
        int level = on ? 1 : 0;
        if (i < pages.size() && pages[i] >= 0)
            level = on ? pages[i] : 0;
        m_triggers[i].trace.store(std::clamp(level, 0, 3));
    }
}

void CTriggerModule::FillTriggerPage(int index) {
    if (varnock::ValueWindows* windows = varnock::GetValueWindows())
        windows->FillTriggerPage(*this, index);
}

size_t CTriggerModule::TriggerCount() const {
    std::lock_guard<std::mutex> const guard(m_triggersLock);
    return m_triggers.size();
}

CTriggerModule::PageView CTriggerModule::PageTrigger(size_t index) const {
    std::lock_guard<std::mutex> const guard(m_triggersLock);
    PageView view;
    view.mode = m_setupMode.load();
    if (index < m_triggers.size()) {
        CTrigger const& trigger = m_triggers[index];
        view.id = trigger.id;
        view.enabled = trigger.state.load() != CTrigger::Disabled;
        view.trace = trigger.trace.load();
    }
    return view;
}

void CTriggerModule::Lookup(lookup::mode mode) {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    if (mode == lookup::write) {
        int debug = m_debug.load();
        sea->LookupInt(mode, L"Trigger-Debug", debug, 0);
        return;
    }
    m_smoothingTau = sea->LookupGetFloat(L"Trigger-Params", 0, 0.0f);
    m_smoothingSignal = sea->LookupGetInt(L"Trigger-Params", 1, -1);
    SetDebug(sea->LookupGetInt(L"Trigger-Debug", 0, 0));
}

// Level 1 traces starts and stops, 2 adds leaving, 3 adds entering and aborted cells.
void CTriggerModule::SetTraceLevel(size_t trigger, int level) {
    std::lock_guard<std::mutex> const guard(m_triggersLock);
    if (trigger < m_triggers.size())
        m_triggers[trigger].trace.store(std::clamp(level, 0, 3));
}

void CTriggerModule::ReloadTriggers() {
    if (!(candidate_changed && candidate_state == 1))
        return;
    CQtParamInstance params(nullptr);
    auto const& rows = params.Trigger();
    std::lock_guard<std::mutex> const guard(m_triggersLock);
    bool const wasEmpty = m_triggers.empty();
    m_triggers.resize(rows.size());
    size_t k = 0;
    for (auto const& row : rows) {
        CTrigger& trigger = m_triggers[k++];
        trigger.Reset();
        trigger.id = row.first.part[0];
        if (wasEmpty && m_debug.load() != 0)
            trigger.trace.store(1);
    }
    m_timeSignal = params.TimeSignalId();
    m_builder.Reset();
    candidate_changed = false;
}

void CTriggerModule::StartTestStep() {
    for (CTrigger& trigger : m_triggers) {
        trigger.elapsed = -1;
        trigger.condition.Clear();
    }
    m_builder.Init();
    // The layout of the point must be known first: ProcessTables and the smoothing index look
    // signals up in it.
    m_point = m_builder.Point();
    m_smoothingIndex = m_point.id2idx(m_smoothingSignal);
    m_setupMode.store(mode);
    if (mode < 0)
        return;
    CQtParamInstance params(nullptr);
    for (size_t i = 0; i < m_triggers.size(); ++i) {
        m_triggers[i].ProcessTables(mode, m_point, m_builder.Time());
        if (m_debug.load() != 0)
            PrWin::Output(PrWin::CatDebugging, PrWin::StyleLine, L"Trigger '%s' set up for mode '%s'\n",
                          Name().GetString(), params.ModeName(mode));
    }
    for (CTrigger& trigger : m_triggers)
        if (trigger.state == CTrigger::Idle && (trigger.kind == 1 || trigger.kind == 6))
            trigger.Arm();
    m_startPending = false;
    // Open pages show the new step's conditions: refilled on the main thread.
    CSimpleParameterPacket refill(m_pagePacket, 0, 0, 0);
    refill.SetNumArg(static_cast<long>(m_triggers.size()));
    SendeDatenAnMainThread(m_pagePacket);
}

void CTriggerModule::PaketFuerMainThread(CSimpleParameterPacket const& packet) {
    long const count = packet.NumArg();
    for (long i = 0; i < count; ++i)
        FillTriggerPage(static_cast<int>(i));
}

void CTriggerModule::ProcessStateOnly(CTrain const& train) {
    if (!DetectStateChanges(train))
        return;
    // No block is read here to set a step up with, so the start is postponed; measuring keeps a
    // measurement start that came with the mode until then.
    if (mode_changed && mode > 0) {
        m_startPending = true;
        measuring = measure_started;
    }
    ReloadTriggers();
    mode_changed = false;
    measure_changed = false;
}

void CTriggerModule::OnMeasureCommand(int code) {
    // Codes 4 and 6 end a measurement, 5 starts one. A start while already measuring raises no new
    // measure_started, which is why that flag is set before measuring.
    if (code == 4 || code == 6) {
        measure_started = false;
        measuring = false;
        measure_stopped = true;
    } else if (code == 5) {
        measure_stopped = false;
        measure_started = !measuring;
        measuring = true;
    } else {
        ASSERT(false);
    }
}

bool CTriggerModule::ProcessTrain(CTrain const& train) {
    bool const seen = DetectStateChanges(train);
    if (seen)
        ReloadTriggers();

    varnock::BlockHeader block;
    bool const hasBlock = varnock::ReadBlockHeader(train, block);
    if (hasBlock) {
        if (!m_haveSignalId || block.id != m_lastSignalId) {
            m_builder.SetSignalProps(block.frames, block.delta);
            m_lastSignalId = block.id;
            m_haveSignalId = true;
        }
        m_builder++;
    }

    // The lists: control values first (the time signal's own list is not registered), then
    // the speed-pulse lists; the set point has room for fifteen.
    unsigned slot = 0;
    unsigned index = 0;
    unsigned dropped = 0;
    for (CTrain::SWagon const& wagon : train) {
        if (wagon.id != MarshalingYard::ID<CFueGroeHopListe>::id())
            continue;
        CFueGroeHopListe const* hops = CWagonBuffer<CFueGroeHopListe>::Get(&wagon, m_hopBuffer);
        if (hops == nullptr || hops->empty() || hops->SignalId() == m_timeSignal)
            continue;
        if (index >= CBuildSetPoints::kLists || slot >= m_slots.size()) {
            ++dropped;
            continue;
        }
        // Copied because the next wagon may be decoded into the same m_hopBuffer while the builder
        // still needs the list. A refused list leaves its slot free for the next.
        m_slots[slot].CopyFueGroeHopList(*hops);
        if (m_builder.SetList(index, &m_slots[slot])) {
            ++index;
            ++slot;
        }
    }
    for (CTrain::SWagon const& wagon : train) {
        if (wagon.id != MarshalingYard::ID<CDzPulsListe>::id())
            continue;
        if (index >= CBuildSetPoints::kLists || slot >= m_slots.size()) {
            ++dropped;
            continue;
        }
        CDzPulsListe const* pulses = CWagonBuffer<CDzPulsListe>::Get(&wagon, m_pulseBuffer);
        if (pulses == nullptr)
            continue;
        CDzPulsListe const* list = pulses;
        if (pulses == &m_pulseBuffer) {
            m_slots[slot] = *pulses;
            list = &m_slots[slot++];
        }
        if (m_builder.SetList(index, list))
            ++index;
    }
    m_droppedLists = dropped;
    if (dropped > 0 && !m_droppedReported) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"%s: more than %u control-value lists in one block; the further ones are ignored.\n",
                      UserIfName().GetString(), CBuildSetPoints::kLists);
        m_droppedReported = true;
    }

    if (mode_changed && mode > 0) {
        m_startPending = true;
        measuring = measure_started;
    }
    bool startedNow = false;
    if (m_startPending && hasBlock) {
        // Restores a measurement start that was kept in measuring while the step was waiting for a
        // block.
        measure_started = measuring;
        measure_stopped = false;
        StartTestStep();
        startedNow = !m_startPending;
    }
    if (m_startPending) {
        if (seen) {
            mode_changed = false;
            measure_changed = false;
        }
        return false;
    }
    // Kind 3 is left out: the Stop of its chained trigger arms it. Kind 2 gets its time zero here.
    if (measure_started) {
        measuring = true;
        measure_stopped = false;
        for (CTrigger& trigger : m_triggers) {
            if (trigger.state != CTrigger::Idle)
                continue;
            if (trigger.kind == 2) {
                trigger.startTime = m_builder.Time();
                trigger.Arm();
            } else if (trigger.kind == 1 || trigger.kind == 6) {
                trigger.Arm();
            }
        }
    }
    if (measure_stopped) {
        measure_started = false;
        measuring = false;
        // Started triggers are spared, because Evaluate still has to emit their stop event while
        // measure_stopped is set.
        for (CTrigger& trigger : m_triggers)
            if (trigger.state >= CTrigger::Armed && trigger.state != CTrigger::Started)
                trigger.state = CTrigger::Idle;
    }
    if (hasBlock)
        ProcessFrames(startedNow);
    if (seen) {
        mode_changed = false;
        measure_changed = false;
    }
    measure_started = false;
    measure_stopped = false;
    return !m_events.empty();
}

void CTriggerModule::EvaluateFrame(int pos) {
    CTrigger::Context context;
    context.events = &m_events;
    context.measureStart = measure_started;
    context.measureStop = measure_stopped;
    context.builderTime = m_builder.Time();
    context.all = &m_triggers;
    bool const timed = m_timeSignal != -1 && m_point.is_def(0);
    float const time = m_point[0];
    for (CTrigger& trigger : m_triggers) {
        // Each trigger sees time from its own start: at 12.5 with a start at 10, it is 2.5. The
        // shared point is put back before the next trigger.
        if (timed)
            m_point[0] = time - trigger.startTime;
        trigger.Evaluate(m_point, pos, context);
        if (timed)
            m_point[0] = time;
    }
}

void CTriggerModule::ProcessFrames(bool startedNow) {
    int const q = m_smoothingIndex;
    float const b = m_smoothingTau > 0.0f ? m_builder.Delta() / m_smoothingTau : 0.0f;
    int e = 0;
    float d = 0.0f;
    bool first = true;
    for (int c = m_builder.Process(); c >= 0; c = m_builder.Process()) {
        CSetPoint const& p = m_builder.Point();
        float g = 0.0f;
        if (q >= 0) {
            // First-order smoothing over the frames since the last point: with b 0.01 and 10
            // frames, l is 0.1, so an old value of 100 and an input of 200 give 110. d is the
            // previous raw value, which applied during that span.
            float const l = static_cast<float>(static_cast<unsigned>(c - e)) * b;
            g = (1.0f - l) * m_point[static_cast<unsigned>(q)] + l * d;
            d = p[static_cast<unsigned>(q)];
        }
        m_point = p;
        if (q >= 0 && !(first && startedNow))
            m_point[static_cast<unsigned>(q)] = g;
        if (c != 0)
            EvaluateFrame(e);
        e = c;
        first = false;
    }
    // The smoothed value keeps moving to the end of the block, so it is advanced over the
    // remaining frames and evaluated once more at the last one, 1023 for 1024 frames.
    if (q >= 0) {
        float const l = static_cast<float>(m_builder.Frames() - static_cast<unsigned>(e)) * b;
        m_point[static_cast<unsigned>(q)] = (1.0f - l) * m_point[static_cast<unsigned>(q)] + l * d;
        EvaluateFrame(static_cast<int>(m_builder.Frames()) - 1);
    }
}

void CTriggerModule::AppendEvents(CTrain& train) const {
    for (CTriggerInfo const& event : m_events)
        train.couple(const_cast<CTriggerInfo&>(event));
}
