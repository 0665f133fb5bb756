// The key combo box, the key check list and the type list, filled from derived.lake and driven
// by clicks and keys on Qt's offscreen platform.

#include "ControlTestSupport.h"

#include "Dunmere/ui/ClavisCtrl.h"

#include "platform/core/Resources.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace controltest;

namespace {

// Each test attaches a control to a window of the host dialog, sets the options that shape its
// rows, fills it, and compares the rows, the selection and what Retrieve gives back with literal
// expectations. Rows and Texts copy a control's contents into standard containers so that one
// comparison covers text, id and order together. The options are read during a fill, so they have
// to be set before it. The id display is a static setting shared by all controls, which the
// fixture's TearDown switches off again.
struct ComboRow {
    std::wstring text;
    int id;
    bool operator==(const ComboRow& other) const { return text == other.text && id == other.id; }
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ComboRow. The text is converted to UTF-8 because the stream is narrow and rows such as
// "Überholen" hold non-ASCII letters.
void PrintTo(const ComboRow& row, std::ostream* out) {
    *out << "(" << platform::ToUtf8(CString(row.text.c_str())) << ", " << row.id << ")";
}

std::vector<ComboRow> Rows(const CClavisComboBox& box) {
    std::vector<ComboRow> rows;
    for (int i = 0; i < box.GetCount(); ++i) {
        CString text;
        box.GetLBText(i, text);
        // Item data comes back as an unsigned pointer-sized value. Going through intptr_t restores
        // the sign, so the id of the "(not assigned)" row compares as -1.
        rows.push_back({S(text), static_cast<int>(static_cast<intptr_t>(box.GetItemData(i)))});
    }
    return rows;
}

std::vector<std::wstring> Texts(const CXListCtrl& list) {
    std::vector<std::wstring> texts;
    for (int row = 0; row < list.GetItemCount(); ++row)
        texts.push_back(S(list.GetItemText(row, 0)));
    return texts;
}

// The row that heads the list after each fill here, even when nothing else is admitted. Its id -1
// is also what Retrieve gives when no row is selected.
const ComboRow kNotAssigned{L"(not assigned)", -1};

}  // namespace

class ClavisComboTest : public ControlsTest {};

TEST_F(ClavisComboTest, FillListsAdmittedRowsAndSelectsThePreselection) {
    // Id 2051 is step 3 with 2048 added. The name is registered in the fixture's own instance, so
    // other tests do not see it.
    ASSERT_TRUE(m_instance.AddVModeName(3 + 2048, L"Run up 1000rpm"));
    struct Case {
        const char* what;
        Clavis::qOrder order;
        int preselect;
        unsigned filter;
        bool hideVirtual;
        bool showIds;
        std::vector<ComboRow> rows;
        int selection;
        int retrieved;
    };
    // The hidden step 6 is missing here. It can only enter the list as a placeholder, when it is
    // the preselected id.
    const std::vector<ComboRow> steps = {kNotAssigned,   {L"Idle", 1},      {L"Coast down", 2},
                                         {L"Run up", 3}, {L"Überholen", 4}, {L"Drive", 5}};
    std::vector<ComboRow> stepsWithVirtual = steps;
    stepsWithVirtual.push_back({L"Run up 1000rpm", 3 + 2048});
    // A preselected id without an admitted row is appended at the end with a generated text. After
    // the six rows at 0 to 5 it gets index 6, which happens to equal its id.
    std::vector<ComboRow> hiddenPreselected = steps;
    hiddenPreselected.push_back({L"(Test step 6)", 6});
    // The filter is a bit mask and 0 admits everything. With filter 2 the result types 2 and 3
    // both pass, since 2 & 2 and 3 & 2 are nonzero, while "Level" drops out. Selection is an index
    // and retrieved is an id: channel 7 sits at index 5 because the channel ids skip 5 and 6.
    // Preselecting -1 picks row 0 and -2 picks none; Retrieve gives -1 for both, so only the index
    // tells them apart.
    const Case cases[] = {
        {"hidden and virtual steps left out", Clavis::qMode, -1, 0, true, false, steps, 0, -1},
        {"virtual steps shown", Clavis::qMode, 3, 0, false, false, stepsWithVirtual, 3, 3},
        {"below -1 selects nothing", Clavis::qMode, -2, 0, true, false, steps, -1, -1},
        {"a hidden step is unknown", Clavis::qMode, 6, 0, true, false, hiddenPreselected, 6, 6},
        {"ids shown",
         Clavis::qChannel,
         7,
         0,
         true,
         true,
         {kNotAssigned,
          {L"Housing  [1]", 1},
          {L"Input shaft  [2]", 2},
          {L"Left mic  [3]", 3},
          {L"Right mic  [4]", 4},
          {L"Output  [7]", 7},
          {L"Fix A  [8]", 8},
          {L"Fix B  [9]", 9}},
         5,
         7},
        {"unknown instrument",
         Clavis::qInstrument,
         17,
         0,
         true,
         false,
         {kNotAssigned, {L"Level", 1001}, {L"Level track", 2001}, {L"Spectrum", 2100}, {L"(Instrument 17)", 17}},
         4,
         17},
        {"result type filter",
         Clavis::qInstrument,
         2001,
         2,
         true,
         false,
         {kNotAssigned, {L"Level track", 2001}, {L"Spectrum", 2100}},
         1,
         2001},  // types 2 and 3
        {"filter nobody shares", Clavis::qInstrument, -1, 8, true, false, {kNotAssigned}, 0, -1},
        {"filter nobody shares, preselected",
         Clavis::qInstrument,
         5,
         8,
         true,
         false,
         {kNotAssigned, {L"(Instrument 5)", 5}},
         1,
         5},
        {"location flags", Clavis::qLocation, -1, 4, true, false, {kNotAssigned, {L"Rotor A", 1}}, 0, -1},
        {"sensor property flags",
         Clavis::qSensor,
         12,
         4,
         true,
         false,
         {kNotAssigned, {L"Time", 7}, {L"Clock", 12}},
         2,
         12},
        {"sensor property flags, another bit",
         Clavis::qSensor,
         -1,
         2,
         true,
         false,
         {kNotAssigned, {L"Speed", 20}},
         0,
         -1},
    };
    // One box serves all cases, so a Fill that left rows, order or selection of the case before
    // would show up in the next one.
    CClavisComboBox box;
    Subclass(box, kComboId);
    for (const Case& c : cases) {
        // Both switches are set for every case because they outlast a Fill; a case that relied on
        // the default would depend on its predecessor.
        CQtParamInstance::ShowIdsInDialogs(c.showIds);
        box.HideVirtualModes(c.hideVirtual);
        box.Fill(c.order, c.preselect, c.filter);
        EXPECT_EQ(box.Order(), c.order) << c.what;
        EXPECT_EQ(Rows(box), c.rows) << c.what;
        EXPECT_EQ(box.GetCurSel(), c.selection) << c.what;
        EXPECT_EQ(box.Retrieve(), c.retrieved) << c.what;
    }
}

// FillIp narrows the parameters to those of one instrument and sets the order to qParameter
// itself, without a preceding Fill.
TEST_F(ClavisComboTest, FillIpListsTheParametersOfOneInstrument) {
    struct Case {
        int instrument, preselect;
        bool showIds;
        std::vector<ComboRow> rows;
        int retrieved;
    };
    // Without an instrument (-1) the preselected 5 gets no placeholder and is lost. With
    // instrument 2001, parameter 150 belongs to another instrument, so it is appended as
    // "(Parameter 150)" and stays retrievable. An unknown instrument such as 4444 gives the empty
    // choice alone.
    const Case cases[] = {
        {-1, 5, false, {kNotAssigned}, -1},
        {2001, 153, false, {kNotAssigned, {L"Track max", 152}, {L"Track min", 153}}, 153},
        {2001, 150, false, {kNotAssigned, {L"Track max", 152}, {L"Track min", 153}, {L"(Parameter 150)", 150}}, 150},
        {1001, -1, true, {kNotAssigned, {L"RMS  [150]", 150}}, -1},
        {4444, -2, false, {kNotAssigned}, -1},
    };
    CClavisComboBox box;
    Subclass(box, kComboId);
    for (const Case& c : cases) {
        CQtParamInstance::ShowIdsInDialogs(c.showIds);
        box.FillIp(c.instrument, c.preselect);
        EXPECT_EQ(box.Order(), Clavis::qParameter);
        EXPECT_EQ(Rows(box), c.rows) << c.instrument << "/" << c.preselect;
        EXPECT_EQ(box.Retrieve(), c.retrieved) << c.instrument << "/" << c.preselect;
    }
}

// Retrieve has to follow the live selection and not the id passed to Fill: starting from 2, one
// step down gives 3, and Home gives -1.
TEST_F(ClavisComboTest, KeysMoveTheSelectionThatRetrieveReports) {
    CClavisComboBox box;
    Subclass(box, kComboId);
    box.Fill(Clavis::qLocation, 2, 0);
    ASSERT_EQ(box.Retrieve(), 2);
    // The keys are meant for a focused box, as they would be with a user, and the short pumping
    // after each lets it process them before Retrieve is asked.
    box.SetFocus();
    platform::ui::SendKey(box.m_hWnd, VK_DOWN);
    PumpFor(30ms);
    EXPECT_EQ(box.Retrieve(), 3);
    platform::ui::SendKey(box.m_hWnd, VK_HOME);
    PumpFor(30ms);
    EXPECT_EQ(box.Retrieve(), -1) << "the first row is \"(not assigned)\"";
    EXPECT_TRUE(platform::ui::RenderToPng(m_host, PicturePath("clavis-combo.png")));
}

class ClavisListTest : public ControlsTest {};

// Init runs again and again on one list. The column count staying at 1 shows that it replaces the
// column instead of adding another.
TEST_F(ClavisListTest, InitBuildsTheClavisColumn) {
    const struct {
        Clavis::qOrder order;
        const wchar_t* header;
        const wchar_t* german;
    } cases[] = {{Clavis::qMode, L"all test steps", L"alle Prüfzustände"},
                 {Clavis::qInstrument, L"all instruments", L"alle Instrumente"},
                 {Clavis::qChannel, L"all channels", L"alle Kanäle"},
                 {Clavis::qLocation, L"all objects", L"alle Objekte"},
                 {Clavis::qParameter, L"all parameters", L"alle Parameter"},
                 {Clavis::qSensor, L"all sensors", L"alle Sensoren"}};
    CClavisListCtrl list;
    Subclass(list, kListId);
    // These styles are set only so that Init has something to remove: 0x60 is LVS_EX_FULLROWSELECT
    // (0x20) plus LVS_EX_ONECLICKACTIVATE (0x40), with no grid lines or native check boxes left.
    list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES);
    for (const auto& c : cases) {
        list.Init(c.order);
        EXPECT_EQ(list.GetColumnCount(), 1);
        EXPECT_EQ(HeaderText(list, 0), c.header);
        EXPECT_EQ(list.GetExtendedStyle(), 0x60u) << "exactly full-row select and one-click activation";
    }
    // In German the headers are the German ones.
    UseTextLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
    // The header text is looked up during Init, so the list has to be initialised again after the
    // language switch.
    for (const auto& c : cases) {
        list.Init(c.order);
        EXPECT_EQ(HeaderText(list, 0), c.german);
    }
    // The language is process-wide and TearDown does not reset it. The checks before this line are
    // EXPECTs, which do not leave the test early; a failing ASSERT there would skip this call and
    // leave later tests in German.
    UseTextLanguage(0);
}

