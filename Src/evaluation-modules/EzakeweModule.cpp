/*
 * Each train takes a fixed path: a candidate change is caught up, a changed test-run state goes to
 * the pool, the signal's sensor is set up if that is still due, ended windows are sent, and then
 * the block is accumulated and its triggers applied. The accumulating lives in the pool; the
 * module keeps the tables that say how values are scaled and shown. UpdateViewValues takes the
 * pool's lock while it holds m_lock, so code running under the pool's lock must not take m_lock.
 * View items and caption mask come in with Lookup, the decibel flags with the first candidate, and
 * nothing is written before that.
 */
#include "evaluation-modules/EzakeweModule.h"

#include "evaluation-modules/ShiftSupport.h"

#include "processing-modules/SignalWagons.h"

#include "module-framework/CommandNames.h"
#include "module-framework/TrainWires.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/SeaBase.h"

#include "Runcible/SystemControlState.h"

#include <cassert>
#include <cwchar>
#include <deque>

// The framework creates the module by its class name at run time, which is why the class needs a
// constructor without arguments.
IMPLEMENT_DYNCREATE(CEzakeweModule, CProcModuleBase)

namespace {

uint32_t const kKeyId = static_cast<uint32_t>(MarshalingYard::ID<CThreadSynch::Key>::id());
uint32_t const kSignalId = static_cast<uint32_t>(MarshalingYard::ID<CSignalieee32>::id());
uint32_t const kTriggerId = static_cast<uint32_t>(MarshalingYard::ID<CTriggerInfo>::id());

// The search returns the train's end when no wagon has the id, so an empty train gives false.
bool HasWagon(CTrain const& train, uint32_t id) {
    CTrain::SWagon const* cursor = train.begin();
    return train.find_id(id, cursor) != train.end();
}

// Reads one decimal integer, optionally led by blanks, from the front of `rest`, and removes it.
bool TakeInteger(CString& rest, int& value, CString& error) {
    // For "3 -1 12 7 4" the first call gives 3 and leaves " -1 12 7 4"; the next one skips the
    // blank and gives -1. On failure `value` and `rest` stay as they were, so the caller can still
    // print the text that did not convert.
    wchar_t const* begin = rest.GetString();
    wchar_t* end = nullptr;
    // wcstol sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise reject a good number.
    errno = 0;
    long const v = std::wcstol(begin, &end, 10);
    if (end == begin) {
        error = L"no number";
        return false;
    }
    // Where long has 32 bits, 2147483648 shows up only as ERANGE; where it has 64 bits, only the
    // comparison with the int range catches it.
    if (errno == ERANGE || v < INT32_MIN || v > INT32_MAX) {
        error = L"out of range";
        return false;
    }
    value = static_cast<int>(v);
    // `end` points into the buffer of `rest`, so the remainder is copied into a new string before
    // `rest` is overwritten.
    rest = CString(end);
    return true;
}

}  // namespace

// The dialogs and the view get `this` while the module is still being built; their constructors
// only store the pointer.
CEzakeweModule::CEzakeweModule()
    : CProcModuleBase(input_required), m_dialog(this), m_sourcesDialog(this), m_view(this) {
    own_dialog = true;
    m_finalOutput = SetupOutput(L"FinalOutput", false);
    m_triggeredOutput = SetupOutput(L"TriggeredOutput", false);
}

// Detach clears the owner of the pool instances that belong to this module. Without it they would
// keep a pointer to a destroyed module, and a later module at the same address would match it.
CEzakeweModule::~CEzakeweModule() {
    m_view.StopRefresh();
    m_triggers.clear();
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->RemoveClient(mcInsertCandidate, this);
    CEzakewePool::Object().Detach(this);
}

void CEzakeweModule::Create(CString const& name, CModule* parent) {
    CProcModuleBase::Create(name, parent);
    m_dialog.SetDialogTitle(UserIfName());
    m_view.Create(Name());
    if (m_view.Visible())
        m_view.StartRefresh();
    CEzakewePool::Object().Attach(this, param_instance, CommandDispatcher());
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->AddClient(mcInsertCandidate, this, AsCommandHandler(&CEzakeweModule::OnInsertCandidate),
                              UserIfName(), nullptr);
}

void CEzakeweModule::OnPopupDialog() { m_dialog.Open(); }

