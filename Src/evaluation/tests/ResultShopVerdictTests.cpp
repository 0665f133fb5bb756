/*
 * Small table texts, error entries and mode states go into the shop, and the tests check the
 * severity, result, colour and text that come out. A typical test loads the tables, adds entries
 * under a key or sets mode states, then asks for a verdict, so the order load, fill, ask matters.
 * Mode -1 stands for the whole test object. Some verdict calls also write to the messages sea,
 * where the tests read back a flag word and the archive lines.
 */
#include "ResultShopTestSupport.h"

#include "Bellcove/ResourceList.h"

#include <limits>

using namespace verdantest;

namespace {

// Code 3 severity 3, 7 severity 7, 10 severity 10 (no severity record), 11 severity 10 in a
// table that has one (see kVerdictSeverity10), 12 severity 2 (orange "n.OK" record), 20 severity 0.
const std::string kVerdictCodes = "<TErrorCode>: {\n\t3 3 Three 1 3 0\n\t7 7 Seven 1 7 0\n\t10 10 System 1 10 0\n"
                                  "\t12 1012 \"Level too high\" 5 2 0\n\t20 20 Note 1 0 0\n}\n"
                                  "<TErrorGroup>: {\n\t2 0 3 n.OK \"Limit violated\"\n}\n";
// Brings a TErrorGroup table of its own, so the case loop pairs it with a shorter code table
// instead of appending it to kVerdictCodes, which already has one.
const std::string kVerdictSeverity10 = "<TErrorGroup>: {\n\t10 0 6 Stop \"Bench fault\"\n}\n";

// Percentage 10, offset 0 for every quantity of parameter 150 in mode 1.
const std::string kVerdictRelative10 = "<TGrex15>: {\n\t1 -1 -1 -1 150 -1 0 10\n}\n";

// Comparisons with NaN are false, so a band check written only as "beyond the bound" would let
// this value pass. The cases that use it expect the full severity.
constexpr float kVerdictNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kVerdictInf = std::numeric_limits<float>::infinity();

// The messages sea's test-property flags.
int VerdictFlags() { return CSeaBase::MessagesSea()->LookupGetInt(L"MessungsFlags", 0, 0); }

}  // namespace

