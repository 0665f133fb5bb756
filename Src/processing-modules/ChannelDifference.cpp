#include "processing-modules/ChannelDifference.h"

#include "processing-modules/ChannelModuleSupport.h"
#include "processing-modules/ChannelModuleWindows.h"
#include "processing-modules/SignalWagons.h"
#include "processing-modules/TessilStrings.h"

#include "Dunmere/QtParamInstance.h"

#include "Bellcove/PrWin.h"

#include "platform/core/MessageBox.h"

IMPLEMENT_DYNCREATE(CChannelDifference, CProcModuleBase)

// ---- the dialog's state ----

void CChannelDiffDialog::TakeFromModule() {
    ChannelDifferenceSettings const settings = m_module->Settings();
    active = settings.active;
    relay = settings.relay;
    source1 = settings.source1;
    source2 = settings.source2;
    result = settings.result;
}

CChannelDiffDialog::~CChannelDiffDialog() { tessil::ForgetChannelModuleDialog(this); }

void CChannelDiffDialog::Show() {
    {
        std::lock_guard<std::mutex> lock(m_logLock);
        // A new window's list starts with the last line alone.
        if (!m_shown) {
            m_lines.clear();
            if (!m_lastLine.IsEmpty())
                m_lines.push_back(m_lastLine);
        }
        m_shown = true;
    }
    tessil::ShowChannelModuleWindow(*this);
}

void CChannelDiffDialog::Close() {
    std::lock_guard<std::mutex> lock(m_logLock);
    m_shown = false;
}

void CChannelDiffDialog::OnActiveClicked() {
    {
        std::lock_guard<std::mutex> lock(m_module->m_settingsLock);
        m_module->m_stored.active = active;
        m_module->m_stored.relay = relay;
        m_module->HandOver(false);
    }
    m_module->OnDialogNotify(1);
}

bool CChannelDiffDialog::OnApply() {
    {
        std::lock_guard<std::mutex> lock(m_module->m_settingsLock);
        m_module->m_stored.active = active;
        m_module->m_stored.relay = relay;
        m_module->HandOver(false);
    }
    if (source1.IsEmpty() || source2.IsEmpty() || source1 == source2) {
        AfxMessageBox(TessilLoadString(tessil_text::SourceKeysNotDisjoint), MB_ICONINFORMATION);
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(m_module->m_settingsLock);
        m_module->m_stored.source1 = source1;
        m_module->m_stored.source2 = source2;
        m_module->m_stored.result = result;
    }
    m_module->OnDialogNotify(0);
    return true;
}

void CChannelDiffDialog::OnOK() {
    if (OnApply())
        Close();
}

void CChannelDiffDialog::OnCancel() {
    ChannelDifferenceSettings const settings = m_module->Settings();
    source1 = settings.source1;
    source2 = settings.source2;
    result = settings.result;
    Close();
}

void CChannelDiffDialog::Log(CString const& text) {
    std::lock_guard<std::mutex> lock(m_logLock);
    if (text.IsEmpty()) {
        m_lastLine.Empty();
        return;
    }
    ++m_logCounter;
    m_lastLine.Format(L"[%03u] %s", m_logCounter, text.GetString());
    // Only a shown window's list takes the line.
    if (!m_shown)
        return;
    if (m_lines.size() >= kMaxLogLines)
        m_lines.pop_back();
    m_lines.insert(m_lines.begin(), m_lastLine);
}

void CChannelDiffDialog::ClearLog() {
    std::lock_guard<std::mutex> lock(m_logLock);
    m_lastLine.Empty();
    m_logCounter = 0;
    m_lines.clear();
}

std::vector<CString> CChannelDiffDialog::LogLines() const {
    std::lock_guard<std::mutex> lock(m_logLock);
    return m_lines;
}

// ---- the module ----

CChannelDifference::CChannelDifference() : CProcModuleBase(input_required | output_required), m_dialog(this) {
    own_dialog = true;
}

CChannelDifference::~CChannelDifference() = default;

void CChannelDifference::Create(CString const& name, CModule* parent) {
    CProcModuleBase::Create(name, parent);
    m_dialog.SetDialogTitle(TessilFormatString(tessil_text::ParameterTitle, UserIfName()));
    m_dialog.TakeFromModule();
}

ChannelDifferenceSettings CChannelDifference::Settings() const {
    std::lock_guard<std::mutex> lock(m_settingsLock);
    return m_stored;
}

