// The display-options sheet offscreen: its pages and start page, the controls showing and taking
// the fields, the dependent controls, Cancel, a refused number of decimals, and the way in
// through the engine's hook.

#include "archive-presentation/PellionWindows.h"
#include "archive-presentation/data-boxes/DarstellOptionen.h"
#include "archive-presentation/ui/DarstellOptionenPSheet.h"

#include "FacettaTestSupport.h"
#include "SeaTestSupport.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using K = CDarstellOptionenKurvenPP;
using P = CDarstellOptionenProtokollPP;
using A = CDarstellOptionenAllgdatenPP;
using S = CDarstellOptionenSpektgPP;

std::wstring W(CString const& text) { return text.GetString(); }

// A missing control reads as not checked, so only a true result also proves that the control
// exists.
bool Checked(CWnd& seite, int id) {
    CWnd* knopf = seite.GetDlgItem(id);
    return knopf != nullptr && knopf->SendMessage(BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// A click on a check box's or radio button's mark at its left (a button takes clicks only on its
// mark and text, which a wide control's middle may miss).
bool Klick(CWnd& seite, int id) {
    // A missing control gives false, which the callers turn into a failed ASSERT in most places.
    CWnd* knopf = seite.GetDlgItem(id);
    if (knopf == nullptr)
        return false;
    CRect rect;
    knopf->GetClientRect(&rect);
    // Six pixels from the left edge at half the height, in the button's client coordinates.
    // Pending messages are handled before returning, so the caller already sees the effects of the
    // click.
    platform::ui::SendClick(knopf->GetSafeHwnd(), 6, rect.CenterPoint().y);
    platform::ui::PumpPending();
    return true;
}

// Answers every message box and records its text.
class Meldungen {
public:
    Meldungen() {
        // The hook holds this, so the object has to outlive every box it is to answer; the
        // destructor puts the former hook back.
        m_vorher = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT) {
            texte.push_back(W(text));
            return IDOK;
        });
    }
    ~Meldungen() { platform::SetMessageBoxHook(m_vorher); }
    // A copy would restore the former hook a second time, while the installed one still points to
    // the first object.
    Meldungen(Meldungen const&) = delete;
    Meldungen& operator=(Meldungen const&) = delete;
    std::vector<std::wstring> texte;

private:
    platform::MessageBoxHook m_vorher;
};

class DarstellOptionenBlatt : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
    }
    // Also undoes the switch to English that one test makes in its body.
    void TearDown() override { platform::SetResourceLanguage(m_sprache); }

    // Runs the sheet modal over `optionen` with the steps inside its loop; the button it ended by.
    int Zeigen(CDarstellOptionen& optionen, std::function<void(CDarstellOptionenPSheet&)> schritt) {
        int antwort = 0;
        CDarstellOptionenPSheet blatt(optionen, nullptr);
        // The steps run inside the sheet's modal loop while this call blocks. If they never ran,
        // the count would reveal it, and their expectations would not have been checked at all. An
        // answer still at 0 is neither IDOK nor IDCANCEL.
        size_t const gelaufen =
            facettatest::DuringModal([&] { antwort = blatt.Zeigen(optionen); }, {[&] { schritt(blatt); }});
        EXPECT_EQ(gelaufen, 1u);
        return antwort;
    }

    seatest::ScopedSeas m_seen;
    // Initialised when the fixture is constructed, before SetUp switches to German, so it holds
    // the language from before the test.
    LANGID m_sprache = platform::GetResourceLanguage();
};

TEST_F(DarstellOptionenBlatt, OpensAtItsStartPageWithFourPagesAndNoApplyOrHelp) {
    std::vector<std::wstring> const titel{L"Kurven", L"Einzahlkennwerte", L"Allg. Daten", L"Spektrogramme"};
    char const* bilder[] = {"pellion-options-curves.png", "pellion-options-single-values.png",
                            "pellion-options-general-data.png", "pellion-options-spectrograms.png"};
    // The start index also selects the expected tab text and the picture's name, so titel and
    // bilder have to keep the order of the pages.
    for (int start = 0; start < 4; ++start) {
        SCOPED_TRACE(start);
        CDarstellOptionen o;
        o.startSeite = start;
        Zeigen(o, [&](CDarstellOptionenPSheet& blatt) {
            EXPECT_EQ(blatt.GetActiveIndex(), start);
            CString caption;
            blatt.GetWindowText(caption);
            EXPECT_EQ(W(caption), L"Darstellungsoptionen...");
            // An ASSERT, because the loop below uses the pages 0 to 3 without a null check.
            ASSERT_EQ(blatt.GetPageCount(), 4);
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(W(blatt.GetPage(i)->TabText()), titel[size_t(i)]);
            // Null means that the button does not exist in the sheet, not merely that it is hidden
            // or disabled.
            EXPECT_EQ(blatt.GetDlgItem(ID_APPLY_NOW), nullptr);
            EXPECT_EQ(blatt.GetDlgItem(IDHELP), nullptr);
            EXPECT_GT(facettatest::RenderPicture(blatt, bilder[start]), 0u);
            blatt.PressButton(PSBTN_CANCEL);
        });
        EXPECT_EQ(o.startSeite, start);
    }
}

