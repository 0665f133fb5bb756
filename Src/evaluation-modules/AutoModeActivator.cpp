/*
 * Sorts the signal blocks by measured quantities and gear into cells and switches the test step
 * when the blocks settle in another cell. The worker thread keeps each train in a reservoir and
 * queues one entry per signal block; once enough later blocks are known, Drain passes the oldest
 * on or first asks for a switch. The main thread carries out the switch, sets an event and sends a
 * packet back, and until then the block stays held. Settings, dimensions, ratios and display
 * values are shared under m_lock, and the worker works on a copy taken for each train. The main
 * thread also keeps the parameter table and the milestone timer.
 */
#include "evaluation-modules/AutoModeActivator.h"

#include "evaluation-modules/AutoModeDialogs.h"
#include "evaluation-modules/OstrelWindows.h"

#include "evaluation-modules/ShiftSupport.h"

#include "processing-modules/SignalWagons.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/CommandNames.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/SeaBase.h"

#include "Runcible/CentralMessageService.h"
#include "Runcible/SystemControlState.h"

#include "platform/core/Thread.h"
#include "platform/core/Time.h"

#include <cmath>

IMPLEMENT_DYNCREATE(CAutoModeActivator, CProcModuleBase)

namespace {

// First integer of each packet to the main thread. code_switch also travels back, as the wake-up
// of the worker.
enum packet_code : int {
    code_reset = 0,
    code_display = 1,
    code_switch = 2,
    code_end = 3
};

// Numbers sent with mcAblaufsteuerKommando, see SendFlow.
unsigned long const kMeasureStart = 4;
unsigned long const kMeasureStop = 5;
unsigned long const kSetStep = 3;
unsigned long const kMilestone = 17;

uint32_t const kActivatorKeyId = static_cast<uint32_t>(MarshalingYard::ID<CThreadSynch::Key>::id());
uint32_t const kActivatorSignalId = static_cast<uint32_t>(MarshalingYard::ID<CTypedSignal<uint32_t>>::id());

}  // namespace

void CAutoModeActivator::Range::Normalise() {
    // Written as a negation so that NaN is caught together with zero and negative widths; the
    // division below needs a positive width.
    if (!(width > 0.0f))
        width = 1.0f;
    inverseWidth = 1.0f / width;
    // Raises the maximum to a whole number of cells: 0 to 10 with width 3 gives 4.33, hence 4
    // cells and a maximum of 12. A range that already fits, 0 to 9, gives 3.9999, hence 3 cells,
    // and stays, so normalising again changes nothing.
    double const cells = (static_cast<double>(maximum) - minimum) / width + 0.9999;
    // A range of more cells than an int counts keeps its maximum.
    if (std::isfinite(cells) && std::fabs(cells) < 2e9)
        maximum = minimum + width * static_cast<float>(static_cast<int>(cells));
}

// Gives the cell of x within the range, -1 below it and -2 above it; callers take any negative
// result as out of range. The stored cell matters only for evenly spaced cells, where it holds a
// value near a border in its old cell.
int CAutoModeActivator::Cell(Range const& range, float x, int stored, float hysteresis) {
    // A value that is not a number lies in no cell.
    if (!(x >= range.minimum))
        return -1;
    if (x > range.maximum)
        return -2;
    // Cells double in width away from the centre. With centre 100 and width 10 the centre cell
    // reaches from 90 to 110, the next one up to 130, the one after up to 170. For 135 the
    // distance 35 shrinks to 25, exceeds the step of 20 once, and ends two cells above the centre.
    if (range.geometric) {
        float d = x - range.centre;
        int const sign = d < 0.0f ? -1 : 1;
        d = std::fabs(d);
        if (!(d > range.width))
            return kCentreCell;
        int k = 1;
        d -= range.width;
        float step = 2.0f * range.width;
        // The bound on k keeps the result from going below 0, where it would read as out of range.
        while (d > step && k < kCentreCell) {
            ++k;
            d -= step;
            step *= 2.0f;
        }
        return kCentreCell + sign * k;
    }
    float const u = (x - range.minimum) * range.inverseWidth;
    int c = static_cast<int>(u);
    // The upper edge belongs to the cell beneath it: for 0 to 12 with width 3, u is 4 at x = 12
    // and the cell becomes 3.
    if (x == range.maximum && c > 0)
        c -= 1;
    // Hysteresis is a fraction of a cell. With width 3, hysteresis 0.1 and stored cell 1, x = 6.15
    // gives u = 2.05, less 0.1 is 1.95, so cell 1 stays; at 6.6 u is 2.2 and cell 2 is taken.
    // Without a stored cell the value is placed directly.
    if (stored >= 0) {
        if (c > stored)
            c = static_cast<int>(u - hysteresis);
        else if (c < stored)
            c = static_cast<int>(u + hysteresis);
    }
    return c;
}

CAutoModeActivator::CAutoModeActivator()
    : CProcModuleBase(input_required | output_required), m_reservoir(kReservoirBytes) {
    own_dialog = true;
    m_dialog = std::make_unique<CAutoModeActivatorDlg>(*this);
    // No stored cell yet, so the first value is placed without hysteresis.
    m_cells.fill(-1);
    m_tick = [] { return static_cast<uint32_t>(GetTickCount()); };
}