// Each case adds one entry and compares the verdict. Example for 10 %: a limit of 10 gives the
// bound 11. Over the limit, 10.5 and 11 are tolerated (severity 0) and 11.5 keeps severity 7.
// Under the limit the test turns round: 9 would have to reach 11 and fails, while -10 % gives the
// bound 9, so 9.5 passes and 8.5 does not.
TEST_F(ResultShopTest, VerdictsOfSeveritiesAndRelativeLimits) {
    struct Case {
        const char* what;
        // Appended to kVerdictCodes, or used in place of its group table when the case has a
        // TErrorGroup. An empty string leaves the codes without relative limits, so the severity
        // comes straight from the code record.
        std::string tables;
        int mode;
        int code;
        // Judged against the limit as a deviation. A value equal to its limit is none, so 10 at a
        // limit of 10 keeps severity 7 although it lies inside the bound 11.
        float value;
        // The sign counts: 10 % of -20 moves the bound down to -22. That tolerates -21.5 under the
        // limit, but not -19 above it or -22.5 beyond the bound.
        float limit;
        // Severity after the relative limits have been applied: a tolerated entry drops to 0 and
        // then reads as not evaluated and grey, not as good.
        int severity;
        QuarnDefs::result_t result;
        QuarnDefs::result_color_t colour;
        const wchar_t* text;
    } const cases[] = {
        {"10.5 over 10 within 10 %", kVerdictRelative10, 1, 7, 10.5f, 10.0f, 0, QuarnDefs::result_not_evaluated,
         QuarnDefs::color_grey, L""},
        {"11.5 over 10 beyond 10 %", kVerdictRelative10, 1, 7, 11.5f, 10.0f, 7, QuarnDefs::result_bad,
         QuarnDefs::color_red, L""},
        {"11 over 10: exactly on the upper bound of 10 %", kVerdictRelative10, 1, 7, 11.0f, 10.0f, 0,
         QuarnDefs::result_not_evaluated, QuarnDefs::color_grey, L""},
        // Under its limit a value is tolerated only from the bound (1 + 10 %) x limit on.
        {"9 under 10 is not tolerated by +10 %", kVerdictRelative10, 1, 7, 9.0f, 10.0f, 7, QuarnDefs::result_bad,
         QuarnDefs::color_red, L""},
        {"9.5 under 10 within -10 %", "<TGrex15>: {\n\t1 -1 -1 -1 150 -1 0 -10\n}\n", 1, 7, 9.5f, 10.0f, 0,
         QuarnDefs::result_not_evaluated, QuarnDefs::color_grey, L""},
        {"8.5 under 10 beyond -10 %", "<TGrex15>: {\n\t1 -1 -1 -1 150 -1 0 -10\n}\n", 1, 7, 8.5f, 10.0f, 7,
         QuarnDefs::result_bad, QuarnDefs::color_red, L""},
        {"-19 over a dB limit of -20: the bound -22 lies below", kVerdictRelative10, 1, 7, -19.0f, -20.0f, 7,
         QuarnDefs::result_bad, QuarnDefs::color_red, L""},
        {"-21.5 under a dB limit of -20 within 10 %", kVerdictRelative10, 1, 7, -21.5f, -20.0f, 0,
         QuarnDefs::result_not_evaluated, QuarnDefs::color_grey, L""},
        {"-22.5 under a dB limit of -20 beyond 10 %", kVerdictRelative10, 1, 7, -22.5f, -20.0f, 7,
         QuarnDefs::result_bad, QuarnDefs::color_red, L""},
        {"offset widens the band", "<TGrex15>: {\n\t1 -1 -1 -1 150 -1 2 10\n}\n", 1, 7, 12.9f, 10.0f, 0,
         QuarnDefs::result_not_evaluated, QuarnDefs::color_grey, L""},
        {"the relative limit of another mode does not apply", kVerdictRelative10, 2, 7, 10.5f, 10.0f, 7,
         QuarnDefs::result_bad, QuarnDefs::color_red, L""},
        // Missing-measurement, completeness and not-evaluated entries carry value and limit 0: no
        // deviation that a band could tolerate, though the bound of offset 0 is 0.
        {"no deviation recorded: offset 0", kVerdictRelative10, 1, 7, 0.0f, 0.0f, 7, QuarnDefs::result_bad,
         QuarnDefs::color_red, L""},
        {"no deviation recorded: offset 2", "<TGrex15>: {\n\t1 -1 -1 -1 150 -1 2 10\n}\n", 1, 7, 0.0f, 0.0f, 7,
         QuarnDefs::result_bad, QuarnDefs::color_red, L""},
        {"no deviation recorded at a limit of 10", kVerdictRelative10, 1, 7, 10.0f, 10.0f, 7, QuarnDefs::result_bad,
         QuarnDefs::color_red, L""},
        {"a NaN value lies in no band", "<TGrex15>: {\n\t1 -1 -1 -1 150 -1 1e30 10\n}\n", 1, 7, kVerdictNaN, 10.0f, 7,
         QuarnDefs::result_bad, QuarnDefs::color_red, L""},
        {"an infinite value lies in no band", "<TGrex15>: {\n\t1 -1 -1 -1 150 -1 1e30 10\n}\n", 1, 7, kVerdictInf,
         10.0f, 7, QuarnDefs::result_bad, QuarnDefs::color_red, L""},
        {"an infinite limit gives no band", "<TGrex15>: {\n\t1 -1 -1 -1 150 -1 1e30 10\n}\n", 1, 7, 10.0f, -kVerdictInf,
         7, QuarnDefs::result_bad, QuarnDefs::color_red, L""},
        {"the first matching record wins", "<TGrex15>: {\n\t-1 -1 -1 -1 150 -1 0 10\n\t1 -1 1 5 150 -1 0 50\n}\n", 1, 7,
         12.0f, 10.0f, 7, QuarnDefs::result_bad, QuarnDefs::color_red, L""},
        {"severity record gives result, colour and text", "", 1, 12, 2.0f, 1.0f, 2, QuarnDefs::result_bad,
         QuarnDefs::color_orange, L"n.OK"},
        {"severity 10 without a record: system error", "", 1, 10, 2.0f, 1.0f, 10, QuarnDefs::result_system_error,
         QuarnDefs::color_magenta, L""},
        {"severity 10 with a record", kVerdictSeverity10, 1, 10, 2.0f, 1.0f, 10, QuarnDefs::result_bad,
         QuarnDefs::color_blue, L"Stop"},
        {"unknown code: severity 9", "", 1, 99, 2.0f, 1.0f, 9, QuarnDefs::result_bad, QuarnDefs::color_red, L""},
        {"severity 0 from the code record", "", 1, 20, 2.0f, 1.0f, 0, QuarnDefs::result_not_evaluated,
         QuarnDefs::color_grey, L""},
    };
    // Load has to drop the entries of the case before: the third case expects severity 0 in mode 1
    // right after the second one put a severity 7 there.
    for (Case const& c : cases) {
        // A case with a TErrorGroup gets a fresh code table with codes 7 and 10 and no n.OK
        // record. The others keep kVerdictCodes, whose group table has no record for severity 10,
        // and that absence is what makes code 10 a system error.
        std::string tables = kVerdictCodes + c.tables;
        if (c.tables.find("TErrorGroup") != std::string::npos)
            tables = "<TErrorCode>: {\n\t7 7 Seven 1 7 0\n\t10 10 System 1 10 0\n}\n" + c.tables;
        Load(tables);
        Add(Key(c.mode), c.code, c.value, c.limit);
        // The three outputs start with values that no case expects, so an output the call leaves
        // untouched fails the comparison. This matters most for the text, where most cases expect
        // an empty string.
        QuarnDefs::result_t result = QuarnDefs::result_good;
        QuarnDefs::result_color_t colour = QuarnDefs::color_yellow;
        CString text(L"old");
        EXPECT_EQ(m_shop.GetSeverityForMode(c.mode), c.severity) << c.what;
        EXPECT_EQ(m_shop.GetResultForMode(c.mode, &result, &colour, &text), c.result) << c.what;
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(colour, c.colour) << c.what;
        EXPECT_EQ(text, CString(c.text)) << c.what;
        // The outputs are optional: with null pointers the return value has to stay the same.
        EXPECT_EQ(m_shop.GetResultForMode(c.mode, nullptr, nullptr, nullptr), c.result) << c.what;
    }
}

