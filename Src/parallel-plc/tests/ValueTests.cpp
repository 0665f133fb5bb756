// The value encodings of the data objects, the multiplexed integer's digits (reference rows
// from Python's struct and codecs, testdata/make_values.py), the integer places, translators,
// logic objects and the interval status.

#include "PluvarRig.h"

#include "parallel-plc/DataObjects.h"
#include "parallel-plc/IntervalStatus.h"
#include "parallel-plc/MuxData.h"

#include "module-framework/RawDataWires.h"

#include "platform/core/CodePage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

using pluvartest::Hex;
using pluvartest::List;
using pluvartest::Rig;
using pluvartest::Testdata;
using pluvartest::Unhex;
using pluvartest::With;

// The space after the kind keeps similar kinds apart: "float " does not match a "floatread" line.
// What is returned starts at the first column. A file that cannot be opened yields no rows, and
// the count check then fails, where the loops over the rows would otherwise pass without testing
// anything.
std::vector<std::string> Rows(char const* kind) {
    std::ifstream in(Testdata("values.rows"));
    std::vector<std::string> rows;
    for (std::string line; std::getline(in, line);)
        if (line.rfind(std::string(kind) + " ", 0) == 0)
            rows.push_back(line.substr(std::strlen(kind) + 1));
    EXPECT_GE(rows.size(), 4u) << kind << " rows in testdata/values.rows";
    return rows;
}

// Each entry gives a start, a length with a minus sign and a name; a negative start lies in the
// outputs, so Four takes the four output bytes 5 to 8. Eight (9 to 16), Three (10 to 12) and Float
// (12 to 15) overlap, so objects on them would overwrite each other within one rig.
std::vector<std::string> const kAreas = List("Image_Identifier", {"-2 -1 One", "-3 -2 Two", "-5 -4 Four", "-9 -8 Eight",
                                                                  "-10 -3 Three", "-12 -4 Float", "-20 -2 Bad"});

TEST(DataSigned, WritesAndReadsLikeStruct) {
    std::vector<std::string> const rows = Rows("signed");
    ASSERT_GT(rows.size(), 30u);
    // One object for each supported width, all in the same rig, because One, Two and Four do not
    // overlap.
    Rig rig({"CDataSigned S1 S1 0", "CDataSigned S2 S2 0", "CDataSigned S4 S4 0"},
            With(kAreas, {"S1_Params: One", "S2_Params: Two", "S4_Params: Four"}), 4, 32);
    for (std::string const& row : rows) {
        std::istringstream words(row);
        int length = 0, value = 0, back = 0;
        std::string hex;
        // The value written and the value expected back are separate columns, so a row can also
        // hold a number that does not survive the width of its area.
        words >> length >> value >> hex >> back;
        // The length column picks both the object and its place: 2 leads to S2 and the area Two at
        // -3. Any length other than 1 or 2 is treated as 4.
        wchar_t const* name = length == 1 ? L"S1" : length == 2 ? L"S2" : L"S4";
        int const start = length == 1 ? -2 : length == 2 ? -3 : -5;
        rig.Object(name)->SetValue(value);
        EXPECT_EQ(Hex(rig.Area(start, length)), hex) << row;
        EXPECT_EQ(rig.Object(name)->GetValue(), back) << row;
        // Places the reference bytes in the image directly, so that decoding is checked against
        // them even if the write above stored something else.
        rig.Text(start, Unhex(hex));
        EXPECT_EQ(rig.Object(name)->GetValue(), back) << row;
    }
}