CAutoModeActivator::~CAutoModeActivator() {
    // The callback captures this and must not outlive the object. A handle of 0 means that
    // OnSpecialShutdown has removed it already.
    if (m_callback != 0)
        CCentralMessageService::UnRegisterRegularCallback(m_callback);
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->RemoveClient(mcSetPhysMode, this);
}

void CAutoModeActivator::Create(CString const& name, CModule* parent) {
    CProcModuleBase::Create(name, parent);
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->AddClient(mcSetPhysMode, this, AsCommandHandler(&CAutoModeActivator::OnSetPhysMode), UserIfName(),
                              nullptr);
    scs_client.Register(CCandidateMachine::CandidateMachine());
    // Drives the milestone timer; CheckMilestone decides on each call whether one is due.
    m_callback = CCentralMessageService::RegisterRegularCallback([this] { CheckMilestone(); }, 1000, true);
    m_dialog->title = UserIfName();
}

long CAutoModeActivator::OnSpecialPostCreate() {
    CResourceSea* preferences = CSeaBase::PreferenceSea();
    // The flag is written in OnSpecialShutdown, so the dialog comes back as it was left.
    if (preferences != nullptr && preferences->LookupGetBool(Name() + L"-DialogOffen", 0, false))
        m_dialog->Show();
    return CProcModuleBase::OnSpecialPostCreate();
}

void CAutoModeActivator::OnPopupDialog() { m_dialog->Show(); }

long CAutoModeActivator::OnSpecialShutdown() {
    // Set first, because a worker in WaitForSwitch waits for this very thread, which may not get
    // to the switch packet any more.
    m_shutdown.SetEvent();
    if (m_callback != 0)
        CCentralMessageService::UnRegisterRegularCallback(m_callback);
    // Cleared so that the destructor does not unregister it a second time.
    m_callback = 0;
    if (CResourceSea* preferences = CSeaBase::PreferenceSea())
        preferences->LookupSetBool(Name() + L"-DialogOffen", m_dialog->Shown(), 0);
    return CProcModuleBase::OnSpecialShutdown();
}

long CAutoModeActivator::OnSetPhysMode(unsigned long number, void const*, wchar_t const*, void const*) {
    // Only stored here. The worker picks it up with the settings copy of its next train, and
    // UpdateGear uses it while the gear is not taken from the ratio.
    std::lock_guard<std::mutex> lock(m_lock);
    m_settings.commandedGear = static_cast<int>(number);
    return 0;
}

void CAutoModeActivator::Lookup(lookup::mode mode) {
    CProcModuleBase::Lookup(mode);
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea != nullptr) {
        std::lock_guard<std::mutex> lock(m_lock);
        Settings& s = m_settings;
        // Several values share one name and are told apart by the index in the last argument, so
        // an index must not change once settings have been stored.
        CString const dwell = Name() + L"-DwellBlocks";
        CString const gear = Name() + L"-PhysGangErmitteln";
        sea->LookupInt(mode, dwell, s.dwellBlocks, 0);
        sea->LookupFloat(mode, dwell, s.hysteresis, 1);
        sea->LookupBool(mode, gear, s.gearFromRatio, 0);
        sea->LookupInt(mode, gear, s.speedA, 1);
        sea->LookupInt(mode, gear, s.speedB, 2);
        sea->LookupInt(mode, gear, s.rotorA, 3);
        sea->LookupInt(mode, gear, s.rotorB, 4);
        sea->LookupFloat(mode, gear, s.ratioTolerance, 5);
        sea->LookupInt(mode, gear, s.defaultGear, 6);
        // The two switches go through integers, since their entries are looked up as numbers. The
        // name holds no module name, so all instances use the same entries.
        int enabled = m_milestones.enabled ? 1 : 0;
        int onlyInSteps = m_milestones.onlyInSteps ? 1 : 0;
        wchar_t const* const milestones = L"MilestoneGenerator-Einstellungen";
        sea->LookupInt(mode, milestones, enabled, 0);
        sea->LookupFloat(mode, milestones, m_milestones.minutes, 1);
        sea->LookupInt(mode, milestones, onlyInSteps, 2);
        m_milestones.enabled = enabled != 0;
        m_milestones.onlyInSteps = onlyInSteps != 0;
    }
    // Outside the block above on purpose: both functions lock m_lock themselves, and a std::mutex
    // must not be locked twice by one thread.
    if (mode == lookup::write)
        WriteTable();
    else
        ReadTable();
}

CAutoModeActivator::Settings CAutoModeActivator::CurrentSettings() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_settings;
}

void CAutoModeActivator::ApplySettings(Settings const& settings) {
    bool rotors = false;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Only the rotors enter the ratio table, so other changes leave it as it is.
        rotors = settings.rotorA != m_settings.rotorA || settings.rotorB != m_settings.rotorB;
        m_settings = settings;
        for (Range& range : m_settings.ranges)
            range.Normalise();
    }
    // Called after the lock is released, because RebuildRatioTable takes it again.
    if (rotors)
        RebuildRatioTable();
}

