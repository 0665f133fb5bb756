// The builder's dialog on Qt's offscreen platform: fields filled, "Do it!" clicked, the checks
// and their texts, the temporary file and the move over the result, the message colour read
// back from a picture, "Done"/"Close", the settings and the command line.

#include "configuration-builder/tests/SetwrightTestSupport.h"

#include "configuration-builder/ui/SetwrightApp.h"
#include "configuration-builder/ui/SetwrightDlg.h"

#include "platform/core/FileSystem.h"
#include "platform/core/Resources.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ImageResources.h"
#include "platform/ui/UiTesting.h"
#include "platform/testing/Processes.h"
#include "platform/testing/BuildPaths.h"

#include "platform/core/AtomicFile.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

using namespace setwrighttest;

// Drives a modeless dialog against files in a temporary folder and judges each run by field texts,
// files on disc and the colour of a rendered pixel. The fixture writes a base file that includes a
// part from a search folder, so a single click exercises folder lookup, parameter passing and the
// move over the result. Tests typically change a field or a file, click, and read the outcome
// back; those about clean-up and settings then hand the dialog to the application object. That
// object is shared by all tests, so the fixture redirects its registry before each one.
CSetwrightApp theApp;

namespace {

// -1 is no possible channel value. If the reader prints nothing, the extractions store nothing and
// the comparison fails instead of passing for black.
struct Rgb {
    int r = -1, g = -1, b = -1;
};

// The colour of one pixel of a PNG file, read by the platform's independent PNG reader.
Rgb PixelOf(const std::string& png, int x, int y) {
    using platform::testing::ShellQuoted;
    // Both paths are quoted for the shell, so that spaces or a '$' in them reach the script
    // unchanged.
    std::istringstream in(platform::testing::CommandOutput(
        "/usr/bin/python3 " + ShellQuoted(platform::testing::TreePath(PNG_PIXELS_SCRIPT)) + " " + ShellQuoted(png) +
        " " + std::to_string(x) + " " + std::to_string(y)));
    // The output starts with the picture's size, which must be read past to reach the three
    // channels.
    int width = 0, height = 0;
    Rgb rgb;
    in >> width >> height >> rgb.r >> rgb.g >> rgb.b;
    return rgb;
}

// Exact comparison without tolerance; checking each channel separately makes a failure show which
// one differs.
void ExpectColour(const Rgb& rgb, int r, int g, int b) {
    EXPECT_EQ(r, rgb.r);
    EXPECT_EQ(g, rgb.g);
    EXPECT_EQ(b, rgb.b);
}

class SetwrightDialog : public ::testing::Test {
protected:
    // The comma operator completes StartForTests before the dialog object is constructed. A dialog
    // held directly as a member would be constructed before the constructor's body could start the
    // platform.
    SetwrightDialog() : m_owned((platform::ui::StartForTests(), std::make_unique<CSetwrightDlg>())) {}

