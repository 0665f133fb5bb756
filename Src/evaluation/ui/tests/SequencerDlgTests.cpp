// The sequencer's settings sheet on the offscreen platform: its pages and pictures, the controls
// that reach the sequencer's settings on Apply, the moving-average rows, the error-code combo
// boxes and the pages that were never opened.

#include "ResultShopTestSupport.h"

#include "evaluation/QEvSequencer.h"
#include "evaluation/ui/SequencerDlg.h"

#include "FacettaTestSupport.h"

#include "dialog-toolkit/ui/FensterManager.h"

#include "module-framework/CommandNames.h"
#include "module-framework/ModuleMaker.h"

#include "dialog-toolkit/ui/Farbtabellen.h"

#include "platform/core/Resources.h"
#include "platform/ui/UiTesting.h"

#include <QImage>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using verdantest::ResultShopTest;

// The tests rely on three fields of each entry: the id, such as 21, the external code 121 that the
// check pages display, and the name. The combo boxes join id and name to "21: One".
std::string const kErrorCodes = "<TErrorCode>: {\n\t21 121 One 1 5 1\n\t22 122 Two 1 5 2\n\t23 123 Three 1 5 3\n}\n";
// The first number is the id that a machine stores as its learn procedure. The second comes back
// from NrToLearn: -1 for procedure 1 and 10 for procedure 2. There is no procedure 99, which a
// test below uses for an invalid one.
std::string const kProcedures = "<TLearnProcedures>: {\n\t1 -1 0 20 Endless\n\t2 10 0 5 Fast\n}\n";
// The quotes keep a name with a space together as one field. Only these two instruments get a name
// on the check pages.
std::string const kInstruments = "<TInstrument>: {\n\t1001 Level\n\t2001 \"Level track\"\n}\n";

// A sequencer "Sequencer" in a created tree, with the window library's sheet.
class SequencerDlgTest : public ResultShopTest {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        ResultShopTest::SetUp();
        // Window managers keep the preference sea of the last main frame: this test's seas.
        CFensterManager main(L"Main", CFensterManager::mainFrame);
    }
    // A test that did not call Build has no root and skips the shutdown. Otherwise the shutdown
    // command is sent while the tree is still connected to the dispatcher, and only then is the
    // tree destroyed.
    void TearDown() override {
        if (m_root) {
            m_dispatcher.ProcessCommand(mcSetSpecialMode, 3, nullptr, mcShutdown);
            m_root.reset();
        }
        platform::ui::PumpPending();
        ResultShopTest::TearDown();
    }

    // Brings up the module tree in the order the modules expect: load the sections, create,
    // announce creation, post-create, announce that too. The settings sheet exists only after the
    // post-create step. A test can pass fewer sections to leave a table empty.
    void Build(std::string const& sections = kErrorCodes + kProcedures + kInstruments) {
        Load(sections);
        m_root = std::make_unique<CModule>();
        // The tree gets the dispatcher's address before anything is created, so that the mode
        // commands sent below reach the modules.
        m_root->ConnectCommandDispatcher(&m_dispatcher);
        m_root->Create(L"Root", nullptr);
        m_sequencer = new CQEvSequencer;
        m_sequencer->SetUserIfName(L"Evaluation sequencer");
        m_sequencer->Create(L"Sequencer", m_root.get());
        m_root->AddModule(m_sequencer);
        m_dispatcher.ProcessCommand(mcSetSpecialMode, 1, nullptr, mcCreate);
        m_root->PostCreate();
        m_dispatcher.ProcessCommand(mcSetSpecialMode, 2, nullptr, mcPostCreate);
        // Set after creation, so that these values and not loaded ones are in force. Both maps mix
        // requested and unrequested entries, so a page that ticked everything or nothing would be
        // noticed.
        m_sequencer->m_requestedInstruments = {{1001, true}, {2001, false}};
        m_sequencer->m_requestedModes = {{1, 1}, {2, 0}, {3, 1}};
    }
    // A moving-average machine with its learn store, as the sequencer keeps them.
    void AddMachine(wchar_t const* name, int procedure) {
        CQEvSequencerHistory::SMAMachine machine;
        machine.name = name;
        machine.learnProcedure = procedure;
        // The store is made on the local machine first; the copy pushed into the list then shares
        // it. In the other order the listed machine would have no store.
        m_sequencer->History().CreateMachineStore(machine);
        m_sequencer->History().Machines().push_back(machine);
    }
    // Works only after Build, since the result of the cast is used without a check. It does not
    // need the window, so pages can be reloaded before the sheet is shown.
    CQEvSequencerDlg& Sheet() { return *dynamic_cast<CQEvSequencerDlg*>(m_sequencer->Settings()); }
    // Opens the sheet with the page shown.
    CQEvSequencerDlg& Open(int page = 0) {
        // The first pump lets the sheet finish its window, the second the page just activated. A
        // page gets its window when it is first shown, so a test must open a page before it
        // touches its controls.
        m_sequencer->OnPopupDialog();
        platform::ui::PumpPending();
        Sheet().SetActivePage(page);
        platform::ui::PumpPending();
        return Sheet();
    }
    // Sends what a press of the Apply button would send. The values are taken over within
    // SendMessage; the pump only clears what was posted meanwhile.
    void Apply() {
        Sheet().SendMessage(WM_COMMAND, MAKEWPARAM(ID_APPLY_NOW, BN_CLICKED), 0);
        platform::ui::PumpPending();
    }
    // The default of -99 is a value no test stores, so a missing entry cannot pass for a real 0 or
    // -1.
    int Params(int index) const { return CSeaBase::ApplicationSea()->LookupGetInt(L"Sequencer-Params", index, -99); }
    // Sends the page the notification a user's action would cause. Setters such as SetCurSel and
    // CheckDlgButton change a control silently, so the page reacts only if this follows. The
    // control must exist, as its handle is read.
    static void Command(CWnd& page, int id, int code) {
        page.SendMessage(WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(page.GetDlgItem(id)->m_hWnd));
    }
    // A pixel inside the entry field of the page's combo box, as the page is painted.
    static QColor FieldPixel(CWnd& page, int id, char const* picture) {
        // The control is repainted first, so that the picture does not show a state from before
        // the latest change.
        page.GetDlgItem(id)->Invalidate();
        platform::ui::PumpPending();
        facettatest::RenderPicture(page, picture);
        // The picture is read back from the file just written, so the name given must be the one
        // used for rendering.
        QImage const image(QString::fromStdString(facettatest::PictureFolder() + "/" + picture));
        CRect rect;
        // The rectangle comes in screen coordinates and has to be turned into the page's own, as
        // the picture starts at the page's corner.
        page.GetDlgItem(id)->GetWindowRect(&rect);
        page.ScreenToClient(&rect);
        return image.pixelColor(rect.right - 40, rect.top + rect.Height() / 2);
    }
    // Reads the shown text and not the selected entry, because a combo box may show "77: invalid"
    // while no entry is selected.
    static CString ComboText(CComboBox& combo) {
        CString text;
        combo.GetWindowText(text);
        return text;
    }

    // Declared before the root, so it is destroyed after it; the tree holds its address.
    CCommandDispatcher m_dispatcher;
    std::unique_ptr<CModule> m_root;
    CQEvSequencer* m_sequencer = nullptr;
};

