/*
 * Checks CStorable, which puts a version in front of a record's data, and CSafeStdioFile, which
 * turns the exceptions of its file base into return values with an error code and message.
 * CCounterRecord stands for derived records: the base part goes first and the own byte second, in
 * both directions. Where the stored form matters, the tests compare it with bytes or text read
 * without these classes.
 */
#include "file-services/SafeStdioFile.h"
#include "file-services/Storable.h"

#include "TestFolder.h"

#include <gtest/gtest.h>

using FileIO::CSafeStdioFile;

namespace {

// A record with one field behind the version, as derived records are written.
class CCounterRecord : public CStorable {
public:
    CCounterRecord() : CStorable(3) {}
    bool WriteToFile(CFile& file) const override {
        // The base writes the version first. If that fails, the own field is not written and the
        // failure is passed on.
        if (!CStorable::WriteToFile(file))
            return false;
        const uint8_t byte = value;
        file.Write(&byte, 1);
        return true;
    }
    bool ReadFromFile(CFile& file) override {
        uint8_t byte = 0;
        // Read returns the number of bytes it got, so anything but 1 means a record that ends too
        // early. value is set only after both parts were read.
        if (!CStorable::ReadFromFile(file) || file.Read(&byte, 1) != 1)
            return false;
        value = byte;
        return true;
    }
    uint8_t value = 0;
};

}  // namespace

TEST(Storable, VersionIsStoredLittleEndianAndReadBack) {
    TestFolder folder;
    const CString path = folder / L"record.bin";
    {
        // The inner block closes the file, so that the bytes are on disk before ReadBytes looks at
        // them.
        CFile file(path, CFile::modeCreate | CFile::modeWrite);
        EXPECT_TRUE(CStorable(0x01020304).WriteToFile(file));
        CCounterRecord record;
        record.value = 7;
        EXPECT_TRUE(record.WriteToFile(file));
    }
    // 0x01020304 is stored as 4 3 2 1, followed by version 3 as 3 0 0 0 and the value 7.
    EXPECT_EQ(ReadBytes(path), (std::vector<uint8_t>{4, 3, 2, 1, 3, 0, 0, 0, 7}));

    CFile file(path, CFile::modeRead);
    CStorable plain(0);
    // Takes the first four bytes only and leaves the file at the start of the second record.
    ASSERT_TRUE(plain.ReadFromFile(file));
    EXPECT_EQ(plain.Version(), 0x01020304u);
    CCounterRecord record;
    record.value = 0;
    ASSERT_TRUE(record.ReadFromFile(file));
    EXPECT_EQ(record.Version(), 3u);
    EXPECT_EQ(record.value, 7);
    // All nine bytes are used up. The failed read keeps the version, which the copy below still
    // shows.
    EXPECT_FALSE(plain.ReadFromFile(file));
    CStorable copy = plain;
    EXPECT_EQ(copy.Version(), 0x01020304u);
}

TEST(Storable, ShortOrUnreadableFileGivesFalse) {
    TestFolder folder;
    const CString path = folder / L"short.bin";
    // One byte less than a version needs; the record keeps its 9.
    WriteBytes(path, {1, 2, 3});
    CFile file(path, CFile::modeRead);
    CStorable record(9);
    EXPECT_FALSE(record.ReadFromFile(file));
    EXPECT_EQ(record.Version(), 9u);
    // Writing to a file opened for reading fails as a file error.
    EXPECT_FALSE(record.WriteToFile(file));
}

TEST(SafeStdioFile, LinesRoundTripAndCountCharacters) {
    TestFolder folder;
    const CString path = folder / L"lines.txt";
    CSafeStdioFile file;
    // Closing a file that was never opened is a success.
    EXPECT_EQ(file.CloseFile(), 1);
    ASSERT_NE(file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeText), 0);
    // The result counts characters with the line end. "abc" gets one added and "abc\n" has one
    // already, so both give 4; the three umlauts give 3 + 1, however many bytes they take.
    EXPECT_EQ(file.WriteLine(L"abc"), 4);
    EXPECT_EQ(file.WriteLine(L"abc\n"), 4);
    EXPECT_EQ(file.WriteLine(L""), 1);
    EXPECT_EQ(file.WriteLine(L"\u00E4\u00F6\u00FC"), 4);
    EXPECT_EQ(file.CloseFile(), 1);

    ASSERT_NE(file.Open(path, CFile::modeRead | CFile::typeText), 0);
    CString line;
    // Reading doesn't count the line end. An empty line gives 0, which is why the end of the file
    // needs its own value, -1.
    EXPECT_EQ(file.ReadLine(line), 3);
    EXPECT_EQ(line, CString(L"abc"));
    EXPECT_EQ(file.ReadLine(line), 3);
    EXPECT_EQ(file.ReadLine(line), 0);
    EXPECT_EQ(file.ReadLine(line), 3);
    EXPECT_EQ(line, CString(L"\u00E4\u00F6\u00FC"));
    EXPECT_EQ(file.ReadLine(line), -1);
    file.Close();
    // Reaching the end is no error, so code and message stay empty.
    EXPECT_EQ(file.GetErrorCode(), 0);
    EXPECT_STREQ(file.GetErrorMessage(), L"");
}

