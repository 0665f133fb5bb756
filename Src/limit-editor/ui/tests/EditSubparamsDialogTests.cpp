// The calculation parameters dialog over a fixture database (navi_tree_model.py, widened with
// sqlite3), driven through its list's real cells: definition rows, delete links and the add row;
// an entry's rows with the choice list of every id, read from the database by sqlite3 or from the
// vocabulary's table; the reset of a source parameter; "currently not used"; Cancel; the copy
// written through the tables' edits and read back with sqlite3; German texts; anchors; pictures.
#include "limit-editor/ui/EditSubparamsDialog.h"

#include "FacettaTestSupport.h"
#include "KestrimTestSupport.h"

#include "limit-editor/IpCalcParamTables.h"

#include "dialog-toolkit/ui/AdvComboBox.h"
#include "dialog-toolkit/ui/XListCtrlEditors.h"

#include "platform/core/UiLanguage.h"
#include "platform/testing/Processes.h"
#include "platform/testing/Waiting.h"
#include "platform/testing/BuildPaths.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace kestrimtest {
namespace {

using Dlg = CEditSubparamsDialog;
using platform::testing::PumpUntil;

// Drives the dialog with simulated clicks, keys and combo messages, then compares the cells, the
// definition or entry being edited, and the database rows. SetUp gives each test a new database,
// adds the kWiden rows, opens the document and installs the dialog with the tables. Some tests
// show m_dialog modelessly on a copy; others let the tables open a dialog modally and work on it
// in the steps given to Modal. SetDefinition or SetEntry, and SetEditable where used, come before
// Show. Rows are mostly found by parameter id through RowOf, because adding and deleting shifts
// them.
const std::string kSubparamsNaviModel = platform::testing::TreePath(KESTRIM_TESTDATA "/navi_tree_model.py");

// Instrument 1003 defines every id that has a choice list, a free-text id (3) and 31 without a
// value; entry 77 holds a value for each but 31, and one (5) outside the definition.
const char* const kWiden[] = {
    "INSERT INTO InstrCalcParameter VALUES (1003, 5, 1), (1003, 6, 2), (1003, 7, 3), (1003, 8, 4), "
    "(1003, 9, 9), (1003, 10, 27), (1003, 11, 28), (1003, 12, 29), (1003, 13, 30), (1003, 14, 31), (1003, 15, 33)",
    "INSERT INTO IpCalcParameter VALUES (77, 1, '3'), (77, 2, '6'), (77, 4, '2'), (77, 9, '3'), (77, 27, '4'), "
    "(77, 28, '2001'), (77, 29, '79'), (77, 30, '1'), (77, 33, '2'), (77, 3, 'free text'), "
    "(77, 5, 'not in the definition')",
    "INSERT INTO IpPolygon VALUES (30, 1003, 'Par 1003')",
    "INSERT INTO IpPolygonProperty VALUES (30, 0, 0)",
};

// The thread's language and the installed edit dialog reach beyond a single test, so SetUp saves
// both and TearDown puts them back.
class EditSubparamsTest : public KestrimTest {
protected:
    void SetUp() override {
        KestrimTest::SetUp();
        platform::ui::StartForTests();
        m_language = GetThreadUILanguage();
        // English is set before any dialog exists, so the expected texts do not depend on the
        // machine. GermanTexts switches again before it shows its dialog.
        SetThreadUILanguage(0x0409);
        m_database = (m_folder.Path() / "Params.mdb").string();
        std::string output;
        // Error output is joined to the normal output, so a failing script shows its message in
        // the test report.
        ASSERT_EQ(platform::testing::RunCommand("python3 " + platform::testing::ShellQuoted(kSubparamsNaviModel) +
                                                    " make " + platform::testing::ShellQuoted(m_database) +
                                                    " fixed 2>&1",
                                                output),
                  0)
            << output;
        // Rows is used here only to run the statements. They must come before OnOpenDocument, so
        // that the document reads the added rows.
        for (const char* statement : kWiden)
            Rows(m_database, statement);
        ASSERT_TRUE(m_document.OnOpenDocument(Wide(m_database)));
        // Installing an empty function hands back the one installed before, which is kept for
        // TearDown. The real dialog is installed after that.
        m_previousEdit = CIpCalcParamTables::InstallEditDialog({});
        InstallEditSubparamsDialog();
    }
    void TearDown() override {
        // A test may have closed the dialog already, so the window is destroyed only if it still
        // exists.
        if (m_dialog.IsWindow())
            m_dialog.DestroyWindow();
        CIpCalcParamTables::InstallEditDialog(std::move(m_previousEdit));
        SetThreadUILanguage(m_language);
        KestrimTest::TearDown();
    }

    CIpCalcParamTables& Tables() { return m_document.CalcParamTables(); }

