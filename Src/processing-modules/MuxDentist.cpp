#include "processing-modules/MuxDentist.h"
#include "processing-modules/ChannelModuleWindows.h"

#include "processing-modules/ChannelModuleSupport.h"
#include "processing-modules/SignalWagons.h"

#include "Dunmere/QtParamInstance.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/SeaBase.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

IMPLEMENT_DYNCREATE(CMuxDentist, CProcModuleBase)

// ---- the block ----

unsigned Dentist::Round(float x) { return static_cast<unsigned>(x + 0.5f); }

void Dentist::ProcessBlock(float const* x, float* y, unsigned n, float s, unsigned teeth, int method, unsigned length,
                           std::vector<float>& tooth) {
    if (n == 0)
        return;
    if (length == 0 || method == none) {
        std::copy(x, x + n, y);
        return;
    }
    if (method == neighbour) {
        std::fill(y, y + n, 0.0f);
        for (unsigned i = 1; i <= length; ++i) {
            unsigned const a = Round(static_cast<float>(i) * s) % n;
            // y[k] += x[(k + a) mod n] + x[(k - a) mod n], in two contiguous pieces each.
            for (unsigned k = 0; k < n - a; ++k)
                y[k] += x[k + a];
            for (unsigned k = n - a; k < n; ++k)
                y[k] += x[k + a - n];
            for (unsigned k = 0; k < a; ++k)
                y[k] += x[k + n - a];
            for (unsigned k = a; k < n; ++k)
                y[k] += x[k - a];
        }
        // The weighted sum of the sample and its neighbours: (1 + h) x - h y.
        float const h = 0.5f / static_cast<float>(length);
        float const w1 = 1.0f + h;
        float const w2 = -h;
        for (unsigned k = 0; k < n; ++k)
            y[k] = w1 * x[k] + w2 * y[k];
        return;
    }
    if (method != average || teeth == 0)
        return;  // no such method: the output is not written
    std::copy(x, x + n, y);
    unsigned const m = static_cast<unsigned>(s) + 1;
    if (tooth.size() < m)
        tooth.resize(m + 1);
    std::fill(tooth.begin(), tooth.begin() + m, 0.0f);
    for (unsigned t = 0; t < teeth; ++t) {
        unsigned const p = std::min(Round(static_cast<float>(t) * s), n);
        unsigned const e = std::min(n - p, m);
        for (unsigned k = 0; k < e; ++k)
            tooth[k] += x[p + k];
        for (unsigned k = e; k < m; ++k)
            tooth[k] += x[k - e];
    }
    float const scale = 1.0f / static_cast<float>(teeth);
    for (unsigned k = 0; k < m; ++k)
        tooth[k] *= scale;
    unsigned q = 0;
    for (unsigned t = 0; t < teeth; ++t) {
        unsigned const b = std::min(Round(static_cast<float>(t + 1) * s), n);
        for (unsigned k = q; k < b && k - q < m; ++k)
            y[k] -= tooth[k - q];
        q = std::max(q, b);
    }
}

// ---- the dialog's state ----

CMuxDentistDialog::~CMuxDentistDialog() { tessil::ForgetChannelModuleDialog(this); }

void CMuxDentistDialog::Show() {
    if (m_shown) {
        tessil::ShowChannelModuleWindow(*this);
        return;
    }
    m_shown = true;
    m_rows.clear();
    CQtParamInstance names(nullptr);
    std::lock_guard<std::mutex> lock(m_module->m_lock);
    for (auto const& [key, entry] : m_module->m_entries) {
        if (entry.gear_orders.empty())
            continue;
        Row row;
        row.key = key;
        row.gears[-1] = L"---";
        for (auto const& [location, order] : entry.gear_orders) {
            wchar_t const* name = names.LocationName(location);
            row.gears[location] = name != nullptr ? name : L"";
        }
        auto const gear = row.gears.find(entry.gear);
        row.gearText = gear != row.gears.end() ? gear->second : CString(L"---");
        row.method = entry.method >= 0 && entry.method <= 2 ? entry.method : 0;
        row.length.Format(L"%u", entry.length);
        m_rows.insert(m_rows.begin(), row);
    }
    tessil::ShowChannelModuleWindow(*this);
}

void CMuxDentistDialog::OnApply() {
    CQtParamInstance names(nullptr);
    Dentist::Choices choices;
    for (Row const& row : m_rows) {
        Dentist::Choice& choice = choices[row.key];
        unsigned length = 0;
        if (swscanf(row.length.GetString(), L"%u", &length) == 1)
            choice.length = length;
        if (row.method >= 0)
            choice.method = row.method;
        int const id = names.LocationId(row.gearText);
        if (id != -1)
            choice.gear = id;
        else if (!names.Location().empty())
            choice.gear = -1;
    }
    // An apply sets the entries up again, changed or not.
    m_module->m_handover.Force(choices);
}

void CMuxDentistDialog::OnOK() {
    OnApply();
    OnCancel();
}

void CMuxDentistDialog::OnCancel() {
    m_shown = false;
    m_rows.clear();
}

// ---- the module ----

CMuxDentist::CMuxDentist() : CProcModuleBase(input_required | output_required), m_dialog(this) { own_dialog = true; }

CMuxDentist::~CMuxDentist() = default;

void CMuxDentist::Create(CString const& name, CModule* parent) {
    CProcModuleBase::Create(name, parent);
    m_dialog.SetDialogTitle(UserIfName());
}

void CMuxDentist::OnPopupDialog() { m_dialog.Show(); }

std::map<CMaskedClavis, Dentist::Entry> CMuxDentist::Entries() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_entries;
}

