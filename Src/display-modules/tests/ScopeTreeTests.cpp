// The scope module in a headless tree: wires by display name, trains to curves, the registry,
// the window's life cycle and the settings.

#include "ScopeTestSupport.h"

#include "processing-modules/MultitrackWire.h"

#include "module-framework/CommandNames.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/SeaBase.h"

#include "platform/testing/TempFolder.h"
#include "platform/testing/Waiting.h"
#include "platform/testing/BuildPaths.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace panorettest;

// Returns the scope's direct submodules in list order as plain pointers; the tree keeps ownership.
// Because it is a copy, a caller can detach a wire without disturbing a walk over the list. A
// pointer taken before KabelAbtrennen must not be used after it, so the tests call this again each
// time.
std::vector<CModule*> Wires(CScopeModule& scope) {
    std::vector<CModule*> wires;
    CModuleList const& subModules = scope.SubModules();
    // The loop header has no step because GetNextModule returns the module at the position and
    // moves the position on, to null after the last one.
    for (POSITION position = subModules.GetHeadPosition(); position != nullptr;)
        wires.push_back(subModules.GetNextModule(position));
    return wires;
}

// Lets every signal through the wire's gate at once.
void OpenGates(CScopeModule& scope) {
    // Reaches the wires that exist at the moment of the call, so a test has to connect first.
    // Submodules of another class fail the cast and are passed over.
    for (CModule* wire : Wires(scope))
        if (auto* multitrack = dynamic_cast<CtMultitrackWire*>(wire))
            multitrack->SetGatingTime(0);
}

// Reads a list entry of a sea from head to tail, one string per line. The tests compare whole
// vectors or fixed indexes, so the order in the sea is part of what they check. A list without
// lines gives an empty vector.
std::vector<std::wstring> ListLines(CResourceSea* sea, wchar_t const* key) {
    CResourceList list(static_cast<CResourceSea const*>(sea), CString(key));
    std::vector<std::wstring> lines;
    for (list.GotoHead(); list.IsValid(); list.GotoNext()) {
        CString text;
        list.GetCurrentLine()->GetLineValuePart(text);
        lines.emplace_back(text.GetString());
    }
    return lines;
}

// The arguments run mode (the test step), instrument, channel, location, parameter, sensor; the
// stored lines checked further down show this. This key therefore belongs to test step 2, which
// matters where the registry is expected to hold step 0.
CClavis const kKey(2, 1001, 2, 1, 150, 7);

// Walks through the ways a connection can be refused before and after the one that succeeds:
// unknown name, a module that is no output wire, and a name that is already connected.
TEST_F(ScopeTree, ConnectsOnceByTheOutputWiresDisplayName) {
    EXPECT_FALSE(scope->KabelAnschliessen(L"Nothing", false)) << "no module of that name";
    EXPECT_FALSE(scope->KabelAnschliessen(L"Source", false)) << "not an output wire";
    // A refused attempt must not leave a half-made wire behind in the tree.
    EXPECT_TRUE(Wires(*scope).empty());
    ASSERT_TRUE(scope->KabelAnschliessen(L"Tracks", false));
    EXPECT_FALSE(scope->KabelAnschliessen(L"Tracks", false)) << "already connected";
    auto const wires = Wires(*scope);
    ASSERT_EQ(wires.size(), 1u);
    // The wire's own name is a fixed one, while its display name carries the name of the output
    // wire it listens to. That display name is what tells one connection from another.
    EXPECT_EQ(wires[0]->Name(), L"DynInput");
    EXPECT_EQ(wires[0]->UserIfName(), L"Tracks");
    EXPECT_EQ(wires[0]->BitmapId(), 73);
    EXPECT_NE(dynamic_cast<CtMultitrackWire*>(wires[0]), nullptr);
    EXPECT_TRUE(dynamic_cast<CtInputWire*>(wires[0])->IsConnected());
}

