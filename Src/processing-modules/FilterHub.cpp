/*
 * Holds the filter definitions and the per-signal assignments, moves changes from the editor into
 * the live data, and runs 32-bit sample trains through the filters. The editor fills pending
 * stores and sets flags; PrepareTrain copies the flagged stores over the live ones at a train's
 * start and then sends a notice that empties them. Changes travel from filter to group to signal
 * through the usage index, and FilterChannel rebuilds a signal's filter state when it finds the
 * signal marked. PropagateChanges has to run before Recalculate, which clears the filters' marks.
 * The shared data sits behind one recursive lock, so locked methods can call each other. The same
 * data is written to and read from the settings and the definition file, also for project back-up
 * and restore.
 */
#include "processing-modules/FilterHub.h"

#include "processing-modules/CVFilterModule.h"
#include "processing-modules/ProcModuleWindows.h"
#include "processing-modules/RawFilter.h"
#include "processing-modules/RawFilterEditor.h"

#include "module-framework/CommandNames.h"
#include "module-framework/ProjectBackupInfo.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "Runcible/CentralMessageService.h"

#include "file-services/FileNames.h"
#include "file-services/FileOperations.h"

#include "numeric/SampleConversion.h"

#include "platform/core/Thread.h"
#include "platform/core/FileSystem.h"

#include <cassert>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

constexpr wchar_t kFilterHubDefaultFile[] = L"filtergroups.xml";

CString FilterHubKey(wchar_t const* suffix) { return CString(Filter::filterlist_name) + suffix; }

// The main thread: the one that made the hub.
DWORD& FilterHubMainThread() {
    static DWORD thread = 0;
    return thread;
}

}  // namespace

namespace {

// Normalising here matters because FilterHubBelow compares paths purely as text: "a/./b/../c" and
// "a/c" have to come out alike.
std::filesystem::path FilterHubPath(CString const& text) {
    return std::filesystem::path(platform::NativePath(text)).lexically_normal();
}

// The path of `file` below `folder`; empty when it does not lie below it.
std::filesystem::path FilterHubBelow(std::filesystem::path const& folder, std::filesystem::path const& file) {
    // With folder C:/p, the file C:/p/x/f.xml gives "x/f.xml", while C:/q/f.xml gives "../q/f.xml"
    // and is rejected by its first element. Paths on different drives have no relative form and
    // arrive here empty. The disk is not consulted, so links are not resolved.
    std::filesystem::path const relative = file.lexically_relative(folder);
    if (relative.empty() || *relative.begin() == ".." || relative == ".")
        return {};
    return relative;
}

bool FilterHubCopy(std::filesystem::path const& from, std::filesystem::path const& to) {
    std::error_code error;
    // The result says only whether a folder was created, and it is false for a folder that already
    // exists, so the error code is what decides. The overloads with an error code report file
    // system errors through it instead of throwing.
    std::filesystem::create_directories(to.parent_path(), error);
    if (error)
        return false;
    return std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error) && !error;
}

// The prototype files of the collection's file filters, absolute.
std::vector<std::filesystem::path> FilterHubPrototypeFiles(Filter::CFilterCollection& collection) {
    std::vector<std::filesystem::path> files;
    for (auto& [id, filter] : collection.Filters()) {
        // The cast picks out the file filters; other kinds give null and are skipped, as are file
        // filters that have no file name yet.
        auto const* file = dynamic_cast<Filter::CFileFilter const*>(filter);
        if (file == nullptr || file->filename().IsEmpty())
            continue;
        std::filesystem::path name = FilterHubPath(file->filename());
        // A relative name counts from the filter's own base folder, not from the working directory
        // of the process.
        if (name.is_relative())
            name = (FilterHubPath(file->basefolder()) / name).lexically_normal();
        files.push_back(name);
    }
    return files;
}

}  // namespace

// ---- signal entries ----

CFilterHub::SSignal::SSignal(SSignal const& other)
    : active(other.active), present(other.present), group(other.group), synch(other.synch), control(other.control) {}

// The old state was built for the old group, so it is dropped and `changed` is set, which makes
// InitSignalState build a new one. Without the self-assignment test an entry would throw away its
// own running state.
CFilterHub::SSignal& CFilterHub::SSignal::operator=(SSignal const& other) {
    if (this == &other)
        return *this;
    DropState();
    active = other.active;
    present = other.present;
    group = other.group;
    synch = other.synch;
    control = other.control;
    adiabatic = false;
    changed = true;
    return *this;
}

CFilterHub::SSignal::~SSignal() { DropState(); }

// Only the delay line is released here; the state pointer is just forgotten. Both end up null, so
// a second call does nothing, and the destructor may follow an explicit drop.
void CFilterHub::SSignal::DropState() {
    state = nullptr;
    if (delay != nullptr)
        Filter::FreeDelayLine(delay);
    delay = nullptr;
}

// ---- usage index ----

