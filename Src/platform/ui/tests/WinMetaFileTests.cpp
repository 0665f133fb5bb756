// Windows metafiles converted into pictures: frames, drawing into DCs, and data that is no
// complete metafile. The files are written by make_wmf.py.

#include "platform/ui/Dc.h"
#include "platform/ui/EnhMetaFile.h"
#include "platform/ui/UiTesting.h"

#include "platform/core/Errors.h"
#include "platform/testing/Processes.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/BuildPaths.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace win_metafile_tests {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
// Length in bytes of the header that placeable files carry before the actual metafile.
// SetWinMetaFileBits expects the data without it.
constexpr size_t kPlaceable = 22;

using Bytes = std::vector<unsigned char>;

// A file of make_wmf.py without its placeable header.
Bytes Records(const std::string& arguments) {
    platform::testing::TempFolder folder;
    const std::filesystem::path file = folder / "f.wmf";
    platform::testing::CommandOutput("/usr/bin/python3 " + platform::testing::TreePath(MAKE_WMF_SCRIPT) + " " +
                                     file.string() + " " + arguments);
    std::ifstream in(file, std::ios::binary);
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that is missing or holds no more than the header gives an empty vector, so a failed
    // script run shows up in the caller's checks.
    return bytes.size() > kPlaceable ? Bytes(bytes.begin() + kPlaceable, bytes.end()) : Bytes();
}

// Passes no reference DC and no picture information, so the size of the picture has to come from
// the records themselves.
HENHMETAFILE Convert(const Bytes& bytes) {
    return SetWinMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data(), nullptr, nullptr);
}

// Overwrites two bytes in place, low byte first: 0x0214 becomes 14 02. The vector does not grow,
// so at + 1 must lie inside it.
void PutWord(Bytes& bytes, size_t at, unsigned value) {
    bytes[at] = static_cast<unsigned char>(value & 0xFF);
    bytes[at + 1] = static_cast<unsigned char>((value >> 8) & 0xFF);
}
// The low word goes first, so 0x80000000 becomes 00 00 00 80.
void PutDWord(Bytes& bytes, size_t at, unsigned value) {
    PutWord(bytes, at, value & 0xFFFF);
    PutWord(bytes, at + 2, value >> 16);
}

// A memory DC with a white bitmap.
class Surface {
public:
    // The order matters: the bitmap is made to match the DC, and filling works only once it is
    // selected. The fill gives the tests a known white to compare with.
    Surface(int width, int height) {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&dc, width, height);
        old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, width, height, kWhite);
    }
    // A bitmap should not be deleted while it is selected into a DC. The members are destroyed
    // after this body, bitmap before dc, so the old bitmap has to go back first.
    ~Surface() { dc.SelectObject(old); }
    CDC dc;

private:
    CBitmap bitmap;
    CBitmap* old = nullptr;
};

class WinMetaFile : public ::testing::Test {
protected:
    void SetUp() override { platform::ui::StartForTests(); }
};

