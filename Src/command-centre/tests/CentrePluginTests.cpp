// Plug-ins below the command centre: they see every flow-control command first, may take it
// over, hear the receipts of their own sequencer commands and the completed insert.

#include "CentreRig.h"
#include "SeaTestSupport.h"

#include "command-centre/centre/CommandCenterPlugin.h"

#include "Runcible/SystemControlState.h"

#include "Bellcove/ResourceSea.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using pluvettest::CentreRig;

// A plug-in that logs what it is told and takes the codes it is given.
class RecordingPlugin : public CCommandCenterPlugin {
public:
    void SetCommandCenter(CCommandCenter* centre) override {
        // The base class keeps the pointer that CommandCenter() returns; without this call the
        // test of the gathered list would not find its centre there.
        CCommandCenterPlugin::SetCommandCenter(centre);
        log->push_back(Name() + L" centre");
    }
    void LookupParams(int mode) override { modes.push_back(mode); }
    // Notes how many broadcasts had gone out at this moment and whether the insert was still
    // running. The last test compares the number with the position of the completed broadcast.
    void OnInsertCompleted() override {
        CString line;
        line.Format(L"%s inserted after %d broadcasts%s", static_cast<wchar_t const*>(Name()),
                    static_cast<int>(rig->broadcasts.calls.size()),
                    rig->centre->InsertInProgress() ? L" while inserting" : L"");
        log->push_back(line);
    }
    bool OnCommand(int code, void const*, wchar_t const* text, long* result) override {
        CString line;
        // The value in brackets is the result as it arrives, before this plug-in changes it. It
        // shows what the plug-ins asked earlier have left there.
        line.Format(L"%s %d %s (%ld)", static_cast<wchar_t const*>(Name()), code, text != nullptr ? text : L"-",
                    *result);
        log->push_back(line);
        // A code that is not taken leaves the result alone, so the value of an earlier plug-in
        // passes through to the caller.
        if (takes.count(code) == 0)
            return false;
        *result = value;
        return true;
    }
    bool OnFinalReceipt(CControlSequencerCommand const& command) override {
        log->push_back(Name() + L" final " + command.Command());
        // True claims the receipt and ends the search, so the plug-ins further back in the list do
        // not hear of it.
        return command.Command() == claims;
    }
    bool OnFirstReceipt(CControlSequencerCommand const& command) override {
        log->push_back(Name() + L" first " + command.Command());
        return command.Command() == claims;
    }

    std::vector<CString>* log = nullptr;
    CentreRig* rig = nullptr;
    std::set<int> takes;
    long value = 0;
    CString claims;
    std::vector<int> modes;
};

// Three plug-ins writing to one log, which makes the order between them visible. The tests declare
// the tree before the rig: the plug-ins point into it and must be gone before it is.
struct PluginTree {
    std::vector<CString> log;
    RecordingPlugin* first = nullptr;
    RecordingPlugin* nested = nullptr;
    RecordingPlugin* second = nullptr;

    // `first` and `second` directly below the centre, `nested` one level further down between them.
    std::function<void(CentreRig&)> Populate() {
        // The lambda keeps a pointer to this tree, so the tree has to stay where it is until the
        // rig's constructor has called it.
        return [this](CentreRig& rig) {
            auto make = [&](CModule& parent, wchar_t const* name) {
                auto* plugin = new RecordingPlugin;
                // Log and rig are set before the module joins the tree, because a plug-in writes
                // to the log as soon as it is given its centre.
                plugin->log = &log;
                plugin->rig = &rig;
                return pluvettest::AddModule<RecordingPlugin>(parent, name, name, plugin);
            };
            first = make(*rig.centre, L"First");
            auto* group = rig.Add<CModule>(*rig.centre, L"Group", L"Group");
            nested = make(*group, L"Nested");
            second = make(*rig.centre, L"Second");
        };
    }
    std::vector<CString> Take() {
        std::vector<CString> taken;
        // Empties the log as well, so each check sees only the lines since the last one.
        taken.swap(log);
        return taken;
    }
};

