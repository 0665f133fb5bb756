/*
 * Checks how a CResultShop decides which errors enter its list, which leave it, and in what order
 * they are read back. Apart from the registry test at the end, each test calls Load, which writes
 * error-code records (code, outside code, text, priority, severity, shadow group) into the
 * parameter tables and starts a test object. Errors then come in through Add or
 * UnifyAndRePriorize, and Codes, PlcCodes or GetErrors show what is left. Codes walks the list in
 * key order, mode first, while PlcCodes gives the order of entry, so the locations passed to Key
 * decide the sequences expected below.
 */
#include "ResultShopTestSupport.h"

using namespace verdantest;

namespace {

// Code 21 is of group 1, 22 of group 2, 23 of group 3, 24 of group 4, 25 of group 5, 34 of
// group 34 (which would share group 2's bit), 26 has no group.
const std::string kShopListGroupCodes =
    "<TErrorCode>: {\n\t21 21 One 1 5 1\n\t22 22 Two 1 5 2\n\t23 23 Three 1 5 3\n"
    "\t24 24 Four 1 5 4\n\t25 25 Five 1 5 5\n\t26 26 None 1 5 0\n\t34 34 Far 1 5 34\n}\n";
// Group 1 shadows group 2.
const std::string kShopListGroup1Shadows2 = "<TShadowGroupProperty>: {\n\t1 2\n}\n";

using ShopListEntries = std::vector<CResultShop::error_entry_t>;

std::vector<int> ShopListCodes(ShopListEntries const& list) {
    std::vector<int> out;
    for (auto const& entry : list)
        out.push_back(entry.error.Code);
    return out;
}

// part[0] of a key is its mode; by the order of the QClavis arguments, part[1] is the instrument
// and part[5] the sensor.
std::vector<int> ShopListModes(ShopListEntries const& list) {
    std::vector<int> out;
    for (auto const& entry : list)
        out.push_back(entry.clavis.part[0]);
    return out;
}

}  // namespace

TEST_F(ResultShopTest, ShadowGroupsActWithinTheirTestStep) {
    // Group n owns bit n - 1 of a mask. The record "1 2" gives group 1 the mask 2, which is bit 1
    // and so group 2: code 21 shadows code 22.
    Load(kShopListGroupCodes + kShopListGroup1Shadows2);
    Add(Key(5, 1), 22);
    EXPECT_EQ(Codes(5), std::vector<int>({22}));
    Add(Key(6, 1), 22);
    // Shadowing works in both directions of time: entering 21 removes the 22 already listed for
    // mode 5, and the mask it leaves behind refuses the 22 that follows at location 3.
    Add(Key(5, 2), 21);
    EXPECT_EQ(Codes(5), std::vector<int>({21})) << "the group-1 error removes the group-2 error of mode 5";
    EXPECT_EQ(Codes(6), std::vector<int>({22})) << "a group acts within its own test step";
    Add(Key(5, 3), 22);
    EXPECT_EQ(Codes(5), std::vector<int>({21})) << "further group-2 errors of mode 5 are not entered";
    Add(Key(6, 3), 22);
    EXPECT_EQ(Codes(6), std::vector<int>({22, 22}));
    // Code 26 has no group and 99 has no record, so no mask can hit them.
    Add(Key(5, 4), 26);
    Add(Key(5, 5), 99);
    EXPECT_EQ(Codes(5), std::vector<int>({21, 26, 99}));
    EXPECT_EQ(PlcCodes(), std::vector<int>({22, 21, 22, 26, 99})) << "the shadowed entry's code went with it";

    m_shop.DeleteErrorEntries(5, QEval::seNone);
    // The 21 that set the mask went with the entries of mode 5. Had the mask outlived it, this 22
    // would be refused with nothing in the list to account for it.
    Add(Key(5, 1), 22);
    EXPECT_EQ(Codes(5), std::vector<int>({22})) << "deleting a mode's entries resets its shadow mask";
    m_shop.DismissErrors();
    Add(Key(5, 1), 21);
    Add(Key(5, 2), 22);
    EXPECT_EQ(Codes(5), std::vector<int>({21}));
    // The mask of the 21 above is still active at this point. OnInsertCandidate clears it together
    // with the list, which then holds just the new 22.
    Sequencer().OnInsertCandidate();
    Add(Key(5, 2), 22);
    EXPECT_EQ(Codes(5), std::vector<int>({22})) << "a new test object starts without masks";
}

