/*
 * Keeps working copies of the hub's filters, groups and signal assignments, lets pages and dialogs
 * edit them, and hands the result back to the hub. An edit changes a working copy and then sends
 * an event through a notifier; the editor's own handler ORs the event's flags into the change word
 * for that kind and switches Apply on. Apply submits the kinds whose word carries 0x2, while value
 * changes of single filters go to the hub at once. Revert brings the filters back from the copy
 * last applied. SetModified(false) clears the change words, so code that still needs them reads
 * them first.
 */
#include "processing-modules/RawFilterEditor.h"

#include "processing-modules/RawFilter.h"
#include "processing-modules/TessilStrings.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "file-services/FileNames.h"

#include <algorithm>
#include <cassert>

namespace {

// Returns a reference to the pointer, so that registration can assign through it. The object is
// not owned here, and the pointer is null until one is registered, which is why callers test it
// before use.
CRawFilterEditorWindows*& EditorWindows() {
    static CRawFilterEditorWindows* windows = nullptr;
    return windows;
}

// The placeholder name of new filters and groups: the em dash alone.
constexpr wchar_t kPlaceholder[] = L"\u2014";

CString EditorKey(wchar_t const* suffix) { return CString(Filter::filterlist_name) + suffix; }

// 6 is 0x2 | 0x4, 5 is 0x1 | 0x4 and 2 is 0x2 alone. A reload therefore counts as a structure
// change but, lacking 0x4, does not switch the Apply button on.
constexpr int kEdited = 6;    // structure changed, something to apply
constexpr int kToggled = 5;   // values changed, something to apply
constexpr int kReloaded = 2;  // a whole copy replaced

}  // namespace

void RegisterRawFilterEditorWindows(CRawFilterEditorWindows* windows) { EditorWindows() = windows; }

CRawFilterEditorWindows* GetRawFilterEditorWindows() { return EditorWindows(); }

// ---- change notifier ----

int CChangeNotifier::Connect(callback_t callback) {
    // Slots emptied by Disconnect are filled before the list grows. With slots 0 and 2 in use and
    // 1 empty, the next subscriber gets 1.
    for (size_t slot = 0; slot < m_slots.size(); ++slot)
        if (!m_slots[slot]) {
            m_slots[slot] = std::move(callback);
            return static_cast<int>(slot);
        }
    m_slots.push_back(std::move(callback));
    return static_cast<int>(m_slots.size() - 1);
}

bool CChangeNotifier::Disconnect(int slot) {
    if (slot < 0 || static_cast<size_t>(slot) >= m_slots.size())
        return false;
    // The slot is emptied, not erased: erasing would shift the later callbacks and make the
    // numbers their owners hold point at the wrong subscriber. A number must not be used again
    // after this, since Connect may already have given it to somebody else.
    m_slots[static_cast<size_t>(slot)] = nullptr;
    return true;
}

void CChangeNotifier::Notify(SFilterEvent const& event, int except) const {
    // A subscriber may connect or disconnect others while it runs: walk by index.
    for (size_t slot = 0; slot < m_slots.size(); ++slot)
        if (static_cast<int>(slot) != except && m_slots[slot]) {
            // Called through a copy, because the callback may connect a subscriber and make the
            // vector reallocate, or disconnect itself, while it is still running.
            callback_t const callback = m_slots[slot];
            callback(event);
        }
}

// Counts the filled slots; the vector's size would include the emptied ones.
size_t CChangeNotifier::Subscribers() const {
    return static_cast<size_t>(std::count_if(m_slots.begin(), m_slots.end(), [](auto const& s) { return bool(s); }));
}

// ---- the editor ----

CRawFilterEditor::CRawFilterEditor(CFilterHub& hub) : m_hub(hub) {
    // The editor connects while the lists are still empty and so gets the first slot of these
    // three notifiers. Its handlers run ahead of later subscribers, which then find the change
    // words, and after filter events the legend, already updated.
    m_signalSlot = m_signalNotifier.Connect([this](SFilterEvent const& e) { OnSignalsChanged(e); });
    m_groupSlot = m_groupNotifier.Connect([this](SFilterEvent const& e) { OnGroupsChanged(e); });
    m_filterSlot = m_filterNotifier.Connect([this](SFilterEvent const& e) { OnFiltersChanged(e); });
}

