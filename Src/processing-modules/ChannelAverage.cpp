#include "processing-modules/ChannelAverage.h"
#include "processing-modules/ChannelModuleWindows.h"

#include "processing-modules/ChannelModuleSupport.h"
#include "processing-modules/SignalWagons.h"

#include <cfloat>

IMPLEMENT_DYNCREATE(CChannelAverage, CProcModuleBase)

// ---- the dialog's state ----

CChannelAverDlg::~CChannelAverDlg() { tessil::ForgetChannelModuleDialog(this); }

void CChannelAverDlg::Show() {
    if (!m_shown) {
        m_shown = true;
        values = m_module->Settings();
    }
    tessil::ShowChannelModuleWindow(*this);
}

void CChannelAverDlg::OnApply() { m_module->OnDialogNotify(); }

void CChannelAverDlg::OnOK() {
    OnApply();
    m_shown = false;
}

// ---- the module ----

CChannelAverage::CChannelAverage() : CProcModuleBase(input_required | output_required), m_dialog(this) {
    own_dialog = true;
}

CChannelAverage::~CChannelAverage() = default;

void CChannelAverage::Create(CString const& name, CModule* parent) {
    CProcModuleBase::Create(name, parent);
    m_dialog.SetDialogTitle(UserIfName());
}

ChannelAverageSettings CChannelAverage::Settings() const { return m_settings.Get(); }

void CChannelAverage::Lookup(lookup::mode mode) {
    CProcModuleBase::Lookup(mode);
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    {
        ChannelAverageSettings s = m_settings.Get();
        CString key;
        key.Format(L"%s-Params", Name().GetString());
        int processing = s.processing - 1;
        sea->LookupInt(mode, key, s.square, 0);
        sea->LookupInt(mode, key, processing, 1);
        sea->LookupInt(mode, key, s.root, 2);
        sea->LookupInt(mode, key, s.output_channel, 3);
        sea->LookupInt(mode, key, s.output_signal, 4);
        // A processing out of range passes the data through.
        s.processing = processing >= 0 && processing <= 3 ? processing + 1 : ChannelAverageSettings::none;
        m_settings.Force(s);
    }
    if (mode != lookup::write)
        m_dialog.values = Settings();
}

void CChannelAverage::OnPopupDialog() { m_dialog.Show(); }

void CChannelAverage::OnDialogNotify() {
    m_settings.Store(m_dialog.values);
    Lookup(lookup::write);
}

void CChannelAverage::Reset(Accumulator& accumulator) const {
    float const value = m_live.processing == ChannelAverageSettings::maximum   ? -FLT_MAX
                        : m_live.processing == ChannelAverageSettings::minimum ? FLT_MAX
                                                                               : 0.0f;
    accumulator.signal = value;
}

void CChannelAverage::Accumulate(Accumulator& accumulator, CClavis const& key, CSignalieee32 const& input) {
    accumulator.cycle[key] = true;
    CSignalieee32 const* source = &input;
    if (m_squaring) {
        m_squared = input;
        m_squared.Square();
        source = &m_squared;
    }
    if (source->samples() != accumulator.signal.samples())
        return;  // a block of another size does not fit the group
    switch (m_live.processing) {
    case ChannelAverageSettings::maximum: accumulator.signal.Maximize(*source); break;
    case ChannelAverageSettings::minimum: accumulator.signal.Minimize(*source); break;
    default: accumulator.signal += *source; break;
    }
}

void CChannelAverage::FinishIfComplete(Accumulator& accumulator, CTrain const& train) {
    for (auto const& [key, contributed] : accumulator.cycle)
        if (!contributed)
            return;
    accumulator.first_cycle = false;
    if (m_live.processing == ChannelAverageSettings::mean && accumulator.count > 0)
        accumulator.signal /= static_cast<float>(accumulator.count);
    if (m_live.root == 1)
        accumulator.signal.SquareRoot();
    CTrain copy(train);
    copy.uncouple_id(MarshalingYard::ID<CSignalieee32>::id());
    copy.couple(accumulator.signal);
    SendOutputData(copy);
    Reset(accumulator);
    for (auto& [key, contributed] : accumulator.cycle)
        contributed = false;
}

void CChannelAverage::OnTrainData(CTrain const& train) {
    std::unique_ptr<CSignalieee32> scratch;
    CSignalieee32 const* input = FindWagonObject(train, scratch);
    if (m_settings.TakeIfChanged(m_next))
        m_resetPending = true;
    m_resetPending = m_resetPending || mode_changed;
    if (m_resetPending && input != nullptr) {
        m_groups.clear();
        m_live = m_next;
        m_squaring = m_live.square != 0;
        m_resetPending = false;
    }
    if (m_live.processing == ChannelAverageSettings::none || input == nullptr || input->description().YDims() != 1) {
        SendOutputData(train);
        return;
    }
    CClavis const key(input->clavis());
    CClavis group(key);
    group.Sensor(-1);
    Accumulator& accumulator = m_groups[group];
    // The input stays in its group; its train goes on only as the carrier of a finished cycle.
    if (accumulator.cycle.find(key) == accumulator.cycle.end()) {
        accumulator.cycle[key] = true;
        ++accumulator.count;
        if (accumulator.count == 1) {
            accumulator.signal = *input;
            accumulator.signal.touch();
            CMeasuringUnit& unit = accumulator.signal.description().Y(0).unit();
            if (m_live.square == 1)
                unit.power(2);
            if (m_live.root == 1)
                unit.root(2);
            CClavis output(key);
            output.Channel(m_live.output_channel != -1 ? m_live.output_channel : key.Channel());
            output.Sensor(m_live.output_signal);
            accumulator.signal.clavis() = output.Base();
            accumulator.signal.description().Y(0).AppSigId(m_live.output_signal);
            Reset(accumulator);
        }
        Accumulate(accumulator, key, *input);
    } else {
        accumulator.signal.set_point() = input->set_point();
        if (accumulator.cycle[key] && accumulator.first_cycle)
            FinishIfComplete(accumulator, train);
        Accumulate(accumulator, key, *input);
        FinishIfComplete(accumulator, train);
    }
}