TEST_F(ScopeTree, TrainsFromAnotherThreadBecomeCurves) {
    ASSERT_TRUE(scope->KabelAnschliessen(L"Tracks", false));
    OpenGates(*scope);
    // The window has to be open before the train is sent, since a scope without a window drops
    // what arrives.
    scope->ViewZeigen();
    ASSERT_TRUE(scope->ViewReady());
    CSignalieee32 signal = KeyedSignal(kKey, {1, 4, 9, 16}, 0.5f, CMeasuringUnit::muOrder);
    CResampInfo resampling;
    resampling.ResampType(SResampInfoPOD::synchronous);
    // The ratio travels beside the signal in the train and comes out as the curve's scale factor:
    // 2.0 here, checked below.
    resampling.Ratio(2.0f);
    CTrain const train = tessiltest::MakeTrain({&signal, &resampling, nullptr});
    std::thread sender([&] { tree.Source().Send(train); });
    // Joining first makes sure the train has been handed over completely; Deliver then pumps this
    // thread's messages, and the curve is expected after that.
    sender.join();
    Deliver();
    ViewCurve const* curve = view.Named(L"Time Input");
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->values, (std::vector<float>{1, 4, 9, 16}));
    EXPECT_FLOAT_EQ(curve->scale, 2.0f);
    EXPECT_EQ(curve->colour, CScopeModule::kMeasuredColour);
    // The signal was sent with mode 2, but the registry files it under mode 0. Looking it up with
    // kKey unchanged would miss the entry.
    CClavis measured = kKey;
    measured.Mode(0);
    ASSERT_EQ(scope->Kurven().count(measured), 1u) << "registered with the test step 0";
    EXPECT_EQ(scope->Kurven().at(measured).curve, 0);
    EXPECT_EQ(std::wstring(scope->Kurven().at(measured).name), L"Time Input");

    // Another test step of the same quantity draws into the same curve, a shorter signal too.
    CClavis step3 = kKey;
    // Modes 2 and 3 both map to the mode 0 entry. The second train therefore arrives as new data
    // for curve 0, and its two samples replace the four earlier ones.
    step3.Mode(3);
    CSignalieee32 next = KeyedSignal(step3, {2, 3}, 0.5f, CMeasuringUnit::muOrder);
    Send(tessiltest::MakeTrain({&next, nullptr, nullptr}));
    EXPECT_EQ(view.registrations, 1);
    EXPECT_EQ(view.newData, 1);
    EXPECT_EQ(view.curves.at(0).values, (std::vector<float>{2, 3}));
    EXPECT_EQ(scope->Kurven().size(), 1u);
}

// Sends the same train in three states: before the window exists, while it is open, and after it
// was closed. Only the middle one may reach the view.
TEST_F(ScopeTree, ClosedWindowPausesTheWiresAndIgnoresTrains) {
    ASSERT_TRUE(scope->KabelAnschliessen(L"Tracks", false));
    OpenGates(*scope);
    CSignalieee32 signal = KeyedSignal(kKey, {1, 2}, 0.5f);
    CTrain const train = tessiltest::MakeTrain({&signal, nullptr, nullptr});
    Send(train);
    EXPECT_TRUE(scope->Kurven().empty()) << "no window yet";
    scope->ViewZeigen();
    Send(train);
    EXPECT_EQ(view.registrations, 1);
    scope->OnUserIfCommand(0);
    EXPECT_FALSE(scope->FrameOpen());
    EXPECT_EQ(windows.closed, 1);
    Send(train);
    EXPECT_EQ(view.newData, 0) << "nothing drawn while closed";
    // The registry entry outlives the window but loses its curve number, because that number
    // belonged to the view that has gone.
    EXPECT_EQ(scope->Kurven().begin()->second.curve, CScopeModule::kNotRegistered);
}

