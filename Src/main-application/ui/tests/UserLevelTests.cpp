/*
 * Checks the choice of a user level in three steps: the bare decision over typed and stored
 * passwords, the dialog driven by window messages, and what a choice leaves in App() and in its
 * file. The level and the passwords are entries of App(), which the tests share, so the fixture
 * forgets them before and after each test. A dialog test stores its entries, opens the dialog on a
 * Host, lets Choose press OK, then reads back the entries, the Host's update count and, where
 * boxes matter, the recorded texts.
 */
#include "MainTestSupport.h"
#include "SeaTestSupport.h"

#include "Fundrel/PasswordHash.h"
#include "main-application/ui/UserLevelDialog.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/FileSystem.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using Outcome = CUserLevelDialog::Outcome;

using maintest::App;

// Counts the updates the dialog asks for, so a granted choice (1) can be told from a refused or
// unchanged one (0). Each test declares it before the dialog that gets its address, so it outlives
// that dialog.
class Host : public IUserLevelHost {
public:
    CSeaBase* SeaBase() override { return &registry; }
    void UpdateUserLevel() override { ++updates; }
    CSeaBase registry;
    int updates = 0;
};

class UserLevels : public ::testing::Test {
protected:
    void SetUp() override {
        maintest::StartWindowsAndSeas();
        // The entries have to be absent: a missing level opens the dialog at 2, and a missing
        // password lets the installation password decide.
        maintest::ForgetEntries({L"CurrentUserLevel", L"UserLevelPassword1", L"UserLevelPassword2"});
    }
    void TearDown() override {
        maintest::ForgetEntries({L"CurrentUserLevel", L"UserLevelPassword1", L"UserLevelPassword2"});
    }

    // Chooses a level in the open dialog, types the passwords and presses OK.
    void Choose(CUserLevelDialog& dialog, int level, const wchar_t* password1, const wchar_t* password2) {
        // Relies on radio ids that follow each other in the order of the levels: level 2 gives
        // IdOperator + 2, the administrator's button.
        const int radio = CUserLevelDialog::IdOperator + level;
        // CheckDlgButton changes one button and leaves the rest of its group alone, so the others
        // are unchecked here; otherwise two levels could be marked at once.
        for (int id = CUserLevelDialog::IdOperator; id <= CUserLevelDialog::IdAdministrator; ++id)
            dialog.CheckDlgButton(id, id == radio ? BST_CHECKED : BST_UNCHECKED);
        // Checking a button by code sends no click, so the notification follows by hand. It comes
        // before the texts, so a reaction of the dialog to the new level cannot undo them.
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(radio, BN_CLICKED), 0);
        dialog.SetDlgItemText(CUserLevelDialog::IdPassword1, password1);
        dialog.SetDlgItemText(CUserLevelDialog::IdPassword2, password2);
        // SendMessage returns after the handler has run, so the caller can check the dialog and
        // the entries at once.
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }
};

}  // namespace

