// The column selection dialog offscreen: the bits it offers, the information names that switch
// their columns off when empty, the fields enabled by their check boxes, the hidden-information
// flag of the messages sea (written on OK only) and its texts in German and English.

#include "archive-presentation/ui/measurement-list/ListenSpaltenauswahlDlg.h"

#include "FacettaTestSupport.h"
#include "KnopfUmschalten.h"
#include "SeaTestSupport.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using SD = CListenSpaltenauswahlDlg;

// Each test starts with German texts and without the stored flag, and TearDown removes the flag
// again so that no test sees what another one wrote.
class Spaltenauswahl : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
        meldungen = CSeaBase::MessagesSea();
        ASSERT_NE(meldungen, nullptr);
        meldungen->Delete(L"ZeigeAlleInfosImBaum");
    }
    void TearDown() override {
        meldungen->Delete(L"ZeigeAlleInfosImBaum");
        platform::SetResourceLanguage(0);
    }
    static void Klick(SD& dialog, int id) { listetest::Umschalten(dialog, id); }
    static bool Gesetzt(SD& dialog, int id) { return dialog.IsDlgButtonChecked(id) == BST_CHECKED; }

    // Built with the fixture before SetUp and destroyed after TearDown, so the plain pointer below
    // can still be used while TearDown deletes the entry.
    seatest::ScopedSeas m_seas;
    CResourceSea* meldungen = nullptr;
};

// No window is opened here: the mask goes in through SpaltenSetzen and comes straight back from
// Spalten. With all bits set, 0x6ADF remains: 0x20, 0x100, 0x400, 0x1000 and everything above
// 0x4000 are missing. In the same way 0x65F loses only 0x400 and gives 0x25F.
TEST_F(Spaltenauswahl, EveryOfferedBitGoesToItsBoxAndBackOthersAreDropped) {
    struct Fall {
        unsigned hinein;
        unsigned heraus;
    } const faelle[] = {
        {0x0, 0x0},     {0x1, 0x1},    {0x2, 0x2},       {0x4, 0x4},       {0x8, 0x8},           {0x10, 0x10},
        {0x20, 0x0},    {0x40, 0x40},  {0x80, 0x80},     {0x100, 0x0},     {0x200, 0x200},       {0x400, 0x0},
        {0x800, 0x800}, {0x1000, 0x0}, {0x2000, 0x2000}, {0x4000, 0x4000}, {0xFFFFFFFF, 0x6ADF}, {0x65F, 0x25F},
    };
    for (Fall const& f : faelle) {
        // A new dialog for each case, so a bit left over from the case before cannot hide a
        // dropped one.
        SD dialog(nullptr);
        dialog.SpaltenSetzen(f.hinein);
        EXPECT_EQ(dialog.Spalten(), f.heraus) << std::hex << f.hinein;
    }
    // The defaults: time, serial number, type, test bench and verdict.
    SD neu(nullptr);
    // 0x57 is 0x1 + 0x2 + 0x4 + 0x10 + 0x40, one bit for each of the five default columns.
    EXPECT_EQ(neu.Spalten(), 0x57u);
    EXPECT_EQ(neu.anzahl, 1000);
    EXPECT_EQ(neu.abPosition, 0);
}

