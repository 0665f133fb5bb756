/*
 * Splits each incoming block into one stream per slow source, lets plug-ins decode these streams,
 * and puts the resulting signal lists on the train. The sink matches its stored clients to the
 * registered sources by name, and the plug-ins hold a record per source id with its signals and
 * result lists. An index from application signal id to client and list position ties the two
 * together. Connecting sources changes the clients and their order, so collecting signals has to
 * follow before the next block. The main thread rebuilds this state and the worker reads it, both
 * under the sink's recursive lock.
 */
#include "speed-and-resampling/slow-sampling/SlowSink.h"

#include "speed-and-resampling/ValueWindows.h"
#include "speed-and-resampling/VarnockStrings.h"

#include "speed-and-resampling/SeaLists.h"
#include "speed-and-resampling/slow-sampling/SlowSource.h"

#include "Dunmere/QtParamInstance.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/CommandNames.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceEntry.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include <algorithm>
#include <sstream>

// The plug-in class has pure virtual methods and cannot be created by name, so it gets run-time
// class information only. PostCreate needs that to find the plug-ins.
IMPLEMENT_DYNAMIC(CSlowSinkPlugin, CSpecialModeClient)
IMPLEMENT_DYNCREATE(CSlowSink, CSpecialModeClient)

namespace {

// A signal without a property entry yields 0, which matches neither flag, so add_result makes no
// list for it.
int PropertyFlags(CQtParamInstance const& params, int signal) {
    auto const& table = params.AppSignalProperty();
    auto const found = table.find(QIdx1(signal));
    return found != table.end() ? found->second.SensorType : 0;
}

}  // namespace

// ---- sink plug-in ----

CSlowSinkPlugin::CSlowSinkPlugin() = default;

// The records own the speed and value lists, so every pointer handed out by the list getters ends
// here.
CSlowSinkPlugin::~CSlowSinkPlugin() { clear_results(); }

int CSlowSinkPlugin::BuildContextMenu(CMenu* menu) {
    varnock::ValueWindows* windows = varnock::GetValueWindows();
    if (windows == nullptr || menu == nullptr)
        return 0;
    ASSERT(m_debug <= 2);
    windows->AppendSubmenu(menu, VarnockLoadString(varnock_text::Debug),
                           varnock::DebugLevelEntries(windows->MenuBase(menu), 2, m_debug));
    return 1;
}

// Items 1 to 3 set the levels 0 to 2, so item 3 gives 2, the highest value the ASSERT in
// BuildContextMenu admits. Other items leave the level as it is.
void CSlowSinkPlugin::ProcessContextMenu(int item) {
    if (item >= 1 && item <= 3)
        m_debug = item - 1;
}

// CSlowSink::PostCreate calls this before it connects the sources. read_params walks m_sources, so
// it finds work here only for sources added earlier; connect_sources calls it again once they are
// attached.
void CSlowSinkPlugin::create(CSlowSink* sink) {
    m_sink = sink;
    read_params();
}

// Returns false for null and for a source already in the list, so no source is read twice in
// read_params. The pointers are not owned here.
bool CSlowSinkPlugin::add_src(SlowSampling::CAsyncSource* source) {
    if (source == nullptr || std::find(m_sources.begin(), m_sources.end(), source) != m_sources.end())
        return false;
    m_sources.push_back(source);
    return true;
}

// The pointer leads into a node of a std::map, so it stays valid while records of other sources
// are added. It ends with clear_results, and read_params may replace the elements behind it.
std::vector<SlowSampling::CSignal>* CSlowSinkPlugin::signals(int source) {
    auto const record = m_records.find(source);
    return record != m_records.end() ? &record->second.signals : nullptr;
}

// Without a record for the client's id, client.signals keeps what it held before.
void CSlowSinkPlugin::get_signals(SlowSampling::CClient& client) {
    if (std::vector<SlowSampling::CSignal>* list = signals(client.id))
        client.signals = list;
}