void CAutoModeActivator::DefineDimension(unsigned slot, int id, Range const& range) {
    // A slot beyond the last dimension is ignored.
    if (slot >= kDimensions)
        return;
    std::lock_guard<std::mutex> lock(m_lock);
    m_dimensions.def(slot, id);
    m_settings.ranges[slot] = range;
    m_settings.ranges[slot].Normalise();
}

CSetPoint CAutoModeActivator::Dimensions() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_dimensions;
}

CAutoModeActivator::Display CAutoModeActivator::LastDisplay() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_display;
}

std::map<int, float> CAutoModeActivator::RatioTable() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_ratios;
}

// ---- parameter table (main thread) ----

void CAutoModeActivator::ReadTable() {
    auto const& table = param_instance.AutoModeParams();
    // An empty table leaves the dimensions and ranges as they were.
    if (table.empty())
        return;
    std::lock_guard<std::mutex> lock(m_lock);
    m_dimensions.clear();
    unsigned slot = 0;
    // Slots are given out in the table's key order.
    for (auto const& [key, record] : table) {
        if (slot >= kDimensions) {
            // Reported once per module, although the table is read again for every inserted
            // object.
            if (!m_tooManyReported)
                PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning,
                              L"%s: more than %u auto-mode records: the rest are not used\n", UserIfName().GetString(),
                              kDimensions);
            m_tooManyReported = true;
            break;
        }
        m_dimensions.def(slot, key.part[0]);
        Range& range = m_settings.ranges[slot];
        range.minimum = record.Start;
        range.maximum = record.End;
        range.width = record.Step;
        range.split = record.SplitZS != 0;
        range.geometric = record.LogClasses != 0;
        range.centre = record.Centre;
        range.Normalise();
        ++slot;
    }
}

void CAutoModeActivator::WriteTable() {
    auto& table = param_instance.AutoModeParams();
    std::lock_guard<std::mutex> lock(m_lock);
    // Rebuilt from scratch, so records of dimensions that are no longer defined disappear. The
    // ranges go back normalised, with the maximum already raised to whole cells.
    table.clear();
    for (unsigned slot = 0; slot < kDimensions; ++slot) {
        if (!m_dimensions.is_def(slot))
            continue;
        Range const& range = m_settings.ranges[slot];
        QVAutoModeParams record;
        record.Start = range.minimum;
        record.End = range.maximum;
        record.Step = range.width;
        record.SplitZS = range.split ? 1 : 0;
        record.LogClasses = range.geometric ? 1 : 0;
        record.Centre = range.centre;
        table[QIdx1(m_dimensions.idx2id(static_cast<int>(slot)))] = record;
    }
}

void CAutoModeActivator::RebuildRatioTable() {
    Settings const s = CurrentSettings();
    // Filled locally and swapped in at the end, so that the worker is not kept waiting during the
    // table lookups. With a rotor of -1 the table ends up empty.
    std::map<int, float> ratios;
    if (s.rotorA != -1 && s.rotorB != -1) {
        PrWin::Output(PrWin::CatDebugging, L"Ratio-Tabelle %s\n", Name().GetString());
        for (auto const& [key, name] : param_instance.Mode()) {
            int const step = key.part[0];
            int const gear = param_instance.PhysModeId(step);
            // The first step with usable frequencies sets the ratio of its gear. A step with a
            // zero or non-finite frequency stores nothing and leaves the gear to a later one.
            if (ratios.count(gear) != 0)
                continue;
            float const fA = param_instance.RotorFrequencyRelativeToSpeedSourceRotor(step, s.rotorA);
            float const fB = param_instance.RotorFrequencyRelativeToSpeedSourceRotor(step, s.rotorB);
            if (fA == 0.0f || fB == 0.0f || !std::isfinite(fA) || !std::isfinite(fB))
                continue;
            // Rotor B over rotor A, the same way round as the measured speedB / speedA; 0.5 and 2
            // give 4.
            ratios[gear] = std::fabs(fB / fA);
            wchar_t const* gearName = param_instance.PhysModeName(gear);
            PrWin::Output(PrWin::CatDebugging, L"%s: %6.3f  /  %6.3f\n", gearName != nullptr ? gearName : L"", fB / fA,
                          fA / fB);
        }
        PrWin::Output(PrWin::CatDebugging, L"\n");
    }
    std::lock_guard<std::mutex> lock(m_lock);
    m_ratios = std::move(ratios);
}

// ---- worker thread ----