void CChannelDifference::Lookup(lookup::mode mode) {
    CProcModuleBase::Lookup(mode);
    CResourceSea* applicationSea = CSeaBase::ApplicationSea();
    if (applicationSea == nullptr || !tessil::SettingsNameFits(Name(), kMaxNameLength, m_longNameReported))
        return;
    std::lock_guard<std::mutex> lock(m_settingsLock);
    CString key;
    key.Format(L"%s-Settings", Name().GetString());
    int active = m_stored.active ? 1 : 0;
    int relay = m_stored.relay ? 1 : 0;
    applicationSea->LookupInt(mode, key, active, 0);
    applicationSea->LookupInt(mode, key, relay, 1);
    m_stored.active = active != 0;
    m_stored.relay = relay != 0;
    key.Format(L"%s-InputClavis1", Name().GetString());
    m_stored.source1.SeaLookup(mode, key, applicationSea);
    key.Format(L"%s-InputClavis2", Name().GetString());
    m_stored.source2.SeaLookup(mode, key, applicationSea);
    key.Format(L"%s-OutputClavis", Name().GetString());
    m_stored.result.SeaLookup(mode, key, applicationSea);
    if (mode != lookup::write)
        HandOver(true);
}

void CChannelDifference::HandOver(bool reset) {
    m_handover.Set(m_stored);
    if (reset)
        m_resetPending.store(true, std::memory_order_release);
}

void CChannelDifference::OnPopupDialog() {
    if (!m_dialog.IsShown())
        m_dialog.TakeFromModule();
    m_dialog.Show();
}

void CChannelDifference::OnDialogNotify(int code) {
    if (code >= 1)
        return;
    Lookup(lookup::write);
    std::lock_guard<std::mutex> lock(m_settingsLock);
    HandOver(true);
}

void CChannelDifference::ReadTables(int tableMode) {
    m_baseMode = tableMode;
    m_resetPending.store(true, std::memory_order_release);
}

void CChannelDifference::ReportOnce(CClavis const& key, unsigned text, bool toOutput) {
    bool& reported = m_reported[key];
    if (reported)
        return;
    reported = true;
    CClavis shown(key);
    shown.Mode(m_baseMode);
    CString const message = TessilFormatString(text, param_instance.FormatClavisText(shown, std::bitset<6>().set()));
    m_dialog.Log(message);
    if (toOutput)
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleLine, L"%s %s\n", UserIfName().GetString(), message.GetString());
}

void CChannelDifference::OnTrainData(CTrain const& train) {
    ChannelDifferenceSettings const before = m_live;
    if (m_handover.TakeIfChanged(m_live) &&
        !(m_live.source1 == before.source1 && m_live.source2 == before.source2 && m_live.result == before.result))
        m_resetPending.store(true, std::memory_order_release);
    if (!m_live.active) {
        SendOutputData(train);
        return;
    }
    std::unique_ptr<CSignalieee32> scratch;
    CSignalieee32 const* signal = FindWagonObject(train, scratch);
    if (m_resetPending.exchange(false, std::memory_order_acq_rel)) {
        for (auto& [key, entry] : m_sources1)
            entry.fresh = false;
        for (auto& [key, entry] : m_sources2)
            entry.fresh = false;
        for (auto& [key, reported] : m_reported)
            reported = false;
        m_dialog.Log(CString());
    }
    if (CandidateInserting())
        m_dialog.ClearLog();
    if (signal == nullptr || signal->parametric()) {
        SendOutputData(train);
        return;
    }
    if (m_live.relay)
        SendOutputData(train);
    CTrain copy(train);
    // What is left of a train that yields no difference goes on without its signal.
    auto withhold = [&] {
        if (!m_live.relay)
            WithholdSignal(copy, *this);
    };
    CClavis key(signal->clavis());
    key.Mode(-1);
    bool const match1 = m_live.source1 & key;
    bool const match2 = m_live.source2 & key;
    if (match1 == match2) {
        ReportOnce(key, match1 ? tessil_text::KeyMatchesBoth : tessil_text::KeyMatchesNeither, match1);
        withhold();
        return;
    }
    auto& own = match1 ? m_sources1 : m_sources2;
    auto& other = match1 ? m_sources2 : m_sources1;
    Entry& entry = own[key];
    entry.fresh = true;
    entry.signal = *signal;
    CClavis partner(key);
    partner *= match1 ? m_live.source2 : m_live.source1;
    auto const found = other.find(partner);
    if (found == other.end() || !found->second.fresh) {
        withhold();
        return;
    }
    Entry& first = match1 ? entry : found->second;
    Entry& second = match1 ? found->second : entry;
    first.fresh = false;
    second.fresh = false;
    if (first.signal.samples() != second.signal.samples()) {
        // Signals of different sizes have no difference.
        withhold();
        return;
    }
    m_result = first.signal;
    m_result -= second.signal;
    CClavis output(key);
    output *= m_live.result;
    output.Mode(m_baseMode);
    m_result.clavis() = output.Base();
    copy.replace(m_result);
    SendOutputData(copy);
}
