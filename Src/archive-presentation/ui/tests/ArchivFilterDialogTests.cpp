// The measurement filter dialog offscreen: its defaults, the switch of the date and time fields,
// the check of the range (also while switched off), the values through its controls, and the
// archive page filling it from its load filter and taking it back.
#include "archive-presentation/ui/ArchivFilterDialog.h"

#include "archive-presentation/presentation/GtrArPrArchive.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"
#include "archive-presentation/ui/GtrArchivPresentPSheet.h"

#include "module-framework/CommandDispatcher.h"

#include "FacettaTestSupport.h"
#include "SeaTestSupport.h"

#include "Bellcove/ResourceSea.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DateTimeCtrl.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

namespace {

using FilterFenster = CArchivFilterFileDialog;

// Each test runs with German resource texts, because most expectations compare German captions and
// list entries literally, and with a message box hook, so that a refused range is recorded instead
// of waiting for someone to press a button.
class ArchivFilter : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
        // The hook captures this and writes into the fixture's vectors. The hook it replaces is
        // kept so that TearDown can put it back. Answering IDOK lets the dialog carry on right
        // after its message.
        m_vorher = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT typ) {
            boxen.emplace_back(text.GetString());
            typen.push_back(typ);
            return IDOK;
        });
    }
    void TearDown() override {
        // Has to happen before the fixture is destroyed, since the hook installed by SetUp points
        // into it.
        platform::SetMessageBoxHook(m_vorher);
        platform::SetResourceLanguage(0);
    }
    // Reads the time a field displays, whether the field is enabled or not. The function returns a
    // value, so it can only use EXPECT; after a failed read the caller goes on with whatever is in
    // zeit, which starts as all zeros.
    static SYSTEMTIME Gezeigt(CWnd& dialog, int id) {
        SYSTEMTIME zeit{};
        EXPECT_EQ(static_cast<CDateTimeCtrl*>(dialog.GetDlgItem(id))->GetTime(&zeit), DWORD(GDT_VALID)) << id;
        return zeit;
    }
    // Puts a full date and time into one field. The time fields are given 1970-01-01 as their date
    // and the date fields 00:00:00 as their time; the dialog takes from each field only its own
    // half. A failed ASSERT leaves this helper, not the test that called it.
    static void Setzen(CWnd& dialog, int id, int jahr, int monat, int tag, int stunde, int minute, int sekunde) {
        SYSTEMTIME zeit{};
        zeit.wYear = WORD(jahr);
        zeit.wMonth = WORD(monat);
        zeit.wDay = WORD(tag);
        zeit.wHour = WORD(stunde);
        zeit.wMinute = WORD(minute);
        zeit.wSecond = WORD(sekunde);
        ASSERT_TRUE(static_cast<CDateTimeCtrl*>(dialog.GetDlgItem(id))->SetTime(&zeit)) << id;
    }
    // The entries of a combo box in list order. A missing control gives an empty list, so the
    // comparison in the test fails instead of a null pointer being used.
    static std::vector<std::wstring> Eintraege(CWnd& dialog, int id) {
        std::vector<std::wstring> texte;
        auto* liste = static_cast<CComboBox*>(dialog.GetDlgItem(id));
        for (int i = 0; liste != nullptr && i < liste->GetCount(); ++i) {
            CString text;
            liste->GetLBText(i, text);
            texte.emplace_back(text.GetString());
        }
        return texte;
    }
    // Setting the check mark from code does not notify the parent, so the BN_CLICKED command is
    // sent by hand afterwards. The mark has to be set first, because the dialog's reaction depends
    // on the new state.
    static void Ankreuzen(CWnd& dialog, bool an) {
        static_cast<CButton*>(dialog.GetDlgItem(FilterFenster::IdZeitraum))->SetCheck(an ? BST_CHECKED : BST_UNCHECKED);
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(FilterFenster::IdZeitraum, BN_CLICKED), 0);
    }

    seatest::ScopedSeas m_seen;
    // Text and type of the same box stand at the same index in boxen and typen, so the two are
    // filled and cleared together.
    std::vector<std::wstring> boxen;
    std::vector<UINT> typen;

private:
    platform::MessageBoxHook m_vorher;
};

// Compared as a whole, line break included.
constexpr wchar_t kZeitFehler[] = L"Das angegeben Zeitintervall beginnt sp\u00e4ter,\nals es endet. Bitte korrigieren.";

}  // namespace

