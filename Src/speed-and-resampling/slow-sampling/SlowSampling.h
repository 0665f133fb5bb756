#pragma once
// Slow sampling: asynchronous sources (for example CAN buses) travel as bytes in raw columns of
// the sample stream. The framework that source plug-ins derive from: the sources and their
// process-wide registry, one decoded value of a source, the plug-in module base, and a byte
// iterator over a plug-in's columns of the multiplexed buffer.

#include "module-framework/LifeCycleClient.h"

#include "platform/core/CString.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <utility>
#include "speed-and-resampling/VarnockExport.h"

class CSlowSourceContainer;
class CSlowAsyncSourcePlugin;

namespace slow_sampling_detail {

// How often n can be halved while it is above 1: the shift from cells to bytes.
constexpr unsigned Log2(unsigned n) { return n > 1 ? 1 + Log2(n / 2) : 0; }

}  // namespace slow_sampling_detail

// Counts of a walk through a plug-in's columns, in cells and bytes. The row is signed: a step
// back from the first row gives a negative row, which no access follows.
class VARNOCK_EXPORT async_mux_iterator_base {
public:
    static constexpr unsigned kCellShift = slow_sampling_detail::Log2(4);

    async_mux_iterator_base& operator=(async_mux_iterator_base const& other) = default;

    // Bytes per buffer row, bytes per row of the source, bytes from the start position.
    unsigned skip() const { return m_skip << kCellShift; }
    unsigned width() const { return m_width << kCellShift; }
    int pos() const {
        return static_cast<int>(static_cast<unsigned>(m_row) << kCellShift) + static_cast<int>(m_offset);
    }
    bool is_aligned() const { return m_offset == 0; }
    int row() const { return m_row; }
    unsigned offset() const { return m_offset; }

protected:
    async_mux_iterator_base(CSlowSourceContainer const& container, unsigned width);
    async_mux_iterator_base(async_mux_iterator_base const& other) = default;

    async_mux_iterator_base& operator++();
    async_mux_iterator_base& operator+=(int n);

    unsigned m_skip;
    unsigned m_width;
    int m_row = 0;
    unsigned m_offset = 0;
};

class VARNOCK_EXPORT async_mux_iterator : public async_mux_iterator_base {
public:
    async_mux_iterator(CSlowSourceContainer& container, int pos, unsigned width);
    // Over a read-only container: the bytes read as usual, writes go nowhere.
    async_mux_iterator(CSlowSourceContainer const& container, int pos, unsigned width);
    async_mux_iterator(async_mux_iterator const& other) = default;
    async_mux_iterator& operator=(async_mux_iterator const& other);

    // The current byte; outside the block's rows, or with no columns, a scratch byte whose
    // writes go nowhere, so a plug-in cannot write beyond its columns.
    unsigned char& operator*();
    unsigned char operator*() const;
    bool in_block() const;

    async_mux_iterator& operator++() {
        async_mux_iterator_base::operator++();
        return *this;
    }
    async_mux_iterator operator++(int) {
        async_mux_iterator old(*this);
        async_mux_iterator_base::operator++();
        return old;
    }
    async_mux_iterator& operator+=(int n) {
        async_mux_iterator_base::operator+=(n);
        return *this;
    }

private:
    CSlowSourceContainer const* m_container;
    unsigned char const* m_data;
    unsigned char* m_writable;
    unsigned m_rows;
    unsigned char m_scratch = 0;
};

namespace SlowSampling {

class VARNOCK_EXPORT CAsyncSource {
public:
    CAsyncSource() : CAsyncSource(nullptr, -1) {}
    CAsyncSource(CSlowAsyncSourcePlugin* module, CString const& name);
    CAsyncSource(CSlowAsyncSourcePlugin* module, int id);
    CAsyncSource(CAsyncSource const& other);
    CAsyncSource& operator=(CAsyncSource const& other);
    virtual ~CAsyncSource();
    virtual bool start() { return true; }
    virtual bool stop() { return true; }
    // A plug-in calls it on each of its sources once per block.
    virtual bool collect() = 0;

