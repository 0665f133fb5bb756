// The table window module over the report fixture: its rows against the model's golden file
// (tests/model/table_model.py), its HTML export read back by Python's html.parser through the
// same model, the settings with their bad values, the dialog's rules and the commands.
#include "ReportWindowTestSupport.h"

#include "evaluation/TableWindowModule.h"

#include "platform/core/MessageBox.h"
#include "platform/testing/Processes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

namespace verdantest {

namespace {

// Replaces the real window so that the module can run without a frame. Open sets a flag, and the
// Show and Copy calls only count. A test compares these counts before and after a command to see
// whether the module went to its window.
class TableWindowsStandIn : public verdan::TableWindows {
public:
    bool Open(CTableWindowModule&) override { return open = true; }
    bool IsOpen(CTableWindowModule const&) const override { return open; }
    void BringToFront(CTableWindowModule&) override {}
    // The module is told before the flag drops, so IsOpen still answers true while BeiFrameAbleben
    // runs.
    void Close(CTableWindowModule& module) override {
        module.BeiFrameAbleben();
        open = false;
    }
    void ShowColumns(CTableWindowModule&) override { ++columnsShown; }
    void ShowRows(CTableWindowModule&) override { ++rowsShown; }
    void CopyToClipboard(CTableWindowModule&) override { ++copied; }
    void ShowSettings(CTableWindowModule&) override { ++settingsShown; }
    void SavePosition(CTableWindowModule&) override {}
    void LoadPosition(CTableWindowModule&) override {}
    void SetCheck(CCmdUI*, bool) override {}
    bool NowExit() const override { return false; }
    void Forget(CTableWindowModule const&) override {}