// Calls Decide without a window. Keeping the level is Unchanged and going down needs no password:
// from 1 to 0 even L"wrong" is granted. Going up needs the password of the chosen level itself, in
// the same case: from 0 to 2 L"two" is granted, L"one" and L"Two" are refused.
TEST_F(UserLevels, DecisionTable) {
    struct Case {
        int current;
        // The last row takes 3, a level without a radio button, and expects a refusal.
        int chosen;
        const wchar_t* typed;
        std::optional<CString> password1;  // none: no entry
        std::optional<CString> password2;
        // Counts where the chosen level has no entry of its own: L"site" opens level 2 without an
        // entry, but not when L"two" is stored. It may be plain or hashed.
        std::optional<CString> installation;
        Outcome outcome;
    } const cases[] = {
        {2, 2, L"", std::nullopt, std::nullopt, std::nullopt, Outcome::Unchanged},
        {2, 0, L"", std::nullopt, std::nullopt, std::nullopt, Outcome::Granted},
        {1, 0, L"wrong", L"one", L"two", std::nullopt, Outcome::Granted},
        {0, 1, L"one", L"one", L"two", std::nullopt, Outcome::Granted},
        {0, 2, L"one", L"one", L"two", std::nullopt, Outcome::Refused},
        {0, 2, L"two", L"one", L"two", std::nullopt, Outcome::Granted},
        {0, 2, L"Two", L"one", L"two", std::nullopt, Outcome::Refused},
        {0, 1, L"", L"", L"two", std::nullopt, Outcome::Granted},
        {0, 1, L"x", L"", L"two", std::nullopt, Outcome::Refused},
        {0, 1, L"site", std::nullopt, std::nullopt, CString(L"site"), Outcome::Granted},
        {0, 2, L"site", std::nullopt, std::nullopt, CString(L"site"), Outcome::Granted},
        {0, 2, L"site", std::nullopt, L"two", CString(L"site"), Outcome::Refused},
        {0, 1, L"site", std::nullopt, std::nullopt, password_check::Hashed(L"site"), Outcome::Granted},
        {0, 2, L"two", std::nullopt, std::nullopt, std::nullopt, Outcome::Refused},
        {0, 2, L"", std::nullopt, std::nullopt, std::nullopt, Outcome::Refused},
        {0, 1, L"hashed", password_check::Hashed(L"hashed"), std::nullopt, std::nullopt, Outcome::Granted},
        {0, 3, L"", std::nullopt, std::nullopt, CString(L""), Outcome::Refused},
    };
    int index = 0;
    for (const Case& c : cases) {
        // Without this a password of an earlier row would stay: L"two" left over for level 2 would
        // turn the granted L"site" of case 10 into the refusal of case 11.
        maintest::ForgetEntries({L"UserLevelPassword1", L"UserLevelPassword2"});
        if (c.password1) {
            App().LookupSetString(L"UserLevelPassword1", *c.password1, 0);
            EXPECT_EQ(App().LookupGetString(L"UserLevelPassword1", 0, L"?"), *c.password1);
        }
        if (c.password2)
            App().LookupSetString(L"UserLevelPassword2", *c.password2, 0);
        EXPECT_EQ(CUserLevelDialog::Decide(&App(), c.current, c.chosen, c.typed, c.installation), c.outcome)
            << "case " << index;
        ++index;
    }
}

TEST_F(UserLevels, OperatorLevelIsStoredAndWrittenAtOnce) {
    seatest::TempFolder temp;
    const CString file = platform::FromNativePath((temp.Path() / "Application.sea").string());
    const CString previousFile = App().Filename();
    App().SaveAs(file);
    Host host;
    CUserLevelDialog dialog(&host);
    dialog.ShowDialog();
    ASSERT_TRUE(dialog.IsOpen());
    EXPECT_EQ(dialog.ChosenLevel(), 2);
    EXPECT_TRUE(dialog.IsDlgButtonChecked(CUserLevelDialog::IdAdministrator));
    EXPECT_FALSE(dialog.GetDlgItem(CUserLevelDialog::IdPassword1)->IsWindowEnabled());
    EXPECT_TRUE(dialog.GetDlgItem(CUserLevelDialog::IdPassword2)->IsWindowEnabled());
    EXPECT_TRUE(platform::ui::RenderToPng(dialog, maintest::PicturePath("user-level-dialog.png")));
    // Read after the dialog has opened, so a difference found later comes from the choice and not
    // from opening.
    const std::string before = maintest::ReadFile(file);
    Choose(dialog, 0, L"", L"");
    EXPECT_FALSE(dialog.IsOpen());
    EXPECT_EQ(App().LookupGetInt(L"CurrentUserLevel", 0, -1), 0);
    EXPECT_EQ(host.updates, 1);
    const std::string after = maintest::ReadFile(file);
    EXPECT_NE(after.find("CurrentUserLevel"), std::string::npos);
    EXPECT_NE(after, before);

    // Write-protected seas keep the file as it is.
    App().LookupSetInt(L"CurrentUserLevel", 1, 0);
    // Puts level 1 on disk first. The protected step to 0 must then change the entry in memory
    // while the file still shows 1.
    App().UpdateFile();
    const std::string protectedBefore = maintest::ReadFile(file);
    const int protection = CSeaBase::GlobalWriteProtectionStatus();
    CSeaBase::SetGlobalWriteProtectionStatus(2);
    dialog.ShowDialog();
    Choose(dialog, 0, L"", L"");
    // The status belongs to the whole process, so it goes back before the checks.
    CSeaBase::SetGlobalWriteProtectionStatus(protection);
    EXPECT_EQ(App().LookupGetInt(L"CurrentUserLevel", 0, -1), 0);
    EXPECT_EQ(maintest::ReadFile(file), protectedBefore);
    if (!previousFile.IsEmpty())
        App().SaveAs(previousFile);
}