TEST_F(SequencerDlgTest, FourPagesListedOnTheLeftPictured) {
    Build();
    ASSERT_NE(m_sequencer->Settings(), nullptr) << "made in the post-create step";
    // The sheet object is made together with the module, but its window only on first showing.
    // Code that reaches for the controls before that finds no window.
    EXPECT_EQ(Sheet().GetSafeHwnd(), nullptr) << "no window before it is shown";
    CQEvSequencerDlg& sheet = Open();
    ASSERT_NE(sheet.GetSafeHwnd(), nullptr);
    CString caption;
    sheet.GetWindowText(caption);
    EXPECT_EQ(caption, CString(L"Evaluation sequencer"));
    EXPECT_EQ(sheet.GetLook(), CMFCPropertySheet::PropSheetLook_List);
    // An assertion, because the loop below takes one of four titles for each page.
    ASSERT_EQ(sheet.GetPageCount(), 4);
    std::vector<CString> const titles = {L"History of measurements", L"Test results", L"Measured values",
                                         L"Mode applied"};
    for (int page = 0; page < 4; ++page) {
        EXPECT_EQ(sheet.GetPage(page)->TabText(), titles[static_cast<size_t>(page)]) << page;
        sheet.SetActivePage(page);
        platform::ui::PumpPending();
        std::string const name = "sequencer-sheet-" + std::to_string(page + 1) + ".png";
        EXPECT_GT(facettatest::RenderPicture(sheet, name.c_str()), 0u) << page;
    }
    // A second request must not build the pages again, which would show as eight pages instead of
    // four.
    m_sequencer->OnPopupDialog();
    EXPECT_EQ(sheet.GetPageCount(), 4) << "an open sheet only comes to the front";
}

// One control of a page, the value given to it, and where it lands.
struct ControlCase {
    // The page's position in the sheet, 0 for the history page and 1 for the evaluation page in
    // the cases below.
    int page;
    int id;
    enum {
        Number,
        Check
    } kind;
    int value;
    // A pointer to member lets one loop check settings of different names. The settings behind
    // tick boxes are int as well, so 0 and 1 compare like the numbers.
    int CQEvSequencer::*setting;
    int params;  // index of "-Params", -1 for none
};