void CAutoModeActivator::OnTrainData(CTrain const& train) {
    // A switch that has been carried out meanwhile is finished before this train joins the queue.
    if (m_switchPending && SwitchDone())
        FinishSwitch();
    bool const hasKey = ostrel::HasWagon(train, kActivatorKeyId);
    if (hasKey) {
        // Candidate state trains go their own way, as they start or end the test object; those of
        // the other two machines are passed on at once and never enter the reservoir.
        CSCSClient::result_t const candidate = scs_client.State(CCandidateMachine::CandidateMachine());
        if (candidate.valid) {
            Candidate(train, candidate.state);
            return;
        }
        if (scs_client.State(CModeMachine::ModeMachine()).valid ||
            scs_client.State(CMeasureMachine::MeasureMachine()).valid) {
            SendOutputData(train);
            return;
        }
    }
    CSetPoint dimensions;
    {
        // One copy for the whole train, so that a change made in the dialog cannot take effect
        // halfway through it.
        std::lock_guard<std::mutex> lock(m_lock);
        m_live = m_settings;
        dimensions = m_dimensions;
    }
    // Without dimensions there is nothing to sort by. Held trains leave first to keep the order;
    // during a switch the normal way is taken, because a block is still waiting.
    if (dimensions.empty() && !m_switchPending) {
        FlushReservoir();
        SendOutputData(train);
        return;
    }
    // A negative look-ahead is ignored and the last one stays in use.
    bool const lookAheadChanged = m_live.lookAhead >= 0 && static_cast<unsigned>(m_live.lookAhead) != m_lookAheadInUse;
    if (lookAheadChanged)
        m_lookAheadInUse = static_cast<unsigned>(m_live.lookAhead);
    // False means that the train has already been passed on.
    if (!Store(train))
        return;
    CTypedSignal<uint32_t> const* signal = FindWagonObject(train, m_signalScratch);
    // A train without a signal gets no queue entry; Drain passes it on when it comes to it in the
    // reservoir.
    if (signal == nullptr)
        return;
    bool newSignal = false;
    if (signal->id() != m_lastSignal) {
        m_lastSignal = signal->id();
        CDescription const& description = signal->description();
        // Number of points times their distance: 1000 points at 0.001 give 1.0. Countdown uses it
        // up block by block.
        m_blockDuration =
            description.XDims() > 0 ? static_cast<float>(description.X(0).size()) * description.X(0).delta() : 0.0f;
        // How many trains of this size the reservoir holds; the lower bound of 1 avoids a division
        // by zero.
        m_capacity = kReservoirBytes / std::max(1u, train.len());
        m_shownDuration.store(m_blockDuration);
        m_shownCapacity.store(m_capacity);
        newSignal = true;
    }
    // Trains of a new signal may be larger: its capacity bounds the look-ahead too.
    if ((lookAheadChanged || newSignal) && m_capacity < m_lookAheadInUse) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleAlarm,
                      L"Stausee im AutoModeActivator zu klein!\nWird von %d auf %d reduziert.", m_lookAheadInUse,
                      m_capacity);
        // With a look-ahead above the capacity the reservoir would fill before Drain could ever
        // take a block, and Store would flush it without any switch.
        m_lookAheadInUse = m_capacity;
    }
    UpdateDimensions(train);
    bool const gearChanged = UpdateGear();
    // The block look-ahead − 1 places back: the oldest entry of a queue that is drained after each
    // block (while a switch is under way the queue grows, and the blocks behind stay the same).
    int reference = -1;
    // With a look-ahead of 4 and 3 waiting blocks entry 0 is the reference, with 5 waiting entry
    // 2.
    if (m_lookAheadInUse > 1 && !m_queue.empty()) {
        size_t const back = m_lookAheadInUse - 1;
        reference = m_queue[m_queue.size() > back ? m_queue.size() - back : 0].cell;
    }
    bool inRange = true;
    int sum = 0;
    int factor = 1;
    for (unsigned i = 0; i < kDimensions; ++i) {
        if (!dimensions.is_def(i))
            continue;
        if (m_cells[i] < 0)
            inRange = false;
        // A split range has two codes per cell, by the side it was entered from: cell 2 is 4 from
        // below and 5 from above.
        int const code = m_live.ranges[i].split ? 2 * m_cells[i] + (m_fromAbove[i] ? 1 : 0) : m_cells[i];
        // The codes are joined into one number, one place of base kRadix for each defined
        // dimension. Adding 1 keeps cell 0 apart from a missing place. With a negative cell
        // inRange is false and the sum is not used.
        sum += factor * (code + 1);
        factor *= kRadix;
    }
    Entry entry;
    // Leaving the range is a change only if the reference block lay in a cell; blocks that stay
    // outside cause no further switches.
    if (inRange) {
        entry.cell = sum;
        entry.change = sum != reference || gearChanged;
    } else
        entry.change = reference != -1;
    m_queue.push_back(entry);
    Countdown();
    Drain();
}

bool CAutoModeActivator::Store(CTrain const& train) {
    unsigned const length = train.len();
    for (int attempt = 0; attempt < 2; ++attempt) {
        // write yields null when there is no room. The train is entered in the reservoir and
        // committed before its key is held, and PassHeld undoes this in reverse.
        if (void* target = m_reservoir.write(length)) {
            train.write(target);
            m_reservoir.commit_write();
            Hold(train, true);
            return true;
        }
        // Full: the switch under way first, then every held train goes on.
        if (m_switchPending) {
            WaitForSwitch();
            FinishSwitch();
        }
        // Tried once, and only if the train fits at all. The queue is cleared together with the
        // reservoir, because its entries describe the trains that have just left.
        if (attempt == 0 && length <= m_reservoir.len()) {
            FlushReservoir();
            m_queue.clear();
        }
    }
    PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                  L"%s: a train of %u bytes does not fit the reservoir of %u bytes: passed on at once\n",
                  UserIfName().GetString(), length, m_reservoir.len());
    // The held trains go ahead of this one, so the order is kept even for a train that is too
    // large.
    FlushReservoir();
    m_queue.clear();
    SendOutputData(train);
    return false;
}