void CFilterHub::CFilterUsage::Rebuild(signals_t& signals) {
    // The index holds raw pointers: to entries of `signals` and to records of m_groupUsers. Map
    // nodes stay where they are on insertion, so the pointers hold until an entry is erased or the
    // maps are replaced; after that this method has to run again. Example: signal 7, present and
    // in group 2, which uses filter 5, gives m_groupUsers[2] = {signal 7} and m_filterUsers[5] =
    // {record of group 2}.
    m_filterUsers.clear();
    m_groupUsers.clear();
    for (auto& [id, signal] : signals)
        if (signal.present && signal.group >= 0)
            m_groupUsers[signal.group].signals.insert(&signal);
    for (auto& [index, group] : m_collection->FilterGroups()) {
        auto usage = m_groupUsers.find(index);
        // Groups without a present signal get no record, so a filter used only by them has no
        // users either and PropagateChanges passes over it.
        if (usage == m_groupUsers.end())
            continue;
        for (auto const& [key, member] : group.filterset())
            m_filterUsers[member.id].insert(&usage->second);
    }
}

// Works in two passes: first the marks of the filters are collected in the records of the groups
// that use them, then each record, joined with the group's own marks, goes to its signals. The
// filters' marks are only read here. Returns true when at least one group with present signals was
// affected.
bool CFilterHub::CFilterUsage::PropagateChanges() {
    Filter::filters_t& filters = m_collection->Filters();
    for (auto& [id, filter] : filters) {
        auto users = m_filterUsers.find(id);
        if (users == m_filterUsers.end() || !(filter->changed() || filter->adiabatic()))
            continue;
        for (GroupUsage* usage : users->second) {
            usage->adiabatic = usage->adiabatic || filter->adiabatic();
            usage->changed = usage->changed || filter->changed();
        }
    }
    bool marked = false;
    for (auto& [index, group] : m_collection->FilterGroups()) {
        auto usage = m_groupUsers.find(index);
        if (usage == m_groupUsers.end())
            continue;
        bool const adiabatic = group.adiabatic(filters);
        bool const changed = group.changed();
        GroupUsage& record = usage->second;
        if (adiabatic || changed || record.adiabatic || record.changed) {
            for (SSignal* signal : record.signals) {
                // Marks are added, never taken away, so one that FilterChannel has not acted on
                // yet survives further calls. InitSignalState is where they are reset.
                signal->changed = signal->changed || changed || record.changed;
                signal->adiabatic = signal->adiabatic || adiabatic || record.adiabatic;
            }
            marked = true;
        }
    }
    // The records carry marks only within one call; left standing, they would mark the same
    // signals again next time.
    for (auto& [index, record] : m_groupUsers)
        record.adiabatic = record.changed = false;
    return marked;
}

// ---- the hub ----

CFilterHub& CFilterHub::Instance() {
    // Constructed on the first call, and the constructor stores the calling thread as the main
    // thread. The first call therefore has to come from the main thread, or PostNotice would run
    // notices on the wrong one.
    static CFilterHub hub;
    return hub;
}

CFilterHub::CFilterHub() { FilterHubMainThread() = ::GetCurrentThreadId(); }

CFilterHub::~CFilterHub() { m_signals.clear(); }

// Null detaches. A second, different module is refused while one is attached; attaching the same
// module again succeeds.
bool CFilterHub::AttachRawFilter(CRawFilter* module) {
    auto lock = Lock();
    if (module != nullptr && m_rawFilter != nullptr && m_rawFilter != module)
        return false;
    m_rawFilter = module;
    // The two modules share the filters, so these are released only when the last of the two has
    // gone.
    if (module == nullptr && m_cvFilter == nullptr)
        ReleaseFilters();
    return true;
}

bool CFilterHub::AttachCVFilter(CCVFilterModule* module) {
    auto lock = Lock();
    if (module != nullptr && m_cvFilter != nullptr && m_cvFilter != module)
        return false;
    m_cvFilter = module;
    if (module == nullptr && m_rawFilter == nullptr)
        ReleaseFilters();
    return true;
}

// The editor goes first because it was built with a reference to this hub and its data. The
// signals keep their assignment and lose only their filter state, which is dropped before the
// groups it was made from.
void CFilterHub::ReleaseFilters() {
    auto lock = Lock();
    m_editor.reset();
    for (auto& [id, signal] : m_signals)
        signal.DropState();
    m_collection.FilterGroups().clear();
    m_collection.Filters().clear();
    // The emptied collection no longer holds the file's definitions: the next set-up reads it.
    m_collection.FilterGroupDefinitionFileName().Empty();
    m_usage.Rebuild(m_signals);
}

