/*
 * Exercises the Win32 calls for file mappings and mutexes on a POSIX system, where a named object
 * is backed by a file in /dev/shm whose name comes from MachineObjectName. Tests of sharing
 * between processes fork a Child, which reports progress as one byte through a pipe and its result
 * as an exit code. The object's name is built before the fork, because it contains the process id
 * and both sides must use the same one. An object lives only as long as something holds it, so the
 * scopes that close handles and the moment a child is killed are part of what is tested.
 */
#include "platform/core/Errors.h"
#include "platform/core/File.h"
#include "platform/core/SharedMemory.h"
#include "platform/testing/Environment.h"
#include "platform/testing/FileBytes.h"

#include "ScopedHandle.h"

#include "platform/testing/TempFolder.h"
#include "platform/testing/Waiting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// A name no other test run on this machine uses.
std::wstring UniqueName(const wchar_t* base) {
    // Test name plus process id keeps parallel runs and the tests of one run apart. Copying the
    // tag character by character into a wide string is enough because test names and digits are
    // plain ASCII.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string tag = std::string(test->name()) + "." + std::to_string(getpid());
    return std::wstring(base) + L"." + std::wstring(tag.begin(), tag.end());
}

using Handle = ScopedHandle;

// A forked child that runs `body`, reports one byte to the parent when it is ready, and then
// either exits with body's code or stays alive until killed.
class Child {
public:
    // The body runs in a forked copy of the parent, so variables it captures by reference are its
    // own copies, and changes to them never reach the parent. Only shared memory, the pipe and the
    // exit code do.
    explicit Child(const std::function<int(int report)>& body) {
        int fds[2];
        if (pipe(fds) != 0)
            throw std::runtime_error("pipe");
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            // _exit leaves without running destructors or exit handlers inherited from the parent,
            // such as the removal of temporary folders. Expectations that fail in the body would
            // not be counted by the parent either, so bodies return a number for each failing
            // step.
            _exit(body(fds[1]));
        }
        // The parent must give up its copy of the writing end. Then a child that dies without
        // reporting closes the last one, read returns 0 and Report gives -1 at once instead of
        // after the full wait.
        close(fds[1]);
        readFd_ = fds[0];
    }
    ~Child() {
        // Ends a child that waits forever when a failed ASSERT leaves the test early. The check
        // for a positive pid matters because kill with -1 would signal every process this user may
        // signal.
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(readFd_);
    }

    // The byte the child reported, or -1 when it reported nothing in time.
    int Report() {
        // Waits at most 10 seconds, so a stuck child fails the test and does not hang it.
        pollfd p{readFd_, POLLIN, 0};
        if (poll(&p, 1, 10000) != 1)
            return -1;
        char byte = 0;
        return read(readFd_, &byte, 1) == 1 ? byte : -1;
    }

    // Returns only after the child has been collected, so by then the kernel has closed its
    // descriptors and removed its mappings. Tests rely on this when they look at the object right
    // afterwards.
    void Kill() {
        kill(pid_, SIGKILL);
        Reap();
    }

    // The exit code, or -1 when the child did not exit normally.
    int Reap() {
        int status = 0;
        waitpid(pid_, &status, 0);
        reaped_ = true;
        // A child ended by a signal has no exit code and gives -1, which differs from every code
        // the bodies return.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    int readFd_ = -1;
    // Once waitpid has collected the child, its pid may be given to another process, so the
    // destructor must not signal it.
    bool reaped_ = false;
};

// The negation and cast quiet the warning about an unused result. A write that fails shows up in
// the parent as a missing report.
void Tell(int fd, char byte) { (void)!write(fd, &byte, 1); }

// pause returns after a handled signal, hence the loop. The return statements that follow calls to
// this function are there only for the lambda's return type.
void HoldUntilKilled() {
    for (;;)
        pause();
}