// Reads the stored signal list of each attached source into its record. The speed and value lists
// already in the record are left alone, and so are the signals when no stored entry exists.
void CSlowSinkPlugin::read_params() {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    for (SlowSampling::CAsyncSource const* source : m_sources) {
        Record& record = m_records[source->id()];
        // The key joins the plug-in's name and the source id: a plug-in named Abc and source 3
        // give "Abc_3-Sources". write_params uses the key kept here, so reading and writing meet
        // in the same entry.
        record.key.Format(L"%s_%d-Sources", Name().GetString(), source->id());
        // Set before the entry is known to exist, so that a source without a stored list still
        // gets one at the next write_params.
        record.read = true;
        bool exists = false;
        std::vector<CString> const lines = varnock::ReadListLines(*sea, record.key, exists);
        if (!exists)
            continue;
        // The signals are gathered apart and moved into the record at the end. Lines that cannot
        // be parsed are counted and dropped, so the next write_params hands over only the readable
        // ones.
        std::vector<SlowSampling::CSignal> read;
        unsigned bad = 0;
        for (CString const& line : lines) {
            SlowSampling::CSignal signal;
            if (signal.FromText(line))
                read.push_back(signal);
            else
                ++bad;
        }
        if (bad > 0)
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                          L"%s: %u line(s) without a name and three numbers ignored.\n", record.key.GetString(), bad);
        record.signals = std::move(read);
    }
}

// Only records that read_params has marked are written: it also sets their key, and a record
// without that step may have none.
void CSlowSinkPlugin::write_params() const {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    for (auto const& [id, record] : m_records) {
        if (!record.read)
            continue;
        std::vector<CString> lines;
        for (SlowSampling::CSignal const& signal : record.signals)
            lines.push_back(signal.ToText());
        varnock::WriteListLines(*sea, record.key, lines);
    }
}

// Runs for each assigned signal whenever the sink collects its signals, so it must cope with being
// repeated. The source needs a record first, which read_params creates.
void CSlowSinkPlugin::add_result(int source, int signal) {
    CQtParamInstance params(nullptr);
    if (!params.Initialized())
        return;
    auto const found = m_records.find(source);
    ASSERT(found != m_records.end());
    if (found == m_records.end())
        return;
    Record& record = found->second;
    // A signal that has either list keeps it with its contents. This also means that a signal has
    // at most one of the two kinds, which the sink's work relies on when it picks a list.
    if (record.speeds.count(signal) != 0 || record.values.count(signal) != 0)
        return;
    int const flags = PropertyFlags(params, signal);
    // The control-value flag is tested first: flags of 10 (8 and 2) give a value list, 2 gives a
    // speed list, and flags with neither bit give no list, so work later passes the signal over.
    if ((flags & 8) != 0) {
        auto list = std::make_unique<CFueGroeHopListe>();
        list->SetSignalId(signal);
        record.values.emplace(signal, std::move(list));
    } else if ((flags & 2) != 0) {
        auto list = std::make_unique<CDzPulsListe>();
        list->SetSignalId(signal);
        record.speeds.emplace(signal, std::move(list));
    }
}

// Null means either an unknown source or a signal without a speed list. The record keeps ownership
// of the list.
CDzPulsListe* CSlowSinkPlugin::writable_speed_list(int source, int signal) {
    auto const record = m_records.find(source);
    if (record == m_records.end())
        return nullptr;
    auto const list = record->second.speeds.find(signal);
    return list != record->second.speeds.end() ? list->second.get() : nullptr;
}

CFueGroeHopListe* CSlowSinkPlugin::writable_cv_list(int source, int signal) {
    auto const record = m_records.find(source);
    if (record == m_records.end())
        return nullptr;
    auto const list = record->second.values.find(signal);
    return list != record->second.values.end() ? list->second.get() : nullptr;
}

// The const getters share the lookup of the writable ones. The cast changes nothing, as that
// lookup only searches the maps.
CDzPulsListe const* CSlowSinkPlugin::speed_list(int source, int signal) const {
    return const_cast<CSlowSinkPlugin*>(this)->writable_speed_list(source, signal);
}

CFueGroeHopListe const* CSlowSinkPlugin::cv_list(int source, int signal) const {
    return const_cast<CSlowSinkPlugin*>(this)->writable_cv_list(source, signal);
}

// Before create has run there is no sink and the call does nothing. A derived plug-in may call it
// from process: collect_signals leaves the client vector alone, and work walks m_results only
// after its loop over the clients.
void CSlowSinkPlugin::update_container() {
    if (m_sink != nullptr)
        m_sink->update();
}

// ---- sink ----

CSlowSink::CSlowSink() = default;

CSlowSink::~CSlowSink() {
    if (varnock::ValueWindows* windows = varnock::GetValueWindows())
        windows->Forget(this);
}

