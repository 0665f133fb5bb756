// The raw filter editor without windows: working and applied copies, notifiers and change words,
// apply and revert through the hub's pending stores, the filters in use, the pages' edits with
// their refusals, the design dialogs' scales and responses, and a running raw filter that takes
// a design change and a revert without a seam (against scipy.signal.sosfilt).

#include "RawFilterTestSupport.h"
#include "TessilTestSupport.h"

#include "processing-modules/FilterDesignModel.h"
#include "processing-modules/RawFilter.h"
#include "processing-modules/RawFilterEditor.h"

#include "Dunmere/Lake.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/SeaBase.h"

#include "platform/testing/TempFolder.h"
#include "platform/testing/Waiting.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

using namespace tessiltest;
namespace fs = std::filesystem;

constexpr wchar_t kDash[] = L"\u2014";

// Every event of the four notifiers, in order.
struct EventLog {
    struct Entry {
        char kind;
        int flags;
        int key;
        bool operator==(Entry const&) const = default;
    };
    explicit EventLog(CRawFilterEditor& editor) {
        slots.filter = editor.FilterNotifier().Connect([this](SFilterEvent const& e) {
            log.push_back({'f', e.flags, e.key});
        });
        slots.group = editor.GroupNotifier().Connect([this](SFilterEvent const& e) {
            log.push_back({'g', e.flags, e.key});
        });
        slots.signal = editor.SignalNotifier().Connect([this](SFilterEvent const& e) {
            log.push_back({'s', e.flags, e.key});
        });
    }
    std::vector<Entry> Take() { return std::exchange(log, {}); }

    SEditorSlots slots;
    std::vector<Entry> log;
};

std::ostream& operator<<(std::ostream& out, EventLog::Entry const& e) {
    return out << e.kind << '(' << e.flags << ',' << e.key << ')';
}

class RawFilterEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        CParameterLake::Lake().clear();
        ASSERT_TRUE(
            CParameterLake::Lake().read(CString((TestData() + "/../../Dunmere/testdata/complete.lake").c_str())));
        ASSERT_TRUE(params.ReadTablesFromCandidateLake());
        UseEditorFilters(folder);
        tree.Build(RawFilterTree());
        SendFirstTrain(tree);
    }
    void TearDown() override {
        tree.Destroy();
        CSeaBase::ApplicationSea()->PurgeDataBase();
        params.PurgeTables();
        CParameterLake::Lake().clear();
    }

    void Send(CTypedSignal<uint32_t>& signal) {
        tree.Sink().Clear();
        CTrain train;
        train.couple(signal);
        tree.Source().Send(train);
    }
    CRawFilterEditor& Editor() { return *CFilterHub::Instance().Editor(); }
    int FilterKey(wchar_t const* name) {
        auto const found = Editor().WorkingFilters().find(name);
        return found == Editor().WorkingFilters().end() ? -1 : found->first;
    }
    int GroupKey(wchar_t const* name) {
        auto const found = Editor().WorkingGroups().find(name);
        return found == Editor().WorkingGroups().end() ? -1 : found->first;
    }

    seatest::ReportRecorder reports;
    platform::testing::TempFolder folder;
    CQtParamInstance params{nullptr};
    Tree tree;
};

std::vector<std::wstring> Names(Filter::filters_t const& filters) {
    std::vector<std::wstring> names;
    for (auto const& [key, filter] : filters)
        names.emplace_back(filter->name().GetString());
    return names;
}

TEST(ChangeNotifier, SlotsAreReusedAndTheReporterDoesNotHearItself) {
    CChangeNotifier notifier;
    std::vector<int> heard;
    int const a = notifier.Connect([&](SFilterEvent const& e) { heard.push_back(10 + e.key); });
    int const b = notifier.Connect([&](SFilterEvent const& e) { heard.push_back(20 + e.key); });
    int const c = notifier.Connect([&](SFilterEvent const& e) { heard.push_back(30 + e.key); });
    EXPECT_EQ((std::vector<int>{a, b, c}), (std::vector<int>{0, 1, 2}));
    notifier.Notify({6, 1}, b);
    EXPECT_EQ(heard, (std::vector<int>{11, 31}));
    EXPECT_TRUE(notifier.Disconnect(a));
    EXPECT_FALSE(notifier.Disconnect(7));
    EXPECT_EQ(notifier.Connect([&](SFilterEvent const& e) { heard.push_back(40 + e.key); }), 0) << "first empty slot";
    heard.clear();
    notifier.Notify({2, -1});
    EXPECT_EQ(heard, (std::vector<int>{39, 19, 29})) << "slot order, none excluded";
}