TEST(FileMapping, NewMappingIsZeroFilledAndASecondCreateFindsIt) {
    const std::wstring name = UniqueName(L"Local\\Memory");
    // A stale error is planted first: creating a new object must reset it to ERROR_SUCCESS, since
    // callers tell new from existing by GetLastError alone.
    SetLastError(ERROR_ALREADY_EXISTS);
    Handle first(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 100000, name.c_str()));
    ASSERT_NE(first.value, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    auto* bytes = static_cast<unsigned char*>(MapViewOfFile(first, FILE_MAP_ALL_ACCESS, 0, 0, 100000));
    ASSERT_NE(bytes, nullptr);
    EXPECT_TRUE(std::all_of(bytes, bytes + 100000, [](unsigned char b) { return b == 0; }));
    bytes[99999] = 42;

    Handle second(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 100000, name.c_str()));
    ASSERT_NE(second.value, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    // A length of 0 maps from the offset to the end. The offset must be a multiple of 64 KiB, so
    // the view starts at 65536 and byte 99999 is found at index 34463.
    auto* again = static_cast<unsigned char*>(MapViewOfFile(second, FILE_MAP_READ, 0, 65536, 0));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again[99999 - 65536], 42);
    EXPECT_TRUE(UnmapViewOfFile(again));
    EXPECT_TRUE(UnmapViewOfFile(bytes));
}

TEST(FileMapping, SecondProcessSeesTheSameBytesAndAlreadyExists) {
    const std::wstring name = UniqueName(L"Global\\Memory");
    Handle mapping(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 64, name.c_str()));
    auto* bytes = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 64));
    ASSERT_NE(bytes, nullptr);
    std::strcpy(bytes, "from parent");

    // Each exit code names the step that failed: 1 no mapping, 2 the name was not found as
    // existing, 3 the parent's text was not there.
    Child child([&](int) {
        // "Local\" and "Global\" name the same object of this machine.
        std::wstring local = L"Local\\" + name.substr(name.find(L'\\') + 1);
        HANDLE h = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 64, local.c_str());
        if (!h)
            return 1;
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            return 2;
        auto* view = static_cast<char*>(MapViewOfFile(h, FILE_MAP_ALL_ACCESS, 0, 0, 0));
        if (!view || std::strcmp(view, "from parent") != 0)
            return 3;
        // Offset 32 is clear of the parent's text, which takes 12 bytes with its terminator.
        std::strcpy(view + 32, "from child");
        return 0;
    });
    // Waiting for the exit also orders the memory access: the child's text is complete before the
    // parent reads it.
    EXPECT_EQ(child.Reap(), 0);
    EXPECT_STREQ(bytes + 32, "from child");
    UnmapViewOfFile(bytes);
}

TEST(FileMapping, LastHolderLeavingEndsTheObject) {
    const std::wstring name = UniqueName(L"Memory");
    // Returns the first byte as found and then leaves an 'x' there. If the object outlived its
    // last holder, the second call would return 'x' and set existed.
    auto createAndMark = [&](bool& existed) {
        HANDLE h = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 16, name.c_str());
        // Read straight after the create call, before another call can change the last error.
        existed = GetLastError() == ERROR_ALREADY_EXISTS;
        auto* view = static_cast<char*>(MapViewOfFile(h, FILE_MAP_ALL_ACCESS, 0, 0, 16));
        char before = view[0];
        view[0] = 'x';
        UnmapViewOfFile(view);
        CloseHandle(h);
        return before;
    };
    // Starts as true so that the false expected below must come from the call.
    bool existed = true;
    EXPECT_EQ(createAndMark(existed), 0);
    EXPECT_FALSE(existed);
    EXPECT_EQ(createAndMark(existed), 0);
    EXPECT_FALSE(existed);
    // The encoded name begins with a slash, so it can be appended to the folder directly. The file
    // must be gone too, not just unreachable through the API.
    const std::string file = "/dev/shm" + platform::MachineObjectName(name.c_str(), "memory");
    EXPECT_NE(access(file.c_str(), F_OK), 0) << file;
    SetLastError(0);
    EXPECT_EQ(OpenFileMappingW(FILE_MAP_READ, FALSE, name.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(FileMapping, AViewKeepsTheObjectAfterItsHandleIsClosed) {
    const std::wstring name = UniqueName(L"Memory");
    HANDLE h = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 16, name.c_str());
    auto* view = static_cast<char*>(MapViewOfFile(h, FILE_MAP_WRITE, 0, 0, 16));
    ASSERT_NE(view, nullptr);
    // From here the view alone holds the object. It must stay writable, and the name must still
    // open.
    CloseHandle(h);
    view[3] = 'k';
    Handle opened(OpenFileMappingW(FILE_MAP_READ, FALSE, name.c_str()));
    ASSERT_NE(opened.value, nullptr);
    auto* seen = static_cast<const char*>(MapViewOfFile(opened, FILE_MAP_READ, 0, 0, 0));
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen[3], 'k');
    UnmapViewOfFile(seen);
    UnmapViewOfFile(view);
}

