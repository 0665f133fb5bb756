#include "file-services/FileNames.h"

#include "TestFolder.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <string>

using namespace FileIO;

namespace {

// A caller-owned path buffer as the in-place functions expect it.
struct PathBuffer {
    explicit PathBuffer(const wchar_t* text) { std::wcscpy(chars, text); }
    wchar_t chars[MAX_PATH + 1] = {};
    std::wstring str() const { return chars; }
};

// A path changed in place against a base folder: the result and the path afterwards.
struct BaseCase {
    const wchar_t* path;
    const wchar_t* base;
    bool result;
    const wchar_t* after;
};

template <typename Function>
void CheckAgainstBase(std::initializer_list<BaseCase> cases, Function function) {
    for (const BaseCase& c : cases) {
        SCOPED_TRACE(testing::Message() << CStringA(c.path).GetString() << " against " << CStringA(c.base).GetString());
        PathBuffer buffer(c.path);
        EXPECT_EQ(function(buffer.chars, c.base), c.result);
        EXPECT_EQ(buffer.str(), std::wstring(c.after));
    }
}

}  // namespace

TEST(FileNames, SplitsDriveDirectoryBaseAndExtension) {
    struct Case {
        const wchar_t* path;
        const wchar_t* drive;
        const wchar_t* directory;
        const wchar_t* base;
        const wchar_t* extension;
    } cases[] = {
        {L"C:\\dir\\name.ext", L"C:", L"\\dir\\", L"name", L".ext"},
        {L"C:/a/b.c/name", L"C:", L"/a/b.c/", L"name", L""},
        {L"\\\\server\\share\\x.txt", L"", L"\\\\server\\share\\", L"x", L".txt"},
        {L"/usr/lib/libx.so.1", L"", L"/usr/lib/", L"libx.so", L".1"},
        {L"name", L"", L"", L"name", L""},
        {L".ini", L"", L"", L"", L".ini"},
        {L"C:x.txt", L"C:", L"", L"x", L".txt"},
        {L"", L"", L"", L"", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "path " << CStringA(c.path).GetString());
        CFileNames names(c.path);
        EXPECT_STREQ(names.drive(), c.drive);
        EXPECT_STREQ(names.directory(), c.directory);
        EXPECT_STREQ(names.base(), c.base);
        EXPECT_STREQ(names.extension(), c.extension);
        EXPECT_STREQ(names.path(), c.path);
    }
}

TEST(FileNames, ChangedPartsRecomposeThePath) {
    CFileNames names(L"C:\\dir\\name.ext");
    names.extension(L"txt");
    EXPECT_STREQ(names.path(), L"C:\\dir\\name.txt");
    names.directory(L"x");
    EXPECT_STREQ(names.path(), L"C:x\\name.txt");
    // Reading a part after the path was composed splits it again.
    EXPECT_STREQ(names.directory(), L"x\\");
    EXPECT_STREQ(names.extension(), L".txt");
}

TEST(FileNames, FourPartConstructorComposesAndCopiesKeepState) {
    CFileNames names(L"D", L"\\data", L"file", L"log");
    EXPECT_STREQ(names.path(), L"D:\\data\\file.log");
    CFileNames copy = names;
    names.base(L"other");
    EXPECT_STREQ(copy.path(), L"D:\\data\\file.log");
    EXPECT_STREQ(names.path(), L"D:\\data\\other.log");
    EXPECT_STREQ(names.path(L"", L"/tmp/", L"a", L".b"), L"/tmp/a.b");
}

TEST(FileNames, DefaultObjectIsEmptyAndLongInputIsCut) {
    CFileNames empty;
    EXPECT_STREQ(empty.path(), L"");
    EXPECT_STREQ(empty.base(), L"");

    std::wstring longPath = L"C:\\" + std::wstring(400, L'a');
    CFileNames names(longPath.c_str());
    EXPECT_EQ(std::wcslen(names.path()), static_cast<size_t>(MAX_PATH));
    EXPECT_EQ(std::wcslen(names.base()), 256u);
}

TEST(FileNames, StripFileNameChoosesParts) {
    const CString path = L"C:\\m\\p\\file.sea";
    EXPECT_EQ(getFileName(path), CString(L"file.sea"));
    EXPECT_EQ(getFilePath(path), CString(L"C:\\m\\p\\"));
    EXPECT_EQ(stripFileExt(path), CString(L"C:\\m\\p\\file"));
    EXPECT_EQ(stripFileName(path, PartDrive | PartExtension), CString(L"C:.sea"));
    EXPECT_EQ(stripFileName(std::wstring(L"/a/b.c"), PartBase), std::wstring(L"b"));
    EXPECT_EQ(getFilePath(CString(L"file.sea")), CString());
}