// Nobody names an identifier that does not exist and is reported twice, first as unknown and then
// as an invalid area. S3 and F2 name existing areas of the wrong length and get the second message
// alone.
TEST(DataSigned, AreasOtherThanOneTwoOrFourAreRefused) {
    Rig rig({"CDataSigned S3 S3 0", "CDataSigned Nobody Nobody 0", "CDataFloat F2 F2 0"},
            With(kAreas, {"S3_Params: Three", "Nobody_Params: Missing", "F2_Params: Two"}), 4, 32);
    EXPECT_EQ(rig.Messages(L"S3: Identifier Three found. Invalid area!").size(), 1u);
    EXPECT_EQ(rig.Messages(L"Nobody: Unknown Identifier Missing found").size(), 1u);
    EXPECT_EQ(rig.Messages(L"Nobody: Identifier Missing found. Invalid area!").size(), 1u);
    EXPECT_EQ(rig.Messages(L"F2: Identifier Two found. Invalid area!").size(), 1u);
    // Known bytes other than zero are put down first, so that a write by the refused object would
    // show.
    rig.Text(-10, "\x05\x06\x07");
    rig.Object(L"S3")->SetValue(-1);
    EXPECT_EQ(rig.Area(-10, 3), std::string("\x05\x06\x07")) << "an unconfigured object writes nothing";
    EXPECT_EQ(rig.Object(L"S3")->GetValue(), 0);
    EXPECT_EQ(rig.Object(L"F2")->GetValue(), 0);
}

// The factor is part of the configuration, so every row builds its own rig. It stays text from the
// row to the setting and is never rounded by the test itself.
TEST(DataFloat, ScalesByTheFactorLikeStruct) {
    for (std::string const& row : Rows("float")) {
        std::istringstream words(row);
        std::string factor, hex;
        int value = 0, back = 0;
        words >> factor >> value >> hex >> back;
        Rig rig({"CDataFloat F F 0"}, With(kAreas, {"F_Params: Float", "F_Faktor: " + factor}), 4, 32);
        rig.Object(L"F")->SetValue(value);
        EXPECT_EQ(Hex(rig.Area(-12, 4)), hex) << row;
        EXPECT_EQ(rig.Object(L"F")->GetValue(), back) << row;
    }
    // These rows have no value to write: the bytes go straight into the image, so only the reading
    // direction and its scaling are tested.
    for (std::string const& row : Rows("floatread")) {
        std::istringstream words(row);
        std::string factor, hex;
        int back = 0;
        words >> factor >> hex >> back;
        Rig rig({"CDataFloat F F 0"}, With(kAreas, {"F_Params: Float", "F_Faktor: " + factor}), 4, 32);
        rig.Text(-12, Unhex(hex));
        EXPECT_EQ(rig.Object(L"F")->GetValue(), back) << row;
    }
}

TEST(DataFloat, FactorZeroAndNoNumberAreRefused) {
    for (char const* factor : {"0", "nan", "inf"}) {
        Rig rig({"CDataFloat F F 0"}, With(kAreas, {"F_Params: Float", std::string("F_Faktor: ") + factor}), 4, 32);
        EXPECT_EQ(rig.Messages(L"F: Invalid factor").size(), 1u) << factor;
        rig.Object(L"F")->SetValue(3);
        // 3.0 as a 32-bit float is 0x40400000, stored low byte first as 00 00 40 40. The bytes
        // therefore show that the value went out unscaled.
        EXPECT_EQ(Hex(rig.Area(-12, 4)), "00004040") << factor << ": the factor stays 1";
        EXPECT_EQ(rig.Object(L"F")->GetValue(), 3) << factor;
    }
    Rig rig({"CDataFloat F F 0"}, With(kAreas, {"F_Params: Float"}), 4, 32);
    // The bytes form 0x7fc00000, a quiet NaN. Converting a NaN to int is undefined in C++, so the
    // expected 0 pins down a result the language does not give.
    rig.Text(-12, Unhex("0000c07f"));
    EXPECT_EQ(rig.Object(L"F")->GetValue(), 0) << "a NaN in the image reads 0";
}