TEST_F(ScopeTree, HiddenAndNewlyHiddenKeysAreNeverRegistered) {
    // With this switch off, a key seen for the first time is entered in the registry as hidden and
    // is not given to the view.
    scope->SetNewCurvesAlwaysOn(false);
    ASSERT_TRUE(scope->KabelAnschliessen(L"Tracks", false));
    OpenGates(*scope);
    scope->ViewZeigen();
    CSignalieee32 signal = KeyedSignal(kKey, {1, 2}, 0.5f);
    Send(tessiltest::MakeTrain({&signal, nullptr, nullptr}));
    ASSERT_EQ(scope->Kurven().size(), 1u);
    EXPECT_TRUE(scope->Kurven().begin()->second.hidden);
    EXPECT_EQ(view.registrations, 0);
    scope->KurveAnzeigen(scope->Kurven().begin()->first, true);
    Send(tessiltest::MakeTrain({&signal, nullptr, nullptr}));
    EXPECT_EQ(view.registrations, 1) << "shown after it was switched on";
    scope->KurveAnzeigen(scope->Kurven().begin()->first, false);
    // Hiding a curve withdraws it from the view at once, without waiting for another train.
    EXPECT_EQ(view.withdrawn, 1);
    Send(tessiltest::MakeTrain({&signal, nullptr, nullptr}));
    EXPECT_EQ(view.registrations, 1);
    EXPECT_TRUE(view.curves.empty());
}

// Removing all curves must not lose what the user chose for them: the same key gets its colour and
// pane back when its next train arrives.
TEST_F(ScopeTree, ColourAndPaneComeBackAfterAReset) {
    ASSERT_TRUE(scope->KabelAnschliessen(L"Tracks", false));
    OpenGates(*scope);
    scope->ViewZeigen();
    CSignalieee32 signal = KeyedSignal(kKey, {1, 2}, 0.5f);
    Send(tessiltest::MakeTrain({&signal, nullptr, nullptr}));
    CClavis const key = scope->Kurven().begin()->first;
    scope->KurvenFarbeSetzen(key, 17, 4);
    EXPECT_EQ(view.curves.at(0).colour, 17);
    // This changes the view behind the module's back. That 5 comes back after the reset means the
    // module asked the view for the pane before it dropped the curve.
    view.curves.at(0).pane = 5;  // moved in the plot
    scope->AlleKurvenEntfernen(true);
    EXPECT_TRUE(scope->Kurven().empty());
    EXPECT_TRUE(view.curves.empty());
    Send(tessiltest::MakeTrain({&signal, nullptr, nullptr}));
    ASSERT_EQ(view.curves.size(), 1u);
    EXPECT_EQ(view.curves.begin()->second.colour, 17);
    EXPECT_EQ(view.curves.begin()->second.pane, 5);
}

// The view reports errors by throwing an int. Two codes have a message box text; any other, such
// as 7, is expected to drop the curve silently.
TEST_F(ScopeTree, PlotErrorShowsItsMessageAndTheKeyStartsAfresh) {
    struct Case {
        int code;
        wchar_t const* message;
    } const cases[] = {
        {panoret::kNoDataException, L"Scope: Null data exception"},
        {panoret::kIllegalOperationException, L"Scope: illegal data copy operation"},
        {7, nullptr},
    };
    ASSERT_TRUE(scope->KabelAnschliessen(L"Tracks", false));
    OpenGates(*scope);
    scope->ViewZeigen();
    CSignalieee32 signal = KeyedSignal(kKey, {1, 2}, 0.5f);
    for (Case const& c : cases) {
        // A new recorder for each case keeps the texts of an earlier case out of this comparison.
        tessiltest::MessageBoxRecorder boxes;
        view.throwCode = 0;
        Send(tessiltest::MakeTrain({&signal, nullptr, nullptr}));
        ASSERT_EQ(scope->Kurven().size(), 1u);
        view.throwCode = c.code;
        // The counter runs on over all cases, so the check at the end of the round compares
        // against this value and not against a fixed number.
        int const registered = view.registrations;
        Send(tessiltest::MakeTrain({&signal, nullptr, nullptr}));
        EXPECT_TRUE(scope->Kurven().empty()) << c.code;
        EXPECT_TRUE(view.curves.empty());
        std::vector<std::wstring> const expected =
            c.message != nullptr ? std::vector<std::wstring>{c.message} : std::vector<std::wstring>{};
        EXPECT_EQ(boxes.Texts(), expected);
        view.throwCode = 0;
        Send(tessiltest::MakeTrain({&signal, nullptr, nullptr}));
        EXPECT_EQ(view.registrations, registered + 1) << "a fresh entry";
    }
}