void CSlowSink::OnPopupDialog() {
    if (varnock::ValueWindows* windows = varnock::GetValueWindows())
        windows->ShowSinkView(*this);
}

// The entry is inserted at the menu base plus 1, which pairs with the item 1 that
// ProcessContextMenu tests for; the two numbers have to change together.
int CSlowSink::BuildContextMenu(CMenu* menu) {
    varnock::ValueWindows* windows = varnock::GetValueWindows();
    if (windows == nullptr || menu == nullptr)
        return 0;
    windows->InsertMenuEntry(menu, -1, windows->MenuBase(menu) + 1, VarnockLoadString(varnock_text::Settings), false);
    return 1;
}

void CSlowSink::ProcessContextMenu(int item) {
    if (item != 1)
        return;
    if (varnock::ValueWindows* windows = varnock::GetValueWindows())
        windows->ShowSinkSettings(*this);
}

// The lock spans both steps, so the worker cannot run a block between the new index and the notice
// to the windows. collect_signals takes the lock again, which needs a recursive mutex.
void CSlowSink::update() {
    auto const guard = Lock();
    collect_signals();
    if (varnock::ValueWindows* windows = varnock::GetValueWindows())
        windows->SinkChanged(*this);
}

// Writing comes last and under the same lock, so the stored lists are the ones just collected.
void CSlowSink::apply_settings() {
    auto const guard = Lock();
    collect_signals();
    if (varnock::ValueWindows* windows = varnock::GetValueWindows())
        windows->RefreshSinkView(*this);
    WriteParams();
}

// Restores the client names only. Id, position and plug-in stay at their defaults until
// connect_sources finds a source with the same name.
void CSlowSink::ReadClients() {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    bool exists = false;
    std::vector<CString> const lines = varnock::ReadListLines(*sea, Name() + L"-Sources", exists);
    if (!exists)
        return;
    // Cleared only once the stored entry is known to exist, so a missing entry leaves the clients
    // unchanged.
    m_clients.clear();
    for (CString const& line : lines) {
        using ResourceSea::operator>>;
        std::wistringstream in(line.GetString());
        SlowSampling::CClient client;
        if (in >> client.name)
            m_clients.push_back(client);
    }
}

void CSlowSink::Create(CString const& name, CModule* parent) {
    CSpecialModeClient::Create(name, parent);
    // The key for the stored clients is built from Name(), so this follows the base class's
    // Create, which is given the name.
    ReadClients();
    if (CCommandDispatcher* dispatcher = CommandDispatcher()) {
        dispatcher->AddClient(mcInsertCandidate, this, AsCommandHandler(&CSlowSink::OnInsertCandidate), UserIfName(),
                              nullptr);
        dispatcher->AddClient(mcRemoveCandidate, this, AsCommandHandler(&CSlowSink::OnRemoveCandidate), UserIfName(),
                              nullptr);
    }
}

// The order matters: connect_sources offers the sources to the plug-ins found here, and
// collect_signals asks the plug-in each client got from it. The windows hear of the sink only when
// both are done.
void CSlowSink::PostCreate() {
    CSpecialModeClient::PostCreate();
    auto const guard = Lock();
    CModuleList found(true);
    FindModules(found, nullptr, RUNTIME_CLASS(CSlowSinkPlugin), -1);
    m_plugins.clear();
    for (POSITION p = found.GetHeadPosition(); p != nullptr;)
        if (auto* plugin = dynamic_cast<CSlowSinkPlugin*>(found.GetNextModule(p))) {
            plugin->create(this);
            m_plugins.push_back(plugin);
        }
    connect_sources();
    collect_signals();
    if (varnock::ValueWindows* windows = varnock::GetValueWindows())
        windows->SinkReady(*this);
}

// Stores the client names, then the signal lists of each plug-in, then the view's settings. Ids
// and positions are not stored, as connect_sources finds them again from the registered sources.
void CSlowSink::WriteParams() {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    auto const guard = Lock();
    std::vector<CString> lines;
    for (SlowSampling::CClient const& client : m_clients) {
        using ResourceSea::operator<<;
        std::wostringstream out;
        out << client.name << L' ';
        lines.emplace_back(out.str().c_str());
    }
    varnock::WriteListLines(*sea, Name() + L"-Sources", lines);
    for (CSlowSinkPlugin const* plugin : m_plugins)
        plugin->write_params();
    if (varnock::ValueWindows* windows = varnock::GetValueWindows())
        windows->WriteSinkViewParams(*this);
}