TEST_F(SequencerDlgTest, ControlsReachTheSequencerAndItsSeaOnApply) {
    // Each index appears once here, so two settings stored in each other's place would show
    // wherever their values differ. Index 8 belongs to the average mode, which is a selection and
    // is checked on its own below.
    ControlCase const cases[] = {
        {0, CHistoryPP::IdScalarDepth, ControlCase::Number, 7, &CQEvSequencer::m_finalScalarDepth, 4},
        {0, CHistoryPP::IdArrayDepth, ControlCase::Number, 3, &CQEvSequencer::m_finalCurveDepth, 5},
        {0, CHistoryPP::IdScalarTrackDepth, ControlCase::Number, 4, &CQEvSequencer::m_trackScalarDepth, 6},
        {0, CHistoryPP::IdArrayTrackDepth, ControlCase::Number, 2, &CQEvSequencer::m_trackCurveDepth, 7},
        {0, CHistoryPP::IdAverageWidth, ControlCase::Number, 9, &CQEvSequencer::m_movingAverageWidth, 9},
        {0, CHistoryPP::IdClearOnInsert, ControlCase::Check, 0, &CQEvSequencer::m_clearHistoryOnInsert, 0},
        {0, CHistoryPP::IdAverageOnRemove, ControlCase::Check, 0, &CQEvSequencer::m_averageAtEndOfTest, 10},
        {0, CHistoryPP::IdNewLearnOnSerial, ControlCase::Check, 1, &CQEvSequencer::m_serialChangeCheck, 1},
        {0, CHistoryPP::IdLearnSpectrograms, ControlCase::Check, 1, &CQEvSequencer::m_learnSpectrograms, 3},
        {1, CEvalPP::IdMaxErrors, ControlCase::Number, 12, &CQEvSequencer::m_maxErrors, 11},
        {1, CEvalPP::IdMinErrorsPerMode, ControlCase::Number, 3, &CQEvSequencer::m_minErrorsPerMode, 12},
        {1, CEvalPP::IdResultRequestEndsMode, ControlCase::Check, 1, &CQEvSequencer::m_resultRequestEndsMode, 17},
        {1, CEvalPP::IdCheckManualInserts, ControlCase::Check, 1, &CQEvSequencer::m_checkManualInserts, 13},
        {1, CEvalPP::IdCheckEmptyRuns, ControlCase::Check, 1, &CQEvSequencer::m_checkEmptyRuns, 15},
        {1, CEvalPP::IdCheckEveryMode, ControlCase::Check, 1, &CQEvSequencer::m_checkEveryAppliedMode, 14},
        {1, CEvalPP::IdFunctionModesFirst, ControlCase::Check, 0, &CQEvSequencer::m_functionModesFirst, 16},
        {1, CEvalPP::IdRepetitionClearsErrors, ControlCase::Check, 0, &CQEvSequencer::m_repetitionClearsErrors, 18},
    };
    Build();
    // Both pages are shown once before any value is set, because the controls of a page that was
    // not opened do not exist. Page 1 first and then page 0 also leaves the sheet on a page other
    // than the one it opened with.
    CQEvSequencerDlg& sheet = Open(1);
    sheet.SetActivePage(0);
    platform::ui::PumpPending();
    for (ControlCase const& c : cases) {
        CWnd* page = sheet.GetPage(c.page);
        if (c.kind == ControlCase::Number)
            page->SetDlgItemInt(c.id, static_cast<UINT>(c.value));
        else
            page->CheckDlgButton(c.id, static_cast<UINT>(c.value));
    }
    // Entry 3 is "Drop partials". No notification is sent here, so this also shows that Apply
    // reads the controls themselves and does not depend on earlier change messages.
    sheet.History().AverageMode().SetCurSel(3);
    auto* treatment = static_cast<CComboBox*>(sheet.Evaluation().GetDlgItem(CEvalPP::IdNotEvalTreatment));
    ASSERT_NE(treatment, nullptr);
    treatment->SendMessage(CB_SETCURSEL, 2, 0);
    sheet.Evaluation().CheckDlgButton(CEvalPP::IdSysErrorNotOk, 0);
    Apply();
    // Runs after a single Apply, so a control that overwrote another one's setting would be found
    // too. Each value is looked up twice: in the sequencer and in the stored parameters.
    for (ControlCase const& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(m_sequencer->*c.setting, c.value);
        EXPECT_EQ(Params(c.params), c.value);
    }
    EXPECT_EQ(m_sequencer->m_historyAverageMode, 3);
    EXPECT_EQ(Params(8), 3);
    EXPECT_EQ(m_sequencer->m_notEvalInterpretation, 2);
    // The treatment and the system-error choice are kept in a list of their own and not among the
    // parameters, which is why they stand outside the table of cases.
    EXPECT_EQ(CSeaBase::ApplicationSea()->LookupGetInt(L"ResultCodeCompatibilityOptions", 0, -1), 2);
    EXPECT_FALSE(m_sequencer->m_sysErrorIsBad);
    // The default given is true, the opposite of what is expected, so an entry that was not
    // written fails the check.
    EXPECT_FALSE(CSeaBase::ApplicationSea()->LookupGetBool(L"ResultCodeCompatibilityOptions", 1, true));
}