TEST(DataString, EncodesWindows1252WithinItsArea) {
    for (std::string const& row : Rows("string")) {
        std::istringstream words(row);
        int length = 0;
        std::string text, hex, back;
        // Text, image bytes and the text read back are all hex words, so blanks and special
        // characters survive the splitting. A lone "-" stands for the empty text, because an empty
        // column would be skipped and shift the ones after it.
        words >> length >> text >> hex >> back;
        std::string const name = length == 8 ? "Eight" : length == 4 ? "Four" : length == 3 ? "Three" : "One";
        int const start = length == 8 ? -9 : length == 4 ? -5 : length == 3 ? -10 : -2;
        Rig rig({"CDataString T T 0"}, With(kAreas, {"T_Params: " + name}), 4, 32);
        // Filling the area with 'z' first reveals any byte that a short text leaves untouched,
        // since the whole area is compared afterwards.
        rig.Text(start, std::string(static_cast<std::size_t>(length), 'z'));
        std::wstring const wide = platform::Utf8ToWide(text == "-" ? "" : Unhex(text));
        rig.Object(L"T")->SetValueString(wide.c_str());
        EXPECT_EQ(Hex(rig.Area(start, length)), hex) << row;
        EXPECT_EQ(platform::WideToUtf8(rig.Object(L"T")->GetValueString().GetString()), back == "-" ? "" : Unhex(back))
            << row;
        // Output offsets move away from zero, so the first byte after Four at -5 is -5 - 4 = -9.
        EXPECT_EQ(rig.Byte(start > 0 ? start + length : start - length), 0) << row << ": nothing beyond the area";
    }
}

// The places of an object are filled from the lowest bit upwards in the order of their lines: a
// bit place takes one bit of the value and a byte area eight bits per byte. Reordering the lines
// of a _Params list therefore changes the weights.
TEST(DataInteger, SumsWeightedBitsAndBytesInListOrder) {
    Rig rig({"CDataInteger I I 0", "CDataInteger W W 0", "CDataInteger Many Many 0", "CDataInteger U U 0"},
            With(With(With(With(kAreas, List("I_Params", {"In_3#0", "In_3#1", "In_4"})),
                           List("W_Params", {"Out_1#0", "Two"})),
                      List("U_Params", {"Nowhere"})),
                 [] {
                     // Forty single bits, Out_24#0 to Out_28#7, are eight more than an int can
                     // hold. The last eight fill byte 28, which must stay zero below.
                     std::vector<std::string> lines;
                     for (int k = 0; k < 40; ++k)
                         lines.push_back("Out_" + std::to_string(24 + k / 8) + "#" + std::to_string(k % 8));
                     return List("Many_Params", lines);
                 }()),
            8, 32);
    // Byte 3 holds 2, so bit 0 is clear and bit 1 adds 2. Byte 4 follows two single bits and so
    // has weight 4: 5 * 4 + 2 = 22.
    rig.Text(3, "\x02\x05");
    EXPECT_EQ(rig.Object(L"I")->GetValue(), 5 * 4 + 2);
    // 0x3FF sets all ten bits of the object: the lowest two go to byte 3, the other eight fill
    // byte 4.
    rig.Object(L"I")->SetValue(0x3FF);
    EXPECT_EQ(rig.Byte(3), 3);
    EXPECT_EQ(rig.Byte(4), 0xFF);
    // The 17 bits written from -1 come back as a positive number, because the sum is not
    // sign-extended. With all 32 places in use, as in Many, the same pattern reads as -1.
    rig.Object(L"W")->SetValue(-1);
    EXPECT_EQ(rig.Bit(-1, 0), 1);
    EXPECT_EQ(Hex(rig.Area(-3, 2)), "ffff");
    EXPECT_EQ(rig.Object(L"W")->GetValue(), 0x1FFFF) << "a bit and two bytes read 17 bits";
    ASSERT_EQ(dynamic_cast<CDataInteger*>(rig.Object(L"Many"))->Places().size(), 32u);
    rig.Object(L"Many")->SetValue(-1);
    EXPECT_EQ(Hex(rig.Area(-24, 5)), "ffffffff00") << "lines after the 32nd are not read";
    EXPECT_EQ(rig.Object(L"Many")->GetValue(), -1);
    EXPECT_EQ(rig.Messages(L"U: Unknown Identifier Nowhere found").size(), 1u);
    rig.Object(L"U")->SetValue(1);
    EXPECT_EQ(rig.Byte(0), 1) << "the unknown place is bit 0 of the internal byte";

    // An area reaching past the image still takes its bytes' share of the value.
    Rig narrow({"CDataInteger N N 0"},
               With(List("Image_Identifier", {"-1 -4 Wide"}), List("N_Params", {"Wide", "In_1#0"})), 2, 2);
    // Only two of Wide's four bytes exist here; they receive 03 and 02. Bit 16 of 0x10203 is set,
    // so In_1#0 would become 1 if its weight followed the two existing bytes instead of the full
    // four.
    narrow.Object(L"N")->SetValue(0x10203);
    EXPECT_EQ(Hex(narrow.Area(-1, 2)), "0302");
    EXPECT_EQ(narrow.Bit(1, 0), 0) << "bits 16 to 31 belong to the area's missing bytes";
}