    bool open = false;
    int columnsShown = 0, rowsShown = 0, copied = 0, settingsShown = 0;
};

// 3 | 0x800 is 0x803, or 2051. As a key part this is a step number of its own, so a value stored
// under it stays apart from those of step 3.
constexpr int kVirtual = 3 | 0x800;

// One filter setting, named like its section in the golden file. A current of -1 means no current
// step. part is the index of the one selection that gets replaced, and -1 leaves them all at {-1}.
struct TableCase {
    char const* name;
    int current = -1;
    int currentOnly = 1;
    int measured = 1;
    int part = -1;
    std::set<int> selection;
};

// The order matters: other tests take entry 0 (step 3 current) and entry 4 (no current step) by
// index. A new case also needs its section in the golden file, because the two counts are
// compared.
std::vector<TableCase> const& TableCases() {
    static std::vector<TableCase> const cases = {
        {"current3", 3, 1, 1, -1, {}},      {"virtual", kVirtual, 1, 1, -1, {}}, {"current3_all", 3, 1, 0, -1, {}},
        {"sets_all", -1, 0, 0, 5, {-1, 7}}, {"sets_7", -1, 0, 0, 5, {7}},        {"sets_empty", -1, 0, 0, 5, {}},
        {"hidden", -1, 0, 1, -1, {}},       {"steps_1_5", -1, 0, 1, 0, {1, 5}},  {"current3_steps_1", 3, 1, 1, 0, {1}},
    };
    return cases;
}

std::filesystem::path ModelScript() {
    return Fixture("report.lake").parent_path() / ".." / "tests" / "model" / "table_model.py";
}

// Splits the file into one text per case. The marker "== case " has eight characters, so the name
// starts at index 8. Every other line is kept with its line end, ready to compare with RowLines.
std::map<std::string, std::string> GoldenTableCases() {
    std::ifstream in(Fixture("table_golden.txt"), std::ios::binary);
    std::map<std::string, std::string> cases;
    std::string line;
    std::string name;
    while (std::getline(in, line)) {
        // At "== end" the empty append still creates the map entry, so a case without rows is
        // present with an empty text and the count of cases holds.
        if (line.rfind("== case ", 0) == 0)
            name = line.substr(8);
        else if (line != "== end")
            cases[name] += line + "\n";
        else
            cases[name] += "";
    }
    return cases;
}

// Writes the rows in the golden file's form, compared character by character: six key parts with
// spaces between them, then image and background, then each cell as text~background. A row for the
// first stored value begins "3 1001 1 1 150 7|".
std::string RowLines(CTableWindowModule const& table) {
    std::ostringstream out;
    for (verdan::TableRow const& row : table.Rows()) {
        for (int i = 0; i < 6; ++i)
            out << row.key.part[i] << (i < 5 ? " " : "");
        out << "|" << row.image << "|" << row.background;
        for (verdan::TableCell const& cell : row.cells)
            out << "|" << CStringA(cell.text).GetString() << "~" << cell.background;
        out << "\n";
    }
    return out.str();
}

}  // namespace

class TableWindowTest : public ReportFixture {
protected:
    // The windows object is registered before the module is created, and the stores are attached
    // last. The message hook answers IDOK at once and keeps the text, so no test waits for a user
    // and each can count the boxes.
    void SetUp() override {
        ReportFixture::SetUp();
        verdan::RegisterTableWindows(&m_windows);
        m_table.SetUserIfName(L"Values");
        m_table.Create(L"Table", nullptr);
        m_table.SetStores(&m_values, &m_shop);
        m_messages = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT) {
            m_boxes.push_back(text);
            return IDOK;
        });
    }
    // The hook captures this and the windows object is a member, so both registrations must go
    // before the fixture is destroyed. Otherwise later calls would reach a dead object.
    void TearDown() override {
        platform::SetMessageBoxHook(m_messages);
        verdan::RegisterTableWindows(nullptr);
        ReportFixture::TearDown();
    }
    // The model's value store and error entries.
    void FillStores() {
        // The parameters come in another order than the constructor's: here the limit stands
        // before the position. In the first call below, 0.5 is the limit and 1200 the position.
        auto single = [this](QClavis const& key, float value, float limit, float position, float mean) {
            m_values.SingleValueMap()[key] = QEvStoreSValue(value, position, QVInstrumentParam::evalUpper, limit, mean);
        };
        // Step 3 gets three single values; steps 1, 4, 5 and kVirtual get one each. A filter that
        // lets a wrong step through therefore shows up as an extra row.
        single(QClavis(3, 1001, 1, 1, 150, 7), 0.01234f, 0.5f, 1200, 0.25f);
        single(QClavis(3, 1001, 1, 1, 151, 7), 3.2f, 12.5f, 1300, 2);
        // The value 12.5 lies above its upper limit of 3, unlike the other single values, which
        // stay below theirs.
        single(QClavis(3, 1002, 1, 1, 160, 7), 12.5f, 3, 0, 1);
        single(QClavis(1, 1001, 1, 1, 150, 7), 7.75f, 10, 100, 5);
        single(QClavis(4, 1001, 1, 1, 150, 7), 1.0f, 2, 0, 0.5f);
        single(QClavis(5, 1001, 1, 1, 150, 7), 2.0f, 4, 0, 1);
        single(QClavis(kVirtual, 1001, 1, 1, 150, 7), 0.5f, 0.75f, 50, 0.25f);
        // One track with 17 points at positions 0 to 1600. The test of the empty track looks for
        // its length as "[17]".
        for (int i = 0; i < 17; ++i)
            m_values.TrackScalarStore().InsertValue(QClavis(3, 2001, 1, 1, 152, 7), 100 * i, 1.0f, CMeasuringUnit(), 22,
                                                    SignalBase::measuring_expire_t(1), 1);
        m_values.SigCurveLimitMap()[QClavis(3, 2500, 2, 2, 180, 8)] =
            QEvSigLimitCurve(MakeCurve({1, 2, 3}), MakeCurve({2, 3, 4}));
        // Both error entries use keys that also have a single value, one in step 3 and one in step
        // 1.
        m_shop.AddErrorEntry(QClavis(3, 1001, 1, 1, 150, 7), 12, 0.01234f, 0.005f, 0, 0);
        m_shop.AddErrorEntry(QClavis(1, 1001, 1, 1, 150, 7), 12, 7.75f, 5, 0, 0);
    }
    // Sets the filter and rebuilds the table. Columns and rows are built by direct calls, because
    // a refresh alone does not fill the rows while the window is closed.
    void Apply(TableCase const& c) {
        // Every selection goes back to {-1} first, so that a case does not inherit the choice of
        // the one before it.
        for (std::set<int>& selection : m_table.Selections())
            selection = {-1};
        if (c.part >= 0)
            m_table.Selections()[static_cast<size_t>(c.part)] = c.selection;
        m_table.Settings().currentStepOnly = c.currentOnly;
        m_table.Settings().onlyMeasured = c.measured;
        // The step travels as unsigned long, so -1 is cast here and has to arrive in the module as
        // -1 again.
        m_table.OnRefreshReport(static_cast<unsigned long>(c.current), nullptr, nullptr, nullptr);
        m_table.SpaltenAnlegen();
        m_table.TabelleFuellen();
    }

    CTableWindowModule m_table;
    TableWindowsStandIn m_windows;
    platform::MessageBoxHook m_messages;
    std::vector<CString> m_boxes;
};

