#pragma once
// The slow sink, the receiving end of slow sampling: for each slow source it keeps a client
// whose columns of the multiplexed buffer are cut out into a stream of their own and given to a
// sink plug-in, which decodes them into speed and control-value lists per application signal.
// The sink takes a value from each list and puts the lists marked for delivery on the train.
// The control-value container calls `work` on its worker thread.

#include "speed-and-resampling/slow-sampling/SlowSampling.h"

#include "module-framework/LifeCycleClient.h"

#include "Sibrant/DzPulsListe.h"
#include "Sibrant/FueGroeHop.h"
#include "Sibrant/Signal.h"

#include "Runcible/Train.h"

#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>
#include "speed-and-resampling/VarnockExport.h"

class CSlowSink;
class CSlowSinkPlugin;

namespace SlowSampling {

struct VARNOCK_EXPORT CClient {
    int id = -1;
    CString name;
    int pos = -1;
    CSlowSinkPlugin* plugin = nullptr;
    CTypedSignal<uint32_t> stream;
    uint32_t mask = 0;
    std::vector<CSignal>* signals = nullptr;
};

}  // namespace SlowSampling

class VARNOCK_EXPORT CSlowSinkPlugin : public CSpecialModeClient {
    DECLARE_DYNAMIC(CSlowSinkPlugin)
public:
    CSlowSinkPlugin();
    ~CSlowSinkPlugin() override;

    int BuildContextMenu(CMenu* menu) override;
    void ProcessContextMenu(int item) override;

    virtual void create(CSlowSink* sink);
    virtual bool accepts(SlowSampling::CAsyncSource* source) = 0;
    virtual bool add_src(SlowSampling::CAsyncSource* source);
    // Decodes one block of the source into the lists of its record.
    virtual void process(CTypedSignal<uint32_t> const& stream, int source) = 0;
    virtual void get_signals(SlowSampling::CClient& client);
    virtual void read_params();
    virtual void write_params() const;

    void clear() { m_sources.clear(); }
    // A list for the signal of the source, by the signal's property flags (8 control value,
    // 2 speed).
    void add_result(int source, int signal);
    CDzPulsListe const* speed_list(int source, int signal) const;
    CFueGroeHopListe const* cv_list(int source, int signal) const;
    std::vector<SlowSampling::CAsyncSource*> const& sources() const { return m_sources; }
    // The signal list of a source; null when the plug-in holds no record of it.
    std::vector<SlowSampling::CSignal>* signals(int source);
    int debug_level() const { return m_debug; }

protected:
    struct Record {
        CString key;
        bool read = false;
        std::vector<SlowSampling::CSignal> signals;
        std::map<int, std::unique_ptr<CDzPulsListe>> speeds;
        std::map<int, std::unique_ptr<CFueGroeHopListe>> values;
    };
    void update_container();
    void clear_results() { m_records.clear(); }
    // The lists a derived plug-in fills in `process`.
    CDzPulsListe* writable_speed_list(int source, int signal);
    CFueGroeHopListe* writable_cv_list(int source, int signal);

    CSlowSink* m_sink = nullptr;
    std::vector<SlowSampling::CAsyncSource*> m_sources;
    std::map<int, Record> m_records;
    int m_debug = 0;
};

class VARNOCK_EXPORT CSlowSink : public CSpecialModeClient {
    DECLARE_DYNCREATE(CSlowSink)
public:
    CSlowSink();
    ~CSlowSink() override;

    void Create(CString const& name, CModule* parent) override;
    void PostCreate() override;
    long OnSpecialFileSave() override;
    long OnSpecialShutdown() override;
    void OnPopupDialog() override;
    int BuildContextMenu(CMenu* menu) override;
    void ProcessContextMenu(int item) override;

    // Worker thread, once per block; false while disabled.
    bool work(CTypedSignal<uint32_t> const& signal, CTrain& train);
    void connect_sources();
    void collect_signals();
    // The signals changed: collected again, the view and an open settings window follow.
    void update();
    // The settings window applied its show and deliver flags: collected again, the view follows,
    // the window keeps its rows.
    void apply_settings();
    void WriteParams();

    // The n-th delivered signal (over the clients and their signals in order).
    int signal_id(int n) const;
    wchar_t const* signal_name(int n) const;
    wchar_t const* signal_label(int n) const;
    unsigned delivered_count() const;

    // The clients, their signals and the results are rebuilt on the main thread while `work`
    // reads them on the container's thread: whoever reads or changes them from another thread
    // than the one that rebuilds them holds this lock (it is recursive, as `work` may reach a
    // plug-in that asks for an update).
    std::unique_lock<std::recursive_mutex> Lock() const { return std::unique_lock<std::recursive_mutex>(m_lock); }

    std::vector<SlowSampling::CClient> const& clients() const { return m_clients; }
    std::map<int, std::pair<size_t, size_t>> const& results() const { return m_results; }
    std::vector<int> const& selectable() const { return m_selectable; }
    bool playback() const { return m_playback; }

private:
    long OnInsertCandidate(unsigned long number, void const* data, wchar_t const* text, void const* extra);
    long OnRemoveCandidate(unsigned long number, void const* data, wchar_t const* text, void const* extra);
    void ReadClients();
    SlowSampling::CSignal const* Delivered(int n) const;

    mutable std::recursive_mutex m_lock;
    std::vector<SlowSampling::CClient> m_clients;
    std::vector<int> m_selectable;
    std::map<int, std::pair<size_t, size_t>> m_results;
    unsigned m_streamId = 0;
    // The shape of the current stream's blocks: columns and rows.
    unsigned m_streamColumns = 0;
    int m_streamRows = 0;
    bool m_haveStream = false;
    bool m_newStream = false;
    bool m_playback = false;
    std::vector<CSlowSinkPlugin*> m_plugins;
    bool m_enabled = true;
};