long CSlowSink::OnSpecialFileSave() {
    WriteParams();
    return CSpecialModeClient::OnSpecialFileSave();
}

// The view is stopped before the settings are written, and the base class's shutdown runs last.
long CSlowSink::OnSpecialShutdown() {
    if (varnock::ValueWindows* windows = varnock::GetValueWindows())
        windows->StopSinkView(*this);
    WriteParams();
    return CSpecialModeClient::OnSpecialShutdown();
}

// Gathers the signals a user can choose, then connects the sources afresh. Without initialized
// parameters it stops early: the choice is then empty and the clients stay as they were.
long CSlowSink::OnInsertCandidate(unsigned long, void const*, wchar_t const*, void const*) {
    auto const guard = Lock();
    m_selectable.clear();
    CQtParamInstance params(nullptr);
    if (!params.Initialized())
        return 0;
    // Either flag is enough: a SensorType of 2, 8 or 10 makes the signal selectable, 4 does not.
    for (auto const& [key, property] : params.AppSignalProperty())
        if ((property.SensorType & (2 | 8)) != 0)
            m_selectable.push_back(key.part[0]);
    for (SlowSampling::CClient& client : m_clients)
        if (client.signals != nullptr)
            for (SlowSampling::CSignal& signal : *client.signals)
                signal.signalName = params.ApplicationSignalName(signal.id);
    // Connecting reads the signal lists from the store and may reorder the clients, so the
    // positions in m_results have to be collected again before the lock is released.
    connect_sources();
    collect_signals();
    // The signal lists were read again: an open settings window must not keep rows of the old ones.
    if (varnock::ValueWindows* windows = varnock::GetValueWindows())
        windows->SinkChanged(*this);
    CResourceSea* messages = CSeaBase::MessagesSea();
    // If the entry is missing, m_playback keeps its earlier value.
    if (messages != nullptr && messages->HasEntry(wpWavPlaybackRunning))
        m_playback = messages->LookupGetBool(wpWavPlaybackRunning, 0, false);
    return 0;
}

long CSlowSink::OnRemoveCandidate(unsigned long, void const*, wchar_t const*, void const*) {
    auto const guard = Lock();
    WriteParams();
    m_playback = false;
    return 0;
}

// Brings clients and registered sources into step in two passes, so that each source ends up with
// a client. With no sources registered it returns at once, which keeps the clients read from the
// store from being erased below.
void CSlowSink::connect_sources() {
    SlowSampling::CSourceInfo::Sources const sources = SlowSampling::CSourceInfo::SourceInfo().snapshot();
    if (sources.empty())
        return;
    auto const guard = Lock();
    for (CSlowSinkPlugin* plugin : m_plugins)
        plugin->clear();
    for (SlowSampling::CClient& client : m_clients)
        client.id = -1;
    // Every plug-in that accepts the source gets it, and the client refers to the last of these.
    auto attach = [this](SlowSampling::CClient& client, SlowSampling::CAsyncSource* source) {
        for (CSlowSinkPlugin* plugin : m_plugins)
            if (plugin->accepts(source)) {
                client.plugin = plugin;
                plugin->add_src(source);
            }
    };
    // Known names are matched first, so that a new source cannot take the place of a client whose
    // own source comes later. With clients A and B and sources 0 named C and 1 named B, B gets id
    // 1 here and A stays at -1; the next loop then turns A's place into C with id 0.
    for (auto const& [id, source] : sources)
        for (SlowSampling::CClient& client : m_clients)
            if (client.name == source->name()) {
                client.id = static_cast<int>(id);
                attach(client, source);
                break;
            }
    for (auto const& [id, source] : sources) {
        SlowSampling::CClient* free = nullptr;
        SlowSampling::CClient* matched = nullptr;
        for (SlowSampling::CClient& client : m_clients) {
            // The first client without an id is noted as a place to reuse, but the search goes on,
            // because the client that matches this source may stand behind it.
            if (free == nullptr && client.id < 0) {
                free = &client;
                continue;
            }
            if (client.name == source->name()) {
                client.pos = source->pos();
                matched = &client;
                break;
            }
        }
        if (matched != nullptr)
            continue;
        // Appending may move the vector, so the address is taken afterwards. A reused place is
        // reset to a fresh client, which drops the stream, mask and signal pointer of its former
        // source.
        if (free == nullptr) {
            m_clients.emplace_back();
            free = &m_clients.back();
        } else {
            *free = SlowSampling::CClient();
        }
        free->name = source->name();
        free->id = static_cast<int>(id);
        free->pos = source->pos();
        attach(*free, source);
    }
    // Erasing shifts the later clients and makes the indexes in m_results stale. A caller has to
    // run collect_signals before it lets go of its own lock, as PostCreate and OnInsertCandidate
    // do.
    m_clients.erase(
        std::remove_if(m_clients.begin(), m_clients.end(), [](SlowSampling::CClient const& c) { return c.id < 0; }),
        m_clients.end());
    // Comes after all sources are attached, since read_params only visits those in m_sources.
    for (CSlowSinkPlugin* plugin : m_plugins)
        plugin->read_params();
}