TEST_F(DarstellOptionenBlatt, PagesShowTheDefaults) {
    CDarstellOptionen o;
    Zeigen(o, [&](CDarstellOptionenPSheet& blatt) {
        CWnd& k = blatt.kurvenSeite;
        EXPECT_TRUE(Checked(k, K::IdSeriennummer));
        EXPECT_TRUE(Checked(k, K::IdUrsprung));
        for (int id : {K::IdPruefstand, K::IdTyp, K::IdZeitpunkt, K::IdDatenName, K::IdZusatzInfo,
                       K::IdKurvenNameImTitel, K::IdOrdnungenSkalieren})
            EXPECT_FALSE(Checked(k, id)) << id;
        // The text field depends on the check box IdZusatzInfo, which is off by default; the next
        // test switches it on and sees the field enabled.
        EXPECT_FALSE(facettatest::ControlEnabled(k, K::IdZusatzInfoText));
        EXPECT_EQ(W(facettatest::ControlText(k, K::IdGruppe)), L"Kurven in Legende beschriften mit");

        // A property sheet creates a page's window when the page is first activated, so each page
        // is made active before its controls are read.
        blatt.SetActivePage(1);
        CWnd& p = blatt.protokollSeite;
        for (int id : {P::IdWerte, P::IdGrenzen, P::IdPositionen, P::IdMessungId, P::IdTabellenkopf, P::IdMwStdAbw,
                       P::IdMittelwert, P::IdLabelPruefzustand, P::IdLabelKanal})
            EXPECT_TRUE(Checked(p, id)) << id;
        for (int id : {P::IdEinWert, P::IdLabelInstrument, P::IdLabelSensor})
            EXPECT_FALSE(Checked(p, id)) << id;
        EXPECT_EQ(W(facettatest::ControlText(p, P::IdNachkommastellen)), L"2");

        blatt.SetActivePage(2);
        CWnd& a = blatt.allgDatenSeite;
        EXPECT_FALSE(Checked(a, A::IdVoranstellen));
        EXPECT_FALSE(facettatest::ControlEnabled(a, A::IdUebereinander));
        EXPECT_TRUE(Checked(a, A::IdSpaltenListe));
        EXPECT_TRUE(Checked(a, A::IdKeine));
        EXPECT_EQ(W(facettatest::ControlText(a, A::IdSpaltenListe)), L"Spalten wie in \"Liste\"");

        blatt.SetActivePage(3);
        EXPECT_FALSE(Checked(blatt.spektrogrammSeite, S::IdAlleMessungenLaden));
        EXPECT_FALSE(Checked(blatt.spektrogrammSeite, S::IdZeitachse));
        blatt.PressButton(PSBTN_CANCEL);
    });
}