TEST_F(ArchivFilter, AFreshDialogProposesTheLastSevenDaysAndPassesItsCheck) {
    // The dialog takes the current time when it is constructed, so the test cannot name a fixed
    // value. It reads the clock before and after and expects the end date between the two
    // readings.
    time_t const vorher = std::time(nullptr);
    FilterFenster dialog;
    time_t const nachher = std::time(nullptr);
    EXPECT_GE(dialog.m_bisDatum.GetTime(), vorher);
    EXPECT_LE(dialog.m_bisDatum.GetTime(), nachher);
    // Seven days are 604800 seconds here, not seven calendar days: across a change to or from
    // daylight saving time the start falls on another local time of day than the end.
    EXPECT_EQ(dialog.m_bisDatum.GetTime() - dialog.m_vonDatum.GetTime(), 7 * 86400);
    // The start time is the instant 0 and not local midnight. In a zone one hour ahead of UTC the
    // field therefore shows 01:00:00, which is why the expectation further down is computed with
    // localtime.
    EXPECT_EQ(dialog.m_vonZeit.GetTime(), 0);
    EXPECT_EQ(dialog.m_bisZeit.GetHour(), 23);
    EXPECT_EQ(dialog.m_bisZeit.GetMinute(), 59);
    EXPECT_EQ(dialog.m_bisZeit.GetSecond(), 59);
    // Both values come from the same dialog, so this holds even if midnight passes while the test
    // runs.
    EXPECT_EQ(dialog.m_bisZeit.GetDay(), dialog.m_bisDatum.GetDay());
    EXPECT_EQ(dialog.m_zeitraum, 0);
    EXPECT_EQ(dialog.m_ergebnisIndex, 0);
    EXPECT_EQ(dialog.m_datenArt, 0);

    // The time fields show the local time of day of the instant 0, the date fields their days.
    time_t const null = 0;
    // Copied at once, because localtime returns a pointer to a buffer that the next call, two
    // lines on, may overwrite.
    std::tm const nullLokal = *std::localtime(&null);
    time_t const bis = dialog.m_bisDatum.GetTime();
    std::tm const bisLokal = *std::localtime(&bis);
    INT_PTR antwort = 0;
    // The first callable opens the dialog and blocks in its modal loop; the steps in the list run
    // inside that loop. The number of steps run is checked afterwards, since the expectations
    // inside a step that never ran could not fail.
    size_t const gelaufen = facettatest::DuringModal(
        [&] { antwort = dialog.DoModal(); }, {[&] {
            CString titel;
            dialog.GetWindowText(titel);
            EXPECT_EQ(titel, L"Messungen-Filter spezifizieren");
            EXPECT_EQ(Eintraege(dialog, FilterFenster::IdErgebnis),
                      (std::vector<std::wstring>{L"(beliebig)", L"nur i.O.", L"nur n.i.O."}));
            EXPECT_EQ(Eintraege(dialog, FilterFenster::IdDatenArt),
                      (std::vector<std::wstring>{L"Spektrogramme", L"Messkurven", L"End-Spektren", L"Schaltkraft"}));
            EXPECT_EQ(facettatest::SelectedComboText(dialog, FilterFenster::IdErgebnis), L"(beliebig)");
            // The range is off by default, so all four fields are disabled. They still hold their
            // values, which the lines below read.
            for (int id : {FilterFenster::IdVonDatum, FilterFenster::IdBisDatum, FilterFenster::IdVonZeit,
                           FilterFenster::IdBisZeit})
                EXPECT_FALSE(facettatest::ControlEnabled(dialog, id)) << id;
            SYSTEMTIME const vonZeit = Gezeigt(dialog, FilterFenster::IdVonZeit);
            EXPECT_EQ(vonZeit.wHour, nullLokal.tm_hour);
            EXPECT_EQ(vonZeit.wMinute, nullLokal.tm_min);
            EXPECT_EQ(vonZeit.wSecond, nullLokal.tm_sec);
            SYSTEMTIME const bisZeit = Gezeigt(dialog, FilterFenster::IdBisZeit);
            EXPECT_EQ(bisZeit.wHour, 23);
            EXPECT_EQ(bisZeit.wMinute, 59);
            EXPECT_EQ(bisZeit.wSecond, 59);
            SYSTEMTIME const tag = Gezeigt(dialog, FilterFenster::IdBisDatum);
            // std::tm counts years from 1900 and months from 0, SYSTEMTIME uses the full year and
            // months from 1: May 2031 is 131 and 4 in the one, 2031 and 5 in the other.
            EXPECT_EQ(tag.wYear, bisLokal.tm_year + 1900);
            EXPECT_EQ(tag.wMonth, bisLokal.tm_mon + 1);
            EXPECT_EQ(tag.wDay, bisLokal.tm_mday);
            EXPECT_GT(facettatest::RenderPicture(dialog, "pellion-filter-dialog.png"), 0u);
            // Closing with OK runs the range check on the untouched defaults; the empty boxen at
            // the end shows that they pass it.
            dialog.SendMessage(WM_COMMAND, IDOK, 0);
        }});
    EXPECT_EQ(gelaufen, 1u);
    EXPECT_EQ(antwort, IDOK);
    EXPECT_TRUE(boxen.empty());
}