void CFilterHub::Setup() {
    assert(m_rawFilter != nullptr);
    if (m_rawFilter == nullptr)
        return;
    m_dispatcher = m_rawFilter->CommandDispatcher();
    if (m_dispatcher != nullptr) {
        m_dispatcher->AddClient(mcSetSpecialMode, this, AsCommandHandler(&CFilterHub::OnSetSpecialMode), L"CFilterHub",
                                nullptr);
        m_dispatcher->AddClient(mcProject, this, AsCommandHandler(&CFilterHub::OnProject), L"CFilterHub", nullptr);
    }
    Load();
    // The editor is created after Load so that its first Reload finds the filters and groups of
    // the definition file. The signals are reloaded separately, when OnNotice has read the signal
    // list.
    m_editor = std::make_unique<CRawFilterEditor>(*this);
    m_editor->LoadSettings();
    m_editor->Reload(CRawFilterEditor::kinds_t().set(CRawFilterEditor::kFilters).set(CRawFilterEditor::kGroups));
}

CString CFilterHub::DefaultGroupFile() const {
    if (!m_collection.FilterGroupDefinitionFileName().IsEmpty())
        return m_collection.FilterGroupDefinitionFileName();
    return CSeaBase::DefaultPath() + kFilterHubDefaultFile;
}

// A stored, non-empty name wins over the default. If the entry exists but yields no usable name,
// the default is written into it; if there is no such entry, nothing is stored. Relative names are
// resolved against the default path, the reverse of the shortening in StoreGroupFileName.
CString CFilterHub::GroupFileNameFromSettings() {
    CString name = DefaultGroupFile();
    CResourceSea* sea = CSeaBase::ApplicationSea();
    CString const key(Filter::filtergroupdef_name);
    if (sea != nullptr && sea->FindEntry(key) != nullptr) {
        CString stored;
        if (sea->LookupString(3, key, stored, 0) == 1 && !stored.IsEmpty())
            name = stored;
        else
            sea->LookupSetString(key, name, 0);
    }
    if (!FileIO::isAbsolutePath(name))
        FileIO::makePathAbsolute(name, CSeaBase::DefaultPath());
    return name;
}

bool CFilterHub::ReadGroupFile(CString const& name, bool recalc) {
    // A name equal to the current one counts as already read. Callers that want the file read
    // again must empty the collection's file name first, as ReleaseFilters, SetGroupFileName and
    // OnProject do.
    if (name.IsEmpty() || name == m_collection.FilterGroupDefinitionFileName())
        return true;
    m_collection.FilterGroupDefinitionFileName() = name;
    // Relative prototype files resolve against the default path; the process's folder stays.
    m_collection.BaseFolder() = CSeaBase::DefaultPath();
    return m_collection.ReadFilterGroupDefinitionFile(recalc);
}

bool CFilterHub::Load() {
    auto lock = Lock();
    if (CResourceSea* sea = CSeaBase::ApplicationSea())
        sea->LookupFloat(3, FilterHubKey(L"-Params"), m_sampleSpacing, 0);
    return ReadGroupFile(GroupFileNameFromSettings(), true);
}

void CFilterHub::StoreGroupFileName() {
    CString& name = m_collection.FilterGroupDefinitionFileName();
    if (name.IsEmpty())
        name = CSeaBase::DefaultPath() + kFilterHubDefaultFile;
    CString stored = name;
    CString const& base = CSeaBase::DefaultPath();
    // Names below the default path are stored relative to it: with the base "C:\App\" (7
    // characters), "C:\App\my.xml" is stored as "my.xml". The length test keeps a name equal to
    // the base from becoming empty.
    if (!base.IsEmpty() && stored.GetLength() > base.GetLength() && stored.Left(base.GetLength()) == base)
        stored = stored.Mid(base.GetLength());
    if (CResourceSea* sea = CSeaBase::ApplicationSea())
        sea->LookupSetString(Filter::filtergroupdef_name, stored, 0);
}

bool CFilterHub::SetGroupFileName(CString const& name) {
    auto lock = Lock();
    if (name == m_collection.FilterGroupDefinitionFileName())
        return false;
    // Pending editor changes belong to the file that is still current, so they go into the live
    // collection before that file is written. ClearPending also writes the signal list, hence the
    // `else`.
    if (m_rebuild && ApplyPending())
        ClearPending();
    else
        WriteSignalList();
    // If the old file cannot be written, the switch is abandoned with the old name still in place,
    // so the unsaved definitions stay in use.
    if (!m_collection.FilterGroupDefinitionFileName().IsEmpty() && !m_collection.WriteFilterGroupDefinitionFile()) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"CFilterHub: the filter group definition file '%s' could not be written; the file is "
                      L"not switched\n",
                      m_collection.FilterGroupDefinitionFileName().GetString());
        return false;
    }
    m_collection.FilterGroupDefinitionFileName() = name;
    StoreGroupFileName();
    // An existing file is loaded, through the name just stored in the settings. If there is none,
    // the present filters stay loaded under the new name and the next Save writes them to it.
    if (FileIO::FileExists(name)) {
        m_collection.FilterGroupDefinitionFileName().Empty();
        Load();
    }
    return true;
}

