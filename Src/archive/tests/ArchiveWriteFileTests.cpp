#include "CairnelTestSupport.h"

#include "archive/ArchiveWriteFile.h"

#include "Sibrant/SigCurveExt.h"

#include <gtest/gtest.h>

using namespace cairnel_test;

TEST(ArchiveWriteFile, SameBytesAsAPlainFile) {
    ArchiveTree tree;
    CSigCurveExt spectrum(4096);
    for (unsigned i = 0; i < 4096; ++i)
        spectrum.FData()[i] = float(i % 13);
    spectrum.SetVIMinMax(0, 4095);
    for (int s = 0; s < 40; ++s)
        tree.spectra->LiefereMccZu(L"Drive", std::to_wstring(s).c_str(), L"L", L"I", L"P", L"")
            ->FillDataContent(&spectrum, &spectrum);
    const auto plainPath = TempPath("plain.mzq");
    const auto bufferedPath = TempPath("buffered.mzq");
    {
        CFile plain(CString(plainPath.c_str()), CFile::modeCreate | CFile::modeWrite);
        WriteTree(tree, plain);
        WriteTree(tree, plain);
    }
    {
        CArchiveWriteFile buffered;
        buffered.OpenForArchive(CString(bufferedPath.c_str()), CFile::modeCreate | CFile::modeWrite);
        WriteTree(tree, buffered);
        WriteTree(tree, buffered);
    }
    EXPECT_EQ(ReadBytes(plainPath), ReadBytes(bufferedPath));

    // Appending to an existing archive starts at its end.
    {
        CArchiveWriteFile again;
        again.OpenForArchive(CString(bufferedPath.c_str()), CFile::modeWrite | CFile::modeNoTruncate);
        EXPECT_EQ(again.GetPosition(), std::filesystem::file_size(plainPath));
        WriteTree(tree, again);
    }
    EXPECT_EQ(std::filesystem::file_size(bufferedPath), 3 * std::filesystem::file_size(plainPath) / 2);
}

TEST(ArchiveWriteFile, MovesBeyondTheBufferAndLargeWrites) {
    const auto path = TempPath("moves.bin");
    std::vector<uint8_t> expected(CArchiveWriteFile::kBufferSize + 1000, 0x11);
    {
        CArchiveWriteFile file;
        file.OpenForArchive(CString(path.c_str()), CFile::modeCreate | CFile::modeWrite);
        file.Write(expected.data(), 1000);
        file.Write(expected.data(), UINT(CArchiveWriteFile::kBufferSize));  // flushes, written whole
        EXPECT_EQ(file.GetPosition(), expected.size());
        file.Seek(2, CFile::begin);  // behind the buffer: flushed, moved in the file
        file.Write("\x22\x22", 2);
        file.Seek(0, CFile::end);
        file.Write("\x33", 1);
        file.Seek(-1, CFile::current);  // inside the buffer
        file.Write("\x44", 1);
        EXPECT_EQ(file.GetLength(), expected.size() + 1);
    }
    expected[2] = expected[3] = 0x22;
    expected.push_back(0x44);
    EXPECT_EQ(ReadBytes(path), expected);
}