TEST_F(RawFilterEditorTest, ReloadTakesTheHubsDataAndTheAppliedCopyFollowsWhileNothingChanged) {
    CRawFilterEditor& editor = Editor();
    EXPECT_EQ(Names(editor.WorkingFilters()), (std::vector<std::wstring>{L"Peak", L"Low", L"Rumble"}));
    EXPECT_EQ(Names(editor.AppliedFilters()), Names(editor.WorkingFilters()));
    EXPECT_NE(editor.WorkingFilters().begin()->second, editor.AppliedFilters().begin()->second) << "deep copies";
    EXPECT_EQ(editor.WorkingGroups().size(), 2u);
    ASSERT_EQ(editor.WorkingSignals().count(kRawTime), 1u) << "the insert notice re-read the signals";
    EXPECT_EQ(editor.WorkingSignals()[kRawTime].group, GroupKey(L"Live"));
    EXPECT_TRUE(editor.WorkingSignals()[kRawTime].active);
    EXPECT_FALSE(editor.WorkingSignals()[kRawClock].active);
    EXPECT_FALSE(editor.HasChanges());
    EXPECT_TRUE(editor.LogLogPlots());
    EXPECT_EQ(editor.StartPage(), CRawFilterEditor::page_signal) << "file, filters and groups are there";
}

// The pages' edits one after another: each step's result, events, change words and what the
// working copies hold afterwards.
TEST_F(RawFilterEditorTest, EditsOfThePagesReportOnTheirNotifiersAndRefusalsChangeNothing) {
    CRawFilterEditor& editor = Editor();
    EventLog page(editor);
    EventLog other(editor);
    using E = EventLog::Entry;
    struct Step {
        char const* what;
        std::function<bool()> run;
        std::vector<E> heard;  // by the other subscriber
        unsigned words[3];
        std::vector<std::wstring> filters;
    };
    int const low = FilterKey(L"Low"), rumble = FilterKey(L"Rumble");
    int const live = GroupKey(L"Live"), spare = GroupKey(L"Spare");
    std::vector<Step> const steps = {
        {"new parametric filter: the largest key + 1",
         [&] { return editor.NewFilter(CRawFilterEditor::new_parametric, page.slots) == 3; },
         {{'f', 6, 3}},
         {6, 0, 0},
         {L"Peak", L"Low", L"Rumble", kDash}},
        {"a second new filter before the first is renamed is refused",
         [&] { return editor.NewFilter(CRawFilterEditor::new_file, page.slots) == -1; },
         {},
         {6, 0, 0},
         {L"Peak", L"Low", L"Rumble", kDash}},
        {"rename",
         [&] { return editor.RenameFilter(kDash, L"Second", page.slots); },
         {{'f', 6, 3}},
         {6, 0, 0},
         {L"Peak", L"Low", L"Rumble", L"Second"}},
        {"rename onto a taken name is refused",
         [&] { return !editor.RenameFilter(L"Second", L"Peak", page.slots); },
         {},
         {6, 0, 0},
         {L"Peak", L"Low", L"Rumble", L"Second"}},
        {"rename of the filter with key 0 onto a taken name is refused too",
         [&] { return !editor.RenameFilter(L"Peak", L"Low", page.slots); },
         {},
         {6, 0, 0},
         {L"Peak", L"Low", L"Rumble", L"Second"}},
        {"rename to the same name reports nothing",
         [&] { return editor.RenameFilter(L"Low", L"Low", page.slots); },
         {},
         {6, 0, 0},
         {L"Peak", L"Low", L"Rumble", L"Second"}},
        {"delete a filter: gone from its group as well",
         [&] { return editor.DeleteFilter(L"Rumble", page.slots); },
         {{'f', 6, rumble}, {'g', 6, rumble}},
         {6, 6, 0},
         {L"Peak", L"Low", L"Second"}},
        {"deactivate an entry",
         [&] {
             unsigned const entry = editor.WorkingGroups().find(L"Live")->second.filterset().rbegin()->first;
             return editor.SetEntryActive(L"Live", entry, false, page.slots);
         },
         {{'g', 6, live}},
         {6, 6, 0},
         {L"Peak", L"Low", L"Second"}},
        {"a signal to the spare group",
         [&] {
             editor.StoreSignal(kRawClock, L"Spare", true, page.slots);
             return editor.WorkingSignals()[kRawClock].group == spare && editor.WorkingSignals()[kRawClock].active;
         },
         {{'s', 6, kRawClock}},
         {6, 6, 6},
         {L"Peak", L"Low", L"Second"}},
        {"no group leaves the signal inactive",
         [&] {
             editor.StoreSignal(kRawClock, kDash, true, page.slots);
             return editor.WorkingSignals()[kRawClock].group == -1 && !editor.WorkingSignals()[kRawClock].active;
         },
         {{'s', 6, kRawClock}},
         {6, 6, 6},
         {L"Peak", L"Low", L"Second"}},
        {"a group that is not there counts as none",
         [&] {
             editor.StoreSignal(kRawClock, L"Nowhere", true, page.slots);
             return editor.WorkingSignals()[kRawClock].group == -1 && !editor.WorkingSignals()[kRawClock].active;
         },
         {{'s', 6, kRawClock}},
         {6, 6, 6},
         {L"Peak", L"Low", L"Second"}},
    };
    page.Take();
    other.Take();
    for (Step const& step : steps) {
        SCOPED_TRACE(step.what);
        EXPECT_TRUE(step.run());
        EXPECT_EQ(other.Take(), step.heard);
        EXPECT_EQ(page.Take(), std::vector<E>()) << "the page does not hear its own edits";
        EXPECT_EQ(editor.Changes().words[0], step.words[0]);
        EXPECT_EQ(editor.Changes().words[1], step.words[1]);
        EXPECT_EQ(editor.Changes().words[2], step.words[2]);
        EXPECT_EQ(Names(editor.WorkingFilters()), step.filters);
    }
    EXPECT_EQ(Names(editor.AppliedFilters()), (std::vector<std::wstring>{L"Peak", L"Low", L"Rumble"}));
    for (auto const& [index, group] : editor.WorkingGroups())
        for (auto const& [entry, member] : group.filterset())
            EXPECT_NE(member.id, rumble) << "no group uses the deleted filter";
    EXPECT_NE(low, -1);
}