    // Pending messages are handled before the test reads cells or clicks. A failed ASSERT leaves
    // only this helper, not the test that called it.
    void Show(Dlg& dialog) {
        ASSERT_TRUE(dialog.DisplayDialog());
        dialog.ShowWindow(SW_SHOW);
        platform::ui::PumpPending();
    }
    // A modeless dialog on a copy of entry 77 (the test's own copy).
    void ShowEntry(bool editable) {
        // The dialog writes into the entry it is given and even adds missing values to it. The
        // copy lets a test compare the result with the tables' own entry.
        m_entryCopy.Assign(*Tables().FindGeneralEntry(77, -1));
        m_dialog.SetEntry(&m_entryCopy);
        m_dialog.SetEditable(editable);
        Show(m_dialog);
    }

    // The cell's rectangle is in the list's client coordinates, which SendClick is given together
    // with the list's window. The click goes to the middle of the cell.
    static void ClickCell(CXListCtrl& list, int row, int column) {
        CRect rect;
        ASSERT_TRUE(list.GetSubItemRect(row, column, LVIR_BOUNDS, rect)) << row << "/" << column;
        platform::ui::SendClick(list.m_hWnd, rect.CenterPoint().x, rect.CenterPoint().y);
        platform::ui::PumpPending();
    }
    // The texts of the in-place combo a click on the cell opens; closed again with Escape.
    static std::vector<std::string> ComboTexts(CXListCtrl& list, int row) {
        std::vector<std::string> texts;
        ClickCell(list, row, Dlg::ColumnValue);
        XListCtrl::CXCombo* combo = list.InPlaceCombo();
        // The placeholder makes the caller's comparison fail with a readable text when the cell
        // opens no combo.
        if (!combo)
            return {"<no combo>"};
        for (int i = 0; i < combo->GetCount(); ++i) {
            CString text;
            combo->GetLBText(i, text);
            texts.push_back(Narrow(text));
        }
        // A message loop offers a key to PreTranslateMessage before dispatching it, and
        // SendMessage would skip that stage. The direct call delivers Escape without depending on
        // the focus.
        MSG escape{combo->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0, 0, POINT{0, 0}};
        combo->PreTranslateMessage(&escape);
        // The combo may go away only while messages are handled, so the helper waits; otherwise
        // the next click could meet the old combo.
        EXPECT_TRUE(PumpUntil([&] { return list.InPlaceCombo() == nullptr; }));
        return texts;
    }
    // Opens the cell's combo and chooses the item of the id, as a click in its drop list does.
    static bool Choose(CXListCtrl& list, int row, int id) {
        ClickCell(list, row, Dlg::ColumnValue);
        XListCtrl::CXCombo* combo = list.InPlaceCombo();
        if (!combo)
            return false;
        // The drop list works with positions while tests name ids, so the id is looked up in the
        // item data. In the fixture's location list, for example, id 2 is "Rear", whatever its
        // position. An id that is not offered gives false and leaves the combo open.
        int index = -1;
        for (int i = 0; i < combo->GetCount(); ++i)
            if (combo->GetItemData(i) == id)
                index = i;
        if (index < 0)
            return false;
        combo->ToggleDropList();
        // The selection is sent and so handled at once; the closing message is posted and handled
        // later by the message loop. In this order the choice is taken before the drop list goes.
        combo->SendMessage(XListCtrl::WM_SELECTED_ITEM, static_cast<WPARAM>(index), 0);
        combo->PostMessage(XListCtrl::WM_DESTROY_DROPLIST, 0, 0);
        const bool closed = PumpUntil([&] { return list.InPlaceCombo() == nullptr; });
        platform::ui::PumpPending();
        return closed;
    }
    // Finds a row by its item data, which holds the parameter id. The result -1 means no such row;
    // as item data, -1 marks the add row, so the two must not be confused.
    static int RowOf(CXListCtrl& list, int id) {
        for (int row = 0; row < list.GetItemCount(); ++row)
            if (list.GetItemData(row) == id)
                return row;
        return -1;
    }
    static std::string Text(CXListCtrl& list, int row, int column) { return Narrow(list.GetItemText(row, column)); }
    // The names of a query's rows in order.
    std::vector<std::string> Names(const std::string& sql) { return Rows(m_database, sql); }
    // The modal dialog the tables opened: the active window when it is one, else the one seen last.
    Dlg* Shown() {
        // The cast gives null when another window, or none, is active. The dialog seen last is
        // then still returned, so a step can go on while some other window has the activation.
        if (Dlg* active = dynamic_cast<Dlg*>(CWnd::FromHandle(::GetActiveWindow())))
            m_shown = active;
        return m_shown;
    }
    // Runs the modal call and works through the steps while it is open, returning how many ran.
    // Callers compare that number, because a failed ASSERT inside a step leaves only that step.
    // Each wrapper captures its step by value: the wrapper is assigned to the same variable, so a
    // reference would make it call itself.
    size_t Modal(const std::function<void()>& modal, std::vector<std::function<void()>> steps) {
        m_shown = nullptr;
        // A slow run (sanitizers) may reach a step before the dialog became the active window.
        for (std::function<void()>& step : steps)
            step = [this, step] {
                // Shown() also stores the dialog it finds, so the step that follows can fetch it
                // again.
                PumpUntil([this] { return Shown() != nullptr; }, std::chrono::seconds(10));
                step();
            };
        const size_t ran = facettatest::DuringModal(modal, std::move(steps));
        // The dialog belongs to the modal call that has just returned, so the pointer must not be
        // used after it.
        m_shown = nullptr;
        return ran;
    }
    // Clicking OK or Cancel ends the modal call, so this belongs in the last step.
    void Close(UINT button) {
        Dlg* dialog = Shown();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(facettatest::ClickControl(*dialog, button));
    }

