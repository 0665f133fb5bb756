/*
 * Widens each block of the incoming stream by raw columns in front, lets the source plug-ins fill
 * them, and sends the train on with the widened buffer. The layout is computed when a stream
 * starts or its shape changes, and gives each plug-in its position. Start and stop commands switch
 * the plug-ins, and during playback trains pass through unchanged. The layout lock is shared by
 * the processing path and by the call through which the slow sink requests a layout in playback.
 */
#include "speed-and-resampling/slow-sampling/SlowSource.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/CommandNames.h"
#include "module-framework/TrainWires.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNCREATE(CSlowSourceContainer, CRailwayStation)

CSlowSourceContainer::CSlowSourceContainer() : CRailwayStation(false, {}) {
    SetupInput([this](CTrain const& train) { work(train); }, L"Input", true);
    SetupOutput(L"Output", true);
}

CSlowSourceContainer::~CSlowSourceContainer() {
    // A second container was refused: the registry and its sources stay the first one's.
    if (SlowSampling::CSourceInfo::SourceInfo().src_module() == this)
        SlowSampling::CSourceInfo::SourceInfo().clear();
}

void CSlowSourceContainer::Create(CString const& name, CModule* parent) {
    CRailwayStation::Create(name, parent);
    if (CCommandDispatcher* dispatcher = CommandDispatcher()) {
        dispatcher->AddClient(mcStartAudioSources, this, AsCommandHandler(&CSlowSourceContainer::OnStartStream),
                              UserIfName(), nullptr);
        dispatcher->AddClient(mcStopAudioSources, this, AsCommandHandler(&CSlowSourceContainer::OnStopStream),
                              UserIfName(), nullptr);
    }
    // The ASSERT stops a debug build only, so the refusal is also reported as a warning.
    bool const taken = SlowSampling::CSourceInfo::SourceInfo().set_src_module(this);
    ASSERT(taken);
    if (!taken)
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s: another slow-source container exists already.\n",
                      Name().GetString());
}

void CSlowSourceContainer::PostCreate() {
    CRailwayStation::PostCreate();
    CModuleList found(true);
    FindModules(found, nullptr, RUNTIME_CLASS(CSlowAsyncSourcePlugin), -1);
    m_plugins.clear();
    m_plugins.reserve(static_cast<size_t>(found.GetCount()));
    for (POSITION p = found.GetHeadPosition(); p != nullptr;) {
        auto* plugin = dynamic_cast<CSlowAsyncSourcePlugin*>(found.GetNextModule(p));
        ASSERT(plugin != nullptr);
        if (plugin == nullptr)
            continue;
        plugin->create(this);
        m_plugins.push_back(plugin);
    }
    // A first estimate from the plug-ins found; Layout replaces it by whether a registered source
    // is active.
    m_hasSources = !m_plugins.empty();
}

long CSlowSourceContainer::OnSpecialFileSave() {
    WriteParams();
    return CRailwayStation::OnSpecialFileSave();
}

long CSlowSourceContainer::OnSpecialShutdown() {
    WriteParams();
    return CRailwayStation::OnSpecialShutdown();
}

void CSlowSourceContainer::start() {
    for (CSlowAsyncSourcePlugin* plugin : m_plugins)
        plugin->start();
}

void CSlowSourceContainer::stop() {
    for (CSlowAsyncSourcePlugin* plugin : m_plugins)
        plugin->stop();
}

// During playback the raw columns come from the recording, so the live plug-ins are stopped rather
// than started. Without a message sea, playback counts as off.
long CSlowSourceContainer::OnStartStream(unsigned long, void const*, wchar_t const*, void const*) {
    CResourceSea* messages = CSeaBase::MessagesSea();
    m_playback = messages != nullptr && messages->LookupGetBool(wpWavPlaybackRunning, 0, false);
    if (m_playback)
        stop();
    else
        start();
    return 0;
}

long CSlowSourceContainer::OnStopStream(unsigned long, void const*, wchar_t const*, void const*) {
    stop();
    m_playback = false;
    return 0;
}

// Takes the lock that Layout itself does not take: work calls Layout with this non-recursive mutex
// already held.
bool CSlowSourceContainer::first_light(CTypedSignal<uint32_t> const& signal) {
    std::lock_guard<std::mutex> guard(m_layoutLock);
    return Layout(signal);
}