// Rebuilds the index from signal id to client and list position, and has the plug-ins make any
// missing result lists.
void CSlowSink::collect_signals() {
    auto const guard = Lock();
    m_results.clear();
    CQtParamInstance params(nullptr);
    for (size_t i = 0; i < m_clients.size(); ++i) {
        SlowSampling::CClient& client = m_clients[i];
        if (client.plugin != nullptr)
            client.plugin->get_signals(client);
        if (client.signals == nullptr)
            continue;
        for (size_t j = 0; j < client.signals->size(); ++j) {
            SlowSampling::CSignal& signal = (*client.signals)[j];
            // An id of -1 marks an entry with no application signal: it gets no name, no result
            // list and no place in the index.
            if (signal.id == -1) {
                signal.signalName = nullptr;
                continue;
            }
            // emplace keeps the first entry of an id. If signal 7 stands at position 2 of client 0
            // and again in client 1, m_results holds (0, 2) for it.
            m_results.emplace(signal.id, std::make_pair(i, j));
            if (client.plugin != nullptr)
                client.plugin->add_result(client.id, signal.id);
            signal.signalName = params.ApplicationSignalName(signal.id);
        }
    }
    // Makes the next processed block compute the masks and shape the client streams anew, as the
    // clients may have changed.
    m_newStream = true;
}