TEST(ReadObjects, CopyOnSetAndClearOnRelease) {
    // Process.RS names its response in a setting, while Process.RI has none and uses the object
    // called by its own name plus _Res.
    Rig rig({"CReadString Process.RS RS 0", "CDataString Src Src 0", "CDataString Dst Dst 0",
             "CReadInteger Process.RI RI 0", "CDataSigned Process.RI_Res Res 0"},
            With(kAreas, {"Process.RS_Object: Src", "Process.RS_Response: Dst", "Src_Params: Four", "Dst_Params: Eight",
                          "Process.RI_Res_Params: One"}),
            4, 32);
    // The response starts at 9 so that clearing it is visible. Command 1 is the release, and it
    // clears the response although Process.RI has no source object and was never set.
    rig.Object(L"Process.RI_Res")->SetValue(9);
    rig.Object(L"Process.RI")->ExecuteCommand(1, nullptr);
    EXPECT_EQ(rig.Object(L"Process.RI_Res")->GetValue(), 0) << "released without being set still clears";
    EXPECT_EQ(rig.Messages(L"Process.RI: No Object defined").size(), 1u);
    rig.Object(L"Src")->SetValueString(L"4711");
    // Command 0 copies the source text to the response at that moment; the release then empties
    // it.
    rig.Object(L"Process.RS")->ExecuteCommand(0, nullptr);
    EXPECT_EQ(rig.Object(L"Dst")->GetValueString(), CString(L"4711"));
    rig.Object(L"Process.RS")->ExecuteCommand(1, nullptr);
    EXPECT_EQ(rig.Object(L"Dst")->GetValueString(), CString());
}