    CKestrimDoc m_document;
    std::string m_database;
    // Takes the document's address, so m_document must be declared before it; it is then built
    // first and destroyed last.
    Dlg m_dialog{&m_document};
    // The dialog keeps working on this object while it is shown, so it has to live as long as the
    // window and cannot be a local of ShowEntry.
    CIpParamEntry m_entryCopy;
    LANGID m_language = 0;
    // Not owned, and meaningful only while Modal runs.
    Dlg* m_shown = nullptr;

private:
    CIpCalcParamTables::EditDialog m_previousEdit;
};

// The heading of the list's column.
std::string Heading(CXListCtrl& list, int column) {
    wchar_t text[64] = {};
    LVCOLUMN item{};
    item.mask = LVCF_TEXT;
    item.pszText = text;
    item.cchTextMax = 64;
    // A column that cannot be read gives an empty text, which no expected heading matches.
    return list.GetColumn(column, &item) ? Narrow(CString(text)) : std::string();
}

// The dialog edits the set of the definition passed to it directly, so the test can check ParamIds
// after each click without closing the dialog. The definition is a copy, which leaves the tables
// alone.
TEST_F(EditSubparamsTest, ADefinitionListsItsIdsWithDeleteLinksAndAnAddRow) {
    CInstrCalcParamDef definition = *Tables().FindInstrDef(2001);
    // Pins the fixture first, as the rows and counts below follow from these four ids.
    ASSERT_EQ(definition.ParamIds, (std::set<int>{0, 1, 10, 31}));
    m_dialog.SetDefinition(&definition);
    m_dialog.SetEditable(true);
    Show(m_dialog);
    CString caption;
    m_dialog.GetWindowText(caption);
    EXPECT_EQ(Narrow(caption), "Calculation Parameters");
    EXPECT_EQ(Narrow(facettatest::ControlText(m_dialog, Dlg::IdHeader)), "General calculation parameters for Order:");
    CXListCtrl& list = m_dialog.List();
    ASSERT_EQ(list.GetColumnCount(), 3);
    EXPECT_EQ(Heading(list, 0), "Name");
    // The list heads are German in the English dialog too.
    EXPECT_EQ(Heading(list, 1), "Wert");
    EXPECT_EQ(Heading(list, 2), "Bearbeiten");
    struct Row {
        const char* name;
        int id;
        const char* edit;
    };
    const Row rows[] = {{"Calculation", 0, "Delete"},
                        {"Trigger", 1, "Delete"},
                        {"Polygon", 10, "Delete"},
                        {"2nd Polygon", 31, "Delete"},
                        {"", -1, "Add"}};
    // Four ids and the add row.
    ASSERT_EQ(list.GetItemCount(), 5);
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(Text(list, row, 0), rows[row].name) << row;
        EXPECT_EQ(list.GetItemData(row), rows[row].id) << row;
        EXPECT_EQ(Text(list, row, 2), rows[row].edit) << row;
        EXPECT_TRUE(list.GetItemProperty(row, 2, XLC_HYPERLINK)) << row;
        // Only the add row offers a choice; the others just carry their delete link.
        EXPECT_EQ(list.GetItemProperty(row, 1, XLC_COMBO), row == 4) << row;
    }
    EXPECT_EQ(Text(list, 4, 1), "(Choose...)");
    // The add row offers "(Choose...)" and the 43 parameter names in id order.
    const std::vector<std::string> choices = ComboTexts(list, 4);
    // The prompt takes position 0, so the 43 names fill positions 1 to 43.
    ASSERT_EQ(choices.size(), 44u);
    EXPECT_EQ(choices[0], "(Choose...)");
    EXPECT_EQ(choices[1], "Calculation");
    EXPECT_EQ(choices[4], "Definition");
    EXPECT_EQ(choices[43], "Polygon mode");

