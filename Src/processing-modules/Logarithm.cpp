/*
 * Converts float signals into dB levels wherever the table entry for their quantity is active, and
 * sends other trains on unchanged. The worker adds and updates entries in OnTrainData; a scheduled
 * message then brings them into the dialog's table, and OnApply sends the check marks back through
 * Distribute. Create loads the active flags from the application sea, and a file save or shutdown
 * writes them if the dialog applied something. One mutex guards the live table; it is not
 * recursive, so code that holds it must not call Distribute.
 */
#include "processing-modules/Logarithm.h"
#include "processing-modules/ChannelModuleWindows.h"

#include "processing-modules/ChannelModuleSupport.h"
#include "processing-modules/SignalWagons.h"

#include "module-framework/CommandNames.h"

#include "evaluation/QEvStoreServer.h"
#include "evaluation/ResultShop.h"

#include "Runcible/CentralMessageService.h"

#include "Dunmere/QtParamInstance.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/SeaBase.h"

#include "numeric/VectorOps.h"
#include "numeric/VectorStatistics.h"

#include <algorithm>
#include <bitset>
#include <cfloat>
#include <cmath>
#include <sstream>

IMPLEMENT_DYNCREATE(CLogarithmModule, CProcModuleBase)

// ---- the table's lines ----

bool Logarithm::CTableSource::Read(Table& table) {
    // Set ahead of the checks, so a first start that finds no stored list still allows a later
    // Write.
    m_loaded = true;
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr || m_key.IsEmpty())
        return false;
    CResourceList list(static_cast<CResourceSea const*>(sea), m_key);
    if (list.Status() != 1)
        return false;
    table.clear();
    for (bool more = list.GotoHead(); more && list.IsValid(); more = list.GotoNext()) {
        CString text;
        list.GetCurrentLine()->GetLineValuePart(text);
        std::wistringstream in{std::wstring(text.GetString())};
        CClavis key;
        int active = 0;
        Clavis::operator>>(in, key);
        in >> active;
        if (in.fail())
            continue;  // not a key and a flag
        // Only the flag is stored. The other fields keep their defaults, and with lastSignalId at
        // 0 the first signal with a different id has the conversion derived.
        mapped_value entry;
        entry.active = active != 0;
        table[key] = entry;
    }
    return true;
}

void Logarithm::CTableSource::Write(Table const& table) {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (!m_loaded || sea == nullptr || m_key.IsEmpty())
        return;
    CResourceList list(sea, m_key);
    // The list is rebuilt from nothing, so keys that have left the table do not linger in it. Each
    // line has the form Read parses: the key, a space, then 1 or 0.
    list.RemoveAll();
    for (auto const& [key, entry] : table) {
        std::wostringstream out;
        Clavis::operator<<(out, key);
        out << L' ' << (entry.active ? 1 : 0);
        sea->AddListLine(m_key, out.str().c_str());
    }
}

// ---- the dialog's state ----

CLogarithmDlg::CLogarithmDlg(CLogarithmModule* module) : m_module(module), m_param(&m_table, nullptr) {}

CLogarithmDlg::~CLogarithmDlg() { tessil::ForgetChannelModuleDialog(this); }

void CLogarithmDlg::Show() {
    m_module->Distribute(false);
    // The rows are filled only on opening. Calling Show while the dialog is already open leaves
    // check marks that are not yet applied as they are.
    if (!m_shown) {
        m_shown = true;
        FillRows();
    }
    tessil::ShowChannelModuleWindow(*this);
}

void CLogarithmDlg::FillRows() {
    m_rows.clear();
    CQtParamInstance names(nullptr);
    for (auto const& [key, entry] : m_table) {
        Row row;
        row.key = key;
        row.text = names.FormatClavisText(key, std::bitset<6>(44));
        row.reference.Format(L"%g", static_cast<double>(entry.reference));
        // A factor of 0 wins over the active flag. An entry just loaded still has the default
        // factor 10, so it shows its stored flag until a signal proves that it cannot be
        // converted.
        row.check = entry.factor == 0.0f ? 2 : entry.active ? 1 : 0;
        m_rows.push_back(row);
    }
}

void CLogarithmDlg::OnApply() {
    if (m_rows.size() != m_table.size())
        FillRows();  // the table changed under the rows: keep them in step
    size_t i = 0;
    // Rows carry no link to their entries: FillRows creates them in the map's key order, and the
    // same order pairs them again here. A row at 2 is stored as not active.
    for (auto& [key, entry] : m_table)
        entry.active = m_rows[i++].check == 1;
    m_module->Distribute(true);
}

void CLogarithmDlg::OnOK() {
    OnApply();
    m_shown = false;
}

