/*
 * Turns a recording of four interleaved channels (gear position, gear force, select position,
 * select force) into force-over-position curves and characteristic values. An insert on the main
 * thread frees the curve records and takes units and parameters from the database. On the worker,
 * OnTrainData copies and zeroes the samples, finds the direction of the shift and sends its two
 * phases, out of one gear and into the next, through Single and BuildCurve; Lane adds the
 * idle-lane curve. Settings, key, scheme and record pool are shared by both threads under m_lock,
 * and plot updates are scheduled once it is released.
 */
#include "evaluation-modules/ShiftForceEvaluator.h"

#include "evaluation-modules/OstrelStrings.h"
#include "evaluation-modules/OstrelWindows.h"
#include "evaluation-modules/ShiftForceDialogs.h"
#include "evaluation-modules/ShiftSupport.h"

#include "processing-modules/SignalWagons.h"

#include "module-framework/CommandNames.h"
#include "module-framework/TestRunState.h"

#include "evaluation/QEvStoreServer.h"
#include "evaluation/QEvValueStore.h"

#include "numeric/VectorOps.h"
#include "numeric/VectorStatistics.h"

#include "Sibrant/VisDataHelper.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/SeaBase.h"

#include "Runcible/SystemControlState.h"

#include <algorithm>
#include <cmath>
#include <string>

IMPLEMENT_DYNCREATE(CSchaltkraftAuswerter, CProcModuleBase)
IMPLEMENT_DYNCREATE(CSchaltkraftAuswerterModeIds, CSchaltkraftAuswerter)

namespace {

wchar_t const* Phase(bool in) { return in ? L"in" : L"out"; }
wchar_t const* PhaseSuffix(bool in) { return in ? L" in" : L" out"; }

uint64_t const kTrackContext = 4;
auto const kTrackExpire = static_cast<SignalBase::measuring_expire_t>(3);

// Whether x lies on the curve's grid. Positions far off it are refused before the grid's own
// index arithmetic, whose conversion to int they would overflow.
bool IndexOf(CVisDataVector const& curve, float x, int& index) {
    if (curve.DLen() == 0 || !std::isfinite(x))
        return false;
    // Counts grid cells from the start in double precision. On a range from 0 to 10 with 100
    // points, x = 2.5 gives 25.
    double const span = static_cast<double>(curve.XRange().second) - curve.XRange().first;
    double const cells = (static_cast<double>(x) - curve.XRange().first) / span * curve.DLen();
    // The negated comparison also refuses NaN, which a span of zero can produce. The bound lies
    // below the largest int.
    if (!(std::fabs(cells) < 1e9))
        return false;
    return curve.GetIndexValidate(x, index);
}

// The order is mode, instrument, channel, location, parameter, sensor. The table searches below
// count on it when they read part[4] as the parameter and part[5] as the sensor.
QClavis ToQ(CClavis const& key) {
    return QClavis(key.Mode(), key.Instrument(), key.Channel(), key.Location(), key.Parameter(), key.Sensor());
}

}  // namespace

// Objects made through the run-time class come through this constructor. With false, the two
// numbers in a recording's key are read as packed gears and not as mode ids.
CSchaltkraftAuswerter::CSchaltkraftAuswerter() : CSchaltkraftAuswerter(false) {}

CSchaltkraftAuswerter::CSchaltkraftAuswerter(bool modeIds) : CProcModuleBase(input_required), m_modeIds(modeIds) {
    own_dialog = true;
    m_key = m_settings.key;
    // The dialog only binds a reference to the module here. It reads nothing from it before Load,
    // which Create calls when the module is complete.
    m_dialog = std::make_unique<CSchaltkraftAuswerterSettingsDlg>(*this);
    // The records are held by pointer, so the vector may grow without moving them, and pointers
    // returned by Record stay valid.
    m_pool.reserve(16);
    for (int i = 0; i < 16; ++i)
        m_pool.push_back(std::make_unique<SSchaltkraftKurve>());
}

CSchaltkraftAuswerter::~CSchaltkraftAuswerter() {
    m_alive.reset();
    // Create gave the dispatcher this object's address for both commands. The entries have to go,
    // or a later command would call a destroyed module.
    if (CCommandDispatcher* dispatcher = CommandDispatcher()) {
        dispatcher->RemoveClient(mcInsertCandidate, this);
        dispatcher->RemoveClient(mcPreferencesChanging, this);
    }
    if (PlotOpen()) {
        // The scope is moved out of the member first, so that anything its closing callback starts
        // finds no plot here. The curves are unregistered before Close because the scope keeps
        // their items until then.
        std::unique_ptr<ostrel::CompositeScopeHost> plot = std::move(m_plot);
        plot->UnregisterAll();
        plot->Close();
    }
}

void CSchaltkraftAuswerter::Create(CString const& name, CModule* parent) {
    CProcModuleBase::Create(name, parent);
    if (CCommandDispatcher* dispatcher = CommandDispatcher()) {
        dispatcher->AddClient(mcInsertCandidate, this, AsCommandHandler(&CSchaltkraftAuswerter::OnInsertCandidate),
                              UserIfName(), nullptr);
        dispatcher->AddClient(mcPreferencesChanging, this,
                              AsCommandHandler(&CSchaltkraftAuswerter::OnPreferencesChanging), UserIfName(), nullptr);
    }
    // Fills the dialog's rows and values although it is not displayed; Show loads them afresh each
    // time it opens the dialog.
    m_dialog->Load();
    scs_client.Register(CSgwEgwMachine::SgwEgwMachine());
    if (DialogOpenSetting())
        OpenPlot();
}

long CSchaltkraftAuswerter::OnSpecialCreate() {
    long const result = CProcModuleBase::OnSpecialCreate();
    if (DialogOpenSetting())
        OpenPlot();
    return result;
}

