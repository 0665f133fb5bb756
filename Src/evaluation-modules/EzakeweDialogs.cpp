/*
 * Holds the logic of two dialogs and a live view of a module's results, while the windows
 * themselves come from the OstrelWindows interface. Each dialog fills its rows when it opens from
 * closed, lets them be edited and writes them to the module in Apply. The view keeps its displayed
 * items in step with the module's view items: Sync creates and deletes them, and a regular
 * callback runs Refresh to update their values. An item's index links the two sides, and a
 * negative index means that it is not displayed yet.
 */
#include "evaluation-modules/EzakeweDialogs.h"

#include "evaluation-modules/EzakeweModule.h"

#include "Runcible/CentralMessageService.h"

#include "platform/core/Time.h"

#include <set>

namespace {

void Forget(void const* dialog) {
    if (ostrel::OstrelWindows* windows = ostrel::GetOstrelWindows())
        windows->ForgetDialog(dialog);
}

wchar_t const* ShownName(wchar_t const* text) { return text != nullptr ? text : L""; }

}  // namespace

// ---- settings dialog ----

CEzakeweDialog::~CEzakeweDialog() { Forget(this); }

void CEzakeweDialog::Open() {
    // The rows are rebuilt only when coming from closed, so calling Open again keeps pending
    // edits. With a module that is not initialised the dialog opens without rows.
    if (!m_open) {
        m_open = true;
        rows.clear();
        if (m_module->Initialised())
            for (auto const& [instrument, log] : m_module->LogFlags())
                rows.push_back(Row{instrument, ShownName(m_module->Params().InstrumentName(instrument)), log});
    }
    if (ostrel::OstrelWindows* windows = ostrel::GetOstrelWindows())
        windows->ShowEzakeweDialog(*this);
}

void CEzakeweDialog::Apply() {
    if (!m_module->Initialised())
        return;
    auto const& properties = m_module->Params().AppSignalProperty();
    for (Row const& row : rows) {
        m_module->SetLogFlag(row.instrument, row.logScale);
        // The flag alone does not touch results that already exist, so the pool is walked and each
        // instance of this module and instrument gets its reference changed as well.
        CEzakewePool::Object().Visit([&](CEzakewePool::Key const&, CEzakeweInstanceBase& instance) {
            if (instance.Owner() != m_module || instance.Instrument() != row.instrument)
                return;
            auto const property = properties.find(QIdx1(CClavis(instance.ResultRecord().clavis()).Sensor()));
            bool const known = row.logScale && property != properties.end();
            // The reference comes from the sensor's signal property. It is set to 0 when the log
            // scale is off or the sensor has no property entry.
            instance.MutableResult().unit().logref(known ? property->second.DbReference : 0.0f);
        });
    }
    m_module->RequestRestart();
    m_module->RefreshViewItems();
}

void CEzakeweDialog::OnOK() {
    Apply();
    m_open = false;
}

// Edited rows stay in memory but have no effect, since the next Open clears and refills them.
void CEzakeweDialog::OnCancel() { m_open = false; }

void CEzakeweDialog::OnRestart() { m_module->RequestRestart(); }

// ---- view-items dialog ----

CEzakeweSourcesDialog::~CEzakeweSourcesDialog() { Forget(this); }

void CEzakeweSourcesDialog::Open() {
    if (!m_open) {
        m_open = true;
        rows.clear();
        if (m_module->Initialised()) {
            Fill();
            // show holds one entry per part listed in kShownParts; Apply uses the same table to
            // map them back to mask bits.
            std::bitset<6> const mask = m_module->CaptionMask();
            for (unsigned i = 0; i < 4; ++i)
                show[i] = mask[CEzakeweSourcesDialog::kShownParts[i]] ? 1 : 0;
        }
    }
    if (ostrel::OstrelWindows* windows = ostrel::GetOstrelWindows())
        windows->ShowEzakeweSourcesDialog(*this);
}

void CEzakeweSourcesDialog::Fill() {
    rows.clear();
    CQtParamInstance const& params = m_module->Params();
    CEzakeweModule::ViewItems const items = m_module->Items();
    // Instances can differ in key parts that the view key leaves out, such as the mode. The set
    // lets the first one through, so each combination of instrument, channel, location and sensor
    // gets one row.
    std::set<QIdx4> seen;
    CEzakewePool::Object().Visit([&](CEzakewePool::Key const&, CEzakeweInstanceBase& instance) {
        // Track instruments get no row, so they cannot be chosen for the view here.
        if (instance.Owner() != m_module || params.IsTrackInstrument(instance.Instrument()))
            return;
        CClavis const key(instance.ResultRecord().clavis());
        QIdx4 const viewKey(key.Instrument(), key.Channel(), key.Location(), key.Sensor());
        if (!seen.insert(viewKey).second)
            return;
        Row row;
        row.key = viewKey;
        row.texts[0] = ShownName(params.InstrumentName(key.Instrument()));
        row.texts[1] = ShownName(params.ChannelName(key.Channel()));
        row.texts[2] = ShownName(params.LocationName(key.Location()));
        row.texts[3] = ShownName(params.ApplicationSignalName(key.Sensor()));
        row.view = items.count(viewKey) != 0;
        rows.push_back(row);
    });
}

