#include "processing-modules/RectifyMuxChannels.h"
#include "processing-modules/AddMuxChannels.h"
#include "processing-modules/ChannelModuleWindows.h"

#include "processing-modules/SignalWagons.h"

#include "module-framework/CommandNames.h"
#include "module-framework/TrainWires.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/SeaBase.h"

#include "numeric/RecursiveFilters.h"
#include "numeric/SampleConversion.h"
#include "numeric/VectorOps.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNCREATE(CRectifyMuxChannels, CRailwayStation)

// ---- the dialog's state ----

CRectifyMuxChannelsDialog::~CRectifyMuxChannelsDialog() { tessil::ForgetChannelModuleDialog(this); }

void CRectifyMuxChannelsDialog::Show() {
    if (!m_shown) {
        m_shown = true;
        m_table = m_module->Table();
        FillRows();
    }
    tessil::ShowChannelModuleWindow(*this);
}

void CRectifyMuxChannelsDialog::FillRows() {
    m_rows.clear();
    CDescription const description = m_module->LastDescription();
    CQtParamInstance names(nullptr);
    for (auto const& [id, entry] : m_table) {
        if (!AddMuxAnalogChannel(description, id) || m_rows.size() >= kMaxRows)
            continue;
        Row row;
        row.id = id;
        wchar_t const* name = names.ApplicationSignalName(id);
        row.name = name != nullptr ? name : L"";
        row.rectify = entry.rectify ? 1 : 0;
        row.removeDc = entry.rectify ? (entry.removeDc ? 1 : 0) : 2;
        row.peakHold = entry.rectify ? (entry.peakHold ? 1 : 0) : 2;
        row.clipPeak = entry.clipPeak;
        row.clipCenter = entry.clipCenter;
        m_rows.push_back(row);
    }
}

void CRectifyMuxChannelsDialog::OnCheck(unsigned rowIndex, unsigned column) {
    if (rowIndex >= m_rows.size())
        return;
    Row& row = m_rows[rowIndex];
    SRectification& entry = m_table[row.id];
    if (column == 0) {
        entry.rectify = !entry.rectify;
        row.rectify = entry.rectify ? 1 : 0;
        row.removeDc = entry.rectify ? (entry.removeDc ? 1 : 0) : 2;
        row.peakHold = entry.rectify ? (entry.peakHold ? 1 : 0) : 2;
    } else if ((column == 1 || column == 2) && entry.rectify) {
        bool& flag = column == 1 ? entry.removeDc : entry.peakHold;
        flag = !flag;
        (column == 1 ? row.removeDc : row.peakHold) = flag ? 1 : 0;
    }
}

void CRectifyMuxChannelsDialog::OnApply() {
    if (m_table.empty())
        return;
    m_module->SetTable(m_table);
}

void CRectifyMuxChannelsDialog::OnOK() {
    OnApply();
    m_shown = false;
}

// ---- the module ----

CRectifyMuxChannels::CRectifyMuxChannels() : CRailwayStation(false, {}), m_dialog(this), m_params(nullptr) {
    SetupInput([this](CTrain const& train) { OnTrain(train); }, L"Input", true);
    SetupOutput(L"Output", true);
}

CRectifyMuxChannels::~CRectifyMuxChannels() = default;

void CRectifyMuxChannels::Create(CString const& name, CModule* parent) {
    CRailwayStation::Create(name, parent);
    m_dialog.SetDialogTitle(UserIfName());
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->AddClient(mcInsertCandidate, this, AsCommandHandler(&CRectifyMuxChannels::OnInsertCandidate),
                              UserIfName(), nullptr);
}

long CRectifyMuxChannels::OnInsertCandidate(unsigned long, void const*, wchar_t const*, void const*) {
    Lookup(lookup::readonly);
    return 0;
}

void CRectifyMuxChannels::Lookup(lookup::mode mode) {
    CRailwayStation::Lookup(mode);
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr || m_params.ApplicationSignal().empty())
        return;
    std::lock_guard<std::mutex> lock(m_lock);
    CResourceList list(sea, Name());
    if (mode == lookup::write) {
        list.RemoveAll();
        for (auto const& [id, entry] : m_table) {
            CResourceEntry* line = list.AddLineTail();
            if (line == nullptr)
                return;
            line->SetInt(id, 0);
            line->SetBool(entry.rectify, 1);
            line->SetBool(entry.removeDc, 2);
            line->SetBool(entry.peakHold, 3);
            line->SetFloat(entry.clipPeak, 4);
            line->SetFloat(entry.clipCenter, 5);
        }
        return;
    }
    for (bool more = list.GotoHead(); more && list.IsValid(); more = list.GotoNext()) {
        CResourceEntry* line = list.GetCurrentLine();
        int const id = line->GetIntFb(0, -1);
        if (!m_params.IsValidApplicationSignal(id) || m_table.count(id) != 0)
            continue;
        SRectification entry;
        entry.rectify = line->GetBoolFb(1, false);
        entry.removeDc = line->GetBoolFb(2, false);
        entry.peakHold = line->GetBoolFb(3, false);
        entry.clipPeak = line->GetFloatFb(4, 0.0f);
        entry.clipCenter = line->GetFloatFb(5, 0.0f);
        m_table.emplace(id, entry);
    }
}

