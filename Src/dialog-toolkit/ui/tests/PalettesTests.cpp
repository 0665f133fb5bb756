// The colour tables, checked entry by entry against the tables written as RRGGBB text, the
// mappings, the nearest-colour search, the palettes and the map names.

#include "FacettaTestSupport.h"

#include "dialog-toolkit/ui/Farbtabellen.h"

#include "platform/core/UiLanguage.h"
#include "platform/ui/ColorBar.h"
#include "platform/ui/GdiClasses.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// The position in this table is the scope colour number, 0 to 28, and the print and viewer tests
// look their expected colours up here too. Moving an entry therefore changes the expectations of
// several tests at once.
const char* const kScopeHex[29] = {"000000", "C8C8C8", "FF0000", "00FF00", "FFFF00", "FF9600", "809EFF", "32C8FF",
                                   "FF32DC", "323232", "A00000", "00A000", "A0B400", "0000A0", "00A0A0", "A000BE",
                                   "820064", "DA7325", "FFF0C8", "00FFD5", "FFBE1E", "DFFF1F", "3C3CFF", "1EC81E",
                                   "001E50", "646464", "A0A0A0", "F5F5FF", "FFFFFF"};

const char* const kStandardRGBHex[33] = {
    "1E0050", "280064", "320082", "1400A0", "0000B4", "001EC8", "0046D7", "005AE6", "006EF0", "007DE6", "008CDC",
    "009BD2", "00AAC3", "00B9AF", "00C89B", "00D787", "00E664", "19E63C", "4BD732", "5AC832", "78C832", "96C81E",
    "BEC800", "C8AA00", "CD7800", "DC5A00", "E63200", "F03C00", "FA5000", "FF6432", "FF825A", "FF9682", "A0A0A4"};

const char* const kGreyLdRGBHex[33] = {
    "FFFFFF", "F5F5F5", "EBEBEB", "E1E1E1", "D8D8D8", "D0D0D0", "C8C8C8", "C0C0C0", "B8B8B8", "B0B0B0", "A8A8A8",
    "A0A0A0", "989898", "909090", "888888", "808080", "787878", "707070", "686868", "606060", "585858", "505050",
    "484848", "404040", "383838", "303030", "282828", "202020", "181818", "101010", "080808", "000000", "E6F0FA"};

// The first 32 entries are those of kGreyLdRGBHex read backwards, while entry 32 is its own
// colour: 46281E here, E6F0FA there. A changed grey step has to be mirrored in the other table.
const char* const kGreyDlRGBHex[33] = {
    "000000", "080808", "101010", "181818", "202020", "282828", "303030", "383838", "404040", "484848", "505050",
    "585858", "606060", "686868", "707070", "787878", "808080", "888888", "909090", "989898", "A0A0A0", "A8A8A8",
    "B0B0B0", "B8B8B8", "C0C0C0", "C8C8C8", "D0D0D0", "D8D8D8", "E1E1E1", "EBEBEB", "F5F5F5", "FFFFFF", "46281E"};

const char* const kGoldRGBHex[33] = {
    "000000", "141414", "281E1E", "3C2828", "461E1E", "501414", "5A0000", "690000", "780000", "870000", "960000",
    "A50000", "B40000", "BE0000", "C80000", "D21E00", "D94600", "DF5F00", "E66E00", "EB7800", "F08200", "F38C00",
    "F79B00", "FAAA00", "FAB900", "FFC800", "FFD700", "FFE600", "FFF032", "FFFA64", "FFFF96", "FFFFC8", "000080"};

const char* const kOceanRGBHex[33] = {
    "000000", "00001E", "000032", "000046", "000A50", "00145A", "001464", "00146E", "001E78", "002882", "00328C",
    "003C96", "0046A0", "0046AA", "0050B4", "005AAA", "0064A0", "006496", "006E8C", "007882", "008278", "008C78",
    "009B6E", "00AA5A", "00B932", "00C300", "00CD00", "00D200", "14D732", "28DC50", "32E664", "3CE678", "640000"};