void CAutoModeActivator::Hold(CTrain const& train, bool hold) {
    CTrain::SWagon const* cursor = train.begin();
    CTrain::SWagon const* wagon = train.find_id(kActivatorKeyId, cursor);
    // Trains without a key need no holding.
    if (wagon == train.end())
        return;
    CThreadSynch::Key const* key = CWagonBuffer<CThreadSynch::Key>::Get(wagon, m_keyScratch);
    if (key == nullptr)
        return;
    CThreadSynch::Key const copy(key->Handle(), key->Thread());
    // Store enters and PassHeld leaves, so the calls must stay paired for every stored train.
    if (hold)
        CThreadSynch::ThreadSynch().Enter(copy);
    else
        CThreadSynch::ThreadSynch().Leave(copy);
}

void CAutoModeActivator::UpdateDimensions(CTrain const& train) {
    CSetPoint dimensions;
    {
        // Starts from the last values, so a quantity that this train does not carry keeps its
        // earlier one.
        std::lock_guard<std::mutex> lock(m_lock);
        dimensions = m_dimensions;
    }
    float speedA = 0.0f;
    float speedB = 0.0f;
    uint32_t const hopId = static_cast<uint32_t>(MarshalingYard::ID<CFueGroeHopListe>::id());
    uint32_t const pulseId = static_cast<uint32_t>(MarshalingYard::ID<CDzPulsListe>::id());
    CTrain::SWagon const* cursor = train.begin();
    for (CTrain::SWagon const* wagon = train.find_id(hopId, cursor); wagon != train.end();
         wagon = train.find_id(hopId, cursor))
        if (CFueGroeHopListe const* list = CWagonBuffer<CFueGroeHopListe>::Get(wagon, m_hopScratch)) {
            int const slot = dimensions.id2idx(list->SignalId());
            if (slot >= 0)
                dimensions[static_cast<unsigned>(slot)] = list->MeanValue();
        }
    cursor = train.begin();
    for (CTrain::SWagon const* wagon = train.find_id(pulseId, cursor); wagon != train.end();
         wagon = train.find_id(pulseId, cursor))
        if (CDzPulsListe const* list = CWagonBuffer<CDzPulsListe>::Get(wagon, m_pulseScratch)) {
            int const slot = dimensions.id2idx(list->SignalId());
            if (slot >= 0)
                dimensions[static_cast<unsigned>(slot)] = list->AverSpeed();
            if (list->SignalId() == m_live.speedA)
                speedA = list->AverSpeed();
            if (list->SignalId() == m_live.speedB)
                speedB = list->AverSpeed();
        }
    // At low speeds the quotient is unreliable, so below 0.2 on either side the last ratio stays.
    if (speedA >= 0.2f && speedB >= 0.2f && std::isfinite(speedA) && std::isfinite(speedB))
        m_ratio = speedB / speedA;
    for (unsigned i = 0; i < kDimensions; ++i) {
        if (!dimensions.is_def(i))
            continue;
        int const cell = Cell(m_live.ranges[i], dimensions[i], m_cells[i], m_live.hysteresis);
        // The side changes only together with the cell. Coming from -2 means from above. Going to
        // -2 is excluded in the second part, since -2 is the smaller number although it lies above
        // the range: from 3 to 2 gives true, from 3 to -2 false, from -1 to 0 false.
        if (cell != m_cells[i])
            m_fromAbove[i] = m_cells[i] == -2 || (cell < m_cells[i] && cell != -2);
        m_cells[i] = cell;
    }
    std::lock_guard<std::mutex> lock(m_lock);
    // The definition may have changed in the meantime, so values are written back only to slots
    // that are defined now.
    for (unsigned i = 0; i < kDimensions; ++i)
        if (m_dimensions.is_def(i))
            m_dimensions[i] = dimensions[i];
}

bool CAutoModeActivator::UpdateGear() {
    // Returns true only if the gear has changed, which marks the block as a change even when its
    // cell is the same.
    if (!m_live.gearFromRatio) {
        if (m_live.commandedGear != m_currentGear) {
            m_currentGear = m_live.commandedGear;
            return true;
        }
        return false;
    }
    // Without both speeds and both rotors no ratio can be formed. The option is switched off in
    // the shared settings, so the commanded gear counts from the next copy on.
    if (m_live.speedA == -1 || m_live.speedB == -1 || m_live.rotorA == -1 || m_live.rotorB == -1) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_settings.gearFromRatio = false;
        return false;
    }
    std::map<int, float> ratios;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        ratios = m_ratios;
    }
    float const measured = m_ratio;
    // A ratio of 0 (or none measured) selects no gear.
    if (!(measured > 0.0f) || !std::isfinite(measured))
        return false;
    // The current gear stays as long as it is within tolerance, even if another is nearer, which
    // prevents flipping. With tolerance 0.05, ratios 2.0 (current) and 1.9 and a measured 1.94,
    // the deviation is 0.06 / 1.94 = 0.031 and the gear stays.
    auto const current = ratios.find(m_currentGear);
    if (current != ratios.end() && std::fabs(measured - current->second) / measured <= m_live.ratioTolerance)
        return false;
    int best = -1;
    float deviation = 0.0f;
    for (auto const& [gear, ratio] : ratios) {
        float const d = std::fabs(measured - ratio);
        // On equal deviation the first one wins, which is the lower gear number.
        if (best == -1 || d < deviation) {
            best = gear;
            deviation = d;
        }
    }
    // If even the nearest ratio is out of tolerance, the last gear is kept.
    if (best != -1 && deviation / measured <= m_live.ratioTolerance && best != m_currentGear) {
        m_currentGear = best;
        return true;
    }
    return false;
}