TEST_F(WinMetaFile, RecordsBecomeAPictureFramedByTheirWindow) {
    HENHMETAFILE picture = Convert(Records("rect 2000 1000"));
    ASSERT_NE(picture, nullptr) << platform::ui::WinMetaFileProblem().GetString();
    EXPECT_TRUE(platform::ui::WinMetaFileProblem().IsEmpty());
    const CSize frame = platform::ui::EnhMetaFileSize(picture);
    // Without this check an empty frame would pass the next line, as 0 equals 2 * 0.
    ASSERT_GT(frame.cy, 0);
    EXPECT_EQ(frame.cx, 2 * frame.cy);

    // Red left half, blue bottom-right quarter, white top-right quarter, read back by an
    // independent PNG decoder.
    platform::testing::TempFolder folder;
    ASSERT_TRUE(platform::ui::SaveEnhMetaFileAsPng(picture, CString((folder / "p.png").wstring().c_str())));
    const int w = frame.cx, h = frame.cy;
    std::ostringstream points;
    // Five points as x y pairs. For a 200 x 100 frame they are (50, 50), (150, 75), (150, 25),
    // (97, 75) and (103, 25); the last two lie 3 pixels on either side of the middle and so pin
    // down the edge between the halves.
    points << w / 4 << ' ' << h / 2 << ' ' << 3 * w / 4 << ' ' << 3 * h / 4 << ' ' << 3 * w / 4 << ' ' << h / 4 << ' '
           << w / 2 - 3 << ' ' << 3 * h / 4 << ' ' << w / 2 + 3 << ' ' << h / 4;
    std::istringstream pixels(platform::testing::CommandOutput("/usr/bin/python3 " +
                                                               platform::testing::TreePath(PNG_PIXELS_SCRIPT) + " " +
                                                               (folder / "p.png").string() + " " + points.str()));
    // The script's output starts with the picture's width and height, followed by four numbers for
    // each point.
    int pw = 0, ph = 0;
    pixels >> pw >> ph;
    EXPECT_EQ(pw, w);
    EXPECT_EQ(ph, h);
    // The colours are in the order of the points above.
    const int expected[][3] = {{255, 0, 0}, {0, 0, 255}, {255, 255, 255}, {255, 0, 0}, {255, 255, 255}};
    for (const auto& rgb : expected) {
        // Alpha is read so that the stream moves on to the next point, but it is not compared.
        int r = 0, g = 0, b = 0, a = 0;
        pixels >> r >> g >> b >> a;
        EXPECT_EQ(r, rgb[0]);
        EXPECT_EQ(g, rgb[1]);
        EXPECT_EQ(b, rgb[2]);
    }
    EXPECT_TRUE(DeleteEnhMetaFile(picture));
}

TEST_F(WinMetaFile, PlayingStretchesThePictureIntoTheLogicalRectangle) {
    HENHMETAFILE picture = Convert(Records("rect 2000 1000"));
    ASSERT_NE(picture, nullptr);
    Surface surface(200, 200);
    // Twice the logical units per pixel and an origin of (20, 40): the rectangle (20, 40)-(220,
    // 240) covers the device pixels (0, 0)-(100, 100).
    surface.dc.SetMapMode(MM_ANISOTROPIC);
    // The extents count only in a scaling map mode, so they are set after SetMapMode. A logical x
    // of 220 becomes (220 - 20) / 2 = 100.
    surface.dc.SetWindowExt(2, 2);
    surface.dc.SetViewportExt(1, 1);
    surface.dc.SetWindowOrg(20, 40);
    const RECT target{20, 40, 220, 240};
    ASSERT_TRUE(PlayEnhMetaFile(surface.dc.m_hDC, picture, &target));
    // GetPixel takes logical coordinates too. Back in MM_TEXT with origin 0, the numbers below are
    // plain device pixels.
    surface.dc.SetMapMode(MM_TEXT);
    surface.dc.SetWindowOrg(0, 0);
    EXPECT_EQ(surface.dc.GetPixel(25, 50), kRed);
    EXPECT_EQ(surface.dc.GetPixel(75, 75), kBlue);
    EXPECT_EQ(surface.dc.GetPixel(75, 25), kWhite);
    EXPECT_EQ(surface.dc.GetPixel(150, 50), kWhite);  // nothing outside the rectangle
    EXPECT_EQ(surface.dc.GetPixel(50, 150), kWhite);

    // A null picture or a null rectangle is answered with FALSE.
    EXPECT_FALSE(PlayEnhMetaFile(surface.dc.m_hDC, nullptr, &target));
    EXPECT_FALSE(PlayEnhMetaFile(surface.dc.m_hDC, picture, nullptr));

    // Played again at another size, and mirrored left to right (right and left swapped).
    Surface again(200, 200);
    // The 40 x 20 target has its middle at x = 120, y = 110: (105, 110) is in the red half, (135,
    // 117) in the blue quarter, and x = 145 is past the right edge at 140.
    const RECT smaller{100, 100, 140, 120};
    ASSERT_TRUE(PlayEnhMetaFile(again.dc.m_hDC, picture, &smaller));
    EXPECT_EQ(again.dc.GetPixel(105, 110), kRed);
    EXPECT_EQ(again.dc.GetPixel(135, 117), kBlue);
    EXPECT_EQ(again.dc.GetPixel(145, 110), kWhite);
    // With left at 100 and right at 0, the red half lands on x 50 to 100 and the blue quarter at
    // the bottom left.
    const RECT mirrored{100, 0, 0, 100};
    ASSERT_TRUE(PlayEnhMetaFile(again.dc.m_hDC, picture, &mirrored));
    EXPECT_EQ(again.dc.GetPixel(75, 25), kRed);
    EXPECT_EQ(again.dc.GetPixel(25, 75), kBlue);
    EXPECT_EQ(again.dc.GetPixel(25, 25), kWhite);
    DeleteEnhMetaFile(picture);
}