std::vector<CString> PluginLogLines(std::initializer_list<wchar_t const*> lines) {
    return {lines.begin(), lines.end()};
}

TEST(PluvetCentrePlugins, GatheredInTreeOrderWithTheCentresSettings) {
    PluginTree tree;
    CentreRig rig(false, true, false, false, tree.Populate());
    // Nested comes last although its group was added before Second: the direct children of the
    // centre are gathered before those one level down.
    EXPECT_EQ(tree.Take(), PluginLogLines({L"First centre", L"Second centre", L"Nested centre"}));
    ASSERT_EQ(rig.centre->Plugins().size(), 3u);
    EXPECT_EQ(rig.centre->Plugins()[2], tree.nested);
    EXPECT_EQ(tree.first->CommandCenter(), rig.centre);
    // Read at "$PostCreate" only (not at "$Create", when the list is empty), written at file save.
    EXPECT_EQ(tree.nested->modes, std::vector<int>{lookup::readonly});
    rig.dispatcher.ProcessCommand(mcSetSpecialMode, 4, nullptr, mcFileSave);
    EXPECT_EQ(tree.first->modes, (std::vector<int>{lookup::readonly, lookup::write}));
}

TEST(PluvetCentrePlugins, SeeFirstAndTakeOver) {
    PluginTree tree;
    CentreRig rig(false, true, false, false, tree.Populate());
    tree.Take();
    // Observed by all, answered by the centre.
    EXPECT_EQ(rig.Flow(6, L"x"), 1);
    EXPECT_EQ(tree.Take(), PluginLogLines({L"First 6 x (0)", L"Second 6 x (0)", L"Nested 6 x (0)"}));
    // One takes it: all are still asked, the centre does nothing and returns the plug-in's value.
    tree.second->takes = {6};
    tree.second->value = 42;
    EXPECT_EQ(rig.Flow(6), 42);
    EXPECT_EQ(tree.Take(), PluginLogLines({L"First 6 - (0)", L"Second 6 - (0)", L"Nested 6 - (42)"}));
    // Two take it: both run, the last one's value stands.
    tree.first->takes = {6};
    tree.first->value = 7;
    EXPECT_EQ(rig.Flow(6), 42);
    // First puts 7 into the result, Second finds the 7 and replaces it with 42, and Nested sees
    // the 42 that the caller gets.
    EXPECT_EQ(tree.Take(), PluginLogLines({L"First 6 - (0)", L"Second 6 - (7)", L"Nested 6 - (42)"}));
}

TEST(PluvetCentrePlugins, TakingInsertStopsTheInsert) {
    PluginTree tree;
    CentreRig rig(false, true, false, false, tree.Populate());
    tree.nested->takes = {1};
    tree.nested->value = 5;
    EXPECT_EQ(rig.Flow(1, L"GBX-200"), 5);
    // Waits until no command is pending; otherwise the checks below could pass merely because an
    // insert had not got that far yet.
    ASSERT_TRUE(rig.Settle());
    EXPECT_FALSE(rig.centre->Inserted());
    EXPECT_TRUE(rig.loads.empty());
    EXPECT_TRUE(rig.broadcasts.Take().empty());
}