// Takes the registry through three readers: the list lines in the sea, an external script on the
// saved file, and a second scope module that loads the same lines.
TEST_F(ScopeTree, ClavisIsStoredInReverseOrderAndReadsBack) {
    CScopeModule::KvEintrag_t entry;
    std::vector<CClavis> const keys = {CClavis(0, 1001, 1, 1, 150, 7), CClavis(0, 1001, 2, 1, 150, 7),
                                       CClavis(1, 1002, 1, 2, 160, 8), CClavis(12, 1001, 1, 1, 150, 7)};
    int colour = 3;
    for (CClavis const& key : keys) {
        // The colour is counted up before pane and hidden are derived from it. First key: colour
        // 3, then 4 % 3 = 1 for the pane and 4 even, so hidden. Last key: colour 6, then 7 % 3 = 1
        // and 7 odd, so shown.
        entry.colour = colour++;
        entry.pane = colour % 3;
        entry.hidden = colour % 2 == 0;
        scope->SetzeKurve(key, entry);
    }
    scope->InformierenKurven(lookup::write);
    auto const lines = ListLines(CSeaBase::PreferenceSea(), L"Scope-Clavis");
    ASSERT_EQ(lines.size(), 4u);
    // Fields of a line: instrument, channel, location, parameter, sensor, mode, hidden, colour,
    // pane. The mode comes first in the constructor but sixth here, so this is the key built as
    // (12, 1001, 1, 1, 150, 7) with colour 6 and pane 1.
    EXPECT_EQ(lines[0], L"1001 1 1 150 7 12 0 6 1") << "the last registry entry first";
    EXPECT_EQ(lines[3], L"1001 1 1 150 7 0 1 3 1");
    // An outside reader of the written sea file sees the registry in reverse order.
    platform::testing::TempFolder folder;
    // The script reads a file and not the sea in memory, so the sea has to be saved before the
    // command runs.
    ASSERT_TRUE(CSeaBase::PreferenceSea()->SaveAs(folder.File("preferences.sea")));
    std::string const command =
        "/usr/bin/python3 " + platform::testing::TreePath(PANORET_TESTDATA "/clavis_reader.py") + " " +
        (folder.Path() / "preferences.sea").string() + " Scope-Clavis > " + (folder.Path() / "read.txt").string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream read(folder.Path() / "read.txt");
    std::vector<std::string> outside;
    for (std::string line; std::getline(read, line);)
        outside.push_back(line);
    std::vector<std::string> expected;
    for (auto it = scope->Kurven().rbegin(); it != scope->Kurven().rend(); ++it) {
        CClavis const& key = it->first;
        expected.push_back(std::to_string(key.Instrument()) + " " + std::to_string(key.Channel()) + " " +
                           std::to_string(key.Location()) + " " + std::to_string(key.Parameter()) + " " +
                           std::to_string(key.Sensor()) + " " + std::to_string(key.Mode()) + " " +
                           std::to_string(it->second.hidden ? 1 : 0) + " " + std::to_string(it->second.colour) + " " +
                           std::to_string(it->second.pane));
    }
    EXPECT_EQ(outside, expected);
    CScopeModule* other = AddScope(L"Other");
    // Clears the list first, so that the second module reads nothing but the lines copied here.
    CSeaBase::PreferenceSea()->Delete(L"Other-Clavis");
    std::vector<std::wstring> copied = lines;
    for (auto it = copied.rbegin(); it != copied.rend(); ++it)
        CSeaBase::PreferenceSea()->AddListLine(L"Other-Clavis", it->c_str());
    other->InformierenKurven(lookup::readonly);
    ASSERT_EQ(other->Kurven().size(), scope->Kurven().size());
    // Compares key by key, so the result does not hang on the order in which the copied lines were
    // added.
    for (auto const& [key, stored] : scope->Kurven()) {
        ASSERT_EQ(other->Kurven().count(key), 1u);
        auto const& read = other->Kurven().at(key);
        EXPECT_EQ(read.colour, stored.colour);
        EXPECT_EQ(read.pane, stored.pane);
        EXPECT_EQ(read.hidden, stored.hidden);
        // Curve numbers are not among the stored fields; a loaded entry starts unregistered until
        // a train draws it.
        EXPECT_EQ(read.curve, CScopeModule::kNotRegistered);
    }
}

