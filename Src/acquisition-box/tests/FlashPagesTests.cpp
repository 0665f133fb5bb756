// The page image of a controller's firmware against the images testdata/make_pages.py computes
// with numpy from the same HEX files.

#include "acquisition-box/FlashPages.h"

#include "FenwickTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <numeric>
#include <sstream>
#include <string>

namespace {

struct Case {
    std::string name;
    int family = 0;
    std::string expected;
};

std::vector<Case> Cases() {
    std::ifstream file(fenwicktest::TestData() + "/pages/cases.txt");
    std::vector<Case> cases;
    Case c;
    while (file >> c.name >> c.family >> c.expected)
        cases.push_back(c);
    return cases;
}

std::string Hex(std::vector<uint8_t> const& bytes) {
    static char const digits[] = "0123456789abcdef";
    std::string text;
    for (uint8_t byte : bytes) {
        text += digits[byte >> 4];
        text += digits[byte & 0xF];
    }
    return text;
}

bool Build(std::vector<CFlashPage>& pages, std::string const& name, int family) {
    std::ifstream hex(fenwicktest::TestData() + "/pages/" + name + ".hex");
    EXPECT_TRUE(hex.good()) << name;
    return BuildPageImage(pages, hex, family);
}

TEST(FlashPages, EveryImageEqualsTheReferenceAndEveryRefusalHolds) {
    std::vector<Case> const cases = Cases();
    ASSERT_EQ(cases.size(), 15u);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CFlashPage> pages;
        bool const built = Build(pages, c.name, c.family);
        if (c.expected == "refused") {
            EXPECT_FALSE(built);
            EXPECT_TRUE(pages.empty());
            continue;
        }
        ASSERT_TRUE(built);
        std::ifstream reference(fenwicktest::TestData() + "/pages/" + c.name + ".pages");
        ASSERT_EQ(pages.size(), std::stoul(c.expected));
        size_t const size = fenwick::FindPageGeometry(c.family)->pageSize;
        for (size_t i = 0; i < pages.size(); ++i) {
            int checksum = 0;
            std::string bytes;
            ASSERT_TRUE(reference >> checksum >> bytes);
            EXPECT_EQ(pages[i].Bytes().size(), size);
            EXPECT_EQ(pages[i].Checksum(), checksum) << "page " << i;
            EXPECT_EQ(Hex(pages[i].Bytes()), bytes) << "page " << i;
        }
    }
}

TEST(FlashPages, EachPageSumsToZeroWithItsChecksumAndTheWritePositionsFollowTheBytes) {
    std::vector<CFlashPage> pages;
    ASSERT_TRUE(Build(pages, "full-pages", 0));
    ASSERT_EQ(pages.size(), 3u);
    for (CFlashPage const& page : pages) {
        unsigned const sum = std::accumulate(page.Bytes().begin(), page.Bytes().end(), 0u);
        EXPECT_EQ((sum + static_cast<uint8_t>(page.Checksum())) % 256, 0u);
    }
    EXPECT_EQ(pages[0].Position(), 64u);
    EXPECT_EQ(pages[1].Position(), 64u);
    // A full last page is followed by one of zeros.
    EXPECT_EQ(pages[2].Position(), 0u);
    EXPECT_EQ(pages[2].Checksum(), 0);
    EXPECT_EQ(pages[2].Bytes(), std::vector<uint8_t>(64, 0));

    ASSERT_TRUE(Build(pages, "split", 0));
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].Position(), 64u);
    EXPECT_EQ(pages[1].Position(), 36u);
}

TEST(FlashPages, BoundsOfTheFlashAndTheBootArea) {
    struct Bound {
        std::string text;
        int family;
        bool accepted;
    };
    // Sixteen bytes at the address, then one byte at the next.
    auto records = [](unsigned first, unsigned second) {
        auto line = [](unsigned address, unsigned count) {
            std::ostringstream out;
            unsigned sum = count + (address >> 8) + (address & 0xFF);
            out << ':' << std::uppercase << std::hex;
            out.width(2), out.fill('0'), out << count;
            out.width(4), out << address;
            out << "00";
            for (unsigned i = 0; i < count; ++i) {
                out << "11";
                sum += 0x11;
            }
            out.width(2), out << ((0x100 - (sum & 0xFF)) & 0xFF) << '\n';
            return out.str();
        };
        return line(first, 16) + line(second, 1) + ":00000001FF\n";
    };
    Bound const bounds[] = {
        {records(0x6FE0, 0x7000), 0, true},  {records(0x6FF0, 0x7000), 0, false}, {records(0x6FEF, 0x7000), 0, true},
        {records(0x7FE0, 0x7FFF), 0, false}, {records(0x7FE0, 0x7FFE), 0, true},  {records(0x7000, 0x7010), 0, true},
        {records(0x6000, 0x6FFF), 0, true},  {records(0x6FF1, 0x7100), 0, false}, {records(0x6FF0, 0x7000), 1, true},
        {records(0x1000, 0x2000), 3, false}, {records(0x1000, 0x2000), -1, false}};
    for (Bound const& b : bounds) {
        SCOPED_TRACE(b.text);
        std::istringstream input(b.text);
        std::vector<CFlashPage> pages;
        EXPECT_EQ(BuildPageImage(pages, input, b.family), b.accepted);
        EXPECT_EQ(pages.empty(), !b.accepted);
    }
}

TEST(FlashPages, APageTakesNoMoreThanItsRoomAndKeepsTheRunningChecksum) {
    CFlashPage page(4);
    uint8_t const bytes[] = {0x80, 0x90, 0x10, 0x01, 0x55};
    EXPECT_EQ(page.Append(bytes, 3), 3u);
    EXPECT_EQ(page.Append(bytes + 3, 2), 1u);
    EXPECT_EQ(page.Room(), 0u);
    EXPECT_EQ(page.Append(bytes, 1), 0u);
    // 0x80 + 0x90 + 0x10 + 0x01 = 0x121: 0x21 modulo 256.
    EXPECT_EQ(page.Checksum(), 0x21);
    page.Seal();
    EXPECT_EQ(page.Checksum(), -0x21);
    EXPECT_EQ(page.Bytes(), (std::vector<uint8_t>{0x80, 0x90, 0x10, 0x01}));
}

}  // namespace