TEST_F(DarstellOptionenBlatt, ConfirmedTheFieldsAndMasksFollowTheControls) {
    CDarstellOptionen o;
    int const antwort = Zeigen(o, [&](CDarstellOptionenPSheet& blatt) {
        CWnd& k = blatt.kurvenSeite;
        // Three clicks change the legend: the additional info and the type go on, the serial
        // number goes off, and the origin stays on from the defaults.
        ASSERT_TRUE(Klick(k, K::IdZusatzInfo));
        EXPECT_TRUE(blatt.kurvenSeite.IsPageModified());
        EXPECT_TRUE(facettatest::ControlEnabled(k, K::IdZusatzInfoText));
        k.GetDlgItem(K::IdZusatzInfoText)->SetWindowText(L"Auftrag");
        ASSERT_TRUE(Klick(k, K::IdSeriennummer));
        ASSERT_TRUE(Klick(k, K::IdTyp));

        blatt.SetActivePage(1);
        CWnd& p = blatt.protokollSeite;
        ASSERT_TRUE(Klick(p, P::IdEinWert));
        ASSERT_TRUE(Klick(p, P::IdGrenzen));
        ASSERT_TRUE(Klick(p, P::IdLabelSensor));
        p.GetDlgItem(P::IdNachkommastellen)->SetWindowText(L"4");

        blatt.SetActivePage(2);
        CWnd& a = blatt.allgDatenSeite;
        ASSERT_TRUE(Klick(a, A::IdVoranstellen));
        EXPECT_TRUE(blatt.allgDatenSeite.IsPageModified());
        // The dependent box is enabled only by the click before it; a disabled button takes no
        // clicks, so the order of the two matters.
        EXPECT_TRUE(facettatest::ControlEnabled(a, A::IdUebereinander));
        ASSERT_TRUE(Klick(a, A::IdUebereinander));
        ASSERT_TRUE(Klick(a, A::IdSpaltenZusammenfassung));
        ASSERT_TRUE(Klick(a, A::IdNurMarkierte));
        ASSERT_TRUE(Klick(a, A::IdLaufendeNummer));

        blatt.SetActivePage(3);
        ASSERT_TRUE(Klick(blatt.spektrogrammSeite, S::IdZeitachse));
        facettatest::RenderPicture(blatt, "pellion-options-changed.png");
        blatt.PressButton(PSBTN_OK);
    });
    EXPECT_EQ(antwort, IDOK);
    EXPECT_EQ(o.kurvenSeite.zusatzInfo, 1);
    EXPECT_EQ(W(o.ZusatzText()), L"Auftrag");
    // The sum is 0x49. The default mask is 3 for serial number and origin; with the serial number
    // off its bit 0x2 is gone and 0x1 stays for the origin, while 0x8 and 0x40 come from the two
    // boxes switched on.
    EXPECT_EQ(o.LegendenFlags(), 0x1u | 0x8 | 0x40);
    EXPECT_EQ(o.protokollSeite.wertWahl, 0);
    // 63 has all six low bits set. Unticking the limits clears 0x2 and leaves 61.
    EXPECT_EQ(o.ProtokollTextFlags(), 63u & ~0x2u);
    // The default labels give 3 and the sensor adds 0x8, together 0xB.
    EXPECT_EQ(o.MvdLabelFlags(), 0xBu);
    // The decimals typed in, 4, become the precision; the width 5 is fixed.
    EXPECT_EQ(W(o.ZahlenFormat()), L"%5.4f");
    EXPECT_EQ(o.allgDatenSeite.bezeichnungVoranstellen, 1);
    EXPECT_EQ(o.allgDatenSeite.uebereinander, 1);
    // The radio buttons arrive as numbers: the choice of columns made above is 2, and the choice
    // of marked rows only is 3 in the next field.
    EXPECT_EQ(o.allgDatenSeite.tabellenSpalten, 2);
    EXPECT_EQ(o.allgDatenSeite.zusammenfassung, 3);
    EXPECT_EQ(o.allgDatenSeite.laufendeNummer, 1);
    EXPECT_TRUE(o.Zeitachse());
    EXPECT_FALSE(o.AlleMessungenLaden());
}

TEST_F(DarstellOptionenBlatt, CancelKeepsTheOptionsAndRecomputesTheMasks) {
    CDarstellOptionen o;
    int const antwort = Zeigen(o, [&](CDarstellOptionenPSheet& blatt) {
        // The change is made on one page and another follows on a second page, so that Cancel has
        // to drop both, including the one already taken over by the page switch.
        ASSERT_TRUE(Klick(blatt.kurvenSeite, K::IdPruefstand));
        EXPECT_TRUE(blatt.kurvenSeite.IsPageModified());
        // A page switch takes the page's controls into the sheet's copy only.
        blatt.SetActivePage(3);
        ASSERT_TRUE(Klick(blatt.spektrogrammSeite, S::IdAlleMessungenLaden));
        EXPECT_TRUE(blatt.spektrogrammSeite.IsPageModified());
        blatt.PressButton(PSBTN_CANCEL);
    });
    EXPECT_EQ(antwort, IDCANCEL);
    EXPECT_EQ(o.kurvenSeite.pruefstand, 0);
    EXPECT_FALSE(o.AlleMessungenLaden());
    // Before, the masks were those of construction.
    EXPECT_EQ(o.LegendenFlags(), 3u);
    // The same holds for the labels: the two that are on by default give 3, although the sheet was
    // cancelled.
    EXPECT_EQ(o.MvdLabelFlags(), 3u);
}

