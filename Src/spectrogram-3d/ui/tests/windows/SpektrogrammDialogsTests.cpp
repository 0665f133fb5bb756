// The spectrogram window's range and section dialogs offscreen: tidy ranges, the autoscale
// options and their dirty flag, the unsuitable values range, "Anwenden", the unit prefix, and
// the section numbers with a point for decimals whatever the locale.

#include "spectrogram-3d/ui/SpektrogrammDialogs.h"

#include "FacettaTestSupport.h"

#include "platform/core/MessageBox.h"
#include "platform/core/UiLanguage.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Ranges = CSpektrogrammWDialog;
using Section = CSpektrogrammSchnittDialog;

// Hands the text back as std::wstring so that EXPECT_EQ compares characters with a wide literal,
// not pointers.
std::wstring Text(CWnd& dialog, int id) {
    CString text;
    dialog.GetDlgItemText(id, text);
    return std::wstring(text.GetString());
}

// Sends the parent the command a button would send. The button's own check state is not touched,
// and SendMessage returns after the handler has run, so the next line may test the result.
void Click(CWnd& dialog, int id) { dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

// The text goes in before the notification: a handler that reads the field on EN_CHANGE would
// otherwise find the old text.
void Type(CWnd& dialog, int id, wchar_t const* text) {
    dialog.SetDlgItemText(id, text);
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, EN_CHANGE), 0);
}

class RecordingOwner : public Ranges::Owner {
public:
    // Stores the two limits by value, so later edits in the dialog leave the record alone. One
    // entry is added per call, so the size tells how often the ranges were applied.
    void ApplyRanges(Ranges& dialog) override { applied.push_back({dialog.valuesFrom, dialog.valuesTo}); }
    std::vector<std::pair<float, float>> applied;
};

class SpektrogrammDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        // The refused values range is compared with a German message text, so the thread's
        // language is set before a dialog opens.
        SetThreadUILanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
        // Answers message boxes with IDOK and keeps their text, so no box waits for a user while a
        // test runs.
        previous = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT) {
            boxes.push_back(std::wstring(text.GetString()));
            return IDOK;
        });
    }
    void TearDown() override {
        // The hook captures this fixture, so it must be gone before the fixture is destroyed.
        platform::SetMessageBoxHook(previous);
        SetThreadUILanguage(0x0400);
    }
    std::vector<std::wstring> boxes;
    platform::MessageBoxHook previous;
};

// The cases cover a span across zero, limits that already fit, and an empty range: 5 .. 5 opens to
// 5 .. 6, and -12 .. 0 keeps its low limit while the high one still moves up to 1.5.
TEST(SpektrogrammTidyRange, StepsOfOneToEightTimesAPowerOfTen) {
    struct Case {
        float a, b, low, high;
    };
    Case const cases[] = {
        {0.3f, 97.0f, 0.0f, 100.0f},
        {-12.0f, 0.0f, -12.0f, 1.5f},
        {5.0f, 5.0f, 5.0f, 6.0f},
        {-10.0f, 20.0f, -10.0f, 25.0f},
        // The low limit never above the data: plain rounding to the step gave 10 and 1.
        {7.0f, 97.0f, 0.0f, 100.0f},
        {0.8f, 9.0f, 0.0f, 10.0f},
    };
    for (Case const& c : cases) {
        float low = 0, high = 0;
        Ranges::TidyRange(c.a, c.b, low, high);
        EXPECT_NEAR(low, c.low, 1e-5f) << c.a << " .. " << c.b;
        EXPECT_NEAR(high, c.high, 1e-5f) << c.a << " .. " << c.b;
        EXPECT_LE(low, c.a);
        // Rounding may not cut off data at the top: the high limit may lie below the input by less
        // than 1e-5 at the most, which leaves room for float rounding.
        EXPECT_GT(high, c.b - 1e-5f);
    }
}