TEST(FileMapping, KilledHolderDoesNotKeepTheObject) {
    const std::wstring name = UniqueName(L"Memory");
    Child child([&](int report) {
        HANDLE h = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 16, name.c_str());
        auto* view = static_cast<char*>(MapViewOfFile(h, FILE_MAP_ALL_ACCESS, 0, 0, 16));
        view[0] = 'c';
        Tell(report, 'r');
        HoldUntilKilled();
        return 0;
    });
    // The report guarantees that the object exists and is marked before the parent opens it.
    ASSERT_EQ(child.Report(), 'r');
    {
        // Proves that the name was live while the child held it. The inner scope closes this
        // handle before the kill; otherwise the parent would itself keep the object.
        Handle held(OpenFileMappingW(FILE_MAP_READ, FALSE, name.c_str()));
        ASSERT_NE(held.value, nullptr);
    }
    child.Kill();
    Handle fresh(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 16, name.c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    auto* view = static_cast<char*>(MapViewOfFile(fresh, FILE_MAP_READ, 0, 0, 0));
    ASSERT_NE(view, nullptr);
    // A leftover object would still show the child's 'c'; a new one starts with zero.
    EXPECT_EQ(view[0], 0);
    UnmapViewOfFile(view);
}

TEST(FileMapping, BadRequestsFailWithWindowsErrors) {
    const std::wstring name = UniqueName(L"Memory");
    Handle mapping(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, name.c_str()));
    Handle readOnly(OpenFileMappingW(FILE_MAP_READ, FALSE, name.c_str()));
    Handle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    // One refused MapViewOfFile call and the error it must leave; offset is the low half, the high
    // half is passed as 0.
    struct Case {
        const char* what;
        HANDLE mapping;
        DWORD access;
        DWORD offset;
        SIZE_T bytes;
        DWORD error;
    };
    // The object has 4096 bytes. An offset of 4096 fails for its alignment, while 65536 is aligned
    // but beyond the end, so the two rows reach different checks and expect different errors.
    const Case cases[] = {
        {"offset not on 64 KiB", mapping, FILE_MAP_READ, 4096, 0, 1132},
        {"offset past the end", mapping, FILE_MAP_READ, 65536, 0, ERROR_INVALID_PARAMETER},
        {"view larger than the object", mapping, FILE_MAP_READ, 0, 8192, ERROR_ACCESS_DENIED},
        {"write view of a read-only opening", readOnly, FILE_MAP_WRITE, 0, 0, ERROR_ACCESS_DENIED},
        {"not a mapping", event, FILE_MAP_READ, 0, 0, ERROR_INVALID_HANDLE},
        {"null handle", nullptr, FILE_MAP_READ, 0, 0, ERROR_INVALID_HANDLE},
    };
    for (const Case& c : cases) {
        SetLastError(0);
        EXPECT_EQ(MapViewOfFile(c.mapping, c.access, 0, c.offset, c.bytes), nullptr) << c.what;
        EXPECT_EQ(GetLastError(), c.error) << c.what;
    }
    EXPECT_EQ(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 0, name.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // The address of a local variable is not the start of a view, so unmapping it must be refused
    // and leave the stack alone.
    int local = 0;
    EXPECT_FALSE(UnmapViewOfFile(&local));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_ADDRESS));
    // A mapping handle is valid but cannot be waited on, which counts as an invalid handle for the
    // wait.
    EXPECT_EQ(WaitForSingleObject(mapping, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

// Mappings of open files: a view reads the file and writes through to it, a read-write mapping
// grows the file, and what the file's opening or the request does not allow is refused.
TEST(FileMapping, AViewOfAFileReadsAndWritesTheFile) {
    platform::testing::TempFolder folder("mapping");
    const std::filesystem::path path = folder / "data.bin";
    std::ofstream(path, std::ios::binary) << "BMxyz";
    const auto read = [&] { return platform::testing::ReadBytes(path); };
    {
        CFile file;
        ASSERT_TRUE(file.Open(CString(path.wstring().c_str()), CFile::modeReadWrite));
        // A size of 0 takes the size of the file, 5 bytes here.
        Handle mapping(CreateFileMappingW(file.m_hFile, nullptr, PAGE_READWRITE, 0, 0, nullptr));
        ASSERT_NE(mapping.value, nullptr);
        file.Close();  // the mapping keeps the file
        auto* view = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, 0));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(std::string(view, 5), "BMxyz");
        view[2] = 'Q';
        // One byte more than the file holds is refused, even though the system maps whole pages
        // and could reach it.
        EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 6), nullptr) << "past the file's end";
        EXPECT_TRUE(UnmapViewOfFile(view));
    }
    EXPECT_EQ(read(), "BMQyz");
    {
        CFile file;
        ASSERT_TRUE(file.Open(CString(path.wstring().c_str()), CFile::modeReadWrite));
        // Asking for 9 bytes grows the 5-byte file at creation, before a view exists.
        Handle mapping(CreateFileMappingW(file.m_hFile, nullptr, PAGE_READWRITE, 0, 9, nullptr));
        ASSERT_NE(mapping.value, nullptr);
        EXPECT_EQ(file.GetLength(), 9u) << "grown to the mapping";
        auto* view = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
        ASSERT_NE(view, nullptr);
        view[8] = '!';
        EXPECT_TRUE(UnmapViewOfFile(view));
    }
    // Bytes 5 to 7 are the zeros added by growing and byte 8 is the mark written through the view.
    // The explicit length 9 is needed because the text contains zero characters.
    EXPECT_EQ(read(), std::string("BMQyz\0\0\0!", 9));

    struct Case {
        const char* what;
        UINT open;
        DWORD protect;
        DWORD size;
        const wchar_t* name;
        DWORD error;
    };
    std::ofstream(folder / "empty.bin");
    // The file has 9 bytes by now, so the row that asks for 100 would have to grow it, which a
    // read-only mapping cannot do.
    const Case cases[] = {
        {"read-write of a file open for reading", CFile::modeRead, PAGE_READWRITE, 0, nullptr, ERROR_ACCESS_DENIED},
        {"growing a read-only mapping", CFile::modeRead, PAGE_READONLY, 100, nullptr, ERROR_NOT_ENOUGH_MEMORY},
        {"a file mapping with a name", CFile::modeReadWrite, PAGE_READWRITE, 0, L"Named", ERROR_INVALID_PARAMETER},
        {"other page protection", CFile::modeReadWrite, 0x40, 0, nullptr, ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        CFile file;
        ASSERT_TRUE(file.Open(CString(path.wstring().c_str()), c.open)) << c.what;
        SetLastError(0);
        EXPECT_EQ(CreateFileMappingW(file.m_hFile, nullptr, c.protect, 0, c.size, c.name), nullptr) << c.what;
        EXPECT_EQ(GetLastError(), c.error) << c.what;
    }
    CFile empty;
    ASSERT_TRUE(empty.Open(CString((folder / "empty.bin").wstring().c_str()), CFile::modeReadWrite));
    // Size 0 means the file's size, and for an empty file that leaves nothing to map.
    EXPECT_EQ(CreateFileMappingW(empty.m_hFile, nullptr, PAGE_READWRITE, 0, 0, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), 1006u) << "an empty file";
    EXPECT_EQ(CreateFileMappingW(reinterpret_cast<HANDLE>(intptr_t{999}), nullptr, PAGE_READONLY, 0, 0, nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

    // A read-only mapping of a file open for reading maps it, but gives no write view.
    CFile reading;
    ASSERT_TRUE(reading.Open(CString(path.wstring().c_str()), CFile::modeRead));
    Handle mapping(CreateFileMappingW(reading.m_hFile, nullptr, PAGE_READONLY, 0, 0, nullptr));
    ASSERT_NE(mapping.value, nullptr);
    EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0), nullptr);
    auto* view = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
    ASSERT_NE(view, nullptr);
    // The mark from the read-write mapping above is in the file, so a later, separate opening sees
    // it.
    EXPECT_EQ(view[8], '!');
    EXPECT_TRUE(UnmapViewOfFile(view));
}