TEST(FileNames, EnsureLimitedPathAddsOneBackslash) {
    CString a = L"C:\\data";
    EXPECT_TRUE(ensureLimitedPath(a));
    EXPECT_EQ(a, CString(L"C:\\data\\"));
    CString b = L"C:/data/";
    EXPECT_TRUE(ensureLimitedPath(b));
    EXPECT_EQ(b, CString(L"C:/data/"));
    CString empty;
    EXPECT_FALSE(ensureLimitedPath(empty));
    EXPECT_FALSE(ensureLimitedPath(static_cast<wchar_t*>(nullptr)));

    // A full buffer has no room for the separator.
    PathBuffer full(std::wstring(MAX_PATH, L'x').c_str());
    EXPECT_FALSE(ensureLimitedPath(full.chars));
    EXPECT_EQ(full.str().size(), static_cast<size_t>(MAX_PATH));
}

TEST(FileNames, WithSeparatorEndsAFolderInOneSeparator) {
    const std::wstring longest(MAX_PATH - 1, L'x');
    const std::wstring full(MAX_PATH, L'x');
    struct Case {
        std::wstring folder;
        std::wstring expected;
    };
    const Case cases[] = {
        {L"", L""},
        {L"C:\\data", L"C:\\data\\"},
        {L"C:\\data\\", L"C:\\data\\"},
        {L"/srv/data/", L"/srv/data/"},
        {L"relative", L"relative\\"},
        {longest, longest + L"\\"},
        {full, full},
    };
    for (const Case& c : cases)
        EXPECT_EQ(withSeparator(CString(c.folder.c_str())), CString(c.expected.c_str())) << c.folder.size();
}

TEST(FileNames, AbsolutePathsIncludeThoseFromTheRoot) {
    for (const wchar_t* path : {L"C:\\", L"c:/x", L"\\\\srv\\sh", L"\\/x", L"/usr/x", L"/", L"\\x"})
        EXPECT_TRUE(isAbsolutePath(path)) << CStringA(path).GetString();
    for (const wchar_t* path : {L"C:", L"C:x", L"ab", L"", L"a/b", L"./x"})
        EXPECT_FALSE(isAbsolutePath(path)) << CStringA(path).GetString();
    EXPECT_FALSE(isAbsolutePath(nullptr));
}

TEST(FileNames, NetworkPathsAndDepth) {
    EXPECT_FALSE(isNetworkPath(L"\\\\a"));
    EXPECT_TRUE(isNetworkPath(L"\\\\ab"));
    EXPECT_FALSE(isNetworkPath(L"//ab"));

    EXPECT_EQ(getPathDepth(L"C:\\"), 0);
    EXPECT_EQ(getPathDepth(L"C:\\a\\b\\"), 2);
    EXPECT_EQ(getPathDepth(L"a\\b"), 1);
    EXPECT_EQ(getPathDepth(L"\\\\srv\\share\\x"), 3);
    EXPECT_EQ(getPathDepth(L"/home/user/"), 2);
}

TEST(FileNames, OneDirUpRemovesTheLastElement) {
    struct Case {
        const wchar_t* path;
        bool result;
        const wchar_t* after;
    } cases[] = {
        {L"C:\\a\\b", true, L"C:\\a\\"},
        {L"C:\\a\\b\\", true, L"C:\\a\\"},
        {L"C:\\", false, L"C:\\"},
        {L"a", false, L"a"},
        {L"a\\b", true, L"a\\"},
        {L"/a", true, L"/"},
        {L"/", false, L"/"},
        {L"", false, L""},
    };
    for (const Case& c : cases) {
        PathBuffer buffer(c.path);
        EXPECT_EQ(oneDirUp(buffer.chars), c.result) << CStringA(c.path).GetString();
        EXPECT_EQ(buffer.str(), std::wstring(c.after));
    }
    CString text = L"C:\\";
    EXPECT_FALSE(oneDirUp(text));
    EXPECT_EQ(text, CString(L"C:\\"));
}

TEST(FileNames, CommonRootEndsInSeparator) {
    EXPECT_STREQ(getCommonRootDir(L"C:\\a\\bc\\x", L"C:\\A\\bd\\y"), L"C:\\a\\");
    EXPECT_STREQ(getCommonRootDir(CString(L"C:\\m\\pq\\x"), CString(L"C:\\m\\p\\")), L"C:\\m\\");
    EXPECT_STREQ(getCommonRootDir(L"/home/a/x", L"/home/b/"), L"/home/");
    EXPECT_STREQ(getCommonRootDir(L"C:\\x", L"D:\\x"), L"");
    EXPECT_STREQ(getCommonRootDir(L"ab", L"ac"), L"a");
}