long CSchaltkraftAuswerter::OnSpecialFileSave() {
    SaveWindowState();
    return CProcModuleBase::OnSpecialFileSave();
}

// The action has two stages. Without a scope it opens one and fills it; with the scope already
// open it goes on to the settings, which Show refuses at user level 0.
void CSchaltkraftAuswerter::OnPopupDialog() {
    if (PlotOpen())
        m_dialog->Show();
    else {
        OpenPlot();
        RefreshPlot();
    }
}

int CSchaltkraftAuswerter::BuildContextMenu(CMenu* menu) {
    ostrel::OstrelWindows* windows = ostrel::GetOstrelWindows();
    // The result is the number of entries added, so without a window library or a menu it is 0.
    return windows != nullptr && menu != nullptr ? windows->AddShiftForceEntries(menu) : 0;
}

void CSchaltkraftAuswerter::ProcessContextMenu(int item) {
    if (item == 1)
        m_dialog->Show();
}

// Returns a copy made under the lock, because an insert can replace the unit while another thread
// asks for it.
CMeasuringUnit CSchaltkraftAuswerter::PositionUnit() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_positionUnit;
}

CMeasuringUnit CSchaltkraftAuswerter::SelectPositionUnit() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_selectPositionUnit;
}

// One sequence serves reading and writing, with the direction given by mode. Name suffix and index
// together say where a value is kept, so changing either one loses values already stored. Without
// an application sea nothing happens, and the lane location is not passed on either.
void CSchaltkraftAuswerter::Lookup(lookup::mode mode) {
    CProcModuleBase::Lookup(mode);
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    int laneLocation = -1;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        Settings& s = m_settings;
        CString const zero = Name() + L"-WegNull";
        CString const ids = Name() + L"-AppSigIds";
        CString const key = Name() + L"-Clavis";
        CString const lane = Name() + L"-Gassenwahl";
        // The two flags are kept as integers. The copies carry the settings out on a write and
        // bring the stored values back on a read; after a write the conversion back changes
        // nothing.
        int absolute = s.absoluteCurves ? 1 : 0;
        int inversion = s.inversionAllowed ? 1 : 0;
        sea->LookupFloat(mode, zero, s.idlePosition, 0);
        sea->LookupFloat(mode, zero, s.minimumForce, 1);
        sea->LookupFloat(mode, zero, s.minimumPositionChange, 2);
        sea->LookupInt(mode, zero, absolute, 3);
        sea->LookupInt(mode, zero, inversion, 4);
        s.absoluteCurves = absolute != 0;
        s.inversionAllowed = inversion != 0;
        for (unsigned i = 0; i < 3; ++i)
            sea->LookupInt(mode, ids, s.signalIds[i], i);
        for (unsigned i = 0; i < CClavis::elements; ++i)
            sea->LookupInt(mode, key, s.key[i], i);
        // The key's elements take the indices from 0, so the trigger needs one beyond them under
        // the same name.
        sea->LookupInt(mode, key, s.shiftTrigger, 6);
        sea->LookupBool(mode, lane, s.laneActive, 0);
        sea->LookupInt(mode, lane, s.laneLocation, 1);
        sea->LookupFloat(mode, lane, s.laneCentre, 2);
        sea->LookupFloat(mode, lane, s.laneHalfWidth, 3);
        sea->LookupInt(mode, lane, s.laneSpare, 4);
        sea->LookupBool(mode, Name() + L"-Verbose", s.verbose, 0);
        ostrel::LookupScheme(mode, Name(), m_scheme);
        // Reading also renews the working key. On a write it is left alone, as ApplySettings has
        // already set it.
        if (mode != lookup::write)
            m_key = s.key;
        // Copied out so that the message below can be set after the lock is released.
        laneLocation = s.laneLocation;
    }
    if (CResourceSea* messages = CSeaBase::MessagesSea())
        messages->LookupSetInt(L"GassenLocId", laneLocation, 0);
}

CSchaltkraftAuswerter::Settings CSchaltkraftAuswerter::CurrentSettings() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_settings;
}

// The inner block must end before Lookup, which takes the same non-recursive mutex; holding it
// across the call would block the thread on itself.
void CSchaltkraftAuswerter::ApplySettings(Settings const& settings) {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_settings = settings;
        m_key = settings.key;
    }
    Lookup(lookup::write);
}

ostrel::ShiftingScheme CSchaltkraftAuswerter::Scheme() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_scheme;
}

void CSchaltkraftAuswerter::SetSchemeEntry(int gear, bool left, int pane) {
    std::lock_guard<std::mutex> lock(m_lock);
    // The qualifier is needed, since the member of the same name hides the free function. Only
    // memory changes here; the scheme is stored by the next write through Lookup.
    ostrel::SetSchemeEntry(m_scheme, gear, left, pane);
}

// Hands out a copy made under the lock, so the caller can go on reading it while the worker
// changes the record. Null means that no record has this combination.
std::unique_ptr<SSchaltkraftKurve> CSchaltkraftAuswerter::Curve(int gear, bool in, int ip, int mode) const {
    std::lock_guard<std::mutex> lock(m_lock);
    for (auto const& record : m_pool)
        if (record->gear == gear && record->in == in && record->ip == ip && record->mode == mode)
            return std::make_unique<SSchaltkraftKurve>(*record);
    return nullptr;
}

size_t CSchaltkraftAuswerter::PoolLength() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_pool.size();
}

// Reads the settings without locking, because the evaluation calls it with m_lock held and locking
// again would block. The result is a snapshot: a later change of lane location or lowest result
// parameter does not reach it.
ostrel::ShiftParameters CSchaltkraftAuswerter::Parameters() const {
    ostrel::ShiftParameters parameters(param_instance, UserIfName(), m_modeIds);
    parameters.laneLocation = m_settings.laneLocation;
    parameters.lowestResultParameter = m_lowestResult;
    return parameters;
}