    void SetUp() override {
        // The last argument, 1, overwrites the value that an earlier test left in the environment.
        setenv("SONVARA_REGISTRY_DIR", (m_folder / "registry").c_str(), 1);
        theApp.SetRegistryKey(L"Brenlo.Setwright");
        // Must precede CreateModeless: the controls get their texts when the window is created,
        // and a later switch does not change them.
        platform::SetResourceLanguage(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
        m_work = m_folder / "work";
        // The include passes P = 7, so "value=P" in the part comes out as "value=7". $EMPTY.
        // expands to nothing before the full stop that remains, giving "end=.", and the comment
        // line leaves no output.
        WriteBytes(m_work + "/Conf_Include.sea", "; base\n<# include part.sea (P = 7) #>\nend=$EMPTY.\n");
        WriteBytes(m_folder / "extra/part.sea", "<# param P \"a number\" #>\nvalue=P\n");
        ASSERT_TRUE(m_dialog.CreateModeless());
        m_dialog.ShowWindow(SW_SHOW);
        // Given without a trailing separator on purpose of the check in the success test: the run
        // appends the backslash and shows it in the field.
        Fill(IDC_WORKING_DIR, m_work);
        Fill(IDC_GENERAL_FOLDERS, m_folder / "general");
        // With backslashes the folder is taken relative to the working directory: from work up one
        // level and into extra, where part.sea lies.
        Fill(IDC_ADDITIONAL_FOLDERS, "..\\extra\\");
        Fill(IDC_ADDITIONAL_COMMANDS, "local $SHOW_INCLUDES = 0");
    }
    void TearDown() override {
        // A test may have closed the window already, and then there is no handle left to destroy.
        if (m_dialog.GetSafeHwnd())
            m_dialog.DestroyWindow();
        // The language is process-wide, so a test that switched to German must not pass it on to
        // the next one.
        platform::SetResourceLanguage(0);
    }

    void Fill(UINT id, const std::string& text) { m_dialog.SetDlgItemText(id, Wide(text)); }
    std::string Field(UINT id) const {
        CString text;
        m_dialog.GetDlgItem(id)->GetWindowText(text);
        return Utf8(text);
    }
    // Clicks the middle of the button in its own client coordinates. Pumping the pending messages
    // lets the handler run, so callers can check the outcome as soon as this returns.
    void ClickDoIt() {
        CRect rect;
        m_dialog.GetDlgItem(IDC_DO_IT)->GetClientRect(&rect);
        platform::ui::SendClick(m_dialog.GetDlgItem(IDC_DO_IT)->m_hWnd, rect.CenterPoint().x, rect.CenterPoint().y);
        platform::ui::PumpPending();
    }
    bool DoneEnabled() const { return m_dialog.GetDlgItem(IDOK)->IsWindowEnabled(); }
    // The message field's background, from a picture of the whole dialog (kept for people to
    // look at when a name is given).
    Rgb MessageColour(const char* pictureName = nullptr) {
        // Pending repaints have to be done before the picture is taken, or it could show the
        // colour of the previous state.
        platform::ui::PumpPending();
        const std::string png = pictureName ? platform::testing::BuildPath(PICTURE_DIR) + "/" + pictureName
                                            : (m_folder / "dialog.png").string();
        EXPECT_TRUE(platform::ui::RenderToPng(m_dialog, Wide(png)));
        CRect rect;
        m_dialog.GetDlgItem(IDC_MESSAGE)->GetWindowRect(&rect);
        // GetWindowRect yields screen coordinates, while the pixel is looked up relative to the
        // dialog.
        m_dialog.ScreenToClient(&rect);
        // Three pixels in from the left edge, at half height, aims past the border at the
        // background.
        return PixelOf(png, rect.left + 3, rect.top + rect.Height() / 2);
    }
    std::string Result() const { return ReadBytes(m_work + "/Configuration.sea"); }
    // The temporary file stands beside the result and carries its name behind the prefix "$tmp$ ".
    std::string Temporary() const { return m_work + "/$tmp$ Configuration.sea"; }
    // symlink_status does not follow links, so a link whose target is gone still counts as
    // existing.
    bool Exists(const std::string& path) const {
        return std::filesystem::exists(std::filesystem::symlink_status(path));
    }

    TempFolder m_folder;
    std::string m_work;
    // Must stay declared before m_dialog, which is bound to *m_owned; members are initialised in
    // the order of their declaration.
    std::unique_ptr<CSetwrightDlg> m_owned;
    CSetwrightDlg& m_dialog = *m_owned;
};

TEST_F(SetwrightDialog, ASuccessfulRunMovesTheResultAndTurnsGreen) {
    // An existing result shows that the move replaces a file and does not merely create one.
    WriteBytes(m_work + "/Configuration.sea", "old");
    ClickDoIt();
    EXPECT_EQ(ResultBytes({"value=7", "end=."}), Result());
    EXPECT_FALSE(Exists(Temporary()));
    EXPECT_EQ(m_work + "\\", Field(IDC_WORKING_DIR));
    EXPECT_EQ(m_work + "\\Configuration.sea created.", Field(IDC_MESSAGE));
    EXPECT_EQ(CSetwrightDlg::stateSucceeded, m_dialog.m_nResultState);
    EXPECT_TRUE(DoneEnabled());
    // After a success there is nothing left to cancel, so the button's text changes from "Cancel".
    EXPECT_EQ("Close", Field(IDCANCEL));
    ExpectColour(MessageColour("setwright-succeeded.png"), 130, 255, 130);
}

// The dialog's icon is the program's own (resource 128), not the system's application icon.
TEST_F(SetwrightDialog, ShowsTheProgramsOwnIcon) {
    const void* data = nullptr;
    size_t size = 0;
    ASSERT_TRUE(platform::ui::FindImageResource(nullptr, platform::ui::ImageResourceKind::Icon,
                                                MAKEINTRESOURCEW(IDR_MAINFRAME), &data, &size));
    ASSERT_NE(nullptr, m_dialog.m_hIcon);
    // Guards against a fallback: a stock icon would also be a non-null handle.
    EXPECT_NE(LoadIconW(nullptr, IDI_APPLICATION), m_dialog.m_hIcon);
    EXPECT_EQ(m_dialog.m_hIcon, m_dialog.GetIcon(TRUE));
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(m_dialog.m_hIcon, &info));
    BITMAP picture{};
    ASSERT_NE(0, GetObject(info.hbmColor, sizeof picture, &picture));
    EXPECT_EQ(32, picture.bmWidth);
    EXPECT_EQ(32, picture.bmHeight);
    // GetIconInfo creates both bitmaps for the caller, who has to delete them; the icon itself
    // still belongs to the dialog.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
}

TEST_F(SetwrightDialog, ALanguageErrorShowsTheChainOnRedAndKeepsTheResult) {
    // The valid line ahead of the error yields output, so the temporary file holds "ok" when the
    // run stops.
    WriteBytes(m_folder / "extra/part.sea", "ok\n<# bogus #>\n");
    WriteBytes(m_work + "/Configuration.sea", "old");
    ClickDoIt();
    const std::string part = m_folder.Path().string() + "/extra/part.sea";
    // The files are named as they were found: full paths with '/'.
    EXPECT_EQ(part + "\r\nline 2: Unknown statement 'bogus' in command\r\n\r\n" + m_work +
                  "/Conf_Include.sea line 2: Called from here.\r\n",
              Field(IDC_MESSAGE));
    EXPECT_EQ("old", Result());
    // A language error leaves the partial output in place; only its path is remembered for
    // deletion later.
    EXPECT_EQ(ResultBytes({"ok"}), ReadBytes(Temporary()));
    // The dialog joins folder and name with a backslash, so the expected path is the working
    // directory, cut from Temporary() by its length, plus a backslash and the name.
    EXPECT_EQ(Wide(Temporary().substr(0, m_work.size()) + "\\$tmp$ Configuration.sea"), m_dialog.m_strTempFileToDelete);
    EXPECT_FALSE(DoneEnabled());
    EXPECT_EQ("Cancel", Field(IDCANCEL));
    ExpectColour(MessageColour("setwright-failed.png"), 255, 130, 130);
    // The program deletes the temporary file when it ends, and keeps no settings.
    theApp.FinishDialog(m_dialog);
    EXPECT_FALSE(Exists(Temporary()));
    // "unset" is the default handed in, so getting it back proves that no value was stored.
    EXPECT_EQ(CString(L"unset"), theApp.GetProfileString(L"LastSettings", L"AdditionalPath", L"unset"));
}

// A run without output counts as failed even though there is no error text to show. The temporary
// file stays and no result is created.
TEST_F(SetwrightDialog, ABaseFileThatProducesNothingFailsWithAnEmptyRedMessage) {
    WriteBytes(m_work + "/Conf_Include.sea", "; comments only\n");
    ClickDoIt();
    EXPECT_EQ("", Field(IDC_MESSAGE));
    EXPECT_EQ(CSetwrightDlg::stateFailed, m_dialog.m_nResultState);
    EXPECT_TRUE(Exists(Temporary()));
    EXPECT_FALSE(Exists(m_work + "/Configuration.sea"));
    EXPECT_EQ(255, MessageColour().r);
}

// One refused combination: base and result are typed into the two name fields, and message is the
// full text expected.
struct CheckCase {
    const char* title;
    const char* base;
    const char* result;
    const char* message;
};

TEST_F(SetwrightDialog, ChecksRefuseBeforeAnyFileIsTouched) {
    const CheckCase cases[] = {
        {"empty result name", "Conf_Include.sea", "", "Bitte Quellverzeichnis, Quelle und Ziel angeben."},
        {"empty base name", "", "Configuration.sea", "Bitte Quellverzeichnis, Quelle und Ziel angeben."},
        {"equal names", "Conf_Include.sea", "Conf_Include.sea",
         "Quell-Datei und Ziel-Datei sind identisch.\r\nBitte Einstellungen überprüfen."},
        {"another spelling of the base", "Conf_Include.sea", "./sub/../Conf_Include.sea",
         "Quell-Datei und Ziel-Datei sind identisch.\r\nBitte Einstellungen überprüfen."},
        {"a link to the base", "Conf_Include.sea", "link.sea",
         "Quell-Datei und Ziel-Datei sind identisch.\r\nBitte Einstellungen überprüfen."},
        {"missing base", "Missing.sea", "Configuration.sea", "Quell-Datei existiert nicht.\r\nBitte überprüfen."},
        {"read-only result", "Conf_Include.sea", "ReadOnly.sea",
         "Ziel-Datei ist schreibgeschützt.\r\nBitte überprüfen."},
        {"read-only temporary file", "Conf_Include.sea", "Locked.sea",
         "Temporäre Datei ist schreibgeschützt.\r\nBitte überprüfen."},
    };
    // "./sub/../Conf_Include.sea" only resolves to the base file if the folder sub exists.
    std::filesystem::create_directories(m_work + "/sub");
    std::filesystem::create_symlink(m_work + "/Conf_Include.sea", m_work + "/link.sea");
    WriteBytes(m_work + "/ReadOnly.sea", "kept");
    std::filesystem::permissions(m_work + "/ReadOnly.sea", std::filesystem::perms::owner_read);
    // Here the result Locked.sea does not exist; only its temporary file is write-protected, so
    // this case gets past the check of the result.
    WriteBytes(m_work + "/$tmp$ Locked.sea", "kept");
    std::filesystem::permissions(m_work + "/$tmp$ Locked.sea", std::filesystem::perms::owner_read);
    const std::string base = ReadBytes(m_work + "/Conf_Include.sea");
    // The checks speak German in either language.
    for (const CheckCase& c : cases)
        for (const LANGID language :
             {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT)}) {
            SCOPED_TRACE(std::string(c.title) + (PRIMARYLANGID(language) == LANG_GERMAN ? " (German)" : " (English)"));
            platform::SetResourceLanguage(language);
            Fill(IDC_BASE_FILE, c.base);
            Fill(IDC_RESULT_FILE, c.result);
            ClickDoIt();
            EXPECT_EQ(c.message, Field(IDC_MESSAGE));
            EXPECT_EQ(CSetwrightDlg::stateFailed, m_dialog.m_nResultState);
            // Holds for all cases because no run in this window has succeeded yet; a success would
            // leave the button enabled.
            EXPECT_FALSE(DoneEnabled());
            EXPECT_EQ(base, ReadBytes(m_work + "/Conf_Include.sea"));
            EXPECT_EQ("kept", ReadBytes(m_work + "/ReadOnly.sea"));
            EXPECT_EQ("kept", ReadBytes(m_work + "/$tmp$ Locked.sea"));
            // No temporary file for either result name means the checks came before any output was
            // opened.
            EXPECT_FALSE(Exists(m_work + "/$tmp$ Configuration.sea"));
            EXPECT_FALSE(Exists(m_work + "/$tmp$ ReadOnly.sea"));
        }
}

