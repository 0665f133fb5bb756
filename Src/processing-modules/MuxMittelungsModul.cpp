#include "processing-modules/MuxMittelungsModul.h"

#include "processing-modules/ChannelModuleSupport.h"
#include "processing-modules/ChannelModuleWindows.h"
#include "processing-modules/SignalWagons.h"
#include "processing-modules/TessilStrings.h"

#include "module-framework/TrainWires.h"

#include "Sibrant/DzPLExpAverFacGenerator.h"

IMPLEMENT_DYNCREATE(CMuxMittelungsModul, CProcModuleBase)

namespace {

constexpr unsigned kMittelungsDiffOutput = 1;
constexpr int kMittelungsSyncInstrument = 2600;

}  // namespace

// ---- the dialog's state ----

void CMuxMittelungsDialog::TakeFromModule() { values = m_module->Settings(); }

CMuxMittelungsDialog::~CMuxMittelungsDialog() { tessil::ForgetChannelModuleDialog(this); }

void CMuxMittelungsDialog::Show() {
    m_shown = true;
    tessil::ShowChannelModuleWindow(*this);
}

bool CMuxMittelungsDialog::SyncBoxShown() const { return m_module->AllInstrument2600(); }

bool CMuxMittelungsDialog::DiffFieldsShown() const { return m_module->DiffConnected(); }

std::vector<CString> CMuxMittelungsDialog::SourceLines() const {
    std::vector<CString> lines;
    std::lock_guard<std::mutex> lock(m_module->m_sourcesLock);
    for (auto const& [key, source] : m_module->m_sources) {
        // The mark of a source passed through unaveraged ends the line with ids as well.
        CString line = tessil::ReceivedSourceLine(source.count, key, true, L"");
        if (source.passed_through)
            line += L"  \u00b6";
        lines.push_back(line);
    }
    return lines;
}

void CMuxMittelungsDialog::OnApply() {
    // The sync box counts as well: it is handed over with the other values.
    m_module->m_handover.Set(values);
}

void CMuxMittelungsDialog::OnOK() {
    OnApply();
    m_shown = false;
}

void CMuxMittelungsDialog::OnCancel() { m_shown = false; }

// ---- the module ----

CMuxMittelungsModul::CMuxMittelungsModul() : CProcModuleBase(input_required | output_required), m_dialog(this) {
    own_dialog = true;
    SetupOutput(L"DiffOutput", false);
}

CMuxMittelungsModul::~CMuxMittelungsModul() = default;

void CMuxMittelungsModul::Create(CString const& name, CModule* parent) {
    CProcModuleBase::Create(name, parent);
    m_dialog.SetDialogTitle(TessilFormatString(tessil_text::ParameterTitle, UserIfName()));
    m_dialog.TakeFromModule();
}

MittelungsSettings CMuxMittelungsModul::Settings() const {
    std::lock_guard<std::mutex> lock(m_settingsLock);
    return m_settings;
}

void CMuxMittelungsModul::Lookup(lookup::mode mode) {
    CProcModuleBase::Lookup(mode);
    std::lock_guard<std::mutex> lock(m_settingsLock);
    if (mode == lookup::write)
        m_handover.TakeIfChanged(m_settings);
    CResourceSea* applicationSea = CSeaBase::ApplicationSea();
    if (applicationSea == nullptr)
        return;
    CString key;
    key.Format(L"%s-Mittelung", Name().GetString());
    applicationSea->LookupInt(mode, key, m_settings.time_constant, 0);
    applicationSea->LookupInt(mode, key, m_settings.suppress, 1);
    applicationSea->LookupInt(mode, key, m_settings.ignore, 2);
    applicationSea->LookupBool(mode, key, m_settings.sync_only, 3);
    applicationSea->LookupInt(mode, key, m_settings.diff_suppress, 4);
    if (mode != lookup::write)
        m_handover.Store(m_settings);
}

