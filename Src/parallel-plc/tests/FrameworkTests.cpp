// The object framework: the plug-in's registrations, the four value operations defined through
// each other, partners by name with their default names, settings refused beyond their fields.

#include "PluvarRig.h"

#include "parallel-plc/DataObjects.h"
#include "parallel-plc/PluvarRegistrations.h"

#include "module-framework/ModuleMaker.h"

#include <gtest/gtest.h>

namespace {

using pluvartest::List;
using pluvartest::Rig;
using pluvartest::With;

// A class of the family that overrides no value operation.
class CPlainIo : public CParIoModule {};

TEST(PluvarPlugin, RegistersItsTwentyFiveClassesButNotTheBases) {
    pluvartest::LoadPlugin();
    CModuleRegister const search;
    ASSERT_EQ(std::size(pluvar::kRegistrations), 25u);
    for (pluvar::Registration const& registration : pluvar::kRegistrations) {
        // The lookup goes by the registered name, while the class found is checked against
        // className, so a name tied to the wrong class fails here.
        CRuntimeClass const* found = search.SearchModule(registration.name);
        ASSERT_NE(found, nullptr) << registration.className;
        EXPECT_STREQ(found->m_lpszClassName, registration.className);
        EXPECT_TRUE(found->IsDerivedFrom(RUNTIME_CLASS(CParIoModule))) << registration.className;
    }
    EXPECT_EQ(search.SearchModule(L"CParIoModule"), nullptr);
    EXPECT_EQ(search.SearchModule(L"CMuxData"), nullptr);
}

// Covers both ends of the mutual definition: a class that overrides nothing must still return from
// each operation, and a class that stores a number or a text must answer in the other form too.
TEST(ParIoModule, ValueOperationsAnswerThroughEachOther) {
    CPlainIo plain;
    EXPECT_EQ(plain.GetValueString(), CString(L"0"));
    EXPECT_EQ(plain.GetValue(), 0);
    // Nothing in this class stores a value, so both setters must return without effect and the
    // value stays 0.
    plain.SetValue(5);
    plain.SetValueString(L"7");
    EXPECT_EQ(plain.GetValue(), 0);

    // The two objects write to different output bytes, number to 1 and text to 2, so each can be
    // checked alone.
    std::vector<std::string> settings = List("Num_Params", {"Out_1"});
    settings.push_back("Text_Params: Out_2");
    Rig rig({"CDataInteger Num Num 0", "CDataString Text Text 0"}, settings);
    CParIoModule* number = rig.Object(L"Num");
    ASSERT_NE(number, nullptr);
    number->SetValueString(L"12");
    EXPECT_EQ(rig.Byte(-1), 12);
    EXPECT_EQ(number->GetValueString(), CString(L"12"));
    number->SetValueString(L"abc");
    EXPECT_EQ(rig.Byte(-1), 0) << "a text that is no number sets 0";
    CParIoModule* text = rig.Object(L"Text");
    // The number goes out as its digit character, not as the byte value 7, and reading converts it
    // back.
    text->SetValue(7);
    EXPECT_EQ(rig.Byte(-2), '7');
    EXPECT_EQ(text->GetValue(), 7);
}

// The configured object "Nobody" does not exist, so the reader must turn to its own name plus
// "_Ob", here Process.Read_Ob. The response partner is found under its configured name. The value
// 42 then travels from input byte 1 through the reader to output byte 1.
TEST(ParIoModule, PartnerFallsBackToTheDefaultName) {
    Rig rig({"CReadInteger Process.Read Read 0", "CDataSigned Process.Read_Ob Source 0", "CDataSigned Answer Answer 0"},
            {"Process.Read_Object: Nobody", "Process.Read_Response: Answer", "Process.Read_Ob_Params: In_1",
             "Answer_Params: Out_1"});
    rig.In(1, 42);
    // Called directly, without a cycle, so the answer must be written by the command itself.
    rig.Object(L"Process.Read")->ExecuteCommand(0, nullptr);
    EXPECT_EQ(rig.Byte(-1), 42);
    EXPECT_TRUE(rig.Messages(L"No Object defined").empty());
}

// One row of the table: a configuration with a single overlong setting, the message it must cause,
// and a label that names the row when it fails.
struct LongSetting {
    char const* what;
    std::vector<std::string> modules;
    std::vector<std::string> settings;
    wchar_t const* message;
};

TEST(ParIoModule, OverlongSettingsAreRefusedWithOneMessage) {
    std::string const name100(100, 'N');
    std::string const name300(300, 'M');
    std::string const ident40(40, 'I');
    LongSetting const cases[] = {
        {"object name of 100",
         {"CReadInteger Process.R R 0"},
         {"Process.R_Object: " + name100},
         L"Process.R: Setting Process.R_Object longer than 79 characters ignored"},
        {"object name of 300",
         {"CModeControl Process.M M 0"},
         {"Process.M_Response: " + name300},
         L"Process.M: Setting Process.M_Response longer than 79 characters ignored"},
        {"identifier of 40",
         {"CDataSigned S S 0"},
         {"S_Params: " + ident40},
         L"S: Identifier IIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIII longer than 19 characters"},
    };
    for (LongSetting const& row : cases) {
        // A new rig for each row brings its own message recorder, so the count of 1 cannot include
        // a message of an earlier row.
        Rig rig(row.modules, row.settings);
        EXPECT_EQ(rig.Messages(row.message).size(), 1u) << row.what;
    }
}

TEST(ParIoModule, DetailDialogShowsInformationAndAppliesTheValue) {
    // Replaces the real windows and keeps only whether one is open, which lets the test tell a
    // newly created window from one brought forward.
    struct Windows : pluvar::PluvarWindows {
        bool ShowParIoDlg(CParIoDlg& dialog) override {
            ++shown;
            // Read before open is set: the first show finds false and raises created to 1, a
            // second show finds true and leaves it there.
            bool const existed = open;
            open = true;
            created += existed ? 0 : 1;
            last = &dialog;
            return true;
        }
        void CloseParIoDlg(CParIoDlg&) override { open = false; }
        int shown = 0;
        int created = 0;
        bool open = false;
        CParIoDlg* last = nullptr;
    } windows;
    // The registration outlives this test but the local windows object does not, so the previous
    // one is put back at the end.
    pluvar::PluvarWindows* const previous = pluvar::GetPluvarWindows();
    pluvar::RegisterPluvarWindows(&windows);
    {
        // The inner block ends the rig while the test's windows are still registered, so anything
        // closed during its destruction still reaches a living object.
        Rig rig({"CDataInteger Num Number 0"}, List("Num_Params", {"Out_3"}));
        CParIoModule* number = rig.Object(L"Num");
        number->ShowDetailDialog(-3, -1, 0, L"5");
        number->ShowDetailDialog(-3, -1, 0, L"6");
        CParIoDlg* dialog = number->DetailDialog();
        EXPECT_EQ(windows.created, 1) << "the second show brings the window forward";
        EXPECT_EQ(dialog->m_infoText, CString(L"(-3.-1 / 0)"));
        EXPECT_EQ(dialog->m_title, CString(L"Number"));
        EXPECT_EQ(dialog->m_valueText, CString(L"6"));
        dialog->m_valueText = L"12";
        dialog->OnApply();
        // Apply has written the edited text through to the output byte without a cycle.
        EXPECT_EQ(rig.Byte(-3), 12);
        EXPECT_TRUE(dialog->Created()) << "Apply leaves it open";
        dialog->OnCancel();
        EXPECT_FALSE(dialog->Created());
        number->ShowDetailDialog(-3, -1, 0, L"1");
        // A second creation is counted only if Cancel went through CloseParIoDlg, the one place
        // that clears open.
        EXPECT_EQ(windows.created, 2);
    }
    pluvar::RegisterPluvarWindows(previous);
}

}  // namespace