TEST_F(Spaltenauswahl, OkTakesTheBoxesAnEmptyNameSwitchesItsColumnOffAndTheFlagIsWritten) {
    SD dialog(nullptr);
    // Both information columns (0x2000 and 0x4000) are requested, but only the first gets a name
    // below. 0x20 is a bit the dialog does not offer.
    dialog.SpaltenSetzen(0x1 | 0x20 | 0x2000 | 0x4000);
    dialog.infoName1 = L"Motor";
    dialog.teilSortierung = 0;
    dialog.abPosition = 3;
    dialog.anzahl = 4;
    INT_PTR antwort = 0;
    // The inner lambda runs while DoModal is still waiting. The returned count is checked
    // afterwards, because a step that never ran would leave its expectations untested without any
    // failure.
    size_t const gelaufen =
        facettatest::DuringModal([&] { antwort = dialog.DoModal(); }, {[&] {
                                     EXPECT_TRUE(facettatest::ControlEnabled(dialog, SD::IdInfoName1));
                                     // Enabled although its text is empty: the field follows its
                                     // check box, not its content.
                                     EXPECT_TRUE(facettatest::ControlEnabled(dialog, SD::IdInfoName2));
                                     EXPECT_FALSE(facettatest::ControlEnabled(dialog, SD::IdAb));
                                     EXPECT_FALSE(facettatest::ControlEnabled(dialog, SD::IdAnzahl));
                                     EXPECT_EQ(facettatest::ControlText(dialog, SD::IdInfoName1), L"Motor");
                                     EXPECT_EQ(facettatest::ControlText(dialog, SD::IdAb), L"3");
                                     Klick(dialog, SD::IdTeil);
                                     EXPECT_TRUE(facettatest::ControlEnabled(dialog, SD::IdAb));
                                     EXPECT_TRUE(facettatest::ControlEnabled(dialog, SD::IdAnzahl));
                                     // Two clicks switch the box off and on again, so 0x2000 is
                                     // still set when OK is sent.
                                     Klick(dialog, SD::IdInfo1);
                                     EXPECT_FALSE(facettatest::ControlEnabled(dialog, SD::IdInfoName1));
                                     Klick(dialog, SD::IdInfo1);
                                     EXPECT_TRUE(facettatest::ControlEnabled(dialog, SD::IdInfoName1));
                                     Klick(dialog, SD::IdTyp);
                                     Klick(dialog, SD::IdVerborgene);
                                     // Only this number is changed in its field. Afterwards anzahl
                                     // must be 6 instead of 4, while abPosition keeps the 3 it was
                                     // given.
                                     dialog.SetDlgItemText(SD::IdAnzahl, L"6");
                                     // Has to come before IDOK, as the picture needs the open
                                     // dialog.
                                     facettatest::RenderPicture(dialog, "pellion-column-dialog.png");
                                     dialog.SendMessage(WM_COMMAND, IDOK, 0);
                                 }});
    EXPECT_EQ(gelaufen, 1u);
    EXPECT_EQ(antwort, IDOK);
    // Bit 5 dropped; the second information had no name.
    EXPECT_EQ(dialog.Spalten(), 0x1u | 0x4u | 0x2000u);
    EXPECT_EQ(dialog.infoName1, CString(L"Motor"));
    EXPECT_EQ(dialog.teilSortierung, 1);
    EXPECT_EQ(dialog.abPosition, 3);
    EXPECT_EQ(dialog.anzahl, 6);
    // The default of -1 tells a missing entry from a stored 0. SetUp deleted the entry, so the 1
    // can only come from this dialog.
    EXPECT_EQ(meldungen->LookupGetInt(L"ZeigeAlleInfosImBaum", 0, -1), 1);
}

TEST_F(Spaltenauswahl, CancelLeavesTheFlagAndTheFlagIsShown) {
    // Stored before the dialog opens, so the box must start checked. The click then clears it, and
    // the 1 found after cancelling shows that the change was not written.
    meldungen->LookupSetInt(L"ZeigeAlleInfosImBaum", 1);
    SD dialog(nullptr);
    dialog.SpaltenSetzen(0x1);
    INT_PTR antwort = 0;
    facettatest::DuringModal([&] { antwort = dialog.DoModal(); }, {[&] {
                                 EXPECT_TRUE(Gesetzt(dialog, SD::IdVerborgene));
                                 EXPECT_TRUE(Gesetzt(dialog, SD::IdZeit));
                                 // The default mask contains 0x2, so an unchecked box here shows
                                 // that SpaltenSetzen replaces the defaults and does not add to
                                 // them.
                                 EXPECT_FALSE(Gesetzt(dialog, SD::IdSerie));
                                 Klick(dialog, SD::IdVerborgene);
                                 dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
                             }});
    EXPECT_EQ(antwort, IDCANCEL);
    EXPECT_EQ(meldungen->LookupGetInt(L"ZeigeAlleInfosImBaum", 0, -1), 1);
}

TEST_F(Spaltenauswahl, TextsFollowTheLanguage) {
    struct Fall {
        LANGID sprache;
        wchar_t const* titel;
        wchar_t const* pruefstand;
        wchar_t const* info;
    } const faelle[] = {
        {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), L"Spaltenauswahl", L"Pr\u00fcfstand/Linie", L"Zusatz-Info:"},
        {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), L"Column selection", L"Test stand name", L"Additional Info:"},
    };
    for (Fall const& f : faelle) {
        // Set before the dialog is built, so that title and labels are loaded in the language of
        // this round.
        platform::SetResourceLanguage(f.sprache);
        SD dialog(nullptr);
        facettatest::DuringModal([&] { dialog.DoModal(); }, {[&] {
                                     CString titel;
                                     dialog.GetWindowText(titel);
                                     EXPECT_EQ(titel, CString(f.titel));
                                     EXPECT_EQ(facettatest::ControlText(dialog, SD::IdPruefstand), f.pruefstand);
                                     EXPECT_EQ(facettatest::ControlText(dialog, SD::IdInfo2), f.info);
                                     // Ends the modal loop; DoModal would not return without it.
                                     dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
                                 }});
    }
}

}  // namespace