void CMuxMittelungsModul::OnPopupDialog() {
    m_diffConnected.store(OutputExists(kMittelungsDiffOutput), std::memory_order_release);
    m_dialog.Show();
}

void CMuxMittelungsModul::ReadTables(int) { m_all2600.store(true, std::memory_order_release); }

void CMuxMittelungsModul::Restart() {
    for (auto& [key, source] : m_sources)
        source.count = 0;
    m_all2600.store(true, std::memory_order_release);
}

void CMuxMittelungsModul::SendDiff(CTrain const& train) {
    if (CtOutputWire* wire = OutWire(kMittelungsDiffOutput))
        wire->SendData(train);
}

void CMuxMittelungsModul::OnTrainData(CTrain const& train) {
    std::unique_ptr<CSignalieee32> scratch;
    CSignalieee32 const* block = FindWagonObject(train, scratch);
    bool const connected = OutputExists(kMittelungsDiffOutput);
    m_diffConnected.store(connected, std::memory_order_release);
    std::unique_lock<std::mutex> sourcesLock(m_sourcesLock);
    if (measure_started)
        Restart();
    MittelungsSettings settings;
    {
        std::lock_guard<std::mutex> lock(m_settingsLock);
        if (m_handover.TakeIfChanged(m_settings))
            Restart();
        settings = m_settings;
    }
    if (block == nullptr || block->parametric()) {
        sourcesLock.unlock();
        SendOutputData(train);
        if (connected)
            SendDiff(train);
        return;
    }
    CTrain t1(train);
    CTrain t2(train);
    auto withholdDiff = [&] {
        t2.uncouple_id(MarshalingYard::ID<CSignalieee32>::id());
        if (!t2.empty())
            SendDiff(t2);
    };
    CClavis key(block->clavis());
    key.Mode(-1);
    auto found = m_sources.find(key);
    if (found == m_sources.end()) {
        found = m_sources.emplace(key, Source{}).first;
        found->second.average = *block;
        found->second.difference = *block;
    }
    Source& source = found->second;
    if (source.count == 0 || block->id() != source.result_id) {
        source.count = 0;
        source.result_id = block->id();
        source.instrument = key.Instrument();
        source.channel = key.Channel();
        source.sync_channel = param_instance.ChannelIsSync(source.channel);
        if (source.instrument != kMittelungsSyncInstrument)
            m_all2600.store(false, std::memory_order_release);
    }
    unsigned const n = ++source.count;
    source.passed_through = m_all2600.load(std::memory_order_acquire) && settings.sync_only && !source.sync_channel;
    if (source.passed_through) {
        sourcesLock.unlock();
        SendOutputData(t1);
        if (connected)
            SendDiff(t2);
        return;
    }
    int const ignore = settings.ignore;
    if (static_cast<int>(n) <= ignore) {
        sourcesLock.unlock();
        WithholdSignal(t1, *this);
        return;
    }
    bool diffFinished = false;
    if (connected && static_cast<int>(n) <= settings.diff_suppress) {
        withholdDiff();
        diffFinished = true;
    }
    long const m = static_cast<long>(n) - ignore;
    // A block of another size than the average starts the average again.
    if (m != 1 && block->id() == source.average.id() && block->samples() == source.average.samples()) {
        float const f = CExpAverFacGenerator(m, settings.time_constant).CurrentFactor();
        source.average.WeightedSum(*block, f, 1.0f - f);
        source.difference = source.average;
        if (settings.time_constant != 0)
            source.difference -= *block;
        source.difference.Square();
        source.difference.SquareRoot();
    } else {
        source.average = *block;
        source.difference = *block;
    }
    if (m > settings.suppress) {
        source.average.set_point() = block->set_point();
        source.difference.set_point() = block->set_point();
        t1.replace(source.average);
        t2.replace(source.difference);
        SendOutputData(t1);
        if (connected && !diffFinished)
            SendDiff(t2);
        return;
    }
    sourcesLock.unlock();
    WithholdSignal(t1, *this);
    if (connected && !diffFinished)
        withholdDiff();
}