// The caption in the interface language; the controls' texts have German only.
TEST_F(ArchivFilter, TheCaptionIsInTheInterfaceLanguage) {
    struct Fall {
        WORD sprache;
        wchar_t const* titel;
    } const faelle[] = {{LANG_GERMAN, L"Messungen-Filter spezifizieren"}, {LANG_ENGLISH, L"Define Measurement Filter"}};
    for (Fall const& fall : faelle) {
        SCOPED_TRACE(fall.sprache);
        // Set before the dialog is constructed, so that construction and DoModal both run in the
        // language of the case. TearDown resets it after the last one.
        platform::SetResourceLanguage(MAKELANGID(fall.sprache, SUBLANG_DEFAULT));
        FilterFenster dialog;
        CString titel;
        facettatest::DuringModal([&] { dialog.DoModal(); }, {[&] {
                                     // Read inside the loop, because the window no longer exists
                                     // once DoModal has returned.
                                     dialog.GetWindowText(titel);
                                     dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
                                 }});
        EXPECT_EQ(titel, fall.titel);
    }
}

TEST_F(ArchivFilter, TheCheckBoxSwitchesTheDateAndTimeFields) {
    FilterFenster dialog;
    // Starts with the range on, the opposite of the default, so that the fields are seen enabled
    // at opening and then switched in both directions.
    dialog.m_zeitraum = 1;
    facettatest::DuringModal([&] { dialog.DoModal(); }, {[&] {
                                 for (int id : {FilterFenster::IdVonDatum, FilterFenster::IdBisDatum,
                                                FilterFenster::IdVonZeit, FilterFenster::IdBisZeit})
                                     EXPECT_TRUE(facettatest::ControlEnabled(dialog, id)) << id;
                                 Ankreuzen(dialog, false);
                                 // The click reaches the member at once, without waiting for OK.
                                 EXPECT_EQ(dialog.m_zeitraum, 0);
                                 for (int id : {FilterFenster::IdVonDatum, FilterFenster::IdBisDatum,
                                                FilterFenster::IdVonZeit, FilterFenster::IdBisZeit})
                                     EXPECT_FALSE(facettatest::ControlEnabled(dialog, id)) << id;
                                 Ankreuzen(dialog, true);
                                 for (int id : {FilterFenster::IdVonDatum, FilterFenster::IdBisDatum,
                                                FilterFenster::IdVonZeit, FilterFenster::IdBisZeit})
                                     EXPECT_TRUE(facettatest::ControlEnabled(dialog, id)) << id;
                                 dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
                             }});
}

