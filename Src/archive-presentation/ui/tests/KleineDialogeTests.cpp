// The small shared dialogs offscreen: the layout name with its ".sea", the name suffix and its
// check, the folder-load progress and its "Stop!".
#include "archive-presentation/ui/KleineDialoge.h"

#include "FacettaTestSupport.h"
#include "SeaTestSupport.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Beep.h"

#include "platform/testing/Processes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <string>
#include <vector>

namespace {

// Each test works on the real dialog classes: the modal ones are run by facettatest::DuringModal,
// whose steps act on the open window, and the outcome is then read from the dialog's public
// members. The fixture sets German resources, because expected texts are compared literally, and
// answers message boxes with IDOK while recording them. A hook that a test sets for beeps or for
// the save dialog captures locals by reference, so the test puts the earlier hook back itself. The
// last accepted name suffix is shared by the whole process, which is why its initial value is
// checked in a child process.
class KleineDialoge : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
        // The hook captures this, so it must not outlive the fixture; the hook it replaces is kept
        // and goes back in TearDown.
        m_vorher = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT typ) {
            boxen.emplace_back(text.GetString());
            typen.push_back(typ);
            return IDOK;
        });
    }
    void TearDown() override {
        platform::SetMessageBoxHook(m_vorher);
        platform::SetResourceLanguage(0);
    }
    seatest::ScopedSeas m_seen;
    // Both vectors grow together in the hook, so boxen[i] and typen[i] describe the same message
    // box.
    std::vector<std::wstring> boxen;
    std::vector<UINT> typen;

private:
    platform::MessageBoxHook m_vorher;
};

}  // namespace

TEST_F(KleineDialoge, LayoutNamesGetSeaAppendedCaseSensitively) {
    // Only an exact lower-case ".sea" at the end counts as already present. "B.SEA" therefore
    // becomes "B.SEA.sea", and the partial "x.se" gets the full ending as well.
    struct {
        wchar_t const* name;
        wchar_t const* erwartet;
    } const faelle[] = {{L"Layout-1", L"Layout-1.sea"},
                        {L"a.sea", L"a.sea"},
                        {L"B.SEA", L"B.SEA.sea"},
                        {L"c.Sea", L"c.Sea.sea"},
                        {L"x.se", L"x.se.sea"}};
    for (auto const& f : faelle)
        EXPECT_EQ(CNamenFragenDialog::MitEndung(f.name), f.erwartet);

    // OK with an empty title beeps and stays; with both it closes with the ending appended.
    int piepser = 0;
    auto const vorher = platform::ui::SetBeepHook([&piepser](UINT) { ++piepser; });
    CNamenFragenDialog dialog;
    // Only the file name is preset. The title stays empty, so the OK sent in the first step is the
    // one that has to be refused.
    dialog.m_dateiName = L"Seite";
    INT_PTR antwort = 0;
    // The steps run while DoModal is still on the stack. The number of steps run is compared with
    // 2 below, which shows that the first OK did not end the dialog before the second step had its
    // turn.
    size_t const gelaufen = facettatest::DuringModal(
        [&] { antwort = dialog.DoModal(); }, {[&] {
                                                  facettatest::RenderPicture(dialog, "pellion-layout-name.png");
                                                  dialog.SendMessage(WM_COMMAND, IDOK, 0);
                                              },
                                              [&] {
                                                  // The single beep comes from the OK of the previous
                                                  // step; with the title filled in, the next OK is
                                                  // accepted.
                                                  EXPECT_EQ(piepser, 1);
                                                  EXPECT_TRUE(dialog.IsWindow());
                                                  dialog.SetDlgItemText(CNamenFragenDialog::IdTitel, L"Erste Seite");
                                                  dialog.SendMessage(WM_COMMAND, IDOK, 0);
                                              }});
    // The beep hook refers to the local counter, so it has to be replaced before this function
    // returns.
    platform::ui::SetBeepHook(vorher);
    EXPECT_EQ(gelaufen, 2u);
    EXPECT_EQ(antwort, IDOK);
    EXPECT_EQ(dialog.m_dateiName, L"Seite.sea");
    EXPECT_EQ(dialog.m_seitenTitel, L"Erste Seite");
}

