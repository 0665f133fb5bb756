// The evaluation parameter dialogs offscreen: the sets' list with New, Change, Delete, OK and
// Cancel, with and without write protection; the mean / deviation parameters.

#include "archive-presentation/ui/data-dialogs/AuswLinearkombiParameterDialog.h"

#include "FacettaTestSupport.h"
#include "SeaTestSupport.h"

#include "Bellcove/ResourceEntry.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/SpinButtonCtrl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using SatzDialog = CAuswLinearkombiParameterDialog;

// Runs the dialogs on a sea of its own. The hook answers every message box with "antwort" and
// records its text and type in "boxen" and "typen", so a test can count the boxes and no box waits
// for a user.
class AuswertungsDialoge : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        // The tests compare German texts, so the language is fixed here and set back to 0 in
        // TearDown.
        platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
        // The hook captures this fixture, so TearDown has to put the earlier one back before the
        // fixture goes.
        m_vorher = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT typ) {
            boxen.emplace_back(text.GetString());
            typen.push_back(typ);
            return antwort;
        });
    }
    void TearDown() override {
        platform::SetMessageBoxHook(m_vorher);
        platform::SetResourceLanguage(0);
    }
    // Appends one stored set: eleven values parted by blanks, the name first, in the order of the
    // list's columns.
    void Zeile(wchar_t const* werte) {
        CResourceList liste(&sea, CAuswLinearkombiParametersaetze::ListenName);
        liste.AddLineTail()->SetSeaLine(werte);
    }
    // Reads the names from the stored list and not from the dialog, so it shows what was really
    // written.
    std::vector<std::string> GespeicherteNamen() {
        std::vector<std::string> namen;
        CResourceList liste(static_cast<CResourceSea const*>(&sea), CAuswLinearkombiParametersaetze::ListenName);
        for (bool weiter = liste.GotoHead(); weiter; weiter = liste.GotoNext())
            namen.push_back(platform::ToUtf8(liste.GetCurrentLine()->GetString(0)));
        return namen;
    }
    static void Eintippen(CWnd& dialog, int id, wchar_t const* text) { dialog.SetDlgItemText(id, text); }
    static std::vector<std::wstring> Reihe(CWnd& dialog, int zeile) {
        return facettatest::ListRowTexts(dialog, SatzDialog::IdListe, zeile, 11);
    }
    // Gives the row index of the first selected row, or -1 when none is selected.
    static int Gewaehlt(CWnd& dialog) {
        return static_cast<CListCtrl*>(dialog.GetDlgItem(SatzDialog::IdListe))->GetNextItem(-1, LVNI_SELECTED);
    }

    // Declared before "sea", so it is constructed first and destroyed last.
    seatest::ScopedSeas m_seen;
    CResourceSea sea;
    std::vector<std::wstring> boxen;
    std::vector<UINT> typen;
    int antwort = IDOK;

private:
    platform::MessageBoxHook m_vorher;
};