    // "Add" with nothing chosen, or with an id the definition has, does nothing.
    ClickCell(list, 4, 2);
    platform::ui::PumpPending();
    // Id 10 is in the definition already. Neither this "Add" nor the one before may add a row or
    // set the changed flag.
    ASSERT_TRUE(Choose(list, 4, 10));
    ClickCell(list, 4, 2);
    platform::ui::PumpPending();
    EXPECT_EQ(list.GetItemCount(), 5);
    EXPECT_EQ(definition.ParamIds, (std::set<int>{0, 1, 10, 31}));
    EXPECT_FALSE(m_dialog.Changed());

    // A new id: the row becomes an ordinary one and a new add row follows.
    ASSERT_TRUE(Choose(list, 4, 7));
    ClickCell(list, 4, 2);
    platform::ui::PumpPending();
    EXPECT_TRUE(m_dialog.Changed());
    EXPECT_EQ(definition.ParamIds, (std::set<int>{0, 1, 7, 10, 31}));
    ASSERT_EQ(list.GetItemCount(), 6);
    // The set sorts 7 between 1 and 10, but the row stays where the add row was: rows 0 to 3 hold
    // 0, 1, 10 and 31, row 4 holds 7, and row 5 is the new add row.
    EXPECT_EQ(Text(list, 4, 0), "Source instrument");
    EXPECT_EQ(list.GetItemData(4), 7);
    EXPECT_EQ(Text(list, 4, 1), "");
    EXPECT_FALSE(list.GetItemProperty(4, 1, XLC_COMBO));
    EXPECT_EQ(Text(list, 4, 2), "Delete");
    EXPECT_EQ(list.GetItemData(5), -1);
    EXPECT_TRUE(list.GetItemProperty(5, 1, XLC_COMBO));
    // The prompt is only the cell's text here; nothing is selected in the new row yet.
    EXPECT_EQ(list.GetComboCurSel(5, 1), -1);
    EXPECT_EQ(Text(list, 5, 1), "(Choose...)");
    EXPECT_EQ(Text(list, 5, 2), "Add");

    // "Delete" takes the id out and the row away.
    ClickCell(list, RowOf(list, 1), 2);
    platform::ui::PumpPending();
    EXPECT_EQ(definition.ParamIds, (std::set<int>{0, 7, 10, 31}));
    EXPECT_EQ(RowOf(list, 1), -1);
    EXPECT_EQ(list.GetItemCount(), 5);
    EXPECT_TRUE(platform::ui::RenderToPng(m_dialog, Picture(L"kestrim-subparams-definition.png").c_str()));
}

// SetEditable is not called, so this also checks that a dialog is read-only by default. The link
// column and the add row are missing, which leaves two columns and four rows.
TEST_F(EditSubparamsTest, AReadOnlyDefinitionHasTwoColumnsAndNoLinks) {
    CInstrCalcParamDef definition = *Tables().FindInstrDef(2001);
    m_dialog.SetDefinition(&definition);
    Show(m_dialog);
    CXListCtrl& list = m_dialog.List();
    EXPECT_EQ(list.GetColumnCount(), 2);
    ASSERT_EQ(list.GetItemCount(), 4);
    for (int row = 0; row < 4; ++row)
        EXPECT_FALSE(list.GetItemProperty(row, 1, XLC_COMBO | XLC_EDIT | XLC_HYPERLINK)) << row;
    // A click on the value column is what opens an editor in an editable list; here it must open
    // neither kind.
    ClickCell(list, 0, 1);
    EXPECT_EQ(list.InPlaceCombo(), nullptr);
    EXPECT_EQ(list.InPlaceEdit(), nullptr);
    EXPECT_FALSE(m_dialog.Changed());
}