TEST(Translators, TablesDefaultsAndLogic) {
    // Partner objects are found in two ways: by a setting, as in "Tq_Object: Tr_Ob", or by the
    // object's own name plus a suffix, as Tr finds Tr_Ob and Or finds Or_Ob and Or_ArgOb. Renaming
    // an object here can therefore break a link that no setting shows.
    Rig rig({"CDataTranslator Tr Tr 0", "CDataInteger Tr_Ob Val 0", "CDataTranslator Tq Tq 0",
             "CInvertInteger Inv Inv 0", "CDataInteger Inv_Ob Bit 0", "CLogOrInteger Or Or 0", "CDataSigned Or_Ob A 0",
             "CDataSigned Or_ArgOb B 0", "CLogAndInteger And And 0", "CLogOrInteger Or1 Or1 0",
             "CDataSigned Or1_Res R 0"},
            With(With(With(kAreas, List("Tr_Params", {"0 OFF", "1 ON"})),
                      With(List("Tq_Params", {"0 OFF", "1 ON"}), List("Tr_Ob_Params", {"Out_20"}))),
                 With(List("Inv_Ob_Params", {"Out_21#0"}),
                      {"Tq_Object: Tr_Ob", "Tq_Defaults: 0 ???", "Inv_InvertMask: 1", "Or_Ob_Params: One",
                       "Or_ArgOb_Params: Four", "And_Object: Or_Ob", "Or1_Object: Or_Ob", "Or1_Res_Params: Two"})),
            4, 32);
    CParIoModule* tr = rig.Object(L"Tr");
    rig.Object(L"Tr_Ob")->SetValue(1);
    EXPECT_EQ(tr->GetValueString(), CString(L"ON"));
    tr->SetValueString(L"OFF");
    EXPECT_EQ(rig.Byte(-20), 0);
    // The 5 is only there to be overwritten: AUTO is not in the table of Tr, and the write must
    // still change the stored value to 0.
    rig.Object(L"Tr_Ob")->SetValue(5);
    tr->SetValueString(L"AUTO");
    EXPECT_EQ(rig.Object(L"Tr_Ob")->GetValue(), 0) << "AUTO without defaults stores the empty text";
    rig.Object(L"Tr_Ob")->SetValue(2);
    EXPECT_EQ(rig.Object(L"Tq")->GetValueString(), CString(L"???"));
    rig.Object(L"Tr_Ob")->SetValue(1);
    rig.Object(L"Tq")->SetValueString(L"AUTO");
    EXPECT_EQ(rig.Object(L"Tr_Ob")->GetValue(), 0);

    CParIoModule* inv = rig.Object(L"Inv");
    // The mask 1 flips bit 0 both ways: a stored 0 reads as 1, and writing 1 stores 0.
    EXPECT_EQ(inv->GetValue(), 1);
    inv->SetValue(1);
    EXPECT_EQ(rig.Bit(-21, 0), 0);

    rig.Object(L"Or_Ob")->SetValue(5);
    // Reading combines both operands, 5 | 3 = 7. Writing 6 changes only the first operand, masked
    // with the second: 6 & 3 = 2.
    rig.Object(L"Or_ArgOb")->SetValue(3);
    EXPECT_EQ(rig.Object(L"Or")->GetValue(), 7);
    rig.Object(L"Or")->SetValue(6);
    EXPECT_EQ(rig.Object(L"Or_Ob")->GetValue(), 2) << "the OR object writes masked by AND";
    EXPECT_EQ(rig.Messages(L"And: No ArgObject defined").size(), 1u);
    EXPECT_EQ(rig.Object(L"And")->GetValue(), 0);
    rig.Object(L"And")->SetValue(1);
    EXPECT_EQ(rig.Object(L"Or_Ob")->GetValue(), 2) << "AND without argument writes nothing";
    EXPECT_EQ(rig.Object(L"Or1")->GetValue(), 2);
    rig.Object(L"Or1")->SetValue(9);
    EXPECT_EQ(rig.Object(L"Or_Ob")->GetValue(), 9) << "OR without argument writes through";
    // The cycle is needed here: writing to Or1 changes its object at once, but the response is
    // checked only after a cycle has run.
    rig.Cycle();
    EXPECT_EQ(rig.Object(L"Or1_Res")->GetValue(), 9) << "the response follows in every cycle";
}