TEST_F(RawFilterEditorTest, GroupEditsAndANewGroupAfterALowerKeyWasDeleted) {
    CRawFilterEditor& editor = Editor();
    EventLog page(editor);
    EventLog other(editor);
    int const live = GroupKey(L"Live"), spare = GroupKey(L"Spare");
    ASSERT_EQ(live, 0);
    ASSERT_EQ(spare, 1);
    // A new group's key is the number of groups.
    EXPECT_EQ(editor.NewGroup(page.slots), 2);
    EXPECT_EQ(editor.WorkingGroups().find(2)->second.name(), CString(kDash));
    EXPECT_EQ(editor.NewGroup(page.slots), -1) << "the placeholder name is taken";
    EXPECT_FALSE(editor.RenameGroup(kDash, L"Spare", page.slots));
    EXPECT_TRUE(editor.RenameGroup(kDash, L"Fresh", page.slots));
    ASSERT_TRUE(editor.DeleteGroup(L"Live"));
    EXPECT_EQ(page.Take(), (std::vector<EventLog::Entry>{{'g', 6, 0}})) << "a deletion is heard by the page too";
    // Groups 1 and 2 are left: the count names the taken key 2, so the new group takes key 3.
    EXPECT_EQ(editor.NewGroup(page.slots), 3);
    EXPECT_EQ(editor.WorkingGroups().size(), 3u);
    EXPECT_EQ(editor.WorkingGroups().find(2)->second.name(), CString(L"Fresh")) << "the group of key 2 stays";
    EXPECT_EQ(editor.WorkingGroups().find(3)->second.name(), CString(kDash));
    std::vector<unsigned> const entries =
        editor.AddFiltersToGroup(L"Fresh", {CString(L"Peak"), CString(L"Unknown"), CString(L"Low")});
    ASSERT_EQ(entries.size(), 2u) << "names without a filter are skipped";
    auto const& fresh = editor.WorkingGroups().find(L"Fresh")->second;
    EXPECT_EQ(fresh.filterset().at(entries[0]).id, FilterKey(L"Peak"));
    EXPECT_FALSE(fresh.filterset().at(entries[0]).on) << "added entries start inactive";
    EXPECT_TRUE(editor.AddFiltersToGroup(L"Unknown", {CString(L"Peak")}).empty());
    EXPECT_TRUE(editor.DeleteGroupEntry(L"Fresh", entries[0]));
    EXPECT_EQ(editor.WorkingGroups().find(L"Fresh")->second.filterset().size(), 1u);
    EXPECT_EQ(other.Take(), (std::vector<EventLog::Entry>{
                                {'g', 6, 2}, {'g', 6, 2}, {'g', 6, 0}, {'g', 6, 3}, {'g', 6, 2}, {'g', 6, 2}}));
    EXPECT_EQ(editor.Changes().words[1], 6u);
}