const char* const kEarthRGBHex[33] = {
    "FFFFFF", "FAFAFA", "E6FADC", "D2F0C8", "C8E6BE", "C8E1AF", "BEDCA5", "BED29B", "BEC896", "BEBE8C", "B9B482",
    "B4AA78", "B4A06E", "AA9664", "AA8C5A", "A08C5A", "A08250", "968246", "967846", "8C783C", "8C6E32", "826E32",
    "826928", "786428", "785A1E", "6E4B1E", "6E3C14", "643214", "3C1E0F", "1E140A", "0F0C0A", "000000", "FAFAFF"};

const char* const kTemperaturRGBHex[33] = {
    "000000", "320000", "640000", "8C0000", "B40028", "C8003C", "D20050", "D2005A", "C82864", "C85078", "C85A8C",
    "BE64A0", "B464AA", "B464B4", "AA64B4", "9664C8", "6464C8", "5064C8", "1E64C8", "0064DC", "1E64E6", "4664F0",
    "6464FA", "787DFA", "8C91FA", "A0A5FA", "AFB4FA", "BEC8FA", "C8D2FA", "E1E1FA", "F5F5FF", "FFFFFF", "808080"};

const char* const kSommerRGBHex[33] = {
    "AADCAA", "A5EBA5", "9BF09B", "82FA82", "5AFF5A", "00FF00", "5AFF00", "78FF00", "8CFF00", "A0FF00", "B4FF00",
    "C8FF00", "D2FF00", "DCFF00", "E6FF00", "F0FF00", "FAFF00", "FFFA00", "FFE600", "FFD200", "FFBE00", "FFA000",
    "FF8200", "FF6E00", "FF0000", "FF003C", "FF0064", "FF1E73", "FF326E", "FF5082", "FF64A0", "FF64DC", "E1E7EC"};

const char* const kRegenbogenRGBHex[33] = {
    "FF00B4", "FF00DC", "FF00FF", "DC00FF", "BE00FF", "9600FF", "6400FF", "3200FF", "0000FF", "0032FF", "0064FF",
    "0096FF", "00BEFF", "00DCFF", "00FFFF", "00FFDC", "00FFBE", "00FF96", "00FF64", "00FF32", "32FF00", "64FF00",
    "96FF00", "BEFF00", "DCFF00", "FFFF00", "FFDC00", "FFBE00", "FF9600", "FF6400", "FF3200", "FF0000", "A0A0A4"};