void CEzakeweSourcesDialog::Apply() {
    if (!m_module->Initialised())
        return;
    for (Row const& row : rows) {
        if (row.view)
            m_module->AddViewItem(row.key);
        else
            m_module->RemoveViewItem(row.key);
    }
    // Starting from the module's current mask keeps the bits that kShownParts does not name.
    std::bitset<6> mask = m_module->CaptionMask();
    for (unsigned i = 0; i < 4; ++i)
        mask[CEzakeweSourcesDialog::kShownParts[i]] = show[i] != 0;
    m_module->CaptionMask(mask);
    m_module->RefreshViewItems();
}

void CEzakeweSourcesDialog::OnOK() {
    Apply();
    m_open = false;
}

void CEzakeweSourcesDialog::OnCancel() {
    m_open = false;
    // OnReset changes the module's items without refreshing the view, so the refresh is needed
    // even when the dialog is cancelled.
    m_module->RefreshViewItems();
}

void CEzakeweSourcesDialog::OnReset() {
    // The reset acts on the module at once, without waiting for Apply. It must precede Fill, which
    // reads the module's items to set each row's view flag.
    m_module->ClearViewItems();
    Fill();
}

// ---- instrument view ----

CEzakeweInstrumentView::~CEzakeweInstrumentView() { StopRefresh(); }

void CEzakeweInstrumentView::Create(CString const& name) {
    // Without a window layer m_host stays null, and the other methods then do nothing or report
    // not visible.
    if (ostrel::OstrelWindows* windows = ostrel::GetOstrelWindows())
        m_host = windows->MakeEzakeweView();
    if (!m_host)
        return;
    m_host->Create(name);
    m_host->Update();
}

bool CEzakeweInstrumentView::Visible() const { return m_host && m_host->Visible(); }

void CEzakeweInstrumentView::Show() {
    if (!m_host)
        return;
    m_host->Display();
    StartRefresh();
}

void CEzakeweInstrumentView::Hide() {
    StopRefresh();
    if (m_host)
        m_host->Close();
}

void CEzakeweInstrumentView::StartRefresh() {
    // A callback number of 0 or more means registered, so showing the view twice does not start a
    // second callback. StopRefresh sets -1 again to allow a restart.
    if (m_callback >= 0 || !m_host)
        return;
    m_callback = CCentralMessageService::RegisterRegularCallback(
        [this] { Refresh(static_cast<uint32_t>(GetTickCount())); }, kRefreshMs, true);
}

void CEzakeweInstrumentView::StopRefresh() {
    if (m_callback < 0)
        return;
    CCentralMessageService::UnRegisterRegularCallback(static_cast<unsigned>(m_callback));
    m_callback = -1;
}

void CEzakeweInstrumentView::Sync() {
    if (!m_host)
        return;
    // The loop below walks this local copy, so SetViewIndex can change the module's items
    // meanwhile.
    CEzakeweModule::ViewItems const items = m_module->Items();
    std::set<int> keep;
    for (auto const& [key, item] : items)
        if (item.index >= 0)
            keep.insert(item.index);
    // Deletion comes before creation, because the indexes of new items are not in keep. With items
    // at 0, 2 and -1, keep is {0, 2}; the third item is created afterwards.
    m_host->DeleteComplement(keep);
    for (auto const& [key, item] : items) {
        if (item.index < 0)
            m_module->SetViewIndex(key, m_host->NewItem(item.caption, item.value, item.unit));
        else
            m_host->SetCaptions(item.index, item.caption, item.unit);
    }
    m_host->Update();
}

void CEzakeweInstrumentView::Refresh(uint32_t now) {
    if (!m_host || !m_module->TakeNewData())
        return;
    for (auto const& [key, item] : m_module->Items()) {
        if (item.index < 0)
            continue;
        // The tick count is 32 bits wide and wraps after about 49.7 days. With an item time of the
        // same unsigned width the difference survives this: now 0x10 and time 0xFFFFFFF0 give 32
        // ms.
        bool const fresh = now - item.time < kFreshMs;
        if (!m_host->UpdateItem(item.index, item.value, fresh))
            m_module->SetViewIndex(key, -1);
    }
}

void CEzakeweInstrumentView::WriteParams() {
    if (m_host)
        m_host->WriteParams();
}
