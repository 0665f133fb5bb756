/*
 * Checks message boxes and file questions in a program that may have no screen. Each question goes
 * to a hook when one is set; without one the text is written to the standard error output and a
 * default answer is given. Hooks and the caption are shared by the whole process, so the tests
 * that set them also remove them, and the output is captured to be compared or kept out of the
 * test log. File questions write the caller's path only when they are answered with a choice.
 */
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"

#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(MessageBox, DefaultAnswerIsTheDefaultButtonOfTheType) {
    struct Case {
        UINT type;
        int answer;
    };
    // Each type combines a button set, an optional icon and the number of the default button.
    // MB_YESNO with MB_DEFBUTTON2 picks the second of Yes and No, so IDNO; with MB_DEFBUTTON4
    // there is no such button and the first, IDYES, answers. The icon has no influence. 7 is not a
    // known button set and gives 0.
    const Case cases[] = {
        {MB_OK, IDOK},
        {MB_OK | MB_ICONSTOP, IDOK},
        {MB_OKCANCEL, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
        {MB_RETRYCANCEL, IDRETRY},
        {MB_CANCELTRYCONTINUE | MB_DEFBUTTON3, IDCONTINUE},
        {MB_OKCANCEL | MB_DEFBUTTON3, IDOK},  // no third button: the first one
        {MB_YESNO | MB_DEFBUTTON4, IDYES},
        {7, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.answer, platform::DefaultMessageBoxAnswer(c.type)) << c.type;
}

TEST(MessageBox, WithoutHookWritesTheTextAndAnswersTheDefault) {
    // The caption stays set for the process until it is cleared again below.
    platform::SetMessageBoxCaption(L"Bench");
    testing::internal::CaptureStderr();
    const int answer = AfxMessageBox(L"Delete \u00e4ll?", MB_YESNO | MB_DEFBUTTON2);
    const std::string output = testing::internal::GetCapturedStderr();
    platform::SetMessageBoxCaption(CString());
    EXPECT_EQ(IDNO, answer);
    // The text is written as UTF-8, so U+00E4 is looked for as the two bytes c3 a4.
    EXPECT_NE(std::string::npos, output.find("Bench: Delete \xc3\xa4ll?"));
    // 9 is no button set, so there is no default button and the answer is 0.
    EXPECT_EQ(0, AfxMessageBox(L"bad type", 9));
}

TEST(MessageBox, HookDecidesAndGetsTextCaptionAndType) {
    CString seenText, seenCaption;
    UINT seenType = 0;
    // The hook keeps references to the locals of this test, so it must be removed before the test
    // returns.
    platform::SetMessageBoxHook([&](const CString& text, const CString& caption, UINT type) {
        seenText = text;
        seenCaption = caption;
        seenType = type;
        return IDCANCEL;
    });
    // The hook's answer comes back unchanged, although the default for this type would be IDOK.
    EXPECT_EQ(IDCANCEL, MessageBoxW(nullptr, L"Proceed?", L"Title", MB_OKCANCEL | MB_ICONWARNING));
    EXPECT_STREQ(L"Proceed?", seenText.GetString());
    EXPECT_STREQ(L"Title", seenCaption.GetString());
    EXPECT_EQ(static_cast<UINT>(MB_OKCANCEL | MB_ICONWARNING), seenType);

    EXPECT_EQ(IDCANCEL, AfxMessageBox(L"x"));
    EXPECT_FALSE(seenCaption.IsEmpty());  // the program's name

    // Setting an empty hook removes the current one and returns it; the answer then falls back to
    // the default button.
    const platform::MessageBoxHook previous = platform::SetMessageBoxHook({});
    EXPECT_TRUE(static_cast<bool>(previous));
    testing::internal::CaptureStderr();
    EXPECT_EQ(IDOK, AfxMessageBox(L"quiet"));
    testing::internal::GetCapturedStderr();
}

TEST(MessageBox, TextByIdComesFromTheStringTable) {
    // No module stands behind this handle; it only has to be the same value when the table is
    // registered, selected and removed.
    HINSTANCE module = reinterpret_cast<HINSTANCE>(0x5718);
    // One line per entry: the id, a tab, the text and a line feed. The size passed below leaves
    // out the literal's closing null.
    const char table[] = "9101\tDisk full\n";
    ASSERT_EQ(0, platform::RegisterStringTable(module, L"MessageBoxTestTable", table, sizeof table - 1));
    // The resource handle is shared by the process, so the earlier one is kept and put back for
    // later tests.
    const HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(module);
    CString seen;
    platform::SetMessageBoxHook([&](const CString& text, const CString&, UINT) {
        seen = text;
        return IDRETRY;
    });
    // IDRETRY is the hook's answer; the text it saw was looked up by number in the selected
    // module's table.
    EXPECT_EQ(IDRETRY, AfxMessageBox(9101u, MB_RETRYCANCEL));
    EXPECT_STREQ(L"Disk full", seen.GetString());
    platform::SetMessageBoxHook({});
    AfxSetResourceHandle(previous);
    platform::UnregisterStringTable(module);
}

// Base for the save questions: a temporary folder as the initial folder, with the error output
// captured around each test.
class SaveDialog : public testing::Test {
protected:
    void SetUp() override { testing::internal::CaptureStderr(); }
    // Ends the capture begun in SetUp and removes only the message box hook. A test that sets the
    // save hook has to remove that one itself.
    void TearDown() override {
        testing::internal::GetCapturedStderr();
        platform::SetMessageBoxHook({});
    }
    // Builds a request with the overwrite question switched on; tests change single fields of the
    // copy they get.
    platform::SaveFileRequest Request(const wchar_t* name) const {
        platform::SaveFileRequest request;
        request.fileName = name;
        request.initialFolder = CString(m_folder.Path().c_str());
        // Pairs of a label and a pattern, separated by bars and closed by two bars.
        request.filter = L"Excel/Html files|*.htm|Alle files|*.*||";
        request.flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR | OFN_NOREADONLYRETURN;
        return request;
    }
    CString PathOf(const char* name) const { return CString((m_folder / name).c_str()); }
    platform::testing::TempFolder m_folder{"strings-save"};
};

TEST_F(SaveDialog, WithoutHookSavesTheProposedNameInTheInitialFolder) {
    CString path = L"unchanged";
    ASSERT_TRUE(platform::AskSaveFileName(Request(L"Export.htm"), path));
    EXPECT_EQ(PathOf("Export.htm"), path);

    platform::SaveFileRequest request = Request(L"Export");
    // Added because the name has no extension: Export becomes Export.htm.
    request.defaultExtension = L"htm";
    ASSERT_TRUE(platform::AskSaveFileName(request, path));
    EXPECT_EQ(PathOf("Export.htm"), path);
}

TEST_F(SaveDialog, EmptyNameCancels) {
    CString path = L"unchanged";
    EXPECT_FALSE(platform::AskSaveFileName(Request(L""), path));
    // A cancelled question leaves the caller's path as it was; the starting text makes a stray
    // write visible.
    EXPECT_STREQ(L"unchanged", path.GetString());
}

TEST_F(SaveDialog, ExistingFileIsConfirmedWithNoAsDefault) {
    std::ofstream(m_folder / "Export.htm") << "old";
    CString path = L"unchanged";
    // With no hook set the overwrite question takes its default button, No, and the save is
    // cancelled.
    EXPECT_FALSE(platform::AskSaveFileName(Request(L"Export.htm"), path));
    EXPECT_STREQ(L"unchanged", path.GetString());

    UINT askedType = 0;
    platform::SetMessageBoxHook([&](const CString&, const CString&, UINT type) {
        askedType = type;
        return IDYES;
    });
    EXPECT_TRUE(platform::AskSaveFileName(Request(L"Export.htm"), path));
    EXPECT_EQ(PathOf("Export.htm"), path);
    // The mask drops the icon and default button bits and leaves the button set.
    EXPECT_EQ(static_cast<UINT>(MB_YESNO), askedType & MB_TYPEMASK);

    platform::SaveFileRequest noPrompt = Request(L"Export.htm");
    noPrompt.flags &= ~OFN_OVERWRITEPROMPT;
    // Cleared so that a value of 0 afterwards proves that no question was asked, even though the
    // file exists.
    askedType = 0;
    EXPECT_TRUE(platform::AskSaveFileName(noPrompt, path));
    EXPECT_EQ(0u, askedType);
}

TEST_F(SaveDialog, ReadOnlyFileIsRefused) {
    std::ofstream(m_folder / "Locked.htm") << "old";
    // Takes the write permission from owner, group and others, which makes the file read-only for
    // the save question.
    fs::permissions(m_folder / "Locked.htm", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    // Answers Yes to any question, so the refusal cannot come from a declined overwrite.
    platform::SetMessageBoxHook([](const CString&, const CString&, UINT) { return IDYES; });
    CString path;
    EXPECT_FALSE(platform::AskSaveFileName(Request(L"Locked.htm"), path));
    EXPECT_TRUE(path.IsEmpty());
}

TEST_F(SaveDialog, HookChoosesThePath) {
    platform::SaveFileRequest seen;
    // The hook gets the request as the caller filled it, and its path is taken over as it stands,
    // here outside the initial folder.
    platform::SetSaveFileHook([&](const platform::SaveFileRequest& request, CString& path) {
        seen = request;
        path = L"/chosen/by/user.htm";
        return true;
    });
    CString path;
    EXPECT_TRUE(platform::AskSaveFileName(Request(L"Export.htm"), path));
    EXPECT_STREQ(L"/chosen/by/user.htm", path.GetString());
    EXPECT_STREQ(L"Export.htm", seen.fileName.GetString());
    EXPECT_STREQ(L"Excel/Html files|*.htm|Alle files|*.*||", seen.filter.GetString());

    // Returning false stands for a cancel.
    platform::SetSaveFileHook([](const platform::SaveFileRequest&, CString&) { return false; });
    path = L"kept";
    EXPECT_FALSE(platform::AskSaveFileName(Request(L"Export.htm"), path));
    EXPECT_STREQ(L"kept", path.GetString());
    platform::SetSaveFileHook({});
}

// Opening has no default answer as saving has: without a hook it is cancelled, and the title and
// the folder joined with the name are written out.
TEST(OpenDialog, WithoutHookCancelsAndReportsTheRequest) {
    platform::OpenFileRequest request;
    request.title = L"Load Decoder File";
    request.fileName = L"*.xml";
    request.initialFolder = L"/data/decoders";
    testing::internal::CaptureStderr();
    CString path = L"unchanged";
    EXPECT_FALSE(platform::AskOpenFileName(request, path));
    const std::string output = testing::internal::GetCapturedStderr();
    EXPECT_STREQ(L"unchanged", path.GetString());
    EXPECT_NE(std::string::npos, output.find("Load Decoder File")) << output;
    EXPECT_NE(std::string::npos, output.find("/data/decoders/*.xml")) << output;
}

TEST(OpenDialog, HookReceivesTheRequestAndChoosesThePath) {
    // Every field gets its own value, so one passed on in the wrong place would show in the
    // comparisons below.
    platform::OpenFileRequest request;
    request.fileName = L"*.dat";
    request.filter = L"Data (*.dat)|*.dat||";
    request.title = L"Open data";
    request.initialFolder = L"/data";
    request.defaultExtension = L"dat";
    request.flags = OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR;

    platform::OpenFileRequest seen;
    platform::SetOpenFileHook([&](const platform::OpenFileRequest& asked, CString& path) {
        seen = asked;
        path = L"/data/run1.dat";
        return true;
    });
    CString path;
    EXPECT_TRUE(platform::AskOpenFileName(request, path));
    EXPECT_STREQ(L"/data/run1.dat", path.GetString());
    EXPECT_STREQ(L"*.dat", seen.fileName.GetString());
    EXPECT_STREQ(L"Data (*.dat)|*.dat||", seen.filter.GetString());
    EXPECT_STREQ(L"Open data", seen.title.GetString());
    EXPECT_STREQ(L"/data", seen.initialFolder.GetString());
    EXPECT_STREQ(L"dat", seen.defaultExtension.GetString());
    EXPECT_EQ(static_cast<DWORD>(OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR), seen.flags);

    // The open hook is its own: the save question keeps its answer.
    CString saved;
    // The save question takes the same request type, so the same object can be asked of both; each
    // goes to its own hook.
    platform::SetSaveFileHook([](const platform::SaveFileRequest&, CString& chosen) {
        chosen = L"/saved";
        return true;
    });
    EXPECT_TRUE(platform::AskSaveFileName(request, saved));
    EXPECT_STREQ(L"/saved", saved.GetString());
    platform::SetSaveFileHook({});

    // Writes a path and then cancels: the path must not reach the caller. The hook returned here
    // is the one set at the start of the test.
    auto previous = platform::SetOpenFileHook([](const platform::OpenFileRequest&, CString& chosen) {
        chosen = L"/not/taken";
        return false;
    });
    EXPECT_TRUE(previous);
    path = L"kept";
    EXPECT_FALSE(platform::AskOpenFileName(request, path));
    EXPECT_STREQ(L"kept", path.GetString());
    platform::SetOpenFileHook({});
}

// Several files asked for at once: the hook sees the request with multiple selection and its name
// buffer, and answers every chosen path in order; a cancel or an empty choice leaves the paths.
TEST(OpenDialog, SeveralFilesComeBackInTheDialogsOrder) {
    platform::OpenFileRequest request;
    request.title = L"Open archives";
    request.initialFolder = L"/data";
    request.flags = OFN_FILEMUSTEXIST;
    request.nameChars = 260000;
    platform::OpenFileRequest seen;
    // Deliberately not in alphabetical order, so sorting the answer would be noticed.
    std::vector<CString> answer = {L"/data/b.mzq", L"/data/a.mzq"};
    bool confirm = true;
    platform::SetOpenFilesHook([&](const platform::OpenFileRequest& asked, std::vector<CString>& paths) {
        seen = asked;
        paths = answer;
        return confirm;
    });
    std::vector<CString> paths;
    EXPECT_TRUE(platform::AskOpenFileNames(request, paths));
    EXPECT_EQ(paths, answer);
    // The caller asked only for existing files; the multiple selection flag is added on the way to
    // the hook.
    EXPECT_EQ(static_cast<DWORD>(OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT), seen.flags);
    EXPECT_EQ(static_cast<DWORD>(260000), seen.nameChars);
    EXPECT_STREQ(L"Open archives", seen.title.GetString());

    std::vector<CString> const kept = {L"kept"};
    // Two ways to end without a choice: the hook fills in a path but returns false, or returns
    // true with an empty list. In both cases the caller's list stays.
    for (bool const cancelled : {true, false}) {
        confirm = !cancelled;
        answer = cancelled ? std::vector<CString>{L"/not/taken"} : std::vector<CString>{};
        paths = kept;
        EXPECT_FALSE(platform::AskOpenFileNames(request, paths));
        EXPECT_EQ(paths, kept);
    }
    platform::SetOpenFilesHook({});

    // Without a hook the question is reported and cancelled.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(platform::AskOpenFileNames(request, paths));
    // The request has no file name, so the reported path ends with the folder's slash.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Open archives: /data/"), std::string::npos);
    EXPECT_EQ(paths, kept);
}

// A desktop file chooser may leave the process in the user's locale; numbers written after any
// file question still use the point, chosen or cancelled.
TEST(FileDialogs, NumbersUseThePointAfterADialogThatSwitchedTheLocale) {
    // Trying the locale also switches to it; when it exists, the next call goes back to C so that
    // the loop starts from the point.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "the German locale is not installed (scripts/install-deps.sh makes it)";
    std::setlocale(LC_NUMERIC, "C");
    // Makes a hook that behaves like a chooser switching the locale: it sets German numbers, fills
    // in a path and gives the wanted answer.
    auto const german = [](bool answer) {
        return [answer](const platform::FileDialogRequest&, CString& path) {
            std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
            path = L"/chosen";
            return answer;
        };
    };
    // Four rounds: save and open, each chosen and cancelled, because the number format has to be
    // put back on every way out.
    for (bool const answer : {true, false}) {
        for (bool const save : {true, false}) {
            SCOPED_TRACE(std::string(save ? "save" : "open") + (answer ? ", chosen" : ", cancelled"));
            if (save)
                platform::SetSaveFileHook(german(answer));
            else
                platform::SetOpenFileHook(german(answer));
            platform::FileDialogRequest request;
            request.fileName = L"data.txt";
            CString path;
            EXPECT_EQ(answer,
                      save ? platform::AskSaveFileName(request, path) : platform::AskOpenFileName(request, path));
            platform::SetSaveFileHook({});
            platform::SetOpenFileHook({});
            char text[16];
            // With the German locale still active this would write 2,5.
            std::snprintf(text, sizeof text, "%.1f", 2.5);
            EXPECT_STREQ("2.5", text);
            // Goes back to C in any case, so a failed round does not spoil the next.
            std::setlocale(LC_NUMERIC, "C");
        }
    }
}

}  // namespace