// The id set has a special form: {-1} means all rows, both going into Fill and coming out of
// Retrieve. The return value is still the number of checked rows.
TEST_F(ClavisListTest, FillChecksTheGivenIdsAndRetrieveReportsThemOrAll) {
    CClavisListCtrl list;
    Subclass(list, kListId);
    list.Init(Clavis::qLocation);

    list.Fill({-1}, 0);
    EXPECT_EQ(Texts(list),
              (std::vector<std::wstring>{L"Rotor A", L"Gear 1", L"Rotor B", L"Gear 2", L"Bearing", L"Gear 3"}));
    EXPECT_EQ(list.CountCheckedItems(0, 1), 6);
    // The stale 77 proves that Retrieve replaces the caller's set and does not add to it.
    std::set<int> ids = {77};
    EXPECT_EQ(list.Retrieve(ids), 6u);
    EXPECT_EQ(ids, std::set<int>{-1});

    // No location has id 9, so only Gear 2 in row 3, with id 4, is checked. The unmatched id gets
    // no placeholder row, unlike in the combo box.
    list.Fill({4, 9}, 0);
    EXPECT_EQ(list.CountCheckedItems(0, 1), 1);
    EXPECT_EQ(list.GetCheckbox(3, 0), 1);
    EXPECT_EQ(list.GetItemData(3), 4);
    EXPECT_EQ(list.Retrieve(ids), 1u);
    EXPECT_EQ(ids, std::set<int>{4}) << "an id without a row is dropped";

    // The filter leaves one row out of six and that row is checked. "All" therefore refers to the
    // rows listed, not to all locations: the result is {-1} and not {1}.
    list.Fill({1, 5, 6}, 1);
    EXPECT_EQ(Texts(list), std::vector<std::wstring>{L"Rotor A"}) << "only locations with a flag in the filter";
    EXPECT_EQ(list.Retrieve(ids), 1u);
    EXPECT_EQ(ids, std::set<int>{-1}) << "every row checked gives the all state";
}

