#pragma once
// The slow-source container: widens every block of the sample stream by the raw columns of its
// source plug-ins, lets each plug-in write its bytes into its own columns and sends the train on
// with the widened signal; without an active source it passes the trains on unchanged. One per
// process; it is the registry's source container.

#include "speed-and-resampling/slow-sampling/SlowSampling.h"

#include "module-framework/RailwayStation.h"

#include "Sibrant/Signal.h"

#include <atomic>
#include <mutex>
#include <vector>
#include "speed-and-resampling/VarnockExport.h"

class VARNOCK_EXPORT CSlowSourceContainer : public CRailwayStation {
    DECLARE_DYNCREATE(CSlowSourceContainer)
public:
    // Data kinds of Y channels: a first channel taken into the raw area, recorded raw columns.
    static constexpr int kKindRawFirst = 7;
    static constexpr int kKindRecorded = 8;
    // A signal holds at most 32 channels.
    static constexpr unsigned kMaxColumns = 32;

    CSlowSourceContainer();
    ~CSlowSourceContainer() override;

    void Create(CString const& name, CModule* parent) override;
    void PostCreate() override;
    // The container has no settings window.
    void OnPopupDialog() override {}
    long OnSpecialFileSave() override;
    long OnSpecialShutdown() override;

    void work(CTrain const& train);
    bool first_light(CTypedSignal<uint32_t> const& signal);
    void init_output() { m_output.touch(); }

    float* data() { return reinterpret_cast<float*>(m_output.begin()); }
    float const* data() const { return reinterpret_cast<float const*>(m_output.begin()); }
    unsigned raw_channels() const { return m_raw; }
    unsigned std_channels() const { return m_std; }
    unsigned total_channels() const { return m_total; }
    unsigned length() const { return m_length; }
    bool has_sources() const { return m_hasSources.load(); }
    bool playback() const { return m_playback.load(); }
    CTypedSignal<uint32_t> const& output() const { return m_output; }
    std::vector<CSlowAsyncSourcePlugin*> const& plugins() const { return m_plugins; }

private:
    long OnStartStream(unsigned long number, void const* data, wchar_t const* text, void const* extra);
    long OnStopStream(unsigned long number, void const* data, wchar_t const* text, void const* extra);
    void WriteParams() {}
    bool Layout(CTypedSignal<uint32_t> const& signal);
    void start();
    void stop();

    // Read by the threads that carry the trains and by the sink's thread; written there and by
    // the start and stop commands on the main thread.
    std::atomic<bool> m_hasSources{false};
    std::atomic<bool> m_playback{false};
    // The layout and the output signal: the container's thread and, during a playback, the
    // sink's thread lay them out.
    std::mutex m_layoutLock;
    bool m_firstRaw = false;
    unsigned m_std = 0;
    unsigned m_raw = 0;
    unsigned m_total = 0;
    unsigned m_length = 0;
    unsigned m_streamId = 0;
    bool m_haveStream = false;
    CTypedSignal<uint32_t> m_buffer;
    std::vector<CSlowAsyncSourcePlugin*> m_plugins;
    CTypedSignal<uint32_t> m_output;
};