// Finds the record for a combination of gear, phase, parameter and mode, or with allocate claims
// one. Gear -1 stands for the lane, which exists only as an "in" record with a known mode. Callers
// must hold the lock.
SSchaltkraftKurve* CSchaltkraftAuswerter::Record(int gear, bool in, int ip, int mode, bool allocate) {
    if (gear == -1 && (!in || mode == -1))
        return nullptr;
    for (auto& record : m_pool)
        if (record->gear == gear && record->in == in && record->ip == ip && record->mode == mode)
            return record.get();
    if (!allocate)
        return nullptr;
    // An ip of -1 marks a record as free. An insert frees records this way without deleting them,
    // so they are used again before the pool grows.
    for (auto& record : m_pool)
        if (record->ip == -1) {
            record->gear = gear;
            record->in = in;
            record->ip = ip;
            record->mode = mode;
            return record.get();
        }
    size_t const old = m_pool.size();
    size_t length = old + 1;
    while (length < old + 1)
        length *= 2;
    while (m_pool.size() < length)
        m_pool.push_back(std::make_unique<SSchaltkraftKurve>());
    // The first of the new records. With all 16 initial ones taken, old is 16, the pool grows to
    // 17 and m_pool[16] is claimed.
    SSchaltkraftKurve* record = m_pool[old].get();
    record->gear = gear;
    record->in = in;
    record->ip = ip;
    record->mode = mode;
    return record;
}

// ---- insert (main thread) ----

long CSchaltkraftAuswerter::OnInsertCandidate(unsigned long, void const*, wchar_t const*, void const*) {
    {
        // The lock covers only the change of state; the plot is refreshed after its release.
        std::lock_guard<std::mutex> lock(m_lock);
        InsertLocked();
    }
    RefreshPlot();
    if (PlotOpen())
        m_plot->SetPrintTexts(UserIfName(), McGetType(), McGetSerial());
    return 0;
}

// Prepares the module for the inserted test object. It expects the caller to hold the lock, as the
// worker reads and writes the same members.
void CSchaltkraftAuswerter::InsertLocked() {
    m_forceUnit = param_instance.ApplicationSignalUnit(m_settings.signalIds[1]);
    m_positionUnit = param_instance.ApplicationSignalUnit(m_settings.signalIds[0]);
    m_selectPositionUnit = param_instance.ApplicationSignalUnit(m_settings.signalIds[2]);
    m_key.Instrument(ostrel::kShiftForceInstrument);
    int parameter = -1;
    // In both searches -1 means not found yet, so the first matching entry wins. If no entry for
    // the evaluation instrument exists, m_lowestResult stays -1 and StoreValues stores nothing.
    m_lowestResult = -1;
    for (auto const& [key, record] : param_instance.InstrumentParam()) {
        if (record.InstrumentId == ostrel::kShiftForceInstrument && parameter == -1)
            parameter = key.part[0];
        if (record.InstrumentId == ostrel::kShiftingEvaluationInstrument && m_lowestResult == -1)
            m_lowestResult = key.part[0];
    }
    m_key.Parameter(parameter);
    ostrel::CompleteScheme(m_scheme, param_instance);
    // Records are freed and emptied, not deleted, so pointers to them stay good. The lane curves,
    // which gather maxima over several recordings, start again from zero here.
    for (auto& record : m_pool) {
        record->ip = -1;
        record->mode = -1;
        record->results = {-1, -1, -1, -1, -1};
        record->valid = false;
        record->maximumPosition = record->endPosition = record->maximumForce = 0.0f;
        record->positionOfMaximumForce = 0.0f;
        record->curve.SetZero();
    }
    CString const platform = McGetPlatformName();
    if (platform != m_platform) {
        m_platform = platform;
        ForgetPlotCurves();
    }
    m_limitSources.Reset();
}

// ---- recording (worker thread) ----

bool CSchaltkraftAuswerter::Finite(Recording const& r) {
    // Samples lie k values apart: with k = 5, channel 3 of sample 2 is element 13. Values that are
    // not finite must be caught here, as comparisons with NaN are false and would give a wrong
    // direction and split without any sign of it.
    for (unsigned i = 0; i < r.n; ++i)
        for (unsigned c = 0; c < 4; ++c)
            if (!std::isfinite(r.p[static_cast<size_t>(i) * r.k + c]))
                return false;
    return true;
}