// Changes reports what the user did since the last Fill or Retrieve; filling with checked ids does
// not count as a change.
TEST_F(ClavisListTest, ClicksOnBoxesAndHeaderAreChangesAndReachTheResult) {
    CClavisListCtrl list;
    Subclass(list, kListId);
    list.Init(Clavis::qChannel);
    list.Fill({2, 7}, 0);
    EXPECT_FALSE(list.Changes());
    // Two of the seven channels are checked at this point, neither none nor all of them.
    EXPECT_EQ(list.GetHeaderCheckedState(0), 3);

    // ClickCell aims at the middle of the cell, not at the box itself. Row 0 is channel 1, which
    // joins the filled 2 and 7.
    ClickCell(list, 0, 0);  // Housing
    EXPECT_TRUE(list.Changes());
    std::set<int> ids;
    EXPECT_EQ(list.Retrieve(ids), 3u);
    EXPECT_EQ(ids, (std::set<int>{1, 2, 7}));
    EXPECT_FALSE(list.Changes()) << "Retrieve clears the changes";

    ClickCell(list, 1, 0);  // Input shaft off again
    EXPECT_TRUE(list.Changes());
    EXPECT_EQ(list.Retrieve(ids), 2u);
    EXPECT_EQ(ids, (std::set<int>{1, 7}));

    // A click on the header checks every row: the all state, with the row count.
    list.Fill({4, 9}, 0);
    // The header is a window of its own, so the click goes to its handle in its own coordinates.
    CRect item;
    list.Header().GetItemRect(0, &item);
    platform::ui::SendClick(list.Header().m_hWnd, item.CenterPoint().x, item.CenterPoint().y);
    PumpFor(30ms);
    EXPECT_TRUE(list.Changes());
    EXPECT_EQ(list.CountCheckedItems(0, 1), list.GetItemCount());
    EXPECT_EQ(list.Retrieve(ids), 7u);
    EXPECT_EQ(ids, std::set<int>{-1});
    EXPECT_FALSE(m_host.Of(WM_XLISTCTRL_CHECKBOX_CLICKED).empty()) << "the toolkit's notice still reaches the parent";
    EXPECT_TRUE(platform::ui::RenderToPng(list, PicturePath("clavis-list.png")));
}