TEST_F(RawFilterEditorTest, ApplyHandsOnlyStructureChangesToTheHub) {
    CRawFilterEditor& editor = Editor();
    CFilterHub& hub = CFilterHub::Instance();
    EventLog log(editor);
    // Values only: nothing is copied, the words are cleared.
    editor.ToggleFilterActive(FilterKey(L"Low"));
    EXPECT_EQ(editor.Changes().words[0], 5u);
    EXPECT_EQ(hub.PendingAdiabatic(), 1u) << "the toggle reaches the live filter through the hub";
    log.Take();
    editor.Apply();
    EXPECT_FALSE(editor.HasChanges());
    EXPECT_TRUE(hub.CopyOfPendingFilters().empty());
    EXPECT_FALSE(hub.ChangeFlags().Any());
    EXPECT_TRUE(log.Take().empty());
    // A new filter: filters copied, applied copy set, (2, -1) to all.
    int const key = editor.NewFilter(CRawFilterEditor::new_polynomial, {});
    ASSERT_TRUE(editor.RenameFilter(kDash, L"Extra", {}));
    editor.StoreSignal(kRawClock, L"Live", true, {});
    log.Take();
    editor.Apply();
    EXPECT_EQ(log.Take(), (std::vector<EventLog::Entry>{{'f', 2, -1}, {'s', 2, -1}}));
    EXPECT_EQ(Names(hub.CopyOfPendingFilters()), (std::vector<std::wstring>{L"Peak", L"Low", L"Rumble", L"Extra"}));
    EXPECT_EQ(Names(editor.AppliedFilters()), Names(hub.CopyOfPendingFilters()));
    EXPECT_EQ(hub.CopyOfPendingSignals().at(kRawClock).group, GroupKey(L"Live"));
    EXPECT_TRUE(hub.CopyOfPendingGroups().empty()) << "groups did not change";
    EXPECT_EQ(hub.ChangeFlags().words[0], 0x2u) << "the editor's own bit 0x4 is cleared";
    EXPECT_EQ(hub.ChangeFlags().words[2], 0x2u);
    EXPECT_EQ(hub.PendingAdiabatic(), 0u) << "the whole copy supersedes the pushed coefficients";
    EXPECT_FALSE(editor.WorkingFilters().find(key)->second->changed());
    // The next train takes the pending stores over.
    CTypedSignal<uint32_t> signal = RawSignal({Noise(64, 3), Noise(64, 4)}, {kRawTime, kRawClock});
    Send(signal);
    EXPECT_TRUE(platform::testing::PumpUntil([&] { return !hub.HasPending(); }));
    EXPECT_NE(hub.CopyOfFilters().find(L"Extra"), hub.CopyOfFilters().end());
}

TEST_F(RawFilterEditorTest, CancelWithoutDesignDialogsRevertsAddedFiltersAndTheirGroupEntries) {
    CRawFilterEditor& editor = Editor();
    CFilterHub& hub = CFilterHub::Instance();
    int const added = editor.NewFilter(CRawFilterEditor::new_parametric, {});
    editor.AddFiltersToGroup(L"Spare", {CString(kDash)});
    editor.ToggleFilterActive(FilterKey(L"Peak"));
    EventLog log(editor);
    EXPECT_TRUE(editor.DiscardIfLastEditor(nullptr));
    EXPECT_EQ(Names(editor.WorkingFilters()), (std::vector<std::wstring>{L"Peak", L"Low", L"Rumble"}));
    for (auto const& [index, group] : editor.WorkingGroups())
        for (auto const& [entry, member] : group.filterset())
            EXPECT_NE(member.id, added);
    EXPECT_TRUE(editor.WorkingFilters().find(FilterKey(L"Peak"))->second->active()) << "the applied activity";
    EXPECT_EQ(log.Take(), (std::vector<EventLog::Entry>{{'f', 7, -1}}));
    EXPECT_FALSE(editor.HasChanges());
    EXPECT_EQ(hub.PendingAdiabatic(), 3u) << "every live filter takes its applied twin back";
    // Group and signal edits are not rolled back; the next reload replaces them.
    EXPECT_EQ(editor.WorkingGroups().find(L"Spare")->second.filterset().size(), 1u);
}

TEST_F(RawFilterEditorTest, FiltersInUseComeFromActiveSignalsOfKnownGroupsAndTheirActiveEntries) {
    CRawFilterEditor& editor = Editor();
    EXPECT_EQ(editor.FiltersInUse(), (std::set<int>{FilterKey(L"Peak"), FilterKey(L"Low")}));
    ASSERT_EQ(editor.Legend().size(), 2u);
    EXPECT_EQ(*editor.Legend()[0].name, CString(L"Peak"));
    // An active signal whose group is not among the working groups adds nothing.
    editor.WorkingSignals()[kRawClock].active = true;
    editor.WorkingSignals()[kRawClock].group = 42;
    EXPECT_EQ(editor.FiltersInUse().size(), 2u);
    editor.WorkingSignals()[kRawClock].group = GroupKey(L"Spare");
    EXPECT_EQ(editor.FiltersInUse().count(FilterKey(L"Rumble")), 1u);
    unsigned const entry = editor.WorkingGroups().find(L"Spare")->second.filterset().begin()->first;
    editor.SetEntryActive(L"Spare", entry, false, {});
    EXPECT_EQ(editor.FiltersInUse().count(FilterKey(L"Rumble")), 0u) << "inactive entries are not in use";
}

