// Type decoders against a recording centre: the type query, identifications that become serials
// with counts and warnings, the master-wheel usage store in its own sea file, and wheel
// counting per test object, per test step and per type.

#include "DecoderRig.h"
#include "SeaTestSupport.h"

#include "command-centre/type-decoders/TypeDecoders.h"
#include "command-centre/type-decoders/WheelDecoders.h"

#include "file-services/FileNames.h"

#include "module-framework/CommandNames.h"
#include "module-framework/RawDataWires.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/MessageBox.h"
#include "platform/testing/FileBytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>

namespace {

using pluvettest::AddModule;
using Items = std::vector<std::wstring>;

// Stands in for the centre and keeps one list of what the decoder sends, so tests can check the
// order of flow commands and table lookups together.
class TypeFlowRecorder : public CCommandDispatcherClient {
public:
    // Code 6 asks for the state of the run and gets the adjustable status; other codes are
    // answered with 1.
    long OnFlow(unsigned long code, void const*, wchar_t const* text, void const*) {
        std::wstring const item = pluvettest::FlowItem(L"", code, text);
        items.push_back(item);
        return code == 6 ? status : 1;
    }
    long OnLookup(unsigned long, void const*, wchar_t const*, void const*) {
        items.push_back(L"LookupCandidateDatabase");
        return 0;
    }
    // Swapping empties the list, so each check sees only what was sent since the last call.
    Items Take() {
        Items taken;
        taken.swap(items);
        return taken;
    }
    Items items;
    // With 1 the decoder looks the type tables up again, with 2 it does not.
    long status = 1;
};

using platform::testing::ReadBytes;

// Runs one decoder in a small module tree with a recording centre, a usage store file and a hook
// in place of message boxes. The constructor goes through the creation steps and the destructor
// shuts down and removes the settings.
template <class Decoder>
class TypeRig {
public:
    // The parameter store is the content of the usage file, populate adds more modules below the
    // tree, and file names a place outside the rig's own folder for a store that must outlive the
    // rig.
    explicit TypeRig(std::string const& store = "", std::function<void(TypeRig&)> const& populate = {},
                     std::string const& file = "")
        : storeFile(file.empty() ? (folder / "usage.sea").string() : file) {
        // The file is always truncated and rewritten, also when its path was passed in. The stream
        // is a temporary, so the content is on disk before the decoder is added.
        std::ofstream(storeFile, std::ios::binary | std::ios::trunc) << store;
        CSeaBase::ApplicationSea()->LookupSetString(L"UsageCountSeaPath", CString(storeFile.c_str()), 0);
        // Records the text and answers IDOK at once, so no box waits for a user during the tests.
        previousBox = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT) {
            boxes.emplace_back(text.GetString());
            return IDOK;
        });
        root.ConnectCommandDispatcher(&dispatcher);
        root.Create(L"Root", nullptr);
        // The recorder is connected before the decoder exists because creation can already send
        // flow commands, such as the warning for a worn wheel.
        dispatcher.AddClient(mcAblaufsteuerKommando, &recorder, AsCommandHandler(&TypeFlowRecorder::OnFlow), L"rec",
                             nullptr);
        dispatcher.AddClient(L"LookupCandidateDatabase", &recorder, AsCommandHandler(&TypeFlowRecorder::OnLookup),
                             L"rec", nullptr);
        decoder = AddModule<Decoder>(root, L"Types", L"Types");
        // Runs when the decoder exists but before the create broadcast, so modules added here take
        // part in the same start sequence.
        if (populate)
            populate(*this);
        dispatcher.ProcessCommand(mcSetSpecialMode, 1, nullptr, mcCreate);
        root.PostCreate();
        dispatcher.ProcessCommand(mcSetSpecialMode, 2, nullptr, mcPostCreate);
    }
    // The shutdown is broadcast while the modules are still alive. The hook captures this rig and
    // has to be replaced before the rig is gone.
    ~TypeRig() {
        dispatcher.ProcessCommand(mcSetSpecialMode, 3, nullptr, mcShutdown);
        platform::SetMessageBoxHook(previousBox);
        for (wchar_t const* key : {L"TypeIdDecoder-Params", L"TypesNameAndCounts", L"Types_Errorcode",
                                   L"Types_Errorcode1", L"Types_Errorcode2", L"Abroll2Candidate", L"UsageCountSeaPath"})
            CSeaBase::ApplicationSea()->Delete(key);
        CSeaBase::StatusSea()->Delete(L"FinalTypeName");
    }
    void Broadcast(wchar_t const* command, unsigned long number = 0, wchar_t const* text = nullptr) {
        dispatcher.ProcessCommand(command, number, nullptr, text);
    }
    // The decoder writes its answer into the buffer passed as data. The question mark put there
    // first tells a query nobody answered from an empty answer.
    std::wstring Query() {
        wchar_t buffer[CTypeDecoderModule::kTypeBuffer];
        buffer[0] = L'?';
        buffer[1] = 0;
        dispatcher.ProcessCommand(L"CandidateTypeQuery", 0, buffer, nullptr);
        return buffer;
    }

    // The usage store stays open while its path is unchanged: a file of its own for every rig, so
    // that no rig sees what an earlier one left in the open store.
    seatest::TempFolder folder{"pluvet-usage"};
    // Declared after folder, because its initialiser builds the default path from that folder.
    std::string const storeFile;
    // Declared before root, so it is destroyed after the modules that are connected to it.
    CCommandDispatcher dispatcher;
    CModule root;
    TypeFlowRecorder recorder;
    Decoder* decoder = nullptr;
    Items boxes;
    platform::MessageBoxHook previousBox;
};

