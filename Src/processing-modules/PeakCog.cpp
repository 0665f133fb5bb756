#include "processing-modules/PeakCog.h"
#include "processing-modules/ChannelModuleWindows.h"

#include "processing-modules/ChannelModuleSupport.h"
#include "processing-modules/SignalWagons.h"

#include "module-framework/CommandNames.h"

#include "Dunmere/QtParamInstance.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/MessageBox.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNCREATE(CPeakCog, CProcModuleBase)

namespace {

wchar_t const kPeakCogToothMark[] = L"PeakCogToothMark";

}  // namespace

// ---- evaluation and marking ----

float PeakCog::ToothOfPeak(float const* x, unsigned n, unsigned s, float teeth) {
    if (n == 0 || s == 0)
        return 0.0f;
    unsigned const index = static_cast<unsigned>(std::max_element(x, x + n) - x);
    return static_cast<float>(index % s) * (teeth / static_cast<float>(s));
}

int PeakCog::MarkPosition(int tooth, int count, bool forward, int offset, bool& reversed) {
    float const t = static_cast<float>(tooth);
    float const n = static_cast<float>(count);
    float b = t;
    reversed = false;
    if (!forward) {
        b = n - t;
        reversed = true;
    }
    b += static_cast<float>(offset) * 0.01f * n;
    if (b > n)
        b -= n;
    if (b < 0.0f)
        b += n;
    return static_cast<int>(b);
}

// ---- the dialog's state ----

CPeakCogDlg::~CPeakCogDlg() { tessil::ForgetChannelModuleDialog(this); }

void CPeakCogDlg::Show() {
    if (!m_shown) {
        m_shown = true;
        values = m_module->Settings();
    }
    tessil::ShowChannelModuleWindow(*this);
}

bool CPeakCogDlg::OnOK() {
    for (int offset : values.offset)
        if (offset < -100 || offset > 100) {
            AfxMessageBox(L"Please enter an integer between -100 and 100.", MB_ICONEXCLAMATION);
            return false;
        }
    m_module->SetSettings(values);
    m_module->LookupMarks(lookup::write);
    m_shown = false;
    return true;
}

// ---- the module ----

CPeakCog::CPeakCog() : CProcModuleBase(input_required | output_required), m_dialog(this), m_params(nullptr) {
    own_dialog = true;
}

CPeakCog::~CPeakCog() = default;

void CPeakCog::Create(CString const& name, CModule* parent) {
    CProcModuleBase::Create(name, parent);
    m_dialog.SetDialogTitle(UserIfName());
    // Read now, so that a save before the first object does not write the defaults over them.
    LookupMarks(lookup::read);
    if (CCommandDispatcher* dispatcher = CommandDispatcher()) {
        dispatcher->AddClient(mcInsertCandidate, this, AsCommandHandler(&CPeakCog::OnInsertCandidate), UserIfName(),
                              nullptr);
        dispatcher->AddClient(kPeakCogToothMark, this, AsCommandHandler(&CPeakCog::OnToothMark), UserIfName(), nullptr);
    }
}

PeakCog::MarkSettings CPeakCog::Settings() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_settings;
}

void CPeakCog::SetSettings(PeakCog::MarkSettings const& settings) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_settings = settings;
}

void CPeakCog::LookupMarks(int mode) {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    std::lock_guard<std::mutex> lock(m_lock);
    CString key;
    key.Format(L"%s_AbrollMarkPars", Name().GetString());
    sea->LookupInt(mode, key, m_settings.forward[0], 0);
    sea->LookupInt(mode, key, m_settings.forward[1], 1);
    sea->LookupInt(mode, key, m_settings.offset[0], 2);
    sea->LookupInt(mode, key, m_settings.offset[1], 3);
    key.Format(L"%s_MarkActive", Name().GetString());
    sea->LookupInt(mode, key, m_settings.active, 0);
}

long CPeakCog::OnSpecialFileSave() {
    LookupMarks(lookup::write);
    return CProcModuleBase::OnSpecialFileSave();
}

long CPeakCog::OnSpecialShutdown() {
    LookupMarks(lookup::write);
    return CProcModuleBase::OnSpecialShutdown();
}

void CPeakCog::OnPopupDialog() { m_dialog.Show(); }

long CPeakCog::OnInsertCandidate(unsigned long, void const*, wchar_t const*, void const*) {
    LookupMarks(lookup::read);
    return 0;
}

