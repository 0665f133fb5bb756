/*
 * Walks a plug-in's byte columns in the sample buffer and keeps the registry of the sources that
 * feed them. The iterator jumps over the other channels at the end of each row and falls back to a
 * scratch byte outside the block. Sources receive their id by signing in at the registry, where
 * one mutex guards a map by id and a map by name that have to change together. A plug-in gets its
 * container through create(), which also reads the stored debug level, and calls stop() on
 * shutdown.
 */
#include "speed-and-resampling/slow-sampling/SlowSampling.h"

#include "speed-and-resampling/ValueWindows.h"
#include "speed-and-resampling/VarnockStrings.h"

#include "speed-and-resampling/slow-sampling/SlowSource.h"

#include "Bellcove/ResourceEntry.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/Time.h"

#include <cstdlib>
#include <sstream>

// ---- iterator ----

async_mux_iterator_base::async_mux_iterator_base(CSlowSourceContainer const& container, unsigned width)
    : m_skip(container.total_channels()), m_width(width) {}

// The row counts cells, not buffer rows, so it grows by the total channel count. With width 2 and
// 10 channels, the step after offset 7 leads to offset 0 of row 10.
async_mux_iterator_base& async_mux_iterator_base::operator++() {
    if (++m_offset >= (m_width << kCellShift)) {
        m_offset = 0;
        m_row += static_cast<int>(m_skip);
    }
    return *this;
}

// Splits the step into whole source rows and a rest, then carries or borrows one row. With width 2
// a row has 8 bytes: +19 from offset 6 gives q 2 and r 3, and 9 wraps to offset 1 with q 3; -3
// from offset 1 borrows a row and ends at offset 6.
async_mux_iterator_base& async_mux_iterator_base::operator+=(int n) {
    unsigned const den = m_width << kCellShift;
    // Without columns the division below would be by zero.
    if (den == 0)
        return *this;
    // Widened first, because the magnitude of the most negative int does not fit an int.
    unsigned const magnitude = static_cast<unsigned>(std::abs(static_cast<long long>(n)));
    unsigned q = magnitude / den;
    unsigned const r = magnitude % den;
    if (n >= 0) {
        m_offset += r;
        if (m_offset >= den) {
            m_offset -= den;
            ++q;
        }
        m_row += static_cast<int>(q * m_skip);
    } else {
        if (m_offset < r) {
            m_offset += den;
            ++q;
        }
        m_offset -= r;
        m_row -= static_cast<int>(q * m_skip);
    }
    return *this;
}

async_mux_iterator::async_mux_iterator(CSlowSourceContainer& container, int pos, unsigned width)
    : async_mux_iterator(static_cast<CSlowSourceContainer const&>(container), pos, width) {
    // The container is writable here, and so are its bytes.
    m_writable = const_cast<unsigned char*>(m_data);
}

// Position and width count cells of 4 bytes. With 8 raw channels, position 6 and width 3 end at 9,
// so the row count becomes 0 and in_block() fails everywhere.
async_mux_iterator::async_mux_iterator(CSlowSourceContainer const& container, int pos, unsigned width)
    : async_mux_iterator_base(container, width), m_container(&container),
      m_data(reinterpret_cast<unsigned char const*>(container.data()) +
             (static_cast<size_t>(pos < 0 ? 0 : pos) << kCellShift)),
      m_writable(nullptr), m_rows(container.length()) {
    // A position or width outside the raw area gives an iterator that writes nowhere.
    if (pos < 0 || static_cast<unsigned>(pos) + width > container.raw_channels())
        m_rows = 0;
}

// Only the walk state is copied; both iterators must already stand on the same container and start
// position.
async_mux_iterator& async_mux_iterator::operator=(async_mux_iterator const& other) {
    ASSERT(other.m_container == m_container && other.m_data == m_data);
    async_mux_iterator_base::operator=(other);
    return *this;
}

bool async_mux_iterator::in_block() const {
    return m_row >= 0 && m_width > 0 && static_cast<unsigned>(m_row) < m_rows * m_skip;
}