TEST(FileMapping, UnnamedMappingsArePrivate) {
    Handle a(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 8, nullptr));
    Handle b(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 8, nullptr));
    // With a null name the second create must not find the first, so it reports a new object and
    // not ERROR_ALREADY_EXISTS.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    auto* va = static_cast<char*>(MapViewOfFile(a, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    auto* vb = static_cast<char*>(MapViewOfFile(b, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    ASSERT_TRUE(va && vb);
    va[0] = 'a';
    EXPECT_EQ(vb[0], 0);
    UnmapViewOfFile(va);
    UnmapViewOfFile(vb);
}

TEST(MachineObjectName, StaysInsideTheSharedMemoryFolderAndKeepsNamesApart) {
    // Names with separators, parent steps, a space, non-ASCII letters and text that already looks
    // like an escape. That last one must not end up equal to a name whose slash was really
    // escaped.
    const wchar_t* names[] = {L"a/b", L"a%2f;b",       L"a\\b", L"../../etc/passwd",
                              L"..",  L"\u00e4\u20ac", L"a b",  L"Global\\x/../y"};
    std::set<std::string> seen;
    for (const wchar_t* name : names) {
        std::string encoded = platform::MachineObjectName(name, "memory");
        // The last slash is at position 0, so it is the only one and the name cannot lead into
        // another folder.
        EXPECT_EQ(encoded.rfind('/'), 0u) << encoded;
        EXPECT_EQ(encoded.find(' '), std::string::npos) << encoded;
        EXPECT_TRUE(seen.insert(encoded).second) << encoded;
    }
    // Both prefixes, and no prefix at all, give the same name, while the kind in the second
    // argument keeps a mutex and a mapping of equal name apart.
    EXPECT_EQ(platform::MachineObjectName(L"Global\\n", "mutex"), platform::MachineObjectName(L"Local\\n", "mutex"));
    EXPECT_EQ(platform::MachineObjectName(L"n", "mutex"), platform::MachineObjectName(L"Local\\n", "mutex"));
    EXPECT_NE(platform::MachineObjectName(L"n", "mutex"), platform::MachineObjectName(L"n", "memory"));

    // 400 characters exceed the 255 that a file name may have, so the name has to be shortened.
    // Two names that differ only in character 401 must still come out different, so cutting off
    // the end would not do.
    const std::wstring longA(400, L'a');
    const std::wstring longB = longA + L"b";
    EXPECT_LT(platform::MachineObjectName(longA.c_str(), "memory").size(), 255u);
    EXPECT_NE(platform::MachineObjectName(longA.c_str(), "memory"),
              platform::MachineObjectName(longB.c_str(), "memory"));

    // A namespace keeps a run's objects apart from the same names elsewhere, and no name of it
    // leaves the folder.
    const std::string plainMutex = platform::MachineObjectName(L"n", "mutex");
    {
        // Slashes, dots and the space are dropped from the namespace, so "run-7/../x y" becomes
        // "run-7xy".
        platform::testing::ScopedEnv space("SONVARA_OBJECT_NAMESPACE", "run-7/../x y");
        const std::string spaced = platform::MachineObjectName(L"n", "mutex");
        EXPECT_NE(spaced, plainMutex);
        EXPECT_EQ(spaced, "/sonvara.ns-run-7xy.mutex.n");
        EXPECT_EQ(platform::MachineObjectName(L"n", "mutex"), spaced);
    }
    {
        platform::testing::ScopedEnv other("SONVARA_OBJECT_NAMESPACE", "run-8");
        EXPECT_NE(platform::MachineObjectName(L"n", "mutex"), plainMutex);
        EXPECT_NE(platform::MachineObjectName(L"n", "mutex"), "/sonvara.ns-run-7xy.mutex.n");
    }
    // The variable is looked up again on each call: with the scopes above ended, the plain name is
    // back.
    EXPECT_EQ(platform::MachineObjectName(L"n", "mutex"), plainMutex);

    // The same rule with a real object: its file must appear in /dev/shm under the encoded name,
    // despite the parent steps in the name.
    const std::wstring hostile = UniqueName(L"../../tmp/escape");
    Handle mapping(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 8, hostile.c_str()));
    ASSERT_NE(mapping.value, nullptr);
    const std::string file = "/dev/shm" + platform::MachineObjectName(hostile.c_str(), "memory");
    EXPECT_EQ(access(file.c_str(), F_OK), 0) << file;
}