TEST_F(TableWindowTest, RowsMatchTheModelForEveryFilter) {
    FillStores();
    std::map<std::string, std::string> const golden = GoldenTableCases();
    // Equal counts here and a section for each name in the loop together show that neither side
    // has a case the other lacks.
    ASSERT_EQ(golden.size(), TableCases().size());
    for (TableCase const& c : TableCases()) {
        SCOPED_TRACE(c.name);
        Apply(c);
        // Asserted before at(), which would throw for a missing name.
        ASSERT_EQ(golden.count(c.name), 1u);
        EXPECT_EQ(RowLines(m_table), golden.at(c.name));
    }
}

// Entry 0 has step 3 as its current step, which the fixture names Coast. Entry 4 has no current
// step, so its text is empty.
TEST_F(TableWindowTest, TheInfoTextNamesTheCurrentStep) {
    FillStores();
    Apply(TableCases()[0]);
    EXPECT_EQ(m_table.InfoText(), Clavis::ModeName() + L": Coast");
    Apply(TableCases()[4]);
    EXPECT_TRUE(m_table.InfoText().IsEmpty());
}

TEST_F(TableWindowTest, TheExportReadByHtmlParserGivesTheModelsRows) {
    FillStores();
    TempFolder folder;
    for (char const* name : {"current3", "virtual", "hidden", "sets_7", "current3_steps_1"}) {
        SCOPED_TRACE(name);
        for (TableCase const& c : TableCases())
            if (std::string(c.name) == name)
                Apply(c);
        std::filesystem::path const file = folder / (std::string(name) + ".htm");
        // The export must have succeeded before the script runs, as the script reads this very
        // file. The script compares it with the case of the same name and reports a match by exit
        // status 0.
        ASSERT_TRUE(m_table.ExportTo(CString(file.wstring().c_str())));
        std::string output;
        int const status =
            platform::testing::RunCommand("/usr/bin/python3 " + platform::testing::ShellQuoted(ModelScript().string()) +
                                              " --export " + platform::testing::ShellQuoted(file.string()) + " " + name,
                                          output);
        EXPECT_EQ(status, 0) << output;
    }
    // A successful export also remembers the folder it wrote to.
    EXPECT_EQ(std::wstring(m_table.Settings().exportFolder), folder.Path().wstring());
    EXPECT_TRUE(m_boxes.empty());
}

// "plain" is a file, so a path that uses it as a folder cannot be opened. The box has to name the
// target, and the remembered folder changes only on success.
TEST_F(TableWindowTest, AnExportThatCannotBeWrittenShowsAnErrorBoxAndKeepsTheFolder) {
    TempFolder folder;
    WriteBytes(folder / "plain", "x");
    CString const before = m_table.Settings().exportFolder;
    EXPECT_FALSE(m_table.ExportTo(CString((folder / "plain" / "out.htm").wstring().c_str())));
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_NE(m_boxes[0].Find(L"out.htm"), -1);
    EXPECT_EQ(m_table.Settings().exportFolder, before);
}

TEST_F(TableWindowTest, TheExportAsksForItsFileInTheExportFolder) {
    TempFolder folder;
    // The slash in the serial number would split the suggested name into a folder and a file, so
    // the name must come out without it.
    McSetSerial(L"SN/0815");
    ASSERT_TRUE(m_table.SetExportFolder(CString(folder.Path().wstring().c_str())));
    platform::SaveFileRequest asked;
    // Plays the user who accepts the dialog with another name. The lambda refers to local
    // variables, so the earlier hook is put back before they go out of scope.
    auto const previous = platform::SetSaveFileHook([&](platform::SaveFileRequest const& request, CString& path) {
        asked = request;
        path = CString((folder / "sub.htm").wstring().c_str());
        return true;
    });
    EXPECT_TRUE(m_table.ExportAusfuehren());
    platform::SetSaveFileHook(previous);
    EXPECT_EQ(asked.initialFolder, CString(folder.Path().wstring().c_str()));
    EXPECT_EQ(asked.defaultExtension, CString(L".htm"));
    EXPECT_EQ(asked.title, CString(L"Export table as..."));
    EXPECT_EQ(asked.fileName.Find(L'/'), -1);
    // The suggestion starts with the name given in SetUp, followed by the serial number.
    EXPECT_EQ(asked.fileName.Find(L"Values SN"), 0);
    EXPECT_TRUE(std::filesystem::exists(folder / "sub.htm"));
}