TEST_F(SequencerDlgTest, WidthFieldFollowsTheAverageModeAndClearNowTheInsertedObject) {
    Build();
    // Mode 2 is "Moving average". It is set behind the sheet's back, so LoadPages has to carry it
    // to the page before the page is opened.
    m_sequencer->m_historyAverageMode = 2;
    Sheet().LoadPages();
    CHistoryPP& page = Open().History();
    EXPECT_TRUE(facettatest::ControlEnabled(page, CHistoryPP::IdAverageWidth)) << "moving average right after opening";
    EXPECT_FALSE(facettatest::ControlEnabled(page, CHistoryPP::IdClearNow)) << "no object inserted";
    EXPECT_TRUE(facettatest::ControlEnabled(page, CHistoryPP::IdMachines));
    page.AverageMode().SetCurSel(1);
    // The selection of "Mean" becomes known to the page only through this message; it then greys
    // the width field and marks itself as changed.
    Command(page, CHistoryPP::IdAverageMode, CBN_SELCHANGE);
    EXPECT_FALSE(facettatest::ControlEnabled(page, CHistoryPP::IdAverageWidth));
    EXPECT_TRUE(page.IsPageModified());
    // The selection is removed first, so that the typed text stands alone. With an entry still
    // selected, Apply could take that one and the -1 below would not be tested.
    page.AverageMode().SetCurSel(-1);
    page.AverageMode().SetWindowText(L"Sometimes");
    Apply();
    EXPECT_EQ(m_sequencer->m_historyAverageMode, -1) << "a text that is no entry";
}

TEST_F(SequencerDlgTest, ClicksOfTheLearningBoxesMarkTheHistoryPageButAverageOnRemoveDoesNot) {
    Build();
    CHistoryPP& page = Open().History();
    struct Click {
        int id;
        bool modified;
    } const clicks[] = {{CHistoryPP::IdClearOnInsert, true},
                        {CHistoryPP::IdNewLearnOnSerial, true},
                        {CHistoryPP::IdLearnSpectrograms, true},
                        {CHistoryPP::IdAverageOnRemove, false}};
    for (Click const& c : clicks) {
        // Cleared before each click, since a mark left by the box before would hide that the last
        // one sets none.
        page.SetModified(FALSE);
        // Only the click is reported and the tick itself is unchanged, so it is the handler of the
        // click that marks the page, not a comparison of values.
        Command(page, c.id, BN_CLICKED);
        EXPECT_EQ(page.IsPageModified() != FALSE, c.modified) << c.id;
    }
}

// The average modes and the not-evaluated treatments exist in English only: either language
// shows them.
TEST_F(SequencerDlgTest, TheChoicesReadInEnglishInEitherLanguage) {
    std::vector<std::wstring> const modes = {L"None", L"Mean", L"Moving average", L"Drop partials", L"Max"};
    std::vector<std::wstring> const treatments = {L"not evaluated", L"OK", L"not OK"};
    auto entries = [](CWnd* combo) {
        std::vector<std::wstring> found;
        // A missing combo box counts as empty. The comparison then fails with a readable message
        // instead of a crash.
        int const count = combo != nullptr ? static_cast<int>(combo->SendMessage(CB_GETCOUNT)) : 0;
        for (int i = 0; i < count; ++i) {
            // CB_GETLBTEXT takes no buffer length, so each entry has to be shorter than 64
            // characters. The longest here, "Moving average", has 14.
            wchar_t text[64] = {};
            combo->SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            found.emplace_back(text);
        }
        return found;
    };
    Build();
    for (LANGID const language :
         {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)}) {
        SCOPED_TRACE(language);
        platform::SetResourceLanguage(language);
        // Without the reload the second pass could still show texts from the language before.
        Sheet().LoadPages();
        CQEvSequencerDlg& sheet = Open();
        for (int page = 0; page < sheet.GetPageCount(); ++page)
            sheet.SetActivePage(page);
        EXPECT_EQ(entries(&sheet.History().AverageMode()), modes);
        EXPECT_EQ(entries(sheet.Evaluation().GetDlgItem(CEvalPP::IdNotEvalTreatment)), treatments);
        // Closes the window, so that the next language opens the sheet afresh and does not meet
        // controls already filled.
        sheet.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        platform::ui::PumpPending();
    }
    // The language outlasts this test, so it is put back for the others. The loop uses
    // expectations, not assertions, so that a failure still reaches this line.
    platform::SetResourceLanguage(0);
}

