// The archive file dialogs on Qt's offscreen platform, where they answer without blocking.

#include "CairnelTestSupport.h"

#include "archive/ArchiveDialogs.h"
#include "archive/GtrExtraktor.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <string>

using namespace cairnel_test;

TEST(ArchiveDialogsUi, TheWindowLibraryAnswersTheHook) {
    ASSERT_NE(cairnel::GetArchiveDialogs(), nullptr);
    const auto path = TempPath("dialog.mzq");
    WriteBytes(path, {1, 2, 3});
    // Nothing proposed: the offscreen dialog stays open, as a cancelled one.
    CString chosen = CString(path.c_str());
    EXPECT_FALSE(CGtrExtraktor::ArchivDateinamenFragen(chosen, nullptr));
    EXPECT_EQ(chosen, CString(path.c_str()));
    CStringList paths;
    paths.AddTail(L"old");
    // A cancelled multiple choice still empties the caller's list, unlike the single choice above,
    // which leaves its path alone.
    EXPECT_FALSE(CGtrExtraktor::ArchivDateinamenFragenMultiselect(paths, CString(path.parent_path().c_str())));
    EXPECT_EQ(paths.GetCount(), 0);
}

TEST(ArchiveDialogsUi, NumbersAreReadTheCWayAfterTheDialog) {
    // Copied into a string, because a later setlocale call may overwrite the buffer the result
    // points to.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    if (std::setlocale(LC_NUMERIC, "de_DE.utf8") == nullptr)
        GTEST_SKIP() << "no German locale";
    CString chosen;
    EXPECT_FALSE(CGtrExtraktor::ArchivDateinamenFragen(chosen, nullptr));
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    // Set again because the first dialog has left "C" behind; otherwise the second check would
    // pass without testing anything.
    std::setlocale(LC_NUMERIC, "de_DE.utf8");
    CStringList paths;
    EXPECT_FALSE(CGtrExtraktor::ArchivDateinamenFragenMultiselect(paths, nullptr));
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    // Reached even when a check above fails, since EXPECT does not leave the test.
    std::setlocale(LC_NUMERIC, before.c_str());
}