bool CFilterHub::Save() {
    auto lock = Lock();
    WriteSignalList();
    bool const written = m_collection.WriteFilterGroupDefinitionFile();
    if (!written)
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"CFilterHub: the filter group definition file '%s' could not be written\n",
                      m_collection.FilterGroupDefinitionFileName().GetString());
    if (m_editor)
        m_editor->SaveSettings();
    return written;
}

void CFilterHub::WriteSignalList() {
    auto lock = Lock();
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    // Nine digits: the sea's default float form keeps six decimals, too few for a spacing.
    CString spacing;
    spacing.Format(L"%.9g", static_cast<double>(m_sampleSpacing));
    sea->LookupSetString(FilterHubKey(L"-Params"), spacing, 0);
    // Changes not yet taken over come first, so the settings already show what the editor applied.
    // The group names must come from the matching store: a pending signal may refer to a group
    // that exists only in m_pendingGroups.
    signals_t const& source = m_pendingSignals.empty() ? m_signals : m_pendingSignals;
    Filter::groups_t const& groups = m_flags.words[1] != 0 ? m_pendingGroups : m_collection.FilterGroups();
    // With no signals at all the stored list is left as it is instead of being emptied.
    if (source.empty())
        return;
    CResourceList list(sea, Filter::filterlist_name);
    list.RemoveAll();
    for (auto const& [id, signal] : source) {
        CResourceEntry* line = list.AddLineTail();
        if (line == nullptr)
            continue;
        auto const group = groups.find(signal.group);
        wchar_t const* name = m_paramInstance.ApplicationSignalName(id);
        line->SetString(CString(name != nullptr ? name : L""), 0);
        line->SetBool(signal.active && signal.group != -1, 1);
        // The group is stored by name, not by index; ReadSignalList looks the index up again in
        // the collection it finds then. An unassigned signal, or one whose group is missing, gets
        // an empty name.
        line->SetString(signal.group != -1 && group != groups.end() ? group->second.name() : CString(), 2);
        line->SetInt(id, 3);
    }
}

void CFilterHub::ReadSignalList() {
    auto lock = Lock();
    // The stored list is brought up to date first; otherwise the loop below would read back a
    // state older than the editor's last apply.
    if (!m_pendingSignals.empty() || !m_pendingGroups.empty() || !m_pendingFilters.empty())
        WriteSignalList();
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    CResourceList list(sea, Filter::filterlist_name);
    for (bool more = list.GotoHead(); more && list.IsValid(); more = list.GotoNext()) {
        CResourceEntry* line = list.GetCurrentLine();
        CString const groupName = line->GetStringFb(2, L"");
        if (groupName.IsEmpty())
            continue;
        int id = line->GetIntFb(3, -1);
        // The id column is preferred; the signal's name serves only when the line has no id.
        if (id == -1)
            id = m_paramInstance.ApplicationSignalId(line->GetStringFb(0, L""));
        if (id == -1) {
            list.RemoveCurrent();
            continue;
        }
        SSignal& signal = m_signals[id];
        auto const group = m_collection.FilterGroups().find(groupName.GetString());
        bool const found = group != m_collection.FilterGroups().end();
        int const index = found ? group->first : -1;
        // Only a different group marks the signal as changed, so reading the same list again does
        // not restart running filters. A group name that is not in the collection gives index -1
        // and leaves the signal inactive.
        if (signal.group != index) {
            signal.group = index;
            signal.changed = true;
        }
        signal.active = line->GetBoolFb(1, false) && found;
    }
    m_rebuild = true;
}

void CFilterHub::SetDescription(CDescription const& description) {
    auto lock = Lock();
    for (auto const& [key, property] : m_paramInstance.AppSignalProperty()) {
        int const channel = description.FindAppSigId(key.part[0]);
        // The mask tests bits 1 and 3: a SensorType of 0x8 or 0x2 sets `control`, 0x5 does not.
        // The index operator creates an entry if the signal has none yet.
        if (channel >= 0 && description.Y(static_cast<unsigned>(channel)).kind() == 2)
            m_signals[key.part[0]].control = (property.SensorType & 0xA) != 0;
    }
    // Presence is rebuilt from the description: first cleared for all entries, then set for those
    // found. Absent signals keep their entry and so their group. Channels without an entry are
    // ignored.
    for (auto& [id, signal] : m_signals)
        signal.present = false;
    for (unsigned y = 0; y < description.YDims(); ++y) {
        auto const found = m_signals.find(description.Y(y).AppSigId());
        if (found != m_signals.end())
            found->second.present = true;
    }
    if (description.XDims() > 0)
        m_sampleSpacing = description.X(0).delta();
}

// Reads and clears under one lock, so a request made just after this call is kept for the next
// one.
bool CFilterHub::TakeRebuildFlag() {
    auto lock = Lock();
    bool const rebuild = m_rebuild;
    m_rebuild = false;
    return rebuild;
}

void CFilterHub::RequestRebuild() {
    auto lock = Lock();
    m_rebuild = true;
}

CFilterChangeFlags CFilterHub::ChangeFlags() {
    auto lock = Lock();
    return m_flags;
}

