/*
 * Checks the bookkeeping of a CResultShop around its error list: sequence numbers, lookup by mode,
 * the separate list of codes for the PLC, deletion by mode and event, count limits, mode states
 * and the settings completed at insert. Load fills the tables and starts a test object, after
 * which Add enters errors under keys that sort by mode first. The tests then change the shop
 * directly or through Sequencer(), the interface that starts and purges test objects, and compare
 * what remains. Since DismissErrors empties the list, several tests use it to run more than one
 * case on the same tables.
 */
#include "ResultShopTestSupport.h"

#include "Bellcove/ResourceEntry.h"

#include <limits>

using namespace verdantest;

namespace {

// Code 12 has the differing outside code 1012, which shows which of the two a call returns. Code 3
// has priority 9 and severity 3, code 7 priority 2 and severity 7, so the two fields cannot be
// mixed up unnoticed.
const std::string kShopCodes =
    "<TErrorCode>: {\n\t3 3 Three 9 3 0\n\t7 7 Seven 2 7 0\n\t12 1012 \"Level too high\" 5 2 0\n}\n";

}  // namespace

TEST_F(ResultShopTest, NewShopIsEmptyUntilTheFirstInsert) {
    EXPECT_FALSE(m_shop.HasErrors(-1));
    EXPECT_TRUE(Sequencer().ModeStateMap().empty());
    EXPECT_TRUE(m_shop.FunctionModesFirst());
    EXPECT_TRUE(m_shop.MeasurementRepetitionClearsErrors());
    EXPECT_FALSE(m_shop.MeasuringComplete());
    EXPECT_FALSE(m_shop.ResultRequestEndsMode());
    EXPECT_EQ(m_shop.GetLastErrorTime(), 0ul);
    Load(kShopCodes);
    ASSERT_EQ(Sequencer().ModeStateMap().size(), 6u);
    for (auto const& [mode, state] : Sequencer().ModeStateMap())
        EXPECT_EQ(state, QEval::measure_idle) << mode;

    // The default maximum is 50 with one entry kept per mode.
    for (int i = 0; i < 51; ++i)
        Add(Key(1, i), 7);
    // Adding does not trim the list: it holds 51 entries until this call drops the one above 50.
    EXPECT_EQ(Sequencer().KickOutErrors(), 1u);
    EXPECT_EQ(m_shop.ErrorList().size(), 50u);
}

