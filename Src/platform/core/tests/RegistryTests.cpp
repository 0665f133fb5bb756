/*
 * Tests the Reg* calls on a registry kept in text files, with a separate file for each hive used
 * here. The fixture names a fresh folder in SONVARA_REGISTRY_DIR, and the tests judge results
 * through the same calls, through platform::RegistryFileIsValid and by looking at the files
 * themselves. One test changes the variable halfway, so the store has to follow it to another
 * folder within the same process. The last tests let threads and forked processes write together
 * and kill a writer at random moments, to show that no value is lost and the file stays whole.
 */
#include "platform/core/Errors.h"
#include "platform/core/Registry.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Every test works on hives in a fresh folder named by SONVARA_REGISTRY_DIR.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* previous = std::getenv("SONVARA_REGISTRY_DIR");
        m_previous = previous != nullptr ? previous : "";
        setenv("SONVARA_REGISTRY_DIR", m_dir.c_str(), 1);
    }
    void TearDown() override {
        if (m_previous.empty())
            unsetenv("SONVARA_REGISTRY_DIR");
        else
            setenv("SONVARA_REGISTRY_DIR", m_previous.c_str(), 1);
    }

    // Uses EXPECT because ASSERT can't be used in a function that returns a value; after a failure
    // the test continues with the handle it got. The caller closes the handle.
    HKEY Create(const wchar_t* path) {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                                 &key, nullptr),
                  ERROR_SUCCESS);
        return key;
    }
    // The size is in bytes and includes the terminator, so a text of 12 characters is stored as 13
    // wide characters.
    static LSTATUS SetString(HKEY key, const wchar_t* name, const std::wstring& text, DWORD type = REG_SZ) {
        return RegSetValueEx(key, name, 0, type, reinterpret_cast<const BYTE*>(text.c_str()),
                             static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    }
    static LSTATUS SetDword(HKEY key, const wchar_t* name, DWORD value) {
        return RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    }
    // Doesn't look at the type, so it serves REG_EXPAND_SZ as well and returns such text
    // unexpanded. The last character is taken to be the terminator and is dropped.
    static std::wstring GetString(HKEY key, const wchar_t* name) {
        DWORD size = 0;
        DWORD type = 0;
        if (RegQueryValueEx(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
            return L"<missing>";
        std::wstring text(size / sizeof(wchar_t), L'\0');
        RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size);
        text.resize(text.empty() ? 0 : text.size() - 1);
        return text;
    }
    // A key that can't be opened counts as 0, the same as a key without values.
    static DWORD ValueCount(const wchar_t* path) {
        HKEY key = nullptr;
        DWORD count = 0;
        if (RegOpenKey(HKEY_CURRENT_USER, path, &key) != ERROR_SUCCESS)
            return 0;
        RegQueryInfoKey(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr,
                        nullptr);
        RegCloseKey(key);
        return count;
    }
    std::string UserHive() const { return m_dir + "/current-user.reg"; }

    platform::testing::TempFolder m_folder{"sonvara-registry"};
    // Initialised from m_folder, so it must stay declared after it.
    std::string m_dir = m_folder.Path().string();
    std::string m_previous;
};

TEST_F(RegistryTest, TypedValuesSurviveAReloadFromTheFile) {
    HKEY key = Create(L"Software\\Sonvara\\Test");
    // Mixes characters that a line-based text file has to escape (newline, quote, tab, backslash,
    // a control character) with characters outside ASCII, one of them beyond 16 bits.
    std::wstring awkward = L"line one\nline \"two\"\t\\ end \u00e9\u20ac\U0001F600\x01";
    // Contains a zero byte and 0x0a, which is a newline, so the data would not survive being
    // treated as plain text.
    const BYTE binary[] = {0x00, 0xff, 0x10, 0x0a};
    // The literal adds its own terminator to the two written out, and sizeof counts it: 5 + 1 + 6
    // + 2 + 1 = 15 wide characters. All of them must come back.
    const wchar_t multi[] = L"first\0second\0\0";
    ULONGLONG big = 0x0102030405060708ull;
    EXPECT_EQ(SetString(key, L"Text", awkward), ERROR_SUCCESS);
    EXPECT_EQ(SetString(key, L"Expand", L"%HOME%/x", REG_EXPAND_SZ), ERROR_SUCCESS);
    EXPECT_EQ(SetString(key, L"Empty", L""), ERROR_SUCCESS);
    EXPECT_EQ(SetDword(key, L"Count", 0xdeadbeef), ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueEx(key, L"Blob", 0, REG_BINARY, binary, sizeof binary), ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueEx(key, L"List", 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(multi), sizeof multi),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueEx(key, L"Big", 0, REG_QWORD, reinterpret_cast<const BYTE*>(&big), sizeof big), ERROR_SUCCESS);
    // String data without its terminator is kept byte for byte too.
    EXPECT_EQ(RegSetValueEx(key, L"Raw", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"ab"), 2 * sizeof(wchar_t)),
              ERROR_SUCCESS);
    RegCloseKey(key);
    // Nothing is flushed explicitly; once the key is closed the file must already hold every
    // value.
    ASSERT_TRUE(platform::RegistryFileIsValid(UserHive()));

    // Another process's view: copy the file into a second folder and read it from there.
    std::string second = m_dir + "/copy";
    fs::create_directory(second);
    fs::copy_file(UserHive(), second + "/current-user.reg");
    // From here on the calls must read the copied file. State held in memory for the first folder
    // can't satisfy the checks below.
    setenv("SONVARA_REGISTRY_DIR", second.c_str(), 1);

    HKEY reopened = nullptr;
    // Key path and value name are given in another letter case than when they were made; both must
    // still be found.
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, L"SOFTWARE\\sonvara\\test", 0, KEY_READ, &reopened), ERROR_SUCCESS);
    EXPECT_EQ(GetString(reopened, L"text"), awkward);
    EXPECT_EQ(GetString(reopened, L"Empty"), L"");
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof value;
    EXPECT_EQ(RegQueryValueEx(reopened, L"Count", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(value, 0xdeadbeefu);
    // An entry with empty bytes has only its type compared here; the text of Expand is checked
    // after the loop.
    struct Raw {
        const wchar_t* name;
        DWORD type;
        std::vector<BYTE> bytes;
    } raws[] = {
        {L"Expand", REG_EXPAND_SZ, {}},
        {L"Blob", REG_BINARY, std::vector<BYTE>(binary, binary + sizeof binary)},
        {L"List", REG_MULTI_SZ,
         std::vector<BYTE>(reinterpret_cast<const BYTE*>(multi), reinterpret_cast<const BYTE*>(multi) + sizeof multi)},
        {L"Big", REG_QWORD,
         std::vector<BYTE>(reinterpret_cast<const BYTE*>(&big), reinterpret_cast<const BYTE*>(&big) + sizeof big)},
        {L"Raw", REG_SZ,
         std::vector<BYTE>(reinterpret_cast<const BYTE*>(L"ab"),
                           reinterpret_cast<const BYTE*>(L"ab") + 2 * sizeof(wchar_t))},
    };
    for (const Raw& raw : raws) {
        SCOPED_TRACE(std::string(raw.name, raw.name + wcslen(raw.name)));
        // Large enough for the longest value: List has 15 wide characters, 60 bytes where wchar_t
        // takes four.
        std::vector<BYTE> data(64);
        // The query overwrites size with the length of the data, so it has to be set to the
        // capacity again for every value.
        size = static_cast<DWORD>(data.size());
        ASSERT_EQ(RegQueryValueEx(reopened, raw.name, nullptr, &type, data.data(), &size), ERROR_SUCCESS);
        EXPECT_EQ(type, raw.type);
        // Cutting to the reported size makes the comparison cover the length too. Raw must come
        // back as two characters, with no terminator added.
        data.resize(size);
        if (!raw.bytes.empty()) {
            EXPECT_EQ(data, raw.bytes);
        }
    }
    EXPECT_EQ(GetString(reopened, L"Expand"), L"%HOME%/x");
    RegCloseKey(reopened);
}

TEST_F(RegistryTest, SmallBufferGivesMoreDataWithTheSizeNeeded) {
    HKEY key = Create(L"Software\\Sizes");
    SetString(key, L"Name", L"twelve chars");
    // Twelve characters and the terminator, in bytes.
    DWORD needed = 13 * sizeof(wchar_t);
    DWORD size = 0;
    // Without a buffer the call succeeds and reports the size, even though size was 0 on entry.
    EXPECT_EQ(RegQueryValueEx(key, L"Name", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, needed);
    wchar_t small[4];
    size = sizeof small;
    // With a buffer that is too small the call fails but still reports the full size, so a caller
    // can allocate that much and ask again.
    EXPECT_EQ(RegQueryValueEx(key, L"Name", nullptr, nullptr, reinterpret_cast<BYTE*>(small), &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, needed);
    EXPECT_EQ(RegQueryValueEx(key, L"Missing", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
}

TEST_F(RegistryTest, OpenFailsForMissingKeysAndClosedHandles) {
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, L"Software\\Nothing", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key, nullptr);
    key = Create(L"Software\\Once");
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // A closed handle stays recognisable as invalid, both for a second close and for a write.
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(SetDword(key, L"x", 1), ERROR_INVALID_HANDLE);
    // Work on the current user's hive must not create a file for another hive.
    EXPECT_FALSE(fs::exists(m_dir + "/local-machine.reg"));
}

TEST_F(RegistryTest, CreateReportsWhetherTheKeyIsNew) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    // Makes A and B in one call; the disposition describes the last key of the path.
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, L"A\\B", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    RegCloseKey(key);
    // The lower-case path must find the existing key. A store that respected case would report a
    // new one here.
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, L"a\\b", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    RegCloseKey(key);
    EXPECT_TRUE(platform::RegistryFileIsValid(m_dir + "/local-machine.reg"));
}

TEST_F(RegistryTest, TheFileTypesAreAHiveOfTheirOwn) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CLASSES_ROOT, L".mzq\\OpenWithList\\Viewer", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                             &key, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(SetDword(key, L"x", 7), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(platform::RegistryHiveFile(HKEY_CLASSES_ROOT), m_dir + "/classes-root.reg");
    EXPECT_TRUE(platform::RegistryFileIsValid(m_dir + "/classes-root.reg"));
    EXPECT_FALSE(fs::exists(m_dir + "/local-machine.reg"));
    // The extension's key must not show up under the current user: the two hives share nothing.
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, L".mzq", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, L".MZQ\\openwithlist\\viewer", 0, KEY_READ, &key), ERROR_SUCCESS);
    RegCloseKey(key);
}

TEST_F(RegistryTest, EnumeratesKeysByNameAndValuesInOrderMade) {
    HKEY key = Create(L"Software\\Enum");
    for (const wchar_t* name : {L"Zeta", L"alpha", L"Mid"}) {
        HKEY child = nullptr;
        RegCreateKey(key, name, &child);
        RegCloseKey(child);
    }
    SetDword(key, L"second", 2);
    SetDword(key, L"first", 1);
    // The value keeps its place and its first spelling and only takes the new data, so the
    // enumeration below gives "second" with 3 before "first".
    SetDword(key, L"SECOND", 3);  // same value: replaced in place

    std::vector<std::wstring> keys;
    wchar_t name[64];
    for (DWORD i = 0;; ++i) {
        // On input this is the room in characters, including the terminator; on output it is the
        // length without it. It therefore has to be set again for every call.
        DWORD length = 64;
        LSTATUS result = RegEnumKeyEx(key, i, name, &length, nullptr, nullptr, nullptr, nullptr);
        // The only regular way out of the loop. Any other error ends the test through the ASSERT,
        // so a failing call can't make it run forever.
        if (result == ERROR_NO_MORE_ITEMS)
            break;
        ASSERT_EQ(result, ERROR_SUCCESS);
        EXPECT_EQ(length, wcslen(name));
        keys.push_back(name);
    }
    // Sorted without regard to case. Ordering by character code would put "alpha" last, after
    // "Mid" and "Zeta".
    EXPECT_EQ(keys, (std::vector<std::wstring>{L"alpha", L"Mid", L"Zeta"}));

    std::vector<std::pair<std::wstring, DWORD>> values;
    for (DWORD i = 0;; ++i) {
        DWORD length = 64;
        DWORD data = 0;
        DWORD size = sizeof data;
        DWORD type = 0;
        LSTATUS result = RegEnumValue(key, i, name, &length, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size);
        if (result == ERROR_NO_MORE_ITEMS)
            break;
        ASSERT_EQ(result, ERROR_SUCCESS);
        values.emplace_back(name, data);
    }
    EXPECT_EQ(values, (std::vector<std::pair<std::wstring, DWORD>>{{L"second", 3}, {L"first", 1}}));

    // "alpha" needs 6 characters with its terminator, so room for 3 is not enough.
    DWORD shortLength = 3;
    EXPECT_EQ(RegEnumKeyEx(key, 0, name, &shortLength, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);

    DWORD subkeys = 0, maxSubkey = 0, count = 0, maxName = 0, maxData = 0;
    EXPECT_EQ(RegQueryInfoKey(key, nullptr, nullptr, nullptr, &subkeys, &maxSubkey, nullptr, &count, &maxName, &maxData,
                              nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(subkeys, 3u);
    // Name lengths leave out the terminator: 5 for "alpha", and 6 for "second" below. The longest
    // data is a DWORD of 4 bytes.
    EXPECT_EQ(maxSubkey, 5u);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(maxName, 6u);
    EXPECT_EQ(maxData, 4u);
    RegCloseKey(key);
}

TEST_F(RegistryTest, DeletesValuesAndKeysWithoutSubkeys) {
    HKEY key = Create(L"Software\\Del\\Inner");
    SetDword(key, L"v", 1);
    EXPECT_EQ(RegDeleteValue(key, L"V"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValue(key, L"V"), ERROR_FILE_NOT_FOUND);

    // Del still has the subkey Inner, and RegDeleteKey refuses a key with subkeys. Inner itself
    // can go, even while a handle to it is open.
    EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, L"Software\\Del"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, L"Software\\Del\\Inner"), ERROR_SUCCESS);
    // The handle of the deleted key is still open but its key is gone.
    EXPECT_EQ(SetDword(key, L"v", 1), ERROR_KEY_DELETED);
    RegCloseKey(key);
    EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, L"Software\\Del\\Inner"), ERROR_FILE_NOT_FOUND);

    key = Create(L"Software\\Tree\\A\\B");
    RegCloseKey(key);
    // Unlike RegDeleteKey this takes the subkeys along, and Tree itself as well.
    EXPECT_EQ(RegDeleteTree(HKEY_CURRENT_USER, L"Software\\Tree"), ERROR_SUCCESS);
    EXPECT_EQ(RegOpenKey(HKEY_CURRENT_USER, L"Software\\Tree", &key), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, ACorruptHiveIsNeitherReadNorOverwritten) {
    { std::ofstream(UserHive()) << "sonvara-registry 1\n[Software]\n\"broken\" = dword:12\nend\n"; }
    // The number lacks the 0x and the eight digits of a well-formed line, such as dword:0x00000001
    // in the next test.
    EXPECT_FALSE(platform::RegistryFileIsValid(UserHive()));
    HKEY key = nullptr;
    // Opening treats the damaged hive as having no keys. Creating has to report the damage
    // instead, because writing a new state would destroy what is still in the file.
    EXPECT_EQ(RegOpenKey(HKEY_CURRENT_USER, L"Software", &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegCreateKey(HKEY_CURRENT_USER, L"Software", &key), ERROR_REGISTRY_CORRUPT);
    std::ifstream in(UserHive());
    std::string content((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(content.find("dword:12"), std::string::npos);
}

// No call can make a name holding a NUL, so a file holding one was not written by the store.
TEST_F(RegistryTest, NamesHoldingANulMakeTheHiveCorrupt) {
    using namespace std::string_literals;
    const std::string header = "sonvara-registry 1\n";
    const std::string cases[] = {
        "[A%{0}B]\n",
        "[Software\\%{0}]\n",
        "[A\0B]\n"s,
        "[A]\n\"x\\u{0}y\" = dword:0x00000001\n",
        "[A]\n\"x\0y\" = dword:0x00000001\n"s,
    };
    for (const std::string& body : cases) {
        SCOPED_TRACE(body);
        // Header and end line are well formed, so the NUL alone decides that the file is rejected.
        const std::string content = header + body + "end\n";
        { std::ofstream(UserHive(), std::ios::binary) << content; }
        EXPECT_FALSE(platform::RegistryFileIsValid(UserHive()));
        HKEY key = nullptr;
        EXPECT_EQ(RegOpenKey(HKEY_CURRENT_USER, L"A", &key), ERROR_FILE_NOT_FOUND);
        std::ifstream in(UserHive(), std::ios::binary);
        // Comparing the whole content in binary mode shows that the failed open left every byte in
        // place.
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), content);
    }
    // The same names without the NUL read.
    { std::ofstream(UserHive()) << header << "[A%{41}B]\n\"x\\u{79}\" = dword:0x00000001\nend\n"; }
    EXPECT_TRUE(platform::RegistryFileIsValid(UserHive()));
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKey(HKEY_CURRENT_USER, L"AAB", &key), ERROR_SUCCESS);
    DWORD value = 0;
    DWORD size = sizeof value;
    EXPECT_EQ(RegQueryValueEx(key, L"xy", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size), ERROR_SUCCESS);
    EXPECT_EQ(value, 1u);
    RegCloseKey(key);
}

TEST_F(RegistryTest, AHiveIsReadableByItsOwnerOnly) {
    HKEY key = Create(L"Software\\Private");
    ASSERT_EQ(SetDword(key, L"x", 1), ERROR_SUCCESS);
    RegCloseKey(key);
    // Masking with perms::all leaves the nine access bits; of these only the owner's read and
    // write may be set.
    EXPECT_EQ(fs::status(UserHive()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(RegistryTest, ThreadsWritingAtOnceLoseNothing) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // Every thread opens its own handle to the same key, and the value names differ by thread:
        // 4 threads with 25 values give the 100 expected below. A write based on an outdated state
        // would drop another thread's values.
        threads.emplace_back([t] {
            HKEY key = nullptr;
            RegCreateKey(HKEY_CURRENT_USER, L"Software\\Threads", &key);
            for (int i = 0; i < 25; ++i)
                SetDword(key, (L"t" + std::to_wstring(t) + L"_" + std::to_wstring(i)).c_str(), static_cast<DWORD>(i));
            RegCloseKey(key);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(ValueCount(L"Software\\Threads"), 100u);
}

TEST_F(RegistryTest, ProcessesWritingAtOnceLoseNothing) {
    std::vector<pid_t> children;
    for (int p = 0; p < 3; ++p) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        // The child reports through its exit status, since a gtest failure recorded in its copy of
        // the process would not reach the parent.
        if (pid == 0) {
            HKEY key = nullptr;
            RegCreateKey(HKEY_CURRENT_USER, L"Software\\Processes", &key);
            bool ok = true;
            for (int i = 0; i < 20; ++i)
                ok = ok &&
                     SetDword(key, (L"p" + std::to_wstring(p) + L"_" + std::to_wstring(i)).c_str(), 1) == ERROR_SUCCESS;
            // _exit skips the exit handlers, so the child doesn't flush its copy of the parent's
            // buffered output, and it never returns into the test runner.
            _exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        // A child that died from a signal has no exit status, so WIFEXITED is checked first.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(ValueCount(L"Software\\Processes"), 60u);
}

// A writer killed at any moment leaves the previous or the next state, whole: the counter and
// the text written with it always agree.
TEST_F(RegistryTest, KilledWriterNeverLeavesATornFile) {
    // A fixed seed gives the same series of delays on every run, though where a kill lands still
    // depends on timing.
    std::mt19937 random(12345);
    int seenStates = 0;
    for (int round = 0; round < 30; ++round) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(ready[0]);
            HKEY key = nullptr;
            RegCreateKey(HKEY_CURRENT_USER, L"Software\\Crash", &key);
            for (DWORD n = 1;; ++n) {
                // The length and the letter both encode n: n = 27 gives 20027 times "b". The text
                // thus shows which write it came from, and a mixture of two writes would show as a
                // second letter.
                SetString(key, L"Text", std::wstring(20000 + n % 1000, static_cast<wchar_t>(L'a' + n % 26)));
                SetDword(key, L"Counter", n);
                if (n == 1)
                    (void)!write(ready[1], "x", 1);  // from here on every kill lands mid-stream
            }
        }
        // With the parent's copy of the write end closed, read returns at once if the child dies
        // early instead of waiting forever.
        close(ready[1]);
        // Waiting for the first complete pair matters because the hive survives from round to
        // round. A kill between the first text and the first counter would leave text 1 beside the
        // counter of an earlier round, and the check below would fail.
        char signal = 0;
        (void)!read(ready[0], &signal, 1);
        close(ready[0]);
        usleep(std::uniform_int_distribution<useconds_t>(0, 15000)(random));
        kill(pid, SIGKILL);
        // Makes sure the writer is gone before the file is examined, and clears away the ended
        // process.
        waitpid(pid, nullptr, 0);

        if (!fs::exists(UserHive()))
            continue;
        ASSERT_TRUE(platform::RegistryFileIsValid(UserHive())) << "round " << round;
        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKey(HKEY_CURRENT_USER, L"Software\\Crash", &key), ERROR_SUCCESS);
        std::wstring text = GetString(key, L"Text");
        DWORD counter = 0;
        DWORD size = sizeof counter;
        if (RegQueryValueEx(key, L"Counter", nullptr, nullptr, reinterpret_cast<BYTE*>(&counter), &size) ==
            ERROR_SUCCESS) {
            // Text is written first: it belongs to the counter's write or to the one after it.
            ASSERT_FALSE(text.empty());
            DWORD textOf = static_cast<DWORD>(text.size() - 20000);
            // With counter 41 the text has 20041 characters, or 20042 if the kill came between the
            // two writes. The modulo follows the writer's n % 1000, so 999 is followed by 0.
            EXPECT_TRUE(textOf == counter % 1000 || textOf == (counter + 1) % 1000) << "round " << round;
            EXPECT_EQ(text.find_first_not_of(text[0]), std::wstring::npos);
            ++seenStates;
        }
        RegCloseKey(key);
    }
    // Guards against a run in which every round was skipped and nothing was checked.
    EXPECT_GT(seenStates, 0);
}

}  // namespace
