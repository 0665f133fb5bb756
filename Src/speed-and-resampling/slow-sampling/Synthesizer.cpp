#include "speed-and-resampling/slow-sampling/Synthesizer.h"

#include "Dunmere/QtParamInstance.h"

#include "numeric/VectorOps.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/CString.h"
#include "platform/core/FileSystem.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <filesystem>
#include <limits>

namespace {

// The settings document: accepted only with the root element "Synthesizer".
class CSynthesizerSea : public xmldoc {
public:
    bool read(wchar_t const* path) override { return xmldoc::read(path) && root().Name() == rootname(); }
    xmlnode Root() { return root(); }
    xmlnode const Root() const { return root(); }

protected:
    _bstr_t const& rootname() const override {
        static _bstr_t const name(L"Synthesizer");
        return name;
    }
};

// The node's text as a number; false for a missing node or text that is not wholly a number.
bool Number(xmlnode const& node, double& out) {
    if (!node)
        return false;
    _bstr_t const text = static_cast<_bstr_t>(static_cast<_variant_t>(node));
    wchar_t const* begin = static_cast<wchar_t const*>(text);
    if (begin == nullptr)
        return false;
    wchar_t* end = nullptr;
    double const v = std::wcstod(begin, &end);
    while (end != nullptr && std::iswspace(*end))
        ++end;
    if (end == begin || end == nullptr || *end != L'\0' || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

bool Float(xmlnode const& node, float& out) {
    double v = 0.0;
    if (!Number(node, v))
        return false;
    out = static_cast<float>(v);
    return true;
}

// The float samples, block length and channel of the signal's application signal; null when
// the signal has no such channel or fewer samples than its description announces.
float* StepChannel(CSignalBase& signal, int signal_id, unsigned& n, unsigned& stride) {
    CDescription const& d = signal.description();
    int const count = d.X(0).count();
    n = count > 0 ? static_cast<unsigned>(count) : 0u;
    stride = d.YDims();
    auto* typed = dynamic_cast<CTypedSignal<float>*>(&signal);
    int const channel = signal.FindAppSigId(signal_id);
    if (typed == nullptr || channel < 0 || typed->samples() < static_cast<size_t>(n) * stride)
        return nullptr;
    return typed->begin() + channel;
}

void Report(wchar_t const* what) {
    PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"Synthesizer: %s; the last good settings stay.\n", what);
}

}  // namespace

namespace Synthesizer {

// ---- pulse ----

bool COneShot::Read(xmlnode const& node) {
    float p = 0.0f;
    float w = 0.0f;
    float a = 0.0f;
    if (!Float(node[L"Position"], p) || !Float(node[L"Width"], w) || !Float(node[L"Amplitude"], a))
        return false;
    position = p;
    width = w;
    amplitude = a;
    return true;
}

void COneShot::Write(xmlnode& node) const {
    node[L"Position"] = position;
    node[L"Width"] = width;
    node[L"Amplitude"] = amplitude;
}

void COneShot::Range(double position, double width, double dt, unsigned offset, unsigned n, unsigned& first,
                     unsigned& last) {
    first = last = 0;
    if (!(dt > 0.0))
        return;
    // Positions round to the nearest sample, so a second at 1 ms starts at sample 1000.
    double const start = std::floor(position / dt + 0.5);
    if (start >= static_cast<double>(offset) + n)
        return;
    double const end =
        width < 0.0 ? std::numeric_limits<double>::infinity() : std::floor((position + width) / dt + 0.5);
    if (end <= static_cast<double>(offset))
        return;
    first = static_cast<unsigned>(std::max(0.0, start - offset));
    last = static_cast<unsigned>(std::min(static_cast<double>(n), end - offset));
}

int COneShot::Process(CSignalBase& signal, int signal_id, unsigned offset) {
    unsigned n = 0;
    unsigned stride = 0;
    float* out = StepChannel(signal, signal_id, n, stride);
    if (out == nullptr)
        return 0;
    unsigned first = 0;
    unsigned last = 0;
    Range(position, width, signal.description().X(0).delta(), offset, n, first, last);
    if (first >= last)
        return 0;
    DVL::SetConstant(out + static_cast<size_t>(first) * stride, last - first, stride, amplitude);
    return static_cast<int>(last - first);
}

// ---- noise ----

void CSteadySignal::Restart() { generator.seed(1); }

bool CSteadySignal::Read(xmlnode const& node) {
    float a = 0.0f;
    if (!Float(node[L"Amplitude"], a))
        return false;
    amplitude = a;
    Restart();
    return true;
}

void CSteadySignal::Write(xmlnode& node) const { node[L"Amplitude"] = amplitude; }

int CSteadySignal::Process(CSignalBase& signal, int signal_id, unsigned) {
    unsigned n = 0;
    unsigned stride = 0;
    float* out = StepChannel(signal, signal_id, n, stride);
    if (out == nullptr)
        return 0;
    if (buffer.size() < n)
        buffer.resize(n);
    std::uniform_real_distribution<float> uniform(-std::fabs(amplitude), std::fabs(amplitude));
    for (unsigned k = 0; k < n; ++k)
        buffer[k] = amplitude != 0.0f ? uniform(generator) : 0.0f;
    for (unsigned k = 0; k < n; ++k)
        out[static_cast<size_t>(k) * stride] = buffer[k];
    return static_cast<int>(n);
}

// ---- chain ----

bool CProcessChain::Read(xmlnode const& node) {
    std::vector<Step> steps;
    node.Find(L"Step");
    for (xmlnode step = node.operator++(0); !!step; step = node.operator++(0)) {
        _bstr_t const name = static_cast<_bstr_t>(static_cast<_variant_t>(step[L"Name"]));
        std::unique_ptr<CProcessingStep> made;
        if (name == _bstr_t(L"Pulse"))
            made = std::make_unique<COneShot>();
        else if (name == _bstr_t(L"Steady"))
            made = std::make_unique<CSteadySignal>();
        else
            continue;
        if (!made->Read(step))
            return false;
        steps.push_back(std::move(made));
    }
    std::lock_guard<std::mutex> guard(m_lock);
    m_steps = std::move(steps);
    return true;
}

void CProcessChain::Write(xmlnode& node) const {
    node.Attribute(L"Active") = active.load() ? 1 : 0;
    node.Delete(L"Step");
    std::lock_guard<std::mutex> guard(m_lock);
    for (auto const& step : m_steps) {
        xmlnode element = node.Append(L"Step");
        element[L"Name"] = step->TypeName();
        step->Write(element);
    }
}

void CProcessChain::Process(CSignalBase& signal, int signal_id, unsigned offset) {
    std::lock_guard<std::mutex> guard(m_lock);
    for (auto const& step : m_steps)
        step->Process(signal, signal_id, offset);
}

void CProcessChain::Append(std::unique_ptr<CProcessingStep> step) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_steps.push_back(std::move(step));
}

size_t CProcessChain::Size() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_steps.size();
}