TEST_F(WinMetaFile, AWindowWithYUpwardsIsDrawnTheRightWayUp) {
    platform::testing::TempFolder folder;
    // With "corpus" the script takes a folder and writes a set of named files there, so the
    // placeable header has to be cut off here instead of in Records.
    platform::testing::CommandOutput("/usr/bin/python3 " + platform::testing::TreePath(MAKE_WMF_SCRIPT) + " " +
                                     folder.Path().string() + " corpus");
    std::ifstream in(folder / "y-up.wmf", std::ios::binary);
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), kPlaceable);
    HENHMETAFILE picture = Convert(Bytes(bytes.begin() + kPlaceable, bytes.end()));
    ASSERT_NE(picture, nullptr) << platform::ui::WinMetaFileProblem().GetString();
    Surface surface(100, 100);
    const RECT target{0, 0, 100, 100};
    ASSERT_TRUE(PlayEnhMetaFile(surface.dc.m_hDC, picture, &target));
    // The square (0, 0)-(50, 50) with y upwards from the bottom: the bottom-left quarter.
    EXPECT_EQ(surface.dc.GetPixel(25, 75), kRed);
    // The top left would be red if the y axis were taken as pointing down.
    EXPECT_EQ(surface.dc.GetPixel(25, 25), kWhite);
    DeleteEnhMetaFile(picture);
}

TEST_F(WinMetaFile, EveryCutOfTheRecordsIsRefusedWithAReason) {
    const Bytes whole = Records("rect 200 100");
    ASSERT_FALSE(whole.empty());
    // Runs from 0 bytes up to one less than the whole, which is itself complete and so left out.
    for (size_t length = 0; length < whole.size(); ++length) {
        // Each cut in a buffer of its own size, so that a read past it shows under the sanitizer.
        Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        // Clears the error first, so that the code checked below was set by this very call.
        SetLastError(0);
        EXPECT_EQ(SetWinMetaFileBits(static_cast<UINT>(length), length ? cut.data() : nullptr, nullptr, nullptr),
                  nullptr)
            << length;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA)) << length;
        EXPECT_FALSE(platform::ui::WinMetaFileProblem().IsEmpty()) << length;
    }
}

TEST_F(WinMetaFile, BrokenHeadersAndRecordsAreRefused) {
    const Bytes whole = Records("rect 200 100");
    // The cases below write at fixed offsets up to byte 21 and at offsets counted back from the
    // end, so the data must be long enough for them.
    ASSERT_GT(whole.size(), 40U);
    // Header: type, header size, version, size (4 bytes at 6), objects, largest record (4 bytes
    // at 12). First record at 18: its size in words (4 bytes), its function.
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*spoil)(Bytes&);
        const wchar_t* problem;
    };
    // Each case spoils one part of otherwise good data. Sizes are counted in 16-bit words: with 58
    // bytes in total, 40 bytes or 20 words follow the header, so a first record of 20 + 1 = 21
    // words is one too long.
    const Case cases[] = {
        {"type 3", [](Bytes& b) { PutWord(b, 0, 3); }, L"no metafile header"},
        {"header size 8", [](Bytes& b) { PutWord(b, 2, 8); }, L"no metafile header"},
        {"version 0x200", [](Bytes& b) { PutWord(b, 4, 0x200); }, L"no metafile header"},
        {"size 2^31 words", [](Bytes& b) { PutDWord(b, 6, 0x80000000u); }, L"more data than there is"},
        {"largest record 0", [](Bytes& b) { PutDWord(b, 12, 0); }, L"largest record"},
        {"largest record 2^31", [](Bytes& b) { PutDWord(b, 12, 0x80000000u); }, L"largest record"},
        {"record size 2^31", [](Bytes& b) { PutDWord(b, 18, 0x80000000u); }, L"reaches past the end"},
        {"record size 0", [](Bytes& b) { PutDWord(b, 18, 0); }, L"reaches past the end"},
        {"record size one word past the end",
         [](Bytes& b) { PutDWord(b, 18, static_cast<unsigned>((b.size() - 18) / 2 + 1)); }, L"reaches past the end"},
        {"end record turned into a move",
         [](Bytes& b) {
             // The end record is the last 6 bytes: a size of 3 words, then function 0. Giving it
             // another function and the same size lets the records fill the data exactly, with
             // none that ends them.
             PutWord(b, b.size() - 2, 0x0214);
             PutDWord(b, b.size() - 6, 3);
         },
         L"without an end record"},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh copy, so the damage does not add up.
        Bytes bytes = whole;
        c.spoil(bytes);
        EXPECT_EQ(Convert(bytes), nullptr) << c.what;
        // The text is that of the latest conversion, so it must be read before the next case. It
        // ties the refusal to the intended check and not to some other one.
        EXPECT_NE(platform::ui::WinMetaFileProblem().Find(c.problem), -1)
            << c.what << ": " << CStringA(platform::ui::WinMetaFileProblem()).GetString();
    }
}