TEST_F(SetwrightDialog, FileErrorsMidRunNameTheFileRemoveTheTemporaryAndKeepTheResult) {
    WriteBytes(m_work + "/Configuration.sea", "old");
    // A source that exists but cannot be read.
    std::filesystem::create_directories(m_folder / "extra/folder.sea");
    // The plain first line is processed before the include fails, so the error strikes in the
    // middle of a run.
    WriteBytes(m_work + "/Conf_Include.sea", "line\n<# include folder.sea () #>\n");
    ClickDoIt();
    EXPECT_NE(std::string::npos, Field(IDC_MESSAGE).find(m_folder / "extra/folder.sea")) << Field(IDC_MESSAGE);
    EXPECT_EQ(CSetwrightDlg::stateFailed, m_dialog.m_nResultState);
    EXPECT_EQ(255, MessageColour().r);
    EXPECT_EQ("old", Result());
    EXPECT_FALSE(Exists(Temporary()));
    // Unlike after a language error, the temporary file is removed at once and no path is left for
    // the end of the program.
    EXPECT_TRUE(m_dialog.m_strTempFileToDelete.IsEmpty());
    // A result that cannot be written: the disc is full.
    WriteBytes(m_work + "/Conf_Include.sea", "line\n");
    // The hook's return value acts as the error number of a step: ENOSPC fails the write, and 0
    // lets the other steps go ahead.
    platform::SetAtomicWriteHook(
        [](platform::AtomicWriteStep step) { return step == platform::AtomicWriteStep::Write ? ENOSPC : 0; });
    ClickDoIt();
    // The hook is global, so it is removed before the checks and cannot affect later writes.
    platform::SetAtomicWriteHook(nullptr);
    // The output goes to the temporary file first, so the message names that file and not the
    // result.
    EXPECT_NE(std::string::npos, Field(IDC_MESSAGE).find("$tmp$ Configuration.sea")) << Field(IDC_MESSAGE);
    EXPECT_EQ(CSetwrightDlg::stateFailed, m_dialog.m_nResultState);
    EXPECT_EQ("old", Result());
    EXPECT_FALSE(Exists(Temporary()));
}