bool CFilterHub::HasPending() {
    auto lock = Lock();
    return !m_pendingFilters.empty() || !m_pendingGroups.empty() || !m_pendingSignals.empty() || m_flags.Any();
}

// Copies each store whose flag word has reached 2: a word of 3 (0x1 and 0x2) is taken, a word of 1
// is not. Neither the flags nor the stores are cleared here, so a successful call must be followed
// by ClearPending, or the same stores are copied again next time.
bool CFilterHub::ApplyPending() {
    auto lock = Lock();
    bool taken = false;
    if (m_flags.words[2] >= 2) {
        // Copied entries carry no filter state and are marked as changed, so FilterChannel builds
        // new states for them.
        m_signals = m_pendingSignals;
        taken = true;
    }
    if (m_flags.words[1] >= 2) {
        m_collection.FilterGroups() = m_pendingGroups;
        taken = true;
    }
    if (m_flags.words[0] >= 2) {
        m_collection.Filters() = m_pendingFilters;
        taken = true;
    }
    if (taken) {
        // The new maps invalidate the usage index's pointers until it is rebuilt.
        m_usage.Rebuild(m_signals);
    }
    return taken;
}

// The stores and flags are emptied before WriteSignalList runs, because that method prefers
// pending data; in this order it writes the live signals and groups.
void CFilterHub::ClearPending() {
    auto lock = Lock();
    m_collection.Kick();
    m_pendingSignals.clear();
    m_pendingGroups.clear();
    m_pendingFilters.clear();
    m_flags.Clear();
    WriteSignalList();
}

void CFilterHub::SubmitEditorChanges(Filter::filters_t const* filters, Filter::groups_t const* groups,
                                     signals_t const* signals, CFilterChangeFlags const& flags) {
    auto lock = Lock();
    // A null pointer means that this kind was not touched; what an earlier apply left pending for
    // it stays.
    if (filters != nullptr) {
        m_pendingFilters = *filters;
        // The whole copy supersedes single pushed coefficients.
        m_pendingAdiabatic.clear();
    }
    if (groups != nullptr)
        m_pendingGroups = *groups;
    if (signals != nullptr)
        m_pendingSignals = *signals;
    // Flags add up over several applies until ClearPending resets them, so a second apply before
    // the next train does not hide the first.
    m_flags |= flags;
    m_flags.ClearBit(0x4);
    if ((flags.words[0] | flags.words[1]) != 0)
        m_collection.Kick();
    OnEditorApplied();
}

// The returned copy is complete before the lock is released, since locals are destroyed after the
// return value is built. The other copying getters rely on this too.
Filter::filters_t CFilterHub::CopyOfFilters() {
    auto lock = Lock();
    return m_collection.Filters();
}

Filter::groups_t CFilterHub::CopyOfGroups() {
    auto lock = Lock();
    return m_collection.FilterGroups();
}

CFilterHub::signals_t CFilterHub::CopyOfSignals() {
    auto lock = Lock();
    return m_signals;
}

void CFilterHub::OnEditorApplied() {
    auto lock = Lock();
    m_rebuild = true;
    WriteSignalList();
}

void CFilterHub::PushAdiabatic(int key, Filter::CFilter const& filter) {
    auto lock = Lock();
    // The hub owns the clone. A second push for the same key replaces the first, so only the
    // newest coefficients reach the live filter.
    m_pendingAdiabatic[key].reset(filter.clone());
}

bool CFilterHub::TakeAdiabatic() {
    auto lock = Lock();
    if (m_pendingAdiabatic.empty())
        return false;
    for (auto& [key, pushed] : m_pendingAdiabatic) {
        // Coefficients pushed for a filter that has left the collection in the meantime are
        // discarded.
        auto const live = m_collection.Filters().find(key);
        if (live != m_collection.Filters().end())
            live->second->adiabatic_copy(*pushed);
    }
    m_pendingAdiabatic.clear();
    return true;
}

size_t CFilterHub::PendingAdiabatic() {
    auto lock = Lock();
    return m_pendingAdiabatic.size();
}

void CFilterHub::KickCollection() {
    auto lock = Lock();
    m_collection.Kick();
}

Filter::filters_t CFilterHub::CopyOfPendingFilters() {
    auto lock = Lock();
    return m_pendingFilters;
}

Filter::groups_t CFilterHub::CopyOfPendingGroups() {
    auto lock = Lock();
    return m_pendingGroups;
}

CFilterHub::signals_t CFilterHub::CopyOfPendingSignals() {
    auto lock = Lock();
    return m_pendingSignals;
}

CString CFilterHub::DefinitionFileName() {
    auto lock = Lock();
    return m_collection.FilterGroupDefinitionFileName();
}

float CFilterHub::CurrentSampleSpacing() {
    auto lock = Lock();
    return m_sampleSpacing;
}

void CFilterHub::RebuildUsage() {
    auto lock = Lock();
    m_usage.Rebuild(m_signals);
}