TEST_F(TableWindowTest, SettingsAreReadWithTheirDefaultsAndBadValuesRefused) {
    m_table.EinstellungenLesen(L"Table", lookup::read);
    EXPECT_EQ(m_table.Settings().columns, (std::array<int, 10>{0, 1, 1, 1, 0, 1, 1, 0, 0, 1}));
    EXPECT_EQ(m_table.Settings().currentStepOnly, 1);
    EXPECT_EQ(m_table.Selections()[0], std::set<int>{-1});
    // Two bad values at once: a folder of 300 characters, and the first five columns all switched
    // off, which would leave no key column.
    std::wstring const longFolder(300, L'f');
    CSeaBase::ApplicationSea()->LookupSetString(L"Table-ExportOrdner", longFolder.c_str(), 0);
    for (unsigned i = 0; i < 5; ++i)
        CSeaBase::ApplicationSea()->LookupSetInt(L"Table-Spalten", 0, i);
    CString const before = m_table.Settings().exportFolder;
    OutputCapture output;
    m_table.EinstellungenLesen(L"Table", lookup::read);
    EXPECT_EQ(m_table.Settings().exportFolder, before);
    EXPECT_EQ(m_table.Settings().columns[verdan::table_column::kInstrument], 1);
    // One report for each bad value. The folder stays as it was, and the instrument column is on.
    EXPECT_EQ(output.reports().size(), 2u) << output.text();
    EXPECT_FALSE(m_table.SetExportFolder(CString(longFolder.c_str())));
}

// The key has 100 + 12 = 112 characters. If reading cut it short, the set written under the whole
// key would not be found.
TEST_F(TableWindowTest, ALongModuleNameKeepsItsWholeKeys) {
    std::wstring const name(100, L'T');
    // The dereferenced pointer gives a modifiable set that lives until the end of this statement.
    CSeaBase::ApplicationSea()->LookupIntSet(lookup::write, (name + L"-ModeAuswahl").c_str(),
                                             *std::make_unique<std::set<int>>(std::set<int>{2, 4}));
    m_table.EinstellungenLesen(CString(name.c_str()), lookup::read);
    EXPECT_EQ(m_table.Selections()[0], (std::set<int>{2, 4}));
}

TEST_F(TableWindowTest, TheDialogsRulesForTheInstrumentList) {
    verdan::TableSelections sets;
    for (auto& s : sets)
        s = {-1};
    sets[1] = {3, 5};
    sets[4] = {-1, 8};
    // Switching moves the -1 entry between sets 1 and 4 and leaves the chosen numbers alone: {3,
    // 5} becomes {-1, 3, 5} while {-1, 8} becomes {8}. Switching back restores the choice.
    verdan::TableSwitchInstrumentList(true, sets);
    EXPECT_EQ(sets[1], (std::set<int>{-1, 3, 5}));
    EXPECT_EQ(sets[4], (std::set<int>{8}));
    sets[1] = {-1, 3};
    verdan::TableSwitchInstrumentList(false, sets);
    EXPECT_EQ(sets[4], (std::set<int>{-1, 8}));
    EXPECT_EQ(sets[1], (std::set<int>{3}));
    verdan::TableSettings settings;
    settings.columns = {0, 0, 0, 0, 0, 1, 1, 0, 0, 1};
    // With the first five columns all off, column 1 is switched on and the others keep their
    // state.
    verdan::TableKeepAKeyColumn(settings);
    EXPECT_EQ(settings.columns, (std::array<int, 10>{0, 1, 0, 0, 0, 1, 1, 0, 0, 1}));
    CString folder;
    EXPECT_TRUE(verdan::TableFolderOf(L"C:\\Data\\x.htm", folder));
    EXPECT_EQ(folder, CString(L"C:\\Data"));
    // In a path with forward slashes a backslash is part of a name, so the cut comes at the last
    // slash. Without any separator the answer is false and the output keeps its text.
    EXPECT_TRUE(verdan::TableFolderOf(L"/tmp/a\\b/x.htm", folder));
    EXPECT_EQ(folder, CString(L"/tmp/a\\b"));
    folder = L"kept";
    EXPECT_FALSE(verdan::TableFolderOf(L"x.htm", folder));
    EXPECT_EQ(folder, CString(L"kept"));
}

