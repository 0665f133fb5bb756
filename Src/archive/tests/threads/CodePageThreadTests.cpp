// Two threads read archives of different ages at once: each decodes with its own archive's
// encoding.
#include "../CairnelTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace cairnel_test;

// Both archives must yield the same bench name, so a thread that decoded with the other archive's
// encoding would garble the umlaut and be counted.
TEST(ArchiveEncoding, ThreadsReadingOldAndNewArchivesKeepTheirOwnEncoding) {
    const auto folder = TempPath("thread-fixtures");
    std::filesystem::create_directories(folder);
    int exitCode = -1;
    RunTool("fixtures '" + folder.string() + "'", &exitCode);
    ASSERT_EQ(exitCode, 0);
    ArchiveTree modern;
    modern.main->MessungDatenSetzen(1, L"Größe neu", L"Bäsis", L"Prüfstand", L"S");
    const auto modernPath = TempPath("thread-modern.mzq");
    {
        CFile file(CString(modernPath.c_str()), CFile::modeCreate | CFile::modeWrite);
        WriteTree(modern, file);
    }
    // Atomic because both readers add to it. The lambda holds it by reference, so the joins must
    // come before it is read or goes out of scope.
    std::atomic<int> wrong{0};
    auto reader = [&wrong](std::filesystem::path path, wchar_t const* bench) {
        for (int i = 0; i < 200; ++i) {
            // A new tree for each round, so the encoding is set up again 200 times while the other
            // thread reads.
            ArchiveTree tree;
            tree.main->SetAnsiCodepage(1252);
            CFile file(CString(path.c_str()), CFile::modeRead);
            if (tree.main->ReadChunk(file) != 1 || tree.main->Pruefstand() != bench)
                ++wrong;
        }
    };
    std::thread old(reader, folder / "v2_1252.mzq", L"Prüfstand");
    std::thread fresh(reader, modernPath, L"Prüfstand");
    old.join();
    fresh.join();
    EXPECT_EQ(wrong.load(), 0);
}
