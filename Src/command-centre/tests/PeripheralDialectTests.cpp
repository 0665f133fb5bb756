// The bench dialects, each driven by a PLC on a pseudo-terminal from a table of lines and
// replies, with the centre's calls and the sea entries checked after the table.

#include "CentreRig.h"
#include "DialectPeer.h"
#include "SeaTestSupport.h"

#include "command-centre/PluvetWindows.h"
#include "command-centre/dialects/DummyCommandsDialect.h"
#include "command-centre/dialects/ExtErrorDialect.h"
#include "command-centre/dialects/GetValuesDialect.h"
#include "command-centre/dialects/ModeTranslateDialect.h"
#include "command-centre/dialects/QltDialect.h"
#include "command-centre/dialects/StorageSchemeDialect.h"
#include "command-centre/dialects/TervanDialect.h"
#include "command-centre/dialects/TriggerSensorDialects.h"
#include "command-centre/dialects/VyrCtrlDialect.h"

#include "evaluation/QEvStoreServer.h"
#include "evaluation/QEvValueStore.h"
#include "evaluation/RemoteControl.h"
#include "evaluation/ResultShop.h"

#include "module-framework/TestRunState.h"

#include "Dunmere/Lake.h"

#include "Bellcove/ResourceEntry.h"
#include "Bellcove/ResourceList.h"

#include <gtest/gtest.h>