TEST(TypeDecoder, AnswersTheTypeQueryWithTheLastOrChosenType) {
    // Set before the rig is built, so the decoder finds it as the last type.
    CSeaBase::StatusSea()->LookupSetString(L"FinalTypeName", L"GBX-300", 0);
    TypeRig<CTypeDecoderModule> rig;
    EXPECT_EQ(rig.Query(), L"GBX-300");
    rig.decoder->SetSelectedType(L"GBX-400");
    // Cancel: nothing taken over.
    EXPECT_EQ(rig.Query(), L"GBX-300");
    rig.decoder->Ok();
    EXPECT_EQ(rig.Query(), L"GBX-400");
    // A name of 300 characters is cut to 199 in the answer instead of running past the end of the
    // caller's buffer.
    rig.decoder->SetSelectedType(CString(std::wstring(300, L'T').c_str()));
    rig.decoder->Ok();
    EXPECT_EQ(rig.Query(), std::wstring(199, L'T'));
    // Tables are looked up again only without an inserted object.
    rig.decoder->TypeNames();
    // The state is asked first: status 1 leads on to the lookup, while status 2 below ends after
    // the question.
    EXPECT_EQ(rig.recorder.Take(), (Items{L"6", L"LookupCandidateDatabase"}));
    rig.recorder.status = 2;
    rig.decoder->TypeNames();
    EXPECT_EQ(rig.recorder.Take(), (Items{L"6"}));
}

TEST(TypeDecoder, NoLastTypeAnswersEmpty) {
    // Removes a type left by another test in the shared status sea. The empty answer then differs
    // from the question mark Query() starts with, so the decoder did reply.
    CSeaBase::StatusSea()->Delete(L"FinalTypeName");
    TypeRig<CTypeDecoderModule> rig;
    EXPECT_EQ(rig.Query(), L"");
}

// Adds nothing to its base; it only serves as the parent of the scanner's output wire.
class ScannerSink : public CSpecialModeClient {};