void CSchaltkraftAuswerter::OnTrainData(CTrain const& train) {
    CSignalieee32 const* signal = FindWagonObject(train, m_scratch);
    if (signal == nullptr)
        return;
    Recording r;
    if (!ostrel::MuxGeometry(*signal, r.n, r.k) || r.k < 4) {
        PrWin::Output(PrWin::CatInternal,
                      L"%s: recording without four channels of positions and forces: not evaluated\n",
                      UserIfName().GetString());
        return;
    }
    if (r.n < 2) {
        PrWin::Output(PrWin::CatInternal, L"%s: recording of %u samples: not evaluated\n", UserIfName().GetString(),
                      r.n);
        return;
    }
    // A lock that can be released early is used because the plot updates at the end must be
    // scheduled without it. The early returns below release it by themselves.
    std::unique_lock<std::mutex> lock(m_lock);
    Settings& s = m_settings;
    CDescription const& description = signal->description();
    // The spacing of the samples; StoreValues multiplies sample counts by it to get times.
    m_period = description.X(0).delta();
    // The recording itself says which signals it carries, and its ids replace those in the
    // settings. The fourth channel's id is held separately, and the key's sensor becomes the
    // second channel, the gear force.
    for (unsigned c = 0; c < 3; ++c)
        s.signalIds[c] = description.Y(c).AppSigId();
    m_selectForceId = description.Y(3).AppSigId();
    m_selectForceUnit = param_instance.ApplicationSignalUnit(m_selectForceId);
    m_key.Sensor(s.signalIds[1]);
    // In a recording's key, channel and location do not have their usual meaning: they carry where
    // the shift came from and where it went, as packed gears or as mode ids depending on
    // m_modeIds.
    CClavis const recordingKey(signal->clavis());
    int const vFrom = recordingKey.Channel();
    int const vTo = recordingKey.Location();
    int ipFrom = m_key.Parameter();
    int ipTo = ipFrom;
    CResourceSea* messages = CSeaBase::MessagesSea();
    // Without a message sea, or when no shifting mode has been announced, mode 0 is used.
    int const mode = messages != nullptr ? messages->LookupGetInt(L"CurrentShiftingModeId", 0, 0) : 0;
    m_key.Mode(mode);
    int modeFrom = mode;
    int modeTo = mode;

    size_t const count = static_cast<size_t>(r.n) * r.k;
    // The signal is const and its positions are about to be corrected, so the work goes on in a
    // copy. The four channel pointers must be set after assign, which may move the buffer.
    m_samples.assign(signal->begin(), signal->begin() + count);
    r.p = m_samples.data();
    r.f = r.p + 1;
    r.sp = r.p + 2;
    r.sf = r.p + 3;
    if (!Finite(r)) {
        PrWin::Output(PrWin::CatInternal,
                      L"%s: recording with positions or forces that are not finite: not evaluated\n",
                      UserIfName().GetString());
        return;
    }
    // Moves both positions so that idle and the lane's centre lie at 0; the forces stay as
    // measured. With an idle position of 1.5, a raw 1.25 becomes -0.25. Everything below relies on
    // this, as it judges by sign and by distance from 0.
    for (unsigned i = 0; i < r.n; ++i) {
        m_samples[static_cast<size_t>(i) * r.k] -= s.idlePosition;
        m_samples[static_cast<size_t>(i) * r.k + 2] -= s.laneCentre;
    }

    float const a = r.p[0];
    float const b = r.p[static_cast<size_t>(r.n - 1) * r.k];
    // Direction 1 runs from negative to positive, -1 the other way, and 0 means that both ends lie
    // on one side of idle. Otherwise the end farther from idle decides by its sign, since the
    // nearer one may be close to 0: from -9 to 2 the start decides and gives 1, from 1 to -8 the
    // end decides and gives -1.
    if (a * b > 0.0f)
        r.direction = 0;
    else if (std::fabs(a) > std::fabs(b))
        r.direction = a < 0.0f ? 1 : -1;
    else
        r.direction = b > 0.0f ? 1 : -1;
    // Finds the sample nearest to idle, the first one if several are equal. Positions 5, 2, 0.3
    // and 4 give split 2. BuildCurve uses it to part the phases when direction is 0.
    float smallest = std::fabs(a);
    for (unsigned i = 1; i < r.n; ++i)
        if (std::fabs(r.p[static_cast<size_t>(i) * r.k]) < smallest) {
            smallest = std::fabs(r.p[static_cast<size_t>(i) * r.k]);
            r.split = i;
        }

    if (!m_modeIds) {
        // The low seven bits hold the gear and the bits above them an offset to the parameter
        // base. 261 is 2 * 128 + 5, so gear 5 with parameter kParameterBase + 2. An offset of 0
        // selects the key's own parameter, and -1 means no gear, which Single ignores.
        auto decode = [this](int v, int& ip) {
            if (v == -1)
                return -1;
            ip = kParameterBase + (v >> 7);
            if (ip <= kParameterBase)
                ip = m_key.Parameter();
            return v & 0x7F;
        };
        int const gearFrom = decode(vFrom, ipFrom);
        int const gearTo = decode(vTo, ipTo);
        if (s.verbose)
            PrWin::Output(PrWin::CatDebugging, L"Schaltvorgang von %d (Mode %d) mit %d nach %d (Mode %d) mit %d\n",
                          gearFrom, modeFrom, ipFrom, gearTo, modeTo, ipTo);
        Single(r, gearFrom, false, ipFrom, modeFrom);
        Single(r, gearTo, true, ipTo, modeTo);
    } else {
        // Here the key carries the modes themselves and the gear is looked up from each. A mode
        // without properties gives gear -1, and PerMode then does nothing.
        modeFrom = vFrom;
        modeTo = vTo;
        auto gearOf = [this](int m) {
            auto const& properties = param_instance.ModeProperty();
            auto const found = properties.find(QIdx1(m));
            return found != properties.end() ? static_cast<int>(found->second.PhysModeId) : -1;
        };
        int const gearFrom = gearOf(modeFrom);
        int const gearTo = gearOf(modeTo);
        if (s.verbose)
            PrWin::Output(PrWin::CatDebugging, L"Schaltvorgang von %d (Mode %d) nach %d (Mode %d)\n", gearFrom,
                          modeFrom, gearTo, modeTo);
        PerMode(r, gearFrom, false, modeFrom);
        PerMode(r, gearTo, true, modeTo);
    }
    if (s.laneActive && s.laneLocation != -1)
        Lane(r);
    // Scheduling can wait for room in the main thread's queue, whose updates take the lock.
    lock.unlock();
    SchedulePlotUpdates();
}

