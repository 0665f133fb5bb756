// The DBC settings dialog on Qt's offscreen platform, reached through the controller's
// ChangeSettings and driven through its controls: the signals listed with their ties, ties
// changed and confirmed (action 1), a new file read and taken, a file or data id refused with one
// message and nothing changed, Cancel changing nothing; pictured.

#include "can-libraries/components/ApplicationContext.h"
#include "can-libraries/components/DecoderSettings.h"
#include "can-libraries/components/ui/CanComponentsUiLibrary.h"
#include "can-libraries/components/ui/DbcSettingsDlg.h"

#include "FacettaTestSupport.h"

#include "platform/core/Resources.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace Brenlo::ZorCanLib;
using Brenlo::Project::ApplicationFile;
using Brenlo::Project::UiMessage;
using D = CDbcSettingsDlg;

// Lists three rows: Speed, Torque and Level. Mode is the switch (M) of Gear, and Level is present
// under its value 1 (m1).
constexpr wchar_t kDbc[] = L"BO_ 291 Engine: 8 ECU\n"
                           L" SG_ Speed : 0|16@1+ (1,0) [0|65535] \"rpm\" HOST\n"
                           L" SG_ Torque : 16|16@1- (0.1,0) [-3276.8|3276.7] \"Nm\" HOST\n"
                           L"BO_ 292 Gear: 8 ECU\n"
                           L" SG_ Mode M : 0|8@1+ (1,0) [0|255] \"\" HOST\n"
                           L" SG_ Level m1 : 8|8@1+ (0.5,0) [0|127] \"%\" HOST\n";

class DbcSettingsDialog : public ::testing::Test {
protected:
    static void SetUpTestSuite() { platform::ui::StartForTests(); }
    void SetUp() override {
        ApplicationFile::SeaDict().Replace({});
        // Monitors attached earlier are removed so that messages gets each text once. The new one
        // captures this, so TearDown detaches it before the fixture is gone.
        UiMessage::DetachAll();
        UiMessage::AttachMessageMonitor([this](std::wstring const& text, int) { messages.push_back(text); });
        // The content is set without a file, so GetFileName stays empty and OK with an empty file
        // field changes ties only.
        ASSERT_TRUE(controller.SetDbcXmlContent(kDbc));
        // Application signal 10, data id 1, active. Torque and Level stay untied, so their rows
        // start from what TieOf gives for an unknown name.
        controller.SetTie(L"Speed", {10, 1, true});
        controller.SetApplicationSignals({{10, 2, L"Engine speed", L"rpm"}, {20, 8, L"Oil level", L"%"}});
    }
    void TearDown() override {
        UiMessage::DetachAll();
        ApplicationFile::SeaDict().Replace({});
    }

    // ChangeSettings with the steps run in the dialog meanwhile; each step gets the dialog.
    void Change(std::vector<std::function<void(D&)>> steps) {
        std::vector<std::function<void()>> run;
        for (auto& step : steps)
            run.push_back([step] {
                // Looked up when the step runs, because the dialog exists only while
                // ChangeSettings is showing it. A failed ASSERT here leaves this step alone, not
                // the test.
                D* dialog = cancomponentsui::OpenSettingsDialog();
                ASSERT_NE(dialog, nullptr);
                step(*dialog);
            });
        // Counted before run is moved away. DuringModal has to return this number, so a test
        // cannot pass with steps that were not run.
        size_t const count = run.size();
        EXPECT_EQ(facettatest::DuringModal([this] { controller.ChangeSettings(); }, std::move(run)), count);
    }
    std::string File(char const* name, char const* text) {
        std::string const path = (folder / name).string();
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before a dialog reads it.
        std::ofstream(path) << text;
        return path;
    }
    static int Row(D& dialog, wchar_t const* signal) {
        CXListCtrl& list = dialog.Signals();
        for (int row = 0; row < list.GetItemCount(); ++row)
            if (list.GetItemText(row, D::ColumnSignal) == signal)
                return row;
        // No row has this signal; callers that go on to use the row check for it or know the
        // signal is listed.
        return -1;
    }

    platform::testing::TempFolder folder;
    std::vector<int> actions;
    std::vector<std::wstring> messages;
    // Declared after actions, which its callback writes to, and so destroyed before it.
    DecoderSettings::DbcXmlController controller{L"CCanDbcDecoder_2",
                                                 [this](int action) { actions.push_back(action); }};
};