// A row's text is the instrument's name, a space and the parameter's name; the parameter's name is
// dropped when the instrument has just one parameter. A nameless instrument contributes an empty
// string, so parameter 40 shows as "" and the two parameters of instrument 9000 as " General" with
// a leading space.
TEST_F(ClavisListTest, ParameterRowsNameTheirInstrument) {
    CClavisListCtrl list;
    Subclass(list, kListId);
    list.Init(Clavis::qParameter);
    list.Fill({-1}, 0);
    // Parameters 40, 150, 151, 152, 153, 9000, 9100; instruments 7, 1002 and 9000 have no name.
    EXPECT_EQ(Texts(list), (std::vector<std::wstring>{L"", L"Level", L"", L"Level track Track max",
                                                      L"Level track Track min", L" General", L" General"}))
        << "an instrument with one parameter is named alone";
    CQtParamInstance::ShowIdsInDialogs(true);
    list.Fill({152}, 12345);  // the filter has no effect for parameters
    ASSERT_EQ(list.GetItemCount(), 7);
    EXPECT_EQ(S(list.GetItemText(3, 0)), L"Level track Track max  [152]");
    EXPECT_EQ(S(list.GetItemText(1, 0)), L"Level RMS  [150]") << "with ids the parameter is always named";
    EXPECT_EQ(S(list.GetItemText(0, 0)), L" General  [40]");
    EXPECT_EQ(list.GetCheckbox(3, 0), 1);
    EXPECT_EQ(list.CountCheckedItems(0, 1), 1);
}

