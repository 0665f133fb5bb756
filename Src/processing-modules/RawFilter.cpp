#include "processing-modules/RawFilter.h"

#include "processing-modules/CVFilterModule.h"

#include "Runcible/SystemControlState.h"

#include "Bellcove/PrWin.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CRawFilter, CProcModuleBase)
IMPLEMENT_DYNCREATE(CCVFilterModule, CSpecialModeClient)

// ---- the pulse stepper ----

bool CPulseStepper::AddList(CDzPulsListe const* list) {
    for (int slot = 0; slot < kSlots; ++slot)
        if (m_list[slot] == nullptr) {
            m_list[slot] = list;
            m_position[slot] = 0;
            m_index[slot] = 0;
            return true;
        }
    return false;
}

void CPulseStepper::Forget() {
    for (int slot = 0; slot < kSlots; ++slot) {
        m_position[slot] = 0;
        m_index[slot] = 0;
        m_list[slot] = nullptr;
    }
}

void CPulseStepper::Start() {
    m_next = 0;
    m_speeds.clear();
    unsigned defined = 0;
    for (int slot = 0; slot < kSlots; ++slot)
        if (m_list[slot] != nullptr) {
            m_speeds.def(defined, m_list[slot]->SignalId());
            m_speeds[defined] = 0.0f;
            ++defined;
        }
}

int CPulseStepper::Next() {
    if (m_next < 0) {
        m_next = 0;
        return m_length;
    }
    int const result = m_next;
    auto live = [&](int slot) {
        return m_list[slot] != nullptr && m_index[slot] < static_cast<int>(m_list[slot]->size());
    };
    auto interval = [&](int slot) {
        return std::max(1, static_cast<int>(m_list[slot]->entries()[static_cast<size_t>(m_index[slot])].NrSamples()));
    };
    for (int slot = 0; slot < kSlots; ++slot)
        if (live(slot)) {
            int const index = m_speeds.id2idx(m_list[slot]->SignalId());
            if (index >= 0)
                m_speeds[static_cast<unsigned>(index)] = m_list[slot]->PulsSpeed(static_cast<unsigned>(m_index[slot]));
        }
    int m = m_length;
    for (int slot = 0; slot < kSlots; ++slot)
        if (live(slot))
            m = std::min(m, m_position[slot] + interval(slot));
    m_next = m;
    if (m_next != m_length) {
        for (int slot = 0; slot < kSlots; ++slot)
            if (live(slot) && m_position[slot] + interval(slot) == m_next) {
                ++m_index[slot];
                m_position[slot] = m_next;
            }
    } else {
        for (int slot = 0; slot < kSlots; ++slot) {
            m_position[slot] = 0;
            m_index[slot] = 0;
            m_list[slot] = nullptr;
        }
        m_next = -1;
    }
    return result;
}

// ---- the raw filter module ----

CRawFilter::CRawFilter() : CProcModuleBase(input_required | output_required) {
    own_dialog = true;
    CFilterHub::Instance().AttachRawFilter(this);
}

// A refused second module leaves the attached one in place.
CRawFilter::~CRawFilter() {
    CFilterHub& hub = CFilterHub::Instance();
    auto lock = hub.Lock();
    if (hub.RawFilter() == this)
        hub.AttachRawFilter(nullptr);
}

void CRawFilter::Create(CString const& name, CModule* parent) {
    CProcModuleBase::Create(name, parent);
    scs_client.Register(CCandidateMachine::CandidateMachine());
    CFilterHub::Instance().Setup();
}

void CRawFilter::OnPopupDialog() { PopupEditor(); }

int CRawFilter::BuildContextMenu(CMenu* menu) { return CFilterModuleBase::BuildContextMenu(menu); }

void CRawFilter::ProcessContextMenu(int entry) { CFilterModuleBase::ProcessContextMenu(entry); }