// Starts from an empty sea: with no stored list the dialog still offers one set, "Standard", and
// leaving by Cancel writes it.
TEST_F(AuswertungsDialoge, OpensWithTheStandardSetAndItsColumns) {
    SatzDialog dialog(&sea);
    EXPECT_STREQ(dialog.m_Parametersatz.name, L"Standard") << "the object alone gives the current set";
    INT_PTR ergebnis = 0;
    // The inner function runs while DoModal is in its loop and must end the dialog itself. The
    // returned count, checked below, shows that it ran; otherwise its checks could be skipped
    // unnoticed.
    size_t const gelaufen = facettatest::DuringModal(
        [&] { ergebnis = dialog.DoModal(); }, {[&] {
            CString titel;
            dialog.GetWindowText(titel);
            EXPECT_EQ(titel, L"Auswertungs-Parametersätze");
            auto* liste = static_cast<CListCtrl*>(dialog.GetDlgItem(SatzDialog::IdListe));
            ASSERT_NE(liste, nullptr);
            EXPECT_EQ(liste->GetItemCount(), 1);
            // A factor of zero shows as a single blank, while the last three columns show "0".
            EXPECT_EQ(Reihe(dialog, 0), (std::vector<std::wstring>{L"Standard", L"5", L"1", L"3", L" ", L" ", L" ",
                                                                   L" ", L"0", L"0", L"0"}));
            EXPECT_NE(liste->GetExtendedStyle() & LVS_EX_FULLROWSELECT, 0u);
            // The slope can be entered only with a fixed-slope factor, which this set leaves
            // blank; the next test frees it.
            EXPECT_FALSE(facettatest::ControlEnabled(dialog, SatzDialog::IdSteigung));
            for (int id : {SatzDialog::IdNeu, SatzDialog::IdAendern, SatzDialog::IdLoeschen})
                EXPECT_TRUE(facettatest::ControlEnabled(dialog, id)) << id;
            EXPECT_TRUE(dialog.Schreibzugriff());
            EXPECT_GT(facettatest::RenderPicture(dialog, "pellion-evaluation-sets.png"), 0u);
            dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
        }});
    EXPECT_EQ(gelaufen, 1u);
    EXPECT_EQ(ergebnis, IDCANCEL);
    EXPECT_EQ(GespeicherteNamen(), std::vector<std::string>{"Standard"}) << "Cancel stores the list";
    // The name of the current set is stored under an entry of its own, apart from the list.
    EXPECT_EQ(sea.LookupGetString(CAuswLinearkombiParametersaetze::AuswahlName, 0, L"?"), L"Standard");
}

