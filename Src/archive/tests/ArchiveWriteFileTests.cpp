/*
 * Checks that the buffered archive file puts the same bytes on disk as a plain CFile. Two tests
 * write one tree through both and compare the files, the other two drive writes, seeks and direct
 * buffer access and compare with bytes put together by hand. Each file is closed or leaves its
 * block before it is read back, since part of the content may still be in the buffer until then.
 */
#include "CairnelTestSupport.h"

#include "archive/ArchiveWriteFile.h"

#include "Sibrant/SigCurveExt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <utility>
#include <vector>

using namespace cairnel_test;

namespace {

// Writes the tree `times` times into a plain file and into an archive file of their own; the
// two files' paths.
std::pair<std::filesystem::path, std::filesystem::path> WritePlainAndBuffered(ArchiveTree& tree, int times,
                                                                              std::string const& name) {
    const auto plainPath = TempPath("plain-" + name + ".mzq");
    const auto bufferedPath = TempPath("buffered-" + name + ".mzq");
    {
        // The block closes the plain file before its path is handed back to the caller.
        CFile plain(CString(plainPath.c_str()), CFile::modeCreate | CFile::modeWrite);
        for (int i = 0; i < times; ++i)
            WriteTree(tree, plain);
    }
    CArchiveWriteFile buffered;
    buffered.OpenForArchive(CString(bufferedPath.c_str()), CFile::modeCreate | CFile::modeWrite);
    for (int i = 0; i < times; ++i)
        WriteTree(tree, buffered);
    // Writes out what is still buffered; the callers read the file straight after this.
    buffered.Close();
    return {plainPath, bufferedPath};
}

}  // namespace

TEST(ArchiveWriteFile, SameBytesAsAPlainFile) {
    ArchiveTree tree;
    CSigCurveExt spectrum(4096);
    for (unsigned i = 0; i < 4096; ++i)
        spectrum.FData()[i] = float(i % 13);
    spectrum.SetVIMinMax(0, 4095);
    // The running number is part of the key, so this makes 40 separate spectra and not one that is
    // overwritten 40 times.
    for (int s = 0; s < 40; ++s)
        tree.spectra->LiefereMccZu(L"Drive", std::to_wstring(s).c_str(), L"L", L"I", L"P", L"")
            ->FillDataContent(&spectrum, &spectrum);
    const auto [plainPath, bufferedPath] = WritePlainAndBuffered(tree, 2, "twice");
    EXPECT_EQ(ReadBytes(plainPath), ReadBytes(bufferedPath));

    // Appending to an existing archive starts at its end.
    {
        CArchiveWriteFile again;
        again.OpenForArchive(CString(bufferedPath.c_str()), CFile::modeWrite | CFile::modeNoTruncate);
        // Both files were equal above, so the size of the plain one is also the end of the
        // buffered one.
        EXPECT_EQ(again.GetPosition(), std::filesystem::file_size(plainPath));
        WriteTree(tree, again);
    }
    // The plain file holds the tree twice. With a tree of T bytes this is 3 * 2T / 2 = 3T, the two
    // old copies and the appended one.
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
        // Steps back onto the 0x33 just written, which the next write replaces. That is why 0x33
        // does not occur in the expected bytes and the length grows by one, not two.
        file.Seek(-1, CFile::current);  // inside the buffer
        file.Write("\x44", 1);
        EXPECT_EQ(file.GetLength(), expected.size() + 1);
    }
    expected[2] = expected[3] = 0x22;
    expected.push_back(0x44);
    EXPECT_EQ(ReadBytes(path), expected);
}