// Evaluates one phase for every parameter the database lists for this mode, instrument, channel,
// location and sensor. The search narrows step by step instead of asking once for the full key, so
// that the warning can say at which level the entries are missing.
void CSchaltkraftAuswerter::PerMode(Recording const& r, int gear, bool in, int mode) {
    if (gear == -1)
        return;
    ostrel::ShiftParameters const parameters = Parameters();
    int const location = parameters.ShiftingLocation(gear, in);
    auto const& table = param_instance.IpParamAndStore();
    CString const name = UserIfName();
    CString const modeName = parameters.ModeName(mode);
    int const instrument = m_key.Instrument();
    int const channel = m_key.Channel();
    // The table is sorted by key, so a range runs from its lowest key up to, but not including,
    // the lowest key of the next value. For mode 5 and instrument 3 it goes from (5,3,0,0,0,0) to
    // (5,4,0,0,0,0).
    auto range = [&table](QClavis const& low, QClavis const& high) {
        return std::make_pair(table.lower_bound(low), table.lower_bound(high));
    };
    auto const all = range(QClavis(mode, 0, 0, 0, 0, 0), QClavis(mode + 1, 0, 0, 0, 0, 0));
    if (all.first == all.second) {
        PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning,
                      L"%s: No Measurements in IpParams-List for Mode '%s', (PhysMode %d %s ). Complete list in "
                      L"database.\n",
                      name.GetString(), modeName.GetString(), gear, Phase(in));
        return;
    }
    auto const ofInstrument = range(QClavis(mode, instrument, 0, 0, 0, 0), QClavis(mode, instrument + 1, 0, 0, 0, 0));
    if (ofInstrument.first == ofInstrument.second) {
        PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning,
                      L"%s: No Measurements for this instrument in IpParams-List for Mode '%s', (PhysMode %d %s ). If "
                      L"intended, disable Shift Force recording.\n",
                      name.GetString(), modeName.GetString(), gear, Phase(in));
        return;
    }
    auto const here = range(QClavis(mode, instrument, channel, location, 0, 0),
                            QClavis(mode, instrument, channel, location + 1, 0, 0));
    if (here.first == here.second) {
        PrWin::Output(
            PrWin::CatParameterDataBase, PrWin::StyleWarning,
            L"%s: No Measurements for this instrument in IpParams-List for Mode '%s', Location %d, Channel %d "
            L"(PhysMode %d %s ). Maybe wrong channel?\n",
            name.GetString(), modeName.GetString(), location, channel, gear, Phase(in));
        return;
    }
    bool matched = false;
    int const sensor = m_key.Sensor();
    // The evaluation changes the key's location; the range is taken from the table as it was.
    std::vector<int> parametersToDo;
    for (auto it = here.first; it != here.second; ++it)
        if (it->first.part[5] == sensor)
            parametersToDo.push_back(it->first.part[4]);
    for (int ip : parametersToDo) {
        matched = true;
        Single(r, gear, in, ip, mode);
    }
    if (!matched)
        PrWin::Output(
            PrWin::CatParameterDataBase, PrWin::StyleWarning,
            L"%s: No Measurements with signal %d in IpParams-List for Mode '%s', Location %d, (PhysMode %d %s "
            L"). Signal entry wrong?\n",
            name.GetString(), sensor, modeName.GetString(), location, gear, Phase(in));
}

// Finds or claims the record of one phase, sets up its grid from the trigger parameters and has
// BuildCurve fill it. A gear of -1 or an unusable trigger ends the work for this phase only; the
// other one is still evaluated.
void CSchaltkraftAuswerter::Single(Recording const& r, int gear, bool in, int ip, int mode) {
    if (gear == -1)
        return;
    ostrel::ShiftParameters const parameters = Parameters();
    ostrel::TriggerInterval trigger;
    if (!parameters.LookupTrigger(mode, ip, m_settings.signalIds[0], m_settings.shiftTrigger, trigger)) {
        PrWin::Output(
            PrWin::CatParameterDataBase, PrWin::StyleWarning,
            L"%s: Trigger Params not found for Mode '%s', PhysMode %s %s, IpParam %d\n", UserIfName().GetString(),
            parameters.ModeName(mode).GetString(),
            CString(param_instance.PhysModeName(gear) != nullptr ? param_instance.PhysModeName(gear) : L"").GetString(),
            Phase(in), ip);
        return;
    }
    SSchaltkraftKurve* record = Record(gear, in, ip, mode, true);
    if (record == nullptr)
        return;
    record->start = trigger.start;
    record->stop = trigger.stop;
    float const length = trigger.stop - trigger.start;
    // Written as a negation so that a length of NaN is refused too. The step is tested because it
    // is the divisor below.
    if (!(length > 0.0f) || trigger.step == 0.0f)
        return;
    // Adding 0.5 before the cast rounds to the nearest count: 9.9 in steps of 0.25 is 39.6, then
    // 40.1, so 40 points. A negative step gives a count below 1 and is refused. The check has to
    // precede the cast, as converting a double that does not fit an int is undefined.
    double const points = static_cast<double>(length) / trigger.step + 0.5;
    if (!std::isfinite(points) || points < 1.0 || points > kMostCurvePoints) {
        PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning,
                      L"%s: trigger grid %g to %g in steps of %g of IpParam %d unusable\n", UserIfName().GetString(),
                      trigger.start, trigger.stop, trigger.step, ip);
        return;
    }
    int const n = static_cast<int>(points);
    if (n != record->points || trigger.step != record->step) {
        record->points = n;
        record->step = trigger.step;
        record->curve.FormatCurve(static_cast<unsigned>(n), record->start, record->step);
    }
    record->curve.SetZero();
    record->results = parameters.ResultParametersOf(ip);
    BuildCurve(r, *record);
}