// Without the window hook or a menu no entries are added and the count is 0. The current
// visibility is passed along because item 1 toggles the view.
int CEzakeweModule::BuildContextMenu(CMenu* menu) {
    ostrel::OstrelWindows* windows = ostrel::GetOstrelWindows();
    return windows != nullptr && menu != nullptr ? windows->AddEzakeweEntries(menu, m_view.Visible()) : 0;
}

void CEzakeweModule::ProcessContextMenu(int item) {
    assert(item == 1 || item == 2);
    if (item == 1) {
        if (m_view.Visible())
            m_view.Hide();
        else
            m_view.Show();
    } else if (item == 2)
        m_sourcesDialog.Open();
}

// The decibel flags are not read here: ReadLogFlags takes them in when OnTrainData meets the first
// inserted candidate.
void CEzakeweModule::Lookup(lookup::mode mode) {
    CProcModuleBase::Lookup(mode);
    if (mode == lookup::read || mode == lookup::readonly)
        ReadViewSettings();
    else if (mode == lookup::write)
        WriteSettings();
}

long CEzakeweModule::OnSpecialFileSave() {
    WriteSettings();
    return CProcModuleBase::OnSpecialFileSave();
}

// The refresh stops before the settings are written, so it no longer runs while the module shuts
// down.
long CEzakeweModule::OnSpecialShutdown() {
    m_view.StopRefresh();
    WriteSettings();
    return CProcModuleBase::OnSpecialShutdown();
}

long CEzakeweModule::OnInsertCandidate(unsigned long, void const*, wchar_t const*, void const*) {
    RefreshViewItems();
    return 0;
}

// ---- settings ----

void CEzakeweModule::ReadViewSettings() {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    // The items are collected in a local table and moved in at the end, so the worker thread sees
    // either the old table or the complete new one, and m_lock is not held while the resource is
    // read.
    ViewItems items;
    CResourceList list(sea, Name() + L"-ViewItems");
    for (bool more = list.GotoHead(); more && list.IsValid(); more = list.GotoNext()) {
        CResourceEntry* line = list.GetCurrentLine();
        if (line == nullptr)
            continue;
        CString text;
        line->GetLineValuePart(text);
        CString rest = text;
        ViewKey key;
        bool converted = true;
        // The four parts are instrument, channel, location and sensor, in the order WriteSettings
        // puts them. One unreadable part drops the whole line; the other lines are still read.
        for (int& part : key.part) {
            CString error;
            if (!TakeInteger(rest, part, error)) {
                PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleLine,
                              L"Error converting parameter sea to parameter tables: '%s' for substring '%s'\n",
                              error.GetString(), rest.GetString());
                converted = false;
                break;
            }
        }
        // A line whose key cannot be read names no item.
        if (!converted)
            continue;
        // A line with just the four key parts, such as "3 1 0 7", gets -1 as its fifth value,
        // which means that the view has not given the item an index yet.
        if (line->NValues() == 4)
            line->SetInt(-1, 4);
        SEzakeweViewItem item;
        item.index = line->GetIntFb(4, -1);
        items.emplace(key, item);
    }
    // Check boxes 0 to 3 map to bits 1, 2, 3 and 5. A missing preference counts as true, so with
    // none stored the mask is 2 + 4 + 8 + 32 = 46, the same as kCaptionMask.
    std::bitset<6> mask;
    if (CResourceSea* preferences = CSeaBase::PreferenceSea())
        for (unsigned i = 0; i < 4; ++i)
            mask[CEzakeweSourcesDialog::kShownParts[i]] = preferences->LookupGetBool(Name() + L"-Quinter", i, true);
    else
        mask = std::bitset<6>(kCaptionMask);
    std::lock_guard<std::mutex> lock(m_lock);
    m_viewItems = std::move(items);
    m_captionMask = mask;
}