TEST(NamedMutex, MutexHeldByAKilledProcessIsFreeAgain) {
    const std::wstring name = UniqueName(L"Global\\Box") + L".Mutex.Lock";
    Child child([&](int report) {
        HANDLE h = CreateMutexW(nullptr, TRUE, name.c_str());
        // 'o' means the child created the mutex and so owns it. Had it existed already, the
        // request for initial ownership would have been ignored and 'f' is sent.
        Tell(report, h && GetLastError() == ERROR_SUCCESS ? 'o' : 'f');
        HoldUntilKilled();
        return 0;
    });
    ASSERT_EQ(child.Report(), 'o');
    // Opened before the kill, so the object survives its owner and can report the abandonment. A
    // create after the kill could start a new mutex with no such history.
    Handle mutex(CreateMutexW(nullptr, FALSE, name.c_str()));
    ASSERT_NE(mutex.value, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(mutex, 30), WAIT_TIMEOUT);
    child.Kill();
    // An abandoned mutex is still handed to the waiter, who must release it. The state is reported
    // once: the next wait returns the ordinary WAIT_OBJECT_0.
    EXPECT_EQ(WaitForSingleObject(mutex, 2000), WAIT_ABANDONED);
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(ReleaseMutex(mutex));
}

TEST(NamedMutex, WaiterInAnotherProcessGetsItWhenReleased) {
    const std::wstring name = UniqueName(L"Box");
    Handle mutex(CreateMutexW(nullptr, TRUE, name.c_str()));
    ASSERT_NE(mutex.value, nullptr);
    Child child([&](int report) {
        HANDLE h = OpenMutexW(SYNCHRONIZE, FALSE, name.c_str());
        if (!h)
            return 1;
        // Tried before reporting, so that the parent cannot release the mutex until the child has
        // seen it held.
        if (WaitForSingleObject(h, 0) != WAIT_TIMEOUT)
            return 2;
        Tell(report, 'w');
        if (WaitForSingleObject(h, 5000) != WAIT_OBJECT_0)
            return 3;
        return ReleaseMutex(h) ? 0 : 4;
    });
    ASSERT_EQ(child.Report(), 'w');
    // Gives the child time to enter its long wait, so the release has to wake a waiter. If the
    // child is slower, it finds the mutex free and the test still passes.
    std::this_thread::sleep_for(20ms);
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_EQ(child.Reap(), 0);
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
    ReleaseMutex(mutex);
}