// Each row lists a value, the two bases, the counts of modules and steps, and then one digit per
// module and step. Process.Out splits the value into these digits, and Process.In reads the same D
// objects to put the value together again.
TEST(MuxDataInteger, DigitsLikePythonInBothDirections) {
    for (std::string const& row : Rows("mux")) {
        std::istringstream words(row);
        int value = 0, moduleBase = 0, stepBase = 0, modules = 0, steps = 0;
        words >> value >> moduleBase >> stepBase >> modules >> steps;
        std::vector<std::string> names;
        std::vector<std::string> lines{"CMuxDataInteger Process.Out Out 0", "CMuxDataInteger Process.In In 0"};
        std::vector<std::string> settings{"Process.Out_TransferParams: " + std::to_string(steps) + " 0",
                                          "Process.In_TransferParams: " + std::to_string(steps) + " 0",
                                          "Process.In_DoInput: 1", "Process.Out_StrobeParams: Out_1#0 1"};
        for (char const* object : {"Process.Out", "Process.In"})
            settings.push_back(std::string(object) + "_Multiplyer: " + std::to_string(moduleBase) + " " +
                               std::to_string(stepBase));
        std::vector<std::string> moduleNames;
        for (int i = 0; i < modules; ++i) {
            std::string const name = "D" + std::to_string(i);
            lines.push_back("CDataSigned " + name + " " + name + " 0");
            settings.push_back(name + "_Params: Four_" + std::to_string(i + 1));
            moduleNames.push_back(name);
        }
        settings = With(With(With(settings, kAreas), List("Process.Out_Params", moduleNames)),
                        List("Process.In_Params", moduleNames));
        Rig rig(lines, settings, 4, 32);
        rig.Object(L"Process.Out")->SetValue(value);
        // Digits are collected step by step and, within a step, module by module, which is the
        // order in the row. Swapping the two loops would break the comparison.
        std::vector<int> got;
        std::vector<int> modulesPerStep;
        for (int s = 0; s < steps; ++s) {
            rig.Object(L"Process.Out")->ExecuteCommand(0, nullptr);
            EXPECT_EQ(rig.Bit(-1, 0), 1) << row;
            for (int i = 0; i < modules; ++i) {
                int const digit = rig.Object(CString(L"D") + std::to_wstring(i).c_str())->GetValue();
                got.push_back(digit);
                modulesPerStep.push_back(digit);
            }
            // Process.In has to sample while Process.Out still holds the digits of this step, so
            // it runs between the set and the release of the output.
            rig.Object(L"Process.In")->ExecuteCommand(0, nullptr);
            rig.Object(L"Process.Out")->ExecuteCommand(1, nullptr);
            EXPECT_EQ(rig.Bit(-1, 0), 0) << row;
        }
        std::vector<int> expected;
        // The rest of the row holds modules * steps digits, so they are read until the line ends.
        for (int digit; words >> digit;)
            expected.push_back(digit);
        EXPECT_EQ(got, expected) << row;
        EXPECT_EQ(rig.Object(L"Process.In")->GetValue(), value) << row << ": the input direction adds the digits up";
    }
}

// The weights grow by the first base from module to module and by the second from step to step.
// With 65536 the third step, or the third module, would have the weight 65536 * 65536 = 2^32,
// which no longer fits 32 bits; the other cases have a base below one.
TEST(MuxDataInteger, BasesBelowOneAndPowersPast32BitsAreRefused) {
    struct Case {
        char const* multiplier;
        char const* steps;
        int modules;
    } const cases[] = {
        {"0 1", "2 0", 1}, {"1 0", "2 0", 1}, {"-3 10", "2 0", 1}, {"10 65536", "3 0", 1}, {"65536 1", "1 0", 3}};
    for (Case const& row : cases) {
        std::vector<std::string> names;
        std::vector<std::string> lines{"CMuxDataInteger Process.M M 0"};
        for (int i = 0; i < row.modules; ++i) {
            names.push_back("D" + std::to_string(i));
            lines.push_back("CDataSigned D" + std::to_string(i) + " D 0");
        }
        Rig rig(lines, With(List("Process.M_Params", names), {std::string("Process.M_Multiplyer: ") + row.multiplier,
                                                              std::string("Process.M_TransferParams: ") + row.steps,
                                                              "Process.M_StrobeParams: Out_1#0 1"}));
        EXPECT_EQ(rig.Messages(L"Process.M: Invalid multiplier").size(), 1u) << row.multiplier;
        rig.Object(L"Process.M")->SetValue(12345);
        rig.Object(L"Process.M")->ExecuteCommand(0, nullptr);
        EXPECT_EQ(rig.Bit(-1, 0), 0) << row.multiplier << ": no step, no strobe";
    }
}