// The handlers capture this, so they are disconnected before anything else is torn down. The
// design dialogs go next, ahead of the call that makes the windows object forget the editor.
CRawFilterEditor::~CRawFilterEditor() {
    m_signalNotifier.Disconnect(m_signalSlot);
    m_groupNotifier.Disconnect(m_groupSlot);
    m_filterNotifier.Disconnect(m_filterSlot);
    m_designDialogs.clear();
    if (CRawFilterEditorWindows* windows = EditorWindows())
        windows->Forget(*this);
}

CString CRawFilterEditor::Caption() const {
    CRawFilter const* owner = m_hub.RawFilter();
    return owner != nullptr ? owner->UserIfName() : CString();
}

void CRawFilterEditor::LoadSettings() {
    if (CResourceSea* sea = CSeaBase::ApplicationSea())
        m_logLogPlots = sea->LookupGetBool(EditorKey(L"-Dialog"), 0, true);
    // The frame comes back if it was open when the settings were last saved. Show needs the
    // windows to be registered by now; otherwise it just reports a warning.
    CResourceSea* preferences = CSeaBase::PreferenceSea();
    if (preferences != nullptr && preferences->LookupGetBool(EditorKey(L"-ShowQuickAccessBar"), 0, false))
        Show(1);
}

void CRawFilterEditor::SaveSettings() {
    if (CResourceSea* sea = CSeaBase::ApplicationSea())
        sea->LookupSetBool(EditorKey(L"-Dialog"), m_logLogPlots, 0);
    // Asked once, so that the stored flag and the decision to save the frame position agree.
    bool const lives = FilterViewOpen();
    if (CResourceSea* preferences = CSeaBase::PreferenceSea())
        preferences->LookupSetBool(EditorKey(L"-ShowQuickAccessBar"), lives, 0);
    // No null test is needed here: FilterViewOpen returns true only when a windows object is
    // registered.
    if (lives)
        EditorWindows()->SaveFramePosition(*this);
}

float CRawFilterEditor::SampleInterval() const {
    float const spacing = m_hub.CurrentSampleSpacing();
    return spacing == 0.0f ? 1e-5f : spacing;
}

// Looks up the signal id for the filter's source name; an id of -1 stands for a source not
// resolved yet.
void CRawFilterEditor::ResolveOrderSource(Filter::CFilter& filter) {
    int const id = m_hub.ParamInstance().ApplicationSignalId(filter.ordersource());
    int const previous = filter.ordersource_id();
    if (id == previous)
        return;
    // Read before the id is assigned, so that the final flag rests on the old state. An unchanged
    // filter going from -1 to 7 stays unchanged, while one going from 3 to 7 is marked changed.
    bool const changed = filter.changed();
    filter.ordersource_id(id);
    // A source that only now resolves is no change of the filter.
    filter.changed(changed || previous != -1);
}

// Replaces the working copies of the chosen kinds. Subscribers other than the design dialogs hear
// nothing from here; NotifyReloaded tells them, and has to be called after this so that they read
// the new data.
void CRawFilterEditor::Reload(kinds_t kinds) {
    if (kinds.test(kFilters)) {
        // Filters come from the hub only while no applied copy exists; otherwise the applied copy
        // is the source. To take in the hub's filters, a caller has to clear m_appliedFilters
        // first, as ChangeDefinitionFile does.
        if (m_appliedFilters.empty())
            m_workingFilters = m_hub.CopyOfFilters();
        else
            m_workingFilters = m_appliedFilters;
        float const spacing = m_hub.CurrentSampleSpacing();
        for (auto& [key, filter] : m_workingFilters) {
            filter->changed(false);
            filter->delta(spacing);
        }
        NotifyDesigns({kReloaded, -1});
        // The reloaded filters become the state Revert goes back to, provided no filter change is
        // recorded.
        if (m_changes.words[0] == 0)
            m_appliedFilters = m_workingFilters;
    }
    if (kinds.test(kGroups))
        m_workingGroups = m_hub.CopyOfGroups();
    // Source names are resolved in both copies, so that a later Revert does not bring back
    // outdated ids. The legend follows because it depends on which signals are active.
    if (kinds.test(kSignals)) {
        for (auto& [key, filter] : m_workingFilters)
            ResolveOrderSource(*filter);
        for (auto& [key, filter] : m_appliedFilters)
            ResolveOrderSource(*filter);
        m_workingSignals = m_hub.CopyOfSignals();
        RefreshLegend();
    }
}

