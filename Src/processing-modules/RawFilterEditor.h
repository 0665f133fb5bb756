#pragma once
// CRawFilterEditor, the data side of the raw filter editor that the filter hub owns: working
// copies of the hub's filters, groups and signal assignment, the filters as last applied, the
// change notifiers the pages and design dialogs talk through, the change words, apply and
// revert, the legend of filters in use, and the edits the pages make on the copies. Its windows
// (the sheet with its pages, the "Filters in use" frame, the design dialogs) come from the
// window library through CRawFilterEditorWindows; without it the editor keeps its data only.
//
// Main thread only. Changes reach the processing thread through the hub's pending stores: value
// changes of single filters as they happen (CFilterHub::PushAdiabatic), structure changes at
// Apply.

#include "processing-modules/FilterHub.h"

#include <bitset>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>
#include "processing-modules/TessilExport.h"

// A change report: flag bits 0x1 values changed, 0x2 structure changed, 0x4 something to
// apply; the key of the filter, group or signal concerned, -1 all of them.
struct TESSIL_EXPORT SFilterEvent {
    int flags = 0;
    int key = -1;
};

// Subscribers of one kind of change, called in slot order.
class TESSIL_EXPORT CChangeNotifier {
public:
    using callback_t = std::function<void(SFilterEvent const&)>;

    // The first empty slot, else a new one at the end.
    int Connect(callback_t callback);
    // False for a slot outside the list.
    bool Disconnect(int slot);
    // Every subscriber but the one in slot `except` (-1 excludes none).
    void Notify(SFilterEvent const& event, int except = -1) const;
    size_t Subscribers() const;

private:
    std::vector<callback_t> m_slots;
};

// A page's own slots on the notifiers: its edits are reported to everybody else.
struct TESSIL_EXPORT SEditorSlots {
    int filter = -1;
    int group = -1;
    int signal = -1;
};

// One filter of the legend; the name points into the working filters.
struct TESSIL_EXPORT SLegendEntry {
    int key = 0;
    CString const* name = nullptr;
    COLORREF colour = 0;
};
using legend_t = std::vector<SLegendEntry>;

// A filter design dialog as the editor keeps it.
class TESSIL_EXPORT CFilterDesignLink {
public:
    virtual ~CFilterDesignLink() = default;
    // Shows the dialog on the working filter of the key.
    virtual void Open(int key) = 0;
    // Closes the window; the dialog tells the editor (DiscardIfLastEditor with itself).
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // A change of the working filters (Reload sends (2, -1)).
    virtual void OnFilterNotice(SFilterEvent const& event) = 0;
    // Its own Apply button: shown while the sheet is hidden, enabled when something waits.
    virtual void ShowApply(bool shown, bool enabled) = 0;
};

class CRawFilterEditor;

// The editor's windows, registered by the window library.
class TESSIL_EXPORT CRawFilterEditorWindows {
public:
    virtual ~CRawFilterEditorWindows() = default;
    // Shows the sheet (or brings it to the front) on the page.
    virtual void ShowSheet(CRawFilterEditor& editor, int page) = 0;
    virtual bool SheetVisible(CRawFilterEditor const& editor) const = 0;
    // The sheet's Apply button.
    virtual void SetModified(CRawFilterEditor& editor, bool modified) = 0;
    // The "Filters in use" frame with its view; false when it cannot be made.
    virtual bool OpenFrame(CRawFilterEditor& editor) = 0;
    virtual bool FrameLives(CRawFilterEditor const& editor) const = 0;
    virtual void ActivateFrame(CRawFilterEditor& editor) = 0;
    virtual void DestroyFrame(CRawFilterEditor& editor) = 0;
    virtual void SaveFramePosition(CRawFilterEditor& editor) = 0;
    // The view takes the new legend.
    virtual void LegendChanged(CRawFilterEditor& editor) = 0;
    // A design dialog for a parametric or polynomial filter; null for other families.
    virtual std::unique_ptr<CFilterDesignLink> CreateDesign(CRawFilterEditor& editor, Filter::family_t family) = 0;
    // Yes or no to a question; false without windows.
    virtual bool AskYesNo(CString const& question) = 0;
    // Legend colours of active and inactive filters.
    virtual COLORREF LegendColour(bool active) const = 0;
    // The editor ends: its windows go.
    virtual void Forget(CRawFilterEditor& editor) = 0;
};

TESSIL_EXPORT void RegisterRawFilterEditorWindows(CRawFilterEditorWindows* windows);
TESSIL_EXPORT CRawFilterEditorWindows* GetRawFilterEditorWindows();

class TESSIL_EXPORT CRawFilterEditor {
public:
    using kinds_t = std::bitset<3>;  // bit 0 filters, 1 groups, 2 signals
    static constexpr int kFilters = 0, kGroups = 1, kSignals = 2;
    // Pages of the sheet.
    enum page_t {
        page_signal = 0,
        page_group = 1,
        page_filter = 2,
        page_options = 3
    };
    // Filter kinds of the Filter page's "New".
    enum new_kind_t {
        new_parametric = 0,
        new_polynomial = 1,
        new_file = 2
    };

    explicit CRawFilterEditor(CFilterHub& hub);
    virtual ~CRawFilterEditor();
    CRawFilterEditor(CRawFilterEditor const&) = delete;
    CRawFilterEditor& operator=(CRawFilterEditor const&) = delete;

    // ---- called by the hub ----
    void LoadSettings();
    void SaveSettings();
    void Reload(kinds_t kinds);
    void NotifyReloaded(kinds_t kinds);
    // 0 the sheet, 1 open or activate the "Filters in use" frame, 2 destroy the frame.
    void Show(int type);
    int StartPage() const;
    bool SheetVisible() const;
    bool FilterViewOpen() const;