bool CFilterHub::PropagateChanges() {
    auto lock = Lock();
    return m_usage.PropagateChanges();
}

// Recalculates only the marked filters, then fills every group from the collection, and clears the
// marks last. Because of that, PropagateChanges must have read the marks beforehand, or the
// signals would never learn of the change.
Filter::calc_result_t CFilterHub::Recalculate() {
    auto lock = Lock();
    Filter::calc_result_t worst = Filter::calc_ok;
    for (auto& [id, filter] : m_collection.Filters()) {
        if (!(filter->changed() || filter->adiabatic()))
            continue;
        filter->calculate();
        Filter::calc_result_t const result = filter->delta(m_sampleSpacing);
        // Relies on the enumeration being ordered from calc_ok towards worse results.
        if (result > worst)
            worst = result;
    }
    for (auto& [index, group] : m_collection.FilterGroups())
        group.fill(m_collection.Filters(), true);
    for (auto& [id, filter] : m_collection.Filters()) {
        filter->adiabatic(false);
        filter->changed(false);
    }
    return worst;
}

// Gives the end iterator of the groups both for an unknown signal and for a group index that is
// not in the collection, so callers need only one test.
Filter::groups_t::iterator CFilterHub::GroupOf(signals_t::iterator signal) {
    if (signal == m_signals.end())
        return m_collection.FilterGroups().end();
    return m_collection.FilterGroups().find(signal->second.group);
}

void CFilterHub::OnNotice(reason_t reason, CFilterModuleBase* module) {
    auto lock = Lock();
    // While the control-value module is attached, notices from the other module are ignored; a
    // null module always passes. The cast brings both pointers to the base type before they are
    // compared.
    if (module != nullptr && m_cvFilter != nullptr && module != static_cast<CFilterModuleBase*>(m_cvFilter))
        return;
    switch (reason) {
    case reason_taken_over: ClearPending(); break;
    case reason_layout_changed:
        // After a layout change each filter is marked adiabatic, which leads InitSignalState to
        // initialise the users again without dropping their state first. The signal list is then
        // read as for the next case.
        for (auto& [id, filter] : m_collection.Filters())
            filter->adiabatic(true);
        [[fallthrough]];
    case reason_read_signals:
        ReadSignalList();
        if (m_editor) {
            CRawFilterEditor::kinds_t const signals = CRawFilterEditor::kinds_t().set(CRawFilterEditor::kSignals);
            m_editor->Reload(signals);
            m_editor->NotifyReloaded(signals);
        }
        break;
    default: break;
    }
}

void CFilterHub::ToggleEditor() {
    if (m_editor)
        m_editor->Show(m_editor->SheetVisible() ? 1 : 0);
}

long CFilterHub::OnSetSpecialMode(unsigned long code, void const*, wchar_t const*, void const*) {
    if (code != 3 && code != 4)
        return 0;
    int const protection = CSeaBase::GlobalWriteProtectionStatus();
    // The two codes tolerate different protection levels: at level 1 code 4 still saves and code 3
    // does not; at level 2 neither does.
    bool const allowed = code == 4 ? protection < 2 : protection <= 0;
    auto lock = Lock();
    // Applied here because no further train may come to take the changes over; Save would
    // otherwise write a definition file without them.
    if (m_rebuild && ApplyPending())
        ClearPending();
    if (allowed)
        Save();
    return 0;
}