void CRawFilterEditor::NotifyReloaded(kinds_t kinds) {
    // Not to the editor's own handlers: reloaded data is no edit waiting for Apply.
    SFilterEvent const reloaded{kReloaded, -1};
    if (kinds.test(kFilters))
        m_filterNotifier.Notify(reloaded, m_filterSlot);
    if (kinds.test(kGroups))
        m_groupNotifier.Notify(reloaded, m_groupSlot);
    if (kinds.test(kSignals))
        m_signalNotifier.Notify(reloaded, m_signalSlot);
}

void CRawFilterEditor::NotifyDesigns(SFilterEvent const& event) {
    for (auto& [key, design] : m_designDialogs)
        design->OnFilterNotice(event);
}

// Filters are tested before groups, since group entries refer to filters: with a definition file
// but neither filters nor groups, the sheet starts on the filter page.
int CRawFilterEditor::StartPage() const {
    if (m_hub.DefinitionFileName().IsEmpty())
        return page_signal;
    if (m_workingFilters.empty())
        return page_filter;
    if (m_workingGroups.empty())
        return page_group;
    return page_signal;
}

void CRawFilterEditor::Show(int type) {
    CRawFilterEditorWindows* windows = EditorWindows();
    if (windows == nullptr) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"Raw filter editor: no windows to show\n");
        return;
    }
    switch (type) {
    case 0: windows->ShowSheet(*this, StartPage()); break;
    case 1:
        // A living frame is just activated. After a successful open the legend is rebuilt, which
        // also hands it to the new view.
        if (windows->FrameLives(*this))
            windows->ActivateFrame(*this);
        else if (windows->OpenFrame(*this))
            RefreshLegend();
        break;
    case 2: windows->DestroyFrame(*this); break;
    default: break;
    }
}

bool CRawFilterEditor::SheetVisible() const {
    CRawFilterEditorWindows const* windows = EditorWindows();
    return windows != nullptr && windows->SheetVisible(*this);
}

bool CRawFilterEditor::FilterViewOpen() const {
    CRawFilterEditorWindows const* windows = EditorWindows();
    return windows != nullptr && windows->FrameLives(*this);
}

// Stores `exiting` as the frame's open state: a frame ended by the closing application is reopened
// by the next LoadSettings, one closed earlier is not.
void CRawFilterEditor::OnFrameEnded(bool exiting) {
    if (CResourceSea* preferences = CSeaBase::PreferenceSea())
        preferences->LookupSetBool(EditorKey(L"-ShowQuickAccessBar"), exiting, 0);
}

void CRawFilterEditor::OnSheetOpened() {
    bool const pending = HasChanges();
    m_sheetOpen = true;
    if (pending)
        if (CRawFilterEditorWindows* windows = EditorWindows())
            windows->SetModified(*this, true);
    // The sheet brings its own Apply button, so the dialogs hide theirs.
    for (auto& [key, design] : m_designDialogs)
        design->ShowApply(false, false);
}

void CRawFilterEditor::OnSheetDestroyed() {
    m_sheetOpen = false;
    SetModified(false);
}

// ---- change handlers ----

void CRawFilterEditor::OnFiltersChanged(SFilterEvent const& event) {
    // Flags accumulate until SetModified(false): a toggle (5) followed by an edit (6) leaves 7,
    // and both Apply and Revert then treat it as a structure change.
    m_changes.words[0] |= static_cast<unsigned>(event.flags);
    if (event.flags & 0x1) {
        // Value changes go to the hub without waiting for Apply. A filter whose changed mark is
        // set is held back, because its structure has yet to be submitted.
        auto push = [this](int key, Filter::CFilter const& filter) {
            if (filter.adiabatic() && !filter.changed())
                PushAdiabatic(key, filter);
        };
        if (event.key == -1) {
            for (auto const& [key, filter] : m_workingFilters)
                push(key, *filter);
        } else if (auto const found = m_workingFilters.find(event.key); found != m_workingFilters.end()) {
            push(found->first, *found->second);
        }
    }
    if (event.flags & 0x4)
        SetModified(true);
    // Both value and structure changes can alter a legend entry's name, colour or presence, so
    // either bit rebuilds it.
    if (event.flags & 0x3)
        RefreshLegend();
}

