// The date text box: the label and the date in the four styles, the current time at drawing or
// a date set, and the stored date of 32 bits.

#include "OrbelleTestSupport.h"

#include "graphic-modules/GDateTextBox.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

using orbelletest::PageTest;

// Makes date boxes on a page, draws them and hands back the text that reached the drawing.
class DateTextBox : public PageTest {
protected:
    CGDateTextBox* Box(CLayoutViewContainer* on, wchar_t const* name = L"D") {
        auto* box = dynamic_cast<CGDateTextBox*>(on->CreateSubModule(L"CGDateTextBox", name, name, 12));
        EXPECT_NE(box, nullptr);
        return box;
    }
    // Draws once and expects exactly one text output. The empty case is still handled, since
    // EXPECT_EQ does not leave the function.
    CString Drawn(CGDateTextBox* box) {
        windows.ClearDrawing();
        box->OnDraw(windows.Dc());
        EXPECT_EQ(windows.texts.size(), 1U);
        return windows.texts.empty() ? CString() : windows.texts.back().text;
    }
    // Eigenschaften both reads and writes: the last argument 1 sets the four values, 0 fills them
    // in. The parameters are taken by value so that it has variables to work on.
    void Set(CGDateTextBox* box, int kind, int label, int twoLines, int current) {
        box->Eigenschaften(kind, label, twoLines, current, 1);
    }
};

TEST_F(DateTextBox, ANewBoxShowsItsLabelAndTheTimeOfDrawingOnTwoLines) {
    CGDateTextBox* box = Box(PageFromLines({}));
    int kind = -1, label = -1, twoLines = -1, current = -1;
    box->Eigenschaften(kind, label, twoLines, current, 0);
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(label, 1);
    EXPECT_EQ(twoLines, 1);
    EXPECT_EQ(current, 1);
    box->SetTextStr(L"Printed:");
    // The minute may change while the box draws, so the clock is read before and after and either
    // text is accepted.
    CTime const before = CTime::GetCurrentTime();
    CString const text = Drawn(box);
    CTime const after = CTime::GetCurrentTime();
    auto const expected = [](CTime t) {
        // The blank after the label stays even when a line break follows it.
        return L"Printed: \r\n" + t.Format(L"%d.%m.%y") + L"\r\n" + t.Format(L"%H:%M");
    };
    EXPECT_TRUE(text == expected(before) || text == expected(after)) << CStringA(text).GetString();
    // Of the three flags only word wrapping may be set.
    EXPECT_EQ(windows.texts.back().format & (DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS), UINT(DT_WORDBREAK));
    // Drawing in the current mode also updates the stored date.
    EXPECT_GE(box->Datum(), before);
}

TEST_F(DateTextBox, EachKindShowsItsStyleWithAndWithoutLabelAndSecondLine) {
    CGDateTextBox* box = Box(PageFromLines({}));
    box->SetTextStr(L"Date");
    CTime const date(2026, 3, 7, 9, 5, 30);
    box->DatumSetzen(date);
    struct Case {
        int kind, label, twoLines;
        wchar_t const* shown;
    };
    // Kind 0 shows the date, 1 the time, 2 both, and any other number, such as 7 or -1, the long
    // date like 3. With two lines but no label the leading line break remains; without both there
    // is neither break nor blank.
    const Case cases[] = {
        {0, 1, 1, L"Date \r\n07.03.26"},
        {1, 1, 0, L"Date 09:05"},
        {2, 1, 1, L"Date \r\n07.03.26\r\n09:05"},
        {2, 1, 0, L"Date 07.03.26 09:05"},
        {2, 0, 1, L"\r\n07.03.26\r\n09:05"},
        {2, 0, 0, L"07.03.26 09:05"},
        {3, 0, 0, L"07. March 2026"},
        {7, 1, 0, L"Date 07. March 2026"},
        {-1, 0, 1, L"\r\n07. March 2026"},
    };
    char const* previous = std::setlocale(LC_ALL, nullptr);
    // The string setlocale returns may be overwritten by the next call, so it is copied before the
    // locale changes.
    std::string const saved = previous != nullptr ? previous : "C";
    std::setlocale(LC_ALL, "C");
    for (const Case& c : cases) {
        Set(box, c.kind, c.label, c.twoLines, 0);
        EXPECT_EQ(Drawn(box), CString(c.shown)) << c.kind << " " << c.label << " " << c.twoLines;
    }
    // The long date spells the month as the process's time locale does; the other styles are
    // digits in every locale.
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "the de_DE.UTF-8 locale is missing";
    const Case german[] = {
        {3, 0, 0, L"07. M\u00e4rz 2026"},
        {7, 1, 0, L"Date 07. M\u00e4rz 2026"},
        {2, 1, 0, L"Date 07.03.26 09:05"},
    };
    for (const Case& c : german) {
        Set(box, c.kind, c.label, c.twoLines, 0);
        EXPECT_EQ(Drawn(box), CString(c.shown)) << c.kind << " " << c.label << " " << c.twoLines;
    }
    std::setlocale(LC_ALL, saved.c_str());
}