long CFilterHub::OnProject(unsigned long flags, void const* data, wchar_t const* folder, void const*) {
    if ((flags & 0xC) == 0)
        return 1;
    auto const* info = static_cast<ProjectBackupInfo const*>(data);
    if (info == nullptr) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"CFilterHub: \"Project\" %lu without its record\n",
                      flags);
        return 1;
    }
    auto lock = Lock();
    // Rebuilds the project's own folder from the back-up record: with srcTopDir D:/data, dstTopDir
    // E:/bak and dstBaseDir E:/bak/p1, the relative part is "p1" and the project is D:/data/p1.
    std::filesystem::path const project =
        (FilterHubPath(info->srcTopDir) /
         FilterHubPath(info->dstBaseDir).lexically_relative(FilterHubPath(info->dstTopDir)))
            .lexically_normal();
    std::filesystem::path const backup =
        FilterHubPath(folder != nullptr && *folder ? CString(folder) : info->dstBaseDir);
    std::filesystem::path const defaults = FilterHubPath(CSeaBase::DefaultPath());
    // Files below the default path keep their place; others below the project folder theirs.
    auto place = [&](std::filesystem::path const& file) {
        // Example with the project D:/p1 and the default path D:/p1/cfg: D:/p1/cfg/f.xml is placed
        // at "f.xml", and D:/p1/in/t.txt at "in/t.txt". Back-up and restore must use the same rule
        // to find each other's files.
        std::filesystem::path relative = FilterHubBelow(defaults, file);
        return relative.empty() ? FilterHubBelow(project, file) : relative;
    };
    bool ok = true;
    // A failed copy is reported and turns the result to 1, but the remaining files are still
    // tried.
    auto failed = [&](std::filesystem::path const& file) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"CFilterHub: '%s' could not be copied\n",
                      platform::FromNativePath(file.string()).GetString());
        ok = false;
    };
    std::filesystem::path const definitions = FilterHubPath(m_collection.FilterGroupDefinitionFileName());
    if (flags & 0x4) {
        WriteSignalList();
        // A definition file outside the project is not part of the back-up, which counts as done.
        // The test also guarantees that `place` gives a non-empty path further down.
        if (FilterHubBelow(project, definitions).empty())
            return 0;
        if (!FilterHubCopy(definitions, backup / place(definitions)))
            failed(definitions);
        for (std::filesystem::path const& file : FilterHubPrototypeFiles(m_collection)) {
            if (FilterHubBelow(project, file).empty())
                continue;
            if (!FilterHubCopy(file, backup / place(file)))
                failed(file);
        }
        return ok ? 0 : 1;
    }
    if (FilterHubBelow(project, definitions).empty())
        return 0;
    if (!FilterHubCopy(backup / place(definitions), definitions))
        failed(definitions);
    // The name is emptied so that ReadGroupFile really reads the restored file. This first read,
    // without recalculation, serves to learn which prototype files are needed, as they are not
    // restored yet.
    m_collection.FilterGroupDefinitionFileName().Empty();
    ReadGroupFile(GroupFileNameFromSettings(), false);
    for (std::filesystem::path const& file : FilterHubPrototypeFiles(m_collection)) {
        // The restored file names a prototype file; it is only written inside the project.
        if (FilterHubBelow(project, file).empty()) {
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                          L"CFilterHub: the prototype file '%s' lies outside the project and is not restored\n",
                          platform::FromNativePath(file.string()).GetString());
            ok = false;
            continue;
        }
        if (!FilterHubCopy(backup / place(file), file))
            failed(file);
    }
    // Now that the prototype files are in place, the definition file is read a second time, with
    // recalculation.
    m_collection.FilterGroupDefinitionFileName().Empty();
    Load();
    return ok ? 0 : 1;
}

// ---- the filter modules' part ----

CFilterModuleBase::CFilterModuleBase() : m_work(0, nullptr, 32) {}

CFilterModuleBase::~CFilterModuleBase() = default;

// The order of the tests matters: each iterator is compared with its end before it is
// dereferenced. Both the group and the signal have to be active.
bool CFilterModuleBase::ActiveChannel(CFilterHub::signals_t::iterator signal, Filter::groups_t::iterator group) const {
    CFilterHub& hub = CFilterHub::Instance();
    return group != hub.Collection().FilterGroups().end() && group->second.active() && signal != hub.Signals().end() &&
           signal->second.group != -1 && signal->second.active;
}

int CFilterModuleBase::BuildContextMenu(CMenu* menu) {
    tessil::ProcModuleWindows* windows = tessil::GetProcModuleWindows();
    CRawFilterEditor* editor = CFilterHub::Instance().Editor();
    if (windows == nullptr || menu == nullptr)
        return 0;
    return windows->AddFilterEntries(menu, editor != nullptr && editor->FilterViewOpen());
}

void CFilterModuleBase::ProcessContextMenu(int entry) {
    CRawFilterEditor* editor = CFilterHub::Instance().Editor();
    if (editor == nullptr)
        return;
    if (entry == 1)
        editor->Show(0);
    else if (entry == 2)
        editor->Show(editor->FilterViewOpen() ? 2 : 1);
}

void CFilterModuleBase::NotifyHub(CFilterHub::reason_t reason) { CFilterHub::Instance().OnNotice(reason, this); }

void CFilterModuleBase::PopupEditor() { CFilterHub::Instance().ToggleEditor(); }

void CFilterModuleBase::PostNotice(CFilterHub::reason_t reason, bool withModule) {
    auto notice = [this, reason, withModule] {
        if (withModule)
            NotifyHub(reason);
        else
            CFilterHub::Instance().OnNotice(reason, nullptr);
    };
    // On the main thread the notice runs directly. From another thread the caller must not hold
    // the hub's lock, because OnNotice takes that lock on the main thread while this thread waits.
    if (::GetCurrentThreadId() == FilterHubMainThread()) {
        notice();
        return;
    }
    // Lost when there is no message service; the pending changes then wait for the next
    // take-over, a file save or the shutdown.
    CCentralMessageService::SendMessageW(notice);
}