TEST_F(ResultShopTest, ShadowMasksReachOnlyHigherGroups) {
    // Group 3's record names groups 1 and 3 to 5.
    Load(kShopListGroupCodes + "<TShadowGroupProperty>: {\n\t3 29\n}\n");
    for (int code : {21, 22, 24, 25})
        Add(Key(1, code), code);
    // 29 is 1 + 4 + 8 + 16, the bits of groups 1, 3, 4 and 5. Entering 23 removes 24 and 25, but
    // 21 stays although its bit is set, and group 3 does not shadow itself, as the second 23 below
    // shows.
    Add(Key(1, 23), 23);
    EXPECT_EQ(Codes(1), std::vector<int>({21, 22, 23}));
    // Locations 61 to 65 sort this round behind the first. Here 24 and 25 are refused on entry,
    // where before they were removed after it.
    for (int code : {21, 22, 23, 24, 25})
        Add(Key(1, 40 + code), code);
    EXPECT_EQ(Codes(1), std::vector<int>({21, 22, 23, 21, 22, 23}));
}

TEST_F(ResultShopTest, NothingIsShadowedWithoutShadowGroupRecords) {
    // The four errors share one key, so the expected order is their order of entry; equal keys are
    // neither merged nor replaced.
    Load(kShopListGroupCodes);
    for (int code : {21, 22, 21, 22})
        Add(Key(1), code);
    EXPECT_EQ(Codes(1), std::vector<int>({21, 22, 21, 22}));
}

TEST_F(ResultShopTest, GroupsAbove32AreNoShadowGroups) {
    // The capture has to start before Load, because both messages are written while Load runs.
    OutputCapture output;
    Load(kShopListGroupCodes + "<TShadowGroupProperty>: {\n\t1 2\n\t33 1\n}\n");
    const std::wstring text = output.text();
    EXPECT_NE(text.find(L"Error code 34: shadow group 34 is above 32 and is not used\n"), std::wstring::npos);
    EXPECT_NE(text.find(L"Shadow group 33 is above 32 and is not used\n"), std::wstring::npos);
    Add(Key(1, 1), 21);
    // Group 34 would need bit 33, which modulo 32 is bit 1, the bit of group 2. The mask set by 21
    // would then hide this error.
    Add(Key(1, 2), 34);
    EXPECT_EQ(Codes(1), std::vector<int>({21, 34})) << "group 34 does not take group 2's bit";
}

TEST_F(ResultShopTest, ShadowDebugLines) {
    CSeaBase::MessagesSea()->LookupSetBool(L"GlobalDebugVerbose", true, 0);
    Load(kShopListGroupCodes + kShopListGroup1Shadows2);
    // Capturing starts after Load, so the text compared below holds just the lines of the three
    // Add calls. The first 22 writes none, 21 writes the mask and then the removal, and the last
    // 22 writes its refusal, worded "was" instead of "is".
    OutputCapture output;
    Add(Key(5, 1), 22);
    Add(Key(5, 2), 21);
    Add(Key(5, 3), 22);
    EXPECT_EQ(output.text(), L"Extending shadow mask: group-bit 1, group-mask 0X2, complete mask 0X2\n"
                             L"Error code 22 (group-bit 2) is shadowed out\n"
                             L"Error code 22 (group-bit 2) was shadowed out\n");
    for (auto const& report : output.reports())
        EXPECT_EQ(report.category, PrWin::CatDebugging);
}

namespace {

// Codes 1 to 4 with priorities 5 to 8, and codes 31 to 33 of the table without an entry yet.
const std::string kShopListPriorityCodes =
    "<TErrorCode>: {\n\t1 1 P5 5 3 0\n\t2 2 P6 6 3 0\n\t3 3 P7 7 3 0\n\t4 4 P8 8 3 0\n"
    "\t31 31 A 1 3 0\n\t32 32 B 1 3 0\n\t33 33 C 1 3 0\n}\n";

// Builds the list UnifyAndRePriorize takes: its order is the ranking, most important first, and
// the closing -1 says that no sequence number has been given yet. Keys differ in the mode alone,
// so two codes of one mode share a key.
std::vector<std::pair<QClavis const, QEvStoreError>>
ShopListOutside(std::vector<std::pair<int, int>> const& modeAndCode) {
    std::vector<std::pair<QClavis const, QEvStoreError>> out;
    for (auto [mode, code] : modeAndCode)
        out.emplace_back(QClavis(mode, 1001, 1, 5, 150, -1), QEvStoreError(code, 1.0f, 2.0f, 3.0f, 4.0f, -1));
    return out;
}

std::map<int, int> ShopListPriorities(ShopListEntries const& list) {
    std::map<int, int> out;
    for (auto const& entry : list)
        out[entry.error.Code] = entry.code.Priority;
    return out;
}

}  // namespace