TEST_F(SetwrightDialog, AFailedMoveDeletesTheTemporaryFile) {
    // A folder that is not empty stands under the result's name, and a file cannot be renamed over
    // it. The preprocessing itself succeeds, so only the move fails.
    std::filesystem::create_directories(m_work + "/Configuration.sea/inside");
    ClickDoIt();
    EXPECT_EQ("Konnte temporäre Datei " + m_work + "\\$tmp$ Configuration.sea nicht umbenennen.", Field(IDC_MESSAGE));
    EXPECT_FALSE(Exists(Temporary()));
    EXPECT_TRUE(std::filesystem::is_directory(m_work + "/Configuration.sea/inside"));
    EXPECT_FALSE(DoneEnabled());
}

TEST_F(SetwrightDialog, AdditionalFoldersWithSlashesAreUsedAsWritten) {
    // "../extra/" is relative to the current folder, not to the working directory: not found.
    Fill(IDC_ADDITIONAL_FOLDERS, "../extra/");
    ClickDoIt();
    EXPECT_EQ(0u, Field(IDC_MESSAGE).find(m_work + "/Conf_Include.sea\r\nline 2: Include file could not be opened:"));
    Fill(IDC_ADDITIONAL_FOLDERS, m_folder / "extra/");
    ClickDoIt();
    EXPECT_EQ(CSetwrightDlg::stateSucceeded, m_dialog.m_nResultState);
}