TEST(ResultShopEntry, DefaultEntryIsUnset) {
    const CResultShop::error_entry_t entry;
    EXPECT_EQ(entry.clavis, QClavis(-1, -1, -1, -1, -1, -1));
    // The tuple leaves out Serial, so that is checked separately; -1 there means no number has
    // been given.
    EXPECT_EQ(entry.error.tuple(), std::make_tuple(0, 0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(entry.error.Serial, -1);
    EXPECT_EQ(entry.code.ExternCode, 0);
    EXPECT_STREQ(entry.code.ErrorText, L"");
    EXPECT_EQ(entry.code.Priority, -1);
    EXPECT_EQ(entry.code.Severity, -1);
    EXPECT_EQ(entry.code.ShadowGroup, 0);
}

TEST_F(ResultShopTest, EntriesOfOneKeyKeepTheirOrderAndNumbers) {
    Load(kShopCodes);
    Add(Key(2), 7, 5.0f);
    Add(Key(1), 3);
    Add(Key(2), 12, 6.0f);
    auto [first, last] = m_shop.FindErrorsForMode(2);
    // One key can hold several errors. They stay in order of entry, and numbers run across modes:
    // 0 and 2 belong to mode 2, 1 to mode 1.
    ASSERT_EQ(std::distance(first, last), 2);
    EXPECT_EQ(first->second.Serial, 0);
    EXPECT_EQ(first->second.Value, 5.0f);
    EXPECT_EQ(std::next(first)->second.Serial, 2);
    for (int sequence : {0, 1, 2}) {
        // The search goes by Serial and not by place in the list, where the entry of mode 1,
        // number 1, comes first.
        auto const* entry = m_shop.FindErrorEntry(sequence);
        ASSERT_NE(entry, nullptr) << sequence;
        EXPECT_EQ(entry->second.Serial, sequence);
    }
    EXPECT_EQ(m_shop.FindErrorEntry(1)->first, Key(1));
    EXPECT_EQ(m_shop.FindErrorEntry(3), nullptr);
    EXPECT_NE(m_shop.GetLastErrorTime(), 0ul);

    // Deleting by key removes both errors of mode 2, not just the first.
    m_shop.DeleteErrorEntry(Key(2));
    EXPECT_EQ(Codes(), std::vector<int>({3}));
    m_shop.DismissErrors();
    EXPECT_FALSE(m_shop.HasErrors(-1));
    Add(Key(4), 7);
    EXPECT_EQ(m_shop.FindErrorEntry(0)->first, Key(4)) << "numbers start at 0 again";
}

TEST_F(ResultShopTest, HasErrorsLooksFromTheModesFirstKey) {
    Load(kShopCodes);
    // Mode ranges start at (mode, 0, 0, 0, 0, 0). This key has -1 after the mode, sorts below that
    // start, and is found only when asking for mode -1. Key(4) also has a -1, as its sensor, but
    // its instrument 1001 already puts it above the start.
    Add(QClavis(3, -1, -1, -1, -1, -1), 7);
    Add(Key(4), 7);
    EXPECT_TRUE(m_shop.HasErrors(-1));
    EXPECT_FALSE(m_shop.HasErrors(3)) << "a key below (3, 0, 0, 0, 0, 0)";
    EXPECT_TRUE(m_shop.HasErrors(4));
    EXPECT_FALSE(m_shop.HasErrors(5));
    EXPECT_EQ(Codes(3), std::vector<int>());
    EXPECT_EQ(Codes(-1).size(), 2u);

    // The last mode id has no successor: its range runs to the end of the list.
    const int last = std::numeric_limits<int>::max();
    Add(Key(last), 3);
    EXPECT_TRUE(m_shop.HasErrors(last));
    EXPECT_EQ(Codes(last), std::vector<int>({3}));
    // 3 is the severity of code 3; its priority would be 9.
    EXPECT_EQ(m_shop.GetSeverityForMode(last), 3);
    EXPECT_EQ(Codes(4), std::vector<int>({7}));
}

TEST_F(ResultShopTest, PlcCodesStopAtFiftyAndFollowTheEntries) {
    Load(kShopCodes);
    for (int i = 0; i < 51; ++i)
        Add(Key(1, i), i < 50 ? 7 : 3);
    // The list of entries and the PLC codes have separate limits. The fifty-first error is listed,
    // but its code 3 no longer fits among the PLC codes, which keep the first fifty.
    EXPECT_EQ(m_shop.ErrorList().size(), 51u);
    EXPECT_EQ(PlcCodes(), std::vector<int>(50, 7));

    m_shop.DismissErrors();
    Add(Key(1), 3);
    Add(Key(2), 7);
    Add(Key(3), 12);
    std::vector<int> places(10, -1);
    // Places beyond the three codes are overwritten with 0, so the -1 set above must not survive.
    // The codes are the shop's own: 12, not the outside code 1012.
    EXPECT_EQ(m_shop.CopyBrisgocontrolErrcodes(places.data(), 10), 3u);
    EXPECT_EQ(places, std::vector<int>({3, 7, 12, 0, 0, 0, 0, 0, 0, 0}));
    int two[2] = {-1, -1};
    // The result is the number of codes held, not the number written: 3, although the array takes
    // two. A caller has to limit its reading to its own size.
    EXPECT_EQ(m_shop.CopyBrisgocontrolErrcodes(two, 2), 3u);
    EXPECT_EQ(two[1], 7);

    // A code goes with its entry, so the PLC never gets codes of errors no longer listed.
    m_shop.DeleteErrorEntry(Key(2));
    EXPECT_EQ(PlcCodes(), std::vector<int>({3, 12}));
    m_shop.DeleteErrorEntry(m_shop.FindErrorsForMode(3).first);
    EXPECT_EQ(PlcCodes(), std::vector<int>({3}));
    // This empties the PLC codes alone; the entry of code 3 stays. Deleting that entry afterwards
    // has to cope with its code being gone already.
    m_shop.ResetBrisgocontrolErrcodes();
    EXPECT_EQ(PlcCodes(), std::vector<int>());
    EXPECT_EQ(Codes(), std::vector<int>({3}));
    m_shop.DeleteErrorEntry(Key(1));
    Add(Key(5), 7);
    EXPECT_EQ(PlcCodes(), std::vector<int>({7}));
}

TEST_F(ResultShopTest, DeleteErrorEntriesByModeAndEvent) {
    Load(kShopCodes);
    RegisterValueStore();
    // Context 22: measurement, mode and test object; 16: test object only.
    StoreValue(Key(3, 5), 22);
    // An event picks stored values by their context and deletes the errors with the same keys.
    // Key(3, 7) has no stored value, so 12 survives the events and goes only when a whole mode or
    // everything is deleted.
    StoreValue(Key(3, 6), 16);
    auto fill = [&] {
        m_shop.DismissErrors();
        Add(Key(3, 5), 3);
        Add(Key(3, 6), 7);
        Add(Key(3, 7), 12);
        Add(Key(4, 5), 7);
    };
    // A mode or event of -1 means no restriction, but mode -1 combined with an event matches
    // nothing. The cases share the stored values: the end of test still finds the value of context
    // 22 after the end of measurement has used it.
    struct Case {
        const char* what;
        int mode;
        int event;
        bool clears;
        std::vector<int> left;
    } const cases[] = {
        {"all of the test object", -1, -1, true, {}},
        {"all of one mode", 3, -1, true, {7}},
        {"end of measurement: the value of context 22", 3, QEval::se_end_measurement, true, {7, 12, 7}},
        {"end of test: both stored values", 3, QEval::se_end_of_test, true, {12, 7}},
        {"end of shift lane: no context", 3, QEval::se_end_shiftlane, true, {3, 7, 12, 7}},
        {"an event with mode -1 erases nothing", -1, QEval::se_end_of_test, true, {3, 7, 12, 7}},
        {"repetition does not clear errors", 3, QEval::se_end_measurement, false, {3, 7, 12, 7}},
    };
    for (Case const& c : cases) {
        Sequencer().MeasurementRepetitionClearsErrors(c.clears);
        fill();
        m_shop.DeleteErrorEntries(c.mode, QEval::sequencer_events_t(c.event));
        EXPECT_EQ(Codes(), c.left) << c.what;
    }
    // A key whose mode part is -1 belongs to no mode an event could name.
    const QClavis objectKey(-1, 1001, 1, 5, 150, -1);
    StoreValue(objectKey, 22);
    // The last case switched clearing off. Without switching it on again, the check below would
    // pass for the wrong reason.
    Sequencer().MeasurementRepetitionClearsErrors(true);
    fill();
    Add(objectKey, 20);
    m_shop.DeleteErrorEntries(-1, QEval::se_end_measurement);
    EXPECT_EQ(Codes(), std::vector<int>({20, 3, 7, 12, 7})) << "an event with mode -1 erases nothing";

    // The link from event to error runs through the value store, so with none registered the event
    // finds no keys.
    CEvStoreServer<CQEvValueStore>::Object().Release(-1);
    Sequencer().MeasurementRepetitionClearsErrors(true);
    fill();
    m_shop.DeleteErrorEntries(3, QEval::se_end_measurement);
    EXPECT_EQ(Codes().size(), 4u) << "without a value store nothing goes";
}

TEST_F(ResultShopTest, ErrorCountLimits) {
    Load(kShopCodes);
    auto fill = [&](int perMode) {
        m_shop.DismissErrors();
        for (int mode = 1; mode <= 3; ++mode)
            for (int i = 0; i < perMode; ++i)
                Add(Key(mode, i), 7);
    };
    // The arguments are the maximum of the list and the minimum kept per mode; each fill(4) starts
    // again with 3 * 4 = 12 errors.
    Sequencer().SetErrorCount(3, 5);
    fill(4);
    EXPECT_EQ(Sequencer().KickOutErrors(), 0u) << "maximum below the minimum: unlimited";
    Sequencer().SetErrorCount(10, 0);
    fill(4);
    EXPECT_EQ(Sequencer().KickOutErrors(), 2u);
    // A maximum of 0 is below the minimum of 2 as well, so it also means unlimited, not an empty
    // list.
    Sequencer().SetErrorCount(0, 2);
    fill(4);
    EXPECT_EQ(Sequencer().KickOutErrors(), 0u);
    Sequencer().SetErrorCount(3, 2);
    fill(4);
    // The maximum of 3 asks for 12 - 3 = 9 to go, but the minimum protects 3 * 2 = 6 entries, so
    // six go and six stay.
    EXPECT_EQ(Sequencer().KickOutErrors(), 6u) << "two kept per mode, so the list stays above its maximum";
}

TEST_F(ResultShopTest, PurgeEmptiesTheModeStatesUntilTheNextInsert) {
    Load(kShopCodes);
    SetState(3, QEval::measure_done);
    Add(Key(3), 7);
    // DismissErrors sets the states back to idle but keeps the modes, whereas Purge below removes
    // the modes too. After that, at() would throw until OnInsertCandidate has filled the map
    // again.
    m_shop.DismissErrors();
    EXPECT_EQ(Sequencer().ModeStateMap().at(3), QEval::measure_idle);
    Sequencer().MeasuringComplete(true);
    Sequencer().Purge();
    EXPECT_FALSE(m_shop.MeasuringComplete());
    EXPECT_TRUE(Sequencer().ModeStateMap().empty());
    m_shop.PurgeShop();
    EXPECT_TRUE(Sequencer().ModeStateMap().empty());
    Sequencer().OnInsertCandidate();
    EXPECT_EQ(Sequencer().ModeStateMap().size(), 6u);
}

TEST_F(ResultShopTest, RetestProhibitionSettingsAreCompletedAtInsert) {
    CResourceSea* app = CSeaBase::ApplicationSea();
    Load(kShopCodes);
    // The fallbacks -1 and "?" differ from the expected defaults, so a missing value cannot pass
    // for a completed one.
    EXPECT_EQ(app->LookupGetInt(L"RetestProhibitionSettings", 0, -1), 7);
    EXPECT_EQ(app->LookupGetString(L"RetestProhibitionSettings", 1, L"?"), CString(L"Test repetition prohibited"));

    app->Delete(L"RetestProhibitionSettings");
    // Only value 0 is set here. The insert keeps the 9 and adds the missing text as value 1.
    app->LookupSetInt(L"RetestProhibitionSettings", 9, 0);
    Sequencer().OnInsertCandidate();
    EXPECT_EQ(app->LookupGetInt(L"RetestProhibitionSettings", 0, -1), 9);
    EXPECT_EQ(app->LookupGetString(L"RetestProhibitionSettings", 1, L"?"), CString(L"Test repetition prohibited"));

    app->LookupSetString(L"RetestProhibitionSettings", L"Do not retest", 1);
    Sequencer().OnInsertCandidate();
    // Two values show that the existing text was kept in its place, with no default appended
    // behind it.
    EXPECT_EQ(app->FindEntry(L"RetestProhibitionSettings")->NValues(), 2u);
    EXPECT_EQ(app->LookupGetString(L"RetestProhibitionSettings", 1, L"?"), CString(L"Do not retest"));
}

TEST_F(ResultShopTest, ErrorListDumpsItsEntries) {
    Load(kShopCodes);
    Add(Key(1), 7, 2.5f, 1.5f);
    Add(Key(2), 3);
    OutputCapture output;
    m_shop.ErrorList().Dump(0);
    const std::wstring text = output.text();
    EXPECT_EQ(text.find(L"<-\t<EvStoreErrorList>"), 0u) << platform::ToUtf8(CString(text.c_str()));
    // The dump counts from 1, although this entry has Serial 0. Unlike ReportErrors, it writes the
    // key with its sensor and includes the 0.5 passed by Add.
    EXPECT_NE(text.find(L"   1:\t1 1001 1 5 150 -1 | 7 2.5 1.5 0.5 100"), std::wstring::npos)
        << platform::ToUtf8(CString(text.c_str()));
    EXPECT_NE(text.find(L"->\t<EvStoreErrorList>"), std::wstring::npos);
}
