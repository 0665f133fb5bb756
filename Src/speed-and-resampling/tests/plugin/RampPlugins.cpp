// The slow-sampling plug-ins of the tests, a library of their own that the tests load through the
// plug-in loader, as a program loads its CAN plug-in.
//
// The source plug-in: `channels` sources "Ramp0", "Ramp1", ... share its columns and write the
// byte ramp 0, 1, 2, ... (modulo 256) of `limit` bytes per block (all its bytes when 0; more than
// its columns hold to try the bound). Its settings, "<name>-Ramp": byte rate, channels, limit.
//
// The sink plug-in: takes the "Ramp" sources and gives two control values per source, "Bytes"
// (signal 60 + source id), the number of bytes of the block that follow the ramp, and "Total"
// (signal 70 + source id), the number of bytes it was given. Its settings, "<name>-Ramp": the
// first signals of "Bytes" and "Total" in place of 60 and 70.

#include "speed-and-resampling/slow-sampling/SlowSink.h"
#include "speed-and-resampling/slow-sampling/SlowSource.h"

#include "module-framework/ModuleMaker.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

class CRampSourcePlugin : public CSlowAsyncSourcePlugin {
    DECLARE_DYNCREATE(CRampSourcePlugin)
public:
    class Source : public SlowSampling::CAsyncSource {
    public:
        using CAsyncSource::CAsyncSource;
        bool collect() override { return true; }
    };

    void create(CSlowSourceContainer* container) override {
        CResourceSea* sea = CSeaBase::ApplicationSea();
        CString const key = Name() + L"-Ramp";
        m_rate = static_cast<unsigned>(sea->LookupGetInt(key, 0, 6000));
        m_channels = static_cast<unsigned>(sea->LookupGetInt(key, 1, 2));
        m_limit = sea->LookupGetInt(key, 2, 0);
        CSlowAsyncSourcePlugin::create(container);
        for (unsigned c = 0; c < m_channels; ++c) {
            auto source = std::make_unique<Source>(this, CString(L"Ramp") + CString(std::to_wstring(c).c_str()));
            SlowSampling::CSourceInfo::SourceInfo().signin(*source);
            source->activate(true);
            m_sources.push_back(source.release());
        }
    }
    unsigned byte_rate() override { return m_rate; }
    void set_pos(int pos) override {
        CSlowAsyncSourcePlugin::set_pos(pos);
        for (Source* s : m_sources) {
            s->set_pos(pos);
            s->set_width(static_cast<int>(Width()));
        }
    }
    std::pair<int, int> coding() override { return {8, 8}; }
    bool mux() override {
        async_mux_iterator it(*container(), pos(), Width());
        long const all = static_cast<long>(4 * Width() * length());
        long const n = m_limit != 0 ? m_limit : all;
        for (long i = 0; i < n; ++i, ++it)
            *it = static_cast<unsigned char>(i % 256);
        return true;
    }

private:
    // The columns the container gives the plug-in for its bytes per sample.
    unsigned Width() const {
        return static_cast<unsigned>(
            std::ceil(static_cast<double>(static_cast<float>(m_channels * m_rate) * delta() / 4.0f)));
    }

    unsigned m_rate = 6000;
    long m_limit = 0;
    // Signed in; the registry deletes them when the container goes.
    std::vector<Source*> m_sources;
};

IMPLEMENT_DYNCREATE(CRampSourcePlugin, CSlowAsyncSourcePlugin)

class CRampSinkPlugin : public CSlowSinkPlugin {
    DECLARE_DYNCREATE(CRampSinkPlugin)
public:
    bool accepts(SlowSampling::CAsyncSource* source) override { return source->name().Find(L"Ramp") == 0; }
    void read_params() override {
        CSlowSinkPlugin::read_params();
        CResourceSea* sea = CSeaBase::ApplicationSea();
        m_bytes = sea->LookupGetInt(Name() + L"-Ramp", 0, 60);
        m_total = sea->LookupGetInt(Name() + L"-Ramp", 1, 70);
        for (SlowSampling::CAsyncSource const* source : sources()) {
            std::vector<SlowSampling::CSignal>& list = *signals(source->id());
            for (wchar_t const* name : {L"Bytes", L"Total"})
                if (std::none_of(list.begin(), list.end(), [name](auto const& s) { return s.name == name; })) {
                    SlowSampling::CSignal value;
                    value.name = name;
                    list.push_back(value);
                }
            for (SlowSampling::CSignal& value : list)
                value.id = (value.name == L"Bytes" ? m_bytes : m_total) + source->id();
        }
    }
    void process(CTypedSignal<uint32_t> const& stream, int source) override {
        auto const* bytes = reinterpret_cast<unsigned char const*>(stream.begin());
        size_t const count = static_cast<size_t>(stream.samples()) * 4;
        unsigned good = 0;
        for (size_t i = 0; i < count; ++i)
            good += bytes[i] == static_cast<unsigned char>(i % 256) ? 1u : 0u;
        unsigned const rows = stream.samples() / std::max(1u, stream.channels());
        Deliver(source, m_bytes + source, rows, static_cast<float>(good));
        Deliver(source, m_total + source, rows, static_cast<float>(count));
    }

private:
    int m_bytes = 60;
    int m_total = 70;

    void Deliver(int source, int signal, unsigned rows, float value) {
        if (CFueGroeHopListe* list = writable_cv_list(source, signal)) {
            list->Reset();
            list->AddEntry(rows, value);
            list->ListeAbschliessen(0);
        }
    }
};

IMPLEMENT_DYNCREATE(CRampSinkPlugin, CSlowSinkPlugin)

namespace {

CModuleRegister const g_rampSource(RUNTIME_CLASS(CRampSourcePlugin), L"CRampSourcePlugin");
CModuleRegister const g_rampSink(RUNTIME_CLASS(CRampSinkPlugin), L"CRampSinkPlugin");

}  // namespace