TEST(PluvetCentrePlugins, CodesWithoutOwnHandlingNeedAPlugin) {
    struct Case {
        unsigned long code;
        wchar_t const* name;
    } const cases[] = {{13, L"Ratio/Diff"}, {14, L"SGW/EGW"}, {27, L"Retype"}, {40, L"Command #40"}};
    {
        // This rig lives in a block of its own. Both rigs register a default shop and write shared
        // settings, so the first must be gone before the second is built.
        CentreRig rig(false);
        for (Case const& c : cases) {
            seatest::ReportRecorder output;
            EXPECT_EQ(rig.Flow(c.code), 0) << c.code;
            CString expected;
            // Code 40 has no name of its own and is reported by its number, "Command #40".
            expected.Format(L"Unhandled measure course command '%s' ! (Missing plugin?)\n", c.name);
            auto const lines = output.Containing(expected);
            ASSERT_EQ(lines.size(), 1u) << c.code;
            EXPECT_EQ(lines[0].category, PrWin::CatInternal);
            EXPECT_EQ(lines[0].style, PrWin::StyleStandard);
        }
    }
    PluginTree tree;
    CentreRig rig(false, true, false, false, tree.Populate());
    tree.first->takes = {13, 14, 27, 40};
    tree.first->value = 1;
    for (Case const& c : cases) {
        seatest::ReportRecorder output;
        EXPECT_EQ(rig.Flow(c.code), 1) << c.code;
        EXPECT_TRUE(output.Containing(L"Unhandled").empty()) << c.code;
    }
}

TEST(PluvetCentrePlugins, ReceiptsOfTheirOwnCommands) {
    PluginTree tree;
    CentreRig rig(false, true, false, false, tree.Populate());
    // Two plug-ins claim the same command. Second comes before Nested in the list, so the lines
    // expected below contain none from Nested.
    tree.second->claims = CFlowControlMachine::CutMark;
    tree.nested->claims = CFlowControlMachine::CutMark;
    tree.Take();
    ASSERT_TRUE(rig.centre->SendSequencerCommand(CControlSequencerCommand(CFlowControlMachine::CutMark, 1, -1),
                                                 &CCommandCenter::OnPluginFinalReceipt,
                                                 &CCommandCenter::OnPluginFirstReceipt));
    ASSERT_TRUE(rig.Settle());
    CString const name = CFlowControlMachine::CutMark;
    // The first plug-in that claims a receipt ends the search.
    EXPECT_EQ(tree.Take(), (std::vector<CString>{L"First first " + name, L"Second first " + name,
                                                 L"First final " + name, L"Second final " + name}));
    // A command that no machine takes comes back as an ordinary final receipt.
    tree.first->claims = L"NoSuchCommand";
    // No handler for the first receipt is passed, and the log shows the final one alone. First
    // claims it, so Second and Nested are not asked.
    ASSERT_TRUE(rig.centre->SendSequencerCommand(CControlSequencerCommand(L"NoSuchCommand", 0, -1),
                                                 &CCommandCenter::OnPluginFinalReceipt, nullptr));
    ASSERT_TRUE(rig.Settle());
    EXPECT_EQ(tree.Take(), PluginLogLines({L"First final NoSuchCommand"}));
}

TEST(PluvetCentrePlugins, ToldOfTheCompletedInsertBeforeItsBroadcast) {
    PluginTree tree;
    CentreRig rig(false, true, false, false, tree.Populate());
    tree.Take();
    ASSERT_EQ(rig.Flow(1, L"GBX-200"), 1);
    ASSERT_TRUE(rig.Settle());
    ASSERT_TRUE(rig.centre->Inserted());
    std::vector<CString> completed;
    for (CString const& line : tree.Take())
        if (line.Find(L"inserted") >= 0)
            completed.push_back(line);
    // The rig clears its recorder at the end of the start, so the count noted by the plug-ins and
    // the positions in this list both begin with the insert.
    auto const calls = rig.broadcasts.Take();
    size_t before = 0;
    // Each entry starts with the command's name, followed by number and text, hence the comparison
    // at position 0. The index found equals the number of broadcasts before it: at index 4, the
    // plug-ins must have counted 4.
    while (before < calls.size() && calls[before].rfind(mcInsertCandidateCompleted, 0) != 0)
        ++before;
    ASSERT_LT(before, calls.size());
    CString expected;
    expected.Format(L" inserted after %d broadcasts while inserting", static_cast<int>(before));
    EXPECT_EQ(completed, (std::vector<CString>{L"First" + expected, L"Second" + expected, L"Nested" + expected}));
}

}  // namespace