TEST_F(RawFilterEditorTest, BadInputIsRefusedAndTheWorkingCopyKeepsItsValues) {
    CRawFilterEditor& editor = Editor();
    int const peak = FilterKey(L"Peak");
    float const limit = editor.WorkingFilters().find(peak)->second->limit();
    struct Case {
        float value;
        bool stored;
    } const limits[] = {{0.0f, false}, {0.25f, false}, {-0.1f, false}, {0.3f, false}, {0.2f, true}};
    for (Case const& c : limits) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(editor.ChangeLimit(L"Peak", c.value, {}), c.stored);
        EXPECT_FLOAT_EQ(editor.WorkingFilters().find(peak)->second->limit(), c.stored ? c.value : limit);
    }
    EXPECT_FALSE(editor.ChangeLimit(L"Nobody", 0.1f, {}));

    // A coefficient file that cannot be read: reported, the filter keeps its file.
    int const file = editor.NewFilter(CRawFilterEditor::new_file, {});
    ASSERT_TRUE(editor.RenameFilter(kDash, L"FromFile", {}));
    fs::path const prototype = fs::path(TestData()) / "../../filters/testdata/halfgain.adt";
    CString const good(fs::absolute(prototype).lexically_normal().wstring().c_str());
    ASSERT_TRUE(editor.ChangeFilterFile(L"FromFile", good, {}));
    auto* filter = dynamic_cast<Filter::CFileFilter*>(editor.WorkingFilters().find(file)->second);
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->size(), 1u);
    EXPECT_FALSE(editor.ChangeFilterFile(L"FromFile", folder.File("missing.adt"), {}));
    EXPECT_FALSE(reports.Containing(L"could not be loaded").empty()) << "the failure is reported";
    CString absolute = CRawFilterEditor::AbsoluteFileName(filter->filename());
    absolute.Replace(L'\\', L'/');
    EXPECT_EQ(absolute, good);
    EXPECT_EQ(filter->size(), 1u) << "the coefficients stay";
    EXPECT_TRUE(editor.ChangeFilterFile(L"FromFile", good, {})) << "the same file changes nothing";

    // The order source resolves against the parameter database.
    ASSERT_TRUE(editor.ChangeOrderSource(L"Peak", L"Speed", {}));
    EXPECT_EQ(editor.WorkingFilters().find(peak)->second->ordersource_id(), kRawSpeed);
}

TEST_F(RawFilterEditorTest, SettingsKeepTheLogLogOption) {
    CRawFilterEditor& editor = Editor();
    editor.LogLogPlots(false);
    editor.SaveSettings();
    EXPECT_FALSE(CSeaBase::ApplicationSea()->LookupGetBool(L"IIRFilter-Dialog", 0, true));
    EXPECT_FALSE(CSeaBase::PreferenceSea()->LookupGetBool(L"IIRFilter-ShowQuickAccessBar", 0, true))
        << "no frame lives";
    editor.LogLogPlots(true);
    editor.LoadSettings();
    EXPECT_FALSE(editor.LogLogPlots());
}