// Records the change and switches Apply on, but leaves the legend alone; ApplyAndRefresh rebuilds
// it after group and signal edits.
void CRawFilterEditor::OnGroupsChanged(SFilterEvent const& event) {
    m_changes.words[1] |= static_cast<unsigned>(event.flags);
    if (event.flags & 0x4)
        SetModified(true);
}

void CRawFilterEditor::OnSignalsChanged(SFilterEvent const& event) {
    m_changes.words[2] |= static_cast<unsigned>(event.flags);
    if (event.flags & 0x4)
        SetModified(true);
}

void CRawFilterEditor::PushAdiabatic(int key, Filter::CFilter const& filter) {
    // The worker filters with the live coefficients: they travel through the hub.
    m_hub.PushAdiabatic(key, filter);
}

// Passing true affects just the button, as the handlers have already recorded the flags. Passing
// false also clears the change words, even with no windows registered.
void CRawFilterEditor::SetModified(bool modified) {
    if (CRawFilterEditorWindows* windows = EditorWindows())
        windows->SetModified(*this, modified);
    if (!modified)
        m_changes.Clear();
}

// ---- apply and revert ----

void CRawFilterEditor::Apply() {
    // Copied up front, because the notifications below add flags to m_changes and the last call
    // clears it.
    CFilterChangeFlags const words = m_changes;
    bool const filters = (words.words[0] & 0x2) != 0;
    bool const groups = (words.words[1] & 0x2) != 0;
    bool const signals = (words.words[2] & 0x2) != 0;
    if (filters) {
        // The copy is taken before the changed marks are reset, so the filters submitted to the
        // hub still show which of them were edited.
        m_appliedFilters = m_workingFilters;
        for (auto& [key, filter] : m_workingFilters)
            filter->changed(false);
    }
    // Kinds without a structure change are passed as null. If there is none at all, a filter word
    // of 5 gives 5 & 0x6 = 4 and the hub is merely kicked, since the values themselves were pushed
    // when they changed.
    if (filters || groups || signals)
        m_hub.SubmitEditorChanges(filters ? &m_appliedFilters : nullptr, groups ? &m_workingGroups : nullptr,
                                  signals ? &m_workingSignals : nullptr, words);
    else if (((words.words[0] | words.words[1]) & 0x6) != 0)
        m_hub.KickCollection();
    SFilterEvent const applied{kReloaded, -1};
    if (filters)
        m_filterNotifier.Notify(applied);
    if (groups)
        m_groupNotifier.Notify(applied);
    if (signals)
        m_signalNotifier.Notify(applied);
    // Has to come last: the notifications above also reach the editor's own handlers, which put
    // 0x2 back into the change words and would leave HasChanges true.
    SetModified(false);
}

// Group and signal handlers do not rebuild the legend, so after applying a change of those kinds
// alone it needs this explicit refresh.
void CRawFilterEditor::ApplyAndRefresh() {
    Apply();
    RefreshLegend();
}

// Returns whether there was anything to apply; the question is asked first because applying clears
// the answer.
bool CRawFilterEditor::ApplyIfChanged() {
    bool const changes = HasChanges();
    if (changes)
        ApplyAndRefresh();
    return changes;
}

void CRawFilterEditor::Revert() {
    // A local copy, because closing dialogs and sending notices can alter the change words
    // meanwhile.
    unsigned const f0 = m_changes.words[0];
    if (f0 != 0) {
        // Structure changes win over value changes: a word of 7 takes this branch and replaces the
        // whole copy. Filters missing from the applied copy are about to vanish, so their group
        // entries are removed first, while the two copies can still be compared.
        if (f0 & 0x2) {
            CloseAllDesigns();
            for (auto const& [key, filter] : m_workingFilters)
                if (m_appliedFilters.find(key) == m_appliedFilters.end())
                    for (auto& [index, group] : m_workingGroups)
                        group.erase_usage(key);
            m_workingFilters = m_appliedFilters;
        } else if (f0 & 0x1) {
            // With value changes alone, both copies hold the same keys. The values are copied into
            // the existing filters, so open dialogs can stay open.
            for (auto& [key, filter] : m_workingFilters) {
                auto const applied = m_appliedFilters.find(key);
                assert(applied != m_appliedFilters.end());
                if (applied != m_appliedFilters.end())
                    filter->adiabatic_copy(*applied->second);
            }
        }
        // Value edits had already reached the hub, so restoring the working copy is not enough;
        // the restored values have to be pushed as well.
        for (auto const& [key, filter] : m_workingFilters)
            m_hub.PushAdiabatic(key, *filter);
        // This also runs the editor's own handler, which ORs f0 back into the change word, so
        // SetModified(false) must follow.
        m_filterNotifier.Notify({static_cast<int>(f0), -1});
    }
    SetModified(false);
    bool const shown = !SheetVisible();
    for (auto& [key, design] : m_designDialogs)
        design->ShowApply(shown, shown && HasChanges());
}