TEST_F(ArchivFilter, AStartNotBeforeTheEndIsRefusedAlsoWithTheRangeSwitchedOff) {
    // Days lie in May 2031 and the hours get 30 minutes and 15 seconds added. The fourth case runs
    // from the 9th 23:30:15 to the 10th 01:30:15: its time of day goes backwards, yet it is
    // accepted, because date and time are compared as one instant. Equal instants are refused, as
    // the first case shows.
    struct {
        char const* fall;
        int zeitraum;
        int vonTag, vonStunde, bisTag, bisStunde;
        bool angenommen;
    } const faelle[] = {
        {"same date, same time", 1, 10, 8, 10, 8, false},
        {"range off, end before start", 0, 12, 8, 10, 8, false},
        {"same date, start later in the day", 1, 10, 9, 10, 8, false},
        {"earlier date, later time of day", 1, 9, 23, 10, 1, true},
        {"same date, start earlier in the day", 0, 10, 7, 10, 8, true},
    };
    for (auto const& f : faelle) {
        // All cases share one fixture, so a box left from the case before would look like a
        // refusal of this one.
        boxen.clear();
        typen.clear();
        FilterFenster dialog;
        dialog.m_zeitraum = f.zeitraum;
        INT_PTR antwort = 0;
        bool offen = false;
        facettatest::DuringModal([&] { antwort = dialog.DoModal(); }, {[&] {
                                     Setzen(dialog, FilterFenster::IdVonDatum, 2031, 5, f.vonTag, 0, 0, 0);
                                     // The 1970 date only fills the structure. For the first case
                                     // the start becomes 2031-05-10 08:30:15, with the day taken
                                     // from the date field.
                                     Setzen(dialog, FilterFenster::IdVonZeit, 1970, 1, 1, f.vonStunde, 30, 15);
                                     Setzen(dialog, FilterFenster::IdBisDatum, 2031, 5, f.bisTag, 0, 0, 0);
                                     Setzen(dialog, FilterFenster::IdBisZeit, 1970, 1, 1, f.bisStunde, 30, 15);
                                     dialog.SendMessage(WM_COMMAND, IDOK, 0);
                                     // Refused: the box came and the dialog is still there to be cancelled.
                                     if (!boxen.empty()) {
                                         // After a refusal the modal loop would go on without this
                                         // Cancel. When the range is accepted boxen is empty, and
                                         // no second command goes to a dialog that is already
                                         // closing.
                                         offen = dialog.IsWindow() != FALSE;
                                         dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
                                     }
                                 }});
        if (f.angenommen) {
            EXPECT_EQ(antwort, IDOK) << f.fall;
            EXPECT_TRUE(boxen.empty()) << f.fall;
            CTime von, bis;
            // The range is put together from the members after the window is gone. The last case
            // has it switched off and still gets the chosen start and end.
            dialog.GetZeitraum(von, bis);
            EXPECT_EQ(von, CTime(2031, 5, f.vonTag, f.vonStunde, 30, 15)) << f.fall;
            EXPECT_EQ(bis, CTime(2031, 5, f.bisTag, f.bisStunde, 30, 15)) << f.fall;
        } else {
            EXPECT_TRUE(offen) << f.fall;
            EXPECT_EQ(antwort, IDCANCEL) << f.fall;
            // An ASSERT, because the next two lines index the first entry.
            ASSERT_EQ(boxen.size(), 1u) << f.fall;
            EXPECT_EQ(boxen[0], kZeitFehler);
            // The type also carries the button bits, so only the icon part is compared.
            EXPECT_EQ(typen[0] & MB_ICONMASK, UINT(MB_ICONSTOP));
        }
    }
}