// Two modules with two characters each take four characters per step, so ABCDEFGH needs two steps:
// AB and CD, then EF and GH. The three multiplexers share A and B, so their sections must run one
// after the other.
TEST(MuxDataString, PortionsStopsAndReset) {
    Rig rig({"CMuxDataString Process.S S 0", "CDataString A A 0", "CDataString B B 0", "CMuxDataString Process.C C 0",
             "CMuxDataString Process.I I 0"},
            With(With(With(kAreas, List("Process.S_Params", {"A", "B"})),
                      With(List("Process.C_Params", {"A"}), List("Process.I_Params", {"A", "B"}))),
                 {"A_Params: Four", "B_Params: Eight", "Process.S_CharsPerModule: 2", "Process.S_TransferParams: 2 0",
                  "Process.S_StrobeParams: Out_1#0 1", "Process.S_CmdReset: SReset", "Process.C_CharsPerModule: 2",
                  "Process.C_TransferParams: -3 0", "Process.C_StrobeParams: Out_1#1 0", "Process.I_DoInput: 1",
                  "Process.I_CharsPerModule: 2", "Process.I_TransferParams: 2 0"}),
            4, 32);
    CParIoModule* s = rig.Object(L"Process.S");
    s->SetValueString(L"ABCDEFGH");
    s->ExecuteCommand(0, nullptr);
    EXPECT_EQ(rig.Object(L"A")->GetValueString(), CString(L"AB"));
    EXPECT_EQ(rig.Object(L"B")->GetValueString(), CString(L"CD"));
    s->SetValueString(L"ignored");
    EXPECT_EQ(s->GetValueString(), CString(L"ABCDEFGH")) << "a value written during a transfer is ignored";
    s->ExecuteCommand(1, nullptr);
    EXPECT_EQ(rig.Bit(-1, 0), 0);
    rig.Broadcast(L"x");
    // The reset command is called by its full name, the prefix Process. followed by the configured
    // SReset. Without it the next pulse would send the second portion, EF and GH.
    s->CommandDispatcher()->ProcessCommand(L"Process.SReset", 0, nullptr, nullptr);
    s->ExecuteCommand(0, nullptr);
    EXPECT_EQ(rig.Object(L"A")->GetValueString(), CString(L"AB")) << "after a reset the transfer starts again";
    s->ExecuteCommand(1, nullptr);
    s->ExecuteCommand(0, nullptr);
    EXPECT_EQ(rig.Object(L"A")->GetValueString(), CString(L"EF"));
    EXPECT_EQ(rig.Object(L"B")->GetValueString(), CString(L"GH"));
    s->ExecuteCommand(1, nullptr);
    // The marker zz would be overwritten if the third pulse still sent a portion.
    rig.Object(L"B")->SetValueString(L"zz");
    s->ExecuteCommand(0, nullptr);
    EXPECT_EQ(rig.Bit(-1, 0), 0) << "a third pulse after two steps does nothing";
    EXPECT_EQ(rig.Object(L"B")->GetValueString(), CString(L"zz"));
    s->SetValueString(L"new");
    EXPECT_EQ(s->GetValueString(), CString(L"new")) << "after the transfer a value is published at once";

    CParIoModule* c = rig.Object(L"Process.C");
    // The step count -3 allows up to three steps but ends as soon as the text is used up: ABC
    // gives AB, then C, and the third pulse sends nothing.
    c->SetValueString(L"ABC");
    std::vector<std::wstring> sent;
    for (int step = 0; step < 3; ++step) {
        c->ExecuteCommand(0, nullptr);
        // The strobe of Process.C is active at 0, as its StrobeParams say, so a 0 in the bit means
        // a portion was sent. It has to be read before the release. A alone would not tell, since
        // it keeps its last text.
        sent.push_back(rig.Bit(-1, 1) == 0 ? rig.Object(L"A")->GetValueString().GetString() : L"<no strobe>");
        c->ExecuteCommand(1, nullptr);
    }
    EXPECT_EQ(sent, (std::vector<std::wstring>{L"AB", L"C", L"<no strobe>"}));

    CParIoModule* i = rig.Object(L"Process.I");
    rig.Object(L"A")->SetValueString(L"1234");
    rig.Object(L"B")->SetValueString(L"5678");
    // In the input direction each step appends the first two characters of every module. A and B
    // do not change between the pulses, so both steps add 12 and 56.
    i->ExecuteCommand(0, nullptr);
    i->ExecuteCommand(1, nullptr);
    i->ExecuteCommand(0, nullptr);
    EXPECT_EQ(i->GetValueString(), CString(L"12561256"));
}