void CAutoModeActivator::Countdown() {
    if (!m_displayShown.load())
        return;
    // Counts signal time, not clock time: from 0.5, blocks of 0.2 cause a display packet at every
    // third block.
    m_countdown -= m_blockDuration;
    if (m_countdown <= 0.0f) {
        SendPacket(code_display, m_activeStep.load());
        m_countdown = 0.5f;
    }
}

void CAutoModeActivator::Drain() {
    // A block is decided only when look-ahead - 1 later ones are known, and not while a switch is
    // under way.
    while (!m_switchPending && !m_queue.empty() && m_queue.size() >= m_lookAheadInUse) {
        CTrain train;
        void* address = train.read(m_reservoir);
        // Entries exist only for signal trains. Others lying in front are passed on without
        // touching the queue, so that its front always belongs to the train just read.
        while (address != nullptr && !ostrel::HasWagon(train, kActivatorSignalId)) {
            PassHeld(train);
            address = train.read(m_reservoir);
        }
        if (address == nullptr) {
            PrWin::Output(PrWin::CatDebugging, PrWin::StyleWarning,
                          L"AutoModeActivator: Stausee unerwarteterweise leer!");
            return;
        }
        Entry const entry = m_queue.front();
        m_queue.pop_front();
        // Set before VirtualStep, which builds the step from it.
        m_currentCell = entry.cell;
        if (!entry.change) {
            ++m_blocksInStep;
            PassHeld(train);
            continue;
        }
        // The switches this block asks for, in order: the old step ends, a settled new one begins.
        std::deque<int> steps;
        if (m_activeStep.load() != -1)
            steps.push_back(-1);
        // Only the look-ahead behind the block counts, however many blocks wait.
        size_t const ahead =
            std::min(m_queue.size(), static_cast<size_t>(m_lookAheadInUse > 0 ? m_lookAheadInUse - 1 : 0));
        // Each block is compared with the one look-ahead - 1 places earlier, so with a look-ahead
        // of 4 a new cell marks three blocks in a row as changes. The first ends the old step; the
        // second still has a change behind it; the third has none and starts the new step,
        // provided the cell holds.
        bool const settled =
            entry.cell != -1 && std::none_of(m_queue.begin(), m_queue.begin() + static_cast<std::ptrdiff_t>(ahead),
                                             [](Entry const& e) { return e.change; });
        if (settled) {
            int const step = VirtualStep();
            if (step != -1)
                steps.push_back(step);
        }
        // Set before the switches begin, since on the main thread they run straight through to
        // Complete, which releases this block.
        m_pendingAddress = address;
        BeginSwitches(std::move(steps), after::release);
        // Cleared only afterwards, because the packet that ends the old step carries its block
        // count.
        if (settled)
            m_blocksInStep = 0;
    }
}

void CAutoModeActivator::BeginSwitches(std::deque<int> steps, after then) {
    m_steps = std::move(steps);
    m_after = then;
    Advance();
}

void CAutoModeActivator::Advance() {
    // Works off the steps one at a time: a switch handed to the main thread leaves the loop, and
    // FinishSwitch calls in again for the next. When none is left, Complete does what was asked
    // for.
    while (!m_switchPending) {
        if (m_steps.empty()) {
            Complete();
            return;
        }
        int const step = m_steps.front();
        m_steps.pop_front();
        if (GetCurrentThreadId() == creator_thread_id) {
            // The worker is the main thread itself: the commands go out at once.
            Switch(step, m_blocksInStep);
            continue;
        }
        // Reset before the packet goes out; afterwards it could wipe out the main thread's answer.
        m_switchDone.ResetEvent();
        m_switchPending = true;
        SendPacket(code_switch, step);
    }
}

void CAutoModeActivator::Complete() {
    // After a normal switch only the waiting block is released. At the end of an object everything
    // held leaves, and the end is reported last.
    if (m_after == after::release) {
        Countdown();
        PassPending();
        return;
    }
    FlushReservoir();
    m_queue.clear();
    Countdown();
    SendPacket(code_end, -1);
}

bool CAutoModeActivator::SwitchDone() const {
    // A timeout of 0 only polls the event.
    return WaitForSingleObject(static_cast<HANDLE>(m_switchDone), 0) == WAIT_OBJECT_0;
}

void CAutoModeActivator::WaitForSwitch() {
    HANDLE const handles[2] = {static_cast<HANDLE>(m_switchDone), static_cast<HANDLE>(m_shutdown)};
    // Blocks without a time limit, but the shutdown event ends it too.
    WaitForMultipleObjects(2, handles, FALSE, INFINITE);
}