TEST_F(ScopeTree, InputsReconnectAtCreateAndTheWindowStateIsKept) {
    ASSERT_TRUE(scope->KabelAnschliessen(L"Tracks", false));
    scope->ViewZeigen();
    // Special mode 4 makes the module store its inputs, its open state and its window position;
    // mode 1, used below, reads such settings back.
    tree.Manager().DoCommand(mcSetSpecialMode, 4, nullptr, nullptr);
    EXPECT_EQ(ListLines(CSeaBase::ApplicationSea(), L"Scope-Input"), (std::vector<std::wstring>{L"Tracks"}));
    EXPECT_TRUE(CSeaBase::PreferenceSea()->LookupGetBool(L"Scope-BeimStartOffen", 0, false));
    // The default of -1 makes a missing entry visible, as the stored value is expected to be 38.
    EXPECT_EQ(CSeaBase::ApplicationSea()->LookupGetInt(L"Scope-NamenBildenAus", 0, -1), 38);
    EXPECT_EQ(windows.positionsSaved, 1);

    CScopeModule* other = AddScope(L"Other");
    // The settings are written under the new module's name before mode 1 is sent, because that is
    // when it looks for them. Its window then opens without a call to ViewZeigen.
    CSeaBase::ApplicationSea()->AddListLine(L"Other-Input", L"Tracks");
    CSeaBase::ApplicationSea()->AddListLine(L"Other-Input", L"Missing");
    CSeaBase::PreferenceSea()->LookupSetBool(L"Other-BeimStartOffen", true, 0);
    windows.open = false;
    other->OnSpecialMode(1, nullptr, nullptr, nullptr);
    auto const wires = Wires(*other);
    ASSERT_EQ(wires.size(), 1u) << "the missing output wire is skipped";
    EXPECT_TRUE(other->FrameOpen());
    EXPECT_EQ(windows.titles.back(), L"Other");
}

// A window that closes because the program exits is stored as open, so that it returns at the next
// start. One closed by the user is stored as closed. Each lookup's default is the opposite of the
// expected value, so a missing entry would fail too.
TEST_F(ScopeTree, OpenStateAfterExitAndAfterClosingByHand) {
    scope->ViewZeigen();
    windows.exiting = true;
    windows.Close(*scope);
    EXPECT_TRUE(CSeaBase::PreferenceSea()->LookupGetBool(L"Scope-BeimStartOffen", 0, false));
    scope->ViewZeigen();
    windows.exiting = false;
    scope->OnUserIfCommand(0);
    EXPECT_FALSE(CSeaBase::PreferenceSea()->LookupGetBool(L"Scope-BeimStartOffen", 0, true));
}