TEST(ArchiveWriteFile, BytesWrittenIntoTheBufferGoOutInTheirPlace) {
    const auto path = TempPath("room.bin");
    constexpr size_t kBuffer = CArchiveWriteFile::kBufferSize;
    std::vector<uint8_t> expected;
    {
        CArchiveWriteFile file;
        file.OpenForArchive(CString(path.c_str()), CFile::modeCreate | CFile::modeWrite);
        EXPECT_EQ(file.GetBufferPtr(CFile::bufferCheck), UINT(CFile::bufferDirect));
        file.Write("head", 4);
        void* start = nullptr;
        void* end = nullptr;
        // Three bytes are asked for, but all the room that is left is offered: the buffer less the
        // four bytes of "head".
        ASSERT_EQ(file.GetBufferPtr(CFile::bufferWrite, 3, &start, &end), kBuffer - 4);
        ASSERT_EQ(static_cast<uint8_t*>(end) - static_cast<uint8_t*>(start), std::ptrdiff_t(kBuffer - 4));
        std::memcpy(start, "abcdef", 6);
        file.GetBufferPtr(CFile::bufferCommit, 3);  // only three of them count
        // Four bytes of "head" and three committed ones. The "def" also copied into the room does
        // not count and is overwritten later.
        EXPECT_EQ(file.GetPosition(), 7u);
        // A patch behind the position, then more room: it starts at the moved-back position.
        file.Seek(0, CFile::begin);
        ASSERT_GT(file.GetBufferPtr(CFile::bufferWrite, 2, &start), 0u);
        std::memcpy(start, "HE", 2);
        file.GetBufferPtr(CFile::bufferCommit, 2);
        // Back to position 7; without this the fill would overwrite everything after "HE".
        file.Seek(0, CFile::end);
        // Room for more than the buffer has left: what it holds goes out first.
        std::vector<uint8_t> fill(kBuffer - 10, 0x55);
        file.Write(fill.data(), UINT(fill.size()));
        // The 7 bytes and the fill of kBuffer - 10 leave 3 free, too few for 100. After the flush
        // the whole buffer is on offer.
        ASSERT_EQ(file.GetBufferPtr(CFile::bufferWrite, 100, &start), kBuffer);
        std::memset(start, 0x66, 100);
        file.GetBufferPtr(CFile::bufferCommit, 100);
        EXPECT_EQ(file.GetPosition(), 7 + fill.size() + 100);
        // More than the buffer holds: no room, and a commit beyond the room throws.
        EXPECT_EQ(file.GetBufferPtr(CFile::bufferWrite, UINT(kBuffer) + 1, &start, &end), 0u);
        // A refused request also clears both pointers, so the earlier room cannot be used by
        // mistake.
        EXPECT_EQ(start, nullptr);
        EXPECT_EQ(end, nullptr);
        EXPECT_EQ(file.GetBufferPtr(CFile::bufferRead, 8, &start), 0u);
        try {
            // No room was granted for this many bytes. The exception arrives as a pointer, in the
            // MFC manner, and is released with Delete.
            file.GetBufferPtr(CFile::bufferCommit, UINT(kBuffer));
            ADD_FAILURE() << "no exception";
        } catch (CFileException* error) {
            EXPECT_EQ(error->m_cause, CFileException::genericException);
            error->Delete();
        }
        // The failed commit has not moved the position.
        EXPECT_EQ(file.GetPosition(), 7 + fill.size() + 100);
        expected = {'H', 'E', 'a', 'd', 'a', 'b', 'c'};
        expected.insert(expected.end(), fill.begin(), fill.end());
        expected.insert(expected.end(), 100, 0x66);
    }
    EXPECT_EQ(ReadBytes(path), expected);
}

TEST(ArchiveWriteFile, CompressedCurvesAreTheSameBytesThroughTheBufferAsThroughAPlainFile) {
    ArchiveTree tree;
    // Ranges, a NaN and a flat curve: the byte codes written in place match the plain file's.
    for (int s = 0; s < 12; ++s) {
        // Lengths run from 1000 to 2067 points, so the curves begin and end at varying places in
        // the buffer.
        CSigCurveExt spectrum(1000 + 97 * unsigned(s));
        // Curve 5 is constant, so its minimum equals its maximum; the others swing with an
        // amplitude of up to s + 1.
        for (unsigned i = 0; i < spectrum.DLen(); ++i)
            spectrum.FData()[i] = s == 5 ? 3.0f : std::sin(float(i) * 0.01f * float(s + 1)) * float(s + 1);
        if (s == 7)
            spectrum.FData()[13] = std::numeric_limits<float>::quiet_NaN();
        spectrum.SetVIMinMax(0, int(spectrum.DLen()) - 1);
        tree.spectra->LiefereMccZu(L"Drive", std::to_wstring(s).c_str(), L"L", L"I", L"P", L"")
            ->FillDataContent(&spectrum, &spectrum);
    }
    const auto [plainPath, bufferedPath] = WritePlainAndBuffered(tree, 1, "codes");
    const auto bytes = ReadBytes(bufferedPath);
    // A lower bound of 24000 bytes, so that two files without curve data cannot pass as equal.
    EXPECT_GT(bytes.size(), 12u * 1000u * 2u);
    EXPECT_EQ(ReadBytes(plainPath), bytes);
}
