// The DBC reader: extraction values, faults with their lines, and the context's settings file.

#include "can-libraries/components/ApplicationContext.h"
#include "can-libraries/components/DbcAnalysis.h"

#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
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
        {0, 33, true, 4, 5, 0x01, 0},   {0, 64, true, 7, 8, 0xFF, 0},  {7, 64, false, 0, 8, 0xFF, 0},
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
    EXPECT_FALSE(ExtractionOf(0, 65, true));
    EXPECT_FALSE(ExtractionOf(8, 64, true)) << "a 64-bit Intel field from bit 8";
    EXPECT_FALSE(ExtractionOf(15, 64, false)) << "a 64-bit Motorola field from byte 1";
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
        {"BO_ 1 A: 8 X\n SG_ S : 0|33@1+ (1,0) [0|1] \"\" X\n", 2, "an integer signal has 1 to 32 bits, not 33"},
        {"BO_ 1 A: 8 X\n SG_ S : 0|65@1+ (1,0) [0|1] \"\" X\n", 2, "the signal size 65 is not from 1 to 64 bits"},
        {"BO_ 1 A: 8 X\n SG_ S : 0|0@1+ (1,0) [0|1] \"\" X\n", 2, "the signal size 0 is not from 1 to 64 bits"},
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
        {"BO_ 2048 A: 8 X\n", 1, "the standard identifier 2048 is above 0x7FF (an extended identifier has bit 31 set)"},
        // Value types: the line of the SIG_VALTYPE_, or of the SG_ for an integer too wide.
        {"BO_ 400 A: 8 X\n SG_ f : 0|32@1- (1,0) [0|1] \"\" X\nSIG_VALTYPE_ 401 f : 1;\n", 3,
         "SIG_VALTYPE_ names message 401, which is not defined"},
        {"BO_ 2147483939 A: 8 X\n SG_ f : 0|32@1- (1,0) [0|1] \"\" X\nSIG_VALTYPE_ 291 f : 1;\n", 3,
         "SIG_VALTYPE_ names message 291, which is not defined"},
        {"BO_ 400 A: 8 X\n SG_ f : 0|32@1- (1,0) [0|1] \"\" X\n\nSIG_VALTYPE_ 400 g : 1;\n", 4,
         "SIG_VALTYPE_ names signal g, which message 400 does not have"},
        {"BO_ 400 A: 8 X\n SG_ f : 0|32@1- (1,0) [0|1] \"\" X\nSIG_VALTYPE_ 400 f : 3;\n", 3,
         "the value type 3 is not 0 (integer), 1 (single float) or 2 (double float)"},
        {"BO_ 400 A: 8 X\n SG_ f : 0|16@1- (1,0) [0|1] \"\" X\nSIG_VALTYPE_ 400 f : 1;\n", 3,
         "signal f of message 400 is a single float and needs 32 bits, not 16"},
        {"BO_ 400 A: 8 X\n SG_ f : 0|64@1- (1,0) [0|1] \"\" X\nSIG_VALTYPE_ 400 f : 1;\n", 3,
         "signal f of message 400 is a single float and needs 32 bits, not 64"},
        {"BO_ 400 A: 8 X\n SG_ d : 0|32@1- (1,0) [0|1] \"\" X\nSIG_VALTYPE_ 400 d : 2;\n", 3,
         "signal d of message 400 is a double float and needs 64 bits, not 32"},
        {"BO_ 400 A: 8 X\n SG_ d : 0|64@1- (1,0) [0|1] \"\" X\n", 2, "an integer signal has 1 to 32 bits, not 64"},
        {"BO_ 400 A: 8 X\n SG_ d : 0|64@1- (1,0) [0|1] \"\" X\nSIG_VALTYPE_ 400 d : 0;\n", 2,
         "an integer signal has 1 to 32 bits, not 64"},
        {"BO_ 400 A: 8 X\n SG_ S M : 0|32@1+ (1,0) [0|1] \"\" X\nSIG_VALTYPE_ 400 S : 1;\n", 3,
         "the multiplexer switch S of message 400 cannot be a float"},
        {"BO_ 400 A: 8 X\n SG_ f : 0|32@1- (1,0) [0|1] \"\" X\nSIG_VALTYPE_ 400 f : 1\n", 3,
         "SIG_VALTYPE_ needs ';' at its end"},
        {"BO_ 400 A: 8 X\n SG_ f : 0|32@1- (1,0) [0|1] \"\" X\nSIG_VALTYPE_ 400 f : -1;\n", 3,
         "SIG_VALTYPE_ needs a value type"},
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