TEST_F(WinMetaFile, PointListsLongerThanTheirRecordsAreRefused) {
    platform::testing::TempFolder folder;
    platform::testing::CommandOutput("/usr/bin/python3 " + platform::testing::TreePath(MAKE_WMF_SCRIPT) + " " +
                                     folder.Path().string() + " corpus");
    for (const char* name : {"polygon.wmf", "polyline.wmf", "polypolygon.wmf"}) {
        std::ifstream in(folder / name, std::ios::binary);
        Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_GT(bytes.size(), kPlaceable) << name;
        // From here offsets count from the metafile header, which takes 18 bytes, so the first
        // record is at 18.
        bytes.erase(bytes.begin(), bytes.begin() + kPlaceable);
        // The unchanged data must convert first; otherwise the refusal further down could have
        // another cause than the count.
        HENHMETAFILE good = Convert(bytes);
        EXPECT_NE(good, nullptr) << name << ": " << CStringA(platform::ui::WinMetaFileProblem()).GetString();
        DeleteEnhMetaFile(good);
        // The point list's record is the one before the end record (and a move and a line of the
        // polyline file); its first parameter is the count.
        size_t at = 18;
        size_t list = 0;
        // A record's head is 6 bytes, 4 for its size and 2 for its function, and must fit in
        // before it is read. The files are small, so the low word of the size is enough.
        while (at + 6 <= bytes.size()) {
            const unsigned words = bytes[at] | (bytes[at + 1] << 8);
            const unsigned function = bytes[at + 4] | (bytes[at + 5] << 8);
            if (function == 0x0324 || function == 0x0325 || function == 0x0538)
                list = at;
            // Function 0 marks the end. A size of 0 would leave the offset where it is and the
            // loop would not finish.
            if (function == 0 || words == 0)
                break;
            // The size is in words and includes the head: a record of 3 words moves the offset by
            // 6 bytes.
            at += 2 * words;
        }
        // 0 cannot be a record's offset, as records start at 18, so it serves as "not found".
        ASSERT_NE(list, 0U) << name;
        // The first parameter follows the 6 byte head. 0x7FFF claims 32767 entries, far more than
        // the record holds.
        PutWord(bytes, list + 6, 0x7FFF);
        EXPECT_EQ(Convert(bytes), nullptr) << name;
        EXPECT_NE(platform::ui::WinMetaFileProblem().Find(L"fewer values"), -1) << name;
    }
}

TEST_F(WinMetaFile, PictureInformationAndHugeDataAreRefused) {
    const Bytes whole = Records("rect 200 100");
    // The bytes are a complete metafile, so the refusal comes from the fourth argument, which is
    // not null here. The cast merely supplies a pointer.
    EXPECT_EQ(SetWinMetaFileBits(static_cast<UINT>(whole.size()), whole.data(), nullptr,
                                 reinterpret_cast<const METAFILEPICT*>(whole.data())),
              nullptr);
    // The size given is 67108865 bytes, one above 64 MB, while the buffer is far smaller. The
    // refusal must therefore come from the size, before the data is read.
    EXPECT_EQ(SetWinMetaFileBits((64U << 20) + 1, whole.data(), nullptr, nullptr), nullptr);
    EXPECT_NE(platform::ui::WinMetaFileProblem().Find(L"64 MB"), -1);
}

}  // namespace win_metafile_tests