TEST(FileNames, MakePathRelative) {
    const std::initializer_list<BaseCase> cases = {
        {L"C:\\m\\p\\", L"c:\\M\\P", true, L"./"},
        {L"C:\\m\\p\\x\\y.txt", L"C:\\m\\p\\", true, L"x\\y.txt"},
        {L"C:\\m\\p\\sub\\x.sea", L"C:\\m\\p\\cfg", true, L"..\\sub\\x.sea"},
        {L"C:\\m\\p\\q\\sub\\x.sea", L"C:\\m\\p\\cfg\\deep", true, L"..\\..\\q\\sub\\x.sea"},
        {L"D:\\x.txt", L"C:\\m\\", false, L"D:\\x.txt"},
        {L"C:\\data\\x.txt", L"C:\\prog\\", false, L"C:\\data\\x.txt"},
        {L"rel\\x.txt", L"C:\\m\\", false, L"rel\\x.txt"},
        {L"C:\\m\\x.txt", L"", false, L"C:\\m\\x.txt"},
        // Paths from the root: the separator added to the base agrees with the path's '/'.
        {L"/home/u/proj/cfg/a.sea", L"/home/u/proj", true, L"cfg/a.sea"},
        {L"/home/u/proj/data/a.sea", L"/home/u/proj/cfg", true, L"..\\data/a.sea"},
        {L"/home/a/x", L"/home/b", false, L"/home/a/x"},
    };
    CheckAgainstBase(cases, [](wchar_t* path, const wchar_t* base) { return makePathRelative(path, base); });
    // The CString form gives the same.
    CheckAgainstBase(cases, [](wchar_t* path, const wchar_t* base) {
        CString text = path;
        const bool result = makePathRelative(text, base);
        std::wcscpy(path, text.GetString());
        return result;
    });
}

TEST(FileNames, MakePathAbsolute) {
    CheckAgainstBase(
        {
            {L"..\\..\\lib\\a.dll", L"C:\\m\\p\\bin\\", true, L"C:\\m\\lib\\a.dll"},
            {L"x.sea", L"C:\\m", true, L"C:\\m\\x.sea"},
            {L".\\..\\a.txt", L"C:\\m\\p", true, L"C:\\m\\a.txt"},
            {L"..\\..\\..\\a.txt", L"C:\\m\\", true, L"C:\\a.txt"},
            {L"./x/../y", L"/opt/app", true, L"/opt/app\\x/../y"},
            {L"../../../../etc", L"/opt/app", true, L"/etc"},
            {L"C:\\a.txt", L"C:\\m", false, L"C:\\a.txt"},
            {L"/abs", L"/opt", false, L"/abs"},
            {L"x", L"", false, L"x"},
        },
        [](wchar_t* path, const wchar_t* base) { return makePathAbsolute(path, base); });
}

TEST(FileNames, RelativeAndAbsoluteRoundTrip) {
    const wchar_t* base = L"C:\\m\\p\\cfg\\";
    CString path = L"C:\\m\\p\\data\\run\\x.dat";
    ASSERT_TRUE(makePathRelative(path, base));
    ASSERT_TRUE(makePathAbsolute(path, base));
    EXPECT_TRUE(equivalentFileNames(path, CString(L"C:\\m\\p\\data\\run\\x.dat")));
}

TEST(FileNames, OverlongResultsAreRefusedUnchanged) {
    const std::wstring base = L"C:\\" + std::wstring(250, L'b');
    CString path = std::wstring(20, L'x').c_str();
    const CString before = path;
    EXPECT_FALSE(makePathAbsolute(path, base.c_str()));
    EXPECT_EQ(path, before);

    CString tooLong = (L"C:\\" + std::wstring(300, L'y')).c_str();
    EXPECT_FALSE(ensureLimitedPath(tooLong));
    EXPECT_EQ(tooLong.GetLength(), 303);
}

TEST(FileNames, IsContentComparesFullPaths) {
    TestFolder folder;
    const CString root = folder.Path();
    EXPECT_TRUE(isContent(root, root));
    EXPECT_TRUE(isContent(root + L"/", root + L"/sub/file.txt"));
    EXPECT_TRUE(isContent(root, root + L"\\sub\\..\\x"));
    EXPECT_FALSE(isContent(root + L"/sub", root + L"/subway/x"));
    EXPECT_FALSE(isContent(root + L"/sub", root));
    EXPECT_TRUE(isContent(L"/", root));
}