TEST_F(SetwrightDialog, SettingsAreKeptOnlyAfterASuccessfulRun) {
    // A later failed run does not disable "Done" again, but the settings follow the last run.
    ClickDoIt();
    ASSERT_TRUE(DoneEnabled());
    Fill(IDC_BASE_FILE, "Missing.sea");
    // The missing base is refused before preprocessing, which sets the state back to failed
    // although a run succeeded before.
    ClickDoIt();
    EXPECT_TRUE(DoneEnabled());
    theApp.FinishDialog(m_dialog);
    EXPECT_EQ(CString(L"unset"), theApp.GetProfileString(L"LastSettings", L"StandardIncludePath", L"unset"));

    // Closed with "Done": the values in the controls at that moment.
    Fill(IDC_BASE_FILE, "Conf_Include.sea");
    // Another success is needed here, because settings are not stored while the last run counts as
    // failed.
    ClickDoIt();
    Fill(IDC_ADDITIONAL_COMMANDS, "local X = typed after the run");
    // IDOK takes over the controls once more, so the command typed after the run is stored too.
    m_dialog.SendMessage(WM_COMMAND, IDOK, 0);
    theApp.FinishDialog(m_dialog);
    EXPECT_EQ(Wide(m_folder / "general"), theApp.GetProfileString(L"LastSettings", L"StandardIncludePath", L""));
    EXPECT_EQ(CString(L"..\\extra\\"), theApp.GetProfileString(L"LastSettings", L"AdditionalPath", L""));
    EXPECT_EQ(CString(L"local X = typed after the run"),
              theApp.GetProfileString(L"LastSettings", L"AdditionalCommands", L""));

    // A start with a base file shows the saved settings; a start without one the defaults.
    CSetwrightDlg withFile;
    theApp.m_strStartFolder = L"/some/folder/";
    theApp.m_strStartFile = L"Base.sea";
    theApp.PrepareDialog(withFile);
    EXPECT_EQ(CString(L"/some/folder/"), withFile.m_strWorkingDir);
    EXPECT_EQ(CString(L"Base.sea"), withFile.m_strBaseFile);
    EXPECT_EQ(CString(L"local X = typed after the run"), withFile.m_strAdditionalCommands);
    CSetwrightDlg withoutFile;
    // The start folder is still set and settings are stored, so it is the empty start file alone
    // that selects the defaults.
    theApp.m_strStartFile.Empty();
    theApp.PrepareDialog(withoutFile);
    EXPECT_EQ(CString(L"C:\\Brenlo\\Measurement\\Zentavo\\"), withoutFile.m_strWorkingDir);
    EXPECT_EQ(CString(L"C:\\Brenlo\\Measurement\\Zentavo\\Configuration\\"), withoutFile.m_strGeneralFolders);
    EXPECT_EQ(CString(L"..\\Configuration\\"), withoutFile.m_strAdditionalFolders);
    EXPECT_TRUE(withoutFile.m_strAdditionalCommands.IsEmpty());
}