std::vector<CProcessChain::Step> CProcessChain::Steps() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_steps;
}

void CProcessChain::SetSteps(std::vector<Step> steps) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_steps = std::move(steps);
}

void CProcessChain::Change(std::function<void()> const& edit) {
    std::lock_guard<std::mutex> guard(m_lock);
    edit();
}

}  // namespace Synthesizer

// ---- synthesizer ----

CString CSynthesizer::FilePath() {
    CString const base = CSeaBase::BaseFileName();
    int const slash = std::max(base.ReverseFind(L'/'), base.ReverseFind(L'\\'));
    return slash >= 0 ? base.Left(slash + 1) + kFileName : CString(kFileName);
}

bool CSynthesizer::Load(CString const& path) {
    CSynthesizerSea document;
    std::error_code ignored;
    if (!std::filesystem::exists(platform::NativePath(path), ignored))
        return false;
    if (!document.read(path)) {
        Report(L"\"Synthesizer.xml\" is not a synthesizer file");
        return false;
    }
    xmlnode const root = static_cast<CSynthesizerSea const&>(document).Root();
    std::map<int, std::shared_ptr<Synthesizer::CProcessChain>> chains;
    bool active = false;
    try {
        active = static_cast<bool>(root[L"Active"]);
        xmlnode const signals = root[L"Signals"];
        signals.Find(L"Chain");
        for (xmlnode chain = const_cast<xmlnode&>(signals).operator++(0); !!chain;
             chain = const_cast<xmlnode&>(signals).operator++(0)) {
            int const id = static_cast<int>(chain.Attribute(L"SignalId"));
            auto made = std::make_shared<Synthesizer::CProcessChain>();
            made->active.store(static_cast<bool>(chain.Attribute(L"Active")));
            if (!made->Read(chain)) {
                Report(L"a step of \"Synthesizer.xml\" holds letters where a number belongs");
                return false;
            }
            chains[id] = made;
        }
    } catch (_com_error const&) {
        Report(L"\"Synthesizer.xml\" holds letters where a number belongs");
        return false;
    }
    {
        std::lock_guard<std::mutex> guard(m_chainsLock);
        m_chains = std::move(chains);
    }
    m_active.store(active);
    m_modified.store(false);
    return true;
}