// ---- the module ----

CLogarithmModule::CLogarithmModule()
    : CProcModuleBase(input_required | output_required), m_param(&m_table, &m_source), m_dialog(this) {
    own_dialog = true;
    // Both tables are registered so that a Notify on one reaches the other. Only the live table
    // has a data source; the dialog's table is never loaded or saved by itself.
    AddParam(0, 0, m_param);
    AddParam(1, 0, m_dialog.m_param);
}

CLogarithmModule::~CLogarithmModule() = default;

void CLogarithmModule::Create(CString const& name, CModule* parent) {
    CProcModuleBase::Create(name, parent);
    m_dialog.SetDialogTitle(UserIfName());
    CString key;
    key.Format(L"%s-Params", Name().GetString());
    // The key must be set before Read, which gives up on an empty key.
    m_source.SetKey(key);
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_source.Read(m_table);
        m_param.Notify();
    }
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->AddClient(mcRemoveCandidate, this, AsCommandHandler(&CLogarithmModule::OnRemoveCandidate),
                              UserIfName(), nullptr);
}

void CLogarithmModule::Distribute(bool fromDialog) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (fromDialog) {
        m_dialog.m_param.Notify();
        // Only a change from the dialog has to be saved; copying the live table to the dialog
        // leaves the flag alone.
        m_dirty = true;
    } else {
        m_param.Notify();
    }
}

Logarithm::Table CLogarithmModule::Table() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_table;
}

bool CLogarithmModule::Dirty() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_dirty;
}

void CLogarithmModule::OnPopupDialog() { m_dialog.Show(); }

void CLogarithmModule::WriteIfDirty() {
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_dirty)
        return;
    m_source.Write(m_table);
    // Cleared after writing, so a shutdown that follows a file save does not write the same table
    // again.
    m_dirty = false;
}

long CLogarithmModule::OnSpecialFileSave() {
    WriteIfDirty();
    return CProcModuleBase::OnSpecialFileSave();
}

long CLogarithmModule::OnSpecialShutdown() {
    WriteIfDirty();
    return CProcModuleBase::OnSpecialShutdown();
}

long CLogarithmModule::OnRemoveCandidate(unsigned long, void const*, wchar_t const*, void const*) {
    CResultShop* shop = CEvStoreServer<CResultShop>::Object().Store(-1);
    // Until the measurement is complete, an entry without a signal may still get one, so nothing
    // is removed before that.
    if (shop == nullptr || !shop->MeasuringComplete())
        return 0;
    bool erased = false;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        for (auto it = m_table.begin(); it != m_table.end();)
            if (!it->second.used) {
                // erase returns the next element; incrementing the erased iterator would be
                // undefined.
                it = m_table.erase(it);
                erased = true;
            } else {
                ++it;
            }
        if (erased)
            m_param.Notify();
    }
    if (erased)
        m_dialog.FillRows();
    return 0;
}

void CLogarithmModule::ScheduleRefresh() {
    // The message can run after the module is gone. m_alive dies with the module, so an expired
    // pointer stops the lambda before it touches this. The work is also deferred because
    // OnTrainData calls this while holding m_lock, which Distribute takes again.
    std::weak_ptr<int> alive = m_alive;
    CCentralMessageService::ScheduleMessage([this, alive] {
        if (alive.expired())
            return;
        Distribute(false);
        m_dialog.FillRows();
    });
}

void CLogarithmModule::Derive(Logarithm::mapped_value& entry, CSignalieee32 const& signal, CClavis const& key) {
    // A factor of 0 means no conversion. Setting it first makes each early return below leave an
    // entry that passes its signal on unchanged.
    entry.factor = 0.0f;
    CMeasuringUnit const& unit = signal.description().Y(0).unit();
    if (unit.is_log())
        return;
    auto const& properties = param_instance.AppSignalProperty();
    auto const found = properties.find(QIdx1(signal.description().Y(0).AppSigId()));
    if (found == properties.end() || found->second.DbReference == 0.0f)
        return;
    auto const power = static_cast<int16_t>(unit.power());
    // The set of refused keys limits the warning to one per key, although Derive runs again for
    // each new signal id.
    if (power == 0) {
        // 20 / 0 is no factor: such a quantity is not converted.
        if (m_refused.insert(key).second)
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                          L"%s: the unit of %s has the power 0; its signals are not converted to dB\n",
                          UserIfName().GetString(),
                          param_instance.FormatClavisText(key, std::bitset<6>().set()).GetString());
        return;
    }
    float const reference = found->second.DbReference;
    CMeasuringUnit& outUnit = entry.output.description().Y(0).unit();
    outUnit.logref(reference);
    outUnit.set_log(true);
    outUnit.root(power);
    entry.output.touch();
    entry.reference = reference;
    // The offset uses 20 whatever the power, because the reference belongs to the quantity itself,
    // not to its square. With a reference of 2e-5 it is about 94. Power 1 gives factor 20, so 0.02
    // becomes -34 + 94 = 60 dB; power 2 gives factor 10, so the squared value 0.0004 becomes 60 dB
    // as well.
    entry.offset = -20.0f * std::log10(reference);
    entry.factor = 20.0f / static_cast<float>(power);
}