// Reverts when the last place of editing closes, and returns whether it did. A dialog closing
// under a visible sheet discards nothing, because the sheet can still apply the edits. The sheet's
// Cancel passes null and skips that test, but an open dialog still blocks it.
bool CRawFilterEditor::DiscardIfLastEditor(CFilterDesignLink const* except) {
    if (except != nullptr && SheetVisible())
        return false;
    // Another open design dialog still edits the copies.
    for (auto const& [key, design] : m_designDialogs)
        if (design.get() != except && design->IsOpen())
            return false;
    Revert();
    return true;
}

// ---- design dialogs ----

void CRawFilterEditor::OpenDesign(int key) {
    auto const filter = m_workingFilters.find(key);
    if (filter == m_workingFilters.end())
        return;
    // Dialogs closed by CloseAllDesigns stay in the table and are opened again here. Family and
    // windows matter only when a new one has to be made; file filters therefore get none.
    auto found = m_designDialogs.find(static_cast<unsigned>(key));
    if (found == m_designDialogs.end()) {
        CRawFilterEditorWindows* windows = EditorWindows();
        Filter::family_t const family = filter->second->family();
        if (windows == nullptr || (family != Filter::family_parametric && family != Filter::family_polynomial))
            return;
        std::unique_ptr<CFilterDesignLink> design = windows->CreateDesign(*this, family);
        if (!design)
            return;
        found = m_designDialogs.emplace(static_cast<unsigned>(key), std::move(design)).first;
    }
    found->second->Open(key);
}

void CRawFilterEditor::CloseDesign(int key) {
    auto const found = m_designDialogs.find(static_cast<unsigned>(key));
    if (found == m_designDialogs.end())
        return;
    // Out of the table first: its close asks DiscardIfLastEditor, which walks the table.
    std::unique_ptr<CFilterDesignLink> design = std::move(found->second);
    m_designDialogs.erase(found);
    design->Close();
}

// Closes the windows but keeps the dialog objects in the table, unlike CloseDesign, which also
// destroys the object.
void CRawFilterEditor::CloseAllDesigns() {
    for (auto& [key, design] : m_designDialogs)
        if (design->IsOpen())
            design->Close();
}

CFilterDesignLink* CRawFilterEditor::Design(int key) const {
    auto const found = m_designDialogs.find(static_cast<unsigned>(key));
    return found == m_designDialogs.end() ? nullptr : found->second.get();
}

// ---- legend ----

std::set<int> CRawFilterEditor::FiltersInUse() const {
    // A set, so a filter reached through several signals or groups is listed once, in key order.
    // Two active signals on a group whose filter 4 is on yield a single 4.
    std::set<int> keys;
    for (auto const& [id, signal] : m_workingSignals) {
        if (!signal.active)
            continue;
        // A signal without a group holds -1, which is not found here, as is the key of a deleted
        // group.
        auto const group = m_workingGroups.find(signal.group);
        if (group == m_workingGroups.end())
            continue;
        for (auto const& [index, entry] : group->second.filterset())
            if (entry.on)
                keys.insert(entry.id);
    }
    return keys;
}

// The legend data is rebuilt even without windows, with colour 0; the view is told only while the
// frame lives. Entries point to names inside the working filters, so they must not be used once
// those filters are gone.
void CRawFilterEditor::RefreshLegend() {
    CRawFilterEditorWindows* windows = EditorWindows();
    m_legend.clear();
    for (int key : FiltersInUse()) {
        auto const filter = m_workingFilters.find(key);
        if (filter == m_workingFilters.end())
            continue;
        bool const active = filter->second->active();
        m_legend.push_back({key, &filter->second->name(), windows != nullptr ? windows->LegendColour(active) : 0});
    }
    if (windows != nullptr && windows->FrameLives(*this))
        windows->LegendChanged(*this);
}

