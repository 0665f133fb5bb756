// The pages of the numeric and date text boxes offscreen: formats taken or refused with their
// messages, the zero mode, the pickers enabled by "Use current date", a picked date and time
// applied and stored; the boxes pictured and their lines counted by an independent PNG reader.

#include "graphic-modules/GDateTextBox.h"
#include "graphic-modules/GTextBoxNumeric.h"
#include "graphic-modules/ui/DateTextPage.h"
#include "graphic-modules/ui/ElementPages.h"
#include "graphic-modules/ui/TextBoxNumericPage.h"
#include "graphic-modules/ui/TextBoxPage.h"

#include "PageRendering.h"

#include "FacettaTestSupport.h"
#include "SeaTestSupport.h"

#include "platform/core/Resources.h"
#include "platform/testing/Processes.h"
#include "platform/ui/DateTimeCtrl.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

namespace {

// Tests that work the property sheets of the text, numeric and date boxes as a user would, by
// control texts, check states and window messages. A test makes a box on the shared page, opens
// its sheet through `windows`, changes controls and presses Apply or Cancel, then compares the
// box, the entries in `sea` or a rendered picture. A page must be activated before its controls
// are used. Setting a control by code does not click it, so a test that needs the page's handler
// sends the click as well. Refusals are read from the message boxes collected in `frame`.
class TextElementPages : public ::testing::Test {
protected:
    // The frame is made before the window library is asked for, and the cast is asserted because
    // the tests dereference `windows` without checking it again.
    void SetUp() override {
        page = orbelleuitest::TenCentimetrePage(sea, folder.Path());
        frame = std::make_unique<orbelleuitest::MainFrameAndBoxes>();
        windows = dynamic_cast<orbelle::OrbelleUiWindows*>(orbelle::GetOrbelleWindows());
        ASSERT_NE(windows, nullptr);
    }
    // Runs even when an assertion ended the test early. The page goes before the frame here; left
    // to the members' destructors it would be the other way round, since the frame is declared
    // later.
    void TearDown() override {
        page->PreDestroy();
        page.reset();
        frame.reset();
    }
    // Returns null when the class name does not give a `Box`. It can only use EXPECT, as gtest's
    // ASSERT needs a void function, so the failure is recorded and the test runs on. Two boxes on
    // the page in one test need different names.
    template <class Box>
    Box* Make(wchar_t const* className, wchar_t const* name) {
        auto* box = dynamic_cast<Box*>(page->CreateSubModule(className, name, name, 12));
        EXPECT_NE(box, nullptr);
        return box;
    }
    // Sends the click notification and returns when the handler has run. It does not toggle a
    // check box or radio button, so the tests set the state with CheckDlgButton first.
    static void Press(CWnd& window, UINT id) { window.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    // The control must exist on the page, because the result of GetDlgItem is used unchecked.
    static bool Enabled(CWnd& window, int id) { return window.GetDlgItem(id)->IsWindowEnabled() != FALSE; }
    std::string Picture(char const* name) { return orbelleuitest::RenderPage(*page, 1000, 1000, folder.Path(), name); }

    // Members are destroyed in reverse order, so the sea and the folder the page was built with
    // outlive it, and `seas` goes last.
    seatest::ScopedSeas seas;
    seatest::TempFolder folder;
    CResourceSea sea;
    std::unique_ptr<CLayoutViewContainer> page;
    std::unique_ptr<orbelleuitest::MainFrameAndBoxes> frame;
    orbelle::OrbelleUiWindows* windows = nullptr;
};

// The sheets of a numeric and a date box in German and in English: each page's tab and its
// controls' texts in the interface language, none in the other.
TEST_F(TextElementPages, TabsAndControlsAreInTheInterfaceLanguage) {
    // Each text is compared whole, so a row must match the resource exactly, including its dots. A
    // row also needs different words in the two languages: one like the date page's tab "Format",
    // the same in both, could not pass the check for absence.
    struct Text {
        wchar_t const* english;
        wchar_t const* german;
    } const texts[] = {
        {L"Nuber format", L"Zahlenformat"},
        {L"Representation of Zero", L"Darstellung von Null"},
        {L"accodring to format", L"laut obigem Format"},
        {L"empty space", L"Leerzeichen"},
        {L"May be cleared by data source", L"Darf durch Datenquelle gelöscht werden"},
        {L"Font...", L"Zeichensatz..."},
        {L"Colour...", L"Farbe..."},
        {L"Position/Size", L"Grundfläche"},
        {L"Change...", L"Ändern..."},
        {L"Date/Time", L"Datum/Uhrzeit"},
        {L"Use current date", L"Aktuelles Datum verwenden"},
        {L"Date format", L"Datumsformat"},
        {L"only date, long", L"nur Datum, lang"},
        {L"use 2 lines of text", L"Eintrag auf 2 Zeilen"},
    };
    struct Language {
        WORD id;
        bool german;
    } const languages[] = {{LANG_GERMAN, true}, {LANG_ENGLISH, false}};
    for (Language const& language : languages) {
        SCOPED_TRACE(language.id);
        // Sets the language for one pass and resets it to 0 on leaving, also when an ASSERT
        // returns from the middle of the loop. Otherwise the tests that follow would run in the
        // language of the failed pass.
        struct Scope {
            explicit Scope(WORD id) { platform::SetResourceLanguage(MAKELANGID(id, SUBLANG_DEFAULT)); }
            ~Scope() { platform::SetResourceLanguage(0); }
        } const scope(language.id);
        // Gathers the texts of both sheets. "Font..." may occur on the numeric and on the date
        // sheet, but a set holds it once, so the counts below are 0 or 1.
        std::set<std::wstring> shown;
        // The second pass makes new boxes under other names, because those of the first are still
        // on the page. The casts give the list one common element type.
        for (CGraphMod* box :
             {static_cast<CGraphMod*>(Make<CGTextBoxNumeric>(L"CGTextBoxNumeric", language.german ? L"N1" : L"N2")),
              static_cast<CGraphMod*>(Make<CGDateTextBox>(L"CGDateTextBox", language.german ? L"D1" : L"D2"))}) {
            CGModPropSheet* sheet = orbelleuitest::OpenSheet(*windows, *box);
            ASSERT_NE(sheet, nullptr);
            for (int i = 0; i < sheet->GetPageCount(); ++i) {
                // An MFC property page gets its window when it is first activated, so this must
                // come before its children are walked.
                sheet->SetActivePage(i);
                CPropertyPage* page = sheet->GetPage(i);
                shown.insert(std::wstring(page->TabText().GetString()));
                // Visits the page's direct children in sibling order. A control without text adds
                // the empty string, which matches no row.
                for (CWnd* child = page->GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT)) {
                    CString text;
                    child->GetWindowText(text);
                    shown.insert(std::wstring(text.GetString()));
                }
            }
        }
        for (Text const& text : texts) {
            EXPECT_EQ(shown.count(language.german ? text.german : text.english), 1u)
                << platform::ToUtf8(language.german ? text.german : text.english);
            // The check for absence finds a control left untranslated, which the check for
            // presence alone would miss if the right text stood elsewhere.
            EXPECT_EQ(shown.count(language.german ? text.english : text.german), 0u)
                << platform::ToUtf8(language.german ? text.english : text.german);
        }
    }
}

// The text page's sample shows the page's colour; "Colour..." (here the dialog answers OK with
// the page's colour) makes Apply hand it to the box, over a colour set behind the page's back.
TEST_F(TextElementPages, TheTextPagesSampleShowsItsColourAndApplyHandsItOn) {
    auto* box = Make<CGTextBox>(L"CGTextBox", L"T");
    ASSERT_NE(box, nullptr);
    box->SetTextColor(RGB(0, 0, 200));
    CGModPropSheet* sheet = orbelleuitest::OpenSheet(*windows, *box);
    ASSERT_NE(sheet, nullptr);
    auto* text = dynamic_cast<CGTextBoxPP*>(sheet->GetPage(0));
    ASSERT_NE(text, nullptr);
    sheet->SetActivePage(0);
    platform::ui::PumpPending();
    EXPECT_EQ(orbelleuitest::ControlColour(*text, CGTextBoxPP::IdSample), "0 0 200");
    Press(*text, CGTextBoxPP::IdColour);
    // Without this other colour the box would still hold 0 0 200 from the start, and the test
    // would pass even if Apply did nothing.
    box->SetTextColor(RGB(5, 5, 5));
    Press(*sheet, ID_APPLY_NOW);
    EXPECT_EQ(box->TextColor(), RGB(0, 0, 200));
    // Field 2 of the entry is the blue part, the only one of the three that is not 0, so a default
    // of 0 cannot pass for a stored value.
    EXPECT_EQ(sea.LookupGetInt(L"T_CGTextBox_RGB", 2, 0), 200);
    Press(*sheet, IDCANCEL);
    platform::ui::PumpPending();
}

// Leaves unapplied edits on three pages and then changes the box itself. Reloading the whole sheet
// would lose them; only the text page may take the box's values again.
TEST_F(TextElementPages, ANewTextOrFontReachesOnlyTheTextPageAndEditsOnTheOtherPagesStay) {
    auto* box = Make<CGTextBoxNumeric>(L"CGTextBoxNumeric", L"N");
    CGModPropSheet* sheet = orbelleuitest::OpenSheet(*windows, *box);
    ASSERT_NE(sheet, nullptr);
    auto* numbers = orbelleuitest::ActivatePage<CGTextBoxNumericPP>(*sheet);
    auto* position = orbelleuitest::ActivatePage<CGRectanglePP>(*sheet);
    auto* border = orbelleuitest::ActivatePage<CGFramePP>(*sheet);
    auto* text = orbelleuitest::ActivatePage<CGTextBoxPP>(*sheet);
    ASSERT_TRUE(numbers != nullptr && position != nullptr && border != nullptr && text != nullptr);
    numbers->SetDlgItemText(CGTextBoxNumericPP::IdFormat, L"%.1f");
    position->SetDlgItemText(CGRectanglePP::IdX, L"4.25");
    border->SetDlgItemText(CGFramePP::IdWidth, L"0.3");
    // The literal holds a backslash and an n, the box's own notation for a line break. The edit
    // control shows it as carriage return and line feed.
    box->SetTextStr(L"Measured\\nvalue");
    EXPECT_EQ(facettatest::ControlText(*text, CGTextBoxPP::IdText), CString(L"Measured\r\nvalue"));
    // Ctrl+wheel reloads the text page too.
    text->SetDlgItemText(CGTextBoxPP::IdText, L"typed");
    // 8 is MK_CONTROL and -120 one wheel notch towards the user. "typed" was never applied, so
    // finding the box's text again proves that the page was reloaded.
    box->OnMouseWheel(8, -120, CPoint());
    EXPECT_EQ(facettatest::ControlText(*text, CGTextBoxPP::IdText), CString(L"Measured\r\nvalue"));
    EXPECT_EQ(facettatest::ControlText(*numbers, CGTextBoxNumericPP::IdFormat), CString(L"%.1f"));
    EXPECT_EQ(facettatest::ControlText(*position, CGRectanglePP::IdX), CString(L"4.25"));
    EXPECT_EQ(facettatest::ControlText(*border, CGFramePP::IdWidth), CString(L"0.3"));
    Press(*sheet, IDCANCEL);
    platform::ui::PumpPending();
}

// The box has no stored settings, so the page shows the defaults: "%f", and a zero shown as zero
// rather than by the format. The box's own page stands before the one for its text.
TEST_F(TextElementPages, TheNumberPageComesFirstAndShowsTheBoxsFormatAndZeroMode) {
    auto* box = Make<CGTextBoxNumeric>(L"CGTextBoxNumeric", L"N");
    CGModPropSheet* sheet = orbelleuitest::OpenSheet(*windows, *box);
    ASSERT_NE(sheet, nullptr);
    auto* first = dynamic_cast<CGTextBoxNumericPP*>(sheet->GetPage(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->TabText(), CString(L"Nuber format"));
    EXPECT_NE(dynamic_cast<CGTextBoxPP*>(sheet->GetPage(1)), nullptr) << "the text box page follows";
    sheet->SetActivePage(0);
    EXPECT_EQ(facettatest::ControlText(*first, CGTextBoxNumericPP::IdFormat), CString(L"%f"));
    EXPECT_EQ(first->IsDlgButtonChecked(CGTextBoxNumericPP::IdZeroAsZero), 1U);
    EXPECT_EQ(first->IsDlgButtonChecked(CGTextBoxNumericPP::IdZeroByFormat), 0U);
}

TEST_F(TextElementPages, FormatsOfOneNumberAreTakenAndOthersRefusedWithTheirMessage) {
    struct Case {
        wchar_t const* format;
        wchar_t const* message;  // null: taken
    };
    // 48 characters after the two of "%f" make 50, which is refused; with 47 the format has 49 and
    // is taken. The two cases enclose the limit.
    std::wstring const fifty(48, L'x');
    std::wstring const longFormat = L"%f" + fifty;                // 50 characters
    std::wstring const longest = L"%f" + std::wstring(47, L'x');  // 49 characters
    wchar_t const* const oneNumber = L"Das Format muss genau eine Gleitkommazahl ausgeben (z. B. %f, %5.2f, %g)!";
    // A taken format uses up exactly one double. "%%" prints a percent sign and takes no argument,
    // so "%.3e %%" passes. "%s" and "%d" expect other types, "%f %f" a second number, "%*f" an
    // extra int for the width, "%n" a pointer to write through, and "value" prints no number.
    Case const cases[] = {
        {L"%f", nullptr},
        {L"%5.2f", nullptr},
        {L"%g", nullptr},
        {L"%.3e %%", nullptr},
        {longest.c_str(), nullptr},
        {L"", L"Bitte ein nichtleeres Format eingeben!"},
        {longFormat.c_str(), L"Die Formatanweisung ist zu lang."},
        {L"%s", oneNumber},
        {L"%d", oneNumber},
        {L"%f %f", oneNumber},
        {L"%n", oneNumber},
        {L"%*f", oneNumber},
        {L"value", oneNumber},
    };
    auto* box = Make<CGTextBoxNumeric>(L"CGTextBoxNumeric", L"N");
    CGModPropSheet* sheet = orbelleuitest::OpenSheet(*windows, *box);
    ASSERT_NE(sheet, nullptr);
    auto* numbers = orbelleuitest::ActivatePage<CGTextBoxNumericPP>(*sheet);
    ASSERT_NE(numbers, nullptr);
    for (Case const& c : cases) {
        SCOPED_TRACE(CStringA(c.format).GetString());
        // For the refused cases this is the last format taken, the one with 49 characters, and not
        // the default "%f".
        CString const before = box->Format();
        // The list grows over the whole test, so it is emptied to count only this case's messages.
        frame->boxes.clear();
        numbers->SetDlgItemText(CGTextBoxNumericPP::IdFormat, c.format);
        Press(*sheet, ID_APPLY_NOW);
        if (c.message == nullptr) {
            EXPECT_TRUE(frame->boxes.empty());
            EXPECT_EQ(box->Format(), CString(c.format));
        } else {
            // Must be an ASSERT, since the next line reads the first element.
            ASSERT_EQ(frame->boxes.size(), 1U);
            EXPECT_EQ(frame->boxes[0], CString(c.message));
            EXPECT_EQ(box->Format(), before) << "the box keeps its format";
            EXPECT_TRUE(sheet->IsOpen());
            EXPECT_EQ(sheet->GetActivePage(), numbers) << "the page stays open";
        }
    }
}

// Follows a format through three stages: Apply changes the box's settings, the next value changes
// its text, and Save changes the stored entry. The checks in between hold each stage apart.
TEST_F(TextElementPages, TheZeroModeAndFormatShowWithTheNextValueAndAreStoredWithTheNextSave) {
    auto* box = Make<CGTextBoxNumeric>(L"CGTextBoxNumeric", L"N");
    box->SetTextValue(1.5F);
    CGModPropSheet* sheet = orbelleuitest::OpenSheet(*windows, *box);
    ASSERT_NE(sheet, nullptr);
    auto* numbers = orbelleuitest::ActivatePage<CGTextBoxNumericPP>(*sheet);
    ASSERT_NE(numbers, nullptr);
    numbers->SetDlgItemText(CGTextBoxNumericPP::IdFormat, L"%5.2f");
    numbers->CheckDlgButton(CGTextBoxNumericPP::IdZeroAsZero, BST_UNCHECKED);
    numbers->CheckDlgButton(CGTextBoxNumericPP::IdZeroByFormat, BST_CHECKED);
    // CheckDlgButton does not notify the page; this click is what runs its handler, after which
    // the page counts as modified.
    Press(*numbers, CGTextBoxNumericPP::IdZeroByFormat);
    EXPECT_TRUE(numbers->IsPageModified());
    Press(*sheet, ID_APPLY_NOW);
    EXPECT_EQ(box->Format(), CString(L"%5.2f"));
    EXPECT_EQ(box->ZeroMode(), 0);
    EXPECT_EQ(box->GetTextStr(), CString(L"1.500000")) << "the text shown stays until the next value";
    box->SetTextValue(0.0F);
    // Zero mode 0 puts a zero through the format like any other number: "%5.2f" pads 0.00 to five
    // characters, hence the leading blank.
    EXPECT_EQ(box->GetTextStr(), CString(L" 0.00"));
    CResourceEntry* stored = sea.FindEntry(L"N_CGTextBoxNumeric_FormatString");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetString(0), CString(L"%f")) << "the numeric entry waits for Save";
    ASSERT_NE(sea.FindEntry(L"N_CGTextBox_Alignment"), nullptr) << "the text box settings are written";
    box->Save();
    // Looked up again, so the check does not rely on Save keeping the same entry object. Field 0
    // is the format, field 1 the zero mode.
    stored = sea.FindEntry(L"N_CGTextBoxNumeric_FormatString");
    EXPECT_EQ(stored->GetString(0), CString(L"%5.2f"));
    EXPECT_EQ(stored->GetInt(1), 0);

    // Cancel gives the page the box's values again.
    numbers->SetDlgItemText(CGTextBoxNumericPP::IdFormat, L"%g");
    numbers->CheckDlgButton(CGTextBoxNumericPP::IdZeroByFormat, BST_UNCHECKED);
    numbers->CheckDlgButton(CGTextBoxNumericPP::IdZeroBlank, BST_CHECKED);
    Press(*sheet, IDCANCEL);
    platform::ui::PumpPending();
    // The page object is still there after Cancel. Its copies are read, not its controls: "%g" is
    // gone and the applied "%5.2f" is back.
    EXPECT_EQ(numbers->FormatCopy(), CString(L"%5.2f"));
    EXPECT_EQ(numbers->ZeroModeCopy(), 0);
    EXPECT_EQ(box->Format(), CString(L"%5.2f"));
}

TEST_F(TextElementPages, TheDatePageEnablesItsPickersOnlyForAPickedDate) {
    auto* box = Make<CGDateTextBox>(L"CGDateTextBox", L"D");
    CGModPropSheet* sheet = orbelleuitest::OpenSheet(*windows, *box);
    ASSERT_NE(sheet, nullptr);
    auto* date = dynamic_cast<CGDateTextPP*>(sheet->GetPage(0));
    ASSERT_NE(date, nullptr) << "the date page comes first";
    EXPECT_EQ(date->TabText(), CString(L"Format"));
    EXPECT_NE(dynamic_cast<CGTextBoxPP*>(sheet->GetPage(1)), nullptr);
    sheet->SetActivePage(0);
    // The defaults of a new date box: the current date, date and time, with its label, on two
    // lines. With the current date there is nothing to pick, so both pickers are disabled.
    EXPECT_EQ(date->IsDlgButtonChecked(CGDateTextPP::IdCurrentDate), 1U);
    EXPECT_EQ(date->IsDlgButtonChecked(CGDateTextPP::IdDateAndTime), 1U);
    EXPECT_EQ(date->IsDlgButtonChecked(CGDateTextPP::IdWithLabel), 1U);
    EXPECT_EQ(date->IsDlgButtonChecked(CGDateTextPP::IdTwoLines), 1U);
    EXPECT_FALSE(Enabled(*date, CGDateTextPP::IdDate));
    EXPECT_FALSE(Enabled(*date, CGDateTextPP::IdTime));

    date->CheckDlgButton(CGDateTextPP::IdCurrentDate, BST_UNCHECKED);
    Press(*date, CGDateTextPP::IdCurrentDate);
    EXPECT_TRUE(Enabled(*date, CGDateTextPP::IdDate));
    EXPECT_TRUE(Enabled(*date, CGDateTextPP::IdTime));
    auto* datePicker = static_cast<CDateTimeCtrl*>(date->GetDlgItem(CGDateTextPP::IdDate));
    auto* timePicker = static_cast<CDateTimeCtrl*>(date->GetDlgItem(CGDateTextPP::IdTime));
    // A time long past, so that pickers left as they were would fail the range check below.
    ASSERT_TRUE(datePicker->SetTime(CTime(2001, 2, 3, 0, 0, 0)));
    ASSERT_TRUE(timePicker->SetTime(CTime(2001, 2, 3, 4, 5, 6)));

    // Checked again, both pickers show the current time.
    date->CheckDlgButton(CGDateTextPP::IdCurrentDate, BST_CHECKED);
    // Read just before and after the click, the clock encloses the time the handler took. The
    // lower bound allows one second more.
    CTime const before = CTime::GetCurrentTime();
    Press(*date, CGDateTextPP::IdCurrentDate);
    CTime const after = CTime::GetCurrentTime();
    EXPECT_FALSE(Enabled(*date, CGDateTextPP::IdDate));
    for (CDateTimeCtrl* picker : {datePicker, timePicker}) {
        CTime shown;
        ASSERT_EQ(picker->GetTime(shown), GDT_VALID);
        EXPECT_GE(shown.GetTime(), before.GetTime() - 1);
        EXPECT_LE(shown.GetTime(), after.GetTime());
    }
}

// The moment applied is joined from two controls: 7 March 2026 from the date picker and 9:05:30
// from the time picker, while 22:59 and 31 December 1999 are dropped.
TEST_F(TextElementPages, APickedDateAndTimeAreAppliedAndStoredAtOnce) {
    auto* box = Make<CGDateTextBox>(L"CGDateTextBox", L"D");
    CGModPropSheet* sheet = orbelleuitest::OpenSheet(*windows, *box);
    ASSERT_NE(sheet, nullptr);
    auto* date = orbelleuitest::ActivatePage<CGDateTextPP>(*sheet);
    ASSERT_NE(date, nullptr);
    date->CheckDlgButton(CGDateTextPP::IdCurrentDate, BST_UNCHECKED);
    Press(*date, CGDateTextPP::IdCurrentDate);
    auto* datePicker = static_cast<CDateTimeCtrl*>(date->GetDlgItem(CGDateTextPP::IdDate));
    auto* timePicker = static_cast<CDateTimeCtrl*>(date->GetDlgItem(CGDateTextPP::IdTime));
    // The date part's time of day and the time part's day do not count.
    ASSERT_TRUE(datePicker->SetTime(CTime(2026, 3, 7, 22, 59, 0)));
    ASSERT_TRUE(timePicker->SetTime(CTime(1999, 12, 31, 9, 5, 30)));
    date->CheckDlgButton(CGDateTextPP::IdDateAndTime, BST_UNCHECKED);
    date->CheckDlgButton(CGDateTextPP::IdLongDate, BST_CHECKED);
    date->CheckDlgButton(CGDateTextPP::IdTwoLines, BST_UNCHECKED);
    Press(*date, CGDateTextPP::IdLongDate);
    Press(*sheet, ID_APPLY_NOW);

    int kind = -1, label = -1, twoLines = -1, current = -1;
    // With 0 as last argument the call fills the four variables; with 1, as in the next test, it
    // sets them in the box. Starting at -1 shows that each was really written.
    box->Eigenschaften(kind, label, twoLines, current, 0);
    EXPECT_EQ(kind, 3);
    EXPECT_EQ(label, 1);
    EXPECT_EQ(twoLines, 0);
    EXPECT_EQ(current, 0);
    EXPECT_EQ(box->Datum(), CTime(2026, 3, 7, 9, 5, 30));
    CResourceEntry* format = sea.FindEntry(L"D_Format");
    ASSERT_NE(format, nullptr);
    // The fields stand in the order kind, label, two lines, current date, the same as the call's
    // arguments.
    EXPECT_EQ(format->Get(0) + L" " + format->Get(1) + L" " + format->Get(2) + L" " + format->Get(3),
              CString(L"3 1 0 0"));
    CResourceEntry* stored = sea.FindEntry(L"D_Datum");
    ASSERT_NE(stored, nullptr);
    // Python's own local time of that moment, as the hexadecimal seconds stored.
    std::string const python = platform::testing::CommandOutput(
        "python3 -c \"import time; print('%x' % int(time.mktime((2026, 3, 7, 9, 5, 30, 0, 0, -1))))\"");
    EXPECT_EQ(std::string(CStringA(stored->Get(0)).GetString()) + "\n", python);

    // A user's change on a picker marks the page.
    EXPECT_FALSE(date->IsPageModified());
    // Built by hand as the picker would send it to its parent: window, control id and notification
    // code. SetTime alone stands for no user's change.
    NMHDR changed{timePicker->m_hWnd, CGDateTextPP::IdTime, DTN_DATETIMECHANGE};
    date->SendMessage(WM_NOTIFY, CGDateTextPP::IdTime, reinterpret_cast<LPARAM>(&changed));
    EXPECT_TRUE(date->IsPageModified());
}

TEST_F(TextElementPages, AStoredKindBeyondTheFourShowsAsTheLongDate) {
    auto* box = Make<CGDateTextBox>(L"CGDateTextBox", L"D");
    // The kinds end at 3, the long date, so 7 is out of range. The label is set to 0, against its
    // default, to show that the other values still arrive. They are variables because the same
    // parameters also return values.
    int kind = 7, label = 0, twoLines = 0, current = 1;
    box->Eigenschaften(kind, label, twoLines, current, 1);
    CGModPropSheet* sheet = orbelleuitest::OpenSheet(*windows, *box);
    ASSERT_NE(sheet, nullptr);
    auto* date = orbelleuitest::ActivatePage<CGDateTextPP>(*sheet);
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->IsDlgButtonChecked(CGDateTextPP::IdLongDate), 1U);
    EXPECT_EQ(date->IsDlgButtonChecked(CGDateTextPP::IdWithLabel), 0U);
}