// One dialog goes through the whole sequence, and each step builds on the rows, fields and box
// counts the step before left. A step put in between shifts the indices into "boxen" and "typen".
TEST_F(AuswertungsDialoge, NewChangeDeleteAndOk) {
    Zeile(L"A 1 0 0 0 0 0 0 0 0 0");
    Zeile(L"B 2 1 0 0 0 0 0 0 0 0");
    SatzDialog dialog(&sea);
    INT_PTR ergebnis = 0;
    facettatest::DuringModal(
        [&] { ergebnis = dialog.DoModal(); }, {[&] {
            // Nothing chosen: Change, Delete and OK ask for a row; OK keeps the dialog open.
            for (int id : {int(SatzDialog::IdAendern), int(SatzDialog::IdLoeschen), int(IDOK)})
                dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
            // The boxes come in the order of the loop, so index 2 below belongs to OK.
            ASSERT_EQ(boxen.size(), 3u);
            for (std::wstring const& b : boxen)
                EXPECT_EQ(b, L"Bitte selektieren Sie den betreffenden Eintrag in der Liste.");
            EXPECT_EQ(typen[2] & MB_ICONMASK, UINT(MB_ICONINFORMATION));
            EXPECT_TRUE(dialog.IsWindowVisible());
            // Emptied so that the refusals of New count from 0 again.
            boxen.clear();
            typen.clear();
            // A click copies the row into the fields.
            ASSERT_TRUE(facettatest::ClickListRow(dialog, SatzDialog::IdListe, 1));
            EXPECT_EQ(facettatest::ControlText(dialog, SatzDialog::IdName), L"B");
            EXPECT_EQ(dialog.m_faktoren[1], 1.0f);
            // Filling the edits raises change notifications as well; the dialog must tell them
            // from typing.
            EXPECT_FALSE(dialog.AendernMarkiert()) << "filling the fields is no change";
            // An edit marks Change; the fixed-slope factor frees the slope when its field is left.
            Eintippen(dialog, SatzDialog::IdRegressionFest, L"2");
            EXPECT_TRUE(dialog.AendernMarkiert());
            // Setting a text by code moves no focus, so the leaving of the field is sent by hand.
            dialog.SendMessage(WM_COMMAND, MAKEWPARAM(SatzDialog::IdRegressionFest, EN_KILLFOCUS), 0);
            EXPECT_TRUE(facettatest::ControlEnabled(dialog, SatzDialog::IdSteigung));
            Eintippen(dialog, SatzDialog::IdSteigung, L"0.5");
            // New with a name in use, with no name, then with a new one.
            dialog.SendMessage(WM_COMMAND, MAKEWPARAM(SatzDialog::IdNeu, BN_CLICKED), 0);
            // The name field still holds "B" from the clicked row, hence the refusal.
            ASSERT_EQ(boxen.size(), 1u);
            EXPECT_EQ(boxen[0], L"Es gibt bereits einen Eintrag 'B'\nBitte wählen Sie einen anderen Namen.");
            EXPECT_EQ(typen[0] & MB_ICONMASK, UINT(MB_ICONSTOP));
            // Pressing New takes the mark from Change even when the new set is refused.
            EXPECT_FALSE(dialog.AendernMarkiert());
            Eintippen(dialog, SatzDialog::IdName, L"");
            dialog.SendMessage(WM_COMMAND, MAKEWPARAM(SatzDialog::IdNeu, BN_CLICKED), 0);
            ASSERT_EQ(boxen.size(), 2u);
            EXPECT_EQ(boxen[1], L"Bitte geben Sie einen Namen ein.");
            Eintippen(dialog, SatzDialog::IdName, L"C");
            dialog.SendMessage(WM_COMMAND, MAKEWPARAM(SatzDialog::IdNeu, BN_CLICKED), 0);
            // Still two boxes: this time New went through without a question.
            EXPECT_EQ(boxen.size(), 2u);
            ASSERT_EQ(dialog.saetze.size(), 3u);
            EXPECT_EQ(Gewaehlt(dialog), 2);
            // The new set is made from the fields: 2 and 1 come from the clicked "B", the 2 in the
            // eighth column and the 0.5 from the edits above.
            EXPECT_EQ(Reihe(dialog, 2),
                      (std::vector<std::wstring>{L"C", L"2", L"1", L" ", L" ", L" ", L" ", L"2", L"0", L"0", L"0.5"}));
            // Change the chosen set: a name another set has is accepted.
            Eintippen(dialog, SatzDialog::IdName, L"A");
            Eintippen(dialog, SatzDialog::IdGlaettung, L"2.5");
            dialog.SendMessage(WM_COMMAND, MAKEWPARAM(SatzDialog::IdAendern, BN_CLICKED), 0);
            EXPECT_EQ(boxen.size(), 2u);
            // Index 2 was "C"; the list now holds "A", "B", "A", and the smoothing of 2.5 tells
            // the last from the first.
            EXPECT_STREQ(dialog.saetze[2].name, L"A");
            EXPECT_EQ(dialog.saetze[2].glaettung, 2.5f);
            // The changed set is at index 2, yet row 0 is selected, so the Delete that follows
            // hits the other "A".
            EXPECT_EQ(Gewaehlt(dialog), 0) << "chosen again by name: the first of that name";
            // Delete the first "A": asked, No keeps it, Yes removes it.
            antwort = IDNO;
            // The box is answered inside SendMessage, so "antwort" has to be set before it.
            dialog.SendMessage(WM_COMMAND, MAKEWPARAM(SatzDialog::IdLoeschen, BN_CLICKED), 0);
            ASSERT_EQ(boxen.size(), 3u);
            EXPECT_EQ(boxen[2], L"'A' wirklich löschen?");
            EXPECT_EQ(typen[2], UINT(MB_YESNO | MB_ICONQUESTION));
            EXPECT_EQ(dialog.saetze.size(), 3u);
            antwort = IDYES;
            dialog.SendMessage(WM_COMMAND, MAKEWPARAM(SatzDialog::IdLoeschen, BN_CLICKED), 0);
            ASSERT_EQ(dialog.saetze.size(), 2u);
            // Left are "B" and the "A" with 2.5: the unchanged "A" at index 0 was the one removed.
            EXPECT_STREQ(dialog.saetze[0].name, L"B");
            EXPECT_EQ(dialog.saetze[1].glaettung, 2.5f);
            EXPECT_STREQ(dialog.m_Parametersatz.name, L"A") << "only OK chooses";
            EXPECT_GT(facettatest::RenderPicture(dialog, "pellion-evaluation-sets-edited.png"), 0u);
            // Row 1 is now the changed "A". OK takes the selected row, so without this click it
            // would depend on what Delete left selected.
            ASSERT_TRUE(facettatest::ClickListRow(dialog, SatzDialog::IdListe, 1));
            dialog.SendMessage(WM_COMMAND, IDOK, 0);
        }});
    EXPECT_EQ(ergebnis, IDOK);
    EXPECT_STREQ(dialog.m_Parametersatz.name, L"A");
    // Both sets were named "A", so the smoothing is what proves that the current set was replaced.
    EXPECT_EQ(dialog.m_Parametersatz.glaettung, 2.5f);
    EXPECT_EQ(GespeicherteNamen(), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(sea.LookupGetString(CAuswLinearkombiParametersaetze::AuswahlName, 0, L"?"), L"A");
    // A fresh object reads list and choice back from the sea, so the comparison covers the whole
    // stored set and not just its name.
    CAuswLinearkombiParametersaetze wieder(&sea);
    EXPECT_TRUE(wieder.m_Parametersatz == dialog.m_Parametersatz);
}

// "nan" can be read as a floating-point value, so a check for readable text alone would let it
// through. The set is refused as a whole: the list keeps its one standard set.
TEST_F(AuswertungsDialoge, AValueThatIsNoFiniteNumberIsRefused) {
    SatzDialog dialog(&sea);
    facettatest::DuringModal([&] { dialog.DoModal(); }, {[&] {
                                 Eintippen(dialog, SatzDialog::IdName, L"N");
                                 Eintippen(dialog, SatzDialog::IdMittelwert, L"nan");
                                 dialog.SendMessage(WM_COMMAND, MAKEWPARAM(SatzDialog::IdNeu, BN_CLICKED), 0);
                                 ASSERT_EQ(boxen.size(), 1u);
                                 EXPECT_EQ(boxen[0], L"Bitte geben Sie eine endliche Zahl ein.");
                                 EXPECT_EQ(dialog.saetze.size(), 1u);
                                 dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
                             }});
}

// Protection closes New, Change and Delete, but a row can still be clicked and chosen. Two
// settings are tried in turn, the global write protection and the wizard settings not being saved.
TEST_F(AuswertungsDialoge, UnderGlobalWriteProtectionTheListCannotBeEditedButIsStored) {
    Zeile(L"A 1 0 0 0 0 0 0 0 0 0");
    Zeile(L"B 2 0 0 0 0 0 0 0 0 0");
    CSeaBase::MessagesSea()->LookupSetInt(L"GlobalerSchreibschutz", 1);
    // OK has to come first: it makes "B" the current set, which the Cancel round then finds and
    // stores. In the other order Cancel would meet "A", the first set.
    for (int knopf : {int(IDOK), int(IDCANCEL)}) {
        SatzDialog dialog(&sea);
        facettatest::DuringModal([&] { dialog.DoModal(); }, {[&] {
                                     EXPECT_FALSE(dialog.Schreibzugriff());
                                     for (int id : {SatzDialog::IdNeu, SatzDialog::IdAendern, SatzDialog::IdLoeschen})
                                         EXPECT_FALSE(facettatest::ControlEnabled(dialog, id)) << id;
                                     ASSERT_TRUE(facettatest::ClickListRow(dialog, SatzDialog::IdListe, 1));
                                     // One picture is enough, so it is taken in the OK round.
                                     if (knopf == IDOK) {
                                         EXPECT_GT(facettatest::RenderPicture(dialog, "pellion-evaluation-sets-ro.png"),
                                                   0u);
                                     }
                                     dialog.SendMessage(WM_COMMAND, knopf, 0);
                                 }});
        // Storing happens despite the protection and must leave names and order as they were.
        EXPECT_EQ(GespeicherteNamen(), (std::vector<std::string>{"A", "B"})) << knopf;
        // OK chooses the clicked set and stores its name; Cancel stores the current one, which
        // the OK before made "B".
        CString auswahl;
        sea.LookupString(lookup::readonly, CAuswLinearkombiParametersaetze::AuswahlName, auswahl);
        EXPECT_EQ(platform::ToUtf8(auswahl), "B") << knopf;
        EXPECT_STREQ(dialog.m_Parametersatz.name, L"B") << knopf;
    }
    // Protection is lifted first, so that the missing write access below can come only from the
    // second setting.
    CSeaBase::MessagesSea()->LookupSetInt(L"GlobalerSchreibschutz", 0);
    CSeaBase::ApplicationSea()->LookupSetInt(L"SaveWizardSettings", 0);
    SatzDialog dialog(&sea);
    facettatest::DuringModal([&] { dialog.DoModal(); }, {[&] {
                                 EXPECT_FALSE(dialog.Schreibzugriff()) << "the wizard settings are kept too";
                                 dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
                             }});
    // Deleted rather than set to 1, so the entry is gone again after the test.
    CSeaBase::ApplicationSea()->Delete(L"SaveWizardSettings");
}

// Offset and factor are kept in one entry of the application sea, offset at index 0 and factor at
// index 1. The two colours belong to the dialog object and are not kept.
TEST_F(AuswertungsDialoge, MeanAndDeviationParameters) {
    CResourceSea* anwendung = CSeaBase::ApplicationSea();
    // An entry left from earlier would hide the default values checked next.
    anwendung->Delete(CAuswerteParameterMw::SchluesselName);
    {
        CAuswerteParameterMwDialog dialog;
        EXPECT_EQ(dialog.faktor, 2.0f);
        EXPECT_EQ(dialog.offset, 0.0f);
        EXPECT_EQ(dialog.farbeMw, 4);
        EXPECT_EQ(dialog.farbeSa, 5);
        // Constructing the dialog is enough to create the entry; nothing has been shown or
        // confirmed yet.
        EXPECT_TRUE(anwendung->HasEntry(CAuswerteParameterMw::SchluesselName));
        INT_PTR ergebnis = 0;
        facettatest::DuringModal(
            [&] { ergebnis = dialog.DoModal(); }, {[&] {
                CString titel;
                dialog.GetWindowText(titel);
                EXPECT_EQ(titel, L"Mittelwert / Standardabweichung");
                EXPECT_EQ(facettatest::ControlText(dialog, CAuswerteParameterMwDialog::IdFarbeMw), L"4");
                EXPECT_EQ(facettatest::ControlText(dialog, CAuswerteParameterMwDialog::IdFarbeSa), L"5");
                // Started at -1, which neither limit may be, so a call that fills nothing cannot
                // pass.
                int unten = -1, oben = -1;
                static_cast<CSpinButtonCtrl*>(dialog.GetDlgItem(CAuswerteParameterMwDialog::IdSpinMw))
                    ->GetRange32(unten, oben);
                EXPECT_EQ(unten, 0);
                EXPECT_EQ(oben, 100);
                EXPECT_GT(facettatest::RenderPicture(dialog, "pellion-mean-deviation.png"), 0u);
                Eintippen(dialog, CAuswerteParameterMwDialog::IdFaktor, L"3.5");
                Eintippen(dialog, CAuswerteParameterMwDialog::IdOffset, L"-0.25");
                Eintippen(dialog, CAuswerteParameterMwDialog::IdFarbeMw, L"9");
                dialog.SendMessage(WM_COMMAND, IDOK, 0);
            }});
        EXPECT_EQ(ergebnis, IDOK);
        // The colour typed in reaches the member on OK, though the second dialog below starts with
        // 4 again.
        EXPECT_EQ(dialog.farbeMw, 9);
    }
    CResourceEntry* eintrag = nullptr;
    ASSERT_EQ(anwendung->LookupEntry(eintrag, lookup::readonly, CAuswerteParameterMw::SchluesselName), 1);
    // Numbers are stored as text with six decimals: the typed "-0.25" becomes "-0.250000".
    EXPECT_EQ(eintrag->GetString(0), L"-0.250000");
    EXPECT_EQ(eintrag->GetString(1), L"3.500000");
    // A new dialog: the stored two, the colours as at first; Cancel stores nothing.
    CAuswerteParameterMwDialog zweiter;
    EXPECT_EQ(zweiter.faktor, 3.5f);
    EXPECT_EQ(zweiter.offset, -0.25f);
    EXPECT_EQ(zweiter.farbeMw, 4);
    facettatest::DuringModal([&] { zweiter.DoModal(); }, {[&] {
                                 Eintippen(zweiter, CAuswerteParameterMwDialog::IdFaktor, L"7");
                                 zweiter.SendMessage(WM_COMMAND, IDCANCEL, 0);
                             }});
    // Index 1 is the factor: still 3.5 and not the 7 typed before Cancel.
    EXPECT_FLOAT_EQ(anwendung->LookupGetFloat(CAuswerteParameterMw::SchluesselName, 1, 0), 3.5f);
}

}  // namespace