// Switching preferences takes two commands: 0 before the change stores the present state and takes
// the view out of use, 1 after it applies what the new preferences say. The four cases cover each
// pair of old and new state.
TEST_F(ScopeTree, PreferenceSwitchOpensOrClosesTheWindow) {
    struct Case {
        bool openBefore;
        bool openInNewSea;
        bool openAfter;
    } const cases[] = {{false, false, false}, {false, true, true}, {true, false, false}, {true, true, true}};
    for (Case const& c : cases) {
        // Each case inherits the window state the previous one ended with, so it is first brought
        // to openBefore. The second case ends open, for example, and the third needs it open, so
        // nothing happens there.
        if (c.openBefore && !scope->FrameOpen())
            scope->ViewZeigen();
        if (!c.openBefore && scope->FrameOpen())
            scope->OnUserIfCommand(0);
        tree.Manager().DoCommand(mcPreferencesChanging, 0, nullptr, nullptr);
        EXPECT_FALSE(scope->ViewReady());
        EXPECT_EQ(CSeaBase::PreferenceSea()->LookupGetBool(L"Scope-BeimStartOffen", 0, !c.openBefore), c.openBefore);
        // Plays the part of the newly loaded preferences: it overwrites the state that command 0
        // has just stored.
        CSeaBase::PreferenceSea()->LookupSetBool(L"Scope-BeimStartOffen", c.openInNewSea, 0);
        tree.Manager().DoCommand(mcPreferencesChanging, 1, nullptr, nullptr);
        EXPECT_EQ(scope->FrameOpen(), c.openAfter) << c.openBefore << c.openInNewSea;
        EXPECT_EQ(scope->ViewReady(), c.openAfter);
    }
}

TEST_F(ScopeTree, TestRunCommandsSetTheTestState) {
    scope->ViewZeigen();
    tree.Manager().DoCommand(mcRefreshReport, 3, nullptr, nullptr);
    EXPECT_EQ(scope->TestState(), 3);
    // Set by hand so that the false below can be put down to the command and not to an earlier
    // call.
    view.frozen = true;
    tree.Manager().DoCommand(mcInsertCandidate, 0, nullptr, nullptr);
    EXPECT_EQ(scope->TestState(), 0);
    EXPECT_FALSE(view.frozen);
    ASSERT_EQ(view.printTexts.size(), 3u);
    EXPECT_EQ(view.printTexts[0], L"Scope");
}

TEST_F(ScopeTree, WindowThatCannotOpenLeavesTheModuleWithout) {
    windows.canOpen = false;
    scope->OnPopupDialog();
    EXPECT_FALSE(scope->FrameOpen());
    EXPECT_EQ(scope->View(), nullptr);
    windows.canOpen = true;
    scope->OnPopupDialog();
    EXPECT_TRUE(scope->FrameOpen());
    // With the frame already open, the same call brings it to the front instead of opening
    // another.
    scope->OnPopupDialog();
    EXPECT_EQ(windows.broughtToFront, 1);
}

TEST_F(ScopeTree, DisconnectedWireLeavesTheTree) {
    ASSERT_TRUE(scope->KabelAnschliessen(L"Tracks", false));
    // Removing the wire also has to free its display name; otherwise the duplicate check would
    // refuse the second connection.
    scope->KabelAbtrennen(Wires(*scope).front());
    EXPECT_TRUE(Wires(*scope).empty());
    ASSERT_TRUE(scope->KabelAnschliessen(L"Tracks", false)) << "the name is free again";
}