namespace {

TEST(ParIoModule, UnknownClassesAndPartnersLeaveTheRestWorking) {
    Rig rig({"CNoSuchClass Ghost Ghost 0", "CCmdModule Cmd Cmd 0", "CModeControl Mode Mode 0",
             "CModeControl Process.Mode PMode 0", "CDataString Process.Mode_Ob Name 0"},
            With(List("Cmd_Commands", {"Mode In_1#0 1 0 Ack Out_1#0 1"}),
                 {"Mode_Object: Nobody", "Process.Mode_Object: Nobody", "Process.Mode_Ob_Params: In_2"}),
            4, 4);
    EXPECT_FALSE(rig.Messages(L"CNoSuchClass").empty());
    // The search is by fragment, so a report under the name Process.Mode would match as well and
    // make the count 2.
    EXPECT_EQ(rig.Messages(L"Mode: No object defined").size(), 1u) << "only the object without a default partner";
    rig.centre->answers[3] = 2;
    // Text and trigger are both in place before the single cycle: input byte 2 holds the name, and
    // the value 1 sets bit 0 of byte 1, the In_1#0 of the command line.
    rig.In(2, 'X');
    rig.In(1, 1);
    rig.Cycle();
    std::vector<pluvartest::Call> const calls = rig.TakeCalls();
    ASSERT_EQ(calls.size(), 1u) << "the command reaches Process.Mode only";
    EXPECT_EQ(calls[0].text, L"X");
}

}  // namespace