TEST(DbcReader, ReadsValueTypesWhereverTheyStand) {
    std::string const text = "NS_ :\n"
                             "\tSIG_VALTYPE_\n"                // a name in the list of new symbols
                             "SIG_VALTYPE_ 2147483939 e 1;\n"  // before its message, without ':'
                             "BO_ 400 F: 8 X\n"
                             " SG_ s : 0|32@1- (1,0) [0|0] \"\" X\n"
                             "BO_ 401 D: 8 X\n"
                             " SG_ d : 7|64@0- (1,0) [0|0] \"\" X\n"
                             "BO_ 402 I: 8 X\n"
                             " SG_ i : 0|32@1- (1,0) [0|0] \"\" X\n"
                             "BO_ 2147483939 E: 8 X\n"
                             " SG_ e : 0|32@1+ (1,0) [0|0] \"\" X\n"
                             "SIG_VALTYPE_ 400 s : 1;\n"
                             "SIG_VALTYPE_ 401 d : 2 ;\n"
                             "SIG_VALTYPE_ 402 i : 0;\n";
    DbcDescription d;
    DbcError error;
    ASSERT_TRUE(ParseDbc(text, d, error)) << error.line << ": " << error.reason;
    ASSERT_EQ(d.messages.size(), 4u);
    EXPECT_EQ(d.messages[0].signals[0].valueType, ValueType::Single);
    DbcSignal const& dbl = d.messages[1].signals[0];
    EXPECT_EQ(dbl.valueType, ValueType::Double);
    EXPECT_EQ(dbl.extraction.startByte, 0u);
    EXPECT_EQ(dbl.extraction.nrBytes, 8u);
    EXPECT_EQ(dbl.extraction.maskFirstByte, 0xFFu);
    EXPECT_EQ(dbl.extraction.finalShiftRight, 0u);
    EXPECT_EQ(d.messages[2].signals[0].valueType, ValueType::Integer);
    EXPECT_EQ(d.messages[3].signals[0].valueType, ValueType::Single);
    EXPECT_TRUE(d.leftOut.empty());
}

TEST(DbcReader, KeepsStandardAndExtendedIdentifiersApart) {
    std::string const text = "BO_ 291 S: 8 X\n SG_ a : 0|8@1+ (1,0) [0|1] \"\" X\n"
                             "BO_ 2147483939 E: 8 X\n SG_ a : 8|8@1+ (1,0) [0|1] \"\" X\n";
    DbcDescription d;
    DbcError error;
    ASSERT_TRUE(ParseDbc(text, d, error)) << error.reason;
    ASSERT_EQ(d.messages.size(), 2u);
    EXPECT_EQ(d.messages[0].canId, 0x123);
    EXPECT_FALSE(d.messages[0].extended);
    EXPECT_EQ(d.messages[0].DbcIdentifier(), 0x123u);
    EXPECT_EQ(d.messages[1].canId, 0x123);
    EXPECT_TRUE(d.messages[1].extended);
    EXPECT_EQ(d.messages[1].DbcIdentifier(), 0x80000123u);
    EXPECT_TRUE(d.leftOut.empty());
}

// Of each repeated identifier or name the first definition stays; each later one is noted once.
TEST(DbcReader, KeepsTheFirstOfRepeatedDefinitions) {
    std::string const text = "BO_ 256 Engine: 8 X\n"                                        // 1
                             " SG_ Speed : 0|16@1+ (1,0) [0|1] \"\" X\n"                    // 2
                             " SG_ Speed : 16|16@1+ (2,0) [0|1] \"\" X\n"                   // 3
                             "BO_ 257 Engine: 8 X\n"                                        // 4
                             " SG_ Other : 0|8@1+ (1,0) [0|1] \"\" X\n"                     // 5
                             "BO_ 256 Again: 8 X\n"                                         // 6
                             " SG_ Extra : 40|8@1+ (1,0) [0|1] \"\" X\n"                    // 7
                             " SG_ Extra : 48|8@1+ (1,0) [0|1] \"\" X\n"                    // 8
                             "BO_ 2147483904 Engine2: 8 X\n"                                // 9
                             " SG_ f : 0|32@1- (1,0) [0|1] \"\" X\n"                        // 10
                             "SIG_VALTYPE_ 2147483904 f : 1;\n"                             // 11
                             "SIG_VALTYPE_ 2147483904 f : 2;\n"                             // 12
                             "SIG_VALTYPE_ 256 Extra : 1;\n"                                // 13
                             "SIG_VALTYPE_ 257 Other : 1;\n"                                // 14
                             "BO_ 3221225472 VECTOR__INDEPENDENT_SIG_MSG: 0 Vector__XXX\n"  // 15
                             " SG_ Loose : 0|32@1- (1,0) [0|0] \"\" Vector__XXX\n"          // 16
                             "SIG_VALTYPE_ 3221225472 Loose : 1;\n";                        // 17
    DbcDescription d;
    DbcError error;
    ASSERT_TRUE(ParseDbc(text, d, error)) << error.line << ": " << error.reason;
    ASSERT_EQ(d.messages.size(), 2u);
    EXPECT_EQ(d.messages[0].name, L"Engine");
    EXPECT_EQ(d.messages[0].canId, 256);
    ASSERT_EQ(d.messages[0].signals.size(), 1u) << "neither the second Speed nor a signal of 'Again'";
    EXPECT_EQ(d.messages[0].signals[0].startBit, 0);
    EXPECT_EQ(d.messages[1].name, L"Engine2");
    ASSERT_EQ(d.messages[1].signals.size(), 1u);
    EXPECT_EQ(d.messages[1].signals[0].valueType, ValueType::Single) << "the first value type";

    struct Note {
        int line;
        char const* reason;
    };
    Note const notes[] = {
        {3, "signal name Speed is used again in message Engine (first on line 2): this signal is left out"},
        {4, "message name Engine is used again (first on line 1): this message is left out with its signals"},
        {6, "message identifier 256 is defined again (first on line 1): this message is left out with its signals"},
        {12, "signal f of message 2147483904 has a value type already (line 11): this one is left out"},
    };
    ASSERT_EQ(d.leftOut.size(), std::size(notes));
    for (size_t k = 0; k < std::size(notes); ++k) {
        EXPECT_EQ(d.leftOut[k].line, notes[k].line);
        EXPECT_EQ(d.leftOut[k].reason, notes[k].reason);
    }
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