void CEzakeweModule::WriteSettings() {
    // Before initialisation m_logFlags is still empty. Writing then would run RemoveAll on the
    // stored flags and put nothing in their place.
    if (!Initialised())
        return;
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    // Copies are taken under the lock and written after it is released, so the worker thread does
    // not wait for the resource access.
    std::map<int, bool> flags;
    ViewItems items;
    std::bitset<6> mask;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        flags = m_logFlags;
        items = m_viewItems;
        mask = m_captionMask;
    }
    CResourceList logList(sea, Name());
    if (logList.Status() != 1)
        sea->CreateEntry(Name(), 1);
    // The list is opened anew after CreateEntry, so that clearing and appending work on an entry
    // that exists.
    CResourceList flagsList(sea, Name());
    flagsList.RemoveAll();
    for (auto const& [instrument, log] : flags) {
        CString text;
        // The flag goes to position 4, where ReadLogFlags looks for it: instrument 3 in decibels
        // becomes "3 0 0 0 1". The three zeros only hold the places between.
        text.Format(L"%d 0 0 0 %d", instrument, log ? 1 : 0);
        if (CResourceEntry* line = flagsList.AddLineTail())
            line->SetSeaLine(text);
    }
    if (CResourceList(sea, Name() + L"-ViewItems").Status() != 1)
        sea->CreateEntry(Name() + L"-ViewItems", 1);
    CResourceList viewList(sea, Name() + L"-ViewItems");
    viewList.RemoveAll();
    for (auto const& [key, item] : items) {
        CString text;
        text.Format(L"%d %d %d %d %d", key.part[0], key.part[1], key.part[2], key.part[3], item.index);
        if (CResourceEntry* line = viewList.AddLineTail())
            line->SetSeaLine(text);
    }
    if (CResourceSea* preferences = CSeaBase::PreferenceSea())
        for (unsigned i = 0; i < 4; ++i)
            preferences->LookupSetBool(Name() + L"-Quinter", mask[CEzakeweSourcesDialog::kShownParts[i]], i);
    m_view.WriteParams();
}

void CEzakeweModule::ReadLogFlags() {
    // The table starts with every registered calculator at false, and stored lines can only change
    // these entries. A line for an instrument without a calculator is therefore ignored, and is
    // gone after the next WriteSettings.
    std::map<int, bool> flags;
    for (auto const& [id, calculator] : CEzakeweCalculatorBase::Registry())
        flags.emplace(id, false);
    CEzakewePool::Object().ResetCalculatorSources();
    if (CResourceSea* sea = CSeaBase::ApplicationSea()) {
        CResourceList list(sea, Name());
        for (bool more = list.GotoHead(); more && list.IsValid(); more = list.GotoNext()) {
            CResourceEntry* line = list.GetCurrentLine();
            if (line == nullptr)
                continue;
            auto const it = flags.find(line->GetIntFb(0, -1));
            if (it != flags.end())
                it->second = line->GetBoolFb(4, false);
        }
    }
    std::lock_guard<std::mutex> lock(m_lock);
    m_logFlags = std::move(flags);
}

// ---- tables shared with the dialogs ----

std::map<int, bool> CEzakeweModule::LogFlags() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_logFlags;
}

// An instrument without an entry is ignored, so before ReadLogFlags has run the call changes
// nothing. Pool instances take up the new flag only when SetUpSensor runs for their sensor again,
// which RequestRestart brings about.
void CEzakeweModule::SetLogFlag(int instrument, bool log) {
    std::lock_guard<std::mutex> lock(m_lock);
    auto const it = m_logFlags.find(instrument);
    if (it != m_logFlags.end())
        it->second = log;
}

CEzakeweModule::ViewItems CEzakeweModule::Items() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_viewItems;
}

// A new item has no caption and no unit until RefreshViewItems fills them in.
void CEzakeweModule::AddViewItem(ViewKey const& key) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_viewItems.emplace(key, SEzakeweViewItem{});
}

void CEzakeweModule::RemoveViewItem(ViewKey const& key) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_viewItems.erase(key);
}

void CEzakeweModule::ClearViewItems() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_viewItems.clear();
}

// Looking the key up instead of indexing the map keeps an item that was removed in the meantime
// from coming back.
void CEzakeweModule::SetViewIndex(ViewKey const& key, int index) {
    std::lock_guard<std::mutex> lock(m_lock);
    auto const it = m_viewItems.find(key);
    if (it != m_viewItems.end())
        it->second.index = index;
}

std::bitset<6> CEzakeweModule::CaptionMask() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_captionMask;
}

// Existing captions keep their text until RefreshViewItems formats them with the new mask.
void CEzakeweModule::CaptionMask(std::bitset<6> mask) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_captionMask = mask;
}