void CAutoModeActivator::FinishSwitch() {
    if (!m_switchPending)
        return;
    m_switchPending = false;
    // After a shutdown no further commands go out.
    if (WaitForSingleObject(static_cast<HANDLE>(m_shutdown), 0) == WAIT_OBJECT_0)
        m_steps.clear();
    Advance();
    // Blocks that have queued up during the switch are decided now.
    Drain();
}

void CAutoModeActivator::PassHeld(CTrain& train) {
    SendOutputData(train);
    Hold(train, false);
    // Comes last, because the train is a view into the reservoir and its bytes may be overwritten
    // once the read is committed.
    m_reservoir.commit_read();
}

void CAutoModeActivator::PassPending() {
    if (m_pendingAddress == nullptr)
        return;
    // Viewed again where it lies: a train's wagon list belongs to the thread that made it.
    CTrain train;
    train.read(m_pendingAddress);
    // Cleared before passing, so the block cannot be released twice. Its bytes are still in place,
    // since the read is not committed before PassHeld.
    m_pendingAddress = nullptr;
    PassHeld(train);
}

void CAutoModeActivator::FlushReservoir() {
    // The waiting block was read before the others and has to leave first.
    PassPending();
    CTrain train;
    while (train.read(m_reservoir) != nullptr)
        PassHeld(train);
}

void CAutoModeActivator::Candidate(CTrain const& train, int state) {
    // A change of the test object must not overtake a switch, so this is waited for here.
    if (m_switchPending) {
        WaitForSwitch();
        FinishSwitch();
    }
    // State 1 starts afresh: trains of the previous object leave, then gear, cells, ratio and
    // counters go back to their initial values. The commanded gear becomes the default, which
    // UpdateGear can then report as a change.
    if (state == 1) {
        FlushReservoir();
        m_queue.clear();
        m_activeStep.store(-1);
        m_currentGear = -1;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_settings.commandedGear = m_settings.defaultGear;
        }
        m_currentCell = -1;
        m_blocksInStep = 0;
        m_cells.fill(-1);
        m_ratio = 0.0f;
        SendPacket(code_reset, -1);
        m_countdown = 0.5f;
        SendOutputData(train);
        return;
    }
    if (state == 3 || state == 5 || state == 6) {
        m_currentCell = -1;
        // With an active step the step has to end first. The train is therefore stored like any
        // other, and the flush after the switch sends it last.
        if (m_activeStep.load() != -1) {
            // The object's train leaves after the held ones, once the step has ended (a train
            // the reservoir cannot take has left already).
            Store(train);
            BeginSwitches({-1}, after::flush);
            return;
        }
        FlushReservoir();
        m_queue.clear();
        Countdown();
        SendOutputData(train);
        SendPacket(code_end, -1);
        return;
    }
    SendOutputData(train);
}

void CAutoModeActivator::SendPacket(int code, int step) {
    // Four integers (code, step, gear, blocks in step) and the ratio. Gear and count travel in the
    // packet, so the main thread sees them as they were at sending.
    CSimpleParameterPacket packet(m_packet, 1, 4, 0);
    packet.SetInt(0, code);
    packet.SetInt(1, step);
    packet.SetInt(2, m_currentGear);
    packet.SetInt(3, static_cast<int>(m_blocksInStep));
    packet.SetFloat(0, m_ratio);
    SendeDatenAnMainThread(m_packet);
}

int CAutoModeActivator::VirtualStep() const {
    if (m_currentGear == -1)
        return -1;
    int base = -1;
    // The first step in table order that belongs to the current gear serves as the base for the
    // virtual step.
    for (auto const& [key, record] : param_instance.ModeProperty())
        if (record.PhysModeId == m_currentGear) {
            base = key.part[0];
            break;
        }
    return CQtParamInstance::VirtModeGenerateId(base, m_currentCell);
}

void CAutoModeActivator::PaketFuerWorkerThread(CSimpleParameterPacket const&) {
    // The content is not looked at, the packet is just a wake-up. If a train has already finished
    // the switch, nothing is left to do.
    if (m_switchPending && SwitchDone())
        FinishSwitch();
}

// ---- main thread ----

void CAutoModeActivator::PaketFuerMainThread(CSimpleParameterPacket const& packet) {
    // Shorter packets are dropped, since all fields that SendPacket fills are read below.
    if (packet.NInts() < 4 || packet.NFloats() < 1)
        return;
    switch (packet.IValue(0)) {
    case code_reset:
        // True from the start of an object to code_end; the milestones depend on it.
        m_inserted = true;
        ReadTable();
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_display = Display();
        }
        RebuildRatioTable();
        RestartMilestones();
        // Puts the normalised ranges back into the parameter table.
        WriteTable();
        m_dialog->Update();
        break;
    case code_display: {
        std::lock_guard<std::mutex> lock(m_lock);
        ++m_display.packets;
        // These are the values at the time of display and may be newer than the packet.
        for (unsigned i = 0; i < kDimensions; ++i)
            m_display.values[i] = m_dimensions[i];
        m_display.ratio = packet.FValue(0);
        m_display.blocksInStep = static_cast<unsigned>(packet.IValue(3));
        m_display.activeStep = m_activeStep.load();
        m_display.gear = packet.IValue(2);
        break;
    }
    case code_switch: {
        Switch(packet.IValue(1), static_cast<unsigned>(packet.IValue(3)));
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_display.activeStep = m_activeStep.load();
            m_display.gear = packet.IValue(2);
        }
        // Set only after Switch has stored the active step, because the worker reads it as soon as
        // it goes on.
        m_switchDone.SetEvent();
        // The worker goes on with the held block also when no further train comes.
        CSimpleDataPacket done;
        CSimpleParameterPacket(done, 0, 1, 0).SetInt(0, code_switch);
        SendeDatenAnWorkerThread(done);
        break;
    }
    case code_end: m_inserted = false; break;
    default: return;
    }
    m_dialog->Update();
}