// A new list hides virtual steps by default, and changing that takes effect with the next Fill.
TEST_F(ClavisListTest, VirtualStepsOnlyWhenAsked) {
    ASSERT_TRUE(m_instance.AddVModeName(3 + 2048, L"Run up 1000rpm"));
    CClavisListCtrl list;
    Subclass(list, kListId);
    list.Init(Clavis::qMode);
    list.Fill({}, 0);
    EXPECT_EQ(Texts(list), (std::vector<std::wstring>{L"Idle", L"Coast down", L"Run up", L"Überholen", L"Drive"}));
    list.HideVirtualModes(false);
    CQtParamInstance::ShowIdsInDialogs(true);
    list.Fill({}, 0);
    ASSERT_EQ(list.GetItemCount(), 6);
    EXPECT_EQ(S(list.GetItemText(2, 0)), L"Run up  [3]");
    EXPECT_EQ(S(list.GetItemText(5, 0)), L"Run up 1000rpm  [2051]");
    // With rows present but none checked, the set comes back empty. That differs from {-1}, which
    // stands for all.
    std::set<int> ids = {1};
    EXPECT_EQ(list.Retrieve(ids), 0u);
    EXPECT_TRUE(ids.empty());
}

// A type whose lake lacks the instrument, instrument-parameter and sensor tables.
class MissingTablesTest : public ControlsTest {
protected:
    MissingTablesTest() : ControlsTest("controls_missing.lake") {}
};

