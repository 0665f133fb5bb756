// The trigger module on scripted speed profiles against an independent Python model
// (testdata/trigger_model.py): grid run-up, fall-back inside the grid, swapped bounds, dwell,
// single cell, chained triggers, measurement start inside the window and no time signal; then
// the parameter errors, the limits of four conditions and fifteen lists, and the settings.

#include "TessilTestSupport.h"
#include "VarnockTestSupport.h"

#include "speed-and-resampling/triggers/TriggerModule.h"

#include "Sibrant/Signalieee32.h"

#include "Dunmere/Lake.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/testing/Processes.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/BuildPaths.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace varnocktest {
namespace {

// A block lasts a quarter of a second and holds four hops of 64 frames. One second is 16 hops, the
// figure to use when reading the dwell scenarios.
constexpr unsigned kFrames = 256;
constexpr float kTriggerRate = 1024.0f;
constexpr unsigned kHop = 64;

// One row of the trigger table, filled by position. The same row goes to the lake and to the
// Python model, so a new field must be added to both writers. A chain of -1 means that no other
// trigger is needed first.
struct Row {
    int trigger, signal, kind;
    float start, stop, step;
    int dwell, edge, window, chain;
};

// Everything that one run needs, given alike to the module and to the model. time tells whether
// the lake has a time signal, which a dwell depends on.
struct Scenario {
    char const* name;
    bool time;
    std::vector<int> triggers;
    std::vector<Row> rows;
    std::vector<float> values;                  // one per hop, four hops per block
    std::vector<std::pair<int, int>> measures;  // (block, code)
};

// The fixture lake with the scenario's trigger tables; without a time signal no property has
// sensor type 4.
void ReadLake(Scenario const& s, platform::testing::TempFolder const& folder) {
    std::ostringstream rows;
    // Counts the rows already written per trigger, since the table key is test step, trigger and
    // row. Rows for triggers 1, 1 and 2 get the row numbers 0, 1 and 0. The leading 3 is the test
    // step that EnterTestStep begins.
    std::map<int, int> rowOf;
    for (Row const& r : s.rows)
        rows << "\t3 " << r.trigger << " " << rowOf[r.trigger]++ << " " << r.signal << " " << r.kind << " " << r.start
             << " " << r.stop << " " << r.step << " " << r.dwell << " " << r.edge << " " << r.window << " " << r.chain
             << " 0\n";
    std::string lake = TriggerLake(s.triggers, rows.str());
    if (!s.time)
        ReplaceSection(lake, "TAppSignalProperty", "\t20 2 rpm 1 0 0\n\t12 0 s 0 3 0\n\t7 0 ---- 1 -1 0\n");
    ReadLakeText(lake, (folder.Path() / "triggers.lake").string());
    CQtParamInstance params(nullptr);
    // Checks that the lake really holds the case the scenario asks for. A failed ASSERT leaves
    // only this function; the calling test goes on.
    ASSERT_EQ(params.TimeSignalId(), s.time ? 7 : -1);
}

std::string EventLine(int block, CTriggerInfo const& e) {
    // Module and model are compared as text, so the order of the fields and the number format must
    // match what the Python script prints.
    std::ostringstream line;
    line << block << " " << e.TriggerId() << " " << e.Position() << " " << e.State() << " " << e.Value() << " "
         << e.Cell() << " " << e.Distance();
    return line.str();
}

// Writes the scenario as text, lets the Python model work through it and returns its events, one
// line each, in the form of EventLine.
std::vector<std::string> ModelEvents(Scenario const& s, platform::testing::TempFolder const& folder) {
    std::string const in = (folder.Path() / "scenario.txt").string();
    std::string const out = (folder.Path() / "events.txt").string();
    {
        // The inner scope closes the file, so that its whole content is on disk before Python
        // reads it.
        std::ofstream file(in);
        file << "time " << (s.time ? 1 : 0) << "\nblock " << kFrames << " " << kTriggerRate << "\ntriggers";
        for (int id : s.triggers)
            file << " " << id;
        file << "\n";
        for (Row const& r : s.rows)
            file << "row " << r.trigger << " " << r.signal << " " << r.kind << " " << r.start << " " << r.stop << " "
                 << r.step << " " << r.dwell << " " << r.edge << " " << r.window << " " << r.chain << "\n";
        for (auto const& m : s.measures)
            file << "measure " << m.first << " " << m.second << "\n";
        // One line of four values per block. The inner loop reads four values without a check, so
        // the number of values must be a multiple of four; Join sees to that.
        for (size_t i = 0; i < s.values.size(); i += kFrames / kHop) {
            file << "values " << kHop;
            for (size_t k = i; k < i + kFrames / kHop; ++k)
                file << " " << s.values[k];
            file << "\n";
        }
    }
    std::string printed;
    std::string const command =
        "/usr/bin/python3 " +
        platform::testing::ShellQuoted(platform::testing::TreePath(VARNOCK_TESTDATA "/trigger_model.py")) + " " +
        platform::testing::ShellQuoted(in) + " " + platform::testing::ShellQuoted(out) + " 2>&1";
    // A failed script shows its output here but does not stop the function. The list may then be
    // empty, which the caller checks for.
    EXPECT_EQ(platform::testing::RunCommand(command, printed), 0) << printed;
    std::vector<std::string> lines;
    std::ifstream file(out);
    for (std::string line; std::getline(file, line);)
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

// A rising ramp of `count` hops from `from` by `step`.
std::vector<float> Ramp(float from, float step, unsigned count) {
    // Each value is computed from its index rather than by repeated adding, so rounding errors do
    // not build up. Ramp(800, 25, 100) ends at 800 + 25 * 99 = 3275.
    std::vector<float> v(count);
    for (unsigned i = 0; i < count; ++i)
        v[i] = from + step * static_cast<float>(i);
    return v;
}

std::vector<float> Join(std::initializer_list<std::vector<float>> parts) {
    std::vector<float> all;
    for (auto const& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    // Fills the last block by repeating the last value: parts of 10, 8 and 40 hops make 58 and are
    // filled up to 60. With no values at all the condition is false at once, so back() is not
    // called on an empty vector.
    while (all.size() % (kFrames / kHop) != 0)
        all.push_back(all.back());
    return all;
}

std::vector<float> Hold(float v, unsigned hops) { return std::vector<float>(hops, v); }

class TriggerTest : public ResampTest {
protected:
    tessiltest::States states;

    CTriggerModule* MakeModule() { return Child<CTriggerModule>(L"Trigger"); }

    // A test object inserted and test step 3 begun.
    void EnterTestStep(CTriggerModule& module) {
        // The order counts: the test object is inserted before the test step begins. The first
        // pair spells out its type so that the type of the second follows from it.
        for (auto const& [text, arg] : {std::pair<wchar_t const*, long>{L"InsertCandidate", 0}, {L"BeginMode", 3}}) {
            CThreadSynch::Key key = states.Command(text, arg);
            CTrain train;
            train.couple(key);
            module.ClearEvents();
            // These trains carry only a state key and no samples.
            module.ProcessStateOnly(train);
        }
    }
    // Insert, test step 3, then the blocks; the events as "block trigger position state value cell
    // distance" lines.
    std::vector<std::string> Run(CTriggerModule& module, Scenario const& s) {
        // The trigger tables belong to a test step, so it must have begun before the first block
        // arrives.
        EnterTestStep(module);
        std::vector<std::string> lines;
        unsigned const perBlock = kFrames / kHop;
        for (size_t b = 0; b * perBlock < s.values.size(); ++b) {
            // A measure command is given before the block it names, so it already holds for the
            // first hop of that block.
            for (auto const& m : s.measures)
                if (m.first == static_cast<int>(b))
                    module.OnMeasureCommand(m.second);
            CSignalieee32 signal = FrameBlock(60, kFrames, kTriggerRate);
            // The four entries of 64 frames cover the block exactly, and the list is closed at the
            // same 256 frames as the signal it travels with.
            CFueGroeHopListe speed;
            speed.SetSignalId(20);
            speed.SetTimeBase(kTriggerRate);
            for (unsigned k = 0; k < perBlock; ++k)
                speed.AddEntry(kHop, s.values[b * perBlock + k]);
            speed.ListeAbschliessen(kFrames);
            CTrain train;
            train.couple(signal);
            train.couple(speed);
            // Events are cleared before each block so that the lines collected below belong to
            // block b alone.
            module.ClearEvents();
            bool const pending = module.ProcessTrain(train);
            // The return value of ProcessTrain must agree with the event list, and AppendEvents
            // must couple exactly one wagon per event.
            EXPECT_EQ(pending, !module.Events().empty());
            CTrain out;
            module.AppendEvents(out);
            EXPECT_EQ(out.count(), static_cast<int>(module.Events().size()));
            for (CTriggerInfo const& e : module.Events())
                lines.push_back(EventLine(static_cast<int>(b), e));
        }
        return lines;
    }
};

// Trigger rows of the scenarios: (trigger, signal, kind, start, stop, step, dwell, edge, window, chain).
Row Grid(int trigger, float start, float stop, float step, int dwell = 0, int kind = 1, int edge = 0, int window = 0,
         int chain = -1) {
    // The signal is always 20, the speed that Run feeds in. Mind the order of the arguments: dwell
    // comes before kind here but after step in Row, so Grid(2, 1000, 2000, 100, 0, 4) has dwell 0
    // and kind 4.
    return {trigger, 20, kind, start, stop, step, dwell, edge, window, chain};
}

TEST_F(TriggerTest, ScriptedProfilesGiveTheEventsOfThePythonModel) {
    // The profiles are counted in hops. In the one-second dwell, 1100 stays for 20 hops or 1.25 s,
    // long enough, while 1300 stays for 8 hops or 0.5 s, too short. In the measurement start, code
    // 5 comes before block 2, which is hop 8, when the speed is still 1500 and so inside the
    // window of 1000 to 2000.
    std::vector<Scenario> const scenarios = {
        {"grid run-up 1000 to 3000 by 100", false, {1}, {Grid(1, 1000, 3000, 100)}, Join({Ramp(800, 25, 100)}), {}},
        {"fall-back inside the grid",
         false,
         {1},
         {Grid(1, 1000, 3000, 100)},
         Join({Ramp(900, 50, 10), Ramp(1350, -40, 8), Ramp(1050, 60, 40)}),
         {}},
        {"swapped bounds fall", false, {1}, {Grid(1, 3000, 1000, 200)}, Join({Ramp(3300, -60, 50)}), {}},
        {"explicit falling edge on a rising run",
         false,
         {1},
         {Grid(1, 1000, 2000, 100, 0, 1, 3)},
         Join({Ramp(900, 30, 20), Ramp(1500, 60, 15), Ramp(2400, -40, 40)}),
         {}},
        {"dwell of one second",
         true,
         {1},
         {Grid(1, 1000, 2000, 250, 1)},
         Join({Hold(900, 4), Hold(1100, 20), Hold(1300, 8), Hold(1600, 30), Hold(2100, 8)}),
         {}},
        {"single cell with a dwell of two seconds",
         true,
         {1},
         {Grid(1, 1500, 2000, 0, 2, 1, 0, 3)},
         Join({Hold(1000, 8), Hold(1700, 40), Hold(1000, 8), Hold(1700, 40)}),
         {}},
        {"chained trigger",
         false,
         {1, 2},
         {Grid(1, 1000, 1500, 100), Grid(2, 1400, 2400, 200, 0, 3, 0, 0, 1)},
         Join({Ramp(900, 40, 60), Ramp(3300, -60, 40), Ramp(1000, 40, 40)}),
         {}},
        {"armed inside the window waits for a whole cell outside",
         false,
         {1},
         {Grid(1, 1000, 2000, 100)},
         Join({Hold(1500, 8), Ramp(1500, -30, 30), Ramp(600, 40, 40)}),
         {}},
        {"measurement start inside the window",
         false,
         {1, 2},
         {Grid(1, 1000, 2000, 100, 0, 2), Grid(2, 500, 3000, 500, 0, 6)},
         Join({Hold(1500, 8), Ramp(1500, 20, 20), Ramp(1900, 30, 20), Ramp(1000, 30, 20)}),
         {{2, 5}, {12, 4}}},
        {"no time signal: every leave with a dwell is invalid",
         false,
         {1},
         {Grid(1, 1000, 2000, 250, 1)},
         Join({Hold(900, 4), Hold(1100, 20), Hold(1300, 8), Hold(1600, 30), Hold(2100, 8)}),
         {}},
        {"two conditions with any-change edges",
         false,
         {1},
         {Grid(1, 1000, 2000, 100, 0, 1, 1)},
         Join({Ramp(950, 30, 30), Ramp(1850, -30, 30)}),
         {}},
    };
    for (Scenario const& s : scenarios) {
        SCOPED_TRACE(s.name);
        platform::testing::TempFolder folder;
        // The lake is read before the module is made, and each scenario gets a module of its own,
        // so no trigger state passes from one to the next.
        ReadLake(s, folder);
        CTriggerModule* module = MakeModule();
        std::vector<std::string> const got = Run(*module, s);
        std::vector<std::string> const expected = ModelEvents(s, folder);
        // Without this, a module and a model that both yield nothing would count as equal.
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(got, expected);
        // The module is taken out of the root before it is deleted, so the root keeps no pointer
        // to a dead object.
        root.RemoveModule(module);
        delete module;
    }
}

TEST_F(TriggerTest, GridRunUpGivesStartOneLeavePerCellAndStop) {
    Scenario const s{"grid", false, {1}, {Grid(1, 1000, 3000, 100)}, Join({Ramp(800, 25, 100)}), {}};
    platform::testing::TempFolder folder;
    ReadLake(s, folder);
    CTriggerModule* module = MakeModule();
    std::vector<std::string> const lines = Run(*module, s);
    // The window of 1000 to 3000 by 100 has 20 cells: one start, 20 leaves and one stop make 22.
    ASSERT_EQ(lines.size(), 22u);
    std::istringstream first(lines.front());
    int block = 0, trigger = 0, pos = 0, state = 0;
    first >> block >> trigger >> pos >> state;
    EXPECT_EQ(state, STriggerInfoPOD::start);
    for (size_t i = 1; i <= 20; ++i) {
        std::istringstream line(lines[i]);
        uint64_t cell = 0;
        int value = 0;
        // The value is read only to reach the cell behind it, and it must print as a whole number
        // for that to work.
        line >> block >> trigger >> pos >> state >> value >> cell;
        EXPECT_EQ(state, STriggerInfoPOD::leave);
        EXPECT_EQ(cell, i - 1) << "the left cell";
    }
    std::istringstream last(lines.back());
    last >> block >> trigger >> pos >> state;
    EXPECT_EQ(state, STriggerInfoPOD::stop);
    // The ramp runs on to 3275, beyond the window, so the trigger has finished.
    EXPECT_EQ(module->Triggers().at(0).state, CTrigger::Idle);
}

TEST_F(TriggerTest, BadRowsAreReportedAndLeaveTheTriggerDisabled) {
    // The faults are, in order: equal bounds, a step of 0, kind 4 and window 7. A step of 0 is not
    // wrong in itself: the single-cell scenario uses it with window 3, here it stands with window
    // 0.
    Scenario const s{"bad rows",
                     false,
                     {1, 2, 3},
                     {Grid(1, 1000, 1000, 100), Grid(1, 1000, 2000, 0), Grid(2, 1000, 2000, 100, 0, 4),
                      Grid(3, 1000, 2000, 100, 0, 1, 0, 7)},
                     Join({Ramp(800, 25, 60)}),
                     {}};
    platform::testing::TempFolder folder;
    ReadLake(s, folder);
    size_t const before = reports.Containing(L"CTrigger::ProcessTables(): parameter error").size();
    CTriggerModule* module = MakeModule();
    EXPECT_TRUE(Run(*module, s).empty());
    // Trigger 1: both rows bad; trigger 2: kind 4 refused without a message; trigger 3: window 7.
    EXPECT_EQ(reports.Containing(L"CTrigger::ProcessTables(): parameter error").size(), before + 3);
    // Trigger 2 must be checked as well, because its state is the only sign of the refusal.
    for (CTrigger const& t : module->Triggers())
        EXPECT_EQ(t.state, CTrigger::Disabled) << t.id;
}

TEST_F(TriggerTest, FourConditionsAtMostAndFifteenListsPerTrain) {
    // Five rows on five signals of five lists: the fifth is refused with one message.
    Scenario s{"five conditions", false, {1}, {}, {}, {}};
    // Signals 30 to 34, one row each, so every row needs a condition of its own.
    for (int k = 0; k < 5; ++k)
        s.rows.push_back({1, 30 + k, 1, 0.0f, 100.0f, 10.0f, 0, 0, 0, -1});
    platform::testing::TempFolder folder;
    ReadLake(s, folder);
    CTriggerModule* module = MakeModule();
    EnterTestStep(*module);
    CSignalieee32 signal = FrameBlock(61, kFrames, kTriggerRate);
    // Two lists more than the fifteen allowed, for signals 30 to 46.
    std::vector<CFueGroeHopListe> lists(17);
    CTrain train;
    train.couple(signal);
    for (size_t k = 0; k < lists.size(); ++k) {
        lists[k].SetSignalId(30 + static_cast<int>(k));
        lists[k].AddEntry(kFrames, 5.0f);
        lists[k].ListeAbschliessen(kFrames);
        train.couple(lists[k]);
    }
    size_t const conditionsBefore = reports.Containing(L"more than 4 conditions").size();
    size_t const listsBefore = reports.Containing(L"control-value lists in one block").size();
    module->ClearEvents();
    module->ProcessTrain(train);
    // The first fifteen lists are kept, signals 30 to 44, and those for 45 and 46 are dropped.
    // List number 15 is found at index 15, so the lists count from index 1.
    EXPECT_EQ(module->DroppedLists(), 2u);
    EXPECT_EQ(module->CurrentPoint().idx2id(15), 44);
    EXPECT_EQ(reports.Containing(L"more than 4 conditions").size(), conditionsBefore + 1);
    CTrigger const& t = module->Triggers().at(0);
    int used = 0;
    // Looks through all the slots, since the used ones need not be the first four.
    for (unsigned i = 0; i < CTrigger::kEntries; ++i)
        used += t.condition.InUse(i) ? 1 : 0;
    EXPECT_EQ(used, 4);
    module->ClearEvents();
    module->ProcessTrain(train);
    // The count is taken over both trains, so the message comes once and not again for each block.
    EXPECT_EQ(reports.Containing(L"control-value lists in one block").size(), listsBefore + 1);
}

// The window mode of the first row holds for every row: a later row's own mode is not read.
TEST_F(TriggerTest, LaterRowsFollowTheWindowModeOfTheFirst) {
    // Window 7 in the second row is the value that disables a trigger when it stands in the first
    // row, as in the test of the bad rows. Here it must have no effect.
    Scenario const s{"first row's window",
                     false,
                     {1},
                     {{1, 30, 1, 0.0f, 100.0f, 10.0f, 0, 0, 0, -1}, {1, 31, 1, 0.0f, 50.0f, 5.0f, 0, 0, 7, -1}},
                     {},
                     {}};
    platform::testing::TempFolder folder;
    ReadLake(s, folder);
    CTriggerModule* module = MakeModule();
    EnterTestStep(*module);
    CSignalieee32 signal = FrameBlock(62, kFrames, kTriggerRate);
    std::vector<CFueGroeHopListe> lists(2);
    CTrain train;
    train.couple(signal);
    for (size_t k = 0; k < lists.size(); ++k) {
        lists[k].SetSignalId(30 + static_cast<int>(k));
        lists[k].AddEntry(kFrames, 5.0f);
        lists[k].ListeAbschliessen(kFrames);
        train.couple(lists[k]);
    }
    size_t const before = reports.Containing(L"CTrigger::ProcessTables(): parameter error").size();
    module->ClearEvents();
    module->ProcessTrain(train);
    EXPECT_EQ(reports.Containing(L"CTrigger::ProcessTables(): parameter error").size(), before);
    CTrigger const& t = module->Triggers().at(0);
    EXPECT_EQ(t.windowMode, 0);
    int const second = module->CurrentPoint().id2idx(31);
    // A signal that is not found gives a negative index, which must not reach the casts to
    // unsigned below.
    ASSERT_GE(second, 0);
    ASSERT_TRUE(t.condition.InUse(static_cast<unsigned>(second)));
    // The second row keeps its own grid although it follows the first in its window mode: (50 - 0)
    // / 5 = 10 cells.
    EXPECT_EQ(t.condition.entries[static_cast<unsigned>(second)].count, 10) << "a grid of 0 to 50 by 5";
    EXPECT_NE(t.state, CTrigger::Disabled);
}

TEST_F(TriggerTest, SettingsAreGlobalKeys) {
    // The settings are stored before the module is made, because the getters are checked with no
    // further read. Column 0 of Trigger-Params is the time constant and column 1 the signal.
    CSeaBase::ApplicationSea()->LookupSetFloat(L"Trigger-Params", 0.5f, 0);
    CSeaBase::ApplicationSea()->LookupSetInt(L"Trigger-Params", 20, 1);
    CSeaBase::ApplicationSea()->LookupSetInt(L"Trigger-Debug", 7, 0);
    CTriggerModule* module = MakeModule();
    EXPECT_FLOAT_EQ(module->SmoothingTimeConstant(), 0.5f);
    EXPECT_EQ(module->SmoothingSignal(), 20);
    // The stored 7 is not kept as it is but comes back as 1.
    EXPECT_EQ(module->Debug(), 1);
    module->SetDebug(0);
    module->Lookup(lookup::write);
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(CSeaBase::ApplicationSea()->LookupGetInt(L"Trigger-Debug", 0, -1), 0);
}

}  // namespace
}  // namespace varnocktest