void CRawFilterEditor::ToggleFilterActive(int key) {
    auto const filter = m_workingFilters.find(key);
    if (filter == m_workingFilters.end())
        return;
    filter->second->active(!filter->second->active());
    // Set before the notice, because the handler pushes a filter to the hub only if it is marked
    // adiabatic.
    filter->second->adiabatic(true);
    m_filterNotifier.Notify({kToggled, key});
}

float CRawFilterEditor::SourceSpeed(int source) const {
    CRawFilter const* module = m_hub.RawFilter();
    return module != nullptr ? module->SourceSpeed(source) : 0.0f;
}

void CRawFilterEditor::Recompute(Filter::CFilter& filter) const {
    if (filter.synch()) {
        // Orders become frequencies at the source's speed: order 2 at speed 40 gives 80, and at a
        // standstill the substitute 10 gives 20 where 0 would put each frequency at zero.
        float speed = SourceSpeed(filter.ordersource_id());
        if (speed == 0.0f)
            speed = 10.0f;
        std::vector<float>& frequencies = filter.frequencies();
        std::vector<float> const& orders = filter.orders();
        // Grows the list if needed but never shortens it; frequencies beyond the number of orders
        // keep their values.
        frequencies.resize(std::max(frequencies.size(), orders.size()));
        for (size_t i = 0; i < orders.size(); ++i)
            frequencies[i] = orders[i] * speed;
    }
    filter.calculate();
    filter.delta(m_hub.CurrentSampleSpacing());
}

// ---- edits of the Filter page ----

Filter::filters_t::iterator CRawFilterEditor::FilterNamed(CString const& name) {
    return m_workingFilters.find(name.GetString());
}

int CRawFilterEditor::NewFilter(new_kind_t kind, SEditorSlots const& except) {
    // One above the highest key, so it is free: keys 0 and 3 give 4, not 1. The empty map is
    // handled apart because it has no last element to step back to.
    int const key = m_workingFilters.empty() ? 0 : std::prev(m_workingFilters.end())->first + 1;
    std::unique_ptr<Filter::CFilter> filter;
    switch (kind) {
    case new_parametric: filter = std::make_unique<Filter::CParametricFilter>(); break;
    case new_polynomial: filter = std::make_unique<Filter::CPolynomialFilter>(); break;
    case new_file: filter = std::make_unique<Filter::CFileFilter>(); break;
    }
    // Catches a kind outside the enumeration, which leaves the pointer null.
    if (!filter)
        return -1;
    filter->name(kPlaceholder);
    // The map takes a raw pointer. The unique_ptr keeps ownership until the insertion has
    // succeeded, so a refused filter is deleted on return and an accepted one is released to the
    // map.
    if (!m_workingFilters.insert({key, filter.get()}).second)
        return -1;
    filter.release();
    m_filterNotifier.Notify({kEdited, key}, except.filter);
    return key;
}

bool CRawFilterEditor::DeleteFilter(CString const& name, SEditorSlots const& except) {
    auto const filter = FilterNamed(name);
    if (filter == m_workingFilters.end())
        return false;
    // Kept aside, because erasing invalidates the iterator and the notices still need the key.
    int const key = filter->first;
    CloseDesign(key);
    for (auto& [index, group] : m_workingGroups)
        group.erase_usage(key);
    m_workingFilters.erase(filter);
    m_filterNotifier.Notify({kEdited, key}, except.filter);
    // The groups lost their entries for this filter, so their change word needs the flag too;
    // otherwise Apply would submit the filters without the groups.
    m_groupNotifier.Notify({kEdited, key}, except.group);
    return true;
}

bool CRawFilterEditor::RenameFilter(CString const& from, CString const& to, SEditorSlots const& except) {
    // The map answers 0 for equal names, which is also a key: nothing to rename, nothing to tell.
    if (from == to)
        return FilterNamed(from) != m_workingFilters.end();
    int const key = m_workingFilters.rename(from, to);
    // A negative answer means the rename was refused, and no notice goes out.
    if (key < 0)
        return false;
    m_filterNotifier.Notify({kEdited, key}, except.filter);
    return true;
}

namespace {

// The default folder ends in '\' while given names use '/': both kinds of separator agree.
bool SameFileName(CString a, CString b) {
    // The parameters are copies, so replacing separators leaves the caller's strings alone. The
    // comparison remains case-sensitive.
    a.Replace(L'\\', L'/');
    b.Replace(L'\\', L'/');
    return a == b;
}

}  // namespace