// Edits four rows in one session: one renamed, one deleted, one added and one left incomplete. A
// single Apply must sort them out, and OK afterwards must change nothing more.
TEST_F(SequencerDlgTest, MovingAverageRowsAddRenameAndDeleteMachines) {
    Build();
    AddMachine(L"Kept", 1);
    AddMachine(L"Gone", 99);
    // Weak pointers, as a shared one held by the test would keep the deleted machine's store alive
    // and spoil the check that it is released.
    std::weak_ptr<CQEvLearnStore> const keptStore = m_sequencer->History().Machines()[0].store;
    std::weak_ptr<CQEvLearnStore> const goneStore = m_sequencer->History().Machines()[1].store;
    CHistoryPP& page = Open().History();
    CXListCtrl& list = page.Machines();
    // Two machines and the empty row at the end, which serves for adding the next one.
    ASSERT_EQ(list.GetItemCount(), 3);
    struct Row {
        CString name;
        CString procedure;
        int data;
    };
    // The row's data is the machine's position in the sequencer's list, and -1 for a row without a
    // machine. It stays with the row when the name changes, so Apply can match a renamed row to
    // its machine. Procedure 99 has no entry in the table and shows as invalid.
    std::vector<Row> const loaded = {{L"Kept", L"Endless", 0}, {L"Gone", L"<Invalid>", 1}, {L"", L"", -1}};
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(list.GetItemText(row, 0), loaded[static_cast<size_t>(row)].name) << row;
        EXPECT_EQ(list.GetItemText(row, 1), loaded[static_cast<size_t>(row)].procedure) << row;
        EXPECT_EQ(list.GetItemData(row), loaded[static_cast<size_t>(row)].data) << row;
    }
    EXPECT_EQ(page.Choices(), (std::map<int, CString>{{-1, L"<Invalid>"}, {1, L"Endless"}, {2, L"Fast"}}));

    // A click on the last row makes it editable and adds the next empty row.
    CRect cell;
    ASSERT_TRUE(list.GetSubItemRect(2, 0, LVIR_BOUNDS, cell));
    platform::ui::SendClick(list.m_hWnd, cell.left + 5, cell.CenterPoint().y);
    platform::ui::PumpPending();
    EXPECT_EQ(list.GetItemCount(), 4);
    EXPECT_TRUE(list.GetItemProperty(2, 0, XLC_EDIT));
    EXPECT_FALSE(list.GetItemProperty(0, 0, XLC_EDIT));
    EXPECT_TRUE(page.IsPageModified());
    page.SetModified(FALSE);
    // Changing a cell from code does not end an edit, so the message is sent by hand, here for row
    // 2 and column 0.
    page.SendMessage(WM_XLISTCTRL_EDIT_END, 2, 0);
    EXPECT_TRUE(page.IsPageModified()) << "the end of an edit";
    list.SetItemText(2, 0, L"Added");
    list.SetComboSelection(2, 1, 2);
    // A row with a name but no procedure. Apply has to leave it out, which is why two machines and
    // not three are expected afterwards.
    list.SetItemText(3, 0, L"No procedure");
    list.SetItemText(0, 0, L"Renamed");

    // The Delete key removes the selected row.
    list.SetNoSelection();
    // The selection is emptied first, so that Delete takes just row 1, the machine "Gone". Four
    // rows become three and "Added" moves up from row 2 to row 1.
    list.SetCurSel(1);
    platform::ui::SendKey(list.m_hWnd, VK_DELETE);
    platform::ui::PumpPending();
    ASSERT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.GetItemText(1, 0), CString(L"Added"));

    page.CheckDlgButton(CHistoryPP::IdLearnSpectrograms, 1);
    Apply();
    auto const& machines = m_sequencer->History().Machines();
    ASSERT_EQ(machines.size(), 2u);
    EXPECT_EQ(machines[0].name, CString(L"Renamed"));
    EXPECT_EQ(machines[0].learnProcedure, 1);
    // The learned data hangs on the store. If Apply built the list anew from the rows, a mere
    // rename would throw away what the machine had learned.
    EXPECT_EQ(machines[0].store, keptStore.lock()) << "an existing machine keeps its learn store";
    EXPECT_EQ(machines[1].name, CString(L"Added"));
    EXPECT_EQ(machines[1].learnProcedure, 2);
    ASSERT_NE(machines[1].store, nullptr) << "a new machine gets its store";
    EXPECT_GE(machines[1].handle, 0) << "registered";
    // Neither the list nor the page may keep a hold on the store after Apply, or this would not be
    // expired.
    EXPECT_TRUE(goneStore.expired()) << "a deleted machine's store is released";

    // OK applies every opened page again: nothing doubles or goes.
    Open(1);
    // OK also covers the history page opened earlier. The rows added by the first Apply must count
    // as existing machines by now, or "Added" would be stored a second time.
    Sheet().SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    platform::ui::PumpPending();
    ASSERT_EQ(m_sequencer->History().Machines().size(), 2u);
    EXPECT_EQ(m_sequencer->History().Machines()[1].store, machines[1].store);
    // Each stored line holds the name, the procedure's id and the handle, in this order. The
    // handles are given out at run time, so they are read from the machines.
    EXPECT_EQ(verdantest::ApplicationListLines(L"Sequencer-MA-Params"),
              (std::vector<std::wstring>{L"Renamed 1 " + std::to_wstring(machines[0].handle),
                                         L"Added 2 " + std::to_wstring(machines[1].handle)}))
        << "the machines go to the sea";
}