TEST(FileNames, ReservedNamesComparedOverTheBaseLength) {
    for (const wchar_t* name : {L"NUL", L"nul.txt", L"LPT9.log", L"CO.txt", L".ini", L"Com3", L"con.txt", L"", L"C"})
        EXPECT_TRUE(isReservedFilename(name)) << CStringA(name).GetString();
    for (const wchar_t* name : {L"NULL.txt", L"COM10", L"CONFIG", L"CONFIG.SYS", L"data.csv", L"LPT0"})
        EXPECT_FALSE(isReservedFilename(name)) << CStringA(name).GetString();
}

TEST(FileNames, SanitizeFileNameReplacesUnsafeCharacters) {
    struct Case {
        const wchar_t* name;
        bool changed;
        const wchar_t* after;
    } cases[] = {
        {L"a:b?c", true, L"a-b.c"},
        {L"a\tb", true, L"a$b"},
        {L"plain.txt", false, L"plain.txt"},
        {L"x\\y/z*'\"<>|", true, L"x-y-z.`\u00B4()!"},
        {L"M\u00FCller \u00E9t\u00E9.txt", false, L"M\u00FCller \u00E9t\u00E9.txt"},
        {L"bell\x07", true, L"bell$"},
    };
    for (const Case& c : cases) {
        CString name = c.name;
        EXPECT_EQ(sanitizeFileName(name), c.changed) << CStringA(c.name).GetString();
        EXPECT_EQ(name, CString(c.after));
    }
    // Longer than a path may be: still one name, without separators.
    const std::wstring stem(300, L'a');
    CString longName = (stem + L"/../x:y").c_str();
    EXPECT_TRUE(sanitizeFileName(longName));
    EXPECT_EQ(std::wstring(longName.GetString()), stem + L"-..-x-y");
}

TEST(FileNames, SanitizeFilePathKeepsDriveColonOfAbsolutePaths) {
    PathBuffer absolute(L"C:/a:b/c?");
    EXPECT_TRUE(sanitizeFilePath(absolute.chars));
    EXPECT_EQ(absolute.str(), L"C:\\a:b\\c.");

    PathBuffer relative(L"a:b/c<1>");
    EXPECT_TRUE(sanitizeFilePath(relative.chars));
    EXPECT_EQ(relative.str(), L"a-b\\c(1)");

    // Turning slashes alone is no change: the buffer shows it, the CString stays as it was.
    PathBuffer slashes(L"x/y");
    EXPECT_FALSE(sanitizeFilePath(slashes.chars));
    EXPECT_EQ(slashes.str(), L"x\\y");
    CString text = L"x/y";
    EXPECT_FALSE(sanitizeFilePath(text));
    EXPECT_EQ(text, CString(L"x/y"));

    // A path from the root is absolute: its colons stay.
    CString rooted = L"/data/a:b";
    EXPECT_FALSE(sanitizeFilePath(rooted));
    PathBuffer rootedBuffer(L"/data/a:b*");
    EXPECT_TRUE(sanitizeFilePath(rootedBuffer.chars));
    EXPECT_EQ(rootedBuffer.str(), L"\\data\\a:b.");
}

TEST(FileNames, NormalizeAndCompare) {
    CString name = L"c:/Data/File.txt";
    normalizeFileName(name);
    EXPECT_EQ(name, CString(L"C:\\DATA\\FILE.TXT"));

    EXPECT_TRUE(equivalentFileNames(L"C:/A/b.txt", L"c:\\a\\B.TXT"));
    EXPECT_FALSE(equivalentFileNames(L"a\\b", L"a\\b\\"));
    EXPECT_FALSE(equivalentFileNames(L"a\\b", L"a\\c"));
    EXPECT_TRUE(equivalentFileNames(CString(), CString()));
}

TEST(FileNames, NormalizingIgnoresTheProcessLocale) {
    // Two programs in different locales must agree on one path, letters beyond ASCII included.
    const char* const before = std::setlocale(LC_CTYPE, nullptr);
    const std::string kept = before != nullptr ? before : "C";
    for (const char* locale : {"C", "C.UTF-8"}) {
        ASSERT_NE(std::setlocale(LC_CTYPE, locale), nullptr) << locale;
        CString name = L"/data/m\u00fcller/\u00e9t\u00e9.sea";
        normalizeFileName(name);
        EXPECT_EQ(name, CString(L"\\DATA\\M\u00dcLLER\\\u00c9T\u00c9.SEA")) << locale;
        EXPECT_TRUE(equivalentFileNames(L"M\u00fcller", L"m\u00dcLLER")) << locale;
    }
    std::setlocale(LC_CTYPE, kept.c_str());
}

TEST(FileNames, BuildPatternKeepsDots) {
    EXPECT_EQ(buildPattern(L"abc.de"), CString(L"???.??"));
    EXPECT_EQ(buildPattern(L""), CString());
    EXPECT_EQ(buildPattern(L"a.b.c"), CString(L"?.?.?"));
}