TEST_F(DateTextBox, ADateSetStaysShownAndEndsTheCurrentDate) {
    CGDateTextBox* box = Box(PageFromLines({}));
    CTime const date(2001, 12, 24, 18, 0, 0);
    box->DatumSetzen(date);
    // current starts as 1 so that the 0 read back must come from the box.
    int kind = 0, label = 0, twoLines = 0, current = 1;
    box->Eigenschaften(kind, label, twoLines, current, 0);
    EXPECT_EQ(current, 0);
    // A first drawing must not replace the date; in the current mode it would.
    Drawn(box);
    EXPECT_EQ(box->Datum(), date);
    EXPECT_NE(Drawn(box).Find(L"24.12.01\r\n18:00"), -1);
}

TEST_F(DateTextBox, TheStoredDateKeepsItsLow32Bits) {
    // The four numbers of the format are kind, label, two lines and current, and the date is
    // hexadecimal without a prefix. Kind 7 gives the long date.
    CLayoutViewContainer* page = PageFromLines({"K_Format: 7 0 0 0", "K_Datum: 5f5e1000"});
    CGDateTextBox* kept = Box(page, L"K");
    EXPECT_EQ(kept->Datum().GetTime(), time_t{0x5f5e1000});
    EXPECT_EQ(Drawn(kept), kept->Datum().Format(L"%d. %B %Y"));

    struct Case {
        time_t seconds;
        time_t readBack;
        bool reported;
    };
    // Seconds that do not fit 32 unsigned bits are cut and reported: 2^32 + 5 reads back as 5, and
    // -86400 as 2^32 - 86400 = 4294880896.
    const Case cases[] = {
        {0, 0, false},
        {4102444800, 4102444800, false},                  // 1 January 2100
        {time_t{0xFFFFFFFF}, time_t{0xFFFFFFFF}, false},  // early 2106
        {time_t{0x100000000} + 5, 5, true},               // after 2106
        {-86400, time_t{0x100000000} - 86400, true},      // 31 December 1969
    };
    for (const Case& c : cases) {
        // A recorder for each round, so a report from an earlier case cannot satisfy this one.
        seatest::ReportRecorder reports;
        CGDateTextBox* box = Box(page);
        box->DatumSetzen(CTime(c.seconds));
        box->Save();
        CString stored = page->TheSea()->LookupGetString(L"D_Datum", 0, L"");
        EXPECT_EQ(std::wcstoull(stored.GetString(), nullptr, 16), static_cast<uint64_t>(c.readBack)) << c.seconds;
        // The fourth number is the current flag, which DatumSetzen has cleared.
        EXPECT_EQ(page->TheSea()->LookupGetInt(L"D_Format", 3, -1), 0);
        // A different date in between shows that LoadSettings really brings the stored one back.
        box->DatumSetzen(CTime(12345));
        box->LoadSettings(page->TheSea());
        EXPECT_EQ(box->Datum().GetTime(), c.readBack) << c.seconds;
        EXPECT_EQ(reports.Containing(L"'D_Datum'").empty(), !c.reported) << c.seconds;
        box->RemoveParams();
        EXPECT_FALSE(page->TheSea()->HasEntry(L"D_Datum"));
        EXPECT_FALSE(page->TheSea()->HasEntry(L"D_Format"));
        // The name has to be free again for the next round; otherwise the new box would be called
        // D2 and its keys would no longer start with D_.
        page->SubmodulLoeschen(box, true);
    }
}

}  // namespace