TEST_F(DbcSettingsDialog, TiesChangedAndConfirmedRaiseActionOne) {
    Change({[&](D& dlg) {
        CXListCtrl& list = dlg.Signals();
        ASSERT_EQ(list.GetColumnCount(), 6);
        // The switch of a multiplexed message feeds nothing and is not listed.
        ASSERT_EQ(list.GetItemCount(), 3);
        EXPECT_EQ(Row(dlg, L"Mode"), -1);
        int const speed = Row(dlg, L"Speed");
        int const level = Row(dlg, L"Level");
        ASSERT_GE(speed, 0);
        ASSERT_GE(level, 0);
        EXPECT_EQ(list.GetItemText(speed, D::ColumnMessage), L"Engine");
        EXPECT_EQ(list.GetItemText(speed, D::ColumnUnit), L"rpm");
        EXPECT_EQ(list.GetItemText(speed, D::ColumnAppSignal), L"Engine speed");
        EXPECT_EQ(list.GetComboCurSel(speed, D::ColumnAppSignal), 10);
        EXPECT_EQ(list.GetItemText(speed, D::ColumnDataId), L"1");
        EXPECT_EQ(list.GetCheckbox(speed, D::ColumnActive), 1);
        // Level has no tie yet, which shows as the "---" entry and an empty check box.
        EXPECT_EQ(list.GetItemText(level, D::ColumnAppSignal), L"---");
        EXPECT_EQ(list.GetCheckbox(level, D::ColumnActive), 0);
        // Changes all three parts of Level's tie but only the active state of Speed, so the checks
        // below can tell an edited value from one that was merely carried through.
        ASSERT_TRUE(list.SetComboSelection(level, D::ColumnAppSignal, 20));
        // Return ends the editing of the cell, so the 7 is in the row when accept reads it.
        ASSERT_TRUE(facettatest::EditListCell(list, level, D::ColumnDataId, L"7", VK_RETURN));
        list.SetCheckbox(level, D::ColumnActive, 1);
        list.SetCheckbox(speed, D::ColumnActive, 0);
        EXPECT_GT(facettatest::RenderPicture(dlg, "dbc-settings-ties.png"), 2000u);
        facettatest::ClickControl(dlg, IDOK);
    }});
    // Two ties were changed but the confirmed dialog raises a single action.
    EXPECT_EQ(actions, std::vector<int>{1});
    DecoderSettings::Tie const level = controller.TieOf(L"Level");
    EXPECT_EQ(level.appSignalId, 20);
    EXPECT_EQ(level.dataId, 7);
    EXPECT_TRUE(level.active);
    EXPECT_FALSE(controller.TieOf(L"Speed").active);
    // Only the box was cleared; the application signal went through the row and back unchanged.
    EXPECT_EQ(controller.TieOf(L"Speed").appSignalId, 10);
    EXPECT_TRUE(messages.empty());
}

TEST_F(DbcSettingsDialog, CancelChangesNothing) {
    Change({[&](D& dlg) {
        dlg.Signals().SetCheckbox(Row(dlg, L"Speed"), D::ColumnActive, 0);
        // The path is only typed, not read. Cancel does not go through accept, so neither this nor
        // the cleared box reaches the controller.
        dlg.SetDlgItemText(D::IdFile, CString(File("other.dbc", "BO_ 1 A: 8 X\n").c_str()));
        facettatest::ClickControl(dlg, IDCANCEL);
    }});
    EXPECT_TRUE(actions.empty());
    EXPECT_TRUE(controller.TieOf(L"Speed").active);
    EXPECT_EQ(controller.GetFileName(), L"");
    // Compares the whole description, so a file taken in spite of Cancel would show even if its
    // name were not kept.
    EXPECT_EQ(controller.GetDbcXmlContent(), kDbc);
}