TEST(NamedMutex, IsRecursivePerThreadAcrossHandlesAndExclusiveBetweenThreads) {
    const std::wstring name = UniqueName(L"Box");
    Handle first(CreateMutexW(nullptr, FALSE, name.c_str()));
    Handle second(CreateMutexW(nullptr, TRUE, name.c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    // It existed, so asking for initial ownership gave none.
    EXPECT_FALSE(ReleaseMutex(second));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_OWNER));

    // Two waits through two handles by one thread add up to a count of 2 on the same mutex, so two
    // releases are needed before another thread can have it.
    EXPECT_EQ(WaitForSingleObject(first, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_OBJECT_0);
    DWORD other = 0;
    BOOL foreignRelease = TRUE;
    std::thread([&] {
        other = WaitForSingleObject(first, 20);
        foreignRelease = ReleaseMutex(first);
    }).join();
    EXPECT_EQ(other, WAIT_TIMEOUT);
    EXPECT_FALSE(foreignRelease);
    EXPECT_TRUE(ReleaseMutex(second));
    EXPECT_TRUE(ReleaseMutex(first));
    // The final check runs on another thread because this one could take the mutex again whether
    // or not it was fully released.
    std::thread([&] {
        other = WaitForSingleObject(second, 0);
        ReleaseMutex(second);
    }).join();
    EXPECT_EQ(other, WAIT_OBJECT_0);
}

TEST(NamedMutex, OwnerThreadEndingAbandonsIt) {
    const std::wstring name = UniqueName(L"Box");
    Handle mutex(CreateMutexW(nullptr, FALSE, name.c_str()));
    // The thread takes the mutex and ends without releasing it, while the handle stays open in the
    // main thread.
    std::thread([&] { WaitForSingleObject(mutex, 0); }).join();
    EXPECT_EQ(WaitForSingleObject(mutex, 1000), WAIT_ABANDONED);
    EXPECT_TRUE(ReleaseMutex(mutex));
}

TEST(NamedMutex, OwnerThatClosedItsHandleStillFreesItWhenItEnds) {
    const std::wstring name = UniqueName(L"Box");
    const std::wstring other = UniqueName(L"Other");
    // The kernel's thread id, needed for the probe below: tgkill with signal 0 sends nothing and
    // fails once the thread no longer exists.
    pid_t owner = 0;
    std::thread([&] {
        owner = static_cast<pid_t>(syscall(SYS_gettid));
        // Held robust mutexes form a list through their shared memory: taking one before and
        // releasing it after closing the other walks that list.
        HANDLE second = CreateMutexW(nullptr, TRUE, other.c_str());
        HANDLE h = CreateMutexW(nullptr, TRUE, name.c_str());
        CloseHandle(h);
        ReleaseMutex(second);
        CloseHandle(second);
    }).join();
    // The mapping is kept while the kernel may still walk the thread's list, until the thread is
    // gone, which on a loaded machine can be a moment after the join.
    ASSERT_TRUE(platform::testing::Eventually([&] { return syscall(SYS_tgkill, getpid(), owner, 0) != 0; }));
    {
        Handle mutex(CreateMutexW(nullptr, FALSE, name.c_str()));
        DWORD result = WaitForSingleObject(mutex, 1000);
        // Either result makes this thread the owner, so the release that follows must succeed.
        EXPECT_TRUE(result == WAIT_ABANDONED || result == WAIT_OBJECT_0) << result;
        EXPECT_TRUE(ReleaseMutex(mutex));
    }
    // Checked after the scope above has closed the last handle; only then may the backing file
    // disappear.
    const std::string file = "/dev/shm" + platform::MachineObjectName(name.c_str(), "mutex");
    EXPECT_NE(access(file.c_str(), F_OK), 0) << file;
}

TEST(NamedMutex, OpenFailsForAMissingNameAndAfterTheLastHolderLeft) {
    const std::wstring name = UniqueName(L"Box");
    SetLastError(0);
    EXPECT_EQ(OpenMutexW(SYNCHRONIZE, FALSE, name.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    {
        Handle mutex(CreateMutexW(nullptr, FALSE, name.c_str()));
        Handle opened(OpenMutexW(SYNCHRONIZE, FALSE, name.c_str()));
        EXPECT_NE(opened.value, nullptr);
    }
    // Both handles closed at the end of the scope, so the name must be unknown again.
    EXPECT_EQ(OpenMutexW(SYNCHRONIZE, FALSE, name.c_str()), nullptr);
}

TEST(NamedMutex, WaitAllTakesTheNamedMutexAndAnEventTogether) {
    const std::wstring name = UniqueName(L"Box");
    Handle mutex(CreateMutexW(nullptr, FALSE, name.c_str()));
    // This event resets itself when a wait takes it, which makes it visible whether a wait has
    // consumed it. The other two events stay set and only order the threads.
    Handle event(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    Handle go(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    Handle held(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    std::thread holder([&] {
        WaitForSingleObject(mutex, 0);
        SetEvent(held);
        WaitForSingleObject(go, 5000);
        ReleaseMutex(mutex);
    });
    // Without this the wait below could run before the holder has the mutex and succeed too early.
    ASSERT_EQ(WaitForSingleObject(held, 5000), WAIT_OBJECT_0);
    const HANDLE handles[] = {mutex, event};
    SetEvent(event);
    EXPECT_EQ(WaitForMultipleObjects(2, handles, TRUE, 30), WAIT_TIMEOUT);
    // The unfinished wait left the event signalled.
    SetEvent(go);
    // The event is not set a second time, so this can succeed only if the wait that timed out did
    // not consume it.
    EXPECT_EQ(WaitForMultipleObjects(2, handles, TRUE, 2000), WAIT_OBJECT_0);
    holder.join();
    // The completed wait took both objects at once: the event is reset, and this thread owns the
    // mutex and must release it.
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    EXPECT_TRUE(ReleaseMutex(mutex));
}

TEST(NamedMutex, CMutexLockInASecondProcessFailsWhileHeld) {
    const std::wstring name = UniqueName(L"Global\\Project") + L".Mutex.Lock";
    CMutex mutex(FALSE, name.c_str());
    ASSERT_TRUE(mutex.Lock(0));
    Child child([&](int) {
        CMutex other(FALSE, name.c_str());
        if (other.Lock(0))
            return 1;
        return 0;
    });
    // The child has ended before the mutex is unlocked, so its attempt surely fell in the time the
    // lock was held.
    EXPECT_EQ(child.Reap(), 0);
    EXPECT_TRUE(mutex.Unlock());
    // A new process repeats the attempt after the unlock, and exits with 0 only if it could both
    // take and release the mutex.
    Child after([&](int) {
        CMutex other(FALSE, name.c_str());
        return other.Lock(0) && other.Unlock() ? 0 : 1;
    });
    EXPECT_EQ(after.Reap(), 0);
}

}  // namespace

// The lock of the name space is one file for every user: one left unreadable for others (as
// by a creator's umask) is made readable again by its owner, and a reading hold is enough.
TEST(FileMapping, TheNameLockStaysReadableForEveryUser) {
    const int fd = shm_open("/sonvara.names.lock", O_RDONLY | O_CREAT | O_CLOEXEC, 0444);
    ASSERT_GE(fd, 0);
    struct stat status {};
    ASSERT_EQ(fstat(fd, &status), 0);
    // Changing the mode is the owner's right, so under another user's lock file the test is
    // skipped.
    if (status.st_uid != geteuid()) {
        close(fd);
        GTEST_SKIP() << "the lock belongs to another user";
    }
    // Takes the read permission from group and others through the open descriptor, the state a
    // strict umask would leave.
    ASSERT_EQ(fchmod(fd, 0400), 0);
    const std::wstring name = UniqueName(L"Local\\Locked");
    // Creating a named object uses the name lock, and that use is expected to bring the mode back
    // to 0444.
    Handle mapping(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 64, name.c_str()));
    EXPECT_NE(mapping.value, nullptr);
    // The descriptor still refers to the same file, so this shows that the file itself was
    // repaired and not replaced by a new one.
    ASSERT_EQ(fstat(fd, &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0444u);
    close(fd);
}