// Handles one block under the lock from start to end, so a rebuild on the main thread waits until
// the block is done.
bool CSlowSink::work(CTypedSignal<uint32_t> const& signal, CTrain& train) {
    auto const guard = Lock();
    CDescription const& description = signal.description();
    int const rows = description.XDims() > 0 ? description.X(0).count() : 0;
    // A block of another shape than the stream's is a stream of its own: the clients' streams are
    // shaped for the blocks they were made from.
    if (!m_haveStream || signal.id() != m_streamId || description.YDims() != m_streamColumns || rows != m_streamRows) {
        m_newStream = true;
        m_streamId = signal.id();
        m_streamColumns = description.YDims();
        m_streamRows = rows;
        m_haveStream = true;
        CResourceSea* messages = CSeaBase::MessagesSea();
        if (messages != nullptr && messages->LookupGetBool(wpWavPlaybackRunning, 0, false)) {
            CSlowSourceContainer* container = SlowSampling::CSourceInfo::SourceInfo().src_module();
            // Only a container that replays passes the recorded stream on as it came; one that
            // widened the stream itself holds its layout already, and laying it out again from
            // its own output would reshape the block under way.
            m_enabled = container != nullptr && (!container->playback() || container->first_light(signal));
        }
    }
    // Leaves m_newStream set, so the masks are still made at the first block that is processed.
    if (!m_enabled)
        return false;
    // Clients keep an id rather than a pointer to their source; it is looked up in a snapshot
    // taken for each block, and a source no longer registered comes out as null and is skipped.
    SlowSampling::CSourceInfo::Sources const sources = SlowSampling::CSourceInfo::SourceInfo().snapshot();
    auto sourceOf = [&sources](int id) -> SlowSampling::CAsyncSource* {
        auto const found = id >= 0 ? sources.find(static_cast<unsigned>(id)) : sources.end();
        return found != sources.end() ? found->second : nullptr;
    };
    unsigned const columns = signal.description().YDims();
    for (SlowSampling::CClient& client : m_clients) {
        if (client.plugin == nullptr || client.id < 0)
            continue;
        SlowSampling::CAsyncSource* source = sourceOf(client.id);
        ASSERT(source != nullptr);
        if (source == nullptr || !source->active())
            continue;
        client.pos = source->pos();
        if (m_newStream) {
            int const width = source->width();
            // The mask holds columns 0 to 31; a source beyond them or beyond the block gets none.
            bool const fits = client.pos >= 0 && width > 0 && client.pos + width <= 32 &&
                              static_cast<unsigned>(client.pos + width) <= columns;
            // Position 3 and width 2 give (4 - 1) << 3 = 24, the bits of columns 3 and 4. The
            // 64-bit one is needed for width 32, where shifting a 32-bit value by its full width
            // is undefined. Position 30 with width 4 ends at 34 and gives 0.
            client.mask = fits ? static_cast<uint32_t>(((uint64_t{1} << width) - 1) << client.pos) : 0u;
            client.stream.reshape(signal, client.mask);
        }
        // Without columns the plug-in is not called, so its lists stay as they are.
        if (client.mask == 0)
            continue;
        signal.transmux(client.mask, client.stream, 0, false);
        client.plugin->process(client.stream, client.id);
    }
    // Runs after all plug-ins have decoded their part, so the averages include this block.
    for (auto const& [id, where] : m_results) {
        SlowSampling::CClient& client = m_clients[where.first];
        SlowSampling::CAsyncSource* source = sourceOf(client.id);
        if (source == nullptr || !source->active())
            continue;
        client.pos = source->pos();
        // The list may have become shorter since the index was built, hence the check of the
        // position.
        if (client.plugin == nullptr || client.signals == nullptr || where.second >= client.signals->size())
            continue;
        SlowSampling::CSignal& value = (*client.signals)[where.second];
        CDzPulsListe const* speeds = client.plugin->speed_list(client.id, id);
        CFueGroeHopListe const* values = client.plugin->cv_list(client.id, id);
        if (speeds != nullptr) {
            // An empty list leaves the last value standing instead of replacing it with an average
            // over nothing.
            if (!speeds->empty())
                value.value(speeds->AverSpeed());
            if (value.deliver)
                train.couple(*const_cast<CDzPulsListe*>(speeds));
        } else if (values != nullptr) {
            if (!values->empty())
                value.value(values->MeanValue());
            if (value.deliver)
                train.couple(*const_cast<CFueGroeHopListe*>(values));
        }
    }
    // Cleared only after the loop over the clients, since each of them tests it.
    m_newStream = false;
    return true;
}

// Counts only signals that are assigned and marked for delivery, because k++ is reached only when
// both tests hold: with flags off, on, on, n = 1 returns the third. The lock ends on return while
// the pointer leads into a plug-in's list, so another thread has to hold Lock() around the call
// and its use of the result.
SlowSampling::CSignal const* CSlowSink::Delivered(int n) const {
    if (n < 0)
        return nullptr;
    auto const guard = Lock();
    int k = 0;
    for (SlowSampling::CClient const& client : m_clients) {
        if (client.signals == nullptr)
            continue;
        for (SlowSampling::CSignal const& signal : *client.signals)
            if (signal.id != -1 && signal.deliver && k++ == n)
                return &signal;
    }
    return nullptr;
}

// Returns -1, the same value as for an unassigned signal, when n is out of range.
int CSlowSink::signal_id(int n) const {
    SlowSampling::CSignal const* s = Delivered(n);
    return s != nullptr ? s->id : -1;
}

wchar_t const* CSlowSink::signal_name(int n) const {
    SlowSampling::CSignal const* s = Delivered(n);
    return s != nullptr ? s->signalName : nullptr;
}

// Gives the name from the signal list, while signal_name gives the one looked up in the
// application's parameters. The text belongs to the signal and ends when that is changed or
// replaced.
wchar_t const* CSlowSink::signal_label(int n) const {
    SlowSampling::CSignal const* s = Delivered(n);
    return s != nullptr ? s->name.GetString() : nullptr;
}

// Counts over the index, so an application signal counts once even if several clients list it.
unsigned CSlowSink::delivered_count() const {
    auto const guard = Lock();
    unsigned count = 0;
    for (auto const& [id, where] : m_results) {
        SlowSampling::CClient const& client = m_clients[where.first];
        if (client.signals != nullptr && where.second < client.signals->size() &&
            (*client.signals)[where.second].deliver)
            ++count;
    }
    return count;
}