// Coefficient files inside the configuration's parent folder are kept relative to the
// configuration's folder, others absolute; both load against the default path without the
// process's current folder.
TEST(RawFilterEditorFiles, CoefficientFilesNearTheConfigurationAreKeptRelative) {
    platform::testing::TempFolder top;
    fs::path const project = top.Path() / "Project";
    fs::path const shared = top.Path() / "Shared";
    platform::testing::TempFolder elsewhere;
    for (fs::path const& folder : {project, shared})
        fs::create_directories(folder);
    fs::path const prototype = fs::path(TestData()) / "../../filters/testdata/halfgain.adt";
    fs::copy_file(prototype, shared / "near.adt");
    fs::copy_file(prototype, elsewhere.Path() / "far.adt");
    fs::copy_file(prototype, project / "inside.adt");
    // The project's seas for the test; the program's come back after it.
    seatest::ScopedSeas seas;
    seas.Seas().Cleanup();
    // Given with '\\' the default folder ends in one, as the current folder's does.
    ASSERT_TRUE(seas.Seas().InitAppDirect((project.wstring() + L"\\Application.sea").c_str()));
    fs::path const before = fs::current_path();

    CRawFilterEditor editor(CFilterHub::Instance());
    ASSERT_EQ(editor.NewFilter(CRawFilterEditor::new_file, {}), 0);
    struct Case {
        fs::path file;
        std::wstring stored;
    } const cases[] = {
        {shared / "near.adt", L"../Shared/near.adt"},
        {elsewhere.Path() / "far.adt", (elsewhere.Path() / "far.adt").wstring()},
        {project / "inside.adt", L"inside.adt"},
    };
    EventLog log(editor);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.file.string());
        ASSERT_TRUE(editor.ChangeFilterFile(kDash, CString(c.file.wstring().c_str()), {}));
        auto const* filter = dynamic_cast<Filter::CFileFilter const*>(editor.WorkingFilters().begin()->second);
        CString stored = filter->filename();
        stored.Replace(L'\\', L'/');
        EXPECT_EQ(std::wstring(stored.GetString()), c.stored);
        EXPECT_EQ(filter->size(), 1u) << "the coefficients were read";
        CString absolute = CRawFilterEditor::AbsoluteFileName(filter->filename());
        absolute.Replace(L'\\', L'/');
        EXPECT_EQ(absolute, CString(c.file.lexically_normal().wstring().c_str()));
        log.Take();
        EXPECT_TRUE(editor.ChangeFilterFile(kDash, CString(c.file.wstring().c_str()), {}));
        EXPECT_TRUE(log.Take().empty()) << "the same file again changes nothing";
    }
    EXPECT_EQ(fs::current_path(), before) << "the process's folder stays";
}

// ---- design dialogs: scales and responses ----

TEST(FilterDesignScales, SlidersMapValuesBothWays) {
    struct Case {
        char const* what;
        CDesignSliderScale scale;
        int minimum, maximum, page;
        float value;
        int position;
        float back;  // the value the position gives back
    };
    // e = steps / (hi - lo), range [int(lo e), int(hi e)], position = int(x e + 0.5), back
    // p (hi - lo) / (max - min); logarithmic x = lo + (hi - lo) ln(v / y0) / ln(y1 / y0) and back
    // y0 (y1 / y0)^((x - lo) / (hi - lo)) (worked out in double precision).
    Case const cases[] = {
        {"linear frequency", CDesignSliderScale::Frequency(1.0f / 48000, false), 0, 10000, 200, 1000.0f, 417,
         1000.796f},
        {"linear frequency, top", CDesignSliderScale::Frequency(1.0f / 48000, false), 0, 10000, 200, 24000.0f, 10000,
         23999.9f},
        {"logarithmic frequency", CDesignSliderScale::Frequency(1.0f / 48000, true), 0, 10000, 200, 1000.0f, 7435,
         1000.379f},
        {"logarithmic frequency, bottom", CDesignSliderScale::Frequency(1.0f / 48000, true), 0, 10000, 200, 0.1f, 0,
         0.099995f},
        {"spacing 0 counts as 10 us", CDesignSliderScale::Frequency(0.0f, false), 0, 10000, 200, 50000.0f, 10000,
         49999.9f},
        {"order", CDesignSliderScale::Order(), 1, 10001, 200, 2.5f, 25, 2.49975f},
        {"width", CDesignSliderScale::Width(), 10, 1010, 20, 0.5f, 640, 0.501278f},
        {"width, bottom", CDesignSliderScale::Width(), 10, 1010, 20, 0.01f, 10, 0.0099937f},
        {"width, top", CDesignSliderScale::Width(), 10, 1010, 20, 5.0f, 1010, 4.99686f},
        {"gain", CDesignSliderScale::Gain(), -75, 75, 3, 6.0f, 6, 6.0f},
        {"gain, negative: the position is truncated", CDesignSliderScale::Gain(), -75, 75, 3, -12.0f, -11, -11.0f},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.scale.Minimum(), c.minimum);
        EXPECT_EQ(c.scale.Maximum(), c.maximum);
        EXPECT_EQ(c.scale.PageSize(), c.page);
        EXPECT_EQ(c.scale.Position(c.value), c.position);
        EXPECT_NEAR(c.scale.Value(c.position), c.back, 1e-3f * std::max(1.0f, std::fabs(c.back)));
    }
}

TEST(FilterDesignScales, TextThatIsNoNumberGivesZero) {
    struct Case {
        wchar_t const* text;
        float value;
    } const cases[] = {{L"12.5", 12.5f}, {L"  -3", -3.0f}, {L"1e3", 1000.0f},
                       {L"abc", 0.0f},   {L"", 0.0f},      {L"7 Hz", 7.0f}};
    for (Case const& c : cases)
        EXPECT_FLOAT_EQ(DesignNumber(c.text), c.value) << CStringA(c.text).GetString();
}