TEST_F(KleineDialoge, ChoosingAnExistingLayoutTakesItsTitleUnlessKept) {
    seatest::TempFolder ordner;
    // The path is kept without its ending although the file on disk has one. The hook hands back
    // this bare path, so the ".sea" seen in the file field later must have been added by the
    // dialog.
    CString const datei = CString((ordner.Path() / "Layout-Motor").c_str());
    seatest::WriteBytes(datei + L".sea", seatest::SeaText({"LayoutName: \"Motor vorne\""}));
    // Stands in for the save dialog: it checks the proposed name and caption, then returns true
    // with the chosen path, as if the user had confirmed it.
    auto const vorher = platform::SetSaveFileHook([&](platform::SaveFileRequest const& request, CString& pfad) {
        EXPECT_EQ(request.fileName, L"Layout-");
        EXPECT_EQ(request.title, L"Layout (Variante) speichern als...");
        pfad = datei;
        return true;
    });
    // The same choice is made twice from the title "Alt". With 0 the LayoutName of the chosen file
    // replaces it by "Motor vorne"; with 1 "Alt" remains.
    for (int behalten : {0, 1}) {
        CNamenFragenDialog dialog;
        dialog.m_titelBehalten = behalten;
        dialog.m_seitenTitel = L"Alt";
        facettatest::DuringModal(
            [&] { dialog.DoModal(); }, {[&] {
                // SendMessage returns only after the button's handler has run, so both fields can
                // be read straight afterwards.
                dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CNamenFragenDialog::IdAuswahl, BN_CLICKED), 0);
                EXPECT_EQ(facettatest::ControlText(dialog, CNamenFragenDialog::IdDatei), datei + L".sea");
                EXPECT_EQ(facettatest::ControlText(dialog, CNamenFragenDialog::IdTitel),
                          behalten ? L"Alt" : L"Motor vorne");
                // The dialog is still open after the choice; without this cancel DoModal would not
                // return.
                dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
            }});
    }
    platform::SetSaveFileHook(vorher);
}

TEST_F(KleineDialoge, SuffixesWithBlanksColonsBracketsOrBracesAreRefused) {
    // The empty suffix is refused too, and one half of a pair is enough for a refusal, as "a]" and
    // "{a" show.
    struct {
        wchar_t const* zusatz;
        bool geeignet;
    } const faelle[] = {{L"", false},   {L"a b", false}, {L"a:b", false}, {L"[a]", false}, {L"a]", false},
                        {L"{a", false}, {L"a}", false},  {L"(a)", true},  {L"a_b", true},  {L"-X2", true}};
    for (auto const& f : faelle)
        EXPECT_EQ(CNamenszusatzFragenDialog::Geeignet(f.zusatz), f.geeignet) << platform::ToUtf8(CString(f.zusatz));

    CNamenszusatzFragenDialog dialog;
    // Compared with the shared last suffix instead of a fixed text, since a test that ran earlier
    // in this process may have changed it.
    EXPECT_EQ(dialog.m_zusatz, CNamenszusatzFragenDialog::LetzterZusatz());
    INT_PTR antwort = 0;
    facettatest::DuringModal([&] { antwort = dialog.DoModal(); },
                             {[&] {
                                  facettatest::RenderPicture(dialog, "pellion-name-suffix.png");
                                  // The blank makes "-a b" unsuitable, so this OK leads to the one
                                  // error box that is checked after the dialog has closed.
                                  dialog.SetDlgItemText(CNamenszusatzFragenDialog::IdZusatz, L"-a b");
                                  dialog.SendMessage(WM_COMMAND, IDOK, 0);
                              },
                              [&] {
                                  EXPECT_TRUE(dialog.IsWindow()) << "a refused suffix keeps the dialog open";
                                  dialog.SetDlgItemText(CNamenszusatzFragenDialog::IdZusatz, L"-(neu)");
                                  dialog.SendMessage(WM_COMMAND, IDOK, 0);
                              }});
    EXPECT_EQ(antwort, IDOK);
    // Fatal on purpose: the lines below index the first element, which must exist.
    ASSERT_EQ(boxen.size(), 1u);
    EXPECT_EQ(boxen[0], L"Dieser Namenszusatz ist ungeeignet.\n(Namenszus\u00e4tze d\u00fcrfen keine Leerzeichen, "
                        L"Doppelpunkte,\neckige oder runde Klammern enthalten.)");
    EXPECT_EQ(typen[0], UINT(MB_OK | MB_ICONERROR));
    CNamenszusatzFragenDialog naechster;
    EXPECT_EQ(naechster.m_zusatz, L"-(neu)") << "the next dialog proposes the last accepted suffix";
}