void CEzakeweModule::RefreshViewItems() {
    {
        // The block ends the lock before the view is called. std::mutex cannot be locked twice by
        // one thread, so a view that calls back into Items or SetViewIndex would otherwise hang.
        std::lock_guard<std::mutex> lock(m_lock);
        for (auto& [key, item] : m_viewItems) {
            int const instrument = key.part[0];
            int const sensor = key.part[3];
            // An item whose instrument has no calculator keeps the plain unit of its sensor.
            CMeasuringUnit unit = param_instance.ApplicationSignalUnit(sensor);
            if (CEzakeweCalculatorBase* calculator = CEzakeweCalculatorBase::Find(instrument)) {
                unit = calculator->ResultUnit(unit);
                auto const& properties = param_instance.AppSignalProperty();
                auto const property = properties.find(QIdx1(sensor));
                if (property != properties.end())
                    unit.logref(property->second.DbReference);
                // The table is searched directly because m_lock is already held here, and LogFlags
                // would lock it again. The flag is set after ResultUnit, whose result replaces the
                // whole unit.
                auto const flag = m_logFlags.find(instrument);
                unit.set_log(flag != m_logFlags.end() && flag->second);
            }
            item.unit = unit;
            item.caption = param_instance.FormatClavisText(
                CClavis(-1, instrument, key.part[1], key.part[2], -1, sensor), m_captionMask);
        }
    }
    m_view.WriteParams();
    m_view.Sync();
}

// ---- trains ----

void CEzakeweModule::OnTrainData(CTrain const& train) {
    // The flags are read only the first time; later candidates keep what the dialog has set.
    // m_initialised is raised after the table is filled, since it opens the way for WriteSettings.
    if (CandidateInserted()) {
        if (!Initialised()) {
            ReadLogFlags();
            m_initialised.store(true);
        }
        m_errorReported = false;
    }
    std::unique_ptr<CSignalieee32> scratch;
    CSignalieee32 const* signal = FindWagonObject(train, scratch);
    bool const stateChange = tso_seen && scs_client.Changed();
    CEzakewePool& pool = CEzakewePool::Object();
    if (stateChange) {
        pool.UpdateStates(this, scs_client);
        m_rejectReported = false;
    }
    // m_restart starts as true and the exchange uses the request up. Sensors marked unprocessed go
    // through SetUpSensor with their next block.
    if (m_restart.exchange(false) || (mode_changed && mode > 0)) {
        std::lock_guard<std::mutex> lock(m_lock);
        for (auto& [sensor, processed] : m_processed)
            processed = false;
    }
    CEzakewePool::Key key;
    if (signal != nullptr) {
        key = CEzakewePool::KeyOf(CClavis(signal->clavis()));
        m_newData.store(true);
        // The units come first because SetUpSensor then sets the decibel flag and reference on
        // them.
        pool.UpdateUnits(key, *signal);
        bool processed = false;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            // Indexing adds an unknown sensor as false, so its first block leads to SetUpSensor.
            processed = m_processed[{key.part[1], key.part[2], key.part[3]}];
        }
        if (!processed)
            SetUpSensor(key, *signal);
    }
    // The values of ended windows leave before the train that changed the state, so a receiver
    // gets the results first. That train follows even when there are no values.
    if (stateChange && OutputExists(m_finalOutput)) {
        std::deque<CMeasuringResultScalar> finals;
        pool.CollectFinals(this, finals);
        CTrain values;
        for (CMeasuringResultScalar& value : finals)
            values.couple(value);
        CtOutputWire* wire = OutWire(m_finalOutput);
        if (!values.empty())
            wire->SendData(values);
        wire->SendData(train);
    }
    // Signals with two or more Y dimensions are not accumulated; their trains go on to the key
    // check at the end.
    if (signal != nullptr && signal->description().YDims() < 2) {
        bool rejected = false;
        if (pool.Process(key, *signal, rejected))
            UpdateViewValues(key);
        else if (rejected) {
            // Once per test-run state: bad blocks come in runs.
            if (!m_rejectReported)
                PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning,
                              L"CEzakeweModule::OnTrainData(): a signal block without samples or with samples that "
                              L"are not finite numbers is not taken\n");
            m_rejectReported = true;
        } else if (!m_errorReported) {
            PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning,
                          L"CEzakeweModule::OnTrainData(): an error occured while processing, probably a parameter "
                          L"error\n");
            // Further errors stay silent until the next candidate is inserted, which clears the
            // flag.
            m_errorReported = true;
        }
        // The block is accumulated before its triggers are applied, so a window left in this train
        // still includes this block.
        if (OutputExists(m_triggeredOutput))
            SendTriggered(train, key);
        return;
    }
    if (HasWagon(train, kKeyId) && OutputExists(m_triggeredOutput))
        OutWire(m_triggeredOutput)->SendData(train);
}