// Code 10 has severity 10 and no group record, which makes it a system error. ResultRequest
// reports that as bad until the interpretation is switched off, both for the mode and for the
// whole object.
TEST_F(ResultShopTest, SystemErrorsAnswerBadWhileTheyCountAsBad) {
    Load(kVerdictCodes);
    Add(Key(1), 10);
    EXPECT_EQ(m_shop.ResultRequest(1), QuarnDefs::result_bad);
    EXPECT_EQ(m_shop.ResultRequest(-1), QuarnDefs::result_bad);
    // From here on ResultRequest passes the system error through and agrees with GetResultForMode.
    Sequencer().SetSysErrorInterpretation(false);
    EXPECT_EQ(m_shop.ResultRequest(1), QuarnDefs::result_system_error);
    EXPECT_EQ(m_shop.GetResultForMode(1, nullptr, nullptr, nullptr), QuarnDefs::result_system_error);
}

// Without entries the verdict rests on the mode state and on the value store. Mode 3 has a stored
// value and mode 4 has none, so measure_done gives good for 3 and not evaluated for 4.
TEST_F(ResultShopTest, ModeWithoutEntriesIsJudgedByItsStateAndStoredValues) {
    Load(kVerdictCodes);
    RegisterValueStore();
    StoreValue(Key(3));
    struct Case {
        int mode;
        // Kept as int so that numbers such as 7 and -3 can be cast in. With -3 mode 4 answers good
        // although it has no stored value, so that answer does not depend on the store.
        int state;
        QuarnDefs::result_t result;
        QuarnDefs::result_color_t colour;
    } const cases[] = {
        {3, QEval::measure_done, QuarnDefs::result_good, QuarnDefs::color_green},
        {4, QEval::measure_done, QuarnDefs::result_not_evaluated, QuarnDefs::color_grey},
        {3, QEval::measure_idle, QuarnDefs::result_not_evaluated, QuarnDefs::color_grey},
        {3, QEval::measure_mode_begun, QuarnDefs::result_not_evaluated, QuarnDefs::color_grey},
        {3, QEval::measure_running, QuarnDefs::result_not_evaluated, QuarnDefs::color_grey},
        {3, QEval::measure_cancelled, QuarnDefs::result_not_evaluated, QuarnDefs::color_grey},
        {3, 7, QuarnDefs::result_good, QuarnDefs::color_green},
        {4, -3, QuarnDefs::result_good, QuarnDefs::color_green},
    };
    for (Case const& c : cases) {
        // Starts a new test object for each case. The value stored before the loop outlives these
        // calls, otherwise mode 3 could not answer good.
        Sequencer().OnInsertCandidate();
        SetState(c.mode, QEval::measure_state_t(c.state));
        QuarnDefs::result_color_t colour = QuarnDefs::color_yellow;
        EXPECT_EQ(m_shop.GetResultForMode(c.mode, nullptr, &colour, nullptr), c.result) << c.mode << " " << c.state;
        EXPECT_EQ(colour, c.colour) << c.mode << " " << c.state;
    }
    // After this mode 4 is the one mode with a state. Asked by itself it would be not evaluated,
    // but for the whole object the value stored for mode 3 counts too.
    Sequencer().OnInsertCandidate();
    SetState(4, QEval::measure_done);
    EXPECT_EQ(m_shop.GetResultForMode(-1, nullptr, nullptr, nullptr), QuarnDefs::result_good)
        << "the whole test object is done with one mode, and the store holds values";
    // Takes the registered value store away while the mode state stays done, so the change of
    // verdict comes from the store alone.
    CEvStoreServer<CQEvValueStore>::Object().Release(-1);
    EXPECT_EQ(m_shop.GetResultForMode(-1, nullptr, nullptr, nullptr), QuarnDefs::result_not_evaluated)
        << "without a value store nothing counts as stored";
}