TEST_F(ResultShopTest, UnifyAndRePriorizeRanksNewErrors) {
    Load(kShopListPriorityCodes);
    EXPECT_TRUE(m_shop.UnifyAndRePriorize(ShopListOutside({})));
    ASSERT_TRUE(m_shop.UnifyAndRePriorize(ShopListOutside({{1, 31}, {2, 32}, {1, 99}})));
    ShopListEntries list;
    // False reports the code without a record; the list is filled all the same, and the next
    // checks read it.
    EXPECT_FALSE(m_shop.GetErrors(list, CResultShop::sort_by_key, -1)) << "code 99 is unknown";
    EXPECT_EQ(ShopListPriorities(list), (std::map<int, int>{{31, 1000}, {32, 999}, {99, -1}}))
        << "no code present: 1000, 999, 998; unknown codes keep -1";
    EXPECT_EQ(m_instance.ErrorCode().find(QIdx1(31))->second.Priority, 1) << "the shared table is not changed";
    EXPECT_EQ(list[0].error.Value, 1.0f);
    EXPECT_EQ(list[0].error.Position, 4.0f);

    Sequencer().OnInsertCandidate();
    ASSERT_TRUE(m_shop.GetErrors(list, CResultShop::sort_by_key, -1));
    EXPECT_TRUE(list.empty());
    for (int code : {1, 2, 3, 4})
        Add(Key(code), code);
    // The present priorities run from 5 to 8. Code 31 stands ahead of the present code 2 and gets
    // 8 + 1 = 9; 33 stands behind it and gets 5 - 1 = 4.
    ASSERT_TRUE(m_shop.UnifyAndRePriorize(ShopListOutside({{5, 31}, {5, 2}, {5, 33}})));
    m_shop.GetErrors(list, CResultShop::sort_by_key, 5);
    EXPECT_EQ(ShopListCodes(list), std::vector<int>({31, 33})) << "a present code is not entered again";
    EXPECT_EQ(ShopListPriorities(list), (std::map<int, int>{{31, 9}, {33, 4}}));

    // Merged priorities are kept apart from the records, so a new test object drops them: 31, at 9
    // a moment ago, is back at its record's 1.
    Sequencer().OnInsertCandidate();
    Add(Key(1), 31);
    m_shop.GetErrors(list, CResultShop::sort_by_key, -1);
    EXPECT_EQ(list[0].code.Priority, 1) << "merged priorities last for one test object";

    auto numbered = ShopListOutside({{1, 32}, {1, 33}});
    // This error already carries a sequence number, 4. That makes the call refuse the whole list,
    // including 32 and 33 ahead of it, which carry none.
    numbered.emplace_back(QClavis(1, 1, 1, 1, 1, 1), QEvStoreError(32, 0, 0, 0, 0, 4));
    EXPECT_FALSE(m_shop.UnifyAndRePriorize(numbered));
    EXPECT_EQ(Codes(), std::vector<int>({31})) << "refused before any change";
}

TEST_F(ResultShopTest, UnifyAndRePriorizeGivesNothingBelowPriority1) {
    Load("<TErrorCode>: {\n\t1 1 P1 1 3 0\n\t31 31 A 1 3 0\n\t32 32 B 1 3 0\n}\n");
    Add(Key(1), 1);
    // Code 31 ranks behind the present code 1 and would get 1 - 1 = 0. It is left out, yet the
    // call still returns true.
    ASSERT_TRUE(m_shop.UnifyAndRePriorize(ShopListOutside({{2, 1}, {2, 31}})));
    EXPECT_EQ(Codes(), std::vector<int>({1})) << "below the lowest priority 1 there is only 0";
}

