// The measurement filter's time checks in Central European time against the zone database
// (filter_times.py): one date, equal times, a later start, the range switched off, and the days
// the clock changes (a skipped and a repeated hour); the defaults of a fresh dialog; and all of it
// again in children under libfaketime on chosen days and times.

#include "archive-presentation/ui/ArchivFilterDialog.h"

#include "FacettaTestSupport.h"
#include "HolletTestSupport.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/testing/Processes.h"
#include "platform/testing/BuildPaths.h"
#include "platform/ui/DateTimeCtrl.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

using platform::testing::ShellQuoted;

// A wall-clock reading without zone or offset, so a time that Berlin clocks skip, such as 29 March
// 2026 02:30, can still be written down and handed to both the script and the dialog.
struct Wand {
    int jahr, monat, tag, stunde, minute, sekunde;
};

// The message box hook stands in for the user: it keeps the text in boxen and answers OK, so a
// refused range cannot stop the run. The lambda captures this, so TearDown has to put the previous
// hook back before the fixture is destroyed.
class FilterZeit : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
        m_vorher = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT) {
            boxen.emplace_back(text.GetString());
            return IDOK;
        });
    }
    void TearDown() override {
        platform::SetMessageBoxHook(m_vorher);
        platform::SetResourceLanguage(0);
    }
    // Only the script's path is quoted for the shell. The arguments go in as written, so they must
    // stay plain words and numbers.
    static std::vector<std::string> Python(const std::string& argumente) {
        return platform::testing::CommandOutputLines(
            "/usr/bin/python3 " + ShellQuoted(platform::testing::TreePath(PELLION_FILTER_TIMES)) + " " + argumente);
    }
    // The ASSERT leaves only this helper: after a failed SetTime the test is marked failed, but
    // the caller goes on with its next step.
    static void Setzen(CWnd& dialog, int id, const Wand& w) {
        SYSTEMTIME zeit{};
        zeit.wYear = WORD(w.jahr);
        zeit.wMonth = WORD(w.monat);
        zeit.wDay = WORD(w.tag);
        zeit.wHour = WORD(w.stunde);
        zeit.wMinute = WORD(w.minute);
        zeit.wSecond = WORD(w.sekunde);
        ASSERT_TRUE(static_cast<CDateTimeCtrl*>(dialog.GetDlgItem(id))->SetTime(&zeit)) << id;
    }

    // As a member the zone is set before SetUp and put back after TearDown, so it covers the whole
    // test, the dialog's construction included.
    holletest::ScopedZone m_zone{"Europe/Berlin"};
    std::vector<std::wstring> boxen;

private:
    platform::MessageBoxHook m_vorher;
};

}  // namespace

TEST_F(FilterZeit, TheRangeIsCheckedInLocalTimeAsTheZoneDatabaseHasIt) {
    // The table holds no expected answer; that is worked out below from the script's instants. The
    // answer does not look at zeitraum either, so the row with 0 and the end first is expected to
    // be refused like the rows with 1.
    struct {
        const char* fall;
        int zeitraum;
        Wand von, bis;
    } const faelle[] = {
        {"one date", 1, {2026, 2, 10, 6, 0, 0}, {2026, 2, 10, 22, 15, 0}},
        {"equal times", 1, {2026, 2, 10, 6, 0, 0}, {2026, 2, 10, 6, 0, 0}},
        {"later start", 1, {2026, 2, 10, 7, 0, 0}, {2026, 2, 10, 6, 59, 59}},
        {"switched off, end first", 0, {2026, 2, 11, 6, 0, 0}, {2026, 2, 10, 6, 0, 0}},
        {"other dates: the dates decide", 1, {2026, 2, 9, 23, 0, 0}, {2026, 2, 10, 1, 0, 0}},
        {"over the skipped hour", 1, {2026, 3, 29, 1, 30, 0}, {2026, 3, 29, 3, 30, 0}},
        // 02:30 does not exist that night: it is 03:30 summer time, after the end.
        {"into the skipped hour", 1, {2026, 3, 29, 2, 30, 0}, {2026, 3, 29, 3, 15, 0}},
        {"over the repeated hour", 0, {2026, 10, 25, 1, 45, 0}, {2026, 10, 25, 3, 15, 0}},
        {"summer into winter", 1, {2026, 10, 24, 12, 0, 0}, {2026, 10, 25, 12, 0, 0}},
    };
    std::string argumente = "instants";
    for (const auto& f : faelle)
        for (const Wand& w : {f.von, f.bis})
            for (int zahl : {w.jahr, w.monat, w.tag, w.stunde, w.minute, w.sekunde})
                argumente += " " + std::to_string(zahl);
    const std::vector<std::string> zeilen = Python(argumente);
    ASSERT_EQ(zeilen.size(), 2 * std::size(faelle));
    for (size_t i = 0; i < std::size(faelle); ++i) {
        const auto& f = faelle[i];
        // Each line gives the earliest and the latest instant its wall time can mean.
        long long vonFrueh = 0, vonSpaet = 0, bisFrueh = 0, bisSpaet = 0;
        std::istringstream(zeilen[2 * i]) >> vonFrueh >> vonSpaet;
        std::istringstream(zeilen[2 * i + 1]) >> bisFrueh >> bisSpaet;
        // Where the hour repeats the system may take either instant; the cases do not depend on it.
        const bool annehmen = vonSpaet < bisFrueh;
        // The strictest and the most lenient reading must agree, or the case would hang on the
        // system's choice. Equal times compare x < x and are refused both ways; 01:30 to 03:30
        // over the skipped hour is one real hour and is accepted.
        ASSERT_EQ(annehmen, vonFrueh < bisSpaet) << f.fall;
        boxen.clear();
        CArchivFilterFileDialog dialog;
        dialog.m_zeitraum = f.zeitraum;
        INT_PTR antwort = 0;
        facettatest::DuringModal(
            [&] { antwort = dialog.DoModal(); }, {[&] {
                // Date and time sit in separate controls, and the half a control does not stand
                // for gets a value of its own: noon for the dates, 2 January 1970 for the times. A
                // dialog that took the wrong half would miss the bounds checked below.
                Setzen(dialog, CArchivFilterFileDialog::IdVonDatum, {f.von.jahr, f.von.monat, f.von.tag, 12, 0, 0});
                Setzen(dialog, CArchivFilterFileDialog::IdVonZeit,
                       {1970, 1, 2, f.von.stunde, f.von.minute, f.von.sekunde});
                Setzen(dialog, CArchivFilterFileDialog::IdBisDatum, {f.bis.jahr, f.bis.monat, f.bis.tag, 12, 0, 0});
                Setzen(dialog, CArchivFilterFileDialog::IdBisZeit,
                       {1970, 1, 2, f.bis.stunde, f.bis.minute, f.bis.sekunde});
                dialog.SendMessage(WM_COMMAND, IDOK, 0);
                // A refused range leaves the dialog open, so it has to be cancelled here or
                // DoModal would not return. That is why a refusal shows as IDCANCEL below.
                if (!boxen.empty())
                    dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
            }});
        EXPECT_EQ(antwort, annehmen ? IDOK : IDCANCEL) << f.fall;
        EXPECT_EQ(boxen.size(), annehmen ? 0u : 1u) << f.fall;
        // Checked after a refusal too: the dialog must hold the entered range either way. Where
        // earliest and latest are the same instant, the two bounds pin it to the second.
        CTime von, bis;
        dialog.GetZeitraum(von, bis);
        EXPECT_GE(von.GetTime(), vonFrueh) << f.fall;
        EXPECT_LE(von.GetTime(), vonSpaet) << f.fall;
        EXPECT_GE(bis.GetTime(), bisFrueh) << f.fall;
        EXPECT_LE(bis.GetTime(), bisSpaet) << f.fall;
    }
}