// Follows values both ways: members to controls at opening, controls to members on OK. The serial
// number is left alone inside the dialog to show that an untouched field keeps its value.
TEST_F(ArchivFilter, TheValuesPassThroughTheControls) {
    FilterFenster dialog;
    dialog.m_typ = L"Getriebe A";
    dialog.m_serienNr = L"4711";
    dialog.m_pruefstand = L"P3";
    // The index is the position in the list: 2 selects the third entry, "nur n.i.O.". In the same
    // way m_datenArt 3 selects "Schaltkraft", the fourth.
    dialog.m_ergebnisIndex = 2;
    dialog.m_infoTitel[1] = L"Linie";
    dialog.m_infoWert[1] = L"7";
    dialog.m_pruefzustand = L"Zug";
    dialog.m_datenArt = 3;
    INT_PTR antwort = 0;
    facettatest::DuringModal(
        [&] { antwort = dialog.DoModal(); }, {[&] {
            EXPECT_EQ(facettatest::ControlText(dialog, FilterFenster::IdTyp), L"Getriebe A");
            EXPECT_EQ(facettatest::ControlText(dialog, FilterFenster::IdSerienNr), L"4711");
            EXPECT_EQ(facettatest::ControlText(dialog, FilterFenster::IdPruefstand), L"P3");
            // The control ids of the info rows are consecutive, so row n of m_infoTitel and
            // m_infoWert belongs to the first id plus n. Here n is 1, in the changes below it is
            // 2.
            EXPECT_EQ(facettatest::ControlText(dialog, FilterFenster::IdInfoTitel1 + 1), L"Linie");
            EXPECT_EQ(facettatest::ControlText(dialog, FilterFenster::IdInfoWert1 + 1), L"7");
            EXPECT_EQ(facettatest::ControlText(dialog, FilterFenster::IdPruefzustand), L"Zug");
            EXPECT_EQ(facettatest::SelectedComboText(dialog, FilterFenster::IdErgebnis), L"nur n.i.O.");
            EXPECT_EQ(facettatest::SelectedComboText(dialog, FilterFenster::IdDatenArt), L"Schaltkraft");
            dialog.SetDlgItemText(FilterFenster::IdTyp, L"Motor");
            dialog.SetDlgItemText(FilterFenster::IdInfoTitel1 + 2, L"Schicht");
            dialog.SetDlgItemText(FilterFenster::IdInfoWert1 + 2, L"Nacht");
            static_cast<CComboBox*>(dialog.GetDlgItem(FilterFenster::IdErgebnis))->SetCurSel(1);
            static_cast<CComboBox*>(dialog.GetDlgItem(FilterFenster::IdDatenArt))->SetCurSel(0);
            Ankreuzen(dialog, true);
            // 2040 is a leap year, so 29 February exists and the following day is 1 March.
            Setzen(dialog, FilterFenster::IdVonDatum, 2040, 2, 29, 0, 0, 0);
            Setzen(dialog, FilterFenster::IdVonZeit, 1970, 1, 1, 6, 0, 0);
            Setzen(dialog, FilterFenster::IdBisDatum, 2040, 3, 1, 0, 0, 0);
            Setzen(dialog, FilterFenster::IdBisZeit, 1970, 1, 1, 18, 45, 0);
            dialog.SendMessage(WM_COMMAND, IDOK, 0);
        }});
    ASSERT_EQ(antwort, IDOK);
    EXPECT_EQ(dialog.m_typ, L"Motor");
    EXPECT_EQ(dialog.m_serienNr, L"4711");
    EXPECT_EQ(dialog.m_infoTitel[2], L"Schicht");
    EXPECT_EQ(dialog.m_infoWert[2], L"Nacht");
    EXPECT_EQ(dialog.m_ergebnisIndex, 1);
    EXPECT_EQ(dialog.m_datenArt, 0);
    EXPECT_EQ(dialog.m_zeitraum, 1);
    CTime von, bis;
    dialog.GetZeitraum(von, bis);
    // After 2038: the 64-bit seconds of the days chosen.
    EXPECT_EQ(von, CTime(2040, 2, 29, 6, 0, 0));
    EXPECT_EQ(bis, CTime(2040, 3, 1, 18, 45, 0));
    // 0x7fffffff seconds is 19 January 2038, 03:14:07 UTC, the last instant a signed 32-bit count
    // can hold.
    EXPECT_GT(von.GetTime(), time_t(0x7fffffff));
}