TEST_F(TableWindowTest, TheCommandsFillAnOpenWindowOnly) {
    FillStores();
    CCommandDispatcher dispatcher;
    CModule root;
    root.ConnectCommandDispatcher(&dispatcher);
    root.Create(L"Root", nullptr);
    auto* table = new CTableWindowModule;
    table->Create(L"Table2", &root);
    root.AddModule(table);
    table->SetStores(&m_values, &m_shop);
    // A closed window still takes over the step but fills no rows. Opening it later fills them for
    // that step.
    dispatcher.ProcessCommand(mcRefreshReport, 3, nullptr, nullptr);
    EXPECT_EQ(table->CurrentStep(), 3);
    EXPECT_TRUE(table->Rows().empty());
    ASSERT_TRUE(table->TabellenfensterOeffnen());
    EXPECT_EQ(table->Rows().size(), 7u);
    int const shown = m_windows.rowsShown;
    // Losing the current step updates CurrentStep but leaves the shown rows alone. Only the next
    // candidate empties the table and shows it once more.
    dispatcher.ProcessCommand(mcRefreshReport, static_cast<unsigned long>(-1), nullptr, nullptr);
    EXPECT_EQ(m_windows.rowsShown, shown);
    EXPECT_EQ(table->CurrentStep(), -1);
    dispatcher.ProcessCommand(mcInsertCandidate, 0, nullptr, nullptr);
    EXPECT_EQ(m_windows.rowsShown, shown + 1);
    EXPECT_TRUE(table->Rows().empty());
    table->ProcessContextMenu(CTableWindowModule::menuCopy);
    EXPECT_EQ(m_windows.copied, 1);
    // The flag is dropped directly, without Close, so the module gets no notice and has to ask
    // IsOpen before it copies.
    m_windows.open = false;
    table->ProcessContextMenu(CTableWindowModule::menuCopy);
    EXPECT_EQ(m_windows.copied, 1);
}

// The numbers sit on both sides of the changes, such as 1001/1002, 1049/1050, 2499/2500 and
// 3499/3500. 1050 and 3501 lie outside the coloured ranges and share one colour.
TEST_F(TableWindowTest, InstrumentColoursByType) {
    std::pair<int, unsigned long> const cases[] = {
        {1001, 0xDCFFC8}, {1002, 0xFFD2D2}, {1049, 0xFFD2D2}, {1050, 0xFFC8FF}, {2001, 0xFFFFC8},
        {2499, 0xFFFFC8}, {2500, 0xC8FFDC}, {3499, 0xC8FFDC}, {3500, 0xC8FFFF}, {3501, 0xFFC8FF}};
    for (auto const& [instrument, colour] : cases)
        EXPECT_EQ(verdan::TableInstrumentColour(instrument), colour) << instrument;
}

TEST_F(TableWindowTest, ATrackWithoutPointsShowsTwoDashes) {
    FillStores();
    QClavis const track(3, 2001, 1, 1, 152, 7);
    // Rebuilds the table from the store on every call, so a change to the track's points shows in
    // the second result.
    auto cellsOf = [this, &track]() {
        Apply(TableCases().front());
        std::vector<CString> texts;
        for (verdan::TableRow const& row : m_table.Rows())
            if (row.key == track)
                for (verdan::TableCell const& cell : row.cells)
                    texts.push_back(cell.text);
        return texts;
    };
    std::vector<CString> const full = cellsOf();
    auto const counted = std::find(full.begin(), full.end(), CString(L"[17]"));
    ASSERT_NE(counted, full.end()) << "the track's row shows its length";
    auto& tracks = m_values.TrackScalarStore().ValueMap();
    ASSERT_EQ(tracks.size(), 1u);
    // Only the points go; the track itself stays in the store, which is why its row must stay too.
    tracks.begin()->second.Points().clear();
    std::vector<CString> const empty = cellsOf();
    ASSERT_EQ(empty.size(), full.size()) << "the row stays";
    // The cell that read "[17]" must now read "--", and every other cell must keep its text.
    for (size_t i = 0; i < full.size(); ++i)
        EXPECT_EQ(empty[i], i == static_cast<size_t>(counted - full.begin()) ? CString(L"--") : full[i])
            << i << ": " << CStringA(empty[i]).GetString();
}

}  // namespace verdantest