TEST(TypeIdDecoder, IdentificationsBecomeSerialsAndStartTheRun) {
    // Filled by the callback during construction and used afterwards to send data as a scanner
    // would.
    CModuleOutputWire* scanner = nullptr;
    TypeRig<CTypeIdDecoderModule> rig("", [&](TypeRig<CTypeIdDecoderModule>& tree) {
        // The input wire sits below the decoder, the output wire below another module. Both are
        // given the name Scanner, and text sent on the one arrives at the other.
        AddModule<CModuleInputWire>(*tree.decoder, L"SerialInput", L"Scanner");
        auto* port = AddModule<ScannerSink>(tree.root, L"Scanner", L"Scanner");
        scanner = AddModule<CModuleOutputWire>(*port, L"Output", L"Scanner");
    });
    ASSERT_NE(scanner, nullptr);
    // Ok without an identification still sends code 8, recorded as "8 -".
    rig.decoder->Ok();
    EXPECT_EQ(rig.recorder.Take(), (Items{L"8 -"}));
    // Blanks on both sides and the line end are trimmed off; a text of blanks only, sent next,
    // leaves the identification as it was.
    scanner->SendData(nullptr, 0, L"  ID-4711 \r\n");
    EXPECT_EQ(rig.decoder->Identification(), L"ID-4711");
    scanner->SendData(nullptr, 0, L"   ");
    EXPECT_EQ(rig.decoder->Identification(), L"ID-4711");
    rig.decoder->SetSelectedType(L"GBX-200");
    // With auto start, Ok sends code 1 after the serial in code 8. The order counts, since the
    // serial has to be known when the run starts.
    rig.decoder->SetAutoStart(true);
    rig.decoder->Ok();
    EXPECT_EQ(rig.recorder.Take(), (Items{L"8 ID-4711", L"1"}));
    EXPECT_EQ(rig.Query(), L"GBX-200");
    EXPECT_EQ(CSeaBase::ApplicationSea()->LookupGetInt(L"TypeIdDecoder-Params", 0, -1), 1);
}

TEST(TypeIdCntDecoder, CountsSerialsAndWarnsBeyondTheMaximum) {
    {
        TypeRig<CTypeIdCntDecoderModule> rig;
        rig.decoder->SetIdentification(L"X");
        rig.decoder->Ok();
        // No maximum is set here: the serials are numbered from 0, and neither a warning nor a box
        // appears. With a maximum of 3 further down they are numbered from 1.
        for (int i = 0; i < 3; ++i) {
            rig.Broadcast(mcInsertCandidate);
            rig.Broadcast(mcRemoveCandidate);
        }
        EXPECT_EQ(rig.recorder.Take(), (Items{L"8 X_0", L"8 X_1", L"8 X_2"}));
        EXPECT_TRUE(rig.boxes.empty());
    }
    CSeaBase::ApplicationSea()->Delete(L"TypesNameAndCounts");
    TypeRig<CTypeIdCntDecoderModule> rig;
    rig.decoder->SetIdentification(L"X");
    rig.decoder->SetMaximumCount(3);
    rig.decoder->Ok();
    Items serials;
    for (int i = 0; i < 3; ++i) {
        rig.Broadcast(mcInsertCandidate);
        rig.Broadcast(mcRemoveCandidate);
    }
    std::wstring const warning = L"12 Warning: X has exceeded the preset number of 3. Please change X";
    // The warning follows the third serial, when the count has reached the maximum of 3, and goes
    // only to the centre as code 12; no box is shown yet.
    EXPECT_EQ(rig.recorder.Take(), (Items{L"8 X_1", L"8 X_2", L"8 X_3", warning}));
    EXPECT_TRUE(rig.boxes.empty());
    rig.Broadcast(mcInsertCandidate);
    EXPECT_EQ(rig.recorder.Take(), (Items{L"8 X_4"}));
    // The fourth insert goes past the maximum and shows the same text in a box. The substr(3) cuts
    // off the "12 " that belongs to the recorded command.
    EXPECT_EQ(rig.boxes, (Items{warning.substr(3)}));
    // OK with the same type and identification keeps the count; a new identification restarts it.
    rig.decoder->Ok();
    EXPECT_EQ(rig.decoder->CurrentCount(), 4);
    rig.decoder->SetIdentification(L"Y");
    rig.decoder->Ok();
    EXPECT_EQ(rig.decoder->CurrentCount(), 0);
    EXPECT_EQ(CSeaBase::ApplicationSea()->LookupGetString(L"TypesNameAndCounts", 0, L""), CString(L"Y"));
}