bool CRawFilter::ActiveChannel(CFilterHub::signals_t::iterator signal, Filter::groups_t::iterator group) const {
    if (!CFilterModuleBase::ActiveChannel(signal, group))
        return false;
    return !(CFilterHub::Instance().HasCVFilter() && signal->second.control);
}

float CRawFilter::SourceSpeed(int id) const {
    // The editor reads the speeds on the main thread while trains are filtered.
    auto lock = CFilterHub::Instance().Lock();
    int const index = m_currentSpeeds.id2idx(id);
    return index < 0 ? 0.0f : m_currentSpeeds[static_cast<unsigned>(index)];
}

void CRawFilter::CollectSynchFilters() {
    CFilterHub& hub = CFilterHub::Instance();
    Filter::filters_t& filters = hub.Collection().Filters();
    for (auto& [id, signal] : hub.Signals()) {
        if (signal.group == -1)
            continue;
        if (!signal.synch.empty()) {
            signal.synch.clear();
            signal.changed = true;
        }
        auto const group = hub.Collection().FilterGroups().find(signal.group);
        if (group == hub.Collection().FilterGroups().end())
            continue;
        for (auto const& [key, member] : group->second.filterset()) {
            auto const filter = filters.find(member.id);
            if (filter == filters.end() || !member.on || filter->second->ordersource_id() == -1)
                continue;
            signal.synch.insert(member.id);
            signal.changed = true;
        }
    }
}

void CRawFilter::ResolveOrderSources() {
    CFilterHub& hub = CFilterHub::Instance();
    m_orderSources.clear();
    for (auto& [id, filter] : hub.Collection().Filters()) {
        if (!filter->synch())
            continue;
        int const source = hub.ParamInstance().ApplicationSignalId(filter->ordersource());
        filter->ordersource_id(source);
        if (source != -1)
            m_orderSources.insert(source);
    }
}

void CRawFilter::CollectPulseLists(CTrain const& train) {
    size_t used = 0;
    CTrain::SWagon const* cursor = train.begin();
    for (CTrain::SWagon const* wagon = train.find_id(MarshalingYard::ID<CDzPulsListe>::id(), cursor);
         wagon != train.end() && used < CPulseStepper::kSlots;
         wagon = train.find_id(MarshalingYard::ID<CDzPulsListe>::id(), cursor)) {
        if (used >= m_pulseBuffers.size())
            m_pulseBuffers.push_back(std::make_unique<CDzPulsListe>());
        CDzPulsListe* list = nullptr;
        if (wagon->object != nullptr) {
            list = dynamic_cast<CDzPulsListe*>(wagon->object);
        } else if (wagon->data != nullptr) {
            list = m_pulseBuffers[used].get();
            list->read(static_cast<void const*>(wagon->data));
        }
        if (list == nullptr || !m_orderSources.count(list->SignalId()))
            continue;
        if (m_stepper.AddList(list))
            ++used;
    }
}

bool CRawFilter::TrackOrders() {
    CFilterHub& hub = CFilterHub::Instance();
    bool updated = false;
    for (auto& [id, signal] : hub.Signals())
        for (int filterId : signal.synch) {
            auto const found = hub.Collection().Filters().find(filterId);
            if (found == hub.Collection().Filters().end())
                continue;
            Filter::CFilter& filter = *found->second;
            if (!filter.synch())
                continue;
            float const speed = SourceSpeed(filter.ordersource_id());
            std::vector<float>& frequencies = filter.frequencies();
            std::vector<float> const& orders = filter.orders();
            if (frequencies.size() < orders.size())
                frequencies.resize(orders.size());
            for (size_t i = 0; i < orders.size(); ++i)
                frequencies[i] = speed * orders[i];
            filter.adiabatic(true);
            updated = true;
        }
    return updated;
}