// Every row of entry 77: its cell text and the choice list its id uses.
TEST_F(EditSubparamsTest, EveryIdOfAnEntryHasItsChoiceList) {
    ShowEntry(true);
    CXListCtrl& list = m_dialog.List();
    EXPECT_EQ(Narrow(facettatest::ControlText(m_dialog, Dlg::IdHeader)),
              "General calculation parameters for RMS Level:");
    EXPECT_EQ(Text(list, 0, 0), "Name");
    EXPECT_EQ(Text(list, 0, 1), "Level");
    EXPECT_TRUE(list.GetItemProperty(0, 1, XLC_EDIT));
    // Both start at 1 because black is 0: a call that left the text colour unset could not pass as
    // black.
    COLORREF text = 1, back = 1;
    ASSERT_TRUE(list.GetItemColors(0, 1, text, back));
    EXPECT_EQ(text, RGB(0, 0, 0));
    EXPECT_EQ(back, RGB(220, 220, 255));

    // The expected names come from sqlite3 and not from the document, so a mistake in the dialog's
    // own reading cannot hide in both sides of the comparison.
    const std::vector<std::string> instruments = Names("SELECT Name FROM Instrument ORDER BY InstrumentId");
    const std::vector<std::string> locations = Names("SELECT Name FROM Location ORDER BY LocationId");
    // The id/name service names an unnamed row by its id.
    const std::vector<std::string> triggers =
        Names("SELECT CASE WHEN Name = '' THEN '(Id ' || Id || ')' ELSE Name END FROM Trigger ORDER BY Id");
    // Checks that the fixture has a named and an unnamed trigger; the unnamed one with id 4 must
    // appear as "(Id 4)".
    ASSERT_EQ(triggers, (std::vector<std::string>{"Trigger 3", "(Id 4)"}));
    const std::vector<std::string> of2001 =
        Names("SELECT Name FROM InstrumentParam WHERE InstrumentId = 2001 ORDER BY Id");
    // Only polygons of instrument 1003 with usage 0 are expected. That is the one row kWiden adds,
    // "Par 1003".
    const std::vector<std::string> polygons =
        Names("SELECT p.Name FROM IpPolygon p JOIN IpPolygonProperty q ON q.Id = p.Id "
              "WHERE q.Usage = 0 AND p.InstrumentId = 1003 ORDER BY p.Id");
    ASSERT_EQ(polygons, (std::vector<std::string>{"Par 1003"}));
    ASSERT_GE(of2001.size(), 2u);
    // In this list and the four after it, the position of a text is the stored value. A stored 1
    // shows "Minimum" here, a stored 6 shows "Maximum" in the interpretation list, and a stored 4
    // shows "Rel.Magn." in the modus list.
    const std::vector<std::string> calcMode{"not defined",        "Minimum", "Maximum", "Average",
                                            "Log. average / RMS", "Sum",     "Log. sum"};
    const std::vector<std::string> interpretation{
        "not defined", "(1)", "Points maximum", "(3)", "(4)", "(5)", "Maximum", "(7)", "Sum"};
    const std::vector<std::string> area{"not defined", "Minimum", "Maximum", "Sum above", "Sum below"};
    const std::vector<std::string> modus{"invalid", "Addition", "Subtraction", "Multiplication", "Rel.Magn."};
    const std::vector<std::string> special{"Standard", "Median", "Quantile 95%", "Quantile 90%"};
    // The second column shows the text for a value and the third the value as stored. Id 10 stores
    // 11, which is not among the polygons offered, so its text is "-?-". Id 31 has no stored value
    // and reads "(not set)".
    struct Case {
        int id;
        const char* shown;
        const char* stored;
        const std::vector<std::string>* choices;  // null: free text
    } cases[] = {
        {0, "Minimum", "1", &calcMode},      {10, "-?-", "11", &polygons},
        {7, "Order", "2001", &instruments},  {8, "First", "78", &of2001},
        {1, "Trigger 3", "3", &triggers},    {2, "Maximum", "6", &interpretation},
        {4, "Rear", "2", &locations},        {9, "Sum above", "3", &area},
        {27, "Rel.Magn.", "4", &modus},      {28, "Order", "2001", &instruments},
        {29, "Second", "79", &of2001},       {30, "Front", "1", &locations},
        {33, "Quantile 95%", "2", &special}, {3, "free text", "free text", nullptr},
        {31, "(not set)", "", &polygons},
    };
    ASSERT_EQ(list.GetItemCount(), 17) << "the name, 15 defined values, one outside the definition";
    // Row 0 is the name, so the parameters start at 1. The first 14 cases fill rows 1 to 14 in
    // stored order, row 15 is id 5, which is checked after the loop, and row 16 is id 31.
    int row = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        if (c.id == 31)
            row = 16;  // added after the stored values
        ASSERT_EQ(list.GetItemData(row), c.id);
        EXPECT_EQ(Text(list, row, 1), c.shown);
        EXPECT_EQ(Text(list, row, 2), c.stored);
        // Each value cell has exactly one editor, a combo where there is a choice list and a text
        // field where there is none.
        EXPECT_EQ(list.GetItemProperty(row, 1, XLC_COMBO), c.choices != nullptr);
        EXPECT_EQ(list.GetItemProperty(row, 1, XLC_EDIT), c.choices == nullptr);
        if (c.choices) {
            EXPECT_EQ(ComboTexts(list, row), *c.choices);
        }
        ++row;
        if (c.id == 3)
            ++row;  // the value outside the definition
    }
    // The value outside the definition: "currently not used" in red, not editable; its display
    // text beside it.
    ASSERT_EQ(list.GetItemData(15), 5);
    EXPECT_EQ(Text(list, 15, 0), "x start");
    EXPECT_EQ(Text(list, 15, 1), "currently not used");
    EXPECT_EQ(Text(list, 15, 2), "not in the definition");
    ASSERT_TRUE(list.GetItemColors(15, 1, text, back));
    EXPECT_EQ(back, RGB(255, 100, 100));
    // A click must open no editor here, although the dialog as a whole is editable.
    ClickCell(list, 15, 1);
    EXPECT_EQ(list.InPlaceCombo(), nullptr);
    EXPECT_EQ(list.InPlaceEdit(), nullptr);
    // The missing value was added to the copy with an empty text, the stored entry is untouched.
    ASSERT_NE(m_entryCopy.FindValue(31), nullptr);
    EXPECT_EQ(Tables().FindGeneralEntry(77, -1)->FindValue(31), nullptr);
    // Filling in the missing value while showing the entry does not count as an edit by the user.
    EXPECT_FALSE(m_dialog.Changed());
    EXPECT_TRUE(platform::ui::RenderToPng(m_dialog, Picture(L"kestrim-subparams-entry.png").c_str()));
}