TEST_F(DarstellOptionenBlatt, DecimalsOutsideZeroToNineKeepTheSheetOpen) {
    Meldungen meldungen;
    CDarstellOptionen o;
    // Opens directly on the page with the decimals, so its edit control exists without a page
    // switch; the index 1 expected below is this page.
    o.startSeite = CDarstellOptionen::SeiteProtokoll;
    bool nochOffen = false;
    int const antwort = Zeigen(o, [&](CDarstellOptionenPSheet& blatt) {
        CWnd& p = blatt.protokollSeite;
        p.GetDlgItem(P::IdNachkommastellen)->SetWindowText(L"12");
        blatt.PressButton(PSBTN_OK);
        platform::ui::PumpPending();
        // Taken inside the loop, since the window is gone once the sheet has ended. The sheet has
        // to be open and still on the page with the wrong value.
        nochOffen = ::IsWindow(blatt.m_hWnd) && blatt.GetActiveIndex() == 1;
        EXPECT_EQ(meldungen.texte.size(), 1u);
        // 9 is the highest number accepted. The count of messages, compared again after the sheet
        // has closed, stays at one, so this value brought no further box.
        p.GetDlgItem(P::IdNachkommastellen)->SetWindowText(L"9");
        blatt.PressButton(PSBTN_OK);
    });
    EXPECT_TRUE(nochOffen);
    EXPECT_EQ(meldungen.texte.size(), 1u);
    if (!meldungen.texte.empty()) {
        // Looks only for the lower limit in the text, so the check does not depend on the rest of
        // the wording.
        EXPECT_NE(meldungen.texte.front().find(L"0"), std::wstring::npos);
    }
    EXPECT_EQ(antwort, IDOK);
    EXPECT_EQ(W(o.ZahlenFormat()), L"%5.9f");
}

TEST_F(DarstellOptionenBlatt, TheEnginesHookOpensTheSheet) {
    ASSERT_NE(pellion::GetPellionWindows(), nullptr);
    CDarstellOptionen o;
    o.startSeite = CDarstellOptionen::SeiteSpektrogramme;
    // Stays -1 if the second step does not reach the sheet, which no page index can equal.
    int aktiv = -1;
    // The sheet is the active window once its loop runs.
    size_t const gelaufen = facettatest::DuringModal([&] { o.Zeigen(nullptr); },
                                                     {[] {},
                                                      [&] {
                                                          // The options open the sheet themselves, so the test
                                                          // has to find it by its window. The cast gives null
                                                          // if the active window is not this sheet.
                                                          auto* blatt = dynamic_cast<CDarstellOptionenPSheet*>(
                                                              CWnd::FromHandle(::GetActiveWindow()));
                                                          ASSERT_NE(blatt, nullptr);
                                                          aktiv = blatt->GetActiveIndex();
                                                          Klick(blatt->spektrogrammSeite, S::IdAlleMessungenLaden);
                                                          blatt->PressButton(PSBTN_OK);
                                                      }});
    // The empty first step counts too; it lets the loop run once before the second looks for the
    // active window.
    EXPECT_EQ(gelaufen, 2u);
    EXPECT_EQ(aktiv, 3);
    EXPECT_TRUE(o.AlleMessungenLaden());
    // Opening through the hook recomputes the masks as well: the untouched curve defaults give 3.
    EXPECT_EQ(o.LegendenFlags(), 3u);
}

TEST_F(DarstellOptionenBlatt, EnglishTexts) {
    // Replaces the German set by SetUp and has to come before the sheet is made, as its texts are
    // taken from the resources of the current language.
    platform::SetResourceLanguage(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    CDarstellOptionen o;
    Zeigen(o, [&](CDarstellOptionenPSheet& blatt) {
        CString caption;
        blatt.GetWindowText(caption);
        EXPECT_EQ(W(caption), L"Display options...");
        EXPECT_EQ(W(blatt.GetPage(1)->TabText()), L"Single Values");
        EXPECT_EQ(W(facettatest::ControlText(blatt.kurvenSeite, K::IdUrsprung)), L"Original identifier");
        blatt.PressButton(PSBTN_CANCEL);
    });
}

}  // namespace