// The machine learns under the procedure chosen as soon as Apply stores it, with what it learned.
TEST_F(SequencerDlgTest, AChangedProcedureAppliesToTheMachinesLearnStoreOnApply) {
    Build();
    AddMachine(L"Kept", 1);
    QClavis const key(1, 1001, 1, 1, 150, 1);
    CQEvLearnStore* const store = m_sequencer->History().Machines()[0].store.get();
    // Procedure 1 is "Endless", whose count in the table is -1. This pins the starting state, so
    // the 10 at the end must come from the change.
    ASSERT_EQ(store->NrToLearn(key), (std::pair<int, bool>{-1, true}));
    CHistoryPP& page = Open().History();
    page.Machines().SetComboSelection(0, 1, 2);
    Apply();
    auto const& machines = m_sequencer->History().Machines();
    ASSERT_EQ(machines.size(), 1u);
    EXPECT_EQ(machines[0].learnProcedure, 2);
    // The store is altered in place and not replaced, so data already learned is kept. This is
    // also what keeps the plain pointer taken above valid.
    EXPECT_EQ(machines[0].store.get(), store) << "the same store";
    EXPECT_EQ(store->NrToLearn(key), (std::pair<int, bool>{10, true})) << "under procedure 2";
}

TEST_F(SequencerDlgTest, ErrorCodeCombosShowUnknownIdsAndFallBackFromTypedText) {
    Build();
    // There is no error code 77 in the table, while 22 is there, so one combo box starts with an
    // unknown id and the other with a real entry.
    m_sequencer->m_notEvalErrorCode = 77;
    m_sequencer->m_notMeasuredErrorCode = 22;
    CEvalPP& page = Open(1).Evaluation();
    CErrorCodeCombo& notOk = page.NotOkCombo();
    CErrorCodeCombo& incomplete = page.IncompleteCombo();
    ASSERT_EQ(notOk.GetCount(), 3);
    CString entry;
    notOk.GetLBText(1, entry);
    EXPECT_EQ(entry, CString(L"22: Two"));
    // The unknown id appears as text only. Adding it as an entry would make the count four and let
    // a user choose an invalid code.
    EXPECT_EQ(notOk.GetCurSel(), CB_ERR);
    EXPECT_EQ(ComboText(notOk), CString(L"77: invalid"));
    EXPECT_EQ(ComboText(incomplete), CString(L"22: Two"));
    EXPECT_FALSE(facettatest::ControlEnabled(page, CEvalPP::IdNotOkErrorCode)) << "treatment is not \"not OK\"";
    EXPECT_FALSE(facettatest::ControlEnabled(page, CEvalPP::IdIncompleteErrorCode));
    // This box switches the code for incomplete runs on; the tick and its message are both needed,
    // as the page reacts to the message.
    page.CheckDlgButton(CEvalPP::IdCheckEveryMode, 1);
    Command(page, CEvalPP::IdCheckEveryMode, BN_CLICKED);
    EXPECT_TRUE(facettatest::ControlEnabled(page, CEvalPP::IdIncompleteErrorCode));

    // An enabled combo box without a selected entry shows its field in colour 21 of the scope
    // palette; disabled, or with an entry, it does not.
    COLORREF const unset = Farbtabellen::ScopeFarbe(21);
    QColor const marked(GetRValue(unset), GetGValue(unset), GetBValue(unset));
    EXPECT_NE(FieldPixel(page, CEvalPP::IdNotOkErrorCode, "sequencer-code-disabled.png"), marked);
    auto* treatment = static_cast<CComboBox*>(page.GetDlgItem(CEvalPP::IdNotEvalTreatment));
    // Entry 2 is "not OK", the only treatment of the three for which this error code has a use, so
    // the field becomes enabled and, still without an entry, coloured.
    treatment->SendMessage(CB_SETCURSEL, 2, 0);
    Command(page, CEvalPP::IdNotEvalTreatment, CBN_SELCHANGE);
    EXPECT_TRUE(facettatest::ControlEnabled(page, CEvalPP::IdNotOkErrorCode));
    FieldPixel(page, CEvalPP::IdNotOkErrorCode, "sequencer-code-unset.png");
    EXPECT_EQ(FieldPixel(page, CEvalPP::IdNotOkErrorCode, "sequencer-code-unset.png"), marked);
    EXPECT_NE(FieldPixel(page, CEvalPP::IdIncompleteErrorCode, "sequencer-code-set.png"), marked);

    // Typed text: an entry's text in other case selects it; anything else falls back.
    struct Typed {
        wchar_t const* text;
        CString shown;
        bool modified;
    };
    // The nonsense goes first, while 77 is still the setting, and must leave the page unmarked.
    // "23: THREE" then matches an entry apart from its case, so the entry's own spelling is shown
    // and the page is marked.
    Typed const typed[] = {{L"nonsense", L"77: invalid", false}, {L"23: THREE", L"23: Three", true}};
    for (Typed const& t : typed) {
        notOk.SetCurSel(-1);
        notOk.SetWindowText(t.text);
        page.SetModified(FALSE);
        // The typed text is judged when the field loses the focus, not while typing.
        Command(page, CEvalPP::IdNotOkErrorCode, CBN_KILLFOCUS);
        EXPECT_EQ(ComboText(notOk), t.shown) << t.text;
        EXPECT_EQ(page.IsPageModified() != FALSE, t.modified) << t.text;
    }
    incomplete.SetCurSel(-1);
    // The bare id 21 exists in the table but is not the full text "21: One", so it does not select
    // the entry.
    incomplete.SetWindowText(L"21");
    Command(page, CEvalPP::IdIncompleteErrorCode, CBN_KILLFOCUS);
    EXPECT_EQ(ComboText(incomplete), CString(L"22: Two")) << "back to the stored setting";
    Apply();
    // Came from the typed text, which shows that a code chosen by typing is stored like one picked
    // from the list.
    EXPECT_EQ(m_sequencer->m_notEvalErrorCode, 23);
    EXPECT_EQ(m_sequencer->m_notMeasuredErrorCode, 22);
    EXPECT_EQ(CSeaBase::ApplicationSea()->LookupGetInt(L"Terminal-ErrorCode", 3, -1), 23);
}