// Works in a fixed order: draw the samples on the grid, take the characteristic values, apply the
// limits, settle the sign, store the curve, and last turn it for the plot. The maximum force and
// the stored curve depend on the state the curve is in at that point, so steps cannot be exchanged
// freely.
void CSchaltkraftAuswerter::BuildCurve(Recording const& r, SSchaltkraftKurve& record) {
    ostrel::ShiftParameters const parameters = Parameters();
    Settings const& s = m_settings;
    CString const name = UserIfName();
    CString const gearName(
        param_instance.PhysModeName(record.gear) != nullptr ? param_instance.PhysModeName(record.gear) : L"");
    std::wstring const ipName = parameters.ParameterName(record.ip).GetString();
    CString curveName;
    if (m_modeIds)
        curveName.Format(L"%s %s %s", parameters.ModeName(record.mode).GetString(), ipName.c_str(),
                         PhaseSuffix(record.in));
    else if (m_key.Parameter() == record.ip)
        curveName.Format(L"%s %s", gearName.GetString(), PhaseSuffix(record.in));
    else {
        // Of the parameter's name only the part before the first dot is used. A name without a
        // dot, or one that begins with it, is taken whole.
        size_t const dot = ipName.find(L'.');
        std::wstring const part = dot != std::wstring::npos && dot != 0 ? ipName.substr(0, dot) : ipName;
        curveName.Format(L"%s%s %s", gearName.GetString(), part.c_str(), PhaseSuffix(record.in));
    }
    if (curveName.GetLength() > 79)
        curveName = curveName.Left(79);

    CVisDataVector& curve = record.curve;
    if (!curve.FormatCurve(static_cast<unsigned>(record.points), record.start, record.step))
        return;
    curve.SetZero();
    curve.SetName(curveName);
    curve.XUnit() = m_positionUnit;
    curve.YUnit() = m_forceUnit;
    // Remembers for each grid point the sample that last set it, so that StoreValues can turn the
    // point of maximum force back into a time.
    m_sampleOf.assign(curve.DLen(), 0);

    unsigned start = 0;
    unsigned end = r.n - 1;
    // With both ends on one side of idle the sign cannot tell the phases apart, so the sample
    // nearest to idle does: "out" stops there and "in" begins there. For the other directions the
    // sign test below separates them.
    if (r.direction == 0) {
        if (record.in)
            start = r.split;
        else
            end = std::min(end, r.split);
    }
    // The sign a phase's positions must have: +1 not negative, -1 not positive, 0 any.
    int expected = 0;
    // For direction 1, from negative to positive, the gear being left lies at positions up to 0
    // and the one being entered at positions from 0. Direction -1 turns this round.
    if (r.direction == -1)
        expected = record.in ? -1 : 1;
    else if (r.direction == 1)
        expected = record.in ? 1 : -1;

    int previous = 0;
    float previousForce = 0.0f;
    int highest = 0;
    float maximumPosition = 0.0f;
    unsigned iMax = start;
    float endPosition = 0.0f;
    bool any = false;
    for (unsigned i = start; i < end; ++i) {
        float const position = r.p[static_cast<size_t>(i) * r.k];
        float const force = r.f[static_cast<size_t>(i) * r.k];
        float const x = std::fabs(position);
        // Set before the tests below, so it follows the last sample of the phase even if that
        // sample has the wrong sign or lies off the grid.
        endPosition = x;
        if ((expected > 0 && position < 0.0f) || (expected < 0 && position > 0.0f))
            continue;
        int m = 0;
        if (!IndexOf(curve, x, m))
            continue;
        if (x > maximumPosition) {
            maximumPosition = x;
            iMax = i;
        }
        if (i > start) {
            // Entering a gear leads away from idle, so the index may not fall; leaving one leads
            // towards idle, so it may not rise. Unless inversion is allowed, samples that go back
            // are passed over and previous stays, so the next line starts from the last accepted
            // point.
            bool const backwards = record.in ? m < previous : m > previous;
            if (!s.inversionAllowed && backwards)
                continue;
            // A quick movement can skip grid points, so neighbouring samples are joined by a line.
            // From index 4 to 7, points 5 and 6 get forces in between, and the loop below assigns
            // the whole stretch to sample i.
            CVisDataHelper::BuildLineSegment(&curve, static_cast<unsigned>(previous), static_cast<unsigned>(m),
                                             previousForce, force, CVisDataHelper::calcReplace);
            for (int j = std::min(previous, m); j <= std::max(previous, m); ++j)
                m_sampleOf[static_cast<size_t>(j)] = i;
        }
        curve.SetAt(static_cast<unsigned>(m), force);
        m_sampleOf[static_cast<size_t>(m)] = i;
        previous = m;
        previousForce = force;
        // The farthest point reached. It limits the search for the maximum force and the number of
        // points stored.
        highest = std::max(highest, m);
        any = true;
    }
    if (!any) {
        PrWin::Output(PrWin::CatInternal, L"%s: measurement '%s' rejected -- no valid curve points generated\n",
                      name.GetString(), curveName.GetString());
        return;
    }
    // Must come before StoreValues, which copies m_key and takes the location from it.
    int const location = parameters.ShiftingLocation(record.gear, record.in);
    m_key.Location(location);
    if (location == -1) {
        PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning,
                      L"%s: Location parameter for '[%d] %s' not found!\n", name.GetString(), record.gear,
                      Phase(record.in));
        return;
    }
    record.maximumPosition = maximumPosition;
    record.endPosition = endPosition;
    float maximumForce = 0.0f;
    unsigned jMax = 0;
    DVL::VectorAbsMaxIdx(curve.FData(), static_cast<unsigned>(highest) + 1, 1, maximumForce, jMax);
    record.maximumForce = maximumForce;
    // Counted from the grid's start: the point's index times the point spacing.
    record.positionOfMaximumForce = static_cast<float>(jMax) * curve.XDelta();
    // Comes before the two limits, so a shift that is too short or too weak still leaves its
    // characteristic values; only its curve is withheld.
    StoreValues(record, start, end, iMax, jMax);

    if (record.maximumPosition < s.minimumPositionChange) {
        PrWin::Output(PrWin::CatInternal,
                      L"%s: measurement '%s' rejected because max. pos. change %5.2f < limit %5.2f\n", name.GetString(),
                      curveName.GetString(), record.maximumPosition, s.minimumPositionChange);
        return;
    }
    if (record.maximumForce < s.minimumForce) {
        PrWin::Output(PrWin::CatInternal, L"%s: measurement '%s' rejected because max. force %5.1f < limit %5.1f\n",
                      name.GetString(), curveName.GetString(), record.maximumForce, s.minimumForce);
        return;
    }
    unsigned const count = static_cast<unsigned>(highest) + 1;
    // With absolute curves each point loses its sign. Otherwise the curve keeps its shape and is
    // turned over as a whole when its sum is negative: -3, -5 and 1 add up to -7, so it is
    // mirrored.
    if (s.absoluteCurves)
        DVL::VectorAbsValIp(curve.FDataA(), curve.DLen(), 1);
    else if (DVL::VectorSum(curve.FData(), curve.DLen(), 1) < 0.0f)
        CVisDataHelper::MirrorValues(&curve);
    CClavis resultKey(m_key);
    resultKey.Parameter(record.ip);
    resultKey.Mode(record.mode);
    // An element still at -1 means the key is incomplete. The curve is then neither stored nor
    // scheduled for the plot.
    for (unsigned i = 0; i < CClavis::elements; ++i)
        if (resultKey[i] == -1) {
            PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning,
                          L"%s: result clavis not fully specified!\n%s\n", name.GetString(),
                          param_instance.FormatClavisText(m_key, CQtParamInstance::show_id_always, std::bitset<6>(0x3F))
                              .GetString());
            return;
        }
    CQEvValueStore* store = CEvStoreServer<CQEvValueStore>::Object().Store(-1);
    if (store != nullptr) {
        // Points are stored under their grid index, from 0 to the highest one reached. A missing
        // store skips only this block; the plot still gets the curve.
        QClavis const q = ToQ(resultKey);
        for (unsigned j = 0; j < count; ++j)
            store->TrackScalarStore().InsertValue(q, j, curve[j], curve.YUnit(), kTrackContext, kTrackExpire, 0);
        store->TrackScalarStore().Promote(q, 1);
    }
    if (s.verbose)
        PrWin::Output(PrWin::CatDebugging, L"SK-Kurve %s unter %s eingetragen.\n", curveName.GetString(),
                      param_instance.FormatClavisText(resultKey, std::bitset<6>(0x3F)).GetString());
    // From here on the curve is changed for display only, which is why this follows the storing.
    // Curves for leaving a gear are turned over, and those of gears on the left side are mirrored
    // along the position axis.
    if (!record.in)
        CVisDataHelper::MirrorValues(&curve);
    if (ostrel::SchemeLeft(m_scheme, record.gear))
        CVisDataHelper::MirrorX(&curve);
    record.valid = true;
    SchedulePlotUpdate(&record);
}