TEST_F(SpektrogrammDialogs, TheRangesDialogRoundsAutoscalesAndRefusesAnEmptyValuesRange) {
    Ranges dialog;
    RecordingOwner owner;
    dialog.owner = &owner;
    dialog.horizontalMin = 0.3f;
    dialog.horizontalMax = 97.0f;
    dialog.verticalMin = -12.0f;
    dialog.verticalMax = 0.0f;
    dialog.valuesMin = -80.0f;
    dialog.valuesMax = 20.0f;
    dialog.valuesFrom = -50.0f;
    dialog.valuesTo = 10.0f;
    dialog.valuesUnit = L"dB";
    // Mode 1 takes a percentage of the values range, so the percent field starts enabled and the
    // amount field disabled.
    dialog.autoscaleMode = 1;
    // The steps run while DoModal is on the stack, because the controls exist only as long as the
    // dialog's window does.
    std::vector<std::function<void()>> steps{[&] {
        EXPECT_TRUE(dialog.GetDlgItem(Ranges::IdPercent)->IsWindowEnabled());
        EXPECT_FALSE(dialog.GetDlgItem(Ranges::IdAmount)->IsWindowEnabled());
        EXPECT_EQ(Text(dialog, Ranges::IdValuesUnit), L"dB");
        Click(dialog, Ranges::IdRoundHorizontal);
        Click(dialog, Ranges::IdRoundVertical);
        EXPECT_EQ(dialog.horizontalFrom, 0.0f);
        EXPECT_EQ(dialog.horizontalTo, 100.0f);
        EXPECT_EQ(dialog.verticalFrom, -12.0f);
        EXPECT_EQ(dialog.verticalTo, 1.5f);
        // 70 % of -80 .. 20 is -10: the tidy range -10 .. 25.
        Click(dialog, Ranges::IdRoundValues);
        EXPECT_EQ(dialog.valuesFrom, -10.0f);
        EXPECT_EQ(dialog.valuesTo, 25.0f);
        EXPECT_FALSE(dialog.valuesDirty);
        // Mode 2 enables its amount and makes the range dirty; "Anwenden" recomputes it:
        // 20 - 20 = 0, the tidy range 0 .. 21.
        Click(dialog, Ranges::IdModeBelowMaximum);
        EXPECT_TRUE(dialog.valuesDirty);
        EXPECT_FALSE(dialog.GetDlgItem(Ranges::IdPercent)->IsWindowEnabled());
        EXPECT_TRUE(dialog.GetDlgItem(Ranges::IdAmount)->IsWindowEnabled());
        Click(dialog, Ranges::IdApply);
        // An ASSERT, because the next lines index the first entry.
        ASSERT_EQ(owner.applied.size(), 1u);
        // The owner gets 0 .. 21, not the earlier -10 .. 25: a dirty range is computed anew before
        // the owner is called.
        EXPECT_EQ(owner.applied[0].first, 0.0f);
        EXPECT_EQ(owner.applied[0].second, 21.0f);
        // Typed by hand: not dirty; an empty values range is refused and the dialog stays.
        Type(dialog, Ranges::IdValuesFrom, L"5");
        Type(dialog, Ranges::IdValuesTo, L"5");
        EXPECT_FALSE(dialog.valuesDirty);
        Click(dialog, IDOK);
        // Comparing the whole vector also proves that no earlier click or typing raised a box.
        EXPECT_EQ(boxes, std::vector<std::wstring>{L"z-Bereich ungeeignet!"});
        EXPECT_TRUE(dialog.IsWindowVisible());
        // 5 .. 9 is no longer empty, so the second OK closes the dialog and lets DoModal return.
        Type(dialog, Ranges::IdValuesTo, L"9");
        Click(dialog, IDOK);
    }};
    // Taken before the steps are moved away, since a moved-from vector's size can't be relied on.
    // Equal counts show that the step really ran inside the dialog.
    size_t const count = steps.size();
    INT_PTR result = 0;
    EXPECT_EQ(facettatest::DuringModal([&] { result = dialog.DoModal(); }, std::move(steps)), count);
    EXPECT_EQ(result, IDOK);
    // The typed 5 .. 9 survives OK although mode 2 is still chosen, because typing cleared the
    // dirty flag.
    EXPECT_EQ(dialog.valuesFrom, 5.0f);
    EXPECT_EQ(dialog.valuesTo, 9.0f);
    EXPECT_EQ(dialog.autoscaleMode, 2);
}