// Under ThreadSanitizer: the sender's thread writes into the wire's ring while the main thread
// opens and closes the window (pausing and resuming the wire) and delivers.
TEST_F(ScopeTree, TrainsWhileTheWindowOpensAndClosesAndTheWireGoes) {
    ASSERT_TRUE(scope->KabelAnschliessen(L"Tracks", false));
    OpenGates(*scope);
    CSignalieee32 signal = KeyedSignal(kKey, std::vector<float>(64, 1.0f), 0.5f);
    CTrain const train = tessiltest::MakeTrain({&signal, nullptr, nullptr});
    std::atomic<bool> done{false};
    // The thread works on the test's own tree, train and flag by reference, so it must be joined
    // before any of them goes out of scope.
    std::thread sender([&] {
        for (int i = 0; i < 300; ++i) {
            tree.Source().Send(train);
            // 300 sends with at least 200 microseconds between them keep the thread busy for 60 ms
            // or more, which leaves the main thread time for many toggles.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        done = true;
    });
    while (!done) {
        scope->OnUserIfCommand(0);
        platform::testing::PumpFor(std::chrono::milliseconds(2));
    }
    sender.join();
    Deliver();
    // The number of toggles depends on timing, so the window may have ended up open or closed. The
    // check below needs it open.
    if (!scope->FrameOpen())
        scope->ViewZeigen();
    // Whether the next train registers a curve or refreshes one depends on how the loop ended, so
    // the two counters are added.
    int const before = view.newData + view.registrations;
    Send(train);
    EXPECT_GT(view.newData + view.registrations, before) << "the wire passes trains again";
    scope->KabelAbtrennen(Wires(*scope).front());
    // A send after the wire has gone must find no receiver left at the source.
    Send(train);
    EXPECT_TRUE(Wires(*scope).empty());
}

}  // namespace

// The data-sources entry of the context menu from user level 2, the dialog above level 1, and
// the plot's owner item that opens it.
TEST_F(ScopeTree, DataSourcesAreOfferedFromUserLevelTwo) {
    struct Case {
        int level;
        int entries;
    };
    // Any menu that is not null: the stand-in never touches it.
    auto* const menu = reinterpret_cast<CMenu*>(&windows);
    for (Case const c : {Case{0, 0}, Case{1, 0}, Case{2, 1}, Case{3, 1}}) {
        SCOPED_TRACE(c.level);
        // The user level is read from the application sea when the menu is built and again when an
        // entry is chosen, so changing it here takes effect at once.
        CSeaBase::ApplicationSea()->LookupSetInt(L"CurrentUserLevel", c.level, 0);
        windows.menuTexts.clear();
        windows.sourcesTitles.clear();
        // The return value is the number of entries added, which tells the caller how many offsets
        // belong to this module.
        EXPECT_EQ(scope->BuildContextMenu(menu), c.entries);
        EXPECT_EQ(windows.menuTexts.size(), static_cast<size_t>(c.entries));
        scope->ProcessContextMenu(1);
        EXPECT_EQ(windows.sourcesTitles.size(), static_cast<size_t>(c.entries));
    }
    // The vectors are cleared in each round, so these are the texts of the last one, level 3.
    EXPECT_EQ(windows.menuTexts.front(), CString(L"Data sources..."));
    EXPECT_EQ(windows.sourcesTitles.front(), CString(L"Scope Data Sources"));
    scope->ProcessContextMenu(2);
    EXPECT_EQ(windows.sourcesTitles.size(), 1u) << "only the first offset is the module's";
    EXPECT_EQ(scope->BuildContextMenu(nullptr), 0);

    scope->ViewZeigen();
    // Calling an empty std::function throws, so the test stops here if opening the window handed
    // over no action.
    ASSERT_TRUE(view.ownerAction);
    EXPECT_EQ(view.ownerText, CString(L"Data sources..."));
    view.ownerAction();
    EXPECT_EQ(windows.sourcesTitles.size(), 2u);
    // The view still holds the action it got at level 3. That it now does nothing shows the level
    // is checked when the item is used, not when the window opens.
    CSeaBase::ApplicationSea()->LookupSetInt(L"CurrentUserLevel", 1, 0);
    view.ownerAction();
    EXPECT_EQ(windows.sourcesTitles.size(), 2u);
}