void CRectifyMuxChannels::OnPopupDialog() { m_dialog.Show(); }

void CRectifyMuxChannels::SetTable(std::map<int, SRectification> const& table) {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_table = table;
    }
    SaveTable();
}

void CRectifyMuxChannels::SaveTable() {
    Lookup(lookup::write);
    std::lock_guard<std::mutex> lock(m_lock);
    m_needsSetup = true;
}

std::map<int, SRectification> CRectifyMuxChannels::Table() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_table;
}

CDescription CRectifyMuxChannels::LastDescription() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_lastDescription;
}

bool CRectifyMuxChannels::PassThrough() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_passThrough;
}

void CRectifyMuxChannels::AdoptInputChannels(CTypedSignal<uint32_t> const& input) {
    CDescription const& description = input.description();
    m_channels = description.YDims();
    std::map<int, SRectification> table;
    for (unsigned i = 0; i < m_channels; ++i) {
        int const id = description.Y(i).AppSigId();
        auto const found = m_table.find(id);
        if (found != m_table.end()) {
            table.emplace(id, found->second);
            m_table.erase(found);
        } else {
            table.emplace(id, SRectification{});
        }
    }
    for (auto const& [id, entry] : m_table)
        if (m_params.IsValidApplicationSignal(id))
            table.emplace(id, entry);
    m_table.swap(table);
    m_lastSignalId = input.id();
    m_lastDescription = description;
    m_needsSetup = true;
}

void CRectifyMuxChannels::PrepareOutput(CTypedSignal<uint32_t> const& input) {
    m_dcState.fill(0.0f);
    m_peakState.fill(0.0f);
    CDescription const& description = input.description();
    m_length = static_cast<unsigned>(description.X(0).count());
    m_sampleInterval = description.X(0).delta();
    m_decay = std::exp(-m_sampleInterval / 0.02f);
    m_passThrough = true;
    for (unsigned i = 0; i < description.YDims(); ++i) {
        auto const found = m_table.find(description.Y(i).AppSigId());
        if (found != m_table.end() && !found->second.Neutral()) {
            m_passThrough = false;
            break;
        }
    }
    m_result = CTypedSignal<uint32_t>(description);
    m_result.reshape_array();
    // Channels that no rule writes read 0.
    std::fill(m_result.begin(), m_result.begin() + m_result.samples(), 0u);
    m_result.touch();
    m_needsSetup = false;
}

void CRectifyMuxChannels::RectifyChannels(CTypedSignal<uint32_t> const& input) {
    unsigned const stride = m_channels;
    // Channels beyond the held states are not processed.
    size_t const available = stride > 0 ? std::min<size_t>(input.samples(), m_result.samples()) / stride : 0;
    unsigned const count = static_cast<unsigned>(std::min<size_t>(m_length, available));
    auto const* in = reinterpret_cast<float const*>(input.begin());
    auto* out = reinterpret_cast<float*>(m_result.begin());
    for (auto const& [id, entry] : m_table) {
        int const channel = input.FindAppSigId(id, 0);
        if (channel < 0 || static_cast<unsigned>(channel) >= stride || static_cast<unsigned>(channel) >= kMaxChannels)
            continue;
        unsigned const i = static_cast<unsigned>(channel);
        if (entry.Neutral()) {
            DVL::Interleave(out + i, stride, in + i, stride, count);
            continue;
        }
        if (!entry.rectify)
            continue;
        if (entry.peakHold)
            DVL::ExpPeakHold(out + i, stride, in + i, stride, count, m_peakState[i], m_decay);
        else
            DVL::VectorAbsVal(out + i, stride, in + i, stride, count);
        if (entry.removeDc)
            DVL::DcRemoval(out + i, stride, out + i, stride, count, m_dcState[i], m_sampleInterval);
    }
}

void CRectifyMuxChannels::OnTrain(CTrain const& train) {
    std::unique_ptr<CTypedSignal<uint32_t>> scratch;
    CTypedSignal<uint32_t> const* input = FindWagonObject(train, scratch);
    CtOutputWire* output = OutWire(0);
    if (input == nullptr) {
        if (output != nullptr)
            output->SendData(train);
        return;
    }
    std::unique_lock<std::mutex> lock(m_lock);
    if (input->id() != m_lastSignalId)
        AdoptInputChannels(*input);
    if (m_needsSetup)
        PrepareOutput(*input);
    if (m_passThrough) {
        lock.unlock();
        if (output != nullptr)
            output->SendData(train);
        return;
    }
    CTrain copy(train);
    RectifyChannels(*input);
    copy.replace(m_result);
    // Only this train path changes the result.
    lock.unlock();
    if (output != nullptr)
        output->SendData(copy);
}