// Another source instrument resets its parameter to -1 and offers that instrument's parameters.
TEST_F(EditSubparamsTest, ASourceInstrumentResetsItsParameter) {
    // Each pair names a source instrument's id and the id of the parameter chosen from that
    // instrument. Changing 7 must reset 8, and changing 28 must reset 29.
    struct Case {
        int instrument;
        int parameter;
    } cases[] = {{7, 8}, {28, 29}};
    ShowEntry(true);
    CXListCtrl& list = m_dialog.List();
    const std::vector<std::string> of1003 =
        Names("SELECT Name FROM InstrumentParam WHERE InstrumentId = 1003 ORDER BY Id");
    ASSERT_EQ(of1003, (std::vector<std::string>{"Level"}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.instrument);
        // 1003 is a different instrument from the stored 2001, so the old parameter, 78 or 79, no
        // longer belongs to it.
        ASSERT_TRUE(Choose(list, RowOf(list, c.instrument), 1003));
        EXPECT_TRUE(m_dialog.Changed());
        EXPECT_EQ(Narrow(m_entryCopy.FindValue(c.instrument)->Text), "1003");
        EXPECT_EQ(Narrow(m_entryCopy.FindValue(c.parameter)->Text), "-1");
        const int row = RowOf(list, c.parameter);
        EXPECT_EQ(Text(list, RowOf(list, c.instrument), 1), "RMS");
        EXPECT_EQ(Text(list, RowOf(list, c.instrument), 2), "1003");
        EXPECT_EQ(Text(list, row, 2), "-1");
        // The choice list is that of the new instrument, which has a single parameter.
        EXPECT_EQ(ComboTexts(list, row), of1003);
    }
    // A choice for the parameter now stores that parameter's id.
    ASSERT_TRUE(Choose(list, RowOf(list, 8), 77));
    EXPECT_EQ(Narrow(m_entryCopy.FindValue(8)->Text), "77");
    EXPECT_EQ(Text(list, RowOf(list, 8), 1), "Level");
}

// Free text and the name are taken as typed; Cancel then reports no change.
TEST_F(EditSubparamsTest, EditsAreTakenAndCancelReportsNoChange) {
    ShowEntry(true);
    CXListCtrl& list = m_dialog.List();
    // The row is fixed once, as editing text neither adds nor removes rows.
    const int free = RowOf(list, 3);
    ASSERT_TRUE(facettatest::EditListCell(list, free, 1, L"abc", VK_RETURN));
    platform::ui::PumpPending();
    EXPECT_EQ(Narrow(m_entryCopy.FindValue(3)->Text), "abc");
    EXPECT_EQ(Text(list, free, 2), "abc");
    EXPECT_TRUE(m_dialog.Changed());
    // Values and the name have separate flags: a changed value must not report a new name.
    EXPECT_FALSE(m_dialog.NameChanged());
    ASSERT_TRUE(facettatest::EditListCell(list, 0, 1, L"Level 'two'", VK_RETURN));
    platform::ui::PumpPending();
    EXPECT_TRUE(m_dialog.NameChanged());
    EXPECT_EQ(Narrow(m_dialog.EntryName()), "Level 'two'");
    // Cancel clears both flags. A caller therefore learns from the flags, not from the contents of
    // the copy, that nothing is to be taken over.
    ASSERT_TRUE(facettatest::ClickControl(m_dialog, IDCANCEL));
    EXPECT_FALSE(m_dialog.Changed());
    EXPECT_FALSE(m_dialog.NameChanged());
}