// Claim has to come first because both the visit and UpdateStates skip instances of another owner.
// The reset drops what was accumulated under the former unit, and the final UpdateStates activates
// the instances at once instead of at the next state change.
void CEzakeweModule::SetUpSensor(CEzakewePool::Key const& key, CSignalieee32 const& signal) {
    CEzakewePool& pool = CEzakewePool::Object();
    pool.Claim(key, this, CClavis(signal.clavis()).Mode());
    // The flags are copied before the visit, which runs under the pool's lock where m_lock must
    // not be taken.
    std::map<int, bool> const flags = LogFlags();
    auto const& properties = param_instance.AppSignalProperty();
    auto const property = properties.find(QIdx1(key.part[3]));
    pool.Visit([&](CEzakewePool::Key const& poolKey, CEzakeweInstanceBase& instance) {
        if (poolKey != key || instance.Owner() != this)
            return;
        auto const flag = flags.find(instance.Instrument());
        if (flag == flags.end())
            return;
        CMeasuringUnit& unit = instance.MutableResult().unit();
        if (property != properties.end())
            unit.logref(property->second.DbReference);
        unit.set_log(flag->second);
    });
    pool.ResetKey(key);
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_processed[{key.part[1], key.part[2], key.part[3]}] = true;
    }
    pool.UpdateStates(this, scs_client, &key);
}

// Only instances with this key and this owner are copied, and only into items that exist. An item
// is found by the result's own instrument, channel, location and sensor, since the pool key holds
// a mode but no instrument.
void CEzakeweModule::UpdateViewValues(CEzakewePool::Key const& key) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_viewItems.empty())
        return;
    CEzakewePool::Object().Visit([&](CEzakewePool::Key const& poolKey, CEzakeweInstanceBase& instance) {
        if (poolKey != key || instance.Owner() != this)
            return;
        CClavis const result(instance.ResultRecord().clavis());
        auto const item =
            m_viewItems.find(ViewKey(result.Instrument(), result.Channel(), result.Location(), result.Sensor()));
        if (item == m_viewItems.end())
            return;
        item->second.value = instance.DisplayValue();
        item->second.time = instance.DisplayTime();
    });
}

// Trains without a key wagon send nothing.
void CEzakeweModule::SendKeyAlone(CTrain const& train) {
    CTrain const keys = ostrel::KeyWagons(train);
    if (!keys.empty())
        OutWire(m_triggeredOutput)->SendData(keys);
}

void CEzakeweModule::SendTriggered(CTrain const& train, CEzakewePool::Key const& key) {
    size_t count = 0;
    CTrain::SWagon const* cursor = train.begin();
    for (CTrain::SWagon const* wagon = train.find_id(kTriggerId, cursor); wagon != train.end();
         wagon = train.find_id(kTriggerId, cursor)) {
        // The trigger objects are kept between trains and the vector only grows. `count`, not its
        // size, tells how many are valid for this train.
        if (m_triggers.size() <= count)
            m_triggers.push_back(std::make_unique<CTriggerInfo>());
        CTriggerInfo* read = CWagonBuffer<CTriggerInfo>::Get(wagon, *m_triggers[count]);
        if (read == nullptr)
            continue;
        // The buffer may hand back an object other than the one offered; its content is then
        // copied so that slot `count` holds the trigger in either case.
        if (read != m_triggers[count].get())
            *m_triggers[count] = *read;
        ++count;
    }
    // The key of a train whose values do not take it travels by itself.
    if (count == 0) {
        SendKeyAlone(train);
        return;
    }
    // The base keeps everything but signals and triggers, so the key wagons and any others travel
    // with the first trigger's values.
    CTrain base(train);
    base.uncouple_id(kSignalId);
    base.uncouple_id(kTriggerId);
    bool keyTaken = false;
    CtOutputWire* wire = OutWire(m_triggeredOutput);
    for (size_t i = 0; i < count; ++i) {
        std::deque<CMeasuringResultScalar> values;
        if (!CEzakewePool::Object().CollectTriggered(key, *m_triggers[i], values))
            continue;
        // If two triggers both deliver, the first output is the base with its values and the
        // second holds values only, so the key is not sent twice. If only the second delivers, the
        // base is not sent and the key follows alone at the end.
        CTrain out = i == 0 ? base : CTrain();
        for (CMeasuringResultScalar& value : values)
            out.couple(value);
        wire->SendData(out);
        keyTaken = keyTaken || i == 0;
    }
    if (!keyTaken)
        SendKeyAlone(train);
}