TEST_F(SequencerDlgTest, EmptyErrorCodeTableLeavesCombosEmptyAndSettingsAlone) {
    // The error codes are left out, so the combo boxes have nothing to offer, while procedures and
    // instruments load as usual.
    Build(kProcedures + kInstruments);
    m_sequencer->m_notEvalErrorCode = 21;
    m_sequencer->m_missingErrorCode = 22;
    CQEvSequencerDlg& sheet = Open(1);
    EXPECT_EQ(sheet.Evaluation().NotOkCombo().GetCount(), 0);
    EXPECT_EQ(ComboText(sheet.Evaluation().NotOkCombo()), CString());
    sheet.Evaluation().NotOkCombo().SetWindowText(L"21: One");
    // With an empty table even a well-formed text is cleared, and the fallback does not show the
    // setting as invalid either.
    Command(sheet.Evaluation(), CEvalPP::IdNotOkErrorCode, CBN_KILLFOCUS);
    EXPECT_EQ(ComboText(sheet.Evaluation().NotOkCombo()), CString());
    sheet.SetActivePage(2);
    platform::ui::PumpPending();
    EXPECT_EQ(ComboText(sheet.Results().ErrorCode()), CString());
    Apply();
    // An empty combo box must not be read as a choice of no code. Storing it would wipe the
    // settings as soon as the table failed to load.
    EXPECT_EQ(m_sequencer->m_notEvalErrorCode, 21);
    EXPECT_EQ(m_sequencer->m_missingErrorCode, 22);
}