TEST_F(DbcSettingsDialog, ANewFileIsReadListedAndTaken) {
    // Speed occurs in the fixture's description as well, so its tie can be followed from one file
    // to the other; Torque, Level and Mode are gone, which leaves two rows.
    std::string const path = File("brakes.dbc", "BO_ 512 Brakes: 8 ECU\n"
                                                " SG_ Pressure : 7|12@0+ (0.1,0) [0|409.5] \"bar\" HOST\n"
                                                " SG_ Speed : 16|16@1+ (1,0) [0|65535] \"rpm\" HOST\n");
    Change({[&](D& dlg) {
                // A tie made before reading stays with its signal name.
                dlg.Signals().SetCheckbox(Row(dlg, L"Speed"), D::ColumnActive, 0);
                dlg.SetDlgItemText(D::IdFile, CString(path.c_str()));
                // Reading is a step of its own, so the next one looks at the list after the
                // button's work is done.
                facettatest::ClickControl(dlg, D::IdRead);
            },
            [&](D& dlg) {
                CXListCtrl& list = dlg.Signals();
                ASSERT_EQ(list.GetItemCount(), 2);
                EXPECT_EQ(list.GetItemText(Row(dlg, L"Pressure"), D::ColumnUnit), L"bar");
                // The controller still has Speed as active at this point, so the cleared box can
                // only come from the rows kept by read_file.
                EXPECT_EQ(list.GetCheckbox(Row(dlg, L"Speed"), D::ColumnActive), 0);
                EXPECT_EQ(list.GetComboCurSel(Row(dlg, L"Speed"), D::ColumnAppSignal), 10);
                EXPECT_GT(facettatest::RenderPicture(dlg, "dbc-settings-new-file.png"), 2000u);
                // The field now differs from the controller's empty file name, so accept hands
                // over the file and then the ties.
                facettatest::ClickControl(dlg, IDOK);
            }});
    EXPECT_EQ(actions, std::vector<int>{1});
    // The path is widened character by character, which matches as long as it is plain ASCII.
    EXPECT_EQ(controller.GetFileName(), std::wstring(path.begin(), path.end()));
    EXPECT_NE(controller.GetDbcXmlContent().find(L"Pressure"), std::wstring::npos);
    EXPECT_FALSE(controller.TieOf(L"Speed").active);
    EXPECT_TRUE(messages.empty());
}

// The caption, the column titles and the refusals in German and in English.
TEST_F(DbcSettingsDialog, TheTextsReadInTheResourceLanguage) {
    struct Case {
        LANGID language;
        wchar_t const* caption;
        std::vector<std::wstring> columns;
        wchar_t const* noFile;
        wchar_t const* badDataId;
    } const cases[] = {
        {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT),
         L"DBC-Decoder-Einstellungen: CCanDbcDecoder_2",
         {L"Signal", L"Botschaft", L"Einheit", L"Anwendungssignal", L"Daten-Id", L"Aktiv"},
         L"Es ist keine Beschreibungsdatei gew\u00e4hlt; nichts wurde ge\u00e4ndert",
         L"Die Daten-Id des Signals 'Speed' ist keine ganze Zahl: '1x'; nichts wurde ge\u00e4ndert"},
        {MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT),
         L"DBC Decoder Settings: CCanDbcDecoder_2",
         {L"Signal", L"Message", L"Unit", L"Application signal", L"Data id", L"Active"},
         L"No description file is chosen; nothing was changed",
         L"The data id of signal 'Speed' is not a whole number: '1x'; nothing was changed"},
    };
    std::string const description = File("engine.dbc", "BO_ 291 Engine: 8 ECU\n"
                                                       " SG_ Speed : 0|16@1+ (1,0) [0|65535] \"rpm\" HOST\n");
    // The controller needs a file name here: clearing the field is refused only when it differs
    // from that name. With an empty name, OK would accept the empty field and the second message
    // would not come.
    ASSERT_TRUE(controller.SetFileName(std::wstring(description.begin(), description.end())));
    for (Case const& c : cases) {
        SCOPED_TRACE(c.caption);
        // Set before the dialog is built, because the caption is loaded in its constructor and the
        // column titles in OnInitDialog.
        platform::SetResourceLanguage(c.language);
        messages.clear();
        CString caption;
        std::vector<std::wstring> columns;
        Change({[&](D& dlg) {
            dlg.GetWindowText(caption);
            for (int i = 0; i < dlg.Signals().GetColumnCount(); ++i) {
                LVCOLUMN column{};
                wchar_t title[64] = {};
                // GetColumn copies the title into the caller's buffer, so the mask, the buffer and
                // its length are filled in before the call.
                column.mask = LVCF_TEXT;
                column.pszText = title;
                column.cchTextMax = 64;
                EXPECT_TRUE(dlg.Signals().GetColumn(i, &column));
                columns.emplace_back(title);
            }
            // The first OK stops at the data id, as accept checks the rows before the file.
            facettatest::EditListCell(dlg.Signals(), Row(dlg, L"Speed"), D::ColumnDataId, L"1x", VK_RETURN);
            facettatest::ClickControl(dlg, IDOK);
            // The data id has to be good again, or the second OK would be refused for it and not
            // for the missing file.
            facettatest::EditListCell(dlg.Signals(), Row(dlg, L"Speed"), D::ColumnDataId, L"1", VK_RETURN);
            // The controller's file cleared.
            dlg.SetDlgItemText(D::IdFile, L"");
            facettatest::ClickControl(dlg, IDOK);
            // Both refusals left the dialog open, so it still has to be closed for ChangeSettings
            // to return.
            facettatest::ClickControl(dlg, IDCANCEL);
        }});
        // Reset before the comparisons, so that the language of this case does not carry over into
        // other tests.
        platform::SetResourceLanguage(0);
        EXPECT_EQ(caption, CString(c.caption));
        EXPECT_EQ(columns, c.columns);
        // The order counts: the data id of the first OK, then the file of the second.
        EXPECT_EQ(messages, (std::vector<std::wstring>{c.badDataId, c.noFile}));
    }
}

