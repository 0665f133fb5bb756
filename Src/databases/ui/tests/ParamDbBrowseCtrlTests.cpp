// The parameter-database browse control: the file dialog it asks, the file name it keeps and the
// notice it posts to its parent.

#include "databases/ui/ParamDbBrowseCtrl.h"

#include "platform/core/MessageBox.h"
#include "platform/core/MessageQueue.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

namespace {

// The tests drive the browse control without a real file dialog: a hook installed in platform code
// answers each open-file request. The fixture creates a small host dialog with one edit field and
// attaches the control to that field, so the host is the parent that gets the completion message.
// A test sets the hook's answer, calls OnBrowse and then compares the kept file name, the recorded
// start folders and the messages waiting for the host. A separate test runs the control with no
// parent.
constexpr UINT kBrowseHostTemplate = 9301;
constexpr UINT kBrowseEditId = 100;

// The function-local static is built on the first call, so the registration below can use it
// during static initialisation without depending on any other global.
const DialogTemplate& BrowseHostTemplate() {
    static const DialogTemplate dialog{WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                       0,
                                       0,
                                       0,
                                       200,
                                       60,
                                       L"Browse",
                                       nullptr,
                                       0,
                                       {{WC_EDIT, kBrowseEditId, L"", WS_BORDER | WS_VISIBLE, 5, 5, 150, 12}}};
    return dialog;
}
const platform::ui::DialogTemplateRegistration g_browseHost(kBrowseHostTemplate, BrowseHostTemplate());

class ParamDbBrowse : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        // The hook captures this, so TearDown has to put the previous hook back before the fixture
        // object goes away.
        m_previous = platform::SetOpenFileHook([this](const platform::OpenFileRequest& request, CString& path) {
            m_folders.push_back(request.initialFolder.GetString());
            // An empty answer plays the user cancelling. The folder has been recorded by then, so
            // cancelled requests show up in m_folders too.
            if (m_answer.IsEmpty())
                return false;
            path = m_answer;
            return true;
        });
        ASSERT_TRUE(m_host.Create(kBrowseHostTemplate, nullptr));
        ASSERT_TRUE(m_control.SubclassDlgItem(kBrowseEditId, &m_host));
    }
    void TearDown() override {
        platform::SetOpenFileHook(m_previous);
        m_host.DestroyWindow();
    }
    // Counts by taking the messages out of the queue, so a second call sees just those posted
    // since the first. Equal lower and upper filter bounds leave other messages alone.
    int Notices() {
        int count = 0;
        MSG message;
        while (::PeekMessageW(&message, m_host.m_hWnd, WM_PARAMDB_BROWSE_COMPLETED, WM_PARAMDB_BROWSE_COMPLETED,
                              PM_REMOVE))
            ++count;
        return count;
    }
    CDialog m_host{kBrowseHostTemplate};
    CParamDbBrowseCtrl m_control;
    platform::OpenFileHook m_previous;
    CString m_answer;
    std::vector<std::wstring> m_folders;
};

TEST_F(ParamDbBrowse, AChosenFileIsKeptAndTheParentToldWithoutTouchingTheText) {
    m_control.SetWindowText(L"typed");
    EXPECT_EQ(m_control.GetBrowseButtonImage(), nullptr);
    m_control.PrepareParamDbBrowser(nullptr);
    EXPECT_NE(m_control.GetBrowseButtonImage(), nullptr) << "the library's icon on the button";
    // After a null and then an empty folder the control still has a start folder, a built-in path.
    m_control.PrepareParamDbBrowser(L"");
    EXPECT_EQ(m_control.StartFolder(), L"C:\\Brenlo\\Measurement\\Zentavo\\");
    m_control.PrepareParamDbBrowser(L"/data/params/");
    m_answer = L"/data/params/LineQdb.mdb";
    m_control.OnBrowse();
    EXPECT_EQ(m_control.FileName(), L"/data/params/LineQdb.mdb");
    EXPECT_EQ(Notices(), 1);
    ASSERT_EQ(m_folders.size(), 1u);
    EXPECT_EQ(m_folders[0], L"/data/params/");
    CString text;
    m_control.GetWindowText(text);
    EXPECT_EQ(text, L"typed");
}

TEST_F(ParamDbBrowse, CancellingLeavesTheNameEmptyAndPostsNothing) {
    // The earlier name makes the check meaningful: a cancelled browse must clear it, not keep it.
    m_control.SetDefaultFilename(L"before");
    m_answer.Empty();
    m_control.OnBrowse();
    EXPECT_EQ(m_control.FileName(), L"");
    EXPECT_EQ(Notices(), 0);
}

TEST(ParamDbBrowseAlone, WithoutParentOrOwnerItBrowsesAndNotifiesNobody) {
    platform::ui::StartForTests();
    const platform::OpenFileHook previous =
        platform::SetOpenFileHook([](const platform::OpenFileRequest&, CString& path) {
            path = L"/x/Qdb.mdb";
            return true;
        });
    CParamDbBrowseCtrl control;
    // A popup style is needed here because a child window cannot be created without a parent.
    ASSERT_TRUE(control.Create(WS_POPUP | WS_BORDER, CRect(0, 0, 100, 20), nullptr, 1));
    control.OnBrowse();
    EXPECT_EQ(control.FileName(), L"/x/Qdb.mdb");
    control.DestroyWindow();
    platform::SetOpenFileHook(previous);
}

}  // namespace