void CAutoModeActivator::Switch(int step, unsigned blocksInStep) {
    int dwell = 1;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        dwell = m_settings.dwellBlocks;
    }
    // The measurement is stopped only if the step has lasted long enough: with a dwell of 5, a
    // step of 4 blocks ends without a stop command. The wide type keeps a negative dwell from
    // turning into a huge unsigned number.
    if (m_activeStep.load() != -1 && static_cast<int64_t>(blocksInStep) >= dwell)
        SendFlow(kMeasureStop, 0, nullptr);
    m_activeStep.store(step);
    // No step follows: the sequence is told so and no measurement starts.
    if (step == -1) {
        SendFlow(kSetStep, -1, L"");
        return;
    }
    CString name;
    auto const& steps = param_instance.Mode();
    auto const found = steps.find(QIdx1(step));
    if (found != steps.end())
        name = found->second.name;
    else {
        // A step that the table lacks gets a generated name, registered before the command uses
        // it.
        name = param_instance.VirtModeName(step);
        param_instance.AddVModeName(step, name);
    }
    // The step is set first, so that the measurement starts within it.
    SendFlow(kSetStep, step, name);
    SendFlow(kMeasureStart, 0, nullptr);
}

void CAutoModeActivator::SendFlow(unsigned long code, int data, wchar_t const* text) {
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->ProcessCommand(mcAblaufsteuerKommando, code,
                                   reinterpret_cast<void const*>(static_cast<intptr_t>(data)), text);
}

void CAutoModeActivator::SetTickSource(std::function<uint32_t()> tick) {
    // An empty function is refused, as calling it would throw.
    if (tick)
        m_tick = std::move(tick);
}

CAutoModeActivator::Milestones CAutoModeActivator::CurrentMilestones() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_milestones;
}

void CAutoModeActivator::ApplyMilestones(Milestones const& milestones) {
    float before = 0.0f;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        before = m_milestones.minutes;
        m_milestones = milestones;
    }
    // An unchanged interval leaves the running one alone.
    if (before == milestones.minutes)
        return;
    // The time already run counts toward the new interval.
    double const d = std::trunc((static_cast<double>(before) - milestones.minutes) * 60000.0 + 0.5);
    double const fresh = std::trunc(static_cast<double>(milestones.minutes) * 60000.0 + 0.5);
    if (std::isfinite(d) && d < static_cast<double>(m_milestoneInterval) && d >= -4e9 &&
        static_cast<double>(m_milestoneInterval) - d < 4e9)
        m_milestoneInterval = static_cast<uint32_t>(static_cast<double>(m_milestoneInterval) - d);
    else
        m_milestoneInterval = std::isfinite(fresh) && fresh >= 0.0 && fresh < 4e9 ? static_cast<uint32_t>(fresh) : 0;
}

void CAutoModeActivator::RestartMilestones() {
    float minutes = 3.0f;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        minutes = m_milestones.minutes;
    }
    // 3 minutes give 180000; the added half rounds, since the cast cuts off. A value that cannot
    // be represented becomes 0, and then every check finds a milestone due.
    double const interval = static_cast<double>(minutes) * 60000.0 + 0.5;
    m_milestoneInterval =
        std::isfinite(interval) && interval >= 0.0 && interval < 4e9 ? static_cast<uint32_t>(interval) : 0;
    m_milestoneStart = m_tick();
    m_milestoneElapsed = 0;
}

void CAutoModeActivator::CheckMilestone() {
    Milestones milestones;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        milestones = m_milestones;
    }
    m_dialog->SettingsDialog().SetLocked(m_inserted);
    // The start time is not moved while this returns early, so time spent outside a step counts
    // and a milestone may be due as soon as the next step begins.
    if (!milestones.enabled || !m_inserted || (milestones.onlyInSteps && m_activeStep.load() == -1))
        return;
    // Unsigned subtraction survives the wrap of the tick counter: from 0xFFFFFF00 to 0x100 it
    // gives 512.
    m_milestoneElapsed = m_tick() - m_milestoneStart;
    m_dialog->Update();
    if (m_milestoneElapsed >= m_milestoneInterval) {
        // The next interval runs from this check, so a late one is not made up for.
        RestartMilestones();
        SendFlow(kMilestone, 0, nullptr);
    }
}

void CAutoModeActivator::MilestoneNow() {
    // Needs an inserted object only; the enabled and steps-only settings do not matter here.
    // Restarting the interval puts the next automatic milestone a full interval later.
    if (!m_inserted)
        return;
    RestartMilestones();
    SendFlow(kMilestone, 0, nullptr);
}