TEST_F(ResultShopTest, KickOutErrorsKeepsTheMostImportantPerMode) {
    Load(kShopListPriorityCodes);
    // Priorities 5, 6, 7 in modes 1 and 2 rank 1, 2, 3.
    for (int mode : {1, 2})
        for (int code : {1, 2, 3})
            Add(Key(mode, code), code);
    // The arguments are the maximum for the whole list and the number of entries kept per mode.
    // Six entries against 4 leave two to drop, and each mode gives up code 1, its lowest priority.
    Sequencer().SetErrorCount(4, 1);
    EXPECT_EQ(Sequencer().KickOutErrors(), 2u);
    EXPECT_EQ(Codes(), std::vector<int>({2, 3, 2, 3}));
    EXPECT_EQ(PlcCodes(), std::vector<int>({2, 3, 2, 3}));
    EXPECT_EQ(Sequencer().KickOutErrors(), 0u);

    // Large modes give up more: mode 1 has five entries, mode 2 two.
    m_shop.DismissErrors();
    // Adding the list size gives locations 10, 21, 32, 43 and 44, so the two errors of code 4 get
    // different keys.
    for (int code : {1, 2, 3, 4, 4})
        Add(Key(1, code * 10 + static_cast<int>(m_shop.ErrorList().size())), code);
    for (int code : {1, 2})
        Add(Key(2, code), code);
    // Seven entries against 4 leave three to drop: mode 1 goes from five to three by losing codes
    // 1 and 2, mode 2 from two to one by losing code 1.
    Sequencer().SetErrorCount(4, 1);
    EXPECT_EQ(Sequencer().KickOutErrors(), 3u);
    EXPECT_EQ(Codes(1), std::vector<int>({3, 4, 4}));
    EXPECT_EQ(Codes(2), std::vector<int>({2}));

    // A maximum below the per-mode minimum means no limit; besides, neither mode holds more than
    // three entries.
    Sequencer().SetErrorCount(1, 3);
    EXPECT_EQ(Sequencer().KickOutErrors(), 0u);
}

TEST_F(ResultShopTest, FehlercodesHolenListsDistinctCodesMostImportantFirst) {
    Load("<TErrorCode>: {\n\t3 3 Three 9 3 0\n\t7 7 Seven 2 7 0\n\t8 1008 Eight 2 7 0\n}\n");
    Add(Key(1, 1), 7);
    Add(Key(1, 2), 7);
    Add(Key(1, 3), 3);
    // The 42 shows that the call replaces the contents of the vector instead of appending to them.
    std::vector<int> codes{42};
    m_shop.FehlercodesHolen(codes, 1);
    EXPECT_EQ(codes, std::vector<int>({3, 7}));
    Add(Key(2, 1), 8);
    Add(Key(2, 2), 55);
    m_shop.FehlercodesHolen(codes, -1);
    EXPECT_EQ(codes, std::vector<int>({3, 1008, 7, 55}))
        << "the record's code, the larger code first among equals; an unknown code its own, last";
    m_shop.FehlercodesHolen(codes, 4);
    EXPECT_TRUE(codes.empty());
}