TEST_F(MissingTablesTest, ControlsStayEmptyAndReportNothing) {
    // Capturing starts after SetUp has read the lake and runs to the end of the test, so the later
    // check on the reports covers the list and the combo box alike.
    dunmeretest::OutputCapture output;
    CClavisListCtrl list;
    Subclass(list, kListId);
    list.Init(Clavis::qInstrument);
    // Taken after Init and compared after Fill, to show that a missing table does not change the
    // text shown in an empty list.
    const CString emptyText = list.GetEmptyListText();
    list.Fill({-1}, 0);
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_EQ(S(list.GetEmptyListText()), S(emptyText));
    std::set<int> ids;
    // With no rows, none is unchecked, so the all state results although the count is 0. The count
    // alone does not tell "nothing chosen" from "all".
    EXPECT_EQ(list.Retrieve(ids), 0u);
    EXPECT_EQ(ids, std::set<int>{-1});
    EXPECT_TRUE(platform::ui::RenderToPng(list, PicturePath("clavis-list-empty.png")));

    CClavisComboBox box;
    Subclass(box, kComboId);
    box.Fill(Clavis::qSensor, -1, 0);
    EXPECT_EQ(Rows(box), std::vector<ComboRow>{kNotAssigned});
    box.FillIp(1001, -1);
    EXPECT_EQ(Rows(box), std::vector<ComboRow>{kNotAssigned});
    EXPECT_TRUE(output.reports().empty());

    // The lake does hold locations, so the same list fills normally once its order is changed.
    list.Init(Clavis::qLocation);
    list.Fill({-1}, 0);
    EXPECT_EQ(list.GetItemCount(), 6);
}

class TypeNameComboTest : public ControlsTest {};

// The return value is the number of aliases, and the item data carries their ids 1 and 2.
TEST_F(TypeNameComboTest, AliasesWithTheirIdsAndTheSelection) {
    CComboBox box;
    ASSERT_TRUE(box.SubclassDlgItem(kTypeComboId, &m_host));
    struct Case {
        const wchar_t* selection;
        // The order of the cases matters. "GBX" leaves the box without a selection, which the null
        // case needs: run after the first case, null would keep that case's selection instead.
        int selected;
    } const cases[] = {
        {L"gbx-7 sport", 1},  // the whole text, ignoring case
        {L"GBX", -1},         // not among the aliases: no selection
        {nullptr, -1},        // nothing given, nothing selected before
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m_instance.FillTypeNameCombo(box, c.selection), 2);
        ASSERT_EQ(box.GetCount(), 2);
        CString text;
        box.GetLBText(0, text);
        EXPECT_EQ(S(text), L"GBX-7");
        EXPECT_EQ(box.GetItemData(0), 1u);
        EXPECT_EQ(box.GetItemData(1), 2u);
        EXPECT_EQ(box.GetCurSel(), c.selected) << (c.selection ? platform::ToUtf8(CString(c.selection)) : "null");
    }
    // Without a selection given, the box's current text is kept.
    box.SetCurSel(1);
    EXPECT_EQ(m_instance.FillTypeNameCombo(box, L""), 2);
    EXPECT_EQ(box.GetCurSel(), 1);
    box.DestroyWindow();
}

// Purging removes the aliases that SetUp loaded. The result 0 counts aliases, not rows, as the box
// still gets one row for the given text.
TEST_F(TypeNameComboTest, WithoutAliasesTheBoxHoldsTheSelection) {
    m_instance.PurgeTables();
    CComboBox box;
    ASSERT_TRUE(box.SubclassDlgItem(kTypeComboId, &m_host));
    EXPECT_EQ(m_instance.FillTypeNameCombo(box, L"Old type"), 0);
    ASSERT_EQ(box.GetCount(), 1);
    CString text;
    box.GetLBText(0, text);
    EXPECT_EQ(S(text), L"Old type");
    EXPECT_EQ(box.GetCurSel(), 0);
    // The old text has to be picked up before the box is emptied. The count staying at 1 shows
    // that the row is rebuilt and not added a second time.
    EXPECT_EQ(m_instance.FillTypeNameCombo(box, nullptr), 0) << "the current text is the selection";
    EXPECT_EQ(box.GetCount(), 1);
    EXPECT_EQ(box.GetCurSel(), 0);
    box.DestroyWindow();
}