void CMuxDentist::Lookup(lookup::mode mode) {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea != nullptr) {
        CString key;
        key.Format(L"%s-Params", Name().GetString());
        std::lock_guard<std::mutex> lock(m_lock);
        if (mode == lookup::write)
            TakeChoices();
        if (mode == lookup::read || mode == lookup::readonly) {
            m_entries.clear();
            CResourceList list(sea, key);
            for (bool more = list.GotoHead(); more && list.IsValid(); more = list.GotoNext()) {
                CResourceEntry* line = list.GetCurrentLine();
                CMaskedClavis masked;
                masked.Read(*line);
                Dentist::Entry entry;
                entry.method = line->GetIntFb(4, 0);
                entry.length = static_cast<unsigned>(std::max(line->GetIntFb(5, 0), 0));
                entry.gear = line->GetIntFb(6, -1);
                entry.valid = line->GetBoolFb(7, false);
                entry.from_settings = true;
                m_entries.emplace(masked, std::move(entry));
            }
        } else if (mode == lookup::write && m_dataSeen.load()) {
            CResourceList list(sea, key);
            list.RemoveAll();
            for (auto const& [masked, entry] : m_entries) {
                if (entry.gear_orders.empty() && !entry.from_settings)
                    continue;
                CResourceEntry* line = list.AddLineTail();
                if (line == nullptr)
                    break;
                unsigned const next = masked.Write(*line);
                line->SetInt(entry.method, std::max(next, 4u));
                line->SetInt(static_cast<int>(entry.length), std::max(next, 4u) + 1);
                line->SetInt(entry.gear, std::max(next, 4u) + 2);
                line->SetBool(entry.valid, std::max(next, 4u) + 3);
            }
        }
    }
    CProcModuleBase::Lookup(mode);
}

bool CMuxDentist::Setup(Dentist::Entry& entry, CSignalieee32 const& signal) {
    entry.block_length = static_cast<unsigned>(signal.samples());
    entry.result_id = signal.id();
    entry.gear_orders.clear();
    CClavis const key(signal.clavis());
    for (auto [it, end] = param_instance.OrderSourceRange(key.Mode(), key.Channel(), key.Location()); it != end; ++it) {
        int const rotor = it->second.Ref;
        float const order =
            std::fabs(param_instance.BaseOrder(key.Mode(), rotor) *
                      param_instance.FrequencyRatioToGeneratingRotor(key.Mode(), key.Location(), rotor));
        if (order == 0.0f) {
            PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning, L"CMuxDentist::Setup %s\n",
                          L"Illegal Arguments");
            continue;
        }
        entry.gear_orders.emplace(rotor, order);
    }
    auto const gear = entry.gear_orders.find(entry.gear);
    entry.teeth_per_block =
        gear != entry.gear_orders.end() ? Dentist::Round(gear->second * entry.revolutions_per_block) : 0;
    if (entry.teeth_per_block == 0 || entry.revolutions_per_block == 0.0f || entry.block_length == 0)
        return false;
    if (entry.method == Dentist::neighbour &&
        (entry.length == 0 ||
         static_cast<float>(entry.length) * entry.revolutions_per_block >= static_cast<float>(entry.teeth_per_block)))
        return false;
    entry.samples_per_tooth = static_cast<float>(entry.block_length) / static_cast<float>(entry.teeth_per_block);
    entry.tooth.assign(static_cast<size_t>(entry.samples_per_tooth) + 2, 0.0f);
    entry.output = signal;
    entry.output.touch();
    return true;
}

void CMuxDentist::TakeChoices() {
    Dentist::Choices choices;
    if (!m_handover.TakeIfChanged(choices))
        return;
    for (auto const& [key, choice] : choices) {
        auto found = m_entries.find(key);
        if (found == m_entries.end())
            continue;
        Dentist::Entry& entry = found->second;
        entry.method = choice.method.value_or(entry.method);
        entry.length = choice.length.value_or(entry.length);
        entry.gear = choice.gear.value_or(entry.gear);
    }
    for (auto& [key, entry] : m_entries)
        entry.needs_setup = true;
}

void CMuxDentist::OnTrainData(CTrain const& train) {
    CTrain copy(train);
    std::unique_ptr<CSignalieee32> scratch;
    CSignalieee32 const* signal = FindWagonObject(train, scratch);
    CResampInfo const* resampling = FindWagonObject(train, m_resampBuffer);
    std::unique_lock<std::mutex> lock(m_lock);
    TakeChoices();
    if (mode_changed)
        for (auto& [key, entry] : m_entries)
            entry.needs_setup = true;
    if (signal != nullptr) {
        m_dataSeen.store(true);
        CMaskedClavis const key(CClavis(signal->clavis()), CMaskedClavis::Mask(kKeyMask));
        Dentist::Entry& entry = m_entries[key];
        if (signal->id() != entry.result_id || entry.needs_setup) {
            if (resampling != nullptr)
                entry.revolutions_per_block = resampling->RevPerBlock();
            entry.output.clavis() = signal->clavis();
            entry.valid = signal->description().YDims() < 2 && Setup(entry, *signal);
            entry.needs_setup = false;
        }
        if (measure_started)
            entry.output = *signal;
        if (entry.valid && entry.revolutions_per_block != 0.0f && entry.gear != -1 &&
            entry.output.samples() == signal->samples()) {
            copy.replace(entry.output);
            Dentist::ProcessBlock(signal->begin(), entry.output.begin(), entry.block_length, entry.samples_per_tooth,
                                  entry.teeth_per_block, entry.method, entry.length, entry.tooth);
        }
    }
    SendOutputData(copy);
}