// The object's state is drawn from all its modes: idle while none has a state, running when one
// runs and another is cancelled, and done as soon as one mode is done, even with the other two
// still in place.
TEST_F(ResultShopTest, ModeStatesOfVirtualModesAndOfTheTestObject) {
    Load(kVerdictCodes);
    EXPECT_EQ(m_shop.GetModeState(-1), QEval::measure_idle);
    SetState(3, QEval::measure_running);
    SetState(5, QEval::measure_cancelled);
    EXPECT_EQ(m_shop.GetModeState(-1), QEval::measure_running);
    SetState(2, QEval::measure_done);
    EXPECT_EQ(m_shop.GetModeState(-1), QEval::measure_done);
    // 3 + 2048 * 5 is 10243. Its remainder by 2048 is 3, so the state of mode 3 is answered.
    EXPECT_EQ(m_shop.GetModeState(3 + 2048 * 5), QEval::measure_running) << "a virtual mode has its base's state";
    // A mode whose state was not set reads as idle, even when the object as a whole is done.
    EXPECT_EQ(m_shop.GetModeState(42), QEval::measure_idle);
}

// ResultRequest turns "not evaluated" into the answer the sequencer is set to. With not_eval_bad
// it can also add an error entry, so a request may change the list it judges.
TEST_F(ResultShopTest, NotEvaluatedRules) {
    struct Case {
        const char* what;
        // An int, so that 9 can be passed as an interpretation outside the known ones. It is
        // expected to behave like not_eval_stays.
        int interpretation;
        // Code for the added entry. With -1 the answer is still bad, but no entry appears.
        int code;
        bool ignore;
        int mode;
        QuarnDefs::result_t answer;
        // Modes expected to have an entry afterwards, compared as a sequence, so the order of the
        // error list counts as well.
        std::vector<int> added;
    } const cases[] = {
        {"stays", QEval::not_eval_stays, 3, false, 2, QuarnDefs::result_not_evaluated, {}},
        {"good", QEval::not_eval_good, 3, false, 2, QuarnDefs::result_good, {}},
        {"bad: one entry for the running mode", QEval::not_eval_bad, 3, false, 2, QuarnDefs::result_bad, {2}},
        {"bad, ignored: nothing added, good", QEval::not_eval_bad, 3, true, 2, QuarnDefs::result_good, {}},
        {"bad without a code: nothing added", QEval::not_eval_bad, -1, false, 2, QuarnDefs::result_bad, {}},
        {"bad for a mode that is done", QEval::not_eval_bad, 3, false, 6, QuarnDefs::result_bad, {}},
        {"bad for the object: every begun, running or cancelled mode",
         QEval::not_eval_bad,
         3,
         false,
         -1,
         QuarnDefs::result_bad,
         {2, 4, 5}},
        {"out of range", 9, 3, false, 2, QuarnDefs::result_not_evaluated, {}},
    };
    for (Case const& c : cases) {
        Load(kVerdictCodes);
        // Four modes in four states. A request for the whole object adds entries to 2, 4 and 5 and
        // leaves out 6, which is done.
        SetState(2, QEval::measure_running);
        SetState(4, QEval::measure_mode_begun);
        SetState(5, QEval::measure_cancelled);
        SetState(6, QEval::measure_done);
        Sequencer().SetNotEvalInterpretation(QEval::not_eval_interpretation_t(c.interpretation));
        Sequencer().SetNotEvalErrorCode(c.code);
        Sequencer().SetIgnoreNotEval(c.ignore);
        EXPECT_EQ(m_shop.ResultRequest(c.mode), c.answer) << c.what;
        std::vector<int> modes;
        for (auto const& [key, error] : m_shop.ErrorList()) {
            // An added entry belongs to the mode as a whole: the other five key parts are 0.
            EXPECT_EQ(key, QClavis(key.part[0], 0, 0, 0, 0, 0)) << c.what;
            EXPECT_EQ(error.Code, c.code) << c.what;
            modes.push_back(key.part[0]);
        }
        EXPECT_EQ(modes, c.added) << c.what;
    }

    // A second request judges the entry the first one added.
    Load(kVerdictCodes);
    SetState(2, QEval::measure_running);
    Sequencer().SetNotEvalInterpretation(QEval::not_eval_bad);
    Sequencer().SetNotEvalErrorCode(3);
    // The first call finds no entry, answers bad and adds code 3. The second finds that entry with
    // severity 3 and answers bad because of it, so the list stays at one.
    EXPECT_EQ(m_shop.ResultRequest(2), QuarnDefs::result_bad);
    EXPECT_EQ(m_shop.ResultRequest(2), QuarnDefs::result_bad);
    EXPECT_EQ(m_shop.ErrorList().size(), 1u);
    EXPECT_EQ(m_shop.GetSeverityForMode(2), 3);
}