TEST_F(SetwrightDialog, CancelAfterASuccessKeepsTheValuesOfTheRun) {
    ClickDoIt();
    // Typed after the run, so only the control holds it. IDCANCEL does not take it over, and the
    // folder used by the run is stored.
    Fill(IDC_GENERAL_FOLDERS, "typed later");
    m_dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
    theApp.FinishDialog(m_dialog);
    EXPECT_EQ(Wide(m_folder / "general"), theApp.GetProfileString(L"LastSettings", L"StandardIncludePath", L""));
}

TEST_F(SetwrightDialog, GermanTextsFollowTheUserLanguage) {
    // The window from SetUp already carries English texts; a new one has to be created after the
    // switch.
    m_dialog.DestroyWindow();
    platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, 1));
    ASSERT_TRUE(m_dialog.CreateModeless());
    // The new window does not have the values typed into the old one. The names of base and result
    // keep their defaults, and part.sea is found through the additional folder, so two fields are
    // enough.
    Fill(IDC_WORKING_DIR, m_work);
    Fill(IDC_ADDITIONAL_FOLDERS, "..\\extra\\");
    EXPECT_EQ("Los geht's!", Field(IDC_DO_IT));
    EXPECT_EQ("Abbrechen", Field(IDCANCEL));
    ClickDoIt();
    EXPECT_EQ(m_work + "\\Configuration.sea erzeugt.", Field(IDC_MESSAGE));
    EXPECT_EQ("Schließen", Field(IDCANCEL));
}

