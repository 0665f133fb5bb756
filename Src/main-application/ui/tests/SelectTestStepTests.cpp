#include "MainTestSupport.h"

#include "main-application/ui/SelectTestStepDlg.h"

#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

namespace {

using Kind = CSelectTestStepDlg::TypeAhead::Kind;

const std::vector<CString> kSteps = {L"Run-up 3rd gear", L"Run-up 4th gear", L"Coast down", L"Idle", L"Idle hot"};

}  // namespace

TEST(SelectTestStep, TypeAheadTable) {
    struct Case {
        const wchar_t* typed;
        const wchar_t* previous;
        bool completion;
        Kind kind;
        int entry;
        const wchar_t* text;
    } const cases[] = {
        {L"x", L"", true, Kind::Refused, -1, L""},
        {L"Cx", L"C", true, Kind::Refused, -1, L"C"},
        {L"c", L"", true, Kind::Selected, 2, L"Coast down"},
        // Two steps that differ late: one character is completed at a time, up to the difference.
        {L"r", L"", true, Kind::Completed, -1, L"Ru"},
        {L"Run-up ", L"Run-up", true, Kind::Open, -1, L"Run-up "},
        {L"Run-up 4", L"Run-up ", true, Kind::Selected, 1, L"Run-up 4th gear"},
        // The whole name of a step that begins another: nothing is selected.
        {L"Idle", L"Idl", true, Kind::Open, -1, L"Idle"},
        {L"Idl", L"Id", true, Kind::Completed, -1, L"Idle"},
        // After Backspace no completion takes place.
        {L"r", L"ru", false, Kind::Open, -1, L"r"},
    };
    for (const Case& c : cases) {
        const auto result = CSelectTestStepDlg::Complete(kSteps, c.typed, c.previous, c.completion);
        EXPECT_EQ(result.kind, c.kind) << testing::PrintToString(std::wstring(c.typed));
        EXPECT_EQ(result.entry, c.entry) << testing::PrintToString(std::wstring(c.typed));
        EXPECT_EQ(result.text, CString(c.text)) << testing::PrintToString(std::wstring(c.typed));
    }
}

TEST(SelectTestStep, SteppingWrapsAround) {
    const CSelectTestStepDlg::ModeTable modes = {{3, L"Three"}, {7, L"Seven"}, {12, L"Twelve"}};
    struct Case {
        int number;
        bool forward;
        bool result;
        int after;
    } const cases[] = {{-1, true, true, 3}, {0, true, true, 3},   {-1, false, true, 12}, {3, true, true, 7},
                       {12, true, true, 3}, {3, false, true, 12}, {7, false, true, 3},   {5, true, false, 5}};
    for (const Case& c : cases) {
        int number = c.number;
        CString name = L"before";
        EXPECT_EQ(CSelectTestStepDlg::Step(modes, c.forward, number, name), c.result) << c.number;
        EXPECT_EQ(number, c.after) << c.number;
        if (c.result) {
            EXPECT_EQ(name, modes.at(c.after));
        }
    }
    int number = 3;
    CString name;
    EXPECT_FALSE(CSelectTestStepDlg::Step({}, true, number, name));
}

TEST(SelectTestStep, FontFollowsTheNumberOfSteps) {
    struct Case {
        int entries;
        int height;
    } const cases[] = {{1, 60}, {8, 60}, {9, 40}, {12, 40}, {13, 30}, {14, 30}};
    for (const Case& c : cases)
        EXPECT_EQ(CSelectTestStepDlg::FontHeightFor(c.entries), c.height) << c.entries;
}