// Severities come from the codes: 7 gives 7, 3 gives 3 and 12 gives 2. The second key part is the
// location, so location 6 has entries in two modes.
TEST_F(ResultShopTest, SeverityRangesAndLocations) {
    Load(kVerdictCodes);
    // Starting at -5 shows that both outputs are written even when the mode has no entries.
    int low = -5;
    int high = -5;
    EXPECT_EQ(m_shop.GetSeveritiesForMode(low, high, 1), 0);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 0);
    Add(Key(1, 5), 7);
    Add(Key(1, 6), 3);
    Add(Key(2, 6), 12);
    EXPECT_EQ(m_shop.GetSeveritiesForMode(low, high, 1), 7);
    EXPECT_EQ(low, 3);
    EXPECT_EQ(high, 7);
    // Over all modes the code 12 of mode 2 joins in: the lowest severity falls from 3 to 2, the
    // highest stays 7.
    EXPECT_EQ(m_shop.GetSeveritiesForMode(low, high, -1), 7);
    EXPECT_EQ(low, 2);

    int severity = 0;
    // Location 6 holds severity 3 from mode 1 and severity 2 from mode 2. The higher one wins
    // across the modes.
    EXPECT_EQ(m_shop.GetResultForLocation(6, &severity), QuarnDefs::result_bad);
    EXPECT_EQ(severity, 3);
    // The argument is read as well as written: it is the severity reached so far. Location 9 has
    // no entries, so the 1 stays and is enough for a bad result.
    severity = 1;
    EXPECT_EQ(m_shop.GetResultForLocation(9, &severity), QuarnDefs::result_bad)
        << "a starting severity of 1 never falls back to the mode state";
    EXPECT_EQ(severity, 1);
    // With null there is no starting severity. As no mode state was set either, the answer is not
    // evaluated.
    EXPECT_EQ(m_shop.GetResultForLocation(9, nullptr), QuarnDefs::result_not_evaluated);
    severity = 0;
    EXPECT_EQ(m_shop.GetResultForLocation(-1, &severity), QuarnDefs::result_bad);
    EXPECT_EQ(severity, 7);
}