CString CRawFilterEditor::AbsoluteFileName(CString const& file) {
    CString name = file;
    // An empty name stays empty; completing it would turn "no file" into the default folder.
    if (!name.IsEmpty() && !FileIO::isAbsolutePath(name))
        FileIO::makePathAbsolute(name, CSeaBase::DefaultPath());
    return name;
}

bool CRawFilterEditor::ChangeFilterFile(CString const& name, CString const& file, SEditorSlots const& except) {
    auto const found = FilterNamed(name);
    if (found == m_workingFilters.end())
        return false;
    // Null for a filter of another family: debug builds stop at the assert, release builds return
    // false.
    auto* filter = dynamic_cast<Filter::CFileFilter*>(found->second);
    assert(filter != nullptr);
    if (filter == nullptr)
        return false;
    // The stored name may be relative, so it is made absolute before comparing; `file` is taken as
    // given. The same file counts as success without loading it again or reporting a change.
    if (SameFileName(file, AbsoluteFileName(filter->filename())))
        return true;
    CString stored = file;
    CString parent = CSeaBase::DefaultPath();
    // The test uses the folder one level above the default path, so files in neighbouring folders
    // are stored relative as well. Other files keep the name as given.
    if (FileIO::oneDirUp(parent) && FileIO::isContent(parent, file))
        FileIO::makePathRelative(stored, CSeaBase::DefaultPath());
    // Loaded into a copy: a file that cannot be read leaves the filter as it was.
    Filter::CFileFilter loaded(*filter);
    loaded.filename(stored);
    // Set before loading, because the stored name may be relative to it.
    loaded.basefolder(CSeaBase::DefaultPath());
    if (!loaded.load()) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"Raw filter editor: the coefficient file '%s' of the filter '%s' could not be loaded; the "
                      L"filter keeps '%s'\n",
                      file.GetString(), name.GetString(), filter->filename().GetString());
        return false;
    }
    *filter = loaded;
    // The fresh coefficients are set up for the current sample spacing, then the groups using the
    // filter are updated before anybody is notified.
    filter->delta(m_hub.CurrentSampleSpacing());
    int const key = found->first;
    for (auto& [index, group] : m_workingGroups)
        group.update_usage(key);
    m_filterNotifier.Notify({kEdited, key}, except.filter);
    m_groupNotifier.Notify({kEdited, key}, except.group);
    return true;
}

bool CRawFilterEditor::ChangeOrderSource(CString const& name, CString const& source, SEditorSlots const& except) {
    auto const found = FilterNamed(name);
    if (found == m_workingFilters.end())
        return false;
    found->second->ordersource(source);
    // A source that cannot be resolved now is tried again when Reload takes in signals.
    found->second->ordersource_id(m_hub.ParamInstance().ApplicationSignalId(source));
    m_filterNotifier.Notify({kEdited, found->first}, except.filter);
    return true;
}

bool CRawFilterEditor::ChangeLimit(CString const& name, float limit, SEditorSlots const& except) {
    auto const found = FilterNamed(name);
    // Written as a negated range test so that NaN is refused too, along with 0 and 0.25
    // themselves.
    if (found == m_workingFilters.end() || !(limit > 0.0f && limit < 0.25f))
        return false;
    found->second->limit(limit);
    m_filterNotifier.Notify({kEdited, found->first}, except.filter);
    return true;
}

// ---- edits of the Filter group page ----

int CRawFilterEditor::NewGroup(SEditorSlots const& except) {
    // The number of groups, or the next free key above it once a lower key was deleted: the
    // count is then taken, and New must still add a group.
    int key = static_cast<int>(m_workingGroups.size());
    // Keys 0, 1 and 2 with 0 deleted leave two groups; key 2 is taken, so the new group gets 3.
    while (m_workingGroups.find(key) != m_workingGroups.end())
        ++key;
    Filter::CFilterGroup group;
    group.name(kPlaceholder);
    if (!m_workingGroups.insert({key, group}).second)
        return -1;
    m_groupNotifier.Notify({kEdited, key}, except.group);
    return key;
}