// The tables open the dialog modally; what it ends with decides what is written (sqlite3).
TEST_F(EditSubparamsTest, TheTablesWriteWhatTheDialogEndsWithOk) {
    // This is the tables' own entry and not a copy, so the last check can see whether an accepted
    // edit reaches it.
    CIpParamEntry& entry = *Tables().FindGeneralEntry(77, -1);
    // The whole table is kept, not just entry 77, so a change to another entry's rows would show
    // as well.
    const std::vector<std::string> before = Rows(m_database, "SELECT * FROM IpCalcParameter ORDER BY rowid");
    // Cancel after edits: nothing written.
    const size_t cancelled = Modal([&] { EXPECT_FALSE(Tables().EditGeneralEntry(entry)); },
                                   {[&] {
                                        Dlg* dialog = Shown();
                                        ASSERT_NE(dialog, nullptr);
                                        ASSERT_TRUE(Choose(dialog->List(), RowOf(dialog->List(), 4), 1));
                                        EXPECT_TRUE(dialog->Changed());
                                    },
                                    [&] { Close(IDCANCEL); }});
    // Both steps ran, so the unchanged table really follows an edit and a Cancel.
    EXPECT_EQ(cancelled, 2u);
    EXPECT_EQ(Rows(m_database, "SELECT * FROM IpCalcParameter ORDER BY rowid"), before);
    // A cancelled edit must not even open the working copy.
    EXPECT_FALSE(m_document.WorkingCopyOpen());

    // OK after a choice, free text and a new name: the defined values and the name are written.
    const size_t accepted = Modal(
        [&] { EXPECT_TRUE(Tables().EditGeneralEntry(entry)); },
        {[&] {
             Dlg* dialog = Shown();
             ASSERT_NE(dialog, nullptr);
             CXListCtrl& list = dialog->List();
             ASSERT_TRUE(Choose(list, RowOf(list, 4), 1));
             // The quote would end a text literal in SQL, so the value has to be read back exactly
             // as typed, with the table still there.
             ASSERT_TRUE(facettatest::EditListCell(list, RowOf(list, 3), 1, L"O'Neil'); DROP TABLE x; --", VK_RETURN));
             ASSERT_TRUE(facettatest::EditListCell(list, 0, 1, L"Level 'new'", VK_RETURN));
             platform::ui::PumpPending();
         },
         [&] { Close(IDOK); }});
    EXPECT_EQ(accepted, 2u);
    // Id 4 goes from 2 to 1. Id 5 lies outside the definition and is no longer written, while id
    // 31, which had no row before, is written last with an empty text.
    EXPECT_EQ(Rows(m_database, "SELECT CalcParamId, Val FROM IpCalcParameter WHERE IpParamId = 77 ORDER BY rowid"),
              (std::vector<std::string>{"0|1", "10|11", "7|2001", "8|78", "1|3", "2|6", "4|1", "9|3", "27|4", "28|2001",
                                        "29|79", "30|1", "33|2", "3|O'Neil'); DROP TABLE x; --", "31|"}));
    EXPECT_EQ(One(m_database, "SELECT Name FROM InstrumentParam WHERE Id = 77"), "Level 'new'");
    // After OK the entry held in memory agrees with the database.
    EXPECT_EQ(Narrow(entry.FindValue(4)->Text), "1");
}

// A definition through the tables: the ids the dialog ends with, in order (sqlite3).
TEST_F(EditSubparamsTest, TheTablesWriteTheDefinitionTheDialogEndsWith) {
    CInstrCalcParamDef& definition = *Tables().FindInstrDef(2001);
    const size_t steps = Modal([&] { EXPECT_TRUE(Tables().EditInstrumentCalcParams(definition, true)); },
                               {[&] {
                                    Dlg* dialog = Shown();
                                    ASSERT_NE(dialog, nullptr);
                                    CXListCtrl& list = dialog->List();
                                    // The add row is always the last one in an editable
                                    // definition, so its position follows from the item count.
                                    ASSERT_TRUE(Choose(list, list.GetItemCount() - 1, 42));
                                    ClickCell(list, list.GetItemCount() - 1, 2);
                                    platform::ui::PumpPending();
                                    // Deleting comes after adding, so the row of id 1 is looked up
                                    // in the list as it stands now.
                                    ClickCell(list, RowOf(list, 1), 2);
                                    platform::ui::PumpPending();
                                },
                                [&] { Close(IDOK); }});
    EXPECT_EQ(steps, 2u);
    EXPECT_EQ(definition.ParamIds, (std::set<int>{0, 10, 31, 42}));
    // The rows are numbered anew from 1 without a gap: with 1 removed and 42 added, ids 0, 10, 31
    // and 42 get the numbers 1 to 4.
    EXPECT_EQ(Rows(m_database, "SELECT Nr, CalcParamId FROM InstrCalcParameter WHERE InstrumentId = 2001 ORDER BY Nr"),
              (std::vector<std::string>{"1|0", "2|10", "3|31", "4|42"}));
}