    void activate(bool on) { m_active.store(on); }
    bool active() const { return m_active.load(); }
    void id(unsigned int id) { m_id = static_cast<int>(id); }
    int id() const { return m_id; }
    void name(CString const& name) { m_name = name; }
    CString const& name() const { return m_name; }
    void set_pos(int pos) { m_pos.store(pos); }
    int pos() const { return m_pos.load(); }
    void set_width(int width) { m_width.store(width); }
    int width() const { return m_width.load(); }
    void set_debug(unsigned level) { m_debug = level; }
    unsigned debug() const { return m_debug; }
    CSlowAsyncSourcePlugin* module() const { return m_module; }

private:
    unsigned m_debug = 0;
    int m_id = -1;
    CString m_name;
    std::atomic<bool> m_active{false};
    std::atomic<int> m_pos{-1};
    std::atomic<int> m_width{0};
    CSlowAsyncSourcePlugin* m_module = nullptr;
};

class VARNOCK_EXPORT CSignal {
public:
    CSignal();

    void value(float v);
    float value() const { return m_value; }
    // Milliseconds since the last value, wrapping with the tick count.
    unsigned age() const;
    // name, show, deliver, item.
    CString ToText() const;
    bool FromText(wchar_t const* text);

    CString name;
    int id = -1;
    wchar_t const* signalName = nullptr;
    int item = -1;
    bool show = true;
    bool deliver = true;

private:
    float m_value = 0.0f;
    uint32_t m_stamp = 0;
};

class VARNOCK_EXPORT CSourceInfo {
public:
    using Sources = std::map<unsigned, CAsyncSource*>;

    static CSourceInfo& SourceInfo();

    CAsyncSource* signin(CAsyncSource& source);
    void release(CAsyncSource& source);
    // Forgets the container and the names, and deletes the sources still signed in.
    void clear();
    Sources const& sources() const { return m_sources; }
    // A copy under the lock, for the threads that walk the sources.
    Sources snapshot() const;
    CSlowSourceContainer* src_module() const { return m_container; }

private:
    friend class ::CSlowSourceContainer;
    CSourceInfo() = default;
    int new_id(CString const& name);
    bool set_src_module(CSlowSourceContainer* container);

    mutable std::mutex m_lock;
    Sources m_sources;
    std::map<CString, int> m_ids;
    CSlowSourceContainer* m_container = nullptr;
};

}  // namespace SlowSampling

class VARNOCK_EXPORT CSlowAsyncSourcePlugin : public CSpecialModeClient {
    DECLARE_DYNAMIC(CSlowAsyncSourcePlugin)
public:
    CSlowAsyncSourcePlugin();
    ~CSlowAsyncSourcePlugin() override;

    int BuildContextMenu(CMenu* menu) override;
    void ProcessContextMenu(int item) override;
    long OnSpecialShutdown() override;
    void Lookup(lookup::mode mode) override;

    virtual void create(CSlowSourceContainer* container);
    virtual void read_params();
    virtual void write_params() const;
    // Bytes per second and channel.
    virtual unsigned byte_rate() = 0;
    virtual void signal_change(float delta, unsigned length, unsigned recorded);
    virtual bool start() { return true; }
    virtual bool stop() { return true; }
    // Writes the current block's bytes into the plug-in's columns.
    virtual bool mux() = 0;
    virtual void set_pos(int pos) { m_pos.store(pos); }
    virtual std::pair<int, int> coding() { return {0, 0}; }

    int pos() const { return m_pos.load(); }
    unsigned channels() const { return m_channels; }
    CSlowSourceContainer* container() const { return m_container; }
    bool fill() { return true; }
    int debug_level() const { return m_debug.load(); }
    float delta() const { return m_delta; }
    unsigned length() const { return m_length; }

protected:
    virtual void set_debug() {}

    float m_delta = 0.0f;
    unsigned m_length = 0;
    unsigned m_channels = 0;

private:
    std::atomic<int> m_pos{-1};
    CSlowSourceContainer* m_container = nullptr;
    std::atomic<int> m_debug{0};
};
