// The read-only dialog of a layout file that cannot be written: its heading and file name, and
// the three answers (overwrite, another path, do not save) with "always for this file".

#include "graphic-modules/LayoutViewContainer.h"
#include "graphic-modules/ui/OrbelleUiLibrary.h"
#include "graphic-modules/ui/ReadOnlyDialog.h"

#include "PageRendering.h"

#include "Bellcove/ResourceSea.h"
#include "FacettaTestSupport.h"
#include "SeaTestSupport.h"

#include "platform/core/MessageBox.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
using facettatest::ControlText;

// Drives the dialog that comes up when a changed page is saved to a write-protected file. SetUp
// writes a layout file, loads it, changes the sea and then takes away the write permission, so
// SaveSeaFileToDisk has something to save and has to ask. The save waits for the dialog, so a test
// registers its answer with WhenShown first and then calls the save, during which the answer runs.
// Afterwards the tests look at the return value, the text on disk and the answer the page
// remembers.
class ReadOnlyDialog : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        ASSERT_NE(OrbelleUiDLL.hModule, nullptr);
        seatest::WriteBytes(path, seatest::SeaText({"LayoutName: First", "PageFormat: 10 10 0 0 100"}));
        ASSERT_TRUE(sea.Create(path));
        page = std::make_unique<CLayoutViewContainer>();
        page->TheSea(&sea);
        page->TheProjectSea(&sea);
        page->Create(L"L1", nullptr);
        sea.LookupSetString(L"Changed", L"yes");
        fs::permissions(file, fs::perms(0444));
        // Answers a request for another file name as if it had been cancelled, so that a test does
        // not stop at a file dialog. The former hook is kept for TearDown.
        previousSave = platform::SetSaveFileHook([](platform::SaveFileRequest const&, CString&) { return false; });
    }
    void TearDown() override {
        platform::SetSaveFileHook(previousSave);
        fs::permissions(file, fs::perms(0644));
        page->PreDestroy();
        page.reset();
        platform::ui::PumpPending();
    }
    // Reads the file from disk and not the sea, which holds the change whether or not it was
    // saved.
    bool FileHolds(char const* text) const { return seatest::ReadBytes(path).find(text) != std::string::npos; }

    seatest::ScopedSeas seas;
    seatest::TempFolder folder;
    // Members are set up in the order of their declaration, so folder must stand before file, and
    // file before path.
    fs::path const file = folder.Path() / "L1.sea";
    CString const path = CString(file.c_str());
    CResourceSea sea;
    std::unique_ptr<CLayoutViewContainer> page;
    platform::SaveFileHook previousSave;
};

TEST_F(ReadOnlyDialog, ShowsTheLayoutAndFileAndCarriesOutTheChoice) {
    struct Case {
        int radio;
        bool saved;
        int remembered;
    };
    // Not saving comes first: overwriting puts the change on disk, and after that FileHolds would
    // find it whatever the next answer did.
    Case const cases[] = {{CLayoutSeeSchreibschutzDialog::IdDoNotSave, false, CLayoutViewContainer::DoNotSave},
                          {CLayoutSeeSchreibschutzDialog::IdOverwrite, true, CLayoutViewContainer::Overwrite}};
    for (Case const& c : cases) {
        page->LoadSettings(&sea);
        CString heading, shownFile;
        orbelleuitest::WhenShown(CLayoutSeeSchreibschutzDialog::IdDoNotSave, [&](CWnd& dialog) {
            heading = ControlText(dialog, CLayoutSeeSchreibschutzDialog::IdHeading);
            shownFile = ControlText(dialog, CLayoutSeeSchreibschutzDialog::IdFileName);
            // Clears the radio buttons from IdOverwrite to IdDoNotSave and sets the one wanted,
            // which relies on the ids of the answers lying in that range.
            dialog.CheckRadioButton(CLayoutSeeSchreibschutzDialog::IdOverwrite,
                                    CLayoutSeeSchreibschutzDialog::IdDoNotSave, c.radio);
            dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        });
        EXPECT_EQ(page->SaveSeaFileToDisk(true, false, 0), c.saved) << c.radio;
        EXPECT_EQ(heading, CString(L"Layout 'First': the layout file"));
        EXPECT_EQ(shownFile, path);
        EXPECT_EQ(FileHolds("Changed"), c.saved) << c.radio;
        // "Always for this file" is checked at first: the page keeps the answer.
        EXPECT_EQ(page->ReadOnlyAnswerOfPage(), c.remembered);
        // The answer for all files is kept separately and must stay undecided.
        EXPECT_EQ(CLayoutViewContainer::ReadOnlyAnswerForAll(), CLayoutViewContainer::NotDecided);
        // The next page starts undecided.
        page->PreDestroy();
        page = std::make_unique<CLayoutViewContainer>();
        page->TheSea(&sea);
        page->TheProjectSea(&sea);
        page->Create(L"L1", nullptr);
    }
}

TEST_F(ReadOnlyDialog, AllFilesIsOfferedOnlyWhileAlwaysForThisFileIsChecked) {
    using D = CLayoutSeeSchreibschutzDialog;
    // Each flag starts as the opposite of what is expected, so the test fails if the dialog does
    // not come up.
    bool atStart = false;
    bool afterUncheck = true;
    bool afterCheck = false;
    orbelleuitest::WhenShown(D::IdDoNotSave, [&](CWnd& dialog) {
        auto enabled = [&] { return dialog.GetDlgItem(D::IdAllFiles)->IsWindowEnabled() != FALSE; };
        auto click = [&](UINT state) {
            // CheckDlgButton sets the box but sends no click, so the notification the dialog
            // reacts to is sent by hand.
            dialog.CheckDlgButton(D::IdAlwaysThisFile, state);
            dialog.SendMessage(WM_COMMAND, MAKEWPARAM(D::IdAlwaysThisFile, BN_CLICKED),
                               reinterpret_cast<LPARAM>(dialog.GetDlgItem(D::IdAlwaysThisFile)->GetSafeHwnd()));
        };
        atStart = enabled();
        click(BST_UNCHECKED);
        afterUncheck = enabled();
        click(BST_CHECKED);
        afterCheck = enabled();
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    page->SaveSeaFileToDisk(true, false, 0);
    EXPECT_TRUE(atStart);
    EXPECT_FALSE(afterUncheck);
    EXPECT_TRUE(afterCheck);
}

TEST_F(ReadOnlyDialog, CancelSavesNothingAndDecidesNothing) {
    orbelleuitest::WhenShown(CLayoutSeeSchreibschutzDialog::IdDoNotSave,
                             [](CWnd& dialog) { dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); });
    EXPECT_FALSE(page->SaveSeaFileToDisk(true, false, 0));
    EXPECT_FALSE(FileHolds("Changed"));
    // Cancel is not taken for the answer not to save: the page stays undecided.
    EXPECT_EQ(page->ReadOnlyAnswerOfPage(), CLayoutViewContainer::NotDecided);
}

}  // namespace