namespace {

using pluvettest::CallsOf;
using pluvettest::DecoderRig;
using pluvettest::DialectPeerRig;
using pluvettest::PeerStep;
using Calls = std::vector<std::wstring>;

// The dialects' parameter tables, read as the current type's.
class DialectTables {
public:
    // The lake is shared by the whole process, so it is cleared before the read and holds just
    // this file's tables. The order matters: read fills the lake, then ReadTablesFromCandidateLake
    // takes the tables from it. The checks are EXPECT because a fatal assertion can't return from
    // a constructor.
    DialectTables() {
        CParameterLake::Lake().clear();
        EXPECT_TRUE(CParameterLake::Lake().read(CString(pluvettest::TestData("DIALECTS.lake").c_str())));
        EXPECT_TRUE(tables.ReadTablesFromCandidateLake());
    }
    // Purges the tables and empties the shared lake, so that the next test doesn't start with
    // these types and modes.
    ~DialectTables() {
        tables.PurgeTables();
        CParameterLake::Lake().clear();
    }
    CQtParamInstance tables;
};

// A default value store while it lives.
class DefaultValues {
public:
    // The server is given the address of a member, which is already built when the body runs. The
    // destructor body releases it before the member is destroyed, so no registered pointer
    // outlives the store.
    DefaultValues() { CEvStoreServer<CQEvValueStore>::Object().RegisterDefault(nullptr, &store); }
    ~DefaultValues() { CEvStoreServer<CQEvValueStore>::Object().Release(0); }
    CQEvValueStore store;
};

// AddListLine appends, so the old list has to go first; otherwise a second call for the same key
// would lengthen it. With no lines the key simply stays deleted.
void SetList(wchar_t const* key, std::vector<wchar_t const*> const& lines) {
    CResourceSea* application = CSeaBase::ApplicationSea();
    application->Delete(key);
    for (wchar_t const* line : lines)
        application->AddListLine(key, line);
}

// Puts the values at indexes 0, 1, 2 and so on under one key. Deleting first matters when the new
// set is shorter: {"1"} after {"1", "T100"} would otherwise leave T100 at index 1, which a reader
// would still find.
void SetValues(wchar_t const* key, std::vector<wchar_t const*> const& values) {
    CResourceSea* application = CSeaBase::ApplicationSea();
    application->Delete(key);
    for (size_t i = 0; i < values.size(); ++i)
        application->LookupSetString(key, values[i], static_cast<unsigned>(i));
}

// ---- keyword protocol ----

TEST(PluvetPeripheralDialects, TervanKeywordsThroughThePort) {
    // Another test of this file writes this key, so it is removed to let the dialect start with
    // its default options.
    CSeaBase::ApplicationSea()->Delete(L"VyrDecoderPluginTervan-Einstellungen");
    for (wchar_t const* key : {L"Achstyp", L"Baumuster", L"Tellerrad", L"Ritzel", L"Achsnummer"})
        CSeaBase::ApplicationSea()->Delete(key);
    CSeaBase::MessagesSea()->Delete(L"ArchiveInfosComment");
    CVyrDecoderPluginTervan* tervan = nullptr;
    // The lambda hands out the module's pointer, which is needed after the run to read its last
    // command and reply. The pointer is good only while the peer lives.
    DialectPeerRig peer(
        41, [&](DecoderRig& rig) { tervan = rig.Add<CVyrDecoderPluginTervan>(*rig.decoder, L"Tervan", L"Tervan"); });
    auto& centre = peer.rig->centre;
    // Maps a command code to the answer of the stub centre. Code 6 answers 6, which is what
    // "#Status" sends back as "6".
    centre.results = {{1, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 6}, {8, 1}, {20, 1}};
    EXPECT_EQ(peer.rig->decoder->ReadyText(), CString(L"Bereit."));
    // A leading # is repeated in front of a keyword's reply, and upper and lower case differ:
    // "STATUS" is the dialect's, "Status" the decoder's own, "status" nobody's. <R1> marks a
    // request that was taken and <R0> one that failed. Of the dates, 29.2.21 fails because 2021 is
    // no leap year, and 31.13. because there is no month 13.
    std::vector<PeerStep> const steps = {
        {"#STATUS", {"#<R1>:STATUS:00101000"}},
        {"STATUS", {"<R1>:STATUS:00101000"}},
        {"#Status", {"6"}},
        {"status", {"?"}},
        {"PRUEFTYP:Series_ABC", {"<R1>:PRUEFTYP"}},
        {"GMVSTART:Mode1", {"<R1>:GMVSTART"}},
        {"GMVENDE", {"<R1>:GMVENDE"}},
        {"PRUEFINFO:pruefzeit 1.2.20 8:30:00", {"<R1>:PRUEFINFO"}},
        {"PRUEFINFO:Ident 4711", {"<R1>:PRUEFINFO"}},
        {"PRUEFINFO:Ident", {"<R0>:PRUEFINFO"}},
        {"PRUEFINFO: leading", {"<R0>:PRUEFINFO"}},
        {"AGTYP:G7", {"<R1>:AGTYP"}},
        {"PRUEFZEIT:31.13.2020 10:00:00", {"<R0>:PRUEFZEIT"}},
        {"PRUEFZEIT:1.1.1899 10:00:00", {"<R0>:PRUEFZEIT"}},
        {"PRUEFZEIT:29.2.21 10:00:00", {"<R0>:PRUEFZEIT"}},
        {"PRUEFZEIT:1.2.20 25:00:00", {"<R0>:PRUEFZEIT"}},
        {"PRUEFZEIT:nonsense", {"<R0>:PRUEFZEIT"}},
        {"MESSWERT:Speed", {"<R0>:Speed n.v."}},
        {"MESSWERTSATZ", {"<R1>", "</R1>"}},
        {"M4UPDATE", {"<R1>:M4UPDATE"}},
        {"TERVANENTSCHEID", {"<R1>:TERVANENTSCHEID:0:NIO"}},
        {"KOMMENTAR:two words", {"<R1>:KOMMENTAR"}},
        {"INIT", {"<R1>:__&inserted"}},
        {"PRUEFLAUFABBRUCH", {"<R0>:PRUEFLAUFABBRUCH"}},
        {"RESET", {"<R1>:RESET"}},
        {"Measure:On", {"1"}},
    };
    DialectPeerRig::ExpectClean(peer.Run(steps), steps.size());
    // GMVSTART makes two calls, 3 with the mode and then 4, and GMVENDE undoes them in reverse, 5
    // and then 3 with $Nil. The refused PRUEFINFO and PRUEFZEIT lines leave no call here.
    EXPECT_EQ(CallsOf(centre), (Calls{L"6 Details", L"6 Details", L"6", L"1 Series_ABC", L"3 Mode1", L"4", L"5",
                                      L"3 $Nil", L"8 4711", L"20 4711", L"20 G7", L"1 __&", L"8", L"2", L"7", L"4"}));
    // Comes from "PRUEFINFO:pruefzeit 1.2.20 8:30:00", day before month and 20 read as 2020. The
    // refused PRUEFZEIT lines that followed have not changed it.
    EXPECT_EQ(CTime(McGetInsertCandidateTimeX()), CTime(2020, 2, 1, 8, 30, 0));
    EXPECT_EQ(CSeaBase::MessagesSea()->LookupGetString(L"ArchiveInfosComment", 0, CString()), CString(L"two words"));
    // "Measure:On" was sent after RESET, yet RESET is still the last command: a line that the
    // decoder answers itself doesn't count here. The command is kept with a blank behind it even
    // when it has no arguments.
    EXPECT_EQ(tervan->LastCommand(), CString(L"RESET "));
    EXPECT_EQ(tervan->LastReply(), CString(L"<R1>:RESET"));
}

// Runs the keywords with stored options in place of the defaults, and the decoder's own commands
// in the worded reply style.
TEST(PluvetPeripheralDialects, TervanOptionsAndQmr73Replies) {
    CResourceSea* application = CSeaBase::ApplicationSea();
    application->Delete(L"VyrDecoderPluginTervan-Einstellungen");
    // The setter takes the value and then the index, so these four lines store 0, 1, 0, 1 at
    // indexes 0 to 3. They are written before the rig is built, so the dialect finds them when it
    // is created.
    application->LookupSetInt(L"VyrDecoderPluginTervan-Einstellungen", 0, 0);
    application->LookupSetInt(L"VyrDecoderPluginTervan-Einstellungen", 1, 1);
    application->LookupSetInt(L"VyrDecoderPluginTervan-Einstellungen", 0, 2);
    application->LookupSetInt(L"VyrDecoderPluginTervan-Einstellungen", 1, 3);
    DialectPeerRig peer(42,
                        [&](DecoderRig& rig) { rig.Add<CVyrDecoderPluginTervan>(*rig.decoder, L"Tervan", L"Tervan"); });
    // Changes the replies of the decoder's own commands to words, such as "Start" for
    // "Measure:On"; the dialect's keywords keep their <R1> form.
    peer.rig->decoder->SetQuarnMode(true);
    auto& centre = peer.rig->centre;
    centre.results = {{1, 1}, {3, 1}, {4, 1}, {5, 1}, {16, 1}};
    // Lives on the test's stack while the server holds its address, so it must be released before
    // the test returns.
    CResultShop shop;
    CEvStoreServer<CResultShop>::Object().RegisterDefault(nullptr, &shop);
    std::vector<PeerStep> const steps = {
        {"PRUEFLAUFABBRUCH", {"<R1>:RESET"}},
        {"PRUEFTYP:Series_ABC", {"<R1>:PRUEFTYP"}},
        {"INSERT:XYZ", {"<R1>:INSERT"}},
        {"GMVSTART:Mode1", {"<R1>:GMVSTART"}},
        {"Measure:On", {"Start"}},
        {"Measure:Off", {"Messung beendet"}},
        {"Measure:Cancel", {"Messung abgebrochen"}},
        {"Measure:x", {"Messung abgebrochen"}},
        {"Measure", {"Messung beendet"}},
        {"EndMode", {"Bereit."}},
        {"TERVANENTSCHEID", {"<R1>:TERVANENTSCHEID:2:OB"}},
    };
    DialectPeerRig::ExpectClean(peer.Run(steps), steps.size());
    CEvStoreServer<CResultShop>::Object().Release(0);
    // With these options the type loses its prefix, "Series_ABC" becoming "ABC", and GMVSTART
    // sends 3 without a following 4; the 4 seen here belongs to "Measure:On". "Measure:x" ends in
    // 16 like Cancel, while "Measure" with no argument ends in 5 like Off.
    EXPECT_EQ(CallsOf(centre),
              (Calls{L"7", L"1 ABC", L"1 XYZ", L"3 Mode1", L"4", L"5", L"16", L"16", L"5", L"3 $Nil"}));
    // Stored options would change the replies in later tests that expect the defaults.
    application->Delete(L"VyrDecoderPluginTervan-Einstellungen");
}

TEST(PluvetPeripheralDialects, TervanCutsLongRepliesAndKeepsTheCommandForOthers) {
    // Declared before the rig because the recorder inside the rig writes to it through a pointer.
    std::vector<std::wstring> seen;
    struct Recorder : CVyrDecoderPlugin {
        // Returning -1 leaves the command untaken, so it goes on to the decoder, which still
        // answers "Status" from the centre.
        int DecodeCommand(CString const& command, CString const& arguments) override {
            seen->push_back(std::wstring(command.GetString()) + L"(" + arguments.GetString() + L")");
            return -1;
        }
        std::vector<std::wstring>* seen = nullptr;
    };
    CVyrDecoderPluginTervan* tervan = nullptr;
    DecoderRig rig([&](DecoderRig& r) {
        tervan = r.Add<CVyrDecoderPluginTervan>(*r.decoder, L"Tervan", L"Tervan");
        auto* recorder = new Recorder;
        recorder->seen = &seen;
        // Added behind the dialect, so it sees just what the dialect passes on.
        pluvettest::AddModule<Recorder>(*r.decoder, L"After", L"After", recorder);
    });
    std::wstring const value(700, L'v');
    auto replies = rig.Line(L"#MESSWERT:" + value);
    ASSERT_EQ(replies.size(), 1u);
    // Uncut the reply would have 711 characters: 6 for "#<R0>:", 700 for the name and 5 for "
    // n.v.". At 499 the prefix and 493 letters remain and the ending is lost.
    EXPECT_EQ(replies[0].size(), 499u);
    EXPECT_EQ(replies[0].substr(0, 10), L"#<R0>:vvvv");
    rig.centre.results[6] = 2;
    EXPECT_EQ(rig.Line(L"#Status"), std::vector<std::wstring>{L"2"});
    // MESSWERT was taken by the dialect and is missing here; "Status" arrives without its #, so a
    // later plug-in never has to strip it.
    EXPECT_EQ(seen, std::vector<std::wstring>{L"Status()"});
    // The options as the window leaves them are written at its OK.
    tervan->SetOption(CVyrDecoderPluginTervan::EndWithInfoEntry, true);
    tervan->WriteOptions();
    // The getter takes index and then default, so this reads index 2, where EndWithInfoEntry is
    // stored, and the 0 would be returned had nothing been written.
    EXPECT_EQ(CSeaBase::ApplicationSea()->LookupGetInt(L"VyrDecoderPluginTervan-Einstellungen", 2, 0), 1);
    CSeaBase::ApplicationSea()->Delete(L"VyrDecoderPluginTervan-Einstellungen");
}

// ---- values by name ----

class ValuesFixture {
public:
    // The tables and the default store are members, so both are ready before this body inserts
    // values. The two precision keys are removed because the expected rows need the default
    // formats.
    ValuesFixture() {
        CResourceSea* application = CSeaBase::ApplicationSea();
        application->Delete(L"Values-Precision");
        application->Delete(L"DecPluginGetValues-IdPrecision");
        application->LookupSetString(L"PlatformName", L"Bench 7", 0);
        // Only names in this list may be written by SetValueByName; "Noise" is left out on purpose
        // to provoke the refusal.
        SetValues(L"Values-SetValueNames", {L"Peak2"});
        // "NoSuchKey" is listed but has no value, which lets the test tell a permitted key without
        // content, answered with a blank, from a key that isn't listed, answered with "-".
        SetValues(L"Values-LookupResourceKeys", {L"PlatformName", L"NoSuchKey"});
        // Mode number 1 is Run1, which is why "GetValueList" without a name answers with Run1's
        // values.
        CSeaBase::MessagesSea()->LookupSetInt(L"CurrentMode", 1, 0);
        // Gives row 7 of the list: 12.3456 is shown as 12.35, followed by the position 1500 and
        // the limit 15. The last number, 3, doesn't appear in the row.
        values.store.InsertSValue(QClavis(1, 1001, 2, 1, 150, 11),
                                  QEvStoreSValue(12.3456f, 1500.0f, QVInstrumentParam::evalNone, 15.0f, 3.0f),
                                  CMeasuringUnit(), 0);
        values.store.InsertSValue(QClavis(1, 1001, 2, 1, 151, 11),
                                  QEvStoreSValue(2.5f, 0.0f, QVInstrumentParam::evalNone, 4.0f, 0.0f), CMeasuringUnit(),
                                  0);
    }
    // Removes the keys set above. The precision keys are not among them, so a test that sets those
    // has to delete them itself.
    ~ValuesFixture() {
        for (wchar_t const* key : {L"Values-SetValueNames", L"Values-LookupResourceKeys", L"PlatformName"})
            CSeaBase::ApplicationSea()->Delete(key);
        CSeaBase::MessagesSea()->Delete(L"CurrentMode");
    }
    DialectTables tables;
    DefaultValues values;
};

TEST(PluvetPeripheralDialects, GetValuesThroughThePort) {
    ValuesFixture fixture;
    DialectPeerRig peer(
        43, [&](DecoderRig& rig) { rig.Add<CVyrDecoderPluginGetValues>(*rig.decoder, L"Values", L"Values"); });
    auto& centre = peer.rig->centre;
    centre.results = {{1, 1}, {3, 1}};
    // The order counts: "Peak2" is n.a. until a later line writes it, then reads 3.50. "Noise"
    // belongs to two value keys, so reading it gives "duplicate" instead of picking one. Arguments
    // are checked from left to right and the first failure names the reply, so "Nope Run1" fails
    // on Nope, while "Run1 Nope" uses Run1 and ignores the rest.
    std::vector<PeerStep> const steps = {
        {"GetValueList",
         {"<Values Run1>", "   7   12.35 1500.00  15.00", "   8    2.50   0.00   4.00", "   9 n.a.", "  10 n.a.",
          "</Values>"}},
        {"GetValueList:Nope", {"GetValueList: unknown Mode name 'Nope'"}},
        {"GetValueList:Nope Run1", {"GetValueList: unknown Mode name 'Nope'"}},
        {"GetValueList:Run1 Nope",
         {"<Values Run1>", "   7   12.35 1500.00  15.00", "   8    2.50   0.00   4.00", "   9 n.a.", "  10 n.a.",
          "</Values>"}},
        {"GetValueByName:Noise", {"duplicate"}},
        {"GetValueByName:Peak2", {"n.a."}},
        {"GetValueByName:Missing", {"undefined"}},
        {"GetValueByName", {"missing arguments?"}},
        {"GetValueKeys",
         {"<ValueKeys>", "7 \"Noise\"", "8 \"Noise\"", "9 \"Peak2\"", "11 \"Unstored\"", "10 \"TrackMax\"",
          "</ValueKeys>"}},
        {"SetValueByName:Peak2 Mode1", {"0 - missing argument: value (number)"}},
        {"SetValueByName:Peak2", {"0 - missing arguments: mode name"}},
        {"SetValueByName:Peak2 Nowhere 1", {"0 - mode name 'Nowhere' unknown"}},
        {"SetValueByName:Noise Mode1", {"0 - missing argument: value (number)"}},
        {"SetValueByName:Noise Mode1 1", {"0 - value key 'Noise' not listed in 'Values-SetValueNames'"}},
        {"SetValueByName:Peak2 Run1 nan", {"0 - missing argument: value (number)"}},
        {"SetValueByName:Peak2 Run1 -inf", {"0 - missing argument: value (number)"}},
        {"SetValueByName:Peak2  Run1   3.5 xyz 4 1500", {"1"}},
        {"GetValueByName:Peak2 Run1", {"   3.50 1500.00   4.00"}},
        {"SetValueByName:Peak2 Mode1 2.5 mm", {"1"}},
        {"SetValueByName:Peak2 Step3 2.5 mm nan infinity", {"1"}},
        {"LookupResource:app PlatformName", {"\"Bench 7\""}},
        {"LookupResource:Messages NoSuchKey", {" "}},
        {"LookupResource:app Verbose", {"-"}},
        {"LookupResource:x PlatformName", {"-"}},
        {"LookupResource:app", {"-"}},
        {"EndMode", {"1"}},
    };
    // Must exist before Run, since the messages counted at the end arise while the lines are
    // handled.
    seatest::ReportRecorder output;
    DialectPeerRig::ExpectClean(peer.Run(steps), steps.size());
    EXPECT_EQ(CallsOf(centre), (Calls{L"1 $General", L"3 $Nil"}));
    auto const& single = fixture.values.store.SingleValueMap();
    auto const stored = single.find(QClavis(1, 1001, 2, 1, 151, 12));
    // Fatal, because the checks below dereference the iterator.
    ASSERT_NE(stored, single.end());
    // Traces "Peak2  Run1   3.5 xyz 4 1500": the value 3.5, a unit, the limit 4, the position
    // 1500. Repeated blanks between the words don't shift the arguments. The line has no
    // reference, so that is 0.
    EXPECT_FLOAT_EQ(stored->second.Value, 3.5f);
    EXPECT_FLOAT_EQ(stored->second.Limit, 4.0f);
    EXPECT_FLOAT_EQ(stored->second.Position, 1500.0f);
    EXPECT_FLOAT_EQ(stored->second.Reference, 0.0f);
    // A unit that isn't recognised doesn't refuse the value; it is stored with muY and a warning
    // is given.
    EXPECT_EQ(fixture.values.store.GetMeasuringUnit(stored->first).unit(), unsigned(CMeasuringUnit::muY));
    EXPECT_EQ(single.find(QClavis(2, 1001, 2, 1, 150, 11)), single.end()) << "a name not listed is not written";
    // The current mode is Run1, but the value named for Mode1 is stored under Mode1's number, 2.
    ASSERT_NE(single.find(QClavis(2, 1001, 2, 1, 151, 12)), single.end()) << "any test step of the database";
    // A limit or set point that is no number counts as none.
    auto const step3 = single.find(QClavis(3, 1001, 2, 1, 151, 12));
    ASSERT_NE(step3, single.end());
    // From "Step3 2.5 mm nan infinity": a value that isn't finite would refuse the request, but a
    // bad limit or position is replaced by 0 and the value is kept.
    EXPECT_FLOAT_EQ(step3->second.Value, 2.5f);
    EXPECT_FLOAT_EQ(step3->second.Limit, 0.0f);
    EXPECT_FLOAT_EQ(step3->second.Position, 0.0f);
    EXPECT_EQ(output.Containing(L"Warning: unrecognized unit 'xyz'").size(), 1u);
    // Two requests named "Noise", but the first lacked its number and was answered before the list
    // of names was consulted, so just one counts as refused.
    EXPECT_EQ(output.Containing(L"SetValueByName 'Noise' refused").size(), 1u);
    EXPECT_EQ(output.Containing(L"LookupResource 'Verbose' refused").size(), 1u);
}

TEST(PluvetPeripheralDialects, GetValuesPrecisionAndLongRequests) {
    ValuesFixture fixture;
    // Stored before the module is created. Zero decimals give " %4.0f", and a zero width for the
    // number gives a plain "%d" without padding.
    CSeaBase::ApplicationSea()->LookupSetInt(L"Values-Precision", 0, 0);
    CSeaBase::ApplicationSea()->LookupSetInt(L"DecPluginGetValues-IdPrecision", 0, 0);
    CVyrDecoderPluginGetValues* values = nullptr;
    DecoderRig rig(
        [&](DecoderRig& r) { values = r.Add<CVyrDecoderPluginGetValues>(*r.decoder, L"Values", L"Values"); });
    EXPECT_EQ(values->ValueFormat(), CString(L" %4.0f"));
    EXPECT_EQ(values->NumberFormat(), CString(L"%d %s"));
    EXPECT_EQ(rig.Line(L"GetValueByName:Noise Run1"), std::vector<std::wstring>{L"duplicate"});
    // The argument is the number of decimals chosen. It rebuilds the format at once and stores the
    // choice, as the next two checks show.
    values->OnDialogNotify(1);
    EXPECT_EQ(values->ValueFormat(), CString(L" %5.1f"));
    EXPECT_EQ(CSeaBase::ApplicationSea()->LookupGetInt(L"Values-Precision", 0, -1), 1);
    // A request over 999 characters is cut before the key is looked for.
    std::wstring const key(1200, L'k');
    // The cut leaves 999 characters, of which "a " takes 2, so 997 letters of the key remain. That
    // shortened key is the one permitted here; the blank reply shows it was found in the list, as
    // an unlisted key would get "-".
    SetValues(L"Values-LookupResourceKeys", {std::wstring(997, L'k').c_str()});
    EXPECT_EQ(rig.Line(L"LookupResource:a " + key), std::vector<std::wstring>{L" "});
    // The fixture's destructor doesn't remove these two, and later lists would be printed in the
    // wrong format.
    CSeaBase::ApplicationSea()->Delete(L"Values-Precision");
    CSeaBase::ApplicationSea()->Delete(L"DecPluginGetValues-IdPrecision");
}

TEST(PluvetPeripheralDialects, GetValuesGivesTheLargestValueOfATrack) {
    ValuesFixture fixture;
    // Values 3, 5, 5, 4 rated against an upper limit of 20: the largest value, not the headroom.
    int64_t position = 1;
    // The headrooms are 17, 15, 15 and 16, so choosing by headroom would point to the value 3
    // instead of 5. The 5 occurs twice to cover a tie.
    for (float value : {3.0f, 5.0f, 5.0f, 4.0f}) {
        // The limit is set through the returned reference straight away, before the next insertion
        // into the same store. Each value has its own position, so none replaces another.
        QEvStoreTrackPoint& point = fixture.values.store.TrackScalarStore().InsertValue(
            QClavis(1, 2001, 2, 1, 152, 11), position++, value, CMeasuringUnit(), 22, SignalBase::measuring_expire_t(1),
            0);
        point.LimitState = 2;
        point.UpperLimit = 20.0f;
    }
    DecoderRig rig([&](DecoderRig& r) { r.Add<CVyrDecoderPluginGetValues>(*r.decoder, L"Values", L"Values"); });
    EXPECT_EQ(rig.Line(L"GetValueByName:TrackMax Run1"), std::vector<std::wstring>{L"   5.00"});
    auto const list = rig.Line(L"GetValueList:Run1");
    // Without the port in between, a list arrives as one reply with line ends inside, so the row
    // is searched for with a line end on both sides.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_NE(list[0].find(L"\r\n  10    5.00\r\n"), std::wstring::npos) << list[0];
}

// ---- set-data records ----

class QltSettings {
public:
    // Takes the number of error codes, the digits of a code and the position of the first. A
    // format line begins with position, width and decimals; positions count from 1. The fourth
    // number chooses between value, 0, and limit, 1. In "05 12 -0125 42" the field at 7 with width
    // 5 and two decimals is -1.25, and the field at 13 is the limit 42.
    QltSettings(int codes, int digits, int first) {
        CResourceSea* application = CSeaBase::ApplicationSea();
        application->LookupSetInt(L"QltAnzFehler", codes, 0);
        application->LookupSetInt(L"QltFehlerstellen", digits, 0);
        application->LookupSetInt(L"QltFehlerStartPos", first, 0);
        SetList(L"QltSD-Data-Format",
                {L"7 5 2 0 Plc Temp N", L"13 2 0 1 Plc Force N", L"16 3 0 0 Plc Force N", L"0 5 0 0 Plc Temp N"});
    }
    // These keys are shared by the process, so they are removed for the next test, which sets
    // other numbers.
    ~QltSettings() {
        for (wchar_t const* key : {L"QltAnzFehler", L"QltFehlerstellen", L"QltFehlerStartPos", L"QltSD-Data-Format"})
            CSeaBase::ApplicationSea()->Delete(key);
    }
};

TEST(PluvetPeripheralDialects, QltRecordsThroughThePort) {
    QltSettings settings(2, 2, 1);
    DialectTables tables;
    DefaultValues values;
    QClavis const force(9, 1002, 5, 5, 154, 11);
    // Stored beforehand so that the record's limit field meets an existing entry: the limit must
    // change from 1 to 42 and the value 9.5 must stay.
    values.store.InsertSValue(force, QEvStoreSValue(9.5f, 0.0f, QVInstrumentParam::evalNone, 1.0f, 0.0f),
                              CMeasuringUnit(), 0);
    DialectPeerRig peer(44, [&](DecoderRig& rig) { rig.Add<CVyrDecoderPluginQLT>(*rig.decoder, L"Qlt", L"Qlt"); });
    seatest::ReportRecorder output;
    // A code of 00 means no error: "05 00" reports 05 alone, and "00 00" reports nothing. "05 1"
    // is too short for its second code, which is dropped. The record is still answered with "1" in
    // these cases, while "Sd" is unknown because case matters.
    std::vector<PeerStep> const steps = {
        {"SD:05 12 -0125 42", {"1"}},
        {"SD:05 00", {"1"}},
        {"SD:05 1", {"1"}},
        {"SD:00 00 abcde", {"1"}},
        {"Sd:05", {"?"}},
        // A field that reads as no finite number stores nothing.
        {"SD:05 12 -nan  42", {"1"}},
        {"SD:05 12 +inf  42", {"1"}},
    };
    DialectPeerRig::ExpectClean(peer.Run(steps), steps.size());
    EXPECT_EQ(CallsOf(peer.rig->centre), (Calls{L"25 05,12", L"25 05", L"25 05", L"25 05,12", L"25 05,12"}));
    // One field is written for three sensors. The value is still the first record's -1.25, so the
    // later records with letters, nan, inf or no field at all have not overwritten it.
    for (int sensor : {11, 12, 13}) {
        auto const found = values.store.SingleValueMap().find(QClavis(9, 1002, 5, 5, 153, sensor));
        ASSERT_NE(found, values.store.SingleValueMap().end()) << sensor;
        EXPECT_FLOAT_EQ(found->second.Value, -1.25f);
    }
    auto const limit = values.store.SingleValueMap().find(force);
    EXPECT_FLOAT_EQ(limit->second.Value, 9.5f);
    EXPECT_FLOAT_EQ(limit->second.Limit, 42.0f);
    // Slots are counted from 0 in this message, so number 1 is the second code, the one cut short
    // in "05 1".
    EXPECT_EQ(output.Containing(L"Qlt: Keine Daten f\u00fcr Fehler Nr: 1.").size(), 1u);
    EXPECT_EQ(output.Containing(L"Qlt: Keine Daten f\u00fcr Wert an Position: 7.").size(), 2u);
    // Six records were taken and none reaches position 16, so the message comes once for each of
    // them.
    EXPECT_EQ(output.Containing(L"Qlt: Keine Daten f\u00fcr Wert an Position: 16.").size(), 6u);
}

TEST(PluvetPeripheralDialects, QltRefusesWiderCodesAndFields) {
    // Sets 5 digits per code from position 2; the format list is then replaced before the rig is
    // built, since the fields of the other test aren't wanted here.
    QltSettings settings(3, 5, 2);
    SetList(L"QltSD-Data-Format", {L"1 7 0 0 Plc Temp N", L"-3 2 0 0 Plc Temp N"});
    DialectTables tables;
    DefaultValues values;
    // Created before the rig, because the message about the digits is already given while the
    // module is being set up.
    seatest::ReportRecorder output;
    CVyrDecoderPluginQLT* qlt = nullptr;
    DecoderRig rig([&](DecoderRig& r) { qlt = r.Add<CVyrDecoderPluginQLT>(*r.decoder, L"Qlt", L"Qlt"); });
    EXPECT_EQ(qlt->CodeDigits(), 3);
    EXPECT_EQ(output.Containing(L"5 digits per error code refused").size(), 1u);
    // Codes of three digits in slots three apart from position 2; the last slot runs out.
    EXPECT_EQ(rig.Line(L"SD:x123456789"), std::vector<std::wstring>{L"1"});
    // One character less leaves "78" for the third slot. An incomplete code is dropped rather than
    // reported as a shorter number.
    EXPECT_EQ(rig.Line(L"SD:x12345678"), std::vector<std::wstring>{L"1"});
    // Only the number read from a slot counts, with its leading zeros.
    EXPECT_EQ(rig.Line(L"SD:x1,2 0745x"), std::vector<std::wstring>{L"1"});
    // In "x1,2 0745x" the slots hold "1,2", " 07" and "45x". Reading stops at the first character
    // that is no digit, which gives 1, 07 and 45, so a stray comma can't add a code to the list.
    EXPECT_EQ(CallsOf(rig.centre), (Calls{L"25 123,456,789", L"25 123,456", L"25 1,07,45"}));
    // Reported once for each of the three records, as is the bad position below; the format line
    // is refused again each time.
    EXPECT_EQ(output.Containing(L"mit L\u00e4nge 7 abgelehnt").size(), 3u);
    EXPECT_EQ(output.Containing(L"Wert an Position -3").size(), 3u);
    // Neither format line was usable, so nothing may have been stored, although the records were
    // answered with "1".
    EXPECT_TRUE(values.store.SingleValueMap().empty());
    EXPECT_EQ(qlt->LastRecord(), CString(L"x1,2 0745x"));
}

// ---- storage schemes ----

class SchemeSettings {
public:
    // Clears first because the module creates missing settings itself, and leftovers would decide
    // what it starts with. The choices pair a number with a name. The automatic entry holds 1 at
    // index 0, the interval 3, the normal scheme 0 and the sample scheme 7.
    SchemeSettings() {
        Clear();
        SetList(L"SpeicherStrategieAuswahl", {L"5 Full", L"7 Sample"});
        CResourceSea* application = CSeaBase::ApplicationSea();
        application->LookupSetInt(L"SpeicherStrategiePlugin\u2022StandardSchema", 5, 0);
        application->LookupSetInt(L"SpeicherStrategiePlugin\u2022Automatik", 1, 0);
        application->LookupSetInt(L"SpeicherStrategiePlugin\u2022Automatik", 3, 1);
        application->LookupSetInt(L"SpeicherStrategiePlugin\u2022Automatik", 0, 2);
        application->LookupSetInt(L"SpeicherStrategiePlugin\u2022Automatik", 7, 3);
        CSeaBase::MessagesSea()->Delete(L"AdditionalArchiveInfos");
    }
    ~SchemeSettings() { Clear(); }
    static void Clear() {
        for (wchar_t const* key :
             {L"SpeicherStrategieAuswahl", L"SpeicherStrategiePlugin\u2022StandardSchema",
              L"SpeicherStrategiePlugin\u2022Automatik", L"SpeicherStrategiePlugin\u2022Kennzeichnung"})
            CSeaBase::ApplicationSea()->Delete(key);
    }
    // Reads back the label that goes into the archive information. The key is looked up only when
    // the list exists, and a missing list or line both give "(none)".
    static CString Label() {
        CResourceList list(CSeaBase::MessagesSea(), L"AdditionalArchiveInfos");
        CResourceEntry* line = list.Status() > 0 ? list.GetLineByKey(L"StorageScheme") : nullptr;
        return line != nullptr ? line->GetString(1) : CString(L"(none)");
    }
};

TEST(PluvetPeripheralDialects, StorageSchemesThroughThePort) {
    SchemeSettings settings;
    DialectPeerRig peer(
        45, [&](DecoderRig& rig) { rig.Add<CVyrDecoderPluginSpeicherStrategie>(*rig.decoder, L"Scheme", L"Scheme"); });
    // A number needn't be among the choices, so 12 is accepted, but 0 and an unknown name are
    // refused. The refusals come last, so the checks below also show that they leave Sample,
    // number 7, in force.
    std::vector<PeerStep> const steps = {
        {"SetStorageScheme:12", {"1"}},
        {"SetStorageScheme:Sample", {"1"}},
        {"SetStorageScheme:0", {"0"}},
        {"SetStorageScheme:Nope", {"0"}},
    };
    DialectPeerRig::ExpectClean(peer.Run(steps), steps.size());
    EXPECT_EQ(McGetSpeicherstrategie(), 7u);
    EXPECT_EQ(SchemeSettings::Label(), CString(L"Sample"));
    // The plug-in answers these lines itself and the centre is not asked.
    EXPECT_TRUE(peer.rig->centre.calls.empty());
}

TEST(PluvetPeripheralDialects, StorageSampleEveryThirdInsertAndAbortGivesTheTurnBack) {
    SchemeSettings settings;
    CVyrDecoderPluginSpeicherStrategie* scheme = nullptr;
    DecoderRig rig(
        [&](DecoderRig& r) { scheme = r.Add<CVyrDecoderPluginSpeicherStrategie>(*r.decoder, L"Scheme", L"Scheme"); });
    EXPECT_EQ(scheme->GetSettings().normal, 5) << "0 means the standard scheme";
    std::vector<unsigned> applied;
    // Reads the scheme right after the insert, as the next one may change it.
    auto insert = [&] {
        rig.dispatcher.ProcessCommand(mcInsertCandidate, 0, nullptr, nullptr);
        applied.push_back(McGetSpeicherstrategie());
    };
    insert();
    insert();
    insert();
    // The third insert was the sample. Aborting it sets the countdown back to 1, so the very next
    // insert is a sample again and an aborted run doesn't cost one.
    rig.dispatcher.ProcessCommand(mcAbortTestRun, 0, nullptr, nullptr);
    EXPECT_EQ(CSeaBase::StatusSea()->LookupGetInt(L"SpeicherstrategieAutomatikCountdown", 0, -1), 1);
    insert();
    insert();
    insert();
    insert();
    // With interval 3 the first three inserts give 5, 5, 7. After the abort the fourth repeats 7,
    // and the count then starts afresh with 5, 5, 7.
    EXPECT_EQ(applied, (std::vector<unsigned>{5, 5, 7, 7, 5, 5, 7}));
    EXPECT_EQ(SchemeSettings::Label(), CString(L"Sample"));
    rig.Line(L"SetStorageScheme:12");
    // A scheme without a name among the choices is shown by its number in brackets.
    EXPECT_EQ(scheme->SchemeName(scheme->CurrentScheme()), CString(L"(12)"));
    EXPECT_EQ(SchemeSettings::Label(), CString(L"(12)"));
    // Apply from the window: interval 0 becomes 100, the standard is applied at once and stored.
    CVyrDecoderPluginSpeicherStrategie::Settings changed = scheme->GetSettings();
    changed.interval = 0;
    changed.standard = 31;
    scheme->Apply(changed, 4);
    EXPECT_EQ(McGetSpeicherstrategie(), 31u);
    // An interval of 0 can't be counted down, so 100 is what gets stored at index 1.
    EXPECT_EQ(CSeaBase::ApplicationSea()->LookupGetInt(L"SpeicherStrategiePlugin\u2022Automatik", 1, 0), 100);
    EXPECT_EQ(CSeaBase::ApplicationSea()->LookupGetInt(L"SpeicherStrategiePlugin\u2022StandardSchema", 0, 0), 31);
}

TEST(PluvetPeripheralDialects, StorageEmptyChoicesGainTheStandardLine) {
    // Called by hand here and at the end because this test has no SchemeSettings object, whose
    // constructor would fill the choices that must be empty.
    SchemeSettings::Clear();
    DecoderRig rig([&](DecoderRig& r) { r.Add<CVyrDecoderPluginSpeicherStrategie>(*r.decoder, L"Scheme", L"Scheme"); });
    CResourceList list(CSeaBase::ApplicationSea(), L"SpeicherStrategieAuswahl");
    ASSERT_EQ(list.NrElements(), 1u);
    EXPECT_EQ(list.GetLineByIndex(0)->GetString(1), CString(L"(store everything)"));
    // Every setting is created at the first start, the standard scheme with the running one.
    CResourceSea* application = CSeaBase::ApplicationSea();
    // Taken from the created line rather than written as a fixed number: it is the scheme running
    // at that moment, which earlier tests may have changed.
    int const standard = list.GetLineByIndex(0)->GetIntFb(0, 0);
    EXPECT_EQ(application->LookupGetInt(L"SpeicherStrategiePlugin\u2022StandardSchema", 0, -1), standard);
    EXPECT_EQ(application->LookupGetInt(L"SpeicherStrategiePlugin\u2022Automatik", 1, -1), 100);
    EXPECT_EQ(application->LookupGetInt(L"SpeicherStrategiePlugin\u2022Automatik", 3, -1), standard);
    // The default name of the label, the same key that Label() looks for in the archive
    // information.
    EXPECT_EQ(application->LookupGetString(L"SpeicherStrategiePlugin\u2022Kennzeichnung", 1, L""),
              CString(L"StorageScheme"));
    SchemeSettings::Clear();
}

// ---- trigger and sensor tables ----

TEST(PluvetPeripheralDialects, TriggerParamsThroughThePort) {
    DialectTables tables;
    // Set before the peer is built. "Ramp" is left out, so a request for it is refused with a
    // message even though its numbers are fine.
    SetValues(L"Trig-AllowedTriggers", {L"Run1"});
    CResultShop shop;
    CEvStoreServer<CResultShop>::Object().RegisterDefault(nullptr, &shop);
    // The two errors give the report "0012,0007": codes padded to four digits, in the order they
    // were added, and filled with 0000 up to ten. After Reset the same report is all zeros.
    shop.AddErrorEntry(QClavis(1, 1001, 2, 1, 150, 11), 12, 1.0f, 1.0f, 0.0f, 0.0f);
    shop.AddErrorEntry(QClavis(1, 1001, 2, 1, 151, 11), 7, 1.0f, 1.0f, 0.0f, 0.0f);
    DialectPeerRig peer(
        46, [&](DecoderRig& rig) { rig.Add<CVyrDecoderPluginTriggerCtrl>(*rig.decoder, L"Trig", L"Trig"); });
    seatest::ReportRecorder output;
    std::vector<PeerStep> const steps = {
        {"SetTriggerParams:Run1 Mode1 100 100", {"0"}},
        {"SetTriggerParams:Run1 Mode1 100", {"? syntax error"}},
        {"SetTriggerParams:Run1 Mode1 3000 1000", {"1"}},
        // Numbers that are not finite count as 0: no interval, no step.
        {"SetTriggerParams:Run1 Mode1 nan inf", {"0"}},
        {"SetTriggerParams:Run1 Mode1 3000 1000 inf", {"1"}},
        {"SetTriggerParams:Ramp Mode1 1 2", {"0"}},
        {"SetTriggerParams:Run1 Nope 1 2", {"0"}},
        {"SetTriggerParams:Run1 Run1 1 2", {"0"}},
        {"ExtCmd:ErrcodeList2 Report", {"0012,0007,0000,0000,0000,0000,0000,0000,0000,0000"}},
        {"ExtCmd:ErrcodeList2 Reset", {"<R>Result: 1"}},
        {"ExtCmd:ErrcodeList2 ReportL", {"0000,0000,0000,0000,0000,0000,0000,0000,0000,0000"}},
        {"ExtCmd:Other", {"-"}},
        {"ExtCmd:ErrcodeList2 Bogus", {"?"}},
    };
    DialectPeerRig::ExpectClean(peer.Run(steps), steps.size());
    // The reference is kept and read again after the next request, so the checks also rely on that
    // request changing the entry in place.
    auto const& interval = tables.tables.TriggerParam().find(QIdx3(2, 1, 1))->second;
    EXPECT_FLOAT_EQ(interval.Start, 3000.0f);
    EXPECT_FLOAT_EQ(interval.Stop, 1000.0f);
    EXPECT_FLOAT_EQ(interval.Step, 100.0f);
    // The direction follows from the two numbers: 3 for falling from 3000 to 1000, and 2 further
    // down for rising from 1000 to 3000.
    EXPECT_EQ(interval.Direction, 3);
    EXPECT_EQ(output.Containing(L"SetTriggerParams 'Ramp' refused").size(), 1u);
    // In this style the reply carries the command's name behind <R>, for a syntax error as well as
    // for a result.
    peer.rig->decoder->SetQuarnMode(true);
    EXPECT_EQ(peer.rig->Line(L"SetTriggerParams:Run1 Mode1 1000 3000 50 1 Mic1"),
              std::vector<std::wstring>{L"<R>SetTriggerParams: 1"});
    EXPECT_EQ(interval.Direction, 2);
    EXPECT_FLOAT_EQ(interval.Step, 50.0f);
    // The last word names a signal; Mic1 is stored as its number, 11.
    EXPECT_EQ(interval.SignalId, 11);
    EXPECT_EQ(peer.rig->Line(L"SetTriggerParams:Run1"),
              std::vector<std::wstring>{L"<R>SetTriggerParams: ? syntax error"});
    CEvStoreServer<CResultShop>::Object().Release(0);
    CSeaBase::ApplicationSea()->Delete(L"Trig-AllowedTriggers");
}

TEST(PluvetPeripheralDialects, SensorConfigurationRewritesTheDispatchTable) {
    DialectTables tables;
    // "Ghost" and "Empty" are permitted so that they pass this list and fail later, at the table;
    // "Secret" is not listed and is refused before that.
    SetValues(L"Sensor-AllowedConfigurations", {L"Rig1", L"Rig2", L"Empty", L"Ghost"});
    CVyrDecoderPluginSensorConfig* sensor = nullptr;
    DialectPeerRig peer(47, [&](DecoderRig& rig) {
        sensor = rig.Add<CVyrDecoderPluginSensorConfig>(*rig.decoder, L"Sensor", L"Sensor");
    });
    seatest::ReportRecorder output;
    // Three spellings of the command lead to the same choice. The last accepted one wins, so Rig1
    // replaces Rig2 and the two refused names in between change nothing.
    std::vector<PeerStep> const steps = {
        {"SetSensorConfig:Rig2", {"1"}},
        {"SetSensorConfiguration:Ghost", {"0"}},
        {"SensorConfiguration:Secret", {"0"}},
        {"SetSensorConfiguration:Rig1", {"1"}},
    };
    DialectPeerRig::ExpectClean(peer.Run(steps), steps.size());
    EXPECT_EQ(sensor->Selected(), CString(L"Rig1"));
    EXPECT_EQ(output.Containing(L"SetSensorConfiguration 'Secret' refused").size(), 1u);
    DecoderRig& rig = *peer.rig;
    // The rewriting of the table is checked after this command, not after the choice itself.
    rig.dispatcher.ProcessCommand(mcModifyCandidate, 0, nullptr, nullptr);
    auto const& dispatch = tables.tables.SignalDispatch();
    ASSERT_EQ(dispatch.size(), 1u);
    // Signal 11 now goes to 12. Mic1 has more than one target in this configuration, and since a
    // signal can have just one entry, the rest are reported instead of stored.
    EXPECT_EQ(dispatch.begin()->first.part[0], 11);
    EXPECT_EQ(dispatch.begin()->second.DispatchTarget, 12);
    EXPECT_EQ(output.Containing(L"multiple targets for signal 'Mic1'").size(), 1u);
    EXPECT_EQ(CallsOf(rig.centre), Calls{L"20 Rig1"});
    // An unknown or empty configuration leaves the table; the removal clears the choice.
    for (wchar_t const* name : {L"Ghost", L"Empty"}) {
        // Sent through the dispatcher instead of the port. Each name is followed by the modify
        // command, because that is when the table would be rewritten.
        rig.dispatcher.ProcessCommand(L"SetSensorConfig", 0, nullptr, name);
        rig.dispatcher.ProcessCommand(mcModifyCandidate, 0, nullptr, nullptr);
    }
    EXPECT_EQ(dispatch.size(), 1u);
    EXPECT_EQ(output.Containing(L"'Ghost' does not exist").size(), 1u);
    EXPECT_EQ(output.Containing(L"'Empty' has no entries").size(), 1u);
    rig.dispatcher.ProcessCommand(mcRemoveCandidate, 0, nullptr, nullptr);
    // The choice belongs to the candidate, so the next one must not inherit it.
    EXPECT_TRUE(sensor->Selected().IsEmpty());
    CSeaBase::ApplicationSea()->Delete(L"Sensor-AllowedConfigurations");
}

// ---- fixed replies, translations, remote-control channels, external errors ----

class SmallDialectSettings {
public:
    // "Milestone" is listed twice to show which line counts, and the quoted reply contains a
    // blank. The insert entry holds the switch at index 0 and the fixed type at index 1.
    SmallDialectSettings() {
        SetList(L"VyrDecoderDummyCommands", {L"Milestone 1", L"Milestone 2", L"Hello \"Hi there\""});
        SetList(L"VyrDecoderDummyModeReplacement", {L"Bench1 ModeA"});
        SetValues(L"VyrDecoderDummyInsert", {L"1", L"T100"});
    }
    ~SmallDialectSettings() {
        for (wchar_t const* key :
             {L"VyrDecoderDummyCommands", L"VyrDecoderDummyModeReplacement", L"VyrDecoderDummyInsert"})
            CSeaBase::ApplicationSea()->Delete(key);
    }
};

TEST(PluvetPeripheralDialects, DummyRepliesAndTranslationsThroughThePort) {
    SmallDialectSettings settings;
    DialectTables tables;
    DialectPeerRig peer(48, [&](DecoderRig& rig) {
        rig.Add<CVyrDecoderPluginModeTranslate>(*rig.decoder, L"Translate", L"Translate");
        rig.Add<CVyrDecoderPluginDummyCommands>(*rig.decoder, L"Dummy", L"Dummy");
    });
    auto& centre = peer.rig->centre;
    // The centre answers 0 to insert and mode, so a "1" or "Hi there" in the table must come from
    // the dummy replies.
    centre.results = {{1, 0}, {3, 0}};
    std::vector<PeerStep> const steps = {
        {"Milestone:M3", {"1"}}, {"Hello", {"Hi there"}}, {"Mode:Bench1", {"0"}},      {"Mode:Bench2", {"0"}},
        {"Mode:P12", {"0"}},     {"Mode:Q7", {"0"}},      {"Insert:X200|4711", {"0"}}, {"Insert:X200", {"0"}},
    };
    DialectPeerRig::ExpectClean(peer.Run(steps), steps.size());
    // Eight lines give seven calls: the two dummy replies make none, and "X200|4711" makes two,
    // the serial first and then the insert with the fixed type. Bench1 is replaced from the
    // settings and P12 becomes Step3 from the tables; Bench2 and Q7 match nothing and pass
    // unchanged.
    EXPECT_EQ(CallsOf(centre), (Calls{L"3 ModeA", L"3 Bench2", L"3 Step3", L"3 Q7", L"8 4711", L"1 T100", L"1 T100"}));
}

TEST(PluvetPeripheralDialects, ModeTranslateRewritesOnlyItsCommandsWord) {
    DialectTables tables;
    std::vector<std::wstring> seen;
    struct Recorder : CVyrDecoderPlugin {
        // Returns 1 to take every command, so the decoder behind it doesn't act and the recorder
        // sees the rewritten text as the last stop.
        int DecodeCommand(CString const& command, CString const& arguments) override {
            seen->push_back(std::wstring(command.GetString()) + L"(" + arguments.GetString() + L")");
            return 1;
        }
        std::vector<std::wstring>* seen = nullptr;
    };
    DecoderRig rig([&](DecoderRig& r) {
        r.Add<CVyrDecoderPluginModeTranslate>(*r.decoder, L"Translate", L"Translate");
        auto* recorder = new Recorder;
        recorder->seen = &seen;
        pluvettest::AddModule<Recorder>(*r.decoder, L"After", L"After", recorder);
    });
    for (wchar_t const* line : {L"Mode:P12", L"InstrResult:3 P12 x", L"InstrResult:3", L"Mode:Step3", L"Insert:P12",
                                L"Severity:P12 2", L"Result"})
        rig.Line(line);
    // The word translated depends on the command: the first for Mode and Severity, the second for
    // InstrResult. "InstrResult:3" has no second word and stays as it is, and "Insert:P12" isn't
    // touched although P12 would translate.
    EXPECT_EQ(seen, (std::vector<std::wstring>{L"Mode(Step3)", L"InstrResult(3 Step3 x)", L"InstrResult(3)",
                                               L"Mode(Step3)", L"Insert(P12)", L"Severity(Step3 2)", L"Result()"}));
}

TEST(PluvetPeripheralDialects, DummyInsertNeedsAFixedType) {
    SmallDialectSettings settings;
    // Replaces the pair from the settings, which leaves the switch on but no type at index 1.
    SetValues(L"VyrDecoderDummyInsert", {L"1"});
    CVyrDecoderPluginDummyCommands* dummy = nullptr;
    DecoderRig rig([&](DecoderRig& r) { dummy = r.Add<CVyrDecoderPluginDummyCommands>(*r.decoder, L"D", L"D"); });
    rig.Line(L"Insert:X200|4711");
    // Without a fixed type the one sent, X200, is kept; the serial behind the bar is still split
    // off and sent first.
    EXPECT_EQ(CallsOf(rig.centre), (Calls{L"8 4711", L"1 X200"}));
    ASSERT_EQ(dummy->DummyReplies().size(), 2u);
    EXPECT_EQ(dummy->DummyReplies().at(L"Milestone"), CString(L"1")) << "the first line of a name counts";
    // Takes effect in the stored entry too, where the type is at index 1.
    dummy->SetTypeReplacement(true, L"T9");
    EXPECT_EQ(CSeaBase::ApplicationSea()->LookupGetString(L"VyrDecoderDummyInsert", 1, CString()), CString(L"T9"));
}

// Stands in for the other end of a remote control channel and keeps the texts that arrive.
// Returning true is what makes the sender's reply "1".
class ChannelReceiver : public CCommandReceiver<CRemoteControl<0>> {
public:
    bool OnRemoteMessage(wchar_t const* command) override {
        texts.emplace_back(command);
        return true;
    }
    std::vector<std::wstring> texts;
};

TEST(PluvetPeripheralDialects, RemoteControlChannelsThroughThePort) {
    CSeaBase::MessagesSea()->Delete(L"VyrBoxSerial");
    ChannelReceiver receiver;
    DialectPeerRig peer(
        49, [&](DecoderRig& rig) { rig.Add<CVyrDecoderPluginVyrCtrl>(*rig.decoder, L"VyrCtrl", L"VyrCtrl"); });
    McSetSerial(L"before");
    // This test has a receiver for one channel only, so "SetCalib" finds nobody and gets "0" while
    // "SetVyr" gets "1". The text behind the colon is passed on whole, blank included.
    std::vector<PeerStep> steps = {
        {"SetCalib:abc", {"0"}},
        {"SetVyr:gain 3", {"1"}},
        {"setcalib:x", {"?"}},
        {"SerialFromVyr", {"1"}},
    };
    DialectPeerRig::ExpectClean(peer.Run(steps), steps.size());
    EXPECT_EQ(receiver.texts, std::vector<std::wstring>{L"gain 3"});
    // With no box serial stored, the command still answers "1" and clears the serial, so "before"
    // is gone rather than kept.
    EXPECT_EQ(McGetSerial(), CString());
    CSeaBase::MessagesSea()->LookupSetString(L"VyrBoxSerial", L"BX-77", 0);
    // The serial comes from the stored entry; the argument plays no part.
    EXPECT_EQ(peer.rig->Line(L"SerialFromVyr:ignored"), std::vector<std::wstring>{L"1"});
    EXPECT_EQ(McGetSerial(), CString(L"BX-77"));
    CSeaBase::MessagesSea()->Delete(L"VyrBoxSerial");
}

TEST(PluvetPeripheralDialects, ExternalErrorsByPortAndRemoteControl) {
    // Without a window library, whichever an earlier test's load of the plug-in left registered.
    struct NoWindows {
        // The previous registration is saved by the member's initializer, before the constructor
        // body unregisters it. The object is declared first in the test and so restored last,
        // after the peer is gone.
        pluvet::PluvetWindows* previous = pluvet::GetPluvetWindows();
        NoWindows() { pluvet::RegisterPluvetWindows(nullptr); }
        ~NoWindows() { pluvet::RegisterPluvetWindows(previous); }
    } const noWindows;
    CSeaBase::StatusSea()->Delete(L"SetExtErrorManualCodes");
    CVyrDecoderPluginExtError* dialect = nullptr;
    DialectPeerRig peer(
        50, [&](DecoderRig& rig) { dialect = rig.Add<CVyrDecoderPluginExtError>(*rig.decoder, L"ExtErr", L"ExtErr"); });
    auto& centre = peer.rig->centre;
    centre.results = {{25, 1}};
    std::vector<PeerStep> const steps = {{"SetExtError:12 1.5", {"1"}}, {"ExtError:-12", {"1"}}};
    DialectPeerRig::ExpectClean(peer.Run(steps), steps.size());
    // The centre's refusal comes back as "0" and not "?", since the command itself was recognised.
    centre.results[25] = 0;
    EXPECT_EQ(peer.rig->Line(L"ExtError:4711"), std::vector<std::wstring>{L"0"}) << "refused, still taken";
    CCommandDispatcher& dispatcher = peer.rig->dispatcher;
    // Five codes for the manual slots: 4711 is in the third and -1 in the fourth. The stored entry
    // is deleted before and after the test.
    dialect->StoreManualCodes({0, 0, 4711, -1, 0});
    EXPECT_EQ(dispatcher.ProcessCommand(L"ExtErrorRemoteControl", 13, nullptr, nullptr), 1);
    EXPECT_EQ(dispatcher.ProcessCommand(L"ExtErrorRemoteControl", 30, nullptr, nullptr), 0);
    EXPECT_EQ(CallsOf(centre), (Calls{L"25 12 1.5", L"25 -12", L"25 4711"})) << "nothing before the window";
    // The manual numbers work only after this call, even though no window library is registered.
    dialect->OnPopupDialog();
    centre.calls.clear();
    // Numbers from 11 send a slot's code and numbers from 21 take it back, so 13 gives 4711 and 23
    // gives -4711. Slot 1 holds 0 and slot 4 holds -1; their numbers are answered with 1 but send
    // nothing.
    for (unsigned long number : {13ul, 23ul, 11ul, 14ul})
        EXPECT_EQ(dispatcher.ProcessCommand(L"ExtErrorRemoteControl", number, nullptr, nullptr), 1);
    EXPECT_EQ(CallsOf(centre), (Calls{L"25 4711", L"25 -4711"}));
    centre.calls.clear();
    // With the second argument true the code goes out negated; the numbers behind it are the same
    // either way.
    EXPECT_TRUE(dialect->SendCode(4711, false, true, 1.5f, 2.0f, 30.0f));
    EXPECT_TRUE(dialect->SendCode(4711, true, true, 1.5f, 2.0f, 30.0f));
    // A negative code is refused before the centre is called, so it can't be mistaken for taking
    // one back.
    EXPECT_FALSE(dialect->SendCode(-1, false, false, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(CallsOf(centre), (Calls{L"25 4711 1.5 2 30", L"25 -4711 1.5 2 30"}));
    CSeaBase::StatusSea()->Delete(L"SetExtErrorManualCodes");
}

}  // namespace