TEST_F(RawFilterEditorTest, ResponsesOfASectionAndOfTheCascadeMatchSosfreqz) {
    CRawFilterEditor& editor = Editor();
    Filter::CFilter& peak = *editor.WorkingFilters().find(L"Peak")->second;
    float const interval = 1.0f / 48000;
    peak.calculate();
    peak.delta(interval);
    CBiquad const& cascade = peak.biquad();
    ASSERT_EQ(cascade.size(), 2u);
    auto coefficients = [&](unsigned i, bool withFactor) {
        Filter::zCoefs const& z = cascade.ZCoefs(i);
        float const f = withFactor ? cascade.factor() : 1.0f;
        std::vector<std::string> values;
        for (float v : {z.b0 * f, z.b1 * f, z.b2 * f, z.a0, z.a1, z.a2})
            values.push_back(std::to_string(v));
        return values;
    };
    for (bool log : {true, false}) {
        SCOPED_TRACE(log ? "log" : "linear");
        std::vector<float> const hertz = filterresponse::Frequencies(interval, log);
        ASSERT_EQ(hertz.size(), 1024u);
        EXPECT_NEAR(hertz.front(), 0.5f, 1e-4f);
        EXPECT_NEAR(hertz.back(), 24000.0f, log ? 300.0f : 30.0f) << "up to half the sample rate";
        std::vector<std::string> arguments = {"48000"};
        for (unsigned i = 0; i < 2; ++i) {
            auto const section = coefficients(i, i == 0);
            arguments.insert(arguments.end(), section.begin(), section.end());
        }
        std::vector<float> const total = RunReference("sosfreqz_reference.py", hertz, arguments);
        std::vector<float> const got = filterresponse::Cascade(cascade, interval, log);
        ASSERT_EQ(total.size(), got.size());
        for (size_t k = 0; k < got.size(); ++k)
            ASSERT_NEAR(got[k], total[k], 0.01f) << k << " at " << hertz[k] << " Hz";
        std::vector<std::string> second = {"48000"};
        auto const section = coefficients(1, true);
        second.insert(second.end(), section.begin(), section.end());
        std::vector<float> const expected = RunReference("sosfreqz_reference.py", hertz, second);
        std::vector<float> const one = filterresponse::Section(cascade, 1, interval, log);
        for (size_t k = 0; k < one.size(); ++k)
            ASSERT_NEAR(one[k], expected[k], 0.01f) << k;
    }
}

TEST_F(RawFilterEditorTest, DesignEditsMarkTheFilterAndSectionsComeAndGo) {
    CRawFilterEditor& editor = Editor();
    EventLog log(editor);
    CFilterDesignModel design(editor, true, -1);
    ASSERT_TRUE(design.SetFilter(FilterKey(L"Peak")));
    EXPECT_FALSE(design.SetFilter(99));
    ASSERT_TRUE(design.SetFilter(FilterKey(L"Peak")));
    design.Select({0, 1});
    EXPECT_EQ(design.Selection(), -2);
    EXPECT_FALSE(design.FrequencyRowEnabled()) << "several rows in section mode";
    design.Select({1});
    EXPECT_EQ(design.SectionUsed(), 1);
    EXPECT_FLOAT_EQ(design.Frequency(1), 3000.0f);
    design.SetFrequency(1, 2500.0f);
    design.Recompute();
    design.MarkAdiabaticallyChanged();
    EXPECT_TRUE(design.Live()) << "a parameter change waits for nothing";
    design.AddSection();
    EXPECT_EQ(design.Filter()->size(), 3u);
    EXPECT_FALSE(design.Live()) << "a definition change waits for Apply";
    design.DeleteSections({0, 2});
    ASSERT_EQ(design.Filter()->size(), 1u);
    EXPECT_FLOAT_EQ(design.Frequency(0), 2500.0f) << "the middle section is left";
    design.DeleteSections({0});
    EXPECT_EQ(design.SectionUsed(), -1);
    EXPECT_EQ(log.Take(), (std::vector<EventLog::Entry>{{'f', 5, 0}, {'f', 6, 0}, {'f', 6, 0}, {'f', 6, 0}}));

    // A speed-following filter whose source stands is previewed at speed 10.
    Filter::CFilter& low = *editor.WorkingFilters().find(L"Low")->second;
    low.ordersource(L"Speed");
    low.ordersource_id(kRawSpeed);
    low.orders().assign(1, 3.0f);
    CFilterDesignModel polynomial(editor, false);
    ASSERT_TRUE(polynomial.SetFilter(FilterKey(L"Low")));
    polynomial.Recompute();
    EXPECT_FLOAT_EQ(low.frequencies()[0], 30.0f);
    EXPECT_FLOAT_EQ(polynomial.Frequency(0), 3.0f) << "orders for speed-following filters";
    EXPECT_EQ(polynomial.FrequencyScale().Maximum(), CDesignSliderScale::Order().Maximum());
}