long CPeakCog::OnToothMark(unsigned long, void const* data, wchar_t const* text, void const*) {
    PeakCog::MarkSettings const settings = Settings();
    if (settings.active == 0 || !m_ready.load() || data == nullptr)
        return 0;
    int32_t values[3];
    std::memcpy(values, data, sizeof values);
    int const set = values[2] != 0 ? 1 : 0;
    bool reversed = false;
    int const position =
        PeakCog::MarkPosition(values[0], values[1], settings.forward[set] != 0, settings.offset[set], reversed);
    CString line;
    line.Format(L"%s Information: For Mode %s mark tooth %3d of %3d at position %3d %s\n", Name().GetString(),
                text != nullptr ? text : L"", values[0], values[1], position,
                reversed ? L" (in reverse direction)" : L"");
    PrWin::Output(line, PrWin::CatCommunication, PrWin::StyleLine);
    return position + 1;
}

void CPeakCog::ReadTables(int) {
    std::lock_guard<std::mutex> lock(m_lock);
    for (auto& [key, entry] : m_entries)
        entry.needs_setup = true;
    m_ready.store(false);
}

void CPeakCog::SetUp(PeakCog::Entry& entry, CSignalieee32 const& signal) {
    entry.result_id = signal.id();
    CClavis const key(signal.clavis());
    for (auto& [location, record] : entry.records) {
        record.teeth = param_instance.BaseOrder(key.Mode(), location);
        if (record.teeth == 0.0f)
            record.active = false;
        if (!record.active) {
            auto name = [](wchar_t const* text) { return text != nullptr ? text : L""; };
            CString line;
            line.Format(L"CPeakCog::Setup %s: Illegal Arguments for mode '%s', rotor location '%s' and gear location "
                        L"'%s'\n",
                        Name().GetString(), name(param_instance.ModeName(key.Mode())),
                        name(param_instance.LocationName(key.Location())), name(param_instance.LocationName(location)));
            PrWin::Output(line, PrWin::CatParameterDataBase, PrWin::StyleWarning);
        }
    }
}

void CPeakCog::SendResults() {
    CTrain results;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        for (auto& [key, entry] : m_entries)
            if (entry.valid)
                for (auto& [location, record] : entry.records)
                    if (record.active)
                        results.couple(record.result);
    }
    if (results.empty())
        return;
    SendOutputData(results);
    m_ready.store(true);
}

void CPeakCog::OnTrainData(CTrain const& train) {
    std::unique_ptr<CSignalieee32> scratch;
    CSignalieee32 const* signal = FindWagonObject(train, scratch);
    if (measure_stopped)
        SendResults();
    CThreadSynch::Key keyScratch(-1, -1);
    if (FindWagonObject(train, keyScratch) != nullptr)
        SendOutputData(train);
    if (signal == nullptr)
        return;
    std::lock_guard<std::mutex> lock(m_lock);
    CClavis const key(signal->clavis());
    CMaskedClavis const masked(key, CMaskedClavis::Mask(kKeyMask));
    PeakCog::Entry& entry = m_entries[masked];
    if (signal->id() != entry.result_id || entry.needs_setup) {
        entry.records.clear();
        QClavis search(key.Mode(), kInstrument, key.Channel(), key.Location(), -1, key.Sensor());
        QClavis end(search);
        end.part[3] = key.Location() + 1;
        auto const& parameters = m_params.IpParamAndStore();
        for (auto it = parameters.lower_bound(search), last = parameters.lower_bound(end); it != last; ++it) {
            QClavis const& parameter = it->first;
            if (parameter.part[5] != key.Sensor() ||
                param_instance.OrderSource2Rotor(parameter.part[0], parameter.part[3]) != key.Location())
                continue;
            PeakCog::Record& record = entry.records[parameter.part[3]];
            record.result.touch();
            record.result.clavis() = CClavis(parameter.part).Base();
            record.active = true;
        }
        CXChannelDescription const& x = signal->description().X(0);
        unsigned const revolutions = static_cast<unsigned>(static_cast<float>(x.count()) * x.delta() + 0.5f);
        entry.samples_per_revolution = revolutions != 0 ? static_cast<unsigned>(signal->samples()) / revolutions : 0;
        entry.valid = false;
        if (signal->description().YDims() < 2) {
            SetUp(entry, *signal);
            entry.valid = true;
        }
        entry.needs_setup = false;
    }
    // A block under one revolution, or with fewer samples than revolutions, is not evaluated.
    if (!entry.valid || entry.samples_per_revolution == 0)
        return;
    for (auto& [location, record] : entry.records)
        if (record.active)
            record.result.value() = PeakCog::ToothOfPeak(signal->begin(), static_cast<unsigned>(signal->samples()),
                                                         entry.samples_per_revolution, record.teeth);
}