// The interval shown depends on the one shown before, so the values of a case run in order on a
// single rig. With size 10 and tolerance 1, interval 1 is kept up to 11 and left at 12, while
// interval 2 is kept down to 9 and left at 8. There is no interval 0: below zero, 1 is followed by
// -1.
TEST(IntervalStatus, FollowsTheValueWithItsBand) {
    struct Case {
        int tolerance;
        std::vector<std::pair<int, int>> values;  // value, interval shown (0: none written)
    } const cases[] = {
        {1, {{0, 1}, {11, 1}, {12, 2}, {9, 2}, {8, 1}, {-1, 1}, {-2, -1}, {1, -1}, {2, 1}, {5, 1}, {95, 10}}},
        {2, {{0, 1}, {12, 1}, {13, 2}}},
        {3, {{0, 0}, {50, 0}}},
    };
    for (Case const& row : cases) {
        Rig rig({"CIntervalStatus St St 0", "CDataSigned V V 0", "CDataSigned N N 0"},
                With(kAreas, {"St_ValueObject: V", "St_IntervalObject: N", "V_Params: Four", "N_Params: One",
                              "St_Params: 10 " + std::to_string(row.tolerance)}),
                4, 32);
        if (row.tolerance == 3) {
            EXPECT_EQ(rig.Messages(L"St: Bound Tolerance must be less than 1/5 of Interval Size!").size(), 1u);
        }
        for (auto const& [value, shown] : row.values) {
            rig.Object(L"V")->SetValue(value);
            // The interval is worked out in the cycle, so every new value needs one before it is
            // compared.
            rig.Cycle();
            EXPECT_EQ(rig.Object(L"N")->GetValue(), shown) << "T " << row.tolerance << " value " << value;
        }
    }
}

}  // namespace

namespace {

// Receives the numbers of an input wire of the main tree.
class CFloatReceiver : public CModule, public CCommandDispatcherClient {
public:
    // Keeps one entry per call, so a test can count the transmissions as well as check their
    // values. Calls without data or with a count other than one are ignored.
    long OnData(unsigned long count, void const* data, wchar_t const*, void const*) {
        if (data != nullptr && count == 1)
            numbers.push_back(*static_cast<float const*>(data));
        return 0;
    }
    std::vector<float> numbers;
};

TEST(Float2Wire, SendsTheValueAsAFloatInEveryCycle) {
    CFloatReceiver* receiver = nullptr;
    CModuleInputWire* input = nullptr;
    // The function at the end builds the wires while the rig is set up: FloatOut inside the image,
    // where Fw looks it up by name, and the input wire below the receiver. Both carry the same
    // user interface name.
    Rig rig({"CFloat2Wire Fw Fw 0", "CDataSigned V V 0", "CFloat2Wire Lost Lost 0"},
            {"Fw_ValueObject: V", "Fw_WireName: FloatOut", "V_Params: Out_1", "Lost_ValueObject: V",
             "Lost_WireName: Nowhere"},
            2, 2, [&](CModule& root, CBufferManager& image) {
                auto* output = new CModuleOutputWire;
                output->SetUserIfName(L"Floats");
                output->Create(L"FloatOut", &image);
                image.AddModule(output);
                receiver = new CFloatReceiver;
                receiver->Create(L"Receiver", &root);
                root.AddModule(receiver);
                input = new CModuleInputWire;
                input->SetUserIfName(L"Floats");
                input->Create(L"In", receiver);
                receiver->AddModule(input);
            });
    // This has to wait until the rig exists, because receiver and input are null until its setup
    // function has run.
    input->Connect(receiver, AsCommandHandler(&CFloatReceiver::OnData), L"Receiver", nullptr);
    EXPECT_EQ(rig.Messages(L"Lost: No OutWire Nowhere found").size(), 1u);
    rig.Object(L"V")->SetValue(-3);
    rig.Cycle();
    rig.Cycle();
    // The value is set once but two cycles run, so two equal entries show that sending does not
    // depend on a change.
    EXPECT_EQ(receiver->numbers, (std::vector<float>{-3.0f, -3.0f}));
}

}  // namespace