TEST_F(KleineDialoge, FolderProgressCountsAndStops) {
    OrdnerLadenFortschrittDialog dialog;
    dialog.m_gesamt = 10;
    // The remainder is the total less both counts: 10 - 1 loaded - 1 rejected = 8.
    dialog.Melden(L"vorher.mzq", 1, 1);
    EXPECT_EQ(dialog.m_verbleibend, 8) << "values are kept before the window exists";
    dialog.Zeigen();
    ASSERT_TRUE(dialog.m_gezeigt);
    // The counts are running totals, not increments: 10 - 3 - 2 = 5, whereas adding to the earlier
    // report would leave 3.
    dialog.Melden(L"/daten/b.mzq", 3, 2);
    EXPECT_EQ(dialog.m_verbleibend, 5);
    EXPECT_EQ(facettatest::ControlText(dialog, OrdnerLadenFortschrittDialog::IdDatei), L"/daten/b.mzq");
    EXPECT_EQ(facettatest::ControlText(dialog, OrdnerLadenFortschrittDialog::IdGeladen), L"3");
    EXPECT_EQ(facettatest::ControlText(dialog, OrdnerLadenFortschrittDialog::IdVerworfen), L"2");
    EXPECT_EQ(facettatest::ControlText(dialog, OrdnerLadenFortschrittDialog::IdVerbleibend), L"5");
    EXPECT_GT(facettatest::RenderPicture(dialog, "pellion-folder-progress.png"), 0u);
    dialog.Zeigen();
    EXPECT_TRUE(dialog.m_gezeigt) << "a second show brings the same window forward";

    // Cancel both requests the stop and destroys the window. The request is a member of the dialog
    // object, so it can still be read once the window is gone.
    EXPECT_TRUE(facettatest::ClickControl(dialog, IDCANCEL));
    EXPECT_TRUE(dialog.m_stopGewuenscht);
    EXPECT_FALSE(dialog.m_gezeigt);
    EXPECT_FALSE(dialog.IsWindow());

    // The object outlives its window: shown again, then closed like OK.
    dialog.Zeigen();
    EXPECT_TRUE(dialog.m_gezeigt);
    dialog.Schliessen();
    EXPECT_FALSE(dialog.m_gezeigt);
    EXPECT_FALSE(dialog.IsWindow());
}

// In a fresh process (this program run again for this test alone) the first proposal is "-X".
TEST_F(KleineDialoge, TheFirstProposalOfAProcessIsMinusX) {
    // The variable marks the child process. Without this branch the child would start yet another
    // copy of itself, and so on without end.
    if (std::getenv("PELLION_FRISCHER_PROZESS") != nullptr) {
        EXPECT_EQ(CNamenszusatzFragenDialog::LetzterZusatz(), L"-X");
        EXPECT_EQ(CNamenszusatzFragenDialog().m_zusatz, L"-X");
        return;
    }
    std::string ausgabe;
    // On Linux /proc/self/exe links to the running program, so the child is this same binary. The
    // filter keeps every other test out of it, so none can accept a suffix before the first
    // proposal is read.
    int const status = platform::testing::RunCommand(
        "PELLION_FRISCHER_PROZESS=1 " +
            platform::testing::ShellQuoted(std::filesystem::read_symlink("/proc/self/exe").string()) +
            " --gtest_filter=KleineDialoge.TheFirstProposalOfAProcessIsMinusX",
        ausgabe);
    EXPECT_EQ(status, 0) << ausgabe;
    // The exit status alone proves little, because GoogleTest by default also returns 0 when a
    // filter matches nothing; the output must say that one test passed.
    EXPECT_NE(ausgabe.find("[  PASSED  ] 1 test"), std::string::npos) << ausgabe;
}