    // ---- called by the pages and the design dialogs ----
    void Apply();
    void ApplyAndRefresh();
    bool ApplyIfChanged();
    void Revert();
    // `except`: the design dialog that closes, or null for the sheet's Cancel.
    bool DiscardIfLastEditor(CFilterDesignLink const* except);
    void SetModified(bool modified);
    bool HasChanges() const { return m_changes.Any(); }
    void OpenDesign(int key);
    void CloseDesign(int key);
    void CloseAllDesigns();
    CFilterDesignLink* Design(int key) const;
    void ToggleFilterActive(int key);
    std::set<int> FiltersInUse() const;
    void RefreshLegend();
    // The frame's end, reported by its window; `exiting` while the application closes.
    void OnFrameEnded(bool exiting);
    // The sheet's window came up (pending changes switch its Apply on) or went.
    void OnSheetOpened();
    void OnSheetDestroyed();

    // ---- edits of the pages; `except` holds the reporting page's own slots ----
    // The key of the new filter, or -1 when its placeholder name is taken.
    int NewFilter(new_kind_t kind, SEditorSlots const& except);
    bool DeleteFilter(CString const& name, SEditorSlots const& except);
    // False when the name is unknown or the new one is taken; the filter keeps its name.
    bool RenameFilter(CString const& from, CString const& to, SEditorSlots const& except);
    // The coefficient file of a file filter; false, reported, when it cannot be loaded (the
    // filter keeps its previous file and coefficients).
    bool ChangeFilterFile(CString const& filter, CString const& file, SEditorSlots const& except);
    bool ChangeOrderSource(CString const& filter, CString const& source, SEditorSlots const& except);
    // False when the restriction lies outside (0, 0.25); the filter keeps its value.
    bool ChangeLimit(CString const& filter, float limit, SEditorSlots const& except);
    // The coefficient file as the Filter page shows it: absolute against the default path.
    static CString AbsoluteFileName(CString const& file);
    int NewGroup(SEditorSlots const& except);
    bool DeleteGroup(CString const& name);
    bool DeleteGroupEntry(CString const& group, unsigned entry);
    // The entry keys of the filters added; empty when the group is unknown.
    std::vector<unsigned> AddFiltersToGroup(CString const& group, std::vector<CString> const& filters);
    bool SetEntryActive(CString const& group, unsigned entry, bool on, SEditorSlots const& except);
    bool RenameGroup(CString const& from, CString const& to, SEditorSlots const& except);
    // The Signal page's row: group by name ("—" or an unknown name: none, then inactive).
    void StoreSignal(int signal, CString const& group, bool active, SEditorSlots const& except);
    // The Options page's definition file; false when refused (or not confirmed).
    bool ChangeDefinitionFile(CString const& file);
    CString DefinitionFileName() const;

    // ---- the working copies and the rest of the state ----
    Filter::filters_t& WorkingFilters() { return m_workingFilters; }
    Filter::filters_t& AppliedFilters() { return m_appliedFilters; }
    Filter::groups_t& WorkingGroups() { return m_workingGroups; }
    CFilterHub::signals_t& WorkingSignals() { return m_workingSignals; }
    CFilterChangeFlags const& Changes() const { return m_changes; }
    CChangeNotifier& SignalNotifier() { return m_signalNotifier; }
    CChangeNotifier& GroupNotifier() { return m_groupNotifier; }
    CChangeNotifier& FilterNotifier() { return m_filterNotifier; }
    CChangeNotifier& OptionNotifier() { return m_optionNotifier; }
    bool LogLogPlots() const { return m_logLogPlots; }
    void LogLogPlots(bool on) { m_logLogPlots = on; }
    legend_t const& Legend() const { return m_legend; }
    float SampleSpacing() const { return m_hub.SampleSpacing(); }
    // The sample spacing, or 1e-5 s when none is known yet.
    float SampleInterval() const;
    CFilterHub& Hub() { return m_hub; }
    CString Caption() const;
    // Speed of an order source at the raw filter module; 0 without one.
    float SourceSpeed(int source) const;
    // Designs a working filter for display: order filters at their source's speed (10 when it
    // stands), then the digital sections for the sample interval.
    void Recompute(Filter::CFilter& filter) const;

private:
    void OnFiltersChanged(SFilterEvent const& event);
    void OnGroupsChanged(SFilterEvent const& event);
    void OnSignalsChanged(SFilterEvent const& event);
    void PushAdiabatic(int key, Filter::CFilter const& filter);
    void ResolveOrderSource(Filter::CFilter& filter);
    void NotifyDesigns(SFilterEvent const& event);
    Filter::filters_t::iterator FilterNamed(CString const& name);

    CFilterHub& m_hub;
    legend_t m_legend;
    Filter::filters_t m_workingFilters;
    Filter::filters_t m_appliedFilters;
    Filter::groups_t m_workingGroups;
    CFilterHub::signals_t m_workingSignals;
    CFilterChangeFlags m_changes;
    CChangeNotifier m_signalNotifier;
    int m_signalSlot = -1;
    CChangeNotifier m_groupNotifier;
    int m_groupSlot = -1;
    CChangeNotifier m_filterNotifier;
    int m_filterSlot = -1;
    CChangeNotifier m_optionNotifier;
    std::map<unsigned, std::unique_ptr<CFilterDesignLink>> m_designDialogs;
    bool m_logLogPlots = true;
    bool m_sheetOpen = false;
};