CFilterModuleBase::prepared CFilterModuleBase::PrepareTrain(CTrain const& train, bool inserted) {
    CFilterHub& hub = CFilterHub::Instance();
    prepared result;
    // The notice leads to ClearPending, so the stores just taken over are not applied again at the
    // next train.
    if (hub.ApplyPending())
        PostNotice(CFilterHub::reason_taken_over, true);
    hub.TakeAdiabatic();
    if (inserted) {
        PostNotice(CFilterHub::reason_read_signals, true);
        result.inserted = true;
    }
    CTrain::SWagon const* cursor = train.begin();
    CTrain::SWagon const* wagon = train.find_id(MarshalingYard::ID<CTypedSignal<uint32_t>>::id(), cursor);
    // Without a matching wagon, `signal` stays null while the other fields may already be set;
    // callers have to test it before filtering.
    if (wagon == train.end())
        return result;
    m_receive = CTypedSignal<uint32_t>();
    result.signal = CWagonBuffer<CTypedSignal<uint32_t>>::Get(wagon, m_receive);
    if (result.signal == nullptr)
        return result;
    // The layout is worked out on the first train and again only when the signal's id changes.
    // Trains with the same id reuse the buffers and the description already given to the hub.
    if (!m_hasLayout || result.signal->id() != m_lastResultId) {
        CDescription const& description = result.signal->description();
        hub.SetDescription(description);
        m_samples = description.XDims() > 0 ? description.X(0).count() : 0;
        m_channels = static_cast<int>(description.YDims());
        // Holds one channel's samples, at least one element even for an empty description.
        // FilterChannel must therefore not be asked for more than m_samples samples at once.
        m_work.alloc(static_cast<unsigned>(std::max(m_samples, 1)));
        m_output.reshape(*result.signal, CSignalBase::all_channels);
        m_output.touch();
        result.relayout = true;
        m_lastResultId = result.signal->id();
        m_hasLayout = true;
    }
    return result;
}

// A changed signal or group loses its old state and starts afresh; with only an adiabatic change
// the existing state and delay line are handed to `init`, so filtering continues from them.
IppStatus CFilterModuleBase::InitSignalState(CFilterHub::SSignal& signal, Filter::CFilterGroup& group) {
    if (signal.changed || group.changed()) {
        signal.DropState();
        signal.changed = false;
    }
    signal.adiabatic = false;
    return group.init(&signal.state, &signal.delay);
}

void CFilterModuleBase::ReportUnfilteredChannel(int applicationSignal) {
    // The insertion fails for a signal that was already reported, which limits the warning to one
    // per run. FilterChannel removes the number after filtering succeeds, so a later failure is
    // reported again.
    if (!m_unfilteredReported.insert(applicationSignal).second)
        return;
    wchar_t const* name = ParamInstance().ApplicationSignalName(applicationSignal);
    PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                  L"Raw filter: no filter state for the signal '%s' [%d]; it passes unfiltered\n",
                  name != nullptr ? name : L"", applicationSignal);
}

void CFilterModuleBase::FilterChannel(CTypedSignal<uint32_t> const& input, unsigned channel, unsigned first,
                                      unsigned end) {
    CFilterHub& hub = CFilterHub::Instance();
    unsigned const channels = static_cast<unsigned>(m_channels);
    unsigned const count = end - first;
    // Samples are interleaved by channel: with 4 channels, channel 2 and first = 10, reading
    // starts at 10 * 4 + 2 = 42 and goes on with 46, 50 and so on. The cast to size_t keeps the
    // product from overflowing 32 bits. `first` must not exceed `end`, as the count is unsigned.
    uint32_t const* in = input.begin() + static_cast<size_t>(first) * channels + channel;
    uint32_t* out = m_output.begin() + static_cast<size_t>(first) * channels + channel;
    if (count == 0)
        return;
    int const applicationSignal = input.description().Y(channel).AppSigId();
    auto const signal = hub.Signals().find(applicationSignal);
    auto const group = hub.GroupOf(signal);
    if (!ActiveChannel(signal, group)) {
        // Inactive channels are still copied, so the output holds their input samples and not
        // those of an earlier train.
        DVL::Interleave(out, channels, in, channels, count);
        return;
    }
    // Addressed as unsigned so that Interleave sees the same element type on both sides; `process`
    // then works on the same memory as float.
    auto* work = reinterpret_cast<unsigned*>(m_work.data());
    DVL::Interleave(work, 1, in, channels, count);
    CFilterHub::SSignal& entry = signal->second;
    bool usable = entry.state != nullptr;
    // A state from earlier trains is used as it is unless the signal was marked. If a new
    // initialisation fails, the state is dropped so that a half-prepared one is not used at the
    // next train.
    if (entry.changed || entry.adiabatic) {
        usable = InitSignalState(entry, group->second) == ippStsNoErr;
        if (!usable)
            entry.DropState();
    }
    if (usable && entry.state != nullptr) {
        IppStatus const status = group->second.process(m_work.data(), count, entry.state, entry.delay);
        assert(status == ippStsNoErr);
        (void)status;
        m_unfilteredReported.erase(applicationSignal);
    } else {
        ReportUnfilteredChannel(applicationSignal);
    }
    // Runs on both paths: after filtering, `work` holds the result; without a usable state it
    // still holds the input samples, which is how the channel passes unfiltered.
    DVL::Interleave(out, channels, work, 1, count);
}