// A duplicate: the name row starts with the given name, which the new parameter gets.
TEST_F(EditSubparamsTest, ADuplicateShowsAndTakesTheGivenName) {
    // Entry 17 is the one duplicated; the checks below expect the new parameter under id 20.
    CIpParamEntry& entry = *Tables().FindGeneralEntry(17, -1);
    CString shownName;
    const size_t steps =
        Modal([&] { EXPECT_TRUE(Tables().DuplicateEntry(entry)); }, {[&] {
                                                                         Dlg* dialog = Shown();
                                                                         ASSERT_NE(dialog, nullptr);
                                                                         CXListCtrl& list = dialog->List();
                                                                         shownName = list.GetItemText(0, 1);
                                                                         // This is parameter id 0, not row 0, which holds the
                                                                         // name. The chosen 3 must end up with the duplicate.
                                                                         ASSERT_TRUE(Choose(list, RowOf(list, 0), 3));
                                                                     },
                                                                     [&] { Close(IDOK); }});
    EXPECT_EQ(steps, 2u);
    EXPECT_EQ(Narrow(shownName), "Base (2)");
    // The duplicate takes the name shown in the dialog and belongs to instrument 2001.
    EXPECT_EQ(One(m_database, "SELECT Name || '|' || InstrumentId FROM InstrumentParam WHERE Id = 20"),
              "Base (2)|2001");
    EXPECT_EQ(One(m_database, "SELECT Val FROM IpCalcParameter WHERE IpParamId = 20 AND CalcParamId = 0"), "3");
}

TEST_F(EditSubparamsTest, GermanTexts) {
    // The language has to change before the dialog is shown, since its texts are set by then.
    // TearDown restores the earlier one.
    SetThreadUILanguage(0x0407);
    ShowEntry(false);
    CString caption;
    m_dialog.GetWindowText(caption);
    EXPECT_EQ(Narrow(caption), "Berechnungsparameter");
    // The two escaped bytes are the UTF-8 form of the umlaut; the r after them is no hexadecimal
    // digit, so it ends the escape.
    EXPECT_EQ(Narrow(facettatest::ControlText(m_dialog, Dlg::IdHeader)),
              "Allgemeine Berechnungsparameter f\xc3\xbcr RMS Level:");
    CXListCtrl& list = m_dialog.List();
    // Shown read-only, an entry loses its third column as a definition does.
    EXPECT_EQ(list.GetColumnCount(), 2);
    EXPECT_EQ(Heading(list, 0), "Name");
    EXPECT_EQ(Heading(list, 1), "Wert");
    // Id 5 is the value outside the definition, so its cell shows the notice and not its stored
    // text.
    EXPECT_EQ(Text(list, RowOf(list, 5), 1), "derzeit unbenutzt");
}

// Grown by 200 x 80 pixels: the header widens, the list grows both ways, the buttons follow their
// corners.
TEST_F(EditSubparamsTest, ControlsFollowTheirAnchors) {
    ShowEntry(true);
    // Positions are taken relative to the dialog's client area, so only movement inside the dialog
    // counts.
    const auto place = [&](UINT id) {
        CRect rect;
        m_dialog.GetDlgItem(id)->GetWindowRect(&rect);
        m_dialog.ScreenToClient(&rect);
        return rect;
    };
    std::map<UINT, CRect> before;
    for (UINT id : {UINT(Dlg::IdHeader), UINT(Dlg::IdList), UINT(IDOK), UINT(IDCANCEL)})
        before[id] = place(id);
    // The size includes the border and caption, which stay the same, so the client area grows by
    // the same 200 x 80.
    CRect window;
    m_dialog.GetWindowRect(&window);
    // The zero position is ignored because of SWP_NOMOVE; only the size changes.
    m_dialog.SetWindowPos(nullptr, 0, 0, window.Width() + 200, window.Height() + 80, SWP_NOMOVE | SWP_NOZORDER);
    platform::ui::PumpPending();
    // The rectangles hold how far each edge moves, not positions. The list keeps its left and top
    // edges while its right moves by 200 and its bottom by 80; OK moves as a whole both ways,
    // Cancel only down.
    const std::map<UINT, CRect> moves = {{Dlg::IdHeader, CRect(0, 0, 200, 0)},
                                         {Dlg::IdList, CRect(0, 0, 200, 80)},
                                         {IDOK, CRect(200, 80, 200, 80)},
                                         {IDCANCEL, CRect(0, 80, 0, 80)}};
    for (const auto& [id, move] : moves) {
        const CRect now = place(id);
        // One pixel of rounding is allowed on each edge.
        EXPECT_NEAR(now.left - before[id].left, move.left, 1) << id;
        EXPECT_NEAR(now.top - before[id].top, move.top, 1) << id;
        EXPECT_NEAR(now.right - before[id].right, move.right, 1) << id;
        EXPECT_NEAR(now.bottom - before[id].bottom, move.bottom, 1) << id;
    }
    EXPECT_TRUE(platform::ui::RenderToPng(m_dialog, Picture(L"kestrim-subparams-grown.png").c_str()));
}

}  // namespace
}  // namespace kestrimtest