// The scratch byte is refilled at each access, so a value written to it is not seen by the next
// read.
unsigned char& async_mux_iterator::operator*() {
    size_t const at = (static_cast<size_t>(m_row) << kCellShift) + m_offset;
    if (!in_block()) {
        m_scratch = 0;
        return m_scratch;
    }
    if (m_writable == nullptr) {
        m_scratch = m_data[at];
        return m_scratch;
    }
    return m_writable[at];
}

unsigned char async_mux_iterator::operator*() const {
    return in_block() ? m_data[(static_cast<size_t>(m_row) << kCellShift) + m_offset] : 0;
}

namespace SlowSampling {

// ---- sources ----

CAsyncSource::CAsyncSource(CSlowAsyncSourcePlugin* module, CString const& name) : m_name(name), m_module(module) {}

CAsyncSource::CAsyncSource(CSlowAsyncSourcePlugin* module, int id) : m_id(id), m_module(module) {}

CAsyncSource::CAsyncSource(CAsyncSource const& other) { *this = other; }

// Atomics cannot be copied as a whole, hence member by member. The copy carries the same id but is
// not signed in, and release() ignores it because its address differs.
CAsyncSource& CAsyncSource::operator=(CAsyncSource const& other) {
    m_debug = other.m_debug;
    m_id = other.m_id;
    m_name = other.m_name;
    m_active.store(other.m_active.load());
    m_pos.store(other.m_pos.load());
    m_width.store(other.m_width.load());
    m_module = other.m_module;
    return *this;
}

CAsyncSource::~CAsyncSource() = default;

// Until the first value arrives, the age counts from construction.
CSignal::CSignal() : m_stamp(GetTickCount()) {}

void CSignal::value(float v) {
    m_value = v;
    m_stamp = GetTickCount();
}

// Unsigned subtraction stays right over one wrap of the tick count: stamp 0xFFFFFFF0 and now 0x10
// give 32.
unsigned CSignal::age() const { return static_cast<uint32_t>(GetTickCount()) - m_stamp; }

CString CSignal::ToText() const {
    using ResourceSea::operator<<;
    std::wostringstream out;
    out << name << L' ' << (show ? 1 : 0) << L' ' << (deliver ? 1 : 0) << L' ' << item;
    return CString(out.str().c_str());
}

// Parses into locals first, so null, short or malformed text returns false and leaves the signal
// unchanged.
bool CSignal::FromText(wchar_t const* text) {
    using ResourceSea::operator>>;
    std::wistringstream in(text != nullptr ? text : L"");
    CString n;
    int s = 0;
    int d = 0;
    int i = -1;
    if (!(in >> n >> s >> d >> i))
        return false;
    name = n;
    show = s != 0;
    deliver = d != 0;
    item = i;
    return true;
}

// ---- registry ----

CSourceInfo& CSourceInfo::SourceInfo() {
    static CSourceInfo registry;
    return registry;
}

// The caller holds the lock. A known name keeps its id; a new one gets the highest id in use plus
// one, so 0 and 2 lead to 3, and a released highest id is given out again.
int CSourceInfo::new_id(CString const& name) {
    auto const known = m_ids.find(name);
    if (known != m_ids.end())
        return known->second;
    int const id = m_sources.empty() ? 0 : static_cast<int>(m_sources.rbegin()->first) + 1;
    m_ids.emplace(name, id);
    return id;
}

CAsyncSource* CSourceInfo::signin(CAsyncSource& source) {
    std::lock_guard<std::mutex> guard(m_lock);
    int const id = new_id(source.name());
    if (id < 0)
        return nullptr;
    // A second source of the same name takes over the entry; the earlier object is neither deleted
    // nor told.
    m_sources[static_cast<unsigned>(id)] = &source;
    source.id(static_cast<unsigned>(id));
    return &source;
}

void CSourceInfo::release(CAsyncSource& source) {
    std::lock_guard<std::mutex> guard(m_lock);
    // Only the object the id names is released: a source that kept a stale id (released, or
    // replaced by another of its name) must not release the one that holds the id now.
    auto const entry = source.id() < 0 ? m_sources.end() : m_sources.find(static_cast<unsigned>(source.id()));
    if (entry == m_sources.end() || entry->second != &source)
        return;
    ASSERT(m_ids.find(source.name()) != m_ids.end());
    // Both entries go together, so the name must still be the one used at sign-in.
    m_sources.erase(static_cast<unsigned>(source.id()));
    m_ids.erase(source.name());
}

// Deletes the sources, so those still signed in must be heap objects that nobody else deletes.
void CSourceInfo::clear() {
    Sources sources;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_container = nullptr;
        sources.swap(m_sources);
        // The names go with their sources: a name met again gets a fresh identifier.
        m_ids.clear();
    }
    // Deleted after the lock is dropped: a destructor that calls release() would otherwise lock
    // the same mutex twice. It now finds no entry and returns.
    for (auto& entry : sources)
        delete entry.second;
}