// The caption, the six labels and the three buttons in either language; the caption is the
// program's name in both.
TEST_F(SetwrightDialog, EveryTextOfTheDialogReadsInTheUserLanguage) {
    struct Case {
        LANGID language;
        std::vector<std::string> labels;
        std::vector<std::string> buttons;  // "Do it!", Done, Cancel
    } const cases[] = {
        {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
         {"Working directory:", "Configuration base file (\"ConfInclude\"):", "Name of desired result file:",
          "Folder for general configuration source files:",
          "Folder for additional source files (has precedence over general sources):",
          "Additional preprocessor commands:"},
         {"Do it!", "Done", "Cancel"}},
        {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT),
         {"Arbeitsverzeichnis:", "Konfigurations-Quelldatei (\"ConfInclude\"):", "Name des gewünschten Ergebnisses:",
          "Verzeichnis für allgemeine Quellen:",
          "Verzeichnis für zusätzliche Quellen (mit Vorrang vor den allgemeinen Quellen):",
          "Zusätzliche Präprozessor-Kommandos:"},
         {"Los geht's!", "Fertig", "Abbrechen"}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.buttons.front());
        m_dialog.DestroyWindow();
        platform::SetResourceLanguage(c.language);
        ASSERT_TRUE(m_dialog.CreateModeless());
        CString caption;
        m_dialog.GetWindowText(caption);
        EXPECT_EQ("Configuration Builder", Utf8(caption));
        std::vector<std::string> labels;
        // The walk follows the order in which the template lists its items, so the labels arrive
        // from top to bottom. The id -1 may also come back as its 16-bit form, 0xFFFF.
        for (CWnd* child = m_dialog.GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT))
            if (child->GetDlgCtrlID() == -1 || child->GetDlgCtrlID() == 0xFFFF) {
                CString text;
                child->GetWindowText(text);
                labels.push_back(Utf8(text));
            }
        EXPECT_EQ(c.labels, labels);
        // No run has taken place in the new window, so the last button still reads "Cancel".
        EXPECT_EQ(c.buttons, (std::vector<std::string>{Field(IDC_DO_IT), Field(IDOK), Field(IDCANCEL)}));
    }
}

struct SplitCase {
    const wchar_t* line;
    const wchar_t* folder;  // null: the current folder
    const wchar_t* file;
};

TEST(SetwrightCommandLine, TheArgumentSplitsAtItsLastSeparator) {
    wchar_t current[4096];
    GetCurrentDirectoryW(4096, current);
    // Either kind of separator counts, whichever comes last: "a/b\c.sea" splits behind the
    // backslash, which stays with the folder. A separator at the very start does not split, so
    // "\Conf.sea" is a file name as a whole. Enclosing quotes are dropped, and an empty line
    // leaves both parts empty instead of naming the current folder.
    const SplitCase cases[] = {
        {L"\"/a b/c d.sea\"", L"/a b/", L"c d.sea"},
        {L"C:\\Brenlo\\Conf.sea", L"C:\\Brenlo\\", L"Conf.sea"},
        {L"a/b\\c.sea", L"a/b\\", L"c.sea"},
        {L"/x/y/z.sea", L"/x/y/", L"z.sea"},
        {L"Conf.sea", nullptr, L"Conf.sea"},
        {L"\\Conf.sea", nullptr, L"\\Conf.sea"},
        {L"", L"", L""},
    };
    for (const SplitCase& c : cases) {
        CString folder, file;
        CSetwrightApp::SplitCommandLine(c.line, folder, file);
        // The current folder is expected exactly as the system returns it, with no separator
        // appended.
        EXPECT_EQ(CString(c.folder ? c.folder : current), folder) << Utf8(c.line);
        EXPECT_EQ(CString(c.file), file) << Utf8(c.line);
    }
}

}  // namespace