TEST_F(SequencerDlgTest, CheckPagesListTheRequestedEntriesAndStoreTheirChecks) {
    Build();
    m_sequencer->m_missingErrorCode = 21;
    CQEvSequencerDlg& sheet = Open(2);
    CCheckResultsPP& results = sheet.Results();
    CXListCtrl& list = results.List();
    ASSERT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(list.GetItemText(0, 0), CString(L"Level"));
    EXPECT_EQ(list.GetItemText(1, 0), CString(L"Level track"));
    // The instrument's number travels with the row as its data, so the name in the first column is
    // for display only.
    EXPECT_EQ(list.GetItemData(1), 2001);
    EXPECT_EQ(list.GetCheckbox(0, 1), 1);
    EXPECT_EQ(list.GetCheckbox(1, 1), 0);
    EXPECT_EQ(list.GetHeaderCheckedState(1), 3) << "some checked, some not";
    // The text belongs to the selected error code: 21 has the external code 121. Choosing the
    // third entry, code 23, changes it to 123 below.
    EXPECT_EQ(facettatest::ControlText(results, CCheckResultsBasePP::IdExternalCode), CString(L"121 external"));
    // A click on a row's check box changes it and the page.
    results.SetModified(FALSE);
    CRect box;
    ASSERT_TRUE(list.GetSubItemRect(1, 1, LVIR_BOUNDS, box));
    // Aims a few pixels inside the cell's left edge, where the check box is drawn; a click further
    // right could miss it.
    platform::ui::SendClick(list.m_hWnd, box.left + 8, box.CenterPoint().y);
    platform::ui::PumpPending();
    EXPECT_EQ(list.GetCheckbox(1, 1), 1);
    EXPECT_TRUE(results.IsPageModified());
    results.SetModified(FALSE);
    results.ErrorCode().SetCurSel(2);
    Command(results, CCheckResultsBasePP::IdErrorCode, CBN_SELCHANGE);
    EXPECT_EQ(facettatest::ControlText(results, CCheckResultsBasePP::IdExternalCode), CString(L"123 external"));
    EXPECT_TRUE(results.IsPageModified());
    // Turns both rows round from their starting state, 1001 off and 2001 on, so unchanged values
    // cannot pass the check after Apply.
    list.SetCheckbox(0, 1, 0);
    list.SetCheckbox(1, 1, 1);

    sheet.SetActivePage(3);
    platform::ui::PumpPending();
    CXListCtrl& modes = sheet.Modes().List();
    ASSERT_EQ(modes.GetItemCount(), 3) << "each requested mode once";
    EXPECT_EQ(modes.GetItemText(2, 0), CString(L"Three"));
    EXPECT_EQ(ComboText(sheet.Modes().ErrorCode()), CString()) << "setting -1 shows nothing";
    modes.SetCheckbox(0, 1, 0);
    Apply();
    // Both pages were open, so the one Apply takes over both. Mode 2 was off from the start and
    // must stay listed with 0 and not be dropped.
    EXPECT_EQ(m_sequencer->m_requestedInstruments, (std::map<int, bool>{{1001, false}, {2001, true}}));
    EXPECT_EQ(m_sequencer->m_requestedModes, (std::map<int, int>{{1, 0}, {2, 0}, {3, 1}}));
    EXPECT_EQ(m_sequencer->m_missingErrorCode, 23);
    EXPECT_EQ(m_sequencer->m_modeWithoutValuesErrorCode, -1);

    // Reloaded while open (a revert): the rows are shown once, all requested.
    m_sequencer->OnSpecialRevertToDefaults();
    // Two rows and not four: the reload has to empty the list before it fills it. Instrument 1001
    // was just stored as not requested and is ticked again, so the defaults have replaced the
    // applied state.
    EXPECT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(list.GetCheckbox(0, 1), 1);
}

// Guards against OK reading controls that do not exist: a page without a window would deliver
// zeros or empty lists and overwrite good settings.
TEST_F(SequencerDlgTest, PagesNeverOpenedKeepTheSequencerValuesThroughOk) {
    Build();
    m_sequencer->m_maxErrors = 33;
    m_sequencer->m_notEvalErrorCode = 22;
    m_sequencer->m_requestedInstruments = {{1001, false}};
    CQEvSequencerDlg& sheet = Open(0);
    // Confirms that opening the sheet on the first page does not create the others, since
    // otherwise the test would not cover its case.
    EXPECT_EQ(sheet.Evaluation().GetSafeHwnd(), nullptr);
    sheet.History().SetDlgItemInt(CHistoryPP::IdScalarDepth, 5);
    sheet.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    platform::ui::PumpPending();
    EXPECT_EQ(m_sequencer->m_finalScalarDepth, 5);
    EXPECT_EQ(m_sequencer->m_maxErrors, 33);
    EXPECT_EQ(m_sequencer->m_notEvalErrorCode, 22);
    // Only one instrument is requested here. An untouched list must neither empty the map nor fill
    // it with the second instrument from the table.
    EXPECT_EQ(m_sequencer->m_requestedInstruments, (std::map<int, bool>{{1001, false}}));
    // Index 11 holds the maximum of errors. OK stores it although its page was not opened, so the
    // value has to come from the sequencer and not from a control.
    EXPECT_EQ(Params(11), 33) << "written as the sequencer holds it";
}

}  // namespace