// Stores up to five characteristic values of one phase under the evaluation instrument. It reads
// m_key, m_period and m_sampleOf as OnTrainData and BuildCurve left them, so it belongs after the
// drawing loop of the same record.
void CSchaltkraftAuswerter::StoreValues(SSchaltkraftKurve const& record, unsigned start, unsigned end, unsigned iMax,
                                        unsigned jMax) {
    if (m_lowestResult <= 0)
        return;
    CQEvValueStore* store = CEvStoreServer<CQEvValueStore>::Object().Store(-1);
    if (store == nullptr) {
        // Said only once, as the message would otherwise come back with each phase of each shift.
        if (!m_noStoreReported)
            PrWin::Output(PrWin::CatInternal, L"%s: no value store: characteristic values not stored\n",
                          UserIfName().GetString());
        m_noStoreReported = true;
        return;
    }
    // Differences of sample numbers times this spacing give times: from start 20 to iMax 70 at
    // 0.01 makes 0.5.
    float const t = m_period;
    // The time of the maximum force: the sample that set its curve point.
    unsigned const jSample = jMax < m_sampleOf.size() ? m_sampleOf[jMax] : start;
    // One value to store: slot selects the result parameter, second goes into the entry's Position
    // field, and position chooses between the sensor and unit of the gear position and those of
    // the force.
    struct Value {
        unsigned slot;
        float value;
        float second;
        bool position;
    };
    Value const values[] = {
        {ostrel::end_position, record.endPosition, static_cast<float>(end - start) * t, true},
        {ostrel::maximum_position, record.maximumPosition, static_cast<float>(iMax - start) * t, true},
        {ostrel::shifting_time, static_cast<float>(iMax - start) * t, 0.0f, false},
        {ostrel::position_of_maximum_force, record.positionOfMaximumForce,
         static_cast<float>(jSample >= start ? jSample - start : 0) * t, false},
        {ostrel::maximum_force, record.maximumForce, record.positionOfMaximumForce, false},
    };
    CClavis key(m_key);
    key.Instrument(ostrel::kShiftingEvaluationInstrument);
    key.Mode(record.mode);
    for (Value const& v : values) {
        int const parameter = record.results[v.slot];
        // The parameter has no counterpart for this value, so just this one is left out.
        if (parameter == -1)
            continue;
        key.Parameter(parameter);
        key.Sensor(v.position ? m_settings.signalIds[0] : m_settings.signalIds[1]);
        QEvStoreSValue value;
        value.Value = v.value;
        value.Position = v.second;
        store->InsertSValue(ToQ(key), value, v.position ? m_positionUnit : m_forceUnit, 1);
    }
}