TEST_F(FilterZeit, AFreshDialogCoversTheLastSevenDaysToTheEndOfToday) {
    const std::vector<std::string> heute = Python("today");
    ASSERT_EQ(heute.size(), 1u);
    // strich swallows the one-character separator between the fields, and the stream skips the
    // blanks around it.
    std::istringstream in(heute[0]);
    long long jetzt = 0, ende = 0;
    char strich = 0;
    std::string beginnTag;
    in >> jetzt >> strich >> ende >> strich >> beginnTag;
    CArchivFilterFileDialog dialog;
    // The script and the dialog read the clock one after the other, hence two seconds of leeway.
    EXPECT_LE(std::llabs(dialog.m_bisDatum.GetTime() - jetzt), 2);
    CTime von, bis;
    dialog.GetZeitraum(von, bis);
    EXPECT_EQ(bis.GetTime(), ende);
    char tag[16];
    std::snprintf(tag, sizeof tag, "%04d-%02d-%02d", von.GetYear(), von.GetMonth(), von.GetDay());
    EXPECT_EQ(tag, beginnTag);
    // The start's time of day is that of the instant 0: 01:00 in winter time.
    EXPECT_EQ(von.GetHour(), 1);
    EXPECT_EQ(von.GetMinute(), 0);
    // Nothing is entered here: the default range has to pass the dialog's own check.
    INT_PTR antwort = 0;
    facettatest::DuringModal([&] { antwort = dialog.DoModal(); }, {[&] { dialog.SendMessage(WM_COMMAND, IDOK, 0); }});
    EXPECT_EQ(antwort, IDOK);
    EXPECT_TRUE(boxen.empty());
}

// The two tests above in children whose clock libfaketime sets: around both changes of 2026, at
// the turn of a day and of a year (half a minute before it: a loaded machine takes seconds).
TEST(FilterZeitUnterFaketime, TheChecksHoldOnChosenDaysAndTimes) {
    // The variable is set only on the child's command line below. The filter there already leaves
    // this test out, so this is a second stop against children starting children.
    if (std::getenv("PELLION_FILTER_FAKETIME"))
        return;  // the child itself
    if (const std::string refusal = platform::testing::FakeClockRefusal(); !refusal.empty())
        GTEST_SKIP() << refusal;
    // The link names the running test binary, so the children run the same build.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // The "@" put before the time lets the faked clock run on from there, so a child started at
    // 23:59:30 may pass midnight while it works. 02:30 on 25 October lies in the repeated hour.
    for (const char* zeit : {"2026-03-29 01:59:30", "2026-03-29 03:00:05", "2026-10-25 02:30:00", "2026-10-25 23:59:30",
                             "2026-12-31 23:59:30", "2027-01-01 00:00:02"}) {
        std::string output;
        const int code =
            platform::testing::RunCommand("PELLION_FILTER_FAKETIME=1 TZ=Europe/Berlin QT_QPA_PLATFORM=offscreen " +
                                              platform::testing::FakeClockPrefix(std::string("@") + zeit) +
                                              ShellQuoted(self) + " --gtest_filter='FilterZeit.*' 2>&1",
                                          output);
        EXPECT_EQ(code, 0) << zeit << "\n" << output;
        // A filter that matches nothing also ends with code 0, so the count is checked as well. It
        // has to follow the number of FilterZeit tests.
        EXPECT_NE(output.find("[  PASSED  ] 2 tests"), std::string::npos) << zeit << "\n" << output;
    }
}