// Each refusal: one message, the dialog still up, and once it is cancelled nothing changed.
TEST_F(DbcSettingsDialog, RefusedInputsKeepTheDialogAndChangeNothing) {
    // Pressure starts at bit 70, while a message of 8 bytes ends at bit 63. The fault is in the
    // second line, hence the ":2:" expected in the message.
    std::string const broken =
        File("broken.dbc", "BO_ 512 Brakes: 8 ECU\n SG_ Pressure : 70|12@0+ (1,0) [0|1] \"\" X\n");
    struct Case {
        char const* what;
        std::function<void(D&)> enter;
        int button;
        // Only a part of the message, looked up with find, so the folder and the rest of the
        // wording do not matter.
        wchar_t const* says;
    };
    // The broken file is tried with both buttons, since read_file and accept reach the file by
    // different calls. The empty field is tried with the read button only: the controller has no
    // file name here, so OK would find nothing changed and close the dialog.
    std::vector<Case> const cases = {
        {"a file that cannot be read", [&](D& dlg) { dlg.SetDlgItemText(D::IdFile, CString(broken.c_str())); },
         D::IdRead, L"broken.dbc:2: "},
        {"the same on OK", [&](D& dlg) { dlg.SetDlgItemText(D::IdFile, CString(broken.c_str())); }, IDOK,
         L"broken.dbc:2: "},
        {"a missing file", [&](D& dlg) { dlg.SetDlgItemText(D::IdFile, L"/nonexistent/x.dbc"); }, D::IdRead,
         L"cannot be read"},
        {"no file", [&](D& dlg) { dlg.SetDlgItemText(D::IdFile, L""); }, D::IdRead, L"No description file"},
        {"a data id that is no number",
         [&](D& dlg) {
             facettatest::EditListCell(dlg.Signals(), Row(dlg, L"Speed"), D::ColumnDataId, L"1x", VK_RETURN);
         },
         IDOK, L"The data id of signal 'Speed' is not a whole number: '1x'"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        // These start with values that fail the checks, so a second step that does not run cannot
        // pass for a dialog that stayed open.
        bool stillUp = false;
        int rows = 0;
        Change({[&](D& dlg) {
                    // A valid edit made next to the bad input: if a refusal applied part of the
                    // rows, Torque would be active in the controller afterwards.
                    dlg.Signals().SetCheckbox(Row(dlg, L"Torque"), D::ColumnActive, 1);
                    c.enter(dlg);
                    facettatest::ClickControl(dlg, c.button);
                },
                [&](D& dlg) {
                    // Runs after the refusal, as a step of its own, and then closes the dialog
                    // that the refusal kept open.
                    stillUp = dlg.IsWindow() != FALSE;
                    rows = dlg.Signals().GetItemCount();
                    facettatest::ClickControl(dlg, IDCANCEL);
                }});
        EXPECT_TRUE(stillUp);
        EXPECT_EQ(rows, 3) << "the list stays";
        // An ASSERT, because the next line reads messages[0].
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find(c.says), std::wstring::npos) << std::string(messages[0].begin(), messages[0].end());
        // The cases share one controller, so these checks also make sure that the next case starts
        // from the state SetUp made.
        EXPECT_TRUE(actions.empty());
        EXPECT_FALSE(controller.TieOf(L"Torque").active);
        EXPECT_EQ(controller.GetFileName(), L"");
        EXPECT_EQ(controller.GetDbcXmlContent(), kDbc);
    }
}

}  // namespace