// ---- the running filter ----

// The live group's sections as sosfilt arguments.
std::vector<std::string> LiveSections() { return GroupSections(L"Live"); }

TEST_F(RawFilterEditorTest, ADesignChangeAndARevertReachTheRunningFilterWithoutASeam) {
    constexpr unsigned n = 2000;
    std::vector<float> const input = Noise(3 * n, 21);
    std::vector<float> output;
    auto pass = [&](unsigned part) {
        std::vector<float> samples(input.begin() + part * n, input.begin() + (part + 1) * n);
        CTypedSignal<uint32_t> signal = RawSignal({samples, Noise(n, 30 + part)}, {kRawTime, kRawClock});
        Send(signal);
        auto const received = tree.Sink().Trains();
        ASSERT_EQ(received.size(), 1u);
        std::vector<float> const values = Channel(*received[0].raw, 0);
        output.insert(output.end(), values.begin(), values.end());
    };
    // The history so far is dropped: the first part starts from rest.
    tree.Destroy();
    CFilterHub::Instance().Signals().clear();
    tree.Build(RawFilterTree());
    CRawFilterEditor& fresh = *CFilterHub::Instance().Editor();
    pass(0);
    std::vector<std::string> arguments = {std::to_string(LiveSections().size() / 6)};
    std::vector<std::string> const before = LiveSections();
    ASSERT_EQ(before.size(), 4u * 6u) << "two peak sections, two Butterworth sections";
    arguments.insert(arguments.end(), before.begin(), before.end());

    // The design dialog moves the second section of the peak filter.
    CFilterDesignModel design(fresh, true);
    ASSERT_TRUE(design.SetFilter(fresh.WorkingFilters().find(L"Peak")->first));
    design.Select({1});
    design.SetFrequency(1, 1800.0f);
    design.Recompute();
    design.MarkAdiabaticallyChanged();
    EXPECT_EQ(CFilterHub::Instance().PendingAdiabatic(), 1u);
    pass(1);
    std::vector<std::string> const after = LiveSections();
    EXPECT_NE(after, before);
    arguments.insert(arguments.end(), after.begin(), after.end());
    EXPECT_TRUE(fresh.HasChanges());

    // Cancel: the applied coefficients come back the same way.
    EXPECT_TRUE(fresh.DiscardIfLastEditor(nullptr));
    pass(2);
    EXPECT_EQ(LiveSections(), before);
    arguments.insert(arguments.end(), before.begin(), before.end());

    std::vector<float> const expected = RunReference("sosfilt_switch_reference.py", input, arguments);
    ASSERT_EQ(expected.size(), output.size());
    for (size_t i = 0; i < output.size(); ++i)
        ASSERT_NEAR(output[i], expected[i], 2e-4f * (1.0f + std::fabs(expected[i]))) << i;
}

// Editing, applying and reverting on the main thread while a thread head filters.
TEST_F(RawFilterEditorTest, EditingWhileTheWorkerFiltersHasNoRace) {
    tree.Destroy();
    CFilterHub::Instance().Signals().clear();
    tree.Build(RawFilterThreadTree());
    CRawFilterEditor& editor = *CFilterHub::Instance().Editor();
    CFilterHub& hub = CFilterHub::Instance();
    constexpr int kTrains = 60;
    for (int round = 0; round < kTrains; ++round) {
        CTypedSignal<uint32_t> signal = RawSignal({Noise(256, 40), Noise(256, 41)}, {kRawTime, kRawClock}, 800);
        CTrain train;
        train.couple(signal);
        tree.Source().Send(train);
        CFilterDesignModel design(editor, true);
        ASSERT_TRUE(design.SetFilter(editor.WorkingFilters().find(L"Peak")->first));
        switch (round % 4) {
        case 0:
            design.SetFrequency(0, 900.0f + float(round));
            design.Recompute();
            design.MarkAdiabaticallyChanged();
            break;
        case 1: editor.ToggleFilterActive(editor.WorkingFilters().find(L"Low")->first); break;
        case 2:
            editor.StoreSignal(kRawClock, L"Spare", round % 8 == 2, {});
            editor.ApplyAndRefresh();
            break;
        default: editor.DiscardIfLastEditor(nullptr); break;
        }
        platform::testing::PumpFor(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(
        platform::testing::PumpUntil([&] { return tree.Sink().Count() == size_t(kTrains); }, std::chrono::seconds(20)));
    ASSERT_TRUE(platform::testing::PumpUntil([&] { return !hub.HasPending(); }));
}

}  // namespace