// Turns RRGGBB text into a COLORREF, which keeps red in its low byte, so the parsed number cannot
// be used as it stands. "FF9600" parses to 0xFF9600 and becomes RGB(255, 150, 0), stored as
// 0x0096FF. A text without hex digits parses to 0 and reads as black.
COLORREF FromHex(const char* rrggbb) {
    const unsigned long value = std::strtoul(rrggbb, nullptr, 16);
    return RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

using namespace Farbtabellen;

TEST(ColourTables, ScopeColoursAndEveryMapEqualTheTables) {
    // The bound comes from the library while kScopeHex has a fixed length of 29, so a colour added
    // to the palette needs its text added here as well.
    for (int i = 0; i < kScopeColours; ++i) {
        EXPECT_EQ(ScopePalette[i], FromHex(kScopeHex[i])) << i;
        EXPECT_EQ(ScopeFarbe(i), FromHex(kScopeHex[i])) << i;
    }
    // The position in this list is the map number given to SpektrogrammFarbtabelle. Grey from
    // light to dark is 0 and grey from dark to light is 6, which agrees with the names
    // "Graustufen" and "Graustufen invers" checked in the last test.
    const char* const* maps[] = {kGreyLdRGBHex,     kStandardRGBHex, kGoldRGBHex,   kOceanRGBHex,     kEarthRGBHex,
                                 kTemperaturRGBHex, kGreyDlRGBHex,   kSommerRGBHex, kRegenbogenRGBHex};
    for (unsigned number = 0; number < 9; ++number) {
        const COLORREF* map = SpektrogrammFarbtabelle(number);
        for (int entry = 0; entry < kMapEntries; ++entry)
            EXPECT_EQ(map[entry], FromHex(maps[number][entry])) << "map " << number << " entry " << entry;
    }
    // Unknown numbers get the standard map, the same one as number 1. The pointers are compared,
    // so a copy with equal colours would not pass. 9 is the first number past the end and
    // 0xFFFFFFFF is what -1 becomes as an unsigned value.
    EXPECT_EQ(SpektrogrammFarbtabelle(9), FarbenStandardRGB);
    EXPECT_EQ(SpektrogrammFarbtabelle(1), FarbenStandardRGB);
    EXPECT_EQ(SpektrogrammFarbtabelle(0xFFFFFFFFu), FarbenStandardRGB);
}

TEST(ColourTables, PrintAndViewerMappings) {
    // Each value is again a scope colour number: light grey C8C8C8 (1) prints as dark grey 323232
    // (9), and white (28) prints as black (0). Several colours share a print colour, for example 4
    // and 12 both give 21, so the mapping cannot be reversed.
    const int print[29] = {0, 9,  10, 11, 21, 17, 13, 14, 15, 1,  2,  3,  21, 6, 19,
                           8, 20, 5,  9,  14, 16, 12, 22, 23, 24, 27, 26, 25, 0};
    // This one is a permutation of 0 to 28. Viewer colour 3 is scope colour 22, 3C3CFF, and the
    // palette test below relies on the same pair.
    const int viewer[29] = {0,  2,  3,  22, 9,  25, 26, 1, 18, 27, 24, 13, 6, 7, 19,
                            14, 11, 23, 12, 21, 4,  20, 5, 17, 10, 16, 15, 8, 28};
    for (int i = 0; i < 29; ++i) {
        EXPECT_EQ(DruckFarbe(i), FromHex(kScopeHex[print[i]])) << i;
        EXPECT_EQ(JorvelFarbIndex(i), viewer[i]) << i;
        EXPECT_EQ(JorvelFarbe(i), FromHex(kScopeHex[viewer[i]])) << i;
    }
    EXPECT_EQ(JorvelFarbIndex(40), 40) << "not listed: itself";
    EXPECT_EQ(ScopeFarbe(-1), ScopePalette[0]) << "outside the table: black, never a read past it";
    EXPECT_EQ(ScopeFarbe(29), ScopePalette[0]);
}

TEST(ColourTables, SpectrogramMapOfEveryScopeColour) {
    struct Case {
        // The list refers to an array that lives as long as the cases table. Assigning a new
        // braced list to this member later would leave it pointing at an array that is already
        // gone.
        std::initializer_list<int> indices;
        const COLORREF* map;
    };
    // The last row collects the colours without a map of their own, together with -1, 29 and 100,
    // which lie outside the table and must also end at the standard map.
    const Case cases[] = {{{0, 9}, FarbenGreyDlRGB},
                          {{1, 26, 28}, FarbenGreyLdRGB},
                          {{2, 10}, FarbenSommerRGB},
                          {{4, 12, 20}, FarbenGoldRGB},
                          {{5, 17}, FarbenEarthRGB},
                          {{6, 7, 13}, FarbenOceanRGB},
                          {{8, 15}, FarbenTemperaturRGB},
                          {{14, 19, 21}, FarbenRegenbogenRGB},
                          {{3, 11, 16, 18, 22, 23, 24, 25, 27, -1, 29, 100}, FarbenStandardRGB}};
    int covered = 0;
    for (const Case& c : cases)
        for (int index : c.indices) {
            EXPECT_EQ(SpektrogrammFarbtabelleSopeFarbe(index), c.map) << index;
            // Adds 1 for a valid scope colour and 0 for the three numbers outside the table. An
            // index dropped from the rows would bring the sum down to 28.
            covered += index >= 0 && index <= 28;
        }
    EXPECT_EQ(covered, 29) << "every scope colour is in one row";
}

TEST(ColourTables, NearestTableColourAndArgb) {
    struct Case {
        COLORREF colour;
        unsigned index;
    };
    // The middle grey shows that distance decides: 0x7F is 127, which is 27 away from 0x64 (entry
    // 25) and 33 away from 0xA0 (entry 26). The last two colours are one step off in each channel.
    const Case cases[] = {
        {RGB(0, 0, 0), 0},          {RGB(255, 255, 255), 28},   {RGB(0x7F, 0x7F, 0x7F), 25},
        {RGB(0xC8, 0xC8, 0xC8), 1}, {RGB(0xFE, 0x01, 0x01), 2}, {RGB(0x01, 0x1F, 0x4F), 24},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScopeFarbIndex(c.colour), c.index) << std::hex << c.colour;
    // An exact palette colour must lead back to its own number. This works only while the palette
    // holds no colour twice, since a search can return just one of two equal entries.
    for (unsigned i = 0; i < kScopeColours; ++i)
        EXPECT_EQ(ScopeFarbIndex(ScopePalette[i]), i);
    // The COLORREF 0x563412 has to come out with red and blue exchanged, as 0xFF123456, because
    // ARGB keeps red above green and blue.
    EXPECT_EQ(MakeArgb(RGB(0x12, 0x34, 0x56), 255), 0xFF123456ul);
    EXPECT_EQ(MakeArgb(RGB(0x12, 0x34, 0x56), 0x180), 0x80123456ul) << "only the low byte of alpha";
    EXPECT_EQ(ArgbFarbe(2, 0x40), 0x40FF0000ul);
}

TEST(ColourTables, PalettesAreMadeOnceAndNameTheColoursMapNamesFollowTheLanguage) {
    facettatest::StartWindowsAndSeas();
    // Set before the first palette is requested, since the colour names checked below are the
    // German ones.
    SetThreadUILanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
    CPalette* scope = ScopeFarbenPalette();
    ASSERT_NE(scope, nullptr);
    EXPECT_EQ(ScopeFarbenPalette(), scope) << "the same object again";
    PALETTEENTRY entries[29]{};
    ASSERT_EQ(scope->GetPaletteEntries(0, 29, entries), 29u);
    for (int i = 0; i < 29; ++i)
        EXPECT_EQ(RGB(entries[i].peRed, entries[i].peGreen, entries[i].peBlue), ScopePalette[i]) << i;
    CPalette* viewer = JorvelFarbenPalette();
    ASSERT_NE(viewer, scope);
    ASSERT_EQ(viewer->GetPaletteEntries(0, 29, entries), 29u);
    // The viewer palette is stored in viewer order, so its entry 3 holds scope colour 22, as in
    // the mapping test.
    EXPECT_EQ(RGB(entries[3].peRed, entries[3].peGreen, entries[3].peBlue), ScopePalette[22]);
    CString name;
    ASSERT_TRUE(CMFCColorBar::GetColorName(ScopePalette[2], name));
    EXPECT_EQ(name, CString(L"Rot"));
    ASSERT_TRUE(CMFCColorBar::GetColorName(ScopePalette[28], name));
    EXPECT_EQ(name, CString(L"Wei\u00df / durchsichtig"));

    // The name lookup treats an unknown number differently from the map lookup: the map falls back
    // to the standard colours, but the name says that nothing is defined.
    EXPECT_EQ(SpektrogrammFarbtabellenName(9), CString(L"(nicht definiert)"));
    EXPECT_EQ(SpektrogrammFarbtabellenName(0), CString(L"Graustufen"));
    EXPECT_EQ(SpektrogrammFarbtabellenName(6), CString(L"Graustufen invers"));
    // Compares addresses: the function returns a reference, and unknown numbers share one text
    // object.
    EXPECT_EQ(&SpektrogrammFarbtabellenName(1000), &SpektrogrammFarbtabellenName(9));
    // The thread language outlives the test, so it goes back to the user's default for the tests
    // that run after this one.
    SetThreadUILanguage(0x0400);
}

}  // namespace