TEST(SelectTestStep, DialogListsTheStepsAndSelectsTheCurrentOne) {
    maintest::StartWindowsAndSeas();
    CSelectTestStepDlg dialog;
    CSelectTestStepDlg::ModeTable modes;
    for (int i = 1; i <= 9; ++i) {
        CString name;
        name.Format(L"Step %d", i);
        modes[i * 10] = name;
    }
    dialog.SetModeSource([&] { return modes; });
    dialog.m_stepName = L"Step 1";
    ASSERT_TRUE(dialog.Create(CSelectTestStepDlg::kTemplateId, nullptr));
    EXPECT_EQ(dialog.Combo().GetCount(), 9);
    EXPECT_EQ(dialog.Combo().GetCurSel(), 0);
    EXPECT_EQ(dialog.m_stepNumber, 10);
    EXPECT_EQ(dialog.FontIndex(), 1);
    EXPECT_TRUE(platform::ui::RenderToPng(dialog, maintest::PicturePath("select-test-step.png")));
    dialog.Combo().SetCurSel(3);
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CSelectTestStepDlg::kComboId, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(dialog.Combo().m_hWnd));
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_EQ(dialog.m_stepNumber, 40);
    EXPECT_EQ(dialog.m_stepName, CString(L"Step 4"));
    dialog.DestroyWindow();

    // A name that two steps carry stands for the first of them.
    CSelectTestStepDlg twice;
    twice.SetModeSource([] { return CSelectTestStepDlg::ModeTable{{5, L"Run"}, {7, L"Run"}, {9, L"Stop"}}; });
    twice.m_stepName = L"Run";
    ASSERT_TRUE(twice.Create(CSelectTestStepDlg::kTemplateId, nullptr));
    EXPECT_EQ(twice.m_stepNumber, 5);
    EXPECT_EQ(twice.Combo().GetCurSel(), 0);
    twice.DestroyWindow();

    // Without a type only the placeholder is listed; choosing it gives step 0.
    CSelectTestStepDlg empty;
    empty.SetModeSource([] { return CSelectTestStepDlg::ModeTable{}; });
    ASSERT_TRUE(empty.Create(CSelectTestStepDlg::kTemplateId, nullptr));
    ASSERT_EQ(empty.Combo().GetCount(), 1);
    CString placeholder;
    empty.Combo().GetLBText(0, placeholder);
    EXPECT_EQ(placeholder, CString(L"(no type/test instr. loaded)"));
    EXPECT_EQ(empty.FontIndex(), 2);
    empty.Combo().SetCurSel(0);
    empty.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_EQ(empty.m_stepNumber, 0);
    empty.DestroyWindow();
}

TEST(SelectTestStep, TypingCompletesInTheDialogUntilBackspace) {
    maintest::StartWindowsAndSeas();
    CSelectTestStepDlg dialog;
    dialog.SetModeSource([] {
        return CSelectTestStepDlg::ModeTable{{1, L"Run-up 3rd gear"}, {2, L"Run-up 4th gear"}, {3, L"Coast down"}};
    });
    ASSERT_TRUE(dialog.Create(CSelectTestStepDlg::kTemplateId, nullptr));
    auto type = [&](const wchar_t* text) {
        dialog.Combo().SetWindowText(text);
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CSelectTestStepDlg::kComboId, CBN_EDITCHANGE),
                           reinterpret_cast<LPARAM>(dialog.Combo().m_hWnd));
        CString shown;
        dialog.Combo().GetWindowText(shown);
        return shown;
    };
    EXPECT_EQ(type(L"r"), CString(L"Ru"));
    EXPECT_EQ(type(L"Rux"), CString(L"Ru")) << "a letter no step has is refused";
    EXPECT_EQ(type(L"Run-up 3"), CString(L"Run-up 3rd gear"));
    EXPECT_EQ(dialog.m_stepNumber, 1);
    MSG key{};
    key.hwnd = dialog.Combo().m_hWnd;
    key.message = WM_KEYDOWN;
    key.wParam = VK_BACK;
    dialog.PreTranslateMessage(&key);
    EXPECT_FALSE(dialog.CompletionOn());
    EXPECT_EQ(type(L"R"), CString(L"R"));
    key.wParam = 'U';
    dialog.PreTranslateMessage(&key);
    EXPECT_TRUE(dialog.CompletionOn());
    dialog.DestroyWindow();
}