TEST_F(ArchivFilter, TheArchivePageFillsTheDialogFromItsFilterAndTakesItBack) {
    seatest::TempFolder ordner;
    // Dispatcher and sea are declared before the module that is given their addresses, so they are
    // destroyed after it. Both are connected before Create is called.
    CCommandDispatcher dispatcher;
    CResourceSea sea;
    CGtrArchivPresent modul;
    modul.ConnectCommandDispatcher(&dispatcher);
    modul.AttachApplicationSea(&sea, ordner.WidePath());
    modul.Create(L"ArchivPresent", nullptr);
    CGtrArPrArchive& archiv = *modul.ArchivSeite();
    archiv.m_filterTyp = L"T1";
    archiv.m_filterSerNr = L"S9";
    archiv.m_filterPrfst = L"P2";
    archiv.m_zeitFilter = 1;
    archiv.m_bewertung = 0;
    archiv.m_vonZeit = CTime(2030, 1, 2, 3, 4, 5).GetTime();
    archiv.m_bisZeit = CTime(2030, 1, 9, 10, 11, 12).GetTime();
    archiv.m_infoTitel[0] = L"Linie";
    archiv.m_infoWert[0] = L"3";
    archiv.m_pruefzustand = L"Schub";
    archiv.m_datenArt = 2;
    archiv.m_filterAktiv = 1;

    CGtrArchivPresentPSheet blatt(modul);
    blatt.Zeigen();
    blatt.SeiteWaehlen(L'A');
    CGtrArPrArchivSeite& seite = blatt.archivSeite;
    EXPECT_TRUE(facettatest::ControlEnabled(seite, CGtrArPrArchivSeite::IdFilterDialog));
    // The page and the dialog count the verdicts in opposite directions: index is 2 minus wahl, so
    // selection 2 becomes index 0 and selection 0 becomes index 2.
    struct {
        int wahl;
        int index;
        wchar_t const* text;
    } const wahlen[] = {{2, 0, L"(beliebig)"}, {1, 1, L"nur i.O."}, {0, 2, L"nur n.i.O."}};
    // Verdict selection 0 shows "nur n.i.O."; each choice in the dialog comes back as its selection.
    for (auto const& w : wahlen) {
        // SendMessage returns only when the page's handler does, and that is after the dialog has
        // closed. The filter can therefore be compared right after this call.
        size_t const gelaufen = facettatest::DuringModal(
            [&] { seite.SendMessage(WM_COMMAND, MAKEWPARAM(CGtrArPrArchivSeite::IdFilterDialog, BN_CLICKED), 0); },
            {[&] {
                // The page creates the dialog itself, so the test has no object for it and finds
                // it as the active window.
                CWnd* dialog = CWnd::FromHandle(::GetActiveWindow());
                ASSERT_NE(dialog, nullptr);
                EXPECT_EQ(facettatest::ControlText(*dialog, FilterFenster::IdTyp), L"T1");
                EXPECT_EQ(facettatest::ControlText(*dialog, FilterFenster::IdSerienNr), L"S9");
                EXPECT_EQ(facettatest::ControlText(*dialog, FilterFenster::IdPruefstand), L"P2");
                EXPECT_EQ(facettatest::ControlText(*dialog, FilterFenster::IdInfoTitel1), L"Linie");
                EXPECT_EQ(facettatest::ControlText(*dialog, FilterFenster::IdInfoWert1), L"3");
                EXPECT_EQ(facettatest::ControlText(*dialog, FilterFenster::IdPruefzustand), L"Schub");
                EXPECT_EQ(facettatest::SelectedComboText(*dialog, FilterFenster::IdDatenArt), L"End-Spektren");
                EXPECT_EQ(facettatest::SelectedComboText(*dialog, FilterFenster::IdErgebnis), L"nur n.i.O.");
                EXPECT_TRUE(facettatest::ControlEnabled(*dialog, FilterFenster::IdVonDatum));
                SYSTEMTIME const von = Gezeigt(*dialog, FilterFenster::IdVonDatum);
                SYSTEMTIME const uhr = Gezeigt(*dialog, FilterFenster::IdVonZeit);
                // The stored start, 2030-01-02 03:04:05, is split over two fields: the date field
                // shows day 2, the time field hour 3 and second 5.
                EXPECT_EQ(von.wDay, 2);
                EXPECT_EQ(uhr.wHour, 3);
                EXPECT_EQ(uhr.wSecond, 5);
                static_cast<CComboBox*>(dialog->GetDlgItem(FilterFenster::IdErgebnis))->SetCurSel(w.index);
                EXPECT_EQ(facettatest::SelectedComboText(*dialog, FilterFenster::IdErgebnis), w.text);
                dialog->SetDlgItemText(FilterFenster::IdSerienNr, L"S10");
                // Only the time of the end is changed. Its date stays the 9th, so 10:11:12 becomes
                // 22:00:00 on the same day.
                Setzen(*dialog, FilterFenster::IdBisZeit, 1970, 1, 1, 22, 0, 0);
                dialog->SendMessage(WM_COMMAND, IDOK, 0);
            }});
        EXPECT_EQ(gelaufen, 1u);
        EXPECT_EQ(archiv.m_bewertung, w.wahl) << w.index;
        EXPECT_EQ(archiv.m_filterSerNr, L"S10");
        EXPECT_EQ(archiv.m_vonZeit, CTime(2030, 1, 2, 3, 4, 5).GetTime());
        EXPECT_EQ(archiv.m_bisZeit, CTime(2030, 1, 9, 22, 0, 0).GetTime());
        // The next round again expects "S9" and "nur n.i.O." at opening. The end time is not put
        // back and stays at 22:00:00; it is not compared at opening.
        archiv.m_filterSerNr = L"S9";
        archiv.m_bewertung = 0;
    }
    EXPECT_TRUE(boxen.empty());
    blatt.DestroyWindow();
}