// Looks up which parameters measure the select force at the lane's location and fills one curve
// for each. Both the parameter search and the records use the current shifting mode, not the modes
// before and after the shift.
void CSchaltkraftAuswerter::Lane(Recording const& r) {
    auto const& table = param_instance.IpParamAndStore();
    Settings const& s = m_settings;
    int const mode = m_key.Mode();
    int const instrument = m_key.Instrument();
    int const channel = m_key.Channel();
    auto const low = table.lower_bound(QClavis(mode, instrument, channel, s.laneLocation, 0, 0));
    auto const high = table.lower_bound(QClavis(mode, instrument, channel, s.laneLocation + 1, 0, 0));
    std::vector<int> parameters;
    for (auto it = low; it != high; ++it)
        if (it->first.part[5] == m_selectForceId)
            parameters.push_back(it->first.part[4]);
    if (parameters.empty()) {
        PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning,
                      L"%s: No InstrumentParameter for Lane measurement found (Location %d)\n",
                      UserIfName().GetString(), s.laneLocation);
        return;
    }
    for (int ip : parameters)
        if (SSchaltkraftKurve* record = Record(-1, true, ip, mode, true))
            LaneCurve(r, *record);
}

// Unlike a shift curve, a lane curve is not emptied for each recording. It gathers the largest
// select force seen at each select position until an insert clears it or its grid changes.
void CSchaltkraftAuswerter::LaneCurve(Recording const& r, SSchaltkraftKurve& record) {
    ostrel::ShiftParameters const parameters = Parameters();
    Settings const& s = m_settings;
    CString const name = UserIfName();
    CVisDataVector& curve = record.curve;
    ostrel::TriggerInterval trigger;
    // An unusable trigger only leads to a warning, and the samples then go onto the grid the curve
    // already has. If it has none, IndexOf refuses each sample and nothing is stored.
    if (!parameters.LookupTrigger(record.mode, record.ip, s.signalIds[2], m_laneTrigger, trigger))
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"%s: Trigger-Params not found for Lane-Measurement, Mode '%s', IpParam %d\n", name.GetString(),
                      parameters.ModeName(record.mode).GetString(), record.ip);
    else if (!(trigger.stop - trigger.start > 0.0f) || trigger.step == 0.0f)
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"%s: Trigger-Params invalid for Lane-Measurement, Mode'%s', IpParam %d\n", name.GetString(),
                      parameters.ModeName(record.mode).GetString(), record.ip);
    else {
        double const points = static_cast<double>(trigger.stop - trigger.start) / trigger.step + 0.5;
        if (!std::isfinite(points) || points < 1.0 || points > kMostCurvePoints)
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                          L"%s: Trigger-Params invalid for Lane-Measurement, Mode'%s', IpParam %d\n", name.GetString(),
                          parameters.ModeName(record.mode).GetString(), record.ip);
        else {
            unsigned const n = static_cast<unsigned>(points);
            // Formatting clears what was gathered, so it is done only when the number of points or
            // the step differs.
            if (curve.DLen() != n || curve.XDelta() != trigger.step) {
                record.start = trigger.start;
                record.stop = trigger.stop;
                record.step = trigger.step;
                record.points = static_cast<int>(n);
                curve.FormatCurve(n, trigger.start, trigger.step);
                curve.SetZero();
                record.valid = false;
                record.maximumPosition = record.endPosition = record.maximumForce = 0.0f;
                record.positionOfMaximumForce = 0.0f;
                curve.SetName(OstrelLoadString(ostrel_text::Lane));
            }
        }
    }
    curve.XUnit() = m_selectPositionUnit;
    curve.YUnit() = m_selectForceUnit;
    int previous = 0;
    float previousY = 0.0f;
    int low = 0;
    int high = 0;
    bool any = false;
    for (unsigned i = 0; i < r.n; ++i) {
        size_t const at = static_cast<size_t>(i) * r.k;
        // The gear position was zeroed at idle, so this keeps the samples within the half width on
        // either side: with 0.1, a position of -0.05 counts and 0.2 does not.
        if (std::fabs(r.p[at]) > s.laneHalfWidth)
            continue;
        float const y = std::fabs(r.sf[at]);
        int m = 0;
        // Positions off the grid are left out, as on the shift curves.
        if (!IndexOf(curve, r.sp[at], m))
            continue;
        record.valid = true;
        // The first sample has no predecessor and raises only its own point. Later ones are joined
        // to the one before by a line that keeps the larger force at each point, even if samples
        // outside the lane lay between them.
        if (!any) {
            curve.SetAt(static_cast<unsigned>(m), std::max(curve[static_cast<unsigned>(m)], y));
            low = high = m;
        } else {
            CVisDataHelper::BuildLineSegment(&curve, static_cast<unsigned>(previous), static_cast<unsigned>(m),
                                             previousY, y, CVisDataHelper::calcMax);
            low = std::min(low, m);
            high = std::max(high, m);
        }
        previous = m;
        previousY = y;
        any = true;
    }
    if (!any)
        return;
    // Works on a copy, so the shared key keeps its own location, parameter and sensor.
    CClavis key(m_key);
    key.Location(s.laneLocation);
    key.Mode(record.mode);
    key.Parameter(record.ip);
    key.Sensor(m_selectForceId);
    if (CQEvValueStore* store = CEvStoreServer<CQEvValueStore>::Object().Store(-1)) {
        QClavis const q = ToQ(key);
        // Only the stretch this recording touched is stored, but with the maxima gathered so far.
        for (int j = low; j <= high; ++j)
            store->TrackScalarStore().InsertValue(q, j, curve[static_cast<unsigned>(j)], m_selectForceUnit,
                                                  kTrackContext, kTrackExpire, 1);
    }
    if (s.verbose)
        PrWin::Output(PrWin::CatDebugging, L"SK-Kurve Gasse eingetragen, Index %d bis %d, Clavis %s.\n", low, high,
                      param_instance.FormatClavisText(key, std::bitset<6>(0x3F)).GetString());
    SchedulePlotUpdate(&record);
}