TEST_F(SpektrogrammDialogs, AUnitPrefixDividesTheValuesAndNamesTheUnit) {
    Ranges dialog;
    // Power 1 stands for a factor of 1000 and the prefix k: 2000 Pa becomes 2 kPa and 8000 Pa
    // becomes 8 kPa. These quotients are exact in float, so plain equality will do.
    dialog.prefixPower = 1;
    dialog.valuesMin = 2000.0f;
    dialog.valuesMax = 9000.0f;
    dialog.valuesFrom = 3000.0f;
    dialog.valuesTo = 8000.0f;
    dialog.valuesUnit = L"Pa";
    CString tip;
    std::vector<std::function<void()>> steps{[&] {
        EXPECT_EQ(Text(dialog, Ranges::IdValuesUnit), L"kPa");
        // The members themselves are divided while the dialog is open, not just the texts shown in
        // it.
        EXPECT_EQ(dialog.valuesMin, 2.0f);
        EXPECT_EQ(dialog.valuesTo, 8.0f);
        Click(dialog, IDCANCEL);
    }};
    facettatest::DuringModal([&] { dialog.DoModal(); }, std::move(steps));
    // Factor and prefix stay readable after Cancel.
    EXPECT_EQ(dialog.prefixFactor, 1000.0f);
    EXPECT_EQ(dialog.prefixText, CString(L"k"));
}

TEST_F(SpektrogrammDialogs, SectionNumbersTakeAPointWhateverTheLocaleAndAnEmptyFieldHides) {
    char const* german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    ASSERT_NE(german, nullptr) << "the German locale is installed by the project's script";
    // Confirms that the comma is really in force; without it the cases would prove nothing about
    // the locale.
    ASSERT_EQ(*std::localeconv()->decimal_point, ',');
    // Copied into a string, because a later setlocale call may overwrite the buffer behind the
    // returned pointer.
    std::string const before = std::setlocale(LC_NUMERIC, nullptr);
    struct Case {
        wchar_t const* first;
        wchar_t const* second;
        float firstValue, secondValue;
    };
    Case const cases[] = {
        {L"1.5", L"-2.25", 1.5f, -2.25f},
        {L"", L"7", -10.0f, 7.0f},      // the first row's minimum 0 less 10
        {L"3", L"", 3.0f, 90.0f},       // the second row's minimum 100 less 10
        {L"1,5", L"abc", 1.0f, 90.0f},  // a comma ends the number; no number hides
    };
    for (Case const& c : cases) {
        // A new dialog per case, so a value from the case before can't pass for a result.
        Section dialog;
        dialog.firstMin = 0.0f;
        dialog.firstMax = 10.0f;
        dialog.secondMin = 100.0f;
        dialog.secondMax = 200.0f;
        std::vector<std::function<void()>> steps{[&] {
            dialog.SetDlgItemText(Section::IdFirstValue, c.first);
            dialog.SetDlgItemText(Section::IdSecondValue, c.second);
            Click(dialog, IDOK);
        }};
        INT_PTR result = 0;
        facettatest::DuringModal([&] { result = dialog.DoModal(); }, std::move(steps));
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(dialog.firstValue, c.firstValue) << std::wstring(c.first);
        EXPECT_EQ(dialog.secondValue, c.secondValue) << std::wstring(c.second);
    }
    // Reading numbers with a point must not be done by leaving the process in another locale.
    EXPECT_EQ(std::string(std::setlocale(LC_NUMERIC, nullptr)), before) << "the locale stays";
    // The locale belongs to the whole process, so it is set to "C" for the tests that follow.
    std::setlocale(LC_NUMERIC, "C");
}

}  // namespace