bool CRawFilterEditor::DeleteGroup(CString const& name) {
    auto const group = m_workingGroups.find(name.GetString());
    if (group == m_workingGroups.end())
        return false;
    int const key = group->first;
    m_workingGroups.erase(group);
    // No slot is excluded, so the page that asked for the deletion is notified as well and can
    // update itself from this event.
    m_groupNotifier.Notify({kEdited, key});
    return true;
}

bool CRawFilterEditor::DeleteGroupEntry(CString const& name, unsigned entry) {
    auto const group = m_workingGroups.find(name.GetString());
    if (group == m_workingGroups.end())
        return false;
    group->second.erase(entry);
    m_groupNotifier.Notify({kEdited, group->first});
    return true;
}

// Unknown filter names are skipped, so the result can be shorter than the list given. New entries
// start switched off and do not count as in use until SetEntryActive turns them on.
std::vector<unsigned> CRawFilterEditor::AddFiltersToGroup(CString const& name, std::vector<CString> const& filters) {
    std::vector<unsigned> entries;
    auto const group = m_workingGroups.find(name.GetString());
    if (group == m_workingGroups.end())
        return entries;
    for (CString const& filterName : filters) {
        auto const filter = FilterNamed(filterName);
        if (filter != m_workingFilters.end())
            entries.push_back(group->second.insert({filter->first, false}));
    }
    m_groupNotifier.Notify({kEdited, group->first});
    return entries;
}

bool CRawFilterEditor::SetEntryActive(CString const& name, unsigned entry, bool on, SEditorSlots const& except) {
    auto const group = m_workingGroups.find(name.GetString());
    if (group == m_workingGroups.end())
        return false;
    group->second.activate(entry, on);
    // Sent as a structure change, so switching an entry waits for Apply instead of going to the
    // hub at once.
    m_groupNotifier.Notify({kEdited, group->first}, except.group);
    return true;
}

bool CRawFilterEditor::RenameGroup(CString const& from, CString const& to, SEditorSlots const& except) {
    // An unchanged name succeeds if the group exists, without a notice that would switch Apply on.
    if (from == to)
        return m_workingGroups.find(from.GetString()) != m_workingGroups.end();
    int const key = m_workingGroups.rename(from, to);
    if (key < 0)
        return false;
    m_groupNotifier.Notify({kEdited, key}, except.group);
    return true;
}

// ---- edits of the Signal and Options pages ----

void CRawFilterEditor::StoreSignal(int id, CString const& groupName, bool active, SEditorSlots const& except) {
    auto const signal = m_workingSignals.find(id);
    if (signal == m_workingSignals.end())
        return;
    // The placeholder is tested before the lookup because a new group carries it as its real name;
    // a plain lookup would assign that group where "none" was meant.
    auto const group = groupName == kPlaceholder ? m_workingGroups.end() : m_workingGroups.find(groupName.GetString());
    bool const found = group != m_workingGroups.end();
    signal->second.group = found ? group->first : -1;
    // Without a group a signal cannot be active: an unknown name with active true stores group -1
    // and false.
    signal->second.active = found && active;
    signal->second.changed = true;
    m_signalNotifier.Notify({kEdited, id}, except.signal);
}

CString CRawFilterEditor::DefinitionFileName() const { return m_hub.DefinitionFileName(); }

bool CRawFilterEditor::ChangeDefinitionFile(CString const& file) {
    if (file == m_hub.DefinitionFileName())
        return false;
    // Pending edits are discarded only after a yes; with no windows to ask, the change is refused.
    if (HasChanges()) {
        CRawFilterEditorWindows* windows = EditorWindows();
        if (windows == nullptr || !windows->AskYesNo(TessilLoadString(tessil_text::DiscardOnFileChange)))
            return false;
    }
    // Tried before anything is discarded, so a refused file name leaves the edits in place.
    if (!m_hub.SetGroupFileName(file))
        return false;
    CloseAllDesigns();
    // The confirmed switch discards every edit: the new file's filters become the applied ones.
    m_appliedFilters.clear();
    // Must precede Reload, which takes the new filters as the applied copy only while the filter
    // change word is 0. In the other order m_appliedFilters could stay empty and Revert would have
    // nothing to return to.
    SetModified(false);
    // Signals are left out, so the working signal assignment stays as it is.
    kinds_t const kinds = kinds_t().set(kFilters).set(kGroups);
    Reload(kinds);
    NotifyReloaded(kinds);
    return true;
}