TEST(UsageStore, NewWheelsAndErasedCycles) {
    TypeRig<CTypeAbrollDecoderModule> rig;
    CResourceSea* store = rig.decoder->Store();
    ASSERT_NE(store, nullptr);
    using R = pluvet::WheelPosition::NewResult;
    // A reference to the decoder's own wheel: the calls below change it as well as the store.
    pluvet::WheelPosition& wheel = rig.decoder->Wheel();
    // The id becomes part of a key in the store, where a colon ends the key and blanks part the
    // fields. So the blank turns into an underscore, the colon into a full stop and the semicolon
    // into a comma.
    EXPECT_EQ(wheel.NewWheel(store, L"A 1:2;3", L"1"), R::Declared);
    EXPECT_EQ(wheel.id, L"A_1.2,3");
    EXPECT_EQ(wheel.count, 1);
    // The same wheel with another cycle is a new entry, yet Ids() lists the wheel once and
    // Cycles() lists both cycles.
    EXPECT_EQ(wheel.NewWheel(store, L"A_1.2,3", L"2"), R::Declared);
    EXPECT_EQ(wheel.NewWheel(store, L"B", L"1"), R::Declared);
    // Makes the count in memory differ from the stored 1, so the check of B_1 below shows that a
    // refused wheel writes nothing to the store.
    wheel.count = 9;
    EXPECT_EQ(wheel.NewWheel(store, L"B", L"1"), R::Exists);
    EXPECT_EQ(wheel.NewWheel(store, L"", L"1"), R::Empty);
    // The key of a use count is the id, an underscore and the cycle.
    EXPECT_EQ(store->LookupGetInt(L"B_1", 0, -1), 1);
    EXPECT_EQ(pluvet::WheelPosition::Ids(store), (std::vector<CString>{L"A_1.2,3", L"B"}));
    EXPECT_EQ(pluvet::WheelPosition::Cycles(store, L"A_1.2,3"), (std::vector<CString>{L"1", L"2"}));
    // Erasing one of two cycles keeps the wheel; erasing its last removes it.
    wheel.SelectId(store, L"A_1.2,3");
    // Selecting a wheel by its id takes the first of its cycles.
    EXPECT_EQ(wheel.cycle, L"1");
    wheel.Erase(store);
    EXPECT_EQ(pluvet::WheelPosition::Ids(store), (std::vector<CString>{L"A_1.2,3", L"B"}));
    EXPECT_EQ(wheel.id, L"A_1.2,3");
    // After an erase the selection moves on to what is left: first the other cycle of the wheel,
    // then, when that is erased too, the remaining wheel B.
    EXPECT_EQ(wheel.cycle, L"2");
    wheel.Erase(store);
    EXPECT_EQ(pluvet::WheelPosition::Ids(store), (std::vector<CString>{L"B"}));
    EXPECT_EQ(wheel.id, L"B");
    EXPECT_EQ(store->LookupGetString(L"CurrentAbrollRadID", 0, L""), CString(L"B"));
    // Without a path setting the store is "UsageCount.sea" beside the configuration.
    CSeaBase::ApplicationSea()->Delete(L"UsageCountSeaPath");
    // The path returned is absolute, but the setting keeps the bare file name, as the last check
    // shows.
    CString expected = L"UsageCount.sea";
    FileIO::makePathAbsolute(expected, CSeaBase::DefaultPath());
    EXPECT_EQ(pluvet::UsageStorePath(), expected);
    EXPECT_EQ(CSeaBase::ApplicationSea()->LookupGetString(L"UsageCountSeaPath", 0, L""), CString(L"UsageCount.sea"));
}

