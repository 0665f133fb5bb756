// The storage filer's dialog on the offscreen platform: its check before "Execute", the run it
// starts, and its picture.
#include "CairnelTestSupport.h"

#include "archive/SimpleStorageFiler.h"
#include "archive/ui/SimpleStorageFilerDlg.h"

#include "FacettaTestSupport.h"

#include "platform/core/MessageBox.h"

#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using D = CSimpleStorageFilerDlg;

TEST(SimpleStorageFilerDlg, ExecuteChecksTheNamesAndRunsTheFiler) {
    facettatest::StartWindowsAndSeas();
    const fs::path folder = cairnel_test::TempPath("filer-dialog");
    fs::create_directories(folder / "in");
    fs::create_directories(folder / "out");
    cairnel_test::WriteBytes(folder / "in" / "a.mzq", std::vector<uint8_t>(20000, 'a'));
    cairnel_test::WriteBytes(folder / "in" / "b.mzq", std::vector<uint8_t>(5, 'b'));
    std::vector<CString> boxes;
    auto previous = platform::SetMessageBoxHook([&](CString const& text, CString const&, UINT type) {
        boxes.push_back(text);
        return platform::DefaultMessageBoxAnswer(type);
    });

    CSimpleStorageFilerDlg dialog;
    dialog.m_choice = {CString((folder / "in").c_str()), CString((folder / "out").c_str()) + L"\\", L"", L"*.mzq", 0};
    bool checked = false;
    std::function<void()> step = [&] {
        // On a busy machine the timer may come before the dialog is up: try again.
        if (!dialog.IsWindow()) {
            QTimer::singleShot(20, step);
            return;
        }
        checked = true;
        CString caption;
        dialog.GetWindowText(caption);
        EXPECT_EQ(caption, CString(L"File Concatenation"));
        EXPECT_EQ(facettatest::ControlText(dialog, D::IdFilter), CString(L"*.mzq"));
        EXPECT_EQ(facettatest::ControlText(dialog, D::IdDeleteSources),
                  CString(L"Delete source files after concatenation"));
        // Without a file name the dialog stays open.
        EXPECT_TRUE(facettatest::ClickControl(dialog, IDOK));
        EXPECT_TRUE(dialog.IsWindow());
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], CString(L"Please enter a filename."));
        dialog.SetDlgItemText(D::IdTargetName, L"  all.mzq ");
        EXPECT_GT(facettatest::RenderPicture(dialog, "simple-storage-filer.png"), 2000u);
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    };
    QTimer::singleShot(100, step);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    platform::SetMessageBoxHook(previous);
    EXPECT_TRUE(checked);
    // Trimmed, and the source folder got its backslash.
    EXPECT_EQ(dialog.m_choice.sourceFolder, CString((folder / "in").c_str()) + L"\\");
    EXPECT_EQ(dialog.m_choice.targetName, CString(L"all.mzq"));
    // The module runs with what the dialog gave.
    CSimpleStorageFiler filer;
    filer.Create(L"FilerDialogTest", nullptr);
    filer.m_targetFolder = dialog.m_choice.targetFolder;
    filer.m_targetPath = filer.m_targetFolder + dialog.m_choice.targetName;
    EXPECT_EQ(filer.Sammeln(dialog.m_choice.sourceFolder, dialog.m_choice.filter), 2);
    EXPECT_EQ(fs::file_size(folder / "out" / "all.mzq"), 20005u);
}

}  // namespace