// Copies the pointers, not the sources, so the result does not keep a source alive.
CSourceInfo::Sources CSourceInfo::snapshot() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_sources;
}

// The first container stays until clear(); setting the same one again succeeds, while another one
// or null is refused.
bool CSourceInfo::set_src_module(CSlowSourceContainer* container) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_container != nullptr && m_container != container)
        return false;
    m_container = container;
    return true;
}

}  // namespace SlowSampling

// ---- plug-in base ----

IMPLEMENT_DYNAMIC(CSlowAsyncSourcePlugin, CSpecialModeClient)

CSlowAsyncSourcePlugin::CSlowAsyncSourcePlugin() = default;

CSlowAsyncSourcePlugin::~CSlowAsyncSourcePlugin() = default;

// The container is stored first, so overrides of read_params() and set_debug() can already use it.
void CSlowAsyncSourcePlugin::create(CSlowSourceContainer* container) {
    m_container = container;
    read_params();
}

void CSlowAsyncSourcePlugin::read_params() {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea != nullptr) {
        int level = m_debug.load();
        if (sea->LookupInt(lookup::readonly, Name(), level, 0) == lookup::existed)
            m_debug.store(level != 0 ? 1 : 0);
    }
    // Called even when nothing was stored, so a derived class always gets to apply the current
    // level.
    set_debug();
}

void CSlowAsyncSourcePlugin::write_params() const {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea != nullptr)
        sea->LookupSetInt(Name(), m_debug.load(), 0);
}

void CSlowAsyncSourcePlugin::Lookup(lookup::mode mode) {
    if (mode == 1 || mode == 3)
        read_params();
    else if (mode == 2)
        write_params();
}

// The recorded length is ignored here; an override that needs it has to keep it itself.
void CSlowAsyncSourcePlugin::signal_change(float delta, unsigned length, unsigned) {
    m_delta = delta;
    m_length = length;
}

// The plug-in's own stop() comes before the base shutdown, and its result does not hold that up.
long CSlowAsyncSourcePlugin::OnSpecialShutdown() {
    stop();
    return CSpecialModeClient::OnSpecialShutdown();
}

// The debug entries need the window library's menu; without it the module adds none.
int CSlowAsyncSourcePlugin::BuildContextMenu(CMenu* menu) {
    varnock::ValueWindows* windows = varnock::GetValueWindows();
    if (windows == nullptr || menu == nullptr)
        return 0;
    ASSERT(m_debug.load() <= 3);
    windows->AppendSubmenu(menu, VarnockLoadString(varnock_text::Debug),
                           varnock::DebugLevelEntries(windows->MenuBase(menu), 3, m_debug.load()));
    return 1;
}

// Entries 1 to 4 stand for levels 0 to 3, so entry 3 sets level 2; other entries leave the level
// alone.
void CSlowAsyncSourcePlugin::ProcessContextMenu(int item) {
    if (item >= 1 && item <= 4)
        m_debug.store(item - 1);
    set_debug();
}
