#pragma once
// The CAN sink: a slow-sink plug-in that finds the CAN frame records in the lanes of each CAN
// source, decodes them with one decoder per CAN channel and turns the values into speed-pulse
// and control-value lists of the block. It keeps which decoder class serves which channel and
// one time-out, and publishes each DBC decoder's description file for the wave recorder.
// Threads: `process` on the slow sink's worker thread under the slow sink's lock; the settings,
// the decoders and the dialog on the main thread, which takes the same lock where it changes
// what `process` uses.

#include "can-modules/engine/CanDecoders.h"

#include "speed-and-resampling/slow-sampling/SlowSink.h"

#include <cstdint>
#include <functional>
#include <map>
#include <vector>
#include "can-modules/KorvidEngineExport.h"

class KORVIDENGINE_EXPORT CCanSink : public CSlowSinkPlugin {
    DECLARE_DYNCREATE(CCanSink)
public:
    CCanSink();
    ~CCanSink() override;

    void OnPopupDialog() override;
    bool accepts(SlowSampling::CAsyncSource* source) override;
    bool add_src(SlowSampling::CAsyncSource* source) override;
    void process(CTypedSignal<uint32_t> const& stream, int source) override;
    void read_params() override;
    void write_params() const override;

    void callback(int id, float value, int frame);
    void set_decoder(int channel, CRuntimeClass* decoderClass);
    bool publish_decoder_file(int channel, CCanDecoder* decoder);
    void update_signals();
    void on_settings_changed();

    std::map<int, CCanDecoder*> const& decoders() const { return m_decoders; }
    int timeout() const { return m_timeout; }
    // The time-out of the dialog's field.
    int dialog_timeout() const { return m_dialogTimeout; }
    void set_dialog_timeout(int seconds) { m_dialogTimeout = seconds; }
    // Where the tick of the last update comes from (GetTickCount unless a test sets another); it
    // is read once a block.
    void set_tick_source(std::function<uint32_t()> ticks) { m_ticks = std::move(ticks); }

    static constexpr wchar_t const* kParams = L"CanSink-Params";
    static constexpr wchar_t const* kDecoderFiles = L"CanDecoders-XMLFiles";

private:
    struct Entry {
        int lastFrame = -1;
        float lastValue = 0.0f;
        uint32_t tick = 0;
        bool received = false;  // a value arrived since the list was made
    };
    // A list of the block being processed and its signal's state.
    struct Target {
        int id;
        CDzPulsListe* speed;
        CFueGroeHopListe* cv;
        Entry* entry;
    };
    bool attach_decoder(int channel, CCanDecoder* decoder);
    void Scan(CTypedSignal<uint32_t> const& stream, int channel, unsigned lanes);
    // `now` is the block's tick.
    void Complete(int source, unsigned frames, uint32_t now);
    CString SignalName(int id) const;
    std::unique_lock<std::recursive_mutex> SinkLock() const;

    int m_timeout = 0;
    int m_dialogTimeout = 0;
    std::map<int, CCanDecoder*> m_decoders;
    float m_sampleRate = 0.0f;
    // The source being processed; -1 outside `process`.
    int m_current = -1;
    // The clock's tick of the block being processed and its lists, by signal.
    uint32_t m_blockTick = 0;
    std::vector<Target> m_targets;
    std::map<int, std::map<int, Entry>> m_entries;
    std::function<uint32_t()> m_ticks;
};