TEST_F(TextElementPages, TheDateBoxIsDrawnOnTwoLinesOrOneAsItsPageSets) {
    auto* box = Make<CGDateTextBox>(L"CGDateTextBox", L"D");
    box->SetPos(1, 1);
    box->SetSize(6, 3);
    box->SetTextStr(L"Printed:");
    // A fixed moment keeps the picture the same on every run and gives the page a date to hand
    // back later.
    box->DatumSetzen(CTime(2026, 3, 7, 9, 5, 30));
    // Label, break, date, break, time: three lines of text.
    std::string const two = Picture("date-two-lines.png");
    // The page's ten centimetres are drawn on 1000 pixels, 100 to each. The box at 1, 1 with size
    // 6 by 3 therefore covers x 100 to 700 and y 100 to 400.
    std::string const area = "100,100,700,400";
    // The check prints the number of text bands and a colon first. Comparing two characters
    // includes the colon, so a count of 30 would not pass for 3.
    EXPECT_EQ(orbelleuitest::RunCheck("text_bands.py", two, area).substr(0, 2), "3:");

    CGModPropSheet* sheet = orbelleuitest::OpenSheet(*windows, *box);
    ASSERT_NE(sheet, nullptr);
    auto* date = orbelleuitest::ActivatePage<CGDateTextPP>(*sheet);
    ASSERT_NE(date, nullptr);
    date->CheckDlgButton(CGDateTextPP::IdTwoLines, BST_UNCHECKED);
    Press(*date, CGDateTextPP::IdTwoLines);
    Press(*sheet, ID_APPLY_NOW);
    // Apply sends the date through both pickers and back even though only the line setting was
    // changed, so nothing of it may be lost on the way.
    EXPECT_EQ(box->Datum(), CTime(2026, 3, 7, 9, 5, 30)) << "the picked date is the box's";
    std::string const one = Picture("date-one-line.png");
    EXPECT_EQ(orbelleuitest::RunCheck("text_bands.py", one, area).substr(0, 2), "1:");
}

}  // namespace