void CLogarithmModule::OnTrainData(CTrain const& train) {
    std::unique_ptr<CSignalieee32> scratch;
    CSignalieee32 const* signal = FindWagonObject(train, scratch);
    std::unique_lock<std::mutex> lock(m_lock);
    // After a mode change the remembered ids no longer count, so the next signal with a nonzero id
    // is derived again.
    if (mode_changed)
        for (auto& [key, entry] : m_table)
            entry.lastSignalId = 0;
    if (signal == nullptr) {
        lock.unlock();
        SendOutputData(train);
        return;
    }
    if (!m_refreshScheduled) {
        // Never cleared, so this refresh is asked for once per module; a new key below asks for
        // its own.
        m_refreshScheduled = true;
        ScheduleRefresh();
    }
    // A parametric signal, or one without a conversion, travels on unchanged with its train.
    if (signal->parametric()) {
        lock.unlock();
        SendOutputData(train);
        return;
    }
    CClavis key(signal->clavis());
    // Signals that differ only in their mode share one table entry, and so one check mark.
    key.Mode(-1);
    auto found = m_table.find(key);
    if (found == m_table.end()) {
        Logarithm::mapped_value entry;
        entry.output = *signal;
        entry.active = true;
        found = m_table.emplace(key, entry).first;
        ScheduleRefresh();
    }
    Logarithm::mapped_value& entry = found->second;
    entry.used = true;
    if (signal->id() != entry.lastSignalId) {
        // The copy has to come before Derive, which changes the unit in entry.output; copying
        // afterwards would bring the linear unit back.
        entry.output = *signal;
        Derive(entry, *signal, key);
        entry.lastSignalId = signal->id();
    }
    // entry.output gets its size only when the id changes. A signal of another length under the
    // same id would overrun it, so it goes out unconverted.
    if (!entry.active || entry.factor == 0.0f || entry.output.samples() != signal->samples()) {
        lock.unlock();
        SendOutputData(train);
        return;
    }
    float const* in = signal->begin();
    float* out = entry.output.begin();
    size_t const n = signal->samples();
    // factor log10(x) + offset as the vector kernel's level 20 log10(x), scaled by factor / 20
    // (within 3e-5 dB of the exact level). Values below the smallest normal float take its level;
    // a value that is not a number stays one. Those are looked for one by one only in a block
    // whose minimum is below that float or whose sum is not finite (a NaN is in every sum).
    float const scale = entry.factor / 20.0f;
    // The floor runs through the same kernel and scaling as the samples. FLT_MIN is about -758.6
    // dB at level 20; with power 2 (scale 0.5) and an offset of 94 the floor is about -285.3 dB.
    float floor = FLT_MIN;
    DVL::CalcLogdBIp(&floor, 1, 1, 1.0f);
    floor = floor * scale + entry.offset;
    for (size_t done = 0; done < n;) {
        // The kernels take an unsigned count, so longer signals are handled in pieces of at most
        // 2^30 samples.
        auto const count = static_cast<unsigned>(std::min<size_t>(n - done, 1u << 30));
        float const* from = in + done;
        float* to = out + done;
        std::copy(from, from + count, to);
        DVL::CalcLogdBIp(to, count, 1, 1.0f);
        DVL::LinTransfromIp(to, count, 1, scale, entry.offset);
        float minimum = 0.0f;
        float maximum = 0.0f;
        DVL::VectorMinMax(from, count, 1, minimum, maximum);
        // Written as a negated >= so that a NaN minimum also leads to the search; a plain < would
        // be false for it.
        if (!(minimum >= FLT_MIN) || !std::isfinite(DVL::VectorSum(from, count, 1)))
            for (unsigned i = 0; i < count; ++i)
                if (!(from[i] >= FLT_MIN))
                    to[i] = std::isnan(from[i]) ? from[i] : floor;
        done += count;
    }
    // The set point can change from train to train, while the rest of the output was copied only
    // when the id changed.
    entry.output.set_point() = signal->set_point();
    CTrain copy(train);
    copy.replace(entry.output);
    SendOutputData(copy);
}