void CRawFilter::OnTrainData(CTrain const& train) {
    CFilterHub& hub = CFilterHub::Instance();
    bool const inserting = CandidateInserting();
    prepared const ready = PrepareTrain(train, inserting);
    if (ready.inserted)
        m_stepper.Forget();
    if (ready.signal == nullptr) {
        SendOutputData(train);
        return;
    }
    if (ready.relayout) {
        m_stepper.SetLength(m_samples);
        PostNotice(CFilterHub::reason_layout_changed, false);
    }
    auto lock = hub.Lock();
    if (hub.TakeRebuildFlag()) {
        CollectSynchFilters();
        ResolveOrderSources();
        hub.RebuildUsage();
    }
    CollectPulseLists(train);
    bool recalc = TrackOrders() || ready.relayout;
    recalc = hub.PropagateChanges() || recalc;
    if (recalc) {
        Filter::calc_result_t const result = hub.Recalculate();
        if (result == Filter::calc_ok) {
            m_errorReports = 0;
        } else {
            if (m_errorReports == 0)
                PrWin::Output(PrWin::CatInternal, PrWin::StyleLine,
                              L"CRawFilter::OnTrainData: Something is wrong with filter parameters. Probably the "
                              L"frequency boundaries are reached.\n");
            ++m_errorReports;
        }
    }
    CTrain out(train);
    CTypedSignal<uint32_t> const& input = *ready.signal;
    unsigned const channels = std::min(static_cast<unsigned>(m_channels), input.description().YDims());
    m_stepper.Start();
    int position = 0;
    while (position < m_samples) {
        int const boundary = m_stepper.Next();
        if (boundary == 0)
            continue;
        m_currentSpeeds = m_stepper.Speeds();
        for (unsigned channel = 0; channel < channels; ++channel)
            FilterChannel(input, channel, static_cast<unsigned>(position), static_cast<unsigned>(boundary));
        position = boundary;
    }
    // The lists belong to this train; a train without samples never reached the last boundary.
    m_stepper.Forget();
    out.replace(m_output);
    lock.unlock();
    if (!out.empty())
        SendOutputData(out);
}

// ---- the control-value filter module ----

CCVFilterModule::CCVFilterModule() { CFilterHub::Instance().AttachCVFilter(this); }

// A refused second module leaves the attached one in place.
CCVFilterModule::~CCVFilterModule() {
    CFilterHub& hub = CFilterHub::Instance();
    auto lock = hub.Lock();
    if (hub.CVFilter() == this)
        hub.AttachCVFilter(nullptr);
}

void CCVFilterModule::ProcessTrain(CTrain const& train, bool inserted) {
    prepared const ready = PrepareTrain(train, inserted);
    if (ready.relayout)
        CFilterHub::Instance().Recalculate();
}

CTypedSignal<uint32_t> const& CCVFilterModule::ProcessSignal(CTypedSignal<uint32_t> const& input) {
    auto lock = CFilterHub::Instance().Lock();
    unsigned const channels = std::min(static_cast<unsigned>(m_channels), input.description().YDims());
    unsigned const samples =
        std::min(static_cast<unsigned>(std::max(m_samples, 0)), input.samples() / std::max(channels, 1u));
    if (m_output.samples() < input.samples())
        m_output.reshape(input, CSignalBase::all_channels);
    for (unsigned channel = 0; channel < channels; ++channel)
        FilterChannel(input, channel, 0, samples);
    return m_output;
}

bool CCVFilterModule::ActiveChannel(CFilterHub::signals_t::iterator signal, Filter::groups_t::iterator group) const {
    return CFilterModuleBase::ActiveChannel(signal, group) && signal->second.control && signal->second.synch.empty();
}

void CCVFilterModule::OnPopupDialog() { PopupEditor(); }

int CCVFilterModule::BuildContextMenu(CMenu* menu) { return CFilterModuleBase::BuildContextMenu(menu); }

void CCVFilterModule::ProcessContextMenu(int entry) { CFilterModuleBase::ProcessContextMenu(entry); }