// A changed "UsageCountSeaPath" takes the open store to the new file.
TEST(UsageStore, AChangedPathMovesTheOpenStore) {
    seatest::TempFolder folder;
    CString const first = folder.File("first.sea");
    CString const second = folder.File("second.sea");
    // The file starts with the UTF-8 byte order mark; the line after it holds the count 3 and the
    // maximum 50 of cycle 1 of W1.
    std::ofstream(folder / "first.sea", std::ios::binary) << "\xEF\xBB\xBFW1_1: 3 50\r\n";
    std::ofstream(folder / "second.sea", std::ios::binary) << "\xEF\xBB\xBFW2_1: 7 60\r\n";
    CSeaBase seas;
    CSeaBase::ApplicationSea()->LookupSetString(L"UsageCountSeaPath", first, 0);
    CResourceSea* store = pluvet::OpenUsageStore(seas);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->LookupGetInt(L"W1_1", 0, -1), 3);
    CSeaBase::ApplicationSea()->LookupSetString(L"UsageCountSeaPath", second, 0);
    // The same call with the same seas object notices the changed path. The pointer is fetched
    // again rather than kept from the first call.
    store = pluvet::OpenUsageStore(seas);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->Filename(), second);
    EXPECT_EQ(store->LookupGetInt(L"W2_1", 0, -1), 7);
    EXPECT_FALSE(store->HasEntry(L"W1_1")) << "nothing of the first file";
    store->LookupSetInt(L"W2_1", 8, 0);
    store->UpdateIfPossible();
    // Only field 0 was set, so the maximum of 60 stays; the store writes a tab after the colon.
    EXPECT_NE(ReadBytes((folder / "second.sea").string()).find("W2_1:\t8 60"), std::string::npos);
    EXPECT_EQ(ReadBytes((folder / "first.sea").string()).find("W2_1"), std::string::npos)
        << "the first file is left alone";
    // No TypeRig is used in this test, so nothing else removes the setting.
    CSeaBase::ApplicationSea()->Delete(L"UsageCountSeaPath");
}

// Wheel W1 with cycle 1 is current, used 149 times with a maximum of 50. The two lists name the
// known wheels and the cycles of W1.
char const* const kOneWheel =
    "CurrentAbrollRadID: W1 1\r\nW1_1: 149 50\r\nAbrollRadIDs: {\r\n\tW1\r\n}\r\nW1: {\r\n\t1\r\n}\r\n";

TEST(TypeAbrollDecoder, CountsUsesWarnsAndSetsTheExternalError) {
    // Set before the rig is built, because the decoder reads its error code at creation.
    CSeaBase::ApplicationSea()->LookupSetInt(L"Types_Errorcode", 7, 0);
    TypeRig<CTypeAbrollDecoderModule> rig(kOneWheel);
    std::wstring const warning = L"12 Warning: W1 has exceeded the preset number of 50. Please change W1";
    // Creation checks at once.
    EXPECT_EQ(rig.recorder.Take(), (Items{warning}));
    // The insert publishes the id and cycle of the wheel in the messages sea but does not count;
    // the use is counted at the remove.
    rig.Broadcast(mcInsertCandidate);
    EXPECT_EQ(CSeaBase::MessagesSea()->LookupGetString(L"MasterWheel", 0, L""), CString(L"W1_1"));
    rig.Broadcast(mcRemoveCandidate);
    EXPECT_EQ(rig.recorder.Take(), (Items{warning}));
    rig.Broadcast(mcRemoveCandidate);
    // The error comes only when the maximum is passed by more than 100: 149 and 150 uses are 99
    // and 100 over 50 and only warn, 151 is 101 over and adds code 25 with error 7.
    EXPECT_EQ(rig.recorder.Take(), (Items{warning, L"25 7"}));
    // The store's file holds the count.
    EXPECT_NE(ReadBytes(rig.storeFile).find("151"), std::string::npos);
    // A maximum of 0 is a limit like any other: 151 uses are over it by more than 100.
    rig.decoder->Wheel().maximum = 0;
    // WriteCounters runs the check without counting a use, so the count stays at 151 throughout
    // these steps.
    rig.decoder->WriteCounters();
    EXPECT_EQ(rig.recorder.Take(),
              (Items{L"12 Warning: W1 has exceeded the preset number of 0. Please change W1", L"25 7"}));
    // Within the limit the check clears the messages.
    rig.decoder->Wheel().maximum = 151;
    // A count equal to the maximum is still within the limit. The code 12 without text takes back
    // the earlier warning.
    rig.decoder->WriteCounters();
    EXPECT_EQ(rig.recorder.Take(), (Items{L"12"}));
    // The largest maximum a store line can hold leaves no use beyond it.
    rig.decoder->Wheel().maximum = std::numeric_limits<int>::max();
    // The margin of 100 must not be added to this maximum as an int, since the sum would overflow
    // and could turn the check around.
    rig.decoder->WriteCounters();
    EXPECT_EQ(rig.recorder.Take(), (Items{L"12"}));
    // A count at the largest a store line can hold stays there.
    rig.decoder->Wheel().count = std::numeric_limits<int>::max();
    // One more use would overflow the int, so the count has to stop at its largest value.
    rig.Broadcast(mcRemoveCandidate);
    EXPECT_EQ(rig.decoder->Wheel().count, std::numeric_limits<int>::max());
    rig.recorder.Take();
    rig.decoder->Wheel().count = 151;
    // With an error code of -1 no code 25 is sent, although 151 uses are 150 over the maximum of
    // 1.
    rig.decoder->Wheel().errorCode = -1;
    rig.decoder->Wheel().maximum = 1;
    rig.decoder->WriteCounters();
    EXPECT_EQ(rig.recorder.Take(), (Items{L"12 Warning: W1 has exceeded the preset number of 1. Please change W1"}));
}

