// The DBC reader: extraction values, faults with their lines, and the context's settings file.

#include "can-libraries/components/ApplicationContext.h"
#include "can-libraries/components/DbcAnalysis.h"

#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

using namespace Brenlo::ZorCanLib::DbcXml;

namespace {

TEST(DbcExtraction, WorksOutBytesMaskAndShift) {
    struct Case {
        int start, size;
        bool intel;
        uint32_t startByte, nrBytes, mask, shift;
    };
    Case const cases[] = {
        {0, 8, true, 0, 1, 0xFF, 0},    {4, 32, true, 4, 5, 0x0F, 4},  {12, 20, true, 3, 3, 0xFF, 4},
        {63, 1, true, 7, 1, 0xFF, 7},   {7, 8, false, 0, 1, 0xFF, 0},  {11, 32, false, 1, 5, 0x0F, 4},
        {15, 16, false, 1, 2, 0xFF, 0}, {63, 7, false, 7, 1, 0xFF, 1}, {3, 2, false, 0, 1, 0x0F, 2},
    };
    for (Case const& k : cases) {
        SCOPED_TRACE(std::to_string(k.start) + "|" + std::to_string(k.size) + (k.intel ? "@1" : "@0"));
        std::optional<Extraction> const e = ExtractionOf(k.start, k.size, k.intel);
        ASSERT_TRUE(e.has_value());
        EXPECT_EQ(e->startByte, k.startByte);
        EXPECT_EQ(e->nrBytes, k.nrBytes);
        EXPECT_EQ(e->maskFirstByte, k.mask);
        EXPECT_EQ(e->finalShiftRight, k.shift);
    }
    EXPECT_FALSE(ExtractionOf(60, 8, true)) << "Intel past bit 63";
    EXPECT_FALSE(ExtractionOf(55, 20, false)) << "Motorola past byte 7";
    EXPECT_FALSE(ExtractionOf(0, 33, true));
    EXPECT_FALSE(ExtractionOf(64, 1, true));
}

TEST(DbcReader, NamesTheLineOfEachFault) {
    struct Case {
        char const* text;
        int line;
        char const* reason;
    };
    Case const cases[] = {
        {"BO_ 1 A: 9 X\n", 1, "the message length is above 8"},
        {"\n SG_ S : 0|8@1+ (1,0) [0|1] \"\" X\n", 2, "a signal before any message"},
        {"BO_ 1 A: 8 X\n SG_ S : 64|1@1+ (1,0) [0|1] \"\" X\n", 2, "the start bit is above 63"},
        {"BO_ 1 A: 8 X\n SG_ S : 0|33@1+ (1,0) [0|1] \"\" X\n", 2, "the signal size is not from 1 to 32 bits"},
        {"BO_ 1 A: 8 X\n SG_ S : 55|20@0+ (1,0) [0|1] \"\" X\n", 2, "the signal does not lie within 8 data bytes"},
        {"BO_ 1 A: 8 X\n SG_ S : 0|8@2+ (1,0) [0|1] \"\" X\n", 2, "the byte order is neither 0 nor 1"},
        {"BO_ 1 A: 8 X\n SG_ S : 0|8@1+ (1 0) [0|1] \"\" X\n", 2, "a signal needs (factor,offset)"},
        {"BO_ 1 A: 8 X\n SG_ S : 0|8@1+ (1,0) [0|1] X\n", 2, "a signal needs a quoted unit"},
        {"BO_ 1 A: 8 X\n\n SG_ S m3 : 0|8@1+ (1,0) [0|1] \"\" X\n", 3,
         "a multiplexed signal in a message without switch"},
        {"BO_ 1 A: 8 X\n SG_ S M : 0|8@1+ (1,0) [0|1] \"\" X\n SG_ T M : 8|8@1+ (1,0) [0|1] \"\" X\n", 3,
         "a second multiplexer switch in one message"},
        {"BO_ 1 A: 8 X\n SG_ S m1M : 0|8@1+ (1,0) [0|1] \"\" X\n", 2, "extended multiplexing is not supported"},
        {"BO_ A: 8 X\n", 1, "a message needs an identifier"},
    };
    for (Case const& k : cases) {
        SCOPED_TRACE(k.text);
        DbcDescription d;
        DbcError error;
        ASSERT_FALSE(ParseDbc(k.text, d, error));
        EXPECT_EQ(error.line, k.line);
        EXPECT_EQ(error.reason, k.reason);
        EXPECT_TRUE(d.messages.empty());
    }
}

TEST(DbcReader, ReadsManySignalsAndExtendedIdentifiers) {
    std::string text = "BO_ 2566844926 Ext: 8 X\n";
    for (int k = 0; k < 10000; ++k)
        text += " SG_ S" + std::to_string(k) + " : " + std::to_string(k % 57) + "|8@1- (0.5,-1) [-65|62.5] \"V\" X\n";
    DbcDescription d;
    DbcError error;
    ASSERT_TRUE(ParseDbc(text, d, error)) << error.reason;
    ASSERT_EQ(d.messages.size(), 1u);
    EXPECT_EQ(d.messages[0].canId, 0x18FEF1FE);
    ASSERT_EQ(d.messages[0].signals.size(), 10000u);
    EXPECT_TRUE(d.messages[0].signals[3].isSigned);
    EXPECT_EQ(d.messages[0].signals[3].factor, 0.5);
    EXPECT_EQ(d.messages[0].signals[3].unit, L"V");
}

TEST(ApplicationContext, SettingsFileWrittenAndReadBack) {
    using namespace Brenlo::Project;
    platform::testing::TempFolder folder;
    std::wstring const dir = folder.WidePath().GetString();
    ProjectDataPath::ApplicationDataDir(dir);
    ApplicationFile::PersistanceConnectionType(L"");
    ApplicationFile::InsertXmlProjectFileIntoDict(L"Generic", ApplicationFile::SeaDict());
    ApplicationFile::SeaDict().Set(L"DBC Decoder.FileName", L"/data/a <&> \"b\".dbc");
    ApplicationFile::SeaDict().Set(L"Ümlaut", L"x\ny");
    PersistData::StoreToMedium();
    ApplicationFile::SeaDict().Replace({});
    ApplicationFile::InsertXmlProjectFileIntoDict(L"Generic", ApplicationFile::SeaDict());
    std::wstring value;
    ASSERT_TRUE(ApplicationFile::SeaDict().Lookup(L"DBC Decoder.FileName", value));
    EXPECT_EQ(value, L"/data/a <&> \"b\".dbc");
    ASSERT_TRUE(ApplicationFile::SeaDict().Lookup(L"Ümlaut", value));
    EXPECT_EQ(value, L"x\ny");

    std::ofstream(folder / "Generic.xml") << "<other/>";
    EXPECT_THROW(ApplicationFile::InsertXmlProjectFileIntoDict(L"Generic", ApplicationFile::SeaDict()), ComponentError);
    ProjectDataPath::ApplicationDataDir(dir + L"/missing");
    EXPECT_THROW(ApplicationFile::InsertXmlProjectFileIntoDict(L"Generic", ApplicationFile::SeaDict()), ComponentError);
    ApplicationFile::SeaDict().Replace({});
}

}  // namespace