// Computes the columns of the widened stream. Take 4 incoming columns, the first of kind
// kKindRawFirst, and plug-ins that need 2: m_std is 3, m_raw is 2, and one column is inserted at
// index 1. The output then has 5 columns, 2 raw and 3 others.
bool CSlowSourceContainer::Layout(CTypedSignal<uint32_t> const& signal) {
    m_hasSources = false;
    CDescription const& in = signal.description();
    int const count = in.X(0).count();
    m_length = count > 0 ? static_cast<unsigned>(count) : 0u;
    float const delta = in.X(0).delta();
    m_std = in.YDims();
    m_firstRaw = m_std != 0 && in.Y(0).kind() == kKindRawFirst;
    if (m_firstRaw)
        --m_std;
    m_total = m_std;
    unsigned recorded = 0;
    for (unsigned j = 0; j < m_std; ++j)
        recorded += in.Y(j).kind() == kKindRecorded ? 1u : 0u;
    m_raw = 0;
    for (CSlowAsyncSourcePlugin* plugin : m_plugins) {
        plugin->signal_change(delta, m_length, m_playback ? recorded : 0);
        uint32_t const p = plugin->channels() * plugin->byte_rate();
        // The byte rate times the row spacing gives bytes per row, and a cell holds 4 of them.
        // 1000 bytes at a spacing of 0.01 make 10 bytes, or 2.5 cells, rounded up to 3 columns. A
        // result that is not finite or not positive counts as 0.
        double const cells = std::ceil(static_cast<double>(static_cast<float>(p) * delta / 4.0f));
        unsigned share = std::isfinite(cells) && cells > 0.0 ? static_cast<unsigned>(cells) : 0u;
        // The columns of one signal are limited: a plug-in that would pass the limit gets none.
        if (m_std + m_raw + share > kMaxColumns) {
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                          L"%s: '%s' needs %u raw columns, more than the stream can carry; it gets none.\n",
                          Name().GetString(), plugin->Name().GetString(), share);
            share = 0;
        }
        // The plug-ins' areas follow each other in list order: shares of 2 and 3 give positions 0
        // and 2, and m_raw ends at 5.
        plugin->set_pos(static_cast<int>(m_raw));
        m_raw += share;
    }
    for (auto const& entry : SlowSampling::CSourceInfo::SourceInfo().snapshot())
        if (entry.second != nullptr && entry.second->active())
            m_hasSources = true;
    m_streamId = signal.id();
    m_haveStream = true;
    // The recorded stream already has its raw columns, so their number is taken over and no output
    // is shaped.
    if (m_playback) {
        if (m_raw != recorded)
            m_raw = recorded;
        return true;
    }
    unsigned const c = m_firstRaw ? 1u : 0u;
    // The first channel of kind 7 stands in the raw area: without raw columns of the plug-ins
    // the area is that channel alone.
    m_raw = std::max(m_raw, c);
    m_total += m_raw;
    CDescription out = in;
    unsigned const inserted = m_raw - c;
    // The new columns start as copies of a neighbouring description, with the index held to the
    // last incoming column. The loop after this sets their id, kind and flags.
    if (inserted > 0 && in.YDims() > 0) {
        out.YInsert(c, inserted);
        out.YDims(in.YDims() + inserted);
        for (unsigned k = c; k < c + inserted; ++k)
            out.Y(k) = in.Y(std::min(k, in.YDims() - 1));
    }
    for (unsigned k = 0; k < m_raw; ++k) {
        CYChannelDescription& y = out.Y(k);
        y.AppSigId(-1);
        std::pair<int, int> code{0, 0};
        // Only the column at a plug-in's position carries its coding. With a share of 2 at
        // position 0, column 0 gets the code and column 1 gets zeros.
        for (CSlowAsyncSourcePlugin* plugin : m_plugins)
            if (plugin->pos() == static_cast<int>(k)) {
                code = plugin->coding();
                break;
            }
        y.kind(code.first);
        y.flags(code.second);
    }
    m_output.description() = out;
    // Has to follow the new description, since the array is shaped from it.
    m_output.reshape_array();
    return true;
}

// Uses the first wagon that yields a readable signal.
void CSlowSourceContainer::work(CTrain const& train) {
    CTypedSignal<uint32_t> const* signal = nullptr;
    for (CTrain::SWagon const& wagon : train)
        if ((signal = CWagonBuffer<CTypedSignal<uint32_t>>::Get(&wagon, m_buffer)) != nullptr)
            break;
    // A train without a readable signal goes on as it came.
    if (signal == nullptr) {
        if (CtOutputWire* wire = OutWire(0))
            wire->SendData(train);
        return;
    }
    {
        std::unique_lock<std::mutex> guard(m_layoutLock);
        CDescription const& in = signal->description();
        unsigned const c = m_firstRaw ? 1u : 0u;
        // A block whose shape differs from the stream's starts a stream of its own, whatever its
        // id: the layout is made for the channels and the length it was made from.
        bool const sameShape = in.XDims() > 0 && in.YDims() == m_std + c &&
                               static_cast<unsigned>(std::max(in.X(0).count(), 0)) == m_length;
        // The output is initialized only after Layout has given it its shape.
        if (!m_haveStream || signal->id() != m_streamId || !sameShape) {
            Layout(*signal);
            init_output();
        }
        if (!m_hasSources || m_playback) {
            // The lock is released before sending, so a receiver that calls first_light does not
            // wait for a lock held by this very thread.
            guard.unlock();
            if (CtOutputWire* wire = OutWire(0))
                wire->SendData(train);
            return;
        }
        // The signal's own columns go behind the inserted ones. With m_raw at 2 and a raw first
        // channel they start at column 1, so that channel fills the last raw column.
        unsigned const first = m_raw - (m_firstRaw ? 1u : 0u);
        signal->transmux(CSignalBase::all_channels, m_output, first, false);
        // Follows the copy of the signal and stays under the lock, so positions and output shape
        // cannot change while the plug-ins add their data.
        for (CSlowAsyncSourcePlugin* plugin : m_plugins)
            plugin->mux();
    }
    // The incoming train is const, so the buffer is replaced in a copy, and that copy is sent.
    CTrain copy(train);
    copy.replace(m_output);
    if (CtOutputWire* wire = OutWire(0))
        wire->SendData(copy);
}