TEST(TypeAbrollDecoder, UsageStoreRoundTrip) {
    // The folder belongs to the test and not to the rig, so the file is still there after the
    // first rig has ended.
    seatest::TempFolder kept{"pluvet-usage"};
    std::string const file = (kept / "usage.sea").string();
    {
        TypeRig<CTypeAbrollDecoderModule> rig(kOneWheel, {}, file);
        for (int i = 0; i < 3; ++i)
            rig.Broadcast(mcRemoveCandidate);
        rig.decoder->Wheel().maximum = 500;
        // Ok writes the changed maximum to the store together with the count.
        rig.decoder->Ok();
    }
    std::string const text = ReadBytes(file);
    // The text goes into the new rig's own file. The different path makes the decoder read it from
    // disk instead of using the store left open by the first rig.
    TypeRig<CTypeAbrollDecoderModule> again(text);
    EXPECT_EQ(again.decoder->Wheel().id, L"W1");
    // 149 plus three removes. With the maximum at 500 this is within the limit, so creation sends
    // only the clearing code 12.
    EXPECT_EQ(again.decoder->Wheel().count, 152);
    EXPECT_EQ(again.decoder->Wheel().maximum, 500);
    EXPECT_EQ(again.recorder.Take(), (Items{L"12"}));
}

// The endings _1 and _2 of the current-wheel keys are the two positions; R1 and R2 both start with
// 0 uses and a maximum of 100.
char const* const kTwoWheels = "CurrentAbrollRadID_1: R1 1\r\nCurrentAbrollRadID_2: R2 1\r\n"
                               "R1_1: 0 100\r\nR2_1: 0 100\r\n";

TEST(TypeShaftDecoder, CountsByTheLeadingCharacterOfTheTestSteps) {
    struct Case {
        std::vector<wchar_t const*> steps;
        int wheel1;
        int wheel2;
        int start = 0;
    };
    int const largest = std::numeric_limits<int>::max();
    // Counted are changes between wheels, not steps: 1A 1B, 2A, 1C form three groups, so wheel 1
    // gets 2 uses and wheel 2 gets 1. A and B name no wheel and make one use of wheel 1. Without a
    // real step, "$Nil" and the empty text included, both wheels get one.
    Case const cases[] = {
        {{L"1A", L"1B", L"2A", L"1C", L"$Nil"}, 2, 1},
        {{}, 1, 1},
        {{L"A", L"B"}, 1, 0},
        {{L"$Nil", L""}, 1, 1},
        // Counts at the largest a store line can carry stay there.
        {{L"1A", L"2A", L"1B", L"2B"}, largest, largest, largest - 1},
    };
    for (Case const& c : cases) {
        TypeRig<CTypeShaftDecoderModule> rig(kTwoWheels);
        // Set directly after creation. In the last case each wheel would gain 2 from one below the
        // largest int, so it must stop at the largest.
        rig.decoder->Wheel(1).count = rig.decoder->Wheel(2).count = c.start;
        rig.Broadcast(mcInsertCandidate, 0, L"GBX");
        for (wchar_t const* step : c.steps)
            rig.Broadcast(mcSetNormalMode, 1, step);
        rig.Broadcast(mcRemoveCandidate);
        // Checked after the remove, when the uses gathered during the steps have been added.
        EXPECT_EQ(rig.decoder->Wheel(1).count, c.wheel1) << c.steps.size();
        EXPECT_EQ(rig.decoder->Wheel(2).count, c.wheel2) << c.steps.size();
    }
}