bool CSynthesizer::Save(CString const& path) {
    if (!m_modified.load())
        return true;
    CSynthesizerSea document;
    xmlnode root = document.Root();
    root[L"Active"] = m_active.load() ? 1 : 0;
    xmlnode signals = root[L"Signals"];
    signals = L"";
    signals.Delete(L"Chain");
    std::map<int, std::shared_ptr<Synthesizer::CProcessChain>> chains;
    {
        std::lock_guard<std::mutex> guard(m_chainsLock);
        chains = m_chains;
    }
    for (auto const& [id, chain] : chains) {
        xmlnode element = signals.Append(L"Chain");
        element.Attribute(L"SignalId") = id;
        chain->Write(element);
    }
    if (!document.write(path)) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"Synthesizer: \"%s\" could not be written.\n",
                      path.GetString());
        return false;
    }
    m_modified.store(false);
    return true;
}

void CSynthesizer::SyncChains() {
    CQtParamInstance params(nullptr);
    if (!params.Initialized())
        return;
    auto const& table = params.AppSignalProperty();
    std::lock_guard<std::mutex> guard(m_chainsLock);
    // Chains are shared: a window that still holds a dropped chain keeps it alive.
    for (auto it = m_chains.begin(); it != m_chains.end();)
        it = table.find(QIdx1(it->first)) == table.end() ? m_chains.erase(it) : std::next(it);
    for (auto const& [key, property] : table)
        if (m_chains.count(key.part[0]) == 0)
            m_chains.emplace(key.part[0], std::make_shared<Synthesizer::CProcessChain>());
}

Synthesizer::CProcessChain& CSynthesizer::Chain(int signal) {
    std::lock_guard<std::mutex> guard(m_chainsLock);
    auto& chain = m_chains[signal];
    if (!chain)
        chain = std::make_shared<Synthesizer::CProcessChain>();
    return *chain;
}

std::shared_ptr<Synthesizer::CProcessChain> CSynthesizer::ChainOf(int signal) const {
    std::lock_guard<std::mutex> guard(m_chainsLock);
    auto const found = m_chains.find(signal);
    return found != m_chains.end() ? found->second : nullptr;
}

std::vector<int> CSynthesizer::ChainIds() const {
    std::lock_guard<std::mutex> guard(m_chainsLock);
    std::vector<int> ids;
    for (auto const& entry : m_chains)
        ids.push_back(entry.first);
    return ids;
}

bool CSynthesizer::IsRunning() const {
    if (!m_active.load())
        return false;
    std::lock_guard<std::mutex> guard(m_chainsLock);
    for (auto const& entry : m_chains)
        if (entry.second->active.load())
            return true;
    return false;
}

void CSynthesizer::Process(CSignalBase& signal) {
    if (!m_haveStream || signal.id() != m_streamId) {
        SyncChains();
        m_streamId = signal.id();
        m_haveStream = true;
        m_offset = 0;
    }
    if (!IsRunning())
        return;
    std::map<int, std::shared_ptr<Synthesizer::CProcessChain>> chains;
    {
        std::lock_guard<std::mutex> guard(m_chainsLock);
        chains = m_chains;
    }
    for (auto const& [id, chain] : chains)
        if (chain->active.load())
            chain->Process(signal, id, m_offset);
    int const count = signal.description().X(0).count();
    m_offset += count > 0 ? static_cast<unsigned>(count) : 0u;
}