// Bit 16 marks an object that is good although it has entries. It is added to the flags already
// there, 1 + 16 = 17, and cleared again without touching bit 1.
TEST_F(ResultShopTest, PassedWithErrorsSetsTestPropertyFlag16) {
    Load(kVerdictCodes + kVerdictRelative10);
    CSeaBase::MessagesSea()->LookupSetInt(L"MessungsFlags", 1, 0);
    RegisterValueStore();
    StoreValue(Key(1));
    SetState(1, QEval::measure_done);
    // 10.5 over 10 lies within the 10 % of mode 1, so the entry stays in the list with severity 0.
    // The stored value and the done state then make the object good.
    Add(Key(1), 7, 10.5f, 10.0f);
    EXPECT_EQ(m_shop.GetResultForMode(-1, nullptr, nullptr, nullptr), QuarnDefs::result_good);
    EXPECT_EQ(VerdictFlags(), 17);
    EXPECT_EQ(m_shop.GetResultForMode(1, nullptr, nullptr, nullptr), QuarnDefs::result_good);
    // The relative record covers mode 1 only, so this entry keeps severity 7 and the object turns
    // bad.
    Add(Key(2), 7);
    EXPECT_EQ(m_shop.GetResultForLocation(-1, nullptr), QuarnDefs::result_bad);
    EXPECT_EQ(VerdictFlags(), 1);
    // With this entry gone the tolerated one of mode 1 remains, and the flag has to come back.
    m_shop.DeleteErrorEntry(Key(2));
    EXPECT_EQ(m_shop.GetResultForLocation(-1, nullptr), QuarnDefs::result_good);
    EXPECT_EQ(VerdictFlags(), 17);
    m_shop.DismissErrors();
    // The state is set again because a good verdict without entries needs a mode that is done.
    SetState(1, QEval::measure_done);
    EXPECT_EQ(m_shop.GetResultForMode(-1, nullptr, nullptr, nullptr), QuarnDefs::result_good);
    EXPECT_EQ(VerdictFlags(), 1) << "good without entries clears the flag";
}

namespace {

// First string of each archive line, in list order. On an empty list GotoHead fails at once and
// the result is an empty vector.
std::vector<std::wstring> VerdictArchiveInfos() {
    std::vector<std::wstring> lines;
    CResourceList list(CSeaBase::MessagesSea(), L"AdditionalArchiveInfos");
    for (bool ok = list.GotoHead(); ok; ok = list.GotoNext())
        lines.push_back(list.GetCurrentLine()->GetString(0).GetString());
    return lines;
}

}  // namespace

// Asking for a verdict is what writes the line. Severity 3 leaves the list empty and severity 7
// fills it. The loaded relative record is for mode 1 and the entries are in mode 2, so it is
// enough that relative limits exist at all.
TEST_F(ResultShopTest, RetestProhibitionIsWrittenOncePerTestObject) {
    const std::wstring text = L"Test repetition prohibited";
    Load(kVerdictCodes + kVerdictRelative10);
    Add(Key(2), 3);
    EXPECT_EQ(m_shop.GetSeverityForMode(2), 3);
    EXPECT_EQ(VerdictArchiveInfos(), std::vector<std::wstring>()) << "below the threshold";
    Add(Key(2), 7);
    EXPECT_EQ(m_shop.GetSeverityForMode(2), 7);
    EXPECT_EQ(VerdictArchiveInfos(), std::vector<std::wstring>({text}));
    // Emptied so that a second report would show up. The severity is still 7, so only the memory
    // of the earlier report keeps the list empty.
    CResourceList(CSeaBase::MessagesSea(), L"AdditionalArchiveInfos").RemoveAll();
    m_shop.GetSeverityForMode(2);
    EXPECT_EQ(VerdictArchiveInfos(), std::vector<std::wstring>()) << "reported once per test object";

    // A new test object may report again, so what prevents a second line here is the matching text
    // placed in the list by hand.
    Sequencer().OnInsertCandidate();
    CResourceList(CSeaBase::MessagesSea(), L"AdditionalArchiveInfos").AddLineTail()->SetString(text.c_str(), 0);
    Add(Key(2), 7);
    m_shop.GetResultForMode(2, nullptr, nullptr, nullptr);
    EXPECT_EQ(VerdictArchiveInfos(), std::vector<std::wstring>({text})) << "a line already there is not repeated";

    // The same severity 7 entry again, this time with no TGrex15 records loaded.
    Load(kVerdictCodes);
    CResourceList(CSeaBase::MessagesSea(), L"AdditionalArchiveInfos").RemoveAll();
    Add(Key(2), 7);
    m_shop.GetSeverityForMode(2);
    EXPECT_EQ(VerdictArchiveInfos(), std::vector<std::wstring>()) << "no relative limits, no prohibition";
}