TEST(SafeStdioFile, BytesAndFailuresBecomeResults) {
    TestFolder folder;
    const CString path = folder / L"bytes.bin";
    CSafeStdioFile file;
    ASSERT_NE(file.Open(path, CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary), 0);
    EXPECT_EQ(file.Write("hello", 5), 5);
    // Reading and writing share one position, which stands behind "hello" after the write.
    file.SeekToBegin();
    char buffer[8] = {};
    EXPECT_EQ(file.Read(buffer, 8), 5);
    EXPECT_STREQ(buffer, "hello");
    EXPECT_EQ(file.CloseFile(), 1);

    // Opening a missing file fails with its cause; the message names the file.
    EXPECT_EQ(file.Open(folder / L"missing/x.txt", CFile::modeRead), 0);
    EXPECT_NE(file.GetErrorCode(), 0);
    EXPECT_NE(CString(file.GetErrorMessage()).Find(L"x.txt"), -1);

    // Writing to a file opened for reading fails without throwing.
    ASSERT_NE(file.Open(path, CFile::modeRead | CFile::typeBinary), 0);
    // Failure is -1, because 0 is a possible byte count.
    EXPECT_EQ(file.Write("x", 1), -1);
    EXPECT_NE(CString(file.GetErrorMessage()), CString());
}

TEST(SafeStdioFile, RemoveAndRenameOnlyWhileClosed) {
    TestFolder folder;
    const CString path = folder / L"a.txt";
    WriteText(path, "x");
    CSafeStdioFile file;
    ASSERT_NE(file.Open(path, CFile::modeRead), 0);
    EXPECT_EQ(file.Remove(path), 0);
    EXPECT_EQ(file.Rename(path, folder / L"b.txt"), 0);
    // The refusal while open is not a file error, so callers see only the result 0 and no message.
    EXPECT_STREQ(file.GetErrorMessage(), L"");
    EXPECT_TRUE(Exists(path));
    file.Close();

    EXPECT_EQ(file.Rename(path, folder / L"b.txt"), 1);
    EXPECT_TRUE(Exists(folder / L"b.txt"));
    EXPECT_EQ(file.Remove(folder / L"b.txt"), 1);
    EXPECT_FALSE(Exists(folder / L"b.txt"));
    EXPECT_EQ(file.Remove(folder / L"b.txt"), 0);
    EXPECT_NE(file.GetErrorCode(), 0);
    // The file was renamed away from this path, so there is nothing left to rename.
    EXPECT_EQ(file.Rename(path, folder / L"c.txt"), 0);
}

TEST(SafeStdioFile, ByteBlockOperationsOfTheFileNeverThrow) {
    TestFolder folder;
    const CString path = folder / L"block.bin";
    WriteText(path, "abc");
    CSafeStdioFile safe;
    CFile& file = safe;  // callers that know only the file class

    // Without modeCreate the existing "abc" is not cut off, and the last check relies on that.
    ASSERT_NE(safe.Open(path, CFile::modeWrite | CFile::typeBinary), 0);
    char buffer[4] = {};
    UINT read = 0;
    EXPECT_NO_THROW(read = file.Read(buffer, 3));
    // A failed read shows as the largest unsigned count.
    EXPECT_EQ(read, 0xFFFFFFFFu);
    EXPECT_NE(CString(safe.GetErrorMessage()), CString());
    EXPECT_NO_THROW(file.Close());
    // The file was closed through the base class already; closing it again still succeeds.
    EXPECT_EQ(safe.CloseFile(), 1);

    CSafeStdioFile reader;
    CFile& readFile = reader;
    ASSERT_NE(reader.Open(path, CFile::modeRead | CFile::typeBinary), 0);
    EXPECT_NO_THROW(readFile.Write("x", 1));
    EXPECT_NE(CString(reader.GetErrorMessage()), CString());
    readFile.Close();
    EXPECT_EQ(ReadText(path), "abc");
}