TEST_F(UserLevels, WrongPasswordsAreRefusedAsOftenAsTheyAreTyped) {
    App().LookupSetInt(L"CurrentUserLevel", 0, 0);
    App().LookupSetString(L"UserLevelPassword1", L"one", 0);
    App().LookupSetString(L"UserLevelPassword2", L"two", 0);
    Host host;
    CUserLevelDialog dialog(&host);
    maintest::BoxRecorder boxes;
    dialog.ShowDialog();
    // Level 1's password does not open level 2; no number of wrong ones keeps the right one out.
    int attempt = 0;
    for (const wchar_t* wrong : {L"one", L"nope", L"still", L"Two", L"two ", L""}) {
        Choose(dialog, 2, L"", wrong);
        EXPECT_TRUE(dialog.IsOpen()) << "attempt " << attempt++;
    }
    ASSERT_EQ(boxes.Texts().size(), 6u);
    for (const CString& text : boxes.Texts())
        EXPECT_EQ(text, CString(L"Please enter password."));
    EXPECT_EQ(App().LookupGetInt(L"CurrentUserLevel", 0, -1), 0);
    EXPECT_EQ(host.updates, 0);
    // The same dialog, still open after six refusals, takes the right password without a seventh
    // box.
    Choose(dialog, 2, L"", L"two");
    EXPECT_FALSE(dialog.IsOpen());
    EXPECT_EQ(boxes.Texts().size(), 6u);
    EXPECT_EQ(App().LookupGetInt(L"CurrentUserLevel", 0, -1), 2);
    EXPECT_EQ(host.updates, 1);
}

// A granted level replaces its stored password of an older form by the new hash; a refused one
// and the new form stay as they are.
TEST_F(UserLevels, GrantedPasswordsOfOlderFormsAreStoredAnew) {
    App().LookupSetInt(L"CurrentUserLevel", 0, 0);
    App().LookupSetString(L"UserLevelPassword1", L"one", 0);
    // Python: "SHA256-" + hashlib.sha256(b"two").hexdigest().
    const CString olderTwo = L"SHA256-3fc4ccfe745870e2c0d99f71f30ff0656c8dedd41cc1d7d3d376b0dbe685e2f3";
    App().LookupSetString(L"UserLevelPassword2", olderTwo, 0);
    Host host;
    CUserLevelDialog dialog(&host);
    maintest::BoxRecorder boxes;
    dialog.ShowDialog();
    // A refusal comes first, to show that trying a password does not convert the stored hash.
    Choose(dialog, 2, L"", L"three");
    EXPECT_EQ(App().LookupGetString(L"UserLevelPassword2", 0, L""), olderTwo);
    Choose(dialog, 2, L"", L"two");
    ASSERT_FALSE(dialog.IsOpen());
    const CString two = App().LookupGetString(L"UserLevelPassword2", 0, L"");
    EXPECT_FALSE(password_check::IsOlderForm(two)) << platform::ToUtf8(two);
    EXPECT_TRUE(password_check::Matches(two, L"two"));
    EXPECT_EQ(App().LookupGetString(L"UserLevelPassword1", 0, L""), CString(L"one")) << "not used";

    // Back to level 0, because choosing 2 at level 2 would be Unchanged and would not look at the
    // password.
    App().LookupSetInt(L"CurrentUserLevel", 0, 0);
    CUserLevelDialog again(&host);
    again.ShowDialog();
    Choose(again, 2, L"", L"two");
    EXPECT_EQ(App().LookupGetString(L"UserLevelPassword2", 0, L""), two) << "the new form stays";
}

TEST_F(UserLevels, UnchangedSelectionClosesWithoutWriting) {
    App().LookupSetInt(L"CurrentUserLevel", 1, 0);
    Host host;
    CUserLevelDialog dialog(&host);
    dialog.ShowDialog();
    EXPECT_EQ(dialog.ChosenLevel(), 1);
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_FALSE(dialog.IsOpen());
    EXPECT_EQ(host.updates, 0);
    // Without a sea the level is 2, as with a sea that has no entry.
    EXPECT_EQ(CUserLevelDialog::CurrentLevel(nullptr), 2);
}