TEST(TypeShaftDecoder, WarnsForWheelOneFirstAndRefusesTheSameWheelTwice) {
    TypeRig<CTypeShaftDecoderModule> rig("R1_1: 101 100\r\nR2_1: 300 100\r\nCurrentAbrollRadID_1: R1 1\r\n"
                                         "CurrentAbrollRadID_2: R2 1\r\n");
    CSeaBase::ApplicationSea()->LookupSetInt(L"Types_Errorcode2", 9, 0);
    // The error code was set after creation, so the parameters are read again; the Take() that
    // follows drops what creation sent.
    rig.decoder->LookupWheelParams(lookup::read);
    rig.recorder.Take();
    rig.decoder->UsageCheck();
    // R1 is over by 1 and gives the warning. R2 is over by 200, which gives error 9 of the second
    // position, but no second warning is sent.
    EXPECT_EQ(rig.recorder.Take(),
              (Items{L"12 Warning: R1 has exceeded the preset number of 100. Please change R1", L"25 9"}));
    // The same wheel on both positions is refused: TryOk returns false and the reason appears in a
    // box.
    rig.decoder->Wheel(2).id = L"R1";
    EXPECT_FALSE(rig.decoder->TryOk());
    EXPECT_EQ(rig.boxes, (Items{L"Es kann nicht dasselbe Abrollrad zweimal montiert sein!"}));
}

TEST(TypeAbroll2Decoder, CountsByTypeAndNamesAnUnmatchedTypeOnce) {
    TypeRig<CTypeAbroll2DecoderModule> rig(kTwoWheels);
    rig.decoder->SetSelectedType(L"T1");
    rig.decoder->SetSecondType(L"T2");
    ASSERT_TRUE(rig.decoder->TryOk());
    rig.recorder.Take();
    // T2 was assigned to the second wheel. The step 1A would count for wheel 1 in the shaft
    // decoder, but here the type decides.
    rig.Broadcast(mcInsertCandidate, 0, L"T2");
    rig.Broadcast(mcSetNormalMode, 1, L"1A");
    rig.Broadcast(mcRemoveCandidate);
    EXPECT_EQ(rig.decoder->Wheel(1).count, 0);
    EXPECT_EQ(rig.decoder->Wheel(2).count, 1);
    rig.recorder.Take();
    // The umlauts are written as escapes, so the expected text does not depend on the encoding of
    // the source file.
    std::wstring const unmatched =
        L"12 Pr\u00fcfling T3 nicht f\u00fcr Abrollradz\u00e4hlen vorgew\u00e4hlt. Abrollrad\u00fcberwachung nicht "
        L"m\u00f6glich";
    rig.Broadcast(mcInsertCandidate, 0, L"T3");
    EXPECT_EQ(rig.recorder.Take(), (Items{unmatched}));
    rig.Broadcast(mcRemoveCandidate);
    rig.Broadcast(mcInsertCandidate, 0, L"T3");
    rig.recorder.Take();
    // A type assigned to neither wheel leaves both counts as they were, at 0 and 1.
    rig.Broadcast(mcRemoveCandidate);
    EXPECT_EQ(rig.decoder->Wheel(1).count, 0);
    EXPECT_EQ(rig.decoder->Wheel(2).count, 1);
    // Both wheels now have type T2, which TryOk refuses, because a type could no longer be matched
    // to one wheel.
    rig.decoder->SetSelectedType(L"T2");
    EXPECT_FALSE(rig.decoder->TryOk());
    EXPECT_EQ(rig.boxes, (Items{L"Derselbe Typ kann nicht auf beiden Abrollr\u00e4dern laufen!"}));
}

}  // namespace