TEST_F(ResultShopTest, GetErrorsInThreeOrders) {
    // Modes 2 and 4, with 256 and 257 in their property records, are the function modes of this
    // test; mode 3, with 1, is not.
    Load("<TErrorCode>: {\n\t1 1 Low 1 3 0\n\t2 2 Mid 5 3 0\n\t3 3 High 9 3 0\n}\n"
         "<TModeProperty>: {\n\t2 -1 256 -1 0\n\t4 -1 257 -1 0\n\t3 -1 1 -1 0\n}\n");
    Add(Key(3, 1), 1);
    Add(Key(1, 1), 2);
    Add(Key(4, 1), 1);
    Add(Key(2, 1), 1);
    Add(Key(4, 2), 3);
    // These errors tie with Key(1, 1) in mode and priority. Their deviations are 10 - 1 = 9, 3 - 1
    // = 2 and 30 - 1 = 29; the last is the largest but still comes last, because its sensor 0 is
    // compared first.
    Add(QClavis(1, 900, 1, 2, 150, -1), 2, 10.0f, 1.0f);
    Add(QClavis(1, 900, 1, 3, 150, -1), 2, 3.0f, 1.0f);
    Add(QClavis(1, 900, 1, 4, 150, 0), 2, 30.0f, 1.0f);

    ShopListEntries list;
    ASSERT_TRUE(m_shop.GetErrors(list, CResultShop::sort_by_key, -1));
    EXPECT_EQ(ShopListModes(list), std::vector<int>({1, 1, 1, 1, 2, 3, 4, 4}));
    EXPECT_STREQ(list[4].code.ErrorText, L"Low");

    ASSERT_TRUE(m_shop.GetErrors(list, CResultShop::sort_by_mode, -1));
    EXPECT_EQ(ShopListModes(list), std::vector<int>({4, 4, 2, 1, 1, 1, 1, 3}))
        << "function modes 4 and 2 first, descending, then 1 and 3";
    // Within a mode the higher priority leads: mode 4 lists code 3 (priority 9) before code 1
    // (priority 1).
    EXPECT_EQ(ShopListCodes(list), std::vector<int>({3, 1, 1, 2, 2, 2, 2, 1}));
    // Mode 1 ties: sensor -1 before 0; then instrument 900 before 1001; then the larger deviation.
    EXPECT_EQ(list[3].error.Value, 10.0f);
    EXPECT_EQ(list[4].error.Value, 3.0f);
    EXPECT_EQ(list[5].clavis.part[1], 1001);
    EXPECT_EQ(list[6].clavis.part[5], 0);

    Sequencer().FunctionModesFirst(false);
    m_shop.GetErrors(list, CResultShop::sort_by_mode, -1);
    EXPECT_EQ(ShopListModes(list), std::vector<int>({1, 1, 1, 1, 2, 3, 4, 4}));

    ASSERT_TRUE(m_shop.GetErrors(list, CResultShop::sort_by_priority, -1));
    EXPECT_EQ(ShopListCodes(list), std::vector<int>({3, 2, 2, 2, 2, 1, 1, 1}));
    EXPECT_EQ(ShopListModes(list).back(), 4) << "equal entries keep key order";

    ASSERT_TRUE(m_shop.GetErrors(list, CResultShop::sort_by_priority, 4));
    EXPECT_EQ(ShopListCodes(list), std::vector<int>({3, 1}));
    // The list still holds the two entries of mode 4 from the call before, so a caller that
    // ignores the result would read old data.
    EXPECT_FALSE(m_shop.GetErrors(list, CResultShop::error_sorting_t(3), -1));
    EXPECT_EQ(list.size(), 2u) << "an unknown sorting leaves the list";

    Add(Key(5), 77);
    // Unlike the false for an unknown sorting, this one comes with a freshly filled list, with 77
    // at its end.
    ASSERT_FALSE(m_shop.GetErrors(list, CResultShop::sort_by_priority, -1));
    EXPECT_EQ(list.back().error.Code, 77) << "unknown codes rank below priority 0 and above";
    EXPECT_EQ(list.back().code.ExternCode, 77);
    EXPECT_EQ(list.back().code.Priority, -1);
    EXPECT_EQ(list.back().code.Severity, -1);
    EXPECT_STREQ(list.back().code.ErrorText, L"");
}

TEST_F(ResultShopTest, ReportErrorsListsKnownAndUnknownCodes) {
    Load("<TErrorCode>: {\n\t12 1012 \"Level too high\" 5 2 0\n}\n");
    Add(Key(1), 12, 2.5f, 1.5f);
    // Code 0 gets no line in the report, neither as a known code nor as an unknown one.
    Add(Key(2), 0);
    Add(Key(3), 77);
    OutputCapture output;
    m_shop.ReportErrors();
    // A known code's line gives code, outside code, text, value, limit and position; the 0.5 that
    // Add passes is not among them. The key after Q: stops before the sensor.
    EXPECT_EQ(output.text(), L"\n-- Errors ..\n"
                             L"12 1012 Level too high 2.500000 1.500000 100.000000 Q: 1 1001 1 5 150\n"
                             L"Unknown ec: 77 Q: 3 1001 1 5 150\n");
    for (auto const& report : output.reports())
        EXPECT_EQ(report.category, PrWin::CatDebugging);
}

TEST(ResultShopRegistry, TheDefaultShopIsOneForTheProcess) {
    auto& registry = CEvStoreServer<CResultShop>::Object();
    CResultShop shop;
    // The default slot outlives a single test, so it is emptied before this shop is registered.
    registry.Release(-1);
    EXPECT_TRUE(registry.RegisterDefault(nullptr, &shop));
    EXPECT_EQ(CEvStoreServer<CResultShop>::Object().Store(-1), &shop);
    // The registry holds the address of a local object, so it must let go before shop is destroyed
    // at the end of the test.
    registry.Release(-1);
}
